#pragma once
// Names in SQL text: a table or column name taken from a catalogue is written
// as a quoted identifier, double quotes inside it doubled, so no name can end
// the identifier and add SQL of its own.
#include <string>
#include <string_view>

namespace qv::sql {

std::string QuoteIdentifier(std::string_view name);

}  // namespace qv::sql
