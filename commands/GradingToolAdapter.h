// The grading tool behind the grading port: a CGradingTool built for the one command,
// bound to the studio's formula evaluator, its routine run, the keyboard focus given
// back to the main window, and the tool destroyed.
#pragma once
#include "commands/CommandTools.h"

class CGradingHost;

class CGradingToolAdapter : public CGradingToolPort {
 public:
  void Execute(CDesignController& controller, int16_t type, int16_t sub, CGeoRef* refs) override;
  // The windows the routines use (the program's, or a test's); null: none.
  void SetHost(CGradingHost* host) { m_host = host; }

 private:
  CGradingHost* m_host = nullptr;
};

// The program's grading port.
CGradingToolAdapter& GradingToolPort();
