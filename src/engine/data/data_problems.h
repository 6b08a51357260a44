#pragma once

#include <string>
#include <vector>

namespace qm {

// Problems found while reading data files. Each names the file and the JSON path:
//   content/scenes/x.json: /objects/3/components/1/m_Speed: expected a number
class DataProblems {
public:
    struct Problem {
        std::string file;
        std::string path;
        std::string message;
        std::string text() const;
    };

    void add(std::string file, std::string path, std::string message);
    bool empty() const { return problems_.empty(); }
    std::size_t size() const { return problems_.size(); }
    const std::vector<Problem>& all() const { return problems_; }
    // Logs every problem as an error line.
    void log() const;
    void append(const DataProblems& other);
    void clear() { problems_.clear(); }

private:
    std::vector<Problem> problems_;
};

}  // namespace qm
