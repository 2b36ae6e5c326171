#pragma once
// A page of a custom item form (what an item window's ModifiedFormPages
// holds) and the list of such pages.
//
// The page is the outermost container of its controls and keeps their
// focus. Its Parent is whatever the mail client sets (the item window), held
// weakly. A change of its inside size raises Layout on the page and then on
// every tab control on it.
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/events.h"
#include "platform/forms/container.h"

namespace qv::forms {

class FormPage : public Object, public ControlHost {
 public:
  explicit FormPage(std::string name);
  // Forms 2.0 reports a form page as a user form.
  std::string TypeName() const override { return "UserForm"; }
  const MemberTable& Members() const override;
  // Members not in the table name the page's controls.
  Variant Get(std::string_view name, Args& args) override;
  const Member* FindMember(std::string_view name) const override;
  using Object::Get;

  EventSource& Events() const { return events_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  double InsideWidth() const { return insideWidth_; }
  double InsideHeight() const { return insideHeight_; }
  // The window's layout changed the page's inside size.
  void SetInsideSize(double width, double height);

  ObjectPtr ParentObject() const { return parent_.lock(); }
  void SetParentObject(const ObjectPtr& parent) { parent_ = parent; }

  // ControlHost
  ObjectPtr HostObject() override { return shared_from_this(); }
  Dialect HostDialect() const override { return Dialect::FormsPage; }
  bool HostInteractive() const override { return visible_; }
  ControlHost* ParentHost() const override { return nullptr; }

 private:
  std::string name_;
  std::string caption_;
  bool visible_ = true;
  double insideWidth_ = 0;
  double insideHeight_ = 0;
  std::weak_ptr<Object> parent_;
  mutable EventSource events_;
};

using FormPagePtr = std::shared_ptr<FormPage>;

// The pages of an item form: indexed from 1, or by name (any case).
class FormPageList : public Object {
 public:
  std::string TypeName() const override { return "Pages"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  long Count() const { return static_cast<long>(pages_.size()); }
  // By 1-based index or name; E_INVALIDARG when missing.
  FormPagePtr Item(const Variant& indexOrName) const;
  FormPagePtr Find(std::string_view name) const;
  // Adds a page (or returns the page of that name when there is one); a
  // page added to a window's list has the window as its Parent.
  FormPagePtr Add(std::string name);
  void Remove(const Variant& indexOrName);
  const std::vector<FormPagePtr>& Pages() const { return pages_; }
  // The window whose pages these are: the Parent of every page, those
  // added later included.
  void SetParentObject(const ObjectPtr& parent);

 private:
  std::vector<FormPagePtr> pages_;
  std::weak_ptr<Object> parent_;
};

}  // namespace qv::forms
