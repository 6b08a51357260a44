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
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s == kNaN) out = std::numeric_limits<float>::quiet_NaN();
    else if (s == kInfinity) out = std::numeric_limits<float>::infinity();
    else if (s == kMinusInfinity) out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
}

bool decodeInt(const json& j, int& out) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (!j.is_number_integer()) return false;
    auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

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

// Reads one section into `out`; false (with `reason`) when a value has the wrong type.
template <typename Value>
bool decodeSection(const json& root, const char* section, std::map<std::string, Value>& out, std::string& reason) {
    auto it = root.find(section);
    if (it == root.end()) return true;
    if (!it->is_object()) {
        reason = std::string("\"") + section + "\" is not an object";
        return false;
    }
    for (const auto& [key, j] : it->items()) {
        Value value;
        bool ok = false;
        if (std::strcmp(section, kInts) == 0) {
            int i = 0;
            ok = decodeInt(j, i);
            value = i;
        } else if (std::strcmp(section, kFloats) == 0) {
            float f = 0.0f;
            ok = decodeFloat(j, f);
            value = f;
        } else if (j.is_string()) {
            ok = true;
            value = j.template get<std::string>();
        }
        if (!ok) {
            reason = std::string("bad value for \"") + key + "\" in \"" + section + "\"";
            return false;
        }
        if (!out.emplace(key, std::move(value)).second) {
            reason = "key \"" + key + "\" is stored twice";
            return false;
        }
    }
    return true;
}

template <typename Value>
bool decode(const std::string& text, std::map<std::string, Value>& out, std::string& reason) {
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    for (const auto& [name, section] : root.items()) {
        if (name != kInts && name != kFloats && name != kStrings) {
            reason = "unknown section \"" + name + "\"";
            return false;
        }
    }
    return decodeSection(root, kInts, out, reason) && decodeSection(root, kFloats, out, reason) &&
           decodeSection(root, kStrings, out, reason);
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
    bool ok = false;
    try {
        ok = decode(text, values_, reason);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (!ok) {
        values_.clear();
        recoverFromCorruptFile(reason);
    }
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
        // Invalid UTF-8 from a caller becomes U+FFFD instead of making the write fail.
        std::string text = encode(values_).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
        ok = writeFileAtomically(file_, text, error);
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
