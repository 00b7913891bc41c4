// Where a Windows path of the game lies on this host. The editor composes every path in Windows form
// (backslashes, drive letters, file names in any case) and maps it here just before it is used.
#pragma once

#include <filesystem>
#include <string>

#include "rules/errors.h"

namespace klvr {

// A Windows path that names no place on this host.
class EHostPathError : public EError {
 public:
  using EError::EError;
};

// The host's path for a Windows path ("C:\\Games\\Kelvar\\Data\\Model\\", "Data\\Model\\", "Rules.txt").
// On Windows the path as it stands. Elsewhere a drive letter is the Wine prefix's drive of that letter,
// a relative path stays relative to the current directory, and each component takes the spelling of the
// entry that exists under another case, as Windows would find it; what does not exist keeps the spelling
// given. In a path from a root, "." and ".." are resolved as Windows resolves them, never above the root.
// A network path ("\\\\server\\share\\...") is that share in the prefix's "dosdevices\\unc" folder, and
// EHostPathError where the prefix has none.
std::filesystem::path HostPath(const std::string& windowsPath);

// A host path with its file name spelled as the entry on disk is, where one exists under another case
// ("rules.txt" for "Rules.txt"): what the user is shown names the file as a folder listing does. On
// Windows, which finds a file under any case, the entry's own name; elsewhere HostPath spelled it so.
std::filesystem::path SpelledAsOnDisk(const std::filesystem::path& path);

// A path of this host as a program's command line gives it: on Windows text in the ANSI code page,
// converted as the ANSI file functions convert it; elsewhere the bytes as they stand.
std::filesystem::path NativePath(const std::string& text);

// A path as text for the console, the inverse of NativePath.
std::string NativeText(const std::filesystem::path& path);

}  // namespace klvr
