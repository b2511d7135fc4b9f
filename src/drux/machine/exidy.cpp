// exidy.cpp - the Sorcerer's port handlers, start and reset (the system
// ROM at 0000 for 10 us), the UART's cassette interface, the "snp"
// snapshot, the Z80-binary quickload's start and the screen.
#include "drux/drivers/exidy.h"
#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/ay31015.h"
#include "emu/sound/dac.h"
#include "emu/timer.h"

#include <cstring>
#include <vector>

// Runs the machine's input and output around one latch: exidy_fe, written by exidy_fe_w, picks the
// keyboard row, the tape deck, the motors, the tape speed and whether the tape timer runs. That
// timer calls exidy_cassette_tc, which turns the gaps between tape edges into serial bits for the
// UART and the UART's output into tones. machine_start_exidy must come first, as reset uses its
// timer and decks, and reset in turn finds the UART that the ports need.
uint8_t exidy_fe = 0xff;
uint8_t exidy_keyboard_line;
running_device *exidy_uart;
emu_timer *exidy_cassette_timer;
// In order: ticks since the last input edge, the last input level, ticks since the bit being sent
// last changed, the output polarity, and the serial bit being sent.
int32_t exidy_cass_count, exidy_cass_level, exidy_cass_out_count, exidy_cass_out_phase, exidy_cass_so;

namespace {

running_device *cassette1, *cassette2, *centronics, *dac;
const input_port_config *lines[16], *vs_port, *config_port;

// A 28-byte register header and then the full 64 KiB: 28 + 65536.
constexpr int SNAPSHOT_SIZE = 65564;
// 1/19,200 s
const attotime kTick = attotime_make(0, 52083333333333LL);

void reset_done(running_machine *machine, void *, int32_t) { memory_set_bank(machine, "bank1", 0); }

void set_uart_clocks(double hz)
{
	ay31015_set_receiver_clock(exidy_uart, hz);
	ay31015_set_transmitter_clock(exidy_uart, hz);
}

void mute_both()
{
	cassette_change_state(cassette2, CASSETTE_SPEAKER_MUTED, CASSETTE_MASK_SPEAKER);
	cassette_change_state(cassette1, CASSETTE_SPEAKER_MUTED, CASSETTE_MASK_SPEAKER);
}

running_device *deck() { return (exidy_fe & 0x20) ? cassette2 : cassette1; }

void toggle_output(running_device *cass)
{
	exidy_cass_out_phase ^= 1;
	cassette_output(cass, exidy_cass_out_phase ? -1.0 : +1.0);
}

} // anonymous namespace

/* ----- start and reset ----- */

void driver_init_exidy(running_machine *machine)
{
	memory_configure_bank(machine, "bank1", 0, 2, memory_region_base(machine, "maincpu"), 0xe000);
}

void machine_start_exidy(running_machine *machine)
{
	// plain variables: their power-on values for every machine of the run
	exidy_fe = 0xff;
	exidy_keyboard_line = 0;
	exidy_cass_count = exidy_cass_level = exidy_cass_out_count = exidy_cass_out_phase = exidy_cass_so = 0;
	exidy_cassette_timer = timer_alloc(machine, exidy_cassette_tc, nullptr, __FILE__, __LINE__, "exidy_cassette_tc");
	static const char *const names[16] = { "LINE0", "LINE1", "LINE2",  "LINE3",  "LINE4",  "LINE5",  "LINE6",  "LINE7",
		                                    "LINE8", "LINE9", "LINE10", "LINE11", "LINE12", "LINE13", "LINE14", "LINE15" };
	for (int i = 0; i < 16; i++)
		lines[i] = input_port_by_tag(machine, names[i]);
	vs_port = input_port_by_tag(machine, "VS");
	config_port = input_port_by_tag(machine, "CONFIG");
	cassette1 = machine_find_device(machine, "cassette1");
	cassette2 = machine_find_device(machine, "cassette2");
	centronics = machine_find_device(machine, "centronics");
	dac = machine_find_device(machine, "dac");
}

void machine_reset_exidy(running_machine *machine)
{
	exidy_cass_out_count = 0;
	exidy_cass_out_phase = 1;
	exidy_cass_count = 0;
	exidy_uart = machine_find_device(machine, "ay_3_1015");
	// Kept because exidy_fe is cleared before the tests on it. The latch starts at 0xFF, so the
	// first reset after a start also stops both decks and sets the UART clocks.
	const uint8_t old = exidy_fe;
	exidy_keyboard_line = 0;
	exidy_fe = 0;
	if (old & 0xf0)
	{
		mute_both();
		cassette_change_state(cassette1, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
		cassette_change_state(cassette2, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
		timer_arm_once(exidy_cassette_timer, attotime_zero, 0);
		if (old & 0x40)
			set_uart_clocks(4800);
	}
	// Dividing before multiplying keeps the product in range: 10^18 times 10 does not fit a signed
	// 64-bit value. reset_done then puts entry 0 back.
	timer_call_once(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 10), nullptr, 0, reset_done, __FILE__,
	                __LINE__, "exidy_reset");
	memory_set_bank(machine, "bank1", 1);
}

/* ----- ports ----- */

uint8_t exidy_read_ff(address_space *, offs_t) { return 0xff; }

uint8_t exidy_fc_r(address_space *, offs_t)
{
	const uint8_t data = ay31015_get_received_data(exidy_uart);
	// Pin 18 is the chip's data-available reset, active low, so it is pulsed only after the byte
	// has been taken.
	ay31015_set_input_pin(exidy_uart, 18, 0);
	ay31015_set_input_pin(exidy_uart, 18, 1);
	return data;
}

void exidy_fc_w(address_space *, offs_t, uint8_t data) { ay31015_set_transmit_data(exidy_uart, data); }

uint8_t exidy_fd_r(address_space *, offs_t)
{
	// Pin 16 low puts the status word on the output pins, so it must stay low until all five are
	// read. Bits 5 to 7 read as 1: an empty transmitter and nothing else gives 0xE1.
	ay31015_set_input_pin(exidy_uart, 16, 0);
	const uint8_t data = uint8_t(0xe0 | ay31015_get_output_pin(exidy_uart, 22) | ay31015_get_output_pin(exidy_uart, 19) << 1 |
	                             ay31015_get_output_pin(exidy_uart, 15) << 2 | ay31015_get_output_pin(exidy_uart, 14) << 3 |
	                             ay31015_get_output_pin(exidy_uart, 13) << 4);
	ay31015_set_input_pin(exidy_uart, 16, 1);
	return data;
}

void exidy_fd_w(address_space *, offs_t, uint8_t data)
{
	// Pin 34 is the control strobe: it is held low while the five format pins change, and raising
	// it loads them together.
	ay31015_set_input_pin(exidy_uart, 34, 0);
	ay31015_set_input_pin(exidy_uart, 37, data & 0x01);
	ay31015_set_input_pin(exidy_uart, 38, data & 0x02);
	ay31015_set_input_pin(exidy_uart, 36, data & 0x04);
	ay31015_set_input_pin(exidy_uart, 39, data & 0x08);
	ay31015_set_input_pin(exidy_uart, 35, data & 0x10);
	ay31015_set_input_pin(exidy_uart, 34, 1);
}

uint8_t exidy_fe_r(address_space *, offs_t)
{
	const uint32_t keys = lines[exidy_keyboard_line] != nullptr ? input_port_read_direct(lines[exidy_keyboard_line]) : 0xff;
	const uint32_t vs = vs_port != nullptr ? input_port_read_direct(vs_port) : 0;
	return uint8_t(0xc0 | (keys & 0x1f) | ((vs & 1) ? 0 : 0x20));
}

void exidy_fe_w(address_space *, offs_t, uint8_t data)
{
	const uint8_t changed = exidy_fe ^ data;
	exidy_fe = data;
	exidy_keyboard_line = data & 0x0f;
	// A keyboard scan changes only the low nibble and ends here; going on would re-arm the tape
	// timer and upset the spacing of its ticks.
	if (!(changed & 0xf0))
		return;

	// Without a CONFIG port the deck in use is heard. Bit 5 outranks bit 4 here as it does in
	// deck(), so the deck heard is the one being sampled.
	const uint32_t config = config_port != nullptr ? input_port_read_direct(config_port) : 0x08;
	if ((config & 0x08) && (data & 0x30))
	{
		running_device *heard = (data & 0x20) ? cassette2 : cassette1;
		running_device *muted = (data & 0x20) ? cassette1 : cassette2;
		cassette_change_state(muted, CASSETTE_SPEAKER_MUTED, CASSETTE_MASK_SPEAKER);
		cassette_change_state(heard, CASSETTE_SPEAKER_ENABLED, CASSETTE_MASK_SPEAKER);
	}
	else
		mute_both();

	cassette_change_state(cassette1, (data & 0x10) ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
	cassette_change_state(cassette2, (data & 0x20) ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);

	if ((data & 0x30) && !(data & 0x80))
		timer_arm(exidy_cassette_timer, attotime_zero, 0, kTick);
	else
		timer_arm_once(exidy_cassette_timer, attotime_zero, 0);

	// The UART divides its clock by 16, so 19200 gives 1,200 baud and 4800 gives 300.
	if (changed & 0x40)
		set_uart_clocks((data & 0x40) ? 19200 : 4800);
}

uint8_t exidy_ff_r(address_space *, offs_t) { return uint8_t(0x7f | (centronics_busy_r(centronics) ? 0x80 : 0)); }

void exidy_ff_w(address_space *, offs_t, uint8_t data)
{
	switch ((config_port != nullptr ? input_port_read_direct(config_port) : 0) & 0x06)
	{
		case 0x00: dac_data_w(dac, data); break;
		case 0x02:
			centronics_strobe_w(centronics, (data & 0x80) ? 0 : 1);
			centronics_data_w(centronics, 0, data & 0x7f);
			break;
		case 0x04:
			// All eight bits are data here, so the handler makes the strobe pulse itself: high,
			// data, low.
			centronics_strobe_w(centronics, 1);
			centronics_data_w(centronics, 0, data);
			centronics_strobe_w(centronics, 0);
			break;
		default: break;
	}
}

/* ----- cassette: the UART's serial lines as two-tone tape signals ----- */

void exidy_cassette_tc(running_machine *, void *, int32_t)
{
	const int mode = exidy_fe & 0xc0;
	if (mode & 0x80)
		return;
	running_device *cass = deck();
	exidy_cass_count++;
	const int32_t level = cassette_input(cass) > 0.02 ? 1 : 0;

	if (mode == 0x00)
	{
		// 300 baud: a 1 is 2,400 Hz (edges 4 ticks apart), a 0 1,200 Hz
		if (level != exidy_cass_level)
		{
			exidy_cass_level = level;
			const int32_t n = exidy_cass_count;
			exidy_cass_count = 0;
			// n is the ticks since the last edge: 4 is below 6 and gives 1, 8 gives 0. A gap over
			// 32 is silence rather than a tone, and the line goes to 1.
			ay31015_set_input_pin(exidy_uart, 20, (n >= 6 && n <= 32) ? 0 : 1);
		}
		const int32_t k = ++exidy_cass_out_count;
		// A 300-baud bit lasts 64 ticks, so looking every 32 finds a change within half a bit. 32
		// is a multiple of both 4 and 8, so the switch falls where either tone has an edge.
		if (k % 32 == 0)
		{
			const int32_t s = ay31015_get_output_pin(exidy_uart, 25);
			if (s != exidy_cass_so)
			{
				exidy_cass_so = s;
				exidy_cass_out_count = 0;
				toggle_output(cass);
				return;
			}
		}
		if ((k % 4 == 0 && exidy_cass_so) || (k % 8 == 0 && !exidy_cass_so))
			toggle_output(cass);
		return;
	}

	// 1,200 baud: a 1 is 1,200 Hz (edges 8 ticks apart), a 0 600 Hz
	if (level != exidy_cass_level)
	{
		const int32_t n = exidy_cass_count;
		// Here 8 ticks give 1 and 16 give 0. A bit lasts only 16 ticks, so a 0 cannot wait for its
		// edge: the branch below drops the line once 10 ticks pass without one.
		ay31015_set_input_pin(exidy_uart, 20, (n >= 10 && n <= 32) ? 0 : 1);
		exidy_cass_count = 0;
		exidy_cass_level = level;
	}
	else if (exidy_cass_count == 10)
		ay31015_set_input_pin(exidy_uart, 20, 0);
	const int32_t k = ++exidy_cass_out_count;
	// 8 ticks are half a bit and the shortest edge gap, so nothing happens between. A 1 toggles at
	// each of these steps, a 0 at every second one.
	if (k % 8 != 0)
		return;
	const int32_t s = ay31015_get_output_pin(exidy_uart, 25);
	if (s != exidy_cass_so)
	{
		exidy_cass_so = s;
		exidy_cass_out_count = 0;
		toggle_output(cass);
	}
	else if (s || k % 16 == 0)
		toggle_output(cass);
}

/* ----- snapshot and quickload ----- */

int snapshot_load_exidy(running_device *image, const char *, int file_size)
{
	static const char wrong_size[] = "Snapshot must be 65564 bytes";
	std::vector<uint8_t> data(SNAPSHOT_SIZE);
	// The machine is untouched until the whole file has been read, so a bad one leaves it as it
	// was.
	if (file_size != SNAPSHOT_SIZE || image_file_read(image, data.data(), SNAPSHOT_SIZE) != SNAPSHOT_SIZE)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, wrong_size);
		image_message(image, "%s", wrong_size);
		return 1;
	}
	running_machine *machine = image->machine;
	std::memcpy(memory_region_base(machine, "maincpu"), data.data() + 28, 0x10000);

	const uint8_t *h = data.data();
	auto word = [h](int at) { return uint64_t(h[at] | (h[at + 1] << 8)); };
	running_device *cpu = machine_find_device(machine, "maincpu");
	auto set = [cpu](int reg, uint64_t value) { cpu_write_register(cpu, CPUINFO_REGISTER + reg, value); };
	set(Z80_I, h[0]);
	set(Z80_HL2, word(1));
	set(Z80_DE2, word(3));
	set(Z80_BC2, word(5));
	set(Z80_AF2, word(7));
	set(Z80_HL, word(9));
	set(Z80_DE, word(11));
	set(Z80_BC, word(13));
	set(Z80_IY, word(15));
	set(Z80_IX, word(17));
	set(Z80_IFF1, (h[19] >> 1) & 1);
	set(Z80_IFF2, (h[19] >> 2) & 1);
	set(Z80_R, h[20]);
	set(Z80_AF, word(21));
	set(Z80_SP, word(23));
	set(Z80_IM, h[25]);
	set(Z80_PC, word(26));
	return 0;
}

void quickload_execute_exidy(running_machine *machine, int start_address, int end_address, int execute_address,
                             int autorun)
{
	running_device *cpu = machine_find_device(machine, "maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	auto poke = [space](offs_t a, uint8_t d) { memory_write_byte_8le(space, a, d); };
	auto poke16 = [&](offs_t a, int v) {
		poke(a, uint8_t(v));
		poke(a + 1, uint8_t(v >> 8));
	};
	auto set_pc = [cpu](int pc) { cpu_write_register(cpu, CPUINFO_REGISTER + Z80_PC, uint64_t(pc & 0xffff)); };

	// a ROM PAC program needs the ROM PAC's signature
	if (execute_address >= 0xc000 && execute_address <= 0xdfff && memory_read_byte_8le(space, 0xdffa) != 0xc3)
		return;
	if (execute_address == 0xc858 || start_address == 0x01d5)
	{
		// CALL C426; LD HL,01D4; LD (HL),0; JP C689
		static const uint8_t stub[11] = { 0xcd, 0x26, 0xc4, 0x21, 0xd4, 0x01, 0x36, 0x00, 0xc3, 0x89, 0xc6 };
		for (int i = 0; i < 11; i++)
			poke(offs_t(0xf01f + i), stub[i]);
		// 0xF028 is the operand of the stub's last JP, 9 bytes in, so these pokes must follow the
		// copy. Address C858 keeps the target C689, another goes straight to its own, and without
		// autorun the jump goes to C3DD.
		if (autorun)
		{
			poke16(0x01b7, end_address);
			if (execute_address != 0xc858)
				poke16(0xf028, execute_address);
		}
		else
		{
			poke16(0xf028, 0xc3dd);
			poke16(0x01b7, end_address);
		}
		set_pc(0xf01f);
	}
	else if (autorun)
		set_pc(execute_address);
}

/* ----- screen: 30 rows of 64 characters from F080 ----- */

uint32_t video_update_exidy(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *mem = memory_region_base(screen->machine, "maincpu");
	for (int row = 0; row < 30; row++)
	{
		const uint8_t *codes = mem + 0xf080 + 64 * row;
		for (int y = 0; y < 8; y++)
		{
			uint16_t *dst = bitmap_addr16(bitmap, 8 * row + y, 0);
			for (int c = 0; c < 64; c++)
			{
				const uint8_t glyph = mem[0xf800 | (codes[c] << 3) | y];
				for (int b = 0; b < 8; b++)
					*dst++ = uint16_t((glyph >> (7 - b)) & 1);
			}
		}
	}
	return 0;
}
