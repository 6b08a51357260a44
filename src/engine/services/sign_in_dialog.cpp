/*
 * Builds a modal name prompt from overlay elements and drives it with key presses polled in
 * update(). open() wires both buttons to the dialog by method name, takes over the event system's
 * focus and fills in the name; after that, update() first reclaims focus and then reads keys.
 * Preset and typed text both end up in name_, and refresh() must follow each change to it, since
 * the label and the button state are derived from it. Both outcomes meet in finish(), and
 * onDestroy() gives focus and navigation back.
 */
#include "engine/services/sign_in_dialog.h"

#include <cctype>

#include "engine/core/world.h"
#include "engine/input/input_map.h"
#include "engine/services/local_profile.h"
#include "engine/services/overlay_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace qm {

namespace {

// The cast keeps bytes above 127 from reaching std::isalnum as negative values, which is undefined
// behaviour.
bool nameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_'; }

// Strips spaces at both ends but keeps inner ones: " Ann Lee " gives "Ann Lee". An all-space
// string returns early, because substr would throw with npos as its start.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

SignInDialog& SignInDialog::open(World& world, const std::string& name, Answer answer) {
    World::CreationBatch batch(world);
    GameObject& root = OverlayBuilder::canvas(world, "SignInDialog", OverlayBuilder::kDialogOrder);
    SignInDialog& dialog = root.addComponent<SignInDialog>();
    dialog.answer_ = std::move(answer);
    dialog.openedFrame_ = world.time().frameCount();

    // The shade catches the pointer, so nothing beneath can be pressed while it is open.
    GameObject& shade = world.createObject("Shade", &root.transform());
    UiRect& full = shade.addComponent<UiRect>();
    full.anchorMin = {0.0f, 0.0f};
    full.anchorMax = {1.0f, 1.0f};
    full.sizeDelta = {0.0f, 0.0f};
    shade.addComponent<UiImage>().color = Color(0.02f, 0.02f, 0.06f, 0.6f);

    const Vec2 centre{0.5f, 0.5f};
    GameObject& box = OverlayBuilder::element(shade, "Box", centre, centre, {0.0f, 0.0f}, {560.0f, 330.0f});
    OverlayBuilder::panel(box);
    GameObject& title = OverlayBuilder::element(box, "Title", centre, centre, {0.0f, 118.0f}, {480.0f, 48.0f});
    OverlayBuilder::label(title, "Sign in", 34.0f, OverlayBuilder::kGold);
    GameObject& prompt = OverlayBuilder::element(box, "Prompt", centre, centre, {0.0f, 68.0f}, {480.0f, 32.0f});
    OverlayBuilder::label(prompt, "Your player name", 22.0f, OverlayBuilder::kText);

    GameObject& field = OverlayBuilder::element(box, "Name", centre, centre, {0.0f, 12.0f}, {420.0f, 60.0f});
    // The frame is decoration and takes no pointer hits; typing reaches the name through
    // readKeys(), wherever the pointer is.
    OverlayBuilder::sliced(field, "UiFrame", OverlayBuilder::kMoon).raycastTarget = false;
    dialog.field_ = &OverlayBuilder::label(field, "", 28.0f, OverlayBuilder::kMoon);

    GameObject& hint = OverlayBuilder::element(box, "Hint", centre, centre, {0.0f, -40.0f}, {500.0f, 26.0f});
    OverlayBuilder::label(hint, "Enter signs in, Esc cancels. Kept on this computer only.", 17.0f,
                          Color(0.78f, 0.76f, 0.9f, 1.0f));
    dialog.signInButton_ = &OverlayBuilder::button(box, "SignIn", "Sign in", {-115.0f, -105.0f}, root, kTypeName, "signIn");
    OverlayBuilder::button(box, "Cancel", "Cancel", {115.0f, -105.0f}, root, kTypeName, "cancel");

    // The old focus and navigation setting are saved before being overwritten, as onDestroy()
    // restores them. Without an event system this is skipped and readKeys() still works.
    if (UiEventSystem* events = UiEventSystem::current(world)) {
        dialog.previousFocus_ = events->selected();
        dialog.previousNavigation_ = events->sendNavigationEvents;
        events->sendNavigationEvents = false;
        events->setSelectedGameObject(&dialog.signInButton_.get()->gameObject());
    }
    // Comes last because it ends in refresh(), which writes to the label and button assigned
    // above.
    dialog.setName(name);
    return dialog;
}

// Drops unsuitable characters instead of rejecting the name, so "a.b" becomes "ab". Dropped ones
// do not count towards the length limit.
void SignInDialog::setName(const std::string& name) {
    name_.clear();
    for (char c : name)
        if (nameCharacter(c) && name_.size() < LocalProfile::kMaxNameLength) name_ += c;
    refresh();
}

// Adds the character unchecked, so callers must pass only what nameCharacter() accepts, as
// readKeys() does. At full length the key is ignored.
void SignInDialog::type(char c) {
    if (name_.size() < LocalProfile::kMaxNameLength) name_ += c;
    refresh();
}

// The trailing underscore is display only and never enters name_. The button uses the same trimmed
// test as signIn(), so it is enabled exactly when signIn() would accept the name.
void SignInDialog::refresh() {
    if (UiText* text = field_.get()) text->text = name_ + "_";
    if (UiButton* b = signInButton_.get()) b->interactable = LocalProfile::validName(trimmed(name_));
}

// Validates again because Enter comes here straight from readKeys(), without consulting the
// button's interactable flag.
void SignInDialog::signIn() {
    const std::string name = trimmed(name_);
    if (!LocalProfile::validName(name)) return;
    finish(name);
}

void SignInDialog::cancel() { finish(std::nullopt); }

// answered_ is set before the callback runs, so a nested signIn() or cancel() returns at the top.
// Moving the callback into a local keeps it alive even if the dialog goes away while it runs; an
// empty one is skipped.
void SignInDialog::finish(std::optional<std::string> name) {
    if (answered_) return;
    answered_ = true;
    world().destroy(gameObject());
    // The answer may open another dialog: this one is already on its way out.
    if (Answer answer = std::move(answer_)) answer(std::move(name));
}

void SignInDialog::update() {
    // Once answered, the dialog must not pull focus back from whatever the answer has opened.
    if (answered_) return;
    keepFocus();
    // The press that opened the dialog must not also answer it.
    if (time().frameCount() != openedFrame_) readKeys();
}

void SignInDialog::keepFocus() {
    // The menu may open a panel meanwhile (the splash ending): its focus and navigation
    // are taken back, and handed to it when the dialog closes.
    UiEventSystem* events = UiEventSystem::current(world());
    UiButton* own = signInButton_.get();
    if (!events || !own) return;
    if (events->sendNavigationEvents) {
        previousNavigation_ = true;
        events->sendNavigationEvents = false;
    }
    GameObject* focus = events->selected();
    // Walks up from the focused object; meeting this dialog's root means one of its own elements,
    // such as Cancel, has the focus and may keep it.
    for (const Transform* t = focus ? &focus->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &gameObject()) return;
    // A cleared focus does not overwrite the remembered one, so onDestroy() still has something to
    // return to.
    if (focus) previousFocus_ = focus;
    events->setSelectedGameObject(&own->gameObject());
}

void SignInDialog::readKeys() {
    const DeviceState& keys = InputMap::of(world()).frameDevices();
    // Enter and Escape both return at once, so other keys of that frame no longer edit the name,
    // even if signIn() refused it. Enter wins when both go down together.
    if (keys.key("return").down || keys.key("keypad enter").down || keys.padButton("a").down) {
        signIn();
        return;
    }
    if (keys.key("escape").down || keys.padButton("b").down) {
        cancel();
        return;
    }
    // pop_back() on an empty string is undefined, hence the check. Deleting before the letters are
    // read means Backspace plus a letter in one frame replaces the last character.
    if (keys.key("backspace").down && !name_.empty()) {
        name_.pop_back();
        refresh();
    }
    const bool shift = keys.key("left shift").held || keys.key("right shift").held;
    // Letters pressed in the same frame are added in alphabetical order. Shift maps by offset: 'c'
    // - 'a' + 'A' is 'C'.
    for (char c = 'a'; c <= 'z'; ++c)
        if (keys.key(std::string(1, c)).down) type(shift ? static_cast<char>(c - 'a' + 'A') : c);
    for (char c = '0'; c <= '9'; ++c)
        if (keys.key(std::string(1, c)).down) type(c);
    if (keys.key("space").down) type(' ');
    if (keys.key("-").down) type(shift ? '_' : '-');
}

// Restoring here and not in finish() also covers a dialog destroyed without an answer. A previous
// focus that is gone or inactive becomes no focus.
void SignInDialog::onDestroy() {
    UiEventSystem* events = UiEventSystem::current(world());
    if (!events) return;
    events->sendNavigationEvents = previousNavigation_;
    GameObject* previous = previousFocus_.get();
    events->setSelectedGameObject(previous && previous->activeInHierarchy() ? previous : nullptr);
}

}  // namespace qm
