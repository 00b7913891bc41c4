// The messages of the file errors: a cause of its own has its own words, any other gives the platform's
// code.
#include <gtest/gtest.h>

#include "rules/errors.h"

namespace klvr::test {
namespace {

TEST(Errors, EveryCauseHasItsMessage) {
  const struct {
    TIoCause Cause;
    const char* Message;
  } cases[] = {
      {TIoCause::FileNotFound, "File not found"},      {TIoCause::InvalidFilename, "Invalid filename"},
      {TIoCause::TooManyOpenFiles, "Too many open files"}, {TIoCause::AccessDenied, "File access denied"},
      {TIoCause::DiskFull, "Disk full"},               {TIoCause::Other, "I/O error 1117"},
  };
  for (const auto& c : cases) {
    const EInOutError error(c.Cause, 1117);
    EXPECT_STREQ(error.what(), c.Message);
    EXPECT_EQ(error.Cause(), c.Cause);
    EXPECT_EQ(error.PlatformCode(), 1117);
  }
}

}  // namespace
}  // namespace klvr::test
