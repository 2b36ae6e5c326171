#include "addin/links/test_support/links_session_fixture.h"

namespace qv::links::test {

void LinksSessionTest::SetUp() {
  store = mapi::testing::StoreBuilder().Build();
  cdo::RegisterProgIds(store.profile);
  redemption::RegisterProgIds(store.profile);
  client = outlook::Session::Create(store.profile);

  RegisterClientObjectMembers();

  cdo = stores::CreateCDO(storeContext, storeClasses);
  ASSERT_TRUE(cdo->Logon());
  shell.CreateExplorerList();
  global = ClientObject::Create(clientSession);
  clientSession.SetGlobalClientObject(Variant(global));
}

void LinksSessionTest::TearDown() {
  cdo->Logoff();
  objects.CDO = Variant::Nothing();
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
