#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class AnimationStateMachine;
class UiImage;
class UiText;
}  // namespace qm

// The level selection: a horizontal row of cards, one per level, with the highlighted card
// resting at (`currentX`, `currentY`). The row scrolls one card per poll of the
// "Horizontal" axis or per swipe, shows whether the highlighted level was cleared and the
// completion percentage, and on confirmation plays the chosen card's covering "load"
// animation, after which the game scene loads. Every level can be chosen.
class selectTheLevel final : public qm::Component {
    QM_COMPONENT(selectTheLevel)

public:
    int currentIndex = 0;
    int currentX = -270;
    int currentY = 0;
    std::vector<qm::Ref<qm::UiImage>> allLevel;
    qm::Ref<qm::GameObject> preLevel;
    std::vector<std::string> levelImage;
    float tempDelay = 1.0f;
    float tempTime = 0.0f;
    int jianxi = 480;
    bool moving = false;
    int direct = 0;
    float movespeed = 5.0f;
    qm::Ref<qm::GameObject> panel;
    qm::Ref<qm::GameObject> level;
    qm::Ref<qm::GameObject> Level;
    bool readyStart = false;
    qm::Ref<qm::UiText> progress;
    qm::Ref<qm::GameObject> clearImage;
    int theLevel = 0;
    int direction = 0;

    void awake() override;
    void chongzhi();
    void init();
    // A swipe: its horizontal movement (negative: towards the next level).
    void Drag(float deltaX);
    void setReadyStart(bool a);
    void startLevel();
    void clearQi();
    void objectHiding();
    void UpdateClear();

    // "32.3%" for 10 of 31.
    static std::string PercentText(int completed, int levels);

    int cardCount() const { return static_cast<int>(allLevel.size()); }
    // The card (the parent of card image k), or null.
    qm::GameObject* card(int k) const;

    void visitFields(qm::FieldVisitor& v) override;
    void update() override;

private:
    void setState(int k, int state) const;
    qm::AnimationStateMachine* animatorOf(int k) const;
    void scrollStep();
    void highlight(int next, int scroll);
};
