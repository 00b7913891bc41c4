// The one rule of when two values of a field are the same, as a save sees them: a speed by the whole
// number it is (a speed's text as the reader takes it), any other field byte for byte. The writer keeps a
// line that says the record's value, the window marks a unit that differs from its file, and a patch
// checks its old values, all by this rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/fields.h"
#include "rules/speed.h"
#include "rules/value_change.h"

namespace klvr {

// A field's value as a save compares it.
struct TComparedValue {
  TField Field;
  std::string_view Text;              // Cost, BuildTime, Health
  std::optional<std::int32_t> Speed;  // nothing for a speed's text that is no number
};

// A value's text as a value line or a patch gives it.
inline TComparedValue ComparedText(TField field, std::string_view text) {
  if (field == TField::Speed) return {field, {}, TryParseSpeed(text)};
  return {field, text, std::nullopt};
}

inline TComparedValue Compared(const TValueChange& change) {
  if (change.Field == TField::Speed) return {change.Field, {}, change.Speed};
  return {change.Field, change.Text, std::nullopt};
}

inline bool SameValue(const TComparedValue& a, const TComparedValue& b) {
  return a.Field == b.Field && (a.Field == TField::Speed ? a.Speed == b.Speed : a.Text == b.Text);
}

}  // namespace klvr
