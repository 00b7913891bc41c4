// Reading a balance patch into its changes, and a refusal for each line that is none; the lines themselves
// are spelt in rules/patch_line.h.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

#include "rules/catalog.h"
#include "rules/patch.h"
#include "rules/refusal.h"

namespace klvr {

// A patch of every field of every unit is a few KB. A larger file given as a patch (a disk image, a
// device) is refused once this much is read, rather than filling the memory.
inline constexpr std::size_t kLargestPatch = std::size_t{16} << 20;

// A file too large to be a patch; its message says so of the patch, as the command line names it.
class EPatchTooLarge : public ERefusal {
 public:
  EPatchTooLarge();
};

// The changes of a patch's text, and a refusal for every line that is neither a change nor a note nor
// blank, names an unknown unit or field, gives a new value no value line could hold, or changes a field
// that an earlier line changes already.
TPatch ParsePatch(std::string_view text, const TUnitCatalog& catalog);

// Reads a patch through read (up to size bytes into data; 0 only at the end), as ParsePatch takes it. A
// patch larger than kLargestPatch is an EPatchTooLarge; the errors of read pass through.
TPatch ReadPatchFrom(const std::function<std::size_t(char* data, std::size_t size)>& read,
                     const TUnitCatalog& catalog);
// The same from a regular file; a file that cannot be read is the EInOutError of the rules file reader.
TPatch ReadPatchFile(const std::filesystem::path& path, const TUnitCatalog& catalog);

}  // namespace klvr
