// CElementAttrDlg (dialog 104): the element settings of the digitizer program, the
// grain line arrow with its preview, the two notch kinds and sizes, the adjust
// direction and the attribute text switch, stored in "$$14143.par"; and the symbol the
// tablet's symbol key places, from the system or the user symbols, with its size,
// stored in "$$14601.par". OK writes both files; Cancel writes nothing (the attribute
// text switch keeps what the yes and no buttons set).
#pragma once
#include <cstdint>

#include "digitizer/DigiParFiles.h"
#include "digitizer/ImageCellCtrl.h"
#include "digitizer/SymbolPicker.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CElementAttrDlg;

// The grain preview (group box 1074): the dialog draws the arrow into it.
class CGrainPreview : public CWnd {
 public:
  CElementAttrDlg* m_owner = nullptr;
  void OnPaint();

 protected:
  DECLARE_MESSAGE_MAP()
};

class CElementAttrDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 104;
  // Grain arrow radio buttons, kinds 0 to 4.
  static constexpr int kGrainButtons[5] = {1068, 1069, 1070, 1066, 1067};
  static constexpr int kGrainPreview = 1074, kArrowLength = 1072;
  static constexpr int kNotch1Picker = 1135, kNotch1Preview = 1136, kNotch2Picker = 1137, kNotch2Preview = 1139;
  static constexpr int kNotch1Length = 1131, kNotch1Width = 1134, kNotch2Length = 1132, kNotch2Width = 1138;
  static constexpr int kHorizontal = 1130, kVertical = 1129, kYes = 1033, kNo = 1032;
  static constexpr int kSystemList = 1081, kUserList = 1082, kSymbolSize = 1087, kPicker = 1080;
  static constexpr int kUserBar = 1085, kSystemBar = 1084;
  // Bitmaps of the notch pictures: the picker cells and the previews.
  static constexpr UINT kNotchCells = 176, kNotchPreviews = 175;
  static constexpr int kPageWidth = 360;  // thumb steps of one page of six symbols

  explicit CElementAttrDlg(CWnd* parent = nullptr);

  // Reads "$$14601.par" into the symbol settings and sets g_attrTextFlag from it (0
  // without the file), as the digitizer frame does once at its start.
  void ReadSymbolSettings();

  BOOL OnInitDialog() override;
  void OnOK() override;

  // A left-button press at a point of the dialog's client area: offered to notch
  // picker 1, notch picker 2, then the symbol picker.
  void HandlePress(CPoint dialogPoint);
  void OnLButtonDown(UINT flags, CPoint p);
  void OnPaint();
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnGrain(UINT id);
  void OnHorizontal();
  void OnVertical();
  void OnYes();
  void OnNo();
  void OnSystemList();
  void OnUserList();

  // The scroll range's top for a list of `count` symbols: (pages - 1) x 360.
  static int ScrollTop(int count);
  // Draws the preview into `box` (the group box's rectangle in the context's coordinates).
  void DrawGrainPreview(CDC& dc, const CRect& box);

  SElementSettings m_element;
  SSymbolSettings m_symbol;
  CSymbolPicker m_picker;
  CImageCellCtrl m_notch1, m_notch1View, m_notch2, m_notch2View;
  CScrollBar m_userBar, m_systemBar;
  CGrainPreview m_grainPreview;

 private:
  void ShowList(int32_t which);
  void SetGrain(int16_t kind);
  void RedrawPicker();
  void RedrawGrainPreview();
  bool OfferToNotch(CImageCellCtrl& picker, CImageCellCtrl& preview, int16_t& kind, CPoint dialogPoint);
  CRect ChildRect(int id) const;
  float ReadNumber(int id) const;
  void ShowNumber(int id, float value);

  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
