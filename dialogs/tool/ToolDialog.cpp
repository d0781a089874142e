// The tool dialogs' common behaviour; see ToolDialog.h.
#include "dialogs/tool/ToolDialog.h"

#include <cstring>
#include <map>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "control/DesignController.h"
#include "dialogs/tool/PieceTableDlg.h"
#include "platform/ui/DialogTemplate.h"

std::string ToolRecordPath(const char* name) {
  char path[kPathBufferSize] = {};
  const std::string file = std::string("$$") + name;
  BuildFilePath(file.c_str(), g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

// ---- the record

int16_t CToolRecord::Word(size_t offset) const {
  // A field that does not fit wholly in the record reads as 0: in 30 bytes the last word is at 28,
  // and offset 29 gives 0.
  if (offset + 2 > m_bytes.size()) return 0;
  return static_cast<int16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
}

void CToolRecord::SetWord(size_t offset, int16_t value) {
  if (offset + 2 > m_bytes.size()) return;
  // Going through the unsigned type keeps the bit pattern of a negative value: -1 is stored as FF
  // FF, and Word's cast makes it -1 again.
  const auto u = static_cast<uint16_t>(value);
  m_bytes[offset] = static_cast<uint8_t>(u & 0xFF);
  m_bytes[offset + 1] = static_cast<uint8_t>(u >> 8);
}

int32_t CToolRecord::Int(size_t offset) const {
  if (offset + 4 > m_bytes.size()) return 0;
  uint32_t u = 0;
  // Runs from the highest byte down, so the byte at offset ends up lowest: 01 02 00 00 gives
  // 0x0201, or 513.
  for (int i = 3; i >= 0; --i) u = (u << 8) | m_bytes[offset + static_cast<size_t>(i)];
  return static_cast<int32_t>(u);
}

void CToolRecord::SetInt(size_t offset, int32_t value) {
  if (offset + 4 > m_bytes.size()) return;
  auto u = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i, u >>= 8) m_bytes[offset + i] = static_cast<uint8_t>(u & 0xFF);
}

float CToolRecord::Float(size_t offset) const {
  const int32_t bits = Int(offset);
  float f = 0;
  // Copies the bit pattern; a plain conversion would turn the stored integer into a different
  // number.
  std::memcpy(&f, &bits, 4);
  return f;
}

void CToolRecord::SetFloat(size_t offset, float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  SetInt(offset, bits);
}

std::string CToolRecord::Text(size_t offset, size_t width) const {
  if (offset + width > m_bytes.size()) return {};
  const char* p = reinterpret_cast<const char*>(m_bytes.data() + offset);
  // The search for the end stops at width, so a field filled to its last byte is read without
  // running into the next one.
  return std::string(p, strnlen(p, width));
}

void CToolRecord::SetText(size_t offset, size_t width, const char* text) {
  if (offset + width > m_bytes.size() || width == 0) return;
  // The whole field is zeroed first, so nothing of a longer earlier text stays behind the new one
  // and the last byte is always the ending zero.
  std::memset(m_bytes.data() + offset, 0, width);
  const size_t n = std::min(std::strlen(text), width - 1);
  std::memcpy(m_bytes.data() + offset, text, n);
}

bool CToolRecord::Read(const char* name, float* header) {
  int32_t head = 0;
  const int16_t r = ReadWriteParFile(-1, ToolRecordPath(name).c_str(), &head, 1, m_bytes.data(),
                                     static_cast<int16_t>(m_bytes.size()), 1, nullptr, 0);
  // The header is handed over before the result is tested, so a caller can look at it even when
  // the read is reported as failed.
  if (header != nullptr) std::memcpy(header, &head, 4);
  // Clearing drops whatever a failed read may have left, so SetDefaults starts from zeros. The
  // exit flag is cleared with the rest.
  if (r != 0) Clear();
  return r == 0;
}

bool CToolRecord::Write(const char* name) const {
  const float size = static_cast<float>(m_bytes.size());
  int32_t head = 0;
  // The header slot is an int, so the float's bits are copied into it: a 774-byte record carries
  // the bits of 774.0, which Read copies back into a float.
  std::memcpy(&head, &size, 4);
  // The call that writes is also the one that reads into its buffer, so this const method hands it
  // a copy.
  std::vector<uint8_t> copy = m_bytes;
  return ReadWriteParFile(0, ToolRecordPath(name).c_str(), &head, 1, copy.data(), static_cast<int16_t>(copy.size()),
                          1, nullptr, 0) == 0;
}

// ---- the dialog

IMPLEMENT_DYNAMIC(CToolDialog, CDialog)

BEGIN_MESSAGE_MAP(CToolDialog, CDialog)
END_MESSAGE_MAP()

CToolDialog::CToolDialog(UINT idd, size_t recordSize, CancelKind cancel, int fontHeight)
    : CDialog(idd), m_record(recordSize), m_cancel(cancel), m_fontHeight(fontHeight) {}

void SetDialogFont(CWnd* dialog, CFont& font, int height) {
  LOGFONT lf{};
  if (CFont* f = dialog->GetFont()) f->GetLogFont(&lf);
  // A negative height asks Windows for the height of the characters rather than of the whole line
  // cell.
  lf.lfHeight = -height;
  if (!font.CreateFontIndirect(&lf)) return;
  dialog->SetFont(&font);
  // Controls do not take over a font set on the dialog, so it is sent to them. They keep only the
  // handle, so the font object must live as long as they do; CToolDialog holds it as a member.
  dialog->SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE, FALSE);
}

BOOL CToolDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, m_fontHeight);
  // The template names every text by number; a dialog with modes has its caption by mode.
  if (const int caption = CaptionText(); caption != 0) SetWindowText(AfxLoadText(caption).GetString());
  TextOn(IDOK, 901);
  TextOn(IDCANCEL, 902);
  // Must come before Show, which fills the controls from the record.
  m_hadFile = LoadRecord();
  Show();
  if (m_centre) CenterWindow();
  return TRUE;
}

bool CToolDialog::LoadRecord() {
  if (m_record.Read(RecordName().c_str())) return true;
  SetDefaults();
  return false;
}

void CToolDialog::OnOK() {
  ReadControls();
  // A refusal returns before the flag and the write, so the file keeps its former contents while
  // the dialog stays open.
  if (!Validate()) return;
  m_record.SetExitFlag(kExitOk);
  m_record.Write(RecordName().c_str());
  CDialog::OnOK();
}

void CToolDialog::OnCancel() {
  switch (m_cancel) {
    case CancelKind::kRestore:
      // A first use has no file to restore: its defaults are what the next opening
      // shows, so they are what Cancel keeps (a zeroed record would show zeros).
      if (!m_record.Read(RecordName().c_str())) SetDefaults();
      break;
    // The controls are not read here, so text typed since the last ReadControls is dropped.
    case CancelKind::kAsStored:
      break;
    case CancelKind::kAsEdited:
      ReadControls();
      break;
  }
  // Set after the switch because a restoring read replaces the whole record, flag included: a file
  // left by OK brings back 7, which must become 8.
  m_record.SetExitFlag(kExitCancel);
  m_record.Write(RecordName().c_str());
  CDialog::OnCancel();
}

void CToolDialog::ShowLength(int id, float centimetres) {
  char text[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&centimetres, text);
  SetDlgItemText(id, text);
}

float CToolDialog::ReadLength(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return g_unitSetting.ParseLength(text.GetString());
}

void CToolDialog::ShowNumber(int id, float value) {
  char text[kLengthTextSize] = {};
  g_unitSetting.FormatLengthAsIs(&value, text);
  SetDlgItemText(id, text);
}

float CToolDialog::ReadNumber(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return CUnitSetting::ParseFloat(text.GetString());
}

void CToolDialog::ShowInteger(int id, int value) {
  // The longest 32-bit number, -2147483648, needs 12 bytes with its ending zero.
  char text[16] = {};
  CUnitSetting::FormatInteger(value, text);
  SetDlgItemText(id, text);
}

int CToolDialog::ReadInteger(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return CUnitSetting::ParseInteger(text.GetString());
}

void CToolDialog::ShowText(int id, const std::string& text) { SetDlgItemText(id, text.c_str()); }

std::string CToolDialog::ReadText(int id, size_t width) const {
  CString text;
  GetDlgItemText(id, text);
  std::string s = text.GetString();
  // A width of 0 means no cut; 128 leaves at most 127 characters, the same room SetText gives.
  if (width > 0 && s.size() > width - 1) s.resize(width - 1);
  return s;
}

void CToolDialog::CheckRadio(int first, int last, int value) {
  const int id = first + value;
  // A value outside the row checks nothing and clears the row: with 1032 to 1034, value 3 would
  // give 1035, a button of another group.
  CheckRadioButton(first, last, id >= first && id <= last ? id : 0);
}

int CToolDialog::CheckedRadio(int first, int last) const {
  const int id = GetCheckedRadioButton(first, last);
  return id == 0 ? -1 : id - first;
}

void CToolDialog::Visible(int id, bool shown) {
  // By the control's own style: while the dialog opens it is not visible yet, and
  // neither is any control on it.
  HWND h = ::GetDlgItem(m_hWnd, id);
  const bool visible = h != nullptr && (static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE)) & WS_VISIBLE) != 0;
  if (h != nullptr && visible != shown) ::ShowWindow(h, shown ? SW_SHOWNORMAL : SW_HIDE);
}

void CToolDialog::Enabled(int id, bool enabled) {
  if (HWND h = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(h, enabled);
}

void CToolDialog::TextOn(int id, int textNumber) { SetDlgItemText(id, AfxLoadText(textNumber).GetString()); }

void CToolDialog::LimitEdits(std::initializer_list<int> ids, size_t width) {
  // This limits typing only, not text set by the program, so ReadText still cuts. Width must be at
  // least 2, since a limit of 0 means the largest one Windows allows.
  for (int id : ids) ::SendMessage(::GetDlgItem(m_hWnd, id), EM_LIMITTEXT, width - 1, 0);
}

void CToolDialog::OpenPicker(int editId) {
  HWND edit = ::GetDlgItem(m_hWnd, editId);
  if (edit == nullptr) return;
  CPieceTableDlg picker;
  DWORD start = 0, end = 0;
  ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  picker.m_target = edit;
  picker.m_selStart = static_cast<int32_t>(start);
  picker.m_selEnd = static_cast<int32_t>(end);
  picker.DoModal();
  ::SetFocus(edit);
}

// ---- picture buttons

void CPictureButtonRow::Refresh(CWnd* dialog) const {
  for (int i = 0; i < m_count; ++i)
    if (HWND h = ::GetDlgItem(dialog->m_hWnd, m_first + i)) ::InvalidateRect(h, nullptr, true);
}

void CPictureButtonRow::Enable(CWnd* dialog, bool enabled) const {
  for (int i = 0; i < m_count; ++i)
    if (HWND h = ::GetDlgItem(dialog->m_hWnd, m_first + i)) ::EnableWindow(h, enabled);
}

void CPictureButtonRow::Draw(const DRAWITEMSTRUCT* dis) const {
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect box(dis->rcItem);
  // The control's id must belong to the row (see Owns); the index is passed to the painter
  // untested.
  const int index = static_cast<int>(dis->CtlID) - m_first;
  const bool chosen = index == m_chosen;
  const bool enabled = ::IsWindowEnabled(dis->hwndItem) != 0;
  dc->FillSolidRect(&box, chosen ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
  if (chosen) {
    // Dark above and left with light below and right looks sunk; the other branch swaps them and
    // looks raised.
    dc->Draw3dRect(&box, RGB(64, 64, 64), RGB(255, 255, 255));
  } else {
    dc->Draw3dRect(&box, RGB(255, 255, 255), RGB(64, 64, 64));
  }
  CRect inner = box;
  inner.DeflateRect(3, 3);
  // A disabled chosen button keeps its white ground and sunk frame, but its picture is painted as
  // not chosen.
  if (m_painter) m_painter(*dc, inner, index, chosen && enabled);
}

void DrawNotchPicture(CDC& dc, const CRect& box, int shape, bool chosen) {
  const COLORREF ink = chosen ? RGB(0, 0, 160) : RGB(64, 64, 64);
  CPen pen(PS_SOLID, 1, ink);
  CPen* old = dc.SelectObject(&pen);
  const int cx = (box.left + box.right) / 2;
  // In a box 40 high with its top at 0, the edge lies at 10 and the cut, 20 deep, ends at 30.
  const int edge = box.top + box.Height() / 4;  // the piece's edge the notch cuts into
  const int depth = box.Height() / 2;
  dc.MoveTo(box.left, edge);
  dc.LineTo(box.right, edge);
  switch (shape) {
    case 0:  // a drill hole on a stem
      dc.MoveTo(cx, edge);
      dc.LineTo(cx, edge + depth - 4);
      // Ellipse leaves out its right and bottom bounds, so +5 against -4 centres the hole on the
      // stem.
      dc.Ellipse(cx - 4, edge + depth - 4, cx + 5, edge + depth + 5);
      break;
    case 1:  // a T cut
      dc.MoveTo(cx, edge);
      dc.LineTo(cx, edge + depth);
      dc.MoveTo(cx - 6, edge + depth);
      // LineTo omits its end point, so +7 draws as far as cx + 6 and matches the left arm.
      dc.LineTo(cx + 7, edge + depth);
      break;
    case 2:  // a V cut
      dc.MoveTo(cx - 6, edge);
      dc.LineTo(cx, edge + depth);
      dc.LineTo(cx + 6, edge);
      break;
    default:  // a U cut
      dc.MoveTo(cx - 5, edge);
      dc.LineTo(cx - 5, edge + depth);
      dc.LineTo(cx + 5, edge + depth);
      dc.LineTo(cx + 5, edge);
      break;
  }
  // The two dimensions: 1 along the cut, 2 across it.
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(ink);
  dc.TextOut(cx + 8, edge + depth / 3, "1", 1);
  dc.TextOut(cx - 3, box.bottom - 12, "2", 1);
  // The old pen goes back before the local one is destroyed, as a pen still selected cannot be
  // deleted.
  dc.SelectObject(old);
}

// ---- the factory

namespace {

std::map<int16_t, StepDialogMaker>& Makers() {
  // Built on first use, so a maker can be registered during static start-up whatever the order of
  // the source files.
  static std::map<int16_t, StepDialogMaker> makers;
  return makers;
}

class CRegisteredDialogs : public CStepDialogFactory {
 public:
  std::unique_ptr<CStepDialog> MakeStepDialog(const StepDialogSpec& spec) override {
    // Uses find because indexing would add an empty maker for an unknown template.
    const auto it = Makers().find(spec.resource);
    return it == Makers().end() ? nullptr : it->second(spec);
  }
};

}  // namespace

void RegisterStepDialog(int16_t resource, StepDialogMaker maker) { Makers()[resource] = std::move(maker); }

CStepDialogFactory& StepDialogFactory() {
  static CRegisteredDialogs factory;
  return factory;
}

