// The import program's option dialogs: the DXF file options (dialog 134, kept in
// "$$DxfImport1.par"), the DXF layer numbers (dialog 136, "$$DxfLayerSet.par") and
// the file options of the PA1, PA3 and DXF imports (dialog 135, "$$FileOption.par").
// Each reads its file when it opens and writes it on OK; Cancel writes nothing.
#pragma once
#include "convert/DxfImportOptions.h"
#include "convert/FileOptions.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

// The program's dialog font at 13 pixels, for the import dialogs and their controls.
void SetImportDialogFont(CWnd* dialog, CFont& font);

class CDxfFileOptionDlg : public CDialog {
  DECLARE_DYNAMIC(CDxfFileOptionDlg)

 public:
  static constexpr UINT IDD = 134;
  enum : int {
    kNotchO = 2233, kNotchU = 2236, kNotchSquare = 1013, kCustomNotch = 2029, kNotchLength = 2241,
    kNotchWidth = 2244, kAttributeTexts = 2030, kFixedAttributeHeight = 1008, kAttributeHeight = 1010,
    kInternalTexts = 2031, kFixedInternalHeight = 1011, kInternalHeight = 1012, kEncoding = 1099,
    kGrainNone = 2227, kGrainLast = 2231, kDrillDiameter = 1018, kButtonDiameter = 1019, kRearrange = 1022,
    kAlignSizes = 1023,
  };

  explicit CDxfFileOptionDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // Every control read back (text that is not a number gives 0) and the file
  // written as version 2; the dialog closes also when it cannot be written.
  void OnOK() override;

  DxfImportOptions m_options;

 private:
  void OnCustomNotch();
  void OnFixedAttributeHeight();
  void OnFixedInternalHeight();
  void EnableBy(int check, std::initializer_list<int> edits);

  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

class CDxfLayerSetDlg : public CDialog {
  DECLARE_DYNAMIC(CDxfLayerSetDlg)

 public:
  static constexpr UINT IDD = 136;
  // The edit of each of the 23 slots, in slot order.
  static const int kEdits[kDxfLayerCount];

  explicit CDxfLayerSetDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // An empty slot or one that repeats an earlier number of its group (DXF and AAMA,
  // or TIIP) takes the focus and the dialog stays open; otherwise the numbers are
  // kept and written.
  void OnOK() override;

  DxfLayerSet m_layers;

 private:
  CFont m_font;
};

class CFileOptionDlg : public CDialog {
  DECLARE_DYNAMIC(CFileOptionDlg)

 public:
  static constexpr UINT IDD = 135;
  explicit CFileOptionDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // The eight boxes written as the nine words of version 2.
  void OnOK() override;

  FileOptionsBlock m_block;

 private:
  CFont m_font;
};
