// filemngr.h - the media menus of the main menu: image information, the
// file manager (pick an image device, browse directories, drives and
// archives, mount, unmount or create an image), the software lists and tape
// control.
#pragma once

#include "emu/uimenu.h"

// Appends "Image Information", "File Manager", "Software" and, on a machine
// with a cassette device, "Tape Control".
void ui_drux_main_menu_populate(running_machine *machine, ui_menu *menu);

void ui_drux_menu_image_info(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void filemanager_menu(running_machine *machine, ui_menu *menu, void *parameter, void *state);
// The parameter of the three below is the file manager's state.
void file_selector_menu(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void file_create_menu(running_machine *machine, ui_menu *menu, void *parameter, void *state);
// The parameter is the file creation menu's state.
void file_overwrite_confirm_menu(running_machine *machine, ui_menu *menu, void *parameter, void *state);

// The halves of the handlers: rebuilding the items, and the action of an
// event of the processed menu.
void ui_drux_menu_image_info_populate(running_machine *machine, ui_menu *menu);
void filemanager_menu_populate(running_machine *machine, ui_menu *menu, void *state);
void filemanager_menu_event(running_machine *machine, ui_menu *menu, void *state, const ui_menu_event *event);
void file_selector_menu_populate(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void file_selector_menu_event(running_machine *machine, ui_menu *menu, void *parameter, void *state,
                              const ui_menu_event *event);
void file_create_menu_populate(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void file_create_menu_event(running_machine *machine, ui_menu *menu, void *parameter, void *state,
                            const ui_menu_event *event);
void file_overwrite_confirm_menu_event(running_machine *machine, ui_menu *menu, void *parameter,
                                       const ui_menu_event *event);

// True for the characters a new image name may hold: 0x21-0x7E but
// " * + / : ; < = > ? \ ` |.
bool file_create_char_allowed(uint32_t unichar);

// A box of the text above (direction -1) or below (+1) the menu box.
void filemanager_draw_text_box(const char *text, int direction, float x0, float x1, float y, float line_height);
