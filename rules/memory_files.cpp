/*
 * Holds each file as a shared constant string in one map keyed by normalised path, so opening
 * copies a pointer and replacing swaps it. A writer registers an empty entry, gathers bytes in its
 * own buffer and publishes them under the target's name; destroyed before that, it takes its entry
 * away. Folder locks are names in a set, kept for the life of a hold object. Writers and holds
 * refer into the TMemoryFiles, which must outlive them, while a reader owns a share of its bytes.
 */
#include "rules/memory_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "rules/errors.h"

namespace klvr {

std::string TMemoryFiles::NameOf(const std::filesystem::path& path) {
  // An empty path would give an empty key, so it is refused; otherwise "a/./b/../c" becomes the
  // key "a/c".
  if (path.empty()) throw EInOutError(TIoCause::InvalidFilename, ENOENT);
  return path.lexically_normal().generic_string();
}

class TMemoryFiles::TInput final : public TReadStream {
 public:
  explicit TInput(TBytes bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* data, std::size_t size) override {
    // at_ never passes the size, so the subtraction cannot wrap; ten bytes read four at a time
    // give 4, 4, 2, then 0.
    const std::size_t got = std::min(size, bytes_->size() - at_);
    std::memcpy(data, bytes_->data() + at_, got);
    at_ += got;
    return got;
  }
  void Rewind() override { at_ = 0; }

 private:
  TBytes bytes_;
  std::size_t at_ = 0;
};

// The new file is in the folder from its creation, empty, and takes its bytes when it takes its target's
// place; until then the bytes written wait in the stream.
class TMemoryFiles::TOutput final : public TWriteStream {
 public:
  TOutput(TMemoryFiles& files, std::string name) : files_(files), name_(std::move(name)) {
    files_.files_[name_] = std::make_shared<const std::string>();
  }
  ~TOutput() override {
    // After a commit name_ may be the target's own name, and erasing it would delete the finished
    // file.
    if (!committed_) files_.files_.erase(name_);
  }
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  void ReplaceTarget(const std::filesystem::path& target) override {
    if (!files_.files_.contains(NameOf(target))) throw EInOutError(TIoCause::FileNotFound, ENOENT);
    CreateTarget(target);
  }
  void CreateTarget(const std::filesystem::path& target) override {
    // Named before anything changes, as an empty target throws. The erase then comes before the
    // store, or a target spelt like name_ would lose its new bytes.
    const std::string targetName = NameOf(target);
    files_.files_.erase(name_);
    files_.files_[targetName] = std::make_shared<const std::string>(std::move(bytes_));
    committed_ = true;
  }

 private:
  TMemoryFiles& files_;
  std::string name_;
  std::string bytes_;
  bool committed_ = false;
};

class TMemoryFiles::THold final : public TFolderHold {
 public:
  THold(std::set<std::string>& locked, std::string folder) : locked_(locked), folder_(std::move(folder)) {}
  ~THold() override { locked_.erase(folder_); }

 private:
  std::set<std::string>& locked_;
  std::string folder_;
};

void TMemoryFiles::Put(const std::filesystem::path& path, std::string_view bytes) {
  files_[NameOf(path)] = std::make_shared<const std::string>(bytes);
}

std::optional<std::string_view> TMemoryFiles::Get(const std::filesystem::path& path) const {
  const auto file = files_.find(NameOf(path));
  if (file == files_.end()) return std::nullopt;
  // The view points into the stored string, so it must not be used once the file is replaced or
  // removed.
  return *file->second;
}

void TMemoryFiles::Remove(const std::filesystem::path& path) { files_.erase(NameOf(path)); }

std::unique_ptr<TReadStream> TMemoryFiles::OpenForReading(const std::filesystem::path& path) {
  const auto file = files_.find(NameOf(path));
  if (file == files_.end()) throw EInOutError(TIoCause::FileNotFound, ENOENT);
  return std::make_unique<TInput>(file->second);
}

std::unique_ptr<TWriteStream> TMemoryFiles::CreateNewFile(const std::filesystem::path& path, std::size_t) {
  return std::make_unique<TOutput>(*this, NameOf(path));
}

std::unique_ptr<TFolderHold> TMemoryFiles::TryLockFolder(const std::filesystem::path& folder,
                                                         const std::filesystem::path&) {
  // A bare file name has an empty parent path, which NameOf would refuse; it shares the lock of
  // ".".
  std::string name = folder.empty() ? std::string(".") : NameOf(folder);
  if (!lockedFolders_.insert(name).second) return nullptr;
  return std::make_unique<THold>(lockedFolders_, std::move(name));
}

bool TMemoryFiles::NameTheSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a.empty() || b.empty()) return false;
  const std::string name = NameOf(a);
  return name == NameOf(b) && files_.contains(name);
}

}  // namespace klvr
