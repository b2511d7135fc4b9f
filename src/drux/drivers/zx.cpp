// zx.cpp - the ZX80, the ZX81 and their clones.
//
// A Z80 at 3.25 MHz, an 8K (ZX80: 4K) ROM and 1K or 16K of RAM. There is no
// video memory controller: the CPU jumps into the display file's shadow at
// 0xC000 and above, where every character reads as NOP and each row's HALT
// as itself; the opcode-fetch hook hands those fetches to the ULA
// (video/zx.cpp), which draws a line per HALT. The ZX81's NMI generator,
// switched by port 0xFE and 0xFD writes, counts the blank lines.
#include "drux/drivers/zx.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/formats/zx81_p.h"
#include "drux/formats/wavfile.h"
#include "drux/video/zx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/memdirect.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

/* ----- memory ----- */

void zx_ram_w(address_space *space, offs_t offset, uint8_t data)
{
	// This is the write handler that zx_driver_init installs over the RAM. Each write is stored
	// twice, once as data and once as what the CPU will execute from the shadow, so code that
	// changes RAM by another path must update both.
	uint8_t *mem = zx_get_state(space->machine)->maincpu;
	// The offset counts from 0x4000, the start of the installed range, so the true value lands at
	// its own address in the region.
	mem[0x4000 + offset] = data;
	// Bit 6 decides what the shadow holds. HALT, 0x76, has it set and is kept; a character such as
	// 0x26 has it clear and becomes 0x00, a NOP. Without this the Z80 would execute character
	// codes as instructions.
	mem[0xc000 | offset] = (data & 0x40) ? data : 0;
}

// Serves reads of 0xc000-0xffff. The offset is at most 0x3fff, so the OR acts as an addition. Data
// reads get the filtered shadow bytes as well, not the RAM contents.
uint8_t zx_ram_r(address_space *space, offs_t offset)
{
	return zx_get_state(space->machine)->maincpu[0xc000 | offset];
}

// A CPU write to 0xc000 and above changes the shadow alone, with no bit 6 filter, and leaves the
// RAM at 0x4000 as it was. The next zx_ram_w to the same offset replaces the byte.
static void zx_shadow_w(address_space *space, offs_t offset, uint8_t data)
{
	zx_get_state(space->machine)->maincpu[0xc000 | offset] = data;
}

/* ----- opcode-fetch hooks ----- */

// Every display character comes here; only a HALT is the ULA's business.
template<int LineInB>
static inline offs_t ula_hook(address_space *space, offs_t address)
{
	// True for any address from 0x4000 up, so fetches from the ROM and its mirror's lower part at
	// 0x0000-0x3fff leave at once and a HALT in ROM never draws a line.
	if (address & 0xc000)
	{
		// The state supplies the font chosen at reset, which goes to the ULA with the fetch
		// address.
		const zx_state *state = zx_get_state(space->machine);
		// Masking with 0x7fff turns a shadow address into the RAM address, 0xc123 into 0x4123, so
		// the test sees the true byte. While a line interrupt is still pending, further HALT
		// fetches are passed over, which keeps the same HALT from being handed on again.
		if (state->maincpu[address & 0x7fff] == 0x76 && !zx_ula.irq_pending)
			zx_ula_fetch(space->machine, address, state->chargen, state->chargen_size, LineInB);
	}
	// The address goes back unchanged, so the fetch itself proceeds through the normal memory
	// system; the hook only watches.
	return address;
}

// Installed by zx_machine_reset for the ZX80, the ZX81 and the sets that share their
// configuration.
offs_t zx_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	return ula_hook<0>(space, address);
}

// Does the same as zx_direct_update. What differs on the PC8300 is the font region that its reset
// selects.
offs_t pc8300_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	return ula_hook<0>(space, address);
}

// The one hook that passes 1 as the last argument of zx_ula_fetch. The Lambda 8300 gets it too,
// since it uses the Power 3000 configuration.
offs_t pow3000_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	return ula_hook<1>(space, address);
}

/* ----- ports ----- */

static const char *const ula_mode_text[] = { "Unmapped port", "ULA NMIs off", "ULA NMIs on", "ULA IRQs on",
                                             "ULA IRQs off", "Unknown port" };
// The values index ula_mode_text, so both lists must keep the same order: ULA_IRQ_ON is 3 and
// selects "ULA IRQs on".
enum { ULA_UNMAPPED, ULA_NMI_OFF, ULA_NMI_ON, ULA_IRQ_ON, ULA_IRQ_OFF, ULA_UNKNOWN };

// The last argument is used as an array index with no range check, so callers must pass one of the
// ULA_ values.
static void log_port(running_machine *machine, const char *direction, offs_t port, uint8_t data, int what)
{
	logerror("ZX81 %s: %04x, Data: %02x, Scanline: %d (%s)\n", direction, unsigned(port), unsigned(data),
	         video_screen_get_vpos(machine->primary_screen), ula_mode_text[what]);
}

// Timer callback that ends a tape pulse. It sets the mask back to its idle value, after which
// zx_port_fe_r can detect the next pulse.
static void zx_tape_pulse(running_machine *machine, void *, int32_t)
{
	zx_get_state(machine)->tape_pulse_mask = 0x80;
}

// Reads the key matrix, which is active low in both directions: a 0 in the port's high byte
// selects a row, and a pressed key pulls its bit to 0.
static uint8_t zx_keyboard_r(running_machine *machine, offs_t port)
{
	static const char *const rows[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };
	// With no row selected the result stays 0xff, which means no key is down.
	uint8_t v = 0xff;
	// Port 0xfefe has only bit 8 clear and reads ROW0; 0x7ffe reads ROW7. Port 0x00fe selects all
	// eight rows, and the AND then shows a key held in any of them.
	for (int line = 0; line < 8; line++)
		if ((port & (0x100u << line)) == 0)
			v &= uint8_t(input_port_read(machine, rows[line]));
	// The rows return bits 5 to 7 as 1, which leaves bits 6 and 7 for zx_port_fe_r to clear.
	return v;
}

// Bit flags that are combined for each machine: the ZX80 passes 1, the ZX81 1 | 2 = 3, the PC8300
// 2 and the Power 3000 2 | 4 = 6.
enum
{
	FE_CONFIG_BIT6  = 1,   // "CONFIG" NTSC clears bit 6
	FE_IRQ_SKIPS    = 2,   // a pending line IRQ ends the read before the tape (ZX81 family)
	FE_LOG_IRQ_OFF  = 4    // the Power 3000's log line
};

// The common read of port 0xfe. It gathers the keys, the TV system and the tape level in one byte,
// but it also has side effects: it drives the tape output, drops a pending line interrupt and
// advances the vertical sync state. An extra read, such as one for debugging, would disturb the
// machine.
static uint8_t zx_port_fe_r(address_space *space, offs_t port, int flags)
{
	running_machine *machine = space->machine;
	zx_state *state = zx_get_state(machine);
	uint8_t v = zx_keyboard_r(machine, port);
	// The flag is tested first so that "CONFIG" is looked up only where it has this meaning. The
	// PC8300 has no such port, and the Power 3000 keeps its TV setting in bit 0 instead of bit 6.
	if ((flags & FE_CONFIG_BIT6) && (input_port_read(machine, "CONFIG") & 0x40) == 0)
		v &= uint8_t(~0x40);
	// A read raises the tape output, and a write to port 0xff lowers it to -0.75. A program makes
	// its recording signal by alternating the two.
	cassette_output(state->cassette, 0.75);

	// The tape is sampled unless the interrupt branch below rules it out.
	bool tape = true;
	// A read that finds a line interrupt pending cancels it, which lets ula_hook accept the next
	// HALT again.
	if (zx_ula.irq_pending)
	{
		// This passes 0 where the write to port 0xff passes 1.
		zx_ula_background(machine, 0);
		zx_ula.irq_pending = 0;
		if (flags & FE_LOG_IRQ_OFF)
			log_port(machine, "IOR", port, v, ULA_IRQ_OFF);
		// With FE_IRQ_SKIPS the tape is left out of this read and bit 7 stays 1. The ZX80 does not
		// pass the flag, so it goes on to sample the tape.
		tape = (flags & FE_IRQ_SKIPS) == 0;
	}
	if (tape)
	{
		// Only a level below -0.75 counts as low; silence at 0 does not.
		const bool low = cassette_input(state->cassette) < -0.75;
		// A mask of 0x80 means that no pulse is running. A low level seen during a pulse therefore
		// does not restart the timer, and the pulse keeps its fixed length.
		if (low && state->tape_pulse_mask == 0x80)
		{
			// With the mask at 0 the AND below changes nothing, so bit 7 reads 1 until the timer
			// ends the pulse, even if the level has already risen.
			state->tape_pulse_mask = 0;
			// One microsecond is ATTOSECONDS_PER_SECOND / 1000000, so the pulse lasts 362
			// microseconds, about 1176 CPU cycles at 3.25 MHz. This gives a polling loop time to
			// notice a short dip on the tape.
			timer_arm_once(state->tape_timer, attotime_make(0, 362 * (ATTOSECONDS_PER_SECOND / 1000000)), 0);
		}
		// When idle, a level that is not low turns 0xff into 0x7f. During a pulse the mask is 0
		// and the value stays 0xff.
		if (!low)
			v &= uint8_t(~state->tape_pulse_mask);
	}
	// State 2 is what the write to port 0xff waits for in zx81_io_w, so the CPU is lined up with
	// the screen only if a read of this port came first.
	if (zx_ula.frame_vsync == 3)
		zx_ula.frame_vsync = 2;
	return v;
}

// Only the low byte of the address is decoded, because the high byte carries the keyboard row
// selection. Other ports are logged and read as 0xff.
uint8_t zx80_io_r(address_space *space, offs_t offset)
{
	if ((offset & 0xff) != 0xfe)
	{
		log_port(space->machine, "IOR", offset, 0xff, ULA_UNMAPPED);
		return 0xff;
	}
	return zx_port_fe_r(space, offset, FE_CONFIG_BIT6);
}

// Differs from the ZX80 read only by FE_IRQ_SKIPS.
uint8_t zx81_io_r(address_space *space, offs_t offset)
{
	if ((offset & 0xff) != 0xfe)
	{
		log_port(space->machine, "IOR", offset, 0xff, ULA_UNMAPPED);
		return 0xff;
	}
	return zx_port_fe_r(space, offset, FE_CONFIG_BIT6 | FE_IRQ_SKIPS);
}

// Each read of port 0xf5 flips the speaker, so a program makes a tone by reading repeatedly, and
// two reads make one full wave. The value returned carries no information.
static uint8_t zx_speaker_toggle(running_machine *machine)
{
	zx_state *state = zx_get_state(machine);
	// Alternates between 0 and 1. The level is registered for saved states, so a restored machine
	// continues from the same phase.
	state->speaker_state ^= 1;
	speaker_level_w(state->speaker, state->speaker_state);
	return 0xff;
}

// FE_CONFIG_BIT6 is not passed because the pc8300 input ports define no "CONFIG" port.
uint8_t pc8300_io_r(address_space *space, offs_t offset)
{
	switch (offset & 0xff)
	{
		case 0xf5: return zx_speaker_toggle(space->machine);
		case 0xfe: return zx_port_fe_r(space, offset, FE_IRQ_SKIPS);
		default:
			log_port(space->machine, "IOR", offset, 0xff, ULA_UNMAPPED);
			return 0xff;
	}
}

uint8_t pow3000_io_r(address_space *space, offs_t offset)
{
	switch (offset & 0xff)
	{
		// Here the TV setting has a port of its own: bit 0 is 0 for NTSC and 1 for PAL.
		case 0x7e: return uint8_t(input_port_read(space->machine, "CONFIG"));
		case 0xf5: return zx_speaker_toggle(space->machine);
		// Bit 6 of this read is left alone, as the program gets the TV system from port 0x7e.
		case 0xfe: return zx_port_fe_r(space, offset, FE_IRQ_SKIPS | FE_LOG_IRQ_OFF);
		default:
			log_port(space->machine, "IOR", offset, 0xff, ULA_UNKNOWN);
			return 0xff;
	}
}

// The ZX80 has no NMI generator to switch, so port 0xff, which lowers the tape output, is the only
// one that acts.
void zx80_io_w(address_space *space, offs_t offset, uint8_t data)
{
	if ((offset & 0xff) == 0xff)
		cassette_output(zx_get_state(space->machine)->cassette, -0.75);
	else
		log_port(space->machine, "IOR", offset, data, ULA_UNMAPPED);
}

// Shared by the I/O maps of the ZX81, the PC8300 and the Power 3000. The data byte is only logged:
// what matters is which port is written.
void zx81_io_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	running_device *screen = machine->primary_screen;
	switch (offset & 0xff)
	{
		case 0xfd:
			// Never as both start and period stops the timer but keeps it allocated, so a later
			// write to 0xfe can arm it again.
			timer_arm(zx_ula.nmi_timer, attotime_never, 0, attotime_never);
			log_port(machine, "IOW", offset, data, ULA_NMI_OFF);
			break;
		case 0xfe:
			// The first NMI is due at once and the following ones come every ZX_NMI_CYCLES CPU
			// cycles. Writing the port again restarts this rhythm from the moment of the write.
			timer_arm(zx_ula.nmi_timer, attotime_zero, 0, cpu_cycles_to_attotime(machine->firstcpu, ZX_NMI_CYCLES));
			log_port(machine, "IOW", offset, data, ULA_NMI_ON);
			// A line interrupt left pending would make ula_hook pass over the next HALT, so it is
			// dropped when the NMIs take over.
			zx_ula.irq_pending = 0;
			break;
		case 0xff:
		{
			// The falling half of the recording signal; the read of port 0xfe makes the rising
			// half.
			cassette_output(zx_get_state(machine)->cassette, -0.75);
			zx_ula_background(machine, 1);
			// Reached with 2 only after a read of port 0xfe has moved the state on from 3. Other
			// writes to this port skip the wait.
			if (zx_ula.frame_vsync == 2)
			{
				// Lines count from 0, so the last one is the height less 1.
				const int last = video_screen_get_height(screen) - 1;
				// The CPU sleeps until the beam reaches the start of the last line, which ties the
				// program's frame to the emulated screen. Without the wait the picture could start
				// at a different height from frame to frame.
				cpu_wait_for_time(machine->firstcpu, video_screen_get_time_until_pos(screen, last, 0));
				// The ULA's line counter is set ahead to the line on which the CPU will wake, so
				// both agree when drawing resumes.
				zx_ula.scanline = last;
				logerror("S: %d B: %d\n", video_screen_get_vpos(screen), video_screen_get_hpos(screen));
			}
			log_port(machine, "IOW", offset, data, ULA_IRQ_ON);
			break;
		}
		default:
			log_port(machine, "IOR", offset, data, ULA_UNMAPPED);
			break;
	}
}

/* ----- initialisation and reset ----- */

void zx_driver_init(running_machine *machine)
{
	zx_state *state = zx_get_state(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// This must come before the lines below, which build the bank and the saved-state entries on
	// it. The memory handlers use the pointer as well.
	state->maincpu = memory_region_base(machine, "maincpu");
	const uint32_t ram = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	// 1K gives 0x4000 + 0x400 - 1 = 0x43ff and 16K gives 0x7fff. The limit of 0x8000 bytes keeps
	// the end at 0xbfff or lower, so the installed range cannot cover the shadow at 0xc000.
	const offs_t end = offs_t(0x4000 + (ram < 0x8000 ? ram : 0x8000) - 1);
	// Reads and writes are split. Reads go straight to the bank, while the next line sends writes
	// through zx_ram_w so that the shadow follows. A write bank here would leave the CPU executing
	// stale display rows.
	memory_install_bank(space, 0x4000, end, 0, 0, "bank1", nullptr);
	memory_install_handler8(space, 0x4000, end, 0, 0, nullptr, nullptr, zx_ram_w, "zx_ram_w", 0);
	// The bank has no memory behind it until this call, so it must be done before the CPU reads
	// any RAM.
	memory_set_bankptr(machine, "bank1", state->maincpu + 0x4000);

	// The devices are looked up once here, as the port handlers use them on each access.
	state->cassette = machine_find_device(machine, "cassette");
	state->speaker = machine_find_device(machine, "speaker");
	// The idle value: no tape pulse is running.
	state->tape_pulse_mask = 0x80;
	// Allocated once at start and not yet armed; zx_port_fe_r arms it for each pulse.
	state->tape_timer = timer_alloc(machine, zx_tape_pulse, nullptr, __FILE__, __LINE__, "zx_tape_pulse");
	// The mask and the speaker level are the only single values of the state saved here. The
	// pointers are set again at start and reset.
	state_register_entry(machine, "globals", "zx", 0, "tape_pulse_mask", &state->tape_pulse_mask, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", "zx", 0, "speaker_state", &state->speaker_state, 1, 1, __FILE__, __LINE__);
	// the RAM and its shadow live in the region, which states do not hold by themselves
	state_register_entry(machine, "globals", "zx", 0, "ram", state->maincpu + 0x4000, 1, 0x4000, __FILE__, __LINE__);
	// The shadow is saved in its own right because it cannot always be rebuilt from RAM:
	// zx_shadow_w may have changed it alone. The 0x4000 bytes from 0xc000 reach exactly to the end
	// of the 0x10000 byte region.
	state_register_entry(machine, "globals", "zx", 0, "shadow", state->maincpu + 0xc000, 1, 0x4000, __FILE__, __LINE__);
}

// The reset work shared by all machines: install the fetch hook and choose the font. It relies on
// zx_driver_init having set state->maincpu, which the fallback uses.
static void zx_reset_common(running_machine *machine, direct_update_func hook, const char *chargen)
{
	zx_state *state = zx_get_state(machine);
	memory_set_direct_update_handler(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM), hook);
	state->chargen = memory_region_base(machine, chargen);
	state->chargen_size = memory_region_size(machine, chargen);
	// Without a font region, or with an empty one, the characters come from the CPU's own region.
	// That is the same pointer and size a machine gets by passing "maincpu", so the ULA always has
	// a font to read.
	if (state->chargen == nullptr || state->chargen_size == 0)
	{
		state->chargen = state->maincpu;
		state->chargen_size = 0x10000;
	}
	// A reset in the middle of a tape pulse must not leave the mask at 0. If the timer is still
	// running, it will only store the same value again.
	state->tape_pulse_mask = 0x80;
}

// The font is part of the program ROM on these machines, so the whole 0x10000 byte region is given
// as character memory.
void zx_machine_reset(running_machine *machine)
{
	zx_reset_common(machine, zx_direct_update, "maincpu");
}

// The font has a ROM of its own here, 64 characters of 8 bytes, or 0x200 bytes, outside the CPU's
// address space.
void pc8300_machine_reset(running_machine *machine)
{
	zx_reset_common(machine, pc8300_direct_update, "gfx1");
}

// Like the PC8300 reset, but with the hook that passes 1 to the ULA.
void pow3000_machine_reset(running_machine *machine)
{
	zx_reset_common(machine, pow3000_direct_update, "gfx1");
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(zx_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM AM_MIRROR(0x2000)
	AM_RANGE(0xc000, 0xffff) AM_READWRITE(zx_ram_r, zx_shadow_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(zx80_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(zx80_io_r, zx80_io_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(zx81_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(zx81_io_r, zx81_io_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc8300_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(pc8300_io_r, zx81_io_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pow3000_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(pow3000_io_r, zx81_io_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(item) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define ZXKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) KEY(item)
#define POUND "\xc2\xa3"

// clang-format off
INPUT_PORTS_START(zx80)
	PORT_START("ROW0")
	ZXKEY(0x01, "SHIFT", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	ZXKEY(0x02, "Z  :", Z) PORT_CHAR('Z') PORT_CHAR(':')
	ZXKEY(0x04, "X  ;  CLEAR", X) PORT_CHAR('X') PORT_CHAR(';')
	ZXKEY(0x08, "C  ?  CLS", C) PORT_CHAR('C') PORT_CHAR('?')
	ZXKEY(0x10, "V  /  GOSUB", V) PORT_CHAR('V') PORT_CHAR('/')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW1")
	ZXKEY(0x01, "A     LIST", A) PORT_CHAR('A')
	ZXKEY(0x02, "S     STOP", S) PORT_CHAR('S')
	ZXKEY(0x04, "D     DIM", D) PORT_CHAR('D')
	ZXKEY(0x08, "F     FOR", F) PORT_CHAR('F')
	ZXKEY(0x10, "G     GOTO", G) PORT_CHAR('G')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW2")
	ZXKEY(0x01, "Q     NEW", Q) PORT_CHAR('Q')
	ZXKEY(0x02, "W     LOAD", W) PORT_CHAR('W')
	ZXKEY(0x04, "E     SAVE", E) PORT_CHAR('E')
	ZXKEY(0x08, "R     RUN", R) PORT_CHAR('R')
	ZXKEY(0x10, "T     CONT", T) PORT_CHAR('T')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW3")
	ZXKEY(0x01, "1 NOT", 1) PORT_CHAR('1')
	ZXKEY(0x02, "2 AND", 2) PORT_CHAR('2')
	ZXKEY(0x04, "3 THEN", 3) PORT_CHAR('3')
	ZXKEY(0x08, "4 TO", 4) PORT_CHAR('4')
	ZXKEY(0x10, "5 Left", 5) PORT_CHAR('5') PORT_CHAR(UCHAR_KEY(LEFT))
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW4")
	ZXKEY(0x01, "0 RUBOUT", 0) PORT_CHAR('0') PORT_CHAR(8)
	ZXKEY(0x02, "9 HOME", 9) PORT_CHAR('9') PORT_CHAR(UCHAR_KEY(HOME))
	ZXKEY(0x04, "8 Right", 8) PORT_CHAR('8') PORT_CHAR(UCHAR_KEY(RIGHT))
	ZXKEY(0x08, "7 Up", 7) PORT_CHAR('7') PORT_CHAR(UCHAR_KEY(UP))
	ZXKEY(0x10, "6 Down", 6) PORT_CHAR('6') PORT_CHAR(UCHAR_KEY(DOWN))
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW5")
	ZXKEY(0x01, "P *", P) PORT_CHAR('P') PORT_CHAR('*')
	ZXKEY(0x02, "O  )  PRINT", O) PORT_CHAR('O') PORT_CHAR(')')
	ZXKEY(0x04, "I  (  INPUT", I) PORT_CHAR('I') PORT_CHAR('(')
	ZXKEY(0x08, "U  $  IF", U) PORT_CHAR('U') PORT_CHAR('$')
	ZXKEY(0x10, "Y  \"  REM", Y) PORT_CHAR('Y') PORT_CHAR('"')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW6")
	ZXKEY(0x01, "NEWLINE EDIT", ENTER) PORT_CHAR(13)
	ZXKEY(0x02, "L =", L) PORT_CHAR('L') PORT_CHAR('=')
	ZXKEY(0x04, "K  +  LET", K) PORT_CHAR('K') PORT_CHAR('+')
	ZXKEY(0x08, "J  -  RAND", J) PORT_CHAR('J') PORT_CHAR('-')
	ZXKEY(0x10, "H  ** POKE", H) PORT_CHAR('H')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW7")
	ZXKEY(0x01, "SPACE  " POUND "  BREAK", SPACE) PORT_CHAR(' ') PORT_CHAR(0xa3)
	ZXKEY(0x02, ".  ,", STOP) PORT_CHAR('.') PORT_CHAR(',')
	ZXKEY(0x04, "M  >", M) PORT_CHAR('M') PORT_CHAR('>')
	ZXKEY(0x08, "N  <  NEXT", N) PORT_CHAR('N') PORT_CHAR('<')
	ZXKEY(0x10, "B  OR RET", B) PORT_CHAR('B')
	PORT_BIT(0xe0, 0xe0, UNUSED)

	PORT_START("CONFIG")
	PORT_CONFNAME(0x40, 0x40, "TV system")
	PORT_CONFSETTING(0x00, "NTSC")
	PORT_CONFSETTING(0x40, "PAL")
INPUT_PORTS_END

// The ZX81 keyboard without the TV-system link (the PC8300's).
INPUT_PORTS_START(pc8300)
	PORT_START("ROW0")
	ZXKEY(0x01, "SHIFT", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	ZXKEY(0x02, "Z  :", Z) PORT_CHAR('Z') PORT_CHAR(':')
	ZXKEY(0x04, "X  ;", X) PORT_CHAR('X') PORT_CHAR(';')
	ZXKEY(0x08, "C  ?", C) PORT_CHAR('C') PORT_CHAR('?')
	ZXKEY(0x10, "V  /", V) PORT_CHAR('V') PORT_CHAR('/')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW1")
	ZXKEY(0x01, "A  STOP    NEW", A) PORT_CHAR('A')
	ZXKEY(0x02, "S  LPRINT  SAVE", S) PORT_CHAR('S')
	ZXKEY(0x04, "D  SLOW    DIM", D) PORT_CHAR('D')
	ZXKEY(0x08, "F  FAST    FOR", F) PORT_CHAR('F')
	ZXKEY(0x10, "G  LLIST   GOTO", G) PORT_CHAR('G')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW2")
	ZXKEY(0x01, "Q  \"\"   PLOT", Q) PORT_CHAR('Q')
	ZXKEY(0x02, "W  OR     UNPLOT", W) PORT_CHAR('W')
	ZXKEY(0x04, "E  STEP   REM", E) PORT_CHAR('E')
	ZXKEY(0x08, "R  <=     RUN", R) PORT_CHAR('R')
	ZXKEY(0x10, "T  <>     RAND", T) PORT_CHAR('T')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW3")
	ZXKEY(0x01, "1  EDIT", 1) PORT_CHAR('1')
	ZXKEY(0x02, "2  AND", 2) PORT_CHAR('2')
	ZXKEY(0x04, "3  THEN", 3) PORT_CHAR('3')
	ZXKEY(0x08, "4  TO", 4) PORT_CHAR('4')
	ZXKEY(0x10, "5  Left", 5) PORT_CHAR('5') PORT_CHAR(UCHAR_KEY(LEFT))
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW4")
	ZXKEY(0x01, "0  DELETE", 0) PORT_CHAR('0') PORT_CHAR(8)
	ZXKEY(0x02, "9  GRAPHICS", 9) PORT_CHAR('9')
	ZXKEY(0x04, "8  Right", 8) PORT_CHAR('8') PORT_CHAR(UCHAR_KEY(RIGHT))
	ZXKEY(0x08, "7  Up", 7) PORT_CHAR('7') PORT_CHAR(UCHAR_KEY(UP))
	ZXKEY(0x10, "6  Down", 6) PORT_CHAR('6') PORT_CHAR(UCHAR_KEY(DOWN))
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW5")
	ZXKEY(0x01, "P  \"   PRINT", P) PORT_CHAR('P') PORT_CHAR('"')
	ZXKEY(0x02, "O  )    POKE", O) PORT_CHAR('O') PORT_CHAR(')')
	ZXKEY(0x04, "I  (    INPUT", I) PORT_CHAR('I') PORT_CHAR('(')
	ZXKEY(0x08, "U  $    IF", U) PORT_CHAR('U') PORT_CHAR('$')
	ZXKEY(0x10, "Y  >=   RETURN", Y) PORT_CHAR('Y')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW6")
	ZXKEY(0x01, "ENTER  FUNCTION", ENTER) PORT_CHAR(13)
	ZXKEY(0x02, "L  =    LET", L) PORT_CHAR('L') PORT_CHAR('=')
	ZXKEY(0x04, "K  +    LIST", K) PORT_CHAR('K') PORT_CHAR('+')
	ZXKEY(0x08, "J  -    LOAD", J) PORT_CHAR('J') PORT_CHAR('-')
	ZXKEY(0x10, "H  **   GOSUB", H) PORT_CHAR('H')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW7")
	ZXKEY(0x01, "SPACE  " POUND, SPACE) PORT_CHAR(' ') PORT_CHAR(0xa3)
	ZXKEY(0x02, ".  ,", STOP) PORT_CHAR('.') PORT_CHAR(',')
	ZXKEY(0x04, "M  >  PAUSE", M) PORT_CHAR('M') PORT_CHAR('>')
	ZXKEY(0x08, "N  <  NEXT", N) PORT_CHAR('N') PORT_CHAR('<')
	ZXKEY(0x10, "B  *  SCROLL", B) PORT_CHAR('B') PORT_CHAR('*')
	PORT_BIT(0xe0, 0xe0, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(zx81)
	PORT_INCLUDE(pc8300)
	PORT_START("CONFIG")
	PORT_CONFNAME(0x40, 0x40, "TV system")
	PORT_CONFSETTING(0x00, "NTSC")
	PORT_CONFSETTING(0x40, "PAL")
INPUT_PORTS_END

INPUT_PORTS_START(pow3000)
	PORT_START("ROW0")
	ZXKEY(0x01, "SHIFT", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	ZXKEY(0x02, "Z  PRINT", Z) PORT_CHAR('Z')
	ZXKEY(0x04, "X  AUTO", X) PORT_CHAR('X')
	ZXKEY(0x08, "C  Up", C) PORT_CHAR('C') PORT_CHAR(UCHAR_KEY(UP))
	ZXKEY(0x10, "V  Down", V) PORT_CHAR('V') PORT_CHAR(UCHAR_KEY(DOWN))
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW1")
	ZXKEY(0x01, "A  ASN", A) PORT_CHAR('A')
	ZXKEY(0x02, "S  ACS", S) PORT_CHAR('S')
	ZXKEY(0x04, "D  ATN", D) PORT_CHAR('D')
	ZXKEY(0x08, "F  EXP", F) PORT_CHAR('F')
	ZXKEY(0x10, "G  ABS", G) PORT_CHAR('G')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW2")
	ZXKEY(0x01, "Q  SIN", Q) PORT_CHAR('Q')
	ZXKEY(0x02, "W  COS", W) PORT_CHAR('W')
	ZXKEY(0x04, "E  TAN", E) PORT_CHAR('E')
	ZXKEY(0x08, "R  LOG", R) PORT_CHAR('R')
	ZXKEY(0x10, "T  SGN", T) PORT_CHAR('T')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW3")
	ZXKEY(0x01, "1", 1) PORT_CHAR('1')
	ZXKEY(0x02, "2", 2) PORT_CHAR('2')
	ZXKEY(0x04, "3", 3) PORT_CHAR('3')
	ZXKEY(0x08, "4  $", 4) PORT_CHAR('4') PORT_CHAR('$')
	ZXKEY(0x10, "5  \"", 5) PORT_CHAR('5') PORT_CHAR('"')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW4")
	ZXKEY(0x01, "0  =", 0) PORT_CHAR('0') PORT_CHAR('=')
	ZXKEY(0x02, "9  )", 9) PORT_CHAR('9') PORT_CHAR(')')
	ZXKEY(0x04, "8  (", 8) PORT_CHAR('8') PORT_CHAR('(')
	ZXKEY(0x08, "7  ,", 7) PORT_CHAR('7') PORT_CHAR(',')
	ZXKEY(0x10, "6  ;", 6) PORT_CHAR('6') PORT_CHAR(';')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW5")
	ZXKEY(0x01, "P  >", P) PORT_CHAR('P') PORT_CHAR('>')
	ZXKEY(0x02, "O  <", O) PORT_CHAR('O') PORT_CHAR('<')
	ZXKEY(0x04, "I  PI", I) PORT_CHAR('I')
	ZXKEY(0x08, "U  RND", U) PORT_CHAR('U')
	ZXKEY(0x10, "Y  SQR", Y) PORT_CHAR('Y')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW6")
	ZXKEY(0x01, "ENTER  GRAPHICS", ENTER) PORT_CHAR(13)
	ZXKEY(0x02, "L  +", L) PORT_CHAR('L') PORT_CHAR('+')
	ZXKEY(0x04, "K  -", K) PORT_CHAR('K') PORT_CHAR('-')
	ZXKEY(0x08, "J  *", J) PORT_CHAR('J') PORT_CHAR('*')
	ZXKEY(0x10, "H  /", H) PORT_CHAR('H') PORT_CHAR('/')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("ROW7")
	ZXKEY(0x01, "SPACE  BREAK", SPACE) PORT_CHAR(' ')
	ZXKEY(0x02, ".  DELETE", STOP) PORT_CHAR(8)
	ZXKEY(0x04, "M  EDIT", M) PORT_CHAR('M')
	ZXKEY(0x08, "N  Right", N) PORT_CHAR(UCHAR_KEY(RIGHT))
	ZXKEY(0x10, "B  Left", B) PORT_CHAR(UCHAR_KEY(LEFT))
	PORT_BIT(0xe0, 0xe0, UNUSED)

	PORT_START("CONFIG")
	PORT_CONFNAME(0x01, 0x00, "TV system")
	PORT_CONFSETTING(0x00, "NTSC")
	PORT_CONFSETTING(0x01, "PAL")
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef ZXKEY
#undef POUND

/* ----- machine configurations ----- */

static const gfx_layout zx_charlayout =
{
	8, 8,
	64,
	1,
	{ 0 },
	{ 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8,
	nullptr,
	nullptr
};

// The 64 characters take 64 * 8 = 0x200 bytes, so this font fills the last part of the 4K ROM,
// 0x0e00 to 0x0fff. Two colour sets of two pens use the four palette entries.
static const gfx_decode_entry zx80_gfxdecode[] =
{
	{ "maincpu", 0x0e00, &zx_charlayout, 0, 2, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

// The same layout at the end of the 8K ROM, 0x1e00 to 0x1fff. A ROM of another size needs its own
// offset.
static const gfx_decode_entry zx81_gfxdecode[] =
{
	{ "maincpu", 0x1e00, &zx_charlayout, 0, 2, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

// A tape starts out stopped, with motor and speaker enabled. The flags are combined as integers,
// hence the conversion back to cassette_state.
static const cassette_state zx_cassette_state =
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED);
// The two configurations differ only in the tape file formats they accept; zx81_config swaps this
// one for the next.
static const cassette_config zx80_cassette_config = { zx80_o_cassette_formats, nullptr, zx_cassette_state };
static const cassette_config zx81_cassette_config = { zx81_p_cassette_formats, nullptr, zx_cassette_state };
// Tells the wave sound device which cassette to play, so it must equal the tag given to
// MCONFIG_CASSETTE_ADD.
static const char zx_cassette_tag[] = "cassette";

// 1 / 50.652245 Hz
#define ZX_FRAME_ATTOSECONDS 19742461538461536LL

// The base of all the configurations below, which include it directly or through one another and
// then replace single parts, so a change here reaches every machine in the file. One frame lasts
// 64163 CPU cycles at 3.25 MHz.
MCONFIG_START(zx80_config)
	MCONFIG_DRIVER_DATA(zx_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, ZX_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, zx_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, zx80_io)

	MCONFIG_MACHINE_RESET(zx_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(ZX_FRAME_ATTOSECONDS)
	MCONFIG_SCREEN_VBLANK_TIME(380 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(ZX_SCREEN_WIDTH, ZX_SCREEN_HEIGHT)
	MCONFIG_SCREEN_VISIBLE_AREA(0, ZX_SCREEN_WIDTH - 1, 0, ZX_SCREEN_HEIGHT - 1)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(zx80_palette_init)
	MCONFIG_GFXDECODE(zx80_gfxdecode)

	MCONFIG_VIDEO_START(zx_video_start)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)
	MCONFIG_VIDEO_EOF(zx_video_eof)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(0, "mono", 0.75)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(zx_cassette_tag)
	MCONFIG_SOUND_ROUTE(0, "mono", 0.30)

	MCONFIG_CASSETTE_ADD("cassette", zx80_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("1K")
	MCONFIG_RAM_EXTRA_OPTIONS("16K")
MCONFIG_END

MCONFIG_START(zx81_config)
	MCONFIG_INCLUDE(zx80_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, zx81_io)
	MCONFIG_GFXDECODE(zx81_gfxdecode)
	MCONFIG_DEVICE_MODIFY("cassette")
	MCONFIG_DEVICE_CONFIG(zx81_cassette_config)
MCONFIG_END

MCONFIG_START(ts1000_config)
	MCONFIG_INCLUDE(zx81_config)
	MCONFIG_PALETTE_INIT(ts1000_palette_init)
MCONFIG_END

MCONFIG_START(ts1500_config)
	MCONFIG_INCLUDE(ts1000_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("16K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(pc8300_config)
	MCONFIG_INCLUDE(zx81_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8300_io)
	MCONFIG_MACHINE_RESET(pc8300_machine_reset)
MCONFIG_END

MCONFIG_START(pow3000_config)
	MCONFIG_INCLUDE(zx81_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pow3000_io)
	MCONFIG_MACHINE_RESET(pow3000_machine_reset)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(zx80)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "default", "BASIC")
	ROMX_LOAD("zx80.rom", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "aszmic", "ASZMIC")
	ROMX_LOAD("aszmic.rom", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(2))
ROM_END

ROM_START(zx81)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "3rd", "3rd rev.")
	ROMX_LOAD("zx81b.rom", 0x0000, 0x2000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "1st", "1st rev.")
	ROMX_LOAD("zx81.rom", 0x0000, 0x2000, NO_DUMP, ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "2nd", "2nd rev.")
	ROMX_LOAD("zx81a.rom", 0x0000, 0x2000, NO_DUMP, ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "hforth", "Forth by a private author")
	ROMX_LOAD("h4th.rom", 0x0000, 0x2000, NO_DUMP, ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "tforth", "Forth by Tree Systems")
	ROMX_LOAD("tree4th.rom", 0x0000, 0x2000, NO_DUMP, ROM_BIOS(5))
ROM_END

#define ZX_ROMSET(set, file) \
	ROM_START(set) \
		ROM_REGION(0x10000, "maincpu", 0) \
		ROM_LOAD(file, 0x0000, 0x2000, NO_DUMP) \
	ROM_END

ZX_ROMSET(ts1000, "zx81a.rom")
ZX_ROMSET(ts1500, "ts1500.rom")

ROM_START(tk85)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("tk85.rom", 0x0000, 0x2800, NO_DUMP)
ROM_END

ROM_START(ringo470)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("ringo470.rom", 0x0000, 0x2000, NO_DUMP)
ROM_END

#define ZX_GFX_ROMSET(set, file, font) \
	ROM_START(set) \
		ROM_REGION(0x10000, "maincpu", 0) \
		ROM_LOAD(file, 0x0000, 0x2000, NO_DUMP) \
		ROM_REGION(0x200, "gfx1", 0) \
		ROM_LOAD(font, 0x0000, 0x0200, NO_DUMP) \
	ROM_END

ZX_GFX_ROMSET(pc8300, "8300_org.rom", "8300_fnt.bin")
ZX_GFX_ROMSET(pow3000, "pow3000.rom", "pow3000.chr")
ZX_GFX_ROMSET(lambda, "lambda.rom", "8300_fnt.bin")

ROM_START(zx97)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("zx97.rom", 0x0000, 0x2000, NO_DUMP)
	ROM_IGNORE(0x6000)
ROM_END

#undef ZX_ROMSET
#undef ZX_GFX_ROMSET

/* ----- system drivers ----- */

#define ZX_SOURCE "src/drux/drivers/zx.cpp"
#define ZX_DRIVER(name, parent, year, maker, description, config, keys, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { ZX_SOURCE, parent, #name, description, year, maker, config##_config, \
	                                    INPUT_PORTS_NAME(keys), zx_driver_init, ROM_NAME(name), nullptr, flags };

ZX_DRIVER(zx80,     "0",    "1980", "Sinclair Research",      "ZX-80",               zx80,    zx80,    0)
ZX_DRIVER(zx81,     "0",    "1981", "Sinclair Research",      "ZX-81",               zx81,    zx81,    0)
ZX_DRIVER(ts1000,   "zx81", "1982", "Timex Sinclair",         "Timex Sinclair 1000", ts1000,  zx81,    0)
ZX_DRIVER(ts1500,   "zx81", "1983", "Timex Sinclair",         "Timex Sinclair 1500", ts1500,  zx81,    0)
ZX_DRIVER(tk85,     "zx81", "1983", "Microdigital",           "TK85",                ts1000,  zx81,    0)
ZX_DRIVER(ringo470, "zx81", "1983", "Ritas do Brasil Ltda",   "Ringo 470",           ts1000,  zx81,    0)
ZX_DRIVER(pc8300,   "zx81", "1984", "Your Computer",          "PC8300",              pc8300,  pc8300,  0)
ZX_DRIVER(pow3000,  "zx81", "1983", "Creon Enterprises",      "Power 3000",          pow3000, pow3000, 0)
ZX_DRIVER(lambda,   "zx81", "1982", "Lambda Electronics Ltd", "Lambda 8300",         pow3000, pow3000, 0)
ZX_DRIVER(zx97,     "zx81", "1997", "<unknown>",              "ZX97",                zx81,    zx81,    GAME_NOT_WORKING)
