/*
 * Switches between panels by closing every page and then opening the wanted one. The open calls
 * update currentPanel, and two of them also store the old one in the new page's PanelBefore, which
 * OpenPreviousPanel follows back. Closing goes through a routine per panel that waits for the
 * panel's isClosed flag before deactivating its object.
 */
#include "game/ui/panels_manager.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/platform/application.h"
#include "engine/routine/routine.h"
#include "game/ui/panel_instance.h"

void PanelsManager::visitPanelFields(qm::FieldVisitor& v) {
    v.field("Pages", Pages, "every panel; found by object name");
    v.field("currentPanel", currentPanel);
    v.field("setPreviousPanel", setPreviousPanel);
}

void PanelsManager::visitFields(qm::FieldVisitor& v) { visitPanelFields(v); }

void PanelsManager::awake() {
    if (!Pages.empty() && Pages.front()) OpenPanel(Pages.front().get());
}

PanelInstance* PanelsManager::GetPanel(const std::string& name) const {
    for (const auto& p : Pages)
        if (PanelInstance* page = p.get(); page && page->gameObject().name() == name) return page;
    return nullptr;
}

void PanelsManager::unlockCursor() {
    qm::Application& app = qm::Application::of(world());
    app.setCursorLocked(false);
    app.setCursorVisible(true);
}

void PanelsManager::OpenPanel(PanelInstance* page) {
    if (!page) return;
    // Must be read before currentPanel changes: opening B while A is current stores A in B, so
    // OpenPreviousPanel can return from B to A.
    page->PanelBefore = currentPanel;
    currentPanel = page;
    // This closes the target page too, so the opening call has to follow it.
    CloseAllPanels();
    page->OpenPanel(true);
}

void PanelsManager::OpenPanelByName(const std::string& name) {
    PanelInstance* page = GetPanel(name);
    if (!page) return;
    page->PanelBefore = currentPanel;
    currentPanel = page;
    unlockCursor();
    CloseAllPanels();
    page->OpenPanel(true);
}

// Leaves the page's PanelBefore as it was, so going back from it leads wherever an earlier opening
// pointed. The cursor is not touched either.
void PanelsManager::OpenPanelByNameNoPreviousSave(const std::string& name) {
    PanelInstance* page = GetPanel(name);
    if (!page) return;
    currentPanel = page;
    CloseAllPanels();
    page->OpenPanel(true);
}

void PanelsManager::CloseAllPanels() {
    for (const auto& p : Pages) {
        PanelInstance* page = p.get();
        if (!page) continue;
        page->OpenPanel(false);
        // An inactive page has nothing left to deactivate, so it gets no routine.
        if (page->isActiveAndEnabled()) startDeactivation(*page);
    }
}

void PanelsManager::ClosePanel(PanelInstance* page) {
    if (!page) return;
    // With no current panel, OpenPreviousPanel can only use setPreviousPanel until another panel
    // is opened.
    currentPanel = nullptr;
    page->OpenPanel(false);
    startDeactivation(*page);
}

void PanelsManager::ClosePanelByName(const std::string& name) { ClosePanel(GetPanel(name)); }

bool PanelsManager::TogglePanelByName(const std::string& name) {
    PanelInstance* page = GetPanel(name);
    if (!page) return false;
    // A panel still playing its closing animation is active and therefore counts as open here, as
    // it does in IsPanelOpened.
    if (!page->gameObject().activeSelf()) {
        OpenPanelByName(name);
        return true;
    }
    ClosePanel(page);
    return false;
}

bool PanelsManager::IsPanelOpened(const std::string& name) const {
    PanelInstance* page = GetPanel(name);
    return page && page->gameObject().activeSelf();
}

// Hides the pages at once, without closing animations, and leaves currentPanel unchanged.
void PanelsManager::DisableAllPanels() {
    for (const auto& p : Pages)
        if (PanelInstance* page = p.get()) page->gameObject().setActive(false);
}

void PanelsManager::CloseAllPanelsInTheScene() {
    for (PanelsManager* m : world().findObjectsOfType<PanelsManager>()) m->CloseAllPanels();
}

void PanelsManager::SetPreviousPanel(PanelInstance* panel) { setPreviousPanel = panel; }

// Going back does not write PanelBefore, so repeated calls walk the chain: after opening A, B and
// C, they show B and then A.
void PanelsManager::OpenPreviousPanel() {
    if (PanelInstance* previous = setPreviousPanel.get()) {
        CloseAllPanels();
        previous->OpenPanel(true);
        currentPanel = previous;
        setPreviousPanel = nullptr;
        return;
    }
    PanelInstance* current = currentPanel.get();
    PanelInstance* before = current ? current->PanelBefore.get() : nullptr;
    if (!before) return;
    CloseAllPanels();
    before->OpenPanel(true);
    currentPanel = before;
}

std::string PanelsManager::currentPanelName() const {
    PanelInstance* p = currentPanel.get();
    return p ? p->gameObject().name() : std::string();
}

void PanelsManager::startDeactivation(PanelInstance& page) { startRoutine(deactivateWhenClosed(qm::Ref<PanelInstance>(page))); }

qm::Routine PanelsManager::deactivateWhenClosed(qm::Ref<PanelInstance> page) {
    // OpenPanel(false) has just set this flag. Left set, it would end the wait below immediately
    // and cut off the closing animation.
    if (PanelInstance* p = page.get()) p->isClosed = false;
    PanelInstance* p = page.get();
    // Without an active state machine there is no closing event to wait for, so the object is
    // deactivated directly.
    if (p && p->activeAnimator()) {
        while (page && !page->isClosed) co_await qm::EndOfFrame{};
    }
    // The reference is resolved again because the panel may have been destroyed during the wait.
    if (PanelInstance* q = page.get()) q->gameObject().setActive(false);
}
