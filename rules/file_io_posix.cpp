// File services on POSIX systems.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "rules/errors.h"
#include "rules/file_io.h"

namespace klvr {
namespace {

bool ParentFolderExists(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path parent = path.parent_path();
  return parent.empty() || std::filesystem::is_directory(parent, ec);
}

TIoCause CauseOf(int err, const std::filesystem::path& path) {
  switch (err) {
    case ENOENT: return ParentFolderExists(path) ? TIoCause::FileNotFound : TIoCause::InvalidFilename;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return TIoCause::InvalidFilename;
    case EMFILE:
    case ENFILE: return TIoCause::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
    case EBUSY: return TIoCause::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return TIoCause::DiskFull;
    default: return TIoCause::Other;
  }
}

[[noreturn]] void ThrowErrno(int err, const std::filesystem::path& path) { throw EInOutError(CauseOf(err, path), err); }

int OpenOrThrow(const std::filesystem::path& path, int flags, mode_t mode = 0) {
  if (path.empty()) throw EInOutError(TIoCause::InvalidFilename, ENOENT);
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowErrno(errno, path);
  return fd;
}

void SyncFolderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = OpenOrThrow(folder, O_RDONLY | O_DIRECTORY);
  const int result = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the rename is then as durable as they make it.
  if (result != 0 && err != EINVAL && err != ENOTSUP) ThrowErrno(err, folder);
}

// Opening a FIFO for reading would wait for a writer, so the open does not block, and the file is refused
// unless it is regular; a folder would fail only at the first read.
int OpenRegularFile(const std::filesystem::path& path) {
  const int fd = OpenOrThrow(path, O_RDONLY | O_NONBLOCK);
  struct stat fileStat {};
  if (::fstat(fd, &fileStat) != 0 || !S_ISREG(fileStat.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    throw EInOutError(TIoCause::AccessDenied, EACCES);
  }
  return fd;
}

// A save puts a new file in the target's place, which the folder's write permission alone allows; it
// must not take over a file that its user may not write. Nor one that nobody may write: Windows keeps
// such a file, and so does the save here, also for root, whom the permission bits do not stop.
bool MayReplace(const std::filesystem::path& target, const struct stat& targetStat) {
  if ((targetStat.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// A privileged saver gives the new file the target's owner and group, a member of the target's group that
// group; otherwise the file stays this process's, as any new file would be.
void TakeOverOwnership(int fd, const struct stat& target) {
  if (target.st_uid == ::geteuid() && target.st_gid == ::getegid()) return;
  if (::fchown(fd, target.st_uid, target.st_gid) == 0) return;
  [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), target.st_gid);
}

}  // namespace

TInputFile::TInputFile(const std::filesystem::path& path) : handle_(OpenRegularFile(path)) {
  // Read once from start to end: a larger read-ahead, and no advice taken is no fault.
  [[maybe_unused]] const int ignored = ::posix_fadvise(handle_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

TInputFile::~TInputFile() { ::close(handle_); }

std::size_t TInputFile::Read(char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(handle_, data, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw EInOutError(CauseOf(errno, {}), errno);
  }
}

void TInputFile::Rewind() {
  if (::lseek(handle_, 0, SEEK_SET) != 0) throw EInOutError(CauseOf(errno, {}), errno);
}

TOutputFile::TOutputFile(const std::filesystem::path& path, std::size_t bufferSize)
    : path_(path), handle_(-1), buffer_(std::max<std::size_t>(bufferSize, 1)),
      directWriteSize_(std::min(kDirectWriteSize, buffer_.size())) {
  // Removing first means a link named like the scratch file is replaced, never written through.
  if (!path.empty() && ::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno(errno, path);
  handle_ = OpenOrThrow(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
}

TOutputFile::~TOutputFile() {
  Close();
  if (!committed_) ::unlink(path_.c_str());
}

void TOutputFile::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(handle_, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, path_);
    }
    data += put;
    size -= static_cast<std::size_t>(put);
    written_ += static_cast<std::uint64_t>(put);
  }
  StartWritingToDisk();
}

void TOutputFile::StartWritingToDisk() noexcept {
#ifdef SYNC_FILE_RANGE_WRITE
  // The disk takes what is written while the save goes on, so the fsync at the end waits for little.
  // Only a start: a failure to write back is the fsync's to report.
  constexpr std::uint64_t kStep = 8 << 20;
  if (written_ - startedToDisk_ < kStep) return;
  [[maybe_unused]] const int ignored = ::sync_file_range(handle_, static_cast<off_t>(startedToDisk_),
                                                         static_cast<off_t>(written_ - startedToDisk_),
                                                         SYNC_FILE_RANGE_WRITE);
  startedToDisk_ = written_;
#endif
}

void TOutputFile::Close() noexcept {
  if (open_) ::close(handle_);
  open_ = false;
}

void TOutputFile::ReplaceTarget(const std::filesystem::path& target) {
  Flush();
  struct stat targetStat {};
  if (::stat(target.c_str(), &targetStat) != 0) ThrowErrno(errno, target);
  if (!MayReplace(target, targetStat)) throw EInOutError(TIoCause::AccessDenied, EACCES);
  // The owner first: a change of owner clears the set-id bits that the mode then gives back.
  TakeOverOwnership(handle_, targetStat);
  if (::fchmod(handle_, targetStat.st_mode & 07777) != 0) ThrowErrno(errno, path_);
  MoveIntoPlace(target);
}

void TOutputFile::CreateTarget(const std::filesystem::path& target) {
  Flush();
  MoveIntoPlace(target);
}

void TOutputFile::MoveIntoPlace(const std::filesystem::path& target) {
  if (::fsync(handle_) != 0) ThrowErrno(errno, path_);
  const int closed = ::close(handle_);
  open_ = false;
  if (closed != 0 && errno != EINTR) ThrowErrno(errno, path_);
  if (::rename(path_.c_str(), target.c_str()) != 0) ThrowErrno(errno, target);
  committed_ = true;
  SyncFolderOf(target);
}

std::optional<TFolderLock> TFolderLock::TryLock(const std::filesystem::path& folder,
                                               const std::filesystem::path& /*lockName*/) {
  const std::filesystem::path opened = folder.empty() ? std::filesystem::path(".") : folder;
  int fd;
  do fd = ::open(opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  // A missing folder is a path not found, as for the file in it.
  if (fd < 0) throw EInOutError(errno == ENOENT ? TIoCause::InvalidFilename : CauseOf(errno, opened), errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return TFolderLock(fd);
  const int err = errno;
  // NFS takes flock for a byte-range lock, which a folder open for reading cannot hold; there a save
  // goes on unlocked, as it would on a file system without locks, rather than not at all.
  if (err == EBADF || err == ENOLCK || err == EOPNOTSUPP || err == EINVAL) return TFolderLock(fd);
  ::close(fd);
  if (err == EWOULDBLOCK) return std::nullopt;
  ThrowErrno(err, opened);
}

TFolderLock::TFolderLock(TFolderLock&& other) noexcept : handle_(other.handle_), held_(other.held_) {
  other.held_ = false;
}

TFolderLock::~TFolderLock() {
  if (held_) ::close(handle_);  // which ends the lock
}

bool NameTheSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat aStat {}, bStat {};
  return ::lstat(a.c_str(), &aStat) == 0 && ::lstat(b.c_str(), &bStat) == 0 && aStat.st_dev == bStat.st_dev &&
         aStat.st_ino == bStat.st_ino;
}

TWriteBlock WhyNotWritable(const std::filesystem::path& file) {
  const std::filesystem::path target = ResolveLinks(file);
  struct stat targetStat {};
  if (::stat(target.c_str(), &targetStat) == 0 && !MayReplace(target, targetStat)) return TWriteBlock::ReadOnlyFile;
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return TWriteBlock::ReadOnlyFolder;
  return TWriteBlock::None;
}

std::filesystem::path ResolveLinks(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path resolved = std::filesystem::canonical(path, ec);
  return ec ? path : resolved;
}

}  // namespace klvr
