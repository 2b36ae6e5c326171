// The default folder set the program ships: it loads and is made whole, every
// folder carries its folder-location message with the definition fields in
// the order and of the types the folder model writes, the aliases,
// associations and key fields hang together, and the forms publish (the
// forms' Tags are checked with their readers in addin/controls' Tag table).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/forms_registry.h"

namespace qv::folders::test {
namespace {

using outlook::TreeField;
using outlook::TreeFieldType;
using outlook::TreeFolder;
using outlook::TreeMessage;

// The shipped tree and the store made from it are checked side by side. SetEntries flattens the
// tree into entries that point back into it, and Made leads from an entry to the folder made for
// it, so a test can hold the file's data against the store's. The first test establishes that each
// entry has its folder-location message; later ones read e.location without asking again.
// SetListOf, SetTextOf and SetFlagOf read definition fields and treat an absent field as empty or
// false, and HasAlias answers whether a name used in one definition belongs to some folder.
constexpr const char* kSetLocationClass = "IPM.Quorvel.FolderLocation";

// The definition fields of a folder-location message, in the order the
// folder model writes them, with their types.
const std::vector<std::pair<std::string, TreeFieldType>>& LocationFields() {
  // Built on the first call and shared afterwards. It has 33 pairs, with GeneralDetails as field 1
  // and Associations as field 33, the numbering the failure messages use.
  static const std::vector<std::pair<std::string, TreeFieldType>> fields = {
      {"GeneralDetails", TreeFieldType::Bool},          {"DefaultField", TreeFieldType::String},
      {"Enabled", TreeFieldType::Bool},                 {"AssociatingKeyField", TreeFieldType::String},
      {"AssociatedKeyField", TreeFieldType::String},    {"ReturnCustomFields", TreeFieldType::Bool},
      {"AllowLinks", TreeFieldType::Bool},              {"ReturnDefaultField", TreeFieldType::Bool},
      {"ConnectKeyField", TreeFieldType::String},       {"Required", TreeFieldType::Bool},
      {"DefaultTabFolderAlias", TreeFieldType::String}, {"SaveAndCloseButton", TreeFieldType::Bool},
      {"IncludeInLinks", TreeFieldType::Bool},          {"AssociatingKeyIsPrimary", TreeFieldType::Bool},
      {"AssociatedKeyIsPrimary", TreeFieldType::Bool},  {"FolderItem", TreeFieldType::String},
      {"FolderItems", TreeFieldType::String},           {"GetAssociatedFields", TreeFieldType::Bool},
      {"AssociatedFields", TreeFieldType::List},        {"GetAssociatingFields", TreeFieldType::Bool},
      {"AssociatingFields", TreeFieldType::List},       {"DefaultToolBar", TreeFieldType::Bool},
      {"LinksToolBar", TreeFieldType::Bool},            {"EmailToolBar", TreeFieldType::Bool},
      {"DefaultToolBarItems", TreeFieldType::List},     {"RegardingToolBar", TreeFieldType::Bool},
      {"RegardingToolBarItems", TreeFieldType::List},   {"ActivateInspectorOnOpen", TreeFieldType::Bool},
      {"FormHeight", TreeFieldType::Long},              {"FormWidth", TreeFieldType::Long},
      {"WriteFieldChangesUsingCDO", TreeFieldType::Bool}, {"FieldAttributes", TreeFieldType::List},
      {"Associations", TreeFieldType::List},
  };
  return fields;
}

// One folder of the tree with its place and its folder-location message.
struct SetFolderEntry {
  std::string path;  // below the root's parent: "Quorvel\\System\\Users"
  // Points into the tree passed to SetEntries, as parent and location do, so the tree must stay in
  // place while the entries are in use.
  const TreeFolder* folder = nullptr;
  const TreeFolder* parent = nullptr;  // nullptr for the root
  const TreeMessage* location = nullptr;
};

// Lists a folder before its subfolders, so the first entry is the root. With Quorvel holding
// System, and System holding Users, the paths are \"Quorvel\", \"Quorvel\\System\" and
// \"Quorvel\\System\\Users\".
std::vector<SetFolderEntry> SetEntries(const outlook::FolderTree& tree) {
  std::vector<SetFolderEntry> out;
  std::function<void(const TreeFolder&, const TreeFolder*, const std::string&)> walk =
      [&](const TreeFolder& f, const TreeFolder* parent, const std::string& place) {
        SetFolderEntry e{place.empty() ? f.name : place + "\\" + f.name, &f, parent, nullptr};
        for (const auto& m : f.messages) {
          if (m.messageClass == kSetLocationClass) {
            // A second such message fails the check but does not stop the walk; the later one is
            // then the one kept.
            EXPECT_EQ(e.location, nullptr) << e.path << " has two folder-location messages";
            e.location = &m;
          }
        }
        // The entry is stored before the recursion starts, which is what puts parents ahead of
        // their children.
        out.push_back(e);
        for (const auto& sub : f.folders) walk(sub, &f, e.path);
      };
  for (const auto& f : tree.folders) walk(f, nullptr, "");
  return out;
}

// The non-empty entries of a list field (an empty list is stored as one empty text).
std::vector<std::string> SetListOf(const TreeMessage& m, const std::string& name) {
  std::vector<std::string> out;
  if (const TreeField* f = m.Field(name)) {
    for (const auto& item : f->items) {
      // Trimming only decides whether an item is blank; the item itself is returned with its
      // spaces.
      if (!vb::Trim(item).empty()) out.push_back(item);
    }
  }
  return out;
}

// An absent field and an empty one both give an empty text, so a test that must tell them apart
// has to look at the fields directly.
std::string SetTextOf(const TreeMessage& m, const std::string& name) {
  const TreeField* f = m.Field(name);
  return f ? f->text : std::string();
}

// An absent field reads as false.
bool SetFlagOf(const TreeMessage& m, const std::string& name) {
  const TreeField* f = m.Field(name);
  return f && f->flag;
}

// Adds to the made set a flat list of its folders and an index of their aliases, both rebuilt for
// each test.
class DefaultSetTest : public DefaultFolderSetTest {
 protected:
  void SetUp() override {
    DefaultFolderSetTest::SetUp();
    entries = SetEntries(set.tree);
    for (const auto& e : entries) {
      // Stored in lower case, and HasAlias lowers its argument the same way, so spelling in
      // capitals does not matter. An entry without a location message adds no alias.
      if (e.location) aliases.insert(LowerAscii(e.location->subject));
    }
  }
  bool HasAlias(const std::string& alias) const { return aliases.count(LowerAscii(alias)) > 0; }
  // The folder made for an entry ("Quorvel\\System" -> the root's System).
  mapi::FolderPtr Made(const SetFolderEntry& e) const {
    // The root's own name is cut off, because set.Folder counts from the root:
    // \"Quorvel\\System\\Users\" is cut at position 7 and leaves \"System\\Users\". A path without
    // a separator is the root itself.
    std::size_t cut = e.path.find('\\');
    return cut == std::string::npos ? set.root : set.Folder(e.path.substr(cut + 1));
  }
  // Uses the program's own singular rule, so the expected texts below follow it and not a second
  // rule kept here.
  std::string SingularOf(const std::string& text) { return modQVL::Singular(tracer, boxes, text); }

  std::vector<SetFolderEntry> entries;
  std::set<std::string> aliases;  // lower-cased
};

TEST_F(DefaultSetTest, EveryFolderIsMadeWithItsLocationMessageAndTypedFieldsInOrder) {
  ASSERT_TRUE(set.root);
  EXPECT_EQ(set.root->Name(), "Quorvel");
  // A lower bound keeps the loop from passing on an empty or badly cut tree, while folders may
  // still be added.
  ASSERT_GE(entries.size(), 20u);
  for (const auto& e : entries) {
    SCOPED_TRACE(e.path);
    mapi::FolderPtr folder = Made(e);
    // An ASSERT ends the whole test and not just this round of the loop; the lines below need the
    // folder.
    ASSERT_TRUE(folder) << "not made";
    EXPECT_EQ(folder->ContainerClass(), e.folder->containerClass);
    EXPECT_EQ(folder->GetOrThrow(mapi::tags::PR_COMMENT).Str(), "Quorvel") << "the mark of a system folder";
    ASSERT_NE(e.location, nullptr) << "no folder-location message";
    EXPECT_TRUE(e.location->hidden);
    ASSERT_FALSE(e.location->subject.empty());

    // In the file: every field of the definition, in the writer's order, of its type.
    const auto& expected = LocationFields();
    // With equal sizes ensured, the index is valid in both lists, and a swap of two fields is
    // reported at both places.
    ASSERT_EQ(e.location->fields.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(e.location->fields[i].name, expected[i].first) << "field " << i + 1;
      EXPECT_EQ(e.location->fields[i].type, expected[i].second) << expected[i].first;
    }

    // In the store: one hidden message of that class and subject with the
    // fields as named properties of PS_PUBLIC_STRINGS of the matching type.
    std::vector<mapi::MessagePtr> found;
    for (const auto& m : folder->Messages(true)) {
      if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) == kSetLocationClass) found.push_back(m);
    }
    // Exactly one is needed: none would leave found[0] without an element, and two would make it
    // unclear which definition counts.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetString(mapi::tags::PR_SUBJECT), e.location->subject);
    for (const auto& [name, type] : expected) {
      // Bool becomes PT_BOOLEAN, Long PT_LONG and List PT_MV_STRING8; a String, the remaining
      // type, becomes PT_STRING8.
      mapi::PropType mapiType = type == TreeFieldType::Bool   ? mapi::PT_BOOLEAN
                                : type == TreeFieldType::Long ? mapi::PT_LONG
                                : type == TreeFieldType::List ? mapi::PT_MV_STRING8
                                                              : mapi::PT_STRING8;
      mapi::PropTag tag =
          found[0]->NamedTag(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, name), mapiType, false);
      // A name for which no tag is found skips the read and fails below as not stored.
      auto value = tag ? found[0]->Get(tag) : std::nullopt;
      ASSERT_TRUE(value) << name << " is not stored";
      EXPECT_EQ(value->Type(), mapiType) << name;
    }
  }
}

TEST_F(DefaultSetTest, TheRootCarriesTheMarkerAndTheSetHoldsTheFoldersTheSystemNeeds) {
  ASSERT_NE(entries.front().location, nullptr);
  // The root is the exception to the naming rule: its subject is this marker and not its folder
  // name.
  EXPECT_EQ(entries.front().location->subject, "IPM.Note.Quorvel");
  for (const char* alias :
       {"Companies", "Contacts", "Users", "E-Mail", "Documents", "Field Changes", "Field Mappings", "Parameters",
        "PickLists", "Custom Fields", "Report Definitions", "Folders", "Forms", "System Log", "System",
        "Appointments", "Tasks", "Journals", "Notes", "Opportunities", "Associations"}) {
    EXPECT_TRUE(HasAlias(alias)) << alias;
  }
  // The aliases the start-up load opens at once are folders of the client's matching kind.
  std::map<std::string, std::string> kinds = {{"Companies", "IPF.Contact"}, {"Contacts", "IPF.Contact"},
                                              {"Users", "IPF.Contact"},     {"Appointments", "IPF.Appointment"},
                                              {"Tasks", "IPF.Task"},        {"Journals", "IPF.Journal"}};
  for (const auto& e : entries) {
    // The map is searched by exact spelling, and aliases outside it are passed over. That the six
    // are present at all is checked by the list above.
    auto it = kinds.find(e.location->subject);
    if (it != kinds.end()) {
      EXPECT_EQ(e.folder->containerClass, it->second) << e.path;
    }
  }
}

TEST_F(DefaultSetTest, EachFolderIsFoundByTheSubjectTheLoadLooksForFirst) {
  // Directly below the root a folder's message bears the folder's name; an
  // association folder "A to B" bears "Associations A to B"; deeper folders
  // bear their own alias, which the load finds by the message class.
  for (const auto& e : entries) {
    // The root has no parent and bears the marker subject, so the naming rules do not apply to it.
    if (!e.parent) continue;
    const std::string& subject = e.location->subject;
    // Tested first, so a folder such as \"Contacts to Companies\" must bear \"Associations
    // Contacts to Companies\" wherever it lies.
    if (vb::Like(e.folder->name, "* to *")) {
      EXPECT_EQ(subject, "Associations " + e.folder->name) << e.path;
    } else if (e.parent == &set.tree.folders[0]) {
      // The parent is compared by address, which works because the entries point into this same
      // set.tree.
      EXPECT_EQ(subject, e.folder->name) << e.path;
    } else {
      // Two forms are allowed: the bare name, or the parent's name in front. A folder Users below
      // System may bear \"Users\" or \"System Users\".
      EXPECT_TRUE(subject == e.folder->name || subject == e.parent->name + " " + e.folder->name) << e.path;
    }
  }
  std::set<std::string> seen;
  for (const auto& e : entries) {
    // insert gives false in second when the alias is already there. Lowering the case first makes
    // \"Users\" and \"users\" count as the same alias, as HasAlias does.
    EXPECT_TRUE(seen.insert(LowerAscii(e.location->subject)).second) << "alias used twice: " << e.location->subject;
  }
}

// Cross-checks each definition against the others: names must lead to existing folders, and the
// key fields must follow from the association pair.
TEST_F(DefaultSetTest, AssociationsKeyFieldsAndLabelsHangTogether) {
  int associationFolders = 0;
  for (const auto& e : entries) {
    SCOPED_TRACE(e.path);
    const TreeMessage& m = *e.location;
    const std::string& alias = m.subject;
    EXPECT_EQ(SetTextOf(m, "FolderItems"), alias);
    EXPECT_EQ(SetTextOf(m, "FolderItem"), SingularOf(alias));
    EXPECT_TRUE(SetFlagOf(m, "Enabled"));

    std::vector<std::string> associations = SetListOf(m, "Associations");
    for (const auto& a : associations) EXPECT_TRUE(HasAlias(a)) << "association " << a << " names no folder";
    // The pattern asks for a space after the word, so the parent folder \"Associations\" itself
    // does not match and falls under the rule for plain folders.
    if (vb::Like(alias, "Associations *")) {
      ++associationFolders;
      // The load takes the pair from the alias; the field says the same.
      std::vector<std::string> fromAlias = vb::Split(alias.substr(13), " to ");
      // \"Associations \" has 13 characters, so \"Associations Contacts to Companies\" leaves
      // \"Contacts to Companies\", which splits into Contacts and Companies. The size check also
      // protects the indexes 0 and 1 used further down.
      ASSERT_EQ(associations.size(), 2u);
      EXPECT_EQ(associations, fromAlias);
      EXPECT_EQ(e.parent->name, "Associations");
    } else {
      EXPECT_TRUE(associations.empty()) << "only association folders associate";
    }
    if (!associations.empty()) {
      // The key fields are stored as the writer stores their defaults.
      EXPECT_EQ(SetTextOf(m, "AssociatingKeyField"), "qvPrimary" + SingularOf(associations[0]) + "EntryID");
      EXPECT_EQ(SetTextOf(m, "AssociatedKeyField"), "qvPrimary" + SingularOf(associations[1]) + "EntryID");
    }
    for (const char* keyFlag : {"AssociatingKeyIsPrimary", "AssociatedKeyIsPrimary"}) {
      if (SetFlagOf(m, keyFlag)) {
        // A key can only be primary where there is a pair, so on plain folders both flags have to
        // be off.
        EXPECT_EQ(associations.size(), 2u) << keyFlag << " needs the pair";
      }
    }
    std::string tab = SetTextOf(m, "DefaultTabFolderAlias");
    if (!tab.empty()) {
      EXPECT_TRUE(HasAlias(tab)) << "tab folder " << tab;
    }
    if (SetFlagOf(m, "IncludeInLinks")) {
      // The rule runs one way: a folder may allow links without being offered as a target.
      EXPECT_TRUE(SetFlagOf(m, "AllowLinks")) << "a link target allows links";
    }

    // Toolbar entries the item windows know, in their spelling.
    static const std::set<std::string> toolbarEntries = {"New Item", "New Association", "Open Item",
                                                         "Open Association", "Delete", "Search"};
    for (const auto& item : SetListOf(m, "DefaultToolBarItems")) EXPECT_TRUE(toolbarEntries.count(item)) << item;
    std::vector<std::string> regarding = SetListOf(m, "RegardingToolBarItems");
    if (!regarding.empty()) {
      // If there are entries at all, Status has to be the first of them.
      EXPECT_EQ(LowerAscii(regarding[0]), "status") << "the bar would replace the list";
    }
    for (const auto& item : regarding) {
      // The bars on both sides make this a match of whole words: \"stat\" becomes \"|stat|\" and
      // is not found, while \"Status\" is found at position 1. InStr gives 0 when there is no
      // match.
      EXPECT_TRUE(vb::InStr("|status|result|regarding|category|", std::string("|").append(LowerAscii(item)).append("|")) > 0) << item;
    }
    // Field attributes are "field=spec" with one "=", field lists name fields.
    for (const auto& entry : SetListOf(m, "FieldAttributes")) {
      // One \"=\" exactly, so the entry splits into a field and its spec in only one way.
      EXPECT_EQ(std::count(entry.begin(), entry.end(), '='), 1) << entry;
      EXPECT_EQ(entry.find(';'), std::string::npos) << entry;
    }
    for (const char* list : {"AssociatingFields", "AssociatedFields"}) {
      // The rule holds for both field lists: each entry names its field without a semicolon.
      for (const auto& entry : SetListOf(m, list)) EXPECT_EQ(entry.find(';'), std::string::npos) << entry;
    }
  }
  // Keeps the association checks above from passing merely because no folder matched.
  EXPECT_GE(associationFolders, 1);
}

// Reads one association folder through the object interface, while the tests above read the
// store's properties directly. Here the values arrive as variants, so their types are checked in
// that form.
TEST_F(DefaultSetTest, TheLoadReadsTheFieldsBackThroughCdoWithTheirTypes) {
  // The logon comes before CdoFolder wraps the folder.
  LogOn();
  Variant folder = CdoFolder(set.Folder("Associations\\Contacts to Companies"));
  Variant hidden = GetMember(folder, "HiddenMessages");
  Variant message = CallMember(hidden, "GetFirst", {});
  // A variant can be an object and still hold Nothing, so both parts are needed before its members
  // are read.
  ASSERT_TRUE(message.IsObject() && message.AsObject());
  EXPECT_EQ(GetMember(message, "Subject").ToString(), "Associations Contacts to Companies");
  Variant fields = GetMember(message, "Fields");
  Variant associations = GetMember(CallMember(fields, "Item", {Variant("Associations")}), "Value");
  ASSERT_TRUE(associations.IsArray());
  std::vector<std::string> pair;
  for (const auto& v : associations.AsArray().data) pair.push_back(v.ToString());
  // The order is part of the check: the associating side, Contacts, comes first.
  EXPECT_EQ(pair, (std::vector<std::string>{"Contacts", "Companies"}));
  EXPECT_TRUE(GetMember(CallMember(fields, "Item", {Variant("AssociatingKeyIsPrimary")}), "Value").IsBoolean());
  EXPECT_EQ(GetMember(CallMember(fields, "Item", {Variant("AssociatingKeyField")}), "Value").ToString(),
            "qvPrimaryContactEntryID");
  Variant height = GetMember(CallMember(fields, "Item", {Variant("FormHeight")}), "Value");
  // Only the type matters here; the height itself may change with the form.
  EXPECT_EQ(height.Type(), VarType::Long);
}

// Follows each form from the tree to three places: the description stored in its folder, the
// client's registry, and the folder's default message class.
TEST_F(DefaultSetTest, FormsArePublishedIntoTheirFoldersAndMakeTheFoldersItems) {
  int forms = 0;
  for (const auto& e : entries) {
    for (const auto& form : e.folder->forms) {
      SCOPED_TRACE(e.path + ": " + form.file);
      ++forms;
      mapi::FolderPtr folder = Made(e);
      const std::string& cls = form.definition.messageClass;
      mapi::MessagePtr description;
      for (const auto& m : folder->Messages(true)) {
        // Both properties must match, because a folder can hold the descriptions of several forms;
        // the second tells whose description it is.
        if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) == outlook::kFormsDescriptionClass &&
            m->GetString(mapi::tags::PR_FORMS_DESCRIPTION_CLASS) == cls)
          description = m;
      }
      EXPECT_TRUE(description) << "no forms description for " << cls;
      EXPECT_EQ(client->Forms().RegistryOf(cls), outlook::olFolderRegistry);
      auto published = client->Forms().Find(cls);
      // Ends the test when the form is not found, as the lines below read its pages.
      ASSERT_TRUE(published);
      EXPECT_FALSE(published->pages.empty());
      // Finding the form only shows that it is registered; building its pages shows that the
      // definition can be used.
      EXPECT_NO_THROW(outlook::BuildPages(*published));
      if (form.isDefault) {
        auto wrapped = client->WrapFolder(folder);
        // Checked only for forms marked as default, since a folder may carry other forms as well.
        EXPECT_EQ(wrapped->DefaultMessageClass(), cls);
      }
    }
  }
  EXPECT_GE(forms, 6) << "contacts, companies and the activities have forms";
  for (const char* path : {"Contacts", "Companies", "Appointments", "Tasks", "Journals"}) {
    // Starts from the folder and not from the form, so a folder whose default class has no
    // published form is caught even if the loop above never met it.
    auto wrapped = client->WrapFolder(set.Folder(path));
    EXPECT_TRUE(client->Forms().Find(wrapped->DefaultMessageClass())) << path << " makes its items with its form";
  }
}

// The marker holds the alias and no definition fields, unlike the folder-location messages within
// the set.
TEST_F(DefaultSetTest, ThePersonalFolderSitsBesideTheInboxWithAMarkerOfItsAliasOnly) {
  ASSERT_TRUE(personal);
  EXPECT_EQ(personal->Name(), "Quorvel Personal");
  // Two folders are beside each other when their parents are the same, and the parents are
  // compared by id because separate lookups may give separate objects.
  EXPECT_EQ(personal->Parent()->Id(), store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)->Parent()->Id());
  auto hidden = personal->Messages(true);
  // Exactly one hidden message, so hidden[0] below is the marker and nothing else lies next to it.
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0]->GetString(mapi::tags::PR_MESSAGE_CLASS), kSetLocationClass);
  EXPECT_EQ(hidden[0]->GetString(mapi::tags::PR_SUBJECT), "Quorvel Personal");
  for (mapi::PropTag tag : hidden[0]->PropTags()) {
    // MAPI gives named properties ids from 0x8000 upwards. An id below that is a fixed property,
    // so this shows that no definition field was written.
    EXPECT_LT(mapi::IdOf(tag), 0x8000) << "a named property on the marker: " << std::hex << tag;
  }
}

// The folder name is what has to be unique below one parent; the contents may be the same.
TEST_F(DefaultSetTest, ASecondSetCanSitBesideTheFirstUnderAnotherName) {
  mapi::FolderPtr top = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)->Parent();
  // Tried without a name first: the default one already belongs to the set made in SetUp.
  EXPECT_THROW(MakeDefaultFolderSet(*client, top), AutomationError) << "the name is taken";
  MadeFolderSet second = MakeDefaultFolderSet(*client, top, "Quorvel Copy");
  ASSERT_TRUE(second.root);
  EXPECT_EQ(second.root->Name(), "Quorvel Copy");
  EXPECT_TRUE(second.Folder("System\\Users"));
  // Differing ids show that the second set has folders of its own and does not lead back into the
  // first.
  EXPECT_NE(second.Folder("System\\Users")->Id(), set.Folder("System\\Users")->Id());
}

}  // namespace
}  // namespace qv::folders::test

namespace qv::folders::test {
namespace {

// The pick lists the item windows' activity bars read ship with the set,
// each an item of the PickLists folder whose values the client reads as
// the item's user property.
TEST_F(DefaultSetTest, ThePickListsTheBarsReadShipWithEntries) {
  auto folder = client->WrapFolder(set.Folder("System\\PickLists"));
  // The wrapped folder is handed on as a plain Object, so its items are reached by member name, as
  // a script would reach them.
  Variant items = GetMember(Variant(std::static_pointer_cast<Object>(folder)), "Items");
  std::map<std::string, std::vector<std::string>> lists;
  for (const Variant& item : Target(items).Enumerate()) {
    Variant property = CallMember(GetMember(item, "UserProperties"), "Find", {Variant("qvPickValues")});
    // Stops at the first item without the property and names it, because the next line reads the
    // property's value.
    ASSERT_TRUE(property.HoldsObject()) << GetMember(item, "Subject").ToString();
    // The values are one text with semicolons between them: \"A;B;C\" gives three entries. Lists
    // are filed under the item's subject.
    lists[GetMember(item, "Subject").ToString()] = vb::Split(GetMember(property, "Value").ToString(), ";");
  }
  for (const char* name : {"Status", "Regarding", "Category", "&Result", "Opportunity Stage"}) {
    SCOPED_TRACE(name);
    // Must come before lists[name], which would otherwise add an empty list under the missing
    // name.
    ASSERT_TRUE(lists.count(name));
    EXPECT_GE(lists[name].size(), 5u) << "more than one entry: a box of one entry or none removes itself";
    // A semicolon at the end or two in a row would give a blank entry: \"A;B;\" splits into A, B
    // and an empty text.
    for (const auto& entry : lists[name]) EXPECT_FALSE(vb::Trim(entry).empty());
  }
  const auto& status = lists["Status"];
  // Spelling and case must match exactly, as std::find compares the texts as they are.
  EXPECT_NE(std::find(status.begin(), status.end(), "Completed"), status.end())
      << "the appointment status marks an item complete by this entry";
}

}  // namespace
}  // namespace qv::folders::test
