/*
 * Builds the tables of named members through which address entries, the current user and message
 * recipients are read and, in places, changed as Variants. Each table is a function-local static,
 * filled once on the first call and shared by every object of its class, so its lambdas take the
 * object as a parameter instead of capturing it. A recipient taken from a message holds only the
 * message and a row position, and looks the row up again at each access: reads go through ReadRow,
 * writes through Row. Positions given by callers count from 1, the containers from 0.
 */
#include "platform/redemption/addressentry.h"

#include "platform/mapi/errors.h"
#include "platform/mapi/source.h"
#include "platform/mapi/target.h"
#include "platform/redemption/values.h"

namespace qv::redemption {

namespace tags = mapi::tags;

// The lambdas reach the data through the virtual Entry(), not entry_, so the same table also
// serves SafeCurrentUser, whose Entry() asks the profile anew.
const MemberTable& AddressEntryObject::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<AddressEntryObject>("Name", [](AddressEntryObject& e) { return Variant(e.Entry().name); });
    t.Property<AddressEntryObject>("Address", [](AddressEntryObject& e) { return Variant(e.Entry().address); });
    t.Property<AddressEntryObject>("Type", [](AddressEntryObject& e) { return Variant(e.Entry().type); });
    t.Property<AddressEntryObject>("SMTPAddress", [](AddressEntryObject& e) { return Variant(e.Entry().smtp); });
    t.Property<AddressEntryObject>("ID", [](AddressEntryObject& e) { return Variant(mapi::ToHex(e.Entry().EntryId())); });
    t.Property<AddressEntryObject>("EntryID",
                                   [](AddressEntryObject& e) { return Variant(mapi::ToHex(e.Entry().EntryId())); });
    t.IndexedProperty<AddressEntryObject>("Fields", [](AddressEntryObject& e, Args& a) {
      ArgCount(a, 1, 1, "Fields");
      auto target = mapi::ReadOnlyTarget(e.Entry().Props());
      return ReadField(*target, TagArg(a[0]));
    });
    t.Property<AddressEntryObject>("DisplayType", [](AddressEntryObject& e) {
      const mapi::AddressEntry& entry = e.Entry();
      // The personal list is tested first: it gives 5 even when isList is set as well, another
      // list gives 1, and everything else 0.
      return Variant::Long(entry.IsPersonalList() ? 5 : entry.isList ? 1 : 0);
    });
    // Nothing for an entry that is no list.
    t.Property<AddressEntryObject>("Members", [](AddressEntryObject& e) -> Variant {
      const mapi::AddressEntry& entry = e.Entry();
      // A list made without a profile also gives Nothing, since the profile is what looks up its
      // members.
      if (!entry.isList || !e.profile_) return Variant::Nothing();
      return Variant(std::make_shared<AddressEntriesObject>(e.profile_->ListMembers(entry), e.profile_));
    });
    t.Default("Name");
    return t;
  }();
  return table;
}

// The profile is handed on to each entry, so that a list within the list can be asked for its own
// members.
std::vector<Variant> AddressEntriesObject::Enumerate() {
  std::vector<Variant> out;
  for (const auto& e : entries_) out.emplace_back(std::make_shared<AddressEntryObject>(e, "AddressEntry", profile_));
  return out;
}

const MemberTable& AddressEntriesObject::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<AddressEntriesObject>("Count", [](AddressEntriesObject& c) { return Variant::Long(c.entries_.size()); });
    t.Method<AddressEntriesObject>("Item", [](AddressEntriesObject& c, Args& a) {
      ArgCount(a, 1, 1, "Item");
      const long i = a[0].ToLong();
      // Checked while still signed: Item(1) is entries_[0], but 0 would turn into a huge index
      // once i - 1 is cast to an unsigned type.
      if (i < 1 || i > static_cast<long>(c.entries_.size())) {
        mapi::Fail(mapi::err::NOT_FOUND, "no address entry " + std::to_string(i));
      }
      return Variant(std::make_shared<AddressEntryObject>(c.entries_[static_cast<std::size_t>(i - 1)], "AddressEntry",
                                                          c.profile_));
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

// The result is kept in entry_ because the caller gets a reference, which must outlive this call.
// The next call overwrites the same entry, so a reference held across calls sees the new user.
const mapi::AddressEntry& SafeCurrentUser::Entry() {
  auto profile = ProfileFor(bound_, provider_);
  entry_ = profile->CurrentUser();
  return entry_;
}

const MemberTable& SafeCurrentUser::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    // The temporary object serves only to reach the base class's table, which is static and so
    // outlives it.
    t.Inherit(AddressEntryObject({}).Members());
    // Setting it stores the profile in bound_, which both Entry() and the getter here pass to
    // ProfileFor along with the provider.
    t.Property<SafeCurrentUser>(
        "MAPIOBJECT", [](SafeCurrentUser& u) { return Variant(mapi::MakeSessionHandle(ProfileFor(u.bound_, u.provider_))); },
        [](SafeCurrentUser& u, const Variant& v) { u.bound_ = mapi::ProfileOf(v); });
    return t;
  }();
  return table;
}

// With no message given, owner_ stays null, and Row and ReadRow both answer with own_. No entry id
// is set, so the recipient counts as unresolved until Resolve succeeds.
SafeRecipient::SafeRecipient(std::shared_ptr<mapi::Profile> profile, const std::string& name)
    : profile_(std::move(profile)) {
  own_.Set(tags::PR_DISPLAY_NAME, mapi::PropValue::String(name));
  own_.Set(tags::PR_RECIPIENT_TYPE, mapi::PropValue::Long(mapi::MAPI_TO));
}

mapi::PropMap& SafeRecipient::Row() {
  if (!owner_) return own_;
  auto& rows = owner_->Recipients();
  // Rows may have gone since this object was made, so the position is checked at every access:
  // with two rows left, an object for row 2 fails here instead of reading past the end.
  if (row_ >= rows.size()) mapi::Fail(mapi::err::NOT_FOUND, "the recipient has been removed");
  return rows[row_];
}

const mapi::PropMap& SafeRecipient::ReadRow() {
  if (!owner_) return own_;
  const auto& rows = owner_->RecipientRows();
  if (row_ >= rows.size()) mapi::Fail(mapi::err::NOT_FOUND, "the recipient has been removed");
  return rows[row_];
}

// The entry id is the mark of a resolved row; Resolve writes it when the address book knows the
// recipient.
bool SafeRecipient::Resolved() { return ReadRow().Has(tags::PR_ENTRYID); }

bool SafeRecipient::Resolve() {
  mapi::PropMap& r = Row();
  auto addr = r.Get(tags::PR_EMAIL_ADDRESS);
  auto name = r.Get(tags::PR_DISPLAY_NAME);
  // The address wins over the name unless it is missing or empty: with an empty address and the
  // name "Ann", "Ann" is looked up.
  std::string text = addr && !addr->Str().empty() ? addr->Str() : name ? name->Str() : std::string();
  auto e = profile_->TryResolveRecipient(text);
  // Leaves before the first Set, so a failed lookup keeps the row's properties as they were.
  if (!e) return false;
  r.Set(tags::PR_DISPLAY_NAME, mapi::PropValue::String(e->name));
  r.Set(tags::PR_EMAIL_ADDRESS, mapi::PropValue::String(e->address));
  r.Set(tags::PR_ADDRTYPE, mapi::PropValue::String(e->type));
  r.Set(tags::PR_ENTRYID, mapi::PropValue::Binary(e->EntryId()));
  // An entry without an SMTP address leaves this property of the row alone.
  if (!e->smtp.empty()) r.Set(tags::PR_SMTP_ADDRESS, mapi::PropValue::String(e->smtp));
  return true;
}

const MemberTable& SafeRecipient::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    // The inner lambdas copy the tag because they live on in the table after this helper is gone;
    // t is captured by reference and used only while the table is being built. A property the row
    // lacks reads as an empty string.
    auto text = [&t](const char* name, mapi::PropTag tag) {
      t.Property<SafeRecipient>(
          name,
          [tag](SafeRecipient& r) {
            auto v = r.ReadRow().Get(tag);
            return Variant(v ? v->Str() : std::string());
          },
          [tag](SafeRecipient& r, const Variant& v) { r.Row().Set(tag, mapi::PropValue::String(v.ToString())); });
    };
    text("Name", tags::PR_DISPLAY_NAME);
    text("Address", tags::PR_EMAIL_ADDRESS);
    t.Property<SafeRecipient>(
        "Type",
        [](SafeRecipient& r) {
          auto v = r.ReadRow().Get(tags::PR_RECIPIENT_TYPE);
          // A row without a type reads as a To recipient, the same type the constructor gives one
          // made on its own.
          return Variant::Long(v ? v->Int() : std::int64_t{mapi::MAPI_TO});
        },
        [](SafeRecipient& r, const Variant& v) { r.Row().Set(tags::PR_RECIPIENT_TYPE, mapi::PropValue::Long(v.ToLong())); });
    t.Property<SafeRecipient>("Resolved", [](SafeRecipient& r) { return Variant(r.Resolved()); });
    t.Method<SafeRecipient>("Resolve", [](SafeRecipient& r, Args&) { return Variant(r.Resolve()); });
    t.Property<SafeRecipient>("EntryID", [](SafeRecipient& r) {
      auto v = r.ReadRow().Get(tags::PR_ENTRYID);
      return Variant(v ? mapi::ToHex(v->Bin()) : std::string());
    });
    t.Property<SafeRecipient>("AddressEntry", [](SafeRecipient& r) -> Variant {
      auto id = r.ReadRow().Get(tags::PR_ENTRYID);
      // Nothing comes back in two cases: the row has no entry id yet, or the profile finds no
      // entry for the id it has.
      if (!id) return Variant::Nothing();
      auto e = r.profile_->FindAddressEntry(id->Bin());
      if (!e) return Variant::Nothing();
      return Variant(std::make_shared<AddressEntryObject>(*e, "AddressEntry", r.profile_));
    });
    t.IndexedProperty<SafeRecipient>("Fields", [](SafeRecipient& r, Args& a) {
      ArgCount(a, 1, 1, "Fields");
      auto target = mapi::ReadOnlyTarget(r.ReadRow());
      return ReadField(*target, TagArg(a[0]));
    });
    t.Default("Name");
    return t;
  }();
  return table;
}

// The objects are views of rows, not copies: a change made through one of them lands in the
// message.
std::vector<Variant> SafeRecipients::Enumerate() {
  std::vector<Variant> out;
  for (std::size_t i = 0; i < owner_->RecipientRows().size(); ++i) {
    out.emplace_back(std::make_shared<SafeRecipient>(profile_, owner_, i));
  }
  return out;
}

const MemberTable& SafeRecipients::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<SafeRecipients>("Count",
                               [](SafeRecipients& r) { return Variant::Long(r.owner_->RecipientRows().size()); });
    t.Method<SafeRecipients>("Item", [](SafeRecipients& r, Args& a) {
      ArgCount(a, 1, 1, "Item");
      long i = a[0].ToLong();
      if (i < 1 || i > static_cast<long>(r.owner_->RecipientRows().size())) {
        mapi::Fail(mapi::err::NOT_FOUND, "no recipient " + std::to_string(i));
      }
      return Variant(std::make_shared<SafeRecipient>(r.profile_, r.owner_, static_cast<std::size_t>(i - 1)));
    });
    t.Method<SafeRecipients>("Add", [](SafeRecipients& r, Args& a) {
      ArgCount(a, 1, 1, "Add");
      std::string text = a[0].ToString();
      r.owner_->AddRecipient(text, "", "", mapi::MAPI_TO);
      // Relies on the new row being the last: if there are three rows after the call, the returned
      // object stands for row 2.
      return Variant(std::make_shared<SafeRecipient>(r.profile_, r.owner_, r.owner_->Recipients().size() - 1));
    });
    t.Method<SafeRecipients>("Remove", [](SafeRecipients& r, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      r.owner_->RemoveRecipient(static_cast<std::size_t>(a[0].ToLong() - 1));
      return Variant();
    });
    t.Method<SafeRecipients>("ResolveAll", [](SafeRecipients& r, Args&) {
      bool all = true;
      // Resolve() stands left of && so that it runs for every recipient: were all tested first,
      // the first failure would leave the rest untried. With results false, true the second is
      // still resolved and the answer is false. The cast holds because Enumerate makes only
      // SafeRecipient objects.
      for (auto& v : r.Enumerate()) all = static_cast<SafeRecipient&>(*v.AsObject()).Resolve() && all;
      return Variant(all);
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::redemption
