// File services on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

TInputFile::TInputFile(const std::filesystem::path& path) : handle_(OpenOrThrow(path, O_RDONLY)) {}

TInputFile::~TInputFile() { ::close(handle_); }

std::size_t TInputFile::Read(char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(handle_, data, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw EInOutError(CauseOf(errno, {}), errno);
  }
}

TOutputFile::TOutputFile(const std::filesystem::path& path)
    : path_(path), handle_(-1), buffer_(kBufferSize) {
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
  }
}

void TOutputFile::Close() noexcept {
  if (open_) ::close(handle_);
  open_ = false;
}

void TOutputFile::ReplaceTarget(const std::filesystem::path& target) {
  Flush();
  struct stat targetStat {};
  if (::stat(target.c_str(), &targetStat) != 0) ThrowErrno(errno, target);
  if (::fchmod(handle_, targetStat.st_mode & 07777) != 0) ThrowErrno(errno, path_);
  if (targetStat.st_uid != ::geteuid() || targetStat.st_gid != ::getegid()) {
    // Only a privileged user may give the file away; otherwise it is ours, as any new file would be.
    [[maybe_unused]] const int ignored = ::fchown(handle_, targetStat.st_uid, targetStat.st_gid);
  }
  if (::fsync(handle_) != 0) ThrowErrno(errno, path_);
  const int closed = ::close(handle_);
  open_ = false;
  if (closed != 0 && errno != EINTR) ThrowErrno(errno, path_);
  if (::rename(path_.c_str(), target.c_str()) != 0) ThrowErrno(errno, target);
  committed_ = true;
  SyncFolderOf(target);
}

std::filesystem::path ResolveLinks(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path resolved = std::filesystem::canonical(path, ec);
  return ec ? path : resolved;
}

}  // namespace klvr
