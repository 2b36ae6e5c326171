/*
 * Brings a session up on a root folder and connects the folder events it listens to. StartQuorvel
 * has the discovery look for a usable root, falls back to the previous root when a switch fails,
 * and then hooks the Items collections through Follow, which passes their events to the
 * FolderItemEvents neighbour. The discovery calls back into the same object for the switch target
 * and the active root, so those two fields can change while StartQuorvel is waiting for it.
 * SetupQvLocation classifies the root's store, and Members offers the object's operations to
 * callers by name.
 */
#include "addin/session/cls_qv_folders.h"

#include <utility>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/trace_execution.h"
#include "addin/shell/cls_general.h"
#include "platform/ado/recordset.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/folder.h"

namespace qv {

namespace {

constexpr const char* kQvFoldersModule = "clsQvFolders";
// Outlook's default-folder numbers.
constexpr std::int32_t kQvDeletedItems = 3;
constexpr std::int32_t kQvSentMail = 5;
constexpr std::int32_t kQvCalendar = 9;
constexpr std::int32_t kQvTasks = 13;
// CDO's Sent Items.
constexpr std::int32_t kQvCdoSentItems = 3;

// Raises instead of returning null, so callers use the result unchecked. StartQuorvel and
// SetupQvLocation catch the error themselves, while SaveQuorvelSetup lets it through to its
// caller.
std::shared_ptr<clsGeneral> QvGeneral(const runtime::SessionObjects& objects) {
  auto general = shell::GeneralOf(objects);
  if (!general) Raise(err::ObjectNotSet, kQvFoldersModule, "The session state object is not made yet");
  return general;
}

}  // namespace

namespace session {

std::string SwitchingBackText(const std::string& target, const std::string& previous) {
  return "Switching back from {" + target + "} to {" + previous + "}...";
}

}  // namespace session

clsQvFolders::clsQvFolders(const session::QvFoldersNeighbours& neighbours)
    : n_(neighbours), folders_(Variant(Collection::Create())), favorites_(Variant(ado::Recordset::Create())) {
  modQVL::TraceExecution(n_.tracer, kQvFoldersModule, "Class_Initialize", modQVL::kInitialize);
  modQVL::TraceExecution(n_.tracer, kQvFoldersModule, "Class_Initialize", modQVL::kTerminate);
}

clsQvFolders::~clsQvFolders() {
  modQVL::TraceScope trace(n_.tracer, kQvFoldersModule, "Class_Terminate");
  for (session::FollowedItems* holder : {&personalAppointments_, &personalTasks_, &documents_, &fieldChanges_}) {
    holder->sink.Disconnect();
    holder->items = Variant::Nothing();
  }
}

Variant clsQvFolders::NameSpace() {
  return CallMember(n_.objects.Application, "GetNamespace", {Variant("MAPI")});
}

Variant clsQvFolders::DefaultFolderItems(std::int32_t type) {
  return GetMember(CallMember(NameSpace(), "GetDefaultFolder", {Variant::Long(type)}), "Items");
}

void clsQvFolders::Pump() { modQVL::DoEvents(n_.tracer); }

// The text is set before the window is shown, and the pump afterwards lets waiting window messages
// run so that the window can be painted while the start goes on.
void clsQvFolders::ShowStatus(const std::string& text) {
  modLanguage::SetStatusText(n_.status, n_.translator, text);
  n_.status.ShowModeless();
  Pump();
}

void clsQvFolders::Follow(session::FollowedItems& holder, const Variant& items, const char* event,
                          const char* handler, void (session::FolderItemEvents::*call)(const Variant&)) {
  // A restart follows the same holders again. Dropping the old connection first keeps one change
  // from being reported twice, and keeps events of the former folder from arriving.
  holder.sink.Disconnect();
  holder.items = items;
  auto source = items.HoldsObject() ? std::dynamic_pointer_cast<outlook::Items>(items.AsObject()) : nullptr;
  if (!source) return;
  // The handler keeps the pointer to the handler name, not a copy of its text, so callers must
  // pass a string that outlives the connection, as the literals here do.
  holder.sink = source->Events().On(event, [this, handler, call](Args& args) {
    modQVL::TraceScope trace(n_.tracer, kQvFoldersModule, handler);
    (n_.events.*call)(Arg(args, 0, Variant::Nothing()));
  });
}

bool clsQvFolders::StartQuorvel() {
  modQVL::TraceScope trace(n_.tracer, kQvFoldersModule, "StartQuorvel");
  // Read before the discovery runs, so that the toolbar step at the end still knows whether this
  // is a first start or a restart.
  const bool startedBefore = n_.objects.SessionStarted;
  bool result = false;
  std::string userName;
  // One round tries one root, and a switch back is the one case that goes round again. Switching
  // from A to B with B failing: round one restores A and clears the target, and round two tries A.
  // If A fails too, no target is pending and the session is closed.
  for (;;) {
    // The lambda below cannot break out of the loop itself, so it reports its outcome in these
    // flags. If all three are still false and no error was caught, the user cancelled.
    bool found = false;
    bool switchedBack = false;
    bool closing = false;
    auto error = CaughtError([&] {
      // Kept for the choice between mailbox and personal file further down. If the Redemption
      // object cannot be created, the start ends with the error box and no switch back is tried.
      userName = GetMember(Variant(CreateObject("Redemption.SafeCurrentUser")), "Name").ToString();
      found = n_.discovery.SetupQvSubFolders();
      if (found) return;
      n_.status.Hide();
      if (n_.cancel.CancelRequested()) return;
      if (switch2QvFolder_.HoldsObject()) {
        // The new folder set failed: back to the one the session ran on.
        ShowStatus(session::SwitchingBackText(GetMember(switch2QvFolder_, "Name").ToString(),
                                              GetMember(quorvelFolder_, "Name").ToString()));
        result = false;
        // The state object must get the previous root back and the target must be cleared before
        // the next round, which would otherwise meet the same failed target again. The status text
        // above still needs the target's name, so it comes first.
        QvGeneral(n_.objects)->SetQuorvelFolder(quorvelFolder_);
        switch2QvFolder_ = Variant::Nothing();
        n_.status.ShowModeless();
        Pump();
        switchedBack = true;
        return;
      }
      closing = true;
    });
    if (error) {
      runtime::ShowStandardError(n_.boxes, "StartQuorvel", *error);
      return false;
    }
    if (found) break;
    if (switchedBack) continue;
    if (!closing) return false;  // cancelled
    // Neither the root asked for nor the previous one can be used.
    Try([&] { modLanguage::SetStatusText(n_.status, n_.translator, session::kShuttingDownText); });
    // Separate guards, so that a status window that cannot be shown does not keep the session from
    // being closed.
    Try([&] { n_.status.ShowModeless(); });
    Try([&] { Pump(); });
    Try([&] { n_.hub.CloseAfterFailedStart(); });
    return false;
  }

  result = true;
  if (n_.cancel.CancelRequested()) return false;

  // From here on every step that fails is passed over.
  Try([&] { Follow(personalAppointments_, DefaultFolderItems(kQvCalendar), "ItemChange",
                   "oPersonalAppointmentItems_ItemChange", &session::FolderItemEvents::PersonalAppointmentChanged); });
  Try([&] { Pump(); });
  Try([&] { Follow(personalTasks_, DefaultFolderItems(kQvTasks), "ItemChange", "oPersonalTaskItems_ItemChange",
                   &session::FolderItemEvents::PersonalTaskChanged); });
  Try([&] { Pump(); });
  Try([&] { n_.parameters.LoadStartupParameters(); });
  if (n_.cancel.CancelRequested()) return false;
  Try([&] { Pump(); });
  Try([&] {
    // A folder set without a Documents class is allowed.
    if (!n_.folders.HasFolderClass("Documents")) return;
    Follow(documents_, GetMember(n_.folders.ClassFolder("Documents"), "Items"), "ItemAdd", "oDocumentItems_ItemAdd",
           &session::FolderItemEvents::DocumentAdded);
  });
  Try([&] { Pump(); });
  // The two branches below fill different holders: "Field Changes" is followed for a personal file
  // alone. Clearing all three first keeps a switch from a personal file to a mailbox from leaving
  // the old "Field Changes" connected.
  for (session::FollowedItems* holder : {&deletedItems_, &sentItems_, &fieldChanges_}) {
    holder->sink.Disconnect();
    holder->items = Variant::Nothing();
  }
  Try([&] { Pump(); });
  if (PersonalFileWithoutUser(userName)) {
    FollowPersonalFile();
  } else {
    Try([&] { Follow(deletedItems_, DefaultFolderItems(kQvDeletedItems), "ItemAdd", "oDeletedItems_ItemAdd",
                     &session::FolderItemEvents::DeletedItemAdded); });
    Try([&] { Pump(); });
    Try([&] { Follow(sentItems_, DefaultFolderItems(kQvSentMail), "ItemAdd", "oSentItems_ItemAdd",
                     &session::FolderItemEvents::SentItemAdded); });
    Try([&] { Pump(); });
  }
  if (n_.cancel.CancelRequested()) return false;
  if (startedBefore) {
    // After a switch the toolbar exists already: its synchronisation works
    // on the new folder set.
    Try([&] {
      Variant bar = GetMember(GetMember(CallMember(n_.objects.Application, "ActiveExplorer"), "CommandBars"),
                              "Item", {Variant("Quorvel")});
      // The first two arguments, type and ID, are left out, so the control is found by its tag
      // alone.
      Variant sync = CallMember(bar, "FindControl", {Variant::Missing(), Variant::Missing(), Variant("Sync")});
      if (sync.HoldsObject()) LetMember(sync, "Enabled", Variant(true));
    });
  }
  return result;
}

bool clsQvFolders::PersonalFileWithoutUser(const std::string& userName) {
  // A test that cannot be answered counts as holding.
  return Holds([&] {
    // The name is lowered first because the pattern is in lower case: "Unknown User" becomes
    // "unknown user" and matches. A user with a real name ends the test here, before the store is
    // asked.
    const bool noUser = userName.empty() || vb::Like(vb::LCase(userName), "*unknown*");
    if (!noUser) return false;
    Variant store = CallMember(n_.stores.CdoSession(), "GetInfoStore", {Variant(n_.stores.CdoInfoStore())});
    return GetMember(store, "ProviderName").ToString() == n_.translator.Translate("Personal Folders");
  });
}

void clsQvFolders::FollowPersonalFile() {
  // The root lies in a personal folders file no named mailbox user opened:
  // its own "Field Changes", Deleted Items and Sent Items are followed.
  Try([&] {
    Follow(fieldChanges_,
           GetMember(n_.folders.GetFolderByAlias(n_.folders.SystemFolderAlias("Field Changes")), "Items"), "ItemAdd",
           "oFieldChanges_ItemAdd", &session::FolderItemEvents::FieldChangeAdded);
  });
  // Stays Nothing when the store cannot be read, and the two searches below are still tried, each
  // under its own guard, so that one failing does not stop the other.
  Variant topFolders = Variant::Nothing();
  Try([&] {
    Variant store = CallMember(n_.stores.CdoSession(), "GetInfoStore", {Variant(n_.stores.CdoInfoStore())});
    topFolders = GetMember(GetMember(store, "RootFolder"), "Folders");
  });
  Try([&] {
    Variant deleted = n_.stores.FindCDOFolderByName("Deleted Items", topFolders);
    if (!deleted.HoldsObject()) return;
    // The search yields a CDO folder, but Follow connects to Outlook Items collections, so the
    // folder is converted first.
    Follow(deletedItems_, GetMember(n_.stores.MapiFolder2OutlookFolder(deleted), "Items"), "ItemAdd",
           "oDeletedItems_ItemAdd", &session::FolderItemEvents::DeletedItemAdded);
  });
  Try([&] {
    // Unlike Deleted Items, this has a fallback, the CDO session's own Sent Items. CDO's number
    // for it is 3, which means Deleted Items in Outlook's numbering, so the two sets of constants
    // must not be mixed.
    Variant sent = n_.stores.FindCDOFolderByName("Sent Items", topFolders);
    if (!sent.HoldsObject())
      sent = CallMember(n_.stores.CdoSession(), "GetDefaultFolder", {Variant::Long(kQvCdoSentItems)});
    if (!sent.HoldsObject()) return;
    Follow(sentItems_, GetMember(n_.stores.MapiFolder2OutlookFolder(sent), "Items"), "ItemAdd", "oSentItems_ItemAdd",
           &session::FolderItemEvents::SentItemAdded);
  });
}

void clsQvFolders::SetupQvLocation() {
  modQVL::TraceScope trace(n_.tracer, kQvFoldersModule, "SetupQvLocation");
  Variant store = Variant::Nothing();
  // If the root or its store cannot be read, store stays Nothing and the rows below are still
  // asked with it.
  Try([&] {
    Variant root = QvGeneral(n_.objects)->QuorvelFolder();
    store = CallMember(n_.stores.CdoSession(), "GetInfoStore", {GetMember(root, "StoreID")});
  });
  auto error = CaughtError([&] {
    auto general = QvGeneral(n_.objects);
    // Both sides of every row are asked, the online state each time: for a
    // root outside a personal folders file that question writes the
    // Exchange location itself, which the row that holds then overwrites.
    auto row = [&](bool wantOnline, bool (session::QvFolderStores::*test)(const Variant&), bool onlineFirst) {
      bool online = false, kind = false;
      if (onlineFirst) {
        online = n_.stores.OnLine();
        kind = (n_.stores.*test)(store);
      } else {
        kind = (n_.stores.*test)(store);
        online = n_.stores.OnLine();
      }
      return kind && online == wantOnline;
    };
    using S = session::QvFolderStores;
    // The first row that holds decides. For a public store while offline, both mailbox rows fail
    // on the kind, "Exch-Online" fails on the online state, and the fourth row sets
    // "Exch-Offline". If no row holds, nothing is set here.
    if (row(true, &S::IsMailboxStore, true)) general->SetSetupAs("Mailbox-Online");
    else if (row(false, &S::IsMailboxStore, true)) general->SetSetupAs("Mailbox-Offline");
    else if (row(true, &S::IsPublicStore, false)) general->SetSetupAs("Exch-Online");
    else if (row(false, &S::IsPublicStore, false)) general->SetSetupAs("Exch-Offline");
    else if (row(true, &S::IsPSTstore, true)) general->SetSetupAs("PST-Online");
    else if (row(false, &S::IsPSTstore, true)) general->SetSetupAs("PST-Offline");
  });
  if (error) runtime::ShowStandardError(n_.boxes, "SetupQvLocation", *error);
}

void clsQvFolders::SaveQuorvelSetup() { QvGeneral(n_.objects)->SaveQuorvelSetup(); }

void clsQvFolders::LetQVfolder(const std::string& alias, const Variant& folder) {
  // A Collection refuses a second item under a key in use, so the old entry is removed first. For
  // a new alias the removal fails, which is expected and ignored.
  Try([&] { CallMember(folders_, "Remove", {Variant(alias)}); });
  // Collection.Add takes the item first and the key second, the reverse of this method's
  // parameters.
  CallMember(folders_, "Add", {folder, Variant(alias)});
}

Variant clsQvFolders::QVfolder(const std::string& alias) const {
  // The alias is passed as a string, so it is looked up as a key and not as a position, even when
  // it consists of digits.
  return CallMember(folders_, "Item", {Variant(alias)});
}

const MemberTable& clsQvFolders::Members() const {
  // Built once on the first call and shared by all instances, so the entries must work on the
  // object passed to them and capture none.
  static const MemberTable table = [] {
    MemberTable t;
    using F = clsQvFolders;
    t.Method<F>("StartQuorvel", [](F& f, Args& a) {
      ArgCount(a, 0, 0, "StartQuorvel");
      return Variant(f.StartQuorvel());
    });
    t.ObjectProperty<F>(
        "Switch2QvFolder", [](F& f) { return f.Switch2QvFolder(); },
        [](F& f, const Variant& v) { f.SetSwitch2QvFolder(v); });
    t.ObjectProperty<F>(
        "QuorvelFolder", [](F& f) { return f.QuorvelFolder(); }, [](F& f, const Variant& v) { f.SetQuorvelFolder(v); });
    t.IndexedProperty<F>(
        "QVfolder",
        [](F& f, Args& a) {
          ArgCount(a, 1, 1, "QVfolder");
          return f.QVfolder(a[0].ToString());
        },
        [](F& f, Args& a, const Variant& v) {
          ArgCount(a, 1, 1, "QVfolder");
          f.LetQVfolder(a[0].ToString(), v);
        });
    // Given a getter and no setter, so callers by name can read the recordset but not replace it.
    t.ObjectProperty<F>("rsFavoritesFolders", [](F& f) { return f.rsFavoritesFolders(); });
    t.Method<F>("PersonalAppointmentItems_ItemChange", [](F& f, Args& a) {
      ArgCount(a, 2, 2, "PersonalAppointmentItems_ItemChange");
      // Callers by name pass two strings instead of an item, so this goes to the ById form of the
      // handler and not through the sink that Follow connects.
      f.n_.events.PersonalAppointmentChangedById(a[0].ToString(), a[1].ToString());
      return Variant();
    });
    t.Method<F>("PersonalTaskItems_ItemChange", [](F& f, Args& a) {
      ArgCount(a, 2, 2, "PersonalTaskItems_ItemChange");
      f.n_.events.PersonalTaskChangedById(a[0].ToString(), a[1].ToString());
      return Variant();
    });
    t.Method<F>("SetupQvLocation", [](F& f, Args& a) {
      ArgCount(a, 0, 0, "SetupQvLocation");
      f.SetupQvLocation();
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace qv
