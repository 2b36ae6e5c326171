#pragma once
// Text helpers of the store: case folding for comparisons and index keys.
#include <string>
#include <string_view>

namespace qv::mapi {

// Lower-cases ASCII letters and the Latin-1 letters (À-Þ to à-þ) of UTF-8
// text; other characters are kept. Used wherever the store compares text
// without regard to case, and for the property index.
std::string FoldCase(std::string_view s);
// The order of FoldCase(a) and FoldCase(b) (byte by byte, then by length),
// without making either: a restriction's test compares every candidate so.
int CompareFolded(std::string_view a, std::string_view b);
bool EqualsFolded(std::string_view a, std::string_view b);
bool ContainsFolded(std::string_view haystack, std::string_view needle);

}  // namespace qv::mapi
