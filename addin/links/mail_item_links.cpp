/*
 * Sends one mail, or each member of a collection, to the mail linking and counts those that got
 * through. LinkMailItems chooses between the two by type name; LinkOne converts and links a member
 * inside its own Try, so a failure costs only that member.
 */
#include "addin/links/mail_item_links.h"

#include <string>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

// "MailItem" matches "*Item" and is linked alone; "Items" and "Selection" do not match and are
// read as collections.
bool MailItemLinksIsSingle(const Variant& items) {
  const std::string type = TypeNameOf(items);
  return type == "Message" || vb::Like(type, "*Item");
}

}  // namespace

std::int32_t MailItemLinks::LinkMailItems(const Variant& items, bool linkItemsOnly) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "LinkMailItems");
  if (!n_.objects.ClientObject.HoldsObject()) return 0;
  if (!items.HoldsObject()) return 0;
  if (MailItemLinksIsSingle(items)) return LinkOne(items, linkItemsOnly) ? 1 : 0;
  // Positions run to the collection's own count: a long selection is
  // linked to its end.
  const std::int64_t count =
      ValueOr([&] { return static_cast<std::int64_t>(GetMember(items, "Count").ToLong()); }, std::int64_t{0});
  // A Count that cannot be read is 0, so the loop below does not run.
  std::int32_t linked = 0;
  for (std::int64_t i = 1; i <= count; ++i) {
    const Variant member =
        ValueOr([&] { return CallMember(items, "Item", {Variant::Long(static_cast<std::int32_t>(i))}); }, Variant());
    if (LinkOne(member, linkItemsOnly)) ++linked;
  }
  return linked;
}

bool MailItemLinks::LinkOne(const Variant& member, bool linkItemsOnly) {
  if (!member.HoldsObject()) return false;
  return Try([&] {
    Variant mail = member;
    if (TypeNameOf(mail) == "Message") mail = n_.items.MapiMessage2OutlookItem(mail);
    if (!mail.HoldsObject()) Raise(err::ObjectNotSet, "LinkMailItems", "The message has no client item");
    n_.mail.LinkIncomingMail(mail, true, linkItemsOnly);
  });
}

}  // namespace qv::links
