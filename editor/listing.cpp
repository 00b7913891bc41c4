/*
 * Builds a capped list as text, calling item only for the entries shown.
 */
#include "editor/listing.h"

#include "editor/field_text.h"

namespace klvr {

std::u16string ListedItems(std::size_t count, std::u16string_view separator,
                           const std::function<std::u16string(std::size_t index)>& item) {
  std::u16string text;
  // The separator also precedes the first item; a zero count leaves the text empty.
  for (std::size_t i = 0; i < count && i < kListedItems; ++i) text += std::u16string(separator) + item(i);
  // Ten items get no tail; 13 end with "and 3 more".
  if (count > kListedItems) {
    text += std::u16string(separator) + u"and " + FieldText(std::to_string(count - kListedItems)) + u" more";
  }
  return text;
}

}  // namespace klvr
