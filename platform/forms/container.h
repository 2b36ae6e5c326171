#pragma once
// Containers of controls (form pages, frames, tab pages, window forms) and
// their `Controls` collection.
//
// A container's `Controls` lists every control inside it, also those inside
// its frames and tab pages, in the order the controls were made (the design
// order), indexed from 0 and by name (names compared without regard to case).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"

namespace qv::forms {

class ControlList;

class ControlHost {
 public:
  virtual ~ControlHost();

  // The object the children see as their Parent.
  virtual ObjectPtr HostObject() = 0;
  virtual Dialect HostDialect() const = 0;
  // Whether the container can pass a person's actions to its children.
  virtual bool HostInteractive() const = 0;
  // The container this one sits in (a frame's form, a tab page's form); none
  // for the outermost one, which keeps the focus.
  virtual ControlHost* ParentHost() const = 0;
  // Called before a child is reached by name or added: window forms load here.
  virtual void BeforeControlAccess() {}

  // Adds a new control of type C.
  template <class C>
  std::shared_ptr<C> Add(std::string name) {
    auto c = std::make_shared<C>(std::move(name));
    Adopt(c);
    return c;
  }
  // Adds a control made by the registered factory of `kind` ("TextBox",
  // "Forms.TextBox.1", "MSComctlLib.ListViewCtrl.2" ...); 429 for an unknown kind.
  ControlPtr AddKind(std::string_view kind, std::string name);
  void Adopt(const ControlPtr& control);
  // Removes a control (and what it contains); false when there is none.
  bool RemoveControl(std::string_view name);
  void ClearControls();

  const std::vector<ControlPtr>& Children() const { return children_; }
  // Counts every change of any container's children (a control adopted,
  // removed or cleared away), so that a list of them kept elsewhere can tell
  // whether it still holds. Never 0.
  static std::uint64_t Generation();
  // Every control inside, nested ones included, in the order they were made.
  std::vector<ControlPtr> Descendants() const;
  // The first control of that name (any case) inside, or nothing.
  ControlPtr FindControl(std::string_view name) const;
  template <class C>
  std::shared_ptr<C> FindAs(std::string_view name) const {
    return std::dynamic_pointer_cast<C>(FindControl(name));
  }

  std::shared_ptr<ControlList> Controls();

  // Focus, kept by the outermost container.
  ControlHost& Root();
  ControlPtr FocusedControl();
  void SetFocusedControl(const ControlPtr& control);

 private:
  std::vector<ControlPtr> children_;
  std::weak_ptr<Control> focused_;
  std::shared_ptr<ControlList> controls_;
};

// The `Controls` collection of a container.
class ControlList : public Object {
 public:
  explicit ControlList(ControlHost& host) : host_(&host) {}
  std::string TypeName() const override { return "Controls"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  long Count() const;
  // By 0-based index or by name; a missing control raises the container's
  // error (E_INVALIDARG "Could not find the specified object." on form pages,
  // 730 "Control 'x' not found" on window forms).
  ControlPtr Item(const Variant& indexOrName) const;
  // The control of that name as Item finds it, or null, for callers that
  // probe for a control the form may not have.
  ControlPtr Find(const std::string& name) const;

  void Detach() { host_ = nullptr; }

 private:
  ControlHost& Host() const;
  // The host's Descendants as last listed, while no container anywhere has
  // gained or lost a control since: a form's opening walks its controls by
  // index, and listing and sorting every control at each index made the
  // walk grow with the square of the form's size. Plain pointers: a control
  // leaves its container (which counts as a change) before it can go.
  const std::vector<Control*>& Listed(ControlHost& h) const;
  ControlHost* host_;
  mutable std::vector<Control*> listed_;
  mutable std::uint64_t listedAt_ = 0;
};

// The control of that name among a Controls collection, or Nothing: the
// forms' own collection is asked without raising, anything else through its
// Item, an error counting as a miss.
Variant ProbeFormControl(const Variant& controls, const std::string& name);

// Kinds of control that containers can make by name.
using ControlFactory = std::function<ControlPtr(std::string name)>;
// Registers a kind under a short name ("ListView"); Add accepts the short
// name with or without a library prefix and version ("Forms.ListBox.1").
void RegisterControlKind(std::string shortName, ControlFactory factory);
ControlPtr CreateControl(std::string_view kind, std::string name);

}  // namespace qv::forms
