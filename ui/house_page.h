// A house page built from its row of the page table: the category bar, the pictures and the unit panel,
// with the page's operations on the selected unit.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "rules/records.h"
#include "ui/event_handlers.h"
#include "ui/house_pages.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace klvr {

class TCategoryBar;

class THousePage : public QWidget {
 public:
  // The records and the page's selected unit belong to the main window. The page's handlers are added to
  // handlers under the names of its controls: "Outlook1ItemClick", "ASpeedChange", "Button1Click"...
  THousePage(const THousePageRow& row, TUnitRecords& records, std::optional<int>& selectedUnit,
             TEventHandlers& handlers, QWidget* parent = nullptr);

  // Item click: the panel shows the unit of that caption, or empty fields when its section was not read.
  void ShowUnit(const QString& caption);
  // After a read: the panel shows its unit again from the records, as a click on it would.
  void ShowUnitAgain();
  // "Set": the panel's texts become the selected unit's values; the slider's position becomes its speed
  // only when the user has moved the slider since the unit was shown, reset or restored.
  void StoreUnit();
  // "Reset": the panel shows the selected unit's values again.
  void ReloadUnit();
  // "Default": the selected unit's values become those last read from a file, and the panel shows them.
  void RestoreUnit();
  // Slider position change: the speed label shows the new position.
  void SpeedChange();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildBar(const THousePageRow& row);
  void BuildPictures(const THousePageRow& row);
  void BuildPanel(const THousePageRow& row);
  void ConnectHandlers(const THousePageRow& row, TEventHandlers& handlers);

  static std::optional<std::string> TextToStore(const TUnit& unit, TField field, const QLineEdit& edit,
                                                std::string_view name);
  void ShowTexts(const TUnit& unit);
  // Moves the slider to a speed held to its range. That is no move by the user, and it forgets any.
  void PlaceSlider(std::int32_t speed);

  char letter_;
  TUnitRecords& records_;
  std::optional<int>& selectedUnit_;
  std::optional<QString> shownCaption_;  // the item last clicked
  bool placingSlider_ = false;
  bool sliderMovedByUser_ = false;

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
