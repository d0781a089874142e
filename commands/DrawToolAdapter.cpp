/*
 * Routes draw operations and script steps to the tools that carry them out, adding almost no work
 * of its own. One adapter turns an operation code and its call data into a single method call on
 * the draw tool, or on the pattern tool for dart lines, and passes the tool's code back unchanged.
 * The other forwards step calls to the draw, modify, text, piece and dimension tools and to the
 * edit and curve step functions. Both ports are built over the same global draw tool, so state
 * kept in that tool is seen through either one.
 */
#include "commands/DrawToolAdapter.h"

#include <cstdlib>
#include <string>

#include "commands/CurveToolAdapter.h"
#include "commands/EditToolAdapter.h"
#include "control/DesignController.h"
#include "formula/CommandScript.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"
#include "tools/pattern/PatternTool.h"
#include "tools/piece/PieceTool.h"
#include "tools/text/TextTool.h"

namespace {

// Run's own answer when no tool was called: dart lines without references or a result to fill, or
// an operation that has no case.
constexpr int16_t kNothingMade = 1;
constexpr int kStretchStep = 10852;

}  // namespace

// Only a reference is kept, so the tool must outlive the adapter.
CDrawToolAdapter::CDrawToolAdapter(CDrawTool& tool) : m_tool(tool) {}

// Apart from the dart lines, refs and result go on unchecked, so a caller must supply what the
// chosen operation reads. The operations that take no result leave call.result untouched.
int16_t CDrawToolAdapter::Run(DrawOperation op, CDesignController& c, const ToolCall& call) {
  CGeoRef* refs = call.refs;
  CGeoRef* result = call.result;
  switch (op) {
    case DrawOperation::kMakePolyline: return m_tool.DrawPolyline(c, call.single, result);
    case DrawOperation::kMakeLineFromPoints: return m_tool.DrawLine(c, call.mode, refs, result);
    case DrawOperation::kDrawCircle: return m_tool.DrawCircle(call.mode, c, refs, result);
    case DrawOperation::kDrawCurve: return m_tool.DrawCurve(c, refs, result);
    case DrawOperation::kDrawRectangle: return m_tool.DrawRectangle(c, refs, result);
    case DrawOperation::kDrawParallel: return m_tool.DrawParallel(call.mode, c, refs, result);
    case DrawOperation::kDrawPerpendicular: return m_tool.DrawPerpendicular(c, refs, result);
    case DrawOperation::kDrawTangent: return m_tool.DrawTangent(c, refs, result);
    case DrawOperation::kDrawLengthLine: return m_tool.DrawLengthLine(c, call.mode, refs, result);
    case DrawOperation::kDrawAngleLine: return m_tool.DrawAngleLine(c, refs, result);
    case DrawOperation::kDrawDividingLine: return m_tool.DrawDividingLines(c, refs, result);
    case DrawOperation::kDrawAngleBisector: return m_tool.DrawBisector(c, refs, result);
    case DrawOperation::kDrawTrapezoid: return m_tool.DrawTrapezoid(c, refs, result);
    case DrawOperation::kDrawConnectingLines: return m_tool.DrawConnectingLines(c, refs, result);
    case DrawOperation::kDrawWaveLine: return m_tool.DrawWaveLine(c, refs, result);
    case DrawOperation::kDrawTriangle: return m_tool.DrawTriangle(c, refs, result);
    // These two hand their figures back like the others, so that the group inserts
    // and mirrors them as it does every figure.
    case DrawOperation::kDrawArcChain: return m_tool.DrawArcChain(c, refs, result);
    case DrawOperation::kDrawSmartLine: return m_tool.DrawSmartLine(c, refs, result);
    // These insert or change elements themselves: nothing is handed back.
    case DrawOperation::kFillArea: return m_tool.FillArea(call.mode, c, refs);
    case DrawOperation::kFillPiece: return m_tool.FillPiece(c, refs);
    case DrawOperation::kInsertPicture: return m_tool.InsertPicture(c, call.text, refs);
    case DrawOperation::kPlaceScaled: return m_tool.CopyRegion(c, refs, call.factor);
    // The dart's centre lines from the points of the command's second input; the dart
    // command makes its dart on them.
    case DrawOperation::kBuildDartLines:
      // This case indexes refs itself, so the array needs at least two entries. Mode 1 passes true
      // and any other mode false; a null text becomes an empty one.
      if (refs == nullptr || result == nullptr) return kNothingMade;
      return CPatternTool::MakeDartLines(c, call.mode == 1, refs[1], call.text != nullptr ? call.text : "", result);
    default: break;
  }
  // Not built yet: nothing drawn, and the note says why.
  const char* missing = Missing(op);
  // A null name is replaced by "operation", since joining a null pointer to a std::string is
  // undefined.
  c.Note(std::string("the draw tool's ") + (missing != nullptr ? missing : "operation") +
         " is not available: nothing done");
  return kNothingMade;
}

void CDrawToolAdapter::ClearFillReference() { m_tool.m_remembered = CGeoRef{}; }

// Built on the first call; every later call returns the same object.
CDrawToolPort& DrawToolPort() {
  static CDrawToolAdapter port(g_drawTool);
  return port;
}

// The tool given here serves ExecuteDrawStep alone; the other steps go to global tools or free
// functions.
CToolStepsAdapter::CToolStepsAdapter(CDrawTool& draw) : m_draw(draw) {}

void CToolStepsAdapter::ExecuteDrawStep(CDesignController& c, CGeoRef* refs) {
  // The window stretch's step belongs to the modify tool.
  CCommandScript* script = c.GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  // The sign is ignored: 10852 and -10852 both go to the modify tool, and 10853 goes to the draw
  // tool. Without a script or a current step the draw tool also takes the call.
  if (step != nullptr && std::abs(step->value) == kStretchStep) {
    g_modifyTool.StretchWindowStep(c, refs);
    // Leaving here keeps the draw tool from handling the same step a second time.
    return;
  }
  m_draw.OnCommandStep(c, refs);
}
// The references are dropped, because the text tool's preparation takes the controller alone.
void CToolStepsAdapter::ExecuteTextStep(CDesignController& c, CGeoRef*) { g_textTool.PrepareStep(c); }
void CToolStepsAdapter::ExecutePieceStep(CDesignController& c, CGeoRef* refs) { g_pieceTool.PlacePieceCopy(c, refs); }
int16_t CToolStepsAdapter::ExecuteEditStep(int16_t mode, CDesignController& c, int16_t selector, CGeoRef* refs) {
  return RunEditStep(mode, c, selector, refs);
}
// The three numbered steps map to the match move's begin, update and apply on one shared dimension
// tool.
int16_t CToolStepsAdapter::DimensionStep1(CDesignController& c, CGeoRef* refs) {
  return g_dimensionTool.BeginMatchMove(c, refs);
}
int16_t CToolStepsAdapter::DimensionStep2(CDesignController& c, CGeoRef* refs) {
  return g_dimensionTool.UpdateMatchMove(c, refs);
}
int16_t CToolStepsAdapter::DimensionStep3(CDesignController& c, CGeoRef* refs) {
  return g_dimensionTool.ApplyMatchMove(c, refs);
}
// Hands back the reference RecordMatchMove returns, where the three steps above give a code.
CGeoRef CToolStepsAdapter::MeasureBox(CDesignController& c, CGeoRef* refs) { return g_dimensionTool.RecordMatchMove(c, refs); }
int16_t CToolStepsAdapter::ModifyCurvePoints(int16_t which, CDesignController& c, int16_t subAction, CGeoRef* refs) {
  return RunCurvePointStep(which, c, subAction, refs);
}
int16_t CToolStepsAdapter::MergeCurves(CDesignController& c, CGeoRef* refs, int16_t selector) {
  return RunCurveMergeStep(c, refs, selector);
}
int16_t CToolStepsAdapter::SquareCurveToLine(CDesignController& c, CGeoRef* refs, int16_t selector) {
  return RunCurveSquareStep(c, refs, selector);
}

CToolStepPort& ToolStepsPort() {
  static CToolStepsAdapter port(g_drawTool);
  return port;
}
