// The user links as the add-in's session makes them over a running client:
// ClientObject's members while the session lives, and the switches of the
// linking before and after the parameters are read.
#include "addin/session/user_link_services.h"

#include <gtest/gtest.h>

#include "addin/session/tests/addin_session_fixture.h"

#include <memory>
#include <optional>
#include <string>

#include "addin/parameters/client_object_members.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/session/addin_session.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

using UserLinkServicesTest = test::AddinSessionTest;

// The session is alive for the first half and gone for the second, while the same ClientObject is
// asked throughout. `global` and `mail` are held by the test itself, so they outlast the session.
TEST_F(UserLinkServicesTest, ClientObjectHasTheUserLinksWhileTheSessionLives) {
  const Variant global = addin->Objects().ClientObject;
  for (const char* member : {"LinkUsers", "GetCurrentUser", "GetUserObjectByName"}) {
    SCOPED_TRACE(member);
    EXPECT_TRUE(HasMember(global, member));
  }
  EXPECT_TRUE(CallMember(global, "GetUserObjectByName", {Variant(std::string())}).IsNothing())
      << "an empty name is not searched";
  // "Link Users to {E-Mail}" is off until the parameters are read: a bare
  // item is left alone.
  auto mail = client->App()->CreateItem(outlook::olMailItem);
  mail->SetField("Subject", std::string("Order"));
  mail->Save();
  CallMember(global, "LinkUsers", {Variant(ObjectPtr(mail))});
  EXPECT_EQ(GetMember(GetMember(Variant(ObjectPtr(mail)), "Links"), "Count").ToLong(), 0);

  // Ends the session while `global` still refers to its ClientObject. The call after it has to
  // raise an error that a script can handle, and ErrorNumberOf turns that error into the number
  // compared here.
  addin.reset();
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(global, "LinkUsers", {Variant(ObjectPtr(mail))}); }), err::ObjectNotSet)
      << "the members leave with the session: a ClientObject kept says so";
}

// The switches of the linking over the parameter store.
class UserLinkSwitchesTest : public parameters::test::ParameterTest {
 protected:
  // The tests change the translator, the loaded values and the stored parameters after this member
  // is built, and expect the next call to follow. The switches must therefore consult these
  // sources at call time and not copy them at construction.
  SessionUserLinkSwitches switches{loaded, session, parts.translator};
};

// Three cases of one switch: a stored "False" turns it off, a stored text such as "perhaps" leaves
// it on, and a missing parameter counts as on and is written with "True".
TEST_F(UserLinkSwitchesTest, AnotherFoldersSwitchIsReadAtEachCallAndMadeWhenMissing) {
  Store("Link Users to {Journals}", "False");
  Store("Link Users to {Documents}", "perhaps");
  EXPECT_FALSE(switches.LinkUsersTo("Journals"));
  EXPECT_TRUE(switches.LinkUsersTo("Documents")) << "a text that is no Boolean does not switch it off";
  // Both parameters exist so far, so reading them has made nothing. The missing "Tasks" parameter
  // below brings the count to 1, and the second "Tasks" call finds it and leaves the count there.
  EXPECT_EQ(folder->createCalls, 0);
  EXPECT_TRUE(switches.LinkUsersTo("Tasks"));
  EXPECT_EQ(folder->Body("Link Users to {Tasks}"), std::optional<std::string>("True")) << "made with True";
  EXPECT_TRUE(switches.LinkUsersTo("Tasks"));
  EXPECT_EQ(folder->createCalls, 1) << "made once";
}

// The recipient switch defaults to off, the opposite of the user switch. The name looked up holds
// the translated alias: "Journals" becomes "Journale", so "Link Recipients to {Journale}" is the
// parameter that answers.
TEST_F(UserLinkSwitchesTest, TheRecipientSwitchIsReadUnderTheTranslatedAliasAndMadeOnlyForTasks) {
  parts.translator.translate = [](const std::string& text) {
    return text == "Journals" ? std::string("Journale") : text;
  };
  Store("Link Recipients to {Journale}", "True");
  EXPECT_TRUE(switches.LinkRecipientsTo("Journals"));
  EXPECT_FALSE(switches.LinkRecipientsTo("Documents"));
  EXPECT_EQ(folder->Body("Link Recipients to {Documents}"), std::nullopt) << "not made for another alias";
  EXPECT_FALSE(switches.LinkRecipientsTo("Tasks"));
  EXPECT_EQ(folder->Body("Link Recipients to {Tasks}"), std::optional<std::string>("False")) << "made for Tasks";
  EXPECT_FALSE(switches.LinkRecipientsToAppointments()) << "nothing loaded yet";
  // The appointment switch follows the loaded values: the same call gives false before this line
  // and true after it.
  loaded.held["Link Recipients to {Appointments}"] = Variant(true);
  EXPECT_TRUE(switches.LinkRecipientsToAppointments());
}

TEST_F(UserLinkSwitchesTest, TheMailAndAppointmentSwitchesAreTheLoadedOnes) {
  EXPECT_FALSE(switches.LinkUsersToEMail()) << "nothing loaded yet";
  EXPECT_FALSE(switches.LinkUsersToAppointments());
  loaded.held["Link Users to {E-Mail}"] = Variant(true);
  loaded.held["Link Users to {Appointments}"] = Variant(true);
  // The stored text contradicts the loaded value on purpose. A true answer below can only come
  // from the loaded one.
  Store("Link Users to {E-Mail}", "False");
  EXPECT_TRUE(switches.LinkUsersToEMail()) << "the store is not read again";
  EXPECT_TRUE(switches.LinkUsersToAppointments());
  // Covers the first two calls as well: a switch that is not loaded reads as off and makes no
  // parameter.
  EXPECT_EQ(folder->createCalls, 0);
}

}  // namespace
}  // namespace qv::session
