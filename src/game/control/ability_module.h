#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class ButtonInput;
class CharacterControllerBase;
class ControlledCollider;
class DirectionInput;

// One special movement of a character. It decides for itself whether it applies
// (IsApplicable), may refuse to be interrupted (CanEnd), and while it runs it replaces the
// controller's default movement for the whole physics step. The manager selects, starts and
// ends modules; a module only reacts. Inputs are looked up on every use, because the player
// input attaches itself after the modules have been created.
class AbilityModule : public qm::Component {
public:
    // Data-file name for handle fields of this abstract type.
    static constexpr const char* kTypeName = "AbilityModule";

    // --- designer-tunable fields ---
    // Higher wins the selection.
    int m_Priority = 0;
    // Looked up by unlock lists and other components; the default animation state.
    std::string m_ModuleName;

    virtual void InitModule(CharacterControllerBase* a_CharacterControllerBase);
    virtual void ResetState() { m_IsActive = false; }
    virtual void StartModuleImpl() {}
    virtual void EndModuleImpl() {}
    // The running module's movement for this physics step.
    virtual void FixedUpdateModule() {}
    // Every physics step while not running: cooldowns, refills, resets.
    virtual void InactiveUpdateModule() {}
    // Registers the moving contact points the character rides along with.
    virtual void PlaceMovingColPoint() {}
    virtual bool IsApplicable() { return false; }
    virtual bool CanEnd() { return true; }
    virtual std::string GetSpriteState() { return m_ModuleName; }

    void StartModule();
    // Also used by modules that end themselves from inside their own update.
    void EndModule();
    bool IsLocked() const { return m_IsLocked; }
    // Unlocking also resets the module's state; a running module stays the running one.
    void SetLocked(bool a_Locked);
    bool GetIsActive() const { return m_IsActive; }
    int GetPriority() const { return m_Priority; }
    const std::string& GetName() const { return m_ModuleName; }
    CharacterControllerBase* GetCharacterControllerBase() const;
    ControlledCollider* GetControlledColliderBase() const;

    bool DoesInputExist(const std::string& a_Name) const;
    // None (with an error line) without a controller, a player input or such an input.
    DirectionInput* GetDirInput(const std::string& a_Name);
    ButtonInput* GetButtonInput(const std::string& a_Name);

    void visitFields(qm::FieldVisitor& v) override;

private:
    // Logs and answers false when the controller or its player input is missing.
    bool HasPlayerInput() const;

    bool m_IsActive = false;
    bool m_IsLocked = false;
    qm::Ref<CharacterControllerBase> m_CharacterControllerBase;
    qm::Ref<ControlledCollider> m_ControlledColliderBase;
};
