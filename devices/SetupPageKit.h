// What the device set-up pages share: the port-setting lists, control text access,
// numbers read from texts as the pages read them, and the sheets' common set-up.
#pragma once
#include "platform/core/String.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PropertySheet.h"

namespace SetupPages {

// List contents of the port settings.
extern const char* const kBaudRates[15];
extern const char* const kDataBits[5];
extern const char* const kParities[5];
extern const char* const kStopBits[3];
extern const char* const kFlows[3];

// Empties the combo box of `id` on `page` and fills it; nothing chosen.
void FillCombo(CWnd* page, int id, const char* const* items, int count);
template <size_t N>
void FillCombo(CWnd* page, int id, const char* const (&items)[N]) {
  FillCombo(page, id, items, static_cast<int>(N));
}
// The port-setting lists 2060 to 2064 and 2067, with the ports given.
void FillPortLists(CWnd* page, const char* const* ports, int portCount);

// The combo box of `id` on `page` as a control object for one scope.
class ComboOn {
 public:
  ComboOn(CWnd* page, int id) { m_box.Attach(::GetDlgItem(page->m_hWnd, id)); }
  ~ComboOn() { m_box.Detach(); }
  ComboOn(const ComboOn&) = delete;
  ComboOn& operator=(const ComboOn&) = delete;
  CComboBox* operator->() { return &m_box; }
  CComboBox& operator*() { return m_box; }

 private:
  CComboBox m_box;
};
// The chosen entry's text of a combo box (empty when none is chosen).
CString ComboChosen(CWnd* page, int id);

// Shows a record's text in the editable list `id`: the entry it names is chosen, an
// empty text shows `whenEmpty` instead, and a text no entry names stays as typed.
void ShowListText(CWnd* page, int id, const CString& text, const char* whenEmpty);

CString ItemText(const CWnd* page, int id);
void SetItemText(CWnd* page, int id, const char* text);
// Leading decimal number of a text (0 when it has none), as the pages read numbers.
int TextToInt(const CString& text);
double TextToDouble(const CString& text);
// A whole text that is a finite number; false for empty text and trailing rubbish.
bool ParseNumber(const CString& text, double* out);

// Message boxes of the pages: text and caption given by text number or text.
int Box(const char* text, const char* caption, UINT type);
int Box(int textNumber, int captionNumber, UINT type);

// Relabels the tabs that exist.
void SetTabTexts(CPropertySheet* sheet, const int* textNumbers, int count);

}  // namespace SetupPages
