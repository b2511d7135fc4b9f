// fk1.cpp - the FK-1: a Z80 with 80 KB of RAM (64 KB in four 16 KB banks
// and a 16 KB video RAM), a 2 KB boot ROM, three 8255s, an 8253, an 8251
// and a 512 x 256 monochrome bitmap of 64 byte columns with a vertical
// scroll. The keyboard poll (24 kHz) and the frame timer each interrupt
// with a vector of their own. Most peripheral lines are placeholders.
//
// Its files:
//   tests  tests/drux/drivers/test_fk1.cpp
#include "drux/devices/druxram.h"
#include "drux/machine/msm8251.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

const uint32_t FK1_VIDEO_RAM = 0x10000;   // RAM-device offset of the video RAM

struct fk1_state
{
	DRIVER_STATE_ALLOC(fk1_state)

	uint8_t  video_rol;          // vertical scroll in lines
	// One slot serves both interrupt sources. fk1_raise fills it and fk1_irq_callback reads it
	// when the CPU acknowledges, so the vector delivered is that of the latest raise.
	uint32_t int_vector;         // halved vector of the pending interrupt
	log_once said;               // SAID_*, each said once

	// This pointer and the two below are filled by fk1_machine_start. Reset, the banking handlers
	// and the timers use them without a check, so nothing of these may run before it.
	running_device *maincpu;
	uint8_t *       ram;
	// Kept as a pointer because the keyboard poll reads it about 24,000 times a second, which
	// spares a search by tag on each tick.
	const input_port_config *line0;
};

fk1_state *get_state(running_machine *machine) { return static_cast<fk1_state *>(machine->driver_data); }

// The placeholders' lines, and the vectors (SAID_IRQ + halved vector): the
// frame interrupt comes 50 times a second, the keyboard's 2400.
enum { SAID_PIT_OUT0, SAID_PIT_OUT1, SAID_PIT_OUT2, SAID_INTR, SAID_RESET_INT, SAID_IRQ = 8 };

// Goes through the stored CPU pointer, so it works only once machine start has run.
address_space *program(running_machine *machine)
{
	return device_get_space(get_state(machine)->maincpu, ADDRESS_SPACE_PROGRAM);
}

/* ----- PPIs and PIT ----- */

uint8_t fk1_ppi1_a_r(running_device *, uint32_t) { return 0xff; }
uint8_t fk1_zero_r(running_device *, uint32_t) { return 0x00; }
uint8_t fk1_scroll_r(running_device *device, uint32_t) { return get_state(device->machine)->video_rol; }
void fk1_scroll_w(running_device *device, uint32_t, uint8_t data) { get_state(device->machine)->video_rol = data; }

void fk1_pit_out0(running_device *device, int)
{
	logerror_once(get_state(device->machine)->said, SAID_PIT_OUT0, "WRITE_LINE_DEVICE_HANDLER(fk1_pit_out0)\n");
}

void fk1_pit_out1(running_device *device, int)
{
	logerror_once(get_state(device->machine)->said, SAID_PIT_OUT1, "WRITE_LINE_DEVICE_HANDLER(fk1_pit_out1)\n");
}

void fk1_pit_out2(running_device *device, int)
{
	logerror_once(get_state(device->machine)->said, SAID_PIT_OUT2, "WRITE_LINE_DEVICE_HANDLER(fk1_pit_out2)\n");
}

/* ----- banking ----- */

// Reading port 50: the boot ROM at 0000 (writes ignored), the video RAM at 4000.
uint8_t fk1_bank_rom_r(address_space *space, offs_t)
{
	// A read of the port is what switches; the value returned carries nothing. Bank 1 is installed
	// again without a write side, as RAM mode may have left it writable. Bank 2 is readable and
	// writable in both modes, so there only its pointer moves.
	running_machine *machine = space->machine;
	address_space *mem = program(machine);
	memory_install_bank(mem, 0x0000, 0x3fff, 0, 0, "bank1", nullptr);
	memory_unmap_range(mem, 0x0000, 0x3fff, 0, 0, 0, 1, 1);
	// The window is 16 KB but the boot ROM fills just its first 2 KB; from 0x0800 on the CPU reads
	// the 0xFF with which the region is filled.
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu"));
	memory_set_bankptr(machine, "bank2", get_state(machine)->ram + FK1_VIDEO_RAM);
	return 0x00;
}

// Reading port 30: RAM 0000 at 0000 (writable) and RAM 4000 at 4000.
uint8_t fk1_bank_ram_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	fk1_state *s = get_state(machine);
	// Moving the pointer alone would not do: the ROM mode has taken the write side away, so the
	// bank is installed again with both sides before it is pointed at RAM.
	memory_install_bank(program(machine), 0x0000, 0x3fff, 0, 0, "bank1", "bank1");
	memory_set_bankptr(machine, "bank1", s->ram);
	// The video RAM leaves the CPU's view here but keeps its contents, and the screen goes on
	// reading it through its own pointer.
	memory_set_bankptr(machine, "bank2", s->ram + 0x4000);
	return 0x00;
}

void fk1_intr_w(address_space *space, offs_t, uint8_t data)
{
	logerror_once(get_state(space->machine)->said, SAID_INTR, "fk1_intr_w %02x\n", data);
}
void fk1_disk_w(address_space *, offs_t, uint8_t) {}
uint8_t fk1_mouse_r(address_space *, offs_t) { return 0x00; }
void fk1_reset_int_w(address_space *space, offs_t, uint8_t)
{
	logerror_once(get_state(space->machine)->said, SAID_RESET_INT, "fk1_reset_int_w\n");
}

/* ----- interrupts ----- */

int32_t fk1_irq_callback(running_device *device, int32_t)
{
	// Runs when the Z80 accepts the interrupt. Doubling keeps the vector even, which suits the
	// two-byte table entries of interrupt mode 2: the keyboard's 6 gives 0x0C and the frame's 3
	// gives 0x06.
	fk1_state *s = get_state(device->machine);
	const uint32_t vector = s->int_vector * 2;
	// Each vector has its own log slot, 8 + 6 = 14 for the keyboard and 8 + 3 = 11 for the frame.
	// The AND keeps the slot between 8 and 39, clear of the placeholders' slots below 8.
	logerror_once(s->said, SAID_IRQ + (s->int_vector & 31), "IRQ %02x\n", vector);
	return int32_t(vector);
}

void fk1_raise(running_machine *machine, uint32_t vector)
{
	// The vector is stored before the line is raised, because the acknowledge callback takes it
	// from there. HOLD_LINE keeps the request up until the CPU accepts it.
	fk1_state *s = get_state(machine);
	s->int_vector = vector;
	cpu_queue_input_line(s->maincpu, 0, HOLD_LINE);
}

void fk1_keyboard_callback(running_machine *machine, void *, int32_t)
{
	// The test is of the level, not of a change: while any of the eight keys is down, each poll
	// raises the interrupt again.
	if (input_port_read_direct(get_state(machine)->line0) != 0)
		fk1_raise(machine, 6);
}

void fk1_vsync_callback(running_machine *machine, void *, int32_t) { fk1_raise(machine, 3); }

/* ----- video ----- */

// Pixel row y of byte column c is RAM 10000 + 256c + ((y + scroll) AND FF),
// most significant bit leftmost.
uint32_t fk1_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const fk1_state *s = get_state(screen->machine);
	// Reads the video RAM directly, whichever bank the CPU sees, and redraws the whole bitmap on
	// each call instead of the clip rectangle alone.
	const uint8_t *video = s->ram + FK1_VIDEO_RAM;
	// The second test stops the loop at the last row of a bitmap lower than 256 lines. The width
	// has no such test, so the bitmap must be at least 64 x 8 = 512 pixels wide.
	for (int y = 0; y < 256 && y < bitmap->height; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		const int line = (y + s->video_rol) & 0xff;
		for (int c = 0; c < 64; c++)
		{
			const uint8_t byte = video[c * 256 + line];
			for (int b = 7; b >= 0; b--)
				*dst++ = uint16_t((byte >> b) & 1);
		}
	}
	return 0;
}

/* ----- start and reset ----- */

void fk1_machine_start(running_machine *machine)
{
	// The pointers come first, since the timers' callbacks and the reset depend on them.
	fk1_state *s = get_state(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	s->line0 = input_port_by_tag(machine, "LINE0");
	// 41,666,666,666,666 attoseconds are about 41.67 microseconds, a rate of 24,000 a second.
	timer_alloc_armed(machine, attotime_make(0, 41666666666666LL), nullptr, 0, fk1_keyboard_callback, __FILE__,
	                  __LINE__, "fk1_keyboard_callback");
	// One fiftieth of a second, 20 ms, matching the screen's refresh rate of 50.
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 50), nullptr, 0, fk1_vsync_callback,
	                  __FILE__, __LINE__, "fk1_vsync_callback");
}

void fk1_machine_reset(running_machine *machine)
{
	// Sets the same map as a read of port 50, so the CPU starts in the boot ROM with the video RAM
	// at 4000. The scroll and the contents of RAM are left as they were.
	fk1_state *s = get_state(machine);
	address_space *mem = program(machine);
	memory_install_bank(mem, 0x0000, 0x3fff, 0, 0, "bank1", nullptr);
	memory_unmap_range(mem, 0x0000, 0x3fff, 0, 0, 0, 1, 1);
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu"));
	memory_set_bankptr(machine, "bank2", s->ram + FK1_VIDEO_RAM);
	// Banks 3 and 4 get their pointers only here; the port handlers move just the lower two, so
	// the upper 32 KB stay the same RAM in both modes.
	memory_set_bankptr(machine, "bank3", s->ram + 0x8000);
	memory_set_bankptr(machine, "bank4", s->ram + 0xc000);
	cpu_set_irq_ack_callback(s->maincpu, fk1_irq_callback);
}

const i8255a_interface fk1_ppi1 = { DEVCB_HANDLER(fk1_ppi1_a_r), DEVCB_HANDLER(fk1_zero_r), DEVCB_HANDLER(fk1_zero_r),
	                                DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const i8255a_interface fk1_ppi2 = { DEVCB_NULL, DEVCB_HANDLER(fk1_zero_r), DEVCB_HANDLER(fk1_zero_r),
	                                DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
// The scroll register is port B of this chip, I/O address 61, and it can be read back there.
const i8255a_interface fk1_ppi3 = { DEVCB_HANDLER(fk1_zero_r), DEVCB_HANDLER(fk1_scroll_r), DEVCB_HANDLER(fk1_zero_r),
	                                DEVCB_NULL, DEVCB_HANDLER(fk1_scroll_w), DEVCB_NULL };
// The three counters run from inputs of 50 Hz, 1 MHz and 0, and their outputs end in handlers that
// only log.
const pit8253_config fk1_pit = { { { 50, DEVCB_NULL, DEVCB_LINE(fk1_pit_out0) },
	                               { 1000000, DEVCB_NULL, DEVCB_LINE(fk1_pit_out1) },
	                               { 0, DEVCB_NULL, DEVCB_LINE(fk1_pit_out2) } } };
const msm8251_interface fk1_uart = { nullptr, nullptr, nullptr };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(fk1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(fk1_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x03) AM_DEVREADWRITE("ppi8255_1", i8255a_r, i8255a_w)
	AM_RANGE(0x10, 0x13) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0x20, 0x23) AM_DEVREADWRITE("ppi8255_2", i8255a_r, i8255a_w)
	AM_RANGE(0x30, 0x30) AM_READWRITE(fk1_bank_ram_r, fk1_intr_w)
	AM_RANGE(0x40, 0x40) AM_DEVREADWRITE("uart", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0x41, 0x41) AM_DEVREADWRITE("uart", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0x50, 0x50) AM_READWRITE(fk1_bank_rom_r, fk1_disk_w)
	AM_RANGE(0x60, 0x63) AM_DEVREADWRITE("ppi8255_3", i8255a_r, i8255a_w)
	AM_RANGE(0x70, 0x70) AM_READWRITE(fk1_mouse_r, fk1_reset_int_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define FK1_KEY(mask, n) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME("Key " #n) PORT_CODE(KEYCODE(ITEM_ID_##n))

// clang-format off
INPUT_PORTS_START(fk1)
	PORT_START("LINE0")
	FK1_KEY(0x01, 0) FK1_KEY(0x02, 1) FK1_KEY(0x04, 2) FK1_KEY(0x08, 3)
	FK1_KEY(0x10, 4) FK1_KEY(0x20, 5) FK1_KEY(0x40, 6) FK1_KEY(0x80, 7)
INPUT_PORTS_END
// clang-format on

#undef FK1_KEY

/* ----- machine configuration ----- */

MCONFIG_START(fk1_machine_config)
	MCONFIG_DRIVER_DATA(fk1_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, fk1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, fk1_io)
	MCONFIG_MACHINE_START(fk1_machine_start)
	MCONFIG_MACHINE_RESET(fk1_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 255)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(fk1_video_update)

	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(fk1_pit)
	MCONFIG_DEVICE_ADD("ppi8255_1", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(fk1_ppi1)
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(fk1_ppi2)
	MCONFIG_DEVICE_ADD("ppi8255_3", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(fk1_ppi3)
	MCONFIG_MSM8251_ADD("uart", fk1_uart)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("80K")
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(fk1)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "orig", "Original BIOS")
	ROMX_LOAD("fk1.u65", 0x0000, 0x0800, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "diag", "Diag BIOS")
	ROMX_LOAD("fk1-diag.u65", 0x0000, 0x0800, "", ROM_BIOS(2))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_fk1;
const game_driver driver_fk1 = { "src/drux/drivers/fk1.cpp", "0", "fk1", "FK-1", "1989", "Statni statek Klicany",
	                             fk1_machine_config, INPUT_PORTS_NAME(fk1), nullptr, ROM_NAME(fk1), nullptr,
	                             GAME_NOT_WORKING | GAME_NO_SOUND };
