// The game's data folder, found through the game's registry entry, and the three file commands of the
// File menu. Paths here are Windows paths in the ANSI code page; they reach the disk through HostPath.
#pragma once

#include <stdexcept>
#include <string>

#include "rules/catalog.h"
#include "rules/records.h"

namespace klvr {

// A folder path that leaves nothing to create a folder from.
class EFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game's data folder: the registry's installation path without its program file name, followed by
// "Data\Model\"; the relative "Data\Model\" when the registry names no installation.
std::string GetGameDataDir();  // Windows form, ends with a backslash

// Creates a folder and its missing parents. An empty path at any level is EFolderError("Unable to create
// directory"); a folder that cannot be created is left to the file operations that follow.
void ForceFolder(const std::string& windowsPath);

// Creates the game's data folder when missing and places the working directory's "Rules.txt" and
// "ArtIni.txt" there where the folder has none of that name.
std::string PrepareGameDataDir();  // returns the dir it prepared (Windows form)

void LoadFromGame(const TUnitCatalog& catalog, TUnitRecords& records);          // "Read from kelvar"
void SaveLocal(const TUnitCatalog& catalog, const TUnitRecords& records);       // "Save file"
void SaveToGame(const TUnitCatalog& catalog, const TUnitRecords& records);      // "Save to kelvar"
void ReadStartupRules(const TUnitCatalog& catalog, TUnitRecords& records);      // "rules.txt" of the working dir

}  // namespace klvr
