#include "ui/qt/category_bar.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "editor/picture_sizes.h"

namespace klvr {
namespace {

constexpr int kIconSize = pictures::kBarIconSize;
constexpr int kItemPadding = 4;   // above the icon and below the caption
constexpr int kCaptionGap = 2;    // between icon and caption
constexpr int kSideMargin = 4;    // left and right of the caption
constexpr int kArrowSize = 16;

const QColor kBarGrey(112, 112, 112);    // white captions on it stay readable
const QColor kChosenItem(30, 60, 110);
const QColor kHoveredItem(255, 255, 255, 40);

// The keys the core's rules take, as the core names them; none with Ctrl, Alt or Shift held.
std::optional<TBarKey> BarKey(const QKeyEvent& event) {
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
  switch (event.key()) {
    case Qt::Key_Up: return TBarKey::Up;
    case Qt::Key_Down: return TBarKey::Down;
    case Qt::Key_Left: return TBarKey::Left;
    case Qt::Key_Right: return TBarKey::Right;
    case Qt::Key_Home: return TBarKey::Home;
    case Qt::Key_End: return TBarKey::End;
    case Qt::Key_Return: case Qt::Key_Enter: return TBarKey::Enter;
    case Qt::Key_Space: return TBarKey::Space;
    default: return std::nullopt;
  }
}

// Paints an item as its icon centred above its caption, which wraps to the bar's width.
class TBarItemDelegate : public QStyledItemDelegate {
 public:
  explicit TBarItemDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // A marked item's caption is bold, and wider. The font is taken as initStyleOption takes it, but
    // without the icon, whose files are then left unread until the item is drawn.
    QFont font = option.font;
    const QVariant marked = index.data(Qt::FontRole);
    if (marked.isValid() && !marked.isNull()) font = qvariant_cast<QFont>(marked).resolve(font);
    const QRect caption = CaptionBounds(QFontMetrics(font), index.data().toString(), TextWidth());
    return {list_->viewport()->width(), kItemPadding + kIconSize + kCaptionGap + caption.height() + kItemPadding};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF cell = QRectF(item.rect).adjusted(2.5, 1.5, -2.5, -1.5);
    if (item.state & QStyle::State_Selected) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(kChosenItem);
      painter->drawRoundedRect(cell, 4, 4);
    } else if (item.state & QStyle::State_MouseOver) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(kHoveredItem);
      painter->drawRoundedRect(cell, 4, 4);
    }
    const QRect icon(item.rect.center().x() - kIconSize / 2, item.rect.top() + kItemPadding, kIconSize, kIconSize);
    item.icon.paint(painter, icon);
    const QRect caption(item.rect.left() + kSideMargin, icon.bottom() + 1 + kCaptionGap, TextWidth(),
                        item.rect.bottom() - icon.bottom() - kCaptionGap);
    painter->setPen(item.palette.color(QPalette::Text));
    painter->setFont(item.font);
    painter->drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, item.text);
    if (item.state & QStyle::State_HasFocus && list_->hasFocus()) {
      painter->setPen(QPen(item.palette.color(QPalette::Text), 1, Qt::DotLine));
      painter->setBrush(Qt::NoBrush);
      painter->drawRoundedRect(cell, 4, 4);
    }
    painter->restore();
  }

 private:
  int TextWidth() const { return list_->viewport()->width() - 2 * kSideMargin; }

  static QRect CaptionBounds(const QFontMetrics& metrics, const QString& caption, int width) {
    return metrics.boundingRect(QRect(0, 0, width, 1000), Qt::AlignHCenter | Qt::TextWordWrap, caption);
  }

  QListWidget* list_;
};

// The items of one category. The bar shows no scroll bars: when the items do not fit, small arrows at
// the top and bottom edge scroll them, as do the wheel and the arrow keys.
class TBarItemList : public QListWidget {
 public:
  TBarItemList(std::function<void(QListWidgetItem*)> onItemClick, QWidget* parent)
      : QListWidget(parent), onItemClick_(std::move(onItemClick)) {
    setItemDelegate(new TBarItemDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, kBarGrey);
    colours.setColor(QPalette::Window, kBarGrey);
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);
    up_ = AddArrow(Qt::UpArrow, -1);
    down_ = AddArrow(Qt::DownArrow, +1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdateArrows(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { UpdateArrows(); });
    // The highlighted item is the shown one: moving the highlight (arrow keys, Home, End, a press, a
    // drag) shows its unit, and a click on the highlighted item shows it again.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
      const QList<QListWidgetItem*> chosen = selectedItems();
      if (chosen.isEmpty()) return;
      shownSincePress_ = true;
      onItemClick_(chosen.front());
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      if (!shownSincePress_) onItemClick_(item);
    });
  }

  // The row of the highlighted item.
  std::optional<int> ChosenRow() const {
    const QList<QListWidgetItem*> chosen = selectedItems();
    if (chosen.isEmpty()) return std::nullopt;
    return row(chosen.front());
  }

  // The keyboard stands on that row; the item is not highlighted anew.
  void FocusRow(int row) {
    setFocus(Qt::OtherFocusReason);
    setCurrentRow(row, QItemSelectionModel::NoUpdate);
  }

  // Highlights the item of that row and shows its unit, again when it is highlighted already.
  void ChooseRow(int row) {
    setFocus(Qt::OtherFocusReason);
    if (item(row)->isSelected()) {
      setCurrentRow(row, QItemSelectionModel::NoUpdate);
      onItemClick_(item(row));
    } else {
      setCurrentRow(row);  // selecting it shows it
    }
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    shownSincePress_ = false;
    QListWidget::mousePressEvent(event);
  }

  void resizeEvent(QResizeEvent* event) override {
    QListWidget::resizeEvent(event);
    doItemsLayout();  // the captions wrap to the new width
    up_->move(width() - kArrowSize - 1, 1);
    down_->move(width() - kArrowSize - 1, height() - kArrowSize - 1);
    UpdateArrows();
  }

 private:
  QToolButton* AddArrow(Qt::ArrowType direction, int sign) {
    auto* arrow = new QToolButton(this);
    arrow->setArrowType(direction);
    arrow->setFixedSize(kArrowSize, kArrowSize);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
    arrow->setAccessibleName(direction == Qt::UpArrow ? tr("Scroll up") : tr("Scroll down"));
    connect(arrow, &QToolButton::clicked, this, [this, sign] {
      QScrollBar* bar = verticalScrollBar();
      bar->setValue(bar->value() + sign * (kIconSize + kItemPadding));
    });
    return arrow;
  }

  void UpdateArrows() {
    const QScrollBar* bar = verticalScrollBar();
    up_->setVisible(bar->value() > bar->minimum());
    down_->setVisible(bar->value() < bar->maximum());
  }

  std::function<void(QListWidgetItem*)> onItemClick_;
  bool shownSincePress_ = false;  // the click that ends now has already shown its item
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
};

// Draws the category headers as the platform style does, with a dotted frame on the one that holds the
// keyboard focus, which the styles leave out.
class THeaderStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_ToolBoxTab || !(option->state & State_HasFocus)) return;
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(2, 2, -3, -3));
    painter->restore();
  }
};

}  // namespace

TCategoryBar::TCategoryBar(QWidget* parent) : QToolBox(parent) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kBarGrey);
  setPalette(colours);
  setAutoFillBackground(true);
  headerStyle_ = new THeaderStyle;
  headerStyle_->setParent(this);
}

void TCategoryBar::AddCategory(const QString& caption, const std::vector<TBarItem>& items) {
  auto* list = new TBarItemList([this](QListWidgetItem* item) { ItemChosen(item); }, this);
  list->setAccessibleName(caption);
  for (const TBarItem& item : items) new QListWidgetItem(item.Icon, item.Caption, list);
  addItem(list, caption);
  // The tool box holds each list in a scroll area of its own, which has nothing to scroll or to focus.
  for (QScrollArea* area : findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly)) {
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  OrderForKeyboard();
}

void TCategoryBar::MarkItem(const QString& caption, bool changed) {
  for (int i = 0; i < count(); ++i) {
    auto* list = static_cast<QListWidget*>(widget(i));
    for (QListWidgetItem* item : list->findItems(caption, Qt::MatchExactly)) {
      QFont font = list->font();
      font.setBold(changed);
      item->setFont(font);
      item->setData(Qt::AccessibleDescriptionRole, changed ? QString("changed") : QString());
    }
  }
}

void TCategoryBar::SelectItem(const QString& caption) {
  for (int i = 0; i < count(); ++i) {
    auto* list = static_cast<QListWidget*>(widget(i));
    const QSignalBlocker quiet(list);
    list->clearSelection();
    const QList<QListWidgetItem*> found = list->findItems(caption, Qt::MatchExactly);
    if (!found.isEmpty()) list->setCurrentItem(found.front());
    list->viewport()->update();  // a blocked list does not repaint its new highlight by itself
  }
}

// One item in the whole bar is highlighted: the one whose unit the page shows.
void TCategoryBar::ItemChosen(QListWidgetItem* item) {
  for (int i = 0; i < count(); ++i) {
    if (widget(i) != item->listWidget()) static_cast<QListWidget*>(widget(i))->clearSelection();
  }
  emit ItemClick(item->text());
}

// The headers' and the item lists' keys go by the core's rules.
bool TCategoryBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const std::optional<TBarKey> key = BarKey(*static_cast<QKeyEvent*>(event));
    const std::optional<TBarFocus> focus = FocusOf(watched);
    if (key && focus) {
      PressKey(*focus, *key);
      return true;
    }
  }
  return QToolBox::eventFilter(watched, event);
}

std::optional<TBarFocus> TCategoryBar::FocusOf(const QObject* watched) const {
  for (std::size_t i = 0; i < headers_.size(); ++i) {
    if (headers_[i] == watched) return TBarFocus{TBarFocus::Header, static_cast<int>(i)};
  }
  if (watched != currentWidget() || watched == nullptr) return std::nullopt;
  return TBarFocus{TBarFocus::Item, std::max(0, static_cast<const QListWidget*>(watched)->currentRow())};
}

void TCategoryBar::PressKey(TBarFocus focus, TBarKey key) {
  const auto list = [this](int category) { return static_cast<TBarItemList*>(widget(category)); };
  TBarState state{{}, currentIndex(), focus, list(currentIndex())->ChosenRow()};
  for (int i = 0; i < count(); ++i) state.ItemCounts.push_back(list(i)->count());
  const TBarKeyAnswer answer = PressBarKey(state, key);
  if (answer.Open != currentIndex()) setCurrentIndex(answer.Open);
  if (answer.Focus.Kind == TBarFocus::Header) {
    headers_.at(static_cast<std::size_t>(answer.Focus.Index))->setFocus(Qt::OtherFocusReason);
  } else if (answer.Choose) {
    list(answer.Open)->ChooseRow(*answer.Choose);
  } else {
    list(answer.Open)->FocusRow(answer.Focus.Index);
  }
}

// Every header takes the keyboard focus, and Tab runs from a header to its items and on to the next
// header, so that every category and item can be reached from the keyboard. Their other keys come to
// the bar.
void TCategoryBar::OrderForKeyboard() {
  const QList<QAbstractButton*> headers = findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
  headers_.assign(static_cast<std::size_t>(count()), nullptr);
  QWidget* previous = nullptr;
  for (int i = 0; i < count(); ++i) {
    for (QAbstractButton* header : headers) {
      if (header->text() != itemText(i)) continue;
      headers_[static_cast<std::size_t>(i)] = header;
      header->setFocusPolicy(Qt::TabFocus);
      header->installEventFilter(this);
      header->setStyle(headerStyle_);
      if (previous != nullptr) setTabOrder(previous, header);
      setTabOrder(header, widget(i));
      widget(i)->installEventFilter(this);
      previous = widget(i);
    }
  }
}

}  // namespace klvr
