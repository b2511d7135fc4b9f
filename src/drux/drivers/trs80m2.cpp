// trs80m2.cpp - the TRS-80 Model II and the Model 16: a Z80 with a CTC, an
// SIO, a DMA and a PIO on one daisy chain, a WD179x with one drive, an
// MC6845 text screen from a 2 KB video RAM, a Centronics port and a scanned
// keyboard that hands one code at a time to the CTC.
//
//   0000-07FF  boot ROM (port F9 bit 0) over RAM
//   0000-7FFF  RAM
//   8000-FFFF  RAM page of port FF bits 0-3 (none past the RAM size)
//   F800-FFFF  video RAM over the page while port FF bit 7 is set
//
//   I/O: E0-E3 PIO, E4-E7 FDC, EF drive select, F0-F3 CTC, F4-F7 SIO,
//        F8 DMA, F9 ROM enable, FC keyboard / CRTC address, FD CRTC data,
//        FE clock interrupt acknowledge, FF status / control
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/trs80m2kb.h"
#include "drux/machine/wd17xx.h"
#include "drux/video/blankscreen.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80dma.h"
#include "emu/machine/z80pio.h"
#include "emu/machine/z80sio.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

namespace {

// Emulates the machine by keeping the port latches in one trs80m2_state and turning them into
// memory mappings, interrupt lines and pixels. Port writes land in small handlers, and those that
// change the map end in bankswitch, which rebuilds it from boot_rom, bank and msel. Two periodic
// timers run beside the CPU: one clocks the CTC, the other scans the keys and offers a code that
// keyboard_r takes. Disk data goes through the DMA, while disk status and the printer go through
// the PIO. trs80m2_machine_start must run before any handler, since it fills in the device
// pointers they use.
constexpr int CRTC_CLOCK = 1560000;
// Timer periods are given in femtoseconds, which needs 64 bits. Divided by 2000000 this gives
// 500000000 fs, or 500 ns; divided by 60 it is cut down to a whole 16666666666666 fs.
constexpr int64_t FEMTOSECONDS_PER_SECOND = 1000000000000000LL;

// Everything the handlers share. The registers are plain values that go into saved states; the
// pointers do not, and are set up again on each start.
struct trs80m2_state
{
	DRIVER_STATE_ALLOC(trs80m2_state)

	uint32_t boot_rom, bank, msel;
	// Last level of the disk controller's interrupt output, read back as bit 0 of PIO port A.
	uint32_t fdc_intrq;
	uint8_t key_latch, key_data;
	// kbirq is active low: 0 means a code waits in key_data, 1 means the last one was taken. It
	// follows the level on CTC trigger 3, so the two have to change together.
	uint32_t key_bit, kbclk, kbdata, kbirq;
	uint32_t blnkvid, _80_40_char_en, de;
	uint32_t rtc_int, enable_rtc_int;
	// Not set in trs80m2_machine_start: the F800-FFFF entry of the program address map fills it in
	// through AM_BASE_MEMBER.
	uint8_t *video_ram;
	uint8_t *char_rom;
	running_device *maincpu, *ctc, *pio, *crtc, *centronics, *floppy, *fdc, *ram;
};

// The cast is unchecked. It holds because both machine configurations here allocate their driver
// data with trs80m2_state::alloc.
trs80m2_state *state_of(running_machine *machine) { return static_cast<trs80m2_state *>(machine->driver_data); }

/* ----- memory ----- */

void bankswitch(running_machine *machine)
{
	// Maps the whole 64 KB anew from boot_rom, bank and msel, so whatever changes one of them has
	// to call this afterwards. Order matters: a later install replaces an earlier one where their
	// addresses overlap.
	trs80m2_state *s = state_of(machine);
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *ram = druxram_get_ptr(s->ram);
	// RAM counted in 32 KB pages: 32K gives 1, 256K gives 8. The smallest size offered is 32K, so
	// pages - 1 below does not wrap around.
	const uint32_t pages = druxram_get_size(s->ram) / 0x8000;

	// With the ROM in, the lower half is split in two, and the second bank starts at ram + 0x0800
	// so that each address still meets the same RAM byte as without the ROM.
	if (s->boot_rom)
	{
		memory_install_bank(program, 0x0000, 0x07ff, 0, 0, "boot", nullptr);
		// Only the write side is unmapped, so the ROM stays readable and a write to 0000-07FF does
		// not reach the RAM beneath it.
		memory_unmap_range(program, 0x0000, 0x07ff, 0, 0, 0, 1, 1);
		memory_set_bankptr(machine, "boot", memory_region_base(machine, "u12"));
		memory_install_bank(program, 0x0800, 0x7fff, 0, 0, "low", "low");
		memory_set_bankptr(machine, "low", ram + 0x0800);
	}
	else
	{
		// One bank over the full 32 KB replaces both the ROM and the shorter bank above it, and
		// makes 0000-07FF writable again.
		memory_install_bank(program, 0x0000, 0x7fff, 0, 0, "lowall", "lowall");
		memory_set_bankptr(machine, "lowall", ram);
	}

	// The last valid page is pages - 1. With 64K there are two pages: bank 1 maps ram + 0x8000,
	// while bank 2 is past the end and leaves the upper half unmapped instead of pointing outside
	// the RAM.
	if (s->bank > pages - 1)
		memory_unmap_range(program, 0x8000, 0xffff, 0, 0, 1, 1, 1);
	else
	{
		memory_install_bank(program, 0x8000, 0xffff, 0, 0, "high", "high");
		// Page 0 is the same RAM that appears at 0000-7FFF, so with bank 0 a byte written at 8000
		// lands in the RAM under the boot ROM, even while the ROM is mapped.
		memory_set_bankptr(machine, "high", ram + s->bank * 0x8000);
	}

	// Has to come last, because the page install above covers F800-FFFF too. For the same reason
	// clearing msel needs no undo step: the next call lays the page, or the unmapped range, over
	// the video RAM.
	if (s->msel)
	{
		memory_install_bank(program, 0xf800, 0xffff, 0, 0, "video", "video");
		memory_set_bankptr(machine, "video", s->video_ram);
	}
}

/* ----- I/O ----- */

void rom_enable_w(address_space *space, offs_t, uint8_t data)
{
	// Only bit 0 counts; the other bits are ignored.
	state_of(space->machine)->boot_rom = data & 1;
	bankswitch(space->machine);
}

// Drive selects are active low: FE selects drive 0, FD drive 1. If several bits are low the
// highest drive wins, since it is set last; if none is low, the earlier selection stays.
void drvslt_w(running_device *device, uint32_t, uint8_t data)
{
	for (int drive = 0; drive < 4; drive++)
		if (!(data & (1u << drive)))
			wd17xx_set_drive(device, uint8_t(drive));
	// Bit 6 is inverted on its way to the side select: 1 gives side 0, 0 gives side 1. Bit 7 goes
	// to the density input as it is.
	wd17xx_set_side(device, (data & 0x40) ? 0 : 1);
	wd17xx_dden_w(device, (data >> 7) & 1);
}

uint8_t nmi_r(address_space *space, offs_t)
{
	// Reading does not change any state. Bit 7 is set while a key code waits, so software can poll
	// here before it reads port FC. Bits 0-3 read 0: the page number cannot be read back, nor can
	// the blanking and video RAM bits. A waiting key with display enable high and both enables off
	// reads C0.
	trs80m2_state *s = state_of(space->machine);
	return uint8_t((!s->kbirq << 7) | (s->de << 6) | (s->enable_rtc_int << 5) | (s->_80_40_char_en << 4));
}

void nmi_w(address_space *space, offs_t, uint8_t data)
{
	// One write sets all the fields at once, so a program has to send the full byte even to change
	// one bit. 81, for example, selects page 1 and lays the video RAM over its top 2 KB, with the
	// display on and the CRTC at full clock.
	trs80m2_state *s = state_of(space->machine);
	s->bank = data & 0x0f;
	s->_80_40_char_en = (data >> 4) & 1;
	// Bit 4 halves the CRTC clock, from 1560000 to 780000 Hz, so the same CRTC register values
	// take twice as long per line.
	mc6845_set_clock(s->crtc, s->_80_40_char_en ? CRTC_CLOCK / 2 : CRTC_CLOCK);
	s->enable_rtc_int = (data >> 5) & 1;
	if (s->enable_rtc_int && s->rtc_int)
		cpu_queue_input_line(s->maincpu, NMI_LINE, ASSERT_LINE);
	s->blnkvid = (data >> 6) & 1;
	s->msel = (data >> 7) & 1;
	// Needed because bank and msel have changed; until this call the old mapping is still in
	// force.
	bankswitch(space->machine);
}

uint8_t rtc_r(address_space *space, offs_t)
{
	// The read matters for its side effect, dropping the NMI line that nmi_w can raise. The value
	// is always 0, and the enable bit of port FF stays as it was.
	cpu_queue_input_line(state_of(space->machine)->maincpu, NMI_LINE, CLEAR_LINE);
	return 0;
}

uint8_t keyboard_r(address_space *space, offs_t)
{
	trs80m2_state *s = state_of(space->machine);
	// Taking a code raises kbirq and the CTC trigger again, which lets the next keyboard tick
	// scan. With nothing waiting the trigger is left alone and the previous code is returned once
	// more.
	if (!s->kbirq)
	{
		s->kbirq = 1;
		z80ctc_trg3_w(s->ctc, 1);
	}
	s->key_bit = 0;
	return s->key_data;
}

/* ----- keyboard ----- */

// One code at a time: nothing more until keyboard_r has taken the last one.
void trs80m2_keyboard_tick(running_device *timer, void *, int32_t)
{
	static const char *const rows[9] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7", "ROW8" };
	running_machine *machine = timer->machine;
	trs80m2_state *s = state_of(machine);
	if (!s->kbirq)
		return;
	const uint32_t modifiers = input_port_read(machine, "ROW9");
	// The modifier keys are not reported as codes themselves; they only choose which code table
	// the scan below uses.
	const int set = trs80m2_keyboard_set(modifiers);
	// The first key found wins, in order of row and then of column. Keys found later in the same
	// scan are not queued.
	for (int row = 0; row < 9; row++)
	{
		const uint32_t keys = input_port_read(machine, rows[row]);
		for (int column = 0; column < 8; column++)
			if (keys & (1u << column))
			{
				s->kbirq = 0;
				// Each table holds eight codes per row. Q is bit 4 of ROW2, so its code is entry 2
				// * 8 + 4 = 20 of the chosen set.
				s->key_data = trs80m2_keyboard_codes[set][row * 8 + column];
				// The falling level tells the CTC that a code is there. key_data is stored first,
				// so it is already valid when the CTC reacts.
				z80ctc_trg3_w(s->ctc, 0);
				return;
			}
	}
}

/* ----- devices ----- */

void trs80m2_ctc_tick(running_device *timer, void *, int32_t)
{
	// Each tick gives channels 0 to 2 one complete pulse, so a channel counts once per tick
	// whichever edge it is programmed for. Trigger 3 is left out because it belongs to the
	// keyboard.
	running_device *ctc = state_of(timer->machine)->ctc;
	z80ctc_trg0_w(ctc, 1);
	z80ctc_trg0_w(ctc, 0);
	z80ctc_trg1_w(ctc, 1);
	z80ctc_trg1_w(ctc, 0);
	z80ctc_trg2_w(ctc, 1);
	z80ctc_trg2_w(ctc, 0);
}

// The level is both kept and passed on: the copy serves later reads through pio_pa_r, and the call
// tells the PIO of the change at once.
void fdc_intrq_w(running_device *device, int state)
{
	trs80m2_state *s = state_of(device->machine);
	s->fdc_intrq = uint32_t(state);
	z80pio_pa_w(s->pio, uint8_t(state));
}

// The disk controller's data request becomes the ready input of the DMA, which paces a transfer
// byte by byte.
void fdc_drq_w(running_device *device, int state)
{
	z80dma_rdy_w(machine_find_device(device->machine, "u20"), state);
}

// Gathers disk and printer status into one byte. Bits 3 and 5 are always 0 here; bit 3 is the one
// pio_pa_w uses as an output. The paper-empty signal is the only inverted one: bit 6 is set while
// centronics_pe_r returns 0.
uint8_t pio_pa_r(running_device *device, uint32_t)
{
	trs80m2_state *s = state_of(device->machine);
	uint8_t data = uint8_t(s->fdc_intrq & 1);
	data |= uint8_t(floppy_drive_no_heads(s->floppy) ? 0x02 : 0);
	data |= uint8_t(floppy_dskchg_r(s->floppy) ? 0x04 : 0);
	data |= uint8_t(centronics_fault_r(s->centronics) ? 0x10 : 0);
	data |= uint8_t(centronics_pe_r(s->centronics) ? 0 : 0x40);
	data |= uint8_t(centronics_busy_r(s->centronics) ? 0x80 : 0);
	return data;
}

// Only bit 3 has an effect, as the printer's prime line; the other bits of port A are inputs or
// unused on this side.
void pio_pa_w(running_device *device, uint32_t, uint8_t data)
{
	centronics_prime_w(state_of(device->machine)->centronics, (data >> 3) & 1);
}

// First step of printing a byte: the data is put on the connector here, then pio_brdy_w strobes it
// and centronics_ack_w reports back.
void pio_pb_w(running_device *device, uint32_t, uint8_t data)
{
	centronics_data_w(state_of(device->machine)->centronics, 0, data);
}

// The PIO's ready output is high while port B holds new data, but the printer strobe is active
// low, hence the inversion.
void pio_brdy_w(running_device *device, int state)
{
	centronics_strobe_w(state_of(device->machine)->centronics, !state);
}

// Closes the handshake: the printer's acknowledge drives the port B strobe input, which tells the
// PIO that the byte was taken.
void centronics_ack_w(running_device *device, int state) { z80pio_bstb_w(state_of(device->machine)->pio, state); }

void sio_irq_w(running_device *device, int state)
{
	cpu_queue_input_line(state_of(device->machine)->maincpu, INPUT_LINE_IRQ0, state ? ASSERT_LINE : CLEAR_LINE);
}

// Kept only so that nmi_r can show it in bit 6, where software can watch the display timing.
void crtc_de_w(running_device *device, int state) { state_of(device->machine)->de = uint32_t(state); }

// This pair serves both memory and I/O cycles of the DMA; the space passed in decides which one is
// reached. The const_cast is needed because the callback type hands over a const space, while the
// accessors take a non-const one.
uint8_t dma_mem_r(const address_space *space, offs_t offset)
{
	return memory_read_byte_8le(const_cast<address_space *>(space), offset);
}

void dma_mem_w(const address_space *space, offs_t offset, uint8_t data)
{
	memory_write_byte_8le(const_cast<address_space *>(space), offset, data);
}

// The order is the interrupt priority, highest first: CTC, SIO, DMA, PIO. The list has to end with
// a null pointer.
const z80_daisy_config trs80m2_daisy_chain[] = { "u19", "u18", "u20", "u22", nullptr };

const z80ctc_interface ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("u12", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// The bus request is wired to the CPU's halt line, so the Z80 stands still while the DMA owns the
// bus. Then come the interrupt, the memory read and write pair and the I/O read and write pair.
const z80dma_interface dma_intf = {
	DEVCB_CPU_INPUT_LINE("u12", HALT_LINE), DEVCB_CPU_INPUT_LINE("u12", INPUT_LINE_IRQ0), DEVCB_NULL,
	DEVCB_MEMORY_HANDLER("u12", ADDRESS_SPACE_PROGRAM, dma_mem_r),
	DEVCB_MEMORY_HANDLER("u12", ADDRESS_SPACE_PROGRAM, dma_mem_w),
	DEVCB_MEMORY_HANDLER("u12", ADDRESS_SPACE_IO, dma_mem_r),
	DEVCB_MEMORY_HANDLER("u12", ADDRESS_SPACE_IO, dma_mem_w),
};

// Port A is two-way, with status in and prime out, while port B is output only and is the one
// whose ready line is used.
const z80pio_interface pio_intf = { DEVCB_CPU_INPUT_LINE("u12", INPUT_LINE_IRQ0),
	                                DEVCB_HANDLER(pio_pa_r), DEVCB_HANDLER(pio_pa_w), DEVCB_NULL,
	                                DEVCB_NULL, DEVCB_HANDLER(pio_pb_w), DEVCB_LINE(pio_brdy_w) };

const z80sio_interface sio_intf = { sio_irq_w, nullptr, nullptr, nullptr, nullptr, nullptr };

// Only the first drive is fitted; drvslt_w can still select numbers 1 to 3, which have no drive
// behind them.
const wd17xx_interface fdc_intf = { DEVCB_NULL, DEVCB_LINE(fdc_intrq_w), DEVCB_LINE(fdc_drq_w),
	                                { "floppy0", nullptr, nullptr, nullptr } };

const centronics_interface centronics_intf = { 0, DEVCB_LINE(centronics_ack_w), DEVCB_NULL, DEVCB_NULL };

const floppy_format trs80m2_floppy_formats[] = { FLOPPY_OPTIONS_DEFAULT_LIST };
const floppy_config trs80m2_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                          FLOPPY_STANDARD_5_25_DSDD80, trs80m2_floppy_formats, 0 };

/* ----- video ----- */

void trs80m2_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                        uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	trs80m2_state *s = state_of(device->machine);
	crtc_text_row(bitmap, y, x_count, [&](int i) {
		return i == cursor_x ? uint8_t(0xff) : s->char_rom[((s->video_ram[(ma + i) & 0x7ff] * 16) & 0x7ff) | (ra & 0x0f)];
	});
}

// Characters are 8 pixels wide, matching the one byte per scan line that trs80m2_update_row
// supplies.
const mc6845_interface crtc_intf = { "screen", 8, nullptr, trs80m2_update_row, nullptr, DEVCB_LINE(crtc_de_w),
	                                 DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr };

uint32_t trs80m2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	trs80m2_state *s = state_of(screen->machine);
	// Blanking fills with pen 0 and leaves the CRTC registers and video RAM untouched, so the
	// picture returns as soon as the bit is cleared.
	if (s->blnkvid)
		bitmap_fill_rect(bitmap, cliprect, 0);
	else
		mc6845_update(s->crtc, bitmap, cliprect);
	return 0;
}

void trs80m2_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xffffffffu);
}

// Differs from the other palette only in pen 1, green in place of white. Row drawing uses pens and
// not colors, so both models share it.
void trs80m16_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xff00ff00u);
}

/* ----- start and reset ----- */

void trs80m2_machine_start(running_machine *machine)
{
	trs80m2_state *s = state_of(machine);
	s->maincpu = machine_find_device(machine, "u12");
	s->ctc = machine_find_device(machine, "u19");
	s->pio = machine_find_device(machine, "u22");
	s->crtc = machine_find_device(machine, "u11");
	s->centronics = machine_find_device(machine, "j2");
	s->floppy = machine_find_device(machine, "floppy0");
	s->fdc = machine_find_device(machine, "u6");
	s->ram = machine_find_device(machine, "druxram");
	// Memory regions and devices have separate name spaces: "u11" is the character ROM here but
	// the CRTC as a device, just as "u12" is both the boot ROM region and the CPU.
	s->char_rom = memory_region_base(machine, "u11");

	// Set once at start; none of the port handlers changes the motor line later.
	floppy_drive_set_motor_line(s->floppy, 0);

	// The fields that go into a saved state. The field pointers are untyped, so each size has to
	// match its member by hand: 4 for uint32_t, 1 for uint8_t. A new register that should survive
	// a load needs a line here.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "boot_rom", &s->boot_rom, 4 },
		{ "bank", &s->bank, 4 },
		{ "msel", &s->msel, 4 },
		{ "fdc_intrq", &s->fdc_intrq, 4 },
		{ "key_latch", &s->key_latch, 1 },
		{ "key_data", &s->key_data, 1 },
		{ "key_bit", &s->key_bit, 4 },
		{ "kbclk", &s->kbclk, 4 },
		{ "kbdata", &s->kbdata, 4 },
		{ "kbirq", &s->kbirq, 4 },
		{ "blnkvid", &s->blnkvid, 4 },
		{ "_80_40_char_en", &s->_80_40_char_en, 4 },
		{ "de", &s->de, 4 },
		{ "rtc_int", &s->rtc_int, 4 },
		{ "enable_rtc_int", &s->enable_rtc_int, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, "globals", nullptr, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// a load maps what the loaded registers select
	state_register_postload_callback(machine, [](running_machine *m, void *) { bankswitch(m); }, nullptr);
}

void trs80m2_machine_reset(running_machine *machine)
{
	trs80m2_state *s = state_of(machine);
	// Starts with no code waiting, and sets the CTC trigger to the matching level. With kbirq at 0
	// the keyboard tick would not scan until port FC had been read.
	s->kbirq = 1;
	z80ctc_trg3_w(s->ctc, 1);
	// The Z80 starts at address 0 after a reset, so the boot ROM has to be mapped there. bank and
	// blnkvid are not touched and keep their values through a reset.
	s->boot_rom = 1;
	s->msel = 0;
	bankswitch(machine);
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(trs80m2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xf7ff) AM_RAM
	AM_RANGE(0xf800, 0xffff) AM_RAM AM_BASE_MEMBER(trs80m2_state, video_ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(trs80m2_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xe0, 0xe3) AM_DEVREADWRITE("u22", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0xe4, 0xe7) AM_DEVREADWRITE("u6", wd17xx_r, wd17xx_w)
	AM_RANGE(0xef, 0xef) AM_DEVWRITE("u6", drvslt_w)
	AM_RANGE(0xf0, 0xf3) AM_DEVREADWRITE("u19", z80ctc_r, z80ctc_w)
	AM_RANGE(0xf4, 0xf7) AM_DEVREADWRITE("u18", z80sio_cd_ba_r, z80sio_cd_ba_w)
	AM_RANGE(0xf8, 0xf8) AM_DEVREADWRITE("u20", z80dma_r, z80dma_w)
	AM_RANGE(0xf9, 0xf9) AM_WRITE(rom_enable_w)
	AM_RANGE(0xfc, 0xfc) AM_READ(keyboard_r) AM_DEVWRITE("u11", mc6845_address_w)
	AM_RANGE(0xfd, 0xfd) AM_DEVREADWRITE("u11", mc6845_register_r, mc6845_register_w)
	AM_RANGE(0xfe, 0xfe) AM_READ(rtc_r)
	AM_RANGE(0xff, 0xff) AM_READWRITE(nmi_r, nmi_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define M2_KEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_IMPULSE(1)
#define M2_NOKEY(mask)           PORT_BIT(mask, 0, KEYBOARD) PORT_IMPULSE(1)

// clang-format off
INPUT_PORTS_START(trs80m2)
	PORT_START("ROW0")
	M2_KEY(0x01, "HELP", F1) M2_KEY(0x02, "1", 1) M2_KEY(0x04, "2", 2) M2_KEY(0x08, "3", 3)
	M2_KEY(0x10, "4", 4) M2_KEY(0x20, "5", 5) M2_KEY(0x40, "6", 6) M2_KEY(0x80, "7", 7)
	PORT_START("ROW1")
	M2_KEY(0x01, "8", 8) M2_KEY(0x02, "9", 9) M2_KEY(0x04, "0", 0) M2_KEY(0x08, "-", MINUS)
	M2_KEY(0x10, "=", EQUALS) M2_KEY(0x20, "BACKSPACE", BACKSPACE) M2_KEY(0x40, "DEL", DEL) M2_KEY(0x80, "Keypad -", MINUS_PAD)
	PORT_START("ROW2")
	M2_KEY(0x01, "Keypad 7", 7_PAD) M2_KEY(0x02, "Keypad 8", 8_PAD) M2_KEY(0x04, "Keypad 9", 9_PAD) M2_KEY(0x08, "TAB", TAB)
	M2_KEY(0x10, "Q", Q) M2_KEY(0x20, "W", W) M2_KEY(0x40, "E", E) M2_KEY(0x80, "R", R)
	PORT_START("ROW3")
	M2_KEY(0x01, "T", T) M2_KEY(0x02, "Y", Y) M2_KEY(0x04, "U", U) M2_KEY(0x08, "I", I)
	M2_KEY(0x10, "O", O) M2_KEY(0x20, "P", P) M2_KEY(0x40, "[", OPENBRACE) M2_KEY(0x80, "]", CLOSEBRACE)
	PORT_START("ROW4")
	M2_KEY(0x01, "ESC", ESC) M2_KEY(0x02, "Keypad +", PLUS_PAD) M2_KEY(0x04, "Keypad 4", 4_PAD) M2_KEY(0x08, "Keypad 5", 5_PAD)
	M2_KEY(0x10, "Keypad 6", 6_PAD) M2_KEY(0x20, "A", A) M2_KEY(0x40, "S", S) M2_KEY(0x80, "D", D)
	PORT_START("ROW5")
	M2_KEY(0x01, "F", F) M2_KEY(0x02, "G", G) M2_KEY(0x04, "H", H) M2_KEY(0x08, "J", J)
	M2_KEY(0x10, "K", K) M2_KEY(0x20, "L", L) M2_KEY(0x40, ";", COLON) M2_KEY(0x80, "'", QUOTE)
	PORT_START("ROW6")
	M2_KEY(0x01, "RETURN", ENTER) M2_KEY(0x02, "LINE FEED", F2) M2_KEY(0x04, "\xe2\x86\x91", UP) M2_KEY(0x08, "Keypad 1", 1_PAD)
	M2_KEY(0x10, "Keypad 2", 2_PAD) M2_KEY(0x20, "Keypad 3", 3_PAD) M2_KEY(0x40, "Z", Z) M2_KEY(0x80, "X", X)
	PORT_START("ROW7")
	M2_KEY(0x01, "C", C) M2_KEY(0x02, "V", V) M2_KEY(0x04, "B", B) M2_KEY(0x08, "N", N)
	M2_KEY(0x10, "M", M) M2_KEY(0x20, ",", COMMA) M2_KEY(0x40, ".", STOP) M2_KEY(0x80, "/", SLASH)
	PORT_START("ROW8")
	M2_KEY(0x01, "\xe2\x86\x90", LEFT) M2_KEY(0x02, "\xe2\x86\x93", DOWN) M2_KEY(0x04, "\xe2\x86\x92", RIGHT) M2_KEY(0x08, "Keypad 0", 0_PAD)
	M2_KEY(0x10, "Keypad .", DEL_PAD) M2_KEY(0x20, "SPACE", SPACE) M2_NOKEY(0x40) M2_NOKEY(0x80)
	PORT_START("ROW9")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("LOCK") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK)) PORT_TOGGLE
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("LEFT SHIFT") PORT_CODE(KEYCODE(ITEM_ID_LSHIFT))
	PORT_BIT(0x04, 0, KEYBOARD) PORT_NAME("RIGHT SHIFT") PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	PORT_BIT(0x08, 0, KEYBOARD) PORT_NAME("LEFT CTRL") PORT_CODE(KEYCODE(ITEM_ID_LCONTROL))
	PORT_BIT(0x10, 0, KEYBOARD) PORT_NAME("RIGHT CTRL") PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	PORT_BIT(0xe0, 0, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(trs80m2_machine_config)
	MCONFIG_DRIVER_DATA(trs80m2_state::alloc)

	MCONFIG_CPU_ADD("u12", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, trs80m2_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, trs80m2_io)
	MCONFIG_DEVICE_CONFIG(trs80m2_daisy_chain)
	MCONFIG_MACHINE_START(trs80m2_machine_start)
	MCONFIG_MACHINE_RESET(trs80m2_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(trs80m2_palette_init)
	MCONFIG_VIDEO_UPDATE(trs80m2_video_update)
	MCONFIG_DEVICE_ADD("u11", MC6845, CRTC_CLOCK)
	MCONFIG_DEVICE_CONFIG(crtc_intf)

	MCONFIG_WD17XX_ADD("u6", WD179X, fdc_intf)
	MCONFIG_DEVICE_ADD("u19", Z80CTC, 4000000)
	MCONFIG_DEVICE_CONFIG(ctc_intf)
	MCONFIG_TIMER_ADD_PERIODIC("ctc", trs80m2_ctc_tick, FEMTOSECONDS_PER_SECOND / 2000000)
	MCONFIG_DEVICE_ADD("u20", Z80DMA, 4000000)
	MCONFIG_DEVICE_CONFIG(dma_intf)
	MCONFIG_DEVICE_ADD("u22", Z80PIO, 4000000)
	MCONFIG_DEVICE_CONFIG(pio_intf)
	MCONFIG_DEVICE_ADD("u18", Z80SIO, 4000000)
	MCONFIG_DEVICE_CONFIG(sio_intf)
	MCONFIG_CENTRONICS_ADD_CONFIG("j2", centronics_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", trs80m2_floppy_config)
	MCONFIG_TIMER_ADD_PERIODIC("keyboard", trs80m2_keyboard_tick, FEMTOSECONDS_PER_SECOND / 60)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("32K")
	MCONFIG_RAM_EXTRA_OPTIONS("64K,96K,128K,160K,192K,224K,256K,288K,320K,352K,384K,416K,448K,480K,512K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(trs80m16_machine_config)
	MCONFIG_INCLUDE(trs80m2_machine_config)
	MCONFIG_PALETTE_INIT(trs80m16_palette_init)
	MCONFIG_RAM_MODIFY("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("256K")
	MCONFIG_RAM_EXTRA_OPTIONS("512K,768K,1M")
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(trs80m2)
	ROM_REGION(0x800, "u12", 0)
	ROM_LOAD("8043216.u11", 0x0000, 0x0800, "")
	ROM_REGION(0x800, "u11", 0)
	ROM_LOAD("8043316.u9", 0x0000, 0x0800, "")
	ROM_REGION(0x400, "z4", 0)
	ROM_LOAD("65-1991.z4", 0x0000, 0x0400, "")
ROM_END

ROM_START(trs80m16)
	ROM_REGION(0x800, "u12", 0)
	ROM_DEFAULT_BIOS("120353")
	ROM_SYSTEM_BIOS(0, "120353", "S/N 120353")
	ROMX_LOAD("cpu_c8ff.u11", 0x0000, 0x0800, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "161993", "S/N 161993")
	ROMX_LOAD("cpu_9733.u11", 0x0000, 0x0800, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "64014509", "S/N 64014509")
	ROMX_LOAD("cpu_2119.u11", 0x0000, 0x0800, "", ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "187173", "S/N 187173")
	ROMX_LOAD("cpu_2bff.u11", 0x0000, 0x0800, "", ROM_BIOS(4))
	ROM_REGION(0x800, "u11", 0)
	ROM_LOAD("8043316.u9", 0x0000, 0x0800, "")
	ROM_REGION(0x400, "z4", 0)
	ROM_LOAD("65-1991.z4", 0x0000, 0x0400, "")
	ROM_REGION(0x1000, "m68000", 0)
	ROM_LOAD("m68000.rom", 0x0000, 0x1000, "")
ROM_END

/* ----- system records ----- */

extern const game_driver driver_trs80m2;
// The extern declaration above gives the record external linkage; a const object at namespace
// scope would otherwise be visible in this source file only.
const game_driver driver_trs80m2 = { "src/drux/drivers/trs80m2.cpp", "0", "trs80m2", "TRS-80 Model II", "1979",
	                                 "Tandy Radio Shack", trs80m2_machine_config, INPUT_PORTS_NAME(trs80m2), nullptr,
	                                 ROM_NAME(trs80m2), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };

// Needed for the same linkage reason as the record above.
extern const game_driver driver_trs80m16;
// Names trs80m2 as its parent and reuses its input ports. The machine configuration likewise
// includes the parent's and changes just the palette and the RAM sizes.
const game_driver driver_trs80m16 = { "src/drux/drivers/trs80m2.cpp", "trs80m2", "trs80m16", "TRS-80 Model 16",
	                                  "1982", "Tandy Radio Shack", trs80m16_machine_config, INPUT_PORTS_NAME(trs80m2),
	                                  nullptr, ROM_NAME(trs80m16), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
