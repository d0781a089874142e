#include "markerviews/MoveParamDlg.h"

#include <cstring>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"

CMoveParamDlg::CMoveParamDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

CMoveParamDlg::~CMoveParamDlg() = default;

void CMoveParamDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kNudgeEdit, m_fNudgeStep);
  DDX_Text(dx, kFirstEdit, m_fFirst);
  DDX_Text(dx, kSecondEdit, m_fSecond);
}

BOOL CMoveParamDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CreateSystemFontCopy(m_font, -12)) {
    SetFont(&m_font);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) child->SetFont(&m_font);
  }
  ModifyStyle(WS_CAPTION, 0);
  CenterWindow();
  return TRUE;
}

void CMoveParamDlg::OnOK() {
  // A value that is not a number keeps the dialog open with the exchange's message.
  if (!UpdateData(TRUE)) return;
  WriteMoveParameters(m_fFirst, m_fSecond, m_fNudgeStep);
  EndDialog(IDOK);
}

bool WriteMoveParameters(float first, float second, float third) {
  const float values[3] = {first, second, third};
  int32_t words[3];
  memcpy(words, values, sizeof words);
  const std::string name = std::string(g_folders.Path(CDataFolders::kPar)) + "/" + CMarkerWorkspace::kMoveParamFile;
  return ReadWriteParFile(2, name.c_str(), words, 3, nullptr, 0, 0, nullptr, 0) == 0;
}
