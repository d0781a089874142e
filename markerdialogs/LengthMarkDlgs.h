// The two dialogs of a fabric's length marks: CLengthMarkAddDlg (template 135) asks
// where a new mark goes (at the bed's used length or at a typed position) and its two
// texts; CLengthMarkTextDlg (template 136) edits the texts of a mark. A mark's first
// text is the one after its line, its second the one before.
#pragma once
#include <cstdint>

#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CMarkerLayer;

class CLengthMarkAddDlg : public CDialog {
 public:
  static constexpr UINT IDD = 135;
  static constexpr int kFontHeight = 12;
  static constexpr int kAtUsedLength = 1032, kAtPosition = 1033;
  static constexpr int kPosition = 1008, kBefore = 1009, kAfter = 1010;

  explicit CLengthMarkAddDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Results after IDOK; the position in centimetres, used when m_bSetPosition is 1.
  CString m_strAfter;
  CString m_strBefore;
  float m_fPosition = 0;
  int32_t m_bSetPosition = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CFont m_font;
};

class CLengthMarkTextDlg : public CDialog {
 public:
  static constexpr UINT IDD = 136;
  static constexpr int kFontHeight = 12;
  static constexpr int kBefore = 1008, kAfter = 1009;

  explicit CLengthMarkTextDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Set by the caller, read back after IDOK.
  CString m_strBefore;
  CString m_strAfter;

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CFont m_font;
};

// Adds the mark the add dialog asked for on `bed` of `layer` as one undo step: at the
// typed position, or at the bed's used length. False when the layer refused the
// action (nothing is then kept); `position` gets the mark's place in centimetres.
bool AddLengthMarkFromDialog(CMarkerLayer& layer, int bed, const CLengthMarkAddDlg& dlg, float* position);
