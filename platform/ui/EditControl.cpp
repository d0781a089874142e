// The edit control: single and multi-line, read-only, number-only, password, text
// limit, selection, clipboard; text is GBK bytes and the caret and the selection
// always stand on character boundaries (a double-byte character is never split).
#include <algorithm>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/ControlKit.h"
#include "platform/ui/Display.h"

namespace vkui {
namespace {

constexpr int kDefaultLimit = 30000;
constexpr int kMargin = 3;

class CEditControl : public CControl {
 public:
  using CControl::CControl;

  bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
  bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
  CString Text() const { return GetWindowTextString(m_hwnd); }

  UINT DlgCode() const override {
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (Multi() && (Style() & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
    return code;
  }

  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_SETTEXT: {
        CString t(reinterpret_cast<const char*>(lp));
        DefWindowProc(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.GetString()));
        m_caret = m_anchor = 0;
        m_scroll = 0;
        m_modified = false;
        Changed();
        return 1;
      }
      case WM_CHAR:
        OnChar(static_cast<unsigned char>(wp));
        return 0;
      case WM_KEYDOWN:
        OnKey(static_cast<UINT>(wp));
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        if (!HasFocus()) SetFocus(m_hwnd);
        int pos = PosFromPoint(CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
        if (msg == WM_LBUTTONDBLCLK) {
          m_anchor = 0;
          m_caret = Text().GetLength();
        } else {
          m_caret = pos;
          if (!(wp & MK_SHIFT)) m_anchor = pos;
        }
        SetCapture(m_hwnd);
        Redraw();
        return 0;
      }
      case WM_MOUSEMOVE:
        if (GetCapture() == m_hwnd) {
          m_caret = PosFromPoint(CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
          Redraw();
        }
        return 0;
      case WM_LBUTTONUP:
        if (GetCapture() == m_hwnd) ReleaseCapture();
        return 0;
      case WM_SETFOCUS:
        Notify(EN_SETFOCUS);
        Redraw();
        return 0;
      case WM_KILLFOCUS:
        m_lead = 0;
        Notify(EN_KILLFOCUS);
        Redraw();
        return 0;
      case EM_GETSEL: {
        int a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
        if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(a);
        if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(b);
        return MAKELONG(a, b);
      }
      case EM_SETSEL: {
        int n = Text().GetLength();
        int a = static_cast<int>(static_cast<LONG_PTR>(wp)), b = static_cast<int>(lp);
        if (a < 0) {  // -1 removes the selection
          m_anchor = m_caret;
        } else {
          if (b < 0 || b > n) b = n;
          a = std::min(a, n);
          m_anchor = Snap(a);
          m_caret = Snap(b);
        }
        Redraw();
        return 0;
      }
      case EM_REPLACESEL:
        ReplaceSel(CString(reinterpret_cast<const char*>(lp)), true);
        return 0;
      case EM_LIMITTEXT:
        m_limit = wp == 0 ? 0x7FFFFFFE : static_cast<int>(wp);
        return 0;
      case EM_GETLIMITTEXT:
        return m_limit;
      case EM_GETMODIFY:
        return m_modified ? 1 : 0;
      case EM_SETMODIFY:
        m_modified = wp != 0;
        return 0;
      case EM_SETREADONLY: {
        DWORD s = Style();
        SetWindowLongPtr(m_hwnd, GWL_STYLE, wp ? (s | ES_READONLY) : (s & ~ES_READONLY));
        Redraw();
        return 1;
      }
      case EM_SETPASSWORDCHAR:
        m_passwordChar = static_cast<char>(wp);
        Redraw();
        return 0;
      case EM_GETLINECOUNT:
        return static_cast<LRESULT>(LineStarts().size());
      case EM_LINEINDEX: {
        auto starts = LineStarts();
        int line = static_cast<int>(static_cast<LONG_PTR>(wp));
        if (line < 0) line = LineOf(m_caret);
        return line < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(line)] : -1;
      }
      case EM_LINEFROMCHAR: {
        int pos = static_cast<int>(static_cast<LONG_PTR>(wp));
        return LineOf(pos < 0 ? m_caret : pos);
      }
      case EM_LINELENGTH: {
        int pos = static_cast<int>(static_cast<LONG_PTR>(wp));
        int line = LineOf(pos < 0 ? m_caret : pos);
        return LineText(line).GetLength();
      }
      case EM_GETLINE: {
        // The buffer's first word gives its size; the line is not terminated.
        char* out = reinterpret_cast<char*>(lp);
        if (!out) return 0;
        int size = static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8);
        CString line = LineText(static_cast<int>(wp));
        int n = std::min(size, line.GetLength());
        std::copy(line.GetString(), line.GetString() + n, out);
        return n;
      }
      default:
        return CControl::Proc(msg, wp, lp);
    }
  }

  void Paint(CDC& dc, const CRect& client) override {
    bool grey = ReadOnly() || !Enabled();
    dc.FillSolidRect(&client, grey ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
    if ((Style() & WS_BORDER) || (GetWindowLongPtr(m_hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) DrawSunken(dc, client);
    CRect inner = client;
    inner.DeflateRect(kMargin, 2);
    dc.IntersectClipRect(&inner);
    dc.SetBkMode(TRANSPARENT);
    auto starts = LineStarts();
    int h = LineHeight();
    int selA = std::min(m_anchor, m_caret), selB = std::max(m_anchor, m_caret);
    bool focus = HasFocus();
    for (size_t i = 0; i < starts.size(); ++i) {
      int y = inner.top + static_cast<int>(i) * h - m_topLine * h;
      if (!Multi()) y = inner.top + (inner.Height() - h) / 2;
      CString line = LineText(static_cast<int>(i));
      int x0 = LineX(line, inner);
      CString shown = Shown(line);
      if (focus && selA != selB) {
        int a = std::clamp(selA - starts[i], 0, line.GetLength());
        int b = std::clamp(selB - starts[i], 0, line.GetLength());
        if (a < b) {
          CRect sel(x0 + XOf(line, a), y, x0 + XOf(line, b), y + h);
          dc.FillSolidRect(&sel, GetSysColor(COLOR_HIGHLIGHT));
        }
      }
      dc.SetTextColor(grey && !Enabled() ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_WINDOWTEXT));
      dc.TextOut(x0, y, shown);
      if (focus && selA != selB) {  // the selected part again, in the highlight's text colour
        int a = std::clamp(selA - starts[i], 0, line.GetLength());
        int b = std::clamp(selB - starts[i], 0, line.GetLength());
        if (a < b) {
          dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
          dc.TextOut(x0 + XOf(line, a), y, Shown(line.Mid(a, b - a)));
        }
      }
      if (focus && LineOf(m_caret) == static_cast<int>(i)) {
        int cx = x0 + XOf(line, m_caret - starts[i]);
        dc.FillSolidRect(cx, y, 1, h, GetSysColor(COLOR_WINDOWTEXT));
      }
      if (!Multi()) break;
    }
  }

 private:
  // ---- layout
  std::vector<int> LineStarts() const {
    std::vector<int> starts{0};
    if (!Multi()) return starts;
    CString t = Text();
    for (int i = 0; i < t.GetLength(); ++i) {
      if (t[i] == '\n') starts.push_back(i + 1);
    }
    return starts;
  }
  int LineOf(int pos) const {
    auto starts = LineStarts();
    int line = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
      if (starts[i] <= pos) line = static_cast<int>(i);
    }
    return line;
  }
  CString LineText(int line) const {
    auto starts = LineStarts();
    if (line < 0 || line >= static_cast<int>(starts.size())) return CString();
    CString t = Text();
    int a = starts[static_cast<size_t>(line)];
    int b = line + 1 < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(line) + 1] - 1 : t.GetLength();
    if (b > a && t[b - 1] == '\r') --b;
    return t.Mid(a, b - a);
  }
  // What a line shows: password characters stand one for each character.
  CString Shown(const CString& s) const {
    char pw = m_passwordChar ? m_passwordChar : ((Style() & ES_PASSWORD) ? '*' : 0);
    if (!pw) return s;
    CString out;
    for (int i = 0; i < s.GetLength(); i = NextCharPos(s, i)) out += pw;
    return out;
  }
  int XOf(const CString& line, int pos) const { return TextWidth(Shown(line.Left(pos))); }
  int LineX(const CString& line, const CRect& inner) const {
    DWORD align = Style() & 3;
    int w = TextWidth(Shown(line));
    if (align == ES_CENTER) return inner.left + (inner.Width() - w) / 2;
    if (align == ES_RIGHT) return inner.right - w;
    return inner.left - m_scroll;
  }
  int PosFromPoint(CPoint p) const {
    CRect inner = Client();
    inner.DeflateRect(kMargin, 2);
    int line = Multi() ? std::max(0, (p.y - inner.top) / LineHeight() + m_topLine) : 0;
    auto starts = LineStarts();
    line = std::min(line, static_cast<int>(starts.size()) - 1);
    CString text = LineText(line);
    int x0 = LineX(text, inner);
    int best = 0;
    for (int i = 0; i <= text.GetLength(); i = (i == text.GetLength() ? i + 1 : NextCharPos(text, i))) {
      if (x0 + XOf(text, i) <= p.x + 2) best = i;
    }
    return starts[static_cast<size_t>(line)] + best;
  }
  int Snap(int pos) const {
    CString t = Text();
    int i = 0;
    while (i < pos && i < t.GetLength()) {
      int next = NextCharPos(t, i);
      if (next > pos) break;
      i = next;
    }
    return i;
  }
  void KeepCaretVisible() {
    if (Multi()) {
      int line = LineOf(m_caret);
      CRect inner = Client();
      int rows = std::max(1, (inner.Height() - 4) / LineHeight());
      if (line < m_topLine) m_topLine = line;
      if (line >= m_topLine + rows) m_topLine = line - rows + 1;
      return;
    }
    if ((Style() & 3) != ES_LEFT) return;
    CString t = Text();
    int x = XOf(t, m_caret);
    int width = Client().Width() - 2 * kMargin;
    if (x - m_scroll > width - 1) m_scroll = x - width + 1;
    if (x - m_scroll < 0) m_scroll = x;
  }

  // ---- editing
  // EN_UPDATE before the change is shown, EN_CHANGE after, as dialogs expect.
  void Changed() {
    KeepCaretVisible();
    Notify(EN_UPDATE);
    Redraw();
    Notify(EN_CHANGE);
  }
  void ReplaceSel(CString with, bool fromCode) {
    if (!Multi()) {  // a single line drops what follows a line break
      int nl = with.Find('\r');
      int lf = with.Find('\n');
      int cut = nl < 0 ? lf : (lf < 0 ? nl : std::min(nl, lf));
      if (cut >= 0) with = with.Left(cut);
    }
    CString t = Text();
    int a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    int room = m_limit - (t.GetLength() - (b - a));
    if (with.GetLength() > room) {
      // Only whole characters go in.
      int keep = 0;
      for (int i = 0; i < with.GetLength();) {
        int next = NextCharPos(with, i);
        if (next > room) break;
        keep = i = next;
      }
      with = with.Left(keep);
      Notify(EN_MAXTEXT);
      if (with.IsEmpty() && a == b) return;
    }
    CString now = t.Left(a) + with + t.Mid(b);
    DefWindowProc(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(now.GetString()));
    m_caret = m_anchor = a + with.GetLength();
    m_modified = true;
    (void)fromCode;
    Changed();
  }
  void DeleteRange(int a, int b) {
    if (a == b) return;
    m_anchor = a;
    m_caret = b;
    ReplaceSel(CString(), false);
  }
  bool Accepts(unsigned char c) const {
    if ((Style() & ES_NUMBER) && !(c >= '0' && c <= '9')) return false;
    return c >= 0x20 || (c == '\t' && Multi());
  }
  void OnChar(unsigned char c) {
    if (m_lead) {  // the trail byte of a double-byte character
      char two[3] = {static_cast<char>(m_lead), static_cast<char>(c), 0};
      m_lead = 0;
      if (!ReadOnly() && !(Style() & ES_NUMBER)) ReplaceSel(CString(two), false);
      return;
    }
    if (IsGbkLead(c)) {
      m_lead = c;
      return;
    }
    switch (c) {
      case 3: Copy(); return;               // Ctrl+C
      case 24: Copy(); Cut(); return;       // Ctrl+X
      case 22: Paste(); return;             // Ctrl+V
      case 1: m_anchor = 0; m_caret = Text().GetLength(); Redraw(); return;  // Ctrl+A
      case '\b':
        if (ReadOnly()) return;
        if (m_anchor != m_caret) DeleteRange(std::min(m_anchor, m_caret), std::max(m_anchor, m_caret));
        else if (m_caret > 0) DeleteRange(PrevCharPos(Text(), m_caret), m_caret);
        return;
      case '\r':
        if (Multi() && !ReadOnly()) ReplaceSel("\r\n", false);
        return;
      default:
        break;
    }
    if (ReadOnly() || !Accepts(c)) return;
    char one[2] = {static_cast<char>(c), 0};
    if (Style() & ES_UPPERCASE) one[0] = static_cast<char>(std::toupper(c));
    if (Style() & ES_LOWERCASE) one[0] = static_cast<char>(std::tolower(c));
    ReplaceSel(CString(one), false);
  }
  void OnKey(UINT vk) {
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    CString t = Text();
    int pos = m_caret;
    switch (vk) {
      case VK_LEFT: pos = (!shift && m_anchor != m_caret) ? std::min(m_anchor, m_caret) : PrevCharPos(t, m_caret); break;
      case VK_RIGHT: pos = (!shift && m_anchor != m_caret) ? std::max(m_anchor, m_caret) : NextCharPos(t, m_caret); break;
      case VK_HOME: pos = Multi() ? LineStarts()[static_cast<size_t>(LineOf(m_caret))] : 0; break;
      case VK_END: {
        int line = LineOf(m_caret);
        pos = Multi() ? LineStarts()[static_cast<size_t>(line)] + LineText(line).GetLength() : t.GetLength();
        break;
      }
      case VK_UP:
      case VK_DOWN: {
        if (!Multi()) return;
        int line = LineOf(m_caret) + (vk == VK_UP ? -1 : 1);
        auto starts = LineStarts();
        if (line < 0 || line >= static_cast<int>(starts.size())) return;
        int col = m_caret - starts[static_cast<size_t>(LineOf(m_caret))];
        CString target = LineText(line);
        pos = starts[static_cast<size_t>(line)] + std::min(col, target.GetLength());
        pos = Snap(pos);
        break;
      }
      case VK_DELETE:
        if (ReadOnly()) return;
        if (m_anchor != m_caret) DeleteRange(std::min(m_anchor, m_caret), std::max(m_anchor, m_caret));
        else if (m_caret < t.GetLength()) DeleteRange(m_caret, NextCharPos(t, m_caret));
        return;
      default:
        return;
    }
    m_caret = pos;
    if (!shift) m_anchor = pos;
    KeepCaretVisible();
    Redraw();
  }
  void Copy() {
    if ((Style() & ES_PASSWORD) || m_anchor == m_caret) return;
    int a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    SetClipboardText(Text().Mid(a, b - a));
  }
  void Cut() {
    if (ReadOnly() || (Style() & ES_PASSWORD)) return;
    DeleteRange(std::min(m_anchor, m_caret), std::max(m_anchor, m_caret));
  }
  void Paste() {
    if (ReadOnly()) return;
    CString clip = GetClipboardText();
    if (Style() & ES_NUMBER) {
      for (int i = 0; i < clip.GetLength(); ++i) {
        if (clip[i] < '0' || clip[i] > '9') return;
      }
    }
    ReplaceSel(clip, false);
  }

  int m_caret = 0;
  int m_anchor = 0;
  int m_scroll = 0;
  int m_topLine = 0;
  int m_limit = kDefaultLimit;
  bool m_modified = false;
  char m_passwordChar = 0;
  unsigned char m_lead = 0;
};

}  // namespace

void RegisterEditControl() { RegisterControlClass(WC_EDIT, &ControlProc<CEditControl>); }

}  // namespace vkui
