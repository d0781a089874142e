/*
 * Runs the stack of marker commands: it routes view events to the tools, removes finished ones and
 * decides whether a new command may start. OnChar passes typed characters through the workspace's
 * key table, and what the table does not claim goes on to the base stack. AfterEvent and Reset
 * keep a default tool at the bottom. CheckLayer and CheckFlags report refusals through
 * ShowMessage, which uses the tip that Start creates. New tools come from the maker, which must
 * outlive the stack, since only a reference is held.
 */
#include "markerviews/MarkCmdStack.h"

#include "marker/MarkerLayer.h"
#include "markerviews/CmdTipWnd.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Window.h"

namespace {
CMarkerToolMaker* g_toolMaker = nullptr;
}  // namespace

void SetMarkerToolMaker(CMarkerToolMaker* maker) { g_toolMaker = maker; }
CMarkerToolMaker* GetMarkerToolMaker() { return g_toolMaker; }

CMarkCmdStack::CMarkCmdStack(CMarkerToolMaker& maker) : m_maker(maker) { Append(m_maker.MakeMarkTool()); }

CMarkCmdStack::~CMarkCmdStack() = default;

void CMarkCmdStack::Reset() {
  CCmdStack::Reset();
  Append(m_maker.MakeMarkTool());
}

// Removes at most one finished tool a call. A lone finished tool is replaced through Reset; with
// more, the top one is dropped and the tool beneath resumes, so Top() is never null after the pop.
void CMarkCmdStack::AfterEvent(CDevicePainter* ctx) {
  CCmdList* top = Top();
  if (top == nullptr || !top->IsDone()) return;
  if (GetCount() == 1) {
    Reset();
    return;
  }
  m_tools.pop_back();
  Top()->Resume(ctx);
}

void CMarkCmdStack::ShowMessage(const CString& text) {
  // Kept before the tip is tried, so the text can be read back even when no tip window exists.
  m_lastMessage = text;
  MessageBeep(MB_ICONQUESTION);
  if (m_tip) {
    POINT cursor{};
    GetCursorPos(&cursor);
    m_tip->ShowTip(cursor.x, cursor.y, text);
  }
  MessageBeep(MB_OK);
}

void CMarkCmdStack::ShowPrompt() {
  const CCmdList* top = Top();
  const CString prompt = top != nullptr ? top->GetPrompt() : CString();
  if (prompt == m_prompt) return;
  // An empty prompt is remembered but not written, so the status line keeps the old text. The same
  // prompt coming back after an empty one is written again.
  m_prompt = prompt;
  if (CMarkerWorkspace* ws = GetMarkerWorkspace(); ws != nullptr && !prompt.IsEmpty())
    ws->SetStatusText(prompt.GetString(), 0, 0);
}

void CMarkCmdStack::HideStaleTip() {
  if (m_tip) m_tip->HideTipIfStale();
}

void CMarkCmdStack::OnCharacter(CDevicePainter* ctx, UINT character) {
  // Raised before the table lookup, so that 'b' (98) and 'B' (66) find the same entry.
  if (character >= 'a' && character <= 'z') character -= 'a' - 'A';
  int action = 0;
  float step = 0;
  // Without a workspace the action stays 0 and the character goes to the tools.
  if (CMarkerWorkspace* ws = GetMarkerWorkspace()) ws->TranslateKey(character, &action, &step);
  switch (action) {
    case CMarkerWorkspace::kKeyEnter: return;
    case CMarkerWorkspace::kKeyX: {
      CMarkerWorkspace* ws = GetMarkerWorkspace();
      if (auto* main = ws ? dynamic_cast<CPexaView*>(ws->GetMainView()) : nullptr) main->ShowPreviousWindow();
      return;
    }
    case CMarkerWorkspace::kKeyZ:
      // The key is used up even when the maker has no zoom tool; it does not reach the tools.
      if (std::unique_ptr<CCmdList> zoom = m_maker.MakeZoomTool()) Push(ctx, std::move(zoom));
      return;
    default: CCmdStack::OnChar(ctx, static_cast<int>(character));
  }
}

// ---- the view's slot

void CMarkCmdStack::Start(CWnd* view) {
  m_view = view;
  // The tip is made once. If its window cannot be created the pointer goes back to null, which
  // ShowMessage and HideStaleTip test, and a later Start tries again.
  if (m_tip || view == nullptr) return;
  m_tip = std::make_unique<CCmdTipWnd>();
  if (!m_tip->CreateTip(view)) m_tip.reset();
}

void CMarkCmdStack::OnEvent(CDevicePainter* painter, int kind, int value, int x, int y) {
  switch (kind) {
    case EV_MOVE: OnMouseMove(painter, value, x, y); break;
    case EV_ENTER: OnMouseEnter(painter, value, x, y); break;
    case EV_LEAVE: OnMouseLeave(painter, value, x, y); break;
    case EV_LDOWN: OnLButtonDown(painter, value, x, y); break;
    case EV_LUP: OnLButtonUp(painter, value, x, y); break;
    case EV_RDOWN: OnRButtonDown(painter, value, x, y); break;
    case EV_KEY: OnKeyDown(painter, value); break;
    // Goes straight to the base stack, past the key table that OnChar consults.
    case EV_CHAR: CCmdStack::OnChar(painter, value); break;
    default: break;  // no other kind is sent
  }
}

void CMarkCmdStack::OnChar(CDevicePainter* painter, UINT character, UINT) { OnCharacter(painter, character); }

bool CMarkCmdStack::IsIdleMarkTool() const {
  const CCmdList* top = Top();
  return top && top->IsFree() && top->IsNamed("CCmdMarkPart");
}

// A missing layer is refused silently; only the matching rule gives a message.
bool CMarkCmdStack::CheckLayer() {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return false;
  // With plaid matching to pieces a piece is placed only against a pending match
  // point, which the default tool's press picks.
  const CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ws && ws->IsMatchToPiece() && !ws->IsMarkBlue() && layer->GetRules().GetFlag() != 0) {
    ShowMessage(MarkerText(kLayerRefusedText));
    return false;
  }
  return true;
}

// An exclusive command clears the stack and always passes. Any other is refused when it shares a
// bit with the top tool: 128 against 128 gives the exclusive text, another shared bit alone gives
// the general one, and 1 against 2 passes.
bool CMarkCmdStack::CheckFlags(int flags) {
  if ((flags & kToolExclusive) != 0) {
    CMarkerWorkspace* ws = GetMarkerWorkspace();
    CDevicePainter* ctx = ws ? ws->GetMainPainter() : nullptr;
    for (auto& tool : m_tools)
      if (!tool->IsDone()) tool->Abort(ctx);
    // Released only after the aborts, which may draw with it, and before Reset builds the new
    // default tool.
    if (ws && ctx) ws->ReleasePainter(ctx);
    Reset();
    return true;
  }
  const int held = Top() ? Top()->GetFlags() : 0;
  if ((flags & held) != 0) {
    const bool both = (flags & kTextRefusalBit) != 0 && (held & kTextRefusalBit) != 0;
    ShowMessage(MarkerText(both ? kExclusiveRefusedText : kRefusedText));
    return false;
  }
  return true;
}

bool CMarkCmdStack::BeginDrag(CDevicePainter* painter, CPlacedPieceList& pieces, int x, int y) {
  std::unique_ptr<CCmdList> tool = m_maker.MakeHandOverTool(painter, pieces, x, y);
  return tool != nullptr && Push(painter, std::move(tool));
}
