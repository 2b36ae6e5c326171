#pragma once
// How the client names the product's items in its lists and window
// captions: by what the product's folder classes say (asked of the
// published ClientObject, as any program asks it), and, for an item that
// leaves every name empty, by what it is a record of.
namespace qv::outlook {
class Session;
}

namespace qv::host {

// Installs both answers on the session: the display field of a folder (its
// folder class's DefaultField: a company by its CompanyName), kept once
// known; and the description of an item named by nothing else - a history
// item of the field-change log by what changed on which item ("Changes to
// Acme Ltd: BusinessAddressCity").
void NameItemsByTheirFolders(outlook::Session& session);

}  // namespace qv::host
