#include "platform/ado/connection.h"

#include "platform/ado/connection_string.h"
#include "platform/ado/errors.h"
#include "platform/ado/properties.h"

namespace qv::ado {

namespace {

const std::string kConnectionSource = "ADODB.Connection";

bool IsJetProvider(const std::string& name) {
  return EqualsNoCase(name, "Microsoft.Jet.OLEDB.4.0") || EqualsNoCase(name, "Microsoft.Jet.OLEDB.3.51") ||
         EqualsNoCase(name, "Microsoft.ACE.OLEDB.12.0");
}

bool IsSqliteProvider(const std::string& name) { return EqualsNoCase(name, "SQLite") || EqualsNoCase(name, "SQLite3"); }

// "Mode=Read" (adModeRead, also written as its number 1); any other mode
// keeps the provider's own.
bool IsReadMode(const std::string& mode) { return EqualsNoCase(mode, "Read") || mode == "1"; }

}  // namespace

void Connection::SetConnectionString(const std::string& text) {
  if (provider_) RaiseAdo(err::ObjectOpen, kConnectionSource);
  connectionString_ = text;
}

std::string Connection::Provider() const {
  if (!providerName_.empty()) return providerName_;
  try {
    return ParseConnectionString(connectionString_, kConnectionSource).Get("Provider");
  } catch (const AutomationError&) {
    return {};
  }
}

void Connection::Open(const std::string& connectionString) {
  if (provider_) RaiseAdo(err::ObjectOpen, kConnectionSource);
  std::string text = connectionString.empty() ? connectionString_ : connectionString;
  ado::ConnectionString cs = ParseConnectionString(text, kConnectionSource);
  std::string provider = cs.Get("Provider");
  std::string path = cs.Get("Data Source");
  if (provider.empty()) RaiseAdo(err::ProviderNotFound, kConnectionSource, AdoDescription(err::ProviderNotFound) + " (no Provider given)");
  if (!IsJetProvider(provider) && !IsSqliteProvider(provider)) {
    RaiseAdo(err::ProviderNotFound, kConnectionSource, AdoDescription(err::ProviderNotFound) + " (" + provider + ")");
  }
  if (path.empty()) RaiseAdo(err::Fail, "Microsoft JET Database Engine", "Could not find file ''.");
  const bool readOnly = IsReadMode(cs.Get("Mode"));
  std::unique_ptr<DataProvider> db = IsJetProvider(provider)
                                         ? OpenJetDatabase(path, "Microsoft JET Database Engine")
                                         : OpenSqliteDatabase(path, kConnectionSource, readOnly);
  connectionString_ = text;
  providerName_ = IsJetProvider(provider) ? "Microsoft.Jet.OLEDB.4.0" : "SQLite";
  dataSource_ = path;
  readOnly_ = readOnly;
  provider_ = std::move(db);
}

void Connection::Close() {
  if (!provider_) RaiseAdo(err::ObjectClosed, kConnectionSource);
  provider_.reset();
}

DataProvider& Connection::Database() {
  if (!provider_) RaiseAdo(err::ObjectClosed, kConnectionSource);
  return *provider_;
}

void Connection::CreateTable(const std::string& name, const std::vector<FieldDef>& fields) {
  DataProvider& db = Database();
  if (db.Name() != "SQLite") RaiseAdo(err::FeatureNotAvailable, kConnectionSource, "The database is read-only.");
  CreateSqliteTable(db, name, fields);
}

const MemberTable& Connection::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    using C = Connection;
    t.Property<C>("ConnectionString", [](C& c) { return Variant(c.ConnectionString()); },
                  [](C& c, const Variant& v) { c.SetConnectionString(v.ToString()); });
    t.Property<C>("State", [](C& c) { return Variant::Long(c.State()); });
    t.Property<C>("Provider", [](C& c) { return Variant(c.Provider()); });
    t.Property<C>("Version", [](C&) { return Variant("2.8"); });
    t.Property<C>("Mode", [](C&) { return Variant::Long(adModeRead); }, [](C&, const Variant&) {});
    t.Property<C>("CursorLocation", [](C&) { return Variant::Long(adUseClient); },
                  [](C&, const Variant&) {});
    t.Property<C>("ConnectionTimeout", [](C&) { return Variant::Long(15); }, [](C&, const Variant&) {});
    t.Property<C>("CommandTimeout", [](C&) { return Variant::Long(30); }, [](C&, const Variant&) {});
    t.IndexedProperty<C>("Properties", [](C& c, Args& a) -> Variant {
      ArgCount(a, 0, 1, "Properties");
      if (c.State() != adStateOpen) RaiseAdo(err::ObjectClosed, kConnectionSource);
      auto props = std::make_shared<Properties>(std::vector<std::pair<std::string, Variant>>{
          {"Data Source Name", Variant(c.DataSource())},
          {"Data Source", Variant(c.DataSource())},
          {"Provider Name", Variant(c.Provider())},
          {"DBMS Name", Variant(c.Provider() == "SQLite" ? "SQLite" : "MS Jet")},
      });
      if (a.empty()) return Variant(ObjectPtr(props));
      return Variant(ObjectPtr(props->Item(a[0])));
    });
    t.Method<C>("Open", [](C& c, Args& a) {
      ArgCount(a, 0, 4, "Open");
      Variant cs = Arg(a, 0);
      c.Open(cs.IsEmpty() ? std::string() : cs.ToString());
      return Variant();
    });
    t.Method<C>("Close", [](C& c, Args& a) { ArgCount(a, 0, 0, "Close"); c.Close(); return Variant(); });
    t.Method<C>("Execute", [](C&, Args&) -> Variant {
      RaiseAdo(err::FeatureNotAvailable, kConnectionSource, "SQL text is not run; open tables by name with Recordset.Open.");
    });
    return t;
  }();
  return table;
}

}  // namespace qv::ado

namespace qv::ado {

std::string ReadOnlyConnectionString(const std::string& path) {
  const std::string provider = IsSqliteFile(path) ? "SQLite" : "Microsoft.Jet.OLEDB.4.0";
  return "Provider=" + provider + ";Data Source=" + QuoteConnectionValue(path) + ";Mode=Read";
}

}  // namespace qv::ado
