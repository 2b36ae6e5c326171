#pragma once
// OL2000Connect: the add-in's connection class, the component the mail
// client loads (ProgID "Quorvel.OL2000Connect", shown as "Quorvel Addin").
// Its connection builds the add-in's session; its disconnection drops it.
#include <memory>

#include "addin/session/addin_session.h"
#include "platform/outlook/addins.h"

namespace qv::session {

inline constexpr const char* kConnectProgId = "Quorvel.OL2000Connect";
inline constexpr const char* kConnectFriendlyName = "Quorvel Addin";
inline constexpr const char* kConnectDescription = "Customer relationships kept in the mail client's folders";

class OL2000Connect : public outlook::AddIn {
 public:
  // Raises 5 (invalid call) when `application` is not the client's
  // Application object, or when the add-in is connected already.
  void OnConnection(const Variant& application, std::int32_t connectMode, const Variant& addInInst,
                    Variant& custom) override;
  void OnDisconnection(std::int32_t removeMode, Variant& custom) override;
  void OnStartupComplete(Variant& custom) override;
  void OnBeginShutdown(Variant& custom) override;

  // The session while connected, else null.
  AddinSession* Session() const { return session_.get(); }

 private:
  std::unique_ptr<AddinSession> session_;
};

// What installing the add-in does: registers the connection class with the
// mail client (loaded at start-up) and the add-in's creatable classes
// ("Quorvel.ClientObject"). Calling it again is harmless.
void RegisterAddIn();

}  // namespace qv::session
