#include "platform/forms/form_page.h"

#include "platform/forms/errors.h"
#include "platform/forms/multipage.h"

namespace qv::forms {

FormPage::FormPage(std::string name) : name_(std::move(name)), caption_(name_) {}

void FormPage::SetInsideSize(double width, double height) {
  if (width < 0 || height < 0) RaiseForms(ferr::InvalidPropertyValue, name_);
  if (width == insideWidth_ && height == insideHeight_) return;
  insideWidth_ = width;
  insideHeight_ = height;
  events_.Raise("Layout");
  for (auto& c : Descendants()) {
    if (auto tabs = std::dynamic_pointer_cast<MultiPage>(c)) tabs->ContainerResized();
  }
}

Variant FormPage::Get(std::string_view name, Args& args) {
  if (Members().Find(name) || name.empty()) return Object::Get(name, args);
  if (ControlPtr c = FindControl(name)) return Variant(ObjectPtr(c));
  return Object::Get(name, args);
}

const Member* FormPage::FindMember(std::string_view name) const {
  if (const Member* m = Object::FindMember(name)) return m;
  return FindControl(name) != nullptr ? &DynamicMember() : nullptr;
}

const MemberTable& FormPage::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<FormPage>("Name", [](FormPage& p) { return Variant(p.Name()); },
                         [](FormPage& p, const Variant& v) { p.SetName(v.ToString()); });
    t.Property<FormPage>("Caption", [](FormPage& p) { return Variant(p.Caption()); },
                         [](FormPage& p, const Variant& v) { p.SetCaption(v.Text()); });
    t.Property<FormPage>("Visible", [](FormPage& p) { return Variant(p.Visible()); },
                         [](FormPage& p, const Variant& v) { p.SetVisible(v.ToBool()); });
    t.Property<FormPage>("InsideWidth", [](FormPage& p) { return Variant(p.InsideWidth()); });
    t.Property<FormPage>("InsideHeight", [](FormPage& p) { return Variant(p.InsideHeight()); });
    t.ObjectProperty<FormPage>("Controls", [](FormPage& p) { return Variant(ObjectPtr(p.Controls())); });
    t.ObjectProperty<FormPage>("Parent", [](FormPage& p) { return Variant(p.ParentObject()); });
    t.ObjectProperty<FormPage>("ActiveControl", [](FormPage& p) { return Variant(ObjectPtr(p.FocusedControl())); });
    return t;
  }();
  return table;
}

// ----- FormPageList ------------------------------------------------------------------

FormPagePtr FormPageList::Find(std::string_view name) const {
  for (auto& p : pages_) {
    if (EqualsNoCase(p->Name(), name)) return p;
  }
  return nullptr;
}

FormPagePtr FormPageList::Item(const Variant& indexOrName) const {
  Variant key = indexOrName.Value();
  if (key.IsNumeric()) {
    long i = key.ToLong();
    if (i < 1 || i > Count()) RaiseForms(ferr::ObjectNotFound, "Pages");
    return pages_[static_cast<std::size_t>(i - 1)];
  }
  auto page = Find(key.Text());
  if (!page) RaiseForms(ferr::ObjectNotFound, "Pages");
  return page;
}

FormPagePtr FormPageList::Add(std::string name) {
  if (auto existing = Find(name)) return existing;
  auto page = std::make_shared<FormPage>(std::move(name));
  if (auto parent = parent_.lock()) page->SetParentObject(parent);
  pages_.push_back(page);
  return page;
}

void FormPageList::SetParentObject(const ObjectPtr& parent) {
  parent_ = parent;
  for (const auto& page : pages_) page->SetParentObject(parent);
}

void FormPageList::Remove(const Variant& indexOrName) {
  FormPagePtr page = Item(indexOrName);
  std::erase(pages_, page);
}

std::vector<Variant> FormPageList::Enumerate() {
  std::vector<Variant> out;
  for (auto& p : pages_) out.emplace_back(ObjectPtr(p));
  return out;
}

const MemberTable& FormPageList::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<FormPageList>("Count", [](FormPageList& l) { return Variant::Long(l.Count()); });
    t.IndexedProperty<FormPageList>("Item", [](FormPageList& l, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(ObjectPtr(l.Item(a[0])));
    });
    t.Method<FormPageList>("Add", [](FormPageList& l, Args& a) {
      ArgCount(a, 1, 1, "Add");
      return Variant(ObjectPtr(l.Add(a[0].Text())));
    });
    t.Method<FormPageList>("Remove", [](FormPageList& l, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      l.Remove(a[0]);
      return Variant();
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::forms
