#pragma once
// MAPIFolder, Folders and Items of the mail client over the store's folders.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/automation/events.h"
#include "platform/automation/object.h"
#include "platform/mapi/fwd.h"
#include "platform/mapi/store.h"
#include "platform/mapi/source.h"
#include "platform/mapi/restriction.h"
#include "platform/outlook/filter.h"
#include "platform/outlook/session.h"

namespace qv::outlook {

class Views;
class Items;

class MAPIFolder : public Object, public mapi::FolderSource {
 public:
  MAPIFolder(SessionRef session, mapi::FolderPtr folder);
  std::string TypeName() const override { return "MAPIFolder"; }
  const MemberTable& Members() const override;

  const mapi::FolderPtr& Folder() const { return folder_; }
  Session& S() const { return Live(session_); }
  std::string EntryId() const;
  std::string StoreId() const;
  std::string Name() const;
  void SetName(const std::string& name);
  // "\\Mailbox - Name\Inbox".
  std::string FolderPath() const;
  // The class of item Items.Add() makes: PR_DEF_POST_MSGCLASS, else the one
  // the container class implies ("IPM.Post" for mail folders of the public
  // store).
  std::string DefaultMessageClass() const;
  std::int32_t DefaultItemType() const;
  Variant Parent() const;
  std::shared_ptr<Views> GetViews();
  // Items: a new collection of the folder's contents, followed by the
  // session for the contents' events as every collection is.
  std::shared_ptr<Items> NewItems() const;
  const SessionRef& SessionWeak() const { return session_; }

  // mapi::FolderSource
  mapi::FolderPtr SourceFolder() override { return folder_; }

 private:
  SessionRef session_;
  mapi::FolderPtr folder_;
  std::shared_ptr<Views> views_;
};

// The subfolders of a folder, or the top folders of the profile's stores.
class Folders : public Object {
 public:
  // `parent` null: the stores' root folders.
  Folders(SessionRef session, mapi::FolderPtr parent) : session_(std::move(session)), parent_(std::move(parent)) {}
  std::string TypeName() const override { return "Folders"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  std::vector<mapi::FolderPtr> List() const;
  long Count() const { return static_cast<long>(List().size()); }
  // By 1-based index or by name (any case); raises "The operation failed. An
  // object could not be found." when missing.
  std::shared_ptr<MAPIFolder> Item(const Variant& indexOrName) const;
  // Add(Name, Type): a folder of the type's kind (OlDefaultFolders numbers);
  // a name in use raises.
  std::shared_ptr<MAPIFolder> Add(const std::string& name, std::int32_t type);
  void Remove(long index);
  const SessionRef& SessionWeak() const { return session_; }

 private:
  SessionRef session_;
  mapi::FolderPtr parent_;
};

// The contents of a folder, optionally restricted and sorted. Each Items
// object raises ItemAdd, ItemChange and ItemRemove for every change of the
// folder's contents made through the client, the add-in's own included.
class Items : public Object, public mapi::ContentsSource {
 public:
  Items(SessionRef session, mapi::FolderPtr folder);
  std::string TypeName() const override { return "Items"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  EventSource& Events() const { return events_; }
  const mapi::FolderPtr& Folder() const { return folder_; }
  Session& S() const { return Live(session_); }

  // The object ids of the rows, in the current order: read again only when
  // the store has changed since (mapi::Store::Stamp) or the collection was
  // told so (Invalidate, a new sort).
  const std::vector<mapi::ObjectId>& Rows() const;
  long Count() const { return static_cast<long>(Rows().size()); }
  // The EntryIDs of the rows, in the current order, as each item gives its
  // own (Item(i).EntryID), read without opening the items: a caller that
  // opens only some of many rows picks them by these.
  std::vector<std::string> EntryIds() const;
  // By 1-based index or by subject (the first whose subject equals it).
  ItemPtr Item(const Variant& indexOrSubject) const;
  // Items.Add(Type): a new, unsaved item of the folder (its default class
  // when no type is given; a message-class text or an OlItemType number).
  ItemPtr Add(const Variant& type);
  ItemPtr Find(const std::string& filter);
  // The first item for which any of the terms holds, each a field (named as
  // a filter names it) equal to a text: what Find gives for the filter
  // "[field] = 'text' OR [field] = 'text' ...", for a search that code puts
  // together from many values, without a text to write and read back. Each
  // field is resolved once, however many terms name it; a field a filter
  // may not name raises as Find does. No terms: Nothing. FindNext goes on.
  ItemPtr FindEqualToAny(const std::vector<std::pair<std::string, std::string>>& terms);
  // The same for terms the caller hands over: a lone term's text becomes
  // the condition's value without a copy.
  ItemPtr FindEqualToAny(std::vector<std::pair<std::string, std::string>>&& terms);
  ItemPtr FindNext();
  // What a new collection of the folder's contents gives for
  // FindEqualToAny of the one term `field` = `text`, for a caller that wants
  // that first match alone: no collection is made when the field's key
  // settles the match (an equality on an indexed property whose key has at
  // most one holder). Raises as Find does.
  static ItemPtr FindFirstEqual(const MAPIFolder& folder, std::string_view field, std::string text);
  std::shared_ptr<Items> Restrict(const std::string& filter) const;
  void Sort(const std::string& property, bool descending);
  void Remove(long index);
  // For Each and GetFirst/GetNext.
  ItemPtr GetFirst();
  ItemPtr GetNext();
  ItemPtr GetLast();
  ItemPtr GetPrevious();

  // The restriction a filter makes for this folder (fields resolved against
  // the built-in properties and the folder's user fields).
  mapi::Restriction Compile(const std::string& filter) const;
  // Whether a filter of this folder may name the field: a name Restrict
  // resolves (UnRead, a built-in property a filter allows, a user field of
  // the folder's list, a user property the store knows). False for any
  // other name, a blank one or one holding "[" or "]". Never raises.
  bool KnowsField(std::string_view name) const;
  // Whether a message belongs to this (possibly restricted) collection.
  bool Includes(const mapi::Message& message) const;
  // The folder's contents changed: the next read looks again.
  void Invalidate() const { rows_.reset(); }
  const SessionRef& SessionWeak() const { return session_; }

  // mapi::ContentsSource
  mapi::FolderPtr ContentsFolder() override { return folder_; }

 private:
  // Find's work once the condition is made, inside the caller's read scope.
  ItemPtr FindMatching(mapi::Restriction r);
  // FindEqualToAny of one term.
  ItemPtr FindOneEqual(std::string_view field, std::string text);
  // A filter's field, from the fields resolved since the store last changed:
  // filters name the same few fields again and again, and resolving one
  // reads the folder's class and its field definitions (and for a field
  // they lack, items of the folder).
  FilterField Resolve(std::string_view name) const { return Resolve(session_, folder_, name); }
  FilterField ResolveAfresh(std::string_view name) const { return ResolveAfresh(session_, folder_, name); }
  // The same for a folder's contents, without a collection.
  static FilterField Resolve(const SessionRef& session, const mapi::FolderPtr& folder, std::string_view name);
  static FilterField ResolveAfresh(const SessionRef& session, const mapi::FolderPtr& folder, std::string_view name);
  ItemPtr Open(mapi::ObjectId id) const;

  SessionRef session_;
  mapi::FolderPtr folder_;
  std::optional<mapi::Restriction> restriction_;
  std::string sortField_;
  bool sortDescending_ = false;
  std::vector<mapi::ObjectId> found_;
  long findPos_ = 0;
  // The matches Find read to test its filter, and the store's stamp then:
  // FindNext hands each out once instead of reading it again, while the
  // store has not changed since.
  std::unordered_map<mapi::ObjectId, mapi::MessagePtr> findMessages_;
  mapi::Store::ContentsStamp findStamp_;
  mutable std::optional<std::vector<mapi::ObjectId>> rows_;
  mutable mapi::Store::ContentsStamp rowsStamp_;
  long cursor_ = 0;
  mutable EventSource events_;
};

// The folder of OlDefaultFolders `which` in the profile's default store;
// raises the client's error for numbers it does not know.
mapi::FolderPtr DefaultFolder(Session& s, std::int32_t which);
// The default folder of that number in a given store (a mailbox of the
// profile); raises the client's not-found error like DefaultFolder.
mapi::FolderPtr DefaultFolderOf(Session& s, const mapi::StorePtr& store, std::int32_t which);
// The MAPIFolder behind a Variant, or null.
std::shared_ptr<MAPIFolder> AsFolder(const Variant& v);
// "\\Store\Path\To\Folder".
std::string PathOf(const mapi::Folder& folder);

}  // namespace qv::outlook
