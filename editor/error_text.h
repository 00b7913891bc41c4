// The text of the error box, the one route by which errors reach the user.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace klvr {

// An error of a command that concerns a file or a folder: the error's message, and that place as the
// user knows it, which the error box names on a line of its own.
class EPlaceError : public std::runtime_error {
 public:
  EPlaceError(const std::string& message, std::u16string place)
      : std::runtime_error(message), place_(std::move(place)) {}
  const std::u16string& Place() const { return place_; }

 private:
  std::u16string place_;
};

// An exception's message (ANSI bytes) with a full stop appended when its last character sorts after ".".
std::string ErrorBoxText(std::string_view message);

// The error box's whole text: the message as above, then the place it concerns, if any, on the next line.
std::u16string ErrorBoxText(const std::exception& error);

}  // namespace klvr
