#include "platform/redemption/safeitem.h"

#include "platform/mapi/errors.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mime/internet_message.h"
#include "platform/redemption/addressentry.h"
#include "platform/redemption/message_members.h"

namespace qv::redemption {

namespace tags = mapi::tags;

namespace {

// Import's file types.
constexpr std::int32_t kImportMessageFile = 3;        // olMSG
constexpr std::int32_t kImportInternetMessage = 1024;  // olRFC822

std::string RecipientNames(mapi::Message& m, mapi::RecipientType type) {
  std::string out;
  for (const auto& r : m.RecipientRows()) {
    auto t = r.Get(tags::PR_RECIPIENT_TYPE);
    if (!t || t->Int() != type) continue;
    auto n = r.Get(tags::PR_DISPLAY_NAME);
    if (!out.empty()) out += "; ";
    out += n ? n->Str() : std::string();
  }
  return out;
}

}  // namespace

void SafeItem::SetItem(const Variant& item) {
  mapi::MessagePtr m = mapi::MessageOf(item);
  if (!m) mapi::Fail(mapi::err::INVALID_PARAMETER, "Item must be a message of the store");
  item_ = item;
  message_ = std::move(m);
}

mapi::MessagePtr SafeItem::Msg() const {
  if (!message_) mapi::Fail(mapi::err::NOT_INITIALIZED, "the safe item has no Item");
  return message_;
}

std::shared_ptr<mapi::Profile> SafeItem::GetProfile() const { return ProfileFor(nullptr, provider_); }

mapi::PropTag SafeItem::GetIDsFromNames(const Variant& set, const Variant& name, bool create) const {
  return IdFromName(*Msg()->GetStore(), set, name, create);
}

Variant SafeItem::Field(mapi::PropTag tag) const { return ReadField(*mapi::TargetOf(Msg()), tag); }

const MemberTable& SafeItem::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.ObjectProperty<SafeItem>(
        "Item", [](SafeItem& s) { return s.item_; }, [](SafeItem& s, const Variant& v) { s.SetItem(v); });
    AddMessageMembers<SafeItem>(t);
    t.Property<SafeItem>("HTMLBody", [](SafeItem& s) {
      auto v = s.Msg()->Get(tags::PR_HTML);
      return Variant(v ? std::string(v->Bin().begin(), v->Bin().end()) : std::string());
    });
    t.Property<SafeItem>("To", [](SafeItem& s) { return Variant(RecipientNames(*s.Msg(), mapi::MAPI_TO)); });
    t.Property<SafeItem>("CC", [](SafeItem& s) { return Variant(RecipientNames(*s.Msg(), mapi::MAPI_CC)); });
    t.Property<SafeItem>("BCC", [](SafeItem& s) { return Variant(RecipientNames(*s.Msg(), mapi::MAPI_BCC)); });
    t.Property<SafeItem>("Recipients", [](SafeItem& s) {
      return Variant(std::make_shared<SafeRecipients>(s.GetProfile(), s.Msg()));
    });
    t.Method<SafeItem>("SaveAs", [](SafeItem& s, Args& a) {
      ArgCount(a, 1, 2, "SaveAs");
      s.Msg()->SaveAsFile(a[0].ToString());
      return Variant();
    });
    // Import(path[, type]): the platform's own message file (3, olMSG, the
    // default) or an Internet message file (1024, olRFC822) read with the
    // same reader as received mail.
    t.Method<SafeItem>("Import", [](SafeItem& s, Args& a) {
      ArgCount(a, 1, 2, "Import");
      const std::int32_t type = a.size() > 1 && !a[1].IsMissing() ? a[1].ToLong() : kImportMessageFile;
      if (type == kImportInternetMessage) {
        const mime::MessageFile mail = mime::ReadMessageFile(a[0].ToString());
        auto profile = s.GetProfile();
        if (!profile) mapi::Fail(mapi::err::INVALID_PARAMETER, "The item belongs to no profile");
        mime::WriteMessageContent(*s.Msg(), *profile, mail);
        return Variant();
      }
      // Only read: the file is copied from, never opened for work.
      mapi::MessagePtr file = mapi::Message::ReadFromFile(a[0].ToString());
      file->CopyContentInto(*s.Msg());
      return Variant();
    });
    return t;
  }();
  return table;
}

bool SafeItem::Own(std::string_view name) const { return Members().Find(name) != nullptr; }

Variant SafeItem::Get(std::string_view name, Args& args) {
  if (Own(name) || item_.IsEmpty()) return Object::Get(name, args);
  return item_.AsObject()->Get(name, args);
}

void SafeItem::Let(std::string_view name, Args& args, const Variant& value) {
  if (Own(name) || item_.IsEmpty()) return Object::Let(name, args, value);
  item_.AsObject()->Let(name, args, value);
}

void SafeItem::Set(std::string_view name, Args& args, const Variant& value) {
  if (Own(name) || item_.IsEmpty()) return Object::Set(name, args, value);
  item_.AsObject()->Set(name, args, value);
}

const Member* SafeItem::FindMember(std::string_view name) const {
  if (const Member* own = Members().Find(name)) return own;
  return item_.IsObject() && item_.AsObject() ? item_.AsObject()->FindMember(name) : nullptr;
}

}  // namespace qv::redemption
