// The names of the files the editor keeps in the working directory and in the game's data folder.
#pragma once

namespace klvr {

inline constexpr char kRulesFileName[] = "Rules.txt";
inline constexpr char kScratchFileName[] = "Rules2.txt";
inline constexpr char kArtIniFileName[] = "ArtIni.txt";
// The start-up read names the working directory's rules file in lower case; names match in any case.
inline constexpr char kStartupRulesFileName[] = "rules.txt";

}  // namespace klvr
