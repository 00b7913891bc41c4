#include "console.h"

#include <cerrno>

#include "rules/errors.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace klvr {

void PrintBytes(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

void UseBinaryMode([[maybe_unused]] std::FILE* stream) {
#ifdef _WIN32
  _setmode(_fileno(stream), _O_BINARY);
#endif
}

std::string ReadStandardInput() {
  UseBinaryMode(stdin);
  std::string text;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, got);
  if (std::ferror(stdin)) throw EInOutError(TIoCause::Other, errno);
  return text;
}

}  // namespace klvr
