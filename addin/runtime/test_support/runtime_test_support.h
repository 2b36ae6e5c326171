#pragma once
// Shared pieces of the runtime tests (compiled once, in
// addin_runtime_testsupport): a fresh tracer, fresh session objects and
// values, a translator and a status window the test steers, and the
// product's message box over them, per test inside the test environment
// (temporary program folder, virtual clock, scripted user); and a late-bound
// object whose members the test sets.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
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

// A translation the test gives (`translate`); the text unchanged while it
// gives none.
class FakeTranslator : public Translator {
 public:
  std::function<std::string(const std::string&)> translate;
  std::string Translate(const std::string& text) override { return translate ? translate(text) : text; }
};

// A message box that answers OK and writes down each prompt; an empty title
// becomes the product's, as the product's own box gives it.
class RecordingBoxes : public MessageBoxes {
 public:
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string& title) override {
    if (title.empty()) title = kProductTitle;
    prompts.push_back(prompt);
    return 1;
  }
};

// A status window that only keeps its state and what was done to it; not
// loaded until something loads it.
class FakeStatusWindow : public StatusWindow {
 public:
  bool loaded = false;
  bool visible = false;
  std::string line;
  std::string caption;
  std::vector<std::string> calls;

  bool Loaded() override { return loaded; }
  void Hide() override;
  void ShowModeless() override;
  void SetStatusLine(const std::string& text) override;
  void SetCaption(const std::string& text) override;
  void SetProgress(int value, int max) override;
  void Unload() override;
};

// Every test gets its own program folder, clock, scripted user, tracer
// state, session objects (no mail client: Application is Nothing) and
// values, and the product's message box over them.
class RuntimeTest : public ::testing::Test {
 protected:
  testing::TestEnvironment env;
  modQVL::ExecutionLog tracer;
  FakeTranslator translator;
  FakeStatusWindow status;
  SessionObjects objects{Variant::Nothing()};
  SessionState session;
  mExtendedMsgBox::CaptionList captions;
  modLanguage::ProductMessageBox boxes{translator, status, objects, session, captions};

  // Sets the clock to the given time of 2024-03-15.
  void SetTime(int hour, int minute, int second, int millisecond = 0);
  std::filesystem::path LogPath() const { return env.ProgramFolder() / modQVL::kExecutionLogFile; }
  bool LogExists() const { return std::filesystem::exists(LogPath()); }
  // The log's lines without their CR LF; fails the test on a line without one.
  std::vector<std::string> LogLines();
};

}  // namespace qv::runtime::test
