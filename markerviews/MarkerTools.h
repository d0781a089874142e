// The marker view's interactive tools: the tool root CCmdList, the tool base
// CCmdAppList that carries the selected pieces, the stack that delivers view events
// to the top tool and down its chain of running sub-tools, and the coordinate and
// rubber-line helpers the tools share. Contexts are the painters of the views that
// received the input; points convert through the painter's view transform.
#pragma once
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "base/FPoint.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkerToolSlot.h"
#include "platform/core/Rect.h"
#include "platform/core/String.h"

class CDevicePainter;
class CMarkerFile;
class CMarkerWorkspace;

// Event kinds as the tools see them (the view's MarkerToolEvent values).
enum ToolEventKind : int {
  EV_MOVE = kToolEventMove,
  EV_ENTER = kToolEventEnter,
  EV_LEAVE = kToolEventLeave,
  EV_LDOWN = kToolEventLeftDown,
  EV_LUP = kToolEventLeftUp,
  EV_RDOWN = kToolEventRightDown,
  EV_KEY = kToolEventKeyDown,
  EV_CHAR = kToolEventChar,
};

// Flag bit of an exclusive tool: pushing it aborts every running tool.
inline constexpr int kToolExclusive = 2;

class CCmdList {
 public:
  CCmdList() = default;
  CCmdList(const CCmdList&) = delete;
  CCmdList& operator=(const CCmdList&) = delete;
  virtual ~CCmdList();

  virtual bool IsNamed(const char* name) const;
  // The tool's feedback; the base draws a running sub-tool's.
  virtual void Draw(CDevicePainter* ctx);
  virtual bool IsDone() const { return m_done != 0; }
  virtual bool IsIdle() const { return m_state == 0; }
  // Ends a running sub-tool, drops it, then Finish.
  virtual void Cancel(CDevicePainter* ctx);
  // Before another tool is pushed above it.
  virtual void Suspend(CDevicePainter* ctx);
  // When an exclusive tool is pushed: the sub-tool's Abort, then Cancel.
  virtual void Abort(CDevicePainter* ctx);
  // After the tool above it was popped.
  virtual void Resume(CDevicePainter* ctx);
  virtual void Notify(int value);
  // The bits a tool needs free before it is pushed; -1 (all) makes it exclusive.
  virtual int GetNeedFlags() const { return -1; }
  // The bits the tool holds while it works (with those of a running sub-tool).
  virtual int GetFlags() const;
  virtual int OnEvent(CDevicePainter* ctx, int kind, int value, int x, int y);
  virtual int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y);
  virtual void Finish(CDevicePainter* ctx);
  // What the tool waits for, as the status line shows it: a running sub-tool's
  // prompt, else the tool's own text (empty when it has none).
  virtual CString GetPrompt() const;

  static bool IsCtrlDown();
  static bool IsShiftDown();
  bool IsFree() const { return m_state == 0 && m_subTool == nullptr; }

  const CString& GetName() const { return m_name; }
  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  CCmdList* GetSubTool() const { return m_subTool.get(); }
  // Starts a sub-tool (owned); the running one, if any, is dropped.
  void SetSubTool(std::unique_ptr<CCmdList> tool) { m_subTool = std::move(tool); }
  void DropSubTool() { m_subTool.reset(); }

 protected:
  std::unique_ptr<CCmdList> m_subTool;
  uint8_t m_done = 0;
  CString m_name{"CCmdList"};
  int m_state = 0;
  int m_ownFlags = -1;
  int m_promptText = 0;  // the text number of the tool's prompt, 0 for none
};

// Every marker tool: the selected pieces of the current layer (not owned).
class CCmdAppList : public CCmdList {
 public:
  CCmdAppList();
  ~CCmdAppList() override;

  // The own bits with a running sub-tool's; a tool made with held bits answers its own
  // also while idle.
  int GetFlags() const override;

  // EV_CHAR mapped to the centring code: the main view centres on the point of an
  // auxiliary view showing its bed; the event stops there either way.
  int OnEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;

  // Records an offset move of every selected piece: one piece's grain-line centre, or
  // `from` for several, goes onto `to`. The caller commits the step.
  void MoveSelection(CDevicePainter* ctx, const FPoint& from, const FPoint& to);
  void GetSelectionBox(CBoundBox* box) const;
  // With each piece's label box.
  void GetSelectionDrawBox(CBoundBox* box) const;
  // A key the workspace maps to deleting (Delete, the right double click).
  bool IsDeleteKey(int kind, int value) const;

  // Starts the piece selection as the sub-tool with a copy of the selection (the
  // running sub-tool is dropped): 1, or 0 with the sub-tool left as it was when the
  // registered maker builds none.
  int StartPartSelect();
  // Takes the selection back from the sub-tool and drops it; the active view gets the
  // focus. 1 when the selection is not empty; 0 without a sub-tool.
  int EndPartSelect();
  // Takes every selected piece off the fabric as one undo step, then repaints; with
  // none selected nothing happens.
  void UnplaceSelection(CDevicePainter* ctx);
  // Takes the piece under the device point off the fabric as one undo step, then
  // repaints; a point over no piece changes nothing. 0 only without a current layer.
  int UnplacePieceAt(CDevicePainter* ctx, const CPoint& point);

  CPlacedPieceList& Selection() { return m_selection; }
  const CPlacedPieceList& Selection() const { return m_selection; }

 protected:
  // A tool that holds its bits from the start, idle between its selections or not, so
  // that no tool needing them is pushed over it while it waits for the next click.
  explicit CCmdAppList(int heldFlags);

  CPlacedPieceList m_selection;
  CMarkerFile* m_markerFile = nullptr;
  CMarkerWorkspace* m_workspace = nullptr;

 private:
  bool m_holdsFlags = false;
};

// Delivers one event to a tool and down its chain of running sub-tools: a parent
// sees the event that ended its sub-tool, and a sub-tool started by an event gets
// that event too.
void DispatchEvent(CCmdList* tool, CDevicePainter* ctx, int kind, int value, int x, int y);

// Whether two tools are of one class (their names, case counts).
bool IsSameToolClass(const CCmdList& a, const CCmdList& b);

// The stack of tools of one view: bottom first, at most three, owned.
class CCmdStack {
 public:
  static constexpr int kMostTools = 3;
  static constexpr int kRefusedText = 40903;

  CCmdStack() = default;
  CCmdStack(const CCmdStack&) = delete;
  CCmdStack& operator=(const CCmdStack&) = delete;
  virtual ~CCmdStack();

  // Takes the tool and pushes it (true) or refuses it with text 40903 (false; the
  // tool is deleted).
  bool Push(CDevicePainter* ctx, std::unique_ptr<CCmdList> tool);
  CCmdList* Top() const { return m_tools.empty() ? nullptr : m_tools.back().get(); }
  int GetCount() const { return static_cast<int>(m_tools.size()); }
  CCmdList* GetTool(int i) const { return m_tools[static_cast<size_t>(i)].get(); }

  void OnMouseMove(CDevicePainter* ctx, int flags, int x, int y);
  void OnMouseEnter(CDevicePainter* ctx, int flags, int x, int y);
  void OnMouseLeave(CDevicePainter* ctx, int flags, int x, int y);
  void OnLButtonDown(CDevicePainter* ctx, int flags, int x, int y);
  void OnLButtonUp(CDevicePainter* ctx, int flags, int x, int y);
  void OnRButtonDown(CDevicePainter* ctx, int flags, int x, int y);
  void OnKeyDown(CDevicePainter* ctx, int key);
  void OnChar(CDevicePainter* ctx, int character);
  // Every tool draws, bottom first: the bottom tool paints the marker.
  void Draw(CDevicePainter* ctx);

  int GetLastX() const { return m_lastX; }
  int GetLastY() const { return m_lastY; }

  virtual void Reset();
  // Pops a finished top tool after each event.
  virtual void AfterEvent(CDevicePainter* ctx);
  virtual void ShowMessage(const CString& /*text*/) {}
  // After each event and push: the top tool's prompt to the status line.
  virtual void ShowPrompt() {}

 protected:
  void Send(CDevicePainter* ctx, int kind, int value, int x, int y);
  // Hides the tip unless it was shown within this second; nothing without one.
  virtual void HideStaleTip() {}
  void Append(std::unique_ptr<CCmdList> tool) { m_tools.push_back(std::move(tool)); }

  int m_lastX = -100;
  int m_lastY = -100;
  std::vector<std::unique_ptr<CCmdList>> m_tools;
};

// The marker box invalidated in the main view and in the auxiliary view while it is
// shown.
void InvalidateMarkerBox(const CBoundBox& box);

// ---- coordinates and rubber lines
FPoint DeviceToWorld(const CDevicePainter* ctx, const CPoint& point);
CPoint WorldToDevice(const CDevicePainter* ctx, const FPoint& point);
// Corners (left, bottom) and (right, top).
void DeviceRectToBox(const CDevicePainter* ctx, const CRect& rect, CBoundBox* box);
// Left and bottom from (xmin, ymin), right and top from (xmax, ymax).
void BoxToDeviceRect(const CDevicePainter* ctx, const CBoundBox& box, CRect* rect);
// `segments` straight pieces through segments + 1 points, solid 1-pixel pen in the
// colour (0x00BBGGRR), in the context's current raster mode.
void DrawPolyline(CDevicePainter* ctx, const FPoint* points, int segments, uint32_t colour);
// A rubber line: drawn twice, it leaves the picture as it was.
void DrawXorLine(CDevicePainter* ctx, const FPoint& p1, const FPoint& p2, uint32_t colour);
void DrawXorLineDev(CDevicePainter* ctx, int x1, int y1, int x2, int y2, uint32_t colour);
