// The studio model places the marks along a chain clamped to their hosts, moves them
// there and redraws their tips.
#include <gtest/gtest.h>

#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/StudioPatternModel.h"
#include "pattern/PieceTable.h"
#include "testkit/InstanceSamples.h"
#include "testkit/PatternSamples.h"

namespace {

// Builds two collinear host lines that meet at x 10, puts one mark on each, and checks what the
// model writes into the mark records. The constructor stores hosts and marks in the pattern; a
// test runs the placement on the model, then fetches the elements again so that the assertions
// read stored data. The global current size is borrowed for the fixture's lifetime and put back by
// the destructor.
class PlaceMarksTest : public ::testing::Test {
 protected:
  PlaceMarksTest() {
    data.GetPieceTable().AddPiece("S");
    s = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetCurrentPiece(s);
    data.SetMasterPiece(s);
    model.SetPatternData(&data);
    m_savedSize = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(s));
    data.Place(1, s, 1, *LineGeom(0, 0, 10, 0));
    data.Place(2, s, 1, *LineGeom(20, 0, 10, 0));  // runs back toward the joint
    Mark(11, 4, 0, 1);
    Mark(12, 15, 0, 2);
  }
  ~PlaceMarksTest() override { g_drawState.SetCurrentSize(m_savedSize); }

  void Mark(int32_t number, float x, float y, int32_t host) {
    CShape shape;
    MakeMark37(shape, x, y, PackElementId(host, s, 0), PackElementId(number, s, 0));
    std::vector<uint8_t> rec = Record(shape);
    RecSetI16(rec.data(), Mark37Rec::kSetMarker, 1);
    RecSetI16(rec.data(), Mark37Rec::kMode, 1);
    RecSetI16(rec.data(), Mark37Rec::kSide, 1);
    // 7 differs from every distance the tests expect after a placement, so a record still holding
    // it was not rewritten.
    RecSetF32(rec.data(), Mark37Rec::kDistance, 7);
    const float p[2] = {x, y};
    ASSERT_EQ(shape.SetGeometry(kGeomTwoArmMark, p, rec.data()), 0);
    data.Place(number, s, 1, shape);
  }
  static std::vector<uint8_t> Record(const CShape& shape) {
    int16_t type = 0;
    void* block = nullptr;
    // Zero-filled at full size, so reading a field after a failed fetch stays in bounds.
    std::vector<uint8_t> rec(Mark37Rec::kSize);
    if (shape.GetGeomData(&type, &block) == 0 && block != nullptr)
      rec.assign(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + Mark37Rec::kSize);
    FreeMem(block);
    return rec;
  }
  std::vector<uint8_t> Stored(int32_t number) {
    CShape shape;
    EXPECT_NE(model.GetElement(PackElementId(number, s, 0), shape), 0);
    return Record(shape);
  }
  // The sign gives the direction of travel: 1 runs from x 0 to 10, then -2 enters the second line
  // at its end point, x 10, and leaves at x 20, a gapless walk of 20.
  CIntArray Chain() {
    CIntArray chain;
    chain.Add(1);
    chain.Add(-2);
    return chain;
  }

  TestPattern data;
  CStudioPatternModel model;
  int32_t s = 0;

 private:
  int16_t m_savedSize = 0;
};

TEST_F(PlaceMarksTest, PositionsAreClampedAndMeasuredFromTheEndTheWalkEnters) {
  const struct {
    const char* name;
    float first, second;
    // Measured along the mark's own host: 15 on the chain is 15 - 10 = 5 on the second. At 0.0005
    // from the entry 0 is stored; at 0.0005 short of the far end, or beyond it like 35, -1 is
    // stored.
    float stored1, stored2;
    int16_t end2;
    float at1, at2;  // where the marks then stand on the x axis
  } rows[] = {
      {"inside both", 4, 15, 4, 5, 2, 4, 15},
      {"at the very start", 0.0005f, 10.0005f, 0, 0, 2, 0, 10},
      {"at the far end and beyond", 9.9995f, 35, -1, -1, 2, 10, 20},
  };
  // The rows share one fixture, so each placement starts from the records the previous row left.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const float distances[2] = {r.first, r.second};
    EXPECT_EQ(model.PlaceMarksAlongChain(nullptr, Chain(), 2, distances, {0, 0}), 2);
    const std::vector<uint8_t> m1 = Stored(11), m2 = Stored(12);
    EXPECT_FLOAT_EQ(RecF32(m1.data(), Mark37Rec::kDistance), r.stored1);
    EXPECT_EQ(RecI16(m1.data(), Mark37Rec::kEnd), 1);
    EXPECT_FLOAT_EQ(RecF32(m2.data(), Mark37Rec::kDistance), r.stored2);
    EXPECT_EQ(RecI16(m2.data(), Mark37Rec::kEnd), r.end2);
    // The tips are recomputed: left of a line along x is up, of one running back down.
    EXPECT_NEAR(RecF32(m1.data(), Mark37Rec::kV1 + 4), 2, 1e-4);
    EXPECT_NEAR(RecF32(m2.data(), Mark37Rec::kV1 + 4), -2, 1e-4);
    // Each stands where its record puts it on its host.
    EXPECT_NEAR(RecF32(m1.data(), Mark37Rec::kAnchor), r.at1, 1e-4);
    EXPECT_NEAR(RecF32(m2.data(), Mark37Rec::kAnchor), r.at2, 1e-4);
    EXPECT_NEAR(RecF32(m2.data(), Mark37Rec::kAnchor + 4), 0, 1e-4);
  }
}

TEST_F(PlaceMarksTest, AMaximumOfOnePlacesOneMark) {
  const float distances[2] = {3, 12};
  EXPECT_EQ(model.PlaceMarksAlongChain(nullptr, Chain(), 1, distances, {0, 0}), 1);
  EXPECT_FLOAT_EQ(RecF32(Stored(11).data(), Mark37Rec::kDistance), 3);
  // Had the second distance been used, this would read 12 - 10 = 2.
  EXPECT_FLOAT_EQ(RecF32(Stored(12).data(), Mark37Rec::kDistance), 7);  // untouched
}

}  // namespace
