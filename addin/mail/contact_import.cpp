/*
 * Copies a list of Outlook contacts into the folders reached through n_. ContactItem2QVContact
 * walks the list and hands each item to ImportOne, which picks the folder, asks, looks for an
 * earlier copy and makes the new one. An item that is skipped or declined doesn't stop the run,
 * but an automation error not caught inside ImportOne ends it with false.
 */
#include "addin/mail/contact_import.h"

#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::mail {

namespace {

constexpr std::int32_t kYesNoQuestionNoDefault = 292;
constexpr std::int32_t kInformationOk = 64;
constexpr std::int32_t kAnswerYes = 6;

// Null, Empty and a failed read all come out as "", so the text can go straight into a question or
// status line.
std::string ImportText(const Variant& item, const char* name) {
  std::string text;
  Try([&] {
    const Variant v = GetMember(item, name);
    if (!v.IsNull() && !v.IsEmpty()) text = v.ToString();
  });
  return text;
}

}  // namespace

std::string ImportQuestion(const std::string& folderItem, const std::string& companyName) {
  std::string text = "Do you wish to establish this Contact as a {" + folderItem + "} on Quorvel?\r\n";
  if (!companyName.empty()) text += "An Association to the Company {" + companyName + "} will be created.\r\n";
  text +=
      "Outlook Items will be imported to related Quorvel Folders.\r\n"
      "All other item(s) will be imported as Journal Items.\r\n"
      "Process Attachments for this Item?";
  return text;
}

void ContactImport::ImportOne(const Variant& item, long position, long count, const ContactImportOptions& options) {
  if (TypeNameOf(item) != "ContactItem") return;
  std::string alias = n_.AliasOfFolder(ValueOr([&] { return GetMember(item, "Parent"); }, Variant::Nothing()));
  // A folder without a usable alias falls back to "Contacts". The empty test comes first, so the
  // first character is read only when there is one.
  if (alias.empty() || alias[0] == '[') alias = "Contacts";
  if (!n_.FolderClassExists(alias)) return;
  const std::string folderItem = n_.FolderItemName(alias);
  const std::string fullName = ImportText(item, "FullName");
  if (!options.silent &&
      n_.Ask(ImportQuestion(folderItem, ImportText(item, "CompanyName")), kYesNoQuestionNoDefault) != kAnswerYes) {
    return;
  }
  const Variant folder = n_.FolderOf(alias);
  n_.ShowStatus("Searching for Contact {" + fullName + "} in Quorvel...", count, position == 1);
  n_.DoEvents();

  Variant earlier = Variant::Nothing();
  if (!options.allowDuplicates) {
    // One key decides the search: the address if there is one, otherwise the search key within the
    // target folder. A failed search leaves earlier as Nothing, and the item is imported as new.
    const std::string address = ValueOr([&] { return n_.Email1Address(item); }, std::string());
    Try([&] {
      earlier = address.empty() ? n_.FindBySearchKey(n_.SearchKey(item), folder)
                                : n_.FindContactByEMailAddress(address);
    });
  }
  if (earlier.HoldsObject()) {
    // In a silent run of several items, a contact already present is skipped without a question. A
    // single item still asks, even when silent.
    if (count != 1 && options.silent) return;
    n_.HideStatus();
    if (n_.Ask("This contact has already been added as a {" + folderItem +
                   "} to Quorvel! Do you wish to update it now?",
               kYesNoQuestionNoDefault) != kAnswerYes) {
      return;
    }
    n_.ShowStatus("", count, false);
    n_.DoEvents();
  }

  // The source item is stamped with its search key only when it has none. A failure here is
  // ignored and the copy goes ahead.
  if (ValueOr([&] { return n_.FieldText(item, "qvSearchKey"); }, std::string()).empty()) {
    Try([&] {
      n_.WriteUserProperty(item, "qvSearchKey", n_.SearchKey(item));
      CallMember(item, "Save");
    });
  }
  n_.ShowStatus("Copying Item {" + fullName + "} to Quorvel...", count, false);
  n_.DoEvents();
  // The new copy is made first; the earlier one goes only once the new one
  // is saved, so a failure on the way leaves the contact in the set.
  const Variant copy = n_.CopySyncContact(item, folder);
  // Raised before the delete below, so the earlier contact survives a failed copy. The error ends
  // the whole import, not just this item.
  if (!copy.HoldsObject()) Raise(err::ObjectNotSet, "ContactItem2QVContact", "The contact could not be copied");
  if (earlier.HoldsObject()) CallMember(earlier, "Delete");
  if (options.flagForSync) n_.Synchronize(copy);
  n_.MarkCopy(copy);
  n_.LinkToUser(copy);
  if (options.createCompanies) {
    Try([&] {
      // Leaves only this Try block, not ImportOne.
      if (n_.CompanyName(copy).empty()) return;
      n_.ShowStatus("Creating Association to the Company {" + ImportText(item, "CompanyName") + "}...", count, false);
      n_.DoEvents();
      n_.CreateCompany(copy);
    });
  }
}

bool ContactImport::ContactItem2QVContact(const std::vector<Variant>& items, const ContactImportOptions& options) {
  modQVL::TraceScope trace(n_.Tracer(), "modQVL", "ContactItem2QVContact");
  const long count = static_cast<long>(items.size());
  bool done = false;
  try {
    for (long i = 1; i <= count; ++i) {
      ImportOne(items[static_cast<std::size_t>(i - 1)], i, count, options);
      Try([&] { n_.SetProgress(i); });
      n_.DoEvents();
      // Looked at after each item, so the current contact is always finished. The request is
      // cleared so that it doesn't stop the next import, and the result is still true after a
      // cancel.
      if (n_.CancelRequested()) {
        n_.ClearCancel();
        break;
      }
    }
    done = true;
    if (!options.silent) n_.Ask("Import Complete!", kInformationOk);
  } catch (const AutomationError&) {
    // An error ends the import; the result tells the caller.
  }
  // Placed after the catch, so the status window is unloaded whether the run ended normally or by
  // an automation error.
  Try([&] { n_.UnloadStatus(); });
  return done;
}

}  // namespace qv::mail
