// europc.cpp - the EuroPC's port block, JIM controller and battery clock.
#include "drux/machine/europc.h"

#include "drux/drivers/pc.h"
#include "drux/video/pc_aga.h"
#include "emu/cpuexec.h"
#include "emu/fileio.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "lib/util/dynstr.h"

#include <cstring>

namespace {

// Keeps the port registers in three structs, pio, jim and rtc, that outlive any one machine, so
// the init functions clear them before the ports are used. Clock accesses at JIM offset 10 pass
// through a small state machine that splits one register access into a number and two nibbles,
// shared by reads and writes. A periodic timer advances the same BCD registers the ports show. The
// adapter mode written at JIM offset 2 goes to the video code and also decides the last status
// byte europc_jim2_r gives.
enum
{
	RTC_SECOND,
	RTC_MINUTE,
	RTC_HOUR,
	RTC_DAY,
	RTC_MONTH,
	RTC_YEAR,
	RTC_REGISTERS = 16
};

struct
{
	int port61;
	log_once said;   // the writes, once a register
} pio;

struct
{
	uint8_t data[16];
	uint8_t state;    // reads of 0x2E0 into the status sequence
	int     mode;     // AGA_OFF, AGA_COLOR or AGA_MONO
	log_once said;    // the writes, once a register
} jim;

struct
{
	uint8_t data[RTC_REGISTERS];
	int     reg;      // 0-15
	int     state;    // 0 register number next, 1 high nibble, 2 low nibble
} rtc;

// BCD plus one, in 8 bits: 0x09 -> 0x10, 0x99 -> 0x00.
uint8_t bcd_increment(uint8_t value)
{
	// Widening first lets the carry out of 0x99 appear as 0x100; the cast then drops it.
	return uint8_t(bcd_adjust(uint32_t(value) + 1));
}

// A register plus one in BCD; past its last value it restarts at first, and
// the step carries.
bool bcd_carries(uint8_t &reg, uint8_t last, uint8_t first)
{
	reg = bcd_increment(reg);
	// BCD bytes sort like their decimal values, so no decoding is needed: 0x59 steps to 0x60,
	// which is past 0x59. A last of 0x99 could never carry, as 0x99 wraps to 0x00, so the year is
	// stepped without this function.
	if (reg <= last)
		return false;
	reg = first;
	return true;
}

TIMER_CALLBACK(europc_rtc_timer)
{
	uint8_t *d = rtc.data;
	// The chain stops at the first register that does not carry; 23:59:59 gets through to the
	// date.
	if (!bcd_carries(d[RTC_SECOND], 0x59, 0) || !bcd_carries(d[RTC_MINUTE], 0x59, 0) ||
	    !bcd_carries(d[RTC_HOUR], 0x23, 0))
		return;
	// Read before the day moves, so the length is that of the month now ending. The century is
	// fixed at 2000: month 0x02 of year 0x24 has 29 days, so last_day is 0x29.
	const int month = int(bcd_to_dec(d[RTC_MONTH])), year = 2000 + int(bcd_to_dec(d[RTC_YEAR]));
	const uint8_t last_day = uint8_t(dec_to_bcd(uint32_t(calendar_days_in_month(month, year))));
	if (bcd_carries(d[RTC_DAY], last_day, 1) && bcd_carries(d[RTC_MONTH], 0x12, 1))
		d[RTC_YEAR] = bcd_increment(d[RTC_YEAR]);
}

// 0x25A, a write: the register number, then its high, then its low nibble.
void rtc_write(uint8_t data)
{
	switch (rtc.state)
	{
		case 0:
			rtc.reg = data & (RTC_REGISTERS - 1);
			rtc.state = 1;
			break;
		case 1:
			// The other nibble is kept, so after this step the register holds a mix: 0x25 sent 3
			// and then 1 is 0x35, then 0x31.
			rtc.data[rtc.reg] = uint8_t((data << 4) | (rtc.data[rtc.reg] & 0x0f));
			rtc.state = 2;
			break;
		default:
			rtc.data[rtc.reg] = uint8_t((rtc.data[rtc.reg] & 0xf0) | (data & 0x0f));
			rtc.state = 0;
			break;
	}
}

uint8_t rtc_read()
{
	// State 0 gives 0 without moving on, so a register number must be written before the nibbles
	// can be read.
	switch (rtc.state)
	{
		case 1:
			rtc.state = 2;
			return rtc.data[rtc.reg] >> 4;
		case 2:
			rtc.state = 0;
			return rtc.data[rtc.reg] & 0x0f;
		default:
			return 0;
	}
}

int mode_of(uint8_t data)
{
	switch (data)
	{
		case 0x0d: case 0x0e: case 0x18: case 0x1a:
			return AGA_COLOR;
		case 0x0b: case 0x1f:
			return AGA_MONO;
		default:
			return AGA_OFF;
	}
}

void set_speed(running_machine *machine, uint8_t data)
{
	running_device *cpu = machine_find_device(machine, "maincpu");
	if (cpu == nullptr)
		return;
	switch (data & 0xc0)
	{
		case 0x00: cpu_change_clock_scale(cpu, 0.5); break;
		case 0x40: cpu_change_clock_scale(cpu, 0.75); break;
		default:   cpu_change_clock_scale(cpu, 1.0); break;
	}
}

// A BIOS whose byte at 0xFF93E is 0xB6 gets 0xB5 there, and its last byte
// makes the 32 KiB from 0xF8000 sum to 0.
void bios_fixup(running_machine *machine)
{
	uint8_t *rom = memory_region_base(machine, "maincpu");
	// The size test precedes the read of rom[0xff93e] and also covers the write at 0xFFFFF. A
	// patched ROM no longer holds 0xB6, so running this again changes nothing.
	if (rom == nullptr || memory_region_size(machine, "maincpu") < 0x100000 || rom[0xff93e] != 0xb6)
		return;
	rom[0xff93e] = 0xb5;
	uint8_t sum = 0;
	for (uint32_t a = 0xf8000; a < 0xfffff; a++)
		sum = uint8_t(sum + rom[a]);
	// If the other bytes sum to 0x34 this becomes 0xCC, and 0x34 + 0xCC wraps to 0.
	rom[0xfffff] = uint8_t(-sum);
}

} // namespace

void europc_driver_init(running_machine *machine)
{
	uint8_t *gfx = memory_region_base(machine, "gfx1");
	if (gfx != nullptr && memory_region_size(machine, "gfx1") >= 0x8100)
		for (int i = 0; i < 256; i++)
			gfx[0x8000 + i] = uint8_t(i);
	bios_fixup(machine);
	pio = {};
	jim = {};
	pc_common_init(machine, 0, pc_keyb_irq1_w, pc_irq_line_w);
	europc_rtc_init(machine);
}

/* ----- 0x60-0x63 ----- */

uint8_t europc_pio_r(address_space *space, offs_t offset)
{
	switch (offset)
	{
		case 0:
			return (pio.port61 & 0x80) ? 0 : uint8_t(pc_keyb_data_r());
		case 1:
			return uint8_t(pio.port61);
		case 2:
		{
			running_device *pit = pc_get_state(space->machine)->pit8253;
			return pit != nullptr && pit8253_get_output(pit, 2) ? 0x20 : 0;
		}
		default:
			return 0;
	}
}

void europc_pio_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset == 1)
	{
		pio.port61 = data;
		running_device *pit = pc_get_state(space->machine)->pit8253;
		if (pit != nullptr)
			pit8253_gate2_w(pit, data & 1);
		pc_speaker_set_data(space->machine, data & 2);
		pc_keyb_set_clock(data & 0x40);
	}
	logerror_once(pio.said, unsigned(offset), "europc pio write %.2x %.2x\n", unsigned(offset), data);
}

/* ----- the JIM, 0x250-0x25F and 0x2E0 ----- */

void europc_jim_w(address_space *space, offs_t offset, uint8_t data)
{
	offset &= 15;
	switch (offset)
	{
		case 2:
			if (!(data & 0x80))
				jim.mode = mode_of(data);
			else
				jim.state = 0;
			pc_aga_set_mode(space->machine, jim.mode);
			break;
		case 4:
			set_speed(space->machine, data);
			break;
		case 10:
			rtc_write(data);
			// Returns early so that clock traffic is neither logged nor stored in jim.data.
			return;
	}
	logerror_once(jim.said, unsigned(offset), "jim write %.2x %.2x\n", unsigned(offset), data);
	jim.data[offset] = data;
}

uint8_t europc_jim_r(address_space *, offs_t offset)
{
	offset &= 15;
	if (offset >= 4 && offset <= 7)
		return jim.data[offset];
	if (offset == 10)
		return rtc_read();
	return 0;
}

uint8_t europc_jim2_r(address_space *, offs_t)
{
	switch (jim.state)
	{
		case 0:
			jim.state = 1;
			return 0x00;
		case 1:
			jim.state = 2;
			return 0x80;
		default:
			jim.state = 0;
			return jim.mode == AGA_COLOR ? 0x87 : jim.mode == AGA_MONO ? 0x90 : 0x80;
	}
}

/* ----- the clock ----- */

void europc_rtc_init(running_machine *machine)
{
	rtc = {};
	rtc.data[15] = 1;
	// Each call allocates another timer, and two would step the registers twice a second, so call
	// this once per machine.
	emu_timer *timer = timer_alloc(machine, europc_rtc_timer, nullptr, __FILE__, __LINE__, "europc_rtc_timer");
	timer_arm(timer, attotime_zero, 0, attotime_make(1, 0));
}

void europc_rtc_set_time(running_machine *machine)
{
	system_time now;
	machine_get_current_datetime(machine, &now);
	const system_time_tm &t = now.utc_time;
	rtc.data[RTC_SECOND] = uint8_t(dec_to_bcd(t.second));
	rtc.data[RTC_MINUTE] = uint8_t(dec_to_bcd(t.minute));
	rtc.data[RTC_HOUR] = uint8_t(dec_to_bcd(t.hour));
	rtc.data[RTC_DAY] = uint8_t(dec_to_bcd(t.mday));
	// The month counts from 0 here: 10 becomes 11, stored as 0x11.
	rtc.data[RTC_MONTH] = uint8_t(dec_to_bcd(t.month + 1u));
	rtc.data[RTC_YEAR] = uint8_t(dec_to_bcd(uint32_t(t.year % 100)));
}

void europc_rtc_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	if (file == nullptr)
		return;
	if (read_or_write)
	{
		voxa_file_write(file, rtc.data, sizeof(rtc.data));
		return;
	}
	// a file short of the 16 registers is refused: they keep their values
	uint8_t data[sizeof(rtc.data)];
	const uint32_t got = voxa_file_read(file, data, sizeof(data));
	if (got == sizeof(data))
		std::memcpy(rtc.data, data, sizeof(data));
	else
		logerror("europc: the clock file holds %u of its 16 bytes: not loaded\n", unsigned(got));
	// Done after a good or a refused load, so only registers 6 to 15 keep what the file held.
	europc_rtc_set_time(machine);
}
