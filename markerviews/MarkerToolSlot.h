// CMarkerToolSlot: what the main marker view, its taking routines and the workspace's
// command preparation ask of the view's stack of interactive tools. The tool stack
// implements it; the view holds one in its slot and, while the slot is empty, no tool
// runs: every check lets a command start, nothing is dragged and only the background
// is painted.
#pragma once
#include <cstdint>

#include "platform/core/Types.h"

class CDevicePainter;
class CPlacedPieceList;
class CWnd;

// The events a view hands to the top tool (value, x, y as each kind says).
enum MarkerToolEvent : int {
  kToolEventMove = 0,        // mouse move inside while the view holds the capture
  kToolEventEnter = 1,       // first move over the view: the capture was taken
  kToolEventLeave = 2,       // left the view, or moved onto a docking bar or panel
  kToolEventLeftDown = 3,
  kToolEventLeftUp = 4,
  kToolEventRightDown = 5,   // right button when no menu is shown
  kToolEventKeyDown = 7,     // value: the virtual key; x, y: the last pointer position
  kToolEventChar = 8,        // value: the upper-case character the key table did not take
};

// The timer the stack runs on its view.
inline constexpr UINT kToolStackTimerId = 1001;

class CMarkerToolSlot {
 public:
  virtual ~CMarkerToolSlot() = default;

  // Starts the stack on its view: its timer and its tip window.
  virtual void Start(CWnd* view) = 0;
  // One view event for the top tool (kinds above; x, y device pixels).
  virtual void OnEvent(CDevicePainter* painter, int kind, int value, int x, int y) = 0;
  // A typed character: the workspace's key table first, then the top tool.
  virtual void OnChar(CDevicePainter* painter, UINT character, UINT flags) = 0;
  // Every tool draws, bottom first.
  virtual void Draw(CDevicePainter* painter) = 0;
  // Whether the top tool is the idle default marking tool (the right button then
  // shows the view's menu instead of reaching a tool).
  virtual bool IsIdleMarkTool() const = 0;
  // False (the refusal shown at the pointer) while plaid matching to pieces is on with
  // no reference set and the current layer has a plaid grid.
  virtual bool CheckLayer() = 0;
  // False (the refusal shown) when the running tool cannot give way to an action with
  // these flags; flag 2 first cancels every unfinished stacked tool.
  virtual bool CheckFlags(int flags) = 0;
  // The pieces just taken into the view dragged from the device point (x, y) by a new
  // marking tool started on the stack; false when none was started.
  virtual bool BeginDrag(CDevicePainter* painter, CPlacedPieceList& pieces, int x, int y) = 0;
  // What the top tool waits for, as the status line shows it (empty: nothing asked).
  virtual const char* GetPrompt() const { return ""; }
};
