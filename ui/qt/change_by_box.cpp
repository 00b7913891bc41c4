/*
 * Turns the checked kind and the typed amount into one TBulkChange, which both the preview and OK
 * hand to the table with the same cells. Each edit of the amount and each toggle of a kind asks
 * the table for the preview again, so the box keeps no change of its own. OK closes the box only
 * once ChangeBy has returned.
 */
#include "ui/qt/change_by_box.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "ui/qt/application.h"
#include "ui/qt/pictures.h"
#include "ui/qt/window_font.h"
#include "ui/qt/windows1252.h"

namespace klvr {

TChangeByBox::TChangeByBox(TUnitsTable& table, std::vector<TTableCell> cells, QWidget* parent)
    : QDialog(parent), table_(table), cells_(std::move(cells)) {
  setObjectName(FromAnsi(design::kChangeByBoxName));
  setWindowTitle(FromAnsi(design::kChangeByCaption));
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());

  auto* layout = new QVBoxLayout(this);
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    kinds_[i] = new QRadioButton(FromAnsi(design::kBulkKindCaptions[i]), this);
    kinds_[i]->setObjectName(FromAnsi(design::kBulkKindNames[i]));
    layout->addWidget(kinds_[i]);
  }
  // Checked before the signals are connected below: ShowPreview reads amount_ and writes preview_,
  // and neither exists yet.
  kinds_.front()->setChecked(true);

  auto* form = new QFormLayout;
  amount_ = new QLineEdit(this);
  amount_->setObjectName(FromAnsi(design::kBulkAmountName));
  form->addRow(FromAnsi(design::kBulkAmountLabel), amount_);
  preview_ = new QLabel(this);
  preview_->setObjectName(FromAnsi(design::kBulkPreviewName));
  // Left to itself a QLabel guesses from the text whether it is markup; the preview must show as
  // it stands.
  preview_->setTextFormat(Qt::PlainText);
  preview_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The preview lists every value that will change, up to the whole table's: it scrolls.
  auto* previewArea = new QScrollArea(this);
  previewArea->setWidget(preview_);
  previewArea->setWidgetResizable(true);
  previewArea->setMinimumHeight(preview_->fontMetrics().lineSpacing() * 6);
  form->addRow(FromAnsi(design::kBulkPreviewLabel), previewArea);
  layout->addLayout(form);
  connect(amount_, &QLineEdit::textChanged, this, [this] { ShowPreview(); });
  // Moving to another kind toggles two buttons, so the preview is built twice, the last time for
  // the new kind.
  for (QRadioButton* kind : kinds_) connect(kind, &QRadioButton::toggled, this, [this] { ShowPreview(); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  amount_->setFocus();
  ShowPreview();
}

// The index of the checked button is the TBulkKind, so kinds_ must keep the order of the enum.
// With the second button checked the loop passes 0 and stops at 1; with none checked it would end
// on the last kind.
TBulkChange TChangeByBox::Change() const {
  std::size_t kind = 0;
  while (kind + 1 < kinds_.size() && !kinds_[kind]->isChecked()) ++kind;
  return {static_cast<TBulkKind>(kind), ToUtf16(amount_->text())};
}

// The preview says what OK would do, a refusal too, in the box itself: an error box at every key typed
// would stand in the way of the typing.
void TChangeByBox::ShowPreview() { preview_->setText(ToQString(table_.BulkPreview(cells_, Change()))); }

// A throw from ChangeBy skips the assignment to changed, so the box stays open with its kind and
// amount as typed.
void TChangeByBox::Accept() {
  bool changed = false;
  RunGuarded([this, &changed] {
    table_.ChangeBy(cells_, Change());
    changed = true;
  });
  if (changed) accept();
}

}  // namespace klvr
