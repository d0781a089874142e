// The running marker program on a private X server: File > Open shows the marker open
// dialog on a Data folder holding the sample ".Pxm", the sample laid, an old ".mrk" and an
// old ".mk1"/".mk2" pair; each highlighted in the dialog's list shows its preview, as the
// dialog run headless draws it. Each old marker opens
// converted and untitled, Save asks for a name and writes a ".Pxm", and that file opens
// again into the same marker (saved again, or the carry-over written at exit, equals it).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "markerdialogs/PexaMarkerOpenDlg.h"
#include "markerfiles/tests/Mk1WriterKit.h"
#include "markerfiles/tests/MrkWriterKit.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
// Last: Xlib's macros (through the kit).
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using namespace pexa_run;

std::string PairFile(const Mk1Fixture& f, bool index) {
  std::vector<uint8_t> mk1, mk2;
  WriteMk1Pair(f, mk1, mk2);
  const std::vector<uint8_t>& b = index ? mk1 : mk2;
  return std::string(b.begin(), b.end());
}

// An old ".mrk" of whole pieces (no split halves): the first lies in layer 1 on its
// style piece (style 1, piece 7, size 2) and opens; the second names a piece the style
// lacks and is dropped, which the open reports.
std::string OldMarker() {
  MrkFixture f;
  f.v.placed = 1;
  f.placed = {{"Front-L", 1, 1, 1, 1, 7, 2}, {"B-M", 1, 1, 1, 1, 2, 1}};
  const std::vector<uint8_t> bytes = MrkWriterKit(f).Write();
  return std::string(bytes.begin(), bytes.end());
}

// The Data folder's old markers beside the sample, the same in the headless folder
// and the running program's.
bool WriteOldMarkers(TempProgramFolder& data, const Mk1Fixture& pair) {
  return data.Write("Data/pair.mk1", PairFile(pair, true)) && data.Write("Data/pair.mk2", PairFile(pair, false)) &&
         data.Write("Data/old.mrk", OldMarker());
}

bool TypeIntoDialog(const std::string& display, const std::string& path) {
  return uitest::RunTool(display, "key ctrl+a BackSpace") &&
         uitest::RunTool(display, "type --delay 20 '" + path + "'") && uitest::RunTool(display, "key Return");
}

// The sample laid on the fabric by the program headless (the sample itself keeps
// every piece off the fabric, so its preview draws none): a ".Pxm" whose preview
// draws its pieces.
std::string LaidSample() {
  std::string laid;
  PexaFolder f;
  if (!f.Ok()) return laid;
  RunHeadless(f, [&](CPexaApp&, pexa::CMainFrame& frame) {
    if (CPexaView* view = frame.GetMainView()) laid = LaySample(*view, 1);
  });
  return laid;
}

// The markers highlighted in the Open dialog's list in turn, each under the file type
// (its place in the dialog's filter) that lists it.
struct Previewed {
  const char* name;
  int type;
  const char* tag;
};
constexpr Previewed kPreviewed[] = {
    {"Samples.pxm", 0, "pxm"}, {"laid.Pxm", 0, "laid"}, {"pair.mk1", 2, "mk1"}, {"old.mrk", 1, "mrk"}};

// Where the Open dialog lies on the screen, its controls, the preview's area (its frame
// with the pane and the information lines under it), and the dialog's pictures before
// any pick and after each, from the dialog run headless.
struct OpenDialogPlaces {
  CRect dialog, preview;
  CPoint types, ok;
  std::vector<CPoint> items;
  std::vector<bool> shown;
  std::vector<std::string> pictures;
};

OpenDialogPlaces OpenDialogHeadless(HWND h, const std::string& folder) {
  OpenDialogPlaces out;
  ::GetWindowRect(h, &out.dialog);
  auto* dlg = static_cast<CPexaMarkerOpenDlg*>(CWnd::FromHandlePermanent(h));
  if (dlg == nullptr) return out;
  const auto place = [h](int id) {
    CRect r;
    ::GetWindowRect(::GetDlgItem(h, id), &r);
    return r;
  };
  const CRect frame = place(CPexaMarkerOpenDlg::kIdPreview), info = place(CPexaMarkerOpenDlg::kIdInfo);
  out.preview.UnionRect(&frame, &info);
  out.types = place(kIdFileType).CenterPoint();
  out.ok = place(IDOK).CenterPoint();
  const auto picture = [&](const std::string& tag) {
    uitest::PumpDialogs();
    out.pictures.push_back(folder + "/pexa_open_headless_" + tag + ".png");
    if (!WriteWindowPng(h, out.pictures.back().c_str())) out.pictures.back().clear();
  };
  picture("empty");
  HWND list = ::GetDlgItem(h, kIdFileList), types = ::GetDlgItem(h, kIdFileType);
  for (const Previewed& p : kPreviewed) {
    ::SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(p.type), 0);
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(kIdFileType, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
    const int at = static_cast<int>(
        ::SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(p.name)));
    CRect item;
    if (at < 0 || ::SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)) != 0)
      return out;
    ::MapWindowPoints(list, nullptr, reinterpret_cast<LPPOINT>(&item), 2);
    out.items.push_back(item.CenterPoint());
    ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(kIdFileList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    out.shown.push_back(dlg->HasPreview());
    picture(p.tag);
  }
  return out;
}

// The part `r` (in its pixels) of a picture.
Picture Cut(const Picture& p, const CRect& r) {
  Picture out;
  out.width = r.Width();
  out.height = r.Height();
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) out.pixels.push_back(p.At(x, y));
  return out;
}

// How many pixels of the screen's area `r` two screenshots show otherwise.
size_t Differing(const Picture& a, const Picture& b, const CRect& r) {
  size_t n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += a.At(x, y) != b.At(x, y) ? 1 : 0;
  return n;
}

TEST(PexaOpenX11Test, MarkersPreviewInTheOpenDialogAndOldOnesSaveAsPexaMarkers) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const Mk1Fixture pair = Mk1SampleFixture(7);
  const std::string laid = LaidSample();
  ASSERT_FALSE(laid.empty()) << "the sample was not laid";
  MenuPath open, save, saveAs;
  CPoint fileMenu;
  OpenDialogPlaces places;
  {
    PexaFolder reference;
    ASSERT_TRUE(reference.Ok());
    ASSERT_TRUE(WriteOldMarkers(reference.data, pair));
    ASSERT_TRUE(reference.data.Write("Data/laid.Pxm", laid));
    RunHeadless(reference, [&](CPexaApp&, pexa::CMainFrame& frame) {
      open = FindMenuItem(frame.m_hWnd, 21002);
      save = FindMenuItem(frame.m_hWnd, 21003);
      saveAs = FindMenuItem(frame.m_hWnd, 21004);
      fileMenu = FileMenu(frame.m_hWnd);
      uitest::DialogScript script;
      script.Then([&](HWND h) {
        places = OpenDialogHeadless(h, pictures);
        ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
      });
      frame.SendMessage(WM_COMMAND, 21002, 0);
    });
  }
  ASSERT_GE(open.downs, 1);
  ASSERT_GE(save.downs, 1);
  ASSERT_GE(saveAs.downs, 1);
  ASSERT_EQ(places.items.size(), std::size(kPreviewed)) << "the headless dialog does not list every marker";
  EXPECT_EQ(places.shown, std::vector<bool>(std::size(kPreviewed), true)) << "a marker did not preview headless";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  ASSERT_TRUE(pexa.Start("Data/old.mrk", OldMarker())) << pexa.Log();
  ASSERT_TRUE(WriteOldMarkers(pexa.f.data, pair));
  ASSERT_TRUE(pexa.f.data.Write("Data/laid.Pxm", laid));
  const std::string display = server.Name();
  const auto settle = [&] { return uitest::WaitIdle(display); };
  const auto click = [&](CPoint at) { return uitest::RunTool(display, "mousemove " + Point(at) + " click 1") && settle(); };

  // The dialog where the headless one lay, its preview empty; then each marker picked
  // in the list of its file type (the type chosen with the keys in the dropped list).
  ASSERT_TRUE(ChooseFromMenu(display, open));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Open") > 0; })) << pexa.Log();
  ASSERT_TRUE(settle()) << "the program did not catch up";
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(vk_process::WindowPlace(display, "Open", &x, &y, &w, &h));
  ASSERT_EQ(CRect(x, y, x + w, y + h), places.dialog) << "the dialog lies elsewhere than headless";
  std::vector<std::string> shots = {pictures + "/pexa_open_dialog.png"};
  ASSERT_TRUE(uitest::WriteScreenPng(display, shots.back()));
  int type = 0;
  for (size_t i = 0; i < std::size(kPreviewed); ++i) {
    const Previewed& p = kPreviewed[i];
    SCOPED_TRACE(p.name);
    if (p.type != type) {
      ASSERT_TRUE(click(places.types));
      const int steps = std::abs(p.type - type);
      for (int k = 0; k < steps; ++k) ASSERT_TRUE(uitest::RunTool(display, p.type > type ? "key Down" : "key Up"));
      ASSERT_TRUE(uitest::RunTool(display, "key Return") && settle());
      type = p.type;
    }
    ASSERT_TRUE(click(places.items[i]));
    shots.push_back(pictures + "/pexa_open_preview_" + p.tag + ".png");
    ASSERT_TRUE(uitest::WriteScreenPng(display, shots.back()));
  }
  // Each preview as the headless dialog drew it, and each unlike the others.
  std::vector<Picture> seen;
  CRect area = places.preview;
  area.OffsetRect(-places.dialog.left, -places.dialog.top);
  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(shots[i]);
    seen.push_back(ReadPng(shots[i]));
    ASSERT_FALSE(places.pictures[i].empty());
    const Picture headless = Cut(ReadPng(places.pictures[i]), area);
    EXPECT_GE(SharePercent(seen.back(), places.preview, headless), 95) << "differs from " << places.pictures[i];
    EXPECT_GE(SharePercent(seen.back(), places.preview, headless, true), 90)
        << "draws otherwise than " << places.pictures[i];
  }
  // The same marker draws the same pixels; the old ".mrk"'s one piece is a thin line
  // of some 130 pixels.
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t k = i + 1; k < seen.size(); ++k)
      EXPECT_GE(Differing(seen[i], seen[k], places.preview), 100u) << shots[i] << " previews as " << shots[k];

  // OK opens the ".mrk" picked last: converted and untitled, with the message that
  // counts the piece dropped.
  ASSERT_TRUE(uitest::RunTool(display, "mousemove " + Point(places.ok) + " click 1"));
  ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(display, "Vekora") > 0; })) << pexa.Log();
  ASSERT_TRUE(settle()) << "the program did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_open_mrk_dropped.png"));
  ASSERT_TRUE(uitest::RunTool(display, "key Return"));
  ASSERT_TRUE(WaitFor(30s, [&] {
    return CountWindows(display, "Open") == 0 && CountWindows(display, "Vekora") == 0 &&
           CountWindows(display, "Pexa    ") == 0;
  })) << pexa.Log();
  ASSERT_TRUE(settle()) << "the program did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_open_mrk.png"));

  // Save asks for a name; the file opened again and saved under another gives the
  // same bytes.
  const auto saveThrough = [&](const MenuPath& command, const std::string& name) {
    const std::string path = pexa.f.data / ("Data/" + name);
    if (!ChooseFromMenu(display, command) || !WaitFor(20s, [&] { return CountWindows(display, "Save") > 0; }) ||
        !settle() || !TypeIntoDialog(display, path))
      return std::string();
    const std::string written = path + ".Pxm";
    if (!WaitFor(30s, [&] { return CountWindows(display, "Pexa    " + written) > 0; })) return std::string();
    return written;
  };
  const std::string fromOld = saveThrough(save, "fromold");
  ASSERT_FALSE(fromOld.empty()) << pexa.Log();
  const std::string oldBytes = ReadAll(fromOld);
  ASSERT_FALSE(oldBytes.empty());
  ASSERT_TRUE(ChooseFromMenu(display, open));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Open") > 0; })) << pexa.Log();
  ASSERT_TRUE(settle()) << "the program did not catch up";
  ASSERT_TRUE(TypeIntoDialog(display, fromOld));
  ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(display, "Open") == 0; })) << pexa.Log();
  ASSERT_TRUE(settle()) << "the program did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_open_mrk_saved.png"));
  const std::string again = saveThrough(saveAs, "again");
  ASSERT_FALSE(again.empty()) << pexa.Log();
  EXPECT_TRUE(ReadAll(again) == oldBytes) << "the reopened marker saves otherwise than its file";

  // Then the pair, typed: unchanged, the marker open gives way without a question.
  ASSERT_TRUE(ChooseFromMenu(display, open));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Open") > 0; })) << pexa.Log();
  ASSERT_TRUE(settle()) << "the program did not catch up";
  ASSERT_TRUE(TypeIntoDialog(display, pexa.f.data / "Data/pair.mk1"));
  // Opened untitled: the title names no file.
  ASSERT_TRUE(WaitFor(30s, [&] {
    return CountWindows(display, "Open") == 0 && CountWindows(display, "Pexa    ") == 0;
  })) << pexa.Log();
  ASSERT_TRUE(settle()) << "the program did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_open_mk1.png"));

  // Save asks for a name: "converted" is written as "converted.Pxm".
  const std::string saved = saveThrough(save, "converted");
  ASSERT_EQ(saved, pexa.f.data / "Data/converted.Pxm") << pexa.Log();
  const std::string bytes = ReadAll(saved);
  ASSERT_FALSE(bytes.empty());

  // Open it again: the same marker, now titled with its path.
  ASSERT_TRUE(ChooseFromMenu(display, open));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Open") > 0; })) << pexa.Log();
  ASSERT_TRUE(settle()) << "the program did not catch up";
  ASSERT_TRUE(TypeIntoDialog(display, saved));
  ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(display, "Open") == 0; })) << pexa.Log();
  ASSERT_TRUE(settle()) << "the program did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_open_saved.png"));
  EXPECT_TRUE(pexa.Exit(fileMenu)) << pexa.Log();
  EXPECT_TRUE(ReadAll(pexa.f.data / kCarryOver) == bytes) << "the reopened marker differs from its file";
}

}  // namespace

namespace {

// A carry-over that cannot be read is set aside at start-up, and the status bar names
// where it went; the program starts on an empty marker.
TEST(PexaCarryOverTest, AnUnreadableCarryOverSetAsideIsNamedInTheStatusBar) {
  PexaFolder f;
  ASSERT_TRUE(f.Ok());
  ASSERT_TRUE(f.data.Write(kCarryOver, std::string(300, '\x5a')));
  std::string said;
  RunHeadless(f, [&](CPexaApp&, pexa::CMainFrame& frame) { said = frame.m_statusBar.GetPaneText(0).GetString(); });
  const std::string aside = (f.data / kCarryOver) + ".bad";
  EXPECT_TRUE(fs::exists(aside));
  EXPECT_EQ(said, "The last marker could not be read; it was set aside as " + aside + ".");
}

}  // namespace
