#include "platform/outlook/recipients.h"

#include "platform/automation/vbruntime.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/misc_objects.h"

namespace qv::outlook {

namespace {

std::string Str(const mapi::PropMap& p, mapi::PropTag tag) {
  auto v = p.Get(tag);
  return v && v->Type() == mapi::PT_STRING8 ? v->Str() : std::string();
}

constexpr mapi::PropTag kResolved = 0x0FFF0102;  // a resolved recipient carries its entry id

}  // namespace

// ----- Recipient -----------------------------------------------------------

std::shared_ptr<Item> Recipient::Owner() const {
  auto i = item_.lock();
  if (!i) Fail(err::Exception, text::kOperationFailed);
  i->RequireLive();
  if (index_ >= i->Message()->Recipients().size()) Fail(err::Exception, text::kArrayIndex);
  return i;
}

std::string Recipient::Name() const { return Str(Owner()->Message()->Recipients()[index_], mapi::tags::PR_DISPLAY_NAME); }

std::string Recipient::Address() const {
  return Str(Owner()->Message()->Recipients()[index_], mapi::tags::PR_EMAIL_ADDRESS);
}

std::int32_t Recipient::Type() const {
  auto v = Owner()->Message()->Recipients()[index_].Get(mapi::tags::PR_RECIPIENT_TYPE);
  return v ? static_cast<std::int32_t>(v->Int()) : olTo;
}

void Recipient::SetType(std::int32_t type) {
  if (type < olOriginator || type > olBCC) Raise(qv::err::InvalidCall, "Type");
  auto item = Owner();
  item->Message()->Recipients()[index_].Set(mapi::tags::PR_RECIPIENT_TYPE, mapi::PropValue::Long(type));
  item->MarkChanged();
}

bool Recipient::Resolved() const { return Owner()->Message()->Recipients()[index_].Has(kResolved); }

bool Recipient::Resolve() {
  auto item = Owner();
  auto& props = item->Message()->Recipients()[index_];
  if (props.Has(kResolved)) return true;
  std::string text = Str(props, mapi::tags::PR_EMAIL_ADDRESS);
  if (text.empty()) text = Str(props, mapi::tags::PR_DISPLAY_NAME);
  auto entry = item->S().Profile().TryResolveRecipient(text);
  if (!entry) {
    std::string name = Str(props, mapi::tags::PR_DISPLAY_NAME);
    if (!name.empty() && name != text) entry = item->S().Profile().TryResolveRecipient(name);
  }
  if (!entry) return false;
  props.Set(mapi::tags::PR_DISPLAY_NAME, mapi::PropValue::String(entry->name));
  props.Set(mapi::tags::PR_EMAIL_ADDRESS, mapi::PropValue::String(entry->address));
  props.Set(mapi::tags::PR_ADDRTYPE, mapi::PropValue::String(entry->type));
  if (!entry->smtp.empty()) props.Set(mapi::tags::PR_SMTP_ADDRESS, mapi::PropValue::String(entry->smtp));
  props.Set(kResolved, mapi::PropValue::Binary(entry->EntryId()));
  item->MarkChanged();
  return true;
}

void Recipient::Delete() {
  auto item = Owner();
  item->Message()->RemoveRecipient(index_);
  item->MarkChanged();
}

const MemberTable& Recipient::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Recipient>("Name", [](Recipient& r) { return Variant(r.Name()); });
    m.Property<Recipient>("Address", [](Recipient& r) { return Variant(r.Address()); });
    m.Property<Recipient>("Type", [](Recipient& r) { return Variant(r.Type()); },
                          [](Recipient& r, const Variant& v) { r.SetType(v.ToLong()); });
    m.Property<Recipient>("Resolved", [](Recipient& r) { return Variant(r.Resolved()); });
    m.Property<Recipient>("Index", [](Recipient& r) { return Variant::Long(r.Index() + 1); });
    m.Property<Recipient>("Class", [](Recipient&) { return Variant::Long(olRecipient); });
    m.Property<Recipient>("EntryID", [](Recipient& r) {
      auto v = r.Owner()->Message()->Recipients()[r.Index()].Get(kResolved);
      return Variant(v && v->Type() == mapi::PT_BINARY ? mapi::ToHex(v->Bin()) : std::string());
    });
    m.Method<Recipient>("Resolve", [](Recipient& r, Args& a) {
      ArgCount(a, 0, 0, "Resolve");
      return Variant(r.Resolve());
    });
    // Nothing until the recipient is resolved.
    m.ObjectProperty<Recipient>("AddressEntry", [](Recipient& r) -> Variant {
      auto item = r.Owner();
      auto id = item->Message()->Recipients()[r.Index()].Get(kResolved);
      if (!id || id->Type() != mapi::PT_BINARY) return Variant::Nothing();
      auto entry = item->S().Profile().FindAddressEntry(id->Bin());
      if (!entry) return Variant::Nothing();
      return Variant(MakeAddressEntry(*entry, item->SessionWeak()));
    });
    m.Method<Recipient>("Delete", [](Recipient& r, Args& a) {
      ArgCount(a, 0, 0, "Delete");
      r.Delete();
      return Variant();
    });
    m.Default("Name");
    return m;
  }();
  return t;
}

// ----- Recipients ------------------------------------------------------------

std::shared_ptr<Item> Recipients::Owner() const {
  auto i = item_.lock();
  if (!i) Fail(err::Exception, text::kOperationFailed);
  i->RequireLive();
  return i;
}

long Recipients::Count() const { return static_cast<long>(Owner()->Message()->Recipients().size()); }

std::shared_ptr<Recipient> Recipients::Item(const Variant& indexOrName) const {
  auto item = Owner();
  Variant key = indexOrName.Value();
  const auto& list = item->Message()->Recipients();
  if (key.IsString()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (EqualsNoCase(Str(list[i], mapi::tags::PR_DISPLAY_NAME), key.AsString()))
        return std::make_shared<Recipient>(item, i);
    }
    Fail(err::Exception, text::kNotFound);
  }
  long i = key.ToLong();
  if (i < 1 || i > static_cast<long>(list.size())) Fail(err::Exception, text::kArrayIndex);
  return std::make_shared<Recipient>(item, static_cast<std::size_t>(i - 1));
}

std::shared_ptr<Recipient> Recipients::Add(const std::string& name) {
  auto item = Owner();
  if (vb::Trim(name).empty()) Fail(err::InvalidArg, "The recipient name is empty.");
  bool looksLikeAddress = name.find('@') != std::string::npos;
  item->Message()->AddRecipient(name, looksLikeAddress ? name : std::string(), looksLikeAddress ? "SMTP" : "",
                                mapi::MAPI_TO);
  item->MarkChanged();
  return std::make_shared<Recipient>(item, item->Message()->Recipients().size() - 1);
}

void Recipients::Remove(long index) {
  auto item = Owner();
  if (index < 1 || index > Count()) Fail(err::Exception, text::kArrayIndex);
  item->Message()->RemoveRecipient(static_cast<std::size_t>(index - 1));
  item->MarkChanged();
}

bool Recipients::ResolveAll() {
  auto item = Owner();
  bool all = true;
  for (std::size_t i = 0; i < item->Message()->Recipients().size(); ++i) {
    if (!Recipient(item, i).Resolve()) all = false;
  }
  return all;
}

std::string Recipients::NamesOfType(std::int32_t type) const {
  auto item = Owner();
  std::string out;
  for (const auto& r : item->Message()->Recipients()) {
    auto t = r.Get(mapi::tags::PR_RECIPIENT_TYPE);
    if ((t ? t->Int() : std::int64_t{olTo}) != type) continue;
    if (!out.empty()) out += "; ";
    out += Str(r, mapi::tags::PR_DISPLAY_NAME);
  }
  return out;
}

void Recipients::SetNamesOfType(std::int32_t type, const std::string& names) {
  auto item = Owner();
  auto& list = item->Message()->Recipients();
  for (std::size_t i = list.size(); i-- > 0;) {
    auto t = list[i].Get(mapi::tags::PR_RECIPIENT_TYPE);
    if ((t ? t->Int() : std::int64_t{olTo}) == type) item->Message()->RemoveRecipient(i);
  }
  for (auto& part : vb::Split(names, ";")) {
    std::string n = vb::Trim(part);
    if (n.empty()) continue;
    auto r = Add(n);
    r->SetType(type);
  }
  item->MarkChanged();
}

std::vector<Variant> Recipients::Enumerate() {
  auto item = Owner();
  std::vector<Variant> out;
  for (std::size_t i = 0; i < item->Message()->Recipients().size(); ++i) out.emplace_back(std::make_shared<Recipient>(item, i));
  return out;
}

const MemberTable& Recipients::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Recipients>("Count", [](Recipients& r) { return Variant::Long(r.Count()); });
    m.Property<Recipients>("Class", [](Recipients&) { return Variant::Long(olRecipients); });
    m.Method<Recipients>("Item", [](Recipients& r, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(r.Item(a[0]));
    });
    m.Method<Recipients>("Add", [](Recipients& r, Args& a) {
      ArgCount(a, 1, 1, "Add");
      return Variant(r.Add(a[0].ToString()));
    });
    m.Method<Recipients>("Remove", [](Recipients& r, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      r.Remove(a[0].ToLong());
      return Variant();
    });
    m.Method<Recipients>("ResolveAll", [](Recipients& r, Args& a) {
      ArgCount(a, 0, 0, "ResolveAll");
      return Variant(r.ResolveAll());
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

}  // namespace qv::outlook
