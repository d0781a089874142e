// The import program's interface texts: its own table in its resource folder before
// the shared one (shell/ProgramTexts.h).
#pragma once
#include "platform/core/String.h"
#include "shell/ProgramTexts.h"

namespace vekconv {

// The text of `number`, empty when neither table has it.
inline CString Text(int number) { return OwnText(number); }

}  // namespace vekconv
