// The ROM, disk and sample audits.
#include "testdrivers.h"

#include <gtest/gtest.h>

namespace {

} // namespace
