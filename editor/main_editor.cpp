#include "editor/main_editor.h"

namespace klvr {

void StartRulesData(TUnitCatalog& catalog, TUnitRecords& records) {
  BuildCatalog(catalog);
  SizeRecords(records, catalog);
}

void ReadIntoRecords(std::span<TPageEditor* const> pages, const std::function<void()>& read) {
  const auto showUnitsAgain = [pages] {
    for (TPageEditor* page : pages) page->ShowUnitAgain();
  };
  try {
    read();
  } catch (...) {
    showUnitsAgain();
    throw;
  }
  showUnitsAgain();
}

}  // namespace klvr
