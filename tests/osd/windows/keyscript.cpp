// keyscript.cpp - the emulator program with every system, driven by keys
// through SDL's queue as a keyboard gives them, for runs of the whole
// program. DRUX_KEYS holds steps separated by blanks; one step is taken
// every 8 frames of whichever machine runs (the start menu's included):
//   a word          typed as text
//   <enter> <tab> <esc> <down>  that key pressed, and released 2 frames on
//   <item:Some_Text>  the top menu's item of that text selected ("_" for a
//                   blank), as the cursor keys would
//   <report>        prints what the user sees: "system: <name>" (or
//                   "system: none" in the start menu), "menu: select",
//                   "menu: main", "menu: other" or "menu: none", the
//                   selection menu's refusal as "refusal: <text>" (its line
//                   ends as "|"), and "slot <instance>: <file>" for each
//                   image slot ("(empty)" when none is mounted)
//   <quit>          ends the program the normal way
// A machine started after the script's end ends the program with 3.
#include "drux/druxhooks.h"
#include "drux/image.h"
#include "emu/corehooks.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/runloop.h"
#include "emu/uimenu.h"
#include "emu/uimenus.h"
#include "osd/windows/winmain.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> steps;
size_t next_step;
int frames;
SDL_Keycode held;   // a key pressed by the last step, released 2 frames on

void key(SDL_Keycode sym, bool down)
{
	SDL_Event event{};
	event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
	event.key.keysym.sym = sym;
	SDL_Window *window = SDL_GetKeyboardFocus();
	event.key.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
	SDL_PushEvent(&event);
}

// The program's window: the one with the keyboard focus, else the first.
uint32_t window_id()
{
	if (SDL_Window *focus = SDL_GetKeyboardFocus())
		return SDL_GetWindowID(focus);
	for (uint32_t id = 1; id < 64; id++)
		if (SDL_GetWindowFromID(id) != nullptr)
			return id;
	return 0;
}

void type(const std::string &text)
{
	for (char c : text)
	{
		SDL_Event event{};
		event.type = SDL_TEXTINPUT;
		event.text.windowID = window_id();
		event.text.text[0] = c;
		SDL_PushEvent(&event);
	}
}

void report(running_machine *machine)
{
	std::printf("system: %s\n", machine->gamedrv == &empty_driver ? "none" : machine->gamedrv->name);
	ui_menu *menu = ui_menu_stack_top();
	const char *kind = menu == nullptr                   ? "none"
	                   : menu->handler == menu_select_game ? "select"
	                   : menu->handler == menu_main        ? "main"
	                                                       : "other";
	std::printf("menu: %s\n", kind);
	if (const char *refusal = menu_select_game_refusal(menu))
	{
		std::string line(refusal);
		for (char &c : line)
			if (c == '\n')
				c = '|';
		std::printf("refusal: %s\n", line.c_str());
	}
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (is_image_device(device))
		{
			const char *file = image_filename(device);
			std::printf("slot %s: %s\n", image_device_getinfo(device).instance_name, file != nullptr ? file : "(empty)");
		}
	std::fflush(stdout);
}

void select_item(const std::string &wanted)
{
	std::string text = wanted;
	for (char &c : text)
		if (c == '_')
			c = ' ';
	ui_menu *menu = ui_menu_stack_top();
	for (int i = 0; menu != nullptr && i < menu->numitems; i++)
		if (menu->item[i].text != nullptr && text == menu->item[i].text)
			menu->selected = i;
}

void take_step(running_machine *machine, const std::string &step)
{
	if (step == "<enter>")
		held = SDLK_RETURN;
	else if (step == "<tab>")
		held = SDLK_TAB;
	else if (step == "<esc>")
		held = SDLK_ESCAPE;
	else if (step == "<down>")
		held = SDLK_DOWN;
	else if (step == "<report>")
		report(machine);
	else if (step == "<quit>")
		machine_schedule_program_exit(machine);
	else if (step.rfind("<item:", 0) == 0 && step.back() == '>')
		select_item(step.substr(6, step.size() - 7));
	else
		type(step);
	if (held != 0)
		key(held, true);
}

void script_frame(running_machine *machine)
{
	frames++;
	if (held != 0 && frames % 8 == 2)
	{
		key(held, false);
		held = 0;
	}
	if (frames % 8 == 0 && next_step < steps.size())
		take_step(machine, steps[next_step++]);
}

void (*chained_postdevice_init)(running_machine *);

void script_postdevice_init(running_machine *machine)
{
	if (chained_postdevice_init != nullptr)
		chained_postdevice_init(machine);
	if (next_step >= steps.size())
	{
		std::printf("keyscript: a machine started after the script's end\n");
		std::fflush(stdout);
		std::_Exit(3);
	}
	frames = 0;
	add_frame_callback(machine, script_frame);
}

} // namespace

int main(int argc, char *argv[])
{
	if (const char *keys = std::getenv("DRUX_KEYS"))
	{
		std::istringstream in(keys);
		for (std::string step; in >> step;)
			steps.push_back(step);
	}
	druxhooks_register(&corehooks);
	chained_postdevice_init = corehooks.image_postdevice_init;
	corehooks.image_postdevice_init = script_postdevice_init;
	corehooks_set_driver_list(driver_list);
	return osd_main(argc, argv);
}
