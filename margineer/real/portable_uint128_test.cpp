#include "portable_uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

void PrintTo(const PortableUint128& v, std::ostream* os) {
  *os << std::hex << "0x" << v.high() << "'" << v.low() << std::dec;
}

namespace {

using testing::PrintToString;
using U = PortableUint128;
constexpr std::uint64_t kAll = ~std::uint64_t{0};

// Values where carries, borrows and the division's paths change: around 2^32, 2^64, 2^96 and
// 2^128, powers of ten the decimal steps use, and mixed bit patterns.
const std::vector<U> kEdges = {
    0,
    1,
    2,
    10,
    0xFFFFFFFF,
    std::uint64_t{1} << 32,
    (std::uint64_t{1} << 32) + 1,
    10000000000000000000ULL,
    kAll - 1,
    kAll,
    U::fromHalves(1, 0),
    U::fromHalves(1, 1),
    U::fromHalves(0xFFFFFFFF, kAll),
    U::fromHalves(std::uint64_t{1} << 32, 0),
    U::fromHalves(0x4B3B4CA85A86C47A, 0x098A224000000000),  // 10^38
    U::fromHalves(0x123456789ABCDEF0, 0xFEDCBA9876543210),
    U::fromHalves(std::uint64_t{1} << 63, 0),
    U::fromHalves(kAll, 0),
    U::fromHalves(kAll, kAll - 1),
    U::fromHalves(kAll, kAll),
};

// Results worked out apart from the type, which hold on every processor, the 32-bit ones with
// no built-in type to compare with included.
TEST(PortableUint128, KnownResults) {
  struct Row {
    U got, expected;
  };
  const U max = U::fromHalves(kAll, kAll);
  const Row rows[] = {
      {U(kAll) * kAll, U::fromHalves(0xFFFFFFFFFFFFFFFE, 1)},
      {U(10000000000000000000ULL) * 10000000000000000000ULL,
       U::fromHalves(0x4B3B4CA85A86C47A, 0x098A224000000000)},
      {U::fromHalves(0x4B3B4CA85A86C47A, 0x098A224000000000) / 10000000000000000000ULL,
       10000000000000000000ULL},
      {max / 10000000000000000000ULL, U::fromHalves(1, 0xD83C94FB6D2AC34A)},
      {max % 10000000000000000000ULL, 3374607431768211455ULL},
      {max / U::fromHalves(1, 1), kAll},
      {max % U::fromHalves(1, 1), 0},
      {U::fromHalves(0x123456789ABCDEF0, 0xFEDCBA9876543210) * 0xFFFFFFFFF,
       U::fromHalves(0x99999897530ECA96, 0x6666666789ABCDF0)},
      {max + 1, 0},
      {U(0) - 1, max},
      {U(-1), max},
      {U(1) << 127, U::fromHalves(std::uint64_t{1} << 63, 0)},
      {max >> 127, 1},
      {U::fromHalves(1, 0) >> 1, std::uint64_t{1} << 63},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.got, row.expected);
}

// What the decimal steps take from it: the low bits by a cast, and order.
TEST(PortableUint128, CastsAndOrder) {
  const U v = U::fromHalves(0x0123456789ABCDEF, 0xFEDCBA9876543210);
  EXPECT_EQ(static_cast<std::uint64_t>(v), 0xFEDCBA9876543210);
  EXPECT_EQ(static_cast<std::uint32_t>(v), 0x76543210U);
  EXPECT_EQ(static_cast<std::uint64_t>(v >> 64), 0x0123456789ABCDEFU);
  EXPECT_TRUE(static_cast<bool>(U::fromHalves(1, 0)));
  EXPECT_FALSE(static_cast<bool>(U(0)));
  EXPECT_LT(U(kAll), U::fromHalves(1, 0));
  EXPECT_LT(U::fromHalves(1, kAll), U::fromHalves(2, 0));
  EXPECT_GT(U::fromHalves(2, 0), U::fromHalves(1, kAll));
  static_assert((((U(1) << 40) - 1) << 87) == U::fromHalves(0x7FFFFFFFFF800000, 0));
}

// The rules that tie the operations together, over values of every length: what the quotient
// and remainder must be, that adding undoes subtracting, and that shifts move bits only.
void expectIdentities(U a, U b, int bits) {
  if (b != 0) {
    const U q = a / b;
    const U r = a % b;
    EXPECT_LT(r, b) << PrintToString(a) << " / " << PrintToString(b);
    EXPECT_EQ(q * b + r, a) << PrintToString(a) << " / " << PrintToString(b);
  }
  EXPECT_EQ(a - b + b, a);
  EXPECT_EQ(a * b, b * a);
  EXPECT_EQ((a + b) * 3, a * 3 + b * 3);
  EXPECT_EQ((a << bits) >> bits, a & ((U(0) - 1) >> bits));
  EXPECT_EQ((a | b) - (a & b) + (a & b), a | b);
}

// A value of a random length up to 128 bits, so that each path of the division is taken.
U randomValue(std::mt19937_64& random) {
  const int length = static_cast<int>(random() % 129);
  const U v = U::fromHalves(random(), random());
  return length == 0 ? U(0) : v >> (128 - length);
}

TEST(PortableUint128, IdentitiesHold) {
  for (const U a : kEdges) {
    for (const U b : kEdges) {
      for (int bits : {0, 1, 31, 32, 63, 64, 65, 127})
        expectIdentities(a, b, bits);
    }
  }
  std::mt19937_64 random(20260128);
  for (int i = 0; i < 20000; ++i) {
    const U a = randomValue(random);
    const U b = randomValue(random);
    expectIdentities(a, b, static_cast<int>(random() % 128));
  }
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Builtin;

Builtin builtin(U v) {
  return (Builtin{v.high()} << 64) | v.low();
}

// Every operation on a and b, and a shifted by bits, as the compiler's own type gives it.
void expectAsBuiltin(U a, U b, int bits) {
  const Builtin x = builtin(a);
  const Builtin y = builtin(b);
  const std::string operands = PrintToString(a) + ", " + PrintToString(b);
  EXPECT_EQ(builtin(a + b), x + y) << operands;
  EXPECT_EQ(builtin(a - b), x - y) << operands;
  EXPECT_EQ(builtin(a * b), x * y) << operands;
  if (y != 0) {
    EXPECT_EQ(builtin(a / b), x / y) << operands;
    EXPECT_EQ(builtin(a % b), x % y) << operands;
  }
  EXPECT_EQ(builtin(a & b), x & y) << operands;
  EXPECT_EQ(builtin(a | b), x | y) << operands;
  EXPECT_EQ(a < b, x < y) << operands;
  EXPECT_EQ(a == b, x == y) << operands;
  EXPECT_EQ(builtin(a << bits), x << bits) << operands << " << " << bits;
  EXPECT_EQ(builtin(a >> bits), x >> bits) << operands << " >> " << bits;
}

TEST(PortableUint128, EdgesAsBuiltin) {
  for (const U a : kEdges) {
    for (const U b : kEdges) {
      for (int bits = 0; bits < 128; ++bits)
        expectAsBuiltin(a, b, bits);
    }
  }
}

TEST(PortableUint128, RandomSweepAsBuiltin) {
  std::mt19937_64 random(1234567);
  for (int i = 0; i < 200000; ++i) {
    const U a = randomValue(random);
    const U b = randomValue(random);
    expectAsBuiltin(a, b, static_cast<int>(random() % 128));
  }
}
#endif

}  // namespace
