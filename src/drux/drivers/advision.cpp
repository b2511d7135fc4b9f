// advision.cpp - the Adventure Vision: an 8048 (the first 1 KB of its
// program space switched between the BIOS and the cartridge) lighting one
// column of 40 LEDs at a time through its external bus while a mirror
// sweeps, and a COP411 playing the sound through a DAC. The LED scan goes
// into a persistence buffer in which a lit dot fades over eight frames.
//
//   8048 external bus 00-FF  1 KB of RAM in four pages (port 1 bits 0-1)
//   port 1 read   the controller; write: bit 2 EA and the BIOS/cartridge switch
//   port 2 write  bits 4-7 the sound command; bit 4 the column strobe;
//                 bits 5-7 which LED latch a RAM read loads (6: sound CPU reset)
//   T1            the frame start, every fourth frame
#include "drux/drivers/advision.h"
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/cpu/cop400/cop400.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/video.h"

namespace {

// Connects the two CPUs through the state object kept in driver_data, which every handler fetches
// here. The main program picks a latch through port 2 and fills it as a side effect of reading
// external RAM, then raises the strobe to copy the latches into one column of the display buffer.
// The screen update draws and fades that buffer, and on every fourth call it rewinds the column
// counter and raises the flag that T1 reports once. The upper half of each port 2 write is also
// the command the sound CPU reads, and that CPU's two output bits are combined into one DAC level.
advision_state *state_of(running_machine *machine) { return static_cast<advision_state *>(machine->driver_data); }

void advision_latch_led(advision_state *state, uint8_t data)
{
	// Only selections 1 to 5 name an LED latch, eight LEDs each for the 40 in a column; 6 is used
	// for the sound CPU's reset, and 0 and 7 load nothing.
	if (state->video_bank >= 1 && state->video_bank <= 5)
		state->led_latch[state->video_bank] = data;
}

// Expects a column from 0 to 255, since the buffer holds 64 rows of 256 bytes and a larger value
// would spill into the next row.
void advision_scan_column(advision_state *state, uint32_t column)
{
	// Latches run from high to low down the screen: latch 5 covers rows 16 to 23 and latch 1 rows
	// 48 to 55.
	for (int k = 7; k >= 0; k--)
	{
		const uint8_t bits = state->led_latch[k];
		// A clear bit means a lit LED, with bit 7 uppermost. For latch 5, bit 7 clear and column
		// 10, the row is 2 * 8 + 0 = 16 and the index 16 * 256 + 10 = 4106. A dark LED writes
		// nothing, so an earlier dot there goes on fading.
		for (int b = 7; b >= 0; b--)
			if ((bits & (1 << b)) == 0)
				state->display[((7 - k) * 8 + (7 - b)) * 256 + column] = 8;
		// Back to all dark, so that a latch the program does not reload adds no dots to the next
		// column.
		state->led_latch[k] = 0xff;
	}
}

/* ----- handlers ----- */

uint8_t advision_extram_r(address_space *space, offs_t offset)
{
	advision_state *state = state_of(space->machine);
	// The page base is at most 0x300 and the offset at most 0xff, which keeps the index inside the
	// 0x400 bytes allocated at start.
	const uint8_t data = state->extram[state->rambank + offset];
	// The latches load only while the strobe is low, so the program has to fill them before it
	// raises bit 4 of port 2.
	if (state->video_enable == 0)
		advision_latch_led(state, data);
	// With selection 6, bit 0 of the byte read drives the sound CPU's reset line: 1 lets it run, 0
	// holds it. Machine reset asserts the line, so the sound CPU waits for such a read.
	if (state->video_bank == 6)
		cpu_queue_input_line(state->soundcpu, RESET_LINE, (data & 1) ? CLEAR_LINE : ASSERT_LINE);
	return data;
}

// Unlike a read, a write touches neither the LED latches nor the sound CPU's reset.
void advision_extram_w(address_space *space, offs_t offset, uint8_t data)
{
	advision_state *state = state_of(space->machine);
	state->extram[state->rambank + offset] = data;
}

void advision_bankswitch_w(address_space *space, offs_t, uint8_t data)
{
	advision_state *state = state_of(space->machine);
	// Bit 2 serves both as the EA level and as the bank entry, so entry 0 must stay the BIOS and
	// entry 1 the cartridge. Writing 0x06, for example, asserts EA, maps the cartridge at
	// 0x000-0x3ff and selects the RAM page at 0x200.
	const int ea = (data >> 2) & 1;
	cpu_queue_input_line(state->maincpu, MCS48_LINE_EA, ea ? ASSERT_LINE : CLEAR_LINE);
	memory_set_bank(space->machine, "bank1", ea);
	state->rambank = (data & 3) * 256u;
}

uint8_t advision_controller_r(address_space *space, offs_t)
{
	// The port mixes polarities: buttons in bits 0 to 3 read 1 when pressed, while the stick in
	// bits 4 to 7 reads 0 when pushed.
	const uint32_t v = input_port_read(space->machine, "joystick");
	// Setting the low nibble removes the raw button bits; the stick bits pass through, and the
	// buttons are then folded in as cleared bits.
	uint8_t r = uint8_t(v | 0x0f);
	if (v & 0x02)
		r &= ~0x08;
	// Buttons 1, 2 and 4 have no line of their own and show up as pairs of cleared stick bits.
	// Button 1 alone gives v = 0xf8, r = 0xff, then 0xcf, and 0xc8 is returned; with nothing
	// pressed the result is 0xf8.
	if (v & 0x08)
		r &= ~0x30;
	if (v & 0x04)
		r &= ~0x50;
	if (v & 0x01)
		r &= ~0x90;
	return r & 0xf8;
}

void advision_av_control_w(address_space *space, offs_t, uint8_t data)
{
	advision_state *state = state_of(space->machine);
	state->sound_cmd = data >> 4;
	// Acts on the rising edge alone: video_enable still holds the strobe from the previous write,
	// so it must not be updated until after this test. Holding bit 4 high across several writes
	// draws one column.
	if (state->video_enable == 0 && (data & 0x10))
	{
		advision_scan_column(state, state->video_hpos);
		// The counter is normally rewound by video_update_advision; wrapping it here keeps the
		// column inside a 256-byte row when more than 256 strobes arrive between two rewinds.
		if (++state->video_hpos > 255)
		{
			state->video_hpos = 0;
			logerror("HPOS OVERFLOW\n");
		}
	}
	state->video_enable = data & 0x10;
	// Bits 5 to 7 give 0 to 7. A write of 0x60 selects latch 3 with the strobe low, and also
	// leaves 6 as the sound command because the two fields overlap.
	state->video_bank = data >> 5;
}

uint8_t advision_vsync_r(address_space *space, offs_t)
{
	advision_state *state = state_of(space->machine);
	// Reading consumes the flag: the first read after a frame start returns 0 and later ones
	// return 1 until the next start, so an extra read elsewhere would hide the start from the
	// program.
	if (state->frame_start)
	{
		state->frame_start = 0;
		return 0;
	}
	return 1;
}

uint8_t advision_sound_cmd_r(address_space *space, offs_t) { return uint8_t(state_of(space->machine)->sound_cmd); }

void advision_sound_dac(const advision_state *state)
{
	// Two one-bit outputs make three levels: both 0 give 0xff, both 1 give 0x80, and differing
	// bits give 0.
	uint8_t level = 0;
	if (state->sound_g == 0 && state->sound_d == 0)
		level = 0xff;
	else if (state->sound_g == 1 && state->sound_d == 1)
		level = 0x80;
	dac_data_w(state->dac, level);
}

void advision_sound_g_w(address_space *space, offs_t, uint8_t data)
{
	advision_state *state = state_of(space->machine);
	// The G and D bits arrive in separate writes, so each is stored and the level is worked out
	// again with the last value of the other.
	state->sound_g = data & 1;
	advision_sound_dac(state);
}

void advision_sound_d_w(address_space *space, offs_t, uint8_t data)
{
	advision_state *state = state_of(space->machine);
	state->sound_d = data & 1;
	advision_sound_dac(state);
}

/* ----- machine ----- */

void machine_start_advision(running_machine *machine)
{
	advision_state *state = state_of(machine);
	state->maincpu = machine_find_device(machine, "i8048");
	state->soundcpu = machine_find_device(machine, "cop411");
	state->dac = machine_find_device(machine, "dac");
	// The entry numbers match the EA bit used in advision_bankswitch_w. Entry 1 points at the
	// region that advision_cart_load fills, so the loaded image appears through the bank without a
	// further copy.
	memory_configure_bank(machine, "bank1", 0, 1, memory_region_base(machine, "bios"), 0);
	memory_configure_bank(machine, "bank1", 1, 1, memory_region_base(machine, "i8048"), 0);
	memory_set_bank(machine, "bank1", 0);
	state->extram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x400, __FILE__, __LINE__);
}

void machine_reset_advision(running_machine *machine)
{
	advision_state *state = state_of(machine);
	// EA and the bank are set together, as in advision_bankswitch_w, so that execution restarts in
	// the BIOS with both in agreement. RAM is allocated at machine start and is not cleared here.
	cpu_queue_input_line(state->maincpu, MCS48_LINE_EA, CLEAR_LINE);
	memory_set_bank(machine, "bank1", 0);
	cpu_queue_input_line(state->soundcpu, RESET_LINE, ASSERT_LINE);
	state->rambank = 0x300;
	state->frame_start = 0;
	state->video_enable = 0;
	state->sound_cmd = 0;
}

void palette_init_advision(running_machine *machine, const uint8_t *)
{
	// Eight shades of red, with pen 0 black. Pen 7 gives 34 * 7 = 238, which still fits in the red
	// byte.
	for (uint32_t i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | (34u * i) << 16);
}

void video_start_advision(running_machine *machine)
{
	advision_state *state = state_of(machine);
	state->video_hpos = 0;
	state->display = resource_pool_alloc_array_clear<uint8_t>(machine, 0x4000, __FILE__, __LINE__);
}

uint32_t video_update_advision(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	advision_state *state = state_of(screen->machine);
	// At 60 updates a second this begins a sweep 15 times a second. The count and the fade both
	// advance by one step per call, so calling this more or less often changes the program's
	// timing as well as the picture.
	if ((state->frame_count++ % 4) == 0)
	{
		state->frame_start = 1;
		state->video_hpos = 0;
	}
	for (int x = 0; x < 150; x++)
		for (int r = 0; r < 64; r++)
		{
			uint8_t &v = state->display[r * 256 + x];
			uint16_t pen = 0;
			if (v != 0)
			{
				// The decrement comes before drawing, which turns the stored 8 into pen 7, the
				// brightest of the eight pens. Without a new strobe the dot shows 7, 6 and so on
				// to 0 on the eighth update, then stays at 0.
				v--;
				pen = v;
			}
			*bitmap_addr16(bitmap, 30 + 2 * r, 85 + x) = pen;
		}
	return 0;
}

int advision_cart_load(running_device *image)
{
	// The image goes to the start of the main CPU's 0x1000-byte region, and the size passed along
	// is that region's. Its first 0x400 bytes are seen only while bank1 selects entry 1; the rest
	// sits at 0x400-0xfff whatever the bank.
	return cartslot_read_image(image, memory_region_base(image->machine, "i8048"),
	                           memory_region_size(image->machine, "i8048"), nullptr);
}

const cop400_interface advision_cop411_interface = { 4, COP400_CKO_RAM_POWER_SUPPLY, COP400_MICROBUS_DISABLED };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(advision_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_READ_BANK("bank1")
	AM_RANGE(0x0400, 0x0fff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(advision_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x000, 0x0ff) AM_READWRITE(advision_extram_r, advision_extram_w)
	AM_RANGE(MCS48_IO_P1, MCS48_IO_P1) AM_READWRITE(advision_controller_r, advision_bankswitch_w)
	AM_RANGE(MCS48_IO_P2, MCS48_IO_P2) AM_WRITE(advision_av_control_w)
	AM_RANGE(MCS48_IO_T1, MCS48_IO_T1) AM_READ(advision_vsync_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(advision_sound_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(COP400_PORT_L, COP400_PORT_L) AM_READ(advision_sound_cmd_r)
	AM_RANGE(COP400_PORT_G, COP400_PORT_G) AM_WRITE(advision_sound_g_w)
	AM_RANGE(COP400_PORT_D, COP400_PORT_D) AM_WRITE(advision_sound_d_w)
	AM_RANGE(COP400_PORT_SK, COP400_PORT_SIO) AM_NOP
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(advision)
	PORT_START("joystick")
	PORT_BIT(0x01, 0, BUTTON4) PORT_PLAYER(1)
	PORT_BIT(0x02, 0, BUTTON3) PORT_PLAYER(1)
	PORT_BIT(0x04, 0, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0x08, 0, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x10, 0x10, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x20, 0x20, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x40, 0x40, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x80, 0x80, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(advision_machine_config)
	MCONFIG_DRIVER_DATA(advision_state::alloc)
	// The ROM-less member of the family: the 8048 core would lay its internal
	// ROM (the region of its own tag, the cartridge) over the BIOS bank.
	MCONFIG_CPU_ADD("i8048", i8035_get_info, 11000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, advision_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, advision_io)
	MCONFIG_CPU_ADD("cop411", cop411_get_info, 842096)
	MCONFIG_DEVICE_CONFIG(advision_cop411_interface)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, advision_sound_io)
	MCONFIG_MACHINE_START(machine_start_advision)
	MCONFIG_MACHINE_RESET(machine_reset_advision)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * 1000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 199)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(palette_init_advision)
	MCONFIG_VIDEO_START(video_start_advision)
	MCONFIG_VIDEO_UPDATE(video_update_advision)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("advision_cart")
	MCONFIG_CARTSLOT_LOAD(advision_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "advision")
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(advision)
	ROM_REGION(0x1000, "i8048", ROMREGION_ERASE00)
	ROM_REGION(0x400, "bios", ROMREGION_ERASEFF)
	ROM_LOAD("avbios.u5", 0x000, 0x400, CRC(279e33d1))
	ROM_REGION(0x200, "cop411", ROMREGION_ERASEFF)
	ROM_LOAD("avsound.u8", 0x000, 0x200, CRC(81e95975))
ROM_END

/* ----- system record ----- */

extern const game_driver driver_advision;
// The preceding extern declaration gives this const object external linkage, which C++ would not
// do by default at namespace scope.
const game_driver driver_advision = { "src/drux/drivers/advision.cpp", "0", "advision", "Adventure Vision", "1982",
	                                  "Entex Industries Inc.", advision_machine_config, INPUT_PORTS_NAME(advision),
	                                  nullptr, ROM_NAME(advision), "0",
	                                  GAME_IMPERFECT_GRAPHICS | GAME_IMPERFECT_SOUND };
