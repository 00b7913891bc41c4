// The standard streams of klvr-rules: bytes written and read as they are. On Windows the streams are in
// text mode, which turns each LF written into CR LF and ends input at a Ctrl-Z; a caller that needs the
// bytes themselves switches its stream to binary mode first.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace klvr {

void PrintBytes(std::string_view bytes);

void UseBinaryMode(std::FILE* stream);

// Reads up to size bytes of standard input, in binary mode; 0 only at its end.
std::size_t ReadStandardInput(char* data, std::size_t size);

}  // namespace klvr
