#pragma once
// Ports: how a module reaches a role served by a module built after it.
//
// The session builds its wiring modules bottom-up, each from the modules
// below it. Where a lower subsystem needs a role that only a higher one
// serves (the item identity of the links, the key-field search, the folder
// set of the folder model ...), the lower module is handed a port in its
// place. The session's connection phase, after every module is built, joins
// each port to its server. A call through a port that is not joined yet
// raises 91 naming the port: a constructor that touches what it is handed,
// which no module's constructor may do, fails loudly instead of reaching a
// half-built neighbour.
#include <string>
#include <vector>

namespace qv::session::wiring {

class PortBase;

// The ports of one session, so that the connection phase can be checked
// for ports it left unjoined.
class PortList {
 public:
  PortList() = default;
  PortList(const PortList&) = delete;
  PortList& operator=(const PortList&) = delete;

  void Add(const PortBase& port) { ports_.push_back(&port); }
  // The names of the ports not joined yet, in the order they were made.
  std::vector<std::string> Unconnected() const;
  std::size_t Size() const { return ports_.size(); }

 private:
  std::vector<const PortBase*> ports_;
};

class PortBase {
 public:
  PortBase(PortList& ports, std::string name) : name_(std::move(name)) { ports.Add(*this); }
  PortBase(const PortBase&) = delete;
  PortBase& operator=(const PortBase&) = delete;
  virtual ~PortBase() = default;

  const std::string& Name() const { return name_; }
  virtual bool Connected() const = 0;

 protected:
  // Raises 91: "<name> is not connected yet".
  [[noreturn]] void NotConnected() const;

 private:
  std::string name_;
};

// A role served by a later module. `*port` and `port->` reach the server.
template <class Role>
class Port : public PortBase {
 public:
  using PortBase::PortBase;

  // Joins the port to its server; the connection phase calls it once.
  void Connect(Role& server) { server_ = &server; }
  bool Connected() const override { return server_ != nullptr; }

  Role& operator*() const {
    if (server_ == nullptr) NotConnected();
    return *server_;
  }
  Role* operator->() const { return &**this; }

 private:
  Role* server_ = nullptr;
};

}  // namespace qv::session::wiring
