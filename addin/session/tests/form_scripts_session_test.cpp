// The contact form's script and script globals in a started session on the
// shipped default folder set: "After_Item_Close" settles a changed contact
// as its window closes (run, failing, absent, carried by a one-off form),
// and a contact window keeps a form script's named values until it closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/session.h"
#include "platform/outlook/item.h"

namespace qv::session {
namespace {

// The tests replace the script of this form and check that a new contact uses it; were the two to
// differ, a replaced script would never reach the contact under test.
constexpr const char* kContactForm = "IPM.Contact.QVContact";
constexpr const char* kQuestion = "Do you want to save changes?";

// A test publishes its script first, then makes and edits a contact, expects the question, closes
// the window and reads the outcome with EditOf.
class FormScriptsSessionTest : public test::StartedSessionTest {
 protected:
  // The contact form as published, with another script.
  void UseContactScript(const std::string& script) {
    // Only the script text changes, and the definition goes back into the registry it is already
    // in. ASSERT_TRUE needs a void function, and its failure leaves this helper alone.
    auto definition = client->Forms().Find(kContactForm);
    ASSERT_TRUE(definition.has_value());
    definition->scriptText = script;
    client->Forms().Publish(*definition, client->Forms().RegistryOf(kContactForm));
  }
  // A stored contact shown in its window and edited there.
  Variant EditedContact() {
    // EXPECT is used here because the ASSERT macros cannot return from a function that gives back
    // a value.
    const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
    EXPECT_EQ(GetMember(GetMember(contact, "FormDescription"), "MessageClass").ToString(), kContactForm);
    EXPECT_FALSE(CallMember(contact, "Display").IsNothing());
    // No Save follows, so the edit is still pending when the window closes. A new contact has no
    // JobTitle, which lets EditOf tell a dropped edit by an empty title.
    LetMember(contact, "JobTitle", Variant("Editor"));
    return contact;
  }
  // The user closes the window (the client's own close, which asks).
  void CloseWindow(const Variant& item) {
    // Closing with 2 brings up the question, so the test must have set its expected box before
    // this call.
    CallMember(GetMember(item, "GetInspector"), "Close", {Variant::Long(2)});
  }
  // What became of the edit: "saved", "dropped" or "unsaved" (still pending).
  std::string EditOf(const Variant& item) {
    const bool saved = GetMember(item, "Saved").ToBool();
    const std::string title = GetMember(item, "JobTitle").ToString();
    // The title decides first: an empty one means "dropped" whatever Saved says. With "Editor"
    // still there, Saved True gives "saved" and False gives "unsaved".
    if (title.empty()) return "dropped";
    return saved ? "saved" : "unsaved";
  }
  long Windows() const { return client->InspectorList()->Count(); }
};

TEST_F(FormScriptsSessionTest, TheShippedContactFormLeavesTheUsersAnswer) {
  for (const char* answer : {"&Yes", "&No"}) {
    SCOPED_TRACE(answer);
    const Variant contact = EditedContact();
    env.User().ExpectBox(kQuestion).Press(answer);
    CloseWindow(contact);
    env.User().Verify();
    EXPECT_EQ(EditOf(contact), std::string(answer) == "&Yes" ? "saved" : "dropped");
  }
}

TEST_F(FormScriptsSessionTest, TheFormsFunctionDecidesWhatBecomesOfTheChanges) {
  // In the first two cases the function contradicts the user's answer, so the outcome can only
  // come from the script: 0 saves after No, 1 drops after Yes. 5 leaves the edit pending in an
  // open window, and the last script lacks the function.
  const struct {
    const char* name;
    std::string script;
    const char* answer;
    const char* edit;  // "unsaved": the window stays open
  } cases[] = {
      {"the script saves what the user would drop",
       "Function After_Item_Close(oClient, oItem, oApp, bSave)\r\n  After_Item_Close = 0\r\nEnd Function\r\n", "&No",
       "saved"},
      {"the script drops what the user would save",
       "Function After_Item_Close(oClient, oItem, oApp, bSave)\r\n  After_Item_Close = 1\r\nEnd Function\r\n", "&Yes",
       "dropped"},
      {"the script keeps the window open",
       "Function After_Item_Close(oClient, oItem, oApp, bSave)\r\n  After_Item_Close = 5\r\nEnd Function\r\n", "&Yes",
       "unsaved"},
      {"a form without the function leaves the user's answer", "Function Item_Open()\r\nEnd Function\r\n", "&Yes",
       "saved"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseContactScript(c.script);
    const Variant contact = EditedContact();
    // Counted once the contact is shown, so its own window is included and a completed close gives
    // one less.
    const long windows = Windows();
    env.User().ExpectBox(kQuestion).Press(c.answer);
    CloseWindow(contact);
    env.User().Verify();
    EXPECT_EQ(EditOf(contact), c.edit);
    const bool staysOpen = std::string(c.edit) == "unsaved";
    EXPECT_EQ(Windows(), staysOpen ? windows : windows - 1);
    if (staysOpen) {
      // The published script is replaced before the second close, since a function answering 5
      // would hold the window open again. The cleanup keeps this window from being left over for
      // the next case.
      UseContactScript("");
      env.User().ExpectBox(kQuestion).Press("&No");
      CloseWindow(contact);
    }
  }
}

// A failing script answered False, read as "save": the contact was saved
// after the user had said No.
TEST_F(FormScriptsSessionTest, AFailingScriptIsReportedAndSavesNothing) {
  UseContactScript("Function After_Item_Close(oClient, oItem, oApp, bSave)\r\n  Err.Raise 5\r\nEnd Function\r\n");
  // Both answers must end the same way: a failed script drops the edit even after Yes, and the
  // window still closes.
  for (const char* answer : {"&No", "&Yes"}) {
    SCOPED_TRACE(answer);
    const Variant contact = EditedContact();
    const long windows = Windows();
    env.User().ExpectBox(kQuestion).Press(answer);
    // A second box, the error report, is expected after the question; the star leaves the rest of
    // its text open.
    env.User().ExpectBox("RunFormScriptFunction - *").PressDefault();
    CloseWindow(contact);
    env.User().Verify();
    EXPECT_EQ(Windows(), windows - 1);
    EXPECT_EQ(EditOf(contact), "dropped");
  }
}

// A received contact may carry a form of its own: its script is not run.
TEST_F(FormScriptsSessionTest, TheScriptOfAOneOffFormTheContactCarriesIsNotRun) {
  // The published script has no After_Item_Close, so only the carried one could turn the user's No
  // into a save.
  UseContactScript("Function Item_Open()\r\nEnd Function\r\n");
  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  const std::string carried =
      "Function After_Item_Close(oClient, oItem, oApp, bSave)\r\n  After_Item_Close = 0\r\nEnd Function\r\n";
  // The script is written straight to the item's underlying message, as a binary named property.
  // EditedContact does not fit here, because the script must be stored before the window opens and
  // the edit is made.
  auto message = std::dynamic_pointer_cast<outlook::Item>(contact.ToObject())->Message();
  const mapi::PropTag tag = message->NamedTag(
      mapi::NamedProp::Id(mapi::psets::PSETID_Common, outlook::kScriptStreamLid), mapi::PT_BINARY, true);
  message->Set(tag, mapi::PropValue::Binary(mapi::Bytes(carried.begin(), carried.end())));
  message->SaveChanges();
  // Without this check the test could pass on a contact that was never taken to carry a form of
  // its own.
  ASSERT_TRUE(GetMember(GetMember(contact, "FormDescription"), "OneOff").ToBool());
  ASSERT_FALSE(CallMember(contact, "Display").IsNothing());
  LetMember(contact, "JobTitle", Variant("Editor"));
  env.User().ExpectBox(kQuestion).Press("&No");
  CloseWindow(contact);
  env.User().Verify();
  EXPECT_EQ(EditOf(contact), "dropped") << "the carried script would have saved it";
}

TEST_F(FormScriptsSessionTest, AContactWindowKeepsTheScriptsValuesUntilItCloses) {
  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  ASSERT_FALSE(CallMember(contact, "Display").IsNothing());
  auto add = [&](const Variant& item, const char* name, const Variant& value) {
    CallMember(clientObject, "AddScriptGlobals", {item, Variant(name), value});
  };
  auto get = [&](const Variant& item, const char* name) {
    return CallMember(clientObject, "GetScriptGlobals", {item, Variant(name)});
  };
  add(contact, "Count", Variant::Long(1));
  // The second add differs only in letter case and overwrites the first, so reading "COUNT" gives
  // 2, not 1.
  add(contact, "count", Variant::Long(2));
  EXPECT_EQ(get(contact, "COUNT").ToLong(), 2) << "one entry, any letter case";
  const Variant folder = Folder("Contacts");
  add(contact, "Target", folder);
  EXPECT_EQ(get(contact, "Target").AsObject(), folder.AsObject()) << "the same object";
  add(contact, "Target", Variant("plain"));
  EXPECT_EQ(get(contact, "Target").ToString(), "plain") << "a plain value replaces the object";
  // A name that was never added reads as Empty and raises no error.
  EXPECT_TRUE(get(contact, "Never").IsEmpty());

  // Only a contact window keeps them.
  const Variant appointment = NewItem("Appointments", "Subject", "Call Ann");
  // The appointment has an open window too, so the Empty answer below comes from the kind of item
  // and not from a missing window.
  ASSERT_FALSE(CallMember(appointment, "Display").IsNothing());
  add(appointment, "Count", Variant::Long(3));
  EXPECT_TRUE(get(appointment, "Count").IsEmpty());
  CallMember(appointment, "Close", {Variant::Long(1)});

  // Closing with 1 brings no question, so no box is expected.
  CallMember(contact, "Close", {Variant::Long(1)});
  EXPECT_TRUE(get(contact, "COUNT").IsEmpty()) << "dropped with the window";
  // Showing the same contact again proves that the values belonged to the closed window and were
  // not stored with the item.
  ASSERT_FALSE(CallMember(contact, "Display").IsNothing());
  EXPECT_TRUE(get(contact, "COUNT").IsEmpty()) << "a new window starts without them";
  CallMember(contact, "Close", {Variant::Long(1)});
}

}  // namespace
}  // namespace qv::session
