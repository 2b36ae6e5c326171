// Access (Jet) databases read through mdbtools' libmdb, read-only.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mdbtools.h>

#include "platform/ado/connection.h"
#include "platform/ado/errors.h"
#include "platform/ado/value_text.h"
#include "platform/automation/object.h"

namespace qv::ado {

namespace {

const std::string kJet = "Microsoft JET Database Engine";

// The longest memo read whole (bytes of UCS-2 text: 32 Mi characters).
constexpr std::size_t kMaxMemoBytes = std::size_t{64} << 20;

[[noreturn]] void NoTable(const std::string& table) {
  RaiseAdo(err::NoSuchTable, kJet,
           "The Microsoft Jet database engine cannot find the input table or query '" + table +
               "'. Make sure it exists and that its name is spelled correctly.");
}

// Jet column types as ADO (Jet 4.0 provider) reports them; -1: not shown.
int AdoTypeOf(int jetType) {
  switch (jetType) {
    case MDB_BOOL: return adBoolean;
    case MDB_BYTE: return adUnsignedTinyInt;
    case MDB_INT: return adSmallInt;
    case MDB_LONGINT: return adInteger;
    case MDB_MONEY: return adCurrency;
    case MDB_FLOAT: return adSingle;
    case MDB_DOUBLE: return adDouble;
    case MDB_DATETIME: return adDate;
    case MDB_BINARY: return adVarBinary;
    case MDB_TEXT: return adVarWChar;
    case MDB_OLE: return adLongVarBinary;
    case MDB_MEMO: return adLongVarWChar;
    case MDB_REPID: return adGUID;
    case MDB_NUMERIC: return adNumeric;
    case 0x13: return adBigInt;  // "Large Number" of newer Access versions
    default: return -1;
  }
}

std::uint64_t LittleEndian(const unsigned char* p, int n) {
  std::uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

struct TableDefDeleter {
  void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableDefDeleter>;

class JetStore final : public DataProvider {
 public:
  JetStore(MdbHandle* mdb, std::string path) : mdb_(mdb), path_(std::move(path)) {
    mdb_set_boolean_fmt_numbers(mdb_);
    if (!mdb_read_catalog(mdb_, MDB_ANY)) {
      mdb_close(mdb_);
      mdb_ = nullptr;
      RaiseAdo(err::Fail, kJet, "Unrecognized database format '" + path_ + "'.");
    }
  }
  ~JetStore() override {
    if (mdb_) mdb_close(mdb_);
  }
  JetStore(const JetStore&) = delete;
  JetStore& operator=(const JetStore&) = delete;

  std::string Name() const override { return "Microsoft.Jet.OLEDB.4.0"; }

  std::vector<TableInfo> Tables() override {
    std::vector<TableInfo> out;
    for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
      auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
      std::string name = e->object_name;
      if (e->object_type == MDB_TABLE) {
        std::string type = "TABLE";
        if (mdb_is_system_table(e) || name.rfind("MSys", 0) == 0) {
          bool access = name.rfind("MSysAccess", 0) == 0 || name.rfind("MSysNavPane", 0) == 0 ||
                        name.rfind("MSysIMEX", 0) == 0;
          type = access ? "ACCESS TABLE" : "SYSTEM TABLE";
        }
        out.push_back({name, type});
      } else if (e->object_type == MDB_QUERY) {
        out.push_back({name, "VIEW"});
      } else if (e->object_type == MDB_LINKED_TABLE) {
        out.push_back({name, "LINK"});
      }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const TableInfo& a, const TableInfo& b) { return LowerAscii(a.name) < LowerAscii(b.name); });
    return out;
  }

  std::vector<ColumnInfo> Columns(const std::string& table) override {
    TablePtr t = OpenTable(table);
    std::vector<ColumnInfo> out;
    for (unsigned i = 0; i < t->num_cols; ++i) {
      auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
      int type = AdoTypeOf(c->col_type);
      if (type < 0) continue;
      ColumnInfo info;
      info.name = c->name;
      info.type = type;
      info.definedSize = TextSize(*c);
      info.precision = c->col_type == MDB_NUMERIC ? c->col_prec : 0;
      info.numericScale = c->col_type == MDB_NUMERIC ? c->col_scale : 0;
      info.attributes = (c->is_fixed ? 1 : 0) | 2;  // adColFixed, adColNullable
      out.push_back(info);
    }
    return out;
  }

  std::shared_ptr<RowStore> ReadTable(const std::string& table, bool /*writable*/) override {
    TablePtr t = OpenTable(table);
    auto store = std::make_shared<RowStore>();
    store->readOnly = true;  // libmdb reads; nothing is written to Access files
    std::vector<MdbColumn*> cols;
    for (unsigned i = 0; i < t->num_cols; ++i) {
      auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
      int type = AdoTypeOf(c->col_type);
      if (type < 0) continue;
      FieldDef def;
      def.name = c->name;
      def.type = type;
      if (IsFixedSizeType(type)) def.definedSize = FixedSize(type);
      else if (type == adLongVarWChar) def.definedSize = 536870910;
      else if (type == adLongVarBinary) def.definedSize = 1073741823;
      else def.definedSize = TextSize(*c);
      def.precision = c->col_type == MDB_NUMERIC ? c->col_prec : 0;
      def.numericScale = c->col_type == MDB_NUMERIC ? c->col_scale : 0;
      def.attributes = adFldIsNullable | adFldMayBeNull | adFldUnknownUpdatable;
      if (IsFixedSizeType(type)) def.attributes |= adFldFixed;
      if (IsLongType(type)) def.attributes |= adFldLong;
      store->fields.push_back(def);
      cols.push_back(c);
    }
    // OLE columns are read through a bound buffer, as libmdb requires.
    std::vector<std::vector<char>> oleBuffers(cols.size());
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (cols[i]->col_type == MDB_OLE) {
        oleBuffers[i].assign(MDB_BIND_SIZE * 64 + 16, '\0');
        mdb_bind_column(t.get(), static_cast<int>(IndexOf(*t, cols[i]) + 1), oleBuffers[i].data(), nullptr);
      }
    }
    mdb_rewind_table(t.get());
    while (mdb_fetch_row(t.get())) {
      RowPtr row = store->NewRow();
      for (std::size_t i = 0; i < cols.size(); ++i) row->values[i] = ReadValue(*cols[i], store->fields[i]);
      store->rows.push_back(std::move(row));
    }
    return store;
  }

 private:
  long TextSize(const MdbColumn& c) const {
    if (c.col_type == MDB_TEXT) return mdb_->f->jet_version == MDB_VER_JET3 ? c.col_size : c.col_size / 2;
    if (c.col_type == MDB_BINARY) return c.col_size;
    return 0;
  }

  static unsigned IndexOf(const MdbTableDef& t, const MdbColumn* col) {
    for (unsigned i = 0; i < t.num_cols; ++i) {
      if (g_ptr_array_index(t.columns, i) == col) return i;
    }
    return 0;
  }

  TablePtr OpenTable(const std::string& table) {
    for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
      auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
      if (e->object_type != MDB_TABLE || !EqualsNoCase(e->object_name, table)) continue;
      TablePtr t(mdb_read_table(e));
      if (!t) break;
      if (!mdb_read_columns(t.get())) break;
      return t;
    }
    NoTable(table);
  }

  Variant ReadValue(MdbColumn& c, const FieldDef& def) {
    if (c.col_type == MDB_BOOL) return Variant(c.cur_value_len == 0);
    int start = c.cur_value_start, len = c.cur_value_len;
    if (len <= 0) return Variant::Null();
    const long page = static_cast<long>(mdb_->fmt->pg_size);
    if (start < 0 || static_cast<long>(start) + len > page) return Variant::Null();
    const unsigned char* p = mdb_->pg_buf + start;
    auto need = [&](int n) { return len >= n; };
    switch (c.col_type) {
      case MDB_BYTE: return Variant::Byte(p[0]);
      case MDB_INT:
        if (!need(2)) return Variant::Null();
        return Variant::Integer(LittleEndian(p, 2));
      case MDB_LONGINT:
        if (!need(4)) return Variant::Null();
        return Variant::Long(LittleEndian(p, 4));
      case 0x13:
        if (!need(8)) return Variant::Null();
        return Variant::LongLong(LittleEndian(p, 8));
      case MDB_MONEY:
        if (!need(8)) return Variant::Null();
        return Variant(Currency{static_cast<std::int64_t>(LittleEndian(p, 8))});
      case MDB_FLOAT: {
        if (!need(4)) return Variant::Null();
        auto bits = static_cast<std::uint32_t>(LittleEndian(p, 4));
        float f;
        std::memcpy(&f, &bits, 4);
        return Variant(f);
      }
      case MDB_DOUBLE:
      case MDB_DATETIME: {
        if (!need(8)) return Variant::Null();
        std::uint64_t bits = LittleEndian(p, 8);
        double d;
        std::memcpy(&d, &bits, 8);
        if (c.col_type == MDB_DOUBLE) return Variant(d);
        if (!(d >= -657434.0 && d < 2958466.0)) return Variant::Null();
        return Variant(Date{d});
      }
      case MDB_REPID: {
        if (!need(16)) return Variant::Null();
        char* s = mdb_uuid_to_string(mdb_->pg_buf, start);
        std::string g;
        NormalizeGuid(s ? s : "", g);
        g_free(s);
        return g.empty() ? Variant::Null() : Variant(g);
      }
      case MDB_NUMERIC: {
        char* s = mdb_numeric_to_string(mdb_, start, c.col_scale, c.col_prec);
        std::string text = s ? s : "";
        g_free(s);
        Variant v = ValueFromTextOrNull(def, text);
        return v;
      }
      case MDB_BINARY: return StoredBytes(std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(len)));
      case MDB_TEXT:
      case MDB_MEMO: {
        std::size_t previous = mdb_->bind_size;
        if (c.col_type == MDB_MEMO && len >= 4) {
          // The memo's length (UCS-2 bytes) sits in the low bits of its header.
          std::size_t memoBytes = static_cast<std::size_t>(LittleEndian(p, 4) & 0x3FFFFFFFu);
          // The length is the file's word: a damaged one must not make
          // every memo ask for gigabytes.
          memoBytes = std::min(memoBytes, kMaxMemoBytes);
          mdb_set_bind_size(mdb_, std::max<std::size_t>(previous, memoBytes * 2 + 16));
        }
        char* s = mdb_col_to_string(mdb_, mdb_->pg_buf, start, c.col_type, len);
        mdb_set_bind_size(mdb_, previous);
        std::string text = s ? s : "";
        g_free(s);
        return Variant(text);
      }
      case MDB_OLE: {
        std::size_t size = 0;
        void* data = mdb_ole_read_full(mdb_, &c, &size);
        std::string bytes(static_cast<const char*>(data), size);
        std::free(data);
        return StoredBytes(std::move(bytes));
      }
      default: return Variant::Null();
    }
  }

  static Variant ValueFromTextOrNull(const FieldDef& def, const std::string& text) {
    try {
      return ValueFromText(def, text);
    } catch (const AutomationError&) {
      return Variant::Null();
    }
  }

  MdbHandle* mdb_;
  std::string path_;
};

// The first bytes of the file; fewer when it is shorter or cannot be read.
std::string ReadHeader(const std::string& path) {
  std::string bytes(32, '\0');
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  return bytes;
}

// Reads everything a caller could read of the file - the catalogue, and
// every table's columns and rows - and drops it. An ordinary error ends it
// as well: the caller will meet that one again and raise it.
void ReadEveryTable(const std::string& path) {
  MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
  if (!mdb) return;
  try {
    JetStore store(mdb, path);
    for (const TableInfo& t : store.Tables()) {
      if (t.type == "VIEW" || t.type == "LINK") continue;
      store.Columns(t.name);
      store.ReadTable(t.name, false);
    }
  } catch (const AutomationError&) {
  }
}

// What libmdb writes on its error stream when the file is not what its
// structures say: a page past the end, a page of the wrong kind, a value
// outside its page. It goes on after each, with rows or text left out.
bool ReportsDamage(const std::string& line) {
  static const char* const kSigns[] = {"beyond EOF",       "reading page",       "Unable to read",
                                       "is not a valid",   "Invalid data location", "Unrecognized format",
                                       "unknown page type"};
  for (const char* sign : kSigns) {
    if (line.find(sign) != std::string::npos) return true;
  }
  return false;
}

// libmdb trusts the file's structures: a damaged or hostile file can make it
// read outside its buffers, go round a chain of pages for ever, or leave
// rows out with no more than a line on its error stream. So the file is
// read once, whole, in a child process under a CPU limit, its error stream
// kept; only a file the child read to its end without a sign of damage is
// read here. libmdb reads the same bytes the same way both times, so what
// the child survived this process does.
void CheckInChild(const std::string& path, const std::string& source, const JetReadLimits& limits) {
  const std::string cannot = "The database '" + path + "' cannot be checked before it is read.";
  int errors[2];
  if (::pipe(errors) != 0) RaiseAdo(err::Fail, source, cannot);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(errors[0]);
    ::close(errors[1]);
    RaiseAdo(err::Fail, source, cannot);
  }
  if (child == 0) {
    ::close(errors[0]);
    ::dup2(errors[1], 2);
    ::close(errors[1]);
    const rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds + 1)};
    ::setrlimit(RLIMIT_CPU, &cpu);
    // How libmdb reads some damaged pages depends on memory it allocated
    // and never wrote: after some of the parent's earlier work, a zeroed
    // memo page read here without a word of damage, and the parent then
    // read the file with its text missing. Fresh memory filled with a
    // pattern (as the sanitizers' allocator does) makes the check see the
    // same bytes whatever the parent did before.
    ::mallopt(M_PERTURB, 0xA5);
    ReadEveryTable(path);
    // Nothing of the parent's (buffers, exit handlers) runs on the way out.
    ::_exit(0);
  }
  ::close(errors[1]);
  std::string said;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(errors[0], buffer, sizeof buffer);
    if (n > 0) {
      if (said.size() < 65536) said.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(errors[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) RaiseAdo(err::Fail, source, cannot);
  }
  if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)) {
    RaiseAdo(err::Fail, source, "The database '" + path + "' is damaged: reading it does not come to an end.");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    RaiseAdo(err::Fail, source, "The database '" + path + "' is damaged and cannot be read.");
  }
  std::size_t from = 0;
  while (from < said.size()) {
    std::size_t to = said.find('\n', from);
    if (to == std::string::npos) to = said.size();
    std::string line = said.substr(from, to - from);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (ReportsDamage(line)) {
      RaiseAdo(err::Fail, source, "The database '" + path + "' is damaged (" + line + ").");
    }
    from = to + 1;
  }
}

}  // namespace

JetReadLimits JetReadLimits::ForFile(long long bytes) {
  JetReadLimits limits;
  limits.cpuSeconds = 20 + static_cast<int>(std::min<long long>(bytes >> 20, 3600));
  return limits;
}

std::unique_ptr<DataProvider> OpenJetDatabase(const std::string& path, const std::string& source) {
  struct stat st {};
  const long long size = ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
  return OpenJetDatabase(path, source, JetReadLimits::ForFile(size));
}

std::unique_ptr<DataProvider> OpenJetDatabase(const std::string& path, const std::string& source,
                                              const JetReadLimits& limits) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    RaiseAdo(err::Fail, source, "Could not find file '" + path + "'.");
  }
  // A Jet file starts with a page of at least 2 KiB whose bytes 4-18 name
  // the engine; byte 20 is its version, which sets the page size (2 KiB for
  // Jet 3, 4 KiB after), and the file is a whole number of pages.
  if (st.st_size < 2048 || IsSqliteFile(path)) RaiseAdo(err::Fail, source, "Unrecognized database format '" + path + "'.");
  const std::string header = ReadHeader(path);
  if (header.size() < 21 ||
      (header.compare(4, 15, "Standard Jet DB") != 0 && header.compare(4, 15, "Standard ACE DB") != 0)) {
    RaiseAdo(err::Fail, source, "Unrecognized database format '" + path + "'.");
  }
  const long long pageSize = header[20] == 0 ? 2048 : 4096;
  if (st.st_size % pageSize != 0) {
    RaiseAdo(err::Fail, source, "The database '" + path + "' is damaged: it ends inside a page.");
  }
  CheckInChild(path, source, limits);
  MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
  if (!mdb) RaiseAdo(err::Fail, source, "Unrecognized database format '" + path + "'.");
  return std::make_unique<JetStore>(mdb, path);
}

}  // namespace qv::ado
