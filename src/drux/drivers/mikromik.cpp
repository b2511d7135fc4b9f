// mikromik.cpp - the Nokia MikroMikko 1: an 8085A with its boot ROM over
// 0000-0FFF until the 74LS259 latch maps RAM there, an 8275 whose rows come
// by 8237 DMA, a uPD7220 graphics layer, a uPD765 fed by DMA, an 8253, a
// uPD7201 shell, and a keyboard matrix scanned by a 2,500 Hz timer through
// the keyboard ROM into an 8212 latch.
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/flopimg.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/upd7201.h"
#include "drux/machine/upd765.h"
#include "drux/video/i8275.h"
#include "drux/video/upd7220.h"
#include "emu/addrmap.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/i8212.h"
#include "emu/machine/i8237.h"
#include "emu/machine/pit8253.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstring>

namespace {

// Ties the machine's chips together through callbacks that share one state struct. Machine start
// looks up the devices, ports and keyboard ROM, and must run before reset, which pushes the latch
// outputs low through those pointers. DMA requests reach the 8237, which halts the CPU and moves
// bytes through the program map to the text display or to and from the floppy controller. A timer
// walks the key matrix and strobes codes into the 8212, which interrupts the CPU. Text cells are
// drawn into a temporary bitmap, which the screen update copies out before laying the graphics
// over it.
struct mm1_state
{
	DRIVER_STATE_ALLOC(mm1_state)

	int32_t sense;    // keyboard column 0-7
	// Picks the port in rows and supplies bits 3-6 of the key ROM index.
	int32_t drive;    // keyboard row 0-9
	uint8_t keydata;  // last code given to the 8212, 0xFF none
	// Start of the 512-byte "keyboard" region; lookups mask their index with 0x1FF to stay inside
	// it.
	const uint8_t *key_rom;
	// Start of the 4 KB "chargen" region, 16 bytes a character. It is set in mm1_video_start, not
	// in mm1_machine_start.
	const uint8_t *char_rom;
	// llen lets bit 7 of a glyph byte keep a cell visible while vsp is set; see
	// mm1_display_pixels.
	int32_t llen, intc, rx21, tx21, rcl, recall;
	// Last level of the 8237's channel 3 acknowledge, 0 while the floppy channel is being served.
	int32_t dack3;
	// Inverse of the 8237's last terminal count level, kept so that mm1_dack3_w can hand it on
	// later.
	int32_t tc;
	running_device *cpu, *i8212, *i8237, *i8275, *upd765, *upd7201, *upd7220, *speaker;
	// Ports looked up once at start, so the keyboard timer need not search by tag on each tick.
	const input_port_config *rows[10], *special, *t5;
};

// The cast relies on the driver data coming from mm1_state::alloc, as the machine configuration
// arranges.
mm1_state *state_of(running_machine *machine) { return static_cast<mm1_state *>(machine->driver_data); }
mm1_state *state_of(running_device *device) { return state_of(device->machine); }

/* ----- the 74LS259 latch ----- */

void set_floppy_motors(running_machine *machine, int d)
{
	for (int i = 0; i < 2; i++)
		if (running_device *drive = floppy_get_device(machine, i))
		{
			// The motor line takes the inverse of the latch bit: d = 1 sends 0 to the motor line
			// and 1 as the ready state.
			floppy_drive_set_motor_line(drive, !d);
			floppy_drive_set_ready_state(drive, d, 1);
		}
}

// Applies one latch bit and its side effects. CPU writes and machine reset both come through here,
// so a reset leaves the devices matching the stored bits.
void latch_output(running_machine *machine, int output, int d)
{
	mm1_state *s = state_of(machine);
	switch (output)
	{
		case 0:
		{
			address_space *program = device_get_space(s->cpu, ADDRESS_SPACE_PROGRAM);
			// The latch bit is itself the bank entry number: 0 is the boot ROM and 1 is RAM, as
			// configured in mm1_machine_start.
			memory_set_bank(machine, "bank1", d);
			if (d)
				memory_install_bank(program, 0x0000, 0x0fff, 0, 0, "bank1", "bank1");
			else
			{
				// While the ROM is mapped, the bank serves reads alone. Writes are then unmapped
				// so that they cannot reach the ROM image; the read side must stay, or the CPU
				// could not fetch its boot code.
				memory_install_bank(program, 0x0000, 0x0fff, 0, 0, "bank1", nullptr);
				memory_unmap_range(program, 0x0000, 0x0fff, 0, 0, 0, 1, 1);
			}
			break;
		}
		case 1:
			// The bit is passed on as a level, so a program resets the floppy controller by
			// writing 1 and then 0.
			s->recall = d;
			upd765_reset_w(s->upd765, d);
			break;
		case 2: s->rx21 = d; break;
		case 3: s->tx21 = d; break;
		case 4: s->rcl = d; break;
		case 5: s->intc = d; break;
		case 6: s->llen = d; break;
		case 7:
			set_floppy_motors(machine, d);
			// With the 160/320 KB setting (T5 = 1) the controller's ready input follows the motor
			// bit. With 640 KB (T5 = 0) it is left alone here, because mm1_machine_reset has
			// already raised it.
			if (input_port_read_direct(s->t5) != 0)
				upd765_ready_w(s->upd765, d);
			break;
	}
}

void ls259_w(address_space *space, offs_t offset, uint8_t data)
{
	// The address chooses the output and data bit 0 is its new level. Writing 0x01 to FF60 sets
	// output 0 and maps RAM low; writing 0x01 to FF67 sets output 7, the motors.
	latch_output(space->machine, int(offset & 7), data & 1);
}

/* ----- device glue ----- */

int mm1_sid_r(running_device *) { return 1; }

// The 8212 fetches its input byte here. Reading does not clear keydata, which goes back to 0xFF
// when the scan finds the key released.
uint8_t mm1_kbd_data_r(running_device *device, uint32_t) { return state_of(device)->keydata; }

void mm1_dma_hrq_changed(running_device *device, int state)
{
	mm1_state *s = state_of(device);
	// The CPU and the 8237 share one bus, so the halt is requested before the hold is
	// acknowledged. When the 8237 lets go, the same two calls release the CPU.
	cpu_queue_input_line(s->cpu, HALT_LINE, state ? ASSERT_LINE : CLEAR_LINE);
	i8237_hlda_w(s->i8237, state);
}

void mm1_tc_w(running_device *device, int state)
{
	mm1_state *s = state_of(device);
	// One terminal count output serves all four channels, so the floppy controller sees it only
	// while channel 3 is acknowledged. Without this test, the end of a display transfer would also
	// end a disk transfer.
	if (!s->dack3)
		upd765_tc_w(s->upd765, !state);
	// Stored whether or not channel 3 is active, since its acknowledge may fall after this change.
	s->tc = !state;
	// The CPU gets the level uninverted. RST 7.5 is edge-triggered on the 8085, so the interrupt
	// is latched when the line goes back to 1, whichever channel finished.
	cpu_queue_input_line(s->cpu, I8085_RST75_LINE, state ? ASSERT_LINE : CLEAR_LINE);
}

void mm1_dack3_w(running_device *device, int state)
{
	mm1_state *s = state_of(device);
	s->dack3 = state;
	// Presents the current terminal count as the acknowledge falls, covering a count that changed
	// before channel 3 was selected. A rising acknowledge leaves the controller's input as it was.
	if (!state)
		upd765_tc_w(s->upd765, s->tc);
}

void mm1_fdc_drq_w(running_device *device, int state, int)
{
	// Both edges are forwarded, so the floppy controller itself withdraws its request, unlike the
	// serial channels below.
	i8237_dreq3_w(state_of(device)->i8237, state);
}

// The serial controller's DMA requests set the 8237's; its reads clear them.
void mm1_drq1_w(running_device *device, int state)
{
	// A falling request is ignored; the channel 1 request is dropped in mm1_dtra_w, when the 8237
	// delivers the byte.
	if (state)
		i8237_dreq1_w(state_of(device)->i8237, 1);
}

void mm1_drq2_w(running_device *device, int state)
{
	if (state)
		i8237_dreq2_w(state_of(device)->i8237, 1);
}

int mm1_ctsb_r(running_device *)
{
	return 0;
}

void mm1_dtra_w(running_device *device, uint32_t, uint8_t)
{
	// Lowering the request here keeps channel 1 from being served again until mm1_drq1_w raises
	// it.
	i8237_dreq1_w(state_of(device)->i8237, 0);
}

uint8_t mm1_dtra_r(running_device *device, uint32_t)
{
	// The counterpart for channel 2, whose request mm1_drq2_w raises.
	i8237_dreq2_w(state_of(device)->i8237, 0);
	return 0;
}

// The serial controller is a shell: its clock inputs do nothing.
void mm1_itxc_w(running_device *, int) {}
void mm1_irxc_w(running_device *, int) {}
void mm1_auxc_w(running_device *, int) {}

// DMA reads go through the CPU's program map, so they obey the latch: an address below 1000 gives
// boot ROM bytes until output 0 is set. The cast is there because the callback receives a const
// space and the accessor takes a non-const one.
uint8_t mm1_dma_memory_r(const address_space *space, offs_t offset)
{
	return memory_read_byte_8le(const_cast<address_space *>(space), offset);
}

// Writes use the same map, so a transfer to 0000-0FFF is discarded while the boot ROM is mapped
// there.
void mm1_dma_memory_w(const address_space *space, offs_t offset, uint8_t data)
{
	memory_write_byte_8le(const_cast<address_space *>(space), offset, data);
}

/* ----- keyboard ----- */

void mm1_kbclk_tick(running_device *timer, void *, int32_t)
{
	// Looks at one key position per tick. The 10 rows of 8 columns make 80 positions, so an idle
	// sweep takes 80 / 2500 s = 32 ms.
	mm1_state *s = state_of(timer);
	// Keys are active low: a released key reads 1, a pressed one 0.
	const uint8_t r = uint8_t(input_port_read_direct(s->rows[s->drive]));
	const uint32_t special = input_port_read_direct(s->special);
	uint8_t code = 0xff;
	if (!((r >> s->sense) & 1))
	{
		// Bits 0-2 are the column and bits 3-6 the row; the largest position is 9 * 8 + 7 = 79, so
		// it never spills into bit 7. Bit 7 is 1 when both shifts are up and bit 8 is 1 when CTRL
		// is up. The A key is row 0, column 6: plain it reads index 0x186, with a shift 0x106,
		// with CTRL 0x086.
		const uint32_t index = uint32_t(s->sense) | uint32_t(s->drive * 8) |
		                       ((((special >> 1) & 1) & ((special >> 2) & 1)) << 7) | ((special & 1) << 8);
		code = s->key_rom[index & 0x1ff];
	}
	// Besides a press and a release, this catches a shift or CTRL change under a held key, which
	// gives a new code and a new strobe. A release stores 0xFF without a strobe and lets the scan
	// move on.
	if (code != s->keydata)
	{
		// Must be stored before the strobe, because the 8212 takes its data from mm1_kbd_data_r.
		s->keydata = code;
		if (code != 0xff)
		{
			// A full pulse, high then low, so that the next key gives a fresh edge.
			i8212_stb_w(s->i8212, 1);
			i8212_stb_w(s->i8212, 0);
			// Returns without advancing, so the next tick looks at the same key. Other keys go
			// unnoticed until this one is released.
			return;
		}
	}
	else if (code != 0xff)
		return;   // wait on the held key
	// Columns run fastest, then rows. Both wrap here, which keeps sense in 0-7 and drive in 0-9
	// for the shift and the array index above.
	if (++s->sense > 7)
	{
		s->sense = 0;
		if (++s->drive > 9)
			s->drive = 0;
	}
}

/* ----- video ----- */

void mm1_palette_init(running_machine *machine, const uint8_t *)
{
	// Pen 0 is the black background, pen 1 the green of normal text and graphics, and pen 2 the
	// brighter green of highlighted cells.
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xff00c000u);
	palette_set_entry_color(machine->palette, 2, 0xff00ff00u);
}

// The eight pens of every dot pattern, bit i at pixel i.
struct cell_pens
{
	// Lets a cell be drawn with one 16-byte copy instead of eight bit tests. Pattern 0x05 gives
	// pens 1, 0, 1, 0, 0, 0, 0, 0.
	uint16_t pens[256][8];
	cell_pens()
	{
		for (int d = 0; d < 256; d++)
			for (int i = 0; i < 8; i++)
				pens[d][i] = uint16_t((d >> i) & 1);
	}
};
const cell_pens cell_pens_table;

// Draws one scan line, eight pixels wide, of one character cell into the temporary bitmap. The
// attributes are reduced to a dot byte, which then selects a ready-made row of pens.
void mm1_display_pixels(running_device *device, int x, int y, uint8_t lc, uint8_t ch, uint8_t, uint8_t lten,
                        uint8_t rvv, uint8_t vsp, uint8_t gpa, uint8_t hlgt)
{
	bitmap_t *bitmap = device->machine->generic.tmpbitmap;
	// A cell that starts left of the bitmap is dropped whole; one that crosses the right edge is
	// cut short by the copy at the end.
	if (bitmap == nullptr || y < 0 || y >= bitmap->height || x < 0 || x >= bitmap->width)
		return;
	// bit i of the cell's dots is pixel x + i
	unsigned dots = 0xff;
	if (!hlgt)
	{
		const mm1_state *s = state_of(device);
		const unsigned d = s->char_rom[((ch << 4) | lc) & 0xfff];
		// Moves the glyph one pixel right. Bit 7 is a flag rather than a dot: when set, it repeats
		// bit 0 into the freed pixel 0. So 0x01 becomes 0x02, while 0x81 becomes 0x03.
		const unsigned p = ((d << 1) | (d & (d >> 7))) & 0xff;
		// en is 1 when the glyph may show. vsp blanks it unless bit 7 of the glyph byte and llen
		// are both set, and bit 0 of gpa blanks it in every case.
		const unsigned en = ((((d >> 7) & 1) & unsigned(s->llen & 1)) | (vsp == 0 ? 1u : 0u)) & ~unsigned(gpa) & 1;
		// 0 - en is a mask of all ones or all zeros. lten then lights the whole line and rvv
		// inverts last, so lten with rvv gives a dark line. With p = 0x03, en = 1 and rvv alone,
		// the result is 0xFC.
		dots = ((p & (0u - en)) | (lten & 1 ? 0xffu : 0u)) ^ (rvv & 1 ? 0xffu : 0u);
	}
	static const uint16_t solid[8] = { 2, 2, 2, 2, 2, 2, 2, 2 };
	// A highlighted cell skips the glyph lookup and paints all eight pixels in pen 2.
	const uint16_t *src = hlgt ? solid : cell_pens_table.pens[dots & 0xff];
	uint16_t *dst = bitmap_addr16(bitmap, y, x);
	// Near the right edge only the pens that fit are copied: at x = 796 in an 800-pixel bitmap,
	// four.
	if (bitmap->width - x >= 8)
		std::memcpy(dst, src, 8 * sizeof(uint16_t));
	else
		std::memcpy(dst, src, size_t(bitmap->width - x) * sizeof(uint16_t));
}

// Plots one 16-bit word of the graphics layer, bit 0 leftmost. Clear bits write nothing, so the
// text beneath shows through.
void mm1_gdc_display_pixels(running_device *, bitmap_t *bitmap, int y, int x, uint32_t, uint16_t data)
{
	if (y < 0 || y >= bitmap->height)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	// x is tested per pixel, so a word that straddles either edge still draws its visible part.
	for (int i = 0; i < 16; i++)
		if (((data >> i) & 1) && x + i >= 0 && x + i < bitmap->width)
			dst[x + i] = 1;
}

void mm1_video_start(running_machine *machine)
{
	state_of(machine)->char_rom = memory_region_base(machine, "chargen");
	// Creates the temporary bitmap that mm1_display_pixels draws into; that callback returns early
	// while it is null.
	video_start_generic_tmpbitmap(machine);
}

uint32_t mm1_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	mm1_state *s = state_of(screen);
	// The order matters: the copy fills the clip area with text, then the graphics layer adds its
	// lit pixels. Copying last would wipe the graphics out.
	i8275_update(s->i8275, bitmap, cliprect);
	bitmap_copy_flip_scroll(bitmap, screen->machine->generic.tmpbitmap, 0, 0, 0, 0, cliprect);
	upd7220_update(s->upd7220, bitmap, cliprect);
	return 0;
}

/* ----- start and reset ----- */

void mm1_machine_start(running_machine *machine)
{
	mm1_state *s = state_of(machine);
	// These tags must match the ones in the machine configuration below, since the callbacks use
	// the stored pointers without testing them.
	s->cpu = machine_find_device(machine, "ic40");
	s->i8212 = machine_find_device(machine, "ic12");
	s->i8237 = machine_find_device(machine, "ic45");
	s->i8275 = machine_find_device(machine, "ic59");
	s->upd765 = machine_find_device(machine, "ic15");
	s->upd7201 = machine_find_device(machine, "ic11");
	s->upd7220 = machine_find_device(machine, "ic101");
	s->speaker = machine_find_device(machine, "speaker");
	s->key_rom = memory_region_base(machine, "keyboard");
	static const char *const rows[10] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4",
		                                  "ROW5", "ROW6", "ROW7", "ROW8", "ROW9" };
	for (int i = 0; i < 10; i++)
		s->rows[i] = input_port_by_tag(machine, rows[i]);
	s->special = input_port_by_tag(machine, "SPECIAL");
	s->t5 = input_port_by_tag(machine, "T5");
	// Start with no key, so a read of the latch input before the first press gives 0xFF.
	s->keydata = 0xff;

	address_space *program = device_get_space(s->cpu, ADDRESS_SPACE_PROGRAM);
	// The same mapping latch_output makes for output 0 low: reads from the bank, writes unmapped.
	memory_install_bank(program, 0x0000, 0x0fff, 0, 0, "bank1", nullptr);
	memory_unmap_range(program, 0x0000, 0x0fff, 0, 0, 0, 1, 1);
	// Both entries must be configured before one is selected. Entry 0 is the boot ROM and entry 1
	// the start of the RAM device.
	memory_configure_bank(machine, "bank1", 0, 1, memory_region_base(machine, "bios"), 0);
	memory_configure_bank(machine, "bank1", 1, 1, druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG)), 0);
	memory_set_bank(machine, "bank1", 0);

	// Each item is registered as one 4-byte value, so a field added to this table must be an
	// int32_t.
	const struct { const char *name; int32_t *field; } saved[] = {
		{ "state->sense", &s->sense }, { "state->drive", &s->drive }, { "state->llen", &s->llen },
		{ "state->intc", &s->intc },   { "state->rx21", &s->rx21 },   { "state->tx21", &s->tx21 },
		{ "state->rcl", &s->rcl },     { "state->recall", &s->recall }, { "state->dack3", &s->dack3 },
	};
	for (const auto &item : saved)
		state_register_entry(machine, "globals", nullptr, 0, item.name, item.field, 4, 1, __FILE__, __LINE__);
	// the keyboard scan's column and row pick a bit and a port
	state_require_range(machine, s->sense, 0, 7, "the mm1 keyboard column");
	// rows has ten entries, so a restored value above 9 would index past its end.
	state_require_range(machine, s->drive, 0, 9, "the mm1 keyboard row");
}

void mm1_machine_reset(running_machine *machine)
{
	mm1_state *s = state_of(machine);
	// Driving the outputs low through latch_output maps the boot ROM back in, sends 1 to the motor
	// lines and clears the stored bits.
	for (int output = 0; output < 8; output++)
		latch_output(machine, output, 0);
	// For 640 KB drives this is the one place that raises ready, since output 7 does not touch it
	// with that setting.
	if (input_port_read_direct(s->t5) == 0)
		upd765_ready_w(s->upd765, 1);
	// The loop above has just driven the reset input low, so a full high-low pulse is given here
	// to make the reset happen.
	upd765_reset_w(s->upd765, 1);
	upd765_reset_w(s->upd765, 0);
}

} // anonymous namespace

/* ----- maps ----- */

// clang-format off
static ADDRESS_MAP_START(mm1_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READ_BANK("bank1")
	AM_RANGE(0x1000, 0xfeff) AM_RAM
	AM_RANGE(0xff00, 0xff0f) AM_MIRROR(0x80) AM_DEVREADWRITE("ic45", i8237_r, i8237_w)
	AM_RANGE(0xff20, 0xff21) AM_MIRROR(0x8e) AM_DEVREADWRITE("ic59", i8275_r, i8275_w)
	AM_RANGE(0xff30, 0xff33) AM_MIRROR(0x8c) AM_DEVREADWRITE("ic6", pit8253_r, pit8253_w)
	AM_RANGE(0xff40, 0xff40) AM_MIRROR(0x8f) AM_DEVREADWRITE("ic12", i8212_r, i8212_w)
	AM_RANGE(0xff50, 0xff50) AM_MIRROR(0x8e) AM_DEVREAD("ic15", upd765_status_r)
	AM_RANGE(0xff51, 0xff51) AM_MIRROR(0x8e) AM_DEVREADWRITE("ic15", upd765_data_r, upd765_data_w)
	AM_RANGE(0xff60, 0xff67) AM_MIRROR(0x88) AM_WRITE(ls259_w)
	AM_RANGE(0xff70, 0xff71) AM_MIRROR(0x8e) AM_DEVREADWRITE("ic101", upd7220_r, upd7220_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mm1_upd7220_map, 0, 16)
	AM_RANGE(0x00000, 0x07fff) AM_RAM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define MKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define MCHR(mask, name, item, plain, shifted) MKEY(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
#define MNAMED(mask, name, item) MKEY(mask, name, item)

// clang-format off
INPUT_PORTS_START(mm1)
	PORT_START("ROW0")
	MCHR(0x01, "1 !", 1, '1', '!') MCHR(0x02, "2 \"", 2, '2', '"') MNAMED(0x04, "F1", F1) MCHR(0x08, "s S", S, 's', 'S')
	MKEY(0x10, "TAB", TAB, PORT_CHAR(9)) MNAMED(0x20, "F2", F2) MCHR(0x40, "a A", A, 'a', 'A') MCHR(0x80, "q Q", Q, 'q', 'Q')
	PORT_START("ROW1")
	MCHR(0x01, "3 #", 3, '3', '#') MCHR(0x02, "4 $", 4, '4', '$') MNAMED(0x04, "F3", F3) MCHR(0x08, "x X", X, 'x', 'X')
	MCHR(0x10, "w W", W, 'w', 'W') MNAMED(0x20, "F4", F4) MCHR(0x40, "z Z", Z, 'z', 'Z') MCHR(0x80, "e E", E, 'e', 'E')
	PORT_START("ROW2")
	MCHR(0x01, "v V", V, 'v', 'V') MCHR(0x02, "c C", C, 'c', 'C') MNAMED(0x04, "F5", F5) MCHR(0x08, "f F", F, 'f', 'F')
	MCHR(0x10, "r R", R, 'r', 'R') MNAMED(0x20, "F6", F6) MCHR(0x40, "d D", D, 'd', 'D') MCHR(0x80, "t T", T, 't', 'T')
	PORT_START("ROW3")
	MCHR(0x01, "7 /", 7, '7', '/') MCHR(0x02, "8 (", 8, '8', '(') MNAMED(0x04, "F7", F7) MCHR(0x08, "k K", K, 'k', 'K')
	MCHR(0x10, ", ;", COMMA, ',', ';') MNAMED(0x20, "F8", F8) MCHR(0x40, "j J", J, 'j', 'J') MCHR(0x80, "m M", M, 'm', 'M')
	PORT_START("ROW4")
	MCHR(0x01, "5 %", 5, '5', '%') MCHR(0x02, "6 &", 6, '6', '&') MCHR(0x04, "n N", N, 'n', 'N') MCHR(0x08, "h H", H, 'h', 'H')
	MCHR(0x10, "y Y", Y, 'y', 'Y') MCHR(0x20, "b B", B, 'b', 'B') MCHR(0x40, "g G", G, 'g', 'G') MCHR(0x80, "u U", U, 'u', 'U')
	PORT_START("ROW5")
	MCHR(0x01, "+ ?", MINUS, '+', '?') MNAMED(0x02, "\xc2\xb4 '", EQUALS) MNAMED(0x04, "\xe2\x86\x96", HOME)
	MCHR(0x08, ". :", STOP, '.', ':') MCHR(0x10, "p P", P, 'p', 'P') MKEY(0x20, "ESC", ESC, PORT_CHAR(27))
	MCHR(0x40, "- _", SLASH, '-', '_') MNAMED(0x80, "\xc3\xa5 \xc3\x85", OPENBRACE)
	PORT_START("ROW6")
	MCHR(0x01, "< >", BACKSLASH2, '<', '>') MNAMED(0x02, "Keypad .", DEL_PAD) MNAMED(0x04, "\xe2\x86\x90", LEFT)
	MKEY(0x08, "RETURN", ENTER, PORT_CODE(KEYCODE(ITEM_ID_ENTER_PAD)) PORT_CHAR(13)) MCHR(0x10, "~ ^", CLOSEBRACE, '~', '^')
	MNAMED(0x20, "\xe2\x86\x93", DOWN) MNAMED(0x40, "LF", PGDN) MCHR(0x80, "@ *", BACKSLASH, '@', '*')
	PORT_START("ROW7")
	MNAMED(0x01, "Keypad 8", 8_PAD) MNAMED(0x02, "Keypad 9", 9_PAD) MNAMED(0x04, "\xe2\x86\x92", RIGHT)
	MNAMED(0x08, "Keypad 2", 2_PAD) MNAMED(0x10, "Keypad 6", 6_PAD) MKEY(0x20, "DEL", BACKSPACE, PORT_CHAR(8))
	MNAMED(0x40, "Keypad 3", 3_PAD) MNAMED(0x80, "Keypad 5", 5_PAD)
	PORT_START("ROW8")
	MNAMED(0x01, "CAPS LOCK", CAPSLOCK) MNAMED(0x02, "Keypad 7", 7_PAD) MNAMED(0x04, "\xe2\x86\x91", UP)
	MNAMED(0x08, "\xc3\xa4 \xc3\x84", QUOTE) MNAMED(0x10, "Keypad 4", 4_PAD) MKEY(0x20, "SPACE", SPACE, PORT_CHAR(' '))
	MNAMED(0x40, "Keypad 1", 1_PAD) MNAMED(0x80, "Keypad 0", 0_PAD)
	PORT_START("ROW9")
	MCHR(0x01, "9 )", 9, '9', ')') MCHR(0x02, "0 =", 0, '0', '=') MNAMED(0x04, "F9", F9) MNAMED(0x08, "\xc3\xb6 \xc3\x96", COLON)
	MCHR(0x10, "i I", I, 'i', 'I') MNAMED(0x20, "F10", F10) MCHR(0x40, "l L", L, 'l', 'L') MCHR(0x80, "o O", O, 'o', 'O')
	PORT_START("SPECIAL")
	MKEY(0x01, "CTRL", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2)) MKEY(0x02, "Left SHIFT", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	MNAMED(0x04, "Right SHIFT", RSHIFT)
	PORT_START("T5")
	PORT_CONFNAME(0x01, 0x00, "Floppy Drive Type")
	PORT_CONFSETTING(0x00, "640 KB")
	PORT_CONFSETTING(0x01, "160/320 KB")
INPUT_PORTS_END
// clang-format on

#undef MKEY
#undef MCHR
#undef MNAMED

/* ----- machine configuration ----- */

static const i8085_interface mm1_i8085_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(mm1_sid_r),
	                                              DEVCB_DEVICE_LINE("speaker", speaker_level_w) };

// Characters are 8 pixels wide, matching the eight pens mm1_display_pixels writes. Row data is
// requested on DMA channel 0.
static const i8275_interface mm1_i8275_intf = { "screen", 8, 0, DEVCB_DEVICE_LINE("ic45", i8237_dreq0_w), DEVCB_NULL,
	                                            mm1_display_pixels };

// A strobe from the keyboard scan raises RST 6.5, and the byte comes from mm1_kbd_data_r.
static const i8212_interface mm1_i8212_intf = { DEVCB_CPU_INPUT_LINE("ic40", I8085_RST65_LINE),
	                                            DEVCB_HANDLER(mm1_kbd_data_r), DEVCB_NULL, I8212_MODE_INPUT };

// The three arrays are indexed by channel. The first brings device bytes to memory (2 serial, 3
// floppy), the second sends memory bytes to devices (0 display, 1 serial, 3 floppy), and the third
// reports acknowledges, needed just for channel 3 to gate the terminal count.
static const i8237_interface mm1_dma8237_intf = {
	DEVCB_LINE(mm1_dma_hrq_changed),
	DEVCB_LINE(mm1_tc_w),
	DEVCB_MEMORY_HANDLER("ic40", ADDRESS_SPACE_PROGRAM, mm1_dma_memory_r),
	DEVCB_MEMORY_HANDLER("ic40", ADDRESS_SPACE_PROGRAM, mm1_dma_memory_w),
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(mm1_dtra_r), DEVCB_DEVICE_HANDLER("ic15", upd765_dack_r) },
	{ DEVCB_DEVICE_HANDLER("ic59", i8275_dma_w), DEVCB_HANDLER(mm1_dtra_w), DEVCB_NULL,
	  DEVCB_DEVICE_HANDLER("ic15", upd765_dack_w) },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(mm1_dack3_w) },
};

static const pit8253_config mm1_pit8253_intf = { { { 1536000, DEVCB_NULL, DEVCB_LINE(mm1_itxc_w) },
	                                               { 1536000, DEVCB_NULL, DEVCB_LINE(mm1_irxc_w) },
	                                               { 1536000, DEVCB_NULL, DEVCB_LINE(mm1_auxc_w) } } };

// The interrupt goes to RST 5.5. The ready pin is declared unconnected, so readiness comes from
// the upd765_ready_w calls in latch_output and mm1_machine_reset.
static const upd765_interface mm1_upd765_intf = { DEVCB_CPU_INPUT_LINE("ic40", I8085_RST55_LINE), mm1_fdc_drq_w,
	                                              nullptr, UPD765_RDY_PIN_NOT_CONNECTED,
	                                              { "floppy0", "floppy1", nullptr, nullptr } };

static const upd7201_interface mm1_upd7201_intf = { DEVCB_NULL, DEVCB_LINE(mm1_drq2_w), DEVCB_LINE(mm1_drq1_w),
	                                                  DEVCB_LINE(mm1_ctsb_r) };

static const upd7220_interface mm1_upd7220_intf = { "screen", mm1_gdc_display_pixels, DEVCB_NULL, DEVCB_NULL,
	                                                DEVCB_NULL };

// The default formats; a sector an image does not wholly hold is not found.
static const floppy_format mm1_floppy_options[] = { FLOPPY_OPTIONS_WHOLE_LIST };

static const floppy_config mm1_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                             FLOPPY_STANDARD_5_25_DSDD80, mm1_floppy_options, 0 };

// 8 x 16, one byte a row
static const gfx_layout mm1_charlayout = { 8, 16, 256, 1, { 0 }, { 7, 6, 5, 4, 3, 2, 1, 0 },
	                                       { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8,
	                                         10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8, 15 * 8 },
	                                       16 * 8 };

// Describes the character ROM to the graphics decoder; the display callback reads the ROM bytes
// directly instead. The null entry ends the list.
static const gfx_decode_entry mm1_gfxdecode[] = { { "chargen", 0, &mm1_charlayout, 0, 1, 0, 0 },
	                                              { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// clang-format off
MCONFIG_START(mm1m6_machine_config)
	MCONFIG_DRIVER_DATA(mm1_state::alloc)

	MCONFIG_CPU_ADD("ic40", i8085_get_info, 6144000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mm1_map)
	MCONFIG_DEVICE_CONFIG(mm1_i8085_config)
	MCONFIG_MACHINE_START(mm1_machine_start)
	MCONFIG_MACHINE_RESET(mm1_machine_reset)

	MCONFIG_TIMER_ADD_PERIODIC("kbclk", mm1_kbclk_tick, 400000000000LL)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(800, 400)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 799, 0, 399)
	MCONFIG_GFXDECODE(mm1_gfxdecode)
	MCONFIG_PALETTE_LENGTH(3)
	MCONFIG_PALETTE_INIT(mm1_palette_init)
	MCONFIG_VIDEO_START(mm1_video_start)
	MCONFIG_VIDEO_UPDATE(mm1_video_update)

	MCONFIG_DEVICE_ADD("ic59", I8275, 0)
	MCONFIG_DEVICE_CONFIG(mm1_i8275_intf)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_DEVICE_ADD("ic12", I8212, 0)
	MCONFIG_DEVICE_CONFIG(mm1_i8212_intf)
	MCONFIG_DEVICE_ADD("ic45", I8237, 3072000)
	MCONFIG_DEVICE_CONFIG(mm1_dma8237_intf)
	MCONFIG_DEVICE_ADD("ic6", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(mm1_pit8253_intf)
	MCONFIG_UPD765A_ADD("ic15", mm1_upd765_intf)
	MCONFIG_DEVICE_ADD("ic11", UPD7201, 3072000)
	MCONFIG_DEVICE_CONFIG(mm1_upd7201_intf)

	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", mm1_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", mm1_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

	MCONFIG_DEVICE_ADD("ic101", UPD7220, 2340000)
	MCONFIG_DEVICE_CONFIG(mm1_upd7220_intf)
	MCONFIG_DEVICE_MAP(0, mm1_upd7220_map)
MCONFIG_END
// clang-format on

ROM_START(mm1m6)
	ROM_REGION(0x4000, "bios", 0)
	ROM_LOAD("9081b.ic2", 0x0000, 0x2000, CRC(2955feb3) SHA1(946a6b0b8fb898be3f480c04da33d7aaa781152b))
	ROM_REGION(0x200, "address", 0)
	ROM_LOAD("720793a.ic24", 0x0000, 0x0200, CRC(deea87a6) SHA1(8f19e43252c9a0b1befd02fc9d34fe1437477f3a))
	ROM_REGION(0x200, "keyboard", 0)
	ROM_LOAD("mmi6349-1j.bin", 0x0000, 0x0200, CRC(4ab3bf03) SHA1(925c9ee22db13566416cdbc505c03d4116ff8d5f))
	ROM_REGION(0x1000, "chargen", 0)
	ROM_LOAD("6807b.ic61", 0x0000, 0x1000, CRC(32b36220) SHA1(8fe7a181badea3f7e656dfaea21ee9e4c9baf0f1))
ROM_END



extern const game_driver driver_mm1m6;
// A const object at namespace scope has internal linkage in C++, so these extern declarations are
// what make the drivers visible to other source files.
extern const game_driver driver_mm1m7;
const game_driver driver_mm1m6 = { "src/drux/drivers/mikromik.cpp", "0", "mm1m6", "MikroMikko 1 M6", "1981",
	                               "Nokia Data", mm1m6_machine_config, INPUT_PORTS_NAME(mm1), nullptr, ROM_NAME(mm1m6),
	                               nullptr, GAME_IMPERFECT_SOUND | GAME_IMPERFECT_GRAPHICS };
// Shares the M6's machine configuration, input ports and ROM set and names it as parent, so a
// change to any of those affects both models.
const game_driver driver_mm1m7 = { "src/drux/drivers/mikromik.cpp", "mm1m6", "mm1m7", "MikroMikko 1 M7", "1981",
	                               "Nokia Data", mm1m6_machine_config, INPUT_PORTS_NAME(mm1), nullptr, ROM_NAME(mm1m6),
	                               nullptr, GAME_NOT_WORKING };
