#pragma once

namespace qm {
struct RuntimeHooks;
}

// The menus, the options, the level selection, the desktop extras and the played scenes'
// rule object, with the operations their controls call and the trace's "panel".
void registerMenus(qm::RuntimeHooks& hooks);
