// CLayoutArranger: packs boxes onto the plot sheet. Each box (a piece's bounding box
// grown by half the layout intervals, tagged with the caller's id) is put in columns
// along x, the widest first, and the space beside and above each placed box is filled
// with smaller ones, shelf by shelf. Strips run on an open-ended sheet (with a page
// length set, a column that fits on a page never runs over a page boundary); pages
// keep each column inside page boundaries of the page length. World centimetres: x along the
// sheet's length, y across its width (the sheet box's y range bounds every column).
#pragma once
#include <cstdint>
#include <vector>

#include "base/BoundBox.h"
#include "platform/core/Object.h"

struct LayoutSettings;

struct CLayoutBox {
  CBoundBox box;
  int32_t id = 0;
  uint8_t turned = 0;

  float Width() const;
  float Height() const;
  // A quarter turn about the lower-left corner: width and height swap.
  void Turn();
};

class CLayoutArranger : public CObject {
 public:
  // Rotation and intervals from the layout settings file; none when it is missing.
  CLayoutArranger();
  explicit CLayoutArranger(const LayoutSettings& settings);

  void Clear();
  void AddBox(const CBoundBox& box, int32_t id);
  void SetSheet(const CBoundBox& box) { m_sheet = box; }
  // The page length the page arrangement aligns its columns to (75 until set); once
  // set, the strips keep the columns that fit on a page off its boundaries too.
  void SetPageLength(float length) {
    m_pageLength = length;
    m_pageSet = true;
  }

  // False when there is nothing to arrange (ArrangePages also when the page length is
  // not positive) or nothing fits; else true. A box higher than the sheet's y range,
  // or without a finite size, can never be placed and is left out of the results.
  bool ArrangeStrips();
  bool ArrangePages();

  int GetResultCount() const { return static_cast<int>(m_placed.size()); }
  const CLayoutBox* GetResult(int index) const;  // null out of range

  uint8_t RotationAllowed() const { return m_rotation; }
  float HalfHorizontalInterval() const { return m_halfHorizontal; }
  float HalfVerticalInterval() const { return m_halfVertical; }

 private:
  void Configure(const LayoutSettings& settings);
  void StartPass();
  int FindWidest() const;
  int FindBestFit(const CBoundBox& area, CBoundBox* box) const;
  void Place(int pending, float x, float y);
  void FillArea(CBoundBox area);
  // 1 when the pending item went into the working box, else 0 (the rest of the box
  // filled with what fits). An item that fails a column opened for it never fits and
  // leaves the pending list.
  int PlaceInColumn(int pending);
  // Takes the item off the pending list: it is left out of the results.
  void Drop(CLayoutBox* item);
  // Where a strip column of `width` opened at x starts: at the next page boundary
  // (multiples of the page length from x = 0) when it would run over one and fits on
  // a page, so that no piece is plotted in two halves; else at x.
  float OnOnePage(float x, float width) const;

  uint8_t m_rotation = 0;
  float m_halfHorizontal = 0.0f;
  float m_halfVertical = 0.0f;
  float m_pageLength = 75.0f;
  bool m_pageSet = false;
  CBoundBox m_sheet;
  CBoundBox m_work;
  // Nothing placed in the working box since it was opened.
  bool m_columnFresh = false;
  std::vector<CLayoutBox> m_items;
  std::vector<CLayoutBox*> m_placed;
  std::vector<CLayoutBox*> m_pending;
};
