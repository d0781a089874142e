#include <gtest/gtest.h>

#include <string>

#include "base/StatusText.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"

namespace {

std::string Text(int number) {
  char out[128];
  g_textTable.Query(1, number, out);
  return out;
}

// Status lines are composed in the display unit of g_unitSetting; each test sets
// the unit it needs and puts the old one back.
class StatusTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_unit = g_unitSetting.GetUnit();
    m_resolution = g_unitSetting.GetResolution();
  }
  void TearDown() override {
    g_unitSetting.SetUnit(m_unit);
    g_unitSetting.SetResolution(m_resolution);
  }
  void Use(int unit, int resolution) {
    g_unitSetting.SetUnit(unit);
    g_unitSetting.SetResolution(resolution);
  }

  CStatusText m_status;
  int m_unit = 0;
  int m_resolution = 0;
};

}  // namespace

TEST_F(StatusTextTest, DefaultTextTableHoldsTheTextsTheLinesShow) {
  for (int number : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23}) {
    SCOPED_TRACE(number);
    EXPECT_FALSE(Text(number).empty());
  }
}

TEST_F(StatusTextTest, ToolLineJoinsItsFivePieces) {
  Use(kUnitMM, 1000);
  m_status.Compose(2, 1, 0, nullptr, nullptr, "Line");
  m_status.Compose(2, 2, 3, nullptr, nullptr, nullptr);
  m_status.Compose(2, -3, 7, nullptr, nullptr, nullptr);  // the item's magnitude counts
  float length = 12.5f;
  m_status.Compose(2, 4, 0, &length, nullptr, nullptr);
  EXPECT_EQ(length, 12.5f);  // shown from a copy
  m_status.Compose(2, 5, 0, nullptr, nullptr, "extra");
  const std::string full = "Line" + Text(3) + "[  7]" + "[" + Text(12) + "125]" + "extra";
  EXPECT_EQ(std::string(m_status.m_toolLine), full);

  m_status.Compose(2, 3, 0, nullptr, nullptr, nullptr);
  float tiny = 0.0005f;
  m_status.Compose(2, 4, 0, &tiny, nullptr, nullptr);
  EXPECT_EQ(std::string(m_status.m_toolLine), "Line" + Text(3) + "extra");

  // Item 0 clears the line but keeps the pieces; the next item brings them back.
  m_status.Compose(2, 0, 0, nullptr, nullptr, nullptr);
  EXPECT_STREQ(m_status.m_toolLine, "");
  m_status.Compose(2, 5, 0, nullptr, nullptr, "more");
  EXPECT_EQ(std::string(m_status.m_toolLine), "Line" + Text(3) + "more");
  m_status.Compose(2, 9, 0, nullptr, nullptr, "ignored");
  EXPECT_EQ(std::string(m_status.m_toolLine), "Line" + Text(3) + "more");
  m_status.Compose(2, 5, 0, nullptr, nullptr, "");
  EXPECT_EQ(std::string(m_status.m_toolLine), "Line" + Text(3));
}

TEST_F(StatusTextTest, CaptionNumbersPickTheirTexts) {
  struct Row { int number; int text; };
  static const Row rows[] = {{1, 1}, {7, 7}, {11, 11}, {12, 16}, {13, 0}, {0, 0}, {-1, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.number);
    m_status.Compose(2, 2, r.number, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(m_status.m_toolPieces[1]), r.text ? Text(r.text) : "");
  }
}

TEST_F(StatusTextTest, PositionLineShowsUnitPointAndLengthInTheDisplayUnit) {
  Use(kUnitMM, 1000);
  FPoint point{1, 2};
  m_status.Compose(3, 1, 0, nullptr, nullptr, nullptr);
  m_status.Compose(3, 2, 0, nullptr, &point, nullptr);
  EXPECT_EQ(point, (FPoint{10, 20}));  // converted in place
  float length = 3.0f;
  m_status.Compose(3, 3, 0, &length, nullptr, nullptr);
  EXPECT_EQ(std::string(m_status.m_positionLine), "[" + Text(13) + ":" + Text(20) + "]" + "[" +
                                                      Text(14) + "   10.00,   20.00]" + "[" +
                                                      Text(15) + "30]");
  for (int unit = kUnitMM; unit <= kUnitInch; ++unit) {
    SCOPED_TRACE(unit);
    g_unitSetting.SetUnit(unit);
    m_status.Compose(3, 1, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(m_status.m_positionPieces[0]), "[" + Text(13) + ":" + Text(20 + unit) + "]");
  }
  m_status.Compose(0, 0, 0, nullptr, nullptr, nullptr);
  EXPECT_STREQ(m_status.m_positionLine, "");
  EXPECT_STRNE(m_status.m_positionPieces[1], "");
}

TEST_F(StatusTextTest, PromptAndOverlongTextsAreCut) {
  m_status.Compose(1, 1, 0, nullptr, nullptr, "Pick the first point");
  EXPECT_STREQ(m_status.m_prompt, "Pick the first point");
  m_status.Compose(1, 2, 0, nullptr, nullptr, "ignored");
  EXPECT_STREQ(m_status.m_prompt, "Pick the first point");
  m_status.Compose(1, 0, 0, nullptr, nullptr, nullptr);
  EXPECT_STREQ(m_status.m_prompt, "");
  m_status.Compose(1, 1, 0, nullptr, nullptr, std::string(300, 'p').c_str());
  EXPECT_EQ(std::string(m_status.m_prompt), std::string(127, 'p'));

  m_status.Compose(2, 1, 0, nullptr, nullptr, std::string(200, 'a').c_str());
  m_status.Compose(2, 5, 0, nullptr, nullptr, std::string(200, 'b').c_str());
  EXPECT_EQ(std::string(m_status.m_toolLine), std::string(127, 'a') + std::string(127, 'b'));
}
