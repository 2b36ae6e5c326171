/*
 * Gives tests a scratch directory that lasts as long as its TempDir object, and small wrappers for
 * errors and whole files. Raised turns a thrown AutomationError into its number and RaisedAdo
 * passes that number through AdoCode; other exception types escape both.
 */
#include "platform/ado/test_support/test_util.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/ado/errors.h"
#include "platform/automation/error.h"
#include "testing/source_tree.h"

namespace qv::ado::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-ado-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters, so pattern must be a writable string.
  char* made = ::mkdtemp(pattern.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  path_ = made;
}

TempDir::~TempDir() {
  // With ec, a failed removal is ignored instead of being thrown out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

std::int32_t Raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

std::int32_t RaisedAdo(const std::function<void()>& call) { return AdoCode(Raised(call)); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string DataFile(const std::string& name) {
  return qv::testing::SourcePath("platform/ado/tests/data/" + name);
}

}  // namespace qv::ado::testing
