// Execute steps that branch on a dialog's parameter record, and those that write one
// for the next dialog: each row of the branch table from a record fixture, the
// symbol-per-size switch, the flip switches, the nearest special element and the
// repeated passes' record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "formula/CurveSet.h"
#include "control/ParamBranches.h"
#include "control/tests/ControllerFixture.h"
#include "testkit/CurveFamilies.h"

namespace {

constexpr int16_t kAltStep = 15;  // the X step's alternative (0-based)

// An X step (next step 1, alternative kAltStep) before sixteen P steps; with
// `picksFirst` a P step comes first, so that the X step runs after a click.
std::vector<Step> BranchScript(int16_t action, int16_t sub, bool picksFirst = false) {
  std::vector<Step> steps = Chain(picksFirst ? "PXPPPPPPPPPPPPPPP" : "XPPPPPPPPPPPPPPPP");
  // With picksFirst the X step sits at index 1 and waits for the click on the step before it. A
  // test can use that pause to plant picked references or flags between Start and Click.
  Step& x = steps[picksFirst ? 1 : 0];
  x.count = action;
  x.prompt = sub;
  x.alternative = kAltStep + 1;
  return steps;
}

// A record of `size` bytes with the given words.
CParRecord Record(size_t size, std::vector<std::pair<size_t, int16_t>> words) {
  // The pairs are byte offsets with 16-bit values; what is not listed stays zero.
  CParRecord r(size);
  for (const auto& [offset, value] : words) r.SetWord(offset, value);
  return r;
}

// Stands in for the symbol library, the drawing's special texts, the rule list and the drag
// feedback. Answers come from fields a test sets beforehand; symbol queries and drawn feedback are
// kept so that their number and arguments can be checked.
class CPortDouble : public CRecordBranchPort {
 public:
  int SymbolFlag(const char* name, bool user) override {
    asked.emplace_back(std::string(name) + (user ? " user" : " system"));
    return flag;
  }
  std::vector<SpecialTextEntry> SpecialTexts(CDesignController&) override { return entries; }
  // Point 42 is the one number with a rule entry, at index 3. Others give -1, which the rule point
  // test expects to find in the written record.
  int32_t FindGradePoint(CDesignController&, int32_t point) override { return point == 42 ? 3 : -1; }
  FPoint EraseFeedback(CDesignController&) override { return dragged; }
  void DrawFeedback(CDesignController&, bool flip, FPoint a, FPoint b) override {
    drawn.push_back({flip, a, b});
  }

  struct Drawn {
    bool flip;
    FPoint a, b;
  };
  int flag = 0;
  std::vector<std::string> asked;
  std::vector<SpecialTextEntry> entries;
  // The point EraseFeedback reports as dragged. The flip test expects its axis to start here.
  FPoint dragged{3, 4};
  std::vector<Drawn> drawn;
};

// Removes the listed record files before and after each test. Steps read their records from disk,
// so a file left by an earlier test would be taken for a dialog's answer, and the rows about a
// missing record would fail.
class ParamBranchesTest : public ControllerFixture {
 protected:
  ParamBranchesTest() {
    for (int n : kFiles) std::filesystem::remove(CParRecord::PathOf(n));
  }
  ~ParamBranchesTest() override {
    for (int n : kFiles) std::filesystem::remove(CParRecord::PathOf(n));
  }
  // Runs the X step of `action` and answers the step the script stands at.
  int16_t Run(int16_t action, int16_t sub) {
    // The X step is first in this script and runs inside Start, so the record it branches on has
    // to be on disk, or removed, before Run is called.
    Load({{400, BranchScript(action, sub)}});
    Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    driver->Start(400);
    EXPECT_FALSE(driver->RanAway());
    return Script() != nullptr ? Script()->m_currentStep : int16_t{-1};
  }
  // A test that uses another record number should add it here or remove the file itself, as the
  // tests for 10605 and 10606 do at their end.
  static constexpr int kFiles[] = {10824, 11109, 11201, 11206, 11227, 11233, 11250, 11251, 11803, 12207,
                                   12703, 12806, 12901, 13003, 14301, 14302, 14820, 16085, 16091};
  CPortDouble port;
  CRecordBranchSteps branches{&port};
};

// Takes each row through a real command: write the record, run the X step, compare the step
// reached. In the row names small numbers count 16-bit words, so "word 1" is byte offset 2, while
// 34, 42 and 284 are byte offsets themselves.
TEST_F(ParamBranchesTest, EachRowOfTheBranchTable) {
  struct Row {
    const char* name;
    int16_t action, sub;
    std::vector<std::pair<size_t, int16_t>> words;  // the record's words; the exit word is 7 unless given
    bool written;
    int16_t step;  // 1 NEXT, kAltStep ALT, else the step named
  };
  // Where two words are set, the rows fix which one counts. For 12806 word 1 wins, since (1,1) and
  // (0,1) both go to step 2. For 11250 sub 1 the word at 284 wins over word 1 and gives step 2
  // instead of 3. For 14301 A and B are 32-bit values at offsets 2 and 6, so a 1 at offset 4 or 8
  // sets just a high half and must still count as set.
  const Row rows[] = {
      {"12806 (0,0)", 12806, 1, {}, true, 4},
      {"12806 (1,1)", 12806, 1, {{0, 1}, {2, 1}}, true, 2},
      {"12806 (1,0)", 12806, 1, {{0, 1}}, true, 3},
      {"12806 (0,1)", 12806, 1, {{2, 1}}, true, 2},
      {"12806 cancelled", 12806, 1, {{6, 8}}, true, kAltStep},
      {"12806 missing", 12806, 1, {}, false, kAltStep},
      {"14301 zeros: the exit word is not looked at", 14301, 1, {}, true, 2},
      {"14301 A set", 14301, 1, {{2, 1}}, true, 5},
      {"14301 B set (high half)", 14301, 1, {{8, 1}}, true, 3},
      {"14301 both", 14301, 1, {{4, 1}, {6, 1}}, true, 7},
      {"14301 missing", 14301, 1, {}, false, kAltStep},
      {"11206 cancelled with word 1 = 1", 11206, 1, {{2, 1}, {308, 8}}, true, kAltStep},
      {"11206 sub 1 word 1 = 1", 11206, 1, {{2, 1}}, true, 2},
      {"11206 sub 1 word 1 = 0", 11206, 1, {}, true, 3},
      {"11206 sub 2 word 2 = 1", 11206, 2, {{4, 1}}, true, 5},
      {"11206 sub 2 word 2 = 0", 11206, 2, {{2, 1}}, true, 6},
      {"11201 word 0 = 2", 11201, 1, {{0, 2}}, true, 5},
      {"11201 other", 11201, 1, {}, true, 4},
      {"11201 cancelled", 11201, 1, {{0, 2}, {416, 8}}, true, kAltStep},
      {"10824 word 0 = 4", 10824, 1, {{0, 4}}, true, 3},
      {"10824 other", 10824, 1, {}, true, 1},
      {"11227 word 0 = 1", 11227, 2, {{0, 1}}, true, 2},
      {"11227 sub 1 word 1 = 6", 11227, 1, {{2, 6}}, true, 7},
      {"11227 sub 1 other", 11227, 1, {}, true, 4},
      {"11227 sub 2 no sixth reference", 11227, 2, {}, true, 1},
      {"11233 word 34 = 0", 11233, 1, {}, true, 3},
      {"11233 word 34 = 5", 11233, 1, {{34, 5}}, true, 4},
      {"12207 word 34 = 6", 12207, 1, {{34, 6}}, true, 6},
      {"12207 word 34 = 9", 12207, 1, {{34, 9}}, true, 1},
      {"11250 sub 1 word 284 set", 11250, 1, {{284, 1}, {2, 1}}, true, 2},
      {"11250 sub 1 word 1 = 1", 11250, 1, {{2, 1}}, true, 3},
      {"11250 sub 2 word 2 = 1", 11250, 2, {{4, 1}}, true, 6},
      {"11250 sub 2 neither", 11250, 2, {}, true, 7},
      {"11251 word 0 = 1", 11251, 1, {{0, 1}}, true, 1},
      {"11251 word 0 = 6", 11251, 1, {{0, 6}}, true, 6},
      {"11251 other", 11251, 1, {{0, 3}}, true, kAltStep},
      {"11803 word 0 = 12", 11803, 1, {{0, 12}}, true, 1},
      {"11803 other", 11803, 1, {{0, 13}}, true, kAltStep},
      {"12703 word 1 = 0", 12703, 1, {}, true, 1},
      {"12703 word 1 set", 12703, 1, {{2, 2}}, true, 3},
      {"12901 missing reads as zeros", 12901, 1, {}, false, 2},
      {"12901 word 1 = 1", 12901, 1, {{2, 1}}, true, 5},
      {"12901 word 1 = 4", 12901, 1, {{2, 4}}, true, 3},
      {"16085 sub 1 word 42 = 0", 16085, 1, {}, true, 1},
      {"16085 sub 1 word 42 set", 16085, 1, {{42, 1}}, true, 3},
      {"16085 missing", 16085, 1, {}, false, kAltStep},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Several rows share an action, so the previous row's file has to go first; a "missing" row
    // would otherwise read it.
    std::filesystem::remove(CParRecord::PathOf(row.action));
    const int32_t size = BranchRecordSize(static_cast<uint16_t>(row.action));
    // Stops before the cast to size_t below, which would turn a negative size into a huge
    // allocation.
    ASSERT_GT(size, 0);
    if (row.written) {
      CParRecord r(static_cast<size_t>(size));
      // Every exit word at its place says OK unless the row says otherwise.
      for (const auto& [at, code] : std::vector<std::pair<int16_t, size_t>>{
               {11201, 416}, {11206, 308}, {11250, 308}, {12806, 6}})
        if (at == row.action) r.SetWord(code, 7);
      // Applied after the exit word was set to 7, so a row can override it: {6, 8} turns 12806
      // into a cancelled dialog.
      for (const auto& [offset, value] : row.words) r.SetWord(offset, value);
      ASSERT_TRUE(r.Write(row.action));
    }
    EXPECT_EQ(Run(row.action, row.sub), row.step);
  }
}

TEST_F(ParamBranchesTest, RepeatedFormClearsTheCollectedReferencesWhenItBranches) {
  // The 1 at offset 42 makes sub 1 branch to step 3; with 0 there it would just go on to the next
  // step.
  Record(108, {{42, 1}}).Write(16085);
  Load({{401, BranchScript(16085, 1, true)}});
  Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
  driver->Start(401);
  ASSERT_NE(Script(), nullptr);
  const float x = 1, y = 2;
  // Planted after Start and before the click that runs the X step. Reference 6 is included as a
  // control: it has to survive while the other four are emptied, so clearing the whole range would
  // be noticed.
  for (int i : {3, 4, 6, 7, 8}) Script()->m_pickedFirst[i] = g_geometry.MakePoint(&x, &y);
  driver->Click(1, 2);
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 3);
  for (int i : {3, 4, 7, 8}) EXPECT_TRUE(Script()->m_pickedFirst[i].IsEmpty()) << i;
  EXPECT_FALSE(Script()->m_pickedFirst[6].IsEmpty());
}

TEST_F(ParamBranchesTest, SymbolPerSizeReadsTheLibrarySwitchAsOneWord) {
  struct Row {
    const char* name;
    int16_t word0, word1;
    int flag;
    int16_t step;
    const char* library;
  };
  // Word 0 decides which library is asked: 0 means the system one, 1 and 2 the user one. The flag
  // then picks between two steps, as 6 or 5 for word 1 = 1. The last row differs from the third
  // only in word 0, 2 instead of 1, and goes to step 5 instead of 3.
  const Row rows[] = {
      // Word 1 = 1 sits in the high half of a 32-bit reading of word 0: read as one
      // word, word 0 is 0 and the system library is asked.
      {"word 1 = 1, flag set", 0, 1, 1, 6, "system"},
      {"word 1 = 1, flag clear", 0, 1, 0, 5, "system"},
      {"word 1 = 0, flag set", 1, 0, 1, 3, "user"},
      {"word 1 = 0, not loaded", 1, 0, -1, 2, "user"},
      {"word 1 = 2, flag set", 0, 2, 1, 10, "system"},
      {"word 1 = 2, flag clear", 0, 2, 0, 8, "system"},
      {"word 0 = 2", 2, 0, 1, 5, "user"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CParRecord r = Record(458, {{0, row.word0}, {2, row.word1}});
    // Copies six letters without a terminator; the zero bytes that follow in the record end the
    // name.
    std::memcpy(r.Bytes().data() + 200, "Button", 6);
    ASSERT_TRUE(r.Write(11109));
    port.flag = row.flag;
    port.asked.clear();
    EXPECT_EQ(Run(11109, 1), row.step);
    ASSERT_EQ(port.asked.size(), 1u);
    EXPECT_EQ(port.asked[0], std::string("Button ") + row.library);
  }
  // Other sub-actions do nothing; a missing record takes the alternative step.
  port.asked.clear();
  // The record is still on disk here, so staying on the normal path is due to sub 2 and not to a
  // missing file.
  EXPECT_EQ(Run(11109, 2), 1);  // unchanged: taken as the next step
  EXPECT_TRUE(port.asked.empty());
  std::filesystem::remove(CParRecord::PathOf(11109));
  EXPECT_EQ(Run(11109, 1), kAltStep);
}

// Each row runs two commands on the same record. Sub 1 writes it with cleared switches, then sub 2
// reads the modifier flags of picked reference 3, turns the matching switch and redraws the
// dragged shape.
TEST_F(ParamBranchesTest, FlipSwitchesFollowTheModifierAndNoneLeavesTheShape) {
  struct Row {
    const char* name;
    uint16_t flags;
    int16_t word0, word1;
    bool flip;
    FPoint axisEnd;
  };
  // Flag 1 is Ctrl and flag 2 is Shift. The axis runs one unit from the dragged point (3, 4): to
  // (3, 5) for the vertical axis, to (4, 4) for the horizontal one.
  const Row rows[] = {
      {"Shift: vertical axis, word 0 flips", 2, 1, 0, true, {3, 5}},
      {"Ctrl: horizontal axis, word 1 flips", 1, 0, 1, true, {4, 4}},
      {"both: Shift wins", 3, 1, 0, true, {3, 5}},
      // Without a modifier the axis had no second point: the shape stays as it was.
      {"neither", 0, 0, 0, false, {3, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Repeated for each row because the row before may have left a switch at 1, and the expected
    // values assume a start from 0.
    Load({{402, BranchScript(13003, 1)}});
    Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    driver->Start(402);
    EXPECT_EQ(Script()->m_currentStep, 3);
    CParRecord zeros(10);
    // The read itself has to succeed: a new record is already zero, so the word alone would not
    // show that sub 1 wrote the file.
    ASSERT_TRUE(zeros.Read(13003));
    EXPECT_EQ(zeros.Word(0), 0);

    Load({{403, BranchScript(13003, 2, true)}});
    Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    driver->Start(403);
    ASSERT_NE(Script(), nullptr);
    // The flags go in before the click, since that click is what makes the sub 2 step run.
    Script()->m_pickedFirst[3].SetFlags(row.flags);
    port.drawn.clear();
    driver->Click(1, 1);
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(Script()->m_currentStep, 3);
    // The shape is redrawn once even when nothing flips, because the step has already erased it.
    // The axis end is compared only for a flip.
    ASSERT_EQ(port.drawn.size(), 1u);
    EXPECT_EQ(port.drawn[0].flip, row.flip);
    EXPECT_EQ(port.drawn[0].a, (FPoint{3, 4}));
    if (row.flip) {
      EXPECT_EQ(port.drawn[0].b, row.axisEnd);
    }
    CParRecord after(10);
    ASSERT_TRUE(after.Read(13003));
    EXPECT_EQ(after.Word(0), row.word0);
    EXPECT_EQ(after.Word(2), row.word1);
  }
}

SpecialTextEntry Entry(int32_t number, int16_t type, float x, float y, const char* text) {
  SpecialTextEntry e;
  e.number = number;
  e.type = type;
  e.x = x;
  e.y = y;
  // Copies at most 79 bytes, so the last byte of the 80-byte text is left alone. Shorter texts are
  // padded with zeros.
  std::strncpy(e.texts[0], text, 79);
  return e;
}

// Tests the search on its own, without a script. It answers an index into the entries, not their
// number, and -1 when no entry has an anchor within range.
TEST_F(ParamBranchesTest, NearestSpecialElementForItsTextDialog) {
  struct Row {
    const char* name;
    std::vector<SpecialTextEntry> entries;
    int chosen;  // index, -1 none
    // The click used by rows that give none. The last row sets its own near the origin: an anchor
    // wrongly left at (0, 0) for an unknown type would lie within range of (0.5, 0.5) and be
    // chosen.
    FPoint p = {1, 3};
  };
  const Row rows[] = {
      // Type 1's anchor is one unit left of its point: (2,3) -> (1,3), the click.
      {"anchor on the point", {Entry(7, 1, 2, 3, "a")}, 0},
      {"smaller sum wins", {Entry(7, 2, 2, 1.5f, "a"), Entry(8, 6, 1.2f, 4, "b")}, 1},
      {"a tie keeps the earlier entry", {Entry(7, 3, 0, 4, "a"), Entry(8, 4, 0, 4, "b")}, 0},
      {"out of range in x", {Entry(7, 5, 3.6f, 3, "a")}, -1},
      {"exactly 2.5 away is in range", {Entry(7, 5, 2.5f, 3, "a")}, 0},
      // An unknown type has no anchor of its own: it is never compared, not even at
      // the anchor of the entry before it.
      {"unknown type after a near entry", {Entry(7, 7, 2, 3.5f, "a"), Entry(8, 9, 1, 3, "b")}, 0},
      {"unknown type alone on the point", {Entry(8, 0, 1, 3, "b")}, -1},
      {"unknown type first, the point at the origin", {Entry(8, 12, 0, 0, "b")}, -1, {0.5f, 0.5f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NearestSpecialEntry(row.entries, row.p), row.chosen);
  }
}

TEST_F(ParamBranchesTest, NearestSpecialElementWritesItsTextsAndSteers) {
  // Room for two texts of 80 bytes, the layout in which the record is read back below.
  std::vector<uint8_t> texts(160);
  int16_t halves[2] = {};
  for (const bool near : {true, false}) {
    SCOPED_TRACE(near ? "near" : "none near");
    // Type 1 anchors one unit to the left, so x = 2 puts the anchor on the click at (1, 3). With x
    // = 20 it lies at 19, far outside the range of 2.5.
    port.entries = {Entry(0x12345, 1, near ? 2.0f : 20.0f, 3, "collar")};
    Load({{404, BranchScript(14820, 1, true)}});
    Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    driver->Start(404);
    driver->Click(1, 3);
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(Script()->m_currentStep, near ? 2 : kAltStep);
    // The record is written in both cases. The pass with nothing near comes second, so its empty
    // text also shows that "collar" from the first pass was replaced.
    ASSERT_EQ(ReadWriteParFile(-1, CParRecord::PathOf(14820).c_str(), nullptr, 0, texts.data(), 80, 2, halves, 2), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(texts.data()), near ? "collar" : "");
    // The number is stored as two 16-bit halves: 0x12345 gives 0x2345 and 1. The cast to unsigned
    // keeps a low half of 0x8000 or more from spreading its sign into the upper bits.
    EXPECT_EQ(static_cast<uint16_t>(halves[0]) | (halves[1] << 16), near ? 0x12345 : 0);
  }
}

TEST_F(ParamBranchesTest, PassRecordIsFilledOnlyForItsFiveSlots) {
  CParRecord base(108);
  base.SetWord(0, 2);  // the pass's choice
  for (int i = 0; i < 5; ++i) {
    // Two tables of five floats, at offsets 2 to 21 and 22 to 41. Choice 2 counts from zero, so it
    // selects the float at 2 + 4 * 2 = 10, which is 12, and in the second table 22.
    base.SetFloat(2 + 4 * static_cast<size_t>(i), 10.0f + static_cast<float>(i));
    base.SetFloat(22 + 4 * static_cast<size_t>(i), 20.0f + static_cast<float>(i));
  }
  base.SetWord(106, 7);
  struct Row {
    int passes;
    int earlier;  // components the earlier passes added, spread over their words
    int collected;
    bool filled;
  };
  // A pass stores only what it added itself: pass 3 with 7 collected and 4 from earlier passes
  // stores 3. Pass numbers 0 and 6 lie outside the five slots and must leave the record untouched.
  const Row rows[] = {{1, 0, 3, true}, {3, 4, 7, true}, {5, 8, 9, true}, {6, 8, 9, false}, {0, 0, 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.passes);
    CParRecord r = base;
    // Puts the whole earlier count into the first pass's word and zeros into the others, since
    // only their sum matters. The limit of 5 keeps the row with 6 passes within the count words.
    for (int i = 1; i < row.passes && i < 5; ++i)
      r.SetWord(44 + 2 * static_cast<size_t>(i), static_cast<int16_t>(i == 1 ? row.earlier : 0));
    const std::vector<uint8_t> before = r.Bytes();
    EXPECT_EQ(FillPassRecord(r, row.passes, row.collected), row.filled);
    if (!row.filled) {
      EXPECT_EQ(r.Bytes(), before);
      continue;
    }
    const auto n = static_cast<size_t>(row.passes);
    EXPECT_EQ(r.Word(44), row.passes);
    EXPECT_EQ(r.Word(44 + 2 * n), row.collected - row.earlier);
    EXPECT_EQ(r.Word(54 + 2 * n), 2);
    // Slots are numbered from 1. For pass 5 the second float starts at 82 + 20 = 102 and ends at
    // 105, right before the exit word at 106; a sixth pass would land on that word.
    EXPECT_FLOAT_EQ(r.Float(62 + 4 * n), 12.0f);
    EXPECT_FLOAT_EQ(r.Float(82 + 4 * n), 22.0f);
    EXPECT_EQ(r.Word(106), 7);  // the exit word is never overwritten
  }
}

}  // namespace

namespace {

TEST(ParRecordTest, ReadsAndWritesOutsideTheRecordDoNothing) {
  CParRecord r(8);
  r.SetInt(4, 0x01020304);
  // In a record of 8 bytes, a 32-bit value at 5 and a 16-bit word at 7 both start inside and end
  // outside. The two values near SIZE_MAX catch a bounds check that adds the size to the offset:
  // SIZE_MAX - 1 plus 4 wraps round to 2 and would look valid.
  const size_t outside[] = {5, 7, 8, 100, SIZE_MAX - 1, SIZE_MAX};
  for (const size_t at : outside) {
    SCOPED_TRACE(at);
    r.SetInt(at, -1);
    // Offset 5 is valid for a 16-bit word, so 7 takes its place; writing at 5 would alter the
    // value checked at the end.
    r.SetWord(at == 5 ? 7 : at, -1);
    EXPECT_EQ(r.Int(at), 0);
    EXPECT_EQ(r.Word(at == 5 ? 7 : at), 0);
  }
  EXPECT_EQ(r.Int(4), 0x01020304);
  // The word at 6 is the high half of the 32-bit value at 4, as the record is little-endian.
  EXPECT_EQ(r.Word(6), 0x0102);
}

}  // namespace

namespace {

// Derives from the branch fixture to reuse its port, its step handler and the removal of record
// 14302.
class MoveRulePointTest : public ParamBranchesTest {
 protected:
  // A composite of plain points (number 0) and points tagged with an element number.
  CGeoRef Components(std::vector<int32_t> numbers) {
    std::vector<CGeoRef> list;
    for (const int32_t n : numbers) {
      const FPoint p{1, 2};
      list.push_back(n == 0 ? g_geometry.MakePoint(&p.x, &p.y) : g_geometry.MakeTaggedPoint(1, &p, &p, 0, 0, n, ""));
    }
    return g_geometry.MakeCompositeFromArray(list.data(), static_cast<int16_t>(list.size()));
  }
};

TEST_F(MoveRulePointTest, TheFirstNumberedComponentBeforeTheLastTwoIsWrittenForTheDialog) {
  struct Row {
    const char* name;
    std::vector<int32_t> numbers;
    StepNext next;
    int32_t point, entry;
  };
  // Only the components before the last two are searched. In {0, 0, 42, 9, 0} those are the first
  // three, which gives 42 and its rule entry 3. In {0, 9, 42, 0} they are the first two, so 9 is
  // written with entry -1, and the step still goes on.
  const Row rows[] = {
      {"two components: nothing inside", {42, 42}, StepNext::kAlt, 0, 0},
      {"the first numbered of all but the last two", {0, 0, 42, 9, 0}, StepNext::kNext, 42, 3},
      {"a number without a rule entry", {0, 9, 42, 0}, StepNext::kNext, 9, -1},
      {"only the last two numbered", {0, 0, 42, 42}, StepNext::kAlt, 0, 0},
      // A picked element's tag is its element id, not a point number.
      {"an element before the point", {PackElementId(5, 1, 0), 42, 0, 0}, StepNext::kNext, 42, 3},
      {"only elements inside", {PackElementId(5, 1, 0), 0, 0}, StepNext::kAlt, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Needed for the rows that take the alternative: they check that no file exists, which says
    // nothing if an earlier row's file is still there.
    std::filesystem::remove(CParRecord::PathOf(14302));
    CGeoRef refs[20] = {};
    refs[0] = Components(row.numbers);
    // The last two components are found by counting, so the composite must hold exactly the points
    // that were put in.
    ASSERT_EQ(CGeometryEngine::GetComponentCount(refs[0]), row.numbers.size());
    Load({{405, BranchScript(14302, 1)}});
    EXPECT_EQ(branches.RunStep(Controller(), 14302, 1, refs).next, row.next);
    if (row.next != StepNext::kNext) {
      EXPECT_FALSE(std::filesystem::exists(CParRecord::PathOf(14302)));
      continue;
    }
    CParRecord r(20);
    int32_t leading = 0;
    std::vector<uint8_t>& bytes = r.Bytes();
    // This file has a 32-bit value ahead of the 20 record bytes, so it is read with
    // ReadWriteParFile directly. The offsets 8 and 12 below count from after that value.
    ASSERT_EQ(ReadWriteParFile(-1, CParRecord::PathOf(14302).c_str(), &leading, 1, bytes.data(), 20, 1, nullptr, 0), 0);
    float length = 0;
    // The leading value holds the bits of a float; memcpy reinterprets them, where a cast would
    // convert the number.
    std::memcpy(&length, &leading, 4);
    EXPECT_FLOAT_EQ(length, 20.0f);
    EXPECT_EQ(r.Int(8), row.point);
    EXPECT_EQ(r.Int(12), row.entry);
  }
}

}  // namespace

namespace {

// Keeps status texts apart from the placement calls, so each list can be compared by itself. Tool
// bar changes are counted as well, because the final visibility alone would not reveal a needless
// call.
class CLibraryDouble : public CCurveLibraryPort {
 public:
  void ShowStatus(const char* text) override { status.emplace_back(text); }
  bool LibraryToolBarVisible() override { return visible; }
  void SetLibraryToolBarVisible(bool v) override {
    visible = v;
    ++changes;
  }
  FPoint ViewCentre(CDesignController&) override { return {20, 20}; }
  void MoveCursorTo(CDesignController&, FPoint p) override { calls.push_back(Text("cursor", p)); }
  void DrawStoredCurve(CDesignController&, bool highlighted) override {
    calls.push_back(highlighted ? "drawn highlighted" : "drawn");
  }
  void StartRubberBand(CDesignController&, FPoint p, int16_t kind) override {
    calls.push_back(Text("band " + std::to_string(kind), p));
  }
  // Rounds to two decimals, so the expected texts do not depend on how a float prints in full.
  static std::string Text(const std::string& what, FPoint p) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s %.2f %.2f", what.c_str(), static_cast<double>(p.x), static_cast<double>(p.y));
    return buffer;
  }
  std::vector<std::string> status;
  std::vector<std::string> calls;
  bool visible = false;
  int changes = 0;
};

// The length shown is the distance between the two picked points, 5 for (0, 0) to (3, 4), and not
// that of the stored curve, which is about 14.14.
TEST_F(ParamBranchesTest, ALibraryCurveLaidBetweenTwoPointsShowsItsLength) {
  // One straight curve of two points from (0, 0) to (10, 10).
  ASSERT_EQ(WriteCurveFamily(OneCurveFamily({{0, 0}, {10, 10}}, {5, 5}), "straight", kCurveFileCrv), 0);

  CLibraryDouble port;
  CCurveLibrarySteps steps(&port);
  Load({{406, BranchScript(10605, 1)}});
  CGeoRef refs[20] = {};
  const float xs[2] = {0, 3}, ys[2] = {0, 4};
  CGeoRef ends[2] = {g_geometry.MakePoint(&xs[0], &ys[0]), g_geometry.MakePoint(&xs[1], &ys[1])};
  refs[1] = g_geometry.MakeCompositeFromArray(ends, 2);

  CParRecord r(258);
  // The curve's name stands at the start of the record and the exit word at offset 256. The step
  // reads the file again on each call, so a changed exit word takes effect only after another
  // Write.
  std::memcpy(r.Bytes().data(), "straight", 8);
  r.SetWord(256, 8);  // cancelled
  ASSERT_TRUE(r.Write(10605));
  EXPECT_EQ(steps.RunStep(Controller(), 10605, 1, refs).next, StepNext::kAlt);
  r.SetWord(256, 7);
  ASSERT_TRUE(r.Write(10605));
  EXPECT_EQ(steps.RunStep(Controller(), 10605, 1, refs).next, StepNext::kNext);
  ASSERT_EQ(port.status.size(), 1u);
  EXPECT_EQ(port.status[0], LibraryLengthText(5.0f));
  // Guards the check above: if the text did not depend on the length, comparing it with the text
  // for 5 would prove nothing.
  EXPECT_NE(port.status[0], LibraryLengthText(0.0f));
  // A second component that is no point: the alternative step, nothing shown.
  const float lx[2] = {0, 1}, ly[2] = {0, 1};
  ends[1] = g_geometry.MakeLineXY(&lx[0], &ly[0], &lx[1], &ly[1]);
  refs[1] = g_geometry.MakeCompositeFromArray(ends, 2);
  EXPECT_EQ(steps.RunStep(Controller(), 10605, 1, refs).next, StepNext::kAlt);
  EXPECT_EQ(port.status.size(), 1u);
  std::filesystem::remove(CParRecord::PathOf(10605));
  char curvePath[kPathBufferSize] = {};
  BuildFilePath("straight", g_folders.Path(CDataFolders::kCurve), ".crv", curvePath);
  std::filesystem::remove(curvePath);
}

TEST_F(ParamBranchesTest, ACurveBoardPlacedAtTheViewsCentreAndDragged) {
  // A board of one curve whose reference point is (5, 5).
  ASSERT_EQ(WriteCurveFamily(OneCurveFamily({{0, 0}, {5, 8}, {10, 0}}, {5, 5}), "board", kCurveFileCrb), 0);
  // The placed curve is stored in the running script, so a command has to be started. Its steps
  // only wait for clicks, and the library steps are called by hand.
  Load({{408, Chain("PPPPPP")}});
  driver->Start(408);
  ASSERT_NE(Script(), nullptr);
  CLibraryDouble port;
  CCurveLibrarySteps steps(&port);

  CParRecord r(258);
  std::memcpy(r.Bytes().data(), "board", 5);
  r.SetWord(256, 8);  // cancelled: nothing placed
  ASSERT_TRUE(r.Write(10606));
  EXPECT_EQ(steps.RunStep(Controller(), 10606, 2, nullptr).next, StepNext::kAlt);
  EXPECT_EQ(Script()->GetShapeCount(), 0);
  EXPECT_TRUE(port.calls.empty());

  r.SetWord(256, 7);
  ASSERT_TRUE(r.Write(10606));
  EXPECT_EQ(steps.RunStep(Controller(), 10606, 2, nullptr).next, StepNext::kNext);
  // The curve moved by the view's centre less the reference point: (15, 15).
  int16_t kind = 0, count = 0;
  FPoint* stored = nullptr;
  // Hands back an allocated copy that the caller owns, so the points go into a vector before
  // FreeMem releases them.
  ASSERT_EQ(Script()->CopyStoredCurve(0, &kind, &count, &stored), 0);
  EXPECT_EQ(kind, kGeomSmoothCurve);
  ASSERT_EQ(count, 3);
  const std::vector<FPoint> placed(stored, stored + 3);
  FreeMem(stored);
  // Each point moves by (20, 20) - (5, 5) = (15, 15), so (5, 8) becomes (20, 23).
  EXPECT_EQ(placed, (std::vector<FPoint>{{15, 15}, {20, 23}, {25, 15}}));
  EXPECT_EQ(port.calls, (std::vector<std::string>{"cursor 20.00 20.00", "drawn"}));

  port.calls.clear();
  EXPECT_EQ(steps.RunStep(Controller(), 10606, 3, nullptr).next, StepNext::kNext);
  // The band of a dragged curve starts at the centre of the curve's box.
  EXPECT_EQ(steps.RunStep(Controller(), 10606, 4, nullptr).next, StepNext::kNext);
  // The placed curve spans x 15 to 25 and y 15 to 23, so its box is centred at (20, 19). That
  // differs from the view's centre (20, 20), which shows that the band does not simply start where
  // the cursor was.
  EXPECT_EQ(port.calls, (std::vector<std::string>{"drawn highlighted", "band 5 20.00 19.00", "cursor 20.00 19.00"}));
  EXPECT_EQ(steps.RunStep(Controller(), 10606, 6, nullptr).next, StepNext::kUnchanged);

  // The same placement as a command's execute step: the script goes on and holds the curve.
  Load({{410, BranchScript(10606, 2)}});
  // Registered before Start, as the placement is now the first step of the command. The new script
  // has to hold one shape of its own.
  Controller().SetStepFamily(ActionFamily::kCurveLibrary, &steps);
  driver->Start(410);
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 1);
  EXPECT_EQ(Script()->GetShapeCount(), 1);

  // Neither this record nor the curve file is covered by the fixture's list, so both are removed
  // here.
  std::filesystem::remove(CParRecord::PathOf(10606));
  char curvePath[kPathBufferSize] = {};
  BuildFilePath("board", g_folders.Path(CDataFolders::kCurve), ".crb", curvePath);
  std::filesystem::remove(curvePath);
}

TEST_F(ParamBranchesTest, TheLibraryToolBarIsShownAndHiddenOnlyWhenNeeded) {
  struct Row {
    int16_t sub;
    bool visibleBefore, visibleAfter;
    int changes;
  };
  // Sub 1 shows the bar and sub 5 hides it. When the bar is already in the wanted state the port
  // must not be called, hence 0 changes.
  const Row rows[] = {{1, false, true, 1}, {1, true, true, 0}, {5, true, false, 1}, {5, false, false, 0}};
  Load({{407, BranchScript(10606, 1)}});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.sub) + (row.visibleBefore ? " shown" : " hidden"));
    CLibraryDouble port;
    port.visible = row.visibleBefore;
    CCurveLibrarySteps steps(&port);
    EXPECT_EQ(steps.RunStep(Controller(), 10606, row.sub, nullptr).next, StepNext::kNext);
    EXPECT_EQ(port.visible, row.visibleAfter);
    EXPECT_EQ(port.changes, row.changes);
  }
}

}  // namespace

namespace {

// Runs the repeated pass step five times on one script, so picked references and record 16091
// carry over from pass to pass. The fifth pass fills the last slot and still answers the
// alternative, which ends the repetition.
TEST_F(ParamBranchesTest, RepeatedPassesCollectAndTheFifthStillFillsItsRecord) {
  CParRecord start(108);
  start.SetWord(0, 1);          // the dialog's choice
  start.SetFloat(6, 2.5f);      // first table, choice 1
  start.SetFloat(26, 4.5f);     // second table, choice 1
  start.SetWord(106, 7);
  ASSERT_TRUE(start.Write(16091));
  Load({{409, Chain("PPPPPPPPPPPP")}});
  driver->Start(409);
  ASSERT_NE(Script(), nullptr);
  CGeoRef* picked = Script()->m_pickedFirst;
  for (int pass = 1; pass <= 5; ++pass) {
    SCOPED_TRACE(pass);
    // This pass picks `pass` positions on the first reference and one on the second.
    std::vector<CGeoRef> positions;
    // The number of picks grows with the pass so that a running total would show up: by pass 3 six
    // positions were picked on the first reference, but the word for pass 3 must be 3.
    for (int i = 0; i < pass; ++i) {
      const float x = static_cast<float>(i), y = 0;
      positions.push_back(g_geometry.MakePoint(&x, &y));
    }
    picked[3] = pass == 1 ? positions[0] : g_geometry.MakeCompositeFromArray(positions.data(), static_cast<int16_t>(pass));
    const float x = 9, y = 9;
    picked[4] = g_geometry.MakePoint(&x, &y);
    picked[5] = picked[4];
    const StepAnswer a = branches.RunStep(Controller(), 16085, 2, nullptr);
    EXPECT_EQ(a.next, pass < 5 ? StepNext::kNext : StepNext::kAlt);
    // The three working references are emptied after being collected, so that the next pass does
    // not count them again.
    for (int i : {3, 4, 5}) EXPECT_TRUE(picked[i].IsEmpty()) << i;
    // The second reference gets one point per pass, so its collection in slot 8 holds as many
    // components as there were passes.
    EXPECT_EQ(CGeometryEngine::GetComponentCount(picked[8]), pass);
    // A new record is read from disk each time, so the checks see what the step wrote and not
    // values kept in memory.
    CParRecord r(108);
    ASSERT_TRUE(r.Read(16091));
    const auto n = static_cast<size_t>(pass);
    EXPECT_EQ(r.Word(44), pass);
    EXPECT_EQ(r.Word(44 + 2 * n), pass);  // the components this pass added
    EXPECT_EQ(r.Word(54 + 2 * n), 1);
    EXPECT_FLOAT_EQ(r.Float(62 + 4 * n), 2.5f);
    EXPECT_FLOAT_EQ(r.Float(82 + 4 * n), 4.5f);
    EXPECT_EQ(r.Word(106), 7);
  }
}

}  // namespace
