#include "platform/automation/events.h"

#include <algorithm>

namespace qv {

struct EventSource::State {
  // A sink as it was given: one that takes the event's name, or one that
  // takes its arguments only (On), kept as it is rather than wrapped in a
  // second function, which cost each of the hundreds of connections an
  // item window makes one more allocation.
  struct Sink {
    EventSink named;
    std::function<void(Args&)> argsOnly;
    void operator()(std::string_view event, Args& args) const {
      if (named) {
        named(event, args);
      } else {
        argsOnly(args);
      }
    }
  };
  // A function sink (sink) or a listener (listener, sink null).
  struct Entry {
    std::uint64_t id;
    std::string event;
    std::shared_ptr<Sink> sink;
    std::weak_ptr<EventListener> listener;
  };
  std::vector<Entry> entries;
  std::uint64_t nextId = 1;

  Connection Add(const std::shared_ptr<State>& self, Entry entry);
  static void Remove(void* state, std::uint64_t id);
};

Connection::Connection(Connection&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_), remove_(other.remove_) {
  other.id_ = 0;
  other.remove_ = nullptr;
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    Disconnect();
    state_ = std::move(other.state_);
    id_ = other.id_;
    remove_ = other.remove_;
    other.id_ = 0;
    other.remove_ = nullptr;
  }
  return *this;
}

Connection::~Connection() { Disconnect(); }

void Connection::Disconnect() {
  if (id_ != 0 && remove_) {
    // Held while the sink is removed: the remover is given the state, not
    // an owner of it.
    if (const std::shared_ptr<void> held = state_.lock()) remove_(held.get(), id_);
  }
  id_ = 0;
  remove_ = nullptr;
  state_.reset();
}

bool Connection::Connected() const { return id_ != 0 && !state_.expired(); }

EventSource::EventSource() : state_(std::make_shared<State>()) {}
EventSource::~EventSource() = default;

Connection EventSource::State::Add(const std::shared_ptr<State>& self, Entry entry) {
  Connection c;
  entry.id = nextId++;
  c.state_ = self;
  c.id_ = entry.id;
  // A plain function given the state: Disconnect calls it only while it
  // holds the state, so nothing is kept for it at each connection.
  c.remove_ = &State::Remove;
  entries.push_back(std::move(entry));
  return c;
}

void EventSource::State::Remove(void* state, std::uint64_t id) {
  std::erase_if(static_cast<State*>(state)->entries, [id](const Entry& e) { return e.id == id; });
}

Connection EventSource::Connect(std::string event, EventSink sink) {
  return state_->Add(state_, {0, std::move(event), std::make_shared<State::Sink>(State::Sink{std::move(sink), nullptr}), {}});
}

Connection EventSource::On(std::string event, std::function<void(Args&)> handler) {
  return state_->Add(state_,
                     {0, std::move(event), std::make_shared<State::Sink>(State::Sink{nullptr, std::move(handler)}), {}});
}

Connection EventSource::Listen(std::string event, std::weak_ptr<EventListener> listener) {
  return state_->Add(state_, {0, std::move(event), nullptr, std::move(listener)});
}

void EventSource::Raise(std::string_view event, Args& args) const {
  // Snapshot: sinks may connect or disconnect while the event runs.
  struct Target {
    std::uint64_t id;
    std::shared_ptr<State::Sink> sink;
    std::weak_ptr<EventListener> listener;
  };
  auto state = state_;
  std::vector<Target> targets;
  for (const auto& e : state->entries) {
    if (e.event.empty() || EqualsNoCase(e.event, event)) targets.push_back({e.id, e.sink, e.listener});
  }
  for (auto& target : targets) {
    bool still = std::any_of(state->entries.begin(), state->entries.end(),
                             [id = target.id](const State::Entry& e) { return e.id == id; });
    if (!still) continue;
    if (target.sink) {
      (*target.sink)(event, args);
    } else if (const std::shared_ptr<EventListener> listener = target.listener.lock()) {
      listener->OnEvent(event, args);
    }
  }
}

void EventSource::Raise(std::string_view event) const {
  Args none;
  Raise(event, none);
}

std::size_t EventSource::SinkCount() const { return state_->entries.size(); }

}  // namespace qv
