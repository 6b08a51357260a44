#include "engine/physics/geometry/detail/box_frame.h"

namespace qm::detail {

BoxFrame::BoxFrame(const BoxShape& box) : center(box.center) {
    double x = box.rotation.x, y = box.rotation.y, z = box.rotation.z, w = box.rotation.w;
    double n = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(n > 0.0)) {
        // A zero rotation reads as none, like Quat::normalized().
        x = y = z = 0.0;
        w = n = 1.0;
    }
    x /= n;
    y /= n;
    z /= n;
    w /= n;
    // Columns of the rotation matrix; for the identity they are exactly the unit axes.
    axis[0] = {1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y + w * z), 2.0 * (x * z - w * y)};
    axis[1] = {2.0 * (x * y - w * z), 1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z + w * x)};
    axis[2] = {2.0 * (x * z + w * y), 2.0 * (y * z - w * x), 1.0 - 2.0 * (x * x + y * y)};
    half = {std::fabs(static_cast<double>(box.halfExtents.x)), std::fabs(static_cast<double>(box.halfExtents.y)),
            std::fabs(static_cast<double>(box.halfExtents.z))};
}

namespace {

// A normal this close to an axis is that axis: far below any distance that matters,
// far above double rounding.
constexpr double kFaceSnap = 1e-9;

int faceAxisOf(DVec3 n) {
    for (int k = 0; k < 3; ++k) {
        int i = (k + 1) % 3, j = (k + 2) % 3;
        if (n[k] != 0.0 && std::fabs(n[i]) < kFaceSnap && std::fabs(n[j]) < kFaceSnap) return k;
    }
    return -1;
}

}  // namespace

bool BoxFrame::isFaceNormal(DVec3 localNormal) { return faceAxisOf(localNormal) >= 0; }

DVec3 BoxFrame::worldNormal(DVec3 localNormal) const {
    int k = faceAxisOf(localNormal);
    if (k >= 0) return faceNormal(k, localNormal[k] > 0.0 ? 1.0 : -1.0);
    return normalizedOrZero(toWorldDir(localNormal));
}

}  // namespace qm::detail
