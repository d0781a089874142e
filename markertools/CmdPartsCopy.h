// CCmdPartsCopy, the tool of command 21029: a group of two or more pieces picked on
// the bed is copied from the layer's waiting pieces in the variants and counts the
// group copy dialog asks for, the copies laid in a row above the fabric; one undo
// step takes every copy back. A right click before a selection, or a selection of one
// piece, ends the tool.
#pragma once
#include <functional>

#include "markertools/GroupCopy.h"
#include "markertools/SelectionTools.h"

namespace markertools {

class CCmdPartsCopy : public CCmdSelectionTool {
 public:
  CCmdPartsCopy();

  // What the dialog answered: false for Cancel. Tests put their own answer here.
  using AskCounts = std::function<bool(GroupCopyCounts& counts)>;
  void SetAsk(AskCounts ask) { m_ask = std::move(ask); }
  // The group copy dialog (template 5623).
  static bool AskWithDialog(GroupCopyCounts& counts);

 protected:
  void Act(CDevicePainter* ctx) override;

 private:
  AskCounts m_ask;
};

}  // namespace markertools
