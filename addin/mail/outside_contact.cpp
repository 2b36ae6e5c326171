/*
 * Takes a contact opened beside a mail and arranges for it to enter the set's Contacts folder.
 * AddToQVContacts runs its tests first, asks the user, and after a Yes takes one of two roads. A
 * contact with an address is saved as a message file and read back by ImportMsgIntoFolder; for one
 * without, FindAddress searches the mail. Both roads end with a timer in the deferred-action slot,
 * carrying either the imported item or a text of name, address and existing id. A read wrapped in
 * ValueOr turns failure into a default such as empty text or Nothing.
 */
#include "addin/mail/outside_contact.h"

#include <memory>

#include "addin/runtime/message_boxes.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/timer_object.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/mime/internet_message.h"
#include "platform/windows/private_temp_folder.h"

namespace qv::mail {

namespace {

constexpr std::int32_t kCaptureContactsFolder = 10;
constexpr std::int32_t kCaptureDeletedItems = 3;
constexpr std::int32_t kCaptureContactClass = 40;
constexpr std::int32_t kCaptureMessageFile = 3;
constexpr std::int32_t kCaptureInternetMessage = 1024;
constexpr std::int32_t kCaptureYes = 6;
// 65828 is 65536 + 256 + 32 + 4: bring to the front, second button as default, question icon, Yes
// and No. The value below lacks the 256, so there Yes is the default.
constexpr std::int32_t kCaptureAskNoDefault = 65828;
constexpr std::int32_t kCaptureAskYesDefault = 65572;
constexpr std::int32_t kCaptureSenderName = 0x0C1A001E;
constexpr std::int32_t kCaptureSenderAddress = 0x0C1F001E;
constexpr std::int32_t kCaptureSmtpAddress = 0x39FE001E;
constexpr const char* kCaptureNewContact = "New Contact";

// Gives "" both for an empty member and for one that cannot be read, so callers cannot tell the
// two apart.
std::string CaptureText(const Variant& target, const char* member) {
  return ValueOr([&] { return GetMember(target, member).ToString(); }, std::string());
}

std::string CaptureLower(const std::string& text) { return vb::LCase(text); }

std::string CaptureNoApostrophes(const std::string& text) { return vb::Replace(text, "'", ""); }

Variant CaptureNameSpace(const runtime::SessionObjects& objects) {
  return ValueOr([&] { return CallMember(objects.Application, "GetNamespace", {Variant("MAPI")}); }, Variant::Nothing());
}

}  // namespace

// Saves the new item before filling it, because only a stored item has the EntryID by which it is
// opened again. Each failure returns with result.item still Nothing and the reason in
// result.failure.
ImportResult OutsideContacts::ImportMsgIntoFolder(const std::string& file, const std::string& givenAlias) {
  ImportResult result;
  const runtime::SessionObjects& objects = n_.mail.objects;
  const Variant ns = CaptureNameSpace(objects);
  const std::string alias = givenAlias.empty() ? std::string("E-Mail") : givenAlias;
  Variant folder = Variant::Nothing();
  Variant item = Variant::Nothing();
  if (alias == "Personal Contacts") {
    folder = ValueOr([&] { return CallMember(ns, "GetDefaultFolder", {Variant::Long(kCaptureContactsFolder)}); },
                     Variant::Nothing());
    item = ValueOr([&] { return CallMember(GetMember(folder, "Items"), "Add"); }, Variant::Nothing());
  } else if (alias == "E-Mail") {
    folder = ValueOr([&] { return CallMember(ns, "GetDefaultFolder", {Variant::Long(kCaptureDeletedItems)}); },
                     Variant::Nothing());
    item = ValueOr([&] { return CallMember(GetMember(folder, "Items"), "Add", {Variant("IPM.Note")}); },
                   Variant::Nothing());
  } else {
    folder = ValueOr([&] { return n_.mail.stores.FolderByAlias(alias); }, Variant::Nothing());
    item = ValueOr([&] { return CallMember(GetMember(folder, "Items"), "Add"); }, Variant::Nothing());
  }
  if (!item.HoldsObject()) {
    result.failure = "no item could be made in the folder of \"" + alias + "\"";
    return result;
  }
  // Remembered before Import, which fills the item from the file and can replace its class with
  // the file's.
  const std::string messageClass = alias == "E-Mail" ? std::string("IPM.Note") : CaptureText(item, "MessageClass");
  if (!Try([&] { CallMember(item, "Save"); })) {
    result.failure = "the new item could not be saved";
    return result;
  }
  const std::string entryId = CaptureText(item, "EntryID");
  const std::string storeId = CaptureText(GetMember(item, "Parent"), "StoreID");
  modQVL::DoEvents(n_.mail.tracer);
  item = ValueOr([&] { return CallMember(ns, "GetItemFromID", {Variant(entryId), Variant(storeId)}); }, item);
  bool save = false;
  const Variant safe = ValueOr([&] { return n_.mail.identity.SafeItem(item, save); }, Variant::Nothing());
  // The program's own message file, else an Internet message file (a
  // ".eml" another mail program saved), read as received mail is.
  const std::int32_t type = mime::IsStoreMessageFile(file) ? kCaptureMessageFile : kCaptureInternetMessage;
  auto error = CaughtError([&] { CallMember(safe, "Import", {Variant(file), Variant::Long(type)}); });
  if (!safe.HoldsObject() || error) {
    // The item made for the file goes again: no empty item stays in the
    // folder.
    Try([&] { CallMember(item, "Delete"); });
    result.failure = "the file could not be imported" + (error ? ": " + std::string(error->what()) : std::string());
    return result;
  }
  // Puts back the class the folder gave: an item made as "IPM.Contact.Custom" gets that class
  // again even when the file held a plain contact. Outside contact classes and "E-Mail", the class
  // the import left stays.
  if (vb::Like(messageClass, "IPM.Contact*") || alias == "E-Mail") {
    Try([&] { LetMember(item, "MessageClass", Variant(messageClass)); });
  }
  Try([&] { CallMember(item, "Save"); });
  result.item = ValueOr([&] { return CallMember(ns, "GetItemFromID", {Variant(entryId), Variant(storeId)}); },
                        Variant::Nothing());
  if (!result.item.HoldsObject()) result.failure = "the imported item could not be opened again";
  return result;
}

// Writes an Initialize and Terminate pair under a numbered name, so the log shows which test ended
// the capture, and gives false for the caller to return directly.
bool OutsideContacts::Stop(const char* procedure) {
  modQVL::TraceExecution(n_.mail.tracer, "modQVL", procedure, "Initialize");
  modQVL::TraceExecution(n_.mail.tracer, "modQVL", procedure, "Terminate");
  return false;
}

// Tries the sources in a fixed order and takes the first that fits: the mail's sender when the
// names agree, the address book, then the mail's recipients. The result is "" only when the sender
// address is empty too.
std::string OutsideContacts::FindAddress(const Variant& source, const std::string& fullName) {
  const std::string wanted = CaptureLower(fullName);
  // Reads a field as an object with a Value and, where that fails, as the plain value itself, so
  // either shape of Fields works.
  auto field = [&](std::int32_t tag) {
    return ValueOr([&] { return GetMember(GetMember(source, "Fields", {Variant::Long(tag)}), "Value").ToString(); },
                   ValueOr([&] { return GetMember(source, "Fields", {Variant::Long(tag)}).ToString(); }, std::string()));
  };
  // An address with "@" is returned as it is; another, such as an Exchange path, is resolved and
  // its SMTP property read, giving "" when that fails.
  auto smtpOf = [&](const std::string& address) -> std::string {
    if (address.find('@') != std::string::npos) return address;
    const Variant recipient = ValueOr([&] { return n_.recipients.ResolveRecipient(address, true); }, Variant::Nothing());
    return ValueOr(
        [&] { return GetMember(GetMember(recipient, "AddressEntry"), "Fields", {Variant(kCaptureSmtpAddress)}).ToString(); },
        std::string());
  };
  const std::string senderAddress = field(kCaptureSenderAddress);
  std::string address;
  if (CaptureLower(field(kCaptureSenderName)) == wanted) {
    address = smtpOf(senderAddress);
  } else {
    const Variant resolved = ValueOr([&] { return n_.recipients.ResolveRecipient(fullName, true); }, Variant::Nothing());
    // A resolved name settles the matter: if it yields no SMTP address the recipients are not
    // searched, and the sender's address below is used.
    if (resolved.HoldsObject()) {
      address = smtpOf(CaptureText(resolved, "Address"));
    } else {
      const Variant recipients = ValueOr([&] { return GetMember(source, "Recipients"); }, Variant::Nothing());
      for (const Variant& r :
           ValueOr([&] { return recipients.HoldsObject() ? recipients.AsObject()->Enumerate() : std::vector<Variant>(); },
                   std::vector<Variant>())) {
        const std::string a = CaptureText(r, "Address");
        const std::string name = CaptureLower(CaptureText(r, "Name"));
        const auto at = a.find('@');
        const bool oneAt = at != std::string::npos && a.find('@', at + 1) == std::string::npos;
        if ((oneAt && CaptureLower(a.substr(0, at)) == wanted) || name == wanted || CaptureNoApostrophes(name) == wanted) {
          address = a;
          break;
        }
      }
    }
  }
  // Last resort, taken unconverted, so it may be an Exchange path instead of an SMTP address.
  if (address.empty()) address = senderAddress;
  return address;
}

bool OutsideContacts::AddToQVContacts(const Variant& inspector) {
  try {
    const MailLinkingNeighbours& m = n_.mail;
    modQVL::TraceScope trace(m.tracer, "modQVL", "AddToQVContacts");
    if (m.state.ActivityState.IsString() && m.state.ActivityState.AsString() == kCaptureNewContact) return false;
    const Variant item = ValueOr([&] { return GetMember(inspector, "CurrentItem"); }, Variant::Nothing());
    if (CaptureText(item, "MessageClass") != "IPM.Contact") return false;
    const std::string fullName = CaptureNoApostrophes(CaptureText(item, "FullName"));
    if (fullName.empty()) return false;
    runtime::GeneralState* general = m.objects.General.get();
    // general may be null and is tested before use. A tag with "new" anywhere in it, in any case,
    // ends the capture: "New Contact" is lowered and fits "*new*".
    if (general && general->CommandBarCtrl.HoldsObject() &&
        vb::Like(CaptureLower(CaptureText(general->CommandBarCtrl, "Tag")), "*new*")) {
      return false;
    }
    if (ValueOr([&] { return GetMember(item, "Class").ToLong(); }, 0) != kCaptureContactClass) return false;
    // An EntryID means the contact is already stored; only one not yet saved is captured.
    if (!CaptureText(item, "EntryID").empty()) return false;

    // The mail the person reads: the tracked window's, else the explorer's
    // first selected item.
    const Variant tracked = general ? ValueOr([&] { return general->ActiveInspector(); }, Variant::Nothing())
                                    : Variant::Nothing();
    Variant mail = Variant::Nothing();
    if (tracked.HoldsObject()) {
      mail = ValueOr([&] { return GetMember(tracked, "CurrentItem"); }, Variant::Nothing());
      if (vb::Like(CaptureText(mail, "MessageClass"), "IPM.Contact*")) return Stop("AddToQVContacts-2");
    } else {
      mail = ValueOr(
          [&] {
            return CallMember(GetMember(CallMember(m.objects.Application, "ActiveExplorer"), "Selection"), "Item",
                              {Variant::Long(1)});
          },
          Variant::Nothing());
      if (!mail.HoldsObject()) return Stop("AddToQVContacts-3");
      if (!vb::Like(CaptureText(mail, "MessageClass"), "IPM.Note*")) return Stop("AddToQVContacts-4");
      if (CaptureText(mail, "EntryID").empty()) return Stop("AddToQVContacts-5");
    }
    const std::string alias = ValueOr([&] { return m.stores.FolderAliasByItem(item); }, std::string());
    // An item without an alias must lie in the user's own contacts folder; one with an alias
    // passes only as "[Contacts]".
    if (alias.empty()) {
      if (!ValueOr([&] { return m.stores.IsPersonalFolder(item, kCaptureContactsFolder); }, false)) {
        return Stop("AddToQVContacts-6");
      }
    } else if (alias != "[Contacts]") {
      return Stop("AddToQVContacts-8");
    }
    // The window test, as this platform can tell it: the contact came from
    // a read mail the person has in front of them (the tracked window's
    // mail, or the explorer's selected one).
    if (!vb::Like(CaptureText(mail, "MessageClass"), "IPM.Note*")) return Stop("AddToQVContacts-7");

    if (runtime::ShowMessage(m.boxes, "Add this Contact to your Quorvel Contacts Folder?", kCaptureAskNoDefault) !=
        kCaptureYes) {
      return false;
    }
    bool save = false;
    const Variant safeContact = ValueOr([&] { return m.identity.SafeItem(item, save); }, Variant::Nothing());
    std::string address = CaptureText(safeContact, "Email1Address");
    // Fits versions that begin with 9, such as "9.0"; "10.0" does not.
    const bool oldClient = vb::Like(CaptureText(m.objects.Application, "Version"), "9*");
    auto arranged = [&](const std::shared_ptr<clsTimer>& timer, bool imported) {
      // The slot holds one timer, so a later capture replaces an earlier one. The Close below
      // passes 1, which discards the unsaved contact without a prompt.
      n_.timers.DeferredActionTimer() = timer;
      // Under the old client the routing leaves the window: without the
      // import it goes, but only now that the capture is arranged (after a
      // No, or with no address found, the person keeps their contact).
      if (oldClient && !imported) Try([&] { CallMember(inspector, "Close", {Variant::Long(1)}); });
      return true;
    };

    if (!address.empty()) {
      // The import road: the contact as a message file of a private
      // temporary folder, which goes with the file once it is read.
      std::unique_ptr<win::PrivateTempFolder> temp;
      try {
        temp = std::make_unique<win::PrivateTempFolder>("quorvel-contact-");
      } catch (const AutomationError&) {
        return false;
      }
      const std::string file = temp->File("contact.msg");
      if (!Try([&] { CallMember(safeContact, "SaveAs", {Variant(file), Variant::Long(kCaptureMessageFile)}); })) {
        return false;
      }
      const ImportResult imported = ImportMsgIntoFolder(file, "Contacts");
      if (!imported.item.HoldsObject()) return false;
      auto timer = clsTimer::Create(n_.timers, n_.deferredActions);
      timer->SetOpenItem(imported.item);
      return arranged(timer, true);
    }

    bool safeSave = false;
    const Variant sourceMail = ValueOr([&] { return m.identity.SafeItem(mail, safeSave); }, Variant::Nothing());
    address = FindAddress(sourceMail.HoldsObject() ? sourceMail : mail, fullName);
    if (address.empty()) return false;
    std::string existingId;
    const Variant existing =
        ValueOr([&] { return m.links.FindContactByEMailAddress(address, "Contacts"); }, Variant::Nothing());
    // Answering No gives up the whole capture; Yes passes on the id of the contact found, so that
    // one is opened instead of a second being made.
    if (existing.HoldsObject()) {
      if (runtime::ShowMessage(m.boxes, "This contact already exists in Quorvel, do you wish to open it?",
                               kCaptureAskYesDefault) != kCaptureYes) {
        return false;
      }
      existingId = CaptureText(existing, "EntryID");
    }
    auto timer = clsTimer::Create(n_.timers, n_.deferredActions);
    timer->SetCustomData(Variant(fullName + ";" + address + ";" + existingId));
    return arranged(timer, false);
  } catch (const AutomationError&) {
    return false;
  }
}

}  // namespace qv::mail
