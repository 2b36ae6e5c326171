#include "platform/cdo/folder.h"

#include "platform/cdo/cdo.h"
#include "platform/cdo/fields.h"
#include "platform/cdo/messages.h"
#include "platform/cdo/session.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"

namespace qv::cdo {

namespace {

mapi::FolderPtr Destination(Session& s, const Args& a) {
  return s.Profile().OpenFolder(IdArg(a, 0, true), IdArg(a, 1, false));
}
}  // namespace

const MemberTable& Folder::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Folder>(
        "Name", [](Folder& f) { return Variant(f.folder_->Name()); },
        [](Folder& f, const Variant& v) { f.folder_->SetName(v.ToString()); });
    t.Property<Folder>("ID", [](Folder& f) { return Variant(f.folder_->EntryIdHex()); });
    t.Property<Folder>("StoreID", [](Folder& f) { return Variant(f.folder_->GetStore()->EntryIdHex()); });
    t.Property<Folder>("FolderID", [](Folder& f) {
      auto parent = f.folder_->Parent();
      return Variant(parent ? parent->EntryIdHex() : f.folder_->EntryIdHex());
    });
    t.Property<Folder>(
        "Description",
        [](Folder& f) {
          auto v = f.folder_->Get(mapi::tags::PR_COMMENT);
          return Variant(v ? v->Str() : std::string());
        },
        [](Folder& f, const Variant& v) { f.folder_->Set(mapi::tags::PR_COMMENT, mapi::PropValue::String(v.ToString())); });
    t.Property<Folder>("Folders", [](Folder& f) { return Obj(std::make_shared<Folders>(f.session_, f.folder_)); });
    t.Property<Folder>("Messages",
                       [](Folder& f) { return Obj(std::make_shared<Messages>(f.session_, f.folder_, false)); });
    t.Property<Folder>("HiddenMessages",
                       [](Folder& f) { return Obj(std::make_shared<Messages>(f.session_, f.folder_, true)); });
    t.IndexedProperty<Folder>("Fields", [](Folder& f, Args& a) {
      auto fields = std::make_shared<Fields>(mapi::TargetOf(f.folder_));
      if (a.empty()) return Obj(fields);
      return Obj(fields->Item(a));
    });
    // Folder properties are written at once; Update has nothing left to do.
    t.Method<Folder>("Update", [](Folder&, Args&) { return Variant(); });
    t.Method<Folder>("Delete", [](Folder& f, Args&) {
      f.folder_->Delete();
      return Variant();
    });
    t.Method<Folder>("CopyTo", [](Folder& f, Args& a) {
      mapi::FolderPtr dest = Destination(*f.session_, a);
      std::string name = Arg(a, 2, Variant("")).ToString();
      return Obj(std::make_shared<Folder>(f.session_, f.folder_->CopyTo(*dest, name)));
    });
    t.Method<Folder>("MoveTo", [](Folder& f, Args& a) {
      mapi::FolderPtr dest = Destination(*f.session_, a);
      f.folder_->MoveTo(*dest);
      return Obj(f.shared_from_this());
    });
    t.Property<Folder>("MAPIOBJECT", [](Folder& f) { return Obj(f.shared_from_this()); });
    t.Property<Folder>("Class", [](Folder&) { return Variant::Long(CdoFolder); });
    t.Property<Folder>("Session", [](Folder& f) { return Obj(f.session_); });
    return t;
  }();
  return table;
}

std::vector<Variant> Folders::Enumerate() {
  std::vector<Variant> out;
  for (auto& f : parent_->Subfolders()) out.emplace_back(std::make_shared<Folder>(session_, f));
  return out;
}

ObjectPtr Folders::Item(const Variant& key) {
  auto subs = parent_->Subfolders();
  if (IsIndex(key)) {
    long i = key.ToLong();
    if (i < 1 || i > static_cast<long>(subs.size())) NotFound("no folder " + std::to_string(i));
    return std::make_shared<Folder>(session_, subs[static_cast<std::size_t>(i - 1)]);
  }
  auto f = parent_->FindSubfolder(key.ToString());
  if (!f) NotFound("no folder \"" + key.ToString() + "\"");
  return std::make_shared<Folder>(session_, f);
}

Variant Folders::Step(int where) {
  auto subs = parent_->Subfolders();
  const long n = static_cast<long>(subs.size());
  switch (where) {
    case 0: cursor_ = 1; break;
    case 1: ++cursor_; break;
    case 2: cursor_ = n; break;
    default: --cursor_; break;
  }
  if (cursor_ < 1 || cursor_ > n) {
    cursor_ = std::clamp<long>(cursor_, 0, n + 1);
    return Variant::Nothing();
  }
  return Variant(std::make_shared<Folder>(session_, subs[static_cast<std::size_t>(cursor_ - 1)]));
}

const MemberTable& Folders::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Folders>("Count", [](Folders& f) { return Variant::Long(f.parent_->Subfolders().size()); });
    t.Method<Folders>("Item", [](Folders& f, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Obj(f.Item(a[0]));
    });
    t.Method<Folders>("Add", [](Folders& f, Args& a) {
      ArgCount(a, 1, 1, "Add");
      return Obj(std::make_shared<Folder>(f.session_, f.parent_->CreateSubfolder(a[0].ToString(), "IPF.Note")));
    });
    t.Method<Folders>("GetFirst", [](Folders& f, Args&) { return f.Step(0); });
    t.Method<Folders>("GetNext", [](Folders& f, Args&) { return f.Step(1); });
    t.Method<Folders>("GetLast", [](Folders& f, Args&) { return f.Step(2); });
    t.Method<Folders>("GetPrevious", [](Folders& f, Args&) { return f.Step(3); });
    t.Property<Folders>("Class", [](Folders&) { return Variant::Long(18); });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::cdo
