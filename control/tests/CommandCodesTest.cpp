// The code lists the command table's compiler checks scripts against.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "control/CommandCodes.h"
#include "control/DesignController.h"
#include "formula/CommandScript.h"

using namespace CommandCodes;

// The script's own letter table sets the kinds the stepping runs by: the two lists
// must give every letter the same kind, and know the same letters.
TEST(CommandCodes, StepLettersAgreeWithTheScriptsLetterTable) {
  for (const StepLetter& s : kStepLetters) {
    SCOPED_TRACE(s.letter);
    EXPECT_EQ(StepCodeOfLetter(s.letter), s.kind);
  }
  for (char c = 'A'; c <= 'Z'; ++c)
    if (StepCodeOfLetter(c) != 0) {
      EXPECT_NE(FindStepLetter(c), nullptr) << c;
    }
  EXPECT_EQ(FindStepLetter('p'), nullptr);
}

TEST(CommandCodes, EachCodeIsListedOnce) {
  std::set<uint16_t> actions;
  for (const ActionCode& a : kActionCodes) EXPECT_TRUE(actions.insert(a.code).second) << a.code;
  std::set<int16_t> dialogs;
  for (const DialogNumber& d : kDialogNumbers) EXPECT_TRUE(dialogs.insert(d.number).second) << d.number;
  // Ranges of one group and first parameter do not overlap (a lookup would then
  // depend on the order of the rows).
  for (const GroupRange& g : kGroupRanges) {
    EXPECT_LE(g.secondLow, g.secondHigh) << g.what;
    for (const GroupRange& h : kGroupRanges) {
      if (&g == &h || g.group != h.group || g.first != h.first) continue;
      EXPECT_TRUE(g.secondHigh < h.secondLow || h.secondHigh < g.secondLow) << g.what << " / " << h.what;
    }
  }
}

TEST(CommandCodes, SubActionSetsTakeOnlyTheirValues) {
  const ActionCode* dimension = FindActionCode(10417);
  ASSERT_NE(dimension, nullptr);
  for (int sub : {1, 2, 3}) EXPECT_TRUE(IsKnownSubAction(*dimension, static_cast<uint16_t>(sub))) << sub;
  // Values past the set's 31 bits must not wrap onto a bit of the set.
  for (int sub : {0, 4, 31, 33, 35, 65535}) EXPECT_FALSE(IsKnownSubAction(*dimension, static_cast<uint16_t>(sub))) << sub;
  const ActionCode* branch = FindActionCode(11206);
  ASSERT_NE(branch, nullptr);
  EXPECT_TRUE(IsKnownSubAction(*branch, 65535));
  EXPECT_EQ(FindActionCode(12345), nullptr);
}

TEST(CommandCodes, GroupLookupsAtTheEdgesOfTheirRanges) {
  struct Row {
    int group, first, second;
    bool handled;
  };
  static const Row rows[] = {
      {1, 1, 1, true},    {1, 1, 31, true},   {1, 1, 32, false}, {1, 1, 0, false}, {1, 2, 1, false},
      {2, 3, 18, false},  {2, 3, 21, true},   {2, 4, 60000, true}, {2, 5, 13, false}, {4, 1, 9, false},
      {6, 3, 1, false},   {7, 1, 6, true},    {7, 1, 5, false},  {8, 6, 4000, true}, {8, 7, 1, false},
      {10, 1, 5, true},   {10, 1, 6, false},  {10, 2, 7, true},  {10, 2, 14, false}, {0, 0, 0, false},
      {11, 1, 1, false},  {999, 999, 999, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.group << "/" << r.first << "/" << r.second);
    EXPECT_EQ(FindGroupRange(r.group, r.first, r.second) != nullptr, r.handled);
  }
  EXPECT_TRUE(IsNoGroup(999, 999, 999));
  EXPECT_FALSE(IsNoGroup(999, 999, 1));
}

// What the compiler lets a script name, the controller must answer: every action code
// has a handler and every handler a code; every dialog number has an answer, and the
// dialogs the factory makes are the modal ones.
TEST(CommandCodes, TheControllersTablesAnswerEveryListedCode) {
  std::set<uint16_t> listed, handled;
  for (const ActionCode& a : kActionCodes) listed.insert(a.code);
  for (const ActionHandler& h : ActionCodeHandlers()) handled.insert(h.code);
  for (uint16_t c : listed) EXPECT_TRUE(handled.count(c)) << "action code without a handler: " << c;
  for (uint16_t c : handled) EXPECT_TRUE(listed.count(c)) << "handler the compiler refuses: " << c;

  std::set<int16_t> answered, made;
  for (const DialogAnswer& a : DialogAnswers()) answered.insert(a.number);
  answered.insert(kCountAnswered);
  for (const DialogMaker& m : DialogMakers()) made.insert(m.number);
  for (const DialogNumber& d : kDialogNumbers) {
    SCOPED_TRACE(d.number);
    EXPECT_TRUE(answered.count(d.number)) << "dialog number without an answer";
    EXPECT_EQ(made.count(d.number) == 1, d.kind == DialogKind::kModal) << d.what;
  }
  std::set<int16_t> known;
  for (const DialogNumber& d : kDialogNumbers) known.insert(d.number);
  for (int16_t n : made) EXPECT_TRUE(known.count(n)) << "dialog the compiler refuses: " << n;
}
