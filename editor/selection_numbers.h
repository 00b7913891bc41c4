// The figures of the selected cells that hold whole numbers, as the foot of the window of all units shows
// them: how many, their sum, average, least and greatest; while comparing, the sum of the compared values
// beside them and the change from it. Sums are exact for any 64-bit values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace klvr {

// What the foot says of a selection whose value cells hold no whole number.
inline constexpr std::u16string_view kNoNumbersSelected = u"No whole numbers selected";

class TSelectionNumbers {
 public:
  // While comparing, the text says what the compared values sum to, even when none is given.
  explicit TSelectionNumbers(bool comparing);

  // A selected value, with the compared value beside it where the source has a whole number for it.
  void Add(std::int64_t value, std::optional<std::int64_t> compared = std::nullopt);

  // "6 values · sum 5040 · average 840 · min 495 · max 1575", then while comparing
  // " · compared 5600 · change -560 (-10.0 %)": the average rounded to one decimal, half away from zero,
  // without a ".0"; the change in percent of the compared sum to one decimal. Where some values have no
  // compared one, the compared sum and the change are of those that have ("compared 5600 of 5 values").
  // Nothing added: kNoNumbersSelected.
  std::u16string Text() const;

  // A signed whole number of 128 bits, two's complement in two words: wide enough for the sum of any
  // number of 64-bit values that a table holds, on every target.
  struct TWide {
    std::uint64_t High = 0, Low = 0;
  };

 private:
  bool comparing_;
  std::uint32_t count_ = 0;
  TWide sum_;
  std::int64_t least_ = 0, greatest_ = 0;
  std::uint32_t pairs_ = 0;   // values with a compared one
  TWide pairedSum_;           // the sum of those values
  TWide comparedSum_;         // and of their compared values
};

}  // namespace klvr
