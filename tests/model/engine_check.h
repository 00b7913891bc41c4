// The rules engine's reader and both writers held to the model of the format on one file: ReadRules must
// give the model's records and the model's error, WriteRules and UpdateRules must write the model's bytes,
// with the values as read and with some changed, and the saved file must read back as the model reads it.
// The files are held in memory, so that a check costs no system call.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "rules/line_source.h"
#include "rules/records.h"
#include "rules/value_change.h"

namespace klvr::model {

struct TEngineRun {
  TLineBuffering First;   // for the read, and the save of changed values
  TLineBuffering Second;  // for the save of the values read, the update and the read of the saved file
  // The changes made to the units read.
  std::function<TValueChanges(const TUnits&)> Changes;
};

// The first way in which the engine does otherwise than the model on file, described, bytes that are no
// text escaped; nothing when the two agree.
std::optional<std::string> EngineDifference(std::string_view file, const TEngineRun& run);

}  // namespace klvr::model
