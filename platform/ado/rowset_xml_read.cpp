#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <pugixml.hpp>

#include "platform/ado/errors.h"
#include "platform/ado/rowset_xml.h"
#include "platform/ado/rowset_xml_scan.h"
#include "platform/ado/value_text.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::ado {

namespace {

constexpr const char* kSchemaNs = "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
constexpr const char* kTypeNs = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
constexpr const char* kRowsetNs = "urn:schemas-microsoft-com:rowset";
constexpr const char* kRowNs = "#RowsetSchema";

[[noreturn]] void Invalid(const std::string& origin, const std::string& why) {
  RaiseAdo(err::Fail, "Microsoft Cursor Engine",
           "Recordset cannot be created. Source XML is incomplete or invalid. (" + origin + ": " + why + ")");
}

// Prefix-to-namespace bindings in scope for an element.
class Scope {
 public:
  Scope() = default;
  Scope(const Scope* parent, const pugi::xml_node& node) : parent_(parent) {
    for (pugi::xml_attribute a : node.attributes()) {
      const char* n = a.name();
      if (std::strncmp(n, "xmlns:", 6) == 0) bindings_[n + 6] = a.value();
      else if (std::strcmp(n, "xmlns") == 0) bindings_[""] = a.value();
    }
  }
  bool Empty() const { return bindings_.empty(); }

  // The namespace of a qualified name, and its local part.
  std::string_view Resolve(std::string_view qname, std::string_view& local) const {
    std::size_t colon = qname.find(':');
    std::string prefix = colon == std::string_view::npos ? std::string() : std::string(qname.substr(0, colon));
    local = colon == std::string_view::npos ? qname : qname.substr(colon + 1);
    for (const Scope* s = this; s; s = s->parent_) {
      auto it = s->bindings_.find(prefix);
      if (it != s->bindings_.end()) return it->second;
    }
    return {};
  }

  bool Is(std::string_view qname, const char* ns, std::string_view localName) const {
    std::string_view local;
    std::string_view n = Resolve(qname, local);
    return local == localName && n == ns;
  }

 private:
  const Scope* parent_ = nullptr;
  std::map<std::string, std::string> bindings_;
};

// Attributes of an element looked up by namespace and local name
// (unprefixed attributes have no namespace).
pugi::xml_attribute FindAttr(const Scope& scope, const pugi::xml_node& node, const char* ns, std::string_view local) {
  for (pugi::xml_attribute a : node.attributes()) {
    std::string_view name = a.name();
    if (ns == nullptr) {
      if (name == local) return a;
      continue;
    }
    if (name.find(':') == std::string_view::npos) continue;
    if (scope.Is(name, ns, local)) return a;
  }
  return {};
}

bool AttrTrue(const pugi::xml_attribute& a) {
  std::string_view v = a.value();
  return v == "true" || v == "1" || v == "True" || v == "TRUE";
}

struct XmlColumn {
  FieldDef def;
  std::string xmlName;
  long number = 0;
  bool hasNumber = false;
  bool base64 = false;
};

void MapType(XmlColumn& c, std::string_view dtType, std::string_view dbtype, bool isLong, bool isFixed, long maxLength,
             bool hasMaxLength) {
  int type = adVarWChar;
  if (dtType.empty() || dtType == "string" || dtType == "char" || dtType == "uri" || dtType == "nmtoken" ||
      dtType == "id" || dtType == "idref" || dtType == "entity") {
    if (dbtype == "str") type = isLong ? adLongVarChar : (isFixed ? adChar : adVarChar);
    else if (dbtype == "bstr") type = adBSTR;
    else if (dbtype == "variant") type = adVariant;
    else type = isLong ? adLongVarWChar : (isFixed ? adWChar : adVarWChar);
    if (dtType == "char" && !hasMaxLength) maxLength = 1, hasMaxLength = true;
  } else if (dtType == "number") {
    type = dbtype == "currency" ? adCurrency : (dbtype == "decimal" ? adDecimal : adNumeric);
  } else if (dtType == "int" || dtType == "i4") {
    type = adInteger;
  } else if (dtType == "i2") {
    type = adSmallInt;
  } else if (dtType == "i1") {
    type = adTinyInt;
  } else if (dtType == "i8") {
    type = adBigInt;
  } else if (dtType == "ui1") {
    type = adUnsignedTinyInt;
  } else if (dtType == "ui2") {
    type = adUnsignedSmallInt;
  } else if (dtType == "ui4") {
    type = adUnsignedInt;
  } else if (dtType == "ui8") {
    type = adUnsignedBigInt;
  } else if (dtType == "r4") {
    type = adSingle;
  } else if (dtType == "float" || dtType == "r8") {
    type = adDouble;
  } else if (dtType == "fixed.14.4") {
    type = adCurrency;
  } else if (dtType == "boolean") {
    type = adBoolean;
  } else if (dtType == "dateTime" || dtType == "dateTime.tz") {
    type = dbtype == "variantdate" || dbtype == "filetime" ? adDate : adDBTimeStamp;
  } else if (dtType == "date") {
    type = adDBDate;
  } else if (dtType == "time" || dtType == "time.tz") {
    type = adDBTime;
  } else if (dtType == "uuid") {
    type = adGUID;
  } else if (dtType == "bin.hex" || dtType == "bin.base64") {
    type = isLong ? adLongVarBinary : (isFixed ? adBinary : adVarBinary);
    c.base64 = dtType == "bin.base64";
  }
  c.def.type = type;
  if (IsFixedSizeType(type)) c.def.definedSize = FixedSize(type);
  else c.def.definedSize = hasMaxLength ? maxLength : -1;
}

long ToLong(std::string_view s, bool& ok) {
  long v = 0;
  ok = !s.empty();
  for (char ch : s) {
    if (ch < '0' || ch > '9' || v > 214748364) {
      ok = false;
      return 0;
    }
    v = v * 10 + (ch - '0');
  }
  return v;
}

XmlColumn ReadColumn(const Scope& outer, const pugi::xml_node& node, const std::string& origin) {
  Scope scope(&outer, node);
  XmlColumn c;
  c.xmlName = FindAttr(scope, node, nullptr, "name").value();
  if (c.xmlName.empty()) Invalid(origin, "a column has no name");
  pugi::xml_attribute realName = FindAttr(scope, node, kRowsetNs, "name");
  c.def.name = realName ? realName.value() : c.xmlName;
  bool ok = false;
  if (pugi::xml_attribute n = FindAttr(scope, node, kRowsetNs, "number")) {
    c.number = ToLong(n.value(), ok);
    c.hasNumber = ok;
  }
  // Type facets sit on s:datatype, or directly on the attribute type.
  pugi::xml_node facets = node;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element && scope.Is(child.name(), kSchemaNs, "datatype")) {
      facets = child;
      break;
    }
  }
  Scope inner(&scope, facets);
  const Scope& fs = facets == node ? scope : inner;
  auto facet = [&](const char* ns, const char* local) {
    pugi::xml_attribute a = FindAttr(fs, facets, ns, local);
    if (!a && facets != node) a = FindAttr(scope, node, ns, local);
    return a;
  };
  std::string dtType = facet(kTypeNs, "type").value();
  std::string dbtype = facet(kRowsetNs, "dbtype").value();
  bool isLong = AttrTrue(facet(kRowsetNs, "long"));
  bool isFixed = AttrTrue(facet(kRowsetNs, "fixedlength"));
  long maxLength = 0;
  bool hasMax = false;
  if (pugi::xml_attribute m = facet(kTypeNs, "maxLength")) maxLength = ToLong(m.value(), hasMax);
  MapType(c, dtType, dbtype, isLong, isFixed, maxLength, hasMax);
  if (pugi::xml_attribute p = facet(kRowsetNs, "precision")) c.def.precision = static_cast<int>(ToLong(p.value(), ok));
  if (pugi::xml_attribute s = facet(kRowsetNs, "scale")) c.def.numericScale = static_cast<int>(ToLong(s.value(), ok));

  long attrs = 0;
  pugi::xml_attribute maybeNull = facet(kRowsetNs, "maybenull");
  if (!maybeNull || AttrTrue(maybeNull)) attrs |= adFldMayBeNull;
  if (AttrTrue(FindAttr(scope, node, kRowsetNs, "nullable"))) attrs |= adFldIsNullable;
  if (AttrTrue(FindAttr(scope, node, kRowsetNs, "write"))) attrs |= adFldUpdatable;
  if (AttrTrue(FindAttr(scope, node, kRowsetNs, "writeunknown"))) attrs |= adFldUnknownUpdatable;
  if (AttrTrue(FindAttr(scope, node, kRowsetNs, "maydefer"))) attrs |= adFldMayDefer;
  if (AttrTrue(FindAttr(scope, node, kRowsetNs, "keycolumn"))) attrs |= adFldKeyColumn;
  if (AttrTrue(FindAttr(scope, node, kRowsetNs, "rowid"))) attrs |= adFldRowID;
  if (isFixed || IsFixedSizeType(c.def.type)) attrs |= adFldFixed;
  if (isLong) attrs |= adFldLong;
  c.def.attributes = attrs;
  return c;
}

std::vector<XmlColumn> ReadSchema(const Scope& rootScope, const pugi::xml_node& schema, const std::string& origin,
                               std::string& rowName) {
  Scope scope(&rootScope, schema);
  std::unordered_map<std::string, pugi::xml_node> loose;  // attribute types declared in the schema itself
  pugi::xml_node elementType;
  for (pugi::xml_node child : schema.children()) {
    if (child.type() != pugi::node_element) continue;
    if (scope.Is(child.name(), kSchemaNs, "AttributeType")) loose[FindAttr(scope, child, nullptr, "name").value()] = child;
    if (scope.Is(child.name(), kSchemaNs, "ElementType") && !elementType) elementType = child;
  }
  if (!elementType) Invalid(origin, "the schema has no s:ElementType");
  Scope etScope(&scope, elementType);
  rowName = FindAttr(etScope, elementType, nullptr, "name").value();
  if (rowName.empty()) Invalid(origin, "the row element type has no name");

  std::vector<XmlColumn> columns;
  for (pugi::xml_node child : elementType.children()) {
    if (child.type() != pugi::node_element) continue;
    if (etScope.Is(child.name(), kSchemaNs, "AttributeType")) {
      columns.push_back(ReadColumn(etScope, child, origin));
    } else if (etScope.Is(child.name(), kSchemaNs, "attribute")) {
      std::string ref = FindAttr(etScope, child, nullptr, "type").value();
      auto it = loose.find(ref);
      if (it == loose.end()) Invalid(origin, "the column '" + ref + "' is referred to but not declared");
      columns.push_back(ReadColumn(scope, it->second, origin));
    }
  }
  if (columns.empty()) Invalid(origin, "the schema declares no columns");
  bool allNumbered = std::all_of(columns.begin(), columns.end(), [](const XmlColumn& c) { return c.hasNumber; });
  if (allNumbered) {
    std::stable_sort(columns.begin(), columns.end(), [](const XmlColumn& a, const XmlColumn& b) { return a.number < b.number; });
  }
  // Hashed, so a table of many thousand columns costs no more per column
  // than one of ten.
  std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> names;
  names.reserve(columns.size());
  for (const XmlColumn& c : columns) {
    if (!names.insert(c.def.name).second) Invalid(origin, "the column '" + c.def.name + "' is declared twice");
  }
  return columns;
}

// Column names looked up as the attribute names pugixml hands out, without a
// string made for each.
struct XmlNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// A cell for a text the parser gives: where it lies in the document's text,
// or else (text the parser converted from another encoding is in a buffer
// of the parsed document's own) copied apart.
TextCell CellOf(RowValueBlock& block, const char* text) {
  const std::size_t size = std::strlen(text);
  const auto at = reinterpret_cast<std::uintptr_t>(text);
  const auto begin = reinterpret_cast<std::uintptr_t>(block.document.data());
  TextCell cell;
  cell.size = static_cast<std::uint32_t>(size);
  if (at >= begin && at - begin + size <= block.document.size()) {
    cell.at = static_cast<std::uint32_t>(at - begin);
  } else {
    cell.at = static_cast<std::uint32_t>(block.decoded.size()) | TextCell::kDecodedText;
    block.decoded.append(text, size);
  }
  return cell;
}

class XmlDataReader {
 public:
  XmlDataReader(const std::vector<XmlColumn>& columns, const std::string& rowName, const std::string& origin)
      : columns_(columns), rowName_(rowName), origin_(origin) {
    for (std::size_t i = 0; i < columns.size(); ++i) byName_[columns[i].xmlName] = i;
    // Where two columns share an attribute name the later one reads it.
    ownsName_.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) ownsName_[i] = byName_.find(columns[i].xmlName)->second == i;
    // The block's layout: text kept as read where the value is the text
    // itself, values made as they are read for the others.
    scan_.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      ScanColumn& c = scan_[i];
      c.name = columns[i].xmlName;
      c.ownsName = ownsName_[i];
      c.text = !columns[i].base64 && ValueIsItsText(columns[i].def);
      c.slot = c.text ? textColumns_++ : otherColumns_++;
    }
  }

  bool IsRow(const Scope& scope, const pugi::xml_node& n) const {
    return n.type() == pugi::node_element && scope.Is(n.name(), kRowNs, rowName_);
  }

  // Lays out `block` for these columns.
  void Prepare(RowValueBlock& block) const {
    block.columns.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) block.columns[i] = {scan_[i].text, scan_[i].slot};
    block.textColumns = textColumns_;
    block.otherColumns = otherColumns_;
  }

  // Reads a z:row into the next row of `block` (laid out by Prepare): the
  // text of its text columns stays where the parser left it. Columns the
  // row leaves out are Null.
  void ReadInto(const pugi::xml_node& row, RowValueBlock& block) const {
    const std::size_t texts = block.texts.size();
    const std::size_t others = block.others.size();
    block.texts.resize(texts + block.textColumns);
    for (std::size_t i = 0; i < block.otherColumns; ++i) block.others.emplace_back(Variant::Null());
    // Rows list their values in the order of the columns, as they are
    // written: the next column is tried first.
    std::size_t next = 0;
    for (pugi::xml_attribute a : row.attributes()) {
      const char* name = a.name();
      const XmlColumn* c = ColumnAfter(next, name);
      if (!c) continue;  // undeclared attributes are ignored, as ADO does
      const std::size_t at = Ordinal(*c);
      next = at + 1;
      const RowValueBlock::Column& column = block.columns[at];
      if (column.text) block.texts[texts + column.slot] = CellOf(block, a.value());
      else block.others[others + column.slot] = ValueOf(*c, a.value());
    }
  }

  // The same for a row read straight from the text, row `row` of `block`,
  // whose cells are there already (Null); false when the scanner gave up on
  // it.
  bool ReadInto(RowTextScanner& scanner, RowValueBlock& block, std::size_t row) const {
    const std::size_t texts = row * block.textColumns;
    const std::size_t others = block.others.size();
    for (std::size_t i = 0; i < block.otherColumns; ++i) block.others.emplace_back(Variant::Null());
    // Every attribute of every row comes here: the columns' layout is read
    // from one compact table, and the column named as expected needs no
    // lookup.
    const ScanColumn* const scan = scan_.data();
    const std::size_t count = scan_.size();
    TextCell* const cells = block.texts.data() + texts;
    std::size_t next = 0;
    std::string_view name;
    TextCell cell;
    bool isNext = false;
    while (scanner.NextAttribute(name, cell, next < count ? scan[next].name : std::string_view(), &isNext)) {
      std::size_t at = next;
      if (!isNext || !scan[next].ownsName) {
        const XmlColumn* c = ColumnOf(name);
        if (!c) continue;
        at = Ordinal(*c);
      }
      next = at + 1;
      const ScanColumn& column = scan[at];
      if (column.text) cells[column.slot] = cell;
      else block.others[others + column.slot] = ValueOf(columns_[at], block.TextOf(cell));
    }
    return !scanner.GaveUp();
  }

  // Values of a z:row; `base` supplies the columns the row leaves out.
  std::vector<Variant> Values(const pugi::xml_node& row, const std::vector<Variant>* base = nullptr) const {
    if (base) {
      std::vector<Variant> values = *base;
      for (pugi::xml_attribute a : row.attributes()) {
        if (const XmlColumn* c = ColumnOf(a.name())) values[Ordinal(*c)] = ValueOf(*c, a.value());
      }
      return values;
    }
    // Rows list their values in the order of the columns, as they are
    // written: each value is made in its place, the columns a row leaves out
    // Null, until a value comes out of order.
    std::vector<Variant> values;
    values.reserve(columns_.size());
    for (pugi::xml_attribute a : row.attributes()) {
      const char* name = a.name();
      const std::size_t next = values.size();
      const XmlColumn* c = ColumnAfter(next, name);
      if (!c) continue;  // undeclared attributes are ignored, as ADO does
      const std::size_t at = Ordinal(*c);
      if (at < values.size()) {
        values[at] = ValueOf(*c, a.value());
        continue;
      }
      while (values.size() < at) values.emplace_back(Variant::Null());
      values.emplace_back(ValueOf(*c, a.value()));
    }
    while (values.size() < columns_.size()) values.emplace_back(Variant::Null());
    return values;
  }

 private:
  // The column an attribute stands for; nullptr for one no column declares.
  const XmlColumn* ColumnOf(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &columns_[it->second];
  }
  // Rows usually list their values in column order, so the column at `next`
  // is tried before the name lookup.
  const XmlColumn* ColumnAfter(std::size_t next, const char* name) const {
    if (next < columns_.size() && ownsName_[next] && std::strcmp(columns_[next].xmlName.c_str(), name) == 0) {
      return &columns_[next];
    }
    return ColumnOf(name);
  }
  std::size_t Ordinal(const XmlColumn& c) const { return static_cast<std::size_t>(&c - columns_.data()); }

  Variant ValueOf(const XmlColumn& c, std::string_view text) const {
    if (!c.base64) return ValueFromText(c.def, text);
    std::string bytes;
    if (!ParseBase64(text, bytes)) Invalid(origin_, "column '" + c.def.name + "' holds no base64 data");
    return StoredBytes(std::move(bytes));
  }

  // A column as the row scanner reads it.
  struct ScanColumn {
    std::string_view name;  // its attribute's
    bool ownsName = false;  // the column that attribute stands for
    bool text = false;      // kept as read: a cell of the block's texts
    std::size_t slot = 0;   // its index among the text or among the other columns
  };

  const std::vector<XmlColumn>& columns_;
  std::unordered_map<std::string, std::size_t, XmlNameHash, std::equal_to<>> byName_;
  std::vector<bool> ownsName_;
  std::vector<ScanColumn> scan_;
  std::size_t textColumns_ = 0;
  std::size_t otherColumns_ = 0;
  const std::string& rowName_;
  const std::string& origin_;
};

// Tells the rows among the elements of one scope. Every row of a section is
// named alike, so the answer for the last name asked is kept.
class XmlRowTest {
 public:
  XmlRowTest(const XmlDataReader& reader, const Scope& scope) : reader_(reader), scope_(scope) {}
  bool operator()(const pugi::xml_node& n) {
    if (n.type() != pugi::node_element) return false;
    const char* name = n.name();
    if (!asked_ || lastName_ != name) {
      asked_ = true;
      lastName_ = name;
      lastAnswer_ = reader_.IsRow(scope_, n);
    }
    return lastAnswer_;
  }

 private:
  const XmlDataReader& reader_;
  const Scope& scope_;
  bool asked_ = false;
  std::string lastName_;
  bool lastAnswer_ = false;
};

// How many rows a data section holds at most, for the room to keep them.
std::size_t RowsAtMost(const pugi::xml_node& data) {
  std::size_t n = 0;
  for (pugi::xml_node child : data.children()) {
    if (child.type() != pugi::node_element) continue;
    if (child.first_child()) {
      for (pugi::xml_node r = child.first_child(); r; r = r.next_sibling()) ++n;
    } else {
      ++n;
    }
  }
  return n;
}

void ReadData(const Scope& rootScope, const pugi::xml_node& data, const XmlDataReader& reader, ParsedRowset& out,
              RowValueBlock& block, const std::string& origin) {
  Scope scope(&rootScope, data);
  const std::size_t rowsAtMost = RowsAtMost(data);
  out.rows.reserve(rowsAtMost);
  reader.Prepare(block);
  block.texts.reserve(rowsAtMost * block.textColumns);
  block.others.reserve(rowsAtMost * block.otherColumns);
  std::size_t blockRows = 0;
  XmlRowTest isRow(reader, scope);
  for (pugi::xml_node child : data.children()) {
    if (child.type() != pugi::node_element) continue;
    if (isRow(child)) {
      reader.ReadInto(child, block);
      out.rows.emplace_back().values = RowValues::InBlock(block, blockRows++);
      continue;
    }
    Scope cs(&scope, child);
    if (scope.Is(child.name(), kRowsetNs, "insert") || scope.Is(child.name(), kRowsetNs, "delete")) {
      bool insert = scope.Is(child.name(), kRowsetNs, "insert");
      XmlRowTest isSectionRow(reader, cs);
      for (pugi::xml_node r : child.children()) {
        if (!isSectionRow(r)) continue;
        Row row;
        if (insert) {
          // A pending row's values stay in the block as a plain row's do:
          // the product saves its tables with the rows it learned pending,
          // and a value is made only when it is read.
          reader.ReadInto(r, block);
          row.values = RowValues::InBlock(block, blockRows++);
        } else {
          row.values = reader.Values(r);
          row.original = row.values.All();
        }
        row.state = insert ? RowState::New : RowState::Deleted;
        out.rows.push_back(std::move(row));
      }
    } else if (scope.Is(child.name(), kRowsetNs, "update")) {
      std::vector<Variant> original;
      bool haveOriginal = false;
      for (pugi::xml_node r : child.children()) {
        if (r.type() != pugi::node_element) continue;
        if (cs.Is(r.name(), kRowsetNs, "original")) {
          Scope os(&cs, r);
          for (pugi::xml_node o : r.children()) {
            if (reader.IsRow(os, o)) {
              original = reader.Values(o);
              haveOriginal = true;
              break;
            }
          }
        } else if (reader.IsRow(cs, r)) {
          if (!haveOriginal) Invalid(origin, "an rs:update has a changed row without its rs:original");
          Row row;
          row.original = original;
          row.values = reader.Values(r, &original);
          row.state = RowState::Modified;
          out.rows.push_back(std::move(row));
          haveOriginal = false;
        }
      }
    }
  }
}

}  // namespace

namespace {

void RequireRowsetXmlSize(std::size_t size, const std::string& origin) {
  if (size > kMaxRowsetXmlBytes) {
    Invalid(origin, "the input has " + std::to_string(size) + " bytes, more than the 256 MiB a recordset may be read from");
  }
}

constexpr unsigned kRowsetParseOptions = pugi::parse_default | pugi::parse_doctype;

// The parts of a rowset document.
struct RowsetParts {
  pugi::xml_node root, schema, data;
};

RowsetParts FindRowsetParts(const pugi::xml_document& doc, const pugi::xml_parse_result& result,
                            const std::string& origin) {
  if (!result) {
    Invalid(origin, std::string(result.description()) + " at offset " + std::to_string(result.offset));
  }
  for (pugi::xml_node n : doc.children()) {
    if (n.type() == pugi::node_doctype) Invalid(origin, "documents with a DOCTYPE are refused");
  }
  RowsetParts parts;
  parts.root = doc.document_element();
  if (!parts.root) Invalid(origin, "the document is empty");
  Scope rootScope(nullptr, parts.root);
  for (pugi::xml_node child : parts.root.children()) {
    if (child.type() != pugi::node_element) continue;
    if (!parts.schema && rootScope.Is(child.name(), kSchemaNs, "Schema")) parts.schema = child;
    else if (!parts.data && rootScope.Is(child.name(), kRowsetNs, "data")) parts.data = child;
  }
  if (!parts.schema) Invalid(origin, "there is no s:Schema element");
  if (!parts.data) Invalid(origin, "there is no rs:data element");
  return parts;
}

ParsedRowset ReadRowsetDocument(const pugi::xml_document& doc, const pugi::xml_parse_result& result,
                                RowValueBlock& block, const std::string& origin) {
  const RowsetParts parts = FindRowsetParts(doc, result, origin);
  Scope rootScope(nullptr, parts.root);
  std::string rowName;
  std::vector<XmlColumn> columns = ReadSchema(rootScope, parts.schema, origin, rowName);
  ParsedRowset out;
  for (const XmlColumn& c : columns) out.fields.push_back(c.def);
  XmlDataReader reader(columns, rowName, origin);
  ReadData(rootScope, parts.data, reader, out, block, origin);
  return out;
}

// Where the rows of a document lie in its text: the content of its first
// "<rs:data>", as ADO writes it.
struct RowsetRowsSpan {
  std::size_t open = 0;   // where "<rs:data>" begins
  std::size_t begin = 0;  // where its content begins
  std::size_t end = 0;    // where "</rs:data" begins
};

// Reads the outline (the document without its rows) parsed in `doc`, then
// the rows straight from the text. Nothing when the outline's data element
// is not the one the rows were cut from (the text found was inside a
// comment or a value), or when the rows are not as ADO writes them.
std::optional<ParsedRowset> ReadOutlineAndRows(const pugi::xml_document& doc, const pugi::xml_parse_result& result,
                                               RowValueBlock& block, const RowsetRowsSpan& span,
                                               const std::string& origin) {
  const RowsetParts parts = FindRowsetParts(doc, result, origin);
  if (parts.data.offset_debug() != static_cast<std::ptrdiff_t>(span.open + 1) || parts.data.first_attribute() ||
      parts.data.first_child()) {
    return std::nullopt;
  }
  Scope rootScope(nullptr, parts.root);
  std::string rowName;
  std::vector<XmlColumn> columns = ReadSchema(rootScope, parts.schema, origin, rowName);
  ParsedRowset out;
  for (const XmlColumn& c : columns) out.fields.push_back(c.def);
  XmlDataReader reader(columns, rowName, origin);
  reader.Prepare(block);
  const std::string& text = block.document;
  // Room for the rows as many as the text's size suggests, made larger as
  // they come: counting them first read the whole text once more. Each
  // row's cells are made as it comes, not the room's ahead of it.
  constexpr std::size_t kRowBytesAtLeast = 96;
  const std::size_t room = std::max<std::size_t>(16, (span.end - span.begin) / kRowBytesAtLeast);
  out.rows.reserve(room);
  block.texts.reserve(room * block.textColumns);
  block.others.reserve(room * block.otherColumns);

  Scope dataScope(&rootScope, parts.data);
  RowTextScanner scanner(text, span.begin, span.end, block.decoded);
  std::string_view rowElement;
  // Inside a section of rows pending insertion (the product saves its
  // tables with the rows it learned so), and that section's tag name. Other
  // sections, a section inside another and one left open go to the parser.
  bool pending = false;
  std::string_view section;
  for (;;) {
    const RowTextScanner::Step step = scanner.NextRow(rowElement);
    if (step == RowTextScanner::Step::End) break;
    if (step == RowTextScanner::Step::GiveUp) return std::nullopt;
    if (step == RowTextScanner::Step::SectionStart) {
      if (pending || !dataScope.Is(scanner.RowName(), kRowsetNs, "insert")) return std::nullopt;
      pending = true;
      section = scanner.RowName();
      continue;
    }
    if (step == RowTextScanner::Step::SectionEnd) {
      if (!pending || scanner.RowName() != section) return std::nullopt;
      pending = false;
      continue;
    }
    // Every row is named alike; the name is resolved once.
    if (rowElement.empty()) {
      if (!dataScope.Is(scanner.RowName(), kRowNs, rowName)) return std::nullopt;
      rowElement = scanner.RowName();
    } else if (!scanner.RowIsExpected()) {
      return std::nullopt;
    }
    const std::size_t row = out.rows.size();
    block.texts.resize((row + 1) * block.textColumns);
    if (!reader.ReadInto(scanner, block, row)) return std::nullopt;
    Row& added = out.rows.emplace_back();
    added.values.LeaveInBlock(block, row);
    if (pending) added.state = RowState::New;
  }
  if (pending) return std::nullopt;
  block.texts.resize(out.rows.size() * block.textColumns);
  out.readFromText = true;
  return out;
}

// A document whose rows are as ADO writes them, read with only its outline
// parsed; nothing when it is not such a document, or has any fault, so that
// the parser reads it whole (and raises what it raises).
std::optional<ParsedRowset> ReadRowsFromText(RowValueBlock& block, const std::string& origin) {
  const std::string& text = block.document;
  constexpr std::string_view kDataStart = "<rs:data>";
  RowsetRowsSpan span;
  span.open = text.find(kDataStart);
  if (span.open == std::string::npos) return std::nullopt;
  span.begin = span.open + kDataStart.size();
  // Looked for from the end, where ADO writes it: from the start the search
  // stopped at every "<" of every row. Should an earlier "</rs:data" come
  // before it, the scanner meets it as an end tag outside a section and
  // gives up, and the parser reads the document.
  span.end = text.rfind("</rs:data");
  if (span.end == std::string::npos || span.end < span.begin) return std::nullopt;
  std::string outline;
  outline.reserve(span.begin + text.size() - span.end);
  outline.append(text, 0, span.begin);
  outline.append(text, span.end, std::string::npos);
  pugi::xml_document doc;
  pugi::xml_parse_result result =
      doc.load_buffer_inplace(outline.data(), outline.size(), kRowsetParseOptions, pugi::encoding_auto);
  if (!result || result.encoding != pugi::encoding_utf8) return std::nullopt;
  std::optional<ParsedRowset> out;
  if (!Try([&] { out = ReadOutlineAndRows(doc, result, block, span, origin); })) return std::nullopt;
  return out;
}

}  // namespace

ParsedRowset ParseRowsetXml(std::string_view xml, const std::string& origin) {
  RequireRowsetXmlSize(xml.size(), origin);
  return ParseOwnedRowsetXml(std::string(xml), origin);
}

ParsedRowset ParseOwnedRowsetXml(std::string xml, const std::string& origin, RowsetReading reading) {
  RequireRowsetXmlSize(xml.size(), origin);
  // The rows' text values stay in the text they were read from, so it goes
  // into their block first and is read there.
  auto block = std::make_shared<RowValueBlock>();
  block->document = std::move(xml);
  std::optional<ParsedRowset> direct;
  if (reading == RowsetReading::FromTextWherePossible) direct = ReadRowsFromText(*block, origin);
  if (!direct) {
    // What the attempt left in the block is dropped.
    auto fresh = std::make_shared<RowValueBlock>();
    fresh->document = std::move(block->document);
    block = std::move(fresh);
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer_inplace(block->document.data(), block->document.size(),
                                                            kRowsetParseOptions, pugi::encoding_auto);
    direct = ReadRowsetDocument(doc, result, *block, origin);
  }
  if (!block->texts.empty() || !block->others.empty()) direct->block = std::move(block);
  return std::move(*direct);
}

}  // namespace qv::ado
