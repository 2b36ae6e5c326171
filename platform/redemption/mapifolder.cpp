#include "platform/redemption/mapifolder.h"

#include "platform/mapi/errors.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/text.h"
#include "platform/redemption/messageitem.h"
#include "platform/redemption/values.h"

namespace qv::redemption {

void MAPIFolder::Bind(const Variant& folder) {
  mapi::FolderPtr f = mapi::FolderOf(folder);
  if (!f) mapi::Fail(mapi::err::INVALID_PARAMETER, "Item must be a folder of the store");
  item_ = folder;
  folder_ = std::move(f);
}

const mapi::FolderPtr& MAPIFolder::Folder() const {
  if (!folder_) mapi::Fail(mapi::err::NOT_INITIALIZED, "the MAPIFolder has no Item");
  return folder_;
}

const MemberTable& MAPIFolder::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.ObjectProperty<MAPIFolder>(
        "Item", [](MAPIFolder& f) { return f.item_; }, [](MAPIFolder& f, const Variant& v) { f.Bind(v); });
    t.ObjectProperty<MAPIFolder>(
        "MAPIOBJECT", [](MAPIFolder& f) { return Variant(f.shared_from_this()); },
        [](MAPIFolder& f, const Variant& v) { f.Bind(v); });
    t.IndexedProperty<MAPIFolder>(
        "Fields",
        [](MAPIFolder& f, Args& a) {
          ArgCount(a, 1, 1, "Fields");
          auto target = mapi::TargetOf(f.Folder());
          return ReadField(*target, TagArg(a[0]));
        },
        [](MAPIFolder& f, Args& a, const Variant& v) {
          ArgCount(a, 1, 1, "Fields");
          auto target = mapi::TargetOf(f.Folder());
          WriteField(*target, TagArg(a[0]), v);
        });
    t.Property<MAPIFolder>("HiddenItems",
                           [](MAPIFolder& f) { return Variant(std::make_shared<FolderItems>(f.Folder(), FolderItems::Hidden)); });
    t.Property<MAPIFolder>("Items",
                           [](MAPIFolder& f) { return Variant(std::make_shared<FolderItems>(f.Folder(), FolderItems::Normal)); });
    t.Property<MAPIFolder>("DeletedItems",
                           [](MAPIFolder& f) { return Variant(std::make_shared<FolderItems>(f.Folder(), FolderItems::Deleted)); });
    t.Property<MAPIFolder>("EntryID", [](MAPIFolder& f) { return Variant(f.Folder()->EntryIdHex()); });
    t.Property<MAPIFolder>("StoreID", [](MAPIFolder& f) { return Variant(f.Folder()->GetStore()->EntryIdHex()); });
    t.Property<MAPIFolder>("Name", [](MAPIFolder& f) { return Variant(f.Folder()->Name()); });
    return t;
  }();
  return table;
}

std::vector<mapi::ObjectId> FolderItems::Ids() const {
  return kind_ == Deleted ? folder_->DeletedIds() : folder_->ContentIds(kind_ == Hidden);
}

mapi::MessagePtr FolderItems::Open(mapi::ObjectId id) const {
  return mapi::Message::Load(folder_->GetStore(), id, kind_ == Deleted);
}

Variant FolderItems::Item(const Variant& key) {
  if (key.IsNumeric()) {
    const auto ids = Ids();
    long i = key.ToLong();
    if (i < 1 || i > static_cast<long>(ids.size())) mapi::Fail(mapi::err::NOT_FOUND, "no item " + std::to_string(i));
    return Variant(std::make_shared<MessageItem>(Open(ids[static_cast<std::size_t>(i - 1)])));
  }
  std::string subject = key.ToString();
  // A folder's live contents are found by their subject through the
  // property index, so only the message asked for is read: a walk read
  // every message whole to compare subjects (a folder's hidden messages are
  // its forms, views and rules). The first holder in the folder's order
  // answers, as the walk's first match did. The index answers for live
  // contents only: deleted items are still walked.
  if (kind_ != Deleted) {
    const auto holders = folder_->FindByPropertyPositioned(mapi::tags::PR_SUBJECT, mapi::PropValue::String(subject),
                                                           kind_ == Hidden);
    if (holders.empty()) return Variant::Nothing();
    return Variant(std::make_shared<MessageItem>(Open(holders.front().second)));
  }
  for (auto id : Ids()) {
    auto props = folder_->GetStore()->LoadProps(id);
    auto s = props.Get(mapi::tags::PR_SUBJECT);
    if (s && mapi::EqualsFolded(s->Str(), subject)) {
      return Variant(std::make_shared<MessageItem>(Open(id)));
    }
  }
  return Variant::Nothing();
}

std::vector<Variant> FolderItems::Enumerate() {
  std::vector<Variant> out;
  for (auto id : Ids()) out.emplace_back(std::make_shared<MessageItem>(Open(id)));
  return out;
}

const MemberTable& FolderItems::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<FolderItems>("Count", [](FolderItems& i) { return Variant::Long(i.Ids().size()); });
    t.Method<FolderItems>("Item", [](FolderItems& i, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return i.Item(a[0]);
    });
    t.Method<FolderItems>("Add", [](FolderItems& i, Args& a) {
      if (i.kind_ == Deleted) mapi::Fail(mapi::err::NO_SUPPORT, "deleted items cannot be added");
      mapi::MessagePtr m = i.folder_->CreateMessage(i.kind_ == Hidden);
      Variant cls = Arg(a, 0);
      m->Set(mapi::tags::PR_MESSAGE_CLASS,
             mapi::PropValue::String(cls.IsEmpty() ? std::string(i.kind_ == Hidden ? "IPM" : "IPM.Note") : cls.ToString()));
      return Variant(std::make_shared<MessageItem>(m));
    });
    t.Method<FolderItems>("Restore", [](FolderItems& i, Args& a) {
      ArgCount(a, 1, 1, "Restore");
      if (i.kind_ != Deleted) mapi::Fail(mapi::err::NO_SUPPORT, "only deleted items can be restored");
      auto ids = i.Ids();
      long n = a[0].ToLong();
      if (n < 1 || n > static_cast<long>(ids.size())) mapi::Fail(mapi::err::NOT_FOUND, "no deleted item " + std::to_string(n));
      i.folder_->Restore(ids[static_cast<std::size_t>(n - 1)]);
      return Variant();
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::redemption
