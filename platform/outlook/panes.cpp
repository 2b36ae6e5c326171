#include "platform/outlook/panes.h"

#include "platform/mapi/folder.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/misc_objects.h"

namespace qv::outlook {

namespace {

template <class T>
std::size_t Position(const std::vector<std::shared_ptr<T>>& list, const Variant& indexOrName) {
  Variant key = indexOrName.Value();
  if (key.IsString()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (EqualsNoCase(list[i]->Name(), key.AsString())) return i;
    }
    Fail(err::Exception, text::kNotFound);
  }
  long i = key.ToLong();
  if (i < 1 || i > static_cast<long>(list.size())) Fail(err::Exception, text::kArrayIndex);
  return static_cast<std::size_t>(i - 1);
}

template <class T>
std::vector<Variant> All(const std::vector<std::shared_ptr<T>>& list) {
  std::vector<Variant> out;
  for (const auto& e : list) out.emplace_back(e);
  return out;
}

}  // namespace

const MemberTable& OutlookBarShortcut::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<OutlookBarShortcut>("Name", [](OutlookBarShortcut& s) { return Variant(s.Name()); },
                                   [](OutlookBarShortcut& s, const Variant& v) { s.SetName(v.ToString()); });
    m.Property<OutlookBarShortcut>("Target", [](OutlookBarShortcut& s) { return s.Target(); });
    m.Property<OutlookBarShortcut>("Class", [](OutlookBarShortcut&) { return Variant::Long(olOutlookBarShortcut); });
    m.Default("Name");
    return m;
  }();
  return t;
}

std::shared_ptr<OutlookBarShortcut> OutlookBarShortcuts::Item(const Variant& k) const { return list_[Position(list_, k)]; }

std::shared_ptr<OutlookBarShortcut> OutlookBarShortcuts::Add(Variant target, std::string name, long index) {
  if (name.empty()) {
    if (auto f = AsFolder(target)) name = f->Name();
    else name = target.Text();
  }
  auto s = std::make_shared<OutlookBarShortcut>(std::move(name), std::move(target));
  if (index < 1 || index > static_cast<long>(list_.size())) list_.push_back(s);
  else list_.insert(list_.begin() + (index - 1), s);
  return s;
}

void OutlookBarShortcuts::Remove(const Variant& k) { list_.erase(list_.begin() + static_cast<long>(Position(list_, k))); }

std::vector<Variant> OutlookBarShortcuts::Enumerate() { return All(list_); }

const MemberTable& OutlookBarShortcuts::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<OutlookBarShortcuts>("Count", [](OutlookBarShortcuts& s) { return Variant::Long(s.List().size()); });
    m.Property<OutlookBarShortcuts>("Class", [](OutlookBarShortcuts&) { return Variant::Long(olOutlookBarShortcuts); });
    m.Method<OutlookBarShortcuts>("Item", [](OutlookBarShortcuts& s, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(s.Item(a[0]));
    });
    m.Method<OutlookBarShortcuts>("Add", [](OutlookBarShortcuts& s, Args& a) {
      ArgCount(a, 2, 3, "Add");
      Variant idx = Arg(a, 2, std::int32_t{0});
      return Variant(s.Add(a[0], a[1].ToString(), idx.IsMissing() ? 0 : idx.ToLong()));
    });
    m.Method<OutlookBarShortcuts>("Remove", [](OutlookBarShortcuts& s, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      s.Remove(a[0]);
      return Variant();
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

const MemberTable& OutlookBarGroup::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<OutlookBarGroup>("Name", [](OutlookBarGroup& g) { return Variant(g.Name()); },
                                [](OutlookBarGroup& g, const Variant& v) { g.SetName(v.ToString()); });
    m.ObjectProperty<OutlookBarGroup>("Shortcuts", [](OutlookBarGroup& g) { return Variant(g.Shortcuts()); });
    m.Property<OutlookBarGroup>("ViewType", [](OutlookBarGroup& g) { return Variant(g.viewType); },
                                [](OutlookBarGroup& g, const Variant& v) { g.viewType = v.ToLong(); });
    m.Property<OutlookBarGroup>("Class", [](OutlookBarGroup&) { return Variant::Long(olOutlookBarGroup); });
    m.Default("Name");
    return m;
  }();
  return t;
}

std::shared_ptr<OutlookBarGroup> OutlookBarGroups::Item(const Variant& k) const { return list_[Position(list_, k)]; }

std::shared_ptr<OutlookBarGroup> OutlookBarGroups::Add(std::string name, long index) {
  Args before{Variant(false)};
  events_.Raise("BeforeGroupAdd", before);
  if (before[0].ToBool()) Fail(err::Exception, text::kOperationFailed);
  auto g = std::make_shared<OutlookBarGroup>(std::move(name));
  if (index < 1 || index > static_cast<long>(list_.size())) list_.push_back(g);
  else list_.insert(list_.begin() + (index - 1), g);
  Args after{Variant(g)};
  events_.Raise("GroupAdd", after);
  return g;
}

void OutlookBarGroups::Remove(const Variant& k) {
  auto pos = Position(list_, k);
  Args before{Variant(list_[pos]), Variant(false)};
  events_.Raise("BeforeGroupRemove", before);
  if (before[1].ToBool()) return;
  list_.erase(list_.begin() + static_cast<long>(pos));
}

std::vector<Variant> OutlookBarGroups::Enumerate() { return All(list_); }

const MemberTable& OutlookBarGroups::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<OutlookBarGroups>("Count", [](OutlookBarGroups& g) { return Variant::Long(g.List().size()); });
    m.Property<OutlookBarGroups>("Class", [](OutlookBarGroups&) { return Variant::Long(olOutlookBarGroups); });
    m.Method<OutlookBarGroups>("Item", [](OutlookBarGroups& g, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(g.Item(a[0]));
    });
    m.Method<OutlookBarGroups>("Add", [](OutlookBarGroups& g, Args& a) {
      ArgCount(a, 1, 2, "Add");
      Variant idx = Arg(a, 1, std::int32_t{0});
      return Variant(g.Add(a[0].ToString(), idx.IsMissing() ? 0 : idx.ToLong()));
    });
    m.Method<OutlookBarGroups>("Remove", [](OutlookBarGroups& g, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      g.Remove(a[0]);
      return Variant();
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

OutlookBarPane::OutlookBarPane(SessionRef session) : session_(std::move(session)), groups_(std::make_shared<OutlookBarGroups>()) {
  auto& list = groups_->List();
  auto shortcuts = std::make_shared<OutlookBarGroup>("Outlook Shortcuts");
  list.push_back(shortcuts);
  list.push_back(std::make_shared<OutlookBarGroup>("My Shortcuts"));
  list.push_back(std::make_shared<OutlookBarGroup>("Other Shortcuts"));
  if (auto s = session_.lock()) {
    for (auto [name, which] : {std::pair<const char*, std::int32_t>{"Inbox", olFolderInbox},
                               {"Calendar", olFolderCalendar},
                               {"Contacts", olFolderContacts},
                               {"Tasks", olFolderTasks},
                               {"Journal", olFolderJournal},
                               {"Notes", olFolderNotes},
                               {"Deleted Items", olFolderDeletedItems}}) {
      try {
        shortcuts->Shortcuts()->Add(Variant(s->WrapFolder(DefaultFolder(*s, which))), name, 0);
      } catch (const AutomationError&) {
      }
    }
  }
  current = shortcuts;
}

const MemberTable& OutlookBarPane::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<OutlookBarPane>("Name", [](OutlookBarPane&) { return Variant("OutlookBar"); });
    m.Property<OutlookBarPane>("Class", [](OutlookBarPane&) { return Variant::Long(olOutlookBarPane); });
    m.Property<OutlookBarPane>("Visible", [](OutlookBarPane& p) { return Variant(p.visible); },
                               [](OutlookBarPane& p, const Variant& v) { p.visible = v.ToBool(); });
    m.ObjectProperty<OutlookBarPane>("Contents", [](OutlookBarPane& p) {
      return Variant(std::make_shared<PropertyBag>(
          "OutlookBarStorage", std::vector<std::pair<std::string, Variant>>{{"Groups", Variant(p.Groups())},
                                                                           {"Class", std::int32_t{olOutlookBarStorage}}}));
    });
    m.ObjectProperty<OutlookBarPane>(
        "CurrentGroup", [](OutlookBarPane& p) { return p.current ? Variant(p.current) : Variant::Nothing(); },
        [](OutlookBarPane& p, const Variant& v) {
          auto g = std::dynamic_pointer_cast<OutlookBarGroup>(v.ToObject());
          if (!g) Raise(qv::err::TypeMismatch, "CurrentGroup");
          p.current = g;
        });
    m.Default("Name");
    return m;
  }();
  return t;
}

Panes::Panes(SessionRef session) : bar_(std::make_shared<OutlookBarPane>(session)) {
  folderList_ = std::make_shared<PropertyBag>("Pane", std::vector<std::pair<std::string, Variant>>{{"Name", "FolderList"}}, "Name");
  preview_ = std::make_shared<PropertyBag>("Pane", std::vector<std::pair<std::string, Variant>>{{"Name", "Preview"}}, "Name");
}

Variant Panes::Item(const Variant& keyArg) const {
  Variant key = keyArg.Value();
  if (key.IsString()) {
    if (EqualsNoCase(key.AsString(), "OutlookBar")) return Variant(bar_);
    if (EqualsNoCase(key.AsString(), "FolderList")) return Variant(folderList_);
    if (EqualsNoCase(key.AsString(), "Preview")) return Variant(preview_);
    Fail(err::Exception, text::kNotFound);
  }
  switch (key.ToLong()) {
    case 1: return Variant(bar_);
    case 2: return Variant(folderList_);
    case 3: return Variant(preview_);
    default: Fail(err::Exception, text::kArrayIndex);
  }
}

std::vector<Variant> Panes::Enumerate() { return {Variant(bar_), Variant(folderList_), Variant(preview_)}; }

const MemberTable& Panes::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Panes>("Count", [](Panes&) { return Variant::Long(3); });
    m.Property<Panes>("Class", [](Panes&) { return Variant::Long(olPanes); });
    m.Method<Panes>("Item", [](Panes& p, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return p.Item(a[0]);
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

}  // namespace qv::outlook
