/*
 * Searches a folder for items by key field and value, choosing the way to search from the value,
 * the hidden flag, the store and the client's version. Both entry points fill a KeySearchRequest
 * and differ in whether one item or several are wanted. Find asks ChooseWay, runs that way and
 * turns a caught error into Nothing, with a message when ReportFailure allows one.
 */
#include "addin/links/key_field_search.h"

#include "addin/links/key_field_forms.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

// Compares the start of the text, so "11.0" matches "11".
bool KeySearchVersionIsOneOf(const std::string& version, std::initializer_list<const char*> majors) {
  for (const char* major : majors) {
    if (version.rfind(major, 0) == 0) return true;
  }
  return false;
}

bool KeySearchLocationHas(const std::string& location, const char* part) {
  return location.find(part) != std::string::npos;
}

}  // namespace

// The order of the tests is the order of precedence: a hidden search ignores the store, and a
// mailbox store is settled before location or version are asked for.
KeySearchWay KeyFieldSearch::ChooseWay(const KeySearchRequest& request) {
  if (request.keyValue.IsEmpty() || request.keyValue.IsNull()) return KeySearchWay::NoSearch;
  if (request.hidden) return KeySearchWay::HiddenWalk;
  if (n_.IsMailboxStore(request.folder)) return KeySearchWay::ClientSearch;
  const std::string location = n_.StoreLocation();
  const bool links = IsLinksKeyField(request.keyField);
  if (links && KeySearchLocationHas(location, "Exch-Offline")) return KeySearchWay::LinkListScan;
  // Must stand before the general PST test, which would send the link list to the client's search
  // as well.
  if (links && KeySearchLocationHas(location, "PST")) return KeySearchWay::CdoFilter;
  if (KeySearchLocationHas(location, "PST")) return KeySearchWay::ClientSearch;
  if (KeySearchVersionIsOneOf(n_.OutlookVersion(), {"9", "10", "11"})) return KeySearchWay::ClientSearch;
  return KeySearchWay::CdoFilter;
}

Variant KeyFieldSearch::Find(const KeySearchRequest& request) {
  modQVL::TraceScope trace(tracer_, "modQVL", "FindMessageByKeyField", request.folder);
  Variant result = Variant::Nothing();
  // The choice is made inside the guard too, so an error raised while asking for the store or
  // version is handled like a failed search.
  auto failure = CaughtError([&] {
    switch (ChooseWay(request)) {
      case KeySearchWay::NoSearch:
        break;
      case KeySearchWay::ClientSearch: {
        bool handled = true;
        result = ClientSearch(request, handled);
        // The client's search can decline by clearing the flag, and its result is then replaced by
        // that of the CDO filter. An error it raises skips this second attempt.
        if (!handled) result = CdoFilter(request);
        break;
      }
      case KeySearchWay::LinkListScan:
        result = LinkListScan(request);
        break;
      case KeySearchWay::CdoFilter:
        result = CdoFilter(request);
        break;
      case KeySearchWay::HiddenWalk:
        result = HiddenWalk(request);
        break;
    }
  });
  if (failure) {
    ReportFailure(*failure);
    return Variant::Nothing();
  }
  return result;
}

void KeyFieldSearch::ReportFailure(const AutomationError& error) {
  // Unless explorer windows are followed, the failure stays silent and the caller just gets
  // Nothing.
  if (!Holds([&] { return n_.ExplorerWindowsFollowed(); })) return;
  std::string text = error.Source();
  text += "\n";
  text += std::to_string(error.Number());
  text += "\t";
  text += error.Description();
  runtime::ShowMessage(boxes_, text);
}

Variant KeyFieldSearch::ClientFolderOf(const Variant& folder) {
  if (TypeNameOf(folder) == "MAPIFolder") return folder;
  return n_.MapiFolder2OutlookFolder(folder);
}

Variant KeyFieldSearch::AsAsked(const Variant& item, bool asOutlookItem) {
  return asOutlookItem ? item : n_.OutlookItem2MAPIMessage(item);
}

Variant KeyFieldSearch::FindMessageByKeyField(const std::string& keyField, const std::string& value,
                                              const Variant& folder, bool asOutlookItem, bool hidden) {
  KeySearchRequest request;
  request.keyField = keyField;
  request.keyValue = Variant(value);
  request.folder = folder;
  request.asOutlookItem = asOutlookItem;
  request.singleOnly = true;
  request.hidden = hidden;
  return Find(request);
}

Variant KeyFieldSearch::FindMessagesByKeyField(const std::string& keyField, const Variant& value,
                                               const Variant& folder, bool asOutlookItem, bool hidden) {
  KeySearchRequest request;
  request.keyField = keyField;
  // The value keeps its own type, so Empty or Null reaches ChooseWay as such and the answer is
  // Nothing without a search.
  request.keyValue = value;
  request.folder = folder;
  request.asOutlookItem = asOutlookItem;
  request.singleOnly = false;
  request.hidden = hidden;
  return Find(request);
}

}  // namespace qv::links
