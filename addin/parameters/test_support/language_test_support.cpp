#include "addin/parameters/test_support/language_test_support.h"

namespace qv::modLanguage::test {

Row English(std::string text, std::string native, std::optional<std::string> nativeText) {
  if (!nativeText) nativeText = text;
  return Row{std::move(native), std::move(nativeText), std::string(kDefaultLanguage), std::move(text)};
}

std::ostream& operator<<(std::ostream& out, const Row& r) {
  auto show = [&out](const std::optional<std::string>& v) { out << (v ? "'" + *v + "'" : std::string("Null")); };
  out << "{";
  show(r.native);
  out << ", ";
  show(r.nativeText);
  out << ", ";
  show(r.defaultLanguage);
  out << ", ";
  show(r.defaultText);
  return out << "}";
}

std::optional<std::string> TextOf(const Variant& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ToString();
}

std::shared_ptr<ado::Recordset> MakeTable(const std::vector<Row>& rows) {
  auto rs = ado::Recordset::Create();
  rs->Fields().Append(kNativeField, ado::adVarChar, kLanguageNameSize, ado::adFldIsNullable);
  rs->Fields().Append(kNativeTextField, ado::adVarChar, kTableTextSize, ado::adFldIsNullable);
  rs->Fields().Append(kDefaultField, ado::adVarChar, kLanguageNameSize, ado::adFldIsNullable);
  rs->Fields().Append(kDefaultTextField, ado::adVarChar, kTableTextSize, ado::adFldIsNullable);
  rs->Open();
  for (const Row& r : rows) {
    rs->AddNew();
    rs->Field(Variant(kNativeField)).SetValue(ValueOf(r.native));
    rs->Field(Variant(kNativeTextField)).SetValue(ValueOf(r.nativeText));
    rs->Field(Variant(kDefaultField)).SetValue(ValueOf(r.defaultLanguage));
    rs->Field(Variant(kDefaultTextField)).SetValue(ValueOf(r.defaultText));
    rs->Update();
  }
  return rs;
}

std::vector<Row> RowsOf(ado::Recordset& rs) {
  std::vector<Row> rows;
  auto all = rs.Clone();
  for (; !all->Eof(); all->MoveNext()) {
    rows.push_back(Row{TextOf(all->Field(Variant(kNativeField)).Value()),
                       TextOf(all->Field(Variant(kNativeTextField)).Value()),
                       TextOf(all->Field(Variant(kDefaultField)).Value()),
                       TextOf(all->Field(Variant(kDefaultTextField)).Value())});
  }
  return rows;
}

void LanguageTest::WriteTable(const std::string& name, const std::vector<Row>& rows) {
  std::filesystem::remove(Program(name));
  MakeTable(rows)->Save(Variant(Program(name).string()));
}

std::vector<Row> LanguageTest::ReadTable(const std::string& name) {
  auto rs = ado::Recordset::OpenXml(Program(name).string());
  return RowsOf(*rs);
}

std::vector<std::string> LanguageTest::ProgramFiles() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(env.ProgramFolder())) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qv::modLanguage::test
