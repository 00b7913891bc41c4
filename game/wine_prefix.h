// The Wine prefix the game runs in: the folder named by WINEPREFIX, else ~/.wine, as Wine itself picks it.
#pragma once

#include <filesystem>

namespace klvr {

std::filesystem::path WinePrefix();

}  // namespace klvr
