#include "studio/StatusInputEdit.h"

#include <cstring>
#include <vector>

#include "base/BoundBox.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/StatusText.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/StepStack.h"
#include "geometry/GeometryEngine.h"
#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Message.h"
#include "platform/ui/View.h"
#include "studio/VekFrame.h"

IMPLEMENT_DYNAMIC(CStatusInputEdit, CEdit)

BEGIN_MESSAGE_MAP(CStatusInputEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_CONTROL_REFLECT(EN_SETFOCUS, OnSetFocusReflect)
END_MESSAGE_MAP()

namespace {

// Steps whose input an arrow key completes: point, distance, element, refer-to.
bool ArrowCompletesStep(int16_t kind) {
  return kind == kStepPoint || kind == kStepDistance || kind == kStepElement || kind == kStepReferTo;
}

bool ControlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// The active child frame when it is a module window's.
CVekFrame* ActiveVekFrame() {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  return main != nullptr ? dynamic_cast<CVekFrame*>(main->MDIGetActive()) : nullptr;
}

// The active child frame's view, when the main window is an MDI frame that has one.
CView* ActiveChildView() {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
  return child != nullptr ? child->GetActiveView() : nullptr;
}

}  // namespace

float CStatusInputEdit::StepFactor(float factor, short delta, float* step) {
  const float s = delta > 0 ? 0.9f : 1.1f;
  if (step != nullptr) *step = s;
  float f = factor == 0.0f ? s : factor * s;
  if (f < kMinFactor) f = kMinFactor;
  if (f > kMaxFactor) f = kMaxFactor;
  return f;
}

BOOL CStatusInputEdit::PreCreateWindow(CREATESTRUCT& cs) {
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return CEdit::PreCreateWindow(cs);
}

void CStatusInputEdit::PostToMainFrame(WPARAM code, UINT key) const {
  CWnd* main = AfxGetMainWnd();
  if (main != nullptr && main->m_hWnd != nullptr) ::PostMessage(main->m_hWnd, kInputReply, code, static_cast<LPARAM>(key));
}

void CStatusInputEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  CCommandScript* script = m_context != nullptr ? m_context->GetCurrentScript() : nullptr;
  if (script == nullptr && (ch == VK_LEFT || ch == VK_RIGHT)) {
    PostToMainFrame(kMovePieceTab, ch);
    CEdit::OnKeyDown(ch, repeat, flags);
    return;
  }
  switch (ch) {
    case VK_RETURN: {
      CString text;
      GetWindowText(text);
      char* buffer = g_statusText.m_keyInText;
      std::strncpy(buffer, text.GetString(), sizeof g_statusText.m_keyInText - 1);
      buffer[sizeof g_statusText.m_keyInText - 1] = 0;
      if (buffer[0] == 0) return;
      PostToMainFrame(kInputKeyIn, ch);
      SetWindowText("");
      return;
    }
    case VK_SHIFT:
    case VK_CONTROL:
      PostToMainFrame(kInputAdvance, ch);
      break;
    case VK_ESCAPE:
      // The controller's own key, never the edit's: it ends the running command. The
      // text typed so far goes, so that nothing of it is taken for a command name.
      if (script != nullptr) {
        g_statusText.m_keyInText[0] = 0;
        SetWindowText("");
        PostToMainFrame(kInputKeyIn, ch);
      }
      return;
    case VK_LEFT:
    case VK_RIGHT: {
      const ScriptStep* step = script->GetCurrentStep();
      if (step != nullptr && ArrowCompletesStep(step->code)) {
        PostToMainFrame(kInputKeyIn, ch);
        return;
      }
      break;
    }
    default:
      break;
  }
  CEdit::OnKeyDown(ch, repeat, flags);
}

void CStatusInputEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (ch == '\r' || ch == '\n') return;
  CEdit::OnChar(ch, repeat, flags);
}

void CStatusInputEdit::OnKeyUp(UINT ch, UINT repeat, UINT flags) {
  if (ch == VK_ESCAPE) return;
  if (ch == VK_SHIFT || ch == VK_CONTROL) PostToMainFrame(kInputKeyUp, ch);
  CEdit::OnKeyUp(ch, repeat, flags);
}

void CStatusInputEdit::OnLButtonDown(UINT flags, CPoint p) {
  if (HWND parent = ::GetParent(m_hWnd)) ::PostMessage(parent, kInputReply, 0, reinterpret_cast<LPARAM>(m_hWnd));
  CEdit::OnLButtonDown(flags, p);
}

void CStatusInputEdit::OnSetFocusReflect() {
  if (m_focusTarget != nullptr) *m_focusTarget = nullptr;
}

BOOL CStatusInputEdit::OnMouseWheel(UINT flags, short delta, CPoint p) {
  CCommandScript* script = m_context != nullptr ? m_context->GetCurrentScript() : nullptr;
  if (ControlHeld() && script != nullptr &&
      (script->GetCommandId() == kCommandText || script->GetCommandId() == kCommandSymbol)) {
    if (ActiveChildView() != nullptr) TunePlacedSize(script->GetCommandId(), delta);
    return TRUE;  // handled, also with no view to place in
  }
  // The plain wheel zooms the active module window, as if turned over its view.
  if (CVekFrame* frame = ActiveVekFrame()) return frame->ForwardMouseWheel(flags, delta, p.x, p.y);
  return CEdit::OnMouseWheel(flags, delta, p);
}

void CStatusInputEdit::TunePlacedSize(int16_t command, short delta) {
  CCommandScript* script = m_context->GetCurrentScript();
  const bool text = command == kCommandText;
  const int16_t size = text ? kTextRecordSize : kSymbolRecordSize;
  const char* name = text ? "$$11001" : "$$10221";
  const int16_t feedback = script->m_feedbackMode;
  script->DrawFeedback(m_context, static_cast<int16_t>(-feedback), script->m_last[0], script->m_last[1]);

  int32_t head = 0;
  std::vector<uint8_t> record(static_cast<size_t>(size), 0);
  char path[kPathBufferSize] = {};
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  // A missing file reads as zeros: the factor then starts from the step itself.
  ReadWriteParFile(-1, path, &head, 1, record.data(), size, 1, nullptr, 0);
  const int at = text ? kTextFactorOffset : 0;
  float step = 1;
  const float factor = StepFactor(RecF32(record.data(), at), delta, &step);
  RecSetF32(record.data(), at, factor);

  CGeoRef element = script->m_element;
  if (element.IsEmpty()) {
    // No feedback element yet (nothing placed): only the stored factor changes.
  } else if (text) {
    // The text's height is the record's height times the factor.
    CGeoRef first = g_geometry.GetComponents(element, 1, 1);
    int32_t index = first.GetPoolIndex();
    float cells[8] = {};
    g_geometry.PoolAccess(1, &index, 1, cells, 2);
    cells[4] = RecF32(record.data(), kTextHeightOffset) * factor;
    g_geometry.PoolAccess(2, &index, 1, cells, 2);
  } else {
    // The symbol grows by this step's factor about the middle of its box.
    const CBoundBox box = g_geometry.GetBounds(element);
    const float factors[2] = {step, step};
    g_geometry.ScaleElementInPlace((box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2, &element, factors);
  }
  ReadWriteParFile(-2, path, &head, 1, record.data(), size, 1, nullptr, 0);
  const CGeoRef none{};
  g_stepStack.UpdateStepRecords(m_context, none, text ? 0 : 8);
  script->DrawFeedback(m_context, feedback, script->m_last[0], script->m_last[1]);
}
