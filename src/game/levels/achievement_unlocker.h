#pragma once

// Where the game manager sends an achievement earned by completed levels. The Play Games
// component implements it; while no component of the world does, no unlock is made.
class AchievementUnlocker {
public:
    // A Play Games player is signed in.
    virtual bool IsSignedIn() const = 0;
    // Unlocks achievement `i` (0..3).
    virtual void setAchievement(int i) = 0;

protected:
    ~AchievementUnlocker() = default;
};
