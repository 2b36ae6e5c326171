#pragma once
// Connection points: an object raises named events into every connected sink,
// synchronously and re-entrantly, as COM event sources do.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/object.h"

namespace qv {

class EventSource;

// A sink that is one of the program's own objects, for a source whose
// events it knows: called through its virtual function, connected without
// a function object or an allocation of its own. The source holds it
// weakly: a listener that is gone when an event comes is not called, and
// one being called is kept alive until it returns.
class EventListener {
 public:
  virtual void OnEvent(std::string_view event, Args& args) = 0;

 protected:
  ~EventListener() = default;
};

// Keeps a sink connected while alive; Disconnect() or destruction ends it.
class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  ~Connection();

  void Disconnect();
  bool Connected() const;

 private:
  friend class EventSource;
  std::weak_ptr<void> state_;
  std::uint64_t id_ = 0;
  // Removes sink `id` from the source's state (state_, locked).
  void (*remove_)(void* state, std::uint64_t id) = nullptr;
};

// A sink receives the event name and its arguments; arguments the event
// declares by reference (Cancel, KeyAscii ...) are written through `args`.
using EventSink = std::function<void(std::string_view event, Args& args)>;

class EventSource {
 public:
  EventSource();
  ~EventSource();
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

  // A sink for one named event (case-insensitive), or for all events when `event` is "".
  [[nodiscard]] Connection Connect(std::string event, EventSink sink);
  // Convenience for handlers of a single event that take the arguments only.
  [[nodiscard]] Connection On(std::string event, std::function<void(Args&)> handler);
  // A listener for one named event (or all, for ""), in the same order as
  // the other sinks.
  [[nodiscard]] Connection Listen(std::string event, std::weak_ptr<EventListener> listener);

  // Raises to the sinks connected when the raise starts, in connection order.
  // A sink disconnected during the raise is not called afterwards. Exceptions
  // from a sink propagate to the raiser.
  void Raise(std::string_view event, Args& args) const;
  void Raise(std::string_view event) const;

  std::size_t SinkCount() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace qv
