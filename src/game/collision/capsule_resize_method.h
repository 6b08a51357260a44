#pragma once

#include "engine/data/enum_info.h"

// Which point of the capsule stays put when its length changes. Stored as integers in
// scene files and path nodes.
enum class CapsuleResizeMethod {
    FromCenter = 0,
    FromBottom = 1,  // the down center stays; the capsule grows or shrinks at the top
    FromTop = 2,     // the up center stays; the capsule grows or shrinks at the bottom
    None = 3,        // no anchor; as a restore method: record the resize method itself
};

QM_ENUM_INFO(CapsuleResizeMethod, {"FromCenter", 0}, {"FromBottom", 1}, {"FromTop", 2}, {"None", 3})
