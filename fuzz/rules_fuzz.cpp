// Any input that reads without error and is saved without edits must come back byte for byte, except
// where it gives one unit's value twice with different texts: the records hold the last one, and the
// save writes that at both places. The saved file must then read back into the same records.
// Reads and saves also run with buffers of a few bytes, so that line ends and a Ctrl-Z fall across
// refills; they must see the same records and write the same bytes as with the usual buffers.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "rules/errors.h"
#include "rules/rules_reader.h"
#include "rules/rules_writer.h"
#include "rules/section_scan.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    // A memory-backed folder keeps the flush of every save cheap.
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path path = base / ("klvr-fuzz-" + std::to_string(getpid()));
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Get(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool GivesAValueTwiceDifferently(const fs::path& path, const klvr::TUnitCatalog& catalog) {
  std::map<std::pair<int, klvr::TField>, std::string> first;
  bool conflict = false;
  klvr::TInputFile file(path);
  klvr::TLineSource lines(file);
  klvr::SectionScan(lines, klvr::THeaderIndex(catalog), [&](const klvr::TScannedLine& line) {
    if (line.Role != klvr::TLineRole::Value) return;
    const auto [entry, added] = first.try_emplace({line.Section, line.Value.Field}, line.Value.Value);
    if (!added && entry->second != line.Value.Value) conflict = true;
  });
  return conflict;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const klvr::TUnitCatalog catalog = [] {
    klvr::TUnitCatalog built;
    klvr::BuildCatalog(built);
    return built;
  }();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const fs::path rules = Folder() / "Rules.txt";
  Put(rules, input);

  const klvr::TLineBuffering small{1 + size % 5, 1 + size % 7};

  klvr::TUnitRecords records;
  klvr::SizeRecords(records, catalog);
  try {
    klvr::ReadRules(rules, catalog, records);
  } catch (const klvr::EConvertError&) {
    return 0;  // not a readable file
  }
  klvr::TUnitRecords readInSmallPieces;
  klvr::SizeRecords(readInSmallPieces, catalog);
  klvr::ReadRules(rules, catalog, readInSmallPieces, small);
  if (readInSmallPieces.CurrentUnits != records.CurrentUnits) std::abort();

  klvr::WriteRules(rules, Folder() / "Rules2.txt", catalog, records, small);
  const std::string savedInSmallPieces = Get(rules);
  Put(rules, input);
  klvr::WriteRules(rules, Folder() / "Rules2.txt", catalog, records);
  const std::string saved = Get(rules);
  if (saved != savedInSmallPieces) std::abort();
  if (saved == input) return 0;

  Put(rules, input);
  if (!GivesAValueTwiceDifferently(rules, catalog)) std::abort();
  klvr::TUnitRecords reread;
  klvr::SizeRecords(reread, catalog);
  Put(rules, saved);
  klvr::ReadRules(rules, catalog, reread);
  if (reread.CurrentUnits != records.CurrentUnits) std::abort();
  return 0;
}
