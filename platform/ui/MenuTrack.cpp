// The menu windows: the frame's menu bar strip, popup windows, and the menu loop that
// tracks them with the mouse and the keyboard (modal, like a dialog's loop: it takes
// the thread's input itself and dispatches everything else).
#include "platform/ui/MenuTrack.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/ControlKit.h"
#include "platform/ui/Display.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

namespace vkui {
namespace {

// Runs menus as a modal loop over a stack of levels: each open popup is one entry, and under a
// menu bar the strip itself is entry 0. RunBarMenu and TrackPopupMenu build a CTracker on the
// stack, publish it in t_tracker for the length of the run, and get back a command id or 0. Inside
// the loop OnKey and OnMouse turn input into Select, Open, Step, Choose and CloseFrom, and End
// only raises a flag that the loop tests. Painting goes the other way: the window procedures look
// up their level through t_tracker and draw from its selection and rectangles. The chosen command
// is posted, or returned under TPM_RETURNCMD, after the tracker has gone. MenuDefWindowProc starts
// the bar from Alt, F10 and Alt with a letter.
constexpr const char* kBarClass = "VkMenuBar";
constexpr const char* kPopupClass = "#32768";
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 8;
constexpr int kCheckColumn = 24;  // check marks left of the text
constexpr int kArrowColumn = 22;  // the submenu arrow right of it
constexpr int kShortcutGap = 28;
constexpr int kBorder = 2;
constexpr int kBarPad = 8;  // each side of a bar item's text
constexpr int kMinPopupWidth = 120;

// The text without its mnemonic marks ("&&" is one '&').
std::string Plain(const std::string& s) {
  // A mark is dropped and the character after it copied unseen, so "S&ave && E&xit" gives "Save &
  // Exit". A lone '&' at the very end has nothing to mark and is kept.
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

// The mnemonic of a text as an upper-case letter or digit (0 for none).
UINT Mnemonic(const std::string& s) {
  // The first single '&' decides, even when it marks a character that cannot be a mnemonic.
  // "&&A&b" skips the pair at 0 and 1 and returns 'B'. Upper case matters because OnKey compares
  // the result with a virtual key code, which equals the upper-case letter.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      ++i;
      continue;
    }
    char c = s[i + 1];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ? static_cast<UINT>(c) : 0;
  }
  return 0;
}

// A snapshot of one item, read afresh by each Items call, so changes the owner makes while a menu
// is open show at the next paint or key.
struct ItemInfo {
  UINT state = 0;
  UINT id = 0;
  HMENU sub = nullptr;
  std::string text;
  std::uintptr_t data = 0;
  bool Separator() const { return (state & MF_SEPARATOR) != 0; }
  // Disabled and grayed look the same in painting; Choose refuses both.
  bool Grayed() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
};

std::vector<ItemInfo> Items(HMENU menu) {
  std::vector<ItemInfo> out;
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    ItemInfo it;
    UINT u = static_cast<UINT>(i);
    it.state = MenuItemFlags(menu, u);
    it.sub = GetSubMenu(menu, i);
    // A popup has no command id of its own, so it carries -1 here.
    it.id = it.sub ? static_cast<UINT>(-1) : GetMenuItemID(menu, i);
    it.text = GetMenuStringOf(menu, u, MF_BYPOSITION).GetString();
    it.data = GetMenuItemData(menu, u, MF_BYPOSITION);
    out.push_back(std::move(it));
  }
  return out;
}

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The font an item's text is drawn in: the menu font, bold for the default item.
class ItemFont {
 public:
  // Builds a bold copy of the menu font only when asked. If that fails, m_bold stays empty and
  // Handle falls back to the plain menu font.
  explicit ItemFont(bool bold) {
    if (!bold) return;
    LOGFONT lf{};
    if (CFont* f = CFont::FromHandle(MenuFont()); f && f->GetLogFont(&lf)) {
      lf.lfWeight = 700;
      m_bold.CreateFontIndirect(&lf);
    }
  }
  // The object owns its bold font, so it is not copied.
  ItemFont(const ItemFont&) = delete;
  ItemFont& operator=(const ItemFont&) = delete;
  HGDIOBJ Handle() const { return m_bold.GetSafeHandle() ? m_bold.GetSafeHandle() : MenuFont(); }

 private:
  CFont m_bold;
};

// The width of a text without its mnemonic marks, in the menu font or its bold face.
int TextWidth(const std::string& text, bool bold = false) {
  // Declared before the DC, and the old font is selected back below, so the bold font is out of
  // the DC before it is destroyed.
  ItemFont font(bold);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = dc.SelectObject(font.Handle());
  const std::string plain = Plain(text);
  int w = dc.GetTextExtent(plain.c_str(), static_cast<int>(plain.size())).cx;
  dc.SelectObject(old);
  return w;
}

// Bar items side by side in the strip's client coordinates.
std::vector<CRect> BarRects(HMENU menu) {
  // Painting, hit testing and tracking all take their rectangles from here, which keeps them in
  // agreement. With a first text 30 pixels wide the item spans x 2 to 48 (30 plus 8 each side) and
  // the next begins at 48.
  std::vector<CRect> out;
  int x = 2;
  for (const ItemInfo& it : Items(menu)) {
    int w = it.Separator() ? 8 : TextWidth(it.text) + 2 * kBarPad;
    out.emplace_back(x, 1, x + w, kMenuBarHeight - 2);
    x += w;
  }
  return out;
}

// Popup items one below the other inside the border; owner-drawn items ask the owner.
std::vector<CRect> PopupRects(HMENU menu, HWND owner, CSize* size) {
  // Two passes: the widest item must be known before any rectangle can be made, because all rows
  // share one width.
  std::vector<ItemInfo> items = Items(menu);
  std::vector<int> heights;
  // The minimum applies to the whole window, so the border comes off first: 120 - 4 = 116.
  int width = kMinPopupWidth - 2 * kBorder;
  for (const ItemInfo& it : items) {
    int w = 0, h = kItemHeight;
    // Tested before the separator case, so an owner-drawn separator is measured by the owner too.
    // The height is filled in beforehand, so an owner that leaves the structure alone gets a row
    // 22 high that adds no width.
    if (it.state & MF_OWNERDRAW) {
      MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, static_cast<UINT>(kItemHeight), it.data};
      if (owner) SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      w = static_cast<int>(mis.itemWidth);
      h = static_cast<int>(mis.itemHeight);
    } else if (it.Separator()) {
      h = kSeparatorHeight;
    } else {
      // Without a tab the position is npos, and substr(0, npos) takes the whole text as the label.
      size_t tab = it.text.find('\t');
      std::string label = it.text.substr(0, tab);
      // Measured in the face the item is drawn in: the default item's is bold.
      const bool bold = (it.state & MF_DEFAULT) != 0;
      // Room for the arrow is kept in each text row, submenu or not, so shortcuts line up. A label
      // of 60 with a shortcut of 40 needs 24 + 60 + 22 + 28 + 40 = 174.
      w = kCheckColumn + TextWidth(label, bold) + kArrowColumn;
      if (tab != std::string::npos) w += kShortcutGap + TextWidth(it.text.substr(tab + 1), bold);
    }
    width = std::max(width, w);
    // An owner may answer with a negative height; at zero the row takes no space and the rows
    // below do not climb over earlier ones.
    heights.push_back(std::max(h, 0));
  }
  std::vector<CRect> out;
  // Starts below the top border, and the size adds the bottom one: a single row of 22 runs from y
  // 2 to 24 in a window 26 high.
  int y = kBorder;
  for (int h : heights) {
    out.emplace_back(kBorder, y, kBorder + width, y + h);
    y += h;
  }
  *size = CSize(width + 2 * kBorder, y + kBorder);
  return out;
}

// The mnemonic's letter underlined, for text drawn from `left` and centred in `r`.
void UnderlineMnemonic(CDC& dc, const std::string& text, int left, const CRect& r, COLORREF colour) {
  // Measures with whatever font is selected in the DC, so call it while the font the text was
  // drawn in is still selected.
  std::string before;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    // The text before the mark is measured without its own marks, since DrawText does not show
    // them either.
    before = Plain(text.substr(0, i));
    std::string letter(1, text[i + 1]);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    int x = left + dc.GetTextExtent(before.c_str(), static_cast<int>(before.size())).cx;
    int w = dc.GetTextExtent(letter.c_str(), 1).cx;
    // One pixel under the baseline of the centred line. In a row 22 high with a font height of 16
    // and an ascent of 13 that is r.top + 3 + 13 + 1 = r.top + 17.
    int y = r.top + (r.Height() - tm.tmHeight) / 2 + tm.tmAscent + 1;
    dc.FillSolidRect(x, y, w, 1, colour);
    return;
  }
}

void DrawCheck(CDC& dc, const CRect& cell, bool radio, COLORREF colour) {
  CPoint c = cell.CenterPoint();
  if (radio) {
    CBrush brush(colour);
    CPen pen(PS_SOLID, 1, colour);
    CBrush* ob = dc.SelectObject(&brush);
    CPen* op = dc.SelectObject(&pen);
    dc.Ellipse(c.x - 3, c.y - 3, c.x + 3, c.y + 3);
    // The old brush and pen go back before the local ones are destroyed at the end of this block.
    dc.SelectObject(ob);
    dc.SelectObject(op);
    return;
  }
  // A tick of seven short strokes: down three pixels, then up.
  for (int i = 0; i < 7; ++i) {
    // The offsets for i = 0 to 6 are 0, 1, 2, 3, 2, 1, 0, so the lowest point is the fourth
    // column, one pixel left of the centre.
    int top = c.y - 2 + (i < 3 ? i : 4 - (i - 2));
    dc.FillSolidRect(c.x - 4 + i, top, 1, 3, colour);
  }
}

class CTracker;
// Points at the tracker on the stack of the running menu call, null otherwise. It gives the window
// procedures their state, and a non-null value refuses a second menu on the same thread.
thread_local CTracker* t_tracker = nullptr;

// One open menu. The popup at index k + 1 hangs on the selected item of index k. The rectangles
// are parallel to the menu's item positions and are fixed when the level is made, as is the screen
// rectangle.
struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;  // the popup window; the bar strip for the bar level
  // True for popups, whose windows the tracker destroys; the strip belongs to the frame and
  // outlives the run.
  bool ownWindow = false;
  int sel = -1;
  CRect screen;              // the window's rectangle on the screen
  std::vector<CRect> rects;  // items, in the window's client coordinates
};

// Serves one run of one menu: call RunBar or RunPopup once, and read the result from its return
// value.
class CTracker {
 public:
  CTracker(HWND owner, UINT flags) : m_owner(owner), m_flags(flags) {}

  // The menu bar of `frame` (strip `strip`): opened on item `item` (-1: the bar only
  // selected, as after Alt), by the mouse or the keyboard.
  UINT RunBar(HWND frame, HWND strip, HMENU bar, int item, bool mouse, UINT mnemonic);
  UINT RunPopup(HMENU menu, int x, int y);

  // Closes nothing itself. The loop sees the flag on its next test, and Finish then takes the
  // windows down, so this can be called from inside an owner's message handler.
  void End(UINT cmd) {
    m_chosen = cmd;
    m_ended = true;
  }
  // The pointer goes into m_levels and is good only until a level is opened or closed.
  const Level* LevelOf(HWND wnd) const {
    for (const Level& l : m_levels) {
      if (l.wnd == wnd) return &l;
    }
    return nullptr;
  }
  std::vector<const Level*> Levels() const {
    std::vector<const Level*> out;
    for (const Level& l : m_levels) out.push_back(&l);
    return out;
  }
  HWND Owner() const { return m_owner; }
  HWND Strip() const { return m_strip; }
  bool BarOpen() const { return m_levels.size() > 1; }

 private:
  // With TPM_NONOTIFY the owner hears none of the menu messages, and so cannot fill a popup just
  // before it shows.
  bool Notify() const { return !(m_flags & TPM_NONOTIFY) && m_owner; }
  // Also the floor for CloseFrom: under a bar the strip at index 0 stays on the stack for the
  // whole run.
  int First() const { return m_strip ? 1 : 0; }  // the first popup level
  void Loop();
  void Begin(HMENU menu, bool popup);
  void Finish(bool popup);
  void Select(size_t level, int item, bool mouse);
  bool Open(size_t level, bool selectFirst);
  void CloseFrom(size_t level);
  void Step(size_t level, int dir);
  void Choose(size_t level, bool byKey);
  void BarMove(int dir, bool open);
  bool OnKey(const MSG& m);
  void OnMouse(const MSG& m);
  // Menus show each change at once, before the next key is taken.
  void Repaint(const Level& l) {
    if (!l.wnd) return;
    InvalidateRect(l.wnd, nullptr, true);
    UpdateWindow(l.wnd);
  }

  HWND m_owner;
  UINT m_flags;
  // Null for a free popup menu; this is how the rest of the class tells the two modes apart.
  HWND m_strip = nullptr;
  std::vector<Level> m_levels;
  bool m_ended = false;
  UINT m_chosen = 0;
  // True from a fresh press of Alt inside the loop until another key goes down.
  bool m_altAlone = false;
  bool m_buttonDown = false;
};

void CTracker::Begin(HMENU menu, bool popup) {
  if (!Notify()) return;
  SendMessage(m_owner, WM_ENTERMENULOOP, popup ? 1 : 0, 0);
  SendMessage(m_owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
}

void CTracker::Finish(bool popup) {
  // Popups go first, so the owner hears of the end when none is left on the screen.
  CloseFrom(static_cast<size_t>(First()));
  if (m_strip && !m_levels.empty()) {
    m_levels[0].sel = -1;
    Repaint(m_levels[0]);
  }
  // Released only while a menu window still holds it; a window that took the capture in the
  // meantime keeps it.
  if (GetCapture() && (GetCapture() == m_strip || LevelOf(GetCapture()))) ReleaseCapture();
  if (Notify()) {
    // Flags of 0xFFFF with a null menu are the Windows sign that the menu was closed, on which a
    // status bar can clear its help text.
    SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessage(m_owner, WM_EXITMENULOOP, popup ? 1 : 0, 0);
  }
}

void CTracker::Select(size_t level, int item, bool mouse) {
  if (level >= m_levels.size()) return;
  Level& l = m_levels[level];
  // Staying on the same item changes nothing, so a submenu open on it remains open.
  if (l.sel == item) return;
  // Submenus belong to the old selection and must go before it changes. Only later entries are
  // popped, so the reference to this level stays valid.
  CloseFrom(level + 1);
  l.sel = item;
  Repaint(l);
  if (item < 0 || !Notify()) return;
  UINT state = GetMenuState(l.menu, static_cast<UINT>(item), MF_BYPOSITION);
  HMENU sub = GetSubMenu(l.menu, item);
  // WM_MENUSELECT names a popup by its position and a command by its id.
  UINT id = sub ? static_cast<UINT>(item) : GetMenuItemID(l.menu, item);
  // For an item with a submenu, GetMenuState holds the submenu's item count in the high byte, so
  // only the low byte is used as flags. The mask 0x7FFF clears the bit of MF_MOUSESELECT, which is
  // then set only for a mouse selection.
  UINT flags = ((sub ? (state & 0xFF) | MF_POPUP : state) & 0x7FFF) | MF_HILITE | (mouse ? MF_MOUSESELECT : 0);
  SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(l.menu));
}

bool CTracker::Open(size_t level, bool selectFirst) {
  if (level >= m_levels.size()) return false;
  CloseFrom(level + 1);
  // A copy, so the code below does not lean on the vector's storage, which push_back may move.
  Level parent = m_levels[level];
  if (parent.sel < 0) return false;
  HMENU sub = GetSubMenu(parent.menu, parent.sel);
  if (!sub) return false;
  // Sent before the items are counted and measured, so the owner can still add, remove or gray
  // them. If its handler ends the menu or leaves the popup empty, no window is made.
  if (Notify()) {
    SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(parent.sel, 0));
  }
  if (m_ended || GetMenuItemCount(sub) <= 0) return false;
  CRect at = parent.rects[static_cast<size_t>(parent.sel)];
  // A bar popup drops below its item. A submenu overlaps its parent by two pixels and is raised by
  // the border width, so its first row lines up with the parent's row.
  POINT p = (m_strip && level == 0) ? POINT{at.left, at.bottom + 1} : POINT{at.right - 2, at.top - kBorder};
  ClientToScreen(parent.wnd, &p);
  Level l;
  l.menu = sub;
  CSize size;
  l.rects = PopupRects(sub, m_owner, &size);
  CRect screen = GetDisplay() ? GetDisplay()->ScreenRect() : CRect(0, 0, 1280, 1024);
  // Kept on the screen: a popup that would run off the right or bottom edge opens
  // to the other side.
  if (p.x + size.cx > screen.right) p.x = (m_strip && level == 0) ? screen.right - size.cx : parent.screen.left - size.cx + 2;
  // Moved up rather than flipped: on a screen 1024 high, a popup 200 high meant for y 900 would
  // end at 1100, so it goes to 824. One taller than the screen starts at the top.
  if (p.y + size.cy > screen.bottom) p.y = std::max<int>(screen.top, screen.bottom - size.cy);
  // Comes last so that the left edge wins when the popup fits on neither side.
  p.x = std::max<int>(p.x, screen.left);
  l.screen = CRect(p.x, p.y, p.x + size.cx, p.y + size.cy);
  l.wnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, p.x, p.y, size.cx, size.cy,
                         m_owner, 0, nullptr);
  l.ownWindow = true;
  if (!l.wnd) return false;
  // On the stack before it is shown, because PaintPopup finds the items through LevelOf and draws
  // just an empty frame for a window it does not find.
  m_levels.push_back(l);
  // Shown without activation, so the owner's window keeps the focus.
  ShowWindow(l.wnd, SW_SHOWNOACTIVATE);
  UpdateWindow(l.wnd);
  // Keyboard opening puts the selection on the first item; the mouse leaves it empty until the
  // pointer reaches one.
  if (selectFirst) Step(m_levels.size() - 1, +1);
  return true;
}

// Closes the given level and everything deeper, innermost first, but not the strip: under a bar,
// CloseFrom(0) leaves one entry.
void CTracker::CloseFrom(size_t level) {
  bool closed = false;
  while (m_levels.size() > level && m_levels.size() > static_cast<size_t>(First())) {
    Level l = m_levels.back();
    // Taken off the stack before its window is destroyed, so messages sent during the destruction
    // no longer find the level.
    m_levels.pop_back();
    if (l.ownWindow && IsWindow(l.wnd)) DestroyWindow(l.wnd);
    closed = true;
  }
  if (closed && level > 0 && level - 1 < m_levels.size()) Repaint(m_levels[level - 1]);
}

// The next item that is not a separator, wrapping round (-1 when none).
void CTracker::Step(size_t level, int dir) {
  // Grayed items are stopped at like others; it is Choose that refuses them.
  Level& l = m_levels[level];
  std::vector<ItemInfo> items = Items(l.menu);
  int n = static_cast<int>(items.size());
  if (n == 0) return;
  int i = l.sel;
  for (int k = 0; k < n; ++k) {
    // With nothing selected, +1 starts at the first item and -1 at the last. Adding n keeps the
    // remainder from going negative: with five items, -1 from 0 gives (0 - 1 + 5) % 5 = 4. The
    // loop gives up after n tries, so a menu of separators cannot hang it.
    i = (i < 0) ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
    if (!items[static_cast<size_t>(i)].Separator()) {
      Select(level, i, false);
      return;
    }
  }
}

// The selected item of a level acts: a popup opens, an enabled command ends the menu.
void CTracker::Choose(size_t level, bool byKey) {
  Level& l = m_levels[level];
  if (l.sel < 0) return;
  UINT state = GetMenuState(l.menu, static_cast<UINT>(l.sel), MF_BYPOSITION);
  if (GetSubMenu(l.menu, l.sel)) {
    // Opens only when this is the innermost level. If the submenu is already showing, a key moves
    // into it and a click leaves it as it is.
    if (m_levels.size() == level + 1) Open(level, byKey);
    else if (byKey && m_levels[level + 1].sel < 0) Step(level + 1, +1);
    return;
  }
  // The menu stays up when a disabled item is chosen.
  if (state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) return;
  End(GetMenuItemID(l.menu, l.sel));
}

void CTracker::BarMove(int dir, bool open) {
  // Read before CloseFrom, which would make it false. An open popup thus follows the selection
  // along the bar; on a bar item without a submenu Open returns false and the item is just
  // selected.
  bool wasOpen = m_levels.size() > 1;
  CloseFrom(1);
  Step(0, dir);
  if (open || wasOpen) Open(0, true);
}

bool CTracker::OnKey(const MSG& m) {
  UINT vk = static_cast<UINT>(m.wParam);
  bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
  if (!down) {
    // Alt pressed and released on its own inside the menu closes it. Other key releases are
    // swallowed.
    if ((m.message == WM_KEYUP || m.message == WM_SYSKEYUP) && vk == VK_MENU && m_altAlone) End(0);
    return true;
  }
  // Bit 30 of lParam is set when the key was already down, that is, for auto-repeat.
  bool repeat = (m.lParam & 0x40000000) != 0;
  if (vk == VK_MENU) {
    // After Alt+F opened the menu, Alt may still be held and repeating. Those repeats do not count
    // as a new press, so letting go of Alt then does not close the menu.
    if (!repeat) m_altAlone = true;
    return true;
  }
  m_altAlone = false;
  size_t cur = m_levels.size() - 1;
  bool onBar = m_strip && cur == 0;
  switch (vk) {
    case VK_ESCAPE:
      // Esc goes back one level at a time: from a submenu to its parent, from a bar's first popup
      // to the bar, and from there, or from the first level of a free popup menu, out.
      if (cur > static_cast<size_t>(First())) CloseFrom(cur);
      else if (m_strip && cur == static_cast<size_t>(First())) CloseFrom(cur);  // back to the bar
      else End(0);
      return true;
    case VK_F1 + 9:  // F10 leaves the menu as it entered it
      End(0);
      return true;
    case VK_LEFT:
      // Left leaves a nested submenu, but from a bar's first popup it opens the neighbouring menu.
      // At the first level of a free popup menu it does nothing.
      if (onBar) BarMove(-1, false);
      else if (cur > static_cast<size_t>(First())) CloseFrom(cur);
      else if (m_strip) BarMove(-1, true);
      return true;
    case VK_RIGHT:
      if (onBar) {
        BarMove(+1, false);
      } else {
        Level& l = m_levels[cur];
        // An item with a submenu takes Right for itself; otherwise Right moves to the next bar
        // menu, if there is a bar.
        if (l.sel >= 0 && GetSubMenu(l.menu, l.sel)) Open(cur, true);
        else if (m_strip) BarMove(+1, true);
      }
      return true;
    case VK_UP:
    case VK_DOWN:
      if (onBar) Choose(0, true);
      else Step(cur, vk == VK_DOWN ? +1 : -1);
      return true;
    case VK_HOME:
    case VK_END:
      if (!onBar) {
        // Cleared so that Step begins from the end it is told to, not from the current item.
        m_levels[cur].sel = -1;
        Step(cur, vk == VK_HOME ? +1 : -1);
      }
      return true;
    case VK_RETURN:
      Choose(cur, true);
      return true;
    default:
      break;
  }
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    // Mnemonics: one match acts at once, several take turns being selected.
    std::vector<ItemInfo> items = Items(m_levels[cur].menu);
    std::vector<int> hits;
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i].Separator() && Mnemonic(items[i].text) == vk) hits.push_back(static_cast<int>(i));
    }
    if (hits.empty()) return true;
    int sel = m_levels[cur].sel;
    // With matches at 1 and 4, a selection at 1 moves to 4, and at 4 nothing later matches, so it
    // wraps to 1.
    int next = hits[0];
    for (int h : hits) {
      if (h > sel) {
        next = h;
        break;
      }
    }
    Select(cur, next, false);
    if (hits.size() == 1) Choose(cur, true);
  }
  return true;
}

void CTracker::OnMouse(const MSG& m) {
  POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  // The wheel message already carries screen coordinates; the others are relative to the window
  // that received them.
  if (m.message != WM_MOUSEWHEEL) ClientToScreen(m.hwnd, &p);
  // The deepest level under the point, and its item.
  int level = -1, item = -1;
  // Deepest first, because a submenu overlaps its parent. A point on a border gives a level but no
  // item.
  for (int k = static_cast<int>(m_levels.size()) - 1; k >= 0 && level < 0; --k) {
    const Level& l = m_levels[static_cast<size_t>(k)];
    CRect screen = l.screen;
    if (!screen.PtInRect(p)) continue;
    level = k;
    POINT c = p;
    ScreenToClient(l.wnd, &c);
    for (size_t i = 0; i < l.rects.size(); ++i) {
      if (l.rects[i].PtInRect(c)) item = static_cast<int>(i);
    }
  }
  bool separator = level >= 0 && item >= 0 &&
                   (GetMenuState(m_levels[static_cast<size_t>(level)].menu, static_cast<UINT>(item), MF_BYPOSITION) & MF_SEPARATOR);
  bool barLevel = m_strip && level == 0;
  switch (m.message) {
    case WM_MOUSEMOVE:
      if (level < 0 || item < 0) {
        // Off the menus: the innermost popup loses its selection unless a submenu hangs on it.
        size_t cur = m_levels.size() - 1;
        // The selection also stays while the pointer is over an empty part of the level just
        // below, such as the bar beside its items. It is cleared directly rather than through
        // Select, so the owner is not told.
        if (cur >= static_cast<size_t>(First()) && m_levels[cur].sel >= 0 && level != static_cast<int>(cur) - 1) {
          m_levels[cur].sel = -1;
          Repaint(m_levels[cur]);
        }
        return;
      }
      if (barLevel) {
        if (m_levels[0].sel != item) {
          // Read before Select, which closes the open popup. Without one open, moving along the
          // bar only shifts the highlight.
          bool wasOpen = m_levels.size() > 1;
          Select(0, item, true);
          if (wasOpen) Open(0, false);
        }
        return;
      }
      if (separator) return;
      // Submenus open as soon as the pointer enters their item. Further moves within that item do
      // nothing here, so a submenu closed by key does not spring open again.
      if (m_levels[static_cast<size_t>(level)].sel != item) {
        Select(static_cast<size_t>(level), item, true);
        if (GetSubMenu(m_levels[static_cast<size_t>(level)].menu, item)) Open(static_cast<size_t>(level), false);
      }
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      m_buttonDown = true;
      if (level < 0) {
        End(0);  // a click off the menus cancels it, and goes nowhere else
        return;
      }
      if (barLevel && item >= 0) {
        // A second press on the item whose popup is open closes the menu. Presses inside a popup
        // do nothing yet; its items act on release.
        if (m_levels[0].sel == item && m_levels.size() > 1) {
          End(0);
        } else {
          Select(0, item, true);
          Open(0, false);
        }
      }
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      // The right button picks an item only under TPM_RIGHTBUTTON. RunBarMenu passes no flags, so
      // in a bar menu only the left one does.
      if (m.message == WM_RBUTTONUP && !(m_flags & TPM_RIGHTBUTTON)) return;
      m_buttonDown = false;
      // A release on the bar is ignored, so the popup opened by the press stays up after a plain
      // click.
      if (level < 0 || item < 0 || barLevel || separator) return;
      // A press can be dragged onto an item and released there, so the selection is brought up to
      // date before it acts.
      Select(static_cast<size_t>(level), item, true);
      Choose(static_cast<size_t>(level), false);
      return;
    default:
      return;
  }
}

void CTracker::Loop() {
  // The first level's window holds the capture, so mouse input outside the menus reaches this loop
  // as well. Level 0 is on the stack before this is called.
  HWND capture = m_levels.empty() ? nullptr : m_levels[0].wnd;
  if (capture) SetCapture(capture);
  while (!m_ended) {
    MSG m;
    // The owner hears when the menu waits for input (scripts and tests act then).
    if (Notify() && !PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      SendMessage(m_owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(m_levels.back().wnd));
      // The handler may have ended the menu; without this test GetMessage would block until some
      // other message came.
      if (m_ended) break;
    }
    if (!GetMessage(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));  // the outer loop ends too
      End(0);
      break;
    }
    // Keys and mouse messages are handled here and not translated or dispatched, so no WM_CHAR
    // arises from them and no other window sees them. Everything else, such as paints and timers,
    // still runs.
    bool key = m.message >= WM_KEYDOWN && m.message <= 0x0109;
    bool mouse = m.message >= WM_MOUSEMOVE && m.message <= 0x020D;
    if (key) {
      OnKey(m);
    } else if (mouse) {
      OnMouse(m);
    } else {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    // The menu is cancelled when its owner has been destroyed or another window has taken the
    // capture.
    if (!m_ended && (!IsWindow(m_owner) || (capture && GetCapture() != capture))) End(0);
  }
}

UINT CTracker::RunBar(HWND, HWND strip, HMENU bar, int item, bool mouse, UINT mnemonic) {
  // Set before any other method runs, since First depends on it.
  m_strip = strip;
  Level l;
  l.menu = bar;
  l.wnd = strip;
  l.rects = BarRects(bar);
  GetWindowRect(strip, &l.screen);
  m_levels.push_back(l);
  Begin(bar, false);
  if (mnemonic) {
    // The letter is replayed as a key press on the bar, so it follows the same path as one typed
    // later. With lParam 0 it does not count as a repeat.
    MSG m{};
    m.message = WM_KEYDOWN;
    m.wParam = mnemonic;
    OnKey(m);
    if (m_levels[0].sel < 0) End(0);  // no such mnemonic: the menu does not stay
  } else if (item >= 0) {
    Select(0, item, mouse);
    Open(0, !mouse);
  } else {
    // Opened by Alt alone: the first item is highlighted, with no popup until a key or click asks
    // for one.
    Step(0, +1);
  }
  // A mnemonic on a bar item that is a plain command has already chosen it, and the loop is
  // skipped.
  if (!m_ended) Loop();
  Finish(false);
  return m_chosen;
}

UINT CTracker::RunPopup(HMENU menu, int x, int y) {
  if (Notify()) {
    Begin(menu, true);
    SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  }
  // Counted after the owner was told, so a menu filled in that handler shows and one left empty
  // returns 0.
  if (GetMenuItemCount(menu) <= 0) {
    Finish(true);
    return 0;
  }
  Level l;
  l.menu = menu;
  CSize size;
  l.rects = PopupRects(menu, m_owner, &size);
  // The flags say which point of the popup x and y name: at x 500 with a width of 160 the left
  // edge goes to 340 for right and 420 for centre alignment.
  if (m_flags & TPM_RIGHTALIGN) x -= size.cx;
  else if (m_flags & TPM_CENTERALIGN) x -= size.cx / 2;
  if (m_flags & TPM_BOTTOMALIGN) y -= size.cy;
  else if (m_flags & TPM_VCENTERALIGN) y -= size.cy / 2;
  CRect screen = GetDisplay() ? GetDisplay()->ScreenRect() : CRect(0, 0, 1280, 1024);
  // The right edge is applied first and the left one last, so a popup wider than the screen shows
  // its left part. On a screen 1280 wide, x 1250 with a width of 160 becomes 1120.
  x = std::max<int>(screen.left, std::min<int>(x, screen.right - size.cx));
  y = std::max<int>(screen.top, std::min<int>(y, screen.bottom - size.cy));
  l.screen = CRect(x, y, x + size.cx, y + size.cy);
  l.wnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, x, y, size.cx, size.cy,
                         m_owner, 0, nullptr);
  if (!l.wnd) {
    Finish(true);
    return 0;
  }
  l.ownWindow = true;
  m_levels.push_back(l);
  ShowWindow(l.wnd, SW_SHOWNOACTIVATE);
  UpdateWindow(l.wnd);
  Loop();
  Level top = m_levels.empty() ? Level{} : m_levels[0];
  Finish(true);
  if (top.ownWindow && IsWindow(top.wnd)) DestroyWindow(top.wnd);
  return m_chosen;
}

// ---- painting

void PaintPopup(HWND hwnd, CDC& dc, const CTracker& tracker) {
  // No level is found while the window is not on the tracker's stack; the frame and background are
  // then all that is drawn.
  const Level* l = tracker.LevelOf(hwnd);
  CRect client;
  GetClientRect(hwnd, &client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_MENU));
  {
    CBrush edge(GetSysColor(COLOR_3DSHADOW));
    dc.FrameRect(&client, &edge);
  }
  if (!l) return;
  std::vector<ItemInfo> items = Items(l->menu);
  HGDIOBJ oldFont = dc.SelectObject(MenuFont());
  // Bounded by both lists, because the owner can change the menu after the rectangles were fixed.
  for (size_t i = 0; i < items.size() && i < l->rects.size(); ++i) {
    const ItemInfo& it = items[i];
    CRect r = l->rects[i];
    bool selected = static_cast<int>(i) == l->sel && !it.Separator();
    if (it.state & MF_OWNERDRAW) {
      UINT state = (selected ? ODS_SELECTED : 0) | ((it.state & MF_GRAYED) ? ODS_GRAYED : 0) |
                   ((it.state & MF_DISABLED) ? ODS_DISABLED : 0) | ((it.state & MF_CHECKED) ? ODS_CHECKED : 0) |
                   ((it.state & MF_DEFAULT) ? ODS_DEFAULT : 0);
      // Whatever fonts, colours or modes the owner leaves in the DC are undone, so the next items
      // are drawn as usual.
      int saved = dc.SaveDC();
      // For menus the window field of the structure carries the menu handle, as Windows does it.
      DRAWITEMSTRUCT dis{ODT_MENU, 0, it.id, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(l->menu), dc.GetSafeHdc(), r, it.data};
      SendMessage(tracker.Owner(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      dc.RestoreDC(saved);
      continue;
    }
    if (it.Separator()) {
      int y = r.top + r.Height() / 2 - 1;
      // A dark line over a light one gives the etched look.
      dc.FillSolidRect(r.left + 4, y, r.Width() - 8, 1, GetSysColor(COLOR_3DSHADOW));
      dc.FillSolidRect(r.left + 4, y + 1, r.Width() - 8, 1, GetSysColor(COLOR_3DHIGHLIGHT));
      continue;
    }
    if (selected) dc.FillSolidRect(&r, GetSysColor(COLOR_HIGHLIGHT));
    COLORREF text = it.Grayed() ? GetSysColor(COLOR_GRAYTEXT)
                                : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (it.state & MF_CHECKED) {
      DrawCheck(dc, CRect(r.left, r.top, r.left + kCheckColumn, r.bottom), (it.state & MFT_RADIOCHECK) != 0, text);
    }
    // The default item's text is bold.
    ItemFont font((it.state & MF_DEFAULT) != 0);
    HGDIOBJ before = dc.SelectObject(font.Handle());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    size_t tab = it.text.find('\t');
    // Label and shortcut share this rectangle, one from the left and one from the right;
    // PopupRects made the row wide enough for both and the gap between.
    CRect tr(r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom);
    CString label(it.text.substr(0, tab).c_str());
    dc.DrawText(label, &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    UnderlineMnemonic(dc, label.GetString(), tr.left, tr, text);
    if (tab != std::string::npos) {
      CString shortcut(it.text.substr(tab + 1).c_str());
      dc.DrawText(shortcut, &tr, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    // The font object dies at the end of this pass, so it must be out of the DC by then.
    if (before) dc.SelectObject(before);
    if (it.sub) {
      CRect ar(r.right - kArrowColumn + 4, r.top + 4, r.right - 4, r.bottom - 4);
      COLORREF arrow = text;
      CBrush b(arrow);
      CPen pen(PS_SOLID, 1, arrow);
      CBrush* ob = dc.SelectObject(&b);
      CPen* op = dc.SelectObject(&pen);
      CPoint c = ar.CenterPoint();
      // A triangle pointing right, four pixels wide and eight high about the centre.
      POINT tri[3] = {{c.x - 2, c.y - 4}, {c.x + 2, c.y}, {c.x - 2, c.y + 4}};
      dc.Polygon(tri, 3);
      dc.SelectObject(ob);
      dc.SelectObject(op);
    }
  }
  dc.SelectObject(oldFont);
}

// The link is stored by AttachMenuBar just after the strip is created and is empty until then.
HWND FrameOfStrip(HWND strip) { return reinterpret_cast<HWND>(GetWindowLongPtr(strip, GWLP_USERDATA)); }

void PaintBar(HWND strip, CDC& dc) {
  CRect client;
  GetClientRect(strip, &client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_MENU));
  dc.FillSolidRect(0, client.bottom - 1, client.Width(), 1, GetSysColor(COLOR_3DSHADOW));
  HMENU menu = GetMenu(FrameOfStrip(strip));
  if (!menu) return;
  // Outside a menu run there is no level, so no item is highlighted.
  const Level* l = t_tracker ? t_tracker->LevelOf(strip) : nullptr;
  std::vector<ItemInfo> items = Items(menu);
  std::vector<CRect> rects = BarRects(menu);
  HGDIOBJ oldFont = dc.SelectObject(MenuFont());
  dc.SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].Separator()) continue;
    bool selected = l && l->sel == static_cast<int>(i);
    if (selected) dc.FillSolidRect(&rects[i], GetSysColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(items[i].Grayed() ? GetSysColor(COLOR_GRAYTEXT)
                                      : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    CRect tr = rects[i];
    dc.DrawText(CString(items[i].text.c_str()), &tr, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    int textWidth = TextWidth(items[i].text);
    // Finds where DrawText began the centred text: an item 46 wide with a text of 30 starts 8
    // pixels in.
    UnderlineMnemonic(dc, items[i].text, tr.left + (tr.Width() - textWidth) / 2, tr, dc.GetTextColor());
  }
  dc.SelectObject(oldFont);
}

template <class Paint>
LRESULT PaintWith(HWND h, Paint paint) {
  PAINTSTRUCT ps;
  BeginPaint(h, &ps);
  if (CDC* dc = CDC::FromHandle(ps.hdc)) paint(*dc);
  // Called even when no DC object was had, since the update region must be validated or WM_PAINT
  // would keep coming.
  EndPaint(h, &ps);
  return 0;
}

LRESULT PopupProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      return PaintWith(h, [&](CDC& dc) {
        if (t_tracker) PaintPopup(h, dc, *t_tracker);
      });
    case WM_ERASEBKGND:
      // Painting fills the whole client area itself, so erasing first would only flicker.
      return 1;
    case WM_MOUSEACTIVATE:
      return 3;  // MA_NOACTIVATE: the menu never takes the focus from its owner
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

UINT RunBarMenu(HWND frame, int item, bool mouse, UINT mnemonic);

LRESULT BarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      return PaintWith(h, [&](CDC& dc) { PaintBar(h, dc); });
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      return 3;
    case WM_LBUTTONDOWN: {
      // A menu is already running on this thread, and its loop deals with clicks.
      if (t_tracker) return 0;
      HWND frame = FrameOfStrip(h);
      HMENU menu = GetMenu(frame);
      if (!menu) return 0;
      std::vector<CRect> rects = BarRects(menu);
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].PtInRect(p)) {
          // Modal: this returns once the menu has closed, and by then the strip may have been
          // destroyed along with its frame.
          RunBarMenu(frame, static_cast<int>(i), true, 0);
          break;
        }
      }
      return 0;
    }
    case WM_NCDESTROY:
      // The frame going takes its menu with it (SetMenu(null) forgot it already).
      if (HWND frame = FrameOfStrip(h)) ForgetWindowMenu(frame, true);
      return DefWindowProc(h, msg, wp, lp);
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

void RegisterMenuClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASS bar{0, BarProc, LoadCursor(nullptr, IDC_ARROW), 0xFFFFFFFF, kBarClass};
  RegisterClass(&bar);
  WNDCLASS popup{0, PopupProc, LoadCursor(nullptr, IDC_ARROW), 0xFFFFFFFF, kPopupClass};
  RegisterClass(&popup);
}

// Runs the frame's menu bar; the command (0 for none) is posted to the frame.
UINT RunBarMenu(HWND frame, int item, bool mouse, UINT mnemonic) {
  HWND strip = GetDlgItem(frame, static_cast<int>(AFX_IDW_MENUBAR));
  HMENU menu = GetMenu(frame);
  if (!strip || !menu || t_tracker || GetMenuItemCount(menu) <= 0) return 0;
  CTracker tracker(frame, 0);
  t_tracker = &tracker;
  UINT cmd = tracker.RunBar(frame, strip, menu, item, mouse, mnemonic);
  t_tracker = nullptr;
  InvalidateRect(strip, nullptr, true);
  // Posted rather than sent, so the command runs from the normal loop with the tracker gone and
  // can open a menu of its own. The frame may have been destroyed during the run, hence the test.
  if (cmd && IsWindow(frame)) PostMessage(frame, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
  return cmd;
}

// The menu bar strips of this thread, for RedrawMenuBars. Strips that died with their frame stay
// listed until that function sweeps them out.
std::vector<HWND>& Strips() {
  static thread_local std::vector<HWND> strips;
  return strips;
}

// Whether the press of Alt came with no other key before its release.
thread_local bool t_altAlone = false;

}  // namespace

// Can be called repeatedly: a strip that exists is kept and only redrawn, and turning off a
// missing one destroys nothing.
void AttachMenuBar(HWND frame, bool on) {
  RegisterMenuClasses();
  HWND strip = GetDlgItem(frame, static_cast<int>(AFX_IDW_MENUBAR));
  if (on && !strip) {
    RECT r;
    GetClientRect(frame, &r);
    strip = CreateWindowEx(0, kBarClass, "", WS_CHILD | WS_VISIBLE, 0, 0, r.right, kMenuBarHeight, frame,
                           AFX_IDW_MENUBAR, nullptr);
    if (strip) {
      SetWindowLongPtr(strip, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
      Strips().push_back(strip);
    }
  } else if (!on && strip) {
    std::erase(Strips(), strip);
    DestroyWindow(strip);
    strip = nullptr;
  }
  if (strip) InvalidateRect(strip, nullptr, true);
  // The frame's panes make room for the strip (or take its place back).
  CWnd* w = CWnd::FromHandlePermanent(frame);
  if (w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) static_cast<CFrameWnd*>(w)->RecalcLayout();
  else if (strip) LayoutMenuBar(frame, nullptr);
}

void RedrawMenuBars() {
  std::vector<HWND>& strips = Strips();
  std::erase_if(strips, [](HWND s) { return !IsWindow(s); });
  for (HWND s : strips) InvalidateRect(s, nullptr, true);
}

// Returns true when the message has been used up here and needs no further default handling.
bool MenuDefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN: {
      bool repeat = (lParam & 0x40000000) != 0;
      if (wParam == VK_MENU) {
        // Only a fresh press counts; the flag lets the release tell Alt alone from Alt used with
        // another key.
        if (!repeat) t_altAlone = true;
        return msg == WM_SYSKEYDOWN;
      }
      t_altAlone = false;
      UINT vk = static_cast<UINT>(wParam);
      bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
      // Ctrl is excluded because Ctrl+Alt, which is also how AltGr arrives, types characters on
      // many keyboards.
      if (msg == WM_SYSKEYDOWN && letter && !(GetKeyState(static_cast<int>(VK_CONTROL)) < 0)) {
        SendMessage(GetAncestorTopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(vk));
        return true;
      }
      return false;
    }
    case WM_SYSKEYUP:
    case WM_KEYUP:
      // The bar opens on the release, when it is known that no other key came between. F10 also
      // acts on its release.
      if ((wParam == VK_MENU && t_altAlone) || wParam == VK_F1 + 9) {
        t_altAlone = false;
        SendMessage(GetAncestorTopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
      }
      return false;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command internally, so they are masked off
      // before comparing.
      if ((wParam & 0xFFF0) != SC_KEYMENU) return false;
      if (!GetMenu(hwnd)) {
        // A child passes it up; a window without a menu lets it go.
        if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) SendMessage(GetAncestorTopLevel(hwnd), msg, wParam, lParam);
        return true;
      }
      // lParam holds the letter for Alt with a letter, or 0 for Alt or F10 alone; RunBar takes 0
      // to mean that only the bar is selected.
      RunBarMenu(hwnd, -1, false, static_cast<UINT>(lParam));
      return true;
    default:
      return false;
  }
}

}  // namespace vkui

using namespace vkui;

// With an area, the strip goes along its top and the area shrinks to what is left. With null it
// uses the frame's client area and reports nothing back.
void LayoutMenuBar(HWND frame, RECT* area) {
  HWND strip = GetDlgItem(frame, static_cast<int>(AFX_IDW_MENUBAR));
  if (!strip || !GetMenu(frame)) return;
  CRect r;
  if (area) r = *area;
  else GetClientRect(frame, &r);
  MoveWindow(strip, r.left, r.top, r.Width(), kMenuBarHeight, true);
  // Limited to the bottom, so an area lower than the bar ends up empty and not inverted.
  if (area) area->top = std::min<LONG>(area->top + kMenuBarHeight, area->bottom);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
  if (!IsMenu(menu) || !IsWindow(owner) || t_tracker) return FALSE;
  RegisterMenuClasses();
  CTracker tracker(owner, flags);
  t_tracker = &tracker;
  UINT cmd = tracker.RunPopup(menu, x, y);
  t_tracker = nullptr;
  // The caller asked for the id itself, so nothing is posted. Otherwise the result only says
  // whether a command was chosen; 0 also covers a cancelled menu.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(cmd);
  if (cmd && IsWindow(owner)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
  return cmd != 0;
}

bool EndMenu() {
  // The pointer is per thread, so a menu running on another thread is not reached.
  if (!t_tracker) return false;
  t_tracker->End(0);
  PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);  // wakes the loop
  return true;
}

// Stays true after EndMenu until the loop has unwound.
bool IsMenuActive() { return t_tracker != nullptr; }

// Items are given by position and the result is in screen coordinates. Open levels are searched
// first, then the frame's bar at rest; an item of a popup that is not open has no rectangle, and
// false is returned.
bool GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect) {
  if (t_tracker) {
    for (const Level* l : t_tracker->Levels()) {
      if (l->menu != menu || item >= l->rects.size()) continue;
      CRect r = l->rects[item];
      // The rectangle is converted as its two corner points.
      MapWindowPoints(l->wnd, nullptr, reinterpret_cast<LPPOINT>(&r), 2);
      *rect = r;
      return true;
    }
  }
  HWND strip = hwnd ? GetDlgItem(hwnd, static_cast<int>(AFX_IDW_MENUBAR)) : nullptr;
  if (!strip || GetMenu(hwnd) != menu) return false;
  std::vector<CRect> rects = BarRects(menu);
  if (item >= rects.size()) return false;
  CRect r = rects[item];
  MapWindowPoints(strip, nullptr, reinterpret_cast<LPPOINT>(&r), 2);
  *rect = r;
  return true;
}
