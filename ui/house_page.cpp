/*
 * Builds a house page from its table row and moves values between the panel's widgets and the
 * shared unit records. Widget signals go through TEventHandlers by name and come back to the
 * page's own methods. ShowUnit sets the selected unit, and the three button operations do nothing
 * without one. The slider covers fewer speeds than a record can hold, so two flags tell a move by
 * the user from one made by PlaceSlider, and StoreUnit takes the slider's position only after the
 * former.
 */
#include "ui/house_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "rules/line_kinds.h"
#include "ui/category_bar.h"
#include "ui/picture_widgets.h"
#include "ui/pictures.h"
#include "ui/windows1252.h"

namespace klvr {
namespace {

// A field's text as the bytes of one value line; an error names the field when the file cannot hold it.
std::string StorableText(const QString& text, std::string_view fieldName) {
  std::string bytes = ToAnsi(text, fieldName);
  CheckValueText(bytes, fieldName);
  return bytes;
}

constexpr int kBarWidth = 129;
constexpr int kPicturesLeft = 136;
constexpr int kEmblemSize = 75;
constexpr int kLowestSpeed = 1;
constexpr int kHighestSpeed = 28;
constexpr int kFieldLeft = 112;
constexpr int kLabelLeft = 16;
constexpr int kRowHeight = 21;
// Qt centres the track in the slider's height; this much keeps the ticks beneath it clear of the
// Health field, where the ticks of a 45 pixel high slider would run under the field.
constexpr int kSliderHeight = 30;

// A field with its label on the left; the label's text without its colon names the field.
QLineEdit* AddField(QGroupBox* panel, const QString& name, const QString& label, int top) {
  auto* caption = new QLabel(label + ':', panel);
  // The label is 112 - 16 - 8 = 88 pixels wide, which leaves a gap of 8 before the field.
  caption->setGeometry(kLabelLeft, top, kFieldLeft - kLabelLeft - 8, kRowHeight);
  auto* field = new QLineEdit(panel);
  field->setObjectName(name);
  field->setGeometry(kFieldLeft, top, 121, kRowHeight);
  // By default QLineEdit cuts text at 32767 characters; a longer value would be shortened when
  // shown and then stored that way.
  field->setMaxLength(std::numeric_limits<int>::max());  // the fields take any text
  field->setAccessibleName(label);
  caption->setBuddy(field);
  return field;
}

QPushButton* AddButton(QGroupBox* panel, std::string_view name, const QString& caption, int left) {
  auto* button = new QPushButton(caption, panel);
  button->setObjectName(FromAnsi(name));
  button->setGeometry(left, 360, 75, 25);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

THousePage::THousePage(const THousePageRow& row, TUnitRecords& records, std::optional<int>& selectedUnit,
                       TEventHandlers& handlers, QWidget* parent)
    : QWidget(parent), letter_(row.Letter), records_(records), selectedUnit_(selectedUnit) {
  setObjectName(FromAnsi(row.Caption));
  BuildBar(row);
  BuildPictures(row);
  BuildPanel(row);
  // Must come last: it connects the bar, slider and buttons that the calls above create, and takes
  // the handler names from their object names. The slider's first setValue therefore runs no
  // handler.
  ConnectHandlers(row, handlers);
}

void THousePage::BuildBar(const THousePageRow& row) {
  bar_ = new TCategoryBar(this);
  bar_->setObjectName(FromAnsi(row.Bar));
  bar_->setAccessibleName(FromAnsi(row.Caption) + " units");
  bar_->setGeometry(0, 0, kBarWidth, height());
  for (const TBarCategoryRow& category : row.Categories) {
    std::vector<TBarItem> items;
    for (const std::string_view caption : category.Items) {
      // The page letter and the caption make up the unit key, as "H" and "Buzzsaw" give
      // "HBuzzsaw". ShowUnit later looks the unit up by the same two parts.
      const std::string key = row.Letter + std::string(caption);
      items.push_back({FromAnsi(caption), UnitIcon(key)});
    }
    bar_->AddCategory(FromAnsi(category.Caption), items);
  }
}

void THousePage::BuildPictures(const THousePageRow& row) {
  AddRectangle(this, "Shape1", QRect(kPicturesLeft, 0, 400, 100), Qt::black);
  // Created after the black rectangle, so it is stacked above it; the emblems that follow lie
  // above both.
  AddPicture(this, FromAnsi(row.Banner), QRect(QPoint(kPicturesLeft, 0), row.BannerSize));
  int left = kPicturesLeft;
  for (const std::string_view emblem : row.Emblems) {
    AddPicture(this, FromAnsi(emblem), QRect(left, 24, kEmblemSize, kEmblemSize));
    // Emblems stand side by side without a gap, at 136, 211, 286 and so on.
    left += kEmblemSize;
  }
}

void THousePage::BuildPanel(const THousePageRow& row) {
  const QString letter(QChar::fromLatin1(row.Letter));
  panel_ = new QGroupBox(tr("Name"), this);
  panel_->setObjectName(FromAnsi(row.Panel));
  panel_->setGeometry(kPicturesLeft, 104, 401, 393);

  cost_ = AddField(panel_, letter + "Cost", tr("Cost"), 24);
  buildTime_ = AddField(panel_, letter + "BuildTime", tr("Buildtime"), 48);

  auto* speedCaption = new QLabel(tr("Speed:"), panel_);
  speedCaption->setGeometry(kLabelLeft, 72, kFieldLeft - kLabelLeft - 8, kRowHeight);
  speed_ = new QSlider(Qt::Horizontal, panel_);
  speed_->setObjectName(letter + "Speed");
  speed_->setGeometry(104, 72, 137, kSliderHeight);
  speed_->setRange(kLowestSpeed, kHighestSpeed);
  speed_->setSingleStep(1);
  speed_->setPageStep(1);
  speed_->setTickPosition(QSlider::TicksBelow);
  speed_->setTickInterval(1);
  speed_->setValue(kLowestSpeed);
  speed_->setAccessibleName(tr("Speed"));
  speedCaption->setBuddy(speed_);

  speedLabel_ = new QLabel(panel_);
  speedLabel_->setObjectName(letter + "Speedlabel");
  // Reaches from the row's own left edge to 8 pixels short of the panel's width of 401.
  speedLabel_->setGeometry(row.SpeedLabelLeft, 80, 401 - row.SpeedLabelLeft - 8, kRowHeight);
  speedLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  health_ = AddField(panel_, letter + "Health", tr("Health"), 104);

  // Created left to right, so that the tab order runs down the panel and then along the buttons.
  defaultButton_ = AddButton(panel_, row.Buttons[2], tr("Default"), 160);
  resetButton_ = AddButton(panel_, row.Buttons[1], tr("Reset"), 240);
  setButton_ = AddButton(panel_, row.Buttons[0], tr("Set"), 320);
  const std::array<QWidget*, 7> tabOrder{cost_, buildTime_, speed_, health_, defaultButton_, resetButton_, setButton_};
  for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void THousePage::ConnectHandlers(const THousePageRow& row, TEventHandlers& handlers) {
  const QString itemClick = FromAnsi(row.Bar) + "ItemClick";
  const QString speedChange = speed_->objectName() + "Change";
  handlers.Add(itemClick, [this](const QString& caption) { ShowUnit(caption); });
  handlers.Add(speedChange, [this](const QString&) { SpeedChange(); });
  // The names are captured by value because they are locals, but handlers by reference, so it must
  // outlive these connections. With this as the context object, Qt drops the connections when the
  // page is destroyed.
  connect(bar_, &TCategoryBar::ItemClick, this, [&handlers, itemClick](const QString& caption) {
    handlers.Run(itemClick, caption);
  });
  connect(speed_, &QSlider::valueChanged, this, [&handlers, speedChange] { handlers.Run(speedChange); });

  const std::array<std::pair<QPushButton*, void (THousePage::*)()>, 3> buttons{{
      {setButton_, &THousePage::StoreUnit},
      {resetButton_, &THousePage::ReloadUnit},
      {defaultButton_, &THousePage::RestoreUnit},
  }};
  for (const auto& [button, operation] : buttons) {
    const QString click = button->objectName() + "Click";
    // The operation is copied into the closure, as the buttons array is gone by the time of a
    // click.
    handlers.Add(click, [this, operation = operation](const QString&) { (this->*operation)(); });
    connect(button, &QPushButton::clicked, this, [&handlers, click] { handlers.Run(click); });
  }
}

void THousePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  bar_->resize(kBarWidth, height());  // docked to the left edge
}

void THousePage::ShowUnit(const QString& caption) {
  // The panel is emptied before the lookup, so a caption without a unit does not leave the
  // previous unit's values on view.
  panel_->setTitle(caption);
  cost_->clear();
  buildTime_->clear();
  health_->clear();
  PlaceSlider(kLowestSpeed);
  selectedUnit_ = FindUnit(records_, letter_, caption.toStdString());
  if (!selectedUnit_) return;
  const TUnit& unit = records_.CurrentUnits.at(*selectedUnit_);
  ShowTexts(unit);
  // A speed below 1 has no place on the slider. Disabled, it cannot be moved by the user, so Set
  // keeps the speed the record holds.
  if (unit.Speed < kLowestSpeed) {
    speed_->setEnabled(false);  // and it stays at the lowest speed
  } else {
    PlaceSlider(unit.Speed);
    speed_->setEnabled(true);
  }
}

void THousePage::StoreUnit() {
  if (!selectedUnit_) return;
  // Every text is encoded before anything is stored, so that a text the file cannot hold changes nothing.
  std::string cost = StorableText(cost_->text(), "Cost");
  std::string buildTime = StorableText(buildTime_->text(), "Buildtime");
  std::string health = StorableText(health_->text(), "Health");
  // An untouched slider may stand for a speed outside its range. A held speed of 40 puts it at 28,
  // and Set must then write back 40, not 28.
  const std::int32_t speed = sliderMovedByUser_ ? speed_->value() : records_.CurrentUnits.at(*selectedUnit_).Speed;
  // The namespace is needed: the bare name would find this member function, not the one that works
  // on the records.
  klvr::StoreUnit(records_, *selectedUnit_, std::move(cost), std::move(buildTime), speed, std::move(health));
}

// Drops whatever was typed or moved since; the records stay as they are.
void THousePage::ReloadUnit() {
  if (!selectedUnit_) return;
  const TUnit& unit = records_.CurrentUnits.at(*selectedUnit_);
  ShowTexts(unit);
  PlaceSlider(unit.Speed);
  // Qt sends no valueChanged when the slider already stands at that position, so the label is set
  // here and not left to SpeedChange.
  speedLabel_->setText(QString::number(speed_->value()));
}

void THousePage::RestoreUnit() {
  if (!selectedUnit_) return;
  // The records are restored first, and the panel is then filled from them.
  klvr::RestoreUnit(records_, *selectedUnit_);
  const TUnit& unit = records_.CurrentUnits.at(*selectedUnit_);
  ShowTexts(unit);
  PlaceSlider(unit.Speed);
  speedLabel_->setText(QString::number(unit.Speed));
}

void THousePage::SpeedChange() {
  speedLabel_->setText(QString::number(speed_->value()));
  // Runs for moves by PlaceSlider as well; those must not count as the user's choice of a speed.
  if (!placingSlider_) sliderMovedByUser_ = true;
}

void THousePage::ShowTexts(const TUnit& unit) {
  cost_->setText(FromAnsi(unit.Cost));
  buildTime_->setText(FromAnsi(unit.BuildTime));
  health_->setText(FromAnsi(unit.Health));
}

void THousePage::PlaceSlider(std::int32_t speed) {
  // setValue emits valueChanged before it returns, so SpeedChange runs while this flag is set.
  // Cleared too early, the flag would let a placed position pass for a user's move, and Set would
  // store the clamped speed.
  placingSlider_ = true;
  // Brings any speed into 1 to 28: 0 becomes 1, and 40 becomes 28.
  speed_->setValue(std::clamp<std::int32_t>(speed, kLowestSpeed, kHighestSpeed));
  placingSlider_ = false;
  sliderMovedByUser_ = false;
}

}  // namespace klvr
