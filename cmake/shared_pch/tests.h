// The test programs' precompiled header: the standard library's and
// GoogleTest's headers (cmake/SharedPch.cmake).
#include "standard.h"

#include <gtest/gtest.h>
