#include "platform/redemption/mapiutils.h"

#include "platform/automation/progid.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/source.h"
#include "platform/mapi/store.h"
#include "platform/redemption/addressentry.h"
#include "platform/redemption/mapifolder.h"
#include "platform/redemption/mapitable.h"
#include "platform/redemption/messageitem.h"
#include "platform/redemption/safeinspector.h"
#include "platform/redemption/safeitem.h"
#include "platform/redemption/values.h"

namespace qv::redemption {

std::shared_ptr<mapi::Profile> MAPIUtils::ProfileFor(const std::shared_ptr<mapi::Profile>& bound,
                                                     const ProfileProvider& provider) {
  return redemption::ProfileFor(bound, provider);
}

namespace {

mapi::Store& StoreOf(const Variant& obj) {
  if (auto m = mapi::MessageOf(obj)) return *m->GetStore();
  if (auto f = mapi::FolderOf(obj)) return *f->GetStore();
  mapi::Fail(mapi::err::INVALID_PARAMETER, "the object stands for no MAPI message or folder");
}

std::string ArrToString(const Variant& v) {
  if (v.IsEmpty() || v.IsNull()) return "";
  mapi::Bytes b;
  if (v.IsArray() && mapi::VariantToBytes(v, b)) return mapi::ToHex(b);
  if (v.IsString() && mapi::TryFromHex(v.AsString(), b)) return mapi::ToHex(b);
  Raise(qv::err::TypeMismatch, "MAPIUtils", "HrArrToString needs a byte array");
}

}  // namespace

Variant MAPIUtils::HrGetOneProp(const Variant& object, mapi::PropTag tag) const {
  std::optional<Variant> v = FindOneProp(object, tag);
  if (!v) mapi::Fail(mapi::err::NOT_FOUND, "property " + mapi::TagText(tag) + " not found");
  return std::move(*v);
}

std::optional<Variant> MAPIUtils::FindOneProp(const Variant& object, mapi::PropTag tag) const {
  auto target = TargetFromObject(object);
  auto v = target->Read(tag);
  if (!v) return std::nullopt;
  return mapi::ToVariant(*v, mapi::BinaryForm::ByteArray);
}

void MAPIUtils::HrSetOneProp(const Variant& object, mapi::PropTag tag, const Variant& value, bool save) const {
  auto target = TargetFromObject(object);
  WriteField(*target, tag, value);
  if (save) {
    if (auto m = mapi::MessageOf(object)) m->SaveChanges();
  }
}

mapi::PropTag MAPIUtils::GetIDsFromNames(const Variant& object, const Variant& set, const Variant& name,
                                         bool create) const {
  mapi::PropTag tag = IdFromName(StoreOf(object), set, name, create);
  if (!tag) mapi::Fail(mapi::err::NOT_FOUND, "no named property \"" + name.ToString() + "\"");
  return tag;
}

std::string MAPIUtils::HrArrToString(const Variant& bytes) const { return ArrToString(bytes); }

std::optional<std::string> MAPIUtils::FindOnePropText(const Variant& object, mapi::PropTag tag) const {
  auto target = TargetFromObject(object);
  auto v = target->Read(tag);
  if (!v) return std::nullopt;
  if (v->Type() == mapi::PT_BINARY) return mapi::ToHex(v->Bin());
  return ArrToString(mapi::ToVariant(*v, mapi::BinaryForm::ByteArray));
}

const MemberTable& MAPIUtils::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.ObjectProperty<MAPIUtils>(
        "MAPIOBJECT", [](MAPIUtils& u) { return Variant(mapi::MakeSessionHandle(u.GetProfile())); },
        [](MAPIUtils& u, const Variant& v) {
          auto p = mapi::ProfileOf(v);
          if (!p) mapi::Fail(mapi::err::INVALID_PARAMETER, "MAPIOBJECT must be a session's MAPI object");
          u.bound_ = std::move(p);
        });
    t.Method<MAPIUtils>("HrGetOneProp", [](MAPIUtils& u, Args& a) {
      ArgCount(a, 2, 2, "HrGetOneProp");
      return u.HrGetOneProp(a[0], TagArg(a[1]));
    });
    t.Method<MAPIUtils>("HrSetOneProp", [](MAPIUtils& u, Args& a) {
      ArgCount(a, 3, 4, "HrSetOneProp");
      u.HrSetOneProp(a[0], TagArg(a[1]), a[2], Arg(a, 3, Variant(true)).ToBool());
      return Variant();
    });
    t.Method<MAPIUtils>("GetIDsFromNames", [](MAPIUtils& u, Args& a) {
      ArgCount(a, 3, 4, "GetIDsFromNames");
      return Variant::Long(u.GetIDsFromNames(a[0], a[1], a[2], Arg(a, 3, Variant(false)).ToBool()));
    });
    t.Method<MAPIUtils>("HrArrToString", [](MAPIUtils& u, Args& a) {
      ArgCount(a, 1, 1, "HrArrToString");
      return Variant(u.HrArrToString(a[0]));
    });
    t.Method<MAPIUtils>("HrStringToArr", [](MAPIUtils&, Args& a) {
      ArgCount(a, 1, 1, "HrStringToArr");
      return mapi::BytesToVariant(mapi::FromHexId(a[0].ToString()));
    });
    t.Method<MAPIUtils>("GetItemFromID", [](MAPIUtils& u, Args& a) {
      ArgCount(a, 1, 2, "GetItemFromID");
      mapi::Bytes store;
      Variant sid = Arg(a, 1);
      if (!sid.IsEmpty() && !sid.ToString().empty()) store = mapi::FromHexId(sid.ToString());
      auto m = u.GetProfile()->OpenMessage(mapi::FromHexId(a[0].ToString()), store);
      return Variant(std::make_shared<MessageItem>(m));
    });
    t.Method<MAPIUtils>("GetItemFromMsgFile", [](MAPIUtils&, Args& a) {
      ArgCount(a, 1, 2, "GetItemFromMsgFile");
      return Variant(std::make_shared<MessageItem>(mapi::Message::LoadFromFile(a[0].ToString())));
    });
    t.Method<MAPIUtils>("CreateRecipient", [](MAPIUtils& u, Args& a) {
      ArgCount(a, 1, 3, "CreateRecipient");
      return Variant(std::make_shared<SafeRecipient>(u.GetProfile(), a[0].ToString()));
    });
    t.Method<MAPIUtils>("GetAddressEntryFromID", [](MAPIUtils& u, Args& a) {
      ArgCount(a, 1, 1, "GetAddressEntryFromID");
      auto e = u.GetProfile()->FindAddressEntry(mapi::FromHexId(a[0].ToString()));
      if (!e) mapi::Fail(mapi::err::NOT_FOUND, "no address entry " + a[0].ToString());
      return Variant(std::make_shared<AddressEntryObject>(*e, "AddressEntry", u.GetProfile()));
    });
    t.Property<MAPIUtils>("CurrentUser", [](MAPIUtils& u) {
      return Variant(std::make_shared<AddressEntryObject>(u.GetProfile()->CurrentUser()));
    });
    t.Property<MAPIUtils>("Version", [](MAPIUtils&) { return Variant(kVersion); });
    t.Method<MAPIUtils>("Cleanup", [](MAPIUtils& u, Args&) {
      u.Cleanup();
      return Variant();
    });
    return t;
  }();
  return table;
}

// ----- RDOSession -----

std::shared_ptr<mapi::Profile> RDOSession::GetProfile() const { return redemption::ProfileFor(bound_, provider_); }

const MemberTable& RDOSession::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Method<RDOSession>("Logon", [](RDOSession& s, Args&) {
      s.bound_ = s.GetProfile();
      return Variant();
    });
    t.Method<RDOSession>("Logoff", [](RDOSession& s, Args&) {
      s.bound_.reset();
      return Variant();
    });
    t.Property<RDOSession>("LoggedOn", [](RDOSession& s) { return Variant(s.bound_ != nullptr); });
    t.ObjectProperty<RDOSession>(
        "MAPIOBJECT", [](RDOSession& s) { return Variant(mapi::MakeSessionHandle(s.GetProfile())); },
        [](RDOSession& s, const Variant& v) {
          auto p = mapi::ProfileOf(v);
          if (!p) mapi::Fail(mapi::err::INVALID_PARAMETER, "MAPIOBJECT must be a session's MAPI object");
          s.bound_ = std::move(p);
        });
    t.Method<RDOSession>("GetMessageFromID", [](RDOSession& s, Args& a) {
      ArgCount(a, 1, 3, "GetMessageFromID");
      mapi::Bytes store;
      Variant sid = Arg(a, 1);
      if (!sid.IsEmpty() && !sid.ToString().empty()) store = mapi::FromHexId(sid.ToString());
      return Variant(std::make_shared<MessageItem>(s.GetProfile()->OpenMessage(mapi::FromHexId(a[0].ToString()), store), "RDOMail"));
    });
    t.Method<RDOSession>("GetFolderFromID", [](RDOSession& s, Args& a) {
      ArgCount(a, 1, 3, "GetFolderFromID");
      mapi::Bytes store;
      Variant sid = Arg(a, 1);
      if (!sid.IsEmpty() && !sid.ToString().empty()) store = mapi::FromHexId(sid.ToString());
      auto f = std::make_shared<MAPIFolder>();
      f->BindFolder(s.GetProfile()->OpenFolder(mapi::FromHexId(a[0].ToString()), store));
      return Variant(ObjectPtr(f));
    });
    t.Method<RDOSession>("GetDefaultFolder", [](RDOSession& s, Args& a) {
      ArgCount(a, 1, 1, "GetDefaultFolder");
      // The mail client's numbering.
      mapi::DefaultFolder which;
      switch (a[0].ToLong()) {
        case 3: which = mapi::DefaultFolder::DeletedItems; break;
        case 4: which = mapi::DefaultFolder::Outbox; break;
        case 5: which = mapi::DefaultFolder::SentItems; break;
        case 6: which = mapi::DefaultFolder::Inbox; break;
        case 9: which = mapi::DefaultFolder::Calendar; break;
        case 10: which = mapi::DefaultFolder::Contacts; break;
        case 11: which = mapi::DefaultFolder::Journal; break;
        case 12: which = mapi::DefaultFolder::Notes; break;
        case 13: which = mapi::DefaultFolder::Tasks; break;
        case 16: which = mapi::DefaultFolder::Drafts; break;
        default: mapi::Fail(mapi::err::INVALID_PARAMETER, "no default folder " + a[0].ToString());
      }
      auto f = std::make_shared<MAPIFolder>();
      f->BindFolder(s.GetProfile()->DefaultStore()->GetDefaultFolder(which));
      return Variant(ObjectPtr(f));
    });
    t.Property<RDOSession>("CurrentUser", [](RDOSession& s) {
      return Variant(std::make_shared<AddressEntryObject>(s.GetProfile()->CurrentUser()));
    });
    return t;
  }();
  return table;
}

// ----- registration -----

namespace {
const std::vector<std::string> kSafeItems = {"SafeMailItem",        "SafeContactItem",  "SafePostItem",
                                             "SafeJournalItem",     "SafeTaskItem",     "SafeAppointmentItem",
                                             "SafeMeetingItem",     "SafeDocumentItem"};
}

const std::vector<std::string>& ProgIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> v = {"Redemption.MAPIUtils", "Redemption.SafeCurrentUser", "Redemption.MAPIFolder",
                                  "Redemption.MAPITable", "Redemption.RDOSession", "Redemption.SafeInspector"};
    for (const auto& s : kSafeItems) v.push_back("Redemption." + s);
    return v;
  }();
  return ids;
}

void RegisterProgIds(ProfileProvider profile) {
  auto& reg = ProgIdRegistry::Instance();
  reg.Register("Redemption.MAPIUtils", [profile] { return std::make_shared<MAPIUtils>(profile); });
  reg.Register("Redemption.SafeCurrentUser", [profile] { return std::make_shared<SafeCurrentUser>(profile); });
  reg.Register("Redemption.MAPIFolder", [] { return std::make_shared<MAPIFolder>(); });
  reg.Register("Redemption.MAPITable", [] { return std::make_shared<MAPITable>(); });
  reg.Register("Redemption.RDOSession", [profile] { return std::make_shared<RDOSession>(profile); });
  reg.Register("Redemption.SafeInspector", [] { return std::make_shared<SafeInspector>(); });
  for (const auto& s : kSafeItems) {
    reg.Register("Redemption." + s, [profile, s] { return std::make_shared<SafeItem>(s, profile); });
  }
}

void RegisterProgIds(std::shared_ptr<mapi::Profile> profile) {
  RegisterProgIds(ProfileProvider([profile] { return profile; }));
}

}  // namespace qv::redemption
