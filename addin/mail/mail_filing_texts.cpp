/*
 * Puts a mail's date, subject and party into the question and status lines of its filing, and
 * decides from plain strings whether a message class or a mode word keeps a mail out.
 * MakeFilingTexts takes the date and the party as finished text, the form FilingDateText and
 * RecipientNamesText give. Nothing is kept between calls.
 */
#include "addin/mail/mail_filing_texts.h"

#include <algorithm>
#include <cctype>

#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::mail {

namespace {

std::string FilingTextsTrimmed(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

std::string FilingTextsLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::string FilingDateText(const Date& date) {
  const Variant value(date);
  return vb::Format(value, "ddd") + " " + vb::Format(value, "dd mmmm yyyy") + " " + vb::Format(value, "hh:nnAMPM");
}

FilingTexts MakeFilingTexts(bool sent, const std::string& dateText, const std::string& subject,
                            const std::string& party) {
  // Shared by all four texts, so the question and the status lines describe the mail in the same
  // words.
  const std::string message = std::string(sent ? "the message sent on [{" : "the message received on [{") + dateText +
                              "}] with Subject [{" + subject + (sent ? "}] to [{" : "}] from [{") + party + "}]";
  const std::string folder = std::string("the Quorvel ") + kEMailAlias + " Folder";
  FilingTexts texts;
  texts.question = "Do you wish to copy " + message + " to " + folder + "?";
  texts.searching = "Searching Quorvel for " + message + "...";
  texts.removing = "Removing " + message + " from " + folder + "...";
  texts.copying = "Copying " + message + " to " + folder + "...";
  return texts;
}

std::string RecipientNamesText(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < 2; ++i) text += names[i] + ";";
  return text;
}

bool ExcludedMessageClass(const std::string& exclusions, const std::string& messageClass) {
  if (FilingTextsTrimmed(exclusions).empty()) return false;
  if (!vb::Like(FilingTextsLower(messageClass), "ipm.note*")) return false;
  std::size_t start = 0;
  while (start <= exclusions.size()) {
    // Without a further comma the entry runs to the end of the list, and start then passes the
    // size and ends the loop: for "A, B" comma is 1, then 4, and start becomes 2, then 5.
    const std::size_t comma = std::min(exclusions.find(',', start), exclusions.size());
    const std::string entry = FilingTextsTrimmed(exclusions.substr(start, comma - start));
    if (!entry.empty() && EqualsNoCase(entry, messageClass)) return true;
    start = comma + 1;
  }
  return false;
}

bool MailModeOff(const std::string& mode) {
  // An unknown word counts as on: " No " is off, "prompt" is not.
  const std::string lower = FilingTextsLower(FilingTextsTrimmed(mode));
  return lower.empty() || lower == "no" || lower == "false";
}

}  // namespace qv::mail
