// What linking a mail to its recipients leaves behind, in full: the mail's
// link entries, its link list ("qvLinks": its own search key, then each
// linked item's, in link order) and every other field it gets are the same
// whether the addresses were searched for or came from the address cache,
// and the linked contacts and users are not changed at all - every stored
// property of each reads as before. The matching reads what it found
// without opening it again; this holds it to what opening gives.
#include <gtest/gtest.h>

#include "addin/session/tests/mail_linking_fixture.h"

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/mapi/entryid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/item.h"
#include "platform/outlook/links.h"

namespace qv::session {
namespace {

using test::MailLinkingSessionTest;
using test::MailRecipientRow;

class MailLinkingDumpTest : public MailLinkingSessionTest {
 protected:
  // Every stored property of the item's message as the store holds it now.
  static std::map<mapi::PropTag, mapi::PropValue> Stored(const Variant& item) {
    const auto client = outlook::AsItem(item);
    EXPECT_TRUE(client);
    if (!client) return {};
    const mapi::MessagePtr read = client->Message()->GetStore()->OpenMessage(client->Message()->EntryId());
    std::map<mapi::PropTag, mapi::PropValue> stored;
    for (const mapi::PropTag tag : read->PropTags()) {
      if (auto value = read->Get(tag)) stored.emplace(tag, *value);
    }
    return stored;
  }
  // The mail's user fields by name, the own search key left out and the
  // link list without its own first entry: what any mail linked to the same
  // items has alike.
  static std::map<std::string, std::string> Fields(const Variant& mail) {
    std::map<std::string, std::string> fields;
    const Variant properties = GetMember(mail, "UserProperties");
    for (long i = 1, n = GetMember(properties, "Count").ToLong(); i <= n; ++i) {
      const Variant p = CallMember(properties, "Item", {Variant::Long(i)});
      const std::string name = GetMember(p, "Name").ToString();
      std::string value = GetMember(p, "Value").Text();
      if (name == "qvSearchKey") continue;
      if (name == "qvLinks") value = value.substr(value.find(';') + 1);
      fields[name] = value;
    }
    return fields;
  }
  static std::vector<outlook::LinkEntry> Entries(const Variant& mail) {
    return outlook::AsItem(mail)->LinkList()->Entries();
  }
  static std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }
};

TEST_F(MailLinkingDumpTest, AMailLinkedFromTheCacheHoldsWhatASearchedOneHoldsAndNoLinkedItemChanges) {
  Loaded().held["Cache Contact E-Mail Addresses"] = Variant(true);
  Loaded().held["Resolve Exchange Users"] = Variant(true);
  std::vector<Variant> linked;
  std::vector<MailRecipientRow> recipients;
  for (int i = 0; i < 12; ++i) {
    const std::string address = "dump" + std::to_string(i) + "@customers.test";
    const Variant c = Contact("Contacts", "Dump Contact " + std::to_string(i), address);
    if (i % 4 == 1) {
      // A contact carrying users, which a mail gathers into its own field.
      CallMember(GetMember(c, "UserProperties"), "Add", {Variant("qvUsers"), Variant::Long(1)});
      LetMember(CallMember(GetMember(c, "UserProperties"), "Find", {Variant("qvUsers")}), "Value",
                Variant("user" + std::to_string(i) + "@quorvel.test"));
      CallMember(c, "Save");
    }
    linked.push_back(c);
    if (i > 0) recipients.push_back({"Dump Contact " + std::to_string(i), address});
  }
  linked.push_back(Contact("Users", "Uma User", "uma@quorvel.test"));
  recipients.push_back({"Uma User", "uma@quorvel.test"});
  std::vector<std::map<mapi::PropTag, mapi::PropValue>> before;
  for (const Variant& item : linked) before.push_back(Stored(item));

  const Variant searched = ReceivedMail("Searched", "dump0@customers.test", recipients);
  EXPECT_EQ(Linking().FindRecipients(searched), 13);
  EXPECT_GT(Linking().LastSearch().batches, 0);
  const Variant cached = ReceivedMail("Cached", "dump0@customers.test", recipients);
  EXPECT_EQ(Linking().FindRecipients(cached), 13);
  EXPECT_EQ(Linking().LastSearch().batches, 0) << "every address came from the cache";

  for (const Variant& mail : {searched, cached}) {
    SCOPED_TRACE(GetMember(mail, "Subject").ToString());
    EXPECT_TRUE(GetMember(mail, "Saved").ToBool());
    const std::vector<outlook::LinkEntry> entries = Entries(mail);
    ASSERT_EQ(entries.size(), linked.size());
    std::string list = Upper(mapi::ToHex(outlook::AsItem(mail)->Message()->SearchKey())) + ";";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto item = outlook::AsItem(linked[i]);
      EXPECT_EQ(entries[i].entryId, item->Message()->EntryId()) << "the customer first, in address order";
      EXPECT_EQ(entries[i].searchKey, item->Message()->SearchKey());
      EXPECT_EQ(entries[i].name, GetMember(linked[i], "FullName").ToString());
      list += Upper(mapi::ToHex(item->Message()->SearchKey())) + ";";
    }
    const Variant stored = CallMember(GetMember(mail, "UserProperties"), "Find", {Variant("qvLinks")});
    ASSERT_TRUE(stored.HoldsObject());
    EXPECT_EQ(Upper(GetMember(stored, "Value").Text()), list);
    const std::string users = Fields(mail)["qvUsers"];
    EXPECT_NE(users.find("user1@quorvel.test;"), std::string::npos) << users;
    EXPECT_NE(users.find("user9@quorvel.test;"), std::string::npos) << users;
  }
  EXPECT_EQ(Fields(searched), Fields(cached));
  const std::vector<outlook::LinkEntry> a = Entries(searched);
  const std::vector<outlook::LinkEntry> b = Entries(cached);
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    EXPECT_EQ(a[i].entryId, b[i].entryId);
    EXPECT_EQ(a[i].searchKey, b[i].searchKey);
    EXPECT_EQ(a[i].name, b[i].name);
  }
  for (std::size_t i = 0; i < linked.size(); ++i) {
    EXPECT_TRUE(Stored(linked[i]) == before[i]) << GetMember(linked[i], "FullName").ToString() << " changed";
  }
}

// The matching reads the stores in one read transaction for the length of
// one call only: what is saved, added or deleted between two calls is what
// the second one finds.
TEST_F(MailLinkingDumpTest, WhatChangesBetweenTwoMailsIsWhatTheSecondFinds) {
  Loaded().held["Cache Contact E-Mail Addresses"] = Variant(true);
  const Variant ann = Contact("Contacts", "Ann Between", "ann@between.test");
  const Variant bob = Contact("Contacts", "Bob Between", "bob@between.test");
  const std::vector<MailRecipientRow> recipients{{"Bob", "bob@between.test"}, {"Cy", "cy@between.test"}};
  const Variant first = ReceivedMail("First", "ann@between.test", recipients);
  EXPECT_EQ(Linking().FindRecipients(first), 2);
  EXPECT_EQ(LinkedNames(first), (std::vector<std::string>{"Ann Between", "Bob Between"}));

  LetMember(ann, "FullName", Variant("Ann Renamed"));
  CallMember(ann, "Save");
  CallMember(bob, "Delete");
  Contact("Contacts", "Cy Added", "cy@between.test");
  const Variant next = ReceivedMail("Next", "ann@between.test", recipients);
  EXPECT_EQ(Linking().FindRecipients(next), 2);
  EXPECT_EQ(LinkedNames(next), (std::vector<std::string>{"Ann Renamed", "Cy Added"}));
  const std::vector<outlook::LinkEntry> entries = Entries(next);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Ann Renamed");
}

}  // namespace
}  // namespace qv::session
