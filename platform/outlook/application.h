#pragma once
// The client's Application object and its NameSpace ("MAPI").
//
// Application events: MAPILogonComplete (10.0 and later), Startup, Quit,
// ItemSend(Item, Cancel), NewMail, NewMailEx(EntryIDs) (11.0 and later),
// Reminder(Item), OptionsPagesAdd(Pages).
// NameSpace events: OptionsPagesAdd(Pages, Folder).
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>

#include "platform/automation/events.h"
#include "platform/automation/object.h"
#include "platform/mapi/fwd.h"
#include "platform/outlook/session.h"

namespace qv::outlook {

class SyncObjects;
class PropertyPages;

class Application : public Object {
 public:
  explicit Application(SessionRef session) : session_(std::move(session)) {}
  std::string TypeName() const override { return "Application"; }
  const MemberTable& Members() const override;
  const Member* FindMember(std::string_view name) const override;
  Variant Get(std::string_view name, Args& args) override;
  using Object::Get;

  // A value an add-in publishes on the application object, read by name by
  // other programs of the session (an empty value withdraws it). Built-in
  // members keep precedence.
  void Publish(const std::string& name, Variant value);

  EventSource& Events() const { return events_; }
  Session& S() const { return Live(session_); }
  // The session while it lives, else null (no error raised).
  std::shared_ptr<Session> LiveSession() const { return session_.lock(); }

  // CreateItem(OlItemType): a new item of the type's default folder.
  ItemPtr CreateItem(std::int32_t type);
  // A new item read from a message file (a template or a saved item).
  ItemPtr CreateItemFromTemplate(const std::string& path, const Variant& folder);
  // The client's Options dialog opens: OptionsPagesAdd(Pages).
  std::shared_ptr<PropertyPages> ShowOptions();

 private:
  SessionRef session_;
  mutable EventSource events_;
  std::unordered_map<std::string, Variant, NoCaseHash, NoCaseEqual> published_;
};

class NameSpace : public Object {
 public:
  explicit NameSpace(SessionRef session) : session_(std::move(session)) {}
  std::string TypeName() const override { return "NameSpace"; }
  const MemberTable& Members() const override;

  EventSource& Events() const { return events_; }
  Session& S() const { return Live(session_); }

  // The client's error for ids of nothing ("The operation failed. An object
  // could not be found.") and for malformed ids.
  FolderObjPtr GetFolderFromID(const std::string& entryId, const std::string& storeId);
  ItemPtr GetItemFromID(const std::string& entryId, const std::string& storeId);
  // PickFolder: the folder the user chooses through the presenter's folder
  // picker (answered with a folder path); Nothing when cancelled.
  Variant PickFolder();
  std::shared_ptr<SyncObjects> Syncs();
  // The folder's Properties dialog opens: OptionsPagesAdd(Pages, Folder)
  // lets handlers add pages; the pages they added are returned.
  std::shared_ptr<PropertyPages> ShowFolderProperties(const mapi::FolderPtr& folder);

 private:
  SessionRef session_;
  std::shared_ptr<SyncObjects> syncs_;
  mutable EventSource events_;
};

// The StoreID of the user's own folders NameSpace.GetDefaultFolder hands out
// (all but the public folders' root): the profile's default store's, known
// without opening a folder or reading any store. None for anything but a
// NameSpace of a live session, or a profile without a default store.
std::optional<std::string> DefaultFoldersStoreId(const Variant& nameSpace);

// Raised by items: Application.ItemSend (false when cancelled) and NewMail.
bool RaiseItemSend(Session& s, const ItemPtr& item);
void RaiseNewMail(Session& s, const std::string& entryIds);

}  // namespace qv::outlook
