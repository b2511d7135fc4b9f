// svision.cpp - the Watara Supervision: a 65C02, an 8 KB register block for
// the LCD, timer, interrupts, bank and sound, 8 KB of video RAM shown as a
// 160 x 160 four-level LCD and a cartridge of up to 128 KB; the PeT link
// cable simulation and the TV Link adapters.
//
//   0000-1FFF  RAM             8000-BFFF  cartridge page (register 26 bits 5-7)
//   2000-3FFF  registers       C000-FFFF  cartridge, last 16 KB
//   4000-5FFF  video RAM
#include "drux/drivers/svision.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>
#include <vector>

// Every CPU access at 2000-3FFF goes through svision_r or svision_w, or through their tvlink
// wrappers, and lands in svision_regs, the state shared by banking, interrupts and drawing. A
// write stores the byte first and then acts on it: it forwards sound registers, arms the timer or
// switches the cartridge page. Timer and DMA flags meet register 0x26's enable bits in
// svision_irq_update, which must run after a change to either side. The video updates redraw the
// whole LCD from video RAM and the registers. driver_start has to run before the timer or the
// upper cartridge bank is used, and svision_cart_load fills the region that both banks point into.
uint8_t svision_regs[0x2000];
// The on field stays 0 except on svisions, and register 0x21 then reads back without any link bits
// mixed in.
svision_pet_link svision_pet;
// Colours here are ready-made 15-bit pixels, not palette indices, and are drawn only by
// tvlink_video_update.
svision_tvlink_palette tvlink_palette;
// Latched when the timer expires and held until register 0x24 is read or the machine resets;
// disabling the interrupt in register 0x26 does not clear it.
int svision_timer_flag;

namespace {

constexpr uint32_t USER1_SIZE = 0x20000;
constexpr uint32_t VIDEORAM_SIZE = 0x2000;

// Bound by AM_BASE in the address map, so the CPU and draw_lcd work on the same 8 KB.
uint8_t *svision_videoram;
// One-shot: allocated once in driver_start and armed again by each write to register 0x23.
emu_timer *svision_timer;

// The tag must match the one given to MCONFIG_SOUND_ADD in the machine configuration.
running_device *sound_device(running_machine *machine) { return machine_find_device(machine, "custom"); }

double now(running_machine *machine) { return attotime_to_double(timer_current_time(machine)); }

void set_bank1(running_machine *machine)
{
	// Bits 5-7 pick one of eight 16 KB pages. The lowest of them is worth 0x20 * 0x200 = 0x4000,
	// so 0x60 selects offset 0xC000 and 0xE0 selects 0x1C000, the last page that fits in the 128
	// KB region.
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "user1") + (svision_regs[0x26] & 0xe0) * 0x200);
}

TIMER_CALLBACK(svision_timer_fired)
{
	// The flag is set even when the interrupt is disabled, so a program can poll it in register
	// 0x27 instead.
	svision_timer_flag = 1;
	timer_set_enabled(svision_timer, 0);
	svision_irq_update(machine);
}

// Every 8 x 256 CPU cycles: one step of the link's 32, sending "JOY2" least
// significant bit first on the even steps up to 14, with a toggling clock.
TIMER_CALLBACK(svision_pet_timer)
{
	svision_pet_link &p = svision_pet;
	// The pad is sampled once per 32-step round, so all eight bits sent belong to the same moment
	// even if a button changes midway.
	if (p.state == 0)
		p.input = uint8_t(input_port_read(machine, "JOY2"));
	if (p.state <= 14 && (p.state & 1) == 0)
	{
		// State bit 1 alternates over the even steps: clock is 0 at step 0, 2 at step 2, 0 at step
		// 4. Readers test it only for zero. After step 14 has sent the eighth bit, clock and data
		// hold their values until the round restarts.
		p.clock = p.state & 2;
		p.data = p.input & 1;
		p.input >>= 1;
	}
	p.state = p.state == 31 ? 0 : p.state + 1;
}

// Affects the log only. Scroll, timer and sound registers are left out; the write itself happens
// regardless.
bool write_logged(offs_t offset)
{
	switch (offset)
	{
		case 0x02:
		case 0x03:
		case 0x23: return false;
		default: return !(offset >= 0x10 && offset <= 0x1c) && !(offset >= 0x28 && offset <= 0x2a);
	}
}

// Registers 0x24, 0x25 and 0x27 have side effects or live bits, so a read is not a plain fetch
// from svision_regs. The cases that return early are not logged.
uint8_t svision_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	uint8_t data = svision_regs[offset];
	switch (offset)
	{
		case 0x20: return uint8_t(input_port_read(machine, "JOY"));
		case 0x21:
			// The high nibble comes from 0x21 and the low nibble from 0x22. The link can only pull
			// bits 2 (clock) and 3 (data) low, so a program must have written them as 1 in 0x22 to
			// see the other side's signal.
			data = (svision_regs[0x21] & 0xf0) | (svision_regs[0x22] & 0x0f);
			if (svision_pet.on)
			{
				if (!svision_pet.clock)
					data &= ~0x04;
				if (!svision_pet.data)
					data &= ~0x08;
			}
			return data;
		case 0x24:
			// The read is the acknowledge: the flag drops first, then the IRQ line is recomputed,
			// and it stays asserted if an enabled DMA interrupt is still pending.
			svision_timer_flag = 0;
			svision_irq_update(machine);
			return data;
		case 0x25:
			svision_clear_dma_finished(sound_device(machine));
			svision_irq_update(machine);
			return data;
		case 0x27:
			// Bits 0 and 1 are replaced by the live timer and DMA flags, whatever was last written
			// there; the upper six bits read back as stored.
			data &= 0xfc;
			if (svision_timer_flag)
				data |= 0x01;
			if (svision_dma_finished(sound_device(machine)))
				data |= 0x02;
			return data;
	}
	logerror("%.6f svision read %04x %02x\n", now(machine), unsigned(offset), unsigned(data));
	return data;
}

void svision_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	// Stored before the dispatch because set_bank1 and svision_irq_update take register 0x26 from
	// svision_regs, not from data.
	svision_regs[offset] = data;
	if (write_logged(offset))
		logerror("%.6f svision write %04x %02x\n", now(machine), unsigned(offset), unsigned(data));
	// Four registers per tone channel: offset 0x16 becomes channel 1, register 2.
	if (offset >= 0x10 && offset <= 0x17)
		svision_channel_w(sound_device(machine), (offset - 0x10) >> 2, offset & 3, data);
	else if (offset >= 0x18 && offset <= 0x1c)
		svision_dma_reg_w(sound_device(machine), offset - 0x18, data);
	else if (offset >= 0x28 && offset <= 0x2a)
		svision_noise_reg_w(sound_device(machine), offset - 0x28, data);
	else if (offset == 0x23)
	{
		// A count of 0 means 256. With bit 4 of register 0x26 set, a count of 4 gives 4 * 0x4000 =
		// 65536 cycles; with it clear, 4 * 0x100 = 1024. The prescale is read only here, so
		// changing register 0x26 later does not alter a running count.
		const uint32_t n = data != 0 ? data : 256;
		const uint32_t prescale = (svision_regs[0x26] & 0x10) ? 0x4000 : 0x100;
		timer_arm_once(svision_timer, cpu_cycles_to_attotime(machine->firstcpu, uint64_t(n) * prescale), 0);
	}
	else if (offset == 0x26)
	{
		set_bank1(machine);
		// The interrupt enables sit in the same register, so a flag that is already pending can
		// raise or drop the IRQ line at once.
		svision_irq_update(machine);
	}
}

// The TV Link PAL reads its registers as the handheld does.
uint8_t tvlink_r(address_space *space, offs_t offset) { return svision_r(space, offset); }

// Register 0x0E is handled entirely here and never reaches svision_w. Other offsets get the normal
// handling first, and those in 0x800-0x83F then rebuild the palette.
void tvlink_w(address_space *space, offs_t offset, uint8_t data)
{
	svision_tvlink_palette &pal = tvlink_palette;
	if (offset == 0x0e)
	{
		svision_regs[offset] = data;
		static const uint16_t set[4] = { 0x528e, 0x5252, 0x21c8, 0x1842 };
		static const uint16_t clear[4] = { 0x0000, 0x0040, 0x190c, 0x5ad6 };
		pal.fixed = data & 1;
		std::memcpy(pal.colour, pal.fixed ? set : clear, sizeof(pal.colour));
		return;
	}
	svision_w(space, offset, data);
	if (offset < 0x800 || offset > 0x83f)
		return;
	// Writing 7 to 0x803 also presets the four high bytes, which gives colour 1 a high byte of 1
	// and the others 0 before the loop below converts them.
	if (offset == 0x803 && data == 7)
	{
		svision_regs[0x804] = 0;
		svision_regs[0x805] = 1;
		svision_regs[0x806] = 0;
		svision_regs[0x807] = 0;
	}
	// All four colours are rebuilt on any write in the range. Each has three bits per component:
	// bits 0-2 red, 3-5 green and 6-8 blue, bit 8 being bit 0 of the high byte. They go to the top
	// of each 5-bit field, so low 0xFF with high 0x01 gives 0x7000 | 0x0380 | 0x001C = 0x739C.
	for (int i = 0; i < 4; i++)
	{
		const uint16_t l = svision_regs[0x800 + i];
		const uint16_t h = svision_regs[0x804 + i];
		pal.colour[i] = uint16_t(((((h << 8) | l) >> 4) & 0x1c) | ((l & 0x38) << 4) | ((l & 7) << 12));
	}
}

void svision_frame_interrupt(running_device *device)
{
	// Bit 0 of register 0x26 gates only the NMI; the sound counts run down every frame either way.
	if (svision_regs[0x26] & 0x01)
		cpu_queue_input_line(device, NMI_LINE, PULSE_LINE);
	svision_sound_decrement(sound_device(device->machine));
}

void svision_palette_init(running_machine *machine, const uint8_t *)
{
	// Index 0 is the lightest shade here, while the two TV palettes below start from the darkest.
	static const rgb_t pens[4] = { 0xffe0e0e0, 0xffb9b9b9, 0xff545454, 0xff121212 };
	for (int i = 0; i < 4; i++)
		palette_set_entry_color(machine->palette, i, pens[i]);
}

void svisionp_palette_init(running_machine *machine, const uint8_t *)
{
	static const rgb_t pens[4] = { 0xff010103, 0xff051209, 0xff304c64, 0xffbebebe };
	for (int i = 0; i < 4; i++)
		palette_set_entry_color(machine->palette, i, pens[i]);
}

void svisionn_palette_init(running_machine *machine, const uint8_t *)
{
	static const rgb_t pens[4] = { 0xff000000, 0xffbcf2f4, 0xff81ccff, 0xfff5f9f8 };
	for (int i = 0; i < 4; i++)
		palette_set_entry_color(machine->palette, i, pens[i]);
}

// The LCD from video RAM through pens: 48 bytes a line, four pixels a byte
// from bit 0 up. A line whose bytes run past the end of video RAM wraps
// within it.
void draw_lcd(bitmap_t *bitmap, const uint16_t pens[4])
{
	// The low two bits of the width are ignored. With 0xA0 the limit is 162, and x runs 3, 7, ...
	// 159, which is 40 bytes or 160 pixels.
	const int width = (svision_regs[0x00] & 0xfc) + 2;
	// Vertical scroll counts lines of 48 bytes and horizontal scroll counts pixels, four to a
	// byte. Scroll 9 across and 2 down starts at byte 2 * 48 + 2 = 98.
	uint32_t line = svision_regs[0x03] * 48u + svision_regs[0x02] / 4u;
	for (int y = 0; y < 160 && y < bitmap->height; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		uint32_t addr = line;
		// The scroll's remainder of 0-3 pixels moves the start left of column 3, where the visible
		// area begins, so the scrolled-off pixels land in hidden columns. Scroll 9 has remainder 1
		// and starts at column 2.
		for (int x = 3 - (svision_regs[0x02] & 3); x <= width;)
		{
			const uint8_t b = svision_videoram[addr++ & (VIDEORAM_SIZE - 1)];
			for (int k = 0; k < 4; k++)
				if (x + k < bitmap->width)
					row[x + k] = pens[(b >> (2 * k)) & 3];
			x += 4;
			// Caps the line at the right edge of the visible area however large the width register
			// is.
			if (x > 162)
				break;
		}
		line += 48;
		// 8160 bytes are 170 lines of 48; once the line start passes them, drawing goes on from
		// the first byte of video RAM.
		if (line > 8159)
			line = 0;
	}
}

// The pen is written as a raw pixel, so the caller must pass what the bitmap's format holds: a
// palette index on the indexed screens, a 15-bit colour on tvlinkp.
void fill_off(bitmap_t *bitmap, uint16_t pen)
{
	for (int y = 0; y <= 158 && y < bitmap->height; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		for (int x = 3; x <= 164 && x < bitmap->width; x++)
			row[x] = pen;
	}
}

uint32_t svision_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	// An identity table, because the indexed screen takes the two-bit pixel values directly as
	// palette entries.
	static const uint16_t pens[4] = { 0, 1, 2, 3 };
	if (svision_regs[0x26] & 0x08)
		draw_lcd(bitmap, pens);
	else
		fill_off(bitmap, 0);
	return 0;
}

uint32_t tvlink_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	if (svision_regs[0x26] & 0x08)
		draw_lcd(bitmap, tvlink_palette.colour);
	else
	{
		const rgb_t c = palette_get_entry_color(screen->machine->palette, 0);
		// Packs the top five bits of each 8-bit component into a 15-bit pixel. Entry 0 of the
		// inherited PAL palette, 0xff010103, comes out as 0x0000.
		fill_off(bitmap, uint16_t((((c >> 19) & 0x1f) << 10) | (((c >> 11) & 0x1f) << 5) | ((c >> 3) & 0x1f)));
	}
	return 0;
}

// Runs once per machine start, not on reset. The structures are cleared before the link is
// switched on, as the memset would otherwise turn it off again.
void driver_start(running_machine *machine, bool pet)
{
	std::memset(svision_regs, 0, sizeof(svision_regs));
	std::memset(&svision_pet, 0, sizeof(svision_pet));
	std::memset(&tvlink_palette, 0, sizeof(tvlink_palette));
	svision_timer_flag = 0;
	svision_timer = timer_alloc(machine, svision_timer_fired, nullptr, __FILE__, __LINE__, "svision_timer");
	// The upper bank never moves. It can be set here once because a cartridge is copied into the
	// region rather than mapped from elsewhere.
	memory_set_bankptr(machine, "bank2", memory_region_base(machine, "user1") + 0x1c000);
	if (pet)
	{
		svision_pet.on = 1;
		// One step is 2048 cycles, or 512 microseconds at 4 MHz, so a full round of 32 steps takes
		// about 16.4 ms.
		timer_alloc_armed(machine, cpu_cycles_to_attotime(machine->firstcpu, 8 * 256), nullptr, 0,
		                  svision_pet_timer, __FILE__, __LINE__, "svision_pet_timer");
	}
}

void svision_driver_init(running_machine *machine) { driver_start(machine, false); }

void svisions_driver_init(running_machine *machine) { driver_start(machine, true); }

void svision_machine_reset(running_machine *machine)
{
	svision_timer_flag = 0;
	svision_clear_dma_finished(sound_device(machine));
	// Set directly to page 0 because the registers survive a reset, and set_bank1 would bring back
	// the page last chosen in register 0x26.
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "user1"));
}

void tvlink_machine_reset(running_machine *machine)
{
	svision_machine_reset(machine);
	tvlink_palette.fixed = 0;
	// The colours set below are not derived from these bytes. The first write to 0x800-0x83F
	// replaces all four with values computed from the registers, so entries not yet written turn
	// into 0x739C.
	std::memset(svision_regs + 0x800, 0xff, 0x40);
	svision_regs[0x82a] = 0xdf;
	static const uint16_t colours[4] = { 0x0000, 0x0041, 0x192c, 0x5ef7 };
	std::memcpy(tvlink_palette.colour, colours, sizeof(colours));
}

// The image repeated over "user1" as many whole times as it fits.
int svision_cart_load(running_device *image)
{
	uint8_t *user1 = memory_region_base(image->machine, "user1");
	std::vector<uint8_t> data;
	if (image_software_entry(image) != nullptr)
	{
		const uint8_t *base = image_software_region_base(image, "rom");
		const uint32_t size = base != nullptr ? image_software_region_length(image, "rom") : 0;
		// Size 0 must be refused: the copy loop at the end advances by the image size and would
		// never finish.
		if (size == 0 || size > USER1_SIZE)
		{
			image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unsupported cartridge size");
			return 1;
		}
		data.assign(base, base + size);
	}
	else
	{
		if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
			return 1;
		const uint64_t size = image_file_length(image);
		if (size > USER1_SIZE)
		{
			image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unsupported cartridge size");
			return 1;
		}
		data.resize(size_t(size));
		image_file_seek(image, 0, SEEK_SET);
		if (image_file_read(image, data.data(), uint32_t(size)) != size)
		{
			image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
			return 1;
		}
	}
	// A 64 KB image is copied to 0 and 0x10000, which puts its last 16 KB at 0x1C000 too, where
	// the fixed bank and the 65C02's vectors at FFFA-FFFF read it. A size that does not divide 128
	// KB leaves the tail untouched.
	for (uint32_t at = 0; at + data.size() <= USER1_SIZE; at += uint32_t(data.size()))
		std::memcpy(user1 + at, data.data(), data.size());
	return 0;
}

const char svision_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"HANDHELD(LCD)\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"160\" height=\"160\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"TVLINK PAL-Ratio\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"113\" height=\"78\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"TVLINK NTSC-Ratio\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"118\" height=\"100\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

} // namespace

// Computes a level from the current state, so it can be called at any time and repeated calls do
// no harm. Either source alone holds the line, and it clears only when neither is both flagged and
// enabled.
void svision_irq_update(running_machine *machine)
{
	const int on = (svision_timer_flag && (svision_regs[0x26] & 0x02)) ||
	               (svision_dma_finished(sound_device(machine)) && (svision_regs[0x26] & 0x04));
	cpu_queue_input_line(machine->firstcpu, M6502_IRQ_LINE, on ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- address maps ----- */

// clang-format off
// The TV Link PAL takes the register writes first for its palette.
#define SVISION_MAP(name, register_r, register_w) \
	static ADDRESS_MAP_START(name, ADDRESS_SPACE_PROGRAM, 8) \
		AM_RANGE(0x0000, 0x1fff) AM_RAM \
		AM_RANGE(0x2000, 0x3fff) AM_READWRITE(register_r, register_w) \
		AM_RANGE(0x4000, 0x5fff) AM_RAM AM_BASE(&svision_videoram) \
		AM_RANGE(0x6000, 0x7fff) AM_NOP \
		AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank1") AM_WRITENOP \
		AM_RANGE(0xc000, 0xffff) AM_READ_BANK("bank2") AM_WRITENOP \
	ADDRESS_MAP_END

SVISION_MAP(svision_mem, svision_r, svision_w)
SVISION_MAP(tvlink_mem, tvlink_r, tvlink_w)

#define SVISION_JOY(tag, player, prefix) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0x01, JOYSTICK_RIGHT) PORT_PLAYER(player) \
	PORT_BIT(0x02, 0x02, JOYSTICK_LEFT) PORT_PLAYER(player) \
	PORT_BIT(0x04, 0x04, JOYSTICK_DOWN) PORT_PLAYER(player) \
	PORT_BIT(0x08, 0x08, JOYSTICK_UP) PORT_PLAYER(player) \
	PORT_BIT(0x10, 0x10, BUTTON2) PORT_PLAYER(player) PORT_NAME(prefix "B") \
	PORT_BIT(0x20, 0x20, BUTTON1) PORT_PLAYER(player) PORT_NAME(prefix "A") \
	PORT_BIT(0x40, 0x40, SELECT) PORT_PLAYER(player) PORT_NAME(prefix "Select") \
	PORT_BIT(0x80, 0x80, START) PORT_PLAYER(player) PORT_NAME(prefix "Start/Pause")

INPUT_PORTS_START(svision)
	SVISION_JOY("JOY", 1, "")
INPUT_PORTS_END

INPUT_PORTS_START(svisions)
	SVISION_JOY("JOY", 1, "")
	SVISION_JOY("JOY2", 2, "2nd ")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(svision_machine_config)
	MCONFIG_CPU_ADD("maincpu", m65c02_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, svision_mem)
	MCONFIG_CPU_VBLANK_INT("screen", svision_frame_interrupt)
	MCONFIG_MACHINE_RESET(svision_machine_reset)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(61)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(166, 160)
	MCONFIG_SCREEN_VISIBLE_AREA(3, 162, 0, 159)
	MCONFIG_PALETTE_LENGTH(36)
	MCONFIG_PALETTE_INIT(svision_palette_init)
	MCONFIG_VIDEO_UPDATE(svision_video_update)
	MCONFIG_DEFAULT_LAYOUT(svision_layout)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("custom", SOUND_SVISION, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.50)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 0.50)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,ws,sv")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("svision_cart")
	MCONFIG_CARTSLOT_LOAD(svision_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "svision")
MCONFIG_END

MCONFIG_START(svisionp_machine_config)
	MCONFIG_INCLUDE(svision_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(4430000)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_PALETTE_INIT(svisionp_palette_init)
MCONFIG_END

MCONFIG_START(svisionn_machine_config)
	MCONFIG_INCLUDE(svision_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(3560000)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_INIT(svisionn_palette_init)
MCONFIG_END

MCONFIG_START(tvlinkp_machine_config)
	MCONFIG_INCLUDE(svisionp_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tvlink_mem)
	MCONFIG_MACHINE_RESET(tvlink_machine_reset)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB15)
	MCONFIG_VIDEO_UPDATE(tvlink_video_update)
MCONFIG_END

ROM_START(svision)
	ROM_REGION(0x20000, "user1", ROMREGION_ERASE00)
ROM_END

#define rom_svisions rom_svision
#define rom_svisionp rom_svision
#define rom_svisionn rom_svision
#define rom_tvlinkp rom_svision

extern const game_driver driver_svision;
// In C++ a const object at namespace scope has internal linkage unless it was declared extern
// before, so these declarations keep the records below visible to other source files.
extern const game_driver driver_svisions;
extern const game_driver driver_svisionp;
extern const game_driver driver_svisionn;
extern const game_driver driver_tvlinkp;
const game_driver driver_svision = { "src/drux/drivers/svision.cpp", "0", "svision", "Super Vision", "1992", "Watara",
	                                 svision_machine_config, INPUT_PORTS_NAME(svision), svision_driver_init,
	                                 ROM_NAME(svision), "0", 0 };
// The svisions ports and init function belong together: the link timer that this init starts reads
// "JOY2", which only those ports define.
const game_driver driver_svisions = { "src/drux/drivers/svision.cpp", "svision", "svisions",
	                                  "Super Vision (PeT Communication Simulation)", "1992", "Watara",
	                                  svision_machine_config, INPUT_PORTS_NAME(svisions), svisions_driver_init,
	                                  ROM_NAME(svisions), "0", 0 };
const game_driver driver_svisionp = { "src/drux/drivers/svision.cpp", "svision", "svisionp",
	                                  "Super Vision (PAL TV Link Colored)", "1993", "Watara",
	                                  svisionp_machine_config, INPUT_PORTS_NAME(svision), svision_driver_init,
	                                  ROM_NAME(svisionp), "0", 0 };
const game_driver driver_svisionn = { "src/drux/drivers/svision.cpp", "svision", "svisionn",
	                                  "Super Vision (NTSC TV Link Colored)", "1993", "Watara",
	                                  svisionn_machine_config, INPUT_PORTS_NAME(svision), svision_driver_init,
	                                  ROM_NAME(svisionn), "0", 0 };
// Uses the plain init, so the link stays off; what sets it apart is the machine configuration with
// its own register handlers, reset and 15-bit screen.
const game_driver driver_tvlinkp = { "src/drux/drivers/svision.cpp", "svision", "tvlinkp", "TV Link PAL", "199?",
	                                 "Watara", tvlinkp_machine_config, INPUT_PORTS_NAME(svision),
	                                 svision_driver_init, ROM_NAME(tvlinkp), "0", 0 };
