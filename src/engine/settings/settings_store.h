#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qm {

// The persistent key/value store of integers, floats and strings (progress and options).
// One key holds one value of one type; reading it as another type gives the default.
// Every write replaces the file atomically, so a crash at any moment leaves either the
// old or the new contents on disk. Failures are logged, never thrown.
class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file);  // does not touch the disk
    ~SettingsStore();                                    // saves if dirty
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // $QUILLMOTH_SETTINGS_DIR if set, else $XDG_CONFIG_HOME/quillmoth, else ~/.config/quillmoth.
    static std::filesystem::path defaultDirectory();
    static constexpr const char* kFileName = "settings.json";

    // Replaces the values in memory with the file's. A missing file gives an empty store;
    // an unreadable one, or one that is not a JSON object, is moved aside (with a warning)
    // and the store starts empty. Otherwise every key that reads correctly is kept: a value
    // of the wrong type or range, an unknown section or a key stored twice is left out with
    // a warning naming it (it reads as its default), the original file is copied aside and
    // the cleaned file is written at the next flush.
    void load();
    // What load does with the file's text, without touching the disk: false (with `reason`)
    // when nothing can be read; `dropped` describes each entry left out.
    bool readText(std::string_view text, std::vector<std::string>& dropped, std::string& reason);
    // The file's text for the values in memory.
    std::string toText() const;

    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes now, dirty or not. On failure the values stay in memory and the store stays dirty.
    void save();
    void flushIfDirty();
    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;

    void set(const std::string& key, Value value);
    void recoverFromCorruptFile(const std::string& reason);
    void keepGoodKeys(const std::vector<std::string>& dropped);
    void reportSaveFailure(const std::string& reason);

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    // A failing disk would otherwise log the same error every frame.
    bool lastSaveFailed_ = false;
};

}  // namespace qm
