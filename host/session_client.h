#pragma once
// The mail client's life on a profile, whatever front end a person drives it
// with: the terminal's line commands or the window program. RunClient opens
// the profile (with the default folder set on the first run), installs the
// profile's settings and the event loop, lets the front end install its
// presenters, starts the client with an explorer on the Inbox, loads the
// registered add-ins, raises the start-up events, hands the running client
// to the front end and, once the front end is done, ends the client and
// disconnects the add-ins.
#include <functional>
#include <iosfwd>
#include <memory>

#include "host/session_host.h"

namespace qv::outlook {
class Session;
}

namespace qv::win {
class EventLoop;
}

namespace qv::host {

struct FrontEnd {
  // Installs the front end's presenters before the client starts (the
  // product's start may show its setup wizard and boxes); what it returns
  // is kept until the client has ended.
  std::function<std::shared_ptr<void>(win::EventLoop& loop)> install;
  // Drives the running client; returns the exit status. The client is quit
  // afterwards when the front end left it running.
  std::function<int(outlook::Session& session, win::EventLoop& loop)> drive;
};

// Exit status: what `drive` returned, or 2 when the profile could not be
// opened or the client not started (the reason on `err`).
int RunClient(const SessionSettings& settings, const FrontEnd& frontEnd, std::ostream& err);

}  // namespace qv::host
