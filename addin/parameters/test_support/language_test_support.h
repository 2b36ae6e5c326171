#pragma once
// Shared pieces of the translation tests: each test gets the test
// environment (temporary program folder, virtual clock, scripted user that
// fails the test on an unexpected box), a fresh tracer, the product's box
// (over a translation that keeps every text, so a box teaches the tables
// nothing),
// a French user locale and a language session over it, with the session's
// procedures at hand; and helpers that write and read table files row by
// row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "addin/parameters/cls_language.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/locale_text.h"
#include "addin/parameters/translate.h"
#include "addin/parameters/translation_table.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/windows/service.h"
#include "testing/test_environment.h"

namespace qv::modLanguage::test {

// One row of a translation table; nullopt stands for Null.
struct Row {
  std::optional<std::string> native;
  std::optional<std::string> nativeText;
  std::optional<std::string> defaultLanguage;
  std::optional<std::string> defaultText;
  bool operator==(const Row&) const = default;
};

Row English(std::string text, std::string native = "français", std::optional<std::string> nativeText = {});

std::ostream& operator<<(std::ostream& out, const Row& r);

inline Variant ValueOf(const std::optional<std::string>& v) { return v ? Variant(*v) : Variant::Null(); }
std::optional<std::string> TextOf(const Variant& v);

// A table with the four fields, every one nullable (as files written by
// other tools may have them), holding the rows.
std::shared_ptr<ado::Recordset> MakeTable(const std::vector<Row>& rows);

// Every row the recordset shows, in order, read through a clone.
std::vector<Row> RowsOf(ado::Recordset& rs);

class LanguageTest : public ::testing::Test {
 protected:
  testing::TestEnvironment env;
  modQVL::ExecutionLog tracer;
  UserLocale locale{"fr_FR.UTF-8"};
  runtime::test::FakeTranslator translator;
  runtime::test::FakeStatusWindow status;
  runtime::SessionObjects objects{Variant::Nothing()};
  runtime::SessionState state;
  mExtendedMsgBox::CaptionList captions;
  ProductMessageBox boxes{translator, status, objects, state, captions};

  // The language session of the test, and a new one in its place (no
  // language, no global instance).
  LanguageSession& Session() { return *session_; }
  void FreshSession() { session_ = std::make_unique<LanguageSession>(locale, tracer); }

  // The session's procedures, as the tests call them.
  std::string Translate(const std::string& text, bool fromNative = false, bool addNativeKey = false,
                        const std::string& translation = {}, bool keepText = false) {
    return modLanguage::Translate(Session(), text, fromNative, addNativeKey, translation, keepText);
  }
  const std::string& CurrentLanguage() { return Session().CurrentLanguage(); }
  void SetCurrentLanguage(std::string_view language) { Session().SetCurrentLanguage(language); }
  std::shared_ptr<clsLanguage> GlobalLanguage() { return Session().GlobalLanguage(); }
  void CreateGlobalLanguage() { Session().CreateGlobalLanguage(); }
  bool SwitchLanguage(std::string_view language) { return Session().SwitchLanguage(boxes, language); }
  void SaveAndReleaseGlobalLanguage() { Session().SaveAndReleaseGlobalLanguage(); }

  std::filesystem::path Program(const std::string& name) const { return env.ProgramFolder() / name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Program(name)); }

  void WriteTable(const std::string& name, const std::vector<Row>& rows);
  std::vector<Row> ReadTable(const std::string& name);
  std::string Bytes(const std::string& name) { return env.Folder().Read("program/" + name); }
  // Names of the files in the program folder, sorted.
  std::vector<std::string> ProgramFiles() const;

 private:
  std::unique_ptr<LanguageSession> session_ = std::make_unique<LanguageSession>(locale, tracer);
};

}  // namespace qv::modLanguage::test
