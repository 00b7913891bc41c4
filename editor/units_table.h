// The window of all units, with no toolkit: one table of the catalog's units and their four values, sorted,
// filtered, edited in place, compared side by side with other values, changed in bulk, and copied to and
// from a spreadsheet. The main editor owns the one table of the program; a window builds its controls,
// implements TUnitsView over them and passes their events in. Rows and columns are counted as the window
// shows them now (after the sort and the filter, with the compared columns while comparing).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/bulk_change.h"
#include "editor/compare_sources.h"
#include "editor/document.h"
#include "editor/tab_text.h"
#include "editor/table_filter.h"
#include "editor/units_columns.h"
#include "rules/fields.h"
#include "rules/records.h"

namespace klvr {


inline constexpr std::u16string_view kUnitsWindowCaption = u"All units - KLVR-IE";
// What "Change by..." says of a selection without a value cell.
inline constexpr std::u16string_view kSelectValueCells = u"Select value cells to change";
// What a paste says of a clipboard without text.
inline constexpr std::u16string_view kNoTextToPaste = u"The clipboard holds no text to paste";

// A column as the table shows it now.
struct TTableColumn {
  TColumnId Id;
  std::u16string Caption;  // "Cost", or "Cost · game" beside it
  bool operator==(const TTableColumn&) const = default;
};

// A cell as the window shows it now.
struct TTableCell {
  int Row;
  int Column;
  bool operator==(const TTableCell&) const = default;
};

// How a cell is drawn and what a screen reader hears of it besides its text.
struct TCellLook {
  bool Greyed = false;    // the unit's section was never read, or the field has no line: no value, no edit
  bool NoLine = false;    // the file read has no line for the field: "no Speed line in rules.txt"
  bool Changed = false;   // a value with a change that no file has yet: drawn bold, with a corner mark
                          // that shows on an empty cell too
  bool Differs = false;   // a value that differs from the compared one: a background of its own
  std::u16string Description;  // "changed" ("changed, now empty"), "differs from FILE: VALUE", or both;
                               // empty for neither
};

// The window over the table.
class TUnitsView {
 public:
  virtual ~TUnitsView() = default;
  // Rows, columns or values changed: the window shows the table again from the model, with the model's
  // selection and current cell, its filter and its "Only differences".
  virtual void ShowTable() = 0;
  // The window's title and the line above the table that names the compared source (empty when none).
  virtual void ShowTitle(std::u16string_view title) = 0;
  virtual void ShowSourceLine(std::u16string_view text) = 0;
  // The line at the window's foot: the figures of the selected values (FootText), after each ShowTable
  // and each change of the selection.
  virtual void ShowFoot(std::u16string_view text) = 0;
  // The platform's open dialog for a rules file, opening in folder; nothing when the user cancels.
  virtual std::optional<std::filesystem::path> AskRulesPath(const std::filesystem::path& folder) = 0;
};

class TUnitsTable {
 public:
  // The table shows the document's values and stores its changes there, each as one step.
  explicit TUnitsTable(TDocument& document);
  ~TUnitsTable();
  TUnitsTable(const TUnitsTable&) = delete;
  TUnitsTable& operator=(const TUnitsTable&) = delete;

  // The window that shows the table from now on; nullptr when it closes.
  void AttachView(TUnitsView* view);

  // The descriptor table's columns that show now: the compared ones only while comparing.
  const std::vector<TTableColumn>& Columns() const;
  // Where a column shows now; nothing for a compared one while the table does not compare.
  std::optional<int> ColumnIndex(TColumnId id) const;
  const TColumnDescriptor& Descriptor(int column) const;
  int RowCount() const;
  // The catalog index of the unit a row shows.
  int UnitOfRow(int row) const;
  // The text a cell shows: names in UTF-16, values as the record holds them; "-" for a compared unit the
  // source lacks; empty for a field that holds no value.
  std::u16string CellText(int row, int column) const;
  TCellLook Look(int row, int column) const;
  // A value cell (not a compared one) of a unit whose section was read with a line for the field.
  bool Editable(int row, int column) const;

  // A click on a header: sorts by that column, a second click on the same one reverses the order.
  // Numbers by value (whole numbers, then other texts by their bytes, then empty), names by text; ties
  // keep catalog order.
  void SortBy(int column);
  // The column sorted by and whether upwards, for the header's arrow.
  std::optional<int> SortColumn() const;
  bool SortAscending() const;
  // Keeps the rows that the filter's words and conditions keep (editor/table_filter.h). A text the table
  // cannot read keeps the rows of the last one it read, and FilterMessage says why.
  void Filter(std::u16string_view text);
  // The filter's text as typed, which the window's field shows.
  const std::u16string& FilterText() const;
  // Why the filter's text cannot be read, for the line under the field; empty when it was read.
  const std::u16string& FilterMessage() const;
  // Keeps the rows with a value that differs from the compared one, while comparing. "Stop comparing"
  // clears it, so that the box is never checked over rows it does not filter.
  void OnlyDifferences(bool only);
  // What the box shows: checked, and offered only while comparing.
  bool OnlyDifferencesChecked() const;
  bool OnlyDifferencesEnabled() const;

  // The window's selection and its current cell, passed in as they change. The table keeps them on
  // their units and columns, so that a sort, a filter or a change of the columns leaves them on the same
  // cells wherever these show; the window shows them from here after each ShowTable.
  void Select(const std::vector<TTableCell>& cells, std::optional<TTableCell> current);
  // The selected cells that show now, row by row in the table's order.
  std::vector<TTableCell> SelectedCells() const;
  // The current cell where it shows now.
  std::optional<TTableCell> CurrentCell() const;
  // The foot's line: the figures of the selected value cells that hold whole numbers, with the sum of
  // their compared values while comparing (editor/selection_numbers.h); a selected compared cell stands
  // for the value beside it, each field counted once. Empty for no selection.
  std::u16string FootText() const;

  // A stored cell edit: changes exactly that field, with the refusals "Set" has (the same errors and
  // messages, nothing changed). A speed takes any whole number; a cell that is not Editable refuses.
  void EditCell(int row, int column, std::u16string_view text);

  // The window's editor over a value cell. While it is open with a text other than the cell's, as it
  // showed when the edit opened and as it shows now (and other than one that stores the value the field
  // holds), that text is typing the document counts, asks about before closing and stores before a
  // save, as it does a panel's; a change from elsewhere that reaches the field stores it first. An edit
  // the user left as it opened stores nothing, whatever changed under it. The window tells when the
  // editor opens (with the text it starts with), each change of its text, and how it ends.
  void OpenCellEdit(TTableCell cell, std::u16string_view text);
  void CellEditChange(std::u16string_view text);
  // Enter, or the editor lost the focus, or its window closes: the text is stored as EditCell stores it,
  // and the edit ends. A text the cell refuses raises its error and the edit stays open with the text.
  // An edit whose text is the cell's ends with nothing stored.
  void StoreCellEdit();
  // Esc: the edit ends and its text goes.
  void CancelCellEdit();
  // The cell an open edit is over; nothing when none is open. The row of an open edit shows whatever the
  // filter says until the edit ends. When the table shows again without an open edit (a save or a change
  // that reached the field stored it, a read replaced it), the window closes its editor.
  std::optional<TTableCell> EditedCell() const;
  // The text the open edit holds.
  const std::u16string& CellEditText() const;

  // Reads the source into records of its own, read only; "A file..." asks the view for the path first
  // (nothing happens on cancel). An error reaches the caller naming the file, and nothing changes.
  void CompareWith(TCompareSource source);
  void StopComparing();
  bool Comparing() const;
  // The window's title and the line above the table, naming the compared source while comparing.
  std::u16string Title() const;
  std::u16string SourceLine() const;
  // The compared values go into the cells' fields, or into all four fields of the rows of name cells,
  // as one change. A field without a line, in the file last read or in the compared source, refuses: the
  // take lists those fields and changes nothing.
  void TakeCompared(const std::vector<TTableCell>& cells);

  // The box's preview: every value that will change, old → new, one per line, then the cells passed over
  // ("Not changed: 3 cells hold no value"); a refusal, saying it will be refused; nothing before an
  // amount is typed, but for a selection without a value cell (kSelectValueCells).
  std::u16string BulkPreview(const std::vector<TTableCell>& cells, const TBulkChange& change) const;
  // Every value cell that holds a value changes, or none: a cell that holds no whole number, or whose
  // result does not fit, is listed in the EBoxError, as is an amount that is no number. Cells that hold
  // no value or have no line, and units never read, are passed over, as are name and compared cells; a
  // selection of no value cell is refused (kSelectValueCells), as is a change that would change nothing.
  void ChangeBy(const std::vector<TTableCell>& cells, const TBulkChange& change);

  // The cells as tab-separated lines ending in CR LF; with the header line when whole rows are given.
  // Cells that are not one block, every column of it in every row, are refused.
  std::u16string CopyText(const std::vector<TTableCell>& cells) const;
  // A block of such text into the value cells from the cell, right and down: every value is checked
  // first as an edit; with any refused, nothing is stored and one EBoxError lists the refused cells.
  // Refused as well: no text (kNoTextToPaste), and a block of more lines or cells than the table has.
  // A block whose first line is a header of the table's captions (House and Unit among them, as Copy of
  // whole rows writes it) pastes by unit instead, whatever the order of its rows or the table's: each line
  // names its unit by House and Unit; its name cells are checked, never stored; a value equal to the
  // current one, or an empty cell where the unit's field holds no value or has no line, changes nothing.
  void Paste(TTableCell at, std::u16string_view text);

  // CSV text (UTF-8 with or without a byte order mark, else Windows-1252; CR LF or LF) whose first record
  // names its columns, klvr-rules dump's ("index", "key", "Cost", "BuildTime", ...) or the table's
  // captions, into the units its rows name by key or by House and Unit, checked as a paste by header and
  // stored as one step, "import of 3 values from balance.csv". Nothing changes when anything is refused.
  // The number of values it changed.
  std::size_t ImportCsv(std::string_view bytes, std::u16string_view fileName);
  // The units read as CSV in klvr-rules dump's columns, the values a save would write: UTF-8 with a byte
  // order mark, records ending in CR LF.
  std::string ExportCsv() const;

 private:
  // The current records changed, were read or saved.
  void RecordsChanged();
  // The values shown follow every change, read and save; a comparison of the file read or saved reads it
  // again.
  void Follow(const TDocumentEvent& event);
  void CompareAgainIfOf(TRulesFile file);

  struct TUnitNames {
    std::u16string House, Category, Unit;
  };
  struct TKeptCell {
    int Unit;
    TColumnId Column;
  };
  // Changes checked all at once: what they would store, the preview's lines, and the cells refused.
  struct TCheckedChanges {
    TValueChanges Changes;
    std::vector<std::u16string> Lines;
    std::vector<std::u16string> Refused;
    std::vector<std::u16string> NotChanged;  // the cells passed over, counted: "3 cells hold no value"
    std::u16string Refusal;  // the whole refusal's text, where the changes are refused
    std::u16string Step;     // the step's name
  };

  const TUnit& Current(int unit) const;
  // The source's record of the unit; nullptr for a unit the source lacks.
  const TUnit* ComparedUnit(int unit) const;
  bool Differs(int unit, TField field) const;
  bool RowDiffers(int unit) const;
  int CompareCells(int a, int b, TColumnId key) const;
  bool RowShows(int unit) const;
  // "Atreides Palace", "Atreides Palace Speed".
  std::u16string UnitName(int unit) const;
  std::u16string CellName(int unit, TField field) const;
  // Whether the file last read has a line for the field of the unit, which a save can write.
  bool HasLineRead(int unit, TField field) const;
  // A value cell (not a compared one) of a unit read, whose field has no line in the file last read.
  bool LacksLine(int row, int column) const;
  // "Atreides Palace Speed has no line in rules.txt to save a value to".
  std::u16string NoLineRefusal(int unit, TField field) const;
  const std::u16string& Name(int unit, TColumnId column) const;
  // The change a cell edit makes, or the error it refuses with.
  TValueChange CellChange(int row, int column, std::u16string_view text) const;
  TCheckedChanges CheckedBulk(const std::vector<TTableCell>& cells, const TBulkChange& change) const;
  static std::u16string BulkRefusal(std::u16string_view what, const TCheckedChanges& checked);
  bool AnyValueCell(const std::vector<TTableCell>& cells) const;
  TCheckedChanges CheckedPaste(TTableCell at, std::u16string_view text) const;
  // A column of a block whose first line names its columns.
  enum class TBlockRole { Passed, Index, Key, Name, Value };
  struct TBlockColumn {
    TBlockRole Role;
    TColumnId Id;  // of a name or a value
    std::u16string Caption;
  };
  // The columns a paste's first line names: nothing unless every cell is a caption of the table as it
  // shows now, House and Unit among them. A compared column is passed over.
  std::optional<std::vector<TBlockColumn>> PastedHeader(const TTabLine& line) const;
  // The lines after the header, each into the unit it names.
  TCheckedChanges CheckedByHeader(const std::vector<TBlockColumn>& columns, const std::vector<TTabLine>& lines) const;
  // The change of a field of a unit, with a cell edit's refusals.
  TValueChange FieldChange(int unit, TField field, std::u16string_view text) const;
  void BuildColumns();
  void Arrange() const;
  // The rows, arranged again first when the records changed while no view was attached.
  const std::vector<int>& Rows() const;
  void Show();
  void ShowFoot();
  TKeptCell Kept(TTableCell cell) const;
  // Where a kept cell shows now; nothing where its unit or its column does not show.
  std::optional<TTableCell> Shown(const TKeptCell& cell) const;

  TDocument& document_;
  TUnitsView* view_ = nullptr;
  std::vector<TUnitNames> names_;  // by catalog index
  std::vector<TTableColumn> columns_;
  // The units shown, in order: arranged when next asked for after whatever they follow changed, so
  // that a run of changes, or changes while no view shows the table, sorts them once.
  mutable std::vector<int> rows_;
  mutable bool rowsStale_ = true;
  std::optional<TColumnId> sort_;
  bool ascending_ = true;
  std::u16string filter_;
  TTableFilter readFilter_;        // the last filter text read, which the rows follow
  std::u16string filterMessage_;   // why filter_ cannot be read
  bool onlyDifferences_ = false;
  std::vector<TKeptCell> selected_;
  std::optional<TKeptCell> current_;
  std::optional<TComparedValues> comparison_;
  std::u16string readFileName_;  // the file last read, as the status line names it: "rules.txt"
  TDocumentEvents::TSubscription following_;

  // The open cell edit, as the document's pending edits.
  class TCellEdit : public TPendingEdits {
   public:
    explicit TCellEdit(TUnitsTable& table) : table_(table) {}
    TFieldRefs PendingFields() const override;
    bool CanStorePendingEdits() const override;
    void StorePendingEdits() override { table_.StoreCellEdit(); }
    std::u16string PendingName() const override;

   private:
    TUnitsTable& table_;
  };
  struct TOpenCellEdit {
    TKeptCell Cell;
    std::u16string Text;
    std::u16string Opened;  // what the cell showed as the edit opened: a text the user left so is none
  };
  // The field of an open edit whose text is typing; nothing for none.
  std::optional<TFieldRef> PendingCellField() const;
  void EndCellEdit();
  std::optional<TOpenCellEdit> cellEdit_;
  TCellEdit pendingCell_{*this};
  TDocumentEvents::TSubscription cellEditFollowing_;  // a read ends an open edit before anyone counts it
};

}  // namespace klvr
