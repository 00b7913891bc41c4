/*
 * Works the prefix out afresh from the environment on each call, caching nothing.
 */
#include "game/wine_prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace klvr {
namespace {

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path WinePrefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') return prefix;
  // Without any home folder this is the relative ".wine", looked for in the current directory.
  return HomeFolder() / ".wine";
}

}  // namespace klvr
