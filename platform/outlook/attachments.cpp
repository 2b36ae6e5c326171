/*
 * Backs the object model's attachment objects, which hold a weak link to their item and, for a
 * single attachment, its number rather than any data. Each call locks the item through Owner,
 * checks that it is still live and looks the attachment up again in the item's message, so changes
 * made elsewhere are seen. Adding goes through Added, which ends with the AttachmentAdd event.
 * Held data moves between items by HoldData, then Delete, then AddData, in that order if a copy is
 * to be avoided.
 */
#include "platform/outlook/attachments.h"

#include <filesystem>

#include "platform/mapi/message.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"

namespace qv::outlook {

namespace {

// Matches on the attachment's number, not its place in the list, so deleting an earlier attachment
// does not redirect an object already handed out. An unknown number raises the moved-or-deleted
// error, so callers use the result untested.
mapi::AttachmentPtr Find(const Item& item, int number) {
  for (const auto& a : item.Message()->Attachments()) {
    if (a->Number() == number) return a;
  }
  Fail(err::Exception, text::kMovedOrDeleted);
}

// An absent property and one of another type both read as an empty string, which FileName and
// PathName use as the signal to try the short form.
std::string AttachmentText(const mapi::Attachment& a, mapi::PropTag tag) {
  auto v = a.Get(tag);
  return v && v->Type() == mapi::PT_STRING8 ? v->Str() : std::string();
}

}  // namespace

std::shared_ptr<Item> Attachment::Owner() const {
  auto i = item_.lock();
  if (!i) Fail(err::Exception, text::kOperationFailed);
  // The item object can outlive the item it stands for, so a successful lock is not enough. The
  // returned shared pointer also keeps the object alive for the rest of the caller's work.
  i->RequireLive();
  return i;
}

std::string Attachment::DisplayName() const { return AttachmentText(*Find(*Owner(), number_), mapi::tags::PR_DISPLAY_NAME); }

void Attachment::SetDisplayName(const std::string& name) {
  auto item = Owner();
  Find(*item, number_)->Set(mapi::tags::PR_DISPLAY_NAME, mapi::PropValue::String(name));
  item->MarkChanged();
}

std::string Attachment::FileName() const {
  auto a = Find(*Owner(), number_);
  std::string n = AttachmentText(*a, mapi::tags::PR_ATTACH_LONG_FILENAME);
  return n.empty() ? AttachmentText(*a, mapi::tags::PR_ATTACH_FILENAME) : n;
}

std::string Attachment::PathName() const {
  auto a = Find(*Owner(), number_);
  std::string p = AttachmentText(*a, mapi::tags::PR_ATTACH_LONG_PATHNAME);
  return p.empty() ? AttachmentText(*a, mapi::tags::PR_ATTACH_PATHNAME) : p;
}

// Three MAPI reference methods fold into one client type, and a method without a case of its own
// reports as by value.
std::int32_t Attachment::Type() const {
  switch (Find(*Owner(), number_)->Method()) {
    case mapi::ATTACH_BY_REFERENCE:
    case mapi::ATTACH_BY_REF_RESOLVE:
    case mapi::ATTACH_BY_REF_ONLY:
      return olByReference;
    case mapi::ATTACH_EMBEDDED_MSG: return olEmbeddeditem;
    case mapi::ATTACH_OLE: return olOLE;
    default: return olByValue;
  }
}

// Counted afresh from 1 at each call: with numbers 0, 2 and 5 in the list, number 2 has index 2,
// and index 1 once number 0 is deleted. An attachment no longer listed gives 0, where Find would
// raise.
long Attachment::Index() const {
  auto item = Owner();
  long i = 1;
  for (const auto& a : item->Message()->Attachments()) {
    if (a->Number() == number_) return i;
    ++i;
  }
  return 0;
}

void Attachment::SaveAsFile(const std::string& path) {
  try {
    // The lookup sits inside the try so that its automation errors take the same route as those of
    // the write.
    Find(*Owner(), number_)->SaveToFile(path);
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
}

std::shared_ptr<AttachmentData> Attachment::HoldData() const {
  auto a = Find(*Owner(), number_);
  if (a->Method() != mapi::ATTACH_BY_VALUE) return nullptr;
  // Shares the attachment pointer and copies no bytes here, so the data object stays usable after
  // Delete has removed the attachment from the message.
  return std::make_shared<AttachmentData>(a);
}

void AttachmentData::SaveToFile(const std::string& path) const {
  try {
    attachment_->SaveToFile(path);
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
}

mapi::Bytes AttachmentData::Take() const { return attachment_->TakeData(); }

void Attachment::Delete() {
  auto item = Owner();
  item->Message()->DeleteAttachment(number_);
  item->MarkChanged();
}

const MemberTable& Attachment::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Attachment>("DisplayName", [](Attachment& a) { return Variant(a.DisplayName()); },
                           [](Attachment& a, const Variant& v) { a.SetDisplayName(v.Text()); });
    m.Property<Attachment>("FileName", [](Attachment& a) { return Variant(a.FileName()); });
    m.Property<Attachment>("PathName", [](Attachment& a) { return Variant(a.PathName()); });
    m.Property<Attachment>("Type", [](Attachment& a) { return Variant(a.Type()); });
    m.Property<Attachment>("Index", [](Attachment& a) { return Variant::Long(a.Index()); });
    m.Property<Attachment>("Position", [](Attachment& a) {
      // An absent position reads as 0, which matches Added: it stores no position of zero or
      // below.
      auto v = Find(*a.Owner(), a.Number())->Get(mapi::tags::PR_RENDERING_POSITION);
      return Variant(v ? static_cast<std::int32_t>(v->Int()) : std::int32_t{0});
    });
    m.Property<Attachment>("Class", [](Attachment&) { return Variant::Long(olAttachment); });
    m.Method<Attachment>("SaveAsFile", [](Attachment& a, Args& args) {
      ArgCount(args, 1, 1, "SaveAsFile");
      a.SaveAsFile(args[0].ToString());
      return Variant();
    });
    m.Method<Attachment>("Delete", [](Attachment& a, Args& args) {
      ArgCount(args, 0, 0, "Delete");
      a.Delete();
      return Variant();
    });
    m.Default("DisplayName");
    return m;
  }();
  return t;
}

// ----- Attachments -----------------------------------------------------------

std::shared_ptr<Item> Attachments::Owner() const {
  auto i = item_.lock();
  if (!i) Fail(err::Exception, text::kOperationFailed);
  i->RequireLive();
  return i;
}

long Attachments::Count() const { return static_cast<long>(Owner()->Message()->Attachments().size()); }

std::shared_ptr<Attachment> Attachments::Item(long index) const {
  auto item = Owner();
  auto list = item->Message()->Attachments();
  if (index < 1 || index > static_cast<long>(list.size())) Fail(err::Exception, text::kArrayIndex);
  // The wrapper keeps the number found at this index, not the index: with numbers 0, 2 and 5,
  // Item(2) stays on number 2 after the first is removed.
  return std::make_shared<Attachment>(item, list[static_cast<std::size_t>(index - 1)]->Number());
}

std::shared_ptr<Attachment> Attachments::Add(const Variant& source, std::int32_t type, std::int32_t position,
                                             const std::string& displayName) {
  auto item = Owner();
  mapi::AttachmentPtr att;
  if (auto embedded = AsItem(source)) {
    att = item->Message()->CreateAttachment();
    auto inner = att->EmbeddedMessage(true);
    for (auto tag : embedded->Message()->PropTags()) {
      // Ids from 0x8000 up belong to named properties and mean something only through their own
      // message's name mapping, so they are not carried over: 0x0037 is copied, 0x8083 is skipped.
      if (mapi::IdOf(tag) >= 0x8000) continue;
      if (auto v = embedded->Message()->Get(tag)) {
        // A property the new message refuses is left out, and the copy goes on with the rest.
        try {
          inner->Set(tag, *v);
        } catch (const AutomationError&) {
        }
      }
    }
    att->Set(mapi::tags::PR_DISPLAY_NAME,
             mapi::PropValue::String(displayName.empty() ? embedded->DisplayText() : displayName));
  } else {
    std::string path = source.ToString();
    // A web address is exempt from the file check only when attached by reference; by value it
    // must exist as a file like any other path.
    const bool webReference = type == olByReference && mapi::IsWebAddress(path);
    // Tested before the attachment is created, so a wrong path leaves the message untouched.
    if (!webReference && !std::filesystem::exists(path)) {
      Fail(err::Exception, "Cannot find this file. Verify the path and file name are correct.");
    }
    att = item->Message()->CreateAttachment();
    try {
      // Every type other than olByReference is loaded by value here.
      att->LoadFromFile(path, type == olByReference ? mapi::ATTACH_BY_REFERENCE : mapi::ATTACH_BY_VALUE);
    } catch (const AutomationError&) {
      // Takes the half-made attachment out again before the original error goes on to the caller.
      item->Message()->DeleteAttachment(att->Number());
      throw;
    }
    if (!displayName.empty()) att->Set(mapi::tags::PR_DISPLAY_NAME, mapi::PropValue::String(displayName));
  }
  return Added(item, att, position);
}

std::shared_ptr<Attachment> Attachments::AddData(const AttachmentData& data, const std::string& fileName,
                                                 std::int32_t position, const std::string& displayName) {
  auto item = Owner();
  mapi::AttachmentPtr att = item->Message()->CreateAttachment();
  att->LoadFromData(data.Take(), fileName);
  if (!displayName.empty()) att->Set(mapi::tags::PR_DISPLAY_NAME, mapi::PropValue::String(displayName));
  return Added(item, att, position);
}

std::shared_ptr<Attachment> Attachments::Added(const std::shared_ptr<ItemObj>& item, const mapi::AttachmentPtr& att,
                                               std::int32_t position) {
  // Position and change mark come before the event, so AttachmentAdd handlers see the finished
  // attachment. ItemObj is used in the signature because Item names the method inside this class.
  if (position > 0) att->Set(mapi::tags::PR_RENDERING_POSITION, mapi::PropValue::Long(position));
  item->MarkChanged();
  auto result = std::make_shared<Attachment>(item, att->Number());
  Args a{Variant(result)};
  item->Events().Raise("AttachmentAdd", a);
  return result;
}

// Later attachments move down one place, so removing all by index must run from the last to the
// first. Item rejects an index out of range before anything is deleted.
void Attachments::Remove(long index) { Item(index)->Delete(); }

std::vector<Variant> Attachments::Enumerate() {
  auto item = Owner();
  std::vector<Variant> out;
  // The wrappers are all made up front, so a loop over them may delete attachments without
  // skipping the next one.
  for (const auto& a : item->Message()->Attachments()) out.emplace_back(std::make_shared<Attachment>(item, a->Number()));
  return out;
}

const MemberTable& Attachments::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Attachments>("Count", [](Attachments& a) { return Variant::Long(a.Count()); });
    m.Property<Attachments>("Class", [](Attachments&) { return Variant::Long(olAttachments); });
    m.Method<Attachments>("Item", [](Attachments& a, Args& args) {
      ArgCount(args, 1, 1, "Item");
      return Variant(a.Item(args[0].ToLong()));
    });
    m.Method<Attachments>("Add", [](Attachments& a, Args& args) {
      ArgCount(args, 1, 4, "Add");
      Variant type = Arg(args, 1, std::int32_t{olByValue});
      Variant pos = Arg(args, 2, std::int32_t{0});
      Variant name = Arg(args, 3, std::string());
      // IsMissing is tested even after Arg has supplied a default, so an argument passed as
      // missing also falls back to by value, position 0 or no name.
      return Variant(a.Add(args[0], type.IsMissing() ? olByValue : type.ToLong(), pos.IsMissing() ? 0 : pos.ToLong(),
                           name.IsMissing() ? std::string() : name.Text()));
    });
    m.Method<Attachments>("Remove", [](Attachments& a, Args& args) {
      ArgCount(args, 1, 1, "Remove");
      a.Remove(args[0].ToLong());
      return Variant();
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

}  // namespace qv::outlook
