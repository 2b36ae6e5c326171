// The link-to buttons of item windows: which folder a Tag names, which
// window answers a shared button, a search window already open, and the
// Word-edited mail of the clients that cannot carry the product's bars.
#include "addin/commands/link_to_buttons.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::FakeWrapper;

// The folder set: a class per alias given, every lookup written down.
struct LinkToFolderClasses : inspectors::FolderClassesByAlias {
  std::map<std::string, Variant> classes;
  std::vector<std::string> asked;
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    // A lookup with a second alias is logged as "first+second", so it can be told from a plain
    // one, and it is always answered with Nothing.
    asked.push_back(second.empty() ? alias : alias + "+" + second);
    auto it = classes.find(alias);
    return it == classes.end() || !second.empty() ? Variant::Nothing() : it->second;
  }
  void Add(const std::string& alias) {
    auto folderClass = runtime::test::FakeFolderClass::Make();
    // The class carries its own alias, so a test can see under which spelling it was found.
    folderClass->With("FolderAlias", Variant(alias)).With("Folder", Variant(ObjectPtr(FakeObject::Make("MAPIFolder"))));
    classes[alias] = Variant(ObjectPtr(folderClass));
  }
};

// LoadVBForm, written down as "form folder".
struct LinkToSearchWindows : shell::SearchWindows {
  std::vector<std::string> opened;
  bool LoadVBForm(const Variant&, const Variant&, const std::string& formName, std::string& folderAlias,
                  Variant&) override {
    // folderAlias is logged as it arrives, after the lookup has turned the Tag's word into the
    // folder's alias: "Account" is logged as "Accounts".
    opened.push_back(formName + " " + folderAlias);
    return false;
  }
};

struct LinkToFakeWindows : LinkToWindows {
  bool wordEditor = false;
  std::vector<std::string> fronted;
  bool WordAsMailEditor() override { return wordEditor; }
  void BringWindowToFront(const std::string& caption) override { fronted.push_back(caption); }
};

class LinkToButtonsTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Under this version a Word-edited mail also gets the normal search window; the Word test sets
    // other versions itself.
    application->With("Version", Variant("11.0"));
    objects.Application = Variant(ObjectPtr(application));
    // Staff is a plural without an added s, and "Project Types Link Roles" has only some of its
    // words in the plural. Both are found only after the simple plural has failed.
    for (const char* alias : {"Contacts", "Accounts", "Users", "Staff", "Project Types Link Roles"}) {
      folderClasses.Add(alias);
    }
    item->With("MessageClass", Variant("IPM.Contact.QVContact")).With("GetInspector", Variant(ObjectPtr(inspector)));
    inspector->With("IsWordMail", Variant(false));
    // ItemID is what a Tag such as "QV Link to Account;ITEM1" is compared with to decide whether
    // this window answers.
    owner->With("GetClassItem", Variant(ObjectPtr(item))).With("ItemID", Variant("ITEM1"));
  }

  ItemWindowOutcome Click(const std::string& tag) {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag));
    ItemWindowClick click;
    click.control = Variant(ObjectPtr(control));
    click.owner = Variant(ObjectPtr(owner));
    return command.Click(click);
  }

  FakePtr application = FakeObject::Make("Application");
  FakePtr item = FakeObject::Make("ContactItem");
  FakePtr inspector = FakeObject::Make("Inspector");
  std::shared_ptr<FakeWrapper> owner = FakeWrapper::Make("clsContactItem");
  LinkToFolderClasses folderClasses;
  LinkToSearchWindows searchWindows;
  LinkToFakeWindows windows;
  // Uses the fakes declared above, so it has to come after them.
  LinkToButtons command{{tracer, objects, searchWindows, folderClasses, windows}};
};

TEST_F(LinkToButtonsTest, TheTagNamesTheFolderAndTheWindowThatAnswers) {
  struct TagRow {
    const char* tag;
    std::vector<std::string> opened;  // the search windows opened
    bool ends;                        // the click ends without the dispatcher
  };
  // The part after ";" names the item whose window should answer: ITEM1 opens the search, while
  // ITEM2 opens nothing and ends the click. A Tag with no folder, or with one the set does not
  // have, opens nothing either but does not end the click.
  const std::vector<TagRow> rows = {
      {"QV Link to Contact", {"frmSearch Contacts"}, false},
      {"QV Link to Account", {"frmSearch Accounts"}, false},
      {"QV Link to Staff", {"frmSearch Staff"}, false},
      {"QV Link to Account;ITEM1", {"frmSearch Accounts"}, false},
      {"QV Link to Account;ITEM2", {}, true},
      {"QV Link to", {}, false},
      {"QV Link to ", {}, false},
      {"QV Link to Invoice", {}, false},
      {"QV Link to Project Type Link Role", {"frmSearch Project Types Link Roles"}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tag);
    searchWindows.opened.clear();
    const ItemWindowOutcome outcome = Click(row.tag);
    EXPECT_EQ(searchWindows.opened, row.opened);
    EXPECT_EQ(outcome.ends, row.ends);
  }
}

TEST_F(LinkToButtonsTest, ThePluralIsTriedFirstThenTheAliasAsWrittenThenWordByWord) {
  struct LookupRow {
    const char* alias;
    std::vector<std::string> asked;
    const char* found;  // the alias the folder class was found under, "" for none
  };
  // A lookup that finds nothing asks three times and then once more for each word, so one word
  // gives four questions and four words give seven. Words that are already plural stay as they are
  // but still use up a question, which is why some spellings are repeated.
  const std::vector<LookupRow> rows = {
      {"Account", {"Accounts"}, "Accounts"},
      {"Staff", {"Staffs", "Staff"}, "Staff"},
      // Every second word plural, then the words made plural one by one.
      {"Project Type Link Role",
       {"Project Type Link Roles", "Project Type Link Role", "Project Types Link Roles", "Projects Types Link Roles",
        "Projects Types Link Roles", "Projects Types Links Roles", "Projects Types Links Roles"},
       ""},
      {"Invoice", {"Invoices", "Invoice", "Invoice", "Invoices"}, ""},
  };
  // With this class in place the search would stop at the third question and the rest of the order
  // would not be seen.
  folderClasses.classes.erase("Project Types Link Roles");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.alias);
    folderClasses.asked.clear();
    // A copy, because FolderClassForAlias writes to its argument; the last check of this test
    // reads what it wrote.
    std::string alias = row.alias;
    const Variant found = command.FolderClassForAlias(alias);
    EXPECT_EQ(folderClasses.asked, row.asked);
    // Nothing has no FolderAlias to read, so a failed lookup is turned into the empty string that
    // the rows use.
    EXPECT_EQ(found.HoldsObject() ? GetMember(found, "FolderAlias").Text() : std::string(), row.found);
  }
  std::string account = "Account";
  command.FolderClassForAlias(account);
  EXPECT_EQ(account, "Accounts") << "the plural that was found becomes the alias";
}

TEST_F(LinkToButtonsTest, ASearchWindowStillOpenComesToTheFrontInsteadOfASecond) {
  // The readable CurrentFolder marks the window as still open. Its caption is what
  // BringWindowToFront is given.
  auto searchForm = FakeObject::Make("Explorer");
  searchForm->With("Caption", Variant("Accounts - Quorvel"))
      .With("CurrentFolder", Variant(ObjectPtr(FakeObject::Make("MAPIFolder"))));
  owner->With("SearchForm", Variant(ObjectPtr(searchForm)));
  ItemWindowOutcome outcome = Click("QV Link to Account");
  EXPECT_TRUE(outcome.ends);
  EXPECT_TRUE(outcome.stepwise);
  EXPECT_TRUE(searchWindows.opened.empty());
  EXPECT_EQ(windows.fronted, std::vector<std::string>{"Accounts - Quorvel"});

  // Closed by the user: its folder can no longer be read.
  searchForm->WithGetter("CurrentFolder", [](Args&) -> Variant { Raise(err::ObjectNotSet, "Explorer", "closed"); });
  // The same click now opens a new search window, because the error from CurrentFolder is taken to
  // mean that the old one is gone; it does not reach the caller.
  outcome = Click("QV Link to Account");
  EXPECT_FALSE(outcome.ends);
  EXPECT_EQ(searchWindows.opened, std::vector<std::string>{"frmSearch Accounts"});
  // Still the one entry from the first click: a closed window is not brought to the front.
  EXPECT_EQ(windows.fronted.size(), 1u);

  // A wrapper that never opened one.
  owner->With("SearchForm", Variant::Nothing());
  searchWindows.opened.clear();
  EXPECT_FALSE(Click("QV Link to Account").stepwise);
  EXPECT_EQ(searchWindows.opened, std::vector<std::string>{"frmSearch Accounts"});
}

TEST_F(LinkToButtonsTest, AWordEditedMailGetsTheWordSearchWindowUnderTheClientsThatNeedIt) {
  // These three settings belong together: the item is a mail, its window is Word's, and Word is
  // the mail editor. The version then decides which search window opens.
  item->With("MessageClass", Variant("IPM.Note"));
  inspector->With("IsWordMail", Variant(true));
  windows.wordEditor = true;
  struct VersionRow {
    const char* version;
    const char* tag;
    std::vector<std::string> opened;
  };
  // Under 9.0 and 12.0 the Word window opens with Contacts whatever the Tag says, even when it
  // names no folder. Under 10.0 and 11.0 the Tag decides again, so "QV Link to" alone opens
  // nothing.
  const std::vector<VersionRow> rows = {
      {"9.0", "QV Link to Account", {"frmwordsearch Contacts"}},
      {"12.0", "QV Link to Account", {"frmwordsearch Contacts"}},
      {"10.0", "QV Link to Account", {"frmSearch Accounts"}},
      {"11.0", "QV Link to Account", {"frmSearch Accounts"}},
      // The Word toolbar's button names no folder.
      {"9.0", "QV Link to", {"frmwordsearch Contacts"}},
      {"11.0", "QV Link to", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.version) + " " + row.tag);
    application->With("Version", Variant(row.version));
    searchWindows.opened.clear();
    EXPECT_FALSE(Click(row.tag).ends);
    EXPECT_EQ(searchWindows.opened, row.opened);
  }
  // Word is not the mail editor, or the window is not Word's: the normal one.
  application->With("Version", Variant("9.0"));
  // Each pass switches on just one of the two conditions: first IsWordMail without the Word
  // editor, then the editor without IsWordMail. Either one alone gives the normal window, even
  // under 9.0.
  for (int wordOff = 0; wordOff < 2; ++wordOff) {
    windows.wordEditor = wordOff != 0;
    inspector->With("IsWordMail", Variant(wordOff == 0));
    searchWindows.opened.clear();
    Click("QV Link to Account");
    EXPECT_EQ(searchWindows.opened, std::vector<std::string>{"frmSearch Accounts"}) << wordOff;
  }
}

TEST_F(LinkToButtonsTest, TheWordSearchWindowIsTurnedToTheNamedFolder) {
  auto searchForm = FakeObject::Make("Explorer");
  // CurrentFolder starts as Nothing, so a folder found there later was set by the click. Activate
  // writes "activated" where BringWindowToFront would write a caption, so the log shows which of
  // the two was used.
  searchForm->With("CurrentFolder", Variant::Nothing()).WithGetter("Activate", [this](Args&) {
    windows.fronted.push_back("activated");
    return Variant();
  });
  owner->With("SearchForm", Variant(ObjectPtr(searchForm)));
  // This Tag begins with "Word Link to" and not with "QV Link to". It turns the window that is
  // already open to another folder instead of opening one.
  EXPECT_FALSE(Click("Word Link to Account").ends);
  EXPECT_TRUE(searchWindows.opened.empty());
  EXPECT_EQ(windows.fronted, std::vector<std::string>{"activated"});
  ASSERT_TRUE(searchForm->Value("CurrentFolder").HoldsObject());
  // The very same folder object is expected, not just one of the same name; "Account" in the Tag
  // has to be resolved to the class under "Accounts" first.
  EXPECT_EQ(searchForm->Value("CurrentFolder").AsObject(),
            GetMember(folderClasses.classes["Accounts"], "Folder").AsObject());
}

}  // namespace
}  // namespace qv::commands
