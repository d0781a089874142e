// The pattern open dialog: the file type from the type list's text, the style
// information under the preview, the preview of a picked file drawn from one read
// (a repaint reads nothing) with every kind of element (a plain DXF file is all
// polylines), and OK remembering the folder and the "without history" choice.
#include "dialogs/files/PatternOpenDlg.h"

#include <map>
#include <string>

#include "base/RecordLayout.h"
#include "dialogs/files/FilePreview.h"
#include "dialogs/files/tests/FilesTestKit.h"
#include "draw/DevicePainter.h"
#include "platform/sys/Files.h"
#include "platform/ui/Picture.h"

using uitest::DialogScript;

namespace {

class PatternOpenDlgTest : public filestest::FilesTest {};

TEST_F(PatternOpenDlgTest, TheFileTypeIsTheFirstWordOfTheTableInTheTypeText) {
  const struct {
    const char* text;
    int16_t type;
  } rows[] = {
      {"PAC Files(*.pac)", 1}, {"AAMA Files(*.dxf)", 2}, {"tiip files", 3},  {"DXF Files(*.dxf)", 4},
      {"HPGL", 5},             {"PLT Files(*.plt)", 5},  {"OUT Files(*.out)", 6}, {"PXM", 7},
      {"MRK", 8},              {"MK1", 9},               {"PA1", 10},        {"PA3", 11},
      {"PLT and OUT", 5},      {"All Files(*.*)", 1},    {"", 1},
  };
  for (const auto& row : rows) EXPECT_EQ(CPatternOpenDlg::DetectFileType(row.text), row.type) << row.text;
}

TEST_F(PatternOpenDlgTest, TheInfoTextHasALinePerFieldSet) {
  StyleInfoRecord r;
  r.season = 0;
  std::strcpy(r.author, "Ann");
  EXPECT_EQ(CPatternOpenDlg::InfoText(r), AfxLoadText(969) + ": Ann\n" + AfxLoadText(26) + ": " + AfxLoadText(28) + "\n");
  StyleInfoRecord s;
  std::strcpy(s.note, "lined");
  std::strcpy(s.style, "Coat");
  for (int16_t season : {-1, 4}) {
    s.season = season;
    EXPECT_EQ(CPatternOpenDlg::InfoText(s), AfxLoadText(80012) + ": Coat\n" + AfxLoadText(823) + ": lined\n");
  }
  EXPECT_EQ(CPatternOpenDlg::InfoText(StyleInfoRecord{}), AfxLoadText(26) + ": " + AfxLoadText(28) + "\n");
}

// A painter that keeps the label lines it is asked to write.
class LabelPainter : public CDevicePainter {
 public:
  void DrawTextHook(const float*, const uint8_t* record) override {
    const std::string text(reinterpret_cast<const char*>(record + TextRec::kText),
                           strnlen(reinterpret_cast<const char*>(record + TextRec::kText), TextRec::kTextRoom));
    const size_t colon = text.find(':');
    if (colon != std::string::npos) ++labels[text];
  }
  std::map<std::string, int> labels;
};

// The preview of a sample writes each piece's label once, for the size that writes
// it: all ten were written for one size, on the front's grain line.
TEST_F(PatternOpenDlgTest, ThePreviewLabelsEachPieceOnceForItsOwnSize) {
  CFilePreview preview;
  ASSERT_TRUE(preview.Load((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Skirt.pac").c_str(), CFilePreview::kPattern));
  LabelPainter painter;
  painter.m_lineHook = 1;
  preview.Draw(painter, CRect(0, 0, 400, 300));
  EXPECT_EQ(painter.labels, (std::map<std::string, int>{{"Back:Back 40", 1}, {"Front:Front 40", 1}}));
}

// How many pixels of the preview area differ from its ground.
int DrawnPixels(CPatternOpenDlg* d) {
  uitest::PumpDialogs();
  int w = 0, h = 0;
  const std::vector<DWORD> px = GetWindowPixels(d->PreviewArea()->m_hWnd, &w, &h);
  if (px.empty()) return 0;
  const DWORD ground = px[0];
  int n = 0;
  for (DWORD p : px) n += p != ground;
  return n;
}

void Pick(HWND dlg, const char* name) {
  HWND list = GetDlgItem(dlg, kIdFileList);
  const int at = static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)));
  ASSERT_GE(at, 0) << name;
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

TEST_F(PatternOpenDlgTest, APickedFileIsPreviewedFromOneReadAndOkKeepsTheChoices) {
  ASSERT_TRUE(CopyFile((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), (folder / "Data/Bodice.pac").c_str(), false));
  // A plain drawing: one closed polyline and nothing else.
  ASSERT_TRUE(folder.Write("Data/Plain.dxf",
                           "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n"
                           "0\nVERTEX\n8\n0\n10\n300\n20\n0\n0\nVERTEX\n8\n0\n10\n300\n20\n200\n0\nSEQEND\n8\n0\n"
                           "0\nENDSEC\n0\nEOF\n"));
  DialogScript script;
  script.Then([&](HWND dlg) {
    auto* d = static_cast<CPatternOpenDlg*>(CWnd::FromHandle(dlg));
    ShowWindow(dlg, SW_SHOW);
    EXPECT_EQ(uitest::Text(dlg, kIdFileFolder), CString((folder / "Data").c_str()));  // no folder remembered yet
    EXPECT_EQ(d->m_fileType, 1);
    EXPECT_EQ(DrawnPixels(d), 0);
    Pick(dlg, "Bodice.pac");
    WriteWindowPng(dlg, (std::string(VK_TEST_PROGRAM_DIR) + "/../files_open_preview.png").c_str());
    EXPECT_EQ(d->Preview().ReadCount(), 1);
    EXPECT_GT(DrawnPixels(d), 100);
    // Repaints draw from what was read.
    for (int i = 0; i < 3; ++i) {
      InvalidateRect(dlg, nullptr, TRUE);
      UpdateWindow(dlg);
    }
    EXPECT_EQ(d->Preview().ReadCount(), 1);
    // The DXF type: the polyline is the whole drawing.
    SendDlgItemMessage(dlg, kIdFileType, CB_SETCURSEL, 1, 0);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileType, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg, kIdFileType)));
    EXPECT_EQ(d->m_fileType, 4);
    EXPECT_EQ(uitest::Text(dlg, kIdFileName), "");
    MessageBoxHook::PushAnswer(IDOK);  // the importer's word on the file's unit
    Pick(dlg, "Plain.dxf");
    EXPECT_GT(DrawnPixels(d), 100);
    SendDlgItemMessage(dlg, CPatternOpenDlg::kIdWithoutHistory, BM_SETCHECK, BST_CHECKED, 0);
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CPatternOpenDlg d(TRUE, nullptr, nullptr, 6, "PAC Files(*.pac)|*.pac|DXF Files(*.dxf)|*.dxf||");
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(d.GetPathName(), CString((folder / "Data/Plain.dxf").c_str()));
  EXPECT_EQ(d.m_openWithoutHistory, 1);
  EXPECT_EQ(Ini("Main.ini", "LastOpened", "PacFile"), folder / "Data");

  // Cancelling leaves the choice at 0 and Main.ini as it was.
  WritePrivateProfileString("LastOpened", "PacFile", "/nowhere", (folder / "Main.ini").c_str());
  DialogScript cancel;
  cancel.Then([&](HWND dlg) { uitest::Click(GetDlgItem(dlg, IDCANCEL)); });
  CPatternOpenDlg again(TRUE, nullptr, nullptr, 6, "PAC Files(*.pac)|*.pac||");
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(again.m_openWithoutHistory, 0);
  EXPECT_EQ(Ini("Main.ini", "LastOpened", "PacFile"), "/nowhere");
}

}  // namespace
