#pragma once
// An item's attachments: files by value or by reference, and embedded items.
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/object.h"
#include "platform/mapi/fwd.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/session.h"

namespace qv::outlook {

class Item;
using ItemObj = Item;

// The data of a file attached by value, held apart from its item: the
// bytes SaveAsFile would write. Once the attachment has been deleted from
// its item they go to the item that takes them without a copy.
class AttachmentData {
 public:
  explicit AttachmentData(mapi::AttachmentPtr attachment) : attachment_(std::move(attachment)) {}
  // Writes the bytes as SaveAsFile does (while none has taken them).
  void SaveToFile(const std::string& path) const;
  // The bytes, for the attachment that takes them.
  mapi::Bytes Take() const;

 private:
  mapi::AttachmentPtr attachment_;
};

class Attachment : public Object {
 public:
  Attachment(std::weak_ptr<ItemObj> item, int number) : item_(std::move(item)), number_(number) {}
  std::string TypeName() const override { return "Attachment"; }
  const MemberTable& Members() const override;

  int Number() const { return number_; }
  std::string DisplayName() const;
  void SetDisplayName(const std::string& name);
  std::string FileName() const;
  std::string PathName() const;
  std::int32_t Type() const;
  long Index() const;
  void SaveAsFile(const std::string& path);
  // A file attached by value held for another item to take (AddData);
  // nullptr for any other kind of attachment.
  std::shared_ptr<AttachmentData> HoldData() const;
  void Delete();

 private:
  std::shared_ptr<ItemObj> Owner() const;
  std::weak_ptr<ItemObj> item_;
  int number_;
};

class Attachments : public Object {
 public:
  explicit Attachments(std::weak_ptr<ItemObj> item) : item_(std::move(item)) {}
  std::string TypeName() const override { return "Attachments"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  long Count() const;
  std::shared_ptr<Attachment> Item(long index) const;
  // Add(Source, Type, Position, DisplayName): a file path, or an item to
  // embed. Raises AttachmentAdd on the item.
  std::shared_ptr<Attachment> Add(const Variant& source, std::int32_t type, std::int32_t position,
                                  const std::string& displayName);
  // As Add of a file named `fileName` holding the held bytes, by value: the
  // same attachment and event, without a file between.
  std::shared_ptr<Attachment> AddData(const AttachmentData& data, const std::string& fileName, std::int32_t position,
                                      const std::string& displayName);
  void Remove(long index);

 private:
  std::shared_ptr<ItemObj> Owner() const;
  // What every Add does last: the position, the change and AttachmentAdd.
  std::shared_ptr<Attachment> Added(const std::shared_ptr<ItemObj>& item, const mapi::AttachmentPtr& att,
                                    std::int32_t position);
  std::weak_ptr<ItemObj> item_;
};

}  // namespace qv::outlook
