#include "addin/links/system_links.h"

#include "addin/links/item_identity.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

bool SystemLinksIsSet(const Variant& v) { return v.IsObject() && v.AsObject() != nullptr; }

}  // namespace

bool HasSystemLinks(runtime::FolderAliases& aliases, const Variant& item, bool skipUsers) {
  if (!SystemLinksIsSet(item)) return false;
  Variant links = ValueOr([&] { return GetMember(item, "Links"); }, Variant::Nothing());
  const long count = ValueOr([&] { return static_cast<long>(GetMember(links, "Count").ToLong()); }, 0L);
  for (long i = 1; i <= count; ++i) {
    const std::string alias = ValueOr(
        [&] {
          Variant linked = GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item");
          if (!SystemLinksIsSet(linked)) return std::string();
          return aliases.GetAliasByFolder(GetMember(linked, "Parent"));
        },
        std::string());
    if (alias.empty() || vb::Left(alias, 1) == "[") continue;
    if (skipUsers && alias == "Users") continue;
    return true;
  }
  return false;
}

bool HasSMTPAddress(modQVL::ExecutionLog& tracer, const Variant& mail) {
  if (!SystemLinksIsSet(mail)) return false;
  bool save = false;
  Variant safe = ValueOr([&] { return SafeItem(tracer, mail, save); }, Variant::Nothing());
  if (!SystemLinksIsSet(safe)) return false;
  Variant recipients = ValueOr([&] { return GetMember(safe, "Recipients"); }, Variant::Nothing());
  const long count = ValueOr([&] { return static_cast<long>(GetMember(recipients, "Count").ToLong()); }, 0L);
  for (long i = 1; i <= count; ++i) {
    // An entry that cannot be read may well be an Internet address.
    if (Holds([&] {
          Variant entry = GetMember(CallMember(recipients, "Item", {Variant::Long(i)}), "AddressEntry");
          return GetMember(entry, "Type").ToString() == "SMTP";
        }))
      return true;
  }
  return false;
}

}  // namespace qv::links
