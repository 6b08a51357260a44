/*
 * Reads, checks and writes the local player's profile as JSON. load reads the file and hands its
 * text to parse, which goes through Reader to check every key and value and stops at the first
 * mismatch with a path and a message. The validators shared by these steps set what a stored id,
 * name or time may look like, and toJson writes the same shape back for save. A file that can't be
 * used never stops the caller: load logs a warning and returns an empty profile.
 */
#include "engine/services/local_profile.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/data/json_document.h"
#include "engine/log/log.h"
#include "engine/settings/atomic_file.h"

namespace qm {

namespace {

constexpr std::size_t kMaxIdLength = 128;

// Accepts ASCII from '!' to '~' only. The two comparisons cover bytes above 127 whether char is
// signed (they are negative, so below ' ') or unsigned (they are 127 or more).
bool validId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    for (char c : id)
        if (c <= ' ' || c >= 127) return false;
    return true;
}

// Reads two or four digits at `at`; false for anything else.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    out = 0;
    // There is no bounds check here: the caller must make sure that `at + count` lies within the
    // text.
    for (std::size_t i = at; i < at + count; ++i) {
        // The cast matters because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// Holds references to the caller's path and message, so a failure deep in the document is reported
// without passing them along.
struct Reader {
    std::string& path;
    std::string& message;

    // Returns false so that a check can record its error and leave in one statement.
    bool fail(std::string at, std::string what) {
        path = std::move(at);
        message = std::move(what);
        return false;
    }

    // Rejects extra keys only; a missing key is left to the caller. An extra "age" in the player
    // is reported at "/player/age".
    bool onlyKeys(const nlohmann::json& j, const std::string& at, std::initializer_list<const char*> keys) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) return fail(at + "/" + it.key(), "unknown key");
        }
        return true;
    }

    bool player(const nlohmann::json& j, LocalProfile& out) {
        if (!j.is_object()) return fail("/player", "expected an object");
        if (!onlyKeys(j, "/player", {"id", "name", "signedIn"})) return false;
        auto id = j.find("id");
        if (id == j.end() || !id->is_string() || !validId(id->get<std::string>()))
            return fail("/player/id", "expected an identifier");
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || !LocalProfile::validName(name->get<std::string>()))
            return fail("/player/name", "expected a name of 1 to 20 letters, digits, spaces, '-' or '_'");
        auto signedIn = j.find("signedIn");
        if (signedIn == j.end() || !signedIn->is_boolean()) return fail("/player/signedIn", "expected true or false");
        // The fields are assigned only after all three have passed, so `out` never holds half a
        // player.
        out.playerId = id->get<std::string>();
        out.playerName = name->get<std::string>();
        out.signedIn = signedIn->get<bool>();
        return true;
    }

    bool unlocks(const nlohmann::json& j, LocalProfile& out) {
        if (!j.is_array() || j.size() > LocalProfile::kMaxUnlocks)
            return fail("/achievements", "expected an array of at most 256 unlocks");
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string at = "/achievements/" + std::to_string(i);
            const nlohmann::json& e = j[i];
            if (!e.is_object()) return fail(at, "expected an object with \"id\" and \"unlocked\"");
            if (!onlyKeys(e, at, {"id", "unlocked"})) return false;
            auto id = e.find("id");
            if (id == e.end() || !id->is_string() || !validId(id->get<std::string>()))
                return fail(at + "/id", "expected an identifier");
            // Searches the entries accepted so far: ids a, b, a fail at "/achievements/2/id".
            if (out.findUnlock(id->get<std::string>())) return fail(at + "/id", "unlocked twice");
            auto when = e.find("unlocked");
            if (when == e.end() || !when->is_string() || !LocalProfile::validTimestamp(when->get<std::string>()))
                return fail(at + "/unlocked", "expected a UTC time, YYYY-MM-DDTHH:MM:SSZ");
            out.unlocks.push_back({id->get<std::string>(), when->get<std::string>()});
        }
        return true;
    }
};

}  // namespace

const LocalProfile::Unlock* LocalProfile::findUnlock(std::string_view id) const {
    for (const Unlock& u : unlocks)
        if (u.id == id) return &u;
    return nullptr;
}

bool LocalProfile::validName(std::string_view name) {
    // The empty test comes first because front() and back() need at least one character.
    if (name.empty() || name.size() > kMaxNameLength || name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_')) return false;
    return true;
}

bool LocalProfile::validTimestamp(std::string_view t) {
    // The length test comes first; it makes every index below valid, including those used by
    // digits.
    if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t[19] != 'Z')
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(t, 0, 4, year) || !digits(t, 5, 2, month) || !digits(t, 8, 2, day) || !digits(t, 11, 2, hour) ||
        !digits(t, 14, 2, minute) || !digits(t, 17, 2, second))
        return false;
    // A second of 60 passes, which leaves room for a leap second. The day is compared with 31
    // whatever the month.
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 && minute < 60 && second < 61;
}

std::string LocalProfile::formatTimestamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12. The remainder
    // keeps later years to four digits, as validTimestamp expects.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", (utc.tm_year + 1900) % 10000, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string LocalProfile::newPlayerId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> hex(0, 15);
    std::string id = "local-";
    // Each digit carries 4 random bits, 64 in all.
    for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[hex(device)];
    return id;
}

std::string LocalProfile::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    // Without a player the key is left out, since parse would refuse an empty id.
    if (hasPlayer()) j["player"] = {{"id", playerId}, {"name", playerName}, {"signedIn", signedIn}};
    nlohmann::json list = nlohmann::json::array();
    for (const Unlock& u : unlocks) list.push_back({{"id", u.id}, {"unlocked", u.unlockedAt}});
    j["achievements"] = std::move(list);
    return j.dump(2) + "\n";
}

bool LocalProfile::parse(std::string_view text, LocalProfile& out, std::string& path, std::string& message) {
    // Starting from defaults matters for the duplicate check and for absent keys. After a failure
    // `out` may be partly filled, for instance with a player whose achievements were refused, so
    // use it only when parse returns true.
    out = LocalProfile{};
    nlohmann::json j;
    if (!parseJsonText(text, j, path, message, JsonParseOptions{false})) return false;
    Reader r{path, message};
    if (!j.is_object()) return r.fail("", "expected an object");
    if (!r.onlyKeys(j, "", {"player", "achievements"})) return false;
    // Both top-level keys are optional; an empty object gives an empty profile.
    if (auto p = j.find("player"); p != j.end() && !r.player(*p, out)) return false;
    if (auto a = j.find("achievements"); a != j.end() && !r.unlocks(*a, out)) return false;
    return true;
}

LocalProfile LocalProfile::load(const std::filesystem::path& file) {
    std::string text, error;
    const FileReadResult read = readWholeFile(file, text, error);
    // A missing file is the normal first run, so it is not logged.
    if (read == FileReadResult::Missing) return {};
    // Starting with the read error gives the warning below its text when the file could not be
    // read and parse never ran.
    std::string path, message = error;
    LocalProfile profile;
    if (read == FileReadResult::Ok && parse(text, profile, path, message)) return profile;

    std::filesystem::path copy = file;
    copy += ".damaged";
    std::error_code ec;
    // The original stays in place, and an earlier ".damaged" copy is overwritten. With `ec` a
    // failed copy doesn't throw; it only drops the note about the copy from the warning.
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, ec);
    Log::warning("Player profile " + file.string() + ": " + path + (path.empty() ? "" : ": ") + message +
                 "; starting a fresh profile" + (ec ? std::string() : " (the damaged file is kept as " + copy.string() + ")"));
    return {};
}

bool LocalProfile::save(const std::filesystem::path& file) const {
    std::string error;
    if (writeFileAtomically(file, toJson(), error)) return true;
    Log::error("Player profile " + file.string() + " could not be written: " + error);
    return false;
}

}  // namespace qm
