/*
 * Keeps folders, items and their saves in memory, so that an import step can run against it and
 * the test can then read what was done. StepNeighbours files each folder and its class under one
 * alias. An item from AddItem waits in pending_ until Save gives it an EntryID and lists it in its
 * folder; before that no search finds it. Reads and writes go to two stores on the item, its own
 * properties and its user properties, and the item's message class ties it to the form fields of a
 * folder. Calls leave counters and lists behind, some noting the run depth at that moment.
 */
#pragma once
// A small folder set for the import's two writing steps: folders of items
// whose fields, user properties, links and saves the tests read back, and
// the neighbours the steps reach them through.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "addin/runtime/folder_class_face.h"
#include "addin/sync/access_import_steps.h"
#include "addin/sync/import_neighbours.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::sync::test {

// The member table is empty, so the fields are reached through StepNeighbours or directly from a
// test, not by member name. A name may stand in both own and user; FieldText then reads the user
// one.
class StepItem : public Object {
 public:
  std::string TypeName() const override { return "StepItem"; }
  const MemberTable& Members() const override {
    static const MemberTable table;
    return table;
  }
  std::string messageClass;
  // The form's own properties; a name missing here is none of the item's.
  std::map<std::string, std::string> own;
  struct UserValue {
    std::int32_t type = 1;
    std::string value;
  };
  // PutProperty does not touch these; they come from Existing, AddUserProperty, WriteUserProperty
  // and the merge in CreateAssociationItem.
  std::map<std::string, UserValue> user;
  std::vector<std::shared_ptr<StepItem>> links;
  // The parents in the order WriteKeyFields was called, repeats included.
  std::vector<std::shared_ptr<StepItem>> keyParents;
  // Empty until the first save; HasUnsavedChanges and ReadsAsStored take an empty id as an item
  // never stored.
  std::string entryId;
  // Counts the saves made through UpdateQvLinks too. An item from Existing starts at 0 although it
  // is already listed, so the count shows just the saves of the code under test.
  int saves = 0;
  // A change no save has stored yet.
  bool unsaved = false;
  // Another object of the item stored it since this one read or saved it.
  bool savedElsewhere = false;
  bool iconReset = false;
  bool linkFieldsWritten = false;
};
using StepItemPtr = std::shared_ptr<StepItem>;

// Gives null for an object of another type. The callers use the result without a check, so the
// variant must hold a StepItem.
inline StepItemPtr ItemOf(const Variant& v) { return std::dynamic_pointer_cast<StepItem>(v.AsObject()); }

class StepFolder : public Object {
 public:
  std::string TypeName() const override { return "StepFolder"; }
  const MemberTable& Members() const override {
    static const MemberTable table;
    return table;
  }
  std::string alias;
  std::string formClass;  // the default form's message class
  // The user properties the folder's form defines, with their types.
  std::map<std::string, std::int32_t> formFields;
  std::vector<StepItemPtr> items;  // saved items
  // Makes AddItem throw before it creates or notes anything.
  bool refuseNewItems = false;
};
using StepFolderPtr = std::shared_ptr<StepFolder>;

// Shares its folder with the folders map, so an item saved there shows through Folder() as well.
// The two key names start empty and are public, for a test to fill in after AddFolder.
class StepFolderClass : public runtime::FolderClassFace {
 public:
  StepFolderClass(std::string alias, StepFolderPtr folder) : alias_(std::move(alias)), folder_(std::move(folder)) {}
  std::string FolderAlias() override { return alias_; }
  std::string ParentFolderAlias() override { return {}; }
  // A class made without a folder answers Nothing instead of a variant around a null pointer.
  Variant Folder() override { return folder_ ? Variant(ObjectPtr(folder_)) : Variant::Nothing(); }
  std::string DefaultField() override { return "Subject"; }
  std::string FolderItem() override { return alias_; }
  std::string FolderItems() override { return alias_; }
  std::string AssociatingKeyField() override { return associatingKey; }
  std::string AssociatedKeyField() override { return associatedKey; }
  std::string associatingKey;
  std::string associatedKey;

 private:
  std::string alias_;
  StepFolderPtr folder_;
};

// The properties every contact form has of its own.
inline const std::vector<std::string>& ContactOwnProperties() {
  static const std::vector<std::string> names{
      "MessageClass",  "FullName",     "FileAs",        "Subject",    "CompanyName",
      "FirstName",     "LastName",     "Email1Address", "WebPage",    "BusinessTelephoneNumber",
      "JobTitle",      "BusinessAddressStreet",         "BusinessAddressCity", "CustomerID"};
  return names;
}

// The status window and the box, as the steps see them.
class StepProgress : public ImportProgress {
 public:
  void SetStatus(const std::string& text) override { statuses.push_back(text); }
  // As the status window's bar: a maximum not above its minimum (0), or a
  // value past the maximum, is refused.
  void SetProgress(long value, long max) override {
    // With a maximum of 5, the values 0 to 5 pass and 6 throws. SetProgress(0, 0) throws too, so a
    // step with no items must not set the bar at all.
    if (max <= 0 || value < 0 || value > max) throw AutomationError(380, "ProgressBar", "Invalid property value.");
  }
  void DoEvents() override { ++pumps; }
  // The default of -1 never cancels, 0 cancels before the first DoEvents, and 2 answers true from
  // the second DoEvents on.
  bool CancelRequested() override { return cancelAfterPumps >= 0 && pumps >= cancelAfterPumps; }
  std::int32_t ShowMessage(const std::string& text, std::int32_t style) override {
    messages.push_back({text, style});
    // The answer is 1 whatever the style asks for; a test reads text and style from messages.
    return 1;
  }
  std::vector<std::string> statuses;
  std::vector<std::pair<std::string, std::int32_t>> messages;
  long pumps = 0;
  long cancelAfterPumps = -1;
};

class StepNeighbours : public ImportNeighbours {
 public:
  // A folder and its class; `formClass` "IPM.Contact..." gives the items
  // the contact form's own properties, any other the post's (Subject).
  StepFolderPtr AddFolder(const std::string& alias, const std::string& formClass,
                          std::map<std::string, std::int32_t> formFields = {}) {
    // Both maps get the same folder object. Adding an alias again replaces folder and class
    // together, and with them the items listed there.
    auto folder = std::make_shared<StepFolder>();
    folder->alias = alias;
    folder->formClass = formClass;
    folder->formFields = std::move(formFields);
    folders[alias] = folder;
    classes[alias] = std::make_unique<StepFolderClass>(alias, folder);
    return folder;
  }
  // An association folder of two aliases.
  StepFolderClass& AddAssociation(const std::string& alias, const std::string& a, const std::string& b) {
    // The association folder is an ordinary folder as well, so FolderByAlias and the searches
    // reach it by its alias. The reference returned holds until the same alias is added again.
    AddFolder(alias, "IPM.Post.Association");
    classes[alias]->Associations = {a, b};
    return *classes[alias];
  }
  // Builds the item without listing it, giving it an id or marking it unsaved; Existing and
  // AddItem decide what happens to it next.
  StepItemPtr NewItem(const StepFolderPtr& folder, const std::string& messageClass) {
    auto item = std::make_shared<StepItem>();
    // An empty class means the folder's default form.
    item->messageClass = messageClass.empty() ? folder->formClass : messageClass;
    // "IPM.Contact" and "IPM.Contact.Customer" both match; "IPM.Post.Association" does not and
    // gets MessageClass and Subject alone.
    const bool contact = vb::Like(item->messageClass, "IPM.Contact*");
    if (contact) {
      for (const std::string& name : ContactOwnProperties()) item->own[name] = "";
    } else {
      item->own["MessageClass"] = "";
      item->own["Subject"] = "";
    }
    // Must follow the branches above, since both blank MessageClass. It keeps the property equal
    // to the messageClass field.
    item->own["MessageClass"] = item->messageClass;
    return item;
  }
  // A saved item of the folder with user properties already written.
  StepItemPtr Existing(const std::string& alias, const std::map<std::string, std::string>& userValues) {
    // An alias that was never added throws std::out_of_range here.
    const StepFolderPtr& folder = folders.at(alias);
    StepItemPtr item = NewItem(folder, "");
    // The values go in as user properties of type 1, even under a name the form also has as its
    // own, so FindFirst can see them.
    for (const auto& [name, value] : userValues) item->user[name] = {1, value};
    // The counter is shared with Save, so ids run E1, E2, E3 across all folders and do not repeat.
    item->entryId = "E" + std::to_string(++entryIds_);
    folder->items.push_back(item);
    return item;
  }

  runtime::FolderClassFace* FolderClass(const std::string& alias) override {
    auto found = classes.find(alias);
    return found == classes.end() ? nullptr : found->second.get();
  }
  runtime::FolderClassFace* AssociationClass(const std::string& a, const std::string& b) override {
    // The two aliases match in either order: a class for {"Contacts", "Projects"} answers for
    // Projects and Contacts too. Classes without exactly two associations are passed over, and of
    // several matches the first by alias wins.
    for (auto& [alias, cls] : classes) {
      const auto& pair = cls->Associations;
      if (pair.size() == 2 && ((pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a))) return cls.get();
    }
    return nullptr;
  }
  Variant FolderByAlias(const std::string& alias) override {
    auto found = folders.find(alias);
    return found == folders.end() ? Variant::Nothing() : Variant(ObjectPtr(found->second));
  }
  std::string Singular(const std::string& text) override {
    // Tested before the plain "s", or "Companies" would become "Companie" and not "Company".
    // "Contacts" gives "Contact", and a text without a final "s" comes back as it is.
    if (text.size() > 3 && text.substr(text.size() - 3) == "ies") return text.substr(0, text.size() - 3) + "y";
    if (!text.empty() && text.back() == 's') return text.substr(0, text.size() - 1);
    return text;
  }
  std::string FolderMessageClass(const Variant& folder) override { return FolderOf(folder)->formClass; }
  // Items from AddItem count only once they are saved.
  long ItemCount(const Variant& folder) override { return static_cast<long>(FolderOf(folder)->items.size()); }
  Variant AddItem(const Variant& folder, const std::string& messageClass) override {
    const StepFolderPtr f = FolderOf(folder);
    if (f->refuseNewItems) throw AutomationError(-2147221233, "Items", "The form cannot be found.");
    StepItemPtr item = NewItem(f, messageClass);
    rowsRunDepthAtItems.push_back(rowsRunDepth);
    // The key is a bare pointer and does not keep the item alive; the returned variant does. Save
    // looks the folder up by this pointer, so it must be given the same object.
    pending_[item.get()] = f;
    return Variant(ObjectPtr(item));
  }
  Variant FindByKeyField(const std::string& keyField, const std::string& value, const Variant& folder) override {
    // Goes through the full search, so it is noted in keySearches as well, and the earliest item
    // in folder order wins.
    std::vector<Variant> all = FindAllByKeyField(keyField, value, folder);
    return all.empty() ? Variant::Nothing() : all.front();
  }
  std::vector<Variant> FindAllByKeyField(const std::string& keyField, const std::string& value,
                                         const Variant& folder) override {
    // Noted before the folder is looked at, so a search without a folder shows up too.
    keySearches.push_back(keyField + "=" + value);
    std::vector<Variant> found;
    if (!folder.HoldsObject()) return found;
    for (const StepItemPtr& item : FolderOf(folder)->items) {
      auto user = item->user.find(keyField);
      auto own = item->own.find(keyField);
      // Either store may match, with case regarded, unlike FindFirst. An item that matches in both
      // is still listed once.
      if ((user != item->user.end() && user->second.value == value) ||
          (own != item->own.end() && own->second == value)) {
        found.push_back(Variant(ObjectPtr(item)));
      }
    }
    return found;
  }
  Variant FindFirst(const Variant& folder, const std::string& filter) override {
    // Noted even when answerFilters is off, so a test can check the filter text alone. The folder
    // must be a real one here.
    filters.push_back(FolderOf(folder)->alias + ": " + filter);
    if (!answerFilters) return Variant::Nothing();
    // "[k1] = 'v1' And [k2] = 'v2'", compared as the client's filter does:
    // without regard to case.
    std::vector<std::pair<std::string, std::string>> terms;
    for (const std::string& term : vb::Split(filter, " And ")) {
      const std::size_t close = term.find("] = '");
      // A term not of the form [name] = 'value' makes the whole filter find nothing.
      if (term.empty() || term[0] != '[' || close == std::string::npos || term.back() != '\'') return Variant::Nothing();
      // For "[City] = 'Bath'" the bracket closes at 5 and the size is 15: the name is the 4
      // characters from 1, the value the 15 - 5 - 6 = 4 characters from 10. Doubled quotes in the
      // value become single ones.
      terms.push_back({term.substr(1, close - 1), vb::Replace(term.substr(close + 5, term.size() - close - 6), "''", "'")});
    }
    for (const StepItemPtr& item : FolderOf(folder)->items) {
      bool all = true;
      for (const auto& [name, value] : terms) {
        auto user = item->user.find(name);
        // Looks at user properties alone; an item lacking one of the names fails, even if the form
        // has an own property of that name.
        all = all && user != item->user.end() && vb::FoldCase(user->second.value) == vb::FoldCase(value);
      }
      if (all) return Variant(ObjectPtr(item));
    }
    return Variant::Nothing();
  }
  // Whether FindFirst answers its filters (else it notes them and finds
  // nothing).
  bool answerFilters = false;
  Variant ItemByEntryID(const std::string& entryId) override {
    // Counts failed lookups too.
    ++entryIdOpens;
    for (auto& [alias, folder] : folders) {
      for (const StepItemPtr& item : folder->items) {
        if (item->entryId == entryId) return Variant(ObjectPtr(item));
      }
    }
    return Variant::Nothing();
  }
  bool PutProperty(const Variant& item, const std::string& name, const Variant& value) override {
    const StepItemPtr i = ItemOf(item);
    auto own = i->own.find(name);
    // A name the item lacks is refused, not created, and the false answer tells the caller that
    // nothing was written.
    if (own == i->own.end()) return false;
    // Writing the value already there leaves the item as stored, so a test can tell a needless
    // save from a needed one.
    if (own->second != value.ToString()) i->unsaved = true;
    own->second = value.ToString();
    // FormFieldExists, UserPropertyType and UserPropertyDefinitions match items to forms by this
    // field, so changing the property changes which form fields the item has.
    if (name == "MessageClass") i->messageClass = own->second;
    return true;
  }
  std::string PropertyText(const Variant& item, const std::string& name) override {
    const StepItemPtr i = ItemOf(item);
    auto own = i->own.find(name);
    // A missing property reads like a blank one; PropertyExists tells the two apart.
    return own == i->own.end() ? std::string() : own->second;
  }
  bool PropertyExists(const Variant& item, const std::string& name) override { return ItemOf(item)->own.count(name) > 0; }
  // True for a property written on the item, or for one that a folder with exactly the item's
  // message class defines but the item has no value for yet.
  bool FormFieldExists(const Variant& item, const std::string& name) override {
    const StepItemPtr i = ItemOf(item);
    if (i->user.count(name) > 0) return true;
    for (auto& [alias, folder] : folders) {
      if (i->messageClass == folder->formClass && folder->formFields.count(name) > 0) return true;
    }
    return false;
  }
  std::string FieldText(const Variant& item, const std::string& name) override {
    const StepItemPtr i = ItemOf(item);
    auto user = i->user.find(name);
    return user != i->user.end() ? user->second.value : PropertyText(item, name);
  }
  std::int32_t UserPropertyType(const Variant& item, const std::string& name) override {
    const StepItemPtr i = ItemOf(item);
    auto user = i->user.find(name);
    // The type stored on the item goes before the form's; 0 means that neither knows the name.
    if (user != i->user.end()) return user->second.type;
    // The form's definition: an item of the form carries it.
    for (auto& [alias, folder] : folders) {
      if (i->messageClass != folder->formClass) continue;
      auto field = folder->formFields.find(name);
      if (field != folder->formFields.end()) return field->second;
    }
    return 0;
  }
  std::vector<UserPropertyDefinition> UserPropertyDefinitions(const Variant& item) override {
    std::vector<UserPropertyDefinition> list;
    const StepItemPtr i = ItemOf(item);
    // Lists what the forms define, not what was added to this item alone. Two folders with the
    // same form class both contribute, so a name can come twice.
    for (auto& [alias, folder] : folders) {
      if (i->messageClass != folder->formClass) continue;
      for (const auto& [name, type] : folder->formFields) list.push_back({name, type});
    }
    return list;
  }
  void AddUserProperty(const Variant& item, const std::string& name, std::int32_t type) override {
    // Replaces a property of that name, losing its value, and marks the item unsaved either way.
    ItemOf(item)->user[name] = {type, ""};
    ItemOf(item)->unsaved = true;
  }
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value,
                         std::int32_t type) override {
    const StepItemPtr i = ItemOf(item);
    auto& property = i->user[name];
    // Type 0 is stored as 1, so the comparison uses 1 as well: writing "x" with type 0 over a
    // stored "x" of type 1 is no change.
    if (property.value != value || property.type != (type == 0 ? 1 : type)) i->unsaved = true;
    property.type = type == 0 ? 1 : type;
    property.value = value;
  }
  // Built from the EntryID, so it tells items apart only after their first save.
  std::string SearchKey(const Variant& item) override { return "SK-" + ItemOf(item)->entryId; }
  std::string EntryID(const Variant& item) override { return ItemOf(item)->entryId; }
  void ResetIconIndex(const Variant& item) override { ItemOf(item)->iconReset = true; }
  void Save(const Variant& item) override {
    const StepItemPtr i = ItemOf(item);
    ++i->saves;
    i->unsaved = false;
    // The first save of an item from AddItem gives it its id and files it; erasing the entry keeps
    // a second save from listing it twice. Items from Existing have no entry and are just counted.
    auto pending = pending_.find(i.get());
    if (pending != pending_.end()) {
      i->entryId = "E" + std::to_string(++entryIds_);
      pending->second->items.push_back(i);
      pending_.erase(pending);
    }
  }
  bool HasUnsavedChanges(const Variant& item) override {
    const StepItemPtr i = ItemOf(item);
    // A new item counts as changed even if nothing was written to it.
    return i->unsaved || i->entryId.empty();
  }
  bool ReadsAsStored(const Variant& item) override {
    const StepItemPtr i = ItemOf(item);
    return !i->unsaved && !i->entryId.empty() && !i->savedElsewhere;
  }
  void UpdateQvLinks(const Variant& item) override {
    ItemOf(item)->linkFieldsWritten = true;
    // Saving is part of this call, so it raises saves and files a pending item.
    Save(item);
  }
  bool LinkExists(const Variant& item, const Variant& linked) override {
    for (const StepItemPtr& l : ItemOf(item)->links) {
      // Compares objects, and only the links of the first item: after AddLink(a, b), LinkExists(b,
      // a) is still false.
      if (l == ItemOf(linked)) return true;
    }
    return false;
  }
  // Adds without looking for a repeat, so a step that skips LinkExists leaves a double entry for
  // the test to see.
  void AddLink(const Variant& item, const Variant& linked) override { ItemOf(item)->links.push_back(ItemOf(linked)); }
  void WriteKeyFields(const Variant& item, const Variant& parent) override {
    ItemOf(item)->keyParents.push_back(ItemOf(parent));
  }
  Variant CreateAssociationItem(const Variant& a, const Variant& b, const Variant& association) override {
    associations.push_back({ItemOf(a), ItemOf(b), association.HoldsObject() ? ItemOf(association) : nullptr});
    runDepthAtAssociations.push_back(runDepth);
    // Runs before the result is chosen, so it also runs when an existing association was passed
    // in.
    if (making) making(ItemOf(a), ItemOf(b));
    if (association.HoldsObject()) return association;
    if (associationFolder.empty()) return Variant::Nothing();
    // A new association item of the folder, saved, carrying the user
    // properties of its two items (the second's over the first's).
    StepItemPtr made = Existing(associationFolder, {});
    // The order decides: a name on both sides ends with the value and type of b.
    for (const StepItemPtr& side : {ItemOf(a), ItemOf(b)}) {
      for (const auto& [name, value] : side->user) made->user[name] = value;
    }
    return Variant(ObjectPtr(made));
  }
  // The folder a making puts a new association item into; none (and the
  // making answers Nothing) when empty.
  std::string associationFolder;
  // What making an association does besides being noted (writes, saves of
  // its two items); nothing when unset.
  std::function<void(const StepItemPtr&, const StepItemPtr&)> making;
  void BeginLinkRun() override {
    ++runDepth;
    ++runsBegun;
  }
  // The depth is signed, so a missing End leaves it above 0 and one too many below; a test
  // expecting 0 after a run catches both.
  void EndLinkRun() override { --runDepth; }
  void BeginRowsRun() override {
    ++rowsRunDepth;
    ++rowsRunsBegun;
  }
  void EndRowsRun() override { --rowsRunDepth; }
  // The runs of rows: open now and begun so far.
  int rowsRunDepth = 0;
  int rowsRunsBegun = 0;
  // The run of rows open at each item made.
  std::vector<int> rowsRunDepthAtItems;
  // The runs of links: open now, begun so far, and open at each
  // association made.
  int runDepth = 0;
  int runsBegun = 0;
  std::vector<int> runDepthAtAssociations;
  static StepFolderPtr FolderOf(const Variant& folder) {
    return std::dynamic_pointer_cast<StepFolder>(folder.AsObject());
  }

  std::map<std::string, StepFolderPtr> folders;
  std::map<std::string, std::unique_ptr<StepFolderClass>> classes;
  struct Association {
    StepItemPtr a;
    StepItemPtr b;
    // Null when the call came without an association item.
    StepItemPtr existing;
  };
  std::vector<Association> associations;
  std::vector<std::string> filters;
  std::vector<std::string> keySearches;
  // Items opened by EntryID.
  int entryIdOpens = 0;

 private:
  std::map<StepItem*, StepFolderPtr> pending_;
  long entryIds_ = 0;
};

}  // namespace qv::sync::test
