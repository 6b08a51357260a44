#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The desktop player's profile, kept in a small JSON file beside the stored settings:
//   {"player": {"id": "local-…", "name": "Ada", "signedIn": true},
//    "achievements": [{"id": "…", "unlocked": "2026-12-24T12:43:32Z"}]}
// There is no player until the first sign-in. The file is outside input: anything in it
// that is not exactly this shape makes a fresh profile (see load).
struct LocalProfile {
    struct Unlock {
        std::string id;
        std::string unlockedAt;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
    };

    static constexpr std::size_t kMaxNameLength = 20;
    static constexpr std::size_t kMaxUnlocks = 256;

    std::string playerId;  // "" while there is no player
    std::string playerName;
    bool signedIn = false;
    std::vector<Unlock> unlocks;  // in unlock order

    bool hasPlayer() const { return !playerId.empty(); }
    const Unlock* findUnlock(std::string_view id) const;

    // 1 to 20 of letters, digits, spaces, '-' and '_', neither starting nor ending with a space.
    static bool validName(std::string_view name);
    // "YYYY-MM-DDTHH:MM:SSZ" with each part in its range.
    static bool validTimestamp(std::string_view text);
    static std::string formatTimestamp(std::chrono::system_clock::time_point when);
    // "local-" and 16 hexadecimal digits.
    static std::string newPlayerId();

    std::string toJson() const;
    // False with the JSON path and a message at the first thing that is not right.
    static bool parse(std::string_view text, LocalProfile& out, std::string& path, std::string& message);

    // A missing file gives an empty profile. A damaged one gives an empty profile too, with
    // a warning naming the file and the place; the damaged file is copied to
    // "<file>.damaged" so that nothing is lost for good.
    static LocalProfile load(const std::filesystem::path& file);
    // Replaces the file atomically; logs and returns false when it cannot.
    bool save(const std::filesystem::path& file) const;
};

}  // namespace qm
