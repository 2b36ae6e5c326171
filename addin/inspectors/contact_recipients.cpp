#include "addin/inspectors/contact_recipients.h"

#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv::inspectors {

namespace {

// OlMailRecipientType olTo.
constexpr std::int32_t kRecipientTo = 1;

bool RecipientIsContactItem(const Variant& v) {
  return v.HoldsObject() && v.AsObject()->TypeName() == "ContactItem";
}

Variant RecipientSafeItem(const char* progId, const Variant& item) {
  Variant safe(CreateObject(progId));
  Args none;
  Target(safe).Set("Item", none, item);
  return safe;
}

}  // namespace

void ContactRecipients::AddContactRecipient(const Variant& item, const Variant& contact) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "AddContactRecipient");
  if (!RecipientIsContactItem(contact)) return;
  auto failed = CaughtError([&] {
    Variant safeContact = RecipientSafeItem("Redemption.SafeContactItem", contact);
    if (GetMember(safeContact, "Email1Address").ToString().empty()) return;
    // Only a contact of the folder set (a system folder) becomes a recipient.
    if (n_.folders.GetAliasByFolder(GetMember(contact, "Parent")).empty()) return;
    const std::string address = n_.addresses.GetSMTPAddress(safeContact);
    // An address that cannot be had would only add a recipient that never
    // resolves.
    if (address.empty()) return;
    Variant safeItem = RecipientSafeItem("Redemption.SafeMailItem", item);
    Variant recipients = GetMember(safeItem, "Recipients");
    // An item opened again (a post's Open runs at every opening) would
    // otherwise collect the same recipient once per opening.
    const std::int32_t count = GetMember(recipients, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant present = CallMember(recipients, "Item", {Variant::Long(i)});
      if (EqualsNoCase(GetMember(present, "Address").ToString(), address)) return;
    }
    Variant recipient = CallMember(recipients, "Add", {Variant(address)});
    LetMember(recipient, "Type", Variant::Long(kRecipientTo));
    CallMember(recipients, "ResolveAll");
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "AddContactRecipient", *failed);
}

}  // namespace qv::inspectors
