// tapectrl.h - the tape control menu: choose a cassette device, see its
// state and position, stop, play, record, wind and seek.
#pragma once

#include "emu/uimenu.h"
#include "lib/util/dynstr.h"

class running_device;

void tapecontrol_menu(running_machine *machine, ui_menu *menu, void *parameter, void *state);
// The two halves of the handler: rebuilding the items, and the action of
// an event of the processed menu.
void tapecontrol_menu_populate(running_machine *machine, ui_menu *menu, void *state);
void tapecontrol_menu_event(running_machine *machine, ui_menu *menu, void *state, const ui_menu_event *event);
// "pppp/llll": position and length in whole seconds (position 0 for an
// empty tape), also through the outputs that are not null.
dynstr *tapecontrol_position_text(dynstr *text, running_device *cassette, int *curpos, int *endpos);
