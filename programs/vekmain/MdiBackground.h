// The look of MDI frames: CMDIClient tiles a bitmap over the empty workspace of the
// frame's MDI client, and CMDIFrame keeps, per command id, the icon of the tool-bar
// button with that id, for menus that show each command with its icon.
#pragma once
#include <map>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"

class CToolBar;

class CMDIClient : public CWnd {
  DECLARE_DYNAMIC(CMDIClient)
 public:
  CMDIClient() = default;
  ~CMDIClient() override;

  // The bitmap tiled from the top-left corner; the client keeps its own copy. FALSE
  // (and no bitmap) for an empty one.
  BOOL SetBitmap(const CBitmap* bitmap);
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
  // The icon index of a command, -1 for none.
  int IconOf(UINT command) const;
  const CImageList& NormalIcons() const { return m_normalIcons; }
  const CImageList& DisabledIcons() const { return m_disabledIcons; }

 private:
  std::map<UINT, int> m_iconMap;
  CImageList m_normalIcons;
  CImageList m_disabledIcons;
};
