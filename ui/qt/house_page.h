// A house page built from its row of the page table: the category bar, the pictures and the unit panel.
// What the page does is the editor core's; the page shows what the core asks for.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QWidget>
#include <array>
#include <cstddef>
#include <vector>

#include "editor/house_pages.h"
#include "editor/layout.h"
#include "editor/page_editor.h"
#include "ui/qt/windows1252.h"

class QLineEdit;
class QPushButton;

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
  // The cost, build time and health fields.
  std::array<QLineEdit*, 3> TextFields() const;
  QPushButton* Button(std::size_t index) const { return buttons_.at(index); }
  // The unit panel, which the window of all units leaves in sight.
  const QWidget& Panel() const;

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

  void ShowTitle(std::u16string_view title) override { panel_->setTitle(ToQString(title)); }
  void ShowText(TField field, std::u16string_view text) override;
  TTypedText TypedText(TField field) const override;
  // The slider reports a change of position through its valueChanged signal, as for the user's moves.
  void PlaceSlider(int position) override { speed_->setValue(position); }
  int SliderPosition() const override { return speed_->value(); }
  void EnableSlider(bool enabled) override { speed_->setEnabled(enabled); }
  void ShowSpeedLabel(std::u16string_view text) override { speedLabel_->setText(ToQString(text)); }
  void EnableInput(bool enabled) override;
  void EnableField(TField field, bool enabled) override;
  void MarkChanged(std::u16string_view caption, bool changed) override;
  void SelectItem(std::u16string_view caption) override;
  TStoreAnswer AskStoreTyping(std::u16string_view question) override;
  // Enter on the slider is a click on "Set", as in the fields.
  bool eventFilter(QObject* watched, QEvent* event) override;

  TCategoryBar* bar_ = nullptr;
  QGroupBox* panel_ = nullptr;
  std::array<QLineEdit*, kFieldCount> fields_{};  // by TField; the speed has the slider instead
  QSlider* speed_ = nullptr;
  QLabel* speedLabel_ = nullptr;
  std::array<QPushButton*, design::kPanelButtons.size()> buttons_{};
};

}  // namespace klvr
