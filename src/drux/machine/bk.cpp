// bk.cpp - the BK-0010 family's machine code: the register page, the
// 2400 Hz keyboard scan with its two interrupt vectors, and the bitmap.
#include "drux/drivers/bk.h"

#include "drux/devices/cassette.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

uint8_t *bk0010_video_ram;

namespace {

// Driver globals; the records take no save states.
uint16_t kbd_state;
uint16_t key_code;
uint16_t key_pressed;
uint16_t key_irq_vector;
uint16_t scroll;
int8_t   drive;

const uint16_t BK_SCROLL_HOME = 728;   // 01330: video line 0 on the top line
const uint16_t BK_VECTOR_KEY = 060;
const uint16_t BK_VECTOR_CTRL_KEY = 0274;

const input_port_config *bk_lines[12];
running_device *bk_maincpu;
running_device *bk_cassette;

void keyboard_callback(running_machine *, void *, int32_t)
{
	for (int row = 1; row < 12; row++)
	{
		const uint8_t v = uint8_t(input_port_read_direct(bk_lines[row]));
		if (v == 0)
			continue;
		// several keys of one row keep the last code but still interrupt
		if ((v & (v - 1)) == 0)
		{
			int n = 0;
			while (!(v & (1 << n)))
				n++;
			key_code = uint16_t(row * 8 + n);
		}
		const uint8_t modifiers = uint8_t(input_port_read_direct(bk_lines[0]));
		if (modifiers & 0x04)
		{
			if (row == 6 || row == 7)
				key_code = uint16_t(key_code - 16);
			else if (row >= 8)
				key_code = uint16_t(key_code + 32);
		}
		key_pressed = 0x40;
		key_irq_vector = (modifiers & 0x02) ? BK_VECTOR_CTRL_KEY : BK_VECTOR_KEY;
		cpu_queue_input_line(bk_maincpu, 0, ASSERT_LINE);
		return;
	}
}

// The acknowledge clears the request at once, before the handler's RTI can
// take it again.
int32_t bk0010_irq_callback(running_device *device, int32_t)
{
	cpu_write_register(device, CPUINFO_INPUT_STATE + 0, CLEAR_LINE);
	return key_irq_vector;
}

} // namespace

void bk0010_machine_start(running_machine *machine)
{
	static const char *const tags[12] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",  "LINE5",
		                                  "LINE6", "LINE7", "LINE8", "LINE9", "LINE10", "LINE11" };
	for (int i = 0; i < 12; i++)
		bk_lines[i] = input_port_by_tag(machine, tags[i]);
	bk_maincpu = machine_find_device(machine, "maincpu");
	bk_cassette = machine_find_device(machine, "cassette");
	// a new machine starts as the program does; a reset keeps these
	key_code = 0;
	key_pressed = 0;
	key_irq_vector = BK_VECTOR_KEY;
	drive = -1;
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 2400), nullptr, 0, keyboard_callback,
	                  __FILE__, __LINE__, "keyboard_callback");
}

void bk0010_machine_reset(running_machine *)
{
	cpu_set_irq_ack_callback(bk_maincpu, bk0010_irq_callback);
	kbd_state = 0;
	scroll = BK_SCROLL_HOME;
}

uint16_t bk_key_state_r(address_space *, offs_t, uint16_t)
{
	return kbd_state;
}

void bk_key_state_w(address_space *, offs_t, uint16_t data, uint16_t mem_mask)
{
	const uint16_t enable = 0x40 & mem_mask;
	kbd_state = uint16_t((kbd_state & ~enable) | (data & enable));
}

uint16_t bk_key_code_r(address_space *, offs_t, uint16_t)
{
	kbd_state &= uint16_t(~0x80);
	key_pressed = 0;
	return key_code;
}

uint16_t bk_vid_scrool_r(address_space *, offs_t, uint16_t)
{
	return scroll;
}

void bk_vid_scrool_w(address_space *, offs_t, uint16_t data, uint16_t mem_mask)
{
	scroll = uint16_t((scroll & ~mem_mask) | (data & mem_mask));
}

uint16_t bk_key_press_r(address_space *, offs_t, uint16_t)
{
	const bool tape_low = bk_cassette != nullptr && cassette_input(bk_cassette) < 0;
	return uint16_t(key_pressed | 0x8080 | (tape_low ? 0 : 0x20));
}

void bk_key_press_w(address_space *, offs_t, uint16_t, uint16_t) {}

uint16_t bk_floppy_cmd_r(address_space *, offs_t, uint16_t)
{
	return 0;
}

void bk_floppy_cmd_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	// the highest selected drive wins; a word without a select bit keeps it
	for (int n = 3; n >= 0; n--)
		if (data & (1 << n))
		{
			drive = int8_t(n);
			return;
		}
	if (data == 0)
		drive = -1;
}

uint16_t bk_floppy_data_r(address_space *, offs_t, uint16_t)
{
	return 0;
}

void bk_floppy_data_w(address_space *, offs_t, uint16_t, uint16_t) {}

int8_t bk_selected_drive()
{
	return drive;
}

// Line y shows video line (scroll - 728 + y) mod 256; bit 0 of each word is
// its leftmost pixel.
uint32_t bk0010_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	const int height = bitmap->height < 256 ? bitmap->height : 256;
	const int words = bitmap->width / 16 < 32 ? bitmap->width / 16 : 32;
	for (int y = 0; y < height; y++)
	{
		const int line = ((int(scroll) - BK_SCROLL_HOME + y) % 256 + 256) % 256;
		const uint8_t *src = bk0010_video_ram + line * 64;
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int w = 0; w < words; w++, src += 2)
		{
			const unsigned word = unsigned(src[0]) | unsigned(src[1]) << 8;
			for (int b = 0; b < 16; b++)
				*dst++ = uint16_t((word >> b) & 1);
		}
	}
	return 0;
}
