#include "engine/data/json_document.h"

#include <fstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/data_limits.h"
#include "engine/data/data_problems.h"

namespace qm {

namespace {

using nlohmann::json;

// Builds the document from the parser's events, like the library's own builder, but stops
// at the depth limit and remembers where it is so that a failure can name the place.
class LimitedDocumentBuilder {
public:
    explicit LimitedDocumentBuilder(json& root) : root_(root) {}

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(json::number_integer_t v) { return value(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return value(v); }
    bool string(json::string_t& v) { return value(std::move(v)); }
    bool binary(json::binary_t& v) { return value(std::move(v)); }
    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t& k) {
        Level& level = levels_.back();
        auto& members = level.node->get_ref<json::object_t&>();
        auto [it, inserted] = members.emplace(std::move(k), nullptr);
        if (!inserted) it->second = nullptr;  // the last of repeated keys wins
        level.slot = &it->second;
        level.key = &it->first;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        message_ = readable(e.what());
        return false;
    }

    const std::string& message() const { return message_; }

    // The JSON pointer of the value being read when the parse stopped.
    std::string path() const {
        std::string out;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& level = levels_[i];
            if (level.node->is_array()) {
                // An outer array holds the open element; the innermost is reading its next.
                const bool innermost = i + 1 == levels_.size();
                if (innermost) out += "/" + std::to_string(level.count);
                else if (level.count > 0) out += "/" + std::to_string(level.count - 1);
            } else if (level.key) {
                out += "/" + escaped(*level.key);
            }
        }
        return out;
    }

private:
    struct Level {
        json* node;
        json* slot = nullptr;               // objects: the member the next value fills
        const std::string* key = nullptr;   // objects: the last key read
        std::size_t count = 0;              // arrays: elements started so far
    };

    // A key as a JSON pointer step: "~" and "/" are written "~0" and "~1".
    static std::string escaped(const std::string& key) {
        std::string out;
        for (char c : key) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
        return out;
    }

    // Drops the "[json.exception.parse_error.101] " prefix: the rest reads well on its own.
    static std::string readable(const char* what) {
        std::string text = what;
        if (text.rfind("[json.exception.", 0) == 0) {
            std::size_t end = text.find("] ");
            if (end != std::string::npos) text.erase(0, end + 2);
        }
        return text;
    }

    template <typename Value>
    json* place(Value&& v) {
        if (levels_.empty()) {
            root_ = json(std::forward<Value>(v));
            return &root_;
        }
        Level& level = levels_.back();
        if (level.node->is_array()) {
            auto& elements = level.node->get_ref<json::array_t&>();
            elements.emplace_back(std::forward<Value>(v));
            ++level.count;
            return &elements.back();
        }
        *level.slot = json(std::forward<Value>(v));
        return level.slot;
    }

    template <typename Value>
    bool value(Value&& v) {
        place(std::forward<Value>(v));
        return true;
    }

    bool open(json::value_t type) {
        if (static_cast<int>(levels_.size()) >= DataLimits::kMaxJsonDepth) {
            message_ = "nested deeper than " + std::to_string(DataLimits::kMaxJsonDepth) + " levels";
            return false;
        }
        levels_.push_back({place(type)});
        return true;
    }

    bool close() {
        levels_.pop_back();
        return true;
    }

    json& root_;
    std::vector<Level> levels_;
    std::string message_;
};

std::string megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

}  // namespace

bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& path, std::string& message,
                   JsonParseOptions options) {
    out = nullptr;
    path.clear();
    message.clear();
    LimitedDocumentBuilder builder(out);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, /*strict=*/true,
                             options.allowComments);
    } catch (const json::exception& e) {
        message = e.what();
    }
    if (ok) return true;
    if (message.empty()) message = builder.message();
    if (message.empty()) message = "malformed JSON";
    path = builder.path();
    out = nullptr;
    return false;
}

bool readDataFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    out.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "is a directory, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return false;
    }
    // Read in pieces up to the limit: the file may be a pipe or a device with no size.
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        out.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (out.size() > DataLimits::kMaxFileBytes) {
            out.clear();
            error = "file larger than " + megabytes(DataLimits::kMaxFileBytes);
            return false;
        }
    }
    if (in.bad()) {
        out.clear();
        error = "cannot read file";
        return false;
    }
    return true;
}

bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, DataProblems& problems,
                  const std::string& label, JsonParseOptions options) {
    std::string text, error;
    if (!readDataFile(file, text, error)) {
        problems.add(label, "", error);
        out = nullptr;
        return false;
    }
    std::string path;
    if (!parseJsonText(text, out, path, error, options)) {
        problems.add(label, path, "malformed JSON: " + error);
        return false;
    }
    return true;
}

}  // namespace qm
