// hd66421.cpp - the Hitachi HD66421 LCD controller.
#include "drux/video/hd66421.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps an LCD controller's registers and display memory in one shared state and draws them as
// four-level dots. An index write selects a register and a data write stores to it; the row
// register also sets the memory position, and the data register writes a byte there and steps on.
// The update turns the grey and contrast registers into palette contrasts, then draws the memory
// or, with the display off, a white area. video_start_hd66421 has to run first to allocate the
// memory.
constexpr int WIDTH = 160, HEIGHT = 100, RAM_BYTES = WIDTH * HEIGHT / 4, REGISTERS = 32;
enum { REG_CONTROL = 0, REG_ROW = 3, REG_DATA = 4, REG_GREY = 12, REG_CONTRAST = 16 };

struct hd66421_state
{
	uint8_t  idx;
	uint8_t  reg[REGISTERS];
	// A byte position in the memory, from 0 up; at 4,000 or more it is past the end.
	int32_t  pos;
	uint8_t *ram;
};

hd66421_state lcd;

} // anonymous namespace

uint8_t hd66421_index_r(address_space *, offs_t)
{
	return lcd.idx;
}

void hd66421_index_w(address_space *, offs_t, uint8_t data)
{
	lcd.idx = data;
}

uint8_t hd66421_data_r(address_space *, offs_t)
{
	// Gives back the last byte written to the register, for the data register too: the display
	// memory is not read and the position does not move.
	return lcd.idx < REGISTERS ? lcd.reg[lcd.idx] : 0;
}

void hd66421_data_w(address_space *, offs_t, uint8_t data)
{
	// indexes past the registers and positions past the memory store nothing
	if (lcd.idx >= REGISTERS)
		return;
	lcd.reg[lcd.idx] = data;
	// A row is 40 bytes, so row 2 sets position 80. Row 100 gives 4,000, where data writes are
	// dropped until a lower row is set.
	if (lcd.idx == REG_ROW)
		lcd.pos = data * (WIDTH / 4);
	else if (lcd.idx == REG_DATA)
	{
		if (lcd.ram != nullptr && lcd.pos >= 0 && lcd.pos < RAM_BYTES)
			lcd.ram[lcd.pos] = data;
		// past the memory it stays
		if (lcd.pos < RAM_BYTES)
			lcd.pos++;
	}
}

uint8_t hd66421_reg_idx_r(address_space *space, offs_t offset) { return hd66421_index_r(space, offset); }
void hd66421_reg_idx_w(address_space *space, offs_t offset, uint8_t data) { hd66421_index_w(space, offset, data); }
uint8_t hd66421_reg_dat_r(address_space *space, offs_t offset) { return hd66421_data_r(space, offset); }
void hd66421_reg_dat_w(address_space *space, offs_t offset, uint8_t data) { hd66421_data_w(space, offset, data); }

const uint8_t *hd66421_get_ram()
{
	return lcd.ram;
}

void palette_init_hd66421(running_machine *machine, const uint8_t *)
{
	logerror("palette_init_hd66421\n");
	for (uint32_t i = 0; i < 4; i++)
	{
		palette_set_entry_color(machine->palette, i, 0xffffffffu);
		palette_set_entry_contrast(machine->palette, i, float(i) / 3.0f);
	}
}

void video_start_hd66421(running_machine *machine)
{
	logerror("video_start_hd66421\n");
	lcd.idx = 0;
	std::memset(lcd.reg, 0, sizeof(lcd.reg));
	lcd.pos = 0;
	// The memory comes from the machine's pool, so nothing here frees it, and it has to exist
	// before its state entry takes the pointer.
	lcd.ram = resource_pool_alloc_array_clear<uint8_t>(machine, RAM_BYTES, __FILE__, __LINE__);
	state_register_entry(machine, "hd66421", nullptr, 0, "lcd.idx", &lcd.idx, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "hd66421", nullptr, 0, "lcd.dat", lcd.reg, 1, REGISTERS, __FILE__, __LINE__);
	state_register_entry(machine, "hd66421", nullptr, 0, "lcd.pos", &lcd.pos, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "hd66421", nullptr, 0, "lcd.ram", lcd.ram, 1, RAM_BYTES, __FILE__, __LINE__);
}

uint32_t video_update_hd66421(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	for (uint32_t k = 0; k < 4; k++)
	{
		// Contrast 10 and grey 20 give level 18, or about 0.58 of full contrast; sums outside 0 to
		// 31 are held at the ends.
		const int level = std::clamp(lcd.reg[REG_CONTRAST] - lcd.reg[REG_GREY + k] + 28, 0, 31);
		palette_set_entry_contrast(machine->palette, k, float(level) / 31.0f);
	}
	if (!(lcd.reg[REG_CONTROL] & 0x40))
	{
		const rectangle all = { 0, WIDTH - 1, 0, HEIGHT - 1 };
		rectangle r = all;
		r.min_x = std::max(r.min_x, cliprect->min_x);
		r.max_x = std::min({ r.max_x, cliprect->max_x, bitmap->width - 1 });
		r.min_y = std::max(r.min_y, cliprect->min_y);
		r.max_y = std::min({ r.max_y, cliprect->max_y, bitmap->height - 1 });
		if (r.min_x <= r.max_x && r.min_y <= r.max_y)
			bitmap_fill_rect(bitmap, &r, palette_get_white_pen(machine));
		return 0;
	}
	if (lcd.ram == nullptr)
		return 0;
	int x = 0, y = HEIGHT - 1;
	for (int i = 0; i < RAM_BYTES; i++)
	{
		const uint8_t b = lcd.ram[i];
		if (y >= 0 && y < bitmap->height && y >= cliprect->min_y && y <= cliprect->max_y)
		{
			uint16_t *row = bitmap_addr16(bitmap, y, 0);
			for (int d = 0; d < 4; d++)
			{
				// The top two bits are the leftmost dot: 0x1b draws levels 0, 1, 2, 3.
				const int px = x + d;
				if (px < bitmap->width && px >= cliprect->min_x && px <= cliprect->max_x)
					row[px] = uint16_t((b >> (6 - 2 * d)) & 3);
			}
		}
		// Stepped outside the clip test, so bytes that are not drawn still keep their place.
		x += 4;
		if (x >= WIDTH)
		{
			x = 0;
			y--;
		}
	}
	return 0;
}
