/*
 * Works out the running user's Internet mail address by trying several sources in turn.
 * GetUserSMTPAddress asks the current-user object first and returns at once when that address
 * passes IsUsableAddress. Otherwise the store location and the online state decide between the
 * remembered settings and the directory, and from the system parameter on, each step runs only
 * while the result is still empty. The session's sources may raise, for instance before their
 * objects are made, because the ladder wraps each call and carries on with a fallback value.
 */
#include "addin/session/user_smtp_address.h"

#include <optional>

#include "addin/parameters/parameter_store.h"
#include "addin/runtime/trace_execution.h"
#include "addin/shell/cls_general.h"
#include "addin/shell/user_settings.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

namespace {

constexpr const char* kUserAddressCurrentUserProgId = "Redemption.SafeCurrentUser";

// A member of the current user as text; nothing when it cannot be read.
std::optional<std::string> UserAddressMember(const Variant& user, const char* member) {
  // Stays unset when the read or the conversion raises, which keeps an unreadable member apart
  // from an empty one; isRememberedUser depends on that difference.
  std::optional<std::string> text;
  Try([&] { text = GetMember(user, member).ToString(); });
  return text;
}

std::string UserAddressText(const Variant& user, const char* member) {
  return UserAddressMember(user, member).value_or(std::string());
}

Variant UserAddressField(const Variant& user, std::int32_t tag) {
  // A failed read gives an Empty variant, which UserAddressFieldText turns into "" and
  // PrimaryProxyAddress rejects as no array.
  return ValueOr([&] { return GetMember(user, "Fields", Args{Variant::Long(tag)}); }, Variant());
}

std::string UserAddressFieldText(const Variant& user, std::int32_t tag) {
  const Variant value = UserAddressField(user, tag);
  return ValueOr([&] { return value.IsEmpty() || value.IsNull() ? std::string() : value.ToString(); },
                 std::string());
}

std::string UserAddressSetting(UserAddressSources& sources, const char* key) {
  return ValueOr([&] { return sources.StartupSetting(key); }, std::string());
}

bool UserAddressContains(const std::string& text, const char* part) { return vb::InStr(text, part) > 0; }

}  // namespace

bool IsUsableAddress(const std::string& text) {
  return vb::Like(text, "*@*.*") && !vb::Like(vb::LCase(text), "*/cn*");
}

std::string PrimaryProxyAddress(const Variant& proxies) {
  if (!proxies.IsArray()) return {};
  for (const Variant& entry : proxies.AsArray().data) {
    const std::string text = ValueOr([&] { return entry.ToString(); }, std::string());
    if (text.compare(0, 5, "SMTP:") == 0) return text.substr(5);
  }
  return {};
}

std::string UserSmtpAddress::GetUserSMTPAddress() {
  modQVL::TraceScope trace(tracer_, "modQVL", "GetUserSMTPAddress");
  // Without a current user the type stays empty and the ladder goes on to the other sources.
  const Variant user = ValueOr([&] { return sources_.CurrentUser(); }, Variant::Nothing());
  const bool haveUser = user.IsObject() && !user.IsNothing();
  const std::string type = haveUser ? UserAddressText(user, "Type") : std::string();
  auto proxyScan = [&] { return PrimaryProxyAddress(UserAddressField(user, kUserProxyAddressesTag)); };
  // The directory's Internet address of the user, read once a call: an
  // Exchange user whose address is no usable one is asked it again below,
  // and each read goes to the address entry.
  std::optional<std::string> smtpField;
  auto userSmtpField = [&]() -> const std::string& {
    if (!smtpField) smtpField = UserAddressFieldText(user, kUserSmtpAddressTag);
    return *smtpField;
  };

  // The current user as the directory knows it.
  std::string result;
  if (haveUser) {
    if (type == "EX") {
      result = userSmtpField();
      if (result.empty()) result = proxyScan();
    } else {
      result = UserAddressText(user, "Address");
    }
  }
  // Being non-empty is not enough here: an Exchange path in the result sends the search on to the
  // steps below.
  if (IsUsableAddress(result)) return result;

  // An unreadable location becomes "" and so takes the directory branch below; an unreadable
  // online state counts as offline.
  const std::string location = ValueOr([&] { return sources_.StoreLocation(); }, std::string());
  const bool online = ValueOr([&] { return sources_.OnLine(); }, false);
  // The remembered Exchange address and its SMTP address, empty until read.
  std::string remembered;
  std::string rememberedSmtp;
  auto readRemembered = [&] {
    remembered = UserAddressSetting(sources_, shell::setting::kEmailAddress);
    rememberedSmtp = UserAddressSetting(sources_, shell::setting::kEmailAddressSMTP);
  };
  // The user's address is the remembered one; an address that cannot be read
  // counts as the remembered one.
  auto isRememberedUser = [&] {
    const std::optional<std::string> address = UserAddressMember(user, "Address");
    return !address || vb::StrComp(*address, remembered, vb::CompareMode::Text) == 0;
  };

  bool scanProxies = false;
  bool settled = false;
  // "Exch-Offline" is cut to "exch" and matches; "PST-Offline" gives "pst-" and goes to the other
  // branch.
  if (vb::Left(vb::LCase(location), 4) == "exch" && !online) {
    // Exchange offline: the directory cannot be asked.
    readRemembered();
    // The remembered address is used only for the same user, so that another user's stored address
    // is not handed out. readRemembered must run first, since the comparison uses what it fills
    // in.
    if (isRememberedUser()) result = rememberedSmtp;
    if (result.empty()) {
      result = userSmtpField();
      scanProxies = result.empty();
    }
    // An address found offline skips the proxy scan and the personal-store steps; only an empty
    // result goes on to them.
    settled = !scanProxies;
  } else {
    // This replaces the first result, even a non-empty one that was not usable.
    result = type == "SMTP" ? UserAddressText(user, "Address") : userSmtpField();
    scanProxies = result.empty();
  }
  if (!settled) {
    if (scanProxies && type != "SMTP") result = proxyScan();
    // A personal-store set-up offline cannot turn an Exchange address into
    // an Internet one: the remembered one stands in.
    if (UserAddressContains(vb::LCase(result), "/cn") && location == "PST-Offline") {
      readRemembered();
      result = rememberedSmtp;
    }
    // Unlike the exact test above, this one ignores case and accepts the words anywhere in the
    // location, but it only fills an empty result.
    if (result.empty() && UserAddressContains(vb::LCase(location), "pst-offline")) {
      rememberedSmtp = UserAddressSetting(sources_, shell::setting::kEmailAddressSMTP);
      result = rememberedSmtp;
    }
  }

  if (result.empty()) result = ValueOr([&] { return sources_.SmtpAddressParameter(); }, std::string());
  if (result.empty()) {
    const std::string name = vb::LCase(UserAddressText(user, "Name"));
    if (IsUsableAddress(name)) result = name;
  }
  if (result.empty() && !online) {
    result = isRememberedUser() ? rememberedSmtp : vb::LCase(UserAddressText(user, "Address"));
  }
  if (result.empty()) result = rememberedSmtp;
  return result;
}

Variant SessionUserAddressSources::CurrentUser() {
  return Variant(CreateObject(kUserAddressCurrentUserProgId));
}

std::string SessionUserAddressSources::StoreLocation() {
  auto general = shell::GeneralOf(objects_);
  if (!general) Raise(err::ObjectNotSet, "Quorvel", "The session state object is not made yet");
  return general->SetupAs();
}

bool SessionUserAddressSources::OnLine() {
  auto cdo = stores::CdoOf(objects_);
  if (!cdo) Raise(err::ObjectNotSet, "Quorvel", "The CDO session wrapper is not made yet");
  return cdo->OnLine();
}

std::string SessionUserAddressSources::StartupSetting(const std::string& key) {
  return shell::ReadSetting(shell::kStartupSection, key);
}

std::string SessionUserAddressSources::SmtpAddressParameter() {
  // The closing false asks for the parameter without creating it when it is missing.
  const Variant value = parameters_.GetParameter(kSmtpAddressParameter, Variant(std::string()), false);
  return value.IsEmpty() || value.IsNull() ? std::string() : value.ToString();
}

}  // namespace qv::session
