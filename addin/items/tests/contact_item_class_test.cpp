// The contact wrapper's own behaviour on the common road, over the client's
// own contacts and windows, with every neighbour a fake that writes down
// what it was asked, in order.
#include "addin/items/contact_item_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/items/item_wrapper.h"
#include "addin/items/item_wrappers.h"
#include "addin/runtime/execution_log.h"
#include "platform/automation/error.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::items {
namespace {

// The common road's handlers and the contact's own neighbours in one, each
// call noted in `calls`.
struct ContactRoadFakes : ItemOpenEvents,
                          ItemChangeEvents,
                          ItemWriteEvents,
                          ItemCloseEvents,
                          ItemWindowParts,
                          runtime::MessageBoxes,
                          ContactFolderClasses,
                          ContactParameters,
                          inspectors::ContactNameParser,
                          ContactFormDesign,
                          ContactCurrentUser,
                          links::AssociationLinkFields,
                          inspectors::AssociationItems,
                          ContactStoredLinks,
                          ContactCloseScript {
  std::vector<std::string> calls;
  std::vector<std::string> boxes;
  // The item the window is opened from (Associated), Nothing for none.
  Variant openedFrom = Variant::Nothing();
  // Default field by folder alias; an alias that is not listed answers nullopt, which stands for a
  // folder set without a class of that alias.
  std::map<std::string, std::string> defaultFields;
  bool defaultFileAsAction = false;
  // An alias that is not listed reads as false, so no user is linked unless a test asks for it.
  std::map<std::string, bool> linkUsers;
  std::vector<std::string> parserStyles;
  bool designing = false;
  Variant currentUser = Variant::Nothing();
  // Not empty by default, so a changed contact counts as already carrying links and a test sees no
  // rebuild it did not ask for.
  std::string storedLinks = "key;";
  std::vector<inspectors::AssociationItemRequest> associations;
  bool writeItemRaises = false;
  // The user's answer to the close question, and the form script's run.
  std::int32_t closeAnswer = 7;
  // Missing by default, which leaves the user's own answer to decide the close.
  Outcome scriptOutcome = Outcome::Missing;
  Variant scriptResult;
  std::vector<bool> scriptSaves;

  // The common road.
  bool SetAssociated(const Variant& w) override {
    calls.push_back("SetAssociated");
    // The item goes on the wrapper itself, where the contact's open handling can find it; a test
    // must therefore set openedFrom before it opens the window.
    if (openedFrom.IsObject() && !openedFrom.IsNothing()) Target(w).Set("Associated", openedFrom);
    return true;
  }
  Variant CommonAssociatedProperty(const Variant&, const Variant& associated) override { return associated; }
  void CommonOpenEventHandler(const Variant&) override { calls.push_back("CommonOpenEventHandler"); }
  bool CommonAssociatedOpenEvent(const Variant&, const Variant&, const Variant&) override {
    calls.push_back("CommonAssociatedOpenEvent");
    return true;
  }
  bool AssociationItemOpen(const Variant&, const Variant&, const Variant&) override { return true; }
  bool SearchFormItemOpen(const Variant&) override { return true; }
  bool ItemWasSaved(const Variant&) override { return true; }
  Variant NewWindowWrapper() override { return Variant::Nothing(); }
  void LogFieldChanges(const Variant&, const std::string& field) override { calls.push_back("LogFieldChanges:" + field); }
  void CommonPropertyChangeEventHandler(const std::string& name, const Variant&, Variant&) override {
    calls.push_back("CommonPropertyChangeEventHandler:" + name);
  }
  bool MessageCanModify(const Variant&) override { return true; }
  bool CommonWriteEventHandler(const Variant&, bool) override {
    calls.push_back("CommonWriteEventHandler");
    return true;
  }
  void WriteNewItemID(const Variant&) override { calls.push_back("WriteNewItemID"); }
  void WriteFirstSaveHistory(const Variant&) override { calls.push_back("WriteFirstSaveHistory"); }
  void WriteItem(const Variant&) override {
    calls.push_back("WriteItem");
    if (writeItemRaises) Raise(5, "WriteItem", "the association failed");
  }
  void AssociationRelationship(const Variant&) override { calls.push_back("AssociationRelationship"); }
  void WriteQvUserName(const Variant&) override { calls.push_back("WriteQvUserName"); }
  bool CommonSaveEventHandler(const Variant& w) override {
    calls.push_back("CommonSaveEventHandler");
    // Unlike the handlers that only log, this one really saves the wrapper's item, so the contact
    // is stored by the time the steps after it run.
    CallMember(GetMember(w, "GetClassItem"), "Save");
    return true;
  }
  void CommonSendEventHandler(const Variant&) override { calls.push_back("CommonSendEventHandler"); }
  void SaveAndCloseInspector(const Variant&) override { calls.push_back("SaveAndCloseInspector"); }
  void CommonCloseEventHandler(const Variant&) override { calls.push_back("CommonCloseEventHandler"); }
  void CloseItem(const Variant& w) override {
    calls.push_back("CloseItem");
    // Shutting the wrapper down is what lets the close test see that it has let go of its item.
    CallMember(w, "ShutDown");
  }
  void DropUnopenedWrapper(const Variant& w) override {
    calls.push_back("DropUnopenedWrapper");
    CallMember(w, "ShutDown");
  }
  void MapItemControls(const Variant&, const Variant&, const Variant&) override { calls.push_back("MapItemControls"); }
  Variant NewCommandBar() override { return Variant::Nothing(); }
  void InitializeMultiPage(const Variant&, const Variant&) override { calls.push_back("InitializeMultiPage"); }
  void DoEvents(const Variant&) override {}
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    boxes.push_back(prompt);
    // Only the close question gets the test's answer. Any other box, such as a shown error, is
    // answered 1, so closeAnswer cannot leak into it.
    return prompt == "Do you want to save changes?" ? closeAnswer : 1;
  }
  Outcome AfterItemClose(const Variant&, bool save, Variant& result) override {
    scriptSaves.push_back(save);
    // The result is written only when the script ran; for Missing and Failed the caller keeps the
    // value it passed in, and the outcome alone must decide.
    if (scriptOutcome == Outcome::Ran) result = scriptResult;
    return scriptOutcome;
  }

  // The contact's own neighbours.
  std::optional<std::string> DefaultField(const std::string& alias) override {
    auto it = defaultFields.find(alias);
    if (it == defaultFields.end()) return std::nullopt;
    return it->second;
  }
  bool DefaultFileAsAction() override { return defaultFileAsAction; }
  bool LinkUsersTo(const std::string& alias) override {
    auto it = linkUsers.find(alias);
    return it != linkUsers.end() && it->second;
  }
  void SetNameParserStyle(const std::string& alias) override { parserStyles.push_back(alias); }
  bool FormInDesignMode(const Variant&) override { return designing; }
  Variant CurrentUserEntry() override { return currentUser; }
  bool UpdateQvLinks(const Variant& item, bool noSave, bool force) override {
    // The flags become part of the entry, so tests can tell the kinds of rebuild apart: noSave
    // true with force false gives "UpdateQvLinks noSave".
    calls.push_back(std::string("UpdateQvLinks") + (noSave ? " noSave" : "") + (force ? " force" : ""));
    // A wrapper is given, for its item; the rebuild ends its UpdateLinks.
    EXPECT_EQ(item.AsObject()->TypeName(), "clsContactItem");
    LetMember(item, "UpdateLinks", Variant(false));
    return true;
  }
  Variant CreateAssociationItem(inspectors::AssociationItemRequest& request) override {
    calls.push_back("CreateAssociationItem");
    // A copy is kept, because the request belongs to the caller and the test reads it after the
    // save has returned.
    associations.push_back(request);
    return Variant::Nothing();
  }
  std::string StoredLinks(const Variant&) override { return storedLinks; }
};

// Wires the real ContactItemClass, wrappers and factory to a single ContactRoadFakes over a client
// fixture. A test sets the fakes, opens a window with OpenContact, clears the log of the opening,
// then acts on the item and reads the log and the wrapper's flags. Because one object plays all
// the neighbours, calls holds one common order across them.
class ContactItemClassTest : public outlook::testing::ClientTest {
 protected:
  // The next window opens with a contact wrapper of that alias, as the
  // routing makes it.
  bool OpenContact(const outlook::ItemPtr& item, const std::string& alias) {
    // The wrapper is made inside the event, while Display is still running. Alias and ItemID are
    // assigned before SetContactObject hands over the window, because the opening depends on the
    // alias: "Companies" and "Contacts" take different steps. The result is false when Display
    // gives no window.
    hook_ = session->InspectorList()->Events().On("NewInspector", [this, alias](Args& a) {
      wrapper = factory.NewItemWrapper("clsContactItem");
      LetMember(wrapper, "ItemID", Variant(std::string("ID1")));
      LetMember(wrapper, "Alias", Variant(alias));
      Target(wrapper).Set("SetContactObject", a[0]);
    });
    const bool shown = item->Display() != nullptr;
    // Disconnected at once, so that a window opened later cannot replace the wrapper the test is
    // looking at.
    hook_.Disconnect();
    return shown;
  }
  // Valid only after OpenContact has made a wrapper, since the member holds Nothing until then;
  // the cast is unchecked and relies on the factory's type.
  ItemWrapper& Wrapper() { return static_cast<ItemWrapper&>(Target(wrapper)); }
  // An empty name leaves FullName unassigned instead of writing an empty value to it.
  outlook::ItemPtr NewContact(const std::string& fullName) {
    auto item = NewItem(outlook::olContactItem);
    if (!fullName.empty()) item->SetField("FullName", Variant(fullName));
    return item;
  }
  // Saved before any window exists, so no wrapper hears this write, and the one opened later meets
  // a contact that is already stored.
  outlook::ItemPtr StoredContact(const std::string& fullName) {
    auto item = NewContact(fullName);
    item->Save();
    return item;
  }
  // Raises the event by hand, so a test can choose its kind and the exact spelling of the
  // property, such as "unread", without changing a field.
  static void RaiseEvent(const outlook::ItemPtr& item, const char* event, const std::string& name) {
    Args args{Variant(name)};
    item->Events().Raise(event, args);
  }
  // Compares whole entries, so "UpdateQvLinks" does not match a logged "UpdateQvLinks noSave".
  bool Called(const std::string& call) const {
    return std::find(fakes.calls.begin(), fakes.calls.end(), call) != fakes.calls.end();
  }

  // The order of these members matters: the fakes come first because the contact class, the
  // neighbours and the factory below are built on them, and members are destroyed in reverse
  // order, so the fakes also go last.
  ContactRoadFakes fakes;
  modQVL::ExecutionLog tracer;
  ContactItemClass contact{{fakes, fakes, fakes, fakes, fakes, fakes, fakes, fakes, fakes, fakes}};
  // Keyed by the class name that OpenContact passes to NewItemWrapper. The map holds a pointer to
  // contact, which must therefore outlive it.
  ItemClassBehaviours classes{{"clsContactItem", &contact}};
  ItemWrapperNeighbours neighbours{fakes, fakes, fakes, fakes, fakes, fakes, tracer, classes};
  ItemWrappers factory{neighbours};
  Variant wrapper = Variant::Nothing();

 private:
  // Declared last and so destroyed first, before the factory and wrapper that its handler uses.
  Connection hook_;
};

// No item or window is attached here, so the assignment alone must reach the parser. Three
// assignments give three entries, the empty alias included.
TEST_F(ContactItemClassTest, TheAliasSetsTheClientsNameParserAsItIsAssigned) {
  Variant made = factory.NewItemWrapper("clsContactItem");
  for (const char* alias : {"Companies", "Contacts", ""}) LetMember(made, "Alias", Variant(std::string(alias)));
  EXPECT_EQ(fakes.parserStyles, (std::vector<std::string>{"Companies", "Contacts", ""}));
  EXPECT_EQ(GetMember(made, "Alias").ToString(), "");
}

// FileAs gives way to CompanyName when the folder's default field is CompanyName in any letter
// case, Default FileAs Action is off, and the two values differ by more than case. "Acme Holdings"
// against "Acme" becomes "Acme", while "ACME" against "Acme" is left as it is.
TEST_F(ContactItemClassTest, ACompanyRecordOpensFiledUnderItsCompanyName) {
  const struct {
    const char* name;
    const char* defaultField;  // nullptr: the folder set has no class of the alias
    bool defaultFileAsAction;
    const char* fileAs;
    const char* expected;
  } cases[] = {
      {"a company record", "CompanyName", false, "Acme Holdings", "Acme"},
      {"the default field in another case", "companyname", false, "Acme Holdings", "Acme"},
      {"kept by Default FileAs Action", "CompanyName", true, "Acme Holdings", "Acme Holdings"},
      {"a difference of letter case only", "CompanyName", false, "ACME", "ACME"},
      {"a folder named by FullName", "FullName", false, "Acme Holdings", "Acme Holdings"},
      {"no folder class of the alias", nullptr, false, "Acme Holdings", "Acme Holdings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.defaultFields.clear();
    // With nullptr the map stays empty, so DefaultField answers nullopt, which is a different case
    // from a default field of another name.
    if (c.defaultField) fakes.defaultFields["Companies"] = c.defaultField;
    fakes.defaultFileAsAction = c.defaultFileAsAction;
    auto item = NewContact("");
    item->SetField("CompanyName", Variant(std::string("Acme")));
    item->SetField("FileAs", Variant(std::string(c.fileAs)));
    // Stored with the old FileAs before the window opens, so the value read afterwards shows what
    // the opening did.
    item->Save();
    ASSERT_TRUE(OpenContact(item, "Companies"));
    EXPECT_EQ(item->GetField("FileAs").ToString(), c.expected);
    EXPECT_FALSE(Wrapper().itemChanged) << "the system's own change is no user edit";
    item->Close(outlook::olDiscard);
  }
}

// The name is emptied only when three things hold together: the contact is new, its alias is
// Contacts and it was opened from a record. Each later row takes away one of them and expects
// "Acme" to stay.
TEST_F(ContactItemClassTest, ANewContactOfContactsMadeFromARecordOpensWithoutItsName) {
  const struct {
    const char* name;
    const char* alias;
    bool fromRecord;
    bool stored;
    bool emptied;
  } cases[] = {
      {"new, of Contacts, from a record", "Contacts", true, false, true},
      {"new, of another contacts folder", "Customers", true, false, false},
      {"new, of Contacts, opened from nothing", "Contacts", false, false, false},
      {"stored, of Contacts, from a record", "Contacts", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto company = StoredContact("Acme");
    // Set before OpenContact, since SetAssociated reads it while the window opens; Nothing clears
    // what the previous round left.
    fakes.openedFrom = c.fromRecord ? Variant(std::static_pointer_cast<Object>(company)) : Variant::Nothing();
    auto item = c.stored ? StoredContact("Acme") : NewContact("Acme");
    ASSERT_TRUE(OpenContact(item, c.alias));
    EXPECT_EQ(item->GetField("FullName").ToString(), c.emptied ? "" : "Acme");
    EXPECT_TRUE(Wrapper().openEvent);
    EXPECT_EQ(Wrapper().newItem, !c.stored);
    item->Close(outlook::olDiscard);
  }
}

// UnRead is ignored in any letter case, and every other property here is logged. ItemChanged
// follows only once the window is open. Open, all but the address fields are handed on; while
// opening, only Links and user properties are. So Links during the opening is logged, handed on
// and sets UpdateLinks, yet leaves the contact unchanged.
TEST_F(ContactItemClassTest, PropertyChangesAreNotedAndHandedOnAsTheContactSays) {
  const struct {
    const char* name;
    const char* event;
    const char* property;
    bool windowOpen;  // OpenEvent
    bool changed;     // ItemChanged
    bool logged;
    bool handedOn;
    bool updateLinks;
  } cases[] = {
      {"UnRead is no change", "PropertyChange", "UnRead", true, false, false, false, false},
      {"UnRead in another case", "PropertyChange", "unread", true, false, false, false, false},
      {"an address is noted, not handed on", "PropertyChange", "Email1Address", true, true, true, false, false},
      {"another address field", "PropertyChange", "Email3DisplayName", true, true, true, false, false},
      {"a plain field", "PropertyChange", "JobTitle", true, true, true, true, false},
      {"the links, while opening", "PropertyChange", "Links", false, false, true, true, true},
      {"a plain field, while opening", "PropertyChange", "JobTitle", false, false, true, false, false},
      {"a user property, while opening", "CustomPropertyChange", "qvRegion", false, false, true, true, false},
      {"a user property", "CustomPropertyChange", "qvRegion", true, true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = StoredContact("Ann Change");
    ASSERT_TRUE(OpenContact(item, "Contacts"));
    // OpenEvent is overwritten after a normal opening, which lets one wrapper be tested as if its
    // window were still on the way up.
    Wrapper().openEvent = c.windowOpen;
    fakes.calls.clear();
    RaiseEvent(item, c.event, c.property);
    EXPECT_EQ(Wrapper().itemChanged, c.changed);
    EXPECT_EQ(Called(std::string("LogFieldChanges:") + c.property), c.logged);
    EXPECT_EQ(Called(std::string("CommonPropertyChangeEventHandler:") + c.property), c.handedOn);
    EXPECT_EQ(Wrapper().updateLinks, c.updateLinks);
    item->Close(outlook::olDiscard);
  }
}

// The lists are compared whole, so both the order and the absence of other calls are checked. The
// first save rebuilds the links even though the fake reports stored ones, and its history comes
// last, after the shared write. With "Save And Close" the tab pages are not refreshed, as the
// window is about to go.
TEST_F(ContactItemClassTest, TheFirstWriteAssociatesRebuildsTheLinksAndRefreshesTheTabPagesBeforeTheSharedWrite) {
  const struct {
    const char* name;
    const char* eventManager;
    std::vector<std::string> expected;
  } cases[] = {
      {"a plain save",
       "",
       {"WriteItem", "UpdateQvLinks noSave", "InitializeMultiPage", "CommonWriteEventHandler", "WriteFirstSaveHistory"}},
      {"a save on the way out",
       "Save And Close",
       {"WriteItem", "UpdateQvLinks noSave", "CommonWriteEventHandler", "WriteFirstSaveHistory"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = NewContact("Bea First");
    ASSERT_TRUE(OpenContact(item, "Contacts"));
    // Set after the opening and before the save, so that only the write handling sees the mode.
    Wrapper().eventManager = c.eventManager;
    fakes.calls.clear();
    item->Save();
    EXPECT_EQ(fakes.calls, c.expected);
    EXPECT_FALSE(item->EntryId().empty()) << "the write went on";
    EXPECT_FALSE(Wrapper().newItem);
    EXPECT_FALSE(Wrapper().itemChanged);
    // A later change written again is no first save.
    item->SetField("JobTitle", Variant(std::string("Buyer")));
    fakes.calls.clear();
    item->Save();
    // NewItem is already False, the stored links are not empty and no Links event came, so neither
    // the first-save steps nor a rebuild apply and the shared write is left alone.
    EXPECT_EQ(fakes.calls, (std::vector<std::string>{"CommonWriteEventHandler"}));
    item->Close(outlook::olDiscard);
  }
}

// Two separate conditions lead to a rebuild: UpdateLinks set by a change of Links, or an empty
// list of stored links. With "self;other;" and only JobTitle changed neither holds, so the shared
// write runs without one.
TEST_F(ContactItemClassTest, AChangedContactRebuildsItsLinksWhenAskedOrWhenItCarriesNone) {
  const struct {
    const char* name;
    const char* storedLinks;
    bool linksChanged;
    bool rebuilt;
  } cases[] = {
      {"links stored, none changed", "self;other;", false, false},
      {"no links stored", "", false, true},
      {"the Outlook links changed", "self;other;", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.storedLinks = c.storedLinks;
    auto item = StoredContact("Cal Changed");
    ASSERT_TRUE(OpenContact(item, "Contacts"));
    if (c.linksChanged) RaiseEvent(item, "PropertyChange", "Links");
    // Every row needs a real edit, because an unchanged contact is saved without reaching the link
    // check at all.
    item->SetField("JobTitle", Variant(std::string("Clerk")));
    fakes.calls.clear();
    item->Save();
    EXPECT_EQ(Called("UpdateQvLinks noSave"), c.rebuilt);
    EXPECT_FALSE(Called("WriteItem")) << "a stored contact has its association";
    EXPECT_EQ(fakes.calls.back(), "CommonWriteEventHandler");
    item->Close(outlook::olDiscard);
  }
}

TEST_F(ContactItemClassTest, AnUnchangedStoredContactIsSavedWithoutAnythingOfTheSystems) {
  // Empty links would call for a rebuild on a changed contact, so an empty log here shows that the
  // test for changes comes first.
  fakes.storedLinks = "";
  auto item = StoredContact("Dot Unchanged");
  ASSERT_TRUE(OpenContact(item, "Contacts"));
  fakes.calls.clear();
  item->Save();
  // The message is built only when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(fakes.calls.empty()) << fakes.calls.front();
}

TEST_F(ContactItemClassTest, AnEmptyFullNameIsFilledFromTheSubjectOnSave) {
  auto item = StoredContact("");
  ASSERT_TRUE(OpenContact(item, "Contacts"));
  item->SetField("Subject", Variant(std::string("Eve From Subject")));
  // Makes sure that neither the opening nor the new Subject has filled the name already; only then
  // does the last check prove that the save did it.
  ASSERT_EQ(item->GetField("FullName").ToString(), "");
  item->Save();
  EXPECT_EQ(item->GetField("FullName").ToString(), "Eve From Subject");
}

// Linking needs both the folder's parameter and an entry for the current user; with either one
// absent the contact is saved without an association and without the extra CommonSaveEventHandler.
TEST_F(ContactItemClassTest, TheFirstSaveLinksTheCurrentUserWhenTheFolderAsksForIt) {
  auto userEntry = StoredContact("Uma User");
  const Variant user(std::static_pointer_cast<Object>(userEntry));
  const struct {
    const char* name;
    bool parameter;
    bool userFound;
    bool linked;
  } cases[] = {
      {"asked, with a user entry", true, true, true},
      {"asked, no user entry", true, false, false},
      {"not asked", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.linkUsers["Contacts"] = c.parameter;
    fakes.currentUser = c.userFound ? user : Variant::Nothing();
    fakes.associations.clear();
    auto item = NewContact("Fay Linked");
    ASSERT_TRUE(OpenContact(item, "Contacts"));
    fakes.calls.clear();
    item->Save();
    // Fatal on purpose: with a wrong count the test stops here, before front() could be called on
    // an empty list.
    ASSERT_EQ(fakes.associations.size(), c.linked ? 1U : 0U);
    EXPECT_EQ(Called("CommonSaveEventHandler"), c.linked) << "the contact is stored before it is associated";
    if (c.linked) {
      const auto& request = fakes.associations.front();
      // Compares object identity: the new contact must be the associating side and the user's
      // entry the associated one, not the reverse.
      EXPECT_EQ(request.associating.AsObject(), std::static_pointer_cast<Object>(item));
      EXPECT_EQ(request.associated.AsObject(), user.AsObject());
      EXPECT_TRUE(request.saveAssociation);
      EXPECT_TRUE(request.updateIfExists);
      EXPECT_FALSE(request.checkOnly);
      EXPECT_TRUE(request.writeKeyField);
      EXPECT_TRUE(request.wrapper.IsNothing());
      const auto save = std::find(fakes.calls.begin(), fakes.calls.end(), "CommonSaveEventHandler");
      const auto link = std::find(fakes.calls.begin(), fakes.calls.end(), "CreateAssociationItem");
      // Both positions come from the same log, so the smaller one happened first; an association
      // made earlier would point at a contact that is not stored yet.
      EXPECT_LT(save, link);
    }
    EXPECT_FALSE(item->EntryId().empty());
    // Later saves link nobody.
    item->SetField("JobTitle", Variant(std::string("Fixer")));
    item->Save();
    // The count is the same as after the first save, so the second save added no request even
    // where the parameter is still on.
    EXPECT_EQ(fakes.associations.size(), c.linked ? 1U : 0U);
    item->Close(outlook::olDiscard);
  }
}

// In design mode not even the shared write is called, although the contact is new. The save itself
// must still go through and NewItem must still end, or the next save would count as a first one.
TEST_F(ContactItemClassTest, AFormBeingDesignedIsNotWrittenAsASystemRecord) {
  fakes.designing = true;
  auto item = NewContact("Gil Designed");
  ASSERT_TRUE(OpenContact(item, "Contacts"));
  fakes.calls.clear();
  item->Save();
  EXPECT_TRUE(fakes.calls.empty()) << fakes.calls.front();
  EXPECT_FALSE(item->EntryId().empty()) << "the client saves it";
  EXPECT_FALSE(Wrapper().newItem);
}

// WriteItem raises 5 inside the first-save steps. The error must end in one message box and not
// leave the event, because the shared write has to follow and the item has to be stored.
TEST_F(ContactItemClassTest, AFailingFirstSaveStepIsShownAndTheSharedWriteStillRuns) {
  fakes.writeItemRaises = true;
  auto item = NewContact("Hal Failing");
  ASSERT_TRUE(OpenContact(item, "Contacts"));
  fakes.calls.clear();
  item->Save();
  ASSERT_EQ(fakes.boxes.size(), 1U);
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // text begins with the prefix.
  EXPECT_EQ(fakes.boxes.front().rfind("oContactItem_Write - ", 0), 0U) << fakes.boxes.front();
  EXPECT_FALSE(Called("UpdateQvLinks noSave")) << "the steps after the failure are left";
  // The shared write, then (the item stored) its first save's history.
  ASSERT_GE(fakes.calls.size(), 2U);
  // Only the last two entries are compared. The size check above is fatal because the subtraction
  // is unsigned and would wrap round with fewer than two calls.
  EXPECT_EQ(fakes.calls[fakes.calls.size() - 2], "CommonWriteEventHandler");
  EXPECT_EQ(fakes.calls.back(), "WriteFirstSaveHistory");
  EXPECT_FALSE(Wrapper().newItem);
}

// With nothing changed there is no question, so the script is told save is false. CloseItem comes
// last because it shuts the wrapper down, after which Item() is Nothing.
TEST_F(ContactItemClassTest, TheCloseOfAnUnchangedContactRunsTheScriptSavesAndClosesTheWindowAndEndsTheWrapper) {
  auto item = StoredContact("Ivy Closing");
  ASSERT_TRUE(OpenContact(item, "Contacts"));
  fakes.calls.clear();
  item->Close(outlook::olDiscard);
  EXPECT_EQ(fakes.calls, (std::vector<std::string>{"SaveAndCloseInspector", "CloseItem"}));
  EXPECT_TRUE(fakes.boxes.empty()) << "nothing to ask about";
  EXPECT_EQ(fakes.scriptSaves, std::vector<bool>{false});
  EXPECT_TRUE(Wrapper().Item().IsNothing());
}

// The user's answer to the close question and the form's After_Item_Close
// settle a changed contact's edits: saved, dropped, or the window kept open.
TEST_F(ContactItemClassTest, TheCloseQuestionAndTheFormsScriptSettleTheChanges) {
  using O = ContactCloseScript::Outcome;
  // What is left after the close: Saved and Dropped both end the window and differ in whether
  // JobTitle keeps "Editor"; StaysOpen keeps the window and the unsaved edit.
  enum class End { Saved, Dropped, StaysOpen };
  // Without a script function the user's answer stands. A script that ran overrules it: 0 saves, 1
  // drops, and another value keeps the window open, so No with 0 still saves. True is not taken
  // for 1. A failed script drops the edits whatever the answer. Cancel settles the close before
  // the script, so the 0 in its row is not used.
  const struct {
    const char* name;
    std::int32_t answer;  // 6 Yes, 7 No, 2 Cancel
    O outcome;
    Variant result;
    End end;
  } cases[] = {
      {"Yes, the form has no such function", 6, O::Missing, Variant(), End::Saved},
      {"No, the form has no such function", 7, O::Missing, Variant(), End::Dropped},
      {"Cancel", 2, O::Ran, Variant::Long(0), End::StaysOpen},
      {"No, the script answers 0", 7, O::Ran, Variant::Long(0), End::Saved},
      {"Yes, the script answers 1", 6, O::Ran, Variant::Integer(1), End::Dropped},
      {"Yes, the script answers 2", 6, O::Ran, Variant::Long(2), End::StaysOpen},
      {"Yes, the script answers True", 6, O::Ran, Variant(true), End::StaysOpen},
      // A failed script used to answer False, read as 0: the edits were
      // saved after the user had said No.
      {"No, the script fails", 7, O::Failed, Variant(false), End::Dropped},
      {"Yes, the script fails", 6, O::Failed, Variant(false), End::Dropped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = StoredContact("Ivy Closing");
    ASSERT_TRUE(OpenContact(item, "Contacts"));
    // Counted with this round's window already open, so a completed close must show exactly one
    // less.
    const long windows = session->InspectorList()->Count();
    item->SetField("JobTitle", Variant("Editor"));
    // The three lists grow across rounds and are compared whole below, so each round has to start
    // them empty.
    fakes.calls.clear();
    fakes.boxes.clear();
    fakes.scriptSaves.clear();
    fakes.closeAnswer = c.answer;
    fakes.scriptOutcome = c.outcome;
    fakes.scriptResult = c.result;
    item->Close(outlook::olPromptForSave);
    EXPECT_EQ(fakes.boxes, std::vector<std::string>{"Do you want to save changes?"}) << "asked once, by the contact";
    if (c.answer == 2) {
      EXPECT_TRUE(fakes.scriptSaves.empty()) << "a cancelled close runs no script";
    } else {
      EXPECT_EQ(fakes.scriptSaves, std::vector<bool>{c.answer == 6});
    }
    EXPECT_EQ(session->InspectorList()->Count(), c.end == End::StaysOpen ? windows : windows - 1);
    EXPECT_EQ(Called("CloseItem"), c.end != End::StaysOpen);
    if (c.end == End::Saved) {
      EXPECT_TRUE(item->Saved());
      EXPECT_EQ(item->GetField("JobTitle").ToString(), "Editor");
    } else if (c.end == End::Dropped) {
      // The stored contact was saved without a JobTitle, so an empty value means the field went
      // back to its stored state.
      EXPECT_EQ(item->GetField("JobTitle").ToString(), "") << "the edit is dropped";
    } else {
      EXPECT_FALSE(item->Saved()) << "kept open with the edit unsaved";
      // The same script answer would hold the window open again. With no script and the answer No,
      // the second close goes through, which shows that a refused close does not block a later one
      // and leaves no window for the next round.
      fakes.closeAnswer = 7;
      fakes.scriptOutcome = O::Missing;
      item->Close(outlook::olDiscard);
      EXPECT_EQ(session->InspectorList()->Count(), windows - 1);
    }
  }
}

}  // namespace
}  // namespace qv::items
