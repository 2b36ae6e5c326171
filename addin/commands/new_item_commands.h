#pragma once
// The dispatcher's new-item commands of the explorer: the Tag-driven new
// item ("Alias=Appointments;Action=Add", "Alias=Tasks;Action=Add;Type=
// Request", ... on the product's entries and on the client's built-in New
// controls it takes over) and the toolbar's New Item ("QVL New"), a new item
// with the form of the folder the explorer shows.
#include <cstdint>
#include <optional>
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"

namespace qv::commands {

// What the Tag-driven new item asks of the session.
class TagNewItemSession {
 public:
  virtual ~TagNewItemSession() = default;
  // The folder of the alias's folder class (GetFolderClassByAlias with
  // MatchBoth): nullopt when the set has no such class, Nothing when the
  // class has no folder.
  virtual std::optional<Variant> ClassFolder(const std::string& alias) = 0;
  // ClientObject.MessageCanCreate.
  virtual bool MessageCanCreate(const Variant& folder) = 0;
  // ClientObject.GetFolderByAlias.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // The session NameSpace's default folder of that number.
  virtual Variant DefaultFolder(std::int32_t which) = 0;
  // The items selected in the active explorer linked to the new item
  // (the button wrapper's AddSelectionAsLinks).
  virtual void AddSelectionAsLinks(const Variant& item) = 0;
  // HasSystemLinks(item, False).
  virtual bool HasSystemLinks(const Variant& item) = 0;
  // The address of the profile's current user.
  virtual std::string CurrentUserAddress() = 0;
  // ClientObject.SafeItem.
  virtual Variant SafeItem(const Variant& item) = 0;
  // AddAttendee(item, address, True).
  virtual void AddAttendee(const Variant& item, const std::string& address) = 0;
  virtual void ClearItemChanged(const Variant& item) = 0;
  virtual void DoEvents() = 0;
};

inline constexpr const char* kNoCreateRightPrompt =
    "You don't have permission to create an entry in this folder. Right-click the folder, and then click "
    "Properties to check your permissions for the folder. See the folder owner or your administrator to change "
    "your permissions.";
// The appointment window's built-in control that invites the attendees.
inline constexpr std::int32_t kInviteAttendeesId = 1086;

struct TagNewItemNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  TagNewItemSession& session;
};

// Row 19 of the chain: an Alias in the tested Tag makes a new item of that
// folder. Once an item was made the tested Tag is cleared, so that no later
// test matches.
class TagNewItem final : public ChainCommand {
 public:
  explicit TagNewItem(const TagNewItemNeighbours& neighbours) : n_(neighbours) {}
  void Run(DispatchClick& dispatch) override;

 private:
  void MakeRequest(const Variant& item, const std::string& alias);

  TagNewItemNeighbours n_;
};

// What the New Item of the current folder asks of the session.
class FolderNewItemSession {
 public:
  virtual ~FolderNewItemSession() = default;
  virtual Variant ActiveExplorerFolder() = 0;
  // ClientObject.IsPublicStore.
  virtual bool IsPublicStore(const Variant& folder) = 0;
  // The message class of the folder's default form.
  virtual std::string FolderMessageClass(const Variant& folder) = 0;
  // ClientObject.GetAliasByFolder.
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  // The system-folder alias table's entry for the key (keys ignoring case);
  // "" without one.
  virtual std::string SystemFolderAlias(const std::string& key) = 0;
  // clsCDO.OnLine.
  virtual bool Online() = 0;
  virtual bool IsFolderSynchronized(const Variant& folder) = 0;
  // The online public folder of a cached copy.
  virtual Variant PublicFolder(const Variant& folder) = 0;
  virtual void DoEvents() = 0;
};

// Row 29 of the chain ("*qvl new*"): a new item of the folder the active
// explorer shows, with that folder's own form in a public folder.
class FolderNewItem final : public ChainCommand {
 public:
  FolderNewItem(runtime::SessionObjects& objects, FolderNewItemSession& session)
      : objects_(objects), session_(session) {}
  void Run(DispatchClick& dispatch) override;

 private:
  runtime::SessionObjects& objects_;
  FolderNewItemSession& session_;
};

}  // namespace qv::commands
