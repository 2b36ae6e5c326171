#include "addin/parameters/test_support/parameter_test_support.h"

#include "platform/automation/collection.h"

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
  parts.folders.folder = folder;
  parts.explorerList.exists = true;
  SetLanguage("English");
  SetRunning(true);
}

void ParameterTest::SetRunning(bool running) {
  // Any object stands for the global ClientObject: the store only asks
  // whether one exists.
  parts.objects.ClientObject = running ? Variant(ObjectPtr(Collection::Create())) : Variant::Nothing();
}

}  // namespace qv::parameters::test
