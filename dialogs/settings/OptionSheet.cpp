// The option sheet and its display page.
#include "dialogs/settings/OptionSheet.h"

#include <cstring>

#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "shell/ColorGridPopup.h"

namespace {

// Runs a tabbed option sheet and its display page. The sheet records tab titles as pages are added
// and applies them once the tabs exist; it also makes one font on first request and lends it to
// its pages. The display page turns switch, mark and colour numbers into words of the attribute
// block, with the mode selecting which set of switch and mark words is used. A chosen colour goes
// into the block straight away, while switches and choices wait for OK, which also passes the
// switches to the element filter as a bit mask and saves the block.
constexpr int kPageFontHeight = 13;

// Switch i: its text and its word in the pattern design module.
struct SwitchRow {
  int text;
  int16_t word;
};
// Row i belongs to control kFirstSwitch + i and to bit i of the filter mask, so reordering the
// rows changes both. Word 48 is left out because MarkChoiceWord uses it.
constexpr SwitchRow kSwitchRows[COptionShow::kSwitches] = {
    {846, 25}, {540, 26}, {541, 27}, {542, 28}, {866, 29}, {850, 30}, {851, 31},  {520, 32},  {820, 33},
    {840, 34}, {823, 35}, {856, 36}, {857, 37}, {849, 38}, {528, 39}, {526, 40},  {529, 41},  {530, 42},
    {531, 43}, {532, 44}, {912, 45}, {860, 46}, {861, 47}, {862, 49}, {18463, 700}, {547, 56}, {546, 57},
};
constexpr int kSwitchOwnWords = 24;  // words 700, 701, 702: one per mode
// Indexed by mode; entry 0 only fills the place below mode 1. Switch 0 has word 25 in mode 1, 525
// in mode 2 and 565 in mode 3.
constexpr int16_t kModeOffset[4] = {0, 0, 500, 540};

constexpr int kLineChoiceTexts[3] = {18519, 18520, 18521};
constexpr int kMarkChoiceTexts[4] = {38092, 38093, 38094, 38095};
struct GroupRow {
  int id;
  int text;
};
constexpr GroupRow kGroups[] = {{2062, 18505}, {2063, 527}, {2064, 858}, {2065, 864}, {2066, 865}};

// Colour k (1..10): button, word pair, swatch rectangle in the page's client area.
struct ColourRow {
  int button;
  int16_t word;
  CRect rect;
};
// The words go up in twos because a colour is a 32-bit value in two 16-bit words.
const ColourRow kColourRows[COptionShow::kColours] = {
    {1227, 641, CRect(175, 91, 210, 111)},  {1228, 643, CRect(382, 109, 422, 129)},
    {1225, 645, CRect(175, 157, 210, 177)}, {1234, 647, CRect(175, 181, 210, 201)},
    {1226, 649, CRect(382, 159, 422, 179)}, {1229, 651, CRect(382, 181, 422, 201)},
    {1230, 653, CRect(382, 203, 422, 223)}, {1231, 655, CRect(382, 225, 422, 245)},
    {1232, 657, CRect(382, 247, 422, 267)}, {1233, 659, CRect(382, 293, 422, 313)},
};
constexpr int kColourText = 924;
constexpr int kDefaultCellText = 18014;
constexpr int kCustomCellText = 18015;

bool ValidMode(int mode) { return mode >= COptionShow::kModePattern && mode <= COptionShow::kModeLayout; }

void SetText(CWnd* page, int id, int text, CFont* font) {
  CWnd* w = page->GetDlgItem(id);
  if (w == nullptr) return;
  w->SetWindowText(AfxLoadText(text).GetString());
  if (font) w->SetFont(font);
}

}  // namespace

// ---- COptionSheet

COptionSheet::COptionSheet(const char* caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

COptionSheet::~COptionSheet() = default;

void COptionSheet::AddPageWithTitle(CPropertyPage* page, const char* title) {
  // Read before AddPage, while the count still equals the index the new page will get.
  const int k = GetPageCount();
  if (k < kMaxTitles) {
    // The zeroed row and the limit of kTitleBytes - 1 keep a long title terminated. A null title
    // leaves the row empty, and the tab then keeps its own text.
    std::memset(m_titles[k], 0, kTitleBytes);
    if (title) std::strncpy(m_titles[k], title, kTitleBytes - 1);
  }
  AddPage(page);
}

// The sheet owns the font and the pages only borrow the pointer. A failed attempt is not
// remembered, so the next call tries again.
CFont* COptionSheet::GetPageFont() {
  if (m_pageFont) return m_pageFont.get();
  LOGFONT lf{};
  if (CFont* f = GetFont()) f->GetLogFont(&lf);
  lf.lfHeight = kPageFontHeight;
  auto font = std::make_unique<CFont>();
  if (!font->CreateFontIndirect(&lf)) return nullptr;
  m_pageFont = std::move(font);
  SetFont(m_pageFont.get());
  return m_pageFont.get();
}

BOOL COptionSheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  CWnd* apply = GetDlgItem(ID_APPLY_NOW);
  if (ok && cancel && apply) {
    // No Apply: OK and Cancel move one place to the right.
    CRect cancelRect, applyRect;
    // Both places are read before either button moves; otherwise Cancel's old place would be lost
    // once it had moved.
    cancel->GetWindowRect(&cancelRect);
    apply->GetWindowRect(&applyRect);
    // MoveWindow expects a child's place in the parent's client coordinates, while GetWindowRect
    // gives screen coordinates.
    ScreenToClient(&cancelRect);
    ScreenToClient(&applyRect);
    apply->ShowWindow(SW_HIDE);
    ok->MoveWindow(&cancelRect);
    cancel->MoveWindow(&applyRect);
  }
  CTabCtrl* tabs = GetTabControl();
  // Pages past kMaxTitles have no stored title, so the loop stops at the smaller of the two
  // counts.
  for (int k = 0; k < GetPageCount() && k < kMaxTitles; ++k) {
    char text[kTitleBytes] = {};
    std::memcpy(text, m_titles[k], kTitleBytes - 1);
    if (text[0] != '\0') tabs->SetItemText(k, text);
  }
  return FALSE;
}

// Prefers the sheet's shared font. In any other sheet, or when that font cannot be made, the
// page's own font is created once and reused. Null means that neither could be had, so callers
// have to test for it.
CFont* OptionPageFont(CPropertyPage* page, CFont& own) {
  if (auto* sheet = dynamic_cast<COptionSheet*>(page->GetSheet())) {
    if (CFont* font = sheet->GetPageFont()) return font;
  }
  if (own.GetSafeHandle() == nullptr) {
    LOGFONT lf{};
    if (CFont* f = page->GetFont()) f->GetLogFont(&lf);
    lf.lfHeight = kPageFontHeight;
    if (!own.CreateFontIndirect(&lf)) return nullptr;
  }
  return &own;
}

// ---- COptionShow

IMPLEMENT_DYNAMIC(COptionShow, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionShow, CPropertyPage)
  ON_COMMAND_RANGE(1225, 1234, OnColourButton)
  ON_MESSAGE(WM_COLORGRID_CHOSEN, OnColourChosen)
END_MESSAGE_MAP()

COptionShow::COptionShow() : COptionShow(g_sysAttr, g_elementFilter) {}

COptionShow::COptionShow(CSysAttrBlock& block, CElementFilter& filter)
    : CPropertyPage(IDD), m_block(block), m_filter(filter) {}

COptionShow::~COptionShow() = default;

// Returns -1 for a bad switch or mode, which callers must test before using it as an index. Switch
// 24 steps by one per mode, so mode 3 gives 700 + 3 - 1 = 702; the others add the mode's offset.
int16_t COptionShow::SwitchWord(int i, int mode) {
  if (i < 0 || i >= kSwitches || !ValidMode(mode)) return -1;
  if (i == kSwitchOwnWords) return static_cast<int16_t>(kSwitchRows[i].word + mode - 1);
  return static_cast<int16_t>(kSwitchRows[i].word + kModeOffset[mode]);
}

// The word is 48, 548 or 588 for modes 1 to 3.
int16_t COptionShow::MarkChoiceWord(int mode) {
  return ValidMode(mode) ? static_cast<int16_t>(48 + kModeOffset[mode]) : -1;
}

// Colours count from 1 while the table counts from 0, hence k - 1 here and in the next two
// lookups.
int16_t COptionShow::ColourWord(int k) { return k >= 1 && k <= kColours ? kColourRows[k - 1].word : -1; }
int COptionShow::ColourButton(int k) { return k >= 1 && k <= kColours ? kColourRows[k - 1].button : 0; }
CRect COptionShow::SwatchRect(int k) { return k >= 1 && k <= kColours ? kColourRows[k - 1].rect : CRect(); }

BOOL COptionShow::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CFont* font = OptionPageFont(this, m_font);
  CenterWindow();
  if (font) SetFont(font);
  for (const GroupRow& g : kGroups) SetText(this, g.id, g.text, nullptr);
  for (int i = 0; i < kSwitches; ++i) SetText(this, kFirstSwitch + i, kSwitchRows[i].text, font);
  for (int i = 0; i < 3; ++i) SetText(this, kFirstLineChoice + i, kLineChoiceTexts[i], font);

  for (int i = 0; i < kSwitches; ++i) {
    const int16_t word = SwitchWord(i, m_mode);
    CheckDlgButton(kFirstSwitch + i, word >= 0 && m_block.m_words[word] == 1 ? BST_CHECKED : BST_UNCHECKED);
  }
  // A word outside its group's range checks no button of the group.
  const int16_t line = m_block.m_words[kWordLineChoice];
  // The line choice is one word for all modes, unlike the mark choice below.
  if (line >= 0 && line < 3) CheckRadioButton(kFirstLineChoice, kFirstLineChoice + 2, kFirstLineChoice + line);
  for (int i = 0; i < 4; ++i) SetText(this, kFirstMarkChoice + i, kMarkChoiceTexts[i], nullptr);
  if (const int16_t word = MarkChoiceWord(m_mode); word >= 0) {
    const int16_t mark = m_block.m_words[word];
    if (mark >= 0 && mark < 4) CheckRadioButton(kFirstMarkChoice, kFirstMarkChoice + 3, kFirstMarkChoice + mark);
  }

  for (int k = 1; k <= kColours; ++k) {
    CLabelStatic& swatch = m_swatches[k - 1];
    // A swatch that already has a window is kept; its control id is the colour number k.
    if (!swatch.m_hWnd) swatch.Create("", WS_CHILD | WS_VISIBLE | WS_BORDER, SwatchRect(k), this, static_cast<UINT>(k));
    if (swatch.m_hWnd) {
      swatch.SetSwatchColor(static_cast<COLORREF>(m_block.GetInt(ColourWord(k))));
      ::SetWindowLongPtr(swatch.m_hWnd, GWL_EXSTYLE,
                         ::GetWindowLongPtr(swatch.m_hWnd, GWL_EXSTYLE) | static_cast<LONG_PTR>(WS_EX_STATICEDGE));
    }
    SetText(this, ColourButton(k), kColourText, font);
  }
  // Colour 1 is set up like the rest, then its swatch and button are hidden; its word pair stays
  // untouched.
  if (m_swatches[0].m_hWnd) m_swatches[0].ShowWindow(SW_HIDE);
  if (CWnd* first = GetDlgItem(ColourButton(1))) first->ShowWindow(SW_HIDE);
  return TRUE;
}

void COptionShow::OnColourButton(UINT id) {
  int k = 0;
  // The button ids do not follow the colour order, so the table is searched: 1225 is colour 3, not
  // 1.
  for (int i = 1; i <= kColours && k == 0; ++i)
    if (ColourButton(i) == static_cast<int>(id)) k = i;
  if (k == 0) return;
  // Kept for OnColourChosen, because the handler gets only the colour from the message and not
  // which swatch it is for.
  m_currentSwatch = static_cast<int16_t>(k);
  const COLORREF colour = static_cast<COLORREF>(m_block.GetInt(ColourWord(k)));
  CRect r = SwatchRect(k);
  ClientToScreen(&r);
  const CString def = AfxLoadText(kDefaultCellText), custom = AfxLoadText(kCustomCellText);
  auto* popup = new CColorGridPopup();
  // The pop-up owns itself once made; one that could not be made is ours to free.
  if (!popup->Create(r.CenterPoint(), colour, this, def.GetString(), custom.GetString())) delete popup;
}

LRESULT COptionShow::OnColourChosen(WPARAM colour, LPARAM) {
  // The default cell is no colour: the word keeps the colour it holds rather than
  // taking the pop-up's marker for "default" as one.
  if (static_cast<COLORREF>(colour) == kColorGridDefault) return 0;
  const int k = m_currentSwatch;
  if (k < 1 || k > kColours) return 0;
  const uint32_t value = static_cast<uint32_t>(colour);
  // Changes the block in memory only; the file follows when OnOK saves.
  m_block.SetValue(&value, ColourWord(k));
  m_swatches[k - 1].SetSwatchColor(static_cast<COLORREF>(colour));
  if (m_swatches[k - 1].m_hWnd) m_swatches[k - 1].UpdateWindow();
  return 0;
}

// Bit i of the mask is switch i: with only switches 0 and 3 on, the mask is 1 + 8 = 9. The 27
// switches fit in its 32 bits.
void COptionShow::OnOK() {
  uint32_t mask = 0;
  for (int i = 0; i < kSwitches; ++i) {
    const bool on = IsDlgButtonChecked(kFirstSwitch + i) == BST_CHECKED;
    if (const int16_t word = SwitchWord(i, m_mode); word >= 0) m_block.m_words[word] = on ? 1 : 0;
    if (on) mask |= 1u << i;
  }
  // A group with no button checked keeps its word.
  if (const int line = GetCheckedRadioButton(kFirstLineChoice, kFirstLineChoice + 2); line != 0)
    m_block.m_words[kWordLineChoice] = static_cast<int16_t>(line - kFirstLineChoice);
  if (const int16_t word = MarkChoiceWord(m_mode); word >= 0) {
    if (const int mark = GetCheckedRadioButton(kFirstMarkChoice, kFirstMarkChoice + 3); mark != 0)
      m_block.m_words[word] = static_cast<int16_t>(mark - kFirstMarkChoice);
  }
  m_filter.SetMask(mask);
  m_block.Save();
  CPropertyPage::OnOK();
}

void COptionShow::OnCancel() { CPropertyPage::OnCancel(); }
