#pragma once

#include <cstdint>

namespace qm {

// Clocks of one world. Inside a physics step `time()` reads the step's time and
// `deltaTime()` the fixed step length; elsewhere they read the frame's values.
class Time {
public:
    float time() const { return static_cast<float>(inPhysicsStep_ ? fixedTime_ : frameTime_); }
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : frameDelta_; }
    double timeAsDouble() const { return inPhysicsStep_ ? fixedTime_ : frameTime_; }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    // Real seconds since the world started; in headless runs it advances by the fixed frame delta.
    float realtimeSinceStartup() const { return static_cast<float>(realTime_); }
    double realtimeAsDouble() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    std::int64_t physicsStepCount() const { return physicsSteps_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0f ? dt : fixedDeltaTime_; }
    void setMaximumDeltaTime(float dt) { maximumDeltaTime_ = dt; }

private:
    friend class World;
    double frameTime_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double realTime_ = 0.0;
    double accumulator_ = 0.0;
    float frameDelta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 0.1f;
    float timeScale_ = 1.0f;
    std::int64_t frameCount_ = 0;
    std::int64_t physicsSteps_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace qm
