// A fresh temporary folder for one test, removed with everything in it afterwards,
// and small helpers to write and read whole files in it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    std::string base = ::testing::TempDir();
    if (base.empty() || base.back() != '/') base += '/';
    std::string templ = base + "vk-XXXXXX";
    if (::mkdtemp(templ.data())) m_path = templ;
    EXPECT_FALSE(m_path.empty()) << "cannot create a temporary folder under " << base;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return m_path; }
  // The path of `name` (which may hold sub-folders) inside the folder.
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

  // Writes `bytes` as the file `name`, creating the folders on the way.
  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p(*this / name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void MakeFolder(const std::string& name) const {
    std::filesystem::create_directories(*this / name);
  }
  // The bytes of the file `name`, or "<missing>".
  std::string Read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Has(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(*this / name, ec));
  }

 private:
  std::string m_path;
};
