// The association wrapper's own behaviour on the common road, over the
// client's own items and windows: the links a new item arrives with, the
// changes it hears, the saves it refuses and the link fields it rebuilds,
// and xVerifyAssociation.
#include "addin/items/association_wrapper.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/items/item_wrapper.h"
#include "addin/items/item_wrappers.h"
#include "addin/items/tests/road_handlers.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/links.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::items {
namespace {

// The common handlers, writing down the calls the road makes, and the
// Outlook links the item held when SetAssociated looked at it.
struct AssocRoadHandlers : test::RoadHandlers {
  // Starts at -1 so that a SetAssociated that never ran cannot be mistaken for one that found zero
  // links.
  long linksAtSetAssociated = -1;
  AssocRoadHandlers() {
    // These names are kept out of the record, because the tests compare whole call lists and would
    // otherwise have to spell out the routine traffic of opening, saving and closing.
    unrecorded = {"CommonAssociatedProperty",
                  "CommonAssociatedOpenEvent",
                  "AssociationItemOpen",
                  "SearchFormItemOpen",
                  "ItemWasSaved",
                  "NewWindowWrapper",
                  "WriteQvUserName",
                  "CommonSaveEventHandler",
                  "CommonSendEventHandler",
                  "CommonCloseEventHandler",
                  "DropUnopenedWrapper",
                  "MapItemControls",
                  "NewCommandBar",
                  "InitializeMultiPage",
                  "DoEvents"};
    // Runs at the moment SetAssociated is called and reads the count through the wrapper's own
    // item, so it shows the links as they stood then. The lambda holds this object's address, so
    // the handlers must stay where they were built.
    effects["SetAssociated"] = [this](const Variant& w) {
      linksAtSetAssociated = GetMember(GetMember(GetMember(w, "GetClassItem"), "Links"), "Count").ToLong();
    };
  }
};

struct AssocFakeLinks : AssociationWrapperLinks {
  // The row count and the key list are set independently, so a test can make them disagree, such
  // as two rows with only "K1;" listed.
  long rows = 2;
  std::string list = "K1;K2;";
  std::map<std::string, std::string> searchKeys;  // by EntryID
  int rebuilds = 0;
  bool rebuildLowersFlag = true;
  long LinkedItemCount(const Variant&) override { return rows; }
  std::string LinkList(const Variant&) override { return list; }
  // Lowers the flag through the wrapper's member, as the caller expects of a rebuild, so a test
  // can see the mark gone after the save.
  void RebuildLinkFields(const Variant& wrapper) override {
    ++rebuilds;
    if (rebuildLowersFlag) LetMember(wrapper, "UpdateLinks", Variant(false));
  }
  // An EntryID without an entry answers with an empty key, because the map's operator[] creates it
  // on the spot.
  std::string SearchKey(const Variant& item) override { return searchKeys[GetMember(item, "EntryID").ToString()]; }
};

struct AssocFakeDesign : FormDesignMode {
  bool designing = false;
  bool FormInDesignMode(const Variant&) override { return designing; }
};

struct AssocFakeSides : AssociationSides {
  std::map<std::string, std::vector<std::string>> sides;  // association alias -> entity aliases
  std::map<std::string, std::vector<std::string>> keys;   // entity alias -> keys of its items
  bool raises = false;
  // The error is raised before the lookup. An alias that was not set up answers with an empty
  // list, meaning a folder without two sides.
  std::vector<std::string> SidesOf(const std::string& alias) override {
    if (raises) Raise(91, "clsFolders", "Object variable not set");
    return sides[alias];
  }
  bool FolderHoldsKey(const std::string& alias, const std::string& key) override {
    for (const auto& k : keys[alias]) {
      if (k == key) return true;
    }
    return false;
  }
};

class AssociationWrapperTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Registers the behaviour under the name that Open later asks the factory for, so it has to
    // happen before the first window opens.
    classes.Use("clsAssociations", behaviour);
  }
  // The item's window opens with an association wrapper of the alias.
  bool Open(const outlook::ItemPtr& item) {
    // Display raises NewInspector, and the handler builds the wrapper inside that event. ItemID
    // and Alias are set first because SetAssociationObject hands over the window and starts the
    // wrapper's work on it.
    hook_ = session->InspectorList()->Events().On("NewInspector", [this](Args& a) {
      wrapper = factory.NewItemWrapper("clsAssociations");
      LetMember(wrapper, "ItemID", Variant(std::string("ID1")));
      LetMember(wrapper, "Alias", Variant(std::string("Contact Associations")));
      Target(wrapper).Set("SetAssociationObject", a[0]);
    });
    const bool opened = item->Display() != nullptr;
    // Each Open connects its own handler. Left connected, it would build another wrapper for the
    // next window and overwrite the one under test.
    hook_.Disconnect();
    return opened;
  }
  // The cast is unchecked, so call this only after Open has put a wrapper in place.
  ItemWrapper& Wrapper() { return static_cast<ItemWrapper&>(Target(wrapper)); }
  // A new association item linking `links` saved contacts.
  outlook::ItemPtr NewAssociation(int linked) {
    auto item = NewItem(outlook::olContactItem);
    // The contacts are saved but the association item is not. These are the item's own Outlook
    // links and do not alter the row count that the fake links report.
    for (int i = 0; i < linked; ++i) item->LinkList()->Add(Variant(SavedContact("Linked " + std::to_string(i))));
    return item;
  }
  // Another association wrapper, as a caller hands it in.
  static Variant FakeOther(const outlook::ItemPtr& item, const std::string& alias) {
    // Carries just the two members set here: the item, and the alias used to look up the sides.
    auto other = runtime::test::FakeWrapper::Make("clsAssociations");
    other->With("GetClassItem", Variant(std::static_pointer_cast<Object>(item))).With("Alias", Variant(alias));
    return Variant(std::static_pointer_cast<Object>(other));
  }
  // The event is raised by hand, so the spelling of the name reaches the wrapper exactly as given
  // and no field has to be changed.
  void RaiseChange(const outlook::ItemPtr& item, const std::string& name, bool custom = false) {
    Args args{Variant(name)};
    item->Events().Raise(custom ? "CustomPropertyChange" : "PropertyChange", args);
  }
  // Raises the item's Write: whether it was cancelled.
  bool RaiseWrite(const outlook::ItemPtr& item) {
    // Write carries its cancel flag as the first argument. It starts false, and a handler refuses
    // the save by setting it to true in place.
    Args args{Variant(false)};
    item->Events().Raise("Write", args);
    return args[0].ToBool();
  }

  // Declaration order matters from here on: the behaviour takes the fakes above it, the neighbours
  // take handlers, tracer and classes, and the factory takes the neighbours. Destruction runs in
  // reverse, so the wrapper goes before what it works with.
  AssocRoadHandlers handlers;
  AssocFakeLinks links;
  AssocFakeDesign design;
  AssocFakeSides sides;
  AssociationWrapperBehaviour behaviour{{links, design, sides}};
  modQVL::ExecutionLog tracer;
  ItemClassBehaviours classes;
  ItemWrapperNeighbours neighbours{handlers, handlers, handlers, handlers, handlers, handlers, tracer, classes};
  ItemWrappers factory{neighbours};
  Variant wrapper = Variant::Nothing();

 private:
  Connection hook_;
};

TEST_F(AssociationWrapperTest, ANewItemLosesItsOutlookLinksOnceTheAssociatedItemWasFoundAndAStoredOneKeepsThem) {
  OpenExplorer();
  // The new item starts with three links and ends with none, while SetAssociated still saw three;
  // that proves the removal comes after it. The stored item goes through the same opening and
  // keeps its three.
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "new");
    auto item = NewAssociation(3);
    if (stored) item->Save();
    ASSERT_TRUE(Open(item));
    EXPECT_EQ(handlers.linksAtSetAssociated, 3) << "SetAssociated reads them first";
    EXPECT_EQ(item->LinkList()->Count(), stored ? 3 : 0);
    EXPECT_TRUE(Wrapper().openEvent);
    EXPECT_FALSE(Wrapper().itemChanged) << "the removal is no user edit";
  }
}

TEST_F(AssociationWrapperTest, UnReadIsNotHeardAndLinksMarkAStoredItemForRebuilding) {
  OpenExplorer();
  // Names match regardless of case. "Links" is heard on a new item too but marks only a stored one
  // for rebuilding, and the last row shows that a user property called UnRead is heard although
  // the built-in one is not.
  const struct {
    const char* name;
    bool stored;
    bool heard;
    bool updateLinks;
    bool custom = false;
  } cases[] = {
      {"UnRead", true, false, false}, {"unread", true, false, false}, {"Links", false, true, false},
      {"Links", true, true, true},    {"links", true, true, true},    {"Mileage", true, true, false},
      {"UnRead", true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.stored ? " stored" : " new") + (c.custom ? " user property" : ""));
    auto item = NewAssociation(0);
    if (c.stored) item->Save();
    ASSERT_TRUE(Open(item));
    // Drops what opening the window recorded, so the comparison covers this one change.
    handlers.calls.clear();
    RaiseChange(item, c.name, c.custom);
    EXPECT_EQ(Wrapper().itemChanged, c.heard);
    EXPECT_EQ(Wrapper().updateLinks, c.updateLinks);
    // Field logging comes before the common handler, and both get the name as it was raised, not
    // in a normalised spelling.
    const std::vector<std::string> heard{"LogFieldChanges:" + std::string(c.name),
                                         "CommonPropertyChangeEventHandler:" + std::string(c.name)};
    EXPECT_EQ(handlers.calls, c.heard ? heard : std::vector<std::string>{});
  }
}

TEST_F(AssociationWrapperTest, TheSaveWaitsForTwoLinkedItemsAndRebuildsAShortOrChangedLinkList) {
  OpenExplorer();
  // A save needs two rows, and the list is rebuilt when it holds fewer than two keys: "K1;" with
  // two rows is rebuilt, "K1;K2;" is not unless updateLinks is set. A form being designed passes
  // with no rows and skips the shared write handler. Without edit rights the permission message
  // appears alone, though that row has no linked items either.
  const struct {
    const char* what;
    long rows;
    std::string list;
    bool updateLinks;
    bool designing;
    bool mayModify;
    bool cancelled;
    const char* message;  // nullptr: none
    int rebuilds;
    bool sharedWrite;
  } cases[] = {
      {"no linked item", 0, "K0;", false, false, true, true, kAssociationIncomplete, 0, false},
      {"one linked item", 1, "K0;K1;", false, false, true, true, kAssociationIncomplete, 0, false},
      {"two, listed", 2, "K0;K1;K2;", false, false, true, false, nullptr, 0, true},
      {"two keys listed", 2, "K1;K2;", false, false, true, false, nullptr, 0, true},
      {"one key listed", 2, "K1;", false, false, true, false, nullptr, 1, true},
      {"nothing listed", 2, "", false, false, true, false, nullptr, 1, true},
      {"links changed", 2, "K1;K2;", true, false, true, false, nullptr, 1, true},
      {"form being designed", 0, "", false, true, true, false, nullptr, 0, false},
      {"no right to edit", 0, "", false, false, false, true, "Sorry, you do not have permissions to edit this item!", 0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    links.rows = c.rows;
    links.list = c.list;
    links.rebuilds = 0;
    design.designing = c.designing;
    handlers.mayModify = c.mayModify;
    handlers.boxes.clear();
    auto item = NewAssociation(0);
    item->Save();
    ASSERT_TRUE(Open(item));
    item->SetField("Mileage", Variant(std::string("changed")));
    // Set after the edit, so the flag has the row's value whatever the edit did to it.
    Wrapper().updateLinks = c.updateLinks;
    handlers.calls.clear();

    EXPECT_EQ(RaiseWrite(item), c.cancelled);
    if (c.message) {
      EXPECT_EQ(handlers.boxes, std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(handlers.boxes.empty());
    }
    EXPECT_EQ(links.rebuilds, c.rebuilds);
    // Looks at the flag only in rows that rebuild; the others satisfy it trivially.
    EXPECT_FALSE(Wrapper().updateLinks && c.rebuilds > 0) << "the rebuild lowers the mark";
    bool shared = false;
    // Searches for the name instead of comparing the full list, since other calls may be recorded
    // around it.
    for (const auto& call : handlers.calls) shared = shared || call == "CommonWriteEventHandler";
    EXPECT_EQ(shared, c.sharedWrite);
    if (c.cancelled) {
      EXPECT_FALSE(Wrapper().itemChanged) << "a refused save leaves nothing changed";
    }
  }
}

TEST_F(AssociationWrapperTest, ANewItemBecomesStoredOnlyOnceItLinksTwoItems) {
  OpenExplorer();
  // One row is below the two a save needs, so the first Save is refused and the item gets no
  // EntryID.
  links.rows = 1;
  auto item = NewAssociation(0);
  ASSERT_TRUE(Open(item));
  EXPECT_TRUE(Wrapper().newItem);
  item->Save();
  EXPECT_TRUE(item->EntryId().empty()) << "refused: nothing stored";
  EXPECT_TRUE(Wrapper().newItem) << "still to be written for the first time";
  links.rows = 2;
  // Leaves out the refused attempt, so the list below belongs to the successful save alone.
  handlers.calls.clear();
  item->Save();
  EXPECT_FALSE(item->EntryId().empty());
  EXPECT_FALSE(Wrapper().newItem);
  // The exact order of a first save: the shared write handler runs first, then the new ID is
  // written, then the relationship, and the history last.
  EXPECT_EQ(handlers.calls,
            (std::vector<std::string>{"CommonWriteEventHandler", "WriteNewItemID", "AssociationRelationship",
                                      "WriteFirstSaveHistory"}));
}

TEST_F(AssociationWrapperTest, AReadOnlyOrDesignedWindowIsLeftToTheClient) {
  OpenExplorer();
  const struct {
    const char* what;
    bool readOnly;
    bool designing;
  } cases[] = {{"read-only", true, false}, {"in form design", false, true}, {"ordinary", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    links.rows = 0;  // a save that is checked is refused
    handlers.boxes.clear();
    auto item = NewAssociation(0);
    item->Save();
    ASSERT_TRUE(Open(item));
    auto window = item->GetInspector();
    // The states are set once the window is open, so the wrapper has to look at them when Write or
    // Close arrives and cannot rely on what it saw at opening.
    window->SetReadOnly(c.readOnly);
    window->SetDesignMode(c.designing);
    // The design-mode fake does not look at the window, so both have to be told the same.
    design.designing = c.designing;
    item->SetField("Mileage", Variant(std::string("changed")));
    // One value drives the expectations below: an ordinary window has its save refused with one
    // box and its close handed on, and the other two have neither.
    const bool plain = !c.readOnly && !c.designing;
    EXPECT_EQ(RaiseWrite(item), plain) << "only an ordinary window's save is checked";
    EXPECT_EQ(handlers.boxes.size(), plain ? 1u : 0u);
    handlers.calls.clear();
    Args cancel{Variant(false)};
    item->Events().Raise("Close", cancel);
    bool handedOn = false;
    for (const auto& call : handlers.calls) handedOn = handedOn || call == "SaveAndCloseInspector";
    EXPECT_EQ(handedOn, plain) << "SaveAndCloseInspector only for an ordinary window";
    // Close itself is not cancelled in any of the rows, even where it is handed on.
    EXPECT_FALSE(cancel[0].ToBool());
  }
}

TEST_F(AssociationWrapperTest, VerifyAssociationFindsAnItemOnEachSide) {
  OpenExplorer();
  auto own = NewAssociation(0);
  own->Save();
  ASSERT_TRUE(Open(own));
  // Gives the wrapper's own item the key OWN, which is also placed in the Contacts folder below. A
  // check that forgot to skip it would count the item as its own contact.
  links.searchKeys[own->EntryId()] = "OWN";
  sides.sides["Contact Associations"] = {"Contacts", "Companies"};
  sides.keys["Contacts"] = {"C1", "OWN"};
  sides.keys["Companies"] = {"A1"};
  // In "OWN;A1;" the company side is met by A1, but OWN is skipped and no contact remains, so the
  // answer is false. "C1;A1;" passes for Contact Associations and fails for Contacts, which has no
  // sides set up. An item never stored is accepted even with an empty list and no sides.
  const struct {
    const char* what;
    std::string list;
    bool stored;
    std::string alias;
    bool verdict;
  } cases[] = {
      {"a contact and a company", "OWN;C1;A1;", true, "Contact Associations", true},
      {"the company first", "A1;C1;", true, "Contact Associations", true},
      {"two contacts", "OWN;C1;C1;", true, "Contact Associations", false},
      {"its own key does not count", "OWN;A1;", true, "Contact Associations", false},
      {"nothing linked", "", true, "Contact Associations", false},
      {"a folder without two sides", "C1;A1;", true, "Contacts", false},
      {"an item never stored", "", false, "Contacts", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fake answers with this list whichever item is asked about, so each row must set it
    // before the call.
    links.list = c.list;
    auto otherItem = NewAssociation(0);
    if (c.stored) otherItem->Save();
    auto other = FakeOther(otherItem, c.alias);
    EXPECT_EQ(CallMember(wrapper, "xVerifyAssociation", {other}).ToBool(), c.verdict);
  }
  // The list holds one key for each side and would pass, so the false answer below comes from the
  // raised error. The error does not reach the caller; it ends in one box that opens with the
  // member's name.
  sides.raises = true;
  links.list = "C1;A1;";
  auto stored = NewAssociation(0);
  stored->Save();
  handlers.boxes.clear();
  EXPECT_FALSE(CallMember(wrapper, "xVerifyAssociation", {FakeOther(stored, "Contact Associations")}).ToBool());
  ASSERT_EQ(handlers.boxes.size(), 1u);
  EXPECT_EQ(handlers.boxes[0].rfind("xVerifyAssociation - ", 0), 0u) << handlers.boxes[0];
}

}  // namespace
}  // namespace qv::items
