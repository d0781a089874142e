#include "testkit/TempProgramFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Copies the data files of `source` into `target`, sub-folders included. The
// build's program folder also holds the test programs, which are left out: a file
// anyone may run is a program, not data.
bool CopyDataFiles(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  fs::recursive_directory_iterator it(source, ec), end;
  if (ec) return false;
  for (; it != end; it.increment(ec)) {
    if (ec) return false;
    const fs::path to = target / fs::relative(it->path(), source, ec);
    if (ec) return false;
    const fs::file_status status = it->symlink_status(ec);
    if (fs::is_directory(status)) {
      fs::create_directories(to, ec);
    } else if (fs::is_regular_file(status) &&
               (status.permissions() & fs::perms::others_exec) == fs::perms::none) {
      fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec);
    }
    // A file gone since the listing was a running program's temporary (a plot file
    // on its way to the printer queue, say): it is no data, and its absence no fault.
    if (ec == std::errc::no_such_file_or_directory) ec.clear();
    if (ec) return false;
  }
  return true;
}

}  // namespace

const char* DefaultProgramFolder() { return VK_DEFAULT_PROGRAM_DIR; }

TempProgramFolder::TempProgramFolder(Layout layout) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  if (base.back() != '/') base += '/';
  std::string templ = base + "vk-program-XXXXXX";
  if (::mkdtemp(templ.data()) == nullptr) return;
  m_path = templ;
  if (layout == kDefaultFiles && !CopyDataFiles(DefaultProgramFolder(), m_path)) {
    std::error_code ec;
    fs::remove_all(m_path, ec);
    m_path.clear();
  }
}

TempProgramFolder::~TempProgramFolder() {
  std::error_code ec;
  if (!m_path.empty()) fs::remove_all(m_path, ec);
}

bool TempProgramFolder::Write(const std::string& name, const std::string& bytes) const {
  const fs::path p(*this / name);
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

std::string TempProgramFolder::Read(const std::string& name) const {
  std::ifstream in(*this / name, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempProgramFolder::Has(const std::string& name) const {
  std::error_code ec;
  return fs::exists(fs::symlink_status(*this / name, ec));
}
