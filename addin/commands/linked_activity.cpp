/*
 * Builds a new activity from the one in the window and opens it for the user. Run first checks
 * that there is a wrapped item with links, a kind named in the Tag and a folder for that kind, so
 * a click that fails a check changes nothing. It then creates the item, sets its fields or dates,
 * carries the links over, attaches the source and displays the result. The writing steps run in
 * their own Try, so a failed one is skipped and the next still runs.
 */
#include "addin/commands/linked_activity.h"

#include <vector>

#include "addin/commands/button_click.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

namespace {

constexpr std::int32_t kActivityCalendar = 9;
constexpr std::int32_t kActivityTasks = 13;
constexpr std::int32_t kAttachByValue = 1;
constexpr std::int32_t kAttachByReference = 4;
// The client stores an unset date as a day in the year 4501, so this year means no date.
constexpr std::int32_t kNoDateYear = 4501;

std::int32_t ActivityLinkCount(const Variant& item) {
  return ValueOr([&] { return GetMember(GetMember(item, "Links"), "Count").ToLong(); }, 0);
}

// One field copied; a source or target without the field skips it.
void CopyActivityField(const Variant& to, const std::string& toName, const Variant& from, const std::string& fromName) {
  Try([&] { LetMember(to, toName, GetMember(from, fromName)); });
}

}  // namespace

std::string LinkedActivityAlias(modQVL::ExecutionLog& tracer, const std::string& tag) {
  const std::vector<std::string> words = vb::Split(tag, " ");
  // Two spaces after the first word also end here: the split then gives an empty second word.
  if (words.size() < 2 || words[1].empty()) return {};
  return modQVL::Plural(tracer, words[1]);
}

void LinkedActivity::Run(DispatchClick& dispatch) {
  ButtonClick& click = dispatch.click;
  auto* owner = runtime::AsAddinObject<runtime::WrapperFace>(click.Owner());
  if (!owner) return;
  const Variant source = ValueOr([&] { return owner->ClassItem(); }, Variant::Nothing());
  if (ActivityLinkCount(source) <= 0) return;
  const std::string alias = LinkedActivityAlias(n_.tracer, click.Tag());
  if (alias.empty()) return;
  if (!Holds([&] { return n_.session.FolderByAlias(alias).HoldsObject(); })) return;
  const std::string sourceAlias = ValueOr([&] { return owner->Alias(); }, std::string());

  // An EntryID that is empty or cannot be read suggests a source never saved, so it is saved
  // before it is attached.
  if (ValueOr([&] { return n_.session.SafeEntryID(source); }, std::string()).empty()) {
    Try([&] { CallMember(source, "Save"); });
  }
  const Variant item = NewItem(alias, source);
  if (!item.HoldsObject()) return;

  const bool journal = alias == "Journals";
  // JournalFields answers False before it writes anything, so StartAndEnd still has the dates to
  // set. After a Yes it is skipped and the times JournalFields chose stay.
  const bool fieldsSet = journal && JournalFields(item, source, sourceAlias);
  if (!fieldsSet) StartAndEnd(item, source);
  CarryLinks(item, source, journal);

  const std::int32_t type = vb::LCase(alias) == "tasks" ? kAttachByValue : kAttachByReference;
  Try([&] { CallMember(GetMember(item, "Attachments"), "Add", {source, Variant::Long(type)}); });
  Try([&] { CallMember(source, "Save"); });
  Try([&] { n_.session.ClearItemChanged(source); });
  // The link refresh goes through the new item's wrapper where it has one, so the window is opened
  // and waiting messages are handled first. The change mark is cleared last, after the steps that
  // could set it again.
  Try([&] { CallMember(item, "Display"); });
  Try([&] { n_.session.DoEvents(); });
  Try([&] { n_.session.LinksChanged(item); });
  Try([&] { n_.session.ClearItemChanged(item); });
}

Variant LinkedActivity::NewItem(const std::string& alias, const Variant& source) {
  Variant item = Variant::Nothing();
  const std::string lower = vb::LCase(alias);
  Try([&] {
    // Appointments and tasks go into the session's default folders, although Run looked the alias
    // up in the folder set; other kinds go into the folder of that alias. If adding fails, item
    // stays Nothing and Run stops.
    if (lower == "appointments") {
      item = CallMember(GetMember(n_.session.DefaultFolder(kActivityCalendar), "Items"), "Add");
    } else if (lower == "tasks") {
      item = CallMember(GetMember(n_.session.DefaultFolder(kActivityTasks), "Items"), "Add");
    } else {
      item = CallMember(GetMember(n_.session.FolderByAlias(alias), "Items"), "Add");
    }
  });
  if (item.HoldsObject() && lower != "appointments" && lower != "tasks") {
    // A task's status goes along to an activity of another kind.
    Try([&] {
      const std::string typeName = source.HoldsObject() ? source.AsObject()->TypeName() : std::string();
      if (!vb::Like(typeName, "*TaskItem")) return;
      const std::string status = n_.session.FieldText(source, "qvStatus");
      if (!status.empty()) n_.session.WriteUserProperty(item, "qvStatus", status);
    });
  }
  return item;
}

bool LinkedActivity::JournalFields(const Variant& journal, const Variant& source, const std::string& sourceAlias) {
  const bool fromAppointment = sourceAlias == "Appointments";
  const bool fromTask = sourceAlias == "Tasks";
  if (!fromAppointment && !fromTask) return false;
  const int answer = runtime::ShowMessage(n_.boxes, fromAppointment ? kJournalFromAppointmentPrompt : kJournalFromTaskPrompt,
                                          win::mb::YesNo | win::mb::Question);
  if (answer != win::answer::Yes) return false;

  CopyActivityField(journal, "Subject", source, "Subject");
  if (fromAppointment) {
    CopyActivityField(journal, "Start", source, "Start");
    CopyActivityField(journal, "End", source, "End");
    Try([&] { LetMember(journal, "Type", Variant("Meeting")); });
  } else {
    Try([&] {
      const Variant start = GetMember(source, "StartDate");
      // A StartDate in 4501 is replaced by today; another date is copied as it is.
      const bool none = start.IsDate() && vb::Year(start.ToDate()) == kNoDateYear;
      LetMember(journal, "Start", none ? Variant(vb::Today()) : start);
    });
    CopyActivityField(journal, "End", source, "DateCompleted");
    Try([&] { LetMember(journal, "Type", Variant("Task")); });
  }
  Try([&] { LetMember(journal, "Body", n_.session.SafeBody(source)); });
  if (fromAppointment) {
    Try([&] {
      // Both times are read back from the journal, so this must follow the copies above. The
      // difference is in minutes: 9:00 to 10:30 gives 90.
      const Variant start = GetMember(journal, "Start");
      const Variant end = GetMember(journal, "End");
      if (!start.IsDate() || !end.IsDate()) return;
      LetMember(journal, "Duration", Variant::Long(static_cast<std::int32_t>(vb::DateDiff("n", start.ToDate(), end.ToDate()))));
    });
  } else {
    Try([&] {
      const Variant work = GetMember(source, "ActualWork");
      if (work.ToLong() != 0) LetMember(journal, "Duration", work);
    });
  }
  CopyActivityField(journal, "Categories", source, "Categories");
  const std::string prefix = ValueOr([&] { return n_.session.Prefix(); }, std::string("qv"));
  for (const char* name : {"Regarding", "Category", "Status"}) {
    Try([&] {
      // With the prefix "qv" this carries qvRegarding, qvCategory and qvStatus. A field the source
      // lacks reads as "" and is still written.
      const std::string field = prefix + name;
      n_.session.WriteUserProperty(journal, field, n_.session.FieldText(source, field));
    });
  }
  return true;
}

void LinkedActivity::StartAndEnd(const Variant& item, const Variant& source) {
  auto has = [&](const Variant& object, const char* name) {
    return ValueOr([&] { return n_.session.PropertyExists(object, name); }, false);
  };
  // The date fields differ by kind, so they are picked by what each object has: StartTime and
  // EndTime of a source go into Start and End of an item that has those. An item with StartTime
  // gets its start only and no end.
  const bool newStartTime = has(item, "StartTime");
  const char* from = has(source, "Start") ? "Start" : "StartTime";
  const char* to = newStartTime ? "StartTime" : (has(item, "Start") ? "Start" : "StartDate");
  CopyActivityField(item, to, source, from);
  if (newStartTime) return;
  CopyActivityField(item, has(item, "End") ? "End" : "EndDate", source, has(source, "End") ? "End" : "EndTime");
}

void LinkedActivity::CarryLinks(const Variant& item, const Variant& source, bool journal) {
  const std::int32_t count = ActivityLinkCount(source);
  // Links counts from 1. The Try is per link, so one that cannot be read or added is passed over
  // and the rest still go across.
  for (std::int32_t i = 1; i <= count; ++i) {
    Try([&] {
      const Variant target = GetMember(CallMember(GetMember(source, "Links"), "Item", {Variant::Long(i)}), "Item");
      n_.session.AddLink(item, target);
      // With several linked companies the last one's name stays, since each overwrites the one
      // before.
      if (journal && n_.session.FolderAliasByItem(target) == "Companies") {
        LetMember(item, "Companies", GetMember(target, "CompanyName"));
      }
    });
  }
}

}  // namespace qv::commands
