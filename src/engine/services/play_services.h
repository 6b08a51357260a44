#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/services/sign_in_result.h"

namespace qm {

class World;

// What a sign-in asks for besides the player: the default games sign-in asks for none.
struct SignInOptions {
    bool requestId = false;
    bool requestEmail = false;
    bool requestProfile = false;
    bool requestDriveAppFolder = false;
};

struct PlayerAccount {
    std::string id;
    std::string displayName;
};

struct AchievementRecord {
    std::string id;
    std::string title;
    bool unlocked = false;
    std::string unlockedAt;  // UTC, "2026-12-24T12:43:32Z"; "" while locked
};

// Where popups sit on the screen: a vertical and a horizontal part, or-ed together.
struct PopupGravity {
    static constexpr int kTop = 48;
    static constexpr int kBottom = 80;
    static constexpr int kCenterVertical = 16;
    static constexpr int kLeft = 3;
    static constexpr int kRight = 5;
    static constexpr int kCenterHorizontal = 1;
    static constexpr int kVerticalMask = 0x70;
    static constexpr int kHorizontalMask = 0x07;
};

// The native game services of the device: their availability, the sign-in client, the
// games client (where popups show) and the achievements client. Every operation that
// completes reports through its callback, at once or in a later frame; a callback is
// called once. The desktop build answers locally (DesktopPlayServices); tests install
// their own answers before anything asks.
class PlayServices : public EngineSystem {
public:
    static constexpr int kAvailable = 0;

    // The world's services; the desktop stand-in when none was installed.
    static PlayServices& of(World& world);
    // Makes `services` the world's (a platform backend, a test's answers); the first one
    // installed stays.
    static PlayServices& install(World& world, std::unique_ptr<PlayServices> services);

    // kAvailable when the services can be used as they are.
    virtual int availability() = 0;
    // Tries to make the services usable (an update, an install); reports whether they are.
    virtual void makeAvailable(std::function<void(bool usable)> done) = 0;

    virtual void signInSilently(const SignInOptions& options, std::function<void(const SignInResult&)> done) = 0;
    // Shows the platform's sign-in screen.
    virtual void signInInteractively(const SignInOptions& options, std::function<void(const SignInResult&)> done) = 0;
    virtual void signOut(const SignInOptions& options, std::function<void()> done) = 0;
    // The account of the last sign-in, while no sign-out followed it.
    virtual std::optional<PlayerAccount> lastSignedInAccount() const = 0;

    // Popups (an unlocked achievement) show over the game's main view, placed by gravity.
    virtual void setViewForPopups() = 0;
    virtual void setGravityForPopups(int gravity) = 0;

    // Unlocking an achievement that is already unlocked changes nothing.
    virtual void unlockAchievement(const std::string& id) = 0;
    // The game's achievements with their state, for the player's signed-in account.
    virtual std::vector<AchievementRecord> loadAchievements() = 0;
};

}  // namespace qm
