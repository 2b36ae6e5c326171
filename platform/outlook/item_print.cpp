/*
 * Turns an item into a one-page print job by choosing a list of captions and fields for its kind,
 * reading each as shown text and dropping the empty ones. The body is read apart and placed after
 * the header. An AutomationError while a header field or the body is read becomes empty text, so a
 * single unreadable value does not stop the print. The title is read outside those catches, and an
 * error there reaches the caller. Nothing is kept between jobs but the constant field lists.
 */
#include "platform/outlook/item_print.h"

#include <utility>

#include "platform/automation/error.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/view_columns.h"

namespace qv::outlook {

namespace {

// A header field of the memo style: the caption the item's window gives
// it and the field it shows; "@To" and "@CC" stand for the recipients of
// that type.
struct MemoField {
  const char* caption;
  const char* field;
};

// The order in a list is the order on paper. The lists are static, so the returned reference stays
// valid and they are built only once.
const std::vector<MemoField>& MemoFieldsOf(ItemKind kind) {
  static const std::vector<MemoField> mail = {{"From", "SenderName"}, {"Sent", "SentOn"}, {"To", "@To"},
                                              {"Cc", "@CC"},          {"Subject", "Subject"}, {"Categories", "Categories"}};
  static const std::vector<MemoField> post = {
      {"From", "SenderName"}, {"Posted At", "SentOn"}, {"Subject", "Subject"}, {"Categories", "Categories"}};
  static const std::vector<MemoField> appointment = {{"Subject", "Subject"},
                                                     {"Location", "Location"},
                                                     {"Start", "Start"},
                                                     {"End", "End"},
                                                     {"Required Attendees", "RequiredAttendees"},
                                                     {"Categories", "Categories"}};
  static const std::vector<MemoField> task = {{"Subject", "Subject"},        {"Due Date", "DueDate"},
                                              {"Status", "Status"},          {"% Complete", "PercentComplete"},
                                              {"Owner", "Owner"},            {"Categories", "Categories"}};
  static const std::vector<MemoField> journal = {
      {"Subject", "Subject"}, {"Entry Type", "Type"}, {"Start", "Start"}, {"Categories", "Categories"}};
  static const std::vector<MemoField> contact = {{"Full Name", "FullName"},
                                                 {"Job Title", "JobTitle"},
                                                 {"Company", "CompanyName"},
                                                 {"Business Address", "BusinessAddress"},
                                                 {"Business", "BusinessTelephoneNumber"},
                                                 {"Home", "HomeTelephoneNumber"},
                                                 {"Mobile", "MobileTelephoneNumber"},
                                                 {"Business Fax", "BusinessFaxNumber"},
                                                 {"E-mail", "Email1Address"},
                                                 {"Web Page", "WebPage"},
                                                 {"Categories", "Categories"}};
  static const std::vector<MemoField> other = {{"Subject", "Subject"}, {"Categories", "Categories"}};
  switch (kind) {
    // Meetings and reports print with the same header as mail.
    case ItemKind::Mail:
    case ItemKind::Meeting:
    case ItemKind::Report:
      return mail;
    case ItemKind::Post:
      return post;
    case ItemKind::Appointment:
      return appointment;
    case ItemKind::Task:
      return task;
    case ItemKind::Journal:
      return journal;
    case ItemKind::Contact:
      return contact;
    // A distribution list, for example, ends here and shows only subject and categories.
    default:
      return other;
  }
}

// A task's status as its window names it.
std::string TaskStatusText(const std::string& number) {
  static const char* const names[] = {"Not Started", "In Progress", "Completed", "Waiting on someone else",
                                      "Deferred"};
  // Exactly one digit from 0 to 4 is accepted, which keeps the index inside the array: "2" gives
  // names[2], "Completed". An empty text, "7" or "12" is returned as it came.
  if (number.size() == 1 && number[0] >= '0' && number[0] <= '4') return names[number[0] - '0'];
  return number;
}

std::string MemoFieldText(Item& item, const MemoField& f) {
  const std::string field = f.field;
  try {
    // The "@" names are not fields of the item, so they are answered from the recipient list
    // before ShownFieldText is asked.
    if (field == "@To") return item.RecipientList()->NamesOfType(olTo);
    if (field == "@CC") return item.RecipientList()->NamesOfType(olCC);
    std::string text = ShownFieldText(item, field);
    if (field == "Status" && item.Kind() == ItemKind::Task) return TaskStatusText(text);
    // "50" becomes "50%". An empty value stays empty, otherwise a lone "%" would count as a value
    // and be printed.
    if (field == "PercentComplete" && !text.empty()) return text + "%";
    return text;
  } catch (const AutomationError&) {
    // A field the item cannot give (the object-model guard, a version
    // without it) is left out as an empty one is.
    return {};
  }
}

}  // namespace

std::vector<win::PrintLine> MemoHeaderLines(Item& item) {
  std::vector<win::PrintLine> lines;
  for (const auto& f : MemoFieldsOf(item.Kind())) {
    std::string text = MemoFieldText(item, f);
    // The text is tested before it is moved into the line.
    if (!text.empty()) lines.push_back(win::PrintLine::FieldLine(f.caption, std::move(text)));
  }
  return lines;
}

std::vector<win::PrintLine> MemoBodyLines(Item& item) {
  // Declared outside the try so that a failed read leaves it empty and is treated like an item
  // without a body.
  std::string body;
  try {
    body = ShownFieldText(item, "Body");
  } catch (const AutomationError&) {
  }
  if (body.empty()) return {};
  return {win::PrintLine::TextLine(std::move(body))};
}

win::PrintJob MemoStyleJob(Item& item) {
  win::PrintJob job;
  job.title = item.DisplayText();
  // An item with no display text is titled by its shown name; the heading below uses the same
  // title.
  if (job.title.empty()) job.title = item.ShownName();
  win::PrintPage page;
  page.lines.push_back(win::PrintLine::HeadingLine(job.title));
  for (auto& line : MemoHeaderLines(item)) page.lines.push_back(std::move(line));
  auto body = MemoBodyLines(item);
  // The blank separator is added only when a body follows, so a page without one ends at its
  // header.
  if (!body.empty()) {
    page.lines.push_back(win::PrintLine::TextLine(""));
    for (auto& line : body) page.lines.push_back(std::move(line));
  }
  // The page is moved into the job, so every line must be on it by now.
  job.pages.push_back(std::move(page));
  return job;
}

}  // namespace qv::outlook
