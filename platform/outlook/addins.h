#pragma once
// The client's add-ins: the connection interface a COM add-in implements for
// the mail client (IDTExtensibility2), and the add-ins registered with the
// client, which it loads into each session by their load behaviour.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::outlook {

// ext_ConnectMode / ext_DisconnectMode values.
constexpr std::int32_t kConnectAfterStartup = 0;
constexpr std::int32_t kConnectStartup = 1;
constexpr std::int32_t kDisconnectHostShutdown = 0;
constexpr std::int32_t kDisconnectUserClosed = 1;

class AddIn {
 public:
  virtual ~AddIn() = default;
  // `application`: the client's Application object; `addInInst`: the
  // COMAddIn object of the add-in (Nothing where the client has none).
  virtual void OnConnection(const Variant& application, std::int32_t connectMode, const Variant& addInInst,
                            Variant& custom) = 0;
  virtual void OnDisconnection(std::int32_t removeMode, Variant& custom) = 0;
  virtual void OnAddInsUpdate(Variant& custom) { (void)custom; }
  virtual void OnStartupComplete(Variant& custom) = 0;
  virtual void OnBeginShutdown(Variant& custom) = 0;
};

struct AddInRegistration {
  std::string progId;        // "Quorvel.OL2000Connect"
  std::string friendlyName;  // "Quorvel Addin"
  std::string description;
  // Bit 0: connected; 3 loads the add-in when the client starts.
  std::int32_t loadBehavior = 3;
  std::function<std::unique_ptr<AddIn>()> factory;
};

// The process-wide list; a registration of a ProgID already listed replaces it.
void RegisterAddIn(AddInRegistration registration);
void UnregisterAddIn(const std::string& progId);
const std::vector<AddInRegistration>& RegisteredAddIns();

}  // namespace qv::outlook
