/*
 * The end flag stays set and is polled every frame together with the sound, so the end event and
 * the end of the sound may come in either order.
 */
#include "game/mechanisms/explosion.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"

void explosion::visitFields(qm::FieldVisitor& v) {
    v.field("end", end, "The effect is finished");
    v.field("xunhuan", xunhuan, "A looping effect that never removes itself");
}

void explosion::awake() { ads = getComponent<qm::AudioSource>(); }

void explosion::update() {
    const qm::AudioSource* sound = ads.get();
    // Without an audio source the flag alone decides.
    if (end && !(sound && sound->isPlaying()) && !xunhuan) world().destroy(gameObject());
}

bool explosion::onAnimationEvent(std::string_view a_Name) {
    if (a_Name != "explosionEnd") return false;
    explosionEnd();
    return true;
}
