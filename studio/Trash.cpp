/*
 * Moves a file or folder into the user's trash, laid out as the freedesktop trash: the item goes
 * under files, and a record of its old path and deletion time under info. The record is created
 * first and claims the name, then the item is renamed into place, or copied when it lies on
 * another file system. When the move fails, the record is removed again and the reason goes back
 * to the caller.
 */
#include "studio/Trash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string TrashFolder() {
  // A relative or empty XDG_DATA_HOME is passed over, and the folder under HOME is used.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/Trash";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.local/share/Trash";
}

std::string TrashInfoPath(const std::string& absolute) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Works on unsigned bytes, since a negative char would index outside kHex. A space (0x20) gives
  // "%20"; a UTF-8 character gives one escape for each byte.
  for (unsigned char c : absolute) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

namespace {

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text, so the next round goes on from done.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Across file systems a rename cannot move it: copy, then remove the original.
bool MoveAcross(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    // Drops the partial copy; the original has not been touched yet.
    fs::remove_all(to, ec);
    return false;
  }
  fs::remove_all(from, ec);
  return !ec;
}

}  // namespace

bool MoveToTrash(const char* path, std::string* trashName, std::string* why) {
  auto fail = [why](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  std::error_code ec;
  const fs::path source = fs::absolute(fs::path(path), ec);
  // symlink_status looks at the link itself, so a link whose target is gone can still be trashed.
  if (ec || !fs::exists(fs::symlink_status(source, ec))) return fail("it is not there");
  const fs::path trash = TrashFolder();
  fs::create_directories(trash / "files", ec);
  fs::create_directories(trash / "info", ec);
  if (!fs::is_directory(trash / "files") || !fs::is_directory(trash / "info"))
    return fail("the trash folder " + trash.string() + " cannot be made");

  const std::string base = source.filename().string();
  const std::string stem = source.stem().string(), ext = source.extension().string();
  // The info file is made exclusively first: it reserves the name.
  for (int n = 1; n < 10000; ++n) {
    // "coat.pac" is tried first, then "coat.2.pac", "coat.3.pac" and so on.
    const std::string name = n == 1 ? base : stem + "." + std::to_string(n) + ext;
    const fs::path info = trash / "info" / (name + ".trashinfo");
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
      // Only a taken name is worth another number; other errors end the search.
      if (errno == EEXIST) continue;
      return fail(std::string("the trash cannot be written: ") + std::strerror(errno));
    }
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string text = "[Trash Info]\nPath=" + TrashInfoPath(source.lexically_normal().string()) +
                             "\nDeletionDate=" + when + "\n";
    const bool written = WriteAll(fd, text);
    ::close(fd);
    const fs::path target = trash / "files" / name;
    bool moved = false;
    std::string reason = written ? "the trash already holds " + name : "the trash cannot be written";
    // rename would silently replace a file already there, so a leftover item without a record is
    // checked for first.
    if (written && !fs::exists(fs::symlink_status(target, ec))) {
      fs::rename(source, target, ec);
      moved = !ec || (ec == std::errc::cross_device_link && MoveAcross(source, target));
      if (!moved) reason = ec.message();
    }
    if (!moved) {
      fs::remove(info, ec);
      return fail(reason);
    }
    if (trashName != nullptr) *trashName = name;
    return true;
  }
  return fail("the trash holds too many of that name");
}
