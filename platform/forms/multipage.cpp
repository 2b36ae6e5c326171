/*
 * Keeps the ordered pages of a tab control and the index of the one shown, and exposes both to
 * scripts through member tables. The control owns its pages and each page points back weakly, so a
 * page asks its owner for its position, dialect and interactivity and falls back to defaults once
 * the owner is gone. Adding, removing or hiding a page adjusts value_ so that it stays a valid
 * index, or -1 without pages. Events are raised after value_ is updated, so handlers read the new
 * state.
 */
#include "platform/forms/multipage.h"

#include "platform/forms/errors.h"

namespace qv::forms {

namespace {
}  // namespace

// ----- Page -------------------------------------------------------------------------

Page::Page(std::shared_ptr<MultiPage> owner, std::string name) : owner_(owner), name_(std::move(name)) {}

// Found by identity in the owner's list on each call, so it follows insertions and removals
// without stored positions to maintain.
long Page::Index() const {
  auto owner = owner_.lock();
  if (!owner) return -1;
  const auto& pages = owner->Pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].get() == this) return static_cast<long>(i);
  }
  return -1;
}

void Page::SetVisible(bool v) {
  if (v == visible_) return;
  auto owner = owner_.lock();
  if (!v && owner) {
    // This page is still visible here and counts itself, so a count of 1 means it is the last one.
    // The refusal comes before visible_ changes.
    long visibleCount = 0;
    for (auto& p : owner->Pages()) visibleCount += p->visible_ ? 1 : 0;
    if (visibleCount <= 1) {
      RaiseForms(ferr::InvalidPropertyValue, name_, "Could not set the Visible property. Invalid property value.");
    }
  }
  // Must be set before PageHidden, whose search for a visible page would otherwise find this one
  // again.
  visible_ = v;
  if (!v && owner) owner->PageHidden(*this);
}

Dialect Page::HostDialect() const {
  auto owner = owner_.lock();
  return owner ? owner->GetDialect() : Dialect::FormsPage;
}

// Controls on a page react only while it is the page shown, visible and enabled, and the control
// itself is interactive.
bool Page::HostInteractive() const {
  auto owner = owner_.lock();
  if (!owner || !visible_ || !enabled_) return false;
  return owner->Interactive() && owner->SelectedPage().get() == this;
}

ControlHost* Page::ParentHost() const {
  auto owner = owner_.lock();
  return owner ? owner->Host() : nullptr;
}

// Passed outward, so with nested containers the call climbs from host to host.
void Page::BeforeControlAccess() {
  if (ControlHost* parent = ParentHost()) parent->BeforeControlAccess();
}

const MemberTable& Page::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Page>("Name", [](Page& p) { return Variant(p.Name()); },
                     [](Page& p, const Variant& v) { p.SetName(v.ToString()); });
    t.Property<Page>("Caption", [](Page& p) { return Variant(p.Caption()); },
                     [](Page& p, const Variant& v) { p.SetCaption(v.Text()); });
    t.Property<Page>("Tag", [](Page& p) { return Variant(p.Tag()); },
                     [](Page& p, const Variant& v) { p.SetTag(v.Text()); });
    t.Property<Page>("ControlTipText", [](Page& p) { return Variant(p.ControlTipText()); },
                     [](Page& p, const Variant& v) { p.SetControlTipText(v.Text()); });
    t.Property<Page>("Visible", [](Page& p) { return Variant(p.Visible()); },
                     [](Page& p, const Variant& v) { p.SetVisible(v.ToBool()); });
    t.Property<Page>("Enabled", [](Page& p) { return Variant(p.Enabled()); },
                     [](Page& p, const Variant& v) { p.SetEnabled(v.ToBool()); });
    t.Property<Page>("Index", [](Page& p) { return Variant::Long(p.Index()); });
    t.ObjectProperty<Page>("Parent", [](Page& p) { return Variant(ObjectPtr(p.Owner())); });
    t.ObjectProperty<Page>("Controls", [](Page& p) { return Variant(ObjectPtr(p.Controls())); });
    t.Default("Caption");
    return t;
  }();
  return table;
}

// ----- Pages collection ------------------------------------------------------------

std::vector<Variant> TabPages::Enumerate() {
  // A separate list of references: pages added or removed during a loop do not disturb it.
  std::vector<Variant> out;
  for (auto& p : owner_->Pages()) out.emplace_back(ObjectPtr(p));
  return out;
}

const MemberTable& TabPages::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<TabPages>("Count", [](TabPages& p) { return Variant::Long(p.owner_->PageCount()); });
    t.IndexedProperty<TabPages>("Item", [](TabPages& p, Args& a) {
      ArgCount(a, 1, 1, "Item");
      Variant key = a[0].Value();
      // Numeric keys are positions from 0, checked by PageAt; other keys are names, matched
      // without regard to case.
      if (key.IsNumeric()) return Variant(ObjectPtr(p.owner_->PageAt(key.ToLong())));
      auto page = p.owner_->PageNamed(key.Text());
      if (!page) RaiseForms(ferr::ObjectNotFound, "Pages");
      return Variant(ObjectPtr(page));
    });
    t.Method<TabPages>("Add", [](TabPages& p, Args& a) {
      ArgCount(a, 0, 3, "Add");
      Variant index = Arg(a, 2);
      // The arguments are name, caption and index; an empty index becomes -1, which appends.
      return Variant(ObjectPtr(p.owner_->AddPage(Arg(a, 0, Variant("")).Text(), Arg(a, 1, Variant("")).Text(),
                                                  index.IsEmpty() ? -1 : index.ToLong())));
    });
    t.Method<TabPages>("Remove", [](TabPages& p, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      Variant key = a[0].Value();
      long index = key.IsNumeric() ? key.ToLong() : -1;
      if (!key.IsNumeric()) {
        auto page = p.owner_->PageNamed(key.Text());
        if (!page) RaiseForms(ferr::ObjectNotFound, "Pages");
        index = page->Index();
      }
      p.owner_->RemovePage(index);
      return Variant();
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

// ----- MultiPage ----------------------------------------------------------------------

std::shared_ptr<Page> MultiPage::AddPage(std::string name, std::string caption, long index) {
  long n = PageCount();
  if (index < -1 || index > n) RaiseForms(ferr::InvalidPropertyValue, Name());
  if (index == -1) index = n;
  if (name.empty()) name = "Page" + std::to_string(n + 1);
  // Has to copy the name before it is moved into the page below.
  if (caption.empty()) caption = name;
  auto page = std::make_shared<Page>(Self<MultiPage>(), std::move(name));
  page->SetCaption(std::move(caption));
  pages_.insert(pages_.begin() + index, page);
  if (value_ < 0) {
    value_ = 0;  // the first page is shown without a Change, as designed
  } else if (index <= value_) {
    ++value_;
  }
  return page;
}

void MultiPage::RemovePage(long index) {
  if (index < 0 || index >= PageCount()) RaiseForms(ferr::InvalidPropertyValue, Name());
  // Emptied first, since a reference held elsewhere can keep the page object alive after the
  // erase.
  pages_[static_cast<std::size_t>(index)]->ClearControls();
  pages_.erase(pages_.begin() + index);
  if (pages_.empty()) {
    value_ = -1;
    Raise("Change");
  } else if (index < value_) {
    --value_;
  } else if (index == value_) {
    // The next page slides into the freed index, or the new last one is taken: with three pages,
    // removing shown page 2 gives min(2, 1) = 1. Change is raised even if the number stays the
    // same, because the page differs.
    value_ = std::min(value_, PageCount() - 1);
    Raise("Change");
  }
}

std::shared_ptr<Page> MultiPage::PageAt(long index) const {
  if (index < 0 || index >= PageCount()) RaiseForms(ferr::ObjectNotFound, Name());
  return pages_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Page> MultiPage::PageNamed(std::string_view name) const {
  for (auto& p : pages_) {
    if (EqualsNoCase(p->Name(), name)) return p;
  }
  return nullptr;
}

ObjectPtr MultiPage::PagesObject() {
  // Held weakly because the collection owns the control; a strong reference here would be a cycle
  // that frees neither. While a caller holds the collection, the same object is returned.
  if (auto existing = pagesObject_.lock()) return existing;
  auto made = std::make_shared<TabPages>(Self<MultiPage>());
  pagesObject_ = made;
  return made;
}

void MultiPage::SetValueIndex(long index) {
  if (index < 0 || index >= PageCount()) InvalidValue("Value");
  if (index == value_) return;
  value_ = index;
  Raise("Change");
}

void MultiPage::SetValue(const Variant& v) { SetValueIndex(ToLongProperty(v, *this, "Value")); }

void MultiPage::UserSelectPage(long index) {
  if (index < 0 || index >= PageCount()) return;
  if (!pages_[static_cast<std::size_t>(index)]->Visible()) return;
  SetValueIndex(index);
  // Carries the clicked index rather than value_, which a Change handler may have moved. Clicking
  // the tab already shown raises Click alone.
  Args a{Variant::Long(index)};
  Raise("Click", a);
}

void MultiPage::ContainerResized() {
  Args a{Variant::Long(value_)};
  Raise("Layout", a);
}

// Called after the page is marked hidden. The search starts at 0, not at the nearest neighbour:
// hiding shown page 2 of three visible pages selects 0.
void MultiPage::PageHidden(Page& page) {
  if (page.Index() != value_) return;
  for (long i = 0; i < PageCount(); ++i) {
    if (pages_[static_cast<std::size_t>(i)]->Visible()) {
      value_ = i;
      Raise("Change");
      return;
    }
  }
}

// The pointers are borrowed from pages_, so the result must not be kept past a page's removal.
std::vector<ControlHost*> MultiPage::NestedHosts() {
  std::vector<ControlHost*> out;
  for (auto& p : pages_) out.push_back(p.get());
  return out;
}

const MemberTable& MultiPage::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    AddValueMember(t);
    t.ObjectProperty<MultiPage>("Pages", [](MultiPage& m) { return Variant(m.PagesObject()); });
    t.ObjectProperty<MultiPage>("SelectedItem", [](MultiPage& m) { return Variant(ObjectPtr(m.SelectedPage())); });
    t.Property<MultiPage>("Style", [](MultiPage& m) { return Variant::Long(m.Style()); },
                          [](MultiPage& m, const Variant& v) { m.SetStyle(static_cast<int>(v.ToLong())); });
    return t;
  }();
  return table;
}

}  // namespace qv::forms
