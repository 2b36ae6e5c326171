// The document wrapper's own behaviour over the client's own posts and
// windows: a new document linked to the item it was opened from, the subject
// from its first attachment, the associated item from its links, the first
// save's association with the current user, the links of every write, the
// end of its first save, and a close whose window cannot be read.
#include "addin/items/document_item_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "addin/items/item_wrapper.h"
#include "addin/items/item_wrappers.h"
#include "addin/items/tests/road_handlers.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/try.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/links.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::items {
namespace {

using test::PostRoadHandlers;

// The session's answers to the document's behaviour; each call is noted in
// the handlers' list, so that the order against the common road shows.
struct DocumentNeighboursFake : DocumentItemLinks, inspectors::ItemLinking, links::EntryIds, DocumentItemUsers,
                                FormDesignMode {
  // The list is held by reference, not copied, so what this fake notes lands between the notes of
  // the shared handlers in true call order. The list has to outlive the fake.
  explicit DocumentNeighboursFake(std::vector<std::string>& calls) : calls_(calls) {}
  // LinkUsersTo hands this back whatever alias it is asked about. While it is false the first save
  // stops at that question and makes no association with a user.
  bool linkUsers = false;
  bool designing = false;
  // Nothing stands for a session without a user entry. With linkUsers on and no user, the first
  // save is expected to skip both the early shared save and the association.
  Variant user = Variant::Nothing();
  // The wrapper's mode word when each link was made.
  std::vector<std::string> modesWhileLinking;
  // Has to be set before a link is made, because AddLink and AddPrimaryLinks read EventManager
  // from it at that moment. The fixture's Open fills it before the wrapper is bound to its window.
  Variant wrapper = Variant::Nothing();

  std::string SafeEntryID(const Variant& item) override { return GetMember(item, "EntryID").ToString(); }
  // Fails the test as soon as it is called: the document is expected to make its links without
  // first asking whether they exist.
  bool LinkExistsByID(const Variant&, const Variant&) override {
    ADD_FAILURE() << "the links are not asked";
    return false;
  }
  void AddLink(const Variant&, const Variant& linked) override {
    calls_.push_back("AddLink " + GetMember(linked, "FullName").ToString());
    modesWhileLinking.push_back(GetMember(wrapper, "EventManager").ToString());
  }
  void AddPrimaryLinks(const Variant&, const Variant& from) override {
    calls_.push_back("AddPrimaryLinks " + GetMember(from, "FullName").ToString());
    modesWhileLinking.push_back(GetMember(wrapper, "EventManager").ToString());
  }
  void LinkRecipients(const Variant&) override { calls_.push_back("LinkRecipients"); }
  // Both flags become part of the note, so a list comparison checks them too: noSave true with
  // force false gives "UpdateQvLinks no save", the form the save test expects.
  void UpdateQvLinks(const Variant&, bool noSave, bool force) override {
    calls_.push_back(std::string("UpdateQvLinks") + (noSave ? " no save" : "") + (force ? " forced" : ""));
  }
  // Leaves no note of its own but changes the real item, so the client raises a change of Body.
  // That is why the refused opening lists two Body notes although no link or save took place.
  void ClearBody(const Variant& item) override { LetMember(item, "Body", Variant(std::string())); }
  bool LinkUsersTo(const std::string& alias) override {
    calls_.push_back("LinkUsersTo " + alias);
    return linkUsers;
  }
  Variant CurrentUser() override { return user; }
  bool FormInDesignMode(const Variant&) override { return designing; }
  // An item has no EntryID until it is first stored, so the suffix shows whether the shared save
  // ran before the association. The expected "(saved)" fails if the two steps are swapped.
  void AssociateWithUser(const Variant& item, const Variant& with) override {
    calls_.push_back("AssociateWithUser " + GetMember(with, "FullName").ToString() +
                     (GetMember(item, "EntryID").ToString().empty() ? " (unsaved)" : " (saved)"));
  }

 private:
  std::vector<std::string>& calls_;
};

// Runs the document behaviour inside a real wrapper on the client fixture's session. Open makes
// and binds the wrapper while the window is announced; after that the tests change, save or close
// the item and compare the one list of calls that the shared handlers and the fake write to.
class DocumentItemClassTest : public outlook::testing::ClientTest {
 protected:
  // Listens for new windows during this one Display only, so a window opened later does not
  // replace the wrapper. Returns false when Display gives no window, meaning the opening was
  // cancelled; the wrapper stays in its member so that a refused one can still be examined.
  bool Open(const outlook::ItemPtr& item, bool kill = false) {
    hook_ = session->InspectorList()->Events().On("NewInspector", [this, kill](Args& a) {
      wrapper = factory.NewItemWrapper("clsDocumentItem");
      fake.wrapper = wrapper;
      LetMember(wrapper, "Alias", Variant(std::string("Documents")));
      Target(wrapper).Set("SetAccountObject", a[0]);
      // Raised after the binding but before the item opens, so the opening itself finds the flag
      // and refuses.
      if (kill) LetMember(wrapper, "KillItem", Variant(true));
    });
    const bool opened = item->Display() != nullptr;
    hook_.Disconnect();
    return opened;
  }
  // The cast is unchecked. It holds because the wrapper comes from the factory, so use this only
  // after Open or after assigning a factory-made wrapper.
  ItemWrapper& Wrapper() { return static_cast<ItemWrapper&>(Target(wrapper)); }
  static Variant ItemVariant(const outlook::ItemPtr& item) { return Variant(std::static_pointer_cast<Object>(item)); }
  // Saved before its window opens, so the wrapper meets an item that already has an EntryID and is
  // not new. Tests of the new-document steps take a bare NewItem instead.
  outlook::ItemPtr StoredDocument(const std::string& subject) {
    auto stored = NewItem(outlook::olPostItem);
    stored->SetField("Subject", Variant(subject));
    stored->Save();
    return stored;
  }
  // Matches at position 0 only and keeps call order. "AddLink" therefore finds "AddLink Ann
  // Opener" but not "AddPrimaryLinks Ann Opener".
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& c : handlers.calls) {
      if (c.rfind(prefix, 0) == 0) found.push_back(c);
    }
    return found;
  }

  // Declaration order matters from here to the factory: the fake refers to the list in handlers,
  // the document to the fake, the behaviours to the document, and the neighbours to all of these.
  // Moving one above what it refers to would bind it to an object not yet constructed.
  PostRoadHandlers handlers;
  DocumentNeighboursFake fake{handlers.calls};
  modQVL::ExecutionLog tracer;
  // One fake fills the five places, once for each interface it implements, so calls through
  // different interfaces still share one list.
  DocumentItemClass document{{fake, fake, fake, fake, fake}};
  ItemClassBehaviours classes{{"clsDocumentItem", &document}};
  ItemWrapperNeighbours neighbours{handlers, handlers, handlers, handlers, handlers, handlers, tracer, classes};
  ItemWrappers factory{neighbours};
  Variant wrapper = Variant::Nothing();

 private:
  Connection hook_;
};

TEST_F(DocumentItemClassTest, ANewDocumentOpenedFromAnotherItemIsLinkedToItWhileTheSharedHandlerStandsBack) {
  auto contact = SavedContact("Ann Opener");
  using V = std::vector<std::string>;
  // Links are expected only when the document is both new and opened from an item. The mode word
  // is "OPEN EVENT" after linking, and stays empty in the two rows where no link is made.
  const struct {
    const char* name;
    bool fromContact;
    bool stored;
    V links;
    const char* mode;
  } cases[] = {
      {"a new document opened from a contact", true, false, {"AddLink Ann Opener", "AddPrimaryLinks Ann Opener"},
       "OPEN EVENT"},
      {"a new document opened from no item", false, false, {}, ""},
      {"a stored document opened from a contact", true, true, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handlers.calls.clear();
    fake.modesWhileLinking.clear();
    handlers.associated = c.fromContact ? ItemVariant(contact) : Variant::Nothing();
    auto item = c.stored ? StoredDocument("Stored") : NewItem(outlook::olPostItem);
    ASSERT_TRUE(Open(item));
    V links = Calls("AddLink");
    // AddLink notes are gathered first and AddPrimaryLinks notes after them, so this compares
    // which links were made and to whom, not which of the two calls came first.
    for (const auto& p : Calls("AddPrimaryLinks")) links.push_back(p);
    EXPECT_EQ(links, c.links);
    // Expects one mode word per link: two links need "NO PROPERTYCHANGE" twice, and none needs an
    // empty list. The word is what holds the shared change handler back while the links are
    // written.
    EXPECT_EQ(fake.modesWhileLinking, V(c.links.size(), "NO PROPERTYCHANGE"));
    EXPECT_EQ(GetMember(wrapper, "EventManager").ToString(), c.mode);
    EXPECT_TRUE(Wrapper().openEvent);
    item->Close(outlook::olDiscard);
  }
}

TEST_F(DocumentItemClassTest, ARefusedOpeningClosesSavesAndMakesNothing) {
  for (bool kill : {false, true}) {
    SCOPED_TRACE(kill ? "KillItem" : "SetAssociated says no");
    handlers.calls.clear();
    // Keeps the two refusals apart. With kill false SetAssociated answers no; with kill true it
    // would answer yes, so only the KillItem flag can have refused the opening.
    handlers.answers["SetAssociated"] = kill;
    handlers.associated = ItemVariant(SavedContact("Refused From"));
    auto item = NewItem(outlook::olPostItem);
    EXPECT_FALSE(Open(item, kill));
    // A killed window is refused before anything; otherwise the new post's
    // body is emptied first (a change of the opening, noted as every
    // document change is).
    const std::vector<std::string> expected =
        kill ? std::vector<std::string>{"DropUnopenedWrapper"}
             : std::vector<std::string>{"LogFieldChanges:Body", "CommonPropertyChangeEventHandler:Body",
                                        "DropUnopenedWrapper"};
    EXPECT_EQ(handlers.calls, expected) << "no link, no save";
    EXPECT_TRUE(item->EntryId().empty());
    EXPECT_TRUE(GetMember(wrapper, "GetClassItem").IsNothing());
  }
  handlers.answers["SetAssociated"] = true;
}

TEST_F(DocumentItemClassTest, ADocumentWithoutSubjectTakesTheNameOfItsFirstAttachment) {
  auto attached = StoredDocument("Attached item");
  // A subject that is empty or only spaces is replaced by the attachment's name without a leading
  // "Shortcut to ", so "Shortcut to Plan.docx" gives "Plan.docx". The prefix is matched by case:
  // "shortcut to Case.doc" is taken whole. A subject with text is kept.
  const struct {
    const char* subject;
    const char* firstName;
    const char* secondName;
    const char* after;
  } cases[] = {
      {"", "Shortcut to Plan.docx", "", "Plan.docx"},
      {"   ", "Report.pdf", "", "Report.pdf"},
      {"Kept Subject", "Shortcut to Plan.docx", "", "Kept Subject"},
      // The name comes from the first attachment, also when a later one made
      // the event.
      {"", "Shortcut to Minutes.doc", "Agenda.doc", "Minutes.doc"},
      {"", "shortcut to Case.doc", "", "shortcut to Case.doc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstName);
    auto item = StoredDocument("Doc");
    ASSERT_TRUE(Open(item));
    // The document is stored and opened as "Doc" and gets the row's subject only now, so the
    // attachment event is what meets the blank subject, not the opening.
    item->SetField("Subject", Variant(std::string(c.subject)));
    item->AttachmentList()->Add(ItemVariant(attached), outlook::olEmbeddeditem, 0, c.firstName);
    if (*c.secondName) {
      // The first attachment has already supplied a subject, so it is blanked again. Otherwise the
      // second event would find text and leave it, and the row could not show that "Minutes.doc"
      // wins over "Agenda.doc".
      item->SetField("Subject", Variant(std::string(c.subject)));
      item->AttachmentList()->Add(ItemVariant(attached), outlook::olEmbeddeditem, 0, c.secondName);
    }
    EXPECT_EQ(item->Subject(), c.after);
    item->Close(outlook::olDiscard);
  }
}

TEST_F(DocumentItemClassTest, TheOneLinkedItemBecomesTheAssociatedItem) {
  auto first = SavedContact("First Link");
  auto second = SavedContact("Second Link");
  auto former = SavedContact("Former Associate");
  // Exactly one link replaces the associated item, two leave the former one in place, and none
  // clears it to Nothing.
  const struct {
    const char* name;
    int links;
    const char* associated;  // "" for Nothing
  } cases[] = {{"one link", 1, "First Link"}, {"two links", 2, "Former Associate"}, {"no link", 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = StoredDocument("Linked");
    for (const auto& contact : {first, second}) {
      // The count is read again before each add: with links 1 the first contact goes in and the
      // second finds 1 < 1 false, while with links 2 both go in.
      if (static_cast<int>(item->LinkList()->Count()) < c.links) item->LinkList()->Add(ItemVariant(contact));
    }
    item->Save();
    ASSERT_TRUE(Open(item));
    // Starts from an associate that is not among the links, so that kept, replaced and cleared
    // give three different results.
    Wrapper().SetAssociated(ItemVariant(former));
    handlers.calls.clear();
    Args args{Variant(std::string("Links"))};
    // Raised by hand with the property's name, because the links were already in place before the
    // window opened. Only the handling of the event is under test.
    item->Events().Raise("PropertyChange", args);
    EXPECT_TRUE(Wrapper().updateLinks);
    const Variant now = Wrapper().Associated();
    EXPECT_EQ(now.IsNothing() ? std::string() : GetMember(now, "FullName").ToString(), c.associated);
    EXPECT_EQ(handlers.calls,
              (std::vector<std::string>{"LogFieldChanges:Links", "CommonPropertyChangeEventHandler:Links"}));
    item->Close(outlook::olDiscard);
  }
}

TEST_F(DocumentItemClassTest, AUserPropertysChangeIsNotedButNotHandedOnAndTheReadMarkIs) {
  // Both kinds of change are logged and raise itemChanged. Only the client's own properties, the
  // read mark included, go on to the shared change handler; a user property stops after the log.
  const struct {
    const char* event;
    const char* name;
    std::vector<std::string> calls;
  } cases[] = {
      {"CustomPropertyChange", "qvCategory", {"LogFieldChanges:qvCategory"}},
      {"PropertyChange", "UnRead", {"LogFieldChanges:UnRead", "CommonPropertyChangeEventHandler:UnRead"}},
      {"PropertyChange", "Subject", {"LogFieldChanges:Subject", "CommonPropertyChangeEventHandler:Subject"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = StoredDocument("Changed");
    ASSERT_TRUE(Open(item));
    handlers.calls.clear();
    Args args{Variant(std::string(c.name))};
    item->Events().Raise(c.event, args);
    EXPECT_EQ(handlers.calls, c.calls);
    EXPECT_TRUE(Wrapper().itemChanged);
    item->Close(outlook::olDiscard);
  }
}

TEST_F(DocumentItemClassTest, TheFirstSaveAssociatesWithTheCurrentUserOnceAndEveryWriteLinks) {
  auto user = SavedContact("Una User");
  using V = std::vector<std::string>;
  const V linked{"LinkRecipients", "UpdateQvLinks no save"};
  const V written{"CommonWriteEventHandler", "WriteNewItemID", "CommonSaveEventHandler"};
  // The association column holds what falls between the LinkUsersTo question and the recipient
  // links. Only the row with the switch on and a user present has the early shared save, which
  // gives the item an EntryID before the user is linked to it.
  const struct {
    const char* name;
    bool linkUsers;
    bool hasUser;
    V association;
  } cases[] = {
      {"the switch on, a user entry", true, true, {"CommonSaveEventHandler", "AssociateWithUser Una User (saved)"}},
      {"the switch on, no user entry", true, false, {}},
      {"the switch off", false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.linkUsers = c.linkUsers;
    fake.user = c.hasUser ? ItemVariant(user) : Variant::Nothing();
    // The shared save stores the item, as the session's does.
    handlers.effects["CommonSaveEventHandler"] = [](const Variant& w) {
      CallMember(GetMember(w, "GetClassItem"), "Save");
    };
    auto item = NewItem(outlook::olPostItem);
    ASSERT_TRUE(Open(item));
    item->SetField("Subject", Variant(std::string("Contract")));
    handlers.calls.clear();
    item->Save();
    V first{"LinkUsersTo Documents"};
    first.insert(first.end(), c.association.begin(), c.association.end());
    first.insert(first.end(), linked.begin(), linked.end());
    first.insert(first.end(), written.begin(), written.end());
    first.push_back("WriteFirstSaveHistory");
    EXPECT_EQ(handlers.calls, first) << "the first save";
    EXPECT_FALSE(item->EntryId().empty());
    EXPECT_FALSE(Wrapper().newItem) << "the first save is over";

    // A later save from the same window is no first save.
    item->SetField("Subject", Variant(std::string("Contract, signed")));
    handlers.calls.clear();
    item->Save();
    // Neither the LinkUsersTo question nor the first-save history appears again, as newItem is
    // already down; the recipient links and the shared write steps still run.
    V later = linked;
    later.insert(later.end(), written.begin(), written.end());
    EXPECT_EQ(handlers.calls, later) << "a later save";
    item->Close(outlook::olDiscard);
  }
}

TEST_F(DocumentItemClassTest, AWriteTheSharedHandlerRefusesIsCancelledAndLeavesThePostNew) {
  handlers.answers["CommonWriteEventHandler"] = false;
  auto item = NewItem(outlook::olPostItem);
  ASSERT_TRUE(Open(item));
  item->SetField("Subject", Variant(std::string("Refused")));
  item->Save();
  EXPECT_TRUE(item->EntryId().empty()) << "the write was cancelled";
  // itemChanged is lowered even though the write was refused. The repeated save below changes no
  // field in between and still goes through, with the item still marked new.
  EXPECT_FALSE(Wrapper().itemChanged);
  EXPECT_TRUE(Wrapper().newItem) << "not saved yet, so still new";
  handlers.answers["CommonWriteEventHandler"] = true;
  item->Save();
  EXPECT_FALSE(item->EntryId().empty());
  EXPECT_FALSE(Wrapper().newItem);
}

TEST_F(DocumentItemClassTest, AFormBeingDesignedIsSavedWithoutAnyOfTheWritesSteps) {
  // Together with linkUsers this makes any step that ran show itself: a permission check would
  // show a box and cancel the save, and the first-save steps would leave a note.
  handlers.mayModify = false;  // not even asked
  fake.linkUsers = true;
  auto item = NewItem(outlook::olPostItem);
  ASSERT_TRUE(Open(item));
  // Raised only after the opening, so the window opens as usual and only the save meets a form in
  // design mode.
  fake.designing = true;
  item->SetField("Subject", Variant(std::string("Designed")));
  handlers.calls.clear();
  item->Save();
  EXPECT_TRUE(handlers.calls.empty()) << "nothing of the write ran";
  EXPECT_TRUE(handlers.boxes.empty()) << "no refusal shown";
  EXPECT_FALSE(item->EntryId().empty()) << "the save went on";
  EXPECT_FALSE(Wrapper().itemChanged);
}

TEST_F(DocumentItemClassTest, AUserWithoutTheRightToChangeTheDocumentCannotSaveIt) {
  handlers.mayModify = false;
  auto item = StoredDocument("Guarded");
  ASSERT_TRUE(Open(item));
  item->SetField("Subject", Variant(std::string("Guarded edit")));
  handlers.calls.clear();
  item->Save();
  EXPECT_EQ(handlers.boxes, std::vector<std::string>{"Sorry, you do not have permissions to edit this item!"});
  // The stored subject is compared, not the one in the open window: the edit to "Guarded edit" has
  // to stay out of the store.
  EXPECT_EQ(StoredSubject(item), "Guarded");
  EXPECT_TRUE(handlers.calls.empty()) << "none of the write's steps ran";
  EXPECT_FALSE(Wrapper().itemChanged);
}

TEST_F(DocumentItemClassTest, AFailedCloseReportsItselfAndLeavesEveryOtherWindowAsItIs) {
  // The window the user works in meanwhile: another item, changed, unsaved.
  auto other = SavedContact("Other Window");
  auto otherWindow = other->Display();
  ASSERT_NE(otherWindow, nullptr);
  other->SetField("CompanyName", Variant(std::string("Unsaved Ltd")));

  auto item = StoredDocument("Unreadable");
  // A window that answers its item and nothing else: its caption cannot be
  // read.
  auto window = runtime::test::FakeObject::Make("Inspector");
  window->With("CurrentItem", ItemVariant(item));
  wrapper = factory.NewItemWrapper("clsDocumentItem");
  LetMember(wrapper, "Alias", Variant(std::string("Documents")));
  // Bound directly to the fake window, with no NewInspector involved; the wrapper gets its item
  // through CurrentItem. The Close event is then raised by hand, since the client knows nothing of
  // this window.
  Target(wrapper).Set("SetAccountObject", Variant(ObjectPtr(window)));
  handlers.calls.clear();
  Args args{Variant(false)};
  item->Events().Raise("Close", args);

  ASSERT_EQ(handlers.boxes.size(), 1U);
  EXPECT_EQ(handlers.boxes[0].rfind("oPostItem_Close - ", 0), 0U) << handlers.boxes[0];
  // The step that saves and closes the window must be skipped once the caption cannot be read.
  // CloseItem is still expected as the last call, so the wrapper is taken away even after the
  // failure.
  EXPECT_EQ(std::count(handlers.calls.begin(), handlers.calls.end(), "SaveAndCloseInspector"), 0);
  EXPECT_EQ(handlers.calls.back(), "CloseItem") << "the wrapper ends all the same";
  EXPECT_TRUE(otherWindow->IsOpen()) << "another item's window is not closed";
  EXPECT_EQ(other->GetField("CompanyName").ToString(), "Unsaved Ltd") << "nor its changes dropped";
  other->Close(outlook::olDiscard);
}

}  // namespace
}  // namespace qv::items
