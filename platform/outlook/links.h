#pragma once
// An item's links to contacts. Kept in named properties of the common set:
// 0x8585 the linked items' entry ids (multi-valued binary), 0x8584 their
// search keys (multi-valued binary) and 0x8586 their names joined by "; ".
// Adding or removing a link raises PropertyChange("Links").
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/object.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/session.h"

namespace qv::outlook {

class Item;
using ItemObj = Item;

struct LinkEntry {
  std::string name;
  mapi::Bytes entryId;
  mapi::Bytes searchKey;
};

class Link : public Object {
 public:
  Link(std::weak_ptr<ItemObj> owner, LinkEntry entry) : owner_(std::move(owner)), entry_(std::move(entry)) {}
  std::string TypeName() const override { return "Link"; }
  const MemberTable& Members() const override;
  const LinkEntry& Entry() const { return entry_; }
  // The linked item, or Nothing when it is gone.
  Variant LinkedItem() const;

 private:
  std::weak_ptr<ItemObj> owner_;
  LinkEntry entry_;
};

class Links : public Object {
 public:
  explicit Links(std::weak_ptr<ItemObj> item) : item_(std::move(item)) {}
  std::string TypeName() const override { return "Links"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  std::vector<LinkEntry> Entries() const;
  // The EntryIDs (hex) a client Links collection stores, in its order, read
  // without opening the linked items: a link opens the item its stored id
  // names, and that item's EntryID is that id. Nothing for any other kind of
  // collection, whose items must be opened instead.
  static std::optional<std::vector<std::string>> StoredIdsOf(const Variant& links);
  // Where StoredIdsOf would give `id`: the positions (from 0) of the links
  // whose stored EntryID is that text, and how many links there are, read
  // without writing every stored id as text. Nothing where StoredIdsOf
  // gives nothing.
  struct StoredIdMatches {
    std::size_t count = 0;
    std::vector<std::size_t> positions;
  };
  static std::optional<StoredIdMatches> StoredIdMatchesOf(const Variant& links, std::string_view id);
  // What Item(position + 1).Item gives for a client Links collection - the
  // linked item, Nothing when the position holds no link or its item is
  // gone - opened from the stored id at that place without making the link
  // and its name first: a rebuild of a mail's link list asks it of every
  // link. Nothing (no value) for any other kind of collection.
  static std::optional<Variant> LinkedItemAt(const Variant& links, std::size_t position);
  long Count() const;
  std::shared_ptr<Link> Item(long index) const;
  // Links a contact (or distribution list) item; a saved one only.
  std::shared_ptr<Link> Add(const Variant& item);
  void Remove(long index);

 private:
  void Write(const std::vector<LinkEntry>& entries);
  std::shared_ptr<ItemObj> Owner() const;
  std::weak_ptr<ItemObj> item_;
};

}  // namespace qv::outlook
