#include "editor/page_editor.h"

#include <algorithm>
#include <utility>

#include "editor/error_text.h"
#include "editor/field_text.h"
#include "editor/house_pages.h"
#include "editor/layout.h"
#include "editor/unsaved_changes.h"
#include "rules/value_check.h"

namespace klvr {
namespace {

std::u16string Number(std::int32_t number) {
  const std::string digits = std::to_string(number);
  return {digits.begin(), digits.end()};
}

// A field and the name its errors give it: its caption on the panel without the colon ("Buildtime").
constexpr std::pair<TField, std::string_view> Named(TField field) {
  return {field, design::PanelRow(field).FieldName()};
}

// The text fields and the names their errors give them.
constexpr std::pair<TField, std::string_view> kTextFields[] = {
    Named(TField::Cost), Named(TField::BuildTime), Named(TField::Health)};

}  // namespace

std::u16string StoreTypingQuestion(std::u16string_view shown, std::u16string_view next) {
  return u"You typed values for " + std::u16string(shown) + u" that are not Set. Set them before showing " +
         std::u16string(next) + u"?";
}

TPageEditor::TPageEditor(const THousePageRow& row, const TUnitRecords& records, const TUnits& savedUnits,
                         std::optional<int>& selectedUnit, TPanelView& view, TStoreChanges storeChanges,
                         std::function<void()> typingChanged)
    : letter_(row.Letter),
      pageCaption_(row.Caption),
      records_(records),
      savedUnits_(savedUnits),
      selectedUnit_(selectedUnit),
      view_(view),
      storeChanges_(std::move(storeChanges)),
      typingChanged_(std::move(typingChanged)) {}

bool TPageEditor::ShowUnit(std::string_view clicked) {
  if (!MayLeave(clicked)) return false;
  Show(clicked);
  TypingChange();  // what the panel held is gone
  return true;
}

bool TPageEditor::MayLeave(std::string_view next) {
  if (!HasUnsavedTyping()) return true;
  const std::u16string shown = FieldText(*shownCaption_);
  if (next == *shownCaption_) return false;  // the same unit: nothing to show anew, nothing to drop
  switch (view_.AskStoreTyping(StoreTypingQuestion(shown, FieldText(next)))) {
    case TStoreAnswer::Yes:
      try {
        StoreUnit();
      } catch (...) {
        view_.SelectItem(shown);  // a text the file cannot hold: the panel keeps it, and the bar its unit
        throw;
      }
      return true;
    case TStoreAnswer::No: return true;
    case TStoreAnswer::Cancel: break;
  }
  view_.SelectItem(shown);
  return false;
}

void TPageEditor::Show(std::string_view clicked) {
  // The caption may be a view of the one kept before, which this assignment frees: only the copy is used.
  shownCaption_ = std::string(clicked);
  const std::string_view caption = *shownCaption_;
  view_.ShowTitle(FieldText(caption));
  for (const auto& [field, name] : kTextFields) view_.ShowText(field, u"");
  PlaceSlider(design::kLowestSpeed);
  view_.ShowSpeedLabel(u"");
  selectedUnit_ = FindUnit(records_, letter_, caption);
  view_.EnableInput(selectedUnit_.has_value());
  if (!selectedUnit_) return view_.EnableSlider(false);  // no unit, no speed to move
  for (const auto& [field, name] : kTextFields) view_.EnableField(field, HasLineRead(field));
  const TUnit& unit = records_.CurrentUnits.at(*selectedUnit_);
  ShowValues(unit);
  EnableSliderFor(unit);
}

bool TPageEditor::HasLineRead(TField field) const {
  return selectedUnit_ && HasLine(records_.LoadedUnits.at(*selectedUnit_), field);
}

// A disabled slider stays at the lowest speed.
void TPageEditor::EnableSliderFor(const TUnit& unit) {
  view_.EnableSlider(unit.Speed >= design::kLowestSpeed && HasLineRead(TField::Speed));
}

// Whatever changed the values, this page's own "Set" too, a field that held typing keeps it.
void TPageEditor::Follow(const TDocumentEvent& event) {
  if (std::holds_alternative<TValuesWillChange>(event)) {
    typingBeforeChange_ = UnsavedTyping();
  } else if (std::holds_alternative<TValuesChanged>(event)) {
    ShowRecordChanges(typingBeforeChange_);
  } else if (std::holds_alternative<TRulesRead>(event)) {
    ShowUnitAgain();
  } else if (std::holds_alternative<TRulesSaved>(event)) {
    ShowMarks();
  }
}

void TPageEditor::ShowUnitAgain() {
  if (shownCaption_) {
    Show(*shownCaption_);
  } else {
    view_.EnableInput(false);
    view_.EnableSlider(false);
  }
  ShowMarks();
}

// A field that already shows the value is left as it is, with the field's own undo.
void TPageEditor::ShowRecordChanges(TFieldSet typing) {
  if (selectedUnit_) {
    const TUnit& unit = records_.CurrentUnits.at(*selectedUnit_);
    for (const auto& [field, name] : kTextFields) {
      const std::u16string text = FieldText(unit.Text(field));
      const TTypedText shown = view_.TypedText(field);
      if (!typing.Has(field) && (shown.Modified || shown.Text != text)) view_.ShowText(field, text);
    }
    if (!typing.Has(TField::Speed)) {
      PlaceSlider(unit.Speed);
      view_.ShowSpeedLabel(unit.Held.Has(TField::Speed) ? Number(unit.Speed) : u"");
      EnableSliderFor(unit);
    }
  }
  ShowMarks();
}

void TPageEditor::ShowMarks() {
  const std::optional<TPageRange> range = PageRange(letter_);
  for (int i = range->First; i <= range->Last; ++i) MarkUnit(i);
}

TFieldSet TPageEditor::UnsavedTyping() const {
  TFieldSet typing;
  if (!selectedUnit_) return typing;
  const TUnit& unit = records_.CurrentUnits.at(*selectedUnit_);
  if (sliderMovedByUser_ && (!unit.Held.Has(TField::Speed) || unit.Speed != view_.SliderPosition())) {
    typing.Add(TField::Speed);
  }
  for (const auto& [field, name] : kTextFields) {
    const TTypedText typed = view_.TypedText(field);
    if (!unit.Held.Has(field) && !typed.Modified) continue;
    // A character the file cannot hold is typing that "Set" refuses, but typing all the same.
    if (!unit.Held.Has(field) || !HasFieldBytes(typed.Text) || FieldBytes(typed.Text, name) != unit.Text(field)) {
      typing.Add(field);
    }
  }
  return typing;
}

void TPageEditor::StoreUnit() {
  if (!selectedUnit_) return;
  Store(TypedChanges(), u"Set " + SelectedTitle());
  ShowTexts(records_.CurrentUnits.at(*selectedUnit_));
  sliderMovedByUser_ = false;
  MarkUnit(*selectedUnit_);
  TypingChange();
}

void TPageEditor::StorePendingEdits() {
  try {
    StoreUnit();
  } catch (const EError&) {
    throw EWhereError(SelectedTitle() + u" on the " + FieldText(pageCaption_) + u" page: ",
                      std::current_exception());
  }
}

TFieldRefs TPageEditor::PendingFields() const {
  TFieldRefs fields;
  const TFieldSet typing = UnsavedTyping();
  for (const TFieldKey& key : kFieldKeys) {
    if (typing.Has(key.Field)) fields.push_back({*selectedUnit_, key.Field});
  }
  return fields;
}

bool TPageEditor::CanStorePendingEdits() const {
  if (!selectedUnit_) return false;
  const TUnit& unit = records_.CurrentUnits.at(*selectedUnit_);
  return std::all_of(std::begin(kTextFields), std::end(kTextFields),
                     [&](const auto& field) { return TextStorable(unit, field.first); });
}

std::u16string TPageEditor::PendingName() const {
  if (!selectedUnit_) return {};
  return u"typing in " + SelectedTitle();
}

void TPageEditor::TypingChange() {
  if (typingChanged_) typingChanged_();
}

std::u16string TPageEditor::SelectedTitle() const { return UnitTitle(records_.CurrentUnits.at(*selectedUnit_).Key); }

void TPageEditor::Store(const TValueChanges& changes, std::u16string_view step) { storeChanges_(changes, step); }

// Every text is encoded before anything is stored, so that a text the file cannot hold changes nothing.
TValueChanges TPageEditor::TypedChanges() const {
  const int index = *selectedUnit_;
  const TUnit& unit = records_.CurrentUnits.at(index);
  TValueChanges changes;
  for (const auto& [field, name] : kTextFields) {
    if (std::optional<std::string> text = TextToStore(unit, field, name)) {
      changes.push_back({index, field, std::move(*text)});
    }
  }
  if (sliderMovedByUser_ && HasLineRead(TField::Speed)) {
    changes.push_back({index, TField::Speed, {}, view_.SliderPosition()});
  }
  return changes;
}

void TPageEditor::ReloadUnit() {
  if (!selectedUnit_) return;
  ShowValues(records_.CurrentUnits.at(*selectedUnit_));
  TypingChange();
}

void TPageEditor::RestoreUnit() {
  if (!selectedUnit_) return;
  Store(RestoreChanges(records_, *selectedUnit_), u"Default " + SelectedTitle());
  ShowValues(records_.CurrentUnits.at(*selectedUnit_));
  MarkUnit(*selectedUnit_);
  TypingChange();
}

// The label tells the slider's position once the user moves it; until then the record's own speed.
void TPageEditor::SpeedChange() {
  if (placingSlider_) return;
  view_.ShowSpeedLabel(Number(view_.SliderPosition()));
  sliderMovedByUser_ = true;
  TypingChange();
}

void TPageEditor::ShowValues(const TUnit& unit) {
  ShowTexts(unit);
  PlaceSlider(unit.Speed);
  view_.ShowSpeedLabel(unit.Held.Has(TField::Speed) ? Number(unit.Speed) : u"");
}

void TPageEditor::MarkUnit(int index) {
  const TUnit& unit = records_.CurrentUnits.at(index);
  if (!IsLoaded(unit)) return;  // never shown, never changed
  view_.MarkChanged(FieldText(std::string_view(unit.Key).substr(1)), UnitChanged(unit, savedUnits_.at(index)));
}

void TPageEditor::ShowTexts(const TUnit& unit) {
  for (const auto& [field, name] : kTextFields) view_.ShowText(field, FieldText(unit.Text(field)));
}

// A field that showed no value and that the user left alone stores none, so that a save keeps the
// file's own line for it; a field without a line, whose control takes no typing, stores none either.
std::optional<std::string> TPageEditor::TextToStore(const TUnit& unit, TField field, std::string_view name) const {
  const TTypedText typed = view_.TypedText(field);
  if (!HasLineRead(field) || (!unit.Held.Has(field) && !typed.Modified)) return std::nullopt;
  std::string bytes = FieldBytes(typed.Text, name);
  CheckValueText(bytes, name);  // refused unless a read gives it back as it is
  return bytes;
}

bool TPageEditor::TextStorable(const TUnit& unit, TField field) const {
  const TTypedText typed = view_.TypedText(field);
  if (!HasLineRead(field) || (!unit.Held.Has(field) && !typed.Modified)) return true;
  if (!HasFieldBytes(typed.Text)) return false;
  return !ValueTextFault(FieldBytes(typed.Text, {}), {});
}

void TPageEditor::PlaceSlider(std::int32_t speed) {
  placingSlider_ = true;
  view_.PlaceSlider(std::clamp<std::int32_t>(speed, design::kLowestSpeed, design::kHighestSpeed));
  placingSlider_ = false;
  sliderMovedByUser_ = false;
}

}  // namespace klvr
