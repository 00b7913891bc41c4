// Rules files of a given size for the benchmarks: every catalog section again and again, with the
// comments, foreign keys and foreign sections a modded rules file carries.
#pragma once

#include <cstddef>
#include <string>

namespace klvr::bench {

std::string GenerateRules(std::size_t size);

}  // namespace klvr::bench
