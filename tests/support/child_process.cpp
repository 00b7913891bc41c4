#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

namespace klvr::test {

std::optional<std::string> TextFromChild(const std::function<std::string()>& call, std::chrono::seconds bound) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::alarm(static_cast<unsigned>(bound.count()));  // whose signal ends a child that hangs
    const std::string text = call();
    for (std::size_t put = 0; put < text.size();) {
      const ssize_t written = ::write(pipeEnds[1], text.data() + put, text.size() - put);
      if (written <= 0) ::_exit(1);
      put += static_cast<std::size_t>(written);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

}  // namespace klvr::test
