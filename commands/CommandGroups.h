// The command groups a finished command's record names (group, first, second): one
// routine per group, handed to the design controller's group dispatch by
// CCommandGroups::Register. Results as the dispatch reads them: 2 the script goes
// on (restart or end), 6 and 17 end the command without the follow-up.
#pragma once
#include <cstddef>
#include <cstdint>

#include "commands/CommandTools.h"
#include "control/CommandRows.h"
#include "control/ControllerPorts.h"

class CDesignController;

namespace GroupResult {
constexpr int16_t kDone = 2;        // also "nothing done": the script goes on
constexpr int16_t kDrawFailed = 6;  // group 1: nothing drawn, the command ends
constexpr int16_t kFailed = 17;     // a tool operation reported a failure
}  // namespace GroupResult

// A tool operation's answer as the group's result: nonzero ends the command.
inline int16_t ToolOutcome(int32_t result) { return result != 0 ? GroupResult::kFailed : GroupResult::kDone; }

// A group's routine for each of its rows: `Binding` has a `row` field. Every row of
// the group has one (checked when the table is compiled), so a record the compiler
// let through always meets its routine.
// The rows of one first parameter of the group, when `first` is not -1.
template <class Binding, size_t N>
constexpr bool BindsEveryRow(int group, int first, const Binding (&table)[N]) {
  auto ours = [&](const CommandRows::CommandRow& r) { return r.group == group && (first == -1 || r.first == first); };
  for (const CommandRows::CommandRow& r : CommandRows::kRows) {
    if (!ours(r)) continue;
    bool bound = false;
    for (const Binding& b : table) bound = bound || b.row == r.row;
    if (!bound) return false;
  }
  for (const Binding& b : table)
    if (!ours(CommandRows::RowOf(b.row))) return false;
  return true;
}
template <class Binding, size_t N>
constexpr bool BindsEveryRow(int group, const Binding (&table)[N]) {
  return BindsEveryRow(group, -1, table);
}
template <class Binding, size_t N>
constexpr const Binding* BindingOf(CommandRows::Row row, const Binding (&table)[N]) {
  for (const Binding& b : table)
    if (b.row == row) return &b;
  return nullptr;
}
// The row a record's parameters name in the group; null, with a note on the
// controller, when they name none (a table older than the rows): nothing is done.
const CommandRows::CommandRow* NamedRow(CDesignController& c, int16_t group, int16_t first, int16_t second);

// A group routine with the tools it may call.
class CToolGroup : public CCommandGroup {
 public:
  explicit CToolGroup(const CommandTools& tools) : m_tools(tools) {}
  // A tool that is not there: noted on the controller; false.
  static bool Present(CDesignController& controller, const void* tool, const char* name);

 protected:
  const CommandTools& m_tools;
};

// Group 1: the draw tool's operations, the new elements inserted for the sizes and
// mirrored about the symmetry reference.
// The scale of a region copy: the factor a recorded run keeps as a text in slot 8, or
// the dialog's factor once it was answered there. A record that cannot be read, or a
// factor of 0 or below, would collapse the placement: 1.0 then.
float PlacementScale(const CGeoRef& answered);
class CDrawGroup : public CToolGroup {
 public:
  using CToolGroup::CToolGroup;
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) override;
};

// Group 2: editing, modification, curves and piece commands.
class CEditGroup : public CToolGroup {
 public:
  using CToolGroup::CToolGroup;
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) override;

 private:
  int16_t Modification(CDesignController& c, const CommandRows::CommandRow& named, int16_t second, CGeoRef* refs);
  int16_t Curves(CDesignController& c, const CommandRows::CommandRow& named, int16_t second, CGeoRef* refs);
  int16_t Pieces(CDesignController& c, const CommandRows::CommandRow& named, int16_t second, CGeoRef* refs);
};

// Group 3: texts and symbols.
class CTextGroup : public CToolGroup {
 public:
  using CToolGroup::CToolGroup;
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) override;
};

// Group 4: garment constructions of the pattern tool.
class CConstructionGroup : public CToolGroup {
 public:
  using CToolGroup::CToolGroup;
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) override;
};

// Group 5: named values built from picked points and elements.
class CNamedValueGroup : public CCommandGroup {
 public:
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) override;
};

// Group 6: notch, piece and measuring operations, line attributes and the symmetry
// reference, part files.
class CAttributeGroup : public CToolGroup {
 public:
  using CToolGroup::CToolGroup;
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) override;

 private:
  int16_t LineAttributes(CDesignController& c, CommandRows::Row row, CGeoRef* refs);
  int16_t PartFiles(CDesignController& c, int16_t second, CGeoRef* refs);
  int16_t SetSymmetryReference(CDesignController& c, CGeoRef* refs);
};

// Group 7: a point given by values, handed to the interrupted command.
class CPointByValuesGroup : public CCommandGroup {
 public:
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) override;
};

// Group 8: the grading rule commands, handed to the grading tool whatever it does.
class CGradingGroup : public CToolGroup {
 public:
  using CToolGroup::CToolGroup;
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) override;
};

// Group 9: band outlines, margin frames and placed copies.
class CMarkingGroup : public CCommandGroup {
 public:
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) override;
};

// Group 10: the pick and point modes of the interrupted command.
class CInputModeGroup : public CCommandGroup {
 public:
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) override;
};

// Every group routine built here, registered with a controller together.
class CCommandGroups {
 public:
  explicit CCommandGroups(const CommandTools& tools = {});
  CCommandGroups(const CCommandGroups&) = delete;
  CCommandGroups& operator=(const CCommandGroups&) = delete;
  // Groups 1 to 10.
  void Register(CDesignController& controller);
  // Takes every group back from the controller (before these objects go).
  void Unregister(CDesignController& controller);
  CommandTools& Tools() { return m_tools; }

 private:
  CommandTools m_tools;
  CDrawGroup m_draw{m_tools};
  CEditGroup m_edit{m_tools};
  CTextGroup m_text{m_tools};
  CConstructionGroup m_construction{m_tools};
  CNamedValueGroup m_namedValues;
  CAttributeGroup m_attributes{m_tools};
  CPointByValuesGroup m_pointByValues;
  CGradingGroup m_grading{m_tools};
  CMarkingGroup m_marking;
  CInputModeGroup m_inputModes;
};
