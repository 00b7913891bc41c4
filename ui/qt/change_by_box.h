// The box of "Change by...": how the selected value cells change (by N %, by +N / -N, or set to N), the
// amount, and a preview of the first values that follows the typing. OK changes every cell or, when the
// table refuses any, shows why in the error box and stays open; Cancel and Esc change nothing.
#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "editor/units_layout.h"
#include "editor/units_table.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace klvr {

class TChangeByBox : public QDialog {
 public:
  TChangeByBox(TUnitsTable& table, std::vector<TTableCell> cells, QWidget* parent);

 private:
  TBulkChange Change() const;
  void ShowPreview();
  void Accept();

  TUnitsTable& table_;
  std::vector<TTableCell> cells_;
  std::array<QRadioButton*, design::kBulkKindCaptions.size()> kinds_{};  // in TBulkKind order
  QLineEdit* amount_ = nullptr;
  QLabel* preview_ = nullptr;
};

}  // namespace klvr
