#include "platform/ado/catalog.h"

#include "platform/ado/errors.h"
#include "platform/ado/member_util.h"

namespace qv::ado {

namespace {


template <class T, class NameOf>
std::shared_ptr<T> Lookup(const std::vector<std::shared_ptr<T>>& items, const Variant& keyIn, NameOf nameOf,
                          const std::string& source) {
  Variant key = keyIn.IsObject() && !keyIn.IsNothing() ? keyIn.Value() : keyIn;
  if (key.IsString()) {
    for (const auto& item : items) {
      if (EqualsNoCase(nameOf(*item), key.AsString())) return item;
    }
  } else if (key.IsNumeric()) {
    double d = key.ToDouble();
    if (d >= 0 && d < static_cast<double>(items.size())) return items[static_cast<std::size_t>(d)];
  }
  RaiseAdo(err::ItemNotFound, source, AdoDescription(err::ItemNotFound) + " (" + key.Text() + ")");
}

}  // namespace

Columns::Columns(std::vector<ColumnInfo> columns) {
  for (auto& c : columns) items_.push_back(std::make_shared<Column>(std::move(c)));
}

std::shared_ptr<Column> Columns::Item(const Variant& key) const {
  return Lookup(items_, key, [](const Column& c) { return c.Info().name; }, "ADOX.Columns");
}

std::vector<Variant> Columns::Enumerate() {
  std::vector<Variant> out;
  for (const auto& c : items_) out.emplace_back(ObjectPtr(c));
  return out;
}

std::shared_ptr<Columns> Table::GetColumns() {
  if (!columns_) {
    if (!connection_ || connection_->State() != adStateOpen) RaiseAdo(err::InvalidConnection, "ADOX.Table");
    columns_ = std::make_shared<Columns>(connection_->Database().Columns(info_.name));
  }
  return columns_;
}

Tables::Tables(std::shared_ptr<Connection> connection, std::vector<TableInfo> tables) {
  for (auto& t : tables) items_.push_back(std::make_shared<Table>(connection, std::move(t)));
}

std::shared_ptr<Table> Tables::Item(const Variant& key) const {
  return Lookup(items_, key, [](const Table& t) { return t.Name(); }, "ADOX.Tables");
}

std::vector<Variant> Tables::Enumerate() {
  std::vector<Variant> out;
  for (const auto& t : items_) out.emplace_back(ObjectPtr(t));
  return out;
}

void Catalog::SetActiveConnection(const Variant& connection) {
  if (connection.IsObject()) {
    auto c = std::dynamic_pointer_cast<Connection>(connection.AsObject());
    if (!c) RaiseAdo(err::InvalidArgument, "ADOX.Catalog");
    connection_ = c;
  } else {
    auto c = Connection::Create();
    c->Open(connection.ToString());
    connection_ = c;
  }
  tables_.reset();
}

Variant Catalog::ActiveConnection() const {
  if (!connection_) return Variant::Nothing();
  return Variant(ObjectPtr(connection_));
}

std::shared_ptr<Tables> Catalog::GetTables() {
  if (!connection_ || connection_->State() != adStateOpen) RaiseAdo(err::InvalidConnection, "ADOX.Catalog");
  if (!tables_) tables_ = std::make_shared<Tables>(connection_, connection_->Database().Tables());
  return tables_;
}

const MemberTable& Column::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Column>("Name", [](Column& c) { return Variant(c.Info().name); });
    t.Property<Column>("Type", [](Column& c) { return Variant::Long(c.Info().type); });
    t.Property<Column>("DefinedSize", [](Column& c) { return Variant::Long(c.Info().definedSize); });
    t.Property<Column>("Attributes", [](Column& c) { return Variant::Long(c.Info().attributes); });
    t.Property<Column>("Precision", [](Column& c) { return Variant::Long(c.Info().precision); });
    t.Property<Column>("NumericScale", [](Column& c) { return Variant::Byte(c.Info().numericScale); });
    t.Default("Name");
    return t;
  }();
  return table;
}

const MemberTable& Columns::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Columns>("Count", [](Columns& c) { return Variant::Long(c.Count()); });
    t.Method<Columns>("Item", [](Columns& c, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(ObjectPtr(c.Item(a[0])));
    });
    t.Method<Columns>("Refresh", [](Columns&, Args&) { return Variant(); });
    t.Default("Item");
    return t;
  }();
  return table;
}

const MemberTable& Table::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Table>("Name", [](Table& x) { return Variant(x.Name()); });
    t.Property<Table>("Type", [](Table& x) { return Variant(x.Type()); });
    t.ObjectProperty<Table>("Columns", [](Table& x) { return Variant(ObjectPtr(x.GetColumns())); });
    t.Default("Name");
    return t;
  }();
  return table;
}

const MemberTable& Tables::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Tables>("Count", [](Tables& x) { return Variant::Long(x.Count()); });
    t.Method<Tables>("Item", [](Tables& x, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(ObjectPtr(x.Item(a[0])));
    });
    t.Method<Tables>("Refresh", [](Tables&, Args&) { return Variant(); });
    t.Default("Item");
    return t;
  }();
  return table;
}

const MemberTable& Catalog::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    AddLetOrSetProperty<Catalog>(t, "ActiveConnection", [](Catalog& c) { return c.ActiveConnection(); },
                                 [](Catalog& c, const Variant& v) { c.SetActiveConnection(v); });
    t.ObjectProperty<Catalog>("Tables", [](Catalog& c) { return Variant(ObjectPtr(c.GetTables())); });
    t.Method<Catalog>("Create", [](Catalog&, Args&) -> Variant {
      RaiseAdo(err::FeatureNotAvailable, "ADOX.Catalog", "Databases are not created through ADOX here.");
    });
    return t;
  }();
  return table;
}

}  // namespace qv::ado
