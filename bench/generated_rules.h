// Rules files of a given size for the benchmarks: every catalog section again and again, with the
// comments, foreign keys and foreign sections a modded rules file carries.
#pragma once

#include <cstddef>
#include <string>

namespace klvr::bench {

enum class TRulesShape {
  // The catalog's sections again and again, each round with other values, so that a save writes each
  // unit's last values at every place.
  Dense,
  // The catalog's sections once, then foreign sections only.
  EachUnitOnce,
  // The catalog's sections again and again in sections of seven short lines, about 12 bytes a line,
  // with a foreign section after every 17 units: where walking the lines costs the most.
  ShortLines,
};

std::string GenerateRules(std::size_t size, TRulesShape shape = TRulesShape::Dense);

}  // namespace klvr::bench
