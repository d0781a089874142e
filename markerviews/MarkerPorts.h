// The ports through which the workspace reaches the marker program's windows: a
// marker view (the main view, and later the auxiliary and waiting views) and the main
// frame with its bars. The views and the frame implement them and register with the
// workspace at start-up, so the workspace includes none of them.
#pragma once
#include <cstdint>
#include <vector>

class CDevicePainter;
class CPlacedPiece;
class CStylePieceList;
class CWnd;

// What the workspace asks of one marker view.
class CMarkerViewPort {
 public:
  virtual ~CMarkerViewPort() = default;

  // The view's window (a painter's DC belongs to it when the painter is the view's).
  virtual CWnd* GetPortWindow() = 0;
  // The view's painter on a fresh window DC; the caller hands it back through the
  // workspace's ReleasePainter.
  virtual CDevicePainter* TakePortPainter() = 0;
  // The painter as it is, without taking a DC.
  virtual CDevicePainter* GetPortPainter() = 0;
  // Lets go of the DC TakePortPainter gave.
  virtual void ReleasePortPainter() = 0;
  // The bed shown, 1..10, and showing another.
  virtual int GetPortBed() const = 0;
  virtual void SetPortBed(int bed) = 0;
  // Fits the view: the main view zooms to fit (0 the fabric, 1 every piece, 2 the
  // used length), a side view fits its fabric or its items.
  virtual void FitPort(int mode) = 0;
  // Invalidates the whole view (a side view re-reads its background first).
  virtual void RedrawPort() = 0;
  // Cursor kind 0..9.
  virtual void SetPortCursor(int kind) = 0;
  // Whether a command of these flags may start over the view's running tool.
  virtual bool CanStartCommand(int flags) = 0;
};

// What the workspace asks of the main frame and its bars. A frame without one of the
// bars answers as an empty bar would.
class CMarkerFramePort {
 public:
  virtual ~CMarkerFramePort() = default;

  virtual void SetMainTitle(const char* title) = 0;
  // Part table: refill from the current layer and style; back to its first row.
  virtual void RefreshPartTable() {}
  virtual void ResetPartTable() {}
  // The part table's column pieces (one style piece per piece number, in the
  // table's order) and its size rows' size numbers, in their order.
  virtual void GetPartTableColumns(CStylePieceList& /*out*/) {}
  virtual void GetPartTableSizes(std::vector<int32_t>& out) { out.clear(); }
  // Auxiliary view: the view, or null; whether its bar is shown; whether it shows the
  // marker rather than a file of its own.
  virtual CMarkerViewPort* GetAuxView() { return nullptr; }
  virtual bool IsAuxBarVisible() { return false; }
  virtual bool AuxShowsMarker() { return true; }
  // Waiting view: the view, or null.
  virtual CMarkerViewPort* GetWaitingView() { return nullptr; }
  // The file quick-select bar: the marker's style count; hiding it.
  virtual void SetQuickBarStyleCount(int /*count*/) {}
  virtual void HideQuickBar() {}
  // The selected-piece bar: shown with the piece's figures (emptied for null), hidden.
  virtual void ShowPieceInfo(const CPlacedPiece* /*piece*/) {}
  virtual void HidePieceInfo() {}
};
