#include "addin/inspectors/new_contact_mail_link.h"

#include <algorithm>
#include <string>

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::mod2007 {

namespace {

constexpr std::int32_t kLinkContactClass = 40;  // olContact

bool LinkSameObject(const Variant& a, const Variant& b) {
  return a.HoldsObject() && b.HoldsObject() && a.AsObject() == b.AsObject();
}

}  // namespace

std::vector<Variant> NewContactMailLink::ExplorerWrappersNow() {
  std::vector<Variant> wrappers;
  Try([&] {
    Variant list = n_.explorers.ExplorerList();
    const std::int32_t count = GetMember(list, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) wrappers.push_back(CallMember(list, "Item", {Variant(i)}));
  });
  return wrappers;
}

void NewContactMailLink::CloseExplorerOpenedMeanwhile(const std::vector<Variant>& before) {
  // Only a window registered while this ran can be one opened for it: the
  // user's own windows, the default one first, are never closed here.
  const std::vector<Variant> now = ExplorerWrappersNow();
  if (now.size() < 2) return;
  const Variant& last = now.back();
  if (std::any_of(before.begin(), before.end(), [&](const Variant& w) { return LinkSameObject(w, last); })) return;
  Try([&] { CallMember(runtime::RequireAddinObject<runtime::WrapperFace>(last).GetExplorerObject(), "Close"); });
}

void NewContactMailLink::LinkMailToNewContact(const Variant& contact) {
  const std::vector<Variant> explorersBefore = ExplorerWrappersNow();

  n_.pump.DoEvents();
  if (!contact.HoldsObject()) return;
  if (!ValueOr([&] { return GetMember(contact, "Class").ToLong() == kLinkContactClass; }, false)) return;
  if (runtime::StoredEntryID(contact).empty()) return;
  const std::string user1 = ValueOr([&] { return GetMember(contact, "User1").ToString(); }, std::string());
  if (user1.empty()) return;

  n_.pump.DoEvents();
  const std::size_t split = user1.find(';');
  if (split == std::string::npos) return;
  Variant mail = Variant::Nothing();
  Try([&] {
    Variant ns = CallMember(n_.objects.Application, "GetNamespace", {Variant("MAPI")});
    mail = CallMember(ns, "GetItemFromID", {Variant(user1.substr(0, split)), Variant(user1.substr(split + 1))});
  });
  if (!mail.HoldsObject()) return;
  if (!ValueOr([&] { return vb::Like(GetMember(mail, "MessageClass").ToString(), "IPM.Note*"); }, false)) return;

  n_.pump.DoEvents();
  CloseExplorerOpenedMeanwhile(explorersBefore);

  // The reference in User1 goes only once the link it asks for is made and
  // stored with the e-mail: a link that failed is tried again at the next
  // close.
  n_.pump.DoEvents();
  if (!Try([&] { n_.linking.AddLink(mail, contact); })) return;
  Try([&] { n_.linking.AddPrimaryLinks(mail, contact); });
  Try([&] { n_.links.LinkUsers(mail); });
  if (!ValueOr([&] { return GetMember(mail, "Saved").ToBool(); }, false) &&
      !Try([&] { CallMember(mail, "Save"); })) {
    return;
  }

  n_.pump.DoEvents();
  Try([&] { LetMember(contact, "User1", Variant("")); });
  Try([&] { CallMember(contact, "Save"); });
}

}  // namespace qv::mod2007
