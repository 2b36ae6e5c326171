#pragma once
// "Export to Quorvel" (row 32 of the chain): the mail client's contacts
// imported into the system's folders. From an explorer, the selection (at
// most 500) or all items of the folder it shows; from a contact's window,
// that window's own contact, asked as a selection of one. The questions
// decide whether companies with their associations are made, whether the
// contacts are flagged for synchronisation and whether duplicate e-mail
// addresses are allowed; "Import Complete!" ends a run that went ahead.
// Nothing happens while the parameter "Import Contact Items into Quorvel"
// is off.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// The options of one import run (ContactItem2QVContact's answers).
struct ContactImportChoice {
  bool createCompanies = false;
  bool allowDuplicates = false;
  bool flagForSync = false;
};

class ContactImportSession {
 public:
  virtual ~ContactImportSession() = default;
  // The parameter "Import Contact Items into Quorvel".
  virtual bool ImportAllowed() = 0;
  // Whether the set has a folder class for the companies' alias.
  virtual bool HasCompaniesClass() = 0;
  // The product's box with the buttons renamed by `captions`, in order.
  virtual std::int32_t AskWithCaptions(const std::string& prompt, std::int32_t style,
                                       const std::vector<std::string>& captions) = 0;
  // ContactItem2QVContact(items, no question per item, ...).
  virtual void ImportContacts(const std::vector<Variant>& items, const ContactImportChoice& choice) = 0;
};

inline constexpr long kMostSelectedForImport = 500;
inline constexpr const char* kImportHowPrompt =
    "Import selected Contact(s) or import ALL Contacts from this folder?";
inline constexpr const char* kImportLimitPrompt =
    "You may not select more than 500 contacts for import. Please reselect fewer contacts or choose the option "
    "\"ALL\" contacts";
inline constexpr const char* kImportCompaniesPrompt = "Create Companies with Contact Associations?";
inline constexpr const char* kImportFlagPrompt = "Flag imported Contact(s) for synchronization?";
inline constexpr const char* kImportDuplicatesPrompt = "Allow Duplicate E-Mail Addresses";
inline constexpr const char* kImportCompletePrompt = "Import Complete!";

// "You have chosen to import {n} Contact Item(s) into Quorvel." and, with a
// companies' class, the lines about the companies and the question.
std::string ContactImportConfirmation(long count, bool hasCompanies);

class ContactImportCommand final : public ChainCommand {
 public:
  ContactImportCommand(runtime::SessionObjects& objects, runtime::MessageBoxes& boxes, ContactImportSession& session)
      : objects_(objects), boxes_(boxes), session_(session) {}
  void Run(DispatchClick& dispatch) override;

 private:
  // The questions after the items are known, then the import.
  void Confirm(const std::vector<Variant>& items, long count, bool hasCompanies);

  runtime::SessionObjects& objects_;
  runtime::MessageBoxes& boxes_;
  ContactImportSession& session_;
};

}  // namespace qv::commands
