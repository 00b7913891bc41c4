// The pictures' smoothing scaler: what it keeps, what it averages, what it blends.
#include "ui/win32/picture_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace klvr::win32 {
namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

TPixels Filled(int width, int height, std::uint32_t pixel) {
  return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), pixel)};
}

std::uint32_t Channel(std::uint32_t pixel, int channel) { return (pixel >> (8 * channel)) & 0xFF; }

TEST(PictureScaling, OneColourStaysThatColourAtEverySize) {
  const std::uint32_t blueHalfSeen = 0x80000080;  // premultiplied: blue 128 under alpha 128
  for (const auto& [width, height] : {std::pair{1, 1}, {45, 36}, {48, 48}, {64, 64}, {150, 7}, {600, 48}}) {
    const TPixels scaled = ScalePixels(Filled(32, 24, blueHalfSeen), width, height);
    ASSERT_EQ(scaled.Bgra.size(), static_cast<std::size_t>(width * height));
    for (const std::uint32_t pixel : scaled.Bgra) ASSERT_EQ(pixel, blueHalfSeen) << width << " x " << height;
  }
}

TEST(PictureScaling, MadeSmallerEachPixelIsTheAverageOfThoseItCovers) {
  // Columns of black and white, two pixels each: halved, each pixel covers one black and one white.
  TPixels stripes = Filled(4, 2, kOpaqueBlack);
  for (const std::size_t at : {1U, 3U, 5U, 7U}) stripes.Bgra[at] = kOpaqueWhite;
  const TPixels halved = ScalePixels(stripes, 2, 1);
  for (const std::uint32_t pixel : halved.Bgra) {
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(Channel(pixel, channel), 128U, 1U);
    EXPECT_EQ(Channel(pixel, 3), 255U);
  }
  // From 4 to 3: the middle pixel covers half of the second and half of the third.
  TPixels steps = Filled(4, 1, kOpaqueBlack);
  steps.Bgra[2] = steps.Bgra[3] = kOpaqueWhite;
  const TPixels three = ScalePixels(steps, 3, 1);
  EXPECT_EQ(three.Bgra[0], kOpaqueBlack);
  EXPECT_NEAR(Channel(three.Bgra[1], 0), 128U, 1U);
  EXPECT_EQ(three.Bgra[2], kOpaqueWhite);
}

TEST(PictureScaling, MadeLargerAnEdgeIsBlendedNotRepeated) {
  TPixels edge = Filled(2, 1, kOpaqueBlack);
  edge.Bgra[1] = kOpaqueWhite;
  const TPixels wide = ScalePixels(edge, 4, 1);
  EXPECT_EQ(wide.Bgra[0], kOpaqueBlack);
  EXPECT_NEAR(Channel(wide.Bgra[1], 1), 64U, 1U);
  EXPECT_NEAR(Channel(wide.Bgra[2], 1), 191U, 1U);
  EXPECT_EQ(wide.Bgra[3], kOpaqueWhite);
}

TEST(PictureScaling, NothingIsNoPicture) {
  EXPECT_THROW(ScalePixels(Filled(2, 2, kOpaqueBlack), 0, 3), std::invalid_argument);
  EXPECT_THROW(ScalePixels(TPixels{2, 2, {}}, 3, 3), std::invalid_argument);
}

}  // namespace
}  // namespace klvr::win32
