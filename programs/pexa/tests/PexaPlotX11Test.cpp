// The marker program's plot end to end on a private X server, driven by xdotool: the
// built program on a folder of its own with one plotter that writes files, Output >
// Plot from its menu, the plot output dialog confirmed with Return, and the plot file
// arriving in the plotter's spool folder, read by hp2xx; and the hand-over to the print
// manager: both programs up on one folder and display, the plot spooled for a plotter
// the print manager serves, and its bytes arriving at that plotter's pseudo-terminal
// while the print manager lists the job with its progress. Screenshots are left in
// pictures/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "base/ParFile.h"
#include "devices/DevManager.h"
#include "devices/Plotter.h"
#include "devices/tests/PlotTestKit.h"
#include "devices/PlacedPiecePlot.h"
#include "marker/MarkerLayer.h"
#include "markerfiles/MarkerPlotShapes.h"
#include "pattern/ShapeGroup.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "nesting/NestRun.h"
#include "markerdialogs/PlotDialogs.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/lorn/tests/FarEnds.h"
#include "platform/ui/Display.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/PexaApp.h"
#include "shell/PlotOutputSettings.h"
#include "testkit/OutsideTool.h"
#include "testkit/ProgramProcess.h"
#include "testkit/TempProgramFolder.h"
// Last: Xlib's macros.
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using namespace pexa_run;

constexpr UINT kPlotCommand = 21049;

// The program's folder: the sample marker as the carry-over and the last marker, the
// statistics panel hidden, one plotter (the marker's current plotter) that writes
// files, and the plot output's stored answers: that plotter, to a file. The plotter
// "Files" writes into `spool`; the plotter "Pen" into its folder under HPGL, on the
// serial port COM1 that Ports.ini maps to `port`, served by the print manager, which
// is placed beside the marker program.
struct PlotFolder : PexaFolder {
  explicit PlotFolder(const char* plotter = "Files", std::string port = "") : name(plotter), port(std::move(port)) {}
  std::string name, port;
  fs::path spool;
  bool Served() const { return !port.empty(); }
  bool Ok() {
    if (!PexaFolder::Ok()) return false;
    if (Served() && (!vk_process::PlaceProgram(VK_LORN_PROGRAM, data / "lorn") ||
                     !data.Write("Ports.ini", "[Ports]\nCOM1=" + port + "\n") ||
                     !data.Write("Lorn.ini", "[Timing]\nProgressMs=300\nAfterJobMs=200\n")))
      return false;
    std::error_code ec;
    spool = Served() ? data / ("HPGL/" + name) : settings / "spool";
    fs::create_directories(spool, ec);
    if (ec) return false;

    CDevManager devices;
    auto* plotter = new CPlotter;
    plotter->m_name = name.c_str();
    plotter->m_toFile = 1;
    if (Served()) {
      plotter->m_port = "COM1";
      plotter->m_parity = "None";
      devices.m_extraPlotterNames = {name.c_str()};  // the print manager's plotters
    } else {
      plotter->m_spoolFolder = spool.c_str();
    }
    plotter->m_paperLength = 5000;
    plotter->m_paperWidth = 5000;
    devices.AddPlotter(plotter);
    devices.m_userPlotters.push_back(name.c_str());
    for (int16_t kind : {0, 1}) {
      devices.SelectPlotterKind(kind);
      devices.SetCurrentPlotter(name.c_str());
    }
    if (!devices.SaveDeviceFileAs((data / "Device.drv").c_str())) return false;
    PlotOutputSettings answers;
    std::snprintf(answers.plotterName, sizeof answers.plotterName, "%s", name.c_str());
    answers.toFile = 1;
    answers.askName = 0;
    return WritePlotOutputSettings((data / ("Par/" + std::string(kMarkerPlotSettingsName) + ".par")).c_str(), answers);
  }
};

std::vector<fs::path> PlotFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".plt") files.push_back(e.path());
  return files;
}

// Where the menu bar's popup holding the plot is and how many Down presses reach the
// item, as the program lays out its frame (headless, on the same folder and screen).
// With it, the sample's first layer laid on its bed by the internal nesting: the
// carry-over's bytes, for the program on the screen to start with.
struct MenuPlace {
  CPoint popup{-1, -1};
  int downs = -1;
  std::string laid;
  float reach[2] = {};  // the far corner of everything the plot draws
  std::string plotted;  // with `plotHeadless`: the plot file the command writes
  std::string said;     // and what it said, if anything
};

MenuPlace FindPlotItem(PlotFolder& f, bool plotHeadless = false) {
  MenuPlace out;
  RunHeadless(f, [&](CPexaApp&, pexa::CMainFrame& frame) {
    const MenuPath item = FindMenuItem(frame.m_hWnd, kPlotCommand);
    if (item.popup >= 0 && !item.bar.IsRectEmpty()) {
      out.popup = item.bar.CenterPoint();
      out.downs = item.downs;
    }
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    if (layer != nullptr && pexa::RunLayerStep(*layer, [](CMarkerLayer& l) {
          return nesting::RunInternalNesting(nullptr, *GetMarkerFile(), 1, l, 1, 1) == 0;
        })) {
      char path[kPathBufferSize] = {};
      CMarkerWorkspace::GetCarryOverPath(path);
      GetMarkerWorkspace()->SaveLastMarker();
      out.laid = vk_process::ReadFileBytes(path);
      CShapeGroupList groups;
      PlotContentOptions options;
      std::memcpy(&options, GetMarkerWorkspace()->GetOutputFlags(), sizeof options);
      float extent[4] = {};
      markerfiles::BuildMarkerPlotShapes(*GetMarkerFile(), "", GetMarkerWorkspace()->GetInfoBlockPosition(), options,
                                         layer, static_cast<int16_t>(layer->GetWidth()), groups, extent);
      const CBoundBox box = groups.GetBoundingBox();
      out.reach[0] = std::max(extent[2], box.xmax);
      out.reach[1] = std::max(extent[3], box.ymax);
      if (plotHeadless) {
        // The dialog's stored answers as they are; the file is taken and removed.
        uitest::DialogScript script;
        script.Then([](HWND dlg) { ::SendMessage(dlg, WM_COMMAND, IDOK, 0); });
        MessageBoxHook::Reset();
        MessageBoxHook::PushAnswer(IDOK);
        frame.SendMessage(WM_COMMAND, kPlotCommand, 0);
        if (MessageBoxHook::ShownCount() > 0) out.said = MessageBoxHook::LastText().GetString();
        for (const fs::path& file : PlotFiles(f.spool)) {
          out.plotted = vk_process::ReadFileBytes(file);
          fs::remove(file);
        }
      }
    }
  });
  return out;
}

// The marker's plot output lists the print queues named after a plotter: a private
// print system with one for the folder's plotter, which the programs started on the
// folder reach through their home folder's client settings.
bool ServeQueue(cupstest::PrivateCupsd& cupsd, PlotFolder& f) {
  if (!cupsd.Ready() || !cupsd.AddRawQueue(f.name.c_str())) return false;
  const fs::path socket = fs::path(cupsd.Output(f.name)).parent_path().parent_path() / "cups.sock";
  std::error_code ec;
  fs::create_directories(f.settings / ".cups", ec);
  return !ec && f.settings.Write(".cups/client.conf", "ServerName " + socket.string() + "\n");
}

// A machine without a print queue: the programs started on the folder, and this
// process while it lives, ask a print system that is not there (a socket no server
// listens on), so they know no queue.
struct NoQueue {
  explicit NoQueue(PlotFolder& f) : socket(f.settings / "no-cups.sock") {
    std::error_code ec;
    fs::create_directories(f.settings / ".cups", ec);
    ok = !ec && f.settings.Write(".cups/client.conf", "ServerName " + socket + "\n");
    cupsSetServer(socket.c_str());
  }
  ~NoQueue() { cupsSetServer(nullptr); }
  NoQueue(const NoQueue&) = delete;
  NoQueue& operator=(const NoQueue&) = delete;
  std::string socket;
  bool ok = false;
};

// Opens the popup at `popup` with the pointer, goes `downs` items down and takes a
// shot of the open menu.
bool ChooseFromMenu(const std::string& display, CPoint popup, int downs, const std::string& shot) {
  if (!OpenMenu(display, popup)) return false;
  for (int i = 0; i < downs; ++i)
    if (!uitest::RunTool(display, "key Down")) return false;
  if (!uitest::WaitIdle(display)) return false;
  return uitest::WriteScreenPng(display, shot) && uitest::RunTool(display, "key Return");
}

TEST(PexaPlotX11Test, PlotFromTheMenuWritesThePlotFileIntoTheSpoolFolder) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  PlotFolder f;
  ASSERT_TRUE(f.Ok());
  const MenuPlace place = FindPlotItem(f);
  ASSERT_GE(place.downs, 1) << "no menu item of the plot";
  ASSERT_FALSE(place.laid.empty()) << "the sample could not be laid";
  ASSERT_TRUE(f.data.Write("Par/sys$data.tem", place.laid));
  std::error_code ec;

  ASSERT_EQ(access(cupstest::kCupsd, X_OK), 0) << cupstest::kCupsd << " is needed (cups-daemon)";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(ServeQueue(cupsd, f)) << cupsd.Log();

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  const pid_t pid =
      vk_process::SpawnProgram({f.data / "pexa"}, server.Name(), f.settings.Path(), f.settings / "pexa.log");
  ASSERT_GT(pid, 0);
  vk_process::ProcessReaper reaper{pid};
  const auto log = [&] { return vk_process::ReadFileBytes(f.settings / "pexa.log"); };
  ASSERT_TRUE(WaitStarted(server.Name(), f.Title())) << log();

  const std::string pictures = vk_process::PictureFolder();
  ASSERT_TRUE(ChooseFromMenu(server.Name(), place.popup, place.downs, pictures + "/pexa_plot_menu.png"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Plot output") > 0; }))
      << "no plot output dialog; the program said:\n" << log();
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_plot_dialog.png"));
  EXPECT_TRUE(PlotFiles(f.spool).empty());
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(30s, [&] { return !PlotFiles(f.spool).empty(); })) << log();
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Plot output") == 0; }));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_plot_done.png"));

  const std::vector<fs::path> files = PlotFiles(f.spool);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename().string().rfind("[Pexa-Samples][", 0), 0u) << files[0];
  VK_SKIP_WITHOUT_TOOL("hp2xx");
  const std::string report = plottest::Hp2xx(files[0].string(), pictures + "/pexa_plot_x11_hp2xx.png");
  EXPECT_EQ(report.find("exit status"), std::string::npos) << report;
  EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos) << report;
  // True size: the laid layer's frame and table reach where the headless program
  // draws them, 400 plotter units a centimetre from the sheet's corner.
  std::smatch found;
  const std::regex range(R"(Coordinate range: \((-?\d+), (-?\d+)\) \.\.\. \((-?\d+), (-?\d+)\))");
  ASSERT_TRUE(std::regex_search(report, found, range)) << report;
  EXPECT_NEAR(std::stod(found[3]), place.reach[0] * 400, 2);
  EXPECT_NEAR(std::stod(found[4]), place.reach[1] * 400, 2);

  ::kill(pid, SIGTERM);
  EXPECT_GE(WaitExit(pid, 30s), 0);
  reaper.pid = -1;
}

// The hand-over on a machine without a print queue: the print manager serving "Pen"
// on COM1 (a pseudo-terminal the test holds) and the marker program started on the
// same folder and display; the plot from the marker's menu, the dialog offering the
// plotter that writes files, spooled for "Pen" arrives at the terminal byte for byte
// as the headless program writes it, the print manager lists it with its progress
// while the far end holds back, and the job's file is gone once it is sent.
TEST(PexaPlotX11Test, APlotHandedToThePrintManagerArrivesAtItsPlotter) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  lorntest::PtyFarEnd pty;
  ASSERT_TRUE(pty.Ok());
  PlotFolder f("Pen", pty.Path());
  ASSERT_TRUE(f.Ok());
  const NoQueue noQueue(f);
  ASSERT_TRUE(noQueue.ok);
  const MenuPlace place = FindPlotItem(f, true);
  ASSERT_GE(place.downs, 1) << "no menu item of the plot";
  ASSERT_FALSE(place.laid.empty()) << "the sample could not be laid";
  ASSERT_GT(place.plotted.size(), 1000u) << "the headless plot wrote no file: " << place.said;
  ASSERT_TRUE(f.data.Write("Par/sys$data.tem", place.laid));
  ASSERT_TRUE(PlotFiles(f.spool).empty());
  EXPECT_EQ(pty.ReceivedSize(), 0u);

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  const auto readLog = [&](const char* name) { return vk_process::ReadFileBytes(f.settings / name); };
  const pid_t lorn = vk_process::SpawnProgram({f.data / "lorn", "vekmain"}, server.Name(), f.settings.Path(),
                                              f.settings / "lorn.log");
  ASSERT_GT(lorn, 0);
  vk_process::ProcessReaper lornReaper{lorn};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(server.Name(), "Print Manager") > 0; })) << readLog("lorn.log");
  const pid_t pexa = vk_process::SpawnProgram({f.data / "pexa"}, server.Name(), f.settings.Path(),
                                              f.settings / "pexa.log");
  ASSERT_GT(pexa, 0);
  vk_process::ProcessReaper pexaReaper{pexa};
  ASSERT_TRUE(WaitStarted(server.Name(), f.Title())) << readLog("pexa.log");

  // The plotter takes half the job, then holds back: the job stays listed, part sent.
  const size_t half = place.plotted.size() / 2;
  pty.StopReadingAt(half);
  const std::string pictures = vk_process::PictureFolder();
  ASSERT_TRUE(ChooseFromMenu(server.Name(), place.popup, place.downs, pictures + "/handover_pexa_menu.png"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Plot output") > 0; })) << readLog("pexa.log");
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/handover_pexa_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(60s, [&] { return pty.ReceivedSize() >= half; }))
      << "the print manager sent " << pty.ReceivedSize() << " bytes; it said:\n" << readLog("lorn.log");
  const std::vector<fs::path> listed = PlotFiles(f.spool);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].filename().string().rfind("[Pexa-Samples][", 0), 0u) << listed[0];
  // The print manager's window in front, its job row showing the progress (as of its
  // last progress tick).
  uitest::RunTool(server.Name(), "search --name \"Print Manager\" windowraise");
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/handover_lorn_progress.png"));

  pty.SetReading(true);
  ASSERT_TRUE(pty.WaitFor(place.plotted.size(), 60000)) << pty.ReceivedSize() << " of " << place.plotted.size();
  ASSERT_TRUE(WaitFor(20s, [&] { return PlotFiles(f.spool).empty(); })) << "the sent job's file stayed";
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  EXPECT_EQ(pty.ReceivedSize(), place.plotted.size()) << "more came than the one job";
  EXPECT_TRUE(pty.Received() == place.plotted) << "the plotter got other bytes than the plot file's";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/handover_lorn_done.png"));

  for (const pid_t pid : {pexa, lorn}) ::kill(pid, SIGTERM);
  EXPECT_GE(WaitExit(pexa, 30s), 0);
  pexaReaper.pid = -1;
  EXPECT_GE(WaitExit(lorn, 30s), 0);
  lornReaper.pid = -1;
}

}  // namespace
