#pragma once
// "Redemption.MAPIUtils": one-property reads and writes on any face's
// message or folder, named-property ids, byte-array text, items by id or
// from a message file, recipients and address entries.
#include <memory>
#include <optional>

#include "platform/automation/object.h"
#include "platform/mapi/proptags.h"
#include "platform/redemption/redemption.h"

namespace qv::redemption {

class MAPIUtils : public Object {
 public:
  explicit MAPIUtils(ProfileProvider provider) : provider_(std::move(provider)) {}
  std::string TypeName() const override { return "MAPIUtils"; }
  const MemberTable& Members() const override;
  std::shared_ptr<mapi::Profile> GetProfile() const { return ProfileFor(bound_, provider_); }

  // The members C++ callers use; `object` is a message or folder of any face.
  // The value of one property; MAPI_E_NOT_FOUND when the object has none.
  Variant HrGetOneProp(const Variant& object, mapi::PropTag tag) const;
  // The same read, nothing when the object has no such property: for
  // callers that take a missing property as an answer, without the error.
  std::optional<Variant> FindOneProp(const Variant& object, mapi::PropTag tag) const;
  // Writes one property; a message is saved when `save` is set.
  void HrSetOneProp(const Variant& object, mapi::PropTag tag, const Variant& value, bool save = true) const;
  // The tag (type 0) of a name in a property set of the object's store;
  // MAPI_E_NOT_FOUND for a name not mapped yet unless `create` maps it.
  mapi::PropTag GetIDsFromNames(const Variant& object, const Variant& set, const Variant& name,
                                bool create = false) const;
  // A byte array (or hexadecimal text) as upper-case hexadecimal text.
  std::string HrArrToString(const Variant& bytes) const;
  // HrArrToString of FindOneProp's value, a binary one written from its
  // bytes without the byte array between: an item's search key or id, asked
  // for at every link. Nothing when the object has no such property; raises
  // as HrArrToString does for a value that is no bytes.
  std::optional<std::string> FindOnePropText(const Variant& object, mapi::PropTag tag) const;
  // Drops the profile given through MAPIOBJECT.
  void Cleanup() { bound_.reset(); }
  // Whether a profile is given through MAPIOBJECT (Cleanup has one to drop).
  bool Bound() const { return bound_ != nullptr; }

 private:
  static std::shared_ptr<mapi::Profile> ProfileFor(const std::shared_ptr<mapi::Profile>& bound,
                                                   const ProfileProvider& provider);
  ProfileProvider provider_;
  std::shared_ptr<mapi::Profile> bound_;
};

class RDOSession : public Object {
 public:
  explicit RDOSession(ProfileProvider provider) : provider_(std::move(provider)) {}
  std::string TypeName() const override { return "RDOSession"; }
  const MemberTable& Members() const override;
  std::shared_ptr<mapi::Profile> GetProfile() const;

 private:
  ProfileProvider provider_;
  std::shared_ptr<mapi::Profile> bound_;
};

}  // namespace qv::redemption
