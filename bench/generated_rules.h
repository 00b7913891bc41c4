// Rules files of a given size for the benchmarks: every catalog section again and again, with the
// comments, foreign keys and foreign sections a modded rules file carries.
#pragma once

#include <cstddef>
#include <string>

namespace klvr::bench {

// Repeated sections carry other values in every round, so a save writes each unit's last values at
// every place; with eachUnitOnce the catalog sections come once, followed by foreign sections only.
std::string GenerateRules(std::size_t size, bool eachUnitOnce = false);

}  // namespace klvr::bench
