#pragma once
#include "game/ui/menu.h"
