#include "platform/outlook/views.h"

#include <initializer_list>
#include <utility>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/connection.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"

namespace qv::outlook {

namespace {

constexpr mapi::PropTag kViewXml = 0x7002001E;
constexpr mapi::PropTag kViewType = 0x70070003;
constexpr mapi::PropTag kViewSave = 0x70080003;
// The folder's current view name (kept on the folder).
constexpr mapi::PropTag kCurrentView = 0x7009001E;
// PR_DEFAULT_VIEW_ENTRYID: the custom view the folder opens on.
constexpr mapi::PropTag kDefaultViewEntryId = 0x36160102;

std::string TableXml(const std::string& name) {
  return "<?xml version=\"1.0\"?>\r\n<view type=\"table\">\r\n <viewname>" + name +
         "</viewname>\r\n <viewstyle>table-layout:fixed;width:100%</viewstyle>\r\n</view>\r\n";
}

ViewData Read(const mapi::Message& m) {
  ViewData d;
  d.name = m.GetString(mapi::tags::PR_SUBJECT);
  d.xml = m.GetString(kViewXml);
  if (auto v = m.Get(kViewType)) d.type = static_cast<std::int32_t>(v->Int());
  if (auto v = m.Get(kViewSave)) d.saveOption = static_cast<std::int32_t>(v->Int());
  return d;
}

// The folder's custom views, in its order. Found through the property
// index by their class instead of loading every hidden message of the
// folder (its forms' descriptions, field definitions, settings): every view
// control and views list of a window asks for them. The index matches text
// without regard to case; the class is compared exactly here.
std::vector<mapi::MessagePtr> NamedViewMessages(const mapi::Folder& folder) {
  std::vector<mapi::MessagePtr> out;
  const auto found = folder.FindByPropertyPositioned(mapi::tags::PR_MESSAGE_CLASS,
                                                     mapi::PropValue::String(kNamedViewClass), true);
  for (const auto& hit : found) {
    mapi::MessagePtr m = folder.GetStore()->MessageById(hit.second);
    if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) == kNamedViewClass) out.push_back(std::move(m));
  }
  return out;
}

}  // namespace

struct Session::NamedViewsKept {
  std::weak_ptr<mapi::Store> store;
  mapi::Store::ContentsStamp stamp;
  std::vector<ViewData> views;
  std::vector<mapi::Bytes> entryIds;
};

namespace {

// The folder's custom views and their entry ids, read again only when its
// contents have changed since (a store closed and another made at its
// address keeps nothing of it): the saves of items in other folders of the
// store, a new contact's and its history item's, leave them. Read inside a
// transaction, the answer may see writes that are then undone: it is not
// kept.
std::shared_ptr<const Session::NamedViewsKept> KeptNamedViews(Session& s, const mapi::Folder& folder) {
  const mapi::StorePtr store = folder.GetStore();
  std::shared_ptr<Session::NamedViewsKept>& slot = s.NamedViewsKeptFor(folder);
  const mapi::Store::ContentsStamp stamp = store->FolderStamp(folder.Id());
  if (slot && slot->stamp == stamp && slot->store.lock() == store) return slot;
  auto read = std::make_shared<Session::NamedViewsKept>();
  read->store = store;
  read->stamp = stamp;
  for (const auto& m : NamedViewMessages(folder)) {
    read->views.push_back(Read(*m));
    read->entryIds.push_back(m->EntryId());
  }
  if (store->Db().InTransaction()) return read;
  slot = read;
  return read;
}

mapi::MessagePtr FindView(const mapi::Folder& folder, const std::string& name) {
  for (const auto& m : NamedViewMessages(folder)) {
    if (EqualsNoCase(m->GetString(mapi::tags::PR_SUBJECT), name)) return m;
  }
  return nullptr;
}

}  // namespace

std::string CurrentViewName(Session& s, const mapi::Folder& folder) {
  if (auto v = folder.Get(kCurrentView); v && v->Type() == mapi::PT_STRING8 && !v->Str().empty()) return v->Str();
  // Until a view is applied the folder opens on its default view, when that
  // names one of its custom views.
  if (auto d = folder.Get(kDefaultViewEntryId); d && d->Type() == mapi::PT_BINARY && !d->Bin().empty()) {
    const auto kept = KeptNamedViews(s, folder);
    for (std::size_t i = 0; i < kept->entryIds.size(); ++i) {
      if (kept->entryIds[i] == d->Bin()) return kept->views[i].name;
    }
  }
  auto standard = Views::StandardViews(folder.ContainerClass());
  return standard.empty() ? std::string() : standard.front().name;
}

void SetCurrentViewName(Session&, const mapi::Folder& folder, const std::string& name) {
  const_cast<mapi::Folder&>(folder).Set(kCurrentView, mapi::PropValue::String(name));
}

namespace {

// The standard views of each kind of folder, made once: they depend on the
// kind alone, and every list of a folder's views (each item window's Views
// box and view control, each change of its tab pages) began by writing
// their XML anew.
std::vector<ViewData> MadeStandardViews(std::initializer_list<std::pair<const char*, std::int32_t>> names) {
  std::vector<ViewData> out;
  out.reserve(names.size());
  for (auto [n, t] : names) {
    ViewData d;
    d.name = n;
    d.type = t;
    d.standard = true;
    d.xml = TableXml(n);
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace

std::vector<ViewData> Views::StandardViews(const std::string& cc) {
  auto starts = [&](const char* p) { return cc.rfind(p, 0) == 0; };
  if (starts("IPF.Contact")) {
    static const std::vector<ViewData> contacts =
        MadeStandardViews({{"Address Cards", olCardView}, {"Detailed Address Cards", olCardView},
                           {"Phone List", olTableView}, {"By Category", olTableView}, {"By Company", olTableView}});
    return contacts;
  }
  if (starts("IPF.Appointment")) {
    static const std::vector<ViewData> appointments = MadeStandardViews(
        {{"Day/Week/Month", olCalendarView}, {"Active Appointments", olTableView}, {"By Category", olTableView}});
    return appointments;
  }
  if (starts("IPF.Task")) {
    static const std::vector<ViewData> tasks =
        MadeStandardViews({{"Simple List", olTableView}, {"Detailed List", olTableView}, {"Active Tasks", olTableView}});
    return tasks;
  }
  if (starts("IPF.Journal")) {
    static const std::vector<ViewData> journal =
        MadeStandardViews({{"By Type", olTimelineView}, {"By Contact", olTimelineView}, {"Entry List", olTableView}});
    return journal;
  }
  if (starts("IPF.StickyNote")) {
    static const std::vector<ViewData> notes = MadeStandardViews({{"Icons", olIconView}, {"Notes List", olTableView}});
    return notes;
  }
  static const std::vector<ViewData> messages = MadeStandardViews(
      {{"Messages", olTableView}, {"Messages with AutoPreview", olTableView}, {"By Follow-up Flag", olTableView}});
  return messages;
}

std::vector<ViewData> Views::List() const {
  auto out = StandardViews(folder_->ContainerClass());
  // Without a live session nothing is kept: the views are read.
  if (const std::shared_ptr<Session> s = session_.lock()) {
    const auto kept = KeptNamedViews(*s, *folder_);
    out.insert(out.end(), kept->views.begin(), kept->views.end());
    return out;
  }
  for (const auto& m : NamedViewMessages(*folder_)) out.push_back(Read(*m));
  return out;
}

std::shared_ptr<View> Views::Item(const Variant& indexOrName) const {
  Variant key = indexOrName.Value();
  auto list = List();
  if (key.IsString()) {
    for (const auto& d : list) {
      if (EqualsNoCase(d.name, key.AsString())) return std::make_shared<View>(session_, folder_, d);
    }
    Fail(err::Exception, text::kNotFound);
  }
  long i = key.ToLong();
  if (i < 1 || i > static_cast<long>(list.size())) Fail(err::Exception, text::kArrayIndex);
  return std::make_shared<View>(session_, folder_, list[static_cast<std::size_t>(i - 1)]);
}

std::shared_ptr<View> Views::Add(const std::string& name, std::int32_t type, std::int32_t saveOption) {
  if (name.empty()) Fail(err::InvalidArg, "The view name is not valid.");
  if (type < olTableView || type > olTimelineView) Fail(err::InvalidArg, "The view type is not valid.");
  for (const auto& d : List()) {
    if (EqualsNoCase(d.name, name)) Fail(err::Exception, "A view with this name already exists. Enter a different name.");
  }
  ViewData d;
  d.name = name;
  d.type = type;
  d.saveOption = saveOption;
  d.xml = TableXml(name);
  auto v = std::make_shared<View>(session_, folder_, d);
  v->Save();
  return v;
}

void Views::Remove(const Variant& indexOrName) { Item(indexOrName)->Delete(); }

std::shared_ptr<View> Views::Current() const {
  std::string name = CurrentViewName(Live(session_), *folder_);
  for (const auto& d : List()) {
    if (EqualsNoCase(d.name, name)) return std::make_shared<View>(session_, folder_, d);
  }
  return std::make_shared<View>(session_, folder_, List().front());
}

std::vector<Variant> Views::Enumerate() {
  std::vector<Variant> out;
  for (const auto& d : List()) out.emplace_back(std::make_shared<View>(session_, folder_, d));
  return out;
}

void View::SetName(std::string name) {
  if (data_.standard) Fail(err::Exception, "The name of a standard view cannot be changed.");
  if (savedName_.empty()) savedName_ = data_.name;
  data_.name = std::move(name);
}

void View::Save() {
  if (data_.standard) return;
  auto m = FindView(*folder_, savedName_.empty() ? data_.name : savedName_);
  if (!m) {
    m = folder_->CreateMessage(true);
    m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(kNamedViewClass));
  }
  m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(data_.name));
  m->Set(kViewXml, mapi::PropValue::String(data_.xml));
  m->Set(kViewType, mapi::PropValue::Long(data_.type));
  m->Set(kViewSave, mapi::PropValue::Long(data_.saveOption));
  m->SaveChanges(true);
  savedName_.clear();
}

void View::Apply() {
  Session& s = Live(session_);
  for (const auto& ex : s.ExplorerList()->List()) {
    if (ex->CurrentFolder() && ex->CurrentFolder()->Id() == folder_->Id() &&
        ex->CurrentFolder()->GetStore() == folder_->GetStore()) {
      if (!ex->SetCurrentView(data_.name)) return;
    }
  }
  SetCurrentViewName(s, *folder_, data_.name);
}

void View::Delete() {
  if (data_.standard) Fail(err::Exception, "Standard views cannot be deleted.");
  if (auto m = FindView(*folder_, data_.name)) m->Delete(mapi::DeleteMode::Hard);
}

const MemberTable& View::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<View>("Name", [](View& v) { return Variant(v.Data().name); },
                     [](View& v, const Variant& x) { v.SetName(x.ToString()); });
    m.Property<View>("Standard", [](View& v) { return Variant(v.Data().standard); });
    m.Property<View>("ViewType", [](View& v) { return Variant(v.Data().type); });
    m.Property<View>("SaveOption", [](View& v) { return Variant(v.Data().saveOption); });
    m.Property<View>("Class", [](View&) { return Variant::Long(olView); });
    m.Property<View>("XML", [](View& v) { return Variant(v.Data().xml); },
                     [](View& v, const Variant& x) { v.SetXml(x.ToString()); });
    m.Method<View>("Save", [](View& v, Args& a) {
      ArgCount(a, 0, 0, "Save");
      v.Save();
      return Variant();
    });
    m.Method<View>("Apply", [](View& v, Args& a) {
      ArgCount(a, 0, 0, "Apply");
      v.Apply();
      return Variant();
    });
    m.Method<View>("Delete", [](View& v, Args& a) {
      ArgCount(a, 0, 0, "Delete");
      v.Delete();
      return Variant();
    });
    m.Default("Name");
    return m;
  }();
  return t;
}

const MemberTable& Views::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Views>("Count", [](Views& v) { return Variant::Long(v.List().size()); });
    m.Property<Views>("Class", [](Views&) { return Variant::Long(olViews); });
    m.Method<Views>("Item", [](Views& v, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(v.Item(a[0]));
    });
    m.Method<Views>("Add", [](Views& v, Args& a) {
      ArgCount(a, 2, 3, "Add");
      Variant save = Arg(a, 2, std::int32_t{olViewSaveOptionThisFolderEveryone});
      return Variant(v.Add(a[0].ToString(), a[1].ToLong(), save.IsMissing() ? 0 : save.ToLong()));
    });
    m.Method<Views>("Remove", [](Views& v, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      v.Remove(a[0]);
      return Variant();
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

}  // namespace qv::outlook
