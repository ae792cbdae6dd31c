// Korvane BASIC's floating-point package, assembled with a small driver
// (basic_float_driver.asm) and run on the 6803 interpreter over flat RAM.
// Results are checked against the host's 64-bit long double rounded to the
// 5-byte format, and the printed forms against the family's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "firmware/float_driver.h"

namespace korvane::test {
namespace {

// Work areas in the flat RAM. The two number slots are 8 bytes apart and a number takes 5, so they
// do not overlap. The text area has 256 bytes before the first slot, enough for the longest text
// read here, about 106 characters.
constexpr uint16_t kText = 0x3000, kNumber = 0x3100, kOther = 0x3108, kOutput = 0x3200;
constexpr uint8_t kNoError = FloatDriver::kNoError, kFC = 8, kOV = 10, kDZ = 20;

// Byte 0 is the exponent with a bias of 128, and 0 there means the number zero whatever follows.
// The mantissa's leading bit is always 1, so its place holds the sign and it is put back here. For
// 1 the bytes are 81 00 00 00 00: the mantissa is 2^31 and the scale 2^(129 - 160) = 2^-31.
long double FromMbf(const Mbf& b) {
  if (b[0] == 0) return 0;
  uint32_t m = uint32_t(b[1] | 0x80) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 8 | b[4];
  long double v = std::ldexp(static_cast<long double>(m), b[0] - 128 - 32);
  return (b[1] & 0x80) ? -v : v;
}

// Rounds to the format, to nearest with ties to even; nothing on overflow.
std::optional<Mbf> ToMbf(long double v) {
  if (v == 0) return Mbf{};
  int e;
  long double f = std::frexp(std::fabs(v), &e);  // [0.5, 1)
  // Moves the 32 mantissa bits before the point, so that the floor is the mantissa and the rest
  // decides the rounding.
  long double scaled = std::ldexp(f, 32);
  long double whole = std::floor(scaled);
  long double rest = scaled - whole;
  uint64_t m = static_cast<uint64_t>(whole);
  if (rest > 0.5L || (rest == 0.5L && (m & 1))) ++m;
  // Rounding up can carry out of 32 bits: 1 - 2^-40 rounds to 2^32, which is halved to 2^31 with
  // the exponent one higher, giving exactly 1.
  if (m == (uint64_t{1} << 32)) m >>= 1, ++e;
  // Exponent byte 0 is reserved for zero, so a result too small for byte 1 becomes zero. 3E-39
  // still fits, as it lies just above 2^-128, but half of it does not.
  if (e + 128 <= 0) return Mbf{};
  if (e + 128 > 255) return std::nullopt;
  // The sign takes the place of the leading mantissa bit, which FromMbf restores.
  return Mbf{static_cast<uint8_t>(e + 128),
             static_cast<uint8_t>(((m >> 24) & 0x7F) | (v < 0 ? 0x80 : 0)),
             static_cast<uint8_t>(m >> 16), static_cast<uint8_t>(m >> 8), static_cast<uint8_t>(m)};
}

std::string Hex(const Mbf& b) {
  char text[20];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X", b[0], b[1], b[2], b[3], b[4]);
  return text;
}

// How the family prints a number, from the host's correctly rounded nine
// digits (printf rounds the exact binary value).
std::string Printed(long double v) {
  if (v == 0) return " 0";
  char text[40];
  // The text has a fixed shape: one digit, the point, eight digits, then "e" at index 10 and the
  // signed exponent from index 11. Taking the exponent after printf has rounded matters, since
  // 999999999.5 moves up to 1E+09.
  std::snprintf(text, sizeof text, "%.8Le", std::fabs(v));
  std::string digits(text, 1);
  digits.append(text + 2, 8);
  int exponent = std::atoi(text + 11);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = v < 0 ? "-" : " ";
  // Where the point goes among the digits, and the E part if any.
  size_t point = 1;
  std::string tail;
  // Exponents from -2 to 8 print without an E part: 0.01 gives " .01" and 0.001 gives " 1E-03".
  if (exponent > 8 || exponent < -2) {
    std::snprintf(text, sizeof text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    tail = text;
  } else if (exponent < 0) {
    // For 0.01 the digit "1" becomes "001", and with the point after the first digit that reads
    // 0.01.
    digits.insert(0, size_t(-exponent), '0');
  } else {
    point = size_t(exponent) + 1;
    // Puts back zeros that were stripped as trailing but stand before the point: 100 was reduced
    // to "1" and needs three digits.
    if (digits.size() < point) digits.resize(point, '0');
  }
  out.append(digits, 0, point);
  if (digits.size() > point) out.append(".").append(digits, point);
  // Index 0 is the sign or the space, so the zero to drop is at index 1.
  if (exponent < 0 && exponent >= -2) out.erase(1, 1);  // no 0 before the point
  return out + tail;
}

class FloatTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for every test, so each one starts from a freshly loaded image and
  // nothing left in RAM carries over. A failed load ends the test before its body runs.
  void SetUp() override { ASSERT_TRUE(driver.Load(KORVANE_FLOAT_IMAGE)) << KORVANE_FLOAT_IMAGE; }

  // Runs one routine with X and D set and returns its error code. A run that does not come back is
  // reported here with the address where it stopped, so the callers need to check just the
  // package's own codes.
  uint8_t Call(Routine routine, uint16_t x = 0, uint16_t d = 0) {
    uint8_t error = driver.Call(routine, x, d);
    EXPECT_NE(error, FloatDriver::kRunaway) << "routine " << routine << " stopped at " << ram.cpu().pc;
    return error;
  }
  void Put(uint16_t address, const Mbf& b) { driver.Put(address, b); }
  Mbf Get(uint16_t address) { return driver.Get(address); }
  void SetFac(const Mbf& b) {
    Put(kNumber, b);
    Call(kLoadFac, kNumber);
  }
  // Stores through kNumber and so overwrites what SetFac put there. A number that must survive
  // belongs in kOther.
  Mbf Fac() {
    Call(kStoreFac, kNumber);
    return Get(kNumber);
  }

  // FAC = ARG op FAC; the error code.
  uint8_t Binary(Routine op, const Mbf& left, const Mbf& right, Mbf& result) {
    Put(kOther, left);
    // The left operand goes to ARG, which makes it the dividend for kDiv and the minuend for kSub.
    Call(kLoadArg, kOther);
    SetFac(right);
    // The code is kept before Fac() runs another routine. The result is read back after an error
    // too, and callers ignore it then.
    uint8_t error = Call(op);
    result = Fac();
    return error;
  }

  // The number FIN reads from `text`, and how many characters it took.
  Mbf In(const std::string& text, int* used = nullptr) {
    driver.PutText(kText, text);
    EXPECT_EQ(Call(kIn, kText), kNoError) << text;
    // The routine leaves X at the first character it did not take, so the difference from the
    // start is the number of characters used.
    if (used) *used = ram.cpu().x - kText;
    return Fac();
  }
  std::string Out(const Mbf& b) {
    SetFac(b);
    EXPECT_EQ(Call(kOut, kOutput), kNoError);
    EXPECT_EQ(ram.cpu().x, kOutput);
    std::string text;
    // The text ends at a zero byte. The limit of 20 characters keeps the loop finite when that
    // byte is missing.
    for (uint16_t a = kOutput; ram.Peek(a) != 0 && text.size() < 20; ++a) text += static_cast<char>(ram.Peek(a));
    return text;
  }

  FloatDriver driver;
  // Another name for the driver's own memory, so that pokes and register reads reach the program
  // that runs. It must stay declared after the driver, because members are initialised in order of
  // declaration.
  FlatMemory& ram = driver.ram;
};

// For values within the format's range. It takes the optional's content without looking, so
// anything from 2^127 upwards must not be passed.
Mbf Of(long double v) { return *ToMbf(v); }

// Random numbers of the format with exponents 128 +- `spread`.
Mbf Random(std::mt19937& rng, int spread) {
  std::uniform_int_distribution<int> exponent(128 - spread, 128 + spread);
  // 32 random bits fill the four mantissa bytes. The top one lands on the sign, so about half of
  // the numbers are negative.
  uint32_t m = rng();
  return Mbf{static_cast<uint8_t>(exponent(rng)), static_cast<uint8_t>(m >> 24), static_cast<uint8_t>(m >> 16),
             static_cast<uint8_t>(m >> 8), static_cast<uint8_t>(m)};
}

TEST_F(FloatTest, FourOperationsAreCorrectlyRounded) {
  // A fixed seed makes a failure repeat with the same operands.
  std::mt19937 rng(1234);
  const Routine ops[] = {kAdd, kSub, kMul, kDiv};
  for (int i = 0; i < 4000; ++i) {
    Routine op = ops[i % 4];
    Mbf a = Random(rng, 40), b = Random(rng, 40);
    // Brings the exponents within 3 of each other. The condition covers four consecutive values of
    // i, so all four operations get such pairs.
    if (i % 8 < 4) b[0] = static_cast<uint8_t>(a[0] - 3 + int(rng() % 7));  // close exponents: cancellation, ties
    if (i % 16 == 15) b = a, b[1] ^= static_cast<uint8_t>(rng() & 0x80);  // x-x, x+x, x/x
    if (i % 32 == 7) b[1] &= 0x80, b[2] = b[3] = b[4] = 0;                // powers of two
    if (i % 32 == 13) a[3] = a[4] = 0, b[2] = 0;                           // bytes of 0
    long double x = FromMbf(a), y = FromMbf(b);
    // The product of two 32-bit mantissas fits the 64 bits of the long double, so it is exact
    // before ToMbf rounds it. With exponents within 40 of the bias no result leaves the format's
    // range, which is why the optional can be used directly below.
    long double exact = op == kAdd ? x + y : op == kSub ? x - y : op == kMul ? x * y : x / y;
    Mbf got;
    ASSERT_EQ(Binary(op, a, b, got), kNoError);
    ASSERT_EQ(Hex(got), Hex(*ToMbf(exact))) << Hex(a) << " op " << op << " " << Hex(b);
  }
}

// The direct page holds anything at power-on: FINIT makes it what the
// package expects, so the first results are rounded like every other.
TEST_F(FloatTest, InitialisationClearsWhatPowerOnLeft) {
  // Fills the upper half of the direct page with a value other than 0, so that a byte the package
  // forgets to initialise shows in the results.
  for (uint16_t a = 0x80; a < 0x100; ++a) ram.Poke(a, {0xA7});
  Call(kInit);
  Mbf got;
  // 1/3 has an endless binary mantissa, so its last byte depends on the rounding state being set
  // up properly.
  ASSERT_EQ(Binary(kDiv, Of(1), Of(3), got), kNoError);
  EXPECT_EQ(Hex(got), Hex(Of(1.0L / 3)));
  EXPECT_EQ(Out(Of(0.1L)), " .1");
}

TEST_F(FloatTest, ZerosSignsAndTheEdgesOfTheRange) {
  const Mbf zero{}, one = Of(1), minusTwo = Of(-2), big = Of(1e38L), tiny = Of(3e-39L);
  Mbf got;
  struct Case {
    Routine op;
    Mbf a, b;
    uint8_t error;
    long double want;
  } cases[] = {
      {kAdd, zero, zero, kNoError, 0},      {kAdd, one, zero, kNoError, 1},
      {kAdd, zero, minusTwo, kNoError, -2}, {kSub, zero, one, kNoError, -1},
      {kSub, one, one, kNoError, 0},        {kMul, zero, minusTwo, kNoError, 0},
      {kMul, minusTwo, minusTwo, kNoError, 4},
      {kDiv, zero, one, kNoError, 0},       {kDiv, one, zero, kDZ, 0},
      {kMul, big, big, kOV, 0},             {kAdd, big, Of(1.5e38L), kOV, 0},
      {kDiv, big, tiny, kOV, 0},            {kMul, tiny, tiny, kNoError, 0},  // underflow
      {kDiv, tiny, big, kNoError, 0},       {kMul, Of(0.5L), tiny, kNoError, 0},
      {kMul, Of(0.5L), Of(1.0L / 0x1p126L), kNoError, 1.0L / 0x1p127L},  // the smallest number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.a) + " op " + std::to_string(c.op) + " " + Hex(c.b));
    EXPECT_EQ(Binary(c.op, c.a, c.b, got), c.error);
    // After an error the number left in FAC is not compared, so the last column has no effect in
    // the rows that expect a code.
    if (c.error == kNoError) {
      EXPECT_EQ(Hex(got), Hex(Of(c.want)));
    }
  }
}

TEST_F(FloatTest, InputReadsTheFamilysNumbers) {
  // The third column is the number of characters taken. Spaces are skipped and counted, a second
  // point ends the number, and "1E" takes the E with an exponent of 0. Inside an exponent the
  // bytes 0xA8 and 0xA7 act as minus and plus, while after the plain digit 7 the byte 0xA8 ends
  // the number. Those strings are written in two parts because the hex escape would otherwise
  // swallow the digit behind it.
  struct Case {
    const char* text;
    long double want;
    int used;
  } cases[] = {
      {"0", 0, 1},           {"5", 5, 1},
      {"-5", -5, 2},         {"+7:", 7, 2},
      {".", 0, 1},           {".5", 0.5L, 2},
      {"1.5E3", 1500, 5},    {"1.5E+3", 1500, 6},
      {"25E-2", 0.25L, 5},   {"1 2 3 4", 1234, 7},
      {"3.14159265", 3.14159265L, 10},
      {"0.1", 0.1L, 3},      {"123456789", 123456789, 9},
      {"1234567890", 1234567890, 10},
      {"4294967295", 4294967295.0L, 10},
      {"99999999999", 99999999999.0L, 11},
      {"1E10", 1e10L, 4},    {"1E-5", 1e-5L, 4},
      {"0.000001", 1e-6L, 8},
      {"1.7E38", 1.7e38L, 6},
      {"1E-39", 0, 5},       {"1E-100", 0, 6},
      {"2.5E-39", 0, 7},     {"3E-39", 3e-39L, 5},
      {"12A", 12, 2},        {"1E", 1, 2},
      {"1.2.3", 1.2L, 3},    {"2E\xA8" "3", 0.002L, 4},
      {"2E\xA7" "3", 2000, 4},  {"7\xA8" "1", 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int used;
    Mbf got = In(c.text, &used);
    EXPECT_EQ(used, c.used);
    Mbf want = Of(c.want);
    // Beyond 10^13 the power of ten no longer fits the mantissa exactly, so a relative error of
    // 1E-9 is allowed there. A wanted zero also goes the second way and is compared without
    // dividing.
    if (std::fabs(c.want) < 1e13L && std::fabs(c.want) > 1e-13L) {
      EXPECT_EQ(Hex(got), Hex(want));  // exact powers of ten: correctly rounded
    } else {
      EXPECT_NEAR(static_cast<double>(FromMbf(got) / (c.want ? c.want : 1)), c.want ? 1.0 : 0.0, 1e-9);
    }
  }
  // The digit stands at the 101st decimal place, so with E-90 the value is 1E-191. The two
  // exponents must be added without wrapping round for it to end as zero.
  EXPECT_EQ(In("." + std::string(100, '0') + "1E-90")[0], 0);  // a power of ten far below
  for (const char* overflow : {"1E39", "2E38", "1E99", "1000000000000000000000000000000000000000000000000000E90"}) {
    driver.PutText(kText, overflow);
    EXPECT_EQ(Call(kIn, kText), kOV) << overflow;
  }
}

TEST_F(FloatTest, OutputFollowsTheFamilysPrintingRules) {
  // The layout is chosen after rounding to nine digits. 0.009999999998 becomes 0.01 and prints
  // without an E part, while 0.0099999999 stays below it and prints as 9.9999999E-03. At the other
  // end 999999999.25 keeps its nine digits, but 999999999.5 rounds up to 1E+09.
  struct Case {
    long double value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {4, " 4"},
      {-5, "-5"},
      {1.0L / 3, " .333333333"},
      {1024, " 1024"},
      {1e10L, " 1E+10"},
      {1234567890, " 1.23456789E+09"},
      {0.001L, " 1E-03"},
      {0.01L, " .01"},
      {0.0123L, " .0123"},
      {0.0099999999L, " 9.9999999E-03"},
      {0.009999999998L, " .01"},
      {999999999, " 999999999"},
      {999999999.5L, " 1E+09"},
      {999999999.25L, " 999999999"},
      {-123.456L, "-123.456"},
      {1.41421356237L, " 1.41421356"},
      {100, " 100"},
      {0.5L, " .5"},
      {1e38L, " 1E+38"},
      {1.70141183e38L, " 1.70141183E+38"},
      {-3e-39L, "-3E-39"},
      {123456789.5L, " 123456790"},
      {65535, " 65535"},
      {-32768, "-32768"},
  };
  for (const Case& c : cases) EXPECT_EQ(Out(Of(c.value)), c.text) << static_cast<double>(c.value);
}

// Exactly when the scaling power of ten is exact (up to 10^13): numbers
// from about 1E-5 to 1E21.
TEST_F(FloatTest, OutputShowsNineCorrectDigits) {
  std::mt19937 rng(99);
  for (int i = 0; i < 1500; ++i) {
    Mbf b = Random(rng, i % 2 ? 14 : 70);
    // Lifts small numbers to exponent bytes 114 to 123. The least is then 2^-15, about 3.05E-5,
    // and 10^13 is enough to bring nine of its digits before the point.
    if (b[0] < 128 - 14) b[0] = static_cast<uint8_t>(128 - 14 + b[0] % 10);
    long double v = FromMbf(b);
    ASSERT_EQ(Out(b), Printed(v)) << Hex(b);
  }
}

// What FOUT prints, FIN reads back as the nearest number to the text
// (correctly rounded while the power of ten is exact: from 1E-5 to 1E21).
TEST_F(FloatTest, PrintedNumbersReadBackCorrectlyRounded) {
  std::mt19937 rng(7);
  for (int i = 0; i < 400; ++i) {
    std::string text = Out(Random(rng, 14));
    // The reference is the printed text read by strtold, not the random number itself: nine digits
    // do not always identify a 32-bit mantissa.
    ASSERT_EQ(Hex(In(text)), Hex(Of(std::strtold(text.c_str(), nullptr)))) << text;
  }
}

TEST_F(FloatTest, IntegerConversions) {
  for (int v : {0, 1, -1, 255, 256, 1000, -1000, 32767, -32768, 12345, -4097}) {
    // D is taken as a signed 16-bit number: -1 is passed as 0xFFFF and must come back as -1.
    ASSERT_EQ(Call(kFromD, 0, static_cast<uint16_t>(v)), kNoError);
    EXPECT_EQ(Hex(Fac()), Hex(Of(v))) << v;
  }
  for (int v : {0, 7, 200, 255}) {
    // Here the byte is unsigned, so 200 must stay 200 and not turn into -56.
    Call(kFromA, 0, static_cast<uint16_t>(v));
    EXPECT_EQ(Hex(Fac()), Hex(Of(v))) << v;
  }
  constexpr int kOutside = 99999;  // FTOD refuses it with FC
  // kToD cuts towards zero and kInt goes down to the next integer, so -2.5 gives -2 and -3. The
  // limits of kToD apply after cutting: 32767.9 and -32768.9 are still accepted, 32768 and -32769
  // are not.
  struct Case {
    long double value;
    int truncated;      // FTOD
    long double floor;  // FINT
  } cases[] = {
      {0, 0, 0},           {0.75L, 0, 0},          {-0.75L, 0, -1},
      {2.5L, 2, 2},        {-2.5L, -2, -3},        {-3, -3, -3},
      {32767.9L, 32767, 32767},                    {-32768.9L, -32768, -32769},
      {32768, kOutside, 32768},                    {-32769, kOutside, -32769},
      {1e-30L, 0, 0},      {-1e-30L, 0, -1},       {123456.5L, kOutside, 123456},
      {-4294967295.0L, kOutside, -4294967295.0L},  {1e20L, kOutside, 1e20L},
      {-8388608.5L, kOutside, -8388609},           {2147483647.5L, kOutside, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    SetFac(Of(c.value));
    if (c.truncated == kOutside) {
      EXPECT_EQ(Call(kToD), kFC);
    } else {
      EXPECT_EQ(Call(kToD), kNoError);
      // D is A and B together with A as the high byte, and the cast brings back the sign.
      EXPECT_EQ(static_cast<int16_t>(ram.cpu().a << 8 | ram.cpu().b), c.truncated);
    }
    // Loads the value again, so that the second check does not depend on what kToD left in FAC.
    SetFac(Of(c.value));
    EXPECT_EQ(Call(kInt), kNoError);
    EXPECT_EQ(Hex(Fac()), Hex(Of(c.floor)));
  }
}

TEST_F(FloatTest, CompareSignAndMagnitude) {
  // 1 and 1.0000001 differ in their last byte alone, 00 against D7, so the comparison must go
  // through the whole mantissa. The large and tiny values make the exponents decide, and the
  // negative ones reverse that order.
  const long double values[] = {0, 1, -1, 0.5L, -0.5L, 2, 1e30L, -1e30L, 1.0000001L, 3e-39L};
  for (long double x : values) {
    for (long double y : values) {
      SetFac(Of(x));
      Put(kOther, Of(y));
      Call(kCompare, kOther);
      int8_t b = static_cast<int8_t>(ram.cpu().b);
      // The sign of FAC minus the number in memory. The flags must agree with B, so that a caller
      // can branch right after the call.
      int want = x < y ? -1 : x > y ? 1 : 0;
      EXPECT_EQ(b, want) << static_cast<double>(x) << " vs " << static_cast<double>(y);
      EXPECT_EQ((ram.cpu().cc & kFlagZ) != 0, want == 0);
      EXPECT_EQ((ram.cpu().cc & kFlagN) != 0, want < 0);
    }
    SetFac(Of(x));
    Call(kSgn);
    EXPECT_EQ(Hex(Fac()), Hex(Of(x < 0 ? -1 : x > 0 ? 1 : 0)));
    SetFac(Of(x));
    Call(kNeg);
    // For 0 the expected bytes are all zero, so negating must not leave a sign bit on it.
    EXPECT_EQ(Hex(Fac()), Hex(Of(-x)));
    SetFac(Of(x));
    Call(kAbs);
    EXPECT_EQ(Hex(Fac()), Hex(Of(std::fabs(x))));
  }
}

// The relative error of a function over its range, in units of the last
// place (2^-32 of the result).
struct FunctionCase {
  Routine routine;
  const char* name;
  // A plain function pointer, so the lambdas in the table must stay without captures.
  long double (*exact)(long double);
  long double low, high;
  double ulps;
};

TEST_F(FloatTest, FunctionsAreAccurateToTheFormat) {
  const FunctionCase cases[] = {
      {kSqr, "SQR", [](long double x) { return std::sqrt(x); }, 1e-30L, 1e30L, 1},
      {kLog, "LOG", [](long double x) { return std::log(x); }, 1e-30L, 1e30L, 2},
      {kExp, "EXP", [](long double x) { return std::exp(x); }, -80, 80, 2},
      {kSin, "SIN", [](long double x) { return std::sin(x); }, -20, 20, 2.5},
      {kCos, "COS", [](long double x) { return std::cos(x); }, -20, 20, 2.5},
      {kTan, "TAN", [](long double x) { return std::tan(x); }, -1.5L, 1.5L, 3},
      {kAtn, "ATN", [](long double x) { return std::atan(x); }, -50, 50, 2},
  };
  std::mt19937 rng(5);
  for (const FunctionCase& c : cases) {
    double worst = 0;
    // Ranges that are wholly positive are sampled evenly in the logarithm. Even steps from 1E-30
    // to 1E30 would put nearly all the samples close to the upper end.
    bool logarithmic = c.low > 0;
    std::uniform_real_distribution<double> pick(logarithmic ? std::log(static_cast<double>(c.low)) : double(c.low),
                                                logarithmic ? std::log(static_cast<double>(c.high)) : double(c.high));
    for (int i = 0; i < 300; ++i) {
      double t = pick(rng);
      Mbf x = Of(logarithmic ? std::exp(t) : t);
      SetFac(x);
      ASSERT_EQ(Call(c.routine), kNoError) << c.name << " " << Hex(x);
      // Evaluated at the argument after it was rounded to the format, so that the rounding of the
      // input is not counted as an error of the function.
      long double exact = c.exact(FromMbf(x));
      long double got = FromMbf(Fac());
      // Near a zero of SIN and COS the error counts against the argument.
      long double scale = std::max(std::fabs(exact), c.routine == kSin || c.routine == kCos ? 1e-3L : 0.0L);
      // One unit is 2^(e - 32), with e from frexp: for a result of 1, e is 1 and the unit 2^-31,
      // the distance between neighbours there. For SIN and COS the scale does not fall below 1E-3,
      // which keeps the unit at 2^-41 or more.
      int e;
      std::frexp(scale, &e);
      worst = std::max(worst, static_cast<double>(std::fabs(got - exact) / std::ldexp(1.0L, e - 32)));
    }
    EXPECT_LE(worst, c.ulps) << c.name;
    std::printf("%s: worst error %.2f units of the last place\n", c.name, worst);
  }
}

TEST_F(FloatTest, FunctionsExactWhereTheyMustBe) {
  struct Case {
    Routine routine;
    // The exponent comes first and the base second, so {3, -2} is (-2)^3 = -8. The other functions
    // ignore the base.
    long double argument, base;  // FPOW: base ^ argument
    long double want;
  } cases[] = {
      {kSqr, 4, 0, 2},          {kSqr, 0, 0, 0},           {kSqr, 1, 0, 1},
      {kSqr, 144, 0, 12},       {kSqr, 1e10L, 0, 1e5L},    {kSqr, 0.25L, 0, 0.5L},
      {kSqr, 2147395600, 0, 46340},
      {kLog, 1, 0, 0},          {kExp, 0, 0, 1},           {kSin, 0, 0, 0},
      {kCos, 0, 0, 1},          {kTan, 0, 0, 0},           {kAtn, 0, 0, 0},
      {kSin, 1.5707963268L, 0, 1},                        {kCos, 3.14159265359L, 0, -1},
      {kPow, 10, 2, 1024},      {kPow, 3, -2, -8},         {kPow, -3, 3, 1.0L / 27},
      {kPow, -1, 2, 0.5L},      {kPow, -2, 10, 0.01L},     {kPow, 0, 5, 1},
      {kPow, 0, 0, 1},          {kPow, 5, 0, 0},           {kPow, 20, 3, 3486784401.0L},
      {kPow, 3, 1.5L, 3.375L},  {kPow, 1, 7, 7},           {kPow, 4, -1.5L, 5.0625L},
      {kPow, 20000, -1, 1},     {kPow, 32767, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.routine) + " " + std::to_string(static_cast<double>(c.argument)));
    if (c.routine == kPow) {
      Put(kOther, Of(c.base));
      // The base must be in ARG before the exponent is loaded into FAC, the same order as in
      // Binary.
      Call(kLoadArg, kOther);
    }
    SetFac(Of(c.argument));
    EXPECT_EQ(Call(c.routine), kNoError);
    EXPECT_EQ(Hex(Fac()), Hex(Of(c.want)));
  }
}

TEST_F(FloatTest, FunctionsPrintTheirNineDigits) {
  struct Case {
    Routine routine;
    long double argument;
    const char* text;
  } cases[] = {
      {kSqr, 2, " 1.41421356"},  {kLog, 10, " 2.30258509"},  {kExp, 1, " 2.71828183"},
      {kSin, 1, " .841470985"},  {kCos, 1, " .540302306"},   {kTan, 0.5L, " .54630249"},
      {kAtn, 1, " .785398163"},  {kExp, -1, " .367879441"},  {kLog, 0.5L, "-.693147181"},
      {kSin, 100, "-.506365641"},
  };
  for (const Case& c : cases) {
    SetFac(Of(c.argument));
    Call(c.routine);
    // Fac() brings the result out, and Out loads it again to print it.
    EXPECT_EQ(Out(Fac()), c.text) << c.routine << " " << static_cast<double>(c.argument);
  }
}

TEST_F(FloatTest, FunctionsRefuseWhatTheyCannotTake) {
  struct Case {
    Routine routine;
    long double argument, base;
    uint8_t error;
  } cases[] = {
      {kSqr, -1, 0, kFC},   {kLog, 0, 0, kFC},    {kLog, -2, 0, kFC},   {kExp, 89, 0, kOV},
      {kExp, 1000, 0, kOV}, {kPow, -1, 0, kDZ},   {kPow, 0.5L, -8, kFC}, {kPow, 1e10L, 2, kOV},
      {kPow, 200, 10, kOV}, {kPow, 129.5L, 2, kOV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.routine) + " " + std::to_string(static_cast<double>(c.argument)));
    Put(kOther, Of(c.base));
    Call(kLoadArg, kOther);
    SetFac(Of(c.argument));
    EXPECT_EQ(Call(c.routine), c.error);
  }
  // Too small a result is not an error. e^-89 is about 2.2E-39, below the smallest number near
  // 2.9E-39, so it becomes 0 with no code.
  for (long double x : {-89.0L, -1000.0L, -1e30L}) {
    SetFac(Of(x));
    EXPECT_EQ(Call(kExp), kNoError);
    EXPECT_EQ(Fac()[0], 0) << static_cast<double>(x);  // underflow: 0
  }
}

TEST_F(FloatTest, RandomNumbersRepeatAndRestart) {
  auto next = [&](long double argument) {
    SetFac(Of(argument));
    EXPECT_EQ(Call(kRnd), kNoError);
    return FromMbf(Fac());
  };
  // A negative argument restarts the sequence from that value, a positive one gives the next
  // number and 0 repeats the last. The same restart must therefore lead to the same first number.
  next(-3);
  long double first = next(1), second = next(1);
  EXPECT_EQ(next(0), second);
  EXPECT_NE(first, second);
  next(-3);
  EXPECT_EQ(next(1), first);
  double sum = 0;
  for (int i = 0; i < 2000; ++i) {
    long double r = next(1);
    ASSERT_GT(r, 0);
    ASSERT_LT(r, 1);
    sum += static_cast<double>(r);
  }
  // The mean of 2000 even draws strays by about 0.0065, so 0.03 leaves ample room. The sequence
  // was restarted with -3 above, so the sum is the same on every run.
  EXPECT_NEAR(sum / 2000, 0.5, 0.03);
}

}  // namespace
}  // namespace korvane::test
