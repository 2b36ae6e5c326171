#include "addin/stores/test_support/store_session_fixture.h"

#include <fstream>

#include "addin/runtime/error_report.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/application.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/redemption/redemption.h"

namespace qv::stores::test {

// An empty title is filled in for the caller too, since it is passed by reference, and the box is
// recorded with the filled title. Answers are used up in order: a queue of 6, 7 gives 6, 7, then
// 0.
std::int32_t RecordingBoxes::Show(const std::string& prompt, std::int32_t buttons, std::string& title) {
  if (title.empty()) title = runtime::kProductTitle;
  shown.push_back({prompt, buttons, title});
  if (answers.empty()) return 0;
  auto answer = answers.front();
  answers.pop_front();
  return answer;
}

// With `resolveIt` false nothing asks for resolution, so the recipient comes back only if it
// already says it is resolved; otherwise the result is Nothing.
Variant FakeStoreNeighbours::ResolveRecipient(const std::string& nameOrAddress, bool resolveIt) {
  ++calls["ResolveRecipient"];
  if (resolve) return resolve(nameOrAddress, resolveIt);
  Variant recipient = CallMember(MAPIUtils(objects_), "CreateRecipient", {Variant(nameOrAddress)});
  if (resolveIt) CallMember(recipient, "Resolve");
  return GetMember(recipient, "Resolved").ToBool() ? recipient : Variant::Nothing();
}

// Text that is not hex, or bytes that are no store id, give an empty string. The path is used only
// when the id has no distinguished name.
std::string FakeStoreNeighbours::DecodeHexAddress(const std::string& hexId) {
  ++calls["DecodeHexAddress"];
  if (decode) return decode(hexId);
  mapi::Bytes bytes;
  if (!mapi::TryFromHex(hexId, bytes)) return {};
  auto info = mapi::eid::ParseStoreId(bytes);
  if (!info) return {};
  return info->distinguishedName.empty() ? info->path : info->distinguishedName;
}

Variant FakeStoreNeighbours::SafeItem(const Variant& item, bool& save) {
  ++calls["SafeItem"];
  if (safeItem) return safeItem(item, save);
  const std::string typeName = TypeNameOf(item);
  // A MailItem becomes "Redemption.SafeMailItem"; a MAPIFolder is the exception, as its ProgID has
  // no "Safe" prefix. This default leaves `save` as the caller set it.
  Variant safe(CreateObject(typeName == "MAPIFolder" ? std::string("Redemption.MAPIFolder") : "Redemption.Safe" + typeName));
  LetMember(safe, "Item", item);
  return safe;
}

std::string FakeStoreNeighbours::SearchKey(const Variant& item) {
  ++calls["SearchKey"];
  if (searchKey) return searchKey(item);
  Variant utils = MAPIUtils(objects_);
  return CallMember(utils, "HrArrToString", {CallMember(utils, "HrGetOneProp", {item, Variant::Long(tag::kSearchKey)})})
      .ToString();
}

Variant FakeStoreNeighbours::FindMessageByKeyField(const std::string& keyField, const std::string& keyValue,
                                                   const Variant& folder, bool returnAsOutlookItem, bool hidden) {
  ++calls["FindMessageByKeyField"];
  if (findByKey) return findByKey(keyField, keyValue, folder, returnAsOutlookItem, hidden);
  Variant cdoFolder = folder;
  // Only a CDO folder has the type name "Folder"; another folder is reopened in the CDO session by
  // its two ids, so that the search below has CDO collections to walk.
  if (TypeNameOf(folder) != "Folder") {
    cdoFolder = CallMember(CdoSession(objects_), "GetFolder", {GetMember(folder, "EntryID"), GetMember(folder, "StoreID")});
  }
  Variant messages = GetMember(cdoFolder, hidden ? "HiddenMessages" : "Messages");
  const std::int32_t count = GetMember(messages, "Count").ToLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    Variant m = CallMember(messages, "Item", {Variant::Long(i)});
    std::string value;
    // A message without the field leaves `value` empty instead of ending the search, so an empty
    // `keyValue` matches the first such message. `keyField` has to be the tag in decimal, as stol
    // reads base 10.
    Try([&] { value = GetMember(CallMember(m, "Fields", {Variant::Long(std::stol(keyField))}), "Value").ToString(); });
    if (vb::LCase(value) != vb::LCase(keyValue)) continue;
    if (!returnAsOutlookItem) return m;
    return CallMember(NameSpaceOf(objects_), "GetItemFromID", {GetMember(m, "ID"), GetMember(m, "StoreID")});
  }
  return Variant::Nothing();
}

StoreSessionTest::StoreSessionTest() = default;
StoreSessionTest::~StoreSessionTest() = default;

void StoreSessionTest::SetUp() {
  store = laidStores ? std::move(*laidStores) : mapi::testing::CopyOfBuiltStores();
  // Moving out of an optional leaves it engaged, so without the reset the next SetUp would take
  // the emptied stores again.
  laidStores.reset();
  cdo::RegisterProgIds(store.profile);
  redemption::RegisterProgIds(store.profile);
  general = runtime::test::FakeGeneral::Make();
  general->With("QuorvelFolder", Variant::Nothing()).With("SetupAs", Variant(""));
  objects.General = general;
  StartClient("11.0");
  cdo = CreateCDO(context, classes);
}

// Both references to the clsCDO are dropped while the client still exists, and Application before
// the client itself. The ProgID registry is shared by the whole process, so names left in it would
// reach the next test.
void StoreSessionTest::TearDown() {
  objects.CDO = nullptr;
  cdo.reset();
  objects.Application = Variant::Nothing();
  client.reset();
  ProgIdRegistry::Instance().Unregister("MAPI.Session");
  ProgIdRegistry::Instance().Unregister("MSExchange.ACLObject");
  ProgIdRegistry::Instance().Unregister("MSExchange.ACE");
  for (const auto& id : redemption::ProgIds()) ProgIdRegistry::Instance().Unregister(id);
}

void StoreSessionTest::StartClient(const std::string& version) {
  outlook::SessionOptions options;
  options.version = version;
  client = outlook::Session::Create(store.profile, options);
  objects.Application = Variant(client->App());
}

void StoreSessionTest::LogOn() {
  // A fatal assertion leaves only this function; the calling test runs on unless it checks for the
  // failure itself.
  ASSERT_TRUE(cdo->Logon()) << (boxes.shown.empty() ? std::string("no box") : boxes.shown.back().prompt);
}

Variant StoreSessionTest::OutlookFolder(const mapi::FolderPtr& folder) { return Variant(client->WrapFolder(folder)); }

Variant StoreSessionTest::CdoFolder(const mapi::FolderPtr& folder) {
  return CallMember(CdoSession(objects), "GetFolder",
                    {Variant(mapi::ToHex(folder->EntryId())), Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
}

Variant StoreSessionTest::InfoStoreOf(const mapi::StorePtr& s) {
  return CallMember(CdoSession(objects), "GetInfoStore", {Variant(mapi::ToHex(s->EntryId()))});
}

Variant StoreSessionTest::DefaultFolder(std::int32_t outlookType) {
  return CallMember(Variant(client->Namespace()), "GetDefaultFolder", {Variant::Long(outlookType)});
}

Variant StoreSessionTest::SavedItem(const mapi::FolderPtr& folder, const std::string& subject,
                                    const std::string& messageClass) {
  auto message = mapi::testing::AddMessage(*folder, subject, messageClass);
  return Variant(client->WrapMessage(message));
}

std::vector<std::string> StoreSessionTest::ErrorLogLines() const {
  std::vector<std::string> lines;
  // A missing log fails to open, the first getline then fails, and the list stays empty.
  std::ifstream in(modQVL::SystemErrorLogPath());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace qv::stores::test
