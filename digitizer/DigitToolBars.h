// The digitizer program's tool bars: CColorToolBar, the shell's image bar with white
// as the transparent colour (true-colour buttons, hot images the normal ones, grey
// disabled images made at load time), and CSizeToolBar, which also carries the drop-
// down list of the document's sizes on its button 32798.
#pragma once
#include <cstdint>

#include "platform/ui/Controls.h"
#include "shell/ImageToolBar.h"
#include "shell/SizeTabStrip.h"

class CColorToolBar : public CImageToolBar {
 public:
  CColorToolBar() : CImageToolBar(RGB(255, 255, 255)) {}

  // The buttons of tool bar resource `toolBarId`, then the images of bitmap
  // `bitmapId`: the buttons' load result (0 builds nothing).
  BOOL LoadToolBar(UINT toolBarId, UINT bitmapId) { return LoadBar(toolBarId, bitmapId); }
  // The image bar's routines under the names the digitizer program uses.
  static void MakeDisabledBitmap(CBitmap* bitmap, COLORREF replacement) { MakeGrayImage(bitmap, replacement); }
  static COLORREF LightenColor(COLORREF colour, float factor) { return BlendToWhite(colour, factor); }
};

// What holds the size tabs the size list shows: the digitizer's child frame.
class CSizeTabSource {
 public:
  virtual ~CSizeTabSource() = default;
  virtual const CSizeTabStrip* GetSizeTabs() const = 0;
};

// The size list's message to the active child frame: wParam the picked index.
inline constexpr UINT WM_SIZE_PICKED = WM_USER + 320;

class CSizeToolBar : public CColorToolBar {
 public:
  static constexpr UINT kSizeCombo = 32798;
  static constexpr int kComboWidth = 120;
  static constexpr int kDropHeight = 200;

  // The combo box over button 32798 (made a 120-pixel separator): 1 made, else 0.
  int CreateSizeCombo();
  // The combo box emptied and filled with the active child frame's size tabs, their
  // current one selected.
  void FillSizes();
  // The same from a given strip (null: no sizes), selecting the strip's current size
  // or `current` when given; an index past the list selects the last entry.
  void FillSizes(const CSizeTabStrip* strip);
  void FillSizes(const CSizeTabStrip* strip, int current);
  void SelectSize(int index);
  // The strip's current size: the first marked tab, else 0.
  static int CurrentSize(const CSizeTabStrip& strip);

  CComboBox& Combo() { return m_combo; }
  void OnSizeChosen();

 private:
  CComboBox m_combo;

  DECLARE_MESSAGE_MAP()
};
