// Contacts as recipients of an item, and the contact links of a new
// appointment or task made from the contacts selected in a folder window,
// over a running client.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/inspectors/contact_recipients.h"
#include "addin/inspectors/new_item_contact_links.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/outlook/explorer.h"

namespace qv::inspectors {
namespace {

struct LinksBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

// The folder set holds every folder but those the test leaves out.
struct LinksFolderAliases : runtime::FolderAliases {
  std::vector<std::string> outside;
  std::string GetAliasByFolder(const Variant& folder) override {
    const std::string id = GetMember(folder, "EntryID").ToString();
    for (const auto& o : outside) {
      if (o == id) return {};
    }
    return "Contacts";
  }
};

// The contact's own address, or what the test says.
struct LinksSmtp : SmtpAddresses {
  std::map<std::string, std::string> given;
  bool raises = false;
  std::string GetSMTPAddress(const Variant& safeContact) override {
    if (raises) Raise(91, "modMail", "not built");
    const std::string address = GetMember(safeContact, "Email1Address").ToString();
    auto it = given.find(address);
    return it == given.end() ? address : it->second;
  }
};

struct LinksLinking : ItemLinking {
  std::vector<std::string> calls;
  void AddLink(const Variant& to, const Variant& from) override { Note("AddLink", to, from); }
  void AddPrimaryLinks(const Variant& to, const Variant& from) override { Note("AddPrimaryLinks", to, from); }
  bool LinkExistsByID(const Variant&, const Variant&) override {
    ADD_FAILURE() << "a new item asks no link";
    return false;
  }
  void Note(const char* what, const Variant& to, const Variant& from) {
    (void)to;
    calls.push_back(std::string(what) + "(" + GetMember(from, "FullName").ToString() + ")");
  }
};

struct LinksPump : MessagePump {
  int runs = 0;
  void DoEvents(const Variant& caller) override {
    EXPECT_TRUE(caller.IsMissing()) << "pumped for no caller";
    ++runs;
  }
};

// A safe item of the item's kind ("Redemption.SafeAppointmentItem" for an
// AppointmentItem ...), as the links make it.
struct LinksIdentity : runtime::ItemIdentity {
  int made = 0;
  Variant SafeItem(const Variant& item, bool&) override {
    if (!item.IsObject() || !item.AsObject()) return Variant::Nothing();
    Variant safe(CreateObject("Redemption.Safe" + item.AsObject()->TypeName()));
    Args none;
    Target(safe).Set("Item", none, item);
    ++made;
    return safe;
  }
  std::string SearchKey(const Variant&) override { return {}; }
};

class ContactLinksTest : public runtime::test::StoreFacesTest {
 protected:
  void SetUp() override {
    StoreFacesTest::SetUp();
    objects.Application = Variant(std::static_pointer_cast<Object>(client->App()));
  }
  outlook::ItemPtr Contact(const std::string& fullName, const std::string& address) {
    auto contact = NewItem(outlook::olContactItem);
    contact->SetField("FullName", Variant(fullName));
    if (!address.empty()) contact->SetField("Email1Address", Variant(address));
    contact->Save();
    return contact;
  }
  outlook::ItemPtr NewWithBody(std::int32_t type, const std::string& body) {
    auto item = NewItem(type);
    item->SetField("Body", Variant(body));
    return item;
  }
  // A folder window on the Contacts folder with these items selected.
  void SelectInExplorer(const std::vector<outlook::ItemPtr>& items) {
    auto explorer = client->ExplorerList()->Add(outlook::DefaultFolder(*client, outlook::olFolderContacts));
    explorer->Display();
    explorer->Select(items);
  }
  static std::vector<std::string> RecipientsOf(const outlook::ItemPtr& item) {
    std::vector<std::string> out;
    Variant recipients = GetMember(Variant(std::static_pointer_cast<Object>(item)), "Recipients");
    const long count = GetMember(recipients, "Count").ToLong();
    for (long i = 1; i <= count; ++i) {
      Variant r = CallMember(recipients, "Item", {Variant::Long(i)});
      out.push_back(GetMember(r, "Address").ToString() + "/" + GetMember(r, "Type").ToString());
    }
    return out;
  }
  static Variant V(const outlook::ItemPtr& item) { return Variant(std::static_pointer_cast<Object>(item)); }

  LinksBoxes shown;
  LinksFolderAliases aliases;
  LinksSmtp smtp;
  LinksLinking linking;
  LinksPump pump;
  LinksIdentity identity;
  ContactRecipients recipients{{aliases, smtp, shown, tracer}};
  NewItemContactLinks newLinks{{objects, identity, linking, recipients, pump, tracer}};
};

TEST_F(ContactLinksTest, OnlyASystemContactWithAnAddressBecomesARecipient) {
  auto withAddress = Contact("Ann Smith", "ann@example.com");
  auto noAddress = Contact("Bob Jones", "");
  auto personal = Contact("Carl Best", "carl@example.com");
  auto list = NewItem(outlook::olDistributionListItem);
  auto mail = NewItem(outlook::olMailItem);

  struct RecipientCase {
    const char* what;
    Variant contact;
    bool personalFolder;
    std::vector<std::string> recipients;
  };
  const std::vector<RecipientCase> cases = {
      {"a system contact", V(withAddress), false, {"ann@example.com/1"}},
      {"no e-mail address", V(noAddress), false, {}},
      {"the personal Contacts folder", V(personal), true, {}},
      {"a distribution list", V(list), false, {}},
      {"a mail", V(mail), false, {}},
      {"Nothing", Variant::Nothing(), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every contact lies in the same Contacts folder: the case says whether
    // the folder set holds it.
    aliases.outside.clear();
    if (c.personalFolder) aliases.outside = {GetMember(GetMember(c.contact, "Parent"), "EntryID").ToString()};
    auto appointment = NewItem(outlook::olAppointmentItem);
    recipients.AddContactRecipient(V(appointment), c.contact);
    EXPECT_EQ(RecipientsOf(appointment), c.recipients);
    EXPECT_TRUE(appointment->GetField("EntryID").ToString().empty()) << "the item is not saved";
  }
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(ContactLinksTest, AnAddressThatCannotBeHadAddsNoRecipient) {
  auto contact = Contact("Ann Smith", "ann@example.com");
  auto task = NewItem(outlook::olTaskItem);
  smtp.given["ann@example.com"] = "";
  recipients.AddContactRecipient(V(task), V(contact));
  EXPECT_TRUE(RecipientsOf(task).empty());
  EXPECT_TRUE(shown.prompts.empty());

  smtp.raises = true;
  recipients.AddContactRecipient(V(task), V(contact));
  EXPECT_TRUE(RecipientsOf(task).empty());
  ASSERT_EQ(shown.prompts.size(), 1u);
  EXPECT_EQ(shown.prompts[0].rfind("AddContactRecipient - modMail\n91\t", 0), 0u) << shown.prompts[0];
}

TEST_F(ContactLinksTest, AContactIsARecipientOnceWhateverTheCalls) {
  auto contact = Contact("Ann Smith", "Ann@Example.com");
  auto post = NewItem(outlook::olPostItem);
  for (int opening = 0; opening < 3; ++opening) recipients.AddContactRecipient(V(post), V(contact));
  smtp.given["Ann@Example.com"] = "ann@example.com";
  recipients.AddContactRecipient(V(post), V(contact));
  EXPECT_EQ(RecipientsOf(post), (std::vector<std::string>{"Ann@Example.com/1"}))
      << "the same address in another letter case is the same recipient";
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(ContactLinksTest, ANewAppointmentFromSelectedContactsLinksEachContact) {
  auto ann = Contact("Ann Smith", "ann@example.com");
  auto bob = Contact("Bob Jones", "bob@example.com");
  auto mail = NewItem(outlook::olMailItem);
  mail->SetField("Subject", Variant("Hello"));
  mail->Save();
  SelectInExplorer({ann, mail, bob});

  auto appointment = NewWithBody(outlook::olAppointmentItem, "Full Name: Ann Smith\r\nFull Name: Bob Jones");
  newLinks.LinkNewItemFromContacts(V(appointment));
  EXPECT_EQ(linking.calls, (std::vector<std::string>{"AddLink(Ann Smith)", "AddPrimaryLinks(Ann Smith)",
                                                     "AddLink(Bob Jones)", "AddPrimaryLinks(Bob Jones)"}));
  EXPECT_EQ(RecipientsOf(appointment), (std::vector<std::string>{"ann@example.com/1", "bob@example.com/1"}));
  EXPECT_EQ(pump.runs, 2);
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(ContactLinksTest, WhatANewItemTakesFromTheSelection) {
  auto ann = Contact("Ann Smith", "ann@example.com");
  auto bob = Contact("Bob Jones", "");
  SelectInExplorer({ann, bob});

  struct SelectionCase {
    const char* what;
    std::int32_t type;
    std::string body;
    bool saved;
    std::vector<std::string> calls;
    std::vector<std::string> recipients;
  };
  const std::vector<SelectionCase> cases = {
      {"a task whose body names E-mail", outlook::olTaskItem, "E-mail: ann@example.com", false,
       {"AddLink(Ann Smith)", "AddPrimaryLinks(Ann Smith)", "AddLink(Bob Jones)", "AddPrimaryLinks(Bob Jones)"},
       {"ann@example.com/1"}},
      {"a mail gets links but no recipients", outlook::olMailItem, "Full Name", false,
       {"AddLink(Ann Smith)", "AddPrimaryLinks(Ann Smith)", "AddLink(Bob Jones)", "AddPrimaryLinks(Bob Jones)"},
       {}},
      {"a saved appointment", outlook::olAppointmentItem, "Full Name", true, {}, {}},
      {"a body that names neither", outlook::olAppointmentItem, "Lunch", false, {}, {}},
      {"the names match in their letter case only", outlook::olAppointmentItem, "full name", false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    linking.calls.clear();
    auto item = NewWithBody(c.type, c.body);
    if (c.saved) item->Save();
    newLinks.LinkNewItemFromContacts(V(item));
    EXPECT_EQ(linking.calls, c.calls);
    EXPECT_EQ(RecipientsOf(item), c.recipients);
  }
}

TEST_F(ContactLinksTest, ANewTaskWithOutlookLinksTakesTheirPrimaryLinksOnly) {
  auto ann = Contact("Ann Smith", "ann@example.com");
  SelectInExplorer({ann});
  auto task = NewWithBody(outlook::olTaskItem, "Call back");
  CallMember(GetMember(V(task), "Links"), "Add", {V(ann)});

  newLinks.LinkNewItemFromContacts(V(task));
  EXPECT_EQ(linking.calls, (std::vector<std::string>{"AddPrimaryLinks(Ann Smith)"}));
  EXPECT_TRUE(RecipientsOf(task).empty());
}

TEST_F(ContactLinksTest, NoFolderWindowOrAnEmptySelectionLinksNothing) {
  auto appointment = NewWithBody(outlook::olAppointmentItem, "Full Name");
  newLinks.LinkNewItemFromContacts(V(appointment));
  EXPECT_TRUE(linking.calls.empty());

  SelectInExplorer({});
  newLinks.LinkNewItemFromContacts(V(appointment));
  EXPECT_TRUE(linking.calls.empty());
  EXPECT_TRUE(shown.prompts.empty());
}

}  // namespace
}  // namespace qv::inspectors
