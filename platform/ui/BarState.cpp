/*
 * Turns the layout of a frame's control bars into bytes and back, and keeps those bytes in the
 * profile. Saving runs CaptureBarState, WriteBarState and WriteProfileBinary; loading runs
 * GetProfileBinary, ReadBarState and ApplyBarState. The bytes carry no field tags, so writer and
 * reader must agree on the order and width of the fields. ReadBarState fills a local state and
 * hands it over only when all checks passed, so ApplyBarState can count on unique bar ids and on
 * docked entries that name listed, non-floating bars.
 */
#include "platform/ui/BarState.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/ui/App.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/Display.h"

namespace {

constexpr unsigned char kMagic[4] = {'V', 'K', 'B', 'S'};
// Id, flags, float point, MRU width and three sizes: 4 + 1 + 8 + 4 + 24 = 41 bytes. ReadBarState
// holds the bar count against this, so it must change along with the record.
constexpr size_t kBarRecordBytes = 4 + 1 + 4 * 2 + 4 + 6 * 4;
constexpr uint8_t kShown = 1, kFloating = 2, kHorz = 4;
// Sizes and points a state may hold: a screen's worth and a little more.
constexpr int32_t kMaxCoord = 32767;

// A little-endian reader over the bytes with a sticky error that names the field.
class CStateReader {
 public:
  CStateReader(const unsigned char* data, size_t size, SBarStateError* error) : m_data(data), m_size(size), m_error(error) {}
  bool Ok() const { return m_ok; }
  size_t Left() const { return m_size - m_at; }
  // Builds the value lowest byte first, whatever the host's byte order: bytes 02 01 give 0x0102.
  // After a failure it returns 0 and does not move, so a caller can read a run of fields and test
  // Ok() afterwards.
  uint32_t U(int bytes, const char* field) {
    if (!m_ok) return 0;
    if (Left() < static_cast<size_t>(bytes)) {
      Fail(SBarStateError::kTruncated, field);
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(m_data[m_at + static_cast<size_t>(i)]) << (8 * i);
    m_at += static_cast<size_t>(bytes);
    return v;
  }
  // Steps back to the start of the field before failing, so that the reported offset points at the
  // bad value and not behind it. The bad value is still returned; only Ok() tells that it was
  // refused.
  int32_t I32(const char* field, int32_t lo, int32_t hi) {
    size_t at = m_at;
    auto v = static_cast<int32_t>(U(4, field));
    if (m_ok && (v < lo || v > hi)) {
      m_at = at;
      Fail(SBarStateError::kOutOfRange, field);
    }
    return v;
  }
  // The first failure wins: later calls change nothing, so the error keeps the original cause.
  // With a null error only the flag is set.
  void Fail(SBarStateError::Kind kind, const char* field) {
    if (!m_ok) return;
    m_ok = false;
    if (m_error) {
      m_error->kind = kind;
      m_error->offset = m_at;
      m_error->field = field;
    }
  }

 private:
  const unsigned char* m_data;
  size_t m_size;
  size_t m_at = 0;
  bool m_ok = true;
  SBarStateError* m_error;
};

// The counterpart of CStateReader::U; bits above the given byte count are dropped.
void Put(std::vector<unsigned char>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}
// A negative value wraps to its 32-bit pattern, -1 becoming FF FF FF FF, and I32 casts it back.
void PutI(std::vector<unsigned char>& b, int32_t v) { Put(b, static_cast<uint32_t>(v), 4); }

// Counts on the left and right ids lying between the top and bottom ones.
bool IsSideId(uint32_t id) { return id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_BOTTOM; }

// Saving and loading must build the same section name: "Main" gives "Main-Summary".
CString SummaryKey(const char* profileName) { return CString(profileName ? profileName : "") + "-Summary"; }

}  // namespace

std::vector<unsigned char> WriteBarState(const SBarState& state) {
  std::vector<unsigned char> b(kMagic, kMagic + 4);
  Put(b, kBarStateVersion, 2);
  PutI(b, state.screen.cx);
  PutI(b, state.screen.cy);
  Put(b, static_cast<uint32_t>(state.bars.size()), 2);
  for (const SBarInfo& bar : state.bars) {
    Put(b, bar.id, 4);
    // A shown, docked, horizontal bar gives 1 | 4 = 5. The reader refuses other bits, so a new
    // flag needs a change there too.
    Put(b, (bar.visible ? kShown : 0) | (bar.floating ? kFloating : 0) | (bar.horz ? kHorz : 0), 1);
    PutI(b, bar.floatPoint.x);
    PutI(b, bar.floatPoint.y);
    PutI(b, bar.mruWidth);
    for (const CSize& s : {bar.sizeHorz, bar.sizeVert, bar.sizeFloat}) {
      PutI(b, s.cx);
      PutI(b, s.cy);
    }
  }
  Put(b, static_cast<uint32_t>(state.sides.size()), 2);
  for (const SDockSideInfo& side : state.sides) {
    Put(b, side.dockBarId, 4);
    Put(b, static_cast<uint32_t>(side.entries.size()), 2);
    for (uint32_t e : side.entries) Put(b, e, 4);
  }
  return b;
}

bool ReadBarState(const unsigned char* data, size_t size, SBarState* out, SBarStateError* error) {
  // Clears what an earlier read left, so a reused error object says kNone after a success.
  if (error) *error = SBarStateError{};
  CStateReader r(data, size, error);
  for (unsigned char m : kMagic) {
    if (r.U(1, "signature") != m) r.Fail(SBarStateError::kDamaged, "signature");
  }
  uint32_t version = r.U(2, "version");
  // Settled before the later fields, whose layout depends on it. With version 1 current, 2 is
  // refused as newer and 0 as damaged.
  if (r.Ok() && version > kBarStateVersion) r.Fail(SBarStateError::kNewerVersion, "version");
  if (r.Ok() && version < kBarStateVersion1) r.Fail(SBarStateError::kDamaged, "version");
  SBarState s;
  s.screen.cx = r.I32("screen width", 0, kMaxCoord);
  s.screen.cy = r.I32("screen height", 0, kMaxCoord);
  uint32_t bars = r.U(2, "bar count");
  // Checked before the loop, so a false count cannot start a long run of reads: 3 bars need 3 * 41
  // = 123 bytes still to come.
  if (r.Ok() && (bars > static_cast<uint32_t>(kMaxStateBars) || bars * kBarRecordBytes > r.Left())) {
    r.Fail(SBarStateError::kOutOfRange, "bar count");
  }
  std::set<uint32_t> ids;
  for (uint32_t i = 0; r.Ok() && i < bars; ++i) {
    SBarInfo b;
    b.id = r.U(4, "bar id");
    // Zero is reserved for the end of a row in the side entries, and a repeated id would make the
    // lookup by id ambiguous.
    if (r.Ok() && (b.id == 0 || b.id > 0xFFFF || !ids.insert(b.id).second)) r.Fail(SBarStateError::kDamaged, "bar id");
    uint32_t flags = r.U(1, "bar flags");
    if (r.Ok() && (flags & ~static_cast<uint32_t>(kShown | kFloating | kHorz))) r.Fail(SBarStateError::kDamaged, "bar flags");
    b.visible = (flags & kShown) != 0;
    b.floating = (flags & kFloating) != 0;
    b.horz = (flags & kHorz) != 0;
    b.floatPoint.x = r.I32("float x", -kMaxCoord, kMaxCoord);
    b.floatPoint.y = r.I32("float y", -kMaxCoord, kMaxCoord);
    b.mruWidth = r.I32("MRU width", 0, kMaxCoord);
    for (CSize* sz : {&b.sizeHorz, &b.sizeVert, &b.sizeFloat}) {
      sz->cx = r.I32("bar width", 0, kMaxCoord);
      sz->cy = r.I32("bar height", 0, kMaxCoord);
    }
    s.bars.push_back(b);
  }
  uint32_t sides = r.U(2, "side count");
  if (r.Ok() && sides > static_cast<uint32_t>(kMaxStateSides)) r.Fail(SBarStateError::kOutOfRange, "side count");
  // Both sets outlive a single side: a bar listed on the top side and again on the left one is
  // refused as damaged.
  std::set<uint32_t> sideIds, docked;
  for (uint32_t i = 0; r.Ok() && i < sides; ++i) {
    SDockSideInfo side;
    side.dockBarId = r.U(4, "dock bar id");
    if (r.Ok() && (!IsSideId(side.dockBarId) || !sideIds.insert(side.dockBarId).second)) {
      r.Fail(SBarStateError::kDamaged, "dock bar id");
    }
    uint32_t n = r.U(2, "entry count");
    if (r.Ok() && (n > static_cast<uint32_t>(kMaxStateEntries) || n * 4u > r.Left())) r.Fail(SBarStateError::kOutOfRange, "entry count");
    for (uint32_t k = 0; r.Ok() && k < n; ++k) {
      uint32_t e = r.U(4, "entry");
      if (!r.Ok()) break;
      if (e != 0) {
        // A docked entry names a bar of the list that does not float, once.
        auto it = std::find_if(s.bars.begin(), s.bars.end(), [e](const SBarInfo& b) { return b.id == e; });
        if (it == s.bars.end() || it->floating || !docked.insert(e).second) r.Fail(SBarStateError::kDamaged, "entry");
      }
      side.entries.push_back(e);
    }
    s.sides.push_back(std::move(side));
  }
  if (r.Ok() && r.Left() != 0) r.Fail(SBarStateError::kDamaged, "bytes after the state");
  // On failure *out is left as the caller passed it.
  if (!r.Ok()) return false;
  *out = std::move(s);
  return true;
}

// ---- the frame's side

SBarState CaptureBarState(const CFrameWnd* frame) {
  SBarState s;
  CDisplay* display = GetDisplay();
  CRect screen = display ? display->ScreenRect() : CRect(0, 0, 1280, 1024);
  s.screen = CSize(screen.Width(), screen.Height());
  for (CControlBar* bar : frame->m_listControlBars) {
    // A bar with id 0 cannot be stored, since 0 ends a row in the entries. Dock bars are recorded
    // as sides further down.
    if (!bar->m_hWnd || bar->IsDockBar() || bar->GetDlgCtrlID() == 0) continue;
    SBarInfo b;
    b.id = static_cast<uint32_t>(bar->GetDlgCtrlID());
    b.visible = bar->IsVisible();
    b.floating = bar->IsFloating();
    b.horz = bar->IsHorz();
    // The position is the corner of the mini frame's window, or m_ptFloat when there is no such
    // frame. Docked bars keep the default point 0, 0.
    if (b.floating) {
      CMiniDockFrameWnd* mini = AfxBarMiniFrame(bar);
      CRect r;
      if (mini) mini->GetWindowRect(&r);
      b.floatPoint = mini ? r.TopLeft() : bar->m_ptFloat;
    }
    // Held to the range ReadBarState accepts; one width outside it would make the whole state
    // unreadable.
    b.mruWidth = std::clamp(bar->m_nMRUWidth, 0, 32767);
    bar->GetStateSizes(&b.sizeHorz, &b.sizeVert, &b.sizeFloat);
    s.bars.push_back(b);
  }
  for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
    CControlBar* cb = frame->GetControlBar(id);
    if (!cb || !cb->IsDockBar()) continue;
    SDockSideInfo side;
    side.dockBarId = id;
    for (CControlBar* b : static_cast<CDockBar*>(cb)->m_arrBars) {
      // Leading and repeated row ends are folded: null, A, null, null, B is stored as A, 0, B.
      if (!b) {
        if (!side.entries.empty() && side.entries.back() != 0) side.entries.push_back(0);
      } else if (b->GetDlgCtrlID() != 0) {
        side.entries.push_back(static_cast<uint32_t>(b->GetDlgCtrlID()));
      }
    }
    s.sides.push_back(std::move(side));
  }
  return s;
}

void CFrameWnd::SaveBarState(const char* profileName) const {
  CWinApp* app = AfxGetApp();
  if (!app || !profileName) return;
  SBarState s = CaptureBarState(this);
  std::vector<unsigned char> bytes = WriteBarState(s);
  app->WriteProfileBinary(SummaryKey(profileName), "State", bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL CFrameWnd::LoadBarState(const char* profileName) {
  CWinApp* app = AfxGetApp();
  if (!app || !profileName) return FALSE;
  std::vector<BYTE> bytes;
  if (!app->GetProfileBinary(SummaryKey(profileName), "State", &bytes) || bytes.empty()) return FALSE;
  SBarState s;
  // A refused state returns before ApplyBarState, so no bar has moved by then.
  if (!ReadBarState(bytes.data(), bytes.size(), &s, nullptr)) return FALSE;
  ApplyBarState(this, s);
  return TRUE;
}

void ApplyBarState(CFrameWnd* frame, const SBarState& s) {
  std::map<uint32_t, CControlBar*> byId;
  for (CControlBar* bar : frame->m_listControlBars) {
    if (bar->m_hWnd && !bar->IsDockBar() && bar->GetDlgCtrlID() != 0) byId[static_cast<uint32_t>(bar->GetDlgCtrlID())] = bar;
  }
  auto find = [&](uint32_t id) -> CControlBar* {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
  };
  // Bars the state places (floating, or on a side that exists and that they may dock
  // on); every other bar stays where the program put it.
  std::set<CControlBar*> placed;
  // The set is completed before any side is rebuilt. Otherwise a bar going from the top to the
  // left would count as unplaced while the top is rebuilt, and be kept there.
  for (const SBarInfo& info : s.bars) {
    CControlBar* bar = find(info.id);
    if (bar && info.floating) placed.insert(bar);
  }
  for (const SDockSideInfo& side : s.sides) {
    CControlBar* cb = frame->GetControlBar(side.dockBarId);
    if (!cb || !cb->IsDockBar()) continue;
    for (uint32_t e : side.entries) {
      CControlBar* bar = e ? find(e) : nullptr;
      if (bar && (bar->GetDockStyle() & cb->GetBarStyle() & CBRS_ALIGN_ANY)) placed.insert(bar);
    }
  }
  std::vector<HWND> emptied;  // floating frames a bar left
  for (const SDockSideInfo& side : s.sides) {
    CControlBar* cb = frame->GetControlBar(side.dockBarId);
    if (!cb || !cb->IsDockBar()) continue;
    auto* dock = static_cast<CDockBar*>(cb);
    DWORD align = dock->GetBarStyle() & CBRS_ALIGN_ANY;
    std::vector<CControlBar*> list;
    for (uint32_t e : side.entries) {
      // Bars the frame lacks add nothing, and their row end is folded away: 5, 0, 7, 0 without a
      // bar 5 becomes 7, null.
      if (e == 0) {
        if (!list.empty() && list.back()) list.push_back(nullptr);
        continue;
      }
      CControlBar* bar = find(e);
      if (bar && (bar->GetDockStyle() & align)) list.push_back(bar);
    }
    if (!list.empty() && list.back()) list.push_back(nullptr);
    // Bars the state does not place follow the restored rows, each in a row of its own.
    for (CControlBar* b : dock->m_arrBars) {
      if (b && !placed.count(b)) {
        list.push_back(b);
        list.push_back(nullptr);
      }
    }
    for (CControlBar* b : list) {
      if (!b) continue;
      // The bar leaves its old dock bar before m_pDockBar is overwritten, as that pointer is the
      // way to reach the old list. The mini frame is noted first, for the clean-up at the end.
      if (b->m_pDockBar && b->m_pDockBar != dock) {
        if (CMiniDockFrameWnd* mini = AfxBarMiniFrame(b)) emptied.push_back(mini->m_hWnd);
        b->m_pDockBar->RemoveControlBar(b);
      }
      b->m_pDockBar = dock;
      // Swaps only the alignment and floating bits; the other style bits stay.
      b->m_dwStyle = (b->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | align;
      if (::GetParent(b->m_hWnd) != dock->m_hWnd) b->SetParent(dock);
    }
    // Bars that left this side for another go from its list.
    std::vector<CControlBar*> kept;
    for (CControlBar* b : list) {
      if (!b || b->m_pDockBar == dock) kept.push_back(b);
    }
    dock->SetBars(kept);
  }
  // Drop entries of bars that now sit elsewhere.
  for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
    CControlBar* cb = frame->GetControlBar(id);
    if (!cb || !cb->IsDockBar()) continue;
    auto* dock = static_cast<CDockBar*>(cb);
    // Walks a copy, because removing a bar may change m_arrBars during the loop.
    std::vector<CControlBar*> bars = dock->m_arrBars;
    for (CControlBar* b : bars) {
      if (b && b->m_pDockBar != dock) dock->RemoveControlBar(b);
    }
  }
  CDisplay* display = GetDisplay();
  CRect screen = display ? display->ScreenRect() : CRect(0, 0, 1280, 1024);
  for (const SBarInfo& info : s.bars) {
    CControlBar* bar = find(info.id);
    if (!bar) continue;
    // When the tested sizes are all zero, the bar keeps the sizes it has.
    if (info.sizeHorz.cx || info.sizeHorz.cy || info.sizeVert.cx || info.sizeFloat.cx) {
      bar->SetStateSizes(info.sizeHorz, info.sizeVert, info.sizeFloat);
    }
    bar->m_nMRUWidth = info.mruWidth;
    // On a 1280 x 1024 screen at 0, 0 a saved point 3000, 500 becomes 1240, 500, leaving 40 pixels
    // across. The std::max calls keep the upper bound from falling below the lower, which
    // std::clamp requires.
    if (info.floating) {
      // Kept on this screen, whatever screen the state was saved on.
      CPoint p(std::clamp<LONG>(info.floatPoint.x, screen.left, std::max(screen.left, screen.right - 40)),
               std::clamp<LONG>(info.floatPoint.y, screen.top, std::max(screen.top, screen.bottom - 20)));
      bar->m_nDelay = CControlBar::kNoDelay;
      if (!info.visible) bar->ShowWindow(SW_HIDE);
      frame->FloatControlBar(bar, p, info.horz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
    }
    frame->ShowControlBar(bar, info.visible ? TRUE : FALSE, FALSE);
  }
  // Handles are kept instead of pointers, since a frame may be gone by now and the lookup then
  // gives null. A frame that still holds a bar stays.
  for (HWND h : emptied) {
    auto* mini = static_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(h));
    if (mini && !mini->GetBar()) mini->DestroyWindow();
  }
  frame->RecalcLayout();
}
