#include "app/commands.h"

int runQueryCommand(const std::vector<std::string>&, const qm::RuntimeHooks&) {
    return failCommand("query is not available yet");
}
