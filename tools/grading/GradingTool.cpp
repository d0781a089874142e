/*
 * Routes a grading command to its routine and supplies what the routines share: picked points,
 * settings, texts and the list of touched layers. RunGradingType finds a table row and calls the
 * member function it holds. AddLayerOfPoint fills m_layers, which RunStepGrading hands to
 * GradeLayers when the switch file is on. Questions and messages go through m_host, which may be
 * null.
 */
#include "tools/grading/GradingTool.h"

#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/TextTable.h"
#include "control/ToolController.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingRows.h"
#include "tools/grading/GradingTexts.h"

namespace {

constexpr int kRuleTextBytes = 80;
constexpr int kOptionWords = 12;

std::string ParPath(const char* name) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

}  // namespace

std::vector<CGeoRef> PickedPoints(const CGeoRef& input) {
  // The point picker's tags carry no pattern handle, only the point's number.
  constexpr int32_t kPointPickOwner = -1;
  auto isPoint = [](const CGeoRef& r) { return r.kind == kRefTagged && r.aux == kPointPickOwner; };
  std::vector<CGeoRef> out;
  const uint16_t n = CGeometryEngine::GetComponentCount(input);
  if (input.kind != kRefComposite) {
    if (n > 0 && isPoint(input)) out.push_back(input);
    return out;
  }
  for (uint16_t k = 1; k <= n; ++k) {
    const CGeoRef one = g_geometry.GetComponents(input, k, k);
    if (isPoint(one)) out.push_back(one);
  }
  return out;
}

int32_t PickedPointNumber(const CGeoRef& input) {
  const std::vector<CGeoRef> points = PickedPoints(input);
  if (points.empty()) return 0;
  CPatternData* owner = nullptr;
  int32_t id = 0;
  return g_geometry.GetTagPoint(points.front(), &owner, &id);
}

CGradingTool::CGradingTool(CGradingHost* host) : m_host(host) {}

CGradingTool::~CGradingTool() { FreeCutZones(); }

int16_t CGradingTool::RunGradingType(CToolController& c, int16_t type, int16_t sub, CGeoRef* refs) {
  // The routine's own return value is dropped, so callers get 0 whether it ran or no row matched.
  if (const GradingToolRow* row = GradingRows::RowOfType(type, sub)) (this->*row->run)(c, sub, refs);
  return 0;
}

CGradingTool::PointRuleSettings CGradingTool::ReadPointRuleSettings() {
  PointRuleSettings s;
  char record[kRuleTextBytes + 1] = {};
  int16_t words[kOptionWords] = {};
  // Reading goes into locals, so a failed read returns the defaults: an empty value and twelve
  // zero words.
  if (ReadWriteParFile(1, ParPath("$$PointRule").c_str(), nullptr, 0, record, kRuleTextBytes, 1, words,
                       kOptionWords) == 1)
    return s;
  record[kRuleTextBytes] = 0;  // a full record carries no terminator of its own
  s.value = record;
  // The size comes from the local array, so kOptionWords must stay equal to the length of
  // PointRuleSettings::words.
  std::memcpy(s.words, words, sizeof words);
  return s;
}

bool CGradingTool::IsStepGradingOn() {
  int16_t word = 0;
  if (ReadWriteParFile(1, ParPath("$$StepGrd").c_str(), nullptr, 0, nullptr, 0, 0, &word, 1) == 1) return false;
  return word == 1;
}

void CGradingTool::RunStepGrading(CToolController& c) {
  if (!IsStepGradingOn()) return;
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return;
  // The graded layers of the points this command gave rules, without a window.
  Evaluator().SetGradingMode(2);
  // An empty m_layers does not mean no work: GradeLayers then takes the shown layers of the
  // current piece. It also writes the graded piece list, before the regrade below is asked for.
  GradeLayers(c, m_layers, nullptr);
  // No scope object restores the mode, so a return added between the two calls would leave it at
  // 2.
  Evaluator().SetGradingMode(1);
  data->SetChangeFlag(1);
  c.RegradeGradedLayers();
  if (m_host != nullptr) m_host->PostRefresh();
}

void CGradingTool::ChosenPieces(const CPatternData& data, int16_t kind, CIntArray& out) {
  out.RemoveAll();
  const CPieceTable& table = data.GetPieceTable();
  if (kind == 0) {
    if (table.GetCurrentPiece() > 0) out.Add(table.GetCurrentPiece());
    return;
  }
  // GetMainPieceIds hands over an array that this function must release, so a return from inside
  // the loop would leak it.
  int32_t* ids = nullptr;
  const int n = table.GetMainPieceIds(&ids);
  for (int i = 0; i < n; ++i)
    if (table.IsPieceChecked(ids[i]) && table.IsPieceShown(ids[i])) out.Add(ids[i]);
  FreeMem(ids);
}

bool CGradingTool::Ask(const std::string& text) { return m_host != nullptr && m_host->AskYesNo(text.c_str()); }

void CGradingTool::Tell(const std::string& text) {
  if (m_host != nullptr) m_host->ShowMessage(text.c_str());
}

void CGradingTool::AddLayerOfPoint(const CPatternData& data, int32_t point) {
  const int32_t layer = data.GetPoints().GetPointKind(data.GetPieceTable().GetCurrentPiece(), point);
  if (layer < 1) return;
  for (int i = 0; i < m_layers.GetSize(); ++i)
    if (m_layers.GetAt(i) == layer) return;
  // The search above keeps each layer once, in first-seen order: points on layers 4, 7, 4 give 4,
  // 7.
  m_layers.Add(layer);
}

std::string GradingText(int32_t number) {
  char text[128] = {};
  g_textTable.Query(1, number, text);
  // The last byte is forced to zero, so the conversion to std::string stops inside the 128 bytes.
  text[sizeof text - 1] = 0;
  return text;
}

std::string GradePointMessage(int32_t gradePoint, int32_t tail) {
  return GradingText(kTextRuleOfPoint) + " P" + std::to_string(gradePoint) + " " + GradingText(tail);
}
