/*
 * Runs the rules reader and both writers on one file and compares each result with the model's.
 * CheckAll does the steps in order, reading, saving as read, saving with changes, updating and
 * reading back, and puts the input file in place again before each write. The first mismatch is
 * thrown by Disagree and turned into text by EngineDifference. The file store and the work buffers
 * are static and shared by all calls, so two checks must not run at the same time.
 */
#include "tests/model/engine_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "rules/catalog.h"
#include "rules/errors.h"
#include "rules/memory_files.h"
#include "rules/rules_reader.h"
#include "rules/rules_writer.h"
#include "tests/model/format_model.h"

namespace klvr::model {
namespace {

const std::filesystem::path kRules = "Rules.txt";
const std::filesystem::path kScratch = "Rules2.txt";

// Derived from nothing, so ErrorOf, which catches only EConvertError, lets it pass even when it is
// thrown inside the call being checked.
struct TDisagreement {
  std::string What;
};

[[noreturn]] void Disagree(const std::string& what) { throw TDisagreement{what}; }

const TUnitCatalog& Catalog() {
  static const TUnitCatalog catalog = [] {
    TUnitCatalog built;
    BuildCatalog(built);
    return built;
  }();
  return catalog;
}

// In catalog order, so that index i means the same unit here, in the catalog and in the model's
// units.
const THeaders& Headers() {
  static const THeaders headers = [] {
    THeaders built;
    for (const TUnitIni& row : Catalog()) built.push_back(row.Header);
    return built;
  }();
  return headers;
}

TMemoryFiles& Files() {
  static TMemoryFiles files;
  return files;
}

// A field the unit does not hold becomes nothing, which is different from a field held with an
// empty text.
TModelUnit ModelUnitOf(const TUnit& unit) {
  const auto text = [&](TField field) {
    return unit.Held.Has(field) ? std::optional<std::string>(unit.Text(field)) : std::nullopt;
  };
  return {IsLoaded(unit), text(TField::Cost), text(TField::BuildTime),
          unit.Held.Has(TField::Speed) ? std::optional<std::int32_t>(unit.Speed) : std::nullopt, text(TField::Health)};
}

// Into model, whose room is used again.
void ModelUnitsOf(const TUnits& units, std::vector<TModelUnit>& model) {
  model.resize(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) model[i] = ModelUnitOf(units[i]);
}

// Makes the changes in the model's units as StoreUnit makes them in the current records.
void Store(std::vector<TModelUnit>& units, const TValueChanges& changes) {
  for (const TValueChange& change : changes) {
    // at() throws std::out_of_range for a unit outside the records. EngineDifference does not
    // catch that, so a bad change ends the check instead of passing as a disagreement.
    TModelUnit& unit = units.at(static_cast<std::size_t>(change.Unit));
    const std::optional<std::string> text = change.HoldsNone ? std::nullopt : std::optional(change.Text);
    switch (change.Field) {
      case TField::Cost: unit.Cost = text; break;
      case TField::BuildTime: unit.BuildTime = text; break;
      case TField::Health: unit.Health = text; break;
      case TField::Speed: unit.Speed = change.HoldsNone ? std::nullopt : std::optional(change.Speed); break;
    }
  }
}

// For each field presence is compared first, and the value only where both sides have one, so what
// a unit keeps in a field it does not hold cannot cause a mismatch.
bool SameUnit(const TUnit& unit, const TModelUnit& model) {
  const auto same = [&](TField field, const std::optional<std::string>& text) {
    return unit.Held.Has(field) == text.has_value() && (!text || unit.Text(field) == *text);
  };
  return IsLoaded(unit) == model.Loaded && same(TField::Cost, model.Cost) && same(TField::BuildTime, model.BuildTime) &&
         same(TField::Health, model.Health) && unit.Held.Has(TField::Speed) == model.Speed.has_value() &&
         (!model.Speed || unit.Speed == *model.Speed);
}

std::string Described(const TModelUnit& unit) {
  const auto text = [](const std::optional<std::string>& value) { return value ? "\"" + *value + "\"" : "none"; };
  return std::string(unit.Loaded ? "loaded" : "not loaded") + ", Cost " + text(unit.Cost) + ", BuildTime " +
         text(unit.BuildTime) + ", Speed " + (unit.Speed ? std::to_string(*unit.Speed) : "none") + ", Health " +
         text(unit.Health);
}

void CheckUnits(const TUnits& units, const std::vector<TModelUnit>& expected, const char* read, const char* which) {
  // A lambda, so that the message is put together only on a mismatch and not for every unit.
  const auto what = [&] { return std::string(read) + ": " + which; };
  for (std::size_t i = 0; i < units.size(); ++i) {
    // A unit may have no key, but one that has a key must have that of the catalog row at its own
    // index.
    if (!units[i].Key.empty() && units[i].Key != Catalog()[i].Key) {
      Disagree(what() + ": unit " + std::to_string(i) + " took another's key");
    }
    if (!SameUnit(units[i], expected[i])) {
      Disagree(what() + " are not the model's, unit " + std::to_string(i) + ": " + Described(ModelUnitOf(units[i])) +
               "; the model: " + Described(expected[i]));
    }
  }
}

// The message of the conversion error that read threw, or nothing.
template <class Read>
std::optional<std::string> ErrorOf(Read&& read) {
  try {
    read();
    return std::nullopt;
  } catch (const EConvertError& error) {
    return error.what();
  }
}

// The records that file gives the engine, read over records, held to the model's: the current and the
// loaded records alike take what the file gives. Returns the error that ended the read, or nothing.
std::optional<std::string> CheckRead(std::string_view file, TUnitRecords& records, const TLineBuffering& buffering,
                                     const char* what) {
  static std::vector<TModelUnit> expected, expectedLoaded;  // their room kept from call to call
  // Taken before ReadRules runs, since that reads over the same records and the model must start
  // from the same values.
  ModelUnitsOf(records.CurrentUnits, expected);
  const std::optional<std::string> expectedError = ModelRead(file, Headers(), expected);
  // When both sets of records start out equal, one read by the model serves for both.
  const bool loadedDiffer = records.LoadedUnits != records.CurrentUnits;
  if (loadedDiffer) {
    ModelUnitsOf(records.LoadedUnits, expectedLoaded);
    ModelRead(file, Headers(), expectedLoaded);
  }
  Files().Put(kRules, file);
  const std::optional<std::string> error = ErrorOf([&] { ReadRules(kRules, Catalog(), records, buffering, Files()); });
  if (error.has_value() != expectedError.has_value() || (error && *error != *expectedError)) {
    Disagree(std::string(what) + ": the error is not the model's: " + error.value_or("none") + " where " +
             expectedError.value_or("none") + " was due");
  }
  CheckUnits(records.CurrentUnits, expected, what, "the records");
  CheckUnits(records.LoadedUnits, loadedDiffer ? expectedLoaded : expected, what, "the loaded records");
  return error;
}

void CheckSaved(std::string_view expected, const char* what) {
  const std::optional<std::string_view> saved = Files().Get(kRules);
  if (!saved) Disagree(std::string(what) + " left no file");
  if (*saved != expected) {
    // When one text is the start of the other, the mismatch is at the shorter one's end. For "ab"
    // saved where "abc" was due, from is 2 and the message shows "" against "c"; substr accepts a
    // start equal to the size.
    const auto [at, ignored] = std::mismatch(saved->begin(), saved->end(), expected.begin(), expected.end());
    const std::size_t from = static_cast<std::size_t>(at - saved->begin());
    Disagree(std::string(what) + " wrote other bytes than the model from byte " + std::to_string(from) + ": \"" +
             std::string(saved->substr(from, 40)) + "\" where \"" + std::string(expected.substr(from, 40)) +
             "\" was due");
  }
  // Only the rules file may be left in the store once a save is over.
  if (Files().FileCount() != 1) Disagree(std::string(what) + " left its scratch file");
}

void CheckAll(std::string_view file, const TEngineRun& run) {
  static TUnitRecords records, saving, updated;  // their room kept from call to call
  static std::vector<TModelUnit> units;

  SizeRecords(records, Catalog());
  const std::optional<std::string> readError = CheckRead(file, records, run.First, "the read");

  // Both writers, with the values as read (also those read before an error) and with some changed.
  saving = records;
  ModelUnitsOf(records.CurrentUnits, units);
  Files().Put(kRules, file);
  WriteRules(kRules, kScratch, Catalog(), saving, run.Second, Files());
  CheckSaved(ModelSave(file, Headers(), units), "WriteRules of the values read");

  // Changes may be left unset, and calling an empty std::function would throw. The second save
  // then repeats the first with the other buffering.
  const TValueChanges changes = run.Changes ? run.Changes(records.CurrentUnits) : TValueChanges();
  StoreUnit(saving, changes);
  Store(units, changes);
  const std::string expected = ModelSave(file, Headers(), units);
  // The first save wrote over the file, and expected is worked out from the original.
  Files().Put(kRules, file);
  WriteRules(kRules, kScratch, Catalog(), saving, run.First, Files());
  CheckSaved(expected, "WriteRules of changed values");

  Files().Put(kRules, file);
  SizeRecords(updated, Catalog());
  const std::optional<std::string> updateError = ErrorOf([&] {
    // The lock lives only inside the lambda, so it is released before CheckSaved counts the files,
    // also when the read throws.
    const TRulesSaveLock held(kRules, kScratch, kSavePatience, Files());
    if (!UpdateRules(held, Catalog(), updated, changes, [](const TUnitRecords&) { return true; }, run.Second)) {
      Disagree("UpdateRules did not save");
    }
  });
  if (updateError != readError) Disagree("UpdateRules's read ended otherwise than ReadRules");
  // When its read fails, UpdateRules must leave the file byte for byte as it was.
  CheckSaved(updateError ? file : std::string_view(expected), "UpdateRules");
  if (!updateError && updated.CurrentUnits != saving.CurrentUnits) Disagree("UpdateRules stored other records than StoreUnit");

  // The saved file, read over the records it was saved from.
  CheckRead(expected, saving, run.Second, "the read of the saved file");
}

std::string Escaped(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative; as unsigned they compare and print
    // properly, so that 0xe4 gives \xe4.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  return shown;
}

}  // namespace

// Exceptions other than a disagreement pass through to the caller.
std::optional<std::string> EngineDifference(std::string_view file, const TEngineRun& run) {
  try {
    CheckAll(file, run);
    return std::nullopt;
  } catch (const TDisagreement& disagreement) {
    return Escaped(disagreement.What);
  }
}

}  // namespace klvr::model
