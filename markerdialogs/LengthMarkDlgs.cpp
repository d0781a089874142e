/*
 * Runs the two length mark dialogs and turns the result of the add dialog into a mark on a bed.
 * Each OnInitDialog fills the controls, and each OnOK copies them into members that the caller
 * reads after IDOK. AddLengthMarkFromDialog then takes the add dialog's members and records the
 * new mark as a layer action.
 */
#include "markerdialogs/LengthMarkDlgs.h"

#include <memory>

#include "base/UnitSetting.h"
#include "marker/LayerAction.h"
#include "marker/LayerBeds.h"
#include "marker/LayerParts.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/DialogSetup.h"

namespace {

constexpr DialogText kAddTexts[] = {
    {2322, 40642}, {1032, 40643}, {1033, 40644}, {2323, 40645}, {2325, 40646}, {IDOK, 901}, {IDCANCEL, 902},
};
constexpr int kAddCaption = 40641;
// Control 2322 has another text here than in kAddTexts, so the two tables can't be shared.
constexpr DialogText kTextTexts[] = {{2322, 40645}, {2323, 40646}, {IDOK, 901}, {IDCANCEL, 902}};
constexpr int kTextCaption = 40647;

}  // namespace

BOOL CLengthMarkAddDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpMarkerDialog(this, m_font, kFontHeight, kAddCaption, kAddTexts);
  CheckRadioButton(kAtUsedLength, kAtPosition, kAtUsedLength);
  for (int id : {kPosition, kBefore, kAfter}) SetDlgItemText(id, "");
  CenterWindow();
  return TRUE;
}

void CLengthMarkAddDlg::OnOK() {
  m_bSetPosition = IsDlgButtonChecked(kAtPosition) == BST_CHECKED ? 1 : 0;
  CString text;
  GetDlgItemText(kPosition, text);
  m_fPosition = CUnitSetting::ParseFloat(text.GetString());
  // The typed number is in the display unit; this makes it centimetres, as m_fPosition requires.
  g_unitSetting.Convert(1, &m_fPosition);
  GetDlgItemText(kBefore, m_strBefore);
  GetDlgItemText(kAfter, m_strAfter);
  EndDialog(IDOK);
}

BOOL CLengthMarkTextDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A view still holding the mouse capture would keep mouse input from the dialog.
  ReleaseViewCaptures();
  SetUpMarkerDialog(this, m_font, kFontHeight, kTextCaption, kTextTexts);
  SetDlgItemText(kBefore, m_strBefore.GetString());
  SetDlgItemText(kAfter, m_strAfter.GetString());
  CenterWindow();
  return TRUE;
}

void CLengthMarkTextDlg::OnOK() {
  GetDlgItemText(kBefore, m_strBefore);
  GetDlgItemText(kAfter, m_strAfter);
  EndDialog(IDOK);
}

bool AddLengthMarkFromDialog(CMarkerLayer& layer, int bed, const CLengthMarkAddDlg& dlg, float* position) {
  auto mark = std::make_unique<CLengthMark>();
  mark->m_kind = bed;
  mark->m_firstText = dlg.m_strAfter;
  mark->m_secondText = dlg.m_strBefore;
  mark->m_position = dlg.m_bSetPosition == 1 ? dlg.m_fPosition : layer.Beds().GetBedLength(bed);
  *position = mark->m_position;
  // The mark is moved into the action below, so its position is copied out before that, and the
  // caller gets it even when false is returned.
  auto action = std::make_unique<CAddLengthMarkAction>();
  action->m_mark = std::move(mark);
  layer.CancelPending();  // the mark is a step of its own
  if (layer.RecordLayerAction(&layer, std::move(action)) != 0) {
    layer.CancelPending();
    return false;
  }
  layer.CommitStep();
  return true;
}
