// The session's answers to the item wrappers' events over the client's own
// windows: a property change is noted on the wrapper, a closing window ends
// its wrapper's entry, and a window whose opening was cancelled takes only
// its own wrapper with it.
#include "addin/session/item_event_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/inspectors/cls_inspector.h"
#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/inspectors/new_contact_mail_link.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/session/item_save_services.h"
#include "addin/commandbars/test_support/combo_fakes.h"
#include "addin/session/command_bar_services.h"
#include "addin/session/item_window_services.h"
#include "addin/controls/form_control_lookup.h"
#include "addin/items/item_wrappers.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/links/cls_field_changes.h"
#include "addin/session/item_handler_services.h"
#include "platform/automation/collection.h"
#include "addin/session/common_handler_services.h"
#include "platform/outlook/application.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/automation/progid.h"
#include "platform/outlook/constants.h"
#include "platform/redemption/redemption.h"

namespace qv::session {
namespace {

// The search key is "KEY-" plus the subject at the moment of asking: a task called "Call Ann"
// gives "KEY-Call Ann", and a later edit of the subject gives another key. An object that is no
// client item, or no object at all, gives an empty key, because the cast then yields null.
struct ItemEventsKeys : runtime::ItemIdentity {
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant& item) override {
    auto* client = dynamic_cast<outlook::Item*>(item.AsObject().get());
    return client ? "KEY-" + client->Subject() : std::string();
  }
};

// Each message box returns at once with 1 and leaves its prompt behind, so nothing waits for a
// user and an empty list proves that a run was silent.
struct ItemEventsBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

// The current value is read from the item by name, while the stored value is an empty Variant
// whatever is asked. The recorder therefore has no earlier value to show for a changed field.
struct ItemEventsValues : inspectors::FieldValueReader {
  Variant FormFieldValue(const Variant& item, const std::string& name) override { return GetMember(item, name); }
  Variant StoredValue(const Variant&, const std::string&) override { return Variant(); }
};

// Items here carry no one-off form: nothing to strip.
struct ItemEventsNoForms : inspectors::MessageForms {
  void RemoveMessageForm(const Variant&) override {}
};

// Records the history writes instead of making them. A test sets succeeds to choose the answer the
// handlers get, which decides whether the wrapper's pending changes are dropped or kept.
struct ItemEventsHistory : inspectors::FieldChangeHistory {
  int writes = 0;
  bool succeeds = true;
  // For each write: the item's EntryID then, and whether its store was
  // inside a unit of work (a save not yet committed).
  std::vector<std::pair<std::string, bool>> seen;
  // The EntryID and the unit-of-work state are taken during the call because they can't be
  // recovered afterwards: by the time Save returns, the unit of work is over. An item that isn't
  // the client's own is noted as an empty ID and false.
  bool WriteFieldChanges(const Variant&, const Variant& item, const Variant&, const Variant&) override {
    ++writes;
    auto client = outlook::AsItem(item);
    seen.emplace_back(client ? client->EntryId() : std::string(),
                      client && client->Message()->GetStore()->InUnitOfWork());
    return succeeds;
  }
};

struct ItemEventsNoClasses : inspectors::ItemFolderClasses {
  Variant FolderClassByItem(const Variant&) override { return Variant::Nothing(); }
};

// What the associated-item defaults read: the window the test makes active,
// every folder aliased by its name, an "E-mail" alias, no info stores.
struct ItemEventsOpening : inspectors::OpeningWindowState,
                           runtime::FolderAliases,
                           runtime::ItemFolderAliases,
                           inspectors::SystemFolderAliasMap,
                           inspectors::UserInfoStores {
  // Nothing until a test sets it, so an opening finds no window to associate with by default.
  Variant window = Variant::Nothing();
  Variant ActiveInspector() override { return window; }
  bool ActivateFromFolder() override { return false; }
  Variant ActiveFormControl() override { return Variant::Nothing(); }
  std::string GetAliasByFolder(const Variant& folder) override { return GetMember(folder, "Name").ToString(); }
  // Goes from the item to its parent folder and then to that folder's name, so a contact stored in
  // the folder "Contacts" has the alias "Contacts".
  std::string GetFolderAliasByItem(const Variant& item) override { return GetAliasByFolder(GetMember(item, "Parent")); }
  std::string SystemFolderAlias(const std::string&) override { return "E-Mail"; }
  Variant GetCurrentUserStore() override { return Variant::Nothing(); }
  Variant GetInfoStoreFromObject(const Variant&) override { return Variant::Nothing(); }
};

// The save handler's retry and stores; the saves here meet no error.
struct ItemEventsSaveWrites : inspectors::SaveRetryWriter {
  // Reports success without writing anything and leaves its by-reference arguments as they came.
  bool CommonWriteEventHandler(Variant&, const Variant&, Variant&, bool&) override { return true; }
};

struct ItemEventsSaveStores : inspectors::SaveHandlerStores {
  Variant OutlookItem2MAPIMessage(const Variant&, const std::string&) override { return Variant::Nothing(); }
  std::string GetFolderMessageClass(const Variant&) override { return std::string(); }
};

// A folder set with its "Field Changes" folder and no other.
struct ItemEventsHistoryFolders : inspectors::HistoryFolders {
  bool HasFolderClass(const std::string& alias) override { return alias == "Field Changes"; }
  Variant ClassFolder(const std::string&) override { return Variant::Nothing(); }
  // Hands the key back as the alias, so asking for "Field Changes" gives the one alias that
  // HasFolderClass accepts.
  std::string SystemFolderAlias(const std::string& key) override { return key; }
};

// The common handlers' neighbours where no folder set is loaded: no folder
// class, no store, no setting, no control, no user property.
struct ItemEventsNoFolders : inspectors::FolderClassesByAlias,
                             inspectors::OpenFolderModel,
                             inspectors::OpenStoreTests,
                             inspectors::PropertyChangeFolders,
                             runtime::FolderAliases {
  Variant FolderClassByAlias(const std::string&, const std::string&) override { return Variant::Nothing(); }
  bool MessageCanCreate(const Variant&) override { return false; }
  bool IsPublicStore(const Variant&) override { return false; }
  bool IsPSTstore(const Variant&) override { return false; }
  Variant FolderClassByItem(const Variant&) override { return Variant::Nothing(); }
  Variant FolderByAlias(const std::string&) override { return Variant::Nothing(); }
  std::string TopLevelAlias(const Variant&) override { return {}; }
  std::string GetAliasByFolder(const Variant&) override { return {}; }
};

struct ItemEventsSettings : inspectors::OpenSettings, inspectors::PropertyChangeSettings {
  bool UsingCDOItemWrite() override { return false; }
  // A name is its own alias here, so a wrapper aliased "Tasks" matches the system folder called
  // "Tasks" without any folder set loaded.
  std::string SystemFolderAlias(const std::string& name) override { return name; }
  bool LoadRegardingByType() override { return false; }
  std::string RegardingPickList() override { return "Regarding"; }
  std::string CompanyFolderAlias() override { return "Companies"; }
  Variant ResolveRecipient(const std::string&) override { return Variant::Nothing(); }
  void PumpMessages() override {}
};

struct ItemEventsControls : inspectors::PropertyChangeControls {
  // An empty collection, not Nothing: a caller can count it or loop over it and simply finds no
  // control.
  Variant ControlsByType(const Variant&, const std::string&, int) override {
    return Variant(ObjectPtr(Collection::Create()));
  }
  Variant ControlClassByTag(const Variant&, const std::string&) override { return Variant::Nothing(); }
  void LoadViewControl(const Variant&, const Variant&) override {}
  bool PickListExists(const std::string&) override { return false; }
  void LoadPickList(const Variant&, const std::string&) override {}
};

struct ItemEventsUserFields : inspectors::ItemUserFields {
  bool HasUserProperty(const Variant&, const std::string&) override { return false; }
  // An empty string, in keeping with HasUserProperty, which says that no item has such a property.
  Variant FieldValue(const Variant&, const std::string&) override { return Variant(std::string()); }
  void WriteUserProperty(const Variant&, const std::string&, const Variant&) override {}
};

struct ItemEventsLinks : inspectors::OpenLinks,
                         inspectors::PropertyChangeLinks,
                         inspectors::ItemLinking,
                         runtime::ItemLookup {
  void RepairLinks(const Variant&) override {}
  void WriteAssociatingFields(const Variant&, const Variant&, const Variant&, bool, bool, bool) override {}
  void GiveAssociatingFields(const Variant&, const Variant&, const Variant&) override {}
  void AddLink(const Variant&, const Variant&) override {}
  void AddPrimaryLinks(const Variant&, const Variant&) override {}
  void LinkRecipients(const Variant&) override {}
  void LinkUsers(const Variant&, bool) override {}
  bool LinkExistsByID(const Variant&, const Variant&) override { return false; }
  void SetFieldAttributes(const Variant&, const std::string&) override {}
  std::string SearchKey(const Variant&) override { return {}; }
  Variant GetItemFromID(const std::string&, const std::string&) override { return Variant::Nothing(); }
  // Returns the item itself, unlike ItemEventsKeys, whose SafeItem returns Nothing. Handlers given
  // this lookup go on working with the client's own object.
  Variant SafeItem(const Variant& item, bool) override { return item; }
  Variant LinksRecordset(const Variant&) override { return Variant::Nothing(); }
  Variant LinkBeingAdded() override { return Variant::Nothing(); }
};

struct ItemEventsPrefix : runtime::FieldPrefix {
  std::string Prefix() override { return "qv"; }
};

// Keeps each write as name, equals sign and value text, in the order of the calls. Writing "Owner"
// with the value "Ann" would be kept as "Owner=Ann".
struct ItemEventsUserProperties : inspectors::UserPropertyWriter {
  std::vector<std::string> written;
  void WriteUserProperty(const Variant&, const std::string& name, const Variant& value) override {
    written.push_back(name + "=" + value.ToString());
  }
};

// The association helpers' neighbours: no folder classes, links, association
// items or field copying; the form controls are the window's own.
struct ItemEventsAssociations : inspectors::FolderClassesByAlias,
                                inspectors::AssociationLinks,
                                inspectors::ItemLinking,
                                runtime::ItemLookup,
                                inspectors::AssociationItems,
                                inspectors::AssociatedFieldCopying,
                                inspectors::FolderViewActivation,
                                inspectors::UserPropertyWriter,
                                inspectors::MessagePump,
                                runtime::FieldPrefix {
  Variant FolderClassByAlias(const std::string&, const std::string&) override { return Variant::Nothing(); }
  // No linked IDs, and GetItemFromID below finds nothing either, so a search for associated items
  // ends empty instead of reaching into the store.
  std::vector<std::string> LinkedEntryIDs(const Variant&) override { return {}; }
  Variant GetItemFromID(const std::string&, const std::string&) override { return Variant::Nothing(); }
  bool LinkExistsByID(const Variant&, const Variant&) override { return false; }
  void AddLink(const Variant&, const Variant&) override {}
  void AddPrimaryLinks(const Variant&, const Variant&) override {}
  bool IsAncestorFolder(const Variant&, const Variant&) override { return false; }
  // Nothing means that no association item was made; the caller's request is left as it was passed
  // in.
  Variant CreateAssociationItem(inspectors::AssociationItemRequest&) override { return Variant::Nothing(); }
  void ReturnCustomFields(const Variant&, const Variant&) override {}
  void ReturnDefaultFields(const std::string&, const std::string&, const Variant&, const Variant&) override {}
  void ReturnDefaultField(const Variant&, const Variant&, const std::string&) override {}
  bool ActivateFromFolder() override { return false; }
  void WriteUserProperty(const Variant&, const std::string&, const Variant&) override {}
  void DoEvents(const Variant&) override {}
  std::string Prefix() override { return "qv"; }
};

// What the item windows' wrappers reach besides the session's own parts:
// every call is noted.
struct ItemEventsWindowParts : inspectors::FolderViewFlag,
                               runtime::FolderAliases,
                               inspectors::ContactNameParser,
                               inspectors::RecentItems,
                               inspectors::PublicCopySync,
                               mod2007::ExplorerWrappers,
                               mod2007::LinkMessagePump,
                               mod2007::MailContactLinks,
                               inspectors::ItemLinking {
  // The names of the calls that act, in order: the folder-view flag, the name parser's style, the
  // recent list, the public copy and AddLink. Lookups, message pumping, AddPrimaryLinks and
  // LinkUsers leave no entry. A list equal to one "SyncPublicCopy" therefore rules out the other
  // noted calls and a second copy, but says nothing about the unnoted ones. Opening a window may
  // add entries too, so tests clear the list just before the close they examine.
  std::vector<std::string> calls;
  void SetActivateFromFolder(bool) override { calls.push_back("SetActivateFromFolder"); }
  // Every folder is "Tasks" to the window wrappers, whatever alias a test gives the item's wrapper
  // through nextAlias.
  std::string GetAliasByFolder(const Variant&) override { return "Tasks"; }
  void SetNameParserStyle(const std::string&) override { calls.push_back("SetNameParserStyle"); }
  void AddItemToRecentList(const std::string&, const Variant&) override { calls.push_back("AddItemToRecentList"); }
  void SyncPublicCopy(const Variant&, bool, bool) override { calls.push_back("SyncPublicCopy"); }
  Variant ExplorerList() override { return Variant::Nothing(); }
  void DoEvents() override {}
  void AddLink(const Variant&, const Variant&) override { calls.push_back("AddLink"); }
  void AddPrimaryLinks(const Variant&, const Variant&) override {}
  bool LinkExistsByID(const Variant&, const Variant&) override { return false; }
  void LinkUsers(const Variant&) override {}
};

// Every item here is of a class with a default type, so its changes are
// written as a history item.
struct ItemEventsDefaultTypes : inspectors::ItemDefaultTypes {
  std::string GetItemDefaultType(const Variant&) override { return "Task Item"; }
};

// The user links: the items they were asked to link, and a user's name.
struct ItemEventsUsers : links::UsersLinker, inspectors::CurrentUserNames {
  // Both kinds of linking share this list and are told apart by a prefix: for a wrapper of type
  // clsTaskItem, LinkUsers adds "clsTaskItem" and LinkRecipients adds "recipients clsTaskItem".
  std::vector<std::string> linked;
  void LinkUsers(const Variant& wrapper, bool) override { linked.push_back(TypeNameOf(wrapper)); }
  void LinkRecipients(const Variant& wrapper) override { linked.push_back("recipients " + TypeNameOf(wrapper)); }
  std::string CurrentUserName() override { return "Ann Lee"; }
};

// The user may change every item; the opening window's parts answer as the
// session's do until the form controls and command bars are built.
// The form's view controls name no folder class: a refresh leaves them be.
struct ItemEventsViewSources : controls::ViewControlSources, inspectors::FolderClassesByAlias {
  Variant FolderClassByAlias(const std::string&, const std::string&) override { return Variant::Nothing(); }
  std::string FolderPathByAlias(const std::string&) override { return {}; }
  std::string QuorvelLinks(const Variant&, const std::string&) override { return {}; }
  // With no multi-page control to be found, nothing on a form can be walked for view controls.
  Variant MultiPageOf(const Variant&) override { return Variant::Nothing(); }
};

struct ItemEventsPump : inspectors::MessagePump {
  void DoEvents(const Variant&) override {}
};

// The folder classes here have no field attributes.
struct ItemEventsAttributes : inspectors::FieldAttributes {
  void SetFieldAttributes(const Variant&, const std::string&) override {}
};

// Grants every change, so a refusal seen in a test can't come from the user's rights.
struct ItemEventsRights : ItemEditRights {
  bool MessageCanModify(const Variant&) override { return true; }
};

// Runs the session's real event handlers over the client's own items and windows, with fakes only
// at the edges. Displaying an item raises NewInspector; the hook makes a wrapper, registers it in
// the open-wrapper collection and gives it the window. From then on the item's open, change, write
// and close events go from the wrapper to SessionItemEvents, which passes them to the handlers
// built in SetUp. What they do shows in the wrapper, the collection, the prompts and the fakes'
// notes.
class ItemEventServicesTest : public outlook::testing::ClientTest {
 protected:
  // The order follows the dependencies: many of these lines dereference a pointer that an earlier
  // line filled, so moving one up would dereference null. The base SetUp comes first because it
  // provides the fixture and session used from the next line on.
  void SetUp() override {
    ClientTest::SetUp();
    redemption::RegisterProgIds(fixture.profile);
    objects = std::make_unique<runtime::SessionObjects>(Variant(std::static_pointer_cast<Object>(session->App())));
    activeWindow = std::make_unique<SessionActiveWindow>(*objects);
    registry = std::make_unique<inspectors::OpenWrapperRegistry>(inspectors, keys, *objects, boxes, tracer);
    // Needs activeWindow, made two steps earlier. This one ItemClose serves both the item events
    // and, through windowClosing, the window wrappers, so the two ways of closing work on the same
    // entries.
    close = std::make_unique<inspectors::ItemClose>(
        inspectors::ItemCloseNeighbours{inspectors, keys, *objects, logSwitch, *activeWindow, noClasses, history,
                                        forms, boxes, tracer});
    // The same object is passed five times because it plays five roles: the opening window's
    // state, two kinds of folder alias, the system alias map and the user's info stores.
    associated = std::make_unique<inspectors::AssociatedDefaults>(inspectors::AssociatedDefaultsNeighbours{
        inspectors, keys, *objects, opening, opening, opening, opening, opening, boxes, tracer});
    save = std::make_unique<inspectors::CommonSaveHandler>(
        inspectors::CommonSaveNeighbours{inspectors, keys, *objects, saveWrites, saveStores, boxes, tracer});
    // ItemEventsUsers fills both places, as the linker and as the source of the current user's
    // name.
    links = std::make_unique<ClientObjectItemServices>(users, users);
    write = std::make_unique<inspectors::WriteEventHandler>(inspectors::WriteEventNeighbours{
        attributes, logSwitch, defaultTypes, historyFolders, history, controlEvents, boxes, tracer});
    send = std::make_unique<inspectors::SendEventHandler>(inspectors::SendEventNeighbours{*objects, *links, boxes, tracer});
    closing = std::make_unique<inspectors::CloseEventHandler>(inspectors::CloseEventNeighbours{*objects, boxes, tracer});
    userName = std::make_unique<inspectors::UserNameStamp>(
        inspectors::UserNameStampNeighbours{*links, userProperties, prefix, tracer});
    // An adapter over the common save handler. It goes to both the creation and the helpers below,
    // so associated items are saved by the same handler that the item events use.
    associationSave = std::make_unique<SessionAssociationSave>(*save);
    creation = std::make_unique<inspectors::AssociationCreation>(inspectors::AssociationCreationNeighbours{
        inspectors, keys, fakes, fakes, fakes, fakes, *associationSave, boxes, tracer});
    // The form controls come from the real lookup, and the opening state is the one a test can set
    // through opening.window. The other neighbours with nothing to do here are the one fakes
    // object in its several roles.
    associations = std::make_unique<inspectors::AssociationHelpers>(inspectors::AssociationHelperNeighbours{
        *creation, *objects, keys, fakes, fakes, opening, fakes, fakes, fakes, fakes, formControls, fakes,
        *associationSave, fakes, fakes, boxes, tracer});
    mailLink = std::make_unique<mod2007::NewContactMailLink>(
        mod2007::NewContactMailLinkNeighbours{*objects, windowParts, windowParts, windowParts, windowParts});
    // Wraps the ItemClose made above, so it must follow close and come before windows, which takes
    // it.
    windowClosing = std::make_unique<inspectors::ItemCloseClosing>(*close);
    windows = std::make_unique<inspectors::InspectorWrapperNeighbours>(inspectors::InspectorWrapperNeighbours{
        tracer, *objects, *activeWindow, windowParts, windowParts, windowParts, windowParts, inspectors, keys,
        *windowClosing, windowParts, *mailLink, windowsAlive});
    // The buttons given here are the fixture's own set for the open handler, separate from
    // barButtons, which the bars' builder uses.
    open = std::make_unique<inspectors::CommonOpenHandler>(inspectors::CommonOpenNeighbours{
        noFolders, noFolders, noFolders, itemLinks, itemLinks, settings, buttons, userFields, prefix, *objects, boxes,
        tracer});
    propertyChange = std::make_unique<inspectors::PropertyChangeHandler>(inspectors::PropertyChangeNeighbours{
        changeLog, noFolders, noFolders, noFolders, itemLinks, itemLinks, itemLinks, eventControls, settings,
        userFields, prefix, boxes, tracer});
    // Gathers the handlers, so it has to come after each of them. The wrappers below take this
    // object four times, once for each kind of event service they ask for.
    events = std::make_unique<SessionItemEvents>(ItemEventParts{
        inspectors, recorder, *close,        *associated, *save,   *objects, *write, *send, *closing, *userName,
        *associations, *windows, tracer, *open, *propertyChange, rights});
    wrappers = std::make_unique<items::ItemWrappers>(
        items::ItemWrapperNeighbours{*events, *events, *events, *events, windowPartsOfItems, boxes, tracer, classes});
    // Each new window is wrapped and registered as the routing does it.
    hook = session->InspectorList()->Events().On("NewInspector", [this](Args& a) {
      // With wraps off the client's window opens on its own: no wrapper is made, nothing is
      // registered and last keeps its earlier value.
      if (!wraps) return;
      // The wrapper is a clsTaskItem whatever class the window's item has, which is why a test
      // that fetches a contact's window turns wraps off first.
      Variant wrapper = wrappers->NewItemWrapper("clsTaskItem");
      if (!nextAlias.empty()) LetMember(wrapper, "Alias", Variant(nextAlias));
      // The routing's key for an item never stored is its search key.
      const std::string key = keyBySearchKey ? keys.SearchKey(GetMember(a[0], "CurrentItem")) : std::string();
      // Alias and registration both come before SetTaskObject, so the wrapper already has its
      // folder and its entry when it is given the window and the item's events begin to reach it.
      // By default the key passed here is empty; only with keyBySearchKey is it the item's search
      // key.
      registry->AddItemToInspectorCollection(inspectors.OpenWrappers(), wrapper, key);
      Target(wrapper).Set("SetTaskObject", a[0]);
      // Marks the opening as cancelled after the wrapper has its window but before Display
      // returns, so Display reports false and the wrapper has to be taken out again.
      if (killNext) LetMember(wrapper, "KillItem", Variant(true));
      // Holds a reference of its own, so a test can still question the wrapper after its entry has
      // left the collection.
      last = wrapper;
    });
  }

  // The registry is shared by the whole process, so the ProgIDs registered in SetUp must not stay
  // behind for the next test.
  void TearDown() override {
    for (const auto& id : redemption::ProgIds()) ProgIdRegistry::Instance().Unregister(id);
  }

  long Entries() { return inspectors.OpenWrappers().Count(); }

  // Members are built in the order they are declared and destroyed in reverse. Those initialised
  // right here rely on that: logSwitch needs loaded, recorder needs logSwitch, changeMaker, values
  // and keys, and the bar objects further down build on one another in the same way. The pointers
  // start out null and are filled in SetUp.
  modQVL::ExecutionLog tracer;
  ItemEventsKeys keys;
  ItemEventsBoxes boxes;
  parameters::LoadedParameters loaded;
  // Looks the setting up in loaded when asked, so a test can turn logging on or off after the
  // fixture is built, even between two windows.
  SessionFieldChangeSwitch logSwitch{loaded};
  links::FieldChangeMaker changeMaker;
  ItemEventsValues values;
  inspectors::FieldChangeRecorder recorder{logSwitch, changeMaker, values, keys, tracer};
  ItemEventsNoClasses noClasses;
  ItemEventsHistory history;
  ItemEventsNoForms forms;
  // Holds the open-wrapper collection. The registry adds to it, the close removes from it and the
  // handlers look wrappers up in it, so all of them must be given this same object.
  inspectors::InspectorSession inspectors;
  std::unique_ptr<runtime::SessionObjects> objects;
  std::unique_ptr<SessionActiveWindow> activeWindow;
  std::unique_ptr<inspectors::OpenWrapperRegistry> registry;
  std::unique_ptr<inspectors::ItemClose> close;
  ItemEventsOpening opening;
  ItemEventsRights rights;
  ItemEventsPump itemPump;
  // The windows here have no custom form: binding finds nothing to wrap.
  struct : controls::ControlWrapperFactory {
    // A null wrapper for every kind of control, so binding a form has nothing to keep.
    std::shared_ptr<controls::ControlWrapper> NewWrapper(controls::ControlKind) override { return nullptr; }
  } noWrappers;
  struct : controls::ControlBindingNeighbours, runtime::Translator {
    bool TranslateForms() override { return false; }
    bool PreloadPickLists() override { return false; }
    // Text comes back unchanged, so labels and prompts can be compared with their originals.
    std::string Translate(const std::string& text) override { return text; }
    void LoadListControl(const Variant&, const Variant&, const Variant&) override {}
    void LoadViewControl(const Variant&, const Variant&) override {}
    std::string MessageAuthor(const Variant&) override { return {}; }
    Variant FormFieldValue(const Variant&, const std::string&) override { return {}; }
  } bindingNeighbours;
  // Takes bindingNeighbours twice, once as the binding's neighbours and once as the translator.
  controls::ControlBinding binding{{noWrappers, bindingNeighbours, bindingNeighbours, tracer, boxes}};
  // The item windows' bars, over fakes of what they ask: no folder class,
  // no secondary bar.
  struct : modCommandBar::ItemBarSources, modCommandBar::SecondaryBars, modCommandBar::FaceSources,
           inspectors::FolderClassesByAlias {
    bool ImportContactItems() override { return false; }
    bool SimulateAltN() override { return false; }
    bool InUsersContacts(const Variant&) override { return false; }
    std::string ClientVersion() override { return "11.0"; }
    bool WordAsMailEditor() override { return false; }
    // No bars are offered for either the active inspector or the active explorer; the bars a test
    // looks at are read from the window object itself.
    Variant ActiveInspectorBars() override { return Variant::Nothing(); }
    Variant FolderByAlias(const std::string&) override { return Variant::Nothing(); }
    void SetupDefaultLinksCommandBar(modCommandBar::ItemCommandBar&) override {}
    void SetupEmailCommandBar(modCommandBar::ItemCommandBar&) override {}
    void SetupRegardingCommandBar(modCommandBar::ItemCommandBar&, const Variant&) override {}
    Variant ActiveExplorerBars() override { return Variant::Nothing(); }
    bool IsDefaultFolder(const Variant&, std::int32_t) override { return false; }
    std::string AliasByFolder(const Variant&) override { return {}; }
    bool OutlookBarPaneFound() override { return false; }
    Variant FolderClassByAlias(const std::string&, const std::string&) override { return Variant::Nothing(); }
  } barFakes;
  modCommandBar::test::ComboFakes comboFakes;
  parameters::LoadedParameters barParameters;
  // The combo fakes fill every role the builders ask for. The tracer, barParameters and comboFakes
  // are declared above because this initialiser uses them.
  modCommandBar::ComboBuilders comboBuilders{
      {tracer, barParameters, comboFakes, comboFakes,
       modCommandBar::ComboChoiceNeighbours{tracer, comboFakes, comboFakes, comboFakes, comboFakes, comboFakes,
                                            comboFakes, comboFakes, comboFakes}}};
  // The buttons' clicks run nothing here.
  struct NoButtonClicks : commands::ButtonClickHandler {
    void ButtonClicked(commands::CommandBarButton&, const Variant&, bool&) override {}
  } barCommands;
  // Shared by barButtons and the open handler's buttons, and so declared before both sets.
  commands::NoWrapperServices barServices;
  commands::CommandBarButtons barButtons{barCommands, barServices};
  modCommandBar::ControlBuilder barBuilder{tracer, comboFakes, barFakes, barButtons, comboBuilders};
  // What the item wrappers use for their windows: the real binding and the real bar builder, over
  // the fakes above. It is declared after binding and barBuilder because it is given both.
  SessionItemWindowParts windowPartsOfItems{
      itemPump, binding, tracer, boxes, {tracer, boxes, barBuilder, barFakes, barFakes, barFakes}};
  std::unique_ptr<inspectors::AssociatedDefaults> associated;
  ItemEventsSaveWrites saveWrites;
  ItemEventsSaveStores saveStores;
  std::unique_ptr<inspectors::CommonSaveHandler> save;
  ItemEventsHistoryFolders historyFolders;
  // No window here keeps control-event objects.
  struct : inspectors::AssociatedControlEvents {
    void ControlEvents(const Variant&, const Variant&) override {}
  } controlEvents;
  ItemEventsPrefix prefix;
  ItemEventsUserProperties userProperties;
  ItemEventsUsers users;
  ItemEventsAttributes attributes;
  std::unique_ptr<ClientObjectItemServices> links;
  ItemEventsDefaultTypes defaultTypes;
  std::unique_ptr<inspectors::WriteEventHandler> write;
  std::unique_ptr<inspectors::SendEventHandler> send;
  std::unique_ptr<inspectors::CloseEventHandler> closing;
  std::unique_ptr<inspectors::UserNameStamp> userName;
  ItemEventsAssociations fakes;
  ItemEventsViewSources viewSources;
  // Declared before formControls, which is built on it; the association helpers then reach the
  // view controls through that lookup.
  controls::ViewControls viewControls{{viewSources, viewSources, keys, prefix, boxes, tracer}};
  controls::FormControlLookup formControls{viewControls};
  std::unique_ptr<SessionAssociationSave> associationSave;
  std::unique_ptr<inspectors::AssociationCreation> creation;
  std::unique_ptr<inspectors::AssociationHelpers> associations;
  ItemEventsWindowParts windowParts;
  std::unique_ptr<mod2007::NewContactMailLink> mailLink;
  std::unique_ptr<inspectors::ItemCloseClosing> windowClosing;
  // Set to true and constant, so the window wrappers are told that their session is alive for as
  // long as the fixture lasts.
  std::shared_ptr<const bool> windowsAlive = std::make_shared<const bool>(true);
  std::unique_ptr<inspectors::InspectorWrapperNeighbours> windows;
  ItemEventsNoFolders noFolders;
  ItemEventsSettings settings;
  ItemEventsControls eventControls;
  ItemEventsUserFields userFields;
  commands::CommandBarButtons buttons{barCommands, barServices};
  ItemEventsLinks itemLinks;
  // Puts the property-change handler on the same recorder the item events use, so the logging
  // switch governs both.
  inspectors::RecordedPropertyChanges changeLog{recorder};
  std::unique_ptr<inspectors::CommonOpenHandler> open;
  std::unique_ptr<inspectors::PropertyChangeHandler> propertyChange;
  std::unique_ptr<SessionItemEvents> events;
  items::ItemClassBehaviours classes;
  std::unique_ptr<items::ItemWrappers> wrappers;
  // Declared after the registry, the wrappers and the handlers its callback uses, so it is
  // destroyed before them.
  Connection hook;
  // The wrapper of the newest wrapped window. Each opening replaces it, so a test that needs an
  // earlier wrapper copies it before displaying the next item.
  Variant last = Variant::Nothing();
  // Stays on until a test turns it off: every window wrapped after it is set is cancelled.
  bool killNext = false;
  bool wraps = true;
  bool keyBySearchKey = false;
  // Given to each new wrapper as its Alias; when empty, the Alias is left alone.
  std::string nextAlias;
};

// Both settings run in one fixture. The second round's count of one entry holds only because the
// first round's close brought the collection back to zero.
TEST_F(ItemEventServicesTest, AnEditIsNotedOnTheWrapperWhileLoggingIsOnAndTheCloseEndsTheEntry) {
  for (bool logging : {false, true}) {
    SCOPED_TRACE(logging ? "logging" : "not logging");
    loaded.held["Log Field Changes"] = Variant(logging);
    auto task = NewItem(outlook::olTaskItem);
    ASSERT_TRUE(task->Display());
    ASSERT_EQ(Entries(), 1);
    // Kept apart from last so that the wrapper can be asked, after the close, whether it let its
    // item go.
    Variant wrapper = last;
    task->SetField("Subject", Variant(std::string("Edited")));
    Variant pending = GetMember(wrapper, "FieldChanges");
    // With logging off there must be no collection of changes at all; with it on, the single edit
    // gives exactly one change, for "Subject".
    EXPECT_EQ(pending.IsObject() && !pending.IsNothing(), logging);
    if (logging) {
      EXPECT_EQ(GetMember(pending, "Count").ToLong(), 1);
      EXPECT_EQ(GetMember(CallMember(pending, "Item", {Variant(1)}), "FieldName").ToString(), "Subject");
    }
    // Outside the logging check on purpose: the wrapper knows the item has changed whether or not
    // the change is logged.
    EXPECT_TRUE(GetMember(wrapper, "ItemChanged").ToBool());
    task->Close(outlook::olDiscard);
    EXPECT_EQ(Entries(), 0);
    EXPECT_TRUE(GetMember(wrapper, "GetClassItem").IsNothing()) << "shut down";
    EXPECT_TRUE(boxes.prompts.empty());
  }
}

TEST_F(ItemEventServicesTest, ACancelledOpeningTakesOnlyItsOwnWrapperWithIt) {
  auto open = NewItem(outlook::olTaskItem);
  ASSERT_TRUE(open->Display());
  Variant openWrapper = last;
  // Set only after the first window is open, so the cancellation touches the second alone.
  killNext = true;
  auto killed = NewItem(outlook::olTaskItem);
  EXPECT_FALSE(killed->Display());
  EXPECT_EQ(Entries(), 1);
  // One remaining entry could be the wrong one, so the objects themselves are compared. Neither
  // task has been saved, which leaves no EntryID to tell them apart by.
  EXPECT_EQ(inspectors.OpenWrappers().Item(Variant(1)).AsObject(), openWrapper.AsObject());
  EXPECT_TRUE(GetMember(last, "GetClassItem").IsNothing());
  EXPECT_FALSE(GetMember(openWrapper, "GetClassItem").IsNothing());
}

// The item is saved before it is displayed and not touched again, so the close takes the path for
// an unchanged item. The bar added by hand must go with its window, and a later window is searched
// to prove it.
TEST_F(ItemEventServicesTest, EachWindowGetsItsWrapperAndAnUnchangedItemsWindowClosesWithoutItsBars) {
  EXPECT_EQ(Target(events->NewWindowWrapper()).TypeName(), "clsInspector");
  auto task = NewItem(outlook::olTaskItem);
  task->SetField("Subject", Variant(std::string("Call back")));
  task->Save();
  auto window = task->Display();
  ASSERT_TRUE(window);
  // In Office's CommandBars.Add the last argument is Temporary. False asks for a bar that would
  // outlive its window, so it disappears only if the closing code deletes it.
  CallMember(GetMember(Variant(std::static_pointer_cast<Object>(window)), "CommandBars"), "Add",
             {Variant("Quorvel Links"), Variant(1), Variant(false), Variant(false)});
  // Drops what the opening noted, so the list compared below belongs to the close alone.
  windowParts.calls.clear();
  task->Close(outlook::olPromptForSave);  // unchanged: closed without a question
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(windowParts.calls, std::vector<std::string>{"SyncPublicCopy"}) << "the task's public copy";
  auto next = NewItem(outlook::olTaskItem)->Display();
  Variant bars = GetMember(Variant(std::static_pointer_cast<Object>(next)), "CommandBars");
  // Office collections count from 1, so the loop runs from 1 up to and including Count.
  for (std::int32_t i = 1; i <= GetMember(bars, "Count").ToLong(); ++i) {
    EXPECT_NE(GetMember(CallMember(bars, "Item", {Variant(i)}), "Name").ToString(), "Quorvel Links");
  }
}

// Follows one task through both handlers: the open handler marks it as new, the change handler
// warns when it is made private, and a second opening after a save no longer counts as new.
TEST_F(ItemEventServicesTest, AnOpeningAndAChangeReachTheCommonHandlers) {
  nextAlias = "Tasks";
  auto task = NewItem(outlook::olTaskItem);
  ASSERT_TRUE(task->Display());
  Variant wrapper = last;
  EXPECT_TRUE(GetMember(wrapper, "NewItem").ToBool()) << "the open handler marks a new item";
  // In Outlook a Sensitivity of 2 is private, the value that brings up the warning.
  task->SetField("Sensitivity", Variant::Long(2));
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0], inspectors::kPrivateItemWarning);
  // The task is still private here, so an unchanged prompt count shows that the warning belongs to
  // the change of Sensitivity and isn't repeated for other edits.
  task->SetField("Subject", Variant(std::string("Call back")));
  EXPECT_EQ(boxes.prompts.size(), 1u);

  task->Save();
  task->Close(outlook::olDiscard);
  ASSERT_TRUE(task->Display());
  // Asks last, not wrapper: the second Display made a new wrapper, while the old one ended with
  // the first window.
  EXPECT_FALSE(GetMember(last, "NewItem").ToBool()) << "a stored item is no new one";
}

// Covers the order in which the item's wrapper is gone before the window's own close runs. That
// second step must still finish its work, seen here as one public copy, without the wrapper to
// lean on.
TEST_F(ItemEventServicesTest, AChangedItemsWindowIsFinishedAfterItsWrapperEnded) {
  auto task = NewItem(outlook::olTaskItem);
  auto window = task->Display();
  ASSERT_TRUE(window);
  task->SetField("Subject", Variant(std::string("Call back")));
  windowParts.calls.clear();
  task->Close(outlook::olSave);  // the wrapper ends in the item's Close, before the window's
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(windowParts.calls, std::vector<std::string>{"SyncPublicCopy"}) << "the window's own close still ran";
}

// Checks the two session parts on their own. A setting absent from loaded counts as off and is
// picked up as soon as it is there. Without clsGeneral, reading the active window gives Nothing,
// but setting it throws, so code that writes it must be ready for an AutomationError.
TEST_F(ItemEventServicesTest, TheSwitchAndTheActiveWindowAreTheSessionsOwn) {
  EXPECT_FALSE(logSwitch.LogFieldChanges()) << "off until the parameters load";
  loaded.held["Log Field Changes"] = Variant(true);
  EXPECT_TRUE(logSwitch.LogFieldChanges());
  EXPECT_TRUE(activeWindow->ActiveInspector().IsNothing()) << "no clsGeneral yet";
  EXPECT_THROW(activeWindow->SetActiveInspector(Variant::Nothing()), AutomationError);
}

TEST_F(ItemEventServicesTest, ANewItemOpenedFromAContactsWindowIsAssociatedWithThatContact) {
  auto ann = SavedContact("Ann Archer");
  // Off while the contact's inspector is fetched, so the hook can't wrap a contact as a
  // clsTaskItem or replace last; on again before the task opens.
  wraps = false;
  opening.window = Variant(std::static_pointer_cast<Object>(ann->GetInspector()));
  wraps = true;
  auto task = NewItem(outlook::olTaskItem);
  task->SetField("Subject", Variant(std::string("Call Ann")));
  ASSERT_TRUE(task->Display());
  Variant wrapper = last;
  // Compares the object itself, so another contact with the same name wouldn't pass.
  EXPECT_EQ(GetMember(wrapper, "Associated").AsObject().get(), static_cast<Object*>(ann.get()));
  EXPECT_EQ(GetMember(wrapper, "AssociatedAlias").ToString(), "Contacts") << "the alias of the contact's folder";
  EXPECT_TRUE(boxes.prompts.empty());
}

// Three saves of one task: the first writes its history, the second fails and keeps the change,
// the third succeeds and clears what was pending. The write count goes 1, 2, 3 while the changes
// left on the wrapper go 0, 1, 0, and only the failure adds a prompt.
TEST_F(ItemEventServicesTest, AWriteOfAStoredItemWritesItsChangesOrKeepsThem) {
  loaded.held["Log Field Changes"] = Variant(true);
  // An item of a system folder: only those are written as system records.
  nextAlias = "Tasks";
  auto task = NewItem(outlook::olTaskItem);
  ASSERT_TRUE(task->Display());
  Variant wrapper = last;
  task->SetField("Subject", Variant(std::string("First")));
  task->Save();
  EXPECT_EQ(history.writes, 1) << "a new item's first save writes its history once it is stored";
  EXPECT_EQ(GetMember(GetMember(wrapper, "FieldChanges"), "Count").ToLong(), 0);

  history.succeeds = false;
  task->SetField("Subject", Variant(std::string("Second")));
  task->Save();
  EXPECT_EQ(history.writes, 2);
  ASSERT_EQ(boxes.prompts.size(), 1u) << "a history that failed is reported";
  EXPECT_EQ(GetMember(GetMember(wrapper, "FieldChanges"), "Count").ToLong(), 1) << "kept for the next write";
  EXPECT_FALSE(task->GetField("EntryID").ToString().empty()) << "the save went on";

  // The failed change is still pending when this edit is made, so the count of 0 after the save
  // shows that old and new changes were both dealt with.
  history.succeeds = true;
  task->SetField("Subject", Variant(std::string("Third")));
  task->Save();
  EXPECT_EQ(history.writes, 3);
  EXPECT_EQ(GetMember(GetMember(wrapper, "FieldChanges"), "Count").ToLong(), 0) << "written, the wrapper starts afresh";
  EXPECT_EQ(boxes.prompts.size(), 1u);
  task->Close(outlook::olDiscard);
}

// A new item's changes are noted before it has an EntryID; its first save
// writes them once the item is stored, inside the save's unit of work, so
// the item and its history are one commit; the close has nothing left.
// A history that fails keeps them on the wrapper and is reported.
TEST_F(ItemEventServicesTest, ANewItemsFirstSaveWritesItsHistoryInsideTheSave) {
  loaded.held["Log Field Changes"] = Variant(true);
  nextAlias = "Tasks";
  struct Case {
    const char* name;
    bool succeeds;
    long keptAfter;
    std::size_t prompts;
  } cases[] = {{"the history is written", true, 0, 0}, {"the history fails", false, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place, not replaced by another object, because the handlers were given this one
    // in SetUp. The assignment also sets succeeds back to true, so the case's own value has to be
    // set after it.
    history = ItemEventsHistory{};
    history.succeeds = c.succeeds;
    // The boxes live through both cases; without this the expected prompt counts of 0 and 1 would
    // depend on the order of the cases.
    boxes.prompts.clear();
    auto task = NewItem(outlook::olTaskItem);
    ASSERT_TRUE(task->Display());
    Variant wrapper = last;
    task->SetField("Subject", Variant(std::string("New ") + c.name));
    task->Save();
    // Must stop the test if it fails, because the next lines read the first element.
    ASSERT_EQ(history.seen.size(), 1u);
    EXPECT_EQ(history.seen[0].first, task->EntryId()) << "written once the item is stored";
    EXPECT_FALSE(history.seen[0].first.empty());
    EXPECT_TRUE(history.seen[0].second) << "written inside the save's unit of work";
    EXPECT_EQ(GetMember(GetMember(wrapper, "FieldChanges"), "Count").ToLong(), c.keptAfter);
    EXPECT_EQ(boxes.prompts.size(), c.prompts);
    task->Close(outlook::olSave);
    // Holds for the failing case too: its one change is still on the wrapper, but the item is
    // already stored and the close makes no second attempt.
    EXPECT_EQ(history.writes, 1) << "the close writes nothing more";
  }
}

// An unsaved item has no EntryID, so its wrapper starts under another ItemID. The test saves twice
// and asks only that the wrapper carries the EntryID by the end of the second save; it doesn't say
// which save moved it.
TEST_F(ItemEventServicesTest, ANewItemsWrapperMovesToItsEntryIdOnceTheItemIsStored) {
  nextAlias = "Tasks";
  auto task = NewItem(outlook::olTaskItem);
  task->SetField("Subject", Variant(std::string("Call")));
  ASSERT_TRUE(task->Display());
  Variant wrapper = last;
  const std::string before = GetMember(wrapper, "ItemID").ToString();
  // Accepts either an empty ItemID or one of 32 characters, and prints the value if it is neither.
  ASSERT_TRUE(before.empty() || before.size() == 32u) << before;

  task->Save();
  // The next write the user makes, once the item is stored.
  task->SetField("Subject", Variant(std::string("Call back")));
  task->Save();

  EXPECT_FALSE(task->EntryId().empty());
  EXPECT_EQ(GetMember(wrapper, "ItemID").ToString(), task->EntryId());
  EXPECT_TRUE(boxes.prompts.empty());
  task->Close(outlook::olDiscard);
}

// Calls the event service directly, with no task window, so the answer is that of the association
// check alone. The first call must return false with a prompt; the second makes the same call with
// the same wrapper after the contact has been saved.
TEST_F(ItemEventServicesTest, AnAssociatedOpeningWhoseOpeningItemCannotBeSavedIsRefused) {
  auto contact = NewItem(outlook::olContactItem);
  contact->SetField("FullName", Variant(std::string("Ann Lee")));
  const Variant openingItem{ObjectPtr(contact)};
  const Variant task{ObjectPtr(NewItem(outlook::olTaskItem))};
  auto wrapper = runtime::test::FakeWrapper::Make("clsTaskItem");
  // The two aliases differ: "Tasks" is the new item's folder and "Contacts" that of the item it
  // was opened from.
  wrapper->With("GetClassItem", task).With("Alias", Variant("Tasks")).With("AssociatedAlias", Variant("Contacts"));
  // Set after the items are made, so the failure meets the save that the associated opening tries
  // on the contact.
  session->InjectSaveFault(outlook::SaveFault::UnableToSave, 2);

  EXPECT_FALSE(events->CommonAssociatedOpenEvent(openingItem, task, Variant(ObjectPtr(wrapper))));

  ASSERT_FALSE(boxes.prompts.empty());
  EXPECT_EQ(boxes.prompts.back(), inspectors::kUnableToSaveExistingItem);

  // Saved, the opening item lets the new item open.
  session->ClearSaveFaults();
  // Comes after the faults are cleared, since a fault left over could make this save fail as well.
  contact->Save();
  EXPECT_TRUE(events->CommonAssociatedOpenEvent(openingItem, task, Variant(ObjectPtr(wrapper))));
}

TEST_F(ItemEventServicesTest, ANewItemStaysUnderItsSearchKeyAfterItsFirstSaveAndItsWrapperIsStillFound) {
  nextAlias = "Tasks";
  keyBySearchKey = true;
  auto task = NewItem(outlook::olTaskItem);
  // The subject must be set before Display, because the hook works out the key while the window
  // opens. From "Call Ann" it gets "KEY-Call Ann".
  task->SetField("Subject", Variant(std::string("Call Ann")));
  ASSERT_TRUE(task->Display());
  Variant wrapper = last;
  ASSERT_TRUE(inspectors.OpenWrappers().Contains("KEY-Call Ann"));

  task->Save();
  ASSERT_FALSE(task->EntryId().empty());
  // The save gives the item an EntryID but doesn't move the entry in the collection, so code that
  // looks under the EntryID alone would miss this wrapper.
  EXPECT_TRUE(inspectors.OpenWrappers().Contains("KEY-Call Ann")) << "the key it was added under";
  EXPECT_FALSE(inspectors.OpenWrappers().Contains(task->EntryId()));
  bool entryIdOnly = false;
  // The lookup is given keys and isn't limited to EntryIDs, so it can still find the entry by
  // search key. That works here because the subject hasn't changed since the opening; an edit
  // would make ItemEventsKeys give a different key.
  EXPECT_EQ(inspectors.GetItemClassFromItem(Variant(ObjectPtr(task)), entryIdOnly, keys).AsObject(),
            wrapper.AsObject());
  task->Close(outlook::olDiscard);
  EXPECT_EQ(Entries(), 0);
}

// The user changed nothing, yet the item has an unsaved change. The close must store that change
// without asking, and without logging it as the user's own.
TEST_F(ItemEventServicesTest, AnUnchangedWindowWhoseItemTheSystemChangedWhileOpeningIsSavedSilentlyAndClosed) {
  nextAlias = "Tasks";
  loaded.held["Log Field Changes"] = Variant(true);
  auto task = NewItem(outlook::olTaskItem);
  task->SetField("Subject", Variant(std::string("Call Bea")));
  task->Save();
  auto window = task->Display();
  ASSERT_TRUE(window);
  Variant wrapper = last;
  // The system's own change of the item while the window opens.
  LetMember(wrapper, "OpenEvent", Variant(false));
  // Made while OpenEvent is false, the state in which the wrapper doesn't count a change as the
  // user's. The flag goes back to true afterwards, as for a window that has finished opening.
  task->SetField("Mileage", Variant(std::string("12")));
  LetMember(wrapper, "OpenEvent", Variant(true));
  // These two checks make sure the case is really set up: the wrapper sees no change while the
  // item itself is unsaved. Without both, the close below would take another path and prove
  // nothing.
  ASSERT_FALSE(GetMember(wrapper, "ItemChanged").ToBool());
  ASSERT_FALSE(GetMember(Variant(ObjectPtr(task)), "Saved").ToBool());

  // olPromptForSave would let the client ask about the unsaved change, so a silent close means the
  // change was stored before that question arose.
  task->Close(outlook::olPromptForSave);
  EXPECT_FALSE(window->IsOpen()) << "closed without a question";
  EXPECT_TRUE(GetMember(Variant(ObjectPtr(task)), "Saved").ToBool()) << "the system's change is stored";
  // Logging is on, so zero writes means that the silent save was kept out of the history, not that
  // logging was off.
  EXPECT_EQ(history.writes, 0) << "the silent save is not the user's write";
  EXPECT_EQ(Entries(), 0);
  EXPECT_TRUE(boxes.prompts.empty());
}

}  // namespace
}  // namespace qv::session
