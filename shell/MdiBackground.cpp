/*
 * Tiles a picture over the MDI client area and draws the frame's popup menus with icons gathered
 * from toolbars. The toolbar methods append to two image lists, normal and disabled, and map
 * command ids to image indexes; one index serves both lists, so they must grow together. When a
 * popup opens, OnInitMenuPopup makes its items owner-drawn and stores each item's position as its
 * data. OnMeasureItem and OnDrawItem use that position to ask the menu for state and text, and
 * must agree on font and spacing.
 */
#include "shell/MdiBackground.h"

#include <vector>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "base/Folders.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ImageDecode.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ToolBar.h"
#include "shell/FrameHelpers.h"
#include "shell/ToolBarEx.h"

IMPLEMENT_DYNAMIC(CMDIClient, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrame, CMDIFrameWnd)
  ON_WM_INITMENUPOPUP()
  ON_WM_MEASUREITEM()
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIClient, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Marks transparent pixels when images are added to a list, so an opaque pixel of exactly this
// colour becomes clear too.
constexpr COLORREF kClearColour = RGB(255, 0, 255);

// A popup item's state holds its item count in the high byte, which can look like the
// separator bit: only an item without a popup is a separator.
bool IsSeparator(HMENU menu, UINT position, UINT state) {
  // A state of -1 means there is no such item. A popup with 8 entries reports 8 in the high byte,
  // 0x0800, which equals MF_SEPARATOR; the submenu test tells the two apart.
  return state != static_cast<UINT>(-1) && (state & MF_SEPARATOR) != 0 &&
         ::GetSubMenu(menu, static_cast<int>(position)) == nullptr;
}

// Appends every image of `from` to `to` (clear pixels stay clear).
void AppendImages(const CImageList& from, CImageList* to) {
  const CSize size = from.GetImageSize();
  for (int i = 0; i < from.GetImageCount(); ++i) {
    std::vector<uint32_t> rgb(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        const COLORREF c = from.GetPixel(i, x, y);
        const COLORREF shown = c == CLR_INVALID ? kClearColour : c;
        // Swaps the byte order from 0x00BBGGRR to 0x00RRGGBB: the colour 0x332211 is stored as
        // 0x112233.
        rgb[static_cast<size_t>(y) * static_cast<size_t>(size.cx) + static_cast<size_t>(x)] =
            static_cast<uint32_t>(GetRValue(shown)) << 16 | static_cast<uint32_t>(GetGValue(shown)) << 8 | GetBValue(shown);
      }
    }
    to->AddPixels(rgb, size.cx, size.cy, kClearColour);
  }
}

}  // namespace

// ---- CMDIClient

CMDIClient::~CMDIClient() { delete m_pBitmap; }

// Reads Bitmap/<resource>.bmp below the program folder, or below the current directory when no
// program folder is set. Any failure ends in SetBitmap(nullptr), which drops the present picture
// and returns FALSE.
BOOL CMDIClient::SetBitmap(UINT resource) {
  const char* program = g_folders.Path(CDataFolders::kProgram);
  const std::string folder = program != nullptr && program[0] != 0 ? std::string(program) + "/" : std::string();
  std::ifstream in(folder + "Bitmap/" + std::to_string(resource) + ".bmp", std::ios::binary);
  // A file that cannot be opened yields no bytes, which the emptiness test below catches.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SDecodedImage image;
  if (bytes.empty() || DecodeImage(bytes.data(), bytes.size(), image) != EImageError::None) return SetBitmap(nullptr);
  // The picture is opaque; its rows are the bitmap's bits as they are.
  CBitmap bitmap;
  if (!bitmap.CreateBitmap(image.width, image.height, 1, 32, image.pixels.data())) return SetBitmap(nullptr);
  // Passing a local is fine because the overload copies the bits.
  return SetBitmap(&bitmap);
}

BOOL CMDIClient::SetBitmap(const CBitmap* bitmap) {
  // The old picture goes before the new one is examined, so a failed call leaves no picture and
  // the erase falls back to the base class.
  delete m_pBitmap;
  m_pBitmap = nullptr;
  BITMAP info{};
  if (bitmap == nullptr || bitmap->GetBitmap(&info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return FALSE;
  // bmWidthBytes includes the padding of a row, so the size must not be worked out from the pixel
  // width: 3 pixels of 24 bits take 10 bytes, not 9.
  std::vector<unsigned char> bits(static_cast<size_t>(info.bmWidthBytes) * static_cast<size_t>(info.bmHeight));
  bitmap->GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
  m_pBitmap = new CBitmap;
  if (!m_pBitmap->CreateBitmap(info.bmWidth, info.bmHeight, info.bmPlanes, info.bmBitsPixel, bits.data())) {
    delete m_pBitmap;
    // Cleared because OnEraseBkgnd tests this pointer and the destructor deletes it.
    m_pBitmap = nullptr;
    return FALSE;
  }
  if (m_hWnd != nullptr) Invalidate(TRUE);
  return TRUE;
}

int CMDIClient::SetBackgroundMode(int mode) {
  const int old = m_mode;
  m_mode = mode;
  if (m_hWnd != nullptr) Invalidate(TRUE);
  return old;
}

BOOL CMDIClient::OnEraseBkgnd(CDC* dc) {
  // The picture shows in mode -1 only; with another mode the base class erases, though the bitmap
  // is kept.
  if (m_mode != -1 || m_pBitmap == nullptr) return CWnd::OnEraseBkgnd(dc);
  CRect client;
  GetClientRect(&client);
  BITMAP info{};
  m_pBitmap->GetBitmap(&info);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap* old = memory.SelectObject(m_pBitmap);
  // Tiles start at the top left corner and the last ones are clipped: a client width of 250 with a
  // tile of 100 draws at 0, 100 and 200.
  for (int x = 0; x < client.Width(); x += info.bmWidth) {
    for (int y = 0; y < client.Height(); y += info.bmHeight) dc->BitBlt(x, y, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
  }
  // A bitmap can be selected into one context at a time, so it is released here for the next
  // erase.
  memory.SelectObject(old);
  return TRUE;
}

void CMDIClient::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // The tiles follow the size.
  if (m_pBitmap != nullptr) Invalidate(TRUE);
}

// ---- CMDIFrame

CMDIFrame::CMDIFrame()
    : m_textBack(DarkenColor(GetSysColor(COLOR_WINDOW), 0.01)),
      m_textColour(GetSysColor(COLOR_MENUTEXT)),
      m_disabledTextColour(LightenColor(GetSysColor(COLOR_GRAYTEXT), 0.5)),
      m_selectBorder(DarkenColor(RGB(102, 153, 255), 0.5)) {
  m_normalIcons.Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 0, 500);
  m_disabledIcons.Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 0, 500);
}

void CMDIFrame::AddToolBarImages(CToolBar* bar) {
  if (bar == nullptr || bar->m_hWnd == nullptr) return;
  const auto* images = reinterpret_cast<const CImageList*>(bar->SendMessage(TB_GETIMAGELIST, 0, 0));
  const auto* disabled = reinterpret_cast<const CImageList*>(bar->SendMessage(TB_GETDISABLEDIMAGELIST, 0, 0));
  // A bar with images of another size is ignored whole, since the lists hold a single icon size.
  if (images == nullptr || images->GetImageSize() != CSize(kIconSize, kIconSize)) return;
  // A new command's icon is where its button's image lands once the bar's images are
  // appended: the count before them plus the button's own image index. (The map's
  // size would point a second bar's commands at the wrong icons.)
  const int base = m_normalIcons.GetImageCount();
  for (int i = 0; i < bar->GetCount(); ++i) {
    UINT id = 0, style = 0;
    int image = -1;
    bar->GetButtonInfo(i, id, style, image);
    if (id == 0 || (style & TBBS_SEPARATOR) != 0 || image < 0 || image >= images->GetImageCount()) continue;
    // With 10 images already in the list, a button using image 3 maps to 13. emplace leaves an
    // existing entry alone, so a command found on two bars keeps its first icon.
    m_iconMap.emplace(id, base + image);
  }
  AppendImages(*images, &m_normalIcons);
  // Bars without disabled images draw their normal ones greyed: the menus do the same.
  const CImageList& greyed = disabled != nullptr && disabled->GetImageCount() == images->GetImageCount() ? *disabled : *images;
  // The disabled set is used only when its count equals the normal one; a different count would
  // shift the indexes of every icon added later.
  AppendImages(greyed, &m_disabledIcons);
}

void CMDIFrame::AddCommandIcon(UINT id, const CCommandImages& images) {
  const int image = images.IndexOf(id);
  // Ids that are 0, have no image or are already mapped add nothing, so repeated calls do not grow
  // the lists.
  if (id == 0 || image < 0 || m_iconMap.count(id) != 0) return;
  std::vector<uint32_t> rgb(static_cast<size_t>(kIconSize) * kIconSize);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      COLORREF c = images.m_images.GetPixel(image, x, y);
      if (c == CLR_INVALID) c = kClearColour;
      rgb[static_cast<size_t>(y) * kIconSize + static_cast<size_t>(x)] =
          static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 | GetBValue(c);
    }
  }
  // Must be read before the append: with 13 images present the new one lands at index 13.
  m_iconMap[id] = m_normalIcons.GetImageCount();
  m_normalIcons.AddPixels(rgb, kIconSize, kIconSize, kClearColour);
  // The same pixels go in unchanged to keep both lists level; OnDrawItem draws from this list with
  // DrawDisabled.
  m_disabledIcons.AddPixels(rgb, kIconSize, kIconSize, kClearColour);
}

void CMDIFrame::AddToolBarResource(UINT resource, const CCommandImages& images) {
  CFrameToolBar bar;  // the resource's buttons only; no window
  if (!bar.LoadToolBar(resource)) return;
  AddToolBarImages(bar, images);
}

void CMDIFrame::AddToolBarImages(const CToolBar& bar, const CCommandImages& images) {
  // AddCommandIcon reads a full kIconSize square from each image, so other sizes are turned away
  // first.
  if (images.m_images.GetImageSize() != CSize(kIconSize, kIconSize)) return;
  for (int i = 0; i < bar.GetCount(); ++i) AddCommandIcon(bar.GetItemID(i), images);
}

void CMDIFrame::FillGradient(CDC* dc, const CRect& rect, COLORREF start, COLORREF end, BOOL horizontal, BOOL solid) {
  if (dc == nullptr) return;
  auto fill = [&](const CRect& r, COLORREF c) {
    if (solid) {
      dc->FillSolidRect(&r, c);
    } else {
      CBrush brush(c);
      dc->FillRect(&r, &brush);
    }
  };
  // Painting everything in the end colour first covers what the bands leave over, and is the whole
  // result when the length is 2 pixels or less.
  fill(rect, end);
  const int length = (horizontal ? rect.Width() : rect.Height()) - 2;
  if (length <= 0) return;
  // Linear blend: from 0 to 200 over a length of 100, offset 50 gives 100. Offset 0 gives the
  // start colour exactly.
  auto mix = [length](int a, int b, int offset) { return a + static_cast<int>(static_cast<long long>(b - a) * offset / length); };
  // For a width of 102 the length is 100, so bands of 2 pixels cover 0 to 99 and the last 2 pixels
  // keep the end colour.
  for (int offset = 0; offset < length; offset += 2) {
    const COLORREF c = RGB(mix(GetRValue(start), GetRValue(end), offset), mix(GetGValue(start), GetGValue(end), offset),
                           mix(GetBValue(start), GetBValue(end), offset));
    const CRect band = horizontal ? CRect(rect.left + offset, rect.top, rect.left + offset + 2, rect.bottom)
                                  : CRect(rect.left, rect.top + offset, rect.right, rect.top + offset + 2);
    fill(band, c);
  }
}

int CMDIFrame::IconOf(UINT command) const {
  auto it = m_iconMap.find(command);
  return it == m_iconMap.end() ? -1 : it->second;
}

COLORREF CMDIFrame::DarkenColor(COLORREF c, double x) { return ::DarkenColor(c, x); }

COLORREF CMDIFrame::LightenColor(COLORREF c, double x) { return ::LightenColor(c, x); }

void CMDIFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
  // The base class goes first because it updates the items' enabled and checked states, which are
  // read below and carried over.
  CMDIFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
  if (popup == nullptr || popup->m_hMenu == nullptr) return;
  // Kept for OnMeasureItem, whose structure carries no menu handle.
  m_currentPopup = popup->m_hMenu;
  const int count = ::GetMenuItemCount(m_currentPopup);
  for (int i = 0; i < count; ++i) {
    const UINT position = static_cast<UINT>(i);
    const UINT state = ::GetMenuState(m_currentPopup, position, MF_BYPOSITION);
    // The item data is the position itself, not a pointer to text. It is written again at each
    // opening, so it stays right after items were inserted or removed.
    const auto data = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(position));
    if (HMENU sub = ::GetSubMenu(m_currentPopup, i)) {
      ::ModifyMenu(m_currentPopup, position, MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW | (state & (MF_GRAYED | MF_DISABLED)),
                   reinterpret_cast<UINT_PTR>(sub), data);
    } else if ((state & MF_SEPARATOR) != 0) {
      ::ModifyMenu(m_currentPopup, position, MF_BYPOSITION | MF_SEPARATOR | MF_OWNERDRAW, 0, data);
    } else {
      // ModifyMenu replaces the item's flags, so greyed, checked and radio marks would be lost if
      // they were not passed again.
      const UINT keep = state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK);
      ::ModifyMenu(m_currentPopup, position, MF_BYPOSITION | MF_OWNERDRAW | keep, ::GetMenuItemID(m_currentPopup, i), data);
    }
  }
}

void CMDIFrame::OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
  if (mis == nullptr || mis->CtlType != ODT_MENU || m_currentPopup == nullptr) return;
  const UINT position = static_cast<UINT>(mis->itemData);
  const UINT state = ::GetMenuState(m_currentPopup, position, MF_BYPOSITION);
  if (IsSeparator(m_currentPopup, position, state)) {
    // No width of its own: a separator never widens the popup.
    mis->itemWidth = 0;
    mis->itemHeight = 3;
    return;
  }
  const CString text = GetMenuStringOf(m_currentPopup, position, MF_BYPOSITION);
  CClientDC dc(this);
  // The font OnDrawItem uses as well; measuring with another would make the widths wrong.
  CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
  CRect r(0, 0, 0, 0);
  dc.DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
  dc.SelectObject(old);
  // A 10-character text 60 pixels wide gives 63, then 63 / 10 = 6 more, so 69. The length test
  // below avoids a division by zero for an empty text.
  int w = r.Width() + 3;
  // A little room per character: the menu's own font draws wider than it measures.
  if (text.GetLength() > 0) w += w / text.GetLength();
  // The 8 is the inset OnDrawItem leaves between the icon column and the label.
  mis->itemWidth = static_cast<UINT>(IconColumn() + w + 8);
  mis->itemHeight = static_cast<UINT>(kIconSize + m_gap >= kMenuBarHeight ? kIconSize + m_gap : kMenuBarHeight);
}

void CMDIFrame::OnDrawItem(int, DRAWITEMSTRUCT* dis) {
  if (dis == nullptr || dis->CtlType != ODT_MENU) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (dc == nullptr) return;
  // For menus hwndItem holds the menu handle. It is preferred because m_currentPopup is the popup
  // opened last, while an item of its parent may be the one being redrawn.
  HMENU menu = dis->hwndItem != nullptr ? reinterpret_cast<HMENU>(dis->hwndItem) : m_currentPopup;
  const UINT position = static_cast<UINT>(dis->itemData);
  const UINT state = ::GetMenuState(menu, position, MF_BYPOSITION);
  // One restore undoes the font, colours and background mode set below, so each way out after this
  // point has to call it.
  const int saved = dc->SaveDC();
  const CRect item(dis->rcItem);
  const CRect column(item.left, item.top, item.left + IconColumn(), item.bottom);
  const CRect textPart(column.right, item.top, item.right, item.bottom);
  if (IsSeparator(menu, position, state)) {
    dc->FillSolidRect(&item, m_textBack);
    dc->FillSolidRect(&column, m_iconBack);
    // An etched line across the text part, one gap after the column.
    const int y = item.top + item.Height() / 2;
    // In an item 3 pixels high y is 1, so the dark line takes row 1 and the light one row 2.
    dc->FillSolidRect(column.right + m_gap, y, item.right - column.right - m_gap, 1, GetSysColor(COLOR_BTNSHADOW));
    dc->FillSolidRect(column.right + m_gap, y + 1, item.right - column.right - m_gap, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->RestoreDC(saved);
    return;
  }
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const bool grayed = (dis->itemState & ODS_GRAYED) != 0 || (state & MF_GRAYED) != 0;
  const int image = IconOf(dis->itemID);
  // The selection fill and border cover the text part only; the icon column looks the same either
  // way.
  dc->FillSolidRect(&column, m_iconBack);
  if (selected) {
    dc->FillSolidRect(&textPart, m_selectFill);
    CBrush border(m_selectBorder);
    dc->FrameRect(&textPart, &border);
  } else {
    dc->FillSolidRect(&textPart, m_textBack);
  }

  // The icon cell: the column inset by 1 (2 on the right), the image in its middle.
  const CRect cell(column.left + 1, column.top + 1, column.right - 2, column.bottom - 1);
  // Halves round away from zero: 5 spare pixels give an offset of 3. The lower limit of 0 keeps
  // the icon from starting outside a cell smaller than itself.
  const int dx = std::max(0, static_cast<int>(std::lround((cell.Width() - kIconSize) / 2.0)));
  const int dy = std::max(0, static_cast<int>(std::lround((cell.Height() - kIconSize) / 2.0)));
  const bool checked = (dis->itemState & ODS_CHECKED) != 0 || (state & MF_CHECKED) != 0;
  // An icon takes the place of the check mark, so the dot or tick appears just for checked items
  // without one.
  if (image >= 0) {
    const CPoint at(cell.left + dx, cell.top + dy);
    if (grayed) m_disabledIcons.DrawDisabled(dc, image, at);
    else m_normalIcons.Draw(dc, image, at, ILD_TRANSPARENT);
  } else if (checked) {
    const COLORREF mark = GetSysColor(COLOR_MENUTEXT);
    const int mx = cell.left + std::max(0, cell.Width() / 2 - 3);
    const int my = cell.top + std::max(0, cell.Height() / 2 - 3);
    if ((state & MFT_RADIOCHECK) != 0) {
      CBrush brush(mark);
      CPen pen(PS_SOLID, 1, mark);
      CBrush* oldBrush = dc->SelectObject(&brush);
      CPen* oldPen = dc->SelectObject(&pen);
      dc->Ellipse(mx, my, mx + 6, my + 6);
      // The old pen and brush go back before the local ones are destroyed at the end of the block.
      dc->SelectObject(oldPen);
      dc->SelectObject(oldBrush);
    } else {
      // Seven strokes two pixels high: down one pixel for three columns, then up.
      static constexpr int kTickTops[7] = {2, 3, 4, 3, 2, 1, 0};
      // The mark is 7 wide and 6 high; its lowest point is column 2, covering my + 4 and my + 5.
      for (int i = 0; i < 7; ++i) dc->FillSolidRect(mx + i, my + kTickTops[i], 1, 2, mark);
    }
  }

  // The label left, a shortcut after a tab right.
  const CString text = GetMenuStringOf(menu, position, MF_BYPOSITION);
  // For "Open\tCtrl+O" the tab is at 4, giving the label "Open" and the shortcut "Ctrl+O". Without
  // a tab the whole text is the label.
  const int tab = text.Find('\t');
  const CString label = tab >= 0 ? text.Left(tab) : text;
  const CString shortcut = tab >= 0 ? text.Mid(tab + 1) : CString();
  // Label and shortcut share this rectangle, one aligned left and the other right.
  CRect area(column.right + 8, item.top - 1, item.right - 4, item.bottom - 1);
  dc->SetBkMode(TRANSPARENT);
  // Grey is tested first, so a selected but unavailable item still shows the disabled text colour.
  dc->SetTextColor(grayed ? m_disabledTextColour : selected ? m_selectedTextColour : m_textColour);
  dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
  dc->DrawText(label, &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  if (!shortcut.IsEmpty()) dc->DrawText(shortcut, &area, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  dc->RestoreDC(saved);
}
