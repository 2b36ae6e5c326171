// Writing fields: FormFieldExists, WriteUserProperty, WriteOutlookField and
// WriteMapiField.
#include <exception>
#include <string>
#include <vector>

#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_fields_support.h"
#include "addin/runtime/named_properties.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/fields.h"
#include "platform/cdo/message.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/target.h"
#include "platform/outlook/item.h"
#include "platform/outlook/userprops.h"

namespace qv::modQVL {

namespace {

// Like "*Mail*", compared exactly: an ASCII word found among the bytes
// stands at whole characters.
bool IsMailLike(const Variant& item) { return TypeNameOf(item).find("Mail") != std::string::npos; }

Variant UserPropertiesOf(const Variant& item) { return GetMember(item, "UserProperties"); }

// VB's `If current <> value Then`: a comparison that gives Null does not
// hold; one that cannot be made runs the assignment all the same.
bool Differs(const Variant& current, const Variant& value) {
  try {
    CompareResult r = Compare(current, value);
    return r != CompareResult::Equal && r != CompareResult::Null;
  } catch (const AutomationError&) {
    return true;
  }
}

// Removes the item's user property of that name (UserProperties.Remove
// takes a position).
void RemoveUserProperty(const Variant& item, const std::string& name) {
  Variant properties = UserPropertiesOf(item);
  std::int32_t count = GetMember(properties, "Count").ToLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    Variant property = CallMember(properties, "Item", {Variant(i)});
    if (EqualsNoCase(GetMember(property, "Name").ToString(), name)) {
      CallMember(properties, "Remove", {Variant(i)});
      return;
    }
  }
}

// The folder an item of the mail client is filed in, as a run of field
// writes names it; none for anything else.
runtime::FolderFieldRun::Folder FolderOfItem(const Variant& item) {
  const auto client = outlook::AsItem(item);
  if (!client) return {};
  const mapi::FolderPtr folder = client->ParentFolder();
  if (!folder) return {};
  return {folder->GetStore().get(), folder->Id()};
}

// FormFieldExists, the property added to the folder's fields only where a
// run does not know the list to hold it already. `missing`: the caller has
// just found that the item lacks the property (its lookup is not made
// again); `added`, when given, gets the property the check added.
bool FormFieldExistsInRun(ExecutionLog& tracer, const Variant& item, const std::string& name, std::int32_t type,
                          bool create, bool itemOnly, runtime::FolderFieldRun* run, bool missing = false,
                          Variant* addedProperty = nullptr);

// `found`: the item's property of that name as UserProperties.Find gave it
// to the caller with nothing added since, else Nothing. `missing`: the
// caller has just found that the client item lacks the property.
void WriteUserPropertyValue(ExecutionLog& tracer, const Variant& item, const std::string& name, const Variant& value,
                            std::int32_t type, runtime::FolderFieldRun* run, const Variant& foundBefore,
                            bool missing = false) {
  bool create = true;
  bool itemOnly = false;
  Variant added = Variant::Nothing();
  const bool found = FormFieldExistsInRun(tracer, item, name, type, create, itemOnly, run, missing, &added);
  if (!found) {
    AutomationError failure(0);
    if (!Try([&] { CallMember(UserPropertiesOf(item), "Add", {Variant(name), Variant(type)}); }, &failure) &&
        failure.Number() == err::E_FAIL) {
      Try([&] { RemoveUserProperty(item, name); });
      Try([&] { CallMember(UserPropertiesOf(item), "Add", {Variant(name), Variant(type), Variant(true)}); });
    }
  }
  create = true;
  itemOnly = false;
  if (found) {
    // Asked again with nothing written since, the check would find what it
    // found (it leaves the property and the message class as they are): it
    // is only traced, as it was.
    const TraceScope again(tracer, fields::kModule, "FormFieldExists", item);
  } else if (!FormFieldExistsInRun(tracer, item, name, type, create, itemOnly, run)) {
    return;
  }
  // Nothing added since the caller's Find, it would find the same property
  // again; after an Add it is looked for afresh, but for the client's own
  // property the Add gave: a Find would give the property of the same name.
  Variant property = Variant::Nothing();
  if (found && foundBefore.HoldsObject()) {
    property = foundBefore;
  } else if (found && added.HoldsObject() && dynamic_cast<outlook::UserProperty*>(added.AsObject().get())) {
    property = added;
  } else {
    property = fields::FindUserProperty(item, name);
  }
  if (!property.HoldsObject()) {
    Try([&] { property = CallMember(UserPropertiesOf(item), "Add", {Variant(name), Variant(type)}); });
  }
  Try([&] {
    if (GetMember(property, "Type").ToLong() == olKeywords) {
      LetMember(property, "Value", value);
    } else if (Differs(GetMember(property, "Value"), value)) {
      LetMember(property, "Value", value);
    }
  });
}

// The write of a user property a client item (not a mail) has: what
// WriteUserPropertyValue does through the automation objects when the
// property is there (the check that finds it, traced twice, the property
// found again, its type and value read, the value let), with the name looked
// up once instead of at each of those steps. False, having done nothing, for
// any other item, a property it lacks or a value that is an object: those
// take the general road.
// `missing` tells the caller that the write was not made because the
// client item lacks the property (its Find would find nothing).
bool WriteFoundClientProperty(ExecutionLog& tracer, const Variant& item, const std::string& name, const Variant& value,
                              bool& missing) {
  missing = false;
  if (value.IsObject()) return false;
  const auto client = outlook::AsItem(item);
  if (!client) return false;
  mapi::PropTag tag = 0;
  // As the automation objects' Find: nothing for an item that is gone.
  if (!Try([&] {
        client->RequireLive();
        tag = outlook::UserProperties::TagOf(*client, name);
      })) {
    return false;
  }
  if (tag == 0) {
    missing = true;
    return false;
  }
  { const TraceScope check(tracer, fields::kModule, "FormFieldExists", item); }
  { const TraceScope again(tracer, fields::kModule, "FormFieldExists", item); }
  Try([&] {
    if (outlook::UserProperties::OlTypeOf(mapi::TypeOf(tag)) == olKeywords ||
        Differs(outlook::UserProperties::ValueAt(*client, tag), value)) {
      outlook::UserProperties::WriteValueAt(*client, tag, name, value);
    }
  });
  return true;
}

}  // namespace

namespace {

bool FormFieldExistsInRun(ExecutionLog& tracer, const Variant& item, const std::string& name, std::int32_t type,
                          bool create, bool itemOnly, runtime::FolderFieldRun* run, bool missing,
                          Variant* addedProperty) {
  TraceScope trace(tracer, fields::kModule, "FormFieldExists", item);
  if (!item.HoldsObject()) return false;
  if (IsMailLike(item)) return true;
  Variant property = Variant::Nothing();
  if (create) {
    if (!missing) property = fields::LookUpUserProperty(item, name);
    if (!property.HoldsObject()) {
      // Adding the property may change the item's class: it is put back
      // as it was. A lookup changes nothing, so a property found needs
      // neither read of the class (most writes find theirs).
      Variant messageClass;
      Try([&] { messageClass = GetMember(item, "MessageClass"); });
      bool toFolder = !itemOnly;
      runtime::FolderFieldRun::Folder folder;
      const bool watched = toFolder && run != nullptr && run->Active();
      if (watched) {
        folder = FolderOfItem(item);
        // Adding a field the list holds as it is writes nothing to it.
        if (run->Holds(folder, name, type)) toFolder = false;
      }
      const bool added = Try([&] {
        property = CallMember(UserPropertiesOf(item), "Add", {Variant(name), Variant(type), Variant(toFolder)});
      });
      if (added && watched && toFolder) run->Added(folder, name, type);
      if (added && addedProperty != nullptr) *addedProperty = property;
      Try([&] {
        if (GetMember(item, "MessageClass").ToString() != messageClass.ToString()) {
          LetMember(item, "MessageClass", messageClass);
        }
      });
    }
  }
  return property.HoldsObject() || fields::HasUserProperty(item, name);
}

}  // namespace

bool FormFieldExists(modQVL::ExecutionLog& tracer, const Variant& item, const std::string& name, std::int32_t type,
                     bool& create, bool& itemOnly) {
  return FormFieldExistsInRun(tracer, item, name, type, create, itemOnly, nullptr);
}

bool FormFieldExists(modQVL::ExecutionLog& tracer, const Variant& item, const std::string& name, std::int32_t type,
                     bool&& create, bool&& itemOnly) {
  bool c = create;
  bool o = itemOnly;
  return FormFieldExists(tracer, item, name, type, c, o);
}

void WriteMapiField(modQVL::ExecutionLog& tracer, const Variant& message, const std::string& name, const Variant& value,
                    std::int32_t type) {
  TraceScope trace(tracer, fields::kModule, "WriteMapiField", message);
  // Only a CDO message has these fields; anything else is written nowhere.
  const auto cdoMessage = message.HoldsObject() ? std::dynamic_pointer_cast<cdo::Message>(message.AsObject()) : nullptr;
  if (!cdoMessage) return;
  std::shared_ptr<cdo::Fields> fields;
  if (!Try([&] { fields = std::make_shared<cdo::Fields>(mapi::TargetOf(cdoMessage->Msg())); })) return;
  const auto fieldOf = [&](Args key) { return std::static_pointer_cast<cdo::Field>(fields->Item(key)); };
  if (fields::IsNumericName(name)) {
    std::int32_t tag = 0;
    Try([&] { tag = Variant(name).ToLong(); });
    std::shared_ptr<cdo::Field> field;
    if (!Try([&] { field = fieldOf({Variant(tag)}); })) {
      Try([&] { field = std::static_pointer_cast<cdo::Field>(fields->Add({Variant(tag), value})); });
    }
    if (field) Try([&] { field->SetValue(value); });
    return;
  }
  if (!name.empty() && name.front() == '{') {
    Try([&] { fieldOf({Variant(name)})->SetValue(value); });
    return;
  }
  Variant written = value;
  std::int32_t fieldType = static_cast<std::int32_t>(value.Type());
  if (written.IsArray()) {
    const SafeArray& a = written.AsArray();
    if (a.Dimensions() == 1 && a.UBound() == 0 && a.data.size() == 1 && a.data[0].IsEmpty()) {
      written.ArrayMut().data[0] = Variant("");
    }
  }
  auto assign = [&] { fieldOf({Variant(name)})->SetValue(written); };
  if (Try(assign)) return;
  if (Try([&] { fields->Add({Variant(name), Variant(fieldType), written, Variant(kPublicStrings)}); })) return;
  Try(assign);
}

}  // namespace qv::modQVL

namespace qv::runtime {

// A new Word-edited mail that is open in a wrapper takes its subject from
// its window's caption ("Subject - Message"), so that the named property
// written next lands on an item a person can recognise.
void ItemFields::SubjectFromWordMailCaption(const Variant& item) {
  if (!GetMember(item, "EntryID").ToString().empty()) return;
  if (!GetMember(item, "Subject").ToString().empty()) return;
  if (!OpenInWrapper(item)) return;
  Variant inspector = GetMember(item, "GetInspector");
  if (!CallMember(inspector, "IsWordMail").ToBool()) return;
  std::string caption = GetMember(inspector, "Caption").ToString();
  if (!vb::Like(caption, "* - *")) return;
  std::vector<std::string> parts = vb::Split(caption, " - ", -1, vb::CompareMode::Text);
  if (parts.size() < 2) return;
  parts.back().clear();
  std::string joined = vb::Join(parts, " ");
  LetMember(item, "Subject", Variant(vb::Left(joined, vb::Len(joined) - 1)));
}

void ItemFields::WriteUserProperty(const Variant& item, const std::string& name, const Variant& value, std::int32_t type) {
  modQVL::TraceScope trace(tracer_, modQVL::fields::kModule, "WriteUserProperty", item);
  if (type == 0) type = modQVL::olText;
  try {
    const bool mailLike = modQVL::IsMailLike(item);
    if (mailLike && vb::LCase(name) != modQVL::kMailIdField) {
      SubjectFromWordMailCaption(item);
      std::int32_t tag = GetStringPropertyTag(item, name);
      Utils()->HrSetOneProp(item, modQVL::fields::TagOf(tag), value, false);
      // The property found here is the one the rest of the write reads:
      // nothing changes the item's user properties before it does.
      Variant found = modQVL::fields::FindUserProperty(item, name);
      if (!found.HoldsObject()) return;
      Try([&] { type = GetMember(found, "Type").ToLong(); });
      modQVL::WriteUserPropertyValue(tracer_, item, name, value, type, &fieldRun_, found);
      return;
    }
    bool missing = false;
    if (!mailLike && modQVL::WriteFoundClientProperty(tracer_, item, name, value, missing)) return;
    // A client item found to lack the property would answer its lookups
    // with nothing again until the property is added.
    Variant property = missing ? Variant::Nothing() : modQVL::fields::LookUpUserProperty(item, name);
    if (property.HoldsObject()) Try([&] { type = GetMember(property, "Type").ToLong(); });
    modQVL::WriteUserPropertyValue(tracer_, item, name, value, type, &fieldRun_, Variant::Nothing(), missing);
  } catch (const AutomationError&) {
    // The write ends quietly; nothing has been saved.
  }
}

void ItemFields::WriteOutlookField(const Variant& item, const std::string& name, const Variant& value) {
  modQVL::TraceScope trace(tracer_, modQVL::fields::kModule, "WriteOutlookField", item);
  if (Try([&] { WriteNamedProperty(item, name, value); })) return;
  std::int32_t type = modQVL::olText;
  Variant property = modQVL::fields::LookUpUserProperty(item, name);
  if (property.HoldsObject()) Try([&] { type = GetMember(property, "Type").ToLong(); });
  WriteUserProperty(item, name, value, type);
}

}  // namespace qv::runtime
