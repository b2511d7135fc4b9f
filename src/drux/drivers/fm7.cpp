// fm7.cpp - the Fujitsu FM-7 and FM-77AV main side: two 6809s (the sub
// system's video is video/fm7.cpp), the BASIC and boot ROM switches, the
// FM-77AV's memory-management registers over a 256 KB physical space, the
// handshake with the sub CPU, the keyboard and its FM-77AV encoder, the
// AY-3-8910 or YM2203, the beeper, cassette, printer port, MB8877 and kanji ROM.
//
//   FD00-01 keyboard / cassette, printer   FD02 port status / IRQ mask
//   FD03 IRQ causes / beeper               FD04 attention, BREAK
//   FD05 sub CPU halt, busy                FD0D-0E PSG (FM-77AV also FD15-16 YM)
//   FD0F BASIC ROM switch                  FD10 initiate ROM (FM-77AV)
//   FD12-13 sub mode, sub ROM (FM-77AV)    FD17 YM IRQ (FM-77AV)
//   FD18-1F MB8877, side, drive            FD20-23 kanji ROM
//   FD30-3F palettes, multipage            FD80-93 MMR (FM-77AV)
#include "drux/drivers/fm7.h"

#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/printer.h"
#include "drux/formats/flopimg.h"
#include "drux/formats/fm7_cas.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/2203intf.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/beep.h"
#include "emu/sound/wave.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstring>

namespace {

// The two overloads let memory handlers, which get an address space, and device callbacks, which
// get a device, reach the same state in the same way.
fm7_state *state_of(address_space *space) { return fm7_state_of(space->machine); }
fm7_state *state_of(running_device *device) { return fm7_state_of(device->machine); }

// How long a timed beep sounds: 205 ms, whether the main CPU or the sub CPU asked for it.
const attotime BEEP_TIME = attotime_make(0, 205 * (ATTOSECONDS_PER_SECOND / 1000));

/* ----- interrupts ----- */

void main_irq_raise(fm7_state *s, uint8_t cause)
{
	// Several causes share the one IRQ line. Each has a bit in irq_flags, and the line is asserted
	// as long as any bit is set. Masks are the caller's business: a cause passed in here always
	// interrupts.
	s->irq_flags |= cause;
	cpu_queue_input_line(s->maincpu, M6809_IRQ_LINE, ASSERT_LINE);
}

void main_irq_drop(fm7_state *s, uint8_t cause)
{
	// The line falls only with the last cause. If timer and keyboard are both pending, reading the
	// key leaves the timer's bit and the line stays up, so the second request is not lost.
	s->irq_flags &= uint8_t(~cause);
	if (s->irq_flags == 0)
		cpu_queue_input_line(s->maincpu, M6809_IRQ_LINE, CLEAR_LINE);
}

int32_t main_irq_ack(running_device *device, int32_t line)
{
	// FIRQ ends with its acknowledge. IRQ must not be cleared here: it is a level that lasts until
	// main_irq_drop has removed every cause.
	if (line == M6809_FIRQ_LINE)
		cpu_queue_input_line(device, M6809_FIRQ_LINE, CLEAR_LINE);
	// The 6809 fetches its vectors from memory itself, so no vector is supplied.
	return -1;
}

int32_t sub_irq_ack(running_device *device, int32_t line)
{
	// On the sub CPU whichever line was accepted is cleared, as it keeps no set of causes. The
	// main CPU's cancel request and the keyboard's FIRQ both end this way.
	cpu_queue_input_line(device, line, CLEAR_LINE);
	return -1;
}

void fm7_timer_irq(running_machine *machine, void *, int32_t)
{
	// The mask is tested at the tick. A tick that comes while the timer is masked leaves no cause
	// behind, so opening the mask later does not bring it up.
	fm7_state *s = fm7_state_of(machine);
	if (s->irq_mask & FM7_IRQ_TIMER)
		main_irq_raise(s, FM7_IRQ_TIMER);
}

void fm7_subtimer_irq(running_machine *machine, void *, int32_t)
{
	// The sub CPU's periodic NMI, armed for every 20 ms by the reset. A tick that finds the NMI
	// masked or the CPU halted is dropped, not kept for later.
	fm7_state *s = fm7_state_of(machine);
	if (!s->video.nmi_mask && s->subcpu_halted == 0)
		cpu_queue_input_line(s->subcpu, NMI_LINE, PULSE_LINE);
}

void fm7_ym_irq(running_device *device, int level)
{
	// Follows the chip's interrupt line in both directions, without looking at irq_mask. The cause
	// goes only when the chip releases the line, not when the main CPU reads FD03; fm_irq holds
	// the same level for FD17.
	fm7_state *s = state_of(device);
	if (level)
	{
		main_irq_raise(s, FM7_IRQ_YM);
		s->fm_irq = 1;
		logerror("YM: IRQ on\n");
	}
	else
	{
		main_irq_drop(s, FM7_IRQ_YM);
		s->fm_irq = 0;
		logerror("YM: IRQ off\n");
	}
}

/* ----- FM-7 BASIC ROM and boot ROM ----- */

address_space *main_space(fm7_state *s) { return device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM); }

void fm7_basic_bank(running_machine *machine)
{
	// The FM-7's switch between BASIC ROM and RAM at 8000-FBFF. Both lie in the region "maincpu",
	// the ROM at 0x38000 and the RAM at its CPU address, so a change of bank keeps the contents of
	// each.
	fm7_state *s = fm7_state_of(machine);
	address_space *space = main_space(s);
	uint8_t *ram = memory_region_base(machine, "maincpu");
	if (s->basic_rom_enabled)
	{
		memory_install_bank(space, 0x8000, 0xfbff, 0, 0, "bank1", nullptr);
		// The install names no write bank, and this takes away the one that RAM mode may have
		// left; otherwise a write would go through the bank's new pointer into the ROM image.
		memory_unmap_range(space, 0x8000, 0xfbff, 0, 0, 0, 1, 1);
		memory_set_bankptr(machine, "bank1", ram + 0x38000);
	}
	else
	{
		// For RAM the bank needs its write side back, so it is installed anew and not just pointed
		// elsewhere.
		memory_install_bank(space, 0x8000, 0xfbff, 0, 0, "bank1", "bank1");
		memory_set_bankptr(machine, "bank1", ram + 0x8000);
	}
}

/* ----- FM-77AV memory-management registers ----- */

const char *const segment_banks[16] = { "bank1", "bank2",  "bank3",  "bank4",  "bank5",  "bank6",  "bank7",  "bank8",
	                                    "bank9", "bank10", "bank11", "bank12", "bank13", "bank14", "bank15", "bank16" };

// One page of the sub side's video RAM as the main CPU sees it. The handlers' names go along
// because the install call asks for them.
struct vram_view
{
	space_read8_handler read;
	const char *rname;
	space_write8_handler write;
	const char *wname;
};

// Builds the handlers' identifiers and their name strings from one digit, so the two can't drift
// apart: FM7_VIEW(A) gives fm7_vramA_r and "fm7_vramA_r".
#define FM7_VIEW(k) { fm7_vram##k##_r, "fm7_vram" #k "_r", fm7_vram##k##_w, "fm7_vram" #k "_w" }
// Indexed by page - 0x10, so the order is that of physical pages 0x10 to 0x1B.
const vram_view vram_views[12] = { FM7_VIEW(0), FM7_VIEW(1), FM7_VIEW(2), FM7_VIEW(3), FM7_VIEW(4), FM7_VIEW(5),
	                               FM7_VIEW(6), FM7_VIEW(7), FM7_VIEW(8), FM7_VIEW(9), FM7_VIEW(A), FM7_VIEW(B) };
#undef FM7_VIEW

void bind_readonly(address_space *space, offs_t start, offs_t end, const char *tag, uint8_t *base)
{
	// Maps a range for reading only. Taking writes away is a step of its own because the segment
	// may have been RAM or a video handler before; the pointer is set last, once the bank covers
	// the range.
	memory_install_bank(space, start, end, 0, 0, tag, nullptr);
	memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
	memory_set_bankptr(space->machine, tag, base);
}

// Segment n (0x1000 x n, segment 15 stopping at 0xFBFF) onto physical page p.
// The registers hold 8 bits; pages past 0x3F fold back into the 256 KB.
void fm7_mmr_bind(fm7_state *s, int segment, uint8_t page)
{
	// Called for a single segment when its register changes and for all sixteen on a refresh. Each
	// path replaces both the read and the write side of the segment, so no trace of the former
	// page stays. Any window at 7C00 must be laid again after segment 7 is bound.
	address_space *space = main_space(s);
	running_machine *machine = space->machine;
	const offs_t start = offs_t(segment) * 0x1000;
	// Segment 15 ends early because FC00-FFFF holds shared RAM, registers and vectors, which stay
	// in place whatever the MMR says.
	const offs_t end = segment == 15 ? 0xfbff : start + 0xfff;
	const char *tag = segment_banks[segment];
	// Folding comes before the comparisons, so a register value of 0x78 is treated just like 0x38,
	// ROM switch included.
	page &= 0x3f;
	if (page >= 0x10 && page <= 0x1b)
	{
		// Pages 0x10 to 0x1D belong to the sub side and go through its handlers, not through a
		// pointer into "maincpu". Page 0x13 takes the fourth view, index 3.
		const vram_view &v = vram_views[page - 0x10];
		memory_install_handler8(space, start, end, 0, 0, v.read, v.rname, v.write, v.wname, 0);
	}
	else if (page == 0x1c)
		memory_install_handler8(space, start, end, 0, 0, fm7_console_ram_banked_r, "fm7_console_ram_banked_r",
		                        fm7_console_ram_banked_w, "fm7_console_ram_banked_w", 0);
	else if (page == 0x1d)
		memory_install_handler8(space, start, end, 0, 0, fm7_sub_ram_ports_banked_r, "fm7_sub_ram_ports_banked_r",
		                        fm7_sub_ram_ports_banked_w, "fm7_sub_ram_ports_banked_w", 0);
	else if ((page == 0x36 || page == 0x37) && s->init_rom_enabled)
		bind_readonly(space, start, end, tag, memory_region_base(machine, "init") + (page - 0x36) * 0x1000);
	else if (page >= 0x38 && s->basic_rom_enabled)
		bind_readonly(space, start, end, tag, s->basic_rom + (page - 0x38) * 0x1000);
	else
	{
		// Plain memory at page x 0x1000, which also serves the ROM pages while their switch is
		// off: with BASIC off, page 0x38 is the RAM at 0x38000, and writes made there reappear
		// whenever the ROM is switched out.
		memory_install_bank(space, start, end, 0, 0, tag, tag);
		memory_set_bankptr(machine, tag, memory_region_base(machine, "maincpu") + page * 0x1000);
	}
}

void fm7_mmr_window(fm7_state *s)
{
	// Bit 6 of the mode register opens the window. With the bit clear nothing is undone here; the
	// window goes because fm7_mmr_refresh has just bound segment 7 over it.
	if (!(s->mmr_mode & 0x40))
		return;
	address_space *space = main_space(s);
	memory_install_bank(space, 0x7c00, 0x7fff, 0, 0, "bank24", "bank24");
	// The start wraps within 64 KB. An offset of 0 shows physical 0x7C00, and 0x84 gives 0x8400 +
	// 0x7C00 = 0x10000, which wraps to 0. The window reads and writes "maincpu" directly, past the
	// handlers for the sub side's pages.
	const unsigned offset = (unsigned(s->mmr_window_offset) * 0x100 + 0x7c00) & 0xffff;
	memory_set_bankptr(space->machine, "bank24", memory_region_base(space->machine, "maincpu") + offset);
}

void fm7_mmr_refresh(fm7_state *s)
{
	// With the MMR off, segment n gets page 0x30 + n, so CPU address 0x2000 is physical 0x32000.
	// This is also why the FM-77AV's fixed ranges and vectors are taken from 0x3FC00 upwards.
	for (int n = 0; n < 16; n++)
		fm7_mmr_bind(s, n, s->mmr_enabled ? s->mmr_bank[s->mmr_segment][n] : uint8_t(0x30 + n));
	// Must follow the loop: binding segment 7 covers 7C00-7FFF and would hide a window laid before
	// it.
	fm7_mmr_window(s);
}

void fm7_banks_refresh(fm7_state *s)
{
	// The common way to bring the map in line with the ROM switches and MMR registers, used by
	// FD0F and after a state is loaded. It relies on machine_type, which each machine start sets.
	if (s->machine_type == FM7_TYPE_FM77AV)
		fm7_mmr_refresh(s);
	else
		fm7_basic_bank(s->maincpu->machine);
}

/* ----- keyboard ----- */

// Per key of "key1", "key2", "key3": plain, shift, Ctrl, GRAPH, kana,
// kana with shift, scan code; 0 = no code, 0x101-0x10A the PF keys.
const uint16_t fm7_key_codes[96][7] = {
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, // key1 bit 0
	{ 0x1b, 0x1b, 0x1b, 0x1b, 0x1b, 0x1b, 0x01 }, // key1 bit 1
	{ 0x31, 0x21, 0xf9, 0xf9, 0xc7, 0x00, 0x02 }, // key1 bit 2
	{ 0x32, 0x22, 0xfa, 0xfa, 0xcc, 0x00, 0x03 }, // key1 bit 3
	{ 0x33, 0x23, 0xfb, 0xfb, 0xb1, 0xa7, 0x04 }, // key1 bit 4
	{ 0x34, 0x24, 0xfc, 0xfc, 0xb3, 0xa9, 0x05 }, // key1 bit 5
	{ 0x35, 0x25, 0xf2, 0xf2, 0xb4, 0xaa, 0x06 }, // key1 bit 6
	{ 0x36, 0x26, 0xf3, 0xf3, 0xb5, 0xab, 0x07 }, // key1 bit 7
	{ 0x37, 0x27, 0xf4, 0xf4, 0xd4, 0xac, 0x08 }, // key1 bit 8
	{ 0x38, 0x28, 0xf5, 0xf5, 0xd5, 0xad, 0x09 }, // key1 bit 9
	{ 0x39, 0x29, 0xf6, 0xf6, 0xd6, 0xae, 0x0a }, // key1 bit 10
	{ 0x30, 0x00, 0xf7, 0xf7, 0xdc, 0xa6, 0x0b }, // key1 bit 11
	{ 0x2d, 0x3d, 0x1e, 0x8c, 0xce, 0x00, 0x0c }, // key1 bit 12
	{ 0x5e, 0x7e, 0x1c, 0x8b, 0xcd, 0x00, 0x0d }, // key1 bit 13
	{ 0x5c, 0x7c, 0xf1, 0xf1, 0xb0, 0x00, 0x0e }, // key1 bit 14
	{ 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0f }, // key1 bit 15
	{ 0x09, 0x09, 0x09, 0x09, 0x09, 0x09, 0x10 }, // key1 bit 16
	{ 0x71, 0x51, 0x11, 0xfd, 0xc0, 0x00, 0x11 }, // key1 bit 17
	{ 0x77, 0x57, 0x17, 0xf8, 0xc3, 0x00, 0x12 }, // key1 bit 18
	{ 0x65, 0x45, 0x05, 0xe4, 0xb2, 0xa8, 0x13 }, // key1 bit 19
	{ 0x72, 0x52, 0x12, 0xe5, 0xbd, 0x00, 0x14 }, // key1 bit 20
	{ 0x74, 0x54, 0x14, 0x9c, 0xb6, 0x00, 0x15 }, // key1 bit 21
	{ 0x79, 0x59, 0x19, 0x9d, 0xdd, 0x00, 0x16 }, // key1 bit 22
	{ 0x75, 0x55, 0x15, 0xf0, 0xc5, 0x00, 0x17 }, // key1 bit 23
	{ 0x69, 0x49, 0x09, 0xe8, 0xc6, 0x00, 0x18 }, // key1 bit 24
	{ 0x6f, 0x4f, 0x0f, 0xe9, 0xd7, 0x00, 0x19 }, // key1 bit 25
	{ 0x70, 0x50, 0x10, 0x8d, 0xbe, 0x00, 0x1a }, // key1 bit 26
	{ 0x40, 0x60, 0x00, 0x8a, 0xde, 0x00, 0x1b }, // key1 bit 27
	{ 0x5b, 0x7b, 0x1b, 0xed, 0xdf, 0xa2, 0x1c }, // key1 bit 28
	{ 0x0d, 0x0d, 0x00, 0x0d, 0x0d, 0x0d, 0x1d }, // key1 bit 29
	{ 0x61, 0x41, 0x01, 0x95, 0xc1, 0x00, 0x1e }, // key1 bit 30
	{ 0x73, 0x53, 0x13, 0x96, 0xc4, 0x00, 0x1f }, // key1 bit 31
	{ 0x64, 0x44, 0x04, 0xe6, 0xbc, 0x00, 0x20 }, // key2 bit 0
	{ 0x66, 0x46, 0x06, 0xe7, 0xca, 0x00, 0x21 }, // key2 bit 1
	{ 0x67, 0x47, 0x07, 0x9e, 0xb7, 0x00, 0x22 }, // key2 bit 2
	{ 0x68, 0x48, 0x08, 0x9f, 0xb8, 0x00, 0x23 }, // key2 bit 3
	{ 0x6a, 0x4a, 0x0a, 0xea, 0xcf, 0x00, 0x24 }, // key2 bit 4
	{ 0x6b, 0x4b, 0x0b, 0xeb, 0xc9, 0x00, 0x25 }, // key2 bit 5
	{ 0x6c, 0x4c, 0x0c, 0x8e, 0xd8, 0x00, 0x26 }, // key2 bit 6
	{ 0x3b, 0x2b, 0x00, 0x99, 0xda, 0x00, 0x27 }, // key2 bit 7
	{ 0x3a, 0x2a, 0x00, 0x94, 0xb9, 0x00, 0x28 }, // key2 bit 8
	{ 0x5d, 0x7d, 0x1d, 0xec, 0xd1, 0xa3, 0x29 }, // key2 bit 9
	{ 0x7a, 0x5a, 0x1a, 0x80, 0xc2, 0xaf, 0x2a }, // key2 bit 10
	{ 0x78, 0x58, 0x18, 0x81, 0xbb, 0x00, 0x2b }, // key2 bit 11
	{ 0x63, 0x43, 0x03, 0x82, 0xbf, 0x00, 0x2c }, // key2 bit 12
	{ 0x76, 0x56, 0x16, 0x83, 0xcb, 0x00, 0x2d }, // key2 bit 13
	{ 0x62, 0x42, 0x02, 0x84, 0xba, 0x00, 0x2e }, // key2 bit 14
	{ 0x6e, 0x4e, 0x0e, 0x85, 0xd0, 0x00, 0x2f }, // key2 bit 15
	{ 0x6d, 0x4d, 0x0d, 0x86, 0xd3, 0x00, 0x30 }, // key2 bit 16
	{ 0x2c, 0x3c, 0x00, 0x87, 0xc8, 0xa4, 0x31 }, // key2 bit 17
	{ 0x2e, 0x3e, 0x00, 0x88, 0xd9, 0xa1, 0x32 }, // key2 bit 18
	{ 0x2f, 0x3f, 0x00, 0x97, 0xd2, 0xa5, 0x33 }, // key2 bit 19
	{ 0x22, 0x5f, 0x1f, 0xe0, 0xdb, 0x00, 0x34 }, // key2 bit 20
	{ 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x35 }, // key2 bit 21
	{ 0x2a, 0x2a, 0x00, 0x98, 0x2a, 0x2a, 0x36 }, // key2 bit 22
	{ 0x2f, 0x2f, 0x00, 0x91, 0x2f, 0x2f, 0x37 }, // key2 bit 23
	{ 0x2b, 0x2b, 0x00, 0x99, 0x2b, 0x2b, 0x38 }, // key2 bit 24
	{ 0x2d, 0x2d, 0x00, 0xee, 0x2d, 0x2d, 0x39 }, // key2 bit 25
	{ 0x37, 0x37, 0x00, 0xe1, 0x37, 0x37, 0x3a }, // key2 bit 26
	{ 0x38, 0x38, 0x00, 0xe2, 0x38, 0x38, 0x3b }, // key2 bit 27
	{ 0x39, 0x39, 0x00, 0xe3, 0x39, 0x39, 0x3c }, // key2 bit 28
	{ 0x3d, 0x3d, 0x00, 0xef, 0x3d, 0x3d, 0x3d }, // key2 bit 29
	{ 0x34, 0x34, 0x00, 0x93, 0x34, 0x34, 0x3e }, // key2 bit 30
	{ 0x35, 0x35, 0x00, 0x8f, 0x35, 0x35, 0x3f }, // key2 bit 31
	{ 0x36, 0x36, 0x00, 0x92, 0x36, 0x36, 0x40 }, // key3 bit 0
	{ 0x2c, 0x2c, 0x00, 0x00, 0x2c, 0x2c, 0x41 }, // key3 bit 1
	{ 0x31, 0x31, 0x00, 0x9a, 0x31, 0x31, 0x42 }, // key3 bit 2
	{ 0x32, 0x32, 0x00, 0x90, 0x32, 0x32, 0x43 }, // key3 bit 3
	{ 0x33, 0x33, 0x00, 0x9b, 0x33, 0x33, 0x44 }, // key3 bit 4
	{ 0x0d, 0x0d, 0x00, 0x0d, 0x0d, 0x0d, 0x45 }, // key3 bit 5
	{ 0x30, 0x30, 0x00, 0x00, 0x30, 0x30, 0x46 }, // key3 bit 6
	{ 0x2e, 0x2e, 0x00, 0x2e, 0x2e, 0x2e, 0x47 }, // key3 bit 7
	{ 0x12, 0x12, 0x00, 0x12, 0x12, 0x12, 0x48 }, // key3 bit 8
	{ 0x05, 0x05, 0x00, 0x05, 0x05, 0x05, 0x49 }, // key3 bit 9
	{ 0x0c, 0x0c, 0x00, 0x0c, 0x0c, 0x0c, 0x4a }, // key3 bit 10
	{ 0x7f, 0x7f, 0x00, 0x7f, 0x7f, 0x7f, 0x4b }, // key3 bit 11
	{ 0x11, 0x11, 0x00, 0x11, 0x11, 0x11, 0x4c }, // key3 bit 12
	{ 0x1e, 0x19, 0x00, 0x1e, 0x1e, 0x19, 0x4d }, // key3 bit 13
	{ 0x0b, 0x0b, 0x00, 0x0b, 0x0b, 0x0b, 0x4e }, // key3 bit 14
	{ 0x1d, 0x02, 0x00, 0x1d, 0x1d, 0x02, 0x4f }, // key3 bit 15
	{ 0x1f, 0x1a, 0x00, 0x1f, 0x1f, 0x1a, 0x50 }, // key3 bit 16
	{ 0x1c, 0x06, 0x00, 0x1c, 0x1c, 0x16, 0x51 }, // key3 bit 17
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5c }, // key3 bit 18
	{ 0x101, 0x00, 0x101, 0x101, 0x101, 0x00, 0x5d }, // key3 bit 19
	{ 0x102, 0x00, 0x102, 0x102, 0x102, 0x00, 0x5e }, // key3 bit 20
	{ 0x103, 0x00, 0x103, 0x103, 0x103, 0x00, 0x5f }, // key3 bit 21
	{ 0x104, 0x00, 0x104, 0x104, 0x104, 0x00, 0x60 }, // key3 bit 22
	{ 0x105, 0x00, 0x105, 0x105, 0x105, 0x00, 0x61 }, // key3 bit 23
	{ 0x106, 0x00, 0x106, 0x106, 0x106, 0x00, 0x62 }, // key3 bit 24
	{ 0x107, 0x00, 0x107, 0x107, 0x107, 0x00, 0x63 }, // key3 bit 25
	{ 0x108, 0x00, 0x108, 0x108, 0x108, 0x00, 0x64 }, // key3 bit 26
	{ 0x109, 0x00, 0x109, 0x109, 0x109, 0x00, 0x65 }, // key3 bit 27
	{ 0x10a, 0x00, 0x10a, 0x10a, 0x10a, 0x00, 0x66 }, // key3 bit 28
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, // key3 bit 29
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, // key3 bit 30
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, // key3 bit 31
};

// Ctrl, left shift, right shift, CAP, GRAPH, Kana.
const uint8_t modifier_scan_codes[6] = { 0x52, 0x53, 0x54, 0x55, 0x56, 0x5a };
// In the order of the code table: bit b of port p is row p x 32 + b.
const char *const key_ports[3] = { "key1", "key2", "key3" };

void fm7_send_scancode(fm7_state *s, uint16_t code)
{
	// Only one code is held. The mask bit for the keyboard also decides who is told: set, the main
	// CPU gets an IRQ; clear, the sub CPU gets a FIRQ. Either side can then read the code through
	// keyboard_read.
	s->current_scancode = code;
	if (s->irq_mask & FM7_IRQ_KEY)
		main_irq_raise(s, FM7_IRQ_KEY);
	else
		cpu_queue_input_line(s->subcpu, M6809_FIRQ_LINE, ASSERT_LINE);
	logerror("KEY: sent scancode 0x%03x\n", unsigned(code));
}

int code_column(uint8_t mods)
{
	// The later tests override the earlier ones, so kana beats Ctrl, Ctrl beats GRAPH and GRAPH
	// beats shift. Ctrl with left shift (0x03) gives column 2, GRAPH with left shift (0x12) column
	// 3 and kana with left shift (0x22) column 5. CAP, bit 3, has no part in it.
	int column = 3;
	if (!(mods & 0x10))
		column = (mods & 0x06) ? 1 : 0;
	if (mods & 0x01)
		column = 2;
	if (mods & 0x20)
		column = (mods & 0x06) ? 5 : 4;
	return column;
}

void fm7_keyboard_poll(running_machine *machine, void *, int32_t)
{
	// Runs every 10 ms and compares the keys with those of the last poll. In mode 2 it sends scan
	// codes for presses and releases; in any other mode it sends the character of a newly pressed
	// key and nothing for a release.
	fm7_state *s = fm7_state_of(machine);
	const uint8_t mods = uint8_t(input_port_read(machine, "key_modifiers"));
	uint32_t now[3];
	for (int p = 0; p < 3; p++)
		now[p] = input_port_read(machine, key_ports[p]);

	// BREAK is bit 18 of "key3" and works in every mode. It asks for the FIRQ again at each poll
	// while held, and the acknowledge ends each request; FD04 tells it apart from the sub CPU's
	// attention.
	if (now[2] & (1u << 18))
	{
		s->break_pressed = 1;
		cpu_queue_input_line(s->maincpu, M6809_FIRQ_LINE, ASSERT_LINE);
	}
	else
		s->break_pressed = 0;

	if (s->keyboard_mode == 2)
	{
		for (int p = 0; p < 3; p++)
		{
			// The XOR marks keys that went down as well as keys that went up; the test of now[p]
			// below tells which it was.
			const uint32_t changed = now[p] ^ s->key_state[p];
			for (int bit = 0; bit < 32; bit++)
			{
				if (!(changed & (1u << bit)))
					continue;
				// Column 6 holds the scan codes. Shift and the other modifiers don't select a
				// column here, as they send codes of their own.
				const uint16_t code = fm7_key_codes[p * 32 + bit][6];
				if (now[p] & (1u << bit))
				{
					if (code != 0)
						fm7_send_scancode(s, code);
				}
				else
					fm7_send_scancode(s, uint16_t(code | 0x80));
			}
			s->key_state[p] = now[p];
		}
		// Modifiers come after the ordinary keys. Bit 7 marks a release: left shift sends 0x53
		// when pressed and 0xD3 when let go.
		const uint8_t changed = mods ^ s->modifier_state;
		for (int bit = 0; bit < 6; bit++)
			if (changed & (1 << bit))
				fm7_send_scancode(s, uint16_t(modifier_scan_codes[bit] | ((mods & (1 << bit)) ? 0 : 0x80)));
		s->modifier_state = mods;
		return;
	}

	// The column is chosen once for the whole poll, from the modifiers held now and not those held
	// when a key went down.
	const int column = code_column(mods);
	for (int p = 0; p < 3; p++)
	{
		// Keeps only the bits that were 0 last time: keys 0x06 after 0x02 leave 0x04, the "1" key.
		// That is row 2, which sends 0x31 plain and 0x21 with shift.
		const uint32_t pressed = now[p] & ~s->key_state[p];
		for (int bit = 0; bit < 32; bit++)
			if (pressed & (1u << bit))
				if (const uint16_t code = fm7_key_codes[p * 32 + bit][column])
					fm7_send_scancode(s, code);
		// Brought up to date in this mode too, or a held key would count as new at every poll.
		s->key_state[p] = now[p];
	}
}

uint8_t keyboard_read(fm7_state *s, offs_t offset, uint8_t main_bit0)
{
	// The first address gives the ninth bit of the code in bit 7: a PF key's 0x101 shifted right
	// once is 0x80, while codes up to 0xFF give 0. Reading it leaves the interrupt pending. Bit 0
	// is the caller's, 1 for the main CPU and 0 for the sub CPU.
	if (offset == 0)
		return uint8_t(((s->current_scancode >> 1) & 0x80) | main_bit0);
	// Taking the low byte is what acknowledges the keyboard, whichever CPU does it. The code
	// itself stays and can be read again.
	main_irq_drop(s, FM7_IRQ_KEY);
	return uint8_t(s->current_scancode & 0xff);
}

// The main CPU's view, FD00 and FD01.
uint8_t fm7_keyboard_r(address_space *space, offs_t offset) { return keyboard_read(state_of(space), offset, 0x01); }

/* ----- key encoder (FM-77AV) ----- */

void fm77av_encoder_ack(running_machine *machine, void *, int32_t) { fm7_state_of(machine)->encoder_ack = 1; }

int encoder_command_length(uint8_t command)
{
	// Lengths count the command byte itself, and 0 marks a command that is not known. The check on
	// saved states relies on 3 as the longest: a longer command would need the limits in
	// fm7_save_state raised as well.
	switch (command)
	{
		case 0x00: case 0x02: case 0x04: case 0x80: case 0x81: case 0x82: case 0x84: return 2;
		case 0x01: case 0x03: case 0x83: return 1;
		case 0x05: return 3;
		default: return 0;
	}
}

void encoder_execute(fm7_state *s)
{
	// Called by encoder_byte once the last byte is in. A reply is read from the start of the same
	// buffer that held the command, so a command answers by leaving its data there and setting the
	// length.
	const uint8_t command = s->encoder_buffer[0];
	uint8_t reply = 0;
	switch (command)
	{
		case 0x00:
			s->keyboard_mode = s->encoder_buffer[1];
			logerror("ENC: Keyboard set to mode %i\n", int(s->keyboard_mode));
			break;
		case 0x01:
			// The mode takes the place of the command byte, since the reply is read from index 0.
			s->encoder_buffer[0] = s->keyboard_mode;
			logerror("ENC: Command %02x recieved\n", unsigned(s->keyboard_mode));
			reply = 1;
			break;
		case 0x03:
		case 0x83:
			logerror("ENC: Command %02x recieved\n", unsigned(command));
			reply = 1;
			break;
		case 0x05:
			// The parameters count in tens: 70 and 7 give 700 and 70, the values that a reset
			// sets.
			s->repeat_start = s->encoder_buffer[1] * 10;
			s->repeat_interval = s->encoder_buffer[2] * 10;
			logerror("ENC: Keyboard repeat rate set to %i/%i\n", int(s->encoder_buffer[1]), int(s->encoder_buffer[2]));
			break;
		case 0x80:
			logerror("ENC: Command %02x %02x recieved\n", unsigned(command), unsigned(s->encoder_buffer[1]));
			// The length depends on the parameter: with 1 nothing is returned, with any other
			// value seven bytes are to be read.
			reply = s->encoder_buffer[1] == 1 ? 0 : 7;
			break;
		default:
			logerror("ENC: Command %02x recieved\n", unsigned(command));
			break;
	}
	// Ready means that a reply is waiting, so a command without one clears it. The position
	// returns to 0 for the reader, which starts at the first byte.
	s->encoder_reply_length = reply;
	s->encoder_ready = reply != 0;
	s->encoder_position = 0;
}

// A byte with no command under way starts one, over any reply not yet read.
void encoder_byte(fm7_state *s, uint8_t data)
{
	// The first byte fixes how many are to come, and bytes after it are taken as parameters
	// whatever their value. For 0x05, 0x46, 0x07 the count runs 3, 2, 1, 0; then the command is
	// executed.
	if (s->encoder_remaining == 0)
	{
		s->encoder_position = 0;
		const int length = encoder_command_length(data);
		if (length == 0)
		{
			logerror("ENC: Unknown command 0x%02x sent, ignoring\n", unsigned(data));
			// An unknown command also cancels a waiting reply, so the next read of the data
			// address gives 0xFF. Nothing is stored and no command is under way, so the next byte
			// is again taken as a command.
			s->encoder_reply_length = 0;
			return;
		}
		s->encoder_remaining = uint8_t(length);
	}
	s->encoder_buffer[s->encoder_position++] = data;
	// The count drops after the byte is stored, so encoder_execute finds the command complete in
	// the buffer.
	if (--s->encoder_remaining == 0)
		encoder_execute(s);
}

/* ----- sound ----- */

void psg_command(fm7_state *s)
{
	// The select register works as a bus command and the latch as the data lines between CPU and
	// chip. To put 0x0F into register 8, a program writes 8 to FD0E, 3 to FD0D, 0x0F to FD0E and 2
	// to FD0D. Select 0 does nothing.
	if (s->machine_type == FM7_TYPE_FM77AV)
	{
		switch (s->psg_select)
		{
			// Reads put their result in the latch, which the CPU then fetches from the data
			// address; the select address itself reads 0xFF.
			case 1: s->psg_latch = ym2203_r(s->ym, 1); break;
			case 2:
				ym2203_w(s->ym, 1, s->psg_latch);
				logerror("YM: data write 0x%02x\n", unsigned(s->psg_latch));
				break;
			case 3:
				ym2203_w(s->ym, 0, s->psg_latch);
				logerror("YM: address latch 0x%02x\n", unsigned(s->psg_latch));
				break;
			// Port 0 of the YM2203 is its status, port 1 the selected register. This command and 9
			// can be given only through FD15, because FD0D passes just two bits.
			case 4: s->psg_latch = ym2203_r(s->ym, 0); break;
			// Joystick 1 is read straight from the input port, whichever register the chip has
			// selected.
			case 9: s->psg_latch = uint8_t(input_port_read(s->ym->machine, "joy1")); break;
			default: break;
		}
		return;
	}
	switch (s->psg_select)
	{
		case 1: s->psg_latch = ay8910_r(s->psg, 0); break;
		case 2: ay8910_data_w(s->psg, 0, s->psg_latch); break;
		case 3: ay8910_address_w(s->psg, 0, s->psg_latch); break;
		default: break;
	}
}

void fm7_psg_select_w(address_space *space, offs_t, uint8_t data)
{
	// Each write carries its command out at once, so writing the same value twice does it twice.
	// The data must be in the latch beforehand.
	fm7_state *s = state_of(space);
	s->psg_select = data & 0x03;
	psg_command(s);
}

void fm77av_ym_select_w(address_space *space, offs_t, uint8_t data)
{
	fm7_state *s = state_of(space);
	s->psg_select = data & 0x0f;
	psg_command(s);
}

// Reading or writing the latch does not touch the chip; that takes a command in the select
// register.
uint8_t fm7_psg_data_r(address_space *space, offs_t) { return state_of(space)->psg_latch; }
void fm7_psg_data_w(address_space *space, offs_t, uint8_t data) { state_of(space)->psg_latch = data; }

// Ends a beep begun by timed_beep, about 205 ms after it started.
void fm7_beeper_off(running_machine *machine, void *, int32_t)
{
	beep_set_state(fm7_state_of(machine)->beeper, 0);
	logerror("timed beeper off\n");
}

void timed_beep(fm7_state *s)
{
	beep_set_state(s->beeper, 1);
	logerror("timed beeper on\n");
	timer_arm_once(s->beeper_off, BEEP_TIME, 0);
}

void fm7_beeper_w(address_space *space, offs_t, uint8_t data)
{
	// Bit 0 lets the speaker sound at all, bit 7 gives a steady tone and bit 6 a timed one. Thus
	// 0x81 sounds until another write, 0x41 for 205 ms, and 0x80 is silent because bit 0 is
	// missing. The sub CPU's beep depends on the same enable.
	fm7_state *s = state_of(space);
	s->speaker_enabled = data & 0x01;
	if (!s->speaker_enabled)
	{
		beep_set_state(s->beeper, 0);
		return;
	}
	beep_set_state(s->beeper, (data & 0x80) ? 1 : 0);
	// Comes after the steady state is set: for 0x41 the line above switches the tone off, and this
	// turns it on again for its time.
	if (data & 0x40)
		timed_beep(s);
	logerror("beeper state: %02x\n", unsigned(data));
}

/* ----- cassette and printer port ----- */

void fm7_cassette_printer_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_state *s = state_of(space);
	if (offset == 1)
	{
		// FD01. The byte is kept as well as sent to the printer, because a joystick on the printer
		// port is read through its bits.
		s->printer_data = data;
		centronics_data_w(s->lpt, 0, data);
		return;
	}
	// Tape level and motor are touched only when their bits change, so a write that just moves the
	// strobe does not disturb the cassette.
	const uint8_t changed = data ^ s->cassette_printer_out;
	if (changed & 0x01)
		cassette_output(s->cassette, (data & 0x01) ? 1.0 : -1.0);
	if (changed & 0x02)
		cassette_change_state(s->cassette, (data & 0x02) ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
		                      CASSETTE_MASK_MOTOR);
	// The strobe is inverted and passed on at every write: bit 6 set pulls the line to 0.
	centronics_strobe_w(s->lpt, (data & 0x40) ? 0 : 1);
	s->cassette_printer_out = data;
}

uint8_t fm7_cassette_printer_r(address_space *space, offs_t)
{
	fm7_state *s = state_of(space);
	// The tape is bit 7. It reads 1 with the motor off, or while the level is above 0.03; a level
	// at or below that reads 0.
	uint8_t data = 0x7f;
	if ((cassette_get_state(s->cassette) & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_DISABLED ||
	    cassette_input(s->cassette) > 0.03)
		data |= 0x80;
	if (input_port_read(space->machine, "config") & 0x01)
	{
		const uint8_t joy = uint8_t(input_port_read(space->machine, "lptjoy"));
		// A 0 in the printer data asks for a direction or button, and bit 3 falls if it is
		// pressed. Writing 0x2F to FD01 leaves only bit 4 asked for, button 2; pressed, it turns
		// 0x7F into 0x77.
		if (joy & ~s->printer_data & 0x3f)
			data &= uint8_t(~0x08);
		return data;
	}
	running_device *printer = device_find_subdevice(s->lpt, "printer");
	// Without a printer that is ready the four status bits keep the 1s of the starting value, busy
	// among them.
	if (printer != nullptr && printer_is_ready(printer))
	{
		// The low four bits are cleared first and then built from the port's lines: paper end in
		// bit 3, acknowledge in bit 2, fault in bit 1, busy in bit 0.
		data &= 0xf0;
		data |= uint8_t(centronics_pe_r(s->lpt) << 3);
		data |= uint8_t(centronics_ack_r(s->lpt) << 2);
		data |= uint8_t(centronics_fault_r(s->lpt) << 1);
		data |= uint8_t(centronics_busy_r(s->lpt));
	}
	return data;
}

/* ----- main CPU registers ----- */

uint8_t fm7_main_shared_r(address_space *space, offs_t offset)
{
	fm7_state *s = state_of(space);
	// The 128 shared bytes belong to one side at a time: the main CPU reaches them only while it
	// holds the sub CPU halted. Otherwise reads give 0xFF, and fm7_main_shared_w drops what is
	// written.
	return s->subcpu_halted ? s->shared_ram[offset & 0x7f] : 0xff;
}

void fm7_main_shared_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_state *s = state_of(space);
	if (s->subcpu_halted)
		s->shared_ram[offset & 0x7f] = data;
}

uint8_t fm7_subintf_r(address_space *space, offs_t)
{
	fm7_state *s = state_of(space);
	// Bit 7 shows busy and is also set while the CPU is halted, so a program can poll it to learn
	// both when the halt has taken hold and when the sub CPU is done.
	return (s->subcpu_busy | s->subcpu_halted) ? 0xfe : 0x7e;
}

void fm7_subintf_w(address_space *space, offs_t, uint8_t data)
{
	fm7_state *s = state_of(space);
	// Bit 7 halts the sub CPU, and bit 6 sends it an IRQ to cancel. The usual exchange is to write
	// 0x80, fill the shared RAM and write 0x00 to let the CPU go on.
	s->subcpu_halted = data & 0x80;
	if (data & 0x80)
		s->subcpu_busy = 0x80;
	cpu_queue_input_line(s->subcpu, HALT_LINE, (data & 0x80) ? ASSERT_LINE : CLEAR_LINE);
	// Here the line is only raised. The sub CPU's acknowledge takes it down, or its read handled
	// by fm7_cancel_ack.
	if (data & 0x40)
		cpu_queue_input_line(s->subcpu, M6809_IRQ_LINE, ASSERT_LINE);
}

uint8_t fm7_fd04_r(address_space *space, offs_t)
{
	fm7_state *s = state_of(space);
	uint8_t data = 0xff;
	// Both bits are active low: attention is bit 0, BREAK bit 1, and 0xFC means both. Attention is
	// used up by this read, while BREAK follows the key as of the last poll. A handler for the
	// shared FIRQ must therefore keep the value it reads.
	if (s->attention)
	{
		s->attention = 0;
		data &= 0xfe;
	}
	if (s->break_pressed)
		data &= 0xfd;
	return data;
}

void fm7_irq_mask_w(address_space *space, offs_t, uint8_t data)
{
	// Takes effect at the next event; causes already pending stay up. The keyboard's bit also
	// turns key codes from the sub CPU to the main CPU.
	state_of(space)->irq_mask = data;
	logerror("IRQ mask set: 0x%02x\n", unsigned(data));
}

uint8_t fm7_irq_cause_r(address_space *space, offs_t)
{
	fm7_state *s = state_of(space);
	// The causes read active low. The value is taken before the timer is acknowledged, so the read
	// that clears the timer still shows it.
	const uint8_t data = uint8_t(~s->irq_flags);
	logerror("IRQ flags read: 0x%02x\n", unsigned(data));
	// Only the timer is acknowledged by this read. The keyboard's cause goes when the key's low
	// byte is read, the YM2203's when the chip lets go of its line.
	if (s->irq_flags & FM7_IRQ_TIMER)
		main_irq_drop(s, FM7_IRQ_TIMER);
	return data;
}

// Bit 3 is low while the chip holds its interrupt, so an idle line reads 0xFF.
uint8_t fm7_fmirq_r(address_space *space, offs_t) { return state_of(space)->fm_irq ? 0xf7 : 0xff; }

uint8_t fm7_unknown_r(address_space *, offs_t) { return 0xff; }
uint8_t fm7_psg_select_r(address_space *, offs_t) { return 0xff; }

uint8_t fm77av_boot_mode_r(address_space *space, offs_t)
{
	input_port_read(space->machine, "DSW");
	return 0xff;
}

uint8_t fm7_rom_en_r(address_space *space, offs_t)
{
	// The access itself is the switch: a read brings the BASIC ROM in and a write takes it out,
	// whatever the value. The refresh applies it at once, on the FM-77AV to every segment that
	// shows pages 0x38 to 0x3F.
	fm7_state *s = state_of(space);
	s->basic_rom_enabled = 1;
	fm7_banks_refresh(s);
	logerror("BASIC ROM enabled\n");
	return 0x00;
}

void fm7_rom_en_w(address_space *space, offs_t, uint8_t)
{
	fm7_state *s = state_of(space);
	s->basic_rom_enabled = 0;
	fm7_banks_refresh(s);
	logerror("BASIC ROM disabled\n");
}

void fm7_init_en_w(address_space *space, offs_t, uint8_t data)
{
	fm7_state *s = state_of(space);
	// The switch is inverted: bit 1 clear shows the initiate ROM. It governs pages 0x36 and 0x37
	// and also the vectors, which vector_r looks up on each access and so need no mapping here.
	s->init_rom_enabled = (data & 0x02) == 0;
	fm7_mmr_refresh(s);
}

uint8_t *vector_base(fm7_state *s, running_machine *machine)
{
	// The top sixteen bytes of the address space: on the FM-7 in the first 64 KB, on the FM-77AV
	// at the end of the 256 KB. Neither goes through the MMR.
	return memory_region_base(machine, "maincpu") + (s->machine_type == FM7_TYPE_FM77AV ? 0x3fff0 : 0xfff0);
}

uint8_t vector_r(address_space *space, offs_t offset)
{
	fm7_state *s = state_of(space);
	// While the initiate ROM is shown, the CPU takes its vectors from the ROM's last sixteen
	// bytes; the reset vector, offset 14, comes from 0x1FFE.
	if (s->init_rom_enabled)
		return memory_region_base(space->machine, "init")[0x1ff0 + offset];
	return vector_base(s, space->machine)[offset];
}

void vector_w(address_space *space, offs_t offset, uint8_t data)
{
	// Writes reach the RAM even while the ROM's vectors are being read. A program can thus set up
	// its own before it switches the ROM off.
	vector_base(state_of(space), space->machine)[offset] = data;
}

void fm77av_bootram_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_state *s = state_of(space);
	// Bit 0 of the MMR's mode register makes the boot RAM writable. With it clear, writes to
	// FE00-FFDF are dropped, while reads come through bank 18 either way.
	if (s->mmr_mode & 0x01)
		s->boot_ram[offset] = data;
}

uint8_t fm7_mmr_r(address_space *space, offs_t offset)
{
	fm7_state *s = state_of(space);
	// Only the row of the active segment can be seen; the other seven need a write to FD90 first.
	// The row and window registers, offsets 0x10 and 0x12, read 0xFF.
	if (offset < 0x10)
		return s->mmr_bank[s->mmr_segment][offset];
	if (offset == 0x13)
		return s->mmr_mode;
	return 0xff;
}

void fm7_mmr_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_state *s = state_of(space);
	if (offset < 0x10)
	{
		// The register is stored even with the MMR off and counts from the moment it is switched
		// on. All eight bits are kept for reading back; fm7_mmr_bind folds the page.
		s->mmr_bank[s->mmr_segment][offset] = data;
		if (s->mmr_enabled)
		{
			// Just the one segment is mapped again, which spares the other fifteen at each
			// register write.
			fm7_mmr_bind(s, int(offset), data);
			// the window stays over the last kilobyte of segment 7
			if (offset == 7)
				fm7_mmr_window(s);
		}
		logerror("MMR: Segment %i, bank %i, set to  0x%02x\n", int(s->mmr_segment), int(offset), unsigned(data));
		return;
	}
	switch (offset)
	{
		case 0x10:
			// Three bits choose one of eight rows of sixteen registers. The refresh then moves the
			// whole address space to the new row if the MMR is on.
			s->mmr_segment = data & 0x07;
			fm7_mmr_refresh(s);
			logerror("MMR: Active segment set to %i\n", int(s->mmr_segment));
			break;
		case 0x12:
			s->mmr_window_offset = data;
			// The full refresh first puts segment 7 back and then lays the window at its new
			// place.
			fm7_mmr_refresh(s);
			logerror("MMR: Window offset set to %02x\n", unsigned(data));
			break;
		case 0x13:
			s->mmr_mode = data;
			// Bit 7 turns the MMR on. The window's bit 6 works without it: 0x40 keeps pages 0x30
			// to 0x3F and lays the window over segment 7, while 0xC0 does so over the pages of the
			// active row.
			s->mmr_enabled = data & 0x80;
			fm7_mmr_refresh(s);
			logerror("MMR: Mode register set to %02x\n", unsigned(data));
			break;
		default:
			break;
	}
}

/* ----- floppy controller ----- */

uint8_t fm7_fdc_r(address_space *space, offs_t offset)
{
	fm7_state *s = state_of(space);
	switch (offset)
	{
		// The first four addresses are the controller's own registers; the others are latches and
		// lines of the board around it.
		case 0: return wd17xx_status_r(s->fdc, 0);
		case 1: return wd17xx_track_r(s->fdc, 0);
		case 2: return wd17xx_sector_r(s->fdc, 0);
		case 3: return wd17xx_data_r(s->fdc, 0);
		// The unused bits read 1, so side 0 gives 0xFE and side 1 gives 0xFF.
		case 4: return uint8_t(s->fdc_side | 0xfe);
		case 5: return s->fdc_drive_reg;
		case 6: return 0xff;
		// Data request in bit 7, interrupt request in bit 6. Neither reaches a CPU interrupt here,
		// so programs poll this address, and reading it clears nothing: both bits follow the
		// controller's lines.
		default: return uint8_t((s->fdc_drq ? 0x80 : 0) | (s->fdc_intrq ? 0x40 : 0));
	}
}

void fm7_fdc_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_state *s = state_of(space);
	switch (offset)
	{
		case 0: wd17xx_command_w(s->fdc, 0, data); break;
		case 1: wd17xx_track_w(s->fdc, 0, data); break;
		case 2: wd17xx_sector_w(s->fdc, 0, data); break;
		case 3: wd17xx_data_w(s->fdc, 0, data); break;
		case 4:
			// Kept as well as passed on, because FD1C reads the side back.
			s->fdc_side = data & 0x01;
			wd17xx_set_side(s->fdc, s->fdc_side);
			logerror("FDC: wrote %02x to 0x%04x (side)\n", unsigned(data), 0xfd1cu);
			break;
		case 5:
		{
			s->fdc_drive_reg = data;
			// Bit 1 would select drive 2 or 3. Such a write is refused: the register then reads 0,
			// and the controller keeps the drive and motor state it had.
			if (data & 0x02)
			{
				s->fdc_drive_reg = 0;
				break;
			}
			wd17xx_set_drive(s->fdc, data & 0x03);
			if (running_device *drive = floppy_get_device(space->machine, data & 0x03))
			{
				floppy_drive_set_motor_line(drive, (data & 0x80) ? 0 : 1);
				floppy_drive_set_ready_state(drive, (data & 0x80) ? 1 : 0, 0);
			}
			logerror("FDC: wrote %02x to 0x%04x (drive)\n", unsigned(data), 0xfd1du);
			break;
		}
		case 6: logerror("FDC: mode write - %02x\n", unsigned(data)); break;
		default: logerror("FDC: wrote %02x to 0x%04x\n", unsigned(data), 0xfd1fu); break;
	}
}

// The controller's two lines are reduced to 0 or 1 and held until FD1F is read.
void fm7_fdc_intrq_w(running_device *device, int state) { state_of(device)->fdc_intrq = state ? 1 : 0; }
void fm7_fdc_drq_w(running_device *device, int state) { state_of(device)->fdc_drq = state ? 1 : 0; }

/* ----- kanji ROM ----- */

void fm7_kanji_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_state *s = state_of(space);
	switch (offset)
	{
		// The address is written in two halves, high byte first in the map, and each write leaves
		// the other half alone.
		case 0: s->kanji_address = uint16_t((s->kanji_address & 0x00ff) | (data << 8)); break;
		case 1: s->kanji_address = uint16_t((s->kanji_address & 0xff00) | data); break;
		default: logerror("KANJI: write to invalid register %i\n", int(offset)); break;
	}
}

uint8_t fm7_kanji_r(address_space *space, offs_t offset)
{
	fm7_state *s = state_of(space);
	// Only the upper two addresses read data, the even and the odd byte of a 16-bit row. With the
	// address at 0x1234, FD22 gives ROM byte 0x2468 and FD23 byte 0x2469.
	if (offset < 2)
	{
		logerror("KANJI: read from invalid register %i\n", int(offset));
		return 0xff;
	}
	// kanji_address x 2 + 1 stays below 0x20000, the region's size
	return memory_region_base(space->machine, "kanji1")[unsigned(s->kanji_address) * 2 + (offset - 2)];
}

/* ----- initialisation, start and reset ----- */

const attotime msec(int ms) { return attotime_make(0, attoseconds_t(ms) * (ATTOSECONDS_PER_SECOND / 1000)); }

void fm7_driver_init(running_machine *machine)
{
	// Runs for both machine types, before their start. The timers are only created here and stay
	// idle until the reset, a beep or an encoder write arms them.
	fm7_state *s = fm7_state_of(machine);
	// Cleared 96 KB of video RAM, allocated once so that the machine start can register it for
	// saving.
	s->av_vram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x18000, __FILE__, __LINE__);
	s->timer_irq = timer_alloc(machine, fm7_timer_irq, nullptr, __FILE__, __LINE__, "fm7_timer_irq");
	s->subtimer_irq = timer_alloc(machine, fm7_subtimer_irq, nullptr, __FILE__, __LINE__, "fm7_subtimer_irq");
	s->keyboard_poll = timer_alloc(machine, fm7_keyboard_poll, nullptr, __FILE__, __LINE__, "fm7_keyboard_poll");
	s->vsync_timer = timer_alloc(machine, fm77av_vsync_callback, nullptr, __FILE__, __LINE__, "fm77av_vsync");
	s->beeper_off = timer_alloc(machine, fm7_beeper_off, nullptr, __FILE__, __LINE__, "fm7_beeper_off");
	s->encoder_ack_timer = timer_alloc(machine, fm77av_encoder_ack, nullptr, __FILE__, __LINE__, "fm77av_encoder_ack");
}

void fm7_common_start(running_machine *machine)
{
	fm7_state *s = fm7_state_of(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->subcpu = machine_find_device(machine, "sub");
	// A machine has either the PSG or the YM2203: the FM-77AV's configuration removes the first
	// and adds the second. Code that uses them must therefore go by machine_type, as psg_command
	// does.
	s->psg = machine_find_device(machine, "psg");
	s->ym = machine_find_device(machine, "ym");
	s->beeper = machine_find_device(machine, "beeper");
	s->cassette = machine_find_device(machine, "cass");
	s->fdc = machine_find_device(machine, "fdc");
	s->lpt = machine_find_device(machine, "lpt");
	// These callbacks end the interrupt lines that other handlers only assert. Without them the
	// main CPU's FIRQ would stay up after it was served.
	cpu_set_irq_ack_callback(s->maincpu, main_irq_ack);
	cpu_set_irq_ack_callback(s->subcpu, sub_irq_ack);
	std::memset(s->shared_ram, 0xff, 0x80);
	beep_set_frequency(s->beeper, 1200);
	beep_set_state(s->beeper, 0);
}

// Registers one field under the name "state->" and its path. The name is what identifies it in a
// saved state, so renaming a field changes the format.
#define FM7_SAVE(field) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, &s->field, sizeof(s->field), 1, __FILE__, \
	                     __LINE__)
// The element count is worked out from the array's declaration.
#define FM7_SAVE_ARRAY(field, bytes) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, s->field, \
	                     sizeof(s->field[0]), sizeof(s->field) / sizeof(s->field[0]), __FILE__, __LINE__)

static void save_bytes(running_machine *machine, const char *name, uint8_t *data, uint32_t count)
{
	// Skips memory that this machine does not have: on the FM-7 no boot RAM is allocated.
	if (data != nullptr)
		state_register_entry(machine, "globals", nullptr, 0, name, data, 1, count, __FILE__, __LINE__);
}

// The main and sub sides' memories and registers; a load maps the banks again.
static void fm7_save_state(running_machine *machine)
{
	// Called at the end of each machine start, since the pointers and machine_type must be set by
	// then. The bank pointers and the FM-77AV's copy of the BASIC ROM are not saved: the first are
	// rebuilt after a load, the second never changes.
	fm7_state *s = fm7_state_of(machine);
	save_bytes(machine, "maincpu", memory_region_base(machine, "maincpu"), memory_region_size(machine, "maincpu"));
	save_bytes(machine, "shared_ram", s->shared_ram, 0x80);
	save_bytes(machine, "boot_ram", s->boot_ram, 0x1e0);
	save_bytes(machine, "av_vram", s->av_vram, 0x18000);
	FM7_SAVE(irq_mask);
	FM7_SAVE(irq_flags);
	FM7_SAVE(fm_irq);
	FM7_SAVE(basic_rom_enabled);
	FM7_SAVE(init_rom_enabled);
	// The table of eight rows is registered as a run of single bytes, for which the array macro,
	// counting only the outer dimension, would not fit.
	state_register_entry(machine, "globals", nullptr, 0, "state->mmr_bank", s->mmr_bank, 1, sizeof(s->mmr_bank),
	                     __FILE__, __LINE__);
	FM7_SAVE(mmr_segment);
	FM7_SAVE(mmr_window_offset);
	FM7_SAVE(mmr_mode);
	FM7_SAVE(mmr_enabled);
	FM7_SAVE(subcpu_busy);
	FM7_SAVE(subcpu_halted);
	FM7_SAVE(attention);
	FM7_SAVE(break_pressed);
	FM7_SAVE(current_scancode);
	FM7_SAVE_ARRAY(key_state, 3);
	FM7_SAVE(modifier_state);
	FM7_SAVE(keyboard_mode);
	FM7_SAVE(repeat_start);
	FM7_SAVE(repeat_interval);
	FM7_SAVE_ARRAY(encoder_buffer, 12);
	FM7_SAVE(encoder_position);
	FM7_SAVE(encoder_remaining);
	FM7_SAVE(encoder_reply_length);
	FM7_SAVE(encoder_ready);
	FM7_SAVE(encoder_ack);
	FM7_SAVE(psg_select);
	FM7_SAVE(psg_latch);
	FM7_SAVE(speaker_enabled);
	FM7_SAVE(cassette_printer_out);
	FM7_SAVE(printer_data);
	FM7_SAVE(fdc_side);
	FM7_SAVE(fdc_drive_reg);
	FM7_SAVE(fdc_intrq);
	FM7_SAVE(fdc_drq);
	FM7_SAVE(kanji_address);
	FM7_SAVE(video.crt_enable);
	FM7_SAVE_ARRAY(video.vram_offset, 2);
	FM7_SAVE_ARRAY(video.palette_reg, 8);
	FM7_SAVE(video.analog_index);
	FM7_SAVE_ARRAY(video.analog_red, 4096);
	FM7_SAVE_ARRAY(video.analog_green, 4096);
	FM7_SAVE_ARRAY(video.analog_blue, 4096);
	FM7_SAVE(video.mode320);
	FM7_SAVE(video.multipage);
	FM7_SAVE(video.cg_bank);
	FM7_SAVE(video.fine_offset);
	FM7_SAVE(video.active_page);
	FM7_SAVE(video.display_page);
	FM7_SAVE(video.nmi_mask);
	FM7_SAVE(video.vsync_flag);
	FM7_SAVE(video.sub_reset_flag);
	FM7_SAVE(video.sub_rom_select);
	FM7_SAVE(alu.command);
	FM7_SAVE(alu.logical_colour);
	FM7_SAVE(alu.mask);
	FM7_SAVE(alu.compare_result);
	FM7_SAVE_ARRAY(alu.compare_data, 8);
	FM7_SAVE(alu.bank_disable);
	FM7_SAVE_ARRAY(alu.tile, 3);
	FM7_SAVE(alu.line_address);
	FM7_SAVE(alu.line_style);
	FM7_SAVE(alu.x0);
	FM7_SAVE(alu.x1);
	FM7_SAVE(alu.y0);
	FM7_SAVE(alu.y1);
	FM7_SAVE(alu.busy);
	// the segment picks one of the MMR's eight rows, the index one of 4096
	// colours, the bank one of four character pages; a command under way
	// holds at most three bytes of the encoder's buffer
	state_require_index(machine, s->mmr_segment, 8, "the fm7's MMR segment");
	// A loaded index is checked before it is used, because the palette arrays hold 4096 entries
	// and nothing bounds it later.
	state_require_index(machine, s->video.analog_index, 4096, "the fm7's palette index");
	state_require_index(machine, s->video.cg_bank, 4, "the fm7's character bank");
	state_require_range(machine, s->encoder_position, 0, sizeof(s->encoder_buffer), "the fm7's key encoder position");
	state_require_range(machine, s->encoder_remaining, 0, 3, "the fm7's key encoder count");
	state_register_check_callback(machine, [](running_machine *m, void *) {
		const fm7_state *ls = fm7_state_of(m);
		// A rule across two fields, which the single checks above can't express. Position 2 with
		// one byte to come fits, 3 with one does not. With no command under way the position
		// belongs to the reply and may be larger.
		if (ls->encoder_remaining != 0 && ls->encoder_position + ls->encoder_remaining > 3)
			state_refuse(m, "the fm7's key encoder position");
		// only the FM77AV has the initiator ROM that the switch shows
		else if (ls->init_rom_enabled != 0 && ls->machine_type != FM7_TYPE_FM77AV)
			state_refuse(m, "the fm7's initiator ROM switch");
	}, nullptr);
	// The map depends on the ROM switches and the MMR, which a load has just replaced, so the
	// banks are worked out again from them.
	state_register_postload_callback(machine, [](running_machine *m, void *) { fm7_banks_refresh(fm7_state_of(m)); },
	                                 nullptr);
}

#undef FM7_SAVE
#undef FM7_SAVE_ARRAY

void fm7_machine_start(running_machine *machine)
{
	fm7_state *s = fm7_state_of(machine);
	fm7_common_start(machine);
	uint8_t *ram = memory_region_base(machine, "maincpu");
	// The 6809 stores vectors high byte first, so the reset vector becomes 0xFE00, the start of
	// the boot ROM in bank 17. vector_r finds it here, as the FM-7 has no initiate ROM.
	ram[0xfffe] = 0xfe;
	ram[0xffff] = 0x00;
	s->machine_type = FM7_TYPE_FM7;
	fm7_save_state(machine);
}

void fm77av_machine_start(running_machine *machine)
{
	fm7_state *s = fm7_state_of(machine);
	fm7_common_start(machine);
	// Puts the initiate ROM's vectors into the RAM behind FFF0-FFFF, so they remain in force when
	// a program switches the ROM off without writing its own.
	std::memcpy(memory_region_base(machine, "maincpu") + 0x3fff0, memory_region_base(machine, "init") + 0x1ff0, 16);
	// the last kilobyte of page 0x3F lies past the 0x7C00-byte BASIC ROM: it reads 0xFF
	s->basic_rom = resource_pool_alloc_array<uint8_t>(machine, 0x8000, __FILE__, __LINE__);
	// The buffer covers all eight pages, 0x38 to 0x3F, of 4 KB each. With BASIC on, page 0x3F
	// mapped elsewhere than segment 15 shows its full 4 KB, which ends past the ROM.
	std::memset(s->basic_rom, 0xff, 0x8000);
	std::memcpy(s->basic_rom, memory_region_base(machine, "fbasic"), 0x7c00);
	// 0x1E0 bytes are exactly FE00-FFDF, so the offset that fm77av_bootram_w receives fits without
	// a check.
	s->boot_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x1e0, __FILE__, __LINE__);
	memory_set_bankptr(machine, "bank18", s->boot_ram);
	memory_set_bankptr(machine, "bank20", memory_region_base(machine, "subsyscg"));
	memory_set_bankptr(machine, "bank21", memory_region_base(machine, "subsys_c") + 0x800);
	// Must be set before the reset, which chooses the map by it, and before the state is
	// registered.
	s->machine_type = FM7_TYPE_FM77AV;
	fm7_save_state(machine);
}

void fm7_machine_reset(running_machine *machine)
{
	fm7_state *s = fm7_state_of(machine);
	// About 2.03 ms, some 491 ticks a second. The timer always runs; irq_mask decides at each tick
	// whether it interrupts.
	timer_arm(s->timer_irq, attotime_make(0, 2034500000000000LL), 0, attotime_make(0, 2034500000000000LL));
	timer_arm(s->subtimer_irq, msec(20), 0, msec(20));
	// The first poll comes at once and then every 10 ms.
	timer_arm(s->keyboard_poll, attotime_zero, 0, msec(10));
	// Armed for one shot at the end of the vertical blank, and only on the FM-77AV.
	if (s->machine_type == FM7_TYPE_FM77AV)
		timer_arm_once(s->vsync_timer, video_screen_get_time_until_vblank_end(machine->primary_screen), 0);

	s->irq_mask = 0;
	s->irq_flags = 0;
	s->attention = 0;
	// The sub CPU counts as busy until it has started up and read its busy flag, so the main CPU
	// waits for it.
	s->subcpu_busy = 0x80;
	s->basic_rom_enabled = 1;
	if (s->machine_type == FM7_TYPE_FM77AV)
	{
		s->init_rom_enabled = 1;
		// The RAM's vectors are copied from the ROM again, because a program may have overwritten
		// them since the start.
		std::memcpy(memory_region_base(machine, "maincpu") + 0x3fff0, memory_region_base(machine, "init") + 0x1ff0,
		            16);
	}
	else
		s->init_rom_enabled = 0;

	s->repeat_start = 700;
	s->repeat_interval = 70;
	s->break_pressed = 0;
	s->keyboard_mode = 0;
	s->psg_select = 0;
	s->psg_latch = 0;
	s->fdc_side = 0;
	s->fdc_drive_reg = 0;
	s->mmr_mode = 0;
	s->mmr_segment = 0;
	// With the MMR off, the refresh below gives the fixed pages 0x30 to 0x3F. The rows of
	// registers themselves are not cleared.
	s->mmr_enabled = 0;
	s->fm_irq = 0;
	s->encoder_ready = 1;
	s->encoder_ack = 1;

	if (s->machine_type == FM7_TYPE_FM77AV)
		fm7_mmr_refresh(s);
	else
	{
		// basic_rom_enabled is already 1 here, so the machine starts with the BASIC ROM at 8000.
		fm7_basic_bank(machine);
		// the DOS boot ROM is optional: without it the machine boots BASIC
		const bool basic =
		    (input_port_read(machine, "DSW") & 0x02) != 0 || romload_optional_absent(machine, "boot_dos.rom");
		// The boot mode switch is read at reset only; changing it while the machine runs has no
		// effect until the next one.
		memory_set_bankptr(machine, "bank17", memory_region_base(machine, basic ? "basic" : "dos"));
	}
}

/* ----- configuration records ----- */

const ay8910_interface fm7_psg_intf = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL, DEVCB_NULL,
	                                    DEVCB_NULL, DEVCB_NULL };

// The joysticks also hang on the chip's two I/O ports, so a program can read them there or, for
// the first, with command 9.
const ym2203_interface fm77av_ym_intf = {
	{ AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_INPUT_PORT("joy1"), DEVCB_INPUT_PORT("joy2"), DEVCB_NULL,
	  DEVCB_NULL },
	fm7_ym_irq
};

// The two lines only feed the bits of FD1F. Four drive names are listed, but the machine has two,
// and the drive register refuses the others.
const wd17xx_interface fm7_mb8877_intf = { DEVCB_NULL, DEVCB_LINE(fm7_fdc_intrq_w), DEVCB_LINE(fm7_fdc_drq_w),
	                                       { "floppy0", "floppy1", "floppy2", "floppy3" } };

// The motor starts disabled, so FD02 reads 1 in the tape bit until a program sets bit 1 of FD00.
const cassette_config fm7_cassette_config = {
	fm7_cassette_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED | CASSETTE_SPEAKER_ENABLED)
};

const floppy_config fm7_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                      FLOPPY_STANDARD_5_25_DSDD40, floppy_options_default, 0 };

} // namespace

/* ----- sub CPU handshake, keyboard, beeper and encoder ----- */

uint8_t fm7_cancel_ack(address_space *space, offs_t)
{
	// Lets the sub CPU end the main CPU's cancel request by a read, whose value means nothing.
	cpu_queue_input_line(state_of(space)->subcpu, M6809_IRQ_LINE, CLEAR_LINE);
	return 0x00;
}

uint8_t fm7_attn_irq_r(address_space *space, offs_t)
{
	// The sub CPU's call to the main CPU. The flag outlives the FIRQ, which ends with its
	// acknowledge, and stays until FD04 is read.
	fm7_state *s = state_of(space);
	s->attention = 1;
	cpu_queue_input_line(s->maincpu, M6809_FIRQ_LINE, ASSERT_LINE);
	return 0xff;
}

uint8_t fm7_sub_busyflag_r(address_space *space, offs_t)
{
	// Reading declares the sub CPU free, except during a halt, when the flag has to stay set for
	// the main CPU. A write through the handler below declares it busy again.
	fm7_state *s = state_of(space);
	if (s->subcpu_halted == 0)
		s->subcpu_busy = 0;
	return 0x00;
}

void fm7_sub_busyflag_w(address_space *space, offs_t, uint8_t) { state_of(space)->subcpu_busy = 0x80; }

uint8_t fm7_sub_keyboard_r(address_space *space, offs_t offset) { return keyboard_read(state_of(space), offset, 0); }

uint8_t fm7_sub_beeper_r(address_space *space, offs_t)
{
	// The sub CPU can only ask for the timed beep, and only while the main CPU has the speaker
	// enabled in bit 0 of FD03.
	fm7_state *s = state_of(space);
	if (s->speaker_enabled)
		timed_beep(s);
	return 0xff;
}

uint8_t fm77av_key_encoder_r(address_space *space, offs_t offset)
{
	// Offset 0 hands out the reply byte by byte, the other address shows the status. The ready
	// flag falls with the last byte, and reading on gives 0xFF.
	fm7_state *s = state_of(space);
	if (offset == 0)
	{
		if (s->encoder_reply_length == 0)
			return 0xff;
		// The remainder keeps the index inside the buffer whatever the position is.
		const uint8_t data = s->encoder_buffer[s->encoder_position % sizeof(s->encoder_buffer)];
		s->encoder_position++;
		s->encoder_reply_length--;
		s->encoder_ready = s->encoder_reply_length != 0;
		// the next command starts afresh once its reply is read
		if (s->encoder_reply_length == 0)
			s->encoder_position = 0;
		return data;
	}
	// Ready is active low in bit 7, acknowledge active high in bit 0; the other bits read 1. After
	// command 0x01 the status is 0x7E, then 0x7F once the byte is acknowledged; with no reply
	// waiting it is 0xFF.
	return uint8_t(0x7e | (s->encoder_ready ? 0 : 0x80) | (s->encoder_ack ? 0x01 : 0));
}

void fm77av_key_encoder_w(address_space *space, offs_t offset, uint8_t data)
{
	fm7_state *s = state_of(space);
	s->encoder_ack = 0;
	if (offset != 0)
		return;
	// The command is carried out before the acknowledge, which comes 5 microseconds later, so a
	// program that waits for bit 0 finds its reply in place.
	encoder_byte(s, data);
	timer_arm_once(s->encoder_ack_timer, attotime_make(0, 5 * (ATTOSECONDS_PER_SECOND / 1000000)), 0);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(fm7_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_RAM AM_REGION("maincpu", 0x0000)
	AM_RANGE(0x8000, 0xfbff) AM_READ_BANK("bank1") AM_WRITENOP
	AM_RANGE(0xfc00, 0xfc7f) AM_RAM AM_REGION("maincpu", 0xfc00)
	AM_RANGE(0xfc80, 0xfcff) AM_READWRITE(fm7_main_shared_r, fm7_main_shared_w)
	AM_RANGE(0xfd00, 0xfd01) AM_READWRITE(fm7_keyboard_r, fm7_cassette_printer_w)
	AM_RANGE(0xfd02, 0xfd02) AM_READWRITE(fm7_cassette_printer_r, fm7_irq_mask_w)
	AM_RANGE(0xfd03, 0xfd03) AM_READWRITE(fm7_irq_cause_r, fm7_beeper_w)
	AM_RANGE(0xfd04, 0xfd04) AM_READ(fm7_fd04_r) AM_WRITENOP
	AM_RANGE(0xfd05, 0xfd05) AM_READWRITE(fm7_subintf_r, fm7_subintf_w)
	AM_RANGE(0xfd06, 0xfd0c) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfd0d, 0xfd0d) AM_READWRITE(fm7_psg_select_r, fm7_psg_select_w)
	AM_RANGE(0xfd0e, 0xfd0e) AM_READWRITE(fm7_psg_data_r, fm7_psg_data_w)
	AM_RANGE(0xfd0f, 0xfd0f) AM_READWRITE(fm7_rom_en_r, fm7_rom_en_w)
	AM_RANGE(0xfd10, 0xfd17) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfd18, 0xfd1f) AM_READWRITE(fm7_fdc_r, fm7_fdc_w)
	AM_RANGE(0xfd20, 0xfd23) AM_READWRITE(fm7_kanji_r, fm7_kanji_w)
	AM_RANGE(0xfd24, 0xfd36) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfd37, 0xfd37) AM_WRITE(fm7_multipage_w)
	AM_RANGE(0xfd38, 0xfd3f) AM_READWRITE(fm7_palette_r, fm7_palette_w)
	AM_RANGE(0xfd40, 0xfdff) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfe00, 0xffdf) AM_READ_BANK("bank17") AM_WRITENOP
	AM_RANGE(0xffe0, 0xffef) AM_RAM AM_REGION("maincpu", 0xffe0)
	AM_RANGE(0xfff0, 0xffff) AM_READWRITE(vector_r, vector_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(fm77av_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x1fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x2000, 0x2fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x3000, 0x3fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x4000, 0x4fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0x5000, 0x5fff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0x6000, 0x6fff) AM_READWRITE_BANK("bank7")
	AM_RANGE(0x7000, 0x7fff) AM_READWRITE_BANK("bank8")
	AM_RANGE(0x8000, 0x8fff) AM_READWRITE_BANK("bank9")
	AM_RANGE(0x9000, 0x9fff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xa000, 0xafff) AM_READWRITE_BANK("bank11")
	AM_RANGE(0xb000, 0xbfff) AM_READWRITE_BANK("bank12")
	AM_RANGE(0xc000, 0xcfff) AM_READWRITE_BANK("bank13")
	AM_RANGE(0xd000, 0xdfff) AM_READWRITE_BANK("bank14")
	AM_RANGE(0xe000, 0xefff) AM_READWRITE_BANK("bank15")
	AM_RANGE(0xf000, 0xfbff) AM_READWRITE_BANK("bank16")
	AM_RANGE(0xfc00, 0xfc7f) AM_RAM AM_REGION("maincpu", 0x3fc00)
	AM_RANGE(0xfc80, 0xfcff) AM_READWRITE(fm7_main_shared_r, fm7_main_shared_w)
	AM_RANGE(0xfd00, 0xfd01) AM_READWRITE(fm7_keyboard_r, fm7_cassette_printer_w)
	AM_RANGE(0xfd02, 0xfd02) AM_READWRITE(fm7_cassette_printer_r, fm7_irq_mask_w)
	AM_RANGE(0xfd03, 0xfd03) AM_READWRITE(fm7_irq_cause_r, fm7_beeper_w)
	AM_RANGE(0xfd04, 0xfd04) AM_READ(fm7_fd04_r) AM_WRITENOP
	AM_RANGE(0xfd05, 0xfd05) AM_READWRITE(fm7_subintf_r, fm7_subintf_w)
	AM_RANGE(0xfd06, 0xfd0a) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfd0b, 0xfd0b) AM_READ(fm77av_boot_mode_r) AM_WRITENOP
	AM_RANGE(0xfd0c, 0xfd0c) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfd0d, 0xfd0d) AM_READWRITE(fm7_psg_select_r, fm7_psg_select_w)
	AM_RANGE(0xfd0e, 0xfd0e) AM_READWRITE(fm7_psg_data_r, fm7_psg_data_w)
	AM_RANGE(0xfd0f, 0xfd0f) AM_READWRITE(fm7_rom_en_r, fm7_rom_en_w)
	AM_RANGE(0xfd10, 0xfd10) AM_WRITE(fm7_init_en_w)
	AM_RANGE(0xfd11, 0xfd11) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfd12, 0xfd12) AM_READWRITE(fm77av_sub_modestatus_r, fm77av_sub_modestatus_w)
	AM_RANGE(0xfd13, 0xfd13) AM_WRITE(fm77av_sub_bank_w)
	AM_RANGE(0xfd14, 0xfd14) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfd15, 0xfd15) AM_READWRITE(fm7_psg_select_r, fm77av_ym_select_w)
	AM_RANGE(0xfd16, 0xfd16) AM_READWRITE(fm7_psg_data_r, fm7_psg_data_w)
	AM_RANGE(0xfd17, 0xfd17) AM_READ(fm7_fmirq_r) AM_WRITENOP
	AM_RANGE(0xfd18, 0xfd1f) AM_READWRITE(fm7_fdc_r, fm7_fdc_w)
	AM_RANGE(0xfd20, 0xfd23) AM_READWRITE(fm7_kanji_r, fm7_kanji_w)
	AM_RANGE(0xfd24, 0xfd2b) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfd30, 0xfd34) AM_WRITE(fm77av_analog_palette_w)
	AM_RANGE(0xfd35, 0xfd36) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfd37, 0xfd37) AM_WRITE(fm7_multipage_w)
	AM_RANGE(0xfd38, 0xfd3f) AM_READWRITE(fm7_palette_r, fm7_palette_w)
	AM_RANGE(0xfd40, 0xfd7f) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfd80, 0xfd93) AM_READWRITE(fm7_mmr_r, fm7_mmr_w)
	AM_RANGE(0xfd94, 0xfdff) AM_READ(fm7_unknown_r) AM_WRITENOP
	AM_RANGE(0xfe00, 0xffdf) AM_READ_BANK("bank18") AM_WRITE(fm77av_bootram_w)
	AM_RANGE(0xffe0, 0xffef) AM_RAM AM_REGION("maincpu", 0x3ffe0)
	AM_RANGE(0xfff0, 0xffff) AM_READWRITE(vector_r, vector_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define FM7_KEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define FM7_KEY_UNBOUND(mask, name) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name)
// A joystick port of the FM-77AV's YM2203, active low.
#define FM7_JOYPORT(tag, who, player) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_NAME(who " Joystick Up") PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_NAME(who " Joystick Down") PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_NAME(who " Joystick Left") PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_NAME(who " Joystick Right") PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x10, 0x10, BUTTON2) PORT_NAME(who " Joystick Button 2") PORT_PLAYER(player) \
	PORT_BIT(0x20, 0x20, BUTTON1) PORT_NAME(who " Joystick Button 1") PORT_PLAYER(player) \
	PORT_BIT(0xc0, 0xc0, UNUSED)

// clang-format off
INPUT_PORTS_START(fm7)
	PORT_START("key1")
	FM7_KEY(0x00000002, "ESC", TILDE) PORT_CHAR(27)
	FM7_KEY(0x00000004, "1", 1) PORT_CHAR('1')
	FM7_KEY(0x00000008, "2", 2) PORT_CHAR('2')
	FM7_KEY(0x00000010, "3", 3) PORT_CHAR('3')
	FM7_KEY(0x00000020, "4", 4) PORT_CHAR('4')
	FM7_KEY(0x00000040, "5", 5) PORT_CHAR('5')
	FM7_KEY(0x00000080, "6", 6) PORT_CHAR('6')
	FM7_KEY(0x00000100, "7", 7) PORT_CHAR('7')
	FM7_KEY(0x00000200, "8", 8) PORT_CHAR('8')
	FM7_KEY(0x00000400, "9", 9) PORT_CHAR('9')
	FM7_KEY(0x00000800, "0", 0) PORT_CHAR('0')
	FM7_KEY(0x00001000, "-", MINUS) PORT_CHAR('-')
	FM7_KEY(0x00002000, "^", EQUALS) PORT_CHAR('^')
	FM7_KEY_UNBOUND(0x00004000, "\xEF\xBF\xA5")
	FM7_KEY(0x00008000, "Backspace", BACKSPACE) PORT_CHAR(8)
	FM7_KEY(0x00010000, "Tab", TAB) PORT_CHAR(9)
	FM7_KEY(0x00020000, "Q", Q) PORT_CHAR('Q')
	FM7_KEY(0x00040000, "W", W) PORT_CHAR('W')
	FM7_KEY(0x00080000, "E", E) PORT_CHAR('E')
	FM7_KEY(0x00100000, "R", R) PORT_CHAR('R')
	FM7_KEY(0x00200000, "T", T) PORT_CHAR('T')
	FM7_KEY(0x00400000, "Y", Y) PORT_CHAR('Y')
	FM7_KEY(0x00800000, "U", U) PORT_CHAR('U')
	FM7_KEY(0x01000000, "I", I) PORT_CHAR('I')
	FM7_KEY(0x02000000, "O", O) PORT_CHAR('O')
	FM7_KEY(0x04000000, "P", P) PORT_CHAR('P')
	FM7_KEY(0x08000000, "@", OPENBRACE) PORT_CHAR('@')
	FM7_KEY(0x10000000, "[", CLOSEBRACE) PORT_CHAR('[')
	FM7_KEY(0x20000000, "RETURN", ENTER) PORT_CHAR(13)
	FM7_KEY(0x40000000, "A", A) PORT_CHAR('A')
	FM7_KEY(0x80000000, "S", S) PORT_CHAR('S')
	PORT_START("key2")
	FM7_KEY(0x00000001, "D", D) PORT_CHAR('D')
	FM7_KEY(0x00000002, "F", F) PORT_CHAR('F')
	FM7_KEY(0x00000004, "G", G) PORT_CHAR('G')
	FM7_KEY(0x00000008, "H", H) PORT_CHAR('H')
	FM7_KEY(0x00000010, "J", J) PORT_CHAR('J')
	FM7_KEY(0x00000020, "K", K) PORT_CHAR('K')
	FM7_KEY(0x00000040, "L", L) PORT_CHAR('L')
	FM7_KEY(0x00000080, ";", COLON) PORT_CHAR(';')
	FM7_KEY(0x00000100, ":", QUOTE) PORT_CHAR(':')
	FM7_KEY(0x00000200, "]", BACKSLASH) PORT_CHAR(']')
	FM7_KEY(0x00000400, "Z", Z) PORT_CHAR('Z')
	FM7_KEY(0x00000800, "X", X) PORT_CHAR('X')
	FM7_KEY(0x00001000, "C", C) PORT_CHAR('C')
	FM7_KEY(0x00002000, "V", V) PORT_CHAR('V')
	FM7_KEY(0x00004000, "B", B) PORT_CHAR('B')
	FM7_KEY(0x00008000, "N", N) PORT_CHAR('N')
	FM7_KEY(0x00010000, "M", M) PORT_CHAR('M')
	FM7_KEY(0x00020000, ",", COMMA) PORT_CHAR(',')
	FM7_KEY(0x00040000, ".", STOP) PORT_CHAR('.')
	FM7_KEY(0x00080000, "/", SLASH) PORT_CHAR('/')
	FM7_KEY_UNBOUND(0x00100000, "_")
	FM7_KEY(0x00200000, "Space", SPACE) PORT_CHAR(' ')
	FM7_KEY(0x00400000, "Tenkey *", ASTERISK)
	FM7_KEY(0x00800000, "Tenkey /", SLASH_PAD)
	FM7_KEY(0x01000000, "Tenkey +", PLUS_PAD)
	FM7_KEY(0x02000000, "Tenkey -", MINUS_PAD)
	FM7_KEY(0x04000000, "Tenkey 7", 7_PAD)
	FM7_KEY(0x08000000, "Tenkey 8", 8_PAD)
	FM7_KEY(0x10000000, "Tenkey 9", 9_PAD)
	FM7_KEY_UNBOUND(0x20000000, "Tenkey =")
	FM7_KEY(0x40000000, "Tenkey 4", 4_PAD)
	FM7_KEY(0x80000000, "Tenkey 5", 5_PAD)
	PORT_START("key3")
	FM7_KEY(0x00000001, "Tenkey 6", 6_PAD)
	FM7_KEY_UNBOUND(0x00000002, "Tenkey ,")
	FM7_KEY(0x00000004, "Tenkey 1", 1_PAD)
	FM7_KEY(0x00000008, "Tenkey 2", 2_PAD)
	FM7_KEY(0x00000010, "Tenkey 3", 3_PAD)
	FM7_KEY(0x00000020, "Tenkey Enter", ENTER_PAD)
	FM7_KEY(0x00000040, "Tenkey 0", 0_PAD)
	FM7_KEY(0x00000080, "Tenkey .", DEL_PAD)
	FM7_KEY(0x00000100, "INS", INSERT)
	FM7_KEY(0x00000200, "EL", PGUP)
	FM7_KEY(0x00000400, "CLS", PGDN)
	FM7_KEY(0x00000800, "DEL", DEL)
	FM7_KEY(0x00001000, "DUP", END)
	FM7_KEY(0x00002000, "Up", UP)
	FM7_KEY(0x00004000, "HOME", HOME)
	FM7_KEY(0x00008000, "Left", LEFT)
	FM7_KEY(0x00010000, "Down", DOWN)
	FM7_KEY(0x00020000, "Right", RIGHT)
	FM7_KEY(0x00040000, "BREAK", ESC)
	FM7_KEY(0x00080000, "PF1", F1)
	FM7_KEY(0x00100000, "PF2", F2)
	FM7_KEY(0x00200000, "PF3", F3)
	FM7_KEY(0x00400000, "PF4", F4)
	FM7_KEY(0x00800000, "PF5", F5)
	FM7_KEY(0x01000000, "PF6", F6)
	FM7_KEY(0x02000000, "PF7", F7)
	FM7_KEY(0x04000000, "PF8", F8)
	FM7_KEY(0x08000000, "PF9", F9)
	FM7_KEY(0x10000000, "PF10", F10)

	PORT_START("key_modifiers")
	FM7_KEY(0x01, "Ctrl", LCONTROL)
	FM7_KEY(0x02, "Left Shift", LSHIFT)
	FM7_KEY(0x04, "Right Shift", RSHIFT)
	FM7_KEY(0x08, "CAP", CAPSLOCK) PORT_TOGGLE
	FM7_KEY(0x10, "GRAPH", RALT)
	FM7_KEY(0x20, "Kana", RCONTROL) PORT_TOGGLE

	PORT_START("lptjoy")
	PORT_BIT(0x01, 0x00, JOYSTICK_RIGHT) PORT_NAME("LPT Joystick Right") PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0x00, JOYSTICK_LEFT) PORT_NAME("LPT Joystick Left") PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0x00, JOYSTICK_UP) PORT_NAME("LPT Joystick Up") PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x08, 0x00, JOYSTICK_DOWN) PORT_NAME("LPT Joystick Down") PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x10, 0x00, BUTTON2) PORT_NAME("LPT Joystick Button 2") PORT_PLAYER(1)
	PORT_BIT(0x20, 0x00, BUTTON1) PORT_NAME("LPT Joystick Button 1") PORT_PLAYER(1)

	FM7_JOYPORT("joy1", "1P", 1)
	FM7_JOYPORT("joy2", "2P", 2)

	PORT_START("DSW")
	PORT_DIPNAME(0x01, 0x01, "Switch A") PORT_DIPLOCATION("SWA:1")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x01, DEF_STR(On))
	PORT_DIPNAME(0x02, 0x02, "Boot mode") PORT_DIPLOCATION("SWA:2")
	PORT_DIPSETTING(0x00, "DOS")
	PORT_DIPSETTING(0x02, "BASIC")
	PORT_DIPNAME(0x04, 0x00, "Switch C") PORT_DIPLOCATION("SWA:3")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x04, DEF_STR(On))
	PORT_DIPNAME(0x08, 0x00, "FM-8 Compatibility mode") PORT_DIPLOCATION("SWA:4")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x08, DEF_STR(On))

	PORT_START("config")
	PORT_CONFNAME(0x01, 0x00, "Printer port device")
	PORT_CONFSETTING(0x00, "Printer")
	PORT_CONFSETTING(0x01, "Dempa Shinbunsha Joystick")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(fm7_machine_config)
	MCONFIG_DRIVER_DATA(fm7_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m6809_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, fm7_mem)
	MCONFIG_CPU_ADD("sub", m6809_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, fm7_sub_mem)
	MCONFIG_QUANTUM_PERFECT_CPU("maincpu")
	MCONFIG_QUANTUM_PERFECT_CPU("sub")

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("psg", SOUND_AY8910, 1228800)
	MCONFIG_SOUND_CONFIG(fm7_psg_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_SOUND_ADD("beeper", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG("cass")
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.2)

	MCONFIG_MACHINE_START(fm7_machine_start)
	MCONFIG_MACHINE_RESET(fm7_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(fm7_palette_init)
	MCONFIG_VIDEO_START(fm7_video_start)
	MCONFIG_VIDEO_UPDATE(fm7_video_update)

	MCONFIG_CASSETTE_ADD("cass", fm7_cassette_config)
	MCONFIG_WD17XX_ADD("fdc", MB8877, fm7_mb8877_intf)
	MCONFIG_CENTRONICS_ADD("lpt")
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", fm7_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", fm7_floppy_config)
MCONFIG_END

MCONFIG_START(fm77av_machine_config)
	MCONFIG_INCLUDE(fm7_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, fm77av_mem)
	MCONFIG_DEVICE_MODIFY("sub")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, fm77av_sub_mem)

	MCONFIG_DEVICE_REMOVE("psg")
	MCONFIG_SOUND_ADD("ym", SOUND_YM2203, 1228800)
	MCONFIG_SOUND_CONFIG(fm77av_ym_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_MACHINE_START(fm77av_machine_start)
	MCONFIG_PALETTE_LENGTH(8 + 4096)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(fm7)
	ROM_REGION(0x40000, "maincpu", 0)
	ROM_LOAD("fbasic30.rom", 0x38000, 0x7c00, CRC(a96d19b6))
	ROM_REGION(0x20000, "sub", 0)
	ROM_LOAD("subsys_c.rom", 0xd800, 0x2800, CRC(24cec93f))
	ROM_REGION(0x200, "basic", 0)
	ROM_LOAD("boot_bas.rom", 0x0000, 0x0200, CRC(c70f0c74))
	ROM_REGION(0x200, "dos", 0)
	ROM_LOAD_OPTIONAL("boot_dos.rom", 0x0000, 0x0200, CRC(198614ff))
	ROM_REGION(0x20000, "kanji1", 0)
	ROM_LOAD_OPTIONAL("kanji.rom", 0x0000, 0x20000, CRC(62402ac9))
ROM_END

#define FM77AV_ROMS \
	ROM_REGION(0x40000, "maincpu", ROMREGION_ERASE00) \
	ROM_REGION(0x2000, "init", 0) \
	ROM_LOAD("initiate.rom", 0x0000, 0x2000, CRC(785cb06c)) \
	ROM_REGION(0x7c00, "fbasic", 0) \
	ROM_LOAD("fbasic30.rom", 0x0000, 0x7c00, CRC(a96d19b6)) \
	ROM_REGION(0x10000, "sub", ROMREGION_ERASE00) \
	ROM_REGION(0x2800, "subsys_c", 0) \
	ROM_LOAD("subsys_c.rom", 0x0000, 0x2800, CRC(24cec93f)) \
	ROM_REGION(0x2000, "subsys_a", 0) \
	ROM_LOAD("subsys_a.rom", 0x0000, 0x2000, CRC(e8014fbb)) \
	ROM_REGION(0x2000, "subsys_b", 0) \
	ROM_LOAD("subsys_b.rom", 0x0000, 0x2000, CRC(9be69fac)) \
	ROM_REGION(0x2000, "subsyscg", 0) \
	ROM_LOAD("subsyscg.rom", 0x0000, 0x2000, CRC(e9f16c42)) \
	ROM_REGION(0x20000, "kanji1", 0) \
	ROM_LOAD_OPTIONAL("kanji.rom", 0x0000, 0x20000, CRC(62402ac9))

ROM_START(fm77av)
	FM77AV_ROMS
ROM_END

// kanji2.rom loads over kanji.rom; the dictionary and extended sub ROMs load unused
ROM_START(fm7740sx)
	FM77AV_ROMS
	ROM_LOAD_OPTIONAL("kanji2.rom", 0x0000, 0x20000, CRC(38644251))
	ROM_REGION(0x4c000, "additional", 0)
	ROM_LOAD("dicrom.rom", 0x00000, 0x40000, CRC(b142acbc))
	ROM_LOAD("extsub.rom", 0x40000, 0x0c000, CRC(0f7fcce3))
ROM_END

/* ----- system records ----- */

extern const game_driver driver_fm7;
// The original machine, with no parent set. The init function named here is shared by all three
// records and runs before the machine start that tells the types apart.
const game_driver driver_fm7 = { "src/drux/drivers/fm7.cpp", "0", "fm7", "FM-7", "1982", "Fujitsu",
	                             fm7_machine_config, INPUT_PORTS_NAME(fm7), fm7_driver_init, ROM_NAME(fm7), nullptr,
	                             0 };
extern const game_driver driver_fm77av;
// A clone of "fm7" that shares its keys and init function but has a configuration and ROM set of
// its own.
const game_driver driver_fm77av = { "src/drux/drivers/fm7.cpp", "fm7", "fm77av", "FM-77AV", "1985", "Fujitsu",
	                                fm77av_machine_config, INPUT_PORTS_NAME(fm7), fm7_driver_init, ROM_NAME(fm77av),
	                                nullptr, GAME_IMPERFECT_GRAPHICS };
extern const game_driver driver_fm7740sx;
// Runs on the FM-77AV's configuration unchanged; only the ROM set differs.
const game_driver driver_fm7740sx = { "src/drux/drivers/fm7.cpp", "fm7", "fm7740sx", "FM-77AV40SX", "1985",
	                                  "Fujitsu", fm77av_machine_config, INPUT_PORTS_NAME(fm7), fm7_driver_init,
	                                  ROM_NAME(fm7740sx), nullptr, GAME_NOT_WORKING };
