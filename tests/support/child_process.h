// Child processes of the tests (POSIX): a call that may hang or that changes the process (a limit on file
// size) run in a forked child, and a program started as a user starts it, with its standard streams in
// files, waited for within a bound.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace klvr::test {

// Runs call in a forked child and gives back the text it returned; nothing when the child did not finish
// within bound, which it is then killed for, or died otherwise.
std::optional<std::string> TextFromChild(const std::function<std::string()>& call,
                                         std::chrono::seconds bound = std::chrono::seconds(10));

// Where a program's standard streams go: output and errors to files, standard input from a file when
// one is named and else the test's own.
struct TStreams {
  std::filesystem::path Out;
  std::filesystem::path Err;
  std::filesystem::path In;
};

// A program running as a child, in the test's working folder and environment. A child still running when
// the object ends is killed, so that no test leaves one behind.
class TChildProgram {
 public:
  // program is looked up on the PATH unless it holds a slash. Throws when it cannot be started.
  TChildProgram(const std::string& program, const std::vector<std::string>& args, const TStreams& streams);
  ~TChildProgram();
  TChildProgram(const TChildProgram&) = delete;
  TChildProgram& operator=(const TChildProgram&) = delete;

  // The exit status; -1 when the child was killed, or did not end within bound and was killed for it.
  int WaitWithin(std::chrono::seconds bound);
  // Kills the child at once and waits for its end; nothing once its end has been waited for.
  void Kill();

 private:
  pid_t pid_ = -1;  // -1 once the child's end has been waited for
};

struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs program to its end within bound, its output and errors passing through the files "out" and "err"
// of folder.
TRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& folder,
                const std::filesystem::path& in = {}, std::chrono::seconds bound = std::chrono::seconds(30));

// As RunProgram, with a memory limit of the program's own, in MiB: a bound on its address space, or where
// the build has AddressSanitizer, which reserves far more address space than it uses, the sanitizer's own
// bound on its resident memory, with room for the sanitizer's own tables. A program that goes beyond it
// fails, or is ended, instead of taking the machine's memory.
TRun RunProgramInMemory(const std::string& program, const std::vector<std::string>& args,
                        const std::filesystem::path& folder, std::size_t mebibytes,
                        std::chrono::seconds bound = std::chrono::seconds(30));

}  // namespace klvr::test
