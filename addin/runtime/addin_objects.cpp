#include "addin/runtime/addin_objects.h"

#include "platform/automation/add_to_collection.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::runtime {

std::string_view WrapperMemberName(WrapperMember member) {
  switch (member) {
    case WrapperMember::ClassItem: return "GetClassItem";
    case WrapperMember::ItemID: return "ItemID";
    case WrapperMember::Alias: return "Alias";
    case WrapperMember::ParentItemClass: return "ParentItemClass";
    case WrapperMember::SetObject: return "SetObject";
    case WrapperMember::EventManager: return "EventManager";
    case WrapperMember::Associated: return "Associated";
    case WrapperMember::AssociatedAlias: return "AssociatedAlias";
    case WrapperMember::OpenEvent: return "OpenEvent";
    case WrapperMember::NewItem: return "NewItem";
    case WrapperMember::ItemChanged: return "ItemChanged";
    case WrapperMember::KillItem: return "KillItem";
    case WrapperMember::UpdateLinks: return "UpdateLinks";
    case WrapperMember::FieldChanges: return "FieldChanges";
    case WrapperMember::ShutDown: return "ShutDown";
    case WrapperMember::ScriptControl: return "ScriptControl";
    case WrapperMember::ScriptGlobals: return "ScriptGlobals";
    case WrapperMember::ControlEvents: return "ControlEvents";
    case WrapperMember::QVCommandBar: return "QVCommandBar";
    case WrapperMember::SetSubject: return "SetSubject";
    case WrapperMember::ReplyMail: return "ReplyMail";
    case WrapperMember::OpenMail: return "OpenMail";
    case WrapperMember::SearchForm: return "SearchForm";
    case WrapperMember::AskCopy: return "AskCopy";
    case WrapperMember::AutoSave: return "AutoSave";
    case WrapperMember::ItemCloseEvent: return "ItemCloseEvent";
    case WrapperMember::PersonalItem: return "PersonalItem";
    case WrapperMember::Controls: return "Controls";
    case WrapperMember::ListLoaded: return "ListLoaded";
    case WrapperMember::ActiveInspector: return "ActiveInspector";
    case WrapperMember::ExplorerObject: return "GetExplorerObject";
    case WrapperMember::SetExplorerObject: return "SetExplorerObject";
    case WrapperMember::IsSearchForm: return "IsSearchForm";
    case WrapperMember::IsDefault: return "IsDefault";
    case WrapperMember::ViewControl: return "ViewControl";
    case WrapperMember::SetupQuorvelCommandBar: return "SetupQuorvelCommandBar";
  }
  return {};
}

void RaiseNoAddinObject(const Variant& value) {
  // Target raises 424 for no object and 91 for Nothing.
  Object& object = Target(value);
  Raise(err::NoSuchMember, object.TypeName());
}

void WrapperFace::Lacks(WrapperMember member) {
  Raise(err::NoSuchMember, std::string(WrapperMemberName(member)),
        "Object doesn't support this property or method");
}

Variant WrapperFace::ClassItem() const { Lacks(WrapperMember::ClassItem); }
std::string WrapperFace::ItemID() const { Lacks(WrapperMember::ItemID); }
void WrapperFace::SetItemID(const std::string&) { Lacks(WrapperMember::ItemID); }
std::string WrapperFace::Alias() const { Lacks(WrapperMember::Alias); }
void WrapperFace::SetAlias(const std::string&) { Lacks(WrapperMember::Alias); }
Variant WrapperFace::ParentItemClass() const { Lacks(WrapperMember::ParentItemClass); }
void WrapperFace::SetParentItemClass(const Variant&) { Lacks(WrapperMember::ParentItemClass); }
void WrapperFace::SetObject(const Variant&) { Lacks(WrapperMember::SetObject); }
std::string WrapperFace::EventManager() const { Lacks(WrapperMember::EventManager); }
void WrapperFace::SetEventManager(const std::string&) { Lacks(WrapperMember::EventManager); }
Variant WrapperFace::Associated() const { Lacks(WrapperMember::Associated); }
void WrapperFace::SetAssociated(const Variant&) { Lacks(WrapperMember::Associated); }
std::string WrapperFace::AssociatedAlias() const { Lacks(WrapperMember::AssociatedAlias); }
void WrapperFace::SetAssociatedAlias(const std::string&) { Lacks(WrapperMember::AssociatedAlias); }
bool WrapperFace::OpenEvent() const { Lacks(WrapperMember::OpenEvent); }
void WrapperFace::SetOpenEvent(bool) { Lacks(WrapperMember::OpenEvent); }
bool WrapperFace::NewItem() const { Lacks(WrapperMember::NewItem); }
void WrapperFace::SetNewItem(bool) { Lacks(WrapperMember::NewItem); }
bool WrapperFace::ItemChanged() const { Lacks(WrapperMember::ItemChanged); }
void WrapperFace::SetItemChanged(bool) { Lacks(WrapperMember::ItemChanged); }
bool WrapperFace::KillItem() const { Lacks(WrapperMember::KillItem); }
void WrapperFace::SetKillItem(bool) { Lacks(WrapperMember::KillItem); }
void WrapperFace::SetUpdateLinks(bool) { Lacks(WrapperMember::UpdateLinks); }
Variant WrapperFace::FieldChanges() const { Lacks(WrapperMember::FieldChanges); }
void WrapperFace::SetFieldChanges(const Variant&) { Lacks(WrapperMember::FieldChanges); }
void WrapperFace::ShutDown() { Lacks(WrapperMember::ShutDown); }
Variant WrapperFace::ScriptControl() const { Lacks(WrapperMember::ScriptControl); }
Variant WrapperFace::ScriptGlobals() const { Lacks(WrapperMember::ScriptGlobals); }
void WrapperFace::SetScriptGlobals(const Variant&) { Lacks(WrapperMember::ScriptGlobals); }
Variant WrapperFace::ControlEvents() const { Lacks(WrapperMember::ControlEvents); }
Variant WrapperFace::QVCommandBar() const { Lacks(WrapperMember::QVCommandBar); }
void WrapperFace::SetSubject() { Lacks(WrapperMember::SetSubject); }
void WrapperFace::SetReplyMail(bool) { Lacks(WrapperMember::ReplyMail); }
void WrapperFace::OpenMail(const Variant&) { Lacks(WrapperMember::OpenMail); }
Variant WrapperFace::SearchForm() const { Lacks(WrapperMember::SearchForm); }
void WrapperFace::SetSearchForm(const Variant&) { Lacks(WrapperMember::SearchForm); }
bool WrapperFace::AskCopy() const { Lacks(WrapperMember::AskCopy); }
void WrapperFace::SetAskCopy(bool) { Lacks(WrapperMember::AskCopy); }
void WrapperFace::SetAutoSave(bool) { Lacks(WrapperMember::AutoSave); }
void WrapperFace::SetItemCloseEvent(bool) { Lacks(WrapperMember::ItemCloseEvent); }
void WrapperFace::SetPersonalItem(const Variant&) { Lacks(WrapperMember::PersonalItem); }
Variant WrapperFace::Controls() const { Lacks(WrapperMember::Controls); }
void WrapperFace::SetListLoaded(bool) { Lacks(WrapperMember::ListLoaded); }
void WrapperFace::SetActiveInspector(const Variant&) { Lacks(WrapperMember::ActiveInspector); }
Variant WrapperFace::GetExplorerObject() { Lacks(WrapperMember::ExplorerObject); }
void WrapperFace::SetExplorerObject(const Variant&) { Lacks(WrapperMember::SetExplorerObject); }
bool WrapperFace::IsSearchForm() const { Lacks(WrapperMember::IsSearchForm); }
void WrapperFace::SetIsSearchForm(bool) { Lacks(WrapperMember::IsSearchForm); }
bool WrapperFace::IsDefault() { Lacks(WrapperMember::IsDefault); }
std::string WrapperFace::ViewControl() { Lacks(WrapperMember::ViewControl); }
void WrapperFace::SetupQuorvelCommandBar() { Lacks(WrapperMember::SetupQuorvelCommandBar); }

Variant WrapperClassItem(const Variant& wrapper) {
  Variant item = Variant::Nothing();
  if (auto* face = AsAddinObject<WrapperFace>(wrapper)) Try([&] { item = face->ClassItem(); });
  return item;
}

void JoinOwnerControls(const Variant& owner, const Variant& wrapper) {
  if (!owner.HoldsObject()) return;
  const std::string type = owner.AsObject()->TypeName();
  if (type.size() < 3 || !EqualsNoCase(std::string_view(type).substr(0, 3), "cls")) return;
  auto* face = AsAddinObject<WrapperFace>(owner);
  const Variant controls =
      face && face->Answers(WrapperMember::Controls) ? face->Controls() : GetMember(owner, "Controls");
  AddToCollection(controls, wrapper);
}

}  // namespace qv::runtime
