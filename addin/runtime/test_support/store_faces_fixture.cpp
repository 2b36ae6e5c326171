/*
 * Builds one mail store and reaches it through a client session, a CDO session and a MAPIUtils
 * object, so a test can write through one and look through another. SetUp makes the store first,
 * because the registrations and the client take its profile, and installs the fake answers last.
 * Those answers capture the fixture and read its members when called, so a test may change
 * wrappers or prefix after SetUp. TearDown takes the ProgIDs out of the shared registry again.
 */
#include "addin/runtime/test_support/store_faces_fixture.h"

namespace qv::runtime::test {

void StoreFacesTest::SetUp() {
  store = mapi::testing::StoreBuilder().Build();
  // Both registrations must come before the CreateObject calls below, which find their classes by
  // name.
  cdo::RegisterProgIds(store.profile);
  redemption::RegisterProgIds(store.profile);
  client = outlook::Session::Create(store.profile);
  cdoSession = Variant(CreateObject("MAPI.Session"));
  CallMember(cdoSession, "Logon");
  utils = Variant(CreateObject("Redemption.MAPIUtils"));
  // MAPIUtils borrows the CDO session's MAPI object, so this waits until Logon has been called.
  LetMember(utils, "MAPIOBJECT", GetMember(cdoSession, "MAPIOBJECT"));
  InstallServices();
}

void StoreFacesTest::TearDown() {
  client.reset();
  auto& registry = ProgIdRegistry::Instance();
  registry.Unregister("MAPI.Session");
  for (const auto& id : redemption::ProgIds()) registry.Unregister(id);
}

void StoreFacesTest::InstallServices() {
  fieldServices.mapiUtils = [this] {
    ++calls["mapiUtils"];
    return utils;
  };
  fieldServices.outlookMessage2MapiMessage = [this](const Variant& item, std::string& storeId) {
    ++calls["outlookMessage2MapiMessage"];
    // storeId is a reference: an ID found through the item's parent goes back to the caller. If
    // the lookup fails, it stays empty and GetMessage is still tried.
    if (storeId.empty()) Try([&] { storeId = GetMember(GetMember(item, "Parent"), "StoreID").ToString(); });
    Variant message = Variant::Nothing();
    Try([&] { message = CallMember(cdoSession, "GetMessage", {GetMember(item, "EntryID"), Variant(storeId)}); });
    return message;
  };
  fieldServices.getItemClassFromItem = [this](const Variant& item, bool&) {
    ++calls["getItemClassFromItem"];
    for (const auto& [open, wrapper] : wrappers) {
      // Matches by object identity, so a second object opened for the same message finds no
      // wrapper.
      if (open.get() == item.AsObject().get()) return wrapper;
    }
    return Variant::Nothing();
  };
  fieldServices.safeItem = [this](const Variant& item, bool&) {
    ++calls["safeItem"];
    static const std::map<std::string, std::string> kinds = {{"ContactItem", "Redemption.SafeContactItem"},
                                                             {"MailItem", "Redemption.SafeMailItem"},
                                                             {"TaskItem", "Redemption.SafeTaskItem"},
                                                             {"PostItem", "Redemption.SafePostItem"}};
    if (!item.IsObject() || !item.AsObject()) return Variant::Nothing();
    auto kind = kinds.find(item.AsObject()->TypeName());
    if (kind == kinds.end()) return Variant::Nothing();
    Variant safe(CreateObject(kind->second));
    // Wraps the very item passed in, whereas the SafeItem helper below wraps a CDO message freshly
    // opened from an entry ID.
    LetMember(safe, "Item", item);
    return safe;
  };
  fieldServices.getSearchKey = [this](const Variant& item) {
    ++calls["getSearchKey"];
    Variant bytes = CallMember(utils, "HrGetOneProp", {item, Variant::Long(mapi::tags::PR_SEARCH_KEY)});
    return CallMember(utils, "HrArrToString", {bytes}).ToString();
  };
  fieldServices.fieldPrefix = [this] { return prefix; };
}

outlook::ItemPtr StoreFacesTest::SavedContact(const std::string& fullName, const std::string& messageClass) {
  auto c = NewItem(outlook::olContactItem);
  c->SetField("FullName", fullName);
  c->SetMessageClass(messageClass);
  c->Save();
  return c;
}

Variant StoreFacesTest::ClientItem(const std::string& entryId) {
  return Variant(client->Namespace()->GetItemFromID(entryId, StoreIdOf(entryId)));
}

Variant StoreFacesTest::CdoMessage(const std::string& entryId) {
  return CallMember(cdoSession, "GetMessage", {Variant(entryId)});
}

Variant StoreFacesTest::SafeItem(const std::string& entryId, const char* cls) {
  Variant safe(CreateObject(cls));
  LetMember(safe, "Item", CdoMessage(entryId));
  return safe;
}

std::string StoreFacesTest::StoreIdOf(const std::string& entryId) {
  return GetMember(CdoMessage(entryId), "StoreID").ToString();
}

mapi::MessagePtr StoreFacesTest::Stored(const std::string& entryId) {
  return store.profile->OpenMessage(mapi::FromHexId(entryId));
}

mapi::PropTag StoreFacesTest::MailboxNameTag(const std::string& name) {
  // The final false asks for a lookup only, so checking for a name does not itself map it.
  return store.mailbox->TagFromName(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, name), mapi::PT_UNSPECIFIED,
                                    false);
}

}  // namespace qv::runtime::test
