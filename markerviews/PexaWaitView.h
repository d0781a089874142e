// The waiting view: the pieces of the current marker layer and style still waiting to
// be placed, as outlines turned back to their unplaced orientation, one row per size
// and set kind, largest pieces first; a click takes a copy into the main view. It sits
// in the docking bar "Select View" (CPexaWaitBar) beside a 70-pixel column of the
// rows' size names, and navigates as the auxiliary view does (own tool slot, middle
// button pan, wheel zoom). World units centimetres; rows grow downwards (negative y).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "marker/PieceValues.h"
#include "marker/StylePieceList.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/PexaPaneView.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/SizingBar.h"

class CMarkerLayer;

// One outline shown in the waiting view.
class CWaitItem : public CObject {
 public:
  CPointArray points;  // in view coordinates
  int required = 0;    // of its slot when built
  int placed = 0;
  int side = 1;        // 1 or 2
  int setKind = 0;     // 0 normal sets, 1 reversed
  int size = 0;
  int piece = 0;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  int row = 0;  // 1-based, set by the layout

  // Moves the points and the box.
  void Move(float dx, float dy);
};

class CPexaWaitView : public CPexaPaneView {
 public:
  static constexpr const char* kClassName = "CPexaWaitView";
  static constexpr const char* kCoverFile = "$$PexaPartCover";
  static constexpr int kMinZoomPixels = 50;
  // The view's menu: cover ratio, rows, zoom window, zoom out, the view's box.
  enum : UINT {
    kCommandCover = 37889,
    kCommandRows = 37890,
    kCommandZoomWindow = 37891,
    kCommandZoomOut = 37892,
    kCommandShowAll = 37893,
  };
  static constexpr int kTextCover = 40932, kTextRows = 40933, kTextZoomWindow = 40928, kTextZoomOut = 40929,
                       kTextShowAll = 40921;
  // The row texts' suffixes.
  static constexpr int kTextNormalRow = 40916, kTextReversedRow = 40915;
  static constexpr float kMargin = 1.5f;

  CPexaWaitView();
  ~CPexaWaitView() override;

  using CWnd::Create;
  BOOL Create(const RECT& rect, CWnd* parent, UINT id) { return CreatePane(kClassName, rect, parent, id); }

  // Every item again from the current layer and style, then laid out (only while the
  // window exists).
  void Rebuild();
  // The shown rows' items placed row under row.
  void Layout();
  // The view fitted to the shown items; no redraw.
  void FitItems();

  // ---- the cover ratio: 0, or 0.2 to 0.8
  float GetCover() const { return m_cover; }
  // Stores the rate (clamped as the dialog keeps it) in "$$PexaPartCover", lays the
  // items out again and redraws.
  void SetCoverRate(float rate);
  // Runs the cover dialog; on IDOK the new rate is stored. The dialog's answer.
  int EditCoverRate();
  // Runs the row choice; on IDOK the chosen rows are shown. The dialog's answer, or 0
  // without rows.
  int ChooseRows();

  // ---- what the bar, the tests and the painting read
  const CSizeCountArray& GetShownRows() const { return m_shownRows; }
  const CSizeCountArray& GetAllRows() const { return m_allRows; }
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  const CWaitItem* GetItem(int i) const { return m_items[static_cast<size_t>(i)].get(); }
  const std::vector<CWaitItem*>& GetShownItems() const { return m_shownItems; }
  float GetPitch() const { return m_pitch; }
  // Remaining copies of the item's slot in the current layer.
  int32_t RemainingOf(const CWaitItem& item) const;
  // The shown item under a world point whose copies are not all placed, or null.
  CWaitItem* HitTest(float x, float y) const;
  // The fill colour of a size: the piece colour file's entry (size - 1) mod 16, or the
  // main view's background when the file cannot be read.
  uint32_t SizeColour(int size) const;
  // Takes the first unplaced piece of the item into the main view; false when none.
  bool TakeItem(const CWaitItem& item);
  // The right-button menu's commands.
  void OnMenuCommand(UINT id);

  // ---- the workspace's port
  int GetPortBed() const override { return 1; }
  void SetPortBed(int) override {}
  void FitPort(int) override { FitItems(); }

  // ---- message handlers
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void Clear();
  void ReadColours(uint32_t colours[16]) const;
  void DrawItem(CDC& dc, const CWaitItem& item, uint32_t fill, uint32_t pen, bool hatched);
  void InvalidateItem(const CWaitItem* item);
  std::vector<POINT> DevicePoints(const CWaitItem& item) const;

  CSizeCountArray m_shownRows;
  CSizeCountArray m_allRows;
  CStylePieceList m_allPieces;
  std::vector<int32_t> m_pieceNumbers;  // largest outline first
  float m_minY = 0, m_maxX = 0;
  CWaitItem* m_hovered = nullptr;
  float m_cover = 0;
  float m_maxItemWidth = 0;
  float m_pitch = 0;
  std::vector<std::unique_ptr<CWaitItem>> m_items;
  std::vector<CWaitItem*> m_shownItems;
};

// The docking bar "Select View" (id 125): the 70-pixel column of the shown rows' size
// names and the waiting view beside it.
class CPexaWaitBar : public CSizingControlBar {
 public:
  static constexpr UINT kViewId = 51;
  static constexpr int kNameColumn = 70;
  static constexpr int kRowHeight = 16;

  // The view window and the bar's font; after the bar's own Create.
  void OnCreateView();
  CPexaWaitView& GetView() { return m_view; }

  void RebuildView();
  void InvalidateView();
  void SetCursorKind(int kind) { m_view.SetCursorKind(kind); }
  int GetRowCount() const { return m_rowCount; }

  void OnSize(UINT type, int cx, int cy);
  void OnPaint();
  void OnShowWindow(BOOL show, UINT status);
  BOOL OnEraseBkgnd(CDC* dc);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CPexaWaitView m_view;
  CFont m_font;
  int m_rowCount = 0;
};
