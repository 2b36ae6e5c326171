/*
 * Sets up the client's folders for offline use in Outlook. SyncFolders hooks the application's
 * sync group, asks the person, adds the root folder to the favorites and puts the folders into the
 * group. From then on the group's events drive the work: start and progress feed the status
 * window, and the end event finishes the setup according to the Outlook version and lets the run
 * go. Most calls are wrapped so that one failure does not stop the steps after it.
 * FolderEnableOfflineUse stands apart from this run and marks a single folder.
 */
#include "addin/sync/offline_setup.h"

#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/misc_objects.h"
#include "platform/windows/event_loop.h"

namespace qv::sync {

namespace {

// As message box flags, 4 asks for Yes and No, 32 for the question icon and 256 makes the second
// button, No, the default: 292 in all.
constexpr std::int32_t kOfflineYesNoQuestionNo = 4 + 32 + 256;
constexpr std::int32_t kOfflineYes = 6;
constexpr std::int32_t kOfflineInformation = 64;
constexpr std::int32_t kOfflineExclamation = 48;
constexpr std::int32_t kOfflineNotFound = err::MAPI_E_NOT_FOUND;

// An argument that is absent or has no text form reads as empty, so an event raised with fewer
// arguments is still handled.
std::string OfflineArgText(const Args& args, std::size_t i) {
  return i < args.size() ? ValueOr([&] { return args[i].ToString(); }, std::string()) : std::string();
}

Variant OfflineArg(const Args& args, std::size_t i) { return i < args.size() ? args[i] : Variant(); }

}  // namespace

// Empty when the version cannot be read. An empty text matches neither "9*" nor "11*", so callers
// then take the branch meant for other versions.
std::string clsSyncObjects::Version() {
  return ValueOr([&] { return GetMember(n_.objects.Application, "Version").ToString(); }, std::string());
}

void clsSyncObjects::Pump() { Try([&] { modQVL::DoEvents(n_.tracer); }); }

void clsSyncObjects::Status(const std::string& text) {
  Try([&] { modLanguage::SetStatusText(n_.status, n_.translator, text); });
  Pump();
}

// The old connection is dropped first, so at most one group is listened to at a time. An object
// that is not a sync group is kept but not connected.
void clsSyncObjects::Hook(const Variant& syncObject) {
  sink_.Disconnect();
  oSyncObject_ = syncObject;
  auto group = syncObject.HoldsObject() ? std::dynamic_pointer_cast<outlook::SyncObject>(syncObject.AsObject())
                                        : nullptr;
  if (!group) return;
  // The handler holds a weak reference, so the subscription does not keep this object alive. It
  // needs the object to be owned by a shared_ptr; otherwise the lock finds nothing and the events
  // are dropped.
  std::weak_ptr<clsSyncObjects> self = weak_from_this();
  sink_ = group->Events().Connect("", [self](std::string_view event, Args& args) {
    // The strong reference lasts for the whole event, so the object cannot go away in the middle
    // of its own handler.
    auto me = self.lock();
    if (!me) return;
    if (EqualsNoCase(event, "SyncStart")) me->oSyncObject_SyncStart();
    else if (EqualsNoCase(event, "Progress"))
      me->oSyncObject_Progress(OfflineArg(args, 0), OfflineArgText(args, 1), OfflineArg(args, 2), OfflineArg(args, 3));
    else if (EqualsNoCase(event, "OnError")) me->oSyncObject_OnError(OfflineArg(args, 0), OfflineArgText(args, 1));
    else if (EqualsNoCase(event, "SyncEnd")) me->oSyncObject_SyncEnd();
  });
}

// The folder list is fetched once, before the loop, and stays the same while events are handled
// between folders. An action that fails on one folder does not keep the next from its turn.
void clsSyncObjects::EachFolder(const std::string& what, const std::function<void(const Variant&)>& each) {
  const std::vector<Variant> folders = ValueOr([&] { return n_.folders.SetFolders(); }, std::vector<Variant>());
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const Variant& folder = folders[i];
    if (folder.HoldsObject()) {
      Status(what + " Send/Receive Settings for folder {" +
             ValueOr([&] { return GetMember(folder, "Name").ToString(); }, std::string()) + "}...");
      Try([&] { each(folder); });
      Try([&] { win::CurrentLoop().DoEvents(win::EventLoop::Nesting::Allow); });
    }
    // The bar moves for entries that hold no folder as well, so three entries take it to 1, 2 and
    // 3 and it ends at the count the callers gave it.
    Try([&] { n_.progress.SetBarValue(static_cast<long>(i + 1)); });
    Pump();
  }
}

void clsSyncObjects::SyncFolders() {
  Try([&] {
    const Variant ns = CallMember(n_.objects.Application, "GetNamespace", {Variant("MAPI")});
    Hook(GetMember(GetMember(ns, "SyncObjects"), "AppFolders"));
  });
  const Variant root = ValueOr([&] { return runtime::RequireGeneral(n_.objects).QuorvelFolder(); }, Variant::Nothing());
  // A root folder that cannot be had, or a failing test, counts as not public, and the run ends
  // here without a word to the person.
  if (!ValueOr([&] { return n_.folders.IsPublicStore(root); }, false)) return;
  // The control is looked up to see that the Send/Receive command exists; it is not executed here.
  const Variant control = ValueOr(
      [&] {
        const Variant bars = GetMember(CallMember(n_.objects.Application, "ActiveExplorer"), "CommandBars");
        return CallMember(bars, "FindControl", {Variant::Missing(), Variant::Long(kSendReceiveControl)});
      },
      Variant::Nothing());
  if (!control.HoldsObject()) return;
  // If the question cannot be shown the answer is 0, which is not Yes, so no folder is touched.
  const std::int32_t answer = ValueOr(
      [&] {
        return runtime::ShowMessage(
            n_.boxes,
            "This function will copy the active set of Quorvel folders to your Favorites folder so that you may work "
            "offline. Note that this process may take some time depending on your volume of data. Do you wish to "
            "proceed?",
            kOfflineYesNoQuestionNo);
      },
      0);
  if (answer != kOfflineYes) return;
  Try([&] { n_.status.SetCaption(n_.translator.Translate("Setup Favorites")); });
  Try([&] { modLanguage::SetStatusText(n_.status, n_.translator, "Copying Quorvel Folders to the Favorites Folder..."); });
  Try([&] { n_.status.ShowModeless(); });
  Pump();
  Try([&] { CallMember(root, "AddToPFFavorites"); });
  Try([&] { win::CurrentLoop().DoEvents(win::EventLoop::Nesting::Allow); });
  // Version 9 is Outlook 2000, whose folders have no InAppFolderSyncObject property. A version
  // such as "9.0.0.2711" skips this step and has its folders marked one by one when the
  // synchronization ends.
  if (!vb::Like(Version(), "9*")) {
    const long count = static_cast<long>(ValueOr([&] { return n_.folders.SetFolders().size(); }, std::size_t{0}));
    Try([&] { n_.progress.ShowBar(1, count); });
    EachFolder("Defining", [](const Variant& folder) { LetMember(folder, "InAppFolderSyncObject", Variant(true)); });
  }
  Try([&] { n_.progress.HideBar(); });
  Try([&] { n_.status.Unload(); });
  Pump();
  // Set after all the steps above; each early return leaves the flag as it was.
  syncing_ = true;
}

void clsSyncObjects::oSyncObject_SyncStart() {
  // The message box comes before the status window, so the person has answered it by the time the
  // window appears.
  Try([&] {
    runtime::ShowMessage(n_.boxes,
                         "Your Offline folders will now be synchronized. Once this process is complete you will be "
                         "required to restart Outlook for the settings to take effect.",
                         kOfflineInformation);
  });
  Try([&] { n_.status.SetCaption(n_.translator.Translate("Synchronizing folders")); });
  Try([&] { modLanguage::SetStatusText(n_.status, n_.translator, "Outlook is synchronizing folders..."); });
  Try([&] { n_.status.ShowModeless(); });
  Pump();
}

void clsSyncObjects::oSyncObject_Progress(const Variant&, const std::string& description, const Variant&,
                                          const Variant&) {
  // Of the four arguments the description alone is used. An event without one leaves the last
  // status text standing, but waiting window events are still handled.
  if (!description.empty()) Status(description + "...");
  Try([&] { win::CurrentLoop().DoEvents(win::EventLoop::Nesting::Allow); });
}

void clsSyncObjects::oSyncObject_OnError(const Variant&, const std::string&) {}

// Finishes by version: "11*" takes the folders out of the group again, "9*" sets the offline flag
// on each folder, and anything else, an unreadable version included, sets it on the root folder
// alone. The window is then closed, the result told and the run released, in that order.
void clsSyncObjects::oSyncObject_SyncEnd() {
  // The session's reference goes at the end; this run outlives it.
  const auto keep = shared_from_this();
  const std::string version = Version();
  const auto offline = [&](const Variant& folder) {
    CallMember(stores::MAPIUtils(n_.objects), "HrSetOneProp",
               {folder, Variant::Long(kPrOfflineFlags), Variant::Long(1), Variant(true)});
  };
  bool failed = false;
  if (vb::Like(version, "11*")) {
    const long count = static_cast<long>(ValueOr([&] { return n_.folders.SetFolders().size(); }, std::size_t{0}));
    Try([&] { n_.progress.ShowBar(0, count); });
    // Outlook 2003 keeps the group's folders in every Send/Receive: they
    // leave it again once they are there offline.
    EachFolder("Resetting", [](const Variant& folder) { LetMember(folder, "InAppFolderSyncObject", Variant(false)); });
  } else if (vb::Like(version, "9*")) {
    const long count = static_cast<long>(ValueOr([&] { return n_.folders.SetFolders().size(); }, std::size_t{0}));
    Try([&] { n_.progress.ShowBar(1, count); });
    EachFolder("Defining", offline);
  } else {
    // This is the one branch that can report failure. In the other two EachFolder catches the
    // errors folder by folder, so they go on to the completion message.
    failed = !Try([&] { offline(n_.folders.ResolveFolder(runtime::RequireGeneral(n_.objects).QuorvelFolder())); });
    if (failed) {
      Try([&] {
        runtime::ShowMessage(
            n_.boxes,
            "Quorvel was unable to determine whether your Offline folders have been setup correctly! Please review "
            "your settings and confirm that your profile is enabled for Offline use. Please note that you will have "
            "to perform a Send/Receive before you can work offline!",
            kOfflineExclamation);
      });
    }
  }
  Try([&] { n_.progress.HideBar(); });
  Try([&] { n_.status.Unload(); });
  // The person gets one closing message: this one, or the warning above if the root folder could
  // not be marked.
  if (!failed) {
    Try([&] {
      runtime::ShowMessage(n_.boxes,
                           "Synchronization Complete! Please restart your Outlook for these settings to take effect.",
                           kOfflineExclamation);
    });
  }
  // The events are cut off before the sync object is let go and before the release, so no later
  // event reaches a run that has finished.
  sink_.Disconnect();
  oSyncObject_ = Variant::Nothing();
  // Last: the session's reference may be the one that keeps this alive.
  if (release_) Try([&] { release_(); });
}

// Marks the given folder, or the explorer's current one when none is given, for offline use. The
// result is Empty whether it worked or not; an error is shown to the person instead of being
// raised to the calling script.
Variant FolderEnableOfflineUse(const OfflineUseNeighbours& n, const Variant& given) {
  modQVL::TraceScope trace(n.tracer, "ClientObject", "FolderEnableOfflineUse");
  const auto error = CaughtError([&] {
    Variant folder = given.IsMissing() || given.IsEmpty() ? Variant::Nothing() : given;
    // The property is reached by its tag through the Fields collection of a CDO folder, which an
    // Outlook MAPIFolder does not offer, so that kind is converted. Other objects are used as they
    // come.
    if (folder.HoldsObject() && TypeNameOf(folder) == "MAPIFolder") folder = n.folders.CdoFolderOf(folder);
    if (!folder.HoldsObject()) {
      const Variant current = GetMember(CallMember(n.objects.Application, "ActiveExplorer"), "CurrentFolder");
      folder = n.folders.CdoFolderOf(current);
    }
    const Variant fields = GetMember(folder, "Fields");
    // A folder that never had the property answers "not found": it is added.
    Variant field = Variant::Nothing();
    const auto missing = CaughtError([&] { field = CallMember(fields, "Item", {Variant::Long(kPrOfflineFlags)}); });
    // An error other than "not found" is thrown on to the outer catch, which shows it. Without
    // this test, any failed read would lead to an attempt to add the field.
    if (missing && missing->Number() != kOfflineNotFound) throw *missing;
    if (!field.HoldsObject())
      field = CallMember(fields, "Add", {Variant::Long(kPrOfflineFlags), Variant::Long(1)});
    // Needed for a field that already existed, perhaps with another value; for one just added it
    // writes the same 1 again.
    LetMember(field, "Value", Variant::Long(1));
    // CDO keeps field changes in memory until Update saves them. A "not found" answer to the save
    // is let pass, and other errors are reported.
    const auto saved = CaughtError([&] { CallMember(folder, "Update"); });
    if (saved && saved->Number() != kOfflineNotFound) throw *saved;
  });
  if (error) {
    Try([&] {
      runtime::ShowMessage(n.boxes, "FolderEnableOfflineUse - " + error->Source() + "\n" +
                                        std::to_string(error->Number()) + "\t" + error->Description());
    });
  }
  return Variant();
}

}  // namespace qv::sync
