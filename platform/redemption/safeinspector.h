#pragma once
// SafeInspector: bound to an item window of the mail client through `.Item`,
// it reaches that window without the client's object-model guard. Members it
// does not have itself (CommandBars, Caption, CurrentItem ...) are passed on
// to the bound window, as the safe items pass theirs on to their item.
#include <string>

#include "platform/automation/object.h"

namespace qv::redemption {

class SafeInspector : public Object {
 public:
  std::string TypeName() const override { return "SafeInspector"; }
  const MemberTable& Members() const override;

  // Takes any object (the window); Nothing or a value that is no object
  // raises MAPI_E_INVALID_PARAMETER and keeps the previous binding.
  void SetItem(const Variant& window);
  // The bound window; Nothing before Item is set.
  const Variant& Item() const { return window_; }

  Variant Get(std::string_view name, Args& args) override;
  void Let(std::string_view name, Args& args, const Variant& value) override;
  void Set(std::string_view name, Args& args, const Variant& value) override;
  Variant Call(std::string_view name, Args& args) override { return Get(name, args); }
  const Member* FindMember(std::string_view name) const override;

 private:
  bool Own(std::string_view name) const { return Members().Find(name) != nullptr; }
  // The bound window for a member passed on; MAPI_E_NOT_INITIALIZED while
  // there is none.
  Object& Bound(std::string_view member) const;

  Variant window_ = Variant::Nothing();
};

}  // namespace qv::redemption
