/*
 * Stores a sound's samples and raises a rate below 1 to 1, so length() never divides by zero.
 */
#include "engine/audio/audio_clip.h"

namespace qm {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 1), samples_(std::move(samples)) {}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_); }

}  // namespace qm
