#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class Routine;
}

class PanelInstance;

// Keeps a fixed list of panels (found by their object names), knows the open one, opens one
// panel at a time (closing all the others, which stay visible until their closing
// animation ends) and goes back to the panel that was open before.
class PanelsManager : public qm::Component {
    QM_COMPONENT(PanelsManager)

public:
    std::vector<qm::Ref<PanelInstance>> Pages;
    qm::Ref<PanelInstance> currentPanel;
    // An explicit panel to go back to, which overrides PanelBefore once.
    qm::Ref<PanelInstance> setPreviousPanel;

    // The first panel with this object name, or null.
    PanelInstance* GetPanel(const std::string& name) const;
    void OpenPanelByName(const std::string& name);
    void OpenPanel(PanelInstance* page);
    void OpenPanelByNameNoPreviousSave(const std::string& name);
    void ClosePanelByName(const std::string& name);
    void ClosePanel(PanelInstance* page);
    bool TogglePanelByName(const std::string& name);
    bool IsPanelOpened(const std::string& name) const;
    void CloseAllPanels();
    void DisableAllPanels();
    // CloseAllPanels on every panel manager of the scene.
    void CloseAllPanelsInTheScene();
    void SetPreviousPanel(PanelInstance* panel);
    void OpenPreviousPanel();

    // The current panel's object name, "" when none.
    std::string currentPanelName() const;

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;

protected:
    void visitPanelFields(qm::FieldVisitor& v);
    // Shows the mouse cursor, free to move (opening a panel by name does it).
    void unlockCursor();

private:
    // Deactivates the panel once its closing animation has ended (at once without one).
    qm::Routine deactivateWhenClosed(qm::Ref<PanelInstance> page);
    void startDeactivation(PanelInstance& page);
};
