/*
 * Connects the ten group routines to the design controller and supplies two checks: whether a tool
 * is there, and whether a record's parameters name a row. A miss in either is reported through the
 * controller's Note, and stopping is left to the caller.
 */
#include "commands/CommandGroups.h"

#include <string>

#include "control/DesignController.h"

bool CToolGroup::Present(CDesignController& controller, const void* tool, const char* name) {
  if (tool != nullptr) return true;
  controller.Note(std::string("the ") + name + " is not available: nothing done");
  return false;
}

const CommandRows::CommandRow* NamedRow(CDesignController& c, int16_t group, int16_t first, int16_t second) {
  const CommandRows::CommandRow* row = CommandRows::FindRow(group, first, second);
  if (row == nullptr || row->group != group)
    c.Note("group " + std::to_string(group) + ", first " + std::to_string(first) + ", second " +
           std::to_string(second) + " names no operation: nothing done");
  return row;
}

// The tools are copied into m_tools, and groups built with it refer to that member, so a tool set
// later through Tools() reaches them without registering again.
CCommandGroups::CCommandGroups(const CommandTools& tools) : m_tools(tools) {}

void CCommandGroups::Register(CDesignController& controller) {
  controller.SetCommandGroup(1, &m_draw);
  controller.SetCommandGroup(2, &m_edit);
  controller.SetCommandGroup(3, &m_text);
  controller.SetCommandGroup(4, &m_construction);
  controller.SetCommandGroup(5, &m_namedValues);
  controller.SetCommandGroup(6, &m_attributes);
  controller.SetCommandGroup(7, &m_pointByValues);
  controller.SetCommandGroup(8, &m_grading);
  controller.SetCommandGroup(9, &m_marking);
  controller.SetCommandGroup(10, &m_inputModes);
}

void CCommandGroups::Unregister(CDesignController& controller) {
  // Keep this list in step with Register: a number missing here leaves the controller pointing at
  // a member of this object.
  for (int16_t group : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) controller.SetCommandGroup(group, nullptr);
}
