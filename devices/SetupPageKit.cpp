// The device set-up pages' shared helpers; see SetupPageKit.h.
#include "devices/SetupPageKit.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"

namespace SetupPages {

const char* const kBaudRates[15] = {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
                                    "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
const char* const kDataBits[5] = {"4", "5", "6", "7", "8"};
// CSerialReader::ParityCode compares these spellings: a changed "Odd" would read there as no
// parity, just as "None" does.
const char* const kParities[5] = {"Even", "Mark", "None", "Odd", "Space"};
const char* const kStopBits[3] = {"1", "1.5", "2"};
const char* const kFlows[3] = {"Hardware", "Xon \\ Xoff", "None"};

void FillCombo(CWnd* page, int id, const char* const* items, int count) {
  HWND box = ::GetDlgItem(page->m_hWnd, id);
  // A page without this control is skipped, so FillPortLists also serves pages that show only some
  // of the lists.
  if (!box) return;
  ::SendMessage(box, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < count; ++i) ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
}

void FillPortLists(CWnd* page, const char* const* ports, int portCount) {
  FillCombo(page, 2060, ports, portCount);
  FillCombo(page, 2061, kBaudRates);
  FillCombo(page, 2062, kDataBits);
  FillCombo(page, 2063, kParities);
  FillCombo(page, 2067, kStopBits);
  FillCombo(page, 2064, kFlows);
}

CString ComboChosen(CWnd* page, int id) {
  ComboOn box(page, id);
  CString text;
  const int at = box->GetCurSel();
  // GetCurSel is negative when no entry is chosen; the text then stays empty, whatever the edit
  // field shows.
  if (at >= 0) box->GetLBText(at, text);
  return text;
}

void ShowListText(CWnd* page, int id, const CString& text, const char* whenEmpty) {
  const char* shown = text.IsEmpty() ? whenEmpty : text.GetString();
  ComboOn box(page, id);
  const int at = box->FindStringExact(-1, shown);
  if (at >= 0) {
    box->SetCurSel(at);
  } else {
    // Clearing the choice also clears the edit field, so the free text has to be written after it.
    box->SetCurSel(-1);
    SetItemText(page, id, shown);
  }
}

CString ItemText(const CWnd* page, int id) {
  CString text;
  page->GetDlgItemText(id, text);
  return text;
}

void SetItemText(CWnd* page, int id, const char* text) { page->SetDlgItemText(id, text); }

int TextToInt(const CString& text) {
  const long v = std::strtol(text.GetString(), nullptr, 10);
  // Clamped because long can be wider than int: "3000000000" gives 2147483647. The lower bound is
  // one above the smallest int, so the result can always be negated.
  return v > 2147483647L ? 2147483647 : v < -2147483647L ? -2147483647 : static_cast<int>(v);
}

double TextToDouble(const CString& text) { return std::strtod(text.GetString(), nullptr); }

bool ParseNumber(const CString& text, double* out) {
  const char* s = text.GetString();
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  const double v = std::strtod(s, &end);
  if (end == s || errno == ERANGE || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // Only blanks and tabs may follow the number: "12.5 " passes, "12.5mm" does not, and *out then
  // keeps its old value.
  if (*end) return false;
  *out = v;
  return true;
}

int Box(const char* text, const char* caption, UINT type) { return MessageBox(text, caption, type); }

int Box(int textNumber, int captionNumber, UINT type) {
  // The loaded texts are temporaries that live until MessageBox returns, so their pointers stay
  // good; caption number 0 gives an empty caption.
  return MessageBox(AfxLoadText(textNumber).GetString(), captionNumber ? AfxLoadText(captionNumber).GetString() : "",
                    type);
}

void SetTabTexts(CPropertySheet* sheet, const int* textNumbers, int count) {
  CTabCtrl* tab = sheet->GetTabControl();
  for (int i = 0; i < count && i < tab->GetItemCount(); ++i) tab->SetItemText(i, AfxLoadText(textNumbers[i]).GetString());
}

}  // namespace SetupPages
