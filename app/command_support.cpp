#include <cstdio>

#include "app/commands.h"

int failCommand(const std::string& message) {
    std::fprintf(stderr, "quillmoth: %s\n", message.c_str());
    return 2;
}

bool parseNumberArgument(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}
