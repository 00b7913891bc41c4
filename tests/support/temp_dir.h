// A fresh folder per test, removed afterwards, with small helpers for whole-file bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace klvr::test {

class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& path);

// A file of size bytes that takes next to no disk: head, then NUL bytes that the file system keeps as a
// hole, then tail at its end.
void WriteSparseFile(const std::filesystem::path& path, const std::string& head, std::uintmax_t size,
                     const std::string& tail);
// Whether a file holds just what WriteSparseFile wrote, read in pieces.
bool HoldsSparseFile(const std::filesystem::path& path, const std::string& head, std::uintmax_t size,
                     const std::string& tail);

}  // namespace klvr::test
