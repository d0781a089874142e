// Compress and mail; see CompressMail.h.
#include "dialogs/project/CompressMail.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unistd.h>

#include "dialogs/project/ZipWriter.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Process.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Packs a folder into a zip in a fresh private folder, then starts the desktop's mail program with
// that zip attached. CompressAndMail drives the steps and reports the first that fails; an empty
// path or an empty command is the failure signal between them. The private folders are remembered
// in one shared list and stay until the program ends.
constexpr int kTextNotPacked = 32813;   // "The folder could not be packed:"
constexpr int kTextNoMailer = 32814;    // "No mail program ... (xdg-email) ..."

// The private folders made for archives, removed when the program ends: the mail
// program reads the attachment after xdg-email has returned.
class MailFolders {
 public:
  // The error code overload keeps a folder that cannot be removed from throwing out of a
  // destructor.
  ~MailFolders() {
    for (const std::string& f : m_folders) {
      std::error_code ec;
      std::filesystem::remove_all(f, ec);
    }
  }
  // TMPDIR counts only as an absolute path, otherwise /tmp is used. mkdtemp overwrites the six X
  // in place, so `pattern` then holds the real name.
  std::string Make() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/vekmail-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return {};  // made with mode 0700
    std::lock_guard<std::mutex> hold(m_lock);
    m_folders.push_back(pattern);
    return pattern;
  }

 private:
  std::mutex m_lock;
  std::vector<std::string> m_folders;
};

MailFolders& Folders() {
  static MailFolders folders;
  return folders;
}

// "/data/coats/" gives "coats"; "/" gives an empty name, which PackFolderForMail turns into
// "archive".
std::string LastName(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string PackFolderForMail(const std::string& folder, const std::string& label, std::string* error) {
  std::string name = label.empty() ? LastName(folder) : label;
  // The label names one file in our folder, nothing more.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) name = "archive";
  // A new folder per call, so two archives with the same label never collide.
  const std::string where = Folders().Make();
  if (where.empty()) {
    *error = "cannot make a temporary folder";
    return {};
  }
  const std::string archive = where + "/" + name + ".zip";
  if (!WriteFolderZip(folder, name, archive, error)) return {};
  return archive;
}

std::vector<std::string> MailCommand(const std::string& archive) {
  const std::string mailer = FindOnPath("xdg-email");
  if (mailer.empty()) return {};
  return {mailer, "--attach", archive};
}

void CompressAndMail(CWnd*, const char* folder, const char* label) {
  if (folder == nullptr || folder[0] == '\0') return;
  std::string error;
  const std::string archive = PackFolderForMail(folder, label != nullptr ? label : "", &error);
  if (archive.empty()) {
    CString text;
    text.Format("%s\n%s", AfxLoadText(kTextNotPacked).GetString(), error.c_str());
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    return;
  }
  const std::vector<std::string> command = MailCommand(archive);
  if (command.empty()) {
    AfxMessageBox(AfxLoadText(kTextNoMailer), MB_OK | MB_ICONSTOP);
    // Just the file goes here; its folder is still listed and goes at program end.
    unlink(archive.c_str());
    return;
  }
  // After a successful start the archive must stay, as the mail program may not have read it yet.
  if (SpawnProgram(command) != 0) {
    AfxMessageBox("The EMail send failure!", MB_OK | MB_ICONSTOP);
    unlink(archive.c_str());
  }
}
