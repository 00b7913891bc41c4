// The walk over a rules file that the reader and the writer share. Every line that equals a catalog
// header starts that unit's section; the section ends after its Health line or at a line starting
// with "[" or " [". Only inside a section do Cost, BuildTime, Speed and Health lines count.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "rules/fields.h"
#include "rules/header_index.h"
#include "rules/line_source.h"
#include "rules/section_line.h"
#include "rules/value_line.h"

namespace klvr {

enum class TLineRole {
  Other,   // outside any section, or inside one but not a value line
  Header,  // starts the section of Section
  Value,   // a value line of the section of Section
};

struct TScannedLine {
  TLine Line;
  TLineRole Role = TLineRole::Other;
  int Section = -1;      // the catalog index, for Header and Value lines
  TValueLine Value{};    // for Value lines
};

// The first bytes of the lines that matter inside a section: its value lines and the lines that end it.
inline constexpr std::array<bool, 256> kMattersInSection = [] {
  std::array<bool, 256> matters{};
  for (const TFieldKey& key : kFieldKeys) matters[static_cast<unsigned char>(key.Name.front())] = true;
  matters['['] = matters[' '] = matters[static_cast<unsigned char>(kCtrlZ)] = true;
  return matters;
}();

// The most of a line that may be a value line looked at before telling whether it is one: the key name
// and the blanks round the "=" of any value line laid out with sense fit in it.
inline constexpr std::size_t kValueLineHead = std::size_t{1} << 16;
// The most of a value line taken whole. A longer one gives a value longer than kMaxValueSize, or puts
// more than kValueLineHead bytes of blanks before its value; either is refused.
inline constexpr std::size_t kLongestValueLine = kMaxValueSize + kValueLineHead;

// Refuses the value line that Next gave as line, naming its line's number.
[[noreturn]] void RefuseLongValueLine(TLineSource& source, const TLine& line, TField field);

// Takes whole the line that Next gave the start of, where that start may be a value line's; false where
// the line cannot be one.
inline bool TakeWholeValueLine(TLineSource& source, TLine& line) {
  const std::optional<TField> field = FieldOfValueLineStart(line.Text);
  if (!field) return false;
  source.Next(line, kLongestValueLine);
  if (!line.Whole) RefuseLongValueLine(source, line, *field);
  return true;
}

// Calls visit(const TScannedLine&) for every line of the text, in order, but for lines that cannot
// matter: outside the catalog sections those before the next line that may be a catalog header (other
// sections' header lines among them), inside one those that can be neither a value line nor the section's
// end, and anywhere a line too long to be a catalog header or a value line. They reach skipped
// (std::string_view) as they are, in pieces, line ends and all, mostly without being split into lines,
// and are never held whole. Which of them are visited instead, as Other lines, depends on the buffering.
// A value line too long to take (see kLongestValueLine), or whose value is longer than kMaxValueSize,
// ends the scan with ELongValueError.
template <class Visitor, class Skipped>
void SectionScan(TLineSource& source, const THeaderIndex& headers, Visitor&& visit, Skipped&& skipped) {
  constexpr int kNoSection = -1;
  int section = kNoSection;
  TScannedLine scanned;
  for (;;) {
    std::size_t limit = headers.LongestHeader();
    if (section == kNoSection) {
      source.SkipToNextSectionLine(skipped, headers.Starts());
    } else {
      if (!source.SkipLinesThatCannotMatter(kMattersInSection, skipped)) return;
      if (MayStartValueLine(source.NextByte())) limit = kValueLineHead;
    }
    if (!source.Next(scanned.Line, limit)) return;
    if (!scanned.Line.Whole && !TakeWholeValueLine(source, scanned.Line)) {
      // No header, but it may still end the section.
      if (IsNextSectionLine(scanned.Line.Text)) section = kNoSection;
      source.SkipLine(skipped);
      continue;
    }
    const std::string_view text = scanned.Line.Text;
    scanned.Role = TLineRole::Other;
    scanned.Section = kNoSection;
    if (IsNextSectionLine(text)) {
      section = headers.Find(text).value_or(kNoSection);
      if (section != kNoSection) {
        scanned.Role = TLineRole::Header;
        scanned.Section = section;
      }
    } else if (section != kNoSection) {
      if (ParseValueLine(text, scanned.Value)) {
        if (scanned.Value.Value.size() > kMaxValueSize) RefuseLongValueLine(source, scanned.Line, scanned.Value.Field);
        scanned.Role = TLineRole::Value;
        scanned.Section = section;
        if (scanned.Value.Field == TField::Health) section = kNoSection;
      }
    }
    visit(static_cast<const TScannedLine&>(scanned));
  }
}

// For a walk that needs only the catalog sections' lines.
template <class Visitor>
void SectionScan(TLineSource& source, const THeaderIndex& headers, Visitor&& visit) {
  SectionScan(source, headers, std::forward<Visitor>(visit), [](std::string_view) {});
}

}  // namespace klvr
