#include "platform/pgsql/connection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>

#include "platform/automation/error.h"

namespace qv::pg {

namespace {

// PostgreSQL's type ids (pg_type.oid) of the types the store's columns and
// expressions have.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701;

// The transaction-scoped advisory lock a unit of work holds: one a database.
constexpr const char* kBeginUnit = "BEGIN; SELECT pg_advisory_xact_lock(5159302)";

// A value kept in a BYTEA column starts with its kind.
constexpr char kTagInt = 'i', kTagReal = 'r', kTagText = 't', kTagBlob = 'b';

void PutBigEndian(std::string& out, std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
std::uint64_t GetBigEndian(const char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(p[i]);
  return v;
}
std::uint64_t DoubleBits(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, 8);
  return bits;
}
double BitsDouble(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

// "?" and "?N" (SQLite's parameters) as "$N", outside quoted text.
std::string RewriteParameters(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 8);
  int next = 0;
  char quote = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      out.push_back(c);
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out.push_back(c);
      continue;
    }
    if (c != '?') {
      out.push_back(c);
      continue;
    }
    std::size_t j = i + 1;
    while (j < sql.size() && sql[j] >= '0' && sql[j] <= '9') ++j;
    out.push_back('$');
    if (j > i + 1) {
      out.append(sql.substr(i + 1, j - i - 1));
      i = j - 1;
    } else {
      out += std::to_string(++next);
    }
  }
  return out;
}

bool StartsWithWord(std::string_view sql, std::string_view word) {
  std::size_t i = 0;
  while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\n' || sql[i] == '\t')) ++i;
  if (sql.size() - i < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    char c = sql[i + k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[k]) return false;
  }
  return true;
}

// Messages from the server (NOTICE ...) are not the program's to print.
void IgnoreNotice(void*, const char*) {}

}  // namespace

// A prepared statement on the server, executed whole at its first Step:
// its rows are read from the result in memory.
class PgQuery final : public sql::Query {
 public:
  PgQuery(Connection& conn, std::string_view original)
      : conn_(conn), original_(original), text_(RewriteParameters(original)),
        writes_(!StartsWithWord(original, "SELECT")) {}
  ~PgQuery() override {
    Clear();
    Deallocate();
  }
  PgQuery(const PgQuery&) = delete;
  PgQuery& operator=(const PgQuery&) = delete;

  // Prepares the text on the server and learns its parameters' types. A
  // refused text raises, or gives false when `raise` is false.
  bool Prepare(bool raise) {
    conn_.EnsureConnected();
    name_ = conn_.NextName();
    generation_ = conn_.Generation();
    PGresult* res = PQprepare(conn_.Handle(), name_.c_str(), text_.c_str(), 0, nullptr);
    const bool ok = res && PQresultStatus(res) == PGRES_COMMAND_OK;
    if (!ok) {
      name_.clear();
      if (!raise) {
        PQclear(res);
        return false;
      }
      ResultHolder hold{res};
      conn_.RaiseResult("Statement failed", res);
    }
    PQclear(res);
    PGresult* desc = PQdescribePrepared(conn_.Handle(), name_.c_str());
    if (!desc || PQresultStatus(desc) != PGRES_COMMAND_OK) {
      ResultHolder hold{desc};
      conn_.RaiseResult("Statement failed", desc);
    }
    types_.resize(static_cast<std::size_t>(PQnparams(desc)));
    for (std::size_t i = 0; i < types_.size(); ++i) types_[i] = PQparamtype(desc, static_cast<int>(i));
    PQclear(desc);
    values_.assign(types_.size(), std::string());
    bound_.assign(types_.size(), false);
    return true;
  }

  void BindInt(int i, std::int64_t v) override {
    std::string& out = Slot(i);
    switch (types_[static_cast<std::size_t>(i - 1)]) {
      case kInt8: PutBigEndian(out, static_cast<std::uint64_t>(v), 8); break;
      case kInt4: PutBigEndian(out, static_cast<std::uint64_t>(v), 4); break;
      case kInt2: PutBigEndian(out, static_cast<std::uint64_t>(v), 2); break;
      case kBool: out.push_back(v != 0 ? 1 : 0); break;
      case kFloat8: PutBigEndian(out, DoubleBits(static_cast<double>(v)), 8); break;
      case kFloat4: {
        const float f = static_cast<float>(v);
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        PutBigEndian(out, bits, 4);
        break;
      }
      case kBytea:
        out.push_back(kTagInt);
        PutBigEndian(out, static_cast<std::uint64_t>(v), 8);
        break;
      default: out = std::to_string(v); break;
    }
  }
  void BindReal(int i, double v) override {
    const Oid type = types_[static_cast<std::size_t>(i - 1)];
    // A whole number kept as a real equals the same integer, as SQLite
    // compares them.
    const bool whole = v == static_cast<double>(static_cast<std::int64_t>(v)) && v >= -9.2e18 && v <= 9.2e18;
    if (type == kFloat8 || (type == kBytea && !whole)) {
      std::string& out = Slot(i);
      if (type == kBytea) out.push_back(kTagReal);
      PutBigEndian(out, DoubleBits(v), 8);
      return;
    }
    if (type == kFloat4) {
      std::string& out = Slot(i);
      const float f = static_cast<float>(v);
      std::uint32_t bits;
      std::memcpy(&bits, &f, 4);
      PutBigEndian(out, bits, 4);
      return;
    }
    if (type == kInt8 || type == kInt4 || type == kInt2 || type == kBool || type == kBytea) {
      if (!whole) conn_.RaiseText("Binding a value failed: " + std::to_string(v) + " is not a whole number");
      BindInt(i, static_cast<std::int64_t>(v));
      return;
    }
    Slot(i) = std::to_string(v);
  }
  void BindText(int i, std::string_view text) override { BindBytes(i, text, kTagText); }
  void BindBlob(int i, std::string_view bytes) override { BindBytes(i, bytes, kTagBlob); }
  void BindNull(int i) override {
    Slot(i);
    bound_[static_cast<std::size_t>(i - 1)] = false;
  }

  bool Step(std::string_view what) override {
    if (result_) return ++row_ < rows_;
    PGresult* res = nullptr;
    for (int attempt = 0;; ++attempt) {
      conn_.EnsureConnected();
      if (generation_ != conn_.Generation()) {
        // The connection was made again: the server forgot the statement.
        // The values bound stay bound.
        name_.clear();
        auto values = std::move(values_);
        auto bound = std::move(bound_);
        Prepare(true);
        if (values.size() == values_.size()) {
          values_ = std::move(values);
          bound_ = std::move(bound);
        }
      }
      const std::size_t n = types_.size();
      std::vector<const char*> values(n);
      std::vector<int> lengths(n), formats(n, 1);
      for (std::size_t k = 0; k < n; ++k) {
        values[k] = bound_[k] ? values_[k].data() : nullptr;
        lengths[k] = static_cast<int>(values_[k].size());
      }
      res = PQexecPrepared(conn_.Handle(), name_.c_str(), static_cast<int>(n), values.data(), lengths.data(),
                           formats.data(), 1);
      const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
      if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) break;
      // A read outside a unit of work that met a connection the server had
      // closed (restarted while the session was idle) changed nothing: it is
      // tried once more on a new connection.
      if (attempt == 0 && !writes_ && conn_.LostOutsideUnit()) {
        PQclear(res);
        continue;
      }
      ResultHolder hold{res};
      conn_.RaiseResult(what, res);
    }
    result_ = res;
    rows_ = PQntuples(res);
    row_ = 0;
    if (writes_) conn_.Wrote();
    return row_ < rows_;
  }

  void Reset() override {
    Clear();
    for (std::size_t k = 0; k < bound_.size(); ++k) {
      bound_[k] = false;
      values_[k].clear();
    }
  }

  sql::ColumnKind Kind(int col) const override {
    if (!HasValue(col)) return sql::ColumnKind::Null;
    switch (PQftype(result_, col)) {
      case kBool:
      case kInt2:
      case kInt4:
      case kInt8: return sql::ColumnKind::Integer;
      case kFloat4:
      case kFloat8: return sql::ColumnKind::Real;
      case kBytea: {
        const std::string_view raw = Raw(col);
        if (raw.empty()) return sql::ColumnKind::Blob;
        switch (raw[0]) {
          case kTagInt: return sql::ColumnKind::Integer;
          case kTagReal: return sql::ColumnKind::Real;
          case kTagText: return sql::ColumnKind::Text;
          default: return sql::ColumnKind::Blob;
        }
      }
      default: return sql::ColumnKind::Text;
    }
  }

  std::int64_t Int(int col) const override {
    if (!HasValue(col)) return 0;
    const std::string_view raw = Raw(col);
    switch (PQftype(result_, col)) {
      case kBool: return raw.empty() ? 0 : raw[0] != 0;
      case kInt2: return static_cast<std::int16_t>(GetBigEndian(raw.data(), 2));
      case kInt4: return static_cast<std::int32_t>(GetBigEndian(raw.data(), 4));
      case kInt8: return static_cast<std::int64_t>(GetBigEndian(raw.data(), 8));
      case kFloat4:
      case kFloat8: return static_cast<std::int64_t>(Real(col));
      case kBytea:
        if (raw.size() == 9 && raw[0] == kTagInt) return static_cast<std::int64_t>(GetBigEndian(raw.data() + 1, 8));
        if (raw.size() == 9 && raw[0] == kTagReal) return static_cast<std::int64_t>(BitsDouble(GetBigEndian(raw.data() + 1, 8)));
        return ParseInt(raw.empty() ? raw : raw.substr(1));
      default: return ParseInt(raw);
    }
  }

  double Real(int col) const override {
    if (!HasValue(col)) return 0;
    const std::string_view raw = Raw(col);
    switch (PQftype(result_, col)) {
      case kFloat8: return BitsDouble(GetBigEndian(raw.data(), 8));
      case kFloat4: {
        const auto bits = static_cast<std::uint32_t>(GetBigEndian(raw.data(), 4));
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
      }
      case kBytea:
        if (raw.size() == 9 && raw[0] == kTagReal) return BitsDouble(GetBigEndian(raw.data() + 1, 8));
        return static_cast<double>(Int(col));
      default: return static_cast<double>(Int(col));
    }
  }

  std::string_view TextView(int col) const override {
    if (!HasValue(col)) return {};
    const std::string_view raw = Raw(col);
    const Oid type = PQftype(result_, col);
    if (type == kBytea) {
      if (raw.empty()) return raw;
      if (raw[0] == kTagText || raw[0] == kTagBlob) return raw.substr(1);
      scratch_ = raw[0] == kTagReal ? std::to_string(Real(col)) : std::to_string(Int(col));
      return scratch_;
    }
    if (type == kBool || type == kInt2 || type == kInt4 || type == kInt8) {
      scratch_ = std::to_string(Int(col));
      return scratch_;
    }
    if (type == kFloat4 || type == kFloat8) {
      scratch_ = std::to_string(Real(col));
      return scratch_;
    }
    return raw;
  }
  std::string_view BlobView(int col) const override { return TextView(col); }

  // The cache slot's flag of a cached statement.
  bool* busy = nullptr;

 private:
  struct ResultHolder {
    PGresult* res;
    ~ResultHolder() { PQclear(res); }
  };

  std::string& Slot(int i) {
    if (i < 1 || static_cast<std::size_t>(i) > types_.size()) {
      conn_.RaiseText("Binding a value failed: the statement has no parameter " + std::to_string(i) + " (" +
                      original_ + ")");
    }
    const auto k = static_cast<std::size_t>(i - 1);
    values_[k].clear();
    bound_[k] = true;
    return values_[k];
  }
  void BindBytes(int i, std::string_view bytes, char tag) {
    const Oid type = types_[static_cast<std::size_t>(i - 1 < 0 ? 0 : i - 1)];
    if (type == kInt8 || type == kInt4 || type == kInt2 || type == kFloat8 || type == kFloat4 || type == kBool) {
      conn_.RaiseText("Binding a value failed: text or bytes for a number (" + original_ + ")");
    }
    std::string& out = Slot(i);
    if (type == kBytea) out.push_back(tag);
    out.append(bytes);
  }
  bool HasValue(int col) const {
    return result_ && row_ >= 0 && row_ < rows_ && col >= 0 && col < PQnfields(result_) &&
           !PQgetisnull(result_, row_, col);
  }
  std::string_view Raw(int col) const {
    return std::string_view(PQgetvalue(result_, row_, col), static_cast<std::size_t>(PQgetlength(result_, row_, col)));
  }
  static std::int64_t ParseInt(std::string_view text) {
    std::int64_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
  }
  void Clear() {
    if (result_) PQclear(result_);
    result_ = nullptr;
    rows_ = 0;
    row_ = -1;
  }
  void Deallocate() {
    if (name_.empty() || generation_ != conn_.Generation() || PQstatus(conn_.Handle()) != CONNECTION_OK) return;
    // Inside a failed unit the server refuses every statement until its end;
    // the name is then simply left to the connection's end.
    if (PQtransactionStatus(conn_.Handle()) == PQTRANS_INERROR) return;
    const std::string text = "DEALLOCATE " + name_;
    PQclear(PQexec(conn_.Handle(), text.c_str()));
  }

  Connection& conn_;
  std::string original_;
  std::string text_;
  bool writes_;
  std::string name_;
  std::uint64_t generation_ = 0;
  std::vector<Oid> types_;
  std::vector<std::string> values_;
  std::vector<bool> bound_;
  PGresult* result_ = nullptr;
  int rows_ = 0;
  int row_ = -1;
  mutable std::string scratch_;
};

std::string Connection::Redacted(const std::string& target) {
  std::string out = target;
  // postgresql://user:secret@host/... : the part after the user's name.
  if (const auto scheme = out.find("://"); scheme != std::string::npos) {
    const auto at = out.find('@', scheme + 3);
    const auto slash = out.find('/', scheme + 3);
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
      const auto colon = out.find(':', scheme + 3);
      if (colon != std::string::npos && colon < at) out.erase(colon, at - colon);
    }
  }
  // password=... as a parameter of the URI or a word of a connection
  // string, where libpq also takes spaces around the "=" and a quoted value
  // ('two words', with \' and \\ inside).
  for (std::size_t at = out.find("password"); at != std::string::npos; at = out.find("password", at + 1)) {
    std::size_t eq = at + 8;
    while (eq < out.size() && out[eq] == ' ') ++eq;
    if (eq >= out.size() || out[eq] != '=') continue;
    std::size_t start = eq + 1;
    while (start < out.size() && out[start] == ' ') ++start;
    std::size_t end = start;
    if (end < out.size() && out[end] == '\'') {
      for (++end; end < out.size() && out[end] != '\''; ++end) {
        if (out[end] == '\\' && end + 1 < out.size()) ++end;
      }
      if (end < out.size()) ++end;
    } else {
      while (end < out.size() && out[end] != '&' && out[end] != ' ') ++end;
    }
    out.replace(at, end - at, "password=***");
  }
  return out.empty() ? std::string("(the PG* environment's database)") : out;
}

namespace {

// libpq's own reading of a connection string (either form); null when libpq
// does not take the text as one.
struct ParsedTarget {
  explicit ParsedTarget(const std::string& text) {
    char* why = nullptr;
    options = PQconninfoParse(text.c_str(), &why);
    if (why) PQfreemem(why);
  }
  ~ParsedTarget() {
    if (options) PQconninfoFree(options);
  }
  ParsedTarget(const ParsedTarget&) = delete;
  ParsedTarget& operator=(const ParsedTarget&) = delete;
  PQconninfoOption* options = nullptr;
};

}  // namespace

bool Connection::NamesPassword(const std::string& target) {
  if (target.empty()) return false;
  if (Redacted(target) != target) return true;
  const ParsedTarget parsed(target);
  for (const PQconninfoOption* o = parsed.options; o && o->keyword; ++o) {
    if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val) return true;
  }
  return false;
}

bool Connection::IsKeywordString(const std::string& text) {
  if (text.find("://") != std::string::npos || text.find('=') == std::string::npos) return false;
  return ParsedTarget(text).options != nullptr;
}

Connection::Connection(const std::string& target, sql::Failure failure)
    : target_(target), path_(Redacted(target)), failure_(std::move(failure)) {
  Connect();
}

Connection::~Connection() {
  cache_.clear();
  if (conn_) PQfinish(conn_);
}

void Connection::Connect() {
  conn_ = PQconnectdb(target_.c_str());
  if (!conn_) RaiseText("Could not connect to the server store " + path_ + ": out of memory");
  if (PQstatus(conn_) != CONNECTION_OK) {
    std::string reason = PQerrorMessage(conn_);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    PQfinish(conn_);
    conn_ = nullptr;
    const bool refused = reason.find("authentication failed") != std::string::npos ||
                         reason.find("no password supplied") != std::string::npos ||
                         reason.find("permission denied") != std::string::npos ||
                         (reason.find("role \"") != std::string::npos &&
                          reason.find("does not exist") != std::string::npos);
    const std::int32_t number = refused && failure_.denied ? failure_.denied
                                : failure_.unreachable ? failure_.unreachable
                                                       : failure_.number;
    throw AutomationError(number, failure_.source, "Could not connect to the server store " + path_ + ": " + reason);
  }
  PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
  Listen();
}

void Connection::Listen() {
  // A unit waits for another's lock as long as a file's does.
  const std::string setup = "SET lock_timeout = '" + std::to_string(lockTimeoutMs_) + "ms'; LISTEN " + kChannel;
  PGresult* res = PQexec(conn_, setup.c_str());
  const bool ok = res && PQresultStatus(res) == PGRES_COMMAND_OK;
  if (!ok) {
    std::string reason = res ? PQresultErrorMessage(res) : PQerrorMessage(conn_);
    PQclear(res);
    RaiseText("Could not connect to the server store " + path_ + ": " + reason);
  }
  PQclear(res);
}

void Connection::EnsureConnected() {
  if (PQstatus(conn_) == CONNECTION_OK) return;
  if (inUnit_) {
    RaiseUnreachable("The server store " + path_ + " cannot be reached: the connection was lost inside a unit of work, "
              "which is undone");
  }
  PQreset(conn_);
  if (PQstatus(conn_) != CONNECTION_OK) {
    std::string reason = PQerrorMessage(conn_);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    RaiseUnreachable("The server store " + path_ + " cannot be reached: " + reason);
  }
  ++generation_;
  PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
  Listen();
  // What others changed while the line was down was not heard: every kept
  // answer is read again.
  ++heard_;
  notices_.emplace_back("U");
}

std::string Connection::NextName() { return "qv" + std::to_string(++names_); }

int Connection::BackendPid() const { return conn_ ? PQbackendPID(conn_) : 0; }

void Connection::RaiseText(std::string description) const {
  throw AutomationError(failure_.number, failure_.source, std::move(description));
}

void Connection::RaiseUnreachable(std::string description) const {
  throw AutomationError(failure_.unreachable ? failure_.unreachable : failure_.number, failure_.source,
                        std::move(description));
}

void Connection::RaiseResult(std::string_view what, const void* result) const {
  const auto* res = static_cast<const PGresult*>(result);
  std::string reason = res ? PQresultErrorMessage(res) : "";
  if (reason.empty()) reason = PQerrorMessage(conn_);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  const std::string code = state ? state : "";
  std::int32_t number = failure_.number;
  if (PQstatus(conn_) != CONNECTION_OK || code.rfind("08", 0) == 0 || code.rfind("57P", 0) == 0) {
    if (failure_.unreachable) number = failure_.unreachable;
    reason = "the server store " + path_ + " cannot be reached (" + reason + ")";
  } else if (code == "55P03") {
    const std::string waited = lockTimeoutMs_ % 1000 == 0 ? std::to_string(lockTimeoutMs_ / 1000) + " seconds"
                                                          : std::to_string(lockTimeoutMs_) + " milliseconds";
    reason += " (the server store " + path_ + " is in use by another session, which kept it locked for more than " +
              waited + ")";
  } else if (code.rfind("28", 0) == 0 || code == "42501") {
    if (failure_.denied) number = failure_.denied;
    reason += " (the server store " + path_ + ")";
  } else {
    reason += " (the server store " + path_ + ")";
  }
  throw AutomationError(number, failure_.source, std::string(what) + ": " + reason);
}

sql::Query* Connection::Acquire(std::string_view sql, bool cache, bool& owned) {
  auto it = cache ? cache_.find(std::string(sql)) : cache_.end();
  if (it != cache_.end() && !it->second.busy) {
    it->second.busy = true;
    owned = false;
    return it->second.query.get();
  }
  auto query = std::make_unique<PgQuery>(*this, sql);
  query->Prepare(true);
  if (cache && it == cache_.end()) {
    Cached& slot = cache_.emplace(std::string(sql), Cached{std::move(query), true}).first->second;
    slot.query->busy = &slot.busy;
    owned = false;
    return slot.query.get();
  }
  owned = true;
  return query.release();
}

sql::Query* Connection::TryPrepare(std::string_view sql) {
  auto query = std::make_unique<PgQuery>(*this, sql);
  if (!query->Prepare(false)) return nullptr;
  return query.release();
}

void Connection::Release(sql::Query* query, bool owned) noexcept {
  if (!query) return;
  if (owned) {
    delete query;
    return;
  }
  auto* q = static_cast<PgQuery*>(query);
  q->Reset();
  if (q->busy) *q->busy = false;
}

void Connection::Exec(std::string_view sql) {
  EnsureConnected();
  const std::string text(sql);
  PGresult* res = PQexec(conn_, text.c_str());
  const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    struct Holder {
      PGresult* r;
      ~Holder() { PQclear(r); }
    } hold{res};
    RaiseResult(text + " failed", res);
  }
  PQclear(res);
}

bool Connection::TryExec(std::string_view sql) noexcept {
  if (PQstatus(conn_) != CONNECTION_OK) return false;
  std::string text;
  try {
    text = sql;
  } catch (const std::bad_alloc&) {
    return false;
  }
  PGresult* res = PQexec(conn_, text.c_str());
  const bool ok = res && (PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK);
  PQclear(res);
  return ok;
}

bool Connection::LostOutsideUnit() const { return !inUnit_ && PQstatus(conn_) != CONNECTION_OK; }

void Connection::Begin() {
  EnsureConnected();
  PGresult* res = PQexec(conn_, kBeginUnit);
  auto begun = [&res] { return res && PQresultStatus(res) == PGRES_TUPLES_OK; };
  if (!begun() && LostOutsideUnit()) {
    // Begun on a connection the server closed while the session was idle
    // (a restart): nothing had happened yet, so it begins on a new one.
    PQclear(res);
    EnsureConnected();
    res = PQexec(conn_, kBeginUnit);
  }
  if (!begun()) {
    struct Holder {
      PGresult* r;
      ~Holder() { PQclear(r); }
    } hold{res};
    // BEGIN took, the lock did not (another session held it too long): the
    // half-begun unit ends here, or every later statement would be refused.
    if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE) TryExec("ROLLBACK");
    RaiseResult("Beginning a unit of work failed", res);
  }
  PQclear(res);
  inUnit_ = true;
  wrote_ = false;
  told_ = false;
}

void Connection::Commit() {
  if (PQstatus(conn_) != CONNECTION_OK) {
    inUnit_ = false;
    RaiseUnreachable("COMMIT failed: the server store " + path_ + " cannot be reached; the unit of work is undone");
  }
  if (wrote_ && PQtransactionStatus(conn_) == PQTRANS_INTRANS) {
    if (!told_) SendNotice("U");
    if (!bump_.empty()) Exec(bump_);
  }
  PGresult* res = PQexec(conn_, "COMMIT");
  const bool ok = res && PQresultStatus(res) == PGRES_COMMAND_OK;
  // A unit that failed on the way ends in a rollback, which the server
  // reports as a successful "ROLLBACK": not a commit.
  const bool committed = ok && std::strcmp(PQcmdStatus(res), "COMMIT") == 0;
  inUnit_ = false;
  if (!committed) {
    struct Holder {
      PGresult* r;
      ~Holder() { PQclear(r); }
    } hold{res};
    if (ok) RaiseText("COMMIT failed: the server undid the unit of work (the server store " + path_ + ")");
    RaiseResult("COMMIT failed", res);
  }
  PQclear(res);
}

void Connection::Rollback() noexcept {
  inUnit_ = false;
  TryExec("ROLLBACK");
}

bool Connection::InTransaction() const {
  if (!conn_) return false;
  const PGTransactionStatusType s = PQtransactionStatus(conn_);
  return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE || inUnit_;
}

void Connection::Wrote() {
  if (InTransaction()) {
    wrote_ = true;
    return;
  }
  SendNotice("U");
  if (!bump_.empty()) Exec(bump_);
}

void Connection::SetLockTimeout(int milliseconds) {
  lockTimeoutMs_ = milliseconds < 0 ? 0 : milliseconds;
  Exec("SET lock_timeout = '" + std::to_string(lockTimeoutMs_) + "ms'");
}

void Connection::CountChangesIn(std::string bump, std::string read) {
  bump_ = std::move(bump);
  read_ = std::move(read);
}

void Connection::SendNotice(std::string_view payload) {
  const std::string text(payload);
  const char* values[2] = {kChannel, text.c_str()};
  PGresult* res = PQexecParams(conn_, "SELECT pg_notify($1, $2)", 2, nullptr, values, nullptr, nullptr, 0);
  const bool ok = res && PQresultStatus(res) == PGRES_TUPLES_OK;
  if (!ok) {
    struct Holder {
      PGresult* r;
      ~Holder() { PQclear(r); }
    } hold{res};
    RaiseResult("Telling other sessions of a change failed", res);
  }
  PQclear(res);
  if (InTransaction()) told_ = true;
}

void Connection::Notify(std::string_view payload) { SendNotice(payload); }

void Connection::ReadNotices() {
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;
  PQconsumeInput(conn_);
  const int self = PQbackendPID(conn_);
  while (PGnotify* n = PQnotifies(conn_)) {
    if (n->be_pid != self) {
      ++heard_;
      // A session that never asks keeps a bounded list: beyond it, one
      // "read everything again" stands for the rest.
      if (notices_.size() >= 10000) {
        notices_.clear();
        notices_.emplace_back("U");
      } else {
        notices_.emplace_back(n->extra ? n->extra : "U");
      }
    }
    PQfreemem(n);
  }
}

std::int64_t Connection::DataVersion() {
  ReadNotices();
  if (read_.empty()) return heard_;
  EnsureConnected();
  PGresult* res = PQexec(conn_, read_.c_str());
  if (!res || PQresultStatus(res) != PGRES_TUPLES_OK || PQntuples(res) != 1) {
    struct Holder {
      PGresult* r;
      ~Holder() { PQclear(r); }
    } hold{res};
    RaiseResult("The store's change count cannot be read", res);
  }
  std::int64_t n = 0;
  const char* text = PQgetvalue(res, 0, 0);
  std::from_chars(text, text + std::strlen(text), n);
  PQclear(res);
  return n;
}

std::vector<std::string> Connection::TakeNotices() {
  ReadNotices();
  std::vector<std::string> out(std::make_move_iterator(notices_.begin()), std::make_move_iterator(notices_.end()));
  notices_.clear();
  return out;
}

}  // namespace qv::pg
