#pragma once
// Small objects of the client: a read-only property bag (the current user,
// address entries), a recipient that belongs to no item
// (NameSpace.CreateRecipient), the option pages of a property dialog, and
// the synchronisation objects.
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/events.h"
#include "platform/automation/object.h"
#include "platform/mapi/addressbook.h"
#include "platform/outlook/session.h"

namespace qv::outlook {

// An object with fixed, read-only properties.
class PropertyBag : public Object {
 public:
  PropertyBag(std::string typeName, std::vector<std::pair<std::string, Variant>> values, std::string defaultMember = {});
  std::string TypeName() const override { return typeName_; }
  Variant Get(std::string_view name, Args& args) override;
  const Member* FindMember(std::string_view name) const override;
  using Object::Get;

 private:
  std::string typeName_;
  std::vector<std::pair<std::string, Variant>> values_;
  std::string default_;
};

// An AddressEntry object of an address-book entry: Name, Address, Type,
// ID, DisplayType (0 a user, 1 a list of the address list, 5 one of the
// user's own lists), Class, and Members: Nothing for an entry that is no
// list, else an AddressEntries of its members as the session resolves them
// when asked.
ObjectPtr MakeAddressEntry(const mapi::AddressEntry& e, SessionRef session);

class AddressEntryObj : public Object {
 public:
  AddressEntryObj(mapi::AddressEntry entry, SessionRef session)
      : entry_(std::move(entry)), session_(std::move(session)) {}
  std::string TypeName() const override { return "AddressEntry"; }
  const MemberTable& Members() const override;
  const mapi::AddressEntry& Entry() const { return entry_; }

 private:
  mapi::AddressEntry entry_;
  SessionRef session_;
};

// A list's members: Count, Item(n) from 1, For Each.
class AddressEntriesObj : public Object {
 public:
  AddressEntriesObj(std::vector<mapi::AddressEntry> entries, SessionRef session)
      : entries_(std::move(entries)), session_(std::move(session)) {}
  std::string TypeName() const override { return "AddressEntries"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

 private:
  std::vector<mapi::AddressEntry> entries_;
  SessionRef session_;
};

class FreeRecipient : public Object {
 public:
  FreeRecipient(SessionRef session, std::string name) : session_(std::move(session)), name_(std::move(name)) {}
  std::string TypeName() const override { return "Recipient"; }
  const MemberTable& Members() const override;
  bool Resolve();
  const std::string& Name() const { return name_; }
  const std::optional<mapi::AddressEntry>& Entry() const { return entry_; }

 private:
  SessionRef session_;
  std::string name_;
  std::optional<mapi::AddressEntry> entry_;
};

// The pages an OptionsPagesAdd handler adds (by ProgID or as objects).
class PropertyPages : public Object {
 public:
  std::string TypeName() const override { return "PropertyPages"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  struct Page {
    Variant page;  // the ProgID text or the page object
    std::string title;
  };
  const std::vector<Page>& Pages() const { return pages_; }
  void Add(Variant page, std::string title);
  void Remove(long index);

 private:
  std::vector<Page> pages_;
};

// A send/receive group. Start runs it at once: SyncStart, one Progress per
// folder (State 1, the folder's name, the count done, the count), SyncEnd.
// The "Application Folders" group covers the folders whose
// InAppFolderSyncObject is True; synchronising a folder stamps its
// modification time.
class SyncObject : public Object {
 public:
  SyncObject(SessionRef session, std::string name, bool appFolders)
      : session_(std::move(session)), name_(std::move(name)), appFolders_(appFolders) {}
  std::string TypeName() const override { return "SyncObject"; }
  const MemberTable& Members() const override;
  EventSource& Events() const { return events_; }
  const std::string& Name() const { return name_; }
  void Start();
  void Stop() { stopped_ = true; }

 private:
  SessionRef session_;
  std::string name_;
  bool appFolders_;
  bool stopped_ = false;
  mutable EventSource events_;
};

class SyncObjects : public Object {
 public:
  explicit SyncObjects(SessionRef session);
  std::string TypeName() const override { return "SyncObjects"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;
  std::shared_ptr<SyncObject> AppFolders() const { return appFolders_; }
  std::shared_ptr<SyncObject> Item(const Variant& indexOrName) const;

 private:
  SessionRef session_;
  std::vector<std::shared_ptr<SyncObject>> list_;
  std::shared_ptr<SyncObject> appFolders_;
};

}  // namespace qv::outlook
