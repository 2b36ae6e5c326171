#include "platform/windows/kept_append_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/windows/file_system.h"
#include "platform/windows/test_support/temp_dir.h"

namespace qv::win {
namespace {

namespace fs = std::filesystem;

// What one folder holds: each file's bytes by its name, a folder as "<folder>".
std::map<std::string, std::string> KeptAppendHoldings(const test::TempDir& dir) {
  std::map<std::string, std::string> held;
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
    const std::string name = fs::relative(entry.path(), dir.Path()).generic_string();
    held[name] = entry.is_directory() ? "<folder>" : dir.Read(name);
  }
  return held;
}

// One case: what is done to the folder between the lines, and the lines.
// `append(name, text)` appends a line to the file `name` of the folder and
// `root` is the folder's path.
struct KeptAppendCase {
  const char* name;
  std::function<void(const std::string& root, const std::function<void(const std::string&, const std::string&)>& append)>
      run;
};

void MakeReadOnly(const std::string& path, bool readOnly) {
  FileSystem::SetAttributes(path, readOnly ? attr::ReadOnly : attr::Normal);
}

const std::vector<KeptAppendCase>& KeptAppendCases() {
  static const std::vector<KeptAppendCase> cases = {
      {"lines one after another",
       [](const std::string&, const auto& append) {
         for (int i = 0; i < 5; ++i) append("log.txt", "line " + std::to_string(i) + "\r\n");
       }},
      {"removed between two lines",
       [](const std::string& root, const auto& append) {
         append("log.txt", "one\r\n");
         fs::remove(root + "/log.txt");
         append("log.txt", "two\r\n");
         append("log.txt", "three\r\n");
       }},
      {"moved aside between two lines",
       [](const std::string& root, const auto& append) {
         append("log.txt", "one\r\n");
         fs::rename(root + "/log.txt", root + "/log.old");
         append("log.txt", "two\r\n");
         fs::rename(root + "/log.txt", root + "/log.older");
         fs::rename(root + "/log.old", root + "/log.txt");
         append("log.txt", "three\r\n");
       }},
      {"made read-only and writable again",
       [](const std::string& root, const auto& append) {
         append("log.txt", "one\r\n");
         MakeReadOnly(root + "/log.txt", true);
         append("log.txt", "lost\r\n");
         MakeReadOnly(root + "/log.txt", false);
         append("log.txt", "two\r\n");
       }},
      {"a folder in the file's place",
       [](const std::string& root, const auto& append) {
         append("log.txt", "one\r\n");
         fs::remove(root + "/log.txt");
         fs::create_directory(root + "/log.txt");
         append("log.txt", "lost\r\n");
         fs::remove(root + "/log.txt");
         append("log.txt", "two\r\n");
       }},
      {"its folder removed and made again",
       [](const std::string& root, const auto& append) {
         fs::create_directory(root + "/sub");
         append("sub\\log.txt", "one\r\n");
         fs::remove_all(root + "/sub");
         append("sub\\log.txt", "lost\r\n");
         fs::create_directory(root + "/sub");
         append("sub//log.txt", "two\r\n");
       }},
      {"another writer's lines and rewrite between",
       [](const std::string& root, const auto& append) {
         append("log.txt", "one\r\n");
         FileSystem::AppendText(root + "/log.txt", "other\r\n");
         append("log.txt", "two\r\n");
         FileSystem::WriteText(root + "/log.txt", "rewritten\r\n");
         append("log.txt", "three\r\n");
       }},
      {"another path and back",
       [](const std::string&, const auto& append) {
         append("a.txt", "one\r\n");
         append("b.txt", "two\r\n");
         append("a.txt", "three\r\n");
         append("a.txt", "");
         append("b.txt", "caf\xC3\xA9\r\n");
       }},
  };
  return cases;
}

// The kept file lands each line where FileSystem::AppendText puts it and
// refuses it where AppendText refuses it, whatever happens to the file
// between two lines.
TEST(KeptAppendFile, EachLineLandsAndFailsAsAppendTextWhateverHappensBetweenLines) {
  for (const KeptAppendCase& c : KeptAppendCases()) {
    SCOPED_TRACE(c.name);
    test::TempDir plainDir, keptDir;
    std::vector<std::int32_t> plainErrors, keptErrors;
    auto failure = [](const std::function<void()>& call) -> std::int32_t {
      try {
        call();
        return 0;
      } catch (const AutomationError& e) {
        return e.Number();
      }
    };
    const std::string plainRoot = plainDir.Path().string();
    c.run(plainRoot, [&](const std::string& name, const std::string& text) {
      plainErrors.push_back(failure([&] { FileSystem::AppendText(plainRoot + "/" + name, text); }));
    });
    KeptAppendFile kept;
    const std::string keptRoot = keptDir.Path().string();
    c.run(keptRoot, [&](const std::string& name, const std::string& text) {
      keptErrors.push_back(failure([&] { kept.Append(keptRoot + "/" + name, text); }));
    });
    kept.Close();
    EXPECT_EQ(keptErrors, plainErrors);
    EXPECT_EQ(KeptAppendHoldings(keptDir), KeptAppendHoldings(plainDir));
  }
}

// The lines are with the system as soon as they are appended: a program
// killed without closing anything leaves every one of them in the file.
TEST(KeptAppendFile, EveryLineAppendedStaysWhenTheProgramIsKilled) {
  test::TempDir dir;
  const std::string path = dir / "log.txt";
  std::string expected;
  for (int i = 0; i < 200; ++i) expected += "line " + std::to_string(i) + "\r\n";
  EXPECT_EXIT(
      {
        KeptAppendFile file;
        for (int i = 0; i < 200; ++i) file.Append(path, "line " + std::to_string(i) + "\r\n");
        std::raise(SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(dir.Read("log.txt"), expected);
}

// The file is held open between lines and let go with its owner; a copy
// holds none of its own until its first line, and a move hands the file on.
TEST(KeptAppendFile, HeldBetweenLinesAndLetGoByItsOwner) {
  test::TempDir dir;
  const std::string path = dir / "log.txt";
  KeptAppendFile file;
  EXPECT_FALSE(file.IsOpen());
  file.Append(path, "one\r\n");
  EXPECT_TRUE(file.IsOpen());
  KeptAppendFile copy(file);
  EXPECT_FALSE(copy.IsOpen());
  copy.Append(path, "two\r\n");
  KeptAppendFile moved(std::move(file));
  EXPECT_TRUE(moved.IsOpen());
  moved.Append(path, "three\r\n");
  copy = moved;
  EXPECT_FALSE(copy.IsOpen());
  moved.Close();
  EXPECT_FALSE(moved.IsOpen());
  moved.Append(path, "four\r\n");
  EXPECT_EQ(dir.Read("log.txt"), "one\r\ntwo\r\nthree\r\nfour\r\n");
}

}  // namespace
}  // namespace qv::win
