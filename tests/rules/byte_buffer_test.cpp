// The file buffers: a buffer given back is taken again by the next one that fits, which still has only
// its own size, and growing keeps what the buffer holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rules/byte_buffer.h"

namespace klvr::test {
namespace {

std::string Bytes(const TByteBuffer& buffer, std::size_t count) { return std::string(buffer.data(), count); }

TEST(ByteBuffer, ABufferGivenBackIsTakenAgainByTheNextThatFitsWithItsOwnSize) {
  const char* given = nullptr;
  {
    TByteBuffer first(1000);
    std::memcpy(first.data(), "kept", 4);
    given = first.data();
  }
  TByteBuffer smaller(600);
  EXPECT_EQ(smaller.data(), given);
  EXPECT_EQ(smaller.size(), 600u);

  std::memcpy(smaller.data(), "0123456789", 10);
  smaller.Grow(900, 10);  // within the room taken
  EXPECT_EQ(smaller.data(), given);
  EXPECT_EQ(smaller.size(), 900u);
  EXPECT_EQ(Bytes(smaller, 10), "0123456789");
  smaller.Grow(5000, 10);  // beyond it
  EXPECT_EQ(smaller.size(), 5000u);
  EXPECT_EQ(Bytes(smaller, 10), "0123456789");
  smaller.Grow(100, 10);  // never shrinks
  EXPECT_EQ(smaller.size(), 5000u);
}

TEST(ByteBuffer, ASmallBufferLeavesALargeSpareToALargeBuffer) {
  const char* given = nullptr;
  {
    TByteBuffer large(1 << 20);
    given = large.data();
  }
  const TByteBuffer small(10);
  EXPECT_NE(small.data(), given);
  const TByteBuffer large(1 << 20);
  EXPECT_EQ(large.data(), given);
}

TEST(ByteBuffer, TwoBuffersAtOnceAreTwoAllocations) {
  TByteBuffer a(64);
  TByteBuffer b(64);
  EXPECT_NE(a.data(), b.data());
  std::memset(a.data(), 'a', 64);
  std::memset(b.data(), 'b', 64);
  EXPECT_EQ(Bytes(a, 64), std::string(64, 'a'));
}

}  // namespace
}  // namespace klvr::test
