// The folder user-field reader: numbers and names out of hexadecimal text,
// the walk over PR_USERFIELDS values of every shape met (the mail client's
// own, a list without its end record, the mail-client layer's), and the
// lookup through the store's three faces.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "addin/runtime/folder_user_fields.h"
#include "addin/runtime/hex_text.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/userprops.h"
#include "platform/redemption/redemption.h"

namespace qv::runtime::test {
namespace {

using modQVL::UserFieldDefinition;
using Fields = std::vector<UserFieldDefinition>;

// ----- building values -----

struct Record {
  std::uint32_t type;  // all four bytes as stored
  std::string name;    // ANSI bytes
  std::uint16_t units = 0;  // W, the two-byte units after the block
};

// Lowest byte first whatever the machine's own order: 0x80000007 becomes 07 00 00 80.
void Put32(mapi::Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(mapi::Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// One record as the mail client lays it out: the name, then 38 bytes (the
// property set, the capability flags, four words of settings, W), then W
// two-byte units (a formula).
void PutRecord(mapi::Bytes& b, const Record& r, bool wide = false) {
  Put32(b, r.type);
  if (wide) {
    // The length counts characters, not bytes: "Due" is written as 3 in both forms, though its
    // wide form takes six bytes.
    Put16(b, static_cast<std::uint16_t>(r.name.size()));
    // Without the cast to unsigned char a name byte such as E9 could be sign-extended to FFE9
    // where char is signed; with it the unit is 00E9.
    for (char c : r.name) Put16(b, static_cast<unsigned char>(c));
  } else {
    Put16(b, static_cast<std::uint16_t>(r.name.size()));
    b.insert(b.end(), r.name.begin(), r.name.end());
  }
  const auto& set = mapi::psets::PS_PUBLIC_STRINGS.bytes;
  // The end record has type 0 and no name. Its 36 zero bytes take the place of the 16-byte set,
  // the four flag bytes and the 16 bytes of settings, so with W the block is 38 bytes long here
  // too.
  if (r.type == 0 && r.name.empty()) {
    b.insert(b.end(), 36, 0);
  } else {
    b.insert(b.end(), set.begin(), set.end());
    Put32(b, 0x80000007);
    b.insert(b.end(), 16, 0);
  }
  Put16(b, r.units);
  // The units run through the letters A to Z and start over, so a walk that lands inside a formula
  // meets bytes that are not zero.
  for (std::uint16_t i = 0; i < r.units; ++i) Put16(b, static_cast<std::uint16_t>('A' + i % 26));
}

// The count is written as given and not taken from the records, so a case can state one that is
// too small or too large for what follows.
mapi::Bytes Value(std::uint32_t count, const std::vector<Record>& records) {
  mapi::Bytes b;
  Put32(b, count);
  for (const auto& r : records) PutRecord(b, r);
  return b;
}

// The mail client's own value: the ANSI list closed by an end record (and
// counted with it), then the same list again in UTF-16.
mapi::Bytes ClientValue(const std::vector<Record>& fields) {
  mapi::Bytes b;
  for (bool wide : {false, true}) {
    // One more than the fields, for the end record: two fields give a count of 3, in the ANSI list
    // and in the UTF-16 list alike.
    Put32(b, static_cast<std::uint32_t>(fields.size() + 1));
    for (const auto& r : fields) PutRecord(b, r, wide);
    PutRecord(b, Record{0, ""}, wide);
  }
  return b;
}

std::string Hex(const mapi::Bytes& b) { return mapi::ToHex(b); }

// ----- numbers and names out of hexadecimal text -----

class HexTextTest : public RuntimeTest {};

TEST_F(HexTextTest, ReverseHexToNumReadsLittleEndianValues) {
  // Pairs are bytes, the lowest first: "3412" is 0x34 then 0x12, so 0x1234. A lone last digit is a
  // byte of its own, so "123" is 0x12 + 0x3 * 256 = 0x312. Four bytes fill a signed Long, which
  // makes "FFFFFFFF" -1, while "FFFF" stays 65535. Text that is no number, or longer than eight
  // digits, gives 0.
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"0A000000", 10},  {"3412", 0x1234}, {"", 0},        {"FF", 255},       {"FFFF", 65535},
      {"FFFFFFFF", -1},  {"78563412", 0x12345678},         {"123", 0x312},    {"0a00", 10},
      {"ZZ", 0},         {"0A00000000", 0},                 {"00000080", std::int32_t(0x80000000)},
  };
  for (const auto& [hex, number] : cases) {
    SCOPED_TRACE(hex);
    Variant v = modQVL::ReverseHexToNum(tracer, hex);
    // Checked apart from the number, because ToLong converts and would hide a result of another
    // type.
    EXPECT_EQ(v.Type(), VarType::Long);
    EXPECT_EQ(v.ToLong(), number);
  }
}

TEST_F(HexTextTest, BinaryToTextReadsOneAnsiCharacterPerPair) {
  // The bytes are ANSI and the result is UTF-8, so the single byte E9 comes back as two bytes and
  // 80, the euro sign, as three. A pair with a bad digit adds nothing ("4G41" leaves "A"), and a
  // lone last digit counts as a byte ("414" is 41, then 04).
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"537461747573", "Status"}, {"E9", "\xC3\xA9"}, {"80", "\xE2\x82\xAC"}, {"", ""}, {"4G41", "A"}, {"414", "A\x04"},
  };
  for (const auto& [hex, text] : cases) {
    SCOPED_TRACE(hex);
    EXPECT_EQ(modQVL::BinaryToText(tracer, hex), text);
  }
}

// ----- the walk over a value -----

struct WalkCase {
  const char* name;
  std::string hex;
  Fields fields;
};

TEST_F(HexTextTest, EveryRecordOfTheValueIsRead) {
  const Record status{1, "Status"}, due{5, "Due"}, order{1, "OrderStatus"};
  mapi::Bytes cut = Value(2, {status, due});
  // The value ends with the 38-byte block of "Due", which has no formula units. Taking off that
  // block and two more bytes leaves just the "D", while the length before it still says 3. This
  // holds only as long as "Due" is the last record and its W is 0.
  cut.resize(cut.size() - 38 - 2);  // into the second name
  // The walk ends at the count, at the end record or where the bytes run out, whichever comes
  // first. The client's value for two fields counts 3 and goes on with the UTF-16 list, yet each
  // field is expected once. W must be read as two bytes: 300 is stored as 2C 01, and taking the
  // first byte alone would skip 44 units and land inside the formula. Of the type just the lowest
  // byte is used, so 0xFFFFFF05 reads as 5.
  const std::vector<WalkCase> cases = {
      {"an empty value", "", {}},
      {"count 0", Hex(Value(0, {status})), {}},
      {"count 1 holding only the end record", Hex(ClientValue({})), {}},
      {"the mail client's own value", Hex(ClientValue({status, due})), {{"Status", 1}, {"Due", 5}}},
      {"count 1, one field, no end record", Hex(Value(1, {status})), {{"Status", 1}}},
      {"count 2, the last record too", Hex(Value(2, {status, due})), {{"Status", 1}, {"Due", 5}}},
      {"count 3, three fields", Hex(Value(3, {status, due, order})), {{"Status", 1}, {"Due", 5}, {"OrderStatus", 1}}},
      {"a count beyond the value", Hex(Value(9, {status, due})), {{"Status", 1}, {"Due", 5}}},
      {"cut inside a name", Hex(cut), {{"Status", 1}}},
      {"W 0: the next record right after the block", Hex(Value(2, {{1, "A", 0}, {3, "B"}})), {{"A", 1}, {"B", 3}}},
      {"W 3: six bytes skipped", Hex(Value(2, {{1, "A", 3}, {3, "B"}})), {{"A", 1}, {"B", 3}}},
      {"W 300: a long formula", Hex(Value(2, {{18, "Total", 300}, {3, "B"}})), {{"Total", 18}, {"B", 3}}},
      {"only the type's first byte counts", Hex(Value(1, {{0xFFFFFF05, "Due"}})), {{"Due", 5}}},
      {"a name byte E9", Hex(Value(1, {{1, "Caf\xE9"}})), {{"Caf\xC3\xA9", 1}}},
      {"lower-case digits", vb::LCase(Hex(Value(1, {status}))), {{"Status", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(modQVL::ParseUserFields(tracer, c.hex), c.fields);
  }
}

TEST_F(HexTextTest, TheWalkPumpsOnceAfterEachRecord) {
  std::vector<std::uint64_t> passes;
  // The hook holds the local vector by reference, so it has to be removed before the test ends.
  auto hook = env.Loop().AddPumpHook([&](std::uint64_t n) { passes.push_back(n); });
  modQVL::ParseUserFields(tracer, Hex(ClientValue({{1, "A"}, {1, "B"}, {1, "C"}})));
  env.Loop().RemovePumpHook(hook);
  // The value counts four records, three fields and the end record; the end record brings no pass
  // of its own.
  EXPECT_EQ(passes.size(), 3u);
}

// ----- through the store -----

class FolderUserFieldsTest : public RuntimeTest {
 protected:
  FakeClientFolders folders;
  // Members are built in the order they are declared, so folders comes before the reader that is
  // given it. The tests change the translator, the folder directory and objects.CDO after this
  // point and expect the reader to follow, so it must work on these very objects and not on
  // copies.
  modQVL::FolderUserFields reader{objects, folders, translator, tracer};
  mapi::testing::StoreFixture store;
  std::shared_ptr<outlook::Session> client;
  Variant cdoSession;

  // The ProgIDs are registered against the store's profile first, because CreateObject finds
  // "MAPI.Session" by that name. The session is logged on before it is placed in the CDO object
  // that the reader gets its session from.
  void SetUp() override {
    store = mapi::testing::StoreBuilder().Build();
    cdo::RegisterProgIds(store.profile);
    redemption::RegisterProgIds(store.profile);
    client = outlook::Session::Create(store.profile);
    cdoSession = Variant(CreateObject("MAPI.Session"));
    CallMember(cdoSession, "Logon");
    auto cdo = FakeCdo::Make();
    cdo->With("Session", cdoSession);
    objects.CDO = cdo;
  }
  void TearDown() override {
    client.reset();
    // The registry is shared by the whole process, so entries left in it would outlast this
    // fixture's store and be met by later tests.
    auto& registry = ProgIdRegistry::Instance();
    registry.Unregister("MAPI.Session");
    for (const auto& id : redemption::ProgIds()) registry.Unregister(id);
  }

  // Opens the stored folder anew through the CDO session, by the hexadecimal IDs of folder and
  // store, so the reader gets a CDO object and not the MAPI folder the test wrote to.
  Variant CdoFolder(const mapi::Folder& folder) {
    return CallMember(cdoSession, "GetFolder",
                      {Variant(mapi::ToHex(folder.EntryId())), Variant(mapi::ToHex(folder.GetStore()->EntryId()))});
  }
  // A hidden message of the class with the value (none when `value` is null).
  void Definitions(mapi::Folder& folder, const std::string& messageClass, const mapi::Bytes* value) {
    auto m = folder.CreateMessage(true);
    m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(messageClass));
    m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(messageClass));
    // With a null value the property is not set at all, which is a different case from a value of
    // zero length.
    if (value) m->Set(mapi::tags::PR_USERFIELDS, mapi::PropValue::Binary(*value));
    // The reader comes in through another session, and a MAPI message's changes are not visible to
    // others until they are saved.
    m->SaveChanges();
  }
  std::string List(const Variant& folder, bool withTypes, const std::string& prefix = "") {
    return reader.GetUserDefinedFields(folder, withTypes, prefix);
  }
};

TEST_F(FolderUserFieldsTest, TheListHasOneEntryPerFieldWithPrefixAndType) {
  auto& folder = *store.System(mapi::testing::StoreBuilder::SystemFolderNames().at(0));
  // Added ahead of the definitions, so a reader that took the first hidden message without looking
  // at its class would fail.
  mapi::testing::AddMessage(folder, "Some other hidden message", "IPM.Microsoft.FolderDesign.NamedView", true);
  const auto value = ClientValue({{1, "Status"}, {5, "Due"}});
  Definitions(folder, "IPC.MS.REN.USERFIELDS", &value);
  auto cdoFolder = CdoFolder(folder);
  // A variable and not a literal, so that the check after the call can see whether the reader
  // changed it.
  bool withTypes = true;
  EXPECT_EQ(reader.GetUserDefinedFields(cdoFolder, withTypes, "X"), "|XStatus:1|XDue:5");
  EXPECT_TRUE(withTypes) << "the switch is only read";
  EXPECT_EQ(List(cdoFolder, true), "|Status:1|Due:5");
  EXPECT_EQ(List(cdoFolder, false), "|Status|Due");
}

TEST_F(FolderUserFieldsTest, NoDefinitionsGiveTheEmptyList) {
  // Three ways to have no definitions: no hidden message, a message whose class differs in case,
  // and one of the right class without the value. Each must read as an empty list and not as an
  // error.
  const auto names = mapi::testing::StoreBuilder::SystemFolderNames();
  auto& plain = *store.System(names.at(1));
  auto& otherCase = *store.System(names.at(2));
  auto& noValue = *store.System(names.at(3));
  const auto value = ClientValue({{1, "Status"}});
  Definitions(otherCase, "ipc.ms.ren.userfields", &value);  // the class compares with case
  Definitions(noValue, "IPC.MS.REN.USERFIELDS", nullptr);
  for (auto* folder : {&plain, &otherCase, &noValue}) {
    SCOPED_TRACE(folder->Name());
    EXPECT_EQ(List(CdoFolder(*folder), true), "");
    EXPECT_FALSE(reader.FolderFieldExists(CdoFolder(*folder), "Status"));
  }
  EXPECT_EQ(List(Variant::Nothing(), true), "") << "no folder at all";
  // CdoFolder uses the session the fixture keeps, so a folder can still be opened with this null.
  // It stands last because nothing in the test puts the CDO object back.
  objects.CDO = nullptr;  // before the store session logs on
  EXPECT_EQ(List(CdoFolder(otherCase), true), "");
}

TEST_F(FolderUserFieldsTest, TheMessageClassIsLookedUpAsTranslated) {
  // Both messages lie in the same folder, so the field that comes back tells which class was asked
  // for. Any other text passes through unchanged.
  translator.translate = [](const std::string& text) {
    return text == "IPC.MS.REN.USERFIELDS" ? std::string("IPC.MS.REN.USERFIELDS.Local") : text;
  };
  auto& folder = *store.System(mapi::testing::StoreBuilder::SystemFolderNames().at(0));
  const auto ignored = ClientValue({{1, "Ignored"}});
  const auto used = ClientValue({{1, "Used"}});
  Definitions(folder, "IPC.MS.REN.USERFIELDS", &ignored);
  Definitions(folder, "IPC.MS.REN.USERFIELDS.Local", &used);
  EXPECT_EQ(List(CdoFolder(folder), false), "|Used");
}

TEST_F(FolderUserFieldsTest, FieldsAddedThroughTheMailClientAreReadToTheLast) {
  auto contact = client->App()->CreateItem(outlook::olContactItem);
  // The third argument adds the field to the folder's list as well as to the item, so the reader
  // finds it although the contact is never saved.
  contact->UserProps()->Add("qvStatus", outlook::olText, true, 0);
  contact->UserProps()->Add("qvDue", outlook::olDateTime, true, 0);
  contact->UserProps()->Add("OrderStatus", outlook::olText, true, 0);
  auto folder = outlook::DefaultFolder(*client, outlook::olFolderContacts);
  // The last field must appear like the others, and the order is the one in which the fields were
  // added.
  EXPECT_EQ(List(CdoFolder(*folder), true), "|qvStatus:1|qvDue:5|OrderStatus:1");
}

TEST_F(FolderUserFieldsTest, FolderFieldExistsMatchesWholeNamesInAnyCase) {
  auto contact = client->App()->CreateItem(outlook::olContactItem);
  contact->UserProps()->Add("OrderStatus", outlook::olText, true, 0);
  contact->UserProps()->Add("qvDue", outlook::olDateTime, true, 0);
  auto folder = outlook::DefaultFolder(*client, outlook::olFolderContacts);
  // The mail client's folder object goes through the folder directory to its CDO folder.
  Variant clientFolder = CallMember(Variant(client->Namespace()), "GetDefaultFolder", {Variant(outlook::olFolderContacts)});
  // Each name is asked once with a CDO folder and once with the client's folder. Eight names make
  // sixteen lookups but just eight conversions; a higher count would mean CDO folders are
  // converted too.
  int conversions = 0;
  folders.cdoFolderOf = [&](const Variant& given) {
    ++conversions;
    return CallMember(cdoSession, "GetFolder", {GetMember(given, "EntryID"), GetMember(given, "StoreID")});
  };
  // "Status" and "Order" are the tail and head of "OrderStatus", so a plain substring search would
  // wrongly find them. "qvDue|" and "OrderStatus:1" try the list's own separators, which must not
  // match as part of a name.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"OrderStatus", true}, {"orderSTATUS", true}, {"qvDue", true}, {"Status", false},
      {"Order", false},      {"qvDue|", false},     {"", false},     {"OrderStatus:1", false},
  };
  for (const auto& [name, exists] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(reader.FolderFieldExists(CdoFolder(*folder), name), exists);
    EXPECT_EQ(reader.FolderFieldExists(clientFolder, name), exists);
  }
  EXPECT_EQ(conversions, static_cast<int>(cases.size())) << "only the mail client's folder is converted";
}

TEST_F(FolderUserFieldsTest, TheReaderIsTraced) {
  auto& folder = *store.System(mapi::testing::StoreBuilder::SystemFolderNames().at(0));
  const auto value = ClientValue({{1, "Status"}});
  Definitions(folder, "IPC.MS.REN.USERFIELDS", &value);
  auto cdoFolder = CdoFolder(folder);
  // Switched on after the folder is set up, so the log starts with the reader's own first line.
  tracer.LoggingOn = true;
  reader.FolderFieldExists(cdoFolder, "Status");
  auto lines = LogLines();
  // Stops the test on a short log, since the checks below index the second line from both ends.
  ASSERT_GE(lines.size(), 4u);
  auto has = [](const std::string& line, const char* procedure, const char* step) {
    // The procedure is matched from the tab before it, as padding may follow it, while the step
    // must be the whole text after the last tab.
    return line.find(std::string("\t") + procedure) != std::string::npos &&
           line.substr(line.rfind('\t') + 1) == step;
  };
  // The calls nest: FolderFieldExists opens first and closes last, with GetUserDefinedFields
  // directly inside it at both ends.
  EXPECT_TRUE(has(lines.front(), "FolderFieldExists", "Initialize"));
  EXPECT_TRUE(has(lines[1], "GetUserDefinedFields", "Initialize"));
  EXPECT_TRUE(has(lines[lines.size() - 2], "GetUserDefinedFields", "Terminate"));
  EXPECT_TRUE(has(lines.back(), "FolderFieldExists", "Terminate"));
  // The helpers are looked for anywhere between, since how often they run depends on the value
  // being read.
  bool readNumbers = false, readNames = false;
  for (const auto& line : lines) {
    readNumbers = readNumbers || has(line, "ReverseHexToNum", "Initialize");
    readNames = readNames || has(line, "BinaryToText", "Initialize");
  }
  EXPECT_TRUE(readNumbers && readNames);
}

}  // namespace
}  // namespace qv::runtime::test
