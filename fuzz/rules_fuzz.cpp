// Any input as a rules file, held to the plain model of the format (tests/model): ReadRules must give the
// model's records and error, WriteRules and UpdateRules must write the model's bytes, with the values as
// read and with a few of them changed, and the saved file must read back as the model reads it. Each read
// and save runs once, with the usual buffers or with buffers of a few bytes, the two taking turns, so that
// line ends and a Ctrl-Z fall across refills. The files are held in memory, so that an input costs no
// system call; the editor's target saves on disk.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "tests/model/engine_check.h"

namespace {

using namespace klvr;

// Choices drawn from the input, the same for the same input.
class TChoices {
 public:
  explicit TChoices(std::string_view input) : state_(std::hash<std::string_view>()(input) | 1) {}
  std::size_t Below(std::size_t n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::size_t>(state_ % n);
  }

 private:
  std::uint64_t state_;
};

// Buffers of a few bytes, or of a few dozen: line ends and a Ctrl-Z fall across refills at many places.
TLineBuffering SmallBuffering(TChoices& choose) {
  return {1 + choose.Below(choose.Below(2) ? 5 : 64), 1 + choose.Below(70), nullptr, 1 + choose.Below(40)};
}

// A few changes to the units read: text values of any shape, speeds of one, two and more digits and
// negative ones, and fields that are to hold no value.
TValueChanges ChangesFor(TChoices& choose, const TUnits& units) {
  static constexpr std::string_view kTexts[] = {"", "7", "1200 ;note", "550", "a\tb", " 60", "x=y"};
  static constexpr std::int32_t kSpeeds[] = {-3, 0, 7, 42, 100, 2147483647};
  TValueChanges changes;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i].Key.empty() || choose.Below(3) != 0) continue;
    const TField field = static_cast<TField>(choose.Below(kFieldCount));
    changes.push_back({static_cast<int>(i), field, std::string(kTexts[choose.Below(std::size(kTexts))]),
                       kSpeeds[choose.Below(std::size(kSpeeds))], choose.Below(8) == 0});
  }
  return changes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TChoices choose(input);
  const TLineBuffering small = SmallBuffering(choose);
  const bool smallFirst = choose.Below(2) == 0;
  const model::TEngineRun run{smallFirst ? small : TLineBuffering{}, smallFirst ? TLineBuffering{} : small,
                              [&](const TUnits& units) { return ChangesFor(choose, units); }};
  if (const std::optional<std::string> difference = model::EngineDifference(input, run)) {
    std::fprintf(stderr, "rules_fuzz: %s\n", difference->c_str());
    std::abort();
  }
  return 0;
}
