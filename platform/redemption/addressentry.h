#pragma once
// Address entries as the library shows them ("AddressEntry"), the current
// user ("SafeCurrentUser") and recipients ("SafeRecipient", "SafeRecipients").
#include <memory>

#include "platform/automation/object.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/message.h"
#include "platform/redemption/redemption.h"

namespace qv::redemption {

class AddressEntryObject : public Object {
 public:
  AddressEntryObject(mapi::AddressEntry entry, std::string typeName = "AddressEntry",
                     std::shared_ptr<mapi::Profile> profile = nullptr)
      : entry_(std::move(entry)), typeName_(std::move(typeName)), profile_(std::move(profile)) {}
  std::string TypeName() const override { return typeName_; }
  const MemberTable& Members() const override;
  virtual const mapi::AddressEntry& Entry() { return entry_; }

 protected:
  mapi::AddressEntry entry_;
  std::string typeName_;
  // Where a list's members are resolved; none for an entry made on its own.
  std::shared_ptr<mapi::Profile> profile_;
};

// The members of a distribution list ("AddressEntries"): Count, Item(n)
// from 1, For Each.
class AddressEntriesObject : public Object {
 public:
  AddressEntriesObject(std::vector<mapi::AddressEntry> entries, std::shared_ptr<mapi::Profile> profile)
      : entries_(std::move(entries)), profile_(std::move(profile)) {}
  std::string TypeName() const override { return "AddressEntries"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

 private:
  std::vector<mapi::AddressEntry> entries_;
  std::shared_ptr<mapi::Profile> profile_;
};

// The logged-on user of the profile, read when asked.
class SafeCurrentUser : public AddressEntryObject {
 public:
  explicit SafeCurrentUser(ProfileProvider provider)
      : AddressEntryObject({}, "SafeCurrentUser"), provider_(std::move(provider)) {}
  const mapi::AddressEntry& Entry() override;
  const MemberTable& Members() const override;

 private:
  ProfileProvider provider_;
  std::shared_ptr<mapi::Profile> bound_;
};

// A recipient row of a message, or a recipient made on its own (CreateRecipient).
class SafeRecipient : public Object {
 public:
  SafeRecipient(std::shared_ptr<mapi::Profile> profile, mapi::MessagePtr owner, std::size_t row)
      : profile_(std::move(profile)), owner_(std::move(owner)), row_(row) {}
  SafeRecipient(std::shared_ptr<mapi::Profile> profile, const std::string& name);
  std::string TypeName() const override { return "SafeRecipient"; }
  const MemberTable& Members() const override;
  mapi::PropMap& Row();
  // The row to read, leaving the message unmodified.
  const mapi::PropMap& ReadRow();
  // False when the address book cannot resolve it (no error).
  bool Resolve();
  bool Resolved();

 private:
  std::shared_ptr<mapi::Profile> profile_;
  mapi::MessagePtr owner_;
  std::size_t row_ = 0;
  mapi::PropMap own_;
};

class SafeRecipients : public Object {
 public:
  SafeRecipients(std::shared_ptr<mapi::Profile> profile, mapi::MessagePtr owner)
      : profile_(std::move(profile)), owner_(std::move(owner)) {}
  std::string TypeName() const override { return "SafeRecipients"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

 private:
  std::shared_ptr<mapi::Profile> profile_;
  mapi::MessagePtr owner_;
};

}  // namespace qv::redemption
