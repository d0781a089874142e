// The cutter output's gathering: notch marks of notch records, the pieces and their
// outlines by the chosen source, file name extensions and plot file names.
#include "markerfiles/CutterOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "devices/tests/PieceShapes.h"
#include "devices/tests/PlotMarker.h"
#include "markerfiles/CutJob.h"
#include "pattern/Shape.h"

using namespace markerfiles;

namespace {

// A notch record: variant A at (10, 0), variant B at (20, 0), both pointing +y.
std::vector<uint8_t> Notch(int16_t kindA, int16_t kindB, float depth = 1, float width = 0.6f) {
  std::vector<uint8_t> r(Mark37Rec::kSize, 0);
  RecSetI16(r.data(), 2, kindA);
  RecSetI16(r.data(), 4, kindB);
  RecSetF32(r.data(), 8, 10), RecSetF32(r.data(), 12, 0);
  RecSetF32(r.data(), 16, 20), RecSetF32(r.data(), 20, 0);
  RecSetF32(r.data(), 24, 0), RecSetF32(r.data(), 28, 3);
  RecSetF32(r.data(), 32, 0), RecSetF32(r.data(), 36, 5);
  for (size_t e = 0; e < 2; ++e) {
    RecSetF32(r.data(), 40 + 4 * e, depth);
    RecSetF32(r.data(), 48 + 4 * e, width);
  }
  return r;
}

void ExpectPoints(const CutNotchMark& mark, const std::vector<FPoint>& want) {
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(mark.points[i].x, want[i].x, 1e-5) << i;
    EXPECT_NEAR(mark.points[i].y, want[i].y, 1e-5) << i;
  }
}

}  // namespace

TEST(CutterNotchMarks, VariantAndKind) {
  // With an anchor, variant A stands there (the shape's point), not at the record's
  // copy of its base; variant B keeps its own base.
  const FPoint anchor{40, 7};
  struct Case {
    const char* name;
    int16_t kindA, kindB;
    bool positionOnly, anchored;
    int type;  // 0: no mark
    std::vector<FPoint> points;
  };
  const Case cases[] = {
      {"B 0, A 3: a V on A's base", 3, 0, false, false, 3, {{10.3f, 0}, {10, 1}, {9.7f, 0}}},
      {"B 0, A 3, anchored: the V at the anchor", 3, 0, false, true, 3, {{40.3f, 7}, {40, 8}, {39.7f, 7}}},
      {"B valid wins", 3, 1, false, false, 1, {{20, 0}, {20, 1}}},
      {"B valid wins, anchored: B's own base", 3, 1, false, true, 1, {{20, 0}, {20, 1}}},
      {"straight 2 is a slit", 0, 2, false, false, 1, {{20, 0}, {20, 1}}},
      {"U is a box", 4, 0, false, false, 4, {{10.3f, 0}, {10.3f, 1}, {9.7f, 1}, {9.7f, 0}}},
      {"anchored slit of A", 1, 0, false, true, 1, {{40, 7}, {40, 8}}},
      {"positions only: a slit", 0, 4, true, false, 1, {{20, 0}, {20, 1}}},
      {"positions only of A, anchored", 4, 0, true, true, 1, {{40, 7}, {40, 8}}},
      {"0 and 5: none", 0, 5, false, false, 0, {}},
      {"5 and 0: none", 5, 0, false, true, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> r = Notch(c.kindA, c.kindB);
    CutNotchMark mark;
    ASSERT_EQ(NotchMarkFromRecord(r.data(), c.anchored ? &anchor : nullptr, c.positionOnly, mark), c.type != 0);
    if (c.type == 0) continue;
    EXPECT_EQ(mark.type, c.type);
    ExpectPoints(mark, c.points);
  }
}

// Which variant each writer's rule takes, and a variant without a direction.
TEST(CutterNotchMarks, ReadingRules) {
  const FPoint anchor{40, 7};
  struct Case {
    const char* name;
    int16_t kindA, kindB;
    bool bFilled;  // variant B's direction set
    NotchVariantRule rule;
    bool read, variantB;
  };
  const Case cases[] = {
      {"valid kind: B", 1, 1, true, kNotchValidKind, true, true},
      {"valid kind: A when B's kind is 0", 1, 0, false, kNotchValidKind, true, false},
      {"valid kind: neither", 0, 0, true, kNotchValidKind, false, false},
      {"list B: B filled in", 0, 1, true, kNotchOfListB, true, true},
      {"list B: B never filled in, A from the anchor", 1, 0, false, kNotchOfListB, true, false},
      {"list A: A whatever its kind", 0, 1, true, kNotchOfListA, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> r = Notch(c.kindA, c.kindB);
    if (!c.bFilled) RecSetF32(r.data(), 16, 0), RecSetF32(r.data(), 20, 0), RecSetF32(r.data(), 36, 0);
    NotchReading v;
    ASSERT_EQ(ReadNotchRecord(r.data(), &anchor, c.rule, &v), c.read);
    if (!c.read) continue;
    EXPECT_EQ(v.variantB, c.variantB);
    const FPoint base = c.variantB ? FPoint{20, 0} : anchor;
    EXPECT_EQ(v.base.x, base.x);
    EXPECT_EQ(v.base.y, base.y);
    EXPECT_NEAR(v.tip.y, base.y + 1, 1e-5);
  }
  // A notch whose variant has no direction gives nothing to cut along.
  std::vector<uint8_t> flat = Notch(1, 0);
  RecSetF32(flat.data(), 28, 0);
  NotchReading v;
  EXPECT_FALSE(ReadNotchRecord(flat.data(), &anchor, kNotchValidKind, &v));
}

namespace {

// A marker of one piece 40 x 20 at (10, 10) whose seam-line elements lie one unit
// inside its own outline, with one V notch on its lower edge.
struct CutMarker : PlotMarker {
  CPlacedPiece* piece;
  explicit CutMarker(int16_t notchCut) : PlotMarker(100) {
    style->SetNotchCut(notchCut);
    piece = Place(10, 10, 50, 30, 1);
    AddSeamShapes(*piece, {{11, 11}, {49, 11}, {49, 29}, {11, 29}});
    auto notch = std::make_unique<CShape>();
    std::vector<uint8_t> r = Notch(0, 3, 1, 0.6f);
    RecSetF32(r.data(), 16, 30), RecSetF32(r.data(), 20, 11);
    const float at[2] = {30, 11};
    EXPECT_EQ(notch->SetGeometry(kGeomTwoArmMark, at, r.data()), 0);
    piece->AddShape(std::move(notch));
    Place(10, 120, 40, 140, 1);  // beside the fabric: never cut
  }
};

}  // namespace

TEST(CutterGathering, OutlineSourceAndNotchRule) {
  struct Case {
    const char* name;
    int16_t notchCut;
    CutJobChoice choice;
    float xmin;  // 10 the piece's own outline, 11 the rebuilt one
    size_t notches;
  };
  const Case cases[] = {
      {"rebuilt, notches on", 0, {kCutTxt, 0, 0, true}, 11, 1},
      {"own outline, style cuts its notches: none collected", 1, {kCutTxt, 1, 0, true}, 10, 0},
      {"own outline, flag 0", 0, {kCutTac, 1, 0, true}, 10, 1},
      {"notch output off", 0, {kCutTxt, 0, 0, false}, 11, 0},
      {"GGT positions with the flag: rebuilt", 1, {kCutGgt, 1, 1, true}, 11, 0},
      {"GGT shapes keep the own outline", 1, {kCutGgt, 1, 0, true}, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CutMarker m(c.notchCut);
    CCutJob job;
    ASSERT_EQ(GatherCutJob(m.file, *m.layer, c.choice, job), 1) << "the piece beside the fabric is left out";
    const CCutPiece& cut = *job.GetPieces()[0];
    float box[4];
    cut.GetBox(box);
    EXPECT_NEAR(box[0], c.xmin, 1e-4);
    EXPECT_EQ(cut.GetNotches().size(), c.notches);
    EXPECT_EQ(cut.GetNotchOut(), c.notchCut) << "each piece keeps its own style's flag";
  }
}

TEST(CutterGathering, PositionMarksAreCutAsSlits) {
  CutMarker m(0);
  CCutJob job;
  ASSERT_EQ(GatherCutJob(m.file, *m.layer, {kCutGgt, 0, 1, true}, job), 1);
  const CCutPiece& cut = *job.GetPieces()[0];
  ASSERT_EQ(cut.GetNotches().size(), 1u);
  EXPECT_EQ(cut.GetNotches()[0]->m_kind, kCutSlit);
  job.m_codes.SetGgtCodes();
  const std::string ggt = job.BuildGgt(60, 100, true);
  EXPECT_NE(ggt.find("M19*"), std::string::npos) << "the position is cut into the file";
}

// A converted old marker's pieces carry no element lists: with the outline rebuilt
// from the elements (the dialog's default) each is cut along its own outline rather
// than written as an empty record; a piece with no outline at all is named after the
// file is written.
TEST(CutterGathering, PiecesWithoutElementListsAreCutAlongTheirOwnOutline) {
  for (const int16_t form : {kCutTxt, kCutTac, kCutGgt}) {
    SCOPED_TRACE(form);
    PlotMarker m(100);
    m.Place(10, 10, 50, 30, 1);
    CPlacedPiece* bare = m.Place(60, 10, 80, 30, 1);
    bare->SetOutline(0, nullptr);
    CCutJob job;
    ASSERT_EQ(GatherCutJob(m.file, *m.layer, {form, 0, 0, true}, job), 2);
    std::string text;
    if (form == kCutGgt) {
      job.m_codes.SetGgtCodes();
      text = job.BuildGgt(100, 100, false);
    } else {
      job.m_codes.SetTxtCodes();
      text = job.BuildTxt();
    }
    EXPECT_NE(text.find("X1000Y1000*"), std::string::npos) << text;
    EXPECT_NE(text.find("X5000Y3000*"), std::string::npos) << text;
    EXPECT_EQ(job.GetShortfall().Text(),
              "Pieces not cut, without a cutting line: serial " + std::to_string(bare->GetSerialNumber()));
  }
}

TEST(CutterFileNames, ExtensionOfTheForm) {
  struct Case {
    const char* name;
    int16_t form;
    const char* want;
  };
  const Case cases[] = {
      {"cut.txt", kCutTxt, "cut.txt"},     {"cut.tac", kCutTxt, "cut.tac.TXT"}, {"cut", kCutTac, "cut.tac"},
      {"CUT.TAC", kCutTac, "CUT.TAC"},     {"a.Ggt", kCutGgt, "a.Ggt"},         {"a", kCutGgt, "a.ggt"},
      {"b.iso", kCutIso, "b.iso"},         {"iso", kCutIso, "iso.ISO"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithCutFileExtension(c.name, c.form), c.want) << c.name;
}

TEST(CutterFileNames, PlotFileInTheSpoolFolder) {
  struct Case {
    const char* name;
    const char* marker;
    const char* want;
  };
  const Case cases[] = {
      {"", "/data/Shirt.a.pxm", "/spool/[Pexa-Shirt.a][CUT1]1234.plt"},
      {"", "", "/spool/[Pexa][CUT1]1234.plt"},
      {"", "C:\\m\\Skirt.pxm", "/spool/[Pexa-Skirt][CUT1]1234.plt"},
      {"plot1", "/data/Shirt.pxm", "/spool/plot1.plt"},
      {"../../etc/x", "", "/spool/x.plt"},  // only the name part
      {"..", "", ""},
      {"sub/", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlotFilePath("/spool", c.name, c.marker, "CUT1", 1234), c.want) << c.name;
  EXPECT_EQ(PlotFilePath("/s", "", "", "", 5), "/s/[Pexa][VEK]5.plt");
  EXPECT_EQ(PlotFilePath("/s", "", "", "ABCDEFGHIJKLMNOPQRST", 5), "/s/[Pexa][ABCDEFGHIJKLMNOP]5.plt");
  const std::string host = PlotComputerName();
  EXPECT_FALSE(host.empty());
  EXPECT_LE(host.size(), 16u);
  // The GGT title of the same marker is cut before its first point.
  EXPECT_EQ(GgtMarkerLine("/data/Shirt.a.pxm", 150.0f, 234.56f), "M)Shirt W=1500mm L=2345mm*");
  EXPECT_EQ(GgtMarkerLine("", 150.0f, 234.56f), "M) W=1500mm L=2345mm*");
}
