// The folder directory, the lookups by folder and item, the new aliases and
// the parameters' view over the folder set the program ships: its classes
// registered from their folder-location messages, as a load registers them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/folders/client_folder_members.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/folder_parameter_views.h"
#include "addin/folders/test_support/default_folder_set.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"

namespace qv::folders::test {
namespace {

// A message of this class in a folder defines that folder's class; its subject is the alias.
constexpr const char* kShippedLocationClass = "IPM.Quorvel.FolderLocation";

// The store session's resolution in a mailbox: a folder as it is, an
// EntryID opened in the root's store.
class ShippedSetResolution : public ParameterFolderResolution {
 public:
  // Only a reference is kept, so the session objects must outlive this resolution.
  explicit ShippedSetResolution(const runtime::SessionObjects& objects) : objects_(objects) {}
  Variant ResolveFolder(const Variant& folder) override {
    if (folder.IsObject()) return folder;
    // An EntryID alone does not name its store, so the store ID is taken from the root folder.
    Variant root = stores::QuorvelFolderOf(objects_);
    return CallMember(stores::NameSpaceOf(objects_), "GetFolderFromID", {folder, GetMember(root, "StoreID")});
  }
  Variant GetPublicFolder(const Variant& folder) override { return folder; }

 private:
  const runtime::SessionObjects& objects_;
};

// Puts the shipped folder tree into a test store and registers its classes in a real model. The
// tests then ask mostly through the client object, as a script would, and use the model directly
// where registration itself is in question.
class ShippedSetDirectoryTest : public DefaultFolderSetTest {
 protected:
  void SetUp() override {
    DefaultFolderSetTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    // The root folder has to be in place before a lookup, since parents and top folders are worked
    // out relative to it. SetupAs describes a mailbox installation, which the parameter view test
    // expects.
    general->With("QuorvelFolder", OutlookFolder(set.root)).With("SetupAs", Variant("Mailbox-Online"));
    // The first folder of the definition is the root itself, and it has no parent alias.
    Register(set.tree.folders.at(0), set.root, "");
  }
  // Every folder below the root gets the class its folder-location message
  // defines: the message's subject as alias, its associations (an empty
  // list is stored as one empty text), its folder's IDs and the alias of
  // the folder above (the root's "IPM.Note.Quorvel" for the top folders).
  void Register(const outlook::TreeFolder& definition, const mapi::FolderPtr& folder, const std::string& parentAlias) {
    // Also catches a defined folder that is missing from the store, as FindSubfolder's result
    // arrives here unchecked. The assertion leaves only this call; the folders beside it are still
    // registered.
    ASSERT_NE(folder, nullptr) << definition.name;
    std::string alias;
    // The alias is read for the root too. The root gets no class, but its alias is handed down as
    // the parent alias of the top folders.
    for (const outlook::TreeMessage& message : definition.messages) {
      if (message.messageClass == kShippedLocationClass) alias = message.subject;
    }
    // A folder without a location message gets no class and hands an empty alias to the folders
    // below it.
    if (folder != set.root && !alias.empty()) {
      FolderClassPtr cls = model.NewFolderClass();
      cls->SetFolderAlias(alias);
      // The IDs are kept as hex text, the form in which the tests compare them with the folders'
      // own IDs.
      cls->SetFolderID(mapi::ToHex(folder->EntryId()));
      cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
      cls->SetParentFolderAlias(parentAlias);
      for (const outlook::TreeMessage& message : definition.messages) {
        if (message.messageClass != kShippedLocationClass) continue;
        if (const outlook::TreeField* associations = message.Field("Associations")) {
          for (const std::string& item : associations->items) {
            // Without this check, a folder with no associations would get one with an empty name,
            // from the empty text that stands for an empty list.
            if (!item.empty()) cls->Associations.push_back(item);
          }
        }
      }
      model.Folders().add(cls, alias);
      // Keeps the order of registration, a folder before those below it. The parameter view test
      // compares by index and depends on this order.
      registered.push_back(alias);
    }
    // The recursion walks the definition and the store side by side, matching folders by name.
    for (const outlook::TreeFolder& sub : definition.folders) Register(sub, folder->FindSubfolder(sub.name), alias);
  }
  std::string Ask(const std::string& member, Args args) { return CallMember(client, member, std::move(args)).ToString(); }
  static std::string AliasOf(const Variant& cls) {
    return cls.IsObject() && !cls.IsNothing() ? GetMember(cls, "FolderAlias").ToString() : "<none>";
  }
  mapi::FolderPtr At(const std::string& path) { return path.empty() ? set.root : set.Folder(path); }

  // The order of these members matters: C++ builds them from top to bottom and destroys them in
  // reverse. The members object refers to the model, and the client is made from parts and
  // members, so each must follow what it uses.
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  parameters::test::SessionParts parts;
  ClientFolderMembers members{model};
  Variant client{parameters::test::HandedClient(parts.client, members)};
  std::vector<std::string> registered;
};

TEST_F(ShippedSetDirectoryTest, EveryAliasOfTheSetFindsItsClassAndFolder) {
  // Checked first, because the loop below would pass without testing anything if nothing had been
  // registered.
  ASSERT_EQ(registered.size(), 26U) << "every folder below the root has its class";
  for (const std::string& alias : registered) {
    Variant cls = CallMember(client, "GetFolderClassByAlias", {Variant(alias)});
    ASSERT_EQ(AliasOf(cls), alias);
    EXPECT_EQ(IdOf(CallMember(client, "GetFolderByAlias", {Variant(alias)})), GetMember(cls, "FolderID").ToString())
        << alias;
    // Goes from alias to class, from the class to its folder and from the folder back to the
    // alias, so two folders that share an alias or an ID would be noticed.
    EXPECT_EQ(Ask("GetAliasByFolder", {GetMember(cls, "Folder")}), alias) << "and back";
  }
}

struct ShippedAliasCase {
  const char* alias1;
  const char* alias2;
  const char* found;  // "<none>" for nothing
};

class ShippedAliasTest : public ShippedSetDirectoryTest, public ::testing::WithParamInterface<ShippedAliasCase> {};

TEST_P(ShippedAliasTest, PairsAndAssociationNamesFindTheAssociationFolders) {
  const auto& c = GetParam();
  Args args{Variant(c.alias1)};
  // An empty second alias means that the argument is left out, as a script would do, and not that
  // an empty text is passed.
  if (*c.alias2) args.emplace_back(c.alias2);
  EXPECT_EQ(AliasOf(CallMember(client, "GetFolderClassByAlias", args)), c.found) << c.alias1 << " / " << c.alias2;
}

// A pair finds its folder in either order: Companies with Contacts and Contacts with Companies
// lead to the same one. Singular names ending in Association work the same way, and System in
// front of an alias is accepted, as in System Users for Users. Pairs without a folder, such as
// Contacts and Tasks, find nothing.
INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedAliasTest,
    ::testing::Values(ShippedAliasCase{"Contacts", "Companies", "Associations Contacts to Companies"},
                      ShippedAliasCase{"Companies", "Contacts", "Associations Contacts to Companies"},
                      ShippedAliasCase{"Companies", "Companies", "Associations Companies to Companies"},
                      ShippedAliasCase{"Opportunities", "Companies", "Associations Companies to Opportunities"},
                      ShippedAliasCase{"Contacts", "Opportunities", "Associations Contacts to Opportunities"},
                      ShippedAliasCase{"Contact to Company Association", "", "Associations Contacts to Companies"},
                      ShippedAliasCase{"Company to Contact Association", "", "Associations Contacts to Companies"},
                      ShippedAliasCase{"Company to Company Association", "", "Associations Companies to Companies"},
                      ShippedAliasCase{"Opportunity to Contact Association", "", "Associations Contacts to Opportunities"},
                      ShippedAliasCase{"Opportunity to Task Association", "", "<none>"},
                      ShippedAliasCase{"Contacts", "Tasks", "<none>"},
                      ShippedAliasCase{"System Users", "", "Users"},
                      ShippedAliasCase{"system field changes", "", "Field Changes"},
                      ShippedAliasCase{"System Parameters", "", "Parameters"},
                      ShippedAliasCase{"e-mail", "", "E-Mail"}, ShippedAliasCase{"Teams", "", "<none>"}));

struct ShippedFolderCase {
  const char* path;       // below the root
  const char* alias;      // of the folder and of an item in it
  const char* parent;     // the parent folder's alias
  const char* topLevel;   // of an item in it
};

class ShippedFolderTest : public ShippedSetDirectoryTest, public ::testing::WithParamInterface<ShippedFolderCase> {};

TEST_P(ShippedFolderTest, AFolderAndItsItemsLeadBackToTheirAliasesParentAndTopFolder) {
  const auto& c = GetParam();
  // The folder and an item saved in it are asked in turn, since GetAliasByFolder accepts both and
  // must give the same alias.
  Variant folder = OutlookFolder(At(c.path));
  Variant item = SavedItem(At(c.path), "An item");
  EXPECT_EQ(Ask("GetAliasByFolder", {folder}), c.alias) << c.path;
  EXPECT_EQ(Ask("GetAliasByFolder", {item}), c.alias) << c.path;
  EXPECT_EQ(Ask("GetFolderAliasByItem", {item}), c.alias) << c.path;
  // The root has no class, so the class lookup gives nothing where the alias lookups give an empty
  // text. The test translates the one into the other here.
  EXPECT_EQ(AliasOf(CallMember(client, "GetFolderClassByItem", {item})), *c.alias ? c.alias : "<none>") << c.path;
  EXPECT_EQ(Ask("GetParentFolderAlias", {folder}), c.parent) << c.path;
  // For an item in System\Users the alias is Users, while parent and top folder are both System. A
  // folder directly below the root is its own top folder and has an empty parent alias, although
  // its class was registered with the root's alias as parent.
  EXPECT_EQ(Ask("GetTopLevelAlias", {item}), c.topLevel) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedFolderTest,
    ::testing::Values(ShippedFolderCase{"Companies", "Companies", "", "Companies"},
                      ShippedFolderCase{"Appointments", "Appointments", "", "Appointments"},
                      ShippedFolderCase{"Associations\\Contacts to Companies", "Associations Contacts to Companies",
                                        "Associations", "Associations"},
                      ShippedFolderCase{"System", "System", "", "System"},
                      ShippedFolderCase{"System\\Users", "Users", "System", "System"},
                      ShippedFolderCase{"System\\Field Changes", "Field Changes", "System", "System"},
                      ShippedFolderCase{"", "", "", ""}));

struct ShippedNewAliasCase {
  const char* parent;  // below the root
  const char* name;
  const char* proposed;
};

class ShippedNewAliasTest : public ShippedSetDirectoryTest,
                            public ::testing::WithParamInterface<ShippedNewAliasCase> {};

TEST_P(ShippedNewAliasTest, ANewFolderOfTheSetIsProposedAFreeAlias) {
  const auto& c = GetParam();
  // The folder is really created in the store but has no class yet, so its alias cannot come from
  // a lookup and has to be proposed.
  Variant folder = OutlookFolder(At(c.parent)->CreateSubfolder(c.name));
  EXPECT_EQ(Ask("NewFolderAlias", {folder}), c.proposed) << c.parent << " / " << c.name;
}

// The parent's alias goes in front of the name, as in Companies Notes, except below the root and
// below System. In Associations, "Contacts / Companies" is read as the pair Contacts to Companies;
// that alias is taken, so (2) is added. The order of a pair counts here, unlike in a lookup:
// Companies to Contacts is still free.
INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedNewAliasTest,
    ::testing::Values(ShippedNewAliasCase{"", "Leads", "Leads"},
                      ShippedNewAliasCase{"", "Companies Archive", "Companies Archive"},
                      ShippedNewAliasCase{"Companies", "Notes", "Companies Notes"},
                      ShippedNewAliasCase{"System", "Reports", "Reports"},
                      ShippedNewAliasCase{"System", "Users Archive", "Users Archive"},
                      ShippedNewAliasCase{"Associations", "Companies to Contacts", "Associations Companies to Contacts"},
                      ShippedNewAliasCase{"Associations", "Contacts / Companies", "Associations Contacts to Companies (2)"},
                      ShippedNewAliasCase{"Associations", "Opportunities to Tasks", "Associations Opportunities to Tasks"},
                      ShippedNewAliasCase{"Contacts", "Contacts to Companies", "Contacts Contacts to Companies"}));

TEST_F(ShippedSetDirectoryTest, ANewAssociationFolderGetsAClassOfItsPair) {
  Variant folder = OutlookFolder(At("Associations")->CreateSubfolder("Opportunities to Tasks"));
  // Called with true, the lookup hands back a new class for a folder that has none registered.
  Variant cls = CallMember(client, "GetFolderClassByFolder", {folder, Variant(true)});
  EXPECT_EQ(AliasOf(cls), "Associations Opportunities to Tasks");
  EXPECT_EQ(GetMember(cls, "ParentFolderAlias").ToString(), "Associations");
  Variant associations = GetMember(cls, "Associations");
  ASSERT_EQ(GetMember(associations, "Count").ToLong(), 2);
  // The pair is taken from the folder's name, in the order written there. The collection counts
  // from 1, as scripts expect.
  EXPECT_EQ(GetMember(associations, "Item", {Variant::Long(1)}).ToString(), "Opportunities");
  EXPECT_EQ(GetMember(associations, "Item", {Variant::Long(2)}).ToString(), "Tasks");
  // The new class belongs to the caller alone; the model does not find it by its alias until
  // someone adds it.
  EXPECT_EQ(model.FolderClassByKey("Associations Opportunities to Tasks"), nullptr) << "not registered";
}

TEST_F(ShippedSetDirectoryTest, TheParametersSeeTheSetsParametersFolderAndFolders) {
  ShippedSetResolution resolution{objects};
  // The qualified name picks the member of StoreSessionTest even if a class derived from it
  // declares another one called neighbours, which the plain name would find.
  FolderSetParameterViews views{model, classes, resolution, stores::test::StoreSessionTest::neighbours};
  parameters::ParameterFolderPtr parameters = views.ParametersFolder();
  ASSERT_NE(parameters, nullptr);
  // Entry IDs are compared, as the view gives its own folder object and not the one held by the
  // fixture.
  EXPECT_EQ(parameters->EntryIdHex(), mapi::ToHex(set.Folder("System\\Parameters")->EntryId()));
  EXPECT_FALSE(views.ParametersFolderIsCachedCopy());
  EXPECT_FALSE(views.RootInPersonalFile());
  EXPECT_FALSE(views.OfflineInPublicStore()) << "a mailbox";
  EXPECT_TRUE(views.FolderExists("Field Changes"));
  EXPECT_TRUE(views.FolderClassExists("Field Mappings"));
  EXPECT_TRUE(views.FolderClassExists("E-Mail"));

  std::vector<parameters::SetFolder> folders = views.Folders();
  // Has to hold before the loop, which uses the same index for the view's folders and for the
  // registered aliases.
  ASSERT_EQ(folders.size(), registered.size());
  for (std::size_t i = 0; i < folders.size(); ++i) {
    EXPECT_EQ(folders[i].alias, registered[i]);
    EXPECT_TRUE(folders[i].resolves) << folders[i].alias;
    // The expected message class is read from the Outlook folder itself, so the view is compared
    // with the source and not with a copied list.
    Variant folder = GetMember(Variant(ObjectPtr(model.FolderClassByKey(folders[i].alias))), "Folder");
    EXPECT_EQ(folders[i].defaultMessageClass, GetMember(folder, "DefaultMessageClass").ToString()) << folders[i].alias;
    // The pattern ends in a star, so a custom form such as IPM.Contact.Custom would also be
    // accepted for Companies. Folders not named here need only some class that starts with IPM and
    // a dot.
    const std::string kind = folders[i].alias == "Companies"      ? "IPM.Contact*"
                             : folders[i].alias == "Appointments" ? "IPM.Appointment*"
                             : folders[i].alias == "Tasks"        ? "IPM.Task*"
                                                                  : "IPM.*";
    EXPECT_TRUE(vb::Like(folders[i].defaultMessageClass, kind)) << folders[i].alias << " " << folders[i].defaultMessageClass;
  }
}

}  // namespace
}  // namespace qv::folders::test
