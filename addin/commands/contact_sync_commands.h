#pragma once
// The Sync menu's commands (rows 45 to 49 of the chain): the two-way
// synchronisation of the user's own Contacts with the set's "Contacts" for
// the selected contacts, the partner of one contact opened, all flagged
// contacts synchronised, all compared again, and the selected contacts'
// synchronisation ended. None runs before the default explorer window has
// built its Sync menu; each asks its question first and does nothing on
// any answer but Yes.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::commands {

class ContactSyncSession {
 public:
  virtual ~ContactSyncSession() = default;
  // bSyncAvailable: the default window's Sync menu is built.
  virtual bool SyncAvailable() = 0;
  // Whether the folder is the set's "Contacts" (the public one).
  virtual bool IsPublicContacts(const Variant& folder) = 0;
  // Whether the folder is the user's own default Contacts folder.
  virtual bool IsPersonalContacts(const Variant& folder) = 0;
  // SynchronizeContacts(items or all flagged, compare all).
  virtual void Synchronize(const std::vector<Variant>* contacts, bool compareAll) = 0;
  virtual void OpenSyncContact(const Variant& contact) = 0;
  // StopSync(contacts, remove the personal copies).
  virtual void StopSync(const std::vector<Variant>& contacts, bool remove) = 0;
};

inline constexpr std::int32_t kSyncYesFirst = 36;     // Yes, No; question
inline constexpr std::int32_t kSyncNoFirstWarn = 308;  // Yes, No; exclamation; No the default
inline constexpr std::int32_t kSyncNoFirst = 292;     // Yes, No; question; No the default
inline constexpr std::int32_t kSyncRemoveStyle = 291;  // Yes, No, Cancel; question; No the default
inline constexpr const char* kSyncAllPrompt =
    "Synchronize all flagged contacts between Personal Contacts and Quorvel Contacts?";
inline constexpr const char* kResyncAllPrompt =
    "This action will perform a exhaustive comparison between your Personal Folder Contacts and Public Folder "
    "Contacts and may take a long time to complete. Should the process be interrupted, it must be run again in "
    "order for your Contacts to be successfully synchronized! Continue?";
inline constexpr const char* kSyncRemovePrompt = "Remove disabled Contact(s) from your Personal Folder?";

class ContactSyncCommands {
 public:
  ContactSyncCommands(runtime::SessionObjects& objects, runtime::MessageBoxes& boxes, ContactSyncSession& session)
      : objects_(objects), boxes_(boxes), session_(session) {}
  ContactSyncCommands(const ContactSyncCommands&) = delete;
  ContactSyncCommands& operator=(const ContactSyncCommands&) = delete;

  void RegisterRows(GeneralDispatcher& dispatcher);

  void SynchronizeSelected();
  void OpenSyncContact();
  void SynchronizeAll();
  void ResynchronizeAll();
  void DeselectContacts();

 private:
  template <void (ContactSyncCommands::*Body)()>
  class Row final : public ChainCommand {
   public:
    explicit Row(ContactSyncCommands& owner) : owner_(owner) {}
    void Run(DispatchClick&) override {
      if (owner_.session_.SyncAvailable()) (owner_.*Body)();
    }

   private:
    ContactSyncCommands& owner_;
  };
  // The active explorer's folder and selection as they are at the click.
  struct Shown {
    Variant folder = Variant::Nothing();
    std::vector<Variant> selection;
  };
  Shown ShownNow();
  bool IsSyncFolder(const Variant& folder);
  std::int32_t Ask(const std::string& prompt, std::int32_t style);

  runtime::SessionObjects& objects_;
  runtime::MessageBoxes& boxes_;
  ContactSyncSession& session_;
  Row<&ContactSyncCommands::SynchronizeSelected> synchronize_{*this};
  Row<&ContactSyncCommands::OpenSyncContact> open_{*this};
  Row<&ContactSyncCommands::SynchronizeAll> synchronizeAll_{*this};
  Row<&ContactSyncCommands::ResynchronizeAll> resynchronizeAll_{*this};
  Row<&ContactSyncCommands::DeselectContacts> deselect_{*this};
};

}  // namespace qv::commands
