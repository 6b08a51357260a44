#pragma once

#include <cstdint>

#include "engine/data/enum_info.h"

// How a sprite that follows a physics-stepped body is placed between two physics steps:
// at the latest step's pose, blended from the previous step's to the latest, or carried on
// ahead along the latest velocity.
enum class SpriteInterpolation : std::int32_t { None = 0, Interpolate = 1, Extrapolate = 2 };
QM_ENUM_INFO(SpriteInterpolation, {"None", 0}, {"Interpolate", 1}, {"Extrapolate", 2})
