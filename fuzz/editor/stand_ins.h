// Stand-ins for what a window gives the core: each page's panel with its controls, and the question
// boxes and the status line. They behave as a window's controls do and keep what the checks look at.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "check.h"
#include "editor/main_editor.h"
#include "file_model.h"
#include "random_input.h"

namespace klvr::fuzz {

// What the user typed or where the user moved the slider, which the panel no longer shows: the unit it
// was typed for (none when no unit was shown) and the field (Speed for the slider).
struct TDroppedTyping {
  std::optional<int> Unit;
  TField Field;
  std::u16string Text;
  int Position = 0;
};

// The panel's controls, as a window's behave: fields that know whether the user typed, a slider that
// reports a change of position, a bar that keeps its marks. Typing that the core shows something else
// over is kept, for the checks to see whether it was the user's word or stored first.
class TStandInPanel : public TPanelView {
 public:
  void ShowTitle(std::u16string_view) override {}
  void ShowText(TField field, std::u16string_view text) override {
    TTypedText& shown = texts_.at(field);
    if (shown.Modified) Dropped.push_back({typedFor_[field], field, shown.Text});
    shown = {std::u16string(text), false};
  }
  TTypedText TypedText(TField field) const override { return texts_.at(field); }
  void PlaceSlider(int position) override {
    if (MovedByUser) Dropped.push_back({typedFor_[TField::Speed], TField::Speed, {}, Position});
    MovedByUser = false;
    if (position == Position) return;
    Position = position;
    Editor->SpeedChange();
  }
  int SliderPosition() const override { return Position; }
  void EnableSlider(bool enabled) override { SliderEnabled = enabled; }
  void ShowSpeedLabel(std::u16string_view) override {}
  void EnableInput(bool enabled) override {
    InputEnabled = enabled;
    for (auto& [field, fieldEnabled] : FieldEnabled) fieldEnabled = enabled;
  }
  void EnableField(TField field, bool enabled) override { FieldEnabled.at(field) = enabled; }
  void MarkChanged(std::u16string_view caption, bool changed) override { Marks[std::u16string(caption)] = changed; }
  void SelectItem(std::u16string_view caption) override { Selected.emplace_back(caption); }
  TStoreAnswer AskStoreTyping(std::u16string_view question) override {
    Questions.emplace_back(question);
    return StoreAnswer;
  }

  void Type(TField field, std::u16string text) {
    if (!InputEnabled || !FieldEnabled.at(field)) return;
    texts_[field] = {std::move(text), true};
    typedFor_[field] = Editor->SelectedUnit();
    Editor->TypingChange();  // as a window tells of each change the user makes to a field's text
  }
  void MoveSlider(int position) {
    if (!SliderEnabled || position == Position) return;
    Position = position;
    MovedByUser = true;
    typedFor_[TField::Speed] = Editor->SelectedUnit();
    Editor->SpeedChange();
  }
  // "Set" stored what the panel held: its slider counts as not moved since.
  void TypingStored() { MovedByUser = false; }
  // What the user sees, and whether it is typing.
  struct TLook {
    std::array<std::u16string, 3> Texts;
    std::array<bool, 3> Typed{};
    int Position = 0;
    bool MovedByUser = false;
    bool InputEnabled = false;
    bool operator==(const TLook&) const = default;
  };
  TLook Look() const {
    TLook look{{}, {}, Position, MovedByUser, InputEnabled};
    for (std::size_t i = 0; i < std::size(kTextFields); ++i) {
      const TTypedText& shown = texts_.at(kTextFields[i]);
      look.Texts[i] = shown.Text;
      look.Typed[i] = shown.Modified;
    }
    return look;
  }

  // The units that typing on this panel was for.
  template <class F>
  void ForEachTypedUnit(F f) const {
    for (const auto& [field, unit] : typedFor_) {
      if (unit) f(*unit);
    }
  }

  TPageEditor* Editor = nullptr;
  int Position = 1;
  bool SliderEnabled = true;
  bool InputEnabled = true;
  std::map<TField, bool> FieldEnabled{{TField::Cost, true}, {TField::BuildTime, true}, {TField::Health, true}};
  bool MovedByUser = false;
  std::map<std::u16string, bool> Marks;
  TStoreAnswer StoreAnswer = TStoreAnswer::Cancel;
  std::vector<std::u16string> Questions;  // and the captions that SelectItem was given, since the click
  std::vector<std::u16string> Selected;   // last cleared them
  std::vector<TDroppedTyping> Dropped;

 private:
  std::map<TField, TTypedText> texts_{{TField::Cost, {}}, {TField::BuildTime, {}}, {TField::Health, {}}};
  std::map<TField, std::optional<int>> typedFor_;
};

using TPanels = std::array<TStandInPanel, 5>;

// The question boxes, with answers drawn before they are asked, and the status line.
class TWindow : public TMainView {
 public:
  explicit TWindow(FuzzedDataProvider& input)
      : Answer(static_cast<TCloseAnswer>(input.ConsumeIntegralInRange(0, 2))),
        Replace(input.ConsumeBool()),
        SaveUnmarked(input.ConsumeBool()),
        SaveOthers(input.ConsumeBool()) {}
  TCloseAnswer AskSaveBeforeClosing(std::u16string_view question) override {
    CloseQuestion = question;
    return Answer;
  }
  bool AskReplaceChanges(std::u16string_view) override {
    AskedReplace = true;
    return Replace;
  }
  bool AskApplyAllTheSame(std::u16string_view) override { return Replace; }
  bool AskSaveUnmarked(std::u16string_view question) override {
    Check(!UnmarkedQuestion, "a save asked twice about values nobody changed");
    UnmarkedQuestion = question;
    GameFileAtQuestion = std::filesystem::exists(TFilesModel::PathOf(TRulesFile::Game));
    return SaveUnmarked;
  }
  bool AskSaveOthers(std::u16string_view question) override {
    Check(!LinelessQuestion, "a save asked twice about values it cannot write");
    LinelessQuestion = question;
    return SaveOthers;
  }
  void ShowStatus(std::u16string_view text) override { Status = text; }
  void ShowEditMenu(std::u16string_view, bool undoEnabled, std::u16string_view, bool redoEnabled) override {
    UndoEnabled = undoEnabled;
    RedoEnabled = redoEnabled;
  }
  void ShowInformation(std::u16string_view) override {}
  std::optional<std::filesystem::path> AskExportPath(const std::filesystem::path&, std::u16string_view) override {
    return "fuzz.patch";
  }
  std::optional<std::filesystem::path> AskPatchPath(const std::filesystem::path&) override { return "fuzz.patch"; }
  std::optional<std::filesystem::path> AskCsvExportPath(const std::filesystem::path&, std::u16string_view) override {
    return "fuzz.csv";
  }
  std::optional<std::filesystem::path> AskCsvImportPath(const std::filesystem::path&) override { return "fuzz.csv"; }

  const TCloseAnswer Answer;
  const bool Replace;
  const bool SaveUnmarked;
  const bool SaveOthers;
  std::optional<std::u16string> CloseQuestion;
  bool AskedReplace = false;
  std::optional<std::u16string> UnmarkedQuestion;
  std::optional<std::u16string> LinelessQuestion;
  bool GameFileAtQuestion = false;  // whether the game's folder held its rules file when the save asked
  std::u16string Status;
  bool UndoEnabled = false;
  bool RedoEnabled = false;
};

}  // namespace klvr::fuzz
