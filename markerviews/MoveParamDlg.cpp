/*
 * Shows three float parameters in edits, each beside a picture, and stores them on OK.
 * DoDataExchange moves the values between members and edits in both directions, and OnOK passes
 * them to WriteMoveParameters only after that exchange succeeds. Nothing here reads the stored
 * values, so the dialog starts from the member defaults unless its caller sets them first. The
 * pictures are loaded once in OnInitDialog and painted on demand by OnDrawItem.
 */
#include "markerviews/MoveParamDlg.h"

#include <cstring>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/gdi/DC.h"
#include "platform/ui/BitmapButton.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ImageList.h"

namespace {

constexpr COLORREF kTransparent = 0xC0C0C0;  // the pictures' background

}  // namespace

std::unique_ptr<CImageList> LoadPicture(int number) {
  return LoadBitmapResource((std::to_string(number) + ".bmp").c_str(), 0, ILC_MASK | ILC_COLOR24, kTransparent);
}

BEGIN_MESSAGE_MAP(CMoveParamDlg, CDialog)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CMoveParamDlg::CMoveParamDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// Defined here because the header only declares CImageList, and unique_ptr needs the complete type
// to delete it.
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
    // Child controls do not take over their parent's font, so each one is given it.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) child->SetFont(&m_font);
  }
  for (int i = 0; i < 3; ++i) m_pictures[i] = LoadPicture(kPictures[i]);
  ModifyStyle(WS_CAPTION, 0);
  CenterWindow();
  return TRUE;
}

bool CMoveParamDlg::HasPicture(int number) const {
  for (int i = 0; i < 3; ++i)
    if (kPictures[i] == number) return m_pictures[i] != nullptr;
  return false;
}

void CMoveParamDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  for (int i = 0; i < 3; ++i) {
    // A picture's number doubles as its control's id; one that failed to load is not painted.
    if (kPictures[i] != id || !m_pictures[i]) continue;
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc) return;
    const CRect cell(item->rcItem);
    dc->FillSolidRect(&cell, ::GetSysColor(COLOR_BTNFACE));
    const CSize size = m_pictures[i]->GetImageSize();
    // Centres the picture: 24 pixels in a cell of 40 start 8 from the left.
    const CPoint at(cell.left + (cell.Width() - size.cx) / 2, cell.top + (cell.Height() - size.cy) / 2);
    m_pictures[i]->Draw(dc, 0, at, ILD_TRANSPARENT);
    return;
  }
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
  // Copies the bits without converting them: 1.0f is stored as 0x3F800000, not as the integer 1.
  memcpy(words, values, sizeof words);
  const std::string name = std::string(g_folders.Path(CDataFolders::kPar)) + "/" + CMarkerWorkspace::kMoveParamFile;
  return ReadWriteParFile(2, name.c_str(), words, 3, nullptr, 0, 0, nullptr, 0) == 0;
}
