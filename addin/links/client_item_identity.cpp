/*
 * Gives scripts one family of members over three session objects: item conversions, field values
 * and the removal of message forms. Each member reads its optional arguments leniently, tests the
 * pointer of the object it needs and forwards the call. The three pointers sit in one link shared
 * with the registered functions. The destructor clears them all, after which the members answer
 * Nothing, Empty or the empty text according to their kind.
 */
#include "addin/links/client_item_identity.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

// An optional text argument; the empty text when it is missing or is no
// text.
std::string ClientIdentityText(const Args& a, std::size_t i) {
  // Set before the attempt, so a conversion that fails halfway still leaves the empty text to
  // return.
  std::string text;
  Try([&] {
    const Variant v = Arg(a, i);
    if (!v.IsMissing() && !v.IsEmpty() && !v.IsNull()) text = v.ToString();
  });
  return text;
}

// Unlike a plain conversion, this never lets a bad argument stop the call: missing, Empty, Null
// and a value that cannot be read as a boolean all give the fallback.
bool ClientIdentityFlag(const Args& a, std::size_t i, bool fallback) {
  bool flag = fallback;
  Try([&] {
    const Variant v = Arg(a, i);
    if (!v.IsMissing() && !v.IsEmpty() && !v.IsNull()) flag = v.ToBool();
  });
  return flag;
}

}  // namespace

ClientItemIdentity::ClientItemIdentity(ItemConversions& conversions, FieldValues& values, MessageFormRemoval& forms)
    : link_(std::make_shared<Link>(Link{&conversions, &values, &forms})) {}

void ClientItemIdentity::RegisterMembers(client_object::MemberTableBuilder& members) const {
  // The functions capture this local copy, not the member, because naming link_ inside them would
  // capture this object, which the table can outlive.
  std::shared_ptr<Link> link = link_;
  members.Add(kItemConversionsFamily, [link](MemberTable& t) {
    using C = ClientObject;
    t.Method<C>(
        "OutlookItem2MAPIMessage",
        [link](C&, Args& a) {
          ArgCount(a, 1, 2, "OutlookItem2MAPIMessage");
          if (!link->conversions) return Variant::Nothing();
          // Kept in a variable of its own so that the conversion can work on it and the result can
          // be copied back below.
          std::string storeId = ClientIdentityText(a, 1);
          Variant message = link->conversions->OutlookItem2MAPIMessage(a[0], storeId);
          // Written back only when the caller passed a store ID; a missing argument stays missing.
          // This has to come after the conversion, or the caller would get back the text it sent.
          if (a.size() > 1 && !a[1].IsMissing()) a[1] = Variant(storeId);
          return message;
        },
        1U << 1);
    t.Method<C>("GetItemDefaultType", [link](C&, Args& a) {
      ArgCount(a, 1, 1, "GetItemDefaultType");
      return Variant(link->conversions ? link->conversions->GetItemDefaultType(a[0]) : std::string());
    });
    t.Method<C>("GetItemFromSearchKey", [link](C&, Args& a) {
      ArgCount(a, 1, 3, "GetItemFromSearchKey");
      if (!link->conversions) return Variant::Nothing();
      // Left out, the second argument is the empty text and the third is True.
      return link->conversions->GetItemFromSearchKey(ClientIdentityText(a, 0), ClientIdentityText(a, 1),
                                                     ClientIdentityFlag(a, 2, true));
    });
    t.Method<C>("GetItemDefaultMessageClass", [link](C&, Args& a) {
      ArgCount(a, 1, 1, "GetItemDefaultMessageClass");
      return Variant(link->conversions ? link->conversions->GetItemDefaultMessageClass(a[0]) : std::string());
    });
    t.Method<C>("GetMAPIMessageFromItem", [link](C&, Args& a) {
      ArgCount(a, 1, 1, "GetMAPIMessageFromItem");
      return link->conversions ? link->conversions->GetMAPIMessageFromItem(a[0]) : Variant::Nothing();
    });
    t.Method<C>("GetFieldValue", [link](C&, Args& a) {
      ArgCount(a, 2, 2, "GetFieldValue");
      return link->values ? link->values->GetFieldValue(a[0], ClientIdentityText(a, 1)) : Variant();
    });
    t.Method<C>(
        "GetFieldValueFromItem",
        [link](C&, Args& a) {
          ArgCount(a, 2, 2, "GetFieldValueFromItem");
          return link->values ? link->values->GetFieldValueFromItem(a[0], ClientIdentityText(a, 1)) : Variant();
        },
        1U << 1);
    t.Method<C>("WriteFieldValue", [link](C&, Args& a) {
      ArgCount(a, 3, 3, "WriteFieldValue");
      // The value goes on as it came, without a conversion to text, so a date or a number keeps
      // its type up to this call.
      if (link->values) link->values->WriteFieldValue(a[0], ClientIdentityText(a, 1), a[2]);
      return Variant();
    });
    t.Method<C>("RemoveMessageForm", [link](C&, Args& a) {
      ArgCount(a, 1, 2, "RemoveMessageForm");
      if (link->forms) link->forms->RemoveMessageForm(a[0], ClientIdentityText(a, 1));
      return Variant();
    });
  });
}

ClientItemIdentity::~ClientItemIdentity() {
  // Every pointer needs clearing, since each member tests just the one it uses. A new object in
  // the link needs its own line here.
  link_->conversions = nullptr;
  link_->values = nullptr;
  link_->forms = nullptr;
}

}  // namespace qv::links
