/*
 * Gives tests a folder of their own and moves whole files in and out of it as byte strings. The
 * folder lives as long as its object, and files are opened in binary mode so that line ends stay
 * untouched. For very large files, one function builds a head, a gap of zeros and a tail, and its
 * counterpart checks that layout without loading the whole file.
 */
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace klvr::test {

TTempDir::TTempDir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = base / ("klvr-test-" + std::to_string(random()));
    // create_directory gives false when the folder already exists, so a taken name leads to
    // another draw instead of a shared folder.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TTempDir::~TTempDir() {
  std::error_code ec;
  // Entries can't be removed from a folder whose owner lacks write and search permission, so these
  // are added first. The error code keeps the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteSparseFile(const std::filesystem::path& path, const std::string& head, std::uintmax_t size,
                     const std::string& tail) {
  WriteBytes(path, head);
  // Growing the file fills it with zeros up to where the tail begins: for size 100 and a tail of 4
  // bytes it grows to 96, and appending brings it to 100. The size must cover head and tail
  // together.
  std::filesystem::resize_file(path, size - tail.size());
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

bool HoldsSparseFile(const std::filesystem::path& path, const std::string& head, std::uintmax_t size,
                     const std::string& tail) {
  if (std::filesystem::file_size(path) != size) return false;
  std::ifstream in(path, std::ios::binary);
  // Each read moves the stream on, so head, gap and tail must be checked in file order.
  const auto reads = [&](const std::string& expected) {
    std::string bytes(expected.size(), '\0');
    return in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) && bytes == expected;
  };
  if (!reads(head)) return false;
  const std::string zeros(1 << 20, '\0');
  std::string piece(zeros.size(), '\0');
  // A gap of 2.5 MiB is compared in pieces of 1, 1 and 0.5 MiB; an empty gap skips the loop.
  for (std::uintmax_t left = size - head.size() - tail.size(); left > 0;) {
    const std::size_t length = static_cast<std::size_t>(std::min<std::uintmax_t>(piece.size(), left));
    if (!in.read(piece.data(), static_cast<std::streamsize>(length))) return false;
    if (std::memcmp(piece.data(), zeros.data(), length) != 0) return false;
    left -= length;
  }
  return reads(tail);
}

}  // namespace klvr::test
