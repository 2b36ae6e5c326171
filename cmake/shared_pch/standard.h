// The standard library headers most of the tree's files reach, parsed once a
// build into the precompiled header every target of a Clang build takes
// (cmake/SharedPch.cmake). What a file uses it still includes itself.
#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
// Its inline functions include private ones that call what libstdc++ does
// not export: a header whose code is compiled whole (standard_code.h)
// leaves it to the files that include it.
#ifndef QV_SHARED_PCH_CODE
#include <filesystem>
#endif
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>
