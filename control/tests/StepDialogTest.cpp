// Dialog steps: the answer read from a dialog's parameter file (missing file, the
// exit word at its position, shared files, the fixed answers), the dialogs the
// options page answers without showing them, and how each answer steers the script.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "control/tests/ControllerFixture.h"

namespace {

// Dialog answers travel through files on disk: the helpers write or read a record under ParPath,
// and the controller looks for the answer there. One test asks GetDialogResult directly; others
// load command 300, whose first step is the dialog, start the driver and check the messages, the
// script's current step or what was shown. The files outlast a case, so old ones must be removed
// before the next begins. The last test needs no controller and checks the dialog and answer
// tables against each other.
std::string ParPath(int number) {
  char path[kPathBufferSize] = {};
  BuildFilePath(("$$" + std::to_string(number)).c_str(), g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

void RemovePar(int number) { std::filesystem::remove(ParPath(number)); }

// A parameter file as a dialog writes it: the int block, then its record with
// `word` at `offset` and `fill` elsewhere.
void WritePar(int number, int size, int offset, int16_t word, uint8_t fill = 0x11) {
  std::vector<uint8_t> record(static_cast<size_t>(size), fill);
  // Low byte first, so 7 at offset 416 becomes 07 00 in bytes 416 and 417. The offset must leave
  // room for both bytes: offset + 2 <= size.
  record[static_cast<size_t>(offset)] = static_cast<uint8_t>(word & 0xFF);
  record[static_cast<size_t>(offset) + 1] = static_cast<uint8_t>((word >> 8) & 0xFF);
  int32_t length = size;
  // A first argument of 0 writes and -1, as in ReadPar, reads. A failed ASSERT leaves just this
  // helper; the calling test runs on.
  ASSERT_EQ(ReadWriteParFile(0, ParPath(number).c_str(), &length, 1, record.data(), static_cast<int16_t>(size), 1,
                             nullptr, 0),
            0);
}

// An unreadable file gives an empty vector, so check the size before indexing the result.
std::vector<uint8_t> ReadPar(int number, int size) {
  std::vector<uint8_t> record(static_cast<size_t>(size));
  int32_t length = 0;
  if (ReadWriteParFile(-1, ParPath(number).c_str(), &length, 1, record.data(), static_cast<int16_t>(size), 1, nullptr,
                       0) != 0)
    record.clear();
  return record;
}

// The count file of 14820: two 80-byte texts and two words.
void WriteCount(int16_t low, int16_t high) {
  std::vector<uint8_t> texts(160, 'a');
  int16_t words[2] = {low, high};
  ASSERT_EQ(ReadWriteParFile(0, ParPath(14820).c_str(), nullptr, 0, texts.data(), 80, 2, words, 2), 0);
}

class StepDialogTest : public ControllerFixture {
 protected:
  StepDialogTest() {
    // A file left by an earlier test would count as an answer. 14002 is in the list because dialog
    // 14003 reads that file.
    for (int n : {10606, 11010, 11201, 11246, 12215, 14002, 14820}) RemovePar(n);
    m_saved0 = g_sysAttr.m_words[0];
    m_saved22 = g_sysAttr.m_words[22];
  }
  ~StepDialogTest() override {
    g_sysAttr.m_words[0] = m_saved0;
    g_sysAttr.m_words[22] = m_saved22;
  }
  // A dialog step of `number` between nothing and two P steps.
  void LoadDialogCommand(int16_t number) {
    std::vector<Step> steps = Chain("LPP");
    // The step carries the dialog's number in its count field.
    steps[0].count = number;
    Load({{300, steps}});
  }

 private:
  // The option words are global, so they are put back for the tests that follow.
  int16_t m_saved0 = 0, m_saved22 = 0;
};

TEST_F(StepDialogTest, TheAnswerIsTheExitWordOfTheDialogsFile) {
  Load({});
  struct Row {
    const char* name;
    int16_t number;
    std::function<void()> setUp;
    int16_t answer;
  };
  // The 418-byte record keeps its exit word in the last two bytes, 416 and 417. The 11010 row
  // fills the rest with 8, so a read at the wrong offset can't yield 7. In the 14820 rows the two
  // words form one 32-bit count: low 0 and high 1 make 65536, which is positive and answers 7,
  // while -1 and -1 make -1 and answer 8.
  const Row rows[] = {
      {"missing file: as cancelled", 11201, [] {}, 8},
      {"OK at the record's end", 11201, [] { WritePar(11201, 418, 416, 7); }, 7},
      {"Cancel at the record's end", 11201, [] { WritePar(11201, 418, 416, 8); }, 8},
      {"an exit word of 0 is no answer: ends", 11201, [] { WritePar(11201, 418, 416, 0); }, 8},
      {"an exit word of 3 is no answer: ends", 14003, [] { WritePar(14002, 2, 0, 3); }, 8},
      {"exit word inside the record", 11010, [] { WritePar(11010, 1409, 256, 7, 8); }, 7},
      {"a short file is no answer: ends", 11201, [] { WritePar(11201, 100, 0, 7); }, 8},
      {"ten numbers share one file", 14003, [] { WritePar(14002, 2, 0, 7); }, 7},
      {"fixed answer without a file", 14302, [] {}, 7},
      {"a modeless panel goes on", -14806, [] {}, 7},
      {"line-type change never written: ends", 12215, [] {}, 8},
      {"a number without an answer ends", 555, [] {}, 8},
      {"count file missing", 14820, [] {}, 8},
      {"count 0: cancelled", 14820, [] { WriteCount(0, 0); }, 8},
      {"count 3", 14820, [] { WriteCount(3, 0); }, 7},
      {"count in the high word", 14820, [] { WriteCount(0, 1); }, 7},
      {"negative count", 14820, [] { WriteCount(-1, -1); }, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Must come before setUp, or the file of the row before would answer for a row that expects
    // none.
    for (int n : {11010, 11201, 14002, 14820}) RemovePar(n);
    row.setUp();
    EXPECT_EQ(Controller().GetDialogResult(row.number, 0), row.answer);
  }
}

TEST_F(StepDialogTest, TheAnswerSteersTheScript) {
  struct Row {
    const char* name;
    int16_t number;
    int16_t exitWord;      // what the dialog writes; 0: no dialog answers
    int16_t oldExitWord;   // the exit word of a record already there; 0: no file
    bool ends;
  };
  const Row rows[] = {
      {"OK goes on at the next step", 11201, 7, 0, false},
      {"Cancel ends the command", 11201, 8, 0, true},
      {"a dialog not available and no file ends", 11201, 0, 0, true},
      {"an unknown number ends", 555, 0, 0, true},
      {"a dialog not available and an old record of no answer ends", 11201, 0, 5, true},
      {"a dialog not available and an old OK record goes on", 11201, 0, 7, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RemovePar(11201);
    // Written before the start, so the record is already there when the step finds no dialog to
    // show.
    if (row.oldExitWord != 0) WritePar(11201, 418, 416, row.oldExitWord);
    LoadDialogCommand(row.number);
    if (row.exitWord != 0) {
      std::vector<uint8_t> record(418, 0);
      // The low byte is enough, since the record starts zeroed and byte 417 stays 0.
      record[416] = static_cast<uint8_t>(row.exitWord);
      driver->AnswerDialog(row.number, record);
    }
    driver->Start(300);
    if (row.ends) {
      // Both outcomes advance once more after the dialog; an ending command adds kInputEnd and its
      // script is gone.
      EXPECT_EQ(driver->Messages(), (std::vector<int32_t>{kInputAdvance, kInputDialog, kInputAdvance, kInputEnd}));
      EXPECT_EQ(Script(), nullptr);
    } else {
      EXPECT_EQ(driver->Messages(), (std::vector<int32_t>{kInputAdvance, kInputDialog, kInputAdvance}));
      ASSERT_NE(Script(), nullptr);
      // Step 1 is the first P step, where the script now waits.
      EXPECT_EQ(Script()->m_currentStep, 1);
    }
  }
}

TEST_F(StepDialogTest, APartAttributeDialogTheOptionsAnswerIsConfirmedWithoutShowingIt) {
  g_sysAttr.m_words[0] = 0;  // 11246 goes without its dialog
  // The old record says Cancel (8), so the 7 read back below proves that the step rewrote it.
  WritePar(11246, 25118, 25116, 8, 0x5A);
  LoadDialogCommand(11246);
  driver->Start(300);
  EXPECT_TRUE(driver->DialogsShown().empty());
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 1);
  // The step's reference names the dialog.
  EXPECT_EQ(Script()->m_pickedFirst[0].kind, 0);
  EXPECT_EQ(Script()->m_pickedFirst[0].poolIndex, 11246);
  const std::vector<uint8_t> record = ReadPar(11246, 25118);
  ASSERT_EQ(record.size(), 25118u);
  EXPECT_EQ(record[25116], 7);
  EXPECT_EQ(record[25117], 0);
  EXPECT_EQ(record[0], 0x5A);  // the other values as they were
  // The last byte before the exit word, which shows that the change starts exactly at 25116.
  EXPECT_EQ(record[25115], 0x5A);
}

TEST_F(StepDialogTest, APartAttributeDialogNeverWrittenIsShownOrTheCommandEnds) {
  g_sysAttr.m_words[0] = 0;
  // Without a record to confirm the dialog is shown after all.
  LoadDialogCommand(11246);
  std::vector<uint8_t> chosen(25118, 0x33);
  chosen[25116] = 7;
  // The fill is 0x33, so without this the exit word would read 0x3307 instead of 7.
  chosen[25117] = 0;
  driver->AnswerDialog(11246, chosen);
  driver->Start(300);
  EXPECT_EQ(driver->DialogsShown(), (std::vector<int16_t>{11246}));
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 1);

  // No dialog to show: the command ends, and no all-zero record is made for it.
  RemovePar(11246);
  LoadDialogCommand(11246);
  // The answer given above was used up by the first run, so this one has no dialog to show.
  driver->Start(300);
  EXPECT_EQ(Script(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(ParPath(11246)));
}

TEST_F(StepDialogTest, PanelsAndTheKeyInBar) {
  // Cleared first, so that the 1 checked below can come from the step alone.
  g_sysAttr.m_words[22] = 0;
  LoadDialogCommand(-14303);
  driver->Start(300);
  EXPECT_EQ(g_sysAttr.m_words[22], 1);
  EXPECT_EQ(driver->KeyInBarShown(), 1);
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 1);

  LoadDialogCommand(-14806);
  driver->Start(300);
  EXPECT_EQ(driver->PanelsShown(), (std::vector<int16_t>{-14806}));
  EXPECT_EQ(Script()->m_currentStep, 1);
}

TEST_F(StepDialogTest, ACancelledCurveLibraryHidesItsToolBar) {
  LoadDialogCommand(10606);
  std::vector<uint8_t> record(258, 0);
  // The exit word fills the last two bytes of this 258-byte record.
  record[256] = 8;
  driver->AnswerDialog(10606, record);
  driver->Start(300);
  EXPECT_EQ(driver->ToolBarHidden(), 1);
  record[256] = 7;
  driver->AnswerDialog(10606, record);
  driver->Start(300);
  // The count runs on over both starts: still 1 means that OK did not hide the bar again.
  EXPECT_EQ(driver->ToolBarHidden(), 1);
}

TEST(StepDialogTables, EveryDialogMadeHasAnAnswer) {
  for (const DialogMaker& m : DialogMakers()) {
    SCOPED_TRACE(m.number);
    bool answered = m.number == 14820;  // answered by its own rule
    for (const DialogAnswer& a : DialogAnswers()) answered = answered || a.number == m.number;
    EXPECT_TRUE(answered);
  }
  for (const DialogAnswer& a : DialogAnswers()) {
    SCOPED_TRACE(a.number);
    // Entries without a record have no exit word to place.
    if (a.recordSize > 0) {
      // The exit word takes two bytes and may end exactly at the record's end, as 416 + 2 = 418
      // does.
      EXPECT_LE(a.exitOffset + 2, a.recordSize);
    }
  }
}

}  // namespace
