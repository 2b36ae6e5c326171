// The test programs' precompiled header: the standard library's and
// GoogleTest's headers, and the automation layer's values and objects,
// which nearly every test program reaches (cmake/SharedPch.cmake). Every
// test program's tree lies on or above that layer, so the header declares
// nothing a program could not include itself; what a file uses it still
// includes.
#include "standard.h"

#include <gtest/gtest.h>

#include "platform/automation/error.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/variant.h"
#include "platform/automation/vbruntime.h"
