#include "platform/outlook/explorer.h"

#include <algorithm>
#include <map>

#include "platform/mapi/folder.h"
#include "platform/office/window.h"
#include "platform/windows/window_registry.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/misc_objects.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/panes.h"
#include "platform/outlook/selection.h"
#include "platform/outlook/views.h"

namespace qv::outlook {

namespace {

bool SameFolderPtr(const mapi::FolderPtr& a, const mapi::FolderPtr& b) {
  return a && b && a->Id() == b->Id() && a->GetStore() == b->GetStore();
}

}  // namespace

Explorer::Explorer(SessionRef session, mapi::FolderPtr folder, std::int32_t displayMode)
    : ClientWindow(std::move(session)), folder_(std::move(folder)), displayMode_(displayMode) {
  if (folder_) view_ = CurrentViewName(S(), *folder_);
}

Explorer::~Explorer() = default;

std::string Explorer::ComputeCaption() const {
  std::string name = folder_ ? folder_->Name() : std::string();
  return name + " - " + kClientTitle;
}

void Explorer::OpenAsWindow() {
  if (IsOpen()) return;
  OpenWindow(office::WindowKind::Explorer, folder_ ? MAPIFolder(session_, folder_).DefaultMessageClass() : "");
}

bool Explorer::SetCurrentFolder(const mapi::FolderPtr& folder) {
  if (!folder) Raise(qv::err::ObjectRequired, "CurrentFolder");
  if (SameFolderPtr(folder, folder_)) return true;
  if (IsOpen()) {
    Args a{Variant(S().WrapFolder(folder)), Variant(false)};
    events_.Raise("BeforeFolderSwitch", a);
    if (a[1].ToBool()) return false;
  }
  bool hadSelection = !selection_.empty();
  folder_ = folder;
  selection_.clear();
  view_ = CurrentViewName(S(), *folder_);
  if (IsOpen()) {
    RefreshCaption();
    if (Bars()) Bars()->SetContext(MAPIFolder(session_, folder_).DefaultMessageClass());
    events_.Raise("FolderSwitch");
    if (hadSelection) events_.Raise("SelectionChange");
  }
  return true;
}

bool Explorer::SetCurrentView(const std::string& view) {
  if (EqualsNoCase(view, view_)) return true;
  if (IsOpen()) {
    Args a{Variant(view), Variant(false)};
    events_.Raise("BeforeViewSwitch", a);
    if (a[1].ToBool()) return false;
  }
  view_ = view;
  if (folder_) SetCurrentViewName(S(), *folder_, view);
  if (IsOpen()) events_.Raise("ViewSwitch");
  return true;
}

void Explorer::Select(std::vector<ItemPtr> items) {
  if (items == selection_) return;
  selection_ = std::move(items);
  if (IsOpen()) events_.Raise("SelectionChange");
}

void Explorer::Display() {
  Session& s = S();
  auto self = Self<Explorer>();
  auto& list = s.ExplorerList()->List();
  if (std::find(list.begin(), list.end(), self) == list.end()) {
    // A window object from MAPIFolder.GetExplorer becomes a window now.
    s.ExplorerList()->Adopt(self);
  }
  if (!IsOpen()) return;
  ShowWindow();
  ActivateWindow();
}

void Explorer::Close() {
  if (closed_) return;
  auto self = Self<Explorer>();
  if (!IsOpen()) {
    closed_ = true;
    return;
  }
  Session& s = S();
  if (IsActive()) {
    events_.Raise("Deactivate");
    s.SetActiveWindow(nullptr);
  }
  closed_ = true;
  events_.Raise("Close");
  CloseWindow();
  s.ExplorerList()->Unregister(*this);
  s.WindowClosed();
}

std::shared_ptr<Panes> Explorer::GetPanes() {
  if (!panes_) panes_ = std::make_shared<Panes>(session_);
  return panes_;
}

namespace {

// The text of the view's <filter> element (the client's filter language),
// with the XML entities of its text read back; "" when it has none.
std::string ExplorerViewFilter(const std::string& xml) {
  const auto open = xml.find("<filter>");
  if (open == std::string::npos) return "";
  const auto from = open + 8;
  const auto close = xml.find("</filter>", from);
  if (close == std::string::npos) return "";
  std::string text = xml.substr(from, close - from);
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::string(entity).size(), plain);
  }
  return text;
}

}  // namespace

void Explorer::SelectAllShown() {
  if (!folder_) return;
  auto items = std::make_shared<Items>(session_, folder_);
  std::string filter;
  try {
    filter = Views(session_, folder_).Current()->Data().xml;
    filter = ExplorerViewFilter(filter);
  } catch (const AutomationError&) {
    filter.clear();
  }
  std::shared_ptr<Items> shown = filter.empty() ? items : items->Restrict(filter);
  std::vector<ItemPtr> all;
  for (long i = 1; i <= shown->Count(); ++i) all.push_back(shown->Item(Variant::Long(i)));
  Select(std::move(all));
}

void Explorer::RunDefaultAction(const office::DefaultActionRecord& action) {
  Session& s = S();
  const std::string& a = action.action;
  auto newItem = [&](std::int32_t type) {
    ItemPtr item;
    MAPIFolder folder(session_, folder_);
    if (folder_ && folder.DefaultItemType() == type) {
      auto items = std::make_shared<Items>(session_, folder_);
      item = items->Add(Variant());
    } else {
      item = s.App()->CreateItem(type);
    }
    item->Display();
  };
  if (a == "NewMailMessage") newItem(olMailItem);
  else if (a == "NewContact") newItem(olContactItem);
  else if (a == "NewTask") newItem(olTaskItem);
  else if (a == "NewAppointment" || a == "NewMeetingRequest") newItem(olAppointmentItem);
  else if (a == "NewJournalEntry") newItem(olJournalItem);
  else if (a == "Delete") {
    auto items = selection_;
    for (const auto& i : items) i->Delete();
    Select({});
  } else if (a == "SelectAll") {
    SelectAllShown();
  } else if (a == "Print") {
    // Each selected item in the memo style on the default printer; with
    // none, the printer's error stops at the first.
    auto items = selection_;
    for (const auto& i : items) i->PrintOut();
  } else if (a == "Exit") {
    s.QuitAsking();
  } else if (a == "Options") {
    s.App()->ShowOptions();
  } else if ((a == "Copy" || a == "Cut" || a == "Paste") && s.Major() >= 10) {
    Args cancel{Variant(false)};
    events_.Raise("BeforeItem" + a, cancel);
    if (!cancel[0].ToBool()) s.RecordAction("Explorer: " + a);
  } else if (a == "SendReceive") {
    // Send/Receive also synchronises the Application Folders group (from
    // version 10 on, where the group exists), raising its events.
    s.RecordAction("Explorer: " + a);
    if (s.Major() >= 10) s.Namespace()->Syncs()->AppFolders()->Start();
  } else {
    s.RecordAction("Explorer: " + a);
  }
}


namespace {

MemberTable BuildExplorerTable(int version) {
  MemberTable m;
  m.Property<Explorer>("Application", [](Explorer& e) { return Variant(e.S().App()); });
  m.Property<Explorer>("Class", [](Explorer&) { return Variant::Long(olExplorer); });
  m.Property<Explorer>("Session", [](Explorer& e) { return Variant(e.S().Namespace()); });
  m.Property<Explorer>("Parent", [](Explorer& e) { return Variant(e.S().App()); });
  m.Property<Explorer>("Caption", [](Explorer& e) { return Variant(e.Caption()); });
  m.ObjectProperty<Explorer>("CommandBars", [](Explorer& e) { return e.CommandBarsObject(); });
  m.ObjectProperty<Explorer>(
      "CurrentFolder",
      [](Explorer& e) { return e.CurrentFolder() ? Variant(e.S().WrapFolder(e.CurrentFolder())) : Variant::Nothing(); },
      [](Explorer& e, const Variant& v) {
        auto f = AsFolder(v);
        if (!f) Raise(qv::err::TypeMismatch, "CurrentFolder");
        e.SetCurrentFolder(f->Folder());
      });
  m.Property<Explorer>("CurrentView", [](Explorer& e) { return Variant(e.CurrentView()); },
                       [](Explorer& e, const Variant& v) { e.SetCurrentView(v.Text()); });
  m.ObjectProperty<Explorer>("Selection", [](Explorer& e) { return Variant(std::make_shared<Selection>(e.SelectedItems())); });
  m.ObjectProperty<Explorer>("Panes", [](Explorer& e) { return Variant(e.GetPanes()); });
  m.Property<Explorer>("WindowState", [](Explorer& e) { return Variant(e.WindowState()); },
                       [](Explorer& e, const Variant& v) { e.SetWindowState(v.ToLong()); });
  m.Property<Explorer>("Left", [](Explorer& e) { return Variant::Long(e.Left()); },
                       [](Explorer& e, const Variant& v) { e.SetBounds(v.ToLong(), e.Top(), e.Width(), e.Height()); });
  m.Property<Explorer>("Top", [](Explorer& e) { return Variant::Long(e.Top()); },
                       [](Explorer& e, const Variant& v) { e.SetBounds(e.Left(), v.ToLong(), e.Width(), e.Height()); });
  m.Property<Explorer>("Width", [](Explorer& e) { return Variant::Long(e.Width()); },
                       [](Explorer& e, const Variant& v) { e.SetBounds(e.Left(), e.Top(), v.ToLong(), e.Height()); });
  m.Property<Explorer>("Height", [](Explorer& e) { return Variant::Long(e.Height()); },
                       [](Explorer& e, const Variant& v) { e.SetBounds(e.Left(), e.Top(), e.Width(), v.ToLong()); });
  m.Method<Explorer>("Activate", [](Explorer& e, Args& a) {
    ArgCount(a, 0, 0, "Activate");
    e.Display();
    return Variant();
  });
  m.Method<Explorer>("Display", [](Explorer& e, Args& a) {
    ArgCount(a, 0, 0, "Display");
    e.Display();
    return Variant();
  });
  m.Method<Explorer>("Close", [](Explorer& e, Args& a) {
    ArgCount(a, 0, 0, "Close");
    e.Close();
    return Variant();
  });
  m.Method<Explorer>("IsPaneVisible", [](Explorer& e, Args& a) {
    ArgCount(a, 1, 1, "IsPaneVisible");
    return Variant(a[0].ToLong() == olOutlookBar ? e.GetPanes()->Bar()->visible : true);
  });
  m.Method<Explorer>("ShowPane", [](Explorer& e, Args& a) {
    ArgCount(a, 2, 2, "ShowPane");
    if (a[0].ToLong() == olOutlookBar) e.GetPanes()->Bar()->visible = a[1].ToBool();
    return Variant();
  });
  (void)version;
  m.Default("Caption");
  return m;
}

}  // namespace

const MemberTable& Explorer::Members() const {
  static std::map<int, MemberTable> tables;
  int v = 11;
  if (auto s = session_.lock()) v = s->Major();
  auto it = tables.find(v);
  if (it == tables.end()) it = tables.emplace(v, BuildExplorerTable(v)).first;
  return it->second;
}

// ----- Explorers --------------------------------------------------------------------------

std::shared_ptr<Explorer> Explorers::Item(long index) const {
  if (index < 1 || index > Count()) Fail(err::Exception, text::kArrayIndex);
  return list_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Explorer> Explorers::Add(const mapi::FolderPtr& folder, std::int32_t displayMode) {
  if (!folder) Raise(qv::err::ObjectRequired, "Explorers.Add");
  auto ex = std::make_shared<Explorer>(session_, folder, displayMode);
  Adopt(ex);
  return ex;
}

void Explorers::Adopt(const std::shared_ptr<Explorer>& ex) {
  list_.push_back(ex);
  ex->OpenAsWindow();
  Args a{Variant(ex)};
  events_.Raise("NewExplorer", a);
}

void Explorers::Unregister(const Explorer& explorer) {
  list_.erase(std::remove_if(list_.begin(), list_.end(), [&](const auto& e) { return e.get() == &explorer; }), list_.end());
}

std::vector<Variant> Explorers::Enumerate() {
  std::vector<Variant> out;
  for (const auto& e : list_) out.emplace_back(e);
  return out;
}

const MemberTable& Explorers::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Explorers>("Count", [](Explorers& e) { return Variant::Long(e.Count()); });
    m.Property<Explorers>("Class", [](Explorers&) { return Variant::Long(olExplorers); });
    m.Method<Explorers>("Item", [](Explorers& e, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(e.Item(a[0].ToLong()));
    });
    m.Method<Explorers>("Add", [](Explorers& e, Args& a) {
      ArgCount(a, 1, 2, "Add");
      auto f = AsFolder(a[0]);
      if (!f) Raise(qv::err::TypeMismatch, "Explorers.Add");
      Variant mode = Arg(a, 1, std::int32_t{0});
      return Variant(e.Add(f->Folder(), mode.IsMissing() ? 0 : mode.ToLong()));
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

namespace {

// The first of the windows in Z order (topmost first) that `accept` takes.
template <class W>
std::shared_ptr<W> Topmost(const std::vector<std::shared_ptr<W>>& windows, bool (*accept)(const W&)) {
  std::shared_ptr<W> fallback;
  for (auto handle : win::CurrentWindows().TopLevel()) {
    for (const auto& w : windows) {
      if (w->IsOpen() && w->Handle() == handle && accept(*w)) return w;
    }
  }
  for (const auto& w : windows) {
    if (w->IsOpen() && accept(*w)) return w;
  }
  return fallback;
}

}  // namespace

std::shared_ptr<Explorer> ActiveExplorer(Session& s) {
  auto active = std::dynamic_pointer_cast<Explorer>(s.ActiveWindow());
  if (active && active->IsOpen()) return active;
  return Topmost<Explorer>(s.ExplorerList()->List(), [](const Explorer& e) { return e.Visible(); });
}

std::shared_ptr<Inspector> ActiveInspector(Session& s) {
  auto active = std::dynamic_pointer_cast<Inspector>(s.ActiveWindow());
  if (active && active->IsOpen()) return active;
  return Topmost<Inspector>(s.InspectorList()->List(), [](const Inspector& i) { return i.Shown(); });
}

}  // namespace qv::outlook
