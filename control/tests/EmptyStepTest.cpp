// A recorded command that changes nothing leaves the pattern's stored bytes as they
// were, on a fresh pattern and after a change.
#include <gtest/gtest.h>

#include <string>

#include "base/FileStream.h"
#include "control/tests/ControllerFixture.h"
#include "pattern/Shape.h"
#include "testkit/HistoryBytes.h"

namespace {

// Adds a line to the base size when asked to, otherwise does nothing.
class CLineGroup : public CCommandGroup {
 public:
  explicit CLineGroup(int32_t piece) : m_piece(piece) {}
  int16_t RunGroup(CDesignController&, int16_t first, int16_t, CGeoRef*) override {
    if (first == 0) return 0;
    CShape line;
    const float xy[4] = {0, 0, 5, static_cast<float>(first)};
    line.SetGeometry(kGeomLine, xy, nullptr);
    data->AddElement(m_piece, 1, first, line);
    return 0;
  }
  CPatternData* data = nullptr;

 private:
  int32_t m_piece;
};

class EmptyStepTest : public ControllerFixture {
 protected:
  std::string Bytes() {
    return WrittenToMemory([&](CFileStream& out) { return data.Write(out); });
  }
  // Command `id` with its group's first parameter: 0 changes nothing, n adds line n.
  void Run(uint16_t id) {
    driver->Start(id);
    driver->Click(10, 10);
    while (Script() != nullptr) Controller().EndCommand();
  }
};

// Recorded in the construction history (1), or bracketed as one journal step (-2).
class EmptyStepModes : public EmptyStepTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(EmptyStepModes, ACommandThatChangesNothingLeavesTheBytesAndTheUndo) {
  const int16_t mode = GetParam();
  Load({{400, Chain("P"), 3, mode, 0, 0, /*first=*/0}, {401, Chain("P"), 3, mode, 0, 0, /*first=*/7}});
  CLineGroup group(s);
  group.data = &data;
  Controller().SetCommandGroup(3, &group);
  data.EnableJournal(true);

  // On a pattern with no step yet.
  const std::string fresh = Bytes();
  Run(400);
  EXPECT_TRUE(Bytes() == fresh) << "an empty step on a fresh pattern";
  EXPECT_FALSE(data.CanUndo());

  // After a command that added a line: the empty one keeps the bytes, and undoing
  // everything gives back the fresh pattern.
  Run(401);
  const std::string added = Bytes();
  ASSERT_FALSE(added == fresh);
  Run(400);
  EXPECT_TRUE(Bytes() == added) << "an empty step after a change";
  data.Undo();
  EXPECT_TRUE(Bytes() == fresh) << "one undo takes back the change, not an empty step";
  EXPECT_FALSE(data.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(HistoryModes, EmptyStepModes, ::testing::Values(int16_t{1}, int16_t{-2}));

}  // namespace
