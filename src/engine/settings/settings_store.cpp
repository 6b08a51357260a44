#include "engine/settings/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/data/json_document.h"
#include "engine/data/json_numbers.h"
#include "engine/log/log.h"
#include "engine/settings/atomic_file.h"

namespace qm {

namespace {

using nlohmann::json;

// File layout: one section per type, so each value reads back with the type it was stored as.
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

// JSON numbers cannot hold these, so they are spelled out.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

json encodeFloat(float v) {
    if (std::isnan(v)) return kNaN;
    if (std::isinf(v)) return v > 0 ? kInfinity : kMinusInfinity;
    // float -> double is exact and the writer prints doubles with round-trip precision.
    return static_cast<double>(v);
}

bool decodeFloat(const json& j, float& out) {
    if (j.is_number()) return jsonToFloat(j, out);
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s == kNaN) out = std::numeric_limits<float>::quiet_NaN();
    else if (s == kInfinity) out = std::numeric_limits<float>::infinity();
    else if (s == kMinusInfinity) out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
}

// Stored integers are written as integers; 3.0 or 1e308 in "ints" is not one.
bool decodeInt(const json& j, int& out) { return j.is_number_integer() && jsonToInt(j, out); }

template <typename Value>
json encode(const std::map<std::string, Value>& values) {
    json root = {{kInts, json::object()}, {kFloats, json::object()}, {kStrings, json::object()}};
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) root[kInts][key] = *i;
        else if (const float* f = std::get_if<float>(&value)) root[kFloats][key] = encodeFloat(*f);
        else root[kStrings][key] = std::get<std::string>(value);
    }
    return root;
}

template <typename Value>
bool decodeValue(const char* section, const json& j, Value& value) {
    if (std::strcmp(section, kInts) == 0) {
        int i = 0;
        if (!decodeInt(j, i)) return false;
        value = i;
    } else if (std::strcmp(section, kFloats) == 0) {
        float f = 0.0f;
        if (!decodeFloat(j, f)) return false;
        value = f;
    } else {
        if (!j.is_string()) return false;
        value = j.template get<std::string>();
    }
    return true;
}

// Reads every key of one section that holds a value of the section's type; each entry
// that does not is left out and described in `dropped`.
template <typename Value>
void decodeSection(const json& root, const char* section, std::map<std::string, Value>& out,
                   std::vector<std::string>& dropped) {
    auto it = root.find(section);
    if (it == root.end()) return;
    if (!it->is_object()) {
        dropped.push_back(std::string("section \"") + section + "\" is not an object");
        return;
    }
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        const std::string& key = entry.key();
        Value value;
        if (!decodeValue(section, entry.value(), value)) {
            dropped.push_back("bad value for \"" + key + "\" in \"" + section + "\"");
        } else if (!out.emplace(key, std::move(value)).second) {
            dropped.push_back("key \"" + key + "\" is stored twice; its \"" + section + "\" value is left out");
        }
    }
}

// False (with `reason`) when nothing can be read at all; otherwise every key that reads
// correctly is in `out` and `dropped` lists the entries left out.
template <typename Value>
bool decode(std::string_view text, std::map<std::string, Value>& out, std::vector<std::string>& dropped,
            std::string& reason) {
    json root;
    std::string path, message;
    if (!parseJsonText(text, root, path, message, {.allowComments = false})) {
        reason = "not valid JSON: " + (path.empty() ? "" : path + ": ") + message;
        return false;
    }
    if (!root.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != kInts && it.key() != kFloats && it.key() != kStrings)
            dropped.push_back("unknown section \"" + it.key() + "\"");
    }
    decodeSection(root, kInts, out, dropped);
    decodeSection(root, kFloats, out, dropped);
    decodeSection(root, kStrings, out, dropped);
    return true;
}

std::string timestampNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// settings.json.corrupt-<timestamp>, with a counter when that name is taken.
std::filesystem::path asideName(const std::filesystem::path& file) {
    std::string base = file.string() + ".corrupt-" + timestampNow();
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

const char* environmentValue(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::filesystem::path homeDirectory() {
    if (const char* home = environmentValue("HOME")) return home;
    passwd entry{};
    passwd* result = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return ".";
}

bool sameValue(const std::variant<int, float, std::string>& a, const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    // Bitwise for floats: NaN equals itself and -0 differs from 0, as the file would show.
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

SettingsStore::~SettingsStore() {
    if (dirty_) save();
}

std::filesystem::path SettingsStore::defaultDirectory() {
    if (const char* dir = environmentValue("QUILLMOTH_SETTINGS_DIR")) return dir;
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (const char* xdg = environmentValue("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "quillmoth";
    return homeDirectory() / ".config" / "quillmoth";
}

void SettingsStore::load() {
    values_.clear();
    dirty_ = false;
    removeStaleTemporaries(file_);
    std::string text, error;
    FileReadResult read = readWholeFile(file_, text, error);
    if (read == FileReadResult::Missing) return;
    if (read == FileReadResult::Failed) {
        recoverFromCorruptFile("unreadable, " + error);
        return;
    }
    std::string reason;
    std::vector<std::string> dropped;
    if (!readText(text, dropped, reason)) {
        recoverFromCorruptFile(reason);
        return;
    }
    if (!dropped.empty()) keepGoodKeys(dropped);
}

bool SettingsStore::readText(std::string_view text, std::vector<std::string>& dropped, std::string& reason) {
    values_.clear();
    dropped.clear();
    if (decode(text, values_, dropped, reason)) return true;
    values_.clear();
    return false;
}

std::string SettingsStore::toText() const {
    // Invalid UTF-8 from a caller becomes U+FFFD instead of making the write fail.
    return encode(values_).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void SettingsStore::keepGoodKeys(const std::vector<std::string>& dropped) {
    // One bad value must not cost the player every other setting and their progress: the
    // good keys stay, the bad ones read as their defaults, the original is kept as a copy
    // and the cleaned file is written at the next flush.
    for (const std::string& what : dropped)
        Log::warning("Settings file " + file_.string() + ": " + what + "; it reads as its default");
    std::filesystem::path copy = asideName(file_);
    std::error_code ec;
    std::filesystem::copy_file(file_, copy, ec);
    if (ec)
        Log::warning("Settings file " + file_.string() + " could not be copied aside (" + ec.message() + ")");
    else
        Log::warning("Settings file " + file_.string() + ": kept the original as " + copy.string());
    dirty_ = true;
}

void SettingsStore::recoverFromCorruptFile(const std::string& reason) {
    std::filesystem::path aside = asideName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::warning("Settings file " + file_.string() + " is corrupt (" + reason + ") and could not be moved aside (" +
                     ec.message() + "); starting with empty settings");
        return;
    }
    Log::warning("Settings file " + file_.string() + " is corrupt (" + reason + "); moved it to " + aside.string() +
                 " and starting with empty settings");
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void SettingsStore::setInt(const std::string& key, int value) { set(key, value); }
void SettingsStore::setFloat(const std::string& key, float value) { set(key, value); }
void SettingsStore::setString(const std::string& key, const std::string& value) { set(key, value); }

void SettingsStore::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && sameValue(it->second, value)) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::deleteKey(const std::string& key) {
    if (values_.erase(key) != 0) dirty_ = true;
}

void SettingsStore::deleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

void SettingsStore::save() {
    std::string error;
    bool ok = false;
    try {
        ok = writeFileAtomically(file_, toText(), error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!ok) {
        reportSaveFailure(error);
        return;
    }
    dirty_ = false;
    lastSaveFailed_ = false;
}

void SettingsStore::reportSaveFailure(const std::string& reason) {
    // The store keeps its dirty flag, so the next flush or the exit write tries again.
    if (lastSaveFailed_) return;
    lastSaveFailed_ = true;
    Log::error("Could not save settings to " + file_.string() + ": " + reason);
}

void SettingsStore::flushIfDirty() {
    if (dirty_) save();
}

}  // namespace qm
