// amstrad_asic.cpp - the CPC464+, CPC6128+ and GX4000 ASIC: the unlock
// sequence, the register page over 0x4000-0x7FFF, the lower-ROM mapping of
// the cartridge, the raster and DMA interrupts with their acknowledge, the
// DMA sound lists, and the row routine with soft scroll, split screen and
// sprites.
//
// ASIC RAM ("user1", 16 KB; CPU address 0x4000 + offset while paged in):
//   0000-0FFF  sprite pixels, sprite n at 0x100 n, 16 rows of 16 (low nibble)
//   2000+8n    sprite n: X (16-bit signed), Y at +2, magnification at +4
//              (bits 3-2 X, bits 1-0 Y: 0 off, 1 x1, 2 x2, 3 x4)
//   2400-241F  pens 0-15 (byte 0 red << 4 | blue, byte 1 green)
//   2420       border; 2422-243F sprite colours 1-15
//   2800       raster interrupt line (0 off)   2801  split-screen line (0 off)
//   2802-2803  split-screen address, high byte first
//   2804       soft scroll: bits 0-3 dots right, bits 4-6 added to RA
//   2805       IM 2 vector (bits 7-3), bit 0 DMA interrupt flag
//   2808-280F  analogue inputs (read)
//   2C00+4c    DMA channel c list address; 2C02+4c its pause prescaler
//   2C0F       DMA control/status: bits 0-2 enables, 6-4 DMA 0-2 interrupt,
//              bit 7 raster interrupt
#include "drux/drivers/amstrad.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/sound/ay8910.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>

namespace {

const uint8_t unlock_sequence[15] = {0xff, 0x77, 0xb3, 0x51, 0xa8, 0xd4, 0x62, 0x39,
                                     0x9c, 0x46, 0x2b, 0x15, 0x8a, 0xcd, 0xee};

// Offsets into ASIC RAM, apart from IRQ_SOURCE_RASTER. The interrupt sources are 0, 2 and 4 for
// DMA channels 0-2 and 6 for the raster, and they fill the low bits of the vector.
enum
{
	IRQ_SOURCE_RASTER = 6,
	REG_PRI = 0x2800,
	REG_SPLIT_LINE = 0x2801,
	REG_SPLIT_ADDR = 0x2802,
	REG_SSCR = 0x2804,
	REG_IVR = 0x2805,
	REG_DMA = 0x2c00,
	REG_DMA_STATUS = 0x2c0f,
	PEN_COLOURS = 0x2400,
	BORDER_COLOUR = 0x2420
};

inline amstrad_state *state_of(address_space *space) { return amstrad_get_state(space->machine); }

void set_int(amstrad_state *st, int asserted)
{
	st->int_line = asserted;
	cpu_queue_input_line(st->maincpu, INPUT_LINE_IRQ0, asserted ? ASSERT_LINE : CLEAR_LINE);
}

void update_screen(amstrad_state *st)
{
	video_screen_update_partial(st->screen, video_screen_get_vpos(st->screen));
}

// Low byte first, giving green, red and blue from the top nibble pair down: bytes 0xF0, 0x08 make
// 0x08F0.
inline uint16_t colour_at(const uint8_t *asic, int offset) { return uint16_t(asic[offset] | (asic[offset + 1] << 8)); }

} // namespace

/* ----- lock, ROM mapping, reset ----- */

void amstrad_plus_seqcheck(running_machine *machine, uint8_t data)
{
	// Follows the values written to the CRTC's address port. amstrad_cpc_io_w passes them here on
	// a Plus or GX4000 whether or not the ASIC is locked, since the same sequence does both jobs.
	amstrad_asic_state &a = amstrad_get_state(machine)->asic;
	// A zero after a non-zero byte starts the match over.
	if (data == 0 && a.prev_select != 0)
		a.seqptr = 0;
	// The bound comes first, because after a full match seqptr is 15, one past the table.
	if (a.seqptr < 15 && data == unlock_sequence[a.seqptr])
	{
		a.seqptr++;
		// Fourteen matching bytes lock an open ASIC. The fifteenth, if it follows, opens it, so
		// leaving out the last byte is how a program locks it.
		if (a.seqptr == 14 && !a.locked)
		{
			logerror("SYS: ASIC locked\n");
			a.locked = 1;
		}
		else if (a.seqptr == 15)
		{
			logerror("SYS: ASIC unlocked\n");
			a.locked = 0;
		}
	}
	a.prev_select = data;
}

void amstrad_plus_rmr2_w(running_machine *machine, uint8_t data)
{
	// Bits 0-2 hold the cartridge page and bits 3-4 its place. The gate array calls
	// amstrad_set_lower_rom right after this, and that applies them.
	amstrad_get_state(machine)->asic.rmr2 = data;
}

void amstrad_plus_asic_reset(running_machine *machine)
{
	amstrad_asic_state &a = amstrad_get_state(machine)->asic;
	a.locked = 1;
	a.seqptr = 0;
	a.prev_select = 0;
	a.rmr2 = 0;
	a.enabled = 0;   // the common initialisation puts the banks back
	a.pri_line = 0;
	a.dma_control = 0;
	for (amstrad_asic_dma &d : a.dma)
		d = amstrad_asic_dma{};
	// Agrees with the value 1 that the machine reset writes into the vector register.
	a.dma_irq_flag = 1;
	a.irq_source = IRQ_SOURCE_RASTER;
	a.split_ma = a.split_saved = 0;
}

// Maps the slots below 0xC000 from rmr2, the lock and the lower-ROM enable: first the register
// page, then RAM everywhere, then the ROM page on top.
void amstrad_plus_set_lower_rom(running_machine *machine)
{
	amstrad_state *st = amstrad_get_state(machine);
	amstrad_asic_state &a = st->asic;
	address_space *space = device_get_space(st->maincpu, ADDRESS_SPACE_PROGRAM);
	const int location = (a.rmr2 >> 3) & 3;

	// Location 3 leaves the ROM at 0x0000 and brings the register page in at 0x4000; a locked ASIC
	// never shows it.
	const int asic_paged = !a.locked && location == 3;
	// Handlers are exchanged on a change alone. enabled must match what is installed, or this test
	// would skip a needed swap.
	if (asic_paged != a.enabled)
	{
		if (asic_paged)
		{
			memory_install_handler8(space, 0x4000, 0x5fff, 0, 0, amstrad_plus_asic_4000_r, "amstrad_plus_asic_4000_r",
			                        amstrad_plus_asic_4000_w, "amstrad_plus_asic_4000_w", 0);
			memory_install_handler8(space, 0x6000, 0x7fff, 0, 0, amstrad_plus_asic_6000_r, "amstrad_plus_asic_6000_r",
			                        amstrad_plus_asic_6000_w, "amstrad_plus_asic_6000_w", 0);
		}
		else
		{
			// Gives 0x4000-0x7FFF back to the ordinary windows.
			memory_install_bank(space, 0x4000, 0x5fff, 0, 0, "bank3", "bank11");
			memory_install_bank(space, 0x6000, 0x7fff, 0, 0, "bank4", "bank12");
		}
		a.enabled = asic_paged;
	}

	// RAM goes under all six windows first, which also removes a ROM page from wherever the
	// previous rmr2 had put it.
	if (st->w[0] != nullptr)
	{
		static const char *const banks[6] = {"bank1", "bank2", "bank3", "bank4", "bank5", "bank6"};
		for (int i = 0; i < 6; i++)
			memory_set_bankptr(machine, banks[i], st->w[i / 2] + (i & 1) * 0x2000);
	}
	// Lower ROM off: the RAM just mapped stays. The register page does not depend on this bit.
	if (st->mode_rom & 0x04)
		return;
	// A locked ASIC behaves as a plain CPC, with cartridge page 0 as the lower ROM.
	if (a.locked)
	{
		memory_set_bankptr(machine, "bank1", st->maincpu_region);
		memory_set_bankptr(machine, "bank2", st->maincpu_region + 0x2000);
		return;
	}
	// Byte 0xAA has location 1 and page 2, so cartridge offset 0x8000 appears at 0x4000-0x7FFF.
	uint8_t *page = st->maincpu_region + 0x4000 * (a.rmr2 & 7);
	static const char *const window[4][2] = {
	    {"bank1", "bank2"}, {"bank3", "bank4"}, {"bank5", "bank6"}, {"bank1", "bank2"}};
	memory_set_bankptr(machine, window[location][0], page);
	memory_set_bankptr(machine, window[location][1], page + 0x2000);
}

/* ----- the register page ----- */

uint8_t amstrad_plus_asic_4000_r(address_space *space, offs_t offset)
{
	return state_of(space)->asic.ram[offset & 0x1fff];
}

void amstrad_plus_asic_4000_w(address_space *space, offs_t offset, uint8_t data)
{
	amstrad_state *st = state_of(space);
	// Draws the lines above with the old sprite data before it changes.
	update_screen(st);
	// Sprite pixels are 4 bits wide, so the upper half reads back as 0.
	st->asic.ram[offset & 0x1fff] = data & 0x0f;
}

uint8_t amstrad_plus_asic_6000_r(address_space *space, offs_t offset)
{
	amstrad_state *st = state_of(space);
	offset &= 0x1fff;
	switch (offset)
	{
		// The analogue inputs are 6 bits wide and read 0 where the machine has no such port.
		case 0x808: return uint8_t(input_port_read_by_tag_or_default(space->machine, "analog1", 0) & 0x3f);
		case 0x809: return uint8_t(input_port_read_by_tag_or_default(space->machine, "analog2", 0) & 0x3f);
		case 0x80a: return uint8_t(input_port_read_by_tag_or_default(space->machine, "analog3", 0) & 0x3f);
		case 0x80b: return uint8_t(input_port_read_by_tag_or_default(space->machine, "analog4", 0) & 0x3f);
		case 0x80c:
		case 0x80e: return 0x3f;
		case 0x80d:
		case 0x80f: return 0;
		// Other registers read back the stored byte, including the DMA status that the interrupt
		// code updates in place.
		default: return st->asic.ram[0x2000 + offset];
	}
}

void amstrad_plus_asic_6000_w(address_space *space, offs_t offset, uint8_t data)
{
	amstrad_state *st = state_of(space);
	amstrad_asic_state &a = st->asic;
	uint8_t *ram = a.ram;
	offset &= 0x1fff;
	// The write may change colours, sprites or scrolling, so the lines already passed are drawn
	// first.
	update_screen(st);
	// Stored before decoding, because the cases below read registers back from ASIC RAM, such as
	// both halves of a DMA address.
	ram[0x2000 + offset] = data;

	// The odd byte of a colour holds green alone, so its upper nibble is dropped.
	if (offset >= 0x400 && offset < 0x440 && (offset & 1))
		ram[0x2000 + offset] = data & 0x0f;
	if (offset == 0x800)
	{
		// The HSYNC handler compares this copy with the beam's line.
		a.pri_line = data;
		return;
	}
	if (offset >= 0x801 && offset <= 0x803)
		logerror("ASIC: Split screen at line %i, address &%04x\n", ram[REG_SPLIT_LINE],
		         unsigned(ram[REG_SPLIT_ADDR] << 8 | ram[REG_SPLIT_ADDR + 1]));
	if (offset == 0x805)
	{
		if (!a.locked)
		{
			// The source fills the low bits: 0x51 with a raster source gives vector 0x56.
			const int vector = (data & 0xf8) + a.irq_source;
			cpu_configure_line_vector(st->maincpu, 0, vector);
			logerror("ASIC: IM 2 vector write %02x, data = &%02x\n", unsigned(vector), unsigned(data));
		}
		// Bit 0 decides whether amstrad_plus_irq_ack leaves a DMA interrupt pending for the
		// program to clear itself.
		a.dma_irq_flag = data & 1;
		return;
	}
	if (offset < 0xc00 || offset > 0xc0f)
		return;

	const int reg = offset & 0x0f;
	if (reg == 0x0f)
	{
		a.dma_control = data;
		logerror("ASIC: DMA status write - %02x\n", unsigned(data));
		// Writing a 1 to bits 6-4 acknowledges channels 0-2. Writing 0x41 enables channel 0 and
		// clears its interrupt, leaving 0x01 in the register.
		for (int c = 0; c < 3; c++)
			if (data & (0x40 >> c))
			{
				logerror("ASIC: DMA %d IRQ acknowledge\n", c);
				set_int(st, 0);
				a.irq_source = IRQ_SOURCE_RASTER;
				ram[REG_DMA_STATUS] &= uint8_t(~(0x40 >> c));
			}
		return;
	}
	// Four registers a channel; 0x0C-0x0E belong to none.
	const int c = reg >> 2;
	if (c > 2)
		return;
	if ((reg & 3) < 2)
	{
		// Writing either address byte stops the channel, so it cannot fetch from a half-written
		// address. The program enables it again through 0x2C0F.
		a.dma_control &= uint8_t(~(1 << c));
		a.dma[c].addr = uint16_t(ram[REG_DMA + 4 * c] | (ram[REG_DMA + 4 * c + 1] << 8));
		logerror("ASIC: DMA %d address set to &%04x\n", c, unsigned(a.dma[c].addr));
	}
	else if ((reg & 3) == 2)
	{
		// A prescaler of n makes one pause unit last n + 1 lines.
		a.dma[c].prescaler = data + 1;
		logerror("ASIC: DMA %d pause prescaler set to %i\n", c, data);
	}
}

/* ----- interrupts ----- */

int32_t amstrad_plus_irq_ack(running_device *device, int32_t)
{
	amstrad_state *st = amstrad_get_state(device->machine);
	amstrad_asic_state &a = st->asic;
	uint8_t *ram = a.ram;
	// A DMA interrupt with the flag set keeps the line asserted: the program has to write the
	// channel's bit to 0x2C0F, or the interrupt is taken again.
	if (a.irq_source != IRQ_SOURCE_RASTER && a.dma_irq_flag)
	{
		logerror("IRQ: Not cleared, IRQ was called by DMA [%i]\n", a.irq_source);
		ram[REG_DMA_STATUS] &= 0x7f;
		return (ram[REG_IVR] & 0xf8) | a.irq_source;
	}
	set_int(st, 0);
	// As on the CPC, bit 5 goes so that the next counted interrupt does not follow too closely.
	st->line_counter &= 0x1f;
	if (a.irq_source == IRQ_SOURCE_RASTER)
		ram[REG_DMA_STATUS] |= 0x80;
	else
		ram[REG_DMA_STATUS] &= uint8_t(1 << (6 - a.irq_source / 2));
	// With 0x50 in the vector register, DMA channel 1 returns 0x52 and the raster 0x56.
	return (ram[REG_IVR] & 0xf8) | a.irq_source;
}

void amstrad_plus_hsync_changed(running_device *device, int state)
{
	amstrad_state *st = amstrad_get_state(device->machine);
	amstrad_asic_state &a = st->asic;
	if (!state)
	{
		st->hsync_level = 0;
		return;
	}
	// A programmed raster line replaces the 52-line interrupts. The counter keeps running, so they
	// resume in step when the line is set back to 0.
	const int override = a.pri_line != 0 && !a.locked;
	st->line_counter++;
	bool ended = false;
	// The same resynchronisation two lines into VSYNC as on the CPC, except that the override can
	// hold its interrupt back.
	if (st->vsync_delay != 0)
	{
		if (--st->vsync_delay == 0)
		{
			if (st->line_counter >= 32 && !override)
				set_int(st, 1);
			st->line_counter = 0;
			ended = true;
		}
	}
	if (!ended && st->line_counter > 51)
	{
		st->line_counter = 0;
		if (!override)
			set_int(st, 1);
	}
	if (!a.locked)
	{
		const int vpos = video_screen_get_vpos(st->screen);
		if (a.pri_line != 0 && a.pri_line == vpos)
		{
			logerror("PRI: triggered, scanline %d\n", vpos);
			set_int(st, 1);
			// Marks the source as raster, so the acknowledge returns vector bits of 6 and drops
			// the line.
			a.irq_source = IRQ_SOURCE_RASTER;
			st->line_counter &= ~0x20;
		}
		const int split = a.ram[REG_SPLIT_LINE];
		if (split != 0 && split == vpos)
		{
			// Brings the picture up to the split line; amstrad_plus_update_row makes the switch
			// when it draws that row.
			video_screen_update_partial(st->screen, vpos);
			logerror("SSCR: Split screen occured at scanline %d\n", vpos);
		}
		// An enabled channel takes one step a scan line. If two interrupt on the same line, the
		// higher channel's source is the one kept.
		for (int c = 0; c < 3; c++)
			if (a.dma_control & (1 << c))
				amstrad_plus_dma_step(device->machine, c);
	}
	st->hsync_level = 1;
}

/* ----- DMA sound lists ----- */

void amstrad_plus_dma_step(running_machine *machine, int channel)
{
	amstrad_state *st = amstrad_get_state(machine);
	amstrad_asic_state &a = st->asic;
	amstrad_asic_dma &d = a.dma[channel];
	// Commands are 16-bit words at even addresses, so an odd address moves up to the next one.
	if (d.addr & 1)
		d.addr++;
	// While pausing, the prescaler counts lines and each expiry uses up one pause unit. No command
	// is fetched in the meantime.
	if (d.pause != 0)
	{
		if (--d.prescaler == 0)
		{
			d.pause--;
			d.prescaler = a.ram[REG_DMA + 4 * channel + 2] + 1;
		}
		return;
	}
	// Fetched low byte first from the first 64 KB of RAM, whatever the CPU has banked in. The
	// second address wraps from 0xFFFF to 0.
	const uint16_t w = uint16_t(st->ram[d.addr] | (st->ram[uint16_t(d.addr + 1)] << 8));
	switch (w >> 12)
	{
		case 0x0: {
			// 0x070F loads sound register 7 with 0x0F.
			const int reg = (w >> 8) & 0x0f, value = w & 0xff;
			ay8910_address_w(st->ay, 0, uint8_t(reg));
			ay8910_data_w(st->ay, 0, uint8_t(value));
			// Puts back the register the program had selected, so that its next data write still
			// goes where it expects.
			ay8910_address_w(st->ay, 0, st->psg_reg);
			logerror("DMA %i: LOAD %i, %i\n", channel, reg, value);
			break;
		}
		case 0x1:
			// The command's own line counts as the first unit. With a prescaler register of 0,
			// 0x1003 waits two lines and the next command runs on the third.
			d.pause = (w & 0xfff) - 1;
			logerror("DMA %i: PAUSE %i\n", channel, w & 0xfff);
			break;
		case 0x2:
			// Points at the REPEAT itself. The increment at the end of the step moves past it, so
			// a LOOP continues with the command after the REPEAT.
			d.loop_addr = d.addr;
			d.loop_count = w & 0xfff;
			logerror("DMA %i: REPEAT %i\n", channel, w & 0xfff);
			break;
		case 0x4:
			// The bits combine, so each is tested by itself: 0x4030 both interrupts and stops.
			if (w & 0x01)
			{
				if (d.loop_count != 0)
				{
					d.addr = d.loop_addr;
					logerror("DMA %i: LOOP (%i left)\n", channel, d.loop_count);
					d.loop_count--;
				}
				else
					logerror("DMA %i: LOOP (end)\n", channel);
			}
			if (w & 0x10)
			{
				// The source must be set before the line rises, since the acknowledge builds the
				// vector from it.
				a.irq_source = 2 * channel;
				a.ram[REG_DMA_STATUS] |= uint8_t(0x40 >> channel);
				set_int(st, 1);
				logerror("DMA %i: INT\n", channel);
			}
			if (w & 0x20)
			{
				// The address still moves on below, so enabling the channel again resumes after
				// the STOP.
				a.dma_control &= uint8_t(~(1 << channel));
				logerror("DMA %i: STOP\n", channel);
			}
			break;
		// Unknown commands are logged and skipped.
		default:
			logerror("DMA: Unknown DMA command - %04x - at address &%04x\n", unsigned(w), unsigned(d.addr));
			break;
	}
	d.addr = uint16_t(d.addr + 2);
}

/* ----- the screen ----- */

namespace {

// Draws one row of a Plus mode: the soft scroll's border dots first, then
// x_count columns of the pixels decode gives per byte, each dots_per_pixel
// wide, clipped to the bitmap.
template <int Mode>
void plus_row(running_device *device, bitmap_t *bitmap, uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count)
{
	amstrad_state *st = amstrad_get_state(device->machine);
	const uint8_t *asic = st->asic.ram;
	if (y >= bitmap->height)
		return;
	uint16_t *row = bitmap_addr16(bitmap, y, 0);
	const int width = bitmap->width;
	const int sscr = asic[REG_SSCR];
	const int shift = sscr & 0x0f;
	int x = 0;
	const uint16_t border = colour_at(asic, BORDER_COLOUR);
	for (; x < shift && x < width; x++)
		row[x] = border;
	const int r = ra + ((sscr >> 4) & 7);
	const uint16_t base = r >= 8 ? uint16_t(ma + x_count) : ma;
	const uint8_t *ram = st->ram;
	auto pen = [asic](int p) { return colour_at(asic, PEN_COLOURS + 2 * p); };
	for (int i = 0; i < x_count && x < width; i++)
	{
		const unsigned m = uint16_t(base + i);
		// Line bits go to address bits 11-13, and MA bits 12-13 pick the 16 KB block. MA 0x3000 is
		// address 0xC000, and its next line is 0xC800.
		const unsigned a = ((r & 7) << 11) | ((m & 0x3ff) << 1) | ((m & 0x3000) << 2);
		// A CRTC character is two bytes of 8 dots, so a column is 16 dots wide in all modes.
		for (int b = 0; b < 2; b++)
		{
			const uint8_t data = ram[(a + b) & 0xffff];
			uint16_t dots[8];
			if (Mode == 0)
			{
				for (int k = 0; k < 2; k++)
				{
					const uint16_t c = pen(st->mode0_table[data][k]);
					for (int j = 0; j < 4; j++)
						dots[4 * k + j] = c;
				}
			}
			else if (Mode == 1)
			{
				for (int k = 0; k < 4; k++)
					dots[2 * k] = dots[2 * k + 1] = pen(st->mode1_table[data][k]);
			}
			else if (Mode == 2)
			{
				// One bit a dot, the highest bit leftmost.
				for (int k = 0; k < 8; k++)
					dots[k] = pen((data >> (7 - k)) & 1);
			}
			else
			{
				// Mode 3 has mode 0's wide pixels but takes its pens from the first two entries of
				// the mode 1 table.
				for (int k = 0; k < 2; k++)
				{
					const uint16_t c = pen(st->mode1_table[data][k]);
					for (int j = 0; j < 4; j++)
						dots[4 * k + j] = c;
				}
			}
			// Stops at the bitmap's edge, which the scroll's border dots can push the last column
			// past.
			for (int k = 0; k < 8 && x < width; k++)
				row[x++] = dots[k];
		}
	}
}

} // namespace

// Gives each mode a plain function with the row signature, as choose_renderer's table needs. The
// clip rectangle is ignored and cursor_x is merely logged.
#define PLUS_ROW_MODE(n)                                                                                           \
	void amstrad_plus_update_row_mode##n(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, \
	                                     uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *)       \
	{                                                                                                              \
		logerror("amstrad_plus_update_row_mode" #n ": ma = 0x%04x, ra = %d, y = %d, x_count = %d, cursor_x = %d\n", \
		         unsigned(ma), ra, y, x_count, cursor_x);                                                          \
		plus_row<n>(device, bitmap, ma, ra, y, x_count);                                                           \
	}
PLUS_ROW_MODE(0)
PLUS_ROW_MODE(1)
PLUS_ROW_MODE(2)
PLUS_ROW_MODE(3)
#undef PLUS_ROW_MODE

void amstrad_plus_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                             uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param)
{
	// Draws one scan line: applies the split-screen address, lets the mode's routine draw the
	// picture, then lays the sprites over it.
	amstrad_state *st = amstrad_get_state(device->machine);
	amstrad_asic_state &a = st->asic;
	const uint8_t *asic = a.ram;
	// A new frame begins unsplit: equal values make the offset 0.
	if (y == 0)
		a.split_ma = a.split_saved = 0;
	if (!a.locked && asic[REG_SPLIT_LINE] != 0 && y == asic[REG_SPLIT_LINE])
	{
		// Remembers where the CRTC was and where the lower part starts, so that later rows can be
		// moved by the difference.
		a.split_ma = ma;
		a.split_saved = uint16_t(asic[REG_SPLIT_ADDR] << 8 | asic[REG_SPLIT_ADDR + 1]);
	}
	// The 16-bit wrap is intended. A split at MA 0x3140 to 0x1000 gives 0xDEC0, and a row at
	// 0x3168 then draws from 0x1028.
	const uint16_t offset = uint16_t(a.split_saved - a.split_ma);
	if (st->renderer != nullptr)
		st->renderer(device, bitmap, cliprect, uint16_t(ma + offset), ra, y, x_count, cursor_x, param);

	if (y >= bitmap->height)
		return;
	uint16_t *row = bitmap_addr16(bitmap, y, 0);
	const int limit = std::min(16 * x_count, bitmap->width);
	// From 15 down, so that lower-numbered sprites end up in front.
	for (int n = 15; n >= 0; n--)
	{
		const uint8_t *attr = asic + 0x2000 + 8 * n;
		const int xm = (attr[4] >> 2) & 3, ym = attr[4] & 3;
		if (xm == 0 || ym == 0)
			continue;
		// Positions are signed, so a sprite can start above or left of the picture and show in
		// part.
		const int sy = int16_t(attr[2] | (attr[3] << 8));
		// Magnification 1, 2 or 3 makes it 16, 32 or 64 lines high.
		if (y < sy || y >= sy + (16 << (ym - 1)))
			continue;
		const int sx = int16_t(attr[0] | (attr[1] << 8));
		if (sx >= 16 * x_count || sx + (16 << (xm - 1)) <= 0)
			continue;
		const int r = (y - sy) >> (ym - 1);
		const uint8_t *pixels = asic + ((16 * n + r) & 0xfff) * 16;
		for (int c = 0; c < 16; c++)
		{
			const int p = pixels[c] & 0x0f;
			// Colour 0 is transparent and leaves the picture as drawn.
			if (p == 0)
				continue;
			// Entry 0 is the border's, so sprite colour 1 comes from 0x2422.
			const uint16_t colour = colour_at(asic, BORDER_COLOUR + 2 * p);
			for (int k = 0; k < (1 << (xm - 1)); k++)
			{
				const int dot = int16_t(sx + (c << (xm - 1)) + k);
				// Clips dot by dot at both sides, since the earlier test drops just the sprites
				// that lie wholly outside.
				if (dot >= 0 && dot < limit)
					row[dot] = colour;
			}
		}
	}
}
