/*
 * Compares the user-defined fields of a folder with those on an item made from the folder's
 * default form, in both directions, and as the options ask adds, moves or removes fields,
 * publishes the form and stores or backs up its template. VerifyCustomFields runs FieldExceptions
 * over the folders of the loaded set under a status window. Within one folder the order is
 * compare, change, publish, store the template, back it up, save the log. FieldsLogPost gathers
 * the report on the way, and its existence also decides whether a comparing run goes on to change
 * anything.
 */
#include "addin/folders/folder_user_fields.h"

#include "addin/folders/safe_file_name.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/file_system.h"
#include "platform/windows/private_temp_folder.h"

namespace qv::modQuorvel {

namespace {

constexpr const char* kFieldsCrLf = "\r\n";
constexpr std::int32_t kFieldsTemplateFormat = 2;  // olTemplate
constexpr std::int32_t kFieldsByValue = 1;         // olByValue
constexpr std::int32_t kFieldsFolderRegistry = 3;  // olFolderRegistry

// A member that cannot be read or turned into text gives empty text, so callers cannot tell a
// failed read from a blank value.
std::string FieldsText(const Variant& target, const char* member) {
  return ValueOr([&] { return GetMember(target, member).ToString(); }, std::string());
}

// A custom form's message class: "IPM." and at least one more part.
bool FieldsIsCustomClass(const std::string& messageClass) {
  // The search for the second dot starts at index 4, just after "IPM.": "IPM.Note" has none there
  // and is standard, while "IPM.Note.Order" is custom. The prefix test is case-sensitive.
  return messageClass.rfind("IPM.", 0) == 0 && messageClass.find('.', 4) != std::string::npos;
}

// Number and percent fields are made with display format 1.
bool FieldsNeedsFormat(std::int32_t type) { return type == 3 || type == 12; }

// The name of a field list entry ("name:type"); empty for an empty entry
// or one without a type.
std::string FieldsEntryName(const std::string& entry) {
  if (entry.empty()) return {};
  const std::vector<std::string> parts = vb::Split(entry, ":");
  return parts.size() < 2 ? std::string() : parts[0];
}

// The exceptions log post: made in "System Log" at the first difference,
// its body built up in memory and saved once at the end.
class FieldsLogPost {
 public:
  FieldsLogPost(folders::FolderModel& model, std::string alias) : model_(model), alias_(std::move(alias)) {}
  bool Exists() const { return message_.HoldsObject(); }
  // Makes the post when there is none yet; false when it cannot be made.
  bool Open(const std::string& startBody) {
    if (Exists()) return true;
    // A failed attempt is final: later calls return false without looking for the log folder
    // again, and Append and Save then do nothing.
    if (tried_) return false;
    tried_ = true;
    folders::FolderClassPtr log = model_.Directory().GetFolderClassByAlias(kSystemLogAlias);
    if (!log) return false;
    Try([&] {
      Variant folder = log->MAPIFolder();
      Variant m = CallMember(GetMember(folder, "Messages"), "Add");
      LetMember(m, "Subject", Variant("Exception Fields - " + alias_));
      LetMember(m, "Type", Variant("IPM.Post"));
      // Assigned last, so a failure in any step above leaves Exists false.
      message_ = m;
    });
    // The start text counts only for the call that makes the post; later calls return at the top
    // and leave the body as it is.
    if (Exists()) body_ = startBody;
    return Exists();
  }
  void Append(const std::string& text) {
    if (Exists()) body_ += text;
  }
  std::string& Body() { return body_; }
  void Save() {
    if (!Exists()) return;
    Try([&] {
      LetMember(message_, "Text", Variant(body_));
      CallMember(message_, "Update");
    });
  }

 private:
  folders::FolderModel& model_;
  std::string alias_;
  Variant message_ = Variant::Nothing();
  std::string body_;
  bool tried_ = false;
};

}  // namespace

std::string TemplateFileName(const std::string& alias) { return SafeFileName(alias) + ".oft"; }

// Lets waiting window messages run, so that a status line just set can be painted before the next
// long call.
void FieldVerification::Pump() { modQVL::DoEvents(n_.model.Services().tracer); }

// An empty `folder` is replaced by the active explorer's current folder, and the caller's variable
// receives it. With none of the four compare options set, the comparison and the publishing to the
// folder are skipped, and only the template storing and the backup run.
void FieldVerification::FieldExceptions(const FieldCheckOptions& o, Variant& folder) {
  folders::FolderClassServices& s = n_.model.Services();
  modQVL::TraceScope trace(s.tracer, "modQuorvel", "FieldExceptions");
  if (!folder.HoldsObject()) {
    Variant current = ValueOr(
        [&] { return GetMember(CallMember(s.objects.Application, "ActiveExplorer"), "CurrentFolder"); },
        Variant::Nothing());
    if (!current.HoldsObject()) return;
    folder = current;
  }
  const std::string alias = ValueOr([&] { return n_.model.ByFolder().GetAliasByFolder(folder); }, std::string());
  // The item of the folder's default form; never saved.
  Variant item = ValueOr([&] { return CallMember(GetMember(folder, "Items"), "Add"); }, Variant::Nothing());
  if (!item.HoldsObject()) return;
  const std::string messageClass = FieldsText(item, "MessageClass");
  Variant userProperties = ValueOr([&] { return GetMember(item, "UserProperties"); }, Variant::Nothing());
  auto findProperty = [&](const std::string& name) {
    return ValueOr([&] { return CallMember(userProperties, "Find", {Variant(name)}); }, Variant::Nothing());
  };
  // Add takes its arguments by position: name, type, add to folder fields, display format. The
  // format can only be given after the third argument, so number and percent fields pass True
  // there even when folderFields is false. Type 3 gives (name, 3, True, 1); type 1 without
  // folderFields gives just (name, 1).
  auto addProperty = [&](const std::string& name, std::int32_t type, bool folderFields) {
    Args args = {Variant(name), Variant::Long(type)};
    if (folderFields || FieldsNeedsFormat(type)) args.push_back(Variant(true));
    if (FieldsNeedsFormat(type)) args.push_back(Variant::Long(1));
    return ValueOr([&] { return CallMember(userProperties, "Add", std::move(args)); }, Variant::Nothing());
  };

  FieldsLogPost log(n_.model, alias);
  bool republish = false;
  bool formsOnly = false;
  std::string note;
  const bool compare = o.checkOnly || o.addToFolder || o.addToItem || o.removeFromItem;
  if (!compare) {
    republish = formsOnly = true;
  } else {
    // The types are needed: FieldsEntryName gives no name for an entry without one, and addToItem
    // takes the new field's type from the entry.
    bool withTypes = true;
    Variant cdoFolder = ValueOr([&] { return s.conversions.OutlookFolder2MapiFolder(folder); }, Variant::Nothing());
    const std::string list =
        cdoFolder.HoldsObject() ? n_.userFields.GetUserDefinedFields(cdoFolder, withTypes, "") : std::string();
    const std::vector<std::string> entries = vb::Split(list, "|");
    const bool customForm = FieldsIsCustomClass(messageClass);
    if (!customForm) note = "Folder Alias " + alias + " is not using a Custom Form.";

    // First direction: fields of the folder that the item lacks. ignoreStdForms skips just this
    // pass for a standard form; the item's own fields are still compared below.
    if (!(o.ignoreStdForms && !customForm)) {
      for (const std::string& entry : entries) {
        const std::string name = FieldsEntryName(entry);
        if (name.empty() || findProperty(name).HoldsObject()) continue;
        if (!log.Exists()) {
          log.Open(std::string("The following fields exist on the folder, but not the item : ") + kFieldsCrLf +
                   kFieldsCrLf);
        }
        log.Append(name + ", ");
        if (o.addToItem) {
          // Index 1 exists here, because FieldsEntryName returned a name and so the entry has at
          // least two parts. "Size:3" gives type 3.
          const std::int32_t type = static_cast<std::int32_t>(vb::Val(vb::Split(entry, ":")[1]));
          if (addProperty(name, type, false).HoldsObject()) republish = true;
        }
      }
    }

    // Fields to move or remove are collected first and changed only after the comparison, so the
    // finished difference lists come before the report of what was added.
    struct MovedField {
      Variant property;
      std::string name;
    };
    std::vector<MovedField> toMove;
    bool itemHeading = false;
    const std::vector<Variant> properties =
        ValueOr([&] { return Target(userProperties).Enumerate(); }, std::vector<Variant>());
    for (const Variant& p : properties) {
      const std::string name = FieldsText(p, "Name");
      // A property that Find does not return is passed over; the object Find gives is the one kept
      // for the later delete.
      Variant again = findProperty(name);
      if (!again.HoldsObject()) continue;
      bool onFolder = false;
      for (const std::string& entry : entries) {
        if (EqualsNoCase(FieldsEntryName(entry), name)) {
          onFolder = true;
          break;
        }
      }
      if (onFolder) continue;
      // Has no effect when the first pass already made the post; otherwise the body starts empty
      // and the heading below opens it.
      log.Open("");
      if (!itemHeading) {
        itemHeading = true;
        log.Append(std::string(kFieldsCrLf) + kFieldsCrLf +
                   "The following fields exist on the item, but not on the folder : " + kFieldsCrLf + kFieldsCrLf);
      }
      log.Append(name + ", ");
      if (o.addToFolder || o.removeFromItem) toMove.push_back({again, name});
    }

    if (!log.Exists()) return;  // nothing differs: nothing is published or backed up
    std::string& body = log.Body();
    // Drops the separator after the last name, so "Size, Color, " ends as "Size, Color".
    if (body.size() >= 2 && body.compare(body.size() - 2, 2, ", ") == 0) body.resize(body.size() - 2);

    bool addedHeading = false;
    for (const MovedField& m : toMove) {
      // Value and type must be read before the Delete below, since the field is made anew from
      // them. A type that cannot be read falls back to 1.
      Variant value = ValueOr([&] { return GetMember(m.property, "Value"); }, Variant());
      const std::int32_t type = ValueOr([&] { return GetMember(m.property, "Type").ToLong(); }, 1);
      Try([&] { CallMember(m.property, "Delete"); });
      // Removal wins when addToFolder is set as well: the field is deleted and not made again.
      if (o.removeFromItem) {
        republish = true;
        continue;
      }
      // The same name is added again, this time with the folder-fields argument True, which is
      // what puts the field on the folder; its value is then restored. This path does not set
      // republish.
      Variant added = addProperty(m.name, type, true);
      if (!added.HoldsObject()) continue;
      Try([&] { LetMember(added, "Value", value); });
      if (!addedHeading) {
        addedHeading = true;
        log.Append(std::string(kFieldsCrLf) + kFieldsCrLf + "The following fields have been added to the folder:" +
                   kFieldsCrLf + kFieldsCrLf);
      }
      log.Append(m.name + ", ");
    }
  }

  Variant description = ValueOr([&] { return GetMember(item, "FormDescription"); }, Variant::Nothing());
  // republish is set by a field added to the item, by a removal, or by a run without comparison.
  // The form must also carry a custom class of its own, so standard forms are neither published
  // nor stored.
  if (republish && FieldsIsCustomClass(FieldsText(description, "MessageClass"))) {
    const std::string formName = FieldsText(description, "Name");
    const std::string displayName = FieldsText(description, "DisplayName");
    // The post's subject names the form as the folder's alias does; the files
    // get a name that cannot leave their folder.
    const std::string templateSubject = alias + ".oft";
    const std::string templateFile = TemplateFileName(alias);
    if (!formsOnly) {
      if (n_.status.Loaded()) {
        n_.status.SetStatusLine("Publishing Form {" + formName + "}...");
        Pump();
      }
      // A failed publish is only noted in the log; storing the template and the backup still
      // follow.
      const bool published = Try([&] {
        CallMember(description, "PublishForm", {Variant::Long(kFieldsFolderRegistry), folder});
      });
      log.Append(std::string(kFieldsCrLf) + kFieldsCrLf +
                 (published ? "Form " + displayName + " has been published to the folder."
                            : "Failed to Publish Form " + displayName + " to the folder."));
    }
    Variant formsFolder = Variant::Nothing();
    if (o.publishToFolder) {
      formsFolder = ValueOr([&] { return n_.model.Directory().GetFolderByAlias(kFormsAlias); }, Variant::Nothing());
      // The earlier template post is found by its subject and deleted, so that repeated runs do
      // not pile up posts for one alias.
      Variant earlier = ValueOr(
          [&] {
            return n_.search.FindMessageByKeyField(stores::kKeySubject, templateSubject, formsFolder, true, false);
          },
          Variant::Nothing());
      if (earlier.HoldsObject()) Try([&] { CallMember(earlier, "Delete"); });
    }
    if (n_.status.Loaded()) {
      n_.status.SetStatusLine("Updating Forms Folder with {" + templateSubject + "}...");
      Pump();
    }
    bool save = false;
    Variant safe = ValueOr([&] { return n_.identity.SafeItem(item, save); }, Variant::Nothing());
    // Declared outside the Try so that the folder outlives the lambda: the template file in it
    // must still exist when it is attached to the post. If the folder cannot be made, tempPath
    // stays empty and no template post is made.
    std::optional<win::PrivateTempFolder> temp;
    Try([&] { temp.emplace(); });
    const std::string tempPath = temp ? temp->File(templateFile) : std::string();
    Variant backupObject = item;
    if (o.publishToFolder) {
      bool saved = false;
      if (!tempPath.empty()) {
        std::error_code ignored;
        // The error_code form keeps a file that does not exist from throwing.
        std::filesystem::remove(tempPath, ignored);
        saved = Try([&] {
          CallMember(safe.HoldsObject() ? safe : item, "SaveAs",
                     {Variant(tempPath), Variant::Long(kFieldsTemplateFormat)});
        });
      }
      Variant post = Variant::Nothing();
      if (saved) {
        Try([&] {
          Variant made = CallMember(GetMember(formsFolder, "Items"), "Add", {Variant(kTemplateClass)});
          LetMember(made, "Subject", Variant(templateSubject));
          Variant attachment = CallMember(GetMember(made, "Attachments"), "Add",
                                          {Variant(tempPath), Variant::Long(kFieldsByValue)});
          LetMember(attachment, "DisplayName", Variant(alias));
          LetMember(made, "MessageClass", Variant(kTemplateClass));
          CallMember(made, "Save");
          LetMember(made, "UnRead", Variant(false));
          CallMember(made, "Save");
          // Set after the last Save, so `post` holds an object only when every step succeeded.
          post = made;
        });
      }
      if (post.HoldsObject()) {
        log.Append(std::string(kFieldsCrLf) + kFieldsCrLf + "Updated Form " + displayName +
                   " has been published to the Forms Folder");
      }
      // From here the backup is taken from the stored post instead of the item; without a post it
      // is Nothing, and the backup below is logged as failed.
      backupObject = post;
    }
    // An Outlook item that was never saved has no EntryID, so this line is written for the stored
    // post and not for the unsaved form item.
    if (!FieldsText(backupObject, "EntryID").empty()) {
      log.Append(std::string(kFieldsCrLf) + kFieldsCrLf + "Form " + displayName + " has been updated in the Forms Folder!");
    }
    if (!o.fileSystem.empty()) {
      const std::string backupPath = (win::FileSystem::NativePath(o.fileSystem) / templateFile).string();
      if (n_.status.Loaded()) {
        n_.status.SetStatusLine("Backup Form {" + formName + "} to {" + backupPath + "}...");
        Pump();
      }
      std::error_code ignored;
      std::filesystem::remove(backupPath, ignored);
      const bool backedUp = backupObject.HoldsObject() && Try([&] {
                              CallMember(backupObject, "SaveAs",
                                         {Variant(backupPath), Variant::Long(kFieldsTemplateFormat)});
                            });
      log.Append(kFieldsCrLf + (backedUp ? "Original Form " + displayName + " has been saved to " + backupPath
                                         : "Failed to save Original Form " + displayName + " to " + backupPath));
    }
    // The temporary folder and the template in it go with `temp`.
  }
  // A run without comparison never opens the log, so this and the Append calls above do nothing
  // there.
  log.Append(std::string(kFieldsCrLf) + kFieldsCrLf + note);
  log.Save();
}

void FieldVerification::VerifyCustomFields(const FieldCheckOptions& options) {
  modQVL::TraceScope trace(n_.model.Services().tracer, "modQuorvel", "VerifyCustomFields");
  n_.status.SetCaption(n_.translator.Translate("Verify Custom Fields"));
  n_.status.SetStatusLine("Verify Custom Fields...");
  const std::vector<folders::FolderClassPtr> classes = n_.model.Folders().Classes();
  const int count = static_cast<int>(classes.size());
  n_.status.SetProgress(0, count);
  n_.status.ShowModeless();
  Pump();
  for (int i = 0; i < count; ++i) {
    Variant folder = ValueOr([&] { return classes[static_cast<std::size_t>(i)]->Folder(); }, Variant::Nothing());
    // This test matters: given an empty folder, FieldExceptions would turn to the active
    // explorer's current folder and check that instead.
    if (folder.HoldsObject()) {
      n_.status.SetStatusLine("Analyzing Folder {" + FieldsText(folder, "Name") + "}...");
      Pump();
      FieldExceptions(options, folder);
    }
    // Advances for skipped folders too, so the bar ends at `count`.
    n_.status.SetProgress(i + 1, count);
  }
  n_.status.ShowModeless();
  Pump();
  n_.status.Unload();
}

}  // namespace qv::modQuorvel
