// px8.cpp - the Epson PX-8: a Z80 laptop whose 480 x 64 LCD is an SED1330
// on the display RAM of a slave HD6303. Only the main processor runs: the
// slave (an M6803 here) is held suspended, so nothing reads the keyboard;
// the main gate array banks the IPL ROM or RAM into the low 32 KB and
// drives three lamps.
//
// Its files:
//   tests  tests/drux/drivers/test_px8.cpp
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/msm8251.h"
#include "drux/video/sed1330.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/wave.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/palette.h"

namespace {

// One instance belongs to each running machine; the machine configuration names px8_state::alloc
// to create it. The main-side port handlers, the slave-side handlers and the LCD callbacks all
// work on this one object, so a field written through one processor's map is at once visible
// through the other's.
struct px8_state
{
	DRIVER_STATE_ALLOC(px8_state)

	// main gate array
	uint8_t ier;
	uint8_t isr;
	uint8_t sio;
	// 0 puts the IPL ROM in the low 32 KB, 1 asks for RAM there. It comes from bit 0 of port 0 and
	// has no effect on the map until px8_bankswitch runs.
	int32_t bank0;
	// Only the exact value 1 counts as set, because px8_bankswitch tests for equality. Reset sets
	// it to 1.
	int32_t bk2;
	int32_t ksc;

	// slave gate array
	uint16_t gah40s_counter;
	int32_t  gah40s_bit;
	// 16 bits assembled from two byte writes, the high half at slave offset 2 and the low half at
	// offset 3.
	uint16_t gah40s_icr;
	// Read back at slave offset 3; a write to either half of gah40s_icr clears it.
	uint8_t  gah40s_flag;

	// The memory system fills this pointer in from the AM_BASE_MEMBER entry in px8_slave_mem. That
	// map therefore has to stay even though the slave never executes: the LCD callbacks index this
	// pointer directly.
	uint8_t *       video_ram;   // the slave's 0x8000-0x97ff
	// Looked up once in machine_start_px8, so video_update_px8 needs no search by tag for each
	// frame.
	running_device *sed1330;
	running_device *cassette;
};

// The cast is unchecked. It holds because the machine configuration allocates driver_data as a
// px8_state, so a machine built from another state type must not use these handlers.
px8_state *get_state(running_machine *machine)
{
	return static_cast<px8_state *>(machine->driver_data);
}

/* ----- banking ----- */

// ROM low (reads only: writes keep the previous mapping) or RAM; with bk2
// clear both halves are unmapped.
void px8_bankswitch(running_machine *machine)
{
	px8_state *s = get_state(machine);
	address_space *program = device_get_space(machine_find_device(machine, "4a"), ADDRESS_SPACE_PROGRAM);
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	// bank0 is tested before bk2, so the ROM stays readable in the low half even when bk2 is 0; in
	// that case only the upper half is unmapped.
	if (s->bank0 == 0)
	{
		// The null write bank is what leaves writes alone. After a switch from RAM back to ROM, a
		// write to 0x1234 still lands in RAM at 0x1234 while a read there returns ROM.
		memory_install_bank(program, 0x0000, 0x7fff, 0, 0, "ipl", nullptr);
		memory_set_bankptr(machine, "ipl", memory_region_base(machine, "4a"));
	}
	else if (s->bk2 == 1)
	{
		// Reads and writes share one bank tag, so this also sets up the write path that a later
		// switch to ROM leaves in place.
		memory_install_bank(program, 0x0000, 0x7fff, 0, 0, "bank0", "bank0");
		memory_set_bankptr(machine, "bank0", ram);
	}
	else
		memory_unmap_range(program, 0x0000, 0x7fff, 0, 0, 1, 1, 0);
	// The upper half depends on bk2 alone, so code running above 0x8000 can flip bank0 without
	// losing the memory it runs from.
	if (s->bk2 == 1)
	{
		memory_install_bank(program, 0x8000, 0xffff, 0, 0, "bank1", "bank1");
		// RAM is laid out linearly: CPU address 0x8000 is byte 0x8000 of the block and 0xffff is
		// the last byte of 64 KB. The RAM device must supply at least that much, as its 64K
		// default does.
		memory_set_bankptr(machine, "bank1", ram + 0x8000);
	}
	else
		memory_unmap_range(program, 0x8000, 0xffff, 0, 0, 1, 1, 0);
}

/* ----- the gate arrays ----- */

uint8_t gah40m_r(address_space *, offs_t)
{
	// Ports 0 to 7 read as all ones whatever was last written, so software cannot read the bank,
	// lamp or interrupt settings back through them.
	return 0xff;
}

// The offset equals the port number, since the range starts at 0. The I/O map's global mask keeps
// four address bits, so port 0x12 acts as port 2. Odd offsets fall to the default case and change
// nothing.
void gah40m_w(address_space *space, offs_t offset, uint8_t data)
{
	px8_state *s = get_state(space->machine);
	switch (offset)
	{
		case 0:
			// Store the bit before the call: px8_bankswitch takes no argument for it and works
			// from the state alone. The other seven bits are ignored.
			s->bank0 = data & 1;
			px8_bankswitch(space->machine);
			break;
		case 2:
			// The output names must match the bezel names in px8_layout, or the lamps on screen
			// stop following the port. Writing 0x05 lights lamps 0 and 2 and darkens lamp 1.
			output_store_value("led_0", data & 1);
			output_store_value("led_1", (data >> 1) & 1);
			output_store_value("led_2", (data >> 2) & 1);
			break;
		case 4: s->ier = data; break;
		case 6: s->sio = data; break;
		default: break;
	}
}

// The counter is read as two bytes, of which the high one carries only five bits. A counter of
// 0x3456 gives 0x14 at offset 0 and 0x56 at offset 1. Offset 2 has no readable register and
// returns 0xff.
uint8_t gah40s_r(address_space *space, offs_t offset)
{
	px8_state *s = get_state(space->machine);
	switch (offset)
	{
		case 0: return uint8_t((s->gah40s_counter >> 8) & 0x1f);
		case 1: return uint8_t(s->gah40s_counter);
		case 3: return s->gah40s_flag;
		default: return 0xff;
	}
}

void gah40s_w(address_space *space, offs_t offset, uint8_t data)
{
	px8_state *s = get_state(space->machine);
	switch (offset)
	{
		// The data byte is ignored: any write here zeroes the whole counter, both halves at once.
		case 0: s->gah40s_counter = 0; break;
		case 1: s->gah40s_bit = data & 1; break;
		case 2:
			// Each write replaces one half and keeps the other, so the order of the two does not
			// matter. From 0x1234, writing 0xab here gives 0xab34, and then 0xcd at offset 3 gives
			// 0xabcd.
			s->gah40s_icr = uint16_t((s->gah40s_icr & 0x00ff) | (data << 8));
			s->gah40s_flag = 0;
			break;
		// The slave map passes only offsets 0 to 3, so this case is offset 3, the low half.
		default:
			s->gah40s_icr = uint16_t((s->gah40s_icr & 0xff00) | data);
			s->gah40s_flag = 0;
			break;
	}
}

// the same register as the main side's port 4
void gah40s_ier_w(address_space *space, offs_t, uint8_t data)
{
	// Both processors' writes replace the whole byte, so the last one wins, whichever side it came
	// from.
	get_state(space->machine)->ier = data;
}

/* ----- video ----- */

// The display RAM is 6 KB: addresses past it wrap around it (a mask of
// 0x17ff would fold 0x0800-0x0fff onto the first 2 KB).
constexpr uint32_t PX8_VRAM_SIZE = 0x1800;

// Folds any offset into 0 to 0x17ff, which keeps the callbacks inside the buffer. For example
// 0x1800 becomes 0 and 0x2000 becomes 0x0800. Offsets already in range skip the division.
inline uint32_t px8_vram_offset(uint32_t offset)
{
	return offset < PX8_VRAM_SIZE ? offset : offset % PX8_VRAM_SIZE;
}

// Goes straight to the buffer instead of through the slave's address space, so the LCD controller
// reaches its memory while the slave is suspended.
uint8_t px8_sed1330_vram_r(running_device *device, uint32_t offset)
{
	return get_state(device->machine)->video_ram[px8_vram_offset(offset)];
}

// Must fold offsets exactly as the read side does, so that a byte written past the end reads back
// from the same offset.
void px8_sed1330_vram_w(running_device *device, uint32_t offset, uint8_t data)
{
	get_state(device->machine)->video_ram[px8_vram_offset(offset)] = data;
}

void palette_init_px8(running_machine *machine, const uint8_t *)
{
	// Pen 0 is the light LCD background, the one video_update_px8 clears to; pen 1 is the dark
	// pixel colour. The values are alpha, red, green, blue from the top byte down.
	palette_set_entry_color(machine->palette, 0, 0xffa5ada5u);
	palette_set_entry_color(machine->palette, 1, 0xff313910u);
}

// Nothing to allocate: the controller draws straight into the bitmap handed to video_update_px8.
void video_start_px8(running_machine *) {}

uint32_t video_update_px8(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Clear first, then draw: otherwise pixels the controller leaves untouched could keep an
	// earlier frame's contents.
	bitmap_fill_rect(bitmap, cliprect, 0);
	sed1330_update(get_state(screen->machine)->sed1330, bitmap, cliprect);
	return 0;
}

/* ----- start and reset ----- */

void px8_save(running_machine *machine, const char *name, void *p, uint32_t size)
{
	// Registers one element of the given byte size. Every entry shares the same module name and
	// index, so the name alone tells them apart and must be unique; size must match the field's
	// real width.
	state_register_entry(machine, "globals", nullptr, 0, name, p, size, 1, __FILE__, __LINE__);
}

void machine_start_px8(running_machine *machine)
{
	px8_state *s = get_state(machine);
	s->sed1330 = machine_find_device(machine, "7c");
	s->cassette = machine_find_device(machine, "cassette");
	// until the first RAM mapping, writes under the IPL ROM go to RAM
	memory_set_bankptr(machine, "bank0", druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG)));
	px8_save(machine, "state->ier", &s->ier, 1);
	px8_save(machine, "state->isr", &s->isr, 1);
	px8_save(machine, "state->sio", &s->sio, 1);
	// The int32_t fields are 4 bytes wide, unlike the single-byte registers before them.
	px8_save(machine, "state->bank0", &s->bank0, 4);
	px8_save(machine, "state->bk2", &s->bk2, 4);
	px8_save(machine, "state->ksc", &s->ksc, 4);
	// The saved values are only bank0 and bk2, not the memory map they produce, so the map has to
	// be rebuilt after a load. The lambda captures nothing, which lets it serve as a plain
	// callback.
	state_register_postload_callback(machine, [](running_machine *m, void *) { px8_bankswitch(m); }, nullptr);
}

void machine_reset_px8(running_machine *machine)
{
	px8_state *s = get_state(machine);
	// The Z80 starts at address 0 after reset, so the ROM must be readable there. Both flags are
	// set before the call, which turns them into the map: ROM below 0x8000 and RAM above.
	s->bank0 = 0;
	s->bk2 = 1;
	px8_bankswitch(machine);
}

// The first field must match the tag of the LCD screen in the machine configuration; the two
// handlers give the controller its display memory.
const sed1330_interface px8_sed1330_config = { "screen", DEVCB_HANDLER(px8_sed1330_vram_r),
	                                           DEVCB_HANDLER(px8_sed1330_vram_w) };
// All three callbacks are null, so the serial chip's signals drive nothing in this driver.
const msm8251_interface px8_msm8251_intf = { nullptr, nullptr, nullptr };
// The deck starts stopped with its motor disabled.
const cassette_config px8_cassette_config = { cassette_default_formats, nullptr,
	                                          cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED) };

// One bit per pixel and eight consecutive bytes per character, so 256 characters fill the 0x800
// bytes of the font region exactly. Character 0x41 starts at byte 0x208.
const gfx_layout px8_charlayout = { 8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8, nullptr, nullptr };

// "7c" here is the font's ROM region, which shares its tag with the LCD controller device. One
// colour set from pen 0 covers both palette entries, and the null entry ends the list.
const gfx_decode_entry px8_gfxdecode[] = {
	{ "7c", 0x0000, &px8_charlayout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(px8_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READWRITE_BANK("bank0")
	AM_RANGE(0x8000, 0xffff) AM_READWRITE_BANK("bank1")
ADDRESS_MAP_END

static ADDRESS_MAP_START(px8_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0x0f)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x07) AM_READWRITE(gah40m_r, gah40m_w)
	AM_RANGE(0x0c, 0x0c) AM_DEVREADWRITE("13e", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0x0d, 0x0d) AM_DEVREADWRITE("13e", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0x0e, 0x0e) AM_DEVREADWRITE("7c", sed1330_status_r, sed1330_data_w)
	AM_RANGE(0x0f, 0x0f) AM_DEVREADWRITE("7c", sed1330_data_r, sed1330_command_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(px8_slave_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0020, 0x0023) AM_READWRITE(gah40s_r, gah40s_w)
	AM_RANGE(0x0028, 0x0028) AM_WRITE(gah40s_ier_w)
	AM_RANGE(0x8000, 0x97ff) AM_RAM AM_BASE_MEMBER(px8_state, video_ram)
	AM_RANGE(0x9800, 0xefff) AM_NOP
	AM_RANGE(0xf000, 0xffff) AM_ROM AM_REGION("13d", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(px8_slave_io, ADDRESS_SPACE_IO, 8)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define K(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define KC(mask, name, item, plain, shifted) K(mask, name, item) PORT_CHAR(plain) PORT_CHAR(shifted)

// clang-format off
INPUT_PORTS_START(px8)
	PORT_START("KSC0")
	K(0x01, "SCRN INS", INSERT) K(0x02, "DEL", DEL) K(0x04, "Left CTRL", LCONTROL) K(0x08, "Left SHIFT", LSHIFT)
	K(0x10, "CAPS LOCK", CAPSLOCK) K(0x20, "Right CTRL", RCONTROL) K(0x40, "Right SHIFT", RSHIFT)
	K(0x80, "NUM GRPH", RALT)
	PORT_START("KSC1")
	K(0x01, "ESC", F1) K(0x02, "PAUSE", F2) K(0x04, "HELP", F3) K(0x08, "PF1", F4) K(0x10, "PF2", F5)
	K(0x20, "PF3", F6) K(0x40, "PF4", F7) K(0x80, "PF5", F8)
	PORT_START("KSC2")
	K(0x01, "STOP", ESC) KC(0x02, "1 !", 1, '1', '!') KC(0x04, "2 \"", 2, '2', '"') KC(0x08, "3 #", 3, '3', '#')
	KC(0x10, "4 $", 4, '4', '$') KC(0x20, "5 %", 5, '5', '%') KC(0x40, "6 &", 6, '6', '&')
	KC(0x80, "7 '", 7, '7', '\'')
	PORT_START("KSC3")
	KC(0x01, "Q", Q, 'q', 'Q') KC(0x02, "W", W, 'w', 'W') KC(0x04, "E", E, 'e', 'E') KC(0x08, "R", R, 'r', 'R')
	KC(0x10, "T", T, 't', 'T') KC(0x20, "Y", Y, 'y', 'Y') KC(0x40, "U", U, 'u', 'U') KC(0x80, "I", I, 'i', 'I')
	PORT_START("KSC4")
	KC(0x01, "D", D, 'd', 'D') KC(0x02, "F", F, 'f', 'F') KC(0x04, "G", G, 'g', 'G') KC(0x08, "H", H, 'h', 'H')
	KC(0x10, "J", J, 'j', 'J') KC(0x20, "K", K, 'k', 'K') KC(0x40, "L", L, 'l', 'L')
	KC(0x80, "; +", COLON, ';', '+')
	PORT_START("KSC5")
	KC(0x01, "B", B, 'b', 'B') KC(0x02, "N", N, 'n', 'N') KC(0x04, "M", M, 'm', 'M') KC(0x08, ", <", COMMA, ',', '<')
	KC(0x10, ". >", STOP, '.', '>') KC(0x20, "/ ?", SLASH, '/', '?') KC(0x40, "[ {", F9, '[', '{')
	KC(0x80, "] }", F10, ']', '}')
	PORT_START("KSC6")
	KC(0x01, "8 (", 8, '8', '(') KC(0x02, "9 )", 9, '9', ')') KC(0x04, "0 _", 0, '0', '_')
	KC(0x08, "- =", MINUS, '-', '=') KC(0x10, "^ ~", EQUALS, '^', '~') K(0x20, "\xe2\x86\x91", UP)
	K(0x40, "HOME BS", BACKSPACE) K(0x80, "TAB", TAB)
	PORT_START("KSC7")
	KC(0x01, "O", O, 'o', 'O') KC(0x02, "P", P, 'p', 'P') KC(0x04, "@ `", OPENBRACE, '@', '`')
	K(0x08, "\xe2\x86\x90", LEFT) K(0x10, "\xe2\x86\x93", DOWN) K(0x20, "\xe2\x86\x92", RIGHT)
	KC(0x40, "A", A, 'a', 'A') KC(0x80, "S", S, 's', 'S')
	PORT_START("KSC8")
	KC(0x01, ": *", QUOTE, ':', '*') K(0x02, "RETURN", ENTER) KC(0x04, "\\ |", BACKSLASH, '\\', '|')
	K(0x08, "SPACE", SPACE) KC(0x10, "Z", Z, 'z', 'Z') KC(0x20, "X", X, 'x', 'X') KC(0x40, "C", C, 'c', 'C')
	KC(0x80, "V", V, 'v', 'V')

	PORT_START("SW4")
	PORT_DIPNAME(0xef, 0x2f, "Character Set") PORT_DIPLOCATION("SW4:1,2,3,4,6,7,8")
	PORT_DIPSETTING(0x2f, "ASCII")
	PORT_DIPSETTING(0x2e, DEF_STR(French))
	PORT_DIPSETTING(0x2d, DEF_STR(German))
	PORT_DIPSETTING(0x2c, DEF_STR(English))
	PORT_DIPSETTING(0x2b, "Danish")
	PORT_DIPSETTING(0x2a, "Swedish")
	PORT_DIPSETTING(0x26, "Norwegian")
	PORT_DIPSETTING(0x29, "Italy")
	PORT_DIPSETTING(0x28, "Spain")
	PORT_DIPSETTING(0x60, "HASCI")
	PORT_DIPSETTING(0x21, "Japanese (Japanese)")
	PORT_DIPSETTING(0x00, "Japanese (JIS)")
	PORT_DIPSETTING(0x01, "Japanese (touch 16)")
	PORT_DIPNAME(0x10, 0x00, "RAM disk check") PORT_DIPLOCATION("SW4:5")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x10, DEF_STR(On))
INPUT_PORTS_END
// clang-format on

#undef K
#undef KC

/* ----- layout ----- */

#define PX8_LAMP(n, y) \
	"\t\t<bezel name=\"led_" #n "\" element=\"lamp\"><bounds x=\"122\" y=\"" #y "\" width=\"4\" height=\"1\" /></bezel>\n"

static const char px8_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"background\">\n"
	"\t\t<rect><color red=\"0.0\" green=\"0.0\" blue=\"0.0\" /></rect>\n"
	"\t</element>\n"
	"\t<element name=\"lamp\" defstate=\"0\">\n"
	"\t\t<rect state=\"0\"><color red=\"0.0\" green=\"0.2\" blue=\"0.0\" /></rect>\n"
	"\t\t<rect state=\"1\"><color red=\"0.0\" green=\"0.8\" blue=\"0.0\" /></rect>\n"
	"\t</element>\n"
	"\t<view name=\"LCD with square pixels\">\n"
	"\t\t<backdrop element=\"background\"><bounds x=\"0\" y=\"0\" width=\"128\" height=\"16\" /></backdrop>\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"120\" bottom=\"16\" /></screen>\n"
	PX8_LAMP(0, 1) PX8_LAMP(1, 3) PX8_LAMP(2, 5)
	"\t</view>\n"
	"</voxalayout>\n";

#undef PX8_LAMP

/* ----- machine configuration ----- */

MCONFIG_START(px8_machine_config)
	MCONFIG_DRIVER_DATA(px8_state::alloc)
	MCONFIG_CPU_ADD("4a", z80_get_info, 2457600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, px8_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, px8_io)
	MCONFIG_CPU_ADD("13d", m6803_get_info, 2457600)
	MCONFIG_CPU_FLAGS(CPU_DISABLE)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, px8_slave_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, px8_slave_io)
	MCONFIG_MACHINE_START(machine_start_px8)
	MCONFIG_MACHINE_RESET(machine_reset_px8)
	MCONFIG_DEFAULT_LAYOUT(px8_layout)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(72)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(480, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 479, 0, 63)
	MCONFIG_GFXDECODE(px8_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_px8)
	MCONFIG_VIDEO_START(video_start_px8)
	MCONFIG_VIDEO_UPDATE(video_update_px8)
	MCONFIG_DEVICE_ADD("7c", SED1330, 0)
	MCONFIG_DEVICE_CONFIG(px8_sed1330_config)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG("cassette")
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_CARTSLOT_ADD("capsule1")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,rom")
	MCONFIG_CARTSLOT_LOAD((cartslot_load_sized<1, 0x8000>))
	MCONFIG_CARTSLOT_ADD("capsule2")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,rom")
	MCONFIG_CARTSLOT_LOAD((cartslot_load_sized<1, 0x8000>))
	MCONFIG_MSM8251_ADD("13e", px8_msm8251_intf)
	MCONFIG_CASSETTE_ADD("cassette", px8_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(px8)
	ROM_REGION(0x10000, "4a", 0)
	ROM_SYSTEM_BIOS(0, "091383", "9/13/83")
	ROMX_LOAD("m25030aa.2a", 0x0000, 0x8000, CRC(bd3e4938), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "052884", "5/28/84")
	ROMX_LOAD("px060688.2a", 0x0000, 0x8000, CRC(44308bdf), ROM_BIOS(2))
	ROM_DEFAULT_BIOS("052884")
	ROM_REGION(0x800, "7c", 0)
	ROM_LOAD("font.rom", 0x0000, 0x0800, CRC(5b52edbd))
	ROM_REGION(0x10000, "capsule", 0)
	ROM_CART_LOAD("capsule2", 0x0000, 0x8000, ROM_NOMIRROR)
	ROM_CART_LOAD("capsule1", 0x8000, 0x8000, ROM_NOMIRROR)
	ROM_REGION(0x1000, "13d", 0)
	ROM_LOAD("hd6303 slave cpu internal rom.13d", 0x0000, 0x1000, NO_DUMP)
	ROM_REGION(0x1000, "2e", 0)
	ROM_LOAD("upd7508 sub cpu internal rom.2e", 0x0000, 0x1000, NO_DUMP)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_px8;
// The extern declaration just before gives this object external linkage; a const object at
// namespace scope would otherwise be private to this source file and could not be linked from
// elsewhere.
const game_driver driver_px8 = { "src/drux/drivers/px8.cpp", "0", "px8", "PX-8", "1984", "Epson",
	                             px8_machine_config, INPUT_PORTS_NAME(px8), nullptr, ROM_NAME(px8), nullptr,
	                             GAME_NOT_WORKING };
