// What a house page does, with no toolkit: which unit its panel shows, what "Set", "Reset" and
// "Default" change, and what the panel must show after each. A window builds the controls, implements
// TPanelView over them and passes their events in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/document.h"
#include "editor/house_pages.h"
#include "rules/records.h"

namespace klvr {

// A field's text as the user left it, and whether the user changed it since it was last shown.
struct TTypedText {
  std::u16string Text;
  bool Modified = false;
};

// The answers to the question before a click on another unit drops what the panel holds.
enum class TStoreAnswer { Yes, No, Cancel };

// The unit panel of one page, as a window's controls show it.
class TPanelView {
 public:
  virtual ~TPanelView() = default;

  virtual void ShowTitle(std::u16string_view title) = 0;
  // field is Cost, BuildTime or Health; showing a text marks the field as not changed by the user.
  virtual void ShowText(TField field, std::u16string_view text) = 0;
  virtual TTypedText TypedText(TField field) const = 0;
  // Moves the slider. A control whose position changes reports it back through TPageEditor::SpeedChange
  // before this returns, as the user's moves are reported.
  virtual void PlaceSlider(int position) = 0;
  virtual int SliderPosition() const = 0;
  virtual void EnableSlider(bool enabled) = 0;
  virtual void ShowSpeedLabel(std::u16string_view text) = 0;
  // The three fields and the "Set", "Reset" and "Default" buttons; the slider keeps its own state.
  virtual void EnableInput(bool enabled) = 0;
  // One text field (Cost, BuildTime or Health) alone, after EnableInput: a field the file has no line for
  // takes no typing.
  virtual void EnableField(TField field, bool enabled) = 0;
  // The bar item of that caption shows whether its unit holds changes that no file has yet.
  virtual void MarkChanged(std::u16string_view caption, bool changed) = 0;
  // The bar's highlight goes back to the item of that caption, and no click is reported.
  virtual void SelectItem(std::u16string_view caption) = 0;
  // Yes (store what the panel holds, as "Set" does), No (drop it) or Cancel (Esc: stay as it is).
  virtual TStoreAnswer AskStoreTyping(std::u16string_view question) = 0;
};

// How a page stores its changes to the records: as one step, named for the user ("Set Sand bike").
using TStoreChanges = std::function<void(const TValueChanges& changes, std::u16string_view stepName)>;

// The question before a click on another unit drops what the panel holds for the shown one.
std::u16string StoreTypingQuestion(std::u16string_view shown, std::u16string_view next);

class TPageEditor : public TPendingEdits {
 public:
  // The records, what the last read or save left in files (savedUnits) and the page's selected unit
  // belong to the main editor's document, through which the page stores every change it makes to the
  // records (storeChanges).
  // typingChanged hears of each change of the typing the panel holds.
  TPageEditor(const THousePageRow& row, const TUnitRecords& records, const TUnits& savedUnits,
              std::optional<int>& selectedUnit, TPanelView& view, TStoreChanges storeChanges,
              std::function<void()> typingChanged = {});

  // The page follows its document: a change of values from anywhere, a read, a save.
  void Follow(const TDocumentEvent& event);
  TFieldRefs PendingFields() const override;
  bool CanStorePendingEdits() const override;
  // "Set" on behalf of another command: a refusal then names the unit and the page.
  void StorePendingEdits() override;
  // "typing in Atreides Sand bike".
  std::u16string PendingName() const override;
  // The user changed a field's text.
  void TypingChange();

  // Item click (caption in ANSI): the panel shows the unit of that caption, or empty fields, closed to
  // input, when its section was not read. When the panel holds typing that "Set" has not stored, it asks
  // first whether to store it; on Cancel the panel and the bar stay as they were, and it returns false.
  // A click on the unit shown keeps what the panel holds.
  bool ShowUnit(std::string_view caption);
  // After the records changed elsewhere (a patch, another window, an undo): each field shows its unit's
  // value again, but for a field that held the user's unsaved typing before the change (typing, as
  // UnsavedTyping told), which keeps it; the bar marks the changed units.
  void ShowRecordChanges(TFieldSet typing);
  // After a read: the panel shows its unit again from the records, as a click on it would, and the bar
  // marks the page's changed units.
  void ShowUnitAgain();
  // The bar marks each of the page's units that holds changes no file has yet.
  void ShowMarks();
  // The panel holds typing, or a slider move, that "Set" would store and has not.
  bool HasUnsavedTyping() const { return UnsavedTyping() != TFieldSet{}; }
  // The fields whose typing (Speed: the slider's move) differs from what the selected unit holds. A field
  // typed into and stored since holds no unsaved typing.
  TFieldSet UnsavedTyping() const;
  // "Set": what the panel holds becomes the selected unit's values. A text field is stored when it held
  // a value when shown or the user changed it; the slider's position only when the user moved it. The
  // fields then show what they stored, which leaves their own undo nothing to take back.
  void StoreUnit();
  // "Reset": the panel shows the selected unit's values again.
  void ReloadUnit();
  // "Default": the selected unit's values become those last read from a file, and the panel shows them.
  void RestoreUnit();
  // Slider position change: the speed label shows the new position.
  void SpeedChange();

  std::optional<int> SelectedUnit() const { return selectedUnit_; }

 private:
  // The changes "Set" makes of what the panel holds, for the selected unit.
  TValueChanges TypedChanges() const;
  void ShowTexts(const TUnit& unit);
  std::optional<std::string> TextToStore(const TUnit& unit, TField field, std::string_view name) const;
  // Whether "Set" stores the field's text, or has none to store, rather than refuse it.
  bool TextStorable(const TUnit& unit, TField field) const;
  // Moves the slider to a speed held to its range. That is no move by the user, and it forgets any.
  void PlaceSlider(std::int32_t speed);
  // The unit's values in the fields, on the slider and in the speed label.
  void ShowValues(const TUnit& unit);
  // Whether the file last read has a line for the field of the selected unit, which a save can write.
  bool HasLineRead(TField field) const;
  // The slider moves for a speed the slider holds, of a Speed line.
  void EnableSliderFor(const TUnit& unit);
  void MarkUnit(int index);
  void Store(const TValueChanges& changes, std::u16string_view step);
  // The selected unit with its house, which names the steps of "Set" and "Default" ("Set Atreides Scout").
  std::u16string SelectedTitle() const;
  // The panel shows the unit of the caption, whatever it holds.
  void Show(std::string_view caption);
  // Whether a click may show another unit: asks about the typing that would go.
  bool MayLeave(std::string_view next);

  char letter_;
  std::string_view pageCaption_;  // the page's tab, as refusals on a command's behalf name the page
  const TUnitRecords& records_;
  const TUnits& savedUnits_;
  std::optional<int>& selectedUnit_;
  TPanelView& view_;
  TStoreChanges storeChanges_;
  std::function<void()> typingChanged_;
  std::optional<std::string> shownCaption_;  // the item last clicked
  bool placingSlider_ = false;
  bool sliderMovedByUser_ = false;
  TFieldSet typingBeforeChange_;  // the typing as it stood when the values were about to change
};

}  // namespace klvr
