// Saving an item a user may have open: the client's save errors, injected
// through the client or met for real in the store, and what the handler
// makes of each - retry, message, result, what reaches the store.
#include "addin/inspectors/common_save_handler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/cdo.h"
#include "platform/outlook/application.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userprops.h"

namespace qv::inspectors {
namespace {

using outlook::SaveFault;
using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// The title is not kept here, so tests can compare a box's text and buttons but not its caption.
struct SaveShownBox {
  std::string prompt;
  std::int32_t buttons;
};

// Records each box in the order shown instead of displaying it, and always answers 1, so a run
// never waits for a user. The list grows until it is cleared, which the table test does before
// each case.
struct SaveTestBoxes : runtime::MessageBoxes {
  std::vector<SaveShownBox> shown;
  std::int32_t Show(const std::string& prompt, std::int32_t buttons, std::string& title) override {
    // title is an in-out argument: a caller that passes an empty one gets the product title back
    // in its own string.
    if (title.empty()) title = runtime::kProductTitle;
    shown.push_back({prompt, buttons});
    return 1;
  }
};

// The client's items have no search key by name; none is needed here.
struct SaveTestKeys : runtime::ItemIdentity {
  // The bool is left as the caller set it, and no object comes back.
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant&) override { return std::string(); }
};

// The write handler: counts its calls and answers as told.
struct SaveTestWriter : SaveRetryWriter {
  int calls = 0;
  bool answer = true;
  std::string lastTarget;
  // The expectations run inside the call, so a wrong argument is reported during the Save that
  // made it. The answer stays true unless a test changes it. A target that holds no object is
  // recorded as an empty name rather than dereferenced.
  bool CommonWriteEventHandler(Variant& itemClass, const Variant&, Variant& fieldChanges, bool& raiseEvents) override {
    ++calls;
    lastTarget = itemClass.AsObject() ? itemClass.AsObject()->TypeName() : std::string();
    EXPECT_TRUE(fieldChanges.IsObject() && fieldChanges.AsObject()) << "the pending changes go to the write";
    EXPECT_FALSE(raiseEvents);
    return answer;
  }
};

// The stores: the item's CDO message through a logged-on CDO session, and a
// folder's default form as the test sets it.
struct SaveTestStores : SaveHandlerStores {
  // Must hold a logged-on session before OutlookItem2MAPIMessage is called; the fixture's SetUp
  // provides it.
  Variant cdo = Variant::Nothing();
  std::string folderForm = "IPM.Contact";
  // Counts the tests' own reads as well as the handler's, because StoredField goes through the
  // same method.
  int messagesOpened = 0;
  Variant OutlookItem2MAPIMessage(const Variant& item, const std::string& storeId) override {
    ++messagesOpened;
    // An empty storeId means the store of the folder the item lies in, read from its Parent.
    std::string store = storeId.empty() ? GetMember(GetMember(item, "Parent"), "StoreID").ToString() : storeId;
    return CallMember(cdo, "GetMessage", {GetMember(item, "EntryID"), Variant(store)});
  }
  std::string GetFolderMessageClass(const Variant&) override { return folderForm; }
};

// Each test gets a new fixture, with its own recorders and its own handler wired to them. Calls go
// through Save, and a test then looks at the recorded boxes, the writer's count and the store
// itself.
class CommonSaveTest : public outlook::testing::ClientTest {
 protected:
  // The order matters: the base class sets up the session and profile used here, the ProgIDs must
  // be registered before CreateObject can find MAPI.Session, and Logon comes before any message is
  // fetched.
  void SetUp() override {
    ClientTest::SetUp();
    objects.Application = Variant(ObjectPtr(session->App()));
    cdo::RegisterProgIds(fixture.profile);
    stores.cdo = Variant(CreateObject("MAPI.Session"));
    CallMember(stores.cdo, "Logon");
  }
  // The CDO session is let go while the client fixture still exists. The ProgID registry is a
  // single shared instance, so names left in it would outlive this test.
  void TearDown() override {
    stores.cdo = Variant::Nothing();
    ProgIdRegistry::Instance().Unregister("MAPI.Session");
    ProgIdRegistry::Instance().Unregister("MSExchange.ACLObject");
    ProgIdRegistry::Instance().Unregister("MSExchange.ACE");
    ClientTest::TearDown();
  }

  // A wrapper of the item, registered under its EntryID, with one pending
  // change; `alias` empty marks an item outside the system folders.
  FakePtr OpenWrapper(const outlook::ItemPtr& item, const std::string& alias) {
    // The item needs its EntryID by now, since that is the key under which the wrapper is
    // registered and later found from the bare item.
    auto wrapper = FakeWrapper::Make("clsContactItem");
    auto changes = Collection::Create();
    changes->Add(Variant(ObjectPtr(FakeObject::Make("clsFieldChanges"))), std::string("Subject"));
    wrapper->With("GetClassItem", Item(item)).With("Alias", Variant(alias));
    wrapper->With("FieldChanges", Variant(ObjectPtr(changes)));
    inspectors.OpenWrappers().Add(Variant(ObjectPtr(wrapper)), item->EntryId());
    return wrapper;
  }
  static Variant Item(const outlook::ItemPtr& item) { return Variant(ObjectPtr(item)); }
  // Sets the property on the item object and does not save it. A test that needs the value in the
  // store first must call Save itself.
  static void SetUserProperty(const outlook::ItemPtr& item, const std::string& name, std::int32_t type,
                              const Variant& value) {
    Variant property = CallMember(GetMember(Item(item), "UserProperties"), "Add", {Variant(name), Variant(type)});
    LetMember(property, "Value", value);
  }
  // A field of the message as the store holds it now, read through a fresh
  // CDO message; Empty when it has none.
  Variant StoredField(const outlook::ItemPtr& item, const Variant& field) {
    // Each call adds one to messagesOpened, so check that count before calling this or allow for
    // it. Opening the message stays outside ValueOr, so a failure there is not mistaken for a
    // missing field.
    Variant message = stores.OutlookItem2MAPIMessage(Item(item), std::string());
    return ValueOr([&] { return GetMember(GetMember(message, "Fields", {field}), "Value"); }, Variant());
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& box : boxes.shown) prompts.push_back(box.prompt);
    return prompts;
  }
  // retry goes in as the caller's wish and comes back as the handler's answer, so a test that
  // reuses the variable passes on the previous result.
  bool Save(const Variant& itemClass, bool& retry) { return handler.CommonSaveEventHandler(itemClass, retry); }

  // Members are built in declaration order, so the handler stays last: its initialiser names the
  // others.
  modQVL::ExecutionLog tracer;
  SaveTestBoxes boxes;
  runtime::SessionObjects objects{Variant::Nothing()};
  InspectorSession inspectors;
  SaveTestKeys keys;
  SaveTestWriter writer;
  SaveTestStores stores;
  CommonSaveHandler handler{{inspectors, keys, objects, writer, stores, boxes, tracer}};
};

// The standard error text of a client error, as the handler shows it.
std::string SaveStandardError(const char* description) {
  // The star is a wildcard for vb::Like, so whatever stands between the line break and the tab is
  // accepted, while the source and the description must match.
  return std::string("CommonSaveEventHandler - ") + outlook::kSource + "\n*\t" + description;
}

TEST_F(CommonSaveTest, EachSaveErrorGivesItsRetryMessageAndResult) {
  struct SaveErrorCase {
    const char* what;
    std::optional<SaveFault> fault;
    // The number of saves in a row that fail: with 1 a second attempt succeeds, with 2 it fails as
    // well.
    int times;
    const char* alias;  // "" for an item outside the system folders
    bool retryIn;
    bool result;
    std::string prompt;  // a Like pattern; empty: no box at all
    std::int32_t buttons;
    int writes;
    bool retryOut;
    bool stored;
  };
  const std::string conflict = kSaveConflictMessage;
  const std::string required = kSaveRequiredFieldsMessage;
  // In the system-folder rows retry goes in false and comes out true, even after success. Outside
  // them it comes back unchanged except after a conflict, which ends with false. There a conflict
  // with retry set calls the writer once and saves again: one fault ends in success without a box,
  // two end in the conflict message. A refused form gets its second attempt without the writer and
  // without retry being set.
  const std::vector<SaveErrorCase> cases = {
      // A system folder's item.
      {"saved", std::nullopt, 0, "Contacts", false, true, "", 0, 0, true, true},
      {"conflict", SaveFault::MessageChanged, 1, "Contacts", false, false, conflict, 48, 0, true, false},
      {"public-folder form", SaveFault::CannotPostForm, 1, "Contacts", false, false,
       SaveStandardError(outlook::text::kCannotPostForm), 0, 0, true, false},
      {"required field", SaveFault::UnableToSave, 1, "Contacts", false, false, required, 48, 0, true, false},
      {"no permission", SaveFault::NoPermission, 1, "Contacts", false, false, "", 0, 0, true, false},
      {"moved or deleted", SaveFault::MovedOrDeleted, 1, "Contacts", false, false, "", 0, 0, true, false},
      // An item outside the system folders.
      {"outside: saved", std::nullopt, 0, "", true, true, "", 0, 0, true, true},
      {"outside: conflict, retried", SaveFault::MessageChanged, 1, "", true, true, "", 0, 1, false, true},
      {"outside: conflict twice", SaveFault::MessageChanged, 2, "", true, false, conflict, 48, 1, false, false},
      {"outside: conflict, no retry", SaveFault::MessageChanged, 1, "", false, false, conflict, 48, 0, false, false},
      {"outside: form refused once", SaveFault::CannotPostForm, 1, "", false, true, "", 0, 0, false, true},
      {"outside: form refused twice", SaveFault::CannotPostForm, 2, "", false, false,
       SaveStandardError(outlook::text::kCannotPostForm), 0, 0, false, false},
      {"outside: required field", SaveFault::UnableToSave, 1, "", false, false,
       SaveStandardError(outlook::text::kUnableToSave), 0, 0, false, false},
      {"outside: no permission", SaveFault::NoPermission, 1, "", true, false,
       SaveStandardError(outlook::text::kNoPermission), 0, 0, true, false},
  };
  // Without an open explorer the handler saves nothing, and the rows that expect success would
  // fail.
  OpenExplorer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is shared by all the cases, so what the last one left is cleared first.
    boxes.shown.clear();
    writer.calls = 0;
    inspectors.OpenWrappers().Clear();
    auto contact = SavedContact("Ann Archer");
    auto wrapper = OpenWrapper(contact, c.alias);
    contact->SetField("Subject", "Edited");
    // Injected after the contact is prepared, so that the fault is still there for the handler's
    // save.
    if (c.fault) session->InjectSaveFault(*c.fault, c.times);

    bool retry = c.retryIn;
    EXPECT_EQ(Save(Variant(ObjectPtr(wrapper)), retry), c.result);
    // A fault that was not used up would otherwise hit the next case's contact.
    session->ClearSaveFaults();
    EXPECT_EQ(retry, c.retryOut);
    EXPECT_EQ(writer.calls, c.writes);
    // lastTarget is not reset between cases, so it means something only when this case made a
    // write.
    if (c.writes > 0) {
      EXPECT_EQ(writer.lastTarget, "clsContactItem") << "the wrapper is written, not its item";
    }
    if (c.prompt.empty()) {
      EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : boxes.shown[0].prompt);
    } else {
      // ASSERT guards the indexing below; when it fails the whole test ends and the remaining
      // cases do not run.
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_TRUE(vb::Like(boxes.shown[0].prompt, c.prompt)) << boxes.shown[0].prompt;
      EXPECT_EQ(boxes.shown[0].buttons, c.buttons);
    }
    // Store and item must agree: after a failed save the store lacks the edit and the item still
    // counts as unsaved.
    EXPECT_EQ(StoredSubject(contact) == "Edited", c.stored);
    EXPECT_EQ(contact->Saved(), c.stored);
  }
}

TEST_F(CommonSaveTest, AFormRefusedOutsideTheSystemFoldersTakesTheFoldersForm) {
  OpenExplorer();
  auto contact = SavedContact("Ann Archer");
  contact->SetField("MessageClass", "IPM.Contact.Customer");
  auto wrapper = OpenWrapper(contact, "");
  // Differs from both the item's own class and the default in SaveTestStores, so finding it in the
  // store shows that the folder was asked.
  stores.folderForm = "IPM.Contact.Prospect";
  session->InjectSaveFault(SaveFault::CannotPostForm, 1);
  bool retry = false;
  EXPECT_TRUE(Save(Variant(ObjectPtr(wrapper)), retry));
  EXPECT_EQ(StoredField(contact, Variant::Long(0x001A001E)).ToString(), "IPM.Contact.Prospect");
}

TEST_F(CommonSaveTest, WithNoExplorerOpenNothingIsSavedAndTheAnswerSaysSo) {
  auto contact = SavedContact("Ann Archer");
  auto wrapper = OpenWrapper(contact, "Contacts");
  contact->SetField("Subject", "Edited");
  bool retry = true;
  EXPECT_FALSE(Save(Variant(ObjectPtr(wrapper)), retry));
  EXPECT_EQ(StoredSubject(contact), "");
  EXPECT_FALSE(contact->Saved());
  EXPECT_TRUE(boxes.shown.empty());

  // The same wrapper with the same pending edit now saves, so the refusal above lost nothing.
  auto explorer = OpenExplorer();
  EXPECT_TRUE(Save(Variant(ObjectPtr(wrapper)), retry));
  EXPECT_EQ(StoredSubject(contact), "Edited");
  explorer->Close();
  contact->SetField("Subject", "Once more");
  EXPECT_FALSE(Save(Item(contact), retry)) << "a bare item the same";
  EXPECT_EQ(StoredSubject(contact), "Edited");
}

TEST_F(CommonSaveTest, AFailedSaveOfAnItemNobodyHasOpenKeepsItsProductTextFields) {
  OpenExplorer();
  auto contact = SavedContact("Ann Archer");
  // The four properties vary one condition at a time: a product name with text, the prefix in
  // capitals, a product name with a type that is not text, and text without the prefix.
  SetUserProperty(contact, "qvStatus", 1, Variant("Open"));
  SetUserProperty(contact, "QVRegion", 1, Variant("North"));
  SetUserProperty(contact, "qvVisits", 3, Variant(7.0));
  SetUserProperty(contact, "Region", 1, Variant("South"));
  contact->SetField("CompanyName", "Archer Ltd");
  contact->SetField("Subject", "Edited");
  session->InjectSaveFault(SaveFault::UnableToSave, 1);

  bool retry = false;
  EXPECT_FALSE(Save(Item(contact), retry));
  EXPECT_TRUE(retry);
  EXPECT_EQ(Prompts(), std::vector<std::string>{kSaveRequiredFieldsMessage});
  EXPECT_EQ(StoredField(contact, Variant("qvStatus")).ToString(), "Open");
  EXPECT_EQ(StoredField(contact, Variant("QVRegion")).ToString(), "North") << "the name in any case";
  EXPECT_TRUE(StoredField(contact, Variant("qvVisits")).IsEmpty()) << "only text fields";
  EXPECT_TRUE(StoredField(contact, Variant("Region")).IsEmpty()) << "only the product's fields";
  EXPECT_EQ(StoredField(contact, Variant::Long(kSavePrCompanyName)).ToString(), "Archer Ltd");
  EXPECT_EQ(StoredSubject(contact), "") << "nothing else of the edit";
}

TEST_F(CommonSaveTest, AFailedSaveOfAnItemOpenInAWrapperWritesNothingAside) {
  OpenExplorer();
  auto contact = SavedContact("Ann Archer");
  SetUserProperty(contact, "qvStatus", 1, Variant("Open"));
  OpenWrapper(contact, "Contacts");
  session->InjectSaveFault(SaveFault::UnableToSave, 1);
  bool retry = false;
  EXPECT_FALSE(Save(Item(contact), retry)) << "the bare item's wrapper is found";
  // Checked before StoredField, which opens a message itself and would raise the count to 1.
  EXPECT_EQ(stores.messagesOpened, 0);
  EXPECT_TRUE(StoredField(contact, Variant("qvStatus")).IsEmpty());
  EXPECT_EQ(Prompts(), std::vector<std::string>{kSaveRequiredFieldsMessage});
}

TEST_F(CommonSaveTest, AConflictWithAnotherUsersSaveWritesNothingOverIt) {
  OpenExplorer();
  auto contact = SavedContact("Ann Archer");
  SetUserProperty(contact, "qvStatus", 1, Variant("Open"));
  // Puts the property in the store first, so the other user's change and this one meet on the same
  // field.
  contact->Save();
  // Another user saves the item after this object read it.
  Variant theirs = stores.OutlookItem2MAPIMessage(Item(contact), std::string());
  CallMember(GetMember(theirs, "Fields"), "Add", {Variant("qvStatus"), Variant::Long(8), Variant("Closed")});
  LetMember(theirs, "Subject", Variant("Their subject"));
  // Until Update their edits exist only in their message. No fault is injected in this test; the
  // conflict comes from the store having changed since the contact was last saved.
  CallMember(theirs, "Update");

  LetMember(GetMember(GetMember(Item(contact), "UserProperties"), "Item", {Variant("qvStatus")}), "Value",
            Variant("Won"));
  bool retry = false;
  EXPECT_FALSE(Save(Item(contact), retry));
  EXPECT_EQ(Prompts(), std::vector<std::string>{kSaveConflictMessage});
  EXPECT_EQ(StoredField(contact, Variant("qvStatus")).ToString(), "Closed") << "their change stays";
  EXPECT_EQ(StoredSubject(contact), "Their subject");
  // One open for theirs and one for the StoredField call above; a write by the handler through
  // this method would make it 3.
  EXPECT_EQ(stores.messagesOpened, 2) << "only the test's own reads opened the message";
}

TEST_F(CommonSaveTest, ItemWasSavedAsksTheSaveOnlyForAnUnsavedItem) {
  OpenExplorer();
  auto contact = SavedContact("Ann Archer");
  OpenWrapper(contact, "Contacts");
  // The fault waits through the first ItemWasSaved, which makes no save, is used up by the second,
  // and leaves the third free to store the edit.
  session->InjectSaveFault(SaveFault::UnableToSave, 1);
  EXPECT_TRUE(handler.ItemWasSaved(Item(contact))) << "saved already: no save made";
  EXPECT_TRUE(boxes.shown.empty());

  contact->SetField("Subject", "Edited");
  EXPECT_FALSE(handler.ItemWasSaved(Item(contact))) << "the injected failure meets this save";
  EXPECT_EQ(Prompts(), std::vector<std::string>{kSaveRequiredFieldsMessage});
  EXPECT_TRUE(handler.ItemWasSaved(Item(contact)));
  EXPECT_EQ(StoredSubject(contact), "Edited");
}

}  // namespace
}  // namespace qv::inspectors
