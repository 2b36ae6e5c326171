/*
 * Keeps form definitions by message class, finds further ones in a folder's hidden messages, and
 * builds live pages and controls from them. A lookup tries the registry's map first and then the
 * folder, whose description message holds the definition as XML in its body. FormDescription works
 * on its own copy of a definition; its PublishForm writes that copy into such a message when a
 * folder is the target, and then registers it. Map keys are lower-case message classes, so each
 * lookup and each store has to go through LowerAscii.
 */
#include "platform/outlook/forms_registry.h"

#include "platform/outlook/userprops.h"

#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/forms/container.h"
#include "platform/forms/form_page.h"
#include "platform/forms/multipage.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"

namespace qv::outlook {

// Returns a copy of the whole definition, pages and script included. Use Shared where reading is
// enough.
std::optional<FormDefinition> FormRegistry::Find(const std::string& messageClass) const {
  if (auto known = Shared(messageClass)) return *known;
  return std::nullopt;
}

// Not const, unlike Find, because a form found in the folder is added to the map.
std::optional<FormDefinition> FormRegistry::FindFor(const std::string& messageClass, const mapi::FolderPtr& folder) {
  if (auto known = SharedFor(messageClass, folder)) return *known;
  return std::nullopt;
}

// The definition is const and Publish puts a new object in the map rather than changing the old
// one, so a pointer obtained here stays valid and unchanged after the class is published again.
std::shared_ptr<const FormDefinition> FormRegistry::Shared(const std::string& messageClass) const {
  auto it = forms_.find(LowerAscii(messageClass));
  return it == forms_.end() ? nullptr : it->second.def;
}

// The map wins over the folder: once a class is registered, the folder's descriptions are no
// longer consulted for it. Without a folder, only the map is searched.
std::shared_ptr<const FormDefinition> FormRegistry::SharedFor(const std::string& messageClass,
                                                              const mapi::FolderPtr& folder) {
  if (auto known = Shared(messageClass)) return known;
  if (!folder) return nullptr;
  // Only the folder's form descriptions are opened, found through the index
  // of message classes (which matches without regard to case, so the exact
  // class is still compared): a folder's other hidden messages (views,
  // rules, settings) were each read whole for every item added to it.
  const mapi::StorePtr store = folder->GetStore();
  for (const mapi::ObjectId id :
       folder->FindByProperty(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(kFormsDescriptionClass), true)) {
    const mapi::MessagePtr hidden = store->MessageById(id);
    if (hidden->GetString(mapi::tags::PR_MESSAGE_CLASS) != kFormsDescriptionClass ||
        !EqualsNoCase(hidden->GetString(mapi::tags::PR_FORMS_DESCRIPTION_CLASS), messageClass))
      continue;
    // A description that does not parse is no form: the item shows the
    // standard one, as it would without the description.
    std::optional<FormDefinition> def;
    Try([&] { def = ParseFormDefinition(hidden->GetString(mapi::tags::PR_BODY)); });
    if (!def) continue;
    // Kept under the class its text names, as Publish keeps it; the caller
    // gets this very definition whatever that class is.
    auto found = std::make_shared<const FormDefinition>(std::move(*def));
    // Asked for IPM.Note.A where the text names IPM.Note.B, the entry goes under "ipm.note.b", and
    // the next request for IPM.Note.A searches the folder again.
    forms_[LowerAscii(found->messageClass)] = Entry{found, olFolderRegistry};
    return found;
  }
  // A miss is not remembered, so a form published into the folder later is still found.
  return nullptr;
}

// One entry exists per class, whatever the registry: publishing a class again replaces both its
// definition and its registry. The key is taken first because `def` is moved from on the next
// line.
void FormRegistry::Publish(FormDefinition def, std::int32_t registry) {
  std::string key = LowerAscii(def.messageClass);
  forms_[key] = Entry{std::make_shared<const FormDefinition>(std::move(def)), registry};
}

// A file that cannot be read or parsed throws before Publish, which leaves the map as it was.
FormDefinition FormRegistry::LoadFile(const std::string& path) {
  FormDefinition def = LoadFormDefinition(path);
  Publish(def, olPersonalRegistry);
  return def;
}

// An unknown class gives olDefaultRegistry, the same answer as for an entry stored with that
// value.
std::int32_t FormRegistry::RegistryOf(const std::string& messageClass) const {
  auto it = forms_.find(LowerAscii(messageClass));
  return it == forms_.end() ? olDefaultRegistry : it->second.registry;
}

// The binary form is tried first and wins when a message has both. Its bytes become the string
// unchanged, zero bytes included. A stored but empty script gives an empty string, whereas no
// script gives no value.
std::optional<std::string> CarriedFormScript(mapi::Message& message) {
  for (const mapi::PropType type : {mapi::PT_BINARY, mapi::PT_STRING8}) {
    const mapi::PropTag tag = message.NamedTag(mapi::NamedProp::Id(mapi::psets::PSETID_Common, kScriptStreamLid), type,
                                               false);
    if (!tag) continue;
    const std::optional<mapi::PropValue> value = message.Get(tag);
    if (!value) continue;
    if (value->Type() == mapi::PT_BINARY) return std::string(value->Bin().begin(), value->Bin().end());
    if (value->Type() == mapi::PT_STRING8) return value->Str();
  }
  return std::nullopt;
}

// Changes only this description's copy; the registered definition keeps its own script.
void FormDescription::CarryOneOff(std::string scriptText) {
  oneOff_ = true;
  def_.scriptText = std::move(scriptText);
}

// A class that is not registered still gets a description, with no pages or script and named after
// the window of its item kind. It is not added to the map.
std::shared_ptr<FormDescription> FormRegistry::Description(const SessionRef& session,
                                                           const std::string& messageClass) const {
  if (auto def = Shared(messageClass)) return std::make_shared<FormDescription>(session, *def);
  FormDefinition d;
  d.messageClass = messageClass;
  ItemKind kind = KindFromMessageClass(messageClass);
  d.name = InfoOf(kind).windowName;
  d.displayName = d.name;
  return std::make_shared<FormDescription>(session, d);
}

namespace {

// A tab control gets exactly the pages the definition lists.
void AddTabPages(forms::Control& control, const ControlDef& def) {
  auto* tabs = dynamic_cast<forms::MultiPage*>(&control);
  if (!tabs) Raise(qv::err::InvalidCall, "Control " + def.name + " has no pages.");
  while (tabs->PageCount() > 0) tabs->RemovePage(0);
  for (const auto& t : def.tabs) {
    auto page = tabs->AddPage(t.name, t.caption);
    page->SetTag(t.tag);
    page->SetControlTipText(t.tip);
  }
  // Hidden only once all are there: the control refuses to hide its only page.
  for (std::size_t i = 0; i < def.tabs.size(); ++i) {
    // The index fits both lists because the control's earlier pages were removed before the new
    // ones were added in definition order.
    if (!def.tabs[i].visible) tabs->PageAt(static_cast<long>(i))->SetVisible(false);
  }
}

// The order of the steps matters. Properties follow the caption, so a property named Caption
// overrides the attribute, and they come before the items so that the list is set up when it is
// filled. Inner controls come last and go through the same steps.
void AddControls(forms::ControlHost& host, const std::vector<ControlDef>& defs) {
  for (const auto& c : defs) {
    auto control = host.AddKind(c.kind, c.name);
    control->SetTag(c.tag);
    // With all four values 0 the call is skipped, and the control keeps the place and size it was
    // made with.
    if (c.width > 0 || c.height > 0 || c.left != 0 || c.top != 0) control->Move(c.left, c.top, c.width, c.height);
    // A caption on a control without that member is dropped quietly, as list items are below;
    // properties have no such test.
    if (!c.caption.empty() && control->HasMember("Caption")) control->Let("Caption", c.caption);
    for (const auto& [name, value] : c.properties) control->Let(name, Variant(value));
    for (const auto& item : c.items) {
      if (control->HasMember("AddItem")) control->Call("AddItem", Args{Variant(item)});
    }
    if (!c.tabs.empty()) AddTabPages(*control, c);
    if (!c.children.empty()) {
      auto* nested = dynamic_cast<forms::ControlHost*>(control.get());
      if (!nested) Raise(qv::err::InvalidCall, "Control " + c.name + " cannot hold other controls.");
      AddControls(*nested, c.children);
    }
  }
}

}  // namespace

// Each call makes a fresh set of controls, so callers do not share state through them. An error
// from any control discards the whole list.
std::shared_ptr<forms::FormPageList> BuildPages(const FormDefinition& def) {
  auto list = std::make_shared<forms::FormPageList>();
  for (const auto& p : def.pages) {
    auto page = list->Add(p.name);
    page->SetCaption(p.caption);
    page->SetVisible(p.visible);
    AddControls(*page, p.controls);
  }
  return list;
}

// Publishes under the registry given, with the folder message written before the map is updated:
// if a store call throws, the form is not registered. The folder argument is required only for
// olFolderRegistry.
void FormDescription::PublishForm(std::int32_t registry, const Variant& folderArg) {
  Session& s = Live(session_);
  if (registry != olDefaultRegistry && registry != olPersonalRegistry && registry != olFolderRegistry &&
      registry != olOrganizationRegistry)
    Fail(err::InvalidArg, "Could not complete the operation. One or more parameter values are not valid.");
  if (vb::Trim(def_.name).empty()) Fail(err::Exception, "The form must have a name before it can be published.");
  ItemKind kind = KindFromMessageClass(def_.messageClass);
  // A form still carrying the standard class gets its name appended, since under the standard
  // class it would be found for ordinary items too. With standard class IPM.Contact and name
  // Customer it becomes IPM.Contact.Customer, which a second publish leaves alone.
  if (EqualsNoCase(def_.messageClass, InfoOf(kind).messageClass)) def_.messageClass += "." + def_.name;
  // While the item is alive, its present user properties replace the definition's list, even with
  // an empty one. Once the item is gone, the list stays as it was.
  if (auto item = item_.lock()) {
    std::vector<FormUserProperty> fields;
    auto props = item->UserProps();
    for (const auto& name : props->Names()) {
      auto p = props->Find(name);
      fields.push_back({name, p ? p->Type() : 1});
    }
    def_.userProperties = std::move(fields);
  }
  std::shared_ptr<MAPIFolder> folder = AsFolder(folderArg);
  if (registry == olFolderRegistry) {
    if (!folder) Fail(err::Exception, "A folder is needed to publish a form to a folder.");
    auto& f = *folder->Folder();
    mapi::MessagePtr m;
    // An existing description of the same class is reused, so publishing again overwrites it
    // instead of adding a second message.
    for (const auto& hidden : f.Messages(true)) {
      if (hidden->GetString(mapi::tags::PR_MESSAGE_CLASS) == kFormsDescriptionClass &&
          EqualsNoCase(hidden->GetString(mapi::tags::PR_FORMS_DESCRIPTION_CLASS), def_.messageClass))
        m = hidden;
    }
    if (!m) {
      m = f.CreateMessage(true);
      m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(kFormsDescriptionClass));
    }
    m->Set(mapi::tags::PR_FORMS_DESCRIPTION_CLASS, mapi::PropValue::String(def_.messageClass));
    m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(def_.displayName.empty() ? def_.name : def_.displayName));
    // SharedFor parses this text back. The class in it is the same as the one set on the message
    // above, so the form is then kept under the class that was asked for.
    m->Set(mapi::tags::PR_BODY, mapi::PropValue::String(WriteFormDefinition(def_)));
    m->SaveChanges(true);
  }
  // The default registry is recorded as the personal one, so RegistryOf can tell a form published
  // here from an unknown class.
  s.Forms().Publish(def_, registry == olDefaultRegistry ? olPersonalRegistry : registry);
}

// The table is built once, on the first call, and shared by all descriptions. Its accessors
// therefore receive the object as an argument and capture only a member pointer, by value.
const MemberTable& FormDescription::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    auto text = [&m](const char* name, std::string FormDefinition::*field) {
      m.Property<FormDescription>(name, [field](FormDescription& f) { return Variant(f.Definition().*field); },
                                  [field](FormDescription& f, const Variant& v) { f.Definition().*field = v.Text(); });
    };
    // Has no setter: the class is the registry key, and PublishForm extends it when needed.
    // ScriptText is read-only here as well.
    m.Property<FormDescription>("MessageClass", [](FormDescription& f) { return Variant(f.Definition().messageClass); });
    text("Name", &FormDefinition::name);
    text("DisplayName", &FormDefinition::displayName);
    text("Category", &FormDefinition::category);
    text("CategorySub", &FormDefinition::categorySub);
    text("Comment", &FormDefinition::comment);
    text("Version", &FormDefinition::version);
    m.Property<FormDescription>("ScriptText", [](FormDescription& f) { return Variant(f.Definition().scriptText); });
    m.Property<FormDescription>("Class", [](FormDescription&) { return Variant::Long(olFormDescription); });
    // These flags, and the texts further down, belong to the description object and not to its
    // definition, so publishing puts them neither into the folder message nor into the map.
    auto flag = [&m](const char* name, bool FormDescription::*field) {
      m.Property<FormDescription>(name, [field](FormDescription& f) { return Variant(f.*field); },
                                  [field](FormDescription& f, const Variant& v) { f.*field = v.ToBool(); });
    };
    flag("Hidden", &FormDescription::hidden_);
    flag("Locked", &FormDescription::locked_);
    flag("OneOff", &FormDescription::oneOff_);
    flag("UseWordMail", &FormDescription::useWordMail_);
    auto str = [&m](const char* name, std::string FormDescription::*field) {
      m.Property<FormDescription>(name, [field](FormDescription& f) { return Variant(f.*field); },
                                  [field](FormDescription& f, const Variant& v) { f.*field = v.Text(); });
    };
    str("ContactName", &FormDescription::contactName_);
    str("Number", &FormDescription::number_);
    str("Password", &FormDescription::password_);
    str("Icon", &FormDescription::icon_);
    str("MiniIcon", &FormDescription::miniIcon_);
    str("Template", &FormDescription::templatePath_);
    m.Method<FormDescription>("PublishForm", [](FormDescription& f, Args& a) {
      ArgCount(a, 1, 2, "PublishForm");
      f.PublishForm(a[0].ToLong(), Arg(a, 1));
      return Variant();
    });
    m.Default("Name");
    return m;
  }();
  return t;
}

}  // namespace qv::outlook
