/*
 * Keeps one explorer window's toolbar and menus in step with the folder shown, and winds the
 * session down when the default window closes. SetExplorerObject subscribes to the window, and
 * Dispatch routes its events to the handlers, which work through the neighbours in n_. State
 * passes between events in fields: the last folder stops repeated work, and the export and publish
 * controls are disabled on a folder switch, then judged again on a selection change. Instances
 * must be owned by a shared_ptr, since both the subscription and Dispatch rely on it.
 */
#include "addin/session/cls_explorer.h"

#include <utility>

#include "addin/controls/form_control_lookup.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/session/session_shutdown.h"
#include "platform/automation/collection.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/window.h"

namespace qv {

namespace {

constexpr const char* kExplorerToolbarName = "Quorvel";
// Outlook's own numbers for the default Contacts and Journal folders, passed unchanged to
// GetDefaultFolder.
constexpr std::int32_t kExplorerContactsFolder = 10;
constexpr std::int32_t kExplorerJournalFolder = 11;

// The user works in a folder view from now on (clsGeneral's switch).
void ExplorerActivateFromFolder(const runtime::SessionObjects& objects) {
  if (objects.General) objects.General->ActivateFromFolder = true;
}

// One of clsGeneral's holders let go of.
void ExplorerClearHolder(const runtime::SessionObjects& objects, Variant runtime::GeneralState::*holder) {
  // The caller picks the field by pointer to member, for example &GeneralState::CommandBarCtrl, so
  // one helper clears whichever holder is meant. Without a General object nothing happens.
  if (objects.General) (*objects.General).*holder = Variant::Nothing();
}

// The wrapper a handler runs for stays alive while it runs, even when the
// handler drops the explorer list that holds it.
using ExplorerHandler = void (clsExplorer::*)();

}  // namespace

std::shared_ptr<clsExplorer> clsExplorer::Create(const session::ExplorerNeighbours& neighbours) {
  return std::make_shared<clsExplorer>(neighbours);
}

// n_ is a copy of the struct, but its members are references, so the services behind it must
// outlive the wrapper. Controls starts as an empty collection, not Nothing.
clsExplorer::clsExplorer(const session::ExplorerNeighbours& neighbours)
    : n_(neighbours), controls_(Variant(Collection::Create())) {}

clsExplorer::~clsExplorer() {
  // Events stop before the fields are emptied, so no handler can run on a half-released wrapper.
  sink_.Disconnect();
  explorer_ = Variant::Nothing();
  associated_ = Variant::Nothing();
  session_ = Variant::Nothing();
  exportButton_ = Variant::Nothing();
  publishMenu_ = Variant::Nothing();
  hookedControl_ = Variant::Nothing();
  if (!isDefault_) return;
  // Outlook 2000 does not end while an add-in's window wrapper lives on.
  Try([&] {
    // The pattern accepts a version such as "9.0" and refuses "10.0". If the version cannot be
    // read, the surrounding Try skips the Quit as well.
    if (vb::Like(GetMember(n_.objects.Application, "Version").ToString(), "9*")) {
      CallMember(n_.objects.Application, "Quit");
    }
  });
}

Variant clsExplorer::Owner() { return Variant(shared_from_this()); }

void clsExplorer::ResetControls() { controls_ = Variant(Collection::Create()); }

void clsExplorer::Pump() { modQVL::DoEvents(n_.tracer); }

void clsExplorer::SetExplorerObject(const Variant& explorer) {
  // The old subscription goes first, so a wrapper moved to another window no longer hears the
  // earlier one. An object that is not a ClientWindow is still stored, but sends no events here.
  sink_.Disconnect();
  explorer_ = explorer;
  if (!explorer.HoldsObject()) return;
  auto window = std::dynamic_pointer_cast<outlook::ClientWindow>(explorer.AsObject());
  if (!window) return;
  // The wrapper owns sink_ and sink_ owns this lambda, so a strong pointer captured here would
  // form a cycle and the wrapper would never be destroyed. An event that arrives after the wrapper
  // has gone finds an empty lock and is dropped.
  std::weak_ptr<Object> self = weak_from_this();
  sink_ = window->Events().Connect("", [self](std::string_view event, Args& args) {
    auto wrapper = std::static_pointer_cast<clsExplorer>(self.lock());
    if (wrapper) wrapper->Dispatch(event, args);
  });
}

void clsExplorer::Unhook() {
  sink_.Disconnect();
  explorer_ = Variant::Nothing();
}

void clsExplorer::Dispatch(std::string_view event, Args& args) {
  // Held for the handler's length: the default window's close drops the
  // explorer list, the wrapper's last owner.
  auto keep = shared_from_this();
  // Handled apart from the table because it takes an argument, while the table holds handlers
  // without any. A missing argument is passed on as Nothing.
  if (EqualsNoCase(event, "BeforeFolderSwitch")) {
    OnBeforeFolderSwitch(Arg(args, 0, Variant::Nothing()));
    return;
  }
  static const std::pair<const char*, ExplorerHandler> kExplorerHandlers[] = {
      {"Activate", &clsExplorer::OnActivate},
      {"FolderSwitch", &clsExplorer::OnFolderSwitch},
      {"SelectionChange", &clsExplorer::OnSelectionChange},
      {"Close", &clsExplorer::OnClose},
  };
  for (const auto& [name, handler] : kExplorerHandlers) {
    if (EqualsNoCase(event, name)) {
      (this->*handler)();
      return;
    }
  }
  // The other events (BeforeItemCopy/Cut/Paste, BeforeMaximize/Minimize/
  // Move/Size, BeforeViewSwitch, ViewSwitch, Deactivate) leave everything,
  // Cancel included, as it came.
}

void clsExplorer::ContextMenuSetup() {
  modQVL::TraceScope trace(n_.tracer, session::kExplorerModule, "ContextMenuSetup");
  n_.bars.ContextMenuSetup(*this);
}

void clsExplorer::SetupQuorvelCommandBar() { n_.bars.SetupQuorvelCommandBar(*this); }

// ----- Activate --------------------------------------------------------------

void clsExplorer::OnActivate() {
  modQVL::TraceScope trace(n_.tracer, session::kExplorerModule, "oExplorer_Activate");
  ExplorerActivateFromFolder(n_.objects);
  Try([&] { n_.bars.TakeOverLetterCommand(*this); });
}

// ----- BeforeFolderSwitch ----------------------------------------------------

Variant clsExplorer::FirstWrapperControls() {
  // The controls come from the first wrapper in the explorer list, which need not be this one.
  // Failures travel to the caller, whose Try leaves the switch button as Nothing.
  return GetMember(CallMember(n_.shell.ExplorerList, "Item", {Variant::Long(1)}), "Controls");
}

Variant clsExplorer::FindNewButton() {
  Variant bar = CallMember(GetMember(explorer_, "CommandBars"), "Item", {Variant(kExplorerToolbarName)});
  // FindControl takes type, id and tag in that order; the two empty Variants leave type and id
  // open, so the search goes by tag alone.
  Args find{Variant(), Variant(), Variant(session::kNewButtonTag)};
  return Target(bar).Call("FindControl", std::move(find));
}

Variant clsExplorer::DefaultFolder(std::int32_t which) {
  Variant ns = CallMember(n_.objects.Application, "GetNamespace", {Variant("MAPI")});
  return CallMember(ns, "GetDefaultFolder", {Variant::Long(which)});
}

bool clsExplorer::IsDefaultFolder(const Variant& folder, std::int32_t which) {
  // Folders are compared by entry ID, not by object, since the client may hand out different
  // objects for the same folder. Errors are not caught here, so each caller decides what an
  // untestable comparison means.
  return runtime::EntryIDOf(folder) == runtime::EntryIDOf(DefaultFolder(which));
}

Variant clsExplorer::WorkOutRoot(const Variant& newFolder) {
  Variant root = Variant::Nothing();
  // Public folders depend on the parameter: when it is on, a folder is looked up unless it bears a
  // top folder's name; when it is off, only a folder with an alias is. PST folders are looked up
  // directly, and other stores have no root. A store test that fails counts as public, because
  // Holds lets the guarded steps run.
  if (Holds([&] { return n_.folders.IsPublicStore(newFolder); })) {
    if (Holds([&] { return n_.parameters.VerifyNonQuorvelFolders(); })) {
      const std::string name = ValueOr([&] { return GetMember(newFolder, "Name").ToString(); }, std::string());
      // The public store's own top folders hold no folder set.
      const bool topFolder = Holds([&] {
        return name == n_.folders.PublicFoldersPath() || name == n_.folders.AllPublicFoldersPath() ||
               name == n_.folders.FavoritesFoldersPath();
      });
      if (!topFolder) Try([&] { root = n_.folders.QvRootFromSubFolder(newFolder); });
    } else if (Holds([&] { return !n_.aliases.GetAliasByFolder(newFolder).empty(); })) {
      Try([&] { root = n_.folders.QvRootFromSubFolder(newFolder); });
    }
  } else if (Holds([&] { return n_.folders.IsPSTstore(newFolder); })) {
    Try([&] { root = n_.folders.QvRootFromSubFolder(newFolder); });
  }
  // Callers test only HoldsObject, so any result without an object is turned into Nothing.
  return root.HoldsObject() ? root : Variant::Nothing();
}

void clsExplorer::UpdateNewButton(const Variant& newButton, const Variant& newFolder, bool hasRoot) {
  std::optional<session::ExplorerFolderDescription> description;
  // Without a root no description is sought, and a failed lookup also leaves it empty, so both
  // cases take the first branch below.
  if (hasRoot) Try([&] { description = n_.folders.FolderClassByFolder(newFolder); });
  std::string itemLabel;
  auto enableNew = [&] { Try([&] { LetMember(newButton, "Enabled", Variant(true)); }); };
  auto folderLabel = [&] {
    Try([&] { itemLabel = n_.folders.Singular(GetMember(newFolder, "Name").ToString()); });
  };
  // The profile's own Journal and Contacts keep the New button the client
  // gives them.
  auto ownFolder = [&] {
    // The test is phrased as "neither of the two" inside Holds, so a failed comparison gives false
    // here and the New button is enabled rather than left alone.
    return !Holds([&] {
      return !IsDefaultFolder(newFolder, kExplorerJournalFolder) &&
             !IsDefaultFolder(newFolder, kExplorerContactsFolder);
    });
  };
  bool inUse = false;
  if (!description) {
    if (Holds([&] { return n_.folders.IsMailboxStore(newFolder); })) {
      inUse = true;
      enableNew();
      folderLabel();
    } else {
      folderLabel();
      if (!ownFolder()) {
        inUse = true;
        enableNew();
      }
    }
  } else if (description->folderAlias.find('[') != std::string::npos) {
    inUse = true;
    if (!ownFolder()) enableNew();
  } else {
    // An ordinary folder of the set brings its own label, and the button keeps the enabled state
    // OnBeforeFolderSwitch has just given it.
    inUse = true;
    itemLabel = description->itemLabel;
  }
  // inUse stays false only for the profile's own Journal or Contacts reached without a description
  // and outside the mailbox test; tip and face are then left untouched.
  if (!inUse) return;
  const std::string messageClass =
      ValueOr([&] { return GetMember(newFolder, "DefaultMessageClass").ToString(); }, std::string());
  Try([&] {
    // Mail folders get a fixed text. For others the whole phrase is translated, not the label
    // alone: a label of "Task" looks up "New Task".
    const std::string tip = messageClass == "IPM.Note" ? n_.translator.Translate("New Mail Message")
                                                       : n_.translator.Translate("New " + itemLabel);
    LetMember(newButton, "TooltipText", Variant(tip));
  });
  Try([&] { n_.bars.SetFace(newButton, messageClass, newFolder); });
}

void clsExplorer::OnBeforeFolderSwitch(const Variant& newFolder) {
  modQVL::TraceScope trace(n_.tracer, session::kExplorerModule, "oExplorer_BeforeFolderSwitch");
  if (isSearchForm_) {
    Try([&] { modQVL::DoEvents(n_.tracer, n_.objects, n_.status, Variant(shared_from_this())); });
    return;
  }
  if (lastFolder_.HoldsObject() &&
      Test([&] { return runtime::EntryIDOf(lastFolder_) == runtime::EntryIDOf(newFolder); }) != Tri::False) {
    return;
  }
  if (!toolbarBuilt_) Try([&] { SetupQuorvelCommandBar(); });
  // Recorded before the button work, so a step that fails below is not tried again when the same
  // folder is announced once more.
  lastFolder_ = newFolder;

  Variant switchButton = Variant::Nothing();
  Try([&] {
    switchButton = controls::GetControlByTypeAndTag(FirstWrapperControls(), "clsCommandBarButton",
                                                    session::kSwitchFoldersTag, n_.shell.FieldPrefix);
  });
  if (switchButton.HoldsObject()) {
    Variant root = WorkOutRoot(newFolder);
    rootQuorvelFolder_ = root;
    Variant newButton = Variant::Nothing();
    if (!root.HoldsObject()) {
      Try([&] { LetMember(switchButton, "Enabled", Variant(false)); });
      Try([&] { newButton = FindNewButton(); });
      Try([&] { LetMember(newButton, "Enabled", Variant(false)); });
    } else {
      bool newState = false;
      // Only a root known to be the session's own disables the switch button and asks whether
      // items can be created. Another root, or a test that fails, enables switching and leaves New
      // disabled.
      if (Test([&] { return n_.folders.IsSessionRoot(root); }) != Tri::True) {
        Try([&] { LetMember(switchButton, "Enabled", Variant(true)); });
      } else {
        Try([&] { LetMember(switchButton, "Enabled", Variant(false)); });
        newState = ValueOr([&] { return n_.folders.MessageCanCreate(newFolder); }, false);
      }
      Try([&] { newButton = FindNewButton(); });
      Try([&] { LetMember(newButton, "Enabled", Variant(newState)); });
    }
    // Must follow the state set above, because it may override it: a mailbox folder has no root,
    // so New is disabled first and then enabled again here.
    if (newButton.HoldsObject()) UpdateNewButton(newButton, newFolder, root.HoldsObject());
  }
  SetupSyncMenuCaptions(newFolder);
}

void clsExplorer::SetupSyncMenuCaptions(const Variant& folder) {
  modQVL::TraceScope trace(n_.tracer, session::kExplorerModule, "SetupSyncMenuCaptions");
  const bool personal = Holds([&] { return IsDefaultFolder(folder, kExplorerContactsFolder); });
  // Other folders leave the captions as they were. If the default-folder comparison fails,
  // personal is true and the personal captions are used.
  if (!personal && !Holds([&] { return n_.aliases.GetAliasByFolder(folder) == "Contacts"; })) return;
  Variant entries = Variant::Nothing();
  Try([&] {
    Variant bar = CallMember(GetMember(explorer_, "CommandBars"), "Item", {Variant(kExplorerToolbarName)});
    Variant menu = CallMember(GetMember(bar, "Controls"), "Item",
                              {Variant(n_.translator.Translate(session::kSyncMenuCaption))});
    entries = GetMember(GetMember(menu, "CommandBar"), "Controls");
  });
  if (!entries.HoldsObject()) return;
  std::int32_t position = 0;
  for (const session::SyncMenuCaption& entry : session::kSyncMenuCaptions) {
    // Entries are matched by position, not by tag, so the table must keep the menu's order:
    // position 1 takes the first row. Each entry has its own Try, so one that is missing does not
    // stop the rest.
    ++position;
    Try([&] {
      Variant control = CallMember(entries, "Item", {Variant::Long(position)});
      LetMember(control, "Caption", Variant(std::string(personal ? entry.personal : entry.system)));
    });
  }
}

// ----- FolderSwitch, SelectionChange -----------------------------------------

void clsExplorer::OnFolderSwitch() {
  modQVL::TraceScope trace(n_.tracer, session::kExplorerModule, "oExplorer_FolderSwitch");
  if (isDefault_) ExplorerActivateFromFolder(n_.objects);
  ExplorerClearHolder(n_.objects, &runtime::GeneralState::CommandBarCtrl);
  if (Holds([&] { return n_.parameters.ImportContactItems(); })) {
    // Both controls are switched off until OnSelectionChange has looked at the new folder. A
    // control never set is Nothing, and the failed assignment is skipped.
    Try([&] { LetMember(exportButton_, "Enabled", Variant(false)); });
  }
  Try([&] { LetMember(publishMenu_, "Enabled", Variant(false)); });
}

void clsExplorer::OnSelectionChange() {
  modQVL::TraceScope trace(n_.tracer, session::kExplorerModule, "oExplorer_SelectionChange");
  if (!isDefault_) return;
  ExplorerClearHolder(n_.objects, &runtime::GeneralState::CommandBarCtrl);
  Variant current = Variant::Nothing();
  Try([&] { current = GetMember(explorer_, "CurrentFolder"); });
  const std::string messageClass =
      ValueOr([&] { return GetMember(current, "DefaultMessageClass").ToString(); }, std::string());
  Try([&] { n_.bars.SetupContextMenuWhenReady(*this); });
  ExplorerActivateFromFolder(n_.objects);
  if (publishMenu_.HoldsObject()) {
    Try([&] {
      const bool forms = LowerAscii(n_.aliases.GetAliasByFolder(current)) == "forms";
      LetMember(publishMenu_, "Enabled", Variant(forms));
    });
  }
  if (exportButton_.HoldsObject() && Holds([&] { return n_.parameters.ImportContactItems(); })) {
    // A comparison that fails counts as the system Contacts folder, which keeps the export button
    // disabled.
    const bool systemContacts = Holds([&] {
      Variant active = CallMember(n_.objects.Application, "ActiveExplorer");
      return runtime::EntryIDOf(GetMember(active, "CurrentFolder")) ==
             runtime::EntryIDOf(n_.folders.FolderByAlias("Contacts"));
    });
    Try([&] {
      // Export needs a contact folder outside the system one: "IPM.Contact.Client" there enables
      // the button, while "IPM.Note" disables it.
      LetMember(exportButton_, "Enabled",
                Variant(!systemContacts && vb::Like(messageClass, "IPM.Contact*")));
    });
  }
}

// ----- Close -----------------------------------------------------------------

void clsExplorer::OnClose() {
  modQVL::TraceScope trace(n_.tracer, session::kExplorerModule, "oExplorer_Close");
  if (isDefault_) {
    CloseDefault();
    return;
  }
  ExplorerClearHolder(n_.objects, &runtime::GeneralState::ActiveFormControl);
  if (n_.shell.SearchWindow.HoldsObject()) {
    // Reading the folder's name serves as a probe: the value is discarded, and only failure
    // matters, as it shows that the search window no longer answers.
    const bool readable = Try([&] {
      GetMember(GetMember(runtime::RequireAddinObject<runtime::WrapperFace>(n_.shell.SearchWindow).GetExplorerObject(),
                          "CurrentFolder"),
                "Name");
    });
    if (!readable) {
      // The search window is gone: its item goes with it.
      Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(n_.shell.SearchWindow).SetAssociated(Variant::Nothing()); });
      n_.shell.SearchWindow = Variant::Nothing();
    }
  }
  controls_ = Variant::Nothing();
  Unhook();
}

void clsExplorer::CloseDefault() {
  // An absent or empty explorer list means the session's work has already ended, so only the
  // explorers are released. If the list cannot be examined, Holds gives true and the full close
  // runs.
  const bool sessionClosed = !Holds([&] {
    return n_.shell.ExplorerListExists() && GetMember(n_.shell.ExplorerList, "Count").ToLong() > 0;
  });
  if (sessionClosed) {
    Try([&] { n_.close.ReleaseExplorers(); });
    Unhook();
    return;
  }
  if (n_.shell.SyncMenuBuilt &&
      Holds([&] { return vb::Like(LowerAscii(n_.parameters.SynchronizePersonalContacts()), "*on close*"); })) {
    Try([&] { n_.close.SynchronizeContacts(); });
  }
  // Each step has its own Try, so one failure cannot keep the later ones from running. The order
  // matters: recent files, cache files and translations are saved before ReleaseSessionObjects.
  Try([&] { n_.close.ShowExitWindow(); });
  Pump();
  Pump();
  Try([&] { n_.close.SaveRecentFiles(); });
  Pump();
  Try([&] { n_.close.SaveCacheFiles(); });
  Try([&] { n_.close.StopLogging(); });
  Try([&] { n_.close.ReleaseRipple(); });
  Try([&] { n_.close.RestoreNameParser(); });
  Try([&] { n_.close.DropOpenWrappers(); });
  Try([&] { n_.close.LogOffCdo(); });
  Try([&] { n_.close.SaveTranslations(); });
  Try([&] { n_.close.ReleaseSessionObjects(); });
  // The item windows close as the client closes them itself: a window with
  // unsaved changes asks whether to save them, so nothing typed is lost
  // without the user's say.
  Try([&] {
    // ItemWindows may return null, in which case there are no windows to close.
    if (outlook::Inspectors* windows = n_.close.ItemWindows()) session::CloseItemWindows(*windows);
  });
  Try([&] { n_.close.ReleaseRedemption(); });
  controls_ = Variant::Nothing();
  Unhook();
  // Comes last, as it ends the process. Unlike the destructor's test, a version that cannot be
  // read counts as a match here, since Holds lets the guarded step run.
  if (Holds([&] { return vb::Like(GetMember(n_.objects.Application, "Version").ToString(), "9*"); })) {
    Try([&] { n_.close.EndClientProcess(); });
  }
}

// ----- by name -----------------------------------------------------------------

bool clsExplorer::Answers(runtime::WrapperMember member) const {
  using M = runtime::WrapperMember;
  // Lists the WrapperFace members this class stands for; a newly supported one must be added here,
  // or the wrapper goes on answering false for it.
  return member == M::ExplorerObject || member == M::SetExplorerObject || member == M::Associated ||
         member == M::IsSearchForm || member == M::IsDefault || member == M::SetupQuorvelCommandBar;
}

const MemberTable& clsExplorer::Members() const {
  // Built on the first call and then shared by all wrappers. The lambdas therefore capture nothing
  // and reach their instance through the E& argument.
  static const MemberTable table = [] {
    MemberTable t;
    using E = clsExplorer;
    t.Property<E>(
        "Activated", [](E& e) { return Variant(e.Activated()); },
        [](E& e, const Variant& v) { e.SetActivated(v.ToBool()); });
    t.ObjectProperty<E>(
        "Associated", [](E& e) { return e.Associated(); }, [](E& e, const Variant& v) { e.SetAssociated(v); });
    t.ObjectProperty<E>(
        "RootQuorvelFolder", [](E& e) { return e.RootQuorvelFolder(); },
        [](E& e, const Variant& v) { e.SetRootQuorvelFolder(v); });
    t.Method<E>("ContextMenuSetup", [](E& e, Args& a) {
      ArgCount(a, 0, 0, "ContextMenuSetup");
      e.ContextMenuSetup();
      return Variant();
    });
    t.ObjectProperty<E>(
        "Controls", [](E& e) { return e.Controls(); }, [](E& e, const Variant& v) { e.SetControls(v); });
    t.Property<E>(
        "IsDefault", [](E& e) { return Variant(e.IsDefault()); },
        [](E& e, const Variant& v) { e.SetIsDefault(v.ToBool()); });
    t.Property<E>(
        "IsSearchForm", [](E& e) { return Variant(e.IsSearchForm()); },
        [](E& e, const Variant& v) { e.SetIsSearchForm(v.ToBool()); });
    t.Property<E>(
        "StoreID", [](E& e) { return Variant(e.StoreID()); },
        [](E& e, const Variant& v) { e.SetStoreID(v.ToString()); });
    t.ObjectProperty<E>(
        "Session", [](E& e) { return e.Session(); }, [](E& e, const Variant& v) { e.SetSession(v); });
    // Has no getter, hence the nullptr; the window is read back through the GetExplorerObject
    // method.
    t.ObjectProperty<E>("SetExplorerObject", nullptr, [](E& e, const Variant& v) { e.SetExplorerObject(v); });
    t.Method<E>("GetExplorerObject", [](E& e, Args& a) {
      ArgCount(a, 0, 0, "GetExplorerObject");
      return e.GetExplorerObject();
    });
    // ViewsRecordset and FromFolder give fixed answers, Nothing and False, whatever the wrapper's
    // state, but still refuse arguments.
    t.Method<E>("ViewsRecordset", [](E&, Args& a) {
      ArgCount(a, 0, 0, "ViewsRecordset");
      return Variant::Nothing();
    });
    t.Method<E>("FromFolder", [](E&, Args& a) {
      ArgCount(a, 0, 0, "FromFolder");
      return Variant(false);
    });
    t.Method<E>("SetupQuorvelCommandBar", [](E& e, Args& a) {
      ArgCount(a, 0, 0, "SetupQuorvelCommandBar");
      e.SetupQuorvelCommandBar();
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace qv
