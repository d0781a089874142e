#include "layout/MarkSetDlg.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/DialogFont.h"

namespace {

constexpr int32_t kTextSaveFailed = 23203;
constexpr int32_t kTextSettingsDamaged = 23250;
constexpr int32_t kTextBadInterval = 23251;

// A text of the table with its "%s" filled in turn by `a` and `b`.
std::string Filled(int32_t number, const char* a, const char* b = "") {
  char text[512];
  std::snprintf(text, sizeof text, AfxLoadText(number).GetString(), a, b);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CMarkSetDlg, CDialog)

CMarkSetDlg::CMarkSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CMarkSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetLayoutDialogFont(this, m_font);
  // Without the file every value is 0, and the user hears of it.
  // A damaged file is said as such: its values are not shown as if they were taken.
  std::string damaged;
  if (!ReadLayoutSettings(LayoutSettingsPath().c_str(), &m_settings, &damaged))
    AfxMessageBox(damaged.empty() ? "$$14502.par file was lost!" : Filled(kTextSettingsDamaged, damaged.c_str()).c_str(),
                  MB_OK);
  CheckDlgButton(kOnNet, m_settings.onNet == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kRotation, m_settings.rotation == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kBySize, m_settings.bySize == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kByPage, m_settings.byPage == 1 ? BST_CHECKED : BST_UNCHECKED);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(m_settings.horizontalGap));
  SetDlgItemText(kHorizontal, text);
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(m_settings.verticalGap));
  SetDlgItemText(kVertical, text);
  return TRUE;
}

void CMarkSetDlg::OnOK() {
  LayoutSettings s;
  s.onNet = IsDlgButtonChecked(kOnNet) == BST_CHECKED ? 1 : 0;
  s.rotation = IsDlgButtonChecked(kRotation) == BST_CHECKED ? 1 : 0;
  s.bySize = IsDlgButtonChecked(kBySize) == BST_CHECKED ? 1 : 0;
  s.byPage = IsDlgButtonChecked(kByPage) == BST_CHECKED ? 1 : 0;
  // The leading number of each interval, 0 without one; centimetres whatever unit is
  // shown elsewhere.
  // A negative or non-finite interval is refused naming its field; the dialog stays.
  const struct {
    int id;
    const char* field;
    float* gap;
  } gaps[] = {{kHorizontal, "horizontal interval", &s.horizontalGap}, {kVertical, "vertical interval", &s.verticalGap}};
  for (const auto& g : gaps) {
    CString text;
    GetDlgItemText(g.id, text);
    *g.gap = std::strtof(text.GetString(), nullptr);
    if (!IsLayoutInterval(*g.gap)) {
      AfxMessageBox(Filled(kTextBadInterval, g.field, text.GetString()).c_str(), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  m_settings = s;
  m_saveFailed = !WriteLayoutSettings(LayoutSettingsPath().c_str(), s);
  if (m_saveFailed) AfxMessageBox(AfxLoadText(kTextSaveFailed).GetString(), MB_OK | MB_ICONEXCLAMATION);
  CDialog::OnOK();
}
