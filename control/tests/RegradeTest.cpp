// Regrading of changed elements over the sizes, the passes behind it, and the
// graded-layer list they read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/GradedLayerList.h"
#include "control/RegradePort.h"
#include "control/tests/ControllerFixture.h"
#include "testkit/InstanceSamples.h"

namespace {

constexpr int16_t kWordApplyChecked = 61;
constexpr int32_t kLine = 1;

// The tool routines, counted; a notch whose number is in `lost` fails the stay test.
class CountingTools : public CRegradePort {
 public:
  int16_t UpdateNotch(int16_t mode, CToolController&, int32_t id, CShape&) override {
    calls.push_back("notch" + std::to_string(mode) + " " + std::to_string(GetElementIdNumber(id)) + "@" +
                    std::to_string(GetElementIdPiece(id)));
    return mode == 1 && lost.count(GetElementIdNumber(id)) != 0 ? 1 : 0;
  }
  int16_t UpdateAttached(int16_t mode, CToolController&, int32_t id, CShape&) override {
    calls.push_back("attached" + std::to_string(mode) + " " + std::to_string(GetElementIdNumber(id)));
    return 0;
  }
  void ReevaluateSized(CToolController&, int32_t id, CShape&) override {
    calls.push_back("sized " + std::to_string(GetElementIdNumber(id)));
  }
  bool RebuildLayerPiece(CToolController&, int32_t, int32_t) override { return true; }
  void PropagateHistoryLinks(CToolController&, const CIntArray&) override { calls.push_back("propagate"); }

  std::map<int32_t, int> lost;
  std::vector<std::string> calls;
};

class RegradeTest : public ControllerFixture {
 protected:
  RegradeTest() {
    m_savedApply = g_sysAttr.m_words[kWordApplyChecked];
    g_sysAttr.m_words[kWordApplyChecked] = 1;
    driver = std::make_unique<CCommandDriver>(data, table);
    Controller().SetRegradePort(&tools);
    for (int32_t piece : {s, m}) data.Place(kLine, piece, 1, *LineGeom(0, 0, 10, 0));
  }
  ~RegradeTest() override {
    Controller().SetRegradePort(nullptr);
    g_sysAttr.m_words[kWordApplyChecked] = m_savedApply;
    std::filesystem::remove(ListPath());
  }

  // Notch `number` of the kind on the line, in both sizes.
  void PlaceNotch(int32_t number, int16_t kind) {
    for (int32_t piece : {s, m}) {
      CShape shape;
      MakeMark37(shape, 5, 0, PackElementId(kLine, piece, 0), PackElementId(number, piece, 0));
      int16_t type = 0;
      void* block = nullptr;
      ASSERT_EQ(shape.GetGeomData(&type, &block), 0);
      std::memcpy(static_cast<uint8_t*>(block) + 6, &kind, sizeof kind);
      const float p[2] = {5, 0};
      ASSERT_EQ(shape.SetGeometry(kGeomTwoArmMark, p, block), 0);
      FreeMem(block);
      data.Place(number, piece, 1, shape);
    }
  }
  bool Has(int32_t number, int32_t piece) {
    CShape shape;
    return Controller().GetModel()->GetElement(PackElementId(number, piece, 0), shape) != 0;
  }
  void LineChanged() {
    data.GetChangedElements().RemoveAll();
    data.GetChangedElements().Add(kLine);
    data.SetChangeFlag(1);
  }
  static std::string ListPath() {
    char path[kPathBufferSize] = {};
    BuildFilePath("$$GrdedLayer", g_folders.Path(CDataFolders::kPar), ".par", path);
    return path;
  }
  static void WriteList(int32_t count, const std::vector<int32_t>& ids) {
    std::ofstream out(ListPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (int32_t id : ids) out.write(reinterpret_cast<const char*>(&id), 4);
  }
  CIntArray Both() {
    CIntArray sizes;
    sizes.Add(s);
    sizes.Add(m);
    return sizes;
  }

  CountingTools tools;

 private:
  int16_t m_savedApply = 0;
};

TEST_F(RegradeTest, NothingHappensWithTheChangeFlagClear) {
  PlaceNotch(2, 0);
  tools.lost[2] = 1;
  data.GetChangedElements().Add(kLine);
  data.SetChangeFlag(0);
  WriteList(1, {m});
  const std::string before = PatternStreamBytes(data);
  const struct {
    const char* name;
    std::function<void()> run;
  } rows[] = {
      {"regrade", [&] { CIntArray sizes = Both(); Controller().RegradeChangedElements(sizes, 0); }},
      {"dependents", [&] { Controller().UpdateDependents(); }},
      {"attached notches", [&] { Controller().UpdateAttachedNotches(); }},
      {"graded layers", [&] { Controller().RegradeGradedLayers(); }},
      {"graded-layer dependents", [&] { Controller().UpdateGradedLayerDependents(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.run();
    EXPECT_TRUE(tools.calls.empty());
    EXPECT_FALSE(data.HasChanges());
    EXPECT_TRUE(PatternStreamBytes(data) == before);
  }
}

TEST_F(RegradeTest, LostNotchesGoInEverySizeExceptKindsFourAndFive) {
  const struct {
    int16_t kind;
    bool lost;
    bool kept;
    const char* recomputed;  // the recompute calls in the first size, after the test
  } rows[] = {
      {0, true, false, ""},        {1, true, false, ""},         {0, false, true, "notch2 notch3 "},
      {4, true, true, ""},         {5, true, true, ""},          {4, false, true, "notch3 "},
  };
  int32_t notch = 10;
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << (r.lost ? " lost" : " kept"));
    ++notch;  // a fresh notch on the line for each row
    PlaceNotch(notch, r.kind);
    tools.lost.clear();
    if (r.lost) tools.lost[notch] = 1;
    tools.calls.clear();
    LineChanged();
    CIntArray sizes = Both();
    EXPECT_EQ(Controller().RegradeChangedElements(sizes, 0), 0);
    EXPECT_EQ(Has(notch, s), r.kept);
    EXPECT_EQ(Has(notch, m), r.kept);
    EXPECT_TRUE(data.HasChanges());
    const std::string inFirst = " " + std::to_string(notch) + "@" + std::to_string(s);
    std::string recomputed;
    int tests = 0;
    for (const std::string& c : tools.calls) {
      if (c.find(" " + std::to_string(notch) + "@") == std::string::npos) continue;
      if (c.rfind("notch1", 0) == 0)
        ++tests;
      else if (c.size() > inFirst.size() && c.compare(c.size() - inFirst.size(), inFirst.size(), inFirst) == 0)
        recomputed += c.substr(0, 6) + " ";
    }
    EXPECT_EQ(recomputed, r.recomputed);
    EXPECT_EQ(tests, 2);  // tested once in each size
    EXPECT_EQ(tools.calls.front(), "propagate");
  }
}

TEST_F(RegradeTest, AfterLayersTheHistoryLinksAreNotPropagated) {
  PlaceNotch(2, 0);
  LineChanged();
  CIntArray sizes = Both();
  Controller().RegradeChangedElements(sizes, 1);
  ASSERT_FALSE(tools.calls.empty());
  EXPECT_NE(tools.calls.front(), "propagate");
}

TEST_F(RegradeTest, UpdateDependentsDeletesALostNotchButNotKindFour) {
  PlaceNotch(2, 0);
  PlaceNotch(3, 4);
  tools.lost[2] = 1;
  tools.lost[3] = 1;
  LineChanged();
  EXPECT_EQ(Controller().UpdateDependents(), 0);
  EXPECT_FALSE(Has(2, s));
  EXPECT_FALSE(Has(2, m));
  EXPECT_TRUE(Has(3, s));
  EXPECT_TRUE(Has(3, m));
  EXPECT_TRUE(data.HasChanges());
}

TEST_F(RegradeTest, GradedLayersRegradeEachListedPieceOnceAndNeverTheCurrentOne) {
  PlaceNotch(2, 0);
  const struct {
    const char* name;
    int32_t count;
    std::vector<int32_t> ids;
    int tests;  // stay tests of the notch: one per regraded size
  } rows[] = {
      {"only the current piece", 1, {s}, 0},
      {"another piece twice", 2, {m, m}, 1},
      {"both", 2, {s, m}, 1},
      {"a count beyond the file", 1000000000, {m, m}, 0},
      {"a count of zero", 0, {m}, 0},
      {"a negative count", -1, {m}, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    WriteList(r.count, r.ids);
    tools.calls.clear();
    LineChanged();
    EXPECT_EQ(Controller().RegradeGradedLayers(), 0);
    int tests = 0;
    for (const std::string& c : tools.calls) {
      tests += c.rfind("notch1", 0) == 0;
      EXPECT_NE(c, "propagate");
    }
    EXPECT_EQ(tests, r.tests);
  }
}

TEST_F(RegradeTest, GradedLayerDependentsSkipTheCurrentPieceAndRepeatListedOnes) {
  PlaceNotch(2, 0);
  const struct {
    const char* name;
    std::vector<int32_t> ids;
    int tests;
  } rows[] = {
      {"only the current piece", {s}, 0},
      {"another piece twice", {m, m}, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    WriteList(static_cast<int32_t>(r.ids.size()), r.ids);
    tools.calls.clear();
    LineChanged();
    EXPECT_EQ(Controller().UpdateGradedLayerDependents(), 0);
    int tests = 0;
    for (const std::string& c : tools.calls) tests += c.rfind("notch1", 0) == 0;
    EXPECT_EQ(tests, r.tests);
    EXPECT_TRUE(data.HasChanges());
  }
}

TEST(GradedLayerList, CountIsBoundByTheBytes) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    std::vector<int32_t> ids;
  } rows[] = {
      {"empty", {}, false, {}},
      {"short count", {1, 0}, false, {}},
      {"zero", {0, 0, 0, 0}, false, {}},
      {"negative", {0xFF, 0xFF, 0xFF, 0xFF}, false, {}},
      {"two ids", {2, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0}, true, {7, 9}},
      {"trailing bytes", {1, 0, 0, 0, 7, 0, 0, 0, 9}, true, {7}},
      {"count above the ids", {3, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0}, false, {}},
      {"a million ids said, one there", {0x40, 0x42, 0x0F, 0, 7, 0, 0, 0}, false, {}},
      {"the largest count", {0xFF, 0xFF, 0xFF, 0x7F, 7, 0, 0, 0}, false, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    CByteReader reader(r.bytes);
    std::vector<int32_t> ids{42};
    EXPECT_EQ(ParseGradedLayerList(reader, ids), r.ok);
    EXPECT_EQ(ids, r.ids);
    // Nothing was sized by a count the bytes do not hold.
    EXPECT_LE(ids.capacity(), std::max<size_t>(1, r.bytes.size() / 4));
  }
}

}  // namespace
