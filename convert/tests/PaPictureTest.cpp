// PA fixtures imported, written as pattern files and read back, and drawn through the
// device painter to pictures/pa_*.png for a person to look at; a few pixels are
// checked where the outlines must be.
#include <gtest/gtest.h>

#include <filesystem>

#include "convert/PaPieceBuild.h"
#include "convert/PaReader.h"
#include "convert/tests/Pa3TestWriter.h"
#include "convert/tests/PaReaderFixture.h"
#include "convert/tests/PatternPicture.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/TempProgramFolder.h"

namespace {

using pattern_picture::kPaper;
using pattern_picture::Picture;

TEST(PaPicture, GradedPairDrawn) {
  TempProgramFolder dir(TempProgramFolder::kEmpty);
  CPaTestPair pair = PairOfSizes(3, 2);
  for (int16_t size = 1; size <= 3; ++size) {
    const float g = static_cast<float>(size - 2);  // the grade: one centimetre a size
    // A front: cut line, net line 1 cm inside, grain line, label and two notches.
    Square(pair.records, size, 0, 0, 20 + g);
    Square(pair.records, size, 1, 1, 18 + g);
    pair.records.push_back(GrainLine(size, 10, 4, 10, 16 + g));
    pair.records.push_back(Attributes(size, 3, 16, 0, 0x403, 1, 1, "Front"));
    pair.records.push_back(Notch(size, {10, 0.02f}, {10, 1.02f}));
    pair.records.push_back(Notch(size, {0.02f, 10}, {1.02f, 10}));
    pair.records.push_back(InSize(PaText({3, 3}, 1.2f, 1, 1, 0, 0, 0, "FRONT"), size, 3, 3, 9, 4.2f));
    // A round piece: a half circle closed by its diameter, with a polyline inside.
    pair.records.push_back(InSize(PaArc(40, 10, 8 + g, 0, 180), size, 32 - g, 10, 48 + g, 18 + g));
    pair.records.push_back(Line(size, 32 - g, 10, 48 + g, 10));
    pair.records.push_back(InSize(PaPolyline({{36, 11}, {40, 15}, {44, 11}}), size, 36, 11, 44, 15));
  }
  ASSERT_TRUE(SavePaPair(pair, dir / "front"));
  CPatternData data;
  ASSERT_TRUE(CPaReader::ReadPattern((dir / "front.pa1").c_str(), kPaWhite, &data));
  ExpectRoundTrip(data, dir / "front.pac");
  Picture picture(data, WorldRect{-3, -3, 52, 25}, 1100, 560);
  picture.Save("pa_pair_graded.png");
  EXPECT_TRUE(picture.InkedNear(5, 0)) << "the base size's cut line at its bottom";
  EXPECT_TRUE(picture.InkedNear(5, 1)) << "its net line";
  EXPECT_TRUE(picture.InkedNear(21, 5)) << "the largest size's right edge";
  EXPECT_TRUE(picture.InkedNear(40, 18)) << "the top of the base size's half circle";
  EXPECT_FALSE(picture.InkedNear(5, 8)) << "inside the front, away from its lines and label";
  EXPECT_FALSE(picture.InkedNear(26, 20)) << "between the pieces";
}

TEST(PaPicture, Pa3GroupDrawn) {
  TempProgramFolder dir(TempProgramFolder::kEmpty);
  CPaTestPair pair = PairOfSizes(2, 1);
  ASSERT_TRUE(SavePaPair(pair, dir / "back"));
  CPa3File file;
  file.baseSize = 1;
  for (int16_t size = 1; size <= 2; ++size) {
    auto p = std::make_unique<CPa3Piece>(&file);
    p->key = size * 1000;
    p->size = size;
    const float s = 14 + 2.0f * static_cast<float>(size - 1);
    auto add = [&](int16_t type, int16_t count, std::vector<float> v, int16_t kind = 0, int16_t notch = 0) {
      CPa3Element* e = AddPa3Element(*p, type, count, std::move(v));
      e->attributes.bytes.assign(28, 0);
      RecSetI16(e->attributes.bytes.data(), 2, type);
      RecSetI16(e->attributes.bytes.data(), 24, kind);
      RecSetI16(e->attributes.bytes.data(), 26, notch);
    };
    for (const auto& l : std::vector<std::vector<float>>{{0, 0, s, 0}, {s, 0, s, s}, {s, s, 0, s}, {0, s, 0, 0}}) add(2, 2, l);
    const float n = s - 1;
    for (const auto& l : std::vector<std::vector<float>>{{1, 1, n, 1}, {n, 1, n, n}, {n, n, 1, n}, {1, n, 1, 1}}) add(2, 2, l);
    add(2, 2, {s / 2, 3, s / 2, s - 3}, 4);
    // A V notch drawn on the net line's bottom: two lines meeting at (s/2, 1).
    add(2, 2, {s / 2, 1, s / 2 + 0.4f, 1.8f}, 12, 1);
    add(2, 2, {s / 2, 1, s / 2 - 0.4f, 1.8f}, 12, 1);
    file.pieces.push_back(std::move(p));
  }
  ASSERT_TRUE(SavePa3File(file, dir / "back.pa3"));
  CPa3Reader reader;
  CPatternData data;
  ASSERT_TRUE(reader.Read((dir / "back.pa3").c_str(), kPaWhite, &data)) << reader.ReadError().Describe();
  ExpectRoundTrip(data, dir / "back.pac");
  Picture picture(data, WorldRect{-2, -2, 20, 20}, 660, 660);
  picture.Save("pa3_graded.png");
  EXPECT_TRUE(picture.InkedNear(3, 0));
  EXPECT_TRUE(picture.InkedNear(3, 1));
  EXPECT_TRUE(picture.InkedNear(16, 8)) << "the second size's right edge";
  EXPECT_FALSE(picture.InkedNear(4, 8));
}

}  // namespace
