/*
 * Builds a row of level cards, scrolls it and starts the chosen level. chongzhi creates the cards
 * and fills allLevel, so it has to run before init, which spreads them around the current level.
 * After that, update turns input into highlight calls, lets scrollStep move the row to rest, and
 * calls startLevel once a start was requested. The chosen index is shared with theManager through
 * nowLevel, and its ready flag halts update.
 */
#include "game/ui/select_the_level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/animation_state_machine.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/input/input_map.h"
#include "engine/render/procedural/sprite_library.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/levels/bool_list_setting.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "game/ui/level_card_art.h"
#include "game/ui/level_object.h"

namespace {

constexpr const char* kCompleteLevelKey = "CompleteLevel";
// The number of completion flags read and counted. The percentage is divided by the number of
// pictures in levelImage instead.
constexpr int kLevelSlots = 31;
constexpr std::size_t kGameSceneIndex = 1;

// Active below the container: the panel holding it may itself still be closed.
void collectImages(qm::GameObject& go, std::vector<qm::Ref<qm::UiImage>>& out) {
    // Each card has to contribute exactly one image, since an index into allLevel is also used as
    // the level number. Skipping "lock" and inactive objects keeps other images out of that
    // numbering.
    if (!go.activeSelf() || go.name() == "lock") return;
    for (qm::UiImage* image : go.getComponents<qm::UiImage>()) out.emplace_back(image);
    for (qm::Transform* child : go.transform().children()) collectImages(child->gameObject(), out);
}

}  // namespace

void selectTheLevel::visitFields(qm::FieldVisitor& v) {
    v.field("currentX", currentX, "local x at which the highlighted card rests");
    v.field("currentY", currentY, "local y of every card");
    v.field("preLevel", preLevel, "card template: an image with a child \"lock\" and a State/load animation");
    v.field("levelImage", levelImage, "one picture per level; the number of levels offered");
    v.field("tempDelay", tempDelay, "seconds between two polls of the scroll input");
    v.field("jianxi", jianxi, "spacing between neighbouring cards");
    v.field("movespeed", movespeed, "scroll interpolation speed");
    v.field("panel", panel, "the selection panel's content");
    v.field("level", level, "the container that holds the cards");
    v.field("Level", Level, "empty container template, used to rebuild level");
    v.field("progress", progress, "shows the completion percentage");
    v.field("clearImage", clearImage, "the cleared mark");
}

void selectTheLevel::awake() {
    // The cards show the game scene's levels; a second menu copy finds them in place.
    const auto& scenes = world().project().scenes;
    if (scenes.size() <= kGameSceneIndex) return;
    // Finding the sprite for index 0 is taken to mean that the whole set is installed.
    if (!qm::SpriteLibrary::of(world()).find(LevelCardArt::spriteName(0)))
        LevelCardArt::install(world(), scenes[kGameSceneIndex], static_cast<int>(levelImage.size()));
}

// A level count of zero gives "0.0%" instead of dividing by zero; 7 of 8 gives "87.5%".
std::string selectTheLevel::PercentText(int completed, int levels) {
    const float percent = levels > 0 ? static_cast<float>(completed) * 100.0f / static_cast<float>(levels) : 0.0f;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", static_cast<double>(percent));
    return buffer;
}

// Goes from the collected image to its parent, so the image must sit directly under the card's
// root; otherwise a different object would be moved or hidden.
qm::GameObject* selectTheLevel::card(int k) const {
    if (k < 0 || k >= cardCount()) return nullptr;
    qm::UiImage* image = allLevel[static_cast<std::size_t>(k)].get();
    qm::Transform* parent = image ? image->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

qm::AnimationStateMachine* selectTheLevel::animatorOf(int k) const {
    if (k < 0 || k >= cardCount()) return nullptr;
    qm::UiImage* image = allLevel[static_cast<std::size_t>(k)].get();
    return image ? image->getComponent<qm::AnimationStateMachine>() : nullptr;
}

// The highlighted card gets state 2 and the card losing the highlight gets state 1. An index out
// of range is ignored.
void selectTheLevel::setState(int k, int state) const {
    if (qm::AnimationStateMachine* a = animatorOf(k)) a->setInteger("State", state);
}

void selectTheLevel::chongzhi() {
    theManager* manager = We::theM.get();
    // Clearing both flags lets update poll again after an earlier start.
    if (manager) manager->ready = false;
    readyStart = false;
    const int count = static_cast<int>(levelImage.size());
    // init replaces this value with count - 1, the bound that scrolling then uses.
    theLevel = std::min(count, manager ? manager->nowLevel : -1);
    // The first call fills the container already in place. Later calls find allLevel filled and
    // swap in a fresh copy of the empty template, so old cards do not mix with new ones.
    if (!allLevel.empty() && Level) {
        if (qm::GameObject* old = level.get()) {
            old->setActive(false);
            world().destroy(*old);
        }
        qm::GameObject& fresh = world().instantiate(*Level, &transform());
        fresh.setName("level");
        fresh.setActive(true);
        level = &fresh;
        allLevel.clear();
    }
    qm::GameObject* container = level.get();
    qm::GameObject* templ = preLevel.get();
    if (!container || !templ) return;
    for (int i = 0; i < count; ++i) {
        qm::GameObject& c = world().instantiate(*templ, &container->transform());
        // All cards start stacked at the origin; init spreads them out.
        c.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        c.setName(std::to_string(i));
        c.setActive(true);
        if (qm::UiImage* picture = c.getComponentInChildren<qm::UiImage>(true))
            picture->sprite = levelImage[static_cast<std::size_t>(i)];
        if (qm::Transform* lock = c.transform().find("lock")) lock->gameObject().setActive(false);
    }
    allLevel.clear();
    for (qm::Transform* child : container->transform().children()) collectImages(child->gameObject(), allLevel);
}

void selectTheLevel::init() {
    const int count = static_cast<int>(levelImage.size());
    theLevel = count - 1;
    theManager* manager = We::theM.get();
    currentIndex = manager ? manager->nowLevel : 0;
    const std::vector<bool> completed = BoolListSetting::Read(world().settings(), kCompleteLevelKey, kLevelSlots);
    int done = 0;
    for (int i = 0; i < std::min(kLevelSlots, static_cast<int>(completed.size())); ++i)
        if (completed[static_cast<std::size_t>(i)]) ++done;
    if (qm::UiText* text = progress.get()) text->text = PercentText(done, count);
    for (int k = 0; k < cardCount(); ++k) {
        qm::UiImage* image = allLevel[static_cast<std::size_t>(k)].get();
        qm::GameObject* c = card(k);
        if (!image || !c) continue;
        image->gameObject().setActive(false);
        // The current card lands on currentX and the others at multiples of jianxi from it. With
        // the defaults and currentIndex 2, card 0 goes to -270 + 480 * -2 = -1230, card 2 to -270
        // and card 3 to 210.
        c->transform().setLocalPosition(
            {static_cast<float>(currentX + jianxi * (k - currentIndex)), static_cast<float>(currentY), 0.0f});
        image->gameObject().setActive(true);
    }
    setState(currentIndex, 2);
    UpdateClear();
}

void selectTheLevel::UpdateClear() {
    const std::vector<bool> completed = BoolListSetting::Read(world().settings(), kCompleteLevelKey, kLevelSlots);
    // An index outside the stored list counts as not cleared.
    const bool cleared = currentIndex >= 0 && currentIndex < static_cast<int>(completed.size()) &&
                         completed[static_cast<std::size_t>(currentIndex)];
    if (qm::GameObject* mark = clearImage.get()) mark->setActive(cleared);
    // Writing the index back lets the next init start on the card that was highlighted last.
    if (theManager* manager = We::theM.get()) manager->nowLevel = currentIndex;
}

// Only remembers the swipe until update's next poll: 1 means the next card, 2 the previous one. A
// zero movement keeps the earlier value, and highlight resets it.
void selectTheLevel::Drag(float deltaX) {
    if (deltaX < 0.0f) direction = 1;
    else if (deltaX > 0.0f) direction = 2;
}

// The request is only recorded here; update calls startLevel when the row is at rest.
void selectTheLevel::setReadyStart(bool a) {
    readyStart = a;
    if (qm::UiEventSystem* events = qm::UiEventSystem::current(world())) events->sendNavigationEvents = false;
}

void selectTheLevel::highlight(int next, int scroll) {
    // The old card must get its state before currentIndex moves on.
    setState(currentIndex, 1);
    currentIndex = next;
    setState(currentIndex, 2);
    // The scroll codes match those of a swipe: 1 moves the row left to the next card, 2 moves it
    // right to the previous one.
    direct = scroll;
    moving = true;
    direction = 0;
    UpdateClear();
}

void selectTheLevel::update() {
    theManager* manager = We::theM.get();
    if (manager && manager->ready) return;
    const float now = time().time();
    // Polls wait for tempDelay and for the row to stop, and a pending start blocks them, so the
    // level cannot change after confirmation.
    if (now > tempTime + tempDelay && direct == 0 && !moving && !readyStart) {
        const float axis = qm::InputMap::of(world()).getAxis("Horizontal");
        // The previous card is tested first, so it wins when the axis and a swipe disagree.
        if (axis < 0.0f || direction == 2) {
            if (currentIndex > 0) highlight(currentIndex - 1, 2);
        } else if (axis > 0.0f || direction == 1) {
            if (currentIndex < theLevel && currentIndex < cardCount() - 1) highlight(currentIndex + 1, 1);
        }
        // The delay restarts after every poll, including one that found no input.
        tempTime = now;
    }
    // Scrolling runs before the start check, so a requested level can start in the same frame in
    // which the row comes to rest.
    if (moving) scrollStep();
    if (direct == 0 && !moving && readyStart) startLevel();
}

void selectTheLevel::scrollStep() {
    qm::GameObject* highlighted = card(currentIndex);
    // Ending the scroll here keeps a missing card from blocking polls and starts for good.
    if (!highlighted) {
        moving = false;
        direct = 0;
        return;
    }
    const float x = highlighted->transform().localPosition().x;
    // The distance still to go, positive in both directions. With the default spacing the new card
    // starts 480 away, and shift is +480 for the previous card and -480 for the next.
    const float d = direct == 2 ? static_cast<float>(currentX) - x : x - static_cast<float>(currentX);
    if (d == 0.0f) {
        moving = false;
        direct = 0;
        return;
    }
    const float shift = direct == 2 ? d : -d;
    // The cap keeps a long frame from overshooting. At movespeed 5 and a frame of 0.02 s, t is
    // 0.1, so a distance of 480 shrinks to 432.
    const float t = std::min(movespeed * time().deltaTime(), 1.0f);
    for (int k = 0; k < cardCount(); ++k) {
        qm::GameObject* c = card(k);
        if (!c) continue;
        qm::Vec3 p = c->transform().localPosition();
        // Moving by a fraction only approaches the target, so the last unit is taken in one step.
        // From -269.4 with shift -0.6 the card lands on -270, and the next call sees exactly zero
        // and stops. Rounding also keeps the spacing whole.
        if (d < 1.0f) p.x = std::nearbyint(p.x + shift);  // halves go to the even neighbour
        else p.x = p.x + shift * t;
        c->transform().setLocalPosition(p);
    }
}

void selectTheLevel::startLevel() {
    theManager* manager = We::theM.get();
    if (manager) {
        // Makes update return early from the next frame on, so the start is not repeated.
        manager->ready = true;
        manager->levelNum = currentIndex;
    }
    // Puts the card last among its siblings before its covering animation plays. allLevel keeps
    // its own order, so the indices still hold.
    if (qm::GameObject* c = card(currentIndex)) c->transform().setSiblingIndex(c->transform().parent()->childCount());
    if (qm::AnimationStateMachine* a = animatorOf(currentIndex)) a->setBool("load", true);
}

// Hides every card except the chosen one.
void selectTheLevel::clearQi() {
    for (int k = 0; k < cardCount(); ++k)
        if (k != currentIndex)
            if (qm::GameObject* c = card(k)) c->setActive(false);
}

void selectTheLevel::objectHiding() {
    if (currentIndex < 0 || currentIndex >= cardCount()) return;
    if (qm::UiImage* image = allLevel[static_cast<std::size_t>(currentIndex)].get())
        if (levelObject* l = image->getComponent<levelObject>()) l->xiaoshi();
}
