/*
 * Resamples a picture in two passes, one per axis, so that each target pixel needs a few weighted
 * sums and not a sum over a whole rectangle. Taps works out which source pixels make up each
 * target pixel of one axis, and with what weights; ScalePixels applies them to the rows and then
 * to the columns. Between the passes the channels stay floats, and they are rounded once, in Pack.
 */
#include "ui/win32/picture_scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace klvr::win32 {
namespace {

// One source pixel's share in a target pixel.
struct TTap {
  int Index;
  float Weight;
};

// For each of the target's pixels along an axis, the source pixels it is made of.
std::vector<std::vector<TTap>> Taps(int from, int to) {
  std::vector<std::vector<TTap>> taps(static_cast<std::size_t>(to));
  const double ratio = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    auto& tap = taps[static_cast<std::size_t>(i)];
    if (ratio > 1.0) {
      // From 5 pixels to 2 the ratio is 2.5: target 0 spans 0 to 2.5 and takes pixels 0 and 1 at
      // 0.4 each and pixel 2 at 0.2.
      const double begin = i * ratio;
      const double end = begin + ratio;
      for (int j = static_cast<int>(begin); j < from && j < end; ++j) {
        const double cover = std::min(end, j + 1.0) - std::max(begin, static_cast<double>(j));
        if (cover > 0.0) tap.push_back({j, static_cast<float>(cover / ratio)});
      }
    } else {
      // The target pixel's centre on the source, between the centres of two of its pixels.
      const double centre = (i + 0.5) * ratio - 0.5;
      // Floor, not a cast, since the first centre can be negative. From 2 pixels to 4, target 0
      // has its centre at -0.25, so left is -1 and both taps are clamped to pixel 0, with weights
      // 0.25 and 0.75.
      const double left = std::floor(centre);
      const auto share = static_cast<float>(centre - left);
      const int l = std::clamp(static_cast<int>(left), 0, from - 1);
      const int r = std::clamp(static_cast<int>(left) + 1, 0, from - 1);
      tap.push_back({l, 1.0F - share});
      tap.push_back({r, share});
    }
  }
  return taps;
}

using TColour = std::array<float, 4>;

TColour Unpack(std::uint32_t pixel) {
  return {static_cast<float>(pixel & 0xFF), static_cast<float>((pixel >> 8) & 0xFF),
          static_cast<float>((pixel >> 16) & 0xFF), static_cast<float>(pixel >> 24)};
}

std::uint32_t Pack(const TColour& colour) {
  std::uint32_t pixel = 0;
  for (std::size_t channel = 0; channel < colour.size(); ++channel) {
    // The clamp keeps the value within its eight bits, so that it cannot spill into the next
    // channel when shifted.
    const auto value = static_cast<std::uint32_t>(std::clamp(std::lround(colour[channel]), 0L, 255L));
    pixel |= value << (8 * channel);
  }
  return pixel;
}

std::size_t At(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

}  // namespace

TPixels ScalePixels(const TPixels& source, int width, int height) {
  if (width < 1 || height < 1 || source.Width < 1 || source.Height < 1 ||
      source.Bgra.size() != At(0, source.Height, source.Width)) {
    throw std::invalid_argument("A picture cannot be scaled to or from nothing");
  }
  // Along the rows first, then down the columns.
  const auto across = Taps(source.Width, width);
  // As wide as the target but still as high as the source. The sums start at zero because the
  // vector clears its elements.
  std::vector<TColour> rows(At(0, source.Height, width));
  for (int y = 0; y < source.Height; ++y) {
    for (int x = 0; x < width; ++x) {
      TColour& sum = rows[At(x, y, width)];
      for (const TTap& tap : across[static_cast<std::size_t>(x)]) {
        const TColour colour = Unpack(source.Bgra[At(tap.Index, y, source.Width)]);
        for (std::size_t c = 0; c < sum.size(); ++c) sum[c] += colour[c] * tap.Weight;
      }
    }
  }
  const auto down = Taps(source.Height, height);
  TPixels scaled{width, height, std::vector<std::uint32_t>(At(0, height, width))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      TColour sum{};
      for (const TTap& tap : down[static_cast<std::size_t>(y)]) {
        const TColour& colour = rows[At(x, tap.Index, width)];
        for (std::size_t c = 0; c < sum.size(); ++c) sum[c] += colour[c] * tap.Weight;
      }
      scaled.Bgra[At(x, y, width)] = Pack(sum);
    }
  }
  return scaled;
}

}  // namespace klvr::win32
