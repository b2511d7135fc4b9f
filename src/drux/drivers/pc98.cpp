// pc98.cpp - the NEC PC-9801 and PC-9821 in skeleton form: an i386 with two
// 8259s, an 8237, an 8253 and two 8255s, banked BIOS ROM, banked extension
// RAM windows, a graphics-plane window and a text screen drawn from text
// VRAM with an 8x8 font. Many ports only log their accesses.
//
//   00000-7FFFF RAM             80000-9FFFF extension RAM window (port 461)
//   A0000-A3FFF text VRAM       A4000-A7FFF RAM
//   A8000-BFFFF graphics plane  C0000-DFFFF extension RAM from 0x8000
//   E0000-FFFFF and FFFE0000-FFFFFFFF "cpudata" + 0x20000 (BIOS bank 1) or + 0
//
// Graphics and extension RAM are cleared when the video starts and kept across a reset.
#include "emu/cpu/i386/i386.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8237.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/video.h"

#include <cstdio>

namespace {

constexpr uint32_t GFX_RAM_WORDS = 0xc0000 / 4;
// Both extension windows index this array without a bounds check, so it must stay larger than
// their reach. The banked window ends at word 0x7f * 2048 + 0x7fff = 0x477ff and the fixed one at
// 0x2000 + 0x7fff = 0x9fff, against 0x1fc000 words here.
constexpr uint32_t EXT_RAM_WORDS = 0x7f0000 / 4;

// The selectors here are plain values that the window handlers multiply into offsets, so a new
// writer must keep them in range. tvram is not allocated in code: the AM_BASE_MEMBER entry in
// pc98_map fills it in.
struct pc98_state
{
	DRIVER_STATE_ALLOC(pc98_state)

	uint8_t  *tvram;
	// Two planes of 0x6000 words each, the size of the A8000-BFFFF window; plane 1 starts at word
	// 0x6000.
	uint32_t *gfx_bitmap_ram;
	uint32_t *ext_ram;
	// 0 or 1, chosen by ems_sel_w.
	uint8_t   gfx_plane;
	// 0 to 0x7f, in steps of 2048 words (0x2000 bytes) into ext_ram.
	uint8_t   wram_bank;
	// Bit 0 of the last bank write, kept so that wram_sel_r can return the byte as written; it
	// does not affect the window.
	uint8_t   wram_flag;
	// Must agree with the pointer held by "bank1": reads at E0000 go through the bank, while
	// rom_top_r and rom_bank_w compute their offset from this number.
	uint8_t   rom_bank;
	uint8_t   gate;
	uint8_t   toggle;
	running_device *maincpu, *pic_master, *pic_slave, *dma, *pit, *ppi0, *ppi1;
};

// The cast is unchecked and holds because pc98_machine_config names pc98_state::alloc as the
// driver data.
pc98_state *state_of(running_machine *machine) { return static_cast<pc98_state *>(machine->driver_data); }

/* ----- I/O ----- */

uint8_t port_00_r(address_space *space, offs_t o)
{
	pc98_state *s = state_of(space->machine);
	// Odd ports are the sixteen 8237 registers: port 0x05 gives (5 >> 1) = 2. Even ports are the
	// 8259s, where bit 3 picks the slave and bit 1 the register, so 0x02 is master register 1 and
	// 0x0A is slave register 1. Ports 0x10-0x1E repeat the same pattern.
	if (o & 1)
		return i8237_r(s->dma, (o >> 1) & 0x0f);
	logerror("pic8259 port $00 R access %02x\n", unsigned(o >> 1));
	return pic8259_r((o & 8) ? s->pic_slave : s->pic_master, (o >> 1) & 1);
}

void port_00_w(address_space *space, offs_t o, uint8_t data)
{
	pc98_state *s = state_of(space->machine);
	if (o & 1)
	{
		i8237_w(s->dma, (o >> 1) & 0x0f, data);
		return;
	}
	logerror("pic8259 port $00 W access %02x %02x\n", unsigned(o >> 1), data);
	pic8259_w((o & 8) ? s->pic_slave : s->pic_master, (o >> 1) & 1, data);
}

uint8_t sys_port_r(address_space *space, offs_t o)
{
	pc98_state *s = state_of(space->machine);
	// Tested before the port is decoded, so an instruction at this address reads 0x18 from any
	// port in 0x30-0x37 and neither the log nor the 8255 sees the access.
	if (device_get_info_int(s->maincpu, CPUINFO_REGISTER + REG_GENPC) == 0xf9088)
		return 0x18;
	if (!(o & 1))
	{
		logerror("RS-232c R access %02x\n", unsigned(o >> 1));
		return 0xff;
	}
	// Ports 0x31, 0x33, 0x35 and 0x37 are registers 0-3 of the first 8255.
	return i8255a_r(s->ppi0, (o >> 1) & 3);
}

void sys_port_w(address_space *space, offs_t o, uint8_t data)
{
	pc98_state *s = state_of(space->machine);
	if (!(o & 1))
		logerror("RS-232c W access %02x %02x\n", unsigned(o >> 1), data);
	else
		i8255a_w(s->ppi0, (o >> 1) & 3, data);
}

uint8_t sio_port_r(address_space *space, offs_t o)
{
	// The parity is the reverse of sys_port_r: here the even ports 0x40-0x46 belong to the 8255
	// and the odd ones to the keyboard.
	if (o & 1)
	{
		logerror("keyboard R access %02x\n", unsigned(o >> 1));
		return 0xff;
	}
	return i8255a_r(state_of(space->machine)->ppi1, (o >> 1) & 3);
}

void sio_port_w(address_space *space, offs_t o, uint8_t data)
{
	if (o & 1)
		logerror("keyboard W access %02x %02x\n", unsigned(o >> 1), data);
	else
		i8255a_w(state_of(space->machine)->ppi1, (o >> 1) & 3, data);
}

uint8_t port_70_r(address_space *space, offs_t o)
{
	if (!(o & 1))
	{
		logerror("crtc port $70 R access %02x\n", unsigned(o >> 1));
		return 0xff;
	}
	logerror("pit port $70 R access %02x\n", unsigned(o >> 1));
	const int counter = (o >> 1) & 3;
	// Register 3 of an 8253 is the write-only control word, so a read of it never reaches the
	// device and gives 0. Ports 0x71, 0x73 and 0x75 are counters 0-2, repeated at 0x79-0x7D.
	return counter == 3 ? 0 : pit8253_r(state_of(space->machine)->pit, uint32_t(counter));
}

void port_70_w(address_space *space, offs_t o, uint8_t data)
{
	if (!(o & 1))
	{
		logerror("crtc port $70 W access %02x %02x\n", unsigned(o >> 1), data);
		return;
	}
	logerror("pit port $70 W access %02x %02x\n", unsigned(o >> 1), data);
	// Unlike the read, register 3 is passed on, since that is how a counter's mode is programmed:
	// a write to 0x77 gives (7 & 6) >> 1 = 3.
	pit8253_w(state_of(space->machine)->pit, (o & 6) >> 1, data);
}

// Ports 0x60 and 0xA0: VBLANK in bit 5.
uint8_t port_60_r(address_space *space, offs_t o)
{
	switch (o)
	{
		// Bit 2 is always set, so the value is 0x24 with the VBLANK bit set and 0x04 without it.
		case 0: return uint8_t((input_port_read(space->machine, "VBLANK") & 0x20) | 4);
		case 2: return 0;
		default: return 0xff;
	}
}

void port_ignore_w(address_space *, offs_t, uint8_t) {}

uint8_t port_f0_r(address_space *space, offs_t o)
{
	// Bit 0 is the inverse of the gate, over constant upper bits: offset 2 reads 0x2f with the
	// gate at 0 and 0x2e at 1, and offset 6 reads 0x5f and 0x5e.
	const uint8_t gate = state_of(space->machine)->gate;
	if (o == 2)
		return uint8_t((gate ^ 1) | 0x2e);
	if (o == 6)
		return uint8_t((gate ^ 1) | 0x5e);
	return 0;
}

void port_f0_w(address_space *space, offs_t o, uint8_t data)
{
	pc98_state *s = state_of(space->machine);
	// At offset 2 the write itself sets the gate, whatever the data; at offset 6 only 2 sets it
	// and 3 clears it, and other values change nothing. The gate and the CPU line are updated
	// together so that port_f0_r reports the real level.
	if (o == 2 || (o == 6 && data == 2))
	{
		s->gate = 1;
		cpu_queue_input_line(s->maincpu, 1, ASSERT_LINE);
	}
	else if (o == 6 && data == 3)
	{
		s->gate = 0;
		cpu_queue_input_line(s->maincpu, 1, CLEAR_LINE);
	}
}

void ems_sel_w(address_space *space, offs_t o, uint8_t data)
{
	pc98_state *s = state_of(space->machine);
	uint8_t *cpudata = memory_region_base(space->machine, "cpudata");
	// Offset 1 is port 0x43D and offset 3 is 0x43F. Values not listed are ignored and leave the
	// current selection in force.
	if (o == 1 && (data == 0x00 || data == 0x10))
	{
		// rom_bank and the bank pointer have to change as a pair, or E0000-FFFFF and the top of
		// the address space would show different ROM, and rom_bank_w would apply the wrong limit.
		s->rom_bank = 1;
		memory_set_bankptr(space->machine, "bank1", cpudata + 0x20000);
	}
	else if (o == 1 && (data == 0x02 || data == 0x12))
	{
		s->rom_bank = 0;
		memory_set_bankptr(space->machine, "bank1", cpudata);
	}
	else if (o == 3 && data == 0x22)
		s->gfx_plane = 1;
	else if (o == 3 && data == 0x20)
		s->gfx_plane = 0;
}

uint8_t wram_sel_r(address_space *space, offs_t)
{
	pc98_state *s = state_of(space->machine);
	// Rebuilds the byte that wram_sel_w split: a write of 0x0b stores bank 5 and flag 1, and reads
	// back as (5 << 1) | 1 = 0x0b. The offset is not looked at, so all of 0x460-0x463 act as one
	// register.
	return uint8_t((s->wram_bank << 1) | s->wram_flag);
}

void wram_sel_w(address_space *space, offs_t, uint8_t data)
{
	pc98_state *s = state_of(space->machine);
	s->wram_bank = (data >> 1) & 0x7f;
	s->wram_flag = data & 1;
}

uint8_t pc98_mouse_r(address_space *, offs_t) { return 0xff; }

/* ----- memory windows ----- */

// The top of the address space shows what "bank1" shows; a bank of its own
// there would be a second range of one bank in the space, which the
// accessors' shortcut does not take.
uint8_t rom_top_r(address_space *space, offs_t o)
{
	pc98_state *s = state_of(space->machine);
	// For example, 0xFFFFFFF0 gives o = 0x1fff0, which with bank 1 is byte 0x3fff0 of the region,
	// inside itf.rom.
	return memory_region_base(space->machine, "cpudata")[s->rom_bank * 0x20000 + o];
}

void rom_bank_w(address_space *space, offs_t o, uint8_t data)
{
	pc98_state *s = state_of(space->machine);
	// The limits let writes reach only the part of each bank below the loaded image. bios.rom
	// starts at offset 0x8000 of bank 0, and itf.rom at 0x38000 - 0x20000 = 0x18000 of bank 1, so
	// both stay intact. Moving a ROM_LOAD means changing the limit with it. Writes at FFFE0000 and
	// up come here too and follow the same rule.
	if ((s->rom_bank == 0 && o <= 0x7fff) || (s->rom_bank == 1 && o <= 0x17fff))
		memory_region_base(space->machine, "cpudata")[s->rom_bank * 0x20000 + o] = data;
}

// Set mask bits mark the bits to replace, which keeps the neighbours of a byte or word write. With
// word 0x11223344, data 0x0000aa00 and mask 0x0000ff00 the result is 0x1122aa44.
inline void masked_store(uint32_t &word, uint32_t data, uint32_t mask) { word = (word & ~mask) | (data & mask); }

uint32_t wram_bank_r(address_space *space, offs_t w, uint32_t)
{
	pc98_state *s = state_of(space->machine);
	// w counts 32-bit words from the start of the window. The whole word is returned and the mask
	// is left unused.
	return s->ext_ram[s->wram_bank * 2048 + w];
}

void wram_bank_w(address_space *space, offs_t w, uint32_t data, uint32_t mask)
{
	pc98_state *s = state_of(space->machine);
	masked_store(s->ext_ram[s->wram_bank * 2048 + w], data, mask);
}

// A fixed view of the array that wram_bank_r also indexes, not separate storage: bank 4 starts at
// 4 * 2048 = 0x2000, so 80000 and C0000 then show the same word.
uint32_t wram_ide_r(address_space *space, offs_t w, uint32_t) { return state_of(space->machine)->ext_ram[0x2000 + w]; }

void wram_ide_w(address_space *space, offs_t w, uint32_t data, uint32_t mask)
{
	masked_store(state_of(space->machine)->ext_ram[0x2000 + w], data, mask);
}

uint32_t gfx_bitmap_ram_r(address_space *space, offs_t w, uint32_t)
{
	pc98_state *s = state_of(space->machine);
	// The window spans 0x6000 words, so the planes do not overlap; the last word of plane 1 is
	// 0xbfff.
	return s->gfx_bitmap_ram[s->gfx_plane * 0x6000 + w];
}

void gfx_bitmap_ram_w(address_space *space, offs_t w, uint32_t data, uint32_t mask)
{
	pc98_state *s = state_of(space->machine);
	masked_store(s->gfx_bitmap_ram[s->gfx_plane * 0x6000 + w], data, mask);
}

/* ----- devices ----- */

uint8_t ppi0_porta_r(running_device *, uint32_t) { return 0x73; }

uint8_t ppi0_portb_r(running_device *device, uint32_t)
{
	pc98_state *s = state_of(device->machine);
	// A read has a side effect: bit 0 flips each time, so successive reads alternate between 0xf8
	// and 0xf9 and a loop waiting for either level ends.
	s->toggle ^= 1;
	return uint8_t(s->toggle | 0xf8);
}

uint8_t ppi_zero_r(running_device *, uint32_t) { return 0; }
void ppi_ignore_w(running_device *, uint32_t, uint8_t) {}

uint8_t ppi1_porta_r(running_device *, uint32_t)
{
	std::printf("PPI2 Port A read\n");
	return 0;
}

uint8_t ppi1_portb_r(running_device *, uint32_t) { return 0xb4; }

uint8_t ppi1_portc_r(running_device *, uint32_t)
{
	std::printf("PPI2 Port C read\n");
	return 0;
}

// Three read handlers for ports A, B and C come first, then the three write handlers. Port writes
// to this 8255 are accepted and dropped.
const i8255a_interface pc98_ppi8255_0_interface = { DEVCB_HANDLER(ppi0_porta_r), DEVCB_HANDLER(ppi0_portb_r),
	                                                DEVCB_HANDLER(ppi_zero_r),   DEVCB_HANDLER(ppi_ignore_w),
	                                                DEVCB_HANDLER(ppi_ignore_w), DEVCB_HANDLER(ppi_ignore_w) };

const i8255a_interface pc98_ppi8255_1_interface = { DEVCB_HANDLER(ppi1_porta_r), DEVCB_HANDLER(ppi1_portb_r),
	                                                DEVCB_HANDLER(ppi1_portc_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// Only counter 0 has its output connected, as the timer interrupt on input 0 of the master 8259.
const pit8253_config pc98_pit8253_config = { { { 4000000, DEVCB_NULL, DEVCB_DEVICE_LINE("pic8259_master", pic8259_ir0_w) },
	                                           { 4000000, DEVCB_NULL, DEVCB_NULL },
	                                           { 4000000, DEVCB_NULL, DEVCB_NULL } } };

void pc98_dma_hrq(running_device *device, int state)
{
	pc98_state *s = state_of(device->machine);
	// The CPU is asked to halt before the 8237 gets its hold acknowledge, and both follow the same
	// state, so the release of the bus also lets the CPU run again.
	cpu_queue_input_line(s->maincpu, HALT_LINE, state ? ASSERT_LINE : CLEAR_LINE);
	i8237_hlda_w(device, state);
}

uint8_t pc98_dma_read_byte(running_device *device, uint32_t offset)
{
	// Transfers go through the CPU's program space, so DMA sees the same banked windows and
	// handlers as the CPU does. The offset is used as the 8237 gives it, with no page bits added.
	return memory_read_byte_32le(device_get_space(state_of(device->machine)->maincpu, ADDRESS_SPACE_PROGRAM), offset);
}

void pc98_dma_write_byte(running_device *device, uint32_t offset, uint8_t data)
{
	memory_write_byte_32le(device_get_space(state_of(device->machine)->maincpu, ADDRESS_SPACE_PROGRAM), offset, data);
}

const i8237_interface pc98_dma8237_1_config = {
	DEVCB_LINE(pc98_dma_hrq), DEVCB_NULL, DEVCB_HANDLER(pc98_dma_read_byte), DEVCB_HANDLER(pc98_dma_write_byte),
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }, { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};

void pc98_master_int_w(running_device *device, int state)
{
	cpu_queue_input_line(state_of(device->machine)->maincpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

const pic8259_interface pc98_pic8259_master_config = { DEVCB_LINE(pc98_master_int_w) };
const pic8259_interface pc98_pic8259_slave_config = { DEVCB_DEVICE_LINE("pic8259_master", pic8259_ir2_w) };

int32_t pc98_irq_ack(running_device *device, int32_t)
{
	pc98_state *s = state_of(device->machine);
	// The slave is asked first, and a zero from it is taken to mean that it has no vector to give;
	// only then is the master acknowledged. Vector 0 therefore cannot be delivered from the slave.
	const int vector = pic8259_acknowledge(s->pic_slave);
	return vector != 0 ? vector : pic8259_acknowledge(s->pic_master);
}

/* ----- start, reset and video ----- */

void pc98_machine_start(running_machine *machine)
{
	pc98_state *s = state_of(machine);
	// The tags must match those in pc98_machine_config; the handlers use these pointers without
	// looking the devices up again or testing them.
	s->maincpu = machine_find_device(machine, "maincpu");
	s->pic_master = machine_find_device(machine, "pic8259_master");
	s->pic_slave = machine_find_device(machine, "pic8259_slave");
	s->dma = machine_find_device(machine, "dma8237_1");
	s->pit = machine_find_device(machine, "pit8253");
	s->ppi0 = machine_find_device(machine, "ppi8255_0");
	s->ppi1 = machine_find_device(machine, "ppi8255_1");
	// the reset's bank, so that no access before it meets an unpointed bank
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "cpudata") + 0x20000);
	// Matches the pointer set just above, for the handlers that index by number.
	s->rom_bank = 1;
}

void pc98_machine_reset(running_machine *machine)
{
	pc98_state *s = state_of(machine);
	cpu_set_irq_ack_callback(s->maincpu, pc98_irq_ack);
	// The line and the gate are cleared together, so port 0xF2 reads 0x2f after a reset.
	cpu_queue_input_line(s->maincpu, 1, CLEAR_LINE);
	s->gate = 0;
	cpu_write_register(s->maincpu, CPUINFO_REGISTER + I386_EIP, 0x10fff0);
	// ems_sel_w may have left bank 0 selected, so the pointer is put back here, along with
	// rom_bank below.
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "cpudata") + 0x20000);
	s->wram_bank = 0;
	s->rom_bank = 1;
}

// Bit 0 of the index is blue, bit 1 red and bit 2 green, the order in which pc98_video_update
// assembles a colour from the attribute. The colour PROM argument is not used.
void pc98_palette_init(running_machine *machine, const uint8_t *)
{
	// black, blue, red, magenta, green, cyan, yellow, white
	for (uint32_t i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, i,
		                        0xff000000u | ((i & 2) ? 0xff0000u : 0) | ((i & 4) ? 0x00ff00u : 0) | ((i & 1) ? 0xffu : 0));
}

void pc98_video_start(running_machine *machine)
{
	pc98_state *s = state_of(machine);
	// The arrays come from the machine's resource pool, so the driver does not free them.
	s->gfx_bitmap_ram = resource_pool_alloc_array_clear<uint32_t>(machine, GFX_RAM_WORDS, __FILE__, __LINE__);
	s->ext_ram = resource_pool_alloc_array_clear<uint32_t>(machine, EXT_RAM_WORDS, __FILE__, __LINE__);
}

uint32_t pc98_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	pc98_state *s = state_of(screen->machine);
	const uint8_t *font = memory_region_base(screen->machine, "gfx1");
	const rectangle &visible = *video_screen_get_visible_area(screen);
	for (int r = 0; r < 25; r++)
		for (int cell = 0; cell < 80; cell++)
		{
			// A row is 80 cells of two bytes, with the attributes 0x2000 bytes after the codes:
			// row 1, cell 2 has its code at 160 + 4 = 164 (0xa4) and its attribute at 0x20a4. Only
			// the first byte of each pair is read.
			const int at = r * 160 + cell * 2;
			const uint8_t code = s->tvram[at], attr = s->tvram[0x2000 + at];
			// Attribute bits 7, 6 and 5 become green, red and blue, so 0x40 gives colour 2, red,
			// and 0xe0 gives 7, white.
			const uint16_t colour = uint16_t(((attr >> 7) & 1) * 4 + ((attr >> 6) & 1) * 2 + ((attr >> 5) & 1));
			// XOR with 7 complements both foreground and background: a red glyph (2) on black (0)
			// becomes cyan (5) on white (7).
			const uint16_t invert = (attr & 4) ? 7 : 0;
			for (int l = 0; l < 8; l++)
			{
				const int y = r * 8 + l;
				if (y >= visible.max_y || y < cliprect->min_y || y > cliprect->max_y)
					continue;
				const uint8_t bits = font[code * 8 + l];
				for (int p = 0; p < 8; p++)
				{
					const int x = cell * 8 + p;
					if (x >= visible.max_x || x < cliprect->min_x || x > cliprect->max_x)
						continue;
					*bitmap_addr16(bitmap, y, x) = uint16_t((((bits >> (7 - p)) & 1) ? colour : 0) ^ invert);
				}
			}
		}
	return 0;
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pc98_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0007ffff) AM_RAM
	AM_RANGE(0x00080000, 0x0009ffff) AM_READWRITE(wram_bank_r, wram_bank_w)
	AM_RANGE(0x000a0000, 0x000a3fff) AM_RAM AM_BASE_MEMBER(pc98_state, tvram)
	AM_RANGE(0x000a4000, 0x000a4fff) AM_RAM
	AM_RANGE(0x000a5000, 0x000a7fff) AM_RAM
	AM_RANGE(0x000a8000, 0x000bffff) AM_READWRITE(gfx_bitmap_ram_r, gfx_bitmap_ram_w)
	AM_RANGE(0x000c0000, 0x000dffff) AM_READWRITE(wram_ide_r, wram_ide_w)
	AM_RANGE(0x000e0000, 0x000fffff) AM_READ_BANK("bank1") AM_WRITE_BITS(rom_bank_w, 8, 0x0f)
	AM_RANGE(0xfffe0000, 0xffffffff) AM_READ_BITS(rom_top_r, 8, 0x0f) AM_WRITE_BITS(rom_bank_w, 8, 0x0f)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc98_io, ADDRESS_SPACE_IO, 32)
	AM_RANGE(0x0000, 0x001f) AM_READWRITE_BITS(port_00_r, port_00_w, 8, 0x0f)
	AM_RANGE(0x0030, 0x0037) AM_READWRITE_BITS(sys_port_r, sys_port_w, 8, 0x0f)
	AM_RANGE(0x0040, 0x0047) AM_READWRITE_BITS(sio_port_r, sio_port_w, 8, 0x0f)
	AM_RANGE(0x0060, 0x0063) AM_READWRITE_BITS(port_60_r, port_ignore_w, 8, 0x0f)
	AM_RANGE(0x0070, 0x007f) AM_READWRITE_BITS(port_70_r, port_70_w, 8, 0x0f)
	AM_RANGE(0x00a0, 0x00a3) AM_READWRITE_BITS(port_60_r, port_ignore_w, 8, 0x0f)
	AM_RANGE(0x00f0, 0x00ff) AM_READWRITE_BITS(port_f0_r, port_f0_w, 8, 0x0f)
	AM_RANGE(0x043c, 0x043f) AM_WRITE_BITS(ems_sel_w, 8, 0x0f)
	AM_RANGE(0x0460, 0x0463) AM_READWRITE_BITS(wram_sel_r, wram_sel_w, 8, 0x0f)
	AM_RANGE(0x7fd8, 0x7fdf) AM_READ_BITS(pc98_mouse_r, 8, 0x0f)
ADDRESS_MAP_END
// clang-format on

INPUT_PORTS_START(pc98)
	PORT_START("VBLANK")
	PORT_BIT(0x20, 0x00, VBLANK)
	PORT_BIT(0xdf, 0x00, UNUSED)
INPUT_PORTS_END

/* ----- machine configuration ----- */

static const gfx_layout pc98_chars_8x8 = { 8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                       { 0, 8, 16, 24, 32, 40, 48, 56 }, 64, nullptr, nullptr };
// The glyph count is whatever fits after the first 0x800 bytes: 0x4f800 / 16 = 0x4f80. It has to
// follow the size of the "gfx1" region if that changes.
static const gfx_layout pc98_chars_8x16 = { 8, 16, (0x50000 - 0x800) / 16, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                        { 0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120 },
	                                        128, nullptr, nullptr };
// The 256 glyphs of 8 bytes fill exactly 0x800 bytes, which is where the 8x16 set begins. The null
// entry ends the list.
static const gfx_decode_entry pc98_gfxdecode[] = { { "gfx1", 0x0000, &pc98_chars_8x8, 0, 8, 0, 0 },
	                                               { "gfx1", 0x0800, &pc98_chars_8x16, 0, 8, 0, 0 },
	                                               { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// Both records use this configuration, so a change here affects each of them. Device tags are
// repeated as strings in pc98_machine_start and in the 8253 and slave 8259 wiring, and must be
// renamed together. The 200 visible lines are the 25 text rows of 8 lines, and the vertical blank
// lasts 2500 microseconds.
MCONFIG_START(pc98_machine_config)
	MCONFIG_DRIVER_DATA(pc98_state::alloc)

	MCONFIG_CPU_ADD("maincpu", i386_get_info, 16000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc98_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc98_io)
	MCONFIG_MACHINE_START(pc98_machine_start)
	MCONFIG_MACHINE_RESET(pc98_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255_0", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pc98_ppi8255_0_interface)
	MCONFIG_DEVICE_ADD("ppi8255_1", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pc98_ppi8255_1_interface)
	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(pc98_pit8253_config)
	MCONFIG_DEVICE_ADD("dma8237_1", I8237, 4772726)
	MCONFIG_DEVICE_CONFIG(pc98_dma8237_1_config)
	MCONFIG_DEVICE_ADD("pic8259_master", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(pc98_pic8259_master_config)
	MCONFIG_DEVICE_ADD("pic8259_slave", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(pc98_pic8259_slave_config)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_GFXDECODE(pc98_gfxdecode)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(pc98_palette_init)
	MCONFIG_VIDEO_START(pc98_video_start)
	MCONFIG_VIDEO_UPDATE(pc98_video_update)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(pc9801)
	ROM_REGION(0x60000, "cpudata", ROMREGION_ERASEFF)
	ROM_LOAD("bios.rom", 0x08000, 0x18000, CRC(315d2703))
	ROM_LOAD("itf.rom", 0x38000, 0x08000, CRC(c1815325))
	ROM_REGION(0x100000, "memory", 0)
	ROM_LOAD("00000.rom", 0x00000, 0x8000, CRC(6e299128))
	ROM_LOAD("c0000.rom", 0xc0000, 0x8000, CRC(1b43eabd))
	ROM_LOAD("c8000.rom", 0xc8000, 0x8000, CRC(f2a262b0))
	ROM_LOAD("d0000.rom", 0xd0000, 0x8000, CRC(1b43eabd))
	ROM_LOAD("d8000.rom", 0xd8000, 0x8000, CRC(5dda57cc))
	ROM_LOAD("e8000.rom", 0xe8000, 0x8000, CRC(4e32081e))
	ROM_LOAD("f0000.rom", 0xf0000, 0x8000, CRC(4da85a6c))
	ROM_LOAD("f8000.rom", 0xf8000, 0x8000, CRC(2b1e45b1))
	ROM_REGION(0x10000, "soundcpu", 0)
	ROM_LOAD("sound.rom", 0x0000, 0x4000, CRC(80eabfde))
	ROM_REGION(0x50000, "gfx1", 0)
	ROM_LOAD("font.rom", 0x00000, 0x46800, BAD_DUMP CRC(da370e7a))
ROM_END

ROM_START(pc9821)
	ROM_REGION(0x60000, "cpudata", ROMREGION_ERASEFF)
	ROM_LOAD("bios.rom", 0x08000, 0x18000, CRC(34a19a59))
	ROM_LOAD("itf.rom", 0x38000, 0x08000, CRC(dd4c7bb8))
	ROM_REGION(0x10000, "soundcpu", 0)
	ROM_LOAD("sound.rom", 0x0000, 0x4000, CRC(a21ef796))
	ROM_REGION(0x50000, "gfx1", 0)
	ROM_LOAD("font.rom", 0x00000, 0x46800, BAD_DUMP CRC(a61c0649))
ROM_END

/* ----- system records ----- */

extern const game_driver driver_pc9801;
// The extern declaration is needed because a const object at namespace scope otherwise has
// internal linkage in C++, which would hide the record from other source files.
const game_driver driver_pc9801 = { "src/drux/drivers/pc98.cpp", "0", "pc9801", "PC-9801", "1981",
	                                "Nippon Electronic Company", pc98_machine_config, INPUT_PORTS_NAME(pc98), nullptr,
	                                ROM_NAME(pc9801), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_pc9821;
// Differs from the PC-9801 record only in its names, year and ROM set. That set has no "memory"
// region, so shared driver code must not rely on one.
const game_driver driver_pc9821 = { "src/drux/drivers/pc98.cpp", "0", "pc9821", "PC-9821 (98MATE)", "1993",
	                                "Nippon Electronic Company", pc98_machine_config, INPUT_PORTS_NAME(pc98), nullptr,
	                                ROM_NAME(pc9821), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
