#pragma once
// What the capture of a contact from a mail reads out of free text: the
// separator of a "label: value" line, a web address and a company name.
// Pure text work: the caller hands in the text (a mail body is outside
// input) and the footer text in the user's language.
#include <string>
#include <string_view>

namespace qv::mail {

// GetSeparatorFromText: the first of the candidates ";", ":", ",", "=", " ",
// "`", "~", "!", "@", "#", "$", "%", "^", "&", "*", "(", ")", "_", "+", "-",
// "[", "]", "{", "}", "'", "/", "?", ".", ">", "<", "|", "\" (in that
// order, not in the order of the text) that occurs in the text; empty when
// none does.
std::string GetSeparatorFromText(std::string_view text);

// GetWebAddressFromText: from "www." (else "http:"), case aside, the
// characters up to the first one below "0" or above "z" other than ".".
// An address that ends the text is taken to its end. Empty when there is
// none, or when `virusFreeFooter` ("Incoming mail is certified Virus Free",
// translated) comes before it.
std::string GetWebAddressFromText(std::string_view text, std::string_view virusFreeFooter);

// GetCompanyNameFromText: the line (between line breaks) round the first
// occurrence, case aside, of a legal-form suffix (" pty", "(pty)", " ltd",
// "(ltd)", " cc", " (cc)", " inc.", " inc" and a line break,
// " corporation"), when it is at most 80 characters long; every suffix is
// tried and the last that gives such a line decides. A last line of the
// text is taken to its end. Empty when none.
std::string GetCompanyNameFromText(std::string_view text);

}  // namespace qv::mail
