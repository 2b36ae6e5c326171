// bench-links: platform_ado platform_automation pugixml::pugixml
// Recordset speed at the size of the translation table: 20,000 rows of four
// text columns. Filter and Find run the lookups Translate makes; save and
// load are the persisted XML form, each measured beside pugixml doing the
// same with the same document (counter ratio_vs_pugixml): for a load,
// pugixml parsing the text (load_buffer); for a save, pugixml building the
// document and writing it out.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "bench/reference_ratio.h"

namespace {

using qv::Variant;
using namespace qv::ado;

constexpr int kRows = 20000;

std::shared_ptr<Recordset> Translations() {
  auto rs = Recordset::Create();
  rs->Fields().Append("Native", adVarChar, 20, adFldIsNullable);
  rs->Fields().Append("NativeText", adVarChar, 512, adFldIsNullable);
  rs->Fields().Append("Default", adVarChar, 20);
  rs->Fields().Append("DefaultText", adVarChar, 512);
  rs->Open();
  for (int i = 0; i < kRows; ++i) {
    rs->AddNew();
    rs->Field("Native").SetValue("fran\xC3\xA7" "ais");
    rs->Field("NativeText").SetValue("Texte num\xC3\xA9ro " + std::to_string(i));
    rs->Field("Default").SetValue("English");
    rs->Field("DefaultText").SetValue("Text number " + std::to_string(i) + " of the program's captions");
    rs->Update();
  }
  rs->UpdateBatch();
  return rs;
}

void BM_FilterLookup(benchmark::State& state) {
  auto rs = Translations();
  int i = 0;
  for (auto _ : state) {
    rs->SetFilter(Variant("Default = 'English' And DefaultText = 'Text number " + std::to_string(i++ % kRows) +
                          " of the program''s captions'"));
    benchmark::DoNotOptimize(rs->RecordCount());
  }
}
BENCHMARK(BM_FilterLookup)->Unit(benchmark::kMillisecond);

void BM_FilterLike(benchmark::State& state) {
  auto rs = Translations();
  for (auto _ : state) {
    rs->SetFilter(Variant("NativeText LIKE '*1999*'"));
    benchmark::DoNotOptimize(rs->RecordCount());
  }
}
BENCHMARK(BM_FilterLike)->Unit(benchmark::kMillisecond);

void BM_FindFromFirst(benchmark::State& state) {
  auto rs = Translations();
  int i = 0;
  for (auto _ : state) {
    rs->MoveFirst();
    benchmark::DoNotOptimize(rs->Find("DefaultText = 'Text number " + std::to_string(i++ % kRows) +
                                      " of the program''s captions'"));
  }
}
BENCHMARK(BM_FindFromFirst)->Unit(benchmark::kMillisecond);

// ----- pugixml doing the same -----

// The text of each row's values, read once, as a program holding its data as
// plain strings would hand them to pugixml.
std::vector<std::vector<std::string>> RowTexts(Recordset& rs) {
  std::vector<std::vector<std::string>> rows;
  auto all = rs.Clone();
  for (; !all->Eof(); all->MoveNext()) {
    std::vector<std::string> row;
    for (std::size_t f = 0; f < 4; ++f) row.push_back(all->Value(f).ToString());
    rows.push_back(std::move(row));
  }
  return rows;
}

class StringWriter : public pugi::xml_writer {
 public:
  std::string text;
  void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// The persisted document of Translations(), built node by node and written
// out: the schema as the recordset writes it, one z:row per row.
std::string PugixmlBuildAndSave(const std::vector<std::vector<std::string>>& rows) {
  static const char* const names[] = {"Native", "NativeText", "Default", "DefaultText"};
  static const char* const sizes[] = {"20", "512", "20", "512"};
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("xml");
  root.append_attribute("xmlns:s") = "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
  root.append_attribute("xmlns:dt") = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
  root.append_attribute("xmlns:rs") = "urn:schemas-microsoft-com:rowset";
  root.append_attribute("xmlns:z") = "#RowsetSchema";
  pugi::xml_node schema = root.append_child("s:Schema");
  schema.append_attribute("id") = "RowsetSchema";
  pugi::xml_node type = schema.append_child("s:ElementType");
  type.append_attribute("name") = "row";
  type.append_attribute("content") = "eltOnly";
  type.append_attribute("rs:updatable") = "true";
  for (int f = 0; f < 4; ++f) {
    pugi::xml_node column = type.append_child("s:AttributeType");
    column.append_attribute("name") = names[f];
    column.append_attribute("rs:number") = f + 1;
    if (f < 2) column.append_attribute("rs:nullable") = "true";
    pugi::xml_node datatype = column.append_child("s:datatype");
    datatype.append_attribute("dt:type") = "string";
    datatype.append_attribute("rs:dbtype") = "str";
    datatype.append_attribute("dt:maxLength") = sizes[f];
    datatype.append_attribute("rs:precision") = "0";
    if (f >= 2) datatype.append_attribute("rs:maybenull") = "false";
  }
  type.append_child("s:extends").append_attribute("type") = "rs:rowbase";
  pugi::xml_node data = root.append_child("rs:data");
  for (const auto& row : rows) {
    pugi::xml_node z = data.append_child("z:row");
    for (int f = 0; f < 4; ++f) z.append_attribute(names[f]) = row[f].c_str();
  }
  StringWriter out;
  doc.save(out, "\t", pugi::format_raw | pugi::format_attribute_single_quote, pugi::encoding_utf8);
  return std::move(out.text);
}

std::size_t PugixmlLoad(const std::string& xml) {
  pugi::xml_document doc;
  pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
  if (!result) std::abort();
  return static_cast<std::size_t>(std::distance(doc.document_element().begin(), doc.document_element().end()));
}

// The reference benchmarks on their own, for the figures' table.
void BM_PugixmlBuildAndSave(benchmark::State& state) {
  auto rs = Translations();
  const auto rows = RowTexts(*rs);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string xml = PugixmlBuildAndSave(rows);
    bytes = xml.size();
    benchmark::DoNotOptimize(xml);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PugixmlBuildAndSave)->Unit(benchmark::kMillisecond);

void BM_PugixmlLoadBuffer(benchmark::State& state) {
  const std::string xml = Translations()->SaveToString();
  for (auto _ : state) benchmark::DoNotOptimize(PugixmlLoad(xml));
}
BENCHMARK(BM_PugixmlLoadBuffer)->Unit(benchmark::kMillisecond);

// ----- the recordset's XML -----

void BM_SaveXml(benchmark::State& state) {
  auto rs = Translations();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string xml = rs->SaveToString();
    bytes = xml.size();
    benchmark::DoNotOptimize(xml);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  const auto rows = RowTexts(*rs);
  state.counters["ratio_vs_pugixml"] = qv::bench::RatioOfBest([&] { benchmark::DoNotOptimize(rs->SaveToString()); },
                                                              [&] { benchmark::DoNotOptimize(PugixmlBuildAndSave(rows)); });
  // The reference the first figures were given against: pugixml reading the
  // saved text.
  const std::string xml = rs->SaveToString();
  state.counters["ratio_vs_pugixml_load"] = qv::bench::RatioOfBest(
      [&] { benchmark::DoNotOptimize(rs->SaveToString()); }, [&] { benchmark::DoNotOptimize(PugixmlLoad(xml)); });
}
BENCHMARK(BM_SaveXml)->Unit(benchmark::kMillisecond);

void BM_LoadXml(benchmark::State& state) {
  std::string xml = Translations()->SaveToString();
  for (auto _ : state) {
    auto rs = Recordset::FromXmlString(xml);
    benchmark::DoNotOptimize(rs->RecordCount());
  }
  state.counters["ratio_vs_pugixml"] =
      qv::bench::RatioOfBest([&] { benchmark::DoNotOptimize(Recordset::FromXmlString(xml)->RecordCount()); },
                             [&] { benchmark::DoNotOptimize(PugixmlLoad(xml)); });
}
BENCHMARK(BM_LoadXml)->Unit(benchmark::kMillisecond);

// A load followed by a read of every value, as a program using the table
// does: the recordset makes each row's values when the row is first used,
// so this is the whole cost of the values, beside pugixml loading the same
// text and copying each attribute's value into a string. No target: a
// figure to see that the values' cost is not only moved out of sight.
std::size_t ReadEveryValue(Recordset& rs) {
  std::size_t bytes = 0;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    for (std::size_t f = 0; f < 4; ++f) bytes += rs.Value(f).AsString().size();
  }
  return bytes;
}

std::size_t PugixmlLoadAndCopyEveryValue(const std::string& xml) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto)) std::abort();
  std::size_t bytes = 0;
  for (pugi::xml_node row : doc.document_element().child("rs:data").children()) {
    for (pugi::xml_attribute a : row.attributes()) {
      std::string value = a.value();
      bytes += value.size();
      benchmark::DoNotOptimize(value);
    }
  }
  return bytes;
}

void BM_LoadXmlAndReadEveryValue(benchmark::State& state) {
  const std::string xml = Translations()->SaveToString();
  auto loadAndRead = [&] { benchmark::DoNotOptimize(ReadEveryValue(*Recordset::FromXmlString(xml))); };
  for (auto _ : state) loadAndRead();
  state.counters["ratio_vs_pugixml"] =
      qv::bench::RatioOfBest(loadAndRead, [&] { benchmark::DoNotOptimize(PugixmlLoadAndCopyEveryValue(xml)); });
}
BENCHMARK(BM_LoadXmlAndReadEveryValue)->Unit(benchmark::kMillisecond);

// The same text read from a file, as a table file is opened.
void BM_LoadXmlFile(benchmark::State& state) {
  char pattern[] = "/tmp/quorvel-ado-bench-XXXXXX";
  const int fd = ::mkstemp(pattern);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  ::close(fd);
  std::remove(pattern);
  const std::string path = pattern;
  auto source = Translations();
  source->Save(Variant(path));
  const std::string xml = source->SaveToString();
  for (auto _ : state) benchmark::DoNotOptimize(Recordset::OpenXml(path)->RecordCount());
  state.counters["ratio_vs_pugixml"] =
      qv::bench::RatioOfBest([&] { benchmark::DoNotOptimize(Recordset::OpenXml(path)->RecordCount()); },
                             [&] { benchmark::DoNotOptimize(PugixmlLoad(xml)); });
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadXmlFile)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
  auto rs = Translations();
  for (auto _ : state) {
    rs->SetSort("NativeText DESC");
    benchmark::DoNotOptimize(rs->RecordCount());
  }
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

}  // namespace
