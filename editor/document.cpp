/*
 * Holds the current records beside a copy that counts as saved, and finds unsaved changes by
 * comparing the two instead of keeping a flag. ChangeValues, Undo and Redo all reach the records
 * through Apply, which sends one event before the store and one after it. A change outside an open
 * step is recorded at once; inside one, the old values gather in step_ until the outermost TStep
 * is destroyed and EndStep records them together. Pending typing that a change, an undo or a redo
 * would hit is stored first, so the history has to be looked at again afterwards.
 */
#include "editor/document.h"

#include <algorithm>
#include <utility>

#include "editor/unsaved_changes.h"

namespace klvr {

TFieldRefs FieldsOf(const TValueChanges& changes) {
  TFieldRefs fields;
  for (const TValueChange& change : changes) {
    const TFieldRef field{change.Unit, change.Field};
    if (std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
  }
  return fields;
}

TDocument::TDocument() {
  BuildCatalog(catalog_);
  SizeRecords(records_, catalog_);
  // Both copies start equal, so no unit counts as changed before the first read.
  savedUnits_ = records_.CurrentUnits;
}

void TDocument::ChangeValues(const TValueChanges& changes, std::u16string_view stepName, TChangeOrigin origin) {
  // Has to run before the old values are taken: undoing this change then brings back the stored
  // typing, not the value from before it.
  if (!step_ && origin != TChangeOrigin::Page) StorePendingEditsReachedBy(FieldsOf(changes));
  const TValueChanges before = FieldsAsTheyAre(records_.CurrentUnits, changes);
  if (step_) {
    for (const TValueChange& field : before) {
      const auto same = [&](const TValueChange& kept) { return kept.Unit == field.Unit && kept.Field == field.Field; };
      // Only the first old value of a field is kept. One that goes from 5 to 7 to 9 within the
      // step keeps 5, and a single undo returns to it.
      if (std::none_of(step_->Before.begin(), step_->Before.end(), same)) step_->Before.push_back(field);
    }
    step_->Names.emplace_back(stepName);
    Apply(changes, origin);
    return;
  }
  Apply(changes, origin);
  history_.Record(stepName, before, records_.CurrentUnits);
  lastStepName_ = stepName;
  events_.Notify(THistoryChanged{});
}

void TDocument::Apply(const TValueChanges& changes, TChangeOrigin origin) {
  const TFieldRefs fields = FieldsOf(changes);
  events_.Notify(TValuesWillChange{fields, origin});
  StoreUnit(records_, changes);
  events_.Notify(TValuesChanged{fields, origin});
}

TDocument::TStep TDocument::BeginStep(std::u16string name) {
  // The inner handle does nothing when destroyed and its name is dropped; the outer one still ends
  // the step.
  if (step_) return TStep(*this, false);
  step_.emplace(TOpenStep{std::move(name), {}, {}});
  return TStep(*this, true);
}

TDocument::TStep::~TStep() {
  if (opened_) document_.EndStep();
}

void TDocument::EndStep() {
  if (!step_) return;
  TOpenStep step = std::move(*step_);
  // Closed before anything is recorded or announced, so a change made by a listener of the event
  // below is not added to a step already finished.
  step_.reset();
  if (step.Names.empty()) return;
  // One change keeps its own name; two or more take the name given to BeginStep. Calls of
  // ChangeValues are counted here, not fields.
  const std::u16string& name = step.Names.size() == 1 ? step.Names.front() : step.Name;
  history_.Record(name, step.Before, records_.CurrentUnits);
  lastStepName_ = name;
  events_.Notify(THistoryChanged{});
}

void TDocument::Undo() {
  if (!CanUndo()) return;
  // Storing typing may add a step on top. The undo below then takes back that step, not the one
  // looked at here.
  StorePendingEditsReachedBy(FieldsOf(history_.NextUndo()));
  // The history has already moved when Apply sends its events, so a listener that asks CanUndo or
  // CanRedo gets the state after this undo.
  Apply(history_.Undo(), TChangeOrigin::Undo);
  events_.Notify(THistoryChanged{});
}

void TDocument::Redo() {
  if (!CanRedo()) return;
  StorePendingEditsReachedBy(FieldsOf(history_.NextRedo()));
  if (!CanRedo()) return;  // the typing stored was the latest change
  Apply(history_.Redo(), TChangeOrigin::Redo);
  events_.Notify(THistoryChanged{});
}

void TDocument::TakeRead(const TUnitRecords& read, TRulesFile file, bool whole) {
  for (int i = 0; i < static_cast<int>(savedUnits_.size()); ++i) {
    // The qualifier is needed: inside this method the plain name finds the member, which hides the
    // free function.
    klvr::TakeRead(records_, savedUnits_[i], catalog_, read, i);
  }
  // The steps hold values of the records just replaced, and undoing one would mix them into what
  // was read.
  history_.Clear();
  notSaved_.clear();
  lastRead_ = file;
  // A read that broke off still sets lastRead_ and clears the history, but the last event and its
  // file stay as they were.
  if (whole) {
    lastEvent_ = TFileEvent::Read;
    lastFile_ = file == TRulesFile::Startup ? TRulesFile::Working : file;
  }
  events_.Notify(THistoryChanged{});
  events_.Notify(TRulesRead{file, whole});
}

// A field the file got no line for keeps what it last held as saved, so that it stays marked.
void TDocument::TakeSave(TRulesFile file, const TFieldRefs& notWritten) {
  TFieldRefs written;
  // Starts from the current values and puts the older saved one back where no line was written:
  // saved 5 and current 7 stays 5, so the field still differs.
  TUnits saved = records_.CurrentUnits;
  for (int unit = 0; unit < static_cast<int>(savedUnits_.size()); ++unit) {
    for (const TFieldKey& key : kFieldKeys) {
      if (std::find(notWritten.begin(), notWritten.end(), TFieldRef{unit, key.Field}) != notWritten.end()) {
        saved[unit].Set(ValueOf(savedUnits_[unit], unit, key.Field));
      } else if (FieldChanged(records_.CurrentUnits[unit], savedUnits_[unit], key.Field)) {
        written.push_back({unit, key.Field});
      }
    }
  }
  // Replaced only after the loop, which compares against the old saved values to find the fields
  // written.
  savedUnits_ = std::move(saved);
  notSaved_ = notWritten;
  lastEvent_ = TFileEvent::Saved;
  lastFile_ = file;
  events_.Notify(TRulesSaved{file, std::move(written)});
}

TFieldRefs TDocument::NotSaved() const {
  TFieldRefs fields;
  for (const TFieldRef& field : notSaved_) {
    // A field set back to its saved value drops out here but stays in notSaved_, so it is listed
    // again if it changes once more.
    if (FieldChanged(records_.CurrentUnits.at(field.Unit), savedUnits_.at(field.Unit), field.Field)) {
      fields.push_back(field);
    }
  }
  return fields;
}

bool TDocument::UnitChanged(int index) const {
  return klvr::UnitChanged(records_.CurrentUnits.at(index), savedUnits_.at(index));
}

int TDocument::ChangedUnitCount() const {
  int count = 0;
  for (int i = 0; i < static_cast<int>(savedUnits_.size()); ++i) count += UnitChanged(i) ? 1 : 0;
  return count;
}

void TDocument::AddPendingEdits(TPendingEdits& edits) { pendingEdits_.push_back(&edits); }

// The list holds plain pointers and owns nothing, so a panel must be removed before it is
// destroyed.
void TDocument::RemovePendingEdits(TPendingEdits& edits) { std::erase(pendingEdits_, &edits); }

bool TDocument::HasPendingEdits() const {
  return std::any_of(pendingEdits_.begin(), pendingEdits_.end(),
                     [](const TPendingEdits* edits) { return !edits->PendingFields().empty(); });
}

int TDocument::PendingUnitCount() const {
  std::vector<int> units;
  for (const TPendingEdits* edits : pendingEdits_) {
    for (const TFieldRef& field : edits->PendingFields()) {
      // Counts a unit once, even when two panels hold typing for it.
      if (std::find(units.begin(), units.end(), field.Unit) == units.end()) units.push_back(field.Unit);
    }
  }
  return static_cast<int>(units.size());
}

void TDocument::StorePendingEdits(std::u16string name) {
  // Must live to the end of the method, so that what each panel stores joins one step. If a panel
  // throws, its destructor still records what the earlier ones stored.
  const TStep step = BeginStep(std::move(name));
  for (TPendingEdits* edits : pendingEdits_) {
    if (!edits->PendingFields().empty()) edits->StorePendingEdits();
  }
}

// Typing that "Set" would refuse stays in its field, as it would after a click on "Set".
bool TDocument::StorePendingEditsReachedBy(const TFieldRefs& fields) {
  bool stored = false;
  for (TPendingEdits* edits : pendingEdits_) {
    const TFieldRefs pending = edits->PendingFields();
    // One shared field is enough, and the panel then stores all its pending edits, not just that
    // field.
    const bool reached = std::any_of(pending.begin(), pending.end(), [&](const TFieldRef& field) {
      return std::find(fields.begin(), fields.end(), field) != fields.end();
    });
    if (reached && edits->CanStorePendingEdits()) {
      edits->StorePendingEdits();
      stored = true;
    }
  }
  return stored;
}

std::u16string TDocument::UndoName() const {
  // Only the fields are needed, so the step's values are not unpacked just to find a name. With
  // nothing to undo the list is empty and no typing matches.
  const TFieldRefs fields = FieldsOf(history_.NextUndoFields());
  std::u16string typing;
  for (const TPendingEdits* edits : pendingEdits_) {
    const TFieldRefs pending = edits->PendingFields();
    const bool reached = std::any_of(pending.begin(), pending.end(), [&](const TFieldRef& field) {
      return std::find(fields.begin(), fields.end(), field) != fields.end();
    });
    // Goes through the panels in the order StorePendingEditsReachedBy does, so the last match is
    // the step that ends on top and is undone first.
    if (reached && edits->CanStorePendingEdits()) typing = edits->PendingName();
  }
  return typing.empty() ? std::u16string(history_.UndoName()) : typing;
}

bool TDocument::HasUnsavedWork() const { return ChangedUnitCount() > 0 || HasPendingEdits(); }

}  // namespace klvr
