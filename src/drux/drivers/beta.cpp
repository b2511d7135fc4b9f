// beta.cpp - the Pitronics Beta: a 6502 trainer at 1 MHz with a 6532 RIOT.
// Port B drives a 74145 decoder (bits 0-3: a digit 0-5 or a keypad line
// 6-9), the speaker (bit 4), the two LEDs and the EPROM address clock (bit
// 5), and the EPROM's output and chip enables (bits 6 and 7); port A lights
// the segments of the selected digit, reads its keypad line and carries the
// EPROM's data. The 2 KB EPROM is a cartridge image written back when it is
// unloaded.
//
//   0000-007F RAM   0080-00FF RIOT   (mirrored through 7FFF)
//   8000-87FF ROM   (mirrored through FFFF)
//
// Its files:
//   tests  tests/drux/drivers/test_beta.cpp (ROM of tests/support/betarom.h)
//   bench  bench/bench_smallsys.cpp
#include "drux/drivers/beta.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/riot6532.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/ui.h"
#include "lib/util/corefile.h"

namespace {

// Must stay a power of two, because BETA_EPROM_SIZE - 1 serves as the address mask. It also has to
// agree with the size of the "eprom" region and of the cartridge load, which are written out as
// 0x800 in the ROM set.
const uint32_t BETA_EPROM_SIZE = 0x800;

// The cast is unchecked and relies on the machine configuration allocating a beta_state as its
// driver data.
beta_state *state_of(running_machine *machine) { return static_cast<beta_state *>(machine->driver_data); }

// The one copy of the EPROM contents: the cartridge is loaded into this region, port A reads it,
// programming changes it in place and unloading writes it to the file.
uint8_t *beta_eprom(running_machine *machine) { return memory_region_base(machine, "eprom"); }

// Three sources share port A, and the order of the tests decides between them: a selected keypad
// line, then the EPROM if it is enabled, then an undriven bus that reads FF. Both the decoder
// value and the enables come from the last write to port B.
uint8_t beta_riot_pa_r(running_device *device, uint32_t)
{
	const beta_state &beta = *state_of(device->machine);
	static const char *const lines[4] = { "Q6", "Q7", "Q8", "Q9" };
	// Subtracting 6 turns the decoder output into an index, so 7 gives entry 1, Q7. While a keypad
	// line is selected the EPROM cannot be read; digits 0-5 and the unused values 10-15 fall
	// through to it.
	if (beta.ls145_p >= 6 && beta.ls145_p <= 9)
		return uint8_t(input_port_read(device->machine, lines[beta.ls145_p - 6]));
	// Both enables are active low, so either one being high keeps the EPROM off the bus.
	if (beta.eprom_oe || beta.eprom_ce)
		return 0xff;
	// The address register holds 16 bits but the EPROM decodes 11, so 0FFF addresses byte 07FF.
	const uint16_t addr = beta.eprom_addr & (BETA_EPROM_SIZE - 1);
	const uint8_t data = beta_eprom(device->machine)[addr];
	ui_popup_time(1, "EPROM read %04x = %02x\n", addr, data);
	return data;
}

// Every bit of port B is used as an output, so there is nothing to sample.
uint8_t beta_riot_pb_r(running_device *, uint32_t) { return 0; }

// One write serves two users: the byte is rearranged into display segments and also kept unchanged
// as data for EPROM programming.
void beta_riot_pa_w(running_device *device, uint32_t, uint8_t data)
{
	beta_state &beta = *state_of(device->machine);
	// The segments are wired to the port out of order: port bits 6, 5, 2, 0, 1, 4 and 3 become
	// segment bits 0 to 6, and bit 7 is dropped. For example, 65 has bits 6, 5, 2 and 0 set and
	// gives 0F.
	beta.segment = uint8_t(((data >> 6) & 1) | ((data >> 5) & 1) << 1 | ((data >> 2) & 1) << 2 | (data & 1) << 3 |
	                       ((data >> 1) & 1) << 4 | ((data >> 4) & 1) << 5 | ((data >> 3) & 1) << 6);
	// The display is updated 70 microseconds later and not at once, so the digit shown is the one
	// selected when the timer fires. That lets the program write the segments first and choose the
	// digit through port B just afterwards.
	timer_arm_once(beta.led_refresh_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 70), 0);
	beta.eprom_data = data;
}

// Several actions here depend on an edge, found by comparing the new byte with old_data, the
// previous write.
void beta_riot_pb_w(running_device *device, uint32_t, uint8_t data)
{
	beta_state &beta = *state_of(device->machine);
	beta.ls145_p = data & 0x0f;
	// The speaker level is inverted: a set bit 4 gives level 0.
	speaker_level_w(beta.speaker, (data & 0x10) ? 0 : 1);
	// One port bit drives both LEDs in opposite senses, so exactly one is lit. Since the same bit
	// clocks the EPROM address, the LEDs change while an address is shifted in.
	output_store_value("led0", (data >> 5) & 1);
	output_store_value("led1", ((data >> 5) & 1) ^ 1);

	// On a rising edge of bit 5 one address bit is shifted in, highest first. It comes from bit 3
	// of the previous write, not of this one, so software has to set it up beforehand: writing 08
	// and then 28 turns address 0005 into 000B. Nothing clears the register; eleven clocks push
	// the old address out of the masked range.
	if (!(beta.old_data & 0x20) && (data & 0x20))
		beta.eprom_addr = uint16_t(beta.eprom_addr << 1 | ((beta.old_data >> 3) & 1));

	beta.eprom_oe = (data >> 6) & 1;
	beta.eprom_ce = (data >> 7) & 1;

	// programming clears bits only
	if ((data & 0x40) && !(beta.old_data & 0x80) && (data & 0x80))
	{
		// Programming happens once, on the rising edge of bit 7 while bit 6 is high, so holding
		// bit 7 up does not repeat it. An address bit clocked in by the same write is already
		// included.
		const uint16_t addr = beta.eprom_addr & (BETA_EPROM_SIZE - 1);
		ui_popup_time(1, "EPROM write %04x = %02x\n", addr, beta.eprom_data);
		// F0 programmed with 3C becomes 30, while an erased FF takes the data as it is.
		beta_eprom(device->machine)[addr] &= beta.eprom_data;
	}
	// Must come last, since the edge tests above need the previous byte.
	beta.old_data = data;
}

// Stores the segments under the names digit0 to digit5, which the layout uses. An output keeps its
// value until it is next stored, so the multiplexed digits stay visible between scans. Decoder
// values above 5 are skipped, so that keypad scanning does not disturb the display.
void beta_led_refresh(running_machine *machine, void *, int32_t)
{
	const beta_state &beta = *state_of(machine);
	if (beta.ls145_p <= 5)
		output_store_indexed_value("digit", beta.ls145_p, beta.segment);
}

// The key is active low: a new value of 0 means pressed and asserts reset, and releasing the key
// clears it. The CPU is therefore held in reset for as long as the key is down.
void trigger_reset(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	cpu_queue_input_line(field->port->machine->firstcpu, RESET_LINE, newval ? CLEAR_LINE : ASSERT_LINE);
}

// The EPROM goes back to its file in one step: a failed write keeps the old one.
void beta_eprom_unload(running_device *image)
{
	corefile *file = nullptr;
	file_error err = corefile_open(image_filename(image), FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file);
	if (err == FILERR_NONE)
	{
		// Only a complete write is committed. After a short one the file is closed without a
		// commit, so the partial data does not take the place of the old image.
		if (corefile_write(file, beta_eprom(image->machine), BETA_EPROM_SIZE) == BETA_EPROM_SIZE)
			err = corefile_commit(file);
		else
		{
			corefile_close(file);
			// corefile_write returns a byte count and no error code, so err has to be set by hand
			// or the failure would go unreported.
			err = FILERR_FAILURE;
		}
	}
	if (err != FILERR_NONE)
		logerror("EPROM not saved: %s unchanged\n", image_filename(image));
}

void machine_start_beta(running_machine *machine)
{
	beta_state &beta = *state_of(machine);
	beta.speaker = machine_find_device(machine, "b237");
	beta.led_refresh_timer = timer_alloc(machine, beta_led_refresh, nullptr, __FILE__, __LINE__, "led_refresh");
	// The sizes are written by hand and must match the field widths in beta_state; a field whose
	// type changes needs its size changed here. The speaker and timer pointers are left out
	// because they are set up above at each start and have no meaning in a saved file.
	const struct
	{
		const char *name;
		void *field;
		uint32_t size;
	} items[] = {
		{ "state->eprom_oe", &beta.eprom_oe, 4 },     { "state->eprom_ce", &beta.eprom_ce, 4 },
		{ "state->eprom_addr", &beta.eprom_addr, 2 }, { "state->eprom_data", &beta.eprom_data, 1 },
		{ "state->old_data", &beta.old_data, 1 },     { "state->ls145_p", &beta.ls145_p, 1 },
		{ "state->segment", &beta.segment, 1 },
	};
	for (const auto &item : items)
		state_register_entry(machine, "globals", nullptr, 0, item.name, item.field, item.size, 1, __FILE__, __LINE__);
}

const riot6532_interface beta_riot_interface = { DEVCB_HANDLER(beta_riot_pa_r), DEVCB_HANDLER(beta_riot_pb_r),
	                                             DEVCB_HANDLER(beta_riot_pa_w), DEVCB_HANDLER(beta_riot_pb_w),
	                                             DEVCB_NULL };

} // namespace

// clang-format off
static ADDRESS_MAP_START(beta_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x007f) AM_MIRROR(0x7f00) AM_RAM
	AM_RANGE(0x0080, 0x00ff) AM_MIRROR(0x7f00) AM_DEVREADWRITE("m6532", riot6532_r, riot6532_w)
	AM_RANGE(0x8000, 0x87ff) AM_MIRROR(0x7800) AM_ROM
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(beta)
	PORT_START("Q6")
	KEY(0x01, "A", A) KEY(0x02, "1", 1) KEY(0x04, "4", 4) KEY(0x08, "7", 7) KEY(0x10, "GO", G)
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("Q7")
	KEY(0x01, "0", 0) KEY(0x02, "2", 2) KEY(0x04, "5", 5) KEY(0x08, "8", 8) KEY(0x10, "M", M)
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("Q8")
	KEY(0x01, "B", B) KEY(0x02, "3", 3) KEY(0x04, "6", 6) KEY(0x08, "9", 9) KEY(0x10, "DA", L)
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("Q9")
	KEY(0x01, "C", C) KEY(0x02, "D", D) KEY(0x04, "E", E) KEY(0x08, "F", F) KEY(0x10, "AD", R)
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("SPECIAL")
	KEY(0x01, "RESET", F10) PORT_CHANGED(trigger_reset, nullptr)
	PORT_BIT(0xfe, 0xfe, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef KEY

/* ----- layout ----- */

#define BETA_DIGIT(n, x) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #x "\" y=\"0\" width=\"18\" height=\"24\" /></bezel>\n"
#define BETA_LED(n, x) \
	"\t\t<bezel name=\"led" #n "\" element=\"led\"><bounds x=\"" #x "\" y=\"30\" width=\"8\" height=\"8\" /></bezel>\n"

static const char beta_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<element name=\"led\" defstate=\"0\">\n"
	"\t\t<disk state=\"0\"><color red=\"0.2\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t\t<disk state=\"1\"><color red=\"1.0\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t</element>\n"
	"\t<view name=\"Standard\">\n"
	BETA_DIGIT(0, 0) BETA_DIGIT(1, 20) BETA_DIGIT(2, 40) BETA_DIGIT(3, 60) BETA_DIGIT(4, 80) BETA_DIGIT(5, 100)
	BETA_LED(0, 20) BETA_LED(1, 90)
	"\t</view>\n"
	"</voxalayout>\n";

#undef BETA_LED
#undef BETA_DIGIT

// The memory map mirrors page 0 throughout 0000-7FFF, so the 6502's zero page and its stack in
// page 1 share the same 128 bytes of RAM: 017F is the byte at 007F. The ROM mirror supplies the
// vectors, with FFFC read from 87FC. The tag b237 is looked up by machine_start_beta and m6532 by
// the memory map, so they have to change together.
MCONFIG_START(beta_machine_config)
	MCONFIG_DRIVER_DATA(beta_state::alloc)
	MCONFIG_CPU_ADD("m6502", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, beta_mem)
	MCONFIG_MACHINE_START(machine_start_beta)
	MCONFIG_DEFAULT_LAYOUT(beta_layout)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("b237", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_DEVICE_ADD("m6532", RIOT6532, 1000000)
	MCONFIG_DEVICE_CONFIG(beta_riot_interface)
	MCONFIG_CARTSLOT_ADD("eprom")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_UNLOAD(beta_eprom_unload)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

// clang-format off
ROM_START(beta)
	ROM_REGION(0x10000, "m6502", 0)
	ROM_LOAD("beta.rom", 0x8000, 0x0800, "")
	ROM_REGION(0x800, "eprom", ROMREGION_ERASEFF)
	ROM_CART_LOAD("eprom", 0, 0x800, ROM_FULLSIZE | ROM_NOCLEAR)
ROM_END
// clang-format on

extern const game_driver driver_beta;
// GAME_SUPPORTS_SAVE depends on the list in machine_start_beta, so new state that affects
// emulation has to be registered there. No init function is needed.
const game_driver driver_beta = { "src/drux/drivers/beta.cpp", "0", "beta", "Beta", "1984", "Pitronics",
	                              beta_machine_config, INPUT_PORTS_NAME(beta), nullptr, ROM_NAME(beta), nullptr,
	                              GAME_IMPERFECT_GRAPHICS | GAME_SUPPORTS_SAVE };
