// CMarkerInfoPanel: the statistics panel of the main frame (template 157, "All Info"):
// the current layer's fabric width and length, shrinkage, length per set, used
// length, utilization, pieces and area, and the same for the bed shown in the main
// view; short forms go to the status bar. Its position and shown flag are kept in
// "$$PexaAllInfo" (six 16-bit words: 2 top, 3 left, 4 shown at start).
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CMarkerLayer;

class CMarkerInfoPanel : public CDialog {
  DECLARE_DYNAMIC(CMarkerInfoPanel)

 public:
  static constexpr UINT kTemplate = 157;
  static constexpr const char* kSettingsFile = "$$PexaAllInfo";
  static constexpr int kWordTop = 2, kWordLeft = 3, kWordShown = 4, kWords = 6;

  // The value controls, in the order a refresh without a layer empties them.
  static constexpr int kValueControls[12] = {2125, 1060, 2135, 1063, 2127, 2129, 2133, 2131, 2141, 2138, 2140, 2137};

  CMarkerInfoPanel();
  ~CMarkerInfoPanel() override;

  // The modeless panel from template 157, hidden, with its 12-pixel font and caption.
  BOOL Create(CWnd* parent);
  // Fills the panel from the layer (null empties the values) and the bed, and the
  // status panes 1, 3, 4 and 5.
  void Refresh(const CMarkerLayer* layer, int bed);

  // "$$PexaAllInfo" read (all zero when missing or short: false) and written.
  static bool ReadSettings(int16_t words[kWords]);
  static bool WriteSettings(const int16_t words[kWords]);
  // Where a panel of that size saved at (left, top) is shown: moved inside `area` when
  // it would lie partly or wholly off it.
  static CPoint KeepInside(int left, int top, int width, int height, const CRect& area);

 protected:
  void OnShowWindow(BOOL show, UINT status);
  void OnClose();
  void OnCancel() override;
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void SetLabels();
  void StoreWhereClosed();
  CFont m_font;
};
