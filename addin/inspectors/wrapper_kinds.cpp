/*
 * Maps class names and item Class numbers to the wrapper class and its binding member. An item's
 * number is first turned into a class name, which is then looked up in the main table, so binders
 * are kept in one place.
 */
#include "addin/inspectors/wrapper_kinds.h"

#include <array>
#include <cstdint>

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::inspectors {

namespace {

// The contact entry must stay first, because ContactWrapperKind returns index 0. Binders repeat
// (two classes share SetTaskObject), so only the class name identifies an entry.
constexpr std::array<WrapperKind, 11> kWrapperKindTable{{
    {"clsContactItem", "SetContactObject"},
    {"clsDocumentItem", "SetAccountObject"},
    {"clsMeetingItem", "SetMeetingItem"},
    {"clsAppointmentItem", "SetAppointmentObject"},
    {"clsPublicAppointments", "SetAppointmentObject"},
    {"clsTaskItem", "SetTaskObject"},
    {"clsPublicTaskItem", "SetTaskObject"},
    {"clsJournalItem", "SetJournalObject"},
    {"clsAssociations", "SetAssociationObject"},
    {"clsPostItem", "SetPostObject"},
    {"clsMailItem", "SetMailObject"},
}};

// The client's item classes (OlObjectClass).
struct WrapperKindOfClass {
  std::int32_t itemClass;
  const char* className;
};
// Each name must match the table above exactly, or the lookup yields null. For example, Class 48
// gives clsTaskItem and so SetTaskObject.
constexpr std::array<WrapperKindOfClass, 7> kWrapperKindByItemClass{{
    {40, "clsContactItem"},
    {26, "clsAppointmentItem"},
    {48, "clsTaskItem"},
    {42, "clsJournalItem"},
    {43, "clsMailItem"},
    {45, "clsPostItem"},
    {53, "clsMeetingItem"},
}};

}  // namespace

// The comparison is case-sensitive. The pointer refers to a static table, so it stays valid and
// must not be freed.
const WrapperKind* WrapperKindNamed(std::string_view className) {
  for (const WrapperKind& kind : kWrapperKindTable) {
    if (className == kind.className) return &kind;
  }
  return nullptr;
}

const WrapperKind& ContactWrapperKind() { return kWrapperKindTable[0]; }

const WrapperKind* WrapperKindOfItem(const Variant& item) {
  std::int32_t itemClass = 0;
  if (!Try([&] { itemClass = GetMember(item, "Class").ToLong(); })) return nullptr;
  for (const WrapperKindOfClass& entry : kWrapperKindByItemClass) {
    if (entry.itemClass == itemClass) return WrapperKindNamed(entry.className);
  }
  return nullptr;
}

}  // namespace qv::inspectors
