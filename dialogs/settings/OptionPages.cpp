// The piece, grading and general pages of the option sheet.
#include "dialogs/settings/OptionPages.h"

#include <iterator>
#include <span>

#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/settings/OptionSheet.h"

namespace {

// Ties the controls of three option pages to numbered words of one shared attribute block. Each
// page fills its controls from the words when it opens and writes them back on OK; the piece page
// also writes them on each choice of a button. Boxes are words of 0 or 1, button groups are stored
// as an offset from a base id, and lengths pass through the unit setting in both directions. The
// block is shared by reference, so a stored value is at once visible to its other users, while its
// file changes only on Save.
struct TextRow {
  int id;
  int text;
};

// A row whose control is absent is skipped, so a table may name more ids than the page has.
void SetTexts(CWnd* page, const TextRow* rows, size_t count, CFont* font) {
  for (size_t i = 0; i < count; ++i) {
    CWnd* w = page->GetDlgItem(rows[i].id);
    if (w == nullptr) continue;
    w->SetWindowText(AfxLoadText(rows[i].text).GetString());
    if (font) w->SetFont(font);
  }
}

// The descendants receive only the font's handle, so the font object has to outlive them.
void SetFontOn(CWnd* page, CFont* font) {
  if (font == nullptr) return;
  page->SetFont(font);
  page->SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE, FALSE);
}

CString EditText(CWnd* page, int id) {
  CString text;
  if (CWnd* w = page->GetDlgItem(id)) w->GetWindowText(text);
  // Texts are read as 256-byte fields.
  if (text.GetLength() > 255) text = text.Left(255);
  return text;
}

// The word is the first of the two that hold the float; the conversion to the display unit works
// on a copy, and the block is not changed.
void ShowLength(CWnd* page, int id, const CSysAttrBlock& block, int16_t word, const CUnitSetting& units) {
  float value = block.GetValue(word);
  char text[kLengthTextSize] = {};
  units.FormatDisplayLength(&value, text);
  page->SetDlgItemText(id, text);
}

void StoreFloat(CSysAttrBlock& block, int16_t word, float value) { block.SetValue(&value, word); }

// Only the value 1 counts as checked. A word holding 2 shows an empty box, and WordFromCheck then
// stores 0 for it.
void CheckFromWord(CWnd* page, int id, const CSysAttrBlock& block, int16_t word) {
  page->CheckDlgButton(id, block.m_words[word] == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void WordFromCheck(CWnd* page, int id, CSysAttrBlock& block, int16_t word) {
  block.m_words[word] = page->IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0;
}

// Checks the button when it is one of the group's; a word outside the group's values
// checks none (the group's id range also holds the next group's box).
void CheckChoice(CWnd* page, std::span<const int> group, int button) {
  for (int id : group)
    if (id == button) page->CheckRadioButton(group.front(), group.back(), button);
}

// The ids have gaps: 2321 carries a text of its own and is no arrow choice, so word 10 takes the
// values 0 to 3, 6 and 7. Listing the ids lets CheckChoice turn down 4 and 5.
constexpr int kArrowButtons[] = {2317, 2318, 2319, 2320, 2323, 2324};
constexpr int kDirectionButtons[] = {2325, 2326, 2328, 2329};
constexpr int kLengthButtons[] = {2338, 2339, 2340};
constexpr int kSaveButtons[] = {1032, 1033};

// ---- the piece page's controls

constexpr TextRow kPartTexts[] = {
    {2317, 831}, {2318, 832}, {2319, 833}, {2320, 834}, {2323, 835},  {2324, 18376}, {2316, 18375},
    {2325, 827}, {2326, 828}, {2328, 829}, {2329, 830}, {2321, 18378}, {2338, 838},  {2339, 836},
    {2340, 837}, {2327, 18377}, {2330, 824}, {2342, 848}, {2344, 849},
};
constexpr int kPartCaption = 18503;
constexpr int kLabelRatio = 836, kLabelLength = 806;

// ---- the grading page

struct WordRow {
  int id;
  int text;
  int16_t word;
};
constexpr WordRow kGradingRows[] = {
    {2029, 38051, 65}, {2030, 38052, 66}, {2031, 38053, 67}, {2032, 38056, 68}, {2033, 38057, 69}, {2034, 38099, 8},
};

// ---- the general page

constexpr WordRow kGeneralChecks[] = {
    {2029, 1163, 0}, {2030, 1162, 1}, {2031, 18511, 61}, {2032, 18517, 6},
    {2033, 18522, 9}, {2034, 18523, 751}, {2035, 18524, 752},
};
constexpr TextRow kGeneralTexts[] = {
    {2401, 18504}, {2402, 18513}, {1032, 18514}, {1033, 18515}, {1061, 18516}, {1059, 513}, {1060, 514},
};
constexpr int16_t kWordSaveChoice = 62;

}  // namespace

// A null text gives an empty string. Only the part from the bracket on is dropped, so "Name
// (note)" becomes "Name " with its space, and a text that begins with a bracket becomes empty.
CString TextBeforeBracket(const char* text) {
  CString s(text ? text : "");
  const int bracket = s.Find('(');
  return bracket >= 0 ? s.Left(bracket) : s;
}

// ---- COptionPart

IMPLEMENT_DYNAMIC(COptionPart, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionPart, CPropertyPage)
  ON_COMMAND_RANGE(COptionPart::kFirstArrow, COptionPart::kLastArrow, OnChoice)
  ON_COMMAND_RANGE(COptionPart::kFirstDirection, COptionPart::kLastDirection, OnChoice)
  ON_COMMAND_RANGE(COptionPart::kFirstLength, COptionPart::kLastLength, OnChoice)
END_MESSAGE_MAP()

COptionPart::COptionPart() : COptionPart(g_sysAttr, g_unitSetting) {}
// Only references are kept, so the block and the units must outlive the page.
COptionPart::COptionPart(CSysAttrBlock& block, CUnitSetting& units)
    : CPropertyPage(IDD, kPartCaption), m_block(block), m_units(units) {}

BOOL COptionPart::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetFontOn(this, OptionPageFont(this, m_font));
  SetTexts(this, kPartTexts, std::size(kPartTexts), nullptr);
  SetWindowText(AfxLoadText(kPartCaption).GetString());
  // Word 11 counts from 1. A 0 would lead to id 2324, which is an arrow button, and leave the
  // direction group without a check, so it becomes 1 before the values are shown.
  if (m_block.m_words[11] == 0) m_block.m_words[11] = 1;
  ShowValues();
  return TRUE;
}

// Each group's base id plus its word gives the button: word 10 at 6 checks 2323, word 11 at 4
// checks 2328.
void COptionPart::ShowValues() {
  CheckChoice(this, kArrowButtons, kFirstArrow + m_block.m_words[10]);
  CheckChoice(this, kDirectionButtons, kFirstDirection - 1 + m_block.m_words[11]);
  CheckChoice(this, kLengthButtons, kFirstLength + m_block.m_words[12]);
  ShowLength(this, kEdit13, m_block, 13, m_units);
  CWnd* label = GetDlgItem(kLabel15);
  CWnd* edit = GetDlgItem(kEdit15);
  // Word 12 decides what edit 15 means: 0 hides it, 1 shows a plain ratio and 2 a length. For
  // other values the label and edit stay as they are.
  switch (m_block.m_words[12]) {
    case 0:
      if (label) label->ShowWindow(SW_HIDE);
      if (edit) edit->ShowWindow(SW_HIDE);
      break;
    case 1: {
      SetDlgItemText(kLabel15, AfxLoadText(kLabelRatio).GetString());
      float value = m_block.GetValue(15);
      char text[kLengthTextSize] = {};
      // A ratio has no unit, so it is formatted without the conversion that the lengths get.
      m_units.FormatLengthAsIs(&value, text);
      SetDlgItemText(kEdit15, text);
      if (label) label->ShowWindow(SW_SHOW);
      if (edit) edit->ShowWindow(SW_SHOW);
      break;
    }
    case 2:
      SetDlgItemText(kLabel15, AfxLoadText(kLabelLength).GetString());
      ShowLength(this, kEdit15, m_block, 15, m_units);
      if (label) label->ShowWindow(SW_SHOW);
      if (edit) edit->ShowWindow(SW_SHOW);
      break;
    default:
      break;
  }
  ShowLength(this, kEdit17, m_block, 17, m_units);
  ShowLength(this, kEdit19, m_block, 19, m_units);
}

// Copies all the controls into the block in memory; it does not save the file.
void COptionPart::Store() {
  // A group with no button checked keeps its word.
  if (const int b = GetCheckedRadioButton(kFirstArrow, kLastArrow); b != 0) m_block.m_words[10] = static_cast<int16_t>(b - kFirstArrow);
  // The base is one below the first id, as in ShowValues: button 2328 gives 2328 - 2324 = 4.
  if (const int b = GetCheckedRadioButton(kFirstDirection, kLastDirection); b != 0)
    m_block.m_words[11] = static_cast<int16_t>(b - (kFirstDirection - 1));
  // Has to come before edit 15 is read, because the new word 12 decides how that text is parsed.
  if (const int b = GetCheckedRadioButton(kFirstLength, kLastLength); b != 0) m_block.m_words[12] = static_cast<int16_t>(b - kFirstLength);
  StoreFloat(m_block, 13, m_units.ParseLength(EditText(this, kEdit13).GetString()));
  const CString fifteen = EditText(this, kEdit15);
  // Choice 1 takes the number as typed; otherwise the text is a length in the display unit and is
  // converted to centimetres.
  StoreFloat(m_block, 15, m_block.m_words[12] == 1 ? CUnitSetting::ParseFloat(fifteen.GetString())
                                                   : m_units.ParseLength(fifteen.GetString()));
  StoreFloat(m_block, 17, m_units.ParseLength(EditText(this, kEdit17).GetString()));
  StoreFloat(m_block, 19, m_units.ParseLength(EditText(this, kEdit19).GetString()));
}

void COptionPart::OnChoice(UINT id) {
  Store();
  // Only the length group changes what edit 15 shows, so the other groups need no redraw. Store
  // has already run, so ShowValues sees the new choice.
  if (static_cast<int>(id) >= kFirstLength && static_cast<int>(id) <= kLastLength) ShowValues();
}

void COptionPart::OnOK() {
  Store();
  m_block.Save();
  CPropertyPage::OnOK();
}

// ---- COptionGrading

IMPLEMENT_DYNAMIC(COptionGrading, CPropertyPage)

COptionGrading::COptionGrading() : COptionGrading(g_sysAttr) {}
COptionGrading::COptionGrading(CSysAttrBlock& block) : CPropertyPage(IDD), m_block(block) {}

BOOL COptionGrading::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetFontOn(this, OptionPageFont(this, m_font));
  for (const WordRow& r : kGradingRows) {
    SetDlgItemText(r.id, AfxLoadText(r.text).GetString());
    CheckFromWord(this, r.id, m_block, r.word);
  }
  return TRUE;
}

void COptionGrading::OnOK() {
  // Goes through the same rows as OnInitDialog, so a new option needs only a new row in
  // kGradingRows.
  for (const WordRow& r : kGradingRows) WordFromCheck(this, r.id, m_block, r.word);
  CPropertyPage::OnOK();
}

// ---- COptionGeneral

IMPLEMENT_DYNAMIC(COptionGeneral, CPropertyPage)

COptionGeneral::COptionGeneral() : COptionGeneral(g_sysAttr, g_unitSetting) {}
COptionGeneral::COptionGeneral(CSysAttrBlock& block, CUnitSetting& units)
    : CPropertyPage(IDD), m_block(block), m_units(units) {}

BOOL COptionGeneral::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetFontOn(this, OptionPageFont(this, m_font));
  SetTexts(this, kGeneralTexts, std::size(kGeneralTexts), nullptr);
  for (const WordRow& r : kGeneralChecks) {
    // This string must stay alive until the text is set, since GetString gives only a pointer into
    // it.
    const CString text = AfxLoadText(r.text);
    // The two dialog names carry a note in brackets that the box leaves out.
    SetDlgItemText(r.id, r.word <= 1 ? TextBeforeBracket(text.GetString()).GetString() : text.GetString());
    CheckFromWord(this, r.id, m_block, r.word);
  }
  // Word 62 holds 0 for button 1032 and 1 for 1033; other values check neither.
  CheckChoice(this, kSaveButtons, 1032 + m_block.m_words[kWordSaveChoice]);
  ShowLength(this, kEditWord2, m_block, 2, m_units);
  ShowLength(this, kEditWord4, m_block, 4, m_units);
  return TRUE;
}

void COptionGeneral::OnOK() {
  for (const WordRow& r : kGeneralChecks) WordFromCheck(this, r.id, m_block, r.word);
  // With neither button checked, b is 0 and the word keeps its value, even one outside 0 and 1.
  if (const int b = GetCheckedRadioButton(1032, 1033); b != 0) m_block.m_words[kWordSaveChoice] = static_cast<int16_t>(b - 1032);
  StoreFloat(m_block, 2, m_units.ParseLength(EditText(this, kEditWord2).GetString()));
  StoreFloat(m_block, 4, m_units.ParseLength(EditText(this, kEditWord4).GetString()));
  // Comes after the last store, so that the file receives all the values of this page.
  m_block.Save();
  CPropertyPage::OnOK();
}
