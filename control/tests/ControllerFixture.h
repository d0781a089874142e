// A pattern of two sizes ("S" the master, checked and shown; "M" checked and
// shown), a command table built in code and a command driver over both.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/SysAttr.h"
#include "geometry/GeometryEngine.h"
#include "testkit/CommandDriver.h"
#include "testkit/CommandFileBytes.h"
#include "testkit/PatternSamples.h"

using Step = CommandFileBytes::Step;

// A command of the fixture table: the nine words after the id (follow-up, group,
// first, second, history mode, layer-reset bound, restart step, copied, history kind).
struct FixtureCommand {
  uint16_t id;
  std::vector<Step> steps;
  int16_t group = 0;
  int16_t historyMode = 0;
  int16_t restart = 0;
  int16_t followUp = 0;
  int16_t first = 0;
  int16_t second = 0;
  int16_t historyKind = 0;
};

// Steps of `letters`, each taking one input and going on to the next.
inline std::vector<Step> Chain(const char* letters) {
  std::vector<Step> steps;
  for (int i = 0; letters[i] != '\0'; ++i) {
    Step s;
    s.letter = letters[i];
    s.next = static_cast<int16_t>(i + 2);
    steps.push_back(s);
  }
  return steps;
}

class ControllerFixture : public ::testing::Test {
 protected:
  ControllerFixture() {
    data.GetPieceTable().AddPiece("S");
    data.GetPieceTable().AddPiece("M");
    s = data.GetPieceTable().GetPieceIdAt(1);
    m = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetPieceChecked(s, 1);
    data.GetPieceTable().SetPieceChecked(m, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(s);
    data.SetMasterPiece(s);
    m_savedWord6 = g_sysAttr.m_words[6];
    m_cellsBefore = g_geometry.GetCellCount();
    m_depthBefore = g_geometry.GetMarkDepth();
  }
  ~ControllerFixture() override {
    driver.reset();
    g_sysAttr.m_words[6] = m_savedWord6;
  }

  // The table of the commands, and a driver over it.
  void Load(const std::vector<FixtureCommand>& commands, const std::string& keys = "") {
    CommandFileBytes bytes(static_cast<uint16_t>(commands.size()));
    for (const FixtureCommand& c : commands) {
      const uint16_t words[9] = {static_cast<uint16_t>(c.followUp), static_cast<uint16_t>(c.group),
                                 static_cast<uint16_t>(c.first), static_cast<uint16_t>(c.second),
                                 static_cast<uint16_t>(c.historyMode), 0, static_cast<uint16_t>(c.restart), 0,
                                 static_cast<uint16_t>(c.historyKind)};
      bytes.Record(1, c.id, words, c.steps);
    }
    const std::vector<uint8_t> keyBytes(keys.begin(), keys.end());
    table.LoadBytes(&bytes.Bytes(), keys.empty() ? nullptr : &keyBytes);
    ASSERT_EQ(table.GetRecordCount(), static_cast<int>(commands.size()));
    driver = std::make_unique<CCommandDriver>(data, table);
  }

  CDesignController& Controller() { return driver->Controller(); }
  CCommandScript* Script() { return Controller().GetCurrentScript(); }
  // The pool as it was before the fixture: no mark or cell left behind.
  void ExpectPoolBalanced() {
    EXPECT_EQ(g_geometry.GetMarkDepth(), m_depthBefore);
    EXPECT_EQ(g_geometry.GetCellCount(), m_cellsBefore);
  }

  TestPattern data;
  int32_t s = 0, m = 0;
  CCommandTable table;
  std::unique_ptr<CCommandDriver> driver;

 private:
  int16_t m_savedWord6 = 0;
  int32_t m_cellsBefore = 0;
  int16_t m_depthBefore = 0;
};
