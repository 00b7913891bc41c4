// The category bar of a house page: a column of category headers, the open one showing its items as
// icons with their captions beneath. A click on an item, and choosing it by the keyboard, emit ItemClick
// with its caption; a click on a header only opens that category. The keys do as the core's rules say
// (editor/category_bar_keys.h); Tab runs through the focus chain.
#pragma once

#include <QIcon>
#include <QString>
#include <QToolBox>
#include <optional>
#include <vector>

#include "editor/category_bar_keys.h"

class QAbstractButton;
class QListWidgetItem;
class QStyle;

namespace klvr {

struct TBarItem {
  QString Caption;
  QIcon Icon;
};

class TCategoryBar : public QToolBox {
  Q_OBJECT

 public:
  explicit TCategoryBar(QWidget* parent = nullptr);

  // Appends a category; the first one added is the open one.
  void AddCategory(const QString& caption, const std::vector<TBarItem>& items);
  // The item of that caption drawn bold, and described to screen readers as "changed", or not.
  void MarkItem(const QString& caption, bool changed);
  // The item of that caption becomes the highlighted one again, and no ItemClick is emitted.
  void SelectItem(const QString& caption);

 signals:
  void ItemClick(const QString& caption);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ItemChosen(QListWidgetItem* item);
  void OrderForKeyboard();
  // Where the keyboard stands when that header or item list has the focus; nothing for another.
  std::optional<TBarFocus> FocusOf(const QObject* watched) const;
  void PressKey(TBarFocus focus, TBarKey key);

  QStyle* headerStyle_ = nullptr;
  std::vector<QAbstractButton*> headers_;  // in the order of the categories
};

}  // namespace klvr
