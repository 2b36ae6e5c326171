/*
 * Loads a message file into memory, strips the named properties that tie it to its original, gives
 * it a fresh search key and saves the result under the target path.
 */
#include "platform/mapi/message_file_identity.h"

#include <vector>

#include "platform/mapi/client_link_names.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"

namespace qv::mapi {

namespace {

bool IsIdentityName(const NamedProp& name) {
  if (name.set == psets::PS_PUBLIC_STRINGS) return true;
  if (name.set != psets::PSETID_Common || !name.IsId()) return false;
  for (std::uint32_t lid : kClientLinkLids) {
    if (name.Lid() == lid) return true;
  }
  return false;
}

}  // namespace

void WriteMessageFileWithoutIdentity(const std::string& source, const std::string& target) {
  // Read into memory: what is dropped is dropped from the copy only.
  MessagePtr message = Message::ReadFromFile(source);
  Store& store = *message->GetStore();
  std::vector<PropTag> dropped;
  for (PropTag tag : message->PropTags()) {
    // Ids below 0x8000 are fixed MAPI properties without a name.
    if (IdOf(tag) < 0x8000) continue;
    // Named ids are mapped per store, so the message's own store must translate them.
    const auto name = store.NameFromTag(tag);
    if (name && IsIdentityName(*name)) dropped.push_back(tag);
  }
  // Deleting waits until the walk over the tags is done.
  for (PropTag tag : dropped) message->DeleteProp(tag);
  message->Set(tags::PR_SEARCH_KEY, PropValue::Binary(store.NewSearchKey()));
  message->SaveAsFile(target);
}

}  // namespace qv::mapi
