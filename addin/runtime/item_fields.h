#pragma once
// Item field access: the one place where the add-in reads and writes a named
// field of an item. A field is a user property, a built-in property reached
// by name, a named property of PS_PUBLIC_STRINGS, a property given by its tag
// number, or a CDO field ("{set}name"). Fields the mail client's object-model
// guard watches are read through a safe item instead (SecureField,
// SafeFieldValue).
//
// Items are late-bound objects of any face of the store: mail-client items,
// CDO messages ("Message") and safe items. What field access needs of its
// neighbours - the store session's MAPIUtils and the CDO message of an item
// (StoreAccess), an item's safe item and search key (ItemIdentity), the
// wrapper an item is open in (OpenItems) and the user-property prefix
// (FieldPrefix) - and the product's box for the standard error report are
// handed to ItemFields when the session builds it.
//
// Every operation but GetStringPropertyTag traces its entry and exit under
// the module "modQVL". None of them raises: failed steps are passed over as
// each operation describes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/folder_field_run.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/store_access.h"
#include "platform/automation/variant.h"
#include "platform/mapi/proptags.h"

namespace qv::redemption {
class MAPIUtils;
class SafeItem;
}

namespace qv::modQVL {

// PS_PUBLIC_STRINGS, the property set field names are resolved in.
inline constexpr const char* kPublicStrings = "{00020329-0000-0000-C000-000000000046}";
// CDO names of a contact's first e-mail address and its FileAs.
inline constexpr const char* kEmail1AddressField = "0x8083{0420060000000000C000000000000046}";
inline constexpr const char* kFileAsField = "0x8005{0420060000000000C000000000000046}";
// The field of mail items that never goes through the named-property path.
inline constexpr const char* kMailIdField = "qve-mailid";
inline constexpr std::int32_t kPR_BODY = 0x1000001E;
inline constexpr std::int32_t kPT_STRING8 = 0x001E;
// User-property types (OlUserPropertyType).
inline constexpr std::int32_t olText = 1;
inline constexpr std::int32_t olKeywords = 11;

// Whether the mail client's object-model guard watches the field (any case):
// "owner", "to", "cc", "bcc", "receivedbyname", "sendername", "body",
// "netmeetingalias", names containing "email", "recipient", "organizer",
// "attendee", "resource", "referredby" or "contactnames", and "contacts" of a
// task item.
bool SecureField(modQVL::ExecutionLog& tracer, const std::string& name, const Variant& item);

// True when the item ID is exactly 32 characters long.
bool IsItemIDNew(modQVL::ExecutionLog& tracer, const std::string& itemId);

// Always True.
bool CanAddCommandBars(modQVL::ExecutionLog& tracer, const Variant& item);

// Whether the item has the user property; True at once for a mail-like item
// (type name containing "Mail"). With `create` the property is added (to the
// folder's fields too unless `itemOnly`), and the item keeps its message
// class.
bool FormFieldExists(modQVL::ExecutionLog& tracer, const Variant& item, const std::string& name, std::int32_t type,
                     bool& create, bool& itemOnly);
bool FormFieldExists(modQVL::ExecutionLog& tracer, const Variant& item, const std::string& name,
                     std::int32_t type = olText, bool&& create = false, bool&& itemOnly = false);

// Writes a CDO field of a CDO message: by tag (added when missing), by
// "{set}name", or by name as a named property of PS_PUBLIC_STRINGS typed as
// the value is (`type` does not change that). A one-element array whose only
// element is Empty is written holding the empty text. Nothing is saved.
void WriteMapiField(modQVL::ExecutionLog& tracer, const Variant& message, const std::string& name, const Variant& value,
                    std::int32_t type);

}  // namespace qv::modQVL

namespace qv::runtime {

class ItemFields {
 public:
  // `shared`: other users' commits, which end what a run of writes keeps.
  ItemFields(StoreAccess& store, ItemIdentity& identity, OpenItems& openItems, FieldPrefix& prefix,
             MessageBoxes& boxes, modQVL::ExecutionLog& tracer, const SharedChanges* shared = nullptr)
      : store_(store),
        identity_(identity),
        openItems_(openItems),
        prefix_(prefix),
        boxes_(boxes),
        tracer_(tracer),
        fieldRun_(shared) {}

  // While a run lasts, WriteUserProperty adds a property new to its item to
  // the folder's fields only when the run does not know the folder's list
  // to hold it already (folder_field_run.h).
  FolderFieldRun& FieldRun() { return fieldRun_; }

  // The value of a field by name (Empty or the empty text when there is none).
  // A guarded field is read through a safe item; on a mail item a named
  // property of that name wins; then the user property, then the item's own
  // property. When `mapiFallback` is True and nothing was found, the message's
  // MAPI property is read (MAPIFieldValue). A mail item whose named property is
  // empty sets the caller's `mapiFallback` to False.
  Variant FormFieldValue(const Variant& item, const std::string& name, bool& mapiFallback);
  // With a switch given as a value (the caller keeps no variable).
  Variant FormFieldValue(const Variant& item, const std::string& name, bool&& mapiFallback = true);

  // Writes a user property (type 0 is olText); on a mail item the value goes to
  // the named property first. Nothing is saved. An unexpected failure ends the
  // write quietly.
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value, std::int32_t type = 0);

  // Writes the item's own property of that name, else its user property.
  void WriteOutlookField(const Variant& item, const std::string& name, const Variant& value);

  // A MAPI property of an item or CDO message: "BODY" (any case) is PR_BODY
  // (`type` receives the Type of the message's field of that name), a numeric
  // name is a tag (binary values as upper-case hex text, empty for fewer than
  // two bytes), a name beginning with "{" a CDO field, any other name a named
  // property of PS_PUBLIC_STRINGS. A mail-client item other than a mail item
  // is read as its CDO message (`storeId`, when empty, receives its store).
  Variant MAPIFieldValue(const Variant& item, const std::string& name, std::string& storeId, std::int32_t& type);
  Variant MAPIFieldValue(const Variant& item, const std::string& name);

  // While the returned holder lives, the CDO message MAPIFieldValue and
  // MAPIFieldExists read for this mail-client item is opened once and kept,
  // as it stood then, and so are the safe item they read it through and the
  // tags of the names they look up: for a caller reading many fields of one
  // item (or CDO message) that it does not write meanwhile (a recordset row,
  // a folder-location message). Holders nest; the innermost item counts.
  std::shared_ptr<void> HoldMessageOf(const Variant& item);

  // Whether the message (a mail-client item is read as its CDO message) has a
  // value for the named property of PS_PUBLIC_STRINGS. An unexpected failure
  // before the read is reported with the standard error report.
  bool MAPIFieldExists(const Variant& item, const std::string& name);

  // The tag of the PT_STRING8 named property of PS_PUBLIC_STRINGS that the
  // name maps to in the item's store, mapping the name when it is new; 0 when
  // it cannot be had. Not traced.
  std::int32_t GetStringPropertyTag(const Variant& item, const std::string& name);

  // The field (a name or a tag) read through a safe item of the item (the item
  // itself when it is one); binary values as hexadecimal text.
  Variant SafeFieldValue(const Variant& item, const Variant& field);

  // Whether a late-bound object answers a member of that name (a guarded name
  // is asked of the item's safe item). The member is looked up, never read or
  // called.
  bool PropertyExists(const Variant& object, const std::string& name);

  // The number of links in the item's link list ("<prefix>Links"), leaving out
  // the item's own search key.
  std::int16_t CountOfQVLinks(const Variant& item);

 private:
  // The neighbours' answers; a neighbour that fails gives Nothing or the
  // empty text, as a step of field access that fails is passed over.
  std::shared_ptr<redemption::MAPIUtils> Utils();
  Variant MapiObjectOf(const Variant& item, std::string& storeId);
  Variant SafeItemOf(const Variant& item, bool& save);
  std::string SearchKeyOf(const Variant& item);
  bool OpenInWrapper(const Variant& item);
  std::int32_t ExistingStringPropertyTag(const Variant& item, const std::string& name);
  // The safe item `message` (the item's CDO message, or the item) is read
  // through, and the tag of a name of PS_PUBLIC_STRINGS in it: made and
  // looked up once while the item is held.
  std::shared_ptr<redemption::SafeItem> SafeItemReading(const Variant& item, const Variant& message);
  mapi::PropTag PublicStringsTagIn(const Variant& item, const redemption::SafeItem& safe, const std::string& name);
  void SubjectFromWordMailCaption(const Variant& item);

  // The message of HoldMessageOf's item, once opened, and what reading it
  // made: the safe item bound to `safeSource` and the tags of the names
  // looked up in its store (only those found: a name missing now may be
  // mapped by another connection before the next look).
  struct HeldMessage {
    std::shared_ptr<Object> item;
    Variant message;
    std::string storeId;
    std::shared_ptr<Object> safeSource;
    std::shared_ptr<redemption::SafeItem> safe;
    std::unordered_map<std::string, mapi::PropTag> tags;
    HeldMessage* outer = nullptr;
  };
  HeldMessage* HeldFor(const Variant& item) const {
    return held_ != nullptr && item.HoldsObject() && held_->item == item.AsObject() ? held_ : nullptr;
  }

  StoreAccess& store_;
  HeldMessage* held_ = nullptr;
  ItemIdentity& identity_;
  OpenItems& openItems_;
  FieldPrefix& prefix_;
  MessageBoxes& boxes_;
  modQVL::ExecutionLog& tracer_;
  FolderFieldRun fieldRun_;
};

}  // namespace qv::runtime
