// The walk through a folder's hidden items (Redemption's HiddenItems),
// with the root marker taken straight by its subject.
#include <optional>

#include "addin/links/key_field_forms.h"
#include "addin/links/key_field_search.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

// The walk's numbered steps in the execution log.
constexpr const char* kHiddenWalkSteps[] = {
    "FindMessageByKeyField-1",  "FindMessageByKeyField-2",  "FindMessageByKeyField-3",
    "FindMessageByKeyField-4",  "FindMessageByKeyField-5",  "FindMessageByKeyField-6",
    "FindMessageByKeyField-7",  "FindMessageByKeyField-8",  "FindMessageByKeyField-9",
    "FindMessageByKeyField-10", "FindMessageByKeyField-11", "FindMessageByKeyField-12",
};

// One traced step of the walk.
template <class F>
void HiddenWalkStep(modQVL::ExecutionLog& tracer, int number, F&& step) {
  // `number` counts from 1 and must stay within the table's 12 names. The scope lasts as long as
  // the step, so whatever the step calls is traced inside it.
  modQVL::TraceScope trace(tracer, "modQVL", kHiddenWalkSteps[number - 1]);
  std::forward<F>(step)();
}

// The description is upper-cased first, so "Access denied" and "ACCESS DENIED" both count as a
// refusal.
bool HiddenWalkRefused(const AutomationError& error) {
  return vb::UCase(error.Description()).find("DENIED") != std::string::npos;
}

}  // namespace

// Reads the hidden items and their count, takes the root marker by a short way, and otherwise
// compares one property of item after item with the wanted value. Matches are found on the hidden
// items but handed out as client items or CDO messages, opened anew by entry ID.
Variant KeyFieldSearch::HiddenWalk(const KeySearchRequest& request) {
  Variant result = Variant::Nothing();
  Variant hidden = Variant::Nothing();
  std::int32_t count = 0;
  bool readable = false;
  HiddenWalkStep(tracer_, 1, [&] {
    // The error itself is needed here, since only a refusal leads to the message box; other
    // failures end the walk silently.
    auto failure = CaughtError([&] { hidden = n_.HiddenItemsOf(request.folder); });
    readable = !failure;
    if (failure && HiddenWalkRefused(*failure)) {
      std::string version;
      Try([&] { version = n_.OutlookVersion(); });
      // A test of the beginning, dot included: "11.0" passes, "12.0" and "9.0" do not.
      if (version.rfind("10.", 0) == 0 || version.rfind("11.", 0) == 0) {
        std::string title = runtime::kProductTitle;
        boxes_.Show(kSecurityPackageMessage, kSecurityPackageButtons, title);
      }
    }
  });
  if (!readable) return result;
  HiddenWalkStep(tracer_, 2, [&] { Try([&] { count = GetMember(hidden, "Count").ToLong(); }); });
  if (count < 1) return result;

  std::string storeId;
  // Read once for the whole walk: the matches all come from this folder, and opening one takes the
  // store's ID beside its own.
  Try([&] { storeId = GetMember(request.folder, "StoreID").ToString(); });
  // Raises when the message cannot be opened, so callers wrap it in Try.
  auto openMessage = [&](const std::string& entryId) {
    return CallMember(n_.CdoSession(), "GetMessage", {Variant(entryId), Variant(storeId)});
  };

  bool rootMarker = false;
  HiddenWalkStep(tracer_, 3, [&] {
    // The short way yields one CDO message, so a request for a client item or for many matches
    // takes the walk below even for the marker.
    rootMarker = request.singleOnly && !request.asOutlookItem && request.keyField == kRootMarkerKeyField &&
                 request.keyValue.IsString() && request.keyValue.AsString() == kRootMarkerSubject;
  });
  if (rootMarker) {
    // The marker is taken by its subject; the other hidden messages are
    // not read.
    Variant marker = Variant::Nothing();
    HiddenWalkStep(tracer_, 4, [&] {
      Try([&] { marker = CallMember(hidden, "Item", {Variant(std::string(kRootMarkerSubject))}); });
    });
    // The hidden item only supplies the entry ID; the CDO message opened with it is the result. A
    // failure here leaves Nothing.
    HiddenWalkStep(tracer_, 5, [&] {
      Try([&] { result = openMessage(GetMember(marker, "EntryID").ToString()); });
    });
    return result;
  }

  auto matches = Collection::Create();
  std::optional<std::int32_t> tag;
  // The walk compares by property tag only. A key field without one skips the loop, giving Nothing
  // for a single search and an empty Collection for many.
  HiddenWalkStep(tracer_, 6, [&] { Try([&] { tag = KeyFieldTag(request.keyField); }); });
  if (tag) {
    const Variant tagValue = Variant::Long(*tag);
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant item = Variant::Nothing();
      Variant value;
      std::string entryId;
      bool read = false;
      HiddenWalkStep(tracer_, 7, [&] {
        // The three reads stand or fall together: an item that fails any of them is passed over
        // and the walk goes on.
        read = Try([&] {
          item = CallMember(hidden, "Item", {Variant::Long(i)});
          entryId = GetMember(item, "EntryID").ToString();
          // A safe item's Fields(tag) is the property's value itself.
          value = CallMember(item, "Fields", {tagValue});
        });
      });
      if (!read) continue;
      // Only array values pay for opening the CDO message; other values are compared as read.
      if (value.IsArray()) {
        // Binary and multi-valued properties compare in CDO's text form.
        HiddenWalkStep(tracer_, 8, [&] {
          read = Try([&] { value = GetMember(CallMember(openMessage(entryId), "Fields", {tagValue}), "Value"); });
        });
        if (!read) continue;
      }
      bool match = false;
      // A comparison that raises leaves `match` false, so the item counts as different.
      HiddenWalkStep(tracer_, 9, [&] { Try([&] { match = VbEquals(request.keyValue, value, false); }); });
      if (!match) continue;
      // The first match ends a single search even when it cannot be opened: the result is then
      // Nothing and later items are not tried.
      if (request.singleOnly) {
        if (request.asOutlookItem) {
          HiddenWalkStep(tracer_, 10, [&] {
            Try([&] {
              result = CallMember(n_.NameSpace(), "GetItemFromID", {Variant(entryId), Variant(storeId)});
            });
          });
        } else {
          HiddenWalkStep(tracer_, 11, [&] { Try([&] { result = openMessage(entryId); }); });
        }
        return result;
      }
      // A match that fails to open is left out alone, so the Collection may hold fewer entries
      // than there were matches.
      HiddenWalkStep(tracer_, 12, [&] {
        Try([&] {
          matches->Add(request.asOutlookItem
                           ? CallMember(n_.MAPIUtils(), "GetItemFromID", {Variant(entryId), Variant(storeId)})
                           : openMessage(entryId));
        });
      });
    }
  }
  // A single search that comes this far met no match, so `result` is still Nothing.
  if (request.singleOnly) return result;
  return Variant(matches);
}

}  // namespace qv::links
