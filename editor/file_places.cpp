#include "editor/file_places.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "editor/error_text.h"
#include "editor/field_text.h"
#include "game/force_folder.h"
#include "game/game_data_dir.h"
#include "game/game_files.h"
#include "game/host_path.h"
#include "game/registry.h"
#include "rules/errors.h"
#include "rules/file_io.h"

namespace klvr {
namespace {

bool IsRootedWindowsPath(std::string_view path) {
  return path.starts_with("\\\\") || (path.size() >= 3 && path[1] == ':' && path[2] == '\\');
}

std::u16string HostPathText(const std::string& windowsPath) {
  std::filesystem::path path = std::filesystem::absolute(HostPath(windowsPath));
  if (!path.has_filename()) path = path.parent_path();  // a folder without its closing separator
  return SpelledAsOnDisk(path).u16string();
}

// A rooted Windows path with its file name as the entry on disk spells it ("rules.txt" for "Rules.txt"),
// where one exists; a path that names no place on this host keeps the name given.
std::u16string WithFileNameAsOnDisk(const std::string& windowsPath) {
  std::u16string shown = FieldText(windowsPath);
  const std::size_t separator = shown.find_last_of(u'\\');
  const std::size_t nameLength = shown.size() - (separator == std::u16string::npos ? 0 : separator + 1);
  if (nameLength == 0) return shown;  // a folder
  std::u16string onDisk;
  try {
    onDisk = SpelledAsOnDisk(HostPath(windowsPath)).filename().u16string();
  } catch (const EHostPathError&) {
    return shown;
  }
  if (onDisk.size() == nameLength) shown.replace(shown.size() - nameLength, nameLength, onDisk);
  return shown;
}

// A Windows path as the user knows it: the game's path as the registry gives it, its file named as on
// disk; a relative one, which lies in the working directory, as this host names it in full.
std::u16string UserPathOf(const std::string& windowsPath) {
  if (IsRootedWindowsPath(windowsPath)) return WithFileNameAsOnDisk(windowsPath);
  return HostPathText(windowsPath);
}

// Where a denied file lies: the game's Windows path is followed by this host's, where the two differ.
std::u16string BothPathsOf(const std::string& windowsPath) {
  const std::u16string user = UserPathOf(windowsPath);
  const std::u16string host = HostPathText(windowsPath);
  return user == host ? user : user + u" (" + host + u")";
}

std::string WindowsPathOf(TRulesFile file) {
  switch (file) {
    case TRulesFile::Startup: return kStartupRulesFileName;
    case TRulesFile::Working: return kRulesFileName;
    case TRulesFile::Game: break;
  }
  return GetGameDataDir() + kRulesFileName;
}

std::string FolderOf(const std::string& windowsPath) {
  const std::size_t separator = windowsPath.find_last_of('\\');
  return separator == std::string::npos ? std::string(".\\") : windowsPath.substr(0, separator + 1);
}

// Without the game's entry its data folder is looked for below the working folder, which the user may
// not expect: the box says so, and where.
std::u16string MissingEntryText() {
  const std::optional<std::filesystem::path> registry = MachineRegistryFile();
  return u"The game's registry entry " + FieldText(GameEntryName()) + u", was not found" +
         (registry ? u" in " + registry->u16string() : u"") +
         u", so its data folder was looked for below the working folder: " + UserPathOf(GetGameDataDir());
}

std::u16string DeniedSaveText(const std::string& windowsPath) {
  switch (WhyNotWritable(HostPath(windowsPath))) {
    case TWriteBlock::ReadOnlyFile: return u"The file is read-only: " + BothPathsOf(windowsPath);
    case TWriteBlock::ReadOnlyFolder: return u"The folder may not be written: " + BothPathsOf(FolderOf(windowsPath));
    case TWriteBlock::None: break;
  }
  return BothPathsOf(windowsPath);
}

std::u16string RegistryErrorText() {
  const std::optional<std::filesystem::path> registry = MachineRegistryFile();
  return u"In the registry key " + FieldText(GameEntryName().substr(0, GameEntryName().find(','))) +
         (registry ? u", in " + registry->u16string() : u"");
}

bool IsAccessDenied(const std::exception& error) {
  const auto* io = dynamic_cast<const EInOutError*>(&error);
  return io != nullptr && io->Cause() == TIoCause::AccessDenied;
}

std::u16string PlaceOf(TRulesFile file, TFileUse use, const std::exception& error) {
  if (dynamic_cast<const ERegistryError*>(&error) != nullptr) return RegistryErrorText();
  const bool folderError = file == TRulesFile::Game && dynamic_cast<const EFolderError*>(&error) != nullptr;
  const std::string path = WindowsPathOf(file);
  std::u16string place = folderError ? UserPathOf(GetGameDataDir())
                         : use == TFileUse::Save && IsAccessDenied(error) ? DeniedSaveText(path)
                                                                           : UserPathOf(path);
  if (file == TRulesFile::Game && !HasGameEntry()) {
    place = folderError ? MissingEntryText() : MissingEntryText() + u"\n" + place;
  }
  return place;
}

}  // namespace

std::filesystem::path HostPathOf(TRulesFile file) { return HostPath(WindowsPathOf(file)); }

std::u16string UserPath(TRulesFile file) { return UserPathOf(WindowsPathOf(file)); }

std::u16string FileNameIn(std::u16string_view userPath) {
  const std::size_t separator = userPath.find_last_of(u"/\\");
  return std::u16string(separator == std::u16string_view::npos ? userPath : userPath.substr(separator + 1));
}

void ConcerningFile(TRulesFile file, TFileUse use, const std::function<void()>& command) {
  try {
    command();
  } catch (const EPlaceError&) {
    throw;
  } catch (const std::exception& error) {
    const std::exception_ptr original = std::current_exception();
    std::u16string place;
    try {
      place = PlaceOf(file, use, error);
    } catch (const std::exception&) {
      std::rethrow_exception(original);  // the place is not to be known
    }
    throw EPlaceError(ErrorMessage(error), std::move(place));
  }
}

}  // namespace klvr
