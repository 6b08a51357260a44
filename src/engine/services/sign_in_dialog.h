#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {

class UiButton;
class UiText;

// The desktop sign-in screen: a small dialog over the game asking for a player name, with
// "Sign in" and "Cancel". Typing edits the name (letters, digits, space, '-', '_';
// Backspace deletes), Enter signs in, Escape cancels; the pointer works on both buttons.
// While it is open it holds the event system's focus and keeps its keyboard navigation
// off, so typing does not move or press the menu beneath; both go back when it closes. It answers once, then removes itself.
class SignInDialog final : public Component {
    QM_COMPONENT(SignInDialog)

public:
    // The name signed in with, or none when cancelled.
    using Answer = std::function<void(std::optional<std::string> name)>;

    // Opens a dialog with `name` filled in.
    static SignInDialog& open(World& world, const std::string& name, Answer answer);

    const std::string& name() const { return name_; }
    // Keeps what a name may hold, cut to its length.
    void setName(const std::string& name);
    // Answers with the name (trimmed); nothing while the name is not a valid one.
    void signIn();
    void cancel();
    bool answered() const { return answered_; }

    // Before the event system, so that no navigation reaches the menu beneath.
    int executionOrder() const override { return -60; }
    void update() override;
    void onDestroy() override;

private:
    void keepFocus();
    void type(char c);
    void readKeys();
    void refresh();
    void finish(std::optional<std::string> name);

    Answer answer_;
    std::string name_;
    Ref<UiText> field_;
    Ref<UiButton> signInButton_;
    Ref<GameObject> previousFocus_;
    bool previousNavigation_ = true;
    bool answered_ = false;
    std::int64_t openedFrame_ = 0;
};

}  // namespace qm
