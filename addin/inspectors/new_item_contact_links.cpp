/*
 * Gives an unsaved item its contact links along one of two paths, picked by the text of its body:
 * the contacts selected in the active explorer, or the items already in its Links. The steps for
 * each contact or link run in Try blocks, so one that fails does not keep the next from being
 * handled.
 */
#include "addin/inspectors/new_item_contact_links.h"

#include <string>

#include "addin/runtime/entry_ids.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

namespace {

std::string NewLinksTypeName(const Variant& v) { return v.HoldsObject() ? v.AsObject()->TypeName() : std::string(); }

}  // namespace

void NewItemContactLinks::LinkNewItemFromContacts(const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, "ThisOutlookSession", "LinkNewItemFromContacts");
  // A saved item got its links when it was made.
  if (!runtime::StoredEntryID(item).empty()) return;
  if (!HasMember(item, "Body")) return;

  std::string body;
  Try([&] {
    bool save = false;
    body = GetMember(n_.identity.SafeItem(item, save), "Body").ToString();
  });
  // A body that could not be read is still empty here, matches neither pattern and so takes the
  // Links path.
  if (vb::Like(body, "*Full Name*") || vb::Like(body, "*E-mail*")) {
    LinkSelectedContacts(item);
  } else {
    LinkPrimaryOfLinks(item);
  }
}

void NewItemContactLinks::LinkSelectedContacts(const Variant& item) {
  Variant selection = Variant::Nothing();
  Try([&] { selection = GetMember(GetMember(n_.objects.Application, "ActiveExplorer"), "Selection"); });
  const std::int32_t count = ValueOr([&] { return GetMember(selection, "Count").ToLong(); }, 0);
  const bool isMail = NewLinksTypeName(item) == "MailItem";
  for (std::int32_t i = 1; i <= count; ++i) {
    Variant contact = Variant::Nothing();
    Try([&] { contact = CallMember(selection, "Item", {Variant::Long(i)}); });
    if (NewLinksTypeName(contact) != "ContactItem") continue;

    Try([&] { n_.linking.AddLink(item, contact); });
    if (!isMail) {
      Try([&] {
        bool save = false;
        Variant safe = n_.identity.SafeItem(contact, save);
        // These returns leave only the lambda: a contact without an address still gives its
        // primary links below.
        if (!safe.HoldsObject() || GetMember(safe, "Email1Address").ToString().empty()) return;
        if (!HasMember(item, "Recipients")) return;
        n_.recipients.AddContactRecipient(item, contact);
        n_.pump.DoEvents(Variant::Missing());
      });
    }
    Try([&] { n_.linking.AddPrimaryLinks(item, contact); });
  }
}

void NewItemContactLinks::LinkPrimaryOfLinks(const Variant& item) {
  Variant links = Variant::Nothing();
  Try([&] { links = GetMember(item, "Links"); });
  // The count is fixed before the loop, so links added while it runs do not lengthen it.
  const std::int32_t count = ValueOr([&] { return GetMember(links, "Count").ToLong(); }, 0);
  for (std::int32_t i = 1; i <= count; ++i) {
    Try([&] {
      Variant linked = GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item");
      n_.linking.AddPrimaryLinks(item, linked);
    });
  }
}

}  // namespace qv::inspectors
