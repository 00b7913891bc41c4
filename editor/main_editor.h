// What the main window does with the program-wide state it owns: starting the rules data, and the
// reads that must show every page's unit again.
#pragma once

#include <functional>
#include <span>

#include "editor/page_editor.h"
#include "rules/catalog.h"
#include "rules/records.h"

namespace klvr {

// The catalog and both record arrays sized to it; nothing is read.
void StartRulesData(TUnitCatalog& catalog, TUnitRecords& records);

// Runs a read into the records; then every page shows its unit again, also after a read that failed
// part-way, so that "Set" never stores what a panel showed from before the read.
void ReadIntoRecords(std::span<TPageEditor* const> pages, const std::function<void()>& read);

}  // namespace klvr
