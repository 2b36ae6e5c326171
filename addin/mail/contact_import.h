#pragma once
// The import of the mail client's contacts into the system's contact
// folders (modQVL.ContactItem2QVContact): for each contact of a selection,
// of a folder's items or a single contact, the system folder that is to
// hold it (the alias of its own folder, "Contacts" for a folder outside the
// set), an earlier copy looked for by e-mail address or search key, the
// question whether to add or update it, the copy made by the contact
// synchronisation's copy, its key fields, and on request its link to the
// current user, its company with an association, and its synchronisation
// with the user's own Contacts. Other items are passed over.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "platform/automation/variant.h"

namespace qv::mail {

struct ContactImportOptions {
  bool silent = false;            // no question per contact, no closing message
  bool createCompanies = false;   // each new copy's company found or made, and associated
  bool allowDuplicates = false;   // no search for an earlier copy
  bool flagForSync = false;       // each new copy synchronised with the personal Contacts
};

// What the import reaches of the session.
class ContactImportNeighbours {
 public:
  virtual ~ContactImportNeighbours() = default;
  virtual modQVL::ExecutionLog& Tracer() = 0;
  // The alias of a folder in the folder set ("" outside it).
  virtual std::string AliasOfFolder(const Variant& folder) = 0;
  // The FolderItem of the alias's folder class; nothing when the alias has
  // no class.
  virtual bool FolderClassExists(const std::string& alias) = 0;
  virtual std::string FolderItemName(const std::string& alias) = 0;
  virtual Variant FolderOf(const std::string& alias) = 0;
  // The contact's first e-mail address, read through its safe item.
  virtual std::string Email1Address(const Variant& contact) = 0;
  virtual std::string SearchKey(const Variant& contact) = 0;
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) = 0;
  // An earlier copy: by address among the contacts, or by search key in the
  // target folder.
  virtual Variant FindContactByEMailAddress(const std::string& address) = 0;
  virtual Variant FindBySearchKey(const std::string& searchKey, const Variant& folder) = 0;
  // The contact synchronisation's copy of the contact into the folder
  // (saved); Nothing when it could not be made.
  virtual Variant CopySyncContact(const Variant& contact, const Variant& folder) = 0;
  // The copy's key fields ("qvSearchKey", "qvLinks") and its icon.
  virtual void MarkCopy(const Variant& copy) = 0;
  virtual void Synchronize(const Variant& copy) = 0;
  // The copy joined to the current user when the folder's parameter asks
  // for it.
  virtual void LinkToUser(const Variant& copy) = 0;
  virtual std::string CompanyName(const Variant& copy) = 0;
  virtual void CreateCompany(const Variant& copy) = 0;
  // The status window.
  virtual void ShowStatus(const std::string& text, long count, bool first) = 0;
  virtual void HideStatus() = 0;
  virtual void SetProgress(long value) = 0;
  virtual void UnloadStatus() = 0;
  virtual bool CancelRequested() = 0;
  virtual void ClearCancel() = 0;
  virtual void DoEvents() = 0;
  // The product's box (title "Quorvel"); the text is translated, its parts
  // in braces left as they are.
  virtual std::int32_t Ask(const std::string& text, std::int32_t buttons) = 0;
};

// The question of step 3: the contact's company name passed as a
// placeholder, so the translation table learns only the fixed text.
std::string ImportQuestion(const std::string& folderItem, const std::string& companyName);

class ContactImport {
 public:
  explicit ContactImport(ContactImportNeighbours& n) : n_(n) {}

  // ContactItem2QVContact: True when the loop ran to its end or was
  // cancelled, False when an error ended it.
  bool ContactItem2QVContact(const std::vector<Variant>& items, const ContactImportOptions& options);

 private:
  void ImportOne(const Variant& item, long position, long count, const ContactImportOptions& options);

  ContactImportNeighbours& n_;
};

}  // namespace qv::mail
