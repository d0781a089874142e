// The design controller's feedback on mouse moves, through the command driver and
// read off its raster: the cursor for each kind of step and background, the snap
// candidate's look, the point marked along the element under the cursor, the rubber
// band drawn inverting (twice leaves the pixels as they were) and the rotation's
// angle in the key-in edit; and what stepping on, the right button and the arrow
// keys draw. Each drawing test starts from a cleared raster, so what it finds was
// drawn by the action under test. A band over a sample pattern is written to
// pictures/rubber_band_sample.png for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "formula/EnginePick.h"
#include "control/tests/ControllerFixture.h"
#include "control/tests/FeedbackKit.h"
#include "formula/Formula.h"
#include "formula/ParametricPattern.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Window.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);  // the candidate's look
constexpr COLORREF kCyan = RGB(0, 255, 255);  // the derived point's mark

std::vector<COLORREF> Pixels(const CRasterDevice& raster) {
  std::vector<COLORREF> out;
  for (int y = 0; y < raster.Height(); ++y)
    for (int x = 0; x < raster.Width(); ++x) out.push_back(raster.PixelAt(x, y));
  return out;
}

// How many pixels of the colour lie within r pixels of a device point.
int CountNear(const CRasterDevice& raster, int cx, int cy, int r, COLORREF colour) {
  int n = 0;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x)
      if (x >= 0 && y >= 0 && x < raster.Width() && y < raster.Height() && raster.PixelAt(x, y) == colour) ++n;
  return n;
}

void Clear(CRasterDevice& raster) {
  for (int y = 0; y < raster.Height(); ++y)
    for (int x = 0; x < raster.Width(); ++x) raster.SetPixel(x, y, kWhite);
}

// The view settings the feedback reads, put back when the test ends: a white
// background, every kind shown, lines drawn without smoothing.
class PointerFeedbackTest : public ControllerFixture {
 protected:
  PointerFeedbackTest() : m_back(g_elementFilter.GetBackColor()), m_mask(g_elementFilter.GetMask()) {
    m_smoothing = g_sysAttr.m_words[752];
    m_label = g_sysAttr.m_words[751];
    g_sysAttr.m_words[752] = 0;
    g_sysAttr.m_words[751] = 0;
    g_elementFilter.SetBackColor(0xFFFFFF);
    g_elementFilter.SetMask(0xFFFFFFFF);
    // A black line along y = 0 and a red one along y = 10, both from x 0 to 20.
    data.Place(1, s, 1, *LineGeom(0, 0, 20, 0));
    data.Place(3, s, 1, *LineGeom(0, 10, 20, 10));
  }
  ~PointerFeedbackTest() override {
    driver.reset();
    g_elementFilter.SetBackColor(m_back);
    g_elementFilter.SetMask(m_mask);
    g_sysAttr.m_words[752] = m_smoothing;
    g_sysAttr.m_words[751] = m_label;
  }
  // One command of the steps, started.
  void Begin(const std::vector<Step>& steps, uint16_t id = 100) {
    Load({{id, steps}});
    ASSERT_EQ(driver->Start(id), 0);
    ASSERT_NE(Script(), nullptr);
  }
  void Device(float x, float y, int* dx, int* dy) { driver->Painter().WorldToView(x, y, dx, dy); }
  COLORREF PixelAtWorld(float x, float y) {
    int dx = 0, dy = 0;
    Device(x, y, &dx, &dy);
    return driver->Raster().PixelAt(dx, dy);
  }
  // A step of the letter with a mode and a count, going on to the next.
  static Step StepOf(char letter, int16_t mode, int16_t count, int16_t next) {
    Step st;
    st.letter = letter;
    st.mode = mode;
    st.count = count;
    st.next = next;
    return st;
  }

 private:
  uint32_t m_back, m_mask;
  int16_t m_smoothing = 0, m_label = 0;
};

int16_t CursorShown() {
  SCursorForm form;
  return GetCursorForm(GetCursor(), &form) ? static_cast<int16_t>(form.id) : int16_t{0};
}

TEST_F(PointerFeedbackTest, EachStepShowsItsCursorForTheBackground) {
  struct Row {
    const char* name;
    char letter;       // 0: no command runs
    int16_t mode;      // the step's mode: the point mode of P, the pick mode's source of E
    uint32_t back;
    int16_t cursor;
  };
  const Row rows[] = {
      {"no command: crosshair", 0, 0, 0xFFFFFF, 167},
      {"no command on a dark view", 0, 0, 0x000000, 1102},
      {"no command on a grey view", 0, 0, 0x808080, 1102},
      {"point mode 3: pointing hand", 'P', 3, 0xFFFFFF, 169},
      {"point mode 3 on a dark view", 'P', 3, 0x000000, 1106},
      {"point mode 1: the triangle", 'P', 1, 0xFFFFFF, 168},
      {"point mode 5 on a dark view", 'P', 5, 0x000000, 1103},
      {"point mode 0: bow-tie", 'P', 0, 0xFFFFFF, 170},
      {"point mode 4 on a dark view", 'P', 4, 0x000000, 1105},
      {"D step, pick mode 1: the triangle", 'D', 0, 0xFFFFFF, 168},
      {"E step, pick mode 2: bow-tie", 'E', 0, 0xFFFFFF, 170},
      {"E step, pick mode 2 on a dark view", 'E', 0, 0x000000, 1105},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_elementFilter.SetBackColor(row.back);
    if (row.letter != 0) {
      Begin({StepOf(row.letter, row.mode, 1, 2)});
    } else {
      Load({{100, Chain("P")}});
    }
    SetCursor(nullptr);
    driver->Move(30, 20);
    EXPECT_EQ(Controller().GetCursorId(), row.cursor);
    EXPECT_EQ(CursorShown(), row.cursor);  // the cursor made current, from the program's cursor file
  }
}

TEST_F(PointerFeedbackTest, OutsideTheViewNothingIsDrawnAndTheFilterIsLeftAlone) {
  Begin({StepOf('P', 0, 1, 2)});
  const uint32_t mask = 0xFFFFFFFF;
  const std::vector<COLORREF> before = Pixels(driver->Raster());
  SetCursor(nullptr);
  // (-6, 0) lies left of the view's window; the line under it would be the candidate.
  EXPECT_EQ(Controller().OnViewMessage(kInputMove, 0, driver->PointAt(-6, 0)), 0);
  EXPECT_EQ(Pixels(driver->Raster()), before);
  EXPECT_EQ(GetCursor(), nullptr) << Controller().GetCursorId();
  EXPECT_EQ(g_elementFilter.GetMask(), mask);
  // Inside, the narrowed filter is put back after the move.
  driver->Move(10, 0.1f);
  EXPECT_EQ(g_elementFilter.GetMask(), mask);
  EXPECT_NE(Pixels(driver->Raster()), before);
}

TEST_F(PointerFeedbackTest, TheSnapCandidateIsMarkedAndGoesBackToItsLookWhenLeft) {
  Begin({StepOf('P', 0, 1, 2)});
  driver->Move(10, 0.1f);  // over the black line
  EXPECT_EQ(PixelAtWorld(5, 0), kBlue);
  EXPECT_EQ(PixelAtWorld(5, 10), kWhite);  // the red line was never drawn
  // Within the same candidate nothing is drawn again: a pixel painted over it stays.
  int dx = 0, dy = 0;
  Device(5, 0, &dx, &dy);
  driver->Raster().SetPixel(dx, dy, RGB(0, 128, 0));
  driver->Move(12, 0.1f);
  EXPECT_EQ(driver->Raster().PixelAt(dx, dy), RGB(0, 128, 0));
  // Another candidate: the black line goes back to black, the red one is marked.
  driver->Move(10, 9.9f);
  EXPECT_EQ(PixelAtWorld(5, 0), kBlack);
  EXPECT_EQ(PixelAtWorld(5, 10), kBlue);
  // Off every element: the last candidate is drawn in its own colour again.
  driver->Move(10, 5);
  EXPECT_EQ(PixelAtWorld(5, 10), RGB(255, 0, 0));
  EXPECT_EQ(PixelAtWorld(5, 0), kBlack);
}

// A controller that keeps the input controller's own move (no design feedback)
// marks the candidate in red and puts the one before back in its own look.
TEST_F(PointerFeedbackTest, TheInputControllersOwnMoveMarksTheCandidateInRed) {
  Begin({StepOf('P', 0, 1, 2)});
  auto move = [&](float x, float y) { Controller().CInputController::OnMouseMove(0, driver->PointAt(x, y)); };
  move(10, 0.1f);
  EXPECT_EQ(PixelAtWorld(5, 0), RGB(255, 0, 0));
  move(10, 9.9f);
  EXPECT_EQ(PixelAtWorld(5, 0), kBlack);
  EXPECT_EQ(PixelAtWorld(5, 10), RGB(255, 0, 0));
  // The red line's own colour is red: the black one shows the candidate going.
  move(10, 0.1f);
  move(10, 5);
  EXPECT_EQ(PixelAtWorld(5, 0), kBlack);
}

// What a tool would place: a line along y = 20, noting the command that asked.
class CLinePreview : public CPlacementPreviewPort {
 public:
  CGeoRef GetPlacementPreview(int16_t commandId) override {
    asked = commandId;
    const float x0 = 2, y0 = 20, x1 = 30, y1 = 20;
    return g_geometry.MakeLineXY(&x0, &y0, &x1, &y1);
  }
  int16_t asked = 0;
};

TEST_F(PointerFeedbackTest, PlacingCommandsPreviewWhatTheyPlaceAwayFromEveryElement) {
  struct Row {
    const char* name;
    uint16_t command;
    FPoint cursor;
    bool shown;
  };
  const Row rows[] = {
      {"a symbol placed", 10218, {10, 5}, true},
      {"a picture placed", 10221, {10, 5}, true},
      {"an attribute block placed", 11246, {10, 5}, true},
      {"over an element the candidate is shown instead", 10218, {10, 0.1f}, false},
      {"a command that places nothing", 100, {10, 5}, false},
  };
  // Stored even in commit mode 1: the preview must switch it off.
  const int16_t commit = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Begin({StepOf('P', 0, 1, 2)}, row.command);
    CLinePreview preview;
    Controller().SetPlacementPreview(&preview);
    Clear(driver->Raster());
    driver->Move(row.cursor.x, row.cursor.y);
    EXPECT_EQ(PixelAtWorld(15, 20), row.shown ? RGB(255, 0, 0) : kWhite);
    EXPECT_EQ(preview.asked, row.shown ? row.command : 0);
    Controller().SetPlacementPreview(nullptr);
  }
  EXPECT_EQ(g_geometry.GetCommitMode(), 1) << "the commit mode is put back";
  EXPECT_EQ(data.GetElementCount(), 2) << "a preview is never stored";
  g_geometry.SetCommitMode(commit);
}

TEST_F(PointerFeedbackTest, ElementStepsMarkThePointAlongTheElementUnderTheCursor) {
  struct Row {
    const char* name;
    int16_t mode;      // E's mode: 2 gives pick mode 3 (the middle), 1 pick mode 2 (typed distance)
    const char* typed;
    float cursorX;     // along the black line
    float markX;
  };
  const Row rows[] = {
      {"the middle", 2, "", 3, 10},
      {"5 from the start end", 1, "5", 3, 5},
      {"5 from the far end, which is nearer the cursor", 1, "5", 18, 15},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Begin({StepOf('E', row.mode, 1, 2)});
    driver->Painter().m_markSize = 1.0f;  // the mark's circle: 2 cm across, 20 pixels
    std::strncpy(Script()->m_keyInRaw, row.typed, CCommandScript::kKeyInRoom - 1);
    Clear(driver->Raster());
    driver->Move(row.cursorX, 0.1f);
    int mx = 0, my = 0;
    Device(row.markX, 0, &mx, &my);
    // The circle of radius 10 pixels round the mark, in the mark's colour.
    EXPECT_GT(CountNear(driver->Raster(), mx, my - 10, 1, kCyan), 0);
    EXPECT_GT(CountNear(driver->Raster(), mx, my + 10, 1, kCyan), 0);
    EXPECT_EQ(CountNear(driver->Raster(), mx, my, 30, kCyan), CountNear(driver->Raster(), 200, 150, 200, kCyan));
    // Off every element: the mark is drawn over and the line is back in black.
    driver->Move(10, 5);
    EXPECT_EQ(CountNear(driver->Raster(), 200, 150, 200, kCyan), 0);
    EXPECT_EQ(PixelAtWorld(row.markX, 0), kBlack);
    EXPECT_EQ(PixelAtWorld(row.markX, 1), kWhite);
  }
}

TEST_F(PointerFeedbackTest, TheBandDrawnTwiceLeavesThePixelsAsTheyWere) {
  Load({{100, BandSteps()}});
  // The pattern is on the view first, so the band crosses drawn lines as well.
  data.DrawPieces(&driver->Painter(), nullptr, 0, 0);
  ASSERT_EQ(driver->Start(100), 0);
  driver->Click(2, -2);
  ASSERT_EQ(Script()->m_feedbackMode, 3);
  // The band starts at the point picked (not at the origin, where a tag without a
  // point cell of its own would put it).
  int cx = 0, cy = 0;
  Device(2, -2, &cx, &cy);
  EXPECT_EQ(Script()->m_anchor[0], cx);
  EXPECT_EQ(Script()->m_anchor[1], cy);
  const std::vector<COLORREF> before = Pixels(driver->Raster());
  driver->Move(18, 14);
  const std::vector<COLORREF> drawn = Pixels(driver->Raster());
  EXPECT_NE(drawn, before);
  // Where the band crosses the black line it inverts it to white.
  int changed = 0;
  for (size_t i = 0; i < drawn.size(); ++i) changed += drawn[i] != before[i];
  EXPECT_GT(changed, 100);
  // The next move takes the band off where it was and draws it anew.
  driver->Move(25, 3);
  EXPECT_NE(Pixels(driver->Raster()), drawn);
  int x = 0, y = 0;
  Device(25, 3, &x, &y);
  const int32_t at[2] = {x, y};
  Controller().DrawStepFeedback(-3, at);
  EXPECT_EQ(Pixels(driver->Raster()), before);
}

TEST_F(PointerFeedbackTest, TheRotationShowsItsTurnInTheKeyInEdit) {
  struct Row {
    const char* name;
    FPoint dragged;
    const char* text;
  };
  const Row rows[] = {
      {"a quarter turn counter-clockwise", {10, 20}, "90"},
      {"a quarter turn clockwise reads 270, not -90", {10, 0}, "270"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Begin({StepOf('Z', 0, 1, 1)}, 10406);
    CCommandScript* script = Script();
    const float ax = 10, ay = 10, bx = 20, by = 10;
    script->m_pickedFirst[1] = g_geometry.MakePoint(&ax, &ay);
    script->m_pickedFirst[2] = g_geometry.MakePoint(&bx, &by);
    // The element turns about A, dragged from B; the cursor brings it to the row's point.
    int device[4] = {};
    Device(ax, ay, &device[0], &device[1]);
    Device(bx, by, &device[2], &device[3]);
    script->SetFeedbackMode(&driver->Painter(), kFeedbackElementRotate, device);
    script->m_element = g_geometry.MakeLineXY(&ax, &ay, &bx, &by);
    driver->Move(row.dragged.x, row.dragged.y);
    EXPECT_NEAR(script->m_worldSecond.x, row.dragged.x, 0.2f);
    EXPECT_NEAR(script->m_worldSecond.y, row.dragged.y, 0.2f);
    EXPECT_EQ(driver->KeyInText(), row.text);
  }
}

TEST_F(PointerFeedbackTest, ABandOverASamplePattern) {
  CParametricPattern sample;
  ASSERT_TRUE(ReadSample("Bodice.pac", sample));
  Load({{100, BandSteps(0)}});
  CCommandDriver view(sample, table);
  ShowWholeSample(view.Painter());
  sample.DrawPieces(&view.Painter(), nullptr, 0, 0);
  ASSERT_EQ(view.Start(100), 0);
  view.Click(40, 8);
  CCommandScript* script = view.Controller().GetCurrentScript();
  ASSERT_EQ(script->m_feedbackMode, 3);
  const std::vector<COLORREF> before = Pixels(view.Raster());
  // Onto the back piece's centre line: the band follows, the line is marked as the
  // candidate.
  view.Move(0.2f, 25);
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(view.Raster().WritePng((std::filesystem::current_path() / "pictures" / "rubber_band_sample.png").string()));
  EXPECT_GT(CGeometryEngine::GetComponentCount(view.Controller().m_candidateRef), 0);
  // The band runs from its anchor to the cursor: pixels about its middle changed.
  const int mx = (script->m_anchor[0] + script->m_last[0]) / 2, my = (script->m_anchor[1] + script->m_last[1]) / 2;
  const std::vector<COLORREF> after = Pixels(view.Raster());
  int changed = 0;
  for (int y = my - 1; y <= my + 1; ++y)
    for (int x = mx - 1; x <= mx + 1; ++x) changed += after[size_t(y * 400 + x)] != before[size_t(y * 400 + x)];
  EXPECT_GT(changed, 0);
  int blue = 0;
  for (COLORREF c : after) blue += c == kBlue;
  EXPECT_GT(blue, 50);
}

// ---- what stepping on, the right button and the arrow keys draw

// The tagged pick of the element under a world point.
CGeoRef PickAt(CCommandDriver& driver, float x, float y) {
  const intptr_t p = driver.PointAt(x, y);
  const int32_t device[2] = {PointX(p), PointY(p)};
  CGeoRef picked;
  int16_t count = 0;
  PickElements(&driver.Controller(), nullptr, 0, 0, device, &picked, &count);
  return picked;
}

TEST_F(PointerFeedbackTest, LeavingAPointStepDrawsItsElementsAndItsCurvesAgain) {
  struct Row {
    const char* name;
    int16_t pointMode;
    int32_t event;       // what moves the script on
    int16_t band;        // the feedback kind
    bool elements;       // the picked element drawn again in its own look
    bool curves;         // the stored curve drawn highlighted
  };
  const Row rows[] = {
      {"point mode 0, a click", 0, kInputLButton, 0, true, false},
      {"point mode 4, a click", 4, kInputLButton, 0, true, false},
      {"point mode 1, a click: nothing", 1, kInputLButton, 0, false, false},
      {"point mode 1 on to a loop step", 1, kInputWait, 0, true, false},
      {"a vertex band: its curve too", 0, kInputLButton, kFeedbackVertexMove, true, true},
      {"a stretch band on to a loop step", 1, kInputWait, kFeedbackCurveStretch, true, true},
      {"a line band leaves no curve", 0, kInputLButton, kFeedbackLine, true, false},
      {"point mode 1 with a vertex band: nothing", 1, kInputLButton, kFeedbackVertexMove, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Begin({StepOf('P', row.pointMode, 1, 2), StepOf('E', 0, 1, 3)});
    CCommandScript* script = Script();
    script->m_pickedFirst[0] = PickAt(*driver, 10, 0.05f);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(script->m_pickedFirst[0]), 1);
    script->m_stepInputs = 1;
    script->m_nextStep = 1;
    script->m_feedbackMode = row.band;
    const FPoint curve[2] = {{2, 20}, {30, 20}};
    ASSERT_EQ(script->SetShape(kGeomPolyline, 2, curve), 0);
    Clear(driver->Raster());
    Controller().OnViewMessage(kInputAdvance, 0, row.event);
    ASSERT_EQ(Script()->m_currentStep, 1);
    EXPECT_EQ(PixelAtWorld(5, 0), row.elements ? kBlack : kWhite);
    EXPECT_EQ(PixelAtWorld(15, 20), row.curves ? RGB(255, 0, 0) : kWhite);
  }
}

TEST_F(PointerFeedbackTest, ARightClickJoinsThePicksWithLinesInModeZero) {
  for (int16_t mode : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(mode);
    Begin({StepOf('D', mode, 3, 2), StepOf('E', 0, 1, 3)});
    driver->Click(4, 0.05f);
    driver->Click(12, 9.95f);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(Script()->m_picked), 2);
    Clear(driver->Raster());
    driver->RightClick(30, 20);
    int mx = 0, my = 0;
    Device(8, 5, &mx, &my);
    const int white = CountNear(driver->Raster(), mx, my, 1, kWhite);
    if (mode == 0) EXPECT_LT(white, 9) << "no line through the middle of the picks";
    else EXPECT_EQ(white, 9);
  }
}

TEST_F(PointerFeedbackTest, ArrowKeysOnAnElementStepDrawTheShorterChain) {
  data.Place(4, s, 1, *LineGeom(18, -3, 18, 13));  // a third element, upright
  Begin({StepOf('D', 0, 4, 2), StepOf('E', 0, 1, 3)});
  driver->Click(2, 0.05f);
  driver->Click(10, 9.95f);
  driver->Click(17.95f, 5);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(Script()->m_picked), 3);
  Clear(driver->Raster());
  driver->Arrow(kKeyLeft);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(Script()->m_picked), 2);
  int x = 0, y = 0;
  Device(6, 5, &x, &y);
  EXPECT_LT(CountNear(driver->Raster(), x, y, 1, kWhite), 9) << "the line between the two picks kept";
  Device(14, 7.5f, &x, &y);
  EXPECT_EQ(CountNear(driver->Raster(), x, y, 1, kWhite), 9) << "the line to the pick given back";
  // The band starts again from the last pick kept.
  Device(10, 9.95f, &x, &y);
  EXPECT_EQ(Script()->m_anchor[0], x);
  EXPECT_EQ(Script()->m_anchor[1], y);
  // Right gives the pick back, and its line with it.
  Clear(driver->Raster());
  driver->Arrow(kKeyRight);
  Device(14, 7.5f, &x, &y);
  EXPECT_LT(CountNear(driver->Raster(), x, y, 1, kWhite), 9);
}

// The point-chain command's arrow keys move the band's start to the last point kept,
// placed through the expansion (the chain's points are free tags without point cells
// of their own), and draw the band anew: taken off where it stood, put back from the
// new start, whichever way the command redraws.
TEST_F(PointerFeedbackTest, ArrowKeysOnThePointChainDrawTheBandFromTheLastPointKept) {
  struct Row {
    const char* name;
    uint16_t shift;  // on the seventh step's pick
  };
  const Row rows[] = {{"the loop step", 0}, {"Shift on the seventh step's pick", 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Begin({StepOf('Z', 0, 1, 2), StepOf('P', 0, 1, 3), StepOf('P', 0, 1, 4)}, 10224);
    CCommandScript* script = Script();
    const FPoint corners[4] = {{10, 10}, {16, 10}, {16, 16}, {10, 16}};
    CGeoRef points[4];
    for (int k = 0; k < 4; ++k) points[k] = Controller().GetFormula()->BuildFixTag(&Controller(), corners[k]);
    script->m_pickedFirst[10] = g_geometry.MakeCompositeFromArray(points, 4);
    script->m_pickedFirst[6].flags = row.shift;
    int32_t anchor[2] = {};
    Device(10, 16, &anchor[0], &anchor[1]);
    script->SetFeedbackMode(&driver->Painter(), kFeedbackLine, anchor);
    Clear(driver->Raster());
    driver->Move(24, 22);
    int x = 0, y = 0;
    Device(13, 17.29f, &x, &y);
    ASSERT_LT(CountNear(driver->Raster(), x, y, 1, kWhite), 9) << "the band from the last point";
    driver->Arrow(kKeyLeft);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(script->m_pickedFirst[10]), 3);
    Device(16, 16, &x, &y);
    EXPECT_EQ(script->m_anchor[0], x);
    EXPECT_EQ(script->m_anchor[1], y);
    Device(20, 19, &x, &y);
    EXPECT_LT(CountNear(driver->Raster(), x, y, 1, kWhite), 9) << "the band from the last point kept";
    Device(13, 17.29f, &x, &y);
    EXPECT_EQ(CountNear(driver->Raster(), x, y, 1, kWhite), 9) << "the band as it stood is taken off";
  }
}

// Ctrl and Shift clicks on an N step add points to the curve the step shows, drawn
// inverting through them; a right click takes it off again.
TEST_F(PointerFeedbackTest, AnNStepsCurveIsDrawnThroughItsPointsAndARightClickTakesItOff) {
  Step n = StepOf('N', 0, 3, 2);
  n.flags = 3;  // Ctrl and Shift add curve points
  Begin({n, StepOf('E', 0, 1, 3)});
  ASSERT_EQ(Script()->m_feedbackMode, 0);
  const std::vector<COLORREF> before = Pixels(driver->Raster());
  driver->Click(4, 14, kMouseControl);
  EXPECT_EQ(Pixels(driver->Raster()), before) << "one point makes no curve";
  driver->Click(14, 20, kMouseShift);
  driver->Click(26, 14, kMouseControl);
  ASSERT_EQ(Script()->m_inputCount, 3);
  ASSERT_EQ(Script()->m_currentStep, 0) << "curve points are not the step's inputs";
  // The curve passes through the middle point; the chord below it stays clear.
  int x = 0, y = 0;
  Device(14, 20, &x, &y);
  EXPECT_LT(CountNear(driver->Raster(), x, y, 1, kWhite), 9);
  Device(14, 14, &x, &y);
  EXPECT_EQ(CountNear(driver->Raster(), x, y, 1, kWhite), 9);
  driver->RightClick(30, 0);
  EXPECT_EQ(Pixels(driver->Raster()), before) << "the curve came off";
}

// The arrow keys on a point step: a point given back leaves its element in its own
// look, one taken again marks its element.
TEST_F(PointerFeedbackTest, ArrowKeysOnAPointStepDrawThePickedElementsAgain) {
  Begin({StepOf('P', 0, 3, 2), StepOf('E', 0, 1, 3)});
  CCommandScript* script = Script();
  const CGeoRef picks[2] = {PickAt(*driver, 10, 0.05f), PickAt(*driver, 10, 9.95f)};
  script->m_picked = g_geometry.MakeCompositeFromArray(picks, 2);
  script->m_pickedFirst[0] = script->m_picked;
  script->m_stepInputs = 2;
  Clear(driver->Raster());
  driver->Arrow(kKeyLeft);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(Script()->m_pickedFirst[0]), 1);
  EXPECT_EQ(PixelAtWorld(5, 10), RGB(255, 0, 0)) << "the red line given back, in its own colour";
  EXPECT_EQ(PixelAtWorld(5, 0), kWhite) << "the pick kept is left alone";
  Clear(driver->Raster());
  driver->Arrow(kKeyRight);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(Script()->m_pickedFirst[0]), 2);
  EXPECT_EQ(PixelAtWorld(5, 10), kBlue) << "the red line taken again, marked";
  EXPECT_EQ(PixelAtWorld(5, 0), kWhite);
}

// A typed point takes the place of the cursor's: the band it pulled comes off.
TEST_F(PointerFeedbackTest, ATypedPointTakesTheBandOff) {
  Begin({StepOf('D', 0, 3, 2), StepOf('E', 0, 1, 3)});
  CCommandScript* script = Script();
  int32_t anchor[2] = {};
  Device(10, 16, &anchor[0], &anchor[1]);
  script->SetFeedbackMode(&driver->Painter(), kFeedbackLine, anchor);
  Clear(driver->Raster());
  driver->Move(24, 22);
  int x = 0, y = 0;
  Device(17, 19, &x, &y);
  ASSERT_LT(CountNear(driver->Raster(), x, y, 1, kWhite), 9) << "the band";
  driver->Type("dx3,dy1");
  EXPECT_EQ(CountNear(driver->Raster(), x, y, 1, kWhite), 9) << "the band came off";
}

}  // namespace
