#include "addin/runtime/object_description.h"

#include "addin/runtime/addin_objects.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::modQVL {

namespace {

std::string TextOf(const Variant& target, std::string_view member) { return GetMember(target, member).Text(); }

bool IsLike(const std::string& text, std::string_view pattern) { return vb::Like(text, pattern); }

// First window of Application.Inspectors; empty when no item window is open.
std::string InspectorCaption(const Variant& application) {
  Variant inspectors = GetMember(application, "Inspectors");
  if (GetMember(inspectors, "Count").ToLong() < 1) return {};
  return TextOf(GetMember(inspectors, "Item", {Variant::Long(1)}), "Caption");
}

// A class of the program ("cls*"): the company, person or subject of its item.
// Only the members the class has are read.
std::string DescribeProgramClass(const Variant& object) {
  auto* wrapper = runtime::AsAddinObject<runtime::WrapperFace>(object);
  if (!wrapper) return {};
  if (wrapper->Answers(runtime::WrapperMember::Alias)) {
    std::string alias = wrapper->Alias();
    Variant item = wrapper->ClassItem();
    if (vb::LCase(alias) == "companies") return TextOf(item, "CompanyName");
    if (IsLike(TextOf(item, "MessageClass"), "IPM.Contact*")) return TextOf(item, "FullName");
    return TextOf(item, "Subject");
  }
  if (wrapper->Answers(runtime::WrapperMember::ClassItem)) return TextOf(wrapper->ClassItem(), "Subject");
  return {};
}

// An activity without a subject: the person or company it is associated with,
// else the name of its first Outlook link.
std::string DescribeActivity(runtime::WrapperFace& wrapper, const Variant& item) {
  std::string text = TextOf(item, "Subject");
  if (!text.empty()) return text;
  if (wrapper.Answers(runtime::WrapperMember::Associated)) {
    Variant associated = wrapper.Associated();
    if (associated.IsObject() && !associated.IsNothing()) {
      text = TextOf(associated, "FullName");
      if (text.empty()) text = TextOf(associated, "CompanyName");
    }
  }
  if (text.empty()) {
    Variant links = GetMember(item, "Links");
    if (GetMember(links, "Count").ToLong() > 0) text = GetMember(links, "Item", {Variant::Long(1)}).Text();
  }
  return text;
}

// Any other object: a wrapper of the program that wraps an item
// (GetClassItem), or whose parent wrapper does (ParentItemClass).
std::string DescribeOther(const Variant& object) {
  auto* wrapper = runtime::AsAddinObject<runtime::WrapperFace>(object);
  if (!wrapper) return {};
  if (!wrapper->Answers(runtime::WrapperMember::ClassItem)) {
    auto* parent = runtime::AsAddinObject<runtime::WrapperFace>(wrapper->ParentItemClass());
    if (!parent) return {};
    return TextOf(parent->ClassItem(), "FullName");
  }
  Variant item = wrapper->ClassItem();
  if (!item.IsObject() || item.IsNothing() || !IsLike(TypeNameOf(item), "*Item")) return {};
  std::string messageClass = TextOf(item, "MessageClass");
  if (IsLike(messageClass, "IPM.Contact*")) {
    std::string name = TextOf(item, "FullName");
    return name.empty() ? TextOf(item, "CompanyName") : name;
  }
  if (IsLike(messageClass, "IPM.Appointment*") || IsLike(messageClass, "IPM.Activity*")) {
    return DescribeActivity(*wrapper, item);
  }
  return TextOf(item, "Subject");
}

}  // namespace

std::string DescribeObject(const Variant& object) {
  try {
    if (!object.IsObject() || object.IsNothing()) return {};
    std::string typeName = TypeNameOf(object);
    if (typeName == "Application") return InspectorCaption(object);
    if (IsLike(typeName, "cls*")) return DescribeProgramClass(object);
    if (typeName == "ClientObject") return {};
    return DescribeOther(object);
  } catch (const AutomationError&) {
    return {};
  }
}

}  // namespace qv::modQVL
