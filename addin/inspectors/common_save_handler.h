#pragma once
// The one routine through which the product saves an item a user may have
// open (modQVL's CommonSaveEventHandler): the item wrappers' Close and Write
// events, the association helpers, the link writer and ItemWasSaved call it.
// It takes an item wrapper or a bare item, saves the item, recognises the
// errors a custom form in a public folder and a required field produce, and
// reports them in the product's words. Its answer says whether the item was
// saved, so that a caller that goes on from a save knows when it did not.
#include <cstdint>
#include <string>

#include "addin/inspectors/open_wrappers.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// The write that a save repeats before it tries once more after a conflict
// (modQVL's CommonWriteEventHandler): the folder's field attributes and the
// wrapper's pending field changes. `itemClass` is the wrapper, or the item
// when it has none; the folder is Nothing; True when the save may go on.
class SaveRetryWriter {
 public:
  virtual ~SaveRetryWriter() = default;
  virtual bool CommonWriteEventHandler(Variant& itemClass, const Variant& folder, Variant& fieldChanges,
                                       bool& raiseEvents) = 0;
};

// What the save handler reads through the stores: an item's CDO message
// (ClientObject.OutlookItem2MAPIMessage; an empty store ID means the item's
// folder's), Nothing when it cannot be opened; and the message class of a
// folder's default form (GetFolderMessageClass), empty when none is known.
class SaveHandlerStores {
 public:
  virtual ~SaveHandlerStores() = default;
  virtual Variant OutlookItem2MAPIMessage(const Variant& item, const std::string& storeId) = 0;
  virtual std::string GetFolderMessageClass(const Variant& folder) = 0;
};

struct CommonSaveNeighbours {
  // The open-wrapper collection and the search keys its lookup reads.
  InspectorSession& inspectors;
  runtime::ItemIdentity& identity;
  // The client's Application (its Explorers).
  runtime::SessionObjects& objects;
  SaveRetryWriter& writer;
  SaveHandlerStores& stores;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// Shown when a save fails because a required field is empty.
inline constexpr const char* kSaveRequiredFieldsMessage =
    "Unable to save this item. Please check that all required fields have been filled in!";
// Shown when a save fails because someone else saved the item after it was
// opened: nothing of this window's changes has been written.
inline constexpr const char* kSaveConflictMessage =
    "This item has been changed by someone else since you opened it, so your changes have not been saved. "
    "Close the item without saving, open it again and make your changes once more.";

// The user-property name pattern (in lower case) of the product's fields
// that are copied into the stored message when a save fails.
inline constexpr const char* kSaveProductFieldPattern = "qv*";
// PR_COMPANY_NAME, copied with them.
inline constexpr std::int32_t kSavePrCompanyName = 0x3A16001E;

class CommonSaveHandler {
 public:
  explicit CommonSaveHandler(const CommonSaveNeighbours& neighbours) : n_(neighbours) {}

  // Saves the item of `itemClass` (an item wrapper, "cls...", or an Outlook
  // item) and answers whether it was saved. Traced as "modQVL" /
  // "CommonSaveEventHandler".
  // - No explorer window open (the client is closing its windows): nothing
  //   is saved; False.
  // - A wrapper with an empty `Alias` (an item outside the system folders):
  //   the item is saved. A conflict ("...message has been changed...") is
  //   met once, when `retry` is True, by the write handler's work and a
  //   second save (`retry` becomes False); "You cannot post this form to
  //   this public folder. See the public folder contact..." once by giving
  //   the item its folder's default form and saving again. Any error that
  //   remains is shown in the standard form ("CommonSaveEventHandler - ..."),
  //   a conflict with the conflict message; False.
  // - Every other item (`retry` becomes True): the item is saved. When that
  //   fails, an item without an open wrapper that has been stored gets its
  //   "qv*" text user properties and its company name written straight into
  //   its stored message - unless the save failed through a conflict, which
  //   would write them over another user's changes. Then "...cannot post this
  //   form to this public folder..." shows the standard error, "Unable to
  //   save this item..." (any case) the required-fields message, a conflict
  //   the conflict message; any failure answers False.
  bool CommonSaveEventHandler(const Variant& itemClass, bool& retry);

  // True when the item is saved already (`Saved`), else whether the save
  // handler (with no retry) saved it. Traced as "modQVL" / "ItemWasSaved".
  bool ItemWasSaved(const Variant& item);

 private:
  struct SaveCall {
    Variant wrapper = Variant::Nothing();
    Variant item = Variant::Nothing();
    Variant changes = Variant::Nothing();
    bool formReset = false;
  };
  void Resolve(const Variant& itemClass, SaveCall& call);
  bool SaveSystemItem(SaveCall& call, bool& retry);
  bool SaveAfterError(SaveCall& call, AutomationError error, bool& retry);
  bool RetryAfterConflict(SaveCall& call, bool& retry);
  void CopyProductFields(const Variant& item);
  void ReportConflict();

  CommonSaveNeighbours n_;
};

}  // namespace qv::inspectors
