#include "platform/forms/list_view.h"

#include <algorithm>
#include <atomic>

#include "platform/automation/vbruntime.h"
#include "platform/forms/keys.h"

namespace qv::forms {

namespace {

std::string KeyArg(const Args& a, std::size_t i) {
  Variant v = OptionalArg(a, i);
  return v.IsEmpty() ? std::string() : v.Text();
}

std::atomic<std::int32_t> nextControlHandle{0x20010};
}  // namespace

// ----- ColumnHeader --------------------------------------------------------------------

long ColumnHeader::Index() const {
  auto v = view_.lock();
  return v ? v->ColumnIndex(*this) : 0;
}

const MemberTable& ColumnHeader::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<ColumnHeader>("Text", [](ColumnHeader& c) { return Variant(c.Text()); },
                             [](ColumnHeader& c, const Variant& v) { c.SetText(v.Text()); });
    t.Property<ColumnHeader>("Key", [](ColumnHeader& c) { return Variant(c.Key()); },
                             [](ColumnHeader& c, const Variant& v) { c.SetKey(v.Text()); });
    t.Property<ColumnHeader>("Width", [](ColumnHeader& c) { return Variant(c.Width()); },
                             [](ColumnHeader& c, const Variant& v) { c.SetWidth(v.ToDouble()); });
    t.Property<ColumnHeader>("Alignment", [](ColumnHeader& c) { return Variant::Long(c.Alignment()); },
                             [](ColumnHeader& c, const Variant& v) { c.SetAlignment(static_cast<int>(v.ToLong())); });
    t.Property<ColumnHeader>("Icon", [](ColumnHeader& c) { return c.Icon(); },
                             [](ColumnHeader& c, const Variant& v) { c.SetIcon(v); });
    t.Property<ColumnHeader>("Tag", [](ColumnHeader& c) { return Variant(c.Tag()); },
                             [](ColumnHeader& c, const Variant& v) { c.SetTag(v.Text()); });
    t.Property<ColumnHeader>("Index", [](ColumnHeader& c) { return Variant::Long(c.Index()); });
    t.Property<ColumnHeader>("SubItemIndex", [](ColumnHeader& c) { return Variant::Long(c.Index() - 1); });
    t.Property<ColumnHeader>("Position", [](ColumnHeader& c) { return Variant::Long(c.Index()); });
    t.Default("Text");
    return t;
  }();
  return table;
}

// ----- ListSubItem -----------------------------------------------------------------------

const MemberTable& ListSubItem::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<ListSubItem>("Text", [](ListSubItem& s) { return Variant(s.Text()); },
                            [](ListSubItem& s, const Variant& v) { s.SetText(v.Text()); });
    t.Property<ListSubItem>("Key", [](ListSubItem& s) { return Variant(s.Key()); });
    t.Property<ListSubItem>("Tag", [](ListSubItem& s) { return Variant(s.Tag()); },
                            [](ListSubItem& s, const Variant& v) { s.SetTag(v.Text()); });
    t.Property<ListSubItem>("ReportIcon", [](ListSubItem& s) { return s.ReportIcon(); },
                            [](ListSubItem& s, const Variant& v) { s.SetReportIcon(v); });
    t.Property<ListSubItem>("ToolTipText", [](ListSubItem& s) { return Variant(s.ToolTipText()); },
                            [](ListSubItem& s, const Variant& v) { s.SetToolTipText(v.Text()); });
    t.Default("Text");
    return t;
  }();
  return table;
}

// The ListSubItems collection of an item.
class ListSubItemsObject : public Object {
 public:
  explicit ListSubItemsObject(std::shared_ptr<ListItem> item) : item_(std::move(item)) {}
  std::string TypeName() const override { return "ListSubItems"; }
  std::vector<Variant> Enumerate() override {
    std::vector<Variant> out;
    for (auto& s : item_->SubItems()) out.emplace_back(ObjectPtr(s));
    return out;
  }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<ListSubItemsObject>("Count", [](ListSubItemsObject& o) {
        return Variant::Long(static_cast<long>(o.item_->SubItems().size()));
      });
      t.IndexedProperty<ListSubItemsObject>("Item", [](ListSubItemsObject& o, Args& a) {
        ArgCount(a, 1, 1, "Item");
        Variant k = a[0].Value();
        const auto& subs = o.item_->SubItems();
        if (k.IsNumeric()) {
          long i = k.ToLong();
          if (i < 1 || i > static_cast<long>(subs.size())) RaiseForms(ferr::IndexOutOfBounds, "ListSubItems");
          return Variant(ObjectPtr(subs[static_cast<std::size_t>(i - 1)]));
        }
        for (auto& s : subs) {
          if (!s->Key().empty() && EqualsNoCase(s->Key(), k.Text())) return Variant(ObjectPtr(s));
        }
        RaiseForms(ferr::ElementNotFound, "ListSubItems");
      });
      t.Method<ListSubItemsObject>("Add", [](ListSubItemsObject& o, Args& a) {
        ArgCount(a, 0, 5, "Add");
        auto s = o.item_->AddSubItem(OptionalArg(a, 0), KeyArg(a, 1), KeyArg(a, 2));
        if (Variant icon = OptionalArg(a, 3); !icon.IsEmpty()) s->SetReportIcon(icon);
        if (Variant tip = OptionalArg(a, 4); !tip.IsEmpty()) s->SetToolTipText(tip.Text());
        return Variant(ObjectPtr(s));
      });
      t.Method<ListSubItemsObject>("Clear", [](ListSubItemsObject& o, Args& a) {
        ArgCount(a, 0, 0, "Clear");
        o.item_->ClearSubItems();
        return Variant();
      });
      t.Default("Item");
      return t;
    }();
    return table;
  }

 private:
  std::shared_ptr<ListItem> item_;
};

// ----- ListItem ------------------------------------------------------------------------------

void ListItem::Touched() {
  if (auto v = view_.lock()) v->MarkUnsorted();
}

void ListItem::SetText(std::string t) {
  text_ = std::move(t);
  Touched();
}

void ListItem::SetSelected(bool s) {
  if (s == selected_) return;
  if (auto v = view_.lock(); v && s) {
    v->SetSelectedItem(Self<ListItem>());
    return;
  }
  selected_ = s;
}

long ListItem::Index() const {
  auto v = view_.lock();
  return v ? v->IndexOf(*this) : 0;
}

std::string ListItem::SubItem(long i) const {
  auto v = view_.lock();
  long limit = v ? v->ColumnCount() - 1 : 0;
  if (i < 1 || (i > limit && i > static_cast<long>(subItems_.size()))) {
    RaiseForms(ferr::InvalidPropertyValue, "ListItem", "Invalid property value");
  }
  if (i > static_cast<long>(subItems_.size())) return {};
  return subItems_[static_cast<std::size_t>(i - 1)]->Text();
}

void ListItem::SetSubItem(long i, std::string text) {
  auto v = view_.lock();
  long limit = v ? v->ColumnCount() - 1 : 0;
  if (i < 1 || (i > limit && i > static_cast<long>(subItems_.size()))) {
    RaiseForms(ferr::InvalidPropertyValue, "ListItem", "Invalid property value");
  }
  while (static_cast<long>(subItems_.size()) < i) subItems_.push_back(std::make_shared<ListSubItem>("", ""));
  subItems_[static_cast<std::size_t>(i - 1)]->SetText(std::move(text));
  Touched();
}

std::shared_ptr<ListSubItem> ListItem::AddSubItem(const Variant& index, std::string key, std::string text) {
  auto s = std::make_shared<ListSubItem>(std::move(key), std::move(text));
  const Variant& i = index;
  std::size_t pos = subItems_.size();
  if (!i.IsEmpty()) {
    long n = i.ToLong();
    if (n < 1 || n > static_cast<long>(subItems_.size()) + 1) RaiseForms(ferr::IndexOutOfBounds, "ListSubItems");
    pos = static_cast<std::size_t>(n - 1);
  }
  subItems_.insert(subItems_.begin() + static_cast<long>(pos), s);
  Touched();
  return s;
}

void ListItem::ClearSubItems() {
  subItems_.clear();
  Touched();
}

ObjectPtr ListItem::ListSubItemsObject() {
  return std::make_shared<forms::ListSubItemsObject>(Self<ListItem>());
}

const MemberTable& ListItem::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<ListItem>("Text", [](ListItem& i) { return Variant(i.Text()); },
                         [](ListItem& i, const Variant& v) { i.SetText(v.Text()); });
    t.Property<ListItem>("Key", [](ListItem& i) { return Variant(i.Key()); });
    t.Property<ListItem>("Tag", [](ListItem& i) { return Variant(i.Tag()); },
                         [](ListItem& i, const Variant& v) { i.SetTag(v.Text()); });
    t.Property<ListItem>("Icon", [](ListItem& i) { return i.Icon(); },
                         [](ListItem& i, const Variant& v) { i.SetIcon(v); });
    t.Property<ListItem>("SmallIcon", [](ListItem& i) { return i.SmallIcon(); },
                         [](ListItem& i, const Variant& v) { i.SetSmallIcon(v); });
    t.Property<ListItem>("Selected", [](ListItem& i) { return Variant(i.Selected()); },
                         [](ListItem& i, const Variant& v) { i.SetSelected(v.ToBool()); });
    t.Property<ListItem>("Checked", [](ListItem& i) { return Variant(i.Checked()); },
                         [](ListItem& i, const Variant& v) { i.SetChecked(v.ToBool()); });
    t.Property<ListItem>("Index", [](ListItem& i) { return Variant::Long(i.Index()); });
    t.IndexedProperty<ListItem>(
        "SubItems",
        [](ListItem& i, Args& a) {
          ArgCount(a, 1, 1, "SubItems");
          return Variant(i.SubItem(a[0].ToLong()));
        },
        [](ListItem& i, Args& a, const Variant& v) {
          ArgCount(a, 1, 1, "SubItems");
          i.SetSubItem(a[0].ToLong(), v.Text());
        });
    t.ObjectProperty<ListItem>("ListSubItems", [](ListItem& i) { return Variant(i.ListSubItemsObject()); });
    t.Method<ListItem>("EnsureVisible", [](ListItem&, Args&) { return Variant(true); });
    t.Default("Text");
    return t;
  }();
  return table;
}

// ----- collections --------------------------------------------------------------------------

namespace {

class ColumnHeadersObject : public Object {
 public:
  explicit ColumnHeadersObject(std::shared_ptr<ListView> v) : view_(std::move(v)) {}
  std::string TypeName() const override { return "ColumnHeaders"; }
  std::vector<Variant> Enumerate() override {
    std::vector<Variant> out;
    for (auto& c : view_->Columns()) out.emplace_back(ObjectPtr(c));
    return out;
  }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<ColumnHeadersObject>("Count", [](ColumnHeadersObject& o) { return Variant::Long(o.view_->ColumnCount()); });
      t.IndexedProperty<ColumnHeadersObject>("Item", [](ColumnHeadersObject& o, Args& a) {
        ArgCount(a, 1, 1, "Item");
        return Variant(ObjectPtr(o.view_->Column(a[0])));
      });
      t.Method<ColumnHeadersObject>("Add", [](ColumnHeadersObject& o, Args& a) {
        ArgCount(a, 0, 6, "Add");
        Variant width = OptionalArg(a, 3);
        Variant align = OptionalArg(a, 4);
        return Variant(ObjectPtr(o.view_->AddColumn(OptionalArg(a, 0), KeyArg(a, 1), KeyArg(a, 2),
                                                    width.IsEmpty() ? 1440 : width.ToDouble(),
                                                    align.IsEmpty() ? 0 : static_cast<int>(align.ToLong()),
                                                    OptionalArg(a, 5))));
      });
      t.Method<ColumnHeadersObject>("Remove", [](ColumnHeadersObject& o, Args& a) {
        ArgCount(a, 1, 1, "Remove");
        o.view_->RemoveColumn(a[0]);
        return Variant();
      });
      t.Method<ColumnHeadersObject>("Clear", [](ColumnHeadersObject& o, Args& a) {
        ArgCount(a, 0, 0, "Clear");
        o.view_->ClearColumns();
        return Variant();
      });
      t.Default("Item");
      return t;
    }();
    return table;
  }

 private:
  std::shared_ptr<ListView> view_;
};

class ListItemsObject : public Object {
 public:
  explicit ListItemsObject(std::shared_ptr<ListView> v) : view_(std::move(v)) {}
  std::string TypeName() const override { return "ListItems"; }
  std::vector<Variant> Enumerate() override {
    std::vector<Variant> out;
    for (auto& i : view_->Items()) out.emplace_back(ObjectPtr(i));
    return out;
  }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<ListItemsObject>("Count", [](ListItemsObject& o) { return Variant::Long(o.view_->ItemCount()); });
      t.IndexedProperty<ListItemsObject>("Item", [](ListItemsObject& o, Args& a) {
        ArgCount(a, 1, 1, "Item");
        return Variant(ObjectPtr(o.view_->Item(a[0])));
      });
      t.Method<ListItemsObject>("Add", [](ListItemsObject& o, Args& a) {
        ArgCount(a, 0, 5, "Add");
        return Variant(ObjectPtr(o.view_->AddItem(OptionalArg(a, 0), KeyArg(a, 1), KeyArg(a, 2),
                                                  OptionalArg(a, 3), OptionalArg(a, 4))));
      });
      t.Method<ListItemsObject>("Remove", [](ListItemsObject& o, Args& a) {
        ArgCount(a, 1, 1, "Remove");
        o.view_->RemoveItem(a[0]);
        return Variant();
      });
      t.Method<ListItemsObject>("Clear", [](ListItemsObject& o, Args& a) {
        ArgCount(a, 0, 0, "Clear");
        o.view_->ClearItems();
        return Variant();
      });
      t.Default("Item");
      return t;
    }();
    return table;
  }

 private:
  std::shared_ptr<ListView> view_;
};

}  // namespace

// ----- ListView ------------------------------------------------------------------------------

std::shared_ptr<ColumnHeader> ListView::AddColumn(const Variant& index, std::string key, std::string text,
                                                  double width, int alignment, Variant icon) {
  columns_.CheckNewKey(key, Name());
  std::size_t pos = columns_.InsertPosition(index, Name());
  auto c = std::make_shared<ColumnHeader>(Self<ListView>(), std::move(key), std::move(text), width);
  c->SetAlignment(alignment);
  if (!icon.IsEmpty()) c->SetIcon(std::move(icon));
  columns_.Insert(pos, c);
  return c;
}

void ListView::RemoveColumn(const Variant& indexOrKey) { columns_.RemoveAt(columns_.PositionOf(indexOrKey, Name())); }

long ListView::ColumnIndex(const ColumnHeader& c) const {
  const auto& cols = columns_.Items();
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (cols[i].get() == &c) return static_cast<long>(i) + 1;
  }
  return 0;
}

std::shared_ptr<ListItem> ListView::AddItem(const Variant& index, std::string key, std::string text, Variant icon,
                                            Variant smallIcon) {
  EnsureOrder();
  items_.CheckNewKey(key, Name());
  std::size_t pos = items_.InsertPosition(index, Name());
  auto item = std::make_shared<ListItem>(Self<ListView>(), std::move(key), std::move(text));
  if (!icon.IsEmpty()) item->SetIcon(std::move(icon));
  if (!smallIcon.IsEmpty()) item->SetSmallIcon(std::move(smallIcon));
  items_.Insert(pos, item);
  MarkUnsorted();
  return item;
}

const std::vector<std::shared_ptr<ListItem>>& ListView::Items() {
  EnsureOrder();
  return items_.Items();
}

std::shared_ptr<ListItem> ListView::Item(const Variant& indexOrKey) {
  EnsureOrder();
  return items_.Item(indexOrKey, Name());
}

void ListView::RemoveItem(const Variant& indexOrKey) {
  EnsureOrder();
  std::size_t pos = items_.PositionOf(indexOrKey, Name());
  items_.Items()[pos]->view_.reset();
  items_.RemoveAt(pos);
}

void ListView::ClearItems() {
  for (auto& i : items_.Items()) i->view_.reset();
  items_.Clear();
  orderStale_ = false;
}

long ListView::IndexOf(const ListItem& item) {
  EnsureOrder();
  const auto& all = items_.Items();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].get() == &item) return static_cast<long>(i) + 1;
  }
  return 0;
}

std::shared_ptr<ListItem> ListView::SelectedItem() {
  for (auto& i : Items()) {
    if (i->Selected()) return i;
  }
  return nullptr;
}

void ListView::SetSelectedItem(const std::shared_ptr<ListItem>& item) {
  for (auto& i : items_.Items()) {
    if (i != item && !multiSelect_) i->selected_ = false;
  }
  if (item) item->selected_ = true;
}

void ListView::SetSorted(bool s) {
  sorted_ = s;
  MarkUnsorted();
}

void ListView::SetSortKey(long k) {
  if (k < 0 || (k > 0 && k >= ColumnCount())) InvalidValue("SortKey");
  sortKey_ = k;
  MarkUnsorted();
}

void ListView::SetSortOrder(int o) {
  if (o != 0 && o != 1) InvalidValue("SortOrder");
  sortOrder_ = o;
  MarkUnsorted();
}

void ListView::EnsureOrder() {
  if (!orderStale_) return;
  orderStale_ = false;
  if (!sorted_) return;
  auto keyOf = [this](const std::shared_ptr<ListItem>& i) {
    if (sortKey_ == 0) return vb::FoldCase(i->Text());
    long k = sortKey_;
    return k <= static_cast<long>(i->SubItems().size())
               ? vb::FoldCase(i->SubItems()[static_cast<std::size_t>(k - 1)]->Text())
               : std::string();
  };
  auto& all = items_.MutableItems();
  std::stable_sort(all.begin(), all.end(), [&](const auto& a, const auto& b) {
    return sortOrder_ == 0 ? keyOf(a) < keyOf(b) : keyOf(b) < keyOf(a);
  });
}

std::int32_t ListView::HWnd() const {
  if (hwnd_ == 0) hwnd_ = nextControlHandle++;
  return hwnd_;
}

void ListView::UserClickItem(const std::shared_ptr<ListItem>& item) {
  UserMouseDown(mouse::Left, 0, 0, 0);
  if (item) {
    SetSelectedItem(item);
    Args a{Variant(ObjectPtr(item))};
    Raise("ItemClick", a);
  }
  Raise("Click");
  UserMouseUp(mouse::Left, 0, 0, 0);
}

void ListView::UserDblClickItem(const std::shared_ptr<ListItem>& item) {
  UserClickItem(item);
  Raise("DblClick");
}

void ListView::UserColumnClick(const std::shared_ptr<ColumnHeader>& column) {
  Args a{Variant(ObjectPtr(column))};
  Raise("ColumnClick", a);
}

void ListView::UserRightClick(double x, double y) {
  UserMouseDown(mouse::Right, 0, x, y);
  UserMouseUp(mouse::Right, 0, x, y);
}

void ListView::UserCheckItem(const std::shared_ptr<ListItem>& item, bool checked) {
  if (!item || item->Checked() == checked) return;
  item->SetChecked(checked);
  Args a{Variant(ObjectPtr(item))};
  Raise("ItemCheck", a);
}

const MemberTable& ListView::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    t.ObjectProperty<ListView>("ListItems", [](ListView& v) {
      return Variant(ObjectPtr(std::make_shared<ListItemsObject>(v.Self<ListView>())));
    });
    t.ObjectProperty<ListView>("ColumnHeaders", [](ListView& v) {
      return Variant(ObjectPtr(std::make_shared<ColumnHeadersObject>(v.Self<ListView>())));
    });
    t.ObjectProperty<ListView>(
        "SelectedItem", [](ListView& v) { return Variant(ObjectPtr(v.SelectedItem())); },
        [](ListView& v, const Variant& item) {
          v.SetSelectedItem(std::dynamic_pointer_cast<ListItem>(item.IsObject() ? item.AsObject() : nullptr));
        });
    t.Property<ListView>("Sorted", [](ListView& v) { return Variant(v.Sorted()); },
                         [](ListView& v, const Variant& x) { v.SetSorted(ToBoolProperty(x, v, "Sorted")); });
    t.Property<ListView>("SortKey", [](ListView& v) { return Variant::Integer(v.SortKey()); },
                         [](ListView& v, const Variant& x) { v.SetSortKey(ToLongProperty(x, v, "SortKey")); });
    t.Property<ListView>("SortOrder", [](ListView& v) { return Variant::Long(v.SortOrder()); },
                         [](ListView& v, const Variant& x) {
                           v.SetSortOrder(static_cast<int>(ToLongProperty(x, v, "SortOrder")));
                         });
    t.Property<ListView>("View", [](ListView& v) { return Variant::Long(v.View()); },
                         [](ListView& v, const Variant& x) { v.SetView(static_cast<int>(ToLongProperty(x, v, "View"))); });
    t.Property<ListView>("MultiSelect", [](ListView& v) { return Variant(v.MultiSelect()); },
                         [](ListView& v, const Variant& x) { v.SetMultiSelect(ToBoolProperty(x, v, "MultiSelect")); });
    t.Property<ListView>("Checkboxes", [](ListView& v) { return Variant(v.Checkboxes()); },
                         [](ListView& v, const Variant& x) { v.SetCheckboxes(ToBoolProperty(x, v, "Checkboxes")); });
    t.Property<ListView>("SmallIcons", [](ListView& v) { return v.SmallIcons(); },
                         [](ListView& v, const Variant& x) { v.SetSmallIcons(x); });
    t.Property<ListView>("Icons", [](ListView& v) { return v.Icons(); },
                         [](ListView& v, const Variant& x) { v.SetIcons(x); });
    t.Property<ListView>("ColumnHeaderIcons", [](ListView& v) { return v.ColumnHeaderIcons(); },
                         [](ListView& v, const Variant& x) { v.SetColumnHeaderIcons(x); });
    t.Property<ListView>("hWnd", [](ListView& v) { return Variant(v.HWnd()); });
    return t;
  }();
  return table;
}

}  // namespace qv::forms
