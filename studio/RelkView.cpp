/*
 * Paints a style and shares out mouse input between an active view tool, the running command
 * script and the base view. A paint draws the pieces first, then the sleeve relations, and last
 * the running command's feedback on top, with m_painter bound to the paint's DC meanwhile. At the
 * direction steps of two commands, a press starts a line and the release stores its angle in the
 * command's parameter file, then passes a click on to the base view. The controller and the
 * geometry engine are shared, so the painter, pattern or commit mode borrowed for a drawing is put
 * back afterwards.
 */
#include "studio/RelkView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/GeomKernel.h"
#include "base/ParFile.h"
#include "control/InputController.h"
#include "formula/CommandScript.h"
#include "formula/PatternModel.h"
#include "formula/StepStack.h"
#include "geometry/GeometryEngine.h"
#include "pattern/NamedValues.h"
#include "platform/ui/App.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "shell/ViewTool.h"
#include "studio/ShellPorts.h"
#include "studio/StyleFile.h"
#include "studio/VekFrame.h"

IMPLEMENT_DYNCREATE(CRelkView, CVekView)

BEGIN_MESSAGE_MAP(CRelkView, CVekView)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONDOWN()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_SETCURSOR()
  ON_COMMAND(kCommandZoomWindow, OnZoomWindow)
  ON_COMMAND(kCommandZoomOut, OnZoomOut)
  ON_COMMAND(kCommandRedraw, OnRedraw)
  ON_COMMAND(kCommandZoomPattern, OnZoomPattern)
  ON_COMMAND(kCommandPreviousView, OnPreviousView)
END_MESSAGE_MAP()

// ---- the view

namespace {

// An element drawn through the controller without going into the pattern.
void DrawUncommitted(CInputController& c, CGeoRef element, int16_t mode) {
  // Lets callers pass a result that the command has not built yet.
  if (element.IsEmpty()) return;
  // The mode belongs to the shared engine. The value found is put back, not a fixed one, so that
  // later AddToPattern calls work as they did before the paint.
  const int16_t saved = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(0);
  g_geometry.AddToPattern(&c, element, mode);
  g_geometry.SetCommitMode(saved);
}

}  // namespace

// OnDraw compares the controller's painter with its own, so a view that no longer holds it paints
// its pieces without command feedback.
CRelkView::CRelkView() {
  // The controller draws its feedback through the newest pattern view.
  Controller().SetPainter(&m_painter);
}

CRelkView::~CRelkView() = default;

void CRelkView::OnDraw(CDC* dc) {
  CStyleFile* style = GetStyle();
  if (style == nullptr || dc == nullptr) return;
  // The style's 50 named colours: their names pick sizes, their values are the
  // palette's first 50 entries.
  char names[kSizeSlots * CPatternData::kViewSizeNameSize] = {};
  uint32_t colours[kSizeSlots] = {};
  const CNamedValueList& named = style->GetNamedValues();
  for (int i = 0; i < kSizeSlots; ++i) {
    // The names lie in one flat buffer, slot i starting at i * kViewSizeNameSize, and DrawPieces
    // receives it whole.
    named.GetName(i, names + static_cast<size_t>(i) * CPatternData::kViewSizeNameSize);
    // A list shorter than 50 leaves the rest black, not the list's "no value" white.
    colours[i] = i < named.GetCount() ? static_cast<uint32_t>(named.GetValue(i)) : 0;
  }
  // The painter may be bound to another DC when a paint comes; that one is given back at the end
  // so that work begun on it can go on.
  CDC* held = m_painter.GetDC();
  m_painter.SetPattern(style, colours);
  m_painter.AttachDC(dc);
  style->DrawPieces(&m_painter, names, 0, GradingLabels());
  const int32_t current = style->GetPieceTable().GetCurrentPiece();
  if (style->GetPieceTable().IsPieceShown(current) && style->GetPieceTable().IsPieceChecked(current))
    style->DrawSpecialElements(&m_painter, 0);
  CInputController& c = Controller();
  DrawSleeveRelations(c, style);
  // The running command's feedback, wiped by this paint, is shown again: the shapes
  // kept without a band (those of the commands below a nested one as well), and the
  // band, each drawn inverting as before the paint.
  CCommandScript* script = c.GetCurrentScript();
  // The feedback belongs to the one view the controller draws through; other views of a style must
  // not show it.
  if (script != nullptr && c.GetPainter() == &m_painter) {
    c.RedrawShapesAfterPaint();
    script->DrawFeedback(&c, static_cast<int16_t>(-script->m_feedbackMode), script->m_last[0], script->m_last[1]);
    script->RedrawInputCurveAfterPaint(&m_painter);
    if (CMainFramePort* frame = GetMainFramePort()) frame->DrawCommandPreview(c, script->GetCommandId(), script->m_currentStep);
    // What is made for the drawing goes with it.
    CPoolScope pool(g_geometry);
    // A chain of points being picked shows the lines between them.
    const ScriptStep* step = script->GetCurrentStep();
    // A single point has no line yet, so the chain shows from its second point on.
    if (script->m_feedbackMode == kFeedbackLine && CGeometryEngine::GetComponentCount(script->m_element) > 1 &&
        step != nullptr && step->Param(2) == 0)
      DrawUncommitted(c, g_geometry.MakeLineFromPoints(0, script->m_element, CGeoRef{}), 0);
    // The joining curve built so far, in the contrast colour.
    if (script->GetCommandId() == kCommandJoiningCurve) DrawUncommitted(c, c.m_resultRef, -2);
  }
  m_painter.AttachDC(held);
}

// OnDraw calls this just before it tests whether the controller's painter is its own. If the
// painter were not given back here, each view drawing the relations would pass that test and show
// the command's feedback.
void CRelkView::DrawSleeveRelations(CInputController& c, CStyleFile* style) {
  CMainFramePort* frame = GetMainFramePort();
  if (frame == nullptr || !frame->ShowsSleeveRelations() || c.GetModel() == nullptr) return;
  // The tool draws through the controller: bound to this view for the drawing, and
  // given back to the view and pattern it served, so that a running command's
  // feedback goes on where it was.
  CElementPainter* heldPainter = c.GetPainter();
  CPatternData* heldData = c.GetModel()->GetPatternData();
  c.GetModel()->SetPatternData(style);
  c.SetPainter(&m_painter);
  frame->DrawSleeveRelations(c);
  c.SetPainter(heldPainter);
  c.GetModel()->SetPatternData(heldData);
}

void CRelkView::InitStyleView() {
  CStyleFile* style = GetStyle();
  if (style == nullptr) return;
  CPieceTable& pieces = style->GetPieceTable();
  CMDIFrameWnd* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  // The active child may be of another kind, or there may be none; the cast then gives null and
  // the view's own frame is used.
  CVekFrame* frame = main != nullptr ? dynamic_cast<CVekFrame*>(main->MDIGetActive()) : GetVekFrame();
  if (frame == nullptr) frame = GetVekFrame();
  if (frame != nullptr) frame->FillSizeTabs(pieces);
  CRect client;
  if (m_hWnd != nullptr) GetClientRect(&client);
  FitPattern(client.Width(), client.Height());
}

// ---- view commands

void CRelkView::OnZoomWindow() { SetViewTool(std::make_unique<CZoomWindowTool>(this)); }

void CRelkView::OnZoomOut() {
  // A tool still active is dropped first, so it does not carry on over the changed scale.
  SetViewTool(nullptr);
  // The tool zooms as it is made and never stays.
  CZoomOutTool tool(this);
}

void CRelkView::OnRedraw() {
  if (m_hWnd != nullptr) InvalidateRect(nullptr, TRUE);
}

void CRelkView::OnZoomPattern() { ZoomToPattern(); }

// ---- mouse

CCommandScript* CRelkView::RunningScript(int16_t* id, int16_t* step) const {
  // With nothing running the id is 0 and the step -1. Callers test the returned pointer as well
  // before they use the two.
  CCommandScript* script = Controller().GetCurrentScript();
  *id = script != nullptr ? script->GetCommandId() : 0;
  *step = script != nullptr ? script->m_currentStep : -1;
  return script;
}

// Starts a horizontal line at the press: p = (100, 80) with length 30 gives the points 100, 80,
// 130, 80. The old feedback is ended before the new one begins, and the script's element is put
// back afterwards, so that switching the feedback leaves the command's own element unchanged.
void CRelkView::StartDirectionLine(CCommandScript& script, CPoint p, int32_t length) {
  AttachController(true);
  const CGeoRef kept = script.m_element;
  script.SetFeedbackMode(&m_painter, -1, nullptr);
  const int32_t points[4] = {p.x, p.y, p.x + length, p.y};
  script.SetFeedbackMode(&m_painter, kFeedbackElementRotate, points);
  script.m_element = kept;
  DetachController();
}

// Ends what StartDirectionLine began. The angle goes into the parameter file before the click is
// passed on, so it is already stored when the command takes its next step. `angleAt` plus the four
// bytes of a float must fit within `recordBytes`, which in turn must fit an int16_t.
void CRelkView::FinishDirection(CCommandScript& script, UINT flags, int16_t command, int32_t recordBytes,
                                int32_t angleAt, bool updateSteps) {
  CInputController& c = Controller();
  AttachController(true);
  // The same inverting call OnDraw uses to bring the band back; with the band on the screen it
  // takes it away.
  script.DrawFeedback(&c, static_cast<int16_t>(-script.m_feedbackMode), script.m_last[0], script.m_last[1]);
  float radians = 0;
  CalcSegmentAngle(script.m_worldAnchor, script.m_worldSecond, &radians);
  // The divisor is one degree in radians, so 1.5708 becomes about 90.
  const float degrees = radians / 0.017453292f;
  char name[16];
  // A command id of 12 would give the name $$12, so each command has a file of its own.
  std::snprintf(name, sizeof name, "$$%d", command);
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  int32_t lead = 0;
  std::vector<uint8_t> record(static_cast<size_t>(recordBytes), 0);
  // The whole record is read, only the angle is replaced, and the whole is written back, so the
  // command's other parameters keep their values.
  ReadWriteParFile(-1, path, &lead, 1, record.data(), static_cast<int16_t>(recordBytes), 1, nullptr, 0);
  std::memcpy(record.data() + angleAt, &degrees, sizeof degrees);
  ReadWriteParFile(-2, path, &lead, 1, record.data(), static_cast<int16_t>(recordBytes), 1, nullptr, 0);
  if (updateSteps) g_stepStack.UpdateStepRecords(&c, CGeoRef{}, 0);
  // Placed at the line's start, whatever the release point.
  int start[2] = {0, 0};
  m_painter.WorldToView(script.m_worldAnchor.x, script.m_worldAnchor.y, &start[0], &start[1]);
  m_painter.m_anchor[0] = start[0];
  m_painter.m_anchor[1] = start[1];
  DetachController();
  // OnLButtonDown kept the press from the base view when the line began; the command gets its
  // click only now, with the angle known.
  CVekView::OnLButtonDown(flags, CPoint(start[0], start[1]));
}

void CRelkView::OnLButtonDown(UINT flags, CPoint p) {
  if (CVekFrame* frame = GetVekFrame()) {
    // Makes this view's frame the active MDI child before the click is acted on.
    if (CWnd* client = frame->GetParent()) client->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame->GetSafeHwnd()), 0);
  }
  int16_t id = 0, step = -1;
  CCommandScript* script = RunningScript(&id, &step);
  // With nothing running, a drag pans.
  if (script == nullptr && m_viewTool == nullptr) SetViewTool(std::make_unique<CPanTool>(this));
  // An active tool takes the press before the command does, so one can pan or zoom in the middle
  // of a command.
  if (m_viewTool != nullptr) {
    const int32_t point[2] = {p.x, p.y};
    m_viewTool->OnLButtonDown(flags, point);
    return;
  }
  if (script != nullptr && id == kCommandText && step == kTextDirectionStep) {
    StartDirectionLine(*script, p, kTextLinePixels);
    return;
  }
  // Clears a mark left by an earlier run of the command, which would otherwise let OnLButtonUp
  // finish a direction that was never started.
  if (script != nullptr && id == kCommandTurned && step == 0) m_dragStarted = 0;
  if (script != nullptr && id == kCommandTurned && step == kTurnedDirectionStep) {
    // One world unit long.
    const float scale = m_painter.GetScale();
    // The scale is world units per pixel: 0.25 gives a line of 4 pixels. The test avoids dividing
    // by zero, and a scale above 1 is cut to length 0.
    StartDirectionLine(*script, p, scale > 0 ? static_cast<int32_t>(1.0f / scale) : 0);
    m_dragStarted = 1;
    return;
  }
  CVekView::OnLButtonDown(flags, p);
}

void CRelkView::OnLButtonUp(UINT flags, CPoint p) {
  int16_t id = 0, step = -1;
  CCommandScript* script = RunningScript(&id, &step);
  if (script != nullptr && id == kCommandText && step == kTextDirectionStep) {
    FinishDirection(*script, flags, kCommandText, kTextRecordBytes, kTextAngleAt, true);
    return;
  }
  // The click answering the step before may already have moved the command on to this one, so its
  // release can arrive here. Only a press made in this step sets m_dragStarted, and without it the
  // release finishes nothing.
  if (script != nullptr && id == kCommandTurned && step == kTurnedDirectionStep && m_dragStarted != 0) {
    FinishDirection(*script, flags, kCommandTurned, kTurnedRecordBytes, kTurnedAngleAt, false);
    return;
  }
  if (m_viewTool != nullptr) {
    const int32_t point[2] = {p.x, p.y};
    m_viewTool->OnLButtonUp(flags, point);
    return;
  }
  CView::OnLButtonUp(flags, p);
}

void CRelkView::OnMouseMove(UINT flags, CPoint p) {
  if (m_viewTool != nullptr) {
    const int32_t point[2] = {p.x, p.y};
    m_viewTool->OnMouseMove(flags, point);
    return;
  }
  CVekView::OnMouseMove(flags, p);
}

void CRelkView::OnRButtonDown(UINT flags, CPoint p) {
  if (m_viewTool != nullptr) {
    const int32_t point[2] = {p.x, p.y};
    m_viewTool->OnRButtonDown(flags, point);
    return;
  }
  // The menu is offered only while no command runs. If its file cannot be read, the click goes to
  // the base view as usual.
  if (Controller().GetCurrentScript() == nullptr && ShowContextMenu(p)) return;
  CVekView::OnRButtonDown(flags, p);
}

// False means only that the menu file could not be read. An empty file or a menu that cannot be
// created still returns true, so the click is used up without a menu.
bool CRelkView::ShowContextMenu(CPoint p) {
  std::vector<ContextMenuEntry> entries;
  if (ReadContextMenuFile(ContextMenuPath(), &entries) < 0) return false;
  if (entries.empty()) return true;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return true;
  for (const ContextMenuEntry& e : entries) {
    // An id of -1 stands for a separator, so no command can use it.
    if (e.id == -1) menu.AppendMenu(MF_SEPARATOR);
    else menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(static_cast<UINT>(e.id)), e.text);
  }
  // By position, so the first entry is the default whatever its id.
  menu.SetDefaultItem(0, TRUE);
  // TrackPopupMenu expects screen coordinates, while the click came in the view's own.
  CPoint screen = p;
  ClientToScreen(&screen);
  // The chosen command goes to the main frame as a menu command.
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
  menu.DestroyMenu();
  return true;
}

// Replaces whatever tool was active and hands it the press as if it came from the left button, the
// one the tool listens to. The running script is not touched, so a command goes on after the pan.
void CRelkView::OnMButtonDown(UINT flags, CPoint p) {
  SetViewTool(std::make_unique<CPanTool>(this));
  const int32_t point[2] = {p.x, p.y};
  m_viewTool->OnLButtonDown(flags, point);
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(),
                           MAKEINTRESOURCE(m_darkBackground != 0 ? kCursorPanDark : kCursorPanLight)));
  CView::OnMButtonDown(flags, p);
}

void CRelkView::OnMButtonUp(UINT flags, CPoint p) {
  // The tool may have gone since the press, so it is tested again before it gets the release.
  if (m_viewTool != nullptr) {
    const int32_t point[2] = {p.x, p.y};
    m_viewTool->OnLButtonUp(flags, point);
  }
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  CView::OnMButtonUp(flags, p);
}

BOOL CRelkView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (m_viewTool != nullptr) {
    m_viewTool->OnSetCursor(window, hitTest, message);
    // TRUE ends the handling of the message; otherwise the default handling could replace the
    // tool's cursor with the window's.
    return TRUE;
  }
  return CView::OnSetCursor(window, hitTest, message);
}
