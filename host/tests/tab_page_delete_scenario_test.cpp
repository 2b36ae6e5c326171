// Remove Link and Remove Item of a company's Contacts page, through the
// program on the shipped default folder set: Ada Lovelace is linked to
// Analytical Engines through an association item. Remove Link asks, and on
// Yes the association item is gone and neither item lists the other; Remove
// Item deletes the contact and the association item for good. A user whose
// access list on Contacts does not let them delete Ada is refused, and
// nothing changes.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

constexpr const char* kPairFolder = "Associations\\Contacts to Companies";

// The value an eval printed ("= ..." without the "= " and the line's end).
std::string Evaluated(const std::string& out, const std::string& expression, int nth) {
  std::string printed = PrintedAfter(out, "eval " + expression, nth);
  if (printed.rfind("= ", 0) == 0) printed = printed.substr(2);
  while (!printed.empty() && printed.back() == '\n') printed.pop_back();
  return printed;
}
constexpr const char* kKey = "Application.ClientObject.GetSearchKey(Application.ActiveInspector.CurrentItem)";
constexpr const char* kLinkList = "Application.ActiveInspector.CurrentItem.UserProperties(\"qvLinks\").Value";

class TabPageDeleteScenario : public ItemEventScenario {
 protected:
  // Ada linked to the company, and the association item that joins them.
  static std::string LinkedPair() {
    return Folder("Contacts") +
           "click \"New Item\"\n"
           "set FullName \"Ada Lovelace\"\n"
           "click \"Save and Close\"\n" +
           Folder("Companies") +
           "click \"New Item\"\n"
           "set CompanyName \"Analytical Engines\"\n"
           "click \"Save and Close\"\n" +
           Folder("Contacts") +
           "open 1\n"
           "click \"Link/Companies\"\n"
           "select 1\n"
           "click \"Link and Close\"\n"
           "click \"Save and Close\"\n" +
           Folder("Companies") +
           "open 1\n"
           "page Contacts pick ovcQVItems #1\n"
           "click \"QV Open Association\"\n"
           "Yes\n"
           "close\n"
           "close save\n"
           "close\n";
  }

  // What each side links, and what the association folder holds: the
  // company's key, link list and page, the contacts, Ada's key and link
  // list (while she is there).
  static std::string Sides(bool withAda = true) {
    return Folder(kPairFolder) + "items\n" + Folder("Companies") +
           "open 1\n"
           "eval Application.ClientObject.GetSearchKey(Application.ActiveInspector.CurrentItem)\n"
           "eval Application.ActiveInspector.CurrentItem.UserProperties(\"qvLinks\").Value\n"
           "page Contacts\n"
           "close\n" +
           Folder("Contacts") + "items\n" +
           (withAda ? "open 1\n"
                      "eval Application.ClientObject.GetSearchKey(Application.ActiveInspector.CurrentItem)\n"
                      "eval Application.ActiveInspector.CurrentItem.UserProperties(\"qvLinks\").Value\n"
                      "close\n"
                    : "");
  }
  // Ada's links bar: its first entry chosen.
  static std::string AdasFirstLink() { return Folder("Contacts") + "open 1\nchoose Links #1\nclose\n"; }

  void SetUp() override {
    ItemEventScenario::SetUp();
    auto made = Run(LinkedPair() + "quit\n");
    ASSERT_EQ(made.status, 0) << made.out << made.err;
  }

  mapi::FolderPtr SetFolder(mapi::Store& store, const std::string& name) {
    auto all = store.GetDefaultFolder(mapi::DefaultFolder::PublicFolders);
    return all->FindSubfolder("Quorvel")->FindSubfolder(name);
  }

  // The Contacts folder lets everyone delete only their own items, and Ada
  // was made by another user.
  void OnlyOwnContactsDeletable() {
    auto store = mapi::Store::Open((profile() / "public.qvstore").string());
    auto contacts = SetFolder(*store, "Contacts");
    ASSERT_TRUE(contacts);
    mapi::AclEntry everyone;
    everyone.rights = mapi::rights::ReadAny | mapi::rights::Create | mapi::rights::EditAny |
                      mapi::rights::DeleteOwned | mapi::rights::Visible;
    mapi::WriteAcl(*contacts, {everyone});
    auto messages = contacts->Messages();
    ASSERT_EQ(messages.size(), 1u);
    messages[0]->Set(mapi::tags::PR_CREATOR_ENTRYID, mapi::PropValue::Binary(mapi::Bytes{0x51, 0x56, 0x4f, 0x54}));
    messages[0]->SaveChanges();
  }
  void EveryoneMayDelete() {
    auto store = mapi::Store::Open((profile() / "public.qvstore").string());
    mapi::ClearAcl(*SetFolder(*store, "Contacts"));
  }
};

TEST_F(TabPageDeleteScenario, RemoveLinkTakesTheAssociationAwayAndNeitherItemListsTheOther) {
  auto before = Run(Sides() + AdasFirstLink() + "quit\n");
  ASSERT_EQ(before.status, 0) << before.out << before.err;
  EXPECT_EQ(PrintedAfter(before.out, "choose Links #1"), "chose Analytical Engines in Links\n") << before.out;
  const std::string companyKey = Evaluated(before.out, kKey, 1);
  const std::string adaKey = Evaluated(before.out, kKey, 2);
  ASSERT_FALSE(companyKey.empty());
  ASSERT_FALSE(adaKey.empty());
  // Linked both ways, with one association item.
  EXPECT_TRUE(Has(PrintedAfter(before.out, "items", 1), "1. ContactItem  Ada Lovelace to Analytical Engines")) << before.out;
  EXPECT_TRUE(Has(Evaluated(before.out, kLinkList, 1), adaKey)) << before.out;
  EXPECT_TRUE(Has(Evaluated(before.out, kLinkList, 2), companyKey)) << before.out;

  auto r = Run(Folder("Companies") +
               "open 1\n"
               "page Contacts pick ovcQVItems #1\n"
               "click \"Remove Link\"\n"
               "Yes\n"
               "close\n" +
               Sides() + AdasFirstLink() + "quit\n");
  // Ada's links bar lists nothing more: the one error of the run.
  EXPECT_EQ(r.err, "error: there is no entry 1; the list \"Links\" has 0 entries\n") << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Remove Link\""),
                  "[box: Quorvel] Are you sure you want to remove the link from [Analytical Engines] to [Ada "
                  "Lovelace]?"))
      << r.out;
  // The company was saved: its window closes without asking.
  EXPECT_EQ(PrintedAfter(r.out, "close", 1), "closed\n") << r.out;
  // The association item is gone; both items stay, neither lists the other.
  EXPECT_EQ(PrintedAfter(r.out, "items", 1), "(no items)\n") << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "items", 2), "1. ContactItem  Ada Lovelace")) << r.out;
  EXPECT_FALSE(Has(Evaluated(r.out, kLinkList, 1), adaKey)) << r.out;
  EXPECT_FALSE(Has(Evaluated(r.out, kLinkList, 2), companyKey)) << r.out;
  EXPECT_FALSE(Has(PrintedAfter(r.out, "page Contacts", 2), "Ada Lovelace")) << r.out;
  // The click reached the dispatcher's chain.
  EXPECT_GE(CountOf(r.trace, "modCommandBar oCommandBarButton_Click - Remove Link|1|Link to Contact Initialize"), 1U);
}

TEST_F(TabPageDeleteScenario, RemoveItemDeletesTheContactAndItsAssociationOnlyForAUserWhoMayDeleteThem) {
  auto before = Run(Sides() + "quit\n");
  ASSERT_EQ(before.status, 0) << before.out << before.err;
  const std::string companyLinks = Evaluated(before.out, kLinkList, 1);
  const std::string adaLinks = Evaluated(before.out, kLinkList, 2);
  const std::string removeItem = Folder("Companies") +
                                 "open 1\n"
                                 "page Contacts pick ovcQVItems #1\n"
                                 "click \"Delete/Contact\"\n";

  // Without the right to delete Ada: refused before anything is asked or
  // changed.
  OnlyOwnContactsDeletable();
  auto refused = Run(removeItem + "OK\nclose\n" + Sides() + AdasFirstLink() + "quit\n");
  ASSERT_EQ(refused.status, 0) << refused.out << refused.err;
  const std::string clicked = PrintedAfter(refused.out, "click \"Delete/Contact\"");
  EXPECT_TRUE(Has(clicked,
                  "[box: Quorvel] You do not have sufficient permission to perform this operation on this object."))
      << refused.out;
  EXPECT_FALSE(Has(clicked, "Are you sure")) << refused.out;
  EXPECT_EQ(PrintedAfter(refused.out, "close", 1), "closed\n") << refused.out;
  EXPECT_TRUE(Has(PrintedAfter(refused.out, "items", 1), "1. ContactItem  Ada Lovelace to Analytical Engines"))
      << refused.out;
  EXPECT_TRUE(Has(PrintedAfter(refused.out, "items", 2), "1. ContactItem  Ada Lovelace")) << refused.out;
  EXPECT_EQ(Evaluated(refused.out, kLinkList, 1), companyLinks) << refused.out;
  EXPECT_EQ(Evaluated(refused.out, kLinkList, 2), adaLinks) << refused.out;
  EXPECT_EQ(PrintedAfter(refused.out, "choose Links #1"), "chose Analytical Engines in Links\n") << refused.out;

  // With it: asked, and Yes deletes Ada and the association item for good;
  // the company is saved without her.
  EveryoneMayDelete();
  auto r = Run(removeItem + "Yes\nclose\n" + Sides(false) + "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Delete/Contact\""),
                  "[box: Quorvel] Are you sure you wish to permanently delete the selected item(s)?"))
      << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "close", 1), "closed\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "items", 1), "(no items)\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "items", 2), "(no items)\n") << r.out;
  const std::string companyKey = Evaluated(r.out, kKey, 1);
  EXPECT_EQ(Evaluated(r.out, kLinkList, 1), companyKey + ";") << r.out;
}

}  // namespace
}  // namespace qv::host
