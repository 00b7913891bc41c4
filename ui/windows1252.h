// The rules files' 8-bit text (Windows-1252) as the fields show it, and back. Lossless: every byte
// decodes to one character (the five bytes the code page leaves free to the control characters of the
// same number), and that character encodes to the same byte.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <QString>

namespace klvr {

// A typed character that Windows-1252 cannot hold.
class EAnsiTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

QString FromAnsi(std::string_view bytes);

// Throws EAnsiTextError naming the first character that has no byte; fieldName says where it was typed.
std::string ToAnsi(const QString& text, std::string_view fieldName);

}  // namespace klvr
