/*
 * Stores a goal name with a level number and checks it against the switcher's live state. Both the
 * check and the message resolve "auto" through `settled`, so they agree when given the same
 * switcher.
 */
#include "game/levels/level_goal.h"

#include "game/levels/in_scene_level_switcher.h"

bool LevelGoal::parse(const std::string& name, int level, LevelGoal& out, std::string& error) {
    out.level = level;
    if (name == "auto") out.kind = Kind::Auto;
    else if (name == "level") out.kind = Kind::NextLevel;
    else if (name == "ending") out.kind = Kind::Ending;
    else {
        error = "--goal needs level, ending or auto (not '" + name + "')";
        return false;
    }
    return true;
}

LevelGoal::Kind LevelGoal::settled(const InSceneLevelSwitcher* switcher) const {
    if (kind != Kind::Auto) return kind;
    // Without this test a new game would settle as NextLevel, since -1 + 1 = 0 is below any
    // non-zero level count.
    if (level < 0) return Kind::Ending;
    if (!switcher) return Kind::NextLevel;
    // With 30 levels, 28 gives NextLevel (29 < 30) and 29 gives Ending.
    return level + 1 < switcher->GetLevelCount() ? Kind::NextLevel : Kind::Ending;
}

bool LevelGoal::reached(const InSceneLevelSwitcher& switcher) const {
    // skyMode 3 is the ending trigger's camera approach; finishAll the teleport after it.
    if (settled(&switcher) == Kind::Ending) return switcher.skyMode == 3 || switcher.finishAll;
    return switcher.m_CurrentIndex == level + 1;
}

std::string LevelGoal::describe(const InSceneLevelSwitcher* switcher) const {
    if (settled(switcher) == Kind::Ending) return "the ending";
    return "level " + std::to_string(level + 1) + "'s respawn point";
}
