#include "engine/physics/geometry/detail/segment_sweep.h"

namespace qm::detail {

bool interiorApproach(DVec3 a, DVec3 b, DVec3 d, DVec3 p, DVec3 q, double radius, double maxT,
                      InteriorApproach& out) {
    DVec3 w = b - a, e = q - p;
    DVec3 n = cross(w, e);
    double nn = lengthSq(n);
    // Below this the lines are parallel for every purpose; their end points decide.
    if (!(nn > 1e-20 * lengthSq(w) * lengthSq(e))) return false;
    DVec3 nh = n / std::sqrt(nn);
    double gap = dot(a - p, nh);  // signed distance between the two lines
    double rate = dot(d, nh);
    if (!(std::fabs(gap) > radius)) return false;
    double side = gap > 0.0 ? 1.0 : -1.0;
    if (!(side * rate < 0.0)) return false;
    double t = (gap - side * radius) / -rate;
    if (!(t > 0.0 && t <= maxT)) return false;
    // Nearest points of the two lines at that time.
    DVec3 r = a + d * t - p;
    double ww = dot(w, w), ee = dot(e, e), we = dot(w, e), rw = dot(r, w), re = dot(r, e);
    double s = (we * re - ee * rw) / nn;
    double u = (ww * re - we * rw) / nn;
    if (!(s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0)) return false;
    out = {t, s, u, nh * side};
    return true;
}

}  // namespace qm::detail
