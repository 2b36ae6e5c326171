#include "platform/ado/dao.h"

#include "platform/ado/connection_string.h"
#include "platform/ado/errors.h"
#include "platform/ado/fields.h"

namespace qv::ado::dao {

namespace {

const std::string kDaoSource = "DAO.Database";

[[noreturn]] void RaiseDao(std::int32_t number, const std::string& description) {
  throw AutomationError(number, "DAO.Database", description);
}

// ADO's errors in DAO's numbering.
template <class F>
auto Dao(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const AutomationError& e) {
    const std::string& d = e.Description();
    if (e.Number() == ado::err::NoCurrentRecord) RaiseDao(3021, "No current record.");
    if (e.Number() == ado::err::ItemNotFound) RaiseDao(3265, "Item not found in this collection.");
    if (e.Number() == ado::err::ObjectClosed || e.Number() == ado::err::ObjectNotSet) {
      RaiseDao(3420, "Object invalid or no longer set.");
    }
    if (e.Number() == err::NoSuchTable) RaiseDao(3078, d);
    if (d.rfind("Could not find file", 0) == 0) RaiseDao(3024, d);
    if (d.rfind("Unrecognized database format", 0) == 0) RaiseDao(3343, d);
    throw;
  }
}

long DaoType(int adoType) {
  switch (adoType) {
    case adBoolean: return 1;           // dbBoolean
    case adUnsignedTinyInt: return 2;   // dbByte
    case adSmallInt: return 3;          // dbInteger
    case adInteger: return 4;           // dbLong
    case adCurrency: return 5;          // dbCurrency
    case adSingle: return 6;            // dbSingle
    case adDouble: return 7;            // dbDouble
    case adDate: case adDBDate: case adDBTime: case adDBTimeStamp: return 8;  // dbDate
    case adBinary: case adVarBinary: return 9;                                // dbBinary
    case adLongVarBinary: return 11;    // dbLongBinary
    case adLongVarWChar: case adLongVarChar: return 12;  // dbMemo
    case adGUID: return 15;             // dbGUID
    case adBigInt: return 16;           // dbBigInt
    case adNumeric: case adDecimal: return 20;  // dbDecimal
    default: return 10;                 // dbText
  }
}


}  // namespace

std::string Field::Name() const {
  return Dao([&] { return rs_->Definitions().at(index_).name; });
}

Variant Field::Value() const {
  return Dao([&] { return rs_->Value(index_); });
}

long Field::Type() const {
  return DaoType(rs_->Definitions().at(index_).type);
}

long Field::Size() const {
  const FieldDef& d = rs_->Definitions().at(index_);
  if (IsLongType(d.type)) return 0;
  return d.definedSize < 0 ? 0 : d.definedSize;
}

long Fields::Count() const { return static_cast<long>(rs_->Definitions().size()); }

std::shared_ptr<Field> Fields::Item(const Variant& key) const {
  return Dao([&] { return std::make_shared<Field>(rs_, rs_->FieldIndex(key)); });
}

std::vector<Variant> Fields::Enumerate() {
  std::vector<Variant> out;
  for (std::size_t i = 0; i < rs_->Definitions().size(); ++i) out.emplace_back(ObjectPtr(std::make_shared<Field>(rs_, i)));
  return out;
}

Recordset::Recordset(std::shared_ptr<ado::Recordset> rs, std::string name)
    : rs_(std::move(rs)), name_(std::move(name)), fields_(std::make_shared<dao::Fields>(rs_)) {}

bool Recordset::Eof() const {
  return Dao([&] { return rs_->Eof(); });
}
bool Recordset::Bof() const {
  return Dao([&] { return rs_->Bof(); });
}
long Recordset::RecordCount() const {
  return Dao([&] { return rs_->RecordCount(); });
}
void Recordset::MoveFirst() {
  Dao([&] { rs_->MoveFirst(); });
}
void Recordset::MoveLast() {
  Dao([&] { rs_->MoveLast(); });
}
void Recordset::MoveNext() {
  Dao([&] { rs_->MoveNext(); });
}
void Recordset::MovePrevious() {
  Dao([&] { rs_->MovePrevious(); });
}
void Recordset::Close() {
  Dao([&] { rs_->Close(); });
}
std::shared_ptr<dao::Fields> Recordset::GetFields() const { return fields_; }
std::shared_ptr<Field> Recordset::Item(const Variant& key) const { return fields_->Item(key); }

std::shared_ptr<dao::Recordset> Database::OpenRecordset(const std::string& name) {
  return Dao([&] {
    if (!connection_ || connection_->State() != adStateOpen) RaiseDao(3420, "Object invalid or no longer set.");
    if (name.find_first_of(" \t\r\n") != std::string::npos && name.front() != '[') {
      bool known = false;
      for (const TableInfo& t : connection_->Database().Tables()) known = known || EqualsNoCase(t.name, name);
      if (!known) {
        RaiseDao(3078, "'" + name + "' is no table or query of " + name_ + "; SQL text is not run, name a table or query.");
      }
    }
    std::string table = name.size() >= 2 && name.front() == '[' && name.back() == ']' ? name.substr(1, name.size() - 2) : name;
    auto rs = ado::Recordset::Create();
    rs->OpenTable(connection_, table);
    return std::make_shared<dao::Recordset>(rs, table);
  });
}

std::vector<std::string> Database::TableAndQueryNames() {
  return Dao([&] {
    if (!connection_ || connection_->State() != adStateOpen) RaiseDao(3420, "Object invalid or no longer set.");
    std::vector<std::string> names;
    for (const TableInfo& t : connection_->Database().Tables()) {
      if (t.type == "TABLE" || t.type == "VIEW") names.push_back(t.name);
    }
    return names;
  });
}

void Database::Close() {
  if (connection_ && connection_->State() == adStateOpen) connection_->Close();
}

std::shared_ptr<Database> DBEngine::OpenDatabase(const std::string& path, bool readOnly) {
  return Dao([&] {
    auto connection = Connection::Create();
    if (readOnly) {
      connection->Open(ReadOnlyConnectionString(path));
    } else {
      std::string provider = IsSqliteFile(path) ? "SQLite" : "Microsoft.Jet.OLEDB.4.0";
      connection->Open("Provider=" + provider + ";Data Source=" + QuoteConnectionValue(path));
    }
    return std::make_shared<Database>(connection, path);
  });
}

const MemberTable& Field::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Field>("Value", [](Field& f) { return f.Value(); });
    t.Property<Field>("Name", [](Field& f) { return Variant(f.Name()); });
    t.Property<Field>("Type", [](Field& f) { return Variant::Long(f.Type()); });
    t.Property<Field>("Size", [](Field& f) { return Variant::Long(f.Size()); });
    t.Default("Value");
    return t;
  }();
  return table;
}

const MemberTable& Fields::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Fields>("Count", [](Fields& f) { return Variant::Long(f.Count()); });
    t.Method<Fields>("Item", [](Fields& f, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(ObjectPtr(f.Item(a[0])));
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

const MemberTable& Recordset::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    using R = dao::Recordset;
    t.IndexedProperty<R>("Fields", [](R& r, Args& a) -> Variant {
      ArgCount(a, 0, 1, "Fields");
      if (a.empty()) return Variant(ObjectPtr(r.GetFields()));
      return Variant(ObjectPtr(r.Item(a[0])));
    });
    t.Property<R>("Name", [](R& r) { return Variant(r.Name()); });
    t.Property<R>("EOF", [](R& r) { return Variant(r.Eof()); });
    t.Property<R>("BOF", [](R& r) { return Variant(r.Bof()); });
    t.Property<R>("RecordCount", [](R& r) { return Variant::Long(r.RecordCount()); });
    t.Method<R>("MoveFirst", [](R& r, Args&) { r.MoveFirst(); return Variant(); });
    t.Method<R>("MoveLast", [](R& r, Args&) { r.MoveLast(); return Variant(); });
    t.Method<R>("MoveNext", [](R& r, Args&) { r.MoveNext(); return Variant(); });
    t.Method<R>("MovePrevious", [](R& r, Args&) { r.MovePrevious(); return Variant(); });
    t.Method<R>("Close", [](R& r, Args&) { r.Close(); return Variant(); });
    t.Default("Fields");
    return t;
  }();
  return table;
}

const MemberTable& Database::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Database>("Name", [](Database& d) { return Variant(d.Name()); });
    t.Method<Database>("OpenRecordset", [](Database& d, Args& a) {
      ArgCount(a, 1, 4, "OpenRecordset");
      return Variant(ObjectPtr(d.OpenRecordset(a[0].ToString())));
    });
    t.Method<Database>("Close", [](Database& d, Args&) { d.Close(); return Variant(); });
    return t;
  }();
  return table;
}

const MemberTable& DBEngine::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<DBEngine>("Version", [](DBEngine&) { return Variant("3.6"); });
    t.Method<DBEngine>("OpenDatabase", [](DBEngine& e, Args& a) {
      ArgCount(a, 1, 4, "OpenDatabase");
      // OpenDatabase(Name, Options, ReadOnly, Connect).
      const Variant readOnly = Arg(a, 2);
      const bool asked = !readOnly.IsEmpty() && !readOnly.IsMissing() && readOnly.ToBool();
      return Variant(ObjectPtr(e.OpenDatabase(a[0].ToString(), asked)));
    });
    return t;
  }();
  return table;
}

}  // namespace qv::ado::dao
