// The combo boxes of the command bars: the wrapper that applies a choice
// by its Tag, and the builders that put a combo box on a bar and fill it
// with a folder's views or a pick list through the session's cache.
#include "addin/commandbars/combo_builders.h"
#include "addin/commandbars/command_bar_combo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/commandbars/test_support/combo_fakes.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/ado/recordset.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/forms/list_controls.h"
#include "platform/office/combobox.h"
#include "platform/office/commandbar.h"
#include "platform/office/commandbars.h"
#include "platform/office/controls.h"
#include "platform/office/office.h"
#include "platform/office/test_support/office_fixture.h"
#include "platform/office/window.h"

namespace qv::modCommandBar {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::FakeWrapper;
using test::ComboFakes;

Variant V(const ObjectPtr& object) { return Variant(object); }

// Sets up a contact window: item is the open contact "OWN", owner its wrapper with the alias
// "Companies", and bar the window's Standard bar. AddCombo puts a box there through the builders,
// and choices made with UserSelect or UserType end up in the records of the fakes. The wrapper
// each box gets in barControls is where a test places the box's hidden values.
class CommandBarComboTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    // The active item and the owner both go by the EntryID "OWN". A choice is applied only while
    // the item in front has the owner's identity, so a test that wants it ignored changes
    // fakes.active.
    fakes.active = V(item);
    fakes.owner = V(owner);
    item->With("EntryID", Variant("OWN")).With("MessageClass", Variant("IPM.Contact"));
    item->With("FullName", Variant("Acme Ltd"));
    owner->With("GetClassItem", V(item)).With("Alias", Variant("Companies")).With("EventManager", Variant(""));
    owner->With("ItemID", Variant("OWN")).With("Controls", V(ownerControls));
  }
  std::shared_ptr<office::CommandBarComboBox> AddCombo(const std::string& tag, std::int32_t width = 0) {
    // A width of 0 asks for the default. The cast below gives null when the builder returned some
    // other kind of object.
    Variant control = builders.AddComboBox(V(bar), V(owner), V(barControls), width, tag);
    return std::dynamic_pointer_cast<office::CommandBarComboBox>(control.AsObject());
  }
  // A contact the lists can offer.
  FakePtr Contact(const std::string& entryId, const std::string& name, const std::string& alias = "Contacts") {
    // The folder's Name and aliasOfItem are given the same alias, so both ways of asking the fakes
    // for it agree. The items map shares the object with the caller, so properties changed later
    // are seen when the item is fetched.
    auto contact = FakeObject::Make("ContactItem");
    contact->With("EntryID", Variant(entryId)).With("MessageClass", Variant("IPM.Contact"));
    contact->With("FullName", Variant(name));
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("Name", Variant(alias));
    contact->With("Parent", V(folder));
    fakes.items[entryId] = V(contact);
    fakes.aliasOfItem[entryId] = alias;
    return contact;
  }
  // The combo's list with its hidden values, one per entry.
  void Fill(const std::shared_ptr<office::CommandBarComboBox>& combo,
            const std::vector<std::pair<std::string, std::string>>& entries) {
    // Entry n of the box and value n of the collection must describe the same contact, because a
    // choice is resolved by its place. Each value has three parts, such as "Ann;E1;STORE": the
    // shown text, the EntryID and the store.
    auto wrapper = Wrapper();
    auto hidden = Collection::Create();
    for (const auto& [text, entryId] : entries) {
      combo->AddItem(text);
      hidden->Add(Variant(text + ";" + entryId + ";STORE"));
    }
    wrapper->SetTag(V(hidden));
  }
  // Collections count from 1, so this is the wrapper added last. It belongs to the newest box, and
  // Fill must therefore run before another box is added.
  std::shared_ptr<CommandBarComboWrapper> Wrapper() {
    return std::dynamic_pointer_cast<CommandBarComboWrapper>(barControls->Item(Variant::Long(barControls->Count())).AsObject());
  }
  // Two folders joined by an association folder of two associations.
  void Associate(const std::string& a, const std::string& b) {
    // The pair is registered in one order only: the chosen contact's alias first, the owner's
    // second. The second alias also gets a class of its own, whose FolderItem "Company" is the
    // word the refusal prompt uses.
    auto associations = Collection::Create();
    associations->Add(Variant(a));
    associations->Add(Variant(b));
    auto pair = runtime::test::FakeFolderClass::Make();
    pair->With("Associations", V(associations));
    fakes.classes[a + "|" + b] = V(pair);
    auto own = runtime::test::FakeFolderClass::Make();
    own->With("FolderItem", Variant("Company"));
    fakes.classes[b] = V(own);
  }

  // The window is opened on office and host, and bar is taken from the window, so these four have
  // to stay in this order.
  office::Office office;
  std::shared_ptr<office::testing::FakeHost> host = std::make_shared<office::testing::FakeHost>("Acme", "Inspector");
  office::WindowPtr window = office::CommandBarSet::Open(office, office::WindowKind::Inspector, host, "IPM.Contact");
  office::BarPtr bar = window->Bars()->Item(Variant("Standard"));
  FakePtr item = FakeObject::Make("ContactItem");
  std::shared_ptr<FakeWrapper> owner = FakeWrapper::Make("clsContactItem");
  std::shared_ptr<Collection> ownerControls = Collection::Create();
  std::shared_ptr<Collection> barControls = Collection::Create();
  ComboFakes fakes;
  parameters::LoadedParameters loaded;
  // Declared last because it is built from loaded and fakes, and members are constructed in the
  // order of their declaration. The one fakes object fills all the roles, so what a test sets on
  // it later reaches the builders and the wrappers of the boxes.
  ComboBuilders builders{{tracer, loaded, fakes, fakes,
                          ComboChoiceNeighbours{tracer, fakes, fakes, fakes, fakes, fakes, fakes, fakes, fakes}}};
};

TEST_F(CommandBarComboTest, AComboBoxIsAddedTaggedSizedAndWrappedForItsOwner) {
  // A width of 0 becomes the default 180, while 250 is used as given.
  for (auto [width, expected] : {std::pair{0, 180}, std::pair{250, 250}}) {
    SCOPED_TRACE(width);
    auto combo = AddCombo("Views", width);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->Width(), expected);
    EXPECT_EQ(combo->Tag(), "Views");
    EXPECT_EQ(combo->Type(), 4);
  }
  // The loop made two boxes, each adding one wrapper to barControls and one to the owner's
  // Controls.
  ASSERT_EQ(barControls->Count(), 2);
  auto wrapper = Wrapper();
  EXPECT_EQ(wrapper->TypeName(), "clsCommandBarComboBox");
  EXPECT_EQ(wrapper->ItemID(), "OWN");
  EXPECT_EQ(wrapper->ParentItemClass().AsObject(), owner);
  EXPECT_EQ(ownerControls->Count(), 2) << "an owner of the program's classes keeps its wrappers too";
  EXPECT_EQ(GetMember(wrapper->Tag(), "Count").ToLong(), 0) << "an empty Collection of hidden values";
}

// The field keys, in any case, write the open item's field; other keys
// write nothing.
TEST_F(CommandBarComboTest, AChoiceWritesTheFieldItsTagNames) {
  struct Case {
    std::string tag;
    std::string field;  // "" for none
  } cases[] = {{"QV Category", "qvCategory"}, {"qv category", "qvCategory"}, {"QV Regarding", "qvRegarding"},
               {"QV Status", "qvStatus"},     {"Something", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // Emptied for each case, so that comparing the whole map below shows the named field was
    // written and no other.
    fakes.written.clear();
    auto combo = AddCombo(c.tag);
    combo->AddItem("Open");
    combo->AddItem("Closed");
    // Entries count from 1, so 2 chooses "Closed".
    ASSERT_TRUE(combo->UserSelect(2));
    if (c.field.empty()) {
      EXPECT_TRUE(fakes.written.empty());
    } else {
      EXPECT_EQ(fakes.written, (std::map<std::string, std::string>{{c.field, "Closed"}}));
    }
  }
}

TEST_F(CommandBarComboTest, OnlyTheWindowInFrontTakesAChoice) {
  auto combo = AddCombo("QV Category");
  combo->AddItem("Gold");
  auto other = FakeObject::Make("ContactItem");
  other->With("EntryID", Variant("OTHER"));
  fakes.active = V(other);
  ASSERT_TRUE(combo->UserSelect(1));
  EXPECT_TRUE(fakes.written.empty()) << "the item shown in front is another";
  // The item in front is put back first, which leaves the missing explorer window as the one
  // reason to ignore the next choice.
  fakes.active = V(item);
  fakes.explorers = 0;
  ASSERT_TRUE(combo->UserSelect(1));
  EXPECT_TRUE(fakes.written.empty()) << "no explorer window open";
  fakes.explorers = 1;
  // The same entry is chosen once more with both conditions met. This shows that the two choices
  // before were ignored because of the windows and not because the tag or the entry was unusable.
  ASSERT_TRUE(combo->UserSelect(1));
  EXPECT_EQ(fakes.written["qvCategory"], "Gold");
}

// Two contacts of one name: the one chosen is linked, by its place in the
// list, not the first of that name.
TEST_F(CommandBarComboTest, TheEntryChosenIsLinkedNotTheFirstOfItsName) {
  Contact("E1", "John Smith");
  Contact("E2", "John Smith");
  auto combo = AddCombo("Contacts");
  // Both hidden values begin with the same text and differ only in the EntryID, so a search by
  // name would give E1 for either entry.
  Fill(combo, {{"John Smith", "E1"}, {"John Smith", "E2"}});
  ASSERT_TRUE(combo->UserSelect(2));
  EXPECT_EQ(fakes.links, (std::vector<std::string>{"OWN->E2"}));
  EXPECT_EQ(fakes.pumps, 1);
  ASSERT_TRUE(combo->UserSelect(1));
  EXPECT_EQ(fakes.links, (std::vector<std::string>{"OWN->E2", "OWN->E1"}));
  // The choice before recorded "OWN->E1", which LinkExistsByID now finds.
  ASSERT_TRUE(combo->UserSelect(1));
  EXPECT_EQ(fakes.links.size(), 2u) << "a contact linked already is not linked again";
}

TEST_F(CommandBarComboTest, ATypedTextOrAnEntryWithoutHiddenValueLinksNothing) {
  Contact("E1", "Ann");
  auto combo = AddCombo("Links");
  combo->AddItem("Ann");
  auto hidden = Collection::Create();
  hidden->Add(Variant("Ann;E1"));  // fewer than three parts
  Wrapper()->SetTag(V(hidden));
  ASSERT_TRUE(combo->UserSelect(1));
  // A typed text has no place in the list, so there is no hidden value to go with it.
  ASSERT_TRUE(combo->UserType("Bob"));
  EXPECT_TRUE(fakes.links.empty());
  // One pump belongs to the selection and one to the typed text.
  EXPECT_EQ(fakes.pumps, 2) << "the final pump runs all the same";
}

// Where the two folders are joined by an association folder, a list choice
// links nothing: the Contacts list says why, the Links list stays silent.
TEST_F(CommandBarComboTest, AnAssociationFolderKeepsTheListsFromLinking) {
  Contact("E1", "Ann");
  Associate("Contacts", "Companies");
  for (const std::string tag : {"Contacts", "Links"}) {
    SCOPED_TRACE(tag);
    // The Contacts case leaves a prompt behind, which would make the silent Links case after it
    // fail.
    fakes.prompts.clear();
    auto combo = AddCombo(tag);
    Fill(combo, {{"Ann", "E1"}});
    ASSERT_TRUE(combo->UserSelect(1));
    EXPECT_TRUE(fakes.links.empty());
    if (tag == "Links") {
      EXPECT_TRUE(fakes.prompts.empty());
    } else {
      ASSERT_EQ(fakes.prompts.size(), 1u);
      // The braces are expected in the prompt as they stand, since the fake translator returns the
      // text it is given. "Company" is the FolderItem of the owner's folder class, and "Acme Ltd"
      // the FullName of the open item.
      EXPECT_EQ(fakes.prompts[0],
                "You cannot add a link to this {Company} because an association is required between [{Acme Ltd}] "
                "and [{Ann}]. Please add an Association, which will then also add the link.");
    }
  }
}

TEST_F(CommandBarComboTest, AChosenItemThatIsNoContactIsNotLinked) {
  auto task = Contact("T1", "Call Ann");
  // Changed after Contact registered the object. The fetch by EntryID gives this same object, so
  // the choice sees the task's message class.
  task->With("MessageClass", Variant("IPM.Task"));
  auto combo = AddCombo("Related");
  Fill(combo, {{"Call Ann", "T1"}});
  ASSERT_TRUE(combo->UserSelect(1));
  EXPECT_TRUE(fakes.links.empty());
}

// An appointment asks before it adds the contact as an attendee; a mail's
// Recipients list adds without asking, its property changes kept out.
TEST_F(CommandBarComboTest, AttendeesAndRecipientsAreAddedByKindOfItem) {
  Contact("E1", "Ann");
  fakes.addresses["E1"] = "ann@example.com";
  // The first appointment case accepts with 6 and the second declines with 7. Mail and post items
  // take a recipient from the Recipients box without a question, while a mail's Contacts box and
  // an appointment's Recipients box add nobody.
  struct Case {
    std::string type;
    std::string tag;
    std::int32_t answer;
    std::vector<std::string> added;
    std::size_t questions;
  } cases[] = {
      {"AppointmentItem", "Contacts", 6, {"attendee ann@example.com"}, 1},
      {"AppointmentItem", "Related", 7, {}, 1},
      {"MailItem", "Contacts", 6, {}, 0},
      {"MailItem", "Recipients", 6, {"to ann@example.com (Ann)"}, 0},
      {"PostItem", "Recipients", 6, {"to ann@example.com (Ann)"}, 0},
      {"AppointmentItem", "Recipients", 6, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " " + c.tag);
    auto shown = FakeObject::Make(c.type);
    // This is another object than fakes.active but has the same EntryID, which is enough for the
    // choice to count as made in the front window.
    shown->With("EntryID", Variant("OWN")).With("MessageClass", Variant("IPM.Other")).With("Subject", Variant("x"));
    owner->With("GetClassItem", V(shown)).With("EventManager", Variant("Kept"));
    fakes.recipients.clear();
    fakes.prompts.clear();
    // With the link of the case before still recorded, the contact would count as linked already
    // and the check below would prove nothing about this case.
    fakes.links.clear();
    fakes.answer = c.answer;
    auto combo = AddCombo(c.tag);
    Fill(combo, {{"Ann", "E1"}});
    ASSERT_TRUE(combo->UserSelect(1));
    EXPECT_EQ(fakes.recipients, c.added);
    EXPECT_EQ(fakes.prompts.size(), c.questions);
    EXPECT_EQ(fakes.links, (std::vector<std::string>{"OWN->E1"})) << "the contact is linked in every case";
    // Only AddMailItemRecipient notes this value, so the check is limited to the cases in which it
    // ran.
    if (c.tag == "Recipients" && !c.added.empty()) {
      EXPECT_EQ(fakes.eventManagerDuringAdd, "No PropertyChange");
    }
    // The owner's own value must stand again after the choice, whether or not it was replaced in
    // the meantime.
    EXPECT_EQ(GetMember(V(owner), "EventManager").ToString(), "Kept");
  }
}

TEST_F(CommandBarComboTest, ARecentItemIsLinkedOnceWithItsPrimaryItems) {
  auto ann = Contact("E1", "Ann");
  // A recent item is found by its shown text, so this box needs no hidden values.
  fakes.recent["Ann"] = V(ann);
  auto combo = AddCombo("Recent");
  combo->AddItem("Ann");
  ASSERT_TRUE(combo->UserSelect(1));
  EXPECT_EQ(fakes.links, (std::vector<std::string>{"OWN->E1"}));
  // The log holds this entry alone, so the item came from RecentItem and was not fetched by its
  // EntryID.
  EXPECT_EQ(fakes.steps, (std::vector<std::string>{"AddPrimaryLinks E1"}));
  ASSERT_TRUE(combo->UserSelect(1));
  EXPECT_EQ(fakes.links.size(), 1u) << "an item linked already gets nothing more";
  // No recent item goes by this text, so the lookup gives Nothing and there is nothing to link.
  ASSERT_TRUE(combo->UserType("Nobody"));
  EXPECT_EQ(fakes.links.size(), 1u);
}

TEST_F(CommandBarComboTest, ARecentItemAcrossAnAssociationIsRefusedEvenWhenLinked) {
  auto ann = Contact("E1", "Ann");
  Associate("Contacts", "Companies");
  fakes.recent["Ann"] = V(ann);
  // The link is there beforehand, so if the existing link were checked ahead of the association,
  // the choice would end without a prompt.
  fakes.links.push_back("OWN->E1");
  auto combo = AddCombo("Recent");
  combo->AddItem("Ann");
  ASSERT_TRUE(combo->UserSelect(1));
  EXPECT_EQ(fakes.prompts.size(), 1u) << "said whether or not the link exists";
  EXPECT_EQ(fakes.links.size(), 1u);
}

// On an appointment of the Appointments folder the recent item is offered
// as an attendee when it has an address; the invite control must be there.
TEST_F(CommandBarComboTest, ARecentItemOnAnAppointmentIsOfferedAsAttendee) {
  auto ann = Contact("E1", "Ann");
  fakes.recent["Ann"] = V(ann);
  fakes.addresses["E1"] = "ann@example.com";
  // The fixture's window is a contact's, so an appointment window is opened for its own set of
  // bars. The appointment leads to them through GetInspector and CommandBars.
  auto appointmentWindow = office::CommandBarSet::Open(office, office::WindowKind::Inspector, host, "IPM.Appointment");
  auto inspector = FakeObject::Make("Inspector");
  inspector->With("CommandBars", Variant(std::static_pointer_cast<Object>(appointmentWindow->Bars())));
  auto appointment = FakeObject::Make("AppointmentItem");
  appointment->With("EntryID", Variant("OWN")).With("MessageClass", Variant("IPM.Appointment"));
  appointment->With("GetInspector", V(inspector));
  // The owner now wraps the appointment and has the alias "Appointments". fakes.active stays the
  // contact, whose EntryID is also "OWN", so the choice is still taken.
  owner->With("GetClassItem", V(appointment)).With("Alias", Variant("Appointments"));
  auto combo = AddCombo("Recent");
  combo->AddItem("Ann");
  ASSERT_TRUE(combo->UserSelect(1));
  // The fake's default answer of 6 accepts this question, which is why the attendee is expected
  // next.
  EXPECT_EQ(fakes.prompts, (std::vector<std::string>{"Add Recent Item as a Recipient to this Appointment?"}));
  EXPECT_EQ(fakes.recipients, (std::vector<std::string>{"attendee ann@example.com"}));
  EXPECT_EQ(fakes.links, (std::vector<std::string>{"OWN->E1"}));
}

// ----- the builders --------------------------------------------------------------

// The cache serves a list once read; a name with an apostrophe is found like
// any other.
TEST_F(CommandBarComboTest, APickListIsReadOnceThroughTheCache) {
  loaded.NewPickListCache();
  fakes.pickLists["Status"] = {"Open", "Closed"};
  fakes.pickLists["Client's Status"] = {"Won", "Lost"};
  for (const std::string name : {"Status", "Client's Status"}) {
    SCOPED_TRACE(name);
    auto combo = AddCombo("QV Status");
    // The first round reads the list from its item and the second takes it from the cache. Equal
    // entries after both show that loading replaces what the box holds and does not append to it.
    for (int round = 0; round < 2; ++round) {
      builders.LoadCommandBarPickList(V(combo), name);
      EXPECT_EQ(combo->Entries(), fakes.pickLists[name]);
    }
    EXPECT_EQ(std::count(fakes.listReads.begin(), fakes.listReads.end(), name), 1) << "read from its item once";
  }
  loaded.NewPickListCache();
  auto combo = AddCombo("QV Status");
  builders.LoadCommandBarPickList(V(combo), "Status");
  EXPECT_EQ(std::count(fakes.listReads.begin(), fakes.listReads.end(), "Status"), 2) << "a new cache reads again";
}

TEST_F(CommandBarComboTest, WithoutTheCacheOnlyCategoryAndRegardingAreRead) {
  fakes.pickLists["Category"] = {"Gold"};
  fakes.pickLists["Status"] = {"Open"};
  // No cache is made in this test. "category" empties the box, as the fake has no pick list under
  // that spelling, and "Category" brings "Gold". "Status" has a list but is not read, so it leaves
  // "Kept" standing, as does "none".
  struct Case {
    std::string name;
    std::vector<std::string> entries;
  } cases[] = {{"category", {}}, {"Category", {"Gold"}}, {"Status", {"Kept"}}, {"none", {"Kept"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto combo = AddCombo("QV Category");
    combo->AddItem("Kept");
    builders.LoadCommandBarPickList(V(combo), c.name);
    EXPECT_EQ(combo->Entries(), c.entries);
  }
}

TEST_F(CommandBarComboTest, NoneEmptiesTheBoxAndCachedEmptyValuesAddNothing) {
  loaded.NewPickListCache();
  auto combo = AddCombo("QV Regarding");
  combo->AddItem("Kept");
  // With a cache in place "NONE" empties the box; without one, "none" leaves the entries alone.
  builders.LoadCommandBarPickList(V(combo), "NONE");
  EXPECT_TRUE(combo->Entries().empty());
  EXPECT_EQ(loaded.PickListCache->RecordCount(), 0) << "nothing cached for it";
  // Field 0 of a record holds the name of the list and field 1 one of its values. Two of the three
  // records have an empty value, so a single entry is expected.
  for (const char* value : {"", "Sales", ""}) {
    loaded.PickListCache->AddNew();
    loaded.PickListCache->SetValue(0, Variant("Regarding"));
    loaded.PickListCache->SetValue(1, Variant(value));
    loaded.PickListCache->Update();
  }
  builders.LoadCommandBarPickList(V(combo), "Regarding");
  EXPECT_EQ(combo->Entries(), (std::vector<std::string>{"Sales"}));
  // Records already in the cache spare the read from the pick list's item.
  EXPECT_TRUE(fakes.listReads.empty());
}

TEST_F(CommandBarComboTest, TheViewsOfAFolderAreListedAndTheViewShown) {
  auto hidden = Collection::Create();
  for (auto [name, cls] : {std::pair{"By Company", "IPM.Microsoft.FolderDesign.NamedView"},
                           std::pair{"Hidden note", "IPM.Note"},
                           std::pair{"Quorvel", "IPM.Microsoft.FolderDesign.NamedView"}}) {
    auto view = FakeObject::Make("MessageItem");
    // The second item's class is not that of a named view, so it is left out and "Quorvel" moves
    // up to place 2.
    view->With("Subject", Variant(name)).With("Fields", Variant(cls));
    hidden->Add(V(view));
  }
  fakes.hidden = V(hidden);
  auto folder = FakeObject::Make("MAPIFolder");
  folder->With("DefaultMessageClass", Variant("IPM.Task"));
  auto viewControl = FakeObject::Make("ViewCtl");
  viewControl->With("View", Variant("old"));
  // With no view asked for, "Quorvel" is chosen. "by company" is found in any case and reaches the
  // view control as the caller spelled it. A missing view falls back to the first entry.
  struct Case {
    std::string view;
    std::int32_t index;
    std::string shown;
  } cases[] = {{"", 2, "Quorvel"}, {"by company", 1, "by company"}, {"Missing", 1, "By Company"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    auto combo = AddCombo("Views");
    Variant folderVar = V(folder);
    std::string view = c.view;
    builders.FillViewsCombo(V(combo), folderVar, view, V(viewControl));
    EXPECT_EQ(combo->Entries(), (std::vector<std::string>{"By Company", "Quorvel"}));
    EXPECT_EQ(combo->ListIndex(), c.index);
    EXPECT_EQ(viewControl->Value("View").ToString(), c.shown);
  }
  // A contacts folder without "Reset Views" keeps its current view.
  auto current = FakeObject::Make("View");
  current->With("Name", Variant("By Company"));
  folder->With("DefaultMessageClass", Variant("IPM.Contact")).With("CurrentView", V(current));
  fakes.resetViews = false;
  auto combo = AddCombo("Views");
  Variant folderVar = V(folder);
  // The call writes the view it settled on back into this variable: here the folder's current
  // view, where the task folder above got "Quorvel".
  std::string view;
  builders.FillViewsCombo(V(combo), folderVar, view, V(viewControl));
  EXPECT_EQ(view, "By Company");
  EXPECT_EQ(combo->ListIndex(), 1);
  // No saved views: the view control shows no view.
  fakes.hidden = V(Collection::Create());
  // The variable still holds "By Company" from the call before, yet the view control is emptied
  // because there is no entry to show.
  builders.FillViewsCombo(V(combo), folderVar, view, V(viewControl));
  EXPECT_TRUE(combo->Entries().empty());
  EXPECT_EQ(viewControl->Value("View").ToString(), "");
  // Names kept from an earlier read are listed as they are: the hidden
  // items (here none to be had) are not read.
  fakes.hidden = Variant::Nothing();
  fakes.namedViews = std::vector<std::string>{"Kept", "Quorvel"};
  // With the reset on again and the name emptied, the contacts folder takes "Quorvel" and not its
  // current view.
  fakes.resetViews = true;
  view.clear();
  builders.FillViewsCombo(V(combo), folderVar, view, V(viewControl));
  EXPECT_EQ(combo->Entries(), (std::vector<std::string>{"Kept", "Quorvel"}));
  EXPECT_EQ(viewControl->Value("View").ToString(), "Quorvel");
}

// A form's combo box, worked by name, gets the same list as a bar's, its
// entries counted from 0 where a bar's count from 1: a view it lacks leaves
// it without a choice, where a bar's box shows its first view.
TEST_F(CommandBarComboTest, AFormsViewsBoxCountsItsEntriesFromZero) {
  fakes.namedViews = std::vector<std::string>{"By Company", "Quorvel", "Phone List"};
  auto folder = FakeObject::Make("MAPIFolder");
  folder->With("DefaultMessageClass", Variant("IPM.Task"));
  // "Phone List" is the third name, so it has index 2 on the form and 3 on the bar. For "Missing"
  // the form's index is -1 and the name asked for still goes to the view control, while the bar
  // moves to its first view and applies that.
  struct Case {
    std::string view;
    long formIndex;
    std::string formShown;
    long barIndex;
    std::string barShown;
  } cases[] = {{"", 1, "Quorvel", 2, "Quorvel"},
               {"phone list", 2, "phone list", 3, "phone list"},
               {"Missing", -1, "Missing", 1, "By Company"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    auto form = std::make_shared<forms::ComboBox>("cboViews");
    // Hides the fixture's bar inside the loop; AddCombo still puts the box on the fixture's.
    auto bar = AddCombo("Views");
    for (const bool onForm : {true, false}) {
      const Variant combo = onForm ? V(form) : V(bar);
      // Each box gets a fresh control that starts at "old", so what the form's box applied cannot
      // pass for the work of the bar's.
      auto viewControl = FakeObject::Make("ViewCtl");
      viewControl->With("View", Variant("old"));
      Variant folderVar = V(folder);
      std::string view = c.view;
      builders.FillViewsCombo(combo, folderVar, view, V(viewControl));
      EXPECT_EQ(GetMember(combo, "ListCount").ToLong(), 3);
      EXPECT_EQ(GetMember(combo, "ListIndex").ToLong(), onForm ? c.formIndex : c.barIndex);
      EXPECT_EQ(viewControl->Value("View").ToString(), onForm ? c.formShown : c.barShown);
    }
    EXPECT_EQ(bar->Entries(), (std::vector<std::string>{"By Company", "Quorvel", "Phone List"}));
  }
}

TEST_F(CommandBarComboTest, TheWrapperOfAClassIsFoundInAnyCase) {
  auto multiPage = FakeObject::Make("clsMultiPage");
  // Another wrapper comes first, so the search has to pass over it and cannot succeed by returning
  // the first member.
  ownerControls->Add(V(FakeObject::Make("clsComboBox")));
  ownerControls->Add(V(multiPage));
  EXPECT_EQ(ComboBuilders::GetObjectByTypeName(V(owner), "clsmultipage").AsObject(), multiPage);
  EXPECT_FALSE(ComboBuilders::GetObjectByTypeName(V(owner), "clsNothing").HoldsObject());
}

TEST_F(CommandBarComboTest, AnActivityFieldIsShownInItsBox) {
  // The box is put on a bar by hand and not through AddCombo, because the call has to find it by
  // itself. The item's inspector, set up below, leads to the bars of this window.
  auto activityBar = window->Bars()->Add("Quorvel Activity");
  auto combo = CallMember(GetMember(Variant(std::static_pointer_cast<Object>(activityBar)), "Controls"), "Add",
                          {Variant::Long(4)});
  LetMember(combo, "Tag", Variant("QV Regarding"));
  auto inspector = FakeObject::Make("Inspector");
  inspector->With("CommandBars", Variant(std::static_pointer_cast<Object>(window->Bars())));
  item->With("GetInspector", V(inspector));
  // Filled in by the call: it stays Nothing while the item lacks the property and holds the box
  // afterwards.
  Variant found = Variant::Nothing();
  builders.SetupDropDownCombo(V(owner), found, "qvRegarding", "QV Regarding");
  EXPECT_FALSE(found.HoldsObject()) << "an item without the property leaves the box alone";
  // Storing the name, even with an empty text, is what makes HasUserProperty answer true.
  fakes.fieldValues["qvRegarding"] = "";
  builders.SetupDropDownCombo(V(owner), found, "qvRegarding", "QV Regarding");
  ASSERT_TRUE(found.HoldsObject());
  EXPECT_EQ(GetMember(found, "Text").ToString(), "") << "an empty value leaves the text";
  fakes.fieldValues["qvRegarding"] = "Renewal";
  builders.SetupDropDownCombo(V(owner), found, "qvRegarding", "QV Regarding");
  EXPECT_EQ(GetMember(found, "Text").ToString(), "Renewal");
}

}  // namespace
}  // namespace qv::modCommandBar
