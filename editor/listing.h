// A box's list of many things: the first ten, and then how many more there are.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace klvr {

inline constexpr std::size_t kListedItems = 10;

// Each of the first kListedItems items after separator, then "and N more" after it for the rest.
std::u16string ListedItems(std::size_t count, std::u16string_view separator,
                           const std::function<std::u16string(std::size_t index)>& item);

}  // namespace klvr
