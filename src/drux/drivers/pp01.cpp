// pp01.cpp - the PP-01: an 8080 whose 64 KB address space is sixteen 4 KB
// windows, each mapped through a page register (ports E0-FF) to a RAM page,
// a ROM page or nothing; a 256 x 256 eight-colour bitmap in three 8 KB
// planes of RAM, whose pages take writes through a handler that can fill
// all three planes at once; an 8255 for the keyboard and the vertical
// scroll and an 8253.
//
// Its files:
//   tests  tests/drux/drivers/test_pp01.cpp
#include "drux/devices/druxram.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/video.h"

// The machine's latches.
static uint8_t pp01_mem_block[16];      // page register of each window
// Holds only four bits, because the port handler masks the value before storing it. Machine start
// clears it and reset leaves it alone, so the mode survives a reset.
static uint8_t pp01_video_write_mode;   // bit 3: all planes; bits 2-0 blue, green, red take the byte
// Counted in pixel rows and added to the row number modulo 256 when a frame is drawn. The byte in
// RAM never moves; only the row it appears on does.
static uint8_t pp01_video_scroll;
// Kept in the range 0-15, the index of the keyboard row that the next read of PPI port B returns.
static uint8_t pp01_key_line;
// Borrowed from the RAM device, not owned here. It is fetched once at machine start and must be
// set before a RAM page is mapped or a frame is drawn. The code indexes it up to 0xffff, so it
// relies on the full 64 KB.
static uint8_t *pp01_ram;                // the RAM device's bytes

namespace {

// Each plane is 256 rows of 32 bytes, 0x2000 in all, so it covers two RAM pages: 6 and 7, a and b,
// e and f. The index order must match bits 0-2 of the write mode. The same bases appear as
// literals in pp01_video_update and as page numbers in pp01_set_memory, so all three places change
// together.
const offs_t PP01_PLANE[3] = { 0x6000, 0xa000, 0xe000 };   // red, green, blue

// The names count from one while windows count from zero: window 0 is "bank1" and window 15 is
// "bank16". They must match the names in the program address map.
const char *const pp01_banks[16] = { "bank1", "bank2",  "bank3",  "bank4",  "bank5",  "bank6",  "bank7",  "bank8",
	                                 "bank9", "bank10", "bank11", "bank12", "bank13", "bank14", "bank15", "bank16" };

/* ----- video writes ----- */

// A byte for plane (0 red, 1 green, 2 blue) at offset o of its half.
void pp01_video_write(int plane, int half, offs_t offset, uint8_t data)
{
	uint8_t *ram = pp01_ram;
	// The half picks the first or second 4 KB page of a plane. For plane 1, half 1 and offset
	// 0x123, this gives 0x1123, and the byte lands at 0xa000 + 0x1123 = 0xb123.
	const offs_t at = offs_t(half) * 0x1000 + (offset & 0x0fff);
	// With bit 3 clear the page acts as plain RAM: the byte goes to the addressed plane alone and
	// bits 0-2 of the mode have no effect.
	if (!(pp01_video_write_mode & 0x08))
	{
		ram[PP01_PLANE[plane] + at] = data;
		return;
	}
	// With bit 3 set the plane argument no longer matters, and a write through one plane's page
	// reaches all three. A plane whose bit is clear is set to 0, not left as it was. In mode 0x0b
	// a byte of 0xff puts 0xff in red and green and 0 in blue, so eight pixels take colour 6 in
	// one write.
	for (int c = 0; c < 3; c++)
		ram[PP01_PLANE[c] + at] = (pp01_video_write_mode >> c) & 1 ? data : 0;
}

// A write handler is given no plane or page number, so each of the six video pages has its own
// small function that supplies the plane and the half.
void pp01_video_r_1_w(address_space *, offs_t offset, uint8_t data) { pp01_video_write(0, 0, offset, data); }
void pp01_video_r_2_w(address_space *, offs_t offset, uint8_t data) { pp01_video_write(0, 1, offset, data); }
void pp01_video_g_1_w(address_space *, offs_t offset, uint8_t data) { pp01_video_write(1, 0, offset, data); }
void pp01_video_g_2_w(address_space *, offs_t offset, uint8_t data) { pp01_video_write(1, 1, offset, data); }
void pp01_video_b_1_w(address_space *, offs_t offset, uint8_t data) { pp01_video_write(2, 0, offset, data); }
void pp01_video_b_2_w(address_space *, offs_t offset, uint8_t data) { pp01_video_write(2, 1, offset, data); }

/* ----- windows ----- */

void pp01_set_memory(running_machine *machine, int window, uint8_t value)
{
	// Ties a RAM page to its write handler. The page is the low digit of the page register's
	// value, not the window number, so a video page keeps its handler in whichever window it is
	// mapped.
	struct plane_writer
	{
		int                  page;
		space_write8_handler handler;
		const char *         name;
	};
	// The RAM pages missing from this table are written straight through their bank.
	static const plane_writer writers[6] = {
		{ 0x6, pp01_video_r_1_w, "pp01_video_r_1_w" }, { 0x7, pp01_video_r_2_w, "pp01_video_r_2_w" },
		{ 0xa, pp01_video_g_1_w, "pp01_video_g_1_w" }, { 0xb, pp01_video_g_2_w, "pp01_video_g_2_w" },
		{ 0xe, pp01_video_b_1_w, "pp01_video_b_1_w" }, { 0xf, pp01_video_b_2_w, "pp01_video_b_2_w" },
	};
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// Both ends are inclusive, as the install calls expect: window 0xb covers 0xb000 to 0xbfff.
	const offs_t start = offs_t(window) * 0x1000, end = start + 0x0fff;
	const char *bank = pp01_banks[window];
	// Values E0-EF choose one of the sixteen RAM pages by their low digit. The same page may be
	// mapped in several windows at once, and they then share its bytes.
	if (value >= 0xe0 && value <= 0xef)
	{
		const int page = value & 0x0f;
		// Read and write both go to the bank first, and the loop below then replaces just the
		// write side for a video page. In the opposite order the bank would cover the handler, and
		// the fill mode would stop working. Installing both sides also undoes a ROM or unmapped
		// setting left in this window.
		memory_install_bank(space, start, end, 0, 0, bank, bank);
		// Value 0xe6 gives page 6, which starts at 0x6000 in RAM; 0xef gives the last page,
		// 0xf000-0xffff.
		memory_set_bankptr(machine, bank, pp01_ram + page * 0x1000);
		// At most one entry matches, since the page numbers in the table are distinct. The null
		// read handler leaves reads on the bank, so the program reads back the plane that the page
		// belongs to.
		for (const plane_writer &w : writers)
			if (w.page == page)
				memory_install_handler8(space, start, end, 0, 0, nullptr, nullptr, w.handler, w.name, 0);
	}
	else if (value >= 0xf8)
	{
		// A ROM page gets a bank for reading only.
		memory_install_bank(space, start, end, 0, 0, bank, nullptr);
		// The write side has to be unmapped explicitly. Otherwise a window that held RAM before
		// would go on passing writes to the old bank or video handler.
		memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
		// The low digit runs from 8 to 15 here, so the page starts between 0x10000 (value 0xf8)
		// and 0x17000 (value 0xff), just inside the 0x18000-byte region. The ROM files begin at
		// 0x14000, which is value 0xfc; values 0xf8-0xfb show the region's 0xff fill.
		memory_set_bankptr(machine, bank, memory_region_base(machine, "maincpu") + (value & 0x0f) * 0x1000 + 0x8000);
	}
	else
	{
		// This branch takes the values below 0xe0 and those from 0xf0 to 0xf7. The window and the
		// value are logged, and the window then answers neither reads nor writes until another
		// value is written.
		logerror("%02x %02x\n", window, value);
		memory_unmap_range(space, start, end, 0, 0, 1, 1, 0);
	}
}

// Returns the last value written, including one that left the window unmapped.
uint8_t pp01_mem_block_r(address_space *, offs_t offset) { return pp01_mem_block[offset & 0x0f]; }

// The 32 ports E0-FF reach sixteen registers, because bit 4 of the offset is dropped: ports E3 and
// F3 both set window 3.
void pp01_mem_block_w(address_space *space, offs_t offset, uint8_t data)
{
	// The register is kept for reading back; the mapping itself is made by the call below and
	// holds from the CPU's next access. Code that replaces the window it is running from therefore
	// continues in the new page.
	pp01_mem_block[offset & 0x0f] = data;
	pp01_set_memory(space->machine, int(offset & 0x0f), data);
}

// The offset is ignored, so ports CC-CF all set the same latch. A new mode affects later writes
// only; bytes already in the planes stay as they are.
void pp01_video_write_mode_w(address_space *, offs_t, uint8_t data) { pp01_video_write_mode = data & 0x0f; }

/* ----- PPI ----- */

uint8_t pp01_8255_porta_r(running_device *, uint32_t) { return pp01_video_scroll; }
// The picture shifts when the next frame is drawn, because pp01_video_update reads the latch once
// per row.
void pp01_8255_porta_w(running_device *, uint32_t, uint8_t data) { pp01_video_scroll = data; }

// Reads the keyboard row chosen earlier through port C, so a scan writes the row number first and
// then reads here. Keys are active low: with nothing pressed the result is 0xff.
uint8_t pp01_8255_portb_r(running_device *device, uint32_t)
{
	// The order matters, since the latch is the index: entry 10 is "LINEA" and entry 15 is
	// "LINEF".
	static const char *const lines[16] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7",
		                                   "LINE8", "LINE9", "LINEA", "LINEB", "LINEC", "LINED", "LINEE", "LINEF" };
	running_machine *machine = device->machine;
	// Bits 0-5 come from the selected row, and bits 6 and 7 are Ctrl and Shift, which appear in
	// every row. With row 1 selected and Shift and A held, the row gives 0x2f and the modifiers
	// give 0x40, so the port reads 0x6f.
	return uint8_t((input_port_read_by_tag(machine, lines[pp01_key_line & 0x0f]) & 0x3f) |
	               (input_port_read_by_tag(machine, "LINEALL") & 0xc0));
}

// Port B serves as the keyboard input, so a byte written to it is dropped.
void pp01_8255_portb_w(running_device *, uint32_t, uint8_t) {}
// Reading port C does not return the selected row; it gives 0xff whatever was written.
uint8_t pp01_8255_portc_r(running_device *, uint32_t) { return 0xff; }
// The low four bits choose the row for later reads of port B, and the upper four are ignored.
void pp01_8255_portc_w(running_device *, uint32_t, uint8_t data) { pp01_key_line = data & 0x0f; }

// The outputs of counters 0 and 1 drive nothing, and these empty functions accept their changes.
// Counter 2 is the one with a connected output.
void pp01_pit_out0(running_device *, int) {}
void pp01_pit_out1(running_device *, int) {}

/* ----- video ----- */

void pp01_palette_init(running_machine *machine, const uint8_t *)
{
	// Bit 2 of the colour number is red, bit 1 green and bit 0 blue, the same order in which
	// pp01_video_update builds its pixels. A component is either 0 or 0x80 and the top byte is
	// opaque alpha, so colour 6 becomes 0xff808000.
	for (int i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, uint32_t(i),
		                        0xff000000u | ((i & 4) ? 0x800000u : 0) | ((i & 2) ? 0x008000u : 0) | ((i & 1) ? 0x80u : 0));
}

// Redraws the whole picture from the planes on each call and ignores the clip rectangle, so no
// record of changed bytes is needed.
uint32_t pp01_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *ram = pp01_ram;
	// The height check keeps the loop inside a bitmap with fewer than 256 rows.
	for (int y = 0; y < 256 && y < bitmap->height; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		const offs_t line = offs_t((y + pp01_video_scroll) & 0xff) * 32;
		for (int j = 0; j < 32; j++)
		{
			// The three planes share one layout, so a single offset finds the bits of the same
			// eight pixels in each.
			const uint8_t r = ram[0x6000 + line + j], g = ram[0xa000 + line + j], b = ram[0xe000 + line + j];
			// Bit 7 is the leftmost pixel. One bit from each plane makes a colour number from 0 to
			// 7, and 32 bytes of eight pixels fill the 256-pixel row.
			for (int k = 7; k >= 0; k--)
				*dst++ = uint16_t(((r >> k) & 1) << 2 | ((g >> k) & 1) << 1 | ((b >> k) & 1));
		}
	}
	return 0;
}

/* ----- start and reset ----- */

// The latches outlive a machine: each one starts clear.
void pp01_machine_start(running_machine *machine)
{
	// The pointer is looked up once here and then used by the write handlers, the window mapping
	// and the screen update.
	pp01_ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	// Bit 3 clear means that writes to the video pages go to single planes until the program
	// chooses another mode. The page registers are not set here, because reset fills them.
	pp01_video_write_mode = 0;
	pp01_video_scroll = 0;
	pp01_key_line = 0;
}

// Puts only the windows back. The write mode, the scroll and the keyboard row keep their values
// through a reset.
void pp01_machine_reset(running_machine *machine)
{
	for (int w = 0; w < 16; w++)
	{
		// The register is stored directly because this path does not go through pp01_mem_block_w;
		// without it a read of the port would disagree with the mapping.
		pp01_mem_block[w] = 0xff;
		// Value 0xff maps the last ROM page, region offset 0x17000, into all sixteen windows. The
		// 8080 starts at address 0 and so fetches its first instruction from "ep13.rom". No window
		// holds RAM yet, so the program must map a RAM page before it uses a stack or variables.
		pp01_set_memory(machine, w, 0xff);
	}
}

// The three read handlers for ports A, B and C come first, then the three write handlers in the
// same order.
const i8255a_interface pp01_ppi = { DEVCB_HANDLER(pp01_8255_porta_r), DEVCB_HANDLER(pp01_8255_portb_r),
	                                DEVCB_HANDLER(pp01_8255_portc_r), DEVCB_HANDLER(pp01_8255_porta_w),
	                                DEVCB_HANDLER(pp01_8255_portb_w), DEVCB_HANDLER(pp01_8255_portc_w) };
// Counters 1 and 2 run at 2 MHz. Counter 0 has no clock rate of its own, as its input comes from
// counter 2's output through the last entry, so its speed depends on how the program sets counter
// 2.
const pit8253_config pp01_pit = { { { 0, DEVCB_NULL, DEVCB_LINE(pp01_pit_out0) },
	                                { 2000000, DEVCB_NULL, DEVCB_LINE(pp01_pit_out1) },
	                                { 2000000, DEVCB_NULL, DEVCB_DEVICE_LINE("pit8253", pit8253_clk0_w) } } };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pp01_mem, ADDRESS_SPACE_PROGRAM, 8)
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
	AM_RANGE(0xf000, 0xffff) AM_READWRITE_BANK("bank16")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pp01_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xc0, 0xc3) AM_DEVREADWRITE("ppi8255", i8255a_r, i8255a_w)
	AM_RANGE(0xcc, 0xcf) AM_WRITE(pp01_video_write_mode_w)
	AM_RANGE(0xd0, 0xd3) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0xe0, 0xff) AM_READWRITE(pp01_mem_block_r, pp01_mem_block_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define PK(mask, name, item, ...) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define PFREE(mask) PORT_BIT(mask, mask, UNUSED)
#define PLET(mask, letter) PK(mask, #letter, letter, PORT_CHAR(#letter[0]))

// clang-format off
INPUT_PORTS_START(pp01)
	PORT_START("LINE0")
	PK(0x01, "Space", SPACE, PORT_CHAR(' ')) PK(0x02, "Home", HOME) PK(0x04, "Num 0", 0_PAD) PK(0x08, "0", 0, PORT_CHAR('0'))
	PFREE(0x10) PLET(0x20, P) PFREE(0xc0)
	PORT_START("LINE1")
	PK(0x01, "F1", F1) PK(0x02, "F2", F2) PK(0x04, "Num 1", 1_PAD) PK(0x08, "1", 1, PORT_CHAR('1')) PLET(0x10, A) PLET(0x20, Q) PFREE(0xc0)
	PORT_START("LINE2")
	PK(0x01, "F3", F3) PK(0x02, "F4", F4) PK(0x04, "Num 2", 2_PAD) PK(0x08, "2", 2, PORT_CHAR('2')) PLET(0x10, B) PLET(0x20, R) PFREE(0xc0)
	PORT_START("LINE3")
	PK(0x01, "F5", F5) PK(0x02, "F6", F6) PK(0x04, "Num 3", 3_PAD) PK(0x08, "3", 3, PORT_CHAR('3')) PLET(0x10, C) PLET(0x20, S) PFREE(0xc0)
	PORT_START("LINE4")
	PK(0x01, "F7", F7) PK(0x02, "F8", F8) PK(0x04, "Num 4", 4_PAD) PK(0x08, "4", 4, PORT_CHAR('4')) PLET(0x10, D) PLET(0x20, T) PFREE(0xc0)
	PORT_START("LINE5")
	PK(0x01, "F9", F9) PK(0x02, "F10", F10) PK(0x04, "Num 5", 5_PAD) PK(0x08, "5", 5, PORT_CHAR('5')) PLET(0x10, E) PLET(0x20, U) PFREE(0xc0)
	PORT_START("LINE6")
	PK(0x01, "F11", F11) PK(0x02, "F12", F12) PK(0x04, "Num 6", 6_PAD) PK(0x08, "6", 6, PORT_CHAR('6')) PLET(0x10, F) PLET(0x20, V) PFREE(0xc0)
	PORT_START("LINE7")
	PK(0x01, "F13", PGUP) PK(0x02, "F14", PGDN) PK(0x04, "Num 7", 7_PAD) PK(0x08, "7", 7, PORT_CHAR('7')) PLET(0x10, G) PLET(0x20, W) PFREE(0xc0)
	PORT_START("LINE8")
	PK(0x01, "Backspace", BACKSPACE, PORT_CHAR(8)) PK(0x02, "Delete line", TILDE) PK(0x04, "Num 8", 8_PAD)
	PK(0x08, "8", 8, PORT_CHAR('8')) PLET(0x10, H) PLET(0x20, X) PFREE(0xc0)
	PORT_START("LINE9")
	PFREE(0x01) PK(0x02, "Num +", PLUS_PAD) PK(0x04, "Num 9", 9_PAD) PK(0x08, "9", 9, PORT_CHAR('9')) PLET(0x10, I) PLET(0x20, Y) PFREE(0xc0)
	PORT_START("LINEA")
	PFREE(0x07) PK(0x08, ":", COLON, PORT_CHAR(':')) PLET(0x10, J) PLET(0x20, Z) PFREE(0xc0)
	PORT_START("LINEB")
	PFREE(0x07) PK(0x08, ";", COLON, PORT_CHAR(';')) PLET(0x10, K) PK(0x20, "[", OPENBRACE, PORT_CHAR('[')) PFREE(0xc0)
	PORT_START("LINEC")
	PK(0x01, "Num *", ASTERISK) PK(0x02, "Num -", MINUS_PAD) PFREE(0x04) PK(0x08, ",", COMMA, PORT_CHAR(','))
	PLET(0x10, L) PK(0x20, "\\", BACKSLASH, PORT_CHAR('\\')) PFREE(0xc0)
	PORT_START("LINED")
	PK(0x01, "Enter", ENTER, PORT_CHAR(13)) PFREE(0x06) PK(0x08, "-", MINUS, PORT_CHAR('-')) PLET(0x10, M)
	PK(0x20, "]", CLOSEBRACE, PORT_CHAR(']')) PFREE(0xc0)
	PORT_START("LINEE")
	PK(0x01, "Num /", SLASH_PAD) PFREE(0x02) PK(0x04, "Num .", DEL_PAD) PK(0x08, ".", STOP, PORT_CHAR('.')) PLET(0x10, N)
	PK(0x20, "^", TILDE, PORT_CHAR('^')) PFREE(0xc0)
	PORT_START("LINEF")
	PFREE(0x07) PK(0x08, "/", SLASH, PORT_CHAR('/')) PLET(0x10, O) PK(0x20, "_", TILDE, PORT_CHAR('_')) PFREE(0xc0)
	PORT_START("LINEALL")
	PFREE(0x3f)
	PK(0x40, "Ctrl", LCONTROL, PORT_CODE(KEYCODE(ITEM_ID_RCONTROL)) PORT_CHAR(UCHAR_SHIFT_2))
	PK(0x80, "Shift", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1))
INPUT_PORTS_END
// clang-format on

#undef PK
#undef PFREE
#undef PLET

/* ----- machine configuration ----- */

MCONFIG_START(pp01_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pp01_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pp01_io)
	MCONFIG_MACHINE_START(pp01_machine_start)
	MCONFIG_MACHINE_RESET(pp01_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 255)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(pp01_palette_init)
	MCONFIG_VIDEO_UPDATE(pp01_video_update)

	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(pp01_pit)
	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pp01_ppi)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(pp01)
	ROM_REGION(0x18000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("ep01.rom", 0x14000, 0x0400, "")
	ROM_LOAD("ep02.rom", 0x14400, 0x0400, "")
	ROM_LOAD("ep03.rom", 0x14800, 0x0400, "")
	ROM_LOAD("ep04.rom", 0x14c00, 0x0400, "")
	ROM_LOAD("ep05.rom", 0x15000, 0x0400, "")
	ROM_LOAD("ep06.rom", 0x15400, 0x0400, "")
	ROM_LOAD("ep07.rom", 0x15800, 0x0400, "")
	ROM_LOAD("ep08.rom", 0x15c00, 0x0400, "")
	ROM_LOAD("ep09.rom", 0x16000, 0x0400, "")
	ROM_LOAD("ep10.rom", 0x16400, 0x0400, "")
	ROM_LOAD("ep11.rom", 0x16800, 0x0400, "")
	ROM_LOAD("ep12.rom", 0x16c00, 0x0400, "")
	ROM_LOAD("ep13.rom", 0x17000, 0x0400, "")
	ROM_LOAD("ep14.rom", 0x17400, 0x0400, "")
	ROM_LOAD("ep15.rom", 0x17800, 0x0400, "")
	ROM_LOAD("ep16.rom", 0x17c00, 0x0400, "")
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_pp01;
// A const object at namespace scope is private to its source file in C++; the extern declaration
// above gives this record external linkage, so that other files can refer to it by name.
const game_driver driver_pp01 = { "src/drux/drivers/pp01.cpp", "0", "pp01", "PP-01", "198?", "ZVT", pp01_machine_config,
	                              INPUT_PORTS_NAME(pp01), nullptr, ROM_NAME(pp01), nullptr, GAME_NO_SOUND };
