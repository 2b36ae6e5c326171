// The deferred actions of clsTimer: Ctrl+K, the default printer put back, a
// contact made from text and an item opened on the next tick; and the rule
// that a deferred-action timer its owner let go does nothing more.
#include "addin/runtime/test_support/timer_support.h"
#include "platform/automation/collection.h"

namespace qv::runtime::test {
namespace {

// The property tag the Fields getter below answers to; for any other tag it gives Empty, and the
// resolved address would not be found.
constexpr std::int32_t kPrSmtpAddress = 0x39FE001E;

// The fakes for folders, items and windows write to one shared list, calls, so a test can compare
// the order of steps across several objects and not just whether each step happened.
class DeferredActionTest : public TimerTest {
 protected:
  std::vector<std::string> calls;
  FakePtr contact = FakeObject::Make("ContactItem");
  std::shared_ptr<FakeGeneral> general = FakeGeneral::Make();
  FakePtr client = FakeObject::Make("ClientObject");
  FakePtr rootFolder = FakeObject::Make("MAPIFolder");
  // Starts as Nothing, so a test can tell that clearItemChanged was not called from a call with an
  // item.
  Variant clearedFor = Variant::Nothing();
  std::string resolvedText;

  void SetUp() override {
    contact->With("FullName", Variant("")).With("Email1Address", Variant("")).With("User1", Variant(""));
    contact->WithGetter("Display", [this](Args&) {
      // State is recorded at the moment of the call, since the activity text is empty again and
      // the timer stopped by the time a test could look. A timer that has been dropped is logged
      // as stopped too.
      calls.push_back("Display while " + session.ActivityState.Text() + ", timer " +
                      (timers.DeferredActionTimer() && timers.DeferredActionTimer()->Enabled() ? "running" : "stopped"));
      // The form's own code renames the contact while its window opens.
      contact->With("FullName", Variant("Changed by the form"));
      return Variant();
    });
    rootFolder->With("StoreID", Variant("ROOTSTORE"));
    general->With("QuorvelFolder", Variant(rootFolder)).With("ActiveInspector", Variant::Nothing());
    auto items = FakeObject::Make("Items");
    items->WithGetter("Add", [this](Args&) {
      calls.push_back("Items.Add");
      return Variant(contact);
    });
    auto contacts = FakeObject::Make("MAPIFolder");
    contacts->With("Items", Variant(items));
    // The folder is captured by value, because the local pointer ends with SetUp while the
    // callback is used on a later tick.
    folders.folderByAlias = [this, contacts](const std::string& alias) {
      calls.push_back("GetFolderByAlias " + alias);
      return Variant(contacts);
    };
    above.itemFromId = [this](const std::string& entryId, const std::string& storeId) {
      calls.push_back("GetItemFromID " + entryId + " " + storeId);
      return Variant(contact);
    };
    objects.ClientObject = Variant(client);
    objects.General = general;
    above.clearItemChanged = [this](const Variant& item) { clearedFor = item; };
    above.resolveRecipient = [this](const std::string& text, bool resolve) {
      resolvedText = text + (resolve ? " (resolving)" : "");
      // Nothing stands for an address that does not resolve; a test that needs a result puts its
      // own callback here.
      return Variant::Nothing();
    };
  }

  // Gives the deferred-action timer its data, enables it and lets 50 ms pass.
  void Run(const Variant& customData, const Variant& openItem = Variant()) {
    auto& timer = NewDeferredTimer(50);
    timer.SetCustomData(customData);
    timer.SetOpenItem(openItem);
    // Enabled last, so the first tick finds both values in place. Advancing by one interval of 50
    // ms then gives a single tick.
    timer.SetEnabled(true);
    env.Loop().Advance(50);
  }
  // Needs a registered deferred-action timer. The actions stop the timer but leave it registered,
  // so tests can still read its data after Run.
  clsTimer& Deferred() { return *timers.DeferredActionTimer(); }
};

// How the keys reach the window is clsKeyBoard's business (addin/dialogs).
TEST_F(DeferredActionTest, CtrlKGoesToTheActiveWindowOnce) {
  std::vector<std::string> sent;
  above.sendKeys = [&](const std::string& keys, bool useShift, bool useCtrl) {
    sent.push_back(keys + (useShift ? " shift" : "") + (useCtrl ? " ctrl" : ""));
  };
  Run(Variant("^k"));
  // The caret is taken off the text and becomes the Ctrl flag, leaving the bare key "k" with Shift
  // off.
  EXPECT_EQ(sent, (std::vector<std::string>{"k ctrl"}));
  EXPECT_TRUE(Deferred().CustomData().IsEmpty());
  EXPECT_FALSE(Deferred().Enabled());
  // Long enough for ten more ticks of 50 ms, had the timer not been stopped.
  env.Loop().Advance(500);
  EXPECT_EQ(sent.size(), 1u) << "one-shot";
}

TEST_F(DeferredActionTest, ResetPrinterTakesTheWholeRestOfTheTextBlanksIncluded) {
  for (const bool answer : {true, false}) {  // whatever the printer answers
    SCOPED_TRACE(answer);
    std::vector<std::string> asked;
    above.setSystemDefaultPrinter = [&](const std::string& printer) {
      asked.push_back(printer);
      return answer;
    };
    // Everything after the prefix and its blank is the printer name, so " on LPT1" has to arrive
    // as well. When the printer answers false the data is cleared and the timer stopped just the
    // same, with no second try.
    Run(Variant("reset printer: HP LaserJet 4 Plus on LPT1"));
    EXPECT_EQ(asked, (std::vector<std::string>{"HP LaserJet 4 Plus on LPT1"}));
    EXPECT_TRUE(Deferred().CustomData().IsEmpty());
    EXPECT_FALSE(Deferred().Enabled());
  }
}

TEST_F(DeferredActionTest, ContactFromTextWithoutEntryIdIsANewContact) {
  struct Case {
    const char* name;
    std::string address;
    std::string smtp;  // what the resolved address entry answers; "" when resolution fails
    std::string expectedAddress;
    std::string expectedResolve;
  };
  // The address decides whether resolution is tried. One beginning with "/o=", in either case, is
  // resolved and replaced by the SMTP address found, or kept as it is when resolution fails. An
  // ordinary address is taken over unresolved, so its expected resolve text is empty.
  const std::vector<Case> cases = {
      {"an SMTP address", "ann@example.test", "", "ann@example.test", ""},
      {"an Exchange address that does not resolve", "/o=Org/ou=Site/cn=Recipients/cn=ann", "",
       "/o=Org/ou=Site/cn=Recipients/cn=ann", "/o=Org/ou=Site/cn=Recipients/cn=ann (resolving)"},
      {"an Exchange address in capitals that resolves", "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ANN", "ann@example.test",
       "ann@example.test", "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ANN (resolving)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through all cases, so what the case before recorded must be cleared.
    calls.clear();
    resolvedText.clear();
    clearedFor = Variant::Nothing();
    // The callback set here is not taken back afterwards, so cases expecting a failed resolution
    // have to stand before one with an smtp value.
    if (!c.smtp.empty()) {
      above.resolveRecipient = [this, smtp = c.smtp](const std::string& text, bool resolve) {
        resolvedText = text + (resolve ? " (resolving)" : "");
        auto entry = FakeObject::Make("AddressEntry");
        entry->WithGetter("Fields", [smtp](Args& a) {
          return a.at(0).ToLong() == kPrSmtpAddress ? Variant(smtp) : Variant();
        });
        auto recipient = FakeObject::Make("Recipient");
        recipient->With("AddressEntry", Variant(entry));
        return Variant(recipient);
      };
    }
    // The text is name, address and entry id, separated by semicolons. The id after the last
    // semicolon is empty, which selects the new contact.
    Run(Variant("Ann Able;" + c.address + ";"));
    // The timer must be stopped and the activity set before Display, because opening a window can
    // run other code. The exact list also shows that the contact is displayed once.
    EXPECT_EQ(calls, (std::vector<std::string>{"GetFolderByAlias Contacts", "Items.Add",
                                               "Display while New Contact, timer stopped"}));
    EXPECT_EQ(contact->Value("FullName").ToString(), "Ann Able") << "set again once the window is open";
    EXPECT_EQ(contact->Value("Email1Address").ToString(), c.expectedAddress);
    EXPECT_EQ(resolvedText, c.expectedResolve);
    EXPECT_EQ(clearedFor.AsObject(), contact) << "the new contact is not marked changed";
    EXPECT_TRUE(session.ActivityState.IsEmpty());
    EXPECT_TRUE(Deferred().CustomData().IsEmpty());
    EXPECT_FALSE(Deferred().Enabled());
  }
}

TEST_F(DeferredActionTest, ContactFromTextWithEntryIdIsOpenedFromTheRootStore) {
  auto item = FakeObject::Make("MailItem");
  auto parent = FakeObject::Make("MAPIFolder");
  // Differs from ROOTSTORE, so a mix-up between the contact's store and the mail's store would
  // show.
  parent->With("StoreID", Variant("MAILSTORE"));
  item->With("EntryID", Variant("MAILID")).With("Parent", Variant(parent));
  auto inspector = FakeObject::Make("Inspector");
  inspector->With("CurrentItem", Variant(item));
  general->With("ActiveInspector", Variant(inspector));
  // With a third part the contact is fetched by that id and not created. The fourth part asks for
  // a link: MAILID is joined with the store of the active window's item, giving "MAILID;MAILSTORE"
  // in User1.
  Run(Variant("Cid Cole;cid@example.test;CONTACTID;LinkMail=MAILID"));
  EXPECT_EQ(calls, (std::vector<std::string>{"GetItemFromID CONTACTID ROOTSTORE",
                                             "Display while New Contact, timer stopped"}));
  EXPECT_EQ(contact->Value("User1").ToString(), "MAILID;MAILSTORE") << "linked to the active window's item";
  EXPECT_EQ(contact->Value("Email1Address").ToString(), "") << "an existing contact keeps its address";
  // Marking as unchanged belongs to the new contact; the opened one is left alone.
  EXPECT_TRUE(clearedFor.IsNothing());
  EXPECT_TRUE(session.ActivityState.IsEmpty());
}

TEST_F(DeferredActionTest, OpenItemByIdsIsDisplayedAndActivatedWithMessagesBetween) {
  auto inspector = FakeObject::Make("Inspector");
  inspector->WithGetter("Activate", [this](Args&) {
    calls.push_back("Activate");
    return Variant();
  });
  contact->With("GetInspector", Variant(inspector));
  contact->WithGetter("Display", [this](Args&) {
    calls.push_back(std::string("Display, timer ") + (Deferred().Enabled() ? "running" : "stopped"));
    // Posted while the window opens, this message runs before Activate only if the action lets the
    // loop run in between. The timer has to be stopped by then, or it could tick again during that
    // loop.
    env.Loop().Post([this] { calls.push_back("the window's own messages"); });
    return Variant();
  });
  // The text before the semicolon is the entry id, the text after it the store id.
  Run(Variant(), Variant("ITEMID;ITEMSTORE"));
  EXPECT_EQ(calls, (std::vector<std::string>{"GetItemFromID ITEMID ITEMSTORE", "Display, timer stopped",
                                             "the window's own messages", "Activate"}));
  EXPECT_EQ(Deferred().OpenItem().ToString(), "ITEMID;ITEMSTORE") << "a text stays";
  EXPECT_FALSE(Deferred().Enabled());
}

TEST_F(DeferredActionTest, OpenItemObjectIsDisplayedAndForgotten) {
  Run(Variant(), Variant(contact));
  // The gap after "while" is the empty activity text: opening an item does not announce a new
  // contact.
  EXPECT_EQ(calls, std::vector<std::string>{"Display while , timer stopped"});
  // An item object is let go after use, unlike the id text in the test above, which stays.
  EXPECT_TRUE(Deferred().OpenItem().IsEmpty());
}

TEST_F(DeferredActionTest, AnItemThatCannotBeFoundIsNotOpenedAndNothingIsReported) {
  // The lookup finds nothing without raising an error. The action must then skip Display and still
  // stop the timer.
  above.itemFromId = [](const std::string&, const std::string&) { return Variant::Nothing(); };
  Run(Variant(), Variant("GONE;STORE"));
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(Deferred().Enabled());
  EXPECT_TRUE(env.User().Boxes().empty());
}

TEST_F(DeferredActionTest, ContactAndOpenActionsNeedTheDeferredActionTimer) {
  // The same data on a timer that is not the deferred-action timer.
  for (const auto& [customData, openItem] :
       std::vector<std::pair<Variant, Variant>>{{Variant("Ann;ann@example.test;"), Variant()},
                                                {Variant(), Variant("ITEMID;ITEMSTORE")}}) {
    // Created directly, so it is not registered as the deferred-action timer, though it has the
    // same data, interval and neighbours.
    auto timer = clsTimer::Create(timers, neighbours);
    timer->SetInterval(50);
    timer->SetCustomData(customData);
    timer->SetOpenItem(openItem);
    timer->SetEnabled(true);
    env.Loop().Advance(50);
    EXPECT_TRUE(calls.empty());
    // Stopping belongs to the action. Where none applies the timer keeps ticking with its data
    // untouched.
    EXPECT_TRUE(timer->Enabled()) << "nothing stopped it";
  }
}

TEST_F(DeferredActionTest, ObjectInCustomDataTriggersNoAction) {
  auto queue = Collection::Create();
  auto& timer = NewDeferredTimer(50);
  timer.SetCustomData(Variant(queue));
  // A valid item to open is set as well, to show that an object in the custom data holds back this
  // action too.
  timer.SetOpenItem(Variant("ITEMID;ITEMSTORE"));
  timer.SetEnabled(true);
  // Three ticks of 50 ms, so a late action would show up as well.
  env.Loop().Advance(150);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.CustomData().AsObject(), queue);
}

TEST_F(DeferredActionTest, ADeferredTimerReplacedByItsOwnHandlerDoesNothingMore) {
  // The item-window routing drops the deferred-action timer at the start of
  // each run; a tick whose handler does that must not open the old item.
  auto& old = NewDeferredTimer(50);
  old.SetOpenItem(Variant("OLDID;STORE"));
  // The handler runs within the tick, before the timer's own action. The object that old refers to
  // ends there, so old must not be used once the loop has advanced.
  sinks.push_back(old.Events().On("Timer", [this](Args&) { NewDeferredTimer(5000); }));
  old.SetEnabled(true);
  env.Loop().Advance(50);
  EXPECT_TRUE(calls.empty());
  // The replacement was created but not enabled, so it does not count either.
  EXPECT_EQ(env.Loop().TimerCount(), 0u) << "the old timer ended with its object";
  EXPECT_FALSE(timers.RegistryExists());
}

}  // namespace
}  // namespace qv::runtime::test
