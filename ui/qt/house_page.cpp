#include "ui/qt/house_page.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "editor/layout.h"
#include "editor/main_menu.h"
#include "ui/qt/application.h"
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

// Qt's styles draw a disabled slider's handle and track in the colours of an enabled one; in the disabled
// palette's mid grey a slider that cannot be moved looks like one.
void ShowDisabledAsGrey(QSlider& slider) {
  QPalette colours = slider.palette();
  colours.setColor(QPalette::Disabled, QPalette::Button, colours.color(QPalette::Disabled, QPalette::Mid));
  colours.setColor(QPalette::Disabled, QPalette::Highlight, colours.color(QPalette::Disabled, QPalette::Mid));
  slider.setPalette(colours);
}

// A field takes the platform's Undo and Redo keys for its own undo only while it has typing to take back:
// after Set, or a value shown from elsewhere, the keys reach Edit > Undo and Redo, so that the field and
// the record never disagree.
class TUndoWhileTyping : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const auto* field = qobject_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool undoKey = key->matches(QKeySequence::Undo), redoKey = key->matches(QKeySequence::Redo);
    if (field == nullptr || !(undoKey || redoKey)) return false;
    if ((undoKey && field->isUndoAvailable()) || (redoKey && field->isRedoAvailable())) return false;
    event->ignore();  // not overridden: the shortcut of the menu's item takes the key
    return true;
  }
};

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
  AddRectangle(this, FromAnsi(kPictureBackgroundName), ToQRect(kPictureBackground), Qt::black);
  AddPicture(this, FromAnsi(row.Banner), QRect(kPicturesLeft, 0, row.BannerSize.Width, row.BannerSize.Height));
  int left = kPicturesLeft;
  for (const std::string_view emblem : row.Emblems) {
    AddPicture(this, FromAnsi(emblem), QRect(left, kEmblemTop, kEmblemSize, kEmblemSize));
    left += kEmblemSize;
  }
}

void THousePage::BuildPanel(const THousePageRow& row) {
  panel_ = new QGroupBox(FromAnsi(kPanelTitle), this);
  panel_->setObjectName(FromAnsi(row.Panel));
  panel_->setGeometry(ToQRect(kPanel));

  std::vector<QWidget*> tabOrder;  // down the panel, then along the buttons
  for (const TPanelRow& panelRow : kPanelRows) {
    auto* caption = new QLabel(FromAnsi(AccessKeyCaption(panelRow.Caption, panelRow.AccessKey)), panel_);
    caption->setGeometry(ToQRect(CaptionPlace(panelRow)));
    QWidget* control = panelRow.Field == TField::Speed ? static_cast<QWidget*>(AddSpeed(row)) : AddField(panelRow);
    control->setObjectName(FromAnsi(ControlName(row.Letter, panelRow.Role)));
    control->setAccessibleName(FromAnsi(panelRow.FieldName()));
    caption->setBuddy(control);
    tabOrder.push_back(control);
  }
  AddButtons(row, tabOrder);
  for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

QLineEdit* THousePage::AddField(const TPanelRow& panelRow) {
  auto* field = new QLineEdit(panel_);
  field->setGeometry(ToQRect(FieldPlace(panelRow)));
  field->setMaxLength(std::numeric_limits<int>::max());  // the fields take any text
  field->installEventFilter(new TUndoWhileTyping(field));
  fields_.at(static_cast<std::size_t>(panelRow.Field)) = field;
  return field;
}

// The slider, and the speed label to its right.
QSlider* THousePage::AddSpeed(const THousePageRow& row) {
  speed_ = new QSlider(Qt::Horizontal, panel_);
  speed_->setGeometry(kSlider.Left, kSlider.Top, kSlider.Width, kSliderHeight);
  speed_->setRange(kLowestSpeed, kHighestSpeed);
  speed_->setSingleStep(1);
  speed_->setPageStep(1);
  speed_->setTickPosition(QSlider::TicksBelow);
  speed_->setTickInterval(1);
  speed_->setValue(kLowestSpeed);
  ShowDisabledAsGrey(*speed_);
  speed_->setToolTip(QString::number(kLowestSpeed));
  connect(speed_, &QSlider::valueChanged, speed_, [this](int value) { speed_->setToolTip(QString::number(value)); });

  speedLabel_ = new QLabel(panel_);
  speedLabel_->setObjectName(FromAnsi(ControlName(row.Letter, kSpeedLabelRole)));
  speedLabel_->setGeometry(ToQRect(SpeedLabelPlace(row.SpeedLabelLeft)));
  speedLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return speed_;
}

void THousePage::AddButtons(const THousePageRow& row, std::vector<QWidget*>& tabOrder) {
  for (const std::size_t i : kButtonsLeftToRight) {
    const TPanelButton& design = kPanelButtons[i];
    auto* button = new QPushButton(FromAnsi(AccessKeyCaption(design.Caption, design.AccessKey)), panel_);
    button->setObjectName(FromAnsi(row.Buttons[i]));
    button->setGeometry(ToQRect(ButtonPlace(kPanelButtons[i])));
    button->setAutoDefault(false);
    button->setToolTip(FromAnsi(kPanelButtons[i].Hint));
    buttons_[i] = button;
    tabOrder.push_back(button);
  }
  // Enter in a field is a click on the panel's default button. Outside a dialog Qt leaves that to the
  // window, so each field passes its Enter on.
  QPushButton* setButton = buttons_[kSetButton];
  setButton->setDefault(true);
  for (QLineEdit* field : fields_) {
    if (field != nullptr) connect(field, &QLineEdit::returnPressed, setButton, &QPushButton::click);
  }
  speed_->installEventFilter(this);
}

std::array<QLineEdit*, 3> THousePage::TextFields() const {
  const auto field = [this](TField f) { return fields_.at(static_cast<std::size_t>(f)); };
  return {field(TField::Cost), field(TField::BuildTime), field(TField::Health)};
}

bool THousePage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == speed_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      buttons_[kSetButton]->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void THousePage::SelectItem(std::u16string_view caption) { bar_->SelectItem(ToQString(caption)); }

TStoreAnswer THousePage::AskStoreTyping(std::u16string_view question) {
  return klvr::AskStoreTyping(this, ToQString(question));
}

const QWidget& THousePage::Panel() const { return *panel_; }

void THousePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  bar_->resize(kBar.Width, height());  // docked to the left edge
}

QLineEdit* THousePage::FieldEdit(TField field) const {
  QLineEdit* edit = fields_.at(static_cast<std::size_t>(field));
  if (edit == nullptr) throw std::logic_error("the speed has no field");
  return edit;
}

void THousePage::ShowText(TField field, std::u16string_view text) { FieldEdit(field)->setText(ToQString(text)); }

TTypedText THousePage::TypedText(TField field) const {
  const QLineEdit* edit = FieldEdit(field);
  return {ToUtf16(edit->text()), edit->isModified()};
}

void THousePage::EnableInput(bool enabled) {
  for (QLineEdit* field : fields_) {
    if (field != nullptr) field->setEnabled(enabled);
  }
  for (QPushButton* button : buttons_) button->setEnabled(enabled);
}

void THousePage::EnableField(TField field, bool enabled) { FieldEdit(field)->setEnabled(enabled); }

void THousePage::MarkChanged(std::u16string_view caption, bool changed) { bar_->MarkItem(ToQString(caption), changed); }

}  // namespace klvr
