// The file services the reader and writer need, over the platform's own calls: sequential reading,
// a new file written in full and flushed to the disk, and the atomic replace of one file by another.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "rules/byte_buffer.h"

namespace klvr {

#ifdef _WIN32
using TNativeHandle = void*;
#else
using TNativeHandle = int;
#endif

// A file open for reading; closed by the destructor.
class TInputFile {
 public:
  explicit TInputFile(const std::filesystem::path& path);
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // Reads up to size bytes; 0 only at the end of the file.
  std::size_t Read(char* data, std::size_t size);

 private:
  TNativeHandle handle_;
};

// A new file written through a buffer. A file that never replaced its target is removed by the
// destructor, so no partial file stays behind.
class TOutputFile {
 public:
  // Replaces any file of that name; a link of that name is removed, never followed.
  explicit TOutputFile(const std::filesystem::path& path);
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  void Write(std::string_view bytes);

  // Makes the written file durable and puts it in target's place in one atomic step, with target's
  // permission bits. On failure the file is removed and target stays as it was.
  void ReplaceTarget(const std::filesystem::path& target);

 private:
  static constexpr std::size_t kBufferSize = 1 << 18;

  void Flush();
  void WriteAll(const char* data, std::size_t size);
  void Close() noexcept;

  std::filesystem::path path_;
  TNativeHandle handle_;
  bool open_ = true;
  bool committed_ = false;
  TByteBuffer buffer_;
  std::size_t used_ = 0;
};

// The file a path finally names, following symbolic links; the path itself when it is no link.
std::filesystem::path ResolveLinks(const std::filesystem::path& path);

}  // namespace klvr
