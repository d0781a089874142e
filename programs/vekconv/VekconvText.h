// The import program's interface texts: its own table in its resource folder
// (numbers the shared table uses with another meaning) before the shared one.
#pragma once
#include "platform/core/String.h"

namespace vekconv {

// The own table read from `path` (a missing file leaves it empty).
void LoadOwnTexts(const char* path);
void FreeOwnTexts();
// As the window layer asks for texts.
bool TextSource(int number, CString* out);
// The text of `number`, empty when neither table has it.
CString Text(int number);
// A prompt text's two parts around the first literal backslash-"n": the status-bar
// part before it, the tool-tip part after it; a text without one is whole in both.
CString PromptPart(const CString& text, bool tip);

}  // namespace vekconv
