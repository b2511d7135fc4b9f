// uimenus.h - the built-in menus behind the main menu, and the
// system-selection menu. Each is a menu handler of the menu engine: it
// populates its menu when empty, processes it, reacts to the event and
// resets the menu after a change so that the texts are rebuilt.
#pragma once

#include "emu/uimenu.h"

struct game_driver;

void menu_main(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_input_groups(running_machine *machine, ui_menu *menu, void *parameter, void *state);
// The parameter is the input group + 1.
void menu_input_general(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_input_specific(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_settings_dip_switches(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_settings_driver_config(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_settings_categories(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_analog(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_bookkeeping(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_system_info(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_video_targets(running_machine *machine, ui_menu *menu, void *parameter, void *state);
// The parameter is a render target, or null for the first.
void menu_video_options(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_crosshair(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_keyboard_mode(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_memory_card(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_cheat(running_machine *machine, ui_menu *menu, void *parameter, void *state);

// The system-selection menu; the parameter is the initial search text or null.
void menu_select_game(running_machine *machine, ui_menu *menu, void *parameter, void *state);
void menu_select_game_custom_render(running_machine *machine, ui_menu *menu, void *state, void *selectedref,
                                    float top, float bottom, float x1, float y1, float x2, float y2);
// strcmp of the short names of two drivers (given by pointers to them).
int menu_select_game_driver_compare(const void *elem1, const void *elem2);
// The refusal the selection menu shows for the system chosen last, or null.
const char *menu_select_game_refusal(const ui_menu *menu);
