#include "addin/parameters/test_support/parameter_test_support.h"

namespace qv::parameters::test {

std::int32_t MemoryFolder::Count() {
  ++countCalls;
  return static_cast<std::int32_t>(items.size());
}

bool MemoryFolder::ReadItem(std::int32_t index, std::string& subject, std::string& body) {
  subject = items.at(static_cast<std::size_t>(index - 1)).first;
  body = items.at(static_cast<std::size_t>(index - 1)).second;
  return true;
}

std::optional<std::string> MemoryFolder::CreateItem(const std::string& name, const std::string& body) {
  ++createCalls;
  if (refuseNewItems) return std::nullopt;
  items.emplace_back(name, body);
  return body;
}

void ParameterTest::SetUp() {
  SetSessionRunsCheck([this] { return running; });
  session.parametersFolder = [this]() -> ParameterFolderPtr {
    ++folderOpens;
    return folder;
  };
  session.offlineInPublicStore = [this] { return offlinePublic; };
  session.currentLanguage = [this] { return language; };
}

}  // namespace qv::parameters::test
