// jupiter.cpp - the Jupiter Ace's ports, expansion and character RAM, the
// frame interrupt, the character screen and the "ace" cartridge image,
// written into memory when the ROM fetches its loading address.
#include "drux/drivers/jupiter.h"

#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/memdirect.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

#include <vector>

namespace {

const char *const KEY_TAGS[] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5", "KEY6", "KEY7" };

// Runs once a frame from the timer armed in video_start_jupiter. The line stays asserted until
// clear_irq runs.
void set_irq(running_machine *machine, void *, int32_t)
{
	cpu_queue_input_line(jupiter_get_state(machine)->maincpu, 0, ASSERT_LINE);
}

void clear_irq(running_machine *machine, void *, int32_t)
{
	cpu_queue_input_line(jupiter_get_state(machine)->maincpu, 0, CLEAR_LINE);
}

// Called by the memory system when it looks up the region for an instruction fetch; the address is
// returned unchanged, so the normal lookup goes on. When it equals the loading address, the
// decoded image is copied from 0x2000 up. The bytes go through the address space rather than
// straight into a buffer, so write handlers mapped there see them too.
offs_t jupiter_direct(address_space *space, offs_t address, direct_access_data *)
{
	jupiter_state *s = jupiter_get_state(space->machine);
	if (address == JUPITER_ACE_INJECT && s->ace_type == 1)
		for (uint32_t n = 0; n < JUPITER_ACE_SIZE; n++)
			memory_write_byte_8le(space, 0x2000 + n, s->ace_data[n]);
	return address;
}

// Marks the image as gone, since jupiter_cart_load ignores a new file while the type is not 0.
void jupiter_exit(running_machine *machine)
{
	jupiter_get_state(machine)->ace_type = 0;
}

} // namespace

void jupiter_vh_charram_w(address_space *space, offs_t offset, uint8_t data)
{
	jupiter_state *s = jupiter_get_state(space->machine);
	// Wraps the offset to 1 KB, which is 128 glyphs of 8 bytes.
	offset &= 0x3ff;
	if (s->charram[offset] == data)
		return;
	s->charram[offset] = data;
	// Eight bytes make a glyph, so offset 0x20b belongs to glyph 0x41. Both graphics elements are
	// decoded from this RAM and need the mark; an element that does not exist is skipped.
	for (int n = 0; n < 2; n++)
		if (space->machine->gfx[n] != nullptr)
			gfx_element_mark_dirty(space->machine->gfx[n], offset >> 3);
}

void jupiter_expram_w(address_space *space, offs_t offset, uint8_t data)
{
	jupiter_state *s = jupiter_get_state(space->machine);
	// The setting is read on each write, so a change takes effect at once. Setting 2 accepts both
	// parts of the range, setting 1 just the upper part, and with 0 or 3 the write is dropped.
	const uint32_t cfg = input_port_read(space->machine, "CFG") & 3;
	if (offset <= 0x4000 ? cfg == 2 : (cfg == 1 || cfg == 2))
		s->expram[offset] = data;
}

uint8_t jupiter_io_r(address_space *space, offs_t offset)
{
	if ((offset & 0xff) != 0xfe)
		return 0xff;
	jupiter_state *s = jupiter_get_state(space->machine);
	uint8_t data = 0xff;
	// A 0 bit in the upper address byte selects a row, and several rows can be read together:
	// 0xfefe reads KEY0, 0xfcfe reads KEY0 and KEY1 ANDed. The 0xe0 keeps bits 5 to 7 out of the
	// key result.
	for (int row = 0; row < 8; row++)
		if (!(offset & (0x100 << row)))
			data &= uint8_t(input_port_read(space->machine, KEY_TAGS[row]) | 0xe0);
	// Bit 15 low is also the select of KEY7, so reading that row drives the speaker to 0.
	// jupiter_port_fe_w drives it to 1, whatever the data.
	if (!(offset & 0x8000))
		speaker_level_w(s->speaker, 0);
	// Bit 5 follows the tape: low while the input is above zero, high otherwise or without a
	// cassette device.
	if (s->cassette != nullptr && cassette_input(s->cassette) > 0)
		data &= ~0x20;
	return data;
}

void jupiter_port_fe_w(address_space *space, offs_t, uint8_t)
{
	speaker_level_w(jupiter_get_state(space->machine)->speaker, 1);
}

void driver_init_jupiter(running_machine *machine)
{
	jupiter_state *s = jupiter_get_state(machine);
	// Both pointers lead into the CPU's own region, so they have to be set before the write
	// handlers or the screen update use them.
	s->charram = memory_region_base(machine, "maincpu") + 0x2c00;
	s->expram = memory_region_base(machine, "maincpu") + 0x4800;
}

void machine_start_jupiter(running_machine *machine)
{
	jupiter_state *s = jupiter_get_state(machine);
	s->maincpu = machine->firstcpu;
	s->speaker = machine_find_device(machine, "speaker");
	s->cassette = machine_find_device(machine, "cassette");
	logerror("jupiter_init\r\n");
	logerror("data: %p\n", static_cast<void *>(s->ace_data));
	// The handler is installed just when an image is already decoded, so loading has to come
	// before machine start.
	if (s->ace_type != 0)
	{
		logerror("data: %p. type: %d.\n", static_cast<void *>(s->ace_data), s->ace_type);
		memory_set_direct_update_handler(device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM), jupiter_direct);
	}
	add_exit_callback(machine, jupiter_exit);
}

void video_start_jupiter(running_machine *machine)
{
	jupiter_state *s = jupiter_get_state(machine);
	running_device *screen = machine->primary_screen;
	const attotime frame = video_screen_get_frame_period(screen);
	s->set_irq_timer = timer_alloc(machine, set_irq, nullptr, __FILE__, __LINE__, "jupiter_set_irq_callback");
	s->clear_irq_timer = timer_alloc(machine, clear_irq, nullptr, __FILE__, __LINE__, "jupiter_clear_irq_callback");
	timer_arm(s->set_irq_timer, video_screen_get_time_until_pos(screen, 248, 0), 0, frame);
	timer_arm(s->clear_irq_timer, video_screen_get_time_until_pos(screen, 256, 0), 0, frame);
}

uint32_t video_update_jupiter(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	jupiter_state *s = jupiter_get_state(screen->machine);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	for (int i = 0; i < 32 * 24; i++)
	{
		// Cell 33, for example, is read from 0x2421 and drawn at x 8, y 8.
		const uint8_t b = memory_read_byte_8le(space, offs_t(0x2400 + i));
		const uint8_t *glyph = s->charram + 8 * (b & 0x7f);
		// Bit 7 of the code selects inverse video: XOR with 0xff swaps the two pens, and the low 7
		// bits still pick the glyph.
		const uint8_t invert = (b & 0x80) ? 0xff : 0x00;
		const int x = (i % 32) * 8, y = (i / 32) * 8;
		for (int row = 0; row < 8; row++)
		{
			uint16_t *dst = bitmap_addr16(bitmap, y + row, x);
			const uint8_t bits = uint8_t(glyph[row] ^ invert);
			for (int k = 0; k < 8; k++)
				dst[k] = (bits >> (7 - k)) & 1;
		}
	}
	return 0;
}

// Expands the run-length coding into out, which must have room for JUPITER_ACE_SIZE bytes. The
// result is the byte count, -1 if the data does not fit, or -2 if no end mark is found. For
// example, 41 ED 03 20 ED 00 gives 41 20 20 20 and returns 4. On failure, out may already be
// partly written.
int jupiter_ace_decode(const uint8_t *file, uint32_t length, uint8_t *out)
{
	uint32_t count = 0;
	for (uint32_t i = 0; i < length;)
	{
		if (file[i] != 0xed)
		{
			if (count >= JUPITER_ACE_SIZE)
				return -1;
			out[count++] = file[i++];
			continue;
		}
		// a sequence cut short by the end of the file ends the image
		if (i + 1 >= length)
			break;
		const uint8_t n = file[i + 1];
		if (n == 0x00)
			return int(count);
		if (n == 0x02)
		{
			logerror("Sequence 0xED 0x02 found in .ace file\r\n");
			i += 2;
			continue;
		}
		if (i + 2 >= length)
			break;
		const uint8_t v = file[i + 2];
		// A count of 1 is how a literal 0xed is written: ED 01 ED gives one 0xed.
		const uint32_t times = n == 0x01 ? 1 : n;
		// Comparing with the room left checks the whole run before its first byte is written;
		// count does not exceed the size, so the subtraction cannot wrap.
		if (times > JUPITER_ACE_SIZE - count)
			return -1;
		for (uint32_t k = 0; k < times; k++)
			out[count++] = v;
		i += 3;
	}
	return -2;
}

int jupiter_cart_load(running_device *image)
{
	jupiter_state *s = jupiter_get_state(image->machine);
	if (s->ace_type != 0)
		return 0;
	logerror("Loading file %s.\r\n", image_filename(image));
	const uint32_t length = uint32_t(image_file_length(image));
	std::vector<uint8_t> file(length);
	// An empty file passes this test with 0 bytes read and is then refused by the decoder, which
	// finds no end mark.
	if (image_file_read(image, file.data(), length) != length)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	const int count = jupiter_ace_decode(file.data(), length, s->ace_data);
	if (count < 0)
	{
		logerror("file not loaded\r\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the image decodes to more than 0x6000 bytes or has no end mark");
		return 1;
	}
	logerror("File loaded!\r\n");
	logerror("Decoded %d bytes.\r\n", count);
	logerror("data: %p\n", static_cast<void *>(s->ace_data));
	// Set last: after a failed decode the type is still 0, so a partly filled buffer is not copied
	// to memory.
	s->ace_type = 1;
	return 0;
}
