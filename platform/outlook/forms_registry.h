#pragma once
// The forms the client knows: published custom forms by message class, and
// the FormDescription object of an item. A form published to a folder also
// leaves a hidden "IPM.Microsoft.FolderDesign.FormsDescription" message there
// (PR_FORMS_DESCRIPTION_CLASS 0x6800001E holds its message class).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/object.h"
#include "platform/mapi/fwd.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/session.h"

namespace qv::forms {
class FormPageList;
}

namespace qv::outlook {

inline constexpr const char* kFormsDescriptionClass = "IPM.Microsoft.FolderDesign.FormsDescription";

class FormDescription;
class Item;

class FormRegistry {
 public:
  // The definition published (or loaded) for a message class, compared
  // without regard to case; nothing for standard forms.
  std::optional<FormDefinition> Find(const std::string& messageClass) const;
  // The same for an item of `folder`: a class the registry does not know is
  // looked for among the folder's forms (its hidden forms-description
  // messages, as a publishing in any session leaves them) and, when found,
  // kept in the registry as a folder form.
  std::optional<FormDefinition> FindFor(const std::string& messageClass, const mapi::FolderPtr& folder);
  // The same two without a copy: the definition as published, which a later
  // publishing of the class replaces and never changes; null for standard
  // forms. A new item and every window of a custom form ask for it, and a
  // copy of a form's every control cost more than what they read of it.
  std::shared_ptr<const FormDefinition> Shared(const std::string& messageClass) const;
  std::shared_ptr<const FormDefinition> SharedFor(const std::string& messageClass, const mapi::FolderPtr& folder);
  void Publish(FormDefinition def, std::int32_t registry);
  // Loads a form-definition file and publishes it to the personal registry.
  FormDefinition LoadFile(const std::string& path);
  std::int32_t RegistryOf(const std::string& messageClass) const;

  // The FormDescription object of an item of this class.
  std::shared_ptr<FormDescription> Description(const SessionRef& session, const std::string& messageClass) const;

 private:
  struct Entry {
    std::shared_ptr<const FormDefinition> def;
    std::int32_t registry = 2;
  };
  std::map<std::string, Entry> forms_;  // lower-cased message class
};

// PidLidScriptStream (PSETID_Common 0x8541): the script of a form saved with
// the message itself (a one-off form, as a received message may carry one).
inline constexpr std::uint32_t kScriptStreamLid = 0x8541;
// The script a message carries that way (binary or text), or nothing.
std::optional<std::string> CarriedFormScript(mapi::Message& message);

// The pages of a custom form, built from its definition with the controls
// of platform/forms. A control kind the forms library lacks raises 429.
std::shared_ptr<forms::FormPageList> BuildPages(const FormDefinition& def);

class FormDescription : public Object {
 public:
  FormDescription(SessionRef session, FormDefinition def) : session_(std::move(session)), def_(std::move(def)) {}
  std::string TypeName() const override { return "FormDescription"; }
  const MemberTable& Members() const override;

  FormDefinition& Definition() { return def_; }
  // The item whose FormDescription this is: the form published from it
  // takes the item's user properties as its fields.
  void BindItem(std::weak_ptr<Item> item) { item_ = std::move(item); }
  // PublishForm(Registry, Folder): publishes under the description's
  // message class (the standard class gets "." and Name appended); the
  // fields are those of the item the description came from.
  void PublishForm(std::int32_t registry, const Variant& folder);
  // The item carries a form of its own (a one-off form saved with the
  // message): the description reports OneOff and the carried script.
  void CarryOneOff(std::string scriptText);

 private:
  SessionRef session_;
  FormDefinition def_;
  std::weak_ptr<Item> item_;
  bool hidden_ = false, locked_ = false, oneOff_ = false, useWordMail_ = false;
  std::string contactName_, number_, password_, icon_, miniIcon_, templatePath_;
};

}  // namespace qv::outlook
