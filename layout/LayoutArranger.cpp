// The arrangement engine; see LayoutArranger.h.
#include "layout/LayoutArranger.h"

#include <algorithm>
#include <cmath>

#include "layout/LayoutSettings.h"

namespace {

// How far an item may exceed the free part of a column and still go into it.
constexpr float kColumnTolerance = 0.01f;
// The gap left above a shelf's first item.
constexpr float kShelfGap = 0.01f;

float Trunc(double value) { return static_cast<float>(std::trunc(value)); }

}  // namespace

float CLayoutBox::Width() const { return std::fabs(box.xmax - box.xmin); }
float CLayoutBox::Height() const { return std::fabs(box.ymax - box.ymin); }

// Both sizes are read first because they are computed from the corners changed below. A box 10
// wide and 30 high becomes 30 by 10 with the same lower-left corner.
void CLayoutBox::Turn() {
  const float width = Width(), height = Height();
  box.xmax = box.xmin + height;
  box.ymax = box.ymin + width;
  turned ^= 1;
}

CLayoutArranger::CLayoutArranger() {
  LayoutSettings settings;
  ReadLayoutSettings(LayoutSettingsPath().c_str(), &settings);
  Configure(settings);
}

CLayoutArranger::CLayoutArranger(const LayoutSettings& settings) { Configure(settings); }

void CLayoutArranger::Configure(const LayoutSettings& settings) {
  m_rotation = settings.rotation != 0 ? 1 : 0;
  // Half a gap on each side of a box adds up between neighbours: with a gap of 2 a box grows by 1
  // on each side, and two boxes that touch hold pieces 2 apart.
  m_halfHorizontal = settings.horizontalGap / 2;
  m_halfVertical = settings.verticalGap / 2;
}

void CLayoutArranger::Clear() {
  m_placed.clear();
  m_pending.clear();
  m_items.clear();
}

void CLayoutArranger::AddBox(const CBoundBox& box, int32_t id) {
  CLayoutBox item;
  item.box = box;
  item.box.xmin -= m_halfHorizontal;
  item.box.xmax += m_halfHorizontal;
  item.box.ymin -= m_halfVertical;
  item.box.ymax += m_halfVertical;
  item.id = id;
  item.turned = 0;
  if (m_rotation != 0 && item.Width() < item.Height()) item.Turn();
  // m_placed and m_pending point into m_items, so adding a box can leave earlier results pointing
  // at moved storage. Read the results before adding, or arrange again.
  m_items.push_back(item);
}

const CLayoutBox* CLayoutArranger::GetResult(int index) const {
  if (index < 0 || index >= GetResultCount()) return nullptr;
  return m_placed[static_cast<size_t>(index)];
}

void CLayoutArranger::StartPass() {
  m_placed.clear();
  m_pending.clear();
  // A box without a finite size (a NaN interval) has no width to compare: it is never
  // placed, and the widest of the rest is always found.
  for (CLayoutBox& item : m_items)
    if (std::isfinite(item.Width()) && std::isfinite(item.Height())) m_pending.push_back(&item);
  m_work = m_sheet;
  m_columnFresh = true;
}

int CLayoutArranger::FindWidest() const {
  float best = -1e8f;
  int index = -1;
  for (size_t i = 0; i < m_pending.size(); ++i) {
    if (m_pending[i]->Width() > best) {
      best = m_pending[i]->Width();
      index = static_cast<int>(i);
    }
  }
  return index;
}

int CLayoutArranger::FindBestFit(const CBoundBox& area, CBoundBox* box) const {
  const float areaWidth = std::fabs(area.xmax - area.xmin), areaHeight = std::fabs(area.ymax - area.ymin);
  float best = -1e8f;
  int index = -1;
  for (size_t i = 0; i < m_pending.size(); ++i) {
    const CLayoutBox& item = *m_pending[i];
    // Strictly smaller in both directions: an item exactly as wide or high as the area is refused.
    // The largest by area wins and, among equals, the first added.
    if (!(item.Width() < areaWidth && item.Height() < areaHeight)) continue;
    const float size = item.Width() * item.Height();
    if (size > best) {
      best = size;
      index = static_cast<int>(i);
    }
  }
  if (index >= 0 && box != nullptr) *box = m_pending[static_cast<size_t>(index)]->box;
  return index;
}

// Erasing shifts the later entries, so an index into m_pending found before this call is stale
// after it; callers search again or keep the item's pointer.
void CLayoutArranger::Place(int pending, float x, float y) {
  CLayoutBox* item = m_pending[static_cast<size_t>(pending)];
  const float width = item->Width(), height = item->Height();
  item->box.xmin = x;
  item->box.ymin = y;
  item->box.xmax = x + width;
  item->box.ymax = y + height;
  m_placed.push_back(item);
  m_pending.erase(m_pending.begin() + pending);
}

// Cuts the area into shelves. The largest fitting item sets the shelf's height, then the shelf is
// filled from left to right and the search goes on above it. For an item 20 high at y 0 the shelf
// reaches 20.01, as FindBestFit would refuse it in a shelf of exactly 20.
void CLayoutArranger::FillArea(CBoundBox area) {
  for (;;) {
    CBoundBox found;
    if (FindBestFit(area, &found) < 0) return;
    const float h = std::fabs(found.ymax - found.ymin);
    CBoundBox row = area;
    row.ymax = area.ymin + h + kShelfGap;
    CBoundBox rest = area;
    rest.ymin = area.ymin + h + kShelfGap;
    for (;;) {
      const int index = FindBestFit(row, nullptr);
      if (index < 0) break;
      Place(index, row.xmin, row.ymin);
      row.xmin = m_placed.back()->box.xmax;
    }
    area = rest;
  }
}

void CLayoutArranger::Drop(CLayoutBox* item) {
  const auto at = std::find(m_pending.begin(), m_pending.end(), item);
  if (at != m_pending.end()) m_pending.erase(at);
}

int CLayoutArranger::PlaceInColumn(int pending) {
  const CLayoutBox& item = *m_pending[static_cast<size_t>(pending)];
  const float freeWidth = m_work.xmax - m_work.xmin, freeHeight = m_work.ymax - m_work.ymin;
  // The tolerance lets an item into a column opened at its own width in spite of float rounding.
  if (freeWidth >= item.Width() - kColumnTolerance && freeHeight >= item.Height() - kColumnTolerance) {
    Place(pending, m_work.xmin, m_work.ymin);
    const CBoundBox placed = m_placed.back()->box;
    m_work.ymin = placed.ymax;
    m_columnFresh = false;
    // In a column 50 wide an item of 30 by 20 leaves a space of 20 by 20 at its right, filled now;
    // the next widest item then goes on top, from the raised m_work.ymin.
    FillArea(CBoundBox(placed.xmax, placed.ymin, m_work.xmax, placed.ymax));
    return 1;
  }
  FillArea(m_work);
  return 0;
}

float CLayoutArranger::OnOnePage(float x, float width) const {
  const float page = m_pageLength;
  if (!m_pageSet || !(page > 0.0f) || !std::isfinite(page) || !(width <= page + kColumnTolerance)) return x;
  // With a page of 75, a width of 30 at x 60 would end at 90 and moves to 75; at x 40 it ends at
  // 70 and stays. An x of 74.995 counts as already on the boundary at 75.
  const float next = page * (std::floor((x + kColumnTolerance) / page) + 1);
  return x + width > next + kColumnTolerance ? next : x;
}

bool CLayoutArranger::ArrangeStrips() {
  if (m_items.empty()) return false;
  StartPass();
  int widest = FindWidest();
  if (widest < 0) return false;
  m_work.xmin = OnOnePage(m_work.xmin, m_pending[static_cast<size_t>(widest)]->Width());
  // The column is as wide as the widest pending item, so when that item fails it, the height is
  // the reason, not the width.
  m_work.xmax = m_work.xmin + m_pending[static_cast<size_t>(widest)]->Width();
  while (!m_pending.empty()) {
    const bool fresh = m_columnFresh;
    CLayoutBox* item = m_pending[static_cast<size_t>(widest)];
    if (PlaceInColumn(widest) == 0) {
      // Too high for a whole column: it can never be placed.
      if (fresh) Drop(item);
      const int next = FindWidest();
      if (next < 0) break;
      const float width = m_pending[static_cast<size_t>(next)]->Width();
      m_work.xmin = OnOnePage(m_work.xmax, width);
      m_work.xmax = m_work.xmin + width;
      m_work.ymin = m_sheet.ymin;
      m_work.ymax = m_sheet.ymax;
      m_columnFresh = true;
    }
    widest = FindWidest();
    if (widest < 0) break;
  }
  return !m_placed.empty();
}

bool CLayoutArranger::ArrangePages() {
  if (m_items.empty()) return false;
  const float page = m_pageLength;
  if (!(page > 0.0f) || !std::isfinite(page)) return false;
  StartPass();
  auto openColumn = [this](float xmin, float xmax, float ymin, float ymax) {
    m_work = CBoundBox(xmin, ymin, xmax, ymax);
    m_columnFresh = true;
  };
  // Drops the widest item after it failed a column of the whole width opened for it.
  auto dropWhenFresh = [this](bool fresh, CLayoutBox* item) {
    // The page strips between y0 and y1 can be fresh as well, but failing one of them proves
    // nothing about a full column; the item then stays pending and is tried again in one.
    if (fresh && m_work.ymin == m_sheet.ymin && m_work.ymax == m_sheet.ymax) Drop(item);
  };

  int c = FindWidest();
  if (c < 0) return false;
  float r = m_pending[static_cast<size_t>(c)]->Width();
  // An item 80 long on pages of 75 gives Trunc(2.07) = 2 pages and a right edge at 150; one of
  // exactly 75 gets 2 as well.
  m_work.xmax = page * Trunc(r / page + 1);
  // Items a page long or longer: columns spanning whole pages.
  while (c >= 0 && r >= page) {
    const bool fresh = m_columnFresh;
    CLayoutBox* item = m_pending[static_cast<size_t>(c)];
    if (PlaceInColumn(c) == 0) {
      dropWhenFresh(fresh, item);
      const int next = FindWidest();
      if (next < 0) break;
      r = m_pending[static_cast<size_t>(next)]->Width();
      const float xmin = page * Trunc(m_work.xmax / page);
      openColumn(xmin, page * Trunc((xmin + r) / page + 1), m_sheet.ymin, m_sheet.ymax);
    }
    c = FindWidest();
    if (c >= 0) r = m_pending[static_cast<size_t>(c)]->Width();
  }
  if (m_pending.empty()) return !m_placed.empty();

  // The pages of the last such column above what it holds. Whole numbers inside its
  // free range, so nothing reaches into the items below.
  const float y0 = std::ceil(m_work.ymin), y1 = std::floor(m_work.ymax);
  // A column 150 wide gives n = 2: the loop below starts on the first page and stops once the
  // strip of the second is open, which the last loop goes on to fill.
  const int n = static_cast<int>(Trunc((m_work.xmax - m_work.xmin) / page));
  m_work.xmax = m_work.xmin + page;
  int i = 1;
  do {
    const bool fresh = m_columnFresh;
    if (PlaceInColumn(c) == 0) {
      // Too high for the part left above: on to the columns of the whole width.
      if (fresh) {
        openColumn(m_work.xmax, m_work.xmax + page, m_sheet.ymin, m_sheet.ymax);
        break;
      }
      openColumn(m_work.xmax, m_work.xmax + page, y0, y1);
      ++i;
    }
    c = FindWidest();
  } while (c >= 0 && i != n);
  // Page-wide columns of the whole width.
  c = FindWidest();
  // This ends: a round places an item or opens a full column, in which the next round either
  // places the widest item or drops it.
  while (c >= 0) {
    const bool fresh = m_columnFresh;
    CLayoutBox* item = m_pending[static_cast<size_t>(c)];
    if (PlaceInColumn(c) == 0) {
      dropWhenFresh(fresh, item);
      openColumn(m_work.xmax, m_work.xmax + page, m_sheet.ymin, m_sheet.ymax);
    }
    c = FindWidest();
  }
  return !m_placed.empty();
}
