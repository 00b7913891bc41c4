// File services over files held in memory, with the contract of the platform's own (file_service.h), for
// fuzz targets that must spend no system call on an input and for tests. Every folder exists and may be
// written; names are compared as they are spelt, and no name is a link.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "rules/file_service.h"

namespace klvr {

class TMemoryFiles final : public TFileService {
 public:
  // Puts a file of these bytes at path, in place of any file there.
  void Put(const std::filesystem::path& path, std::string_view bytes);
  // The bytes of the file at path; nothing when there is none.
  std::optional<std::string_view> Get(const std::filesystem::path& path) const;
  void Remove(const std::filesystem::path& path);
  std::size_t FileCount() const { return files_.size(); }

  std::unique_ptr<TReadStream> OpenForReading(const std::filesystem::path& path) override;
  std::unique_ptr<TWriteStream> CreateNewFile(const std::filesystem::path& path, std::size_t bufferSize) override;
  std::unique_ptr<TFolderHold> TryLockFolder(const std::filesystem::path& folder,
                                             const std::filesystem::path& lockName) override;
  bool NameTheSameFile(const std::filesystem::path& a, const std::filesystem::path& b) override;
  std::filesystem::path ResolveLinks(const std::filesystem::path& path) override { return path; }

 private:
  class TInput;
  class TOutput;
  class THold;
  // A file's bytes are shared with the readers that have it open: a file replaced meanwhile stays whole
  // for them, as an open file does.
  using TBytes = std::shared_ptr<const std::string>;

  static std::string NameOf(const std::filesystem::path& path);

  std::map<std::string, TBytes> files_;
  std::set<std::string> lockedFolders_;
};

}  // namespace klvr
