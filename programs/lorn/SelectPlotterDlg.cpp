/*
 * Lets the user edit the list of served plotters and writes it back into the device file. Opening
 * the dialog loads the file, fills both list boxes and starts m_servedNames from the pruned,
 * sorted list. Add and Remove then change m_servedNames and the served box together, so the two
 * must stay in step. Nothing reaches the file until OK, which loads it again, replaces the served
 * list and saves; Cancel leaves it as it was.
 */
#include "programs/lorn/SelectPlotterDlg.h"

#include <algorithm>

#include "devices/DevManager.h"
#include "platform/sys/MessageBox.h"
#include "programs/lorn/LornText.h"

BEGIN_MESSAGE_MAP(CSelectPlotterDlg, CDialog)
  ON_BN_CLICKED(CSelectPlotterDlg::kAdd, OnAdd)
  ON_BN_CLICKED(CSelectPlotterDlg::kDelete, OnRemove)
  ON_CONTROL(LBN_SETFOCUS, CSelectPlotterDlg::kOffered, OnOfferedFocus)
  ON_CONTROL(LBN_SETFOCUS, CSelectPlotterDlg::kServed, OnServedFocus)
END_MESSAGE_MAP()

namespace {

constexpr int kTextCaption = 55014, kTextOffered = 55015, kTextServed = 55016, kTextAdd = 917, kTextDelete = 815,
              kTextOk = 901, kTextCancel = 902;

// Case is ignored, so "cutter" and "Cutter" are one plotter throughout this dialog.
bool Contains(const std::vector<CString>& names, const CString& name) {
  return std::any_of(names.begin(), names.end(), [&](const CString& n) { return n.CompareNoCase(name) == 0; });
}

}  // namespace

std::vector<CString> CSelectPlotterDlg::OfferedPlotters(const CDevManager& devices) {
  std::vector<CString> out;
  for (int i = 0; i < devices.GetUserPlotterCount(); ++i) {
    const CPlotter* p = devices.GetUserPlotter(i);
    if (p != nullptr && p->m_name.CompareNoCase("PRINT") != 0) out.push_back(p->m_name);
  }
  return out;
}

// A kept name retains the spelling of the served list: "cutter" stays "cutter" when the record
// says "Cutter".
std::vector<CString> CSelectPlotterDlg::PrunedServed(const CDevManager& devices) {
  std::vector<CString> found;
  for (int i = 0; i < devices.GetUserPlotterCount(); ++i)
    if (const CPlotter* p = devices.GetUserPlotter(i)) found.push_back(p->m_name);
  std::vector<CString> out;
  for (const CString& name : devices.m_extraPlotterNames)
    if (Contains(found, name)) out.push_back(name);
  return out;
}

// The sort is stable, so of names that differ only in case the first given survives: pen, Cutter,
// Pen, b becomes b, Cutter, pen.
std::vector<CString> CSelectPlotterDlg::SortedUnique(std::vector<CString> names) {
  std::stable_sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  std::vector<CString> out;
  for (const CString& n : names)
    if (!Contains(out, n)) out.push_back(n);
  return out;
}

void CSelectPlotterDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kOffered, m_offered);
  DDX_Control(dx, kServed, m_served);
}

BOOL CSelectPlotterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LornText(kTextCaption));
  const std::pair<UINT, int> texts[] = {{kOfferedLabel, kTextOffered}, {kServedLabel, kTextServed}, {kAdd, kTextAdd},
                                        {kDelete, kTextDelete},        {IDOK, kTextOk},            {IDCANCEL, kTextCancel}};
  for (const auto& [id, number] : texts)
    if (CWnd* w = GetDlgItem(id)) w->SetWindowText(LornText(number));
  GetDlgItem(kAdd)->EnableWindow(FALSE);
  GetDlgItem(kDelete)->EnableWindow(FALSE);

  CDevManager devices;
  if (devices.LoadDeviceFile()) {
    for (const CString& name : OfferedPlotters(devices)) m_offered.AddString(name);
    m_servedNames = SortedUnique(PrunedServed(devices));
    for (const CString& name : m_servedNames) m_served.AddString(name);
  }
  return TRUE;
}

// Only focus on a list box switches the buttons, so Add stays enabled when clicking it takes the
// focus from the list.
void CSelectPlotterDlg::OnOfferedFocus() {
  GetDlgItem(kAdd)->EnableWindow(TRUE);
  GetDlgItem(kDelete)->EnableWindow(FALSE);
}

void CSelectPlotterDlg::OnServedFocus() {
  GetDlgItem(kDelete)->EnableWindow(TRUE);
  GetDlgItem(kAdd)->EnableWindow(FALSE);
}

void CSelectPlotterDlg::OnAdd() {
  const int at = m_offered.GetCurSel();
  if (at < 0) return;
  CString name;
  m_offered.GetText(at, name);
  if (Contains(m_servedNames, name)) return;
  m_servedNames.push_back(name);
  m_served.AddString(name);
}

void CSelectPlotterDlg::OnRemove() {
  const int at = m_served.GetCurSel();
  if (at < 0) return;
  CString name;
  // The name is read before the row goes, since afterwards the index would mean another row or
  // none.
  m_served.GetText(at, name);
  m_served.DeleteString(static_cast<UINT>(at));
  std::erase_if(m_servedNames, [&](const CString& n) { return n.CompareNoCase(name) == 0; });
}

void CSelectPlotterDlg::OnOK() {
  // A fresh load means the other settings written back are those in the file now, not those from
  // when the dialog opened.
  CDevManager devices;
  // Saving a manager that read nothing would put the defaults over every device
  // setting: the list is kept until the file can be read again.
  if (!devices.LoadDeviceFile()) {
    AfxMessageBox("The device file can not be read: the plotter list was not saved.", MB_OK | MB_ICONWARNING);
    return;
  }
  const std::vector<CString> served = SortedUnique(m_servedNames);
  devices.m_extraPlotterNames = served;
  // On a failed save the dialog stays open with the user's choices, and m_saved keeps its former
  // value.
  if (!devices.SaveDeviceFile()) return;  // the save told why
  m_saved = served;
  EndDialog(IDOK);
}
