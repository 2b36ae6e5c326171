// The language as scripts written for the original engine use it: every
// tests/cases/NAME.vbs runs in a fresh interpreter and what it prints through
// WScript.Echo, one line per call, must equal NAME.out. An error that ends the
// script prints "error NUMBER: DESCRIPTION" as its last line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/script/interpreter.h"
#include "platform/script/run_command.h"
#include "testing/source_tree.h"

namespace qv::script {
namespace {

// The script host's WScript.Echo: its arguments joined by spaces, one line per call.
class EchoHost : public Object {
 public:
  std::string TypeName() const override { return "WScript"; }
  Variant Get(std::string_view name, Args& args) override {
    if (!EqualsNoCase(name, "Echo")) Raise(err::NoSuchMember, "WScript");
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (i) line += ' ';
      // An object prints its default value (one without raises 438).
      const Variant& v = args[i];
      line += ResultText(v.IsObject() && v.AsObject() ? v.Value() : v);
    }
    out += line + "\n";
    return Variant();
  }
  Variant Call(std::string_view name, Args& args) override { return Get(name, args); }
  const Member* FindMember(std::string_view name) const override {
    return EqualsNoCase(name, "Echo") ? &DynamicMember() : nullptr;
  }
  std::string out;
};

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

std::string RunCase(const std::string& code) {
  Interpreter in;
  auto echo = std::make_shared<EchoHost>();
  in.AddObject("WScript", echo);
  try {
    in.AddCode(code);
  } catch (const ScriptError& e) {
    echo->out += "error " + std::to_string(e.Number()) + ": " + e.Description() + "\n";
  }
  return echo->out;
}

TEST(ScriptCases, EachCasePrintsWhatTheReferenceEnginePrints) {
  std::filesystem::path dir = qv::testing::SourcePath("platform/script/tests/cases");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".vbs") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 10u) << "no cases found in " << dir;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::filesystem::path expected = file;
    expected.replace_extension(".out");
    ASSERT_TRUE(std::filesystem::exists(expected)) << expected;
    EXPECT_EQ(RunCase(ReadFile(file)), ReadFile(expected));
  }
}

}  // namespace
}  // namespace qv::script
