#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "platform/mapi/errors.h"
#include "platform/mapi/store.h"
#include "platform/mapi/store_layout.h"
#include "platform/pgsql/connection.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/transaction.h"

// Server stores: one store a PostgreSQL database, the same logic as a file's
// over the same connection interface.

namespace qv::mapi {

namespace {

// A change travels between sessions as "<A|C|R> <folder id> <message id>";
// any other text (a write the connection told of without its items) means
// "something changed".
std::string EncodeChange(ContentChange::Kind kind, ObjectId folder, ObjectId message) {
  const char k = kind == ContentChange::Kind::Added ? 'A' : kind == ContentChange::Kind::Changed ? 'C' : 'R';
  return std::string(1, k) + ' ' + std::to_string(folder) + ' ' + std::to_string(message);
}

std::optional<ContentChange> DecodeChange(const std::string& text) {
  ContentChange c;
  if (text.size() < 5 || text[1] != ' ') return std::nullopt;
  switch (text[0]) {
    case 'A': c.kind = ContentChange::Kind::Added; break;
    case 'C': c.kind = ContentChange::Kind::Changed; break;
    case 'R': c.kind = ContentChange::Kind::Removed; break;
    default: return std::nullopt;
  }
  const char* p = text.data() + 2;
  const char* end = text.data() + text.size();
  auto [afterFolder, e1] = std::from_chars(p, end, c.folder);
  if (e1 != std::errc() || afterFolder == end || *afterFolder != ' ') return std::nullopt;
  auto [afterMessage, e2] = std::from_chars(afterFolder + 1, end, c.message);
  if (e2 != std::errc() || afterMessage != end) return std::nullopt;
  return c;
}

// What other sessions told the server about the watched folders. The
// server leaves out this connection's own notices, so the session's own
// writes (announced by their writer) are never reported again.
class ServerFeed final : public ChangeFeed {
 public:
  ServerFeed(StorePtr store, pg::Connection& conn) : store_(std::move(store)), conn_(conn) {
    conn_.TakeNotices();  // what was told before the feed began is not its
  }
  void Watch(ObjectId folder) override {
    // Changes from now on only.
    Drain();
    watched_.insert(folder);
  }
  void Unwatch(ObjectId folder) override { watched_.erase(folder); }
  bool Watches(ObjectId folder) const override { return watched_.count(folder) > 0; }
  std::vector<ContentChange> Take() override {
    Drain();
    return std::exchange(pending_, {});
  }
  std::uint64_t OthersCommits() const override { return othersCommits_; }

 private:
  void Drain() {
    const std::vector<std::string> notices = conn_.TakeNotices();
    // Every notice is another connection's commit (the server leaves out
    // this one's own).
    if (!notices.empty()) ++othersCommits_;
    for (const std::string& notice : notices) {
      const auto change = DecodeChange(notice);
      if (change && watched_.count(change->folder)) pending_.push_back(*change);
    }
  }

  StorePtr store_;  // keeps the connection alive
  pg::Connection& conn_;
  std::set<ObjectId> watched_;
  std::vector<ContentChange> pending_;
  std::uint64_t othersCommits_ = 0;
};

}  // namespace

bool Store::IsServerTarget(std::string_view place) {
  return place.rfind("postgresql://", 0) == 0 || place.rfind("postgres://", 0) == 0 ||
         pg::Connection::IsKeywordString(std::string(place));
}

StorePtr Store::Connect(const std::string& target, StoreKind kind, StoreOptions o) {
  auto conn = std::make_unique<pg::Connection>(target, layout::ServerFailure());
  StorePtr s(new Store());
  s->server_ = conn.get();
  s->path_ = conn->Path();
  s->db_ = std::move(conn);
  {
    // Under the store's unit lock: of two programs starting on an empty
    // database, one makes the store and the other then finds it made.
    sql::Transaction once(*s->db_);
    std::vector<std::string> ours, others;
    sql::Stmt tables(*s->db_,
                     "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()",
                     sql::Stmt::Reuse::Once);
    while (tables.Step()) {
      std::string name = tables.Text(0);
      const bool known = std::find(std::begin(layout::kServerTables), std::end(layout::kServerTables), name) !=
                         std::end(layout::kServerTables);
      (known ? ours : others).push_back(std::move(name));
    }
    if (ours.empty() && others.empty()) {
      if (o.filePath.empty()) o.filePath = s->path_;
      s->Build(kind, std::move(o));
    } else if (!others.empty()) {
      Fail(err::CORRUPT_DATA, "The database " + s->path_ + " is not a Quorvel store: it holds the table '" +
                                  others.front() + "'.");
    } else {
      for (const char* table : layout::kServerTables) {
        if (std::find(ours.begin(), ours.end(), table) == ours.end()) {
          Fail(err::CORRUPT_DATA, "The server store " + s->path_ + " is damaged: the table '" +
                                      std::string(table) + "' is missing.");
        }
      }
    }
    once.Commit();
  }
  // Every unit that writes counts itself in `changes`, in its own commit:
  // the store's kept answers compare that count (DataVersion).
  s->server_->CountChangesIn("UPDATE changes SET n = n + 1", "SELECT n FROM changes");
  s->LoadMeta();
  return s;
}

std::unique_ptr<ChangeFeed> Store::OpenServerFeed() {
  if (!server_) return nullptr;
  return std::make_unique<ServerFeed>(shared_from_this(), *server_);
}

void Store::Publish(ContentChange::Kind kind, ObjectId folder, ObjectId message) {
  // A file has no channel: its sessions compare its data version.
  if (!server_) return;
  db_->Notify(EncodeChange(kind, folder, message));
}

}  // namespace qv::mapi
