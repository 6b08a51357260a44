/*
 * Turns a numeric sign-in status into a fixed upper-case name for text output.
 */
#include "engine/services/sign_in_result.h"

namespace qm {

std::string signInStatusName(int statusCode) {
    // Casting any int is well defined here, because the enum's underlying type is fixed as int.
    switch (static_cast<SignInStatus>(statusCode)) {
        case SignInStatus::Success:
            return "SUCCESS";
        case SignInStatus::SignInRequired:
            return "SIGN_IN_REQUIRED";
        case SignInStatus::Cancelled:
            return "SIGN_IN_CANCELLED";
        case SignInStatus::Failed:
            return "SIGN_IN_FAILED";
        case SignInStatus::NetworkError:
            return "NETWORK_ERROR";
        case SignInStatus::InternalError:
            return "INTERNAL_ERROR";
        case SignInStatus::InProgress:
            return "SIGN_IN_IN_PROGRESS";
    }
    // Reached by values without a case: 42 gives "STATUS_42".
    return "STATUS_" + std::to_string(statusCode);
}

}  // namespace qm
