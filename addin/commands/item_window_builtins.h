#pragma once
// An item window's built-in buttons and the product's "Save and Close", as
// the first stage runs them for a wrapper owned by an item wrapper: the
// e-mail window's own Save (the wrapper's AutoSave off, the client saves),
// Revise Contents (3273), the refusal of changes to the public Appointments
// and Tasks folders' items, save and close (the product's button, a
// caption like the translated "SAVE AND ", 2575, and Save and New 1665 with
// a new item of the same folder afterwards) and send (2617, 5469, 1983).
//
// A save that fails keeps the window open with CancelDefault True and tells
// the user why, whatever the reason (a required field, the item changed
// meanwhile, no right to change it, a full store): closing it would throw
// the user's changes away. A send that fails keeps the message open and
// says why; the window closes only after a send that went.
#include <cstdint>
#include <string>

#include "addin/commands/first_stage.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/translator.h"

namespace qv::commands {

// What the built-in buttons ask of the session.
class BuiltInButtonsSession {
 public:
  virtual ~BuiltInButtonsSession() = default;
  // ClientObject.GetFolderByAlias: Nothing without such a folder.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // The system parameter "Force Save on Save and Close".
  virtual bool ForceSaveOnSaveAndClose() = 0;
  virtual std::string SafeEntryID(const Variant& object) = 0;
  // The session NameSpace's default folder of that number.
  virtual Variant DefaultFolder(std::int32_t which) = 0;
  // ClearItemChanged: the changed flag of the item's wrapper reset.
  virtual void ClearItemChanged(const Variant& item) = 0;
  // GetItemClassFromItem(item, False).
  virtual Variant LiveWrapperOf(const Variant& item) = 0;
  // ClientObject.GetItemFromID.
  virtual Variant ItemFromID(const std::string& entryId, const std::string& storeId) = 0;
  virtual void AddItemToRecentList(const std::string& alias, const Variant& item) = 0;
  virtual void DoEvents() = 0;
};

// The Ids of the client's built-in controls of an item window.
inline constexpr std::int32_t kReviseContentsId = 3273;
inline constexpr std::int32_t kSaveId = 3;
inline constexpr std::int32_t kSaveAndCloseId = 2575;
inline constexpr std::int32_t kSaveAndNewId = 1665;
inline constexpr std::int32_t kSendIds[] = {2617, 5469, 1983};

inline constexpr const char* kPublicFolderPrompt =
    "This item was opened on the Public Folder. Changes to an Appointment or Task can only be performed via the "
    "Personal Calendar/Tasks folder.";
inline constexpr const char* kRequiredFieldsPrompt =
    "Unable to save this item. Please check that all required fields have been filled in!";
// A save that failed for another reason, and a send that failed, with the
// client's description between braces (kept by the translation).
std::string SaveFailedPrompt(const std::string& description);
std::string SendFailedPrompt(const std::string& description);

struct BuiltInButtonsNeighbours {
  runtime::MessageBoxes& boxes;
  runtime::Translator& translator;
  BuiltInButtonsSession& session;
};

class ItemWindowBuiltIns final : public ItemWindowBuiltInButtons {
 public:
  explicit ItemWindowBuiltIns(const BuiltInButtonsNeighbours& neighbours) : n_(neighbours) {}
  BuiltInOutcome Run(ButtonClick& click) override;

 private:
  void SaveAndClose(ButtonClick& click, const Variant& owner, const Variant& item);
  void Send(ButtonClick& click, const Variant& owner, const Variant& item);
  bool InPublicAppointmentsOrTasks(const Variant& item);
  bool SaveAndCloseApplies(const ButtonClick& click, const std::string& tag);

  BuiltInButtonsNeighbours n_;
};

}  // namespace qv::commands
