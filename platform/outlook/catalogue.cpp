/*
 * Describes the named fields of the client's items: the value type of each, where MAPI keeps it,
 * the item kinds that have it, and limits by client version. BuildCatalogue copies a compile-time
 * table into a vector that AllProperties keeps for the life of the program, and PropertiesByName
 * indexes that vector by name with pointers into it. The two Find functions go through the index
 * and take the first entry that fits, so table order matters where a name occurs twice. Each stage
 * is built on first use, so callers need no set-up call.
 */
#include "platform/outlook/catalogue.h"

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/automation/object.h"

namespace qv::outlook {

namespace psets {
// The result of Parse is dereferenced without a test, so the literal must keep a form Parse
// accepts. Because this namespace is also called psets, the shared sets have to be written
// mapi::psets throughout this code.
const mapi::Guid PSETID_Log = *mapi::Guid::Parse("{0006200A-0000-0000-C000-000000000046}");
}

// Everything from the constant upward counts as no date, so the tolerance matters only just below
// it, where rounding may have left a value: the constant less 0.0000005 still counts, the constant
// less 1 does not. A NaN fails both comparisons and is therefore not reported as no date.
bool IsNoDate(double serial) { return std::fabs(serial - kNoDateSerial) < 1e-6 || serial >= kNoDateSerial; }

mapi::PropType PropertyDef::StoreType() const {
  // A fixed tag carries its own type in its low 16 bits, and that wins over the field type. Gender
  // is listed as Long, yet its tag 0x3A4D0002 gives type 0x0002, the 16-bit integer, where the
  // switch would give PT_LONG. Writing such a field by its field type alone would use the wrong
  // property type.
  if (tag != 0) return mapi::TypeOf(tag);
  // Reached by named properties, whose tag is 0 because their ids are not fixed. The switch has no
  // default, which lets a compiler warn when a field type is added without a case here.
  switch (type) {
    case FieldType::Text: return mapi::PT_STRING8;
    case FieldType::Long: return mapi::PT_LONG;
    case FieldType::Double: return mapi::PT_DOUBLE;
    case FieldType::Currency: return mapi::PT_CURRENCY;
    case FieldType::Boolean: return mapi::PT_BOOLEAN;
    case FieldType::Date: return mapi::PT_SYSTIME;
    case FieldType::Binary: return mapi::PT_BINARY;
    // The one multi-valued type: a Keywords field is stored as a list of strings, not as one
    // joined string.
    case FieldType::Keywords: return mapi::PT_MV_STRING8;
  }
  // Reached only by a value outside the listed field types, which is then treated as text.
  return mapi::PT_STRING8;
}

namespace {

using K = ItemKind;
// Turns a kind into its mask bit by a plain cast, so the enumerators must be distinct powers of
// two; a kind numbered in sequence would overlap others in the masks below.
constexpr std::uint32_t B(K k) { return static_cast<std::uint32_t>(k); }
// The eleven lowest bits. An item kind given a higher bit would fall outside every entry marked
// kAll until this mask is widened.
constexpr std::uint32_t kAll = 0x7FF;
constexpr std::uint32_t kMailLike = B(K::Mail) | B(K::Post) | B(K::Meeting) | B(K::Report);
constexpr std::uint32_t kContact = B(K::Contact);
constexpr std::uint32_t kAppt = B(K::Appointment);
// Start, End and Location use this wider mask, while the other appointment entries use kAppt and
// so are not offered for meeting items.
constexpr std::uint32_t kApptMeeting = B(K::Appointment) | B(K::Meeting);
constexpr std::uint32_t kTask = B(K::Task);
constexpr std::uint32_t kJournal = B(K::Journal);
constexpr std::uint32_t kNote = B(K::Note);

using FT = FieldType;

// For a property with a well-known tag; no set, id or string name is needed. The trailing values
// are the same in all three builders: an entry starts out writable, filterable and unguarded, and
// the wrappers below change that one field at a time.
constexpr PropertyDef Fixed(const char* name, FT t, mapi::PropTag tag, std::uint32_t kinds) {
  return PropertyDef{name, t, tag, nullptr, 0, nullptr, kinds, false, 9, 0, true, false};
}
// For a property known by a number within a property set. The tag stays 0, which is what sends
// StoreType to the field type. Only the address of the set is kept, so the set must be an object
// that lives as long as the program, not a temporary.
constexpr PropertyDef Named(const char* name, FT t, const mapi::Guid& set, std::uint32_t lid, std::uint32_t kinds) {
  return PropertyDef{name, t, 0, &set, lid, nullptr, kinds, false, 9, 0, true, false};
}
// For a property known by a string within its set, with the numeric id left at 0. The client name
// and the stored name can differ: Categories is kept under "Keywords" in the public strings set.
// Both strings are held as bare pointers and must be literals or equally long-lived.
constexpr PropertyDef NamedText(const char* name, FT t, const mapi::Guid& set, const char* s, std::uint32_t kinds) {
  return PropertyDef{name, t, 0, &set, 0, s, kinds, false, 9, 0, true, false};
}
// Like the wrappers after it, takes the entry by value and returns the changed copy, so calls nest
// and still yield a constant. Each wrapper sets a different field, so their nesting order makes no
// difference to the entry.
constexpr PropertyDef RO(PropertyDef d) {
  d.readOnly = true;
  return d;
}
// Replaces the starting version, so both lookups pass the entry over for older clients.
// LastModifiedBy is marked 11: a lookup for version 10 returns null, one for version 11 finds it.
constexpr PropertyDef Since(int version, PropertyDef d) {
  d.minVersion = version;
  return d;
}
// Does not clear readOnly: Email1DisplayName, marked WritableFrom 12 around RO, carries both
// facts. Code that decides whether a write is allowed has to look at the two fields together.
constexpr PropertyDef WritableFrom(int version, PropertyDef d) {
  d.writableFrom = version;
  return d;
}
// Marks a field as not usable in filters. The entry is otherwise unchanged, so both lookups still
// return it.
constexpr PropertyDef NoFilter(PropertyDef d) {
  d.filterable = false;
  return d;
}
// Marks a field that falls under the object-model guard, such as sender names and contacts' e-mail
// addresses. It is only a mark: the lookups return guarded entries like any others, and their
// callers have to act on it.
constexpr PropertyDef Guarded(PropertyDef d) {
  d.guarded = true;
  return d;
}

// Contact properties kept under fixed tags.
constexpr mapi::PropTag T(std::uint16_t id, std::uint16_t type = mapi::PT_STRING8) { return mapi::MakeTag(id, type); }

// A constant table, copied: built entry by entry in code, under the
// sanitizers' checks, it was the library's costliest function to compile.
std::vector<PropertyDef> BuildCatalogue() {
  // These short names are references and not copies because the table stores the address of each
  // set. The address of a static object is a constant even when its contents are filled in at run
  // time, as those of PSETID_Log are, and this is what lets the table be constexpr.
  constexpr const auto& addr = mapi::psets::PSETID_Address;
  constexpr const auto& common = mapi::psets::PSETID_Common;
  constexpr const auto& appt = mapi::psets::PSETID_Appointment;
  constexpr const auto& task = mapi::psets::PSETID_Task;
  constexpr const auto& log = psets::PSETID_Log;
  constexpr const auto& pub = mapi::psets::PS_PUBLIC_STRINGS;
  // Start, End and Duration each occur twice, once for appointments and once for journal entries,
  // under different sets and ids. Entries that share a name must have kind masks that do not
  // overlap, or the later one can be hidden from FindProperty. Two names may also share one tag,
  // as SentOnBehalfOfName and Organizer do with 0x0042001E, for different kinds of item.
  static constexpr PropertyDef kTable[] = {
      // ----- every item ---------------------------------------------------
      Fixed("Subject", FT::Text, 0x0037001E, kAll),
      NoFilter(Fixed("Body", FT::Text, 0x1000001E, kAll)),
      Fixed("MessageClass", FT::Text, 0x001A001E, kAll),
      Fixed("Importance", FT::Long, 0x00170003, kAll),
      Fixed("Sensitivity", FT::Long, 0x00360003, kAll),
      NoFilter(NamedText("Categories", FT::Keywords, pub, "Keywords", kAll)),
      Named("Mileage", FT::Text, common, 0x8534, kAll),
      Named("BillingInformation", FT::Text, common, 0x8535, kAll),
      NoFilter(Named("Companies", FT::Keywords, common, 0x8539, kAll)),
      Named("NoAging", FT::Boolean, common, 0x850E, kAll),
      RO(Fixed("ConversationTopic", FT::Text, 0x0070001E, kAll)),
      RO(NoFilter(Fixed("ConversationIndex", FT::Binary, 0x00710102, kAll))),
      RO(Fixed("CreationTime", FT::Date, 0x30070040, kAll)),
      RO(Fixed("LastModificationTime", FT::Date, 0x30080040, kAll)),
      RO(Fixed("Size", FT::Long, 0x0E080003, kAll)),
      RO(Named("OutlookInternalVersion", FT::Long, common, 0x8552, kAll)),
      RO(Named("OutlookVersion", FT::Text, common, 0x8554, kAll)),
      Since(11, RO(Fixed("LastModifiedBy", FT::Text, 0x3FFA001E, kAll))),
      Named("ReminderSet", FT::Boolean, common, 0x8503, kMailLike | kAppt | kTask | kContact),
      Named("ReminderTime", FT::Date, common, 0x8502, kMailLike | kAppt | kTask | kContact),
      Named("ReminderMinutesBeforeStart", FT::Long, common, 0x8501, kAppt),

      // ----- mail, post, meeting, report --------------------------------
      NoFilter(Fixed("HTMLBody", FT::Text, 0x1013001E, kMailLike | kAppt | kTask | kContact | kJournal)),
      RO(Fixed("SentOn", FT::Date, 0x00390040, kMailLike)),
      RO(Fixed("ReceivedTime", FT::Date, 0x0E060040, kMailLike)),
      Guarded(RO(Fixed("SenderName", FT::Text, 0x0C1A001E, kMailLike))),
      Since(11, Guarded(RO(Fixed("SenderEmailAddress", FT::Text, 0x0C1F001E, kMailLike)))),
      Since(11, RO(Fixed("SenderEmailType", FT::Text, 0x0C1E001E, kMailLike))),
      Fixed("SentOnBehalfOfName", FT::Text, 0x0042001E, kMailLike),
      RO(Fixed("ReceivedByName", FT::Text, 0x0040001E, kMailLike)),
      RO(Fixed("ReplyRecipientNames", FT::Text, 0x0050001E, kMailLike)),
      Fixed("ReadReceiptRequested", FT::Boolean, 0x0029000B, kMailLike),
      Fixed("OriginatorDeliveryReportRequested", FT::Boolean, 0x0023000B, kMailLike),
      Fixed("DeferredDeliveryTime", FT::Date, 0x000F0040, kMailLike),
      Fixed("ExpiryTime", FT::Date, 0x00150040, kMailLike),
      Fixed("DeleteAfterSubmit", FT::Boolean, 0x0E01000B, kMailLike),
      Fixed("FlagStatus", FT::Long, 0x10900003, kMailLike),
      Named("FlagRequest", FT::Text, common, 0x8530, kMailLike),
      Named("FlagDueBy", FT::Date, common, 0x8560, kMailLike),
      Since(10, Fixed("InternetCodePage", FT::Long, 0x3FDE0003, kMailLike)),

      // ----- appointments and meetings ----------------------------------
      Named("Start", FT::Date, appt, 0x820D, kApptMeeting),
      Named("End", FT::Date, appt, 0x820E, kApptMeeting),
      Named("Location", FT::Text, appt, 0x8208, kApptMeeting),
      Named("Duration", FT::Long, appt, 0x8213, kAppt),
      Named("AllDayEvent", FT::Boolean, appt, 0x8215, kAppt),
      Named("BusyStatus", FT::Long, appt, 0x8205, kAppt),
      RO(Named("IsRecurring", FT::Boolean, appt, 0x8223, kAppt)),
      Named("MeetingStatus", FT::Long, appt, 0x8217, kAppt),
      RO(Named("ResponseStatus", FT::Long, appt, 0x8218, kAppt)),
      Named("RequiredAttendees", FT::Text, appt, 0x823B, kAppt),
      Named("OptionalAttendees", FT::Text, appt, 0x823C, kAppt),
      Named("Resources", FT::Text, appt, 0x823D, kAppt),
      NoFilter(Named("IsOnlineMeeting", FT::Boolean, appt, 0x8240, kAppt)),
      RO(Fixed("Organizer", FT::Text, 0x0042001E, kAppt)),

      // ----- tasks -----------------------------------------------------
      Named("Status", FT::Long, task, 0x8101, kTask),
      Named("PercentComplete", FT::Double, task, 0x8102, kTask),
      Named("TeamTask", FT::Boolean, task, 0x8103, kTask),
      Named("StartDate", FT::Date, task, 0x8104, kTask),
      Named("DueDate", FT::Date, task, 0x8105, kTask),
      Named("DateCompleted", FT::Date, task, 0x810F, kTask),
      Named("ActualWork", FT::Long, task, 0x8110, kTask),
      Named("TotalWork", FT::Long, task, 0x8111, kTask),
      Named("Complete", FT::Boolean, task, 0x811C, kTask),
      Named("Owner", FT::Text, task, 0x811F, kTask),
      RO(Named("Delegator", FT::Text, task, 0x8121, kTask)),
      Named("StatusOnCompletionRecipients", FT::Text, task, 0x8139, kTask),
      Named("StatusUpdateRecipients", FT::Text, task, 0x813A, kTask),
      Named("Ordinal", FT::Long, task, 0x8123, kTask),

      // ----- journal entries ------------------------------------------
      Named("Type", FT::Text, log, 0x8700, kJournal),
      Named("Start", FT::Date, log, 0x8706, kJournal),
      Named("End", FT::Date, log, 0x8708, kJournal),
      Named("Duration", FT::Long, log, 0x8707, kJournal),
      NoFilter(Named("ContactNames", FT::Text, common, 0x853A, kJournal)),
      Named("DocPosted", FT::Boolean, log, 0x8711, kJournal),
      Named("DocPrinted", FT::Boolean, log, 0x870E, kJournal),
      Named("DocRouted", FT::Boolean, log, 0x8710, kJournal),
      Named("DocSaved", FT::Boolean, log, 0x870F, kJournal),

      // ----- notes -----------------------------------------------------
      Named("Color", FT::Long, mapi::psets::PSETID_Common, 0x8B00, kNote),

      // ----- contacts: names and identity -------------------------------
      Fixed("FullName", FT::Text, 0x3001001E, kContact),
      Fixed("FirstName", FT::Text, 0x3A06001E, kContact),
      Fixed("MiddleName", FT::Text, 0x3A44001E, kContact),
      Fixed("LastName", FT::Text, 0x3A11001E, kContact),
      Fixed("Title", FT::Text, 0x3A45001E, kContact),
      Fixed("Suffix", FT::Text, 0x3A05001E, kContact),
      Fixed("NickName", FT::Text, 0x3A4F001E, kContact),
      Fixed("Initials", FT::Text, 0x3A0A001E, kContact),
      Named("FileAs", FT::Text, addr, 0x8005, kContact),
      Fixed("CompanyName", FT::Text, 0x3A16001E, kContact),
      Fixed("Department", FT::Text, 0x3A18001E, kContact),
      Fixed("JobTitle", FT::Text, 0x3A17001E, kContact),
      Fixed("OfficeLocation", FT::Text, 0x3A19001E, kContact),
      Fixed("Profession", FT::Text, 0x3A46001E, kContact),
      Fixed("ManagerName", FT::Text, 0x3A4E001E, kContact),
      Fixed("AssistantName", FT::Text, 0x3A30001E, kContact),
      Fixed("Spouse", FT::Text, 0x3A48001E, kContact),
      NoFilter(Fixed("Children", FT::Keywords, 0x3A58101E, kContact)),
      Fixed("Birthday", FT::Date, 0x3A420040, kContact),
      Fixed("Anniversary", FT::Date, 0x3A410040, kContact),
      Fixed("Gender", FT::Long, 0x3A4D0002, kContact),
      Fixed("Hobby", FT::Text, 0x3A43001E, kContact),
      Fixed("Language", FT::Text, 0x3A0C001E, kContact),
      Fixed("Account", FT::Text, 0x3A00001E, kContact),
      Fixed("CustomerID", FT::Text, 0x3A4A001E, kContact),
      Fixed("GovernmentIDNumber", FT::Text, 0x3A07001E, kContact),
      Fixed("OrganizationalIDNumber", FT::Text, 0x3A10001E, kContact),
      Fixed("ComputerNetworkName", FT::Text, 0x3A49001E, kContact),
      Fixed("FTPSite", FT::Text, 0x3A4C001E, kContact),
      Fixed("PersonalHomePage", FT::Text, 0x3A50001E, kContact),
      Fixed("BusinessHomePage", FT::Text, 0x3A51001E, kContact),
      Named("WebPage", FT::Text, addr, 0x802B, kContact),
      Guarded(Fixed("ReferredBy", FT::Text, 0x3A47001E, kContact)),
      Named("YomiFirstName", FT::Text, addr, 0x802C, kContact),
      Named("YomiLastName", FT::Text, addr, 0x802D, kContact),
      Named("YomiCompanyName", FT::Text, addr, 0x802E, kContact),
      Named("User1", FT::Text, addr, 0x804F, kContact),
      Named("User2", FT::Text, addr, 0x8050, kContact),
      Named("User3", FT::Text, addr, 0x8051, kContact),
      Named("User4", FT::Text, addr, 0x8052, kContact),
      Named("Journal", FT::Boolean, addr, 0x8025, kContact),
      Since(10, Named("IMAddress", FT::Text, addr, 0x8062, kContact)),
      Named("InternetFreeBusyAddress", FT::Text, addr, 0x80D8, kContact),
      NoFilter(Named("NetMeetingAlias", FT::Text, addr, 0x805F, kContact)),
      NoFilter(Named("NetMeetingServer", FT::Text, addr, 0x8060, kContact)),
      Named("SelectedMailingAddress", FT::Long, addr, 0x8022, kContact),

      // ----- contacts: telephone numbers -------------------------------
      Fixed("BusinessTelephoneNumber", FT::Text, T(0x3A08), kContact),
      Fixed("HomeTelephoneNumber", FT::Text, T(0x3A09), kContact),
      Fixed("PrimaryTelephoneNumber", FT::Text, T(0x3A1A), kContact),
      Fixed("Business2TelephoneNumber", FT::Text, T(0x3A1B), kContact),
      Fixed("MobileTelephoneNumber", FT::Text, T(0x3A1C), kContact),
      Fixed("RadioTelephoneNumber", FT::Text, T(0x3A1D), kContact),
      Fixed("CarTelephoneNumber", FT::Text, T(0x3A1E), kContact),
      Fixed("OtherTelephoneNumber", FT::Text, T(0x3A1F), kContact),
      Fixed("PagerNumber", FT::Text, T(0x3A21), kContact),
      Fixed("OtherFaxNumber", FT::Text, T(0x3A23), kContact),
      Fixed("BusinessFaxNumber", FT::Text, T(0x3A24), kContact),
      Fixed("HomeFaxNumber", FT::Text, T(0x3A25), kContact),
      Fixed("TelexNumber", FT::Text, T(0x3A2C), kContact),
      Fixed("ISDNNumber", FT::Text, T(0x3A2D), kContact),
      Fixed("AssistantTelephoneNumber", FT::Text, T(0x3A2E), kContact),
      Fixed("Home2TelephoneNumber", FT::Text, T(0x3A2F), kContact),
      Fixed("CallbackTelephoneNumber", FT::Text, T(0x3A02), kContact),
      Fixed("TTYTDDTelephoneNumber", FT::Text, T(0x3A4B), kContact),
      Fixed("CompanyMainTelephoneNumber", FT::Text, T(0x3A57), kContact),

      // ----- contacts: addresses ---------------------------------------
      Named("BusinessAddress", FT::Text, addr, 0x801B, kContact),
      Named("BusinessAddressStreet", FT::Text, addr, 0x8045, kContact),
      Named("BusinessAddressCity", FT::Text, addr, 0x8046, kContact),
      Named("BusinessAddressState", FT::Text, addr, 0x8047, kContact),
      Named("BusinessAddressPostalCode", FT::Text, addr, 0x8048, kContact),
      Named("BusinessAddressCountry", FT::Text, addr, 0x8049, kContact),
      Named("BusinessAddressPostOfficeBox", FT::Text, addr, 0x804A, kContact),
      Named("HomeAddress", FT::Text, addr, 0x801A, kContact),
      Fixed("HomeAddressStreet", FT::Text, T(0x3A5D), kContact),
      Fixed("HomeAddressCity", FT::Text, T(0x3A59), kContact),
      Fixed("HomeAddressState", FT::Text, T(0x3A5C), kContact),
      Fixed("HomeAddressPostalCode", FT::Text, T(0x3A5B), kContact),
      Fixed("HomeAddressCountry", FT::Text, T(0x3A5A), kContact),
      Fixed("HomeAddressPostOfficeBox", FT::Text, T(0x3A5E), kContact),
      Named("OtherAddress", FT::Text, addr, 0x801C, kContact),
      Fixed("OtherAddressStreet", FT::Text, T(0x3A63), kContact),
      Fixed("OtherAddressCity", FT::Text, T(0x3A5F), kContact),
      Fixed("OtherAddressState", FT::Text, T(0x3A62), kContact),
      Fixed("OtherAddressPostalCode", FT::Text, T(0x3A61), kContact),
      Fixed("OtherAddressCountry", FT::Text, T(0x3A60), kContact),
      Fixed("OtherAddressPostOfficeBox", FT::Text, T(0x3A64), kContact),
      Fixed("MailingAddress", FT::Text, T(0x3A15), kContact),
      Fixed("MailingAddressStreet", FT::Text, T(0x3A29), kContact),
      Fixed("MailingAddressCity", FT::Text, T(0x3A27), kContact),
      Fixed("MailingAddressState", FT::Text, T(0x3A28), kContact),
      Fixed("MailingAddressPostalCode", FT::Text, T(0x3A2A), kContact),
      Fixed("MailingAddressCountry", FT::Text, T(0x3A26), kContact),
      Fixed("MailingAddressPostOfficeBox", FT::Text, T(0x3A2B), kContact),

      // ----- contacts: e-mail (guarded by the object-model guard) --------
      Guarded(Named("Email1Address", FT::Text, addr, 0x8083, kContact)),
      Guarded(Named("Email1AddressType", FT::Text, addr, 0x8082, kContact)),
      WritableFrom(12, RO(Guarded(Named("Email1DisplayName", FT::Text, addr, 0x8080, kContact)))),
      NoFilter(RO(Guarded(Named("Email1EntryID", FT::Binary, addr, 0x8085, kContact)))),
      Guarded(Named("Email2Address", FT::Text, addr, 0x8093, kContact)),
      Guarded(Named("Email2AddressType", FT::Text, addr, 0x8092, kContact)),
      WritableFrom(12, RO(Guarded(Named("Email2DisplayName", FT::Text, addr, 0x8090, kContact)))),
      NoFilter(RO(Guarded(Named("Email2EntryID", FT::Binary, addr, 0x8095, kContact)))),
      Guarded(Named("Email3Address", FT::Text, addr, 0x80A3, kContact)),
      Guarded(Named("Email3AddressType", FT::Text, addr, 0x80A2, kContact)),
      WritableFrom(12, RO(Guarded(Named("Email3DisplayName", FT::Text, addr, 0x80A0, kContact)))),
      NoFilter(RO(Guarded(Named("Email3EntryID", FT::Binary, addr, 0x80A5, kContact)))),

      // ----- distribution lists ----------------------------------------
      Named("DLName", FT::Text, addr, 0x8053, B(K::DistList)),
  };
  // The copy is shallow: names and sets stay pointers to static data, so copied entries remain
  // valid without owning anything.
  return std::vector<PropertyDef>(std::begin(kTable), std::end(kTable));
}

}  // namespace

const std::vector<PropertyDef>& AllProperties() {
  // Initialised once, on the first call, even when several threads arrive together. The vector
  // must stay const and unmoved, because the name index and every result of the Find functions
  // point straight at its elements.
  static const std::vector<PropertyDef> all = BuildCatalogue();
  return all;
}

namespace {

// The catalogue's entries of each name (compared without regard to case),
// in the catalogue's order: a name is looked up at every read of a field
// by name (an item window's values, three dozen a window), where walking
// the 180-odd entries compared most of them.
using CatalogueIndex =
    std::unordered_map<std::string_view, std::vector<const PropertyDef*>, NoCaseHash, NoCaseEqual>;

const CatalogueIndex& PropertiesByName() {
  static const CatalogueIndex index = [] {
    CatalogueIndex made;
    // The loop variable has to be a reference, since the address taken must be that of the
    // catalogue's element and not of a loop copy. Names differing only in case land in one list,
    // and appending keeps table order: "Start" holds the appointment entry, then the journal one.
    // The key is a view of the entry's literal, so it needs no storage of its own.
    for (const auto& d : AllProperties()) made[d.name].push_back(&d);
    return made;
  }();
  // AllProperties is first completed while this index is being built, so at program exit the index
  // is destroyed before the vector it points into.
  return index;
}

}  // namespace

// Returns the first entry of that name that fits both the item kind and the client version, or
// null when the name is unknown or no entry fits. The pointer belongs to the catalogue: callers
// must not delete it and may keep it. Case is ignored, so "start" and "Start" give the same
// answer.
const PropertyDef* FindProperty(std::string_view name, ItemKind kind, int version) {
  const CatalogueIndex& index = PropertiesByName();
  auto it = index.find(name);
  if (it == index.end()) return nullptr;
  for (const PropertyDef* d : it->second) {
    // Both tests are needed on each candidate. For "Start" on a journal entry, the appointment
    // entry with id 0x820D is passed over by its kinds and the second, with id 0x8706, is
    // returned.
    if (d->For(kind) && d->minVersion <= version) return d;
  }
  return nullptr;
}

// For callers that have a name but no item kind. With a name used by several kinds it gives the
// first in table order, so "Duration" yields the appointment entry, id 0x8213, and never the
// journal's 0x8707. Where the kind is known, FindProperty has to be used to get the right id.
const PropertyDef* FindAnyProperty(std::string_view name, int version) {
  const CatalogueIndex& index = PropertiesByName();
  auto it = index.find(name);
  if (it == index.end()) return nullptr;
  for (const PropertyDef* d : it->second) {
    // The version limit still holds here: SenderEmailAddress gives null for version 10, although
    // the name is in the index.
    if (d->minVersion <= version) return d;
  }
  return nullptr;
}

}  // namespace qv::outlook
