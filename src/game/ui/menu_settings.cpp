#include "game/ui/menu_settings.h"

#include "engine/core/world.h"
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
