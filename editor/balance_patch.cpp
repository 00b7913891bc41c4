/*
 * Prepares the texts around a patch: its line ends for saving, the list of refused lines, and the
 * question about outdated old values. Both box texts are built alike, a counted heading followed
 * by the entries that ListedItems joins through a callback.
 */
#include "editor/balance_patch.h"

#include "editor/field_text.h"
#include "editor/listing.h"
#include "rules/patch_line.h"

namespace klvr {

// Expects bare LF line ends: on Windows a CR goes before each LF, so text already in CR LF form
// would get a second CR.
std::string WithHostLineEnds(std::string_view patch) {
#ifdef _WIN32
  std::string text;
  // The spare sixteenth holds the added CRs for lines averaging 16 bytes or more: 1600 bytes
  // reserve 1700.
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
  // An entry reads like "changes.patch:12: reason".
  return text + ListedItems(count, u"\n", [&](std::size_t i) {
           return std::u16string(patchName) + u":" + FieldText(std::to_string(refusals[i].Line)) + u": " +
                  FieldText(refusals[i].Reason);
         });
}

// Each entry names the unit and key, then the current, expected and new values in that order.
std::u16string StaleValuesQuestion(const std::vector<TStaleChange>& stale) {
  const std::size_t count = stale.size();
  const std::u16string list = ListedItems(count, u"\n", [&](std::size_t i) {
    const TStaleChange& change = stale[i];
    return change.Unit + FieldText(" " + std::string(KeyName(change.Field)) + " is " + Quoted(change.Current) +
                                   ", the patch expects " + Quoted(change.Expected) + " and sets " + Quoted(change.New));
  });
  return FieldText(std::to_string(count)) +
         (count == 1 ? u" change of the patch expects an old value other than the current one:"
                     : u" changes of the patch expect old values other than the current ones:") +
         list + u"\nApply the patch all the same?";
}

}  // namespace klvr
