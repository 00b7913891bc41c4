#include "ui/qt/house_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "editor/layout.h"
#include "ui/qt/category_bar.h"
#include "ui/qt/design_rect.h"
#include "ui/qt/picture_widgets.h"
#include "ui/qt/pictures.h"
#include "ui/qt/windows1252.h"

namespace klvr {

using namespace design;

namespace {

// Qt centres the track in the slider's height; this much keeps the ticks beneath it clear of the
// Health field, where the ticks of a 45 pixel high slider would run under the field.
constexpr int kSliderHeight = 30;

// A field with its label on the left; the label's text without its colon names the field.
QLineEdit* AddField(QGroupBox* panel, const QString& name, const QString& label, int top) {
  auto* caption = new QLabel(label + ':', panel);
  caption->setGeometry(kLabelLeft, top, kFieldLeft - kLabelLeft - 8, kRowHeight);
  auto* field = new QLineEdit(panel);
  field->setObjectName(name);
  field->setGeometry(kFieldLeft, top, kFieldWidth, kRowHeight);
  field->setMaxLength(std::numeric_limits<int>::max());  // the fields take any text
  field->setAccessibleName(label);
  caption->setBuddy(field);
  return field;
}

// Qt's styles draw a disabled slider's handle and track in the colours of an enabled one; in the disabled
// palette's mid grey a slider that cannot be moved looks like one.
void ShowDisabledAsGrey(QSlider& slider) {
  QPalette colours = slider.palette();
  colours.setColor(QPalette::Disabled, QPalette::Button, colours.color(QPalette::Disabled, QPalette::Mid));
  colours.setColor(QPalette::Disabled, QPalette::Highlight, colours.color(QPalette::Disabled, QPalette::Mid));
  slider.setPalette(colours);
}

QPushButton* AddButton(QGroupBox* panel, std::string_view name, const QString& caption, const QString& tip,
                       int left) {
  auto* button = new QPushButton(caption, panel);
  button->setObjectName(FromAnsi(name));
  button->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
  button->setAutoDefault(false);
  button->setToolTip(tip);
  return button;
}

}  // namespace

THousePage::THousePage(const THousePageRow& row, QWidget* parent) : QWidget(parent) {
  setObjectName(FromAnsi(row.Caption));
  BuildBar(row);
  BuildPictures(row);
  BuildPanel(row);
}

void THousePage::BuildBar(const THousePageRow& row) {
  bar_ = new TCategoryBar(this);
  bar_->setObjectName(FromAnsi(row.Bar));
  bar_->setAccessibleName(FromAnsi(row.Caption) + " units");
  bar_->setGeometry(kBar.Left, kBar.Top, kBar.Width, height());
  for (const TBarCategoryRow& category : row.Categories) {
    std::vector<TBarItem> items;
    for (const std::string_view caption : category.Items) {
      const std::string key = row.Letter + std::string(caption);
      items.push_back({FromAnsi(caption), UnitIcon(key)});
    }
    bar_->AddCategory(FromAnsi(category.Caption), items);
  }
}

void THousePage::BuildPictures(const THousePageRow& row) {
  AddRectangle(this, "Shape1", ToQRect(kPictureBackground), Qt::black);
  AddPicture(this, FromAnsi(row.Banner), QRect(kPicturesLeft, 0, row.BannerSize.Width, row.BannerSize.Height));
  int left = kPicturesLeft;
  for (const std::string_view emblem : row.Emblems) {
    AddPicture(this, FromAnsi(emblem), QRect(left, kEmblemTop, kEmblemSize, kEmblemSize));
    left += kEmblemSize;
  }
}

void THousePage::BuildPanel(const THousePageRow& row) {
  panel_ = new QGroupBox(tr("Name"), this);
  panel_->setObjectName(FromAnsi(row.Panel));
  panel_->setGeometry(ToQRect(kPanel));

  cost_ = AddField(panel_, FromAnsi(ControlName(row.Letter, "Cost")), tr("Cost"), kCostTop);
  buildTime_ = AddField(panel_, FromAnsi(ControlName(row.Letter, "BuildTime")), tr("Buildtime"), kBuildTimeTop);

  auto* speedCaption = new QLabel(tr("Speed:"), panel_);
  speedCaption->setGeometry(kLabelLeft, kSpeedTop, kFieldLeft - kLabelLeft - 8, kRowHeight);
  speed_ = new QSlider(Qt::Horizontal, panel_);
  speed_->setObjectName(FromAnsi(ControlName(row.Letter, "Speed")));
  speed_->setGeometry(kSlider.Left, kSlider.Top, kSlider.Width, kSliderHeight);
  speed_->setRange(kLowestSpeed, kHighestSpeed);
  speed_->setSingleStep(1);
  speed_->setPageStep(1);
  speed_->setTickPosition(QSlider::TicksBelow);
  speed_->setTickInterval(1);
  speed_->setValue(kLowestSpeed);
  ShowDisabledAsGrey(*speed_);
  speed_->setAccessibleName(tr("Speed"));
  speed_->setToolTip(QString::number(kLowestSpeed));
  connect(speed_, &QSlider::valueChanged, speed_, [this](int value) { speed_->setToolTip(QString::number(value)); });
  speedCaption->setBuddy(speed_);

  speedLabel_ = new QLabel(panel_);
  speedLabel_->setObjectName(FromAnsi(ControlName(row.Letter, "Speedlabel")));
  speedLabel_->setGeometry(row.SpeedLabelLeft, kSpeedLabelTop, kPanel.Width - row.SpeedLabelLeft - 8, kRowHeight);
  speedLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  health_ = AddField(panel_, FromAnsi(ControlName(row.Letter, "Health")), tr("Health"), kHealthTop);

  // Created left to right, so that the tab order runs down the panel and then along the buttons.
  defaultButton_ = AddButton(panel_, row.Buttons[2], tr("Default"), FromAnsi(kButtonHints[2]), kDefaultLeft);
  resetButton_ = AddButton(panel_, row.Buttons[1], tr("Reset"), FromAnsi(kButtonHints[1]), kResetLeft);
  setButton_ = AddButton(panel_, row.Buttons[0], tr("Set"), FromAnsi(kButtonHints[0]), kSetLeft);
  // "Set" is the panel's default button: Enter in a field is a click on it. Outside a dialog Qt leaves
  // that to the window, so each field passes its Enter on.
  setButton_->setDefault(true);
  for (QLineEdit* field : {cost_, buildTime_, health_}) {
    connect(field, &QLineEdit::returnPressed, setButton_, &QPushButton::click);
  }
  const std::array<QWidget*, 7> tabOrder{cost_, buildTime_, speed_, health_, defaultButton_, resetButton_, setButton_};
  for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void THousePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  bar_->resize(kBar.Width, height());  // docked to the left edge
}

QLineEdit* THousePage::FieldEdit(TField field) const {
  switch (field) {
    case TField::Cost: return cost_;
    case TField::BuildTime: return buildTime_;
    case TField::Health: return health_;
    case TField::Speed: break;
  }
  throw std::logic_error("the speed has no field");
}

void THousePage::ShowTitle(std::u16string_view title) { panel_->setTitle(ToQString(title)); }

void THousePage::ShowText(TField field, std::u16string_view text) { FieldEdit(field)->setText(ToQString(text)); }

TTypedText THousePage::TypedText(TField field) const {
  const QLineEdit* edit = FieldEdit(field);
  return {ToUtf16(edit->text()), edit->isModified()};
}

// The slider reports a change of position through its valueChanged signal, as for the user's moves.
void THousePage::PlaceSlider(int position) { speed_->setValue(position); }

int THousePage::SliderPosition() const { return speed_->value(); }

void THousePage::EnableSlider(bool enabled) { speed_->setEnabled(enabled); }

void THousePage::ShowSpeedLabel(std::u16string_view text) { speedLabel_->setText(ToQString(text)); }

void THousePage::EnableInput(bool enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{cost_, buildTime_, health_, setButton_, resetButton_, defaultButton_}) {
    control->setEnabled(enabled);
  }
}

void THousePage::MarkChanged(std::u16string_view caption, bool changed) { bar_->MarkItem(ToQString(caption), changed); }

}  // namespace klvr
