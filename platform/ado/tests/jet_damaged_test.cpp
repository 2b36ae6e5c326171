// Damaged copies of a real Access file: each ends in an error that names
// the file and says what is wrong; none ends the program. libmdb trusts
// the file's structures: without the reading in a child process the copy
// cut after two pages and the one-byte change of the table definition page
// stop the process with a segmentation fault, and the copy cut after 16
// pages reads with its memo text silently missing.
#include <gtest/gtest.h>

#include <string>

#include "platform/ado/catalog.h"
#include "platform/ado/connection.h"
#include "platform/ado/dao.h"
#include "platform/ado/recordset.h"
#include "platform/ado/test_support/test_util.h"
#include "platform/automation/error.h"

namespace qv::ado {
namespace {

constexpr std::size_t kPage = 4096;

std::string Original() { return testing::ReadFile(testing::DataFile("DateTestDatabase.mdb")); }

struct Damage {
  const char* what;
  std::string (*make)(std::string);
  // What the error's description holds.
  const char* error;
};

std::string CutShort(std::string bytes) { return bytes.substr(0, 16 * kPage); }
std::string CutInsideFirstPage(std::string bytes) { return bytes.substr(0, 3000); }
std::string CutAfterTwoPages(std::string bytes) { return bytes.substr(0, 2 * kPage); }
std::string TableDefinitionByteChanged(std::string bytes) {
  // A count in the definition of the catalogue's own table.
  bytes[2 * kPage + 55] = static_cast<char>(205);
  return bytes;
}
std::string DataPageZeroed(std::string bytes) {
  for (std::size_t i = 0; i < kPage; ++i) bytes[36 * kPage + i] = '\0';
  return bytes;
}
std::string HeaderPageRandom(std::string bytes) {
  unsigned x = 12345;
  for (std::size_t i = 64; i < kPage; ++i) {
    x = x * 1103515245u + 12345u;
    bytes[i] = static_cast<char>(x >> 16);
  }
  return bytes;
}

const Damage kDamages[] = {
    {"cut short after 16 pages", CutShort, "is damaged (offset 69632 is beyond EOF)"},
    {"cut inside its first page", CutInsideFirstPage, "is damaged: it ends inside a page"},
    {"cut short after two pages", CutAfterTwoPages, "is damaged"},
    {"a table definition page with one byte changed", TableDefinitionByteChanged, "is damaged and cannot be read"},
    {"a memo page overwritten with zeros", DataPageZeroed, "is damaged (Unrecognized format.)"},
    {"the header page overwritten past its signature", HeaderPageRandom, "is not a valid table definition page"},
};

// Opens the copy as the import does (read-only, the provider by the
// header), lists its tables and reads each one; the error's description,
// empty when everything read.
std::string ReadAll(const std::string& path, const JetReadLimits& limits) {
  try {
    auto provider = OpenJetDatabase(path, "Microsoft JET Database Engine", limits);
    for (const TableInfo& t : provider->Tables()) {
      if (t.type != "TABLE") continue;
      provider->Columns(t.name);
      provider->ReadTable(t.name, false);
    }
    return {};
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::E_FAIL) << e.Description();
    return e.Description().empty() ? "(no description)" : e.Description();
  }
}

TEST(JetDamaged, EveryCopyEndsInAClearErrorAndTheWholeFileReads) {
  const std::string original = Original();
  ASSERT_GT(original.size(), 40 * kPage);
  testing::TempDir dir;
  JetReadLimits limits;
  limits.cpuSeconds = 2;  // the fixture reads whole in a few milliseconds
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    const std::string path = dir.File("damaged.mdb");
    testing::WriteFile(path, d.make(original));
    const std::string error = ReadAll(path, limits);
    EXPECT_NE(error.find(d.error), std::string::npos) << "error: [" << error << "]";
    EXPECT_NE(error.find(path), std::string::npos) << "the message names the file: " << error;
  }
  // The whole file still reads with the same limits.
  EXPECT_EQ(ReadAll(testing::DataFile("DateTestDatabase.mdb"), limits), "");
}

TEST(JetDamaged, TheReadOnlyOpenChoosesTheProviderByTheHeader) {
  testing::TempDir dir;
  const std::string sqlite = dir.File("looks-like-access.mdb");
  {
    auto c = Connection::Create();
    c->Open("Provider=SQLite;Data Source=" + sqlite);
    c->CreateTable("T", {FieldDef{"A", adInteger, 4, adFldIsNullable}});
  }
  const std::string access = dir.File("named.sqlite");
  testing::WriteFile(access, Original());
  const struct {
    std::string path;
    const char* provider;
  } cases[] = {{sqlite, "SQLite"}, {access, "Microsoft.Jet.OLEDB.4.0"}};
  for (const auto& c : cases) {
    auto connection = Connection::Create();
    connection->Open(ReadOnlyConnectionString(c.path));
    EXPECT_EQ(connection->Provider(), c.provider) << c.path;
    EXPECT_TRUE(connection->ReadOnly()) << c.path;
  }
  // A path with ";" stays one path.
  const std::string odd = dir.File("a;b.mdb");
  testing::WriteFile(odd, Original());
  auto connection = Connection::Create();
  connection->Open(ReadOnlyConnectionString(odd));
  EXPECT_EQ(connection->DataSource(), odd);
}

}  // namespace
}  // namespace qv::ado
