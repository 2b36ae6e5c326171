#include "addin/inspectors/common_save_handler.h"

#include <optional>

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::inspectors {

namespace {

constexpr const char* kSaveModule = "modQVL";
constexpr const char* kSaveProcedure = "CommonSaveEventHandler";
constexpr std::int32_t kSaveTextProperty = 1;  // olText
constexpr std::int32_t kSaveTextFieldClass = 8;  // CDO's vbString

// Someone else saved the item after this object read it.
bool SaveIsConflict(const AutomationError& e) { return vb::Like(e.Description(), "*message has been changed*"); }

bool SaveCannotPost(const AutomationError& e) {
  return vb::Like(e.Description(), "*cannot post this form to this public folder*");
}

// The wording of the client's refusal of a custom form in a public folder,
// which a save with the folder's own form may overcome.
bool SaveFormRefused(const AutomationError& e) {
  return vb::Like(e.Description(), "You cannot post this form to this public folder. See the public folder contact*");
}

bool SaveRequiredFieldMissing(const AutomationError& e) {
  return vb::Like(vb::LCase(e.Description()), "unable to save this item*");
}

}  // namespace

void CommonSaveHandler::Resolve(const Variant& itemClass, SaveCall& call) {
  const std::string type = itemClass.HoldsObject() ? vb::LCase(itemClass.AsObject()->TypeName()) : std::string();
  if (vb::Like(type, "cls*")) {
    call.wrapper = itemClass;
    call.item = runtime::RequireAddinObject<runtime::WrapperFace>(itemClass).ClassItem();
  } else {
    call.item = itemClass;
    bool anyKey = false;
    call.wrapper = n_.inspectors.GetItemClassFromItem(itemClass, anyKey, n_.identity);
  }
  // Used only by the retry after a conflict, which hands them to the write.
  call.changes = Variant(ObjectPtr(Collection::Create()));
  auto* wrapper = runtime::AsAddinObject<runtime::WrapperFace>(call.wrapper);
  if (wrapper && wrapper->Answers(runtime::WrapperMember::FieldChanges)) {
    Variant pending = wrapper->FieldChanges();
    if (pending.HoldsObject()) call.changes = pending;
  }
}

bool CommonSaveHandler::CommonSaveEventHandler(const Variant& itemClass, bool& retry) {
  modQVL::TraceScope trace(n_.tracer, kSaveModule, kSaveProcedure);
  SaveCall call;
  bool noExplorer = false;
  bool outside = false;
  auto failed = CaughtError([&] {
    // With no explorer left the client is closing its windows: an item
    // window closing then must not be saved behind the user's back.
    if (GetMember(GetMember(n_.objects.Application, "Explorers"), "Count").ToLong() == 0) {
      noExplorer = true;
      return;
    }
    Resolve(itemClass, call);
    // A wrapper with an empty alias: an item outside the system folders.
    auto* wrapper = runtime::AsAddinObject<runtime::WrapperFace>(call.wrapper);
    outside = wrapper && wrapper->Answers(runtime::WrapperMember::Alias) && wrapper->Alias().empty();
    if (outside) CallMember(call.item, "Save");
  });
  if (noExplorer) return false;
  if (failed) return SaveAfterError(call, *failed, retry);
  if (outside) return true;
  return SaveSystemItem(call, retry);
}

bool CommonSaveHandler::SaveSystemItem(SaveCall& call, bool& retry) {
  retry = true;
  auto failed = CaughtError([&] { CallMember(call.item, "Save"); });
  if (!failed) return true;

  const bool conflict = SaveIsConflict(*failed);
  Variant wrapper = Variant::Nothing();
  Try([&] {
    bool anyKey = false;
    wrapper = n_.inspectors.GetItemClassFromItem(call.item, anyKey, n_.identity);
  });
  // A stored item nobody has open keeps at least the product's fields - but
  // not over a newer save of someone else, which a conflict means.
  if (!conflict && !wrapper.HoldsObject() && !runtime::StoredEntryID(call.item).empty()) CopyProductFields(call.item);

  if (SaveCannotPost(*failed)) {
    runtime::ShowStandardError(n_.boxes, kSaveProcedure, *failed);
  } else if (SaveRequiredFieldMissing(*failed)) {
    runtime::ShowMessage(n_.boxes, kSaveRequiredFieldsMessage, win::mb::Exclamation);
  } else if (conflict) {
    ReportConflict();
  }
  return false;
}

bool CommonSaveHandler::SaveAfterError(SaveCall& call, AutomationError error, bool& retry) {
  for (;;) {
    if (SaveIsConflict(error)) return RetryAfterConflict(call, retry);
    if (!SaveFormRefused(error) || call.formReset || !call.item.HoldsObject()) break;
    // The folder's own form instead of the custom one, and the save again.
    call.formReset = true;
    auto reset = CaughtError([&] {
      const std::string messageClass = n_.stores.GetFolderMessageClass(GetMember(call.item, "Parent"));
      LetMember(call.item, "MessageClass", Variant(messageClass));
    });
    if (reset) break;
    auto again = CaughtError([&] { CallMember(call.item, "Save"); });
    if (!again) return true;
    error = *again;
  }
  runtime::ShowStandardError(n_.boxes, kSaveProcedure, error);
  return false;
}

bool CommonSaveHandler::RetryAfterConflict(SaveCall& call, bool& retry) {
  if (!retry || !call.item.HoldsObject()) {
    ReportConflict();
    return false;
  }
  retry = false;
  Variant target = call.wrapper.HoldsObject() ? call.wrapper : call.item;
  const Variant folder = Variant::Nothing();
  bool raiseEvents = false;
  bool written = false;
  Try([&] { written = n_.writer.CommonWriteEventHandler(target, folder, call.changes, raiseEvents); });
  if (!written) {
    ReportConflict();
    return false;
  }
  auto again = CaughtError([&] { CallMember(call.item, "Save"); });
  if (!again) return true;
  if (SaveCannotPost(*again)) {
    runtime::ShowStandardError(n_.boxes, kSaveProcedure, *again);
  } else if (SaveIsConflict(*again)) {
    ReportConflict();
  }
  return false;
}

void CommonSaveHandler::CopyProductFields(const Variant& item) {
  Variant message = Variant::Nothing();
  Try([&] { message = n_.stores.OutlookItem2MAPIMessage(item, std::string()); });
  if (!message.HoldsObject()) return;
  Variant fields = Variant::Nothing();
  if (!Try([&] { fields = GetMember(message, "Fields"); })) return;
  Try([&] {
    Variant properties = GetMember(item, "UserProperties");
    const std::int32_t count = GetMember(properties, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Try([&] {
        Variant property = CallMember(properties, "Item", {Variant(i)});
        if (GetMember(property, "Type").ToLong() != kSaveTextProperty) return;
        const std::string name = GetMember(property, "Name").ToString();
        if (!vb::Like(vb::LCase(name), kSaveProductFieldPattern)) return;
        CallMember(fields, "Add", {Variant(name), Variant::Long(kSaveTextFieldClass), GetMember(property, "Value")});
      });
    }
  });
  Try([&] { CallMember(fields, "Add", {Variant::Long(kSavePrCompanyName), GetMember(item, "CompanyName")}); });
  Try([&] { CallMember(message, "Update"); });
}

void CommonSaveHandler::ReportConflict() { runtime::ShowMessage(n_.boxes, kSaveConflictMessage, win::mb::Exclamation); }

bool CommonSaveHandler::ItemWasSaved(const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, kSaveModule, "ItemWasSaved");
  // A Saved that cannot be read counts as not saved: the save decides.
  if (!Holds([&] { return !GetMember(item, "Saved").ToBool(); })) return true;
  bool retry = false;
  return CommonSaveEventHandler(item, retry);
}

}  // namespace qv::inspectors
