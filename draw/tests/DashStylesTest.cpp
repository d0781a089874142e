// Dash and dash-dot styles: the phases stepped along paths, their files, the lists of
// user styles and the painter's and plot's use of them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/Folders.h"
#include "draw/DashStyles.h"
#include "draw/LibraryItem.h"
#include "draw/OutputPrimitive.h"
#include "draw/tests/PainterKit.h"
#include "testkit/FixedLineStyles.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// One drawn piece from start to end in drawing order, so a piece of a reversed path has its larger
// coordinate first.
struct Piece {
  float x1, y1, x2, y2;
};

// Plots a path through the style's primitive output and returns its pieces. The count is derived
// from the values: a polyline counts its vertices, so six values give 3, while a line's four
// values give 1. Only these two kinds fit the formula.
std::vector<Piece> Plot(CDashLineStyle& style, int16_t kind, std::vector<float> values, bool reversed = false) {
  int16_t count = int16_t(kind == kGeomPolyline ? values.size() / 2 : values.size() / 2 - 1);
  CPrimitiveArray out;
  style.PlotAlongPath(reversed, kind, values.data(), &count, out);
  std::vector<Piece> pieces;
  for (const COutputPrimitive& p : out) {
    // EXPECT rather than ASSERT, since gtest's fatal assertions return void and this function
    // returns a vector.
    EXPECT_EQ(p.kind, kGeomLine);
    pieces.push_back({p.values[0], p.values[1], p.values[2], p.values[3]});
  }
  return pieces;
}

// Sets the lengths directly, so the style works without a file and without Load.
void SetDash(CDashLineStyle& s, float dash, float gap) { s.m_dash = dash, s.m_gap = gap; }

// Runs dash and dash-dot styles through one table; the number of dots decides which of the two
// classes a row uses.
TEST(DashStyles, PhasesAlongPaths) {
  struct Row {
    const char* name;
    float dash, gap, dot;
    int16_t dots;  // 0: a dash style
    int16_t kind;
    std::vector<float> path;
    bool reversed;
    std::vector<Piece> pieces;
  };
  // The gap between two dots is as long as a dot. In the two-dot row the dash ends at 2, the gap
  // at 3, the first dot at 3.25, the dot gap at 3.5, the second dot at 3.75 and the next gap at
  // 4.75; the last dash would reach 6.75 but is cut at 6. In the first polyline row the dash of 2
  // has 1 left at the vertex, spends it up the second leg, and the gap of 1 follows.
  const Row rows[] = {
      {"dash 1, gap 0.5 on 10",
       1, 0.5f, 0, 0, kGeomLine, {0, 0, 10, 0}, false,
       {{0, 0, 1, 0}, {1.5f, 0, 2.5f, 0}, {3, 0, 4, 0}, {4.5f, 0, 5.5f, 0}, {6, 0, 7, 0}, {7.5f, 0, 8.5f, 0}, {9, 0, 10, 0}}},
      {"a line shorter than dash and gap is one piece", 1, 0.5f, 0, 0, kGeomLine, {0, 0, 1.2f, 0}, false, {{0, 0, 1.2f, 0}}},
      {"a reversed line starts at its end", 1, 0.5f, 0, 0, kGeomLine, {0, 0, 4, 0}, true,
       {{4, 0, 3, 0}, {2.5f, 0, 1.5f, 0}, {1, 0, 0, 0}}},
      {"a dash reaching a vertex goes on with what it had left", 2, 1, 0, 0, kGeomPolyline, {0, 0, 1, 0, 1, 5}, false,
       {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 2, 1, 4}}},
      {"two dots: dash, gap, dot, dot gap, dot, gap, dash",
       2, 1, 0.25f, 2, kGeomLine, {0, 0, 6, 0}, false,
       {{0, 0, 2, 0}, {3, 0, 3.25f, 0}, {3.5f, 0, 3.75f, 0}, {4.75f, 0, 6, 0}}},
      // The vertex falls in the gap between the two dots: the second dot is still the
      // last of its cycle, so the gap and the dash follow it.
      {"the dot count carries over a vertex",
       1, 1, 0.5f, 2, kGeomPolyline, {0, 0, 2.75f, 0, 2.75f, 5}, false,
       {{0, 0, 1, 0}, {2, 0, 2.5f, 0}, {2.75f, 0.25f, 2.75f, 0.75f}, {2.75f, 1.75f, 2.75f, 2.75f},
        {2.75f, 3.75f, 2.75f, 4.25f}, {2.75f, 4.75f, 2.75f, 5}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDashDotLineStyle dd;
    CDashLineStyle d;
    SetDash(d, row.dash, row.gap);
    dd.m_dash = row.dash, dd.m_gap = row.gap, dd.m_dot = row.dot, dd.m_dotCount = row.dots;
    // Both operands become a reference to the base class, so nothing is copied or sliced and a
    // dash-dot style still steps its dots when called through it.
    CDashLineStyle& style = row.dots > 0 ? dd : d;
    const std::vector<Piece> got = Plot(style, row.kind, row.path, row.reversed);
    // Fatal, because the loop below indexes the expected pieces by the number of pieces received.
    ASSERT_EQ(got.size(), row.pieces.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(got[i].x1, row.pieces[i].x1, 1e-4);
      EXPECT_NEAR(got[i].y1, row.pieces[i].y1, 1e-4);
      EXPECT_NEAR(got[i].x2, row.pieces[i].x2, 1e-4);
      EXPECT_NEAR(got[i].y2, row.pieces[i].y2, 1e-4);
    }
  }
}

// Each unusable style must give one piece for each leg of the path: neither nothing at all nor an
// endless walk.
TEST(DashStyles, StylesThatCannotBeSteppedDrawTheirPathWhole) {
  struct Row {
    const char* name;
    float dash, gap, dot;
    int16_t dots;
    // Stated separately, because here a dash-dot style with 0 dots is itself a case and the dot
    // count can't choose the class.
    bool dashDot;
  };
  // The path is 20 long. At a period of 2e-9 that would be ten billion dashes. With a thousand
  // dots, 2002 lengths of 1e-5 make a period of about 0.02, so nearly a thousand periods of 1001
  // pieces each.
  const Row rows[] = {
      {"zero dash", 0, 1, 0, 0, false},
      {"negative gap", 1, -1, 0, 0, false},
      {"not a number", std::nanf(""), 1, 0, 0, false},
      {"dash-dot without dots", 1, 1, 0.2f, 0, true},
      {"dash-dot with a dot of 0", 1, 1, 0, 1, true},
      {"so fine that a walk would not end", 1e-9f, 1e-9f, 0, 0, false},
      // Few periods, but a thousand dots in each: a million pieces.
      {"so many dots that a walk would not end", 1e-5f, 1e-5f, 1e-5f, 1000, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDashDotLineStyle dd;
    dd.m_dash = row.dash, dd.m_gap = row.gap, dd.m_dot = row.dot, dd.m_dotCount = row.dots;
    CDashLineStyle d;
    SetDash(d, row.dash, row.gap);
    CDashLineStyle& style = row.dashDot ? dd : d;
    const std::vector<Piece> got = Plot(style, kGeomPolyline, {0, 0, 10, 0, 10, 10});
    ASSERT_EQ(got.size(), 2u);
    // Compared exactly: a leg drawn whole ends on the path's own vertex, not on a sum of steps.
    EXPECT_EQ(got[0].x2, 10);
    EXPECT_EQ(got[1].y2, 10);
  }
}

TEST(DashStyles, ArcsAreCutByTheirSize) {
  // A radius of 0.2 on the plot (size 6) takes 90-degree steps: a half circle gives
  // 5 chords, raised to 40; a full circle (equal angles) runs over 360 degrees.
  const float half[5] = {0, 0, 0.2f, 0, 180};
  // The arc's values are centre x and y, radius, then start and end angle in degrees, so the half
  // circle ends at x = -0.2.
  std::vector<FPoint> points = DashPathPoints(kGeomArc, half, nullptr, 0.2f * 30);
  ASSERT_EQ(points.size(), 41u);
  EXPECT_NEAR(points.back().x, -0.2f, 1e-5);
  const float full[5] = {0, 0, 3, 90, 90};
  points = DashPathPoints(kGeomArc, full, nullptr, 3000);  // 4.5-degree steps
  ASSERT_EQ(points.size(), 201u);
  EXPECT_NEAR(points.front().x, points.back().x, 1e-4);
  EXPECT_NEAR(points.front().y, points.back().y, 1e-4);
  // The circle starts at 90 degrees, so the middle one of its 201 points lies half a turn on, at
  // 270 degrees, which is y = -3.
  EXPECT_NEAR(points[points.size() / 2].y, -3, 1e-2);
  // Other kinds have no path.
  const float point[2] = {1, 1};
  EXPECT_TRUE(DashPathPoints(kGeomPoint, point, nullptr, 1).empty());
}

// A style file holds one number a line: dash and gap, and for dash-dot styles also the dot length
// and the dot count.
TEST(DashStyles, FilesLoadOrAreRefused) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  struct Row {
    const char* name;
    const char* text;  // null: no file
    bool dashDot;
    int16_t result;
    float dash, gap, dot;
    int16_t dots;
  };
  const Row rows[] = {
      {"a dash style", "1.5\n0.5\n", false, 0, 1.5f, 0.5f, 0, 0},
      {"written on another system", "1.5\r\n0.5\r\n", false, 0, 1.5f, 0.5f, 0, 0},
      {"a dash-dot style", "2\n1\n0.25\n3\n", true, 0, 2, 1, 0.25f, 3},
      {"no file", nullptr, false, 1, 0, 0, 0, 0},
      {"a line missing", "1.5\n", false, 1, 0, 0, 0, 0},
      {"a zero length", "0\n0.5\n", false, 1, 0, 0, 0, 0},
      {"a negative length", "1\n-0.5\n", false, 1, 0, 0, 0, 0},
      {"no dots", "2\n1\n0.25\n0\n", true, 1, 0, 0, 0, 0},
      {"a dot count beyond 16 bits is held to it", "2\n1\n0.25\n99999999\n", true, 0, 2, 1, 0.25f, 32767},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The running number gives each row a file of its own, so the row without a file can't pick up
    // one written by an earlier row.
    const std::string name = "Line/style" + std::to_string(n++) + (row.dashDot ? ".ddh" : ".dsh");
    if (row.text != nullptr) {
      ASSERT_TRUE(folder.Write(name, row.text));
    }
    CDashDotLineStyle dd;
    CDashLineStyle d;
    CDashLineStyle& style = row.dashDot ? dd : d;
    // A style's name is the path of the file that Load reads.
    style.SetName((folder / name).c_str());
    EXPECT_EQ(style.Load(), row.result);
    EXPECT_EQ(style.GetLoadState(), row.result == 0 ? LibraryLoadState::kLoaded : LibraryLoadState::kFailed);
    // A refused file leaves the lengths at 0 even where its first line was good, as with the lone
    // 1.5: no half-read style remains.
    EXPECT_EQ(style.m_dash, row.dash);
    EXPECT_EQ(style.m_gap, row.gap);
    if (row.dashDot) {
      EXPECT_EQ(dd.m_dot, row.dot);
      // Plain narrowing of 99999999 to 16 bits would give -7937, a negative dot count; holding it
      // to 32767 keeps the style usable.
      EXPECT_EQ(dd.m_dotCount, row.dots);
    }
    float lengths[2];
    // The lengths are handed out only by a style that loaded, so a caller has to check the answer
    // before using them.
    EXPECT_EQ(style.GetLengths(lengths), row.result == 0);
    EXPECT_EQ(style.Save(), 0);  // style files are never written
  }
}

TEST(DashStyles, BuiltInStylesOfTheProgramFolder) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  struct Row {
    const char* file;
    bool dashDot;
  };
  for (const Row& row : {Row{"DashLine.DFS", false}, Row{"DashDotLine.DFD", true}, Row{"System.CUT", false}}) {
    SCOPED_TRACE(row.file);
    CDashDotLineStyle dd;
    // Both plain files are read through the cut style, which derives from the dash style.
    CCutLineStyle d;
    // The cast is needed because the two classes are siblings: a conditional finds no common type
    // for them unless one side is already the base.
    CDashLineStyle& style = row.dashDot ? static_cast<CDashLineStyle&>(dd) : d;
    style.SetName((folder / ("Line/" + std::string(row.file))).c_str());
    EXPECT_EQ(style.Load(), 0);
    // Only the sign is checked, so the default files may change their lengths without breaking
    // this test.
    EXPECT_GT(style.m_dash, 0);
    EXPECT_GT(style.m_gap, 0);
  }
}

TEST(DashStyles, ListsOfUserStyles) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  ASSERT_TRUE(folder.Write("Line/b.dsh", "1\n1\n"));
  ASSERT_TRUE(folder.Write("Line/a.dsh", "2\n1\n"));
  ASSERT_TRUE(folder.Write("Line/bad.dsh", "0\n1\n"));
  ASSERT_TRUE(folder.Write("Line/c.ddh", "2\n1\n0.2\n1\n"));
  CDashStyleList dashes;
  dashes.Load();
  // Sorted by name, every file an item, the refused one too.
  ASSERT_EQ(dashes.GetSize(), 3);
  // The size counts paths and the item count counts loaded objects; they agree only until a second
  // scan or a deletion. The order is a, b, bad, since the dot in b.dsh sorts before the letter a.
  ASSERT_EQ(dashes.GetItemCount(), 3);
  const std::string a = folder / "Line/a.dsh";
  EXPECT_EQ(dashes.GetPathAt(0), a);
  EXPECT_EQ(FindLibraryItemByName(dashes, a.c_str()), 0);
  std::string upper = a;
  // Changes only the file name's last five characters, so the folder part still matches and letter
  // case is the sole difference.
  upper.replace(upper.size() - 5, 5, "A.dsh");
  EXPECT_EQ(FindLibraryItemByName(dashes, upper.c_str()), -1);  // letter case counts
  EXPECT_EQ(static_cast<CDashLineStyle*>(dashes.GetItem(0))->m_dash, 2);
  EXPECT_EQ(dashes.GetItem(2)->GetLoadState(), LibraryLoadState::kFailed);  // bad.dsh
  EXPECT_EQ(dashes.GetItem(3), nullptr);
  CString path;
  // An index beyond the list is harmless: the string stays empty.
  dashes.GetPath(7, path);
  EXPECT_TRUE(path.IsEmpty());
  CDashDotStyleList dashDots;
  dashDots.Load();
  // The folder also holds three .dsh files, so a size of 1 shows that each list takes only its own
  // extension.
  ASSERT_EQ(dashDots.GetSize(), 1);
  EXPECT_EQ(static_cast<CDashDotLineStyle*>(dashDots.GetItem(0))->m_dotCount, 1);
  // Scanning again appends the paths again; deleting keeps them.
  dashes.ScanFolder(CLibraryList::kScanDash);
  EXPECT_EQ(dashes.GetSize(), 6);
  dashes.DeleteAll();
  EXPECT_EQ(dashes.GetItemCount(), 0);
  EXPECT_EQ(dashes.GetSize(), 6);
  CLibraryList other;
  // An unknown kind of scan adds no paths.
  other.ScanFolder(99);
  EXPECT_EQ(other.GetSize(), 0);
}

// Installs a dash style as the system one, the others as library styles by file name.
struct StyleSet : CFixedLineStyles {
  // Borrowed, not owned: the style has to outlive the time the set is installed.
  CDashLineStyle* dash = nullptr;
  CLineStyleRenderer* GetSystemDash() override { return dash; }
};

TEST(DashStyles, PainterStepsCodes101To200AlongAllPaths) {
  PainterFixture f;
  f.painter.m_lineHook = 1;
  CDashLineStyle style;
  SetDash(style, 1, 1);
  StyleSet set;
  // Code 150 is drawn with this system dash here, as zeroing its dash length further down
  // confirms.
  set.dash = &style;
  SetFlattenLineStyles(&set);
  struct Row {
    const char* name;
    int16_t type;
    std::vector<float> points;
    size_t pieces;  // 0: more than a few
  };
  // With dash and gap of 1, the line of 5 gives 1-2, 3-4 and 5-6. On the polyline the second dash
  // ends exactly at the vertex, the gap opens the second leg, and one more dash follows, again
  // three pieces.
  const Row rows[] = {
      {"line", kGeomLine, {1, 5, 6, 5}, 3},
      {"polyline", kGeomPolyline, {1, 1, 4, 1, 4, 4}, 3},
      {"arc: a piece a chord", kGeomArc, {5, 5, 2, 0, 90}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto shape = row.type == kGeomArc ? std::make_unique<CShape>() : MakeShape(row.type, row.points);
    if (row.type == kGeomArc) {
      const int16_t one = 1;
      shape->SetGeometry(kGeomArc, row.points.data(), &one);
      shape->m_colour = 1;
    }
    shape->m_lineStyle = 150;
    // One painter serves all rows, so the lines and the recording are both emptied first;
    // otherwise the two counts compared below would include earlier rows.
    f.painter.lines.clear();
    f.painter.m_recording = 1;
    f.painter.m_recorded.Clear();
    EXPECT_EQ(f.painter.DrawShape(shape.get(), kDrawNormal, nullptr), kClassInside);
    f.painter.m_recording = 0;
    if (row.pieces != 0) {
      EXPECT_EQ(f.painter.lines.size(), row.pieces);
    } else {
      EXPECT_GT(f.painter.lines.size(), 4u);
    }
    // The cache replays the pieces, not the path solid.
    EXPECT_EQ(size_t(f.painter.GetRecordedPrimitives().GetCount()), f.painter.lines.size());
  }
  // A style that cannot be stepped leaves the painter to draw the line solid.
  style.m_dash = 0;
  auto line = MakeShape(kGeomLine, {1, 5, 6, 5});
  line->m_lineStyle = 150;
  f.painter.lines.clear();
  f.painter.DrawShape(line.get(), kDrawNormal, nullptr);
  ASSERT_EQ(f.painter.lines.size(), 1u);
  EXPECT_EQ(f.painter.lines[0][2], 6);
  // The set and the style are locals, so the global pointer to them is taken back before they go
  // out of scope.
  SetFlattenLineStyles(nullptr);
}

TEST(DashStyles, PiecesFinerThanTheDeviceShowsRunTogether) {
  // With the device's smallest length given, dots and gaps it cannot show join into
  // one piece: a style of many tiny dots gave a piece for every dot and gap.
  struct Row {
    const char* name;
    float dash, gap, dot;
    int16_t dots;
    // The shortest length the device can show, in path units; 0 joins nothing.
    float smallest;
    std::vector<Piece> first;  // the first pieces
    size_t count;              // all pieces on 0..20
  };
  // In the first row 300 dots and 299 dot gaps of 0.0001 make 0.0599. Nine periods of two pieces
  // reach 18.5391, and one more dash ends at 19.5391, giving 19. In the last row the dashes are
  // below the limit yet stay separate, because the gaps of 0.5 do show: joining depends on the
  // gaps.
  const Row rows[] = {
      {"300 dots of 0.0001 are one dot run of 0.0599", 1, 0.5f, 1e-4f, 300, 0.0025f,
       {{0, 0, 1, 0}, {1.5f, 0, 1.5599f, 0}, {2.0599f, 0, 3.0599f, 0}}, 19},  // 9 periods of 2.0599 and a dash
      {"visible dots stay apart", 1, 0.5f, 0.25f, 2, 0.0025f,
       {{0, 0, 1, 0}, {1.5f, 0, 1.75f, 0}, {2, 0, 2.25f, 0}, {2.75f, 0, 3.75f, 0}}, 22},  // 7 periods of 2.75
      {"no device: each dot", 1, 0.5f, 1e-4f, 300, 0, {{0, 0, 1, 0}, {1.5f, 0, 1.5001f, 0}}, 2710},  // 301 a period
      {"no gap shows: the line is solid", 1e-3f, 1e-3f, 0, 0, 0.01f, {{0, 0, 20, 0}}, 1},
      {"tiny dashes with a gap that shows", 1e-4f, 0.5f, 0, 0, 0.01f, {{0, 0, 1e-4f, 0}, {0.5001f, 0, 0.5002f, 0}}, 40},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DashPhases phases;
    phases.dash = row.dash, phases.gap = row.gap, phases.dot = row.dot, phases.dots = row.dots;
    std::vector<Piece> got;
    // The callback returns false so that the walk runs to the end of the path and the total can be
    // counted.
    StepDashPhases(
        phases, {{0, 0}, {20, 0}},
        [&](const FPoint& a, const FPoint& b, bool) {
          got.push_back({a.x, a.y, b.x, b.y});
          return false;
        },
        row.smallest);
    EXPECT_EQ(got.size(), row.count);
    ASSERT_GE(got.size(), row.first.size());
    for (size_t i = 0; i < row.first.size(); ++i) {
      SCOPED_TRACE(i);
      // Only x is compared, since the whole path lies on y = 0.
      EXPECT_NEAR(got[i].x1, row.first[i].x1, 1e-4);
      EXPECT_NEAR(got[i].x2, row.first[i].x2, 1e-4);
    }
  }

  // On screen the device unit is one pixel, 0.1 here: a line 8 long gives no more
  // pieces than it has pixels, where 8000 dashes and gaps of 0.001 gave 4000.
  PainterFixture f;
  f.painter.m_lineHook = 1;
  CDashDotLineStyle dots;
  // The 500 dots join into a run of 0.999, which makes a period of 3.999, so the line of 8 needs
  // about five pieces instead of a thousand dots.
  dots.m_dash = 1, dots.m_gap = 1, dots.m_dot = 1e-3f, dots.m_dotCount = 500;
  CDashLineStyle fine;
  SetDash(fine, 1e-3f, 1e-3f);
  // The cast gives both list entries the same pointer type, without which the braced list could
  // not be deduced.
  for (CDashLineStyle* style : {static_cast<CDashLineStyle*>(&dots), &fine}) {
    f.painter.lines.clear();
    const float line[4] = {1, 5, 9, 5};
    EXPECT_EQ(style->DrawAlongPath(f.painter, kGeomLine, line, nullptr), kClassInside);
    EXPECT_GE(f.painter.lines.size(), 1u);
    EXPECT_LE(f.painter.lines.size(), 8u);
  }
}

TEST(DashStyles, ScreenRendererFollowsTheReverseFlagAndGivesItBack) {
  PainterFixture f;
  f.painter.m_lineHook = 1;
  f.painter.m_reverse = 1;
  CDashLineStyle style;
  SetDash(style, 1, 1);
  const float line[4] = {1, 5, 4, 5};
  EXPECT_EQ(style.DrawAlongPath(f.painter, kGeomLine, line, nullptr), kClassInside);
  // The style walks the path from its end and leaves the painter's flag as it found it, so
  // whatever is drawn next still sees it set.
  EXPECT_EQ(f.painter.m_reverse, 1);
  ASSERT_EQ(f.painter.lines.size(), 2u);
  // The line of 3 is stepped from x = 4: a dash to 3, a gap to 2 and a dash to 1.
  EXPECT_EQ(f.painter.lines[0][0], 4);
  // A kind that is no path draws nothing and answers outside.
  const float point[2] = {1, 1};
  EXPECT_EQ(style.DrawAlongPath(f.painter, kGeomPoint, point, nullptr), kClassOutside);
}

}  // namespace
