// A path the product spells the Windows way becomes the native one: the
// in-place pass answers what building the text a character at a time
// answers, for every mix of separators.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/file_system.h"

namespace qv::win {
namespace {

// The composition the in-place pass stands for: each character appended,
// "\" as "/", a separator after a separator left out, trailing ones cut.
std::string NativePathByAppending(std::string_view path) {
  std::string out;
  for (char c : path) {
    const char d = c == '\\' ? '/' : c;
    if (d == '/' && !out.empty() && out.back() == '/') continue;
    out += d;
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

TEST(NativePath, EveryMixOfSeparatorsReadsAsAppendingEachCharacterMakesIt) {
  std::vector<std::string> paths = {"",
                                    "/",
                                    "\\",
                                    "//",
                                    "\\\\server\\share\\file.txt",
                                    "a\\\\b//c\\",
                                    "/tmp/profile/program/Quorvel.log",
                                    "C:\\Program Files\\Quorvel\\",
                                    "name",
                                    "a/\\/\\b",
                                    "\xC3\xA9t\xC3\xA9\\r\xC3\xA9sum\xC3\xA9.txt"};
  // Every text of up to six characters from "a", "/" and "\".
  std::vector<std::string> grown = {""};
  for (int length = 1; length <= 6; ++length) {
    std::vector<std::string> next;
    for (const std::string& stem : grown) {
      for (char c : {'a', '/', '\\'}) next.push_back(stem + c);
    }
    paths.insert(paths.end(), next.begin(), next.end());
    grown = std::move(next);
  }
  for (const std::string& path : paths) {
    EXPECT_EQ(FileSystem::NativePath(path).string(), NativePathByAppending(path)) << "\"" << path << "\"";
  }
}

}  // namespace
}  // namespace qv::win
