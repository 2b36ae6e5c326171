/*
 * Keeps the ids of one folder's messages that pass a filter, and a selection among them, for
 * scripts and form pages. Setting the folder, filter or view, and the folder's add, change and
 * remove events, lead to Changed, which marks the list stale while updates are deferred and
 * otherwise calls Refresh. Refresh notes the folder and filter and forgets the rows; Listed has
 * ReadListed fetch them when next needed, which is at once if something is selected. Folder
 * look-ups and view names are cached against store stamps and read again when a stamp differs.
 */
#include "platform/outlook/view_control.h"

#include <algorithm>
#include <functional>

#include "platform/automation/vbruntime.h"
#include "platform/forms/container.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/read_scope.h"
#include "platform/mapi/store.h"
#include "platform/mapi/table.h"
#include "platform/outlook/application.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/view_filter.h"
#include "platform/outlook/selection.h"
#include "platform/outlook/views.h"

namespace qv::outlook {

namespace {

// The folder whose FolderPath equals `path` (any case); the leading "\\"
// may be left out and a trailing "\" is ignored. The first in the order of
// the stores and of a walk of each tree (a folder before its subfolders), as
// a walk of every folder finds it; but a folder's path is built from its
// parent's, never read through its ancestors, and only folders whose path
// begins the wanted one are opened: a window's view controls find their
// folder in a few reads however large the tree.
mapi::FolderPtr FindByPath(Session& s, const std::string& path) {
  std::string want = vb::Trim(path);
  std::size_t lead = want.find_first_not_of('\\');
  // Empty text and text of backslashes alone name no folder.
  if (lead == std::string::npos) return nullptr;
  // However many backslashes led the text, two do now: "Store\Inbox\" becomes "\\Store\Inbox\",
  // and the loop below drops the last one.
  want = "\\\\" + want.substr(lead);
  while (want.size() > 2 && want.back() == '\\') want.pop_back();
  // Whether `p` is the wanted path or one of the folders above it.
  auto leadsTo = [&](const std::string& p) {
    // Answers 2 for the wanted folder, 1 for one above it, 0 for any other. With "\\Store\Inbox"
    // wanted, "\\Store" has 7 characters and a backslash follows, so 1; "\\Sto" is followed by
    // "r", so 0.
    if (p.size() > want.size() || !EqualsNoCase(std::string_view(want).substr(0, p.size()), p)) return 0;
    return p.size() == want.size() ? 2 : want[p.size()] == '\\' ? 1 : 0;
  };
  // A std::function because the lambda calls itself. A null from one branch only ends that branch:
  // the walk goes on with the next sibling, then the next store.
  std::function<mapi::FolderPtr(const mapi::FolderPtr&, const std::string&)> find =
      [&](const mapi::FolderPtr& f, const std::string& p) -> mapi::FolderPtr {
    const int step = leadsTo(p);
    if (step == 2) return f;
    if (step == 0) return nullptr;
    for (const auto& sub : f->Subfolders()) {
      if (auto hit = find(sub, p + "\\" + sub->Name())) return hit;
    }
    return nullptr;
  };
  for (const auto& store : s.Profile().Stores()) {
    // The store's name stands for its top folder (PathOf).
    if (auto hit = find(store->Root(), "\\\\" + store->DisplayName())) return hit;
  }
  return nullptr;
}

// The id is 0 for a null item or one without a message.
mapi::ObjectId IdOf(const ItemPtr& item) { return item && item->Message() ? item->Message()->Id() : 0; }

}  // namespace

ViewControl::ViewControl(std::string name, SessionRef session)
    : Control(std::move(name)), session_(std::move(session)) {}

ViewControl::~ViewControl() = default;

// Drops everything tied to the old session but keeps the restriction and view texts. The empty
// list is marked as read, so no rows are fetched until a folder is set or a refresh is forced. No
// event is raised here.
void ViewControl::SetSession(SessionRef session) {
  session_ = std::move(session);
  folder_.reset();
  watches_.clear();
  watched_.reset();
  listed_.clear();
  listedRead_ = true;
  listedFolder_.reset();
  selected_.clear();
  found_.reset();
}

Session& ViewControl::S() const { return Live(session_); }

std::string ViewControl::FolderPath() const { return folder_ ? PathOf(*folder_) : std::string(); }

void ViewControl::SetFolder(const std::string& path) {
  if (vb::Trim(path).empty()) {
    folder_.reset();
  } else {
    // Looked up before folder_ is touched, so an unknown path leaves the control as it was.
    mapi::FolderPtr f = FolderAt(path);
    if (!f) Fail(err::Exception, text::kNotFound);
    folder_ = std::move(f);
  }
  // A view the new folder lacks gives way to its current one.
  if (!view_.empty() && folder_ && !KnowsView(view_)) view_.clear();
  // Comes after folder_ is set, since it subscribes to that folder, and runs even while updates
  // are deferred, so later changes still mark the list stale.
  Watch();
  Changed();
}

mapi::FolderPtr ViewControl::FolderAt(const std::string& path) {
  const auto& stores = S().Profile().Stores();
  const auto unchanged = [&](const FoundFolder& found) {
    // The text is compared exactly: the same path in another case or with a trailing backslash is
    // looked up again.
    if (found.path != path || found.stores.size() != stores.size()) return false;
    for (std::size_t i = 0; i < stores.size(); ++i) {
      const auto& [kept, stamp] = found.stores[i];
      // The weak pointer keeps no store alive; one released since locks to null and so never
      // matches a store of the profile.
      if (kept.lock() != stores[i] || !(stores[i]->Stamp() == stamp)) return false;
    }
    return true;
  };
  if (found_ && unchanged(*found_)) return found_->folder;
  found_.reset();
  // Stamped before the look: a change made meanwhile finds it again.
  FoundFolder found{path, nullptr, {}};
  for (const auto& store : stores) found.stores.emplace_back(store, store->Stamp());
  found.folder = FindByPath(S(), path);
  // Only a hit is kept. A path not found is searched again at each call.
  if (found.folder) found_ = std::move(found);
  return found_ ? found_->folder : nullptr;
}

// Moves the event handlers to the current folder, or leaves none when there is no folder. The
// handlers capture this control, so their connections are held in watches_ and replaced together
// with the collection in watched_.
void ViewControl::Watch() {
  watches_.clear();
  watched_.reset();
  if (!folder_) return;
  watched_ = std::make_shared<Items>(session_, folder_);
  S().TrackItems(watched_);
  for (const char* event : {"ItemAdd", "ItemChange", "ItemRemove"}) {
    watches_.push_back(watched_->Events().On(event, [this](Args&) { Changed(); }));
  }
}

// Needs a folder: the filter is compiled against that folder's items.
std::optional<mapi::Restriction> ViewControl::Compiled(const std::string& filter) const {
  Items items(session_, folder_);
  return CompileViewRestriction(filter, items);
}

void ViewControl::SetRestriction(const std::string& filter) {
  // Checked before it replaces the old one, so a bad text changes nothing.
  if (folder_) {
    // Called for its error alone; the compiled result is dropped, and ReadListed compiles the text
    // again for the folder it lists.
    Compiled(filter);
  } else {
    CheckViewRestriction(filter);
  }
  restriction_ = filter;
  Changed();
}

void ViewControl::SetView(const std::string& name) {
  std::string n = vb::Trim(name);
  // Without a folder any name is accepted for now; SetFolder clears it if the folder set later has
  // no such view.
  if (!n.empty() && folder_ && !KnowsView(n)) Fail(err::Exception, text::kNotFound);
  view_ = n;
  Changed();
}

// Needs a folder. The stamp is taken before the names are read, so a change made during the read
// leaves an older stamp behind and the next call reads again.
bool ViewControl::KnowsView(const std::string& name) {
  const mapi::Store::ContentsStamp stamp = folder_->GetStore()->Stamp();
  auto kept = knownViews_.find(folder_->Id());
  if (kept == knownViews_.end() || !(kept->second.stamp == stamp)) {
    KnownViews read{stamp, {}};
    for (const auto& v : Views(session_, folder_).List()) read.names.push_back(v.name);
    kept = knownViews_.insert_or_assign(folder_->Id(), std::move(read)).first;
  }
  const auto& names = kept->second.names;
  return std::any_of(names.begin(), names.end(), [&](const std::string& v) { return EqualsNoCase(v, name); });
}

// Switching off refreshes only if a change came in meanwhile; switching on leaves the list as it
// is.
void ViewControl::SetDeferUpdate(bool on) {
  defer_ = on;
  if (!on && stale_) Refresh();
}

void ViewControl::ForceUpdate() { Refresh(); }

void ViewControl::Changed() {
  if (defer_) {
    stale_ = true;
    return;
  }
  Refresh();
}

void ViewControl::Refresh() {
  stale_ = false;
  listed_.clear();
  listedRead_ = false;
  // Copied because folder_ and restriction_ may change again while updates are deferred; the rows
  // read later must still belong to this refresh.
  listedFolder_ = folder_;
  listedRestriction_ = restriction_;
  // Items no longer listed leave the selection: with a selection the rows
  // are read now.
  if (!selected_.empty()) {
    const std::vector<mapi::ObjectId>& listed = Listed();
    std::vector<ItemPtr> kept;
    for (const auto& item : selected_) {
      if (std::find(listed.begin(), listed.end(), IdOf(item)) != listed.end()) kept.push_back(item);
    }
    // Items are only ever dropped here, so equal sizes mean an unchanged selection. The new
    // selection is stored before the event, so a handler sees it.
    if (kept.size() != selected_.size()) {
      selected_ = std::move(kept);
      Raise("SelectionChange");
    }
  }
  // The rows listed may have changed without an event: views read them again.
  ViewChanged();
}

const std::vector<mapi::ObjectId>& ViewControl::Listed() const {
  if (!listedRead_) {
    // The flag is set only after the read succeeds; if it raises, the next call tries again.
    listed_ = ReadListed();
    listedRead_ = true;
  }
  return listed_;
}

std::vector<mapi::ObjectId> ViewControl::ReadListed() const {
  std::vector<mapi::ObjectId> ids;
  if (listedFolder_) {
    mapi::ProfileReads reads(listedFolder_->GetStore());
    std::optional<mapi::Restriction> r;
    bool usable = true;
    try {
      r = CompileViewRestriction(listedRestriction_, Items(session_, listedFolder_));
    } catch (const AutomationError&) {
      // The restriction was valid for the folder it was set on, not for
      // this one: the control shows nothing rather than everything.
      usable = false;
    }
    if (usable) {
      mapi::Table t(listedFolder_);
      // No compiled restriction means no filter, and the whole folder is listed.
      if (r) t.Restrict(*r);
      long n = t.RowCount();
      ids.reserve(static_cast<std::size_t>(n));
      for (long i = 0; i < n; ++i) ids.push_back(t.RowId(i));
    }
  }
  return ids;
}

// Messages that cannot be opened are left out, so the result can be shorter than ListedCount.
std::vector<ItemPtr> ViewControl::ListedItems() const {
  std::vector<ItemPtr> out;
  if (!folder_) return out;
  Session& s = S();
  for (auto id : Listed()) {
    try {
      out.push_back(s.WrapMessage(folder_->OpenMessage(id)));
    } catch (const AutomationError&) {
      // Gone since the last refresh: the next one drops it.
    }
  }
  return out;
}

// Every item is checked before the selection changes, so one that is not listed leaves the old
// selection whole. An empty list passes and clears the selection.
void ViewControl::Select(std::vector<ItemPtr> items) {
  for (const auto& item : items) {
    if (std::find(Listed().begin(), Listed().end(), IdOf(item)) == Listed().end()) {
      Fail(err::InvalidArg, "The item is not listed in the view.");
    }
  }
  // Compared by id and position, before the move empties items: ids 7, 9 against 9, 7 differ and
  // raise the event.
  auto same = [&] {
    if (items.size() != selected_.size()) return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (IdOf(items[i]) != IdOf(selected_[i])) return false;
    }
    return true;
  }();
  selected_ = std::move(items);
  if (!same) Raise("SelectionChange");
}

void ViewControl::UserSelectRows(const std::vector<long>& rows) {
  std::vector<ItemPtr> items;
  Session& s = S();
  for (long r : rows) {
    const std::vector<mapi::ObjectId>& listed = Listed();
    // With three rows listed, positions 0 to 2 are valid and 3 raises. Select runs only after all
    // rows are opened, so an error here keeps the old selection.
    if (r < 0 || r >= static_cast<long>(listed.size())) Fail(err::Exception, text::kArrayIndex);
    items.push_back(s.WrapMessage(folder_->OpenMessage(listed[static_cast<std::size_t>(r)])));
  }
  Select(std::move(items));
}

Variant ViewControl::Selection() const {
  if (selected_.empty()) return Variant::Nothing();
  return Variant(std::make_shared<outlook::Selection>(selected_));
}

void ViewControl::Open() {
  // A copy, because showing a window raises events whose handlers may change selected_ during the
  // loop.
  auto items = selected_;
  for (const auto& item : items) item->Display();
}

ItemPtr ViewControl::NewContact() {
  if (!folder_) Fail(err::Exception, text::kOperationFailed);
  Items items(session_, folder_);
  std::string cls = MAPIFolder(session_, folder_).DefaultMessageClass();
  // A folder default such as "IPM.Contact.Client" is kept; "IPM.Note" gives way to the plain
  // contact class.
  if (!vb::Like(cls, "IPM.Contact*", vb::CompareMode::Text)) cls = "IPM.Contact";
  ItemPtr item = items.Add(Variant(cls));
  item->Display();
  return item;
}

ItemPtr ViewControl::Forward() {
  if (selected_.empty()) return nullptr;
  auto items = selected_;
  ItemPtr mail = S().App()->CreateItem(olMailItem);
  // Only a single item lends its subject; with two or more the subject is not set here.
  if (items.size() == 1) mail->SetField("Subject", "FW: " + items.front()->Subject());
  for (const auto& item : items) mail->AttachmentList()->Add(Variant(item), olEmbeddeditem, 0, "");
  mail->Display();
  return mail;
}

const MemberTable& ViewControl::Members() const {
  // Built once, at the first call, and shared by all view controls; each entry therefore takes the
  // control as its argument.
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    using V = ViewControl;
    t.Property<V>("Folder", [](V& c) { return Variant(c.FolderPath()); },
                  [](V& c, const Variant& v) { c.SetFolder(v.ToString()); });
    t.Property<V>("Restriction", [](V& c) { return Variant(c.Restriction()); },
                  [](V& c, const Variant& v) { c.SetRestriction(v.ToString()); });
    t.Property<V>("View", [](V& c) { return Variant(c.View()); },
                  [](V& c, const Variant& v) { c.SetView(v.ToString()); });
    t.Property<V>("DeferUpdate", [](V& c) { return Variant(c.DeferUpdate()); },
                  [](V& c, const Variant& v) { c.SetDeferUpdate(forms::ToBoolProperty(v, c, "DeferUpdate")); });
    t.Method<V>("ForceUpdate", [](V& c, Args& a) {
      ArgCount(a, 0, 0, "ForceUpdate");
      c.ForceUpdate();
      return Variant();
    });
    // Has no setter, so scripts can read the selection but not assign it.
    t.Property<V>("Selection", [](V& c) { return c.Selection(); });
    t.Method<V>("Open", [](V& c, Args& a) {
      ArgCount(a, 0, 0, "Open");
      c.Open();
      return Variant();
    });
    t.Method<V>("NewContact", [](V& c, Args& a) {
      ArgCount(a, 0, 0, "NewContact");
      // The new item is not handed to the script, which gets an empty value; Forward below does
      // the same.
      c.NewContact();
      return Variant();
    });
    t.Method<V>("Forward", [](V& c, Args& a) {
      ArgCount(a, 0, 0, "Forward");
      c.Forward();
      return Variant();
    });
    return t;
  }();
  return table;
}

void RegisterViewControlKind(SessionRef session) {
  // The session is captured by value, so the factory keeps its own reference for controls made
  // after this function returns.
  auto make = [session](std::string name) -> forms::ControlPtr {
    return std::make_shared<ViewControl>(std::move(name), session);
  };
  forms::RegisterControlKind("OVCtl", make);
  forms::RegisterControlKind("ViewCtl", make);
}

}  // namespace qv::outlook
