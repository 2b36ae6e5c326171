#include <cstdint>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <unordered_set>
#include <utility>

#include "platform/ado/rowset_xml.h"
#include "platform/ado/value_text.h"
#include "platform/automation/object.h"
#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"

namespace qv::ado {

namespace {

constexpr const char* kNl = "\r\n";

// One character that cannot go into an attribute value as it is: the five
// the markup uses, controls (attribute values are normalised by XML readers:
// line breaks and tabs survive only as character references), and a byte that
// starts no well-formed UTF-8 sequence, read as Windows-1252.
void AppendEscapedChar(std::string& out, char32_t c) {
  switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '\'': out += "&apos;"; break;
    case '"': out += "&quot;"; break;
    default:
      if (c < 0x20) {
        static const char digits[] = "0123456789ABCDEF";
        char reference[6] = {'&', '#', 'x'};
        std::size_t n = 3;
        if (c >= 16) reference[n++] = digits[c >> 4];
        reference[n++] = digits[c & 15];
        reference[n++] = ';';
        out.append(reference, n);
      } else {
        vb::utf8::Append(out, c);
      }
  }
}

// Whether a block of text can go out as it is: no byte of it a control, one
// of the five, or above 0x7F (which needs a look at its sequence). A block
// of sixteen bytes with SSE2, which every x86-64 processor has; of eight
// elsewhere.
#if defined(__SSE2__)
constexpr std::size_t kPlainBlock = 16;
inline bool PlainBlock(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Signed bytes: the controls and every byte from 0x80 on are below 0x20.
  __m128i special = _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20));
  special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')));
  special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<')));
  special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')));
  special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\'')));
  special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')));
  return _mm_movemask_epi8(special) == 0;
}
#else
constexpr std::size_t kPlainBlock = 8;
constexpr std::uint64_t kEscapeOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kEscapeHigh = 0x8080808080808080ULL;
// A byte equal to `c` leaves a high bit once xor-ed to zero.
inline std::uint64_t ZeroByteMask(std::uint64_t w) { return (w - kEscapeOnes) & ~w & kEscapeHigh; }
inline bool PlainBlock(const char* p) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, 8);
  if (w & kEscapeHigh) return false;
  const std::uint64_t special = ((w - 0x20 * kEscapeOnes) & ~w) | ZeroByteMask(w ^ ('&' * kEscapeOnes)) |
                                ZeroByteMask(w ^ ('<' * kEscapeOnes)) | ZeroByteMask(w ^ ('>' * kEscapeOnes)) |
                                ZeroByteMask(w ^ ('\'' * kEscapeOnes)) | ZeroByteMask(w ^ ('"' * kEscapeOnes));
  return (special & kEscapeHigh) == 0;
}
#endif

// Whether the whole text can go out as it is. The last block overlaps the
// one before it; a text shorter than a block is looked at padded with
// blanks.
bool PlainText(std::string_view s) {
  const std::size_t size = s.size();
  if (size < kPlainBlock) {
    char padded[kPlainBlock];
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, s.data(), size);
    return PlainBlock(padded);
  }
  for (std::size_t pos = 0; pos + kPlainBlock < size; pos += kPlainBlock) {
    if (!PlainBlock(s.data() + pos)) return false;
  }
  return PlainBlock(s.data() + size - kPlainBlock);
}

inline bool PlainByte(unsigned char b) {
  return b >= 0x20 && b < 0x80 && b != '&' && b != '<' && b != '>' && b != '\'' && b != '"';
}

// Text goes out in runs: plain ASCII and well-formed UTF-8 as they are;
// everything else one character at a time. Most values are plain throughout
// and go out whole.
void AppendEscaped(std::string& out, std::string_view s) {
  if (PlainText(s)) {
    out.append(s);
    return;
  }
  std::size_t runStart = 0;
  std::size_t pos = 0;
  const std::size_t size = s.size();
  while (pos < size) {
    const auto b = static_cast<unsigned char>(s[pos]);
    if (PlainByte(b)) {
      ++pos;
      continue;
    }
    std::size_t len = 1;
    char32_t c = b;
    if (b >= 0x80) {
      c = vb::utf8::DecodeAt(s, pos, len);
      if (!vb::utf8::IsRawByte(c)) {
        pos += len;  // well-formed: kept as it is
        continue;
      }
      c = vb::utf8::FromCp1252(b);
    }
    out.append(s.data() + runStart, pos - runStart);
    AppendEscapedChar(out, c);
    pos += len;
    runStart = pos;
  }
  out.append(s.data() + runStart, size - runStart);
}

bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool IsXmlName(std::string_view name) {
  if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
  }
  if (name.size() >= 3 && EqualsNoCase(name.substr(0, 3), "xml")) return false;
  return vb::IsValidUtf8(name);
}

// The attribute names used for the fields in the data section: the field
// name itself, or "c<ordinal>" with rs:name carrying the real name where the
// field name is no XML name.
std::vector<std::string> XmlNames(const std::vector<FieldDef>& fields) {
  std::unordered_set<std::string> taken;
  for (const auto& f : fields) {
    if (IsXmlName(f.name)) taken.insert(f.name);
  }
  std::vector<std::string> names;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (IsXmlName(fields[i].name)) {
      names.push_back(fields[i].name);
      continue;
    }
    std::string alias = "c" + std::to_string(i);
    while (taken.count(alias)) alias += "_";
    taken.insert(alias);
    names.push_back(alias);
  }
  return names;
}

struct XmlType {
  const char* type;
  const char* dbtype = nullptr;
};

XmlType XmlTypeOf(int type) {
  switch (type) {
    case adSmallInt: return {"i2"};
    case adInteger: return {"int"};
    case adSingle: return {"r4"};
    case adDouble: return {"float"};
    case adCurrency: return {"number", "currency"};
    case adDate: return {"dateTime", "variantdate"};
    case adBSTR: return {"string", "bstr"};
    case adBoolean: return {"boolean"};
    case adVariant: return {"string", "variant"};
    case adDecimal: return {"number", "decimal"};
    case adTinyInt: return {"i1"};
    case adUnsignedTinyInt: return {"ui1"};
    case adUnsignedSmallInt: return {"ui2"};
    case adUnsignedInt: return {"ui4"};
    case adBigInt: return {"i8"};
    case adUnsignedBigInt: return {"ui8"};
    case adGUID: return {"uuid"};
    case adBinary:
    case adVarBinary:
    case adLongVarBinary: return {"bin.hex"};
    case adChar:
    case adVarChar:
    case adLongVarChar: return {"string", "str"};
    case adNumeric: return {"number", "numeric"};
    case adDBDate: return {"date"};
    case adDBTime: return {"time"};
    case adDBTimeStamp: return {"dateTime", "timestamp"};
    default: return {"string"};
  }
}

void Attr(std::string& out, const char* name, std::string_view value) {
  out += ' ';
  out += name;
  out += "='";
  AppendEscaped(out, value);
  out += '\'';
}

void WriteSchemaField(std::string& out, const FieldDef& f, const std::string& xmlName, std::size_t number) {
  out += "\t\t<s:AttributeType";
  Attr(out, "name", xmlName);
  if (xmlName != f.name) Attr(out, "rs:name", f.name);
  Attr(out, "rs:number", std::to_string(number));
  if (f.attributes & adFldIsNullable) Attr(out, "rs:nullable", "true");
  if (f.attributes & adFldMayDefer) Attr(out, "rs:maydefer", "true");
  if (f.attributes & adFldUpdatable) Attr(out, "rs:write", "true");
  if (f.attributes & adFldUnknownUpdatable) Attr(out, "rs:writeunknown", "true");
  if (f.attributes & adFldRowID) Attr(out, "rs:rowid", "true");
  if (f.attributes & adFldKeyColumn) Attr(out, "rs:keycolumn", "true");
  out += '>';
  out += kNl;
  XmlType t = XmlTypeOf(f.type);
  out += "\t\t\t<s:datatype";
  Attr(out, "dt:type", t.type);
  if (t.dbtype) Attr(out, "rs:dbtype", t.dbtype);
  long size = f.definedSize;
  if (IsLongType(f.type) && size <= 0) size = 2147483647;
  if (size >= 0) Attr(out, "dt:maxLength", std::to_string(size));
  if (f.type == adNumeric || f.type == adDecimal) Attr(out, "rs:scale", std::to_string(f.numericScale));
  Attr(out, "rs:precision", std::to_string(f.precision));
  if (IsFixedSizeType(f.type) || IsPaddedType(f.type)) Attr(out, "rs:fixedlength", "true");
  if (IsLongType(f.type)) Attr(out, "rs:long", "true");
  if (!f.Nullable()) Attr(out, "rs:maybenull", "false");
  out += "/>";
  out += kNl;
  out += "\t\t</s:AttributeType>";
  out += kNl;
}

// One z:row; `only` (when given) limits the row to the fields marked true.
// `openers` holds each field's " name='".
void WriteRow(std::string& out, std::string_view indent, const std::vector<FieldDef>& fields,
              const std::vector<std::string>& openers, const std::vector<Variant>& values,
              const std::vector<bool>* only = nullptr) {
  out += indent;
  out += std::string_view("<z:row");
  for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
    if (only && !(*only)[i]) continue;
    const Variant& v = values[i];
    if (v.IsNull() || v.IsEmpty()) continue;
    out += openers[i];
    if (const std::string* text = StoredText(fields[i], v)) AppendEscaped(out, *text);
    else AppendEscaped(out, ValueToText(fields[i], v));
    out += '\'';
  }
  out += std::string_view("/>\r\n");
}

bool SameStoredValue(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a == b;
}

bool SameDefinition(const FieldDef& a, const FieldDef& b) {
  return a.type == b.type && a.definedSize == b.definedSize && a.attributes == b.attributes &&
         a.precision == b.precision && a.numericScale == b.numericScale && a.name == b.name;
}

// What a rowset's text holds before its rows: the namespaces and the schema
// up to the opening of rs:data, and each field's " name='" for the rows. It
// follows from the fields alone.
struct RowsetHead {
  std::vector<FieldDef> fields;
  std::string text;
  std::vector<std::string> openers;
};

void WriteHead(RowsetHead& head) {
  const std::vector<FieldDef>& fields = head.fields;
  std::vector<std::string> names = XmlNames(fields);
  head.openers.clear();
  for (const std::string& name : names) head.openers.push_back(" " + name + "='");
  std::string& out = head.text;
  out.clear();
  out += "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'";
  out += kNl;
  out += "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'";
  out += kNl;
  out += "\txmlns:rs='urn:schemas-microsoft-com:rowset'";
  out += kNl;
  out += "\txmlns:z='#RowsetSchema'>";
  out += kNl;
  out += "<s:Schema id='RowsetSchema'>";
  out += kNl;
  out += "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>";
  out += kNl;
  for (std::size_t i = 0; i < fields.size(); ++i) WriteSchemaField(out, fields[i], names[i], i + 1);
  out += "\t\t<s:extends type='rs:rowbase'/>";
  out += kNl;
  out += "\t</s:ElementType>";
  out += kNl;
  out += "</s:Schema>";
  out += kNl;
  out += "<rs:data>";
  out += kNl;
}

// The head of the fields last written on this thread: a program saves the
// same layout over and over (a history's change rows, a folder's lists), and
// its schema is then copied rather than written again. Any other layout is
// written afresh and kept in its place.
const RowsetHead& HeadFor(const std::vector<FieldDef>& fields) {
  thread_local RowsetHead last;
  const bool same = last.fields.size() == fields.size() && !last.text.empty() &&
                    std::equal(fields.begin(), fields.end(), last.fields.begin(), SameDefinition);
  if (!same) {
    // Made aside and then kept: a write that fails leaves no half a head.
    RowsetHead made;
    made.fields = fields;
    WriteHead(made);
    last = std::move(made);
  }
  return last;
}

}  // namespace

std::string WriteRowsetXml(const std::vector<FieldDef>& fields, const std::vector<const Row*>& rows) {
  const RowsetHead& head = HeadFor(fields);
  const std::vector<std::string>& openers = head.openers;
  std::string out;
  out.reserve(head.text.size() + 64 + rows.size() * 64 * (fields.size() + 1));
  out += head.text;
  std::size_t i = 0;
  while (i < rows.size()) {
    const Row& r = *rows[i];
    switch (r.state) {
      case RowState::Unmodified:
        WriteRow(out, "\t", fields, openers, r.values.All());
        ++i;
        break;
      case RowState::New:
      case RowState::Deleted: {
        RowState state = r.state;
        out += state == RowState::New ? "\t<rs:insert>" : "\t<rs:delete>";
        out += kNl;
        while (i < rows.size() && rows[i]->state == state) {
          const Row& g = *rows[i];
          WriteRow(out, "\t\t", fields, openers, state == RowState::New ? g.values.All() : g.original);
          ++i;
        }
        out += state == RowState::New ? "\t</rs:insert>" : "\t</rs:delete>";
        out += kNl;
        break;
      }
      case RowState::Modified: {
        std::vector<bool> changed(fields.size(), false);
        bool toNull = false;
        for (std::size_t f = 0; f < fields.size(); ++f) {
          changed[f] = f >= r.original.size() || !SameStoredValue(r.values[f], r.original[f]);
          toNull = toNull || (changed[f] && (r.values[f].IsNull() || r.values[f].IsEmpty()));
        }
        if (toNull) {
          // A changed row lists only values, so a value changed to Null
          // cannot be told from one left unchanged: such a change is kept
          // as the deletion of the original row and the insertion of the new.
          out += "\t<rs:delete>";
          out += kNl;
          WriteRow(out, "\t\t", fields, openers, r.original);
          out += "\t</rs:delete>";
          out += kNl;
          out += "\t<rs:insert>";
          out += kNl;
          WriteRow(out, "\t\t", fields, openers, r.values.All());
          out += "\t</rs:insert>";
          out += kNl;
          ++i;
          break;
        }
        out += "\t<rs:update>";
        out += kNl;
        out += "\t\t<rs:original>";
        out += kNl;
        WriteRow(out, "\t\t\t", fields, openers, r.original);
        out += "\t\t</rs:original>";
        out += kNl;
        WriteRow(out, "\t\t", fields, openers, r.values.All(), &changed);
        out += "\t</rs:update>";
        out += kNl;
        ++i;
        break;
      }
    }
  }
  out += "</rs:data>";
  out += kNl;
  out += "</xml>";
  out += kNl;
  return out;
}

}  // namespace qv::ado
