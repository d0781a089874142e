// The zip writer; see ZipWriter.h.
#include "dialogs/project/ZipWriter.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The complete list of these is built before the archive is opened. `mode` keeps the whole
// st_mode, file type bits included, because Add stores it in the archive.
struct Entry {
  std::string name;  // in the archive, '/' separators, a folder's ending in '/'
  std::string path;  // on disk
  bool folder = false;
  std::time_t modified = 0;
  uint32_t mode = 0;
};

// Every folder and file below `folder`, depth first, names sorted so that an archive
// of the same files has the same order.
bool Collect(const std::string& folder, const std::string& prefix, std::vector<Entry>& out, std::string* error) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    *error = "cannot read the folder " + folder;
    // One unreadable folder fails the whole archive, so that it is not written with a part
    // silently left out.
    return false;
  }
  std::vector<std::string> names;
  while (dirent* d = readdir(dir)) {
    const std::string name = d->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Closed before the recursion below, so only one directory is open at a time, however deep the
  // tree is.
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    // lstat looks at a link itself, so a link to a folder is not walked into and cannot lead the
    // walk in a circle. An entry that has gone since it was listed is passed over.
    if (lstat(path.c_str(), &st) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;  // links, devices, pipes: not packed
    Entry e;
    e.path = path;
    e.folder = S_ISDIR(st.st_mode);
    e.name = prefix + name + (e.folder ? "/" : "");
    e.mode = static_cast<uint32_t>(st.st_mode);
    e.modified = st.st_mtime;
    out.push_back(e);
    // The folder's own name, with its closing '/', is the prefix for what lies below: "Shirt/" and
    // "sizes" give "Shirt/sizes/", and then "Shirt/sizes/big.bin".
    if (e.folder && !Collect(path, e.name, out, error)) return false;
  }
  return true;
}

std::string ArchiveError(zip_t* z) {
  const char* why = zip_error_strerror(zip_get_error(z));
  return why != nullptr ? why : "unknown failure";
}

// Adds one entry; libzip reads a file's bytes only when the archive is closed.
bool Add(zip_t* z, const Entry& e, std::string* error) {
  zip_int64_t index;
  if (e.folder) {
    index = zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8);
  } else {
    zip_source_t* source = zip_source_file(z, e.path.c_str(), 0, -1);
    if (source == nullptr) {
      *error = "cannot read " + e.path + ": " + ArchiveError(z);
      return false;
    }
    index = zip_file_add(z, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // libzip takes over the source only when the add succeeds; after a failure it still belongs to
    // the caller.
    if (index < 0) zip_source_free(source);
  }
  if (index < 0) {
    *error = "cannot add " + e.path + ": " + ArchiveError(z);
    return false;
  }
  const auto at = static_cast<zip_uint64_t>(index);
  if (!e.folder && zip_set_file_compression(z, at, ZIP_CM_DEFLATE, 0) != 0) {
    *error = "cannot pack " + e.path + ": " + ArchiveError(z);
    return false;
  }
  zip_file_set_mtime(z, at, e.modified, 0);
  // The Unix mode goes in the upper 16 bits and the DOS folder flag in the lower ones: a file of
  // mode 0100644 gives 0x81A40000, a folder of mode 040755 gives 0x41ED0010.
  zip_file_set_external_attributes(z, at, 0, ZIP_OPSYS_UNIX, (e.mode & 0xFFFF) << 16 | (e.folder ? 0x10 : 0));
  return true;
}

}  // namespace

bool WriteFolderZip(const std::string& source, const std::string& topName, const std::string& archive,
                    std::string* error) {
  std::string local;
  // A caller may pass null; from here on the code writes to *error without asking.
  if (error == nullptr) error = &local;
  error->clear();
  struct stat st {};
  if (stat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *error = "no folder " + source;
    return false;
  }
  std::vector<Entry> entries;
  Entry top;
  top.path = source;
  top.folder = true;
  top.name = topName + "/";
  top.mode = static_cast<uint32_t>(st.st_mode);
  top.modified = st.st_mtime;
  entries.push_back(top);
  // Done before zip_open, so a folder that cannot be read fails before the archive is touched.
  if (!Collect(source, top.name, entries, error)) return false;

  int code = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (z == nullptr) {
    // There is no archive object to ask after a failed open, so the text is made from the bare
    // code.
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    *error = "cannot write " + archive + ": " + zip_error_strerror(&e);
    zip_error_fini(&e);
    return false;
  }
  for (const Entry& e : entries) {
    if (!Add(z, e, error)) {
      zip_discard(z);
      return false;
    }
  }
  // The files are read and packed here, so a file that has become unreadable shows up only now.
  if (zip_close(z) != 0) {
    *error = "cannot write " + archive + ": " + ArchiveError(z);
    zip_discard(z);  // the half-written copy goes; an earlier archive is not touched
    return false;
  }
  return true;
}
