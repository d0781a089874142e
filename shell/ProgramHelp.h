// Help for every program: the program folder's help file opened by the desktop, the
// help program started, and the users' forum page shown in the browser. What cannot
// be shown here is said, never passed over in silence.
#pragma once
#include <string>

// The desktop's opener looked up on PATH.
inline constexpr const char* kDesktopOpener = "xdg-open";

enum class HelpTarget {
  kHelpFile,     // "Help.html" of the program folder
  kHelpProgram,  // "VekmainHelp" of the program folder
  kForumPage,    // the users' forum
};

// Opens the target for the program whose folder is given; `subject` names the
// program in the message shown when the help is missing ("the studio").
void OpenProgramHelp(HelpTarget target, const std::string& programFolder, const char* subject);
// The forum's address this build was made with.
const char* ForumPageAddress();
