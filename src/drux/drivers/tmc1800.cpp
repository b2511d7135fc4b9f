// tmc1800.cpp - the Telmac 1800 and OSCOM 1000B (a CDP1802 with a 512-byte
// monitor, 2 or 4 KB of RAM and a CDP1861 picture or none), and the
// Telmac 2000 and OSCOM Nano (CDP1864 colour picture and tone, the
// monitor over the whole space from reset until an OUT 4 switches the RAM
// in). All have the hex keypad behind a key latch on EF3 and a tape on Q
// and EF2; quickloads go to the RAM from address 0.
//
//   Telmac 1800 / OSCOM 1000B   0000-07FF RAM   8000-81FF monitor
//   Telmac 2000   0000-7FFF bank1: monitor, then RAM (mirrored by size)
//                 8000-FFFF bank2: monitor, or the write-only colour RAM
//   OSCOM Nano    0000-7FFF bank1: monitor, then RAM   8000-83FF monitor
//   I/O: 1 display on (read) / off or background step (write), 2 key
//        latch, 4 display off (read) / bank switch and tone latch (write)
//
// Its files:
//   tests  tests/drux/drivers/test_tmc1800.cpp, tests/support/telmacrom.h
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/image.h"
#include "drux/video/cdp1861.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/sound/cdp1864.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// Four machines share one set of helpers, and each record embeds a telmac_common that the
// machine's start fills. The CPU asks for its mode and EF flags through callbacks: the mode
// callback watches the front-panel keys and runs the machine's reset when Reset is left, and the
// flag callback merges tape, latched key and video flag. Where there is a video chip it drives the
// CPU's INT and DMA OUT lines, and the DMA bytes come back to it as picture data. On the CDP1864
// machines reset puts the monitor at address 0 and a write to port 4 replaces it with RAM.
constexpr uint32_t TMC_CLOCK = 1750000;
// Eight rows of eight keys are the 64 codes of the Telmac 2000's six-bit latch, the widest of
// these keyboards.
constexpr int KEY_ROWS = 8;

// The fields every record has, first: the CPU lines read them alike.
struct telmac_common
{
	// Looked up once at start and then used directly by callbacks that run very often. video stays
	// null on the OSCOM 1000B, which has no video chip.
	running_device *cpu = nullptr, *video = nullptr, *cassette = nullptr;
	// Null for each row the machine's ports do not define; the 16-key machines have only the first
	// two.
	const input_port_config *rows[KEY_ROWS] = {};
	// Read without a null test by the mode callbacks, so every machine must define a RUN port.
	const input_port_config *run_port = nullptr;
};

struct tmc1800_state
{
	DRIVER_STATE_ALLOC(tmc1800_state)
	int32_t reset;
	// The level the chip last put on its EFX line; a nonzero value pulls EF1 low.
	int32_t cdp1861_efx;
	int32_t keylatch;
	telmac_common c;
};

struct osc1000b_state
{
	DRIVER_STATE_ALLOC(osc1000b_state)
	int32_t reset;
	// The only state besides reset that this machine has to save.
	int32_t keylatch;
	telmac_common c;
};

struct tmc2000_state
{
	DRIVER_STATE_ALLOC(tmc2000_state)
	int32_t  cdp1864_efx;
	// 1 while the CPU is held in reset, and so a note that the machine reset is still owed when it
	// runs again.
	int32_t  reset;
	// 512 bytes, one for each position of the DMA offset after masking; written by the program
	// through bank2.
	uint8_t *colorram;
	// Three colour bits for the DMA byte in hand. It is not registered for saving, since every DMA
	// byte sets it afresh.
	uint8_t  dma_colour;
	int32_t  keylatch;
	telmac_common c;
};

struct oscnano_state
{
	DRIVER_STATE_ALLOC(oscnano_state)
	int32_t    monitor_ef4;
	// Set by either key, RUN or MONITOR; cleared after the reset done on release.
	int32_t    reset;
	int32_t    cdp1864_efx;
	int32_t    keylatch;
	// One-shot that sets monitor_ef4 again; armed anew at each poll while MONITOR is held.
	emu_timer *monitor_timer;
	telmac_common c;
	// Outside telmac_common because only this machine has the key.
	const input_port_config *monitor_port = nullptr;
};

// The cast is unchecked: S must be the record type the running machine's configuration allocated.
// Handlers shared between machines therefore go by tag or firstcpu and not through this.
template <typename S> S *state_of(running_machine *machine) { return static_cast<S *>(machine->driver_data); }

// size is the bytes in one element and count the elements: an int32_t is registered as 4, 1 and
// the colour RAM as 1, 0x200. Swapping them for the array would describe one 512-byte element.
void register_item(running_machine *machine, const char *name, void *field, uint32_t size, uint32_t count)
{
	state_register_entry(machine, "globals", nullptr, 0, name, field, size, count, __FILE__, __LINE__);
}

void find_common(running_machine *machine, telmac_common &c, const char *video)
{
	// Runs from each machine's start, before the CPU first asks for its mode, because
	// run_reset_mode uses run_port at once. Passing null for video marks a machine without a chip
	// and skips the lookup.
	static const char *const names[KEY_ROWS] = { "IN0", "IN1", "IN2", "IN3", "IN4", "IN5", "IN6", "IN7" };
	c.cpu = machine->firstcpu;
	c.video = video != nullptr ? machine_find_device(machine, video) : nullptr;
	c.cassette = machine_find_device(machine, "cassette");
	for (int i = 0; i < KEY_ROWS; i++)
		c.rows[i] = input_port_by_tag(machine, names[i]);
	c.run_port = input_port_by_tag(machine, "RUN");
}

// EF2 (tape below 0) and EF3 (the latched key held: it reads 0). A latch
// selecting a row the record does not have reads as no key.
int tape_and_key_flags(const telmac_common &c, int32_t keylatch)
{
	// Bits 0-3 are EF1-EF4 and a cleared bit is an asserted flag, so all start at 1 and causes
	// only clear. A tape at exactly 0.0 leaves EF2 high.
	int flags = 0x0f;
	if (cassette_input(c.cassette) < 0.0)
		flags &= ~0x02;
	// The latch is a key number: the row is the number divided by 8 and the bit its remainder.
	// 0x0A gives row 1, bit 2, the A key. An 8-bit latch can name rows up to 31, so the range test
	// must come before the array is indexed, and the null test before the port is read.
	const uint32_t row = uint32_t(keylatch) / 8;
	if (row < KEY_ROWS && c.rows[row] != nullptr && !((input_port_read_direct(c.rows[row]) >> (keylatch & 7)) & 1))
		flags &= ~0x04;
	return flags;
}

// The Run/Reset toggle: held at Reset, a machine reset when turned to Run.
template <typename S> int run_reset_mode(running_device *device, void (*machine_reset)(running_machine *))
{
	// The CPU calls this again and again, so the reset flag turns the switch's level into a single
	// event. While the switch is at Reset the flag is set each time; the first call after it turns
	// to Run does the reset and clears the flag, and later calls just return RUN.
	S *s = state_of<S>(device->machine);
	if (input_port_read_direct(s->c.run_port) & 1)
	{
		if (s->reset)
		{
			// Done before RUN is returned, so the first instruction is fetched with the memory
			// already in its reset state.
			machine_reset(device->machine);
			s->reset = 0;
		}
		return CDP1802_MODE_RUN;
	}
	s->reset = 1;
	return CDP1802_MODE_RESET;
}

// The size the user chose for the RAM device, in bytes; it limits quickloads and picks the Telmac
// 2000's decode.
uint32_t ram_size(running_machine *machine) { return druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG)); }

address_space *program_of(running_machine *machine) { return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM); }

// Both helpers take the CPU and not the machine, so handlers can pass either the pointer kept in
// their record or firstcpu.
void set_int(running_device *cpu, int level) { cdp1802_set_input_now(cpu, CDP1802_INPUT_LINE_INT, level); }
void set_dmaout(running_device *cpu, int level) { cdp1802_set_input_now(cpu, CDP1802_INPUT_LINE_DMAOUT, level); }

/* ----- Telmac 1800 and OSCOM 1000B ----- */

void tmc1800_reset(running_machine *machine) { device_call_reset(state_of<tmc1800_state>(machine)->c.video); }
// With no video chip and fixed memory there is nothing to do, but run_reset_mode calls its
// function without a null test, so one must be given.
void osc1000b_reset(running_machine *) {}

uint8_t tmc1800_cdp1861_dispon_r(running_device *device, uint32_t)
{
	// The read itself is the signal that turns the display on; the 0xff carries no information.
	cdp1861_pulse_dispon(device);
	return 0xff;
}

void tmc1800_cdp1861_dispoff_w(running_device *device, uint32_t, uint8_t) { cdp1861_pulse_display_off(device); }

// Both records keep all 8 bits.
template <typename S> void tmc1800_keylatch_w(address_space *space, offs_t, uint8_t data)
{
	// Keeping all 8 bits means a code from 0x10 up selects a row without a port, which
	// tape_and_key_flags treats as no key.
	state_of<S>(space->machine)->keylatch = data;
}

// Each machine pairs its own record type with its own reset; a wrong pair would compile only to
// cast driver_data to the wrong type.
int tmc1800_mode_r(running_device *device) { return run_reset_mode<tmc1800_state>(device, tmc1800_reset); }
int osc1000b_mode_r(running_device *device) { return run_reset_mode<osc1000b_state>(device, osc1000b_reset); }

// EF1 while the video chip's display flag is set, EF2 and EF3 as above.
template <typename S, int32_t S::*efx> int video_ef_r(running_device *device)
{
	// The flag is a template argument, a pointer to a member, because each record keeps it in a
	// field of its own. It is added to the tape and key flags by clearing bit 0; EF4 stays high
	// here and the OSCOM Nano adds it separately.
	const S *s = state_of<S>(device->machine);
	int flags = tape_and_key_flags(s->c, s->keylatch);
	if (s->*efx)
		flags &= ~0x01;
	return flags;
}

int tmc1800_ef_r(running_device *device) { return video_ef_r<tmc1800_state, &tmc1800_state::cdp1861_efx>(device); }

int osc1000b_ef_r(running_device *device)
{
	// EF1 and EF4 have no source on this machine and stay high.
	const osc1000b_state *s = state_of<osc1000b_state>(device->machine);
	return tape_and_key_flags(s->c, s->keylatch);
}

void tape_q_w(running_device *device, int level)
{
	// Q high is +1.0 and low -1.0, so the tape never rests at 0 while the program runs it. The
	// cassette is looked up by tag, which lets all four machines use this whatever their record.
	cassette_output(machine_find_device(device->machine, "cassette"), level ? 1.0 : -1.0);
}

void tmc1800_dma_w(running_device *device, uint32_t offset, uint8_t data)
{
	// The bytes the CPU puts out in its DMA cycles are the picture; the chip asked for them
	// through tmc1800_dmao_w.
	cdp1861_dma_w(state_of<tmc1800_state>(device->machine)->c.video, offset, data);
}

// The chip's interrupt output goes straight to the CPU's input line.
void tmc1800_int_w(running_device *device, int level) { set_int(state_of<tmc1800_state>(device->machine)->c.cpu, level); }
void tmc1800_dmao_w(running_device *device, int level)
{
	set_dmaout(state_of<tmc1800_state>(device->machine)->c.cpu, level);
}
void tmc1800_efx_w(running_device *device, int level) { state_of<tmc1800_state>(device->machine)->cdp1861_efx = level; }

uint32_t tmc1800_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The chip keeps the picture from the DMA bytes; the driver only has it copied to the screen.
	cdp1861_update(state_of<tmc1800_state>(screen->machine)->c.video, bitmap, cliprect);
	return 0;
}

// Leaves the bitmap alone, as no chip supplies a picture.
uint32_t osc1000b_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

void tmc1800_start(running_machine *machine)
{
	// The common part is found first. Pointers are not registered for saving, because they are
	// found again at each start; only plain values are.
	tmc1800_state *s = state_of<tmc1800_state>(machine);
	find_common(machine, s->c, "cdp1861");
	register_item(machine, "state->cdp1861_efx", &s->cdp1861_efx, 4, 1);
	register_item(machine, "state->keylatch", &s->keylatch, 4, 1);
	register_item(machine, "state->reset", &s->reset, 4, 1);
}

void osc1000b_start(running_machine *machine)
{
	osc1000b_state *s = state_of<osc1000b_state>(machine);
	// No video tag, so c.video is null and the handlers that use it must not be wired to this
	// machine.
	find_common(machine, s->c, nullptr);
	register_item(machine, "state->keylatch", &s->keylatch, 4, 1);
	register_item(machine, "state->reset", &s->reset, 4, 1);
}

void setup_beep(running_machine *machine, void *, int32_t)
{
	// Runs as a timer callback of zero delay, so it happens when the scheduler first serves it and
	// not inside the driver's init. State 0 and frequency 0 leave the beep silent.
	running_device *beep = machine_find_device(machine, "beep");
	beep_set_state(beep, 0);
	beep_set_frequency(beep, 0);
}

void init_tmc1800(running_machine *machine)
{
	// Used by the Telmac 1800 and OSCOM 1000B, both of which add a "beep" device; a machine
	// without one must not name this as its init.
	timer_call_once(machine, attotime_make(0, 0), nullptr, 0, setup_beep, __FILE__, __LINE__, "setup_beep");
}

/* ----- Telmac 2000 ----- */

void tmc2000_rom_decode(running_machine *machine)
{
	// Entry 1 of bank1 is the monitor. The mirror 0x7e00 makes address bits 9-14 irrelevant, so
	// the 512 bytes repeat through 0000-7FFF: a read of 1234 returns the byte at 034.
	address_space *program = program_of(machine);
	memory_set_bank(machine, "bank1", 1);
	memory_install_bank(program, 0x0000, 0x01ff, 0, 0x7e00, "bank1", "bank1");
	// Takes the write side away again, since the install above mapped bank1 for both directions.
	// The order matters: unmapping first would be undone by the install.
	memory_unmap_range(program, 0x0000, 0x7fff, 0, 0, 0, 1, 1);
	// The monitor also shows at 8000, repeated the same way, replacing any colour RAM a program
	// had switched in there.
	memory_set_bank(machine, "bank2", 0);
	memory_install_bank(program, 0x8000, 0x81ff, 0, 0x7e00, "bank2", nullptr);
	memory_unmap_range(program, 0x8000, 0xffff, 0, 0, 0, 1, 1);
}

// Sizes other than 4, 16 and 32 KB leave the RAM's decode alone.
void install_ram_by_size(running_machine *machine)
{
	address_space *program = program_of(machine);
	// Entry 0 is the start of the CPU region, where the RAM is. Installing bank1 for reading and
	// writing also brings back the writes that tmc2000_rom_decode had unmapped.
	memory_set_bank(machine, "bank1", 0);
	switch (ram_size(machine))
	{
		// The mirror is made of the address bits the RAM does not decode: 4 KB repeats eight times
		// in the lower half, 16 KB twice, and 32 KB fills it. With 4 KB, 1234 is the same byte as
		// 0234.
		case 0x1000: memory_install_bank(program, 0x0000, 0x0fff, 0, 0x7000, "bank1", "bank1"); break;
		case 0x4000: memory_install_bank(program, 0x0000, 0x3fff, 0, 0x4000, "bank1", "bank1"); break;
		case 0x8000: memory_install_bank(program, 0x0000, 0x7fff, 0, 0, "bank1", "bank1"); break;
		default: break;
	}
}

void tmc2000_reset(running_machine *machine)
{
	// Contents of RAM and colour RAM survive; only the chip and the decode go back to their
	// starting state.
	device_call_reset(state_of<tmc2000_state>(machine)->c.video);
	tmc2000_rom_decode(machine);
}

void tmc2000_bankswitch_w(running_device *device, uint32_t offset, uint8_t data)
{
	// One write does three things: any value puts the RAM at 0000, bit 0 picks what is at 8000,
	// and the whole byte goes to the tone latch. The RAM stays in place until the next reset, so a
	// later write for a tone must still carry the wanted bit 0.
	running_machine *machine = device->machine;
	address_space *program = program_of(machine);
	install_ram_by_size(machine);
	memory_set_bank(machine, "bank2", data & 1);
	if (data & 1)
	{
		// the colour RAM is write-only
		memory_install_bank(program, 0x8000, 0x81ff, 0, 0x7e00, nullptr, "bank2");
		// Removes the read side only, the reverse of the monitor's case, so reads from 8000 up no
		// longer return the monitor.
		memory_unmap_range(program, 0x8000, 0xffff, 0, 0, 1, 0, 1);
	}
	else
	{
		// Puts the monitor back at 8000 for reading and drops writes, as after a reset.
		memory_install_bank(program, 0x8000, 0x81ff, 0, 0x7e00, "bank2", nullptr);
		memory_unmap_range(program, 0x8000, 0xffff, 0, 0, 0, 1, 1);
	}
	cdp1864_tone_latch_w(device, offset, data);
}

void tmc2000_keylatch_w(address_space *space, offs_t, uint8_t data)
{
	// Six bits cover rows 0-7 exactly: a written 0x45 is kept as 0x05, the 5 key.
	state_of<tmc2000_state>(space->machine)->keylatch = data & 0x3f;
}

int tmc2000_mode_r(running_device *device) { return run_reset_mode<tmc2000_state>(device, tmc2000_reset); }

int tmc2000_ef_r(running_device *device) { return video_ef_r<tmc2000_state, &tmc2000_state::cdp1864_efx>(device); }

// Q: the tone's enable, the LED and the tape.
void cdp1864_q_w(running_device *device, int level)
{
	// Found by tag and not through the record, because the Telmac 2000 and the OSCOM Nano both use
	// this handler and their records differ.
	cdp1864_aoe_w(machine_find_device(device->machine, "m3"), level);
	output_store_value("led1", level ? 1 : 0);
	tape_q_w(device, level);
}

void tmc2000_dma_w(running_device *device, uint32_t offset, uint8_t data)
{
	tmc2000_state *s = state_of<tmc2000_state>(device->machine);
	// The colour RAM has a byte for each masked offset, so the colours repeat every 512 DMA bytes.
	// Its low three bits are inverted: a stored 0x05 becomes 0x02, which is blue alone. This must
	// be set before the byte is handed to the chip, whose colour inputs are answered from
	// dma_colour.
	s->dma_colour = uint8_t(~s->colorram[offset & 0x1ff] & 7);
	cdp1864_con_w(s->c.video, 0);
	cdp1864_dma_byte_w(s->c.video, offset, data);
}

// Goes through firstcpu and so needs no record, which is why the OSCOM Nano's interface can name
// it too.
void tmc2000_int_w(running_device *device, int level) { set_int(device->machine->firstcpu, level); }
void tmc2000_dmao_w(running_device *device, int level) { set_dmaout(device->machine->firstcpu, level); }
// Writes a field of this machine's record, so unlike the two above it cannot be shared with the
// OSCOM Nano.
void tmc2000_efx_w(running_device *device, int level) { state_of<tmc2000_state>(device->machine)->cdp1864_efx = level; }
// The bits of dma_colour are 2 red, 1 blue, 0 green; the three readers must agree with that order.
int tmc2000_red_r(running_device *device) { return (state_of<tmc2000_state>(device->machine)->dma_colour >> 2) & 1; }
int tmc2000_blue_r(running_device *device) { return (state_of<tmc2000_state>(device->machine)->dma_colour >> 1) & 1; }
int tmc2000_green_r(running_device *device) { return state_of<tmc2000_state>(device->machine)->dma_colour & 1; }

uint32_t cdp1864_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Serves both CDP1864 machines, so the chip is found by tag.
	cdp1864_update(machine_find_device(screen->machine, "m3"), bitmap, cliprect);
	return 0;
}

void tmc2000_start(running_machine *machine)
{
	tmc2000_state *s = state_of<tmc2000_state>(machine);
	// The region is 64 KB with the monitor loaded at 0x8000; its lower half serves as the RAM,
	// which is why quickload writes there.
	uint8_t *region = memory_region_base(machine, "cdp1802");
	find_common(machine, s->c, "m3");
	// Filled with random bytes, as memory is at power-on, so a program that does not set its
	// colours gets arbitrary ones. It must be allocated before bank2 is given its address.
	s->colorram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x200, __FILE__, __LINE__);
	for (int i = 0; i < 0x200; i++)
		s->colorram[i] = uint8_t(random_next(machine));
	// Entry 0 of bank1 is RAM and 1 the monitor, while in bank2 entry 0 is the monitor and 1 the
	// colour RAM. The entries must be configured before the reset function selects one.
	memory_configure_bank(machine, "bank1", 0, 1, region, 0);
	memory_configure_bank(machine, "bank1", 1, 1, region + 0x8000, 0);
	memory_configure_bank(machine, "bank2", 0, 1, region + 0x8000, 0);
	memory_configure_bank(machine, "bank2", 1, 1, s->colorram, 0);
	register_item(machine, "state->colorram", s->colorram, 1, 0x200);
	register_item(machine, "state->cdp1864_efx", &s->cdp1864_efx, 4, 1);
	register_item(machine, "state->keylatch", &s->keylatch, 4, 1);
	register_item(machine, "state->reset", &s->reset, 4, 1);
}

/* ----- OSCOM Nano ----- */

void oscnano_reset(running_machine *machine)
{
	// Only bank1 changes on this machine: the monitor at 8000 is fixed in the memory map. Entry 1
	// brings the monitor down to address 0, where the CPU starts after a reset.
	device_call_reset(state_of<oscnano_state>(machine)->c.video);
	memory_set_bank(machine, "bank1", 1);
	memory_install_bank(program_of(machine), 0x0000, 0x01ff, 0, 0x7e00, "bank1", "bank1");
}

void oscnano_bankswitch_w(running_device *device, uint32_t offset, uint8_t data)
{
	// Always 4 KB, the one size this machine is configured with, repeated eight times through
	// 0000-7FFF. The data plays no part in the banking and goes whole to the tone latch.
	memory_set_bank(device->machine, "bank1", 0);
	memory_install_bank(program_of(device->machine), 0x0000, 0x0fff, 0, 0x7000, "bank1", "bank1");
	cdp1864_tone_latch_w(device, offset, data);
}

void oscnano_keylatch_w(address_space *space, offs_t, uint8_t data)
{
	// Four bits cover the 16 keys, so the row is always 0 or 1 and both ports exist.
	state_of<oscnano_state>(space->machine)->keylatch = data & 0x0f;
}

// A stored 1 is returned to the CPU as bit 3 cleared, a stored 0 as bit 3 set.
void oscnano_ef4_tick(running_machine *machine, void *, int32_t) { state_of<oscnano_state>(machine)->monitor_ef4 = 1; }

// RUN and MONITOR are momentary keys (0 while held); MONITOR also drops
// EF4, which rises again 27 ms after the key is let go.
int oscnano_mode_r(running_device *device)
{
	oscnano_state *s = state_of<oscnano_state>(device->machine);
	// The ports rest at 1, so the test is inverted here, unlike the toggle in run_reset_mode where
	// 1 means Run.
	const bool run = !(input_port_read_direct(s->c.run_port) & 1);
	const bool monitor = !(input_port_read_direct(s->monitor_port) & 1);
	if (run || monitor)
	{
		s->reset = 1;
		if (monitor)
		{
			// Armed afresh at each poll while the key is down, so the 27 ms count from the last
			// poll that saw it held. The CPU is running again by then, which gives the monitor
			// time to read EF4 and tell MONITOR from RUN.
			s->monitor_ef4 = 0;
			timer_arm_once(s->monitor_timer, attotime_make(0, 27 * (ATTOSECONDS_PER_SECOND / 1000)), 0);
		}
		return CDP1802_MODE_RESET;
	}
	if (s->reset)
	{
		// The first poll with both keys up does the reset once, before RUN is returned, so the
		// program starts in the monitor.
		oscnano_reset(device->machine);
		s->reset = 0;
	}
	return CDP1802_MODE_RUN;
}

int oscnano_ef_r(running_device *device)
{
	const oscnano_state *s = state_of<oscnano_state>(device->machine);
	// Starts from the shared flags and adds EF4, which the other machines leave high.
	int flags = video_ef_r<oscnano_state, &oscnano_state::cdp1864_efx>(device);
	if (s->monitor_ef4)
		flags &= ~0x08;
	return flags;
}

void oscnano_dma_w(running_device *device, uint32_t offset, uint8_t data)
{
	// No colour RAM to look up: the byte goes straight to the chip.
	cdp1864_dma_byte_w(state_of<oscnano_state>(device->machine)->c.video, offset, data);
}

// Needed because the field belongs to this record; INT and DMA OUT use the Telmac 2000's handlers.
void oscnano_efx_w(running_device *device, int level) { state_of<oscnano_state>(device->machine)->cdp1864_efx = level; }
// Stands for all three colour inputs, so every lit dot has red, green and blue on.
int colour_on_r(running_device *) { return 1; }

void oscnano_start(running_machine *machine)
{
	oscnano_state *s = state_of<oscnano_state>(machine);
	uint8_t *region = memory_region_base(machine, "cdp1802");
	find_common(machine, s->c, "m3");
	// Found here and not in find_common, whose ports the machines share. The timer below must be
	// allocated before the CPU first asks for its mode, as a held MONITOR arms it.
	s->monitor_port = input_port_by_tag(machine, "MONITOR");
	memory_configure_bank(machine, "bank1", 0, 1, region, 0);
	memory_configure_bank(machine, "bank1", 1, 1, region + 0x8000, 0);
	s->monitor_timer = timer_alloc(machine, oscnano_ef4_tick, nullptr, __FILE__, __LINE__, "oscnano_ef4_tick");
	// Starts as if the 27 ms had passed, so a start without MONITOR is not taken for one.
	s->monitor_ef4 = 1;
	register_item(machine, "state->monitor_ef4", &s->monitor_ef4, 4, 1);
	register_item(machine, "state->cdp1864_efx", &s->cdp1864_efx, 4, 1);
	register_item(machine, "state->keylatch", &s->keylatch, 4, 1);
	register_item(machine, "state->reset", &s->reset, 4, 1);
}

/* ----- quickload: the whole file to address 0 ----- */

int tmc1800_quickload(running_device *image, const char *, int file_size)
{
	running_machine *machine = image->machine;
	// The sign is tested first, since a negative size turned unsigned would be huge; a file of
	// exactly the RAM's size is accepted. With 4 KB, 4096 bytes load and 4097 are refused before
	// anything is written.
	if (file_size < 0 || uint64_t(file_size) > ram_size(machine))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the program is larger than the RAM");
		return 1;
	}
	// A short read fails the load, but bytes already copied are not taken back. On the CDP1864
	// machines the program lands behind bank1's RAM entry, so the CPU sees it at 0000 only after
	// the write to port 4.
	if (image_file_read(image, memory_region_base(machine, "cdp1802"), uint32_t(file_size)) != uint32_t(file_size))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the file cannot be read");
		return 1;
	}
	return 0;
}

/* ----- the configuration's records ----- */

const cdp1802_config tmc1800_cdp1802_config = { tmc1800_mode_r, tmc1800_ef_r, nullptr, DEVCB_LINE(tape_q_w),
	                                            DEVCB_NULL, DEVCB_HANDLER(tmc1800_dma_w) };
// Both DMA slots are null: without a video chip nothing requests DMA.
const cdp1802_config osc1000b_cdp1802_config = { osc1000b_mode_r, osc1000b_ef_r, nullptr, DEVCB_LINE(tape_q_w),
	                                             DEVCB_NULL, DEVCB_NULL };
// Q goes through cdp1864_q_w, which adds the tone and the LED to the tape output; the CDP1861
// machine has the tape alone.
const cdp1802_config tmc2000_cdp1802_config = { tmc2000_mode_r, tmc2000_ef_r, nullptr, DEVCB_LINE(cdp1864_q_w),
	                                            DEVCB_NULL, DEVCB_HANDLER(tmc2000_dma_w) };
// Differs from the Telmac 2000 in its mode and flag callbacks, for the MONITOR key, and in a DMA
// handler without colour.
const cdp1802_config oscnano_cdp1802_config = { oscnano_mode_r, oscnano_ef_r, nullptr, DEVCB_LINE(cdp1864_q_w),
	                                            DEVCB_NULL, DEVCB_HANDLER(oscnano_dma_w) };

// The three lines run from the chip to the CPU or the record: interrupt, DMA request and display
// flag. The two tags must match those in the machine configuration.
const cdp1861_interface tmc1800_cdp1861_intf = { "cdp1802", "screen", DEVCB_LINE(tmc1800_int_w),
	                                             DEVCB_LINE(tmc1800_dmao_w), DEVCB_LINE(tmc1800_efx_w) };

// The chip's colour inputs by pen bit: green, blue, red.
const cdp1864_interface tmc2000_cdp1864_intf = {
	"cdp1802", "screen", 1,
	{ DEVCB_LINE(tmc2000_green_r), DEVCB_LINE(tmc2000_blue_r), DEVCB_LINE(tmc2000_red_r) },
	DEVCB_LINE(tmc2000_int_w), DEVCB_LINE(tmc2000_dmao_w), DEVCB_LINE(tmc2000_efx_w),
	1210, 2050, 2260, 3920
};
// The colour inputs are tied on, and the interrupt and DMA handlers are borrowed from the Telmac
// 2000, which is possible because they do not touch its record.
const cdp1864_interface oscnano_cdp1864_intf = {
	"cdp1802", "screen", 1,
	{ DEVCB_LINE(colour_on_r), DEVCB_LINE(colour_on_r), DEVCB_LINE(colour_on_r) },
	DEVCB_LINE(tmc2000_int_w), DEVCB_LINE(tmc2000_dmao_w), DEVCB_LINE(oscnano_efx_w),
	1210, 0, 0, 0
};

// The tape starts stopped and muted, so nothing moves until the user starts it.
const cassette_config tmc_cassette_config = { cassette_default_formats, nullptr,
	                                          cassette_state(CASSETTE_STOPPED | CASSETTE_SPEAKER_MUTED) };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(tmc1800_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
	AM_RANGE(0x8000, 0x81ff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(tmc1800_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x01, 0x01) AM_DEVREADWRITE("cdp1861", tmc1800_cdp1861_dispon_r, tmc1800_cdp1861_dispoff_w)
	AM_RANGE(0x02, 0x02) AM_WRITE(tmc1800_keylatch_w<tmc1800_state>)
ADDRESS_MAP_END

static ADDRESS_MAP_START(osc1000b_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x02, 0x02) AM_WRITE(tmc1800_keylatch_w<osc1000b_state>)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tmc2000_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x8000, 0xffff) AM_READWRITE_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(tmc2000_io_map, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x01, 0x01) AM_DEVREADWRITE("m3", cdp1864_dispon_r, cdp1864_step_bgcolor_w)
	AM_RANGE(0x02, 0x02) AM_WRITE(tmc2000_keylatch_w)
	AM_RANGE(0x04, 0x04) AM_DEVREADWRITE("m3", cdp1864_dispoff_r, tmc2000_bankswitch_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(oscnano_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x8000, 0x83ff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(oscnano_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x01, 0x01) AM_DEVREADWRITE("m3", cdp1864_dispon_r, cdp1864_step_bgcolor_w)
	AM_RANGE(0x02, 0x02) AM_WRITE(oscnano_keylatch_w)
	AM_RANGE(0x04, 0x04) AM_DEVREADWRITE("m3", cdp1864_dispoff_r, oscnano_bankswitch_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys read 0 while held ----- */

#define TKEY(mask, name, item1, item2, ch)                                                                          \
	PORT_BIT(mask, mask, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item1)) PORT_CODE(KEYCODE(ITEM_ID_##item2)) \
		PORT_CHAR(ch)
#define TLET(mask, l) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(#l) PORT_CODE(KEYCODE(ITEM_ID_##l)) PORT_CHAR(#l[0])

// clang-format off
#define TELMAC_KEYPAD \
	PORT_START("IN0") \
	TKEY(0x01, "0", 0, 0_PAD, '0') TKEY(0x02, "1", 1, 1_PAD, '1') TKEY(0x04, "2", 2, 2_PAD, '2') \
	TKEY(0x08, "3", 3, 3_PAD, '3') TKEY(0x10, "4", 4, 4_PAD, '4') TKEY(0x20, "5", 5, 5_PAD, '5') \
	TKEY(0x40, "6", 6, 6_PAD, '6') TKEY(0x80, "7", 7, 7_PAD, '7') \
	PORT_START("IN1") \
	TKEY(0x01, "8", 8, 8_PAD, '8') TKEY(0x02, "9", 9, 9_PAD, '9') \
	TLET(0x04, A) TLET(0x08, B) TLET(0x10, C) TLET(0x20, D) TLET(0x40, E) TLET(0x80, F)

INPUT_PORTS_START(tmc1800)
	TELMAC_KEYPAD
	PORT_START("RUN")
	PORT_BIT(0x01, 0x00, KEYPAD) PORT_NAME("Run/Reset") PORT_CODE(KEYCODE(ITEM_ID_R)) PORT_TOGGLE
INPUT_PORTS_END

INPUT_PORTS_START(tmc2000)
	TELMAC_KEYPAD
	PORT_START("IN2")
	TLET(0x01, G) TLET(0x02, H) TLET(0x04, I) TLET(0x08, J) TLET(0x10, K) TLET(0x20, L) TLET(0x40, M) TLET(0x80, N)
	PORT_START("IN3")
	TLET(0x01, O) TLET(0x02, P) TLET(0x04, Q) TLET(0x08, R) TLET(0x10, S) TLET(0x20, T) TLET(0x40, U) TLET(0x80, V)
	PORT_START("IN4")
	TLET(0x01, W) TLET(0x02, X) TLET(0x04, Y) TLET(0x08, Z)
	PORT_BIT(0xf0, 0xf0, UNUSED)
	PORT_START("IN5")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_START("IN6")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_START("IN7")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_START("RUN")
	PORT_BIT(0x01, 0x00, KEYPAD) PORT_NAME("Run/Reset") PORT_CODE(KEYCODE(ITEM_ID_R)) PORT_TOGGLE
INPUT_PORTS_END

INPUT_PORTS_START(oscnano)
	TELMAC_KEYPAD
	PORT_START("RUN")
	PORT_BIT(0x01, 0x01, KEYPAD) PORT_NAME("RUN") PORT_CODE(KEYCODE(ITEM_ID_R))
	PORT_START("MONITOR")
	PORT_BIT(0x01, 0x01, KEYPAD) PORT_NAME("MONITOR") PORT_CODE(KEYCODE(ITEM_ID_M))
INPUT_PORTS_END
// clang-format on

#undef TKEY
#undef TLET
#undef TELMAC_KEYPAD

/* ----- machine configuration ----- */

// clang-format off
MCONFIG_START(telmac_common_config)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_QUICKLOAD_ADD("quickload", tmc1800_quickload, "bin", 0)
	MCONFIG_CASSETTE_ADD("cassette", tmc_cassette_config)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
MCONFIG_END

MCONFIG_START(tmc1800_machine_config)
	MCONFIG_DRIVER_DATA(tmc1800_state::alloc)
	MCONFIG_CPU_ADD("cdp1802", cdp1802_get_info, TMC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tmc1800_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tmc1800_io_map)
	MCONFIG_DEVICE_CONFIG(tmc1800_cdp1802_config)
	MCONFIG_MACHINE_START(tmc1800_start)
	MCONFIG_MACHINE_RESET(tmc1800_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16767999999983232LL)
	MCONFIG_SCREEN_VBLANK_TIME(1023999999998976LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(112, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(12, 111, 16, 261)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(tmc1800_video_update)
	MCONFIG_DEVICE_ADD("cdp1861", CDP1861, TMC_CLOCK)
	MCONFIG_DEVICE_CONFIG(tmc1800_cdp1861_intf)

	MCONFIG_INCLUDE(telmac_common_config)
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("2K")
	MCONFIG_RAM_EXTRA_OPTIONS("4K")
MCONFIG_END

MCONFIG_START(osc1000b_machine_config)
	MCONFIG_DRIVER_DATA(osc1000b_state::alloc)
	MCONFIG_CPU_ADD("cdp1802", cdp1802_get_info, TMC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tmc1800_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, osc1000b_io_map)
	MCONFIG_DEVICE_CONFIG(osc1000b_cdp1802_config)
	MCONFIG_MACHINE_START(osc1000b_start)
	MCONFIG_MACHINE_RESET(osc1000b_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 199)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(osc1000b_video_update)

	MCONFIG_INCLUDE(telmac_common_config)
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("2K")
	MCONFIG_RAM_EXTRA_OPTIONS("4K")
MCONFIG_END

MCONFIG_START(cdp1864_video_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(19967999999980032LL)
	MCONFIG_SCREEN_VBLANK_TIME(1535999999998464LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(112, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(8, 103, 20, 307)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_UPDATE(cdp1864_video_update)
	MCONFIG_INCLUDE(telmac_common_config)
MCONFIG_END

MCONFIG_START(tmc2000_machine_config)
	MCONFIG_DRIVER_DATA(tmc2000_state::alloc)
	MCONFIG_CPU_ADD("cdp1802", cdp1802_get_info, TMC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tmc2000_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tmc2000_io_map)
	MCONFIG_DEVICE_CONFIG(tmc2000_cdp1802_config)
	MCONFIG_MACHINE_START(tmc2000_start)
	MCONFIG_MACHINE_RESET(tmc2000_reset)
	MCONFIG_INCLUDE(cdp1864_video_config)
	MCONFIG_SOUND_ADD("m3", CDP1864, TMC_CLOCK)
	MCONFIG_SOUND_CONFIG(tmc2000_cdp1864_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("4K")
	MCONFIG_RAM_EXTRA_OPTIONS("16K,32K")
MCONFIG_END

MCONFIG_START(oscnano_machine_config)
	MCONFIG_DRIVER_DATA(oscnano_state::alloc)
	MCONFIG_CPU_ADD("cdp1802", cdp1802_get_info, TMC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, oscnano_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, oscnano_io_map)
	MCONFIG_DEVICE_CONFIG(oscnano_cdp1802_config)
	MCONFIG_MACHINE_START(oscnano_start)
	MCONFIG_MACHINE_RESET(oscnano_reset)
	MCONFIG_INCLUDE(cdp1864_video_config)
	MCONFIG_SOUND_ADD("m3", CDP1864, TMC_CLOCK)
	MCONFIG_SOUND_CONFIG(oscnano_cdp1864_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("4K")
MCONFIG_END
// clang-format on

/* ----- ROM sets ----- */

ROM_START(tmc1800)
	ROM_REGION(0x10000, "cdp1802", 0)
	ROM_LOAD("mmi6341-1.ic2", 0x8000, 0x0200, NO_DUMP)
ROM_END

ROM_START(osc1000b)
	ROM_REGION(0x10000, "cdp1802", 0)
	ROM_LOAD("mmi6341-1.ic2", 0x8000, 0x0200, NO_DUMP)
	ROM_REGION(0x400, "gfx1", 0)
	ROM_LOAD("mmi6349.5d", 0x0000, 0x0200, NO_DUMP)
	ROM_LOAD("mmi6349.5c", 0x0200, 0x0200, NO_DUMP)
ROM_END

ROM_START(tmc2000)
	ROM_REGION(0x10000, "cdp1802", 0)
	ROM_DEFAULT_BIOS("prom200")
	ROM_SYSTEM_BIOS(0, "prom200", "PROM N:o 200")
	ROMX_LOAD("200.m5", 0x8000, 0x0200, BAD_DUMP "c:79da3221#s:008da3ef4f69ab1a493362dfca856375b19c94bd#",
	          ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "prom202", "PROM N:o 202")
	ROMX_LOAD("202.m5", 0x8000, 0x0200, NO_DUMP, ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "tool2000", "TOOL-2000")
	ROMX_LOAD("tool2000", 0x8000, 0x0800, NO_DUMP, ROM_BIOS(3))
ROM_END

ROM_START(oscnano)
	ROM_REGION(0x10000, "cdp1802", 0)
	ROM_LOAD("mmi6349.ic", 0x8000, 0x0200, BAD_DUMP "c:1ec1b432#s:ac41f5e38bcd4b80bd7a5b277a2c600899fd5fb8#")
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_tmc1800;
// Each driver is declared extern before its definition, because a const object would otherwise
// have internal linkage and be invisible to other source files.
extern const game_driver driver_osc1000b;
extern const game_driver driver_tmc2000;
extern const game_driver driver_oscnano;
const game_driver driver_tmc1800 = { "src/drux/drivers/tmc1800.cpp", "0", "tmc1800", "Telmac 1800", "1977",
	                                 "Telercas Oy", tmc1800_machine_config, INPUT_PORTS_NAME(tmc1800), init_tmc1800,
	                                 ROM_NAME(tmc1800), nullptr, GAME_NOT_WORKING };
// A clone of tmc1800 that reuses its ports and init; the init is valid here because this
// configuration also adds the "beep" device.
const game_driver driver_osc1000b = { "src/drux/drivers/tmc1800.cpp", "tmc1800", "osc1000b", "OSCOM 1000B", "1977",
	                                  "OSCOM Oy", osc1000b_machine_config, INPUT_PORTS_NAME(tmc1800), init_tmc1800,
	                                  ROM_NAME(osc1000b), nullptr, GAME_NOT_WORKING };
// Has no init function: the sound comes from the CDP1864, and there is no beep to silence.
const game_driver driver_tmc2000 = { "src/drux/drivers/tmc1800.cpp", "0", "tmc2000", "Telmac 2000", "1980",
	                                 "Telercas Oy", tmc2000_machine_config, INPUT_PORTS_NAME(tmc2000), nullptr,
	                                 ROM_NAME(tmc2000), nullptr, GAME_SUPPORTS_SAVE };
// A clone of tmc2000 with ports of its own, since RUN here is a momentary key resting at 1 and
// MONITOR is added.
const game_driver driver_oscnano = { "src/drux/drivers/tmc1800.cpp", "tmc2000", "oscnano", "OSCOM Nano", "1980",
	                                 "OSCOM Oy", oscnano_machine_config, INPUT_PORTS_NAME(oscnano), nullptr,
	                                 ROM_NAME(oscnano), nullptr, GAME_SUPPORTS_SAVE };
