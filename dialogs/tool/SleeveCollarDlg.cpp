// The sleeve conversion and collar dialogs; see SleeveCollarDlg.h.
#include "dialogs/tool/SleeveCollarDlg.h"

#include <algorithm>

#include "base/UnitSetting.h"
#include "studio/StudioController.h"
#include "draw/DevicePainter.h"
#include "formula/CommandScript.h"
#include "formula/PatternModel.h"
#include "platform/ui/DialogTemplate.h"
#include "tools/pattern/PatternTool.h"

namespace {

// Runs two dialogs that edit construction dimensions and preview the result on the picked
// geometry. CConstructionDlg holds the shared flow: the derived class moves texts between record
// and edits and supplies the world box, while a function given to the constructor builds the
// geometry. The construction reads the stored record, so the record is written before each redraw.
// Drawing swaps the controller's painter for the preview's, and the saved one has to be put back
// before the dialog goes away.
constexpr int kPreview = 1147;
constexpr int kRedraw = 1225;
constexpr int kFirstEdit = 1008;  // dimension i in edit 1007 + i

// These two wrappers give the tool's member calls the plain function form that the constructor
// takes as its build argument.
CGeoRef SleevePreview(CDesignController& c, int16_t mode, CGeoRef* refs) { return g_patternTool.ConvertSleeve(c, mode, refs); }
CGeoRef CollarPreview(CDesignController& c, int16_t mode, CGeoRef* refs) { return g_patternTool.MakeCollar(c, mode, refs); }

bool FirstPoint(CGeoRef r, float* x, float* y) {
  // On failure x and y are not written. The first point is the leading x, y pair of the expanded
  // geometry.
  if (r.kind == kRefEmpty) return false;
  CExpansion e;
  g_geometry.Expand(r, e);
  if (e.points == nullptr) return false;
  *x = e.points[0];
  *y = e.points[1];
  return true;
}

// Text i belongs to edit 1008 + i, so "56" goes to 1008 and "8.5" to 1017.
constexpr const char* kSleeveDefaults[CSleeveConvertDlg::kDimensions] = {"56", "23.5", "13", "1.5", "1",
                                                                       "1",  "1.5",  "2",  "0.1", "8.5"};
constexpr const char* kCollarDefaults[CCollarDlg::kDimensions] = {"0", "0",  "2.5", "4",    "2",   "20",
                                                                  "17", "6.5", "9.8", "-0.5", "1.3", "16"};
// The two styles' values: record offset, edit, first-use text.
struct StyleValue {
  size_t offset;
  int edit;
  const char* value;
};
// The offsets rise by 24 but the edits do not follow the same order, so the loops take both from
// this table instead of computing them.
constexpr StyleValue kStyleValues[] = {{292, 1022, "3"},   {316, 1023, "2.5"}, {340, 1024, "3"},
                                       {364, 1020, "4.5"}, {388, 1021, "3.5"}, {412, 1025, "4.5"},
                                       {436, 1026, "4.5"}, {460, 1027, "4.5"}};

}  // namespace

// ---- what both share

IMPLEMENT_DYNAMIC(CConstructionDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CConstructionDlg, CToolDialog)
  ON_BN_CLICKED(1225, Redraw)
END_MESSAGE_MAP()

CConstructionDlg::CConstructionDlg(UINT idd, size_t recordSize, PreviewConstruction build, int pictureBitmap)
    : CToolDialog(idd, recordSize, CancelKind::kAsStored), m_pictureBitmap(pictureBitmap), m_build(build) {}

// Covers a dialog destroyed without OnOK or OnCancel; after either of them this call does nothing.
CConstructionDlg::~CConstructionDlg() { RestorePainter(); }

BOOL CConstructionDlg::OnInitDialog() {
  // Set before anything else, because the lines below and DrawPreview use the controller without a
  // null test.
  m_controller = &ControllerOr(m_controller);
  m_preview.SubclassDlgItem(kPreview, this);
  if (::GetDlgItem(m_hWnd, kPicture) != nullptr && m_picture.SubclassDlgItem(kPicture, this))
    m_picture.SetImages(1, m_pictureBitmap, kPictureWidth);
  // The painter must be saved before the first DrawPreview replaces it, or there would be nothing
  // to go back to.
  m_savedPainter = m_controller->GetPainter();
  m_painterSaved = true;
  CToolDialog::OnInitDialog();
  TextOn(kRedraw, 903);
  DrawPreview();
  return TRUE;
}

bool CConstructionDlg::LoadRecord() {
  if (m_record.Read(RecordName().c_str())) return true;
  // A first use writes its defaults at once: the preview's construction reads the file.
  m_record.Clear();
  // The record is cleared first, so fields without a default start at zero. The false result tells
  // the caller that no stored record was found.
  SetDefaults();
  m_record.Write(RecordName().c_str());
  return false;
}

// Dimensions are kept as typed text and turned into a length only here, through the unit setting.
float CConstructionDlg::Dimension(size_t offset) const {
  return g_unitSetting.ParseLength(m_record.Text(offset, kTextRoom).c_str());
}

void CConstructionDlg::Redraw() {
  ReadControls();
  // Without this write the preview would be built from the previously stored values.
  m_record.Write(RecordName().c_str());
  DrawPreview();
}

void CConstructionDlg::DrawPreview() {
  CCommandScript* script = m_controller->GetCurrentScript();
  if (script == nullptr || m_preview.m_hWnd == nullptr) return;
  CGeoRef* refs = script->m_pickedFirst;
  // With the needed picks missing, the method leaves before the controller's painter is touched,
  // and the preview stays as it was.
  if (!PreviewBoxOf(refs, m_box)) return;
  // Construction code draws through the controller's painter: the preview's until the
  // dialog closes.
  CDevicePainter& painter = m_preview.GetPainter();
  m_controller->SetPainter(&painter);
  painter.AttachWindow(&m_preview);
  CPatternModel* model = m_controller->GetModel();
  m_preview.SetPattern(model != nullptr ? model->GetPatternData() : nullptr);
  m_preview.SetWorldBox(m_box);
  // The world box and the attached painter must be in place before this call, since the
  // construction may draw while it builds. The painter is detached right after, but stays
  // installed in the controller.
  m_preview.SetGeoRef(m_build(*m_controller, 0, refs));
  painter.DetachWindow(&m_preview);
  m_preview.Invalidate();
  m_drawn = true;
}

void CConstructionDlg::RestorePainter() {
  // The flag makes repeated calls harmless, and the null test covers a dialog destroyed before it
  // was ever opened.
  if (!m_painterSaved || m_controller == nullptr) return;
  m_controller->SetPainter(m_savedPainter);
  m_painterSaved = false;
}

void CConstructionDlg::OnOK() {
  // Restored before the base class closes the dialog, so the controller no longer holds the
  // preview's painter by then.
  RestorePainter();
  CToolDialog::OnOK();
}

void CConstructionDlg::OnCancel() {
  RestorePainter();
  CToolDialog::OnCancel();
}

// ---- sleeve conversion

IMPLEMENT_DYNAMIC(CSleeveConvertDlg, CConstructionDlg)

CSleeveConvertDlg::CSleeveConvertDlg() : CConstructionDlg(IDD, kRecordSize, &SleevePreview, 217) {}

void CSleeveConvertDlg::SetDefaults() {
  for (int i = 0; i < kDimensions; ++i) m_record.SetText(kTextRoom * static_cast<size_t>(i), kTextRoom, kSleeveDefaults[i]);
}

void CSleeveConvertDlg::Show() {
  for (int i = 0; i < kDimensions; ++i) {
    LimitEdits({kFirstEdit + i}, kTextRoom);
    ShowText(kFirstEdit + i, m_record.Text(kTextRoom * static_cast<size_t>(i), kTextRoom));
  }
}

void CSleeveConvertDlg::ReadControls() {
  for (int i = 0; i < kDimensions; ++i)
    m_record.SetText(kTextRoom * static_cast<size_t>(i), kTextRoom, ReadText(kFirstEdit + i, kTextRoom).c_str());
}

// The box hangs from the first point of the third pick: 30 to each side, 10 above, and the sleeve
// length plus 10 below. With that point at (100, 200) and a length of 56 it is 70, 134, 130, 210.
bool CSleeveConvertDlg::PreviewBoxOf(CGeoRef* refs, float box[4]) {
  float x0 = 0, y0 = 0;
  if (!FirstPoint(refs[2], &x0, &y0)) return false;
  const float length = Dimension(0);
  box[0] = x0 - 30;
  box[1] = y0 - length - 10;
  box[2] = x0 + 30;
  box[3] = y0 + 10;
  return true;
}

// ---- collar

IMPLEMENT_DYNAMIC(CCollarDlg, CConstructionDlg)

CCollarDlg::CCollarDlg() : CConstructionDlg(IDD, kRecordSize, &CollarPreview, 218) {}

void CCollarDlg::SetDefaults() {
  m_record.SetWord(kOption, 1);
  for (int i = 0; i < kDimensions; ++i)
    m_record.SetText(kFirstDimension + kTextRoom * static_cast<size_t>(i), kTextRoom, kCollarDefaults[i]);
  for (const StyleValue& v : kStyleValues) m_record.SetText(v.offset, kTextRoom, v.value);
}

void CCollarDlg::Show() {
  TextOn(1032, 18283);
  TextOn(1033, 18284);
  TextOn(2029, 18285);
  for (int i = 0; i < kDimensions; ++i) {
    LimitEdits({kFirstEdit + i}, kTextRoom);
    ShowText(kFirstEdit + i, m_record.Text(kFirstDimension + kTextRoom * static_cast<size_t>(i), kTextRoom));
  }
  for (const StyleValue& v : kStyleValues) {
    LimitEdits({v.edit}, kTextRoom);
    ShowText(v.edit, m_record.Text(v.offset, kTextRoom));
  }
  // Any nonzero stored style selects the second radio, so an unexpected value still checks one of
  // the two.
  CheckRadio(1032, 1033, m_record.Word(kStyle) != 0 ? 1 : 0);
  CheckDlgButton(2029, m_record.Word(kOption) == 2 ? BST_CHECKED : BST_UNCHECKED);
}

void CCollarDlg::ReadControls() {
  for (int i = 0; i < kDimensions; ++i)
    m_record.SetText(kFirstDimension + kTextRoom * static_cast<size_t>(i), kTextRoom,
                     ReadText(kFirstEdit + i, kTextRoom).c_str());
  for (const StyleValue& v : kStyleValues) m_record.SetText(v.offset, kTextRoom, ReadText(v.edit, kTextRoom).c_str());
  // With no radio checked the negative index becomes 0, the first style.
  m_record.SetWord(kStyle, static_cast<int16_t>(std::max(0, CheckedRadio(1032, 1033))));
  // The option is stored as 1 or 2, not 0 or 1; Show checks the box only for 2.
  m_record.SetWord(kOption, static_cast<int16_t>(1 + (IsDlgButtonChecked(2029) == BST_CHECKED ? 1 : 0)));
}

bool CCollarDlg::PreviewBoxOf(CGeoRef* refs, float box[4]) {
  if (refs[0].kind == kRefEmpty || refs[2].kind == kRefEmpty) return false;
  const CGeoRef start = g_geometry.GetStartPoint(refs[0]);
  // Index 9 is the tenth dimension. Its sign is turned, so the default "-0.5" gives a distance of
  // +0.5 from the start point.
  const float along = -Dimension(kFirstDimension + kTextRoom * 9);
  float xa = 0, ya = 0, xb = 0, yb = 0;
  if (!FirstPoint(g_geometry.PointAtDistance(refs[0], &along, start), &xa, &ya)) return false;
  if (!FirstPoint(g_geometry.GetComponents(refs[2], 1, 1), &xb, &yb)) return false;
  const float top = ya + Dimension(kFirstDimension) + 5, bottom = yb - 5;
  // Either pick may lie higher, so the two y values are sorted to keep box[1] at or below box[3].
  box[1] = std::min(top, bottom);
  box[3] = std::max(top, bottom);
  // The collar piece is drafted beside the lapel: as wide as the box is high, about
  // the point at dimension 10 along the first pick, shows both.
  const float half = std::max(30.0f, (box[3] - box[1]) * 0.75f);
  box[0] = xa - half;
  box[2] = xa + half;
  return true;
}
