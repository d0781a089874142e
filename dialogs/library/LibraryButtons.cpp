// The library buttons and their strip.
#include "dialogs/library/LibraryButtons.h"

#include <algorithm>
#include <cstring>

#include "dialogs/library/PreviewPane.h"
#include "draw/DevicePainter.h"

namespace {

// Keeps a column of small self-painted buttons in which a click presses one and releases the
// others. The clicked button posts a message to its strip, which moves the pressed state and then
// sends that button's payload on to its own parent. The payload bytes live inside the buttons and
// the strip owns the buttons, so a pointer to either is good only until the button is removed.
// Button 0 can act as a composite whose payload is rebuilt from the buttons after it. A separate
// button type just posts its release to a target window.
constexpr DWORD kToggleStyle = 0x5000000B;  // visible child, owner-drawn push button

uint16_t ReadCount(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Low byte first, matching ReadCount: 261 is stored as 5, 1.
void WriteCount(uint8_t* p, int n) {
  p[0] = static_cast<uint8_t>(n & 0xFF);
  p[1] = static_cast<uint8_t>((n >> 8) & 0xFF);
}

}  // namespace

// ---- toggle button

BEGIN_MESSAGE_MAP(CLibraryToggleButton, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_PAINT()
END_MESSAGE_MAP()

void PaintLineStyleButton(CWnd* button, CDC& dc, std::unique_ptr<CDevicePainter>& painter, const uint8_t* record,
                          bool on) {
  CRect r;
  button->GetClientRect(&r);
  dc.FillSolidRect(&r, on ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNFACE));
  if (on) dc.Draw3dRect(&r, RGB(0, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  else dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), RGB(0, 0, 0));
  // Without a record the face is all there is to draw, and no painter is made.
  if (record == nullptr) return;
  CRect field = r;
  field.DeflateRect(3, 3);
  dc.FillSolidRect(&field, RGB(0, 0, 0));
  CLibraryDrawState state;
  if (!painter) painter = std::make_unique<CDevicePainter>();
  painter->m_window = button;
  painter->AttachDC(&dc);
  // In a 31 x 31 client area the field runs from 3 to 28, so the line gets 4 to 27 and stays off
  // the field's edge.
  DrawLineStyleLine(*painter, DeviceRect{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1}, record);
  dc.SelectStockObject(BLACK_PEN);
  // The device context belongs to the caller's paint call while the painter outlives it, so the
  // painter must not keep pointing at it.
  painter->AttachDC(nullptr);
}

CLibraryToggleButton::CLibraryToggleButton() : m_symbol(kSymbolSize, 0) {}

// Defined here because the header only declares CDevicePainter, and deleting it through the
// unique_ptr needs the complete type.
CLibraryToggleButton::~CLibraryToggleButton() = default;

void CLibraryToggleButton::SetState(uint8_t state) {
  m_state = state;
  // The on or off picture stands for all four images of the button.
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

// Both buffers exist in every button whatever its own kind, so a caller may ask for either;
// MergeIntoFirst reads the later buttons by button 0's kind.
uint8_t* CLibraryToggleButton::GetPayload(int16_t kind) {
  if (kind == kPayloadSymbol) return m_symbol.data();
  if (kind == kPayloadLineStyle) return m_lineStyle;
  return nullptr;
}

size_t CLibraryToggleButton::PayloadSize(int16_t kind) {
  if (kind == kPayloadSymbol) return kSymbolSize;
  if (kind == kPayloadLineStyle) return kLineStyleSize;
  return 0;
}

void CLibraryToggleButton::OnLButtonDown(UINT flags, CPoint p) {
  // Posted, so the strip handles it from the queue later, when the button may already be removed;
  // OnButtonMessage therefore compares the pointer before using it.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_LIBRARY_BUTTON, kToggleClicked, reinterpret_cast<LPARAM>(this));
  CButton::OnLButtonDown(flags, p);
}

void CLibraryToggleButton::OnPaint() {
  CPaintDC dc(this);
  // The owning dialog's bitmaps are not drawn here: the state shows as the face
  // raised (off) or sunken and darker (on), and a line style as its line.
  PaintLineStyleButton(this, dc, m_painter, m_payloadKind == kPayloadLineStyle ? m_lineStyle : nullptr, m_state != 0);
}

// ---- strip

BEGIN_MESSAGE_MAP(CLibraryButtonStrip, CStatic)
  ON_MESSAGE(WM_LIBRARY_BUTTON, OnButtonMessage)
END_MESSAGE_MAP()

CLibraryButtonStrip::~CLibraryButtonStrip() { DeleteAll(); }

CLibraryToggleButton* CLibraryButtonStrip::MakeButton(uint32_t offId, uint32_t onId, uint32_t controlId,
                                                      uint8_t state) {
  auto button = std::make_unique<CLibraryToggleButton>();
  // Created with no size: the button cannot be seen until Layout places it. On failure the strip
  // is unchanged.
  if (!button->Create("", kToggleStyle, CRect(0, 0, 0, 0), this, controlId)) return nullptr;
  button->m_offBitmap = offId;
  button->m_onBitmap = onId;
  button->m_controlId = controlId;
  button->SetState(state);
  m_buttons.push_back(std::move(button));
  return m_buttons.back().get();
}

void CLibraryButtonStrip::AddButtons(int count, const uint32_t* offIds, const uint32_t* onIds,
                                     const uint32_t* controlIds) {
  for (int i = 0; i < count; ++i) MakeButton(offIds[i], onIds[i], controlIds[i], i == 0 ? 1 : 0);
}

CLibraryToggleButton* CLibraryButtonStrip::AddButton(uint32_t offId, uint32_t onId, uint32_t controlId) {
  // The new button comes up pressed but the others are not released; call ReleaseAll first to keep
  // a single one pressed.
  return MakeButton(offId, onId, controlId, 1);
}

int CLibraryButtonStrip::Layout() {
  const int side = CLibraryToggleButton::kSide;
  for (size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i]->MoveWindow(0, side * static_cast<int>(i), side, side);
  return GetCount();
}

int CLibraryButtonStrip::ReleaseAll() {
  for (auto& b : m_buttons) b->SetState(0);
  return GetCount();
}

void CLibraryButtonStrip::SetButtonState(int index, uint8_t state) {
  if (CLibraryToggleButton* b = GetButton(index)) b->SetState(state);
}

// If several buttons are on, the one nearest the top of the strip is returned.
CLibraryToggleButton* CLibraryButtonStrip::GetPressed() const {
  for (const auto& b : m_buttons) {
    if (b->GetState()) return b.get();
  }
  return nullptr;
}

CLibraryToggleButton* CLibraryButtonStrip::GetButton(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].get() : nullptr;
}

void CLibraryButtonStrip::RemoveButton(CLibraryToggleButton* button) {
  auto at = std::find_if(m_buttons.begin(), m_buttons.end(), [&](const auto& b) { return b.get() == button; });
  if (at == m_buttons.end()) return;
  (*at)->DestroyWindow();
  // This frees the button, so the caller's pointer is dead from here on.
  m_buttons.erase(at);
}

void CLibraryButtonStrip::DeleteAll() {
  for (auto& b : m_buttons) {
    if (b->m_hWnd) b->DestroyWindow();
  }
  m_buttons.clear();
}

// Takes button 1's payload whole, then appends one entry from each later button. With three
// line-style buttons of one entry each after button 0, the first is copied, the second's entry
// goes to byte 16 + 16 = 32 and the third's to 48; the count ends at 3 and 3 is returned.
int CLibraryButtonStrip::MergeIntoFirst() {
  CLibraryToggleButton* first = GetButton(0);
  if (!first) return 0;
  uint8_t* target = first->GetPayload();
  if (!target) return 0;
  const bool symbol = first->GetPayloadKind() == CLibraryToggleButton::kPayloadSymbol;
  const size_t size = first->GetPayloadSize();
  const size_t countAt = symbol ? CLibraryToggleButton::kSymbolCountAt : CLibraryToggleButton::kLineStyleCountAt;
  const size_t entriesAt = symbol ? CLibraryToggleButton::kSymbolEntriesAt : CLibraryToggleButton::kLineStyleEntriesAt;
  // The entries the payload has room for: 5 in a symbol body, 21 in a line style.
  const int room = static_cast<int>((size - entriesAt) / CLibraryToggleButton::kEntrySize);
  // Only the count is cleared. With no later buttons the old entry bytes stay behind it, so
  // readers must go by the count.
  WriteCount(target + countAt, 0);
  int taken = 0;
  for (int i = 1; i < GetCount(); ++i) {
    const uint8_t* source = GetButton(i)->GetPayload(first->GetPayloadKind());
    int count = ReadCount(target + countAt);
    // An empty target takes the source whole, header and count included. A source whose own count
    // is 0 leaves the target empty, so the next one is copied whole as well.
    if (count == 0) {
      std::memcpy(target, source, size);
      ++taken;
      continue;
    }
    if (count >= room) break;  // full: later entries would run past the payload
    std::memcpy(target + entriesAt + static_cast<size_t>(count) * CLibraryToggleButton::kEntrySize,
                source + entriesAt, CLibraryToggleButton::kEntrySize);
    WriteCount(target + countAt, count + 1);
    ++taken;
  }
  return taken;
}

LRESULT CLibraryButtonStrip::OnButtonMessage(WPARAM wParam, LPARAM lParam) {
  if (wParam != kToggleClicked) return 0;
  auto* sender = reinterpret_cast<CLibraryToggleButton*>(lParam);
  // Only a button of this strip: a stale message of a removed button is dropped.
  auto it = std::find_if(m_buttons.begin(), m_buttons.end(), [&](const auto& b) { return b.get() == sender; });
  if (it == m_buttons.end()) return 0;
  // Release first, then press the sender: the parent may ask GetPressed while handling the message
  // sent below and must find the new button.
  ReleaseAll();
  sender->SetState(1);
  // Sent, not posted: the payload's address is good only while the button lives.
  if (uint8_t* payload = sender->GetPayload()) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_LIBRARY_BUTTON, kPayloadReady, reinterpret_cast<LPARAM>(payload));
  }
  return 0;
}

// ---- notify button

BEGIN_MESSAGE_MAP(CNotifyButton, CButton)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CNotifyButton::OnLButtonUp(UINT flags, CPoint p) {
  // Posted, so the button's own release handling goes on without waiting for the target.
  if (m_target) m_target->PostMessage(WM_NOTIFY_BUTTON_UP, 0, 0);
  CButton::OnLButtonUp(flags, p);
}
