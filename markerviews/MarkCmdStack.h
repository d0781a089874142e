// CMarkCmdStack: the main marker view's tool stack. A default marking tool always
// lies at the bottom (a finished one is replaced by a fresh one), typed characters
// pass the workspace's key table first, refusals show at the pointer, and the views
// ask it before they start a piece command. The tools themselves live above this
// folder: the program registers the maker that builds them.
#pragma once
#include <memory>

#include "markerviews/MarkerToolSlot.h"
#include "markerviews/MarkerTools.h"
#include "platform/core/String.h"

class CCmdTipWnd;

// Builds the tools the stack itself starts.
class CMarkerToolMaker {
 public:
  // A default marking tool carrying pieces the view has just taken in, dragged from
  // the device point (x, y); null when none could start.
  virtual std::unique_ptr<CCmdList> MakeHandOverTool(CDevicePainter*, CPlacedPieceList&, int, int) {
    return nullptr;
  }
  virtual ~CMarkerToolMaker() = default;
  // The default marking tool (named "CCmdMarkPart").
  virtual std::unique_ptr<CCmdList> MakeMarkTool() = 0;
  // The rubber-rectangle zoom tool of the zoom key; null while there is none.
  virtual std::unique_ptr<CCmdList> MakeZoomTool() { return nullptr; }
  // The piece selection the tools start as their sub-tool; null while there is none.
  virtual std::unique_ptr<CCmdAppList> MakeSelectTool() { return nullptr; }
};

// The maker the program registers at start-up (not owned); null before.
void SetMarkerToolMaker(CMarkerToolMaker* maker);
CMarkerToolMaker* GetMarkerToolMaker();

class CMarkCmdStack : public CCmdStack, public CMarkerToolSlot {
 public:
  static constexpr int kLayerRefusedText = 40901;
  static constexpr int kExclusiveRefusedText = 40910;
  static constexpr int kTextRefusalBit = 128;

  // Starts with a fresh default tool from the maker (kept, not owned).
  explicit CMarkCmdStack(CMarkerToolMaker& maker);
  ~CMarkCmdStack() override;

  void Reset() override;
  void AfterEvent(CDevicePainter* ctx) override;
  // A question beep, the text in the tip at the pointer, a plain beep.
  void ShowMessage(const CString& text) override;
  // Key table first: code 3 nothing, 6 the previous view window, 7 the zoom tool;
  // anything else goes to the tools, letters raised to upper case.
  void OnCharacter(CDevicePainter* ctx, UINT character);

  // ---- the view's slot
  void Start(CWnd* view) override;
  void OnEvent(CDevicePainter* painter, int kind, int value, int x, int y) override;
  void OnChar(CDevicePainter* painter, UINT character, UINT flags) override;
  void Draw(CDevicePainter* painter) override { CCmdStack::Draw(painter); }
  bool IsIdleMarkTool() const override;
  bool CheckLayer() override;
  bool CheckFlags(int flags) override;
  // A marking tool from the maker carries the pieces; pushed over an idle one it
  // takes its place, over a busy one it is refused.
  bool BeginDrag(CDevicePainter* painter, CPlacedPieceList& pieces, int x, int y) override;

  // The tip at the pointer (null before Start).
  CCmdTipWnd* GetTip() const { return m_tip.get(); }
  // The last text ShowMessage was given (empty before any).
  const CString& GetLastMessage() const { return m_lastMessage; }
  // The top tool's prompt, shown in the status line's first pane when it changes.
  void ShowPrompt() override;
  const char* GetPrompt() const override { return m_prompt.GetString(); }

 protected:
  void HideStaleTip() override;

 private:
  CMarkerToolMaker& m_maker;
  CWnd* m_view = nullptr;
  std::unique_ptr<CCmdTipWnd> m_tip;
  CString m_lastMessage;
  CString m_prompt;
};
