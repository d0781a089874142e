// TempProgramFolder: a private program folder in a fresh temporary folder, laid out
// as the default one or empty, removed with everything in it at the end. For tests,
// fuzz targets and benchmarks: none of them touches the build's folder.
#pragma once
#include <string>

class TempProgramFolder {
 public:
  enum Layout {
    kDefaultFiles,  // a copy of the default program folder's data files
    kEmpty,
  };

  // Made below $TMPDIR (else /tmp). Ok() is false when it could not be made whole.
  explicit TempProgramFolder(Layout layout = kDefaultFiles);
  virtual ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  bool Ok() const { return !m_path.empty(); }
  const std::string& Path() const { return m_path; }
  // The path of `name` (which may hold sub-folders) inside the folder.
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

  // Writes `bytes` as the file `name`, creating the folders on the way.
  bool Write(const std::string& name, const std::string& bytes) const;
  // The bytes of the file `name`, or "<missing>".
  std::string Read(const std::string& name) const;
  bool Has(const std::string& name) const;

 private:
  std::string m_path;
};

// The default program folder the build lays out; its data files are what
// kDefaultFiles copies.
const char* DefaultProgramFolder();
