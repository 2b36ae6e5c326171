#pragma once
// Message with its Attachments and Recipients.
#include <typeinfo>
#include <vector>

#include "platform/automation/object.h"
#include "platform/cdo/common.h"
#include "platform/mapi/message.h"
#include "platform/mapi/source.h"

namespace qv::cdo {

class Message : public Object, public mapi::MessageSource {
 public:
  Message(SessionPtr session, mapi::MessagePtr message) : session_(std::move(session)), message_(std::move(message)) {}
  std::string TypeName() const override { return "Message"; }
  const MemberTable& Members() const override;
  mapi::MessagePtr SourceMessage() override { return Msg(); }
  // The message; MAPI_E_OBJECT_DELETED once it has been moved away by MoveTo.
  const mapi::MessagePtr& Msg() const;
  const SessionPtr& GetSession() const { return session_; }

  void Update(bool makePermanent, bool refresh);
  ObjectPtr CopyTo(const mapi::Bytes& folderId, const mapi::Bytes& storeId);
  ObjectPtr MoveTo(const mapi::Bytes& folderId, const mapi::Bytes& storeId);
  void Delete(bool toDeletedItems);
  Variant Text(mapi::PropTag tag) const;

 private:
  SessionPtr session_;
  mapi::MessagePtr message_;
};

// The CDO message a value holds, or null. Told by its exact type first: a
// list of found messages asks it of each one, and the cast searching the
// class tree cost more than what it was asked for.
inline Message* AsMessage(const Variant& value) {
  if (!value.HoldsObject()) return nullptr;
  Object* object = value.AsObject().get();
  if (typeid(*object) == typeid(Message)) return static_cast<Message*>(object);
  return dynamic_cast<Message*>(object);
}

class Attachment : public Object {
 public:
  Attachment(SessionPtr session, mapi::MessagePtr owner, mapi::AttachmentPtr a, long index)
      : session_(std::move(session)), owner_(std::move(owner)), a_(std::move(a)), index_(index) {}
  std::string TypeName() const override { return "Attachment"; }
  const MemberTable& Members() const override;
  int CdoType() const;
  void SetCdoType(int type);

 private:
  SessionPtr session_;
  mapi::MessagePtr owner_;
  mapi::AttachmentPtr a_;
  long index_;
};

class Attachments : public Object {
 public:
  Attachments(SessionPtr session, mapi::MessagePtr owner) : session_(std::move(session)), owner_(std::move(owner)) {}
  std::string TypeName() const override { return "Attachments"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;
  ObjectPtr Item(long index);
  ObjectPtr Add(const Args& args);

 private:
  SessionPtr session_;
  mapi::MessagePtr owner_;
};

class Recipient : public Object {
 public:
  Recipient(SessionPtr session, mapi::MessagePtr owner, std::size_t row)
      : session_(std::move(session)), owner_(std::move(owner)), row_(row) {}
  std::string TypeName() const override { return "Recipient"; }
  const MemberTable& Members() const override;
  mapi::PropMap& Row() const;
  // Resolves the recipient's name or address in the address book:
  // MAPI_E_NOT_FOUND or MAPI_E_AMBIGUOUS_RECIP when it cannot.
  void Resolve();
  bool Resolved() const;

 private:
  SessionPtr session_;
  mapi::MessagePtr owner_;
  std::size_t row_;
};

class Recipients : public Object {
 public:
  Recipients(SessionPtr session, mapi::MessagePtr owner) : session_(std::move(session)), owner_(std::move(owner)) {}
  std::string TypeName() const override { return "Recipients"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;
  ObjectPtr Item(long index);
  ObjectPtr Add(const Args& args);

 private:
  SessionPtr session_;
  mapi::MessagePtr owner_;
};

}  // namespace qv::cdo
