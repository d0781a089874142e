// CShellMainFrame: the main frame base of the programs' MDI frames: the status line's
// prompt and the tool tip of each command, from the program's text table over a
// prompt map the program fills (command id to text number). A text "prompt\ntip" (the
// two characters '\' and 'n', or a line break) gives the prompt before it and the tip
// after it; a text without one gives both. The idle prompt is the program's own text.
#pragma once
#include <unordered_map>

#include "platform/ui/Frame.h"

class CShellMainFrame : public CMDIFrameWnd {
  DECLARE_DYNAMIC(CShellMainFrame)

 public:
  // The tool tip buffer keeps its terminator: at most this many characters.
  static constexpr int kMaxTipChars = 79;

  // The prompt or (`tip`) the tip of a prompt text.
  static CString PromptPart(const CString& text, bool tip);

  void GetMessageString(UINT id, CString& message) const override;
  // The tool tip of a command: false (and no text) for one without a prompt.
  bool GetCommandTip(UINT id, CString& tip) const;
  // TTN_NEEDTEXTA: the command's tip into the notification's buffer.
  BOOL OnToolTipText(UINT id, NMHDR* nm, LRESULT* result);

  // Command id to prompt text number.
  std::unordered_map<UINT, UINT> m_prompts{17};

 protected:
  // The program's text of a number.
  virtual CString PromptText(int number) const = 0;
  // The text number of the idle prompt.
  virtual int IdlePromptText() const = 0;
};
