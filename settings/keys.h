// The eight keys of the settings section, in the order the writer stores them.
#pragma once

#include <string_view>

namespace quorvel {

constexpr std::string_view kKeyGenSpeed = "GenSpeed";
constexpr std::string_view kKeySolveSpeed = "SolveSpeed";
constexpr std::string_view kKeyAlgorithm = "Algorithm";
constexpr std::string_view kKeyShowSolve = "ShowSolve";
constexpr std::string_view kKeyShowBackTracks = "ShowBackTracks";
constexpr std::string_view kKeyIgnoreMouse = "IgnoreMouse";
constexpr std::string_view kKeyMaxCellSize = "MaxCellSize";
constexpr std::string_view kKeyMinCellSize = "MinCellSize";

}  // namespace quorvel
