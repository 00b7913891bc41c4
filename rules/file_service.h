// The file services that reads and saves of rules files go through, behind one small interface: the
// platform's own files (PlatformFiles, file_io.h) in the programs, files held in memory
// (memory_files.h) where a fuzz target must spend no system call on an input. Every service keeps one
// contract: the errors of file_io.h for the same causes, a new file that takes its target's place in one
// step or not at all and is gone when it did not, and one holder of a folder's lock at a time.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

namespace klvr {

// A file open for reading; closed by the destructor.
class TReadStream {
 public:
  virtual ~TReadStream() = default;
  // Reads up to size bytes; 0 only at the end of the file.
  virtual std::size_t Read(char* data, std::size_t size) = 0;
  // Reads from the start again.
  virtual void Rewind() = 0;
};

// A new file, written in full and then put in a target's place. The destructor removes a file that never
// took a target's place.
class TWriteStream {
 public:
  virtual ~TWriteStream() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Puts the written file in the place of target, which exists, in one atomic step, with target's
  // permissions; a target that may not be written is "File access denied". On failure target stays as it
  // was.
  virtual void ReplaceTarget(const std::filesystem::path& target) = 0;
  // The same for a target that does not exist yet.
  virtual void CreateTarget(const std::filesystem::path& target) = 0;
};

// A folder's lock, held until its holder is destroyed.
class TFolderHold {
 public:
  virtual ~TFolderHold() = default;
};

class TFileService {
 public:
  virtual ~TFileService() = default;
  // Only a regular file is opened.
  virtual std::unique_ptr<TReadStream> OpenForReading(const std::filesystem::path& path) = 0;
  // Creates the file exclusively, a file of that name removed first; written through a buffer of
  // bufferSize bytes.
  virtual std::unique_ptr<TWriteStream> CreateNewFile(const std::filesystem::path& path, std::size_t bufferSize) = 0;
  // Nothing when another holder has the folder's lock; lockName is the file that holds it where a folder
  // cannot be locked itself.
  virtual std::unique_ptr<TFolderHold> TryLockFolder(const std::filesystem::path& folder,
                                                     const std::filesystem::path& lockName) = 0;
  // Whether two paths name one directory entry's file.
  virtual bool NameTheSameFile(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
  // The file a path finally names; the path itself when it is no link.
  virtual std::filesystem::path ResolveLinks(const std::filesystem::path& path) = 0;
};

// The platform's own file services, which the programs use.
TFileService& PlatformFiles();

}  // namespace klvr
