#include "base/Folders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/TextTable.h"
#include "platform/core/String.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"

namespace fs = std::filesystem;

namespace {

const char* const kFolderNames[CDataFolders::kCount] = {
    "",     "Data", "ProtoType", "Curve", "Text",   "Image", "Out", "Size",
    "DXF",  "AAMA", "TIIP",      "HPGL",  "Symbol", "Line",  "Par", "Pbu"};
// ProtoType and Out are left for the user to make.
const bool kCreateMissing[CDataFolders::kCount] = {
    false, true, false, true, true, true, false, true,
    true,  true, true,  true, true, true, true,  true};
// The longest sub-folder name with its separator: "/ProtoType".
constexpr size_t kLongestSuffix = 10;
constexpr size_t kPathSize = sizeof(CDataFolders::m_paths[0]);
// What the shell operations take of a path: MAX_PATH less the double terminator.
constexpr size_t kMaxShellPath = 258;

// The question before a copy replaces a file: the text table's, file name and folder
// in place of its two %s (an empty table still asks, in these words).
constexpr int32_t kOverwriteQuestionText = 88900;
constexpr const char* kOverwriteQuestion = "The file %s already exists in %s. Replace it?";

bool AskOverwrite(const std::string& name, const std::string& folder) {
  char text[128] = {};
  const bool tabled = g_textTable.Query(1, kOverwriteQuestionText, text) == 0 && std::strstr(text, "%s") != nullptr;
  CString question;
  question.Format(tabled ? text : kOverwriteQuestion, name.c_str(), folder.c_str());
  return AfxMessageBox(question, MB_YESNO) == IDYES;
}

// '/' separators and no trailing one ("/" itself becomes "").
std::string CleanPath(const char* path) {
  std::string p = NormalizeSeparators(path).Str();
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Whether `inner` is `outer` or lies below it, links followed.
bool IsSameOrInside(const std::string& inner, const std::string& outer) {
  std::error_code ec;
  fs::path o = fs::weakly_canonical(outer, ec);
  if (ec) return false;
  fs::path i = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  auto oi = o.begin();
  for (auto ii = i.begin(); oi != o.end() && ii != i.end(); ++oi, ++ii) {
    if (*oi != *ii) return false;
  }
  return oi == o.end();
}

struct Match {
  std::string path;
  std::string name;
  bool isFolder = false;
};

// The entries a specification names: those matching a last component with
// wildcards (maybe none), or the one plain name, which must exist.
bool Expand(const std::string& spec, std::vector<Match>& matches) {
  size_t slash = spec.rfind('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : spec.substr(0, slash));
  std::string last = slash == std::string::npos ? spec : spec.substr(slash + 1);
  if (HasWildcards(last.c_str())) {
    for (const FileEntry& e : ListFolder(folder.c_str(), last.c_str())) {
      std::string name = e.name.Str();
      matches.push_back({folder == "/" ? "/" + name : folder + "/" + name, name, e.isFolder});
    }
    return true;
  }
  if (!Exists(spec)) {
    errno = ENOENT;
    return false;
  }
  matches.push_back({spec, last, FolderExists(spec.c_str())});
  return true;
}

// A path fit for the shell operations: given, short enough and not empty.
bool TakeShellPath(const char* given, std::string& path) {
  if (!given || std::strlen(given) > kMaxShellPath) {
    errno = given ? ENAMETOOLONG : EINVAL;
    return false;
  }
  path = CleanPath(given);
  if (path.empty()) errno = EINVAL;
  return !path.empty();
}

// Copies or moves one file or folder into `folder`; a folder whose name is already
// there is merged into it, and an existing file is replaced only on Yes.
bool Transfer(const Match& source, const std::string& folder, bool move) {
  const std::string target = folder + "/" + source.name;
  std::error_code ec;
  // A link to a folder moves as the link itself.
  bool asFolder = source.isFolder && !(move && fs::is_symlink(fs::symlink_status(source.path, ec)));
  if (asFolder) {
    if (move && !Exists(target)) {
      if (MoveFile(source.path.c_str(), target.c_str())) return true;
      if (errno != EXDEV) return false;
    }
    if (!CreateDirectory(target.c_str())) return false;
    for (const FileEntry& e : ListFolder(source.path.c_str())) {
      if (!Transfer({source.path + "/" + e.name.Str(), e.name.Str(), e.isFolder}, target, move))
        return false;
    }
    // Files the user chose to keep in the target stay in the source folder.
    if (move && !RemoveDirectory(source.path.c_str()) && errno != ENOTEMPTY && errno != EEXIST)
      return false;
    return true;
  }
  if (Exists(target)) {
    if (fs::equivalent(source.path, target, ec) || FolderExists(target.c_str())) {
      errno = EEXIST;
      return false;
    }
    if (!AskOverwrite(source.name, folder)) return true;
    return move ? MoveFileEx(source.path.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)
                : CopyFile(source.path.c_str(), target.c_str(), false);
  }
  return move ? MoveFile(source.path.c_str(), target.c_str())
              : CopyFile(source.path.c_str(), target.c_str(), true);
}

int TransferFiles(const char* sourceSpec, const char* targetFolder, bool move) {
  std::string spec, folder;
  if (!TakeShellPath(sourceSpec, spec) || !TakeShellPath(targetFolder, folder)) return 0;
  std::vector<Match> matches;
  if (!Expand(spec, matches)) return 0;
  if (!FolderExists(folder.c_str())) {
    std::error_code ec;
    if (Exists(folder) || !fs::create_directories(folder, ec)) return 0;
  }
  for (const Match& m : matches) {
    // A folder never goes into itself or below itself.
    if (m.isFolder && IsSameOrInside(folder, m.path)) {
      errno = EINVAL;
      return 0;
    }
    if (!Transfer(m, folder, move)) return 0;
  }
  return 1;
}

// One level of CopyFolderTree, the checks done.
bool CopyTreeLevel(const std::string& source, const std::string& target, bool overwrite) {
  bool ok = true;
  for (const FileEntry& e : ListFolder(source.c_str(), "*")) {
    const std::string from = source + "/" + e.name.Str();
    const std::string to = target + "/" + e.name.Str();
    if (e.isFolder) {
      CreateDirectory(to.c_str());
      // A failed sub-folder does not stop the others but fails the whole copy.
      if (!CopyFolderTree(from.c_str(), to.c_str(), overwrite)) ok = false;
      continue;
    }
    if (overwrite) {
      if (!CopyFile(from.c_str(), to.c_str(), false)) return false;
    } else if (!CopyFile(from.c_str(), to.c_str(), true)) {
      // Only a file really in the way is worth the question.
      if (!FileExists(to.c_str())) return false;
      if (AskOverwrite(e.name.Str(), target) && !CopyFile(from.c_str(), to.c_str(), false))
        return false;
    }
  }
  return ok;
}

}  // namespace

CDataFolders::CDataFolders() { std::memset(m_paths, 0, sizeof m_paths); }

CDataFolders::CDataFolders(const char* programFolder) {
  std::memset(m_paths, 0, sizeof m_paths);
  SetProgramFolder(programFolder);
}

bool CDataFolders::SetProgramFolder(const char* programFolder) {
  std::memset(m_paths, 0, sizeof m_paths);
  if (!programFolder) return false;
  const std::string folder = CleanPath(programFolder);
  if (folder.empty() || folder.size() + kLongestSuffix >= kPathSize) return false;
  for (int i = 0; i < kCount; ++i) {
    std::snprintf(m_paths[i], kPathSize, "%s%s%s", folder.c_str(), i == kProgram ? "" : "/",
                  kFolderNames[i]);
  }
  for (int i = 0; i < kCount; ++i) {
    if (kCreateMissing[i] && !FolderExists(m_paths[i])) CreateDirectory(m_paths[i]);
  }
  return true;
}

void GetProgramFolder(char* out) {
  if (!out) return;
  out[0] = '\0';
  char program[MAX_PATH];
  if (GetModuleFileName(program, sizeof program) == 0) return;
  char* slash = std::strrchr(program, '/');
  if (!slash) return;
  slash[1] = '\0';
  std::memcpy(out, program, static_cast<size_t>(slash - program) + 2);
}

int DeleteFiles(const char* spec) {
  std::string path;
  std::vector<Match> matches;
  if (!TakeShellPath(spec, path) || !Expand(path, matches)) return 0;
  for (const Match& m : matches) {
    std::error_code ec;
    fs::remove_all(m.path, ec);  // a link goes, not what it points to
    if (ec) {
      errno = ec.value();
      return 0;
    }
  }
  return 1;
}

int CopyFiles(const char* sourceSpec, const char* targetFolder) {
  return TransferFiles(sourceSpec, targetFolder, false);
}

int MoveFiles(const char* sourceSpec, const char* targetFolder) {
  return TransferFiles(sourceSpec, targetFolder, true);
}

bool CopyFolderTree(const char* source, const char* target, bool overwrite) {
  if (!source || !target) return false;
  const std::string from = CleanPath(source);
  const std::string to = CleanPath(target);
  if (CString(from).CompareNoCase(to.c_str()) == 0) return false;
  if (!FolderExists(from.c_str()) || !FolderExists(to.c_str())) return false;
  // Copying into its own sub-folder would copy the copy again, endlessly.
  if (IsSameOrInside(to, from)) return false;
  return CopyTreeLevel(from, to, overwrite);
}
