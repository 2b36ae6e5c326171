/*
 * Holds the tree of controls inside a form or container, the Controls collection scripts see, and
 * the registry that creates controls by kind. AddKind asks CreateControl for a new control and
 * Adopt links it into the tree; a control can offer nested hosts, through which searches and walks
 * go down recursively. Lookups and listings follow the Serial order of the controls, not their
 * place in the tree. Adding, removing and clearing raise one shared generation number, which tells
 * a ControlList when its cached index is stale. The focus is stored only at the root host, so
 * nested hosts share it.
 */
#include "platform/forms/container.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/automation/try.h"
#include "platform/forms/errors.h"

namespace qv::forms {

namespace {

// One counter serves all hosts, so a change in one form also makes the lists of other forms
// rebuild on their next indexed use. It is only compared for equality and publishes no other data,
// so relaxed ordering is enough.
std::atomic<std::uint64_t> childrenGeneration{1};

void ChildrenChanged() { childrenGeneration.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

std::uint64_t ControlHost::Generation() { return childrenGeneration.load(std::memory_order_relaxed); }

ControlHost::~ControlHost() {
  // Controls hands out shared ownership, so the list can outlive its host. Once its host pointer
  // is null, Host raises ObjectNotSet.
  if (controls_) controls_->Detach();
}

// The parent and dialect are set before the control joins the children, so it is never found in
// the tree without them. Code that changes the children must also call ChildrenChanged, or cached
// lists keep old pointers.
void ControlHost::Adopt(const ControlPtr& control) {
  if (!control) qv::Raise(err::ObjectRequired);
  control->SetParentObject(HostObject());
  control->SetDialect(HostDialect());
  children_.push_back(control);
  ChildrenChanged();
}

ControlPtr ControlHost::AddKind(std::string_view kind, std::string name) {
  BeforeControlAccess();
  // If creation raises, nothing has been added yet. Names aren't checked for duplicates here; the
  // collection's Add does that.
  ControlPtr c = CreateControl(kind, std::move(name));
  Adopt(c);
  return c;
}

// Removes at most one control per call, looking at its own children before going into nested
// hosts. The name is compared without regard to case.
bool ControlHost::RemoveControl(std::string_view name) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (EqualsNoCase((*it)->Name(), name)) {
      (*it)->SetParentObject(nullptr);
      // Erasing invalidates the iterator, so the loop is left at once.
      children_.erase(it);
      ChildrenChanged();
      return true;
    }
  }
  for (auto& child : children_) {
    for (ControlHost* nested : child->NestedHosts()) {
      if (nested->RemoveControl(name)) return true;
    }
  }
  return false;
}

void ControlHost::ClearControls() {
  // Others may still hold these controls, so their link to the parent is cut before the list lets
  // them go.
  for (auto& c : children_) c->SetParentObject(nullptr);
  children_.clear();
  focused_.reset();
  ChildrenChanged();
}

namespace {

// Every control inside `host`, nested ones included, in the tree's order.
void CollectDescendants(const ControlHost& host, std::vector<ControlPtr>& out) {
  for (const auto& c : host.Children()) {
    out.push_back(c);
    for (ControlHost* nested : c->NestedHosts()) CollectDescendants(*nested, out);
  }
}

// The same walk for the control lists' own index, by plain pointers: no
// count of each control is taken and given back again.
void CollectDescendantPointers(const ControlHost& host, std::vector<Control*>& out) {
  for (const auto& c : host.Children()) {
    out.push_back(c.get());
    for (ControlHost* nested : c->NestedHosts()) CollectDescendantPointers(*nested, out);
  }
}

}  // namespace

// Gathered into one list and sorted once: the order of creation is each
// control's own Serial, so sorting each nested list first changed nothing.
std::vector<ControlPtr> ControlHost::Descendants() const {
  std::vector<ControlPtr> out;
  CollectDescendants(*this, out);
  // The walk gives a container before its contents, which need not be the order of creation. A
  // frame with Serial 1 holding a box with Serial 3, followed by a button with Serial 2, is
  // gathered as 1, 3, 2 and sorted to 1, 2, 3.
  std::stable_sort(out.begin(), out.end(),
                   [](const ControlPtr& a, const ControlPtr& b) { return a->Serial() < b->Serial(); });
  return out;
}

namespace {

// The control of that name made first (the lowest Serial) inside `host`,
// nested ones included, kept in `first`.
void FirstNamed(const ControlHost& host, std::string_view name, ControlPtr& first) {
  for (const auto& c : host.Children()) {
    // The Serial is compared first, so names are compared only for controls that could still
    // replace the current find.
    if ((!first || c->Serial() < first->Serial()) && EqualsNoCase(c->Name(), name)) first = c;
    for (ControlHost* nested : c->NestedHosts()) FirstNamed(*nested, name, first);
  }
}

}  // namespace

// The first of Descendants' order, the order the controls were made in,
// found without listing and sorting every control: a window's opening looks
// its controls up by name a few dozen times.
ControlPtr ControlHost::FindControl(std::string_view name) const {
  ControlPtr first;
  FirstNamed(*this, name, first);
  return first;
}

std::shared_ptr<ControlList> ControlHost::Controls() {
  if (!controls_) controls_ = std::make_shared<ControlList>(*this);
  return controls_;
}

ControlHost& ControlHost::Root() {
  ControlHost* h = this;
  while (ControlHost* p = h->ParentHost()) h = p;
  return *h;
}

ControlPtr ControlHost::FocusedControl() {
  ControlHost& root = Root();
  return root.focused_.lock();
}

// The new focus is stored before either event is raised, so a handler that asks for the focused
// control gets the new one. Setting the same control again raises nothing, and a null control only
// raises the leaving event of the previous one.
void ControlHost::SetFocusedControl(const ControlPtr& control) {
  ControlHost& root = Root();
  // The strong pointer keeps the previous control alive while its leaving event runs.
  ControlPtr previous = root.focused_.lock();
  if (previous == control) return;
  root.focused_ = control;
  if (previous) previous->Raise(previous->GetDialect() == Dialect::FormsPage ? "Exit" : "LostFocus");
  if (control) control->Raise(control->GetDialect() == Dialect::FormsPage ? "Enter" : "GotFocus");
}

// ----- Controls collection -----------------------------------------------------

ControlHost& ControlList::Host() const {
  if (!host_) qv::Raise(err::ObjectNotSet, "Controls");
  return *host_;
}

// The index holds plain pointers that don't keep controls alive; it may be used only while the
// generation is unchanged. Item turns a pointer back into a shared one before handing it out.
const std::vector<Control*>& ControlList::Listed(ControlHost& h) const {
  const std::uint64_t now = ControlHost::Generation();
  if (listedAt_ != now) {
    // Descendants' order, the order the controls were made in.
    listed_.clear();
    CollectDescendantPointers(h, listed_);
    std::stable_sort(listed_.begin(), listed_.end(),
                     [](const Control* a, const Control* b) { return a->Serial() < b->Serial(); });
    listedAt_ = now;
  }
  return listed_;
}

long ControlList::Count() const {
  ControlHost& h = Host();
  h.BeforeControlAccess();
  return static_cast<long>(Listed(h).size());
}

// A numeric key is an index from 0: with three controls, 0 to 2 are valid and 3 raises. Any other
// key is taken as a name. Which error is raised depends on the host's dialect, so scripts see the
// number their kind of form expects.
ControlPtr ControlList::Item(const Variant& indexOrName) const {
  ControlHost& h = Host();
  h.BeforeControlAccess();
  bool window = h.HostDialect() == Dialect::WindowForm;
  Variant key = indexOrName.Value();
  if (key.IsNumeric()) {
    const std::vector<Control*>& all = Listed(h);
    long i = key.ToLong();
    if (i < 0 || i >= static_cast<long>(all.size())) {
      if (window) qv::Raise(err::SubscriptOutOfRange, "Controls");
      RaiseForms(ferr::ObjectNotFound, "Controls");
    }
    return std::static_pointer_cast<Control>(all[static_cast<std::size_t>(i)]->shared_from_this());
  }
  std::string name = key.Text();
  if (ControlPtr c = h.FindControl(name)) return c;
  if (window) RaiseForms(ferr::ControlNotFound, "Controls", "Control '" + name + "' not found");
  RaiseForms(ferr::ObjectNotFound, "Controls");
}

ControlPtr ControlList::Find(const std::string& name) const {
  ControlHost& h = Host();
  h.BeforeControlAccess();
  return h.FindControl(name);
}

// Looks a control up without needing it to exist: the result starts as Nothing and is replaced
// only by a lookup that succeeds. A ControlList is asked through Find, which returns null for an
// unknown name where Item raises; other objects are called by member name.
Variant ProbeFormControl(const Variant& controls, const std::string& name) {
  auto* own = controls.HoldsObject() ? dynamic_cast<ControlList*>(controls.AsObject().get()) : nullptr;
  Variant found = Variant::Nothing();
  if (own) {
    Try([&] {
      if (ControlPtr c = own->Find(name)) found = Variant(ObjectPtr(c));
    });
  } else {
    Try([&] { found = CallMember(controls, "Item", {Variant(name)}); });
  }
  // A value that holds no object is turned into Nothing, so callers have just one case to test.
  return found.HoldsObject() ? found : Variant::Nothing();
}

// The result is a snapshot with its own references, so a loop over it can remove controls without
// disturbing the walk.
std::vector<Variant> ControlList::Enumerate() {
  ControlHost& h = Host();
  h.BeforeControlAccess();
  std::vector<Variant> out;
  for (auto& c : h.Descendants()) out.emplace_back(ObjectPtr(c));
  return out;
}

const MemberTable& ControlList::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<ControlList>("Count", [](ControlList& l) { return Variant::Long(l.Count()); });
    t.IndexedProperty<ControlList>("Item", [](ControlList& l, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(ObjectPtr(l.Item(a[0])));
    });
    t.Method<ControlList>("Add", [](ControlList& l, Args& a) {
      ArgCount(a, 1, 3, "Add");
      std::string kind = a[0].ToString();
      std::string name = Arg(a, 1, Variant("")).Text();
      ControlHost& h = l.Host();
      if (name.empty()) {
        // A made-up name, as the designer gives one: the kind and a number.
        std::string base = kind.substr(kind.find('.') == std::string::npos ? 0 : kind.find('.') + 1);
        if (auto dot = base.find('.'); dot != std::string::npos) base.erase(dot);
        int n = 1;
        while (h.FindControl(base + std::to_string(n))) ++n;
        name = base + std::to_string(n);
      } else if (h.FindControl(name)) {
        qv::Raise(err::DuplicateKey, "Controls", "Ambiguous name detected: " + name);
      }
      ControlPtr c = h.AddKind(kind, name);
      // Visibility is changed only when a third argument was really given; otherwise the control
      // keeps its own default.
      if (a.size() > 2 && !Arg(a, 2).IsEmpty()) c->SetVisible(ToBoolProperty(a[2], *c, "Visible"));
      return Variant(ObjectPtr(c));
    });
    t.Method<ControlList>("Remove", [](ControlList& l, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      // Item raises for an unknown name or index, so removal goes on only with a control that was
      // found.
      ControlPtr c = l.Item(a[0]);
      l.Host().RemoveControl(c->Name());
      return Variant();
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

// ----- factories ------------------------------------------------------------------

namespace {
struct Registry {
  std::mutex mutex;
  std::map<std::string, ControlFactory> kinds;  // lower-case short name
};
// Built on first use, so kinds can be registered even while other static objects are being
// initialised.
Registry& Kinds() {
  static Registry r;
  return r;
}

// "Forms.TextBox.1" -> "textbox"; "MSComctlLib.ListViewCtrl.2" -> "listviewctrl".
std::string ShortName(std::string_view kind) {
  std::string k = LowerAscii(kind);
  // Drop a trailing version number.
  if (auto dot = k.rfind('.'); dot != std::string::npos && dot + 1 < k.size() &&
                                std::all_of(k.begin() + static_cast<long>(dot) + 1, k.end(),
                                            [](char ch) { return ch >= '0' && ch <= '9'; })) {
    // Only a tail made wholly of digits counts as a version; in "lib.tab2" the tail "tab2" stays
    // and becomes the short name.
    k.erase(dot);
  }
  if (auto dot = k.rfind('.'); dot != std::string::npos) k.erase(0, dot + 1);
  return k;
}
}  // namespace

void RegisterBuiltInControls();  // controls_registry.cpp

void RegisterControlKind(std::string shortName, ControlFactory factory) {
  Registry& r = Kinds();
  std::lock_guard lock(r.mutex);
  // Registering a short name again replaces the earlier factory.
  r.kinds[ShortName(shortName)] = std::move(factory);
}

ControlPtr CreateControl(std::string_view kind, std::string name) {
  static std::once_flag builtIns;
  // Runs before the registry is locked: RegisterControlKind takes the same mutex, which can't be
  // locked twice by one thread.
  std::call_once(builtIns, RegisterBuiltInControls);
  ControlFactory f;
  {
    Registry& r = Kinds();
    std::lock_guard lock(r.mutex);
    auto it = r.kinds.find(ShortName(kind));
    // The factory is copied so that it runs after the lock is released; it can then create or
    // register other controls without a deadlock.
    if (it != r.kinds.end()) f = it->second;
  }
  if (!f) qv::Raise(err::CannotCreateObject, std::string(kind));
  return f(std::move(name));
}

}  // namespace qv::forms
