// A written item telling the window of its associated item, and control
// events reaching a form script's bridge.
#include "addin/controls/control_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::controls {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// Knows exactly one open item. The lookup compares object identity, so a second object with the
// same type name counts as not open and yields Nothing. The bool argument is left untouched.
struct EventsOpenItems : runtime::OpenItems {
  Variant item;
  Variant wrapper = Variant::Nothing();
  Variant WrapperOf(const Variant& asked, bool&) override {
    return asked.AsObject() == item.AsObject() ? wrapper : Variant::Nothing();
  }
};

// Maps one folder to its alias, again by identity. Any other folder gives an empty string.
struct EventsAliases : runtime::FolderAliases {
  Variant folder;
  std::string alias;
  std::string GetAliasByFolder(const Variant& asked) override {
    return asked.AsObject() == folder.AsObject() ? alias : std::string();
  }
};

// Folder classes by "first|second".
struct EventsFolderClasses : inspectors::FolderClassesByAlias {
  std::vector<std::pair<std::string, Variant>> classes;
  std::vector<std::string> asked;
  // Each question is noted before the search, so a test can check the order and number of lookups,
  // including those that find nothing. An empty second part still leaves the bar, as in "Contacts
  // to Companies|".
  Variant FolderClassByAlias(const std::string& first, const std::string& second) override {
    asked.push_back(first + "|" + second);
    for (const auto& [key, folderClass] : classes) {
      if (key == first + "|" + second) return folderClass;
    }
    return Variant::Nothing();
  }
};

// The folders used here have different type names, so the type name a listener hears shows which
// folder class was chosen.
Variant FolderClassWith(const Variant& folder) {
  auto folderClass = runtime::test::FakeFolderClass::Make();
  folderClass->With("Folder", folder);
  return Variant(ObjectPtr(folderClass));
}

class ItemChangeEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The written alias can be reached in two ways: from the Alias of its wrapper, or from the
    // bare item through Parent and the folder's alias.
    writtenItem->With("Parent", Variant(ObjectPtr(writtenFolder)));
    written->With("GetClassItem", Variant(ObjectPtr(writtenItem))).With("Alias", Variant("Contacts to Companies"));
    window->With("GetClassItem", Variant(ObjectPtr(company))).With("Alias", Variant("Companies"));
    window->With("ControlEvents", Variant(ObjectPtr(held)));
    open.item = Variant(ObjectPtr(company));
    open.wrapper = Variant(ObjectPtr(window));
    aliases.folder = Variant(ObjectPtr(writtenFolder));
    aliases.alias = "Contacts to Companies";
    for (int i = 0; i < 2; ++i) {
      auto listener = std::make_shared<ControlEventObject>();
      // The handler writes its index and the type names of both arguments, such as
      // "0:CompaniesFolder,CompaniesFolder", so one string shows who heard and what was passed.
      // Both arguments have to be objects, since their type names are read.
      connections.push_back(listener->Events().On("ItemChangeEvent", [this, i](Args& a) {
        heard.push_back(std::to_string(i) + ":" + a[0].AsObject()->TypeName() + "," + a[1].AsObject()->TypeName());
      }));
      listeners.push_back(listener);
    }
    // The window already holds this collection, so members added now are seen through it. The
    // failing member sits between the two listeners: listener 1 hears something only if the loop
    // carries on past the failure.
    held->Add(Variant(ObjectPtr(listeners[0])));
    held->Add(Variant(ObjectPtr(FakeObject::Make("clsControlEvents"))));  // its ItemChange fails
    held->Add(Variant(ObjectPtr(listeners[1])));
  }

  FakePtr writtenFolder = FakeObject::Make("MAPIFolder");
  FakePtr writtenItem = FakeObject::Make("PostItem");
  FakePtr written = FakeWrapper::Make("clsAssociations");
  FakePtr company = FakeObject::Make("ContactItem");
  FakePtr window = FakeWrapper::Make("clsContactItem");
  FakePtr associationFolder = FakeObject::Make("AssociationFolder");
  FakePtr companiesFolder = FakeObject::Make("CompaniesFolder");
  std::shared_ptr<Collection> held = Collection::Create();
  std::vector<std::shared_ptr<ControlEventObject>> listeners;
  std::vector<Connection> connections;
  std::vector<std::string> heard;
  EventsOpenItems open;
  EventsAliases aliases;
  EventsFolderClasses folderClasses;
  // Declared after the three objects it is built from, because members are initialised in
  // declaration order. SetUp and the tests change those objects later and rely on the changes
  // counting, so it has to work on them and not on copies.
  ItemChangeEvents events{{open, aliases, folderClasses}};
};

// Both keys are on offer here. The joined key, window alias first and written alias second, has to
// win over the written alias alone, so CompaniesFolder is heard and AssociationFolder is not. The
// folder arrives as both arguments of the event.
TEST_F(ItemChangeEventsTest, EveryControlEventObjectOfTheAssociatedWindowHearsTheFolderOfTheJoiningClass) {
  folderClasses.classes = {{"Companies|Contacts to Companies", FolderClassWith(Variant(ObjectPtr(companiesFolder)))},
                           {"Contacts to Companies|", FolderClassWith(Variant(ObjectPtr(associationFolder)))}};
  // The associated item given as its wrapper, as the write handler hands it.
  events.ControlEvents(Variant(ObjectPtr(written)), Variant(ObjectPtr(window)));
  EXPECT_EQ(heard, (std::vector<std::string>{"0:CompaniesFolder,CompaniesFolder", "1:CompaniesFolder,CompaniesFolder"}))
      << "a failing member stops none of the others";
}

TEST_F(ItemChangeEventsTest, WithoutAJoiningClassTheWrittenItemsOwnAliasGivesTheFolder) {
  folderClasses.classes = {{"Contacts to Companies|", FolderClassWith(Variant(ObjectPtr(associationFolder)))}};
  events.ControlEvents(Variant(ObjectPtr(written)), Variant(ObjectPtr(company)));
  EXPECT_EQ(heard,
            (std::vector<std::string>{"0:AssociationFolder,AssociationFolder", "1:AssociationFolder,AssociationFolder"}));
  // The joined key is asked first and the single alias only after it fails. Two questions for two
  // listeners also show that the folder is looked up once per change, not once per listener.
  EXPECT_EQ(folderClasses.asked, (std::vector<std::string>{"Companies|Contacts to Companies", "Contacts to Companies|"}));
}

// The bare item has no Alias member, only Parent. Its folder gives "Contacts to Companies", which
// leads to the same folder class as before, and both listeners hear it.
TEST_F(ItemChangeEventsTest, ABareWrittenItemTakesTheAliasOfItsFolder) {
  folderClasses.classes = {{"Contacts to Companies|", FolderClassWith(Variant(ObjectPtr(associationFolder)))}};
  events.ControlEvents(Variant(ObjectPtr(writtenItem)), Variant(ObjectPtr(company)));
  EXPECT_EQ(heard.size(), 2U);
}

// Each step takes one part away and leaves the others in place, so silence can only come from that
// part. The list of heard events is never cleared, so it has to stay empty through all the steps.
TEST_F(ItemChangeEventsTest, NothingIsToldWhenAPartIsMissing) {
  folderClasses.classes = {{"Contacts to Companies|", FolderClassWith(Variant(ObjectPtr(associationFolder)))}};
  const Variant writtenWrapper{ObjectPtr(written)};
  const Variant companyItem{ObjectPtr(company)};
  events.ControlEvents(Variant::Nothing(), companyItem);
  events.ControlEvents(writtenWrapper, Variant::Nothing());
  events.ControlEvents(Variant(ObjectPtr(FakeWrapper::Make("clsAssociations"))), companyItem) /* no item */;
  // Has the type name of the open company but is another object, so the lookup by identity finds
  // no window.
  events.ControlEvents(writtenWrapper, Variant(ObjectPtr(FakeObject::Make("ContactItem")))) /* not open */;
  EXPECT_TRUE(heard.empty());

  folderClasses.classes.clear();  // no folder class for the alias
  events.ControlEvents(writtenWrapper, companyItem);
  EXPECT_TRUE(heard.empty());

  // The folder class is put back first. Otherwise the silence below could come from the missing
  // class instead of the window without ControlEvents.
  folderClasses.classes = {{"Contacts to Companies|", FolderClassWith(Variant(ObjectPtr(associationFolder)))}};
  auto mailWindow = FakeWrapper::Make("clsMailItem");  // keeps no control-event objects
  mailWindow->With("Alias", Variant("E-Mail"));
  open.wrapper = Variant(ObjectPtr(mailWindow));
  events.ControlEvents(writtenWrapper, companyItem);
  EXPECT_TRUE(heard.empty());
}

TEST(ControlEventObjectTest, ItemChangeRaisesItsEventWithTheSameTwoObjectsAndKeepsItsControl) {
  auto events = std::make_shared<ControlEventObject>();
  const Variant object{ObjectPtr(events)};
  const Variant control{ObjectPtr(FakeObject::Make("ComboBox"))};
  Args none;
  // The property takes no arguments of its own, so the argument list is empty and the control
  // travels as the assigned value.
  Target(object).Set("Control", none, control);
  EXPECT_EQ(GetMember(object, "Control").AsObject(), control.AsObject());
  std::vector<Variant> heard;
  Connection sink = events->Events().On("ItemChangeEvent", [&](Args& a) { heard = {a[0], a[1]}; });
  const Variant wrapper{ObjectPtr(FakeWrapper::Make("clsContactItem"))};
  const Variant folder{ObjectPtr(FakeObject::Make("MAPIFolder"))};
  CallMember(object, "ItemChange", {wrapper, folder});
  // Stops the test if the event was not raised, since indexing the empty vector below would be
  // undefined.
  ASSERT_EQ(heard.size(), 2U);
  EXPECT_EQ(heard[0].AsObject(), wrapper.AsObject());
  EXPECT_EQ(heard[1].AsObject(), folder.AsObject());
}

// An event travels from the control wrapper to its ParentItemClass, from there through
// ScriptControl to the bridge, and on to the target's RaiseTrigger. SetUp builds every link except
// ScriptControl, which each test sets itself, to the bridge or to Nothing.
class RaiseControlEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    combo->With("Name", Variant("cboCompany"));
    // The flag is read on each call, so a test can switch to failure midway. A failing call raises
    // before anything is recorded. A successful one leaves "name|event|value".
    target->WithGetter("RaiseTrigger", [this](Args& a) {
      if (failing) Raise(err::InvalidCall, "Script");
      triggers.push_back(a[0].ToString() + "|" + a[1].ToString() + "|" + a[2].ToString());
      return Variant();
    });
    Args none;
    Target(bridgeObject).Set("SetObject", none, Variant(ObjectPtr(target)));
    Target(bridgeObject).Set("ParentItemClass", none, Variant(ObjectPtr(itemWrapper)));
    controlWrapper->With("GetClassItem", Variant(ObjectPtr(combo))).With("ParentItemClass", Variant(ObjectPtr(itemWrapper)));
  }
  // The bridge and the item wrapper hold each other.
  void TearDown() override { bridge->parentItemClass = Variant::Nothing(); }

  FakePtr combo = FakeObject::Make("ComboBox");
  FakePtr target = FakeObject::Make("FormScript");
  FakePtr itemWrapper = FakeWrapper::Make("clsContactItem");
  FakePtr controlWrapper = FakeWrapper::Make("clsComboBox");
  std::shared_ptr<ScriptEventBridge> bridge = std::make_shared<ScriptEventBridge>();
  // Built from the bridge pointer, so it must stay declared after it.
  Variant bridgeObject{ObjectPtr(bridge)};
  std::vector<std::string> triggers;
  bool failing = false;
};

TEST_F(RaiseControlEventTest, AnEventReachesTheScriptsTargetThroughTheItemWrappersBridge) {
  itemWrapper->With("ScriptControl", bridgeObject);
  RaiseControlEvent(Variant(ObjectPtr(controlWrapper)), "Change", Variant::Missing());
  RaiseControlEvent(Variant(ObjectPtr(controlWrapper)), "KeyPress", Variant::Long(13));
  // A missing value turns into empty text, which leaves the trailing bar of "cboCompany|Change|".
  // The Long 13 turns into "13".
  EXPECT_EQ(triggers, (std::vector<std::string>{"cboCompany|Change|", "cboCompany|KeyPress|13"}));
  // The target assigned through SetObject is read back under the name GetClassItem.
  EXPECT_EQ(GetMember(bridgeObject, "GetClassItem").AsObject(), ObjectPtr(target));
  EXPECT_EQ(GetMember(bridgeObject, "ParentItemClass").AsObject(), ObjectPtr(itemWrapper));

  failing = true;  // the script's failure goes back to the raiser, which passes it over
  EXPECT_EQ(ErrorNumberOf([&] { bridge->RaiseScriptEvent("cboCompany", "Click", Variant()); }), err::InvalidCall);
  // Needs no expectation of its own: an error escaping from this call would fail the test.
  RaiseControlEvent(Variant(ObjectPtr(controlWrapper)), "Click", Variant());
}

// The chain is cut in three places: an item wrapper without a bridge, a control wrapper without an
// item wrapper, and no control wrapper at all. Each call has to return without an error and
// without a trigger.
TEST_F(RaiseControlEventTest, WithoutABridgeOrAnItemWrapperAnEventReachesNoScript) {
  itemWrapper->With("ScriptControl", Variant::Nothing());
  RaiseControlEvent(Variant(ObjectPtr(controlWrapper)), "Change", Variant());
  auto orphan = FakeWrapper::Make("clsTextBox");
  orphan->With("GetClassItem", Variant(ObjectPtr(combo))).With("ParentItemClass", Variant::Nothing());
  RaiseControlEvent(Variant(ObjectPtr(orphan)), "Change", Variant());
  RaiseControlEvent(Variant::Nothing(), "Change", Variant());
  EXPECT_TRUE(triggers.empty());
}

}  // namespace
}  // namespace qv::controls
