// ClientObject's contact lookup in the running session: the client with
// the shipped default folder set in the user's mailbox, the connection
// loaded and the start-up run, contacts then found through the published
// ClientObject.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/session/hub_services.h"
#include "addin/session/ol2000_connect.h"
#include "addin/session/session_hub.h"
#include "addin/shell/user_settings.h"
#include "platform/ado/progids.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/redemption/redemption.h"
#include "platform/script/script_control.h"
#include "platform/windows/progids.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

class ContactLookupSessionTest : public test::StartedSessionTest {
 protected:
  // Adds a contact to the folder the path names and returns the item after saving it, so a test
  // can change it and save again under the same entry.
  Variant SavedContact(const std::string& path, const std::string& fullName, const std::string& email) {
    Variant folder = CallMember(clientObject, "GetFolderByAlias", {Variant(path)});
    Variant item = CallMember(GetMember(folder, "Items"), "Add", {Variant::Long(outlook::olContactItem)});
    LetMember(item, "FullName", Variant(fullName));
    LetMember(item, "Email1Address", Variant(email));
    // Outlook gives a new item its EntryID on the first save, and the tests compare by that ID.
    CallMember(item, "Save");
    return item;
  }
  // Turns a lookup's answer into text to compare. An answer without an object becomes "(nothing)",
  // so a failed lookup shows up as a mismatch instead of a member read on no object.
  static std::string LookupIdOf(const Variant& item) {
    return item.IsObject() && item.AsObject() ? GetMember(item, "EntryID").ToString() : std::string("(nothing)");
  }

};

TEST_F(ContactLookupSessionTest, ClientObjectFindsContactsAndUsersOfTheFolderSet) {
  const Variant zed = SavedContact("Contacts", "Zed O'Brien", "zed@elsewhere.test");
  const Variant alice = SavedContact("Users", "Alice Example", "alice@quorvel.test");
  // Stored in lower case and asked for partly in capitals: the match ignores case.
  EXPECT_EQ(LookupIdOf(CallMember(clientObject, "FindContactByEMailAddress",
                                  {Variant("ZED@elsewhere.test"), Variant("Contacts")})),
            LookupIdOf(zed));
  EXPECT_EQ(LookupIdOf(CallMember(clientObject, "FindContactByEMailAddress",
                                  {Variant("alice@quorvel.test"), Variant("Contacts")})),
            LookupIdOf(alice))
      << "the user's own address is looked up among the users";
  // The arguments sit in a named list so that it can be read again after the call. The apostrophe
  // in the name must neither break the search nor come back doubled in the caller's value.
  Args args{Variant("FullName"), Variant("Zed O'Brien"), Variant("Contacts")};
  EXPECT_EQ(LookupIdOf(Target(clientObject).Call("FindContactByProperty", args)), LookupIdOf(zed));
  EXPECT_EQ(args[1].ToString(), "Zed O'Brien");
  // The streamed text is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(env.User().Boxes().empty()) << env.User().BoxTexts().front();
}

TEST_F(ContactLookupSessionTest, WithTheAddressCacheOnAnAddressFoundBeforeIsAnsweredFromIt) {
  const Variant zed = SavedContact("Contacts", "Zed Cached", "zed@elsewhere.test");
  // Asks for the same address each time, so only the contact's saved address and the switch can
  // change the answer.
  auto lookUp = [&] {
    return LookupIdOf(CallMember(clientObject, "FindContactByEMailAddress",
                                 {Variant("zed@elsewhere.test"), Variant("Contacts")}));
  };
  auto moveAway = [&](const std::string& address) {
    LetMember(zed, "Email1Address", Variant(address));
    CallMember(zed, "Save");
  };
  // Off (the parameter's default): every lookup searches the folder.
  EXPECT_EQ(lookUp(), LookupIdOf(zed));
  // With the old address gone from the folder, a fresh search has to come back empty.
  moveAway("zed@moved.test");
  EXPECT_EQ(lookUp(), "(nothing)");
  moveAway("zed@elsewhere.test");
  // Set in the loaded parameters of the running session; the next lookup follows it without a
  // restart.
  connect.Session()->Hub().parts.loaded.held["Cache Contact E-Mail Addresses"] = Variant(true);
  EXPECT_EQ(lookUp(), LookupIdOf(zed)) << "found by a search, and cached";
  moveAway("zed@moved.test");
  EXPECT_EQ(lookUp(), LookupIdOf(zed)) << "answered from the cache, without a search";
  // The contact still has its moved address here, so an answer of Zed could only come from the old
  // cache entry.
  connect.Session()->Hub().parts.loaded.held["Cache Contact E-Mail Addresses"] = Variant(false);
  EXPECT_EQ(lookUp(), "(nothing)") << "switched off, the cache is let go";
}

TEST_F(ContactLookupSessionTest, AFieldTheFolderDoesNotKnowIsRefusedWithTheStandardError) {
  SavedContact("Contacts", "Zed O'Brien", "zed@elsewhere.test");
  env.User().ExpectBox("FindContactByProperty - *is not a field of the folder.").Answer(1);
  // Placed between brackets in a filter, this name would read [FullName] <> '' OR [FullName] =
  // 'x', which is true of every contact with a name. Zed is saved so that such a filter would find
  // someone; Nothing shows that the name was refused.
  EXPECT_TRUE(CallMember(clientObject, "FindContactByProperty",
                         {Variant("FullName] <> '' OR [FullName"), Variant("x"), Variant("Contacts")})
                  .IsNothing());
  env.User().Verify();
  // Exactly one box: the refusal is reported once, with no second message after it.
  EXPECT_EQ(env.User().Boxes().size(), 1u);
}

}  // namespace
}  // namespace qv::session
