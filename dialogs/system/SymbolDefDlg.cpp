// The symbol definition dialog; see SymbolDefDlg.h.
#include "dialogs/system/SymbolDefDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ByteSpan.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "dialogs/tool/LibraryNameDlg.h"
#include "dialogs/tool/ToolDialog.h"
#include "draw/DevicePainter.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Builds a symbol from single primitives held in a bar of buttons, where record 0 is the whole
// symbol and each later record is one part. Adding, removing or applying changes the bar, then
// Recompose builds record 0 again from the parts and Refresh brings the fields and the preview up
// to date. A click on a part passes from the dialog's OnCommand to the bar, which selects it and
// sends a message back that leads to Refresh. Saving writes record 0 to a library file.
constexpr int kTextCaption = 18161;
constexpr int kTextCheck = 18216;
constexpr int kTextApply = 18162;
constexpr int kTextSave = 18163;
constexpr int kTextNoPrimitive = 32530;  // "Add a primitive to the symbol before saving it."
constexpr int kTextFivePrimitives = 32531;  // "A symbol holds at most five primitives."
constexpr int kTextWholeSymbol = 32532;     // "Symbol"
constexpr int kLabels[3] = {2103, 2163, 2105};
constexpr int kBarButtonHeight = 22;

// The starting values of one primitive kind. offered says which of the three parameter fields the
// user may edit.
struct KindRow {
  uint8_t flag;
  float header2;  // the second header value (the first is 0)
  float params[3];
  bool offered[3];
};
// Kinds 1 to 14: flag, header, first parameters and the fields offered.
constexpr KindRow kKindRows[14] = {
    {0, 0, {1, 0, 0}, {true, false, false}},       {0, 0, {1, 0, 0}, {true, false, false}},
    {0, 0, {1, 0, 0}, {true, false, false}},       {0, 0, {1, 0, 0}, {true, false, false}},
    {1, 1, {1, 0.2f, 1}, {false, true, true}},     {1, 1, {1, 0.2f, 1}, {false, true, true}},
    {1, 1, {1, 1, 1}, {false, true, true}},        {1, 1, {1, 1, 1}, {false, true, true}},
    {0, 0, {1, 0, 0}, {true, false, false}},       {1, 1, {1, 0, 0}, {true, false, false}},
    {1, 1, {1, 60, 0}, {true, true, false}},       {1, 1, {0, 1, 0.8f}, {true, true, true}},
    {1, 1, {1, 1, 0.2f}, {false, true, true}},     {1, 1, {1, 1, 0.2f}, {false, true, true}},
};
// Kinds count from 1 and the table from 0: kind 11 is kKindRows[10], with parameters 1, 60 and 0.
// Any other kind, such as the 0 of an empty entry, gives null.
const KindRow* RowOf(int kind) { return kind >= 1 && kind <= 14 ? &kKindRows[kind - 1] : nullptr; }

std::string Length(float cm) {
  char text[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&cm, text);
  return text;
}
// Unlike Length, this formats the number as it stands, which suits a value that is not a length.
std::string Plain(float v) {
  char text[kLengthTextSize] = {};
  g_unitSetting.FormatLengthAsIs(&v, text);
  return text;
}

}  // namespace

// Unpacks one stored record. The order and widths of the reads have to match the writes in
// SetSymbolEntry; an index out of range gives a default entry.
SymbolEntry GetSymbolEntry(const CSymbolData& s, int index) {
  SymbolEntry e;
  if (index < 0 || index >= CSymbolData::kRecordCount) return e;
  CByteReader r(s.m_records[index], CSymbolData::kRecordSize);
  r.ReadI16(e.kind, "kind");
  r.ReadU8(e.flag, "flag");
  r.ReadU8(e.checked, "check");
  for (float& p : e.params) r.ReadF32(p, "parameter");
  return e;
}

void SetSymbolEntry(CSymbolData& s, int index, const SymbolEntry& e) {
  if (index < 0 || index >= CSymbolData::kRecordCount) return;
  CByteWriter w;
  w.WriteI16(e.kind);
  w.WriteU8(e.flag);
  w.WriteU8(e.checked);
  for (float p : e.params) w.WriteF32(p);
  // kRecordSize bytes are copied whatever was written above, so the fields of an entry must fill
  // at least that many.
  std::memcpy(s.m_records[index], w.Data(), CSymbolData::kRecordSize);
}

// Makes a symbol holding one primitive with its kind's starting values. Kind 5 gets flag 1, second
// header value 1 and parameters 1, 0.2 and 1. A kind outside the table still gives one entry, with
// a first parameter of 1.
CSymbolData MakePrimitiveRecord(int kind) {
  CSymbolData s;
  const KindRow* row = RowOf(kind);
  s.m_scale = 1.0f;
  s.m_kind = CSymbolItem::kKindSystem;
  s.m_count = 1;
  SymbolEntry e;
  e.kind = static_cast<int16_t>(kind);
  e.params[0] = 1.0f;
  if (row != nullptr) {
    s.m_origin[1] = row->header2;
    e.flag = row->flag;
    std::copy(std::begin(row->params), std::end(row->params), e.params);
  }
  SetSymbolEntry(s, 0, e);
  return s;
}

void OfferedFields(int kind, bool offered[3]) {
  const KindRow* row = RowOf(kind);
  for (int i = 0; i < 3; ++i) offered[i] = row != nullptr && row->offered[i];
}

// ---- the part bar

bool CSymbolPartBar::Attach(CWnd* dialog, int id) {
  m_dialog = dialog;
  CWnd* placeholder = dialog->GetDlgItem(id);
  if (placeholder == nullptr) return false;
  placeholder->GetWindowRect(&m_area);
  // The buttons become children of the dialog, so the area is needed in its client coordinates,
  // not the screen's. The placeholder only marks the place and is then hidden.
  dialog->ScreenToClient(&m_area);
  placeholder->ShowWindow(SW_HIDE);
  return true;
}

void CSymbolPartBar::AddButton(const char* text, const CSymbolData& record) {
  if (m_dialog == nullptr || Count() >= kMostButtons) return;
  Part p;
  p.button = std::make_unique<CButton>();
  // The bar keeps its own copy of the record. Button and record are held by pointer, so their
  // addresses stay the same when m_parts grows or closes a gap.
  p.record = std::make_unique<CSymbolData>(record);
  p.button->Create(text, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 10, 10), m_dialog,
                   kFirstId + static_cast<UINT>(Count()));
  p.button->SetFont(m_dialog->GetFont());
  m_parts.push_back(std::move(p));
  // The new button becomes the current one; LayOut then gives it its real place and ticks it
  // alone.
  m_current = Count() - 1;
  LayOut();
}

void CSymbolPartBar::RemoveButton(int index) {
  if (index < 0 || index >= Count()) return;
  m_parts[static_cast<size_t>(index)].button->DestroyWindow();
  m_parts.erase(m_parts.begin() + index);
  // The buttons keep ids by place.
  for (int i = index; i < Count(); ++i) {
    CButton& b = *m_parts[static_cast<size_t>(i)].button;
    CString text;
    b.GetWindowText(text);
    b.DestroyWindow();
    b.Create(text, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 10, 10), m_dialog,
             kFirstId + static_cast<UINT>(i));
    b.SetFont(m_dialog->GetFont());
  }
  // Nothing is selected after a removal, so the caller has to choose the next current button.
  m_current = -1;
  LayOut();
}

void CSymbolPartBar::Select(int index) {
  // An index out of range means no selection, held as -1.
  m_current = index >= 0 && index < Count() ? index : -1;
  Update();
}

// Builds the whole symbol from the parts in bar order. The first part is copied complete, with its
// scale and origin, and each later part adds just its first record; three parts take m_count from
// 1 to 3. With no parts left the count stays 0.
void CSymbolPartBar::Recompose() {
  if (Count() == 0) return;
  CSymbolData& whole = Record(0);
  whole.m_count = 0;
  for (int i = 1; i < Count(); ++i) {
    const CSymbolData& part = Record(i);
    if (whole.m_count == 0) {
      whole = part;
    } else if (whole.m_count < CSymbolData::kRecordCount) {
      std::memcpy(whole.m_records[whole.m_count], part.m_records[0], CSymbolData::kRecordSize);
      ++whole.m_count;
    }
  }
}

void CSymbolPartBar::LayOut() {
  // Button 2 starts 44 pixels below the top of the area. Each is 20 high, which leaves a gap of 2.
  for (int i = 0; i < Count(); ++i)
    m_parts[static_cast<size_t>(i)].button->MoveWindow(m_area.left, m_area.top + i * kBarButtonHeight, m_area.Width(),
                                                       kBarButtonHeight - 2);
  Update();
}

void CSymbolPartBar::Update() {
  for (int i = 0; i < Count(); ++i)
    m_parts[static_cast<size_t>(i)].button->SetCheck(i == m_current ? BST_CHECKED : BST_UNCHECKED);
}

void CSymbolPartBar::OnClicked(UINT id) {
  const int index = static_cast<int>(id - kFirstId);
  if (index < 0 || index >= Count()) return;
  // An automatic check box flips itself when clicked. Selecting sets all the checks again, so a
  // second click on the current button leaves it ticked.
  Select(index);
  // SendMessage returns after the dialog has handled the click, so the record's address needs to
  // hold only for this call.
  m_dialog->SendMessage(kPartClicked, kPartWParam, reinterpret_cast<LPARAM>(&Record(index)));
}

// ---- the dialog

IMPLEMENT_DYNAMIC(CSymbolDefDlg, CDialog)
BEGIN_MESSAGE_MAP(CSymbolDefDlg, CDialog)
  ON_COMMAND_RANGE(1225, 1238, OnKind)
  ON_BN_CLICKED(1239, OnAdd)
  ON_BN_CLICKED(1240, OnRemove)
  ON_BN_CLICKED(1245, OnApply)
  ON_BN_CLICKED(1246, OnSave)
  ON_MESSAGE(WM_USER + 100, OnPartClicked)
END_MESSAGE_MAP()

// ---- preview

CSymbolDefPreview::CSymbolDefPreview() : m_painter(std::make_unique<CDevicePainter>()) {}
// Defined here because unique_ptr needs the full CDevicePainter type to delete the painter.
CSymbolDefPreview::~CSymbolDefPreview() = default;

void CSymbolDefPreview::Show(const CSymbolData& record) {
  // Only the symbol data is replaced; what m_symbol holds beyond CSymbolData stays as it was.
  static_cast<CSymbolData&>(m_symbol) = record;
  if (m_hWnd != nullptr) InvalidateRect(nullptr, TRUE);
}

void CSymbolDefPreview::Draw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  const CBoundBox b = m_symbol.GetBounds();
  // An empty symbol leaves just the black background, and no mapping is made from empty bounds.
  if (b.IsEmpty()) return;
  CDevicePainter& painter = *m_painter;
  painter.m_window = this;
  painter.AttachDC(dc);
  // A square world about the symbol's centre, twice its larger side (a line has no
  // height), shown in the largest square of the client.
  const float side = std::max({b.xmax - b.xmin, b.ymax - b.ymin, 0.01f});
  // Bounds of 0 to 4 by 0 to 2 have centre (2, 1) and side 4, so the world runs from -2 to 6 and
  // from -3 to 5.
  const float cx = (b.xmin + b.xmax) / 2, cy = (b.ymin + b.ymax) / 2;
  // A client of 200 by 120 gives a half of 60. Both rectangles are square, so the symbol is not
  // stretched.
  const int half = std::min(client.Width(), client.Height()) / 2;
  const CPoint mid = client.CenterPoint();
  const DeviceRect device{mid.x - half, mid.y - half, mid.x + half, mid.y + half};
  const WorldRect world{cx - side, cy - side, cx + side, cy + side};
  painter.SetMapping(0, &device, &world);
  // The background colour belongs to the shared element filter. It is set to the preview's black
  // for this drawing and put back at once, so other drawing keeps its own.
  const uint32_t back = g_elementFilter.GetBackColor();
  g_elementFilter.SetBackColor(0);
  painter.SetCurrentColour(2);
  m_symbol.Draw(painter);
  g_elementFilter.SetBackColor(back);
  dc->SelectStockObject(BLACK_PEN);
  painter.AttachDC(nullptr);  // the paint context goes with the paint
}

// ---- dialog

CSymbolDefDlg::CSymbolDefDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CSymbolDefDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(kTextCaption).GetString());
  SetDlgItemText(kLabels[0], AfxLoadText(512));
  SetDlgItemText(kLabels[1], AfxLoadText(513));
  SetDlgItemText(kLabels[2], AfxLoadText(514));
  SetDlgItemText(kCheck, AfxLoadText(kTextCheck));
  SetDlgItemText(kApply, AfxLoadText(kTextApply));
  SetDlgItemText(kSave, AfxLoadText(kTextSave));
  SetDlgItemText(IDOK, AfxLoadText(901));
  // The buttons are labelled from 1 while m_kind counts from 0, so m_kind 0 stands for kind 1.
  for (int k = 0; k < kKinds; ++k) {
    char label[8];
    std::snprintf(label, sizeof label, "%d", k + 1);
    SetDlgItemText(kFirstKind + k, label);
  }
  m_kind = 0;
  m_preview.SubclassDlgItem(kPreview, this);
  m_bar.Attach(this, kPartBar);
  CSymbolData whole;
  whole.m_scale = 1.0f;
  whole.m_kind = CSymbolItem::kKindSystem;
  // This must be the first button added: Recompose, OnRemove and OnSave all take index 0 as the
  // whole symbol.
  m_bar.AddButton(AfxLoadText(kTextWholeSymbol).GetString(), whole);
  Refresh();
  return TRUE;
}

BOOL CSymbolDefDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The part buttons are made at run time and are not in the message map, so their ids are caught
  // here before the base class sees the command.
  if (id >= CSymbolPartBar::kFirstId && id < CSymbolPartBar::kFirstId + CSymbolPartBar::kMostButtons) {
    m_bar.OnClicked(id);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Sets the controls from m_kind and from entry 0 of the current record. With nothing selected the
// fields are disabled and keep their last texts, and the preview gets an empty symbol.
void CSymbolDefDlg::Refresh() {
  for (int k = 0; k < kKinds; ++k) CheckDlgButton(kFirstKind + k, k == m_kind ? BST_CHECKED : BST_UNCHECKED);
  const int current = m_bar.Current();
  const bool part = current >= 0;
  const SymbolEntry e = part ? GetSymbolEntry(m_bar.Record(current), 0) : SymbolEntry{};
  bool offered[3] = {};
  if (part) OfferedFields(e.kind, offered);
  for (int i = 0; i < 3; ++i) {
    if (CWnd* edit = GetDlgItem(kFirstEdit + i)) edit->EnableWindow(offered[i]);
    if (CWnd* label = GetDlgItem(kLabels[i])) label->EnableWindow(offered[i]);
  }
  if (part) {
    CheckDlgButton(kCheck, e.checked != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Kind 12 has its own text for the first label and kind 11 for the second. Both are set each
    // time, so they change back when another kind is chosen.
    SetDlgItemText(kLabels[0], AfxLoadText(e.kind == 12 ? 516 : 512));
    SetDlgItemText(kLabels[1], AfxLoadText(e.kind == 11 ? 515 : 513));
    SetDlgItemText(kFirstEdit, Length(e.params[0]).c_str());
    // Kind 11's second parameter is an angle: shown as it is, whatever the unit.
    SetDlgItemText(kFirstEdit + 1, (e.kind == 11 ? Plain(e.params[1]) : Length(e.params[1])).c_str());
    SetDlgItemText(kFirstEdit + 2, Length(e.params[2]).c_str());
  }
  // An empty whole symbol has kind 0, so there is nothing to apply until a part exists.
  if (CWnd* apply = GetDlgItem(kApply)) apply->EnableWindow(part && e.kind >= 1 && e.kind <= 14);
  // The current part, or the whole symbol, in the preview.
  m_preview.Show(part ? m_bar.Record(current) : CSymbolData{});
}

void CSymbolDefDlg::OnKind(UINT id) {
  // The choice affects the next OnAdd only; the current part keeps its kind. Refresh then ticks
  // this button and clears the others.
  m_kind = static_cast<int>(id) - kFirstKind;
  Refresh();
}

void CSymbolDefDlg::OnAdd() {
  // The count includes the whole symbol's button. AddButton would refuse silently at this limit,
  // so the user is told here.
  if (m_bar.Count() >= CSymbolPartBar::kMostButtons) {
    AfxMessageBox(AfxLoadText(kTextFivePrimitives), MB_OK);
    return;
  }
  m_bar.DeselectAll();
  const CSymbolData part = MakePrimitiveRecord(m_kind + 1);
  char label[12];
  std::snprintf(label, sizeof label, "%d", m_kind + 1);
  m_bar.AddButton(label, part);
  // Must follow AddButton, since the whole symbol is built from the parts already in the bar.
  m_bar.Recompose();
  Refresh();
}

void CSymbolDefDlg::OnRemove() {
  const int current = m_bar.Current();
  // The whole symbol is no part to take away.
  if (current >= 1) {
    m_bar.RemoveButton(current);
    // RemoveButton left nothing selected, so the whole symbol becomes current. Recompose then
    // drops the removed primitive from it before Refresh shows it.
    m_bar.Select(0);
    m_bar.Recompose();
  }
  Refresh();
}

void CSymbolDefDlg::OnApply() {
  const int current = m_bar.Current();
  if (current < 0) return;
  CSymbolData& record = m_bar.Record(current);
  SymbolEntry e = GetSymbolEntry(record, 0);
  if (e.kind >= 1) {
    e.checked = IsDlgButtonChecked(kCheck) == BST_CHECKED ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
      CString text;
      GetDlgItemText(kFirstEdit + i, text);
      // Reverses the formatting in Refresh: the second parameter of kind 11 is read as a plain
      // number and the rest as lengths in the user's unit. Fields that are disabled are read too.
      e.params[i] = i == 1 && e.kind == 11 ? CUnitSetting::ParseFloat(text.GetString())
                                           : g_unitSetting.ParseLength(text.GetString());
    }
    SetSymbolEntry(record, 0, e);
  }
  m_bar.Recompose();
  Refresh();
}

void CSymbolDefDlg::OnSave() {
  // One button means the whole symbol alone, with no part added yet.
  if (m_bar.Count() <= 1) {
    AfxMessageBox(AfxLoadText(kTextNoPrimitive), MB_OK);
    return;
  }
  CLibraryNameDlg names(1, this);
  if (names.DoModal() != IDOK || names.m_name.empty()) return;
  m_bar.Recompose();
  CSymbolItem item;
  static_cast<CSymbolData&>(item) = m_bar.Record(0);
  uint8_t largest = 0;
  // The symbol takes the highest flag of its primitives: flags 0, 1 and 0 give 1.
  for (int i = 0; i < item.m_count; ++i) largest = std::max(largest, GetSymbolEntry(item, i).flag);
  item.m_attributes[2] = largest;
  const std::string path = names.PathFor(names.m_name);
  // The library's folder is made with its first symbol.
  const std::string folder = path.substr(0, path.find_last_of('/'));
  if (!FolderExists(folder.c_str())) CreateDirectory(folder.c_str());
  item.SetName(path.c_str());
  // A result of 0 counts as success. Otherwise m_saved keeps its earlier value, and the dialog
  // stays open either way.
  if (item.Save() == 0) m_saved = path;
}

LRESULT CSymbolDefDlg::OnPartClicked(WPARAM which, LPARAM) {
  // The record passed with the message is not needed, because Refresh asks the bar for its current
  // part.
  if (which == CSymbolPartBar::kPartWParam) Refresh();
  return 0;
}
