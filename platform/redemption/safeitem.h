#pragma once
// The safe item classes (SafeMailItem, SafeContactItem, SafePostItem ...):
// bound to an item of any face through `.Item`, they read and write its MAPI
// properties without the mail client's guard. Members they do not have
// themselves are passed on to the bound item, as the library does.
#include <memory>

#include "platform/automation/object.h"
#include "platform/mapi/message.h"
#include "platform/mapi/source.h"
#include "platform/redemption/redemption.h"

namespace qv::redemption {

class SafeItem : public Object, public mapi::MessageSource {
 public:
  SafeItem(std::string typeName, ProfileProvider provider)
      : typeName_(std::move(typeName)), provider_(std::move(provider)) {}
  std::string TypeName() const override { return typeName_; }
  const MemberTable& Members() const override;
  mapi::MessagePtr SourceMessage() override { return Msg(); }

  // Accepts any object that stands for a message (a mail-client item, a CDO
  // message, a MessageItem, another safe item); MAPI_E_INVALID_PARAMETER
  // otherwise, leaving the previous binding.
  void SetItem(const Variant& item);
  const Variant& Item() const { return item_; }
  // The bound message; MAPI_E_NOT_INITIALIZED before Item is set.
  mapi::MessagePtr Msg() const;
  std::shared_ptr<mapi::Profile> GetProfile() const;

  // The members C++ callers use.
  // The tag (type 0) of a name in a property set of the bound message's
  // store; 0 for a name not mapped yet unless `create` maps it.
  mapi::PropTag GetIDsFromNames(const Variant& set, const Variant& name, bool create = true) const;
  // Fields(tag): the value, Empty when the message has no such property.
  Variant Field(mapi::PropTag tag) const;

  Variant Get(std::string_view name, Args& args) override;
  void Let(std::string_view name, Args& args, const Variant& value) override;
  void Set(std::string_view name, Args& args, const Variant& value) override;
  Variant Call(std::string_view name, Args& args) override { return Get(name, args); }
  const Member* FindMember(std::string_view name) const override;

 private:
  bool Own(std::string_view name) const;

  std::string typeName_;
  ProfileProvider provider_;
  Variant item_;
  mapi::MessagePtr message_;
};

}  // namespace qv::redemption
