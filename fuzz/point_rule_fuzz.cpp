// libFuzzer entry for the point-grading commands' inputs: the first byte picks what
// the rest is. 0: rule formula texts, one a line, tidied and split into their move
// amounts; a tidied text grows by at most its two brackets, an amount is shorter than
// its formula and a failed split leaves the text alone. 1: the point-rule settings
// file ("$$PointRule") and the step-grading switch ("$$StepGrd") as raw bytes, then
// the point-rule command (sub-operation from the second byte) and an operation's
// template (third byte) over a square in two sizes; the value text never passes 80
// characters and every stored rule fits its 80 bytes. 2: a cut-zone record clipped
// to a box; its counts stay within their 20 entries.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "control/DesignController.h"
#include "formula/GradingFormula.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "fuzz/FuzzStartUp.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/PatternGrading.h"
#include "pattern/Shape.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/RuleText.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "point_rule_fuzz: %s\n", what);
  std::abort();
}

std::string ParPath(const char* name) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

void Texts(const uint8_t* data, size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    const std::string line = all.substr(start, std::min<size_t>(end - start, 256));
    std::string tidied = line;
    NormaliseRuleText(tidied);
    if (tidied.size() > line.size() + 2) Fault("a tidied text grew by more than its brackets");
    for (int part : {0, 1}) {
      std::string amount = line;
      const int16_t r = ExtractMoveArgument(part, amount);
      if (r == 0 && amount.size() >= line.size()) Fault("an amount as long as its formula");
      if (r != 0 && amount != line) Fault("a failed split changed the text");
    }
    start = end + 1;
  }
}

void Settings(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const auto sub = static_cast<int16_t>(data[0] % 32);
  const auto op = static_cast<int16_t>(data[1] % 70);
  const std::string rule = ParPath("$$PointRule"), step = ParPath("$$StepGrd");
  std::ofstream(rule, std::ios::binary).write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
  std::ofstream(step, std::ios::binary).write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
  if (CGradingTool::ReadPointRuleSettings().value.size() > 80) Fault("a value text past its record");
  CGradingTool::IsStepGradingOn();
  // The regrade of graded pieces is not this target's: the switch stays off.
  std::remove(step.c_str());

  CParametricPattern pattern;
  pattern.GetPieceTable().AddPiece("S");
  pattern.GetPieceTable().AddPiece("M");
  const int32_t s = pattern.GetPieceTable().GetPieceIdAt(1), m = pattern.GetPieceTable().GetPieceIdAt(2);
  for (int32_t piece : {s, m}) pattern.GetPieceTable().SetPieceChecked(piece, 1);
  pattern.GetPieceTable().RebuildShownList();
  pattern.GetPieceTable().SetCurrentPiece(s);
  pattern.SetMasterPiece(s);
  const FPoint p[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int32_t piece : {s, m})
    for (int k = 0; k < 4; ++k) {
      CShape line;
      float ends[4] = {p[k].x, p[k].y, p[(k + 1) % 4].x, p[(k + 1) % 4].y};
      int16_t count = 2;
      line.SetGeometry(2, ends, &count);
      pattern.AddElement(piece, 1, k + 1, line);
    }
  CParamPatternModel model;
  CPatternFormula formula;
  CDesignController controller(&model, &formula);
  controller.AttachPatternData(&pattern);
  {
    CPoolScope pool(g_geometry);
    CGeoRef refs[20];
    for (int i = 0; i < 20; ++i) {
      const int32_t number = 1 + (i + data[0]) % 4;
      refs[i] = g_geometry.MakeTaggedPoint(1, &p[number - 1], &p[number - 1], 0, -1, number, nullptr);
    }
    CGradingTool tool;
    tool.PointRuleCommand(controller, sub, refs);
    tool.ApplyOperationTemplate(controller, op, refs, static_cast<int16_t>(data[1] & 1));
  }
  const CPatternGrading& g = pattern.GetGrading();
  for (int gp = 1; gp <= g.GetGradePointCount(); ++gp)
    for (int16_t kind : {0, 1})
      for (int r = 1; r <= g.GetGradeRuleCount(gp, kind); ++r) {
        char text[kGradeRuleTextSize + 8] = {};
        int32_t piece = 0, stamp = 0;
        int16_t type = 0;
        g.GetGradeRule(gp, kind, r, &piece, &type, text, &stamp);
        if (std::strlen(text) >= kGradeRuleTextSize) Fault("a stored rule past its 80 bytes");
      }
  std::remove(rule.c_str());
}

void Zone(const uint8_t* data, size_t size) {
  CutZone zone;
  std::memcpy(&zone, data, std::min(size, sizeof zone));
  const float box[4] = {0, 0, 10, 10};
  CGradingTool::ClipCutZone(box, zone);
  if (zone.pointCount < 0 || zone.pointCount > CutZone::kMaxPoints) Fault("a zone's point count out of range");
  if (zone.cutCount < 0 || zone.cutCount > CutZone::kMaxPoints) Fault("a zone's cut point count out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || StartFuzzProgramFolder()[0] == '\0') return 0;
  const int16_t saved[2] = {g_sysAttr.m_words[68], g_sysAttr.m_words[69]};
  switch (data[0] % 3) {
    case 0: Texts(data + 1, size - 1); break;
    case 1:
      g_sysAttr.m_words[68] = static_cast<int16_t>(data[0] >> 7);
      Settings(data + 1, size - 1);
      break;
    default: Zone(data + 1, size - 1); break;
  }
  g_sysAttr.m_words[68] = saved[0];
  g_sysAttr.m_words[69] = saved[1];
  return 0;
}
