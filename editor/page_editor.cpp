#include "editor/page_editor.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "editor/field_text.h"
#include "editor/layout.h"
#include "rules/line_kinds.h"

namespace klvr {
namespace {

std::u16string Number(std::int32_t number) {
  const std::string digits = std::to_string(number);
  return {digits.begin(), digits.end()};
}

// The text fields and the names their errors give them.
constexpr std::pair<TField, std::string_view> kTextFields[] = {
    {TField::Cost, "Cost"}, {TField::BuildTime, "Buildtime"}, {TField::Health, "Health"}};

}  // namespace

TPageEditor::TPageEditor(const THousePageRow& row, TUnitRecords& records, std::optional<int>& selectedUnit,
                         TPanelView& view)
    : letter_(row.Letter), records_(records), selectedUnit_(selectedUnit), view_(view) {}

void TPageEditor::ShowUnit(std::string_view caption) {
  shownCaption_ = std::string(caption);
  view_.ShowTitle(FieldText(caption));
  for (const auto& [field, name] : kTextFields) view_.ShowText(field, u"");
  PlaceSlider(design::kLowestSpeed);
  selectedUnit_ = FindUnit(records_, letter_, caption);
  if (!selectedUnit_) return;
  const TUnit& unit = records_.CurrentUnits.at(*selectedUnit_);
  ShowTexts(unit);
  if (unit.Speed < design::kLowestSpeed) {
    view_.EnableSlider(false);  // and it stays at the lowest speed
  } else {
    PlaceSlider(unit.Speed);
    view_.EnableSlider(true);
  }
}

void TPageEditor::ShowUnitAgain() {
  if (shownCaption_) ShowUnit(*shownCaption_);
}

void TPageEditor::StoreUnit() {
  if (!selectedUnit_) return;
  const TUnit& unit = records_.CurrentUnits.at(*selectedUnit_);
  // Every text is encoded before anything is stored, so that a text the file cannot hold changes nothing.
  std::array<std::optional<std::string>, std::size(kTextFields)> texts;  // Cost, BuildTime, Health
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = TextToStore(unit, kTextFields[i].first, kTextFields[i].second);
  }
  const std::optional<std::int32_t> speed =
      sliderMovedByUser_ ? std::optional<std::int32_t>(view_.SliderPosition()) : std::nullopt;
  klvr::StoreUnit(records_, *selectedUnit_, std::move(texts[0]), std::move(texts[1]), speed, std::move(texts[2]));
}

void TPageEditor::ReloadUnit() {
  if (!selectedUnit_) return;
  const TUnit& unit = records_.CurrentUnits.at(*selectedUnit_);
  ShowTexts(unit);
  PlaceSlider(unit.Speed);
  view_.ShowSpeedLabel(Number(view_.SliderPosition()));
}

void TPageEditor::RestoreUnit() {
  if (!selectedUnit_) return;
  klvr::RestoreUnit(records_, *selectedUnit_);
  const TUnit& unit = records_.CurrentUnits.at(*selectedUnit_);
  ShowTexts(unit);
  PlaceSlider(unit.Speed);
  view_.ShowSpeedLabel(Number(unit.Speed));
}

void TPageEditor::SpeedChange() {
  view_.ShowSpeedLabel(Number(view_.SliderPosition()));
  if (!placingSlider_) sliderMovedByUser_ = true;
}

void TPageEditor::ShowTexts(const TUnit& unit) {
  for (const auto& [field, name] : kTextFields) view_.ShowText(field, FieldText(TextField(unit, field)));
}

// A field that showed no value and that the user left alone stores none, so that a save keeps the
// file's own line for it.
std::optional<std::string> TPageEditor::TextToStore(const TUnit& unit, TField field, std::string_view name) const {
  const TTypedText typed = view_.TypedText(field);
  if (!unit.Held.Has(field) && !typed.Modified) return std::nullopt;
  std::string bytes = FieldBytes(typed.Text, name);
  CheckValueText(bytes, name);  // a line break or Ctrl-Z would end the value line
  return bytes;
}

void TPageEditor::PlaceSlider(std::int32_t speed) {
  placingSlider_ = true;
  view_.PlaceSlider(std::clamp<std::int32_t>(speed, design::kLowestSpeed, design::kHighestSpeed));
  placingSlider_ = false;
  sliderMovedByUser_ = false;
}

}  // namespace klvr
