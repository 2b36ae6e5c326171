/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction;
 * names given to the other methods are taken relative to it.
 */
#include "platform/windows/test_support/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace qv::win::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-win-XXXXXX").string();
  // mkdtemp writes the unique name over the X's, so it needs a writable buffer ending in a null.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data())) path_ = buf.data();
}

TempDir::~TempDir() {
  // Tests take rights away from files; give them back so the folder can go.
  std::error_code ec;
  // Rights are added to each entry before the iterator steps into it, so a locked subfolder can
  // still be entered. Error codes are used because a destructor must not throw.
  for (std::filesystem::recursive_directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  }
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::operator/(const std::string& name) const { return (path_ / name).string(); }

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  auto p = path_ / name;
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the path is returned.
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace qv::win::test
