// The print manager headless: its menus and plotter windows, the plotter selection
// dialog, and the job windows sending to a pseudo-terminal (COM1) and a FIFO (LPT1)
// as the plotting programs hand jobs over through the spool folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "devices/HpglWriter.h"
#include "devices/tests/PlotTestKit.h"
#include "platform/ui/HeadlessDisplay.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/lorn/SelectPlotterDlg.h"
#include "programs/lorn/tests/FarEnds.h"
#include "programs/lorn/tests/LornFixture.h"
#include "testkit/EnglishTexts.h"

namespace {

namespace fs = std::filesystem;
using namespace lorntest;

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// A job put into a folder as the writers do: written under ".tmp", then renamed.
void HandOver(const std::string& folder, const std::string& name, const std::string& bytes, time_t when = 0) {
  const std::string tmp = folder + "/" + name.substr(0, name.size() - 4) + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  if (when != 0) {
    utimbuf t{when, when};
    ::utime(tmp.c_str(), &t);
  }
  ASSERT_EQ(std::rename(tmp.c_str(), (folder + "/" + name).c_str()), 0);
}

CString MenuText(HMENU menu, UINT id) {
  CString text;
  CMenu::FromHandle(menu)->GetMenuString(id, text, MF_BYCOMMAND);
  return text;
}

// Select Device's dialog: the offered plotters given added, then OK (or Cancel).
void ChooseInDialog(HWND dlg, const std::vector<std::string>& names, bool ok) {
  CWnd* d = CWnd::FromHandle(dlg);
  auto* offered = static_cast<CListBox*>(CWnd::FromHandle(::GetDlgItem(dlg, CSelectPlotterDlg::kOffered)));
  for (const std::string& n : names) {
    ASSERT_GE(offered->SelectString(-1, n.c_str()), 0) << n;
    d->SendMessage(WM_COMMAND, MAKEWPARAM(CSelectPlotterDlg::kAdd, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dlg, CSelectPlotterDlg::kAdd)));
  }
  d->SendMessage(WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
}

class LornAppTest : public LornTest {
 protected:
  void ServeOnPty(const std::string& extraPorts = "") {
    ASSERT_TRUE(m_pty.Ok());
    SetPorts("COM1=" + m_pty.Path() + "\n" + extraPorts);
  }
  std::string Folder(const char* plotter) { return ViewOf(plotter)->GetSpoolFolder().GetString(); }

  PtyFarEnd m_pty;
};

// With a tray host the print manager starts in the tray (no "vekmain" on the command
// line): its icon shows the window on a left press, and the tray menu's first item
// shows it too, its last ends the program.
TEST_F(LornAppTest, WithATrayHostItStartsHiddenWithItsIcon) {
  auto* display = dynamic_cast<CHeadlessDisplay*>(GetDisplay());
  ASSERT_NE(display, nullptr);
  display->SetTrayHost(true);
  struct HostOff {
    CHeadlessDisplay* d;
    ~HostOff() { d->SetTrayHost(false); }
  } off{display};
  WriteDevices({{"Pen", "COM1"}}, {"Pen"});
  ASSERT_TRUE(Start({}));
  HWND frame = Frame()->m_hWnd;
  EXPECT_FALSE(::IsWindowVisible(frame));
  const std::vector<STrayIconState> icons = TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].window, frame);
  EXPECT_EQ(icons[0].id, 123u);
  EXPECT_EQ(icons[0].callback, static_cast<UINT>(WM_USER + 500));
  EXPECT_STREQ(icons[0].tip, "Plotter");
  EXPECT_EQ(icons[0].picture.width, 16);
  EXPECT_NE(std::count(icons[0].picture.pixels.begin(), icons[0].picture.pixels.end(), kIconClear),
            static_cast<long>(icons[0].picture.pixels.size()));  // the program's icon, not an empty one

  ASSERT_TRUE(UiInput::TrayIconMouse(frame, 123, WM_LBUTTONDOWN, 1200, 1000));
  ASSERT_TRUE(Pump(5000, [&] { return ::IsWindowVisible(frame) != FALSE; }));
  // Minimised by the desktop, it goes back to the tray.
  ::SendMessage(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(::IsWindowVisible(frame));
  // The tray menu at the pointer: Down and Enter take its first item.
  auto press = [](UINT vk) {
    UiInput::Key(vk, true);
    UiInput::Key(vk, false);
  };
  press(VK_DOWN);
  press(VK_RETURN);
  ASSERT_TRUE(UiInput::TrayIconMouse(frame, 123, WM_RBUTTONUP, 1200, 1000));
  ASSERT_TRUE(Pump(5000, [&] { return ::IsWindowVisible(frame) != FALSE; }));
  // Its last item ends the program.
  press(VK_DOWN);
  press(VK_DOWN);
  press(VK_DOWN);
  press(VK_RETURN);
  ASSERT_TRUE(UiInput::TrayIconMouse(frame, 123, WM_RBUTTONUP, 1200, 1000));
  ASSERT_TRUE(Pump(5000, [&] { return !::IsWindow(frame); }));
  EXPECT_TRUE(TrayIcons().empty());
}

TEST_F(LornAppTest, WithoutATrayHostTheWindowShowsAndNoIconIsKept) {
  WriteDevices({{"Pen", "COM1"}}, {"Pen"});
  ASSERT_TRUE(Start({}));
  EXPECT_TRUE(::IsWindowVisible(Frame()->m_hWnd));
  EXPECT_FALSE(Frame()->HasTrayIcon());
  EXPECT_TRUE(TrayIcons().empty());
  // Without a tray a minimised window stays on the desktop's task list.
  ::SendMessage(Frame()->m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(::IsWindowVisible(Frame()->m_hWnd));
}

TEST_F(LornAppTest, EmptyPlotterListGivesTheIdleMenuAndNoWindow) {
  WriteDevices({{"Pen", "COM1"}}, {});
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Frame()->ShowsJobMenu());
  EXPECT_EQ(Frame()->CountPlotterWindows(), 0);
  HMENU menu = ::GetMenu(Frame()->m_hWnd);
  EXPECT_STREQ(MenuText(menu, lorn::kSelectDevice), "Select Device");
  EXPECT_TRUE(Frame()->m_idleBar.IsWindowVisible());
  EXPECT_FALSE(Frame()->m_jobBar.IsWindowVisible());
  // The status bar's prompts: the idle text, and a relabelled item's text.
  CString prompt;
  Frame()->GetMessageString(AFX_IDS_IDLEMESSAGE, prompt);
  EXPECT_STREQ(prompt, "Ready");
  Frame()->GetMessageString(lorn::kSelectDevice, prompt);
  EXPECT_STREQ(prompt, "Select Device");
  EXPECT_TRUE(Frame()->IsWindowVisible());  // no tray: the window shows
  // About: the version line of the program folder's version file.
  uitest::DialogScript script;
  script.Then([](HWND dlg) {
    EXPECT_STREQ(uitest::Text(dlg, 2325), "Version 1.0");
    CWnd::FromHandle(dlg)->SendMessage(WM_COMMAND, IDOK, 0);
  });
  m_app->OnAppAbout();
  EXPECT_EQ(script.Opened(), 1);
}

TEST_F(LornAppTest, SelectDeviceOpensOneWindowPerServedPlotterOnceAndClosingTheLastGoesIdle) {
  WriteDevices({{"Pen", "COM1"}, {"Cutter", "COM2"}, {"PRINT", "LPT1"}}, {});
  ASSERT_TRUE(Start());
  {
    uitest::DialogScript script;
    script.Then([](HWND dlg) { ChooseInDialog(dlg, {"Pen"}, false); });
    m_app->OnSelectDevice();
    EXPECT_EQ(script.Opened(), 1);
  }
  EXPECT_EQ(Frame()->CountPlotterWindows(), 0);  // Cancel: nothing
  EXPECT_TRUE(SavedServed().empty());
  for (int round = 0; round < 2; ++round) {
    uitest::DialogScript script;
    // The second time the list already holds both: adding them again keeps one each.
    script.Then([](HWND dlg) {
      auto* offered = static_cast<CListBox*>(CWnd::FromHandle(::GetDlgItem(dlg, CSelectPlotterDlg::kOffered)));
      EXPECT_EQ(offered->FindStringExact(-1, "PRINT"), -1);  // never offered
      ChooseInDialog(dlg, {"Pen", "Cutter", "Pen"}, true);
    });
    m_app->OnSelectDevice();
    EXPECT_EQ(Frame()->CountPlotterWindows(), 2) << round;
  }
  EXPECT_EQ(SavedServed(), (std::vector<CString>{"Cutter", "Pen"}));  // alphabetical
  EXPECT_TRUE(Frame()->ShowsJobMenu());
  EXPECT_STREQ(MenuText(::GetMenu(Frame()->m_hWnd), lorn::kPauseCommand), "Pause");
  EXPECT_TRUE(Frame()->m_jobBar.IsWindowVisible());
  EXPECT_FALSE(Frame()->m_idleBar.IsWindowVisible());
  for (CLornView* v : Views()) v->GetParentFrame()->DestroyWindow();
  Pump(0);
  EXPECT_EQ(Frame()->CountPlotterWindows(), 0);
  EXPECT_FALSE(Frame()->ShowsJobMenu());
  EXPECT_TRUE(Frame()->m_idleBar.IsWindowVisible());
}

TEST_F(LornAppTest, AStaleServedPlotterIsDroppedAndAnUnreadableDeviceFileIsNotOverwritten) {
  WriteDevices({{"Pen", "COM1"}, {"Old", "COM2"}}, {"Old", "Pen"});
  {
    // "Old" loses its user entry (the studio removed it); its record stays.
    CDevManager devices;
    ASSERT_TRUE(devices.LoadDeviceFileFrom((m_folder / "Device.drv").c_str()));
    devices.m_userPlotters = {"Pen"};
    ASSERT_TRUE(devices.SaveDeviceFileAs((m_folder / "Device.drv").c_str()));
  }
  ASSERT_TRUE(Start());
  {
    uitest::DialogScript script;
    script.Then([](HWND dlg) {
      auto* served = static_cast<CListBox*>(CWnd::FromHandle(::GetDlgItem(dlg, CSelectPlotterDlg::kServed)));
      EXPECT_EQ(served->GetCount(), 1);
      EXPECT_EQ(served->FindStringExact(-1, "Old"), -1);
      ChooseInDialog(dlg, {}, true);
    });
    m_app->OnSelectDevice();
  }
  EXPECT_EQ(SavedServed(), (std::vector<CString>{"Pen"}));
  const std::string kept = "not a device file";
  {
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      ASSERT_TRUE(m_folder.Write("Device.drv", kept));
      MessageBoxHook::PushAnswer(IDOK);
      CWnd::FromHandle(dlg)->SendMessage(WM_COMMAND, IDOK, 0);  // refused, with a message
      EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
      CWnd::FromHandle(dlg)->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    m_app->OnSelectDevice();
  }
  EXPECT_EQ(m_folder.Read("Device.drv"), kept);
}

// The rescan every ten seconds rebuilds the list: the rows the user chose stay chosen,
// found by their file when newer jobs push them down, so a Delete right after the
// rescan still deletes them.
TEST_F(LornAppTest, ChosenJobsStayChosenOverARescanAndDeleteRemovesThem) {
  WriteDevices({{"Pen", "XYZ1"}}, {"Pen"});
  ASSERT_TRUE(Start());
  CLornView* view = ViewOf("Pen");
  ASSERT_NE(view, nullptr);
  const std::string folder = Folder("Pen");
  HandOver(folder, "[old][h]1700000000.plt", "x", 1000);
  HandOver(folder, "[mid][h]1700000001.plt", "y", 2000);
  view->RefreshJobList();
  ASSERT_EQ(view->List().GetItemCount(), 2);
  view->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);  // "old", at the bottom
  HandOver(folder, "[new][h]1700000002.plt", "z", 3000);
  view->RefreshJobList();
  ASSERT_EQ(view->List().GetItemCount(), 3);
  std::vector<std::string> chosen;
  for (int row = view->List().GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = view->List().GetNextItem(row, LVNI_SELECTED))
    chosen.push_back(view->List().GetItemText(row, CLornView::kName).GetString());
  EXPECT_EQ(chosen, std::vector<std::string>{"old"});
  view->OnDelete();
  EXPECT_FALSE(fs::exists(folder + "/[old][h]1700000000.plt"));
  EXPECT_TRUE(fs::exists(folder + "/[mid][h]1700000001.plt"));
  EXPECT_TRUE(fs::exists(folder + "/[new][h]1700000002.plt"));
  // Nothing chosen stays nothing chosen.
  view->RefreshJobList();
  EXPECT_EQ(view->List().GetNextItem(-1, LVNI_SELECTED), -1);
}

TEST_F(LornAppTest, TheListShowsThePartsOfEachJobAndItsProgress) {
  WriteDevices({{"Pen", "XYZ1"}}, {"Pen"});
  ASSERT_TRUE(Start());
  CLornView* view = ViewOf("Pen");
  ASSERT_NE(view, nullptr);
  const std::string folder = Folder("Pen");
  HandOver(folder, "[a][b]1700000000_3.plt", "x", 1000);
  HandOver(folder, "plain.plt", "y", 2000);
  view->RefreshJobList();
  const std::vector<std::string> rows = Rows(view);
  ASSERT_EQ(rows.size(), 2u);
  // Newest first; the fallback name in columns 0 and 3.
  EXPECT_EQ(rows[0].rfind("VANDRO|Waiting|0 %|VANDRO|", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1], std::string("a|Waiting|0 %|b|") + CLornView::JobTimeOf("[a][b]1700000000.plt").GetString());

  // Progress from the writer's counters, in 64 bits.
  view->m_currentJobPath = (folder + "/[a][b]1700000000_3.plt").c_str();
  view->m_plotterName = "Pen";
  struct Case {
    int32_t total;
    uint32_t written;
    const char* shown;
  };
  WriteDevices({{"Pen", "COM1"}}, {"Pen"});  // no timer runs here: nothing is sent
  view->UpdateJobStates();
  for (const Case& c : {Case{200, 50, "25 %"}, Case{100000000, 50000000, "50 %"}, Case{2000000000, 1999999999, "99 %"}}) {
    view->m_serialWriter.m_total = c.total;
    view->m_serialWriter.m_written = c.written;
    view->UpdateProgress();
    EXPECT_STREQ(view->List().GetItemText(1, CLornView::kProgress), c.shown);
    EXPECT_STREQ(view->List().GetItemText(1, CLornView::kState), "Sending");
  }
  view->m_serialWriter.m_total = -1;
}

TEST_F(LornAppTest, APortOfAnotherKindStopsOnlyThatPlottersJobs) {
  ServeOnPty();
  WriteDevices({{"Odd", "XYZ1"}, {"Pen", "COM1"}}, {"Odd", "Pen"});
  ASSERT_TRUE(Start());
  const std::string odd = Folder("Odd"), pen = Folder("Pen");
  HandOver(odd, "[o][h]1700000000.plt", "odd job");
  const std::string bytes = RandomBytes(3000, 11);
  HandOver(pen, "[p][h]1700000000.plt", bytes);
  ASSERT_TRUE(Pump(60000, [&] { return m_pty.ReceivedSize() >= bytes.size() && !fs::exists(pen + "/[p][h]1700000000.plt"); }));
  EXPECT_EQ(m_pty.Received(), bytes);
  Pump(700);  // more rescans: still nothing for the odd port, and nothing said
  EXPECT_TRUE(fs::exists(odd + "/[o][h]1700000000.plt"));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(LornAppTest, JobsGoOldestFirstByteForByteAndTmpFilesAreNeverSent) {
  ServeOnPty();
  WriteDevices({{"Pen", "COM1"}}, {"Pen"});
  ASSERT_TRUE(Start());
  const std::string folder = Folder("Pen");
  const std::string older = RandomBytes(10 * 1024, 1), newer = RandomBytes(500, 2), partial = "IN;PU0,0;";
  // A job still being written: never touched.
  ASSERT_TRUE(m_folder.Write(fs::relative(folder + "/[w][h]1.tmp", m_folder.Path()).string(), partial));
  HandOver(folder, "[new][h]1700000100.plt", newer, 2000000000);
  HandOver(folder, "[j][H]1700000000.plt", older, 1000000000);
  ASSERT_TRUE(Pump(90000, [&] { return m_pty.ReceivedSize() >= older.size() + newer.size(); }));
  ASSERT_TRUE(Pump(30000, [&] { return !fs::exists(folder + "/[new][h]1700000100.plt"); }));
  EXPECT_EQ(m_pty.Received(), older + newer);
  EXPECT_FALSE(fs::exists(folder + "/[j][H]1700000000.plt"));
  EXPECT_EQ(m_folder.Read(fs::relative(folder + "/[w][h]1.tmp", m_folder.Path()).string()), partial);
}

TEST_F(LornAppTest, AJobOfTheHpglWriterIsSentAndRemoved) {
  ServeOnPty();
  WriteDevices({{"Pen", "COM1"}}, {"Pen"});
  ASSERT_TRUE(Start());
  CPlotter record;
  record.m_name = "Pen";
  const std::string folder = PlotterSpoolFolder(record).GetString();
  ASSERT_EQ(folder, Folder("Pen"));
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  groups.push_back(plottest::Square(0, 0, 100));
  CHpglWriter writer;
  writer.m_options[PlotOption::kDrawOutline2] = 1;
  const std::string job = folder + "/[Vekmain-shirt][PC]1700000000.plt";
  ASSERT_TRUE(writer.WritePieces(plottest::Pointers(groups), {plottest::Page(0, 0, 100, 100)}, record, job.c_str()));
  const std::string bytes = plottest::ReadFile(job);
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(Pump(60000, [&] { return m_pty.ReceivedSize() >= bytes.size() && !fs::exists(job); }));
  EXPECT_EQ(m_pty.Received(), bytes);
}

TEST_F(LornAppTest, PauseContinueAndDeleteFromTheView) {
  ServeOnPty();
  WriteDevices({{"Pen", "COM1"}}, {"Pen"});
  ASSERT_TRUE(Start());
  CLornView* view = ViewOf("Pen");
  const std::string folder = Folder("Pen");
  // The second job long enough to be caught while it is being sent.
  const std::string first = RandomBytes(20000, 3), second = RandomBytes(1000000, 4), third = RandomBytes(300, 5);
  HandOver(folder, "[1][h]1700000000.plt", first, 1000);
  HandOver(folder, "[2][h]1700000001.plt", second, 2000);
  HandOver(folder, "[3][h]1700000002.plt", third, 3000);
  ASSERT_TRUE(Pump(60000, [&] { return m_pty.ReceivedSize() > 1000; }));
  view->OnPause();
  Pump(400);
  const size_t held = m_pty.ReceivedSize();
  Pump(400);
  EXPECT_EQ(m_pty.ReceivedSize(), held);
  view->RefreshJobList();
  EXPECT_NE(Rows(view).back().find("|Paused|"), std::string::npos);
  view->OnContinue();
  ASSERT_TRUE(Pump(60000, [&] { return m_pty.ReceivedSize() >= first.size() + 100; }));
  // Pause, then Delete the job being sent: it goes, and the next one waits paused,
  // as the view shows it, until Continue.
  view->OnPause();
  view->RefreshJobList();
  ASSERT_EQ(view->List().GetItemCount(), 2);
  const int row = view->List().GetItemCount() - 1;  // the oldest: the one being sent
  EXPECT_STREQ(view->List().GetItemText(row, CLornView::kName), "2");
  view->List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  view->OnDelete();
  EXPECT_FALSE(fs::exists(folder + "/[2][h]1700000001.plt"));
  Pump(200);  // what was on its way before the delete
  const size_t afterDelete = m_pty.ReceivedSize();
  Pump(800);
  EXPECT_EQ(m_pty.ReceivedSize(), afterDelete);
  EXPECT_NE(view->m_currentJobPath.Find("[3]"), -1);
  view->OnContinue();
  ASSERT_TRUE(Pump(60000, [&] { return !fs::exists(folder + "/[3][h]1700000002.plt"); }));
  Pump(300);  // the last bytes on their way to the far end
  const std::string got = m_pty.Received();
  EXPECT_EQ(got.substr(0, first.size()), first);
  EXPECT_EQ(got.substr(got.size() - third.size()), third);
  EXPECT_EQ(second.compare(0, got.size() - first.size() - third.size(), got, first.size(),
                           got.size() - first.size() - third.size()),
            0);  // what went of the deleted job is its beginning
}

TEST_F(LornAppTest, AJobHeldByAClosedLineGoesOnFromTheNextByteOnContinue) {
  auto far = std::make_unique<PtyFarEnd>();
  ASSERT_TRUE(far->Ok());
  SetPorts("COM1=" + far->Path() + "\n");
  WriteDevices({{"Pen", "COM1"}}, {"Pen"});
  ASSERT_TRUE(Start());
  CLornView* view = ViewOf("Pen");
  const std::string folder = Folder("Pen");
  far->StopReadingAt(500);
  HandOver(folder, "[h][h]1700000000.plt", RandomBytes(30000, 6), 1000);
  HandOver(folder, "[n][h]1700000001.plt", "next", 2000);
  ASSERT_TRUE(Pump(60000, [&] { return far->ReceivedSize() >= 500; }));
  MessageBoxHook::PushAnswer(IDOK);
  far->CloseFar();
  ASSERT_TRUE(Pump(60000, [&] { return view->IsHeld(); }));
  Pump(500);
  view->RefreshJobList();
  EXPECT_NE(Rows(view).back().find("|Held: Continue or Delete|"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder + "/[h][h]1700000000.plt"));
  EXPECT_TRUE(fs::exists(folder + "/[n][h]1700000001.plt"));  // the queue waits behind it
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  // Delete of the held job lets the next one go.
  auto next = std::make_unique<PtyFarEnd>();
  SetPorts("COM1=" + next->Path() + "\n");
  view->List().SetItemState(view->List().GetItemCount() - 1, LVIS_SELECTED, LVIS_SELECTED);
  view->OnDelete();
  EXPECT_FALSE(view->IsHeld());
  ASSERT_TRUE(Pump(60000, [&] { return !fs::exists(folder + "/[n][h]1700000001.plt"); }));
  ASSERT_TRUE(next->WaitFor(4, 2000));
  EXPECT_EQ(next->Received(), "next");
}

TEST_F(LornAppTest, HeldParallelJobContinuesWhereItStopped) {
  FifoFarEnd fifo(m_folder / "lpt1.fifo");
  ASSERT_TRUE(fifo.Ok());
  SetPorts("LPT1=" + fifo.Path() + "\n");
  WriteDevices({{"Lpt", "LPT1"}}, {"Lpt"});
  ASSERT_TRUE(Start());
  CLornView* view = ViewOf("Lpt");
  const std::string bytes = RandomBytes(200000, 7);
  fifo.StopReadingAt(1000);
  HandOver(Folder("Lpt"), "[f][h]1700000000.plt", bytes);
  ASSERT_TRUE(Pump(60000, [&] { return fifo.ReceivedSize() >= 1000; }));
  MessageBoxHook::PushAnswer(IDOK);
  ASSERT_TRUE(Pump(60000, [&] { return view->IsHeld(); }));
  fifo.SetReading(true);
  Pump(300);
  view->OnContinue();
  ASSERT_TRUE(Pump(90000, [&] { return fifo.ReceivedSize() >= bytes.size() && !view->IsHeld() &&
                                       !fs::exists(Folder("Lpt") + "/[f][h]1700000000.plt"); }));
  EXPECT_EQ(fifo.Received(), bytes);  // not resent from its start
}

// Jobs of random lengths handed over to two served plotters while the program runs,
// with both far ends stalling now and then (each stall shorter than a write's time-out).
TEST_F(LornAppTest, NoJobLostUnderLoad) {
  FifoFarEnd fifo(m_folder / "lpt1.fifo");
  ASSERT_TRUE(fifo.Ok());
  ServeOnPty("LPT1=" + fifo.Path() + "\n");
  WriteDevices({{"Pen", "COM1"}, {"Lpt", "LPT1"}}, {"Lpt", "Pen"});
  ASSERT_TRUE(Start());
  const std::string folders[2] = {Folder("Pen"), Folder("Lpt")};
  FarEnd* ends[2] = {&m_pty, &fifo};
  constexpr int kJobs = 300;
  std::vector<std::string> expected[2];
  std::mt19937 rng(20261229);
  struct Job {
    int port;
    std::string name, bytes;
  };
  std::vector<Job> jobs;
  for (int i = 0; i < kJobs; ++i) {
    const int port = static_cast<int>(rng() % 2);
    char name[64];
    std::snprintf(name, sizeof name, "[job%04d][load]1700000000.plt", i);
    std::string bytes = RandomBytes(rng() % (64 * 1024 + 1), static_cast<unsigned>(i));
    expected[port].push_back(bytes);
    jobs.push_back({port, name, std::move(bytes)});
  }
  // Files still being written stay where they are, untouched.
  ASSERT_TRUE(m_folder.Write(fs::relative(folders[0] + "/[w][h]1.tmp", m_folder.Path()).string(), "pending"));
  std::atomic<bool> handedOver{false};
  std::thread producer([&] {
    std::mt19937 pace(7);
    for (const Job& j : jobs) {
      HandOver(folders[j.port], j.name, j.bytes);
      std::this_thread::sleep_for(std::chrono::milliseconds(pace() % 20));
    }
    handedOver = true;
  });
  std::thread staller([&] {
    std::mt19937 r(9);
    for (int i = 0; i < 12 && !handedOver; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300 + r() % 1500));
      FarEnd* end = ends[r() % 2];
      end->SetReading(false);
      // Well below a write's time-out, which would hold the job (as a plotter that
      // stopped taking data for good would).
      std::this_thread::sleep_for(std::chrono::milliseconds(100 + r() % 600));
      end->SetReading(true);
    }
  });
  size_t total = 0;
  for (const auto& list : expected)
    for (const auto& b : list) total += b.size();
  const bool done = Pump(400000, [&] {
    if (!handedOver || m_pty.ReceivedSize() + fifo.ReceivedSize() < total) return false;
    for (const std::string& f : folders)
      for (const auto& e : fs::directory_iterator(f))
        if (e.path().extension() == ".plt") return false;
    return true;
  });
  producer.join();
  staller.join();
  if (!done) {
    std::string state;
    for (CLornView* v : Views())
      state += std::string(v->m_plotterName.GetString()) + (v->IsHeld() ? " held" : "") + " current " +
               v->m_currentJobPath.GetString() + " busy " + std::to_string(v->m_serialWriter.m_busy) + "/" +
               std::to_string(v->m_parallelWriter.m_busy) + "; ";
    for (const std::string& f : folders)
      for (const auto& e : fs::directory_iterator(f)) state += e.path().filename().string() + " ";
    FAIL() << "received " << m_pty.ReceivedSize() << " + " << fifo.ReceivedSize() << " of " << total << ": " << state
           << " messages " << MessageBoxHook::ShownCount() << " " << MessageBoxHook::LastText().GetString();
  }
  for (int port = 0; port < 2; ++port) {
    std::string whole;
    for (const auto& b : expected[port]) whole += b;
    EXPECT_EQ(ends[port]->Received() == whole, true) << "port " << port;
  }
  for (CLornView* v : Views()) EXPECT_FALSE(v->IsHeld());
  EXPECT_EQ(m_folder.Read(fs::relative(folders[0] + "/[w][h]1.tmp", m_folder.Path()).string()), "pending");
}

}  // namespace

namespace {

// The English program shows English: every item of its menu, every caption and
// control text of its dialogs and the shared ones as it looks them up, and every text
// of the shared table.
TEST_F(LornTest, EveryMenuDialogAndTableTextIsEnglish) {
  ASSERT_TRUE(Start());
  int walked = 0;
  const std::vector<std::string> found = english_texts::WalkProgram(
      {::GetMenu(Frame()->m_hWnd)}, AfxGetResourceFolder().GetString(), m_folder.Path(), "", &walked);
  EXPECT_GT(walked, 0);
  EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
