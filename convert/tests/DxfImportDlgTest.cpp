// The DXF import dialog headless on its template: its settings file, the values the
// controls give, the type and unit a refresh finds, paging piece by piece, what OK and
// Cancel leave in "$$DxfImport2", and the preview's drawing and ruler as a picture.
#include "convert/DxfImportDlg.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cmath>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/TextTable.h"
#include "exchange/tests/DxfTestText.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "convert/tests/ImportTexts.h"
#include "testkit/ScopedProgramFolder.h"

using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

// The raster devices below start out in this colour, and a pixel of another colour counts as
// drawn. Something drawn in plain white would therefore go unnoticed.
constexpr COLORREF kPaper = RGB(255, 255, 255);

// Three blocks, each a closed outline with a line on it; the front also an arc and a
// drill hole (a point on layer 13). `header` goes in front of the ENTITIES.
std::string ThreePieces(const std::string& header = std::string()) {
  DxfText t;
  t.Section("ENTITIES").Raw({});
  std::string s = t.str() + header;
  DxfText body;
  body.Insert("F", 0, 0, 0).Insert("B", 30, 0, 0).Insert("V", 60, 0, 0).EndSection();
  body.Section("BLOCKS").Block("F").Text("PIECE: Front", 3, 26, 1.5f, 0);
  // The outline carries the closed flag and also repeats its first vertex at the end. The reader
  // adds no closing vertex when the last one already lies on the first, so the corner is not
  // doubled.
  body.Polyline(1, "1").Vertex(0, 0).Vertex(20, 0).Vertex(20, 30).Vertex(0, 30).Vertex(0, 0).SeqEnd();
  body.Line(7, 10, 5, 10, 25).Arc(8, 10, 20, 3, 0, 180).Point(13, 5, 5, {}).EndBlock();
  body.Block("B").Text("PIECE: Back", 3, 26, 1.5f, 0);
  body.Polyline(1, "1").Vertex(0, 0).Vertex(25, 0).Vertex(25, 30).Vertex(12, 34).Vertex(0, 30).Vertex(0, 0).SeqEnd();
  body.Line(7, 12, 5, 12, 25).EndBlock();
  body.Block("V").Text("PIECE: Sleeve", 3, 16, 1.5f, 0);
  body.Polyline(1, "1").Vertex(0, 0).Vertex(15, 0).Vertex(15, 20).Vertex(0, 20).Vertex(0, 0).SeqEnd();
  body.Line(7, 7, 4, 7, 16).EndBlock().EndSection();
  return s + body.Eof();
}

class DxfImportDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&ImportText);
    AfxSetResourceFolder((std::string(VK_TEST_PROGRAM_DIR) + "/Vekconv").c_str());
    // The hook keeps its state across tests. Without the reset, the last text and the shown count
    // could still be those of an earlier test.
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  // The echo and the resource folder are set for the whole process, so both are put back for the
  // tests that follow. GoogleTest runs this even when an ASSERT ended SetUp early.
  void TearDown() override {
    MessageBoxHook::SetEcho(true);
    AfxSetResourceFolder(nullptr);
  }
  static void Press(HWND dlg, int id) { Click(::GetDlgItem(dlg, id)); }
  static bool Checked(HWND dlg, int id) { return ::IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
  static bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }
  // Returns the full path, ready to be a dialog's file name. Import files go under "in", apart
  // from the settings in "Par". A second call with the same name replaces the text, which lets the
  // rows of a table reuse "coat.dxf".
  std::string File(const std::string& name, const std::string& text) {
    folder.Write("in/" + name, text);
    return folder.Path() + "/in/" + name;
  }

  // GoogleTest builds a new fixture for each test, so settings written by one test are not found
  // by the next. Blocks inside one test do share the folder, and the OK and Cancel test depends on
  // that.
  ScopedProgramFolder folder{ScopedProgramFolder::kEmpty};
};

// Built from the iterator range, so zero bytes are kept and the result can be compared with a
// file's whole content.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

TEST(DxfImportSettingsTest, VersionsShortAndDamagedFiles) {
  DxfImportSettings s;
  s.importType = 1;
  s.unit = 2;
  s.outlineMode = 1;
  s.splitAngle = 15.5f;
  s.sizeRatio = 0.5f;
  s.showByPiece = 1;
  s.convertByPiece = 1;
  s.piecesPerFile = 3;
  const std::vector<uint8_t> v2 = DxfImportSettingsBytes(s);
  // The edits and cuts further down work by byte offset: the version at 0, the split angle at 8,
  // the size ratio at 12 and the pieces per file at 20. This check on the size comes first because
  // they need a whole version 2 block.
  ASSERT_EQ(v2.size(), kDxfImport2BytesV2);
  // Read and written again: the same bytes.
  {
    CByteReader r(v2);
    DxfImportSettings back;
    ASSERT_TRUE(ParseDxfImportSettings(r, back));
    EXPECT_EQ(back, s);
    EXPECT_EQ(DxfImportSettingsBytes(back), v2);
  }
  // Version 1 ends after show by piece: the split fields read as 0.
  {
    // Cutting the bytes is not enough. The version must become 1 as well, since a block that says
    // 2 and lacks the split fields is refused, as a row below shows.
    std::vector<uint8_t> v1(v2.begin(), v2.begin() + kDxfImport2BytesV1);
    v1[0] = 1;
    CByteReader r(v1);
    DxfImportSettings back;
    ASSERT_TRUE(ParseDxfImportSettings(r, back));
    DxfImportSettings want = s;
    // The by-size fields were never set in s and already hold their defaults, so these two are the
    // ones to clear.
    want.convertByPiece = want.piecesPerFile = 0;
    EXPECT_EQ(back, want);
  }
  struct Row {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;  // a part of the error's description
  };
  // Each copy starts as a valid block and gets one damaged field, so the error can come from that
  // field alone.
  std::vector<uint8_t> version0 = v2, version3 = v2, ratio0 = v2, ratioNegative = v2, angleNan = v2;
  version0[0] = 0;
  version3[0] = 3;
  // Copies the float's four bytes over the block starting at the given offset; 12 replaces bytes
  // 12 to 15, the size ratio. memcpy also carries the NaN over unchanged and needs no alignment.
  auto putF32 = [](std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(b.data() + at, &v, 4); };
  putF32(ratio0, 12, 0.0f);
  putF32(ratioNegative, 12, -2.0f);
  putF32(angleNan, 8, std::nanf(""));
  // An error gives the offset where the field begins, not where the bytes run out. Cut to 14
  // bytes, the block still has two of the ratio's four, and the error says 0xc, which is 12. Cut
  // to 20 bytes, the first field missing altogether is the pieces per file at 0x14.
  const Row rows[] = {
      {"empty", {}, "version at offset 0x0"},
      {"cut in the size ratio", std::vector<uint8_t>(v2.begin(), v2.begin() + 14), "size ratio at offset 0xc"},
      {"version 2 without its split fields", std::vector<uint8_t>(v2.begin(), v2.begin() + 20),
       "pieces per file at offset 0x14"},
      {"version 0", version0, "version"},
      {"a newer version", version3, "version"},
      // A ratio that shrinks every piece to nothing or turns it over, an angle that is
      // no number: the block is damaged.
      {"a size ratio of 0", ratio0, "size ratio"},
      {"a size ratio below 0", ratioNegative, "size ratio"},
      {"a split angle that is no number", angleNan, "split angle"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CByteReader r(row.bytes);
    // Starts from the filled settings rather than the defaults. A parser that fails and leaves its
    // target as it was would then be caught by the comparison with the defaults.
    DxfImportSettings back = s;
    EXPECT_FALSE(ParseDxfImportSettings(r, back));
    EXPECT_EQ(back, DxfImportSettings{}) << "the defaults, not half a block";
    EXPECT_NE(r.Error().Describe().find(row.error), std::string::npos) << r.Error().Describe();
    EXPECT_NE(r.Error().Describe().find("$$DxfImport2"), std::string::npos);
  }
}

TEST_F(DxfImportDlgTest, MissingSettingsStartOnDxfAndMillimetres) {
  // The step is queued before DoModal because that call does not return until the dialog closes.
  // The step therefore has to end the dialog itself, here with Cancel as its last press.
  DialogScript script;
  script.Then([](HWND dlg) {
    EXPECT_TRUE(Checked(dlg, CDxfImportDlg::kTypeDxf));
    EXPECT_TRUE(Checked(dlg, CDxfImportDlg::kUnitMm));
    EXPECT_TRUE(Checked(dlg, CDxfImportDlg::kByPolyline));
    EXPECT_FALSE(Enabled(dlg, CDxfImportDlg::kSplitAngle));
    EXPECT_EQ(Text(dlg, CDxfImportDlg::kSplitAngle), "30");
    EXPECT_EQ(Text(dlg, CDxfImportDlg::kSizeRatio), "1");
    EXPECT_EQ(Text(dlg, CDxfImportDlg::kPiecesPerFile), "");
    EXPECT_FALSE(Enabled(dlg, CDxfImportDlg::kPrevious));
    EXPECT_FALSE(Enabled(dlg, CDxfImportDlg::kNext));
    EXPECT_EQ(Text(dlg, 1042), "File Name");
    // By curve enables the angle; convert by piece and by size exclude each other.
    Press(dlg, CDxfImportDlg::kByCurve);
    EXPECT_TRUE(Enabled(dlg, CDxfImportDlg::kSplitAngle));
    Press(dlg, CDxfImportDlg::kConvertByPiece);
    EXPECT_TRUE(Enabled(dlg, CDxfImportDlg::kPiecesPerFile));
    Press(dlg, CDxfImportDlg::kConvertBySize);
    EXPECT_FALSE(Checked(dlg, CDxfImportDlg::kConvertByPiece));
    EXPECT_FALSE(Enabled(dlg, CDxfImportDlg::kPiecesPerFile));
    EXPECT_TRUE(Enabled(dlg, CDxfImportDlg::kSizesPerFile));
    Press(dlg, IDCANCEL);
  });
  CDxfImportDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // The expectations inside the step count for nothing if it never ran, and DoModal's result alone
  // would not tell.
  EXPECT_TRUE(script.Done());
  // The members follow the clicks while the dialog is open and keep their values after Cancel.
  // What Cancel holds back is the settings file.
  EXPECT_EQ(dlg.m_convertByPiece, 0);
  EXPECT_EQ(dlg.m_convertBySize, 1);
  EXPECT_FALSE(folder.Has("Par/$$DxfImport2.par")) << "Cancel writes nothing";
}

TEST_F(DxfImportDlgTest, ControlsGiveTheirValues) {
  struct Row {
    const char* ratio;
    const char* angle;
    const char* count;
    float wantRatio, wantAngle;
    int16_t wantCount;
  };
  // Unusable text falls back to a default: 1 for the ratio, 30 for the angle, 0 for the count. The
  // ratio's lower bound lies between the third and fourth rows, where 0.004 becomes 1 and 0.005 is
  // kept. A count of -3 or "x" gives 0.
  const Row rows[] = {
      {"0", "", "", 1.0f, 30.0f, 0},
      {"", "12.5", "-3", 1.0f, 12.5f, 0},
      {"0.004", "45", "2", 1.0f, 45.0f, 2},
      {"0.005", "45", "7", 0.005f, 45.0f, 7},
      {"2.5", "45", "x", 2.5f, 45.0f, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("ratio '") + row.ratio + "'");
    CDxfImportDlg dlg;
    DialogScript script;
    script.Then([&](HWND h) {
      ::SetDlgItemText(h, CDxfImportDlg::kSizeRatio, row.ratio);
      ::SetDlgItemText(h, CDxfImportDlg::kSplitAngle, row.angle);
      ::SetDlgItemText(h, CDxfImportDlg::kPiecesPerFile, row.count);
      // Without a settings file the dialog starts on DXF and millimetres. TIIP and cun differ from
      // both, so finding them afterwards shows that the radios were really read.
      Press(h, CDxfImportDlg::kTypeTiip);
      Press(h, CDxfImportDlg::kUnitCun);
      // Called directly while the controls still exist. The values checked after DoModal come from
      // this call, so it has to stand before the Cancel.
      dlg.ReadControls();
      Press(h, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FLOAT_EQ(dlg.m_sizeRatio, row.wantRatio);
    EXPECT_FLOAT_EQ(dlg.m_splitAngle, row.wantAngle);
    EXPECT_EQ(dlg.m_piecesPerFile, row.wantCount);
    EXPECT_EQ(dlg.m_importType, kDxfImportTiip);
    EXPECT_EQ(dlg.m_unit, kDxfUnitCun);
  }
}

// Automatic choices are settled by the refresh: a ".Rul" beside the file makes it
// AAMA, a UNITS text ending in ENGLISH makes it inches (the preview in centimetres).
TEST_F(DxfImportDlgTest, RefreshSettlesTheAutomaticTypeAndUnit) {
  struct Row {
    const char* what;
    std::string header;
    bool rules;
    int typeRadio, unitRadio;
    float scale;
  };
  DxfText english;
  english.Text("UNITS: ENGLISH", 0, 0, 1, 0);
  // The scale turns file units into the preview's centimetres: 0.1 for millimetres, so 200 become
  // 20, and 2.54 for inches, so 10 become 25.4.
  const Row rows[] = {
      {"a rule file beside it", "", true, CDxfImportDlg::kTypeAama, CDxfImportDlg::kUnitMm, 0.1f},
      // A file of blocks without rules leaves the type undecided: automatic stays.
      {"units in inches", english.str(), false, CDxfImportDlg::kTypeAuto, CDxfImportDlg::kUnitInch, 2.54f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CDxfImportDlg dlg;
    dlg.m_fileName = File("coat.dxf", ThreePieces(row.header)).c_str();
    // Has to lie beside the DXF file under the same stem before the refresh looks for it. Its
    // METRIC units leave the unit at millimetres, so this row's change is in the type.
    if (row.rules) File("coat.Rul", "UNITS: METRIC\nNUMBER OF SIZES: 1\nSIZE LIST: M\nSAMPLE SIZE: M\nEND\n");
    DialogScript script;
    script.Then([&](HWND h) {
      // The dialog opens on DXF and millimetres, which are fixed choices. Both radios must be set
      // to automatic first, or the refresh would have nothing to settle.
      Press(h, CDxfImportDlg::kTypeAuto);
      Press(h, CDxfImportDlg::kUnitAuto);
      Press(h, CDxfImportDlg::kRefresh);
      // Goes through all three radios, so a second one left checked beside the expected one fails
      // too.
      for (const int radio : {CDxfImportDlg::kTypeAuto, CDxfImportDlg::kTypeDxf, CDxfImportDlg::kTypeAama})
        EXPECT_EQ(Checked(h, radio), radio == row.typeRadio) << radio;
      EXPECT_TRUE(Checked(h, row.unitRadio));
      Press(h, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FLOAT_EQ(dlg.m_preview.m_scale, row.scale);
    EXPECT_EQ(dlg.m_reader.GetPieceCount(), 3);
    // Both rows use the same folder and file name. A rule file left behind would make the second
    // row AAMA. Where there is none to delete, remove returns false and does not throw.
    std::filesystem::remove(folder.Path() + "/in/coat.Rul");
  }
}

TEST_F(DxfImportDlgTest, ShowByPiecePagesThroughThePieces) {
  CDxfImportDlg dlg;
  dlg.m_fileName = File("coat.dxf", ThreePieces()).c_str();
  DialogScript script;
  script.Then([&](HWND h) {
    Press(h, CDxfImportDlg::kUnitCm);
    // Paging needs pieces, so the file is read before the piece view is switched on. The three
    // pieces have the indices 0 to 2 and paging starts at 0, where Previous is disabled.
    Press(h, CDxfImportDlg::kRefresh);
    Press(h, CDxfImportDlg::kShowByPiece);
    EXPECT_EQ(dlg.m_preview.m_showByPiece, 1);
    EXPECT_FALSE(Enabled(h, CDxfImportDlg::kPrevious));
    EXPECT_TRUE(Enabled(h, CDxfImportDlg::kNext));
    Press(h, CDxfImportDlg::kNext);
    EXPECT_TRUE(Enabled(h, CDxfImportDlg::kPrevious));
    EXPECT_TRUE(Enabled(h, CDxfImportDlg::kNext));
    Press(h, CDxfImportDlg::kNext);
    EXPECT_EQ(dlg.m_preview.m_currentPiece, 2);
    EXPECT_FALSE(Enabled(h, CDxfImportDlg::kNext)) << "the last piece";
    Press(h, CDxfImportDlg::kPrevious);
    EXPECT_EQ(dlg.m_preview.m_currentPiece, 1);
    EXPECT_TRUE(Enabled(h, CDxfImportDlg::kNext));
    // Piece 1 has a neighbour on both sides, so the buttons go off here because the piece view
    // ends, not because an end of the list was reached.
    Press(h, CDxfImportDlg::kShowByPiece);
    EXPECT_FALSE(Enabled(h, CDxfImportDlg::kPrevious));
    EXPECT_FALSE(Enabled(h, CDxfImportDlg::kNext));
    Press(h, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(script.Done());
}

// OK writes the 26 bytes, which the next dialog shows; Cancel after a refresh leaves
// them; a file that is missing keeps the dialog open and writes nothing.
TEST_F(DxfImportDlgTest, OkWritesTheSettingsAndCancelLeavesThem) {
  {
    // The blocks of this test run in a fixed order on one folder. The two failing cases come
    // first, while no settings file exists, so its absence shows that they wrote none.
    CDxfImportDlg dlg;
    dlg.m_fileName = (folder.Path() + "/in/missing.dxf").c_str();
    DialogScript script;
    script.Then([&](HWND h) {
      // The message box opens inside the press that follows, so its answer has to be waiting
      // already.
      MessageBoxHook::PushAnswer(IDOK);
      Press(h, IDOK);
      EXPECT_TRUE(::IsWindow(h)) << "a missing file keeps the dialog open";
      EXPECT_NE(std::string(MessageBoxHook::LastText()).find("missing.dxf"), std::string::npos);
      EXPECT_GE(MessageBoxHook::ShownCount(), 1);
      Press(h, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(folder.Has("Par/$$DxfImport2.par"));
  }
  const std::string path = File("coat.dxf", ThreePieces());
  {
    // A file that ends before its end is named by its line and keeps the dialog open;
    // the preview holds nothing of it.
    const std::string whole = ThreePieces();
    // Half the text ends well before the EOF group, and the cut may fall in the middle of a line.
    const std::string cut = whole.substr(0, whole.size() / 2);
    const std::string cutPath = File("cut.dxf", cut);
    CDxfImportDlg dlg;
    dlg.m_fileName = cutPath.c_str();
    DialogScript script;
    script.Then([&](HWND h) {
      // Refresh and OK both read the file, and both must refuse it. The hook is reset in each
      // round so that the text checked belongs to this press and not to the one before.
      for (int button : {int(CDxfImportDlg::kRefresh), int(IDOK)}) {
        MessageBoxHook::Reset();
        MessageBoxHook::PushAnswer(IDOK);
        Press(h, button);
        EXPECT_TRUE(::IsWindow(h));
        const std::string said = MessageBoxHook::LastText().Str();
        // An unfinished last line counts as a line. "0\nLI" holds one line end but two lines, so
        // one is added when the text does not end in a line end.
        const int lines = int(std::count(cut.begin(), cut.end(), '\n')) + (cut.back() != '\n' ? 1 : 0);
        EXPECT_NE(said.find("cut.dxf"), std::string::npos) << said;
        EXPECT_NE(said.find("ends at line " + std::to_string(lines) + " "), std::string::npos) << said;
        EXPECT_EQ(dlg.m_reader.GetPieceCount(), 0) << "nothing half read to show or convert";
      }
      Press(h, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(folder.Has("Par/$$DxfImport2.par"));
  }
  {
    CDxfImportDlg dlg;
    dlg.m_fileName = path.c_str();
    DialogScript script;
    script.Then([&](HWND h) {
      Press(h, CDxfImportDlg::kTypeAama);
      Press(h, CDxfImportDlg::kUnitCm);
      Press(h, CDxfImportDlg::kByCurve);
      ::SetDlgItemText(h, CDxfImportDlg::kSplitAngle, "20");
      ::SetDlgItemText(h, CDxfImportDlg::kSizeRatio, "0.5");
      Press(h, CDxfImportDlg::kConvertBySize);
      ::SetDlgItemText(h, CDxfImportDlg::kSizesPerFile, "2");
      Press(h, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_reader.GetPieceCount(), 3) << "the reader holds the pieces for the caller";
    // OK passes the dialog's choices on to the reader as well as to the file. The outline by curve
    // arrives there as curve mode 1.
    EXPECT_EQ(dlg.m_reader.m_convertBySize, 1);
    EXPECT_EQ(dlg.m_reader.m_sizesPerFile, 2);
    EXPECT_EQ(dlg.m_reader.m_curveMode, 1);
  }
  const std::string written = folder.Read("Par/$$DxfImport2.par");
  ASSERT_EQ(written.size(), kDxfImport2BytesV2);
  // Lists just the fields this dialog changed and leaves the others at their defaults. Since whole
  // blocks are compared, a stray value in show by piece or convert by piece fails as well.
  DxfImportSettings want;
  want.importType = kDxfImportAama;
  want.unit = kDxfUnitCm;
  want.outlineMode = 1;
  want.splitAngle = 20;
  want.sizeRatio = 0.5f;
  want.convertBySize = 1;
  want.sizesPerFile = 2;
  EXPECT_EQ(written, Bytes(DxfImportSettingsBytes(want)));
  {
    CDxfImportDlg dlg;
    dlg.m_fileName = path.c_str();
    DialogScript script;
    script.Then([&](HWND h) {
      EXPECT_TRUE(Checked(h, CDxfImportDlg::kTypeAama));
      EXPECT_TRUE(Checked(h, CDxfImportDlg::kByCurve));
      EXPECT_TRUE(Enabled(h, CDxfImportDlg::kSplitAngle));
      EXPECT_EQ(Text(h, CDxfImportDlg::kSplitAngle), "20");
      EXPECT_EQ(Text(h, CDxfImportDlg::kSizesPerFile), "2");
      EXPECT_TRUE(Checked(h, CDxfImportDlg::kConvertBySize));
      // The saved unit is centimetres. Switching to millimetres before the refresh makes sure that
      // a write by Refresh or Cancel would change the bytes compared below.
      Press(h, CDxfImportDlg::kUnitMm);
      Press(h, CDxfImportDlg::kRefresh);
      Press(h, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  EXPECT_EQ(folder.Read("Par/$$DxfImport2.par"), written);
}

TEST(DxfPreviewWndTest, RulerStepIsAnEighthToOneDigit) {
  struct Row {
    float width, step;
  };
  // An eighth of the width is rounded to its first digit: 100 gives 12.5 and so 10, 50 gives 6.25
  // and so 6, 1000 gives 125 and so 100. A half goes up, as 36 gives 4.5 and so 5. A width of 0
  // has no first digit and gives a step of 0.
  const Row rows[] = {{100, 10}, {50, 6}, {8, 1}, {36, 5}, {0.4f, 0.05f}, {1000, 100}, {0, 0}};
  for (const Row& row : rows) EXPECT_FLOAT_EQ(CDxfPreviewWnd::RulerStep(row.width), row.step) << row.width;
}

// The preview on a raster of its own: the pieces with the ruler along the lower left
// edge, written as a picture; one piece at a time; nothing at all without a piece.
TEST_F(DxfImportDlgTest, PreviewDrawsThePiecesAndTheRuler) {
  CDxfFileReader reader;
  // Unit and type are fixed before the read, since no dialog is there to settle them. With the
  // file in centimetres the preview's scale below is simply 1.
  reader.m_unit = kDxfUnitCm;
  reader.m_importType = kDxfImportAama;
  reader.LoadOptions();
  ASSERT_EQ(reader.Read(File("coat.dxf", ThreePieces()).c_str()), 0);
  reader.FinishPieces();
  ASSERT_EQ(reader.GetPieceCount(), 3);
  const CRect client(0, 0, 480, 360);
  // Each call draws on a fresh raster, so ink from one case cannot count in another. The pieces
  // come from the shared reader. The device is returned as a shared pointer because it has to
  // outlive the drawing context and the preview, which end with the call.
  auto draw = [&](int16_t byPiece, int16_t current) {
    auto device = std::make_shared<CRasterDevice>(client.Width(), client.Height(), kPaper);
    CDC dc(device);
    CDxfPreviewWnd preview;
    preview.m_reader = &reader;
    preview.m_scale = 1.0f;
    preview.m_showByPiece = byPiece;
    preview.m_currentPiece = current;
    preview.Draw(&dc, client);
    return device;
  };
  // Looks for one pixel that is not paper; the right and lower bounds are not included. For the
  // ruler check this means x 40 to 199 and y 324 to 359 of the 360 rows.
  auto inked = [](const CRasterDevice& d, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (d.PixelAt(x, y) != kPaper) return true;
    return false;
  };
  const auto all = draw(0, 0);
  // The folder has to exist before the picture is written. The call does no harm when an earlier
  // run has already made it.
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(all->WritePng((std::filesystem::current_path() / "pictures" / "dxf_import_preview.png").string()));
  EXPECT_TRUE(inked(*all, 0, 0, client.Width(), client.Height()));
  // The ruler's x axis runs along the bottom, 0.8 margin up: ink in the lowest tenth.
  EXPECT_TRUE(inked(*all, 40, client.Height() * 9 / 10, 200, client.Height()));
  const auto one = draw(1, 2);
  EXPECT_TRUE(inked(*one, 0, 0, client.Width(), client.Height()));
  const auto none = draw(1, 3);  // no piece at that index: no ruler either
  EXPECT_FALSE(inked(*none, 0, 0, client.Width(), client.Height()));
  // This reader has read no file. The preview is set up by hand here because the draw helper is
  // tied to the reader with three pieces.
  CDxfFileReader empty;
  CDxfPreviewWnd preview;
  preview.m_reader = &empty;
  preview.m_showByPiece = 1;
  auto device = std::make_shared<CRasterDevice>(client.Width(), client.Height(), kPaper);
  CDC dc(device);
  preview.Draw(&dc, client);
  EXPECT_FALSE(inked(*device, 0, 0, client.Width(), client.Height())) << "a file without pieces";
}
