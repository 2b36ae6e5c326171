// Feeds arbitrary text as a custom form's script to the search for one of
// its functions (the text the add-in adds to a script control of its own).
// Every input must end in a result: empty, or the function made public and
// closed once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "addin/controls/form_script.h"
#include "platform/automation/object.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// An item whose form description holds the script.
class FuzzFormDescription : public qv::Object {
 public:
  explicit FuzzFormDescription(std::string script) : script_(std::move(script)) {}
  std::string TypeName() const override { return "FormDescription"; }
  const qv::MemberTable& Members() const override {
    static const qv::MemberTable table = [] {
      qv::MemberTable t;
      t.Property<FuzzFormDescription>("ScriptText", [](FuzzFormDescription& d) { return qv::Variant(d.script_); });
      t.Property<FuzzFormDescription>("OneOff", [](FuzzFormDescription&) { return qv::Variant(false); });
      return t;
    }();
    return table;
  }

 private:
  std::string script_;
};

class FuzzFormItem : public qv::Object {
 public:
  explicit FuzzFormItem(std::string script) : description_(std::make_shared<FuzzFormDescription>(std::move(script))) {}
  std::string TypeName() const override { return "ContactItem"; }
  const qv::MemberTable& Members() const override {
    static const qv::MemberTable table = [] {
      qv::MemberTable t;
      t.ObjectProperty<FuzzFormItem>("FormDescription",
                                     [](FuzzFormItem& i) { return qv::Variant(qv::ObjectPtr(i.description_)); });
      return t;
    }();
    return table;
  }

 private:
  std::shared_ptr<FuzzFormDescription> description_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  const qv::Variant item(qv::ObjectPtr(std::make_shared<FuzzFormItem>(script)));
  const std::string head = "Public function After_Item_Close";
  const std::string tail = "\r\nEnd Function";
  const std::string text = qv::controls::GetFormScriptFunction(item, "After_Item_Close");
  if (text.empty()) return 0;
  Check(text.size() >= head.size() + tail.size());
  Check(text.compare(0, head.size(), head) == 0);
  Check(text.compare(text.size() - tail.size(), tail.size(), tail) == 0);
  // The body is a piece of the script.
  Check(script.find(text.substr(head.size(), text.size() - head.size() - tail.size())) != std::string::npos);
  return 0;
}
