// The symbol registration dialog; see SymbolRegisterDlg.h.
#include "dialogs/library/SymbolRegisterDlg.h"

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "dialogs/library/LibraryFolder.h"
#include "draw/LineStyleSet.h"
#include "studio/StudioController.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"

namespace {

namespace R = SymbolRegisterRecord;
constexpr const char* kRecordName = "11101";

struct Label {
  int id;
  int text;
};
// Texts 23103 to 23110 name the sides and directions.
constexpr Label kLabels[] = {{1062, 18172}, {1032, 23103}, {1033, 23104}, {1034, 23105}, {1063, 18172},
                             {1035, 23106}, {1036, 23104}, {1037, 23107}, {1064, 18173}, {1038, 23108},
                             {1039, 23109}, {1040, 23110}, {1041, 23103}, {1042, 23105}, {1043, 18175},
                             {1044, 18176}, {2388, 18174},  {IDOK, 901}};

}  // namespace

// ---- preview

CSymbolPreviewWnd::CSymbolPreviewWnd() : m_painter(std::make_unique<CDevicePainter>()) {}
CSymbolPreviewWnd::~CSymbolPreviewWnd() = default;

// Paints the symbol on black with a mark at its origin and, if a direction is set, a second mark
// beyond the matching edge. Empty bounds leave the area black, which also avoids a mapping without
// extent.
void CSymbolPreviewWnd::Draw(CDC* dc) {
  CDevicePainter& painter = *m_painter;
  painter.m_window = this;
  painter.AttachDC(dc);
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  const CBoundBox b = m_symbol.GetBounds();
  if (!b.IsEmpty()) {
    const float w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    const DeviceRect device{client.left + 10, client.top + 10, client.right - 10, client.bottom - 10};
    // The symbol fills half of each axis, centred.
    const WorldRect world{b.xmin - w / 2, b.ymin - h / 2, b.xmax + w / 2, b.ymax + h / 2};
    painter.SetMapping(0, &device, &world);
    // The filter is shared by other drawing, so its background is kept here and put back once the
    // marks are drawn.
    const uint32_t back = g_elementFilter.GetBackColor();
    g_elementFilter.SetBackColor(0);
    painter.SetCurrentColour(2);
    m_symbol.Draw(painter);
    painter.SetCurrentColour(3);
    painter.SetMarkKind(0);
    // Attributes 0, 1 and 2 step by half the extent: with xmin 10 and w 4 the mark stands at x 10,
    // 12 or 14.
    const float origin[2] = {b.xmin + m_symbol.m_attributes[0] * w / 2, b.ymin + m_symbol.m_attributes[1] * h / 2};
    painter.DrawSymbolMark(origin, nullptr);
    // Indexed by direction: 1 lies beyond ymax, 2 below ymin, 3 before xmin and 4 beyond xmax.
    // Entry 0 only fills the place of "no direction" and is not drawn.
    const float marks[5][2] = {{0, 0}, {b.xmin + w / 2, b.ymin + 1.2f * h}, {b.xmin + w / 2, b.ymin - 0.2f * h},
                               {b.xmin - 0.2f * w, b.ymin + h / 2}, {b.xmin + 1.2f * w, b.ymin + h / 2}};
    const int direction = m_symbol.m_attributes[2];
    if (direction >= 1 && direction <= 4) painter.DrawSymbolMark(marks[direction], nullptr);
    g_elementFilter.SetBackColor(back);
  }
  dc->SelectStockObject(BLACK_PEN);
  painter.AttachDC(nullptr);  // the paint context goes with the paint
}

// ---- dialog

IMPLEMENT_DYNAMIC(CSymbolRegisterDlg, CDialog)

BEGIN_MESSAGE_MAP(CSymbolRegisterDlg, CDialog)
  ON_COMMAND_RANGE(CSymbolRegisterDlg::kLeft, CSymbolRegisterDlg::kToRight, OnOriginRadio)
  ON_BN_CLICKED(CSymbolRegisterDlg::kSave, OnSave)
END_MESSAGE_MAP()

CSymbolRegisterDlg::CSymbolRegisterDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The symbol is built before ApplyToSymbol, which then gives it the kind, origin and direction of
// the record.
BOOL CSymbolRegisterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_preview.SubclassDlgItem(kPreview, this);
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(18171).GetString());
  for (const Label& l : kLabels) SetDlgItemText(l.id, AfxLoadText(l.text).GetString());
  if (!m_record.Read(kRecordName)) {
    m_record.Clear();
    // Without a stored record the origin is the centre: 1 is the middle value on both axes.
    m_record.SetWord(R::kHorizontal, 1);
    m_record.SetWord(R::kVertical, 1);
  }
  // The symbol from the elements the command picked (its first step's reference).
  if (CCommandScript* script = ControllerOr(m_controller).GetCurrentScript()) {
    // With no current script this is skipped and no geometry is built.
    GetSymbol().BuildFromGeometry(script->m_pickedFirst[0]);
  }
  ApplyToSymbol();
  ShowControls();
  return TRUE;
}

// Each word is the offset of the checked button from the first of its group, so the third button
// gives 2. A group with none checked gives 0.
void CSymbolRegisterDlg::ReadControls() {
  auto checked = [&](int first, int last) {
    return static_cast<int16_t>(std::max(0, GetCheckedRadioButton(first, last) - first));
  };
  m_record.SetWord(R::kKind, checked(kKindPlain, kKindSized));
  m_record.SetWord(R::kHorizontal, checked(kLeft, kRight));
  m_record.SetWord(R::kVertical, checked(kBottom, kTop));
  m_record.SetWord(R::kDirection, checked(kNone, kToRight));
}

// The reverse of ReadControls: the word added to the group's first id gives the button to check.
void CSymbolRegisterDlg::ShowControls() {
  CheckRadioButton(kKindPlain, kKindSized, kKindPlain + m_record.Word(R::kKind));
  CheckRadioButton(kLeft, kRight, kLeft + m_record.Word(R::kHorizontal));
  CheckRadioButton(kBottom, kTop, kBottom + m_record.Word(R::kVertical));
  CheckRadioButton(kNone, kToRight, kNone + m_record.Word(R::kDirection));
}

// Copies the record's words into the symbol, where the preview and Save find them. Callers run
// ReadControls first, or have just loaded the record. Any kind word other than 1 makes a plain
// user symbol.
void CSymbolRegisterDlg::ApplyToSymbol() {
  CSymbolItem& s = GetSymbol();
  s.m_kind = m_record.Word(R::kKind) == 1 ? CSymbolItem::kKindByHeight : CSymbolItem::kKindUser;
  s.m_attributes[0] = static_cast<uint8_t>(m_record.Word(R::kHorizontal));
  s.m_attributes[1] = static_cast<uint8_t>(m_record.Word(R::kVertical));
  const int16_t direction = m_record.Word(R::kDirection);
  // The direction index stands for the direction: a placed symbol's record takes its
  // vector from it.
  s.m_attributes[2] = static_cast<uint8_t>(direction);
}

// The symbol must have its new attributes before the repaint, since Draw places both marks from
// them and not from the record.
void CSymbolRegisterDlg::OnOriginRadio(UINT) {
  ReadControls();
  ApplyToSymbol();
  m_preview.Invalidate();
  ShowControls();
}

// Saves under a name the user picks and leaves the dialog open. The controls are read again first,
// so the file gets the settings now on screen.
void CSymbolRegisterDlg::OnSave() {
  ReadControls();
  ApplyToSymbol();
  // A new name is the usual case; an existing file is replaced only when confirmed.
  CFileDialog save(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "*.sym|*.sym||", this);
  const std::string folder = std::string(g_folders.Path(CDataFolders::kSymbol)) + "/UserDef";
  // The dialog structure keeps only the pointer, so folder is a named string that lives until
  // DoModal has returned.
  save.m_ofn.lpstrInitialDir = folder.c_str();
  if (save.DoModal() != IDOK) return;
  const std::string path = LibraryFilePath(save.GetPathName().GetString(), "", ".sym");
  // An empty result ends the save before the symbol is renamed.
  if (path.empty()) return;
  CSymbolItem& s = GetSymbol();
  // Save takes no path, so the name has to be set before it.
  s.SetName(path.c_str());
  // Listed with the user symbols only once its file is written.
  if (s.Save() == 0) g_lineStyles.m_symbols.AddCopy(s)->SetName(path.c_str());
}

// Stores the settings and the exit word only; the symbol file is written by OnSave alone.
void CSymbolRegisterDlg::OnOK() {
  ReadControls();
  m_record.SetWord(R::kResult, kExitOk);
  m_record.Write(kRecordName);
  EndDialog(IDOK);
}

void CSymbolRegisterDlg::OnCancel() {
  // Any close but OK says so: an earlier OK's 7 would run the command on.
  m_record.SetWord(R::kResult, kExitCancel);
  // The radios are not read here, but settings that earlier handlers stored in the record are
  // written with it.
  m_record.Write(kRecordName);
  EndDialog(IDCANCEL);
}
