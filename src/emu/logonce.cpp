// logonce.cpp - one error-log line per cause.
#include "logonce.h"

#include "machine.h"

#include <cstdarg>

bool logerror_once(log_once &once, unsigned cause, const char *format, ...)
{
	if (!log_once_first(once, cause))
		return false;
	va_list args;
	va_start(args, format);
	vlogerror(format, args);
	va_end(args);
	return true;
}
