// The marker program's dialogs in the running program on a private X server, driven by
// xdotool from the menus. The marker plans: the laid sample saved into plan slot 3
// with a note, its pieces retracted, the plan recalled (the view shows the laying
// again). The material usage sheet: a count typed, the sheet closed and opened again
// showing it, then printed to a private print system and its pages read back. The
// output settings with the solid cutting's parts cleared and shown so again; the
// fabric calculator with allowances typed; the multi-fabric output put on the view's
// right-button menu on the customise page, chosen there, two beds chosen and the
// preview opened; the system settings' Large Icon and the restart message. The
// dialogs' controls are found where the headless program, on a screen of the same
// size, lays them out; the program is waited for with the desktop's ping. Screenshots
// are left in pictures/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ParFile.h"
#include "markerdialogs/CalculatorDlgs.h"
#include "markerdialogs/MarkerPlansDlg.h"
#include "markerdialogs/MaterialUsageDlg.h"
#include "markerdialogs/MultiFabricPrint.h"
#include "markerdialogs/OutputSettingsDlg.h"
#include "markerviews/MarkerText.h"
#include "markerviews/PexaView.h"
#include "platform/sys/Profile.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "shell/AttrSheet.h"
#include "shell/ContextPage.h"
#include "shell/CustomizeSheet.h"
// Last: Xlib's macros (through the kit).
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using namespace pexa_run;
using pexa_x11::Picture;
using pexa_x11::ReadPng;

// The caption of the program's messages and questions.
constexpr const char* kMessageTitle = "^Vekora$";

struct Reference {
  std::string laid;
  CRect view;
  CPoint fileMenu;
  MenuPath plans, retract, usage;
  // Screen points of the dialogs' controls.
  CPoint slot3, note3, save, recall, plansClose;
  CPoint count, usageClose, usagePrint;
  std::string plansTitle, usageTitle;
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
        });
    frame.SendMessage(WM_COMMAND, 21005, 0);
    frame.SendMessage(WM_COMMAND, 22954, 0);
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

// The pointer moved to `p` and clicked, each step handled before the next.
bool ClickAt(const std::string& display, CPoint p, int button = 1) {
  return uitest::RunTool(display, "mousemove " + Point(p)) && uitest::WaitIdle(display) &&
         uitest::RunTool(display, "click " + std::to_string(button)) && uitest::WaitIdle(display);
}

// Input (xdotool's command line) that closes the window(s) named `title`, down to
// `left` of them: waited for until they are gone, then for the program to be idle (a
// window pinged as it goes would never answer).
bool CloseWith(const std::string& display, const std::string& input, const std::string& title, int left = 0) {
  return uitest::RunTool(display, input) && WaitFor(20s, [&] { return CountWindows(display, title) <= left; }) &&
         uitest::WaitIdle(display);
}

bool ClickToClose(const std::string& display, CPoint p, const std::string& title, int left = 0) {
  return uitest::RunTool(display, "mousemove " + Point(p)) && uitest::WaitIdle(display) &&
         CloseWith(display, "click 1", title, left);
}

// Keys or text sent with xdotool (`what` as its command line takes it), then handled.
bool Send(const std::string& display, const std::string& what) {
  return uitest::RunTool(display, what) && uitest::WaitIdle(display);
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
  ASSERT_TRUE(uitest::WaitIdle(display));
  ASSERT_TRUE(ClickAt(display, ref.slot3));
  ASSERT_TRUE(ClickAt(display, ref.note3));
  ASSERT_TRUE(uitest::RunTool(display, "type --delay 30 'first try'"));
  ASSERT_TRUE(ClickAt(display, ref.save));
  ASSERT_TRUE(WaitFor(20s, [&] { return std::filesystem::exists(slot); })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(display));
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_plans_saved.png"));
  EXPECT_NE(ReadAll(slot).find("first try"), std::string::npos);
  ASSERT_TRUE(ClickToClose(display, ref.plansClose, plansTitle));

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
  ASSERT_TRUE(uitest::WaitIdle(display));
  ASSERT_TRUE(ClickAt(display, ref.slot3));
  ASSERT_TRUE(ClickAt(display, ref.recall));
  ASSERT_TRUE(uitest::WaitIdle(display));
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_plans_question.png"));
  ASSERT_TRUE(CloseWith(display, "key Return", kMessageTitle));
  ASSERT_TRUE(ClickToClose(display, ref.plansClose, plansTitle));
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
  ASSERT_TRUE(uitest::WaitIdle(display));
  const std::string shotOpened = pictures + "/pexa_usage_opened.png";
  ASSERT_TRUE(FormPainted(display, ref.count, shotOpened));
  ASSERT_TRUE(ClickAt(display, ref.count));
  ASSERT_TRUE(uitest::RunTool(display, "key ctrl+a"));
  ASSERT_TRUE(uitest::RunTool(display, "type --delay 30 '12'"));
  ASSERT_TRUE(uitest::WaitIdle(display));
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_usage_typed.png"));
  ASSERT_TRUE(ClickToClose(display, ref.usageClose, usageTitle));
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
  ASSERT_TRUE(uitest::WaitIdle(display));
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_usage_print_dialog.png"));
  ASSERT_TRUE(CloseWith(display, "key Return", ref.printTitle, printWindows));
  std::vector<cupstest::Job> jobs;
  ASSERT_TRUE(WaitFor(30s, [&] { return !(jobs = cupsd.Jobs()).empty(); })) << pexa.Log() << cupsd.Log();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Pexa");
  int state = 0;
  const std::string pdf = cupsd.DeviceBytes(jobs[0].id, "Paper", &state);
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << pdf.substr(0, 40);
  const std::string pdfFile = pictures + "/pexa_usage_print.pdf";
  cupstest::WriteFile(pdfFile, pdf);
  // The first page as a picture, to look at.
  if (access("/usr/bin/pdftoppm", X_OK) == 0)
    EXPECT_EQ(std::system(("/usr/bin/pdftoppm -png -r 50 -f 1 -l 1 '" + pdfFile + "' '" + pictures +
                           "/pexa_usage_print'")
                              .c_str()),
              0);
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
  ASSERT_TRUE(ClickToClose(display, ref.usageClose, usageTitle));

  EXPECT_TRUE(pexa.Exit(ref.fileMenu)) << pexa.Log();
}

// ---- The output settings, the fabric calculator, the customised right-button menu
// with the multi-fabric output and its preview, and the system settings' Large Icon.

CRect WindowRectOf(HWND dlg, int id) {
  CRect r;
  ::GetWindowRect(id == 0 ? dlg : ::GetDlgItem(dlg, id), &r);
  return r;
}

CRect ClientOnScreen(HWND h) {
  CRect r;
  ::GetClientRect(h, &r);
  CPoint corner(0, 0);
  ::ClientToScreen(h, &corner);
  r.OffsetRect(corner);
  return r;
}

// The screen centre of row `row` of list box `list`.
CPoint ListRowCentre(HWND list, int row) {
  RECT r = {};
  ::SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  CPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ::ClientToScreen(list, &centre);
  return centre;
}

// The switches of the solid cutting: the box that turns it on and the three of its
// parts that are on when no settings file exists.
constexpr int kSolidCutting = 1084;
constexpr int kCuttingOn[] = {1041, 1040, 1070};
constexpr int kFirstWidthAllowance = 0, kFirstLengthAllowance = 2;

struct SettingsReference {
  std::string laid;
  CRect view;
  CPoint fileMenu;
  MenuPath output, calculator, customise, settings;
  // The output settings: the boxes' places, OK.
  std::string outputTitle;
  CRect solidCutting, cuttingOn[3], pieceByPiece;
  CPoint outputOk;
  // The fabric calculator: its client area on the screen, the allowance box, the first
  // width and length allowances, calculate and close; its pictures as it opens and
  // with the allowances typed and calculated, and the texts it then shows.
  std::string calculatorTitle;
  CRect calculatorClient;
  CPoint allowances, widthAllowance, lengthAllowance, calculate, calculatorClose;
  std::string widthBefore, lengthBefore, widthAfter, lengthAfter, resultAfter;
  // The customise sheet: the row of the menu holding the multi-fabric output, its
  // row among the commands, add and OK; the Down presses that reach the added entry
  // in the right-button menu.
  std::string customiseTitle;
  CPoint menuRow, commandRow, add, customiseOk;
  int addedDowns = 0;
  // The multi-fabric output: the first two fabrics' bed buttons and the beds they
  // then show, the bed choice's select all and OK, the sheet's rows and columns, the
  // preview button; the preview's pane.
  std::string multiTitle, bedTitle, previewTitle;
  CPoint bedButton[2], selectAll, bedOk, rows, columns, preview;
  std::string bedLabel[2];
  CRect previewPane;
  // The system settings: Large Icon, OK; the tool bar; the restart message's caption.
  std::string settingsTitle, restartTitle;
  CPoint largeIcon, settingsOk, restartOk;
  CRect toolBar;
};

SettingsReference SettingsHeadless(const std::string& pictures) {
  SettingsReference out;
  PexaFolder f;
  if (!f.Ok()) return out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    CPexaView* view = frame.GetMainView();
    if (view == nullptr || (out.laid = LaySample(*view, 1)).empty()) return;
    PumpHeadless(app);
    out.view = ScreenRect(*view);
    out.fileMenu = FileMenu(frame.m_hWnd);
    out.output = FindMenuItem(frame.m_hWnd, 21059);
    out.calculator = FindMenuItem(frame.m_hWnd, 21075);
    out.customise = FindMenuItem(frame.m_hWnd, 21091);
    out.settings = FindMenuItem(frame.m_hWnd, 21092);
    out.toolBar = ScreenRect(frame.m_toolBar);
    uitest::DialogScript script;
    script
        .Then([&](HWND dlg) {
          out.outputTitle = TitleOf(dlg);
          out.solidCutting = WindowRectOf(dlg, kSolidCutting);
          for (int i = 0; i < 3; ++i) out.cuttingOn[i] = WindowRectOf(dlg, kCuttingOn[i]);
          out.pieceByPiece = WindowRectOf(dlg, COutputSettingsDlg::kPieceByPiece);
          out.outputOk = Centre(dlg, IDOK);
          ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        })
        .Then([&](HWND dlg) {
          using C = CFabricCalcDlg;
          out.calculatorTitle = TitleOf(dlg);
          out.calculatorClient = ClientOnScreen(dlg);
          out.allowances = Centre(dlg, C::kAllowances);
          out.widthAllowance = Centre(dlg, C::kAllowEdits[kFirstWidthAllowance]);
          out.lengthAllowance = Centre(dlg, C::kAllowEdits[kFirstLengthAllowance]);
          out.calculate = Centre(dlg, C::kCalculate);
          out.calculatorClose = Centre(dlg, IDOK);
          out.widthBefore = uitest::Text(dlg, C::kWidth).GetString();
          out.lengthBefore = uitest::Text(dlg, C::kLength).GetString();
          uitest::PumpDialogs();
          WriteWindowPng(dlg, (pictures + "/pexa_calculator_headless_opened.png").c_str());
          // As the user below: the box, 2 inches and 18 inches typed (the edits
          // losing the focus update the width and length), calculate.
          uitest::Click(::GetDlgItem(dlg, C::kAllowances));
          ::SetDlgItemText(dlg, C::kAllowEdits[kFirstWidthAllowance], "2");
          ::SetDlgItemText(dlg, C::kAllowEdits[kFirstLengthAllowance], "18");
          if (auto* calc = dynamic_cast<C*>(CWnd::FromHandlePermanent(dlg))) calc->UpdateWidthAndLength();
          uitest::Click(::GetDlgItem(dlg, C::kCalculate));
          uitest::PumpDialogs();
          out.widthAfter = uitest::Text(dlg, C::kWidth).GetString();
          out.lengthAfter = uitest::Text(dlg, C::kLength).GetString();
          out.resultAfter = uitest::Text(dlg, C::kResult).GetString();
          WriteWindowPng(dlg, (pictures + "/pexa_calculator_headless_allowed.png").c_str());
          ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
        })
        .Then([&](HWND dlg) {
          out.customiseTitle = TitleOf(dlg);
          out.customiseOk = Centre(dlg, IDOK);
          auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dlg));
          auto* page = sheet != nullptr ? dynamic_cast<CContextPage*>(sheet->GetPage(0)) : nullptr;
          if (page == nullptr) return;
          const HWND menus = ::GetDlgItem(page->m_hWnd, CContextPage::kMenus);
          const HWND commands = ::GetDlgItem(page->m_hWnd, CContextPage::kCommands);
          for (int m = 0, n = static_cast<int>(::SendMessage(menus, LB_GETCOUNT, 0, 0)); m < n && out.addedDowns == 0;
               ++m) {
            ::SendMessage(menus, LB_SETCURSEL, static_cast<WPARAM>(m), 0);
            page->OnMenuChange();
            for (int c = 0, k = static_cast<int>(::SendMessage(commands, LB_GETCOUNT, 0, 0)); c < k; ++c) {
              if (::SendMessage(commands, LB_GETITEMDATA, static_cast<WPARAM>(c), 0) != 21051) continue;
              out.menuRow = ListRowCentre(menus, m);
              out.commandRow = ListRowCentre(commands, c);
              ::SendMessage(commands, LB_SETCURSEL, static_cast<WPARAM>(c), 0);
              page->OnAdd();
              for (const ContextMenuEntry& e : page->Entries()) out.addedDowns += e.id > 0 ? 1 : 0;
              break;
            }
          }
          out.add = Centre(page->m_hWnd, CContextPage::kAdd);
          ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        })
        .Then([&](HWND dlg) {
          using M = CMultiFabricPrintDlg;
          out.multiTitle = TitleOf(dlg);
          out.rows = Centre(dlg, M::kRowsEdit);
          out.columns = Centre(dlg, M::kColumnsEdit);
          out.preview = Centre(dlg, M::kPreview);
          for (int row = 0; row < 2; ++row) {
            out.bedButton[row] = Centre(dlg, M::kFirstBedButton + row);
            ::SendMessage(dlg, WM_COMMAND, M::kFirstBedButton + row, 0);
            out.bedLabel[row] = uitest::Text(dlg, M::kFirstBedLabel + row).GetString();
          }
          ::SetDlgItemText(dlg, M::kRowsEdit, "2");
          ::SetDlgItemText(dlg, M::kColumnsEdit, "3");
          ::SendMessage(dlg, WM_COMMAND, M::kPreview, 0);
          ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        })
        .Then([&](HWND dlg) {
          out.bedTitle = TitleOf(dlg);
          out.selectAll = Centre(dlg, CBedChoiceDlg::kSelectAll);
          out.bedOk = Centre(dlg, IDOK);
          ::SendMessage(dlg, WM_COMMAND, CBedChoiceDlg::kSelectAll, 0);
          ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
        })
        .Then([&](HWND dlg) {
          ::SendMessage(dlg, WM_COMMAND, CBedChoiceDlg::kSelectAll, 0);
          ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
        })
        .Then([&](HWND dlg) {
          out.previewTitle = TitleOf(dlg);
          out.previewPane = WindowRectOf(dlg, pexa::CPrintPreviewDlg::kPane);
          ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        })
        .Then([&](HWND dlg) {
          out.settingsTitle = TitleOf(dlg);
          out.settingsOk = Centre(dlg, IDOK);
          auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dlg));
          if (sheet != nullptr && sheet->GetPage(0) != nullptr)
            out.largeIcon = Centre(sheet->GetPage(0)->m_hWnd, CFontPage::MarkerForm::kLargeIcon);
          ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
        })
        .Then([&](HWND box) {
          out.restartTitle = TitleOf(box);
          out.restartOk = Centre(box, IDOK);
          ::SendMessage(box, WM_COMMAND, IDOK, 0);
        });
    frame.SendMessage(WM_COMMAND, 21059, 0);
    frame.SendMessage(WM_COMMAND, 21075, 0);
    frame.SendMessage(WM_COMMAND, 21091, 0);
    frame.SendMessage(WM_COMMAND, 21051, 0);
    frame.SendMessage(WM_COMMAND, 21092, 0);
  });
  return out;
}

// The share (percent) of the pixels of `r` that two screenshots show alike, every one.
int SameIn(const Picture& a, const Picture& b, const CRect& r) {
  int same = 0, all = 0;
  for (int y = r.top; y < r.bottom && y < a.height && y < b.height; ++y)
    for (int x = r.left; x < r.right && x < a.width && x < b.width; ++x) {
      ++all;
      same += a.At(x, y) == b.At(x, y) ? 1 : 0;
    }
  return all > 0 ? same * 100 / all : 0;
}

// A check box's square: the left end of its control, as high as the control.
CRect BoxSquare(const CRect& control) {
  const int side = std::min(control.Height(), 16);
  const int top = control.top + (control.Height() - side) / 2;
  return CRect(control.left, top, control.left + side, top + side);
}

// The pixels of `r` of one colour.
int CountColour(const Picture& p, const CRect& r, uint32_t colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom && y < p.height; ++y)
    for (int x = r.left; x < r.right && x < p.width; ++x) n += p.At(x, y) == colour ? 1 : 0;
  return n;
}

std::string Ini(const std::string& file, const char* section, const char* key) {
  char out[64] = {};
  GetPrivateProfileString(section, key, "<none>", out, sizeof out, file.c_str());
  return out;
}

TEST(PexaPlansX11Test, OutputSettingsCalculatorCustomisedMenuPreviewAndLargeIconFromTheMenus) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const SettingsReference ref = SettingsHeadless(pictures);
  ASSERT_FALSE(ref.laid.empty()) << "the headless program laid nothing";
  for (const MenuPath* path : {&ref.output, &ref.calculator, &ref.customise, &ref.settings})
    ASSERT_GE(path->downs, 1) << "a command without its menu item";
  for (const std::string* title : {&ref.outputTitle, &ref.calculatorTitle, &ref.customiseTitle, &ref.multiTitle,
                                   &ref.bedTitle, &ref.previewTitle, &ref.settingsTitle, &ref.restartTitle})
    ASSERT_FALSE(title->empty()) << "a dialog did not open headless";
  ASSERT_GT(ref.addedDowns, 1) << "the multi-fabric output is not offered on the customise page";
  // Each of the sample's two fabrics has a bed with pieces.
  EXPECT_EQ(ref.bedLabel[0], "1 ");
  EXPECT_EQ(ref.bedLabel[1], "1 ");
  ASSERT_NE(ref.largeIcon, CPoint(0, 0));
  ASSERT_NE(ref.widthAfter, ref.widthBefore);
  ASSERT_NE(ref.lengthAfter, ref.lengthBefore);
  // The allowances as the calculator adds them: 2 inches to the width, 18 inches (half
  // a yard) to the length.
  EXPECT_NEAR(std::atof(ref.widthAfter.c_str()) - std::atof(ref.widthBefore.c_str()), 2.0, 0.011);
  EXPECT_NEAR(std::atof(ref.lengthAfter.c_str()) - std::atof(ref.lengthBefore.c_str()), 0.5, 0.011);
  EXPECT_NEAR(std::atof(ref.resultAfter.c_str()),
              std::atof(ref.widthAfter.c_str()) * std::atof(ref.lengthAfter.c_str()) * CFabricCalcDlg::kFirstConversion,
              1e-6);
  // The preview sizes its pages to the printer's: a private print system serves both runs.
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
  const std::string shotStart = pictures + "/pexa_settings_start.png";
  ASSERT_TRUE(uitest::WriteScreenPng(display, shotStart));
  auto shoot = [&](const std::string& name) {
    const std::string path = pictures + "/" + name + ".png";
    EXPECT_TRUE(uitest::WriteScreenPng(display, path));
    return ReadPng(path);
  };
  auto open = [&](const MenuPath& path, const std::string& title) {
    return ChooseFromMenu(display, path) && WaitFor(20s, [&] { return CountWindows(display, title) > 0; }) &&
           uitest::WaitIdle(display);
  };

  // Output settings: the solid cutting on with its three parts that are on cleared,
  // OK; the file holds them and, with none of seam line, net line and specified
  // elements cut, the cutting order 0; opened again the boxes show what was left.
  ASSERT_TRUE(open(ref.output, ref.outputTitle)) << pexa.Log();
  const Picture outputOpened = shoot("pexa_output_settings_opened");
  ASSERT_TRUE(ClickAt(display, ref.solidCutting.CenterPoint()));
  for (const CRect& box : ref.cuttingOn) ASSERT_TRUE(ClickAt(display, box.CenterPoint()));
  const Picture outputCleared = shoot("pexa_output_settings_cleared");
  ASSERT_TRUE(ClickToClose(display, ref.outputOk, ref.outputTitle));
  {
    int16_t words[COutputSettingsDlg::kOutWords] = {};
    const std::string file = pexa.f.data / "Par/$$PexaOutFlag.par";
    const std::string bytes = ReadAll(file);
    ASSERT_EQ(bytes.size(), sizeof words) << file;
    std::memcpy(words, bytes.data(), sizeof words);
    EXPECT_EQ(words[21], 1) << "solid cutting";
    for (int w : {22, 23, 26}) EXPECT_EQ(words[w], 0) << "word " << w;
    EXPECT_EQ(words[28], 0) << "the cutting order without anything cut";
  }
  ASSERT_TRUE(open(ref.output, ref.outputTitle)) << pexa.Log();
  const Picture outputReopened = shoot("pexa_output_settings_reopened");
  for (const CRect* box : {&ref.solidCutting, &ref.cuttingOn[0], &ref.cuttingOn[1], &ref.cuttingOn[2]}) {
    SCOPED_TRACE(Point(box->TopLeft()));
    EXPECT_EQ(SameIn(outputReopened, outputCleared, BoxSquare(*box)), 100) << "the box shows otherwise than left";
    EXPECT_LT(SameIn(outputReopened, outputOpened, BoxSquare(*box)), 100) << "the box shows what it showed first";
  }
  // Piece by piece, checked for the order 0, unlike when it was left.
  EXPECT_LT(SameIn(outputReopened, outputCleared, BoxSquare(ref.pieceByPiece)), 100);
  ASSERT_TRUE(CloseWith(display, "key Escape", ref.outputTitle));

  // The fabric calculator: the allowance box, 2 inches of width and 18 of length
  // typed, calculate: the form shows what the headless one shows with the same input.
  ASSERT_TRUE(open(ref.calculator, ref.calculatorTitle)) << pexa.Log();
  const std::string calculatorOpened = pictures + "/pexa_calculator_opened.png";
  ASSERT_TRUE(uitest::WriteScreenPng(display, calculatorOpened));
  ExpectShown(calculatorOpened, ref.calculatorClient, pictures + "/pexa_calculator_headless_opened.png");
  ASSERT_TRUE(ClickAt(display, ref.allowances));
  ASSERT_TRUE(ClickAt(display, ref.widthAllowance));
  ASSERT_TRUE(Send(display, "key ctrl+a"));
  ASSERT_TRUE(Send(display, "type --delay 30 '2'"));
  ASSERT_TRUE(ClickAt(display, ref.lengthAllowance));
  ASSERT_TRUE(Send(display, "key ctrl+a"));
  ASSERT_TRUE(Send(display, "type --delay 30 '18'"));
  ASSERT_TRUE(ClickAt(display, ref.calculate));
  const std::string calculatorAllowed = pictures + "/pexa_calculator_allowed.png";
  ASSERT_TRUE(uitest::WriteScreenPng(display, calculatorAllowed));
  ExpectShownAndChanged(calculatorAllowed, ref.calculatorClient, pictures + "/pexa_calculator_headless_allowed.png",
                        pictures + "/pexa_calculator_headless_opened.png");
  ASSERT_TRUE(ClickToClose(display, ref.calculatorClose, ref.calculatorTitle));

  // The customise sheet: the multi-fabric output added to the right-button menu, OK;
  // the file holds the default menu and it last.
  ASSERT_TRUE(open(ref.customise, ref.customiseTitle)) << pexa.Log();
  ASSERT_TRUE(ClickAt(display, ref.menuRow));
  ASSERT_TRUE(ClickAt(display, ref.commandRow));
  ASSERT_TRUE(ClickAt(display, ref.add));
  shoot("pexa_customise_added");
  ASSERT_TRUE(ClickToClose(display, ref.customiseOk, ref.customiseTitle));
  {
    std::vector<ContextMenuEntry> entries;
    ASSERT_GE(ReadContextMenuFile((pexa.f.data / "Par/$$14508.par").c_str(), &entries), 0);
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries.back().id, 21051);
  }
  // A right click in the view shows it last; chosen, it opens the multi-fabric output.
  ASSERT_TRUE(ClickAt(display, ref.view.CenterPoint(), 3));
  shoot("pexa_customised_menu");
  for (int i = 0; i < ref.addedDowns; ++i) ASSERT_TRUE(uitest::RunTool(display, "key Down"));
  ASSERT_TRUE(uitest::RunTool(display, "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, ref.multiTitle) > 0; })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(display));

  // The beds of both fabrics chosen, the sheet of 2 rows by 3 columns, the preview
  // opened: six white pages parted by red lines, the first bed's pieces drawn in the
  // upper row of pages, the second's in the lower.
  for (const CPoint& button : ref.bedButton) {
    ASSERT_TRUE(ClickAt(display, button));
    ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, ref.bedTitle) > 0; })) << pexa.Log();
    ASSERT_TRUE(uitest::WaitIdle(display));
    ASSERT_TRUE(ClickAt(display, ref.selectAll));
    ASSERT_TRUE(ClickToClose(display, ref.bedOk, ref.bedTitle));
  }
  for (const auto& [edit, text] : {std::pair{ref.rows, "2"}, std::pair{ref.columns, "3"}}) {
    ASSERT_TRUE(ClickAt(display, edit));
    ASSERT_TRUE(Send(display, "key ctrl+a"));
    ASSERT_TRUE(Send(display, std::string("type --delay 30 '") + text + "'"));
  }
  shoot("pexa_multifabric_chosen");
  // The preview bears the output dialog's caption.
  const int previews = CountWindows(display, ref.previewTitle);
  ASSERT_TRUE(ClickAt(display, ref.preview));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, ref.previewTitle) > previews; })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(display));
  const Picture preview = shoot("pexa_multifabric_preview");
  const CRect& pane = ref.previewPane;
  EXPECT_GT(CountColour(preview, pane, 0xFF0000), pane.Height() / 2) << "no red lines between the pages";
  EXPECT_GT(CountColour(preview, pane, 0xFFFFFF), pane.Width() * pane.Height() / 10) << "no white pages";
  // Pieces: what is neither the pane's grey, the pages' white and hatch nor a red line.
  auto pieces = [&](const CRect& r) {
    return r.Width() * r.Height() - CountColour(preview, r, 0xFF0000) - CountColour(preview, r, 0xFFFFFF) -
           CountColour(preview, r, 0xE0E0E0) - CountColour(preview, r, preview.At(pane.left + 1, pane.top + 1));
  };
  const int middle = pane.top + pane.Height() / 2;
  EXPECT_GT(pieces(CRect(pane.left, pane.top, pane.right, middle)), 500) << "the first bed is not drawn";
  EXPECT_GT(pieces(CRect(pane.left, middle, pane.right, pane.bottom)), 500) << "the second bed is not drawn";
  ASSERT_TRUE(CloseWith(display, "key Escape", ref.previewTitle, previews));
  ASSERT_TRUE(CloseWith(display, "key Escape", ref.multiTitle));

  // The system settings: Large Icon checked is written at once; OK asks for a restart.
  ASSERT_TRUE(open(ref.settings, ref.settingsTitle)) << pexa.Log();
  const Picture started = ReadPng(shotStart);
  ASSERT_TRUE(ClickAt(display, ref.largeIcon));
  EXPECT_EQ(Ini(pexa.f.data / "Main.ini", "ToolBars", "LargeIcon"), "1");
  const int boxes = CountWindows(display, ref.restartTitle);
  ASSERT_TRUE(ClickToClose(display, ref.settingsOk, ref.settingsTitle));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, ref.restartTitle) > boxes; })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(display));
  shoot("pexa_large_icon_restart");
  ASSERT_TRUE(ClickToClose(display, ref.restartOk, ref.restartTitle, boxes));
  EXPECT_EQ(Ini(pexa.f.data / "Main.ini", "ToolBars", "LargeIcon"), "1");
  // The images are set again at the sizes they had (large is the program's only form):
  // the tool bar shows its buttons as before.
  const Picture after = shoot("pexa_large_icon");
  ASSERT_GT(ref.toolBar.Width() * ref.toolBar.Height(), 0);
  EXPECT_GE(SameIn(after, started, ref.toolBar), 99) << "the rebuilt tool bar lost its images";

  EXPECT_TRUE(pexa.Exit(ref.fileMenu)) << pexa.Log();
}

}  // namespace
