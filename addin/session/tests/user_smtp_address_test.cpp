/*
 * Checks how UserSmtpAddress settles on one address for the current user when its sources are
 * missing, contradictory or raise errors. Most cases are rows of a table: each row fills a
 * LadderSources, the ladder asks it, and the test compares both the address and whether the
 * start-up settings or the parameter had to be read. The helpers IsUsableAddress and
 * PrimaryProxyAddress are also tested directly. The last tests replace the scripted user with
 * Redemption's current user over a built MAPI profile, where the profile's user must be set before
 * the ladder is asked.
 */
#include "addin/session/user_smtp_address.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/shell/user_settings.h"
#include "platform/automation/error.h"
#include "platform/automation/progid.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/redemption/addressentry.h"

namespace qv::session {
namespace {

using runtime::test::FakeObject;

// The current user as the directory would give it; nullopt members cannot
// be read.
struct LadderUser {
  std::string type;
  // An empty string and nullopt are different cases: the first is read successfully and holds no
  // text, the second makes the read raise an error.
  std::optional<std::string> address;
  std::string name;
  // When empty, the Fields getter gives an Empty Variant and not an empty string, as for a
  // property that is not there.
  std::string smtpField;
  std::vector<std::string> proxies;  // none: the field is Empty
};

// The sources of one row; counts what the ladder asked.
class LadderSources : public UserAddressSources {
 public:
  std::optional<LadderUser> user;  // nullopt: the object cannot be made
  std::string location;
  bool online = true;
  // Makes OnLine raise instead of answering, whatever `online` says.
  bool onlineRaises = false;
  std::map<std::string, std::string> settings;
  std::string parameter;
  // The two counters show how far the ladder went. If both are still zero after a call, the
  // address came from the current user alone.
  int settingReads = 0;
  int parameterReads = 0;

  Variant CurrentUser() override {
    // Rows without a user still expect an address or an empty string, so the ladder has to catch
    // this error and go on to its other sources.
    if (!user) Raise(429, "Quorvel", "ActiveX component can't create object");
    auto fake = FakeObject::Make("SafeCurrentUser");
    // The getters run after this method has returned, so they work on a copy of the user and not
    // on a local or on the optional.
    const LadderUser u = *user;
    fake->With("Type", Variant(u.type)).With("Name", Variant(u.name));
    if (u.address) {
      fake->With("Address", Variant(*u.address));
    } else {
      // The error comes when Address is read, not when the object is made. Type, Name and Fields
      // of the same user stay readable.
      fake->WithGetter("Address", [](Args&) -> Variant { Raise(0x80004005, "Redemption", "No address"); });
    }
    // Fields is called with a property tag as its argument. A tag other than the two handled here,
    // or one whose value is missing, gives Empty.
    fake->WithGetter("Fields", [u](Args& a) -> Variant {
      const std::int32_t tag = a.at(0).ToLong();
      if (tag == kUserSmtpAddressTag) return u.smtpField.empty() ? Variant() : Variant(u.smtpField);
      if (tag == kUserProxyAddressesTag && !u.proxies.empty()) {
        SafeArray array;
        // One dimension counted from 0. Three proxies give lower {0}, count {3} and three data
        // entries in the order of the row, which matters because the scan looks for the first
        // match.
        array.lower = {0};
        array.count = {static_cast<long>(u.proxies.size())};
        for (const auto& p : u.proxies) array.data.emplace_back(p);
        return Variant(std::move(array));
      }
      return Variant();
    });
    return Variant(ObjectPtr(fake));
  }
  std::string StoreLocation() override { return location; }
  bool OnLine() override {
    if (onlineRaises) Raise(91, "Quorvel", "No clsCDO");
    return online;
  }
  std::string StartupSetting(const std::string& key) override {
    // Counted before the lookup, so asking for a setting that is not there is a read too.
    ++settingReads;
    auto it = settings.find(key);
    return it == settings.end() ? std::string() : it->second;
  }
  std::string SmtpAddressParameter() override {
    ++parameterReads;
    return parameter;
  }
};

constexpr const char* kLadderExchangePath = "/o=Corp/ou=First Site/cn=Recipients/cn=ann";

// With no arguments this is an Exchange user whose only address is the Exchange path, so an SMTP
// address has to come from a fallback.
LadderUser ExchangeUser(std::string smtpField = {}, std::vector<std::string> proxies = {}) {
  return LadderUser{"EX", std::string(kLadderExchangePath), "Ann Example", std::move(smtpField), std::move(proxies)};
}

// One case of the table. An empty text means that the source has nothing to give.
struct LadderRow {
  const char* what;
  std::optional<LadderUser> user;
  std::string location;
  bool online;
  std::string emailAddress;      // setting "EmailAddress"
  std::string emailAddressSmtp;  // setting "EmailAddressSMTP"
  std::string parameter;         // "SMTP Address"
  std::string expected;
  // Also true where the fallbacks were asked and gave nothing, as in the row without any source.
  bool fallbacksRead;            // settings or the parameter were asked
};

const std::vector<LadderRow>& LadderRows() {
  static const std::vector<LadderRow> rows = {
      {"online Exchange user with an SMTP property", ExchangeUser("ann@corp.test"), "Exch-Online", true,
       "", "kept@corp.test", "param@corp.test", "ann@corp.test", false},
      {"Exchange user without the property: the primary proxy, not the secondary before it",
       ExchangeUser("", {"X500:/o=Old/cn=ann", "smtp:second@corp.test", "SMTP:primary@corp.test"}),
       "Mailbox-Online", true, "", "", "param@corp.test", "primary@corp.test", false},
      {"Internet-only profile", LadderUser{"SMTP", std::string("pop@isp.test"), "Pop User", "", {}}, "PST-Online",
       true, "", "", "param@corp.test", "pop@isp.test", false},
      {"offline Exchange user remembered in another letter case", ExchangeUser(), "Exch-Offline", false,
       "/O=CORP/OU=FIRST SITE/CN=RECIPIENTS/CN=ANN", "ann@corp.test", "param@corp.test", "ann@corp.test", true},
      {"offline Exchange user not remembered: the parameter", ExchangeUser("", {"smtp:second@corp.test"}),
       "Exch-Offline", false, "/o=Corp/cn=someone else", "other@corp.test", "param@corp.test", "param@corp.test",
       true},
      {"offline Exchange user not remembered with an SMTP property that is no address", ExchangeUser("ann@localhost"),
       "exch-offline", false, "", "kept@corp.test", "param@corp.test", "ann@localhost", true},
      {"personal store offline whose sources give an Exchange address",
       ExchangeUser("/o=Corp/ou=First Site/cn=Recipients/cn=ann"), "PST-Offline", false, "", "kept@corp.test",
       "param@corp.test", "kept@corp.test", true},
      {"personal store offline without any address: the remembered one",
       LadderUser{"SMTP", std::string(""), "Someone", "", {}}, "PST-Offline", false, "", "kept@corp.test",
       "param@corp.test", "kept@corp.test", true},
      {"online without an address: the parameter", ExchangeUser(), "Mailbox-Online", true, "", "kept@corp.test",
       "param@corp.test", "param@corp.test", true},
      {"the user's name when it is an address, in lower case",
       LadderUser{"EX", std::string(kLadderExchangePath), "Ann@Corp.Test", "", {}}, "Mailbox-Online", true, "", "",
       "", "ann@corp.test", true},
      {"offline, nothing remembered: the user's own address in lower case",
       LadderUser{"X400", std::string("C=GB;A=Corp;S=Ann"), "Ann", "", {}}, "Mailbox-Offline", false, "", "", "",
       "c=gb;a=corp;s=ann", true},
      {"a mailbox offline reads no remembered address: the own one in lower case",
       LadderUser{"X400", std::string("C=GB;S=Ann"), "Ann", "", {}}, "Mailbox-Offline", false, "c=gb;s=ann",
       "ann@corp.test", "", "c=gb;s=ann", true},
      {"no current user, offline Exchange: the remembered address", std::nullopt, "Exch-Offline", false, "",
       "kept@corp.test", "param@corp.test", "kept@corp.test", true},
      {"no current user online: the parameter", std::nullopt, "Exch-Online", true, "", "kept@corp.test",
       "param@corp.test", "param@corp.test", true},
      {"no source at all", std::nullopt, "", true, "", "", "", "", true},
      {"an address that cannot be read counts as the remembered one",
       LadderUser{"EX", std::nullopt, "Ann", "", {}}, "Exch-Offline", false, "/o=Corp/cn=ann", "ann@corp.test",
       "param@corp.test", "ann@corp.test", true},
  };
  return rows;
}

class UserSmtpAddressLadderTest : public ::testing::TestWithParam<LadderRow> {
 protected:
  modQVL::ExecutionLog tracer;
};

TEST_P(UserSmtpAddressLadderTest, GivesTheFirstSourceThatAnswers) {
  const LadderRow& row = GetParam();
  LadderSources sources;
  sources.user = row.user;
  sources.location = row.location;
  sources.online = row.online;
  // An empty cell adds no key, so the row describes a setting that is absent. StartupSetting
  // answers it with an empty string.
  if (!row.emailAddress.empty()) sources.settings[shell::setting::kEmailAddress] = row.emailAddress;
  if (!row.emailAddressSmtp.empty()) sources.settings[shell::setting::kEmailAddressSMTP] = row.emailAddressSmtp;
  sources.parameter = row.parameter;
  UserSmtpAddress ladder(sources, tracer);

  EXPECT_EQ(ladder.GetUserSMTPAddress(), row.expected) << row.what;
  // Has to follow the call above, because the ladder reads its sources while it works. One read of
  // either kind is enough; the row does not say which.
  EXPECT_EQ(sources.settingReads + sources.parameterReads > 0, row.fallbacksRead) << row.what;
}

// Makes a separate test of each row. By default GoogleTest only numbers them, which is why the
// assertions print the row's `what`.
INSTANTIATE_TEST_SUITE_P(Sources, UserSmtpAddressLadderTest, ::testing::ValuesIn(LadderRows()));

// The location says online, but the state itself raises an error. The error must not reach the
// caller, and the result is the user's own X400 address in lower case, as in the table's offline
// mailbox rows.
TEST(UserSmtpAddressTest, AnOnlineStateThatCannotBeReadCountsAsOffline) {
  modQVL::ExecutionLog tracer;
  LadderSources sources;
  sources.user = LadderUser{"X400", std::string("C=GB;S=Ann"), "Ann", "", {}};
  sources.location = "Mailbox-Online";
  sources.onlineRaises = true;
  UserSmtpAddress ladder(sources, tracer);
  EXPECT_EQ(ladder.UserSMTPAddress(), "c=gb;s=ann");
}

struct UsableRow {
  const char* text;
  bool usable;
};

// The accepted texts have an "@" and a dot after it. "ann@localhost" lacks the dot and
// "ann.corp.test" the "@", while the two Exchange paths have both and are refused all the same.
TEST(UserSmtpAddressTest, UsableAddresses) {
  const UsableRow rows[] = {{"ann@corp.test", true}, {"a@b.c", true},          {"ann@localhost", false},
                            {"", false},             {"ann.corp.test", false}, {"/o=Corp/cn=ann@corp.test", false},
                            {"ANN@CORP.TEST/CN=X", false}};
  for (const auto& row : rows) EXPECT_EQ(IsUsableAddress(row.text), row.usable) << row.text;
}

// Builds the same zero-based array as the Fields getter above, with the entries in the order
// given.
Variant UserAddressArray(std::vector<std::string> entries) {
  SafeArray array;
  array.lower = {0};
  array.count = {static_cast<long>(entries.size())};
  for (auto& e : entries) array.data.emplace_back(std::move(e));
  return Variant(std::move(array));
}

TEST(UserSmtpAddressTest, TheProxyScanTakesTheFirstUpperCasePrefix) {
  EXPECT_EQ(PrimaryProxyAddress(Variant("SMTP:ann@corp.test")), "");
  EXPECT_EQ(PrimaryProxyAddress(Variant()), "");
  EXPECT_EQ(PrimaryProxyAddress(UserAddressArray({"smtp:a@corp.test", "Smtp:b@corp.test"})), "");
  EXPECT_EQ(PrimaryProxyAddress(UserAddressArray({"X400:c=gb", "SMTP:ann@corp.test", "SMTP:bob@corp.test"})),
            "ann@corp.test");
  EXPECT_EQ(PrimaryProxyAddress(UserAddressArray({"SMTP:"})), "");
}

// The session's current user is Redemption's, over the profile's user.
class UserSmtpAddressProfileTest : public ::testing::Test {
 protected:
  // Must stay declared before `currentUser`, whose initialiser copies the profile pointer out of
  // it. Members are initialised in the order of declaration.
  mapi::testing::StoreFixture fixture = mapi::testing::StoreBuilder().Build();
  // While this member lives, creating "Redemption.SafeCurrentUser" gives an object over the
  // fixture's own profile. The pointer is shared, so a user set later by a test is the one found.
  ScopedProgId currentUser{"Redemption.SafeCurrentUser", [p = fixture.profile] {
                             return ObjectPtr(std::make_shared<redemption::SafeCurrentUser>([p] { return p; }));
                           }};
  modQVL::ExecutionLog tracer;
};

// The ladder over Redemption's current user of the profile, as the session
// makes it; the other sources answer as an online mailbox would.
struct ProfileUserSources : public UserAddressSources {
  Variant CurrentUser() override { return Variant(CreateObject("Redemption.SafeCurrentUser")); }
  std::string StoreLocation() override { return "Mailbox-Online"; }
  bool OnLine() override { return true; }
  // With no setting and no parameter to fall back on, an expected address can only come from the
  // profile's user.
  std::string StartupSetting(const std::string&) override { return {}; }
  std::string SmtpAddressParameter() override { return {}; }
};

TEST_F(UserSmtpAddressProfileTest, AnExchangeUserOfTheProfileGivesTheSmtpProperty) {
  fixture.profile->SetCurrentUser(mapi::AddressEntry::Exchange("Ann Example", "ann", "ann@corp.test"));
  ProfileUserSources sources;
  UserSmtpAddress ladder(sources, tracer);
  EXPECT_EQ(ladder.GetUserSMTPAddress(), "ann@corp.test");
}

TEST_F(UserSmtpAddressProfileTest, AnExchangeUserWithoutTheSmtpPropertyGivesThePrimaryProxy) {
  mapi::AddressEntry user = mapi::AddressEntry::Exchange("Ann Example", "ann", "");
  user.smtp.clear();
  // With the SMTP property cleared, the proxies are the only source of an SMTP address. The old
  // one stands first, so taking the first entry regardless of its prefix would fail the test.
  user.proxies = {"smtp:old@corp.test", "SMTP:ann@corp.test"};
  fixture.profile->SetCurrentUser(user);
  ProfileUserSources sources;
  UserSmtpAddress ladder(sources, tracer);
  EXPECT_EQ(ladder.GetUserSMTPAddress(), "ann@corp.test");
}

}  // namespace
}  // namespace qv::session
