#include "commands/PieceToolAdapter.h"

#include "control/DesignController.h"
#include "tools/piece/PieceTool.h"

namespace {

constexpr int32_t kNothingDone = 1;

}  // namespace

CPieceToolAdapter::CPieceToolAdapter(CPieceTool& tool) : m_tool(tool) {}

int32_t CPieceToolAdapter::Run(PieceOperation op, CDesignController& c, const ToolCall& call) {
  switch (op) {
    case PieceOperation::kSetPieceAttributes:
      return m_tool.ExtractPiece(call.mode, call.word, c, call.refs);
    case PieceOperation::kExtractPiece: {
      const CGeoRef piece = m_tool.ExtractPiece(c, call.refs, call.result);
      if (call.made != nullptr) *call.made = piece;
      return CGeometryEngine::GetComponentCount(piece) > 0 ? 0 : kNothingDone;
    }
    case PieceOperation::kPieceOperation: return m_tool.MergeIntoBaseLayer(c, call.single);
    case PieceOperation::kPositionPieces: return m_tool.MarkPiecePositions(c);
    case PieceOperation::kResetPiecePositions: return m_tool.RestorePiecePositions(c);
    // The group's block of references: 0 the pieces, 1 the grain line's picks.
    case PieceOperation::kUpdatePieceInfo:
      if (call.refs == nullptr) return kNothingDone;
      return m_tool.ModifyPieceAttributes(c, call.refs[0], call.refs[1], call.refs[2]);
    case PieceOperation::kDividePiece: return m_tool.DividePiece(c, call.single);
    default: break;
  }
  c.Note("this piece operation is not available: nothing done");
  return kNothingDone;
}

CPieceOpsPort& PieceToolPort() {
  static CPieceToolAdapter port(g_pieceTool);
  return port;
}
