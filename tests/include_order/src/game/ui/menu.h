#pragma once
#include "game/levels/level_list.h"
