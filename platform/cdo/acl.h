#pragma once
// The Exchange ACL component beside CDO: "MSExchange.ACLObject" binds to a
// CDO Folder (CDOItem) and lists the folder's access entries (ACEs), each an
// "MSExchange.ACE" with the member's entry id (ID) and rights (Rights);
// Update writes the list back into the folder (see platform/mapi/acl.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/object.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/fwd.h"

namespace qv::cdo {

// The IDs of the two entries that name no address-book entry.
inline constexpr const char* kAceDefaultId = "ID_ACL_DEFAULT";
inline constexpr const char* kAceAnonymousId = "ID_ACL_ANONYMOUS";

class ACE : public Object {
 public:
  ACE() = default;
  explicit ACE(const mapi::AclEntry& entry);
  std::string TypeName() const override { return "ACE"; }
  const MemberTable& Members() const override;

  // The member: kAceDefaultId, kAceAnonymousId or the entry id as hex text.
  const std::string& Id() const { return id_; }
  std::int32_t Rights() const { return rights_; }
  // The entry for the store; MAPI_E_INVALID_ENTRYID for an ID that is
  // neither a special one nor hex text.
  mapi::AclEntry Entry() const;

 private:
  std::string id_;
  std::int32_t rights_ = 0;
  std::string name_;
};

class ACLObject : public Object {
 public:
  std::string TypeName() const override { return "ACLObject"; }
  const MemberTable& Members() const override;

  // Binds to a CDO folder (any object standing for a store folder) and reads
  // its list; E_INVALIDARG for anything else, MAPI_E_CORRUPT_DATA for a
  // damaged list (the object then stays unbound).
  void Bind(const Variant& cdoItem);
  // MAPI_E_NOT_INITIALIZED while unbound.
  std::vector<std::shared_ptr<ACE>>& Entries();
  // Writes the entries into the folder and reads them back.
  void Update();

 private:
  static std::vector<std::shared_ptr<ACE>> Load(const mapi::Folder& folder);
  mapi::FolderPtr folder_;
  std::vector<std::shared_ptr<ACE>> entries_;
};

// The entries of a bound ACLObject, by 1-based position or by ID (any case).
class ACEs : public Object {
 public:
  explicit ACEs(std::shared_ptr<ACLObject> owner) : owner_(std::move(owner)) {}
  std::string TypeName() const override { return "ACEs"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;
  // MAPI_E_NOT_FOUND when there is none.
  std::shared_ptr<ACE> Item(const Variant& key);
  // Adds an ACE; an ID already listed replaces that entry's rights.
  void Add(const Variant& ace);
  void Delete(const Variant& key);

 private:
  std::shared_ptr<ACLObject> owner_;
};

// Registers "MSExchange.ACLObject" and "MSExchange.ACE".
void RegisterAclProgIds();

}  // namespace qv::cdo
