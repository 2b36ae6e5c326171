// clsGeneral's item procedures over a running client and its store: opening
// an item by a field value (with Tags and values that try to change the
// filter), the two names read through CDO, whether an item still answers,
// the temporary folder and the search-window hook.
#include "addin/shell/general_item_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/shell/general_item_folders.h"
#include "addin/stores/test_support/fake_folder_set.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::shell {
namespace {

// Records each prompt instead of waiting for a user. An empty title is filled in through the
// reference, as callers may read it back, and the answer is 1, the OK button.
struct ItemHelperBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string& title) override {
    if (title.empty()) title = runtime::kProductTitle;
    prompts.push_back(prompt);
    return 1;
  }
};

// Joins a running client with a CDO session on the same profile, so that items saved through the
// client can be read back through CDO.
class GeneralItemHelpersTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Has to come before CreateObject, which finds "MAPI.Session" through this registration.
    cdo::RegisterProgIds(fixture.profile);
    cdoSession = Variant(CreateObject("MAPI.Session"));
    CallMember(cdoSession, "Logon");
    cdoWrapper->With("Session", cdoSession);
    objects.CDO = cdoWrapper;
    folderSet.Put("Contacts", ContactsFolder());
  }
  void TearDown() override {
    // The session is let go in both places that hold it before its ProgIDs go. The registry is one
    // instance for the whole process, so entries left behind would reach later tests with this
    // fixture's profile.
    cdoWrapper->With("Session", Variant::Nothing());
    cdoSession = Variant::Nothing();
    ProgIdRegistry::Instance().Unregister("MAPI.Session");
    ProgIdRegistry::Instance().Unregister("MSExchange.ACLObject");
    ProgIdRegistry::Instance().Unregister("MSExchange.ACE");
  }
  Variant ContactsFolder() {
    return CallMember(Variant(ObjectPtr(session->Namespace())), "GetDefaultFolder", {Variant(outlook::olFolderContacts)});
  }
  // Sets only the full name and the company. The tests then search for FileAs "Able, Ann", which
  // the client derives from the full name "Ann Able".
  outlook::ItemPtr Contact(const std::string& fullName, const std::string& company) {
    auto contact = NewItem(outlook::olContactItem);
    contact->SetField("FullName", fullName);
    contact->SetField("CompanyName", company);
    contact->Save();
    return contact;
  }
  // The full names of the items open in windows, closing them.
  std::vector<std::string> TakeOpenedItems() {
    std::vector<std::string> names;
    Variant windows = Variant(ObjectPtr(session->InspectorList()));
    // Asks for position 1 each time, because closing a window shortens the list; counting upwards
    // would skip every second one. Discarding the changes closes the item without a question about
    // saving.
    while (GetMember(windows, "Count").ToLong() > 0) {
      Variant item = GetMember(CallMember(windows, "Item", {Variant(1)}), "CurrentItem");
      names.push_back(GetMember(item, "FullName").ToString());
      CallMember(item, "Close", {Variant(outlook::olDiscard)});
    }
    return names;
  }
  static Variant Item(const outlook::ItemPtr& item) { return Variant(ObjectPtr(item)); }

  modQVL::ExecutionLog tracer;
  ItemHelperBoxes boxes;
  runtime::SessionObjects objects{Variant::Nothing()};
  std::shared_ptr<runtime::test::FakeCdo> cdoWrapper = runtime::test::FakeCdo::Make();
  Variant cdoSession = Variant::Nothing();
  stores::test::FakeFolderSet folderSet;
  FolderSetItemFolders folders{folderSet};
  // Declared last, as it is built from the members above.
  GeneralItemHelpers helpers{{tracer, objects, boxes, folders}};
};

TEST_F(GeneralItemHelpersTest, DisplayItemOpensTheFirstMatchAndNoTagOrValueChangesTheFilter) {
  Contact("Ann Able", "Acme");
  Contact("Bob O'Brien", "Baker's");
  // Differs from the first company only in case, so a search for "ACME" matches two contacts and
  // shows which one is opened.
  Contact("Cid Cole", "acme");
  struct DisplayCase {
    const char* what;
    std::string alias, field, value;
    std::vector<std::string> opened;
    // An empty pattern also means that DisplayItem must return True, even when no item was found.
    std::string box;  // a Like pattern; empty: none
  };
  // The closed-quote value becomes 'x'' OR [FullName] = ''Cid Cole', one literal that matches no
  // company; undoubled, it would have opened Cid's contact. A field name cannot be quoted that
  // way, so the Tag is refused with error 5 before any search. A missing match is no failure and
  // shows no box, while an unknown alias gives error 91.
  const std::vector<DisplayCase> cases = {
      {"no field means FileAs", "Contacts", "", "Able, Ann", {"Ann Able"}, ""},
      {"an apostrophe in the value", "Contacts", "FileAs", "O'Brien, Bob", {"Bob O'Brien"}, ""},
      {"several match: only the first", "Contacts", "CompanyName", "ACME", {"Ann Able"}, ""},
      {"nothing matches", "Contacts", "FileAs", "Nobody", {}, ""},
      {"an empty value", "Contacts", "FileAs", "", {}, ""},
      {"a value that closes the quote", "Contacts", "CompanyName", "x' OR [FullName] = 'Cid Cole", {}, ""},
      {"a Tag that closes the field", "Contacts", "FileAs] = 'x' OR [FullName", "Cid Cole", {},
       "DisplayItem - Quorvel\n5\t*is not a field of the folder \"Contacts\"."},
      {"an unknown field", "Contacts", "qvNoSuchField", "x", {}, "DisplayItem - Quorvel\n5\t*"},
      {"an alias outside the folder set", "Nowhere", "FileAs", "Able, Ann", {}, "DisplayItem - *\n91\t*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.prompts.clear();
    // It answers False only after a failure it reported.
    EXPECT_EQ(helpers.DisplayItem(c.alias, c.field, c.value), c.box.empty());
    // Also closes the windows, so the next case starts with none open.
    EXPECT_EQ(TakeOpenedItems(), c.opened);
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.prompts.empty()) << (boxes.prompts.empty() ? "" : boxes.prompts[0]);
    } else {
      ASSERT_EQ(boxes.prompts.size(), 1u);
      EXPECT_TRUE(vb::Like(boxes.prompts[0], c.box)) << boxes.prompts[0];
    }
  }
}

TEST_F(GeneralItemHelpersTest, QuotedFilterValueDoublesEveryApostrophe) {
  // Two apostrophes become four, and the enclosing pair makes six. Double quotes pass through
  // unchanged, since the literal is delimited by apostrophes.
  const std::pair<const char*, const char*> cases[] = {
      {"", "''"}, {"Ann", "'Ann'"}, {"O'Brien", "'O''Brien'"}, {"''", "''''''"}, {"\"x\"", "'\"x\"'"}};
  for (const auto& [text, quoted] : cases) EXPECT_EQ(QuotedFilterValue(text), quoted) << text;
}

TEST_F(GeneralItemHelpersTest, TheNamesReadThroughCdoAreEmptyWhenTheyCannotBeRead) {
  auto signed_ = Contact("Ann Able", "Acme");
  // Both names are written straight to the stored message and saved there, so the helpers can find
  // them only by reading the store.
  signed_->Message()->Set(kPrSentRepresentingName, mapi::PropValue::String("Assistant of Ann"));
  signed_->Message()->Set(kPrLastModifierName, mapi::PropValue::String("Bob Baker"));
  signed_->Message()->SaveChanges();
  auto plain = Contact("Cid Cole", "acme");
  // Never saved, so it has no entry in the store that CDO could open.
  auto unsaved = NewItem(outlook::olContactItem);
  struct NameCase {
    const char* what;
    Variant item;
    bool logged;
    std::string author, modifier;
  };
  const std::vector<NameCase> cases = {
      {"both set", Item(signed_), true, "Assistant of Ann", "Bob Baker"},
      {"neither set", Item(plain), true, "", ""},
      {"never saved", Item(unsaved), true, "", ""},
      {"Nothing", Variant::Nothing(), true, "", ""},
      {"no CDO session", Item(signed_), false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case uses the item that has both names, so its empty answers can come only from the
    // missing session.
    cdoWrapper->With("Session", c.logged ? cdoSession : Variant::Nothing());
    EXPECT_EQ(helpers.MessageAuthor(c.item), c.author);
    EXPECT_EQ(helpers.CurrentUserName(c.item), c.modifier);
  }
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(GeneralItemHelpersTest, ItemExistsOnlyWhileTheItemAnswers) {
  auto kept = Contact("Ann Able", "Acme");
  auto deleted = Contact("Bob Baker", "Baker's");
  // The reference is taken before the deletion and outlives it: the object is still held, but its
  // item no longer answers. This is the case a plain test for Nothing would miss.
  Variant deletedItem = Item(deleted);
  CallMember(deletedItem, "Delete");
  struct ExistsCase {
    const char* what;
    Variant item;
    bool exists;
  };
  const std::vector<ExistsCase> cases = {
      {"a stored item", Item(kept), true},
      {"a new item", Item(NewItem(outlook::olTaskItem)), true},
      {"a deleted item", deletedItem, false},
      {"Nothing", Variant::Nothing(), false},
      {"no object", Variant("text"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(helpers.ItemExists(c.item), c.exists) << c.what;
}

TEST_F(GeneralItemHelpersTest, TheTemporaryFolderEndsInASeparatorAndMustFitTheBuffer) {
  const std::string temp = env.TempDir().string();
  EXPECT_EQ(helpers.WindowsTempPath(), temp + "/");
  // Appending an empty name gives the path a trailing separator, which must not be doubled.
  env.Machine().SetSpecialFolder(win::SpecialFolder::Temporary, env.TempDir() / "");
  EXPECT_EQ(helpers.WindowsTempPath(), temp + "/") << "one separator, not two";
  // The name alone has 260 characters, the length of a Windows MAX_PATH buffer, so the full path
  // cannot fit. The answer is then empty and not a path cut short.
  env.Machine().SetSpecialFolder(win::SpecialFolder::Temporary, env.TempDir() / std::string(260, 'x'));
  EXPECT_EQ(helpers.WindowsTempPath(), "");
}

TEST_F(GeneralItemHelpersTest, TheSearchWindowHookNeverStopsAnOpen) {
  auto contact = Contact("Ann Able", "Acme");
  // False lets the opening go on. It is the answer with no objects at all as well as with a real
  // contact, and neither call opens a window.
  EXPECT_FALSE(helpers.SearchFormItemOpen(Variant::Nothing(), Variant::Nothing(), Variant::Nothing(), "", ""));
  EXPECT_FALSE(helpers.SearchFormItemOpen(Item(contact), Item(contact), Variant::Nothing(), "Contacts", "Companies"));
  EXPECT_TRUE(TakeOpenedItems().empty());
}

}  // namespace
}  // namespace qv::shell
