#pragma once
// ClientObject.RemoveMessageForm: a message that carries its own form
// definition (a one-off form) is stripped of it, so that it opens with the
// published form of its folder again; the end of an item asks for it.
#include <cstdint>
#include <string>

#include "addin/inspectors/item_close.h"
#include "addin/links/entry_ids.h"
#include "addin/links/item_conversions.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The common property set the one-off form properties are named in.
inline constexpr const char* kPSETID_Common = "{00062008-0000-0000-C000-000000000046}";
// The one-off form properties, in the order they are looked at: the form's
// property stream, its storage, its page directory, its property
// definitions and (looked at last, and only when needed) its script.
inline constexpr std::int32_t kFormPropStream = 0x851B;
inline constexpr std::int32_t kFormStorage = 0x850F;
inline constexpr std::int32_t kPageDirStream = 0x8513;
inline constexpr std::int32_t kPropertyDefinitionStream = 0x8540;
inline constexpr std::int32_t kScriptStream = 0x8541;
inline constexpr std::int32_t kPR_SUBJECT = 0x0037001E;

struct MessageFormNeighbours {
  // GetFolderMessageClass.
  ConversionStores& stores;
  // SafeEntryID: a message never saved keeps its form.
  EntryIds& entryIds;
  // GetFolderClassByItem.
  inspectors::ItemFolderClasses& folderClasses;
  // The MAPIUtils of the session's clsCDO, and the client's NameSpace for
  // the client item of a CDO message.
  const runtime::SessionObjects& objects;
  modQVL::ExecutionLog& tracer;
};

class MessageFormRemoval : public inspectors::MessageForms {
 public:
  explicit MessageFormRemoval(MessageFormNeighbours n) : n_(n) {}

  // With two or more of the one-off form properties on the message, all of
  // them go, the message takes the target class (`messageClass`, else the
  // default form class of its folder in the folder set when that extends
  // the message's own standard class; ".Journal" read ".Activity") when it
  // has another, and the message is saved once. With
  // fewer, only a differing target class is written (and saved); a single
  // form property stays. Nothing for an item never saved. Each step that
  // fails is passed over; nothing is reported, nothing raises.
  void RemoveMessageForm(const Variant& message, const std::string& messageClass);
  void RemoveMessageForm(const Variant& message) override { RemoveMessageForm(message, std::string()); }

 private:
  std::string TargetClass(const Variant& message, const std::string& messageClass, const std::string& current);

  MessageFormNeighbours n_;
};

}  // namespace qv::links
