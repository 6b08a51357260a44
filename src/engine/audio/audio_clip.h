#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace qm {

// A sound: mono samples in -1..1 at a fixed rate. Clips are made in code (see
// ClipSynthesizer) and owned by the world's AudioLibrary; sources point at them.
class AudioClip final : public Object {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Seconds.
    float length() const;

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace qm
