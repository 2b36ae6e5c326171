/*
 * Runs the static FileSystem calls against real files in a temporary folder and checks results,
 * bytes on disk and the error numbers raised. Fixture tests put files in place through dir, act
 * through FileSystem, and then look through either one; dir.Read shows the stored bytes, so an
 * encoding mistake cannot cancel itself out between a write and a read. The name and wildcard
 * tests work on text alone and need no folder. The special folder test must install an EventLoop
 * as current first, because it sets those folders on the Environment of that loop's desktop.
 */
#include "platform/windows/file_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/clock.h"
#include "platform/windows/desktop.h"
#include "platform/windows/environment.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/test_support/temp_dir.h"
#include "platform/automation/try.h"

namespace qv::win {
namespace {

using FS = FileSystem;

class FileSystemTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Only joins the text, so it can also name files that do not exist, as the error cases need.
  std::string P(const std::string& name) const { return dir / name; }
};

TEST_F(FileSystemTest, BackslashPathsWork) {
  dir.Write("program/QVSystem.log", "x");
  // The product builds paths the Windows way; a doubled separator counts once.
  EXPECT_TRUE(FS::FileExists(dir.Path().string() + "\\program\\\\QVSystem.log"));
  // A trailing separator does not hide a folder, while asking for the same folder as a file is
  // false.
  EXPECT_TRUE(FS::FolderExists(dir.Path().string() + "\\program\\"));
  EXPECT_FALSE(FS::FileExists(dir.Path().string() + "\\program"));
  EXPECT_FALSE(FS::FileExists(""));
  // Both doubled separators shrink to one and the last one is cut, whichever way each of them
  // leans.
  EXPECT_EQ(FS::NativePath("a\\\\b//c\\").string(), "a/b/c");
}

// One path and the parts expected from it. The parent is expected in native form, so
// "C:\Quorvel\Quorvel.log" has the parent "C:/Quorvel".
struct NameCase {
  const char* path;
  const char* fileName;
  const char* baseName;
  const char* extension;
  const char* parent;
};

TEST(FileSystemNamesTest, PartsOfAPath) {
  // The extension starts after the last dot: "report.final.doc" splits into "report.final" and
  // "doc". A trailing separator is ignored, so "/data/folder/" is named "folder". The root has
  // neither a name nor a parent, yet it is itself the parent of "/top".
  const std::vector<NameCase> cases = {
      {"/data/report.final.doc", "report.final.doc", "report.final", "doc", "/data"},
      {"C:\\Quorvel\\Quorvel.log", "Quorvel.log", "Quorvel", "log", "C:/Quorvel"},
      {"/data/folder/", "folder", "folder", "", "/data"},
      {"noext", "noext", "noext", "", ""},
      {"/top", "top", "top", "", "/"},
      {"/", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FS::GetFileName(c.path), c.fileName);
    EXPECT_EQ(FS::GetBaseName(c.path), c.baseName);
    EXPECT_EQ(FS::GetExtensionName(c.path), c.extension);
    EXPECT_EQ(FS::GetParentFolderName(c.path), c.parent);
  }
  // A separator is added only where the folder lacks one. An empty folder adds none, otherwise "y"
  // would turn into the root path "/y".
  EXPECT_EQ(FS::BuildPath("/a", "b.txt"), "/a/b.txt");
  EXPECT_EQ(FS::BuildPath("/a/", "b.txt"), "/a/b.txt");
  EXPECT_EQ(FS::BuildPath("C:\\x\\", "y"), "C:/x/y");
  EXPECT_EQ(FS::BuildPath("", "y"), "y");
}

TEST(FileSystemNamesTest, WildcardsIgnoreCase) {
  struct W {
    const char* name;
    const char* pattern;
    bool match;
  };
  // "*.*" matches "noext" although it has no dot, as Windows users expect. "?" takes exactly one
  // character, so "ab.txt" fails "?.txt". The text after the last "*" must end the name, which is
  // why "abd" fails "a*b*c".
  const std::vector<W> cases = {
      {"a.txt", "*.TXT", true},   {"a.txt", "*.*", true},       {"noext", "*.*", true},
      {"a.txt", "?.txt", true},   {"ab.txt", "?.txt", false},   {"report.doc", "rep*", true},
      {"report.doc", "*.xls", false}, {"a.b.c", "*.c", true},   {"abc", "a*b*c", true},
      {"abd", "a*b*c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FS::MatchesWildcard(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_F(FileSystemTest, AnsiTextReadWriteAppend) {
  const std::string path = P("QVSystem.log");
  FS::AppendText(path, "3/15/2024 9:00:00 AM\tM\xC3\xBCller\r\n");  // creates it
  FS::AppendText(path, "second\r\n");
  // The two UTF-8 bytes C3 BC of the letter become the single byte FC in the file, and ReadAllText
  // turns it back.
  EXPECT_EQ(dir.Read("QVSystem.log"), "3/15/2024 9:00:00 AM\tM\xFCller\r\nsecond\r\n") << "cp1252 on disk";
  EXPECT_EQ(FS::ReadAllText(path), "3/15/2024 9:00:00 AM\tM\xC3\xBCller\r\nsecond\r\n");
  FS::WriteText(path, "new");
  EXPECT_EQ(FS::ReadAllText(path), "new");
}

// Each append opens the file at its path again: a log removed or moved
// aside (rotated) between two lines starts again at the path with the
// later line, and the moved file keeps what it had.
TEST_F(FileSystemTest, AnAppendAfterTheFileWasRemovedOrMovedAsideStartsItAgain) {
  const std::string path = P("logging.txt");
  FS::AppendText(path, "one\r\n");
  FS::DeleteFile(path);
  FS::AppendText(path, "two\r\n");
  EXPECT_EQ(dir.Read("logging.txt"), "two\r\n");
  // The earlier delete threw "one" away, so the moved file holds just "two" and the next append
  // finds nothing at the path.
  FS::MoveFile(path, P("logging.old"));
  FS::AppendText(path, "three\r\n");
  FS::AppendText(path, "four\r\n");
  EXPECT_EQ(dir.Read("logging.txt"), "three\r\nfour\r\n");
  EXPECT_EQ(dir.Read("logging.old"), "two\r\n");
}

TEST_F(FileSystemTest, Utf8AndUtf16) {
  FS::WriteText(P("u8.txt"), "\xE2\x82\xAC", TextEncoding::Utf8);
  EXPECT_EQ(dir.Read("u8.txt"), "\xE2\x82\xAC");
  // The byte order mark is dropped on reading and does not show up as text.
  dir.Write("bom.txt", "\xEF\xBB\xBFhi");
  EXPECT_EQ(FS::ReadAllText(P("bom.txt"), TextEncoding::Utf8), "hi");
  FS::AppendText(P("u16.txt"), "A\xE2\x82\xAC", TextEncoding::Utf16);
  FS::AppendText(P("u16.txt"), "\xF0\x9F\x98\x80", TextEncoding::Utf16);  // a surrogate pair
  // Only the append that creates the file writes the mark FF FE: 2 bytes, then 2 for "A", 2 for
  // the euro sign and 4 for the pair make 10. The length is given because the text holds zero
  // bytes, and the literal is split after FE because "A" would be read as another hex digit of
  // that escape.
  EXPECT_EQ(dir.Read("u16.txt"), std::string("\xFF\xFE" "A\0\xAC\x20" "\x3D\xD8\x00\xDE", 10));
  EXPECT_EQ(FS::ReadAllText(P("u16.txt"), TextEncoding::Utf16), "A\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST_F(FileSystemTest, ErrorsAsTheFileSystemObjectRaisesThem) {
  dir.Write("a.txt", "a");
  dir.Write("ro.txt", "r");
  dir.Write("sub/b.txt", "b");
  // Set after the file has its content, since writing to it is refused from here on.
  FS::SetAttributes(P("ro.txt"), attr::ReadOnly);
  struct E {
    const char* name;
    std::function<void()> call;
    std::int32_t number;
  };
  // The numbers are the Visual Basic run-time errors: 53 file not found, 58 file already exists,
  // 70 permission denied, 76 path not found, 5 invalid argument. A missing file gives 53, but a
  // missing folder on the way to it gives 76. The cases share one folder and run in order, so each
  // must fail without changing anything or the later ones would start from a different state.
  const std::vector<E> cases = {
      {"read missing", [&] { FS::ReadAllText(P("missing.txt")); }, 53},
      {"read a folder", [&] { FS::ReadAllText(P("sub")); }, 70},
      {"write into missing folder", [&] { FS::WriteText(P("nofolder/x.txt"), "x"); }, 76},
      {"write read-only", [&] { FS::WriteText(P("ro.txt"), "x"); }, 70},
      {"append read-only", [&] { FS::AppendText(P("ro.txt"), "x"); }, 70},
      {"delete missing", [&] { FS::DeleteFile(P("missing.txt")); }, 53},
      {"delete wildcard no match", [&] { FS::DeleteFile(P("*.xls")); }, 53},
      {"delete a folder as a file", [&] { FS::DeleteFile(P("sub")); }, 53},
      {"delete read-only", [&] { FS::DeleteFile(P("ro.txt")); }, 70},
      {"delete folder missing", [&] { FS::DeleteFolder(P("nothere")); }, 76},
      {"copy missing", [&] { FS::CopyFile(P("missing.txt"), P("c.txt")); }, 53},
      {"copy no overwrite", [&] { FS::CopyFile(P("a.txt"), P("sub/b.txt"), false); }, 58},
      {"copy onto read-only", [&] { FS::CopyFile(P("a.txt"), P("ro.txt"), true); }, 70},
      {"copy onto a folder", [&] { FS::CopyFile(P("a.txt"), P("sub")); }, 70},
      {"copy into missing folder", [&] { FS::CopyFile(P("a.txt"), P("nofolder/")); }, 76},
      {"copy to missing parent", [&] { FS::CopyFile(P("a.txt"), P("nofolder/a.txt")); }, 76},
      {"move onto existing", [&] { FS::MoveFile(P("a.txt"), P("sub/b.txt")); }, 58},
      {"move missing", [&] { FS::MoveFile(P("missing.txt"), P("x.txt")); }, 53},
      {"create existing folder", [&] { FS::CreateFolder(P("sub")); }, 58},
      {"create folder over file", [&] { FS::CreateFolder(P("a.txt")); }, 58},
      {"create folder, parent missing", [&] { FS::CreateFolder(P("x/y")); }, 76},
      {"size missing", [&] { FS::FileSize(P("missing.txt")); }, 53},
      {"list missing folder", [&] { FS::ListFiles(P("nothere")); }, 76},
      {"special folder 3", [&] { FS::GetSpecialFolder(3); }, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf(c.call), c.number) << c.name;
  // Nothing was lost on the way.
  EXPECT_EQ(dir.Read("a.txt"), "a");
  EXPECT_EQ(dir.Read("ro.txt"), "r");
  EXPECT_EQ(dir.Read("sub/b.txt"), "b");
}

TEST_F(FileSystemTest, DeleteWithForceAndWildcards) {
  dir.Write("x1.tmp", "");
  dir.Write("x2.TMP", "");
  dir.Write("keep.txt", "");
  FS::SetAttributes(P("x2.TMP"), attr::ReadOnly);
  // The pattern ignores case and so takes in x2.TMP, whose read-only mark stops the whole delete,
  // x1.tmp included.
  EXPECT_EQ(ErrorNumberOf([&] { FS::DeleteFile(P("*.tmp")); }), 70);
  EXPECT_TRUE(FS::FileExists(P("x1.tmp"))) << "nothing deleted when one file refuses";
  FS::DeleteFile(P("*.tmp"), true);
  EXPECT_EQ(FS::ListFiles(dir.Path().string()), std::vector<std::string>{"keep.txt"});
}

TEST_F(FileSystemTest, CopyIntoFolderKeepsNamesAndOverwrites) {
  dir.Write("src/a.doc", "new a");
  dir.Write("src/B.DOC", "b");
  dir.Write("src/c.txt", "c");
  dir.Write("dst/a.doc", "old a");
  // With a wildcard source the target is taken as a folder even without a trailing separator. No
  // overwrite argument is passed, and the old a.doc is still replaced.
  FS::CopyFile(P("src/*.doc"), P("dst"));
  // The order ignores case: by byte value "B.DOC" would come before "a.doc".
  EXPECT_EQ(FS::ListFiles(P("dst")), (std::vector<std::string>{"a.doc", "B.DOC"}));
  EXPECT_EQ(dir.Read("dst/a.doc"), "new a");
  // For a single file the trailing separator is what says "into this folder"; without it the same
  // kind of call is refused with 70 in the error cases.
  FS::CopyFile(P("src\\c.txt"), P("dst\\"));
  EXPECT_EQ(dir.Read("dst/c.txt"), "c");
  FS::CopyFile(P("src/c.txt"), P("dst/renamed.txt"));
  EXPECT_EQ(dir.Read("dst/renamed.txt"), "c");
}

TEST_F(FileSystemTest, FoldersCopyMoveDelete) {
  dir.Write("tree/a.txt", "a");
  dir.Write("tree/deep/b.txt", "b");
  FS::CopyFolder(P("tree"), P("copy"));
  EXPECT_EQ(dir.Read("copy/deep/b.txt"), "b");
  // The target exists by now, so a copy that may not overwrite stops with 58.
  EXPECT_EQ(ErrorNumberOf([&] { FS::CopyFolder(P("tree"), P("copy"), false); }), 58);
  FS::MoveFile(P("copy/a.txt"), P("moved.txt"));
  EXPECT_FALSE(FS::FileExists(P("copy/a.txt")));
  EXPECT_EQ(dir.Read("moved.txt"), "a");
  // One read-only file deep in the tree is enough to make an unforced folder delete fail.
  FS::SetAttributes(P("copy/deep/b.txt"), attr::ReadOnly);
  EXPECT_EQ(ErrorNumberOf([&] { FS::DeleteFolder(P("copy")); }), 70);
  FS::DeleteFolder(P("copy"), true);
  EXPECT_FALSE(FS::FolderExists(P("copy")));
  EXPECT_EQ(FS::CreateFolder(P("made")), P("made"));
  // Only direct subfolders are listed, by name: tree/deep and the file moved.txt stay out.
  EXPECT_EQ(FS::ListFolders(dir.Path().string()), (std::vector<std::string>{"made", "tree"}));
}

TEST_F(FileSystemTest, AttributesSizeAndDates) {
  dir.Write("f.txt", "12345");
  dir.Write(".hidden", "");
  EXPECT_EQ(FS::FileSize(P("f.txt")), 5);
  EXPECT_EQ(FS::GetAttributes(P("f.txt")), attr::Archive);
  EXPECT_EQ(FS::GetAttributes(P(".hidden")) & attr::Hidden, attr::Hidden);
  EXPECT_EQ(FS::GetAttributes(dir.Path().string()) & attr::Directory, attr::Directory);
  FS::SetAttributes(P("f.txt"), attr::ReadOnly);
  // Setting ReadOnly leaves Archive on, and setting Normal below takes away ReadOnly but again not
  // Archive. Replacing the whole value on each call would break both checks.
  EXPECT_EQ(FS::GetAttributes(P("f.txt")), attr::Archive | attr::ReadOnly);
  FS::SetAttributes(P("f.txt"), attr::Normal);
  EXPECT_EQ(FS::GetAttributes(P("f.txt")), attr::Archive);
  // Written just now: within a day of the real clock.
  const double age = std::abs(FS::DateLastModified(P("f.txt")).serial - SystemClock().Now().serial);
  EXPECT_LT(age, 1.0);
}

TEST(FileSystemSpecialTest, SpecialFoldersAndTempNames) {
  EventLoop loop;
  // Declared after loop, so it is undone before the loop is destroyed.
  ScopedCurrent<EventLoop> install(loop);
  Environment& env = loop.GetDesktop().Machine();
  env.SetSpecialFolder(SpecialFolder::Temporary, "/tmp/q-temp");
  env.SetSpecialFolder(SpecialFolder::Windows, "/opt/win");
  // The numbers are those of the scripting object: 0 is the Windows folder and 2 the temporary
  // one.
  EXPECT_EQ(FS::GetSpecialFolder(2), "/tmp/q-temp");
  EXPECT_EQ(FS::TempFolder(), "/tmp/q-temp");
  EXPECT_EQ(FS::GetSpecialFolder(0), "/opt/win");
  const std::string name = FS::GetTempName();
  // Just a name comes back, with no folder in front: "rad", five upper-case hex digits and ".tmp".
  EXPECT_TRUE(vb::Like(name, "rad[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F].tmp")) << name;
}

}  // namespace
}  // namespace qv::win
