// The DXF text of the export writers: numbers formatted without printf give the bytes
// "%.Nf" gives, group codes in their three places, lines ending CR LF.
#include "exchange/DxfOutput.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/sys/Files.h"
#include "platform/tests/TempFolder.h"

namespace {

std::string Printf(double value, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

}  // namespace

TEST(DxfOutput, FixedNumbersMatchPrintf) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    double value;
  } rows[] = {
      {"zero", 0.0},
      {"negative zero", -0.0},
      {"tiny negative rounds to negative zero", -0.00001},
      {"tiny positive", 0.00004999},
      // Exact binary halves: printf rounds them to even.
      {"half", 0.5},
      {"one and a half", 1.5},
      {"two and a half", 2.5},
      {"negative two and a half", -2.5},
      {"eighth", 0.125},
      {"three eighths", 0.375},
      {"a sixteenth at four places", 0.03125},
      // Decimal halves that are not binary halves: their binary value decides.
      {"1.00005", 1.00005},
      {"2.675", 2.675},
      {"float 0.1 widened", double(0.1f)},
      {"float 123.45665 widened", double(123.45665f)},
      {"float 5.5 steps", double(5.5f * 9)},
      {"nines carry", 99999.99995},
      // Carries that lengthen the whole part: one to two digits, two to three, four
      // to five.
      {"nines carry to ten", 9.99996},
      {"nines carry to a hundred", -99.99996},
      {"nines carry to ten thousand", 9999.99996},
      {"ten thousand", 10000.0},
      {"nines carry negative", -9.99999},
      {"millimetres of a large pattern", 123456.789},
      // Four places of these fill 32 bits, and one more unit does not.
      {"last 32-bit units at four places", 429496.7295},
      {"first units past 32 bits at four places", 429496.7296},
      {"float max", double(FLT_MAX)},
      {"float min normal", double(FLT_MIN)},
      {"large", 1e20},
      {"large negative", -1e20},
      {"double max", DBL_MAX},
      {"denormal", 5e-324},
      // Where the short integer path gives way to the general one.
      {"scaled just under 2^52 at six places", 4503599627.370495},
      {"scaled just over 2^52 at six places", 4503599627.370497},
      {"2^52 and a half", 4503599627370496.5},
      {"a half in the ninth place", 0.0000000005},
      {"just below a half in the ninth place", std::nextafter(0.0000000005, 0.0)},
      {"not a number", nan},
      {"negative not a number", -nan},
      {"infinity", inf},
      {"negative infinity", -inf},
  };
  for (const auto& row : rows)
    for (int decimals : {0, 1, 2, 3, 4, 6, 9, 10}) {
      SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(decimals) + " places");
      EXPECT_EQ(FormatFixed(row.value, decimals), Printf(row.value, decimals));
    }
}

// Coordinates as the writers make them: floats, scaled by 10, over the sizes a
// pattern takes; every one must give printf's bytes.
TEST(DxfOutput, FixedNumbersMatchPrintfOverManyFloats) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> small(-10.0f, 10.0f), large(-1.0e5f, 1.0e5f);
  std::uniform_int_distribution<uint32_t> bits;
  int mismatches = 0;
  CDxfOutput out;
  for (int i = 0; i < 200000 && mismatches < 5; ++i) {
    float v = i % 3 == 0 ? small(random) : i % 3 == 1 ? large(random) : 0;
    if (i % 3 == 2) {
      const uint32_t b = bits(random);
      std::memcpy(&v, &b, sizeof v);  // any float at all, NaN and infinities included
    }
    const size_t before = out.Text().size();
    out.Coordinate(10, v);
    if (out.Text().substr(before) != " 10\r\n" + Printf(v, 4) + "\r\n") {
      ++mismatches;
      ADD_FAILURE() << "coordinate " << Printf(v, 12) << ": " << out.Text().substr(before);
    }
    for (int decimals : {1, 2, 3, 4}) {
      if (FormatFixed(v, decimals) == Printf(v, decimals)) continue;
      ++mismatches;
      ADD_FAILURE() << "value " << Printf(v, 12) << " at " << decimals << " places: " << FormatFixed(v, decimals)
                    << " against " << Printf(v, decimals);
    }
  }
}

// A coordinate is rounded exactly: a float lies on a half of the fourth place only at
// an odd number of 32nds, which goes to the even unit as in printf; beyond 32 bits of
// units and for what is not a number the general way gives the same text.
TEST(DxfOutput, CoordinatesRoundAsPrintf) {
  std::vector<float> values = {0.0f, -0.0f, -1e-9f, 4e-5f, 5e-5f, -5e-5f, 429496.7f, 429496.72f, 429496.75f,
                               -429496.75f, 1e6f, -1e6f, FLT_MAX, FLT_MIN, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (float whole : {0.0f, 1.0f, 99.0f, 12345.0f, 429000.0f})
    for (int k = -64; k <= 64; ++k) values.push_back(whole + float(k) / 32);
  CDxfOutput out;
  for (float v : values) {
    SCOPED_TRACE(Printf(v, 12));
    const size_t before = out.Text().size();
    out.Coordinate(20, v);
    EXPECT_EQ(out.Text().substr(before), " 20\r\n" + Printf(v, 4) + "\r\n");
  }
}

// A layer with its points (and its entity's name) in one place gives the text of the
// groups one by one, also for values that take the general way (beyond 32 bits of
// units, not a number) and for a layer past two digits.
TEST(DxfOutput, LayerPointsAreTheGroupsOneByOne) {
  const float xy[4] = {-0.0f, 429496.75f, 1e6f, std::numeric_limits<float>::quiet_NaN()};
  for (const int layer : {8, 14, -3, 123456}) {
    for (const int count : {1, 2}) {
      SCOPED_TRACE("layer " + std::to_string(layer) + ", points " + std::to_string(count));
      CDxfOutput together, apart;
      together.LayerPoints(layer, 10, xy, count);
      together.LayerPoints(layer, 10, xy, count, "VERTEX");
      for (const bool named : {false, true}) {
        if (named) apart.Name(0, "VERTEX");
        apart.Group(8, layer);
        for (int i = 0; i < count; ++i) {
          apart.Coordinate(10 + i, xy[2 * i]);
          apart.Coordinate(20 + i, xy[2 * i + 1]);
        }
      }
      EXPECT_EQ(together.Text(), apart.Text());
    }
  }
}

TEST(DxfOutput, GroupsAndLines) {
  CDxfOutput out;
  out.Group(0, "SECTION");
  out.Group(8, 14);
  out.Group(70, -1);
  out.Group(66, 9);
  out.Group(71, 99);
  out.Group(72, 100);
  out.Group(999, "1,1,,7");
  out.Group(1000, "wide code");
  out.Name(0, "VERTEX");
  out.Fixed(10, -0.0, 4);
  out.Line("two\nlines");
  out.Line(std::string("cut\0here", 8));
  out.Line("");
  EXPECT_EQ(out.Text(),
            "  0\r\nSECTION\r\n  8\r\n14\r\n 70\r\n-1\r\n 66\r\n9\r\n 71\r\n99\r\n 72\r\n100\r\n"
            "999\r\n1,1,,7\r\n1000\r\nwide code\r\n  0\r\nVERTEX\r\n 10\r\n-0.0000\r\n"
            "two\r\nlines\r\ncut\r\n\r\n");
}

// The text goes to the file as it is, whole however large, and a save that cannot be
// made leaves the previous file as it was.
TEST(DxfOutput, SaveWritesTheWholeTextOrNothing) {
  CDxfOutput out;
  for (int i = 0; i < 100000; ++i) {
    out.Name(0, "VERTEX");
    out.Group(8, i % 7);
    out.Coordinate(10, float(i) / 4);
  }
  TempFolder dir;
  dir.Write("out.dxf", "previous");
  ASSERT_TRUE(out.Save((dir / "out.dxf").c_str()));
  EXPECT_EQ(dir.Read("out.dxf"), out.Text());
  EXPECT_EQ(ListFolder(dir.Path().c_str()).size(), 1u);

  dir.MakeFolder("taken.dxf");
  dir.Write("taken.dxf/inside", "kept");
  EXPECT_FALSE(out.Save((dir / "taken.dxf").c_str()));
  EXPECT_EQ(dir.Read("taken.dxf/inside"), "kept");
  EXPECT_FALSE(out.Save((dir / "no/such/folder.dxf").c_str()));
  EXPECT_EQ(ListFolder(dir.Path().c_str()).size(), 2u);
}
