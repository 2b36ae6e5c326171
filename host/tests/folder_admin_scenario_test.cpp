// The explorer menu's folder administration in the program, on the shipped
// default folder set: the reports' definition files with and without
// blanks in their names, the folder set's saved defaults restored (only
// after a Yes, under the status window) and refused to a user who does not
// own every folder, the language window, and a form template post of the
// "Forms" folder published to the personal forms library from the menu's
// "Publish Forms to Personal Forms Library".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

// PR_DEF_POST_MSGCLASS: the folder's default post form, which the
// publishing writes only once the form was published.
constexpr std::uint32_t kAdminDefaultPostClass = 0x36E5001E;

class FolderAdminScenario : public ItemEventScenario {
 protected:
  // A folder of the set in the profile's public store, by its path below
  // the root ("System/Report Definitions").
  mapi::FolderPtr SetFolder(const mapi::StorePtr& store, const std::string& path) {
    mapi::FolderPtr folder = store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->FindSubfolder("Quorvel");
    std::string rest = path;
    while (folder && !rest.empty()) {
      const auto slash = rest.find('/');
      folder = folder->FindSubfolder(rest.substr(0, slash));
      rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    }
    return folder;
  }
  mapi::StorePtr PublicStore() { return mapi::Store::Open((profile() / "public.qvstore").string()); }
  std::string DefaultPostClass(const std::string& path) {
    auto folder = SetFolder(PublicStore(), path);
    if (!folder) return "(no folder)";
    const auto value = folder->Get(static_cast<mapi::PropTag>(kAdminDefaultPostClass));
    return value ? value->Str() : std::string();
  }
  static bool Listed(const std::string& listing, const std::string& subject) {
    return listing.find("DocumentItem  " + subject + "\n") != std::string::npos;
  }
};

TEST_F(FolderAdminScenario, TheReportDefinitionFilesAreNamedWithOrWithoutUnderscores) {
  const std::string definitions = Folder("System\\Report Definitions");
  auto r = Run(
      "click \"Create Report Definition Files\"\n"
      "Yes\n"
      "Yes\n" +
      definitions +
      "items\n"
      "click \"Create Report Definition Files\"\n"
      "Yes\n"
      "No\n" +
      definitions +
      "items\n"
      "click \"Create Report Definition Files\"\n"
      "No\n"
      "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string withUnderscores = PrintedAfter(r.out, "items", 1);
  for (const char* name : {"Contacts.ttx", "E_Mail.ttx", "Field_Changes.ttx", "Associations_Contacts_to_Companies.ttx",
                           "Report_Definitions.ttx"}) {
    EXPECT_TRUE(Listed(withUnderscores, name)) << name << "\n" << withUnderscores;
  }
  EXPECT_FALSE(Listed(withUnderscores, "Field Changes.ttx")) << withUnderscores;
  // One item for each folder: the second run replaces the first's.
  const std::string asNamed = PrintedAfter(r.out, "items", 2);
  for (const char* name : {"Contacts.ttx", "E-Mail.ttx", "Field Changes.ttx", "Associations Contacts to Companies.ttx"}) {
    EXPECT_TRUE(Listed(asNamed, name)) << name << "\n" << asNamed;
  }
  EXPECT_FALSE(Listed(asNamed, "Field_Changes.ttx")) << asNamed;
  EXPECT_EQ(std::count(asNamed.begin(), asNamed.end(), '\n'), std::count(withUnderscores.begin(), withUnderscores.end(), '\n'));
  const std::string declined = PrintedAfter(r.out, "click \"Create Report Definition Files\"", 3);
  EXPECT_FALSE(Has(declined, "spaces between Table names")) << declined;
  EXPECT_FALSE(Has(declined, "(frmStatus)")) << declined;
}

TEST_F(FolderAdminScenario, TheSavedDefaultsAreRestoredAndSavedOnlyAfterYes) {
  auto r = Run(
      "click \"Restore Folder Defaults\"\n"
      "No\n"
      "click \"Restore Folder Defaults\"\n"
      "Yes\n"
      "click \"Save Folder Defaults\"\n"
      "No\n"
      "click \"Save Folder Defaults\"\n"
      "Yes\n"
      "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string declined = PrintedAfter(r.out, "click \"Restore Folder Defaults\"", 1);
  EXPECT_TRUE(Has(declined, "This option will reset ALL Quorvel Folder Properties")) << declined;
  EXPECT_FALSE(Has(declined, "(frmStatus)")) << declined;
  const std::string restored = PrintedAfter(r.out, "click \"Restore Folder Defaults\"", 2);
  EXPECT_TRUE(Has(restored, "== Restore Folder Defaults (frmStatus) ==\n  Image1 image\n  lblStatus label: \"Reading "
                            "Folder Defaults...\"")) << restored;
  EXPECT_TRUE(Has(restored, "(frmStatus closed)\nclicked Restore Folder Defaults")) << restored;
  // One restore ran, the one answered Yes; the save answered No wrote nothing.
  EXPECT_EQ(CountOf(r.trace, "ClientObject RestoreFolderDefaults Initialize"), 1u);
  const std::string notSaved = PrintedAfter(r.out, "click \"Save Folder Defaults\"");
  EXPECT_FALSE(Has(notSaved, "(frmStatus)")) << notSaved;
  EXPECT_FALSE(Has(notSaved, "Quorvel Folder Defaults...")) << notSaved;
  // The save shows its own progress over every class of the set.
  const std::string saved = PrintedAfter(r.out, "click \"Save Folder Defaults\"", 2);
  EXPECT_TRUE(Has(saved, "lblStatus label: \"Updating 28 Quorvel Folder Defaults...\"")) << saved;
  EXPECT_TRUE(Has(saved, "(frmStatus closed)\nclicked Save Folder Defaults")) << saved;
}

// Made safe: a user whose access list on one folder of the set does not
// make him its owner is told which folder, and neither change runs.
TEST_F(FolderAdminScenario, AUserWhoDoesNotOwnEveryFolderCannotRestoreOrSaveTheDefaults) {
  {
    auto store = PublicStore();
    auto contacts = SetFolder(store, "Contacts");
    ASSERT_TRUE(contacts);
    mapi::AclEntry everyone;
    everyone.rights = mapi::rights::ReadAny | mapi::rights::Create | mapi::rights::EditAny |
                      mapi::rights::DeleteAny | mapi::rights::Visible;
    mapi::WriteAcl(*contacts, {everyone});
  }
  auto r = Run(
      "click \"Restore Folder Defaults\"\n"
      "OK\n"
      "click \"Save Folder Defaults\"\n"
      "OK\n"
      "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* entry : {"Restore Folder Defaults", "Save Folder Defaults"}) {
    const std::string refused = PrintedAfter(r.out, "click \"" + std::string(entry) + "\"");
    EXPECT_TRUE(Has(refused, "You are not an owner of the folder Contacts. Nothing has been changed.")) << refused;
    EXPECT_FALSE(Has(refused, "This option will")) << refused;
    EXPECT_FALSE(Has(refused, "(frmStatus)")) << refused;
  }
  EXPECT_EQ(CountOf(r.trace, "ClientObject RestoreFolderDefaults Initialize"), 0u);
}

TEST_F(FolderAdminScenario, LanguageSettingsShowsTheLanguageWindowUntilItIsClosed) {
  auto r = Run(
      "click \"Language Settings\"\n"
      "click cmdClose\n"
      "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string shown = PrintedAfter(r.out, "click \"Language Settings\"");
  EXPECT_TRUE(Has(shown, "== Language Settings (frmSelectLanguage) ==")) << shown;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click cmdClose"), "(frmSelectLanguage closed)\nclicked Language Settings"))
      << r.out;
}

// A form template post of the "Forms" folder, made as an administrator
// makes one (a contact of the set saved as a template, attached to a post
// whose subject names the folder), selected and published from the menu.
TEST_F(FolderAdminScenario, ASelectedTemplatePostIsPublishedToThePersonalFormsLibrary) {
  const std::string templateFile = (folder.Path() / "contacts.oft").string();
  // The set's folders carry their forms' default post class from the
  // start: the one of Contacts is made another, so that a publishing that
  // succeeds shows in it (the contact is made with its class named).
  {
    auto contacts = SetFolder(PublicStore(), "Contacts");
    ASSERT_TRUE(contacts);
    contacts->Set(static_cast<mapi::PropTag>(kAdminDefaultPostClass), mapi::PropValue::String("IPM.Post"));
  }
  ASSERT_EQ(DefaultPostClass("Contacts"), "IPM.Post");
  auto r = Run(Folder("Contacts") +
               "new IPM.Contact.QVContact\n"
               "eval Application.ActiveInspector.CurrentItem.SaveAs(\"" +
               templateFile +
               "\", 2)\n"
               "close discard\n" +
               Folder("System\\Forms") +
               "new IPM.Document.Outlook.Template\n"
               "set Subject \"Contacts.oft\"\n"
               "eval Application.ActiveInspector.CurrentItem.Attachments.Add(\"" +
               templateFile +
               "\", 1)\n"
               "close save\n"
               "select 1\n"
               "click \"Publish Forms to Personal Forms Library\"\n"
               "No\n"
               "click \"Publish Forms to Personal Forms Library\"\n"
               "Yes\n"
               "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string declined = PrintedAfter(r.out, "click \"Publish Forms to Personal Forms Library\"", 1);
  EXPECT_TRUE(Has(declined, "Publish 1 forms to Personal Forms Library?")) << declined;
  EXPECT_FALSE(Has(declined, "Publishing 1 forms...")) << declined;
  const std::string published = PrintedAfter(r.out, "click \"Publish Forms to Personal Forms Library\"", 2);
  EXPECT_TRUE(Has(published, "Publish 1 forms to Personal Forms Library?")) << published;
  EXPECT_TRUE(Has(published, "== Publish Forms (frmStatus) ==")) << published;
  EXPECT_TRUE(Has(published, "Publishing 1 forms...")) << published;
  // The folder's default post form follows a form that was published.
  EXPECT_EQ(DefaultPostClass("Contacts"), "IPM.Contact.QVContact") << r.out;
}

}  // namespace
}  // namespace qv::host
