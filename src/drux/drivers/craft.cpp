// craft.cpp - the Craft AVR demonstration board: a 20 MHz AVR with its
// program ROM and data RAM. The on-chip peripherals are a register file in
// which the SPI, timer-1 and port registers are recognised and their
// changes logged; none of them acts yet, the picture is not drawn and the
// DAC stays at 0.
//
// Its files:
//   tests  tests/drux/drivers/test_craft.cpp
//   bench  bench/dec_boards.h
#include "emu/cpu/avr8/avr8.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Data-space addresses, which on an AVR are the I/O addresses plus 0x20: SREG is I/O 0x3F and so
// 0x5F here. They index craft_state::regs directly. The 16-bit timer registers are low byte first,
// and write_ocr1 and machine_reset_craft rely on that and on 0x84 to 0x8B being contiguous.
enum
{
	DDRB = 0x24, PORTB = 0x25, DDRC = 0x27, DDRD = 0x2a,
	SPCR = 0x4c, SPSR = 0x4d,
	SPL = 0x5d, SPH = 0x5e, SREG = 0x5f,
	TIMSK1 = 0x6f, TCCR1A = 0x80, TCCR1B = 0x81,
	TCNT1L = 0x84, TCNT1H = 0x85, ICR1L = 0x86, ICR1H = 0x87,
	OCR1AL = 0x88, OCR1AH = 0x89, OCR1BL = 0x8a, OCR1BH = 0x8b
};

// Register values live in one flat array as large as the mapped range 0000-00FF, so an offset from
// the map is always a valid index.
struct craft_state
{
	DRIVER_STATE_ALLOC(craft_state)
	uint8_t regs[0x100];
	// Allocated once in driver_init_craft, with callbacks that do nothing.
	emu_timer *ocr1a_timer;
	emu_timer *ocr1b_timer;
};

// Needs the machine's driver data to be allocated already, which the configuration arranges
// through craft_state::alloc.
craft_state *get_state(running_machine *machine) { return static_cast<craft_state *>(machine->driver_data); }

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments from the fourth on against the format in the third.
void craft_log(running_machine *machine, int level, const char *format, ...) __attribute__((format(printf, 3, 4)));
// Puts the program counter before each message, so a log line can be traced to the instruction
// that touched the register.
void craft_log(running_machine *machine, int level, const char *format, ...)
{
	// Level 0 is the only one used in this driver; higher levels are dropped before any formatting
	// is done.
	if (level > 0)
		return;
	// One static buffer serves all calls, which keeps 32 KB off the stack. vsnprintf cuts longer
	// text and still ends it with a zero.
	static char text[32768];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	running_device *cpu = machine_find_device(machine, "maincpu");
	// Without a CPU device the message is still logged, with 0 as its address.
	const unsigned pc = cpu != nullptr ? unsigned(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) : 0;
	logerror("%08x: %s", pc, text);
}

/* ----- ports ----- */

uint8_t ddr_of(running_machine *machine, char port)
{
	// Returns the stored direction byte. An unknown port letter is logged and reads as 0;
	// change_ddr passes only B, C and D.
	const craft_state *s = get_state(machine);
	switch (port)
	{
		case 'B': return s->regs[DDRB];
		case 'C': return s->regs[DDRC];
		case 'D': return s->regs[DDRD];
		default:
			craft_log(machine, 0, "avr8_get_ddr: Unsupported register retrieval: %c\n", port);
			return 0;
	}
}

void change_ddr(running_machine *machine, char port, uint8_t data)
{
	// The exclusive or leaves a 1 for each line that differs from the stored byte: a stored 0x0F
	// and data 0x3C give 0x33. Equal values log nothing.
	const uint8_t changed = uint8_t(data ^ ddr_of(machine, port));
	if (changed)
		craft_log(machine, 0, "avr8_change_port: DDR%c lines %02x changed\n", port, changed);
}

void change_portb(running_machine *machine, uint8_t data)
{
	// The same comparison for the port's output byte.
	const uint8_t changed = uint8_t(data ^ get_state(machine)->regs[PORTB]);
	if (changed)
		craft_log(machine, 0, "avr8_change_port: PORT%c lines %02x changed\n", 'B', changed);
}

/* ----- SPI ----- */

void spi_clock_rate(running_machine *machine)
{
	// Works from the stored SPCR and SPSR, so both callers must store their new value before
	// calling.
	const craft_state *s = get_state(machine);
	static const int divisors[4] = { 4, 16, 64, 128 };
	int divisor = divisors[s->regs[SPCR] & 3];
	// The double speed bit halves the divisor: SPCR bits 2 select 64, which becomes 32 with the
	// bit set. The table's smallest entry is 4, so the result is never below 2.
	if (s->regs[SPSR] & 1)
		divisor /= 2;
	craft_log(machine, 0, "avr8_spi_update_clock_rate: TODO; New clock rate should be f/%d\n", divisor);
}

// Stores the byte first, keeps the old one and then logs one line for each field that changed.
// Rewriting the same value logs nothing.
void write_spcr(running_machine *machine, uint8_t data)
{
	craft_state *s = get_state(machine);
	const uint8_t old = s->regs[SPCR];
	// Must come before spi_clock_rate below, which reads the divisor bits back from the register
	// file.
	s->regs[SPCR] = data;
	const uint8_t changed = uint8_t(data ^ old);
	if (changed & 0x80)
		craft_log(machine, 0, "avr8_interrupt_update: TODO; source interrupt is %d\n", 0);
	// Enabling and disabling are told apart by edge, so a write that keeps bit 6 as it was gives
	// neither line.
	if ((data & 0x40) && !(old & 0x40))
		craft_log(machine, 0, "avr8_enable_spi: TODO\n");
	else if (!(data & 0x40) && (old & 0x40))
		craft_log(machine, 0, "avr8_disable_spi: TODO\n");
	if (changed & 0x10)
		craft_log(machine, 0, "avr8_spi_update_masterslave_select: TODO; AVR is %s\n", (data & 0x10) ? "Master" : "Slave");
	if (changed & 0x08)
		craft_log(machine, 0, "avr8_spi_update_clock_polarity: TODO; SCK is Active-%s\n", (data & 0x08) ? "Low" : "High");
	if (changed & 0x04)
		craft_log(machine, 0, "avr8_spi_update_clock_phase: TODO; Sampling edge is %s\n",
		          (data & 0x04) ? "Trailing" : "Leading");
	if (changed & 0x03)
		spi_clock_rate(machine);
}

void write_spsr(running_machine *machine, uint8_t data)
{
	craft_state *s = get_state(machine);
	const uint8_t old = s->regs[SPSR];
	// Only bit 0 can be written; the upper seven keep their old value. With 0x00 stored, a write
	// of 0xFF leaves 0x01.
	s->regs[SPSR] = uint8_t((old & 0xfe) | (data & 0x01));
	// Compares bit 0 alone, so attempts to write the upper bits do not report a new clock rate.
	if ((old ^ data) & 0x01)
		spi_clock_rate(machine);
}

/* ----- timer 1 ----- */

int waveform_mode(const craft_state *s) { return ((s->regs[TCCR1B] & 0x18) >> 1) | (s->regs[TCCR1A] & 3); }

void waveform_line(running_machine *machine)
{
	const int wgm = waveform_mode(get_state(machine));
	craft_log(machine, 0, "avr8_update_timer1_waveform_gen_mode: TODO; WGM1 is %d\n", wgm);
	// Mode 13 is the one timer 1 reserves, so it gets a second line.
	if (wgm == 13)
		craft_log(machine, 0, "avr8_update_timer1_waveform_gen_mode: Unsupported waveform generation type: %d\n", wgm);
}

// Chooses the message from two stored values: the channel's two output bits and the waveform mode.
// Channel 0 is A, with bits 7-6 of TCCR1A, and any other value is B, with bits 5-4.
void compare_mode_line(running_machine *machine, int channel)
{
	const craft_state *s = get_state(machine);
	const int wgm = waveform_mode(s);
	// The mode masks below leave out 13, and stopping here means they need not deal with it.
	if (wgm == 13)
		return;
	const char c = channel == 0 ? 'A' : 'B';
	const int com = (s->regs[TCCR1A] >> (channel == 0 ? 6 : 4)) & 3;
	// Turns the mode into a single bit, so one mask can test for a whole group of modes: mode 4
	// gives 0x0010, which 0x1011 contains.
	const unsigned m = 1u << wgm;
	static const char *const prefix = "avr8_update_timer1_compare_mode: TODO; ";
	if (com == 0)
		craft_log(machine, 0, "%sOCR1%c disconnected, normal port operation\n", prefix, c);
	else if (com == 1)
	{
		// 0xCA00 stands for modes 9, 11, 14 and 15, and 0x15FF for 0 to 8, 10 and 12. Together
		// they cover every mode but 13 without overlap.
		if (m & 0xca00)
			craft_log(machine, 0, "%sToggle OC1A on compare match, OC1B disconnected\n", prefix);
		else if (m & 0x15ff)
			craft_log(machine, 0, "%sToggle OC1%c on compare match\n", prefix, c);
	}
	else
	{
		// Values 2 and 3 behave alike with the two actions exchanged, so the words are picked once
		// here and reused in the messages.
		const char *const first = com == 2 ? "Clear" : "Set";
		const char *const second = com == 2 ? "set" : "clear";
		// The three masks again split all modes but 13: 0x1011 holds 0, 4 and 12; 0xC0E0 holds 5
		// to 7, 14 and 15; 0x0F0E holds 1 to 3 and 8 to 11.
		if (m & 0x1011)
			craft_log(machine, 0, "%s%s OC1%c on compare match\n", prefix, first, c);
		else if (m & 0xc0e0)
			craft_log(machine, 0, "%s%s OC1%c on compare match, %s OC1%c at BOTTOM\n", prefix, first, c, second, c);
		else if (m & 0x0f0e)
			craft_log(machine, 0, "%s%s OC1%c on match when up-counting, %s OC1%c on match when down-counting\n",
			          prefix, first, c, second, c);
	}
}

void write_timsk1(running_machine *machine, uint8_t data)
{
	// Each differing bit among the four known ones gives its own line, in table order: going from
	// 0x00 to 0x21 reports sources 1 and 4. Source 0 is the SPI interrupt reported by write_spcr.
	const uint8_t changed = uint8_t(data ^ get_state(machine)->regs[TIMSK1]);
	static const struct
	{
		uint8_t bit;
		int source;
	} sources[4] = { { 0x20, 1 }, { 0x04, 2 }, { 0x02, 3 }, { 0x01, 4 } };
	for (const auto &source : sources)
		if (changed & source.bit)
			craft_log(machine, 0, "avr8_interrupt_update: TODO; source interrupt is %d\n", source.source);
}

void write_tccr1a(running_machine *machine, uint8_t data)
{
	// One byte holds three fields, and each is reported only when its own bits differ: 0xC0 for
	// channel A, 0x30 for channel B and 0x03 for the low half of the waveform mode.
	const uint8_t changed = uint8_t(data ^ get_state(machine)->regs[TCCR1A]);
	if (changed & 0xc0)
		compare_mode_line(machine, 0);
	if (changed & 0x30)
		compare_mode_line(machine, 1);
	if (changed & 0x03)
		waveform_line(machine);
}

void write_tccr1b(running_machine *machine, uint8_t data)
{
	// Bits 4-3 are the upper half of the waveform mode. A change in the low three bits alone logs
	// nothing.
	const uint8_t changed = uint8_t(data ^ get_state(machine)->regs[TCCR1B]);
	if (changed & 0x40)
		craft_log(machine, 0, "avr8_update_timer1_input_edge_select: TODO; Clocking edge is %s\n", "test");
	if (changed & 0x18)
		waveform_line(machine);
}

// A write to either byte of OCR1A (base OCR1AL) or OCR1B (base OCR1BL).
void write_ocr1(running_machine *machine, int base, bool high, uint8_t data)
{
	// base must be the low byte's address, with the high byte at base + 1. The new byte is joined
	// with the stored other half: with 0x34 in the low byte, a high write of 0x12 gives 0x1234.
	// Each byte write takes effect at once, so a 16-bit update logs two lines.
	craft_state *s = get_state(machine);
	const uint16_t value = high ? uint16_t((data << 8) | s->regs[base]) : uint16_t((s->regs[base + 1] << 8) | data);
	s->regs[base] = uint8_t(value);
	s->regs[base + 1] = uint8_t(value >> 8);
	craft_log(machine, 0, "avr8_update_ocr1: TODO: new OCR1%c = %04x\n", base == OCR1AL ? 'A' : 'B', value);
}

/* ----- the register file ----- */

uint8_t avr8_read(address_space *space, offs_t offset)
{
	// The AVR maps its 32 working registers at 00-1F, and the stack pointer and status register at
	// 5D-5F; these are plain storage. Any other address is logged and reads as 0, even one that
	// avr8_write recognises.
	if (offset <= 0x1f || (offset >= SPL && offset <= SREG))
		return get_state(space->machine)->regs[offset];
	craft_log(space->machine, 0, "AVR8: Unrecognized register read: %02x\n", unsigned(offset));
	return 0;
}

void avr8_write(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	craft_state *s = get_state(machine);
	// The CPU's own registers are stored without a log line; this has to match the test in
	// avr8_read so that a value written there can be read back.
	if (offset <= 0x1f || (offset >= SPL && offset <= SREG))
	{
		s->regs[offset] = data;
		return;
	}
	switch (offset)
	{
		case DDRB: change_ddr(machine, 'B', data); break;
		case DDRC: change_ddr(machine, 'C', data); break;
		case DDRD: change_ddr(machine, 'D', data); break;
		case PORTB: change_portb(machine, data); break;
		case SPCR: write_spcr(machine, data); break;
		case SPSR: write_spsr(machine, data); break;
		case TIMSK1: write_timsk1(machine, data); break;
		case TCCR1A: write_tccr1a(machine, data); break;
		case TCCR1B: write_tccr1b(machine, data); break;
		case OCR1AL: write_ocr1(machine, OCR1AL, false, data); break;
		case OCR1AH: write_ocr1(machine, OCR1AL, true, data); break;
		case OCR1BL: write_ocr1(machine, OCR1BL, false, data); break;
		case OCR1BH: write_ocr1(machine, OCR1BL, true, data); break;
		default:
			craft_log(machine, 0, "AVR8: Unrecognized register write: %02x = %02x\n", unsigned(offset), data);
			break;
	}
}

void ocr1a_timer_compare(running_machine *, void *, int32_t) {}
void ocr1b_timer_compare(running_machine *, void *, int32_t) {}

void driver_init_craft(running_machine *machine)
{
	// The timers are allocated here and not in machine_reset_craft, so a reset does not allocate
	// them again.
	craft_state *s = get_state(machine);
	s->ocr1a_timer = timer_alloc(machine, ocr1a_timer_compare, nullptr, __FILE__, __LINE__, "ocr1a_timer_compare");
	s->ocr1b_timer = timer_alloc(machine, ocr1b_timer_compare, nullptr, __FILE__, __LINE__, "ocr1b_timer_compare");
}

void machine_reset_craft(running_machine *machine)
{
	craft_state *s = get_state(machine);
	s->regs[TIMSK1] = 0;
	// Clears TCNT1, ICR1, OCR1A and OCR1B in one go: 0x8B - 0x84 + 1 = 8 bytes. The other
	// registers, apart from TIMSK1, keep their values over a reset.
	std::memset(&s->regs[TCNT1L], 0, OCR1BH - TCNT1L + 1);
	dac_data_w(machine_find_device(machine, "dac"), 0);
}

uint32_t video_update_craft(running_device *, bitmap_t *, const rectangle *) { return 0; }

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(craft_prg_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(craft_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x00ff) AM_READWRITE(avr8_read, avr8_write)
	AM_RANGE(0x0100, 0x04ff) AM_RAM
ADDRESS_MAP_END

INPUT_PORTS_START(craft)
	PORT_START("MAIN")
	PORT_BIT(0xff, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(craft_machine_config)
	MCONFIG_DRIVER_DATA(craft_state::alloc)
	MCONFIG_CPU_ADD("maincpu", avr8_get_info, 20000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, craft_prg_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, craft_io_map)
	MCONFIG_MACHINE_RESET(machine_reset_craft)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16644474000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 1395)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(634, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 633, 0, 479)
	MCONFIG_PALETTE_LENGTH(4096)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_craft)

	MCONFIG_SPEAKER_ADD("avr8", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE_EX(0, "avr8", 1.0, 0)
MCONFIG_END

ROM_START(craft)
	ROM_REGION(0x2000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("craft.bin", 0x0000, 0x2000, CRC(2e6f9ad2))
	ROM_REGION(0x200, "eeprom", 0)
	ROM_LOAD("eeprom.raw", 0x0000, 0x0200, CRC(e18a2af9))
ROM_END

extern const game_driver driver_craft;
const game_driver driver_craft = { "src/drux/drivers/craft.cpp", "0", "craft", "Craft", "2008", "an individual",
	                               craft_machine_config, INPUT_PORTS_NAME(craft), driver_init_craft, ROM_NAME(craft),
	                               nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
