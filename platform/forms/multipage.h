#pragma once
// The tab control of form pages (Forms 2.0 MultiPage): pages indexed from 0,
// each a container with Caption, Tag, Visible, ControlTipText; Value is the
// index of the page shown.
//
//  - Setting Value (by code or by a person's click on a tab) raises Change;
//    a person's click raises Click(Index) after it.
//  - Hiding the page shown moves Value to the first visible page (Change);
//    hiding the only visible page is refused (380).
//  - A change of the control's size, or of its container's inside size,
//    raises Layout.
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/container.h"

namespace qv::forms {

class MultiPage;

class Page : public Object, public ControlHost {
 public:
  Page(std::shared_ptr<MultiPage> owner, std::string name);
  std::string TypeName() const override { return "Page"; }
  const MemberTable& Members() const override;

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  const std::string& ControlTipText() const { return tip_; }
  void SetControlTipText(std::string t) { tip_ = std::move(t); }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e) { enabled_ = e; }
  // Position among the pages, from 0; -1 once removed.
  long Index() const;
  std::shared_ptr<MultiPage> Owner() const { return owner_.lock(); }

  // ControlHost
  ObjectPtr HostObject() override { return shared_from_this(); }
  Dialect HostDialect() const override;
  bool HostInteractive() const override;
  ControlHost* ParentHost() const override;
  void BeforeControlAccess() override;

 private:
  friend class MultiPage;
  std::weak_ptr<MultiPage> owner_;
  std::string name_;
  std::string caption_;
  std::string tag_;
  std::string tip_;
  bool visible_ = true;
  bool enabled_ = true;
};

// The `Pages` collection of a MultiPage: 0-based, by index or name.
class TabPages : public Object {
 public:
  explicit TabPages(std::shared_ptr<MultiPage> owner) : owner_(std::move(owner)) {}
  std::string TypeName() const override { return "Pages"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

 private:
  std::shared_ptr<MultiPage> owner_;
};

class MultiPage : public Control {
 public:
  using Control::Control;
  std::string TypeName() const override { return "MultiPage"; }
  std::string InterfaceName() const override { return "IMultiPage"; }
  const MemberTable& Members() const override;

  // Pages.
  std::shared_ptr<Page> AddPage(std::string name = {}, std::string caption = {}, long index = -1);
  void RemovePage(long index);  // 380 outside
  long PageCount() const { return static_cast<long>(pages_.size()); }
  std::shared_ptr<Page> PageAt(long index) const;  // E_INVALIDARG outside
  std::shared_ptr<Page> PageNamed(std::string_view name) const;  // null when none
  const std::vector<std::shared_ptr<Page>>& Pages() const { return pages_; }
  ObjectPtr PagesObject();

  // The page shown; -1 without pages.
  long Value() const { return value_; }
  void SetValueIndex(long index);  // 380 outside 0..PageCount-1
  Variant GetValue() const override { return Variant::Long(value_); }
  void SetValue(const Variant& v) override;
  std::shared_ptr<Page> SelectedPage() const { return value_ < 0 ? nullptr : pages_[static_cast<std::size_t>(value_)]; }

  int Style() const { return style_; }
  void SetStyle(int s) { style_ = s; }

  // A person clicks a tab: Change when the page changes, then Click(Index).
  void UserSelectPage(long index);
  // Raises Layout(Index): the container's inside size changed.
  void ContainerResized();

  std::vector<ControlHost*> NestedHosts() override;

 protected:
  void OnResized() override { ContainerResized(); }

 private:
  friend class Page;
  void PageHidden(Page& page);
  std::vector<std::shared_ptr<Page>> pages_;
  long value_ = -1;
  int style_ = 0;
  std::weak_ptr<TabPages> pagesObject_;
};

}  // namespace qv::forms
