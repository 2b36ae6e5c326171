#include "addin/links/message_forms.h"

#include <vector>

#include "addin/links/item_lookup.h"
#include "addin/parameters/client_object.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

constexpr std::int32_t kMessageFormsBinaryType = 0x0102;

std::string MessageFormsReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// "IPM.Contact" of "IPM.Contact.Customer": the standard class a message
// class extends.
std::string MessageFormsKind(const std::string& messageClass) {
  const std::size_t dot = messageClass.find('.');
  if (dot == std::string::npos) return messageClass;
  return messageClass.substr(0, messageClass.find('.', dot + 1));
}

}  // namespace

std::string MessageFormRemoval::TargetClass(const Variant& message, const std::string& messageClass,
                                            const std::string& current) {
  if (!messageClass.empty()) return MessageFormsReplaceAll(messageClass, ".Journal", ".Activity");
  std::string target;
  Try([&] {
    const Variant folderClass = n_.folderClasses.FolderClassByItem(message);
    if (folderClass.HoldsObject()) target = n_.stores.GetFolderMessageClass(GetMember(folderClass, "Folder"));
  });
  target = MessageFormsReplaceAll(target, ".Journal", ".Activity");
  // A folder without a form of its own names the standard form of its
  // container ("IPM.Note" for a folder of posts): that is no form for an
  // item of another kind, which would turn into that kind (a post into a
  // mail) and open with the wrong window from then on.
  return vb::LCase(MessageFormsKind(target)) == vb::LCase(MessageFormsKind(current)) ? target : std::string();
}

void MessageFormRemoval::RemoveMessageForm(const Variant& message, const std::string& messageClass) {
  modQVL::TraceScope trace(n_.tracer, kClientObjectModule, "RemoveMessageForm");
  const Variant item =
      TypeNameOf(message) == "Message" ? MapiMessage2OutlookItem(n_.tracer, n_.objects, message) : message;
  if (ValueOr([&] { return n_.entryIds.SafeEntryID(item); }, std::string()).empty()) return;

  // A safe contact item resolves and reads the named properties of any kind
  // of message.
  Variant safe = Variant::Nothing();
  Try([&] {
    Variant made(CreateObject("Redemption.SafeContactItem"));
    LetMember(made, "Item", item);
    safe = made;
  });
  std::vector<std::int32_t> found;
  const auto look = [&](std::int32_t id) {
    Try([&] {
      const std::int32_t named = static_cast<std::int32_t>(
          CallMember(safe, "GetIDsFromNames", {Variant(std::string(kPSETID_Common)), Variant(id), Variant(false)})
              .ToLong());
      if (named == 0) return;
      const std::int32_t tag = named | kMessageFormsBinaryType;
      if (!GetMember(safe, "Fields", {Variant(tag)}).IsEmpty()) found.push_back(tag);
    });
  };

  Variant utils = Variant::Nothing();
  Try([&] { utils = stores::MAPIUtils(n_.objects); });
  std::string current;
  Try([&] { current = CallMember(utils, "HrGetOneProp", {message, Variant(kPR_MESSAGE_CLASS)}).ToString(); });
  const std::string target = TargetClass(message, messageClass, current);
  const bool newClass = !target.empty() && target != current;

  for (std::int32_t id : {kFormPropStream, kFormStorage, kPageDirStream, kPropertyDefinitionStream}) look(id);
  if (!found.empty() || newClass) look(kScriptStream);

  const auto write = [&](std::int32_t tag, const Variant& value, bool save) {
    return Try([&] { CallMember(utils, "HrSetOneProp", {message, Variant(tag), value, Variant(save)}); });
  };
  if (found.size() < 2) {
    // A single form property stays where it is.
    if (newClass) write(kPR_MESSAGE_CLASS, Variant(target), true);
    return;
  }
  bool changed = false;
  for (std::int32_t tag : found) changed = write(tag, Variant(), false) || changed;
  if (newClass) changed = write(kPR_MESSAGE_CLASS, Variant(target), false) || changed;
  if (!changed) return;
  // One save for every change: the subject written back as it is. A message
  // without a subject is saved through its message class instead, so that
  // its changes are not lost.
  Variant subject;
  if (Try([&] { subject = CallMember(utils, "HrGetOneProp", {message, Variant(kPR_SUBJECT)}); }) &&
      write(kPR_SUBJECT, subject, true)) {
    return;
  }
  Try([&] {
    const Variant kept = CallMember(utils, "HrGetOneProp", {message, Variant(kPR_MESSAGE_CLASS)});
    CallMember(utils, "HrSetOneProp", {message, Variant(kPR_MESSAGE_CLASS), kept, Variant(true)});
  });
}

}  // namespace qv::links
