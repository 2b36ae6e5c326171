#pragma once
// OL2000Connect: the add-in's connection class, the component the mail
// client loads (ProgID "Quorvel.OL2000Connect", shown as "Quorvel Addin").
// It keeps the client's Application with its events, builds the add-in's
// session on connection, and decides when the session starts: it makes the
// session hub (SessionHub) when the client's start-up is complete under
// version 9, which has no MAPI-logon notification, and when the MAPI logon
// is complete under every later version, and hands the hub the last
// explorer window. It drops the hub when the client quits, and the session
// on disconnection.
#include <memory>
#include <vector>

#include "addin/session/addin_session.h"
#include "addin/session/session_hub.h"
#include "platform/automation/events.h"
#include "platform/outlook/addins.h"

namespace qv::session {

inline constexpr const char* kConnectProgId = "Quorvel.OL2000Connect";
inline constexpr const char* kConnectFriendlyName = "Quorvel Addin";
inline constexpr const char* kConnectDescription = "Customer relationships kept in the mail client's folders";
// Plain boxes (no translation) of the connection.
inline constexpr const char* kNoApplicationText = "Unable to initialize Application Object!";
inline constexpr const char* kNoHubText = "Unable to initalize Quorvel!";

class OL2000Connect : public outlook::AddIn {
 public:
  ~OL2000Connect() override;

  // Keeps the Application and its events and builds the session. When
  // `application` is not the client's Application the plain box "Unable to
  // initialize Application Object!" is shown and 5 (invalid call) raised;
  // a second connection raises 5 and keeps the running session.
  void OnConnection(const Variant& application, std::int32_t connectMode, const Variant& addInInst,
                    Variant& custom) override;
  // Drops the hub and the session.
  void OnDisconnection(std::int32_t removeMode, Variant& custom) override;
  // Under version 9 ("9*"): makes the hub and starts the session through
  // the last explorer window. Errors reach the client.
  void OnStartupComplete(Variant& custom) override;
  void OnBeginShutdown(Variant& custom) override;

  // Application.MAPILogonComplete (raised from version 10 on): makes the hub
  // and starts the session through the last explorer window; a hub that
  // cannot be made shows the plain box "Unable to initalize Quorvel!". A hub
  // made already (under version 9, at OnStartupComplete) is kept: a second
  // one would start the session again over the running one.
  void MAPILogonComplete();
  // Application.Quit: unloads the exit window and drops the hub. Under version 10 ("10*") the client
  // is asked to quit as a program asks it (a quit request), where it used
  // to be ended by force. A quit raised while the hub starts the session
  // (by a start-up script, or by the old client's window wrapper) leaves
  // the hub until its start has returned: it is never destroyed under its
  // own running call.
  void Quit();

  // The session while connected, else null; the hub while the session
  // runs, else null.
  AddinSession* Session() const { return session_.get(); }
  SessionHub* Hub() const { return hub_.get(); }

 private:
  void StartHub();
  void DropHub();
  std::string ClientVersion() const;

  std::unique_ptr<AddinSession> session_;
  std::unique_ptr<SessionHub> hub_;
  // Calls of this connection into the hub under way, and the hubs dropped
  // meanwhile, destroyed once the outermost call has returned.
  int hubCalls_ = 0;
  std::vector<std::unique_ptr<SessionHub>> droppedHubs_;
  Connection logonSink_;
  Connection quitSink_;
};

// What installing the add-in does: registers the connection class with the
// mail client (loaded at start-up) and the add-in's creatable classes
// ("Quorvel.ClientObject"). Calling it again is harmless.
void RegisterAddIn();

}  // namespace qv::session
