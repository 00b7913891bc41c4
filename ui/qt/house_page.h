// A house page built from its row of the page table: the category bar, the pictures and the unit panel.
// What the page does is the editor core's; the page shows what the core asks for.
#pragma once

#include <QWidget>

#include "editor/house_pages.h"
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

  // The controls whose events the main window handles.
  TCategoryBar* Bar() const { return bar_; }
  QSlider* Speed() const { return speed_; }
  QPushButton* SetButton() const { return setButton_; }
  QPushButton* ResetButton() const { return resetButton_; }
  QPushButton* DefaultButton() const { return defaultButton_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildBar(const THousePageRow& row);
  void BuildPictures(const THousePageRow& row);
  void BuildPanel(const THousePageRow& row);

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
  QLineEdit* cost_ = nullptr;
  QLineEdit* buildTime_ = nullptr;
  QSlider* speed_ = nullptr;
  QLabel* speedLabel_ = nullptr;
  QLineEdit* health_ = nullptr;
  QPushButton* setButton_ = nullptr;
  QPushButton* resetButton_ = nullptr;
  QPushButton* defaultButton_ = nullptr;
};

}  // namespace klvr
