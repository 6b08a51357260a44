#pragma once
#include "game/control/character_controller_base.h"
