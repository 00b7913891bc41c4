// A count as the user reads it: "1 value", "3 values".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace klvr {

std::u16string Counted(std::size_t count, std::u16string_view one, std::u16string_view many);

}  // namespace klvr
