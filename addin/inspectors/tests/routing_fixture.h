/*
 * Lets a test open a fake item window and read back what the routing did with it. The fixture's
 * builders make folders, folder classes and items; Window puts an item in a window, and Open hands
 * that window to the routing's NewInspector. The routing and its gates work on the same registry,
 * session state and fakes, so a flag or map entry changed before Open is seen by both. The fakes
 * answer from plain maps and flags and note calls in public vectors or counters. A test then reads
 * those records, the collection of open wrappers and the members a wrapper wrote on itself.
 */
#pragma once
// The item-window routing's tests: the routing and its first phase over
// fakes of every neighbour, fake item windows, items, folders and stores,
// and a wrapper factory whose wrappers write down what is done to them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/inspectors/inspector_routing.h"
#include "addin/inspectors/item_window_gates.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/test_support/timer_support.h"
#include "platform/automation/collection.h"

namespace qv::inspectors::routing_test {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::MakeList;

// Turns a null pointer into Nothing, so a test can leave a fake's pointer unset to mean that the
// object does not exist.
inline Variant RoutedObject(const FakePtr& p) { return p ? Variant(std::static_pointer_cast<Object>(p)) : Variant::Nothing(); }
// Gives empty text both for a value that holds no object and for an object without the member.
// Comparisons built on it therefore treat two missing members as equal.
inline std::string RoutedText(const Variant& object, const char* member) {
  return object.HoldsObject() && HasMember(object, member) ? GetMember(object, member).Text() : std::string();
}

// A wrapper whose binding members (Set...) are properties assigned the
// window: it writes down the member ("Bound") and the window ("BoundTo") and
// takes the window's item as its GetClassItem; a member listed in `refusing`
// raises, as a binding that does not take the item's kind.
class RoutedWrapper : public runtime::test::FakeWrapper {
 public:
  // The set is kept by reference, not copied: a member name the test adds to the factory's set
  // after this wrapper was made is still refused.
  RoutedWrapper(std::string className, const std::set<std::string>& refusing)
      : FakeWrapper(std::move(className)), refusing_(refusing) {}
  // A public copy keeps its mailbox item under its class's member name.
  void SetPersonalItem(const Variant& mailboxItem) override {
    // Only the public task class gets the task member; every other class name falls to the
    // calendar member.
    With(TypeName() == "clsPublicTaskItem" ? "PersonalTaskItem" : "PersonalCalendarItem", mailboxItem);
  }
  // The name must begin with "Set" at position 0 to count as a binding; other assignments go to
  // the plain fake object. The refusal is checked before anything is written, so after a refused
  // binding "Bound" is still "" and "BoundTo" still Nothing, which is how a test tells it from one
  // that succeeded.
  void Set(std::string_view name, Args& args, const Variant& value) override {
    const std::string member(name);
    if (member.rfind("Set", 0) != 0) return FakeObject::Set(name, args, value);
    if (refusing_.count(member)) Raise(13, TypeName(), "Type mismatch");
    With("Bound", Variant(member)).With("BoundTo", value);
    // The item is read from the window at the moment of binding, so a window given another
    // CurrentItem later does not change what the wrapper holds. The window needs a CurrentItem
    // member, which Window() sets.
    With("GetClassItem", GetMember(value, "CurrentItem"));
  }

 private:
  // Refers to the factory's `refusing` set, so the factory has to outlive the wrappers' use.
  const std::set<std::string>& refusing_;
};

// Wrappers made by class name (RoutedWrapper), each counting its ShutDowns.
class FakeWrappers : public ItemWrapperFactory {
 public:
  // In order of creation. The shared pointers keep a wrapper alive after the routing lets go of
  // it, so its ShutDowns and Bound can still be read.
  std::vector<FakePtr> made;
  std::set<std::string> refusing;

  // A class name outside the list yields Nothing and adds nothing to `made`. A new class that the
  // routing should be able to wrap must be added to this list first.
  Variant NewItemWrapper(const std::string& className) override {
    static const std::set<std::string> classes = {
        "clsContactItem", "clsDocumentItem",   "clsMeetingItem", "clsAppointmentItem",
        "clsPublicAppointments", "clsTaskItem", "clsPublicTaskItem", "clsJournalItem",
        "clsAssociations", "clsPostItem",      "clsMailItem"};
    if (!classes.count(className)) return Variant::Nothing();
    auto w = std::make_shared<RoutedWrapper>(className, refusing);
    // "<unset>" differs from the empty string, so a test can tell a member the routing never wrote
    // from one it set to "".
    w->With("ItemID", Variant("<unset>")).With("Alias", Variant("<unset>")).With("KillItem", Variant(false));
    w->With("GetClassItem", Variant::Nothing()).With("Bound", Variant("")).With("BoundTo", Variant::Nothing());
    w->With("EventManager", Variant("")).With("ReplyMail", Variant(false)).With("ShutDowns", Variant(0));
    w->With("PersonalCalendarItem", Variant::Nothing()).With("PersonalTaskItem", Variant::Nothing());
    // The getter is stored inside the wrapper itself. Capturing the shared pointer there would
    // make the wrapper own itself and never be freed; the raw pointer is valid for as long as the
    // getter exists.
    FakeObject* raw = w.get();
    // Each call adds one to the count and does nothing else: after two calls ShutDowns is 2, which
    // exposes a wrapper shut down twice.
    w->WithGetter("ShutDown", [raw](Args&) {
      raw->With("ShutDowns", Variant(raw->Value("ShutDowns").ToLong() + 1));
      return Variant();
    });
    made.push_back(w);
    return RoutedObject(w);
  }
};

class FakeRoutingParameters : public RoutingParameters {
 public:
  std::map<std::string, std::string> values;
  std::map<std::string, std::string> systemAliases{{"E-mail", "E-mail"}, {"PickLists", "PickLists"}};
  // A name the test did not set reads as empty text; operator[] also inserts it, so the map grows
  // with the names that were asked for.
  std::string Parameter(const std::string& name) override { return values[name]; }
  std::string SystemFolderAlias(const std::string& key) override { return systemAliases[key]; }
};

// Stores are fake "InfoStore" objects (ID, Name, Mailbox, PST) an item
// reaches through its test-only member "Store"; folders answer their root
// ("QvRoot"), form class ("FormClass"), CDO folder ("Cdo") and public flag
// ("Public") the same way.
class FakeRoutingStores : public RoutingStores {
 public:
  FakePtr rootStore;
  FakePtr mailboxItem;
  FakePtr defaultTasks;
  std::string owner;
  bool personalContacts = false;

  // Accepts either a store itself or an object with a "Store" member, and gives null for the rest.
  // It does not climb to the parent: an item without "Store" has no store even if its folder has
  // one. Folder() records only a StoreID, so a folder resolves here only when the test adds
  // "Store" to it.
  static FakePtr StoreOf(const Variant& object) {
    if (!object.HoldsObject()) return nullptr;
    if (object.AsObject()->TypeName() == "InfoStore") return std::static_pointer_cast<FakeObject>(object.AsObject());
    auto fake = std::dynamic_pointer_cast<FakeObject>(object.AsObject());
    if (!fake || !fake->Has("Store")) return nullptr;
    Variant store = fake->Value("Store");
    return store.HoldsObject() ? std::static_pointer_cast<FakeObject>(store.AsObject()) : nullptr;
  }
  // An object with no store counts as not being in a mailbox.
  bool IsMailboxStore(const Variant& object) override {
    auto store = StoreOf(object);
    return store && store->Value("Mailbox").ToBool();
  }
  bool IsPSTstore(const Variant& store) override { return StoreOf(store) && StoreOf(store)->Value("PST").ToBool(); }
  // Only folder number 10 follows the flag; the folder argument is ignored and other numbers
  // answer false.
  bool IsPersonalFolder(const Variant&, std::int32_t which) override { return which == 10 && personalContacts; }
  // Compares by EntryID text, not by object. Two separate fakes with "E-Ann" are the same item,
  // and so are two unsaved items, whose EntryIDs are both empty.
  bool IsSameFolderOrItem(const Variant& first, const Variant& second) override {
    return RoutedText(first, "EntryID") == RoutedText(second, "EntryID");
  }
  Variant GetInfoStoreFromObject(const Variant& object) override { return RoutedObject(StoreOf(object)); }
  Variant GetQuorvelStore() override { return RoutedObject(rootStore); }
  Variant GetMailBoxItemFromPublic(const Variant&) override { return RoutedObject(mailboxItem); }
  std::string GetStoreOwnerAccount(const std::string&) override { return owner; }
  Variant GetQvRootFromSubFolder(const Variant& folder) override {
    return HasMember(folder, "QvRoot") ? GetMember(folder, "QvRoot") : Variant::Nothing();
  }
  std::string GetFolderMessageClass(const Variant& folder) override { return RoutedText(folder, "FormClass"); }
  // Only number 13 has a default folder here, and it is Nothing until the test sets defaultTasks.
  Variant GetDefaultFolderFromFolder(const Variant&, const Variant&, std::int32_t which) override {
    return which == 13 ? RoutedObject(defaultTasks) : Variant::Nothing();
  }
  // Reads "Cdo" without first checking that it is there, unlike the root lookup above, so a test
  // that reaches this call gives its folder that member.
  Variant OutlookFolder2MapiFolder(const Variant& folder) override { return GetMember(folder, "Cdo"); }
  std::string PublicFoldersStoreName() override { return "Public Folders"; }
};

// The folder set: folder classes by the EntryID of their folder and by
// alias.
class FakeRoutingFolders : public RoutingFolders, public FolderClassesByAlias {
 public:
  // Set to false to open a window before the folder set is there.
  bool loaded = true;
  std::map<std::string, FakePtr> classesByFolder;
  std::map<std::string, FakePtr> classesByAlias;
  std::map<std::string, FakePtr> foldersByAlias;
  std::vector<std::string> added;
  bool propertyPage = false;

  bool FolderSetLoaded() override { return loaded; }
  // The folder is matched by EntryID, so a different fake object with the same EntryID finds the
  // same folder class.
  Variant GetFolderClassByFolder(const Variant& folder) override {
    auto it = classesByFolder.find(RoutedText(folder, "EntryID"));
    return it == classesByFolder.end() ? Variant::Nothing() : RoutedObject(it->second);
  }
  // A second alias marks the test as failed, but the lookup still runs on the first one.
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    EXPECT_EQ(second, "");
    auto it = classesByAlias.find(alias);
    return it == classesByAlias.end() ? Variant::Nothing() : RoutedObject(it->second);
  }
  Variant GetFolderByAlias(const std::string& alias) override {
    auto it = foldersByAlias.find(alias);
    return it == foldersByAlias.end() ? Variant::Nothing() : RoutedObject(it->second);
  }
  // Records alias and folder, as in "Tasks=F1", and leaves the lookup maps alone: a later
  // GetFolderByAlias for that alias still answers from what the test registered.
  void AddToFolderCollection(const Variant& folder, const std::string& alias) override {
    added.push_back(alias + "=" + RoutedText(folder, "EntryID"));
  }
  // The member's text must be exactly "True"; a folder without it is not public.
  bool IsPublicStore(const Variant& folder) override { return RoutedText(folder, "Public") == "True"; }
  bool FolderPropertyPage() override { return propertyPage; }
};

class FakeRoutingLinks : public RoutingLinks, public ItemLinking, public runtime::ItemLookup {
 public:
  std::map<std::string, FakePtr> itemsById;
  bool systemLinks = false;
  std::vector<std::string> linked;  // "<wrapper class>-><linked FullName>"
  // An unknown id raises instead of returning Nothing, so the caller's error handling is what gets
  // tested. The store id is ignored.
  Variant GetItemFromID(const std::string& entryId, const std::string&) override {
    auto it = itemsById.find(entryId);
    if (it == itemsById.end()) Raise(0x8004010F, "Outlook", "The operation failed. An object could not be found.");
    return RoutedObject(it->second);
  }
  bool HasSystemLinks(const Variant&, bool) override { return systemLinks; }
  void AddLink(const Variant& wrapper, const Variant& linkedItem) override {
    linked.push_back(wrapper.AsObject()->TypeName() + "->" + RoutedText(linkedItem, "FullName"));
  }
  // Reaching this or LinkExistsByID fails the test without stopping it, so the checks after it
  // still run.
  void AddPrimaryLinks(const Variant&, const Variant&) override { ADD_FAILURE() << "the routing links no primaries"; }
  bool LinkExistsByID(const Variant&, const Variant&) override {
    ADD_FAILURE() << "the routing asks no link";
    return false;
  }
};

class FakeRoutingMail : public RoutingMailLinking {
 public:
  // The answer AddToQVContacts gives for every item.
  bool takesOver = false;
  std::vector<std::string> incomingLinked;
  std::vector<std::string> forgotten;
  bool AddToQVContacts(const Variant&) override { return takesOver; }
  void LinkIncomingEmail(const Variant& item) override { incomingLinked.push_back(RoutedText(item, "Subject")); }
  void ForgetQueuedMail(const std::string& key) override { forgotten.push_back(key); }
};

class FakeRoutingSession : public RoutingSession {
 public:
  bool running = true;
  bool valid = true;
  int validations = 0;
  int recentReleased = 0;
  std::map<std::string, FakePtr> controls;
  std::string firstCaption = "Inbox - Quorvel";
  bool SessionRunning() override { return running; }
  // Counts the call before checking it, so `validations` includes sessions that are refused. The
  // keep flag is only inspected and is passed back unchanged.
  bool ValidQuorvelSession(const Variant&, bool& keep) override {
    ++validations;
    EXPECT_TRUE(keep) << "the keep flag is set before the routing";
    return valid;
  }
  Variant ExplorerControl(const std::string& tag) override {
    auto it = controls.find(tag);
    return it == controls.end() ? Variant::Nothing() : RoutedObject(it->second);
  }
  std::string FirstExplorerCaption() override { return firstCaption; }
  void ReleaseHeldRecentItem() override { ++recentReleased; }
};

class FakeOpenDefaults : public ItemOpenDefaults {
 public:
  std::vector<std::string> defaulted;       // wrapper classes
  std::vector<std::string> linkedFromContacts;  // item subjects
  void SetItemClassDefaults(const Variant& wrapper) override { defaulted.push_back(wrapper.AsObject()->TypeName()); }
  void LinkNewItemFromContacts(const Variant& item) override { linkedFromContacts.push_back(RoutedText(item, "Subject")); }
};

class FakeWrapperClose : public WrapperClose {
 public:
  std::vector<Variant> closed;
  // Only records the wrapper. The collection is not touched and ShutDown is not called, so a
  // closed wrapper stays registered unless the routing itself removes it.
  void CloseItem(const Variant& wrapper, Collection&, bool, bool) override { closed.push_back(wrapper); }
};

// Answers every box with 1 and leaves the text argument alone. Prompts and styles grow together,
// so the same index in both describes one box.
struct RoutingBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::vector<std::int32_t> styles;
  std::int32_t Show(const std::string& prompt, std::int32_t buttons, std::string&) override {
    prompts.push_back(prompt);
    styles.push_back(buttons);
    return 1;
  }
};

struct RoutingKeys : runtime::ItemIdentity {
  // Finds no safe item for anything; identity in these tests rests on SearchKey, which Item()
  // fills in.
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant& item) override { return RoutedText(item, "SearchKey"); }
};

// The tracer, objects, session, timers and neighbours used below come from the base fixture; the
// rest of the surroundings are members here. Member initialisers have run before the constructor
// body, so the body only fills in objects that already exist.
class RoutingTest : public runtime::test::TimerTest {
 protected:
  RoutingTest() {
    rootStore->With("ID", Variant("S-ROOT")).With("Name", Variant("Quorvel Store")).With("Mailbox", Variant(false));
    rootStore->With("PST", Variant(false));
    mailboxStore->With("ID", Variant("S-MB")).With("Name", Variant("Mailbox - Ann")).With("Mailbox", Variant(true));
    mailboxStore->With("PST", Variant(false));
    stores.rootStore = rootStore;
    root->With("EntryID", Variant("ROOT")).With("StoreID", Variant("S-ROOT")).With("Name", Variant("Quorvel"));
    // Starts with no command, view control or active window pending, so a test sets only the one
    // it is about.
    general->CommandBarOpenAssociated = std::string();
    general->CommandBarOpenItem = std::string();
    general->CommandBarCtrl = Variant::Nothing();
    general->GetItemFromViewControl = false;
    general->Items = Variant::Nothing();
    general->With("ActiveInspector", Variant::Nothing());
    general->ActivateFromFolder = false;
    general->With("ActiveInspectorID", Variant(""));
    general->With("QuorvelFolder", RoutedObject(root));
    cdo->With("OnLine", Variant(true)).With("Session", RoutedObject(FakeObject::Make("Session")));
    application->With("Version", Variant("11.0"));
    auto nameSpace = FakeObject::Make("NameSpace");
    // Each call makes a new folder object whose EntryID carries the number asked for: 10 gives
    // "DEFAULT10". Two calls with the same number give different objects that match only by
    // EntryID.
    nameSpace->WithGetter("GetDefaultFolder", [](Args& a) {
      auto folder = FakeObject::Make("MAPIFolder");
      folder->With("EntryID", Variant("DEFAULT" + std::to_string(a.at(0).ToLong())));
      return RoutedObject(folder);
    });
    application->WithGetter("GetNamespace", [nameSpace](Args&) { return RoutedObject(nameSpace); });
    objects.Application = RoutedObject(application);
    objects.General = general;
    objects.CDO = cdo;
  }
  void TearDown() override {
    // Detaches the fake from the shared objects before the base fixture tears down; the `general`
    // member still holds it until the fixture is destroyed.
    objects.General = nullptr;
    TimerTest::TearDown();
  }

  // A folder of the store, with the default message class of its items.
  FakePtr Folder(const std::string& entryId, const FakePtr& store, const std::string& defaultClass) {
    auto folder = FakeObject::Make("MAPIFolder");
    // A null store leaves StoreID empty. The folder is not yet known to the folder set;
    // FolderClass registers it.
    folder->With("EntryID", Variant(entryId)).With("StoreID", Variant(store ? store->Value("ID").ToString() : std::string()));
    folder->With("DefaultMessageClass", Variant(defaultClass)).With("Name", Variant("Folder " + entryId));
    auto explorer = FakeObject::Make("Explorer");
    explorer->With("Caption", Variant("Folder " + entryId + " - Quorvel"));
    folder->With("GetExplorer", RoutedObject(explorer));
    return folder;
  }
  // The folder class of the folder under the alias, with that many
  // associations.
  FakePtr FolderClass(const FakePtr& folder, const std::string& alias, int associations = 0) {
    auto cls = runtime::test::FakeFolderClass::Make();
    // Two associations give "Alias0" and "Alias1".
    for (int i = 0; i < associations; ++i) cls->Associations.push_back("Alias" + std::to_string(i));
    cls->With("FolderAlias", Variant(alias)).With("Folder", RoutedObject(folder));
    // Registers the class by folder and by alias, and the folder by alias. Reusing an alias or an
    // EntryID replaces the earlier entry.
    folders.classesByFolder[folder->Value("EntryID").ToString()] = cls;
    folders.classesByAlias[alias] = cls;
    folders.foldersByAlias[alias] = folder;
    return cls;
  }
  // An item of the type, class number and message class in the folder,
  // stored (EntryID "E-<subject>") or new (search key "SK-<subject>").
  FakePtr Item(const std::string& typeName, std::int32_t itemClass, const std::string& messageClass,
               const FakePtr& folder, const FakePtr& store, bool stored = true, const std::string& subject = "Ann") {
    auto item = FakeObject::Make(typeName);
    item->With("Class", Variant::Long(itemClass)).With("MessageClass", Variant(messageClass));
    // Both keys derive from the subject: "Ann" gives SearchKey "SK-Ann" either way, and EntryID
    // "E-Ann" when stored or "" when new. Two items in one test need different subjects, or they
    // share their identity.
    item->With("EntryID", Variant(stored ? "E-" + subject : std::string())).With("SearchKey", Variant("SK-" + subject));
    item->With("Parent", RoutedObject(folder)).With("Subject", Variant(subject)).With("Sent", Variant(false));
    // The store is given separately from the folder and need not agree with it. FullName repeats
    // the subject, so a recorded link to this item reads like "clsMailItem->Ann".
    item->With("ConversationTopic", Variant("")).With("Store", RoutedObject(store)).With("FullName", Variant(subject));
    item->With("Links", RoutedObject(MakeList("Links", {})));
    return item;
  }
  FakePtr Window(const FakePtr& item) {
    auto window = FakeObject::Make("Inspector");
    // The caption is fixed here from the subject, for example "Ann - Item"; changing the subject
    // later does not alter it. A null item gives a window whose CurrentItem is Nothing.
    window->With("CurrentItem", RoutedObject(item)).With("Caption", Variant(RoutedText(RoutedObject(item), "Subject") + " - Item"));
    return window;
  }
  void Open(const FakePtr& window) { routing.NewInspector(RoutedObject(window)); }
  // The live collection, not a snapshot: a reference taken before Open shows the wrappers
  // registered by it.
  Collection& Wrappers() { return inspectors.OpenWrappers(); }
  // The wrapper the event registered last, or null.
  FakePtr LastWrapper() { return wrappers.made.empty() ? nullptr : wrappers.made.back(); }
  std::string Mode() const { return session.ActivityState.Text(); }

  FakePtr application = FakeObject::Make("Application");
  std::shared_ptr<runtime::test::FakeGeneral> general = runtime::test::FakeGeneral::Make();
  std::shared_ptr<runtime::test::FakeCdo> cdo = runtime::test::FakeCdo::Make();
  FakePtr root = FakeObject::Make("MAPIFolder");
  FakePtr rootStore = FakeObject::Make("InfoStore");
  FakePtr mailboxStore = FakeObject::Make("InfoStore");

  RoutingBoxes boxes;
  RoutingKeys keys;
  FakeWrappers wrappers;
  FakeRoutingParameters parameters;
  FakeRoutingStores stores;
  FakeRoutingFolders folders;
  FakeRoutingLinks links;
  FakeRoutingMail mail;
  FakeRoutingSession hub;
  FakeOpenDefaults defaults;
  FakeWrapperClose close;
  InspectorSession inspectors;
  // The registry, gates and routing must stay below the members they are built from, and in this
  // order. Members are initialised in order of declaration, so moving one up would hand it objects
  // not yet constructed.
  OpenWrapperRegistry registry{inspectors, keys, objects, boxes, tracer};
  // `links` is passed twice because the one fake fills two of the gates' places; a link added
  // through either ends up in the same `linked` list.
  ItemWindowGates gates{{tracer, objects, session, timers, neighbours, inspectors, registry, wrappers, parameters,
                         stores, links, links, mail}};
  // Takes the same registry, inspectors and gates as above, so what the gates register is what the
  // routing sees. `folders` and `links` each fill two places here.
  InspectorRouting routing{{tracer, objects, boxes, keys, inspectors, registry, gates, wrappers, parameters, stores,
                            folders, folders, links, links, mail, hub, defaults, close}};
};

}  // namespace qv::inspectors::routing_test
