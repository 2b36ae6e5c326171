#pragma once
// Helpers for the ado tests: a temporary directory, the error a call raises,
// files read and written whole, and the data kept beside the tests. The
// bodies are compiled once, in platform_ado_testsupport.
#include <cstdint>
#include <functional>
#include <string>

namespace qv::ado::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

// The AutomationError number `call` raised; 0 when it returned normally.
std::int32_t Raised(const std::function<void()>& call);

// The short ADO number (3021 ...) of the error `call` raised.
std::int32_t RaisedAdo(const std::function<void()>& call);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// A file of platform/ado/tests/data.
std::string DataFile(const std::string& name);

}  // namespace qv::ado::testing
