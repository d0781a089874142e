// The digitizer's document headless: File New from the size table and the materials,
// Save and Save As, the save question and what it writes to Main.ini, File Open of a
// pattern file and the hand-over to the studio.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ParFile.h"
#include "pattern/LabeledTable.h"
#include "platform/sys/NamedLock.h"
#include "platform/sys/Profile.h"
#include "programs/vektab/tests/VektabFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace vektabtest;

// Runs the program inside the test process and reads back what each command leaves: the pattern's
// pieces and tabs, the bytes in the data folder and the keys in Main.ini. Files a start reads must
// be written before Start, and answers to message boxes and file dialogs must be queued before the
// command that shows them. The table tests start and end the program once per row, deleting
// beforehand the files that an earlier row could have left.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

int SizeRows(CDigiDoc* doc) {
  int rows = 0, columns = 0;
  doc->GetPattern().GetSizeTable().GetSize(&rows, &columns);
  return rows;
}

// The base size is row 1 counted from 0, while pieces are numbered from 1, so the base is tab 1,
// piece 2 and current size 2.
TEST_F(VektabTest, NewTakesTheSizesOfTheSizeTableWithTheBaseSizeAloneShown) {
  // Written before Start because the start-up itself makes the new document; no File New command
  // follows here.
  WriteSizes({{"S", 0x0000FF}, {"M", 0x00FF00}, {"L", 0xFF0000}}, 1);
  ASSERT_TRUE(Start());
  CDigiDoc* doc = Doc();
  CDigiFrame* frame = ChildFrame();
  ASSERT_NE(frame, nullptr);
  CSizeTabStrip& strip = frame->GetTabStrip();
  ASSERT_EQ(strip.GetCount(), 3);
  const char* names[] = {"S", "M", "L"};
  const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
  CPieceTable& pieces = doc->GetPattern().GetPieceTable();
  // Tab i and piece i + 1 are the same size; mixing the two counts compares "S" with "M".
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_STREQ(strip.GetTab(i).text.GetString(), names[i]);
    EXPECT_EQ(strip.GetTab(i).colour, colours[i]);
    EXPECT_EQ(strip.GetTab(i).selected, i == 1 ? 1 : 0);
    EXPECT_EQ(strip.GetTab(i).marked, i == 1 ? 1 : 0);
    int32_t colour = 0;
    ASSERT_EQ(pieces.GetPieceColor(i + 1, &colour), 0);
    EXPECT_EQ(static_cast<uint32_t>(colour), colours[i]);
    CString name;
    pieces.GetPieceName(i + 1, name);
    EXPECT_STREQ(name.GetString(), names[i]);
    EXPECT_EQ(pieces.IsPieceShown(i + 1), i == 1);
  }
  EXPECT_EQ(pieces.GetCurrentPiece(), 2);
  EXPECT_EQ(SizeRows(doc), 3);
  EXPECT_FALSE(doc->GetPattern().IsJournalEnabled());
  // WM_SIZES_CHANGED with 1 made the second size the frame's current one.
  EXPECT_EQ(frame->m_currentSize, 2);
}

// The names are taken up to the first empty one: "Z0", "", "Z2" gives one size, although a third
// row has a name.
TEST_F(VektabTest, NewTakesAtMostTheNamedSizesAndOneGreenMWithoutTheFile) {
  struct Row {
    const char* name;
    int named;       // sizes written with a name, -1 for no file
    int emptyAt;     // a row written without a name, -1 none
    int expected;
  };
  const Row rows[] = {
      {"all 100 named", 100, -1, 100},
      {"the second name empty", 3, 1, 1},
      {"no file", -1, -1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The earlier row's size table would otherwise still be there for the row that wants none.
    std::remove((m_folder / "Par/$$14603.par").c_str());
    if (row.named >= 0) {
      std::vector<std::string> names;
      std::vector<Size> sizes;
      for (int i = 0; i < row.named; ++i) names.push_back(i == row.emptyAt ? "" : "Z" + std::to_string(i));
      // Size keeps only a pointer to the name, so this loop may start only when names is complete:
      // a push_back that moves the strings would leave the earlier pointers dangling.
      for (const std::string& n : names) sizes.push_back({n.c_str(), 0x112233});
      WriteSizes(sizes, 0);
    }
    ASSERT_TRUE(Start());
    CSizeTabStrip& strip = ChildFrame()->GetTabStrip();
    EXPECT_EQ(strip.GetCount(), row.expected);
    EXPECT_EQ(SizeRows(Doc()), row.expected);
    if (row.named < 0) {
      EXPECT_STREQ(strip.GetTab(0).text.GetString(), "M");
      // 65280 is 0x00FF00, the green of the size used when there is no table.
      EXPECT_EQ(strip.GetTab(0).colour, 65280u);
      EXPECT_EQ(strip.GetTab(0).selected, 1);
    }
    End();
  }
}

// Two starts are compared: one without the materials file, where 50 empty names of value 255 are
// expected, and one with a file written here.
TEST_F(VektabTest, NewTakesTheFiftyMaterialsOrFiftyEmptyOnesOfValue255) {
  std::remove((m_folder / "Par/$$SysStuff.par").c_str());
  ASSERT_TRUE(Start());
  CNamedValueList& empty = Doc()->GetPattern().GetNamedValues();
  ASSERT_EQ(empty.GetCount(), 50);
  char name[CNamedValueList::kNameChars + 1];
  for (int i = 0; i < 50; ++i) {
    empty.GetName(i, name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(empty.GetValue(i), 255);
  }
  End();
  // A file of 50 names (the 21st byte forced to end the name) and 50 values.
  char names[50][21];
  // Fills all 21 bytes of each name, the last included, so no name ends by itself. Reading back 20
  // letters shows that the reader ends it.
  std::memset(names, 'n', sizeof names);
  // Seven bytes, so that the terminating zero goes in too and the letters n behind it are not
  // read.
  std::memcpy(names[3], "Cotton", 7);
  int16_t words[100] = {};
  // Value i lies in words 2i and 2i + 1, the low half first: for i = 3, words 6 and 7 give 0x0012
  // * 65536 + 0x5678 = 0x125678.
  words[6] = 0x5678;
  words[7] = 0x0012;  // value 3: 0x125678
  char path[kPathBufferSize];
  BuildFilePath("$$SysStuff", (m_folder / "Par").c_str(), ".par", path);
  // Writes 50 names of 21 bytes and 100 words, which is two words for each of the 50 values.
  ASSERT_EQ(ReadWriteParFile(0, path, nullptr, 0, names, 21, 50, words, 100), 0);
  ASSERT_TRUE(Start());
  CNamedValueList& materials = Doc()->GetPattern().GetNamedValues();
  ASSERT_EQ(materials.GetCount(), 50);
  materials.GetName(3, name);
  EXPECT_STREQ(name, "Cotton");
  EXPECT_EQ(materials.GetValue(3), 0x125678);
  materials.GetName(0, name);
  EXPECT_EQ(std::string(name), std::string(20, 'n'));
}

// Goes through the three kinds of path in one run: none, one given in the dialog, and one in
// capitals. m_changed tells whether a save took place, since it drops to 0 only after a write.
TEST_F(VektabTest, SaveWritesAPacPathInAnyCaseAndAsksForANameOtherwise) {
  ASSERT_TRUE(Start());
  CDigiDoc* doc = Doc();
  // A new document has no path: Save asks; a cancelled dialog writes nothing.
  CommonDialogHook::PushCancel();
  // Set by hand so that the cancelled save can be seen to leave it at 1.
  doc->m_changed = 1;
  ViewCommand(ID_FILE_SAVE);
  EXPECT_EQ(doc->m_changed, 1);
  // The name given: written there, the document takes it.
  const std::string named = m_data / "coat.pac";
  CommonDialogHook::PushFiles({named.c_str()});
  ViewCommand(ID_FILE_SAVE);
  ASSERT_TRUE(fs::exists(named));
  EXPECT_EQ(doc->m_changed, 0);
  EXPECT_STREQ(doc->GetPathName().GetString(), named.c_str());
  // A path ending in ".PAC" is saved to without asking.
  const std::string upper = m_data / "COAT.PAC";
  doc->SetPathName(upper.c_str(), FALSE);
  doc->m_changed = 1;
  ViewCommand(ID_FILE_SAVE);
  // No dialog answer was queued for this save. On a file system that tells case apart, COAT.PAC is
  // a second file beside coat.pac, so its presence proves a write of its own.
  EXPECT_TRUE(fs::exists(upper));
  EXPECT_EQ(doc->m_changed, 0);
  EXPECT_EQ(Bytes(upper), Bytes(named));
  // "mypac" is no pattern file: Save asks.
  EXPECT_FALSE(CDigiDoc::IsPatternPath((m_data / "mypac").c_str()));
  // The ending alone, with no name before it, does not count as a pattern file.
  EXPECT_FALSE(CDigiDoc::IsPatternPath((m_data / ".pac").c_str()));
  EXPECT_TRUE(CDigiDoc::IsPatternPath("a.Pac"));
}

// "Saved" is "1" only after a write that worked. No and Cancel both store "0" with an empty path,
// and a failed write leaves the key out and the document open.
TEST_F(VektabTest, TheSaveQuestionWritesWhatTheStudioIsToOpen) {
  struct Row {
    const char* name;
    int answer;
    bool pacPath;     // the document has a pattern file's path
    bool failing;     // its folder cannot be written
    BOOL closes;
    const char* saved;     // Main.ini [VekDigit] "Saved" after ("<none>": not written)
    bool pathWritten;      // "FilePath" is the document's path (else empty)
  };
  const Row rows[] = {
      {"No", IDNO, true, false, TRUE, "0", false},
      {"Cancel", IDCANCEL, true, false, FALSE, "0", false},
      {"Yes on a pattern path", IDYES, true, false, TRUE, "1", true},
      {"Yes, the write fails", IDYES, true, true, FALSE, "<none>", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::remove((m_folder / "Main.ini").c_str());
    ASSERT_TRUE(Start());
    CDigiDoc* doc = Doc();
    // The folders gone/folder are not made, so the write of the failing row has nowhere to go.
    const std::string path = row.failing ? m_data / "gone/folder/coat.pac" : m_data / "coat.pac";
    doc->SetPathName(path.c_str(), FALSE);
    doc->m_changed = 1;
    // Clears what the earlier row queued and showed, so that LastText belongs to this row's box.
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(row.answer);
    EXPECT_EQ(doc->SaveModified(), row.closes);
    EXPECT_EQ(Ini("Saved"), row.saved);
    if (std::string(row.saved) != "<none>") EXPECT_EQ(Ini("FilePath"), row.pathWritten ? path : "");
    if (row.failing) {
      EXPECT_TRUE(MessageBoxHook::LastText() == "File failed to open" || MessageBoxHook::LastText() == "File failed to save")
          << MessageBoxHook::LastText().GetString();
      EXPECT_EQ(doc->m_changed, 1) << "still changed, still open";
    }
    End();
  }
}

TEST_F(VektabTest, AnUnchangedDocumentClosesWithoutAQuestion) {
  ASSERT_TRUE(Start());
  MessageBoxHook::Reset();
  EXPECT_TRUE(Doc()->SaveModified());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  EXPECT_EQ(Ini("Saved"), "<none>");
}

// The base is row 2 counted from 0, so after reopening tab 2 is marked and the current size is 3.
// Equal bytes show that reading and writing lose nothing of this pattern.
TEST_F(VektabTest, APatternOpenedAndSavedAgainIsTheSameBytes) {
  WriteSizes({{"S", 0x0000FF}, {"M", 0x00FF00}, {"L", 0xFF0000}}, 2);
  ASSERT_TRUE(Start());
  const std::string first = m_data / "first.pac";
  ASSERT_EQ(Doc()->WritePatternTo(first.c_str()), CDigiDoc::kSaved);
  // Start replaces m_app without closing the running program, so End has to come first.
  End();
  ASSERT_TRUE(Start({first}));
  CDigiDoc* doc = Doc();
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(doc->GetPathName().GetString(), first.c_str());
  CSizeTabStrip& strip = ChildFrame()->GetTabStrip();
  ASSERT_EQ(strip.GetCount(), 3);
  EXPECT_STREQ(strip.GetTab(2).text.GetString(), "L");
  EXPECT_EQ(strip.GetTab(2).marked, 1) << "the current piece's tab";
  EXPECT_EQ(ChildFrame()->m_currentSize, 3);
  const std::string second = m_data / "second.pac";
  ASSERT_EQ(doc->WritePatternTo(second.c_str()), CDigiDoc::kSaved);
  EXPECT_EQ(Bytes(second), Bytes(first));
}

// "Saved" is "1" only for an unchanged document that has a pattern file. Cancel keeps the window,
// yet the pattern copy and the "Pending" mark are written all the same.
TEST_F(VektabTest, TheHandOverSaysWhatToOpenAndTellsARunningStudio) {
  struct Row {
    const char* name;
    bool savedBefore;  // saved to a pattern file just before
    bool changed;
    int answer;        // the save question's answer (0: not asked)
    const char* saved;
    bool closes;
  };
  const Row rows[] = {
      {"saved just before", true, false, 0, "1", true},
      {"untouched new document", false, false, 0, "0", true},
      {"changed, No", true, true, IDNO, "0", true},
      {"changed, Cancel keeps the program open", true, true, IDCANCEL, "0", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::remove((m_folder / "Main.ini").c_str());
    // Removed so that finding the file later proves that this row's hand-over wrote it.
    std::remove((m_folder / "DigitDefault.pac").c_str());
    ASSERT_TRUE(Start());
    // A studio runs: its lock is held.
    CNamedLock studio;
    bool existed = false;
    ASSERT_TRUE(studio.Open("WEBVEKMAIN", &existed));
    CDigiDoc* doc = Doc();
    const std::string path = m_data / "coat.pac";
    if (row.savedBefore) {
      CommonDialogHook::PushFiles({path.c_str()});
      ViewCommand(kCommandSaveAs);
      ASSERT_STREQ(doc->GetPathName().GetString(), path.c_str());
    }
    // Set after Save As, because a successful save puts the flag back to 0.
    doc->m_changed = row.changed ? 1 : 0;
    MessageBoxHook::Reset();
    if (row.answer != 0) MessageBoxHook::PushAnswer(row.answer);
    // The send returns when the command is done, so the files and Main.ini are read at once; the
    // window is looked at only after Pump.
    Frame()->SendMessage(WM_COMMAND, vektab::kCommandReturnToStudio, 0);
    EXPECT_TRUE(fs::exists(m_folder / "DigitDefault.pac"));
    EXPECT_EQ(Ini("Saved"), row.saved);
    EXPECT_EQ(Ini("FilePath"), std::string(row.saved) == "1" ? path : "");
    EXPECT_EQ(Ini("Pending"), "1") << "the studio is told either way";
    Pump();
    // No main frame at all and a frame whose window is gone both count as closed.
    EXPECT_EQ(Frame() != nullptr && ::IsWindow(Frame()->m_hWnd), !row.closes);
    End();
  }
}

TEST_F(VektabTest, TheHandOverWithoutAStudioStartsOneAndSaysSoWhenItCannot) {
  ASSERT_TRUE(Start());
  std::string started;
  // Takes the place of the real start: it notes the path asked for and returns 2, which the
  // program reports as a failure. TearDown takes it out again.
  SetStudioStarter([&started](const char* path) {
    started = path;
    return 2;  // the start fails
  });
  MessageBoxHook::Reset();
  Frame()->SendMessage(WM_COMMAND, vektab::kCommandReturnToStudio, 0);
  EXPECT_EQ(started, m_folder / "vekmain");
  EXPECT_EQ(MessageBoxHook::LastText(), "Failed to create Vekmain process");
  EXPECT_TRUE(fs::exists(m_folder / "DigitDefault.pac")) << "the pattern stays for a later studio";
  EXPECT_EQ(Ini("Pending"), "1");
}

}  // namespace
