#include "rules/patch_reader.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/file_io.h"
#include "rules/fields.h"
#include "rules/refusal.h"
#include "rules/unit_values.h"

namespace klvr {
namespace {

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// A blank line, or a note: as editors save them, with blanks or tabs before the "#" or only blanks.
bool IsBlankOrNote(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos || text[first] == '#';
}

std::optional<TPatchChange> ParseChange(int line, std::string_view text, const TUnitCatalog& catalog) {
  if (text.ends_with('\r')) text.remove_suffix(1);
  if (IsBlankOrNote(text)) return std::nullopt;
  const std::vector<std::string_view> parts = SplitAt(text, '\t');
  if (parts.size() != 4) {
    throw ERefusal("expected KEY, FIELD, OLD VALUE and NEW VALUE separated by tabs, or a note beginning with #");
  }
  const int index = CatalogIndexOf(catalog, UnescapePatchText(parts[0]));
  const TField field = FieldNamed(UnescapePatchText(parts[1]));
  const std::string old = UnescapePatchText(parts[2]);
  return TPatchChange{line, ParseValue(index, field, UnescapePatchText(parts[3])), old};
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
  // The byte order mark that editors on Windows may put before UTF-8 text is no part of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (text.ends_with('\n')) text.remove_suffix(1);
  TPatch patch;
  if (text.empty()) return patch;
  int line = 0;
  for (const std::string_view lineText : SplitAt(text, '\n')) {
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

TPatch ReadPatchFrom(const std::function<std::size_t(char* data, std::size_t size)>& read,
                     const TUnitCatalog& catalog) {
  std::string text;
  char buffer[1 << 16];
  while (const std::size_t got = read(buffer, sizeof buffer)) {
    if (got > kLargestPatch - text.size()) {
      throw ERefusal("larger than " + std::to_string(kLargestPatch >> 20) + " MiB, which no patch is");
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
