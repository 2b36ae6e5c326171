// The folder-class members scripts ask through ClientObject: classes made,
// registered, written into their folders, reset and restored by name, with
// the by-reference arguments handed back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/folders/client_folder_classes.h"
#include "addin/folders/folder_class_defaults.h"
#include "addin/folders/folder_definition_table.h"
#include "addin/folders/folder_location_message.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/entryid.h"

namespace qv::folders::test {
namespace {

// One object plays both roles: the writer takes it as the definition cache, and the defaults read
// their saved table from it. A test steers the result through the public fields and reads the
// rewrite counter afterwards.
class ClientClassesStore : public FolderDefaultsStore, public FolderDefinitionCache {
 public:
  // Text of the saved definition table. While it is empty the read gives a null recordset, which
  // is how a test says that no defaults are saved.
  std::string xml;
  Variant marker = Variant::Nothing();
  // Tells a write with RefreshDefaults False (stays 0) from one where the argument is omitted
  // (goes to 1).
  int cacheRewrites = 0;
  std::shared_ptr<ado::Recordset> ReadFolderDefaults() override {
    return xml.empty() ? nullptr : LoadFolderDefinitionTable(xml);
  }
  bool WriteFolderProperties(bool) override { return true; }
  Variant FindRootMarker() override { return marker; }
  void RewriteFolderDefinitionCache() override { ++cacheRewrites; }
};

using ClientClassesCancel = NeverCancelled;

// The writer wants a pause for its retries; this one returns at once so a test never waits.
class ClientClassesPause : public RetryPause {
 public:
  void Pause(std::int32_t) override {}
};

class ClientFolderClassesTest : public FolderModelTest {
 protected:
  // The base SetUp and LogOn come first, because the lines after them use the store and the
  // general settings. The members are handed to the session before the client object is created
  // from it, so the client can answer for them from its first call.
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    // The root folder is published under this name; the write test expects the same folder back in
    // its third argument.
    general->With("QuorvelFolder", OutlookFolder(store.root));
    members = std::make_unique<ClientFolderClasses>(writer, defaults);
    parameters::test::HandMembers(parts.client, *members);
    client = Variant(ObjectPtr(ClientObject::Create(parts.client)));
  }
  void TearDown() override {
    // The members were built over the writer and defaults, so they go before the base fixture
    // takes its own parts down.
    members.reset();
    FolderModelTest::TearDown();
  }
  // Gives null for a plain value, for Nothing and for an object of another type. Comparing two
  // results therefore compares instances, not contents, and two nulls would match, so tests assert
  // one side first.
  FolderClassPtr ClassOf(const Variant& v) {
    return v.IsObject() && !v.IsNothing() ? std::dynamic_pointer_cast<clsFolder>(v.AsObject()) : nullptr;
  }
  // Goes through the script members rather than the model, so the class is made but not
  // registered. A null folder leaves FolderID unset.
  Variant NewClassFor(const std::string& alias, const mapi::FolderPtr& folder) {
    Variant cls = CallMember(client, "NewFolderClass");
    LetMember(cls, "FolderAlias", Variant(alias));
    if (folder) LetMember(cls, "FolderID", Variant(mapi::ToHex(folder->EntryId())));
    return cls;
  }
  // Counts the folder's hidden messages of the location type and passes over other hidden ones.
  // The collection is one-based, hence the loop from 1 up to and including Count.
  std::size_t LocationMessagesOf(const mapi::FolderPtr& folder) {
    std::size_t n = 0;
    Variant hidden = GetMember(CdoFolder(folder), "HiddenMessages");
    const std::int32_t count = GetMember(hidden, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      if (GetMember(CallMember(hidden, "Item", {Variant::Long(i)}), "Type").ToString() == "IPM.Quorvel.FolderLocation") ++n;
    }
    return n;
  }

  // The declaration order matters, since C++ initialises members in this order: the writer takes
  // the model, table and pause, and the defaults take the writer and the fakes above them.
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  ClientClassesStore table;
  ClientClassesPause pause;
  FolderLocationWriter writer{model, StoreSessionTest::neighbours, table, pause};
  runtime::test::FakeStatusWindow status;
  ClientClassesCancel cancel;
  runtime::test::FakeTranslator translator;
  FolderClassDefaults defaults{{model, writer, table, status, cancel, translator}};
  parameters::test::SessionParts parts;
  std::unique_ptr<ClientFolderClasses> members;
  Variant client;
};

TEST_F(ClientFolderClassesTest, AScriptMakesRegistersAndWritesAClass) {
  Variant cls = NewClassFor("Products", store.System("Products"));
  ASSERT_TRUE(ClassOf(cls));
  EXPECT_EQ(model.Folders().Count(), 0) << "made, not registered";
  Variant added = CallMember(client, "AddFolderClass", {cls});
  EXPECT_EQ(ClassOf(added), ClassOf(cls));
  EXPECT_EQ(model.FolderClassByKey("Products"), ClassOf(cls));
  // A text in place of a class gives Nothing back, not an error.
  EXPECT_TRUE(CallMember(client, "AddFolderClass", {Variant("no class")}).IsNothing());

  // The arguments sit in a named list because the call writes into it: slot 1 receives the
  // message, slot 2 the root folder. Slot 3 is RefreshDefaults.
  Args args{cls, Variant::Nothing(), Variant::Nothing(), Variant(false)};
  Variant written = Target(client).Call("WriteFolderHiddenMessage", args);
  EXPECT_TRUE(written.ToBool());
  ASSERT_TRUE(args[1].IsObject() && !args[1].IsNothing()) << "the new message handed back";
  EXPECT_EQ(GetMember(args[1], "Subject").ToString(), "Products");
  EXPECT_EQ(IdOf(args[2]), IdOf(OutlookFolder(store.root))) << "the root folder handed back";
  EXPECT_EQ(LocationMessagesOf(store.System("Products")), 1u);
  EXPECT_EQ(table.cacheRewrites, 0) << "RefreshDefaults False";
  EXPECT_TRUE(CallMember(client, "WriteFolderHiddenMessage", {cls}).ToBool());
  EXPECT_EQ(table.cacheRewrites, 1) << "RefreshDefaults True when omitted";
  // Refusals come back as False and show no box, which the last check of the test confirms.
  EXPECT_FALSE(CallMember(client, "WriteFolderHiddenMessage", {Variant::Nothing()}).ToBool());
  EXPECT_FALSE(CallMember(client, "WriteFoldersMessage", {cls}).ToBool()) << "no Folders folder";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ClientFolderClassesTest, AScriptResetsAndRestoresClasses) {
  Variant products = NewClassFor("Products", store.System("Products"));
  CallMember(client, "AddFolderClass", {products});
  // With False as second argument the class leaves the set and Nothing comes back. The same call
  // further down omits it and gets a class rebuilt from the saved table.
  Variant reset = CallMember(client, "ResetFolderClass", {Variant("Products"), Variant(false)});
  EXPECT_TRUE(reset.IsNothing());
  EXPECT_EQ(model.FolderClassByKey("Products"), nullptr);
  EXPECT_EQ(LocationMessagesOf(store.System("Products")), 0u);

  // This class is never added to the set; it only supplies a row for the saved table.
  // ConnectKeyField is set here alone, so finding "ProductCode" on a class later proves it came
  // from the table.
  FolderClassPtr saved = model.NewFolderClass();
  saved->SetFolderAlias("Products");
  saved->SetFolderID(mapi::ToHex(store.System("Products")->EntryId()));
  saved->ConnectKeyField = "ProductCode";
  table.xml = FolderDefinitionTableXml(*BuildFolderDefinitionTable({DefinitionRowOf(*saved)}));

  Variant read = CallMember(client, "GetFolderClassDefaults", {Variant("Products")});
  EXPECT_EQ(GetMember(read, "ConnectKeyField").ToString(), "ProductCode");
  EXPECT_EQ(model.FolderClassByKey("Products"), nullptr) << "a read registers nothing";

  // The second argument is by reference: the call replaces the class passed in with the restored
  // one. Holding the old class in a pointer keeps it alive, so the new one cannot take its address
  // and the inequality check below means something.
  Args args{Variant(false), NewClassFor("Products", nullptr)};
  const FolderClassPtr given = ClassOf(args[1]);
  Target(client).Call("RestoreFolderDefaults", args);
  ASSERT_TRUE(ClassOf(args[1]));
  EXPECT_NE(ClassOf(args[1]), given);
  EXPECT_EQ(model.FolderClassByKey("Products"), ClassOf(args[1]));

  Variant again = CallMember(client, "ResetFolderClass", {Variant("Products")});
  ASSERT_TRUE(ClassOf(again));
  EXPECT_EQ(GetMember(again, "ConnectKeyField").ToString(), "ProductCode");
  EXPECT_EQ(LocationMessagesOf(store.System("Products")), 1u) << "restored and written back";
}

TEST_F(ClientFolderClassesTest, AScriptStoresATableAsTheSavedDefaults) {
  // Neither a text nor a table without rows raises an error; both calls return Empty.
  EXPECT_TRUE(CallMember(client, "WriteFolderDefaults", {Variant("no table")}).IsEmpty());
  std::shared_ptr<ado::Recordset> rows = BuildFolderDefinitionTable({});
  EXPECT_TRUE(CallMember(client, "WriteFolderDefaults", {Variant(ObjectPtr(rows))}).IsEmpty()) << "no rows";
}

TEST_F(ClientFolderClassesTest, TheMembersLeaveWithTheSession) {
  // The session ends first and the members go next, while the client instance is still held. A
  // call on that instance must then raise the object-not-set error.
  parts.client.End();
  members.reset();
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(client, "NewFolderClass"); }), err::ObjectNotSet);
}

}  // namespace
}  // namespace qv::folders::test
