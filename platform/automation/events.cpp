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
  struct Entry {
    std::uint64_t id;
    std::string event;
    std::shared_ptr<Sink> sink;
  };
  std::vector<Entry> entries;
  std::uint64_t nextId = 1;

  Connection Add(const std::shared_ptr<State>& self, std::string event, Sink sink);
};

Connection::Connection(Connection&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_), remove_(std::move(other.remove_)) {
  other.id_ = 0;
  other.remove_ = nullptr;
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    Disconnect();
    state_ = std::move(other.state_);
    id_ = other.id_;
    remove_ = std::move(other.remove_);
    other.id_ = 0;
    other.remove_ = nullptr;
  }
  return *this;
}

Connection::~Connection() { Disconnect(); }

void Connection::Disconnect() {
  if (id_ != 0 && remove_) {
    // Held while the sink is removed: the remover refers to the state
    // without owning it.
    if (const std::shared_ptr<void> held = state_.lock()) remove_(id_);
  }
  id_ = 0;
  remove_ = nullptr;
  state_.reset();
}

bool Connection::Connected() const { return id_ != 0 && !state_.expired(); }

EventSource::EventSource() : state_(std::make_shared<State>()) {}
EventSource::~EventSource() = default;

Connection EventSource::State::Add(const std::shared_ptr<State>& self, std::string event, Sink sink) {
  Connection c;
  const std::uint64_t id = nextId++;
  entries.push_back({id, std::move(event), std::make_shared<Sink>(std::move(sink))});
  c.state_ = self;
  c.id_ = id;
  // The state by its address: Disconnect calls this only while it holds
  // the state, so the function needs no owner of its own (a weak pointer
  // in it took an allocation at every connection).
  State* state = this;
  c.remove_ = [state](std::uint64_t removeId) {
    std::erase_if(state->entries, [removeId](const Entry& e) { return e.id == removeId; });
  };
  return c;
}

Connection EventSource::Connect(std::string event, EventSink sink) {
  return state_->Add(state_, std::move(event), State::Sink{std::move(sink), nullptr});
}

Connection EventSource::On(std::string event, std::function<void(Args&)> handler) {
  return state_->Add(state_, std::move(event), State::Sink{nullptr, std::move(handler)});
}

void EventSource::Raise(std::string_view event, Args& args) const {
  // Snapshot: sinks may connect or disconnect while the event runs.
  auto state = state_;
  std::vector<std::pair<std::uint64_t, std::shared_ptr<State::Sink>>> targets;
  for (const auto& e : state->entries) {
    if (e.event.empty() || EqualsNoCase(e.event, event)) targets.emplace_back(e.id, e.sink);
  }
  for (auto& [id, sink] : targets) {
    bool still = std::any_of(state->entries.begin(), state->entries.end(),
                             [id = id](const State::Entry& e) { return e.id == id; });
    if (still) (*sink)(event, args);
  }
}

void EventSource::Raise(std::string_view event) const {
  Args none;
  Raise(event, none);
}

std::size_t EventSource::SinkCount() const { return state_->entries.size(); }

}  // namespace qv
