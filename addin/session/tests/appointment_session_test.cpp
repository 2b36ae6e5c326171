// The appointment wrappers in a started session on the shipped default
// folder set: a body's link tag is taken only for an item of the root
// folder's store; the appointment's wrapper goes when its window closes.
#include <gtest/gtest.h>

#include <string>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/mapi/message.h"

namespace qv::session {
namespace {

class AppointmentSessionTest : public test::StartedSessionTest {
 protected:
  Collection& OpenWrappers() { return connect.Session()->Hub().parts.inspectors.OpenWrappers(); }
  // A new appointment of the user's own Calendar with that body.
  Variant NewAppointment(const std::string& body) {
    Variant calendar = CallMember(GetMember(Variant(ObjectPtr(client->App())), "Session"), "GetDefaultFolder",
                                  {Variant(static_cast<std::int32_t>(outlook::olFolderCalendar))});
    Variant item = CallMember(GetMember(calendar, "Items"), "Add", {});
    LetMember(item, "Subject", Variant(std::string("Tagged")));
    LetMember(item, "Body", Variant(body));
    return item;
  }
};

TEST_F(AppointmentSessionTest, ABodyTagIsTakenOnlyForAnItemOfTheRootFoldersStore) {
  const Variant rooted = NewItem("Contacts", "FullName", "Ann Rooted");
  const std::string rootedId = GetMember(rooted, "EntryID").ToString();
  // A contact of another store of the profile (the personal folders file).
  auto elsewhere = mapi::testing::AddMessage(*store.file->Root(), "Bo Elsewhere", "IPM.Contact");
  const std::string elsewhereId = mapi::ToHex(elsewhere->EntryId());
  const struct {
    const char* name;
    std::string id;
    bool taken;
  } cases[] = {
      {"a contact of the folder set", rootedId, true},
      {"a contact of another store", elsewhereId, false},
      {"no item at all", std::string(48, 'A'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = "qvEntryID:\t" + c.id + "\r\nAgenda";
    const long before = OpenWrappers().Count();
    Variant item = NewAppointment(body);
    Variant shown = CallMember(item, "Display");
    ASSERT_FALSE(shown.IsNothing()) << "the appointment opens";
    EXPECT_EQ(OpenWrappers().Count(), before + 1);
    EXPECT_EQ(GetMember(item, "Body").ToString(), c.taken ? std::string() : body);
    CallMember(item, "Close", {Variant(static_cast<std::int32_t>(outlook::olDiscard))});
    EXPECT_EQ(OpenWrappers().Count(), before) << "the wrapper goes with its window";
  }
}

}  // namespace
}  // namespace qv::session
