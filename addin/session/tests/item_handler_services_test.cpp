// The session's answers to the common item-event handlers, as the add-in's
// session builds them over a running client.
#include "addin/session/item_handler_services.h"

#include <gtest/gtest.h>

#include "addin/session/tests/addin_session_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/session/addin_session.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// Each test asks the services of the fixture's session directly, through the reference that
// Services() returns, so what it reads or changes belongs to that one session. Controls, wrappers
// and owners are fakes carrying just the members a service reads, while contacts come from the
// running client. No settings or folder set are loaded here, so a lookup answers with a default,
// Nothing or an error until the test supplies what it needs.
class ItemHandlerServicesTest : public test::AddinSessionTest {
 protected:
  ItemHandlerServices& Services() { return addin->ItemHandlers(); }
  // A control wrapper of the given Tag.
  static Variant TaggedWrapper(const std::string& tag) {
    // The tag sits on the inner control, not on the wrapper, so a search by tag has to go through
    // GetClassItem to read it.
    auto control = FakeObject::Make("CommandBarComboBox");
    control->With("Tag", Variant(tag));
    auto wrapper = FakeWrapper::Make("clsCommandBarComboBox");
    wrapper->With("GetClassItem", Variant(ObjectPtr(control)));
    return Variant(ObjectPtr(wrapper));
  }

};

TEST_F(ItemHandlerServicesTest, BeforeTheFirstLoadTheSettingsAreTheDefaults) {
  SessionItemEventSettings& settings = Services().settings;
  EXPECT_FALSE(settings.UsingCDOItemWrite());
  EXPECT_EQ(settings.RegardingPickList(), "Regarding");
  EXPECT_EQ(settings.CompanyFolderAlias(), "Accounts");
  EXPECT_FALSE(settings.LoadRegardingByType());
  // Unlike the getters above, which fall back to a default, the alias lookup throws, so a caller
  // must not ask for a system folder before the settings are loaded.
  EXPECT_THROW(settings.SystemFolderAlias("Users"), AutomationError) << "no alias map is loaded";
  // A folder class that can't be found is Nothing and not an error, for an empty alias as for a
  // well-known one.
  EXPECT_TRUE(Services().folderClasses.FolderClassByAlias("", "").IsNothing());
  EXPECT_TRUE(Services().folderClasses.FolderClassByAlias("Contacts").IsNothing()) << "no folder set is loaded";
}

TEST_F(ItemHandlerServicesTest, AButtonWrapperJoinsTheControlsOfItsOwner) {
  Variant button = Services().buttons.NewButtonWrapper();
  EXPECT_EQ(Target(button).TypeName(), "clsCommandBarButton");
  auto owner = FakeWrapper::Make("clsContactItem");
  auto controls = Collection::Create();
  // The owner must have its collection before the button is given its parent. The test adds
  // nothing to it itself, so the single entry found below was put there while the button's own
  // members were set.
  owner->With("Controls", Variant(ObjectPtr(controls)));
  Args none;
  Target(button).Set("ParentItemClass", none, Variant(ObjectPtr(owner)));
  LetMember(button, "ItemID", Variant("E1"));
  // An ASSERT, since the next line reads position 1 and the collection counts from one; with no
  // entry there would be nothing to compare.
  ASSERT_EQ(controls->Count(), 1);
  EXPECT_EQ(controls->Item(Variant(1)).AsObject(), button.AsObject());
  EXPECT_EQ(GetMember(button, "ItemID").ToString(), "E1");
}

TEST_F(ItemHandlerServicesTest, TheControlWrapperOfATagIsFoundByTheTagAsItIs) {
  auto controls = Collection::Create();
  controls->Add(TaggedWrapper("QV Regarding"));
  // Added second, so the search has to pass a wrapper whose tag does not match before it reaches
  // this one.
  Variant links = TaggedWrapper("links");
  controls->Add(links);
  SessionItemEventControls& found = Services().controls;
  EXPECT_TRUE(found.ControlClassByTag(Variant(ObjectPtr(controls)), "Links").IsNothing()) << "another letter case";
  EXPECT_EQ(found.ControlClassByTag(Variant(ObjectPtr(controls)), "links").AsObject(), links.AsObject());
  // The start of a tag is not enough: "Link" does not find "links". In the next check a missing
  // collection gives Nothing too, without an error.
  EXPECT_TRUE(found.ControlClassByTag(Variant(ObjectPtr(controls)), "Link").IsNothing());
  EXPECT_TRUE(found.ControlClassByTag(Variant::Nothing(), "Links").IsNothing());
}

TEST_F(ItemHandlerServicesTest, TheControlsOfATypeAreTakenFromTheFormPagesUpToTheCountAsked) {
  auto view = [](const std::string& name) {
    // The control's own type is ViewCtl and the object it hosts is an IOVCtl. The searches below
    // ask for IOVCtl, so the type compared is that of the hosted object.
    auto hosted = FakeObject::Make("IOVCtl");
    auto control = FakeObject::Make("ViewCtl");
    control->With("Name", Variant(name)).With("Object", Variant(ObjectPtr(hosted)));
    return Variant(ObjectPtr(control));
  };
  auto text = FakeObject::Make("TextBox");
  // With no hosted object, the text box can only be matched by its own type name, which the last
  // check relies on.
  text->With("Object", Variant::Nothing());
  auto firstPage = Collection::Create();
  firstPage->Add(Variant(ObjectPtr(text)));
  firstPage->Add(view("first"));
  auto secondPage = Collection::Create();
  secondPage->Add(view("second"));
  auto pages = Collection::Create();
  // The two pages hold three controls in all: a text box and "first" on one, "second" on the
  // other.
  for (const auto& controls : {firstPage, secondPage}) {
    auto page = FakeObject::Make("UserForm");
    page->With("Controls", Variant(ObjectPtr(controls)));
    pages->Add(Variant(ObjectPtr(page)));
  }
  auto window = FakeObject::Make("Inspector");
  window->With("ModifiedFormPages", Variant(ObjectPtr(pages)));
  auto item = FakeObject::Make("TaskItem");
  item->With("GetInspector", Variant(ObjectPtr(window)));

  SessionItemEventControls& controls = Services().controls;
  // A limit of 1 ends the search at "first": the text box before it is passed over and does not
  // use up the count.
  Variant one = controls.ControlsByType(Variant(ObjectPtr(item)), "IOVCtl", 1);
  ASSERT_EQ(GetMember(one, "Count").ToLong(), 1);
  EXPECT_EQ(GetMember(CallMember(one, "Item", {Variant(1)}), "Name").ToString(), "first");
  // The type name matches in any letter case, unlike a tag. The limit of 5 is an upper bound: only
  // two controls match, one from each page, so the count is 2.
  EXPECT_EQ(GetMember(controls.ControlsByType(Variant(ObjectPtr(item)), "ioVctl", 5), "Count").ToLong(), 2);
  EXPECT_EQ(GetMember(controls.ControlsByType(Variant(ObjectPtr(item)), "TextBox", 5), "Count").ToLong(), 1);
}

TEST_F(ItemHandlerServicesTest, TheLinksFindAnItemByItsEntryId) {
  auto contact = client->App()->CreateItem(outlook::olContactItem);
  contact->SetField("FullName", Variant("Ann Lee"));
  contact->Save();
  // The contact is already saved and has an entry ID, so it is the missing root folder alone that
  // makes this lookup come back with Nothing.
  EXPECT_TRUE(Services().lookup.GetItemFromID(contact->EntryId()).IsNothing()) << "no root folder yet";
  auto general = runtime::test::FakeGeneral::Make();
  const Variant application(ObjectPtr(client->App()));
  // The root is the default contacts folder, the one the new contact was saved to.
  general->With("QuorvelFolder", CallMember(GetMember(application, "Session"), "GetDefaultFolder",
                                            {Variant::Long(outlook::olFolderContacts)}));
  addin->Objects().General = general;
  Variant found = Services().lookup.GetItemFromID(contact->EntryId());
  // Taken out again before the checks, because a failing ASSERT leaves the test at once and the
  // session would keep the fake.
  addin->Objects().General = nullptr;
  ASSERT_TRUE(found.IsObject());
  EXPECT_EQ(GetMember(found, "FullName").ToString(), "Ann Lee");
}

TEST_F(ItemHandlerServicesTest, TheHandlersMadeFromTheSessionRunOnTheClientsItems) {
  // Keeps the field names in the order they are logged and ignores the item. It is declared before
  // the handler that receives it, so it is destroyed after it.
  struct HandlerServicesChangeLog : inspectors::PropertyChangeLog {
    std::vector<std::string> fields;
    void LogFieldChanges(const Variant&, const std::string& field) override { fields.push_back(field); }
  } log;
  inspectors::PropertyChangeHandler change{Services().ChangeNeighbours(log, addin->FolderAliases())};
  auto contact = client->App()->CreateItem(outlook::olContactItem);
  // The value to be split: the part before the comma stays as the city and the rest becomes the
  // state.
  contact->SetField("BusinessAddressCity", Variant("Boston, MA"));
  auto wrapper = FakeWrapper::Make("clsContactItem");
  wrapper->With("Alias", Variant("Contacts")).With("OpenEvent", Variant(false)).With("EventManager", Variant(""));
  // NewItem starts as false and the contact is never saved, so the true value checked after the
  // open event can only come from the open handler.
  wrapper->With("GetClassItem", Variant(ObjectPtr(contact))).With("NewItem", Variant(false));
  wrapper->With("Associated", Variant::Nothing()).With("ItemID", Variant(""));
  wrapper->With("Controls", Variant(ObjectPtr(Collection::Create())));
  const Variant w = Variant(ObjectPtr(wrapper));

  Services().open.CommonOpenEventHandler(w);
  EXPECT_TRUE(wrapper->Value("NewItem").ToBool());
  change.CommonPropertyChangeEventHandler("BusinessAddressCity", w, Variant::Nothing());
  EXPECT_EQ(GetMember(Variant(ObjectPtr(contact)), "BusinessAddressCity").ToString(), "Boston");
  // The split is made at the comma and nothing is trimmed, so "Boston, MA" leaves the state as "
  // MA" with its leading space.
  EXPECT_EQ(GetMember(Variant(ObjectPtr(contact)), "BusinessAddressState").ToString(), " MA");
  change.CommonPropertyChangeEventHandler("Email2Address", w, Variant::Nothing());
  // The whole list is compared: the change of address is logged under the display name field, and
  // the city change before it has logged nothing.
  EXPECT_EQ(log.fields, (std::vector<std::string>{"Email2DisplayName"}));
}

}  // namespace
}  // namespace qv::session
