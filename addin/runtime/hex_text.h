#pragma once
// Numbers and names read out of a binary property given as hexadecimal text
// (two digits a byte, in byte order), as CDO hands binary values over.
#include <string>

#include "addin/runtime/execution_log.h"
#include "platform/automation/variant.h"

namespace qv::modQVL {

// The little-endian value of up to four bytes: the digit pairs are taken in
// reverse order and read as one hexadecimal number ("0A000000" is 10,
// "3412" is 0x1234). A Long; the empty text, a text that is no
// hexadecimal number, or one of more than four bytes reads as 0.
Variant ReverseHexToNum(modQVL::ExecutionLog& tracer, const std::string& hex);

// Each pair of digits is the code of one character in the system's ANSI
// code page ("E9" is "é"); a pair that is no hexadecimal number is left out.
std::string BinaryToText(modQVL::ExecutionLog& tracer, const std::string& hex);

}  // namespace qv::modQVL
