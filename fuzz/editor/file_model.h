// A plain model of the two rules files on disk, the working directory's and the game's, line by line,
// and of what this run last read or saved of each unit's fields: what a read gives, what a save writes,
// which file the status line and the close question name.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/document.h"
#include "editor/file_places.h"
#include "rules/catalog.h"
#include "rules/fields.h"
#include "rules/records.h"
#include "rules/section_line.h"

namespace klvr::fuzz {

// One line of a rules file as the model knows it.
struct TModelLine {
  enum { Header, Value, Other } Kind = Other;
  int Unit = -1;  // of a header
  TField Field = TField::Cost;
  std::string Text;  // a value's text, or the whole of another line
};
using TModelFile = std::vector<TModelLine>;

std::string Bytes(const TModelFile& file, const TUnitCatalog& catalog);

// A value line's value as the reader takes it: from the first character after the blanks behind "=".
std::string ValueOf(const std::string& text);

// Calls each value line of a unit's section with its unit; a unit's section ends at the next section's
// line or after its Health line. f returns false to stop.
template <class File, class F>
void ForEachUnitValue(File& file, F f) {
  int section = -1;
  for (auto& line : file) {
    if (line.Kind == TModelLine::Header) {
      section = line.Unit;
    } else if (line.Kind == TModelLine::Other && IsNextSectionLine(line.Text)) {
      section = -1;
    } else if (line.Kind == TModelLine::Value && section >= 0) {
      const int unit = section;
      if (line.Field == TField::Health) section = -1;
      if (!f(unit, line)) return;
    }
  }
}

// A field's value as this run last read or saved it, or as a file gives it.
struct TSavedValue {
  std::string Text;
  std::int32_t Speed = 0;
};
using TSavedUnit = std::map<TField, TSavedValue>;
using TFieldOf = std::pair<int, TField>;
// Per unit, the values the reads gave, which tell the lines the files read have.
using TLines = std::array<TSavedUnit, kCatalogSize>;

bool HoldsTheSame(const TUnit& unit, TField field, const TSavedUnit& values);
// Whether two records' field holds no value in either, or the same in both.
bool SameValues(const TUnit& unit, const TUnit& other, TField field);

// A rules file's values: each field's last one. A read breaks off at a Speed that is no number; a save,
// which writes every line after it, passes it by.
struct TModelRead {
  std::map<int, TSavedUnit> Units;
  bool BrokeOff = false;
};

enum class TSpeedOfNoNumber { BreaksOff, PassedBy };

TModelRead ReadModel(const TModelFile& file, TSpeedOfNoNumber noNumber);

// Gives each value line of a loaded unit that holds the field the record's value where that differs,
// as a save does; returns the fields whose values it changed in a line. A Speed that is no number is
// no value that a record could show, nor a question name: its line is written over, but not counted.
std::set<TFieldOf> WriteRecords(TModelFile& file, const TUnits& records);

// The fields that have a value line in their unit's section, whatever its value: what a save can write.
std::set<TFieldOf> LinesOf(const TModelFile& file);

std::string Get(const std::filesystem::path& path);
void Put(const std::filesystem::path& path, const std::string& bytes);

class TFilesModel {
 public:
  static std::filesystem::path PathOf(TRulesFile file);
  std::optional<TModelFile>& Of(TRulesFile file) { return file == TRulesFile::Working ? Working : Game; }

  // A working directory's file of random lines, written to disk.
  void WriteRandomWorking(FuzzedDataProvider& input, const TUnitCatalog& catalog);
  // A few values of the file changed outside the window, as the game's own file holds others than the
  // working directory's; a game's folder without a file takes the working directory's first.
  void EditOutside(TRulesFile file, FuzzedDataProvider& input, const TUnitCatalog& catalog);
  void RemoveWorking();
  // The game's folder takes the working directory's rules file when it has none, before any read or save.
  void PlaceSeed();
  // The file a save to file would write: for a game's folder without one, the file it places there.
  std::optional<TModelFile> SaveTarget(TRulesFile file) const;

  // What a read gave, up to a Speed that is no number, counts as read and saved; whole, it is the
  // status line's read.
  void Read(TRulesFile file, const TModelRead& values);
  // A save wrote model into file: every value the records hold counts as saved, but for the fields the
  // file has no line for (notWritten), which keep what they held.
  void Saved(TRulesFile file, TModelFile model, const TUnits& records, const std::set<TFieldOf>& notWritten);

  std::optional<TModelFile> Working;
  std::optional<TModelFile> Game;
  std::array<TSavedUnit, kCatalogSize> SavedValues;   // what this run last read or saved
  std::array<TSavedUnit, kCatalogSize> LoadedValues;  // what the reads gave: the lines a cell may change
  std::set<TFieldOf> NotSaved;  // what the last save could not write; none after a read
  // The last read or save that succeeded, which the status line tells and the close question saves to.
  TFileEvent Event = TFileEvent::NoneRead;
  TRulesFile File = TRulesFile::Working;
};

}  // namespace klvr::fuzz
