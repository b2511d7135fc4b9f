// comx35.cpp - the COMX 35 (PAL and NTSC): a CDP1802 with a CDP1869 for its
// picture, colours and tone, a CDP1871 scanning the keyboard, 32 KB of RAM,
// and an expansion slot (or the four-slot expansion box) whose card maps
// into 0xC000-0xDFFF. The CPU's control lines, interrupt and DMA pacing,
// the reset sequence and the CDP1869 memories are here; the cards and the
// quickload in machine/comx35.cpp, the screens in video/comx35.cpp.
//
// Its files:
//   tests  tests/drux/drivers/test_comx35.cpp, tests/support/comxrom.h
//   bench  bench/bench_comx35.cpp
#include "drux/drivers/comx35.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/printer.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/comx35_dsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/cdp1871.h"
#include "emu/memdirect.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdp1869.h"
#include "emu/sound/wave.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

namespace {

// Ties the chips together through callbacks that meet in one shared driver state. Machine start
// finds the devices and sets up the memory banks; reset then holds the CPU and arms a timer that
// lets it run. From there the CPU's state codes and the CDP1869's prd line pace the DMA-out and
// interrupt requests, which the iden flag holds back from reset until Q goes high. The page and
// character callbacks give the CDP1869 its memories, and the tables that follow build a PAL and an
// NTSC machine from the same maps, ports and ROMs.
constexpr uint32_t PAL_DOT_CLOCK = 5626000, NTSC_DOT_CLOCK = 5670000;
// Half the dot clock of the same standard: 5626000 / 2 = 2813000 and 5670000 / 2 = 2835000. The
// configuration macro divides these by 8 again for the keyboard encoder, so a change here alters
// the key scan rate too.
constexpr uint32_t PAL_CPU_CLOCK = 2813000, NTSC_CPU_CLOCK = 2835000;

// The callbacks may be handed the CPU, the CDP1869 or the CDP1871. Just the machine pointer is
// used, so all of them reach the same state.
comx35_state *state_of(running_device *device)
{
	return comx35_get_state(device->machine);
}

// The CPU's INT and DMA-out lines are set at once, inside the machine cycle
// that asks for them: a queued change would end the time slice on every
// second execute cycle.
void set_cpu_line(running_device *cpu, int line, int level)
{
	// The cast is unchecked, so the device passed in must be the CDP1802 itself and not the chip
	// that raised the signal.
	cdp1802_cpustate *c = static_cast<cdp1802_cpustate *>(cpu_get_context(cpu));
	// Anything other than INT falls through to the DMA-out field, so callers must pass one of
	// those two lines.
	if (line == CDP1802_INPUT_LINE_INT)
		c->irq = level;
	else
		c->dmaout = level;
}

/* ----- CPU control lines ----- */

int comx35_mode_r(running_device *device)
{
	// Reset mode from comx35_reset until reset_tick fires, run mode after that.
	return state_of(device)->cdp1802_mode;
}

// Packs the four flag inputs into bits 0 to 3, EF1 lowest. On a PAL machine just after reset, with
// no tape playing, prd at 1 and efxa at 0, the result is 0x01 + 0x02 + 0x08 = 0x0b.
int comx35_ef_r(running_device *device)
{
	comx35_state *s = state_of(device);
	int flags = s->cdp1869_prd != 0 ? 0x01 : 0;
	// EF2 has two sources. While iden is set the program can read the television standard from it;
	// once Q has cleared iden the same input carries the keyboard encoder's efxb line.
	flags |= (s->iden ? s->pal_ntsc : s->cdp1871_efxb) ? 0x02 : 0;
	flags |= s->cdp1871_efxa ? 0x04 : 0;
	// only a playing tape has a level below zero: the others skip its update
	const bool playing = s->cassette != nullptr && cassette_get_image(s->cassette) != nullptr &&
	                     (cassette_get_state(s->cassette) & (CASSETTE_MASK_UISTATE | CASSETTE_MASK_MOTOR)) ==
	                         (CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED);
	// A tape level below zero pulls EF4 low. A level of zero or more, or no playing tape, leaves
	// the stored cdp1802_ef4 in charge, which reset sets to 1.
	const int ef4 = (playing && cassette_input(s->cassette) < 0) ? 0 : s->cdp1802_ef4;
	flags |= ef4 ? 0x08 : 0;
	return flags;
}

// Follows the CPU's machine cycles. The execute cycles make the DMA-out requests, while the DMA
// and interrupt cycles withdraw the request they have just answered. Fetch cycles end in the
// default case and change nothing.
void comx35_sc_w(running_device *device, int state, int, int)
{
	comx35_state *s = state_of(device);
	switch (state)
	{
		// With dma at 0, the first execute cycle sets it to 1, the second clears it and raises the
		// line, the third sets it again and the fourth raises the line once more.
		case 1:   // execute: every second one asks for a DMA-out cycle
			if (s->dma == 0)
				s->dma = 1;
			else
			{
				s->dma = 0;
				// Just the request depends on iden. The dma phase goes on toggling while iden is
				// set, so the first request after Q rises may come on the first or the second
				// execute cycle.
				if (!s->iden)
					set_cpu_line(device, CDP1802_INPUT_LINE_DMAOUT, 1);
			}
			break;
		// The line has to fall as soon as the DMA cycle is seen, since the CDP1802 goes on taking
		// DMA cycles for as long as the request is held.
		case 2: set_cpu_line(device, CDP1802_INPUT_LINE_DMAOUT, 0); break;
		// The CDP1802 turns interrupts off when it accepts one, but a line left high would
		// interrupt again as soon as the handler turned them back on.
		case 3: set_cpu_line(device, CDP1802_INPUT_LINE_INT, 0); break;
		default: break;
	}
}

// Q does two jobs here: its first high level after a reset opens the way for interrupts and DMA,
// and each level it takes is also sent to the tape.
void comx35_q_w(running_device *device, int level)
{
	comx35_state *s = state_of(device);
	s->cdp1802_q = level;
	// A low Q does not set iden again; in this file comx35_reset alone does that. The effect is a
	// one-way switch for each reset.
	if (level)
		s->iden = 0;
	// High is written as +1.0 and low as -1.0. The test allows for a machine in which no cassette
	// device was found.
	if (s->cassette != nullptr)
		cassette_output(s->cassette, level ? +1.0 : -1.0);
}

/* ----- the CDP1869's memories ----- */

int comx35p_pal_ntsc_r(running_device *) { return 1; }
// This answer goes to the CDP1869, while the program reads pal_ntsc through EF2. The two are set
// separately and must agree for each standard: 1 for PAL, 0 for NTSC.
int comx35n_pal_ntsc_r(running_device *) { return 0; }

uint8_t comx35_pageram_r(running_device *device, uint32_t offset)
{
	// The mask keeps the access inside 1 KB, so offset 0x400 reads the same cell as offset 0.
	return state_of(device)->pageram[offset & 0x3ff];
}

void comx35_pageram_w(running_device *device, uint32_t offset, uint8_t data)
{
	// The same mask as in the read, so both sides wrap alike. The byte written holds the character
	// code in its low seven bits and the pcb bit in bit 7.
	state_of(device)->pageram[offset & 0x3ff] = data;
}

// The pcb bit has no store of its own: it is bit 7 of the page byte at this address. A page byte
// of 0xc1 gives pcb 1 and character code 0x41. The character line in the last argument plays no
// part.
uint8_t comx35_pcb_r(running_device *device, uint16_t pma, uint8_t)
{
	return (state_of(device)->pageram[pma & 0x3ff] >> 7) & 1;
}

// Seven bits of character code and four bits of line make an index of at most 0x7ff, so charram
// must hold 2048 bytes. With a page byte of 0xc1 and cma 5 the index is 0x41 * 16 + 5 = 0x415. Bit
// 7 is masked off because it is the pcb bit and would push the index past the end.
inline uint32_t charram_index(comx35_state *s, uint16_t pma, uint8_t cma)
{
	return (uint32_t(s->pageram[pma & 0x3ff] & 0x7f) << 4) | (cma & 0x0f);
}

// The shape is found indirectly: pma picks a page cell, and the code stored in that cell picks the
// character. What the same pma returns therefore changes whenever the page memory does.
uint8_t comx35_charram_r(running_device *device, uint16_t pma, uint8_t cma)
{
	comx35_state *s = state_of(device);
	return s->charram[charram_index(s, pma, cma)];
}

// The page cell at pma must already hold the wanted code, as it decides which character is
// altered. The new line shows in every cell whose low seven bits are the same, whatever their bit
// 7.
void comx35_charram_w(running_device *device, uint16_t pma, uint8_t cma, uint8_t data)
{
	comx35_state *s = state_of(device);
	s->charram[charram_index(s, pma, cma)] = data;
}

void comx35_prd_w(running_device *device, int level)
{
	comx35_state *s = state_of(device);
	// A low prd raises the interrupt, and the interrupt cycle in comx35_sc_w drops it. The stored
	// CPU pointer is used because the device here is the CDP1869, whose context set_cpu_line would
	// misread as a CDP1802's.
	if (level == 0 && !s->iden)
		set_cpu_line(s->cpu, CDP1802_INPUT_LINE_INT, 1);
	// Stored even while iden holds the interrupt back, so a program can still poll prd through
	// EF1.
	s->cdp1869_prd = level;
}

/* ----- the keyboard encoder ----- */

int comx35_shift_r(running_device *device)
{
	// The mask leaves bit 0, which either shift key sets, as a plain 0 or 1.
	return input_port_read_by_tag(device->machine, "MODIFIERS") & 1;
}

int comx35_control_r(running_device *device)
{
	// The control key is bit 1 of the port, so it is shifted down to give 0 or 1 rather than 0 or
	// 2.
	return (input_port_read_by_tag(device->machine, "MODIFIERS") >> 1) & 1;
}

// Kept for comx35_ef_r, which puts efxa on EF3 at all times but efxb on EF2 only while iden is
// clear.
void comx35_cdp1871_efxa_w(running_device *device, int level) { state_of(device)->cdp1871_efxa = level; }
void comx35_cdp1871_efxb_w(running_device *device, int level) { state_of(device)->cdp1871_efxb = level; }

/* ----- reset ----- */

void reset_tick(running_machine *machine, void *, int32_t)
{
	// Lets go of the mode alone. The iden flag stays set, so the program starts without interrupts
	// or DMA requests and gets them once it raises Q.
	comx35_get_state(machine)->cdp1802_mode = CDP1802_MODE_RUN;
}

// Shared by the machine reset and the RT key. It needs the timer that machine start allocates, and
// it leaves the memories, the card bank and the dma phase as they were.
void comx35_reset(running_machine *machine)
{
	comx35_state *s = comx35_get_state(machine);
	s->cdp1802_mode = CDP1802_MODE_RESET;
	s->iden = 1;
	s->cdp1802_ef4 = 1;
	// 27 ms in reset mode. One millisecond is 10^15 attoseconds, so the product of 2.7 * 10^16
	// fits easily in 64 bits.
	timer_arm_once(s->reset_timer, attotime_make(0, 27 * (ATTOSECONDS_PER_SECOND / 1000)), 0);
}

// "RT" resets only while "SPACE" is held.
void comx35_reset_changed(const input_field_config *field, void *, uint32_t, uint32_t)
{
	running_machine *machine = field->port->machine;
	// Just RT carries the change callback, so SPACE has to be down already when RT is pressed;
	// pressing SPACE second does nothing. The test of RT's own bit keeps its release from causing
	// another reset.
	if ((input_port_read_by_tag(machine, "RESET") & 1) && (input_port_read_by_tag(machine, "D6") & 0x80))
		comx35_reset(machine);
}

void comx35_machine_reset(running_machine *machine)
{
	// Uses reset_timer, and the line after it uses fdc, so machine start must have filled both
	// beforehand.
	comx35_reset(machine);
	// the DOS card's disks are single density (128-byte FM sectors)
	wd17xx_dden_w(comx35_get_state(machine)->fdc, 1);
}

/* ----- machine start ----- */

void comx35_state_postload(running_machine *machine, void *)
{
	// Saved data holds the card's number and not the mapping behind the window, so the mapping is
	// made again once the numbers have been loaded.
	comx35_set_active_bank(machine);
}

// Does the start work for both standards. The order counts: the device pointers and ROM bases come
// first, the expansion box test reads the ROM, and the banks and the card choice depend on that
// test. The reset timer must exist before the first comx35_reset.
void comx35p_machine_start(running_machine *machine)
{
	comx35_state *s = comx35_get_state(machine);
	s->cpu = machine_find_device(machine, "u3");
	s->vis = machine_find_device(machine, "u2");
	s->crtc = machine_find_device(machine, "mc6845");
	s->fdc = machine_find_device(machine, "wd1770");
	s->printer = machine_find_device(machine, "printer");
	s->ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	s->rom = memory_region_base(machine, "u3");
	s->fdc_rom = memory_region_base(machine, "fdc");
	// The box is recognised by its ROM. Of the BIOS choices, the two with an expansion box load
	// data at 0xe000-0xefff, so a nonzero byte at 0xe800 stands for a box being present.
	s->expansion_box = s->rom[0xe800] != 0;

	address_space *program = device_get_space(s->cpu, ADDRESS_SPACE_PROGRAM);
	memory_set_direct_update_handler(program, comx35_direct_update_handler);

	// A 2 KB window laid over the BASIC ROM, so that the box can put its own code there without a
	// change to the 16 KB image around it.
	memory_install_bank(program, 0x1000, 0x17ff, 0, 0, "bank2", nullptr);
	// The flags differ from those used for the empty 0xe000 range below: here reads are left
	// alone, because they must still reach bank2, and writes are unmapped.
	memory_unmap_range(program, 0x1000, 0x17ff, 0, 0, 0, 1, 1);
	// Entry 0 is BASIC's own code at 0x1000, and entry 1 is the start of the box's ROM at 0xe000.
	// Both point into the "u3" region, so nothing is copied.
	memory_configure_bank(machine, "bank2", 0, 1, s->rom + 0x1000, 0);
	memory_configure_bank(machine, "bank2", 1, 1, s->rom + 0xe000, 0);
	memory_configure_bank(machine, "bank3", 0, 1, s->rom + 0xe000, 0);
	memory_set_bank(machine, "bank3", 0);
	if (s->expansion_box)
	{
		memory_install_bank(program, 0xe000, 0xefff, 0, 0, "bank3", nullptr);
		memory_unmap_range(program, 0xe000, 0xefff, 0, 0, 0, 1, 1);
		// With the box, a read of 0x1234 comes from offset 0xe234 of the region and no longer from
		// 0x1234.
		memory_set_bank(machine, "bank2", 1);
	}
	else
	{
		// Without the box there is no ROM behind 0xe000-0xefff, so reads are unmapped along with
		// writes, even though bank3 has been given an entry.
		memory_unmap_range(program, 0xe000, 0xefff, 0, 0, 1, 1, 1);
		memory_set_bank(machine, "bank2", 0);
	}

	comx35_configure_cards(machine);
	if (!s->expansion_box)
	{
		// The EXPANSION port is read in the reset and running phases alone; in an earlier phase
		// the bank starts at 0, the setting for "None". A machine with the box skips this block,
		// as its cards come from the four slot ports.
		const int phase = machine_get_phase(machine);
		s->bank = (phase == MACHINE_PHASE_RESET || phase == MACHINE_PHASE_RUNNING)
		              ? int32_t(input_port_read_by_tag(machine, "EXPANSION") & 0xff) : 0;
	}

	s->reset_timer = timer_alloc(machine, reset_tick, nullptr, __FILE__, __LINE__, "reset_tick");
	// The PAL value, which comx35n_machine_start replaces after this function returns.
	s->pal_ntsc = 1;
	s->cassette = machine_find_device(machine, "cassette");
	state_register_postload_callback(machine, comx35_state_postload, nullptr);

	// Pairs each saved name with its field. The pointer type admits int32_t fields only, which is
	// what makes the fixed size of 4 bytes in the loop below correct; a field of another width
	// needs a registration of its own.
	const struct { const char *name; int32_t *field; } items[] = {
		{ "state->cdp1802_mode", &s->cdp1802_mode }, { "state->cdp1802_q", &s->cdp1802_q },
		{ "state->cdp1802_ef4", &s->cdp1802_ef4 },   { "state->iden", &s->iden },
		{ "state->slot", &s->slot },                 { "state->bank", &s->bank },
		{ "state->rambank", &s->rambank },           { "state->dma", &s->dma },
		{ "state->cdp1871_efxa", &s->cdp1871_efxa }, { "state->cdp1871_efxb", &s->cdp1871_efxb },
		{ "state->fdc_addr", &s->fdc_addr },         { "state->fdc_irq", &s->fdc_irq },
		{ "state->fdc_drq_enable", &s->fdc_drq_enable }, { "state->fdc_drq", &s->fdc_drq },
	};
	for (const auto &item : items)
		state_register_entry(machine, "globals", nullptr, 0, item.name, item.field, 4, 1, __FILE__, __LINE__);
	// the card window: a card, or the RAM card's pages
	state_require_range(machine, s->bank, 0, COMX35_CARD_RAM, "the comx35's bank");
}

void comx35n_machine_start(running_machine *machine)
{
	// The common start has to run first, because it sets pal_ntsc to 1 and would overwrite an
	// earlier 0.
	comx35p_machine_start(machine);
	comx35_get_state(machine)->pal_ntsc = 0;
}

/* ----- device configurations ----- */

const cdp1802_config comx35_cdp1802_config = { comx35_mode_r, comx35_ef_r, comx35_sc_w, DEVCB_LINE(comx35_q_w),
	                                           DEVCB_NULL, DEVCB_NULL };

// Shares its page, character, pcb and prd callbacks with the NTSC table. The clock and the
// pal_ntsc callback are what differ, so a change to a shared callback has to be made in both.
const cdp1869_interface comx35p_cdp1869_intf = {
	"u3", "screen", 8867236, DEVCB_LINE(comx35p_pal_ntsc_r), DEVCB_HANDLER(comx35_pageram_r),
	DEVCB_HANDLER(comx35_pageram_w), comx35_pcb_r, comx35_charram_r, comx35_charram_w, DEVCB_LINE(comx35_prd_w)
};
const cdp1869_interface comx35n_cdp1869_intf = {
	"u3", "screen", 7159090, DEVCB_LINE(comx35n_pal_ntsc_r), DEVCB_HANDLER(comx35_pageram_r),
	DEVCB_HANDLER(comx35_pageram_w), comx35_pcb_r, comx35_charram_r, comx35_charram_w, DEVCB_LINE(comx35_prd_w)
};

// The position in the list is the encoder's drive line, so D1 to D11 must stay in order, including
// D7 and D9 to D11, which hold no keys. The modifiers come in by their own two callbacks and not
// through the matrix.
const cdp1871_interface comx35_cdp1871_intf = {
	{ DEVCB_INPUT_PORT("D1"), DEVCB_INPUT_PORT("D2"), DEVCB_INPUT_PORT("D3"), DEVCB_INPUT_PORT("D4"),
	  DEVCB_INPUT_PORT("D5"), DEVCB_INPUT_PORT("D6"), DEVCB_INPUT_PORT("D7"), DEVCB_INPUT_PORT("D8"),
	  DEVCB_INPUT_PORT("D9"), DEVCB_INPUT_PORT("D10"), DEVCB_INPUT_PORT("D11") },
	DEVCB_LINE(comx35_shift_r), DEVCB_LINE(comx35_control_r), DEVCB_NULL,
	DEVCB_LINE(comx35_cdp1871_efxa_w), DEVCB_LINE(comx35_cdp1871_efxb_w)
};

// Eight pixels a character make 80 columns on the 640-pixel "screen80". The picture is drawn row
// by row by comx35_update_row, without begin or end callbacks.
const mc6845_interface comx35_mc6845_intf = {
	"screen80", 8, nullptr, comx35_update_row, nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(comx35_hsync_w),
	DEVCB_NULL, nullptr
};

// Both controller outputs go to handlers of the DOS card, which keep their levels in the saved
// fdc_irq and fdc_drq fields for the card to use.
const wd17xx_interface comx35_wd17xx_intf = { DEVCB_NULL, DEVCB_LINE(comx35_fdc_intrq_w),
	                                          DEVCB_LINE(comx35_fdc_drq_w),
	                                          { "floppy0", "floppy1", "floppy2", "floppy3" } };

// The machine's own format stands ahead of the default list, and it can both identify and create
// an image.
const floppy_format comx35_floppy_options[] = {
	{ "comx35", "img", "COMX35 floppy disk image", comx35_floppy_identify, comx35_floppy_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
const floppy_config comx35_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                         FLOPPY_STANDARD_5_25_DSDD80, comx35_floppy_options, 0 };

// 256 characters of 8 bytes fill the 0x800 bytes of "chargen" exactly.
const gfx_layout comx35_charlayout = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8
};
// 36 colour sets of two pens each take up the 72 palette entries that the common configuration
// asks for.
const gfx_decode_entry comx35_gfxdecode[] = { { "chargen", 0, &comx35_charlayout, 0, 36, 0, 0 },
	                                          { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(comx35_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_ROM AM_REGION("u3", 0)
	AM_RANGE(0x1000, 0x17ff) AM_READ_BANK("bank2")
	AM_RANGE(0x4000, 0xbfff) AM_RAM
	AM_RANGE(0xc000, 0xdfff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0xe000, 0xefff) AM_READ_BANK("bank3")
	AM_RANGE(0xf400, 0xf7ff) AM_DEVREADWRITE("u2", cdp1869_charram_r, cdp1869_charram_w)
	AM_RANGE(0xf800, 0xffff) AM_DEVREADWRITE("u2", cdp1869_pageram_r, cdp1869_pageram_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(comx35_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x01, 0x01) AM_WRITE(comx35_bank_select_w)
	AM_RANGE(0x02, 0x02) AM_READWRITE(comx35_io_r, comx35_io_w)
	AM_RANGE(0x03, 0x03) AM_DEVREAD("u4", cdp1871_data_r) AM_DEVWRITE("u2", cdp1869_out3_w)
	AM_RANGE(0x04, 0x04) AM_READ(comx35_io2_r) AM_DEVWRITE("u2", cdp1869_out4_w)
	AM_RANGE(0x05, 0x05) AM_DEVWRITE("u2", cdp1869_out5_w)
	AM_RANGE(0x06, 0x06) AM_DEVWRITE("u2", cdp1869_out6_w)
	AM_RANGE(0x07, 0x07) AM_DEVWRITE("u2", cdp1869_out7_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: every bit active high ----- */

#define CKEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CNONE(mask)            PORT_BIT(mask, 0, UNUSED)
#define CARD_SETTINGS \
	PORT_CONFSETTING(0x00, "None") \
	PORT_CONFSETTING(0x01, "DOS Card") \
	PORT_CONFSETTING(0x02, "Parallel Output Interface") \
	PORT_CONFSETTING(0x03, "Parallel Output Interface (F&M)") \
	PORT_CONFSETTING(0x04, "RS-232C Serial Output Interface") \
	PORT_CONFSETTING(0x05, "Thermal Printer Interface") \
	PORT_CONFSETTING(0x06, "F&M Joycard") \
	PORT_CONFSETTING(0x07, "80-Column Card") \
	PORT_CONFSETTING(0x08, "RAM Card")

// clang-format off
INPUT_PORTS_START(comx35)
	PORT_START("D1")
	CKEY(0x01, "0 \xe2\x96\xa0", 0) PORT_CHAR('0')
	CKEY(0x02, "1 !", 1) PORT_CHAR('1') PORT_CHAR('!')
	CKEY(0x04, "2 \"", 2) PORT_CHAR('2') PORT_CHAR('"')
	CKEY(0x08, "3 #", 3) PORT_CHAR('3') PORT_CHAR('#')
	CKEY(0x10, "4 $", 4) PORT_CHAR('4') PORT_CHAR('$')
	CKEY(0x20, "5 %", 5) PORT_CHAR('5') PORT_CHAR('%')
	CKEY(0x40, "6 &", 6) PORT_CHAR('6') PORT_CHAR('&')
	CKEY(0x80, "7 ?", 7) PORT_CHAR('7') PORT_CHAR('?')
	PORT_START("D2")
	CKEY(0x01, "8 [", 8) PORT_CHAR('8') PORT_CHAR('[')
	CKEY(0x02, "9 ]", 9) PORT_CHAR('9') PORT_CHAR(']')
	CKEY(0x04, ". :", STOP) PORT_CHAR('.') PORT_CHAR(':')
	CKEY(0x08, ", ;", COMMA) PORT_CHAR(',') PORT_CHAR(';')
	CKEY(0x10, "< (", MINUS) PORT_CHAR('<') PORT_CHAR('(')
	CKEY(0x20, "= ^", OPENBRACE) PORT_CHAR('=') PORT_CHAR('^')
	CKEY(0x40, "> )", EQUALS) PORT_CHAR('>') PORT_CHAR(')')
	CKEY(0x80, "\\ _", CLOSEBRACE) PORT_CHAR('\\') PORT_CHAR('_')
	PORT_START("D3")
	CKEY(0x01, "?", TILDE) PORT_CHAR('?')
	CKEY(0x02, "A", A) PORT_CHAR('A') CKEY(0x04, "B", B) PORT_CHAR('B') CKEY(0x08, "C", C) PORT_CHAR('C')
	CKEY(0x10, "D", D) PORT_CHAR('D') CKEY(0x20, "E", E) PORT_CHAR('E') CKEY(0x40, "F", F) PORT_CHAR('F')
	CKEY(0x80, "G", G) PORT_CHAR('G')
	PORT_START("D4")
	CKEY(0x01, "H", H) PORT_CHAR('H') CKEY(0x02, "I", I) PORT_CHAR('I') CKEY(0x04, "J", J) PORT_CHAR('J')
	CKEY(0x08, "K", K) PORT_CHAR('K') CKEY(0x10, "L", L) PORT_CHAR('L') CKEY(0x20, "M", M) PORT_CHAR('M')
	CKEY(0x40, "N", N) PORT_CHAR('N') CKEY(0x80, "O", O) PORT_CHAR('O')
	PORT_START("D5")
	CKEY(0x01, "P", P) PORT_CHAR('P') CKEY(0x02, "Q", Q) PORT_CHAR('Q') CKEY(0x04, "R", R) PORT_CHAR('R')
	CKEY(0x08, "S", S) PORT_CHAR('S') CKEY(0x10, "T", T) PORT_CHAR('T') CKEY(0x20, "U", U) PORT_CHAR('U')
	CKEY(0x40, "V", V) PORT_CHAR('V') CKEY(0x80, "W", W) PORT_CHAR('W')
	PORT_START("D6")
	CKEY(0x01, "X", X) PORT_CHAR('X') CKEY(0x02, "Y", Y) PORT_CHAR('Y') CKEY(0x04, "Z", Z) PORT_CHAR('Z')
	CKEY(0x08, "+ {", COLON) PORT_CHAR('+') PORT_CHAR('{')
	CKEY(0x10, "- |", QUOTE) PORT_CHAR('-') PORT_CHAR('|')
	CKEY(0x20, "* }", BACKSLASH) PORT_CHAR('*') PORT_CHAR('}')
	CKEY(0x40, "/ ~", SLASH) PORT_CHAR('/') PORT_CHAR('~')
	CKEY(0x80, "SPACE", SPACE) PORT_CHAR(' ') PORT_CHAR(8)
	PORT_START("D7")
	CNONE(0xff)
	PORT_START("D8")
	CKEY(0x01, "CR", ENTER) PORT_CHAR(13)
	CKEY(0x02, "ESC", ESC)
	CKEY(0x04, "\xe2\x86\x91", UP)
	CKEY(0x08, "\xe2\x86\x92", RIGHT)
	CKEY(0x10, "\xe2\x86\x90", LEFT)
	CKEY(0x20, "\xe2\x86\x93", DOWN)
	CKEY(0x40, "DEL", BACKSPACE) PORT_CHAR(8)
	CNONE(0x80)
	PORT_START("D9")
	CNONE(0xff)
	PORT_START("D10")
	CNONE(0xff)
	PORT_START("D11")
	CNONE(0xff)
	PORT_START("MODIFIERS")
	CKEY(0x01, "SHIFT", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	CKEY(0x02, "CNTL", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	CNONE(0x04)
	PORT_START("RESET")
	CKEY(0x01, "RT", F10) PORT_CHANGED(comx35_reset_changed, nullptr)
	PORT_START("JOY1")
	PORT_BIT(0x01, 0, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x08, 0, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1)
	CNONE(0xf0)
	PORT_START("JOY2")
	PORT_BIT(0x01, 0, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x02, 0, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x04, 0, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x08, 0, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x10, 0, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x20, 0, BUTTON1) PORT_PLAYER(2)
	CNONE(0xc0)
	PORT_START("EXPANSION")
	PORT_CONFNAME(0x0f, 0x00, "Expansion Slot")
	CARD_SETTINGS
	PORT_START("SLOT1")
	PORT_CONFNAME(0x0f, 0x01, "Expansion Box Slot 1")
	CARD_SETTINGS
	PORT_START("SLOT2")
	PORT_CONFNAME(0x0f, 0x02, "Expansion Box Slot 2")
	CARD_SETTINGS
	PORT_START("SLOT3")
	PORT_CONFNAME(0x0f, 0x07, "Expansion Box Slot 3")
	CARD_SETTINGS
	PORT_START("SLOT4")
	PORT_CONFNAME(0x0f, 0x08, "Expansion Box Slot 4")
	CARD_SETTINGS
	PORT_START("PRINTER")
	PORT_CONFNAME(0x07, 0x00, "Printer")
	PORT_CONFSETTING(0x00, "Parallel")
	PORT_CONFSETTING(0x01, "Serial")
	PORT_CONFSETTING(0x02, "Thermal")
	PORT_CONFSETTING(0x03, "COMX PL-80 Plotter")
INPUT_PORTS_END
// clang-format on

#undef CKEY
#undef CNONE
#undef CARD_SETTINGS

/* ----- machine configurations ----- */

// 360 clocks a line; PAL 312 lines, NTSC 262, the blank 18 / 20 lines of them;
// then the 80-column card's screen and 6845.
#define COMX35_SCREEN(dot, lines, last_line) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_PERIOD((ATTOSECONDS_PER_SECOND / (dot)) * 360 * (lines)) \
	MCONFIG_SCREEN_VBLANK_TIME((ATTOSECONDS_PER_SECOND / (dot)) * 360 * ((lines) - ((last_line) - 9))) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(360, lines) \
	MCONFIG_SCREEN_VISIBLE_AREA(30, 323, 10, last_line) \
	MCONFIG_SCREEN_ADD("screen80", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000)) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(640, 192) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 191) \
	MCONFIG_DEVICE_ADD("mc6845", MC6845, 14318180) \
	MCONFIG_DEVICE_CONFIG(comx35_mc6845_intf)

MCONFIG_START(comx35_common_config)
	MCONFIG_DRIVER_DATA(comx35_state::alloc)
	MCONFIG_MACHINE_RESET(comx35_machine_reset)
	MCONFIG_PALETTE_LENGTH(72)
	MCONFIG_PALETTE_INIT(cdp1869_palette_init)
	MCONFIG_VIDEO_START(comx35_video_start)
	MCONFIG_VIDEO_UPDATE(comx35_video_update)
	MCONFIG_DEFAULT_LAYOUT(layout_dualhsxs)
	MCONFIG_GFXDECODE(comx35_gfxdecode)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG("cassette")
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_WD17XX_ADD("wd1770", WD1770, comx35_wd17xx_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", comx35_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", comx35_floppy_config)
	MCONFIG_PRINTER_ADD("printer", nullptr)
	MCONFIG_QUICKLOAD_ADD("quickload", comx35_quickload, "comx", 0)
	MCONFIG_CASSETTE_ADD("cassette", stopped_cassette_config)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("32K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

// The CPU, screens, CDP1869 and CDP1871 of one standard, on the common part.
#define COMX35_CONFIG(name, cpu_clock, dot_clock, lines, last_line, start, vis_intf) \
	MCONFIG_START(name) \
	MCONFIG_INCLUDE(comx35_common_config) \
	MCONFIG_CPU_ADD("u3", cdp1802_get_info, cpu_clock) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, comx35_map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, comx35_io) \
	MCONFIG_DEVICE_CONFIG(comx35_cdp1802_config) \
	MCONFIG_MACHINE_START(start) \
	COMX35_SCREEN(dot_clock, lines, last_line) \
	MCONFIG_SOUND_ADD("u2", SOUND_CDP1869, dot_clock) \
	MCONFIG_SOUND_CONFIG(vis_intf) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25) \
	MCONFIG_DEVICE_ADD("u4", CDP1871, (cpu_clock) / 8) \
	MCONFIG_DEVICE_CONFIG(comx35_cdp1871_intf) \
	MCONFIG_END

COMX35_CONFIG(comx35p_config, PAL_CPU_CLOCK, PAL_DOT_CLOCK, 312, 303, comx35p_machine_start, comx35p_cdp1869_intf)
COMX35_CONFIG(comx35n_config, NTSC_CPU_CLOCK, NTSC_DOT_CLOCK, 262, 251, comx35n_machine_start, comx35n_cdp1869_intf)

#undef COMX35_CONFIG
#undef COMX35_SCREEN

/* ----- ROM set ----- */

// No SHA-1 of these dumps is known here: the CRCs alone are checked.
ROM_START(comx35p)
	ROM_REGION(0x10000, "u3", 0)
	ROM_DEFAULT_BIOS("basic100e")
	ROM_SYSTEM_BIOS(0, "basic100", "COMX BASIC V1.00")
	ROMX_LOAD("comx_10.u21", 0x0000, 0x4000, CRC(68d0db2d), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "basic100e", "COMX BASIC V1.00 with Expansion Box")
	ROMX_LOAD("comx_10.u21", 0x0000, 0x4000, CRC(68d0db2d), ROM_BIOS(2))
	ROMX_LOAD("expansion.e5", 0xe000, 0x1000, CRC(52cb44e2), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "fmbasic31", "F&M BASIC V3.1 with Expansion Box")
	ROMX_LOAD("comx_10.u21", 0x0000, 0x4000, CRC(68d0db2d), ROM_BIOS(3))
	ROMX_LOAD("f&m.expansion.3.1.e5", 0xe000, 0x1000, CRC(818ca2ef), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "basic101", "COMX BASIC V1.01")
	ROMX_LOAD("comx_11.u21", 0x0000, 0x4000, CRC(609d89cd), ROM_BIOS(4))
	// the expansion box's cards: optional, a card without its ROM reads as
	// an empty window
	ROM_REGION(0x2000, "fdc", ROMREGION_ERASEFF)
	ROM_LOAD_OPTIONAL("d.o.s. v1.2.f4", 0x0000, 0x2000, CRC(cf4ecd2e))
	ROM_REGION(0x2000, "printer", ROMREGION_ERASEFF)
	ROM_LOAD_OPTIONAL("printer.bin", 0x0000, 0x0800, CRC(3bbc2b2e))
	ROM_REGION(0x2000, "printer_fm", ROMREGION_ERASEFF)
	ROM_LOAD_OPTIONAL("f&m.printer.1.2.bin", 0x0000, 0x1000, CRC(2feb997d))
	ROM_REGION(0x2000, "rs232", ROMREGION_ERASEFF)
	ROM_LOAD_OPTIONAL("rs232.bin", 0x0000, 0x0800, CRC(926ff2d1))
	ROM_REGION(0x2000, "thermal", ROMREGION_ERASEFF)
	ROM_LOAD_OPTIONAL("thermal.bin", 0x0000, 0x1000, CRC(41a72ba8))
	ROM_REGION(0x2000, "80column", ROMREGION_ERASEFF)
	ROM_LOAD_OPTIONAL("p.cl1", 0x0000, 0x0800, CRC(b417d30a))
	ROM_REGION(0x800, "chargen", 0)
	ROM_LOAD_OPTIONAL("c.cl4", 0x0000, 0x0800, CRC(69dd7b07))
ROM_END

#define rom_comx35n rom_comx35p

/* ----- system drivers ----- */

extern const game_driver driver_comx35p;
// Gives the const record external linkage, so that a driver list in another file can refer to it.
extern const game_driver driver_comx35n;
// The "0" marks a set without a parent. The NTSC record names this one as its parent, so the short
// name "comx35p" has to match in both.
const game_driver driver_comx35p = { "src/drux/drivers/comx35.cpp", "0", "comx35p", "COMX 35 (PAL)", "1983",
	                                 "Comx World Operations Ltd", comx35p_config, INPUT_PORTS_NAME(comx35), nullptr,
	                                 ROM_NAME(comx35p), nullptr, GAME_IMPERFECT_SOUND };
// Differs from the PAL record in its names, parent and configuration. The ports and the ROM set
// are the same, so a new BIOS or key added there reaches both machines.
const game_driver driver_comx35n = { "src/drux/drivers/comx35.cpp", "comx35p", "comx35n", "COMX 35 (NTSC)", "1983",
	                                 "Comx World Operations Ltd", comx35n_config, INPUT_PORTS_NAME(comx35), nullptr,
	                                 ROM_NAME(comx35p), nullptr, GAME_IMPERFECT_SOUND };
