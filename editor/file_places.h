// The rules files the commands work on, as the user knows them, and what the error box says below an
// error's message about the file, the folder or the registry entry it concerns.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace klvr {

enum class TRulesFile { Startup, Working, Game };

// A rules file as the user knows it: the game's by the Windows path the registry gives, the working
// directory's by this host's full path.
std::u16string UserPath(TRulesFile file);

// The file's name in a path as UserPath gives it ("rules.txt" of ".../rules.txt" or "C:\\...\\Rules.txt").
std::u16string FileNameIn(std::u16string_view userPath);

// A rules file on this host: the working directory's, or the game's in the folder its registry entry names.
std::filesystem::path HostPathOf(TRulesFile file);

// What a command does with its file: a save is told apart, as it may be refused the file or its folder.
enum class TFileUse { Read, Save };

// Runs a file command; an error it raises is given what the box says below its message (EPlaceError):
// the rules file, or the game's data folder for a folder that could not be made; why a save was denied
// its file; where the game's registry entry was looked for when it is missing, or which key holds a value
// of the wrong type.
void ConcerningFile(TRulesFile file, TFileUse use, const std::function<void()>& command);

}  // namespace klvr
