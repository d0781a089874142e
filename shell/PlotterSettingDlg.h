// CPlotterSettingDlg (dialog 1090, the layout's File menu Plotter setting): the values
// of a configured plotter that the layout and the knife use (scale, orientation, the
// cloth and the paper, the cutting lengths, the text font), edited on the device
// manager's record and saved with the device configuration on OK. The marker program
// hands in the cloth of its current marker (SetCloth): the cloth edits then show it,
// cannot be changed and store it, and the scale edit is hidden.
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CPlotter;

class CPlotterSettingDlg : public CDialog {
  DECLARE_DYNAMIC(CPlotterSettingDlg)

 public:
  static constexpr UINT IDD = 1090;
  enum : int {
    kPlotters = 1143, kScale = 1172, kPaperX = 1118, kPenY = 1119, kClothLength = 1098, kClothWidth = 1099,
    kPaperLength = 1144, kPaperWidth = 1145, kOverstep = 1130, kCutLength = 1131, kLinkLength = 1132,
    kTrueType = 1137, kVector = 1138,
  };

  static constexpr int kScaleLabel = 2181;

  explicit CPlotterSettingDlg(CWnd* parent = nullptr);
  // The cloth of the caller's marker, shown and stored instead of the record's.
  void SetCloth(float length, float width);
  // A program's own dialog font (kept by the caller while the dialog lives) in place
  // of the layout's.
  void SetDialogFont(CFont* font) { m_ownFont = font; }
  BOOL OnInitDialog() override;
  // The record of the typed name takes the edits and the configuration is saved. The
  // dialog stays open, nothing changed, for a name without a record, and, with the
  // value named, for a scale, cloth or paper size that is not above 0.
  void OnOK() override;

 private:
  void ShowRecord(const CPlotter& plotter);
  void OnPlotterChange();
  void OnTrueType();
  void OnVector();

  CFont m_font;
  CFont* m_ownFont = nullptr;
  bool m_haveCloth = false;
  float m_clothLength = 0, m_clothWidth = 0;

  DECLARE_MESSAGE_MAP()
};
