// The first phase of an item window's routing: the windows it drops, the
// windows product commands capture, the windows it closes at once, and the
// deferred open after the event.
#include "addin/inspectors/item_window_gates.h"

#include <gtest/gtest.h>

#include "addin/inspectors/tests/routing_fixture.h"
#include "platform/windows/window_registry.h"

namespace qv::inspectors::routing_test {
namespace {

// Opens windows through the routing and checks what its first phase makes of them: whether a
// wrapper is made, of which type, and whether KillItem tells it to close the window. Each test
// first sets the state the routing reads, such as the activity mode, the pending command, a
// parameter or the client's version, then opens windows and looks at the wrappers and the state
// left behind. Where two windows follow each other the order matters, since the first may use up
// or advance what the second one meets. Two contacts in one folder serve as the usual items.
class GatesTest : public RoutingTest {
 protected:
  GatesTest() {
    // The member initialisers have run by now, so the folder and both contacts exist.
    FolderClass(contacts, "Contacts");
    links.itemsById["E-Ann"] = ann;
    links.itemsById["E-Bob"] = bob;
  }
  // A product command is opening an item of a view control of that alias;
  // the button clicked carries the Tag.
  void CommandOpening(const std::string& alias, const std::string& tag) {
    // The alias is the pending request, and the button's Tag decides how far it reaches: "Remove
    // Link" also closes the window after the captured one, "Open Contact" does not.
    general->CommandBarOpenAssociated = alias;
    auto button = FakeObject::Make("CommandBarButton");
    button->With("Tag", Variant(tag));
    general->CommandBarCtrl = RoutedObject(button);
  }

  // Has to stay declared before the two contacts: members are initialised in declaration order,
  // and both take this folder.
  FakePtr contacts = Folder("CONTACTS", rootStore, "IPM.Contact");
  FakePtr ann = Item("ContactItem", 40, "IPM.Contact", contacts, rootStore, true, "Ann");
  FakePtr bob = Item("ContactItem", 40, "IPM.Contact", contacts, rootStore, true, "Bob");
};

struct ExclusionCase {
  const char* label;
  const char* exclusions;
  const char* messageClass;
  bool dropped;
};

TEST_F(GatesTest, MailClassesOfTheExclusionListAreDropped) {
  // The list is split at commas and its entries are not trimmed. "IPM.Note.A, IPM.Note.Secure"
  // therefore yields an entry with a leading blank, which does not equal the class.
  const ExclusionCase cases[] = {
      {"the class listed", "IPM.Note.Secure", "IPM.Note.Secure", true},
      {"in other letters", "ipm.note.SECURE", "IPM.Note.Secure", true},
      {"among others", "IPM.Note.A,IPM.Note.Secure,IPM.Note.B", "IPM.Note.Secure", true},
      {"empty entries are passed over", ",,IPM.Note.Secure", "IPM.Note.Secure", true},
      {"an entry with a blank before it never matches", "IPM.Note.A, IPM.Note.Secure", "IPM.Note.Secure", false},
      {"a whole class, not a beginning", "IPM.Note", "IPM.Note.Secure", false},
      {"no list", "", "IPM.Note.Secure", false},
      {"only mail classes are excluded", "IPM.Post.Secure", "IPM.Post.Secure", false},
  };
  for (const ExclusionCase& row : cases) {
    SCOPED_TRACE(row.label);
    // Replaced for every row, so the gate must read the list at each call; a list kept from the
    // first row would fail the later ones.
    parameters.values["E-Mail Message Class Exclusions"] = row.exclusions;
    auto item = Item("MailItem", 43, row.messageClass, contacts, mailboxStore);
    // Asks the gate directly, without a window. End means the routing stops there and the window
    // is dropped.
    EXPECT_EQ(gates.MessageClassExclusions(RoutedObject(item)) == GateOutcome::End, row.dropped);
  }
}

TEST_F(GatesTest, AnExcludedMailGetsNoWrapper) {
  parameters.values["E-Mail Message Class Exclusions"] = "IPM.Note.Secure";
  auto inbox = Folder("INBOX", mailboxStore, "IPM.Note");
  Open(Window(Item("MailItem", 43, "IPM.Note.Secure", inbox, mailboxStore)));
  EXPECT_TRUE(wrappers.made.empty());
  // The same folder and store with a class not on the list, which shows that the class alone
  // caused the drop.
  Open(Window(Item("MailItem", 43, "IPM.Note", inbox, mailboxStore)));
  ASSERT_EQ(wrappers.made.size(), 1u);
  EXPECT_EQ(LastWrapper()->TypeName(), "clsMailItem");
}

TEST_F(GatesTest, KillNextClosesTheWindowAndBecomesKillNext2WhichStays) {
  // The first window moves the mode from kModeKillNext to kModeKillNext2; the second meets
  // kModeKillNext2 and leaves it as it is.
  session.ActivityState = Variant(std::string(kModeKillNext));
  Open(Window(ann));
  EXPECT_EQ(Mode(), kModeKillNext2);
  Open(Window(bob));
  EXPECT_EQ(Mode(), kModeKillNext2) << "only the command that set the capture resets it";
  ASSERT_EQ(wrappers.made.size(), 2u);
  for (const FakePtr& w : wrappers.made) {
    EXPECT_EQ(w->TypeName(), "clsContactItem");
    EXPECT_EQ(w->Value("Bound").ToString(), "SetContactObject");
    // A window closed by the mode alone leaves ItemID empty, unlike one captured by a command,
    // whose wrapper carries the ID.
    EXPECT_EQ(w->Value("ItemID").ToString(), "");
    EXPECT_EQ(w->Value("Alias").ToString(), "Contacts");
    EXPECT_TRUE(w->Value("KillItem").ToBool());
  }
  EXPECT_EQ(hub.validations, 0);
  EXPECT_TRUE(defaults.defaulted.empty());
}

TEST_F(GatesTest, AClosingWrapperNeverDisplacesTheLiveWrapperOfTheItem) {
  Open(Window(ann));
  const FakePtr live = LastWrapper();
  ASSERT_TRUE(Wrappers().Contains("E-Ann"));
  session.ActivityState = Variant(std::string(kModeKillNext2));
  Open(Window(ann));
  // The closing wrapper joins the collection as a second entry beside the live one, since the key
  // "E-Ann" is already taken.
  ASSERT_EQ(Wrappers().Count(), 2);
  // The key must still lead to the first wrapper, or the window that stays open would lose the one
  // that serves it.
  EXPECT_EQ(Wrappers().Item(Variant("E-Ann")).AsObject(), live);
  EXPECT_EQ(live->Value("ShutDowns").ToLong(), 0);
  EXPECT_FALSE(live->Value("KillItem").ToBool());
  EXPECT_TRUE(LastWrapper()->Value("KillItem").ToBool());
}

TEST_F(GatesTest, AWindowTheContactBindingRefusesIsClosedByTheWrapperOfItsKind) {
  // The contact wrapper is tried first even for a mail. Making its binding fail forces the second
  // attempt, with the wrapper type that fits the item.
  wrappers.refusing.insert("SetContactObject");
  session.ActivityState = Variant(std::string(kModeKillNext2));
  auto inbox = Folder("INBOX", mailboxStore, "IPM.Note");
  Open(Window(Item("MailItem", 43, "IPM.Note", inbox, mailboxStore)));
  ASSERT_EQ(wrappers.made.size(), 2u);
  EXPECT_EQ(wrappers.made[0]->Value("ShutDowns").ToLong(), 1) << "the contact wrapper lets go";
  // Two wrappers were made but one is kept: the refused one must not stay in the collection.
  ASSERT_EQ(Wrappers().Count(), 1);
  EXPECT_EQ(Wrappers().Item(Variant(1)).AsObject(), wrappers.made[1]);
  EXPECT_EQ(wrappers.made[1]->TypeName(), "clsMailItem");
  EXPECT_EQ(wrappers.made[1]->Value("Bound").ToString(), "SetMailObject");
  EXPECT_TRUE(wrappers.made[1]->Value("KillItem").ToBool());
}

TEST_F(GatesTest, ARemoveLinkCommandCapturesTheFirstWindowAndClosesTheNext) {
  CommandOpening("Contacts", "Remove Link");
  Open(Window(ann));
  EXPECT_EQ(general->CommandBarOpenItem, "E-Ann");
  // The request is cleared once the first window has answered it, so Bob's window is closed by the
  // mode and not by a second capture.
  EXPECT_EQ(general->CommandBarOpenAssociated, "");
  EXPECT_EQ(Mode(), kModeKillNext);
  ASSERT_EQ(wrappers.made.size(), 1u);
  EXPECT_EQ(LastWrapper()->TypeName(), "clsContactItem");
  EXPECT_EQ(LastWrapper()->Value("ItemID").ToString(), "E-Ann");
  EXPECT_TRUE(LastWrapper()->Value("KillItem").ToBool());
  EXPECT_TRUE(defaults.defaulted.empty()) << "a window closed at once gets no opening defaults";

  Open(Window(bob));
  EXPECT_EQ(Mode(), kModeKillNext2);
  ASSERT_EQ(wrappers.made.size(), 2u);
  EXPECT_TRUE(LastWrapper()->Value("KillItem").ToBool());
  // The second window is closed without replacing the captured ID, which still names Ann.
  EXPECT_EQ(general->CommandBarOpenItem, "E-Ann");
}

TEST_F(GatesTest, AnotherCommandCapturesWithoutKillingTheNextWindow) {
  CommandOpening("Contacts", "Open Contact");
  Open(Window(ann));
  EXPECT_EQ(general->CommandBarOpenItem, "E-Ann");
  EXPECT_EQ(Mode(), "");
  Open(Window(bob));
  EXPECT_FALSE(LastWrapper()->Value("KillItem").ToBool()) << "the request was used up by the first window";
}

TEST_F(GatesTest, WithVcOpenTheItemIsShownAndTheRequestStays) {
  CommandOpening("Contacts", "Open Contact");
  // This mode outranks the pending request: the window gets an ordinary wrapper with its opening
  // defaults, and the request is neither used nor cleared.
  session.ActivityState = Variant(std::string(kModeViewControlOpen));
  Open(Window(ann));
  ASSERT_EQ(wrappers.made.size(), 1u);
  EXPECT_FALSE(LastWrapper()->Value("KillItem").ToBool());
  EXPECT_EQ(general->CommandBarOpenAssociated, "Contacts");
  EXPECT_EQ(general->CommandBarOpenItem, "");
  EXPECT_EQ(defaults.defaulted, std::vector<std::string>{"clsContactItem"});
}

TEST_F(GatesTest, TheSelectionReaderCollectsTheForwardedItemAndItsWindowCloses) {
  general->GetItemFromViewControl = true;
  auto drafts = Folder("DRAFTS", mailboxStore, "IPM.Note");
  auto forward = Item("MailItem", 43, "IPM.Note", drafts, mailboxStore, false, "FW: Ann");
  Open(Window(forward));
  // Holds the collection itself. The count of 2 at the end is read through this same variable, so
  // it also proves that the second window added to it and did not start a new one.
  const Variant items = general->Items;
  ASSERT_TRUE(items.HoldsObject());
  ASSERT_EQ(GetMember(items, "Count").ToLong(), 1);
  EXPECT_EQ(GetMember(items, "Item", {Variant::Long(1)}).AsObject(), forward);
  ASSERT_EQ(wrappers.made.size(), 1u);
  EXPECT_EQ(LastWrapper()->TypeName(), "clsMailItem");
  EXPECT_TRUE(LastWrapper()->Value("KillItem").ToBool());

  Open(Window(Item("MailItem", 43, "IPM.Note", drafts, mailboxStore, false, "FW: Bob")));
  EXPECT_EQ(GetMember(items, "Count").ToLong(), 2) << "the same collection";
}

TEST_F(GatesTest, AContactTakenOverOutsideTheSetIsClosedExceptUnderOutlook2000) {
  mail.takesOver = true;
  // Only the version differs between the two openings. Under 9.0, which is Outlook 2000, no
  // wrapper is made; under 11.0 one is made to close the window.
  application->With("Version", Variant("9.0"));
  Open(Window(ann));
  EXPECT_TRUE(wrappers.made.empty());
  application->With("Version", Variant("11.0"));
  Open(Window(ann));
  ASSERT_EQ(wrappers.made.size(), 1u);
  EXPECT_EQ(LastWrapper()->Value("Alias").ToString(), "Contacts");
  EXPECT_TRUE(LastWrapper()->Value("KillItem").ToBool());
}

TEST_F(GatesTest, VoiceMailOfAMailboxIsLeftToTheClient) {
  auto inbox = Folder("INBOX", mailboxStore, "IPM.Note");
  Open(Window(Item("MailItem", 43, "IPM.Note.Microsoft.VoiceMail", inbox, mailboxStore)));
  Open(Window(Item("MailItem", 43, "ipm.note.voice.message", inbox, mailboxStore)));
  EXPECT_TRUE(wrappers.made.empty());
  // A store that is a PST and no mailbox. The mail opened from it has the same class as the first
  // one above, so the kind of store makes the difference.
  auto pst = FakeObject::Make("InfoStore");
  pst->With("ID", Variant("S-PST")).With("Name", Variant("Personal Folders")).With("Mailbox", Variant(false));
  pst->With("PST", Variant(true));
  Open(Window(Item("MailItem", 43, "IPM.Note.Microsoft.VoiceMail", Folder("P", pst, "IPM.Note"), pst)));
  ASSERT_EQ(wrappers.made.size(), 1u) << "outside a mailbox it is a mail as any other";
}

TEST_F(GatesTest, AWindowShownAlreadyShowsTheNextItemThroughItsLiveWrapper) {
  auto inbox = Folder("INBOX", mailboxStore, "IPM.Note");
  auto first = Item("MailItem", 43, "IPM.Note", inbox, mailboxStore, true, "First");
  Open(Window(first));
  const FakePtr live = LastWrapper();
  std::vector<Variant> reopened;
  // Replaces the live wrapper's OpenMail with one that records the item handed over.
  live->WithGetter("OpenMail", [&reopened](Args& a) {
    reopened.push_back(a.at(0));
    return Variant();
  });
  // Names the first mail as the item of the active window, which leads the routing to its live
  // wrapper.
  general->With("ActiveInspectorID", Variant("E-First"));
  auto next = Item("MailItem", 43, "IPM.Note", inbox, mailboxStore, true, "Next");
  auto window = Window(next);
  // Gives the next mail's caption to a window that is already shown before the event arrives, the
  // sign of a window being reused.
  env.Windows().Create("rctrl_renwnd32", "Next - Item", true);
  Open(window);
  ASSERT_EQ(reopened.size(), 1u);
  EXPECT_EQ(reopened[0].AsObject(), next);
  EXPECT_EQ(general->Value("ActiveInspector").AsObject(), window);
  EXPECT_EQ(wrappers.made.size(), 1u) << "no new wrapper";
}

TEST_F(GatesTest, ANewWindowIsNotTakenForAShownWindowOfTheSameCaption) {
  env.Windows().Create("rctrl_renwnd32", "Ann - Item", true);   // another Ann's window
  // The two windows differ only in being shown or not. Going by a shown window of that caption
  // alone, the routing would take Ann's new window for a reused one and make no wrapper.
  env.Windows().Create("rctrl_renwnd32", "Ann - Item", false);  // the new window, not shown yet
  Open(Window(ann));
  ASSERT_EQ(wrappers.made.size(), 1u);
  EXPECT_EQ(LastWrapper()->Value("ItemID").ToString(), "E-Ann");
}

TEST_F(GatesTest, AnEventDropsTheDeferredOpenOfAnEarlierOne) {
  // A reference to the timer slot itself, so the assignment below puts the older timer where the
  // routing will find it.
  auto& older = timers.DeferredActionTimer();
  older = clsTimer::Create(timers, neighbours);
  older->SetOpenItem(Variant("E-Old;S-MB"));
  Open(Window(ann));
  // The slot must be empty after the event, or the earlier open would still be waiting behind
  // Ann's window.
  EXPECT_EQ(timers.DeferredActionTimer(), nullptr);
}

}  // namespace
}  // namespace qv::inspectors::routing_test
