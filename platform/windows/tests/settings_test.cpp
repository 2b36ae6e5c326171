/*
 * Exercises a settings store kept as a text file in a folder, together with the registry-like tree
 * and the text format beneath it. Settings saved by application, section and name become values
 * under a key of the user's hive, where the registry view finds them as well. Tests of persistence
 * write through one store and read through a second one on the same folder, so a value must have
 * reached the file to be seen. Failure tests spoil the file or its folder before a store reads it,
 * then check that the error is raised and nothing is overwritten. The closing tests work on the
 * tree and its text without a store.
 */
#include "platform/windows/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/automation/error.h"
#include "platform/windows/registry_file.h"
#include "platform/windows/test_support/temp_dir.h"
#include "platform/automation/try.h"

namespace qv::win {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // Must stay ahead of settings, which is built from its path.
  test::TempDir dir;
  Settings settings{dir.Path()};
  static constexpr const char* kOutlook = "Software\\Microsoft\\Office\\11.0\\Outlook";
};

TEST_F(SettingsTest, SaveGetAndPersistAcrossInstances) {
  // The last argument is the answer for a setting that does not exist; asking for it is not an
  // error.
  EXPECT_EQ(settings.GetSetting("Quorvel", "Startup", "Run", "0"), "0");
  settings.SaveSetting("Quorvel", "Startup", "Run", "1");
  settings.SaveSetting("Quorvel", "Startup", "RootFolder", "Public Folders\\All Public Folders\\CRM");
  settings.SaveSetting("Quorvel Language Editor", "Setup", "XMLFile", "C:\\lang\\table.xml");
  Settings again(dir.Path());
  EXPECT_EQ(again.GetSetting("Quorvel", "Startup", "Run"), "1");
  // Application, section and name are matched without regard to case, though the file keeps them
  // as they were written.
  EXPECT_EQ(again.GetSetting("quorvel", "STARTUP", "rootfolder"), "Public Folders\\All Public Folders\\CRM");
  EXPECT_EQ(again.GetSetting("Quorvel Language Editor", "Setup", "XMLFile"), "C:\\lang\\table.xml");
  // Where VB keeps them.
  auto v = again.GetValue(Hive::CurrentUser, "Software\\VB and VBA Program Settings\\Quorvel\\Startup", "Run");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, RegValue::Text("1"));
}

TEST_F(SettingsTest, GetAllSettingsInWrittenOrderOrNothing) {
  // A section that does not exist gives no list at all, which callers can tell from an empty one.
  EXPECT_FALSE(settings.GetAllSettings("Quorvel", "Previous").has_value());
  settings.SaveSetting("Quorvel", "Previous", "State", "2");
  settings.SaveSetting("Quorvel", "Previous", "InfoStore", "Mailbox");
  // Saving an existing name replaces its value but keeps its place, so State comes back as "3" and
  // still stands before InfoStore.
  settings.SaveSetting("Quorvel", "Previous", "State", "3");
  auto all = settings.GetAllSettings("Quorvel", "Previous");
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(*all, (std::vector<std::pair<std::string, std::string>>{{"State", "3"}, {"InfoStore", "Mailbox"}}));
}

TEST_F(SettingsTest, DeleteSettingKeySectionAndApplication) {
  settings.SaveSetting("Quorvel", "Startup", "Run", "1");
  settings.SaveSetting("Quorvel", "Startup", "Logging", "0");
  settings.SaveSetting("Quorvel", "Previous", "State", "1");
  // The number of arguments sets the reach: three delete one value, two the whole section, one the
  // whole application. After each step a neighbour just outside that reach is checked, as long as
  // one is left.
  settings.DeleteSetting("Quorvel", "Startup", "Run");
  EXPECT_EQ(settings.GetSetting("Quorvel", "Startup", "Run", "gone"), "gone");
  EXPECT_EQ(settings.GetSetting("Quorvel", "Startup", "Logging"), "0");
  settings.DeleteSetting("Quorvel", "Startup");
  EXPECT_FALSE(settings.GetAllSettings("Quorvel", "Startup").has_value());
  EXPECT_EQ(settings.GetSetting("Quorvel", "Previous", "State"), "1");
  settings.DeleteSetting("Quorvel");
  EXPECT_FALSE(settings.GetAllSettings("Quorvel", "Previous").has_value());
}

TEST_F(SettingsTest, BadCallsRaiseFive) {
  settings.SaveSetting("Quorvel", "Startup", "Run", "1");
  // Deleting what is not there is an error, unlike reading it. Empty names are refused too, and so
  // is a line break in a section name, which would split the single bracketed line a key has in
  // the file.
  const std::vector<std::function<void()>> bad = {
      [&] { settings.DeleteSetting("Quorvel", "Startup", "Missing"); },
      [&] { settings.DeleteSetting("Quorvel", "NoSection"); },
      [&] { settings.DeleteSetting("NoApp"); },
      [&] { settings.SaveSetting("", "Startup", "Run", "1"); },
      [&] { settings.SaveSetting("Quorvel", "", "Run", "1"); },
      [&] { settings.SaveSetting("Quorvel", "Startup", "", "1"); },
      [&] { settings.SaveSetting("Quorvel", "Bad\nName", "Run", "1"); },
  };
  for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(ErrorNumberOf(bad[i]), 5) << "case " << i;
  // Read by a fresh store, so this shows that the failed calls did not damage the file either.
  EXPECT_EQ(Settings(dir.Path()).GetSetting("Quorvel", "Startup", "Run"), "1") << "nothing lost";
}

TEST_F(SettingsTest, RegistryViewNeverCreatesKeysOnWrite) {
  const std::string contact = std::string(kOutlook) + "\\Contact";
  // Writing under a missing key returns false instead of raising an error or making the key;
  // CreateKey has to come first.
  EXPECT_FALSE(settings.SetValue(Hive::CurrentUser, contact, "NameParserStyle", RegValue::Text("S")));
  EXPECT_FALSE(settings.KeyExists(Hive::CurrentUser, contact));
  settings.CreateKey(Hive::CurrentUser, contact);
  // Only the Contact key was asked for, so its parents were made along with it.
  EXPECT_TRUE(settings.KeyExists(Hive::CurrentUser, kOutlook));
  EXPECT_TRUE(settings.SetValue(Hive::CurrentUser, contact, "NameParserStyle", RegValue::Text("S")));
  settings.CreateKey(Hive::CurrentUser, std::string(kOutlook) + "\\Options\\Mail");
  EXPECT_TRUE(settings.SetValue(Hive::CurrentUser, std::string(kOutlook) + "\\Options\\Mail", "EditorPreference",
                                RegValue::Dword(131072)));
  Settings again(dir.Path());
  EXPECT_EQ(again.GetValue(Hive::CurrentUser, contact, "nameparserstyle"), RegValue::Text("S"));
  EXPECT_EQ(again.GetValue(Hive::CurrentUser, std::string(kOutlook) + "\\Options\\Mail", "EditorPreference"),
            RegValue::Dword(131072));
  // Lists direct children by their own names: Options appears, but Mail beneath it does not.
  EXPECT_EQ(again.SubKeys(Hive::CurrentUser, kOutlook), (std::vector<std::string>{"Contact", "Options"}));
}

TEST_F(SettingsTest, TextWithItsTerminatorReadsBackWithIt) {
  settings.CreateKey(Hive::CurrentUser, "Software\\X");
  // The explicit length 2 carries the zero byte into the string; built from the bare literal, the
  // text would be just "L" and the test would prove nothing.
  settings.SetValue(Hive::CurrentUser, "Software\\X", "Style", RegValue::Text(std::string("L\0", 2)));
  auto v = Settings(dir.Path()).GetValue(Hive::CurrentUser, "Software\\X", "Style");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->data, std::string("L\0", 2));
}

TEST_F(SettingsTest, FileTypesUnderClassesRoot) {
  settings.CreateKey(Hive::ClassesRoot, ".doc");
  // The empty name stands for the key's default value, which here holds the type name of the
  // extension.
  settings.SetValue(Hive::ClassesRoot, ".doc", "", RegValue::Text("Word.Document.8"));
  settings.CreateKey(Hive::ClassesRoot, ".xyz");  // registered without a type name
  settings.CreateKey(Hive::ClassesRoot, "Word.Document.8");
  EXPECT_EQ(settings.SubKeys(Hive::ClassesRoot, ""), (std::vector<std::string>{".doc", ".xyz", "Word.Document.8"}));
  EXPECT_EQ(settings.GetValue(Hive::ClassesRoot, ".DOC", "")->data, "Word.Document.8");
  // The key exists but its default value was never set, and that reads as no value, not as empty
  // text.
  EXPECT_FALSE(settings.GetValue(Hive::ClassesRoot, ".xyz", "").has_value());
}

TEST_F(SettingsTest, UnreadableFileIsReportedAndLeftAlone) {
  const std::string bad = std::string(kSettingsHeader) + "\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:zz\n";
  dir.Write(Settings::kFileName, bad);
  Settings broken(dir.Path());
  try {
    broken.GetSetting("a", "b", "c");
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::Hresult(0x800703F1));
    EXPECT_NE(e.Description().find("line 3"), std::string::npos) << e.Description();
  }
  // A failed load must not leave the store looking empty and ready to write: the same instance
  // still refuses to save.
  EXPECT_THROW(broken.SaveSetting("a", "b", "c", "d"), AutomationError);
  EXPECT_EQ(dir.Read(Settings::kFileName), bad) << "the user's file is not overwritten";
}

TEST_F(SettingsTest, UnwritableStoreRaises70AndKeepsItsValues) {
  settings.SaveSetting("Quorvel", "Startup", "Run", "1");
  // A file where the folder should be makes every write fail, for root too.
  test::TempDir other;
  other.Write("blocker", "x");
  // The store's folder path names an ordinary file, so no settings file can exist or be made below
  // it.
  Settings blocked(other.Path() / "blocker");
  EXPECT_EQ(ErrorNumberOf([&] { blocked.SaveSetting("Quorvel", "Startup", "Run", "2"); }), 70);
  // The refused save is not kept in memory either: the store answers with the default, not with
  // "2".
  EXPECT_EQ(blocked.GetSetting("Quorvel", "Startup", "Run", "none"), "none");
}

// Settings that are there but cannot be read are never taken for none: a
// write would replace the user's folder set and choices with almost nothing.
// Each way a file cannot be read, for root too where it can be made so.
TEST(SettingsUnreadable, AreReportedAndNeverWrittenOver) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    // Puts the obstacle in place of the settings file; why is the piece of the error text that
    // must name the reason.
    std::function<void(const fs::path& file)> make;
    const char* why;
  };
  const std::string kept = std::string(kSettingsHeader) + "\n[HKEY_CURRENT_USER\\Software\\Kept]\n\"x\"=\"1\"\n";
  const Case cases[] = {
      {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "is not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is not a regular file"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is a directory"},
      {"larger than the bound",
       [&](const fs::path& f) {
         std::ofstream(f, std::ios::binary) << kept;
         // One byte over the limit. The beginning is still a valid file, so the size alone can be
         // the reason for the refusal.
         fs::resize_file(f, Settings::kMaxFileBytes + 1);
       },
       "more than the"},
      {"refused by the system",
       [&](const fs::path& f) {
         std::ofstream(f, std::ios::binary) << kept;
         fs::permissions(f, fs::perms::none);
       },
       "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path file = dir.Path() / Settings::kFileName;
    c.make(file);
    // Removing the permissions does not stop root from reading, so the case is skipped where the
    // file can still be opened.
    if (std::string(c.name) == "refused by the system" && ::access(file.c_str(), R_OK) == 0) continue;  // root
    // Looks at the link itself, not its target, so a link replaced by a regular file would show.
    // The size is taken for regular files only, as file_size fails on a pipe or a folder.
    const auto before = fs::symlink_status(file).type();
    const auto sizeBefore = fs::is_regular_file(fs::symlink_status(file)) ? fs::file_size(file) : 0;
    Settings settings(dir.Path());
    // Starts with number 0, so a Load that failed without filling it in would not pass for the
    // expected error.
    AutomationError caught(0);
    EXPECT_FALSE(Try([&] { settings.Load(); }, &caught));
    EXPECT_EQ(caught.Number(), err::PermissionDenied);
    EXPECT_NE(caught.Description().find(file.string()), std::string::npos) << caught.Description();
    EXPECT_NE(caught.Description().find(c.why), std::string::npos) << caught.Description();
    // Reads and writes both keep failing after the first error, so a caller never gets the default
    // for a setting that may well be in the file.
    EXPECT_THROW(settings.SaveSetting("Quorvel", "Startup", "Run", "1"), AutomationError);
    EXPECT_THROW(settings.GetSetting("Quorvel", "Startup", "Run"), AutomationError);
    EXPECT_EQ(fs::symlink_status(file).type(), before) << "the file is left as it was";
    if (fs::is_regular_file(fs::symlink_status(file))) {
      EXPECT_EQ(fs::file_size(file), sizeBefore);
    }
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      EXPECT_EQ(entry.path().filename(), Settings::kFileName) << "nothing left beside it";
    }
  }
}

TEST_F(SettingsTest, AWriteReplacesTheFileWholeAndLeavesNothingBesideIt) {
  settings.SaveSetting("Quorvel", "Startup", "Run", "1");
  settings.SaveSetting("Quorvel", "Startup", "RootFolder", "CRM");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
  // Two saves leave exactly one entry in the folder, so no helper file from either write remains.
  EXPECT_EQ(names, std::vector<std::string>{Settings::kFileName});
  Settings again(dir.Path());
  again.Load();
  EXPECT_EQ(again.GetSetting("Quorvel", "Startup", "RootFolder"), "CRM");
}

struct RoundTripCase {
  const char* name;
  RegValue value;
};

TEST(RegistryTextTest, ValuesRoundTrip) {
  // Each name serves twice, as the value's name in the key and as the failure message, so names
  // must be unique or a later case would replace an earlier one. Text and bytes that contain zeros
  // are given with their length, such as 7 for the control characters.
  const std::vector<RoundTripCase> cases = {
      {"plain", RegValue::Text("hello")},
      {"quotes and backslashes", RegValue::Text("say \"hi\" C:\\x\\")},
      {"control characters", RegValue::Text(std::string("a\0b\r\n\t\x01", 7))},
      {"utf-8", RegValue::Text("M\xC3\xBCller")},
      {"empty", RegValue::Text("")},
      {"expand", RegValue::Expand("%TEMP%\\q")},
      {"dword", RegValue::Dword(0xFFFFFFFFu)},
      {"binary", RegValue::Bytes(std::string("\x00\xFF\x10", 3))},
      {"empty binary", RegValue::Bytes("")},
  };
  RegistryTree tree;
  tree.CreateKey(Hive::CurrentUser, "Software\\T");
  for (const auto& c : cases) tree.SetValue(Hive::CurrentUser, "Software\\T", c.name, c.value);
  // The default value has no name of its own, so it is checked apart from the named cases.
  tree.SetValue(Hive::CurrentUser, "Software\\T", "", RegValue::Text("default"));
  RegistryTree back;
  ReadRegistryText(WriteRegistryText(tree), "test", back);
  for (const auto& c : cases) {
    EXPECT_EQ(back.GetValue(Hive::CurrentUser, "Software\\T", c.name), c.value) << c.name;
  }
  EXPECT_EQ(back.GetValue(Hive::CurrentUser, "Software\\T", "")->data, "default");
}

TEST(RegistryTextTest, MalformedLinesAreRejected) {
  // Put before every case but the first, so that those get past the header check and fail on the
  // line under test.
  const std::string h = std::string(kSettingsHeader) + "\n";
  // Each text has one fault. For example, hex:1 is half a byte, and dword:123456789 has nine
  // digits where 32 bits hold eight. The short hive name HKCU is not a fault, as the accepted text
  // below uses it too.
  const std::vector<std::string> bad = {
      "not a settings file\n",
      h + "\"x\"=\"outside a key\"\n",
      h + "[HKEY_NOWHERE\\A]\n",
      h + "[HKEY_CURRENT_USER\\A\n",
      h + "[HKCU\\A]\n\"x\"=\"unterminated\n",
      h + "[HKCU\\A]\n\"x\"=\"bad \\q escape\"\n",
      h + "[HKCU\\A]\n\"x\"=hex:1\n",
      h + "[HKCU\\A]\n\"x\"=dword:123456789\n",
      h + "[HKCU\\A]\n\"x\"=\"ok\" trailing\n",
  };
  for (const auto& text : bad) {
    RegistryTree tree;
    // Reading must be all or nothing: this key, present beforehand, has to survive when the text
    // is rejected.
    tree.CreateKey(Hive::CurrentUser, "Kept");
    EXPECT_THROW(ReadRegistryText(text, "t", tree), AutomationError) << text;
    EXPECT_TRUE(tree.KeyExists(Hive::CurrentUser, "Kept")) << "unchanged on failure";
  }
  RegistryTree ok;
  // Comments with either sign, blank lines and CR LF endings are all accepted, and the carriage
  // return does not end up in the value "y".
  ReadRegistryText(h + "; comment\n# another\n\n[HKCU\\A]\r\n\"x\"=\"y\"\r\n", "t", ok);
  EXPECT_EQ(ok.GetValue(Hive::CurrentUser, "A", "x")->data, "y");
}

TEST(RegistryTreeTest, DeleteKeyTakesItsSubtree) {
  RegistryTree t;
  t.CreateKey(Hive::CurrentUser, "A\\B\\C");
  // The empty path means the hive itself, which cannot be deleted; a missing key also answers
  // false instead of raising an error.
  EXPECT_FALSE(t.DeleteKey(Hive::CurrentUser, ""));
  EXPECT_FALSE(t.DeleteKey(Hive::CurrentUser, "A\\Missing"));
  // Removes B and, with it, C below; the parent A stays even though it is now empty.
  EXPECT_TRUE(t.DeleteKey(Hive::CurrentUser, "a\\b"));
  EXPECT_FALSE(t.KeyExists(Hive::CurrentUser, "A\\B\\C"));
  EXPECT_TRUE(t.KeyExists(Hive::CurrentUser, "A"));
  // Hives are known by short and long names, the short one here in lower case, and an unknown name
  // gives no value instead of an error.
  EXPECT_EQ(ParseHive("hkcu"), Hive::CurrentUser);
  EXPECT_EQ(ParseHive("HKEY_CLASSES_ROOT"), Hive::ClassesRoot);
  EXPECT_FALSE(ParseHive("HKEY_X").has_value());
}

}  // namespace
}  // namespace qv::win
