#pragma once
// Messages (normal or hidden contents of a folder) and their MessageFilter.
//
// Filter rules: every condition must hold (any one when Or is True; the
// whole negated when Not is True). A text condition is a substring match
// without regard to case; a text given for a binary property (a search key
// as hex) is compared as bytes; numbers, dates and Booleans compare equal.
// Subject and Text are text conditions on the subject and body; Type is the
// message class, equal without regard to case; Unread True keeps unread
// messages, False read ones. A condition on a named property the store has
// never mapped matches nothing.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/automation/object.h"
#include "platform/cdo/common.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/restriction.h"
#include "platform/mapi/table.h"
#include "platform/mapi/source.h"

namespace qv::cdo {

class MessageFilter : public Object {
 public:
  explicit MessageFilter(mapi::FolderPtr folder) : folder_(std::move(folder)) {}
  std::string TypeName() const override { return "MessageFilter"; }
  const MemberTable& Members() const override;

  // The restriction the filter stands for; nothing when it is empty.
  std::optional<mapi::Restriction> Build() const;
  bool IsEmpty() const;
  // What the filter selects, as a text two filters share only when they
  // select the same rows; nothing when a value's text might not tell it
  // apart from another (a date, a fraction, an array, an object).
  std::optional<std::string> SelectionText() const;
  // Incremented on every change, so Messages knows to read again.
  long Version() const { return version_; }

  struct Condition {
    mapi::PropTag tag = 0;  // 0: a named property the store does not know
    Variant value;
  };
  void AddCondition(mapi::PropTag tag, Variant value);
  ObjectPtr FieldsObject();

  Variant subject_, text_, type_, unread_;
  bool not_ = false, or_ = false;
  long version_ = 0;

 private:
  mapi::FolderPtr folder_;
  std::vector<Condition> conditions_;
  ObjectPtr fields_;
};

class Messages : public Object, public mapi::ContentsSource {
 public:
  Messages(SessionPtr session, mapi::FolderPtr folder, bool hidden);
  std::string TypeName() const override { return "Messages"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;
  mapi::FolderPtr ContentsFolder() override { return folder_; }
  bool ContentsAssociated() const override { return hidden_; }

  long Count();
  ObjectPtr Item(long index);  // 1-based
  ObjectPtr Add(const Args& args);
  Variant Step(int where);  // 0 first, 1 next, 2 last, 3 previous
  void Sort(int order, const Variant& field);
  void DeleteAll();
  const std::vector<mapi::ObjectId>& Rows();

 private:
  // The message of a row: the one the last read of the rows loaded, handed
  // out once, else opened again.
  mapi::MessagePtr OpenRowMessage(mapi::ObjectId id);

  SessionPtr session_;
  mapi::FolderPtr folder_;
  bool hidden_;
  std::shared_ptr<MessageFilter> filter_;
  std::vector<mapi::SortKey> sort_;
  std::vector<mapi::ObjectId> rows_;
  std::unordered_map<mapi::ObjectId, mapi::MessagePtr> readMessages_;
  long readVersion_ = -1;
  std::uint64_t readChanges_ = 0;
  bool sortChanged_ = true;
  // The rows are another collection's, kept by the store (Store::KeptRows).
  bool rowsKept_ = false;
  long cursor_ = 0;
};

}  // namespace qv::cdo
