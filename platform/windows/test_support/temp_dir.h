#pragma once
// A temporary folder for one test, removed afterwards. The bodies are
// compiled once, in platform_windows_testsupport.
#include <filesystem>
#include <string>

namespace qv::win::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const;

  // Writes `bytes` to the file `name` (folders made as needed); its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace qv::win::test
