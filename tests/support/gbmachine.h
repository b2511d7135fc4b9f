// gbmachine.h - the former name of the system machine (sysmachine.h), for
// the tests not yet moved onto it.
#pragma once

#include "sysmachine.h"

typedef sys_machine gb_machine;
