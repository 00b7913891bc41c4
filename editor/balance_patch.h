// What the window's "Export changes..." and "Apply patch..." say and show, with no toolkit: the dialogs'
// name and filters, the patch's line ends, and the texts of the boxes about a patch.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editor/error_text.h"
#include "rules/patch.h"

namespace klvr {

// The name the save dialog offers.
inline constexpr char16_t kPatchFileName[] = u"changes.patch";

// A filter of both dialogs, as the user picks it, and the names it shows ("*" for every file).
struct TFileFilter {
  std::u16string_view Caption;
  std::u16string_view Pattern;
};
inline constexpr std::array<TFileFilter, 2> kPatchFilters{{
    {u"Balance patches (*.patch)", u"*.patch"},
    {u"All files", u"*"},
}};

// The table of all units as CSV, exported and imported through the File menu: the name the save dialog
// offers and the filters of both dialogs.
inline constexpr char16_t kCsvFileName[] = u"units.csv";
inline constexpr std::array<TFileFilter, 2> kCsvFilters{{
    {u"CSV files (*.csv)", u"*.csv"},
    {u"All files", u"*"},
}};

inline constexpr char16_t kNoChangesToExport[] = u"There are no changes to export.";
inline constexpr char16_t kNoChangesInPatch[] = u"The patch holds no changes.";

// A patch as this host's editors save text: CR LF line ends on Windows, LF elsewhere.
std::string WithHostLineEnds(std::string_view patch);

// A patch with refused lines, none of it applied: the box lists them as "NAME:LINE: reason".
class EPatchRefused : public EPlaceError {
 public:
  EPatchRefused(std::u16string boxText, std::u16string place);
  std::u16string BoxText() const override { return boxText_; }

 private:
  std::u16string boxText_;
};

// The box text of a patch's refusals, the patch named by its file name.
std::u16string RefusalsText(std::u16string_view patchName, const std::vector<TRefusal>& refusals);

// A change of a patch whose old value is not the current one.
struct TStaleChange {
  std::u16string Unit;  // as UnitTitle names it
  TField Field;
  std::string Current, Expected, New;
};

// The question before a patch whose old values differ from the current ones is applied all the same,
// listing them.
std::u16string StaleValuesQuestion(const std::vector<TStaleChange>& stale);

}  // namespace klvr
