// keyscript.cpp - the emulator program with every system, driven by keys
// through SDL's queue as a keyboard gives them, for runs of the whole
// program. DRUX_KEYS holds steps separated by blanks; one step is taken
// every 8 frames of whichever machine runs (the start menu's included):
//   a word          typed as text
//   <enter> <tab> <esc> <down>  that key pressed, and released 2 frames on
//   <item:Some_Text>  the top menu's item of that text selected ("_" for a
//                   blank), as the cursor keys would
//   <key:Name>      the key of that SDL name ("F10", "`", "ScrollLock")
//                   pressed, with its character as a keyboard gives it, and
//                   released 6 frames on, as a hand does; "Shift-Name"
//                   holds Left Shift with it (and gives no character)
//   <command:N>     the menu bar's command N sent to the first window, as
//                   choosing its item does
//   <items>         prints "item: <text> <subtext>" for each item of the top
//                   menu
//   <title:N>       a click (press, then release 2 frames on) on the title N
//                   of the first window's menu bar
//   <peek:ADDR:N>   prints "peek ADDR: " and N bytes (hex) of the first CPU's
//                   program space from ADDR (hex)
//   <report>        prints what the user sees: "system: <name>" (or
//                   "system: none" in the start menu), "menu: select",
//                   "menu: main", "menu: other" or "menu: none", the
//                   selection menu's refusal as "refusal: <text>" (its line
//                   ends as "|"), and "slot <instance>: <file>" for each
//                   image slot ("(empty)" when none is mounted), then
//                   "bar: none", "bar: closed" or "bar: open" for the first
//                   window's menu bar and "cursor: hidden" or "cursor: shown"
//   <quit>          ends the program the normal way
// Steps joined by "+" are taken in the same frame (a menu that opens stops
// the frames until it closes, so the keys that close it come with it).
// A machine started after the script's end ends the program with 3.
#include "drux/druxhooks.h"
#include "drux/image.h"
#include "emu/corehooks.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/runloop.h"
#include "emu/uimenu.h"
#include "emu/uimenus.h"
#include "emu/memory.h"
#include "osd/host/hostmenu.h"
#include "osd/windows/window.h"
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
std::vector<SDL_Keycode> held;        // keys pressed by the last step, released 2 frames on
std::vector<SDL_Keycode> held_long;   // released 6 frames on (<key:Name>)
int clicked_x = -1, clicked_y;   // a button pressed by the last step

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

void key(SDL_Keycode sym, bool down)
{
	SDL_Event event{};
	event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
	event.key.keysym.sym = sym;
	event.key.windowID = window_id();
	SDL_PushEvent(&event);
}


void button(int x, int y, bool down)
{
	SDL_Event event{};
	event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
	event.button.windowID = window_id();
	event.button.button = SDL_BUTTON_LEFT;
	event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
	event.button.clicks = 1;
	event.button.x = x;
	event.button.y = y;
	SDL_PushEvent(&event);
}

host_hwnd *first_window()
{
	return window_list != nullptr ? window_list->hwnd.load() : nullptr;
}

void click_title(int title)
{
	host_rect rect;
	if (first_window() == nullptr || !host_menu_bar_title_rect(first_window(), title, &rect))
		return;
	clicked_x = (rect.left + rect.right) / 2;
	clicked_y = (rect.top + rect.bottom) / 2;
	button(clicked_x, clicked_y, true);
}

void peek(running_machine *machine, const std::string &args)
{
	const size_t colon = args.find(':');
	const offs_t address = offs_t(std::strtoul(args.substr(0, colon).c_str(), nullptr, 16));
	const int count = colon == std::string::npos ? 1 : std::atoi(args.c_str() + colon + 1);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	std::printf("peek %04X:", unsigned(address));
	for (int i = 0; i < count && space != nullptr; i++)
		std::printf(" %02X", memory_read_byte_8le(space, address + offs_t(i)));
	std::printf("\n");
	std::fflush(stdout);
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
	host_hwnd *hwnd = first_window();
	std::printf("bar: %s\n", hwnd == nullptr || host_menu_bar_get(hwnd) == nullptr ? "none"
	                         : host_menu_bar_is_open(hwnd)                         ? "open"
	                                                                               : "closed");
	std::printf("cursor: %s\n", SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE ? "hidden" : "shown");
	std::fflush(stdout);
}

void print_items()
{
	ui_menu *menu = ui_menu_stack_top();
	for (int i = 0; menu != nullptr && i + 1 < menu->numitems; i++)
		std::printf("item: %s %s\n", menu->item[i].text != nullptr ? menu->item[i].text : "",
		            menu->item[i].subtext != nullptr ? menu->item[i].subtext : "");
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
	const size_t plus = step.find(">+<");
	if (plus != std::string::npos)
	{
		take_step(machine, step.substr(0, plus + 1));
		take_step(machine, step.substr(plus + 2));
		return;
	}
	SDL_Keycode pressed = 0;
	if (step == "<enter>")
		pressed = SDLK_RETURN;
	else if (step == "<tab>")
		pressed = SDLK_TAB;
	else if (step == "<esc>")
		pressed = SDLK_ESCAPE;
	else if (step == "<down>")
		pressed = SDLK_DOWN;
	else if (step == "<report>")
		report(machine);
	else if (step == "<quit>")
		machine_schedule_program_exit(machine);
	else if (step.rfind("<item:", 0) == 0 && step.back() == '>')
		select_item(step.substr(6, step.size() - 7));
	else if (step == "<items>")
		print_items();
	else if (step.rfind("<command:", 0) == 0 && step.back() == '>')
	{
		if (first_window() != nullptr)
			host_post_message(first_window(), HOST_WM_COMMAND, uintptr_t(std::atoi(step.c_str() + 9)), 0);
	}
	else if (step.rfind("<key:Shift-", 0) == 0 && step.back() == '>')
	{
		key(SDLK_LSHIFT, true);
		held_long.push_back(SDLK_LSHIFT);
		pressed = SDL_GetKeyFromName(step.substr(11, step.size() - 12).c_str());
	}
	else if (step.rfind("<key:", 0) == 0 && step.back() == '>')
		pressed = SDL_GetKeyFromName(step.substr(5, step.size() - 6).c_str());
	else if (step.rfind("<title:", 0) == 0 && step.back() == '>')
		click_title(std::atoi(step.c_str() + 7));
	else if (step.rfind("<peek:", 0) == 0 && step.back() == '>')
		peek(machine, step.substr(6, step.size() - 7));
	else
		type(step);
	if (pressed != 0)
	{
		key(pressed, true);
		(step.rfind("<key:", 0) == 0 ? held_long : held).push_back(pressed);
		if (step.rfind("<key:", 0) == 0 && step.rfind("<key:Shift-", 0) != 0 && pressed > 32 && pressed < 127)
			type(std::string(1, char(pressed)));
	}
}

void script_frame(running_machine *machine)
{
	frames++;
	for (std::vector<SDL_Keycode> *keys : { &held, &held_long })
		if (!keys->empty() && frames % 8 == (keys == &held ? 2 : 6))
		{
			for (SDL_Keycode sym : *keys)
				key(sym, false);
			keys->clear();
		}
	if (clicked_x >= 0 && frames % 8 == 2)
	{
		button(clicked_x, clicked_y, false);
		clicked_x = -1;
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
