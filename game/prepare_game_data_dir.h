// Preparing the game's data folder for the file commands that work in it.
#pragma once

#include <string>

namespace klvr {

// Creates the game's data folder when missing and places the working directory's "Rules.txt" and
// "ArtIni.txt" there where the folder has none of that name.
std::string PrepareGameDataDir();  // returns the dir it prepared (Windows form)

}  // namespace klvr
