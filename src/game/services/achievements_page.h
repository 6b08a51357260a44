#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class UiText;
}

// The menu page that lists the game's achievements: one row per achievement, copied from
// `rowTemplate` (an inactive object with the texts "Title" and "Date" below it) under
// `rows`, `rowSpacing` apart from the top down; an unlocked one shows its date, a locked
// one "Locked". `player` names the signed-in player. The list is read from the game
// services whenever the page opens and again when the player signs in or out meanwhile;
// the page's own texts follow the menus' language.
class AchievementsPage final : public qm::Component {
    QM_COMPONENT(AchievementsPage)

public:
    // The page's texts in English and in Chinese.
    struct Texts {
        const char* locked;
        const char* signedInAs;
        const char* signedOut;
    };
    static constexpr Texts kEnglish{"Locked", "Signed in as ", "Not signed in: sign in to earn achievements"};
    static constexpr Texts kChinese{"未解锁", "已登录：", "未登录：登录后即可获得成就"};

    qm::Ref<qm::GameObject> rowTemplate;
    qm::Ref<qm::Transform> rows;
    float rowSpacing = 86.0f;
    qm::Ref<qm::UiText> player;

    void Refresh();
    const std::vector<qm::Ref<qm::GameObject>>& Rows() const { return m_Rows; }

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;

private:
    bool SignedIn() const;
    void ClearRows();

    std::vector<qm::Ref<qm::GameObject>> m_Rows;
    bool m_ShownSignedIn = false;
};
