#pragma once
// Helpers for the ado tests: a temporary directory, the error a call raises,
// and a small recordset builder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/ado/errors.h"
#include "platform/ado/recordset.h"
#include "testing/source_tree.h"

namespace qv::ado::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-ado-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The AutomationError number `call` raised; 0 when it returned normally.
inline std::int32_t Raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

// The short ADO number (3021 ...) of the error `call` raised.
inline std::int32_t RaisedAdo(const std::function<void()>& call) { return AdoCode(Raised(call)); }

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string DataFile(const std::string& name) {
  return qv::testing::SourcePath("platform/ado/tests/data/" + name);
}

}  // namespace qv::ado::testing
