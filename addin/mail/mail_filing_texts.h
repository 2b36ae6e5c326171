#pragma once
// The texts the filing of a linked mail shows and the tests it makes of a
// mail's message class: the date of a mail as the texts give it, the
// question and the three status lines for a received or a sent mail, and the
// message classes the parameter "E-Mail Message Class Exclusions" keeps out
// of the E-Mail folder.
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::mail {

// The folder alias the filed copies go to.
inline constexpr const char* kEMailAlias = "E-Mail";
// The operation marker while a mail is filed.
inline constexpr const char* kFilingOperation = "CopyEmailToPublicFolder";
// The operation marker while a sent mail is filed in the folder chosen for it.
inline constexpr const char* kSentFilingOperation = "SaveSentMessageFolder";
inline constexpr const char* kFilingCaption = "Quorvel E-Mail";

// The date as the texts show it: the weekday's abbreviation, the day with the
// month's full name and the year, and the time on the 12-hour clock with the
// AM or PM text ("Mon 14 December 2026 03:05PM").
std::string FilingDateText(const Date& date);

// What the filing shows for one mail.
struct FilingTexts {
  std::string question;
  std::string searching;
  std::string removing;
  std::string copying;
};

// The texts for a sent mail (`sent`, "sent on ... to [{recipients}]") or a
// received one ("received on ... from [{sender}]"); the values go between
// braces, where the translation keeps them as given.
FilingTexts MakeFilingTexts(bool sent, const std::string& dateText, const std::string& subject,
                            const std::string& party);

// The names of the first two recipients, each followed by ";".
std::string RecipientNamesText(const std::vector<std::string>& names);

// Whether the exclusion list (message classes separated by ",") keeps a mail
// of this class out of the E-Mail folder: only mail of a class like
// "IPM.Note*" is excluded, and only by an entry equal to its class (case
// aside). Blanks around an entry are no part of it.
bool ExcludedMessageClass(const std::string& exclusions, const std::string& messageClass);

// Whether a mode word switches a mail procedure off: empty, "no" or "false"
// (compared without regard to case).
bool MailModeOff(const std::string& mode);

}  // namespace qv::mail
