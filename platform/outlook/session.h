#pragma once
// One running session of the mail client: the profile it works on, the
// version it reports, its windows and the objects that stand for store
// things. Every object of the object model reaches the session through a weak
// reference; the session holds only the application object, the namespace,
// the window lists and caches of weak references, so nothing leaks when the
// program lets go of it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/object.h"
#include "platform/mapi/fwd.h"
#include "platform/outlook/catalogue.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/filter.h"

namespace qv::office {
class Office;
}

namespace qv::outlook {

class Application;
class NameSpace;
class Explorers;
class Inspectors;
class Explorer;
class Inspector;
class Item;
class Items;
class MAPIFolder;
class FormRegistry;
class ClientWindow;

using ItemPtr = std::shared_ptr<Item>;
using FolderObjPtr = std::shared_ptr<MAPIFolder>;

struct SessionOptions {
  // Application.Version: "9.0" (2000), "10.0" (2002), "11.0" (2003), "12.0" (2007).
  std::string version = "11.0";
  // The client ends (Quit) when its last window closes, as it does when a
  // person started it; tests that open and close single windows keep it off.
  bool quitWithLastWindow = false;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  static std::shared_ptr<Session> Create(std::shared_ptr<mapi::Profile> profile, SessionOptions options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // ----- settings -----------------------------------------------------
  const std::string& Version() const { return version_; }
  // The major version (9 ... 12): members absent in it are absent from the
  // member tables.
  int Major() const { return major_; }
  // Raises 5 for a version the client never had.
  void SetVersion(std::string version);

  mapi::Profile& Profile() const { return *profile_; }
  const std::shared_ptr<mapi::Profile>& ProfilePtr() const { return profile_; }
  office::Office& Office() const { return *office_; }

  std::shared_ptr<Application> App() const { return app_; }
  std::shared_ptr<NameSpace> Namespace() const { return namespace_; }
  std::shared_ptr<Explorers> ExplorerList() const { return explorers_; }
  std::shared_ptr<Inspectors> InspectorList() const { return inspectors_; }
  FormRegistry& Forms() const { return *forms_; }

  // ----- objects for store things ---------------------------------------
  // The item object of a message: the one already alive for a saved message,
  // else a new one.
  ItemPtr WrapMessage(const mapi::MessagePtr& message);
  // The item alive for the saved message of that id in the store, which
  // WrapMessage would answer for it; null when none is.
  ItemPtr LiveItem(const mapi::Store& store, mapi::ObjectId message) const;
  // The item of the stored message with that entry id, with the failures of
  // Profile::OpenMessage: WrapMessage of the message opened, except that a
  // message whose item is alive is not read again only to be let go.
  ItemPtr OpenItem(const mapi::Bytes& entryId, const mapi::Bytes& storeId = {});
  // Registers an item under its saved message (after its first save).
  void RememberItem(const ItemPtr& item);
  void ForgetItem(const Item& item);
  // A folder object (a new one each call, as the client hands them out).
  FolderObjPtr WrapFolder(const mapi::FolderPtr& folder);

  // ----- folder contents events ---------------------------------------
  void TrackItems(const std::shared_ptr<Items>& items);
  // Raised on every live Items object of the folder.
  void RaiseItemAdd(const mapi::Folder& folder, const ItemPtr& item);
  void RaiseItemChange(const mapi::Folder& folder, const ItemPtr& item);
  void RaiseItemRemove(const mapi::Folder& folder);
  // The folders that live Items objects show (an explorer's list, a view
  // control, a program's Items with event handlers), each once: the folders
  // whose changes by other sessions this one must learn (change_watch.h).
  std::vector<mapi::FolderPtr> ShownFolders();
  // How many times the change watch found another session's commit to one
  // of the profile's stores (in any folder, shown or not). A cache of an
  // add-in that keeps what it read from the store compares it with the count
  // at its reading: a moved count means read again, at the cost of one
  // comparison, never a read of the store per use.
  std::uint64_t OtherSessionsCommits() const { return otherSessionsCommits_; }
  void CountOtherSessionsCommits(std::uint64_t n) { otherSessionsCommits_ += n; }
  // True while the change watch raises the events of another session's
  // change: a handler that reads again what others change (an add-in's
  // parameters, its folder definitions) tells them from the events of this
  // session's own saves, which it caused itself.
  bool RaisingOtherSessionsChange() const { return raisingOthers_ > 0; }
  // A folder whose Items events a program handles from now on: the change
  // watch looks at it from this moment, not from its next tick, so another
  // session's change in between is told too (change_watch.h sets the
  // watcher; without one nothing happens).
  void WatchFolderNow(const mapi::FolderPtr& folder) {
    if (folderWatcher_) folderWatcher_(folder);
  }
  void SetFolderWatcher(std::function<void(const mapi::FolderPtr&)> watcher) { folderWatcher_ = std::move(watcher); }
  class OtherSessionsChange {
   public:
    explicit OtherSessionsChange(Session& s) : s_(s) { ++s_.raisingOthers_; }
    ~OtherSessionsChange() { --s_.raisingOthers_; }
    OtherSessionsChange(const OtherSessionsChange&) = delete;
    OtherSessionsChange& operator=(const OtherSessionsChange&) = delete;

   private:
    Session& s_;
  };

  // ----- filters -------------------------------------------------------
  // The fields the filters of a folder resolved, kept for every Items object
  // of the folder while its store's change count stays the same: a program
  // takes a folder's Items afresh for each search and names the same few
  // fields over and over.
  struct ResolvedFilterFields {
    std::weak_ptr<mapi::Store> store;
    std::uint64_t changes = 0;
    std::vector<FilterField> fields;
  };
  // The entry of the folder (a new, empty one at first). Valid until the
  // next call.
  ResolvedFilterFields& ResolvedFilterFieldsOf(const mapi::FolderPtr& folder);

  // ----- views ---------------------------------------------------------
  // A folder's custom views as last read (views.cpp), kept while the
  // folder's contents stay the same: the views combos and view controls of
  // a window ask for them several times an opening.
  struct NamedViewsKept;
  // The slot of the folder (empty at first). Valid until the next call.
  std::shared_ptr<NamedViewsKept>& NamedViewsKeptFor(const mapi::Folder& folder);

  // ----- faults and records for tests ---------------------------------
  // The next `times` saves (of any item) fail with `fault`; the stored item
  // stays as it was.
  void InjectSaveFault(SaveFault fault, int times = 1);
  // Saves of items whose subject the VB Like pattern matches fail with
  // `fault` until cleared.
  void InjectSaveFaultFor(std::string subjectPattern, SaveFault fault);
  void ClearSaveFaults();
  // Called by Item::Save before writing; raises the injected fault.
  void CheckSaveFault(const Item& item);

  // Reads of guarded properties (the object-model guard would have asked).
  void RecordGuarded(std::string what) { guarded_.push_back(std::move(what)); }
  const std::vector<std::string>& GuardedAccesses() const { return guarded_; }
  // Things the client did that only get recorded (printing, built-in
  // commands, keystrokes to windows ...), oldest first.
  void RecordAction(std::string what) { actions_.push_back(std::move(what)); }
  const std::vector<std::string>& Actions() const { return actions_; }

  // ----- windows ------------------------------------------------------------
  std::shared_ptr<ClientWindow> ActiveWindow() const { return active_.lock(); }
  void SetActiveWindow(const std::shared_ptr<ClientWindow>& window) { active_ = window; }

  // ----- life -----------------------------------------------------------
  // Closes every window and raises Quit; the session is unusable afterwards.
  void Quit();
  // Exits as a person does (File, Exit): each item window with unsaved
  // changes asks whether to save them, newest first; when the person
  // cancels one, that window and the client stay (false). Else as Quit.
  bool QuitAsking();
  bool HasQuit() const { return quit_; }
  // A quit request, as a program asks the client to end (a posted close of
  // its main window): Quit runs once the event being handled has finished,
  // through the event loop. False, and nothing posted, when the client has
  // quit, is quitting or has a request pending already. The request is
  // recorded (QuitRequests), so that a program asking it can be seen.
  bool RequestQuit();
  int QuitRequests() const { return quitRequests_; }
  // Hooks the host runs when the session quits (after the windows closed,
  // before Application.Quit is raised): add-in shutdown.
  void OnBeginShutdown(std::function<void()> hook) { shutdownHooks_.push_back(std::move(hook)); }
  // What names an item of a folder, as the folder's owner says (an add-in's
  // folder classes): the field whose value lists and captions its items.
  // Empty, or no answer given, for the client's own naming.
  using DisplayFieldSource = std::function<std::string(const mapi::FolderPtr&)>;
  void SetDisplayFieldSource(DisplayFieldSource source) { displayField_ = std::move(source); }
  std::string DisplayFieldOf(const mapi::FolderPtr& folder) const {
    return displayField_ && folder ? displayField_(folder) : std::string();
  }
  // What the folder's owner calls an item that its display field, the
  // client's own name and a contact's FileAs all leave unnamed (an add-in's
  // record of changes, by what changed on which item). Empty, or no answer
  // given, leaves it unnamed. An answer may name other items in turn.
  using ItemDescriptionSource = std::function<std::string(Item&)>;
  void SetItemDescriptionSource(ItemDescriptionSource source) { description_ = std::move(source); }
  std::string DescriptionOf(Item& item) const { return description_ ? description_(item) : std::string(); }
  // Called when a window closed: the client ends when the last one goes;
  // else, when the closed window was the active one, the next window in Z
  // order becomes active.
  void WindowClosed();

 private:
  Session() = default;
  void Init(std::shared_ptr<mapi::Profile> profile, SessionOptions options);

  std::string version_;
  int major_ = 11;
  std::shared_ptr<mapi::Profile> profile_;
  std::unique_ptr<office::Office> office_;
  std::unique_ptr<FormRegistry> forms_;
  std::shared_ptr<Application> app_;
  std::shared_ptr<NameSpace> namespace_;
  std::shared_ptr<Explorers> explorers_;
  std::shared_ptr<Inspectors> inspectors_;

  struct ItemKey {
    const void* store;
    std::int64_t id;
    auto operator<=>(const ItemKey&) const = default;
  };
  std::map<ItemKey, std::weak_ptr<Item>> items_;
  std::map<ItemKey, ResolvedFilterFields> resolvedFilterFields_;
  std::map<ItemKey, std::shared_ptr<NamedViewsKept>> namedViews_;
  std::vector<std::weak_ptr<Items>> trackedItems_;

  struct FaultRule {
    std::string pattern;  // "" for "any item"
    SaveFault fault;
    int remaining;        // -1: until cleared
  };
  std::vector<FaultRule> faults_;
  std::vector<std::string> guarded_;
  std::vector<std::string> actions_;
  std::vector<std::function<void()>> shutdownHooks_;
  DisplayFieldSource displayField_;
  ItemDescriptionSource description_;
  std::weak_ptr<ClientWindow> active_;
  bool quitWithLastWindow_ = false;
  bool quit_ = false;
  bool quitting_ = false;
  std::uint64_t otherSessionsCommits_ = 0;
  int raisingOthers_ = 0;
  std::function<void(const mapi::FolderPtr&)> folderWatcher_;
  bool quitPending_ = false;
  int quitRequests_ = 0;
};

using SessionPtr = std::shared_ptr<Session>;
using SessionRef = std::weak_ptr<Session>;

// The live session of a weak reference; raises "The operation failed." when
// the session is gone.
Session& Live(const SessionRef& ref);

}  // namespace qv::outlook
