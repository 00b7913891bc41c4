// Pictures scaled to the size they are shown at with a smoothing filter: made smaller, each pixel is
// the average of the pixels it covers, weighted by how much of each; made larger, it is blended from its
// two nearest neighbours on each axis. Nothing here knows a window.
#pragma once

#include <cstdint>
#include <vector>

namespace klvr::win32 {

// Pixels of 32 bits in the order blue, green, red, alpha with premultiplied alpha, top row first.
struct TPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Bgra;
};

// The picture at width x height, both at least 1.
TPixels ScalePixels(const TPixels& source, int width, int height);

}  // namespace klvr::win32
