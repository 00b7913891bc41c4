/*
 * Moves raw bytes between C stdio and the program, with a mode switch that compiles to nothing off
 * Windows.
 */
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

std::size_t ReadStandardInput(char* data, std::size_t size) {
  UseBinaryMode(stdin);
  const std::size_t got = std::fread(data, 1, size, stdin);
  // Bytes read before an error are still returned; only an empty read raises it.
  if (got == 0 && std::ferror(stdin)) throw EInOutError(TIoCause::Other, errno);
  return got;
}

}  // namespace klvr
