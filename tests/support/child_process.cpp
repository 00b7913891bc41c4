/*
 * Runs test code and whole programs in child processes and brings back their text and exit status.
 * A forked call sends its text through a pipe, while a spawned program writes to files that are
 * read once it has ended. The spawned child's process id is the state shared by waiting, killing
 * and destruction, and it goes back to -1 as soon as the child is reaped. The memory-limited run
 * only puts a limiting command in front of the program and then takes the ordinary path.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace klvr::test {
namespace {

// The exit status of a child that ended, or -1 for one that a signal ended.
int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

std::optional<std::string> TextFromChild(const std::function<std::string()>& call, std::chrono::seconds bound) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::alarm(static_cast<unsigned>(bound.count()));  // whose signal ends a child that hangs
    const std::string text = call();
    // A write to a pipe may take fewer bytes than it was offered, so the loop goes on from where
    // the last one stopped.
    for (std::size_t put = 0; put < text.size();) {
      const ssize_t written = ::write(pipeEnds[1], text.data() + put, text.size() - put);
      // _exit skips the exit handlers and the flushing of stdio buffers copied by the fork, which
      // would otherwise print the test's pending output twice.
      if (written <= 0) ::_exit(1);
      put += static_cast<std::size_t>(written);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  // Reading comes before waiting: a text larger than the pipe holds blocks the child in write
  // until someone reads. End of file arrives only because the parent has closed its own writing
  // end.
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (ExitStatus(status) != 0) return std::nullopt;
  return text;
}

TChildProgram::TChildProgram(const std::string& program, const std::vector<std::string>& args,
                             const TStreams& streams) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!streams.In.empty()) posix_spawn_file_actions_addopen(&actions, 0, streams.In.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, streams.Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, streams.Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawnp returns the error number itself, so zero means success.
  const int failed = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + program);
  }
}

TChildProgram::~TChildProgram() { Kill(); }

int TChildProgram::WaitWithin(std::chrono::seconds bound) {
  if (pid_ <= 0) throw std::logic_error("the child's end was already waited for");
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  // With WNOHANG, waitpid gives 0 while the child runs, so this polls every 5 ms. An interrupted
  // call is simply tried again, and even a bound of zero gets one poll.
  for (pid_t ended; (ended = ::waitpid(pid_, &status, WNOHANG)) != pid_;) {
    if (ended < 0 && errno != EINTR) throw std::runtime_error("cannot wait for the child");
    if (std::chrono::steady_clock::now() > deadline) {
      Kill();
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The system may reuse the number of a reaped child, so it is forgotten here and the
  // destructor's Kill does nothing.
  pid_ = -1;
  return ExitStatus(status);
}

void TChildProgram::Kill() {
  if (pid_ <= 0) return;  // kill(-1) would signal every process we may signal
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

TRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& folder,
                const std::filesystem::path& in, std::chrono::seconds bound) {
  const TStreams streams{folder / "out", folder / "err", in};
  // The temporary lives until the end of this statement, so the child has ended before its files
  // are read, also when the bound ran out.
  const int status = TChildProgram(program, args, streams).WaitWithin(bound);
  return {status, ReadBytes(streams.Out), ReadBytes(streams.Err)};
}

TRun RunProgramInMemory(const std::string& program, const std::vector<std::string>& args,
                        const std::filesystem::path& folder, std::size_t mebibytes, std::chrono::seconds bound) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr std::size_t kSanitizerMemory = 128;  // its shadow memory, quarantine and tables, as measured
  const char* given = std::getenv("ASAN_OPTIONS");
  const std::string options = given != nullptr && *given != '\0' ? std::string(given) + ":" : std::string();
  std::vector<std::string> wrapped = {
      "ASAN_OPTIONS=" + options + "hard_rss_limit_mb=" + std::to_string(mebibytes + kSanitizerMemory), program};
  const std::string wrapper = "env";
#else
  // prlimit takes bytes: 64 MiB becomes 67108864. The "--" keeps the program's own arguments from
  // being read as prlimit options.
  std::vector<std::string> wrapped = {"--as=" + std::to_string(mebibytes << 20), "--", program};
  const std::string wrapper = "prlimit";
#endif
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  return RunProgram(wrapper, wrapped, folder, {}, bound);
}

}  // namespace klvr::test
