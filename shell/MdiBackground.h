// The look of MDI frames: CMDIClient tiles a bitmap over the empty workspace of the
// frame's MDI client, and CMDIFrame draws its popup menus itself, flat, with a column
// that shows each command's tool-bar icon.
#pragma once
#include <map>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"

struct DRAWITEMSTRUCT;

class CToolBar;

class CMDIClient : public CWnd {
  DECLARE_DYNAMIC(CMDIClient)
 public:
  CMDIClient() = default;
  ~CMDIClient() override;

  // The bitmap tiled from the top-left corner; the client keeps its own copy. FALSE
  // (and no bitmap) for an empty one.
  BOOL SetBitmap(const CBitmap* bitmap);
  // The program's bitmap resource (Bitmap/<number>.bmp of the program folder); FALSE
  // and no bitmap when it is missing or unreadable.
  BOOL SetBitmap(UINT resource);
  // -1 tiles the bitmap, any other value erases as the window does by default; the
  // old mode.
  int SetBackgroundMode(int mode);

  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CBitmap* m_pBitmap = nullptr;  // owned
  int m_mode = -1;
};

class CMDIFrame : public CMDIFrameWnd {
  DECLARE_DYNAMIC(CMDIFrame)
 public:
  static constexpr int kIconSize = 16;

  CMDIFrame();
  // Takes the icons of a tool bar's buttons: a command the map lacks gets the icon its
  // button shows; a command already known keeps the icon it got first.
  void AddToolBarImages(CToolBar* bar);
  // Takes the icons of a tool bar resource's commands from `images` (the authored
  // images per command): a command the map lacks gets the next icon.
  void AddToolBarResource(UINT resource, const CCommandImages& images);
  // The same for the buttons a bar shows now (a bar that draws its commands' images
  // rather than an image list of its own).
  void AddToolBarImages(const CToolBar& bar, const CCommandImages& images);
  // Fills `rect` with the end colour, then bands 2 pixels wide (columns when
  // `horizontal`) from offset 0 below length - 2 with start + (end - start) x offset /
  // (length - 2) per channel.
  static void FillGradient(CDC* dc, const CRect& rect, COLORREF start, COLORREF end, BOOL horizontal, BOOL solid);
  // The icon index of a command, -1 for none.
  int IconOf(UINT command) const;
  const CImageList& NormalIcons() const { return m_normalIcons; }
  const CImageList& DisabledIcons() const { return m_disabledIcons; }

  // Colour helpers: each channel c becomes c - x c (darken) or c + x (255 - c)
  // (lighten); an x outside (0, 1] leaves the colour.
  static COLORREF DarkenColor(COLORREF c, double x);
  static COLORREF LightenColor(COLORREF c, double x);

  // Every item of a popup about to open becomes owner-drawn, its position its data.
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis);

  // The colours of the menus.
  COLORREF m_textBack;
  COLORREF m_iconBack = RGB(236, 234, 221);
  COLORREF m_textColour;
  COLORREF m_selectedTextColour = RGB(255, 255, 255);
  COLORREF m_disabledTextColour;
  COLORREF m_selectFill = RGB(102, 153, 255);
  COLORREF m_selectBorder;
  int m_gap = 4;

 private:
  int IconColumn() const { return kIconSize + m_gap; }
  // A command the map lacks gets its image of `images` as a new icon.
  void AddCommandIcon(UINT id, const CCommandImages& images);

  HMENU m_currentPopup = nullptr;  // the popup prepared last
  std::map<UINT, int> m_iconMap;
  CImageList m_normalIcons;
  CImageList m_disabledIcons;
  DECLARE_MESSAGE_MAP()
};
