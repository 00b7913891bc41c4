// The text of the error box, the one route by which errors reach the user.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "rules/errors.h"

namespace klvr {

// An error whose box says more than its message's bytes can: words of its own in UTF-16, or the file or
// folder it concerns as the user knows it, which the box names on a line of its own.
class EBoxError : public EError {
 public:
  EBoxError(const std::string& message, std::u16string place) : EError(message), place_(std::move(place)) {}
  // What the box says of the error, above its place: by default the message with its full stop.
  virtual std::u16string BoxText() const;
  // Empty when the error concerns no file or folder.
  const std::u16string& Place() const { return place_; }

 private:
  std::u16string place_;
};

// An error of a command that concerns a file or a folder.
class EPlaceError : public EBoxError {
 public:
  using EBoxError::EBoxError;
};

// An error met on behalf of something the user has to find to mend it: the box says where first
// ("Atreides Scout on the Atreides page: "), then what the error's own box says.
class EWhereError : public EBoxError {
 public:
  EWhereError(std::u16string_view where, const std::exception_ptr& error);
  std::u16string BoxText() const override { return text_; }

 private:
  std::u16string text_;
};

// An exception's message with a full stop appended when its last character sorts after ".", in ANSI bytes
// or in UTF-16.
std::string ErrorBoxText(std::string_view message);
std::u16string ErrorBoxText(std::u16string_view message);

// The error box's whole text: the error's own box text, or any other exception's message as above; then
// the place it concerns, if any, on the next line. Given std::current_exception() in a handler.
std::u16string ErrorBoxText(const std::exception_ptr& error);

}  // namespace klvr
