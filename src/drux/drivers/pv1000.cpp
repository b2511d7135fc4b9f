// pv1000.cpp - the Casio PV-1000: a Z80, a 32 x 24 tile screen of 8 x 8
// characters in 8 colours (from the cartridge or 1 KB of character RAM) and
// three square-wave voices.
//
//   0000-3FFF  cartridge (mirror 4000-7FFF)   B800-BBFF  tile map
//   BC00-BFFF  character RAM
//
// Ports F8-FF (upper byte ignored): F8-FA voice periods, FC status, FD
// controller select and read, FF cartridge character bank.
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

// One square-wave voice. The port handler writes the period, and the stream callback moves count
// and level on, sample by sample.
struct pv1000_voice
{
	// The byte as written to the port; pv1000_sound_update inverts it and keeps the low six bits.
	uint8_t  period;
	// Samples since the last flip of level.
	uint32_t count;
	uint8_t  level;
};

// Registers and voices shared by the port handlers, the sound callback and the screen update.
struct pv1000_state
{
	// The last byte written to each port, F8 at index 0. Index 5 holds the controller select and
	// index 7 the character bank.
	uint8_t      io_regs[8];
	// Set by a write to port FD and cleared by a read of it; port FC shows it.
	uint8_t      fd_flag;
	pv1000_voice voice[3];
	sound_stream *stream;
};
// One global instance, zeroed at program start, so all voices begin at level 0. The sound device
// works on it too, instead of on a state of its own.
pv1000_state pv1000_io;

constexpr uint32_t CART_SIZE = 0x4000;
constexpr uint32_t GFXRAM_SIZE = 0x400;
// At 32 bytes each, the cartridge holds 512 characters and the character RAM 32.
constexpr uint32_t CHAR_BYTES = 32;

/* ----- sound ----- */

void pv1000_sound_update(running_device *, void *, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	stream_sample_t *out = outputs[0];
	for (int i = 0; i < samples; i++)
	{
		stream_sample_t sum = 0;
		for (pv1000_voice &v : pv1000_io.voice)
		{
			// The stored period counts downwards: 0x00 gives 63 samples per half wave, 0x3e gives
			// 1 and 0x3f gives 0. The top two bits are ignored.
			const uint32_t p = uint8_t(~v.period) & 0x3f;
			if (p == 0)
			{
				// A length of 0 adds nothing to the output; the level still flips each sample
				// while count stays as it is.
				v.level ^= 1;
				continue;
			}
			// A voice swings between 0 and 8192, so three together reach 24576 and stay inside a
			// signed 16-bit sample.
			sum += v.level * 8192;
			// The level flips every p samples, which makes a full wave 2p long. Port value 0x1f
			// gives p = 32, so 64 samples or about 273 Hz at the rate of 17478. Testing with >=
			// matters when a new period is shorter than the count already reached.
			if (++v.count >= p)
			{
				v.level ^= 1;
				v.count = 0;
			}
		}
		out[i] = sum;
	}
}

void pv1000_sound_start(running_device *device)
{
	// One output and no inputs. The rate is the device clock over 1024: 17897725 / 1024 gives
	// 17478 samples a second.
	pv1000_io.stream = stream_create(device, 0, 1, int(device->clock / 1024), nullptr, pv1000_sound_update);
}

/* ----- I/O ----- */

void pv1000_io_w(address_space *, offs_t offset, uint8_t data)
{
	offset &= 7;
	if (offset <= 2)
	{
		// Brings the stream up to the present with the old period before the new one is stored;
		// otherwise the change would reach back over samples not yet made. Before the sound device
		// starts there is no stream to update.
		if (pv1000_io.stream != nullptr)
			stream_update(pv1000_io.stream);
		pv1000_io.voice[offset].period = data;
	}
	// Marks a new controller selection, which port FC reports until the pads are read.
	if (offset == 5)
		pv1000_io.fd_flag = 1;
	pv1000_io.io_regs[offset] = data;
}

// Port FC gives the status, FD the pads, and the others return the byte last written.
uint8_t pv1000_io_r(address_space *space, offs_t offset)
{
	offset &= 7;
	// Reads 2 between a write to port FD and the next read of it, and 1 otherwise.
	if (offset == 4)
		return pv1000_io.fd_flag ? 2 : 1;
	if (offset == 5)
	{
		static const char *const ports[4] = { "IN0", "IN1", "IN2", "IN3" };
		const uint8_t select = pv1000_io.io_regs[5];
		uint8_t data = 0;
		// The lowest selected group wins: a select of 0x06 reads IN1 and leaves IN2 out. With none
		// of the four bits set the result is 0, the same as no button pressed.
		for (int bit = 0; bit < 4; bit++)
			if (select & (1 << bit))
			{
				data = uint8_t(input_port_read(space->machine, ports[bit]));
				break;
			}
		// Reading the pads also clears the status, so a read of port FD is not free of side
		// effects.
		pv1000_io.fd_flag = 0;
		return data;
	}
	return pv1000_io.io_regs[offset];
}

// The map reads this range straight from the region and sends writes here, so that a changed
// character can be marked as well as stored.
void pv1000_gfxram_w(address_space *space, offs_t offset, uint8_t data)
{
	memory_region_base(space->machine, "gfxram")[offset & (GFXRAM_SIZE - 1)] = data;
	// Element 1 is the "gfxram" entry of pv1000_gfxdecode. The screen update draws from the
	// region's bytes, and the mark keeps the decoded copy in step.
	gfx_element *ram_chars = space->machine->gfx[1];
	// Offset 0x45 belongs to character 2, as 0x45 / 32 = 2.
	const uint32_t code = (offset & (GFXRAM_SIZE - 1)) / CHAR_BYTES;
	if (ram_chars != nullptr && code < ram_chars->char_count)
		gfx_element_mark_dirty(ram_chars, code);
}

/* ----- machine ----- */

void pv1000_irq(running_machine *machine, void *, int32_t)
{
	// HOLD_LINE keeps the request up until the CPU accepts it, so an interrupt that arrives while
	// they are disabled is not lost.
	cpu_queue_input_line(machine->firstcpu, 0, HOLD_LINE);
}

void pv1000_start(running_machine *machine)
{
	// The period of 1/240 s is a quarter of a frame at 60 Hz.
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 240), nullptr, 0, pv1000_irq, __FILE__,
	                  __LINE__, "pv1000_irq");
	// Registers a field of count elements, each of size bytes, under instance 0. The stream
	// pointer is left out because it means nothing in another run.
	auto save = [machine](const char *name, void *field, uint32_t size, uint32_t count) {
		state_register_entry(machine, "globals", nullptr, 0, name, field, size, count, __FILE__, __LINE__);
	};
	save("io_regs", pv1000_io.io_regs, 1, 8);
	save("fd_flag", &pv1000_io.fd_flag, 1, 1);
	for (uint32_t i = 0; i < 3; i++)
	{
		// The index i tells apart the three voices, which share the same entry names.
		state_register_entry(machine, "globals", nullptr, i, "voice.period", &pv1000_io.voice[i].period, 1, 1,
		                     __FILE__, __LINE__);
		state_register_entry(machine, "globals", nullptr, i, "voice.count", &pv1000_io.voice[i].count, 4, 1,
		                     __FILE__, __LINE__);
		state_register_entry(machine, "globals", nullptr, i, "voice.level", &pv1000_io.voice[i].level, 1, 1,
		                     __FILE__, __LINE__);
	}
}

// Clears the controller select and its flag, after which port FC reads 1. Voice periods and the
// character bank keep their values.
void pv1000_reset(running_machine *)
{
	pv1000_io.io_regs[5] = 0;
	pv1000_io.fd_flag = 0;
}

/* ----- video ----- */

void pv1000_palette(running_machine *machine, const uint8_t *)
{
	// Bit 2 of the pen is red, bit 1 green and bit 0 blue, each fully on or off: pen 5 is
	// ffff00ff, magenta.
	for (uint32_t i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, i,
		                        0xff000000u | ((i & 4) ? 0xff0000u : 0) | ((i & 2) ? 0x00ff00u : 0) | ((i & 1) ? 0xffu : 0));
}

// One character's 8 x 8 pens: planes at its bytes 8-15 (weight 4), 16-23
// (2) and 24-31 (1).
inline void draw_char(bitmap_t *bitmap, const uint8_t *ch, int x0, int y0, const rectangle *clip)
{
	for (int row = 0; row < 8; row++)
	{
		const int y = y0 + row;
		// Clips by rows alone. All eight columns are written, so the caller has to keep x0 to x0 +
		// 7 inside the bitmap.
		if (y < clip->min_y || y > clip->max_y)
			continue;
		const uint8_t p4 = ch[8 + row], p2 = ch[16 + row], p1 = ch[24 + row];
		uint16_t *dest = bitmap_addr16(bitmap, y, x0);
		for (int bit = 0; bit < 8; bit++)
		{
			// The leftmost pixel is bit 7. Bits 1, 0 and 1 from p4, p2 and p1 make pen 5.
			const int shift = 7 - bit;
			dest[bit] = uint16_t((((p4 >> shift) & 1) << 2) | (((p2 >> shift) & 1) << 1) | ((p1 >> shift) & 1));
		}
	}
}

uint32_t pv1000_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	const uint8_t *vram = static_cast<const uint8_t *>(machine->generic.videoram);
	const uint8_t *cart = memory_region_base(machine, "cart");
	const uint8_t *gfxram = memory_region_base(machine, "gfxram");
	const uint32_t cart_chars = CART_SIZE / CHAR_BYTES, ram_chars = GFXRAM_SIZE / CHAR_BYTES;
	// Begins with the tile row that holds the first clipped line and stops at row 23, the last one
	// in the tile map.
	for (int r = cliprect->min_y / 8; r <= cliprect->max_y / 8 && r < 24; r++)
		for (int c = 0; c < 32; c++)
		{
			const uint32_t t = vram[32 * r + c];
			// Codes below 0xe0 come from the cartridge, shifted by eight characters per bank step:
			// code 0x10 with bank 4 is character 48, at byte 0x600. The sum wraps at 512
			// characters, so a large bank value stays inside the region. Codes 0xe0 to 0xff are
			// the 32 characters in RAM.
			const uint8_t *ch = t < 0xe0 ? cart + ((t + 8u * pv1000_io.io_regs[7]) % cart_chars) * CHAR_BYTES
			                             : gfxram + ((t - 0xe0) % ram_chars) * CHAR_BYTES;
			draw_char(bitmap, ch, 8 * c, 8 * r, cliprect);
		}
	return 0;
}

/* ----- cartridge ----- */

int pv1000_cart_load(running_device *image)
{
	uint8_t *cart = memory_region_base(image->machine, "cart");
	// A software-list entry supplies its data as a region in memory; otherwise the image is a
	// plain file and is read directly.
	const bool listed = image_software_entry(image) != nullptr;
	const uint64_t size = listed ? image_software_region_length(image, "rom") : image_file_length(image);
	// Accepts 8 KB and 16 KB and nothing else, so neither copy below can overrun the 16 KB region.
	if (size != 0x2000 && size != 0x4000)
	{
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Unsupported cartridge size");
		return 1;
	}
	if (listed)
		std::memcpy(cart, image_software_region_base(image, "rom"), size_t(size));
	else
	{
		image_file_seek(image, 0, SEEK_SET);
		if (image_file_read(image, cart, uint32_t(size)) != size)
		{
			image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
			return 1;
		}
	}
	// An 8 KB cartridge is repeated in the upper half, so that CPU reads from 2000-3FFF and
	// character numbers from 256 up find the same data again.
	if (size == 0x2000)
		std::memcpy(cart + 0x2000, cart, 0x2000);
	return 0;
}

} // namespace

// Answers the queries listed here and leaves info untouched for any other.
void pv1000_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(uint32_t); break;   // its state is pv1000_io
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(pv1000_sound_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "NEC D65010G031"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Casio"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/drivers/pv1000.cpp"); break;
	}
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pv1000_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_MIRROR(0x4000) AM_ROM AM_REGION("cart", 0)
	AM_RANGE(0xb800, 0xbbff) AM_RAM AM_BASE_GENERIC(videoram) AM_SIZE_GENERIC(videoram)
	AM_RANGE(0xbc00, 0xbfff) AM_ROM AM_REGION("gfxram", 0) AM_WRITE(pv1000_gfxram_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pv1000_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xf8, 0xff) AM_READWRITE(pv1000_io_r, pv1000_io_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(pv1000)
	PORT_START("IN0")
	PORT_BIT(0x01, 0x00, SELECT) PORT_PLAYER(1)
	PORT_BIT(0x02, 0x00, START) PORT_PLAYER(1)
	PORT_BIT(0x04, 0x00, SELECT) PORT_PLAYER(2)
	PORT_BIT(0x08, 0x00, START) PORT_PLAYER(2)
	PORT_BIT(0xf0, 0x00, UNUSED)

	PORT_START("IN1")
	PORT_BIT(0x01, 0x00, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0x00, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0x00, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x08, 0x00, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0xf0, 0x00, UNUSED)

	PORT_START("IN2")
	PORT_BIT(0x01, 0x00, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0x00, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0x00, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x08, 0x00, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0xf0, 0x00, UNUSED)

	PORT_START("IN3")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x02, 0x00, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0x04, 0x00, BUTTON1) PORT_PLAYER(2)
	PORT_BIT(0x08, 0x00, BUTTON2) PORT_PLAYER(2)
	PORT_BIT(0xf0, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

// Three planes at bytes 8-15, 16-23 and 24-31 of each 32-byte character
// (bytes 0-7 are not shown), as the cartridge and the character RAM hold them.
static const gfx_layout pv1000_3bpp_gfx = {
	8, 8, GFX_REGION_FRACTION(1, 1), 3, { 0, 64, 128 },
	{ 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	CHAR_BYTES * 8, nullptr, nullptr
};

// The order counts: pv1000_gfxram_w expects the character RAM as entry 1. The null entry ends the
// list.
static const gfx_decode_entry pv1000_gfxdecode[] = { { "cart", 8, &pv1000_3bpp_gfx, 0, 8, 0, 0 },
	                                                 { "gfxram", 8, &pv1000_3bpp_gfx, 0, 8, 0, 0 },
	                                                 { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The visible 256 x 192 pixels are exactly the 32 x 24 tiles, and the eight colours match the pens
// 0 to 7 that draw_char writes. The sound clock is five times the CPU clock.
MCONFIG_START(pv1000_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pv1000_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pv1000_io_map)

	MCONFIG_MACHINE_START(pv1000_start)
	MCONFIG_MACHINE_RESET(pv1000_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_SIZE(256, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 191)
	MCONFIG_GFXDECODE(pv1000_gfxdecode)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(pv1000_palette)
	MCONFIG_VIDEO_UPDATE(pv1000_screen_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("pv1000_sound", pv1000_sound_get_info, 17897725)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("pv1000_cart")
	MCONFIG_CARTSLOT_LOAD(pv1000_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "pv1000")
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(pv1000)
	ROM_REGION(0x4000, "cart", ROMREGION_ERASE00)
	ROM_REGION(0x400, "gfxram", ROMREGION_ERASE00)
ROM_END

extern const game_driver driver_pv1000;
// The ROM set names no files. Both regions start zeroed; the cartridge loader fills "cart", and
// the running program writes "gfxram".
const game_driver driver_pv1000 = { "src/drux/drivers/pv1000.cpp", "0", "pv1000", "PV-1000", "1983", "Casio",
	                                pv1000_machine_config, INPUT_PORTS_NAME(pv1000), nullptr, ROM_NAME(pv1000),
	                                nullptr, GAME_NOT_WORKING };
