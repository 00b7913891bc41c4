#include "game/wine_prefix.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "tests/game/game_fixture.h"

namespace klvr::test {
namespace {

// The prefix as Wine picks it: WINEPREFIX where it names one, else .wine in HOME, else in the account's
// home folder.
TEST(WinePrefix, IsWinePrefixElseTheWineFolderOfHome) {
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  const struct {
    std::optional<std::string> Prefix, Home;
    std::filesystem::path Expected;
  } cases[] = {
      {"/srv/games/prefix", "/home/modder", "/srv/games/prefix"},
      {"", "/home/modder", "/home/modder/.wine"},
      {std::nullopt, "/home/modder", "/home/modder/.wine"},
      {std::nullopt, "", std::filesystem::path(user->pw_dir) / ".wine"},
      {"", std::nullopt, std::filesystem::path(user->pw_dir) / ".wine"},
  };
  for (const auto& c : cases) {
    const TEnvironmentGuard prefix("WINEPREFIX", c.Prefix);
    const TEnvironmentGuard home("HOME", c.Home);
    EXPECT_EQ(WinePrefix(), c.Expected) << c.Prefix.value_or("(unset)") << " " << c.Home.value_or("(unset)");
  }
}

}  // namespace
}  // namespace klvr::test
