#pragma once

#include <string>

#include <nlohmann/json.hpp>

// Reads of one line of a headless run's trace (the game's fields).
namespace qm::test::trace {

inline float x(const nlohmann::json& l) { return l["pos"][0].get<float>(); }
inline float y(const nlohmann::json& l) { return l["pos"][1].get<float>(); }
inline float vx(const nlohmann::json& l) { return l["vel"][0].get<float>(); }
inline float vy(const nlohmann::json& l) { return l["vel"][1].get<float>(); }
inline bool grounded(const nlohmann::json& l) { return l["grounded"].get<bool>(); }
inline std::string module(const nlohmann::json& l) { return l["module"].get<std::string>(); }
inline std::string sprite(const nlohmann::json& l) { return l["sprite"].get<std::string>(); }

}  // namespace qm::test::trace
