// The user's state, one document for the whole program: the catalog, both record arrays, what this run
// last read from or wrote to a file, the steps Undo and Redo go through, the file worked on, and the pending
// edits the panels hold. Every change to it is published as one typed event; the pages, the table of all
// units, the status line and the Edit menu subscribe and follow, so nothing that changes values needs to
// know who shows them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "editor/change_history.h"
#include "editor/file_places.h"
#include "editor/notifier.h"
#include "rules/catalog.h"
#include "rules/records.h"

namespace klvr {

// Where a change of values came from.
enum class TChangeOrigin { Page, Cell, Paste, BulkChange, TakeCompared, Patch, Undo, Redo };

// One field of one unit.
struct TFieldRef {
  int Unit;
  TField Field;
  bool operator==(const TFieldRef&) const = default;
};
using TFieldRefs = std::vector<TFieldRef>;

// The current values of these fields are about to change: a panel sees its typing as it stands before.
struct TValuesWillChange {
  TFieldRefs Fields;
  TChangeOrigin Origin;
};
// The current values of these fields changed (a field may hold what it held before).
struct TValuesChanged {
  TFieldRefs Fields;
  TChangeOrigin Origin;
};
// A read replaced the records with what the file gave; whole is false when it broke off with an error.
struct TRulesRead {
  TRulesFile File;
  bool Whole;
};
// The current records were written into the file; written names the fields that held unsaved changes.
struct TRulesSaved {
  TRulesFile File;
  TFieldRefs Written;
};
// What Undo and Redo would take changed.
struct THistoryChanged {};
// A panel's pending edits changed: the user typed, or moved a slider.
struct TPendingEditsChanged {};

using TDocumentEvent =
    std::variant<TValuesWillChange, TValuesChanged, TRulesRead, TRulesSaved, THistoryChanged, TPendingEditsChanged>;
using TDocumentEvents = TNotifier<TDocumentEvent>;

// What this run last did with a file, which the status line tells.
enum class TFileEvent { NoneRead, Read, Saved };

// A panel's typing, or a slider's move, that "Set" has not stored: the document's to ask about and store.
class TPendingEdits {
 public:
  virtual ~TPendingEdits() = default;
  // The fields that hold them; none when there are none.
  virtual TFieldRefs PendingFields() const = 0;
  // Whether "Set" would store them, or refuse a text the file cannot hold.
  virtual bool CanStorePendingEdits() const = 0;
  // Stores them as "Set" would; a text the file cannot hold is refused with its error and stays.
  virtual void StorePendingEdits() = 0;
  // What the user calls them, for the Edit menu: "typing in Atreides Scout Cost".
  virtual std::u16string PendingName() const = 0;
};

class TDocument {
 public:
  // The catalog built and both record arrays sized to it; nothing is read.
  TDocument();

  const TUnitCatalog& Catalog() const { return catalog_; }
  const TUnitRecords& Records() const { return records_; }
  // Per unit, its values as this run last read them from or wrote them to a file.
  const TUnits& SavedUnits() const { return savedUnits_; }
  TDocumentEvents& Events() { return events_; }

  // Every change to the current records outside a read goes through here, as one step named by stepName
  // ("Set Sand bike", "paste of 12 values") unless a step is open, which it becomes part of. The latest
  // change wins and none is dropped: a change from anywhere but a page that reaches a field holding a
  // panel's pending typing first stores that typing, as "Set" would, as a step of its own.
  void ChangeValues(const TValueChanges& changes, std::u16string_view stepName, TChangeOrigin origin);

  // What one user action changes is one step, however many changes it makes: open while this lives. A
  // step of one change keeps that change's name; one of several takes name ("typing stored by Save file").
  // A step begun while another is open is part of that one.
  class TStep {
   public:
    TStep(const TStep&) = delete;
    TStep& operator=(const TStep&) = delete;
    ~TStep();

   private:
    friend class TDocument;
    TStep(TDocument& document, bool opened) : document_(document), opened_(opened) {}
    TDocument& document_;
    bool opened_;  // a step begun inside another is part of it
  };
  [[nodiscard]] TStep BeginStep(std::u16string name);

  // Undo and Redo: the fields of the last step done, or of the next one undone, take the values they had
  // before it, or after it. A read leaves nothing to undo; a save leaves the steps. Typing in a field that
  // they reach is stored first, as a step that Undo then takes back and that leaves nothing to redo, as
  // typing after an undo does in any editor.
  void Undo();
  void Redo();
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  // An undo whose step reaches typing that can be stored takes back that typing, stored first: then the
  // typing is what it names ("typing in Atreides Scout Cost"), the last of such as they are stored.
  std::u16string UndoName() const;
  std::u16string_view RedoName() const { return history_.RedoName(); }
  // The name of the step that last changed the current records; empty before any.
  const std::u16string& LastStepName() const { return lastStepName_; }

  // A read into empty records, whole or broken off, holds exactly what the file gave: that goes into the
  // records and counts as saved, and nothing is left to undo.
  void TakeRead(const TUnitRecords& read, TRulesFile file, bool whole);
  // The current records were written into file: they count as saved, but for the fields notWritten,
  // which the file has no line for and which stay unsaved.
  void TakeSave(TRulesFile file, const TFieldRefs& notWritten = {});
  // The fields the last save could not write, as the file has no line for them, that still hold that
  // unsaved change; none after a read.
  TFieldRefs NotSaved() const;
  // What the status line tells: the file of the last read or save, and which; a start-up read that found
  // nothing counts as none.
  TFileEvent LastEvent() const { return lastEvent_; }
  TRulesFile LastFile() const { return lastFile_; }
  // The file the records were last read from, whose values a patch's old values are checked against.
  TRulesFile LastRead() const { return lastRead_; }

  // A unit changed since this run last read or saved it.
  bool UnitChanged(int index) const;
  int ChangedUnitCount() const;

  // The panels whose typing counts as unsaved work, registered while they live.
  void AddPendingEdits(TPendingEdits& edits);
  void RemovePendingEdits(TPendingEdits& edits);
  bool HasPendingEdits() const;
  // How many units hold pending edits.
  int PendingUnitCount() const;
  // Every panel's pending edits stored as one step, named name when several panels held some.
  void StorePendingEdits(std::u16string name);
  // The pending edits that reach any of the fields stored, each panel's as a step of its own, where they
  // can be; true when any was.
  bool StorePendingEditsReachedBy(const TFieldRefs& fields);
  // A panel tells that its pending edits changed.
  void PendingEditsChanged() { events_.Notify(TPendingEditsChanged{}); }
  // A unit changed, or a panel's pending edits.
  bool HasUnsavedWork() const;

 private:
  struct TOpenStep {
    std::u16string Name;
    TValueChanges Before;  // each field as it was before the step's first change of it
    std::vector<std::u16string> Names;
  };
  void EndStep();
  void Apply(const TValueChanges& changes, TChangeOrigin origin);

  TUnitCatalog catalog_;
  TUnitRecords records_;
  TUnits savedUnits_;
  TChangeHistory history_;
  std::u16string lastStepName_;
  std::optional<TOpenStep> step_;
  TFileEvent lastEvent_ = TFileEvent::NoneRead;
  TRulesFile lastFile_ = TRulesFile::Working;  // a save before closing goes there
  TRulesFile lastRead_ = TRulesFile::Startup;
  TFieldRefs notSaved_;  // what the last save could not write
  std::vector<TPendingEdits*> pendingEdits_;
  TDocumentEvents events_;
};

// The fields the changes name, each once and in their order.
TFieldRefs FieldsOf(const TValueChanges& changes);

}  // namespace klvr
