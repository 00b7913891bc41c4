/*
 * Reads a patch in blocks up to a size limit, splits the whole text into lines and parses each on
 * its own. A refusal is caught per line, so one bad line does not stop those after it, and the
 * result holds both lists in line order. Old values are only unescaped here; they are not compared
 * with any file.
 */
#include "rules/patch_reader.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/file_io.h"
#include "rules/fields.h"
#include "rules/patch_line.h"
#include "rules/refusal.h"
#include "rules/unit_values.h"

namespace klvr {
namespace {

std::optional<TPatchChange> ParseChange(int line, std::string_view text, const TUnitCatalog& catalog) {
  const std::optional<TChangeLine> spelled = SplitChangeLine(text);
  if (!spelled) return std::nullopt;
  const int index = CatalogIndexOf(catalog, UnescapePatchText(spelled->Key));
  const TField field = FieldNamed(UnescapePatchText(spelled->Field));
  const std::string old = UnescapePatchText(spelled->Old);
  return TPatchChange{line, ParseValue(index, field, UnescapePatchText(spelled->New)), old};
}

void RequireFirstChange(const std::vector<TPatchChange>& earlier, const TPatchChange& change,
                        const TUnitCatalog& catalog) {
  for (const TPatchChange& other : earlier) {
    if (other.New.Unit != change.New.Unit || other.New.Field != change.New.Field) continue;
    throw ERefusal(catalog[change.New.Unit].Key + " " + std::string(KeyName(change.New.Field)) +
                   " is changed on line " + std::to_string(other.Line) + " already");
  }
}

}  // namespace

TPatch ParsePatch(std::string_view text, const TUnitCatalog& catalog) {
  TPatch patch;
  int line = 0;
  for (const std::string_view lineText : PatchLines(text)) {
    // Counted before parsing, so notes and blank lines have numbers too and a refusal matches the
    // line an editor shows.
    ++line;
    try {
      std::optional<TPatchChange> change = ParseChange(line, lineText, catalog);
      if (!change) continue;
      RequireFirstChange(patch.Changes, *change, catalog);
      patch.Changes.push_back(std::move(*change));
    } catch (const ERefusal& refusal) {
      patch.Refusals.push_back({line, refusal.what()});
    }
  }
  return patch;
}

EPatchTooLarge::EPatchTooLarge()
    : ERefusal("larger than " + std::to_string(kLargestPatch >> 20) + " MiB, which no patch is") {}

TPatch ReadPatchFrom(const std::function<std::size_t(char* data, std::size_t size)>& read,
                     const TUnitCatalog& catalog) {
  std::string text;
  char buffer[1 << 16];
  while (const std::size_t got = read(buffer, sizeof buffer)) {
    // The text never exceeds the limit, so the subtraction cannot wrap. Checking before the append
    // lets a patch of exactly the limit through and refuses one byte more.
    if (got > kLargestPatch - text.size()) {
      throw EPatchTooLarge();
    }
    text.append(buffer, got);
  }
  return ParsePatch(text, catalog);
}

TPatch ReadPatchFile(const std::filesystem::path& path, const TUnitCatalog& catalog) {
  TInputFile file(path);
  return ReadPatchFrom([&](char* data, std::size_t size) { return file.Read(data, size); }, catalog);
}

}  // namespace klvr
