// adam.cpp - the Adam's memory map controller, controllers, keyboard scan
// and the control blocks through which software reaches the keyboard,
// printer and disk drives.
//
// Software fills a device control block (DCB) in upper internal RAM and
// writes a command into its first byte; every write at or above the PCB is
// checked here and a command is carried out inside the write, so the next
// poll of the byte sees the status.
#include "drux/drivers/adam.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/coleco.h"
#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "emu/video/tms9928a.h"

#include <cstring>

namespace {

// The two fields of the memory map register, each 0 to 3: lower picks what 0x0000-0x7FFF shows,
// upper what 0x8000-0xFFFF shows. adam_set_memory_banks must run after either changes, or the bank
// pointers go stale.
uint32_t adam_lower_memory;
uint32_t adam_upper_memory;
uint8_t adam_net_data;
uint16_t adam_pcb;
uint32_t adam_joy_mode;       // 0 keypad, 1 joystick; kept over a reset
int32_t adam_joy_stat[2];     // -1, 0, +1 for controllers 1 and 2
uint32_t adam_last_nmi_state;

struct keyboard_buffer
{
	int     count;
	uint8_t codes[15];   // oldest first
};
keyboard_buffer adam_keyboard_buffer;
// One counter per character code: 0 means the code may be queued now; a non-zero counter climbs by
// one each scan until it wraps to 0.
uint8_t adam_key_repeat[256];

// DCB layout and status values.
constexpr int PCB_LENGTH = 4;
// With the PCB at 0xFEC0 the first block lies at 0xFEC4 and the fifteenth at 0xFEC4 + 14 * 21 =
// 0xFFEA, ending at 0xFFFE, just inside 64 KB.
constexpr int DCB_LENGTH = 21;
// Each status has bit 7 set, which keeps it distinct from the command numbers 0 to 4 that share
// its byte.
constexpr uint8_t STATUS_DONE = 0x80;
constexpr uint8_t STATUS_NO_DISK = 0x83;
constexpr uint8_t STATUS_REFUSED = 0x85;
constexpr uint8_t STATUS_NO_KEY = 0x8c;
constexpr uint8_t STATUS_UNSUPPORTED = 0x9b;
constexpr int DEVICE_KEYBOARD = 1;
constexpr int DEVICE_PRINTER = 2;

uint8_t *region(running_machine *machine)
{
	return memory_region_base(machine, "maincpu");
}

/* ----- memory map ----- */

void set_read_banks(running_machine *machine, uint32_t b1, uint32_t b2, uint32_t b3, uint32_t b4)
{
	uint8_t *base = region(machine);
	memory_set_bankptr(machine, "bank1", base + b1);
	memory_set_bankptr(machine, "bank2", base + b2);
	memory_set_bankptr(machine, "bank3", base + b3);
	memory_set_bankptr(machine, "bank4", base + b4);
}

void set_write_banks(running_machine *machine, uint32_t b6, uint32_t b7, uint32_t b8, uint32_t b9)
{
	uint8_t *base = region(machine);
	memory_set_bankptr(machine, "bank6", base + b6);
	memory_set_bankptr(machine, "bank7", base + b7);
	memory_set_bankptr(machine, "bank8", base + b8);
	memory_set_bankptr(machine, "bank9", base + b9);
}

// The lower ROM of setting 0: the word processor, or the EOS when AdamNet bit 1 is set.
void set_lower_rom(running_machine *machine, bool eos)
{
	const uint32_t rom = eos ? ADAM_EOS_BANK : ADAM_WP_ROM;
	set_read_banks(machine, rom, rom + 0x2000, rom + 0x4000, rom + 0x6000);
	// All four write windows share the same sink, so writes under the ROM land there and leave the
	// ROM image intact.
	set_write_banks(machine, ADAM_WRITE_SINK, ADAM_WRITE_SINK, ADAM_WRITE_SINK, ADAM_WRITE_SINK);
}

// Reads go through banks 1 to 5 and writes below 0x8000 through banks 6 to 9. Writes above have no
// bank: adam_common_writes_w routes them by adam_upper_memory.
void adam_set_memory_banks(running_machine *machine)
{
	switch (adam_lower_memory)
	{
		case 0:
			set_lower_rom(machine, (adam_net_data & 0x02) != 0);
			break;
		case 1:
			set_read_banks(machine, 0x00000, 0x02000, 0x04000, 0x06000);
			set_write_banks(machine, 0x00000, 0x02000, 0x04000, 0x06000);
			break;
		case 2:
			set_read_banks(machine, 0x10000, 0x12000, 0x14000, 0x16000);
			set_write_banks(machine, 0x10000, 0x12000, 0x14000, 0x16000);
			break;
		default:
			set_read_banks(machine, ADAM_OS7_ROM, 0x02000, 0x04000, 0x06000);
			set_write_banks(machine, ADAM_WRITE_SINK, 0x02000, 0x04000, 0x06000);
			break;
	}
	static const uint32_t upper_bank[4] = { 0x08000, 0, 0x18000, ADAM_CART };
	if (adam_upper_memory != 1)
		memory_set_bankptr(machine, "bank5", region(machine) + upper_bank[adam_upper_memory]);
}

/* ----- control blocks ----- */

void adam_reset_pcb(running_machine *machine)
{
	uint8_t *ram = region(machine);
	ram[adam_pcb] = 1;
	// Block k gets the number k + 1 in its first byte, so 1 to 15 in order. These stores go
	// straight to RAM, past adam_check_control_blocks, and so start no command.
	for (int k = 0; k < 15; k++)
		ram[(adam_pcb + PCB_LENGTH + DCB_LENGTH * k) & 0xffff] = uint8_t(k + 1);
}

uint8_t take_key()
{
	if (adam_keyboard_buffer.count == 0)
		return 0;
	const uint8_t code = adam_keyboard_buffer.codes[0];
	adam_keyboard_buffer.count--;
	// count has already dropped, so a full queue moves 14 codes down; source and destination
	// overlap, hence memmove.
	std::memmove(adam_keyboard_buffer.codes, adam_keyboard_buffer.codes + 1, size_t(adam_keyboard_buffer.count));
	return code;
}

// Reads block n (two 512-byte logical sectors, interleaved on the track)
// to internal RAM at b; addresses past FFFFh run on into the expansion RAM.
void read_block(running_machine *machine, running_device *drive, uint32_t n, uint32_t b)
{
	static const int position[8] = { 0, 5, 2, 7, 4, 1, 6, 3 };
	for (uint32_t j = 0; j < 2; j++)
	{
		// 64 bits because doubling a 32-bit block number can overflow. Block 5 gives s = 10 and
		// 11: track 1, table entries 2 and 3, and so positions 2 and 7.
		const uint64_t s = 2 * uint64_t(n) + j;
		const int target = s / 8 > 82 ? 82 : int(s / 8);
		// Steps one track at a time. Track 0 to 82 takes 82 steps, so the guard only matters if
		// the drive never reaches the target.
		for (int guard = 0; guard < 83 && floppy_drive_get_current_track(drive) != target; guard++)
			floppy_drive_seek(drive, floppy_drive_get_current_track(drive) < target ? 1 : -1);
		floppy_drive_read_sector_data(drive, 0, position[s & 7], region(machine) + b + 512 * j, 512);
	}
}

void dcb_command(running_machine *machine, uint32_t a, uint8_t d)
{
	// Offsets used: 0 command and status, 1-2 buffer address and 5-8 block number, both low byte
	// first, 9 and 16 the device number, 17-20 results.
	uint8_t *dcb = region(machine) + a;
	// Byte 9 supplies the upper part and the low nibble of byte 16 the lower: 0 and 4 give device
	// 4, the first drive. Devices 4 to 7 map to drives 0 to 3.
	const int device = 16 * dcb[9] + (dcb[16] & 0x0f);
	const uint32_t buffer = dcb[1] | (uint32_t(dcb[2]) << 8);
	running_device *drive = device >= 4 && device <= 7 ? floppy_get_device(machine, device - 4) : nullptr;
	const bool disk = drive != nullptr && floppy_drive_image_present(drive);
	// Refreshed on each command for a drive: the upper nibble is kept and the lower becomes 0 with
	// a disk in, 3 without.
	if (drive != nullptr)
		dcb[20] = uint8_t((dcb[20] & 0xf0) | (disk ? 0 : 3));

	switch (d)
	{
		case 0:
			if (drive != nullptr)
				dcb[0] = STATUS_DONE;
			break;
		case 1:
			if (device == DEVICE_KEYBOARD || device == DEVICE_PRINTER)
			{
				dcb[0] = STATUS_DONE;
				dcb[19] = 1;
			}
			else if (drive != nullptr && disk)
			{
				dcb[0] = STATUS_DONE;
				dcb[17] = 0;
				dcb[18] = 4;
			}
			else
				dcb[0] = drive != nullptr ? STATUS_NO_DISK : STATUS_UNSUPPORTED;
			break;
		case 2:
			dcb[0] = STATUS_DONE;   // nothing is transferred
			break;
		case 3:
			dcb[0] = device == DEVICE_PRINTER ? STATUS_DONE : STATUS_REFUSED;
			break;
		case 4:
			if (device == DEVICE_KEYBOARD)
			{
				const uint8_t code = take_key();
				if (code != 0)
				{
					region(machine)[buffer] = code;
					dcb[0] = STATUS_DONE;
				}
				else
					dcb[0] = STATUS_NO_KEY;
			}
			else if (drive != nullptr)
			{
				if (disk)
				{
					const uint32_t n = dcb[5] | (uint32_t(dcb[6]) << 8) | (uint32_t(dcb[7]) << 16) | (uint32_t(dcb[8]) << 24);
					read_block(machine, drive, n, buffer);
					dcb[20] |= 6;
					dcb[0] = STATUS_DONE;
				}
			}
			else
				dcb[0] = STATUS_UNSUPPORTED;
			break;
		default:
			dcb[0] = STATUS_UNSUPPORTED;
			break;
	}
}

void adam_check_control_blocks(running_machine *machine, uint32_t a, uint8_t d)
{
	if (a < adam_pcb)
		return;
	uint8_t *ram = region(machine);
	if (a == adam_pcb)
	{
		if (d == 1 || d == 2)
			ram[a] = uint8_t(0x80 + d);
		else if (d == 3)
		{
			ram[a] = 0x83;
			logerror("Request to relocate adam_pcb from %04Xh to %04Xh... not implemented... but returns OK\n",
			         adam_pcb, ram[adam_pcb + 1] | (ram[adam_pcb + 2] << 8));
		}
	}
	// Byte 3 of the PCB holds the number of blocks to search. Only a write to the first byte of a
	// block starts a command; filling in its other bytes does not.
	for (uint32_t k = 0; k < ram[adam_pcb + 3]; k++)
		if (a == adam_pcb + PCB_LENGTH + DCB_LENGTH * k)
			dcb_command(machine, a, d);
}

/* ----- keyboard ----- */

enum modifier_state
{
	PLAIN,
	SHIFTED,
	CONTROL,
	CONTROL_SHIFTED
};

constexpr int NONE = -1;

// A key's codes in the plain, shifted and control states.
struct key_codes
{
	uint8_t row, bit;
	int16_t plain, shifted, control;
};

const key_codes adam_keys[] = {
	{ 0, 0, 27, 27, 27 },
	{ 0, 1, 'a', 'A', 1 }, { 0, 2, 'b', 'B', 2 }, { 0, 3, 'c', 'C', 3 }, { 0, 4, 'd', 'D', 4 },
	{ 0, 5, 'e', 'E', 5 }, { 0, 6, 'f', 'F', 6 }, { 0, 7, 'g', 'G', 7 },
	{ 1, 0, 'h', 'H', 8 }, { 1, 1, 'i', 'I', 9 }, { 1, 2, 'j', 'J', 10 }, { 1, 3, 'k', 'K', 11 },
	{ 1, 4, 'l', 'L', 12 }, { 1, 5, 'm', 'M', 13 }, { 1, 6, 'n', 'N', 14 }, { 1, 7, 'o', 'O', 15 },
	{ 2, 0, 'p', 'P', 16 }, { 2, 1, 'q', 'Q', 17 }, { 2, 2, 'r', 'R', 18 }, { 2, 3, 's', 'S', 19 },
	{ 2, 4, 't', 'T', 20 }, { 2, 5, 'u', 'U', 21 }, { 2, 6, 'v', 'V', 22 }, { 2, 7, 'w', 'W', 23 },
	{ 3, 0, 'x', 'X', 24 }, { 3, 1, 'y', 'Y', 25 }, { 3, 2, 'z', 'Z', 26 }, { 3, 3, ']', '}', 29 },
	{ 3, 4, '\\', '|', 28 }, { 3, 5, '^', '~', 30 }, { 3, 6, '-', '`', NONE }, { 3, 7, ';', ':', NONE },
	{ 4, 0, '0', ')', NONE }, { 4, 1, '1', '!', NONE }, { 4, 2, '2', '@', 0 }, { 4, 3, '3', '#', NONE },
	{ 4, 4, '4', '$', NONE }, { 4, 5, '5', '%', NONE }, { 4, 6, '6', '_', 31 }, { 4, 7, '7', '&', NONE },
	{ 5, 0, '8', '*', NONE }, { 5, 1, '9', '(', NONE }, { 5, 2, '\'', '"', NONE }, { 5, 3, '+', '=', NONE },
	{ 5, 4, ',', '<', NONE }, { 5, 5, '.', '>', NONE }, { 5, 6, '/', '?', NONE }, { 5, 7, '[', '{', 27 },
	{ 6, 0, 129, 137, 129 }, { 6, 1, 130, 138, 130 }, { 6, 2, 131, 139, 131 }, { 6, 3, 132, 140, 132 },
	{ 6, 4, 133, 141, 133 }, { 6, 5, 134, 142, 134 }, { 6, 6, ' ', NONE, NONE }, { 6, 7, 13, 13, 13 },
	{ 7, 0, 144, 152, 144 }, { 7, 1, 145, 153, 145 }, { 7, 2, 146, 154, 146 }, { 7, 3, 147, 155, 147 },
	{ 7, 4, 148, 156, 148 }, { 7, 5, 149, 157, 149 }, { 7, 6, 150, 158, 150 }, { 7, 7, 151, 159, 151 },
	{ 7, 7, NONE, NONE, 127 },   // Delete with Control also gives 127
	{ 8, 0, 128, NONE, 128 },    // Home
	{ 8, 1, 160, 160, 164 }, { 8, 2, 162, 162, 166 }, { 8, 3, 163, 163, 167 }, { 8, 4, 161, 161, 165 },
	{ 8, 5, 9, 9, 9 }, { 8, 5, NONE, 185, NONE },   // Tab
	{ 9, 1, 8, 8, 8 }, { 9, 1, NONE, 184, NONE },   // Backspace
};

// Keys whose codes come in the control-shifted state too: Escape, Return, Tab and Backspace.
const key_codes adam_control_shifted_keys[] = { { 0, 0, 27, 0, 0 }, { 6, 7, 13, 0, 0 }, { 8, 5, 9, 0, 0 }, { 9, 1, 8, 0, 0 } };

// Pairs of keyboard_9 keys (bits) and their extra code, plain and shifted only.
struct key_pair
{
	uint8_t bit_a, bit_b, code;
};
const key_pair adam_key_pairs[] = { { 1, 4, 168 }, { 4, 2, 169 }, { 2, 3, 170 }, { 3, 1, 171 },
	                                { 0, 1, 172 }, { 0, 4, 173 }, { 0, 2, 174 }, { 0, 3, 175 } };

const char *const keyboard_tags[10] = { "keyboard_1", "keyboard_2", "keyboard_3", "keyboard_4", "keyboard_5",
	                                    "keyboard_6", "keyboard_7", "keyboard_8", "keyboard_9", "keyboard_10" };

void adam_clear_keyboard_buffer()
{
	adam_keyboard_buffer.count = 0;
	std::memset(adam_key_repeat, 0, sizeof(adam_key_repeat));
}

// Keys are first turned into a set of codes, which is then compared with the repeat counters. Two
// keys giving one code therefore count as one press, and a held key whose code changes with Shift
// is queued anew.
void adam_scan_keyboard(running_machine *machine)
{
	// Counters advance before the keys are looked at. A code queued at 235 reaches 255 on the 20th
	// later scan and wraps to 0 on the 21st, where it is queued again if still held.
	for (uint8_t &counter : adam_key_repeat)
		if (counter != 0)
			counter++;

	uint8_t held[10];   // active high
	for (int row = 0; row < 10; row++)
		held[row] = uint8_t(~input_port_read(machine, keyboard_tags[row]));
	const bool shift = (held[8] & 0xc0) != 0;
	const bool control = (held[9] & 0x01) != 0;
	const bool lock = (held[9] & 0x04) != 0;
	const modifier_state state = control ? (shift || lock ? CONTROL_SHIFTED : CONTROL) : (shift || lock ? SHIFTED : PLAIN);

	bool produced[256] = {};
	if (state == CONTROL_SHIFTED)
	{
		for (const key_codes &key : adam_control_shifted_keys)
			if ((held[key.row] >> key.bit) & 1)
				produced[key.plain] = true;
	}
	else
	{
		for (const key_codes &key : adam_keys)
		{
			const int16_t code = state == PLAIN ? key.plain : state == SHIFTED ? key.shifted : key.control;
			if (code != NONE && ((held[key.row] >> key.bit) & 1))
				produced[code] = true;
		}
		// The pair's code is added to what the two keys give alone: bits 1 and 4 together yield
		// 160, 161 and 168.
		if (state != CONTROL)
			for (const key_pair &pair : adam_key_pairs)
				if (((held[8] >> pair.bit_a) & 1) && ((held[8] >> pair.bit_b) & 1))
					produced[pair.code] = true;
	}

	for (int code = 0; code < 256; code++)
	{
		if (!produced[code])
			adam_key_repeat[code] = 0;
		else if (adam_key_repeat[code] == 0 && adam_keyboard_buffer.count < 15)
		{
			// With 15 codes waiting the counter stays 0, so a held key is tried again on each scan
			// until there is room.
			adam_keyboard_buffer.codes[adam_keyboard_buffer.count++] = uint8_t(code);
			adam_key_repeat[code] = 235;   // again after 21 frames
		}
	}
}

/* ----- controllers and video ----- */

uint8_t spinner_bits(int32_t direction)
{
	// The result fills bits 4 and 5 of the joystick byte: both high at rest, bit 4 low for any
	// movement, bit 5 low as well for the negative direction.
	return direction == 0 ? 0x30 : direction > 0 ? 0x20 : 0x00;
}

int32_t spinner_direction(uint32_t delta)
{
	// Bit 3 is taken as the sign: 0x01 gives 1, 0x0F gives -1.
	return delta == 0 ? 0 : (delta & 0x08) != 0 ? -1 : 1;
}

TIMER_CALLBACK(adam_paddle_callback)
{
	adam_joy_stat[0] = spinner_direction(input_port_read(machine, "controller1_analog"));
	adam_joy_stat[1] = spinner_direction(input_port_read(machine, "controller2_analog"));
	if (adam_joy_stat[0] != 0 || adam_joy_stat[1] != 0)
		cpu_queue_input_line(machine->firstcpu, INPUT_LINE_IRQ0, HOLD_LINE);
}

void adam_vdp_interrupt(running_machine *machine, int level)
{
	// Only a change from 0 to non-zero pulses NMI; a level that stays high gives no second one.
	if (level != 0 && adam_last_nmi_state == 0)
		cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);
	adam_last_nmi_state = uint32_t(level);
}

const TMS9928A_interface adam_tms = { 3, 0x4000, 0, 0, adam_vdp_interrupt };

} // anonymous namespace

/* ----- handlers ----- */

uint8_t adamnet_r(address_space *, offs_t)
{
	return adam_net_data;
}

void adamnet_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	if (data == 0x0f)
		adam_reset_pcb(machine);
	// Compares with the old value, so adam_net_data may be stored only afterwards. Going from 0x00
	// to 0x02 flips bit 1 and swaps the ROM; under another lower setting the bit is just
	// remembered for adam_set_memory_banks.
	if (adam_lower_memory == 0 && ((data ^ adam_net_data) & 0x02) != 0)
		set_lower_rom(machine, (data & 0x02) != 0);
	adam_net_data = data;
}

uint8_t adam_memory_map_controller_r(address_space *, offs_t)
{
	return uint8_t(adam_lower_memory + 4 * adam_upper_memory);
}

void adam_memory_map_controller_w(address_space *space, offs_t, uint8_t data)
{
	// Two bits for each half: 0x0F selects 3 and 3, 0x04 lower 0 and upper 1. The higher bits are
	// dropped.
	adam_lower_memory = data & 3;
	adam_upper_memory = (data & 0x0c) / 4;
	adam_set_memory_banks(space->machine);
}

void adam_common_writes_w(address_space *space, offs_t offset, uint8_t data)
{
	switch (adam_upper_memory)
	{
		case 0:
			// The byte must be in RAM before the check: a command overwrites it with its status,
			// which storing afterwards would wipe out. Offset 0x7EC0 is address 0xFEC0, where the
			// PCB sits.
			region(space->machine)[0x8000 + offset] = data;
			adam_check_control_blocks(space->machine, 0x8000 + offset, data);
			break;
		case 2:
			region(space->machine)[0x18000 + offset] = data;
			break;
		default:   // ROM or nothing above
			break;
	}
}

uint8_t adam_video_r(address_space *space, offs_t offset)
{
	return (offset & 1) != 0 ? TMS9928A_register_r(space, 0) : TMS9928A_vram_r(space, 0);
}

void adam_video_w(address_space *space, offs_t offset, uint8_t data)
{
	if ((offset & 1) != 0)
		TMS9928A_register_w(space, 0, data);
	else
		TMS9928A_vram_w(space, 0, data);
}

void adam_paddle_toggle_off(address_space *, offs_t, uint8_t) { adam_joy_mode = 0; }
void adam_paddle_toggle_on(address_space *, offs_t, uint8_t) { adam_joy_mode = 1; }

uint8_t adam_paddle_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	const uint32_t c = input_port_read(machine, "controllers");
	if ((c & 0x0f) == 0)
		return 0xff;
	const bool second = (offset & 0x02) != 0;
	if (adam_joy_mode == 0)
	{
		const uint32_t pad1 = input_port_read(machine, second ? "controller2_keypad1" : "controller1_keypad1");
		const uint32_t pad2 = input_port_read(machine, second ? "controller2_keypad2" : "controller1_keypad2");
		// The keypad word has 14 bits: pad1 in bits 0-7, the low nibble of pad2 in 8-11, and bits
		// 12-13 held at 1. If bit 0 of c is set, controller 1 bypasses it and gives 0x0F.
		const uint8_t code = !second && (c & 0x01) != 0
		                         ? 0x0f
		                         : coleco_keypad_code((pad1 & 0xff) | ((pad2 & 0x0f) << 8) | 0x3000);
		return uint8_t((pad2 & 0x70) | code);
	}
	// Bits 4 and 5 are cleared to make room for the spinner. 0x7F becomes 0x4F, a spinner at rest
	// brings it back to 0x7F, and the final OR gives 0xFF; without a spinner those bits stay 0.
	uint8_t j = uint8_t(input_port_read(machine, second ? "controller2_joystick" : "controller1_joystick") & 0xcf);
	if (second ? (c & 0x02) != 0 : (c & 0x07) != 0)
		j |= spinner_bits(adam_joy_stat[second ? 1 : 0]);
	return uint8_t(j | 0x80);
}

/* ----- lifecycle ----- */

void adam_machine_start(running_machine *machine)
{
	TMS9928A_configure(&adam_tms);
	timer_alloc_armed(machine, attotime_make(0, 20 * (ATTOSECONDS_PER_SECOND / 1000)), nullptr, 0,
	                  adam_paddle_callback, __FILE__, __LINE__, "adam_paddle_callback");
}

void adam_machine_reset(running_machine *machine)
{
	running_device *cart = machine_find_device(machine, "cart");
	const bool cartridge = cart != nullptr && image_is_mounted(cart);
	// With a cartridge the machine starts in OS7 with the cartridge above; otherwise in the word
	// processor ROM with internal RAM above.
	adam_lower_memory = cartridge ? 3 : 0;
	adam_upper_memory = cartridge ? 3 : 0;
	// Must precede adam_set_memory_banks, which could otherwise pick the EOS from a bit left over
	// from before the reset.
	adam_net_data = 0;
	adam_set_memory_banks(machine);
	adam_pcb = 0xfec0;
	adam_clear_keyboard_buffer();
	std::memset(region(machine) + ADAM_INTERNAL_RAM, 0xff, 0x20000);
}

void adam_interrupt(running_device *device)
{
	TMS9928A_interrupt(device->machine);
	// Key repeat counts calls of this function, so its timing scales with the interrupt rate.
	adam_scan_keyboard(device->machine);
}
