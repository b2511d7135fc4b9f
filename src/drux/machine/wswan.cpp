// wswan.cpp - the WonderSwan machine: port file, banking, boot stub, line
// timer, interrupts, timers, DMA, cartridge, save memory, EEPROMs, clock.
#include "drux/machine/wswan.h"

#include "drux/audio/wswan.h"
#include "drux/image.h"
#include "drux/video/wswan.h"
#include "emu/cpu/v30mz/v30mz.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Runs the machine around the CPU as one set of shared file-level state: the port bytes here, the
// video registers decoded from them, the sound DMA, the cartridge and the clock. The loader fills
// the ROM and save memory and picks the save type from the footer, machine start arms the timers,
// and reset maps the banks with the boot stub on top. From then on port writes decode into that
// state, while a timer tick per scanline draws, moves sound bytes and raises interrupts. The order
// matters: start reads the clock flag and reset reads the footer and bank count, so a cartridge
// must be loaded before either.
uint8_t wswan_portram[256];
wswan_vdp_state wswan_vdp;
uint8_t wswan_system_type;
uint8_t *wswan_ram;
uint32_t wswan_ram_size;

namespace {

// Live source, length and control of the sound DMA. Port reads of 4A-4C, 4E, 4F and 52 come from
// here, because the scanline timer advances these values without touching the port file.
wswan_sound_dma_state sound_dma;

// ROM banks: 64 KB each, the image's own copy.
std::vector<uint8_t> rom_data;
uint32_t rom_banks;                 // N
uint8_t  footer[16];                // the last 16 bytes of the last bank
int      bank_shown[16];            // ROM bank of "bank2".."bank15"; -1 the stub
uint8_t  boot_stub[0x10000];
// Set by the first write of port A0 with bit 0 set and cleared only by reset. While false, a
// change of the ROM base leaves bank 15 on the stub.
bool     stub_unmapped;

// Cartridge save memory of either kind. SRAM and EEPROM share size, data and the battery file;
// address, command, start and write_enabled serve the serial EEPROM ports only.
struct cart_eeprom_state
{
	// Index into save_kinds, not the code byte found in the footer.
	uint8_t  save_type;
	uint16_t address;
	uint8_t  command;
	uint8_t  start;
	uint8_t  write_enabled;
	// Zero or a power of two, since accesses wrap with size - 1.
	uint32_t size;
	std::vector<uint8_t> data;
	// Start of the 64 KB SRAM page chosen by port C1, pointing into data. It is null without save
	// memory and must be set again whenever data is reallocated.
	uint8_t *page;
} eeprom;

// Cartridge clock. The seconds, minutes and hours are kept in BCD, as the one-second callback
// counts them.
struct rtc_state
{
	uint8_t present, setting;
	uint8_t field[7];   // year month day day-of-week hour minute second
	// Next field that port CB transfers, 0 to 6. Commands that carry no date set it to 8, which
	// fails the <= 6 test, so CB then acts as a plain stored byte.
	uint8_t index;
} rtc;

uint8_t internal_eeprom[1024];

// Indexed by window number. Entries 0 and 1 are null, so show_bank must be given 2 to 15.
const char *const bank_names[16] = { nullptr, nullptr, "bank2", "bank3", "bank4", "bank5", "bank6", "bank7",
	                                 "bank8", "bank9", "bank10", "bank11", "bank12", "bank13", "bank14", "bank15" };

// The 64 bytes at page offset 0xffc0 of the boot stub.
const uint8_t boot_code[64] = {
	0xfc, 0xbc, 0x00, 0x20, 0x68, 0x00, 0x00, 0x07, 0x68, 0x00, 0xf0, 0x1f, 0xbf, 0x00, 0x04, 0xbe,
	0xe0, 0xff, 0xb9, 0x10, 0x00, 0xf3, 0xa4, 0xb0, 0x2f, 0xe6, 0xc0, 0xea, 0x00, 0x04, 0x00, 0x00,
	0xe4, 0xa0, 0x0c, 0x01, 0xe6, 0xa0, 0xea, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00,
	0xea, 0xc0, 0xff, 0x00, 0xf0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00
};

// The port file at power-on.
const uint8_t power_on_ports[256] = {
	/* 00 */ 0x00, 0x00, 0x00, 0xbb, 0x00, 0x00, 0x00, 0x26, 0xfe, 0xde, 0xf9, 0xfb, 0xdb, 0xd7, 0x7f, 0xf5,
	/* 10 */ 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x9e, 0x9b, 0x00, 0x00, 0x00, 0x00, 0x99, 0xfd, 0xb7, 0xdf,
	/* 20 */ 0x30, 0x57, 0x75, 0x76, 0x15, 0x73, 0x70, 0x77, 0x20, 0x75, 0x50, 0x36, 0x70, 0x67, 0x50, 0x77,
	/* 30 */ 0x57, 0x54, 0x75, 0x77, 0x75, 0x17, 0x37, 0x73, 0x50, 0x57, 0x60, 0x77, 0x70, 0x77, 0x10, 0x73,
	/* 40 */ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	/* 50 */ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	/* 60 */ 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0f, 0x00, 0x00, 0x00, 0x00,
	/* 70 */ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	/* 80 */ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1f, 0x00, 0x00,
	/* 90 */ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00,
	/* A0 */ 0x87, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x4f, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	/* B0 */ 0x00, 0xdb, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x42, 0x00, 0x83, 0x00,
	/* C0 */ 0x2f, 0x3f, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1,
	/* D0 */ 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1,
	/* E0 */ 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1,
	/* F0 */ 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1, 0xd1
};

// Pairs a footer code with its size. The position in the table is the save type, so the rows must
// stay in step with the SAVE_ constants below.
struct save_kind
{
	uint8_t     code;
	const char *name;
	uint32_t    size;
};
// By internal type number; 9 is every other code.
const save_kind save_kinds[10] = {
	{ 0x00, "none", 0 },           { 0x01, "64Kbit SRAM", 8192 },   { 0x02, "256Kbit SRAM", 32768 },
	{ 0x05, "512Kbit SRAM", 65536 }, { 0x03, "1Mbit SRAM", 131072 }, { 0x04, "2Mbit SRAM", 262144 },
	{ 0x10, "1Kbit EEPROM", 128 }, { 0x20, "16Kbit EEPROM", 2048 }, { 0x50, "8Kbit EEPROM", 1024 },
	{ 0xff, "Unknown", 0 }
};

enum { SAVE_SRAM_FIRST = 1, SAVE_SRAM_LAST = 5, SAVE_EEPROM_1K = 6, SAVE_EEPROM_16K = 7, SAVE_UNKNOWN = 9 };

// Builds the 20-bit program address for log lines: segment times 16 plus offset, wrapped at 1 MB.
// Segment 0xf000 with offset 0xffc0 gives 0xfffc0.
unsigned cpu_pc(running_machine *machine)
{
	const v30mz_state *s = static_cast<const v30mz_state *>(cpu_get_context(machine->firstcpu));
	return ((unsigned(s->sregs[1]) << 4) + s->ip) & 0xfffff;
}

// Every bank change goes through here, so that bank_shown stays in step with the memory system. A
// negative rom selects the boot stub. The pointer handed over lies inside rom_data, so the banks
// must be shown again after that vector is refilled; reset does so.
void show_bank(running_machine *machine, int bank, int rom)
{
	bank_shown[bank] = rom;
	memory_set_bankptr(machine, bank_names[bank], rom < 0 ? boot_stub : &rom_data[size_t(rom) << 16]);
}

// Wraps a bank number to the cartridge with a mask, which equals a modulo when the count is a
// power of two: with 32 banks, 0xf4 becomes 0x14. For a loaded cartridge the result is below
// rom_banks for any n.
int rom_bank(uint32_t n)
{
	return int(n & (rom_banks - 1));
}

// Recomputes the CPU line from the pending and enabled bits. The highest bit wins, and its number
// is added to the vector base: base 0x20 with bits 6 and 4 pending requests vector 0x26. The lower
// one stays pending until the next call, made on an acknowledge or a new interrupt.
void set_irq_line(running_machine *machine)
{
	const uint8_t pending = wswan_portram[0xb6] & wswan_portram[0xb2];
	for (int k = 7; k >= 0; k--)
		if (pending & (1 << k))
		{
			cpu_queue_input_line_vector(machine->firstcpu, 0, HOLD_LINE, wswan_portram[0xb0] + k);
			return;
		}
	cpu_queue_input_line(machine->firstcpu, 0, CLEAR_LINE);
}

// A source that is disabled when its event happens is dropped, not remembered: the pending bit is
// set only if the enable bit is already on.
void raise_irq(running_machine *machine, int bit)
{
	if (wswan_portram[0xb2] & (1 << bit))
	{
		wswan_portram[0xb6] |= uint8_t(1 << bit);
		set_irq_line(machine);
	}
}

// One step of the hblank or vblank timer; true when it expires.
bool timer_step(uint16_t &count, uint16_t &reload, uint8_t auto_reload, const char *count_text)
{
	// A reload of 0 means stopped. The port writes set count and reload together, so while reload
	// is nonzero the count is at least 1 here and the decrement can't wrap.
	if (reload == 0)
		return false;
	count--;
	logerror(count_text, count);
	if (count != 0)
		return false;
	// With reload 3 the timer expires on the third step, then starts again from 3. In one-shot
	// mode clearing reload stops it until a port write loads a new value.
	if (auto_reload)
		count = reload;
	else
		reload = 0;
	return true;
}

// Handles one scanline. The line is drawn before interrupts are raised, so handlers that change
// video registers affect later lines. current_line advances last, so the checks before it all see
// the line just handled.
TIMER_CALLBACK(wswan_scanline_interrupt)
{
	wswan_vdp_state &v = wswan_vdp;
	if (v.current_line < 144)
		wswan_refresh_scanline(machine);

	if (v.timer_hblank_enable &&
	    timer_step(v.timer_hblank_count, v.timer_hblank_reload, v.timer_hblank_mode, "timer_hblank_count: %X\n"))
	{
		logerror("trigerring hbltmr interrupt\n");
		raise_irq(machine, 7);
	}

	// Bit 7 must be set and bit 3 clear, so holding keeps source and size where they are. One byte
	// moves per scanline, the blank lines included.
	if ((sound_dma.enable & 0x88) == 0x80)
	{
		address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
		const uint8_t byte = memory_read_byte_8le(program, sound_dma.source);
		// Goes through the normal port write, so the sample reaches the sound code and is also
		// kept in the port file, just as if the CPU had written it.
		wswan_port_w(device_get_space(machine->firstcpu, ADDRESS_SPACE_IO), 0x89, byte);
		sound_dma.size--;
		sound_dma.source = (sound_dma.source + 1) & 0xfffff;
		// Clears the run bit when the last byte has gone, which a program can see by reading port
		// 52.
		if (sound_dma.size == 0)
			sound_dma.enable &= 0x7f;
	}

	if (v.current_line == 144)
	{
		raise_irq(machine, 6);
		if (v.timer_vblank_enable &&
		    timer_step(v.timer_vblank_count, v.timer_vblank_reload, v.timer_vblank_mode, "timer_vblank_count: %X\n"))
		{
			logerror("triggering vbltmr interrupt\n");
			raise_irq(machine, 5);
		}
	}

	// Compared after the line was drawn and before the counter moves. Lines run from 0 to 158, so
	// a compare value of 159 or more never matches.
	if (v.current_line == v.line_compare)
		raise_irq(machine, 4);

	v.current_line = uint8_t((v.current_line + 1) % 159);

	if (v.current_line == 0 && v.display_vertical != v.new_display_vertical)
	{
		v.display_vertical = v.new_display_vertical;
		running_device *screen = machine->primary_screen;
		// The bitmap stays 224 by 224 and only the visible area turns: columns 40 to 183 give 144
		// by 224 when vertical, rows 40 to 183 give 224 by 144 otherwise.
		const rectangle area = v.display_vertical ? rectangle{ 40, 183, 0, 223 } : rectangle{ 0, 223, 40, 183 };
		const attotime period = video_screen_get_frame_period(screen);
		// The frame period is passed back unchanged, with its whole seconds folded into
		// attoseconds, so that reconfiguring alters the shape and not the rate.
		video_screen_configure(screen, 224, 224, &area,
		                       period.attoseconds + attoseconds_t(period.seconds) * ATTOSECONDS_PER_SECOND);
	}
}

// Adds one to a packed BCD byte: 0x09 becomes 0x0a and is corrected to 0x10, 0x59 becomes 0x60.
// The limits of 60 or 24 are left to the caller, which compares in BCD too.
uint8_t bcd_increment(uint8_t value)
{
	value++;
	if ((value & 0x0f) > 9)
		value = uint8_t((value & 0xf0) + 0x10);
	return value;
}

TIMER_CALLBACK(wswan_rtc_callback)
{
	uint8_t &second = rtc.field[6], &minute = rtc.field[5], &hour = rtc.field[4];
	bool hour_advanced = false;
	second = bcd_increment(second);
	if (second >= 0x60)
	{
		second = 0;
		minute = bcd_increment(minute);
		if (minute >= 0x60)
		{
			minute = 0;
			hour = bcd_increment(hour);
			hour_advanced = true;
		}
	}
	if ((hour_advanced && hour == 0x12) || hour > 0x23)
	{
		hour = 0;
		rtc.field[2]++;
	}
}

// Writes the save memory back at exit. A cartridge without any has size 0 and writes no file.
void wswan_machine_stop(running_machine *machine)
{
	if (eeprom.size != 0)
		image_battery_save(machine_find_device(machine, "cart"), eeprom.data.data(), int(eeprom.size));
}

void common_start(running_machine *machine, uint8_t type)
{
	wswan_system_type = type;
	add_exit_callback(machine, wswan_machine_stop);
	// The period is about 83.3 microseconds, or 12,000 lines a second; with 159 lines that makes
	// roughly 75.5 frames a second.
	timer_alloc_armed(machine, attotime_make(0, 83333333333248LL), nullptr, 0, wswan_scanline_interrupt, __FILE__,
	                  __LINE__, "wswan_scanline_interrupt");
	std::memset(internal_eeprom, 0xff, sizeof(internal_eeprom));   // until the NVRAM file loads
	std::memset(boot_stub, 0, sizeof(boot_stub));
	// The 64 bytes end exactly at the 64 KB boundary (0xffc0 + 0x40 = 0x10000), so they cover the
	// last 16 bytes of the address space, where this CPU family starts after a reset.
	std::memcpy(boot_stub + 0xffc0, boot_code, sizeof(boot_code));
	// The clock timer exists only if the loaded footer asked for it; rtc.present is not looked at
	// again for this later.
	if (rtc.present)
		timer_alloc_armed(machine, attotime_make(1, 0), nullptr, 0, wswan_rtc_callback, __FILE__, __LINE__,
		                  "wswan_rtc_callback");
}

/* ----- cartridge EEPROM and clock ports ----- */

uint8_t &eeprom_byte(uint32_t index)
{
	// The mask needs a nonzero power-of-two size. The callers get here only with the 128-byte or
	// 2,048-byte type.
	return eeprom.data[index & (eeprom.size - 1)];
}

// Handles ports C6 to C8. data is a reference because the caller stores it in the port file
// afterwards: the done bits set here are what the program reads back when it polls C8.
void cart_eeprom_w(offs_t port, uint8_t &data)
{
	const uint8_t type = eeprom.save_type;
	const bool known = type == SAVE_EEPROM_1K || type == SAVE_EEPROM_16K;
	switch (port)
	{
		case 0xc6:
			if (type == SAVE_EEPROM_1K)
			{
				eeprom.address = data & 0x3f;
				// On the small type the command shares the byte with the address. 0x45 gives
				// address 5 and command 4. When the top two bits are both 0, the two bits below
				// them are part of the command, so 0x30 gives command 3, write enable.
				eeprom.command = uint8_t(data >> 4);
				if (eeprom.command & 0x0c)
					eeprom.command &= 0x0c;
			}
			else if (type == SAVE_EEPROM_16K)
				eeprom.address = uint16_t((eeprom.address & 0xff00) | data);
			else
				logerror("Write EEPROM address/register register C6 for unsupported EEPROM type\n");
			break;
		case 0xc7:
			if (type == SAVE_EEPROM_1K)
				eeprom.start = data & 1;
			else if (type == SAVE_EEPROM_16K)
			{
				// The large type has a 10-bit word address: C6 supplies the low 8 bits and C7 the
				// upper 2, so 1,024 words cover the 2,048 bytes.
				eeprom.address = uint16_t((eeprom.address & 0x00ff) | ((data & 3) << 8));
				eeprom.command = data & 0x0f;
				if (eeprom.command & 0x0c)
					eeprom.command &= 0x0c;
				eeprom.start = (data >> 4) & 1;
			}
			else
				logerror("Write EEPROM address/command register C7 for unsupported EEPROM type\n");
			break;
		case 0xc8:
			if (!known)
			{
				logerror("EEPROM command for unknown EEPROM type\n");
				break;
			}
			if (data & 0x80)
				logerror("Unsupported EEPROM command 'Initialize'\n");
			// Bit 6 switches write protection: command 0 locks and command 3 unlocks. Writes are
			// ignored until an unlock, since loading a cartridge leaves it locked.
			if (data & 0x40)
			{
				if (eeprom.command == 0)
				{
					eeprom.write_enabled = 0;
					data |= 0x02;
				}
				else if (eeprom.command == 3)
				{
					eeprom.write_enabled = 1;
					data |= 0x02;
				}
				else
					logerror("Unsupported 'Protect' command %X\n", eeprom.command);
			}
			if ((data & 0x20) && eeprom.write_enabled)
			{
				if (eeprom.command == 4)
				{
					// Words are stored with the C5 byte first and C4 second. The read below must
					// use the same order, and so does the battery file. The internal EEPROM uses
					// the opposite one, low port first.
					eeprom_byte(eeprom.address * 2u + 1) = wswan_portram[0xc4];
					eeprom_byte(eeprom.address * 2u) = wswan_portram[0xc5];
					data |= 0x02;
				}
				else
					logerror("Unsupported 'Write' command %X\n", eeprom.command);
			}
			// A read needs neither the unlock nor a particular command, only bit 4. Bit 0 then
			// reports that C4 and C5 hold the word.
			if (data & 0x10)
			{
				wswan_portram[0xc4] = eeprom_byte(eeprom.address * 2u + 1);
				wswan_portram[0xc5] = eeprom_byte(eeprom.address * 2u);
				data |= 0x01;
			}
			break;
	}
}

// Each known command is replaced by itself with bit 7 set, so CA reads back as done. The CB
// handlers test for those rewritten values, 0x94 and 0x95, not for 0x14 and 0x15.
void rtc_command_w(running_machine *machine, uint8_t &data)
{
	switch (data)
	{
		case 0x10:
			rtc.field[0] = 0;
			rtc.field[1] = 1;
			rtc.field[2] = 1;
			rtc.field[3] = 0;
			rtc.field[4] = rtc.field[5] = rtc.field[6] = 0;
			rtc.setting = 0xff;
			rtc.index = 8;
			data = 0x90;
			break;
		case 0x12:
			rtc.setting = wswan_portram[0xcb];
			rtc.index = 8;
			data = 0x92;
			break;
		case 0x13:
			wswan_portram[0xcb] = rtc.setting;
			rtc.index = 8;
			data = 0x93;
			break;
		case 0x14:
			// The first byte of a date is taken from CB as it was before the command; the next six
			// writes to CB fill fields 1 to 6.
			rtc.field[0] = wswan_portram[0xcb];
			rtc.index = 1;
			data = 0x94;
			break;
		case 0x15:
			wswan_portram[0xcb] = rtc.field[0];
			// Starts at 0 although CB was just given field 0, because the CB read handler fetches
			// from the fields and not from the port file.
			rtc.index = 0;
			data = 0x95;
			break;
		default:
			logerror("%X: Unknown RTC command (%X) requested\n", cpu_pc(machine), data);
			break;
	}
}

// The low four bits of the base become bits 4-7 of the bank number and the window number the low
// four. A base of 2 shows bank 0x24 in window 4, before wrapping to the cartridge size.
void set_rom_base(running_machine *machine, uint8_t data)
{
	const uint32_t base = uint32_t(data & 0x0f) << 4;
	for (int n = 4; n <= 14; n++)
		show_bank(machine, n, rom_bank(base | uint32_t(n)));
	if (stub_unmapped)
		show_bank(machine, 15, rom_bank(base | 0x0f));
}

} // anonymous namespace

/* ----- ports ----- */

uint8_t wswan_port_r(address_space *space, offs_t offset)
{
	const uint8_t port = uint8_t(offset);
	if (port != 0x02 && logerror_listening())
		logerror("PC=%X: port read %02X\n", cpu_pc(space->machine), port);
	switch (port)
	{
		case 0x02: return wswan_vdp.current_line;
		case 0x4a: return uint8_t(sound_dma.source);
		case 0x4b: return uint8_t(sound_dma.source >> 8);
		case 0x4c: return uint8_t(sound_dma.source >> 16);
		case 0x4e: return uint8_t(sound_dma.size);
		case 0x4f: return uint8_t(sound_dma.size >> 8);
		case 0x52: return sound_dma.enable;
		// Bit 1 always tells the console type, whatever was last written there.
		case 0xa0: return uint8_t((wswan_portram[0xa0] & ~0x02) | (wswan_system_type ? 0x02 : 0));
		case 0xa8: return uint8_t(wswan_vdp.timer_hblank_count);
		case 0xa9: return uint8_t(wswan_vdp.timer_hblank_count >> 8);
		case 0xaa: return uint8_t(wswan_vdp.timer_vblank_count);
		case 0xab: return uint8_t(wswan_vdp.timer_vblank_count >> 8);
		case 0xcb:
			// a debugger's read shows the next field without moving on to the one after
			if (wswan_portram[0xca] == 0x95 && rtc.index <= 6)
				return space->debugger_access ? rtc.field[rtc.index] : rtc.field[rtc.index++];
			break;
	}
	return wswan_portram[port];
}

// Decodes a write, then stores the byte at the end. Cases that change data do so to choose what
// later reads see; port 02 returns early so that nothing is stored.
void wswan_port_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	wswan_vdp_state &v = wswan_vdp;
	const uint8_t port = uint8_t(offset);
	if (logerror_listening())
		logerror("PC=%X: port write %02X <- %02X\n", cpu_pc(machine), port, data);
	switch (port)
	{
		case 0x00:
			v.layer_bg_enable = data & 1;
			v.layer_fg_enable = (data >> 1) & 1;
			v.sprites_enable = (data >> 2) & 1;
			v.window_sprites_enable = (data >> 3) & 1;
			v.window_fg_mode = (data >> 4) & 3;
			break;
		case 0x01: break;
		case 0x02:
			logerror("Write to current scanline! Current value: %d  Data to write: %d\n", v.current_line, data);
			return;
		case 0x03: v.line_compare = data; break;
		case 0x04: v.sprite_table_address = uint16_t((data & 0x3f) << 9); break;
		case 0x05: v.sprite_first = data; break;
		case 0x06: v.sprite_count = data; break;
		case 0x07:
			v.layer_bg_address = uint16_t((data & 0x07) << 11);
			v.layer_fg_address = uint16_t((data & 0x70) << 7);
			break;
		case 0x08: v.window_fg_left = data; break;
		case 0x09: v.window_fg_top = data; break;
		case 0x0a: v.window_fg_right = data; break;
		case 0x0b: v.window_fg_bottom = data; break;
		case 0x0c: v.window_sprites_left = data; break;
		case 0x0d: v.window_sprites_top = data; break;
		case 0x0e: v.window_sprites_right = data; break;
		case 0x0f: v.window_sprites_bottom = data; break;
		case 0x10: v.layer_bg_scroll_x = data; break;
		case 0x11: v.layer_bg_scroll_y = data; break;
		case 0x12: v.layer_fg_scroll_x = data; break;
		case 0x13: v.layer_fg_scroll_y = data; break;
		case 0x14: v.lcd_enable = data & 1; break;
		case 0x15: v.icons = data; break;
		case 0x1c: case 0x1d: case 0x1e: case 0x1f:
		{
			const int k = port - 0x1c;
			const uint32_t lo = data & 0x0f, hi = data >> 4;
			// Each byte holds two shades. On the colour system a shade is inverted and spread over
			// three 4-bit channels: 3 becomes 12 * 0x111 = 0xccc, and 15 becomes black. The mono
			// system keeps the raw number.
			v.main_palette[2 * k] = wswan_system_type ? (15 - lo) * 0x111 : lo;
			v.main_palette[2 * k + 1] = wswan_system_type ? (15 - hi) * 0x111 : hi;
			break;
		}
		case 0x48:
			if (data & 0x80)
			{
				address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
				uint32_t src = wswan_portram[0x40] | (wswan_portram[0x41] << 8) | (uint32_t(wswan_portram[0x42]) << 16);
				uint32_t dst = wswan_portram[0x44] | (wswan_portram[0x45] << 8) | (uint32_t(wswan_portram[0x43]) << 16);
				const uint32_t length = wswan_portram[0x46] | (wswan_portram[0x47] << 8);
				// The whole copy finishes within the port write, one byte at a time in ascending
				// order, so a destination just above the source repeats bytes already copied. A
				// length of 0 copies nothing.
				for (uint32_t i = 0; i < length; i++)
					memory_write_byte_8le(program, dst + i, memory_read_byte_8le(program, src + i));
				src += length;
				dst += length;
				wswan_portram[0x40] = uint8_t(src);
				wswan_portram[0x41] = uint8_t(src >> 8);
				wswan_portram[0x44] = uint8_t(dst);
				wswan_portram[0x45] = uint8_t(dst >> 8);
				// The ports are left as after a finished transfer: addresses advanced, length 0
				// and, below, the start bit cleared, so a program that polls bit 7 sees it done.
				wswan_portram[0x46] = wswan_portram[0x47] = 0;
				data &= 0x7f;
			}
			break;
		case 0x4a: sound_dma.source = (sound_dma.source & 0x0fff00) | data; break;
		case 0x4b: sound_dma.source = (sound_dma.source & 0x0f00ff) | (uint32_t(data) << 8); break;
		case 0x4c: sound_dma.source = (sound_dma.source & 0x00ffff) | (uint32_t(data & 0x0f) << 16); break;
		case 0x4e: sound_dma.size = uint16_t((sound_dma.size & 0xff00) | data); break;
		case 0x4f: sound_dma.size = uint16_t((sound_dma.size & 0x00ff) | (data << 8)); break;
		case 0x52: sound_dma.enable = data; break;
		case 0x60:
			if (wswan_system_type)
			{
				v.color_mode = (data >> 7) & 1;
				v.colors_16 = (data >> 6) & 1;
				v.tile_packed = (data >> 5) & 1;
			}
			break;
		case 0xa0:
			// The first write with bit 0 set replaces the stub by the cartridge's bank, using the
			// base last stored in C0. Later writes do nothing here, so the stub can't come back
			// before a reset.
			if ((data & 1) && !stub_unmapped)
			{
				show_bank(machine, 15, rom_bank((uint32_t(wswan_portram[0xc0] & 0x0f) << 4) | 0x0f));
				stub_unmapped = true;
			}
			break;
		case 0xa2:
			v.timer_hblank_enable = data & 1;
			v.timer_hblank_mode = (data >> 1) & 1;
			v.timer_vblank_enable = (data >> 2) & 1;
			v.timer_vblank_mode = (data >> 3) & 1;
			break;
		// Either half restarts the count from the combined value. Writing 0x2c to A4 and then 0x01
		// to A5 loads 0x002c and then 0x012c, 300 steps.
		case 0xa4: v.timer_hblank_count = v.timer_hblank_reload = uint16_t((v.timer_hblank_reload & 0xff00) | data); break;
		case 0xa5: v.timer_hblank_count = v.timer_hblank_reload = uint16_t((v.timer_hblank_reload & 0x00ff) | (data << 8)); break;
		case 0xa6: v.timer_vblank_count = v.timer_vblank_reload = uint16_t((v.timer_vblank_reload & 0xff00) | data); break;
		case 0xa7: v.timer_vblank_count = v.timer_vblank_reload = uint16_t((v.timer_vblank_reload & 0x00ff) | (data << 8)); break;
		case 0xb3:
			wswan_portram[0xb1] = 0xff;
			if (data & 0x80)
				data |= 0x04;
			break;
		case 0xb5:
		{
			// The upper four bits select a key group, and its state is read at the moment of the
			// write. Reads of B5 return this snapshot, so a program must write the selection again
			// to see new key states.
			const uint8_t s = data & 0xf0;
			if (s == 0x10)
				data = uint8_t(input_port_read_by_tag(machine, "CURSY") | 0x10);
			else if (s == 0x20)
				data = uint8_t(input_port_read_by_tag(machine, "CURSX") | 0x20);
			else if (s == 0x40)
				data = uint8_t(input_port_read_by_tag(machine, "BUTTONS") | 0x40);
			else
				data = s;
			break;
		}
		case 0xb6:
			// Written ones clear pending bits. With 0xc0 pending, writing 0x80 leaves 0x40, and
			// the line is raised again for bit 6. data takes the remainder because the final store
			// would otherwise overwrite it with the written value.
			wswan_portram[0xb6] &= uint8_t(~data);
			set_irq_line(machine);
			data = wswan_portram[0xb6];
			break;
		case 0xbe:
		{
			// Word address of one byte, so 2 * a + 1 is at most 511 and stays inside the array.
			const uint32_t a = wswan_portram[0xbc];
			if (data & 0x20)
			{
				internal_eeprom[2 * a] = wswan_portram[0xba];
				internal_eeprom[2 * a + 1] = wswan_portram[0xbb];
				data |= 0x02;
			}
			else if (data & 0x10)
			{
				wswan_portram[0xba] = internal_eeprom[2 * a];
				wswan_portram[0xbb] = internal_eeprom[2 * a + 1];
				data |= 0x01;
			}
			else
				logerror("Unsupported internal EEPROM command: %X\n", data);
			break;
		}
		case 0xc0: set_rom_base(machine, data); break;
		case 0xc1:
			if (eeprom.save_type >= SAVE_SRAM_FIRST && eeprom.save_type <= SAVE_SRAM_LAST)
				eeprom.page = eeprom.data.data() + ((uint32_t(data) << 16) & (eeprom.size - 1));
			break;
		case 0xc2: show_bank(machine, 2, rom_bank(data)); break;
		case 0xc3: show_bank(machine, 3, rom_bank(data)); break;
		case 0xc6: case 0xc7: case 0xc8: cart_eeprom_w(port, data); break;
		case 0xca: rtc_command_w(machine, data); break;
		case 0xcb:
			if (wswan_portram[0xca] == 0x94 && rtc.index <= 6)
				rtc.field[rtc.index++] = data;
			break;
		default:
			if (port >= 0x80 && port <= 0x94)
				wswan_sound_port_w(space, port, data);
			else if ((port >= 0x16 && port <= 0x1b) || port == 0x49 || (port >= 0x53 && port <= 0x5f) ||
			         (port >= 0x61 && port <= 0x7f) || (port >= 0x95 && port <= 0x9f) || port == 0xa1 ||
			         port == 0xa3 || (port >= 0xac && port <= 0xaf) || port == 0xb4 || (port >= 0xb7 && port <= 0xb9) ||
			         port == 0xbf || port == 0xc4 || port == 0xc5 || port == 0xc9 || port >= 0xcc)
				logerror("Write to unsupported port: %X - %X\n", port, data);
			break;
	}
	wswan_portram[port] = data;
}

/* ----- save-memory window ----- */

uint8_t wswan_sram_r(address_space *, offs_t offset)
{
	// Tested first because page is null without save memory; the window then reads as 0xff.
	if (eeprom.size == 0)
		return 0xff;
	// Small memories repeat through the window: with 8 KB, offset 0x2000 reads byte 0. With the
	// 128 KB and 256 KB sizes the offset must stay below 0x10000, because page may already point
	// at the last 64 KB.
	return eeprom.page[offset & (eeprom.size - 1)];
}

void wswan_sram_w(address_space *, offs_t offset, uint8_t data)
{
	if (eeprom.size != 0)
		eeprom.page[offset & (eeprom.size - 1)] = data;
}

/* ----- machine start and reset ----- */

void wswan_machine_start(running_machine *machine)
{
	common_start(machine, 0);
}

void wscolor_machine_start(running_machine *machine)
{
	common_start(machine, 1);
}

// Sets registers and banks but keeps the cartridge, save memory and clock. The port table is
// copied directly, without the side effects of wswan_port_w, so the banks are mapped explicitly
// below.
void wswan_machine_reset(running_machine *machine)
{
	wswan_vdp_state &v = wswan_vdp;
	std::memcpy(wswan_portram, power_on_ports, sizeof(wswan_portram));
	// Also clears the record of the renderer's notices and the RAM pointers, which is why the
	// pointers are set again right after.
	std::memset(&v, 0, sizeof(v));
	v.vram = wswan_ram;
	v.vram_mask = wswan_ram_size - 1;
	// 64 KB of RAM reaches past 0xfe00 and has the palette there; with 16 KB the pointer falls
	// back to the start of RAM.
	v.palette_vram = wswan_ram_size > 0xfe00 ? wswan_ram + 0xfe00 : wswan_ram;
	v.current_line = 145;
	v.new_display_vertical = footer[0x0c] & 1;
	v.display_vertical = uint8_t(!v.new_display_vertical);
	sound_dma = wswan_sound_dma_state();
	show_bank(machine, 2, int(rom_banks - 1));
	show_bank(machine, 3, int(rom_banks - 1));
	for (int n = 4; n <= 14; n++)
		show_bank(machine, n, rom_bank(rom_banks - 16 + uint32_t(n)));
	show_bank(machine, 15, -1);
	stub_unmapped = false;
}

/* ----- internal EEPROM ----- */

void wswan_nvram_handler(running_machine *, _voxa_file *file, int read_or_write)
{
	if (read_or_write)
	{
		if (file != nullptr)
			voxa_file_write(file, internal_eeprom, sizeof(internal_eeprom));
		return;
	}
	// Filled before reading, so a missing or short file leaves the remaining bytes at 0xff.
	std::memset(internal_eeprom, 0xff, sizeof(internal_eeprom));
	if (file == nullptr)
		return;
	const uint32_t got = voxa_file_read(file, internal_eeprom, sizeof(internal_eeprom));
	if (got != sizeof(internal_eeprom))
		logerror("The internal EEPROM file holds %u bytes, not 1024: the rest reads 0xff\n", unsigned(got));
}

/* ----- cartridge ----- */

void wswan_cart_start(running_device *)
{
	eeprom.save_type = 0;
	eeprom.address = 0;
	eeprom.command = eeprom.start = eeprom.write_enabled = 0;
	eeprom.size = 0;
	eeprom.data.clear();
	eeprom.page = nullptr;
	rtc = rtc_state();
	rtc.setting = 0xff;
	rom_data.clear();
	rom_banks = 0;
	std::memset(footer, 0, sizeof(footer));
}

// Returns 0 on success and 1 on refusal. The size checks come before anything is changed, and
// rom_banks is set only once the whole image has been read.
int wswan_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	const bool listed = image_software_entry(image) != nullptr;
	const uint64_t size = listed ? image_software_region_length(image, "rom") : image_file_length(image);
	// Only whole banks count: an image of 0x28000 bytes loads as 2 banks, and its last 0x8000
	// bytes are ignored.
	const uint64_t banks = size >> 16;
	if (banks == 0)
	{
		logerror("The cartridge holds %u bytes, less than one 64 KB bank: not loaded\n", unsigned(size));
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Cartridge shorter than 64 KB");
		return 1;
	}
	// A bank number is 8 bits, either a full byte in C2 and C3 or base and window together, so 256
	// banks is the most that can be addressed.
	if (banks > 256)
	{
		logerror("The cartridge holds %u banks of 64 KB, more than 256: not loaded\n", unsigned(banks));
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Cartridge larger than 16 MB");
		return 1;
	}

	if (wswan_ram != nullptr)
		std::memset(wswan_ram, 0, wswan_ram_size);

	rom_data.assign(size_t(banks) << 16, 0xff);
	if (listed)
		std::memcpy(rom_data.data(), image_software_region_base(image, "rom"), rom_data.size());
	else
		for (uint64_t i = 0; i < banks; i++)
			if (image_file_read(image, &rom_data[size_t(i) << 16], 0x10000) != 0x10000)
			{
				logerror("Error while reading loading rom!\n");
				image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Error while reading loading rom!");
				rom_data.clear();
				return 1;
			}
	rom_banks = uint32_t(banks);
	std::memcpy(footer, &rom_data[rom_data.size() - 16], sizeof(footer));

	// Codes not found in the table stay at the unknown type, which has size 0 and therefore no
	// save memory.
	int type = SAVE_UNKNOWN;
	for (int t = 0; t < SAVE_UNKNOWN; t++)
		if (save_kinds[t].code == footer[0x0b])
			type = t;
	eeprom.save_type = uint8_t(type);
	eeprom.size = save_kinds[type].size;
	eeprom.write_enabled = 0;
	rtc.present = footer[0x0d] != 0;

	static const char *const rom_size_names[10] = { "Unknown", "Unknown", "4Mbit", "8Mbit", "16Mbit",
		                                            "Unknown", "32Mbit", "Unknown", "64Mbit", "128Mbit" };
	uint32_t sum = 0;
	for (uint8_t byte : rom_data)
		sum += byte;
	// The last two bytes hold the checksum itself and are left out of the sum. Even 16 MB of 0xff
	// adds up to less than 2^32, so the total can't overflow. The result is only logged; a
	// mismatch doesn't refuse the cartridge.
	sum -= footer[0x0f] + footer[0x0e];
	logerror("ROM DETAILS\n");
	logerror("\tDeveloper ID: %X\n", footer[0x06]);
	logerror("\tMinimum system: %s\n", footer[0x07] ? "WonderSwan Color" : "WonderSwan");
	logerror("\tCart ID: %X\n", footer[0x08]);
	logerror("\tROM size: %s\n", footer[0x0a] < 10 ? rom_size_names[footer[0x0a]] : "Unknown");
	logerror("\tSRAM size: %s\n", save_kinds[type].name);
	logerror("\tFeatures: %X\n", footer[0x0c]);
	logerror("\tRTC: %s\n", rtc.present ? "yes" : "no");
	logerror("\tChecksum: %X%X (calculated: %04X)\n", footer[0x0f], footer[0x0e], sum & 0xffff);

	if (eeprom.size != 0)
	{
		eeprom.data.assign(eeprom.size, 0);
		image_battery_load(image, eeprom.data.data(), int(eeprom.size), 0x00);
		// Must follow the assign, which may move the data.
		eeprom.page = eeprom.data.data();
	}

	if (!listed)
	{
		const char *name = image_longname(image), *year = image_year(image), *maker = image_manufacturer(image);
		logerror("Image Name: %s\n", name != nullptr ? name : "");
		logerror("Image Year: %s\n", year != nullptr ? year : "");
		logerror("Image Manufacturer: %s\n", maker != nullptr ? maker : "");
	}
	(void)machine;
	return 0;
}

/* ----- for the tests ----- */

wswan_cart_info wswan_cart(void)
{
	wswan_cart_info info;
	info.banks = rom_banks;
	info.save_type = eeprom.save_type;
	info.save_size = eeprom.size;
	// Borrowed, not copied: the pointer is valid until the cartridge's save memory is cleared or
	// allocated again.
	info.save_data = eeprom.size != 0 ? eeprom.data.data() : nullptr;
	info.rtc_present = rtc.present != 0;
	info.internal_eeprom = internal_eeprom;
	return info;
}

int wswan_bank_of(running_machine *, int bank)
{
	// A number outside 2 to 15 also gives -1, the same answer as the boot stub.
	return bank >= 2 && bank <= 15 ? bank_shown[bank] : -1;
}
