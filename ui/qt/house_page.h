// A house page built from its row of the page table: the category bar, the pictures and the unit panel.
// What the page does is the editor core's; the page shows what the core asks for.
#pragma once

#include <QWidget>
#include <array>
#include <cstddef>
#include <vector>

#include "editor/house_pages.h"
#include "editor/layout.h"
#include "editor/page_editor.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace klvr {

class TCategoryBar;

class THousePage : public QWidget, private TPanelView {
 public:
  explicit THousePage(const THousePageRow& row, QWidget* parent = nullptr);

  // The panel as the page's editor in the core sees it.
  TPanelView& View() { return *this; }

  // The controls whose events the main window handles; the buttons by their index in design::kPanelButtons.
  TCategoryBar* Bar() const { return bar_; }
  QSlider* Speed() const { return speed_; }
  QPushButton* Button(std::size_t index) const { return buttons_.at(index); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildBar(const THousePageRow& row);
  void BuildPictures(const THousePageRow& row);
  void BuildPanel(const THousePageRow& row);
  QLineEdit* AddField(const design::TPanelRow& panelRow);
  QSlider* AddSpeed(const THousePageRow& row);
  void AddButtons(const THousePageRow& row, std::vector<QWidget*>& tabOrder);

  QLineEdit* FieldEdit(TField field) const;

  void ShowTitle(std::u16string_view title) override;
  void ShowText(TField field, std::u16string_view text) override;
  TTypedText TypedText(TField field) const override;
  void PlaceSlider(int position) override;
  int SliderPosition() const override;
  void EnableSlider(bool enabled) override;
  void ShowSpeedLabel(std::u16string_view text) override;
  void EnableInput(bool enabled) override;
  void MarkChanged(std::u16string_view caption, bool changed) override;

  TCategoryBar* bar_ = nullptr;
  QGroupBox* panel_ = nullptr;
  std::array<QLineEdit*, kFieldCount> fields_{};  // by TField; the speed has the slider instead
  QSlider* speed_ = nullptr;
  QLabel* speedLabel_ = nullptr;
  std::array<QPushButton*, design::kPanelButtons.size()> buttons_{};
};

}  // namespace klvr
