/*
 * Takes each new item window through the gates and the session, key and folder checks, then hands
 * what is left to RouteByTable. One Event carries the item, key, folder, alias and close flag
 * along, and later steps rely on what earlier ones left there. A step either ends the routing with
 * End, or sets closeFlag and lets a wrapper be made so that Route can mark it with KillItem. Once
 * NewInspector has begun an event, ExitSteps follows whichever return Route takes.
 */
#include "addin/inspectors/inspector_routing.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/not_built.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::inspectors {

namespace {

constexpr const char* kRoutingModule = "ThisOutlookSession";
constexpr const char* kRoutingProcedure = "oInspectors_NewInspector";
// The error of reading the EntryID of an item that was never stored.
constexpr std::int32_t kRoutingNoEntryId = static_cast<std::int32_t>(0x80040125u);
constexpr std::int32_t kRoutingDefaultContacts = 10;
constexpr std::int32_t kRoutingDefaultTasks = 13;

// A failed read gives the empty text, so callers cannot tell it from an empty member, and two
// failed reads compare as equal.
std::string RoutingText(const Variant& object, const char* member) {
  std::string text;
  Try([&] { text = GetMember(object, member).ToString(); });
  return text;
}

Variant RoutingObject(const Variant& object, const char* member) {
  Variant value = Variant::Nothing();
  Try([&] { value = GetMember(object, member); });
  return value;
}

// The identity of an Outlook folder (EntryID) or a CDO folder (ID).
std::string RoutingFolderId(const Variant& folder) {
  if (HasMember(folder, "EntryID")) return RoutingText(folder, "EntryID");
  return RoutingText(folder, "ID");
}

}  // namespace

// A parameter that cannot be read counts as empty, so the tests for a customer code are then
// false.
std::string InspectorRouting::Parameter(const char* name) {
  std::string value;
  Try([&] { value = n_.parameters.Parameter(name); });
  return value;
}

void InspectorRouting::NewInspector(const Variant& inspector) {
  bool ready = false;
  // A failure in either check leaves ready false. The early return skips ExitSteps too, since no
  // event has begun.
  Try([&] { ready = n_.folders.FolderSetLoaded() && n_.session.SessionRunning(); });
  if (!ready) return;
  modQVL::TraceExecution(n_.tracer, kRoutingModule, kRoutingProcedure, modQVL::kInitialize);
  Event e;
  e.inspector = inspector;
  Route(e);
  ExitSteps();
}

// CommandBarCtrl is cleared only here, after the routing, because LinkReply reads it to recognise
// a Reply or Forward command.
void InspectorRouting::ExitSteps() {
  runtime::TryTraced(n_.tracer, kRoutingModule, "ReleaseHeldRecentItem", [&] { n_.session.ReleaseHeldRecentItem(); });
  if (n_.objects.General) n_.objects.General->CommandBarCtrl = Variant::Nothing();
  modQVL::TraceExecution(n_.tracer, kRoutingModule, kRoutingProcedure, modQVL::kTerminate);
  n_.gates.EndEvent();
}

void InspectorRouting::Route(Event& e) {
  // Stands before the first possible return, because ExitSteps calls EndEvent unconditionally.
  n_.gates.BeginEvent();
  // The read refreshes the CDO session's online state.
  if (n_.objects.CDO) Try([&] { n_.objects.CDO->OnLine(); });
  e.item = RoutingObject(e.inspector, "CurrentItem");
  e.messageClass = RoutingText(e.item, "MessageClass");
  // A failed read leaves 0, which matches no item class of the routing table.
  Try([&] { e.itemClass = GetMember(e.item, "Class").ToLong(); });

  // A customer's own appointment form is left to the client.
  if (Parameter("Client Code") == "KVRN" && vb::Like(e.messageClass, "IPM.Appointment.KVRN*")) {
    modQVL::DoEvents(n_.tracer);
    return;
  }
  // An End from one of these gates leaves the window without a wrapper, and the gates after it are
  // not asked.
  if (n_.gates.MessageClassExclusions(e.item) == GateOutcome::End) return;
  if (n_.gates.KillNext(e.inspector) == GateOutcome::End) return;
  if (n_.gates.AlreadyVisibleWindow(e.inspector) == GateOutcome::End) return;

  e.keep = true;
  Variant cdoSession = Variant::Nothing();
  if (n_.objects.CDO) Try([&] { cdoSession = n_.objects.CDO->Session(); });
  if (!cdoSession.HoldsObject()) {
    runtime::ShowMessage(n_.boxes, kNoMapiSessionText, win::mb::Critical);
    return;
  }
  bool openAssociatedWasEmpty = true;
  if (n_.gates.TakeOverAndCaptures(e.inspector, e.item, e.closeFlag, openAssociatedWasEmpty) == GateOutcome::End) {
    return;
  }
  // A parent of type MAPIFolder fits the pattern, one of type MailItem does not. Where this test
  // is skipped or fails, StoreCheck asks the mailbox question again.
  if (openAssociatedWasEmpty && vb::Like(TypeNameOf(RoutingObject(e.item, "Parent")), "*Folder")) {
    Try([&] { e.mailbox = n_.stores.IsMailboxStore(e.item); });
  }

  // The key: the EntryID, else the search key of a new item.
  auto failed = CaughtError([&] { e.key = GetMember(e.item, "EntryID").ToString(); });
  // A missing EntryID is the normal case of an unsaved item and passes silently. Another error is
  // reported as missing permission, yet the routing goes on, since closing the window needs a
  // wrapper that can carry KillItem.
  if (failed && failed->Number() != kRoutingNoEntryId) {
    runtime::ShowMessage(n_.boxes, kNoPermissionText, win::mb::Information);
    e.closeFlag = true;
  }
  // This also runs after the permission message. LinkReply later tells a new mail from a stored
  // one by the length of this key.
  if (e.key.empty()) Try([&] { e.key = n_.identity.SearchKey(e.item); });

  if (FolderOfItem(e) == Step::End) return;

  // A folder of the set the folder set does not know yet.
  if (!e.alias.empty()) {
    Try([&] {
      if (!n_.folders.GetFolderByAlias(e.alias).HoldsObject())
        n_.folders.AddToFolderCollection(e.parentFolder, e.alias);
    });
  }
  if (e.alias.empty()) FolderNotSetUp(e);
  // Without an alias only mail goes on: IPM.Note.Custom passes, while IPM.Contact stays a plain
  // client window.
  if (e.alias.empty() && !vb::Like(e.messageClass, "IPM.Note*")) return;

  RouteByTable(e);

  // The defaults are left out for a window about to be closed and for rows that clear rowDefaults,
  // such as mail.
  if (e.wrapper.HoldsObject() && !e.closeFlag && e.rowDefaults) {
    Try([&] { n_.defaults.SetItemClassDefaults(e.wrapper); });
  }
  auto* wrapper = runtime::AsAddinObject<runtime::WrapperFace>(e.wrapper);
  // KillItem comes last, when the wrapper is registered and its row is finished, and only for
  // wrapper classes that answer to it.
  if (e.closeFlag && wrapper && wrapper->Answers(runtime::WrapperMember::KillItem)) {
    Try([&] { wrapper->SetKillItem(true); });
  }
}

InspectorRouting::Step InspectorRouting::FolderOfItem(Event& e) {
  Variant documentFolder = Variant::Nothing();
  Variant parent = RoutingObject(e.item, "Parent");
  // When the item sits in something other than a folder, such as another mail, the parent of that
  // holder is taken as the folder.
  e.parentFolder = TypeNameOf(parent) == "MAPIFolder" ? parent : RoutingObject(parent, "Parent");
  Try([&] { e.folderClass = n_.folders.GetFolderClassByFolder(e.parentFolder); });

  // A document outside the folders whose links point into the set.
  if (!e.folderClass.HoldsObject()) {
    bool document = false;
    Try([&] {
      // The cheap tests come first, so HasSystemLinks is asked only for a post with a key while an
      // inspector is recorded as active.
      document = n_.objects.General && n_.objects.General->ActiveInspector().HoldsObject() && !e.key.empty() &&
                 TypeNameOf(e.item) == "PostItem" && n_.links.HasSystemLinks(e.item, false);
    });
    // The post counts as a document of its own folder for this window only:
    // the session's "Documents" class keeps the folder it has.
    if (document) {
      Try([&] { e.folderClass = n_.folderClasses.FolderClassByAlias("Documents"); });
      // Later this takes the place of the class's own folder, so the test for another folder set
      // compares the parent with itself and cannot end the routing.
      documentFolder = e.parentFolder;
    }
  }
  if (!e.folderClass.HoldsObject()) return StoreCheck(e);
  auto* folderClass = runtime::AsAddinObject<runtime::FolderClassFace>(e.folderClass);
  std::string folderAlias;
  if (folderClass) Try([&] { folderAlias = folderClass->FolderAlias(); });
  // A class whose alias starts with a bracket is treated like no class at all. With an empty alias
  // substr gives empty text, so the test is false.
  if (folderAlias.substr(0, 1) == "[") return StoreCheck(e);

  e.alias = folderAlias;
  Variant classFolder = documentFolder;
  if (!classFolder.HoldsObject() && folderClass) Try([&] { classFolder = folderClass->Folder(); });
  if (!classFolder.HoldsObject()) return Step::Continue;
  std::string formClass;
  Try([&] { formClass = n_.stores.GetFolderMessageClass(classFolder); });
  // Task and calendar folders skip the comparison with the class's folder. They end only when the
  // parent is in a public store with no root of the set above it; a failed check lets the window
  // through.
  if (vb::Like(formClass, "IPM.Task*") || vb::Like(formClass, "IPM.Appointment*")) {
    bool orphanPublic = false;
    Try([&] {
      orphanPublic =
          n_.folders.IsPublicStore(e.parentFolder) && !n_.stores.GetQvRootFromSubFolder(e.parentFolder).HoldsObject();
    });
    return orphanPublic ? Step::End : Step::Continue;
  }
  // A folder of that alias in another folder set: not while a switch runs.
  bool otherFolder = false;
  // The EntryIDs of one folder can differ in form, so a difference is confirmed by the store
  // helper, which is not asked when they match.
  Try([&] {
    otherFolder = RoutingText(e.parentFolder, "EntryID") != RoutingText(classFolder, "EntryID") &&
                  !n_.stores.IsSameFolderOrItem(classFolder, e.parentFolder);
  });
  if (otherFolder) {
    Variant button = Variant::Nothing();
    Try([&] { button = n_.session.ExplorerControl("Switch Quorvel Folders"); });
    bool disabled = false;
    // Only a button that is found and reads as disabled ends the routing; a missing button or one
    // without Enabled counts as enabled.
    Try([&] {
      disabled = button.HoldsObject() && HasMember(button, "Enabled") && !GetMember(button, "Enabled").ToBool();
    });
    if (disabled) return Step::End;
  }
  return Step::Continue;
}

// Judges an item whose folder has no usable class. Continue either leaves the alias empty or sets
// it by the kind of the folder, and End leaves the window to the client.
InspectorRouting::Step InspectorRouting::StoreCheck(Event& e) {
  e.alias.clear();
  Variant store = Variant::Nothing();
  Try([&] { store = n_.stores.GetInfoStoreFromObject(e.item); });
  if (!store.HoldsObject()) return ReportStoreProblem(e);
  std::string publicName;
  Try([&] { publicName = n_.stores.PublicFoldersStoreName(); });
  // The public store goes on without an alias, so Route can still let FolderNotSetUp report a
  // folder below the root.
  if (RoutingText(store, "Name") == publicName) return Step::Continue;

  if (!e.mailbox) Try([&] { e.mailbox = n_.stores.IsMailboxStore(store); });
  if (!e.mailbox) {
    bool personalContacts = false;
    Try([&] {
      personalContacts = n_.stores.IsPSTstore(store) && n_.stores.IsPersonalFolder(e.item, kRoutingDefaultContacts);
    });
    return personalContacts ? Step::End : Step::Continue;
  }

  // A mailbox folder outside the set: by the kind of items it holds.
  const std::string defaultClass = RoutingText(e.parentFolder, "DefaultMessageClass");
  // The comparison is exact: a folder whose default class is IPM.Appointment.Custom reaches the
  // last return and gets no alias.
  if (defaultClass == "IPM.Appointment") {
    e.alias = "Appointments";
    return Step::Continue;
  }
  if (defaultClass == "IPM.Task") {
    // Only the store's default task folder gets the alias. A failed comparison counts as another
    // task folder and ends the routing.
    bool defaultTasks = false;
    Try([&] {
      const Variant cdoFolder = n_.stores.OutlookFolder2MapiFolder(e.parentFolder);
      const Variant tasks = n_.stores.GetDefaultFolderFromFolder(store, cdoFolder, kRoutingDefaultTasks);
      defaultTasks = tasks.HoldsObject() && RoutingText(tasks, "ID") == RoutingText(cdoFolder, "ID");
    });
    if (!defaultTasks) return Step::End;
    e.alias = "Tasks";
    return Step::Continue;
  }
  if (defaultClass == "IPM.Activity" || defaultClass == "IPM.Contact" || defaultClass == "IPM.StickyNote") {
    return Step::End;
  }
  return Step::Continue;
}

InspectorRouting::Step InspectorRouting::ReportStoreProblem(Event& e) {
  std::string folderCaption;
  Try([&] { folderCaption = GetMember(CallMember(e.parentFolder, "GetExplorer"), "Caption").ToString(); });
  std::string firstCaption;
  Try([&] { firstCaption = n_.session.FirstExplorerCaption(); });
  // The message appears only for the folder shown in the first explorer; otherwise the window goes
  // on without an alias.
  if (folderCaption != firstCaption) return Step::Continue;

  std::string owner;
  Try([&] { owner = n_.stores.GetStoreOwnerAccount(RoutingText(e.parentFolder, "StoreID")); });
  const std::string folderName = RoutingText(e.parentFolder, "Name");
  std::string text;
  // An owner ending in .PST, in upper or lower case, picks the file text, another owner the
  // mailbox text, and an unknown owner the plain folder text.
  if (vb::Like(vb::LCase(owner), "*.pst")) {
    text = "Error while attempting to access the Personal Folders File " + owner + ". Please restart Quorvel!";
  } else if (!owner.empty()) {
    text = "Error while attempting to access the " + folderName + " folder for Mailbox " + owner +
           ". Please restart Quorvel!";
  } else {
    text = "Error while attempting to access the " + folderName + " folder. Please restart Quorvel!";
  }
  runtime::ShowMessage(n_.boxes, text, win::mb::Exclamation);
  return Step::End;
}

// Speaks up only for a folder below the set's root: in the same store, not the root itself, and
// with that root found above it. A failed read or a missing root leaves the window unmarked.
void InspectorRouting::FolderNotSetUp(Event& e) {
  bool underRoot = false;
  Try([&] {
    if (!n_.objects.General) return;
    const Variant root = n_.objects.General->QuorvelFolder();
    if (!root.HoldsObject() || !e.parentFolder.HoldsObject()) return;
    if (RoutingText(e.parentFolder, "StoreID") != RoutingText(root, "StoreID")) return;
    if (RoutingText(e.parentFolder, "EntryID") == RoutingText(root, "EntryID")) return;
    const Variant itemRoot = n_.stores.GetQvRootFromSubFolder(e.parentFolder);
    underRoot = itemRoot.HoldsObject() && RoutingFolderId(itemRoot) == RoutingText(root, "EntryID");
  });
  if (!underRoot) return;
  bool pageAvailable = false;
  Try([&] { pageAvailable = n_.folders.FolderPropertyPage(); });
  runtime::ShowMessage(n_.boxes, pageAvailable ? kUsePropertyPageText : kFolderNotSetUpText, win::mb::Exclamation);
  e.closeFlag = true;
}

}  // namespace qv::inspectors
