/*
 * Takes the folder lock for a save and picks the scratch name the new text goes through. Links are
 * resolved first, so that the lock and the scratch file both belong to the folder of the file
 * really replaced. Both names pass through NameBesideTarget, which keeps them apart from the
 * target.
 */
#include "rules/rules_save_lock.h"

#include <algorithm>
#include <thread>

#include "rules/errors.h"

namespace klvr {
namespace {

namespace fs = std::filesystem;

template <class C>
C AsciiLower(C c) {
  return c >= 'A' && c <= 'Z' ? static_cast<C>(c - 'A' + 'a') : c;
}

bool SameNameIgnoringCase(const fs::path& a, const fs::path& b) {
  const fs::path::string_type& x = a.native();
  const fs::path::string_type& y = b.native();
  return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                    [](auto c, auto d) { return AsciiLower(c) == AsciiLower(d); });
}

// A file of the save's own beside the file that is finally replaced, so the rename never crosses folders,
// and never the replaced file itself, which is removed or deleted on close under such a name.
fs::path NameBesideTarget(TFileService& files, const fs::path& target, const fs::path& name) {
  fs::path chosen = target.parent_path() / name;
  // Two names can differ in more than case and still reach one file, hence the second test. With
  // target "rules.ini", the name "RULES.INI" becomes "RULES.INI~".
  if (SameNameIgnoringCase(name, target.filename()) || files.NameTheSameFile(chosen, target)) chosen += "~";
  return chosen;
}

std::unique_ptr<TFolderHold> WaitForFolderLock(TFileService& files, const fs::path& source, const fs::path& target,
                                               const fs::path& temp, std::chrono::milliseconds patience) {
  constexpr std::chrono::milliseconds kRetryInterval{20};
  fs::path lockName = temp.filename();
  lockName = NameBesideTarget(files, target, lockName += ".lock").filename();
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Tried before the deadline is looked at, so a patience of zero still gets one attempt.
    if (std::unique_ptr<TFolderHold> lock = files.TryLockFolder(target.parent_path(), lockName)) return lock;
    if (std::chrono::steady_clock::now() >= deadline) {
      throw ESaveBusyError(source.filename().string() + " is being saved by another program");
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
}

}  // namespace

// Members are initialized in declaration order: lock_ needs target_, and scratch_ is chosen only
// once the lock is held. When the wait runs out, the constructor throws and no object exists.
TRulesSaveLock::TRulesSaveLock(const fs::path& source, const fs::path& temp, std::chrono::milliseconds patience,
                               TFileService& files)
    : files_(files),
      source_(source),
      target_(files.ResolveLinks(source)),
      lock_(WaitForFolderLock(files, source_, target_, temp, patience)),
      scratch_(NameBesideTarget(files, target_, temp.filename())) {}

}  // namespace klvr
