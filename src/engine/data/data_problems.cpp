/*
 * Collects data problems and turns each into one line, "file: path: message", for the error log;
 * problems keep the order in which they were added.
 */
#include "engine/data/data_problems.h"

#include "engine/log/log.h"

namespace qm {

std::string DataProblems::Problem::text() const {
    std::string out = file;
    // An empty path is left out, so the line reads "file: message".
    if (!path.empty()) out += ": " + path;
    out += ": " + message;
    return out;
}

void DataProblems::add(std::string file, std::string path, std::string message) {
    problems_.push_back({std::move(file), std::move(path), std::move(message)});
}

void DataProblems::log() const {
    for (const auto& p : problems_) Log::error(p.text());
}

void DataProblems::append(const DataProblems& other) {
    problems_.insert(problems_.end(), other.problems_.begin(), other.problems_.end());
}

}  // namespace qm
