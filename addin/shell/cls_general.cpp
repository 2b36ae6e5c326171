/*
 * Carries the root folder from one session to the next through the user's settings, and holds it
 * with the active window and the shared values. ReadSettings, run by the constructor, tries the
 * startup section and then at most once the previous one; for each, ReopenRoot checks the store,
 * opens the folder and may swap it for its online folder or cached copy. SaveQuorvelSetup writes
 * the values the next ReadSettings starts from. Members offers the same state by name. A step
 * wrapped in Try that fails is passed over, so the order of steps decides which value is left
 * standing.
 */
#include "addin/shell/cls_general.h"

#include <utility>

#include "addin/runtime/trace_execution.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv {

namespace {

constexpr const char* kGeneralModule = "clsGeneral";
// The character of an EntryID that tells a public folder's cached copy
// ("8") from the folder itself.
constexpr std::size_t kCachedCopyMarker = 42;
// The online public folder of a cached copy, and the store it lies in.
constexpr std::int32_t kGeneralOnlineFolderTag = 0x663C0102;
// Both tags end in 0102, MAPI's type for binary values, so they are read as hex text, the form in
// which GetFolderFromID takes its IDs.
constexpr std::int32_t kGeneralStoreEntryTag = 0x0FFB0102;

bool GeneralIsClientFolder(const Variant& v) { return v.HoldsObject() && v.AsObject()->TypeName() == "MAPIFolder"; }

// The index counts from zero, so an ID needs at least 43 characters to be tested; a shorter or
// empty one counts as not cached.
bool GeneralMarkedCached(const std::string& entryId) {
  return entryId.size() > kCachedCopyMarker && entryId[kCachedCopyMarker] == '8';
}

}  // namespace

// n_ must stay declared before itemHelpers_ in the class: the helpers' initialiser takes its
// references out of n_. ReadSettings runs last, when every member already has its starting value.
clsGeneral::clsGeneral(const shell::GeneralNeighbours& neighbours) : n_(neighbours) {
  modQVL::TraceScope trace(n_.tracer, kGeneralModule, "Class_Initialize");
  ReadSettings();
}

// The body runs before the members are destroyed, so both trace entries are written while the
// folder, window and item are still held.
clsGeneral::~clsGeneral() {
  modQVL::TraceExecution(n_.tracer, kGeneralModule, "Class_Terminate", modQVL::kInitialize);
  modQVL::TraceExecution(n_.tracer, kGeneralModule, "Class_Terminate", modQVL::kTerminate);
}

Variant clsGeneral::NameSpace() { return stores::NameSpaceOf(n_.objects); }

Variant clsGeneral::FolderFromID(const std::string& entryId, const std::string& storeId) {
  return CallMember(NameSpace(), "GetFolderFromID", {Variant(entryId), Variant(storeId)});
}

bool clsGeneral::OnLine() { return n_.stores.OnLine(); }

void clsGeneral::ReadSettings() {
  shell::ShellSession& session = n_.shell;
  // Set before anything can fail: each early return below leaves these values in force.
  session.ResolveUserEmail = true;
  session.DoCopyItems = true;
  session.CachedCopy = false;
  std::string section = shell::kStartupSection;
  // The prefix is read on every way out, also when the reading ends early:
  // properties are never written under an empty prefix.
  struct PrefixOnExit {
    shell::ShellSession& session;
    std::string& section;
    // `section` is held by reference, so the prefix comes from the section in use at the end, not
    // the one the reading began with. A failing read leaves the default prefix.
    ~PrefixOnExit() {
      std::string prefix = shell::kDefaultFieldPrefix;
      Try([&] { prefix = shell::FieldPrefixSetting(section); });
      session.FieldPrefix = prefix;
    }
  } prefixOnExit{session, section};

  std::string cdoInfoStore, infoStore, rootFolder;
  bool fellBack = false;
  // Runs twice at most. If the startup root does not open, ReopenRoot answers FallBack, the
  // section changes and all three values are read again from there; for that section ReopenRoot
  // can only answer Done or EndEarly.
  for (;;) {
    if (auto error = CaughtError([&] {
          cdoInfoStore = shell::ReadSetting(section, shell::setting::kCdoInfoStore);
          infoStore = shell::ReadSetting(section, shell::setting::kInfoStore);
          rootFolder = shell::ReadSetting(section, shell::setting::kRootFolder);
        })) {
      runtime::ShowStandardError(n_.boxes, "Class_Initialize", *error);
      return;
    }
    // Taken as the settings give it; what ReopenRoot later puts into infoStore does not reach
    // storeId_.
    storeId_ = infoStore;
    if (cdoInfoStore.empty() || rootFolder.empty()) break;
    const Reopen outcome = ReopenRoot(section, cdoInfoStore, rootFolder, infoStore);
    if (outcome == Reopen::EndEarly) return;
    if (outcome == Reopen::Done || fellBack) break;
    // The root the settings name last does not open: try the one in use
    // before it.
    fellBack = true;
    // From here on the switches and the field prefix come from this section too, even if no second
    // root is tried, because the code after the loop and prefixOnExit read through the same
    // variable.
    section = shell::kPreviousSection;
    Try([&] { rootFolder = shell::ReadSetting(section, shell::setting::kRootFolder); });
    // Stopping here, before the next pass, leaves storeId_ with the startup section's value.
    if (rootFolder.empty()) break;
  }

  // A fault in here also skips the last attempt at the root and the reading of DoCopyItems, which
  // then stays True.
  if (auto error = CaughtError([&] {
        session.ResolveUserEmail = shell::SwitchSetting(shell::ReadSetting(section, shell::setting::kResolveUserEmail));
        shell::ReadSetting(section, shell::setting::kState);
      })) {
    runtime::ShowStandardError(n_.boxes, "Class_Initialize", *error);
    return;
  }
  // Last attempt, with the ID from kInfoStore where ReopenRoot used the one from kCdoInfoStore. It
  // is reached, for instance, when no CDO store was remembered. After a failed store check it does
  // not run, since ReopenRoot has emptied rootFolder.
  if (!quorvelFolder_.HoldsObject() && !rootFolder.empty()) {
    Try([&] {
      Variant folder = FolderFromID(rootFolder, infoStore);
      if (folder.HoldsObject()) quorvelFolder_ = folder;
    });
  }
  Try([&] { session.DoCopyItems = shell::SwitchSetting(shell::ReadSetting(section, shell::setting::kDoCopyItems)); });
}

// Opens the remembered folder and adjusts it to the connection state. rootFolder and infoStore are
// in and out: the caller goes on with what is left in them. FallBack is answered only for the
// startup section, and Done does not promise that a root was set, so the caller tests
// quorvelFolder_ itself.
clsGeneral::Reopen clsGeneral::ReopenRoot(const std::string& section, const std::string& cdoInfoStore,
                                          std::string& rootFolder, std::string& infoStore) {
  const bool fromStartup = EqualsNoCase(section, shell::kStartupSection);
  // The remembered store must still be the store of that name.
  bool storeValid = false;
  // The remembered ID gives a store, that store's name is looked up again, and both must have the
  // same ID. Any failure on the way leaves storeValid False.
  Try([&] {
    Variant cdo = n_.stores.CdoSession();
    Variant byId = CallMember(cdo, "GetInfoStore", {Variant(cdoInfoStore)});
    Variant byName = GetMember(cdo, "InfoStores", {GetMember(byId, "Name")});
    storeValid = byId.HoldsObject() && byName.HoldsObject() &&
                 GetMember(byName, "ID").ToString() == GetMember(byId, "ID").ToString();
  });
  if (!storeValid) {
    rootFolder.clear();
    infoStore.clear();
    return fromStartup ? Reopen::FallBack : Reopen::Done;
  }
  Variant folder = Variant::Nothing();
  Try([&] { folder = FolderFromID(rootFolder, cdoInfoStore); });
  // rootFolder keeps its value here, unlike after a failed store check, so ReadSettings can still
  // try it with the other store ID.
  if (!folder.HoldsObject()) return fromStartup ? Reopen::FallBack : Reopen::Done;

  Try([&] {
    Variant resolved = n_.stores.ResolveFolder(folder);
    if (resolved.HoldsObject()) folder = resolved;
  });
  // A folder without hidden items is a cached copy that has never been
  // synchronised (or one that cannot be read): a test that cannot be
  // answered counts as holding.
  if (Holds([&] { return GetMember(GetMember(n_.stores.SafeFolder(folder), "HiddenItems"), "Count").ToLong() == 0; })) {
    // Stays True for the session object even when the online folder is opened in its place below.
    n_.shell.CachedCopy = true;
    std::string entryId;
    Try([&] { entryId = GetMember(folder, "EntryID").ToString(); });
    if (GeneralMarkedCached(entryId)) {
      // Only a clear answer of "not online" ends the start here; if OnLine itself fails, Holds
      // takes it as online and the online folder is tried.
      if (!Holds([&] { return OnLine(); })) {
        Try([&] { n_.status.Hide(); });
        std::string title = runtime::kProductTitle;
        n_.boxes.Show(shell::kUnsynchronisedOfflineRoot, 48, title);
        return Reopen::EndEarly;
      }
      // If either property cannot be read or the online folder does not open, the cached copy
      // stays the root.
      Try([&] {
        const std::string online = n_.stores.FolderHexProperty(folder, kGeneralOnlineFolderTag);
        const std::string store = n_.stores.FolderHexProperty(folder, kGeneralStoreEntryTag);
        Variant reopened = FolderFromID(online, store);
        if (reopened.HoldsObject()) folder = reopened;
      });
    }
  }
  // Offline, a public root without subfolders is the online folder itself:
  // work in its cached copy.
  if (Holds([&] {
        return !OnLine() && n_.stores.IsPublicStore(folder) &&
               GetMember(GetMember(folder, "Folders"), "Count").ToLong() == 0;
      })) {
    Try([&] {
      // Leaves only the lambda: an ID too short to have a marker keeps the folder as opened.
      // Otherwise the 43rd character becomes '8' and the rest of the ID stays the same.
      if (rootFolder.size() <= kCachedCopyMarker) return;
      std::string cachedId = rootFolder;
      cachedId[kCachedCopyMarker] = '8';
      Variant reopened = FolderFromID(cachedId, cdoInfoStore);
      // Reached only if the call above did not raise, so a failed opening leaves the caller's ID
      // unchanged.
      rootFolder = cachedId;
      if (reopened.HoldsObject()) folder = reopened;
    });
  }
  if (GeneralIsClientFolder(folder)) {
    quorvelFolder_ = folder;
    Try([&] { infoStore = GetMember(folder, "StoreID").ToString(); });
  }
  return Reopen::Done;
}

void clsGeneral::SetQuorvelFolder(const Variant& folder) {
  // Nothing is an object Variant with a null pointer and clears the root; an Empty or plain value
  // is not, and goes on to the type mismatch below.
  if (folder.IsObject() && folder.AsObject() == nullptr) {
    quorvelFolder_ = Variant::Nothing();
    return;
  }
  if (!GeneralIsClientFolder(folder)) Raise(err::TypeMismatch, kGeneralModule, "The root folder must be a folder");
  quorvelFolder_ = folder;
}

void clsGeneral::SetActiveInspector(const Variant& inspector) {
  activeInspector_ = inspector;
  if (!inspector.HoldsObject()) {
    associatedItem_ = Variant::Nothing();
    activeInspectorId_.clear();
    return;
  }
  Try([&] { associatedItem_ = GetMember(inspector, "CurrentItem"); });
  // Must follow the reading of CurrentItem, as the ID is taken from associatedItem_. Outlook gives
  // an item no EntryID until it is saved, so a new item leaves this text empty.
  Try([&] { activeInspectorId_ = GetMember(associatedItem_, "EntryID").ToString(); });
}

Variant clsGeneral::GetQuorvelFolder() {
  if (auto error = CaughtError([&] {
        Variant picked = CallMember(NameSpace(), "PickFolder");
        // A cancelled picker clears the root but leaves storeId_ as it was.
        quorvelFolder_ = picked.HoldsObject() ? picked : Variant::Nothing();
        if (picked.HoldsObject()) storeId_ = GetMember(picked, "StoreID").ToString();
      })) {
    runtime::ShowStandardError(n_.boxes, "GetQuorvelFolder", *error);
    return Variant::Nothing();
  }
  return quorvelFolder_;
}

void clsGeneral::SaveQuorvelSetup() {
  modQVL::TraceScope trace(n_.tracer, kGeneralModule, "SaveQuorvelSetup");
  namespace key = shell::setting;
  const char* startup = shell::kStartupSection;
  std::string saved, entryId;
  Try([&] { saved = shell::ReadSetting(startup, key::kRootFolder); });
  Try([&] { entryId = GetMember(quorvelFolder_, "EntryID").ToString(); });
  // The copy must come before the writes below, which replace the startup values. With root A
  // saved and B chosen, Previous receives A's values and startup B's; saving B again finds equal
  // IDs and leaves A in Previous, so the fallback is not lost.
  if (saved != entryId) {
    for (const char* name : shell::kRootSettings) {
      Try([&] { shell::WriteSetting(shell::kPreviousSection, name, shell::ReadSetting(startup, name)); });
    }
  }
  // Taken from the folder itself, not from storeId_, which SetStoreID can change separately.
  Try([&] { shell::WriteSetting(startup, key::kInfoStore, GetMember(quorvelFolder_, "StoreID").ToString()); });
  Try([&] { shell::WriteSetting(startup, key::kRootFolder, GetMember(quorvelFolder_, "EntryID").ToString()); });
  Try([&] { shell::WriteSetting(startup, key::kState, OnLine() ? "Online" : "Offline"); });
  // ReadSettings calls ReopenRoot only when this value and the root folder are both non-empty.
  Try([&] { shell::WriteSetting(startup, key::kCdoInfoStore, n_.stores.CdoInfoStore()); });
  Try([&] {
    shell::WriteSetting(startup, key::kLogFieldChanges, shell::BooleanText(n_.loaded.Flag("Log Field Changes")));
  });
  Try([&] { shell::WriteSetting(startup, key::kDoCopyItems, shell::BooleanText(n_.shell.DoCopyItems)); });
}

const MemberTable& clsGeneral::Members() const {
  // Built once, on first use, and shared by all instances: the accessors receive the object as
  // `g`. The inner lambdas capture only the member pointer, never `t`, which is gone once the
  // table is returned.
  static const MemberTable table = [] {
    MemberTable t;
    using G = clsGeneral;
    auto holder = [&t](const char* name, Variant G::*field) {
      t.ObjectProperty<G>(
          name, [field](G& g) { return g.*field; }, [field](G& g, const Variant& v) { g.*field = v; });
    };
    auto flag = [&t](const char* name, bool G::*field) {
      t.Property<G>(
          name, [field](G& g) { return Variant(g.*field); },
          [field](G& g, const Variant& v) { g.*field = v.ToBool(); });
    };
    auto text = [&t](const char* name, std::string G::*field) {
      t.Property<G>(
          name, [field](G& g) { return Variant(g.*field); },
          [field](G& g, const Variant& v) { g.*field = v.ToString(); });
    };
    holder("CommandBarCtrl", &G::CommandBarCtrl);
    holder("Items", &G::Items);
    flag("GetItemFromViewControl", &G::GetItemFromViewControl);
    t.Property<G>(
        "SetupAs", [](G& g) { return Variant(g.SetupAs()); },
        [](G& g, const Variant& v) { g.SetSetupAs(v.ToString()); });
    holder("SharedRecipient", &G::SharedRecipient);
    holder("SharedCalendar", &G::SharedCalendar);
    holder("SharedTasks", &G::SharedTasks);
    t.ObjectProperty<G>("AssociatedItem", [](G& g) { return g.AssociatedItem(); });
    text("CommandBarOpenItem", &G::CommandBarOpenItem);
    text("CommandBarOpenAssociated", &G::CommandBarOpenAssociated);
    holder("LastItemModified", &G::LastItemModified);
    t.Property<G>("ActiveInspectorID", [](G& g) { return Variant(g.ActiveInspectorID()); });
    // Goes through the setter, not a plain holder, so that the associated item and its ID follow
    // the window. AssociatedItem and ActiveInspectorID are registered with a getter only.
    t.ObjectProperty<G>(
        "ActiveInspector", [](G& g) { return g.ActiveInspector(); },
        [](G& g, const Variant& v) { g.SetActiveInspector(v); });
    t.ObjectProperty<G>(
        "QuorvelFolder", [](G& g) { return g.QuorvelFolder(); },
        [](G& g, const Variant& v) { g.SetQuorvelFolder(v); });
    holder("FavoritesFolder", &G::FavoritesFolder);
    t.Property<G>(
        "StoreID", [](G& g) { return Variant(g.StoreID()); },
        [](G& g, const Variant& v) { g.SetStoreID(v.ToString()); });
    t.Method<G>("GetQuorvelFolder", [](G& g, Args& a) {
      ArgCount(a, 0, 0, "GetQuorvelFolder");
      return g.GetQuorvelFolder();
    });
    holder("ActiveFormControl", &G::ActiveFormControl);
    flag("SearchFormActive", &G::SearchFormActive);
    flag("RemoveActiveLink", &G::RemoveActiveLink);
    t.Method<G>("SaveQuorvelSetup", [](G& g, Args& a) {
      ArgCount(a, 0, 0, "SaveQuorvelSetup");
      g.SaveQuorvelSetup();
      return Variant();
    });
    t.Method<G>(
        "LoadVBForm",
        [](G& g, Args& a) {
          ArgCount(a, 5, 5, "LoadVBForm");
          // Arguments 3 and 4 are passed by reference: LoadVBForm works on local copies, which are
          // written back after it returns. The mask below names the same two positions, 8 + 16 =
          // 24, and must change with them.
          std::string folderAlias = a[3].ToString();
          Variant control = a[4];
          const bool result = g.LoadVBForm(a[0], a[1], a[2].ToString(), folderAlias, control);
          a[3] = Variant(folderAlias);
          a[4] = control;
          return Variant(result);
        },
        (1U << 3) | (1U << 4));
    flag("QuorvelCalendar", &G::QuorvelCalendar);
    flag("ActivateFromFolder", &G::ActivateFromFolder);
    holder("ActiveExplorerClass", &G::ActiveExplorerClass);
    shell::AddGeneralItemMembers(t);
    return t;
  }();
  return table;
}

bool clsGeneral::SearchFormItemOpen(const Variant& itemWrapper) {
  return itemHelpers_.SearchFormItemOpen(itemWrapper, Variant::Nothing(), Variant::Nothing(), {}, {});
}

namespace shell {

std::shared_ptr<clsGeneral> CreateGeneral(const GeneralNeighbours& neighbours, runtime::SessionObjects& objects) {
  // The constructor, with the reopening of the root, has finished before General is set, so code
  // it calls cannot find this object through GeneralOf.
  auto general = std::make_shared<clsGeneral>(neighbours);
  objects.General = general;
  return general;
}

std::shared_ptr<clsGeneral> GeneralOf(const runtime::SessionObjects& objects) {
  // The cast gives nullptr both for an empty General and for an object of another class.
  return std::dynamic_pointer_cast<clsGeneral>(objects.General);
}

// Drops only the session's reference; the object lives on while another shared_ptr holds it.
void ReleaseGeneral(runtime::SessionObjects& objects) { objects.General = nullptr; }

}  // namespace shell

}  // namespace qv
