// The file services the reader and writer need, over the platform's own calls: sequential reading,
// a new file written in full and flushed to the disk, and the atomic replace of one file by another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "rules/byte_buffer.h"
#include "rules/file_service.h"

namespace klvr {

#ifdef _WIN32
using TNativeHandle = void*;
#else
using TNativeHandle = int;
#endif

// A file open for reading; closed by the destructor.
class TInputFile final : public TReadStream {
 public:
  // Only a regular file is opened: a FIFO, a device or a folder is "File access denied", found without
  // waiting for a writer at the other end.
  explicit TInputFile(const std::filesystem::path& path);
  ~TInputFile() override;
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  std::size_t Read(char* data, std::size_t size) override;
  void Rewind() override;

 private:
  TNativeHandle handle_;
};

// A new file written through a buffer. A file that never replaced its target is removed by the
// destructor, so no partial file stays behind.
class TOutputFile final : public TWriteStream {
 public:
  // The buffer the programs write through.
  static constexpr std::size_t kBufferSize = 1 << 20;

  // Creates the file exclusively. A file or link of that name, left by a save that was killed, is removed
  // first, never followed; so the caller holds the folder's TFolderLock.
  explicit TOutputFile(const std::filesystem::path& path, std::size_t bufferSize = kBufferSize);
  ~TOutputFile() override;
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  void Write(std::string_view bytes) override {
    // Most pieces are a line or two: into the buffer, without a call.
    if (bytes.size() < directWriteSize_ && bytes.size() <= buffer_.size() - used_) {
      std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    WriteLong(bytes);
  }

  // Makes the written file durable and puts it in target's place in one atomic step, with target's
  // permission bits, and its owner and group where this process may give them. A target that this process
  // may not write, or that nobody may (no write bit, or Windows' read-only attribute), is "File access
  // denied". On failure the file is removed and target stays as it was.
  void ReplaceTarget(const std::filesystem::path& target) override;
  // The same for a target that does not exist yet, which then has the permissions a new file gets. A
  // file made there meanwhile is replaced.
  void CreateTarget(const std::filesystem::path& target) override;

 private:
  static constexpr std::size_t kDirectWriteSize = 1 << 18;

  void WriteLong(std::string_view bytes);
  void Flush();
  void WriteAll(const char* data, std::size_t size);
  void Close() noexcept;
#ifdef _WIN32
  void CloseDurably();
#else
  void StartWritingToDisk() noexcept;
#endif
  // The last step of both: the file, on the disk and closed, takes target's name in one atomic step.
  void MoveIntoPlace(const std::filesystem::path& target);

  std::filesystem::path path_;
  TNativeHandle handle_;
  bool open_ = true;
  bool committed_ = false;
  TByteBuffer buffer_;
  // Pieces this long go out from where they stand, never longer than the buffer holds.
  std::size_t directWriteSize_;
  std::size_t used_ = 0;
#ifndef _WIN32
  // How far the file is written, and how far its writing to the disk has been started.
  std::uint64_t written_ = 0;
  std::uint64_t startedToDisk_ = 0;
#endif
};

// Keeps every other save out of one folder while it is held; waits for nothing. The lock ends with its
// holder, also when the holder's process is killed.
class TFolderLock final : public TFolderHold {
 public:
  // Nothing when another holder has it. On POSIX the folder itself is locked: the save's rename puts a new
  // file in the target's place, so a lock on the old file would not keep out a save that opened the new
  // one, while the folder stays the same through every replace (and holds the scratch name all saves in
  // it share). Windows locks no folder, so there the lock is the file lockName in the folder, opened for
  // this holder alone and deleted when the holder closes it.
  static std::optional<TFolderLock> TryLock(const std::filesystem::path& folder, const std::filesystem::path& lockName);
  ~TFolderLock() override;
  TFolderLock(TFolderLock&& other) noexcept;
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;
  TFolderLock& operator=(TFolderLock&&) = delete;

 private:
  explicit TFolderLock(TNativeHandle handle) : handle_(handle) {}

  TNativeHandle handle_;
  bool held_ = true;
};

// Whether two paths name one directory entry's file (links not followed): one name in another case on a
// file system that ignores case, a short name on Windows, or a hard link.
bool NameTheSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Why a save may not write a file, as far as the file and its folder tell: the save refuses a file that is
// read-only (to this user, or to all), and cannot put its new file in a folder that takes none.
enum class TWriteBlock { None, ReadOnlyFile, ReadOnlyFolder };
TWriteBlock WhyNotWritable(const std::filesystem::path& file);

// The file a path finally names, following symbolic links; the path itself when it is no link.
std::filesystem::path ResolveLinks(const std::filesystem::path& path);

}  // namespace klvr
