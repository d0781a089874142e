// Tablet input headless: the digitizer program's frame with a tablet model whose
// records are 12 bytes (key, five digits of X, five of Y, a carriage return), the
// records delivered as the port reader delivers them (one test over a real
// pseudo-terminal pair named COM1), the sound off and the tone log read, message
// boxes answered.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/Folders.h"
#include "devices/DevManager.h"
#include "draw/SymbolLibrary.h"
#include "digitizer/DigiFrame.h"
#include "devices/DigitizerPages.h"
#include "digitizer/TextLibFiles.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PieceElement.h"
#include "platform/tests/PtyPair.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Cursor.h"
#include "programs/vektab/tests/VektabFixture.h"
#include "testkit/ProgramProcess.h"

namespace {

using namespace vektabtest;
using Tone = UiBeep::STone;
// Drives the document frame with tablet input and checks the shapes, prompts, tones and message
// boxes that come out. Key turns centimetres into counts, Rec makes the 12-byte record, and Send
// hands it over as WM_SERIAL_DATA; other tests call the frame's key handlers directly, which skips
// the record, the rounding and the dispatch's own beep. Shapes reads the result back from the
// pattern, and Tones empties the log, so each check covers only the beeps since the one before. A
// mode must be started, and mostly a reference point or grain line given, before keys draw
// anything.
const Tone kAccept{3500, 50};
const Tone kError{5000, 1000};

// The buttons' functions in order; button i sends the code kCodes[i].
const int kFunctions[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 15, 16, 17, 18, 31};
// Paired with kFunctions by position. From the tenth button on the two differ: function 10 is sent
// as "9", 13 as "A" and 31 as "F".
const char* const kCodes[16] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"};

// Copies the bytes in the machine's own order; memcpy because the offsets need not be aligned.
void Put16(uint8_t* b, size_t at, int16_t v) { std::memcpy(b + at, &v, 2); }
void PutF(uint8_t* b, size_t at, float v) { std::memcpy(b + at, &v, 4); }

// A settings block filled field by field. The default port name opens no serial line, so a mode
// started with it gets its records only from Send.
struct Tablet {
  uint8_t block[CDigitizer::kSettingsSize] = {};
  explicit Tablet(const char* port = "LPT1", int length = 12) {
    std::strcpy(reinterpret_cast<char*>(block), port);
    Put16(block, CDigitizer::kBaudRate, 9600);
    Put16(block, CDigitizer::kDataBits, 8);
    std::strcpy(reinterpret_cast<char*>(block + CDigitizer::kParity), "None");
    Put16(block, CDigitizer::kRecordLength, static_cast<int16_t>(length));
    // First and last columns, both included: the key in byte 0, X in 1 to 5, Y in 6 to 10. Byte 11
    // is the carriage return.
    Put16(block, CDigitizer::kKeyStart, 0);
    Put16(block, CDigitizer::kKeyEnd, 0);
    Put16(block, CDigitizer::kXStart, 1);
    Put16(block, CDigitizer::kXEnd, 5);
    Put16(block, CDigitizer::kYStart, 6);
    Put16(block, CDigitizer::kYEnd, 10);
    for (int i = 0; i < 16; ++i) {
      // A code has four bytes with its ending zero and a function has two, hence the different
      // steps.
      std::strcpy(reinterpret_cast<char*>(block + CDigitizer::kKeyCodes + 4 * i), kCodes[i]);
      Put16(block, CDigitizer::kKeyFunctions + 2 * static_cast<size_t>(i), static_cast<int16_t>(kFunctions[i]));
    }
    PutF(block, CDigitizer::kPrecision, 1000);
    PutF(block, 264, 100);
    PutF(block, 268, 80);
  }
};

// The record of the button bound to `function` at tablet counts x, y.
std::string Rec(int function, int x, int y) {
  // Stays "?" for a function no button is bound to, which matches no code in the block.
  const char* code = "?";
  for (int i = 0; i < 16; ++i)
    if (kFunctions[i] == function) code = kCodes[i];
  char text[32];
  // Five columns hold -9999 to 99999, the sign included; a wider number would break the 12-byte
  // length. Rec(10, 3937, 0) gives "90393700000" and the carriage return.
  std::snprintf(text, sizeof text, "%s%05d%05d\r", code, x, y);
  return text;
}

// Both differences must be below 0.005, each axis on its own.
bool Near(FPoint a, FPoint b) { return std::fabs(a.x - b.x) < 0.005f && std::fabs(a.y - b.y) < 0.005f; }

// Counts of a centimetre value (resolution 1000 counts per inch).
int Counts(float cm) { return static_cast<int>(std::lround(cm * 1000 / 2.54)); }

// A copy of one element, free of the pattern's memory, so shapes taken before and after a step can
// be compared. The number is without the piece's part of the id, and data is filled for two types
// only.
struct Shape {
  int32_t number;
  int16_t type;
  std::vector<FPoint> points;
  std::vector<uint8_t> data;
};

class TabletTest : public VektabTest {
 protected:
  // The size table comes before Start, which reads it, and the tablet block after it, since the
  // frame must exist. M is the base size. The log is emptied so that a test's first Tones starts
  // from nothing.
  void SetUp() override {
    VektabTest::SetUp();
    UiBeep::SetSound(false);
    WriteSizes({{"S", 0x0000FF}, {"M", 0x00FF00}, {"L", 0xFF0000}}, 1);
    ASSERT_TRUE(Start());
    frame = ChildFrame();
    ASSERT_NE(frame, nullptr);
    Tablet tablet;
    frame->SetDigitizerSettings(tablet.block);
    UiBeep::TakeTones();
  }
  void TearDown() override {
    UiBeep::TakeTones();
    VektabTest::TearDown();
  }
  CPatternData& Pattern() { return Doc()->GetPattern(); }
  // The send returns only after the frame has handled the bytes, so the pointer into the string
  // stays valid throughout.
  void Send(const std::string& bytes) {
    frame->SendMessage(WM_SERIAL_DATA, bytes.size(), reinterpret_cast<LPARAM>(bytes.data()));
  }
  // Rounds to whole counts of 0.00254 cm: 10 cm becomes 3937 counts, which read back as 9.99998
  // cm. Comparisons of points sent this way need a tolerance.
  void Key(int function, float x, float y) { Send(Rec(function, Counts(x), Counts(y))); }
  std::vector<Tone> Tones() { return UiBeep::TakeTones(); }
  // Lists the shapes of the current piece on one layer in the order the pattern gives them;
  // several tests rely on that order by index.
  std::vector<Shape> Shapes(int32_t layer) {
    std::vector<Shape> out;
    CIntArray ids;
    Pattern().GetLayerPieceShapeIds(frame->m_currentPieceId, layer, ids);
    for (int i = 0; i < ids.GetSize(); ++i) {
      const CPieceElement* e = Pattern().FindPieceElement(frame->m_currentPieceId, ids.GetAt(i));
      if (e == nullptr) continue;
      Shape s{GetElementIdNumber(ids.GetAt(i)), e->GetType(), {}, {}};
      int16_t type = 0;
      HeapBlock<float> p;
      HeapBlock<void> second;
      e->CopyPoints(&type, p.out(), second.out());
      // A line has 2 points and a piece information element 3. A smooth curve keeps its count as a
      // 16-bit number in the second block; other types are read as one point.
      int n = type == kGeomLine ? 2 : type == kGeomSmoothCurve ? *static_cast<int16_t*>(second.get()) : type == kGeomPieceInfo ? 3 : 1;
      for (int k = 0; k < n; ++k) s.points.push_back({p.get()[2 * k], p.get()[2 * k + 1]});
      HeapBlock<void> data;
      if (e->GetGeomData(&type, data.out()) == 0 && data.get() != nullptr) {
        // The block comes without a length, so its size is chosen by type. For any other type it
        // is 0 and data stays empty.
        const size_t size = type == kGeomTwoArmMark ? 80 : type == kGeomPieceInfo ? 1194 : 0;
        s.data.assign(static_cast<uint8_t*>(data.get()), static_cast<uint8_t*>(data.get()) + size);
      }
      out.push_back(s);
    }
    return out;
  }
  static int Count(const std::vector<Shape>& shapes, int16_t type) {
    int n = 0;
    for (const Shape& s : shapes) n += s.type == type;
    return n;
  }
  // Gives the label the frame's update sets, with "(disabled) " before it when the item is
  // switched off. An item disabled without a label therefore reads as just "(disabled) ".
  std::string Menu(UINT id) {
    struct Probe : CCmdUI {
      std::string text;
      int enabled = -1;
      void SetText(const char* t) override { text = t; }
      void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        enabled = on ? 1 : 0;
      }
    } probe;
    probe.m_nID = id;
    probe.DoUpdate(frame, TRUE);
    return (probe.enabled == 0 ? "(disabled) " : "") + probe.text;
  }
  // A free-input mode without a port, the work placed at the origin.
  void StartFree() {
    ASSERT_EQ(frame->StartMode(CDigiFrame::kModeFree), 0);
    // Stands for the click in the view that places the work; at (0, 0) the points keep their
    // tablet coordinates.
    frame->OnViewClick({0, 0});
    UiBeep::TakeTones();
  }
  // Input on part without a port: the first grain line from (0,0) to (10,0).
  void StartOnPart(int16_t mode = CDigiFrame::kModeOnPart) {
    ASSERT_EQ(frame->StartMode(mode), 0);
    frame->OnViewClick({0, 0});
  }
  // Two records of the grain key: the first leaves the grain line pending, the second completes
  // it.
  void Grain(FPoint a, FPoint b) {
    Key(4, a.x, a.y);
    Key(4, b.x, b.y);
  }
  // Three more corners after the first, then key 0 back at the start to close the outline: four
  // sides, in the order bottom, right, top, left for x0 < x1 and y0 < y1.
  void Box(float x0, float y0, float x1, float y1) {
    Key(1, x0, y0);
    Key(1, x1, y0);
    Key(1, x1, y1);
    Key(1, x0, y1);
    Key(0, x0, y0);
  }
  void WriteKeyTexts(const std::vector<std::string>& texts) {
    // The file has a fixed size with zeros for unused rows, so the texts must fit into its
    // records. Row i serves key i + 1: texts[1] is what key 2 places.
    std::string bytes(kKeyTextsFileSize, '\0');
    for (size_t i = 0; i < texts.size(); ++i) {
      bytes[kTextRecordSize * i + 4] = 2;  // an attribute byte
      std::memcpy(&bytes[kTextRecordSize * i + 32], texts[i].data(), texts[i].size());
    }
    ASSERT_TRUE(m_folder.Write("Par/$$14602.par", bytes));
  }
  CDigiFrame* frame = nullptr;
};

// ---- records

TEST_F(TabletTest, RecordsAreFramedByTheirLengthAlone) {
  StartFree();
  const std::string a = Rec(1, 1000, 1000), b = Rec(1, 3000, 1000);
  // 5 and 7 bytes: one record.
  Send(a.substr(0, 5));
  // Half a record is held back and draws nothing.
  EXPECT_TRUE(frame->m_points.empty());
  Send(a.substr(5));
  ASSERT_EQ(frame->m_points.size(), 1u);
  // 24 bytes: two records in order, the second ends the first element.
  Send(b + Rec(1, 3000, 3000));
  const std::vector<Shape> lines = Shapes(frame->m_currentLayer);
  // The middle record does double work: it ends the first line and begins the second, so three
  // corners give two lines.
  ASSERT_EQ(Count(lines, kGeomLine), 2);
  // 1000 counts are 2.54 cm and 3000 are 7.62 cm.
  EXPECT_NEAR(lines[0].points[0].x, 2.54f, 1e-4);
  EXPECT_NEAR(lines[0].points[1].x, 7.62f, 1e-4);
  EXPECT_NEAR(lines[1].points[1].y, 7.62f, 1e-4);
}

// The key field is compared over its full width: "1" and a zero byte match the code "1", while "1"
// and a blank match only a code that has the blank too. An empty code matches a field of zero
// bytes.
TEST_F(TabletTest, ParseReadsTheKeyExactlyAndTheNumbersAsAtolDoes) {
  struct Row {
    std::string key;  // two bytes, then X at 2..6 and Y at 7..11
    std::string rest;
    const char* code;  // the code of button 0 (function 0)
    int result;
    // In centimetres: 02540 is 2540 * 2.54 / 1000 = 6.4516, -0100 is -0.254, and a blank Y field
    // counts as 0.
    float x, y;
  } rows[] = {
      {std::string("1\0", 2), "02540-0100", "1", 0, 6.4516f, -0.254f},
      {" 1", "02540-0100", "1", 1, 0, 0},
      {"1 ", "02540-0100", "1", 1, 0, 0},
      {"1 ", "02540-0100", "1 ", 0, 6.4516f, -0.254f},
      {std::string("\0\0", 2), "00123     ", "", 0, 0.312420f, 0},
      {"99", "00123     ", "", 1, 0, 0},
  };
  for (const Row& row : rows) {
    Tablet tablet;
    Put16(tablet.block, CDigitizer::kKeyEnd, 1);
    Put16(tablet.block, CDigitizer::kXStart, 2);
    Put16(tablet.block, CDigitizer::kXEnd, 6);
    Put16(tablet.block, CDigitizer::kYStart, 7);
    Put16(tablet.block, CDigitizer::kYEnd, 11);
    // Gives the buttons a code that no row sends, so only button 0, set next, can match.
    for (int i = 0; i < 16; ++i) std::memset(tablet.block + CDigitizer::kKeyCodes + 4 * i, 'z', 3);
    // All four bytes are cleared first, because copying an empty code writes a single zero and
    // would leave the letters behind it.
    std::memset(tablet.block + CDigitizer::kKeyCodes, 0, 4);
    std::strcpy(reinterpret_cast<char*>(tablet.block + CDigitizer::kKeyCodes), row.code);
    frame->SetDigitizerSettings(tablet.block);
    const std::string record = row.key + row.rest;
    ASSERT_EQ(record.size(), 12u);
    // Put straight into the frame's buffer, past the framing, so that only the parsing is tested.
    std::memcpy(frame->m_record, record.data(), 12);
    // Starting values no parse yields: a refused record must set the function to -1 and leave the
    // point's x at -7.
    int function = 99;
    FPoint p{-7, -7};
    EXPECT_EQ(frame->ParseRecord(&function, &p), row.result) << row.key + row.rest;
    if (row.result == 0) {
      EXPECT_EQ(function, 0);
      EXPECT_NEAR(p.x, row.x, 1e-4) << row.key + row.rest;
      EXPECT_NEAR(p.y, row.y, 1e-5) << row.key + row.rest;
    } else {
      EXPECT_EQ(function, -1);
      EXPECT_FLOAT_EQ(p.x, -7);
    }
  }
}

// A block whose records cannot be framed (a length of none or over the buffer) or
// whose counts give no length (a resolution of 0 or below) starts no mode.
TEST_F(TabletTest, ASettingsBlockThatFramesOrMeasuresNoRecordIsRefusedAtTheStart) {
  struct Row {
    int length;
    float resolution;
    int text;
  };
  const Row rows[] = {{0, 1000, 56064}, {129, 1000, 56064}, {-3, 1000, 56064}, {12, 0, 56070}, {12, -5, 56070}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.length) + " " + std::to_string(row.resolution));
    // A serial port's name, unlike the default, as the port must be found closed after the
    // refusal.
    Tablet tablet("COM1", row.length);
    PutF(tablet.block, CDigitizer::kPrecision, row.resolution);
    frame->SetDigitizerSettings(tablet.block);
    // The refusal returns 1 and leaves its reason in m_lastInfo: one text for the length, another
    // for the resolution.
    EXPECT_EQ(frame->StartMode(CDigiFrame::kModeFree), 1);
    EXPECT_FALSE(frame->IsRunning());
    EXPECT_FALSE(frame->m_port.IsOpen());
    EXPECT_EQ(frame->m_lastInfo, DigitText(row.text));
  }
}

// ---- modes

TEST_F(TabletTest, APortNameThatIsNoPortsStartsWithoutAReaderAndTheMenuShowsStop) {
  EXPECT_EQ(Menu(CDigiFrame::kCommandFreeInput), DigitText(56006).GetString());
  ASSERT_EQ(frame->StartMode(CDigiFrame::kModeFree), 0);
  EXPECT_TRUE(frame->IsRunning());
  EXPECT_FALSE(frame->m_port.IsOpen());
  // The item's label changes while its mode runs; the same command then stops the mode, as the
  // ViewCommand below does.
  EXPECT_EQ(Menu(CDigiFrame::kCommandFreeInput), DigitText(56005).GetString());
  EXPECT_EQ(Menu(CDigiFrame::kCommandOnPart), "(disabled) ");
  EXPECT_EQ(Menu(CDigiFrame::kCommandDigitizerSetting), "(disabled) ");
  ViewCommand(CDigiFrame::kCommandFreeInput);
  EXPECT_FALSE(frame->IsRunning());
  EXPECT_EQ(frame->m_lastInfo, DigitText(56001));
  EXPECT_EQ(Menu(CDigiFrame::kCommandOnPart), DigitText(56014).GetString());
}

TEST_F(TabletTest, WithoutACurrentDigitizerTheModeRunsAndSaysNoRecordWillCome) {
  // The default folder's tablet model is current; without the device file there is none.
  frame->LoadDigitizerSettings();
  EXPECT_TRUE(frame->m_haveDigitizer);
  std::filesystem::remove(m_folder / "Device.drv");
  frame->LoadDigitizerSettings();
  // Even without a tablet model the mode starts with 0; only the information text tells the user.
  ASSERT_FALSE(frame->m_haveDigitizer);
  ASSERT_EQ(frame->StartMode(CDigiFrame::kModeOnPart), 0);
  EXPECT_EQ(frame->m_lastInfo, DigitText(56065));
}

TEST_F(TabletTest, RecordsArriveThroughTheTabletsSerialLine) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  // Maps COM1 to the pseudo-terminal. It must be written before StartMode, which opens the port.
  ASSERT_TRUE(m_folder.Write("Ports.ini", "[Ports]\nCOM1=" + pty.Path() + "\n"));
  Tablet tablet("COM1");
  frame->SetDigitizerSettings(tablet.block);
  ASSERT_EQ(frame->StartMode(CDigiFrame::kModeFree), 0);
  ASSERT_TRUE(frame->m_port.IsOpen());
  frame->OnViewClick({0, 0});
  // 3937 counts are 10 cm, the end point checked below.
  pty.Send(Rec(1, 0, 0) + Rec(1, 3937, 0));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The bytes come in as window messages, so the test has to dispatch them itself. It ends with
  // the first line drawn or after five seconds, so a dead line fails instead of hanging.
  while (Count(Shapes(frame->m_currentLayer), kGeomLine) < 1 && std::chrono::steady_clock::now() < end) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    // Waits at most 10 ms for a message, so the loop neither spins nor misses the deadline.
    MsgWaitForMultipleObjects(0, nullptr, false, 10, QS_ALLINPUT);
  }
  const std::vector<Shape> lines = Shapes(frame->m_currentLayer);
  ASSERT_EQ(Count(lines, kGeomLine), 1);
  EXPECT_NEAR(lines[0].points[1].x, 10.0f, 0.001);
  EXPECT_EQ(frame->StopMode(), 0);
  EXPECT_FALSE(frame->m_port.IsOpen());
}

// Over the view, special-area input shows cursor 156 on a dark background and 155 on a
// light one until both end points are picked.
TEST_F(TabletTest, TheSpecialAreaCursorFollowsTheViewsBackground) {
  CDigiView* view = View();
  ASSERT_NE(view, nullptr);
  const COLORREF kept = view->m_backColor;
  const HCURSOR dark = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(156));
  const HCURSOR light = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(155));
  ASSERT_NE(dark, nullptr);
  ASSERT_NE(light, nullptr);
  ASSERT_NE(dark, light);
  ASSERT_EQ(frame->StartMode(CDigiFrame::kModeSpecialArea), 0);
  for (const auto& [back, shown] : {std::pair{RGB(0, 0, 0), dark}, std::pair{RGB(255, 255, 255), light}}) {
    view->m_backColor = back;
    ::SetCursor(nullptr);
    // The message as the window system sends it over the client area: the hit code in the low
    // word, the mouse message in the high one. The cursor was cleared just before, so one left
    // from the other background cannot pass.
    view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), shown) << back;
  }
  view->m_backColor = kept;
  frame->StopMode();
}

// Two corners picked in the view come first, then two on the tablet with key 1. Each stage refuses
// key 2 with an error tone and its own prompt: 56023, then 56029, then 56030.
TEST_F(TabletTest, SpecialAreaTakesTabletCornersOnlyWithKeyOne) {
  ASSERT_EQ(frame->StartMode(CDigiFrame::kModeSpecialArea), 0);
  Key(2, 1, 1);
  EXPECT_EQ(Tones(), std::vector<Tone>{kError});
  EXPECT_EQ(frame->m_lastInfo, "* " + DigitText(56023));
  // Sets the view's two corners directly instead of clicking them.
  frame->m_targetCorner[0] = {0, 0};
  frame->m_targetCorner[1] = {20, 0};
  Key(2, 1, 1);
  EXPECT_EQ(Tones(), std::vector<Tone>{kError});
  EXPECT_EQ(frame->m_lastInfo, "* " + DigitText(56029));
  EXPECT_FALSE(frame->CornerSet(frame->m_tabletCorner[0]));
  Key(1, 0, 0);
  Key(2, 1, 1);
  EXPECT_EQ(frame->m_lastInfo, "* " + DigitText(56030));
  Key(1, 10, 0);
  // The log since the last Tones: corner taken, key 2 refused, corner taken.
  EXPECT_EQ(Tones(), (std::vector<Tone>{kAccept, kError, kAccept}));
  // The tablet's 10 cm now span the picked 20.
  frame->m_points.push_back({0, 0});
  // m_points and m_kinds run side by side, so both get an entry. With an element begun, key 2 is
  // accepted as a curve point.
  frame->m_kinds.push_back(1);
  Key(2, 5, 0);
  ASSERT_EQ(frame->m_points.size(), 2u);
  // The scale is 20 / 10 = 2, so 5 cm on the tablet lands at 10.
  EXPECT_NEAR(frame->m_points[1].x, 10, 0.01);
}

TEST_F(TabletTest, InputOnPartWantsAGrainLineFirst) {
  StartOnPart();
  Key(1, 1, 1);
  EXPECT_EQ(Tones(), std::vector<Tone>{kError});
  EXPECT_EQ(frame->m_lastInfo, "* " + DigitText(56025));
  Key(4, 0, 0);
  EXPECT_EQ(frame->m_grainPending, 1);
  // A second point within 0.005 is no grain line.
  frame->KeyGrain({0.004f, 0.004f});
  // Both differences are 0.004, so the point counts as the first one again and the grain line
  // stays pending.
  EXPECT_EQ(frame->m_grainPending, 1);
  // Any other key while the grain is pending: the box.
  MessageBoxHook::PushAnswer(IDOK);
  const int shown = MessageBoxHook::ShownCount();
  Tones();
  Key(2, 3, 3);
  EXPECT_EQ(MessageBoxHook::ShownCount(), shown + 1);
  EXPECT_EQ(MessageBoxHook::LastText(), DigitText(56031));
  EXPECT_EQ(Tones(), std::vector<Tone>{kError});
  Key(4, 10, 0);
  EXPECT_EQ(frame->m_grainPending, 0);
  EXPECT_EQ(frame->m_outlineFlag, 1);
  // The completed grain line is stored as the piece information element on the new piece's layer.
  EXPECT_EQ(Count(Shapes(frame->m_currentLayer), kGeomPieceInfo), 1);
}

TEST_F(TabletTest, TextModeTogglesAndPlacesTheKeysText) {
  WriteKeyTexts({"", "FRONT"});
  StartFree();
  Key(1, 0, 0);
  Key(6, 0, 0);
  // 0 means that text mode is on, -1 that it is off.
  EXPECT_EQ(frame->m_textMode, 0);
  Key(2, 5, 5);
  std::vector<Shape> shapes = Shapes(frame->m_currentLayer);
  // Key 2 takes the second row, "FRONT", and leaves the curve under way untouched.
  ASSERT_EQ(Count(shapes, kGeomText), 1);
  EXPECT_EQ(frame->m_points.size(), 1u);  // no curve point was taken
  Key(1, 0, 0);                           // text mode: row 1 is empty
  EXPECT_EQ(frame->m_lastInfo, "* " + DigitText(56050));
  Key(6, 0, 0);
  EXPECT_EQ(frame->m_textMode, -1);
  Key(2, 5, 5);
  EXPECT_EQ(frame->m_points.size(), 2u);
}

// Without the key texts' file a text key is refused as an error: nothing is placed,
// the point is not taken as a curve point, and the library's file is not made. The
// dispatch's accept beep follows the error beep, as after every refused function.
TEST_F(TabletTest, TextModeWithoutTheKeyTextsFileRefusesThePlace) {
  std::remove((m_folder / "Par/$$14602.par").c_str());
  StartFree();
  Key(1, 0, 0);
  Key(6, 0, 0);
  ASSERT_EQ(frame->m_textMode, 0);
  Tones();
  Key(2, 5, 5);
  EXPECT_EQ(Tones(), (std::vector<Tone>{kError, kAccept}));
  EXPECT_EQ(frame->m_lastInfo, "* " + DigitText(56051));
  EXPECT_EQ(Count(Shapes(frame->m_currentLayer), kGeomText), 0);
  EXPECT_EQ(frame->m_points.size(), 1u);
  // Called directly, the refusal returns 1 and gives the error tone alone; the accept tone above
  // came from the dispatch.
  EXPECT_EQ(frame->PlaceText(2, {5, 5}), 1);
  EXPECT_EQ(Tones(), std::vector<Tone>{kError});
  EXPECT_FALSE(m_folder.Has("Par/$$14602.par"));

  // Once the library has stored the texts, the same key places row 2's.
  WriteKeyTexts({"", "BACK"});
  Key(2, 5, 5);
  // One accept tone from the placing and one from the dispatch.
  EXPECT_EQ(Tones(), (std::vector<Tone>{kAccept, kAccept}));
  EXPECT_EQ(Count(Shapes(frame->m_currentLayer), kGeomText), 1);
}

// Text Custom shows the frame's own text library window; its symmetric-input box is
// what the input on a part mirrors by.
TEST_F(TabletTest, TextCustomShowsTheFramesLibraryWhoseSymmetricBoxTheInputReads) {
  EXPECT_FALSE(frame->ReadSymmetricInput()) << "no window yet";
  frame->SendMessage(WM_COMMAND, 32806, 0);
  ASSERT_NE(frame->m_textLibrary.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(frame->m_textLibrary.IsWindowVisible());
  EXPECT_FALSE(frame->ReadSymmetricInput());
  // The box is read at the moment of asking, so ticking and clearing it take effect at once,
  // without closing the window.
  frame->m_textLibrary.CheckDlgButton(1214, BST_CHECKED);
  EXPECT_TRUE(frame->ReadSymmetricInput());
  frame->m_textLibrary.CheckDlgButton(1214, BST_UNCHECKED);
  EXPECT_FALSE(frame->ReadSymmetricInput());

  EXPECT_TRUE(HasDigitizerHandOver()) << "the open window takes a model the set-up pages change";
}

TEST_F(TabletTest, AViewClickSetsTheReferencePoint) {
  struct Row {
    int16_t mode;
    int prompt;
  } rows[] = {{CDigiFrame::kModeFree, 56021}, {CDigiFrame::kModeOnPart, 56025}, {CDigiFrame::kModeNetPart, 56025}};
  for (const Row& row : rows) {
    ASSERT_EQ(frame->StartMode(row.mode), 0);
    CRect client;
    View()->GetClientRect(&client);
    // Sent as a real mouse press at the middle of the view, so the way from the view to the frame
    // is tested too.
    View()->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(client.Width() / 2, client.Height() / 2));
    EXPECT_TRUE(frame->CornerSet(frame->m_targetCorner[0])) << row.mode;
    // In these modes the clicked place becomes the shift of later points.
    EXPECT_EQ(frame->m_offset.x, frame->m_targetCorner[0].x);
    EXPECT_EQ(frame->m_lastInfo, "* " + DigitText(row.prompt));
    frame->StopMode();
  }
}

// ---- outlines

TEST_F(TabletTest, CornersAndCurvePointsMakeLinesAndCurves) {
  StartFree();
  Key(2, 1, 1);  // no element begun
  // The handler refuses the curve point, and the dispatch then adds its accept tone.
  EXPECT_EQ(Tones(), (std::vector<Tone>{kError, kAccept}));
  EXPECT_TRUE(frame->m_points.empty());
  frame->KeyCorner({0, 0});
  frame->KeyCurvePoint({1, 1});
  frame->KeyCurvePoint({2, 1});
  frame->KeyCorner({3, 0});
  // 0.004 off on both axes is still the same place and draws nothing. The next corner is 0.005
  // off, which is enough for a line, so two shapes result.
  frame->KeyCorner({3.004f, 0.004f});  // the same place
  frame->KeyCorner({3.005f, 0});
  const std::vector<Shape> shapes = Shapes(frame->m_currentLayer);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].type, kGeomSmoothCurve);
  // The opening corner, the two curve points and the closing corner.
  EXPECT_EQ(shapes[0].points.size(), 4u);
  EXPECT_EQ(shapes[1].type, kGeomLine);
}

// Undo works backwards through the input: a completed element gives its points back for further
// drawing, and notches lose first their direction and then themselves.
TEST_F(TabletTest, UndoGivesThePreviousElementBackAndTheHistoryFollows) {
  StartFree();
  frame->KeyCorner({0, 0});
  frame->KeyCorner({5, 0});
  frame->KeyCurvePoint({6, 1});
  frame->KeyCorner({7, 0});
  ASSERT_EQ(Shapes(frame->m_currentLayer).size(), 2u);
  // The line to (5, 0) and the curve over (6, 1) to (7, 0) are drawn. Undo removes the curve's
  // shape and its last corner, leaving (5, 0) and (6, 1) pending.
  frame->KeyUndo({0, 0});
  // The curve's points less its final corner; its shape gone.
  EXPECT_EQ(frame->m_points, (std::vector<FPoint>{{5, 0}, {6, 1}}));
  EXPECT_EQ(Shapes(frame->m_currentLayer).size(), 1u);
  // Completed again elsewhere, a second undo restores the new points.
  frame->KeyCurvePoint({6, 2});
  frame->KeyCorner({8, 0});
  frame->KeyUndo({0, 0});
  EXPECT_EQ(frame->m_points, (std::vector<FPoint>{{5, 0}, {6, 1}, {6, 2}}));
  // A notch with its direction: the direction first, then the notch with its point.
  frame->KeyNotch({7, 3});
  frame->KeyNotchDirection({7, 4});
  frame->KeyUndo({0, 0});
  EXPECT_EQ(frame->m_notches.size(), 1u);
  // The notch's own point is still there: three curve points and the notch at (7, 3). The second
  // undo brings the count to 3.
  EXPECT_EQ(frame->m_points.size(), 4u);
  frame->KeyUndo({0, 0});
  EXPECT_TRUE(frame->m_notches.empty());
  EXPECT_EQ(frame->m_points.size(), 3u);
}

TEST_F(TabletTest, TheNextWorkAreaWaitsForThePieceAndShiftsLaterPoints) {
  StartFree();
  Key(1, 1, 1);
  // Refused, because an element is begun and the piece is not ended.
  Key(10, 0, 0);
  EXPECT_EQ(frame->m_lastInfo, "* " + DigitText(56042));
  Key(7, 0, 0);  // the piece ended
  Key(10, 0, 0);
  Key(1, 1, 1);
  ASSERT_EQ(frame->m_points.size(), 1u);
  // The tablet's 1 cm plus the 100 cm of the area already used.
  EXPECT_NEAR(frame->m_points[0].x, 101, 0.01);  // one 100 cm work area further
}

// Key 13 removes the last piece of the current run only after Yes. With no piece in this run yet,
// it just shows a box.
TEST_F(TabletTest, DeletingTheLastPieceAsksAndNoChangesNothing) {
  StartOnPart();
  MessageBoxHook::PushAnswer(IDOK);
  frame->KeyDeletePiece({0, 0});  // nothing of this run yet
  EXPECT_EQ(MessageBoxHook::LastText(), DigitText(56062));
  Grain({0, 0}, {10, 0});
  Box(0, 0, 10, 5);
  const size_t before = Shapes(frame->m_currentLayer).size();
  MessageBoxHook::PushAnswer(IDNO);
  Key(13, 0, 0);
  EXPECT_EQ(MessageBoxHook::LastText(), DigitText(56033));
  // After No, the grain line and the four sides are all still there.
  EXPECT_EQ(Shapes(frame->m_currentLayer).size(), before);
  MessageBoxHook::PushAnswer(IDYES);
  Key(13, 0, 0);
  EXPECT_TRUE(Shapes(frame->m_currentLayer).empty());
}

TEST_F(TabletTest, The1001stElementOfAPieceIsRefused) {
  StartFree();
  // 1001 corners make 1000 elements, the most a piece takes. Neighbouring corners differ by 1 in
  // y, so none is dropped as the same place.
  for (int i = 0; i <= 1000; ++i) frame->KeyCorner({static_cast<float>(i % 2), static_cast<float>(i)});
  EXPECT_EQ(frame->m_elements.size(), 1000u);
  Tones();
  frame->KeyCorner({5, 5000});
  EXPECT_EQ(frame->m_elements.size(), 1000u);
  // No accept tone follows, because the handler is called directly and not through the dispatch.
  EXPECT_EQ(Tones(), std::vector<Tone>{kError});
  EXPECT_EQ(frame->m_lastInfo, "* " + DigitText(56066));
}

// ---- pieces

TEST_F(TabletTest, NotchesOnLinesAndCurves) {
  // Each row draws from (0, 0) to (10, 0) with one point in between. A notch leaves the side a
  // line, while a plain curve point makes it a curve.
  StartFree();
  struct Row {
    const char* what;
    bool notch, direction;
    int16_t hostType, style;
  } rows[] = {{"notch in the middle", true, false, kGeomLine, 1},
              {"plain middle point", false, false, kGeomSmoothCurve, 0},
              {"directed notch", true, true, kGeomLine, 5}};
  for (const Row& row : rows) {
    // Ends the earlier row's piece, so that its last corner is not the start of this one.
    frame->KeyEndPiece({0, 0});
    // The layer still holds the earlier rows' shapes; those numbered from here on belong to this
    // row.
    const int32_t first = frame->m_nextElement;
    frame->KeyCorner({0, 0});
    if (row.notch) frame->KeyNotch({5, 0});
    else frame->KeyCurvePoint({5, 0.5f});
    if (row.direction) frame->KeyNotchDirection({5, 3});
    frame->KeyCorner({10, 0});
    std::vector<Shape> made;
    for (const Shape& s : Shapes(frame->m_currentLayer))
      if (s.number >= first) made.push_back(s);
    ASSERT_FALSE(made.empty()) << row.what;
    EXPECT_EQ(made[0].type, row.hostType) << row.what;
    EXPECT_EQ(Count(made, kGeomTwoArmMark), row.notch ? 1 : 0) << row.what;
    if (row.notch) {
      // The 16-bit style in the mark's data is 1 for a plain notch and 5 for one with a direction.
      EXPECT_EQ(RecI16(made[1].data.data(), 6), row.style) << row.what;
      // The mark names the element it sits on by the packed id, so the host must be listed first,
      // as made[0].
      EXPECT_EQ(RecI32(made[1].data.data(), 56), PackElementId(made[0].number, frame->m_currentPieceId, 0));
    }
  }
}

// A grain line drawn right to left has the angle -180, and the piece is turned by it only when
// finished, which here happens when the next grain line begins.
TEST_F(TabletTest, TheGrainLineGivesTheAttributesAndTurnsTheFinishedPiece) {
  frame->m_element.arrowLength = 0;
  StartOnPart();
  Grain({10, 0}, {0, 0});  // right to left
  EXPECT_FLOAT_EQ(frame->m_grainAngle, -180);
  const int32_t layer = frame->m_currentLayer;
  std::vector<Shape> shapes = Shapes(layer);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_NEAR(RecF32(shapes[0].data.data(), 30), 10, 0.001);  // the digitized length
  Key(1, 0, 0);
  Key(3, 5, 0);  // a notch on the bottom
  Key(1, 10, 0);
  Key(1, 10, 5);
  Key(1, 0, 5);
  Key(0, 0, 0);
  // Finds the first mark on the first piece's layer. Without one it returns an empty shape, which
  // the checks for 80 bytes catch before any field is read.
  auto notch = [&]() {
    for (const Shape& s : Shapes(layer))
      if (s.type == kGeomTwoArmMark) return s;
    return Shape{};
  };
  const Shape before = notch();
  ASSERT_EQ(before.data.size(), 80u);
  Grain({30, 0}, {40, 0});  // the next piece finishes the first: turned by -180
  const Shape after = notch();
  ASSERT_EQ(after.data.size(), 80u);
  // The notch turns with the piece: its place by the half turn, its direction kept in length.
  EXPECT_NEAR(RecF32(after.data.data(), 8), 10 - RecF32(before.data.data(), 8), 0.01);
  // The direction's two parts change with the turn but its length does not, so the lengths are
  // compared.
  EXPECT_NEAR(std::hypot(RecF32(after.data.data(), 24), RecF32(after.data.data(), 28)),
              std::hypot(RecF32(before.data.data(), 24), RecF32(before.data.data(), 28)), 0.01);
  shapes = Shapes(layer);
  bool turned = false;
  // The half turn takes (x, y) to (10 - x, -y), so the top side at y = 5 arrives at y = -5; one
  // end found there is enough.
  for (const Shape& s : shapes)
    if (s.type == kGeomLine) turned = turned || std::fabs(s.points[0].y + 5) < 0.01f || std::fabs(s.points[1].y + 5) < 0.01f;
  EXPECT_TRUE(turned);
}

// The grain line is the segment as digitized, whatever grain length the settings
// hold, and once the piece is turned to its grain it runs right (piece adjust 0) or up
// (piece adjust 1): the labels drawn along it then read upright.
TEST_F(TabletTest, TheGrainLineIsAsDigitizedAndRunsTheWayThePieceIsTurned) {
  struct Case {
    const char* what;
    FPoint a, b;
    int16_t adjust;
    FPoint run;  // the finished grain line's direction
  } const cases[] = {
      {"upwards, horizontal", {10, 0}, {10, 20}, 0, {1, 0}},
      {"downwards, horizontal", {10, 20}, {10, 0}, 0, {1, 0}},
      {"left to right, horizontal", {0, 0}, {15, 0}, 0, {1, 0}},
      {"right to left, horizontal", {15, 0}, {0, 0}, 0, {1, 0}},
      {"slanting down to the left, horizontal", {12, 9}, {0, 0}, 0, {1, 0}},
      {"left to right, vertical", {0, 0}, {15, 0}, 1, {0, 1}},
      {"downwards, vertical", {10, 20}, {10, 0}, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    // 1.0 differs from each digitized length in the table, so a result taken from the settings
    // would be noticed.
    frame->m_element.arrowLength = 1.0f;  // the settings' default
    frame->m_element.adjustDirection = c.adjust;
    StartOnPart();
    Grain(c.a, c.b);
    const int32_t layer = frame->m_currentLayer;
    std::vector<Shape> shapes = Shapes(layer);
    ASSERT_EQ(shapes.size(), 1u) << c.what;
    // For example, the slanting line from (12, 9) to (0, 0) is 15 long.
    const float digitized = std::hypot(c.b.x - c.a.x, c.b.y - c.a.y);
    EXPECT_NEAR(RecF32(shapes[0].data.data(), 30), digitized, 0.01) << c.what;
    const FPoint s = shapes[0].points[0], e = shapes[0].points[1];
    // Before the piece is finished its ends may be stored either way round, so both orders pass;
    // the direction is checked only after the turn.
    const bool ends = (std::hypot(s.x - c.a.x, s.y - c.a.y) < 0.01f && std::hypot(e.x - c.b.x, e.y - c.b.y) < 0.01f) ||
                      (std::hypot(s.x - c.b.x, s.y - c.b.y) < 0.01f && std::hypot(e.x - c.a.x, e.y - c.a.y) < 0.01f);
    EXPECT_TRUE(ends) << c.what << ": " << s.x << "," << s.y << " " << e.x << "," << e.y;
    Box(0, 0, 20, 20);
    // Stopping the mode finishes the piece, which turns it to its grain.
    frame->StopMode();
    shapes = Shapes(layer);
    for (const Shape& g : shapes) {
      if (g.type != kGeomPieceInfo) continue;
      const FPoint p = g.points[0], q = g.points[1];
      const float length = std::hypot(q.x - p.x, q.y - p.y);
      EXPECT_NEAR(length, digitized, 0.01) << c.what;
      // Divided by the length, the line becomes a unit direction: (1, 0) for a run to the right,
      // (0, 1) for a run upwards.
      EXPECT_NEAR((q.x - p.x) / length, c.run.x, 0.001) << c.what;
      EXPECT_NEAR((q.y - p.y) / length, c.run.y, 0.001) << c.what;
    }
    // Without this count the loop above would pass unnoticed if the grain line were gone.
    EXPECT_EQ(Count(shapes, kGeomPieceInfo), 1) << c.what;
  }
}

TEST_F(TabletTest, AFinishedPieceMovesClearOfTheEarlierOnes) {
  StartOnPart();
  Grain({0, 0}, {10, 0});
  Box(0, 0, 10, 5);
  // The second piece is drawn from x = 9 to 19, over the last centimetre of the first, so it has
  // to be moved.
  Grain({9, 0}, {19, 0});
  const int32_t second = frame->m_currentLayer;
  Box(9, 0, 19, 5);
  // Finishes the second piece; until then it lies where it was digitized.
  frame->StopMode();
  CBoundBox a, b;
  // The second piece's layer follows the first one's directly, hence second - 1.
  ASSERT_EQ(Pattern().GetLayerPieceBounds(frame->m_currentPieceId, second - 1, a), 0);
  ASSERT_EQ(Pattern().GetLayerPieceBounds(frame->m_currentPieceId, second, b), 0);
  // The gap is 2: either the second piece begins 2 to the right of the first, or its top lies 2
  // below the first one's bottom.
  const bool right = std::fabs(b.xmin - a.xmax - 2) < 0.01f;
  const bool below = std::fabs(a.ymin - b.ymax - 2) < 0.01f;
  EXPECT_TRUE(right || below) << a.xmin << "," << a.ymin << " " << a.xmax << "," << a.ymax << " / " << b.xmin << ","
                              << b.ymin << " " << b.xmax << "," << b.ymax;
}

TEST_F(TabletTest, SymmetricInputMirrorsAboutAFoldLineOnly) {
  // Replaces the text library's tick box as the answer to whether input is symmetric. It says yes
  // in both rounds, so only the outline decides.
  frame->m_symmetricInputSource = [](const CDigiFrame&) { return true; };
  for (bool foldLine : {true, false}) {
    StartOnPart();
    Grain({0, 0}, {0, 10});
    const int32_t layer = frame->m_currentLayer;
    Key(1, 0, 0);
    // A curve point at (-1, 5) bends the side along the grain line, so it no longer serves as a
    // fold.
    if (!foldLine) Key(2, -1, 5);
    Key(1, 0, 10);
    Key(1, 5, 10);
    Key(0, 0, 0);
    // A graded corner: its mirrored copy follows it.
    const int32_t corner = Pattern().GetPoints().FindPointAt(frame->m_currentPieceId, 5, 10);
    ASSERT_GE(corner, 0);
    ASSERT_GE(Pattern().GetGrading().AddGradePoint(corner), 1);
    const int before = Pattern().GetGrading().GetGradePointCount();
    frame->StopMode();
    CIntArray list1, list2;
    Pattern().GetLayerPieceIdList(frame->m_currentPieceId, layer, 1, list1);
    Pattern().GetLayerPieceIdList(frame->m_currentPieceId, layer, 2, list2);
    if (foldLine) {
      // Two digitized elements and their two mirrored copies, used in reverse.
      ASSERT_EQ(list1.GetSize(), 4) << foldLine;
      // A negative id means that the element is run through backwards; the copies close the
      // outline in the opposite direction.
      EXPECT_LT(list1.GetAt(2), 0);
      EXPECT_LT(list1.GetAt(3), 0);
      bool follows = false;
      // Only grade points added by the mirroring are searched: one of them must have a rule with
      // the "=SPS(P" formula.
      for (int g = before + 1; g <= Pattern().GetGrading().GetGradePointCount(); ++g) {
        char text[256] = {};
        int32_t pieceId = 0, stamp = 0;
        int16_t code = 0;
        Pattern().GetGrading().GetGradeRule(g, 0, 1, &pieceId, &code, text, &stamp);
        if (std::strstr(text, "=SPS(P") != nullptr) follows = true;
      }
      EXPECT_TRUE(follows);
    } else {
      // With no straight fold there is no mirroring, so the three digitized sides remain.
      EXPECT_EQ(list1.GetSize(), 3);
    }
    EXPECT_EQ(list2.GetSize(), list1.GetSize());
  }
}

// ---- net parts

TEST_F(TabletTest, NetSizePointsFillTheSizesAroundTheBase) {
  // Three sizes shown, the base (current) at position 2.
  CPieceTable& pieces = Pattern().GetPieceTable();
  // A new document shows the base size alone; net input needs the others shown as well.
  for (int i = 1; i <= pieces.GetPieceCount(); ++i) pieces.SetPieceShown(pieces.GetPieceIdAt(i), 1);
  frame->m_currentPieceId = pieces.GetShownPieceId(2);
  StartOnPart(CDigiFrame::kModeNetPart);
  frame->m_currentPieceId = pieces.GetShownPieceId(2);
  Grain({0, 0}, {10, 0});
  Box(0, 0, 10, 5);
  // Key 15 chooses the outline corner at (10, 5), and the points of key 16 then belong to it.
  Key(15, 10, 5);
  ASSERT_EQ(frame->m_netChosen, 1);
  Key(16, 11, 6);
  Key(16, 12, 7);
  const std::vector<CDigiFrame::SNetOffset> offsets = frame->m_netRecords.back().offsets;
  // Two points fill three entries: the base at position 2 gets the offset 0 by itself, and the
  // points go to the sizes on either side.
  ASSERT_EQ(offsets.size(), 3u);
  EXPECT_EQ(offsets[0].size, 1);
  EXPECT_EQ(offsets[1].size, 2);
  EXPECT_FLOAT_EQ(offsets[1].dx, 0);
  EXPECT_EQ(offsets[2].size, 3);
  EXPECT_NE(offsets[0].dx, 0);
  Tones();
  // No size is left for a third point, so it is refused; the accept tone afterwards is the
  // dispatch's.
  Key(16, 13, 8);
  EXPECT_EQ(frame->m_lastInfo, "* " + DigitText(56039));
  EXPECT_EQ(Tones(), (std::vector<Tone>{kError, kAccept}));
}

TEST_F(TabletTest, NetFormulasMoveTheGradePointByTheValueColumns) {
  CPieceTable& pieces = Pattern().GetPieceTable();
  for (int i = 1; i <= pieces.GetPieceCount(); ++i) pieces.SetPieceShown(pieces.GetPieceIdAt(i), 1);
  frame->m_lentPattern = nullptr;
  CPatternGrading& grading = Pattern().GetGrading();
  // A size never digitized keeps 0 in its column.
  const std::vector<CDigiFrame::SNetOffset> offsets{{1, 0.5f, 0.25f}, {2, 0, 0}, {3, 0, 0}};
  const int32_t key = 4711;
  ASSERT_EQ(frame->WriteNetFormulas(key, offsets), 0);
  const int32_t position = grading.FindGradePoint(key);
  ASSERT_GE(position, 1);
  char text[256] = {};
  int32_t piece = 0;
  int16_t code = 0;
  int32_t stamp = 0;
  grading.GetGradeRule(position, 0, 1, &piece, &code, text, &stamp);
  const int columns = Pattern().GetTableColumnCount(2);
  char want[128];
  // The offsets go into the last two columns of the table, x before y, and the formula moves the
  // grade point by them. With 6 columns, the point at position 3 would read "P3=mov(P3,D5,D6)".
  std::snprintf(want, sizeof want, "P%d=mov(P%d,D%d,D%d)", position, position, columns - 1, columns);
  EXPECT_STREQ(text, want);
  // The last argument is the size's row: row 1 has the 0.5 given for size 1, row 2 the base's 0.
  EXPECT_FLOAT_EQ(Pattern().GetTableValue(2, columns - 1, 1), 0.5f);
  EXPECT_FLOAT_EQ(Pattern().GetTableValue(2, columns - 1, 2), 0);
}

// The view during input: the finished piece and the element in progress over it.
TEST_F(TabletTest, TheViewDrawsTheElementInProgress) {
  StartOnPart();
  Grain({0, 0}, {40, 0});
  Box(0, 0, 40, 30);
  Grain({50, 0}, {90, 0});
  Key(1, 50, 0);
  Key(2, 60, 8);
  Key(3, 75, 10);
  Key(31, 75, 14);
  // Fitted once, before both pictures, so a difference comes from the drawing and not from a
  // changed section of the view.
  View()->FitToPattern();
  const std::string pictures = vk_process::PictureFolder();
  const std::string during = pictures + "/vektab_input_in_progress.png";
  const std::string after = pictures + "/vektab_input_ended.png";
  ASSERT_TRUE(View()->WritePicture(during.c_str()));
  Key(7, 0, 0);  // the piece ended: nothing in progress
  ASSERT_TRUE(View()->WritePicture(after.c_str()));
  EXPECT_NE(vk_process::ReadFileBytes(during), vk_process::ReadFileBytes(after));
}

// Size Setting: the sizes of the dialog become the pattern's pieces and the tabs.
TEST_F(TabletTest, SizeSettingRebuildsThePatternFromTheSizes) {
  uitest::DialogScript script;
  // The script is set up before the command, because the command does not return until the dialog
  // is closed.
  script.Then([](HWND h) {
    SetWindowText(GetDlgItem(h, 1011), "XL");
    uitest::Click(GetDlgItem(h, IDOK));
  });
  ViewCommand(CDigiFrame::kCommandSizeSetting);
  EXPECT_TRUE(script.Done());
  const CPieceTable& pieces = Pattern().GetPieceTable();
  // The three sizes written in SetUp and the XL typed here. The pieces, the tabs and the size
  // table must all agree on four.
  ASSERT_EQ(pieces.GetPieceCount(), 4);
  ASSERT_EQ(frame->GetTabStrip().GetCount(), 4);
  const char* names[] = {"S", "M", "L", "XL"};
  for (int i = 0; i < 4; ++i) {
    CString name;
    pieces.GetPieceNameAt(i + 1, name);
    EXPECT_EQ(name, names[i]);
  }
  int rows = 0, columns = 0;
  Pattern().GetSizeTable().GetSize(&rows, &columns);
  EXPECT_EQ(rows, 4);
  // While a mode runs the command is off.
  ASSERT_EQ(frame->StartMode(CDigiFrame::kModeFree), 0);
  // Rebuilding the pieces would pull the pattern from under a running input, so the item is off
  // until the mode ends.
  EXPECT_EQ(Menu(CDigiFrame::kCommandSizeSetting), "(disabled) ");
}

// The set-up sheet changes the current tablet: the next mode opens the port with it.
TEST_F(TabletTest, TheNextModeOpensThePortWithTheSettingsTheSheetStored) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  ASSERT_TRUE(m_folder.Write("Ports.ini", "[Ports]\nCOM1=" + pty.Path() + "\n"));
  {
    // What Modify on the first page stores: the current tablet at 19200 baud.
    CDevManager devices;
    ASSERT_TRUE(devices.LoadDeviceFile());
    CDigitizer* current = devices.GetCurrentDigitizer();
    ASSERT_NE(current, nullptr);
    // SetUp gave the frame a block with 9600 baud, so 19200 can reach it only from the device
    // file.
    Put16(current->m_settings, CDigitizer::kBaudRate, 19200);
    ASSERT_TRUE(devices.SaveDeviceFile());
  }
  uitest::DialogScript script;
  // Even when the sheet is left by Cancel, the frame reads the current tablet again afterwards.
  script.Then([](HWND h) { uitest::Click(GetDlgItem(h, IDCANCEL)); });
  ViewCommand(CDigiFrame::kCommandDigitizerSetting);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(frame->SettingI16(CDigitizer::kBaudRate), 19200);
  ASSERT_EQ(frame->StartMode(CDigiFrame::kModeFree), 0);
  ASSERT_TRUE(frame->m_port.IsOpen());
  // The speed belongs to the terminal and not to one open handle, so a second handle sees what the
  // port has set. O_NOCTTY keeps the terminal from becoming the test's controlling one.
  const int fd = ::open(pty.Path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios t{};
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  EXPECT_EQ(::cfgetispeed(&t), static_cast<speed_t>(B19200));
  ::close(fd);
  frame->StopMode();
}

// The symbol key places the symbol the settings name, from the symbol folder only.
TEST_F(TabletTest, TheSymbolKeyPlacesTheChosenSymbolByItsPlainName) {
  std::filesystem::create_directories(std::string(g_folders.Path(CDataFolders::kSymbol)) + "/SysDef");
  CSymbolItem pin;
  pin.SetName("pin");
  pin.m_kind = CSymbolItem::kKindSystem;
  pin.m_scale = 1;
  pin.m_count = 1;
  // A single stroke from (-1, 0) to (1, 0), enough for a symbol that can be stored and placed.
  const float stroke[4] = {-1, 0, 1, 0};
  pin.m_primitives[0].kind = kGeomLine;
  std::memcpy(pin.m_primitives[0].values, stroke, sizeof stroke);
  ASSERT_EQ(pin.Save(), 0);
  StartFree();
  struct Row {
    const char* name;
    int placed;
  } rows[] = {{"pin.sdf", 1}, {"../SysDef/pin.sdf", 0}, {"SysDef/pin.sdf", 0}, {"missing.sdf", 0}};
  int placed = 0;
  for (const Row& row : rows) {
    SSymbolSettings symbols;
    symbols.systemName = row.name;
    ASSERT_EQ(SaveSymbolSettings(DigitParFolder(), symbols), 0);
    frame->KeySymbol({static_cast<float>(10 * placed + 1), 1});
    placed += row.placed;
    // The count is a running total, so a refused name must leave it as it was.
    EXPECT_EQ(Count(Shapes(frame->m_currentLayer), kGeomSymbol), placed) << row.name;
    frame->m_lastValid = 0;
  }
  // Without the settings file: the box says so.
  std::filesystem::remove(std::string(DigitParFolder()) + "/$$14601.par");
  MessageBoxHook::PushAnswer(IDOK);
  frame->KeySymbol({50, 1});
  EXPECT_EQ(MessageBoxHook::LastText(), DigitText(56049));
}

// ---- special areas

class SpecialAreaTest : public TabletTest {
 protected:
  // A box piece of input on part: bottom, right, top, left, a notch on the bottom.
  void SetUp() override {
    TabletTest::SetUp();
    StartOnPart();
    Grain({0, 0}, {10, 0});
    // Read after the grain line, which begins the piece and with it the layer.
    layer = frame->m_currentLayer;
    Key(1, 0, 0);
    Key(3, 5, 0);
    Key(1, 10, 0);
    Key(1, 10, 5);
    Key(1, 0, 5);
    Key(0, 0, 0);
    // Finishes the piece, so the outline below is read as it finally lies.
    frame->StopMode();
    CIntArray list;
    Pattern().GetLayerPieceIdList(frame->m_currentPieceId, layer, 1, list);
    ASSERT_EQ(list.GetSize(), 4);
    // Kept with their signs, for comparison after each test: index 0 is the bottom side, which
    // also has the notch.
    for (int i = 0; i < list.GetSize(); ++i) outline.push_back(list.GetAt(i));
    ASSERT_EQ(frame->StartMode(CDigiFrame::kModeSpecialArea), 0);
  }
  // Reads the outline afresh from the pattern, signs included, so a side run the other way counts
  // as a difference.
  std::vector<int32_t> List1() {
    CIntArray list;
    Pattern().GetLayerPieceIdList(frame->m_currentPieceId, layer, 1, list);
    std::vector<int32_t> out;
    for (int i = 0; i < list.GetSize(); ++i) out.push_back(list.GetAt(i));
    return out;
  }
  int32_t layer = 0;
  std::vector<int32_t> outline;
};

// Picks a little beside the bottom side move to its ends, and the section consists of that one
// side. Its id is compared without the sign, which only tells the direction.
TEST_F(SpecialAreaTest, TwoPicksOnOneElementMakeASectionOfIt) {
  frame->m_targetCorner[0] = {9.9f, 0.1f};
  frame->m_targetCorner[1] = {0.1f, -0.1f};
  ASSERT_EQ(frame->PickSection(0), 1);
  EXPECT_EQ(frame->m_pickedSection, std::vector<int32_t>{std::abs(outline[0])});
  EXPECT_TRUE(Near(frame->m_targetCorner[0], {10, 0}));
  EXPECT_TRUE(Near(frame->m_targetCorner[1], {0, 0}));
}

// The argument 1 stands for the answer No: the corners still move to the nearest outline corners,
// such as (10.2, 2) to (10, 0), but no section is chosen, so stopping replaces nothing.
TEST_F(SpecialAreaTest, AnswerNoMovesTheCornersOnlyAndKeepsTheOutline) {
  frame->m_targetCorner[0] = {10.2f, 2};
  frame->m_targetCorner[1] = {0.2f, 4.9f};
  ASSERT_EQ(frame->PickSection(1), 1);
  EXPECT_TRUE(frame->m_pickedSection.empty());
  EXPECT_TRUE(Near(frame->m_targetCorner[0], {10, 0}));
  EXPECT_TRUE(Near(frame->m_targetCorner[1], {0, 5}));
  frame->StopMode();
  EXPECT_EQ(List1(), outline);
}

TEST_F(SpecialAreaTest, AMatchingRunReplacesTheSectionAndTakesItsNotch) {
  frame->m_targetCorner[0] = {10, 0};
  frame->m_targetCorner[1] = {0, 0};
  ASSERT_EQ(frame->PickSection(0), 1);
  // Tablet x = 0 now maps to 10 and x = 10 to 0, so the run drawn below goes from right to left.
  Key(1, 0, 0);  // the tablet's corners: its 0..10 runs onto the picked 10..0
  Key(1, 10, 0);
  // Key 17 begins the run here and ends it at the second press. The one curve point between them
  // makes a single element, matching the single side picked.
  Key(17, 0, 0);
  Key(2, 5, -1);
  Key(17, 10, 0);
  // The replacement is the element numbered last, so its number is one below the next free one.
  const int32_t fresh = frame->m_nextElement - 1;
  frame->StopMode();
  std::vector<int32_t> want = outline;
  // The outline runs the bottom from left to right and the new element was drawn the other way, so
  // it is entered with a minus sign.
  want[0] = -fresh;
  EXPECT_EQ(List1(), want);
  const std::vector<Shape> shapes = Shapes(layer);
  bool oldGone = true, notchMoved = false;
  for (const Shape& s : shapes) {
    if (s.number == std::abs(outline[0])) oldGone = false;
    // The notch must now name the new element as its host, since the old side is gone.
    if (s.type == kGeomTwoArmMark) notchMoved = RecI32(s.data.data(), 56) == PackElementId(fresh, frame->m_currentPieceId, 0);
  }
  EXPECT_TRUE(oldGone);
  EXPECT_TRUE(notchMoved);
}

TEST_F(SpecialAreaTest, ACountThatDiffersReplacesNothingAndSaysSo) {
  frame->m_targetCorner[0] = {10, 0};
  frame->m_targetCorner[1] = {0, 0};
  ASSERT_EQ(frame->PickSection(0), 1);
  Key(1, 0, 0);
  Key(1, 10, 0);
  Key(17, 0, 0);
  // A corner in place of the curve point splits the run into two elements, while the section has
  // one; the outline stays as it was when the mode stops.
  Key(1, 5, -1);
  Key(17, 10, 0);
  frame->StopMode();
  EXPECT_EQ(List1(), outline);
  EXPECT_NE(frame->m_lastInfo.Find("cannot replace"), -1) << frame->m_lastInfo.GetString();
}

}  // namespace
