// stopthie.cpp - the Stop Thief handheld: a TMS0980 running its internal
// ROM, its K inputs, O and R outputs traced to the log; no display, keys or
// sound are connected.
//
// Its files:
//   tests  tests/drux/drivers/test_stopthie.cpp
#include "emu/cpu/tms0980/tms0980.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/romload.h"

#include <cstdio>

namespace {

// The program reads K and writes O and R in its loop: each line is said the
// first time, not at every instruction; each machine's start clears them.
struct
{
	log_once k;
	log_once_texts o, r;
} said;

void stopthie_machine_start(running_machine *)
{
	said = {};
}

void log_text_once(log_once_texts &once, const char *text)
{
	if (log_once_text_first(once, text))
		logerror("%s", text);
}

uint8_t stopthie_read_k(running_device *, offs_t)
{
	logerror_once(said.k, 0, "stopthie_read_k\n");
	return 0xff;
}

void stopthie_write_o(running_device *, offs_t, uint16_t data, uint16_t)
{
	char text[48];
	std::snprintf(text, sizeof(text), "stopthie_write_o: write %02x\n", unsigned(data & 0xffff));
	log_text_once(said.o, text);
}

void stopthie_write_r(running_device *, offs_t, uint16_t data, uint16_t)
{
	char text[48];
	std::snprintf(text, sizeof(text), "stopthie_write_r: write %04x\n", unsigned(data & 0xffff));
	log_text_once(said.r, text);
}

// Values 1-20 give outputs 1-20; any other value finds no entry (output 0).
const tms0980_board_config stopthie_tms0980_config = {
	{ { 1, 1 },   { 2, 2 },   { 3, 3 },   { 4, 4 },   { 5, 5 },   { 6, 6 },   { 7, 7 },
	  { 8, 8 },   { 9, 9 },   { 10, 10 }, { 11, 11 }, { 12, 12 }, { 13, 13 }, { 14, 14 },
	  { 15, 15 }, { 16, 16 }, { 17, 17 }, { 18, 18 }, { 19, 19 }, { 20, 20 } },
	stopthie_read_k,
	stopthie_write_o,
	stopthie_write_r
};

} // namespace

static const char stopthie_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"background\">\n"
	"\t\t<rect><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" />"
	"<color red=\"0.0\" green=\"0.0\" blue=\"0.0\" /></rect>\n"
	"\t</element>\n"
	"\t<view name=\"Default\">\n"
	"\t\t<bezel element=\"background\"><bounds left=\"0\" top=\"0\" right=\"200\" bottom=\"200\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";

// clang-format off
INPUT_PORTS_START(stopthie)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(stopthie_machine_config)
	MCONFIG_CPU_ADD("maincpu", tms0980_get_info, 5000000)
	MCONFIG_DEVICE_CONFIG(stopthie_tms0980_config)
	MCONFIG_MACHINE_START(stopthie_machine_start)
	MCONFIG_DEFAULT_LAYOUT(stopthie_layout)
MCONFIG_END

// clang-format off
ROM_START(stopthie)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("stopthie.bin", 0x0000, 0x1000, CRC(49ef83ad) BAD_DUMP)
ROM_END
// clang-format on

extern const game_driver driver_stopthie;
const game_driver driver_stopthie = { "src/drux/drivers/stopthie.cpp", "0", "stopthie", "Stop Thief", "1979",
	                                  "Parker Brothers", stopthie_machine_config, INPUT_PORTS_NAME(stopthie), nullptr,
	                                  ROM_NAME(stopthie), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
