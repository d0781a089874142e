// The mark tool on one piece: symbols at points turned toward a direction point
// (a system symbol by the whole offset, a user symbol by a unit vector), along a line
// at distances with their own sizes, by equal division along part of an element from
// the end nearer the first range point, turned across the path toward the side of the
// direction point, and a stretched symbol between two points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/RecordLayout.h"
#include "draw/SymbolLibrary.h"
#include "tools/modify/tests/ModifyFixture.h"
#include "tools/text/MarkTool.h"
#include "tools/text/tests/TextRecords.h"

namespace {

// What the tests read back of one symbol. `direction` is the vector as stored in the element, not
// normalised, so its length is part of what the tests check, and (0, 0) means the symbol was not
// turned.
struct Placed {
  FPoint at;
  FPoint direction;
  float size;
};

class MarkTool : public ModifyFixture {
 protected:
  MarkTool() {
    const std::string root = g_folders.Path(CDataFolders::kSymbol);
    // Both folders are made before the saves. create_directories leaves a folder that already
    // exists as it is.
    std::filesystem::create_directories(root + "/UserDef");
    std::filesystem::create_directories(root + "/SysDef");
    Save("arrow", CSymbolItem::kKindUser, true);
    Save("pin", CSymbolItem::kKindSystem, true);
    Save("cross", CSymbolItem::kKindUser, false);
  }
  // remove_all deletes both folders with everything in them, not just the three symbols saved
  // above, so the symbol folder has to be one the tests may empty.
  ~MarkTool() override {
    const std::string root = g_folders.Path(CDataFolders::kSymbol);
    std::filesystem::remove_all(root + "/UserDef");
    std::filesystem::remove_all(root + "/SysDef");
  }
  // Saves a symbol of one line from (-1, 0) to (1, 0). The checks sit in this void function
  // because ASSERT_EQ returns from where it stands, which a constructor does not allow. A fatal
  // failure here still keeps the test body from running.
  static void Save(const char* name, uint8_t kind, bool turns) {
    CSymbolItem symbol;
    symbol.SetName(name);
    symbol.m_kind = kind;
    symbol.m_scale = 1;
    // Attribute 2 decides whether a direction point turns the symbol: "cross" has 0 here and keeps
    // the vector (0, 0) where "arrow" gets one.
    symbol.m_attributes[2] = turns ? 1 : 0;
    symbol.m_count = 1;
    const float stroke[4] = {-1, 0, 1, 0};
    symbol.m_primitives[0].kind = kGeomLine;
    std::memcpy(symbol.m_primitives[0].values, stroke, sizeof stroke);
    ASSERT_EQ(symbol.Save(), 0);
  }
  static CGeoRef Points(const std::vector<FPoint>& points) {
    std::vector<CGeoRef> refs;
    for (FPoint p : points) refs.push_back(Pt(p.x, p.y));
    return Many(refs);
  }
  // The piece's symbols in the order they were made.
  std::vector<Placed> Symbols() {
    // Reads the symbols back from the piece itself. The list holds everything placed so far, so a
    // test that places several times on one piece has to compare with the count it took before.
    std::vector<Placed> out;
    for (int32_t n : Numbers(kGeomSymbol)) {
      CShape shape;
      C().GetElement(Id(n), shape);
      float p[2] = {};
      shape.GetPoints(p);
      const auto* rec = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
      out.push_back({{p[0], p[1]},
                     {RecF32(rec, SymbolRec::kVector), RecF32(rec, SymbolRec::kVector + 4)},
                     RecF32(rec, SymbolRec::kSizeValue)});
    }
    return out;
  }
  static void Expect(const FPoint& got, const FPoint& want) {
    EXPECT_NEAR(got.x, want.x, kTol);
    EXPECT_NEAR(got.y, want.y, kTol);
  }
};

TEST_F(MarkTool, SymbolsAtPointsTurnTowardTheDirectionPoint) {
  struct Row {
    const char* name;
    int16_t library;
    const char* symbol;
    FPoint direction;
  };
  // From (1, 1) to the direction point (4, 5) the offset is (3, 4), of length 5. The system symbol
  // stores it whole; the user symbol stores it divided by 5, (0.6, 0.8).
  const Row rows[] = {
      {"system: the whole offset", 0, "pin", {3, 4}},
      {"user: a unit vector", 1, "arrow", {0.6f, 0.8f}},
      {"not directional: none", 1, "cross", {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one piece, so the new symbol is the one past this count, at the back of the
    // list.
    const size_t before = Symbols().size();
    const std::vector<uint8_t> rec = SymbolDialog(row.library, 0, 0, 0, row.symbol, {1.5f});
    ASSERT_EQ(g_markTool.PlaceSymbols(nullptr, C(), rec.data(), Points({{1, 1}}), Points({{4, 5}}), {}), 0);
    const std::vector<Placed> all = Symbols();
    ASSERT_EQ(all.size(), before + 1);
    Expect(all.back().at, {1, 1});
    Expect(all.back().direction, row.direction);
    EXPECT_FLOAT_EQ(all.back().size, 1.5f);
  }
}

TEST_F(MarkTool, AlongALineSymbolsTurnAcrossItTowardTheDirectionPointsSide) {
  struct Row {
    const char* name;
    FPoint toward;
    FPoint direction;
  };
  // The line runs along +x, so its left side is +y. Just the side counts, not the bearing: symbols
  // at different places on the line get the same vector, with no x part. A point 0.01 off the line
  // still counts as on it and gives no direction.
  const Row rows[] = {
      {"left", {5, 3}, {0, 2}},
      {"right", {5, -3}, {0, -2}},
      {"on the line", {5, 0.01f}, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = Symbols().size();
    // Library 1 takes the user symbols, placement 1 the line through the given points, and spacing
    // 1 divides it equally among the count, here 2.
    const std::vector<uint8_t> rec = SymbolDialog(1, 1, 1, 2, "arrow", {1});
    ASSERT_EQ(g_markTool.PlaceSymbols(nullptr, C(), rec.data(), Points({{0, 0}, {10, 0}}), Points({row.toward}), {}), 0);
    const std::vector<Placed> all = Symbols();
    ASSERT_EQ(all.size(), before + 2);
    for (size_t i = before; i < all.size(); ++i) Expect(all[i].direction, row.direction);
  }
}

TEST_F(MarkTool, DistancesAddUpFromTheStartAndEachSymbolTakesItsSize) {
  // Spacing 0 goes by the distances, so the count can stay 0. The distances are steps: 2, then 2 +
  // 3 = 5. The zeros after them add no symbol, which leaves the third size, 3, unused.
  const std::vector<uint8_t> rec = SymbolDialog(1, 1, 0, 0, "cross", {1, 2, 3}, {2, 3, 0, 0});
  ASSERT_EQ(g_markTool.PlaceSymbols(nullptr, C(), rec.data(), Points({{0, 0}, {10, 0}}), {}, {}), 0);
  const std::vector<Placed> all = Symbols();
  ASSERT_EQ(all.size(), 2u);
  Expect(all[0].at, {2, 0});
  Expect(all[1].at, {5, 0});
  EXPECT_FLOAT_EQ(all[0].size, 1);
  EXPECT_FLOAT_EQ(all[1].size, 2);
}

// Along part of an element stored from (10, 0) to (0, 0): measured from the end of
// the part nearer the first range point.
TEST_F(MarkTool, AlongAnElementFromTheFirstRangePoint) {
  Line(1, 10, 0, 0, 0);
  struct Row {
    const char* name;
    int16_t count;
    std::vector<float> xs;
  };
  // The part from x = 2 to x = 8 is 6 long, so three symbols stand 6 / 2 = 3 apart, with one on
  // either end. A single symbol has no interval to divide and goes to the far end, 8. The order 2,
  // 5, 8 matters: counting from the element's stored start at x = 10 would give 8 first.
  const Row rows[] = {{"three", 3, {2, 5, 8}}, {"one goes to the end", 1, {8}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = Symbols().size();
    // Placement 2 follows a picked element; the range points go in the last argument.
    const std::vector<uint8_t> rec = SymbolDialog(1, 2, 1, row.count, "cross", {1});
    ASSERT_EQ(g_markTool.PlaceSymbols(nullptr, C(), rec.data(), Many({Pick(1, 5, 0)}), {}, Points({{2, 0}, {8, 0}})), 0);
    const std::vector<Placed> all = Symbols();
    ASSERT_EQ(all.size(), before + row.xs.size());
    for (size_t i = 0; i < row.xs.size(); ++i) Expect(all[before + i].at, {row.xs[i], 0});
  }
}

TEST_F(MarkTool, AStretchedSymbolPointsFromItsFirstPointToItsSecond) {
  // Library 2 is the stretched symbol. Its vector is the whole offset (0, 6), not a unit vector,
  // and it is stored although "cross" was saved as a symbol that does not turn.
  const std::vector<uint8_t> rec = SymbolDialog(2, 0, 0, 0, "cross", {1});
  ASSERT_EQ(g_markTool.PlaceSymbols(nullptr, C(), rec.data(), Points({{0, 0}, {0, 6}}), {}, {}), 0);
  // A place of other than two points gives nothing.
  ASSERT_EQ(g_markTool.PlaceSymbols(nullptr, C(), rec.data(), Points({{0, 0}, {0, 6}, {1, 1}}), {}, {}), 0);
  // Counted after both calls, because the call with three points also returns 0 and just the
  // number of symbols shows that it placed nothing.
  const std::vector<Placed> all = Symbols();
  ASSERT_EQ(all.size(), 1u);
  Expect(all[0].at, {0, 0});
  Expect(all[0].direction, {0, 6});
}

}  // namespace
