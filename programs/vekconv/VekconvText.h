// The import program's interface texts: its own table in its resource folder before
// the shared one (shell/ProgramTexts.h), and the two parts of a prompt text.
#pragma once
#include "platform/core/String.h"
#include "shell/ProgramTexts.h"

namespace vekconv {

// The text of `number`, empty when neither table has it.
inline CString Text(int number) { return OwnText(number); }
// A prompt text's two parts around the first literal backslash-"n": the status-bar
// part before it, the tool-tip part after it; a text without one is whole in both.
CString PromptPart(const CString& text, bool tip);

}  // namespace vekconv
