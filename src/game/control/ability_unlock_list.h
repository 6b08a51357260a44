#pragma once

#include <string>
#include <vector>

namespace qm {
class FieldVisitor;
}

// Modules to lock or unlock by name, applied in order by a character's ability manager.
class AbilityUnlockList {
public:
    class AbilityUnlockItem {
    public:
        std::string m_AbilityName;
        // True locks, false unlocks.
        bool m_Lock = false;

        void visitFields(qm::FieldVisitor& v);
    };

    std::vector<AbilityUnlockItem> m_List;

    void visitFields(qm::FieldVisitor& v);
};
