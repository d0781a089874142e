// Internal: what every control window shares. A control's state lives in an object
// of a CControl subclass made on WM_NCCREATE and deleted after WM_NCDESTROY; the
// class procedure hands each message to it. Notifications go to the parent as
// WM_COMMAND (classic controls) or WM_NOTIFY (common controls), synchronously.
#pragma once
#include <memory>

#include "platform/core/String.h"
#include "platform/gdi/DC.h"
#include "platform/ui/DlgDefs.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

namespace vkui {

class CControl {
 public:
  explicit CControl(HWND h) : m_hwnd(h) {}
  virtual ~CControl() = default;
  CControl(const CControl&) = delete;
  CControl& operator=(const CControl&) = delete;

  // The control's messages; the base handles fonts, focus repaint, enable and paint.
  virtual LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp);
  // Paints the whole client area (the context has the control's font selected).
  virtual void Paint(CDC& dc, const CRect& client) { (void)dc; (void)client; }
  // The control's WM_GETDLGCODE answer.
  virtual UINT DlgCode() const { return 0; }

  HWND Hwnd() const { return m_hwnd; }
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(m_hwnd, GWL_STYLE)); }
  int Id() const { return GetDlgCtrlID(m_hwnd); }
  HWND Parent() const { return GetParent(m_hwnd); }
  bool HasFocus() const { return GetFocus() == m_hwnd; }
  bool Enabled() const { return IsWindowEnabled(m_hwnd); }
  CRect Client() const;
  HFONT Font() const;
  void Redraw() { InvalidateRect(m_hwnd, nullptr, true); }
  // WM_COMMAND with (id, code) to the parent.
  void Notify(WORD code);
  // WM_NOTIFY to the parent; the header's sender fields are filled in.
  LRESULT NotifyNm(NMHDR* hdr, UINT code);
  // Scroll message (WM_HSCROLL / WM_VSCROLL) to the parent, lParam this control.
  void NotifyScroll(bool vertical, WORD code, int pos);
  // Text width of the control's font.
  int TextWidth(const CString& text) const;
  int LineHeight() const;

 protected:
  HWND m_hwnd;
  HFONT m_font = nullptr;
};

// The object behind a control window (null for another window).
CControl* ControlOf(HWND h);
template <class T>
T* ControlAs(HWND h) {
  return dynamic_cast<T*>(ControlOf(h));
}

// The class procedure of a control kind: makes the object on WM_NCCREATE.
LRESULT ControlProcOf(HWND h, UINT msg, WPARAM wp, LPARAM lp, std::unique_ptr<CControl> (*make)(HWND));
template <class T>
LRESULT ControlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  return ControlProcOf(h, msg, wp, lp, [](HWND w) -> std::unique_ptr<CControl> { return std::make_unique<T>(w); });
}
// Registers a control class with the procedure, the arrow cursor and no background.
void RegisterControlClass(const char* name, WNDPROC proc, UINT classStyle = CS_DBLCLKS);

// ---- drawing shared by the controls (classic 3-D look)
void DrawSunken(CDC& dc, CRect r);  // a two-pixel sunken edge (edits, lists)
void DrawRaised(CDC& dc, CRect r, bool pressed);  // a push button's edge
void DrawArrow(CDC& dc, const CRect& r, int direction, bool enabled);  // 0 up, 1 down, 2 left, 3 right
void DrawTextIn(CDC& dc, const CString& text, CRect r, UINT format, bool enabled);

// GBK: whether the byte starts a double-byte character.
inline bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// The byte offset of the character boundary before / after `pos` in `text`.
int PrevCharPos(const CString& text, int pos);
int NextCharPos(const CString& text, int pos);

}  // namespace vkui
