#pragma once

namespace qm {
struct RuntimeHooks;
}

// The Play Games component, the banner and the achievements page.
void registerServices(qm::RuntimeHooks& hooks);
