// What the studio tests under Xvfb type into the running studio as a person would.
#pragma once
#include <string>

#include "platform/ui/tests/X11Kit.h"
#include "programs/vekmain/MainFrame.h"

namespace vk_studio_test {

// The status bar's input edit clicked, the text typed into it, then Enter.
inline bool TypeIntoInputEdit(const std::string& server, CMainFrame& frame, const std::string& text) {
  CRect edit;
  frame.m_inputEdit.GetWindowRect(&edit);
  const CPoint c = edit.CenterPoint();
  const bool ok = uitest::RunTool(server, "mousemove " + std::to_string(c.x) + " " + std::to_string(c.y) + " click 1");
  uitest::PumpFor(500);
  const bool typed = ok && uitest::RunTool(server, "type --delay 30 " + text);
  uitest::PumpFor(500);
  const bool entered = typed && uitest::RunTool(server, "key Return");
  uitest::PumpFor(800);
  return entered;
}

}  // namespace vk_studio_test
