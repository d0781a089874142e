// The marker program's two picture tool bars, both CToolBarEx with the strip gripper
// and 22 x 22 images on 29 x 29 buttons, C0C0C0 transparent:
// - CMarkerToolBar, the main frame's bar of tool-bar resource 128 (images bitmap 140,
//   disabled images 142) with three drop-down lists in the places of three placeholder
//   buttons: layer (40961), style (40962) and bed (40963). The lists register in the
//   marker workspace's selector slots, which fills them; choosing in one cancels the
//   current layer's pending actions and selects through the workspace.
// - CMarkerDialogToolBar, a bar inside a dialog (resource 172, bitmaps 174 and 179)
//   whose buttons a WM_USER+2222 from the dialog enables by the dialog's handlers.
#pragma once
#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "shell/ToolBarEx.h"

class CMarkerWorkspace;

// Loads "Toolbar/<id>.tbr" of the resource folder into the bar's buttons.
BOOL LoadMarkerToolBarResource(CToolBar* bar, UINT id);
// A strip "Bitmap/<number>.bmp" of the resource folder cut into images `width` wide
// (22 for the main bar) with C0C0C0 transparent, growing by 10; null when it cannot be
// read.
std::unique_ptr<CImageList> LoadToolBarImages(int number, int initialCount, int width = 22);

class CMarkerToolBar : public CToolBarEx {
  DECLARE_DYNAMIC(CMarkerToolBar)
 public:
  static constexpr UINT kResource = 128;
  static constexpr int kNormalBitmap = 140, kDisabledBitmap = 142;
  static constexpr int kButton = 29, kImage = 22;
  static constexpr UINT kLayerList = 40961, kStyleList = 40962, kBedList = 40963;
  // The placeholder buttons the lists stand in, and their widths in buttons.
  static constexpr UINT kLayerPlace = 16045, kStylePlace = 16046, kBedPlace = 16080;
  static constexpr int kDropHeights = 20;  // the drop-down part, in button heights

  CMarkerToolBar();
  ~CMarkerToolBar() override;

  // Created docked at the top of `frame` with tool tips, loaded from resource 128, its
  // images set and its lists made and handed to `workspace` (may be null).
  BOOL CreateBar(CFrameWnd* frame, CMarkerWorkspace* workspace);
  // The large-buttons setting read again from Main.ini [ToolBars] "LargeIcon" and the
  // images set again; the sizes stay as they are either way.
  void RebuildImages();

  CComboBox& LayerList() { return m_lists[0]; }
  CComboBox& StyleList() { return m_lists[1]; }
  CComboBox& BedList() { return m_lists[2]; }
  const CImageList* NormalImages() const { return m_normal.get(); }
  const CImageList* DisabledImages() const { return m_disabled.get(); }
  bool LargeButtons() const { return m_largeButtons; }

  void OnLayerChosen();
  void OnStyleChosen();
  void OnBedChosen();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void CreateLists();
  bool m_largeButtons = false;
  std::unique_ptr<CImageList> m_normal, m_disabled;
  CComboBox m_lists[3];
  CMarkerWorkspace* m_workspace = nullptr;
};

class CMarkerDialogToolBar : public CToolBarEx {
  DECLARE_DYNAMIC(CMarkerDialogToolBar)
 public:
  static constexpr UINT kResource = 172;
  static constexpr int kNormalBitmap = 174, kDisabledBitmap = 179;
  static constexpr int kImageWidth = 16, kImageHeight = 15;  // the buttons' pictures
  // wParam: whether buttons without a handler in the parent are disabled.
  static constexpr UINT kUpdateMessage = WM_USER + 2222;

  CMarkerDialogToolBar();
  ~CMarkerDialogToolBar() override;

  // Loads the resource and sets the images (both lists start with room for each button).
  BOOL LoadBar(UINT resource = kResource, int normal = kNormalBitmap, int disabled = kDisabledBitmap);
  const CImageList* NormalImages() const { return m_normal.get(); }
  const CImageList* DisabledImages() const { return m_disabled.get(); }

  LRESULT OnUpdateButtons(WPARAM wParam, LPARAM lParam);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CImageList> m_normal, m_disabled;
};
