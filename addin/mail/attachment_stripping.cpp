/*
 * Strips items in three steps: each chosen attachment is stored first, then taken out of the item,
 * then given a document item and a shortcut. Strip resolves the items and runs StripItem on each;
 * StripItem calls SaveOne per attachment and DocumentStep per stored row. The steps share one
 * Call, which holds the options, the rows, the temporary folder and the stop flag. An attachment
 * is deleted only when SaveOne gave it a row, so a failed store leaves it in the item. Automation
 * failures are mostly absorbed by Try or ValueOr with a fallback, and cancelling is polled between
 * steps.
 */
#include "addin/mail/attachment_stripping.h"
#include "addin/runtime/addin_objects.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "addin/folders/safe_file_name.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/registry_settings.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/trace_execution.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/webdav/web_folder_client.h"
#include "platform/windows/private_temp_folder.h"

namespace qv::mail {

namespace {

constexpr std::int32_t kStripByValue = 1;
constexpr std::int32_t kStripByReference = 4;
constexpr std::int32_t kStripEmbedded = 5;
constexpr const char* kStripDocumentsAlias = "Documents";
constexpr int kStripLastNumber = 100;

std::string StripLower(std::string text) { return vb::LCase(text); }

std::string StripText(const Variant& target, const char* member) {
  return ValueOr([&] { return GetMember(target, member).ToString(); }, std::string());
}

bool StripIsWeb(const std::string& path) { return vb::Like(StripLower(path), "http*"); }

// A value shown in a status text: inside a placeholder, without the braces
// that would end it early.
std::string StripPlaceholder(std::string value) {
  // With both braces replaced, a name such as "a{1}.doc" comes out as "{a(1).doc}", one
  // placeholder with a single closing brace.
  for (char& c : value) {
    if (c == '{') c = '(';
    if (c == '}') c = ')';
  }
  return "{" + value + "}";
}

std::string StripTrimSlash(std::string path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

// "<base>(n).<ext>" of a safe name.
std::string NumberedName(const std::string& safeName, int n) {
  // The number goes before the last dot only: "report.pdf" with 2 gives "report(2).pdf" and
  // "archive.tar.gz" gives "archive.tar(2).gz". A name without a dot, or with its only dot in
  // front, gets the number at its end.
  const auto dot = safeName.rfind('.');
  if (dot == std::string::npos || dot == 0) return safeName + "(" + std::to_string(n) + ")";
  return safeName.substr(0, dot) + "(" + std::to_string(n) + ")" + safeName.substr(dot);
}

}  // namespace

bool AttachmentChosen(const std::string& list, const std::string& fileName) {
  const std::string wanted = StripLower(fileName);
  std::size_t from = 0;
  // Walks the list entry by entry. For "a.doc;b.xls;" and the name "B.XLS" the first entry is cut
  // at 5 and differs, the search goes on from 6, and the second entry, cut at 11, matches.
  // Comparing whole entries keeps "a.doc" from matching inside "data.doc;".
  while (from < list.size()) {
    const auto end = list.find(';', from);
    if (end == std::string::npos) return false;  // an entry counts only with its ";"
    if (StripLower(list.substr(from, end - from)) == wanted) return true;
    from = end + 1;
  }
  return false;
}

std::string StoredNameExtension(const std::string& storedName) {
  const auto slash = storedName.find_last_of("/\\");
  const auto dot = storedName.rfind('.');
  // A dot before the last slash belongs to a folder: "C:\docs.old\readme" has its dot at 7 and its
  // last slash at 11, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return storedName.substr(dot);
}

std::string FreeNameIn(const std::string& folder, const std::string& safeName) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A name counts as free only when the check itself succeeded. On an error exists() returns false
  // too, so without the test of ec an unreadable folder would look empty.
  if (!fs::exists(fs::path(folder) / safeName, ec) && !ec) return safeName;
  for (int n = 2; n <= kStripLastNumber; ++n) {
    const std::string name = NumberedName(safeName, n);
    if (!fs::exists(fs::path(folder) / name, ec) && !ec) return name;
  }
  return "";
}

// What one call works with.
struct AttachmentStripping::Call {
  StripOptions options;
  StripResult result;
  bool web = false;
  // Owned by the call, so files in it last through every item's document step and go when Strip
  // returns.
  std::unique_ptr<win::PrivateTempFolder> temp;
  std::shared_ptr<Collection> fileTypes;
  // Documents to show, kept back until all items are done.
  std::vector<Variant> toOpen;
  // Overwritten by each item that reaches the wrapper lookup, also with Nothing, so Strip's final
  // flags concern the last such item only.
  Variant lastWrapper = Variant::Nothing();
  // Set on cancel, or when an attachment due for removal can no longer be fetched; Strip then
  // takes no further item.
  bool stop = false;
  // Names the one-file folders inside temp "1", "2" and so on. SaveOne and AttachSaved both count
  // it up, so a folder name is not used twice in one call.
  int tempCount = 0;
};

void AttachmentStripping::Status(const std::string& fixed, const std::string& value) {
  // Without a loaded status window there is nothing to write to, and the messages are not pumped
  // here either.
  if (!ValueOr([&] { return n_.status.Loaded(); }, false)) return;
  modLanguage::SetStatusText(n_.status, n_.translator, fixed + StripPlaceholder(value) + "...");
  modQVL::DoEvents(n_.tracer);
}

// A failing query counts as not cancelled, so the stripping goes on.
bool AttachmentStripping::Cancelled() { return ValueOr([&] { return n_.cancel.CancelRequested(); }, false); }

StripResult AttachmentStripping::Strip(const Variant& given, const StripOptions& options) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "StripAttachments");
  Call call;
  call.options = options;
  call.web = StripIsWeb(options.path);
  // With neither a path nor a document folder given there is no destination: the result stays
  // empty and no item is touched.
  if (options.path.empty() && !options.documentFolderGiven) {
    Try([&] { n_.cancel.ClearCancel(); });
    return std::move(call.result);
  }
  if (ValueOr([&] { return n_.status.Loaded(); }, false)) Try([&] { n_.cancel.ShowCancel(); });
  call.fileTypes = ValueOr([] { return modRegistry::GetRegisteredFileTypes(); }, std::shared_ptr<Collection>());

  std::vector<Variant> items;
  Variant source = given;
  // No item given: an open window decides alone, even when its current item cannot be read. The
  // explorer's selection is used only when there is no window, and then saving the items is
  // forced.
  if (!source.HoldsObject()) {
    const Variant app = n_.objects.Application;
    const Variant inspector = ValueOr([&] { return CallMember(app, "ActiveInspector"); }, Variant::Nothing());
    if (inspector.HoldsObject()) {
      const Variant current = ValueOr([&] { return GetMember(inspector, "CurrentItem"); }, Variant::Nothing());
      if (current.HoldsObject()) items.push_back(current);
    } else {
      const Variant explorer = ValueOr([&] { return CallMember(app, "ActiveExplorer"); }, Variant::Nothing());
      source = ValueOr([&] { return GetMember(explorer, "Selection"); }, Variant::Nothing());
      if (source.HoldsObject()) call.options.saveMessage = true;
    }
  }
  if (items.empty() && source.HoldsObject()) {
    // A Selection is opened up into its items; another object is taken as a single item, and
    // StripItem later drops it if its type name does not fit.
    if (source.AsObject()->TypeName() == "Selection") {
      items = ValueOr([&] { return source.AsObject()->Enumerate(); }, std::vector<Variant>());
    } else {
      items.push_back(source);
    }
  }
  if (items.size() > 1) call.options.saveMessage = true;
  call.result.saveMessage = call.options.saveMessage;
  // Without the private folder no item is processed. The list is emptied instead of returning, so
  // that the closing steps, among them ClearCancel, still run.
  try {
    call.temp = std::make_unique<win::PrivateTempFolder>("quorvel-attachments-");
  } catch (const AutomationError& e) {
    call.result.leftInItem.push_back(std::string("no private temporary folder: ") + e.what());
    items.clear();
  }
  for (const Variant& item : items) {
    if (call.stop || Cancelled()) break;
    StripItem(call, item);
  }
  for (const Variant& document : call.toOpen) Try([&] { CallMember(document, "Display"); });
  if (call.lastWrapper.HoldsObject()) {
    if (auto* face = runtime::AsAddinObject<runtime::WrapperFace>(call.lastWrapper)) {
      Try([&] { face->SetAskCopy(true); });
      Try([&] { face->SetItemChanged(true); });
    }
  }
  Try([&] { n_.cancel.ClearCancel(); });
  // The result is a member of a local, which a plain return would copy; the move hands the rows
  // over before Call is destroyed.
  return std::move(call.result);
}

bool AttachmentStripping::SaveOne(Call& call, const Variant& attachment, const std::string& name, const Variant& item,
                                  StripRow& row, Saved& saved) {
  namespace fs = std::filesystem;
  // The name comes from the mail, so only its safe form is used to build paths and addresses; the
  // original is kept for the row and the messages.
  const std::string safe = modQuorvel::SafeFileName(name);
  std::string& savedFile = saved.file;
  if (call.options.path.empty()) {
    // Without a folder a file of the attachment would only carry its bytes
    // into the document item: a file attached by value hands them over
    // directly, so that they are not written out and read back.
    saved.held = ValueOr([&] { return contents_.Hold(attachment); }, std::shared_ptr<HeldAttachment>());
    // Nothing held, whether Hold returned nullptr or raised, falls through to the temporary file
    // below.
    if (saved.held) {
      saved.heldName = safe;
      row.messageId = StripText(item, "EntryID");
      row.subject = StripText(item, "Subject");
      row.attachment = name;
      row.fileName = safe;
      return true;
    }
  }
  // Every attachment is first saved alone in a folder of its own inside the
  // private temporary folder: two attachments of one name never meet there.
  const fs::path own = call.temp->Path() / std::to_string(++call.tempCount);
  std::error_code ec;
  fs::create_directory(own, ec);
  if (ec) return false;
  const std::string temporary = (own / safe).string();
  // A false return means no row, and with no row StripItem neither deletes the attachment nor
  // makes a document for it.
  if (!Try([&] { CallMember(attachment, "SaveAsFile", {Variant(temporary)}); })) return false;
  const std::string path = StripTrimSlash(call.options.path);
  std::string stored;
  if (call.options.path.empty()) {
    stored = safe;
    savedFile = temporary;
  } else if (call.web) {
    // The same rule as for a folder: the first name the server does not
    // answer at; the mail keeps the attachment until the server took it.
    std::string chosen;
    // The first round tries the safe name itself, the later ones "name(2).ext" up to
    // "name(100).ext"; the loop ends as soon as one is chosen.
    for (int n = 1; n <= kStripLastNumber && chosen.empty(); ++n) {
      const std::string candidate = n == 1 ? safe : NumberedName(safe, n);
      const auto exists = ValueOr(
          [&]() -> std::optional<bool> { return web_.Exists(path + "/" + webdav::EncodePathSegment(candidate)); },
          std::optional<bool>());
      // An empty optional means the question failed, which is different from a free name. Going on
      // would risk putting the file over one already there.
      if (!exists) {
        call.result.leftInItem.push_back(name + ": the web location did not answer");
        return false;
      }
      if (!*exists) chosen = candidate;
    }
    if (chosen.empty()) {
      call.result.leftInItem.push_back(name + ": every numbered name is taken");
      return false;
    }
    if (auto error = CaughtError([&] { web_.Put(path + "/" + webdav::EncodePathSegment(chosen), temporary); })) {
      call.result.leftInItem.push_back(name + ": " + error->what());
      return false;
    }
    // The address the server took it at, as the document item and the
    // shortcut name it.
    stored = path + "/" + webdav::EncodePathSegment(chosen);
    // The local copy remains the source of the bytes, since AttachSaved attaches a file and not an
    // address.
    savedFile = temporary;
  } else {
    const std::string free = FreeNameIn(path, safe);
    if (free.empty()) {
      call.result.leftInItem.push_back(name + ": every numbered name is taken");
      return false;
    }
    // Copied without overwriting: a file made meanwhile under that name
    // stays as it is and the attachment stays in the mail.
    const fs::path target = fs::path(path) / free;
    if (!fs::copy_file(temporary, target, fs::copy_options::none, ec) || ec) {
      call.result.leftInItem.push_back(name + ": the file could not be written");
      return false;
    }
    stored = target.string();
    // This file outlives the call, unlike the temporary one, so a shortcut in the mail may point
    // at it.
    savedFile = stored;
  }
  row.messageId = StripText(item, "EntryID");
  row.subject = StripText(item, "Subject");
  row.attachment = name;
  row.fileName = stored;
  return true;
}

void AttachmentStripping::StripItem(Call& call, Variant item) {
  const std::string typeName = ValueOr([&] { return item.HoldsObject() ? item.AsObject()->TypeName() : std::string(); }, std::string());
  // Only objects whose type name ends in "Item", such as MailItem, are handled; others are passed
  // over without a message.
  if (!vb::Like(typeName, "*Item")) return;
  if (call.options.path.empty() &&
      !ValueOr([&] { return n_.stores.FolderByAlias(kStripDocumentsAlias); }, Variant::Nothing()).HoldsObject()) {
    // Without a path the files live only in the private temporary folder:
    // with no Documents folder to take them nothing may leave the item.
    call.result.leftInItem.push_back(StripText(item, "Subject") + ": no Documents folder takes the files");
    return;
  }
  bool entryIdOnly = false;
  const Variant wrapper = ValueOr([&] { return n_.openItems.WrapperOf(item, entryIdOnly); }, Variant::Nothing());
  call.lastWrapper = wrapper;
  const Variant attachments = ValueOr([&] { return GetMember(item, "Attachments"); }, Variant::Nothing());
  // An unreadable count is taken as 0, which makes both passes do nothing.
  auto countOf = [&] { return ValueOr([&] { return GetMember(attachments, "Count").ToLong(); }, std::int32_t{0}); };
  // Hands the file name back through its second parameter and accepts only named attachments that
  // are by value or embedded, so existing shortcuts by reference stay as they are. Without a list
  // all of these are chosen; with an empty list, as after Cancel, none is.
  auto handled = [&](const Variant& a, std::string& name) {
    name = StripText(a, "FileName");
    const std::int32_t type = ValueOr([&] { return GetMember(a, "Type").ToLong(); }, std::int32_t{0});
    if (name.empty() || (type != kStripByValue && type != kStripEmbedded)) return false;
    return !call.options.chosen || AttachmentChosen(*call.options.chosen, name);
  };

  // Saving pass: the row of each saved attachment, by its place in the item
  // as the pass found it, so that attachments of one name stay apart.
  const std::int32_t count = countOf();
  // One slot more than there are attachments, because the collection counts from 1; slot 0 stays
  // unused.
  std::vector<std::optional<std::size_t>> rowAt(static_cast<std::size_t>(count) + 1);
  std::vector<Saved> savedFiles(static_cast<std::size_t>(count) + 1);
  for (std::int32_t i = 1; i <= count; ++i) {
    // Cancelling in this pass leaves the item's attachments complete, since deletions begin only
    // in the next one.
    if (Cancelled()) {
      call.stop = true;
      return;
    }
    const Variant a = ValueOr([&] { return CallMember(attachments, "Item", {Variant::Long(i)}); }, Variant::Nothing());
    std::string name;
    if (a.HoldsObject() && handled(a, name)) {
      if (ValueOr([&] { return n_.status.Loaded(); }, false)) Try([&] { n_.status.ShowModeless(); });
      Status("Saving attachment: ", StripText(a, "DisplayName"));
      StripRow row;
      Saved saved;
      if (SaveOne(call, a, name, item, row, saved)) {
        // The size before push_back is the index of the row about to be added. Rows of all items
        // share one vector, so the index also holds for the second and later items.
        rowAt[static_cast<std::size_t>(i)] = call.result.rows.size();
        savedFiles[static_cast<std::size_t>(i)] = std::move(saved);
        call.result.rows.push_back(std::move(row));
      }
      modQVL::DoEvents(n_.tracer);
      if (Cancelled()) {
        call.stop = true;
        return;
      }
    }
  }
  bool any = false;
  for (const auto& r : rowAt) any = any || r.has_value();
  if (!any) return;

  // Removal pass: an attachment's row is the one its place was given; a
  // removed attachment moves the later ones one place down.
  std::vector<std::pair<std::size_t, Saved>> list;
  int removedSoFar = 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    if (Cancelled()) {
      call.stop = true;
      return;
    }
    const std::int32_t now = countOf();
    // With places 1 and 3 stored out of three: place 1 is deleted at index 1, place 2 has no row
    // and is skipped, and place 3 is then found at index 3 - 1 = 2.
    const std::int32_t index = i - removedSoFar;
    if (now == 0 || index > now) break;
    const auto& row = rowAt[static_cast<std::size_t>(i)];
    if (!row) continue;
    list.emplace_back(*row, savedFiles[static_cast<std::size_t>(i)]);
    // A shortcut replaces its attachment, so asking for shortcuts deletes the original even when
    // remove is false.
    if (call.options.remove || call.options.shortcut) {
      const Variant a = ValueOr([&] { return CallMember(attachments, "Item", {Variant::Long(index)}); }, Variant::Nothing());
      if (!a.HoldsObject()) {
        call.stop = true;
        return;
      }
      Status("Removing attachment: ", StripText(a, "DisplayName"));
      // Counted only when Delete succeeded. Counting a failed one would shift the index and delete
      // the wrong attachment next.
      if (Try([&] { CallMember(a, "Delete"); })) {
        call.result.rows[*row].removed = true;
        ++removedSoFar;
      }
    }
  }

  // Comes after all deletions because shortcuts are added to the same collection whose places the
  // pass above counts.
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (Cancelled()) {
      call.stop = true;
      break;
    }
    DocumentStep(call, item, list[k].first, list[k].second, k == 0);
  }
  // A cancel in the loop above still reaches this line, so deletions already made are saved.
  if (call.options.saveMessage || call.options.remove || call.options.shortcut) Try([&] { CallMember(item, "Save"); });
  if ((call.options.remove || call.options.shortcut) && wrapper.HoldsObject()) {
    Try([&] { filing_.CopyEmailToPublicFolder(item); });
  }
  call.result.lastItem = item;
}

void AttachmentStripping::DocumentStep(Call& call, const Variant& item, std::size_t rowIndex, const Saved& saved,
                                       bool first) {
  const std::string& savedFile = saved.file;
  // These references into the rows hold only as long as nothing is appended to the vector, which
  // this method must not do.
  StripRow& row = call.result.rows[rowIndex];
  const std::string& stored = row.fileName;
  const Variant folder = ValueOr([&] { return n_.stores.FolderByAlias(kStripDocumentsAlias); }, Variant::Nothing());
  call.result.documentFolder = folder;
  const bool hasFolder = folder.HoldsObject();
  // A: a path was given, and a document item refers to the stored file. B1: postAsDocument, with
  // the file itself inside an IPM.Document item. B2: no path, with the file inside an ordinary
  // item of the folder. B3: no Documents folder, so no document item is made and at most a
  // shortcut to the file.
  enum class Case { A, B1, B2, B3 } which = Case::B3;
  if (!call.options.path.empty() && hasFolder && !call.options.postAsDocument) {
    which = Case::A;
  } else if (call.options.postAsDocument) {
    which = Case::B1;
  } else if (hasFolder) {
    which = Case::B2;
  }
  Variant document = Variant::Nothing();
  const Variant items = ValueOr([&] { return GetMember(folder, "Items"); }, Variant::Nothing());
  if (which == Case::A) {
    Status("Creating Quorvel Document ", stored);
    document = ValueOr([&] { return CallMember(items, "Add"); }, Variant::Nothing());
    Try([&] { LetMember(document, "Subject", Variant(stored)); });
    // A web address goes into the body as text; a file in a folder is attached by reference.
    if (call.web) {
      Try([&] { LetMember(document, "Body", Variant(stored)); });
    } else {
      Try([&] {
        CallMember(GetMember(document, "Attachments"), "Add",
                   {Variant(stored), Variant::Long(kStripByReference), Variant::Long(0), Variant("Shortcut to " + stored)});
      });
    }
  } else if (which == Case::B1 && hasFolder) {
    Status("Writing Document Item ", stored);
    document = ValueOr([&] { return CallMember(items, "Add", {Variant("IPM.Document")}); }, Variant::Nothing());
    Try([&] { LetMember(document, "Subject", Variant(stored)); });
    Try([&] { AttachSaved(call, document, saved, stored); });
    // The registered type of the extension after the last dot.
    const std::string extension = StripLower(StoredNameExtension(stored));
    // The lookup key is lower case and keeps its dot, so "Plan.DOC" is looked up as ".doc".
    // Without an entry, or when the registered types could not be read, the class stays
    // IPM.Document.
    if (!extension.empty() && call.fileTypes && call.fileTypes->Contains(extension)) {
      const std::string type = ValueOr([&] { return call.fileTypes->Item(Variant(extension)).ToString(); }, std::string());
      if (!type.empty()) Try([&] { LetMember(document, "MessageClass", Variant("IPM.Document." + type)); });
    }
  } else if (which == Case::B2) {
    Status("Creating Quorvel Document ", stored);
    document = ValueOr([&] { return CallMember(items, "Add"); }, Variant::Nothing());
    Try([&] { LetMember(document, "Subject", Variant(stored)); });
    Try([&] { AttachSaved(call, document, saved, stored); });
  }
  if (which != Case::B3) {
    if (!document.HoldsObject()) return;
    const Variant links = ValueOr([&] { return GetMember(item, "Links"); }, Variant::Nothing());
    const std::vector<Variant> entries = ValueOr([&] { return links.HoldsObject() ? links.AsObject()->Enumerate() : std::vector<Variant>(); }, std::vector<Variant>());
    for (const Variant& link : entries) {
      // The first link that cannot be added ends the copying; the document keeps those added
      // before it.
      if (!Try([&] { n_.linking.AddLink(document, GetMember(link, "Item")); })) break;
    }
    Try([&] { n_.links.WriteQuorvelLinks(document); });
    if (which == Case::A) modQVL::DoEvents(n_.tracer);
    // The link fields' rewrite saves the document when they changed: a
    // second save would store its file again for nothing.
    const bool savedAlready = ValueOr([&] { return GetMember(document, "Saved").ToBool(); }, false) &&
                        !StripText(document, "EntryID").empty();
    // Saved alone is not enough: a document without an EntryID has not been stored yet. If the
    // save fails, the method ends here and the mail gets no shortcut to it.
    if (!savedAlready && !Try([&] { CallMember(document, "Save"); })) return;
  }
  if (call.options.shortcut) {
    const Variant target = ValueOr([&] { return GetMember(item, "Attachments"); }, Variant::Nothing());
    if (which == Case::A) {
      const std::string name = StripText(document, "Subject");
      // The mail is saved once, before its first shortcut, with the deletions of the removal pass
      // already in it.
      if (first) Try([&] { CallMember(item, "Save"); });
      Try([&] {
        CallMember(target, "Add",
                   {Variant(name), Variant::Long(kStripByReference), Variant::Long(0), Variant("Shortcut to " + name)});
      });
      modQVL::DoEvents(n_.tracer);
    } else if (which == Case::B3) {
      // Only a file that outlives the call can be pointed at.
      if (!call.options.path.empty() && !call.web) {
        Try([&] {
          CallMember(target, "Add",
                     {Variant(savedFile), Variant::Long(kStripByReference), Variant::Long(0), Variant("Shortcut to " + stored)});
        });
      }
    } else {
      // A link item in the mail: the document's own fields, not its file.
      Try([&] {
        CallMember(target, "Add", {document, Variant::Long(kStripByReference), Variant::Long(0), Variant("Shortcut to " + stored)});
      });
    }
  }
  row.shortcut = true;
  // Only document items are opened; in case B3 there is none.
  if (call.options.openAttachments && document.HoldsObject()) call.toOpen.push_back(document);
}

void AttachmentStripping::AttachSaved(Call& call, const Variant& document, const Saved& saved,
                                      const std::string& stored) {
  std::string file = saved.file;
  if (saved.held) {
    // False means the bytes were not taken, so the file way below is still open. An exception
    // passes to the caller's Try instead, without a second attempt.
    if (contents_.AddByValue(document, *saved.held, saved.heldName, stored)) return;
    // A document item the client cannot hand the bytes to takes a file of
    // them, alone in a folder of its own of the private temporary folder.
    const std::filesystem::path own = call.temp->Path() / std::to_string(++call.tempCount);
    std::error_code ec;
    std::filesystem::create_directory(own, ec);
    file = (own / saved.heldName).string();
    contents_.SaveToFile(*saved.held, file);
  }
  CallMember(GetMember(document, "Attachments"), "Add",
             {Variant(file), Variant::Long(kStripByValue), Variant::Long(0), Variant(stored)});
}

// Builds a recordset in memory, with the columns appended before Open and one record per row, and
// leaves it on the first record.
Variant AttachmentStripping::RowsAsRecordset(const std::vector<StripRow>& rows) {
  auto table = ado::Recordset::Create();
  const long nullable = ado::adFldIsNullable | ado::adFldMayBeNull;
  table->Fields().Append("MessageID", ado::adVarChar, 512, nullable);
  table->Fields().Append("Subject", ado::adVarChar, 512, nullable);
  table->Fields().Append("Attachment", ado::adVarChar, 512, nullable);
  table->Fields().Append("Removed", ado::adBoolean, 0, nullable);
  table->Fields().Append("ShortCut", ado::adBoolean, 0, nullable);
  table->Fields().Append("FileName", ado::adVarChar, 1024, nullable);
  table->Open();
  // Cuts a text to its column's width, counted in bytes, so that an overlong subject or address
  // fits the field.
  auto text = [](const std::string& v, std::size_t width) {
    return Variant(v.size() > width ? v.substr(0, width) : v);
  };
  for (const StripRow& row : rows) {
    table->AddNew();
    table->Field(Variant(std::string("MessageID"))).SetValue(text(row.messageId, 512));
    table->Field(Variant(std::string("Subject"))).SetValue(text(row.subject, 512));
    table->Field(Variant(std::string("Attachment"))).SetValue(text(row.attachment, 512));
    // A flag that is not set is stored as Null and not as False, so readers of the recordset must
    // expect Null here.
    table->Field(Variant(std::string("Removed"))).SetValue(row.removed ? Variant(true) : Variant::Null());
    table->Field(Variant(std::string("ShortCut"))).SetValue(row.shortcut ? Variant(true) : Variant::Null());
    table->Field(Variant(std::string("FileName"))).SetValue(text(row.fileName, 1024));
    table->Update();
  }
  // MoveFirst raises on a recordset without records, so an empty result is left as opened.
  if (!rows.empty()) table->MoveFirst();
  return Variant(ObjectPtr(table));
}

}  // namespace qv::mail
