/*
 * Reads and writes the menus' options through the world's settings store. With no store, reads
 * give the caller's default and writes do nothing, so callers need no check of their own. The
 * ranged readers leave a bad stored value as it is, so the warning comes again at the next read.
 */
#include "game/ui/menu_settings.h"

#include "engine/core/world.h"
#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/settings/settings_store.h"

bool MenuSettings::chinese(const qm::World& world) { return readInt(world, kLanguage, 0) == 1; }

int MenuSettings::readInt(const qm::World& world, const char* key, int absent) {
    const qm::SettingsStore* s = world.settings();
    return s ? s->getInt(key, absent) : absent;
}

float MenuSettings::readFloat(const qm::World& world, const char* key, float absent) {
    const qm::SettingsStore* s = world.settings();
    return s ? s->getFloat(key, absent) : absent;
}

void MenuSettings::writeInt(qm::World& world, const char* key, int value) {
    if (qm::SettingsStore* s = world.settings()) s->setInt(key, value);
}

void MenuSettings::writeFloat(qm::World& world, const char* key, float value) {
    if (qm::SettingsStore* s = world.settings()) s->setFloat(key, value);
}

namespace {

void warnOutOfRange(const char* key, const std::string& value) {
    qm::Log::warning(std::string("Stored option \"") + key + "\" has the value " + value +
                     ", which is out of range: using the default");
}

}  // namespace

int MenuSettings::readIntIn(const qm::World& world, const char* key, int absent, int lo, int hi) {
    const int v = readInt(world, key, absent);
    // `absent` passes through this check too when the key is missing, so it must lie in lo..hi. A
    // stored 5 with range 0..1 and default 1 warns and gives 1.
    if (v >= lo && v <= hi) return v;
    warnOutOfRange(key, std::to_string(v));
    return absent;
}

float MenuSettings::readFloatIn(const qm::World& world, const char* key, float absent, float lo, float hi) {
    const float v = readFloat(world, key, absent);
    // NaN and the infinities count as out of range.
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
    warnOutOfRange(key, std::to_string(v));
    return absent;
}
