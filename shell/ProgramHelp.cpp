#include "shell/ProgramHelp.h"

#include "base/ParFile.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Process.h"

namespace {

std::string InFolder(const std::string& folder, const char* name, const char* ext) {
  char path[kPathBufferSize];
  BuildFilePath(name, folder.c_str(), ext, path);
  return path;
}

// What the desktop opens as a person would double-click it; the path or address is
// one argument, never part of a command line. False when the desktop has no opener
// or it could not be started.
bool OpenWithDesktop(const std::string& target) {
  const std::string opener = FindOnPath(kDesktopOpener);
  return !opener.empty() && SpawnProgram({opener, target}) == 0;
}

void SayHelpMissing(const std::string& what, const char* subject) {
  const std::string text = "Help is not available here: " + what + ". README.md of the Vekora sources describes " +
                           subject + " and its commands.";
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace

const char* ForumPageAddress() { return VK_FORUM_PAGE; }

void OpenProgramHelp(HelpTarget target, const std::string& programFolder, const char* subject) {
  switch (target) {
    case HelpTarget::kHelpFile: {
      const CString file = ResolvePathNoCase(InFolder(programFolder, "Help", ".html").c_str());
      if (!FileExists(file)) SayHelpMissing(std::string(static_cast<const char*>(file)) + " is missing", subject);
      else if (!OpenWithDesktop(static_cast<const char*>(file)))
        SayHelpMissing(std::string("no program of this desktop opens ") + static_cast<const char*>(file), subject);
      break;
    }
    case HelpTarget::kHelpProgram:
      // Started like the suite's programs.
      if (SpawnProgram({InFolder(programFolder, "VekmainHelp", "")}) != 0)
        SayHelpMissing("the help program is not installed", subject);
      break;
    case HelpTarget::kForumPage:
      if (!OpenWithDesktop(VK_FORUM_PAGE))
        SayHelpMissing(std::string("no program of this desktop opens ") + VK_FORUM_PAGE, subject);
      break;
  }
}
