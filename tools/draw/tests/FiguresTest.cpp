// Polylines, rectangles, trapezoids and triangles, against corners worked out by
// hand; the trapezoid's and triangle's sizes come from their dialogs' files.
#include <cstdio>
#include <cstring>

#include "base/UnitSetting.h"
#include "control/ParamBranches.h"
#include "tools/draw/tests/DrawFixture.h"

namespace {

// Drives the global draw tool and compares the lines it returns, one by one in drawing order, with
// the expected segments. Trapezoid and triangle sizes travel through numbered parameter files on
// disk, so a test writes the file first, then calls the tool, which takes only the placing point
// as an argument. A result has one component per target piece, and that component holds the
// figure's lines, so callers unwrap the piece before comparing. The display unit and the files are
// shared state that outlives a single row.
void ExpectLines(const CGeoRef& lines, const std::vector<Seg>& want) {
  // A wrong count returns from this helper only and the calling test goes on; it also keeps the
  // loop from asking for lines the result does not have.
  ASSERT_EQ(CGeometryEngine::GetComponentCount(lines), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(k);
    // Components count from 1, and giving the same number as first and last picks a single one.
    const uint16_t at = static_cast<uint16_t>(k + 1);
    DrawToolFixture::ExpectSeg(DrawToolFixture::Ends(g_geometry.GetComponents(lines, at, at)), want[k]);
  }
}

// Drafts in one size, so results hold a single piece; the tests that use DrawToolFixture directly
// get three.
class FiguresTest : public DrawToolFixture {
 protected:
  FiguresTest() {
    g_sysAttr.m_words[kWordApplyChecked] = 0;
    m_unit = g_unitSetting.GetUnit();
  }
  // The unit is global and the trapezoid rows end in millimetres; restoring it here works even
  // when an assertion cuts a test short.
  ~FiguresTest() override { g_unitSetting.SetUnit(m_unit); }
  // The dialog's file: texts at the offsets, the float at `floatAt` when given.
  static void WriteFile(int32_t number, size_t size, std::vector<std::pair<size_t, const char*>> texts,
                        size_t floatAt = 0, float value = 0) {
    CParRecord record(size);
    // Texts are copied without a terminating zero, so each one ends only where the record already
    // holds a zero byte.
    for (const auto& [offset, text] : texts) std::memcpy(record.Bytes().data() + offset, text, std::strlen(text));
    // Offset 0 stands for no float, which costs nothing here because a text begins there.
    if (floatAt != 0) record.SetFloat(floatAt, value);
    ASSERT_TRUE(record.Write(number));
  }

 private:
  int16_t m_unit = kUnitCM;
};

TEST_F(DrawToolFixture, PolylineKeepsOneFigurePerChain) {
  CGeoRef result;
  const CGeoRef chains = PerPiece({Points({{0, 0}, {2, 1}, {4, 0}}), Points({{1, 1}}), Points({{0, 5}, {3, 5}})});
  ASSERT_EQ(g_drawTool.DrawPolyline(C(), chains, &result), 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  ExpectLines(g_geometry.GetComponents(result, 1, 1), {{0, 0, 2, 1}, {2, 1, 4, 0}});
  // The one-point chain leaves an empty component in its place, so the third chain stays in the
  // third piece.
  EXPECT_EQ(g_geometry.GetComponents(result, 2, 2).kind, kRefEmpty);
  ExpectLines(g_geometry.GetComponents(result, 3, 3), {{0, 5, 3, 5}});

  // One short chain among good ones still answers 0, as above; the answer is 1 when no chain gives
  // a line.
  EXPECT_EQ(g_drawTool.DrawPolyline(C(), PerPiece({Points({{1, 1}})}), &result), 1) << "one point";
  EXPECT_EQ(g_drawTool.DrawPolyline(C(), CGeoRef{}, &result), 1) << "no chain";
}

// A live command gives the points it picked as one plain chain: it serves every
// size the command is drafted in (the old reading took it for three one-point chains
// and drew nothing).
TEST_F(DrawToolFixture, PlainChainsDrawInEveryTargetPiece) {
  const CGeoRef chain = Points({{0, 0}, {2, 1}, {4, 0}});
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawPolyline(C(), chain, &result), 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  for (uint16_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ExpectLines(g_geometry.GetComponents(result, i, i), {{0, 0, 2, 1}, {2, 1, 4, 0}});
  }
  CGeoRef in[1] = {chain};
  ASSERT_EQ(g_drawTool.DrawRectangle(C(), in, &result), 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  // Only the last two points count: (2, 1) and (4, 0) span x 2 to 4 and y 0 to 1, and (0, 0) is
  // ignored.
  ExpectLines(g_geometry.GetComponents(result, 3, 3), {{2, 0, 2, 1}, {2, 1, 4, 1}, {4, 1, 4, 0}, {4, 0, 2, 0}});
}

TEST_F(FiguresTest, RectangleOnTheLastTwoPointsInAnyOrder) {
  // The sides start at the corner with the smaller x and y, go up, across, down and back,
  // whichever diagonal was picked and in whichever order.
  const std::vector<Seg> want = {{1, 1, 1, 4}, {1, 4, 5, 4}, {5, 4, 5, 1}, {5, 1, 1, 1}};
  const std::vector<std::vector<FPoint>> chains = {
      {{5, 1}, {1, 4}}, {{1, 4}, {5, 1}}, {{1, 1}, {5, 4}}, {{9, 9}, {5, 4}, {1, 1}}};
  for (const auto& chain : chains) {
    SCOPED_TRACE(chain.size());
    CGeoRef in[1] = {PerPiece({Points(chain)})};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawRectangle(C(), in, &result), 0);
    ExpectLines(g_geometry.GetComponents(result, 1, 1), want);
  }
  CGeoRef in[1] = {PerPiece({Points({{1, 1}})})};
  CGeoRef result;
  EXPECT_EQ(g_drawTool.DrawRectangle(C(), in, &result), 1);
}

TEST_F(FiguresTest, Trapezoid) {
  struct Row {
    const char* what;
    int16_t unit;
    const char *t, *b, *h;
    std::vector<Seg> want;
  };
  // Both widths are centred on the placing point: a base of 20 runs from -10 to 10 and a top of 10
  // from -5 to 5. In the last row 40 mm gives a base from -2 to 2, and 3*10 is 30 mm, a height of
  // 3.
  const Row rows[] = {
      {"10, 20, 10 at the origin", kUnitCM, "10", "20", "10",
       {{-10, 0, -5, 10}, {-5, 10, 5, 10}, {5, 10, 10, 0}, {10, 0, -10, 0}}},
      {"negative height opens below", kUnitCM, "2", "4", "-3", {{-2, 0, -1, -3}, {-1, -3, 1, -3}, {1, -3, 2, 0}, {2, 0, -2, 0}}},
      {"millimetres; a product counts in them too", kUnitMM, "20", "40", "3*10",
       {{-2, 0, -1, 3}, {-1, 3, 1, 3}, {1, 3, 2, 0}, {2, 0, -2, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The file keeps the text as typed, so the unit has to be in force when the tool draws.
    g_unitSetting.SetUnit(row.unit);
    WriteFile(10226, 386, {{0, row.t}, {128, row.b}, {256, row.h}});
    // The trapezoid is placed by the second input, the triangle by the fourth.
    CGeoRef in[2] = {{}, Pt(0, 0)};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawTrapezoid(C(), in, &result), 0);
    ExpectLines(g_geometry.GetComponents(result, 1, 1), row.want);
  }
}

// A figure that would be flat, or a dialog that never answered, draws nothing and
// says so: the command must not count as done with nothing in the pattern.
TEST_F(FiguresTest, FlatOrUnansweredFiguresAreNothingDone) {
  struct Row {
    const char* what;
    int32_t file;  // 0: no file written
    std::vector<std::pair<size_t, const char*>> texts;
  };
  const Row rows[] = {
      {"trapezoid of height 0", 10226, {{0, "10"}, {128, "20"}, {256, "0"}}},
      {"trapezoid of widths 0", 10226, {{0, "0"}, {128, "0"}, {256, "5"}}},
      {"trapezoid without its file", 0, {}},
      {"triangle on a base of 0", 10229, {{0, "0"}, {256, "5"}, {512, "5"}}},
      {"triangle whose sides add up to the base", 10229, {{0, "6"}, {256, "2"}, {512, "4"}}},
      {"triangle without its file", 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Files from an earlier row or test would otherwise answer for the rows that write none.
    std::remove(CParRecord::PathOf(10226).c_str());
    std::remove(CParRecord::PathOf(10229).c_str());
    // The row's text chooses the method, so a new triangle row must have that word in it.
    const bool triangle = std::strstr(row.what, "triangle") != nullptr;
    if (row.file != 0) WriteFile(row.file, triangle ? 794 : 386, row.texts);
    // Both placing points are filled in, so a refusal comes from the sizes or the absent file.
    CGeoRef in[4] = {Pt(0, 0), Pt(0, 0), {}, Pt(0, 0)};
    CGeoRef result;
    const int16_t answer = triangle ? g_drawTool.DrawTriangle(C(), in, &result) : g_drawTool.DrawTrapezoid(C(), in, &result);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(CGeometryEngine::GetComponentCount(g_geometry.GetComponents(result, 1, 1)), 0);
  }
}

TEST_F(FiguresTest, Triangle) {
  struct Row {
    const char* what;
    const char *r1, *r2;
    float angle;
    int16_t answer;
    std::vector<Seg> want;
  };
  // The point is the middle of the base: half of 6 is 3, and sides of 5 put the apex at the root
  // of 25 - 9, which is 4. The angle turns the figure counterclockwise about that point, so 90
  // takes the apex from (0, 4) to (-4, 0). Sides of 1 and 1 cannot span 6.
  const Row rows[] = {
      {"base 6, sides 5: apex 4 above", "5", "5", 0, 0, {{-3, 0, 3, 0}, {3, 0, 0, 4}, {0, 4, -3, 0}}},
      {"turned 90: base vertical, B above A", "5", "5", 90, 0, {{0, -3, 0, 3}, {0, 3, -4, 0}, {-4, 0, 0, -3}}},
      {"turned 180: apex below", "5", "5", 180, 0, {{3, 0, -3, 0}, {-3, 0, 0, -4}, {0, -4, 3, 0}}},
      {"sides too short to meet", "1", "1", 0, 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteFile(10229, 794, {{0, "6"}, {256, row.r1}, {512, row.r2}}, 768, row.angle);
    CGeoRef in[4] = {{}, {}, {}, Pt(0, 0)};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawTriangle(C(), in, &result), row.answer);
    if (row.answer == 0) ExpectLines(g_geometry.GetComponents(result, 1, 1), row.want);
  }
}

}  // namespace
