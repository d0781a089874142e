/*
 * Runs a pad whose picture buttons send function keys to the tool behind m_pTool. A click goes
 * through OnCommand, which finds the button in kButtons and passes its key on, and the pad stays
 * open. Key releases take another path, through PreTranslateMessage and OnKeyUp, which ends the
 * dialog when the workspace maps the key to kKeyShift.
 */
#include "markerdialogs/RotateFlipPad.h"

#include "markerdialogs/DialogFont.h"
#include "markerdialogs/ViewCapture.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"

// Row order is the index order of m_buttons, but clicks are matched by id. The last row, 1020 with
// F8, is kNoTurn.
const CRotateFlipPad::SButton CRotateFlipPad::kButtons[kButtonCount] = {
    {1018, 134, 0, VK_F1},         {1019, 133, 0, VK_F1 + 1},    {1016, 137, 151, VK_F1 + 2},
    {1007, 143, 31238, VK_F1 + 3}, {1017, 144, 152, VK_F1 + 4},  {1015, 141, 31239, VK_F1 + 5},
    {1021, 160, 0, VK_F1 + 6},     {1020, 139, 153, VK_F1 + 7},
};

BEGIN_MESSAGE_MAP(CRotateFlipPad, CDialog)
  ON_WM_KEYUP()
END_MESSAGE_MAP()

CRotateFlipPad::CRotateFlipPad(CWnd* parent) : CDialog(kTemplate, parent) {}
CRotateFlipPad::~CRotateFlipPad() = default;

BOOL CRotateFlipPad::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < kButtonCount; ++i) {
    m_buttons[i].SubclassDlgItem(static_cast<UINT>(kButtons[i].id), this);
    m_buttons[i].LoadBitmaps(kButtons[i].picture, 0, 0, kButtons[i].disabled);
  }
  SetDlgItemText(kMoveParameters, MarkerText(40131));
  if (m_bMultiple == 1) GetDlgItem(kNoTurn)->EnableWindow(FALSE);
  ReleaseViewCapture();
  if (CreateDialogFont(m_font, 12)) {
    SetFont(&m_font);
    if (CWnd* button = GetDlgItem(kMoveParameters)) button->SetFont(&m_font);
  }
  return TRUE;  // where the template places it, not centred
}

BOOL CRotateFlipPad::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == kMoveParameters) {
      GetMarkerWorkspace()->EditMoveParameters(this);
      return TRUE;
    }
    for (const SButton& b : kButtons) {
      if (b.id != id) continue;
      // Without a tool the click is still taken as handled and does nothing.
      if (m_pTool) {
        CMarkerWorkspace* ws = GetMarkerWorkspace();
        CDevicePainter* painter = ws->GetMainPainter();
        // The painter is borrowed for this one key and given back right after.
        m_pTool->OnPadKey(b.key, painter);
        ws->ReleasePainter(painter);
      }
      return TRUE;  // the pad stays open
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CRotateFlipPad::PreTranslateMessage(MSG* msg) {
  // Releases sent to the pad itself are left out, since the message map already brings them to
  // OnKeyUp and they would be handled twice.
  if (msg->message == WM_KEYUP && msg->hwnd != m_hWnd && ::IsChild(m_hWnd, msg->hwnd))
    OnKeyUp(static_cast<UINT>(msg->wParam), 0, 0);
  return CDialog::PreTranslateMessage(msg);
}

void CRotateFlipPad::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  CDialog::OnKeyUp(key, repeat, flags);
  int action = 0;
  float value = 0;
  GetMarkerWorkspace()->TranslateKey(key, &action, &value);
  if (action == CMarkerWorkspace::kKeyShift) EndDialog(IDOK);
}
