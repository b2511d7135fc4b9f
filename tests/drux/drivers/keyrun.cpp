// keyrun.cpp - the program with every system, and a keyboard played through
// SDL's event queue as a user's keyboard gives it. Run it with SDL's
// offscreen video driver and a window renderer, so that the window reads
// the keys.
//
// KEYRUN_KEYS="frame:what ..." at each frame counted from the system's
// start:
// - "key:Name" presses the key SDL calls Name ("P", "`", "ScrollLock") and
//   lets it go two frames on; a key of one printable character also gives
//   that character as text, as a keyboard does;
// - "text:chars" gives the characters as text alone (the natural keyboard
//   reads them; no key is pressed).
// KEYRUN_END="frame:cpu:start:length" ends the run at that frame and prints
// "keyrun: " and the bytes of that CPU's program space from start, in hex.
#include "drux/druxhooks.h"
#include "emu/corehooks.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/runloop.h"
#include "osd/windows/winmain.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct keyrun_step
{
	int         frame;
	bool        text;   // characters alone
	std::string what;   // the key's name or the characters
};

std::vector<keyrun_step> steps;
int frames;
int end_frame = -1;
std::string end_cpu;
unsigned long end_start, end_length;

uint32_t keyrun_window_id()
{
	for (uint32_t id = 1; id < 64; id++)
		if (SDL_GetWindowFromID(id) != nullptr)
			return id;
	return 0;
}

void keyrun_key(SDL_Scancode scancode, bool down)
{
	SDL_Event event{};
	event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	event.key.windowID = keyrun_window_id();
	event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	event.key.keysym.scancode = scancode;
	event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
	SDL_PushEvent(&event);
}

void keyrun_text(const std::string &text)
{
	SDL_Event event{};
	event.type = SDL_TEXTINPUT;
	event.text.windowID = keyrun_window_id();
	std::snprintf(event.text.text, sizeof(event.text.text), "%s", text.c_str());
	SDL_PushEvent(&event);
}

void keyrun_frame(running_machine *machine)
{
	for (const keyrun_step &step : steps)
	{
		if (step.text)
		{
			// one event a character, as a keyboard gives them
			if (step.frame == frames)
				for (size_t i = 0, n; i < step.what.size(); i += n)
				{
					for (n = 1; i + n < step.what.size() && (step.what[i + n] & 0xc0) == 0x80; n++)
					{
					}
					keyrun_text(step.what.substr(i, n));
				}
			continue;
		}
		const SDL_Scancode scancode = SDL_GetScancodeFromName(step.what.c_str());
		if (step.frame == frames)
		{
			keyrun_key(scancode, true);
			if (step.what.size() == 1 && std::isprint(static_cast<unsigned char>(step.what[0])))
				keyrun_text(std::string(1, char(std::tolower(static_cast<unsigned char>(step.what[0])))));
		}
		else if (step.frame + 2 == frames)
			keyrun_key(scancode, false);
	}
	if (frames == end_frame)
	{
		running_device *cpu = machine_find_device(machine, end_cpu.c_str());
		address_space *space = cpu != nullptr ? device_get_space(cpu, ADDRESS_SPACE_PROGRAM) : nullptr;
		std::printf("keyrun: ");
		for (unsigned long i = 0; space != nullptr && i < end_length; i++)
			std::printf("%02x", space->accessors.read_byte(space, offs_t(end_start + i)));
		std::printf("\n");
		std::fflush(stdout);
		machine_schedule_exit(machine);
	}
	frames++;
}

void (*chained_postdevice_init)(running_machine *);

void keyrun_postdevice_init(running_machine *machine)
{
	if (chained_postdevice_init != nullptr)
		chained_postdevice_init(machine);
	if (machine->gamedrv != &empty_driver)
		add_frame_callback(machine, keyrun_frame);
}

void keyrun_read_environment()
{
	const char *keys = std::getenv("KEYRUN_KEYS");
	std::istringstream in(keys != nullptr ? keys : "");
	for (std::string item; in >> item;)
	{
		const size_t first = item.find(':'), second = item.find(':', first + 1);
		if (first == std::string::npos || second == std::string::npos)
			continue;
		steps.push_back({ std::atoi(item.c_str()), item.compare(first + 1, second - first - 1, "text") == 0,
		                  item.substr(second + 1) });
	}
	const char *end = std::getenv("KEYRUN_END");
	char cpu[64];
	if (end != nullptr && std::sscanf(end, "%d:%63[^:]:%li:%li", &end_frame, cpu, &end_start, &end_length) == 4)
		end_cpu = cpu;
}

} // namespace

int main(int argc, char *argv[])
{
	keyrun_read_environment();
	druxhooks_register(&corehooks);
	chained_postdevice_init = corehooks.image_postdevice_init;
	corehooks.image_postdevice_init = keyrun_postdevice_init;
	corehooks_set_driver_list(driver_list);
	return osd_main(argc, argv);
}
