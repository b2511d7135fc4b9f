// mdtest.h - the Mega Drive tests' helpers; the same as mdrom.h.
#pragma once

#include "mdrom.h"
