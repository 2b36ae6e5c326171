#include "testing/temp_folder.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace qv::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) {
  std::string pattern = (fs::temp_directory_path() / ("quorvel-" + std::string(prefix) + "-XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("Cannot create a temporary folder from " + pattern);
  path_ = fs::path(buffer.data());
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Give write permission back everywhere first, so nothing a test made
  // read-only stays behind.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (fs::recursive_directory_iterator it(path_, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (!it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ec);
}

fs::path TempFolder::Sub(std::string_view relative) const {
  fs::path p = path_ / relative;
  fs::create_directories(p);
  return p;
}

fs::path TempFolder::Write(std::string_view relative, std::string_view bytes) const {
  fs::path p = path_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("Cannot write " + p.string());
  return p;
}

std::string TempFolder::Read(std::string_view relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + (path_ / relative).string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

PrivateTmpDir::PrivateTmpDir() {
  if (const char* tmp = std::getenv("TMPDIR")) saved_ = tmp;
  ::setenv("TMPDIR", folder_.String().c_str(), 1);
}

PrivateTmpDir::~PrivateTmpDir() {
  if (saved_) ::setenv("TMPDIR", saved_->c_str(), 1);
  else ::unsetenv("TMPDIR");
}

}  // namespace qv::testing
