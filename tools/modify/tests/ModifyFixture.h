// One piece drafted alone, with a command driver over it (its controller is the
// modify tool's context), and helpers that place elements, make picks and read the
// piece's elements back.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/PatternSamples.h"
#include "tools/modify/ModifyTool.h"

// Sets up a pattern with one piece for each test and gives access to it from both sides of a
// command. Line and Axis put elements straight into the pattern data, while Pick, Many, Pt and
// Text build the references a command takes as input. Afterwards Has, Ends, Lines and HasLine read
// the result through the driver's controller. The fixture also changes a word of the global
// g_sysAttr, which it puts back when the test ends.
struct Seg {
  float x1, y1, x2, y2;
};
inline std::ostream& operator<<(std::ostream& os, const Seg& s) {
  return os << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}

class ModifyFixture : public ::testing::Test {
 public:
  // Index into g_sysAttr.m_words of the word held at 0 while a test runs.
  static constexpr int16_t kWordApplyChecked = 61;
  static constexpr float kTol = 1e-3f;

  // The piece is added, checked, shown and made current and master before the driver is built over
  // the data.
  ModifyFixture() {
    data.GetPieceTable().AddPiece("S");
    piece = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetPieceChecked(piece, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(piece);
    data.SetMasterPiece(piece);
    m_savedApply = g_sysAttr.m_words[kWordApplyChecked];
    g_sysAttr.m_words[kWordApplyChecked] = 0;
    driver = std::make_unique<CCommandDriver>(data, table);
    scope = std::make_unique<CPoolScope>(g_geometry);
  }
  // Explicit resets, because members are otherwise destroyed only after this body: the driver
  // would still be alive when the global word gets its old value back.
  ~ModifyFixture() override {
    scope.reset();
    driver.reset();
    g_sysAttr.m_words[kWordApplyChecked] = m_savedApply;
  }

  CDesignController& C() { return driver->Controller(); }
  void Line(int32_t number, float x1, float y1, float x2, float y2) { data.Place(number, piece, 1, *LineGeom(x1, y1, x2, y2)); }
  void Axis(int32_t number, float x1, float y1, float x2, float y2) {
    Line(number, x1, y1, x2, y2);
    // The controller takes the axis by its plain number, not by the packed id. From here on
    // commands look for symmetry partners.
    C().m_symmetryRef = number;
  }
  int32_t Id(int32_t number) const { return PackElementId(number, piece, 0); }
  // A pick of element `number` made at (x, y).
  CGeoRef Pick(int32_t number, float x, float y) {
    const FPoint p{x, y};
    // The tag carries the packed id, so a pick names its element, while its point tells the
    // command which end was meant.
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), Id(number), nullptr);
  }
  // List order matters to the commands: trimming pairs boundaries as they are listed.
  static CGeoRef Many(const std::vector<CGeoRef>& refs) {
    return g_geometry.MakeCompositeFromArray(refs.data(), static_cast<int16_t>(refs.size()));
  }
  static CGeoRef Pt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  // One value cell for the single target piece, as the group builds them.
  static CGeoRef ValueCell(float v) {
    GeoCell cell{};
    // Copies the float's four bytes unconverted into the start of a zeroed cell.
    std::memcpy(cell.bytes, &v, 4);
    const int32_t at = g_geometry.AppendCells(&cell, 1);
    return CGeometryEngine::MakeRef(kRefJoined, 0, 1, at);
  }
  static CGeoRef Text(const char* t) { return g_geometry.MakeText(t, static_cast<int16_t>(std::strlen(t))); }

  bool Has(int32_t number) {
    CShape shape;
    // A number counts as present only if the lookup succeeds and the stored type is above 0.
    return C().GetElement(Id(number), shape) != 0 && shape.GetType() > 0;
  }
  // The piece's elements of a type, by number.
  std::vector<int32_t> Numbers(int16_t type) {
    std::vector<int32_t> out;
    // Looks at numbers 1 to 1000 only, in rising order; a test that numbers its elements higher
    // would not see them here.
    for (int32_t n = 1; n <= 1000; ++n) {
      CShape shape;
      if (C().GetElement(Id(n), shape) != 0 && shape.GetType() == type) out.push_back(n);
    }
    return out;
  }
  Seg Ends(int32_t number) {
    CShape shape;
    // Room for two points, so this is meant for lines. A missing element reads as (0, 0)-(0, 0),
    // hence Has should be asked first where absence is possible.
    float p[4] = {};
    if (C().GetElement(Id(number), shape) != 0) shape.GetPoints(p);
    return {p[0], p[1], p[2], p[3]};
  }
  // The piece's lines, each as stored.
  std::vector<Seg> Lines() {
    std::vector<Seg> out;
    for (int32_t n : Numbers(kGeomLine)) out.push_back(Ends(n));
    return out;
  }
  // Whether a line runs from a to b, either way round.
  bool HasLine(const Seg& want) {
    // A mirrored line may be stored from either end, so (20, 5)-(30, 0) also answers for (30,
    // 0)-(20, 5).
    for (const Seg& s : Lines()) {
      const bool same = std::fabs(s.x1 - want.x1) < kTol && std::fabs(s.y1 - want.y1) < kTol &&
                        std::fabs(s.x2 - want.x2) < kTol && std::fabs(s.y2 - want.y2) < kTol;
      const bool reversed = std::fabs(s.x1 - want.x2) < kTol && std::fabs(s.y1 - want.y2) < kTol &&
                            std::fabs(s.x2 - want.x1) < kTol && std::fabs(s.y2 - want.y1) < kTol;
      if (same || reversed) return true;
    }
    return false;
  }
  std::string LinesText() {
    std::string out;
    for (const Seg& s : Lines()) {
      std::ostringstream os;
      os << s << " ";
      out += os.str();
    }
    return out;
  }

  // Declared before the driver, which is built over the data and the table, so both outlive it.
  TestPattern data;
  CCommandTable table;
  int32_t piece = 0;
  std::unique_ptr<CCommandDriver> driver;
  std::unique_ptr<CPoolScope> scope;

 private:
  int16_t m_savedApply = 0;
};
