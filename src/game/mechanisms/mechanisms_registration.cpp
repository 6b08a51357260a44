/*
 * Makes the level mechanisms known to the engine through the hooks it is given. The component
 * types go into the registry first, then the operations that scene events call by name, and last
 * the debug view is queued as a world setup step. An operation is entered under a string, so that
 * string must stay the same as the one scene data uses, even if the C++ method is renamed.
 */
#include "game/mechanisms/mechanisms_registration.h"

#include "engine/runtime/runtime_hooks.h"
#include "game/mechanisms/ai_shoot.h"
#include "game/mechanisms/button_collison.h"
#include "game/mechanisms/door_of_dianti.h"
#include "game/mechanisms/explosion.h"
#include "game/mechanisms/fire_manager.h"
#include "game/mechanisms/fire_switch.h"
#include "game/mechanisms/fly_always.h"
#include "game/mechanisms/give_force.h"
#include "game/mechanisms/glow_manager.h"
#include "game/mechanisms/glow_node.h"
#include "game/mechanisms/hide_men.h"
#include "game/mechanisms/hp_wall.h"
#include "game/mechanisms/jiguan_switch.h"
#include "game/mechanisms/manager_switch.h"
#include "game/mechanisms/mechanisms_debug_view.h"
#include "game/mechanisms/rain_switch.h"
#include "game/mechanisms/rotating.h"
#include "game/mechanisms/shoo_t.h"
#include "game/mechanisms/shoot_switch.h"
#include "game/mechanisms/tanhuang.h"
#include "game/mechanisms/tianping.h"
#include "game/mechanisms/tianping_colloder.h"
#include "game/mechanisms/trap_controll.h"
#include "game/mechanisms/yan_shi_switch.h"
#include "game/mechanisms/zhui_switch.h"

void registerMechanisms(qm::RuntimeHooks& hooks) {
    qm::ComponentRegistry& r = hooks.registry;
    // TriggerSwitch itself is not added: its Fire is pure virtual, so only the concrete switches
    // can be created.
    r.add<JiguanSwitch>();
    r.add<yanShiSwitch>();
    r.add<ZhuiSwitch>();
    r.add<FireSwitch>();
    r.add<RainSwitch>();
    r.add<ShootSwitch>();
    r.add<ManagerSwitch>();
    r.add<buttonCollison>();
    r.add<FireManager>();
    r.add<Tianping>();
    r.add<TianpingColloder>();
    r.add<DoorOfDianti>();
    r.add<ShooT>();
    r.add<AiShoot>();
    r.add<explosion>();
    r.add<GiveForce>();
    r.add<tanhuang>();
    r.add<hpWall>();
    r.add<GlowManager>();
    r.add<GlowNode>();
    r.add<HideMen>();
    r.add<TrapControll>();
    r.add<Rotating>();
    r.add<flyAlways>();

    // Operations that scene events may call.
    r.addOperation<ShooT>("changeFire", &ShooT::changeFire);
    // Gives AiShoot the operations entered under ShooT's type name, here changeFire, beside its
    // own panduan.
    r.inheritOperations(AiShoot::kTypeName, ShooT::kTypeName);
    r.addOperation<AiShoot>("panduan", &AiShoot::panduan);
    // These are the same setters the pan volumes call, so an event can mark a pan as occupied or
    // free without any body crossing a volume.
    r.addOperation<Tianping>("setLeft", &Tianping::setLeft);
    r.addOperation<Tianping>("setRight", &Tianping::setRight);
    r.addOperation<explosion>("explosionEnd", &explosion::explosionEnd);
    r.addOperation<hpWall>("kouHp", &hpWall::kouHp);
    r.addOperation<GlowManager>("setAuto", &GlowManager::setAuto);
    r.addOperation<GlowNode>("TurnOn", &GlowNode::TurnOn);
    r.addOperation<DoorOfDianti>("opentheDoor", &DoorOfDianti::opentheDoor);

    // Only the function is stored here, because the debug view needs a World and this function has
    // none to pass.
    hooks.worldSetup.push_back(addMechanismsDebugView);
}
