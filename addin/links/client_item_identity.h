#pragma once
// ClientObject's item conversions, field values and form removal, as forms'
// scripts and the other programs ask them by name (family
// "links.conversions"), answered by the session's services for as long as
// the session lives.
#include <memory>

#include "addin/links/field_values.h"
#include "addin/links/item_conversions.h"
#include "addin/links/message_forms.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kItemConversionsFamily = "links.conversions";

// Registers OutlookItem2MAPIMessage(oItem[, sStoreID by reference]),
// GetItemDefaultType(oItem), GetItemFromSearchKey(sSearchkey[,
// sFolderAlias[, ReturnAsOutlookItem = True]]),
// GetItemDefaultMessageClass(oItem), GetMAPIMessageFromItem(oItem),
// GetFieldValue(oItem, sFieldName), GetFieldValueFromItem(oItem,
// sFieldName by reference), WriteFieldValue(oItem, sFieldName, vValue)
// (always Empty) and RemoveMessageForm(oMsg[, sMessageClass]). After the
// session has ended they answer as for an object they cannot read: Nothing,
// the empty text or Empty.
class ClientItemIdentity {
 public:
  ClientItemIdentity(ItemConversions& conversions, FieldValues& values, MessageFormRemoval& forms);
  ~ClientItemIdentity();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientItemIdentity(const ClientItemIdentity&) = delete;
  ClientItemIdentity& operator=(const ClientItemIdentity&) = delete;

 private:
  // What the registered members reach; cleared when the session ends, for
  // a table handed out before.
  struct Link {
    ItemConversions* conversions;
    FieldValues* values;
    MessageFormRemoval* forms;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
