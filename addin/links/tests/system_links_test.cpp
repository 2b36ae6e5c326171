// The test whether an item is linked into the system's folders, over a store
// session.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/links/system_links.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::links {
namespace {

// Aliases by folder EntryID, as the test gives them.
class AliasesByFolder : public runtime::FolderAliases {
 public:
  std::map<std::string, std::string> aliases;
  std::string GetAliasByFolder(const Variant& folder) override {
    auto it = aliases.find(GetMember(folder, "EntryID").ToString());
    return it == aliases.end() ? std::string() : it->second;
  }
};

class SystemLinksTest : public test::LinksSessionTest {
 protected:
  // A saved contact in the system folder `folderName`, whose folder has
  // `alias`.
  Variant ContactIn(const std::string& folderName, const std::string& alias, const std::string& name) {
    auto folder = store.System(folderName);
    Variant contact(client->WrapMessage(mapi::testing::AddMessage(*folder, name, "IPM.Contact")));
    folderAliases.aliases[GetMember(GetMember(contact, "Parent"), "EntryID").ToString()] = alias;
    return contact;
  }
  Variant MailLinkedTo(const std::vector<Variant>& contacts) {
    Variant mail(ObjectPtr(NewItem(0)));
    LetMember(mail, "Subject", Variant("linked"));
    for (const Variant& c : contacts) CallMember(GetMember(mail, "Links"), "Add", {c});
    CallMember(mail, "Save");
    return mail;
  }

  AliasesByFolder folderAliases;
};

TEST_F(SystemLinksTest, ALinkIntoAFolderOfTheSetIsASystemLink) {
  const struct {
    const char* what;
    std::vector<std::string> aliases;  // one linked contact per alias, each in a folder of its own
    bool withUsers;
    bool skippingUsers;
  } cases[] = {
      {"no links", {}, false, false},
      {"a system folder", {"Contacts"}, true, true},
      {"a folder outside the set", {""}, false, false},
      {"a folder marked as not the system's", {"[Private]"}, false, false},
      {"the users", {"Users"}, true, false},
      {"outside, then a system folder", {"", "Companies"}, true, true},
      {"the users, then a system folder", {"Users", "Companies"}, true, true},
  };
  const std::vector<std::string> folders = {"Contacts", "Companies", "Members"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Variant> contacts;
    for (std::size_t i = 0; i < c.aliases.size(); ++i) {
      contacts.push_back(ContactIn(folders[i], c.aliases[i], std::string("Person ") + c.what));
    }
    Variant mail = MailLinkedTo(contacts);
    EXPECT_EQ(HasSystemLinks(folderAliases, mail, false), c.withUsers);
    EXPECT_EQ(HasSystemLinks(folderAliases, mail, true), c.skippingUsers);
  }
  EXPECT_FALSE(HasSystemLinks(folderAliases, Variant::Nothing(), false));
}

TEST_F(SystemLinksTest, ALinkWhoseItemIsGoneIsPassedOver) {
  Variant gone = ContactIn("Contacts", "Contacts", "Gone Person");
  Variant mail = MailLinkedTo({gone});
  CallMember(gone, "Delete");
  folderAliases.aliases.clear();  // Deleted Items is no folder of the set either
  EXPECT_FALSE(HasSystemLinks(folderAliases, mail, false));
}

}  // namespace
}  // namespace qv::links
