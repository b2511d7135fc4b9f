// A weak console state for the VDP bench until the console's own definition
// is linked in; the strong definition wins once it is.
#include "drux/machine/megadriv.h"

__attribute__((weak)) megadriv_console_state megadriv_console;
