/*
 * Puts a count before its noun; only exactly 1 takes the singular, so 0 reads as plural.
 */
#include "editor/counted_text.h"

#include "editor/field_text.h"

namespace klvr {

std::u16string Counted(std::size_t count, std::u16string_view one, std::u16string_view many) {
  return FieldText(std::to_string(count)) + u" " + std::u16string(count == 1 ? one : many);
}

}  // namespace klvr
