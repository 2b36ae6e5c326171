/*
 * Sets up one store profile and runs a client and a CDO session on it, so that the fakes answer
 * with objects of that same profile. The fakes mostly take the entry and store IDs from what they
 * are given and open the object again through the client's NameSpace or the CDO session. SetUp
 * must build the profile before the ProgIds are registered on it, and the client and session
 * follow. TearDown logs the sessions off before it removes the ProgIds.
 */
#include "addin/stores/tests/store_parts_fixture.h"

#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/source.h"
#include "platform/outlook/application.h"
#include "platform/outlook/folder.h"
#include "platform/redemption/redemption.h"

namespace qv::stores::test {

namespace {

// Client objects carry EntryID and CDO objects ID, so either kind can be compared with the other.
// A value that is no object, or Nothing, gives an empty ID.
std::string PartsIdOf(const Variant& folderOrItem) {
  if (!folderOrItem.IsObject() || folderOrItem.IsNothing()) return {};
  if (HasMember(folderOrItem, "EntryID")) return GetMember(folderOrItem, "EntryID").ToString();
  return GetMember(folderOrItem, "ID").ToString();
}

}  // namespace

// ----- conversions -----------------------------------------------------------------

Variant FakeConversions::MapiFolder2OutlookFolder(const Variant& cdoFolder) {
  return CallMember(Variant(client_.Namespace()), "GetFolderFromID",
                    {GetMember(cdoFolder, "ID"), GetMember(cdoFolder, "StoreID")});
}

bool FakeConversions::IsSameFolderOrItem(const Variant& first, const Variant& second) {
  std::string a = PartsIdOf(first);
  // An empty first ID never matches, so two Nothings are not the same folder.
  return !a.empty() && a == PartsIdOf(second);
}

std::string FakeConversions::GetFolderPath(const Variant& folder) {
  return GetMember(folder, "FolderPath").ToString();
}

Variant FakeConversions::ValidMAPIfolder(const Variant& folder) {
  Variant valid = Variant::Nothing();
  // The folder is opened only as a test: any error, also from reading its IDs, leaves Nothing. On
  // success the caller gets its own object back, not the one just opened.
  Try([&] {
    CallMember(Variant(client_.Namespace()), "GetFolderFromID",
               {GetMember(folder, "EntryID"), GetMember(folder, "StoreID")});
    valid = folder;
  });
  return valid;
}

// ----- search ----------------------------------------------------------------------

Variant FakeMessageSearch::FindMessageByKeyField(const std::string& keyField, const std::string& value,
                                                 const Variant& folder, bool asOutlookItem, bool hidden) {
  calls.push_back(keyField + "=" + value);
  mapi::FolderPtr f = mapi::FolderOf(folder);
  if (!f) return Variant::Nothing();
  // A name made only of digits is a property tag in decimal: 268370178 is 0x0FFF0102, PR_ENTRYID,
  // whose binary type has its value compared as hex. Any other name is looked up as a named
  // property.
  bool numeric = !keyField.empty() && keyField.find_first_not_of("0123456789") == std::string::npos;
  for (auto id : f->ContentIds(hidden)) {
    mapi::MessagePtr m = f->OpenMessage(id);
    std::string text;
    if (numeric) {
      auto tag = static_cast<mapi::PropTag>(std::stoul(keyField));
      auto v = m->Get(tag);
      if (!v) continue;
      text = mapi::TypeOf(tag) == mapi::PT_BINARY ? mapi::ToHex(v->Bin()) : v->Str();
    } else {
      mapi::PropTag tag = m->NamedTag(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, keyField),
                                      mapi::PT_STRING8, false);
      if (!tag) continue;
      text = m->GetString(tag);
    }
    // Both sides are lowered, so hex IDs match in either case too. The first match ends the
    // search.
    if (vb::LCase(text) != vb::LCase(value)) continue;
    std::string entryId = mapi::ToHex(m->EntryId());
    std::string storeId = mapi::ToHex(f->GetStore()->EntryId());
    if (asOutlookItem) return CallMember(Variant(client_.Namespace()), "GetItemFromID", {entryId, storeId});
    return CallMember(cdo_, "GetMessage", {entryId, storeId});
  }
  return Variant::Nothing();
}

void FakeSessionRoot::SetQuorvelFolder(const Variant& f) {
  // The refusal comes before the assignment, so the old root stays in place.
  if (refuse) Raise(5, "clsGeneral", "refused");
  folder = f;
}

// ----- status window and boxes -----------------------------------------------------

void FakeStatus::Hide() {
  visible = false;
  calls.push_back("Hide");
}
void FakeStatus::ShowModeless() {
  loaded = visible = true;
  calls.push_back("Show");
}
void FakeStatus::SetStatusLine(const std::string& text) {
  // Writing a line loads the window without showing it.
  loaded = true;
  line = text;
  calls.push_back("Line:" + text);
}
void FakeStatus::SetCaption(const std::string& text) {
  caption = text;
  calls.push_back("Caption:" + text);
}
void FakeStatus::Unload() {
  // The cancel request, caption and line survive an Unload.
  loaded = visible = cancelShown = false;
  calls.push_back("Unload");
}

// ----- the fixture -----------------------------------------------------------------

void StorePartsTest::SetUp() {
  store = mapi::testing::StoreBuilder().Build();
  cdo::RegisterProgIds(store.profile);
  redemption::RegisterProgIds(store.profile);
  StartClient("11.0");
}

void StorePartsTest::StartClient(const std::string& version) {
  // Both fakes hold a reference to the client, so they go before it is replaced and are made again
  // at the end.
  search.reset();
  conversions.reset();
  if (!cdoSession.IsNothing()) Try([&] { CallMember(cdoSession, "Logoff"); });
  client = outlook::Session::Create(store.profile, {version, false});
  objects.Application = Variant(client->App());
  cdoSession = Variant(CreateObject("MAPI.Session"));
  CallMember(cdoSession, "Logon");
  conversions = std::make_unique<FakeConversions>(*client);
  search = std::make_unique<FakeMessageSearch>(*client, cdoSession);
}

void StorePartsTest::LogOnCdo() {
  cdo = CreateCDO(storeContext, classes);
  ASSERT_TRUE(cdo->Logon());
}

void StorePartsTest::TearDown() {
  if (cdo) cdo->Logoff();
  // The shared pointer among the objects is cleared too, so that nothing there keeps the session
  // after the fixture lets go.
  objects.CDO = nullptr;
  cdo.reset();
  Try([&] { CallMember(cdoSession, "Logoff"); });
  // The registry is shared by the whole process, so entries left here would reach later tests.
  ProgIdRegistry::Instance().Unregister("MAPI.Session");
  for (const auto& id : redemption::ProgIds()) ProgIdRegistry::Instance().Unregister(id);
}

Variant StorePartsTest::OutlookFolder(const mapi::FolderPtr& folder) { return Variant(client->WrapFolder(folder)); }

Variant StorePartsTest::CdoFolder(const mapi::FolderPtr& folder) {
  return CallMember(cdoSession, "GetFolder",
                    {mapi::ToHex(folder->EntryId()), mapi::ToHex(folder->GetStore()->EntryId())});
}

Variant StorePartsTest::NameSpace() { return Variant(client->Namespace()); }

}  // namespace qv::stores::test
