/*
 * Models rules files as vectors of lines, turning them into bytes on disk, into values per unit,
 * and into the lines a save leaves behind. ReadModel, WriteRecords and LinesOf walk a file through
 * ForEachUnitValue, so they agree on which value lines belong to a unit. WriteRandomWorking and
 * EditOutside change the disk and the model together, while PlaceSeed, Read and Saved change only
 * the model. Read and Saved also move on the saved values that HoldsTheSame can compare with a
 * record.
 */
#include "file_model.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "random_input.h"
#include "rules/speed.h"

namespace klvr::fuzz {

namespace fs = std::filesystem;

std::string Bytes(const TModelFile& file, const TUnitCatalog& catalog) {
  std::string bytes;
  for (const TModelLine& line : file) {
    switch (line.Kind) {
      case TModelLine::Header: bytes += catalog[line.Unit].Header; break;
      case TModelLine::Value: bytes += std::string(KeyName(line.Field)) + " = " + line.Text; break;
      case TModelLine::Other: bytes += line.Text; break;
    }
    bytes += "\r\n";
  }
  return bytes;
}

// Text of blanks alone, or none, finds no character, and the clamp to the size then gives an empty
// value instead of an out-of-range throw. Blanks at the end stay: "  7 x " gives "7 x ".
std::string ValueOf(const std::string& text) { return text.substr(std::min(text.find_first_not_of(' '), text.size())); }

bool HoldsTheSame(const TUnit& unit, TField field, const TSavedUnit& values) {
  const auto value = values.find(field);
  if (!unit.Held.Has(field) || value == values.end()) return false;
  // A Speed is compared as a number, since Saved stores it with an empty Text.
  return field == TField::Speed ? value->second.Speed == unit.Speed : value->second.Text == unit.Text(field);
}

bool SameValues(const TUnit& unit, const TUnit& other, TField field) {
  if (unit.Held.Has(field) != other.Held.Has(field)) return false;
  if (!unit.Held.Has(field)) return true;
  return field == TField::Speed ? unit.Speed == other.Speed : unit.Text(field) == other.Text(field);
}

TModelRead ReadModel(const TModelFile& file, TSpeedOfNoNumber noNumber) {
  TModelRead read;
  ForEachUnitValue(file, [&](int unit, const TModelLine& line) {
    // Other fields take 0 here, so that only a Speed can fail the test below.
    const std::optional<std::int32_t> speed = line.Field == TField::Speed ? TryParseSpeed(line.Text) : 0;
    if (!speed) {
      read.BrokeOff = true;
      return noNumber == TSpeedOfNoNumber::PassedBy;
    }
    // A later line of the same field overwrites an earlier one, so the last one counts.
    read.Units[unit][line.Field] = {ValueOf(line.Text), *speed};
    return true;
  });
  return read;
}

std::set<TFieldOf> WriteRecords(TModelFile& file, const TUnits& records) {
  std::set<TFieldOf> changed;
  ForEachUnitValue(file, [&](int section, TModelLine& line) {
    const TUnit& unit = records[section];
    if (!IsLoaded(unit) || !unit.Held.Has(line.Field)) return true;
    if (line.Field == TField::Speed) {
      const std::optional<std::int32_t> speed = TryParseSpeed(line.Text);
      // Compared as numbers, so a line that already parses to the record's Speed keeps its own
      // spelling.
      if (speed == unit.Speed) return true;
      line.Text = std::to_string(unit.Speed);
      if (!speed) return true;
    } else {
      if (ValueOf(line.Text) == unit.Text(line.Field)) return true;
      line.Text = unit.Text(line.Field);
    }
    changed.insert({section, line.Field});
    return true;
  });
  return changed;
}

std::set<TFieldOf> LinesOf(const TModelFile& file) {
  std::set<TFieldOf> lines;
  ForEachUnitValue(file, [&](int unit, const TModelLine& line) {
    lines.insert({unit, line.Field});
    return true;
  });
  return lines;
}

// A file that cannot be opened reads as empty. Binary mode keeps each "\r\n" as Bytes wrote it.
std::string Get(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are handed over before
  // a read that follows.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path TFilesModel::PathOf(TRulesFile file) {
  return file == TRulesFile::Working ? fs::path("rules.txt") : fs::path("Data/Model/Rules.txt");
}

void TFilesModel::WriteRandomWorking(FuzzedDataProvider& input, const TUnitCatalog& catalog) {
  static const char* const kOthers[] = {"; a note", "Armour = 5", "[Unknown]", ""};
  TModelFile file;
  const std::size_t lines = input.ConsumeIntegralInRange<std::size_t>(0, 60);
  for (std::size_t i = 0; i < lines; ++i) {
    TModelLine line;
    // Draws 2 to 5 all make a value line, so four of the six choices do. Those drawn before any
    // header belong to no unit.
    switch (input.ConsumeIntegralInRange(0, 5)) {
      case 0:
        line.Kind = TModelLine::Header;
        line.Unit = input.ConsumeIntegralInRange<int>(0, static_cast<int>(kCatalogSize) - 1);
        break;
      case 1: line.Text = kOthers[input.ConsumeIntegralInRange(0, 3)]; break;
      default:
        line.Kind = TModelLine::Value;
        line.Field = kFieldKeys[input.ConsumeIntegralInRange<std::size_t>(0, kFieldCount - 1)].Field;
        line.Text = RandomValue(input, line.Field);
    }
    file.push_back(std::move(line));
  }
  Put(PathOf(TRulesFile::Working), Bytes(file, catalog));
  Working = std::move(file);
}

void TFilesModel::EditOutside(TRulesFile file, FuzzedDataProvider& input, const TUnitCatalog& catalog) {
  std::optional<TModelFile>& model = Of(file);
  if (file == TRulesFile::Game && !Game && Working) {
    // Put opens the file but makes no folder, so the folder has to be there first.
    fs::create_directories("Data/Model");
    Game = Working;
  }
  if (!model) return;
  // The pointers stay valid because only the lines' texts change below, never the number of lines.
  // One line may be drawn more than once.
  std::vector<TModelLine*> values;
  for (TModelLine& line : *model) {
    if (line.Kind == TModelLine::Value) values.push_back(&line);
  }
  for (int edits = input.ConsumeIntegralInRange(1, 4); edits > 0 && !values.empty(); --edits) {
    TModelLine& line = *values[input.ConsumeIntegralInRange<std::size_t>(0, values.size() - 1)];
    line.Text = RandomValue(input, line.Field);
  }
  Put(PathOf(file), Bytes(*model, catalog));
}

void TFilesModel::RemoveWorking() {
  fs::remove(PathOf(TRulesFile::Working));  // saves to it fail from now on
  Working.reset();
}

void TFilesModel::PlaceSeed() {
  if (!Game && Working && fs::exists(PathOf(TRulesFile::Working))) Game = Working;
}

std::optional<TModelFile> TFilesModel::SaveTarget(TRulesFile file) const {
  std::optional<TModelFile> target = file == TRulesFile::Working ? Working : Game;
  // The same condition as in PlaceSeed, but answered with a copy, so that asking leaves Game
  // unset.
  if (!target && file == TRulesFile::Game && Working && fs::exists(PathOf(TRulesFile::Working))) target = Working;
  return target;
}

void TFilesModel::Read(TRulesFile file, const TModelRead& values) {
  NotSaved.clear();
  for (const auto& [unit, fields] : values.Units) {
    // Values are merged in: a field that this file lacks keeps what an earlier read or save gave
    // it.
    for (const auto& [field, value] : fields) SavedValues[unit][field] = LoadedValues[unit][field] = value;
  }
  // After a broken read the values before the bad Speed count, but Event and File still tell of
  // the last read or save that succeeded.
  if (values.BrokeOff) return;
  Event = TFileEvent::Read;
  File = file;
}

void TFilesModel::Saved(TRulesFile file, TModelFile model, const TUnits& records,
                        const std::set<TFieldOf>& notWritten) {
  Of(file) = std::move(model);
  for (int i = 0; i < static_cast<int>(kCatalogSize); ++i) {
    // The old values are set aside because the unit is rebuilt from nothing: a field that the
    // record does not hold, and that is not in notWritten, ends up without a saved value.
    const TSavedUnit before = std::move(SavedValues[i]);
    SavedValues[i].clear();
    for (const TFieldKey& key : kFieldKeys) {
      const TField field = key.Field;
      if (notWritten.contains({i, field})) {
        // With Cost last saved as "5" and now "8" in the record but without a line, "5" stays, so
        // the field still differs from its saved value. One never saved stays absent.
        if (const auto kept = before.find(field); kept != before.end()) SavedValues[i][field] = kept->second;
      } else if (records[i].Held.Has(field)) {
        SavedValues[i][field] = {field == TField::Speed ? std::string() : records[i].Text(field), records[i].Speed};
      }
    }
  }
  NotSaved = notWritten;
  Event = TFileEvent::Saved;
  File = file;
}

}  // namespace klvr::fuzz
