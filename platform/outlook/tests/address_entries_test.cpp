// Recipients' address entries: the user's own distribution lists (list
// items of the default Contacts) resolve as recipients of type "MAPIPDL",
// and an entry's Members lists what the list item holds when asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/object.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::outlook::testing {
namespace {

class AddressEntriesTest : public ClientTest {
 protected:
  // A saved list of the default Contacts with these members.
  ItemPtr SavedList(const std::string& name, const std::vector<std::string>& members) {
    auto list = NewItem(olDistributionListItem);
    list->SetField("Subject", name);
    for (const auto& m : members) list->RecipientList()->Add(m)->Resolve();
    list->Save();
    return list;
  }
  // The address entry of a new appointment's recipient `text`.
  Variant EntryOf(const std::string& text) {
    auto appointment = NewItem(olAppointmentItem);
    const Variant recipient = CallMember(GetMember(Variant(ObjectPtr(appointment)), "Recipients"), "Add",
                                         {Variant(text)});
    CallMember(recipient, "Resolve");
    return GetMember(recipient, "AddressEntry");
  }
  static std::vector<std::string> Addresses(const Variant& members) {
    std::vector<std::string> out;
    const long n = GetMember(members, "Count").ToLong();
    for (long i = 1; i <= n; ++i) {
      out.push_back(GetMember(CallMember(members, "Item", {Variant::Long(i)}), "Address").ToString());
    }
    return out;
  }
};

TEST_F(AddressEntriesTest, ARecipientsEntryNamesItsKindAndAListsMembers) {
  SavedList("Team", {"bob@quorvel.test", "Carol Jones", "ann@outside.test"});
  // A contact is no list, whatever its name.
  auto crew = NewItem(olContactItem);
  crew->SetField("Subject", "Crew");
  crew->Save();
  const struct {
    const char* recipient;
    bool resolved;
    const char* type;
    std::int32_t displayType;
    std::vector<std::string> members;  // empty: Members is Nothing
  } cases[] = {
      {"Team", true, "MAPIPDL", 5,
       {"/o=Quorvel/ou=First Site/cn=Recipients/cn=bob", "/o=Quorvel/ou=First Site/cn=Recipients/cn=carol",
        "ann@outside.test"}},
      {"team", true, "MAPIPDL", 5,
       {"/o=Quorvel/ou=First Site/cn=Recipients/cn=bob", "/o=Quorvel/ou=First Site/cn=Recipients/cn=carol",
        "ann@outside.test"}},
      {"Carol Jones", true, "EX", 0, {}},
      {"dan@outside.test", true, "SMTP", 0, {}},
      {"Crew", false, "", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recipient);
    const Variant entry = EntryOf(c.recipient);
    if (!c.resolved) {
      EXPECT_FALSE(entry.HoldsObject());
      continue;
    }
    ASSERT_TRUE(entry.HoldsObject());
    EXPECT_EQ(GetMember(entry, "Type").ToString(), c.type);
    EXPECT_EQ(GetMember(entry, "DisplayType").ToLong(), c.displayType);
    EXPECT_EQ(GetMember(entry, "Class").ToLong(), olAddressEntry);
    const Variant members = GetMember(entry, "Members");
    if (c.members.empty()) {
      EXPECT_FALSE(members.HoldsObject());
      continue;
    }
    ASSERT_TRUE(members.HoldsObject());
    EXPECT_EQ(GetMember(members, "Class").ToLong(), olAddressEntries);
    EXPECT_EQ(Addresses(members), c.members);
    EXPECT_EQ(GetMember(CallMember(members, "Item", {Variant::Long(2)}), "Name").ToString(), "Carol Jones");
    EXPECT_THROW(CallMember(members, "Item", {Variant::Long(4)}), AutomationError);
  }
}

TEST_F(AddressEntriesTest, AListsMembersAreReadWhenAskedNotWhenResolved) {
  auto list = SavedList("Team", {"bob@quorvel.test", "carol@quorvel.test"});
  auto appointment = NewItem(olAppointmentItem);
  appointment->RecipientList()->Add("Team")->Resolve();
  appointment->Save();
  const auto members = [&] {
    const Variant recipient =
        CallMember(GetMember(Variant(ObjectPtr(appointment)), "Recipients"), "Item", {Variant::Long(1)});
    return Addresses(GetMember(GetMember(recipient, "AddressEntry"), "Members"));
  };
  ASSERT_EQ(members().size(), 2u);
  // A member leaves the list.
  list->RecipientList()->Item(Variant::Long(1))->Delete();
  list->Save();
  EXPECT_EQ(members(), std::vector<std::string>{"/o=Quorvel/ou=First Site/cn=Recipients/cn=carol"});
  // The list item is deleted: a list without members.
  list->Delete();
  EXPECT_TRUE(members().empty());
}

}  // namespace
}  // namespace qv::outlook::testing
