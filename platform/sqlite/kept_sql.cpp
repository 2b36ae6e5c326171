#include <atomic>

#include "platform/sqlite/connection.h"

namespace qv::sql {

namespace {

// Numbers in the order the texts are made, from 0: a connection's table of
// them stays as short as the number of kept texts.
constinit std::atomic<std::size_t> nextKeptNumber{0};

}  // namespace

KeptSql::KeptSql(std::string_view text) : text_(text), number_(nextKeptNumber.fetch_add(1)) {}

}  // namespace qv::sql
