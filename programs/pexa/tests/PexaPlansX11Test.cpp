// The marker plans and the material usage sheet in the running marker program on a
// private X server, driven by xdotool from the menus: the laid sample saved into plan
// slot 3 with a note, its pieces retracted, the plan recalled (the view shows the
// laying again); a count typed into the usage sheet, the sheet closed and opened
// again showing it, then printed to a private print system and its pages read back;
// the multi-fabric output, kept out of the main menu, chosen from the view's
// right-button menu. The dialogs' controls are found where the headless
// program, on a screen of the same size, lays them out. Screenshots are left in
// pictures/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "markerdialogs/MarkerPlansDlg.h"
#include "markerdialogs/MaterialUsageDlg.h"
#include "markerdialogs/MultiFabricPrint.h"
#include "markerviews/MarkerText.h"
#include "markerviews/PexaView.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/ContextPage.h"
// Last: Xlib's macros (through the kit).
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using namespace pexa_run;
using pexa_x11::Picture;
using pexa_x11::ReadPng;

struct Reference {
  std::string laid;
  CRect view;
  CPoint fileMenu;
  MenuPath plans, retract, usage;
  // Screen points of the dialogs' controls.
  CPoint slot3, note3, save, recall, plansClose;
  CPoint count, usageClose, usagePrint;
  std::string plansTitle, usageTitle, multiFabricTitle;
  // The print dialog's caption and the usage print's heading.
  std::string printTitle, usageHeading;
};

std::string TitleOf(HWND dlg) {
  char text[256] = {};
  ::GetWindowText(dlg, text, sizeof text);
  return text;
}

CPoint Centre(HWND dlg, int id) {
  CRect r;
  ::GetWindowRect(::GetDlgItem(dlg, id), &r);
  return r.CenterPoint();
}

Reference Headless() {
  Reference out;
  PexaFolder f;
  if (!f.Ok()) return out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    CPexaView* view = frame.GetMainView();
    if (view == nullptr || (out.laid = LaySample(*view, 1)).empty()) return;
    PumpHeadless(app);
    out.view = ScreenRect(*view);
    out.fileMenu = FileMenu(frame.m_hWnd);
    out.plans = FindMenuItem(frame.m_hWnd, 21005);
    out.retract = FindMenuItem(frame.m_hWnd, 21010);
    out.usage = FindMenuItem(frame.m_hWnd, 22954);
    uitest::DialogScript script;
    script
        .Then([&](HWND dlg) {
          out.slot3 = Centre(dlg, CMarkerPlansDlg::kFirstRadio + 2);
          out.note3 = Centre(dlg, CMarkerPlansDlg::kNoteIds[2]);
          out.save = Centre(dlg, CMarkerPlansDlg::kSave);
          out.recall = Centre(dlg, CMarkerPlansDlg::kRecall);
          out.plansClose = Centre(dlg, IDCANCEL);
          out.plansTitle = TitleOf(dlg);
          ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        })
        .Then([&](HWND dlg) {
          out.count = Centre(dlg, CMaterialUsageDlg::SectionEditId(0, 0, CMaterialUsageDlg::kCount));
          out.usageClose = Centre(dlg, IDCANCEL);
          out.usagePrint = Centre(dlg, CMaterialUsageDlg::kPrint);
          out.printTitle = AfxLoadText(64130).GetString();
          out.usageHeading = MarkerText(40741).GetString();
          out.usageTitle = TitleOf(dlg);
          ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        })
        .Then([&](HWND dlg) {
          out.multiFabricTitle = TitleOf(dlg);
          ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        });
    frame.SendMessage(WM_COMMAND, 21005, 0);
    frame.SendMessage(WM_COMMAND, 22954, 0);
    frame.SendMessage(WM_COMMAND, 21051, 0);
  });
  return out;
}

// The share (percent) of every third view pixel both ways that two screenshots show alike.
int SamePercent(const Picture& a, const Picture& b, const CRect& view) {
  int same = 0, all = 0;
  for (int y = view.top; y < view.bottom && y < a.height && y < b.height; y += 3)
    for (int x = view.left; x < view.right && x < a.width && x < b.width; x += 3) {
      ++all;
      same += a.At(x, y) == b.At(x, y) ? 1 : 0;
    }
  return all > 0 ? same * 100 / all : 0;
}

// The share (percent) of every third view pixel both ways that is not the view's
// background (its top-left pixel's colour): what the view draws.
int DrawnPercent(const Picture& p, const CRect& view) {
  if (view.left >= p.width || view.top >= p.height) return 0;
  const uint32_t back = p.At(view.left + 2, view.top + 2);
  int drawn = 0, all = 0;
  for (int y = view.top; y < view.bottom && y < p.height; y += 3)
    for (int x = view.left; x < view.right && x < p.width; x += 3) {
      ++all;
      drawn += p.At(x, y) != back ? 1 : 0;
    }
  return all > 0 ? drawn * 100 / all : 0;
}

// Waits until the usage form, whose first count cell is at `count`, is painted down to
// its footer row (the last label, "Issued", shows the face colour, not the white
// of a window not yet painted), leaving the screenshot in `shot`.
bool FormPainted(const std::string& display, CPoint count, const std::string& shot) {
  // The first count cell's centre is at client (207, 205), the last footer label's at (732, 525).
  const CPoint label(count.x + 732 - 207, count.y + 525 - 205);
  return WaitFor(
      15s,
      [&] {
        if (!uitest::WriteScreenPng(display, shot)) return false;
        const Picture p = ReadPng(shot);
        return label.x < p.width && label.y < p.height && p.At(label.x, label.y) != 0xFFFFFF;
      },
      300ms);
}

// The private print system's socket reached by the programs whose home folder is
// `home`, through their client settings there.
bool ServeHome(const cupstest::PrivateCupsd& cupsd, const std::filesystem::path& home) {
  const std::filesystem::path socket =
      std::filesystem::path(cupsd.Output("Paper")).parent_path().parent_path() / "cups.sock";
  std::error_code ec;
  std::filesystem::create_directories(home / ".cups", ec);
  std::ofstream out(home / ".cups/client.conf", std::ios::trunc);
  out << "ServerName " << socket.string() << "\n";
  return !ec && out.good();
}

// The pages of a PDF file as pdftotext reads them (form feeds between pages).
std::vector<std::string> PdfPages(const std::string& file) {
  const std::string text = file + ".txt";
  std::filesystem::remove(text);
  const std::string command = "/usr/bin/pdftotext '" + file + "' '" + text + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  std::vector<std::string> pages(1);
  for (char c : ReadAll(text)) {
    if (c == '\f') pages.emplace_back();
    else pages.back() += c;
  }
  if (pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
  return pages;
}

bool ClickAt(const std::string& display, CPoint p) {
  if (!uitest::RunTool(display, "mousemove " + Point(p))) return false;
  std::this_thread::sleep_for(100ms);
  const bool ok = uitest::RunTool(display, "click 1");
  std::this_thread::sleep_for(200ms);
  return ok;
}

TEST(PexaPlansX11Test, APlanSavedAndRecalledAndAUsageCountKeptFromTheMenus) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const Reference ref = Headless();
  ASSERT_FALSE(ref.laid.empty()) << "the headless program laid nothing";
  ASSERT_GE(ref.plans.downs, 1) << "no menu item of the marker plans";
  ASSERT_GE(ref.retract.downs, 1);
  ASSERT_GE(ref.usage.downs, 1);
  ASSERT_NE(ref.save, CPoint(0, 0));
  ASSERT_NE(ref.count, CPoint(0, 0));
  ASSERT_NE(ref.usagePrint, CPoint(0, 0));
  ASSERT_EQ(access(cupstest::kCupsd, X_OK), 0) << cupstest::kCupsd << " is needed (cups-daemon)";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Paper")) << cupsd.Log();

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  const std::string& display = server.Name();
  RunningPexa pexa{server};
  ASSERT_TRUE(ServeHome(cupsd, pexa.f.settings.Path()));
  ASSERT_TRUE(pexa.Start(kCarryOver, ref.laid)) << pexa.Log();
  const std::string pictures = PictureFolder();
  const std::string shotStart = pictures + "/pexa_plans_start.png";
  ASSERT_TRUE(uitest::WriteScreenPng(display, shotStart));
  const std::string slot = pexa.f.data / "Par/TempLayer3.lts";
  const std::string& plansTitle = ref.plansTitle;
  const std::string& usageTitle = ref.usageTitle;
  ASSERT_FALSE(plansTitle.empty());
  ASSERT_FALSE(usageTitle.empty());

  // Marker plans: slot 3 with a note, saved.
  ASSERT_TRUE(ChooseFromMenu(display, ref.plans));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, plansTitle) > 0; })) << pexa.Log();
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(ClickAt(display, ref.slot3));
  ASSERT_TRUE(ClickAt(display, ref.note3));
  ASSERT_TRUE(uitest::RunTool(display, "type --delay 30 'first try'"));
  ASSERT_TRUE(ClickAt(display, ref.save));
  ASSERT_TRUE(WaitFor(20s, [&] { return std::filesystem::exists(slot); })) << pexa.Log();
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_plans_saved.png"));
  EXPECT_NE(ReadAll(slot).find("first try"), std::string::npos);
  ASSERT_TRUE(ClickAt(display, ref.plansClose));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, plansTitle) == 0; }));

  // The pieces retracted: the view changes.
  ASSERT_TRUE(ChooseFromMenu(display, ref.retract));
  const std::string shotRetracted = pictures + "/pexa_plans_retracted.png";
  const Picture start = ReadPng(shotStart);
  Picture retracted;
  // Until the view shows the emptied fabric.
  EXPECT_TRUE(WaitFor(
      10s,
      [&] {
        retracted = uitest::WriteScreenPng(display, shotRetracted) ? ReadPng(shotRetracted) : Picture{};
        return DrawnPercent(retracted, ref.view) * 2 < DrawnPercent(start, ref.view);
      },
      300ms))
      << "the retract changed nothing on the screen";

  // Recall slot 3, answering the question with Return (Yes): the laying is back.
  ASSERT_TRUE(ChooseFromMenu(display, ref.plans));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, plansTitle) > 0; })) << pexa.Log();
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(ClickAt(display, ref.slot3));
  ASSERT_TRUE(ClickAt(display, ref.recall));
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_plans_question.png"));
  ASSERT_TRUE(uitest::RunTool(display, "key Return"));
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(ClickAt(display, ref.plansClose));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, plansTitle) == 0; }));
  // The view is fitted to the recalled layer again: it draws the pieces, as at the
  // start and unlike the emptied fabric.
  const std::string shotRecalled = pictures + "/pexa_plans_recalled.png";
  EXPECT_TRUE(WaitFor(
      10s,
      [&] {
        const Picture recalled = uitest::WriteScreenPng(display, shotRecalled) ? ReadPng(shotRecalled) : Picture{};
        return DrawnPercent(recalled, ref.view) > 2 * DrawnPercent(retracted, ref.view) + 1;
      },
      300ms))
      << "the recall did not bring the laying back";

  // The usage sheet: a count typed, closed, opened again showing it.
  ASSERT_TRUE(ChooseFromMenu(display, ref.usage));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, usageTitle) > 0; })) << pexa.Log();
  std::this_thread::sleep_for(300ms);
  const std::string shotOpened = pictures + "/pexa_usage_opened.png";
  ASSERT_TRUE(FormPainted(display, ref.count, shotOpened));
  ASSERT_TRUE(ClickAt(display, ref.count));
  ASSERT_TRUE(uitest::RunTool(display, "key ctrl+a"));
  ASSERT_TRUE(uitest::RunTool(display, "type --delay 30 '12'"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_usage_typed.png"));
  ASSERT_TRUE(ClickAt(display, ref.usageClose));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, usageTitle) == 0; }));
  ASSERT_TRUE(ChooseFromMenu(display, ref.usage));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, usageTitle) > 0; })) << pexa.Log();
  // The count's cell shows the typed count again, not what it showed first.
  const std::string shotReopened = pictures + "/pexa_usage_reopened.png";
  const CRect cell(ref.count.x - 30, ref.count.y - 7, ref.count.x + 30, ref.count.y + 7);
  const Picture opened = ReadPng(shotOpened);
  EXPECT_TRUE(WaitFor(
      10s,
      [&] {
        return uitest::WriteScreenPng(display, shotReopened) && SamePercent(opened, ReadPng(shotReopened), cell) < 100;
      },
      300ms))
      << "the count is not shown again";
  EXPECT_TRUE(FormPainted(display, ref.count, shotReopened));

  // Printed from the first page through the print dialog's first queue: every page
  // arrives, numbered, the typed count on the first.
  ASSERT_FALSE(ref.printTitle.empty());
  // The usage form's own button may bear the dialog's caption too.
  const int printWindows = CountWindows(display, ref.printTitle);
  ASSERT_TRUE(ClickAt(display, ref.usagePrint));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, ref.printTitle) > printWindows; })) << pexa.Log();
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_usage_print_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(display, "key Return"));
  std::vector<cupstest::Job> jobs;
  ASSERT_TRUE(WaitFor(30s, [&] { return !(jobs = cupsd.Jobs()).empty(); })) << pexa.Log() << cupsd.Log();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Pexa");
  int state = 0;
  const std::string pdf = cupsd.DeviceBytes(jobs[0].id, "Paper", &state);
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << pdf.substr(0, 40);
  const std::string pdfFile = pictures + "/pexa_usage_print.pdf";
  cupstest::WriteFile(pdfFile, pdf);
  if (access("/usr/bin/pdftotext", X_OK) == 0) {
    const std::vector<std::string> pages = PdfPages(pdfFile);
    ASSERT_FALSE(pages.empty());
    const std::string count = std::to_string(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_NE(pages[i].find(std::to_string(i + 1) + "/" + count), std::string::npos) << pages[i];
      EXPECT_NE(pages[i].find(ref.usageHeading), std::string::npos) << pages[i];
    }
    // The first section's row: width, length, the typed count and the usage (no factors yet).
    EXPECT_NE(pages[0].find("12 0.00"), std::string::npos) << pages[0];
  } else {
    ADD_FAILURE() << "/usr/bin/pdftotext (poppler-utils) reads the pages";
  }
  ASSERT_TRUE(ClickAt(display, ref.usageClose));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, usageTitle) == 0; }));

  // The multi-fabric output put on the right-button menu (as the customise page
  // writes it): a right click in the view and its first entry open the dialog.
  const std::string& multiTitle = ref.multiFabricTitle;
  ASSERT_FALSE(multiTitle.empty());
  const std::vector<uint8_t> menuFile = ContextMenuFileBytes({{21051, CString("Multi-fabric output")}});
  {
    const std::string menuPath = pexa.f.data / "Par/$$14508.par";
    std::ofstream out(menuPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(menuFile.data()), static_cast<std::streamsize>(menuFile.size()));
    ASSERT_TRUE(out.good());
  }
  ASSERT_TRUE(uitest::RunTool(display, "mousemove " + Point(ref.view.CenterPoint())));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(uitest::RunTool(display, "click 3"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_multifabric_menu.png"));
  ASSERT_TRUE(uitest::RunTool(display, "key Down Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, multiTitle) > 0; })) << pexa.Log();
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_multifabric_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(display, "key Escape"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, multiTitle) == 0; }));

  EXPECT_TRUE(pexa.Exit(ref.fileMenu)) << pexa.Log();
}

}  // namespace
