// The line-style library dialog; see LineStyleLibDlg.h.
#include "dialogs/library/LineStyleLibDlg.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "dialogs/tool/LibraryNameDlg.h"
#include "dialogs/tool/ToolDialog.h"
#include "draw/DevicePainter.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"

namespace {

namespace R = LineStyleRecord;
// Builds a line style out of single elements and saves it to a library file. Button 0 of the strip
// is the composite, and each button after it holds a record with one element. Append, remove and
// apply change the element buttons, then call Rebuild to bring the composite up to date before it
// is repainted or saved. The strip's pressed button decides what the value fields show and edit,
// while the row of kind buttons only picks the kind of the next element. ShowState brings the
// fields in line after a change of selection.
constexpr int kTitle = 18201;
constexpr int kTextTooMany = 18165;
constexpr int kTextNothingToSave = 18164;
constexpr int kTextNotSaved = 18166;
constexpr int kLibraryNameLineStyle = 2;
constexpr int kLengthText = 64;
constexpr int kOffsetLabel = 516;
constexpr uint32_t kCompositeOff = 31314, kCompositeOn = 31313;
// The released and pressed pictures of kinds 1 to 10.
constexpr uint32_t kKindOff[R::kKinds] = {31329, 31340, 31342, 31333, 31331, 31345, 31335, 31327, 31346, 31348};
constexpr uint32_t kKindOn[R::kKinds] = {31330, 31341, 31343, 31332, 31326, 31344, 31334, 31328, 31347, 31349};

struct Label {
  int id;
  int text;
};
constexpr Label kLabels[] = {{IDOK, 901}, {1245, 18162}, {1246, 18163}, {2103, 512}, {2163, 513}, {2105, 514}};

int16_t WordAt(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
// Copied byte by byte, since the record is a plain byte array with no promise of float alignment.
float FloatAt(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}

// How many of the three values an element of the kind uses.
int ValuesUsed(int16_t kind) {
  if (kind == 1) return 1;
  if (kind == 7 || kind == 9 || kind == 10) return 2;
  return 3;
}

// The labels of values 2 and 3 by kind.
void SecondLabels(int16_t kind, int* second, int* third) {
  if (kind == 2 || kind == 3) *second = 552, *third = 553;
  else if (kind == 8) *second = 542, *third = 514;
  else *second = 513, *third = 514;
}

}  // namespace

// ---- kind button

BEGIN_MESSAGE_MAP(CLineKindButton, CButton)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CLineKindButton::CLineKindButton() = default;
// Defined where CDevicePainter is complete, as the painter member is deleted here.
CLineKindButton::~CLineKindButton() = default;

// The picture is drawn from the same default record an appended element of this kind starts with.
void CLineKindButton::SetKind(int16_t kind) { m_record = CLineStyleLibDlg::MakeElementStyle(kind); }

void CLineKindButton::SetPressed(bool on) {
  m_pressed = on;
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

void CLineKindButton::OnPaint() {
  CPaintDC dc(this);
  PaintLineStyleButton(this, dc, m_painter, m_record.data(), m_pressed);
}

// ---- dialog

IMPLEMENT_DYNAMIC(CLineStyleLibDlg, CDialog)

BEGIN_MESSAGE_MAP(CLineStyleLibDlg, CDialog)
  ON_COMMAND_RANGE(CLineStyleLibDlg::kFirstKind, CLineStyleLibDlg::kFirstKind + CLineStyleLibDlg::kKindButtons - 1,
                   OnKindButton)
  ON_BN_CLICKED(CLineStyleLibDlg::kAppend, OnAppend)
  ON_BN_CLICKED(CLineStyleLibDlg::kRemove, OnRemove)
  ON_BN_CLICKED(CLineStyleLibDlg::kApply, OnApply)
  ON_BN_CLICKED(CLineStyleLibDlg::kSave, OnSave)
  ON_MESSAGE(WM_LIBRARY_BUTTON, OnStripMessage)
END_MESSAGE_MAP()

CLineStyleLibDlg::CLineStyleLibDlg(CWnd* parent) : CDialog(IDD, parent) {}

// An element is its kind as a word, then three floats at offsets 4, 8 and 12. The first float
// stays 0 from the zeroed array. Kind 2 thus starts as 0, 0.8, 0.2, kind 9 as 0, 0.5, 0.5 and kind
// 1 as 0, 1, 1, though only its first value is used.
std::array<uint8_t, R::kSize> CLineStyleLibDlg::MakeElementStyle(int16_t kind) {
  std::array<uint8_t, R::kSize> r{};
  const int16_t one = 1, count = 1;
  std::memcpy(&r[0], &one, 2);
  std::memcpy(&r[R::kCount], &count, 2);
  std::memcpy(&r[R::kElements], &kind, 2);
  float second = 1.0f, third = 1.0f;
  if (kind == 2 || kind == 3) second = 0.8f, third = 0.2f;
  else if (kind == 9 || kind == 10) second = 0.5f, third = 0.5f;
  std::memcpy(&r[R::kElements + 8], &second, 4);
  std::memcpy(&r[R::kElements + 12], &third, 4);
  return r;
}

BOOL CLineStyleLibDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The strip needs its window before AddButtons below, which creates the buttons as its children.
  m_strip.SubclassDlgItem(kStrip, this);
  m_preview.SubclassDlgItem(kPreview, this);
  for (int i = 0; i < kKindButtons; ++i) {
    m_kindButtons[static_cast<size_t>(i)].SubclassDlgItem(static_cast<UINT>(kFirstKind + i), this);
    // Kinds count from 1 while buttons count from 0; buttons past the last kind get no record.
    if (i < R::kKinds) m_kindButtons[static_cast<size_t>(i)].SetKind(static_cast<int16_t>(i + 1));
  }
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(kTitle).GetString());
  for (const Label& l : kLabels) SetDlgItemText(l.id, AfxLoadText(l.text).GetString());

  m_kindButtons[0].SetPressed(true);
  // Control id 0 marks the composite. Element buttons carry their kind, 1 or more, as id, and the
  // tests of m_controlId tell the two apart by this.
  const uint32_t off = kCompositeOff, on = kCompositeOn, id = 0;
  m_strip.AddButtons(1, &off, &on, &id);
  if (CLibraryToggleButton* composite = m_strip.GetButton(0)) {
    // A new button has no payload kind, and without one a click would send nothing to the dialog
    // and MergeIntoFirst would return at once.
    composite->SetPayloadKind(CLibraryToggleButton::kPayloadLineStyle);
    const int16_t one = 1;
    std::memcpy(composite->m_lineStyle, &one, 2);
  }
  m_strip.Layout();
  m_preview.SetKind(CLibraryPreviewPane::kSystemLineStyle);
  m_preview.ClearContent();
  ShowState();
  return TRUE;
}

int16_t CLineStyleLibDlg::GetPressedKind() const {
  for (int i = 0; i < R::kKinds; ++i) {
    if (m_kindButtons[static_cast<size_t>(i)].IsPressed()) return static_cast<int16_t>(i + 1);
  }
  // Falls back to kind 1, so OnAppend can index the picture tables with kind - 1 in any case.
  return 1;
}

const uint8_t* CLineStyleLibDlg::GetComposite() const {
  CLibraryToggleButton* composite = m_strip.GetButton(0);
  return composite ? composite->m_lineStyle : nullptr;
}

// Fills the value fields from the pressed element, or empties and disables them when the composite
// or nothing is pressed. The value labels then keep their last text.
void CLineStyleLibDlg::ShowState() {
  for (int id : {kFirstKind + 10, kFirstKind + 11}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  CLibraryToggleButton* pressed = m_strip.GetPressed();
  const bool element = pressed != nullptr && pressed->m_controlId != 0;
  const int16_t kind = element ? WordAt(pressed->m_lineStyle + R::kElements) : 0;
  const int used = element ? ValuesUsed(kind) : 0;
  if (element) {
    int second = 0, third = 0;
    SecondLabels(kind, &second, &third);
    SetDlgItemText(kValueLabels[0], AfxLoadText(kOffsetLabel).GetString());
    SetDlgItemText(kValueLabels[1], AfxLoadText(second).GetString());
    SetDlgItemText(kValueLabels[2], AfxLoadText(third).GetString());
  }
  for (int v = 0; v < 3; ++v) {
    const bool on = v < used;
    if (on) {
      char text[kLengthText] = {};
      // The formatter takes a pointer to a non-const float, so it gets a local copy rather than
      // the record. Value 2 (v = 1) lies at offset 8 of the element.
      float value = FloatAt(pressed->m_lineStyle + R::kElements + 4 + 4 * v);
      g_unitSetting.FormatDisplayLength(&value, text);
      SetDlgItemText(kValueEdits[v], text);
    } else {
      SetDlgItemText(kValueEdits[v], "");
    }
    GetDlgItem(kValueLabels[v])->EnableWindow(on);
    GetDlgItem(kValueEdits[v])->EnableWindow(on);
  }
  GetDlgItem(kApply)->EnableWindow(element);
}

void CLineStyleLibDlg::OnKindButton(UINT id) {
  const int index = static_cast<int>(id) - kFirstKind;
  // The command range also covers the buttons past the last kind, which stand for nothing.
  if (index < 0 || index >= R::kKinds) return;
  for (int i = 0; i < R::kKinds; ++i) m_kindButtons[static_cast<size_t>(i)].SetPressed(i == index);
  ShowState();
}

void CLineStyleLibDlg::ShowInPreview(const uint8_t* record) {
  m_preview.SetLineStyle(record);
  m_preview.Invalidate();
}

void CLineStyleLibDlg::OnAppend() {
  // The composite is counted too: with kMostElements elements the count is one higher, and only
  // then is another refused.
  if (m_strip.GetCount() > R::kMostElements) {
    AfxMessageBox(AfxLoadText(kTextTooMany).GetString(), MB_OK);
    return;
  }
  const int16_t kind = GetPressedKind();
  // AddButton presses the new button without releasing the others, so this must come first.
  m_strip.ReleaseAll();
  CLibraryToggleButton* button =
      m_strip.AddButton(kKindOff[kind - 1], kKindOn[kind - 1], static_cast<uint32_t>(kind));
  if (button == nullptr) return;
  button->SetPayloadKind(CLibraryToggleButton::kPayloadLineStyle);
  const std::array<uint8_t, R::kSize> element = MakeElementStyle(kind);
  // The record must be in place before Rebuild, which would otherwise run on an empty element. The
  // copy also needs R::kSize to fit in the button's line-style buffer.
  std::memcpy(button->m_lineStyle, element.data(), R::kSize);
  Rebuild();
  // A new button has no size until the strip is laid out again.
  m_strip.Layout();
  m_strip.GetButton(0)->Invalidate();
  ShowInPreview(button->m_lineStyle);
  ShowState();
}

void CLineStyleLibDlg::OnRemove() {
  CLibraryToggleButton* pressed = m_strip.GetPressed();
  // The composite itself cannot be removed; the code relies on button 0 being there.
  if (pressed != nullptr && pressed->m_controlId != 0) {
    // The pressed pointer is invalid after this call, so the composite is fetched afresh below.
    m_strip.RemoveButton(pressed);
    m_strip.ReleaseAll();
    // Closes the gap left by the removed button.
    m_strip.Layout();
    m_strip.SetButtonState(0, 1);
    CLibraryToggleButton* composite = m_strip.GetButton(0);
    Rebuild();  // without elements the composite's count is 0 again
    composite->Invalidate();
    ShowInPreview(composite->m_lineStyle);
  }
  ShowState();
}

// Writes the edit texts into the record's first element; the kind must already be set, as it
// decides how many fields are read.
void CLineStyleLibDlg::ReadFields(uint8_t* record) {
  const int used = ValuesUsed(WordAt(record + R::kElements));
  // Only the values the kind uses: the others are not shown and keep what they hold.
  for (int v = 0; v < used; ++v) {
    CString text;
    GetDlgItemText(kValueEdits[v], text);
    const float value = g_unitSetting.ParseLength(text.GetString());
    std::memcpy(record + R::kElements + 4 + 4 * v, &value, 4);
  }
}

void CLineStyleLibDlg::OnApply() {
  CLibraryToggleButton* pressed = m_strip.GetPressed();
  if (pressed == nullptr || pressed->m_controlId == 0) return;
  // Kind 0 is no element, yet ValuesUsed would answer 3 for it and ReadFields would write values
  // into an empty slot.
  if (WordAt(pressed->m_lineStyle + R::kElements) == 0) return;
  ReadFields(pressed->m_lineStyle);
  // After the fields are read, so that the composite takes the new values.
  Rebuild();
  m_strip.GetButton(0)->Invalidate();
  pressed->Invalidate();
  ShowInPreview(pressed->m_lineStyle);
}

void CLineStyleLibDlg::OnSave() {
  // A count of 1 is the composite alone, with no elements to save.
  if (m_strip.GetCount() <= 1) {
    AfxMessageBox(AfxLoadText(kTextNothingToSave).GetString(), MB_OK);
    return;
  }
  CLibraryNameDlg names(kLibraryNameLineStyle, this);
  // Cancelling or leaving the name empty ends the save without a message.
  if (names.DoModal() != IDOK || names.m_name.empty()) return;
  Rebuild();
  const std::string folder = std::string(g_folders.Path(CDataFolders::kLine)) + "/SysDef";
  std::error_code ec;
  // With an error code the call does not throw; if the folder is missing afterwards, the failed
  // write below tells the user.
  std::filesystem::create_directories(folder, ec);  // the first line style makes its folder
  char path[kPathBufferSize] = {};
  BuildFilePath(names.m_name.c_str(), folder.c_str(), ".ldf", path);
  uint8_t record[R::kSize];
  // The file routine works on a copy, not on the strip's own payload. GetComposite cannot be null
  // here, since the count was above 1.
  std::memcpy(record, GetComposite(), R::kSize);
  // A file that cannot be written is said so: the user would take it for saved.
  if (path[0] == 0 || ReadWriteParFile(0, path, nullptr, 0, record, static_cast<int16_t>(R::kSize), 1, nullptr, 0) != 0)
    AfxMessageBox(AfxLoadText(kTextNotSaved).GetString(), MB_OK);
}

LRESULT CLineStyleLibDlg::OnStripMessage(WPARAM wParam, LPARAM lParam) {
  if (wParam != kPayloadReady || lParam == 0) return 0;
  // The pointer is into the pressed button's payload and is good during this call only.
  ShowInPreview(reinterpret_cast<const uint8_t*>(lParam));
  // The strip has moved the pressed state before sending, so the fields show the clicked button.
  ShowState();
  return 0;
}
