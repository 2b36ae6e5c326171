// What a profile keeps besides its stores: its program folder, where the
// first run puts the default folder set as a personal folders file, and its
// settings.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/session_program_folder.h"
#include "platform/ado/recordset.h"
#include "platform/automation/error.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/outlook/addins.h"
#include "platform/outlook/folder_tree_file.h"
#include "platform/windows/environment.h"
#include "platform/windows/picture_file.h"
#include "platform/windows/settings.h"
#include "platform/windows/shipped_data.h"
#include "testing/source_tree.h"
#include "testing/temp_folder.h"

namespace qv::host {
namespace {

// Taken from the source tree. The tests use this one file both as the expected set and as the
// input to PrepareProgramFolder.
std::string DefaultTreeFile() { return qv::testing::SourcePath("data/folder-set/default-folder-set.xml"); }

// Counts the folder itself and then its whole subtree, so a folder with two childless subfolders
// gives 1 + 1 + 1 = 3.
std::size_t FoldersIn(const outlook::TreeFolder& folder) {
  std::size_t n = 1;
  for (const auto& sub : folder.folders) n += FoldersIn(sub);
  return n;
}

// The same count over a store's folders. It has to include the starting folder as the overload
// above does, or the two totals could not be compared.
std::size_t FoldersIn(const mapi::FolderPtr& folder) {
  std::size_t n = 1;
  for (const auto& sub : folder->Subfolders()) n += FoldersIn(sub);
  return n;
}

// The subject has to match in full, and the first match ends the search. Subfolders are not
// visited, so the caller must pass the set's root folder itself.
bool HoldsRootMarker(const mapi::FolderPtr& folder) {
  for (auto id : folder->ContentIds(true)) {
    if (folder->OpenMessage(id)->GetString(mapi::tags::PR_SUBJECT) == "IPM.Note.Quorvel") return true;
  }
  return false;
}

// Each test gets a fresh temporary folder, and with it a profile that no earlier test has used;
// several runs within one test share it. Tests that call the placing functions directly work in
// sibling folders such as "program", outside the profile.
class ProgramFolder : public ::testing::Test {
 protected:
  std::filesystem::path profile() const { return folder.Path() / "profile"; }
  std::filesystem::path SetFile() const { return profile() / "program" / "Quorvel.PST"; }
  // Runs the program inside the test process, which is why an add-in registered by a test is seen
  // by the session. The script is written beside the profile, not in it. The status is only
  // returned, so the caller has to check it; output, if asked for, receives standard output
  // followed by the errors.
  int Run(const std::string& script, std::string* output = nullptr) {
    auto file = folder.Write("run.txt", script);
    std::ostringstream out, err;
    int status = Main({"--profile", profile().string(), "--script", file.string()}, out, err);
    if (output) *output = out.str() + err.str();
    return status;
  }

  qv::testing::TempFolder folder{"program-folder"};
};

TEST_F(ProgramFolder, TheFirstRunPutsTheDefaultFolderSetIntoTheProgramFolderAsAPersonalFoldersFile) {
  std::string output;
  ASSERT_EQ(Run("quit\n", &output), 0) << output;
  ASSERT_TRUE(std::filesystem::is_regular_file(SetFile())) << output;
  const auto tree = outlook::LoadFolderTree(DefaultTreeFile());
  // Declared outside the block so that the id outlives the opened store; the store pointer is
  // released before the second run needs the same file.
  mapi::Bytes storeId;
  {
    auto file = mapi::Store::Open(SetFile().string());
    EXPECT_EQ(file->Kind(), mapi::StoreKind::PersonalFile);
    EXPECT_EQ(file->DisplayName(), "Quorvel");
    auto info = mapi::eid::ParseStoreId(file->EntryId());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(std::filesystem::path(info->path), SetFile()) << "the store id names the file where it lies";
    auto root = file->Root()->FindSubfolder(tree.folders.at(0).name);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(HoldsRootMarker(root)) << "the wizard finds the set by its root marker";
    // One folder missing or added at any depth changes the total. Names below the root are not
    // compared.
    EXPECT_EQ(FoldersIn(root), FoldersIn(tree.folders.at(0)));
    storeId = file->EntryId();
  }
  // Besides the set's file and the shipped files (the hand cursor, the
  // faces, the user's guide) only the translation tables
  // the session learns its texts into (the defaults, the language's, the
  // user's: tables persisted as XML) are there: nothing half made is left.
  for (const auto& entry : std::filesystem::directory_iterator(profile() / "program")) {
    const auto name = entry.path().filename();
    // The extension is tested first, so only .xml files are opened as tables, and an .xml file
    // that yields no recordset does not count as one.
    const bool table = name.extension() == ".xml" && ado::Recordset::OpenXml(entry.path().string()) != nullptr;
    const bool face = std::find(std::begin(kShippedFaceFiles), std::end(kShippedFaceFiles), name.string()) !=
                      std::end(kShippedFaceFiles);
    // A leftover such as "Quorvel.PST.making" has the extension ".making" and matches none of
    // these cases, so it fails here by name.
    EXPECT_TRUE(name == "Quorvel.PST" || name == kShippedHandCursor || name == kShippedUsersGuide || face || table)
        << name << " is left in the program folder";
  }

  ASSERT_EQ(Run("quit\n", &output), 0) << output;
  EXPECT_EQ(mapi::Store::Open(SetFile().string())->EntryId(), storeId) << "a later run keeps the file it finds";
}

TEST_F(ProgramFolder, AFileLeftHalfMadeIsMadeAgainAndABadTreeLeavesNothing) {
  const auto program = folder.Path() / "program";
  std::filesystem::create_directories(program);
  // The stream is a temporary, so the file is written and closed by the end of this statement,
  // before the folder is prepared.
  std::ofstream(program / "Quorvel.PST.making") << "left by a run that was killed";
  // The result tells whether this call made the set: true here despite the leftover, false below
  // once the file exists.
  EXPECT_TRUE(PrepareProgramFolder(program, DefaultTreeFile(), "11.0"));
  EXPECT_TRUE(std::filesystem::exists(program / "Quorvel.PST"));
  EXPECT_FALSE(std::filesystem::exists(program / "Quorvel.PST.making"));
  EXPECT_FALSE(PrepareProgramFolder(program, DefaultTreeFile(), "11.0")) << "there already";

  const auto other = folder.Path() / "other";
  EXPECT_FALSE(PrepareProgramFolder(other, {}, "11.0")) << "no shipped data: nothing to make";
  EXPECT_TRUE(std::filesystem::is_directory(other));
  // The bad tree lies in the test's own folder, not in "other", so the emptiness check sees only
  // what the failed call left behind.
  EXPECT_THROW(PrepareProgramFolder(other, folder.Write("bad.xml", "<folderTree/>"), "11.0"), AutomationError);
  EXPECT_TRUE(std::filesystem::is_empty(other)) << "a set that cannot be made leaves no file";
}

TEST_F(ProgramFolder, TheShippedHandCursorIsPutIntoTheProgramFolderUnlessItHasOne) {
  const auto shipped = folder.Path() / "shipped";
  std::filesystem::create_directories(shipped);
  std::ofstream(shipped / kShippedHandCursor) << "shipped cursor";
  const auto program = folder.Path() / "program";
  std::filesystem::create_directories(program);
  PlaceShippedProgramFiles(program, shipped);
  // Read by its literal name although it was written through the constant, so the test also fixes
  // the name "ie.cur".
  EXPECT_EQ(folder.Read("program/ie.cur"), "shipped cursor");

  // The content now differs from the shipped file, so an overwrite by the second call would show.
  std::ofstream(program / kShippedHandCursor, std::ios::trunc) << "the profile's own";
  PlaceShippedProgramFiles(program, shipped);
  EXPECT_EQ(folder.Read("program/ie.cur"), "the profile's own") << "a cursor the profile has is kept";

  const auto bare = folder.Path() / "bare";
  std::filesystem::create_directories(bare);
  PlaceShippedProgramFiles(bare, {});
  PlaceShippedProgramFiles(bare, folder.Path() / "no-such-folder");
  EXPECT_TRUE(std::filesystem::is_empty(bare)) << "without shipped data nothing is placed";
}

TEST_F(ProgramFolder, TheRunningProgramFindsTheHandCursorInItsProgramFolder) {
  std::string output;
  ASSERT_EQ(Run("quit\n", &output), 0) << output;
  const auto shipped = win::ShippedDataFolder();
  ASSERT_FALSE(shipped.empty()) << "the shipped data lies beside the program in the build tree";
  const auto cursor = profile() / "program" / kShippedHandCursor;
  ASSERT_TRUE(std::filesystem::is_regular_file(cursor)) << output;
  // Compares sizes only, against the source tree's copy.
  EXPECT_EQ(std::filesystem::file_size(cursor), std::filesystem::file_size(qv::testing::SourcePath("data/ie.cur")));
  // And the buttons' faces, as bitmaps LoadPicture reads.
  for (const char* face : kShippedFaceFiles) {
    const win::Picture picture = win::LoadPicture((profile() / "program" / face).string());
    EXPECT_EQ(picture.format, "BMP") << face;
    EXPECT_EQ(picture.width, 16) << face;
    // The picture is loaded by its full path, but its source is expected to be the bare file name.
    EXPECT_EQ(picture.source, face);
  }
}

// Notes the program folder and writes a setting when it is connected.
class ProgramFolderAddIn : public outlook::AddIn {
 public:
  // Keeps a reference, so the string passed in must outlive the add-in.
  explicit ProgramFolderAddIn(std::string& programFolder) : programFolder_(programFolder) {}
  void OnConnection(const Variant&, std::int32_t, const Variant&, Variant&) override {
    // Noted while the session is running and copied out, so the test can compare it after the
    // program has ended.
    programFolder_ = win::ProgramFolder().string();
    win::CurrentSettings().SaveSetting("Quorvel", "Startup", "Seen", "yes");
  }
  void OnDisconnection(std::int32_t, Variant&) override {}
  void OnStartupComplete(Variant&) override {}
  void OnBeginShutdown(Variant&) override {}

 private:
  std::string& programFolder_;
};

TEST_F(ProgramFolder, TheProductRunsInTheProfilesProgramFolderWithTheProfilesSettings) {
  std::string programFolder;
  outlook::RegisterAddIn({"Test.ProgramFolder", "Program folder", "", 3,
                          [&] { return std::make_unique<ProgramFolderAddIn>(programFolder); }});
  std::string output;
  const int status = Run("quit\n", &output);
  // Done before the status is asserted: a failed ASSERT leaves the test at once, and the
  // registered factory would then still refer to a local string that is gone.
  outlook::UnregisterAddIn("Test.ProgramFolder");
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(std::filesystem::path(programFolder), profile() / "program");
  // A new Settings object opened on the profile after the run, so the value has to come from what
  // the session stored there.
  EXPECT_EQ(win::Settings(profile()).GetSetting("Quorvel", "Startup", "Seen"), "yes")
      << "the profile keeps its settings";
}

}  // namespace
}  // namespace qv::host
