/*
 * Checks the two helpers for registry access that need no registry file: one trims a key path to
 * the form below the root, the other throws the error for a value of the wrong type.
 */
#include "game/registry_common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/registry.h"

namespace klvr {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(RegistryCommon, AKeyPathLosesTheBackslashesThatNameTheRoot) {
  // Leading backslashes go however many there are, so "\\" becomes empty, while a trailing one
  // stays.
  const std::pair<std::string, std::string> cases[] = {
      {"\\SOFTWARE\\Brannock\\Kelvar", "SOFTWARE\\Brannock\\Kelvar"},
      {"\\\\SOFTWARE\\Brannock", "SOFTWARE\\Brannock"},
      {"SOFTWARE\\Brannock\\", "SOFTWARE\\Brannock\\"},
      {"\\\\", ""},
      {"", ""},
  };
  for (const auto& [keyPath, subkey] : cases) EXPECT_EQ(SubkeyPath(keyPath), subkey) << keyPath;
}

TEST(RegistryCommon, AValueOfAnotherTypeNamesTheValue) {
  EXPECT_THAT([] { ThrowInvalidDataType("InstallPath"); },
              ThrowsMessage<ERegistryError>(StrEq("Invalid data type for 'InstallPath'")));
}

}  // namespace
}  // namespace klvr
