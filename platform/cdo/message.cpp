#include "platform/cdo/message.h"

#include "platform/cdo/addressentry.h"
#include "platform/cdo/cdo.h"
#include "platform/cdo/fields.h"
#include "platform/cdo/folder.h"
#include "platform/cdo/session.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"

namespace qv::cdo {

namespace tags = mapi::tags;
using mapi::PropValue;

namespace {

Variant TimeOf(const mapi::Message& m, mapi::PropTag tag) {
  auto v = m.Get(tag);
  if (!v) NotFound("the message has no " + mapi::TagText(tag));
  return Variant(v->Time());
}
}  // namespace

const mapi::MessagePtr& Message::Msg() const {
  if (!message_) Gone();
  return message_;
}

Variant Message::Text(mapi::PropTag tag) const { return Variant(Msg()->GetString(tag)); }

void Message::Update(bool makePermanent, bool refresh) {
  if (makePermanent) Msg()->SaveChanges();
  if (refresh) Msg()->Revert();
}

ObjectPtr Message::CopyTo(const mapi::Bytes& folderId, const mapi::Bytes& storeId) {
  mapi::FolderPtr dest = session_->Profile().OpenFolder(folderId, storeId);
  // CDO's copy lands when the caller updates it.
  return std::make_shared<Message>(session_, Msg()->CopyTo(*dest, /*save=*/false));
}

ObjectPtr Message::MoveTo(const mapi::Bytes& folderId, const mapi::Bytes& storeId) {
  mapi::FolderPtr dest = session_->Profile().OpenFolder(folderId, storeId);
  mapi::MessagePtr m = Msg();
  m->MoveTo(*dest);
  message_.reset();  // this object no longer stands for a message
  return std::make_shared<Message>(session_, m);
}

void Message::Delete(bool toDeletedItems) {
  Msg()->Delete(toDeletedItems ? mapi::DeleteMode::ToDeletedItems : mapi::DeleteMode::Soft);
  message_.reset();
}

const MemberTable& Message::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    auto text = [&t](const char* name, mapi::PropTag tag) {
      t.Property<Message>(
          name, [tag](Message& m) { return m.Text(tag); },
          [tag](Message& m, const Variant& v) { m.Msg()->Set(tag, PropValue::String(v.ToString())); });
    };
    text("Subject", tags::PR_SUBJECT);
    text("Text", tags::PR_BODY);
    text("Type", tags::PR_MESSAGE_CLASS);
    text("ConversationTopic", tags::PR_CONVERSATION_TOPIC);
    t.Property<Message>("ID", [](Message& m) { return Variant(m.Msg()->EntryIdHex()); });
    t.Property<Message>("StoreID", [](Message& m) { return Variant(m.Msg()->GetStore()->EntryIdHex()); });
    t.Property<Message>("FolderID", [](Message& m) {
      auto parent = m.Msg()->Parent();
      return Variant(parent ? parent->EntryIdHex() : std::string());
    });
    t.Property<Message>(
        "Unread",
        [](Message& m) {
          return Variant((m.Msg()->GetOrThrow(tags::PR_MESSAGE_FLAGS).Int() & mapi::MSGFLAG_READ) == 0);
        },
        [](Message& m, const Variant& v) {
          std::int64_t flags = m.Msg()->GetOrThrow(tags::PR_MESSAGE_FLAGS).Int();
          flags = v.ToBool() ? (flags & ~mapi::MSGFLAG_READ) : (flags | mapi::MSGFLAG_READ);
          m.Msg()->Set(tags::PR_MESSAGE_FLAGS, PropValue::Long(static_cast<std::int32_t>(flags)));
        });
    t.Property<Message>(
        "Importance",
        [](Message& m) {
          auto v = m.Msg()->Get(tags::PR_IMPORTANCE);
          return Variant::Long(v ? v->Int() : 1);
        },
        [](Message& m, const Variant& v) { m.Msg()->Set(tags::PR_IMPORTANCE, PropValue::Long(v.ToLong())); });
    t.Property<Message>("TimeCreated", [](Message& m) { return TimeOf(*m.Msg(), tags::PR_CREATION_TIME); });
    t.Property<Message>("TimeLastModified",
                        [](Message& m) { return TimeOf(*m.Msg(), tags::PR_LAST_MODIFICATION_TIME); });
    t.Property<Message>("TimeReceived", [](Message& m) { return TimeOf(*m.Msg(), tags::PR_MESSAGE_DELIVERY_TIME); });
    t.Property<Message>("TimeSent", [](Message& m) { return TimeOf(*m.Msg(), tags::PR_CLIENT_SUBMIT_TIME); });
    t.Property<Message>("Sent", [](Message& m) {
      return Variant((m.Msg()->GetOrThrow(tags::PR_MESSAGE_FLAGS).Int() & mapi::MSGFLAG_UNSENT) == 0 &&
                     m.Msg()->Get(tags::PR_CLIENT_SUBMIT_TIME).has_value());
    });
    t.Property<Message>("Size", [](Message& m) {
      auto v = m.Msg()->Get(tags::PR_MESSAGE_SIZE);
      return Variant::Long(v ? v->Int() : 0);
    });
    t.Property<Message>("Sender", [](Message& m) -> Variant {
      auto name = m.Msg()->Get(tags::PR_SENDER_NAME);
      if (!name) return Variant::Nothing();
      mapi::AddressEntry e;
      e.name = name->Str();
      e.address = m.Msg()->GetString(tags::PR_SENDER_EMAIL_ADDRESS);
      e.type = m.Msg()->GetString(tags::PR_SENDER_ADDRTYPE, "SMTP");
      if (auto id = m.Msg()->Get(tags::PR_SENDER_ENTRYID)) {
        if (auto known = m.GetSession()->Profile().FindAddressEntry(id->Bin())) e = *known;
      }
      return Obj(std::make_shared<AddressEntry>(m.GetSession(), e));
    });
    t.IndexedProperty<Message>("Fields", [](Message& m, Args& a) {
      auto fields = std::make_shared<Fields>(mapi::TargetOf(m.Msg()));
      if (a.empty()) return Obj(fields);
      return Obj(fields->Item(a));
    });
    t.IndexedProperty<Message>("Attachments", [](Message& m, Args& a) {
      auto all = std::make_shared<Attachments>(m.GetSession(), m.Msg());
      if (a.empty()) return Obj(all);
      return Obj(all->Item(a[0].ToLong()));
    });
    t.IndexedProperty<Message>("Recipients", [](Message& m, Args& a) {
      auto all = std::make_shared<Recipients>(m.GetSession(), m.Msg());
      if (a.empty()) return Obj(all);
      return Obj(all->Item(a[0].ToLong()));
    });
    t.Method<Message>("Update", [](Message& m, Args& a) {
      m.Update(Arg(a, 0, Variant(true)).ToBool(), Arg(a, 1, Variant(false)).ToBool());
      return Variant();
    });
    t.Method<Message>("Delete", [](Message& m, Args& a) {
      m.Delete(Arg(a, 0, Variant(false)).ToBool());
      return Variant();
    });
    t.Method<Message>("CopyTo", [](Message& m, Args& a) { return Obj(m.CopyTo(IdArg(a, 0, true), IdArg(a, 1, false))); });
    t.Method<Message>("MoveTo", [](Message& m, Args& a) { return Obj(m.MoveTo(IdArg(a, 0, true), IdArg(a, 1, false))); });
    t.Property<Message>("MAPIOBJECT", [](Message& m) { return Obj(m.shared_from_this()); });
    t.Property<Message>("Class", [](Message&) { return Variant::Long(CdoMsg); });
    t.Property<Message>("Session", [](Message& m) { return Obj(m.GetSession()); });
    t.Property<Message>("Parent", [](Message& m) -> Variant {
      auto parent = m.Msg()->Parent();
      if (!parent) return Variant::Nothing();
      return Obj(std::make_shared<Folder>(m.GetSession(), parent));
    });
    return t;
  }();
  return table;
}

// ----- Attachment -----

int Attachment::CdoType() const {
  switch (a_->Method()) {
    case mapi::ATTACH_BY_REFERENCE:
    case mapi::ATTACH_BY_REF_RESOLVE:
    case mapi::ATTACH_BY_REF_ONLY: return CdoFileLink;
    case mapi::ATTACH_OLE: return CdoOLE;
    case mapi::ATTACH_EMBEDDED_MSG: return CdoEmbeddedMessage;
    default: return CdoFileData;
  }
}

void Attachment::SetCdoType(int type) {
  switch (type) {
    case CdoFileData: a_->Set(tags::PR_ATTACH_METHOD, PropValue::Long(mapi::ATTACH_BY_VALUE)); break;
    case CdoFileLink: a_->Set(tags::PR_ATTACH_METHOD, PropValue::Long(mapi::ATTACH_BY_REFERENCE)); break;
    case CdoOLE: a_->Set(tags::PR_ATTACH_METHOD, PropValue::Long(mapi::ATTACH_OLE)); break;
    case CdoEmbeddedMessage: a_->EmbeddedMessage(true); break;
    default: mapi::Fail(mapi::err::INVALID_PARAMETER, "unknown attachment type " + std::to_string(type));
  }
}

const MemberTable& Attachment::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Attachment>(
        "Name",
        [](Attachment& a) {
          auto v = a.a_->Get(tags::PR_DISPLAY_NAME);
          if (!v) v = a.a_->Get(tags::PR_ATTACH_LONG_FILENAME);
          return Variant(v ? v->Str() : std::string());
        },
        [](Attachment& a, const Variant& v) { a.a_->Set(tags::PR_DISPLAY_NAME, PropValue::String(v.ToString())); });
    t.Property<Attachment>(
        "Type", [](Attachment& a) { return Variant::Long(a.CdoType()); },
        [](Attachment& a, const Variant& v) { a.SetCdoType(v.ToLong()); });
    t.Property<Attachment>(
        "Position",
        [](Attachment& a) {
          auto v = a.a_->Get(tags::PR_RENDERING_POSITION);
          return Variant::Long(v ? v->Int() : -1);
        },
        [](Attachment& a, const Variant& v) { a.a_->Set(tags::PR_RENDERING_POSITION, PropValue::Long(v.ToLong())); });
    t.Property<Attachment>(
        "Source",
        [](Attachment& a) -> Variant {
          if (a.CdoType() == CdoFileLink) {
            auto v = a.a_->Get(tags::PR_ATTACH_LONG_PATHNAME);
            return Variant(v ? v->Str() : std::string());
          }
          return Variant("");
        },
        [](Attachment& a, const Variant& v) {
          if (a.CdoType() == CdoFileLink) {
            a.a_->Set(tags::PR_ATTACH_LONG_PATHNAME, PropValue::String(v.ToString()));
            a.a_->Set(tags::PR_ATTACH_PATHNAME, PropValue::String(v.ToString()));
          } else if (a.CdoType() == CdoEmbeddedMessage) {
            mapi::MessagePtr source = a.session_->Profile().OpenMessage(mapi::FromHexId(v.ToString()));
            mapi::MessagePtr inner = a.a_->EmbeddedMessage(true);
            source->CopyContentInto(*inner);
            inner->SaveChanges();
          } else {
            a.a_->LoadFromFile(v.ToString());
          }
        });
    t.Property<Attachment>("Index", [](Attachment& a) { return Variant::Long(a.index_); });
    t.IndexedProperty<Attachment>("Fields", [](Attachment& a, Args& args) {
      auto fields = std::make_shared<Fields>(mapi::TargetOf(a.a_, a.owner_));
      if (args.empty()) return Obj(fields);
      return Obj(fields->Item(args));
    });
    t.Method<Attachment>("ReadFromFile", [](Attachment& a, Args& args) {
      ArgCount(args, 1, 1, "ReadFromFile");
      int type = a.CdoType();
      a.a_->LoadFromFile(args[0].ToString(), type == CdoFileLink ? mapi::ATTACH_BY_REFERENCE : mapi::ATTACH_BY_VALUE);
      return Variant();
    });
    t.Method<Attachment>("WriteToFile", [](Attachment& a, Args& args) {
      ArgCount(args, 1, 1, "WriteToFile");
      a.a_->SaveToFile(args[0].ToString());
      return Variant();
    });
    t.Method<Attachment>("Delete", [](Attachment& a, Args&) {
      a.owner_->DeleteAttachment(a.a_->Number());
      return Variant();
    });
    t.Property<Attachment>("Class", [](Attachment&) { return Variant::Long(CdoAttachment); });
    return t;
  }();
  return table;
}

std::vector<Variant> Attachments::Enumerate() {
  std::vector<Variant> out;
  long i = 1;
  for (auto& a : owner_->Attachments()) out.emplace_back(std::make_shared<Attachment>(session_, owner_, a, i++));
  return out;
}

ObjectPtr Attachments::Item(long index) {
  auto all = owner_->Attachments();
  if (index < 1 || index > static_cast<long>(all.size())) NotFound("no attachment " + std::to_string(index));
  return std::make_shared<Attachment>(session_, owner_, all[static_cast<std::size_t>(index - 1)], index);
}

ObjectPtr Attachments::Add(const Args& a) {
  // Add([name], [position], [type], [source])
  auto att = owner_->CreateAttachment();
  auto obj = std::make_shared<Attachment>(session_, owner_, att, static_cast<long>(owner_->Attachments().size()));
  Variant type = Arg(a, 2), source = Arg(a, 3), name = Arg(a, 0), position = Arg(a, 1);
  if (!type.IsEmpty()) obj->SetCdoType(type.ToLong());
  if (!source.IsEmpty()) LetMember(Variant(ObjectPtr(obj)), "Source", source);
  if (!name.IsEmpty()) att->Set(tags::PR_DISPLAY_NAME, PropValue::String(name.ToString()));
  if (!position.IsEmpty()) att->Set(tags::PR_RENDERING_POSITION, PropValue::Long(position.ToLong()));
  return obj;
}

const MemberTable& Attachments::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Attachments>("Count",
                            [](Attachments& a) { return Variant::Long(a.owner_->Attachments().size()); });
    t.Method<Attachments>("Item", [](Attachments& a, Args& args) {
      ArgCount(args, 1, 1, "Item");
      return Obj(a.Item(args[0].ToLong()));
    });
    t.Method<Attachments>("Add", [](Attachments& a, Args& args) { return Obj(a.Add(args)); });
    t.Method<Attachments>("Delete", [](Attachments& a, Args&) {
      for (auto& att : a.owner_->Attachments()) a.owner_->DeleteAttachment(att->Number());
      return Variant();
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

// ----- Recipient -----

mapi::PropMap& Recipient::Row() const {
  auto& rows = owner_->Recipients();
  if (row_ >= rows.size()) NotFound("the recipient has been deleted");
  return rows[row_];
}

bool Recipient::Resolved() const { return Row().Has(tags::PR_ENTRYID); }

void Recipient::Resolve() {
  mapi::PropMap& r = Row();
  auto name = r.Get(tags::PR_DISPLAY_NAME);
  auto address = r.Get(tags::PR_EMAIL_ADDRESS);
  std::string text = address && !address->Str().empty() ? address->Str() : name ? name->Str() : std::string();
  mapi::AddressEntry e = session_->Profile().Book().Resolve(text);
  r.Set(tags::PR_DISPLAY_NAME, PropValue::String(e.name));
  r.Set(tags::PR_EMAIL_ADDRESS, PropValue::String(e.address));
  r.Set(tags::PR_ADDRTYPE, PropValue::String(e.type));
  r.Set(tags::PR_ENTRYID, PropValue::Binary(e.EntryId()));
  if (!e.smtp.empty()) r.Set(tags::PR_SMTP_ADDRESS, PropValue::String(e.smtp));
}

const MemberTable& Recipient::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Recipient>(
        "Name",
        [](Recipient& r) {
          auto v = r.Row().Get(tags::PR_DISPLAY_NAME);
          return Variant(v ? v->Str() : std::string());
        },
        [](Recipient& r, const Variant& v) { r.Row().Set(tags::PR_DISPLAY_NAME, PropValue::String(v.ToString())); });
    t.Property<Recipient>(
        "Address",
        [](Recipient& r) {
          auto type = r.Row().Get(tags::PR_ADDRTYPE);
          auto addr = r.Row().Get(tags::PR_EMAIL_ADDRESS);
          if (!addr) return Variant("");
          return Variant(type && !type->Str().empty() ? type->Str() + ":" + addr->Str() : addr->Str());
        },
        [](Recipient& r, const Variant& v) {
          std::string text = v.ToString();
          auto colon = text.find(':');
          if (colon != std::string::npos && colon > 0 && colon < 8) {
            r.Row().Set(tags::PR_ADDRTYPE, PropValue::String(text.substr(0, colon)));
            text = text.substr(colon + 1);
          }
          r.Row().Set(tags::PR_EMAIL_ADDRESS, PropValue::String(text));
          r.Row().Erase(tags::PR_ENTRYID);
        });
    t.Property<Recipient>(
        "Type",
        [](Recipient& r) {
          auto v = r.Row().Get(tags::PR_RECIPIENT_TYPE);
          return Variant::Long(v ? v->Int() : std::int64_t{CdoTo});
        },
        [](Recipient& r, const Variant& v) { r.Row().Set(tags::PR_RECIPIENT_TYPE, PropValue::Long(v.ToLong())); });
    t.Property<Recipient>("AddressEntry", [](Recipient& r) -> Variant {
      mapi::PropMap& row = r.Row();
      if (auto id = row.Get(tags::PR_ENTRYID)) {
        if (auto e = r.session_->Profile().FindAddressEntry(id->Bin())) {
          return Obj(std::make_shared<AddressEntry>(r.session_, *e));
        }
      }
      mapi::AddressEntry e;
      if (auto v = row.Get(tags::PR_DISPLAY_NAME)) e.name = v->Str();
      if (auto v = row.Get(tags::PR_EMAIL_ADDRESS)) e.address = v->Str();
      if (auto v = row.Get(tags::PR_ADDRTYPE)) e.type = v->Str();
      if (auto v = row.Get(tags::PR_SMTP_ADDRESS)) e.smtp = v->Str();
      return Obj(std::make_shared<AddressEntry>(r.session_, e));
    });
    t.Property<Recipient>("Resolved", [](Recipient& r) { return Variant(r.Resolved()); });
    t.Method<Recipient>("Resolve", [](Recipient& r, Args&) {
      r.Resolve();
      return Variant();
    });
    t.Method<Recipient>("Delete", [](Recipient& r, Args&) {
      r.owner_->RemoveRecipient(r.row_);
      return Variant();
    });
    t.Property<Recipient>("Index", [](Recipient& r) { return Variant::Long(r.row_ + 1); });
    t.IndexedProperty<Recipient>("Fields", [](Recipient& r, Args& a) {
      auto fields = std::make_shared<Fields>(mapi::TargetOf(&r.Row(), r.owner_));
      if (a.empty()) return Obj(fields);
      return Obj(fields->Item(a));
    });
    t.Property<Recipient>("Class", [](Recipient&) { return Variant::Long(CdoRecipient); });
    t.Default("Name");
    return t;
  }();
  return table;
}

std::vector<Variant> Recipients::Enumerate() {
  std::vector<Variant> out;
  for (std::size_t i = 0; i < owner_->Recipients().size(); ++i) out.emplace_back(std::make_shared<Recipient>(session_, owner_, i));
  return out;
}

ObjectPtr Recipients::Item(long index) {
  if (index < 1 || index > static_cast<long>(owner_->Recipients().size())) NotFound("no recipient " + std::to_string(index));
  return std::make_shared<Recipient>(session_, owner_, static_cast<std::size_t>(index - 1));
}

ObjectPtr Recipients::Add(const Args& a) {
  // Add([name], [address], [type], [entryID])
  Variant name = Arg(a, 0), address = Arg(a, 1), type = Arg(a, 2), entryId = Arg(a, 3);
  if (!entryId.IsEmpty() && !entryId.ToString().empty()) {
    auto e = session_->Profile().FindAddressEntry(mapi::FromHexId(entryId.ToString()));
    if (!e) NotFound("no address entry " + entryId.ToString());
    auto& row = owner_->AddRecipient(e->name, e->address, e->type, static_cast<mapi::RecipientType>(type.IsEmpty() ? CdoTo : type.ToLong()));
    row.Set(tags::PR_ENTRYID, PropValue::Binary(e->EntryId()));
    if (!e->smtp.empty()) row.Set(tags::PR_SMTP_ADDRESS, PropValue::String(e->smtp));
  } else {
    std::string addr = address.IsEmpty() ? std::string() : address.ToString();
    std::string addrType;
    auto colon = addr.find(':');
    if (colon != std::string::npos && colon > 0 && colon < 8) {
      addrType = addr.substr(0, colon);
      addr = addr.substr(colon + 1);
    }
    owner_->AddRecipient(name.IsEmpty() ? addr : name.ToString(), addr, addrType,
                         static_cast<mapi::RecipientType>(type.IsEmpty() ? CdoTo : type.ToLong()));
  }
  return std::make_shared<Recipient>(session_, owner_, owner_->Recipients().size() - 1);
}

const MemberTable& Recipients::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Recipients>("Count",
                           [](Recipients& r) { return Variant::Long(r.owner_->Recipients().size()); });
    t.Method<Recipients>("Item", [](Recipients& r, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Obj(r.Item(a[0].ToLong()));
    });
    t.Method<Recipients>("Add", [](Recipients& r, Args& a) { return Obj(r.Add(a)); });
    t.Method<Recipients>("Resolve", [](Recipients& r, Args&) {
      for (auto& rec : r.Enumerate()) static_cast<Recipient&>(*rec.AsObject()).Resolve();
      return Variant();
    });
    t.Property<Recipients>("Resolved", [](Recipients& r) {
      for (auto& rec : r.Enumerate()) {
        if (!static_cast<Recipient&>(*rec.AsObject()).Resolved()) return Variant(false);
      }
      return Variant(true);
    });
    t.Method<Recipients>("Delete", [](Recipients& r, Args&) {
      while (!r.owner_->Recipients().empty()) r.owner_->RemoveRecipient(0);
      return Variant();
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::cdo
