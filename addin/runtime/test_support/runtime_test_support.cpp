/*
 * Backs the runtime tests with objects that answer by member name and record what was done to
 * them. FakeObject resolves a read through its getters and then its stored values; FakeGeneral
 * checks the fields of GeneralState before that, so by-name and typed access share one storage.
 * The folder and status window fakes run a function the test set or log their calls, and
 * RuntimeTest helpers steer the clock and read the log.
 */
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::runtime::test {

Variant FakeObject::Get(std::string_view name, Args& args) {
  std::string key(name);
  // Counted before the lookup, so a read that raises counts as well, and so does a Call, which
  // comes through here.
  ++reads_[key];
  // A getter wins over a stored value of the same name.
  if (auto g = getters_.find(key); g != getters_.end()) return g->second(args);
  if (auto v = values_.find(key); v != values_.end()) return v->second;
  Raise(err::NoSuchMember, typeName_);
}

void FakeObject::Let(std::string_view name, Args&, const Variant& value) {
  std::string key(name);
  // Checked before existence, so a read-only name raises 450 even if it has no value. Names must
  // match in case here.
  for (const auto& r : readOnly_) {
    if (r == key) Raise(err::WrongArguments, typeName_);
  }
  // Assignment cannot create a member; the test must first supply it through With or WithGetter.
  if (!values_.count(key) && !getters_.count(key)) Raise(err::NoSuchMember, typeName_);
  // For a member with a getter, the assigned value shows up in Value, while Get goes on running
  // the getter.
  values_[key] = value;
}

namespace {

// The shared holder of that name, or nullptr.
struct GeneralField {
  // At most one of the three pointers is set; all null means the name is not a shared field.
  bool GeneralState::*flag = nullptr;
  std::string GeneralState::*text = nullptr;
  Variant GeneralState::*holder = nullptr;
};

GeneralField FindGeneralField(std::string_view name) {
  if (EqualsNoCase(name, "ActivateFromFolder")) return {&GeneralState::ActivateFromFolder};
  if (EqualsNoCase(name, "GetItemFromViewControl")) return {&GeneralState::GetItemFromViewControl};
  if (EqualsNoCase(name, "SearchFormActive")) return {&GeneralState::SearchFormActive};
  if (EqualsNoCase(name, "CommandBarOpenItem")) return {nullptr, &GeneralState::CommandBarOpenItem};
  if (EqualsNoCase(name, "CommandBarOpenAssociated")) return {nullptr, &GeneralState::CommandBarOpenAssociated};
  if (EqualsNoCase(name, "CommandBarCtrl")) return {nullptr, nullptr, &GeneralState::CommandBarCtrl};
  if (EqualsNoCase(name, "Items")) return {nullptr, nullptr, &GeneralState::Items};
  if (EqualsNoCase(name, "ActiveFormControl")) return {nullptr, nullptr, &GeneralState::ActiveFormControl};
  return {};
}

bool IsGeneralField(const GeneralField& f) { return f.flag || f.text || f.holder; }

// Needs a field that passed IsGeneralField, because the last line uses the holder without testing
// it. The same holds for WriteGeneralField.
Variant ReadGeneralField(const GeneralState& g, const GeneralField& f) {
  if (f.flag) return Variant(g.*(f.flag));
  if (f.text) return Variant(g.*(f.text));
  return g.*(f.holder);
}

void WriteGeneralField(GeneralState& g, const GeneralField& f, const Variant& value) {
  if (f.flag) g.*(f.flag) = value.ToBool();
  else if (f.text) g.*(f.text) = value.ToString();
  else g.*(f.holder) = value;
}

}  // namespace

FakeObject& FakeGeneral::With(const std::string& name, Variant value) {
  const GeneralField field = FindGeneralField(name);
  if (!IsGeneralField(field)) return FakeObject::With(name, std::move(value));
  // The value goes into the typed field and not into the stored values, so Has does not report it.
  WriteGeneralField(*this, field, value);
  return *this;
}

Variant FakeGeneral::Value(const std::string& name) const {
  const GeneralField field = FindGeneralField(name);
  return IsGeneralField(field) ? ReadGeneralField(*this, field) : FakeObject::Value(name);
}

// Reads of a shared field bypass FakeObject::Get and therefore do not appear in Reads.
Variant FakeGeneral::Get(std::string_view name, Args& args) {
  const GeneralField field = FindGeneralField(name);
  return IsGeneralField(field) ? ReadGeneralField(*this, field) : FakeObject::Get(name, args);
}

void FakeGeneral::Let(std::string_view name, Args& args, const Variant& value) {
  const GeneralField field = FindGeneralField(name);
  if (!IsGeneralField(field)) return FakeObject::Let(name, args, value);
  WriteGeneralField(*this, field, value);
}

const Member* FakeGeneral::FindMember(std::string_view name) const {
  // Has knows nothing of the shared fields, so they must be announced here to be found by name.
  return IsGeneralField(FindGeneralField(name)) ? &DynamicMember() : FakeObject::FindMember(name);
}

Variant FakeClientFolders::FolderByAlias(const std::string& alias) {
  if (!folderByAlias) {
    // ADD_FAILURE marks the test failed but does not leave the function, hence the explicit answer
    // after it.
    ADD_FAILURE() << "unexpected FolderByAlias " << alias;
    return Variant::Nothing();
  }
  return folderByAlias(alias);
}

Variant FakeClientFolders::CdoFolderOf(const Variant& folder) {
  if (!cdoFolderOf) {
    ADD_FAILURE() << "unexpected CdoFolderOf";
    return Variant::Nothing();
  }
  return cdoFolderOf(folder);
}

void FakeStatusWindow::Hide() {
  calls.push_back("hide");
  visible = false;
}

void FakeStatusWindow::ShowModeless() {
  calls.push_back("show");
  loaded = true;
  visible = true;
}

void FakeStatusWindow::SetStatusLine(const std::string& text) {
  calls.push_back("line " + text);
  // Setting the line loads the window but leaves its visibility alone.
  loaded = true;
  line = text;
}

void FakeStatusWindow::SetCaption(const std::string& text) {
  calls.push_back("caption " + text);
  caption = text;
}

void FakeStatusWindow::SetProgress(int value, int max) {
  // Kept only in the call list: value 3 of max 10 is logged as "progress 3/10".
  calls.push_back("progress " + std::to_string(value) + "/" + std::to_string(max));
}

void FakeStatusWindow::Unload() {
  calls.push_back("unload");
  loaded = visible = false;
}

void RuntimeTest::SetTime(int hour, int minute, int second, int millisecond) {
  env.Clock().SetNow(vb::FromParts({2024, 3, 15, hour, minute, second, millisecond}));
}

std::vector<std::string> RuntimeTest::LogLines() {
  std::vector<std::string> lines;
  // A log not yet written gives an empty list, not a test failure.
  if (!LogExists()) return lines;
  std::string text = env.Folder().Read("program/Quorvel.log");
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "line without CR LF: " << text.substr(start);
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // Skips the CR LF. For "a\r\nb\r\n" the start moves from 0 to 3 to 6, the text's size, so the
    // final CR LF adds no empty line.
    start = end + 2;
  }
  return lines;
}

FakePtr MakeList(std::string typeName, std::vector<Variant> items) {
  auto list = FakeObject::Make(std::move(typeName));
  list->With("Count", Variant::Long(items.size()));
  // The getter holds its own copy of the items, so it does not depend on the caller's vector.
  list->WithGetter("Item", [items](Args& args) {
    long i = args.at(0).ToLong();
    // Positions start at 1: with two items, 1 and 2 are answered, while 0 and 3 raise.
    if (i < 1 || i > static_cast<long>(items.size())) Raise(err::SubscriptOutOfRange);
    return items[static_cast<std::size_t>(i - 1)];
  });
  return list;
}

}  // namespace qv::runtime::test
