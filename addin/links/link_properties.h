#pragma once
// The link and key properties the system writes on items, by their fixed
// names: these carry "qv" whatever the user's field prefix, since stored
// items, forms, searches and outside components rely on them as written.
// All are text user properties; a missing one reads as the empty text.
#include <string>

#include "addin/runtime/execution_log.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The link list: the search keys of the linked items, each followed by ";".
inline constexpr const char* kLinkListField = "qvLinks";
// The names the link-list rebuild writes them under: the user's field prefix
// ("FieldPrefix", "qv" by default) followed by "Links", "SearchKey" and
// "StoreID"; with the default prefix they are the fixed names above and
// below.
std::string LinkListField(const std::string& prefix);
std::string SearchKeyField(const std::string& prefix);
std::string StoreIdField(const std::string& prefix);
// The link recordset: the linked items' EntryIDs, persisted as XML.
inline constexpr const char* kLinksRecordsetField = "qvRS";
// The item's own search key.
inline constexpr const char* kSearchKeyField = "qvSearchKey";
// The StoreID of the item's folder.
inline constexpr const char* kStoreIdField = "qvStoreID";
// The user-link list: "qvUsers" values of linked items, each followed by ";".
inline constexpr const char* kUsersField = "qvUsers";
// The search key and FullName of the item a linked item belongs to.
inline constexpr const char* kParentSearchKeyField = "qvParentSearchKey";
inline constexpr const char* kParentFullNameField = "qvParentFullName";

// The one field of a link recordset, and its defined size.
inline constexpr const char* kLinkEntryIdField = "EntryID";
inline constexpr long kLinkEntryIdSize = 1024;

// The key fields of an item's primary item of the folder whose alias has the
// singular `singular` ("Company" for "Companies"): "qvPrimaryCompanyEntryID"
// (its EntryID, or "EntryID;StoreID"), "qvPrimaryCompanySearchKey" and
// "qvCompany" (its name).
std::string PrimaryEntryIdField(const std::string& singular);
std::string PrimarySearchKeyField(const std::string& singular);
std::string PrimaryNameField(const std::string& singular);

// Whether the link list holds the key, compared without regard to case as a
// part of the text (as every reader of the list tests membership). An empty
// key is never held.
bool LinkListHolds(const std::string& list, const std::string& key);

}  // namespace qv::links

namespace qv::modLinks {

// The empty text for Null and for an array, any other value unchanged.
// Traced as "modLinks" / "CheckNull".
Variant CheckNull(modQVL::ExecutionLog& tracer, const Variant& value);

}  // namespace qv::modLinks
