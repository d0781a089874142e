// The step list and the parametric pattern: undo levels moving with the journal, the
// three history sections of the pattern file, the drawing-state snapshot, embedded
// shape block files, and a history that cannot be read whole.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "formula/ParametricPattern.h"
#include "formula/PointListRecord.h"
#include "testkit/HistoryBytes.h"
#include "platform/sys/Files.h"
#include "testkit/InstanceSamples.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

template <class Write>
std::string Written(Write&& write) {
  return WrittenToMemory(write);
}

// A file that cannot be opened gives an empty string here, so comparing with non-empty text also
// proves that the file exists, while an empty result does not tell a missing file from an empty
// one.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Existing content is replaced. The stream closes on return, so the bytes are on disk before the
// pattern code opens the file.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The folder is looked up on every call, so a test that touches it sets up its ScopedProgramFolder
// first; a path taken earlier would still name the previous folder.
std::string PbuFolder() { return g_folders.Path(CDataFolders::kPbu); }

// A pattern of one piece in two sizes whose changes are journalled.
struct HistoryPattern {
  // The journal is switched on last, after the piece exists and is current and master, so the
  // set-up does not count as a command that a test could undo.
  HistoryPattern() {
    data.GetPieceTable().SetSizeRange(2, 1);
    data.GetPieceTable().AddPiece("Front");
    a = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetCurrentPiece(a);
    data.SetMasterPiece(a);
    data.EnableJournal(true);
  }

  // One command: an element added and a step recorded for it, committed together.
  void Command(int16_t commandId) {
    // The counter gives every command a line at its own height: the first runs from (0, 1) to (10,
    // 1), the second from (0, 2) to (10, 2). The element and the pending step share one commit, so
    // a single Undo takes back both.
    CShape line;
    const float y = static_cast<float>(++m_made);
    MakeLine(line, 0, y, 10, y);
    // A failed ASSERT leaves this function, not the calling test. The step is then neither added
    // nor committed, and the caller's counts fail as well.
    ASSERT_NE(data.AddElement(a, 1, 0, line), 0);
    CHistoryStep step;
    step.m_commandId = commandId;
    data.GetStepList().AddPendingCopy(step);
    data.CommitJournalStep(0);
  }

  // The count must not exceed the list's total, because GetStep returns null past the end and the
  // result is dereferenced unchecked.
  std::vector<int16_t> Commands(int count) const {
    std::vector<int16_t> out;
    for (int i = 0; i < count; ++i) out.push_back(data.GetStepList().GetStep(i)->m_commandId);
    return out;
  }

  std::string Bytes() { return Written([&](CFileStream& s) { return data.Write(s); }); }

  CParametricPattern data;
  int32_t a = 0;
  int m_made = 0;
};

// A result of 0 means that the container was read. Damage in the history sections still gives 0,
// so callers that care also ask HasDamagedHistory.
int16_t ReadPattern(CParametricPattern& data, const std::string& bytes) {
  return ReadFromMemory(bytes, [&](CFileStream& s) { return data.Read(s); });
}

TEST(StepList, UndoLevelsMoveWithTheJournal) {
  HistoryPattern p;
  p.Command(101);
  p.Command(102);
  p.Command(103);
  EXPECT_EQ(p.data.GetStepList().GetStepCount(), 3);
  // Two undos take the shown steps from three to one. The steps 102 and 103 remain in the list for
  // Redo, which is why the step count and the total count differ below.
  p.data.Undo();
  p.data.Undo();
  EXPECT_EQ(p.data.GetStepList().GetStepCount(), 1);
  EXPECT_EQ(p.data.GetStepList().GetTotalCount(), 3);  // undone steps stay until the next commit
  EXPECT_TRUE(p.data.CanRedo());
  p.Command(104);
  // The two undone levels' steps gave way; the new one follows the first command's.
  EXPECT_EQ(p.data.GetStepList().GetTotalCount(), 2);
  // Had the commit merely appended, the list would read 101, 102, 103, 104. The undone tail is
  // dropped first, which also leaves nothing to redo.
  EXPECT_EQ(p.Commands(2), (std::vector<int16_t>{101, 104}));
  EXPECT_FALSE(p.data.CanRedo());
}

TEST(StepList, TwelveCommitsAllowTenUndos) {
  HistoryPattern p;
  for (int i = 0; i < 12; ++i) p.Command(static_cast<int16_t>(200 + i));
  // The level stops at kUndoLevels although twelve commits were made; the two commits beyond it
  // merge into the lowest level instead of losing their steps.
  EXPECT_EQ(p.data.GetStepList().GetCurrentLevel(), kUndoLevels);
  int undos = 0;
  // The bound of 20 ends the loop with a failed count should CanUndo keep answering true.
  while (p.data.CanUndo() && undos < 20) {
    p.data.Undo();
    ++undos;
  }
  EXPECT_EQ(undos, 10);
  // Level 1 now shows the steps of the two oldest commands, which were forgotten as
  // levels of their own.
  EXPECT_EQ(p.data.GetStepList().GetStepCount(), 2);
  // Ten redos add one step each to the two that cannot be undone: 2 + 10 = 12.
  for (int i = 0; i < 10; ++i) p.data.Redo();
  EXPECT_EQ(p.data.GetStepList().GetStepCount(), 12);
}

TEST(StepList, PendingStepsGoWithTheRollback) {
  HistoryPattern p;
  p.Command(101);
  CHistoryStep step;
  step.m_commandId = 102;
  p.data.GetStepList().AddPendingCopy(step);
  // The second argument decides about the pending steps: 1 keeps them, 0 drops them.
  p.data.RollbackPending(0, 1);  // a replay's roll-back keeps them
  EXPECT_EQ(p.data.GetStepList().GetPendingCount(), 1);
  p.data.RollbackPending(0, 0);
  EXPECT_EQ(p.data.GetStepList().GetPendingCount(), 0);
  // Committing after the drop must not bring step 102 back, so the count stays at the one step of
  // the first command.
  p.data.CommitJournalStep(0);
  EXPECT_EQ(p.data.GetStepList().GetStepCount(), 1);
}

TEST(StepList, DeleteStepLowersTheLevels) {
  CStepList list;
  for (int16_t id : {1, 2, 3}) {
    CHistoryStep s;
    s.m_commandId = id;
    list.AddPendingCopy(s);
    list.Commit();
  }
  // Indexes start at 0, so this removes the step with id 2, and id 3 moves down to index 1. The
  // levels that counted the removed step must fall with it; otherwise the step count would stay at
  // 3 and reach past the two steps left.
  list.DeleteStep(1);
  EXPECT_EQ(list.GetTotalCount(), 2);
  EXPECT_EQ(list.GetStepCount(), 2);
  EXPECT_EQ(list.GetStep(1)->m_commandId, 3);
  EXPECT_EQ(list.GetStep(2), nullptr);
  EXPECT_EQ(list.GetStep(-1), nullptr);
}

TEST(StepList, SavingAtAnUndoLevelWritesOnlyItsSteps) {
  HistoryPattern p;
  p.Command(101);
  p.Command(102);
  p.Command(103);
  // Step 103 is now undone but still in the list, so a save that wrote the total instead of the
  // shown steps would bring it back on opening.
  p.data.Undo();
  const std::string saved = p.Bytes();
  CParametricPattern back;
  ASSERT_EQ(ReadPattern(back, saved), 0);
  EXPECT_FALSE(back.HasDamagedHistory());
  ASSERT_EQ(back.GetStepList().GetTotalCount(), 2);
  EXPECT_EQ(back.GetStepList().GetStep(1)->m_commandId, 102);
  // Reading leaves one level holding every step read.
  EXPECT_EQ(back.GetStepList().GetCurrentLevel(), 1);
  EXPECT_EQ(back.GetStepList().GetStepCount(), 2);
  // The two steps read form the lowest level, so there is nothing below them to go back to.
  EXPECT_FALSE(back.CanUndo());
}

TEST(StepList, StepsThatRecordNoCommandAreNotSaved) {
  HistoryPattern p;
  // The braced list needs a single element type for the loop to deduce it, hence the int16_t
  // spelled out on the literals.
  for (const int16_t id : {kNoCommand, int16_t{0}, int16_t{7}}) {
    CHistoryStep s;
    s.m_commandId = id;
    p.data.GetStepList().AddPendingCopy(s);
  }
  p.data.CommitJournalStep(0);
  CParametricPattern back;
  // Three steps were committed, but those with kNoCommand and 0 are skipped on writing, so the
  // count in the stream must be the number of steps really written and not the list's total.
  ASSERT_EQ(ReadPattern(back, p.Bytes()), 0);
  ASSERT_EQ(back.GetStepList().GetTotalCount(), 1);
  EXPECT_EQ(back.GetStepList().GetStep(0)->m_commandId, 7);
}

TEST(StepList, EmptyHistoryAndVariantForm) {
  ScopedProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  HistoryPattern p;
  const std::string emptySection = Written([&](CFileStream& s) { return p.data.GetStepList().Write(s); });
  // Version, the snapshot of a plain line style (4 words, mark, flags), N = 0, M = 0.
  EXPECT_EQ(emptySection.size(), 4u + 8 + 2 + 4 + 4 + 2);

  p.Command(101);
  // The step, formula and link lists each get an entry before the variant is written, so that
  // finding them empty after reading shows the variant form leaving them out.
  p.data.GetNamedFormulaList().Add("waist", "S1+2");
  p.data.GetLinkList().Add(ParamLinkData());
  WriteText(PbuFolder() + "/block.pbu", "shape bytes");
  p.data.GetStepList().AddPbuName("block");
  const std::string variant = Written([&](CFileStream& s) { return p.data.WriteVariant(s, p.a); });
  // The file is emptied and then deleted, so the text found after reading can only come from the
  // variant's own bytes. It also has to be gone because reading does not write over a file that is
  // already in the folder.
  WriteText(PbuFolder() + "/block.pbu", "");
  DeleteFile((PbuFolder() + "/block.pbu").c_str());
  CParametricPattern back;
  ASSERT_EQ(ReadPattern(back, variant), 0);
  EXPECT_FALSE(back.HasDamagedHistory());
  EXPECT_EQ(back.GetStepList().GetTotalCount(), 0);
  EXPECT_EQ(back.GetNamedFormulaList().GetCount(), 0);
  EXPECT_EQ(back.GetLinkList().GetCount(), 0);
  ASSERT_EQ(back.GetStepList().GetPbuCount(), 1);
  EXPECT_STREQ(back.GetStepList().GetPbuName(0), "block");
  EXPECT_EQ(FileText(PbuFolder() + "/block.pbu"), "shape bytes");  // written back on opening
}

TEST(StepList, NamedFormulaSection) {
  CNamedFormulaList list;
  EXPECT_EQ(list.Add("", "1"), -1);  // a pair needs a name
  // Names may repeat: both pairs called "chest" are kept, in the order they were added.
  list.Add("chest", "");
  list.Add("hip", "X(P3)");
  list.Add("chest", "2");
  const std::string bytes = Written([&](CFileStream& s) { return list.Write(s); });
  CNamedFormulaList back;
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  ASSERT_EQ(back.Read(in), 0);
  ASSERT_EQ(back.GetCount(), 3);
  const char* name = nullptr;
  const char* text = nullptr;
  ASSERT_TRUE(back.GetAt(0, &name, &text));
  EXPECT_STREQ(text, "");  // an empty text is written with length 0 and reads back empty
  // The list goes from chest, hip, chest to hip, chest, so index 1 now holds the later pair with
  // the text "2".
  EXPECT_TRUE(back.RemoveByName("chest"));  // the first of that name
  ASSERT_TRUE(back.GetAt(1, &name, &text));
  EXPECT_STREQ(name, "chest");
  EXPECT_STREQ(text, "2");

  // A stored pair with an empty name is dropped; a text longer than the list keeps
  // is refused rather than cut.
  HistoryBytes b;
  // After the version 200 come two pairs, each a name and a text with its length in front. The
  // first has name length 0 and text "7", the second has name "v" and an empty text. Dropping the
  // first must still consume its text, or the second would be read from the wrong place.
  b.I32(200).I16(2).I16(0).I16(1).Text("7").I16(1).Text("v").I16(0);
  CNamedFormulaList dropped;
  CFileStream in2;
  in2.OpenBytes(b.Bytes().data(), b.Bytes().size());
  ASSERT_EQ(dropped.Read(in2), 0);
  EXPECT_EQ(dropped.GetCount(), 1);
  HistoryBytes longText;
  // All 300 bytes announced are present, so the refusal comes from the length limit and not from
  // the stream running out.
  longText.I32(200).I16(1).I16(1).Text("n").I16(300).Raw(std::string(300, 'x'));
  CFileStream in3;
  in3.OpenBytes(longText.Bytes().data(), longText.Bytes().size());
  EXPECT_EQ(dropped.Read(in3), 1);
  EXPECT_EQ(in3.LastReadError().kind, ReadErrorKind::kOutOfRange);
}

TEST(StepList, DrawingSnapshotForms) {
  struct Row {
    const char* name;
    int16_t style;
    void (*fill)(uint8_t* dash);
    size_t extra;  // bytes after the four words for the style
  };
  // The style word selects what follows the four words. Style 99 adds three words (6 bytes) and 14
  // bytes per component, a word and three floats, so two components take 34. Style 9901 adds a
  // length word and the name's letters without a terminator, 8 bytes for "zigzag". The whole
  // sections are then 24, 58 and 32 bytes long.
  const Row rows[] = {
      {"plain", 3, [](uint8_t*) {}, 0},
      {"custom dash of two components", 99,
       [](uint8_t* d) {
         // In memory the component count is at offset 4, and the components start at 16 and 32.
         // Each holds a word, two bytes of padding and three floats from its offset 4, which is
         // why a component takes 16 bytes here but 14 in the stream.
         d[0] = 5, d[2] = 6, d[4] = 2;
         d[16] = 1, d[32] = 2;
         const float v[3] = {0.5f, 1.5f, 2.5f};
         std::memcpy(d + 20, v, sizeof v);
         std::memcpy(d + 36, v, sizeof v);
       },
       6 + 2 * 14},
      {"user line type", 9901, [](uint8_t* d) { std::memcpy(d + 96, "zigzag", 6); }, 2 + 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CStepList list;
    list.Snapshot().lineStyle = row.style;
    list.Snapshot().unit = 2, list.Snapshot().resolution = 3, list.Snapshot().penWidth = 4;
    // Setting the highest and the lowest bit shows that the flags travel as a full 32-bit value,
    // without sign or width loss.
    list.Snapshot().pointMark = 5, list.Snapshot().shapeFlags = 0x80000001u;
    row.fill(list.Snapshot().dash);
    const std::string bytes = Written([&](CFileStream& s) { return list.Write(s); });
    EXPECT_EQ(bytes.size(), 4u + 8 + row.extra + 2 + 4 + 4 + 2);
    CStepList back;
    CFileStream in;
    in.OpenBytes(bytes.data(), bytes.size());
    ASSERT_EQ(back.Read(in), 0) << in.LastReadError().Describe();
    // The whole block is compared, so bytes that the stream does not carry, such as the padding,
    // must also come out equal.
    EXPECT_EQ(std::memcmp(back.Snapshot().dash, list.Snapshot().dash, kDashPatternBytes), 0);
    EXPECT_EQ(back.Snapshot().shapeFlags, 0x80000001u);
    EXPECT_EQ(back.Snapshot().pointMark, 5);
    EXPECT_EQ(Written([&](CFileStream& s) { return back.Write(s); }), bytes);
  }
}

TEST(StepList, MalformedSectionsAreRefused) {
  // The style is the third of the four words after the version; a row adds the style's own data
  // before the tail.
  auto head = [](int16_t style) {
    HistoryBytes b;
    b.I32(200).I16(0).I16(0).I16(style).I16(1);
    return b;
  };
  // The parameter is a copy and the result is returned by value, so a row can go on appending to
  // it without changing its head.
  auto tail = [](HistoryBytes b) { return b.I16(0).I32(0); };
  struct Row {
    const char* name;
    HistoryBytes bytes;
    ReadErrorKind kind;
  };
  std::vector<Row> rows;
  {
    HistoryBytes b = head(9901);
    // The 256 letters are really there, as are the 22 components and the 300-byte name further
    // down. A reader without limits would accept them, so these rows test the bounds and not the
    // end of the data.
    b.I16(256).Raw(std::string(256, 'n'));
    rows.push_back({"line type name of 256 bytes", tail(b).I32(0).I16(0), ReadErrorKind::kOutOfRange});
  }
  {
    HistoryBytes b = head(99);
    b.I16(0).I16(0).I16(22);
    for (int k = 0; k < 22; ++k) b.I16(1).F32(0).F32(0).F32(0);
    rows.push_back({"22 dash components", tail(b).I32(0).I16(0), ReadErrorKind::kOutOfRange});
  }
  {
    HistoryBytes b = head(99);
    b.I16(0).I16(0).I16(-1);
    rows.push_back({"negative dash components", tail(b).I32(0).I16(0), ReadErrorKind::kOutOfRange});
  }
  rows.push_back({"negative step count", tail(head(3)).I32(-1).I16(0), ReadErrorKind::kOutOfRange});
  rows.push_back({"negative file count", tail(head(3)).I32(0).I16(-2), ReadErrorKind::kOutOfRange});
  rows.push_back({"negative name length", tail(head(3)).I32(0).I16(1).I16(-4), ReadErrorKind::kOutOfRange});
  rows.push_back({"name of 300 bytes", tail(head(3)).I32(0).I16(1).I16(300).Raw(std::string(300, 'a')).I32(0),
                  ReadErrorKind::kOutOfRange});
  rows.push_back({"negative content length", tail(head(3)).I32(0).I16(1).I16(1).Text("a").I32(-1),
                  ReadErrorKind::kOutOfRange});
  // The length promises 100 bytes and five follow. The length is acceptable in itself, so the
  // fault is reported as truncation and not as a value out of range.
  rows.push_back({"content beyond the bytes", tail(head(3)).I32(0).I16(1).I16(1).Text("a").I32(100).Text("short"),
                  ReadErrorKind::kTruncated});
  // Apart from the version 201 this is a well-formed plain section, so the version alone must
  // cause the refusal.
  rows.push_back({"newer section", tail(HistoryBytes().I32(201).I16(0).I16(0).I16(3).I16(1)).I32(0).I16(0),
                  ReadErrorKind::kNewerVersion});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CStepList list;
    CFileStream in;
    in.OpenBytes(row.bytes.Bytes().data(), row.bytes.Bytes().size());
    EXPECT_EQ(list.Read(in), 1);
    EXPECT_EQ(in.LastReadError().kind, row.kind) << in.LastReadError().Describe();
  }
}

TEST(StepList, EmbeddedFilesStayInsideThePbuFolder) {
  ScopedProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  // This file is in place before the read, so the entry stored as "kept" meets an existing name.
  WriteText(PbuFolder() + "/kept.pbu", "the user's own");
  HistoryBytes b;
  // A plain section with no steps, up to the place where the count of embedded files belongs.
  b.I32(200).I16(0).I16(0).I16(3).I16(1).I16(0).I32(0).I32(0);
  const struct {
    const char* stored;
    const char* content;
  } entries[] = {
      {"../../escape", "from a path"},  // reduced to its last component
      {"..\\win\\deep", "backslashes"},
      {"kept", "never written over"},
      {"..", "no name at all"},
      {"bad\x01name", "control character"},
  };
  b.I16(static_cast<int16_t>(std::size(entries)));
  for (const auto& e : entries)
    b.I16(static_cast<int16_t>(std::strlen(e.stored))).Text(e.stored).I32(static_cast<int32_t>(std::strlen(e.content))).Text(e.content);
  CStepList list;
  CFileStream in;
  in.OpenBytes(b.Bytes().data(), b.Bytes().size());
  // An unusable name does not fail the read: its entry is passed over and the following ones are
  // still read.
  ASSERT_EQ(list.Read(in), 0) << in.LastReadError().Describe();
  EXPECT_EQ(FileText(PbuFolder() + "/escape.pbu"), "from a path");
  EXPECT_EQ(FileText(PbuFolder() + "/deep.pbu"), "backslashes");
  EXPECT_EQ(FileText(PbuFolder() + "/kept.pbu"), "the user's own");
  EXPECT_FALSE(FileExists((folder.Path() + "/escape.pbu").c_str()));
  EXPECT_STREQ(list.GetPbuName(0), "escape");
  // Five entries were stored but three names are kept, so indexes 3 and 4 lie past the end; ".."
  // and the name with the control character were not listed.
  EXPECT_EQ(list.GetPbuName(3), nullptr);
  EXPECT_EQ(list.GetPbuName(4), nullptr);
  // Written again, the names are bare and the content is the folder's file.
  const std::string again = Written([&](CFileStream& s) { return list.Write(s); });
  EXPECT_NE(again.find("kept"), std::string::npos);
  // The content is taken from the folder at the time of writing, so the entry that was read as
  // "never written over" now travels with the user's text.
  EXPECT_NE(again.find("the user's own"), std::string::npos);
  EXPECT_EQ(again.find(".."), std::string::npos);
}

TEST(StepList, MissingPbuFileTravelsEmpty) {
  ScopedProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  CStepList list;
  list.AddPbuName("gone");
  // Writing must succeed although the folder has no gone.pbu; the name is kept so that the pattern
  // still refers to the block.
  const std::string bytes = Written([&](CFileStream& s) { return list.Write(s); });
  CStepList back;
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  ASSERT_EQ(back.Read(in), 0);
  EXPECT_STREQ(back.GetPbuName(0), "gone");
  EXPECT_FALSE(FileExists((PbuFolder() + "/gone.pbu").c_str()));  // no empty file is made
}

TEST(StepList, DamagedHistoryIsReportedAndNotSavedOver) {
  ScopedProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  HistoryPattern p;
  p.Command(101);
  p.Command(102);
  p.data.GetNamedFormulaList().Add("waist", "S1+2");
  const std::string whole = p.Bytes();
  const std::string path = folder.Path() + "/style.pac";
  ASSERT_EQ(p.data.SaveFile(path.c_str()), 0);
  ASSERT_EQ(FileText(path), whole);

  // Cut inside the named formulas: the container and both steps are there.
  CParametricPattern cut;
  // Twelve bytes are taken off the end. The sections are read in order, so what stands before the
  // cut is kept, and the read still returns 0 because the container is whole.
  ASSERT_EQ(ReadPattern(cut, whole.substr(0, whole.size() - 12)), 0);
  EXPECT_TRUE(cut.HasDamagedHistory());
  EXPECT_EQ(cut.GetHistoryReadError().kind, ReadErrorKind::kTruncated);
  EXPECT_EQ(cut.GetStepList().GetTotalCount(), 2);
  EXPECT_EQ(cut.GetPieceTable().GetPieceCount(), p.data.GetPieceTable().GetPieceCount());
  // The save is refused before the file is touched; opening it for writing first would already
  // have destroyed the history on disk.
  EXPECT_EQ(cut.SaveFile(path.c_str()), 1);
  EXPECT_EQ(FileText(path), whole);  // the whole history stays on disk
  // Accepting the damage is the explicit consent that lifts the refusal, and the same save then
  // succeeds.
  cut.AcceptDamagedHistory();
  EXPECT_EQ(cut.SaveFile(path.c_str()), 0);

  // A container stream without any history is a pattern without history.
  CParametricPattern plain;
  // The qualified name calls the base class's Write without virtual dispatch, so the stream ends
  // where the history would begin.
  const std::string container = Written([&](CFileStream& s) { return static_cast<CPatternData&>(p.data).CPatternData::Write(s); });
  ASSERT_EQ(ReadPattern(plain, container), 0);
  EXPECT_FALSE(plain.HasDamagedHistory());
  EXPECT_EQ(plain.GetStepList().GetTotalCount(), 0);

  // Files opened without their history read none.
  CParametricPattern skipping;
  // The skip has to be set before the read. The same bytes hold two steps, as the cut pattern
  // above shows.
  skipping.SetHistorySkip(1);
  ASSERT_EQ(ReadPattern(skipping, whole), 0);
  EXPECT_EQ(skipping.GetStepList().GetTotalCount(), 0);
}

TEST(StepList, WholeHistoryWritesReadsAndWritesTheSame) {
  ScopedProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  HistoryPattern p;
  CHistoryStep sizes;
  sizes.m_commandId = kSizeTableCommand;
  sizes.AddSizeEntry("Waist", 64);
  sizes.AddSizeEntry("Hip", 92.5f);
  p.data.GetStepList().AddCommittedCopy(sizes);
  p.data.GetStepList().ResetLevels();
  CHistoryStep records;
  {
    // The step is built by reading prepared bytes, and the count of 13 checked below confirms that
    // its records survive the second trip.
    const std::string bytes = EveryRecordStepBytes();
    CFileStream in;
    in.OpenBytes(bytes.data(), bytes.size());
    ASSERT_EQ(records.Read(in), 0) << in.LastReadError().Describe();
  }
  records.SetEditOffset(2, 3);
  p.data.GetStepList().AddPendingCopy(records);
  p.data.CommitJournalStep(0);
  p.Command(52);
  DrawingSnapshot& snap = p.data.GetStepList().Snapshot();
  snap.lineStyle = 99;
  // One dash component, with the value 2 in its first word; the floats stay as they are.
  snap.dash[4] = 1, snap.dash[16] = 2;
  p.data.GetNamedFormulaList().Add("waist", "S1+2");
  p.data.GetNamedFormulaList().Add("empty", "");
  ParamLinkData twoWay, oneWay;
  twoWay.countA = 1, twoWay.elementsA[0] = 1, twoWay.countB = 1, twoWay.elementsB[0] = 2, twoWay.values[0] = 2;
  // The copy is taken once the elements are filled in, so both links join elements 1 and 2 and
  // differ in mode, ratio and first value.
  oneWay = twoWay;
  oneWay.mode = 1, oneWay.ratio = 1, oneWay.values[0] = 1.05f;
  p.data.GetLinkList().Add(twoWay);
  p.data.GetLinkList().Add(oneWay);
  // The explicit length of 6 is needed because the content contains a zero byte, at which a plain
  // C string would end.
  WriteText(PbuFolder() + "/motif.pbu", std::string("\x01\x00pbu\xff", 6));
  p.data.GetStepList().AddPbuName("motif");

  const std::string first = p.Bytes();
  CParametricPattern second;
  ASSERT_EQ(ReadPattern(second, first), 0);
  ASSERT_FALSE(second.HasDamagedHistory()) << second.GetHistoryReadError().Describe();
  ASSERT_EQ(second.GetStepList().GetTotalCount(), 3);
  EXPECT_EQ(second.GetStepList().GetStep(0)->GetSizeEntryCount(), 2);
  EXPECT_EQ(second.GetStepList().GetStep(1)->GetRecordCount(), 13);
  EXPECT_EQ(second.GetStepList().GetStep(1)->GetPointIndexValue(), 2);
  ASSERT_NE(second.GetStepList().GetStep(1)->FindLastPointListRecord(), nullptr);
  EXPECT_EQ(second.GetStepList().GetStep(1)->FindLastPointListRecord()->GetCount(), 2);
  EXPECT_TRUE(second.GetStepList().GetStep(1)->IsComplete());
  EXPECT_EQ(second.GetLinkList().GetAt(1)->Data().mode, 1);
  const std::string again = Written([&](CFileStream& s) { return second.Write(s); });
  // The three history sections follow the container's stream, byte for byte the same.
  const size_t head1 = Written([&](CFileStream& s) { return p.data.CPatternData::Write(s); }).size();
  const size_t head2 = Written([&](CFileStream& s) { return second.CPatternData::Write(s); }).size();
  EXPECT_TRUE(first.substr(head1) == again.substr(head2));
  // This guards the comparison above, which two empty tails would also pass.
  EXPECT_GT(first.size() - head1, 400u);
  EXPECT_TRUE(first == again) << "the whole pattern, container included: " << first.size() << " and " << again.size();
}

TEST(StepList, ReplayBracketPutsTheDrawingStateBack) {
  HistoryPattern p;
  CStepList& list = p.data.GetStepList();
  list.Snapshot().lineStyle = 7;
  list.Snapshot().penWidth = 3;
  list.Snapshot().shapeFlags = 0x10;
  // The drawing state is global to the program, so its values are noted before the bracket changes
  // them.
  const int16_t style = g_drawState.GetLineStyle();
  const int16_t pen = g_drawState.GetPenWidth();
  const uint32_t flags = g_drawState.GetShapeFlags();
  CLabeledTable sizes;
  sizes.Reset(0, 0, 4, 4);
  sizes.AppendColumn(1, "M");
  sizes.AppendRow(5, "Front");
  sizes.SetCell(1, 1, 10);
  // The table must be on the pattern before the bracket opens, since the cell value 10 is what its
  // end has to bring back.
  p.data.SetSizeTable(sizes);

  DrawingSnapshot save;
  list.SaveAndApplyDrawingState(&p.data, &save);
  EXPECT_EQ(g_drawState.GetLineStyle(), 7);
  EXPECT_EQ(g_drawState.GetPenWidth(), 3);
  // A replayed size-table step changes the table; the bracket's end undoes it.
  sizes.SetCell(1, 1, 99);
  p.data.SetSizeTable(sizes);
  list.RestoreDrawingState(&p.data, save);
  EXPECT_EQ(g_drawState.GetLineStyle(), style);
  EXPECT_EQ(g_drawState.GetPenWidth(), pen);
  EXPECT_EQ(g_drawState.GetShapeFlags(), flags);
  CLabeledTable after;
  p.data.GetSizeTable(after);
  EXPECT_FLOAT_EQ(after.GetCell(1, 1), 10.0f);
}

TEST(StepList, ANewPatternsFirstStepStaysThroughAnUndoAndTheNextCommit) {
  CStepList list;
  CHistoryStep first;
  first.m_commandId = kSizeTableCommand;
  // The step goes in without a pending stage or a Commit and is shown at once, as the base that an
  // undo must not go below.
  list.AddCommittedCopy(first);
  EXPECT_EQ(list.GetStepCount(), 1);
  CHistoryStep next;
  next.m_commandId = 5;
  list.AddPendingCopy(next);
  list.Commit();
  ASSERT_EQ(list.GetStepCount(), 2);
  list.Undo();
  EXPECT_EQ(list.GetStepCount(), 1);  // the first step is still there to replay
  // The commit replaces the undone step, so the total is 2 and not 3. If the first step belonged
  // to the undone level, Undo would have shown no steps and this commit would have dropped it.
  list.AddPendingCopy(next);
  list.Commit();
  ASSERT_EQ(list.GetTotalCount(), 2);
  EXPECT_EQ(list.GetStep(0)->m_commandId, kSizeTableCommand);
  EXPECT_EQ(list.GetStep(1)->m_commandId, 5);
}

}  // namespace
