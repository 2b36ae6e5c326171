#pragma once
// ClientObject.FindMessageByKeyField: the items, or the hidden messages, of
// a folder whose key field holds a value - the items whose link list holds a
// search key, the item with a search key, a contact by e-mail address, the
// root marker and the folders' hidden configuration messages. It is the one
// implementation of the store session's stores::MessageSearch.
//
// The way of searching follows the arguments, the folder's store, the store
// location and the client's version (ChooseKeySearchWay): the client's own
// Find/FindNext/Restrict, a scan of the folder's link lists, a CDO message
// filter, or a walk through the folder's hidden items. Each way gives client
// items or CDO messages, the first match or all of them.
#include <memory>
#include <string>

#include "addin/links/key_field_forms.h"
#include "addin/links/key_search_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/stores/message_search.h"
#include "addin/stores/value_cache.h"
#include "platform/automation/variant.h"
#include "platform/windows/message_box.h"

namespace qv::outlook {
class Items;
class MAPIFolder;
}  // namespace qv::outlook

namespace qv::links {

// What the search is asked. `davWhere` and `asRecordset` are taken and
// change nothing.
struct KeySearchRequest {
  std::string keyField;
  Variant keyValue;
  Variant folder;
  bool asOutlookItem = false;
  bool singleOnly = true;
  bool hidden = false;
  std::string davWhere;
  bool asRecordset = false;
};

enum class KeySearchWay { NoSearch, ClientSearch, LinkListScan, CdoFilter, HiddenWalk };

// The critical box when the hidden items are refused under a client of
// version 10 or 11 (the two lines with a line break between).
inline constexpr const char* kSecurityPackageMessage =
    "Quorvel requires the Outlook Security Features Administrative Package to be installed.\n"
    "Please contact your Administrator. Quorvel will not function correctly should you continue!";
inline constexpr std::int32_t kSecurityPackageButtons = win::mb::Critical;

class KeyFieldSearch : public stores::MessageSearch {
 public:
  KeyFieldSearch(KeySearchNeighbours& neighbours, stores::SessionValueCache& cache, runtime::MessageBoxes& boxes,
                 modQVL::ExecutionLog& tracer)
      : n_(neighbours), cache_(cache), boxes_(boxes), tracer_(tracer) {}

  // The way a request takes (the first rule that holds): Empty or Null
  // value - none; visible items of a mailbox store - the client's search;
  // "qvLinks" while the store location is "Exch-Offline" - the link-list
  // scan; "qvLinks" in a "PST" location - the CDO filter; a "PST" location
  // or a client of version 9, 10 or 11 - the client's search; otherwise
  // the hidden walk for hidden messages, else the CDO filter. Raises what
  // reading the location, the version or the store raises.
  KeySearchWay ChooseWay(const KeySearchRequest& request);

  // The search. Single: the first match (a client item or a CDO message) or
  // Nothing. Many: a Collection of the matches (the CDO filter's own
  // filtered Messages for CDO messages); a search that finds nothing gives
  // Nothing on the client's search and an empty Collection (or Messages)
  // on the other ways. A failure before the client's filter is built, or in
  // the link-list scan, ends the search with Nothing and, while an explorer
  // window is followed, shows the error's source, number and description; a
  // failure of a later step is passed over.
  Variant Find(const KeySearchRequest& request);

  // stores::MessageSearch
  Variant FindMessageByKeyField(const std::string& keyField, const std::string& value, const Variant& folder,
                                bool asOutlookItem, bool hidden) override;
  Variant FindMessagesByKeyField(const std::string& keyField, const Variant& value, const Variant& folder,
                                 bool asOutlookItem, bool hidden) override;

 private:
  // The client's own search (key_search_client.cpp). `handled` is cleared
  // when a "qvLinks" search of a folder that is no contact folder hands on
  // to the CDO filter. Raises up to the building of the filter.
  Variant ClientSearch(const KeySearchRequest& request, bool& handled);
  // `ownItems`: `items` when it is the platform's own collection, else null.
  // `ownFolder`: the platform's own folder, whose collection is made here
  // when the search needs one (`items` and `ownItems` are then empty).
  Variant RunClientFilter(const KeySearchRequest& request, Variant items, std::shared_ptr<outlook::Items> ownItems,
                          const std::shared_ptr<outlook::MAPIFolder>& ownFolder, const ClientKeyField& field,
                          std::string value);
  void SortOnce(const Variant& folder, const std::string& field);
  // The link-list scan (key_search_client.cpp); raises what fails.
  Variant LinkListScan(const KeySearchRequest& request);
  // The CDO filter (key_search_cdo.cpp); passes over what fails.
  Variant CdoFilter(const KeySearchRequest& request);
  // The hidden-message walk (key_search_hidden.cpp); passes over what fails.
  Variant HiddenWalk(const KeySearchRequest& request);

  // The client folder of a client or CDO folder.
  Variant ClientFolderOf(const Variant& folder);
  // A client item as asked: itself, or its CDO message.
  Variant AsAsked(const Variant& item, bool asOutlookItem);
  void ReportFailure(const AutomationError& error);

  KeySearchNeighbours& n_;
  stores::SessionValueCache& cache_;
  runtime::MessageBoxes& boxes_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::links
