// The size table's text files: the format both ways, the exchange options dialog and
// the editor's import and export buttons driven headless.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/size/SizeTableDlg.h"
#include "dialogs/size/SizeText.h"
#include "dialogs/size/SizeTextFileDlg.h"
#include "dialogs/size/tests/SizeTableKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using sizetest::TableBytes;

// Sizes S and M; chest with the second text B (88, 92) and waist without one (70, 74).
void ChestAndWaist(CLabeledTable& t, float chestS = 88, float chestM = 92, float waistS = 70, float waistM = 74) {
  // Clearing first lets the helper refill a table that already has content. Rows and columns must
  // exist before SetCell, which counts both from 1. The label length covers the line feed, so
  // "chest\nB" is 5 + 1 + 1 = 7.
  t.Clear();
  t.AppendRow(1, "S");
  t.AppendRow(1, "M");
  t.AppendColumn(7, "chest\nB");
  t.AppendColumn(5, "waist");
  t.SetCell(1, 1, chestS);
  t.SetCell(2, 1, chestM);
  t.SetCell(1, 2, waistS);
  t.SetCell(2, 2, waistM);
}

// The flags stand for the header line of sizes, the field of measure names and the field of second
// texts, in that order. With all three set, a header starts with two empty fields, as in ",,S,M",
// so the sizes line up with the values.
const SizeTextLayout kAll{true, true, true};

// Passes the text as bytes with an explicit size, so a NUL inside it does not cut it short. The
// result is 0 when the text is taken and 1 when it is refused. A caller that leaves `error` null
// has the details go to a local that is dropped.
int Parse(const std::string& text, const SizeTextLayout& layout, const CLabeledTable& current, CLabeledTable& out,
          double cmPerUnit = 1.0, SizeTextError* error = nullptr) {
  SizeTextError e;
  return ParseSizeText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), layout, current, cmPerUnit, out,
                       error != nullptr ? error : &e);
}

// Rows, then "label=v1|v2" per column.
std::string Describe(const CLabeledTable& t) {
  int rows = 0, columns = 0;
  t.GetSize(&rows, &columns);
  std::ostringstream s;
  for (int r = 1; r <= rows; ++r) s << (r > 1 ? "," : "") << RowLabelText(t, r);
  s << ";";
  for (int c = 1; c <= columns; ++c) {
    std::string label = ColumnLabelText(t, c);
    // The label's line feed becomes a slash so that a column reads "chest/B". Row labels are left
    // alone, so a line feed in a size name still shows in the result.
    for (char& ch : label)
      if (ch == '\n') ch = '/';
    s << " " << label << "=";
    // The stream's default of six significant digits makes this a comparison with tolerance:
    // 91.7777f prints as 91.7777, and a last-bit difference from converting units there and back
    // does not show.
    for (int r = 1; r <= rows; ++r) s << (r > 1 ? "|" : "") << t.GetCell(r, c);
  }
  return s.str();
}

// The tests change process-wide state: the unit setting, the text source, the resource folder and
// the queued dialog answers. SetUp puts these in a known state and TearDown restores or clears
// them, so one test does not leak into the next.
class SizeTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&ProgramText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    CommonDialogHook::Reset();
    // Saved before a test body can change them, for TearDown to put back.
    m_unit = g_unitSetting.GetUnit();
    m_resolution = g_unitSetting.GetResolution();
  }
  void TearDown() override {
    g_unitSetting.SetUnit(m_unit);
    g_unitSetting.SetResolution(m_resolution);
    CommonDialogHook::Reset();
    MessageBoxHook::Reset();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  static std::string ReadFile(const std::string& path) {
    // Binary mode keeps the line ends as they are on disk. A file that does not open reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string Temp(const char* name) const { return std::string(g_folders.Path(CDataFolders::kSize)) + "/" + name; }

  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  // The initial values matter when SetUp stops at its folder assertion: the test body is skipped,
  // but TearDown still runs and sets the unit and resolution from these members.
  int16_t m_unit = kUnitCM, m_resolution = 1000;
};

}  // namespace

TEST_F(SizeTextTest, TheChestAndWaistTableGoesOutAndComesBackInCentimetresAndInches) {
  struct Row {
    const char* name;
    int unit, resolution;
    float chestS, chestM, waistS, waistM;
    const char* text;  // the file, when it is known in advance
  };
  // Lengths are stored in centimetres whatever the unit, so 88 appears as 880 in the millimetre
  // file. Rows with a null text check the round trip alone.
  static const Row kRows[] = {
      {"centimetres", kUnitCM, 10, 88, 92, 70, 74, ",,S,M\nchest,B,88,92\nwaist,,70,74\n"},
      {"millimetres", kUnitMM, 1, 88, 92, 70, 74, ",,S,M\nchest,B,880,920\nwaist,,700,740\n"},
      // Inches on screen are whole inches and sixteenths: 88 cm is 34'5/8 there, and
      // used to come back as 34 inches.
      {"inches in sixteenths", kUnitInch, 16, 88, 92, 70, 74, nullptr},
      {"inches, lengths no fraction shows", kUnitInch, 100, 88.123f, 91.7777f, 70.05f, 74.3333f, nullptr},
      {"cun", kUnitJog, 10, 88.4f, 92.1f, 70.2f, 74.9f, nullptr},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    g_unitSetting.SetUnit(row.unit);
    g_unitSetting.SetResolution(row.resolution);
    CLabeledTable table;
    ChestAndWaist(table, row.chestS, row.chestM, row.waistS, row.waistM);
    // One factor serves both directions: writing divides by it and reading multiplies. For
    // millimetres it is 0.1, so 88 goes out as 880 and comes back as 88.
    const double unit = CentimetresPerUnit(g_unitSetting);
    const std::string text = BuildSizeText(table, kAll, unit);
    if (row.text != nullptr) {
      EXPECT_EQ(text, row.text);
    }
    EXPECT_EQ(text.find('\''), std::string::npos) << text;  // no inch fraction form
    CLabeledTable back, none;
    ASSERT_EQ(Parse(text, kAll, none, back, unit), 0);
    EXPECT_EQ(Describe(back), Describe(table)) << text;
    // Into the editor's data: two unshown main sizes, current size 1, padded.
    CSizeFileData data;
    // A starting value of 7 shows that the counter and the ids move apart: the two records are
    // numbered 1 and 2, while lastSizeId advances by the two sizes taken, to 9.
    data.lastSizeId = 7;
    ASSERT_EQ(TakeImportedTable(back, data), 0);
    EXPECT_EQ(data.records, (std::vector<CSizeRecord>{{1, 0, 0, 0}, {2, 0, 0, 0}}));
    EXPECT_EQ(data.colours, (std::vector<uint32_t>{SizePaletteColour(0), SizePaletteColour(1)}));
    EXPECT_EQ(data.currentSizeId, 1);
    EXPECT_EQ(data.lastSizeId, 9);
    int rows = 0, columns = 0;
    data.table.GetSize(&rows, &columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 20);
    // Written again: the same text.
    EXPECT_EQ(BuildSizeText(data.table, kAll, unit), text);
  }
}

TEST_F(SizeTextTest, NamesWithSeparatorsAndQuotesComeBackWhole) {
  CLabeledTable table;
  table.AppendRow(5, "Sm 34");
  table.AppendRow(3, "M;L");
  const std::string chest = "chest girth\n\"B\"";
  table.AppendColumn(static_cast<int>(chest.size()), chest.c_str());
  table.AppendColumn(9, "\"waist, l");
  // The cells left unset are zero and are written as empty fields, hence "88," with nothing after
  // the comma. Reading an empty field gives zero again, so the two descriptions agree.
  table.SetCell(1, 1, 88);
  table.SetCell(2, 2, 74.5f);
  const std::string text = BuildSizeText(table, kAll, 1.0);
  // Names without a separator are written as they are.
  EXPECT_EQ(text, ",,\"Sm 34\",\"M;L\"\n\"chest girth\",\"\"\"B\"\"\",88,\n\"\"\"waist, l\",,,74.5\n");
  CLabeledTable back, none;
  ASSERT_EQ(Parse(text, kAll, none, back), 0);
  EXPECT_EQ(Describe(back), Describe(table));
  // A stray NUL in a file is passed over: the name reads whole and writes back alike.
  const std::string stray = std::string(",,S\0m,M\nchest,,8\0" "8,90\n", 22);
  CLabeledTable read;
  ASSERT_EQ(Parse(stray, kAll, none, read), 0);
  CLabeledTable again;
  ASSERT_EQ(Parse(BuildSizeText(read, kAll, 1.0), kAll, none, again), 0);
  EXPECT_EQ(Describe(again), Describe(read));
  // The comparison above would also pass if both reads lost the name in the same way, so the name
  // itself is checked.
  EXPECT_NE(Describe(read).find("Sm"), std::string::npos) << Describe(read);
}

// A line end in a quoted measure name or second text reads as a space, since the
// label's own line feed parts the two; each such file writes back what it read. A
// quote that is never closed refuses the file at the line it opened on.
TEST_F(SizeTextTest, QuotedLineEndsInMeasureLabelsAndAnOpenQuote) {
  struct Row {
    const char* name;
    std::string text;
    const char* table;
  };
  // Every byte of a line end becomes one space, so CR LF leaves two and "ch\r\nest" reads as "ch
  // est". A size name has no second text to part from, so its line feed can stay.
  const Row rows[] = {
      {"a name ending in a line feed", ",,S\n\"chest\n\",,88\n", "S; chest =88"},
      {"a line feed inside the second text", ",,S\n\"chest\",\"B\nC\",88\n", "S; chest/B C=88"},
      {"CR LF inside the name", ",,S\n\"ch\r\nest\",B,88\n", "S; ch  est/B=88"},
      {"size names keep theirs", ",,\"S\n1\"\nchest,,88\n", "S\n1; chest=88"},
  };
  CLabeledTable none;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLabeledTable read, again;
    ASSERT_EQ(Parse(row.text, kAll, none, read), 0);
    EXPECT_EQ(Describe(read), row.table);
    ASSERT_EQ(Parse(BuildSizeText(read, kAll, 1.0), kAll, none, again), 0);
    EXPECT_EQ(Describe(again), Describe(read));
  }
  // The fuzzer's input: control bytes in a quoted header field, then a measure line
  // whose quote runs to the end of the file.
  const std::string open = std::string(
      ",\"S\x01\x00\x00\x01\xe8" "e-st,\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\",M\n\"che\x00" "7(4\n", 48);
  struct Refused {
    const char* name;
    std::string text;
    int line;
  };
  const Refused refused[] = {
      {"the fuzzer's input", open, 2},
      {"a quote opened on the first line", ",\"S,M\nchest,,88\n", 1},
      {"at the very end", ",,S\nchest,,88,\"", 2},
  };
  for (const Refused& row : refused) {
    SCOPED_TRACE(row.name);
    CLabeledTable out;
    SizeTextError error;
    EXPECT_EQ(Parse(row.text, kAll, none, out, 1.0, &error), 1);
    EXPECT_EQ(error.kind, SizeTextError::kUnclosedQuote);
    EXPECT_EQ(error.line, row.line);
  }
}

TEST_F(SizeTextTest, FieldsArePlacedByTheirPlace) {
  CLabeledTable current;  // the editor's sizes, kept without the size header
  ChestAndWaist(current);
  struct Row {
    const char* name;
    SizeTextLayout layout;
    const char* text;
    const char* table;
  };
  // Values go to sizes by position, so a third value beside S and M needs a third size, which gets
  // an empty name. In "96 ,100" the space and the comma each end a field, giving 96, an empty
  // field and 100. A line end may be two bytes only when they differ: "\n\r" is one end, while
  // "\n\n" is two and leaves a blank line between. Numbers are read as far as they go, so
  // "1.5e1cm" is 15. An empty file is accepted and gives an empty table.
  static const Row kRows[] = {
      {"no size header keeps the sizes, replaces the measures", {false, true, false}, "hip,96,100\n",
       "S,M; hip=96|100"},
      {"a line longer than the sizes appends an unnamed one", {false, true, false}, "hip,96,100,104\n",
       "S,M,; hip=96|100|104"},
      {"every separator ends a field", {true, false, false}, "S\tM;L\n1 2,3\n", "S,M,L; =1|2|3"},
      {"a space before a comma is one more field", {true, true, false}, ",S\nhip,96 ,100\n", "S,,; hip=96|0|100"},
      {"a blank line is a measure without a name", {true, true, false}, ",S\nhip,96\n\nseat,90\n",
       "S; hip=96 =0 seat=90"},
      {"CR LF, LF CR and CR alone end lines", {true, true, false}, ",S\r\nhip,96\n\rseat,90\rarm,60",
       "S; hip=96 seat=90 arm=60"},
      {"the second text alone", {true, false, true}, ",S\nB,96\n", "S; /B=96"},
      {"leading numbers only, words are 0", {true, true, false}, ",S,M,L\nhip,1.5e1cm,-.5x,none\n",
       "S,M,L; hip=15|-0.5|0"},
      {"a file without sizes", {true, true, true}, "", ";"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    CLabeledTable out;
    ASSERT_EQ(Parse(row.text, row.layout, current, out), 0);
    EXPECT_EQ(Describe(out), row.table);
  }
}

TEST_F(SizeTextTest, FilesBeyondTheLimitsAreRefusedWithTheirLine) {
  struct Row {
    const char* name;
    std::string text;
    SizeTextError::Kind kind;
    int line;
  };
  // Each text is one past its limit. In the first, the commas after "hip" open kMaxTextSizes + 1
  // value fields; the header has just one size, so it is the second line that goes over.
  const Row rows[] = {
      {"too many sizes", ",\nhip" + std::string(kMaxTextSizes + 1, ','), SizeTextError::kTooManySizes, 2},
      {"a name too long", ",S\n" + std::string(kMaxTextField + 1, 'n') + ",1\n", SizeTextError::kFieldTooLong, 2},
      {"a quoted name too long", ",S\n\"" + std::string(kMaxTextField + 1, 'n') + "\",1\n",
       SizeTextError::kFieldTooLong, 2},
  };
  CLabeledTable none;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLabeledTable out;
    SizeTextError error;
    EXPECT_EQ(Parse(row.text, {true, true, false}, none, out, 1.0, &error), 1);
    EXPECT_EQ(error.kind, row.kind);
    EXPECT_EQ(error.line, row.line);
  }
  std::string many = ",S\n";
  // The loop includes its upper bound, so it writes kMaxTextMeasures + 1 measures, one too many.
  for (int m = 0; m <= kMaxTextMeasures; ++m) many += "m\n";
  CLabeledTable out;
  SizeTextError error;
  EXPECT_EQ(Parse(many, {true, true, false}, none, out, 1.0, &error), 1);
  EXPECT_EQ(error.kind, SizeTextError::kTooManyMeasures);
}

TEST_F(SizeTextTest, TheOptionsDialogWritesItsModesWordsAndKeepsTheOthers) {
  const std::string path = std::string(g_folders.Path(CDataFolders::kPar)) + "/$$SizeInOut.par";
  // A file left in the folder would hide the defaults that the first run checks.
  std::filesystem::remove(path);
  // Reads the words back from the file on each call, so the checks see what was saved and not what
  // a dialog still holds.
  auto words = [&] {
    int16_t w[kSizeInOutWords];
    ReadSizeInOut(w);
    return std::vector<int16_t>(w, w + kSizeInOutWords);
  };
  // The step is queued before DoModal, which does not return until the dialog closes, so each step
  // has to end with IDOK or IDCANCEL. Mode 0 is the import and 1 the export.
  auto run = [](int16_t mode, std::function<void(HWND)> step) {
    uitest::DialogScript script;
    script.Then(std::move(step));
    CSizeInOutDlg dlg;
    dlg.m_mode = mode;
    return dlg.DoModal();
  };
  // No file: all ticked; the import's second box cleared.
  EXPECT_EQ(run(0,
                [](HWND h) {
                  for (int id : {2029, 2030, 2031}) EXPECT_EQ(::IsDlgButtonChecked(h, id), BST_CHECKED) << id;
                  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, 1032)));  // the separators stay hidden
                  EXPECT_EQ(uitest::Text(h, IDOK), "Import");
                  ::CheckDlgButton(h, 2030, BST_UNCHECKED);
                  ::SendMessage(h, WM_COMMAND, IDOK, 0);
                }),
            IDOK);
  // Eight 16-bit words take 16 bytes, four for each mode. Boxes 2029 to 2031 map to words 0 to 2
  // for the import and 4 to 6 for the export, so clearing 2030 in the import zeroes word 1.
  EXPECT_EQ(std::filesystem::file_size(path), 16u);
  EXPECT_EQ(words(), (std::vector<int16_t>{1, 0, 1, 0, 1, 1, 1, 0}));
  // The export's words change, the import's stay; a stored separator of 7 goes back as 0.
  int16_t stored[kSizeInOutWords] = {1, 0, 1, 0, 1, 1, 1, 7};
  // Apart from the last word this equals what the first run saved, so a later difference in the
  // others comes from the export run.
  ASSERT_EQ(WriteSizeInOut(stored), 0);
  EXPECT_EQ(run(1,
                [](HWND h) {
                  EXPECT_EQ(::IsDlgButtonChecked(h, 1032), BST_CHECKED);
                  EXPECT_EQ(uitest::Text(h, 1099), "Export");
                  ::CheckDlgButton(h, 2029, BST_UNCHECKED);
                  ::SendMessage(h, WM_COMMAND, IDOK, 0);
                }),
            IDOK);
  EXPECT_EQ(words(), (std::vector<int16_t>{1, 0, 1, 0, 0, 1, 1, 0}));
  // Cancel writes nothing.
  EXPECT_EQ(run(0, [](HWND h) {
              ::CheckDlgButton(h, 2029, BST_UNCHECKED);
              ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
            }),
            IDCANCEL);
  // Had Cancel saved, word 0 would now be 0, as box 2029 was cleared before it.
  EXPECT_EQ(words(), (std::vector<int16_t>{1, 0, 1, 0, 0, 1, 1, 0}));
}

TEST_F(SizeTextTest, TheEditorsButtonsExportAndImportThroughTheFileDialog) {
  // Sixteenths of an inch are too coarse for these lengths: 88.3 cm is about 34.764 inches, or 34
  // and 12.2 sixteenths. A file written with the rounded display values would not give the same
  // table back.
  g_unitSetting.SetUnit(kUnitInch);
  g_unitSetting.SetResolution(16);
  CSizeTableDlg dlg;
  dlg.m_patternMode = 1;
  dlg.m_saveOnOK = 0;
  ChestAndWaist(dlg.m_model.data.table, 88.3f, 92, 70, 74.1f);
  // Ids 4 and 9 cannot be mistaken for the 1 and 2 that an import hands out, so the records
  // checked at the end must come from the file.
  dlg.m_model.data.records = {{4, 1, 0, 0}, {9, 1, 0, 0}};
  dlg.m_model.data.colours = {1, 2};
  dlg.m_model.data.currentSizeId = 9;
  dlg.m_model.data.lastSizeId = 9;
  const std::string before = Describe(dlg.m_model.data.table);
  const std::string exported = Temp("chest");  // ".txt" goes on
  std::string refusedTable;
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    // File names and message answers are queued before the button is pressed, because SendMessage
    // returns only after the handler has run its dialog.
    CommonDialogHook::PushFiles({exported.c_str()});
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kToText, BN_CLICKED), 0);
    // The table comes back from the file in place of an emptied one.
    dlg.m_model.NewTable();
    CommonDialogHook::PushFiles({(exported + ".txt").c_str()});
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kFromText, BN_CLICKED), 0);
    // A file that cannot be taken leaves the table as it is, with a message.
    refusedTable = TableBytes(dlg.m_model.data.table);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the import opens it. After "hip,B" come kMaxTextSizes + 1 value fields, one over the
    // limit.
    std::ofstream(Temp("wide.TXT"), std::ios::binary) << ",,\nhip,B" << std::string(kMaxTextSizes + 1, ',');
    CommonDialogHook::PushFiles({Temp("wide.TXT").c_str()});
    MessageBoxHook::PushAnswer(IDOK);
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kFromText, BN_CLICKED), 0);
    // A cancelled file dialog does nothing.
    CommonDialogHook::PushCancel();
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kFromText, BN_CLICKED), 0);
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(ReadFile(exported + ".txt").substr(0, 6), ",,S,M\n");
  EXPECT_EQ(ReadSizeInOutFolder(), g_folders.Path(CDataFolders::kSize));
  CLabeledTable back;
  // Works on a copy, since the dialog's own table is compared byte for byte below and must keep
  // its padding.
  back.CopyFrom(dlg.m_model.data.table);
  // Deleting from the last column down keeps the remaining numbers valid and leaves chest and
  // waist.
  for (int c = 20; c > 2; --c) back.DeleteColumn(c);
  EXPECT_EQ(Describe(back), before);
  // Two new sizes; OK shows the current one, as the editor always keeps one shown.
  EXPECT_EQ(dlg.m_model.data.records, (std::vector<CSizeRecord>{{1, 1, 0, 0}, {2, 0, 0, 0}}));
  EXPECT_EQ(dlg.m_model.data.currentSizeId, 1);
  // The refused file accounts for the one message; the export, the good import and the cancelled
  // dialog show none.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_NE(MessageBoxHook::LastText().Find("more sizes"), -1);
  // Compares stored bytes because Describe rounds to six digits and could miss a small change. The
  // snapshot dates from after the good import, so the refused file, the cancelled dialog and OK
  // must all have left the table alone.
  EXPECT_TRUE(TableBytes(dlg.m_model.data.table) == refusedTable);
}
