// clsFolder by name, as scripts, forms and the other programs reach it: the
// members in the order of the class's interface, each list as a live
// collection of texts and the rights as a clsPermissions object.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addin/folders/folder_class.h"
#include "addin/runtime/folder_class_face.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::folders {

namespace {

// One list member of a class, live: what a script adds or changes is the
// class's list. Positions are 1-based; Add appends (a key, before or after
// is not kept: the lists hold plain texts).
class FolderListCollection : public Object {
 public:
  // The collection holds its class by shared pointer and names the list by a pointer to member. It
  // copies no texts, and a script can keep using it after letting go of the class.
  FolderListCollection(std::shared_ptr<clsFolder> owner, FolderTextList FolderClassSettings::*list)
      : owner_(std::move(owner)), list_(list) {}

  std::string TypeName() const override { return "Collection"; }
  const MemberTable& Members() const override;
  // The texts are copied out, so a later change to the list does not reach the items already
  // handed over.
  std::vector<Variant> Enumerate() override {
    std::vector<Variant> items;
    for (const std::string& text : List()) items.emplace_back(text);
    return items;
  }

  // The list is reached through the class on each call, so a collection handed out earlier also
  // shows a list that was since assigned as a whole.
  FolderTextList& List() const { return (*owner_).*list_; }
  // The 0-based index of a 1-based position; raises 9 outside the list.
  std::size_t Index(const Variant& position) const {
    // With three texts, positions 1 to 3 give indexes 0 to 2, while 0 and 4 raise 9. The test for
    // n below 1 is needed: 0 would pass the size test, and subtracting 1 would then wrap to a huge
    // index.
    const std::int32_t n = position.ToLong();
    if (n < 1 || static_cast<std::size_t>(n) > List().size()) Raise(9, "Collection", "Subscript out of range");
    return static_cast<std::size_t>(n - 1);
  }

 private:
  std::shared_ptr<clsFolder> owner_;
  FolderTextList FolderClassSettings::*list_;
};

const MemberTable& FolderListCollection::Members() const {
  // Built once, on the first call, and shared by all collections; the accessors capture nothing
  // and work on the object passed to them.
  static const MemberTable table = [] {
    MemberTable t;
    t.IndexedProperty<FolderListCollection>(
        "Item",
        [](FolderListCollection& c, Args& a) {
          ArgCount(a, 1, 1, "Item");
          return Variant(c.List()[c.Index(a[0])]);
        },
        [](FolderListCollection& c, Args& a, const Variant& v) {
          ArgCount(a, 1, 1, "Item");
          // Writing replaces an existing text only. In a list of three, position 4 raises 9, so
          // growing the list goes through Add.
          c.List()[c.Index(a[0])] = v.ToString();
        });
    t.Property<FolderListCollection>("Count",
                                     [](FolderListCollection& c) { return Variant::Long(static_cast<std::int32_t>(c.List().size())); });
    t.Method<FolderListCollection>("Add", [](FolderListCollection& c, Args& a) {
      // Up to four arguments are let through so that calls written with a key, before or after
      // still run; only the first is used.
      ArgCount(a, 1, 4, "Add");
      c.List().push_back(a[0].ToString());
      return Variant();
    });
    t.Method<FolderListCollection>("Remove", [](FolderListCollection& c, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      // The position is checked before anything is erased, so a bad one raises with the list
      // unchanged. Removing position 2 of three makes the old third text the new second.
      const std::size_t index = c.Index(a[0]);
      c.List().erase(c.List().begin() + static_cast<std::ptrdiff_t>(index));
      return Variant();
    });
    // Lets a script write the position straight after the collection, without naming Item.
    t.Default("Item");
    return t;
  }();
  return table;
}

// The rights of one class, by name.
class FolderRightsObject : public Object {
 public:
  // Holding the class by shared pointer keeps the rights readable for as long as a script holds
  // this object.
  explicit FolderRightsObject(std::shared_ptr<clsFolder> owner) : owner_(std::move(owner)) {}
  std::string TypeName() const override { return "clsPermissions"; }
  const MemberTable& Members() const override;
  // A reference to the class's own rights, not a copy, so a right written through this object is
  // at once what the class itself reports.
  clsPermissions& Rights() const { return owner_->Permissions(); }

 private:
  std::shared_ptr<clsFolder> owner_;
};

template <bool clsPermissions::*Right>
void AddFolderRight(MemberTable& t, const char* name) {
  // The right is a template argument, so both accessors are tied to one field without capturing
  // anything. Values written are converted with ToBool.
  t.Property<FolderRightsObject>(
      name, [](FolderRightsObject& r) { return Variant(r.Rights().*Right); },
      [](FolderRightsObject& r, const Variant& v) { r.Rights().*Right = v.ToBool(); });
}

const MemberTable& FolderRightsObject::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    // A right added to clsPermissions is out of reach by name until it gets its own entry here.
    AddFolderRight<&clsPermissions::ReadItems>(t, "ReadItems");
    AddFolderRight<&clsPermissions::FolderVisible>(t, "FolderVisible");
    AddFolderRight<&clsPermissions::FolderOwner>(t, "FolderOwner");
    AddFolderRight<&clsPermissions::FolderContact>(t, "FolderContact");
    AddFolderRight<&clsPermissions::EditOwn>(t, "EditOwn");
    AddFolderRight<&clsPermissions::EditAll>(t, "EditAll");
    AddFolderRight<&clsPermissions::DeleteOwn>(t, "DeleteOwn");
    AddFolderRight<&clsPermissions::DeleteAll>(t, "DeleteAll");
    AddFolderRight<&clsPermissions::CreateSubFolders>(t, "CreateSubFolders");
    AddFolderRight<&clsPermissions::CreateItems>(t, "CreateItems");
    return t;
  }();
  return table;
}

// Turns the plain reference an accessor receives into a shared pointer, which the list and rights
// objects need to keep the class alive.
std::shared_ptr<clsFolder> FolderSelf(clsFolder& c) { return c.Self<clsFolder>(); }

// The texts of a collection, an array or a list object given to a list
// member; Nothing and Empty give none.
FolderTextList FolderTextsOf(const Variant& value) {
  FolderTextList texts;
  // IsNothing is asked only of an object. Assigning either value therefore empties the list and
  // raises nothing.
  if (value.IsEmpty() || (value.IsObject() && value.IsNothing())) return texts;
  std::vector<Variant> items;
  if (value.IsObject()) {
    // A list taken from another folder class comes through here as well, as its collection can be
    // enumerated like any other.
    items = Target(value).Enumerate();
  } else if (value.IsArray()) {
    items = value.AsArray().data;
  } else {
    // A single text is not taken as a list of one. The raise comes before the caller assigns, so
    // the class keeps its old list.
    Raise(13, "clsFolder", "Type mismatch");
  }
  for (const Variant& item : items) texts.push_back(item.ToString());
  return texts;
}

template <bool FolderClassSettings::*Flag>
void AddFolderFlag(MemberTable& t, const char* name) {
  // Reads and writes the settings field directly, with no rule in between; a member that works out
  // a default needs an accessor of its own in the table.
  t.Property<clsFolder>(
      name, [](clsFolder& c) { return Variant(c.*Flag); }, [](clsFolder& c, const Variant& v) { c.*Flag = v.ToBool(); });
}

template <std::int32_t FolderClassSettings::*Number>
void AddFolderNumber(MemberTable& t, const char* name) {
  // Values are read and written as 32-bit whole numbers, and no range is checked here.
  t.Property<clsFolder>(
      name, [](clsFolder& c) { return Variant::Long(c.*Number); },
      [](clsFolder& c, const Variant& v) { c.*Number = v.ToLong(); });
}

template <std::string FolderClassSettings::*Text>
void AddFolderText(MemberTable& t, const char* name) {
  // For plain texts only: an empty one is returned empty, unlike the key fields and DefaultField,
  // which may fill themselves in on reading.
  t.Property<clsFolder>(
      name, [](clsFolder& c) { return Variant(c.*Text); },
      [](clsFolder& c, const Variant& v) { c.*Text = v.ToString(); });
}

template <FolderTextList FolderClassSettings::*List>
void AddFolderList(MemberTable& t, const char* name) {
  // Each read makes a new collection object over the same list, so two reads are different objects
  // with the same contents. Assigning copies the texts, so two classes never come to share one
  // list this way.
  t.ObjectProperty<clsFolder>(
      name, [](clsFolder& c) { return Variant(ObjectPtr(std::make_shared<FolderListCollection>(FolderSelf(c), List))); },
      [](clsFolder& c, const Variant& v) { c.*List = FolderTextsOf(v); });
}

}  // namespace

const MemberTable& clsFolder::Members() const {
  // One table serves every folder class, so nothing belonging to a single class may be stored in
  // it.
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<clsFolder>(
        "FolderItems", [](clsFolder& c) { return Variant(c.FolderItems()); },
        [](clsFolder& c, const Variant& v) { c.SetFolderItems(v.ToString()); });
    t.Property<clsFolder>(
        "FolderItem", [](clsFolder& c) { return Variant(c.FolderItem()); },
        [](clsFolder& c, const Variant& v) { c.SetFolderItem(v.ToString()); });
    t.ObjectProperty<clsFolder>(
        "Permissions", [](clsFolder& c) { return Variant(ObjectPtr(std::make_shared<FolderRightsObject>(FolderSelf(c)))); },
        [](clsFolder& c, const Variant& v) {
          // Only a rights object made by this file's Permissions property is accepted; an object
          // of another kind raises 13 and the rights stay as they were.
          auto rights = std::dynamic_pointer_cast<FolderRightsObject>(v.AsObject());
          if (!rights) Raise(13, "clsFolder", "Type mismatch");
          // The values are copied. After one class's rights are assigned to another, changing a
          // right on the first leaves the second alone.
          c.SetPermissions(clsPermissions(rights->Rights()));
        });
    // The flags are declared in the base FolderClassSettings, so naming them through clsFolder
    // still gives the pointer type that the helper templates take.
    AddFolderFlag<&clsFolder::AssociatingKeyIsPrimary>(t, "AssociatingKeyIsPrimary");
    AddFolderFlag<&clsFolder::AssociatedKeyIsPrimary>(t, "AssociatedKeyIsPrimary");
    AddFolderFlag<&clsFolder::IncludeInLinks>(t, "IncludeInLinks");
    AddFolderFlag<&clsFolder::AddSaveAndCloseButton>(t, "AddSaveAndCloseButton");
    AddFolderFlag<&clsFolder::WriteFieldChangesUsingCDO>(t, "WriteFieldChangesUsingCDO");
    AddFolderFlag<&clsFolder::EmailToolBar>(t, "EmailToolBar");
    AddFolderFlag<&clsFolder::LinksToolBar>(t, "LinksToolBar");
    AddFolderNumber<&clsFolder::FormHeight>(t, "FormHeight");
    AddFolderNumber<&clsFolder::FormWidth>(t, "FormWidth");
    AddFolderList<&clsFolder::FieldAttributes>(t, "FieldAttributes");
    AddFolderFlag<&clsFolder::ActivateInspectorOnOpen>(t, "ActivateInspectorOnOpen");
    AddFolderList<&clsFolder::RegardingToolBarItems>(t, "RegardingToolBarItems");
    AddFolderFlag<&clsFolder::RegardingToolBar>(t, "RegardingToolBar");
    AddFolderText<&clsFolder::DefaultTabFolderAlias>(t, "DefaultTabFolderAlias");
    AddFolderList<&clsFolder::DefaultToolBarItems>(t, "DefaultToolBarItems");
    AddFolderList<&clsFolder::AssociatingFields>(t, "AssociatingFields");
    AddFolderList<&clsFolder::AssociatedFields>(t, "AssociatedFields");
    AddFolderFlag<&clsFolder::GetAssociatingFields>(t, "GetAssociatingFields");
    AddFolderFlag<&clsFolder::GetAssociatedFields>(t, "GetAssociatedFields");
    AddFolderFlag<&clsFolder::DefaultToolBar>(t, "DefaultToolBar");
    AddFolderText<&clsFolder::ConnectKeyField>(t, "ConnectKeyField");
    AddFolderFlag<&clsFolder::Required>(t, "Required");
    AddFolderFlag<&clsFolder::ReturnDefaultField>(t, "ReturnDefaultField");
    AddFolderFlag<&clsFolder::Enabled>(t, "Enabled");
    AddFolderFlag<&clsFolder::AllowLinks>(t, "AllowLinks");
    AddFolderFlag<&clsFolder::ReturnCustomFields>(t, "ReturnCustomFields");
    AddFolderFlag<&clsFolder::GeneralDetails>(t, "GeneralDetails");
    // This goes through the getter and not AddFolderText, because a read may build the default
    // name and store it; reading from a script can therefore change the class.
    t.Property<clsFolder>(
        "AssociatingKeyField", [](clsFolder& c) { return Variant(c.AssociatingKeyField()); },
        [](clsFolder& c, const Variant& v) { c.SetAssociatingKeyField(v.ToString()); });
    t.Property<clsFolder>(
        "AssociatedKeyField", [](clsFolder& c) { return Variant(c.AssociatedKeyField()); },
        [](clsFolder& c, const Variant& v) { c.SetAssociatedKeyField(v.ToString()); });
    t.Property<clsFolder>(
        "DefaultField", [](clsFolder& c) { return Variant(c.DefaultField()); },
        [](clsFolder& c, const Variant& v) { c.SetDefaultField(v.ToString()); });
    AddFolderList<&clsFolder::Associations>(t, "Associations");
    t.Property<clsFolder>(
        "FolderAlias", [](clsFolder& c) { return Variant(c.FolderAlias()); },
        [](clsFolder& c, const Variant& v) { c.SetFolderAlias(v.ToString()); });
    // Reading may open the folder and so can be slow or raise, unlike the plain settings above.
    t.ObjectProperty<clsFolder>(
        "MAPIFolder", [](clsFolder& c) { return c.MAPIFolder(); },
        [](clsFolder& c, const Variant& v) { c.SetMAPIFolder(v); });
    t.ObjectProperty<clsFolder>(
        "Folder", [](clsFolder& c) { return c.Folder(); }, [](clsFolder& c, const Variant& v) { c.SetFolder(v); });
    t.Property<clsFolder>(
        "FolderPath", [](clsFolder& c) { return Variant(c.FolderPath()); },
        [](clsFolder& c, const Variant& v) { c.SetFolderPath(v.ToString()); });
    t.ObjectProperty<clsFolder>(
        "ParentFolder", [](clsFolder& c) { return c.ParentFolder(); },
        [](clsFolder& c, const Variant& v) { c.SetParentFolder(v); });
    // Reading may resolve the parent first, so the alias returned can differ from the one last
    // written.
    t.Property<clsFolder>(
        "ParentFolderAlias", [](clsFolder& c) { return Variant(c.ParentFolderAlias()); },
        [](clsFolder& c, const Variant& v) { c.SetParentFolderAlias(v.ToString()); });
    t.Method<clsFolder>("SetFolderLabels", [](clsFolder& c, Args& a) {
      ArgCount(a, 0, 0, "SetFolderLabels");
      c.SetFolderLabels();
      return Variant();
    });
    // Writing the ID changes the text alone; a client or CDO folder the class already holds is not
    // let go by it.
    t.Property<clsFolder>(
        "FolderID", [](clsFolder& c) { return Variant(c.FolderID()); },
        [](clsFolder& c, const Variant& v) { c.SetFolderID(v.ToString()); });
    t.Property<clsFolder>(
        "StoreID", [](clsFolder& c) { return Variant(c.StoreID()); },
        [](clsFolder& c, const Variant& v) { c.SetStoreID(v.ToString()); });
    return t;
  }();
  return table;
}

}  // namespace qv::folders
