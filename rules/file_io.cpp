// The buffering of TOutputFile, the same on every platform, and the platform's file services behind their
// interface; the platform files hold the calls that reach the disk.
#include <cstring>

#include "rules/file_io.h"

namespace klvr {
namespace {

class TPlatformFiles final : public TFileService {
 public:
  std::unique_ptr<TReadStream> OpenForReading(const std::filesystem::path& path) override {
    return std::make_unique<TInputFile>(path);
  }
  std::unique_ptr<TWriteStream> CreateNewFile(const std::filesystem::path& path, std::size_t bufferSize) override {
    return std::make_unique<TOutputFile>(path, bufferSize);
  }
  std::unique_ptr<TFolderHold> TryLockFolder(const std::filesystem::path& folder,
                                             const std::filesystem::path& lockName) override {
    std::optional<TFolderLock> lock = TFolderLock::TryLock(folder, lockName);
    if (!lock) return nullptr;
    return std::make_unique<TFolderLock>(std::move(*lock));
  }
  bool NameTheSameFile(const std::filesystem::path& a, const std::filesystem::path& b) override {
    return klvr::NameTheSameFile(a, b);
  }
  std::filesystem::path ResolveLinks(const std::filesystem::path& path) override { return klvr::ResolveLinks(path); }
};

}  // namespace

TFileService& PlatformFiles() {
  static TPlatformFiles files;
  return files;
}

void TOutputFile::WriteLong(std::string_view bytes) {
  Flush();
  // A long piece, as the unchanged stretches between catalog sections are, goes out from where it
  // stands: copying it into the buffer first would cost a pass over it and gain no call.
  if (bytes.size() >= directWriteSize_) return WriteAll(bytes.data(), bytes.size());
  std::memcpy(buffer_.data(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void TOutputFile::Flush() {
  WriteAll(buffer_.data(), used_);
  used_ = 0;
}

}  // namespace klvr
