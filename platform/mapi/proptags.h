/*
 * Defines the numbers that name a property and the bit arithmetic that takes them apart and
 * rebuilds them. A tag's two halves are read by TypeOf and IdOf and joined by MakeTag; WithType
 * puts another type under the same id. Canonical gives the form to compare or key by, since the
 * two string types and the MVI flag would otherwise give one property several tags; PropMap::Peek
 * searches by that form. The helpers are constexpr and keep no state, so they can be called in any
 * order.
 */
#pragma once
// MAPI property tags: a 16-bit property id in the high word and a property
// type in the low word, as the published MAPI headers number them.
#include <cstdint>

namespace qv::mapi {

using PropTag = std::uint32_t;

// The fixed 16-bit base lets a PropType hold any low word of a tag, listed here or not. Flag
// arithmetic can make unlisted ones: PT_I8 with MV_FLAG is 0x1014. A switch over a PropType
// therefore needs a default.
enum PropType : std::uint16_t {
  PT_UNSPECIFIED = 0x0000,  // "any type": only meaningful when reading
  // Not the same as PT_UNSPECIFIED: this is the type of a default-made PropValue, one that holds
  // nothing.
  PT_NULL = 0x0001,
  PT_I2 = 0x0002,
  PT_LONG = 0x0003,
  PT_R4 = 0x0004,
  PT_DOUBLE = 0x0005,
  PT_CURRENCY = 0x0006,
  PT_APPTIME = 0x0007,
  PT_ERROR = 0x000A,
  PT_BOOLEAN = 0x000B,
  PT_OBJECT = 0x000D,
  PT_I8 = 0x0014,
  // Canonical folds PT_UNICODE into this type, so it is the one that text is keyed under.
  PT_STRING8 = 0x001E,
  PT_UNICODE = 0x001F,
  PT_SYSTIME = 0x0040,
  PT_CLSID = 0x0048,
  PT_BINARY = 0x0102,
  // A bit laid over the element type rather than a type of its own: PT_LONG 0x0003 with it is
  // 0x1003, and BaseType takes it off again.
  MV_FLAG = 0x1000,
  MVI_FLAG = 0x2000,  // "each value" flag used in restrictions and sorts
  PT_MV_I2 = MV_FLAG | PT_I2,
  PT_MV_LONG = MV_FLAG | PT_LONG,
  PT_MV_DOUBLE = MV_FLAG | PT_DOUBLE,
  PT_MV_STRING8 = MV_FLAG | PT_STRING8,
  PT_MV_UNICODE = MV_FLAG | PT_UNICODE,
  PT_MV_SYSTIME = MV_FLAG | PT_SYSTIME,
  PT_MV_BINARY = MV_FLAG | PT_BINARY,
  PT_MV_CLSID = MV_FLAG | PT_CLSID,
};

// The flags come along with the type: 0x800F101E gives 0x101E, which is PT_MV_STRING8, not
// PT_STRING8. Use BaseType on the result to get the element type.
constexpr PropType TypeOf(PropTag tag) { return static_cast<PropType>(tag & 0xFFFFu); }
constexpr std::uint16_t IdOf(PropTag tag) { return static_cast<std::uint16_t>(tag >> 16); }
// The type is a plain 16-bit number so that the result of flag arithmetic goes in without a cast
// back to PropType.
constexpr PropTag MakeTag(std::uint16_t id, std::uint16_t type) {
  // The id is widened to unsigned before the shift. Left alone it would be promoted to a signed
  // int, and an id from 0x8000 up would be shifted into the sign bit.
  return (static_cast<PropTag>(id) << 16) | type;
}
// Replaces the whole low word, flags included: to keep a list a list, the caller passes a type
// that has MV_FLAG set.
constexpr PropTag WithType(PropTag tag, std::uint16_t type) { return MakeTag(IdOf(tag), type); }
constexpr bool IsMultiValued(PropType t) { return (t & MV_FLAG) != 0; }
// The element type of a multi-valued type (the type itself otherwise).
constexpr PropType BaseType(PropType t) { return static_cast<PropType>(t & ~(MV_FLAG | MVI_FLAG)); }
// Text is kept once, as UTF-8, whichever of the two string types wrote it;
// the canonical form of a tag uses PT_STRING8 and drops the MVI flag.
constexpr PropTag Canonical(PropTag tag) {
  // MVI_FLAG goes first, so that the string test on the next line has only MV_FLAG left to mask
  // out.
  std::uint16_t t = TypeOf(tag) & ~MVI_FLAG;
  // Keeps MV_FLAG while changing the element type. 0x0037001F becomes 0x0037001E, and a low word
  // of 0x301F becomes 0x101F above and 0x101E here. Types other than text pass unchanged,
  // PT_UNSPECIFIED among them.
  if ((t & ~MV_FLAG) == PT_UNICODE) t = static_cast<std::uint16_t>((t & MV_FLAG) | PT_STRING8);
  return MakeTag(IdOf(tag), t);
}
// True for 0x8000 to 0xFFFE. The test goes by number alone, so the fixed tag
// PR_EMS_AB_PROXY_ADDRESSES, with id 0x800F, answers true as well.
constexpr bool IsNamedId(std::uint16_t id) { return id >= 0x8000 && id != 0xFFFF; }

// Well-known tags. Names follow the MAPI headers.
namespace tags {
// The tags in this list are already in canonical form: text ends in 001E, or 101E for a list. A
// text tag added with 001F would not compare equal to what Canonical returns for it.
constexpr PropTag PR_MESSAGE_CLASS = 0x001A001E;
constexpr PropTag PR_IMPORTANCE = 0x00170003;
constexpr PropTag PR_SENSITIVITY = 0x00360003;
constexpr PropTag PR_SUBJECT = 0x0037001E;
constexpr PropTag PR_CLIENT_SUBMIT_TIME = 0x00390040;
constexpr PropTag PR_SENT_REPRESENTING_NAME = 0x0042001E;
constexpr PropTag PR_CONVERSATION_TOPIC = 0x0070001E;
constexpr PropTag PR_CONVERSATION_INDEX = 0x00710102;
constexpr PropTag PR_SENDER_NAME = 0x0C1A001E;
constexpr PropTag PR_SENDER_EMAIL_ADDRESS = 0x0C1F001E;
constexpr PropTag PR_SENDER_ADDRTYPE = 0x0C1E001E;
constexpr PropTag PR_SENDER_ENTRYID = 0x0C190102;
constexpr PropTag PR_RECIPIENT_TYPE = 0x0C150003;
constexpr PropTag PR_MESSAGE_DELIVERY_TIME = 0x0E060040;
constexpr PropTag PR_MESSAGE_FLAGS = 0x0E070003;
constexpr PropTag PR_MESSAGE_SIZE = 0x0E080003;
constexpr PropTag PR_PARENT_ENTRYID = 0x0E090102;
constexpr PropTag PR_HASATTACH = 0x0E1B000B;
constexpr PropTag PR_NORMALIZED_SUBJECT = 0x0E1D001E;
constexpr PropTag PR_ATTACH_SIZE = 0x0E200003;
constexpr PropTag PR_ATTACH_NUM = 0x0E210003;
constexpr PropTag PR_CONFLICT_FLAG = 0x0E62000B;  // replication conflict on the item
constexpr PropTag PR_ACCESS = 0x0FF40003;
constexpr PropTag PR_INSTANCE_KEY = 0x0FF60102;
constexpr PropTag PR_ACCESS_LEVEL = 0x0FF70003;
constexpr PropTag PR_RECORD_KEY = 0x0FF90102;
constexpr PropTag PR_STORE_RECORD_KEY = 0x0FFA0102;
constexpr PropTag PR_STORE_ENTRYID = 0x0FFB0102;
constexpr PropTag PR_OBJECT_TYPE = 0x0FFE0003;
constexpr PropTag PR_ENTRYID = 0x0FFF0102;
constexpr PropTag PR_BODY = 0x1000001E;
constexpr PropTag PR_HTML = 0x10130102;
constexpr PropTag PR_DISPLAY_NAME = 0x3001001E;
constexpr PropTag PR_ADDRTYPE = 0x3002001E;
constexpr PropTag PR_EMAIL_ADDRESS = 0x3003001E;
constexpr PropTag PR_COMMENT = 0x3004001E;
constexpr PropTag PR_CREATION_TIME = 0x30070040;
constexpr PropTag PR_LAST_MODIFICATION_TIME = 0x30080040;
constexpr PropTag PR_SEARCH_KEY = 0x300B0102;
// Ids do not rise steadily down the list (0x3006 comes after 0x300B here), so search all of it by
// number before adding a tag.
constexpr PropTag PR_PROVIDER_DISPLAY = 0x3006001E;
constexpr PropTag PR_RESOURCE_FLAGS = 0x30090003;
constexpr PropTag PR_STORE_SUPPORT_MASK = 0x340D0003;
constexpr PropTag PR_MDB_PROVIDER = 0x34140102;
constexpr PropTag PR_IPM_SUBTREE_ENTRYID = 0x35E00102;
constexpr PropTag PR_IPM_OUTBOX_ENTRYID = 0x35E20102;
constexpr PropTag PR_IPM_WASTEBASKET_ENTRYID = 0x35E30102;
constexpr PropTag PR_IPM_SENTMAIL_ENTRYID = 0x35E40102;
constexpr PropTag PR_CONTENT_COUNT = 0x36020003;
constexpr PropTag PR_CONTENT_UNREAD = 0x36030003;
constexpr PropTag PR_SUBFOLDERS = 0x360A000B;
constexpr PropTag PR_FOLDER_TYPE = 0x36010003;
constexpr PropTag PR_ASSOC_CONTENT_COUNT = 0x36170003;
constexpr PropTag PR_DEFAULT_VIEW_ENTRYID = 0x36160102;
constexpr PropTag PR_CONTAINER_CLASS = 0x3613001E;
constexpr PropTag PR_IPM_APPOINTMENT_ENTRYID = 0x36D00102;
constexpr PropTag PR_IPM_CONTACT_ENTRYID = 0x36D10102;
constexpr PropTag PR_IPM_JOURNAL_ENTRYID = 0x36D20102;
constexpr PropTag PR_IPM_NOTE_ENTRYID = 0x36D30102;
constexpr PropTag PR_IPM_TASK_ENTRYID = 0x36D40102;
constexpr PropTag PR_IPM_DRAFTS_ENTRYID = 0x36D70102;
constexpr PropTag PR_USERFIELDS = 0x36E30102;
constexpr PropTag PR_DEF_POST_MSGCLASS = 0x36E5001E;
// Shares id 0x3701 with PR_ATTACH_DATA_OBJ and differs only in type. IdOf cannot tell the two
// apart, while Canonical keeps them distinct.
constexpr PropTag PR_ATTACH_DATA_BIN = 0x37010102;
constexpr PropTag PR_ATTACH_DATA_OBJ = 0x3701000D;
constexpr PropTag PR_ATTACH_EXTENSION = 0x3703001E;
constexpr PropTag PR_ATTACH_FILENAME = 0x3704001E;
constexpr PropTag PR_ATTACH_METHOD = 0x37050003;
constexpr PropTag PR_ATTACH_LONG_FILENAME = 0x3707001E;
constexpr PropTag PR_ATTACH_PATHNAME = 0x3708001E;
constexpr PropTag PR_RENDERING_POSITION = 0x370B0003;
constexpr PropTag PR_ATTACH_MIME_TAG = 0x370E001E;
constexpr PropTag PR_ATTACH_CONTENT_ID = 0x3712001E;
constexpr PropTag PR_ATTACH_LONG_PATHNAME = 0x370D001E;
constexpr PropTag PR_DISPLAY_TYPE = 0x39000003;
constexpr PropTag PR_SMTP_ADDRESS = 0x39FE001E;
constexpr PropTag PR_7BIT_DISPLAY_NAME = 0x39FF001E;
constexpr PropTag PR_ACCOUNT = 0x3A00001E;
constexpr PropTag PR_GIVEN_NAME = 0x3A06001E;
constexpr PropTag PR_COMPANY_NAME = 0x3A16001E;
constexpr PropTag PR_TITLE = 0x3A17001E;
constexpr PropTag PR_SURNAME = 0x3A11001E;
constexpr PropTag PR_ACL_DATA = 0x3FE00102;  // a folder's access list (layout: acl.h)
constexpr PropTag PR_RESOLVE_METHOD = 0x3FE70003;
constexpr PropTag PR_CONFLICT_ENTRYID = 0x3FF00102;
constexpr PropTag PR_CREATOR_NAME = 0x3FF8001E;
constexpr PropTag PR_CREATOR_ENTRYID = 0x3FF90102;
constexpr PropTag PR_LAST_MODIFIER_NAME = 0x3FFA001E;
constexpr PropTag PR_ICON_INDEX = 0x10800003;
constexpr PropTag PR_MAILBOX_OWNER_NAME = 0x661C001E;
constexpr PropTag PR_USER_NAME = 0x661A001E;
constexpr PropTag PR_IPM_FAVORITES_ENTRYID = 0x66300102;
constexpr PropTag PR_IPM_PUBLIC_FOLDERS_ENTRYID = 0x66310102;
constexpr PropTag PR_STORE_OFFLINE = 0x6632000B;
constexpr PropTag PR_ONLINE_ENTRYID = 0x663C0102;  // a cached copy's online folder
constexpr PropTag PR_OFFLINE_FLAGS = 0x663D0003;
constexpr PropTag PR_REPLICA_SERVER = 0x6644001E;
constexpr PropTag PR_CHANGE_KEY = 0x65E20102;
constexpr PropTag PR_PREDECESSOR_CHANGE_LIST = 0x65E30102;
constexpr PropTag PR_LONGTERM_ENTRYID_FROM_TABLE = 0x66700102;
constexpr PropTag PR_MEMBER_ID = 0x66710014;
constexpr PropTag PR_MEMBER_NAME = 0x6672001E;
constexpr PropTag PR_MEMBER_RIGHTS = 0x66730003;
constexpr PropTag PR_URL_NAME = 0x6707001E;
constexpr PropTag PR_FORMS_DESCRIPTION_CLASS = 0x6800001E;
constexpr PropTag PR_EMS_AB_PROXY_ADDRESSES = 0x800F101E;
}  // namespace tags

// PR_OBJECT_TYPE values.
enum ObjectType : std::int32_t {
  // The 32-bit signed base matches the PT_LONG type of the tag, so an enumerator goes into
  // PropValue::Long without narrowing.
  MAPI_STORE = 1,
  MAPI_ADDRBOOK = 2,
  MAPI_FOLDER = 3,
  MAPI_ABCONT = 4,
  MAPI_MESSAGE = 5,
  MAPI_MAILUSER = 6,
  MAPI_ATTACH = 7,
  MAPI_DISTLIST = 8,
};

// PR_ATTACH_METHOD values.
enum AttachMethod : std::int32_t {
  // These are alternatives, not bits: 3 is a method of its own, not 1 and 2 together, so compare
  // with == and never with &.
  NO_ATTACHMENT = 0,
  ATTACH_BY_VALUE = 1,
  ATTACH_BY_REFERENCE = 2,
  ATTACH_BY_REF_RESOLVE = 3,
  ATTACH_BY_REF_ONLY = 4,
  ATTACH_EMBEDDED_MSG = 5,
  ATTACH_OLE = 6,
};

// PR_RECIPIENT_TYPE values.
enum RecipientType : std::int32_t { MAPI_ORIG = 0, MAPI_TO = 1, MAPI_CC = 2, MAPI_BCC = 3 };

// PR_MESSAGE_FLAGS bits.
enum MessageFlags : std::int32_t {
  // Each value is one bit, and they combine: a read message with attachments has 0x1 | 0x10 =
  // 0x11. The result of | is a plain integer, so test it with & rather than ==.
  MSGFLAG_READ = 0x1,
  MSGFLAG_UNMODIFIED = 0x2,
  MSGFLAG_SUBMIT = 0x4,
  MSGFLAG_UNSENT = 0x8,
  MSGFLAG_HASATTACH = 0x10,
  MSGFLAG_FROMME = 0x20,
  MSGFLAG_ASSOCIATED = 0x40,
};

}  // namespace qv::mapi
