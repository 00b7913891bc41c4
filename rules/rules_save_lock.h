// The right to save a rules file: the folder's lock, and the names of the files the save goes through.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "rules/file_io.h"

namespace klvr {

// How long a save waits for another save of the same folder to finish.
inline constexpr std::chrono::milliseconds kSavePatience{2000};

// While held, no other save of its folder runs, in this process or another. WriteRules takes it itself; a
// caller that reads the file before saving it takes it before the read, so that no other save lands
// between the two. Waits up to patience for another save to finish, then is ESaveBusyError "<name> is
// being saved by another program".
class TRulesSaveLock {
 public:
  // When source is a symbolic link, the file it points to is the one replaced, through a scratch file of
  // temp's name beside it. A file that is itself named like the scratch file, in any case, is saved
  // through the scratch name with "~" added, so that the scratch file is never the file being saved.
  // The save then goes through files, the platform's own unless a fuzz target or a test gives others.
  TRulesSaveLock(const std::filesystem::path& source, const std::filesystem::path& temp,
                 std::chrono::milliseconds patience = kSavePatience, TFileService& files = PlatformFiles());

  const std::filesystem::path& Source() const { return source_; }
  const std::filesystem::path& Target() const { return target_; }
  const std::filesystem::path& Scratch() const { return scratch_; }
  TFileService& Files() const { return files_; }

 private:
  TFileService& files_;
  std::filesystem::path source_;
  std::filesystem::path target_;
  std::unique_ptr<TFolderHold> lock_;
  std::filesystem::path scratch_;
};

}  // namespace klvr
