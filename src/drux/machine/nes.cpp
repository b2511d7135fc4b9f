// nes.cpp - the NES machine: banking primitives and dispatch, controller
// ports, sprite DMA, cartridge and disk images, machine start and reset,
// palette and screen update.
#include "drux/machine/nes.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/flopimg.h"
#include "drux/image.h"
#include "drux/machine/nes_mmc.h"
#include "emu/cpuexec.h"
#include "emu/crsshair.h"
#include "emu/emucore.h"
#include "emu/hash.h"
#include "emu/machine/i2cmem.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/sound/nes_apu.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/video.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

/* ----- banking primitives ----- */

static const char *const prg_banks[4] = { "bank1", "bank2", "bank3", "bank4" };

// Points one of the four program windows at rom + offset, and keeps the
// offset for the save state.
static void prg_window(running_machine *machine, nes_state *state, int window, uint32_t offset)
{
	// The pointer goes stale when the region is remade or a state is loaded; nes_postload adds the
	// offset to the current base again.
	state->prg_offset[window] = int32_t(offset);
	memory_set_bankptr(machine, prg_banks[window], state->rom + offset);
}

// prg_chunks counts 16 KB units, so there are twice as many 8 KB banks. With 8 chunks the mask is
// 15, and bank 17 wraps to 1, region offset 0x12000. The AND works as a modulo as long as the
// chunk count is a power of two. Program data starts at 0x10000 in the region, above the 64 KB
// that holds the console's RAM at its start.
void prg_map_8k(running_machine *machine, int window, int bank)
{
	nes_state *state = nes_get_state(machine);
	bank &= 2 * state->prg_chunks - 1;
	prg_window(machine, state, window & 3, 0x10000 + uint32_t(bank) * 0x2000);
}

// Fills windows 0 and 1, CPU addresses 0x8000 to 0xbfff, with the two halves of one 16 KB bank. A
// cartridge of one chunk has mask 0, so every bank number shows the same chunk.
void prg_map_16k_low(running_machine *machine, int bank)
{
	nes_state *state = nes_get_state(machine);
	bank &= state->prg_chunks - 1;
	prg_window(machine, state, 0, 0x10000 + uint32_t(bank) * 0x4000);
	prg_window(machine, state, 1, 0x10000 + uint32_t(bank) * 0x4000 + 0x2000);
}

void prg_map_16k_high(running_machine *machine, int bank)
{
	nes_state *state = nes_get_state(machine);
	bank &= state->prg_chunks - 1;
	prg_window(machine, state, 2, 0x10000 + uint32_t(bank) * 0x4000);
	prg_window(machine, state, 3, 0x10000 + uint32_t(bank) * 0x4000 + 0x2000);
}

void prg_map_32k(running_machine *machine, int bank)
{
	nes_state *state = nes_get_state(machine);
	// One chunk makes the count 0, and the test below then gives mask 0 instead of -1. The four
	// windows still find 32 KB, because the iNES and UNIF loaders put a single chunk at both
	// 0x10000 and 0x14000.
	const int count = state->prg_chunks / 2;
	bank &= count > 0 ? count - 1 : 0;
	for (int i = 0; i < 4; i++)
		prg_window(machine, state, i, 0x10000 + uint32_t(bank) * 0x8000 + uint32_t(i) * 0x2000);
}

// Pages of the CHR selections: the ROM size's mask, and CHR RAM masked to
// its 16 KB (16 pages) whatever the ROM size says. A board that maps CHR
// ROM on a cartridge without any reads the empty 8 KB region.
static void chr_set_window(nes_state *state, int window, int page, int source)
{
	if (source == CHR_SOURCE_RAM)
		page &= 0x0f;
	else if (state->chr_chunks == 0)
		page &= 0x07;
	// chr_map holds the source and origin needed for saving and for the write test, while chr_read
	// holds the bare pointer the PPU reads through. Both have to change together, or direct reads
	// and the handlers would show different pages.
	chr_bank &w = state->chr_map[window & 7];
	w.source = source;
	w.origin = page * 0x400;
	w.access = (source == CHR_SOURCE_RAM ? state->vram : state->vrom) + w.origin;
	state->chr_read[window & 7] = w.access;
}

// Turns the count of 8 KB chunks into a mask in the caller's unit: 4 chunks in 1 KB pages give 8 *
// 4 - 1 = 31. Without CHR ROM the result is -1, which lets the bank through unchanged;
// chr_set_window then cuts the page to the 16 KB of RAM or the empty 8 KB region.
static inline int chr_mask(const nes_state *state, int units_per_chunk)
{
	return units_per_chunk * state->chr_chunks - 1;
}

void chr_map_8k(running_machine *machine, int bank, int source)
{
	nes_state *state = nes_get_state(machine);
	bank &= chr_mask(state, 1);
	for (int i = 0; i < 8; i++)
		chr_set_window(state, i, bank * 8 + i, source);
}

// Half 0 is the pattern table at 0x0000, half 1 the one at 0x1000. Half 1 with bank 3 puts pages
// 12 to 15 into windows 4 to 7.
void chr_map_4k(running_machine *machine, int half, int bank, int source)
{
	nes_state *state = nes_get_state(machine);
	bank &= chr_mask(state, 2);
	for (int i = 0; i < 4; i++)
		chr_set_window(state, (half & 1) * 4 + i, bank * 4 + i, source);
}

// The bank counts 2 KB units, so bank 5 shows pages 10 and 11 in two neighbouring windows.
void chr_map_2k(running_machine *machine, int first_window, int bank, int source)
{
	nes_state *state = nes_get_state(machine);
	bank &= chr_mask(state, 4);
	chr_set_window(state, first_window, bank * 2, source);
	chr_set_window(state, first_window + 1, bank * 2 + 1, source);
}

void chr_map_1k(running_machine *machine, int window, int bank, int source)
{
	nes_state *state = nes_get_state(machine);
	bank &= chr_mask(state, 8);
	chr_set_window(state, window, bank, source);
}

// Points one of the four 1 KB name tables at a page of the chosen memory. ROM and the fill page
// are made read-only whatever the caller asks, so that writes through nes_nt_w cannot change them.
// Banks are not masked here, so the caller must keep them inside the source.
void nt_map_page(running_machine *machine, int page, int source, int bank, int writable)
{
	nes_state *state = nes_get_state(machine);
	nt_bank &p = state->nt_page[page & 3];
	uint8_t *memory = nullptr;
	switch (source)
	{
		case NT_SOURCE_CIRAM:     memory = state->ciram; break;
		case NT_SOURCE_CHR_ROM:   memory = state->vrom; writable = 0; break;
		case NT_SOURCE_EXRAM:     memory = state->mmc5_vram; break;
		case NT_SOURCE_FILL:      memory = state->mmc5_fill; bank = 0; writable = 0; break;
		case NT_SOURCE_CART_RAM:  memory = state->extended_ntram; break;
	}
	p.source = source;
	p.writable = writable;
	// For an unknown source, or cartridge RAM that was not allocated, the old pointer and origin
	// stay, though the source and the writable flag are already the new ones.
	if (memory != nullptr)
	{
		p.origin = bank * 0x400;
		p.access = memory + p.origin;
	}
	state->nt_read[page & 3] = p.access;
}

void nt_set_mirroring(running_machine *machine, int mode)
{
	// Each row gives the CIRAM page behind the four name tables. Vertical mirroring is 0, 1, 0, 1:
	// the tables at 0x2000 and 0x2800 share page 0, those at 0x2400 and 0x2c00 page 1.
	static const int pages[4][4] = { { 0, 1, 0, 1 }, { 0, 0, 1, 1 }, { 1, 1, 1, 1 }, { 0, 0, 0, 0 } };
	int index;
	switch (mode)
	{
		case NT_MIRROR_VERTICAL:    index = 0; break;
		case NT_MIRROR_HORIZONTAL:  index = 1; break;
		case NT_MIRROR_SINGLE_HIGH: index = 2; break;
		case NT_MIRROR_SINGLE_LOW:  index = 3; break;
		// Four-screen mode also lands here and gets the horizontal layout until something maps
		// name-table memory of its own.
		default:
			logerror("Mapper set 4-screen mirroring without supplying external nametable memory!\n");
			index = 1;
			break;
	}
	for (int page = 0; page < 4; page++)
		nt_map_page(machine, page, NT_SOURCE_CIRAM, pages[index][page], 1);
}

/* ----- PPU space ----- */

uint8_t nes_chr_r(address_space *space, offs_t offset)
{
	// Bits 10 to 12 pick the window and the low ten bits the byte: 0x1234 is byte 0x234 of window
	// 4.
	return nes_get_state(space->machine)->chr_read[(offset >> 10) & 7][offset & 0x3ff];
}

void nes_chr_w(address_space *space, offs_t offset, uint8_t data)
{
	// Writes to a window that shows ROM are dropped, so the same handler serves boards with either
	// memory.
	chr_bank &w = nes_get_state(space->machine)->chr_map[(offset >> 10) & 7];
	if (w.source == CHR_SOURCE_RAM)
		w.access[offset & 0x3ff] = data;
}

uint8_t nes_nt_r(address_space *space, offs_t offset)
{
	nes_state *state = nes_get_state(space->machine);
	const nt_bank &p = state->nt_page[(offset & 0xc00) >> 10];
	// The fill page has no stored tiles: offsets 0x000 to 0x3bf give the tile register, the last
	// 64 bytes, where a name table keeps its attributes, the attribute register. Answering from
	// the registers shows a change of either at once.
	if (__builtin_expect(p.source == NT_SOURCE_FILL, 0))
		return uint8_t((offset & 0x3ff) > 0x3bf ? state->MMC5_floodattr : state->MMC5_floodtile);
	return p.access[offset & 0x3ff];
}

void nes_nt_w(address_space *space, offs_t offset, uint8_t data)
{
	// The mask makes addresses from 0x3000 repeat the tables from 0x2000, as the handler covers
	// both ranges.
	nt_bank &p = nes_get_state(space->machine)->nt_page[(offset & 0xc00) >> 10];
	if (p.writable && p.access != nullptr)
		p.access[offset & 0x3ff] = data;
}

/* ----- CPU dispatch ----- */

uint8_t nes_low_mapper_r(address_space *space, offs_t offset)
{
	nes_state *state = nes_get_state(space->machine);
	if (state->mmc_read_low != nullptr)
		return state->mmc_read_low(space, offset);
	logerror("low mapper area read, addr: %04x\n", offset + 0x4100);
	return 0;
}

void nes_low_mapper_w(address_space *space, offs_t offset, uint8_t data)
{
	nes_state *state = nes_get_state(space->machine);
	if (state->mmc_write_low != nullptr)
		state->mmc_write_low(space, offset, data);
	else
		logerror("Unimplemented LOW mapper write, offset: %04x, data: %02x\n", offset, data);
}

void nes_mid_mapper_w(address_space *space, offs_t offset, uint8_t data)
{
	// A board's own handler comes first and must then store into the RAM itself if it wants to.
	// Without one, the 8 KB at 0x6000 accept writes while mid_ram_enable is set, which each reset
	// does before the board setup.
	nes_state *state = nes_get_state(space->machine);
	if (state->mmc_write_mid != nullptr)
		state->mmc_write_mid(space, offset, data);
	else if (state->mid_ram_enable)
		state->mid_ram[offset & 0x1fff] = data;
	else
		logerror("Unimplemented MID mapper write, offset: %04x, data: %02x\n", offset, data);
}

void nes_mapper_w(address_space *space, offs_t offset, uint8_t data)
{
	nes_state *state = nes_get_state(space->machine);
	if (state->mmc_write != nullptr)
		state->mmc_write(space, offset, data);
	else
		logerror("Unimplemented mapper write, offset: %04x, data: %02x\n", offset, data);
}

/* ----- controllers ----- */

static void lightgun_tick(running_machine *machine, void *, int32_t)
{
	// Each nibble of the selection names the device on one port. A gun is number 2 on the first
	// port and 3 on the second, and just those get a crosshair; null takes it off the screen.
	const uint32_t cfg = input_port_read_by_tag_or_default(machine, "CTRLSEL", 0x0011);
	crosshair_set_screen(machine, 0, (cfg & 0x000f) == 0x0002 ? CROSSHAIR_SCREEN_ALL : nullptr);
	crosshair_set_screen(machine, 1, (cfg & 0x00f0) == 0x0030 ? CROSSHAIR_SCREEN_ALL : nullptr);
}

static void nes_read_port_device(running_machine *machine, nes_input *port, int device, int pad, bool gun, bool paddle)
{
	static const char *const pads[4] = { "PAD1", "PAD2", "PAD3", "PAD4" };
	// Cleared first, so that an empty port or a device this port does not support reads as zeros.
	port->serial_bits = port->gun_x = port->gun_y = 0;
	switch (device)
	{
		case 1:
			port->serial_bits = int32_t(input_port_read_by_tag_or_default(machine, pads[pad], 0));
			break;
		case 2:
		case 3:
			if (gun)
			{
				// Device 2 takes the first row and device 3 the second, whichever of the two gun
				// ports asks. A missing position input falls back to 0x80.
				static const char *const guns[2][3] = { { "ZAPPER1_T", "ZAPPER1_X", "ZAPPER1_Y" },
					                                    { "ZAPPER2_T", "ZAPPER2_X", "ZAPPER2_Y" } };
				const char *const *t = guns[device - 2];
				port->serial_bits = int32_t(input_port_read_by_tag_or_default(machine, t[0], 0));
				port->gun_x = int32_t(input_port_read_by_tag_or_default(machine, t[1], 0x80));
				port->gun_y = int32_t(input_port_read_by_tag_or_default(machine, t[2], 0x80));
			}
			break;
		case 4:
			// The position is shifted by 0x52 within a byte and then inverted: the default 0x7f
			// becomes 0xd1 and then 0x2e. Just the second port is called with paddle set.
			if (paddle)
				port->serial_bits =
				    int32_t(((input_port_read_by_tag_or_default(machine, "PADDLE", 0x7f) + 0x52) & 0xff) ^ 0xff);
			break;
		default:
			break;
	}
}

void nes_IN0_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	nes_state *state = nes_get_state(machine);
	// The work is done when the strobe bit is written as 0. The inputs are sampled once at that
	// moment and shifted out by later reads, so a button that changes halfway through does not
	// disturb the sequence.
	if (data & 1)
		return;
	state->ctrl_port[0].read_count = state->ctrl_port[1].read_count = 0;
	if (state->lightgun_timer != nullptr)
		timer_arm_once(state->lightgun_timer, attotime_zero, 0);
	const uint32_t cfg = input_port_read_by_tag_or_default(machine, "CTRLSEL", 0x0011);
	nes_read_port_device(machine, &state->ctrl_port[0], cfg & 0xf, 0, true, false);
	nes_read_port_device(machine, &state->ctrl_port[1], (cfg >> 4) & 0xf, 1, true, true);
	nes_read_port_device(machine, &state->ctrl_port[2], (cfg >> 8) & 0xf, 2, false, false);
	nes_read_port_device(machine, &state->ctrl_port[3], (cfg >> 12) & 0xf, 3, false, false);
	// The third pad's bits follow the first pad's from bit 8 up, and bit 19 is set as a marker,
	// seen on the twentieth read. The second port does the same with the fourth pad and bit 18.
	// Ports 2 and 3 must therefore be sampled before this step.
	if (cfg & 0x0f00)
		state->ctrl_port[0].serial_bits |= 0x80000 | (state->ctrl_port[2].serial_bits << 8);
	if (cfg & 0xf000)
		state->ctrl_port[1].serial_bits |= 0x40000 | (state->ctrl_port[3].serial_bits << 8);
}

// One serial read: past the last bit (32 reads and more) the line reads 0.
static uint8_t serial_read(nes_state *state, nes_input &port, bool gun)
{
	// Unsigned, so that the shift brings in zeros even if bit 31 is set.
	const uint32_t bits = uint32_t(port.serial_bits);
	uint8_t value = 0x40;
	if (port.read_count < 32)
		value |= uint8_t((bits >> port.read_count) & 1);
	if (gun)
	{
		// Looks at the pixel drawn at the gun's position. Four pens count as bright and leave bit
		// 3 clear; any other sets it, so 0 in bit 3 means that light was seen. The trigger, bit 0
		// of the sampled word, is returned in bit 4.
		const int pen = ppu2c0x_pixel_at(state->ppu, port.gun_x, port.gun_y);
		const int base = ppu2c0x_pen_base(state->ppu);
		if (pen != base + 0x20 && pen != base + 0x30 && pen != base + 0x33 && pen != base + 0x34)
			value |= 0x08;
		value |= uint8_t((bits & 1) << 4);
	}
	// The count stops at 32, which keeps the shift above defined and the value inside the range
	// required of a saved state.
	if (port.read_count < 32)
		port.read_count++;
	return value;
}

uint8_t nes_IN0_r(address_space *space, offs_t)
{
	nes_state *state = nes_get_state(space->machine);
	const uint32_t cfg = input_port_read_by_tag_or_default(space->machine, "CTRLSEL", 0x0011);
	return serial_read(state, state->ctrl_port[0], (cfg & 0x000f) == 0x0002);
}

uint8_t nes_IN1_r(address_space *space, offs_t)
{
	nes_state *state = nes_get_state(space->machine);
	const uint32_t cfg = input_port_read_by_tag_or_default(space->machine, "CTRLSEL", 0x0011);
	nes_input &port = state->ctrl_port[1];
	uint8_t value = serial_read(state, port, (cfg & 0x00f0) == 0x0030);
	// the paddle's bit 3 comes from the light-gun word, which it leaves at 0
	if ((cfg & 0x00f0) == 0x0040)
		value |= uint8_t((port.gun_x & 1) << 3);
	return value;
}

void nes_vh_sprite_dma_w(address_space *space, offs_t, uint8_t data)
{
	ppu2c0x_spriteram_copy(space, nes_get_state(space->machine)->ppu, data);
}

uint8_t psg_4015_r(running_device *device, offs_t) { return nes_psg_r(device, 0x15); }
void psg_4015_w(running_device *device, offs_t, uint8_t data) { nes_psg_w(device, 0x15, data); }
void psg_4017_w(running_device *device, offs_t, uint8_t data) { nes_psg_w(device, 0x17, data); }

/* ----- the disk system's RAM adapter ----- */

// A side beyond the image's (none loaded, or unloaded while running)
// reads as ejected.
static inline bool fds_inserted(const nes_state *state)
{
	return state->fds_data != nullptr && state->fds_current_side != 0 && state->fds_current_side <= state->fds_sides;
}

uint8_t nes_fds_r(address_space *space, offs_t offset)
{
	nes_state *state = nes_get_state(space->machine);
	switch (offset)
	{
		case 0x00:
		{
			// The old value is returned and bit 0, the timer's interrupt flag, is cleared, so
			// reading the status acknowledges the timer.
			const uint8_t value = state->fds_status0;
			state->fds_status0 &= ~1;
			return value;
		}
		case 0x01:
		{
			if (!fds_inserted(state))
				return 0;
			// the head runs on past either end of the side, where it reads 0
			const int32_t head = state->fds_head_position;
			// The head moves on even where the read gives 0, and stops at the largest value
			// instead of overflowing. It can be negative because nes_fds_w steps it back by two.
			if (head < INT32_MAX)
				state->fds_head_position = head + 1;
			if (head < 0 || head >= FDS_SIDE_BYTES)
				return 0;
			// Sides are numbered from 1 and stored one after another, so side 2 starts one side
			// length into the data.
			return state->fds_data[size_t(state->fds_current_side - 1) * FDS_SIDE_BYTES + size_t(head)];
		}
		case 0x02:
		{
			if (state->fds_data == nullptr)
				return 1;
			// Returns 1 while no disk is ready. A change of side is first reported as 1 for 50
			// reads, so the program notices the swap even if one disk replaces another directly.
			// The fiftieth read records the new side and still returns 1; the next returns 0 if a
			// side is in.
			const int side = fds_inserted(state) ? state->fds_current_side : 0;
			if (side == state->fds_last_side)
				return side == 0 ? 1 : 0;
			if (++state->fds_count >= 50)
			{
				state->fds_last_side = side;
				state->fds_count = 0;
			}
			return 1;
		}
		case 0x03:
			return 0x80;
		default:
			return 0;
	}
}

void nes_fds_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	nes_state *state = nes_get_state(machine);
	switch (offset)
	{
		// Registers 0 and 1 set the low and high byte of the latch without touching the running
		// count. Register 2 copies the latch into the count, so the program has to write the latch
		// first.
		case 0x00:
			state->IRQ_count_latch = uint16_t((state->IRQ_count_latch & 0xff00) | data);
			break;
		case 0x01:
			state->IRQ_count_latch = uint16_t((state->IRQ_count_latch & 0x00ff) | (data << 8));
			break;
		case 0x02:
			state->IRQ_enable = data;
			state->IRQ_count = state->IRQ_count_latch;
			break;
		case 0x05:
			state->fds_motor_on = data & 0x01;
			if (data & 0x02)
				state->fds_head_position = 0;
			state->fds_read_mode = data & 0x04;
			nt_set_mirroring(machine, (data & 0x08) ? NT_MIRROR_HORIZONTAL : NT_MIRROR_VERTICAL);
			// Acts when bit 6 falls, which needs the previous register value; fds_write_reg is
			// therefore stored after this test. Two bytes are taken back from the head, stopping
			// at the smallest value.
			if (!(data & 0x40) && (state->fds_write_reg & 0x40))
				state->fds_head_position =
				    state->fds_head_position > INT32_MIN + 1 ? state->fds_head_position - 2 : INT32_MIN;
			state->IRQ_enable_latch = data & 0x80;
			state->fds_write_reg = data;
			break;
		default:
			break;
	}
}

// The adapter's timer counts 114 cycles a scanline; the disk-transfer
// interrupt repeats every line while $4025 bit 7 is set.
void nes_fds_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	// With bit 7 of the control register set, the transfer interrupt is raised on every call,
	// independently of the timer below.
	if (state->IRQ_enable_latch)
		cpu_queue_input_line(state->maincpu, 0, HOLD_LINE);
	if (state->IRQ_enable)
	{
		// Tested before subtracting, so the unsigned count cannot wrap. A latch of 300 goes to 186
		// and 72, and the third call fires. The timer then disables itself and leaves status bit 0
		// set until the program reads it.
		if (state->IRQ_count <= 114)
		{
			cpu_queue_input_line(state->maincpu, 0, HOLD_LINE);
			state->fds_status0 |= 1;
			state->IRQ_enable = 0;
		}
		else
			state->IRQ_count = uint16_t(state->IRQ_count - 114);
	}
}

void nes_ppu_nmi_hook(running_device *device, int *)
{
	cpu_queue_input_line(nes_get_state(device->machine)->maincpu, NMI_LINE, PULSE_LINE);
}

static int nes_vram_passthrough(running_device *, int, int data) { return data; }

static void nes_irq_callback(running_machine *machine, void *, int32_t)
{
	nes_state *state = nes_get_state(machine);
	cpu_queue_input_line(state->maincpu, 0, HOLD_LINE);
	// The timer is switched off after firing, so whoever uses it must arm or enable it for each
	// interrupt.
	timer_set_enabled(state->irq_timer, 0);
}

/* ----- cartridge images ----- */

static void nes_regions(running_machine *machine, nes_state *state)
{
	// These are cached base pointers. Any release or allocation of a region makes them stale, so
	// the loaders call this after remaking the regions and before copying data.
	state->rom = memory_region_base(machine, "maincpu");
	state->vrom = memory_region_base(machine, "gfx1");
	state->vram = memory_region_base(machine, "gfx2");
	state->wram = memory_region_base(machine, "user1");
	state->ciram = memory_region_base(machine, "gfx3");
}

static void nes_make_regions(running_machine *machine, nes_state *state)
{
	memory_region_release(machine, "maincpu");
	// Four of the five extra chunks are the 64 KB below the program data; the fifth leaves room
	// for the second copy of a single chunk. One chunk gives 6 * 0x4000 = 0x18000 bytes, which
	// ends right after the copy at 0x14000.
	memory_region_alloc(machine, "maincpu", uint32_t(state->prg_chunks + 5) * 0x4000, 0);
	// without CHR ROM the erased 8 KB region stays for boards that map ROM
	if (state->chr_chunks != 0)
	{
		memory_region_release(machine, "gfx1");
		memory_region_alloc(machine, "gfx1", uint32_t(state->chr_chunks) * 0x2000, 0);
	}
	nes_regions(machine, state);
	// a UNIF image may fill less than its board's size: the rest reads 0
	std::memset(state->rom, 0, memory_region_size(machine, "maincpu"));
	if (state->chr_chunks != 0)
		std::memset(state->vrom, 0, memory_region_size(machine, "gfx1"));
}

static int refuse(running_device *image, const char *message)
{
	// Returns 1, the loaders' failure code, so that a caller can log, record the error and leave
	// in one statement.
	logerror("%s\n", message);
	image_set_error(image, IMAGE_ERROR_UNSUPPORTED, message);
	return 1;
}

static int refuse_board_size(running_device *image, const char *what, const char *board)
{
	char text[96];
	std::snprintf(text, sizeof(text), "%s chunks larger than expected by board %s!", what, board);
	return refuse(image, text);
}

// The loaded image's board must be built.
static int check_board(running_device *image, nes_state *state)
{
	char text[128];
	// Format 1 finds its board by mapper number, format 2 by name. A board that is listed but not
	// built is refused like an unknown one. Both file loaders call this before nes_make_regions,
	// so a refusal here leaves the old regions in place.
	if (state->format == 1)
	{
		const nes_mmc *entry = nes_mapper_lookup(state->mapper);
		if (entry == nullptr || !entry->built)
		{
			std::snprintf(text, sizeof(text), "Mapper %d is not yet supported", state->mapper);
			return refuse(image, text);
		}
		return 0;
	}
	const nes_mmc *entry = nes_unif_handlers(nes_unif_board_lookup(state->board.c_str()));
	if (entry == nullptr || !entry->built)
	{
		std::snprintf(text, sizeof(text), "Board %s is not yet supported", state->board.c_str());
		return refuse(image, text);
	}
	return 0;
}

static bool read_exact(running_device *image, void *buffer, uint32_t length)
{
	return image_file_read(image, buffer, length) == length;
}

static int nes_load_ines(running_device *image, nes_state *state, uint64_t length)
{
	running_machine *machine = image->machine;
	state->format = 1;
	uint8_t header[16];
	image_file_seek(image, 0, SEEK_SET);
	if (length < 16 || !read_exact(image, header, 16))
		return refuse(image, "The iNES header is incomplete");

	int flags;
	const char *extra = image_extrainfo(image);
	int info[4];
	bool override = false;
	if (extra != nullptr && extra[0] != '\0')
	{
		// The four numbers are mapper, flags, PRG chunks and CHR chunks, and they replace the
		// header's fields as a set. With fewer than four parsed, the header is used. The upper
		// nibble of the flags becomes the board variant, which the header path does not set.
		if (std::sscanf(extra, "%d %d %d %d", &info[0], &info[1], &info[2], &info[3]) == 4)
		{
			logerror("NES.HSI info: %d %d %d %d\n", info[0], info[1], info[2], info[3]);
			override = true;
		}
		else
			logerror("NES: [%s], Invalid mapinfo found\n", extra);
	}
	else
		logerror("NES: No extrainfo found\n");

	if (override)
	{
		state->mapper = uint16_t(info[0]);
		flags = info[1] & 0x0f;
		state->board_variant = uint8_t(info[1] & 0xf0);
		state->prg_chunks = uint16_t(info[2]);
		state->chr_chunks = uint16_t(info[3]);
	}
	else
	{
		state->prg_chunks = header[4];
		state->chr_chunks = header[5];
		// The mapper's low nibble is the upper half of byte 6 and its high nibble that of byte 7:
		// 0x12 and 0x40 give 0x41, mapper 65. The lower half of byte 6 holds the flags.
		state->mapper = uint16_t((header[6] >> 4) | (header[7] & 0xf0));
		flags = header[6] & 0x0f;
		for (int i = 0; i < 4; i++)
		{
			logerror("%02x ", header[8 + i]);
			if (header[8 + i] != 0)
				logerror("(skank: %d)", i);
		}
		logerror("\n");
	}
	// Each field keeps its masked bit rather than 0 or 1: battery is 2 and trainer 4 when set.
	// Test them for nonzero, not for equality with 1.
	state->hard_mirroring = uint8_t(flags & 1);
	state->battery = uint8_t(flags & 2);
	state->trainer = uint8_t(flags & 4);
	state->four_screen_vram = uint8_t(flags & 8);
	if (state->battery)
		logerror("-- Battery found\n");
	if (state->trainer)
		logerror("-- Trainer found\n");
	if (state->four_screen_vram)
		logerror("-- 4-screen VRAM\n");

	if (state->prg_chunks == 0)
		return refuse(image, "The iNES header gives no PRG banks");
	// The sizes are checked against the file before any region is released. Two PRG chunks and one
	// CHR chunk without a trainer need 16 + 32768 + 8192 = 40976 bytes; a longer file is accepted
	// and its tail ignored.
	const uint64_t prg = uint64_t(state->prg_chunks) * 0x4000, chr = uint64_t(state->chr_chunks) * 0x2000;
	if (16 + (state->trainer ? 512 : 0) + prg + chr > length)
		return refuse(image, "The image is shorter than its header says");
	if (check_board(image, state))
		return 1;

	nes_make_regions(machine, state);
	// The reads below run on from here without seeking, so their order has to be that of the file:
	// trainer, program, characters. The trainer lands 0x1000 into the work RAM, which the CPU sees
	// at 0x7000.
	image_file_seek(image, 16, SEEK_SET);
	if (state->trainer && !read_exact(image, state->wram + 0x1000, 512))
		return refuse(image, "The trainer is incomplete");
	if (state->prg_chunks == 1)
	{
		// A single chunk is read into the upper half and copied to the lower one, so that 0x8000
		// and 0xc000 show the same 16 KB and the vectors at the top are found.
		if (!read_exact(image, state->rom + 0x14000, 0x4000))
			return refuse(image, "The program data is incomplete");
		std::memcpy(state->rom + 0x10000, state->rom + 0x14000, 0x4000);
	}
	else if (!read_exact(image, state->rom + 0x10000, uint32_t(prg)))
		return refuse(image, "The program data is incomplete");
	logerror("**\n");
	logerror("Mapper: %d\n", state->mapper);
	logerror("PRG chunks: %02x, size: %06x\n", state->prg_chunks, unsigned(prg));
	if (state->chr_chunks != 0)
	{
		if (!read_exact(image, state->vrom, uint32_t(chr)))
			return refuse(image, "The character data is incomplete");
		if (state->mapper == 2)
			logerror("Warning: VROM has been found in VRAM-based mapper. Either the mapper is set wrong or the ROM "
			         "image is incorrect.\n");
	}
	logerror("CHR chunks: %02x, size: %06x\n", state->chr_chunks, unsigned(chr));
	logerror("**\n");
	// Loaded into a holding array; nes_start_machine copies it into the RAM at 0x6000 once that is
	// set up.
	if (state->battery)
		image_battery_load(image, state->battery_data, sizeof(state->battery_data), 0);
	return 0;
}

static uint32_t le32(const uint8_t *p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// Loads in two passes over the chunks. The first looks for the board name, because the board table
// gives the sizes of the regions and the name need not come first; the second copies the PRG and
// CHR data in file order. Every refusal of the first pass happens before the old regions are
// released.
static int nes_load_unif(running_device *image, nes_state *state, uint64_t length)
{
	running_machine *machine = image->machine;
	state->format = 2;
	uint8_t header[8];
	image_file_seek(image, 0, SEEK_SET);
	if (length < 8 || !read_exact(image, header, 8))
		return refuse(image, "The UNIF header is incomplete");
	logerror("UNIF file found, version %d\n", int(le32(header + 4)));
	if (length <= 32)
	{
		logerror("%s only contains the UNIF header and no data.\n", image_filename(image));
		return refuse(image, "The UNIF file holds its header and no data");
	}

	// every chunk must lie inside the file
	auto chunk_at = [&](uint64_t offset, uint8_t id[4], uint32_t &n) {
		uint8_t head[8];
		// The offset is 64 bits wide, so adding a chunk length near 4 GB cannot wrap and pass the
		// test. On success the file stands at the chunk's first data byte, which the reads in both
		// passes rely on.
		if (offset + 8 > length)
			return false;
		image_file_seek(image, int64_t(offset), SEEK_SET);
		if (!read_exact(image, head, 8))
			return false;
		std::memcpy(id, head, 4);
		n = le32(head + 4);
		return offset + 8 + n <= length;
	};

	const unif_board *board = nullptr;
	uint64_t offset = 32;
	while (offset < length && board == nullptr)
	{
		uint8_t id[4];
		uint32_t n;
		if (!chunk_at(offset, id, n))
			return refuse(image, "A UNIF chunk reaches past the end of the file");
		if (std::memcmp(id, "MAPR", 4) == 0)
		{
			logerror("[MAPR] chunk found: ");
			char name[33];
			// One byte more than the longest name accepted, and all zero, so a name of 32 bytes is
			// still terminated. A longer chunk is not read at all.
			std::memset(name, 0, sizeof(name));
			if (n <= 32 && !read_exact(image, name, n))
				return refuse(image, "The UNIF board name is incomplete");
			logerror("%s\n", name);
			board = nes_unif_board_lookup(name);
			if (board == nullptr)
			{
				char text[64];
				std::snprintf(text, sizeof(text), "Unsupported UNIF board %s.", name);
				return refuse(image, text);
			}
		}
		else
		{
			logerror("Skip this chunk. We need a [MAPR] chunk before anything else.\n");
			offset += 8 + uint64_t(n);
		}
	}
	if (board == nullptr)
		return refuse(image, "UNIF should have a [MAPR] chunk to work. Check if your image has been corrupted");

	state->mapper = 0;
	state->board = board->name;
	state->prg_chunks = uint16_t(board->prg_chunks);
	state->chr_chunks = uint16_t(board->chr_chunks);
	state->battery = uint8_t(board->battery);
	if (check_board(image, state))
		return 1;
	nes_make_regions(machine, state);
	// Signed, so that a chunk larger than the space left shows up as a negative rest. The test
	// comes before the read in both branches, which keeps the data inside the region.
	int64_t prg_left = int64_t(state->prg_chunks) * 0x4000, chr_left = int64_t(state->chr_chunks) * 0x2000;
	uint32_t prg_loaded = 0, chr_loaded = 0;

	static const char *const skipped[] = { "READ", "NAME", "WRTR", "TVCI", "DINF", "CTRL", "BATR", "VROR", "MIRR" };
	offset = 32;
	while (offset < length)
	{
		uint8_t id[4];
		uint32_t n;
		if (!chunk_at(offset, id, n))
			return refuse(image, "A UNIF chunk reaches past the end of the file");
		const uint64_t next = offset + 8 + uint64_t(n);
		if (std::memcmp(id, "MAPR", 4) == 0)
			logerror("[MAPR] chunk found (in the 2nd run). Already loaded.\n");
		else if (std::memcmp(id, "PRG", 3) == 0)
		{
			logerror("[PRG%c] chunk found. ", id[3]);
			logerror("It consists of %d 16K-blocks.\n", int(n >> 14));
			prg_left -= n;
			if (prg_left < 0)
				return refuse_board_size(image, "PRG", board->name);
			// A board of one chunk gets its data at both halves of the 32 KB, as in the iNES
			// loader.
			if (state->prg_chunks == 1)
			{
				if (!read_exact(image, state->rom + 0x14000, n))
					return refuse(image, "A UNIF PRG chunk is incomplete");
				std::memcpy(state->rom + 0x10000, state->rom + 0x14000, n);
			}
			else if (!read_exact(image, state->rom + 0x10000 + prg_loaded, n))
				return refuse(image, "A UNIF PRG chunk is incomplete");
			prg_loaded += n;
		}
		else if (std::memcmp(id, "CHR", 3) == 0)
		{
			logerror("[CHR%c] chunk found. ", id[3]);
			logerror("It consists of %d 8K-blocks.\n", int(n >> 13));
			chr_left -= n;
			if (chr_left < 0)
				return refuse_board_size(image, "CHR", board->name);
			// Successive chunks are placed one behind the other in file order; the digit in the id
			// is logged but does not choose the place.
			if (!read_exact(image, state->vrom + chr_loaded, n))
				return refuse(image, "A UNIF CHR chunk is incomplete");
			chr_loaded += n;
		}
		else
		{
			bool known = false;
			for (const char *name : skipped)
				if (std::memcmp(id, name, 4) == 0)
				{
					logerror("[%s] chunk found. No support yet.\n", name);
					known = true;
				}
			if (!known && (std::memcmp(id, "PCK", 3) == 0 || std::memcmp(id, "CCK", 3) == 0))
			{
				logerror("[%.3s%c] chunk found. No support yet.\n", reinterpret_cast<const char *>(id), id[3]);
				known = true;
			}
			// An id in neither list ends the pass. What was loaded before it stays, and the load
			// still succeeds.
			if (!known)
			{
				std::printf("Unsupported UNIF chunk. Please report the problem to the DRUX developers.\n");
				break;
			}
		}
		offset = next;
	}
	logerror("UNIF support is only very preliminary.\n");
	return 0;
}

static int nes_load_software(running_device *image, nes_state *state)
{
	running_machine *machine = image->machine;
	const uint32_t prg = image_software_region_length(image, "prg");
	const uint32_t chr = image_software_region_length(image, "chr");
	// a part that the console cannot run is refused; the slot's image before
	// it stays
	if (prg == 0)
		return refuse(image, "No PRG entry for this software! Please check if the xml list got corrupted");
	if (prg < 0x4000)
		return refuse(image, "PRG entry is too small! Please check if the xml list got corrupted");
	// The counts come from the region lengths: 0x8000 bytes of PRG are 2 chunks and 0x2000 bytes
	// of CHR are 1. The shift drops a partial chunk from the count, though the copy below takes
	// the full length.
	state->prg_chunks = uint16_t(prg >> 14);
	state->chr_chunks = uint16_t(chr >> 13);
	memory_region_release(machine, "maincpu");
	memory_region_release(machine, "gfx1");
	memory_region_alloc(machine, "maincpu", prg + 0x10000, 0);
	if (chr != 0)
		memory_region_alloc(machine, "gfx1", chr, 0);
	nes_regions(machine, state);
	std::memcpy(state->rom + 0x10000, image_software_region_base(image, "prg"), prg);
	if (chr != 0)
		std::memcpy(state->vrom, image_software_region_base(image, "chr"), chr);
	// Format 2 makes the later steps look the board up by name, here the one from the software
	// list, so the mapper number is unused.
	state->format = 2;
	state->mapper = 0;
	state->battery = 0;
	const char *feature = image_get_feature(image);
	state->board = feature != nullptr ? feature : "";
	return 0;
}

static int nes_cart_load_image(running_device *image, nes_state *state);
static void nes_postload(running_machine *machine, void *);

// The 2 KB of RAM and its three mirrors, each a bank over the start of the
// "maincpu" region.
static const char *const ram_banks[4] = { "bank10", "bank11", "bank12", "bank13" };

// A load while the machine runs (the image a refused load replaced, loaded
// again) remakes the regions the banks point into: the RAM is kept and the
// banks follow the new regions, each PRG bank held inside them.
int nes_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	nes_state *state = nes_get_state(machine);
	const bool running = machine_get_phase(machine) == MACHINE_PHASE_RUNNING && state->rom != nullptr;
	uint8_t ram[0x800];
	// The console's RAM is the first 2 KB of the "maincpu" region, which the loaders release, so
	// it has to be saved on the stack before the load.
	if (running)
		std::memcpy(ram, state->rom, sizeof(ram));
	const int result = nes_cart_load_image(image, state);
	// Done whatever the result, since a load can fail after it has remade the regions, and the
	// banks would then point into released memory.
	if (running)
	{
		nes_regions(machine, state);
		std::memcpy(state->rom, ram, sizeof(ram));
		for (const char *bank : ram_banks)
			memory_set_bankptr(machine, bank, state->rom);
		// An offset whose 8 KB no longer fit the new region falls back to the first program bank
		// at 0x10000, or to 0 if the region ends before 0x12000.
		const uint32_t size = memory_region_size(machine, "maincpu");
		for (int32_t &offset : state->prg_offset)
			if (offset < 0 || uint64_t(offset) + 0x2000 > size)
				offset = size >= 0x12000 ? 0x10000 : 0;
		nes_postload(machine, nullptr);
	}
	return result;
}

static int nes_cart_load_image(running_device *image, nes_state *state)
{
	// Cleared because the entry belongs to the previous image; nes_start_machine looks up the new
	// one. A software list entry has no file header, so it is handled before the magic is read.
	state->board_entry = nullptr;
	if (image_software_entry(image) != nullptr)
		return nes_load_software(image, state);
	const uint64_t length = image_file_length(image);
	uint8_t magic[4] = { 0, 0, 0, 0 };
	image_file_seek(image, 0, SEEK_SET);
	if (length >= 4 && read_exact(image, magic, 4))
	{
		if (std::memcmp(magic, "NES", 3) == 0)
			return nes_load_ines(image, state, length);
		if (std::memcmp(magic, "UNIF", 4) == 0)
			return nes_load_unif(image, state, length);
	}
	logerror("%s is NOT a file in either iNES or UNIF format.\n", image_filename(image));
	return refuse(image, "Bad header: neither an iNES nor a UNIF file");
}

void nes_cart_partial_hash(char *dest, const unsigned char *data, unsigned long length, unsigned int functions)
{
	// The first 16 bytes are the iNES header and are left out, so two dumps that differ just in
	// their headers hash alike. An image with nothing behind the header leaves dest as it was, and
	// a functions value of 0 asks for all hashes.
	if (length <= 16)
		return;
	hash_data_compute(dest, data + 16, uint32_t(length - 16), functions != 0 ? functions : HASHFN_ALL);
}

/* ----- disk images ----- */

static floppy_error fds_dsk_vote(floppy_image *floppy, const floppy_format *, int *vote)
{
	const uint64_t size = floppy_image_size(floppy);
	uint8_t magic[3] = { 0, 0, 0 };
	if (size >= 3)
		floppy_image_read(floppy, magic, 0, 3);
	// One, two and four sides of 65500 bytes are recognized, with or without 16 bytes in front: 2
	// * 65500 = 131000, or 131016. The longer sizes count just when the file starts with the
	// letters FDS.
	const bool header = std::memcmp(magic, "FDS", 3) == 0;
	*vote = ((size == 65516 || size == 131016 || size == 262016) && header) ||
	                (size == 65500 || size == 131000 || size == 262000)
	            ? 100
	            : 0;
	return FLOPPY_ERROR_SUCCESS;
}

static floppy_error fds_dsk_build(floppy_image *, const floppy_format *, option_resolution *)
{
	return FLOPPY_ERROR_SUCCESS;
}

// clang-format off
FLOPPY_OPTIONS_START(fds_dsk)
	{ "fds_dsk", "fds", "NES floppy disk image", fds_dsk_vote, fds_dsk_build, nullptr },
FLOPPY_OPTIONS_END0
// clang-format on

static void nes_disk_load(running_device *image)
{
	nes_state *state = nes_get_state(image->machine);
	// Emptied first, so that each early return below leaves the drive without a disk.
	state->fds_sides = 0;
	state->fds_data = nullptr;
	const uint64_t length = image_file_length(image);
	// A length that is not a whole number of sides is taken to begin with a 16-byte header,
	// without looking at its contents. The division below drops an incomplete last side.
	const uint64_t header = (length % FDS_SIDE_BYTES) != 0 ? 16 : 0;
	if (length < header)
		return;
	const uint8_t sides = uint8_t((length - header) / FDS_SIDE_BYTES);
	if (sides == 0)
		return;
	state->fds_data = static_cast<uint8_t *>(image_malloc(image, size_t(sides) * FDS_SIDE_BYTES));
	image_file_seek(image, int64_t(header), SEEK_SET);
	if (image_file_read(image, state->fds_data, uint32_t(sides) * FDS_SIDE_BYTES) != uint32_t(sides) * FDS_SIDE_BYTES)
	{
		state->fds_data = nullptr;
		return;
	}
	// Set after the full read has succeeded, so fds_inserted() cannot accept a side whose data is
	// missing.
	state->fds_sides = sides;
}

static void nes_disk_unload(running_device *image)
{
	nes_state *state = nes_get_state(image->machine);
	// The selected side number stays as it is; with no data and no sides, fds_inserted() reports
	// the disk as out.
	state->fds_sides = 0;
	state->fds_data = nullptr;
}

void nes_disk_side_select(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	const uint32_t flip = input_port_read_by_tag_or_default(machine, "FLIPDISK", 0);
	// Acts once per press: last_frame_flip holds until the key is seen released. With two sides
	// the selection goes 0, 1, 2 and back to 0, where 0 means no disk.
	if (flip & 1)
	{
		if (state->last_frame_flip == 0)
		{
			state->last_frame_flip = 1;
			state->fds_current_side++;
			if (state->fds_current_side > state->fds_sides)
			{
				state->fds_current_side = 0;
				popup_message("No disk inserted.");
			}
			else
				popup_message("Disk set to side %d", state->fds_current_side);
		}
	}
	else
		state->last_frame_flip = 0;
}

void init_famicom_disk(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	state->trainer = state->battery = 0;
	state->prg_chunks = state->chr_chunks = 0;
	// Format 1 with mapper 20 is the pair that marks the disk system; machine start, post-load and
	// screen update all test for it. The chunk counts are 0 because no cartridge is present.
	state->format = 1;
	state->mapper = 20;
	state->four_screen_vram = state->hard_mirroring = 0;
	state->fds_sides = 0;
	state->fds_data = nullptr;
	running_device *drive = floppy_get_device(machine, 0);
	if (drive != nullptr)
	{
		floppy_drive_set_load_callback(drive, nes_disk_load);
		floppy_drive_set_unload_callback(drive, nes_disk_unload);
	}
}

/* ----- machine start and reset ----- */

static void nes_battery_save(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	// Runs at machine exit, and without a mounted cartridge there is no image to save for. An
	// EEPROM takes precedence over the battery RAM, so a board that has one writes that alone.
	if (state->cart == nullptr || !image_is_mounted(state->cart))
		return;
	if (state->eeprom != nullptr)
		image_battery_save(state->cart, state->eeprom->data.data(), int(state->eeprom->data.size()));
	else if (state->battery)
		image_battery_save(state->cart, state->mid_ram, 0x2000);
}

// The PPU windows go into the save state as sources and origins; the
// pointers are rebuilt from them after a load.
static void nes_presave(running_machine *machine, void *)
{
	nes_state *state = nes_get_state(machine);
	// the sound unit's state then matches its samples up to the global
	// step, where a load resumes the streams
	streams_update(machine);
	// The 28 integers are eight pairs of source and origin for the pattern windows, then from
	// index 16 four triples of source, origin and writable flag for the name tables. nes_check and
	// nes_postload read the same layout, so all three must change together.
	for (int i = 0; i < 8; i++)
	{
		state->map_save[i * 2] = state->chr_map[i].source;
		state->map_save[i * 2 + 1] = state->chr_map[i].origin;
	}
	for (int i = 0; i < 4; i++)
	{
		state->map_save[16 + i * 3] = state->nt_page[i].source;
		state->map_save[17 + i * 3] = state->nt_page[i].origin;
		state->map_save[18 + i * 3] = state->nt_page[i].writable;
	}
}

// The pages the saved windows show, as the post-load step maps them: each
// inside the memory of its source.
static void nes_check(running_machine *machine, void *)
{
	const nes_state *state = nes_get_state(machine);
	// Sizes are counted in 1 KB pages, the unit in which nes_postload hands the origins back to
	// the window setters.
	auto pages = [machine](const char *region) { return int64_t(memory_region_size(machine, region)) / 0x400; };
	for (int i = 0; i < 8; i++)
	{
		const int32_t source = state->map_save[i * 2], origin = state->map_save[i * 2 + 1];
		const int64_t count = source == CHR_SOURCE_RAM ? pages("gfx2") : pages("gfx1");
		if ((source != CHR_SOURCE_ROM && source != CHR_SOURCE_RAM) || origin < 0 || origin / 0x400 >= count)
		{
			state_refuse(machine, "the nes's pattern window");
			return;
		}
	}
	for (int i = 0; i < 4; i++)
	{
		const int32_t source = state->map_save[16 + i * 3], origin = state->map_save[17 + i * 3];
		int64_t count = 0;
		switch (source)
		{
			case NT_SOURCE_CIRAM:     count = pages("gfx3"); break;
			case NT_SOURCE_CHR_ROM:   count = pages("gfx1"); break;
			case NT_SOURCE_EXRAM:     count = int64_t(sizeof(state->mmc5_vram)) / 0x400; break;
			case NT_SOURCE_FILL:      count = INT32_MAX; break;   // mapped at bank 0 whatever the origin
			// The RAM allocated at machine start is 0x2000 bytes, hence 8 pages. Without it the
			// count is 0 and any origin is refused.
			case NT_SOURCE_CART_RAM:  count = state->extended_ntram != nullptr ? 8 : 0; break;
			default:                  break;
		}
		if (origin < 0 || origin / 0x400 >= count)
		{
			state_refuse(machine, "the nes's name table window");
			return;
		}
	}
}

static void nes_postload(running_machine *machine, void *)
{
	nes_state *state = nes_get_state(machine);
	// The disk system is left out because its "bank1" and "bank2" are the adapter's ROM and RAM,
	// set once at start; program offsets would point them at the wrong memory.
	if (!(state->mapper == 20 && state->format == 1))
		for (int i = 0; i < 4; i++)
			memory_set_bankptr(machine, prg_banks[i], state->rom + state->prg_offset[i]);
	if (state->board_entry != nullptr && state->board_entry->mmc_write == mapper69_w)
		fme7_map_mid(machine, state->mmc_cmd2);
	mmc5_restore_windows(machine);
	multicart_restore_windows(machine);
	// Rebuilt through the normal setters, so that the chr_read and nt_read pointers used by the
	// PPU follow too. Dividing the origin by 0x400 gives back the page: 0x1400 is page 5.
	for (int i = 0; i < 8; i++)
		chr_set_window(state, i, state->map_save[i * 2 + 1] / 0x400, state->map_save[i * 2]);
	for (int i = 0; i < 4; i++)
		nt_map_page(machine, i, state->map_save[16 + i * 3], state->map_save[17 + i * 3] / 0x400,
		            state->map_save[18 + i * 3]);
}

void nes_start_machine(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	// The image must be loaded by now: its format, mapper and regions decide which memory map is
	// installed and which board is looked up.
	nes_regions(machine, state);
	state->maincpu = machine_find_device(machine, "maincpu");
	state->ppu = machine_find_device(machine, "ppu");
	state->sound = machine_find_device(machine, "nessound");
	state->cart = machine_find_device(machine, "cart");
	address_space *cpu = device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM);
	address_space *ppu = device_get_space(state->ppu, 0);

	// the 2 KB of RAM and its three mirrors as a bank each, so that every
	// copy maps linearly and the accessors reach it without a handler
	for (int i = 0; i < 4; i++)
	{
		const offs_t start = offs_t(i) * 0x800;
		memory_install_bank(cpu, start, start + 0x7ff, 0, 0, ram_banks[i], ram_banks[i]);
		memory_set_bankptr(machine, ram_banks[i], state->rom);
	}
	memory_install_handler8(ppu, 0x0000, 0x1fff, 0, 0, nes_chr_r, "nes_chr_r", nes_chr_w, "nes_chr_w", 0);
	memory_install_handler8(ppu, 0x2000, 0x3eff, 0, 0, nes_nt_r, "nes_nt_r", nes_nt_w, "nes_nt_w", 0);
	// The PPU is handed the pointer arrays themselves, so it can read pages without calling the
	// handlers. That is why every mapping function has to keep them up to date.
	ppu2c0x_set_direct_pages(state->ppu, 0, nes_chr_r, state->chr_read, 8);
	ppu2c0x_set_direct_pages(state->ppu, 1, nes_nt_r, state->nt_read, 4);
	state->mid_ram = state->wram;

	if (state->mapper == 20 && state->format == 1)
	{
		// The adapter's 32 KB cover 0x6000 to 0xdfff, and the ROM at 0xe000 comes from the same
		// offset of the region. A non-null fds_ram also tells the code further down to register it
		// for saving.
		state->fds_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x8000, __FILE__, __LINE__);
		memory_install_handler8(cpu, 0x4030, 0x403f, 0, 0, nes_fds_r, "nes_fds_r", nullptr, nullptr, 0);
		memory_install_handler8(cpu, 0x4020, 0x402f, 0, 0, nullptr, nullptr, nes_fds_w, "nes_fds_w", 0);
		memory_install_bank(cpu, 0x6000, 0xdfff, 0, 0, "bank2", "bank2");
		memory_set_bankptr(machine, "bank2", state->fds_ram);
		memory_install_bank(cpu, 0xe000, 0xffff, 0, 0, "bank1", nullptr);
		memory_set_bankptr(machine, "bank1", state->rom + 0xe000);
	}
	else
	{
		// The null name installs these banks for reading. Writes to the same addresses go to the
		// handlers below, where a board sees them as register accesses.
		memory_install_bank(cpu, 0x6000, 0x7fff, 0, 0, "bank5", nullptr);
		memory_install_bank(cpu, 0x8000, 0x9fff, 0, 0, "bank1", nullptr);
		memory_install_bank(cpu, 0xa000, 0xbfff, 0, 0, "bank2", nullptr);
		memory_install_bank(cpu, 0xc000, 0xdfff, 0, 0, "bank3", nullptr);
		memory_install_bank(cpu, 0xe000, 0xffff, 0, 0, "bank4", nullptr);
		memory_set_bankptr(machine, "bank5", state->wram);
		// A starting position inside the region, below the program data; the board setup at reset
		// chooses the real banks.
		for (int i = 0; i < 4; i++)
			prg_window(machine, state, i, 0x8000 + uint32_t(i) * 0x2000);
		memory_install_handler8(cpu, 0x6000, 0x7fff, 0, 0, nullptr, nullptr, nes_mid_mapper_w, "nes_mid_mapper_w", 0);
		memory_install_handler8(cpu, 0x8000, 0xffff, 0, 0, nullptr, nullptr, nes_mapper_w, "nes_mapper_w", 0);
	}

	const nes_mmc *entry = nullptr;
	if (state->format == 1)
	{
		entry = nes_mapper_lookup(state->mapper);
		if (entry == nullptr)
			logerror("Mapper %d is not yet supported, defaulting to no mapper.\n", state->mapper);
	}
	else if (state->format == 2)
	{
		entry = nes_unif_handlers(nes_unif_board_lookup(state->board.c_str()));
		if (entry == nullptr)
			logerror("Board %s is not yet supported, defaulting to no mapper.\n", state->board.c_str());
	}
	// Without an entry all handlers become null, and the dispatch functions then log the access or
	// use the plain RAM. ppu_latch_hook is a global, so it is overwritten in that case too, lest
	// an earlier board's hook remain.
	state->board_entry = entry;
	state->mmc_write_low = entry ? entry->mmc_write_low : nullptr;
	state->mmc_read_low = entry ? entry->mmc_read_low : nullptr;
	state->mmc_write_mid = entry ? entry->mmc_write_mid : nullptr;
	state->mmc_write = entry ? entry->mmc_write : nullptr;
	ppu_latch_hook = entry ? entry->ppu_latch : nullptr;
	bandai_eeprom_start(machine);
	mmc3x_start(machine);
	sachen_boards_start(machine);
	bootleg_boards_start(machine);

	// the four-screen boards' name-table RAM, registered while registration
	// is open (the board setup at reset maps it)
	if (state->four_screen_vram && state->format == 1 && (state->mapper == 4 || state->mapper == 206))
	{
		state->extended_ntram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x2000, __FILE__, __LINE__);
		state_register_entry(machine, "globals", nullptr, 0, "state->extended_ntram", state->extended_ntram, 1, 0x2000,
		                     __FILE__, __LINE__);
	}

	// the disk system's RAM adapter holds the loaded program and its data
	if (state->fds_ram != nullptr)
		state_register_entry(machine, "globals", nullptr, 0, "state->fds_ram", state->fds_ram, 1, 0x8000, __FILE__,
		                     __LINE__);

	// A trainer already lies in this RAM, and the copy of the battery data would overwrite it.
	if (!state->trainer)
		std::memcpy(state->mid_ram, state->battery_data, sizeof(state->battery_data));
	add_exit_callback(machine, nes_battery_save);

	state->irq_timer = timer_alloc(machine, nes_irq_callback, nullptr, __FILE__, __LINE__, "nes_irq_callback");
	state->lightgun_timer = timer_alloc(machine, lightgun_tick, nullptr, __FILE__, __LINE__, "lightgun_tick");

// Registers a field as one item of its full size, under its own name.
#define NES_SAVE(field) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, &state->field, sizeof(state->field), 1, \
	                     __FILE__, __LINE__)
// Registers an array as count items, with the item size taken from the array. The count must be
// the declared length, or the size comes out wrong.
#define NES_SAVE_ARRAY(field, count) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, state->field, \
	                     sizeof(state->field) / (count), count, __FILE__, __LINE__)
	NES_SAVE(MMC5_floodtile);
	NES_SAVE(MMC5_floodattr);
	NES_SAVE_ARRAY(mmc5_vram, 1024);
	NES_SAVE(mmc5_vram_control);
	NES_SAVE(mmc5_prg_mode);
	NES_SAVE(mmc5_chr_mode);
	NES_SAVE(mmc5_ram_unlock);
	NES_SAVE(mmc5_wram_page);
	NES_SAVE_ARRAY(mmc5_prg_ram, 4);
	NES_SAVE_ARRAY(nes_vram_sprite, 8);
	NES_SAVE(last_frame_flip);
	NES_SAVE(scanlines_per_frame);
	NES_SAVE(mid_ram_enable);
	NES_SAVE(IRQ_enable);
	NES_SAVE(IRQ_enable_latch);
	NES_SAVE(IRQ_count);
	NES_SAVE(IRQ_count_latch);
	NES_SAVE(IRQ_toggle);
	NES_SAVE(IRQ_reset);
	NES_SAVE(IRQ_status);
	NES_SAVE(IRQ_mode);
	NES_SAVE(mult1);
	NES_SAVE(mult2);
	NES_SAVE(mmc_chr_source);
	NES_SAVE(mmc_cmd1);
	NES_SAVE(mmc_cmd2);
	NES_SAVE(mmc_count);
	NES_SAVE(mmc_prg_base);
	NES_SAVE(mmc_prg_mask);
	NES_SAVE(mmc_chr_base);
	NES_SAVE(mmc_chr_mask);
	NES_SAVE_ARRAY(prg_bank, 4);
	NES_SAVE_ARRAY(vrom_bank, 16);
	NES_SAVE_ARRAY(extra_bank, 16);
	NES_SAVE(fds_motor_on);
	NES_SAVE(fds_door_closed);
	NES_SAVE(fds_current_side);
	NES_SAVE(fds_head_position);
	NES_SAVE(fds_status0);
	NES_SAVE(fds_read_mode);
	NES_SAVE(fds_write_reg);
	NES_SAVE(fds_last_side);
	NES_SAVE(fds_count);
	// the MMC1's own registers, and what the mapping was built from
	NES_SAVE_ARRAY(mmc1_reg, 4);
	NES_SAVE_ARRAY(mmc2_bank, 4);
	NES_SAVE_ARRAY(namcot3425_nt, 4);
	NES_SAVE_ARRAY(latch_reg, 4);
	NES_SAVE_ARRAY(ctrl_port, 4);
#undef NES_SAVE
#undef NES_SAVE_ARRAY
	// the RAM the program and the PPU see
	state_register_entry(machine, "globals", nullptr, 0, "state->wram", state->wram, 1,
	                     memory_region_size(machine, "user1"), __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->ciram", state->ciram, 1,
	                     memory_region_size(machine, "gfx3"), __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->vram", state->vram, 1,
	                     memory_region_size(machine, "gfx2"), __FILE__, __LINE__);
	// Just the first 2 KB of the region are RAM; the program data above comes from the image and
	// is not saved here.
	state_register_entry(machine, "globals", nullptr, 0, "state->ram", state->rom, 1, 0x800, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->prg_offset", state->prg_offset, 4, 4, __FILE__,
	                     __LINE__);
	// each program window shows 8 KB of the ROM region
	state_require_range(machine, state->prg_offset, 0, int64_t(memory_region_size(machine, "maincpu")) - 0x2000,
	                    "the nes's program window");
	state_register_entry(machine, "globals", nullptr, 0, "state->map_save", state->map_save, 4, 28, __FILE__,
	                     __LINE__);
	// the MMC5's windows show RAM page n - 1 (0: ROM); the factors and the
	// serial counts are bytes and bit numbers; the side count waits 50 reads;
	// the line count is the video standard's
	state_require_range(machine, state->mmc5_prg_ram, 0, int64_t(memory_region_size(machine, "user1")) / 0x2000,
	                    "the nes's MMC5 RAM window");
	state_require_range(machine, state->mult1, 0, 255, "the nes's multiplier");
	state_require_range(machine, state->mult2, 0, 255, "the nes's multiplier");
	// Matches the limit in serial_read(), which stops counting at 32.
	for (nes_input &port : state->ctrl_port)
		state_require_range(machine, port.read_count, 0, 32, "the nes's controller read count");
	state_require_range(machine, state->fds_count, 0, 49, "the nes's disk side count");
	state_require_match(machine, state->scanlines_per_frame, "the nes's lines per frame");
	state_register_check_callback(machine, nes_check, nullptr);
	state_register_presave_callback(machine, nes_presave, nullptr);
	state_register_postload_callback(machine, nes_postload, nullptr);
}

void nes_reset_machine(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	// Set before the board setup, so that a board which starts with this RAM closed can still
	// clear it.
	state->mid_ram_enable = 1;
	if (state->format == 1)
		nes_mapper_setup(machine, state->mapper);
	else if (state->format == 2)
		nes_unif_board_setup(machine, state->board.c_str());
	state->ctrl_port[0].read_count = state->ctrl_port[1].read_count = 0;
	// The CPU is reset after the banks are mapped, because its start address is read from the
	// vector at 0xfffc, in the last program window.
	device_call_reset(state->maincpu);
}

/* ----- video ----- */

void nes_palette_setup(running_machine *machine, const uint8_t *)
{
	ppu2c0x_build_composite_palette(machine, 0);
}

static void nes_video_reset(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	ppu2c0x_set_vram_hook(state->ppu, nes_vram_passthrough);
	ppu2c0x_set_line_count(state->ppu, int(std::ceil(state->scanlines_per_frame)));
	// Gives the layout the image's header asks for. Hard mirroring set means vertical; clear means
	// horizontal.
	if (state->four_screen_vram)
		nt_set_mirroring(machine, NT_MIRROR_FOUR_SCREEN);
	else
		nt_set_mirroring(machine, state->hard_mirroring ? NT_MIRROR_VERTICAL : NT_MIRROR_HORIZONTAL);
}

static void nes_video_start(running_machine *machine, double lines)
{
	nes_state *state = nes_get_state(machine);
	// Kept for nes_video_reset and compared when a state is loaded, so a state from the 262-line
	// machine does not load into the 312-line one.
	state->scanlines_per_frame = lines;
	state->last_frame_flip = 0;
	add_reset_callback(machine, nes_video_reset);
}

void nes_video_start_ntsc(running_machine *machine) { nes_video_start(machine, 262.0); }
void nes_video_start_pal(running_machine *machine) { nes_video_start(machine, 312.0); }

uint32_t nes_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	nes_state *state = nes_get_state(machine);
	ppu2c0x_copy_bitmap(state->ppu, bitmap, 0, 0, 0, 0);
	// The side key is polled once per drawn frame, and just on the disk system.
	if (state->mapper == 20 && state->format == 1)
		nes_disk_side_select(machine);
	return 0;
}
