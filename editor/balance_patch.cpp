#include "editor/balance_patch.h"

#include "editor/field_text.h"

namespace klvr {

std::string WithHostLineEnds(std::string_view patch) {
#ifdef _WIN32
  std::string text;
  text.reserve(patch.size() + patch.size() / 16);
  for (const char c : patch) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
#else
  return std::string(patch);
#endif
}

EPatchRefused::EPatchRefused(std::u16string boxText, std::u16string place)
    : EPlaceError("the patch has refused lines", std::move(place)), boxText_(std::move(boxText)) {}

std::u16string RefusalsText(std::u16string_view patchName, const std::vector<TRefusal>& refusals) {
  const std::size_t count = refusals.size();
  std::u16string text = u"Nothing was applied: " + FieldText(std::to_string(count)) +
                        (count == 1 ? u" line of the patch is refused." : u" lines of the patch are refused.");
  for (std::size_t i = 0; i < count && i < kListedRefusals; ++i) {
    text += u"\n" + std::u16string(patchName) + u":" + FieldText(std::to_string(refusals[i].Line)) + u": " +
            FieldText(refusals[i].Reason);
  }
  if (count > kListedRefusals) text += u"\nand " + FieldText(std::to_string(count - kListedRefusals)) + u" more";
  return text;
}

std::u16string StaleValuesQuestion(std::size_t count) {
  return FieldText(std::to_string(count)) +
         (count == 1 ? u" change of the patch expects an old value other than the current one."
                     : u" changes of the patch expect old values other than the current ones.") +
         u" Apply the patch all the same?";
}

}  // namespace klvr
