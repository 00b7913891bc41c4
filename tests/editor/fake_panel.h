// Stand-ins for the windows, for tests of the editor core: a unit panel that behaves as the controls do,
// a main window that answers its questions as told, and a working folder of the test's own.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "editor/main_editor.h"
#include "editor/page_editor.h"
#include "tests/support/temp_dir.h"

namespace klvr::test {

// The panel's controls: a slider that reports a change of position, fields that know whether the user
// typed into them, a bar that remembers its marks.
class TFakePanel : public TPanelView {
 public:
  void ShowTitle(std::u16string_view title) override { Title = title; }
  void ShowText(TField field, std::u16string_view text) override { Texts[field] = {std::u16string(text), false}; }
  TTypedText TypedText(TField field) const override { return Texts.at(field); }
  void PlaceSlider(int position) override {
    if (position == Position) return;
    Position = position;
    Editor->SpeedChange();
  }
  int SliderPosition() const override { return Position; }
  void EnableSlider(bool enabled) override { Enabled = enabled; }
  void ShowSpeedLabel(std::u16string_view text) override { SpeedLabel = text; }
  void EnableInput(bool enabled) override {
    InputEnabled = enabled;
    for (auto& [field, fieldEnabled] : FieldEnabled) fieldEnabled = enabled;
  }
  void EnableField(TField field, bool enabled) override { FieldEnabled.at(field) = enabled; }
  void MarkChanged(std::u16string_view caption, bool changed) override { Marks[std::u16string(caption)] = changed; }
  void SelectItem(std::u16string_view caption) override { Selected = caption; }
  TStoreAnswer AskStoreTyping(std::u16string_view question) override {
    Questions.emplace_back(question);
    return StoreAnswer;
  }

  void Type(TField field, std::u16string text) {
    if (!InputEnabled || !FieldEnabled.at(field)) throw std::logic_error("the field is disabled");
    Texts[field] = {std::move(text), true};
  }
  void MoveSlider(int position) {
    if (!Enabled) throw std::logic_error("the slider is disabled");
    PlaceSlider(position);
  }
  bool Marked(const std::u16string& caption) const {
    const auto mark = Marks.find(caption);
    return mark != Marks.end() && mark->second;
  }

  TPageEditor* Editor = nullptr;
  std::u16string Title = u"Name";
  std::map<TField, TTypedText> Texts{{TField::Cost, {}}, {TField::BuildTime, {}}, {TField::Health, {}}};
  int Position = 1;
  bool Enabled = true;
  bool InputEnabled = true;
  std::map<TField, bool> FieldEnabled{{TField::Cost, true}, {TField::BuildTime, true}, {TField::Health, true}};
  std::u16string SpeedLabel;
  std::map<std::u16string, bool> Marks;
  std::u16string Selected;  // where SelectItem put the bar's highlight back
  TStoreAnswer StoreAnswer = TStoreAnswer::Cancel;
  std::vector<std::u16string> Questions;
};

// The main window's question boxes: each question is kept, and answered as the test says.
class TFakeWindow : public TMainView {
 public:
  TCloseAnswer AskSaveBeforeClosing(std::u16string_view question) override {
    Questions.emplace_back(question);
    return CloseAnswer;
  }
  bool AskReplaceChanges(std::u16string_view question) override {
    Questions.emplace_back(question);
    return ReplaceAnswer;
  }
  bool AskApplyAllTheSame(std::u16string_view question) override {
    Questions.emplace_back(question);
    return ApplyAnswer;
  }
  bool AskSaveUnmarked(std::u16string_view question) override {
    Questions.emplace_back(question);
    if (WhileAskingSaveUnmarked) WhileAskingSaveUnmarked();
    return SaveUnmarkedAnswer;
  }
  bool AskSaveOthers(std::u16string_view question) override {
    Questions.emplace_back(question);
    if (WhileAskingSaveOthers) std::exchange(WhileAskingSaveOthers, {})();
    return SaveOthersAnswer;
  }
  void ShowStatus(std::u16string_view text) override { Status = text; }
  void ShowEditMenu(std::u16string_view undoCaption, bool undoEnabled, std::u16string_view redoCaption,
                    bool redoEnabled) override {
    EditMenu = {std::u16string(undoCaption), undoEnabled, std::u16string(redoCaption), redoEnabled};
  }
  void ShowInformation(std::u16string_view text) override { Information.emplace_back(text); }
  // The dialogs give the path the test set, after keeping where they opened.
  std::optional<std::filesystem::path> AskExportPath(const std::filesystem::path& folder,
                                                     std::u16string_view name) override {
    DialogFolder = folder;
    OfferedName = name;
    return ExportPath;
  }
  std::optional<std::filesystem::path> AskPatchPath(const std::filesystem::path& folder) override {
    DialogFolder = folder;
    return PatchPath;
  }
  std::optional<std::filesystem::path> AskCsvExportPath(const std::filesystem::path& folder,
                                                        std::u16string_view name) override {
    DialogFolder = folder;
    OfferedName = name;
    return CsvPath;
  }
  std::optional<std::filesystem::path> AskCsvImportPath(const std::filesystem::path& folder) override {
    DialogFolder = folder;
    return CsvPath;
  }

  TCloseAnswer CloseAnswer = TCloseAnswer::Cancel;
  bool ReplaceAnswer = false;
  bool ApplyAnswer = false;
  bool SaveUnmarkedAnswer = true;
  bool SaveOthersAnswer = true;
  std::function<void()> WhileAskingSaveUnmarked;  // what another program does while the box is open
  std::function<void()> WhileAskingSaveOthers;    // the same, once
  std::u16string Status;
  struct TEditMenu {
    std::u16string Undo;
    bool UndoEnabled = false;
    std::u16string Redo;
    bool RedoEnabled = false;
    bool operator==(const TEditMenu&) const = default;
  } EditMenu;
  std::optional<std::filesystem::path> ExportPath, PatchPath, CsvPath;
  std::vector<std::u16string> Questions;
  std::vector<std::u16string> Information;
  std::filesystem::path DialogFolder;
  std::u16string OfferedName;
};

// The current directory in a fresh folder while the test runs, with a Wine prefix that names no game.
class TWorkingFolder {
 public:
  TWorkingFolder();
  ~TWorkingFolder();
  TWorkingFolder(const TWorkingFolder&) = delete;
  TWorkingFolder& operator=(const TWorkingFolder&) = delete;

  std::filesystem::path operator/(const std::filesystem::path& name) const { return dir_ / name; }

 private:
  TTempDir dir_;
  std::filesystem::path previous_;
  std::optional<std::string> previousPrefix_;
};

// The core's main editor with five stand-in panels.
struct TEditorWithPanels {
  TEditorWithPanels();

  TMainEditor Editor;
  std::array<TFakePanel, 5> Panels;
  std::array<TPageEditor*, 5> Pages{};
};

}  // namespace klvr::test
