#pragma once
// A small DAO-shaped reader (DAO.DBEngine.36) for pick lists read from a
// database: OpenDatabase, OpenRecordset by table or query (view) name,
// Fields, MoveNext, EOF. Built on the ADO objects; SQL text is not run.
// Errors carry DAO's numbers (3024, 3078, 3265, 3021 ...).
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/object.h"

namespace qv::ado::dao {

class Recordset;

class Field : public Object {
 public:
  Field(std::shared_ptr<ado::Recordset> rs, std::size_t index) : rs_(std::move(rs)), index_(index) {}
  std::string TypeName() const override { return "Field"; }
  const MemberTable& Members() const override;
  std::string Name() const;
  Variant Value() const;
  // DAO's type number (dbText 10, dbLong 4, dbMemo 12, dbDate 8 ...).
  long Type() const;
  long Size() const;

 private:
  std::shared_ptr<ado::Recordset> rs_;
  std::size_t index_;
};

class Fields : public Object {
 public:
  explicit Fields(std::shared_ptr<ado::Recordset> rs) : rs_(std::move(rs)) {}
  std::string TypeName() const override { return "Fields"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;
  long Count() const;
  std::shared_ptr<Field> Item(const Variant& key) const;

 private:
  std::shared_ptr<ado::Recordset> rs_;
};

class Recordset : public Object {
 public:
  Recordset(std::shared_ptr<ado::Recordset> rs, std::string name);
  std::string TypeName() const override { return "Recordset"; }
  const MemberTable& Members() const override;

  const std::string& Name() const { return name_; }
  bool Eof() const;
  bool Bof() const;
  long RecordCount() const;
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  void Close();
  std::shared_ptr<dao::Fields> GetFields() const;
  std::shared_ptr<Field> Item(const Variant& key) const;

 private:
  std::shared_ptr<ado::Recordset> rs_;
  std::string name_;
  std::shared_ptr<dao::Fields> fields_;
};

class Database : public Object {
 public:
  Database(std::shared_ptr<Connection> connection, std::string name)
      : connection_(std::move(connection)), name_(std::move(name)) {}
  std::string TypeName() const override { return "Database"; }
  const MemberTable& Members() const override;

  const std::string& Name() const { return name_; }
  // By table or query (view) name; 3078 when there is none.
  std::shared_ptr<dao::Recordset> OpenRecordset(const std::string& name);
  // The names of the database's own tables and queries (DAO's TableDefs
  // and QueryDefs, system tables left out), as the catalogue spells them.
  std::vector<std::string> TableAndQueryNames();
  // Whether the database was opened for reading only.
  bool ReadOnly() const { return connection_ && connection_->ReadOnly(); }
  void Close();

 private:
  std::shared_ptr<Connection> connection_;
  std::string name_;
};

class DBEngine : public Object {
 public:
  static std::shared_ptr<DBEngine> Create() { return std::make_shared<DBEngine>(); }
  std::string TypeName() const override { return "DBEngine"; }
  const MemberTable& Members() const override;
  // An Access (.mdb) or SQLite file; 3024 when missing, 3343 when it is
  // neither. `readOnly` (OpenDatabase's third argument): nothing of the
  // file is written and a missing file is not created.
  std::shared_ptr<Database> OpenDatabase(const std::string& path, bool readOnly = false);
};

}  // namespace qv::ado::dao
