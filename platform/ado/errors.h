#pragma once
// ADO's run-time errors. Numbers are kept as the full HRESULT, as Err.Number
// shows them (3021 is 0x800A0BCD, read as -2146825267); AdoCode gives back
// the short number ADO's documentation lists.
#include <cstdint>
#include <string>

#include "platform/automation/error.h"

namespace qv::ado {

namespace err {
constexpr std::int32_t Ado(std::int32_t code) { return qv::err::Hresult(0x800A0000u | static_cast<std::uint32_t>(code)); }

constexpr std::int32_t ProviderFailed = Ado(3000);
constexpr std::int32_t InvalidArgument = Ado(3001);        // wrong type, out of range, in conflict
constexpr std::int32_t OpeningFile = Ado(3002);            // file could not be opened
constexpr std::int32_t ReadFile = Ado(3003);               // file could not be read
constexpr std::int32_t WriteFile = Ado(3004);              // write to file failed
constexpr std::int32_t NoCurrentRecord = Ado(3021);        // BOF or EOF, or record deleted
constexpr std::int32_t IllegalOperation = Ado(3219);       // not allowed in this context
constexpr std::int32_t FeatureNotAvailable = Ado(3251);    // provider cannot do it
constexpr std::int32_t ItemNotFound = Ado(3265);           // not in the collection
constexpr std::int32_t ObjectInCollection = Ado(3367);     // already in the collection
constexpr std::int32_t ObjectNotSet = Ado(3420);           // object no longer valid
constexpr std::int32_t DataConversion = Ado(3421);         // value of the wrong type
constexpr std::int32_t ObjectClosed = Ado(3704);           // object is closed
constexpr std::int32_t ObjectOpen = Ado(3705);             // object is open
constexpr std::int32_t ProviderNotFound = Ado(3706);
constexpr std::int32_t InvalidConnection = Ado(3709);
// OLE DB errors surfaced by ADO.
constexpr std::int32_t ErrorsOccurred = qv::err::Hresult(0x80040E21);  // multiple-step operation
constexpr std::int32_t BadInitString = qv::err::Hresult(0x80040E73);   // connection string format
constexpr std::int32_t NoSuchTable = qv::err::Hresult(0x80040E37);     // table or view does not exist
constexpr std::int32_t Fail = qv::err::E_FAIL;
}  // namespace err

// The short ADO number of an ADO error (3021 for 0x800A0BCD); other numbers unchanged.
std::int32_t AdoCode(std::int32_t number);

// ADO's own description of one of the numbers above ("" when it has none).
std::string AdoDescription(std::int32_t number);

// Raises an ADO error from `source` ("ADODB.Recordset", "ADODB.Field" ...) with
// ADO's description, or `detail` in its place when given.
[[noreturn]] void RaiseAdo(std::int32_t number, const std::string& source, const std::string& detail = {});

}  // namespace qv::ado
