// avigo.cpp - the Avigo 100 pen organiser: a Z80 whose four 16 KB windows
// show three 1 MB flash chips, 128 KB of RAM or the LCD memory; key lines,
// the pen's A/D converter, an interrupt status (bit 3 UART, 5 clock alarm,
// 6 pen), a TC8521 clock, an NS16550 and a 160 x 240 LCD with the stylus
// pointer drawn over it.
//
// Windows: 0 flash chip 0; 1 the flash chip of ROM bank high (3 chip 1,
// 5 chip 2, else chip 0) at page ROM bank low; 2 by RAM bank high (1 RAM
// page low & 7, 3 chip 1, 7 chip 0 read only, 6 the LCD memory, others
// leave it); 3 RAM page 0.
#include "drux/devices/druxram.h"
#include "drux/machine/ins8250.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/intelflash.h"
#include "emu/machine/tc8521.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <cstring>

namespace {

// Emulates the organiser by steering the Z80's memory and port accesses through one shared
// avigo_state. A write to a bank port is stored and then rebuilds windows 1 and 2, and the same
// step records where opcodes are fetched from. A 50 Hz timer turns host input into the stylus
// position, the pen latch and interrupts, while the UART and clock callbacks change their own
// status bits; these changes reach the CPU through avigo_set_irq. Drawing reads just the LCD
// memory and the stylus position. Start has to run before reset, because it sets up the flash
// chips whose memory reset maps.
constexpr int LCD_ROW_BYTES = 20, LCD_ROWS = 240;
// One byte more than the picture needs. On the last row, 239, column 20 gives 20 + 4780 = 4800,
// which still has a byte here; column 21 gives 4801 and is refused by lcd_index. The screen shows
// bytes 0 to 4799.
constexpr uint32_t LCD_BYTES = LCD_ROW_BYTES * LCD_ROWS + 1;   // 4,801
// Eight pages of 16 KB, matching the & 7 on the RAM page. Reset clears this many bytes, so the RAM
// device must provide at least 128 KB.
constexpr uint32_t RAM_BYTES = 0x20000;

struct avigo_state
{
	DRIVER_STATE_ALLOC(avigo_state)

	uint8_t key_line;
	// Pending interrupt bits. The CPU line follows whether this is non-zero, so changes go through
	// avigo_set_irq to keep the two in step.
	uint8_t irq;
	// The low registers keep six bits, enough for the 64 pages of 16 KB in a 1 MB chip. The high
	// registers keep the whole byte, so a read returns exactly what was written.
	uint8_t rom_bank_l, rom_bank_h;
	uint8_t ram_bank_l, ram_bank_h;
	// Chip numbers for the flash handlers, which look them up on each access.
	// avigo_refresh_windows picks them when a bank register changes.
	uint8_t flash_at_0x4000, flash_at_0x8000;
	// The last control byte with bit 0 forced on; its bits 3 to 6 decide what the data port
	// returns.
	uint8_t ad_control;
	// Result of the last conversion, kept so that the program can fetch it in two reads.
	int ad_value;
	// Stylus position latched when the pen goes down. Zero means there is nothing to convert:
	// releasing the pen clears both, and a conversion clears the axis it used.
	int pen_x, pen_y;
	// Running sum of mouse steps in LCD pixels. It is not clamped, so the drawing code clips
	// against the picture edges.
	int stylus_x, stylus_y;
	// Mouse counters seen at the previous tick; the difference from the current ones is the
	// movement.
	uint16_t prev_posx, prev_posy;
	uint8_t prev_line3;
	uint8_t speaker;
	// Host memory behind each 16 KB window, used for opcode fetches. It must change together with
	// the installed handlers or banks, or code would be fetched from a different page than data.
	// Null means the window has no plain memory behind it.
	uint8_t *window_base[4];

	uint8_t lcd[LCD_BYTES];
	// Byte column for the next LCD access, set by a write to offset 0 of the LCD window and not
	// advanced by data accesses.
	uint8_t lcd_column;
	uint8_t *ram;
};

avigo_state *state_of(running_machine *machine) { return static_cast<avigo_state *>(machine->driver_data); }
address_space *program_of(running_machine *machine) { return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM); }

// Indexed by window number. Reads and writes have separate banks, and the names must match those
// in avigo_mem.
const char *const read_banks[4] = { "bank1", "bank2", "bank3", "bank4" };
const char *const write_banks[4] = { "bank5", "bank6", "bank7", "bank8" };

// Stores the new status and drives the Z80 interrupt line from it. The line stays asserted while
// at least one bit is set, so acknowledging one source does not hide another that is still
// pending.
void avigo_set_irq(running_machine *machine, uint8_t status)
{
	avigo_state *s = state_of(machine);
	s->irq = status;
	cpu_queue_input_line(machine->firstcpu, INPUT_LINE_IRQ0, s->irq ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- flash and LCD windows ----- */

uint8_t flash0_0000_r(address_space *, offs_t offset) { return uint8_t(intelflash_read(0, offset)); }
// Window 0 has no page register, so its offset is used directly as an address in the first 16 KB
// of chip 0. Writes go to the flash device rather than straight into its memory.
void flash0_0000_w(address_space *, offs_t offset, uint8_t data) { intelflash_write(0, offset, data); }

// Puts the page number above the 14-bit window offset. With ROM bank low at 5, CPU address 0x4123
// has offset 0x123 and reads chip address 0x14123. The OR works because the offset stays below
// 0x4000.
uint8_t flash_0x4000_r(address_space *space, offs_t offset)
{
	const avigo_state *s = state_of(space->machine);
	return uint8_t(intelflash_read(s->flash_at_0x4000, offset | uint32_t(s->rom_bank_l) << 14));
}

void flash_0x4000_w(address_space *space, offs_t offset, uint8_t data)
{
	const avigo_state *s = state_of(space->machine);
	intelflash_write(s->flash_at_0x4000, offset | uint32_t(s->rom_bank_l) << 14, data);
}

// Same address arithmetic as for window 1, but the page comes from RAM bank low. All six bits
// count here, whereas RAM pages use the lowest three.
uint8_t flash_0x8000_r(address_space *space, offs_t offset)
{
	const avigo_state *s = state_of(space->machine);
	return uint8_t(intelflash_read(s->flash_at_0x8000, offset | uint32_t(s->ram_bank_l) << 14));
}

// Writes to a flash page shown at 0x8000 are ignored.
void window2_ignore_w(address_space *, offs_t, uint8_t) {}

// Byte column + row x 20; an address past the memory reads 0 and takes no write.
int lcd_index(const avigo_state *s, offs_t offset)
{
	// With column 3, offset 0x102 means row 2 and gives 3 + 2 x 20 = 43. The column can be any
	// byte value, hence the bound check on the result.
	const uint32_t i = s->lcd_column + (offset & 0xff) * LCD_ROW_BYTES;
	return i < LCD_BYTES ? int(i) : -1;
}

// The row is in the address and the column in the latch, so the program sets the column through
// offset 0 first. Offsets 0x100 to 0x1ef cover the 240 rows; the rest of the window reads 0.
uint8_t avigo_lcd_r(address_space *space, offs_t offset)
{
	const avigo_state *s = state_of(space->machine);
	if (offset == 0)
		return s->lcd_column;
	if (offset >= 0x100 && offset <= 0x1ef)
	{
		const int i = lcd_index(s, offset);
		return i >= 0 ? s->lcd[i] : 0;
	}
	return 0;
}

void avigo_lcd_w(address_space *space, offs_t offset, uint8_t data)
{
	avigo_state *s = state_of(space->machine);
	if (offset == 0)
		s->lcd_column = data;
	else if (offset >= 0x100 && offset <= 0x1ef)
	{
		const int i = lcd_index(s, offset);
		if (i >= 0)
			s->lcd[i] = data;
	}
}

// Shows 16 KB of RAM in window w for reading, writing and opcode fetches. The banks are installed
// again each time because the window may currently hold flash or LCD handlers, and setting a bank
// pointer alone would not displace those.
void map_ram_window(running_machine *machine, int w, uint8_t *base)
{
	address_space *space = program_of(machine);
	const offs_t start = offs_t(w) * 0x4000;
	memory_install_bank(space, start, start + 0x3fff, 0, 0, read_banks[w], write_banks[w]);
	memory_set_bankptr(machine, read_banks[w], base);
	memory_set_bankptr(machine, write_banks[w], base);
	state_of(machine)->window_base[w] = base;
}

// Rebuilds windows 1 and 2 from the four bank registers. It runs after each bank register write
// and at the end of reset; windows 0 and 3 do not depend on the registers and are left alone.
void avigo_refresh_windows(running_machine *machine)
{
	avigo_state *s = state_of(machine);
	address_space *space = program_of(machine);

	s->flash_at_0x4000 = s->rom_bank_h == 3 ? 1 : s->rom_bank_h == 5 ? 2 : 0;
	// Data reads go through the handler, but opcode fetches need a direct pointer to the same
	// page: page 0x3f starts at 0xfc000 within the chip.
	s->window_base[1] = static_cast<uint8_t *>(intelflash_getmemptr(s->flash_at_0x4000)) + s->rom_bank_l * 0x4000;
	memory_install_handler8(space, 0x4000, 0x7fff, 0, 0, flash_0x4000_r, "flash_0x4000_r", flash_0x4000_w,
	                        "flash_0x4000_w", 0);

	switch (s->ram_bank_h)
	{
	case 1:
		// Only eight RAM pages exist, so higher page numbers wrap: 9 selects page 1, at RAM offset
		// 0x4000.
		map_ram_window(machine, 2, s->ram + (s->ram_bank_l & 7) * 0x4000);
		break;
	case 3:
	case 7:
		s->flash_at_0x8000 = s->ram_bank_h == 3 ? 1 : 0;
		s->window_base[2] = static_cast<uint8_t *>(intelflash_getmemptr(s->flash_at_0x8000)) + s->ram_bank_l * 0x4000;
		memory_install_handler8(space, 0x8000, 0xbfff, 0, 0, flash_0x8000_r, "flash_0x8000_r", window2_ignore_w,
		                        "window2_ignore_w", 0);
		break;
	case 6:
		// The LCD is not laid out linearly in the window, so there is no pointer to fetch from.
		// Leaving the old one would make opcode fetches read the page shown before.
		s->window_base[2] = nullptr;
		memory_install_handler8(space, 0x8000, 0xbfff, 0, 0, avigo_lcd_r, "avigo_lcd_r", avigo_lcd_w, "avigo_lcd_w", 0);
		break;
	default:
		break;
	}
}

// Opcodes come straight from the window's memory when it has one.
offs_t avigo_direct_update(address_space *space, offs_t address, direct_access_data *direct)
{
	const avigo_state *s = state_of(space->machine);
	const int w = (address >> 14) & 3;
	// Returning the address unchanged leaves the lookup to the memory system, while the all-ones
	// value at the end reports that the direct block was filled in.
	if (s->window_base[w] == nullptr)
		return address;
	direct->raw = direct->decrypted = s->window_base[w];
	// Reduces a CPU address to its place in the window, so 0x8123 is fetched from base + 0x123.
	direct->bytemask = 0x3fff;
	direct->bytestart = offs_t(w) * 0x4000;
	direct->byteend = direct->bytestart + 0x3fff;
	direct->entry = LOOKUP_UNMAP;
	return ~offs_t(0);
}

/* ----- I/O ----- */

uint8_t avigo_unmapped_r(address_space *, offs_t)
{
	logerror("read unmapped port\n");
	return 0xff;
}

uint8_t avigo_04_r(address_space *, offs_t) { return 0x5f; }

void avigo_set_key_line_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->key_line = data; }

uint8_t avigo_key_data_read_r(address_space *space, offs_t)
{
	static const char *const lines[3] = { "LINE0", "LINE1", "LINE2" };
	const avigo_state *s = state_of(space->machine);
	uint8_t data = 7;
	for (int i = 0; i < 3; i++)
		if (s->key_line & (1 << i))
			data &= uint8_t(input_port_read(space->machine, lines[i]) & 7);
	return data | 0x28;
}

uint8_t avigo_irq_r(address_space *space, offs_t) { return state_of(space->machine)->irq; }
void avigo_irq_w(address_space *space, offs_t, uint8_t data)
{
	// Writing a 1 clears that status bit. If the status is 0x48 and 0x40 is written, 0x08 remains
	// and the interrupt line stays asserted.
	avigo_set_irq(space->machine, uint8_t(state_of(space->machine)->irq & ~data));
}

uint8_t avigo_rom_bank_l_r(address_space *space, offs_t) { return state_of(space->machine)->rom_bank_l; }
uint8_t avigo_rom_bank_h_r(address_space *space, offs_t) { return state_of(space->machine)->rom_bank_h; }
uint8_t avigo_ram_bank_l_r(address_space *space, offs_t) { return state_of(space->machine)->ram_bank_l; }
uint8_t avigo_ram_bank_h_r(address_space *space, offs_t) { return state_of(space->machine)->ram_bank_h; }

// A bank register written: logged, stored and the windows rebuilt.
void set_bank_register(running_machine *machine, const char *what, uint8_t &reg, uint8_t data, uint8_t mask)
{
	logerror("%s w: %04x\n", what, data);
	// reg must refer to a field of this machine's state and be stored before the rebuild, which
	// reads the registers from there.
	reg = data & mask;
	avigo_refresh_windows(machine);
}

void avigo_rom_bank_l_w(address_space *space, offs_t, uint8_t data)
{
	set_bank_register(space->machine, "rom bank l", state_of(space->machine)->rom_bank_l, data, 0x3f);
}
void avigo_rom_bank_h_w(address_space *space, offs_t, uint8_t data)
{
	// No bits are dropped, since the window code compares the whole byte: 0x03 selects chip 1 but
	// 0x13 falls back to chip 0.
	set_bank_register(space->machine, "rom bank h", state_of(space->machine)->rom_bank_h, data, 0xff);
}
void avigo_ram_bank_l_w(address_space *space, offs_t, uint8_t data)
{
	set_bank_register(space->machine, "ram bank l", state_of(space->machine)->ram_bank_l, data, 0x3f);
}
void avigo_ram_bank_h_w(address_space *space, offs_t, uint8_t data)
{
	set_bank_register(space->machine, "ram bank h", state_of(space->machine)->ram_bank_h, data, 0xff);
}

// x: (x x 5.2 + 96) & 0x3FC; y: 1024 - (y x 3.25 + 64); 0 without a pen latch.
void avigo_ad_control_status_w(address_space *space, offs_t, uint8_t data)
{
	avigo_state *s = state_of(space->machine);
	logerror("avigo ad control w %02x\n", data);
	// Bits 4 to 6 together start a conversion and bit 3 picks the axis, so 0x78 converts x and
	// 0x70 converts y. Other values, such as 0x38, leave the last result in place for reading.
	if ((data & 0x70) == 0x70)
	{
		if (data & 0x08)
		{
			logerror("a/d select x coordinate\n");
			logerror("x coord: %d\n", s->pen_x);
			// The float constant lies just below 5.2, so truncation matters: for 80 the product is
			// just under 416 and becomes 415, adding 96 gives 511, and the mask drops the low two
			// bits to leave 508.
			s->ad_value = s->pen_x == 0 ? 0 : (int(double(s->pen_x) * double(5.2f)) + 96) & 0x3fc;
			// The latch is used up, so a second x conversion gives 0 until the pen is pressed
			// again.
			s->pen_x = 0;
		}
		else
		{
			logerror("a/d select y coordinate\n");
			logerror("y coord: %d\n", s->pen_y);
			// The axis runs the other way, so a lower point on the LCD gives a smaller value: 120
			// becomes 1024 - (390 + 64) = 570.
			s->ad_value = s->pen_y == 0 ? 0 : int(1024 - (double(s->pen_y) * double(3.25f) + 64));
			s->pen_y = 0;
		}
		logerror("ad value: %d\n", s->ad_value);
	}
	// The conversion is already finished when this write returns, and a following status read
	// finds bit 0 set.
	s->ad_control = data | 1;
}

uint8_t avigo_ad_control_status_r(address_space *space, offs_t)
{
	const avigo_state *s = state_of(space->machine);
	logerror("avigo ad control read %02x\n", s->ad_control);
	return s->ad_control;
}

// Delivers the 10-bit result in two parts chosen by the control byte. A value of 508 reads as 0x78
// for the upper part (7 in the high nibble, plus 8) and 0xf1 for the lower part (0x3c shifted left
// by two, plus 1). Other selections read 0.
uint8_t avigo_ad_data_r(address_space *space, offs_t)
{
	const avigo_state *s = state_of(space->machine);
	uint8_t data = 0;
	switch (s->ad_control & 0x78)
	{
	case 0x70:
	case 0x78:
		logerror("a/d read upper 4 bits\n");
		data = uint8_t(((s->ad_value >> 6) << 4) | 8);
		break;
	case 0x38:
		logerror("a/d lower 6-bits\n");
		data = uint8_t((s->ad_value << 2) | 1);
		break;
	}
	logerror("avigo ad read %02x\n", data);
	return data;
}

void avigo_speaker_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->speaker = data; }

uint8_t avigo_rtc_r(address_space *space, offs_t offset)
{
	return tc8521_r(machine_find_device(space->machine, "rtc"), offset);
}
void avigo_rtc_w(address_space *space, offs_t offset, uint8_t data)
{
	tc8521_w(machine_find_device(space->machine, "rtc"), offset, data);
}
uint8_t avigo_uart_r(address_space *space, offs_t offset)
{
	return ins8250_r(machine_find_device(space->machine, "ns16550"), offset & 7);
}
void avigo_uart_w(address_space *space, offs_t offset, uint8_t data)
{
	ins8250_w(machine_find_device(space->machine, "ns16550"), offset & 7, data);
}

/* ----- interrupt sources ----- */

void avigo_com_interrupt(running_device *device, int state)
{
	logerror("com int\r\n");
	// Touches just the UART's bit and keeps the pen and alarm bits as they are. A zero state
	// withdraws the request without the program acknowledging it.
	const uint8_t irq = state_of(device->machine)->irq;
	avigo_set_irq(device->machine, uint8_t(state ? irq | 0x08 : irq & ~0x08));
}

void avigo_rtc_alarm(running_device *device, int state)
{
	const uint8_t irq = state_of(device->machine)->irq;
	avigo_set_irq(device->machine, uint8_t(state ? irq | 0x20 : irq & ~0x20));
}

// A relative 12-bit reading as a signed step.
int axis_step(uint16_t now, uint16_t before)
{
	// The counter wraps at 4096, so a large difference means it passed zero: from 4090 to 5 is
	// -4085, which becomes +11. This relies on the mouse moving less than half the range between
	// two ticks.
	int d = int(now) - int(before);
	if (d >= 2048)
		d -= 4096;
	else if (d < -2047)
		d += 4096;
	return d;
}

// Runs 50 times a second and compares the input ports with the previous tick. It works on a local
// copy of the interrupt status and hands it to avigo_set_irq at the end.
void avigo_dummy_timer_callback(running_machine *machine, void *, int32_t)
{
	avigo_state *s = state_of(machine);
	const uint8_t line3 = uint8_t(input_port_read(machine, "LINE3"));
	// Only edges matter: holding the pen down raises its interrupt once and does not latch a new
	// position.
	const uint8_t changed = line3 ^ s->prev_line3;
	s->prev_line3 = line3;
	uint8_t irq = s->irq;
	if (changed & 1)
	{
		if (line3 & 1)
		{
			logerror("pen pressed interrupt\n");
			irq |= 0x40;
			// The latch is taken before this tick's movement is added below, so it holds the
			// position the pointer had before this tick.
			s->pen_x = s->stylus_x;
			s->pen_y = s->stylus_y;
		}
		else
			s->pen_x = s->pen_y = 0;
	}
	// The second button acts on being pressed and gives the CPU one NMI pulse; its release does
	// nothing.
	if ((changed & 2) && (line3 & 2))
		cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);

	const uint16_t posx = uint16_t(input_port_read(machine, "POSX") & 0xfff);
	const uint16_t posy = uint16_t(input_port_read(machine, "POSY") & 0xfff);
	s->stylus_x += axis_step(posx, s->prev_posx);
	s->stylus_y += axis_step(posy, s->prev_posy);
	s->prev_posx = posx;
	s->prev_posy = posy;
	avigo_set_irq(machine, irq);
}

/* ----- start, reset, NVRAM ----- */

void avigo_machine_start(running_machine *machine)
{
	avigo_state *s = state_of(machine);
	uint8_t *region = memory_region_base(machine, "maincpu");
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 50), nullptr, 0, avigo_dummy_timer_callback,
	                  __FILE__, __LINE__, "avigo_dummy_timer_callback");
	// The chips lie 0x100000 apart in the region, after its first 0x10000 bytes. The 0x150000-byte
	// ROM file therefore fills chip 0 and the first 0x50000 bytes of chip 1; chip 2 has no image
	// in the region.
	intelflash_init(machine, 0, 3, region + 0x10000);
	intelflash_init(machine, 1, 3, region + 0x110000);
	intelflash_init(machine, 2, 3, nullptr);
	// Cleared at start and not in reset, so the picture and the column latch survive a machine
	// reset.
	std::memset(s->lcd, 0, sizeof(s->lcd));
	s->lcd_column = 0;
}

// Brings the registers to zero and maps the four windows. The RAM pointer must be fetched before
// the RAM windows are mapped, and the registers cleared before the final rebuild reads them.
void avigo_machine_reset(running_machine *machine)
{
	avigo_state *s = state_of(machine);
	address_space *space = program_of(machine);
	for (uint8_t *&base : s->window_base)
		base = nullptr;
	// The middle of the 160 x 240 picture.
	s->stylus_x = 80;
	s->stylus_y = 120;
	s->pen_x = s->pen_y = 0;
	// Taking the current inputs as the previous ones keeps the first tick from seeing a false pen
	// press or a jump of the pointer.
	s->prev_line3 = uint8_t(input_port_read(machine, "LINE3"));
	s->prev_posx = uint16_t(input_port_read(machine, "POSX") & 0xfff);
	s->prev_posy = uint16_t(input_port_read(machine, "POSY") & 0xfff);
	s->irq = 0;
	s->rom_bank_l = s->rom_bank_h = s->ram_bank_l = s->ram_bank_h = 0;
	s->flash_at_0x4000 = s->flash_at_0x8000 = 0;
	s->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	std::memset(s->ram, 0, RAM_BYTES);
	memory_set_direct_update_handler(space, avigo_direct_update);

	s->window_base[0] = static_cast<uint8_t *>(intelflash_getmemptr(0));
	memory_install_handler8(space, 0x0000, 0x3fff, 0, 0, flash0_0000_r, "flash0_0000_r", flash0_0000_w,
	                        "flash0_0000_w", 0);
	map_ram_window(machine, 3, s->ram);
	// window 2 starts on RAM page 0 so that it is never an unset bank
	map_ram_window(machine, 2, s->ram);
	// With the registers at zero, window 1 gets page 0 of chip 0, and window 2 keeps the RAM page
	// mapped just above.
	avigo_refresh_windows(machine);
	avigo_set_irq(machine, 0);
}

// The chips share one file and are read back in the order they were written, so changing the order
// would break existing files.
void avigo_nvram_handler(running_machine *, voxa_file *file, int read_or_write)
{
	for (int chip = 0; chip < 3; chip++)
		intelflash_nvram(chip, file, read_or_write);
}

/* ----- video ----- */

// The stylus arrow: pen = plane-0 bit x 2 + plane-1 bit, 0 transparent.
const uint8_t pointer_planes[2][8] = { { 0x00, 0x70, 0x60, 0x50, 0x08, 0x04, 0x00, 0x00 },
	                                   { 0xf0, 0x80, 0x80, 0x80, 0x00, 0x00, 0x00, 0x00 } };

// Pen 0 is white and the rest black. The LCD uses pens 0 and 1 and the pointer 1 to 3, so the
// pointer's pens all look black.
void avigo_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xffffffff);
	for (int i = 1; i < 256; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000);
}

void avigo_video_start(running_machine *) {}

uint32_t avigo_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const avigo_state *s = state_of(screen->machine);
	for (int y = 0; y < LCD_ROWS; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		// Bit 7 is the leftmost pixel: 0x80 in byte 1 of a row sets pixel 8.
		const uint8_t *line = s->lcd + y * LCD_ROW_BYTES;
		for (int x = 0; x < LCD_ROW_BYTES; x++)
			for (int p = 0; p < 8; p++)
				row[x * 8 + p] = (line[x] >> (7 - p)) & 1;
	}
	// the pointer stays inside the LCD picture
	for (int r = 0; r < 8; r++)
	{
		const int y = s->stylus_y + r;
		if (y < 0 || y >= LCD_ROWS)
			continue;
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		for (int p = 0; p < 8; p++)
		{
			const int x = s->stylus_x + p;
			// In row 1 the planes are 0x70 and 0x80, giving pen 1 at the first pixel and pen 2 at
			// the next three; the remaining four are 0 and let the LCD picture show through.
			const int pen = ((pointer_planes[0][r] >> (7 - p)) & 1) * 2 + ((pointer_planes[1][r] >> (7 - p)) & 1);
			if (pen != 0 && x >= 0 && x < LCD_ROW_BYTES * 8)
				row[x] = uint16_t(pen);
		}
	}
	return 0;
}

const ins8250_interface avigo_com_interface = { 1843200, avigo_com_interrupt, nullptr, nullptr, nullptr };
const tc8521_interface avigo_tc8521_interface = { avigo_rtc_alarm };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(avigo_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank5")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank6")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank7")
	AM_RANGE(0xc000, 0xffff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank8")
ADDRESS_MAP_END

static ADDRESS_MAP_START(avigo_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x01, 0x01) AM_READWRITE(avigo_key_data_read_r, avigo_set_key_line_w)
	AM_RANGE(0x03, 0x03) AM_READWRITE(avigo_irq_r, avigo_irq_w)
	AM_RANGE(0x04, 0x04) AM_READ(avigo_04_r)
	AM_RANGE(0x05, 0x05) AM_READWRITE(avigo_rom_bank_l_r, avigo_rom_bank_l_w)
	AM_RANGE(0x06, 0x06) AM_READWRITE(avigo_rom_bank_h_r, avigo_rom_bank_h_w)
	AM_RANGE(0x07, 0x07) AM_READWRITE(avigo_ram_bank_l_r, avigo_ram_bank_l_w)
	AM_RANGE(0x08, 0x08) AM_READWRITE(avigo_ram_bank_h_r, avigo_ram_bank_h_w)
	AM_RANGE(0x09, 0x09) AM_READWRITE(avigo_ad_control_status_r, avigo_ad_control_status_w)
	AM_RANGE(0x10, 0x1f) AM_READWRITE(avigo_rtc_r, avigo_rtc_w)
	AM_RANGE(0x28, 0x28) AM_WRITE(avigo_speaker_w)
	AM_RANGE(0x2d, 0x2d) AM_READ(avigo_ad_data_r)
	AM_RANGE(0x30, 0x37) AM_READWRITE(avigo_uart_r, avigo_uart_w)
	// every other port (earlier ranges win)
	AM_RANGE(0x00, 0xff) AM_READ(avigo_unmapped_r)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(avigo)
	PORT_START("LINE0")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("PAGE UP") PORT_CODE(KEYCODE(ITEM_ID_PGUP))
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("PAGE DOWN") PORT_CODE(KEYCODE(ITEM_ID_PGDN))
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("LIGHT") PORT_CODE(KEYCODE(ITEM_ID_L))
	PORT_BIT(0xf8, 0xf8, UNUSED)
	PORT_START("LINE1")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("TO DO") PORT_CODE(KEYCODE(ITEM_ID_T))
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("ADDRESS") PORT_CODE(KEYCODE(ITEM_ID_A))
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("SCHEDULE") PORT_CODE(KEYCODE(ITEM_ID_S))
	PORT_BIT(0xf8, 0xf8, UNUSED)
	PORT_START("LINE2")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("MEMO") PORT_CODE(KEYCODE(ITEM_ID_M))
	PORT_BIT(0xfe, 0xfe, UNUSED)
	PORT_START("LINE3")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("Pen/Stylus pressed") PORT_CODE(KEYCODE(ITEM_ID_Q)) PORT_CODE(INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON1))
	PORT_BIT(0x02, 0x00, KEYBOARD) PORT_NAME("?? Causes a NMI") PORT_CODE(KEYCODE(ITEM_ID_W)) PORT_CODE(INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON2))
	PORT_START("POSX")
	PORT_BIT(0xfff, 0x00, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0)
	PORT_START("POSY")
	PORT_BIT(0xfff, 0x00, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(avigo_machine_config)
	MCONFIG_DRIVER_DATA(avigo_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, avigo_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, avigo_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60000)

	MCONFIG_MACHINE_START(avigo_machine_start)
	MCONFIG_MACHINE_RESET(avigo_machine_reset)
	MCONFIG_NVRAM_HANDLER(avigo_nvram_handler)

	MCONFIG_NS16550_ADD("ns16550", avigo_com_interface)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_PALETTE_INIT(avigo_palette_init)
	MCONFIG_VIDEO_START(avigo_video_start)
	MCONFIG_VIDEO_UPDATE(avigo_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_TC8521_ADD("rtc", avigo_tc8521_interface)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
MCONFIG_END

/* ----- ROM set ----- */

// clang-format off
ROM_START(avigo)
	ROM_REGION(0x210000, "maincpu", 0)
	ROM_LOAD("avigo.rom", 0x010000, 0x150000, "")
ROM_END
// clang-format on

extern const game_driver driver_avigo;
const game_driver driver_avigo = { "src/drux/drivers/avigo.cpp", "0", "avigo", "TI Avigo 100 PDA", "1997",
	                               "Texas Instruments", avigo_machine_config, INPUT_PORTS_NAME(avigo), nullptr,
	                               ROM_NAME(avigo), nullptr, GAME_NOT_WORKING };
