// The category bar of a house page: a column of category headers, the open one showing its items as
// icons with their captions beneath. A click on an item, a move of the highlight by the keyboard
// (arrow keys, Home, End) and Enter or Space on the current item emit ItemClick with its caption; a click
// on a header only opens that category.
#pragma once

#include <QIcon>
#include <QString>
#include <QToolBox>
#include <vector>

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

  QStyle* headerStyle_ = nullptr;
};

}  // namespace klvr
