// The game's data folder, found through the game's registry entry. Paths here are Windows paths in the
// ANSI code page; they reach the disk through HostPath.
#pragma once

#include <string>

namespace klvr {

// The game's data folder: the registry's installation path without its program file name, followed by
// "Data\Model\"; the relative "Data\Model\" when the registry names no installation.
std::string GetGameDataDir();  // Windows form, ends with a backslash

// Whether the registry holds the game's installation path, as a value of any type.
bool HasGameEntry();

// The game's registry entry as a message names it: the key, then the value's name.
std::string GameEntryName();

}  // namespace klvr
