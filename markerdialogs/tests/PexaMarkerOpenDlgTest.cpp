// The marker open dialog: where it starts, the preview's background, a marker read
// into the dialog's own marker with its information lines, what previews as nothing,
// and the window the pieces are shown in.
#include "markerdialogs/PexaMarkerOpenDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/tests/MarkerDialogKit.h"
#include "markerfiles/Mk1Converter.h"
#include "markerfiles/MrkFile.h"
#include "markerfiles/OldMarkerConvert.h"
#include "markerfiles/tests/Mk1WriterKit.h"
#include "markerfiles/tests/MrkWriterKit.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "shell/FileDialogLayout.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ProgramProcess.h"

namespace {

using markerdialogs_test::MarkerDialogTest;

// Checks the marker open dialog mostly without showing it: tests write marker files into the data
// folder, call ShowPreview with a path and look at the preview marker, the information text and
// the window computed for a pane. The last test runs the dialog modally and picks files in its
// list. Markers are compared through Bytes, by what they save.
class PexaMarkerOpenDlgTest : public MarkerDialogTest {
 protected:
  std::string Data(const char* name) const { return std::string(g_folders.Path(CDataFolders::kData)) + "/" + name; }
  // Saves into memory, so two markers count as equal when their files would be. The checks are
  // EXPECT because googletest's ASSERT macros cannot be used in a function that returns a value.
  static std::string Bytes(const CMarkerFile& file) {
    CFileStream out;
    EXPECT_TRUE(out.OpenMemory());
    EXPECT_EQ(file.Save(out), 0);
    const auto& b = out.Writer()->Bytes();
    return std::string(b.begin(), b.end());
  }
};

// A remembered folder counts if it exists; an empty or missing one falls back to the data folder.
// For the background a stored "0" gives white, while no entry, "1" and "16777215" give black.
TEST_F(PexaMarkerOpenDlgTest, StartFolderAndBackgroundFromTheSettings) {
  const std::string data = g_folders.Path(CDataFolders::kData);
  const std::string kept = folder / "Markers";
  std::filesystem::create_directories(kept);
  const struct {
    const char* remembered;  // Main.ini [LastOpened] PxmFile
    const char* backColor;   // Attribute.ini [Line] BackColor; null: none
    std::string start;
    COLORREF background;
  } rows[] = {
      {nullptr, nullptr, data, RGB(0, 0, 0)},
      {kept.c_str(), "0", kept, RGB(255, 255, 255)},
      {"/no/such/folder", "1", data, RGB(0, 0, 0)},
      {"", "16777215", data, RGB(0, 0, 0)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.start);
    // Both files go before each row, as a null entry writes nothing and would otherwise leave the
    // value of the row before in place.
    std::filesystem::remove(folder / "Main.ini");
    std::filesystem::remove(folder / "Attribute.ini");
    if (row.remembered) WritePrivateProfileString("LastOpened", "PxmFile", row.remembered, ProgramMainIni());
    if (row.backColor) WritePrivateProfileString("Line", "BackColor", row.backColor, ProgramAttributeIni());
    // Created after the settings are written, since the start folder and background are checked
    // straight after construction.
    CPexaMarkerOpenDlg dlg;
    EXPECT_EQ(std::string(dlg.m_ofn.lpstrInitialDir), row.start);
    EXPECT_EQ(dlg.Background(), row.background);
  }
}

TEST_F(PexaMarkerOpenDlgTest, APreviewReadsIntoItsOwnMarkerAndShowsTheHeaderTexts) {
  CMarkerFile sample;
  BuildSampleMarker(sample);
  sample.SetHeaderText(2, "");  // an empty text gives no line
  ASSERT_EQ(sample.SaveFile(Data("lay.PXM").c_str()), 0);
  BuildSampleMarker(g_markerFile);
  // The open marker's bytes before the preview. It still has header text 2, which the sample lost,
  // so a preview read into g_markerFile would show up as a difference.
  const std::string open = Bytes(g_markerFile);

  CPexaMarkerOpenDlg dlg;
  ASSERT_TRUE(dlg.ShowPreview(Data("lay.PXM").c_str()));
  // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
  EXPECT_TRUE(Bytes(dlg.PreviewMarker()) == Bytes(sample));
  EXPECT_TRUE(Bytes(g_markerFile) == open) << "the preview touched the open marker";
  // A title, a colon and the text, one line for header 1 and one for header 3; the emptied header
  // 2 adds no line, not even its title.
  EXPECT_EQ(dlg.InfoText(), MarkerText(969) + ": " + sample.GetHeaderText(1) + "\n" + MarkerText(823) + ": " +
                                sample.GetHeaderText(3) + "\n");
  // The pieces inside the fabric width, at full height from their left end.
  float box[4];
  // The box is left, top, right, bottom in marker units. A pane of 300 x 100 has to give a window
  // three times as wide as it is high, or the pieces would be distorted.
  dlg.PreviewWindow(300, 100, box);
  EXPECT_LT(box[0], box[2]);
  EXPECT_NEAR(box[2] - box[0], (box[3] - box[1]) * 3, 1e-3);

  // Nothing to show, each leaving no information: a folder, a missing file, a marker
  // cut short, an older kind.
  {
    // The inner block closes the stream, so the shortened file is complete on disk before the
    // dialog reads it.
    std::ofstream cut(Data("cut.pxm"), std::ios::binary);
    const std::string whole = Bytes(sample);
    cut << whole.substr(0, whole.size() / 3);
  }
  std::ofstream(Data("old.mrk"), std::ios::binary) << "old";
  // The folder comes first, straight after a good preview, so that a failed one has to clear the
  // marker and texts already shown.
  for (const std::string& path : {std::string(g_folders.Path(CDataFolders::kData)), Data("gone.pxm"), Data("cut.pxm"),
                                  Data("old.mrk")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(dlg.ShowPreview(path.c_str()));
    EXPECT_FALSE(dlg.HasPreview());
    EXPECT_EQ(dlg.InfoText(), "");
    // With no preview the window is cut from a default area 400 wide and 120 high: in a 200 x 100
    // pane the full height of 120 gives a width of 120 x 200 / 100 = 240.
    dlg.PreviewWindow(200, 100, box);
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[1], 0);
    EXPECT_EQ(box[2], 240) << "(0, 0, 400, 120) at full height";
    EXPECT_EQ(box[3], 120);
  }
  // Files that cannot be previewed are passed over silently, as a message would interrupt someone
  // moving through the list.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

// The expected markers are made here with the same converters and then compared with what the
// dialog previews.
TEST_F(PexaMarkerOpenDlgTest, OldMarkersPreviewConvertedAsTheyOpen) {
  // A ".mrk" and a ".mk1" pair preview as the marker their conversion gives.
  const std::vector<uint8_t> mrk = MrkWriterKit(MrkFixture{}).Write();
  std::ofstream(Data("old.MRK"), std::ios::binary).write(reinterpret_cast<const char*>(mrk.data()),
                                                        static_cast<std::streamsize>(mrk.size()));
  // Writes both halves, "pair.mk1" and "pair.mk2"; the preview and the converter are given just
  // the first path.
  ASSERT_TRUE(SaveMk1Pair(Mk1SampleFixture(), Data("pair")));
  CMrkFile read;
  ASSERT_EQ(read.LoadBytes(mrk), 0);
  CMarkerFile fromMrk;
  fromMrk.Reset();
  ConvertOldMarker(read, fromMrk);
  CMk1Converter pair;
  ASSERT_EQ(pair.LoadAndConvert(Data("pair.mk1").c_str()), 0);
  CMarkerFile fromMk1;
  fromMk1.Reset();
  // This conversion is given ten layers to fill, which is the number found in use in the preview
  // further down.
  fromMk1.CreateLayers(10, 120.0f, 1000.0f);
  ConvertOldMarkerMk1(pair, fromMk1);

  // Held in the program's 50 layers, as their saved files open again.
  auto held = [](const CMarkerFile& converted) {
    CMarkerFile marker;
    marker.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
    const std::string bytes = Bytes(converted);
    CFileStream in;
    EXPECT_TRUE(in.OpenBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(marker.Load(in), 0);
    return Bytes(marker);
  };
  CPexaMarkerOpenDlg dlg;
  ASSERT_TRUE(dlg.ShowPreview(Data("old.MRK").c_str()));
  EXPECT_TRUE(Bytes(dlg.PreviewMarker()) == held(fromMrk));
  ASSERT_TRUE(dlg.ShowPreview(Data("pair.mk1").c_str()));
  EXPECT_TRUE(Bytes(dlg.PreviewMarker()) == held(fromMk1));
  // Counted on the pair, the last one previewed: its ten layers are in use, the rest of the
  // preview marker's layers are not.
  int inUse = 0;
  for (int i = 0; i < dlg.PreviewMarker().GetLayerCount(); ++i) inUse += dlg.PreviewMarker().GetLayer(i)->IsInUse() != 0;
  EXPECT_EQ(inUse, 10);
  // The pieces' window: the laid rectangles from the fabric's start, at full height.
  float box[4];
  dlg.PreviewWindow(300, 100, box);
  EXPECT_NEAR(box[0], 5.0f, 1e-3);
  EXPECT_NEAR(box[1], 5.0f, 1e-3);
  // A pair without its ".mk2" previews as nothing.
  std::filesystem::remove(Data("pair.mk2"));
  EXPECT_FALSE(dlg.ShowPreview(Data("pair.mk1").c_str()));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(PexaMarkerOpenDlgTest, PickingAMarkerInTheListPreviewsItAndOkRemembersItsFolder) {
  CMarkerFile sample;
  BuildSampleMarker(sample);
  ASSERT_EQ(sample.SaveFile(Data("lay.Pxm").c_str()), 0);
  ASSERT_TRUE(SaveMk1Pair(Mk1SampleFixture(7), Data("pair")));
  const std::string picture = vk_process::PictureFolder() + "/marker_open_preview.png";
  uitest::DialogScript script;
  // Runs while DoModal below is open. The order of the picks matters: "lay.Pxm" is chosen last and
  // is the path OK returns.
  script.Then([&](HWND dlg) {
    HWND list = GetDlgItem(dlg, kIdFileList);
    auto pick = [&](const char* name) {
      // A start index of -1 searches the whole list from the top. A name that is not there gives
      // LB_ERR, which is -1 and fails the next check.
      const int at = static_cast<int>(
          SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)));
      EXPECT_GE(at, 0) << name;
      SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
      // LB_SETCURSEL does not notify the parent, so the selection change a user's click would
      // cause is sent by hand; the preview follows from it.
      SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    };
    auto* open = static_cast<CPexaMarkerOpenDlg*>(CWnd::FromHandle(dlg));
    // The old pair in the list: its converted pieces preview.
    pick("pair.mk1");
    EXPECT_TRUE(open->HasPreview());
    EXPECT_TRUE(WriteWindowPng(dlg, (vk_process::PictureFolder() + "/marker_open_preview_mk1.png").c_str()));

    CWnd* d = CWnd::FromHandle(dlg);
    const CRect box = ControlRect(d, CPexaMarkerOpenDlg::kIdPreview);
    EXPECT_EQ(box.left, ControlRect(d, kIdFileList).right + 10);
    const CRect info = ControlRect(d, CPexaMarkerOpenDlg::kIdInfo);
    EXPECT_EQ(info.left, box.left + 20);
    EXPECT_EQ(info.top, box.bottom + 10);
    pick("lay.Pxm");
    // Searching backwards from position 0 can match just at the start, so 0 means that the text
    // begins with the title of header 1.
    EXPECT_EQ(std::string(uitest::Text(dlg, CPexaMarkerOpenDlg::kIdInfo).GetString()).rfind(MarkerText(969).GetString(), 0), 0u);
    EXPECT_TRUE(WriteWindowPng(dlg, picture.c_str()));
    SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  CPexaMarkerOpenDlg dlg("New Pexa File (*.Pxm)|*.Pxm|Old File (*.mk1)|*.mk1|All Files (*.*)|*.*||");
  // Filter numbers start at 1, so 3 is "All Files". The first filter would leave out "pair.mk1",
  // and the second "lay.Pxm", and both are picked above.
  dlg.m_ofn.nFilterIndex = 3;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(std::string(dlg.GetPathName()), Data("lay.Pxm"));
  char remembered[260] = {};
  // The same entry the start folder is taken from, so the next dialog would open in this folder.
  // The empty default makes a missing entry fail the comparison.
  GetPrivateProfileString("LastOpened", "PxmFile", "", remembered, sizeof remembered, ProgramMainIni());
  EXPECT_EQ(std::string(remembered), std::string(g_folders.Path(CDataFolders::kData)));
}

}  // namespace
