// File services on Windows. A path arrives in its native wide form: where the editor composes it from
// ANSI text, it was widened through the ANSI code page once, exactly as the ANSI functions would widen it
// themselves; calling the wide functions with it spares a narrowing that would lose every character the
// code page lacks (a temporary folder or a user name in another script).
#include <windows.h>

#include <algorithm>
#include <string>

#include "rules/errors.h"
#include "rules/file_io.h"

namespace klvr {
namespace {

// ReadFile and WriteFile count in 32 bits; larger requests go in pieces of this size.
constexpr std::size_t kLargestTransfer = 1 << 30;
// What the new text takes over from the file it replaces. The archive bit is not taken over: the file is
// new content, so it is set as on any file just written. A read-only file is never replaced at all.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// Readers do not lock the file, as on POSIX; sharing delete also lets a save rename over it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A denial that may pass (a file another program holds for a moment, a lock file pending deletion) is
// retried this often, as long as a save waits for the folder's lock in all, before it counts.
constexpr int kPassingDenialTries = 200;
constexpr DWORD kPassingDenialWaitMs = 10;

TIoCause CauseOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return TIoCause::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE: return TIoCause::InvalidFilename;
    case ERROR_TOO_MANY_OPEN_FILES: return TIoCause::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return TIoCause::AccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return TIoCause::DiskFull;
    default: return TIoCause::Other;
  }
}

[[noreturn]] void ThrowError(DWORD error) { throw EInOutError(CauseOf(error), static_cast<int>(error)); }
[[noreturn]] void ThrowLastError() { ThrowError(::GetLastError()); }

HANDLE OpenOrThrow(const std::filesystem::path& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  if (path.empty()) ThrowError(ERROR_PATH_NOT_FOUND);
  const HANDLE handle = ::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
  return handle;
}

DWORD TransferSize(std::size_t size) { return static_cast<DWORD>(std::min(size, kLargestTransfer)); }

class THandle {
 public:
  explicit THandle(HANDLE handle) : handle_(handle) {}
  ~THandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The final path names a file by its volume's drive letter behind the "\\?\" prefix; the plain drive form
// is the one the rest of the program composes.
std::wstring WithoutLongPathPrefix(std::wstring path) {
  constexpr std::wstring_view kPrefix = L"\\\\?\\";
  const bool drivePath = path.size() >= kPrefix.size() + 3 && path.compare(0, kPrefix.size(), kPrefix) == 0 &&
                         path[kPrefix.size() + 1] == L':' && path[kPrefix.size() + 2] == L'\\';
  return drivePath ? path.substr(kPrefix.size()) : path;
}

// The text an API call puts in a buffer; the call returns its length, or the size it needs when the buffer
// is too small, or 0 on failure, which gives an empty text.
template <class Fill>
std::wstring FilledText(Fill&& fill) {
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = fill(text.data(), static_cast<DWORD>(text.size()));
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(length);
  }
}

std::wstring FullPathOf(const std::filesystem::path& path) {
  return FilledText(
      [&](wchar_t* buffer, DWORD size) { return ::GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
}

std::wstring FinalPathOf(HANDLE handle) {
  return WithoutLongPathPrefix(FilledText([&](wchar_t* buffer, DWORD size) {
    return ::GetFinalPathNameByHandleW(handle, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }));
}

}  // namespace

// A pipe or a device reached through a file's name is refused, as POSIX refuses a FIFO.
HANDLE OpenDiskFile(const std::filesystem::path& path) {
  const HANDLE handle = OpenOrThrow(path, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN);
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    ThrowError(ERROR_ACCESS_DENIED);
  }
  return handle;
}

// The volume and the index that identify an entry's file, without following a link.
bool FileIdentity(const std::filesystem::path& path, BY_HANDLE_FILE_INFORMATION& info) {
  const THandle file(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  return file.Get() != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file.Get(), &info);
}

TInputFile::TInputFile(const std::filesystem::path& path) : handle_(OpenDiskFile(path)) {}

TInputFile::~TInputFile() { ::CloseHandle(handle_); }

std::size_t TInputFile::Read(char* data, std::size_t size) {
  DWORD got = 0;
  if (!::ReadFile(handle_, data, TransferSize(size), &got, nullptr)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
    ThrowError(error);
  }
  return got;
}

void TInputFile::Rewind() {
  if (!::SetFilePointerEx(handle_, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) ThrowLastError();
}

TOutputFile::TOutputFile(const std::filesystem::path& path, std::size_t bufferSize)
    : path_(path), handle_(INVALID_HANDLE_VALUE), buffer_(std::max<std::size_t>(bufferSize, 1)),
      directWriteSize_(std::min(kDirectWriteSize, buffer_.size())) {
  // Deleting first means a link named like the scratch file is replaced, never written through; a missing
  // folder is left for the create to report.
  if (!path.empty() && !::DeleteFileW(path.c_str())) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) ThrowError(error);
  }
  handle_ = OpenOrThrow(path, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
}

TOutputFile::~TOutputFile() {
  Close();
  if (!committed_) ::DeleteFileW(path_.c_str());
}

void TOutputFile::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    DWORD put = 0;
    if (!::WriteFile(handle_, data, TransferSize(size), &put, nullptr)) ThrowLastError();
    data += put;
    size -= put;
  }
}

void TOutputFile::Close() noexcept {
  if (open_) ::CloseHandle(handle_);
  open_ = false;
}

void TOutputFile::ReplaceTarget(const std::filesystem::path& target) {
  Flush();
  const DWORD targetAttributes = ::GetFileAttributesW(target.c_str());
  if (targetAttributes == INVALID_FILE_ATTRIBUTES) ThrowLastError();
  // Windows refuses to replace a read-only file; Wine, renaming as POSIX does, would not.
  if (targetAttributes & FILE_ATTRIBUTE_READONLY) ThrowError(ERROR_ACCESS_DENIED);
  CloseDurably();
  if (!::SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_ARCHIVE | (targetAttributes & kKeptAttributes))) {
    ThrowLastError();
  }
  MoveIntoPlace(target);
}

void TOutputFile::CreateTarget(const std::filesystem::path& target) {
  Flush();
  CloseDurably();
  MoveIntoPlace(target);
}

void TOutputFile::CloseDurably() {
  if (!::FlushFileBuffers(handle_)) ThrowLastError();
  open_ = false;
  if (!::CloseHandle(handle_)) ThrowLastError();
}

void TOutputFile::MoveIntoPlace(const std::filesystem::path& target) {
  // A rename within one folder, atomic on the file systems Windows runs from. Write-through makes it
  // return only once the move is on the disk; there is no folder of its own to flush.
  // Windows never replaces a file that is open, whatever sharing its opener gave. Readers, indexers and
  // virus scanners open a file for a moment, and so does a save waiting for this folder's lock while it
  // resolves the file's name, so a denial is given time before it counts.
  for (int attempt = 1;; ++attempt) {
    if (::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) break;
    const DWORD error = ::GetLastError();
    const bool inUse = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    if (!inUse || attempt == kPassingDenialTries) ThrowError(error);
    ::Sleep(kPassingDenialWaitMs);
  }
  committed_ = true;
}

std::optional<TFolderLock> TFolderLock::TryLock(const std::filesystem::path& folder,
                                               const std::filesystem::path& lockName) {
  // The lock file that its last holder has just closed is pending deletion for a moment, and opening it
  // is denied meanwhile; a denial that lasts is the folder's own. On a busy machine Wine can take well
  // over half a second to finish the deletion.
  for (int attempt = 1;; ++attempt) {
    const HANDLE handle = ::CreateFileW((folder / lockName).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return TFolderLock(handle);
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return std::nullopt;
    if (error != ERROR_ACCESS_DENIED || attempt == kPassingDenialTries) ThrowError(error);
    ::Sleep(kPassingDenialWaitMs);
  }
}

TFolderLock::TFolderLock(TFolderLock&& other) noexcept : handle_(other.handle_), held_(other.held_) {
  other.held_ = false;
}

TFolderLock::~TFolderLock() {
  if (held_) ::CloseHandle(handle_);  // which deletes the lock file
}

bool NameTheSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  BY_HANDLE_FILE_INFORMATION aInfo{}, bInfo{};
  return FileIdentity(a, aInfo) && FileIdentity(b, bInfo) && aInfo.dwVolumeSerialNumber == bInfo.dwVolumeSerialNumber &&
         aInfo.nFileIndexHigh == bInfo.nFileIndexHigh && aInfo.nFileIndexLow == bInfo.nFileIndexLow;
}

// A link shows as a final path other than the path's own full form: Windows' symbolic links are reparse
// points, while under Wine a POSIX link is no reparse point but still leads elsewhere.
// Windows tells a folder's permissions only through its security descriptor; a denied save of a file
// without the read-only attribute is taken as its folder's.
TWriteBlock WhyNotWritable(const std::filesystem::path& file) {
  const DWORD attributes = ::GetFileAttributesW(ResolveLinks(file).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return TWriteBlock::ReadOnlyFile;
  return TWriteBlock::ReadOnlyFolder;
}

std::filesystem::path ResolveLinks(const std::filesystem::path& path) {
  const THandle file(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                   nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) return path;
  const std::wstring resolved = FinalPathOf(file.Get());
  const std::wstring full = FullPathOf(path);
  if (resolved.empty() || full.empty()) return path;
  // Names differing only in case are one name on Windows.
  const bool samePlace = ::CompareStringOrdinal(resolved.data(), static_cast<int>(resolved.size()), full.data(),
                                                static_cast<int>(full.size()), TRUE) == CSTR_EQUAL;
  return samePlace ? path : std::filesystem::path(resolved);
}

}  // namespace klvr
