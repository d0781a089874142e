// The device set-up sheets driven headless as a user works them: the digitizer key
// test over a real pseudo-terminal pair, adding and changing digitizers, adding,
// changing and calibrating plotters, and the device configuration page; what they
// store is read back from the device file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/TextTable.h"
#include "devices/DevConfigPage.h"
#include "devices/DevManager.h"
#include "devices/DigitizerPages.h"
#include "devices/HpglWriter.h"
#include "devices/PlotDialogPort.h"
#include "devices/PlotterPages.h"
#include "devices/tests/PlotTestKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/PtyPair.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/OutsideTool.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

using namespace uitest;
using namespace DigitizerFields;

namespace {

using Clock = std::chrono::steady_clock;

CString TextOf(int number) { return AfxLoadText(number); }

// Serves messages (dialog keys too) for at most `ms`, or until `done` holds.
template <class Done>
bool Serve(int ms, Done done) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    PumpDialogs();
    if (done()) return true;
    MsgWaitForMultipleObjects(0, nullptr, false, 10, QS_ALLINPUT);
  }
  return done();
}
void ServeFor(int ms) {
  Serve(ms, [] { return false; });
}

void SetText(HWND page, int id, const char* text) { SetDlgItemText(page, id, text); }

// The text of the entry chosen in a list, "<none>" when no entry is chosen.
std::string Chosen(HWND page, int id) {
  const LRESULT at = SendDlgItemMessage(page, id, CB_GETCURSEL, 0, 0);
  if (at < 0) return "<none>";
  char text[64] = {};
  SendDlgItemMessage(page, id, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
  return text;
}

class DevicePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    AfxSetTextSource(&ProgramText);
    ASSERT_TRUE(folder.Ok());
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    // The folder's device file: the default plotter, offered for choice; the tests
    // list their own digitizers, so the default tablet model is taken out first.
    g_devManager.SelectPlotterKind(0);
    ASSERT_TRUE(g_devManager.LoadDeviceFile());
    for (int i = g_devManager.GetDigitizerCount() - 1; i >= 0; --i)
      g_devManager.DeleteDigitizer(g_devManager.GetDigitizerAt(i)->m_name);
    g_devManager.m_userDigitizers.clear();
    g_devManager.SetCurrentDigitizer("");
    ASSERT_TRUE(g_devManager.SaveDeviceFile());
  }
  void TearDown() override {
    MessageBoxHook::Reset();
    AfxSetTextSource(nullptr);
  }
  // The device file as another program would read it.
  static void Reread(CDevManager& m) { ASSERT_TRUE(m.LoadDeviceFileFrom((std::string(g_folders.Path(CDataFolders::kProgram)) + "/Device.drv").c_str())); }

  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
};

// The digitizer sheet with its two pages, destroyed with the test.
struct DigitizerSheet {
  CDigitizerSheet sheet{""};
  CDigitizerPage modify;
  CAddDigitPage add;
  DigitizerSheet() {
    sheet.AddPage(&modify);
    sheet.AddPage(&add);
  }
  ~DigitizerSheet() {
    if (sheet.m_hWnd) sheet.DestroyWindow();
  }
};

// ---------------------------------------------------------------------------
// Digitizer key test

TEST_F(DevicePagesTest, KeyTestOverAPseudoTerminalLearnsTheRecordLayout) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  ASSERT_TRUE(folder.Write("Ports.ini", "[Ports]\nCOM1=" + pty.Path() + "\n"));
  DigitizerSheet s;
  ASSERT_TRUE(s.sheet.Create());
  ASSERT_TRUE(s.sheet.SetActivePage(1));
  const HWND page = s.add.m_hWnd;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page, 2060), "COM1");  // the defaults
  EXPECT_EQ(Text(page, 2079), "1000");
  Click(GetDlgItem(page, 1225));  // Test Key
  ASSERT_TRUE(Serve(10000, [&] { return s.add.Reader().IsRunning(); }));

  pty.Send("+01234,+05678,1\r");
  ASSERT_TRUE(Serve(10000, [&] { return Text(page, 2075) != ""; }));
  struct Shown {
    int id;
    const char* text;
  };
  static const Shown kFirst[] = {{2068, "16"}, {2072, "0"},  {2074, "5"}, {2069, "7"},
                                 {2071, "12"}, {2073, "14"}, {2076, "14"}, {2078, "1"},
                                 {2075, "+01234,+05678,1#"}};
  for (const Shown& s : kFirst) EXPECT_EQ(Text(page, s.id), s.text) << "control " << s.id;

  // Two writes 100 ms apart are one record (the second appended)...
  pty.Send("+00001,");
  ServeFor(100);
  pty.Send("+00002,2\r");
  ASSERT_TRUE(Serve(10000, [&] { return s.add.KeyCounter() == 2; }));
  EXPECT_EQ(Text(page, 2075), "+00001,+00002,2#");
  EXPECT_EQ(Text(page, 1008), "2");  // key 1's code
  // ... and a write 900 ms after the first of a record starts a new one.
  pty.Send(" 1234 5678 0A\r");
  ServeFor(900);
  pty.Send(" 11 22 3\r");
  ASSERT_TRUE(Serve(10000, [&] { return s.add.KeyCounter() == 4; }));
  EXPECT_EQ(Text(page, 1009), "0A");
  EXPECT_EQ(Text(page, 1010), "3");
  EXPECT_EQ(Text(page, 2072), "1");  // the last record's layout
  EXPECT_EQ(Text(page, 2074), "2");

  // Test Key again while the test runs: the counter and the record display restart.
  Click(GetDlgItem(page, 1225));
  EXPECT_EQ(s.add.KeyCounter(), 0);
  EXPECT_EQ(Text(page, 2075), "");
  EXPECT_TRUE(s.add.Reader().IsRunning());

  // The far end goes: the page shows the reader's error.
  const int before = MessageBoxHook::ShownCount();
  pty.CloseFar();
  ASSERT_TRUE(Serve(10000, [&] { return MessageBoxHook::ShownCount() > before; }));
  EXPECT_EQ(MessageBoxHook::LastText(), "Error on Wait Comm Event!");
  s.sheet.DestroyWindow();
  EXPECT_FALSE(s.add.Reader().IsOpen());  // the page stopped its reader
}

TEST_F(DevicePagesTest, KeyTestOnAPortThatCannotOpenSaysSo) {
  DigitizerSheet s;
  ASSERT_TRUE(s.sheet.Create());
  ASSERT_TRUE(s.sheet.SetActivePage(1));
  ASSERT_TRUE(folder.Write("Ports.ini", "[Ports]\nCOM3=/dev/ttyVK-missing\n"));
  SetText(s.add.m_hWnd, 2060, "COM3");
  Click(GetDlgItem(s.add.m_hWnd, 1225));
  EXPECT_EQ(MessageBoxHook::LastText(), "COM3 " + std::string(TextOf(kTextPortNotOpened).GetString()));
  EXPECT_FALSE(s.add.Reader().IsOpen());
}

// ---------------------------------------------------------------------------
// Adding and changing digitizers

// Fills the add page as the key test and the user would leave it.
void FillNewDigitizer(HWND page, const char* name, const char* baud) {
  SetText(page, 1051, name);
  SetText(page, 2061, baud);
  static const int kCodes[kKeyCount] = {2078, 1008, 1009, 1010, 1011, 1012, 1013, 1014,
                                        1015, 1016, 1017, 1018, 1019, 1022, 1023, 1024};
  for (int k = 0; k < kKeyCount; ++k) {
    CString code;
    code.Format("%X", k);
    SetText(page, kCodes[k], code.GetString());
  }
  const struct {
    int id;
    const char* text;
  } kLayout[] = {{2068, "16"}, {2072, "0"}, {2074, "5"}, {2069, "7"}, {2071, "12"}, {2073, "14"}, {2076, "14"}};
  for (const auto& f : kLayout) SetText(page, f.id, f.text);
}

TEST_F(DevicePagesTest, AddDigitizerStoresTheModelAndRefusesWhatItCannotKeep) {
  DigitizerSheet s;
  ASSERT_TRUE(s.sheet.Create());
  ASSERT_TRUE(s.sheet.SetActivePage(1));
  const HWND page = s.add.m_hWnd;
  struct Row {
    const char* name;
    const char* digitizer;
    const char* baud;
    const char* clearId;  // an edit emptied before Add
    int message;
    int stored;  // digitizers in the file afterwards
  };
  static const Row kRows[] = {
      {"no name", "", "9600", nullptr, 58029, 0},
      {"baud rate beyond the record", "Summa", "115200", nullptr, 58042, 0},
      {"a key code missing", "Summa", "9600", "1024", 58032, 0},
      {"record length missing", "Summa", "9600", "2068", 58033, 0},
      {"precision missing", "Summa", "9600", "2079", 58031, 0},
      {"added", "Summa", "57600", nullptr, 58040, 1},
      {"same name in another case", "SUMMA", "9600", nullptr, 58030, 1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    FillNewDigitizer(page, row.digitizer, row.baud);
    SetText(page, 2079, "1000");
    if (row.clearId) SetText(page, std::atoi(row.clearId), "");
    Click(GetDlgItem(page, 1045));  // Add
    EXPECT_EQ(MessageBoxHook::LastText(), TextOf(row.message));
    CDevManager m;
    Reread(m);
    EXPECT_EQ(m.GetDigitizerCount(), row.stored);
  }
  CDevManager m;
  Reread(m);
  ASSERT_EQ(m.GetDigitizerCount(), 1);
  const CDigitizer& d = *m.GetDigitizerAt(0);
  EXPECT_EQ(d.m_name, "Summa");
  EXPECT_EQ(BaudRate(d), 57600);
  EXPECT_EQ(Port(d), "COM1");
  EXPECT_EQ(Parity(d), "None");
  EXPECT_EQ(Get16(d, CDigitizer::kXEnd), 5);
  EXPECT_EQ(Get16(d, CDigitizer::kKeyStart), 14);
  EXPECT_EQ(KeyCode(d, 10), "A");
  EXPECT_FLOAT_EQ(Precision(d), 1000.0f);
  EXPECT_EQ(KeyFunction(d, 0), 13);  // the default assignment
  EXPECT_EQ(m.GetCurrentDigitizerName(), "Summa");
  EXPECT_TRUE(m.m_userDigitizers.empty());  // the configuration page lists it for use
}

TEST_F(DevicePagesTest, ModifyAndDeleteAListedDigitizer) {
  for (const char* name : {"Alpha", "Beta"}) {
    CDigitizer d;
    d.m_name = name;
    SetPort(d, "COM2");
    SetBaudRate(d, 19200);
    Set16(d, CDigitizer::kDataBits, 7);
    SetParity(d, std::string(name) == "Beta" ? "Even" : "");  // Alpha's left as a new record has it
    Set16(d, CDigitizer::kStopBits, 1);
    SetPrecision(d, 500);
    SetDefaultAssignment(d);
    g_devManager.AddDigitizer(d);
    g_devManager.m_userDigitizers.push_back(name);
  }
  g_devManager.SetCurrentDigitizer("Beta");
  ASSERT_TRUE(g_devManager.SaveDeviceFile());
  DigitizerSheet s;
  ASSERT_TRUE(s.sheet.Create());
  const HWND page = s.modify.m_hWnd;
  EXPECT_EQ(Text(page, 2065), "Beta");
  EXPECT_EQ(Text(page, 2066), "500.00");
  EXPECT_EQ(Text(page, 2061), "19200");
  EXPECT_EQ(Text(page, 2067), "1.5");
  EXPECT_EQ(Chosen(page, 2063), "Even");
  EXPECT_EQ(Text(page, 2064), "None");
  EXPECT_EQ(s.modify.m_rows.keys[6].GetValue(), 6);

  // Two rows on key 3: refused, nothing saved.
  s.modify.m_rows.keys[1].SetValue(3);
  s.modify.m_rows.keys[2].SetValue(3);
  SetText(page, 2061, "9600");
  Click(GetDlgItem(page, 1046));
  EXPECT_EQ(MessageBoxHook::LastText(), TextOf(kTextSameKey));
  CDevManager m;
  Reread(m);
  EXPECT_EQ(BaudRate(*m.GetDigitizerAt(1)), 19200);

  // Rows apart again: saved with the new function of key 3 and the new rate.
  s.modify.m_rows.keys[1].SetValue(1);
  s.modify.m_rows.keys[2].SetValue(15);
  s.modify.m_rows.keys[15].SetValue(2);
  Click(GetDlgItem(page, 1046));
  EXPECT_EQ(MessageBoxHook::LastText(), TextOf(58117));
  Reread(m);
  EXPECT_EQ(BaudRate(*m.GetDigitizerAt(1)), 9600);
  EXPECT_EQ(KeyFunction(*m.GetDigitizerAt(1), 15), kRowFunction[2]);
  EXPECT_EQ(KeyFunction(*m.GetDigitizerAt(1), 2), kRowFunction[15]);

  // An up-down click moves a row's key (and wraps), the control itself does not.
  NMUPDOWN nm{};
  nm.hdr.hwndFrom = s.modify.m_rows.keys[0].m_spin.m_hWnd;
  nm.hdr.idFrom = 201;
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = 0;
  nm.iDelta = -1;
  EXPECT_EQ(SendMessage(page, WM_NOTIFY, 201, reinterpret_cast<LPARAM>(&nm)), 1);
  EXPECT_EQ(s.modify.m_rows.keys[0].GetValue(), 15);

  // Delete the chosen one (Beta): Alpha before it is chosen; then the only one left.
  MessageBoxHook::PushAnswer(IDOK);
  Click(GetDlgItem(page, 1091));
  EXPECT_EQ(Text(page, 2065), "Alpha");
  EXPECT_EQ(Chosen(page, 2063), "None") << "an empty parity is none";
  MessageBoxHook::PushAnswer(IDCANCEL);
  Click(GetDlgItem(page, 1091));  // cancelled: nothing happens
  Reread(m);
  EXPECT_EQ(m.GetDigitizerCount(), 1);
  MessageBoxHook::PushAnswer(IDOK);
  Click(GetDlgItem(page, 1091));
  EXPECT_EQ(Text(page, 2065), "");
  Reread(m);
  EXPECT_EQ(m.GetDigitizerCount(), 0);
}

TEST_F(DevicePagesTest, KeySettingDialogRefusesSharedKeysAndSetsTheRows) {
  DigitizerSheet s;
  ASSERT_TRUE(s.sheet.Create());
  ASSERT_TRUE(s.sheet.SetActivePage(1));
  DialogScript script;
  script.Then([](HWND dlg) {
    CKeySettingDlg* self = static_cast<CKeySettingDlg*>(CWnd::FromHandle(dlg));
    EXPECT_EQ(Text(dlg, 200 + 2 * 4), " 4");  // row i shows key i
    self->m_rows.keys[0].SetValue(1);
    MessageBoxHook::PushAnswer(IDOK);
    Click(GetDlgItem(dlg, IDOK));  // rows 0 and 1 on key 1: refused
    EXPECT_EQ(MessageBoxHook::LastText(), TextOf(kTextSameKey));
    EXPECT_FALSE(DialogEnded(dlg));
    self->m_rows.keys[1].SetValue(0);
    Click(GetDlgItem(dlg, IDOK));
  });
  Click(GetDlgItem(s.add.m_hWnd, 1226));  // Advance
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(KeyFunction(s.add.Record(), 1), kRowFunction[0]);
  EXPECT_EQ(KeyFunction(s.add.Record(), 0), kRowFunction[1]);
}

// ---------------------------------------------------------------------------
// Plotters

struct PlotterSheet {
  CPlotterSheet sheet{""};
  CAdjustPlotter adjust;
  CModifyPlotter modify;
  CAddPlotter add;
  CDevConfigPage config;
  PlotterSheet() {
    sheet.AddPage(&adjust);
    sheet.AddPage(&modify);
    sheet.AddPage(&add);
    sheet.AddPage(&config);
  }
  ~PlotterSheet() {
    if (sheet.m_hWnd) sheet.DestroyWindow();
  }
};

TEST_F(DevicePagesTest, CalibrationStoresTheCorrectionsInTheDeviceFile) {
  g_devManager.m_userPlotters = {"Plotter"};
  g_devManager.SetCurrentPlotter("Plotter");
  ASSERT_TRUE(g_devManager.SaveDeviceFile());
  PlotterSheet s;
  ASSERT_TRUE(s.sheet.Create());
  const HWND page = s.adjust.m_hWnd;
  EXPECT_EQ(Text(page, 2375), "Plotter");
  EXPECT_EQ(Text(page, 2018), "100.00");
  EXPECT_EQ(Text(page, 2019), "100.00");
  // No plot dialog is handed over here, so there is no test plot to offer.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 1225)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 1226)));
  struct Row {
    const char* name;
    const char *designLength, *measuredLength, *measuredWidth;
    int message;  // 0: the calibrated message
  };
  static const Row kRows[] = {
      {"measured length missing", "100.00", "", "100.30", 50405},
      {"measured width missing", "100.00", "99.80", "", 50406},
      {"zero design length", "0", "99.80", "100.30", 50410},
      {"design length not a number", "abc", "99.80", "100.30", 50410},
      {"calibrated", "100.00", "99.80", "100.30", 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    SetText(page, 2018, row.designLength);
    SetText(page, 2020, row.measuredLength);
    SetText(page, 2021, row.measuredWidth);
    Click(GetDlgItem(page, 1226));
    if (row.message) {
      EXPECT_EQ(MessageBoxHook::LastText(), TextOf(row.message));
      CDevManager m;
      Reread(m);
      EXPECT_EQ(m.GetPlotterAt(0)->m_lengthCorrection, 0.0f);
    } else {
      EXPECT_EQ(MessageBoxHook::LastText(), "Plotter " + std::string(TextOf(50409).GetString()));
    }
  }
  CDevManager m;
  Reread(m);
  // Single precision, as plot output reads them: -0.0019999696 and 0.0030000305.
  EXPECT_EQ(m.GetPlotterAt(0)->m_lengthCorrection, (99.80f - 100.0f) / 100.0f);
  EXPECT_EQ(m.GetPlotterAt(0)->m_widthCorrection, (100.30f - 100.0f) / 100.0f);
  EXPECT_NEAR(m.GetPlotterAt(0)->m_lengthCorrection, -0.002, 1e-6);
  EXPECT_NEAR(m.GetPlotterAt(0)->m_widthCorrection, 0.003, 1e-6);
}

// The plot dialog as a test answers it: how often it was shown, with which length,
// and what it says.
struct ScriptedPlotDialog {
  static inline int shown = 0;
  static inline float length = 0;
  static inline bool ok = true;
  static inline PlotDialogAnswer answer;
  static bool Run(CWnd*, float plotLength, PlotDialogAnswer* out) {
    ++shown;
    length = plotLength;
    if (ok) *out = answer;
    return ok;
  }
};

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class TestPlotTest : public DevicePagesTest {
 protected:
  void SetUp() override {
    DevicePagesTest::SetUp();
    ScriptedPlotDialog::shown = 0;
    ScriptedPlotDialog::ok = true;
    ScriptedPlotDialog::answer = {};
    SetPlotDialogRunner(&ScriptedPlotDialog::Run);
    // Calibrated already: the test plot must not apply it, or a second calibration
    // would measure the first one's correction.
    CPlotter* p = g_devManager.GetCurrentPlotter();
    ASSERT_NE(p, nullptr);
    p->m_lengthCorrection = 0.01f;
    p->m_widthCorrection = -0.02f;
    p->m_scale = 0.5f;
    ASSERT_TRUE(g_devManager.SaveDeviceFile());
    spool = static_cast<const char*>(PlotterSpoolFolder(*p));
    ASSERT_FALSE(spool.empty());
    unitsPerCm = p->m_resolution / 2.54;
  }
  void TearDown() override {
    SetPlotDialogRunner(nullptr);
    DevicePagesTest::TearDown();
  }
  // Sets the design sides on the Adjust page and presses Test.
  static void PressTest(HWND page, const char* length, const char* width) {
    MessageBoxHook::Reset();
    SetText(page, 2018, length);
    SetText(page, 2019, width);
    Click(GetDlgItem(page, 1225));
  }
  void ExpectRectangle(const std::string& hpgl, double length, double width) const {
    const plottest::StrokeBox box = plottest::PenDownBox(hpgl);
    ASSERT_TRUE(box.any) << hpgl;
    EXPECT_NEAR(box.x1 - box.x0, length * unitsPerCm, 1.0) << hpgl;
    EXPECT_NEAR(box.y1 - box.y0, width * unitsPerCm, 1.0) << hpgl;
  }

  std::string spool;
  double unitsPerCm = 0;
};

// A file plotter (the default one) keeps the test plot in its spool folder, as the
// plot dialog's output to a file does; a second test plot is numbered beside it.
TEST_F(TestPlotTest, FilePlotterKeepsTheRectangleInItsSpoolFolder) {
  ScriptedPlotDialog::answer.printer = "Plotter";
  ScriptedPlotDialog::answer.toFile = true;
  PlotterSheet s;
  ASSERT_TRUE(s.sheet.Create());
  const HWND page = s.adjust.m_hWnd;
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(page, 1225)));
  PressTest(page, "120", "80.5");
  EXPECT_EQ(ScriptedPlotDialog::shown, 1);
  EXPECT_EQ(ScriptedPlotDialog::length, 120.0f);  // the rectangle's right edge
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText().GetString();
  ASSERT_EQ(FilesIn(spool), std::vector<std::string>{"Test.plt"});
  const std::string first = plottest::ReadFile(spool + "/Test.plt");
  ExpectRectangle(first, 120, 80.5);

  PressTest(page, "30", "20");
  EXPECT_EQ(FilesIn(spool), (std::vector<std::string>{"Test-2.plt", "Test.plt"}));
  EXPECT_EQ(plottest::ReadFile(spool + "/Test.plt"), first);
  ExpectRectangle(plottest::ReadFile(spool + "/Test-2.plt"), 30, 20);

  VK_SKIP_WITHOUT_TOOL("hp2xx");
  const std::string png = (std::filesystem::path(folder.Path()) / "test_plot.png").string();
  const std::string report = plottest::Hp2xx(spool + "/Test.plt", png);
  EXPECT_EQ(report.find("exit status"), std::string::npos) << report;
  EXPECT_TRUE(std::filesystem::exists(png));
}

// What stops a test plot before or after the dialog, with what it says; no file is
// left behind and the dialog is not shown for input it cannot plot.
TEST_F(TestPlotTest, RefusalsSayWhyAndLeaveNoFile) {
  const std::string blocker = std::string(g_folders.Path(CDataFolders::kProgram)) + "/not-a-folder";
  std::ofstream(blocker) << "x";
  struct Row {
    const char* name;
    const char *length, *width;
    void (*setup)(const std::string& blocker);
    int message;  // 0: none
    int shown;
  };
  static const Row kRows[] = {
      {"design length empty", "", "80", nullptr, 50407, 0},
      {"design width empty", "120", "", nullptr, 50408, 0},
      {"zero length", "0", "80", nullptr, 50410, 0},
      {"width not a number", "120", "abc", nullptr, 50410, 0},
      {"negative width", "120", "-5", nullptr, 50410, 0},
      {"no current plotter", "120", "80", [](const std::string&) { g_devManager.SetCurrentPlotter(""); }, 50900, 0},
      {"dialog cancelled", "120", "80", [](const std::string&) { ScriptedPlotDialog::ok = false; }, 0, 1},
      {"spool folder cannot be made", "120", "80",
       [](const std::string& b) { g_devManager.GetCurrentPlotter()->m_spoolFolder = (b + "/spool").c_str(); }, 50901, 1},
  };
  PlotterSheet s;
  ASSERT_TRUE(s.sheet.Create());
  const HWND page = s.adjust.m_hWnd;
  const std::vector<std::string> before = FilesIn(g_folders.Path(CDataFolders::kProgram));
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    g_devManager.SelectPlotterKind(0);
    g_devManager.SetCurrentPlotter("Plotter");
    g_devManager.GetCurrentPlotter()->m_spoolFolder = "";
    ScriptedPlotDialog::ok = true;
    ScriptedPlotDialog::shown = 0;
    ScriptedPlotDialog::answer.toFile = true;
    if (row.setup) row.setup(blocker);
    PressTest(page, row.length, row.width);
    EXPECT_EQ(ScriptedPlotDialog::shown, row.shown);
    if (row.message) {
      EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
      EXPECT_EQ(MessageBoxHook::LastText(), TextOf(row.message));
    } else {
      EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
    }
    EXPECT_TRUE(FilesIn(spool).empty());
    EXPECT_EQ(FilesIn(g_folders.Path(CDataFolders::kProgram)), before);
  }
}

// To a printer: one raw job named "Test" carrying the rectangle, and the work file in
// the program folder gone afterwards.
TEST_F(TestPlotTest, PrinterGetsTheRectangleAsARawJob) {
  if (access(cupstest::kCupsd, X_OK) != 0) GTEST_SKIP() << cupstest::kCupsd << " is not installed (cups-daemon)";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupstest::kCupsd << " did not start: " << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Plotter"));
  ScriptedPlotDialog::answer.printer = "Plotter";
  ScriptedPlotDialog::answer.toFile = false;
  PlotterSheet s;
  ASSERT_TRUE(s.sheet.Create());
  const std::vector<std::string> before = FilesIn(g_folders.Path(CDataFolders::kProgram));
  PressTest(s.adjust.m_hWnd, "100", "50");
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText().GetString();
  const std::vector<cupstest::Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Test");
  int state = 0;
  ExpectRectangle(cupsd.DeviceBytes(jobs[0].id, "Plotter", &state), 100, 50);
  EXPECT_EQ(state, IPP_JSTATE_COMPLETED);
  EXPECT_EQ(FilesIn(g_folders.Path(CDataFolders::kProgram)), before);
  EXPECT_TRUE(FilesIn(spool).empty());
}

// A printer the print system does not know: it says so, and the work file goes all
// the same.
TEST_F(TestPlotTest, UnknownPrinterSaysSoAndTheWorkFileGoes) {
  if (access(cupstest::kCupsd, X_OK) != 0) GTEST_SKIP() << cupstest::kCupsd << " is not installed (cups-daemon)";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupstest::kCupsd << " did not start: " << cupsd.Log();
  ScriptedPlotDialog::answer.printer = "Nowhere";
  PlotterSheet s;
  ASSERT_TRUE(s.sheet.Create());
  const std::vector<std::string> before = FilesIn(g_folders.Path(CDataFolders::kProgram));
  PressTest(s.adjust.m_hWnd, "100", "50");
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_TRUE(cupsd.Jobs().empty());
  EXPECT_EQ(FilesIn(g_folders.Path(CDataFolders::kProgram)), before);
}

TEST_F(DevicePagesTest, AddPlotterSwitchesWordsRefusesDuplicatesAndStoresTheModel) {
  PlotterSheet s;
  ASSERT_TRUE(s.sheet.Create());
  ASSERT_TRUE(s.sheet.SetActivePage(2));
  const HWND page = s.add.m_hWnd;
  EXPECT_EQ(Text(page, 1242), "IN");
  EXPECT_EQ(Text(page, 1244), "0.20");
  EXPECT_EQ(Text(page, 1227), TextOf(50004));
  auto chooseLanguage = [&](int index) {
    SendDlgItemMessage(page, 1228, CB_SETCURSEL, index, 0);
    SendMessage(page, WM_COMMAND, MAKEWPARAM(1228, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, 1228)));
  };
  chooseLanguage(1);  // DMPL
  EXPECT_EQ(Text(page, 1242), ":;");
  EXPECT_EQ(Text(page, 1240), "P5");
  chooseLanguage(0);  // back to HPGL
  static const int kWords[9] = {1242, 1243, 1235, 1236, 1237, 1241, 1238, 1239, 1240};
  static const char* const kHpgl[9] = {"IN", "PG", "LT", "FR", "PU", "PA", "PD", "SP1", "SP5"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Text(page, kWords[i]), kHpgl[i]);

  // The default plotter's name in another case is refused; the page keeps its entries.
  SetText(page, 1217, "PLOTTER");
  SetText(page, 1111, "1200");
  Click(GetDlgItem(page, 1225));
  EXPECT_EQ(MessageBoxHook::LastText(),
            std::string(TextOf(50201).GetString()) + " PLOTTER" + TextOf(50202).GetString());
  EXPECT_EQ(Text(page, 1111), "1200");
  // An origin text that matches neither origin stores 0; the vector font is chosen.
  SetText(page, 1217, "Cutter");
  SetText(page, 1227, "somewhere");
  Click(GetDlgItem(page, 2195));
  EXPECT_EQ(IsDlgButtonChecked(page, 2194), 0u);
  Click(GetDlgItem(page, 1113));
  Click(GetDlgItem(page, 1225));
  EXPECT_EQ(MessageBoxHook::LastText(), std::string("Cutter") + TextOf(50203).GetString());
  CDevManager m;
  Reread(m);
  ASSERT_EQ(m.GetPlotterCount(), 2);
  const CPlotter& p = *m.GetPlotterAt(1);
  EXPECT_EQ(p.m_name, "Cutter");
  EXPECT_EQ(p.m_origin, 0);
  EXPECT_EQ(p.m_resolution, 1200);
  EXPECT_EQ(p.m_protocol, "HPGL");
  EXPECT_EQ(p.m_fontKind, 1);
  EXPECT_EQ(p.m_toFile, 1);
  EXPECT_FLOAT_EQ(p.m_cutLength, 3.0f);
  EXPECT_FLOAT_EQ(p.m_clothLength, 600.0f);
  EXPECT_EQ(m.GetCurrentPlotterName(0), "Cutter");
}

TEST_F(DevicePagesTest, ModifyAndDeleteListedPlotters) {
  g_devManager.m_userPlotters.clear();
  for (const char* name : {"A1", "B2", "C3"}) {
    auto* p = new CPlotter;
    p->m_name = name;
    g_devManager.AddPlotter(p);
    g_devManager.m_userPlotters.push_back(name);
  }
  g_devManager.SetCurrentPlotter("A1");
  ASSERT_TRUE(g_devManager.SaveDeviceFile());
  PlotterSheet s;
  ASSERT_TRUE(s.sheet.Create());
  ASSERT_TRUE(s.sheet.SetActivePage(1));
  const HWND page = s.modify.m_hWnd;
  EXPECT_EQ(Text(page, 1224), "A1");
  EXPECT_EQ(SendDlgItemMessage(page, 2061, CB_GETCOUNT, 0, 0), 15);
  ASSERT_TRUE(s.sheet.SetActivePage(0));
  ASSERT_TRUE(s.sheet.SetActivePage(1));
  EXPECT_EQ(SendDlgItemMessage(page, 2061, CB_GETCOUNT, 0, 0), 15);  // entries once per activation
  SetText(page, 1183, "4.5");
  Click(GetDlgItem(page, 2028));
  EXPECT_EQ(MessageBoxHook::LastText(), std::string("A1") + TextOf(50300).GetString());
  CDevManager m;
  Reread(m);
  EXPECT_FLOAT_EQ(m.GetPlotterAt(1)->m_cutLength, 4.5f);
  // Deleting the first of three chooses the new first; the last leaves an empty text.
  MessageBoxHook::PushAnswer(IDOK);
  Click(GetDlgItem(page, 1090));
  EXPECT_EQ(Text(page, 1224), "B2");
  for (int i = 0; i < 2; ++i) {
    MessageBoxHook::PushAnswer(IDOK);
    Click(GetDlgItem(page, 1090));
  }
  EXPECT_EQ(Text(page, 1224), "");
  Reread(m);
  EXPECT_EQ(m.GetPlotterCount(), 1);  // the default plotter, never listed for use
}

TEST_F(DevicePagesTest, ModifyPlotterChoosesTheRecordsPortSettings) {
  // The default plotter keeps parity and flow control empty: no parity, no handshake.
  ASSERT_NE(g_devManager.GetCurrentPlotter(), nullptr);
  ASSERT_TRUE(g_devManager.GetCurrentPlotter()->m_parity.IsEmpty());
  ASSERT_TRUE(g_devManager.GetCurrentPlotter()->m_flowControl.IsEmpty());
  auto* odd = new CPlotter;
  odd->m_name = "Odd";
  odd->m_port = "COM9";  // typed into the editable list, named by no entry
  odd->m_parity = "Odd";
  odd->m_flowControl = "Hardware";
  g_devManager.AddPlotter(odd);
  g_devManager.m_userPlotters.push_back("Odd");
  ASSERT_TRUE(g_devManager.SaveDeviceFile());
  PlotterSheet s;
  ASSERT_TRUE(s.sheet.Create());
  ASSERT_TRUE(s.sheet.SetActivePage(1));
  const HWND page = s.modify.m_hWnd;
  ASSERT_EQ(Text(page, 1224), "Plotter");
  auto choose = [&](const char* name) {
    const LRESULT at = SendDlgItemMessage(page, 1224, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(name));
    ASSERT_GE(at, 0) << name;
    SendDlgItemMessage(page, 1224, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessage(page, WM_COMMAND, MAKEWPARAM(1224, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, 1224)));
  };
  struct Row {
    const char* name;  // nullptr: as the page shows the current plotter when filled
    const char* port;
    const char* portChosen;
    const char* parity;
    const char* flow;
  };
  for (const Row& row : {Row{nullptr, "COM1", "COM1", "None", "None"}, Row{"Odd", "COM9", "<none>", "Odd", "Hardware"},
                         Row{"Plotter", "COM1", "COM1", "None", "None"}}) {
    SCOPED_TRACE(row.name ? row.name : "filled");
    if (row.name) choose(row.name);
    EXPECT_EQ(Text(page, 2060), row.port);
    EXPECT_EQ(Chosen(page, 2060), row.portChosen);
    EXPECT_EQ(Chosen(page, 2061), "9600");
    EXPECT_EQ(Chosen(page, 2063), row.parity);
    EXPECT_EQ(Chosen(page, 2064), row.flow);
  }
  // Modify stores what the lists show.
  Click(GetDlgItem(page, 2028));
  CDevManager m;
  Reread(m);
  const CPlotter* stored = nullptr;
  for (int i = 0; i < m.GetPlotterCount(); ++i)
    if (m.GetPlotterAt(i)->m_name == "Plotter") stored = m.GetPlotterAt(i);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->m_parity, "None");
  EXPECT_EQ(stored->m_flowControl, "None");
}

TEST_F(DevicePagesTest, ConfigurationPageMovesModelsIntoUseAndSavesElsewhere) {
  CDigitizer d;
  d.m_name = "Tablet";
  g_devManager.AddDigitizer(d);
  g_devManager.m_userPlotters = {"Gone"};  // a name without a record stays listed
  ASSERT_TRUE(g_devManager.SaveDeviceFile());
  PlotterSheet s;
  ASSERT_TRUE(s.sheet.Create());
  ASSERT_TRUE(s.sheet.SetActivePage(3));
  const HWND page = s.config.m_hWnd;
  EXPECT_EQ(s.config.m_allPlotters.GetCount(), 1);
  EXPECT_EQ(s.config.m_userPlotters.GetCount(), 1);
  s.config.m_allPlotters.SetCurSel(0);
  Click(GetDlgItem(page, 1124));
  Click(GetDlgItem(page, 1124));  // twice: listed once
  EXPECT_EQ(s.config.m_userPlotters.GetCount(), 2);
  s.config.m_allDigitizers.SetCurSel(0);
  Click(GetDlgItem(page, 1121));
  s.config.m_userPlotters.SetCurSel(0);  // "Gone"
  Click(GetDlgItem(page, 1123));
  Click(GetDlgItem(page, 1125));  // Configure
  EXPECT_EQ(MessageBoxHook::LastText(), TextOf(51105));
  CDevManager m;
  Reread(m);
  EXPECT_EQ(m.m_userPlotters, std::vector<CString>{"Plotter"});
  EXPECT_EQ(m.m_userDigitizers, std::vector<CString>{"Tablet"});

  // Save As into a chosen folder; the program folder's file stays as Configure left it.
  TempProgramFolder other(TempProgramFolder::kEmpty);
  s.config.m_userDigitizers.SetCurSel(0);
  Click(GetDlgItem(page, 1122));
  CommonDialogHook::PushFolder(other.Path().c_str());
  Click(GetDlgItem(page, 1127));
  CDevManager copy;
  ASSERT_TRUE(copy.LoadDeviceFileFrom((other / "Device.drv").c_str()));
  EXPECT_TRUE(copy.m_userDigitizers.empty());
  Reread(m);
  EXPECT_EQ(m.m_userDigitizers, std::vector<CString>{"Tablet"});
  // Cancelled browser: nothing written.
  CommonDialogHook::PushCancel();
  Click(GetDlgItem(page, 1127));
}

}  // namespace
