#pragma once
// Shared pieces of the runtime tests (compiled once, in
// addin_runtime_testsupport): a fresh tracer and fresh services per
// test inside the test environment (temporary program folder, virtual clock,
// scripted user), and a late-bound object whose members the test sets.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/runtime_services.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/service.h"
#include "testing/test_environment.h"

namespace qv::runtime::test {

// An object with the members the test gives it. A member that is a function
// runs on every read (and may raise); a member absent from the map raises
// 438, as a late-bound call of a missing member does.
class FakeObject : public Object {
 public:
  using Getter = std::function<Variant(Args&)>;

  explicit FakeObject(std::string typeName) : typeName_(std::move(typeName)) {}
  static std::shared_ptr<FakeObject> Make(std::string typeName) { return std::make_shared<FakeObject>(std::move(typeName)); }

  FakeObject& With(const std::string& name, Variant value) {
    values_[name] = std::move(value);
    return *this;
  }
  FakeObject& WithGetter(const std::string& name, Getter getter) {
    getters_[name] = std::move(getter);
    return *this;
  }
  // Members whose assignment raises 450 (read-only properties).
  FakeObject& ReadOnly(const std::string& name) {
    readOnly_.push_back(name);
    return *this;
  }
  Variant Value(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? Variant() : it->second;
  }
  bool Has(const std::string& name) const { return values_.count(name) || getters_.count(name); }
  int Reads(const std::string& name) const {
    auto it = reads_.find(name);
    return it == reads_.end() ? 0 : it->second;
  }

  std::string TypeName() const override { return typeName_; }
  Variant Get(std::string_view name, Args& args) override;
  Variant Call(std::string_view name, Args& args) override { return Get(name, args); }
  void Let(std::string_view name, Args&, const Variant& value) override;
  void Set(std::string_view name, Args& args, const Variant& value) override { Let(name, args, value); }
  const Member* FindMember(std::string_view name) const override {
    return Has(std::string(name)) ? &DynamicMember() : nullptr;
  }

 private:
  std::string typeName_;
  std::map<std::string, Variant> values_;
  std::map<std::string, Getter> getters_;
  std::map<std::string, int> reads_;
  std::vector<std::string> readOnly_;
};

using FakePtr = std::shared_ptr<FakeObject>;

// A one-based collection of the values given (Count, Item).
FakePtr MakeList(std::string typeName, std::vector<Variant> items);

// Every test gets its own program folder, clock, scripted user, tracer state
// and runtime services.
class RuntimeTest : public ::testing::Test {
 protected:
  testing::TestEnvironment env;
  modQVL::ExecutionLog tracer;
  RuntimeServices services = RuntimeServices::Defaults();
  win::ScopedCurrent<RuntimeServices> installServices{services};

  // Sets the clock to the given time of 2024-03-15.
  void SetTime(int hour, int minute, int second, int millisecond = 0);
  std::filesystem::path LogPath() const { return env.ProgramFolder() / modQVL::kExecutionLogFile; }
  bool LogExists() const { return std::filesystem::exists(LogPath()); }
  // The log's lines without their CR LF; fails the test on a line without one.
  std::vector<std::string> LogLines();
};

}  // namespace qv::runtime::test
