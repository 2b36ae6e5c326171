#include "platform/outlook/session.h"

#include <algorithm>

#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/office/office.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/window_registry.h"

namespace qv::outlook {

Session& Live(const SessionRef& ref) {
  auto s = ref.lock();
  if (!s) Fail(err::Exception, text::kOperationFailed);
  // The session is owned elsewhere (the host or the test); the reference
  // stays valid while that owner keeps it.
  return *s;
}

std::shared_ptr<Session> Session::Create(std::shared_ptr<mapi::Profile> profile, SessionOptions options) {
  std::shared_ptr<Session> s(new Session());
  s->Init(std::move(profile), std::move(options));
  return s;
}

void Session::Init(std::shared_ptr<mapi::Profile> profile, SessionOptions options) {
  if (!profile) Raise(qv::err::ObjectRequired, "Session");
  profile_ = std::move(profile);
  SetVersion(options.version);
  quitWithLastWindow_ = options.quitWithLastWindow;
  office_ = std::make_unique<office::Office>();
  forms_ = std::make_unique<FormRegistry>();
  app_ = std::make_shared<Application>(weak_from_this());
  namespace_ = std::make_shared<NameSpace>(weak_from_this());
  explorers_ = std::make_shared<Explorers>(weak_from_this());
  inspectors_ = std::make_shared<Inspectors>(weak_from_this());
}

Session::~Session() {
  // Windows first: their command bars belong to the Office of this session.
  inspectors_.reset();
  explorers_.reset();
}

void Session::SetVersion(std::string version) {
  double v = 0;
  if (!vb::ParseNumber(version, v)) Raise(qv::err::InvalidCall, "Version");
  int major = static_cast<int>(v);
  if (major < 9 || major > 12) Raise(qv::err::InvalidCall, "Version");
  version_ = std::move(version);
  if (version_.find('.') == std::string::npos) version_ += ".0";
  major_ = major;
}

ItemPtr Session::WrapMessage(const mapi::MessagePtr& message) {
  if (!message) Raise(qv::err::ObjectRequired);
  if (!message->IsNew()) {
    const ItemKey key{message->GetStore().get(), message->Id()};
    auto it = items_.lower_bound(key);
    if (it != items_.end() && !(key < it->first)) {
      if (auto live = it->second.lock(); live && !live->Deleted()) return live;
      auto item = std::make_shared<Item>(weak_from_this(), message);
      it->second = item;
      return item;
    }
    auto item = std::make_shared<Item>(weak_from_this(), message);
    items_.emplace_hint(it, key, item);
    return item;
  }
  return std::make_shared<Item>(weak_from_this(), message);
}

ItemPtr Session::LiveItem(const mapi::Store& store, mapi::ObjectId message) const {
  auto it = items_.find(ItemKey{&store, message});
  if (it == items_.end()) return nullptr;
  auto live = it->second.lock();
  return live && !live->Deleted() ? live : nullptr;
}

ItemPtr Session::OpenItem(const mapi::Bytes& entryId, const mapi::Bytes& storeId) {
  const mapi::StorePtr store = Profile().StoreToOpen(entryId, storeId);
  const mapi::ObjectId id = store->MessageIdOf(entryId);
  if (ItemPtr live = LiveItem(*store, id)) return live;
  return WrapMessage(store->MessageById(id));
}

void Session::RememberItem(const ItemPtr& item) {
  const auto& m = item->Message();
  if (m->IsNew()) return;
  items_[ItemKey{m->GetStore().get(), m->Id()}] = item;
}

void Session::ForgetItem(const Item& item) {
  const auto& m = item.Message();
  if (!m || m->IsNew()) return;
  auto it = items_.find(ItemKey{m->GetStore().get(), m->Id()});
  if (it == items_.end()) return;
  auto live = it->second.lock();
  if (!live || live.get() == &item) items_.erase(it);
}

FolderObjPtr Session::WrapFolder(const mapi::FolderPtr& folder) {
  if (!folder) Raise(qv::err::ObjectRequired);
  return std::make_shared<MAPIFolder>(weak_from_this(), folder);
}

Session::ResolvedFilterFields& Session::ResolvedFilterFieldsOf(const mapi::FolderPtr& folder) {
  // Few folders are searched in a session; past this many the list starts again.
  constexpr std::size_t kFoldersKept = 64;
  const mapi::StorePtr store = folder->GetStore();
  const ItemKey key{store.get(), folder->Id()};
  auto it = resolvedFilterFields_.find(key);
  // A store closed and another made at its address keeps nothing of it.
  if (it != resolvedFilterFields_.end() && it->second.store.lock() == store) return it->second;
  if (it == resolvedFilterFields_.end() && resolvedFilterFields_.size() >= kFoldersKept) resolvedFilterFields_.clear();
  ResolvedFilterFields& entry = resolvedFilterFields_[key];
  entry = ResolvedFilterFields{store, store->ChangeCount(), {}};
  return entry;
}

std::shared_ptr<Session::NamedViewsKept>& Session::NamedViewsKeptFor(const mapi::Folder& folder) {
  // Few folders show views in a session; past this many the list starts again.
  constexpr std::size_t kFoldersKept = 64;
  const ItemKey key{folder.GetStore().get(), folder.Id()};
  if (namedViews_.size() >= kFoldersKept && !namedViews_.contains(key)) namedViews_.clear();
  return namedViews_[key];
}

void Session::TrackItems(const std::shared_ptr<Items>& items) {
  trackedItems_.erase(std::remove_if(trackedItems_.begin(), trackedItems_.end(),
                                     [](const std::weak_ptr<Items>& w) { return w.expired(); }),
                      trackedItems_.end());
  trackedItems_.push_back(items);
}

namespace {

bool SameFolder(const mapi::Folder& a, const mapi::Folder& b) {
  return a.Id() == b.Id() && a.GetStore() == b.GetStore();
}

}  // namespace

std::vector<mapi::FolderPtr> Session::ShownFolders() {
  std::vector<mapi::FolderPtr> out;
  for (const auto& w : trackedItems_) {
    auto items = w.lock();
    if (!items || !items->Folder()) continue;
    const auto& f = items->Folder();
    if (std::none_of(out.begin(), out.end(), [&](const mapi::FolderPtr& o) { return SameFolder(*o, *f); })) {
      out.push_back(f);
    }
  }
  return out;
}

void Session::RaiseItemAdd(const mapi::Folder& folder, const ItemPtr& item) {
  auto tracked = trackedItems_;
  for (const auto& w : tracked) {
    auto items = w.lock();
    if (!items || !SameFolder(*items->Folder(), folder)) continue;
    items->Invalidate();
    if (!items->Includes(*item->Message())) continue;
    Args a{Variant(item)};
    items->Events().Raise("ItemAdd", a);
  }
}

void Session::RaiseItemChange(const mapi::Folder& folder, const ItemPtr& item) {
  auto tracked = trackedItems_;
  for (const auto& w : tracked) {
    auto items = w.lock();
    if (!items || !SameFolder(*items->Folder(), folder)) continue;
    items->Invalidate();
    if (!items->Includes(*item->Message())) continue;
    Args a{Variant(item)};
    items->Events().Raise("ItemChange", a);
  }
}

void Session::RaiseItemRemove(const mapi::Folder& folder) {
  auto tracked = trackedItems_;
  for (const auto& w : tracked) {
    auto items = w.lock();
    if (!items || !SameFolder(*items->Folder(), folder)) continue;
    items->Invalidate();
    items->Events().Raise("ItemRemove");
  }
}

void Session::InjectSaveFault(SaveFault fault, int times) {
  if (times <= 0) return;
  faults_.push_back(FaultRule{std::string(), fault, times});
}

void Session::InjectSaveFaultFor(std::string subjectPattern, SaveFault fault) {
  faults_.push_back(FaultRule{std::move(subjectPattern), fault, -1});
}

void Session::ClearSaveFaults() { faults_.clear(); }

void Session::CheckSaveFault(const Item& item) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (!it->pattern.empty() && !vb::Like(item.Subject(), it->pattern)) continue;
    SaveFault f = it->fault;
    if (it->remaining > 0 && --it->remaining == 0) faults_.erase(it);
    RaiseSaveFault(f);
  }
}

void Session::WindowClosed() {
  if (quitting_ || quit_) return;
  if (quitWithLastWindow_ && explorers_->Count() == 0 && inspectors_->Count() == 0) {
    Quit();
    return;
  }
  if (ActiveWindow()) return;
  std::vector<std::shared_ptr<ClientWindow>> open;
  for (const auto& e : explorers_->List()) open.push_back(e);
  for (const auto& i : inspectors_->List()) open.push_back(i);
  for (win::WindowHandle handle : win::CurrentWindows().TopLevel()) {
    auto it = std::find_if(open.begin(), open.end(), [handle](const auto& w) { return w->Handle() == handle; });
    if (it != open.end() && (*it)->Visible()) {
      (*it)->ActivateWindow();
      return;
    }
  }
}

bool Session::QuitAsking() {
  if (quit_ || quitting_) return true;
  auto inspectors = inspectors_->List();
  for (auto it = inspectors.rbegin(); it != inspectors.rend(); ++it) {
    const auto& insp = *it;
    if (!insp->IsOpen() || insp->CurrentItem()->Deleted() || insp->CurrentItem()->Saved()) continue;
    insp->Close(olPromptForSave);
    if (insp->IsOpen()) return false;
  }
  Quit();
  return true;
}

bool Session::RequestQuit() {
  ++quitRequests_;
  if (quit_ || quitting_ || quitPending_) return false;
  quitPending_ = true;
  std::weak_ptr<Session> self = weak_from_this();
  win::CurrentLoop().Post([self] {
    if (auto session = self.lock()) {
      session->quitPending_ = false;
      session->Quit();
    }
  });
  return true;
}

void Session::Quit() {
  if (quit_ || quitting_) return;
  quitting_ = true;
  auto inspectors = inspectors_->List();
  for (auto it = inspectors.rbegin(); it != inspectors.rend(); ++it) {
    if ((*it)->IsOpen()) (*it)->WindowClosed();
  }
  auto explorers = explorers_->List();
  for (auto it = explorers.rbegin(); it != explorers.rend(); ++it) {
    if ((*it)->IsOpen()) (*it)->Close();
  }
  for (auto& hook : shutdownHooks_) hook();
  shutdownHooks_.clear();
  app_->Events().Raise("Quit");
  quit_ = true;
  quitting_ = false;
}

}  // namespace qv::outlook
