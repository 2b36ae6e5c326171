#pragma once
// GetUserSMTPAddress: the Internet mail address of the user who runs the
// mail client. An Exchange user is known by an X.500 address, and offline or
// personal-store set-ups may not reach the directory at all, so the address
// is taken from the first source of a fixed ladder that answers: the
// Redemption current user (its SMTP property, its primary "SMTP:" proxy
// address or its own address), the per-user settings "EmailAddress" and
// "EmailAddressSMTP", the system parameter "SMTP Address", the user's name
// when it is an address, and last the user's own address in lower case.
// It never raises and shows nothing: a source that cannot be read gives
// nothing.
#include <string>

#include "addin/parameters/folder_language_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::parameters {
class ParameterSession;
}

namespace qv::session {

// PR_SMTP_ADDRESS and PR_EMS_AB_PROXY_ADDRESSES (multi-valued), as the
// current user's Fields reads them.
inline constexpr std::int32_t kUserSmtpAddressTag = 0x39FE001E;
inline constexpr std::int32_t kUserProxyAddressesTag = static_cast<std::int32_t>(0x800F101E);
inline constexpr const char* kSmtpAddressParameter = "SMTP Address";

// Where the ladder looks.
class UserAddressSources {
 public:
  virtual ~UserAddressSources() = default;
  // A new Redemption current-user object ("Redemption.SafeCurrentUser"):
  // Type, Address, Name, Fields(tag). Raises when it cannot be made.
  virtual Variant CurrentUser() = 0;
  // clsGeneral.SetupAs ("Exch-Offline", "PST-Offline" ...). May raise.
  virtual std::string StoreLocation() = 0;
  // clsCDO.OnLine. May raise.
  virtual bool OnLine() = 0;
  // A value of the per-user settings' section "Startup", "" when missing.
  virtual std::string StartupSetting(const std::string& key) = 0;
  // The system parameter "SMTP Address" (default empty). May raise.
  virtual std::string SmtpAddressParameter() = 0;
};

// A text that can serve as an Internet address: like "*@*.*", and not an
// Exchange path (its lower-case form is not like "*/cn*").
bool IsUsableAddress(const std::string& text);
// The address of the first proxy entry that begins exactly with "SMTP:" (the
// primary one), without that prefix; "" when the value is no array or no
// entry begins so.
std::string PrimaryProxyAddress(const Variant& proxies);

class UserSmtpAddress : public parameters::UserAddress {
 public:
  UserSmtpAddress(UserAddressSources& sources, modQVL::ExecutionLog& tracer) : sources_(sources), tracer_(tracer) {}

  // The address, "" when no source gave one. Never raises.
  std::string GetUserSMTPAddress();
  std::string UserSMTPAddress() override { return GetUserSMTPAddress(); }

 private:
  UserAddressSources& sources_;
  modQVL::ExecutionLog& tracer_;
};

// The session's sources: Redemption's current user, clsGeneral and clsCDO
// among the session's objects, the user's settings and the parameter store.
class SessionUserAddressSources : public UserAddressSources {
 public:
  SessionUserAddressSources(const runtime::SessionObjects& objects, parameters::ParameterSession& parameters)
      : objects_(objects), parameters_(parameters) {}
  Variant CurrentUser() override;
  // Raise 91 before clsGeneral or clsCDO is made.
  std::string StoreLocation() override;
  bool OnLine() override;
  std::string StartupSetting(const std::string& key) override;
  std::string SmtpAddressParameter() override;

 private:
  const runtime::SessionObjects& objects_;
  parameters::ParameterSession& parameters_;
};

}  // namespace qv::session
