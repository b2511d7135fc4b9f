// patternsys.cpp - the emulator program with one test system in its list,
// "patsys" (patternsys.h) at 60 Hz, for runs of the whole program. With
// PATSYS_SIGTERMS=n in the environment the system sends itself n SIGTERMs
// in a row a quarter of an emulated second after its start; with
// PATSYS_FRAME_SECONDS=n its frames last n emulated seconds (1 to 9) and it
// prints the emulated time of its exit. With PATSYS_MENU_ENTER set, the
// start menu (no system named) has Enter pressed at its tenth frame, which
// starts patsys, the first system of the list; the menu shown again (over
// patsys or started anew) prints "patsys: back at the start menu" and ends
// the program with 3.
#include "drux/druxhooks.h"
#include "emu/corehooks.h"
#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/runloop.h"
#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/timer.h"
#include "emu/uimenu.h"
#include "emu/video.h"
#include "lib/util/palette.h"
#include "osd/host/hostwindow.h"
#include "osd/windows/winmain.h"
#include "patternsys.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

void patsys_palette(running_machine *machine, const uint8_t *)
{
	for (uint32_t pen = 0; pen < 16; pen++)
		palette_set_entry_color(machine->palette, pen, patsys_color(pen));
}

uint32_t patsys_update(running_device *, bitmap_t *bitmap, const rectangle *clip)
{
	for (int y = clip->min_y; y <= clip->max_y; y++)
		for (int x = clip->min_x; x <= clip->max_x; x++)
			*bitmap_addr16(bitmap, y, x) = uint16_t(patsys_pen(x, y));
	return 0;
}

TIMER_CALLBACK(patsys_signal_cb)
{
	(void)machine;
	(void)ptr;
	for (int i = 0; i < param; i++)
		raise(SIGTERM);
	// with long frames, the emulated time stays here until the signal's
	// thread has posted its request (a free run would be seconds on by then)
	if (std::getenv("PATSYS_FRAME_SECONDS") != nullptr)
	{
		host_msg msg;
		for (long i = 0; i < 100000000 && !host_peek_message(&msg, false); i++)
			std::this_thread::yield();
	}
}

void patsys_exit(running_machine *machine)
{
	std::printf("patsys: exit at %.2f s\n", attotime_to_double(timer_current_time(machine)));
}

void patsys_start(running_machine *machine)
{
	dac_signed_data_w(machine_find_device(machine, "dac"), PATSYS_DAC_DATA);
	const char *signals = std::getenv("PATSYS_SIGTERMS");
	if (signals != nullptr)
	{
		emu_timer *timer = timer_alloc(machine, patsys_signal_cb, nullptr, __FILE__, __LINE__, "patsys_signal_cb");
		timer_arm_once(timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 4), std::atoi(signals));
	}
	const char *frame = std::getenv("PATSYS_FRAME_SECONDS");
	if (frame != nullptr && std::atoi(frame) >= 1 && std::atoi(frame) <= 9)
	{
		const rectangle visible = { 0, PATSYS_WIDTH - 1, 0, PATSYS_HEIGHT - 1 };
		video_screen_configure(machine->primary_screen, PATSYS_WIDTH, PATSYS_HEIGHT, &visible,
		                       attoseconds_t(std::atoi(frame)) * ATTOSECONDS_PER_SECOND);
		add_exit_callback(machine, patsys_exit);
	}
}

MCONFIG_START(patsys_config)
	MCONFIG_MACHINE_START(patsys_start)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(PATSYS_WIDTH, PATSYS_HEIGHT)
	MCONFIG_SCREEN_VISIBLE_AREA(0, PATSYS_WIDTH - 1, 0, PATSYS_HEIGHT - 1)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(patsys_palette)
	MCONFIG_VIDEO_UPDATE(patsys_update)
	MCONFIG_SPEAKER_STANDARD_STEREO("lspeaker", "rspeaker")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.0)
MCONFIG_END

const game_driver driver_patsys = { "tests/osd/windows/patternsys", "0", "patsys", "Pattern system", "2026",
                                    "Test", patsys_config, nullptr, nullptr, nullptr, nullptr, 0 };

const game_driver *const patsys_list[] = { &driver_patsys, nullptr };

// Enter down at the menu's tenth frame and up two frames on, through SDL's
// queue as a keyboard would give it.
void menu_enter_frame(running_machine *)
{
	static int frames;
	frames++;
	if (frames != 10 && frames != 12)
		return;
	SDL_Event event{};
	event.type = frames == 10 ? SDL_KEYDOWN : SDL_KEYUP;
	event.key.state = frames == 10 ? SDL_PRESSED : SDL_RELEASED;
	event.key.keysym.scancode = SDL_SCANCODE_RETURN;
	event.key.keysym.sym = SDLK_RETURN;
	SDL_PushEvent(&event);
}

void back_at_the_menu()
{
	std::printf("patsys: back at the start menu\n");
	std::fflush(stdout);
	std::_Exit(3);
}

void menu_watch_frame(running_machine *)
{
	if (ui_menu_is_force_game_select())
		back_at_the_menu();
}

void (*chained_postdevice_init)(running_machine *);

void patsys_postdevice_init(running_machine *machine)
{
	if (chained_postdevice_init != nullptr)
		chained_postdevice_init(machine);
	if (std::getenv("PATSYS_MENU_ENTER") == nullptr)
		return;
	if (machine->gamedrv != &empty_driver)
	{
		add_frame_callback(machine, menu_watch_frame);
		return;
	}
	static int menu_starts;
	if (++menu_starts > 1)
		back_at_the_menu();
	add_frame_callback(machine, menu_enter_frame);
}

} // namespace

int main(int argc, char *argv[])
{
	druxhooks_register(&corehooks);
	chained_postdevice_init = corehooks.image_postdevice_init;
	corehooks.image_postdevice_init = patsys_postdevice_init;
	corehooks_set_driver_list(patsys_list);
	return osd_main(argc, argv);
}
