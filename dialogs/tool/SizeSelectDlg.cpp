// The size selection dialog; see SizeSelectDlg.h.
#include "dialogs/tool/SizeSelectDlg.h"

#include <algorithm>

#include "studio/StudioController.h"
#include "dialogs/tool/ToolDialog.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"

namespace {
// Lets the user tick main pieces in a list that may be longer than the ten boxes on screen.
// OnInitDialog builds m_ids, m_names and m_checked with one entry per piece at the same index, and
// the boxes are only a window onto them that starts at m_top. ShowList copies entries to the boxes
// and KeepStates copies the ticks back, so KeepStates has to run before m_top moves or the choice
// is collected. OnOK turns the ticks into m_result and the pattern's list.
constexpr int kTextCaptionCurrent = 38041;
constexpr int kTextCaptionGiven = 19010;
constexpr int kTextCheckAll = 920;
constexpr int kTextClear = 921;
constexpr int kTextOk = 901;
constexpr int kTextCancel = 902;
}  // namespace

IMPLEMENT_DYNAMIC(CSizeSelectDlg, CDialog)

BEGIN_MESSAGE_MAP(CSizeSelectDlg, CDialog)
  ON_WM_VSCROLL()
  ON_BN_CLICKED(CSizeSelectDlg::kCheckAll, OnCheckAll)
  ON_BN_CLICKED(CSizeSelectDlg::kClear, OnClear)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSizeSelectDlg::CSizeSelectDlg(CWnd* parent) : CDialog(IDD, parent) {}

CPatternData* CSizeSelectDlg::Pattern() const {
  // Only mode 2 uses the caller's pattern; otherwise the result is null while the controller has
  // no model, and callers test for that.
  if (m_mode == 2) return m_pattern;
  const CPatternModel* model = g_designController.GetModel();
  return model != nullptr ? model->GetPatternData() : nullptr;
}

int32_t CSizeSelectDlg::ProtectedPiece() const {
  const CPatternData* data = Pattern();
  if (data == nullptr) return 0;
  return m_mode == 2 ? data->GetMasterPiece() : data->GetPieceTable().GetCurrentPiece();
}

BOOL CSizeSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  m_ids.clear();
  m_names.RemoveAll();
  if (const CPatternData* data = Pattern()) {
    const CPieceTable& table = data->GetPieceTable();
    for (int p = 1; p <= table.GetPieceCount(); ++p) {
      const int id = table.GetPieceIdAt(p);
      // A piece with a parent is not a main piece and gets no entry, so list indexes can differ
      // from table positions, which start at 1.
      if (table.GetPieceParent(id) > 0) continue;
      CString name;
      table.GetPieceName(id, name);
      m_ids.push_back(id);
      m_names.Add(name);
    }
  }
  m_count = static_cast<int32_t>(m_ids.size());
  m_checked.assign(m_ids.size(), 1);
  // A count above 0 also proves that Pattern() was not null, which the next line depends on.
  if (m_count > 0 && m_mode == 1) {
    const CIntArray& chosen = Pattern()->GetExtraIds();
    // An empty stored list leaves all entries checked, as assigned above.
    if (chosen.GetSize() > 0) {
      for (size_t i = 0; i < m_ids.size(); ++i) {
        bool in = false;
        for (int k = 0; k < chosen.GetSize() && !in; ++k) in = chosen.GetAt(k) == m_ids[i];
        m_checked[i] = in ? 1 : 0;
      }
    }
  }
  m_top = 0;
  // The last top position that still fills the boxes: 14 pieces give 4, and 10 or fewer give 0, so
  // the list cannot scroll.
  m_maxTop = std::max(m_count - kBoxes, 0);
  ::SendMessage(::GetDlgItem(m_hWnd, kBar), SBM_SETRANGE, 0, m_maxTop);
  ShowList();
  SetDlgItemText(kCheckAll, AfxLoadText(kTextCheckAll));
  SetDlgItemText(kClear, AfxLoadText(kTextClear));
  SetDlgItemText(IDOK, AfxLoadText(kTextOk));
  SetDlgItemText(IDCANCEL, AfxLoadText(kTextCancel));
  SetWindowText(AfxLoadText(m_mode == 2 ? kTextCaptionGiven : kTextCaptionCurrent));
  CenterWindow();
  return TRUE;
}

void CSizeSelectDlg::ShowList() {
  const int32_t kept = ProtectedPiece();
  for (int k = 0; k < kBoxes; ++k) {
    const int i = m_top + k;
    const HWND box = ::GetDlgItem(m_hWnd, kFirstBox + k);
    if (i < m_count) {
      SetDlgItemText(kFirstBox + k, m_names[i]);
      CheckDlgButton(kFirstBox + k, m_checked[static_cast<size_t>(i)] != 0 ? BST_CHECKED : BST_UNCHECKED);
      ::EnableWindow(box, m_ids[static_cast<size_t>(i)] != kept);
    } else {
      // Boxes past the end of the list are blanked and disabled, so a short list leaves no stale
      // names.
      SetDlgItemText(kFirstBox + k, "");
      CheckDlgButton(kFirstBox + k, BST_UNCHECKED);
      ::EnableWindow(box, false);
    }
  }
}

void CSizeSelectDlg::KeepStates() {
  for (int k = 0; k < kBoxes && m_top + k < m_count; ++k)
    m_checked[static_cast<size_t>(m_top + k)] = IsDlgButtonChecked(kFirstBox + k) != 0 ? 1 : 0;
}

void CSizeSelectDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  // The boxes are about to show other entries, so their ticks are saved under the old m_top.
  KeepStates();
  int top = m_top;
  switch (code) {
    case SB_LINEUP: top = std::max(top - 1, 0); break;
    case SB_LINEDOWN: top = std::min(top + 1, m_maxTop); break;
    case SB_PAGEUP: top = std::max(top - 5, 0); break;
    case SB_PAGEDOWN: top = std::min(top + 5, m_maxTop); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = std::clamp(static_cast<int>(pos), 0, m_maxTop); break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = m_maxTop; break;
    default: break;
  }
  m_top = top;
  ShowList();
  ::SendMessage(::GetDlgItem(m_hWnd, kBar), SBM_SETPOS, static_cast<WPARAM>(m_top), TRUE);
  (void)bar;
}

// Every piece is checked. The protected piece's box cannot be ticked again by hand,
// so Check all never takes it out of the choice.
void CSizeSelectDlg::OnCheckAll() {
  // No KeepStates is needed, as each entry is overwritten, including those scrolled out of view.
  std::fill(m_checked.begin(), m_checked.end(), 1);
  ShowList();
}

void CSizeSelectDlg::OnClear() {
  const int32_t master = Pattern() != nullptr ? Pattern()->GetMasterPiece() : 0;
  // In mode 2 the master piece stays checked, since its disabled box could not be ticked again.
  for (size_t i = 0; i < m_ids.size(); ++i) m_checked[i] = (m_mode == 2 && m_ids[i] == master) ? 1 : 0;
  ShowList();
}

void CSizeSelectDlg::OnOK() {
  // Ticks made since the last scroll exist only in the boxes until now.
  KeepStates();
  m_result.RemoveAll();
  std::vector<int32_t> chosen;
  for (size_t i = 0; i < m_ids.size(); ++i) {
    // An id that occurs twice in the list is taken once, at its first checked place.
    if (m_checked[i] == 0 || std::find(chosen.begin(), chosen.end(), m_ids[i]) != chosen.end()) continue;
    chosen.push_back(m_ids[i]);
    m_result.Add(m_ids[i]);
  }
  if (CPatternData* data = Pattern()) data->SetExtraIds(static_cast<int>(chosen.size()), chosen.data());
  CDialog::OnOK();
}

void CSizeSelectDlg::OnDestroy() {
  // The working lists go with the window; m_result is left for the caller to read.
  m_checked.clear();
  m_ids.clear();
  CDialog::OnDestroy();
}
