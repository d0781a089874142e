// Return to the studio: every open import document handed to the studio through
// Main.ini [Vekconv], the import program closed, the studio started when it does
// not run and told that files are waiting.
#pragma once
#include <string>
#include <vector>

#include "platform/core/String.h"

class CFrameWnd;

namespace vekconv {

// The file a document is handed over as. A ".pac" document (the name's last four
// characters, any case) is its own file, which already holds its pattern; any other
// becomes "<name without its extension>.pa_" in the program folder. The name is
// what follows the last "/" (or a "\\" from another system).
CString HandOverTarget(const char* documentPath, const char* programFolder, bool* ownFile);

// Writes the documents' files and lists them; on a failure a message and nothing
// listed. True when the studio may be told.
bool WriteHandOverList(std::vector<std::string>* listed);

// The whole command from the main frame: the list, the frame closed, the studio told.
void HandOverToStudio(CFrameWnd& mainFrame);

}  // namespace vekconv
