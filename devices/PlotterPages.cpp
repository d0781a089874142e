// The plotter set-up sheet and its pages; see PlotterPages.h.
#include "devices/PlotterPages.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "devices/DevManager.h"
#include "devices/HpglWriter.h"
#include "devices/PlotDialogPort.h"
#include "devices/RawPrint.h"
#include "devices/SetupPageKit.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"

using namespace SetupPages;

namespace {

// The caption of the plotter pages' message boxes: the program's name.
const char kCaption[] = "Vekora";
// What the sheet's Close buttons end it with.
constexpr int kCloseResult = 61446;
constexpr int kTestButton = 1225;             // the Adjust page's test plot

constexpr int kTextOriginCorner = 50004;    // "Paper corner"
constexpr int kTextOriginCentre = 50005;    // "Paper centre"
constexpr int kTextNoName = 50200;          // "Please enter the plotter's name."
constexpr int kTextNameTakenBefore = 50201; // "The plotter"
constexpr int kTextNameTakenAfter = 50202;  // "exists already."
constexpr int kTextAdded = 50203;           // " has been added."
constexpr int kTextNoRoom = 50204;          // "The device file holds at most five plotters; ..."
constexpr int kTextModified = 50300;        // " has been changed."
constexpr int kTextDeleteQuestion = 50301;  // "Delete "
constexpr int kTextNoCurrent = 50900;       // "No current plotter is chosen."
constexpr int kTextTestNotWritten = 50901;  // "The test plot file could not be written."
constexpr int kTextNoDesignLength = 50407;  // "Please enter the design length."
constexpr int kTextNoDesignWidth = 50408;   // "Please enter the design width."
constexpr int kTextNoMeasuredLength = 50405;  // "Please enter the measured length."
constexpr int kTextNoMeasuredWidth = 50406;   // "Please enter the measured width."
constexpr int kTextCalibrated = 50409;        // "has been calibrated."
constexpr int kTextBadCalibration = 50410;    // "Please enter design and measured lengths and widths above zero."

const char* const kPorts[10] = {"LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6"};
const char* const kLanguages[2] = {"HPGL", "DMPL"};
const char* const kHpglWords[9] = {"IN", "PG", "LT", "FR", "PU", "PA", "PD", "SP1", "SP5"};
const char* const kDmplWords[9] = {":;", "@", "L", "F", "U", "A", "D", "P1", "P5"};

// The port-setting lists in the order of the record's port texts, with what each
// shows by default: the Add page's starting values, the Modify page's choices after
// filling, and what an empty text of a record stands for (a new record keeps its
// parity and flow control empty, which the port opens as no parity and no handshake).
struct PortList {
  int id;
  const char* text;
  CString CPlotter::*field;
};
const PortList kPortLists[] = {{2060, "COM1", &CPlotter::m_port},     {2061, "9600", &CPlotter::m_baudRate},
                               {2062, "8", &CPlotter::m_dataBits},    {2063, "None", &CPlotter::m_parity},
                               {2067, "1", &CPlotter::m_stopBits},    {2064, "None", &CPlotter::m_flowControl}};

const PlotterFieldIds kAddIds = {1217, 1227, 1228, 1111, {1242, 1243, 1235, 1236, 1237, 1241, 1238, 1239, 1240},
                                 {1244, 1245, 1246}, 2194, 2195, 1113};
const PlotterFieldIds kModifyIds = {1224, 1222, 1223, 1113, {1180, 1181, 1173, 1174, 1175, 1176, 1177, 1178, 1179},
                                    {1182, 1183, 1184}, 2197, 2198, 1115};

CString* CommandWord(CPlotter& p, int i) {
  CString* words[9] = {&p.m_cmdInit,    &p.m_cmdTerm,    &p.m_cmdLineType,  &p.m_cmdFrame,      &p.m_cmdPenUp,
                       &p.m_cmdPenMove, &p.m_cmdPenDown, &p.m_cmdSelectPen, &p.m_cmdSelectKnife};
  return words[i];
}
float* CutValue(CPlotter& p, int i) {
  float* values[3] = {&p.m_overstep, &p.m_cutLength, &p.m_linkLength};
  return values[i];
}

// The record among the user plotters whose name matches without regard to case.
CPlotter* FindUserPlotter(const CString& name) {
  for (int i = 0; i < g_devManager.GetUserPlotterCount(); ++i) {
    CPlotter* p = g_devManager.GetUserPlotter(i);
    if (p && p->m_name.CompareNoCase(name.GetString()) == 0) return p;
  }
  return nullptr;
}

// The user plotters' names into a list; an entry without a record ends the listing
// (false).
bool ListUserPlotters(CComboBox* names) {
  names->ResetContent();
  for (int i = 0; i < g_devManager.GetUserPlotterCount(); ++i) {
    const CPlotter* p = g_devManager.GetUserPlotter(i);
    if (!p) return false;
    names->AddString(p->m_name.GetString());
  }
  return true;
}

void NameBox(const CString& name, int textNumber, const char* separator) {
  CString text;
  text.Format("%s%s%s", name.GetString(), separator, AfxLoadText(textNumber).GetString());
  MessageBox(text.GetString(), kCaption, MB_ICONEXCLAMATION);
}

}  // namespace

bool CalibrationFactors(float designLength, float designWidth, float measuredLength, float measuredWidth,
                        float* lengthCorrection, float* widthCorrection) {
  if (!(designLength > 0) || !(designWidth > 0) || !(measuredLength > 0) || !(measuredWidth > 0)) return false;
  const float l = (measuredLength - designLength) / designLength;
  const float w = (measuredWidth - designWidth) / designWidth;
  if (!std::isfinite(l) || !std::isfinite(w)) return false;
  *lengthCorrection = l;
  *widthCorrection = w;
  return true;
}

// ---------------------------------------------------------------------------
// The sheet

IMPLEMENT_DYNAMIC(CPlotterSheet, CPropertySheet)

CPlotterSheet::CPlotterSheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage) {}
CPlotterSheet::CPlotterSheet(const char* caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

BOOL CPlotterSheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  static const int kTabs[] = {50403, 907, 917, 50501};  // Adjust, Modify, Add, Configure
  SetTabTexts(this, kTabs, 4);
  SetTitle(AfxLoadText(50500).GetString());  // "Plotter Set-up"
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), ID_APPLY_NOW}) {
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Fields shared by the add and modify pages

IMPLEMENT_DYNAMIC(CPlotterFieldsPage, CPropertyPage)

void CPlotterFieldsPage::FillLists() {
  const CString origins[2] = {AfxLoadText(kTextOriginCorner), AfxLoadText(kTextOriginCentre)};
  const char* originTexts[2] = {origins[0].GetString(), origins[1].GetString()};
  FillCombo(this, m_ids.origin, originTexts, 2);
  FillCombo(this, m_ids.protocol, kLanguages);
  FillPortLists(this, kPorts, 10);
}

void CPlotterFieldsPage::ReadFields(CPlotter& p) {
  const CString origin = ItemText(this, m_ids.origin);
  p.m_origin = 0;
  if (origin.CompareNoCase(AfxLoadText(kTextOriginCentre).GetString()) == 0) p.m_origin = 1;
  p.m_protocol = ItemText(this, m_ids.protocol);
  p.m_resolution = TextToInt(ItemText(this, m_ids.resolution));
  for (const PortList& l : kPortLists) p.*(l.field) = ItemText(this, l.id);
  for (int i = 0; i < 9; ++i) *CommandWord(p, i) = ItemText(this, m_ids.commands[i]);
  for (int i = 0; i < 3; ++i) *CutValue(p, i) = static_cast<float>(TextToDouble(ItemText(this, m_ids.cuts[i])));
  p.m_fontKind = IsDlgButtonChecked(m_ids.trueType) ? 0 : 1;
  p.m_toFile = IsDlgButtonChecked(m_ids.toFile) ? 1 : 0;
}

void CPlotterFieldsPage::ShowFields(const CPlotter& p) {
  if (p.m_origin == 0 || p.m_origin == 1) {
    SetItemText(this, m_ids.origin, AfxLoadText(p.m_origin == 0 ? kTextOriginCorner : kTextOriginCentre).GetString());
  }
  SetItemText(this, m_ids.protocol, p.m_protocol.GetString());
  CString text;
  text.Format("%d", p.m_resolution);
  SetItemText(this, m_ids.resolution, text.GetString());
  for (const PortList& l : kPortLists) ShowListText(this, l.id, p.*(l.field), l.text);
  CPlotter& q = const_cast<CPlotter&>(p);
  for (int i = 0; i < 9; ++i) SetItemText(this, m_ids.commands[i], CommandWord(q, i)->GetString());
  for (int i = 0; i < 3; ++i) {
    text.Format("%.2f", static_cast<double>(*CutValue(q, i)));
    SetItemText(this, m_ids.cuts[i], text.GetString());
  }
  CheckDlgButton(m_ids.trueType, p.m_fontKind == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_ids.vector, p.m_fontKind == 0 ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(m_ids.toFile, p.m_toFile ? BST_CHECKED : BST_UNCHECKED);
}

void CPlotterFieldsPage::OnTrueType() {
  CheckDlgButton(m_ids.trueType, BST_CHECKED);
  CheckDlgButton(m_ids.vector, BST_UNCHECKED);
}

void CPlotterFieldsPage::OnVector() {
  CheckDlgButton(m_ids.vector, BST_CHECKED);
  CheckDlgButton(m_ids.trueType, BST_UNCHECKED);
}

// ---------------------------------------------------------------------------
// CAddPlotter

IMPLEMENT_DYNAMIC(CAddPlotter, CPlotterFieldsPage)

BEGIN_MESSAGE_MAP(CAddPlotter, CPlotterFieldsPage)
  ON_CBN_SELCHANGE(1228, OnLanguageChange)
  ON_BN_CLICKED(2194, OnTrueType)
  ON_BN_CLICKED(2195, OnVector)
  ON_BN_CLICKED(1225, OnAdd)
  ON_BN_CLICKED(1103, OnClose)
END_MESSAGE_MAP()

CAddPlotter::CAddPlotter() : CPlotterFieldsPage(IDD, kAddIds) {}

BOOL CAddPlotter::OnInitDialog() {
  CPlotterFieldsPage::OnInitDialog();
  FillLists();
  ComboOn(this, m_ids.origin)->SetCurSel(0);
  SetItemText(this, m_ids.protocol, "HPGL");
  SetItemText(this, m_ids.resolution, "1016");
  for (int i = 0; i < 9; ++i) SetItemText(this, m_ids.commands[i], kHpglWords[i]);
  static const char* const kCuts[3] = {"0.20", "3.00", "0.10"};
  for (int i = 0; i < 3; ++i) SetItemText(this, m_ids.cuts[i], kCuts[i]);
  OnTrueType();
  CheckDlgButton(m_ids.toFile, BST_UNCHECKED);
  for (const PortList& l : kPortLists) SetItemText(this, l.id, l.text);
  return TRUE;
}

void CAddPlotter::OnLanguageChange() {
  const CString language = ComboChosen(this, m_ids.protocol);
  const char* const* words = language == "HPGL" ? kHpglWords : language == "DMPL" ? kDmplWords : nullptr;
  if (!words) return;
  for (int i = 0; i < 9; ++i) SetItemText(this, m_ids.commands[i], words[i]);
}

void CAddPlotter::OnAdd() {
  const CString name = ItemText(this, m_ids.name);
  if (name.IsEmpty()) {
    MessageBox(AfxLoadText(kTextNoName).GetString(), kCaption, MB_ICONEXCLAMATION);
    return;
  }
  g_devManager.SelectPlotterKind(0);
  for (int i = 0; i < g_devManager.GetPlotterCount(); ++i) {
    if (g_devManager.GetPlotterAt(i)->m_name.CompareNoCase(name.GetString()) == 0) {
      CString text;
      text.Format("%s %s%s", AfxLoadText(kTextNameTakenBefore).GetString(), name.GetString(),
                  AfxLoadText(kTextNameTakenAfter).GetString());
      MessageBox(text.GetString(), kCaption, MB_ICONEXCLAMATION);
      return;
    }
  }
  // The device file keeps five plotters; a sixth would be lost at the save.
  if (g_devManager.GetPlotterCount() >= CDevManager::kMaxRecords) {
    MessageBox(AfxLoadText(kTextNoRoom).GetString(), kCaption, MB_ICONEXCLAMATION);
    return;
  }
  auto* plotter = new CPlotter;  // the record's defaults: scale 1, cloth 600 x 160, paper 75 x 120
  plotter->m_name = name;
  ReadFields(*plotter);
  g_devManager.AddPlotter(plotter);
  g_devManager.SetCurrentPlotter(name.GetString());
  g_devManager.SelectPlotterKind(0);
  g_devManager.SetCurrentPlotter(name.GetString());
  // No printer set-up file of another system is edited: a plotter on a printer port
  // is reached through its own raw print queue.
  if (!g_devManager.SaveDeviceFile()) return;
  NameBox(name, kTextAdded, "");
}

void CAddPlotter::OnClose() { EndDialog(kCloseResult); }

// ---------------------------------------------------------------------------
// CModifyPlotter

IMPLEMENT_DYNAMIC(CModifyPlotter, CPlotterFieldsPage)

BEGIN_MESSAGE_MAP(CModifyPlotter, CPlotterFieldsPage)
  ON_CBN_SELCHANGE(1224, OnChooseName)
  ON_BN_CLICKED(2197, OnTrueType)
  ON_BN_CLICKED(2198, OnVector)
  ON_BN_CLICKED(2028, OnModify)
  ON_BN_CLICKED(1090, OnDelete)
  ON_BN_CLICKED(1104, OnClose)
END_MESSAGE_MAP()

CModifyPlotter::CModifyPlotter() : CPlotterFieldsPage(IDD, kModifyIds) {}

BOOL CModifyPlotter::OnSetActive() {
  CPlotterFieldsPage::OnSetActive();
  Fill();
  return TRUE;
}

void CModifyPlotter::Fill() {
  g_devManager.SelectPlotterKind(0);
  if (!g_devManager.LoadDeviceFile()) return;
  if (!ListUserPlotters(&*ComboOn(this, m_ids.name))) return;
  FillLists();
  for (const PortList& l : kPortLists) {
    ComboOn box(this, l.id);
    box->SetCurSel(box->FindStringExact(-1, l.text));
  }
  if (const CPlotter* p = g_devManager.GetCurrentPlotter()) {
    ComboOn names(this, m_ids.name);
    names->SetCurSel(names->FindStringExact(-1, p->m_name.GetString()));
    ShowFields(*p);
  }
}

void CModifyPlotter::OnChooseName() {
  CPlotter* p = FindUserPlotter(ComboChosen(this, m_ids.name));
  if (!p) return;
  g_devManager.SetCurrentPlotter(p->m_name.GetString());
  ShowFields(*p);
}

void CModifyPlotter::OnModify() {
  CPlotter* p = g_devManager.GetCurrentPlotter();
  if (!p) {
    MessageBox(AfxLoadText(kTextNoCurrent).GetString(), kCaption, MB_OK);
    return;
  }
  ReadFields(*p);
  if (!g_devManager.SaveDeviceFile()) return;
  NameBox(p->m_name, kTextModified, "");
}

void CModifyPlotter::OnDelete() {
  ComboOn names(this, m_ids.name);
  const int chosen = names->GetCurSel();
  if (chosen < 0) return;
  CString name;
  names->GetLBText(chosen, name);
  CString question;
  question.Format("%s%s?", AfxLoadText(kTextDeleteQuestion).GetString(), name.GetString());
  if (MessageBox(question.GetString(), kCaption, MB_OKCANCEL) != IDOK) return;
  names->DeleteString(static_cast<UINT>(chosen));
  g_devManager.DeletePlotter(name.GetString());
  if (names->GetCount() > 0) {
    const int next = chosen > 0 ? chosen - 1 : 0;
    names->SetCurSel(next);
    CString nextName;
    names->GetLBText(next, nextName);
    g_devManager.SetCurrentPlotter(nextName.GetString());
    if (const CPlotter* p = g_devManager.GetCurrentPlotter()) ShowFields(*p);
    else names->SetWindowText("");
  } else {
    names->SetWindowText("");
  }
  g_devManager.SaveDeviceFile();
}

void CModifyPlotter::OnClose() { EndDialog(kCloseResult); }

// ---------------------------------------------------------------------------
// CAdjustPlotter

IMPLEMENT_DYNAMIC(CAdjustPlotter, CPropertyPage)

BEGIN_MESSAGE_MAP(CAdjustPlotter, CPropertyPage)
  ON_CBN_SELCHANGE(2375, OnChoosePlotter)
  ON_BN_CLICKED(1226, OnAdjust)
  ON_BN_CLICKED(kTestButton, OnTest)
  ON_BN_CLICKED(1105, OnClose)
END_MESSAGE_MAP()

CAdjustPlotter::CAdjustPlotter() : CPropertyPage(IDD) {}

BOOL CAdjustPlotter::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CString text;
  text.Format("%.2f", 100.0);
  SetItemText(this, 2018, text.GetString());
  SetItemText(this, 2019, text.GetString());
  // The test rectangle goes out through the program's plot dialog; a program without
  // one cannot plot it.
  if (CWnd* test = GetDlgItem(kTestButton)) test->EnableWindow(HasPlotDialog() ? TRUE : FALSE);
  return TRUE;
}

BOOL CAdjustPlotter::OnSetActive() {
  CPropertyPage::OnSetActive();
  Fill();
  return TRUE;
}

void CAdjustPlotter::Fill() {
  g_devManager.SelectPlotterKind(0);
  if (!g_devManager.LoadDeviceFile()) return;
  ComboOn names(this, 2375);
  ListUserPlotters(&*names);
  if (const CPlotter* p = g_devManager.GetCurrentPlotter()) {
    names->SetWindowText(p->m_name.GetString());
  } else {
    MessageBox(AfxLoadText(kTextNoCurrent).GetString(), kCaption, MB_OK);
  }
}

void CAdjustPlotter::OnChoosePlotter() {
  const CString name = ComboChosen(this, 2375);
  for (int i = 0; i < g_devManager.GetPlotterCount(); ++i) {
    const CPlotter* p = g_devManager.GetPlotterAt(i);
    if (p->m_name.CompareNoCase(name.GetString()) == 0) {
      g_devManager.SetCurrentPlotter(p->m_name.GetString());
      return;
    }
  }
}

void CAdjustPlotter::OnAdjust() {
  const CString measuredLength = ItemText(this, 2020);
  const CString measuredWidth = ItemText(this, 2021);
  if (measuredLength.IsEmpty() || measuredWidth.IsEmpty()) {
    MessageBox(AfxLoadText(measuredLength.IsEmpty() ? kTextNoMeasuredLength : kTextNoMeasuredWidth).GetString(),
               kCaption, MB_OK);
    return;
  }
  CPlotter* p = g_devManager.GetCurrentPlotter();
  if (!p) return;
  // A design value of zero, or a text that is not a number, would make the factors
  // infinite: such input is refused.
  double ld = 0, wd = 0, lm = 0, wm = 0;
  float lengthCorrection = 0, widthCorrection = 0;
  if (!ParseNumber(ItemText(this, 2018), &ld) || !ParseNumber(ItemText(this, 2019), &wd) ||
      !ParseNumber(measuredLength, &lm) || !ParseNumber(measuredWidth, &wm) ||
      !CalibrationFactors(static_cast<float>(ld), static_cast<float>(wd), static_cast<float>(lm),
                          static_cast<float>(wm), &lengthCorrection, &widthCorrection)) {
    MessageBox(AfxLoadText(kTextBadCalibration).GetString(), kCaption, MB_OK);
    return;
  }
  p->m_lengthCorrection = lengthCorrection;
  p->m_widthCorrection = widthCorrection;
  // Success is told only for a save that worked; the device manager reports a failure.
  if (!g_devManager.SaveDeviceFile()) return;
  NameBox(p->m_name, kTextCalibrated, " ");
}

namespace {

// The rectangle 0,0 to length,width of four lines, its box computed.
std::unique_ptr<CShapeGroup> TestRectangle(float length, float width) {
  auto group = std::make_unique<CShapeGroup>();
  const float corners[5][2] = {{0, 0}, {length, 0}, {length, width}, {0, width}, {0, 0}};
  for (int k = 0; k < 4; ++k) {
    auto line = std::make_unique<CShape>();
    const float p[4] = {corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1]};
    line->SetGeometry(kGeomLine, p, nullptr);
    group->AddShape(std::move(line));
  }
  CBoundBox box;
  group->GetBoundingBox(box);
  return group;
}

// A file plotter's test plot: "Test.plt" in its spool folder, numbered when that name
// (or a job being written under it) is taken, so that no earlier plot is overwritten.
std::string SpooledTestPath(const CString& folder) {
  const std::string stem = std::string(folder.GetString()) + "/Test";
  std::error_code ec;
  auto free = [&](const std::string& name) {
    return !std::filesystem::exists(name + ".plt", ec) && !std::filesystem::exists(name + ".tmp", ec);
  };
  if (free(stem)) return stem + ".plt";
  for (int k = 2;; ++k)
    if (free(stem + "-" + std::to_string(k))) return stem + "-" + std::to_string(k) + ".plt";
}

}  // namespace

void CAdjustPlotter::OnTest() {
  const CString lengthText = ItemText(this, 2018);
  const CString widthText = ItemText(this, 2019);
  if (lengthText.IsEmpty() || widthText.IsEmpty()) {
    MessageBox(AfxLoadText(lengthText.IsEmpty() ? kTextNoDesignLength : kTextNoDesignWidth).GetString(), kCaption,
               MB_OK);
    return;
  }
  // A rectangle needs both sides above zero; text that is not a number has none.
  double length = 0, width = 0;
  if (!ParseNumber(lengthText, &length) || !ParseNumber(widthText, &width) || !(length > 0) || !(width > 0) ||
      !std::isfinite(static_cast<float>(length)) || !std::isfinite(static_cast<float>(width))) {
    MessageBox(AfxLoadText(kTextBadCalibration).GetString(), kCaption, MB_OK);
    return;
  }
  std::unique_ptr<CShapeGroup> rectangle = TestRectangle(static_cast<float>(length), static_cast<float>(width));
  CBoundBox box;
  rectangle->GetBoundingBox(box);
  PlotPage page;
  page.xmin = box.xmin;
  page.ymin = box.ymin;
  page.xmax = box.xmax;
  page.ymax = box.ymax;

  g_devManager.SelectPlotterKind(0);
  if (g_devManager.GetCurrentPlotter() == nullptr) {
    MessageBox(AfxLoadText(kTextNoCurrent).GetString(), kCaption, MB_OK);
    return;
  }
  PlotDialogAnswer answer;
  if (!RunPlotDialog(this, box.xmax, &answer)) return;
  // The dialog makes the plotter chosen in it the current one.
  g_devManager.SelectPlotterKind(0);
  const CPlotter* plotter = g_devManager.GetCurrentPlotter();
  if (plotter == nullptr) {
    MessageBox(AfxLoadText(kTextNoCurrent).GetString(), kCaption, MB_OK);
    return;
  }
  // Output to a file keeps the plot in the plotter's spool folder; otherwise a work
  // file of this process in the program folder carries it to the printer.
  std::string path;
  if (answer.toFile) {
    const CString folder = PlotterSpoolFolder(*plotter);
    if (folder.IsEmpty()) {
      MessageBox(AfxLoadText(kTextTestNotWritten).GetString(), kCaption, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    path = SpooledTestPath(folder);
  } else {
    char folder[512] = {};  // GetProgramFolder writes up to 260 bytes
    GetProgramFolder(folder);
    path = std::string(folder) + "VekPlotter-" + std::to_string(static_cast<long>(getpid())) + ".plt";
  }

  CPatternData pattern;
  CHpglWriter writer;
  for (int k = 0; k <= 12; ++k) writer.m_options[k] = 1;
  writer.m_options[PlotOption::kNotchOutward] = 1;
  // The rectangle is drawn as designed, without the plotter's scale or corrections,
  // so that what is measured on paper calibrates it afresh.
  writer.m_nominalSize = 1;
  writer.SetPatternData(&pattern);
  writer.m_window = this;
  CClientDC dc(this);
  writer.AttachDC(&dc);
  const bool written = writer.WritePieces({rectangle.get()}, {page}, *plotter, path.c_str());
  writer.AttachDC(nullptr);
  std::error_code ec;
  if (!written || !std::filesystem::exists(path, ec)) {
    MessageBox(AfxLoadText(kTextTestNotWritten).GetString(), kCaption, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (answer.toFile) return;
  // The print system says itself why a job could not be sent.
  SendFileToPrinter(answer.printer.c_str(), path.c_str(), "Test");
  std::filesystem::remove(path, ec);
}

void CAdjustPlotter::OnClose() { EndDialog(kCloseResult); }
