#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class CharacterControllerBase;
class SpriteAnimator;

// Adds a "Character" section to the F1 debug overlay (when the world has one): the running
// ability, the sprite state asked for and the one playing, and the contact context.
class CharacterDebugSection final : public qm::Component {
    QM_COMPONENT(CharacterDebugSection)

public:
    qm::Ref<CharacterControllerBase> m_CharacterController;
    qm::Ref<SpriteAnimator> m_SpriteAnimator;

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

private:
    void Draw();
    void DrawContacts();

    int m_SectionId = 0;
};
