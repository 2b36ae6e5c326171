/*
 * Ties the life of the add-in's session and hub to the client's connection, start-up, logon and
 * quit events. OnConnection builds the session and subscribes to the events; the hub follows
 * later, from start-up completion or MAPI logon, and StartHub hands it the client's windows. The
 * hub is built from the session, so it is released first. Since the client can raise Quit while
 * the hub is still starting, a dropped hub may have to outlive its own running call.
 */
#include "addin/session/ol2000_connect.h"

#include "addin/dialogs/frm_exit.h"
#include "addin/parameters/client_object.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/application.h"
#include "platform/windows/message_box.h"

namespace qv::session {

namespace {

// The title a plain box of the add-in shows.
constexpr const char* kConnectBoxTitle = "Quorvel";

}  // namespace

// Both event handlers capture this, so they are disconnected before the members they use are
// destroyed.
OL2000Connect::~OL2000Connect() {
  hub_.reset();
  logonSink_.Disconnect();
  quitSink_.Disconnect();
}

void OL2000Connect::OnConnection(const Variant& application, std::int32_t, const Variant&, Variant&) {
  if (session_) Raise(err::InvalidCall, kConnectProgId, "The add-in is connected already");
  auto app = application.IsObject() ? std::dynamic_pointer_cast<outlook::Application>(application.AsObject())
                                    : nullptr;
  if (!app) {
    win::ShowMessageBox(kNoApplicationText, win::mb::Exclamation, kConnectBoxTitle);
    Raise(err::InvalidCall, kConnectProgId, "The add-in needs the mail client's Application object");
  }
  session_ = std::make_unique<AddinSession>(app);
  logonSink_ = app->Events().On("MAPILogonComplete", [this](Args&) { MAPILogonComplete(); });
  quitSink_ = app->Events().On("Quit", [this](Args&) { Quit(); });
}

// Disconnection drops what the connection built; the session's own close
// (CloseQV) is the hub's business.
void OL2000Connect::OnDisconnection(std::int32_t, Variant&) {
  hub_.reset();
  logonSink_.Disconnect();
  quitSink_.Disconnect();
  session_.reset();
}

std::string OL2000Connect::ClientVersion() const {
  return session_ ? GetMember(session_->Objects().Application, "Version").ToString() : std::string();
}

void OL2000Connect::OnStartupComplete(Variant&) {
  // An unconnected add-in has an empty version, which fails the pattern too. "9.0" matches "9*"
  // and goes on; "10.0" does not and waits for the logon event.
  if (!session_ || !vb::Like(ClientVersion(), "9*")) return;
  hub_ = std::make_unique<SessionHub>(session_->Hub());
  StartHub();
}

void OL2000Connect::OnBeginShutdown(Variant&) {}

void OL2000Connect::MAPILogonComplete() {
  if (!session_ || hub_) return;
  // Making the hub and starting it are caught apart: only a hub that cannot be made shows the box,
  // while an error during the start is dropped and the hub stays.
  if (!Try([&] { hub_ = std::make_unique<SessionHub>(session_->Hub()); })) {
    win::ShowMessageBox(kNoHubText, win::mb::Exclamation, kConnectBoxTitle);
    return;
  }
  Try([&] { StartHub(); });
}

// The new hub follows the client's Explorers and starts the session
// through the last window, when there is one.
void OL2000Connect::StartHub() {
  // Counts the calls into the hub, also when one leaves by an exception. If Quit arrives inside
  // NewExplorer the count is 1, so DropHub parks the hub in droppedHubs_; on return the count
  // falls to 0 and the hub is destroyed here.
  struct HubCall {
    explicit HubCall(OL2000Connect& c) : connect(c) { ++connect.hubCalls_; }
    ~HubCall() {
      if (--connect.hubCalls_ == 0) connect.droppedHubs_.clear();
    }
    OL2000Connect& connect;
  } call(*this);
  // The plain pointer stays valid if a Quit during the calls below moves the hub out of hub_,
  // because droppedHubs_ then owns the same object.
  SessionHub* hub = hub_.get();
  Variant explorers = GetMember(session_->Objects().Application, "Explorers");
  hub->SetExplorers(explorers);
  const long count = GetMember(explorers, "Count").ToLong();
  // With no window open there is nothing to start through yet; the hub already has the Explorers
  // collection. Otherwise the item at index Count is the last window, as the collection counts
  // from 1.
  if (count == 0) return;
  hub->NewExplorer(CallMember(explorers, "Item", {Variant::Long(count)}));
}

void OL2000Connect::DropHub() {
  if (hubCalls_ > 0 && hub_) {
    droppedHubs_.push_back(std::move(hub_));
  } else {
    hub_.reset();
  }
}

void OL2000Connect::Quit() {
  const std::string version = ClientVersion();
  // The exit window the default window's close showed goes with the client.
  if (session_) Try([&] { session_->ExitWindow().Unload(); });
  DropHub();
  if (!vb::Like(version, "10*")) return;
  Try([&] {
    // The session may be absent here, since Quit does not require one; the cast likewise skips an
    // Application object of another kind.
    if (!session_) return;
    if (auto app = std::dynamic_pointer_cast<outlook::Application>(session_->Objects().Application.AsObject())) {
      app->S().RequestQuit();
    }
  });
}

void RegisterAddIn() {
  outlook::RegisterAddIn({kConnectProgId, kConnectFriendlyName, kConnectDescription, 3,
                          [] { return std::make_unique<OL2000Connect>(); }});
  client_object::RegisterProgIds();
}

}  // namespace qv::session
