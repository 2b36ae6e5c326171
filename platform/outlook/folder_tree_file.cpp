/*
 * Reads a description of folders, messages, fields and forms from XML and makes those folders
 * under a given parent in the store. Loading has two stages: the XML is parsed strictly into plain
 * structs, then each form file is read relative to the tree file. Making the tree checks the forms
 * first, then creates folders and messages, and publishes forms last, inside one unit of work.
 * Problems found along the way are raised as AutomationError, with the place in the tree named in
 * the text. A tree that was parsed but whose forms were not loaded is refused when it is to be
 * made.
 */
#include "platform/outlook/folder_tree_file.h"

#include <charconv>
#include <filesystem>
#include <unordered_set>

#include <pugixml.hpp>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/text.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/forms_registry.h"
#include "platform/windows/regular_file.h"

namespace qv::outlook {

namespace {

constexpr const char* kFolderTreeSource = "Folder tree";

// Callers rely on this not returning: the code after a failed check takes the checked condition as
// given.
[[noreturn]] void TreeFail(const std::string& what) { throw AutomationError(qv::err::InvalidCall, kFolderTreeSource, what); }

// "Quorvel\Contacts" for messages about a folder.
std::string TreePlace(const std::string& parentPlace, const std::string& folderName) {
  // A top folder has an empty parent place, so its text starts with its own name and no leading
  // backslash.
  return parentPlace.empty() ? folderName : parentPlace + "\\" + folderName;
}

// Every attribute of the element must be one of `allowed`: a misspelt
// attribute would otherwise be dropped without a word.
void TreeOnlyAttributes(const pugi::xml_node& n, std::initializer_list<std::string_view> allowed,
                        const std::string& where) {
  // Names are compared exactly, case included: "Name" is refused where "name" is allowed. An empty
  // list refuses every attribute.
  for (auto a : n.attributes()) {
    bool known = false;
    for (auto name : allowed) known = known || name == a.name();
    if (!known) TreeFail(where + ": unknown attribute \"" + a.name() + "\" on <" + n.name() + ">.");
  }
}

// Text content other than blanks between elements is refused for the same reason.
void TreeNoStrayText(const pugi::xml_node& child, const std::string& where) {
  if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
    std::string_view t = child.value();
    if (t.find_first_not_of(" \t\r\n") != std::string_view::npos) TreeFail(where + ": text outside an element.");
  }
}

// Child loops call TreeNoStrayText first and then skip whatever is no element, so blanks used for
// indentation pass while other text raises.
bool TreeIsElement(const pugi::xml_node& child) { return child.type() == pugi::node_element; }

// Takes "true" and "false" in any case and nothing else, so "1" and an empty text fail. On failure
// `out` keeps its value.
bool TreeParseBool(std::string_view text, bool& out) {
  if (EqualsNoCase(std::string(text), "true")) {
    out = true;
    return true;
  }
  if (EqualsNoCase(std::string(text), "false")) {
    out = false;
    return true;
  }
  return false;
}

// The type decides the shape: a list takes its content from <item> children and returns early, the
// other types take theirs from the value attribute and may hold no elements.
TreeField ReadTreeField(const pugi::xml_node& n, const std::string& where) {
  TreeOnlyAttributes(n, {"name", "type", "value"}, where);
  TreeField f;
  f.name = n.attribute("name").as_string();
  if (f.name.empty()) TreeFail(where + ": a field needs a name.");
  std::string at = where + ", field \"" + f.name + "\"";
  std::string type = n.attribute("type").as_string();
  // Kept as the attribute and not as text, so that a missing value can be told from value="": a
  // string field may be empty, but it must say so.
  auto value = n.attribute("value");
  if (type == "list") {
    f.type = TreeFieldType::List;
    if (value) TreeFail(at + ": a list holds <item> elements, not a value.");
    for (auto child : n.children()) {
      TreeNoStrayText(child, at);
      if (!TreeIsElement(child)) continue;
      if (std::string_view(child.name()) != "item") TreeFail(at + ": unexpected <" + child.name() + "> in a list.");
      if (child.first_attribute()) TreeFail(at + ": an <item> takes no attributes.");
      for (auto grand : child.children()) {
        if (TreeIsElement(grand)) TreeFail(at + ": an <item> holds text only.");
      }
      // An empty <item> adds an empty string. Order and duplicates are kept.
      f.items.push_back(child.text().as_string());
    }
    return f;
  }
  for (auto child : n.children()) {
    TreeNoStrayText(child, at);
    if (TreeIsElement(child)) TreeFail(at + ": only a list field holds elements.");
  }
  if (!value) TreeFail(at + ": the field needs a value.");
  std::string text = value.as_string();
  if (type == "bool") {
    f.type = TreeFieldType::Bool;
    if (!TreeParseBool(text, f.flag)) TreeFail(at + ": \"" + text + "\" is not true or false.");
  } else if (type == "long") {
    f.type = TreeFieldType::Long;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, f.number);
    // All three tests are needed. For "12x" from_chars succeeds with 12 but stops at the x, so
    // `end` differs from `last`; "2147483648" sets `ec`. Leading blanks and a plus sign are
    // refused too, as from_chars does not skip them.
    if (text.empty() || ec != std::errc() || end != last)
      TreeFail(at + ": \"" + text + "\" is not a whole number from -2147483648 to 2147483647.");
  } else if (type == "string") {
    f.type = TreeFieldType::String;
    f.text = std::move(text);
  } else {
    // Type names are matched with their case, so "Bool" ends here, as does a field that has a
    // value but no type.
    TreeFail(at + ": the type must be bool, string, long or list, not \"" + type + "\".");
  }
  return f;
}

TreeMessage ReadTreeMessage(const pugi::xml_node& n, const std::string& where) {
  TreeOnlyAttributes(n, {"class", "subject", "hidden"}, where);
  TreeMessage m;
  m.messageClass = n.attribute("class").as_string();
  // rfind starting at position 0 can match only there, which makes this a prefix test. A missing
  // class reads as empty and fails.
  if (m.messageClass.rfind("IPM", 0) != 0) TreeFail(where + ": a message's class must begin with \"IPM\".");
  m.subject = n.attribute("subject").as_string();
  // Without the attribute the struct's initial value stands.
  if (auto hidden = n.attribute("hidden")) {
    if (!TreeParseBool(hidden.as_string(), m.hidden)) TreeFail(where + ": hidden must be true or false.");
  }
  std::string at = where + ", message \"" + m.subject + "\"";
  // Names compare without regard to case, through a set of their lower-case
  // forms: a message with many fields is read in linear time.
  std::unordered_set<std::string> names;
  for (auto child : n.children()) {
    TreeNoStrayText(child, at);
    if (!TreeIsElement(child)) continue;
    if (std::string_view(child.name()) != "field") TreeFail(at + ": unexpected <" + child.name() + ">.");
    TreeField f = ReadTreeField(child, at);
    // insert gives false for a form already present, so "Colour" after "colour" is refused. The
    // test comes before the move below because the message still needs the name.
    if (!names.insert(LowerAscii(f.name)).second) TreeFail(at + ": two fields are named \"" + f.name + "\".");
    m.fields.push_back(std::move(f));
  }
  return m;
}

// A form file's name as the tree gives it: relative, inside the tree's folder.
void CheckTreeFormFile(const std::string& file, const std::string& where) {
  if (file.empty()) TreeFail(where + ": a form needs a file.");
  std::filesystem::path p(file);
  // Backslashes and colons are refused on every platform, so a tree does not depend on how the
  // system reads "C:x" or "a\b".
  if (p.is_absolute() || file.find('\\') != std::string::npos || file.find(':') != std::string::npos)
    TreeFail(where + ": the form file \"" + file + "\" must be a path relative to the tree file.");
  for (const auto& part : p) {
    // Compared part by part: "forms/../x" is refused, while a file named "a..b" is not.
    if (part == "..") TreeFail(where + ": the form file \"" + file + "\" leads out of the tree file's folder.");
  }
}

// Reads a folder and, by recursion, everything below it. `depth` is 1 for a top folder.
TreeFolder ReadTreeFolder(const pugi::xml_node& n, const std::string& parentPlace, int depth) {
  TreeOnlyAttributes(n, {"name", "class", "description"}, parentPlace.empty() ? "<folderTree>" : parentPlace);
  TreeFolder f;
  f.name = n.attribute("name").as_string();
  std::string where = TreePlace(parentPlace, f.name);
  // A name of spaces alone counts as missing. The message names the parent, since this folder has
  // no usable name to show.
  if (f.name.empty() || f.name.find_first_not_of(' ') == std::string::npos)
    TreeFail((parentPlace.empty() ? std::string("<folderTree>") : parentPlace) + ": a folder needs a name.");
  // The backslash separates the parts of a folder path, so within a name it would make the path
  // ambiguous.
  if (f.name.find('\\') != std::string::npos) TreeFail(where + ": a folder's name may not hold a backslash.");
  // Tested before any child is read, so a document nested too deeply stops the recursion one level
  // past the limit.
  if (depth > kFolderTreeMaxDepth)
    TreeFail(where + ": folders nest deeper than " + std::to_string(kFolderTreeMaxDepth) + " levels.");
  if (auto cls = n.attribute("class")) f.containerClass = cls.as_string();
  // Also applied to the struct's initial class when the attribute is absent; class="" fails here.
  if (f.containerClass.rfind("IPF.", 0) != 0) TreeFail(where + ": a folder's class must begin with \"IPF.\".");
  f.description = n.attribute("description").as_string();
  // Folded as the store folds folder names: siblings are told apart in
  // linear time, and as the store would tell them apart.
  std::unordered_set<std::string> subfolderNames;
  for (auto child : n.children()) {
    TreeNoStrayText(child, where);
    if (!TreeIsElement(child)) continue;
    std::string_view kind = child.name();
    if (kind == "message") {
      f.messages.push_back(ReadTreeMessage(child, where));
    } else if (kind == "form") {
      TreeOnlyAttributes(child, {"file", "default"}, where);
      TreeForm form;
      form.file = child.attribute("file").as_string();
      CheckTreeFormFile(form.file, where);
      if (auto def = child.attribute("default")) {
        if (!TreeParseBool(def.as_string(), form.isDefault)) TreeFail(where + ": default must be true or false.");
      }
      if (child.first_child()) TreeFail(where + ": a <form> holds nothing.");
      f.forms.push_back(std::move(form));
    } else if (kind == "folder") {
      TreeFolder sub = ReadTreeFolder(child, where, depth + 1);
      // Folding applies among siblings only: the same name may occur again at another level.
      // MakeTreeContents relies on this check when it creates subfolders without looking at their
      // siblings.
      if (!subfolderNames.insert(mapi::FoldCase(sub.name)).second)
        TreeFail(where + ": two folders are named \"" + sub.name + "\".");
      f.folders.push_back(std::move(sub));
    } else {
      TreeFail(where + ": unexpected <" + std::string(kind) + ">.");
    }
  }
  int defaults = 0;
  for (const auto& form : f.forms) defaults += form.isDefault ? 1 : 0;
  // The default ends up in a single folder property, so a second one would overwrite the first.
  if (defaults > 1) TreeFail(where + ": only one form can be the folder's default.");
  return f;
}

// Fills in the definitions at every level. `base` stays the tree file's folder throughout, so a
// form of a nested folder is not looked for in a subdirectory of that name.
void LoadTreeForms(TreeFolder& folder, const std::filesystem::path& base) {
  for (auto& form : folder.forms) {
    try {
      form.definition = LoadFormDefinition((base / form.file).string());
    } catch (const AutomationError& e) {
      // The error number is kept, so callers can still tell the causes apart; only the source and
      // the text change.
      throw AutomationError(e.Number(), kFolderTreeSource, "Form \"" + form.file + "\": " + e.Description());
    }
  }
  for (auto& sub : folder.folders) LoadTreeForms(sub, base);
}

// ----- creating --------------------------------------------------------

mapi::PropValue TreeValueOf(const TreeField& f) {
  // Must agree with TreeTypeOf case by case: the property's tag is made with that type and then
  // set to this value. A new field type needs a case in both.
  switch (f.type) {
    case TreeFieldType::Bool: return mapi::PropValue::Boolean(f.flag);
    case TreeFieldType::Long: return mapi::PropValue::Long(f.number);
    case TreeFieldType::List: return mapi::PropValue::MultiString(f.items);
    case TreeFieldType::String: break;
  }
  return mapi::PropValue::String(f.text);
}

mapi::PropType TreeTypeOf(const TreeField& f) {
  switch (f.type) {
    case TreeFieldType::Bool: return mapi::PT_BOOLEAN;
    case TreeFieldType::Long: return mapi::PT_LONG;
    case TreeFieldType::List: return mapi::PT_MV_STRING8;
    case TreeFieldType::String: break;
  }
  return mapi::PT_STRING8;
}

// Looks through the whole tree without touching the store, so a form that cannot be built is
// reported before anything is made.
void CheckTreeForms(const TreeFolder& folder, const std::string& parentPlace) {
  std::string where = TreePlace(parentPlace, folder.name);
  for (const auto& form : folder.forms) {
    // ParseFolderTree leaves definitions unfilled; LoadTreeForms fills them. An empty message
    // class shows that the second step did not happen.
    if (form.definition.messageClass.empty()) TreeFail(where + ": the form \"" + form.file + "\" was not read.");
    try {
      // Called for its errors alone; the result is dropped.
      BuildPages(form.definition);
    } catch (const AutomationError& e) {
      throw AutomationError(e.Number(), kFolderTreeSource,
                            where + ": the form \"" + form.file + "\" cannot be built: " + e.Description());
    }
  }
  for (const auto& sub : folder.folders) CheckTreeForms(sub, where);
}

void MakeTreeMessages(const TreeFolder& spec, mapi::Folder& folder) {
  for (const auto& m : spec.messages) {
    mapi::MessagePtr msg = folder.CreateMessage(m.hidden);
    msg->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(m.messageClass));
    msg->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(m.subject));
    for (const auto& f : m.fields) {
      mapi::PropTag tag = msg->NamedTag(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, f.name), TreeTypeOf(f), true);
      msg->Set(tag, TreeValueOf(f));
    }
    // Saved once, after the class, subject and all fields are set.
    msg->SaveChanges();
  }
}

struct TreeMadeFolder {
  // Points into the caller's tree, which must outlive the list and stay unchanged meanwhile.
  const TreeFolder* spec;
  mapi::FolderPtr folder;
};

// The folder's description, messages and subfolders; the folder itself is made by the caller.
// The names of a folder made here are the tree's, which were told apart when
// it was read: no look at the siblings is needed, which would read them all
// for every one made.
void MakeTreeContents(const TreeFolder& spec, const mapi::FolderPtr& folder, std::vector<TreeMadeFolder>& made) {
  // A folder is recorded before its subfolders: A holding B and C gives A, B, C. The forms are
  // published later in this order.
  made.push_back({&spec, folder});
  if (!spec.description.empty()) folder->Set(mapi::tags::PR_COMMENT, mapi::PropValue::String(spec.description));
  MakeTreeMessages(spec, *folder);
  for (const auto& sub : spec.folders) {
    MakeTreeContents(sub, folder->CreateSubfolderWithFreeName(sub.name, sub.containerClass), made);
  }
}

void PublishTreeForms(Session& session, const TreeMadeFolder& made) {
  for (const auto& form : made.spec->forms) {
    auto description = std::make_shared<FormDescription>(session.weak_from_this(), form.definition);
    Variant folderObject(std::static_pointer_cast<Object>(session.WrapFolder(made.folder)));
    description->PublishForm(olFolderRegistry, folderObject);
    if (form.isDefault) {
      // This is the property MAPIFolder::DefaultMessageClass looks at first, so new items of the
      // folder take the form's class. It is set after publishing, from the description itself.
      made.folder->Set(mapi::tags::PR_DEF_POST_MSGCLASS, mapi::PropValue::String(description->Definition().messageClass));
    }
  }
}

}  // namespace

// The first field of that name in any case, or null. The pointer is into `fields` and is lost when
// that vector changes.
const TreeField* TreeMessage::Field(std::string_view fieldName) const {
  for (const auto& f : fields) {
    if (EqualsNoCase(f.name, std::string(fieldName))) return &f;
  }
  return nullptr;
}

// Looks at direct subfolders only, not deeper ones. Null when there is none; the pointer holds
// only while `folders` is unchanged.
const TreeFolder* TreeFolder::Subfolder(std::string_view folderName) const {
  for (const auto& f : folders) {
    if (EqualsNoCase(f.name, std::string(folderName))) return &f;
  }
  return nullptr;
}

// Works on the text alone: form files are named in the result but not opened.
FolderTree ParseFolderTree(const std::string& xmlText) {
  pugi::xml_document doc;
  auto result = doc.load_buffer(xmlText.data(), xmlText.size());
  if (!result)
    TreeFail(std::string("Not a folder tree: ") + result.description() + " at offset " + std::to_string(result.offset) + ".");
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "folderTree") TreeFail("Not a folder tree: the document is no <folderTree>.");
  // The root takes no attributes at all, so even an xmlns declaration is refused.
  TreeOnlyAttributes(root, {}, "<folderTree>");
  FolderTree tree;
  std::unordered_set<std::string> topNames;
  for (auto child : root.children()) {
    TreeNoStrayText(child, "<folderTree>");
    if (!TreeIsElement(child)) continue;
    if (std::string_view(child.name()) != "folder") TreeFail("<folderTree>: unexpected <" + std::string(child.name()) + ">.");
    // The empty parent place makes messages start at the top folder's name.
    TreeFolder f = ReadTreeFolder(child, "", 1);
    if (!topNames.insert(mapi::FoldCase(f.name)).second) TreeFail("<folderTree>: two folders are named \"" + f.name + "\".");
    tree.folders.push_back(std::move(f));
  }
  if (tree.folders.empty()) TreeFail("<folderTree>: the tree holds no folder.");
  return tree;
}

FolderTree LoadFolderTree(const std::string& path) {
  win::RegularFileRead read = win::ReadRegularFile(path, kMaxFolderTreeFileBytes);
  // A missing file gets its own error number; other read failures, such as a file over the size
  // limit, go through TreeFail.
  if (read.failure == win::RegularFileRead::Failure::Missing) {
    throw AutomationError(qv::err::FileNotFound, kFolderTreeSource, "File not found: " + path);
  }
  if (!read.Ok()) TreeFail("The folder-tree file " + path + " " + read.Why() + ".");
  FolderTree tree;
  try {
    tree = ParseFolderTree(read.bytes);
  } catch (const AutomationError& e) {
    throw AutomationError(e.Number(), kFolderTreeSource, path + ": " + e.Description());
  }
  // For "trees/a.xml" this is "trees". For a bare "a.xml" it is empty, and form files are then
  // found relative to the working directory, as the tree file was.
  std::filesystem::path base = std::filesystem::path(path).parent_path();
  for (auto& f : tree.folders) LoadTreeForms(f, base);
  return tree;
}

std::vector<mapi::FolderPtr> CreateFolderTree(Session& session, const FolderTree& tree, const mapi::FolderPtr& parent) {
  if (!parent) TreeFail("A folder tree needs a folder to be made in.");
  // Done before the unit of work opens, so building form pages does not hold it open.
  for (const auto& f : tree.folders) CheckTreeForms(f, "");
  // One unit of work: the tree is made whole or, after a failure or a kill
  // on the way, not at all; and no other session makes a folder of the
  // same name between the look below and the making.
  mapi::UnitOfWork unit(parent->GetStore());
  std::unordered_set<std::string> taken;
  // Only the top names can clash with folders already there; everything deeper goes into folders
  // made here.
  for (const auto& existing : parent->Subfolders()) taken.insert(mapi::FoldCase(existing->Name()));
  // All names are tested before the first folder is made.
  for (const auto& f : tree.folders) {
    if (taken.count(mapi::FoldCase(f.name))) {
      TreeFail("The folder \"" + f.name + "\" exists already in \"" + parent->Name() + "\".");
    }
  }
  std::vector<mapi::FolderPtr> tops;
  std::vector<TreeMadeFolder> made;
  for (const auto& f : tree.folders) {
    tops.push_back(parent->CreateSubfolderWithFreeName(f.name, f.containerClass));
    MakeTreeContents(f, tops.back(), made);
  }
  // Forms wait until every folder and message exists, yet are published within the unit, so a form
  // that fails to publish undoes the folders too.
  for (const auto& m : made) PublishTreeForms(session, m);
  // Must stay the last step that can change the store: an exception above leaves without it, and
  // the tree is then not made.
  unit.Commit();
  return tops;
}

}  // namespace qv::outlook
