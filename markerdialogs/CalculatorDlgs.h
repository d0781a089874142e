// The three calculators over the current layer's figures: fabric quantity (614, width
// in inches by length in yards by factors), length per piece and per dozen (615), and
// yards per dozen (616). Each keeps nothing and changes nothing in the marker; the
// button beside OK calculates, OK closes. A divisor of 0 shows an empty result.
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CFabricCalcDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 614;
  enum {
    kFactorList = 127, kAllowances = 1152, kWidth = 1156, kLength = 1157, kFactor = 1158, kConversion = 1159,
    kDivisor = 1160, kFactor2 = 1161, kResult = 1162, kCalculate = 1164,
  };
  // Width allowances first, then length allowances: check box and edit, in inches.
  static constexpr int kAllowChecks[4] = {1211, 1213, 1212, 1214};
  static constexpr int kAllowEdits[4] = {1215, 1216, 1217, 1218};
  static constexpr float kFirstConversion = 0.0000515f, kSecondConversion = 0.000824f;

  explicit CFabricCalcDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;

  float m_fUsedLength = 0;  // cm, set by the caller
  float m_fWidth = 0;       // cm

  void UpdateWidthAndLength();
  void Calculate();

 protected:
  void OnAllowanceBox();
  void OnFactorList();
  DECLARE_MESSAGE_MAP()

 private:
  float m_inches = 0, m_yards = 0;
  CComboBox m_factorList;
  CFont m_font;
};

class CDozenLengthCalcDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 615;
  enum { kLengthEdit = 1168, kCount = 1169, kPerPiece = 1170, kPerPiece2 = 1171, kDozen = 1172, kCalculate = 1167 };

  explicit CDozenLengthCalcDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  void Calculate();

  float m_fWidth = 0;  // cm

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CFont m_font;
};

class CYardsPerDozenCalcDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 616;
  enum { kFirst = 1183, kSecond = 1184, kWidth = 1185, kCount = 1186, kFactor = 1187, kResult = 1188, kCalculate = 1182 };

  explicit CYardsPerDozenCalcDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  void Calculate();

  float m_fWidth = 0;                    // cm
  float m_fFirst = 0, m_fSecond = 0;     // cm

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CFont m_font;
};
