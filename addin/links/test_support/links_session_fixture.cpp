/*
 * Builds and takes down the session the links' tests run on, and holds the bodies of the fakes
 * that answer for the folder model and the field copying. SetUp goes from the stores to the
 * ProgIds, the client, the member table, the CDO logon and last the global ClientObject.
 * LinkPartsTest adds Application and General on top and clears them before the base teardown. The
 * folder fake finds aliases and forms by stored EntryID, so a test has to fill those maps under
 * the same id.
 */
#include "addin/links/test_support/links_session_fixture.h"

#include "addin/runtime/entry_ids.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links::test {

void LinksSessionTest::SetUp() {
  // Moving out of an optional leaves it holding a moved-from value, so it is reset; otherwise the
  // next SetUp would take the emptied stores instead of a fresh copy.
  store = laidStores ? std::move(*laidStores) : mapi::testing::CopyOfBuiltStores();
  laidStores.reset();
  cdo::RegisterProgIds(store.profile);
  redemption::RegisterProgIds(store.profile);
  client = outlook::Session::Create(store.profile);

  HandMembers();

  cdo = stores::CreateCDO(storeContext, storeClasses);
  // A failed logon ends this SetUp here, before the explorer list and the global ClientObject are
  // made.
  ASSERT_TRUE(cdo->Logon());
  shell.CreateExplorerList();
  global = ClientObject::Create(clientSession);
  clientSession.SetGlobalClientObject(Variant(global));
}

void LinksSessionTest::TearDown() {
  // The logoff comes while the CDO object and the client it was set up on still exist.
  cdo->Logoff();
  objects.CDO = nullptr;
  cdo.reset();
  client.reset();
  ProgIdRegistry::Instance().Unregister("MAPI.Session");
  for (const auto& id : redemption::ProgIds()) ProgIdRegistry::Instance().Unregister(id);
}

outlook::ItemPtr LinksSessionTest::SavedContact(const std::string& fullName) {
  auto c = NewItem(outlook::olContactItem);
  c->SetField("FullName", fullName);
  c->Save();
  return c;
}

Variant LinksSessionTest::CdoMessage(const std::string& entryId) {
  return CallMember(stores::CdoSession(objects), "GetMessage", {Variant(entryId)});
}

}  // namespace qv::links::test

namespace qv::links::test {

namespace {

// Gives a default-constructed value for an unknown key, an empty string for the maps used here,
// and unlike operator[] adds nothing to the map.
template <class Map>
auto FixtureLookup(const Map& map, const std::string& key) -> typename Map::mapped_type {
  auto it = map.find(key);
  return it == map.end() ? typename Map::mapped_type() : it->second;
}

}  // namespace

std::string KeyFieldFoldersFake::GetFolderAliasByItem(const Variant& item) {
  return GetAliasByFolder(GetMember(item, "Parent"));
}

std::string KeyFieldFoldersFake::GetAliasByFolder(const Variant& folder) {
  return FixtureLookup(aliasByFolderId, runtime::StoredEntryID(folder));
}

Variant KeyFieldFoldersFake::FolderClassByAlias(const std::string& alias, const std::string& second) {
  // The two aliases form one key in the order given: "A" and "B" are looked up as "A|B", so a
  // class stored under "B|A" is not found.
  auto it = classByAlias.find(second.empty() ? alias : alias + "|" + second);
  return it == classByAlias.end() ? Variant::Nothing() : it->second;
}

std::string KeyFieldFoldersFake::GetFolderMessageClass(const Variant& folder) {
  return FixtureLookup(formByFolderId, runtime::StoredEntryID(folder));
}

void NotedFieldWriters::WriteAssociatedFields(const Variant&, const Variant&, const Variant&) {
  calls.push_back("associated");
}

void NotedFieldWriters::WriteAssociatingFields(const Variant&, const Variant& associated, const Variant& item,
                                               bool writeIfEmpty, bool checkEntryId, bool overWrite) {
  // A name or subject that cannot be read stays empty and the call is still noted. For "Ann" and
  // "Call" with writeIfEmpty and overWrite set, the entry is "associating Ann into Call empty
  // over".
  std::string name;
  Try([&] { name = GetMember(associated, "FullName").ToString(); });
  std::string target;
  Try([&] { target = GetMember(item, "Subject").ToString(); });
  calls.push_back("associating " + name + " into " + target + (writeIfEmpty ? " empty" : "") +
                  (checkEntryId ? " check" : "") + (overWrite ? " over" : ""));
}

void LinkPartsTest::SetUp() {
  // The base runs first because it creates the client that Application and the root folder are
  // taken from.
  LinksSessionTest::SetUp();
  objects.Application = Variant(ObjectPtr(client->App()));
  auto fake = runtime::test::FakeGeneral::Make();
  fake->With("QuorvelFolder", DefaultFolder(outlook::olFolderContacts));
  general = fake;
  objects.General = general;
}

void LinkPartsTest::TearDown() {
  objects.General = nullptr;
  objects.Application = Variant::Nothing();
  LinksSessionTest::TearDown();
}

Variant LinkPartsTest::DefaultFolder(std::int32_t number) {
  return CallMember(GetMember(Variant(ObjectPtr(client->App())), "Session"), "GetDefaultFolder",
                    {Variant::Long(number)});
}

outlook::ItemPtr LinkPartsTest::SavedTask(const std::string& subject) {
  auto task = NewItem(outlook::olTaskItem);
  task->SetField("Subject", Variant(subject));
  task->Save();
  return task;
}

std::int32_t LinkPartsTest::OutlookLinks(const Variant& item) {
  return GetMember(GetMember(item, "Links"), "Count").ToLong();
}

}  // namespace qv::links::test
