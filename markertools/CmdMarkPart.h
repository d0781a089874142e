// CCmdMarkPart: the marker view's default tool, always at the bottom of its stack.
// Its drawing is the painting of the marker on the view's bed; the pieces it carries
// (its selection) are left to the running sub-tool's feedback. CMarkToolMaker is the
// maker the program registers so the view's stack can build it.
#pragma once
#include <memory>

#include "markerviews/MarkCmdStack.h"
#include "markerviews/MarkerTools.h"

namespace markertools {

class CCmdMarkPart : public CCmdAppList {
 public:
  // The bits the tool holds while it works and needs free.
  static constexpr int kFlags = 24;

  CCmdMarkPart();
  int GetNeedFlags() const override { return kFlags; }
  // The marker: pieces, grids, used length, fabric, alignment lines, length marks,
  // polylines, the match mark, then the running sub-tool.
  void Draw(CDevicePainter* ctx) override;
};

class CMarkToolMaker : public CMarkerToolMaker {
 public:
  std::unique_ptr<CCmdList> MakeMarkTool() override { return std::make_unique<CCmdMarkPart>(); }
  std::unique_ptr<CCmdList> MakeZoomTool() override;
  std::unique_ptr<CCmdAppList> MakeSelectTool() override;
};

}  // namespace markertools
