#pragma once

#include "engine/data/enum_info.h"

// Pivot of a capsule rotation.
enum class RotateMethod {
    FromCenter = 0,
    FromBottom = 1,  // the down center
    FromTop = 2,     // the up center
};

QM_ENUM_INFO(RotateMethod, {"FromCenter", 0}, {"FromBottom", 1}, {"FromTop", 2})
