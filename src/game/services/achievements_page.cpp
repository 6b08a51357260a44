/*
 * Keeps an on-screen list in step with the sign-in state by rebuilding it whole. A rebuild
 * destroys the old rows, stores the state it is about to show, then copies the template once per
 * loaded record. The per-frame check compares that stored state with the manager's current one, so
 * the records are loaded on enabling or on a change, not every frame.
 */
#include "game/services/achievements_page.h"

#include <string>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/services/play_services.h"
#include "engine/ui/ui_text.h"
#include "game/services/google_manager.h"
#include "game/ui/menu_settings.h"

namespace {

constexpr qm::Color kUnlockedColor{1.0f, 0.886f, 0.549f, 1.0f};
constexpr qm::Color kLockedColor{0.62f, 0.6f, 0.74f, 1.0f};

void SetText(qm::GameObject& row, const char* child, const std::string& text, qm::Color color) {
    qm::Transform* t = row.transform().find(child);
    // A template without this child, or a child without a text component, leaves that text out and
    // the row is still made.
    qm::UiText* label = t ? t->gameObject().getComponent<qm::UiText>() : nullptr;
    if (!label) return;
    label->text = text;
    label->color = color;
}

}  // namespace

void AchievementsPage::visitFields(qm::FieldVisitor& v) {
    v.field("rowTemplate", rowTemplate, "Inactive row with the texts Title and Date");
    v.field("rows", rows, "Where the rows are made");
    v.field("rowSpacing", rowSpacing, "Distance between two rows");
    v.field("player", player, "Names the signed-in player");
}

void AchievementsPage::onEnable() { Refresh(); }

// With no live manager the player counts as signed out.
bool AchievementsPage::SignedIn() const {
    const googleManager* manager = googleManager::s_instance.get();
    return manager && manager->getUser();
}

void AchievementsPage::update() {
    if (SignedIn() != m_ShownSignedIn) Refresh();
}

void AchievementsPage::ClearRows() {
    for (const auto& row : m_Rows) world().destroy(row);
    m_Rows.clear();
}

void AchievementsPage::Refresh() {
    ClearRows();
    // Stored before the early return below; otherwise a page without a template would refresh
    // again on every frame after a change.
    m_ShownSignedIn = SignedIn();
    qm::PlayServices& services = qm::PlayServices::of(world());
    const Texts& texts = MenuSettings::chinese(world()) ? kChinese : kEnglish;
    if (qm::UiText* name = player.get()) {
        // The flag can be set while no account is known, and then the signed-out text is shown.
        const auto account = m_ShownSignedIn ? services.lastSignedInAccount() : std::nullopt;
        name->text = account ? texts.signedInAs + account->displayName : texts.signedOut;
    }
    const qm::GameObject* templ = rowTemplate.get();
    qm::Transform* parent = rows.get();
    if (!templ || !parent) return;
    const std::vector<qm::AchievementRecord> records = services.loadAchievements();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const qm::AchievementRecord& r = records[i];
        qm::GameObject& row = world().instantiate(*templ, parent);
        row.setName("Row" + std::to_string(i + 1));
        row.transform().setLocalPosition({0.0f, -rowSpacing * static_cast<float>(i), 0.0f});
        // While signed out, even records marked unlocked are drawn as locked.
        const bool unlocked = r.unlocked && m_ShownSignedIn;
        SetText(row, "Title", r.title, unlocked ? kUnlockedColor : kLockedColor);
        SetText(row, "Date", unlocked ? r.unlockedAt.substr(0, 10) : texts.locked, unlocked ? kUnlockedColor : kLockedColor);
        row.setActive(true);
        m_Rows.emplace_back(&row);
    }
}
