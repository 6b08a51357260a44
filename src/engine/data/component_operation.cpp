/*
 * Converts an operation argument, given as a number or as text, to int, float or bool. The number
 * counts only when the text is empty; otherwise the whole text must parse, or the function returns
 * false with a message in error.
 */
#include "engine/data/component_operation.h"

#include <cmath>

namespace qm::operation_detail {

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

bool toInt(const OperationArgument& in, int& out, std::string& error) {
    if (in.text.empty() && in.hasValue) {
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        out = static_cast<int>(std::lround(in.value));
        return true;
    }
    const char* end = in.text.data() + in.text.size();
    auto result = std::from_chars(in.text.data(), end, out);
    // The end check rejects leftovers: "3.5" stops at the dot and fails.
    if (result.ec != std::errc() || result.ptr != end) {
        error = "needs a whole number, not " + quoted(in.text);
        return false;
    }
    return true;
}

bool toFloat(const OperationArgument& in, float& out, std::string& error) {
    if (in.text.empty() && in.hasValue) {
        out = in.value;
        return true;
    }
    const char* end = in.text.data() + in.text.size();
    auto result = std::from_chars(in.text.data(), end, out);
    // from_chars also parses "inf" and "nan", hence the finite check.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(out)) {
        error = "needs a number, not " + quoted(in.text);
        return false;
    }
    return true;
}

bool toBool(const OperationArgument& in, bool& out, std::string& error) {
    if (in.text.empty() && in.hasValue) {
        out = in.value != 0.0f;
        return true;
    }
    // Matching is exact and case-sensitive, so "True" is an error and leaves out unchanged.
    if (in.text == "true" || in.text == "1") out = true;
    else if (in.text == "false" || in.text == "0") out = false;
    else {
        error = "needs true or false, not " + quoted(in.text);
        return false;
    }
    return true;
}

}  // namespace qm::operation_detail
