/*
 * Takes the attachments of a mail out into a document store: the system's own Documents folder, a
 * file folder or a web folder. RemoveAttachments first settles whether to run at all, then makes
 * sure of links, then works out the target folder, and only then gathers the choices, from the
 * dialog or from the "yes" mode, and hands them to the stripping object. The links come early
 * because DocumentSubFolder takes the subfolder's name from the linked items. Whichever way it
 * ends, the caller gets the same mail back.
 */
#include "addin/mail/attachment_mover.h"
#include "addin/runtime/addin_objects.h"

#include <filesystem>
#include <system_error>

#include "addin/folders/safe_file_name.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/webdav/web_folder_client.h"

namespace qv::mail {

namespace {

// The message box style is a sum: 4 for the Yes and No buttons plus 32 for the question icon gives
// 36.
constexpr std::int32_t kMoverYesNoQuestion = 36;
constexpr std::int32_t kMoverCritical = 16;
constexpr std::int32_t kMoverYes = 6;

std::string MoverLower(const std::string& text) { return vb::LCase(text); }

bool MoverIsWeb(const std::string& path) { return vb::Like(MoverLower(path), "http*"); }

// Messages set their values between braces, so braces inside a value become parentheses: "a{1}"
// turns into "a(1)".
std::string MoverBraceFree(std::string value) {
  for (char& c : value) {
    if (c == '{') c = '(';
    if (c == '}') c = ')';
  }
  return value;
}

std::vector<Variant> MoverLinkedItems(const Variant& mail) {
  std::vector<Variant> out;
  const Variant links = ValueOr([&] { return GetMember(mail, "Links"); }, Variant::Nothing());
  for (const Variant& link : ValueOr([&] { return links.HoldsObject() ? links.AsObject()->Enumerate() : std::vector<Variant>(); }, std::vector<Variant>())) {
    const Variant item = ValueOr([&] { return GetMember(link, "Item"); }, Variant::Nothing());
    // A link whose item cannot be read is still added, as Nothing, so the size of the list is the
    // number of links and not of readable items.
    out.push_back(item);
  }
  return out;
}

}  // namespace

std::string AttachmentMover::Text(const Variant& item, const std::string& field) {
  return ValueOr([&] { return n_.mail.fields.FormFieldValue(item, field).ToString(); }, std::string());
}

// With a mail window open the user gets a message box; otherwise the text goes to the trace only,
// so a run without a window is not held up by it.
void AttachmentMover::Tell(const std::string& text, const std::string& value, bool window) {
  if (window) {
    Try([&] { runtime::ShowMessage(n_.mail.boxes, text + " {" + MoverBraceFree(value) + "}", kMoverCritical); });
  } else {
    modQVL::TraceExecution(n_.mail.tracer, "modQVL", "RemoveAttachments - " + text + " " + value, "Initialize");
  }
}

// The first linked item's own document folder wins. If it has none and is a contact, the linked
// company whose search key equals the contact's primary company key supplies it. An empty result
// means that no subfolder is used.
std::string AttachmentMover::DocumentSubFolder(const Variant& mail) {
  const std::vector<Variant> linked = MoverLinkedItems(mail);
  if (linked.empty()) return "";
  std::string docFolder = Text(linked.front(), "qvDocumentFolder");
  const std::string alias = ValueOr([&] { return n_.mail.stores.FolderAliasByItem(linked.front()); }, std::string());
  if (docFolder.empty() && alias == "Contacts") {
    const std::string companyKey = Text(linked.front(), "qvPrimaryCompanySearchKey");
    if (!companyKey.empty()) {
      for (const Variant& item : linked) {
        if (ValueOr([&] { return n_.mail.stores.FolderAliasByItem(item); }, std::string()) != "Companies") continue;
        if (ValueOr([&] { return n_.mail.identity.SearchKey(item); }, std::string()) != companyKey) continue;
        docFolder = Text(item, "qvDocumentFolder");
        break;
      }
    }
  }
  return docFolder;
}

Variant AttachmentMover::RemoveAttachments(const Variant& mail) {
  namespace fs = std::filesystem;
  modQVL::TraceScope trace(n_.mail.tracer, "modQVL", "RemoveAttachments");
  const std::int32_t count =
      ValueOr([&] { return GetMember(GetMember(mail, "Attachments"), "Count").ToLong(); }, std::int32_t{0});
  if (count <= 0) return mail;
  bool entryIdOnly = false;
  Variant wrapper = ValueOr([&] { return n_.mail.openItems.WrapperOf(mail, entryIdOnly); }, Variant::Nothing());
  // A wrapper of another type is treated as no window, so the strip mode below applies to it.
  if (wrapper.HoldsObject() && !vb::Like(MoverLower(wrapper.AsObject()->TypeName()), "clsmailitem")) {
    wrapper = Variant::Nothing();
  }
  const bool window = wrapper.HoldsObject();
  std::string mode;
  if (!window) {
    // The mode is read only without a window. "no" ends here, "yes" later skips the dialog, and
    // other values show it; a setting that cannot be read counts as "No". With a window the mode
    // stays empty, so the dialog is shown.
    mode = MoverLower(ValueOr([&] { return n_.settings.StripMode(); }, std::string("No")));
    if (mode == "no") return mail;
  }
  const bool storeInSystem = ValueOr([&] { return n_.settings.DocumentsInSystem(); }, true);

  // Reads the links anew at each call, so links made by LinkIncomingEmail in between are counted.
  auto linkCount = [&] { return MoverLinkedItems(mail).size(); };
  if (linkCount() == 0) {
    Try([&] { n_.linking.LinkIncomingEmail(mail, true); });
    if (linkCount() == 0) {
      const std::int32_t answer = ValueOr(
          [&] {
            return runtime::ShowMessage(n_.mail.boxes,
                                        "This mail has not been linked to any Contacts. If you proceed, all documents "
                                        "will be created with no links. Do you wish to continue?",
                                        kMoverYesNoQuestion);
          },
          std::int32_t{0});
      // A message box that fails gives 0, which is not Yes, so the mail is left as it is.
      if (answer != kMoverYes) return mail;
    }
  }

  std::string path;
  std::string rootSetting;
  // A status window another operation shows stays when this one ends.
  bool loadedHere = false;
  if (!storeInSystem) {
    path = ValueOr([&] { return n_.settings.DocumentsFolder(); }, std::string());
    rootSetting = path;
    const std::string docFolder = DocumentSubFolder(mail);
    const bool web = MoverIsWeb(path);
    if (!path.empty() && !web) {
      std::error_code ec;
      if (!fs::is_directory(path, ec)) fs::create_directories(path, ec);
      // The folder is tested again instead of relying on the result of the creation. If it is
      // still not there, the emptied path skips the whole saving block below.
      if (!fs::is_directory(path, ec)) path.clear();
    }
    if (!path.empty() && !docFolder.empty()) {
      // The field is any user's to edit: one folder name inside the
      // configured folder, made only there.
      const std::string safe = modQuorvel::SafeFileName(docFolder);
      if (web) {
        while (!path.empty() && path.back() == '/') path.pop_back();
        // Trailing slashes are gone by now, so exactly one stands between the folder and the
        // encoded name.
        const std::string sub = path + "/" + webdav::EncodePathSegment(safe);
        // Made as for files; one already there is kept with what it holds.
        if (!Try([&] { n_.webFolders.MakeFolder(sub); })) {
          Tell("The document folder could not be created:", webdav::AddressForMessages(sub), window);
          return mail;
        }
        path = sub;
      } else {
        const fs::path sub = fs::path(path) / safe;
        std::error_code ec;
        // Makes a single level only: the parent was made sure of above.
        if (!fs::is_directory(sub, ec)) fs::create_directory(sub, ec);
        if (!fs::is_directory(sub, ec)) {
          Tell("The document folder could not be created:", sub.string(), window);
          // Leaves before any attachment is touched, so nothing is taken out without a place to
          // go.
          return mail;
        }
        path = sub.string();
      }
    }
  }

  if (!path.empty() || storeInSystem) {
    const bool web = MoverIsWeb(path);
    SaveAttachmentsRequest request;
    if (storeInSystem) {
      request.saveType = "QV";
      const Variant documents = ValueOr([&] { return n_.mail.stores.FolderByAlias("Documents"); }, Variant::Nothing());
      request.location = ValueOr([&] { return GetMember(documents, "Name").ToString(); }, std::string());
      request.locationEnabled = false;
      request.shortcutEnabled = false;
      request.shortcut = false;
      request.browseEnabled = false;
    } else if (web) {
      request.saveType = "SP";
      request.location = path;
      request.browseEnabled = false;
      request.shortcut = true;
    } else {
      request.saveType = "FS";
      request.location = path;
      // A mail whose "Sent" cannot be read counts as unsent, and the shortcut choice stays
      // disabled.
      request.shortcutEnabled = ValueOr([&] { return GetMember(mail, "Sent").ToBool(); }, false);
    }
    std::string allNames;
    const Variant attachments = ValueOr([&] { return GetMember(mail, "Attachments"); }, Variant::Nothing());
    // Runs from the last attachment to the first, so the file list and the joined names are in
    // reverse order: "a.doc" and "b.pdf" give "b.pdf;a.doc;".
    for (std::int32_t i = count; i >= 1; --i) {
      const std::string name = ValueOr(
          [&] { return GetMember(CallMember(attachments, "Item", {Variant::Long(i)}), "FileName").ToString(); },
          std::string());
      // A name that cannot be read is added as empty text, which keeps files and ticked the same
      // length, entry for entry.
      request.files.push_back(name);
      const std::string last3 = MoverLower(name.size() >= 3 ? name.substr(name.size() - 3) : name);
      // Pictures start unticked: "logo.GIF" gives "gif" and is left out, "offer.pdf" gives "pdf"
      // and is ticked.
      request.ticked.push_back(last3 != "jpg" && last3 != "bmp" && last3 != "gif");
      if (mode == "yes") allNames += name + ";";
    }
    request.openDocuments = MoverLower(ValueOr([&] { return n_.settings.UserSetting("OpenDocuments"); }, std::string())) == "yes";
    if (!storeInSystem &&
        MoverLower(ValueOr([&] { return n_.settings.UserSetting("ReplaceWithShortcut"); }, std::string())) == "yes") {
      request.shortcut = true;
    }

    SaveAttachmentsAnswer answer;
    // Without the dialog, all names are chosen, and removal and shortcuts are both switched on.
    if (mode == "yes") {
      answer.tag = allNames;
      answer.location = path;
      answer.remove = true;
      answer.shortcut = true;
      answer.openDocuments = request.openDocuments;
    } else {
      answer = n_.dialog.Show(request);
      modQVL::DoEvents(n_.mail.tracer);
      // No chosen names means that there is nothing to strip. The status window has not been shown
      // yet, so there is nothing to close.
      if (answer.tag.empty()) return mail;
      if (!storeInSystem) path = answer.location;
    }

    const std::string subject = vb::Trim(ValueOr([&] { return GetMember(mail, "Subject").ToString(); }, std::string()));
    // Has to be asked before the caption is set and the window shown, since afterwards it could no
    // longer tell whose window it is. If the question fails, the window counts as someone else's
    // and is not unloaded.
    loadedHere = !ValueOr([&] { return n_.mail.status.Loaded(); }, true);
    Try([&] { n_.mail.status.SetCaption(n_.mail.translator.Translate("Quorvel E-Mail")); });
    modLanguage::SetStatusText(n_.mail.status, n_.mail.translator,
                               "Message {" + MoverBraceFree(subject.substr(0, 40)) + "} - Processing {" +
                                   std::to_string(count) + "} Mail Attachments...");
    Try([&] { n_.mail.status.ShowModeless(); });
    modQVL::DoEvents(n_.mail.tracer);

    Try([&] {
      // Stores the configured root and not the path, which may by now have the document subfolder
      // on it.
      n_.settings.SetUserSetting("DocumentsFolderPath", rootSetting);
      n_.settings.SetUserSetting("OpenDocuments", answer.openDocuments ? "Yes" : "");
      n_.settings.SetUserSetting("ReplaceWithShortcut", answer.shortcut ? "Yes" : "");
    });
    StripOptions o;
    // With system storage the path stays empty and documentFolderGiven is set in its place.
    o.path = storeInSystem ? std::string() : path;
    o.documentFolderGiven = storeInSystem;
    o.remove = answer.remove;
    o.shortcut = answer.shortcut;
    o.saveMessage = false;
    // Posting as a document needs both system storage and a choice made in the dialog, so the
    // "yes" mode never asks for it.
    o.postAsDocument = storeInSystem && mode != "yes" && answer.asDocument;
    o.openAttachments = answer.openDocuments;
    o.chosen = answer.tag;
    const StripResult result = n_.stripping.Strip(mail, o);
    for (const std::string& left : result.leftInItem) Tell("An attachment was left in the mail:", left, window);
  }

  if (window) {
    auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
    const bool mark = face && ValueOr(
                                  [&] {
                                    // The mark needs an e-mail window with its open event set, a
                                    // mail that has an EntryID, a mark not yet set and at least
                                    // one link. An error in any of these tests means no mark.
                                    return face->Alias() == "E-Mail" && face->OpenEvent() &&
                                           !GetMember(mail, "EntryID").ToString().empty() && !face->AskCopy() &&
                                           linkCount() > 0;
                                  },
                                  false);
    if (mark) Try([&] { face->SetAskCopy(true); });
    // Set even when the saving block was skipped for want of a path.
    if (face) Try([&] { face->SetItemChanged(true); });
  }
  if (loadedHere) Try([&] { n_.mail.status.Unload(); });
  return mail;
}

}  // namespace qv::mail
