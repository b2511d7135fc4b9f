// megadriv_32x.cpp - the 32X add-on: its driver initialisation, the 68000's
// registers at A15100h.. and "MARS" at A130ECh, the SH-2s' register file at
// 4000h.., the two frame buffers with their fill and overwrite paths, the
// 256-colour palette, the communication words and the interrupt routing.
//
// Frame buffers: 128 K words each; words 0-FFFFh are the picture (a line
// table, then pixels), words 10000h-1FFFFh the overwrite image. The
// renderer reads the shown one through megadriv_32x_video.
#include "drux/machine/megadriv_32x.h"

#include "drux/machine/megadriv.h"

#include "drux/video/megadriv_render.h"
#include "drux/video/megadriv_vdp.h"
#include "emu/cpu/sh2/sh2.h"
#include "emu/cpuexec.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "lib/util/palette.h"

#include <cstdio>
#include <cstring>

// Emulates the 32X's registers, palette and double frame buffer as seen by the 68000 and by two
// SH-2s. Handlers on both sides are thin: they unpack the access and call shared helpers working
// on one state object, `x32`, so a value stored by one processor is what the others read back.
// Drawing goes to `cpu_buffer` while `shown_buffer` is displayed, and select_frame exchanges the
// two; what the renderer needs is copied to `megadriv_32x_video` whenever it changes.
// megadriv_init_32x must run first, because it allocates the buffers and palettes that the
// handlers use without a null check. Writing the adapter register at A15100h then remaps the
// 68000's cartridge space through apply_adapter.
megadriv_32x_state megadriv_32x;

namespace {

// References, not copies: assigning a new state to `x32` in megadriv_init_32x resets the global
// object itself.
megadriv_32x_state &x32 = megadriv_32x;
megadriv_console_state &md = megadriv_console;

// Must stay a power of two, since FB_WORDS - 1 serves as the index mask for both halves of a
// buffer.
constexpr uint32_t FB_WORDS = 0x10000;        // the picture
constexpr uint32_t OVERWRITE_WORDS = 0x10000; // the overwrite image after it

// Replaces just the bits set in mem_mask, which is how byte writes to a word register work. With
// reg 0x1234, data 0xABCD and mask 0x00FF the result is 0x12CD; a zero mask leaves the register
// unchanged.
void merge(uint16_t &reg, uint16_t data, uint16_t mem_mask)
{
	reg = uint16_t((reg & ~mem_mask) | (data & mem_mask));
}

// Bit 0 picks the displayed buffer and hands the other one to the processors, so the two pointers
// never name the same memory. The renderer holds its own copy of the shown pointer, which has to
// follow in the same step or it would go on drawing the old buffer.
void select_frame(uint16_t data)
{
	x32.fb_control = data & 1;
	x32.shown_buffer = x32.fb_control ? x32.dram1 : x32.dram0;
	x32.cpu_buffer = x32.fb_control ? x32.dram0 : x32.dram1;
	megadriv_32x_video.shown_buffer = x32.shown_buffer;
}

// Gives the renderer a full set of values after initialisation; later changes are forwarded singly
// by the store routines. The palette is passed as a pointer, so palette_write needs no further
// call to make new colours visible.
void sync_video()
{
	megadriv_32x_video.display_mode = x32.display_mode;
	megadriv_32x_video.display_priority = x32.display_priority;
	megadriv_32x_video.screen_shift = x32.screen_shift;
	megadriv_32x_video.shown_buffer = x32.shown_buffer;
	megadriv_32x_video.palette_lookup = x32.palette_lookup;
}

// Status word with V-blank in bit 15, a horizontal window (positions 401 to 460) in bit 14 and the
// selected buffer in bit 0. In V-blank at position 430 with buffer 1 selected it reads 0xC001.
uint16_t fb_status(running_machine *machine)
{
	const int h = megadriv_vdp_hpos(machine);
	return uint16_t((md.in_vblank ? 0x8000 : 0) | (h > 400 && h < 461 ? 0x4000 : 0) | x32.fb_control);
}

// Bit 15 is set for NTSC and clear for PAL. An NTSC machine with priority 1, bit 6 clear and mode
// 2 reads 0x8082.
uint16_t a15180_value()
{
	return uint16_t((md.pal_region ? 0 : 0x8000) | x32.display_priority << 7 | x32.display_bit6 << 6 | x32.display_mode);
}

// Bit 15 of the data is ignored because a15180_value derives it from the console's region. Callers
// check that the low byte was written, as all the stored bits lie there.
void a15180_store(uint16_t data)
{
	x32.display_priority = (data >> 7) & 1;
	x32.display_bit6 = (data >> 6) & 1;
	x32.display_mode = data & 3;
	megadriv_32x_video.display_priority = x32.display_priority;
	megadriv_32x_video.display_mode = x32.display_mode;
}

void shift_store(uint16_t data)
{
	x32.screen_shift = data & 1;
	megadriv_32x_video.screen_shift = x32.screen_shift;
}

// Keeps three forms of a colour in step: the raw word for reading back, the renderer's lookup word
// and the emulator's palette entry.
void palette_write(running_machine *machine, uint32_t index, uint16_t data, uint16_t mem_mask)
{
	index &= 0xff;
	// Merge first and convert the merged word, not `data`: after a byte write the other half of
	// the colour must come from the stored value.
	merge(x32.palette_raw[index], data, mem_mask);
	const uint16_t c = x32.palette_raw[index];
	// Exchanges the lowest and highest five-bit fields and keeps the middle field and bit 15, so
	// raw 0x001F becomes 0x7C00.
	x32.palette_lookup[index] = uint16_t((c & 0x1f) << 10 | (c & 0x3e0) | (c >> 10 & 0x1f) | (c & 0x8000));
	// Repeats the top bits at the bottom so that five bits span the full eight-bit range: 0x1F
	// gives 0xFF and 0x10 gives 0x84.
	auto widen = [](uint32_t v) { return (v << 3) | (v >> 2); };
	// Palette entries start at 64, leaving 0 to 63 alone. Without a palette object the raw and
	// lookup words are still updated.
	if (machine->palette != nullptr)
		palette_set_entry_color(machine->palette, 64 + index,
		                        0xff000000u | widen(c & 0x1f) << 16 | widen(c >> 5 & 0x1f) << 8 | widen(c >> 10 & 0x1f));
}

// Plain picture write to the buffer not being shown. Zero bytes are stored here, unlike in
// overwrite_write.
void dram_write(uint32_t word, uint16_t data, uint16_t mem_mask)
{
	merge(x32.cpu_buffer[word & (FB_WORDS - 1)], data, mem_mask);
}

// The overwrite image keeps the whole word; the picture takes only the
// written bytes that are not zero.
void overwrite_write(uint32_t word, uint16_t data, uint16_t mem_mask)
{
	word &= FB_WORDS - 1;
	merge(x32.cpu_buffer[OVERWRITE_WORDS + word], data, mem_mask);
	uint16_t &pixel = x32.cpu_buffer[word];
	// Each byte is tested on its own, so zero acts as transparent. Writing 0x5600 over picture
	// word 0x1234 with a full mask leaves 0x5634 in the picture, while the overwrite image holds
	// 0x5600.
	if ((mem_mask & 0xff00) && (data & 0xff00))
		pixel = uint16_t((pixel & 0x00ff) | (data & 0xff00));
	if ((mem_mask & 0x00ff) && (data & 0x00ff))
		pixel = uint16_t((pixel & 0xff00) | (data & 0x00ff));
}

// fill_length + 1 words from fill_start, wrapping within the 256-word row.
void run_fill()
{
	uint16_t address = x32.fill_start;
	// The bound is inclusive, so length 0 still writes one word and length 0xFF covers the whole
	// row. From start 0x12FE with length 3 the words written are 0x12FE, 0x12FF, 0x1200 and
	// 0x1201.
	for (uint32_t i = 0; i <= x32.fill_length; i++)
	{
		x32.cpu_buffer[address] = x32.fill_data;
		address = uint16_t((address & 0xff00) | ((address + 1) & 0x00ff));
	}
	// The advanced address is kept, so a following fill continues where this one stopped, and
	// reading the start register shows it: 0x1202 in the example above.
	x32.fill_start = address;
}

// The line stays asserted until the matching sh2_clear call, which the SH-2 triggers through its
// clear registers. A machine without that CPU has a null pointer, and the request is dropped.
void sh2_assert(running_device *cpu, int level)
{
	if (cpu != nullptr)
		cpu_queue_input_line(cpu, level, ASSERT_LINE);
}

void sh2_clear(running_device *cpu, int level)
{
	if (cpu != nullptr)
		cpu_queue_input_line(cpu, level, CLEAR_LINE);
}

/* ----- 68000 side ----- */

uint16_t _32x_68k_MARS_r(address_space *, offs_t offset, uint16_t)
{
	// The two words are the ASCII letters "MA" and "RS", by which 68000 code can recognise the
	// add-on.
	return (offset & 1) ? 0x5253 : 0x4d41;
}

// Lays out the 68000's cartridge space for the current adapter bit. Disabled, the cartridge fills
// 000000h-3FFFFFh. Enabled, that range shows the region "32x_68k_bios", the cartridge's first 512
// KB move to 880000h, and a 1 MB window at 900000h shows the bank chosen by A15104h.
void apply_adapter(running_machine *machine, address_space *space)
{
	uint8_t *gamecart = memory_region_base(machine, "gamecart");
	if (!x32.adapter_enabled)
	{
		memory_install_ram(space, 0x000000, 0x3fffff, 0, 0, 1, 0, gamecart);
		return;
	}
	memory_install_ram(space, 0x880000, 0x8fffff, 0, 0, 1, 0, gamecart);
	memory_install_bank(space, 0x900000, 0x9fffff, 0, 0, "bank12", nullptr);
	// Tells _32x_68k_a15104_w that "bank12" now exists and may be repointed. The pointer is set
	// right below from the bank number already stored, so a bank chosen before enabling takes
	// effect here; number 2 selects cartridge offset 0x200000.
	x32.bank12_installed = 1;
	memory_set_bankptr(machine, "bank12", gamecart + (x32.a15104 & 3) * 0x100000);
	memory_install_ram(space, 0x000000, 0x3fffff, 0, 0, 1, 0, memory_region_base(machine, "32x_68k_bios"));
	megadriv_32x_install_adapter(space);
}

uint16_t _32x_68k_a15100_r(address_space *, offs_t, uint16_t)
{
	return uint16_t(x32.fb_access_bit << 15 | 0x80);
}

// The two bytes act separately: the low one controls SH-2 reset and the adapter, the high one the
// frame buffer access bit. A write to the high byte alone therefore causes no remapping.
void _32x_68k_a15100_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	if (mem_mask & 0x00ff)
	{
		x32.a15100 = uint16_t((x32.a15100 & 0xff00) | (data & 0x00ff));
		// Bit 1 set releases both SH-2s from reset; bit 1 clear leaves their reset lines as they
		// are.
		if (data & 2)
		{
			if (md.master_sh2 != nullptr)
				cpu_queue_input_line(md.master_sh2, RESET_LINE, CLEAR_LINE);
			if (md.slave_sh2 != nullptr)
				cpu_queue_input_line(md.slave_sh2, RESET_LINE, CLEAR_LINE);
		}
		x32.adapter_enabled = data & 1;
		apply_adapter(space->machine, space);
	}
	if (mem_mask & 0xff00)
	{
		x32.a15100 = uint16_t((x32.a15100 & 0x00ff) | (data & 0xff00));
		x32.fb_access_bit = (data >> 15) & 1;
	}
}

uint16_t _32x_68k_a15102_r(address_space *, offs_t, uint16_t)
{
	return 0;
}

void _32x_68k_a15102_w(address_space *, offs_t, uint16_t data, uint16_t mem_mask)
{
	if (!(mem_mask & 0x00ff))
		return;
	x32.a15102 = data;
	// Bits 0 and 1 request the level 8 command interrupt on the master and the slave. The enable
	// is tested at the moment of the write, so a request made while it is off raises nothing
	// later.
	if ((data & 1) && x32.cpu[0].cmdint_enable)
		sh2_assert(md.master_sh2, 8);
	if ((data & 2) && x32.cpu[1].cmdint_enable)
		sh2_assert(md.slave_sh2, 8);
}

uint16_t _32x_68k_a15104_r(address_space *, offs_t, uint16_t)
{
	return x32.a15104;
}

void _32x_68k_a15104_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	merge(x32.a15104, data, mem_mask);
	// Before the adapter has been enabled there is no bank to move; the number is just stored, and
	// apply_adapter uses it later.
	if (x32.bank12_installed)
		memory_set_bankptr(space->machine, "bank12",
		                   memory_region_base(space->machine, "gamecart") + (x32.a15104 & 3) * 0x100000);
}

uint16_t _32x_68k_a15106_r(address_space *, offs_t, uint16_t)
{
	return x32.a15106;
}

void _32x_68k_a15106_w(address_space *, offs_t, uint16_t data, uint16_t mem_mask)
{
	// Bits 0 and 2 are the ones kept; the others read back as zero.
	if (mem_mask & 0x00ff)
		x32.a15106 = data & 5;
}

uint16_t _32x_68k_commsram_r(address_space *, offs_t offset, uint16_t)
{
	return x32.comms[offset & 7];
}

void _32x_68k_commsram_w(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// The same eight words appear to the SH-2s at 4020h, and a write is visible to their next
	// read.
	merge(x32.comms[offset & 7], data, mem_mask);
}

uint16_t _32x_68k_a15180_r(address_space *, offs_t, uint16_t)
{
	return a15180_value();
}

void _32x_68k_a15180_w(address_space *, offs_t, uint16_t data, uint16_t mem_mask)
{
	if (mem_mask & 0x00ff)
		a15180_store(data);
}

uint16_t _32x_68k_a15182_r(address_space *, offs_t, uint16_t)
{
	return x32.screen_shift;
}

void _32x_68k_a15182_w(address_space *, offs_t, uint16_t data, uint16_t mem_mask)
{
	if (mem_mask & 0x00ff)
		shift_store(data);
}

uint16_t _32x_68k_a15184_r(address_space *, offs_t, uint16_t)
{
	return x32.fill_length;
}

void _32x_68k_a15184_w(address_space *, offs_t, uint16_t data, uint16_t mem_mask)
{
	// Eight bits are enough for a fill to reach every word of a 256-word row once.
	if (mem_mask & 0x00ff)
		x32.fill_length = data & 0xff;
}

uint16_t _32x_68k_a15186_r(address_space *, offs_t, uint16_t)
{
	return x32.fill_start;
}

void _32x_68k_a15186_w(address_space *, offs_t, uint16_t data, uint16_t mem_mask)
{
	merge(x32.fill_start, data, mem_mask);
}

uint16_t _32x_68k_a15188_r(address_space *, offs_t, uint16_t)
{
	return x32.fill_data;
}

void _32x_68k_a15188_w(address_space *, offs_t, uint16_t data, uint16_t mem_mask)
{
	merge(x32.fill_data, data, mem_mask);
	// Writing the data, even one byte of it, starts the fill, so length and start address must be
	// set beforehand. The fill finishes within this write.
	run_fill();
}

uint16_t _32x_68k_a1518a_r(address_space *space, offs_t, uint16_t)
{
	return fb_status(space->machine);
}

void _32x_68k_a1518a_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	select_frame(data);
}

uint16_t _32x_68k_palette_r(address_space *, offs_t offset, uint16_t)
{
	return x32.palette_raw[offset & 0xff];
}

void _32x_68k_palette_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	palette_write(space->machine, offset, data, mem_mask);
}

uint16_t _32x_68k_dram_r(address_space *, offs_t offset, uint16_t)
{
	return x32.cpu_buffer[offset & (FB_WORDS - 1)];
}

void _32x_68k_dram_w(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	dram_write(offset, data, mem_mask);
}

uint16_t _32x_68k_dram_overwrite_r(address_space *, offs_t offset, uint16_t)
{
	// Returns the word as last written to the overwrite image, zero bytes included, not the
	// picture that resulted from it.
	return x32.cpu_buffer[OVERWRITE_WORDS + (offset & (FB_WORDS - 1))];
}

void _32x_68k_dram_overwrite_w(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	overwrite_write(offset, data, mem_mask);
}

/* ----- SH-2 side ----- */

// A 32-bit access as two 16-bit registers: the high half is the lower address.
struct halves
{
	bool hi, lo;
	uint16_t hi_data, lo_data, hi_mask, lo_mask;
};

// Breaks a 32-bit access into register halves: mask 0x00FF0000 gives hi true with hi_mask 0x00FF,
// and lo false. The data halves are not masked, so users must still apply the masks or test them.
halves split(uint32_t data, uint32_t mem_mask)
{
	halves h;
	h.hi_mask = uint16_t(mem_mask >> 16);
	h.lo_mask = uint16_t(mem_mask);
	h.hi = h.hi_mask != 0;
	h.lo = h.lo_mask != 0;
	h.hi_data = uint16_t(data >> 16);
	h.lo_data = uint16_t(data);
	return h;
}

uint32_t join(uint16_t hi, uint16_t lo)
{
	return uint32_t(hi) << 16 | lo;
}

running_device *sh2_of(int which)
{
	return which == 0 ? md.master_sh2 : md.slave_sh2;
}

// The notices on standard output, each once a machine.
enum { SAY_READ_4002, SAY_WRITE_4002, SAY_HINT, SAY_PWM = SAY_HINT + 2, SAY_401E = SAY_PWM + 2 };

void say_once(unsigned cause, const char *text)
{
	// `said` is part of `x32`, so initialising a machine resets it. Callers add WHICH to some
	// causes to give master and slave separate notices.
	if (log_once_first(x32.said, cause))
		printf("%s\n", text);
}

template <int WHICH>
uint32_t sh2_4000_r(address_space *, offs_t, uint32_t mem_mask)
{
	const megadriv_32x_sh2_enables &e = x32.cpu[WHICH];
	// The access and adapter bits are common to both SH-2s, while the four enables belong to the
	// CPU that reads. With V and command interrupts enabled and both common bits clear, the high
	// half is 0x020A.
	const uint16_t hi = uint16_t(x32.fb_access_bit << 15 | 0x0200 | x32.sh2_adapter_bit << 7 | e.vint_enable << 3 |
	                             e.hint_enable << 2 | e.cmdint_enable << 1 | e.pwmint_enable);
	if (mem_mask & 0xffff)
		say_once(SAY_READ_4002, "reading 4002!");
	return join(hi, 0);
}

template <int WHICH>
void sh2_4000_w(address_space *, offs_t, uint32_t data, uint32_t mem_mask)
{
	const halves h = split(data, mem_mask);
	if (h.hi_mask & 0x00ff)
	{
		megadriv_32x_sh2_enables &e = x32.cpu[WHICH];
		// Shared by both SH-2s, so the last writer decides it for the pair; the enables below
		// affect just the CPU selected by WHICH. Turning an enable off does not lower a line
		// already asserted.
		x32.sh2_adapter_bit = (h.hi_data >> 7) & 1;
		e.vint_enable = (h.hi_data >> 3) & 1;
		e.hint_enable = (h.hi_data >> 2) & 1;
		e.cmdint_enable = (h.hi_data >> 1) & 1;
		e.pwmint_enable = h.hi_data & 1;
		if (e.hint_enable)
			say_once(SAY_HINT + WHICH, WHICH == 0 ? "sh2_master_hint_enable enable!" : "sh2_slave_hint_enable enable!");
		if (e.pwmint_enable)
			say_once(SAY_PWM + WHICH, WHICH == 0 ? "sh2_master_pwn_enable enable!" : "sh2_slave_pwm_enable enable!");
	}
	// The same bit that the 68000 writes as bit 15 of A15100h; whichever side writes last sets the
	// value both read.
	if (h.hi_mask & 0xff00)
		x32.fb_access_bit = (h.hi_data >> 15) & 1;
	if (h.lo)
		say_once(SAY_WRITE_4002, "write 4002!");
}

// Interrupt clears: 4014h level 14, 4016h 12, 4018h 10, 401Ah 8, 401Ch 6.
template <int WHICH, int HI_LEVEL, int LO_LEVEL>
void sh2_clear_w(address_space *, offs_t, uint32_t, uint32_t mem_mask)
{
	// The written value does not matter: touching any byte of a register clears its level. One
	// 32-bit write to 4014h thus clears both 14 and 12.
	const halves h = split(0, mem_mask);
	if (h.hi)
		sh2_clear(sh2_of(WHICH), HI_LEVEL);
	if (h.lo)
	{
		// A level of 0 marks a low half with no interrupt behind it, as at 401Eh; such a write
		// just prints a notice.
		if (LO_LEVEL != 0)
			sh2_clear(sh2_of(WHICH), LO_LEVEL);
		else
			say_once(SAY_401E + WHICH, WHICH == 0 ? "_32x_sh2_master_401e_w" : "_32x_sh2_slave_401e_w");
	}
}

uint32_t _32x_sh2_commsram_r(address_space *, offs_t offset, uint32_t)
{
	// Offsets count 32-bit units, so offset 1 reads words 2 and 3, with word 2 in the high half.
	return join(x32.comms[(offset * 2) & 7], x32.comms[(offset * 2 + 1) & 7]);
}

void _32x_sh2_commsram_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const halves h = split(data, mem_mask);
	merge(x32.comms[(offset * 2) & 7], h.hi_data, h.hi_mask);
	merge(x32.comms[(offset * 2 + 1) & 7], h.lo_data, h.lo_mask);
}

uint32_t _32x_sh2_common_4100_common_4102_r(address_space *, offs_t, uint32_t)
{
	return join(a15180_value(), x32.screen_shift);
}

void _32x_sh2_common_4100_common_4102_w(address_space *, offs_t, uint32_t data, uint32_t mem_mask)
{
	const halves h = split(data, mem_mask);
	if (h.hi_mask & 0x00ff)
		a15180_store(h.hi_data);
	if (h.lo_mask & 0x00ff)
		shift_store(h.lo_data);
}

uint32_t _32x_sh2_common_4104_common_4106_r(address_space *, offs_t, uint32_t)
{
	return join(x32.fill_length, x32.fill_start);
}

void _32x_sh2_common_4104_common_4106_w(address_space *, offs_t, uint32_t data, uint32_t mem_mask)
{
	const halves h = split(data, mem_mask);
	if (h.hi_mask & 0x00ff)
		x32.fill_length = h.hi_data & 0xff;
	// Needs no test of h.lo, because merging with a zero mask changes nothing.
	merge(x32.fill_start, h.lo_data, h.lo_mask);
}

uint32_t _32x_sh2_common_4108_common_410a_r(address_space *space, offs_t, uint32_t)
{
	return join(x32.fill_data, fb_status(space->machine));
}

void _32x_sh2_common_4108_common_410a_w(address_space *, offs_t, uint32_t data, uint32_t mem_mask)
{
	const halves h = split(data, mem_mask);
	// The order matters for a 32-bit write that covers both registers: the fill runs on the buffer
	// that is hidden beforehand, and then the low half may bring it on screen. Selecting first
	// could send the fill to the other buffer.
	if (h.hi)
	{
		merge(x32.fill_data, h.hi_data, h.hi_mask);
		run_fill();
	}
	if (h.lo)
		select_frame(h.lo_data);
}

uint32_t _32x_sh2_paletteram_r(address_space *, offs_t offset, uint32_t)
{
	return join(x32.palette_raw[(offset * 2) & 0xff], x32.palette_raw[(offset * 2 + 1) & 0xff]);
}

void _32x_sh2_paletteram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const halves h = split(data, mem_mask);
	// An untouched half is skipped, which spares a needless conversion of its colour.
	// palette_write wraps the index to 256 entries.
	if (h.hi)
		palette_write(space->machine, offset * 2, h.hi_data, h.hi_mask);
	if (h.lo)
		palette_write(space->machine, offset * 2 + 1, h.lo_data, h.lo_mask);
}

// Two frame-buffer words of a 32-bit access: the picture's or the
// overwrite image's.
uint32_t fb_pair(uint32_t base, offs_t offset)
{
	// The masked index is even, so the second word cannot leave the chosen half: offset 0x7FFF
	// gives words 0xFFFE and 0xFFFF above the base.
	const uint32_t w = base + ((offset * 2) & (FB_WORDS - 1));
	return join(x32.cpu_buffer[w], x32.cpu_buffer[w + 1]);
}

// `store` is dram_write or overwrite_write, so both windows share the splitting while each keeps
// its own rule for zero bytes. The stores mask the word index themselves.
void fb_pair_write(void (*store)(uint32_t, uint16_t, uint16_t), offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const halves h = split(data, mem_mask);
	if (h.hi)
		store(offset * 2, h.hi_data, h.hi_mask);
	if (h.lo)
		store(offset * 2 + 1, h.lo_data, h.lo_mask);
}

uint32_t _32x_sh2_framebuffer_dram_r(address_space *, offs_t offset, uint32_t)
{
	return fb_pair(0, offset);
}

void _32x_sh2_framebuffer_dram_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	fb_pair_write(dram_write, offset, data, mem_mask);
}

uint32_t _32x_sh2_framebuffer_overwrite_dram_r(address_space *, offs_t offset, uint32_t)
{
	return fb_pair(OVERWRITE_WORDS, offset);
}

void _32x_sh2_framebuffer_overwrite_dram_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	fb_pair_write(overwrite_write, offset, data, mem_mask);
}

// Named instances for the maps.
const auto _32x_sh2_master_4000_common_4002_r = sh2_4000_r<0>;
// The template argument 0 means master and 1 slave. The map macro builds these names by pasting
// `who` into them, so renaming one breaks the maps.
const auto _32x_sh2_slave_4000_common_4002_r = sh2_4000_r<1>;
const auto _32x_sh2_master_4000_common_4002_w = sh2_4000_w<0>;
const auto _32x_sh2_slave_4000_common_4002_w = sh2_4000_w<1>;
const auto _32x_sh2_master_4014_master_4016_w = sh2_clear_w<0, 14, 12>;
const auto _32x_sh2_slave_4014_slave_4016_w = sh2_clear_w<1, 14, 12>;
const auto _32x_sh2_master_4018_master_401a_w = sh2_clear_w<0, 10, 8>;
const auto _32x_sh2_slave_4018_slave_401a_w = sh2_clear_w<1, 10, 8>;
const auto _32x_sh2_master_401c_master_401e_w = sh2_clear_w<0, 6, 0>;
const auto _32x_sh2_slave_401c_slave_401e_w = sh2_clear_w<1, 6, 0>;

} // anonymous namespace

/* ----- SH-2 maps ----- */

// clang-format off
#define MEGADRIV_32X_SH2_MAP(name, bios, who) \
ADDRESS_MAP_START(name, ADDRESS_SPACE_PROGRAM, 32) \
	AM_RANGE(0x00000000, 0x00003fff) AM_ROM AM_REGION(bios, 0) \
	AM_RANGE(0x00004000, 0x00004003) AM_READWRITE(_32x_sh2_##who##_4000_common_4002_r, _32x_sh2_##who##_4000_common_4002_w) \
	AM_RANGE(0x00004014, 0x00004017) AM_WRITE(_32x_sh2_##who##_4014_##who##_4016_w) \
	AM_RANGE(0x00004018, 0x0000401b) AM_WRITE(_32x_sh2_##who##_4018_##who##_401a_w) \
	AM_RANGE(0x0000401c, 0x0000401f) AM_WRITE(_32x_sh2_##who##_401c_##who##_401e_w) \
	AM_RANGE(0x00004020, 0x0000402f) AM_READWRITE(_32x_sh2_commsram_r, _32x_sh2_commsram_w) \
	AM_RANGE(0x00004100, 0x00004103) AM_READWRITE(_32x_sh2_common_4100_common_4102_r, _32x_sh2_common_4100_common_4102_w) \
	AM_RANGE(0x00004104, 0x00004107) AM_READWRITE(_32x_sh2_common_4104_common_4106_r, _32x_sh2_common_4104_common_4106_w) \
	AM_RANGE(0x00004108, 0x0000410b) AM_READWRITE(_32x_sh2_common_4108_common_410a_r, _32x_sh2_common_4108_common_410a_w) \
	AM_RANGE(0x00004200, 0x000043ff) AM_READWRITE(_32x_sh2_paletteram_r, _32x_sh2_paletteram_w) \
	AM_RANGE(0x02000000, 0x023fffff) AM_ROM AM_REGION("gamecart_sh2", 0) \
	AM_RANGE(0x04000000, 0x0401ffff) AM_READWRITE(_32x_sh2_framebuffer_dram_r, _32x_sh2_framebuffer_dram_w) \
	AM_RANGE(0x04020000, 0x0403ffff) AM_READWRITE(_32x_sh2_framebuffer_overwrite_dram_r, _32x_sh2_framebuffer_overwrite_dram_w) \
	AM_RANGE(0x06000000, 0x0603ffff) AM_RAM AM_SHARE("share10") \
	AM_RANGE(0xc0000000, 0xc0000fff) AM_RAM \
ADDRESS_MAP_END

// The two maps differ in their boot ROM region and in the handlers for 4000h-401Fh. The RAM at
// 06000000h is the same memory for both CPUs through "share10", whereas the block at C0000000h has
// no share name and is separate for each.
MEGADRIV_32X_SH2_MAP(megadriv_32x_master_map, "32x_master_sh2", master)
MEGADRIV_32X_SH2_MAP(megadriv_32x_slave_map, "32x_slave_sh2", slave)
// clang-format on

/* ----- the rest of the outside interface ----- */

void megadriv_32x_install_adapter(address_space *space)
{
	struct entry
	{
		offs_t start, end;
		space_read16_handler r;
		const char *rname;
		space_write16_handler w;
		const char *wname;
	};
// Takes each handler's name from the handler itself, so the two cannot drift apart. The table in
// megadriv_init_32x uses this macro too, so it has to be defined above that function.
#define X32_ENTRY(start, end, r, w) { start, end, r, #r, w, #w }
	static const entry entries[] = {
		X32_ENTRY(0xa15180, 0xa15181, _32x_68k_a15180_r, _32x_68k_a15180_w),
		X32_ENTRY(0xa15182, 0xa15183, _32x_68k_a15182_r, _32x_68k_a15182_w),
		X32_ENTRY(0xa15184, 0xa15185, _32x_68k_a15184_r, _32x_68k_a15184_w),
		X32_ENTRY(0xa15186, 0xa15187, _32x_68k_a15186_r, _32x_68k_a15186_w),
		X32_ENTRY(0xa15188, 0xa15189, _32x_68k_a15188_r, _32x_68k_a15188_w),
		X32_ENTRY(0xa1518a, 0xa1518b, _32x_68k_a1518a_r, _32x_68k_a1518a_w),
		X32_ENTRY(0xa15200, 0xa153ff, _32x_68k_palette_r, _32x_68k_palette_w),
		X32_ENTRY(0x840000, 0x85ffff, _32x_68k_dram_r, _32x_68k_dram_w),
		X32_ENTRY(0x860000, 0x87ffff, _32x_68k_dram_overwrite_r, _32x_68k_dram_overwrite_w),
	};
	for (const entry &e : entries)
		memory_install_handler16(space, e.start, e.end, 0, 0, e.r, e.rname, e.w, e.wname, 0);
}

// Raises level 12 on each SH-2 whose V-interrupt enable is set at this moment; a disabled CPU gets
// nothing later for this call. The line stays up until that CPU writes its register at 4016h.
void megadriv_32x_vint(void)
{
	if (x32.cpu[0].vint_enable)
		sh2_assert(md.master_sh2, 12);
	if (x32.cpu[1].vint_enable)
		sh2_assert(md.slave_sh2, 12);
}

void megadriv_init_32x(running_machine *machine)
{
	// Comes first, since it drops every pointer and flag of a previous machine before the new ones
	// are stored.
	x32 = megadriv_32x_state();
	// Each buffer holds two blocks of FB_WORDS, picture then overwrite image, 0x20000 words in
	// all. The memory comes cleared from the machine's resource pool, so nothing here frees it.
	x32.dram0 = resource_pool_alloc_array_clear<uint16_t>(machine, 2 * FB_WORDS, __FILE__, __LINE__);
	x32.dram1 = resource_pool_alloc_array_clear<uint16_t>(machine, 2 * FB_WORDS, __FILE__, __LINE__);
	x32.palette_raw = resource_pool_alloc_array_clear<uint16_t>(machine, 256, __FILE__, __LINE__);
	x32.palette_lookup = resource_pool_alloc_array_clear<uint16_t>(machine, 256, __FILE__, __LINE__);
	// The same arrangement that select_frame gives for data 0. It must precede sync_video, which
	// passes the shown pointer on.
	x32.shown_buffer = x32.dram0;
	x32.cpu_buffer = x32.dram1;
	sync_video();

	address_space *space = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	apply_adapter(machine, space);
	// These registers are installed whatever the adapter bit says, because the 68000 needs A15100h
	// to enable the adapter in the first place. The identification words have no write handler.
	static const struct
	{
		offs_t start, end;
		space_read16_handler r;
		const char *rname;
		space_write16_handler w;
		const char *wname;
	} entries[] = {
		{ 0xa130ec, 0xa130ef, _32x_68k_MARS_r, "_32x_68k_MARS_r", nullptr, nullptr },
		X32_ENTRY(0xa15100, 0xa15101, _32x_68k_a15100_r, _32x_68k_a15100_w),
		X32_ENTRY(0xa15102, 0xa15103, _32x_68k_a15102_r, _32x_68k_a15102_w),
		X32_ENTRY(0xa15104, 0xa15105, _32x_68k_a15104_r, _32x_68k_a15104_w),
		X32_ENTRY(0xa15106, 0xa15107, _32x_68k_a15106_r, _32x_68k_a15106_w),
		X32_ENTRY(0xa15120, 0xa1512f, _32x_68k_commsram_r, _32x_68k_commsram_w),
	};
	for (const auto &e : entries)
		memory_install_handler16(space, e.start, e.end, 0, 0, e.r, e.rname, e.w, e.wname, 0);

	// Sets the recompiler's 32X option on each SH-2 that the machine has; a missing tag is passed
	// over.
	for (const char *tag : { "32x_master_sh2", "32x_slave_sh2" })
		if (running_device *cpu = machine_find_device(machine, tag))
			sh2drc_set_options(cpu, SH2DRC_32X);

	// The flags are in place before the common initialisation runs, while the region defaults
	// follow it, so the export, NTSC and 60 Hz values below are the ones that remain.
	md.colours_from_cram = 1;
	md.force_vint = 0;
	md.reset_tweaks = 1;
	megadriv_init_common(machine);
	md.default_export_region = 1;
	md.default_pal_region = 0;
	md.default_frames_per_second = 60;
}
