#pragma once

#include <string>

namespace qm {

// Status codes a sign-in reports. A platform backend maps its own codes onto these.
enum class SignInStatus : int {
    Success = 0,
    SignInRequired = 1,  // a silent sign-in found no signed-in player
    Cancelled = 2,       // the player closed the sign-in screen
    Failed = 3,
    NetworkError = 4,
    InternalError = 5,
    InProgress = 6,  // another interactive sign-in is still open
};

struct SignInResult {
    bool success = false;
    int statusCode = static_cast<int>(SignInStatus::Success);

    static SignInResult succeeded() { return {true, static_cast<int>(SignInStatus::Success)}; }
    static SignInResult failed(SignInStatus status) { return {false, static_cast<int>(status)}; }
};

// "SUCCESS", "SIGN_IN_REQUIRED", "SIGN_IN_CANCELLED", "SIGN_IN_FAILED", "NETWORK_ERROR",
// "INTERNAL_ERROR", "SIGN_IN_IN_PROGRESS"; "STATUS_<n>" for any other code.
std::string signInStatusName(int statusCode);

}  // namespace qm
