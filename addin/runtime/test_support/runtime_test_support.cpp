#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::runtime::test {

Variant FakeObject::Get(std::string_view name, Args& args) {
  std::string key(name);
  ++reads_[key];
  if (auto g = getters_.find(key); g != getters_.end()) return g->second(args);
  if (auto v = values_.find(key); v != values_.end()) return v->second;
  Raise(err::NoSuchMember, typeName_);
}

void FakeObject::Let(std::string_view name, Args&, const Variant& value) {
  std::string key(name);
  for (const auto& r : readOnly_) {
    if (r == key) Raise(err::WrongArguments, typeName_);
  }
  if (!values_.count(key) && !getters_.count(key)) Raise(err::NoSuchMember, typeName_);
  values_[key] = value;
}

Variant FakeClientFolders::FolderByAlias(const std::string& alias) {
  if (!folderByAlias) {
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
  loaded = true;
  line = text;
}

void FakeStatusWindow::SetCaption(const std::string& text) {
  calls.push_back("caption " + text);
  caption = text;
}

void FakeStatusWindow::SetProgress(int value, int max) {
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
    start = end + 2;
  }
  return lines;
}

FakePtr MakeList(std::string typeName, std::vector<Variant> items) {
  auto list = FakeObject::Make(std::move(typeName));
  list->With("Count", Variant::Long(items.size()));
  list->WithGetter("Item", [items](Args& args) {
    long i = args.at(0).ToLong();
    if (i < 1 || i > static_cast<long>(items.size())) Raise(err::SubscriptOutOfRange);
    return items[static_cast<std::size_t>(i - 1)];
  });
  return list;
}

}  // namespace qv::runtime::test
