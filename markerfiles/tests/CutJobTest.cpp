// The cutting job: outlines and notches taken in, cut paths, selvedge trimming and the
// TXT/TAC and GGT files, byte for byte where the format fixes them.
#include "markerfiles/CutJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "markerfiles/tests/CutFileKit.h"

using namespace markerfiles;

namespace {

using Points = std::vector<FPoint>;

// Closed and counter-clockwise, so intake stores it unchanged and vertex 0 stays at (0, 0). Edges
// run bottom, right, top, left.
const Points kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

// The outline is taken by value because SetOutline may reverse the buffer it is given. EXPECT is
// used since a gtest ASSERT cannot stand in a function that returns a value.
std::unique_ptr<CCutPiece> Piece(Points outline) {
  auto piece = std::make_unique<CCutPiece>();
  EXPECT_EQ(piece->SetOutline(outline.data(), int(outline.size())), 0);
  return piece;
}

// The index is not checked, so it has to lie below the number of paths.
Points PathLine(const CCutPiece& piece, int i) {
  const CPointArray& a = *piece.GetPath()[size_t(i)];
  return Points(a.GetData(), a.GetData() + a.GetSize());
}

// The size check ends only this helper, not the calling test, and keeps the loop from reading past
// the shorter list. The tolerance of 0.001 cm is a tenth of a file unit.
void ExpectPoints(const Points& got, const Points& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << what << " point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << what << " point " << i;
  }
}

void ExpectBox(const float box[4], float xmin, float ymin, float xmax, float ymax) {
  EXPECT_FLOAT_EQ(box[0], xmin);
  EXPECT_FLOAT_EQ(box[1], ymin);
  EXPECT_FLOAT_EQ(box[2], xmax);
  EXPECT_FLOAT_EQ(box[3], ymax);
}

// The last line gets its CR LF too, so an expected file must end with one.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

// A closed 19-sided polygon of radius 10 about (20, 20): 20 points, vertex 0 at angle 0.
Points Polygon20() {
  Points p;
  for (int i = 0; i < 19; ++i) {
    const double a = 2 * M_PI * i / 19;
    p.push_back({float(20 + 10 * std::cos(a)), float(20 + 10 * std::sin(a))});
  }
  // The closing point is copied instead of computed at the full angle, so it equals the first one
  // exactly.
  p.push_back(p[0]);
  return p;
}

// The point at distance d from one point on the way to another, which must not coincide. From (0,
// 0) toward (3, 4) with d = 1 the length is 5 and the result (0.6, 0.8).
FPoint Toward(const FPoint& from, const FPoint& to, float d) {
  const float l = std::hypot(to.x - from.x, to.y - from.y);
  return {from.x + (to.x - from.x) * d / l, from.y + (to.y - from.y) * d / l};
}

// Binary mode keeps the CR LF pairs as they are in the file, which the byte comparisons depend on.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(CutPiece, OutlineIntake) {
  // Clockwise: stored reversed, and the caller's buffer is reversed too.
  Points cw = {{0, 0}, {0, 5}, {10, 0}, {0, 0}};
  // The signed area of these points is -25, so they run clockwise.
  CCutPiece piece;
  ASSERT_EQ(piece.SetOutline(cw.data(), 4), 0);
  ExpectPoints(cw, {{0, 0}, {10, 0}, {0, 5}, {0, 0}}, "caller buffer");
  // By now cw has itself been reversed, so this compares the stored outline with the corrected
  // order.
  ExpectPoints(Points(piece.GetOutline(), piece.GetOutline() + 4), cw, "stored");
  float box[4];
  piece.GetBox(box);
  ExpectBox(box, 0, 0, 10, 5);

  // Two points are refused and leave the empty box.
  CCutPiece two;
  Points line = {{0, 0}, {5, 5}};
  EXPECT_EQ(two.SetOutline(line.data(), 2), 1);
  two.GetBox(box);
  // The empty box is inverted, with its minimum of 100 above its maximum of 0.
  ExpectBox(box, 100, 100, 0, 0);

  // An open outline is closed, so its last edge is cut like the others.
  Points open = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  CCutPiece closed;
  ASSERT_EQ(closed.SetOutline(open.data(), 4), 0);
  // The count is read from the piece because closing adds a point: four go in and five are stored.
  ExpectPoints(Points(closed.GetOutline(), closed.GetOutline() + closed.GetOutlineCount()), kSquare, "closed");
}

TEST(CutPiece, NotchIntake) {
  auto piece = Piece(kSquare);
  // One array serves all the types: a slit is given by two points, a V by three and a box by four.
  const FPoint pts[4] = {{4, 0}, {5, 1}, {6, 0}, {6, 1}};
  // The answer is 0 for these types as well, so only the notch list shows that nothing was added.
  for (int type : {0, 2, 5}) EXPECT_EQ(piece->AddNotch(pts, type), 0);
  EXPECT_TRUE(piece->GetNotches().empty()) << "types without a notch kind add nothing";
  piece->AddNotch(pts, 1), piece->AddNotch(pts, 3), piece->AddNotch(pts, 4);
  ASSERT_EQ(piece->GetNotches().size(), 3u);
  EXPECT_EQ(piece->GetNotches()[0]->m_kind, kCutSlit);
  EXPECT_EQ(piece->GetNotches()[1]->m_kind, kCutV);
  EXPECT_EQ(piece->GetNotches()[2]->m_kind, kCutBox);
  // A copy is needed because SetOutline wants a buffer it may change, and kSquare is const.
  Points again = kSquare;
  piece->SetOutline(again.data(), 5);
  EXPECT_TRUE(piece->GetNotches().empty()) << "a new outline drops the old one's notches";
}

TEST(CutPath, SlitsOnThe20PointOutline) {
  const Points o = Polygon20();
  const FPoint centre{20, 20};
  // The middle of segment 4, between vertices 4 and 5, so this slit starts away from any vertex.
  const FPoint mid4{(o[4].x + o[5].x) / 2, (o[4].y + o[5].y) / 2};
  const FPoint slitB = Toward(mid4, centre, 0.6f);
  const FPoint vertexB = Toward(o[7], centre, 0.6f);
  Points first4(o.begin(), o.begin() + 5), rest4(o.begin() + 5, o.end());
  // A slit splits the path: the first part runs to its foot and on to its inner end, the second
  // starts again at the foot. Here that makes 5 + 2 = 7 points and 15 + 1 = 16.
  first4.push_back(mid4), first4.push_back(slitB), rest4.insert(rest4.begin(), mid4);
  // On a vertex no point is inserted. Vertex 7 ends the outline run of the first part and, being
  // the foot of the slit, also starts the second.
  Points first7(o.begin(), o.begin() + 8), rest7(o.begin() + 7, o.end());
  first7.push_back(vertexB);

  struct Case {
    const char* name;
    FPoint a, b;
    int16_t notchOut;
    bool always;
    // The place on the outline, counted from 1: segment 4 gives 5. A negative value means a
    // vertex, so vertex 7 gives -8.
    int entry;
    std::vector<Points> want;
  };
  const Case cases[] = {
      {"inside segment 4", mid4, slitB, 0, false, 5, {first4, rest4}},
      {"on vertex 7", o[7], vertexB, 0, false, -8, {first7, rest7}},
      {"notches out: slit left out", mid4, slitB, 1, false, 5, {o}},
      {"notches out, slits always cut", mid4, slitB, 1, true, 5, {first4, rest4}},
  };
  for (const Case& c : cases) {
    auto piece = Piece(o);
    const FPoint ab[2] = {c.a, c.b};
    piece->AddNotch(ab, 1);
    piece->SetNotchOut(c.notchOut);
    piece->BuildCutPath(c.always);
    // The place is expected even in the case where the slit is left out of the path.
    EXPECT_EQ(piece->GetNotches()[0]->m_entry, c.entry) << c.name;
    ASSERT_EQ(piece->GetPath().size(), c.want.size()) << c.name;
    for (size_t i = 0; i < c.want.size(); ++i) ExpectPoints(PathLine(*piece, int(i)), c.want[i], c.name);
  }
}

TEST(CutPath, VAndBoxNotches) {
  // The inside of the square lies above y = 0, so a V cut inward has its tip at (5, 1) and one
  // turned outward at (5, -1).
  const Points vIn = {{0, 0}, {4, 0}, {5, 1}, {6, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const Points vOut = {{0, 0}, {4, 0}, {5, -1}, {6, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const Points box = {{0, 0}, {4, 0}, {4, 1}, {6, 1}, {6, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  // The notch lies off the outline by 0.3: it is slid onto it first.
  const Points moved = {{0, 0}, {4, 0}, {5, 1}, {6, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  struct Case {
    const char* name;
    Points notch;
    int type;
    int16_t notchOut;
    Points want;
  };
  const Case cases[] = {
      {"V", {{4, 0}, {5, 1}, {6, 0}}, 3, 0, vIn},
      {"V drawn C before A", {{6, 0}, {5, 1}, {4, 0}}, 3, 0, vIn},
      {"V mirrored outward", {{4, 0}, {5, 1}, {6, 0}}, 3, 1, vOut},
      {"V slid onto the outline", {{4, 0.3f}, {5, 1.3f}, {6, 0.3f}}, 3, 0, moved},
      {"box", {{4, 0}, {4, 1}, {6, 1}, {6, 0}}, 4, 0, box},
      {"box drawn D first", {{6, 0}, {6, 1}, {4, 1}, {4, 0}}, 4, 0, box},
  };
  for (const Case& c : cases) {
    auto piece = Piece(kSquare);
    piece->AddNotch(c.notch.data(), c.type);
    // The direction has to be set before the path is built, because building is what reads it.
    piece->SetNotchOut(c.notchOut);
    piece->BuildCutPath(false);
    // V and box notches become part of the outline run, so unlike slits they leave a single path.
    ASSERT_EQ(piece->GetPath().size(), 1u) << c.name;
    ExpectPoints(PathLine(*piece, 0), c.want, c.name);
  }
}

TEST(CutPath, NotchesAreCutInOutlineOrder) {
  // Added far one first, on the same edge: the nearer one to vertex 0 is cut first.
  auto piece = Piece(kSquare);
  // Both notches lie on the bottom edge, so the segment alone cannot order them; their distances
  // from vertex 0, 2 and 6, must.
  const FPoint far[3] = {{6, 0}, {7, 1}, {8, 0}}, nearer[3] = {{2, 0}, {3, 1}, {4, 0}};
  piece->AddNotch(far, 3), piece->AddNotch(nearer, 3);
  piece->BuildCutPath(false);
  ExpectPoints(PathLine(*piece, 0),
               {{0, 0}, {2, 0}, {3, 1}, {4, 0}, {6, 0}, {7, 1}, {8, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, "order");
}

TEST(CutPath, VAcrossVertexZeroStartsAndEndsAtItsOuterPoint) {
  // Vertex 0 at (5, 0) lies inside the mouth of the V, which reaches from x = 4 to 6.
  const Points o = {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}};
  // The old start and closing point are gone, as they would run across the open notch. The path
  // begins at (4, 0), goes through the tip and closes at (4, 0) again.
  const Points want = {{4, 0}, {5, 1}, {6, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {4, 0}};
  // Both drawing directions of the V have to give the same path.
  for (const Points& v : {Points{{6, 0}, {5, 1}, {4, 0}}, Points{{4, 0}, {5, 1}, {6, 0}}}) {
    auto piece = Piece(o);
    piece->AddNotch(v.data(), 3);
    piece->BuildCutPath(false);
    ASSERT_EQ(piece->GetPath().size(), 1u);
    ExpectPoints(PathLine(*piece, 0), want, "across vertex 0");
  }
}

TEST(CutPath, SlitThatMissesTheOutlineIsNotCut) {
  auto piece = Piece(kSquare);
  // Floats near 30 lie about 0.0000019 apart, so the two ends differ by a single step.
  const FPoint away[2] = {{30, 30}, {30, 30.000001f}};  // too short for a line
  piece->AddNotch(away, 1);
  piece->BuildCutPath(false);
  ASSERT_EQ(piece->GetPath().size(), 1u);
  ExpectPoints(PathLine(*piece, 0), kSquare, "plain");
}

TEST(CutPoints, Format) {
  struct Case {
    float x, y;
    const char* want;
  };
  // The wanted values are hundredths of a centimetre with a half added and the fraction then cut
  // toward zero. Negative values therefore come out nearer to zero: -0.7 gives -70 + 0.5 = -69.5,
  // written as -69.
  const Case cases[] = {
      {10.0f, 2.5f, "X1000Y250*"}, {-0.26f, 0, "X-25Y0*"}, {-0.7f, 3.0f, "X-69Y300*"}, {12.345f, 0.004f, "X1235Y0*"},
  };
  CCutPiece piece;
  for (const Case& c : cases) EXPECT_EQ(piece.FormatPoint(c.x, c.y), c.want);
}

TEST(TxtFile, TriangleBytesAndSlits) {
  CCutJob job;
  job.m_codes.SetTxtCodes();
  // The triangle is counter-clockwise already, so its points appear in the file in the order given
  // here.
  job.AddPiece(Piece({{0, 0}, {10, 0}, {0, 5}, {0, 0}}));
  EXPECT_EQ(job.BuildTxt(),
            Lines({"H1*", "G71*", "N1*", "M15*", "X0Y0*", "M14*", "X1000Y0*", "X0Y500*", "X0Y0*", "M15*", "M0*"}));

  // Two slits: three polylines, the first two closed by M19* before their slit end.
  CCutJob slits;
  slits.m_codes.SetTxtCodes();
  auto piece = Piece(kSquare);
  const FPoint s1[2] = {{3, 0}, {3, 1}}, s2[2] = {{7, 0}, {7, 1}};
  // The farther slit is added first, yet the file must cut the one at x = 3 before the one at x =
  // 7.
  piece->AddNotch(s2, 1), piece->AddNotch(s1, 1);
  slits.AddPiece(std::move(piece));
  slits.AddPiece(std::make_unique<CCutPiece>());  // no outline: only its number line
  EXPECT_EQ(slits.BuildTxt(),
            Lines({"H1*",     "G71*",    "N1*",     "M15*",     "X0Y0*",       "M14*",     "X300Y0*", "M19*",
                   "X300Y100*", "M15*",  "X300Y0*", "M14*",     "X700Y0*",     "M19*",     "X700Y100*", "M15*",
                   "X700Y0*", "M14*",    "X1000Y0*", "X1000Y1000*", "X0Y1000*", "X0Y0*",  "M15*",    "N2*",
                   "M15*",    "M0*"}))
      << "the first polyline is (0,0), (3,0), (3,1)";
}

TEST(GgtFile, MarkerLine) {
  EXPECT_EQ(GgtMarkerLine("/lays/ST01.mrk", 150.0f, 432.55f), "M)ST01 W=1500mm L=4325mm*");
  // The name begins after the last separator, here a backslash, and ends at the first dot, so
  // "Shirt.a.mrk" becomes "Shirt".
  EXPECT_EQ(GgtMarkerLine("C:\\lays\\Shirt.a.mrk", 150.0f, 40.0f), "M)Shirt W=1500mm L=400mm*");
  // Lengths are cut to whole millimetres, not rounded: 234.56 cm is 2345.6 mm and appears as 2345.
  // An empty path leaves the name empty.
  EXPECT_EQ(GgtMarkerLine("", 150.0f, 234.56f), "M) W=1500mm L=2345mm*");
}

TEST(GgtFile, RectangleOnTheSelvedge) {
  CCutJob job;
  job.m_codes.SetGgtCodes();
  job.m_codes.m_headerCode = GgtMarkerLine("ST01.mrk", 150, 40);
  job.AddPiece(Piece({{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}}));
  EXPECT_EQ(job.BuildGgt(40, 150, false),
            Lines({"*M20*M)ST01 W=1500mm L=400mm*", "N1*", "M15*", "X4000Y0*", "M14*", "X4000Y2000*", "X0Y2000*",
                   "X0Y0*", "M15*", "M00*"}));
}

TEST(GgtFile, StripOrder) {
  // A square with sides of 4, given by its left edge and its middle height, the two values the
  // cases vary.
  auto square = [](float x, float cy) { return Piece({{x, cy - 2}, {x + 4, cy - 2}, {x + 4, cy + 2}, {x, cy + 2}, {x, cy - 2}}); };
  struct Case {
    const char* name;
    float usedLength;
    std::vector<std::pair<float, float>> pieces;  // left x, centre y
    // Indexes of the pieces in the order they were added, listed in cutting order. Heights 40, 10,
    // 25 taken upward give 1, 2, 0, and taken downward 0, 2, 1.
    std::vector<int> want;
  };
  const Case cases[] = {
      {"up the first strip", 60, {{1, 40}, {1, 10}, {1, 25}}, {1, 2, 0}},
      {"down the second", 60, {{31, 40}, {31, 10}, {31, 25}}, {0, 2, 1}},
      {"a piece over two strips belongs to the first", 60, {{25, 40}, {35, 10}}, {0, 1}},
      // Used length 29.9 and 0 make one strip: the piece at x 31 lies beyond it and is
      // still cut, in the last strip, ordered with the rest; 60 makes three strips.
      {"one strip at 29.9", 29.9f, {{1, 40}, {31, 10}}, {1, 0}},
      {"one strip at 0", 0, {{1, 40}, {31, 10}}, {1, 0}},
      {"three strips at 60", 60, {{1, 40}, {31, 10}, {61, 20}}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    CCutJob job;
    for (auto [x, cy] : c.pieces) job.AddPiece(square(x, cy));
    EXPECT_EQ(job.GgtOrder(c.usedLength, 150), c.want) << c.name;
  }
}

TEST(Selvedge, Trimming) {
  struct Case {
    const char* name;
    Points outline;
    Points want;
  };
  // A run along a selvedge is dropped and the path starts where the run ended, which leaves it
  // open. A run that passes through the start point goes as a whole. An outline that touches at
  // two separate places is left as it was.
  const Case cases[] = {
      {"bottom edge", {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}}, {{40, 0}, {40, 20}, {0, 20}, {0, 0}}},
      {"bottom edge split by the start",
       {{20, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}, {20, 0}},
       {{40, 0}, {40, 20}, {0, 20}, {0, 0}}},
      {"within the tolerance",
       {{0, 0.005f}, {40, 0.005f}, {40, 20}, {0, 20}, {0, 0.005f}},
       {{40, 0.005f}, {40, 20}, {0, 20}, {0, 0.005f}}},
      {"far selvedge", {{0, 130}, {40, 130}, {40, 150}, {0, 150}, {0, 130}}, {{0, 150}, {0, 130}, {40, 130}, {40, 150}}},
      {"touching at two places",
       {{0, 0}, {5, 0}, {5, 10}, {10, 10}, {10, 0}, {15, 0}, {15, 20}, {0, 20}, {0, 0}},
       {{0, 0}, {5, 0}, {5, 10}, {10, 10}, {10, 0}, {15, 0}, {15, 20}, {0, 20}, {0, 0}}},
      {"off both selvedges", {{0, 1}, {40, 1}, {40, 20}, {0, 20}, {0, 1}}, {{0, 1}, {40, 1}, {40, 20}, {0, 20}, {0, 1}}},
  };
  for (const Case& c : cases) {
    auto piece = Piece(c.outline);
    // Trimming works on the path already built, so this has to come first. The 150 given to it is
    // the fabric width, which puts the far selvedge at y = 150.
    piece->BuildCutPath(false);
    piece->TrimAtSelvedge(150);
    ASSERT_EQ(piece->GetPath().size(), 1u) << c.name;
    ExpectPoints(PathLine(*piece, 0), c.want, c.name);
  }
}

TEST(Selvedge, TrimmingKeepsTheSlitEnds) {
  // A slit in the top edge of a piece on y = 0: the bottom run goes, and the first
  // polyline still ends at the slit's inner end.
  auto piece = Piece({{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}});
  const FPoint slit[2] = {{20, 20}, {20, 19}};
  piece->AddNotch(slit, 1);
  piece->BuildCutPath(false);
  // The slit alone makes two polylines. The count is checked again after trimming, because only
  // the run from (0, 0) to (40, 0) may go.
  ASSERT_EQ(piece->GetPath().size(), 2u);
  piece->TrimAtSelvedge(150);
  ASSERT_EQ(piece->GetPath().size(), 2u);
  ExpectPoints(PathLine(*piece, 0), {{40, 0}, {40, 20}, {20, 20}, {20, 19}}, "first");
  ExpectPoints(PathLine(*piece, 1), {{20, 20}, {0, 20}, {0, 0}}, "last");
}

TEST(CutFiles, SavesAndFailures) {
  const auto dir = std::filesystem::temp_directory_path() / "vk_cutjob_test";
  // Clears what an aborted earlier run may have left, since the check below needs cut.txt to be
  // absent.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  CCutJob job;
  job.m_codes.SetTxtCodes();
  const std::string txt = (dir / "cut.txt").string();
  // An empty job counts as success, so the answer alone does not tell that a file was written.
  EXPECT_EQ(job.WriteTxt(txt.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(txt)) << "an empty job writes no file";

  auto piece = Piece(kSquare);
  // The V lies 0.3 above the bottom edge, so the first write has to slide it onto the outline. A
  // second write that moved it again would change the bytes.
  const FPoint v[3] = {{4, 0.3f}, {5, 1.3f}, {6, 0.3f}};
  piece->AddNotch(v, 3);
  job.AddPiece(std::move(piece));
  ASSERT_EQ(job.WriteTxt(txt.c_str()), 0);
  const std::string first = ReadAll(txt);
  ASSERT_EQ(job.WriteTxt(txt.c_str()), 0);
  EXPECT_EQ(ReadAll(txt), first) << "a second write works from the moved notch and gives the same bytes";

  std::string error;
  // A folder that already has the target's name makes opening the file fail.
  std::filesystem::create_directories(dir / "taken");
  EXPECT_EQ(job.WriteTxt((dir / "taken").string().c_str(), &error), 1);
  EXPECT_EQ(error, kCutFileError);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
  // Emptied so that the next check proves the message was set anew.
  error.clear();
  job.m_codes.SetGgtCodes();
  // The folder "missing" does not exist, so this write has to fail as well.
  EXPECT_EQ(job.WriteGgt((dir / "missing" / "cut.ggt").string().c_str(), 10, 150, false, &error), 1);
  EXPECT_EQ(error, kCutFileError);
  // The failed writes must leave the file saved earlier as it was.
  EXPECT_EQ(ReadAll(txt), first);
  std::filesystem::remove_all(dir);
}

TEST(CutFiles, ReadByGcodeParser) {
  // Three pieces: slits (several polylines), a V and a box notch, one on the selvedge
  // and one beside the first strip, in TXT and in GGT with the slits always cut.
  auto build = [] {
    // Each format gets a fresh job, because writing moves notches and builds paths inside the
    // pieces.
    auto job = std::make_unique<CCutJob>();
    auto slits = Piece(kSquare);
    const FPoint s1[2] = {{3, 0}, {3, 1}}, s2[2] = {{10, 4}, {9, 4}};
    slits->AddNotch(s1, 1), slits->AddNotch(s2, 1);
    // With notches out the slits are dropped unless the writer is told to cut them always. The
    // same piece therefore gives one path in the TXT file and three in the GGT file.
    slits->SetNotchOut(1);
    job->AddPiece(std::move(slits));
    auto notched = Piece({{0, 20}, {10, 20}, {10, 30}, {0, 30}, {0, 20}});
    const FPoint v[3] = {{4, 30}, {5, 29}, {6, 30}}, box[4] = {{10, 22}, {9.2f, 22}, {9.2f, 23}, {10, 23}};
    notched->AddNotch(v, 3), notched->AddNotch(box, 4);
    job->AddPiece(std::move(notched));
    // The top edge of this piece lies at y = 150, the fabric width used for the GGT file.
    job->AddPiece(Piece({{35, 140}, {45, 140}, {45, 150}, {35, 150}, {35, 140}}));
    return job;
  };
  // The process number in the folder name keeps test runs at the same time apart.
  const auto dir = std::filesystem::temp_directory_path() / ("vk_cut_parser_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The expected paths are read from the job itself, so this may be called only after the write
  // that built them. The order lists piece indexes as the file should hold them.
  auto expect = [](CCutJob& job, const std::vector<int>& order) {
    std::vector<cutfilekit::UnitPiece> pieces;
    for (int i : order) {
      cutfilekit::UnitPiece paths;
      for (const auto& line : job.GetPieces()[size_t(i)]->GetPath()) paths.push_back(cutfilekit::Units(*line));
      pieces.push_back(paths);
    }
    return pieces;
  };
  auto txtJob = build();
  txtJob->m_codes.SetTxtCodes();
  const std::string txt = (dir / "cut.txt").string();
  ASSERT_EQ(txtJob->WriteTxt(txt.c_str()), 0);
  EXPECT_EQ(txtJob->GetPieces()[0]->GetPath().size(), 1u) << "notches out and slits not forced: no slit";
  // TXT files keep the order in which the pieces were added.
  EXPECT_EQ(cutfilekit::ReadWithGcodeParser(txt, expect(*txtJob, {0, 1, 2})), "ok");

  auto ggtJob = build();
  ggtJob->m_codes.SetGgtCodes();
  ggtJob->m_codes.m_headerCode = GgtMarkerLine("lay.mrk", 150, 45);
  const std::string ggt = (dir / "cut.ggt").string();
  // The last argument forces the slits.
  ASSERT_EQ(ggtJob->WriteGgt(ggt.c_str(), 45, 150, true), 0);
  EXPECT_EQ(ggtJob->GetPieces()[0]->GetPath().size(), 3u) << "slits always cut";
  // The order is asked for with the same length and width as the write, or the expected pieces
  // could come in another sequence than the file's.
  EXPECT_EQ(cutfilekit::ReadWithGcodeParser(ggt, expect(*ggtJob, ggtJob->GgtOrder(45, 150))), "ok");
  std::filesystem::remove_all(dir);
}
