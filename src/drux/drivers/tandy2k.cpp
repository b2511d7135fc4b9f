// tandy2k.cpp - the Tandy 2000 and 2000HD: an 80186 with two 8259s, an 8253
// (speaker and UART clocks), an 8251, an 8255 (printer and status), a
// uPD765 with two drives and a CRT9007 whose characters come from a font in
// video RAM. The keyboard controller and the DMA are not modelled.
//
//   00000-     RAM of the RAM size
//   F8000-FBFFF  video RAM (the font)
//   FC000-FDFFF  BIOS, mirrored at FE000-FFFFF
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/upd765.h"
#include "drux/video/blankscreen.h"
#include "drux/video/crt9007.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"

namespace {

// Bit 5 of the address control picks between these two dot clocks, and bit 6 picks 8 or 10 pixels
// a column. 28 MHz over 10 pixels and 22.4 MHz over 8 both give 2.8 million columns a second.
constexpr uint32_t VIDEO_CLOCK_FAST = 28000000;
constexpr uint32_t VIDEO_CLOCK_SLOW = 22400000;

// Shared by all the handlers below. Most of the plain fields hold the last value written by one
// handler so that another can combine it with its own input. The device pointers are filled by
// tandy2k_machine_start and the video RAM pointer by the address map, so no handler may run before
// both are done.
struct tandy2k_state
{
	// Supplies the alloc function that the machine configuration hands to MCONFIG_DRIVER_DATA.
	DRIVER_STATE_ALLOC(tandy2k_state)

	uint8_t dma_mux_byte;
	// While uart_clock_off is 1, pit_out1_w passes no clocks to the 8251.
	int keyboard_enabled, uart_clock_off;
	// Ranges from 0 to 3, taken from port C bits 1-2; it decides what a read of port B returns.
	int port_b_select;
	// The two ready lines share one interrupt input and each callback brings only its own level,
	// so the other's is remembered here.
	int uart_rx_ready, uart_tx_ready;
	// Set by AM_BASE_MEMBER in tandy2k_mem to the 16 KB at F8000; indexed in bytes although the
	// bus is 16 bits wide.
	uint8_t *video_ram;
	// Already shifted into place, ready to be ORed into a character address.
	uint32_t video_address_high;
	int address_control_bit7;
	// Both inputs of the speaker gate: timer 0 changes one, the enable port the other.
	int timer0_level, speaker_gate;
	running_device *maincpu, *uart, *pit, *pic0, *pic1, *fdc, *vpac, *speaker, *centronics;
};

// The cast is unchecked and holds only because the machine configuration allocates a tandy2k_state
// as driver data.
tandy2k_state *state_of(running_machine *machine) { return static_cast<tandy2k_state *>(machine->driver_data); }

// A NAND of gate and timer: the level is 0 only while both are 1, so a closed gate rests the
// speaker at 1 whatever the timer does. Call it after changing either input.
void update_speaker(tandy2k_state *s) { speaker_level_w(s->speaker, !(s->speaker_gate && s->timer0_level)); }

/* ----- I/O ----- */

uint8_t enable_r(address_space *, offs_t) { return 0x80; }

// One write sets every line at once, so software changing one bit must repeat the others. For
// example, 0x0C raises timer gate 0 and the speaker gate but drops timer gates 1 and 2 and the
// controller's reset line.
void enable_w(address_space *space, offs_t, uint8_t data)
{
	tandy2k_state *s = state_of(space->machine);
	s->keyboard_enabled = data & 1;
	s->uart_clock_off = (data >> 1) & 1;
	pit8253_gate0_w(s->pit, (data >> 2) & 1);
	s->speaker_gate = (data >> 3) & 1;
	// Applies the new gate now; otherwise the speaker would keep its old level until timer 0 next
	// changed.
	update_speaker(s);
	// Bit 4 gates timers 1 and 2 together, so they cannot be stopped separately here.
	pit8253_gate1_w(s->pit, (data >> 4) & 1);
	pit8253_gate2_w(s->pit, (data >> 4) & 1);
	upd765_reset_w(s->fdc, (data >> 5) & 1);
}

// Bits 0-3 enable DMA channels 0-3, bits 4-7 pick their direction; the
// interrupt rises when more than two enabled channels share a direction.
void dma_mux_w(address_space *space, offs_t, uint8_t data)
{
	tandy2k_state *s = state_of(space->machine);
	s->dma_mux_byte = data;
	int set = 0, clear = 0;
	// Disabled channels count for neither side. 0x77 enables channels 0-2 with all three direction
	// bits set, so set is 3 and the interrupt rises; 0x37 gives set 2 and clear 1, and it stays
	// low.
	for (int channel = 0; channel < 4; channel++)
		if (data & (1u << channel))
			(data & (0x10u << channel)) ? set++ : clear++;
	// The level is worked out afresh on each write, so a later write with a smaller count also
	// drops the request.
	pic8259_ir6_w(s->pic1, set > 2 || clear > 2);
}

// The access itself is the signal: reading pulses the controller's terminal count just as writing
// does, and the 0 returned carries no status.
uint8_t fldtc_r(address_space *space, offs_t)
{
	running_device *fdc = state_of(space->machine)->fdc;
	// Raised and dropped in the same call, so the line is never left high for the next transfer.
	upd765_tc_w(fdc, 1);
	upd765_tc_w(fdc, 0);
	return 0;
}

// The data byte is ignored; any write gives the pulse.
void fldtc_w(address_space *space, offs_t, uint8_t)
{
	running_device *fdc = state_of(space->machine)->fdc;
	upd765_tc_w(fdc, 1);
	upd765_tc_w(fdc, 0);
}

// Reached through the odd byte of the video port, by way of vpac_w.
void addr_ctrl_w(address_space *space, offs_t, uint8_t data)
{
	tandy2k_state *s = state_of(space->machine);
	// Bit 0 becomes address bit 15. The value 0x1F gives 0xF8000, the start of video RAM.
	s->video_address_high = uint32_t(data) << 15;
	// Clock and column width come from separate bits, so software has to set a matching pair
	// itself.
	crt9007_set_clock(s->vpac, (data & 0x20) ? VIDEO_CLOCK_FAST : VIDEO_CLOCK_SLOW);
	crt9007_set_hpixels_per_column(s->vpac, (data & 0x40) ? 8 : 10);
	s->address_control_bit7 = (data >> 7) & 1;
	logerror("Address Control %02x\n", data);
}

// The CRT9007 on the even byte, the address control on the odd one.
uint16_t vpac_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	// mem_mask tells which byte lanes the CPU is using. An access to the odd byte alone returns
	// 0xffff without touching the CRT9007, whose registers might react to a read.
	return (mem_mask & 0x00ff) ? uint16_t(0xff00 | crt9007_r(state_of(space->machine)->vpac, offset)) : 0xffff;
}

// The offset passes through unchanged, so each word address selects one CRT9007 register.
void vpac_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// The two tests are independent: a word write reaches the CRT9007 first and then the address
	// control, while a byte write reaches just one of them.
	if (mem_mask & 0x00ff)
		crt9007_w(state_of(space->machine)->vpac, offset, uint8_t(data));
	// The offset plays no part in addr_ctrl_w, so the odd byte of every word in the range is the
	// same latch.
	if (mem_mask & 0xff00)
		addr_ctrl_w(space, offset, uint8_t(data >> 8));
}

/* ----- devices ----- */

uint8_t ppi_pb_r(running_device *device, uint32_t)
{
	// Port B is multiplexed: port C must be written with the selector before this read means
	// anything.
	tandy2k_state *s = state_of(device->machine);
	switch (s->port_b_select)
	{
		// Printer status fills bits 3-7 and leaves bits 0-2 at 0. The shifts rely on each line
		// function returning 0 or 1; a larger value would spill into its neighbour's bit.
		case 0:
			return uint8_t((centronics_ack_r(s->centronics) << 3) | (centronics_fault_r(s->centronics) << 4) |
			               (centronics_select_r(s->centronics) << 5) | (centronics_pe_r(s->centronics) << 6) |
			               (centronics_busy_r(s->centronics) << 7));
		// A fixed answer with bits 0 and 1 set, tied to no device.
		case 2:
			return 3;
		// Selectors 1 and 3 end here.
		default:
			return 0;
	}
}

// Selector, interrupt request and printer strobe share this port, so a write meant for one must
// carry the current bits of the others.
void ppi_pc_w(running_device *device, uint32_t, uint8_t data)
{
	tandy2k_state *s = state_of(device->machine);
	// Writing 0x04 selects 2, after which port B reads 3.
	s->port_b_select = (data >> 1) & 3;
	// Software raises and drops this interrupt request itself, through bit 3.
	pic8259_ir3_w(s->pic1, (data >> 3) & 1);
	centronics_strobe_w(s->centronics, (data >> 7) & 1);
}

// Only places the byte on the printer's data lines; the strobe follows separately from port C bit
// 7.
void ppi_pa_w(running_device *device, uint32_t, uint8_t data)
{
	centronics_data_w(state_of(device->machine)->centronics, 0, data);
}

// Called with the new level of the 8251's receiver-ready line, which is stored before the shared
// request is worked out.
void uart_rxrdy_w(running_device *device, int state)
{
	tandy2k_state *s = state_of(device->machine);
	s->uart_rx_ready = state;
	// The request falls only when both ready lines are low, so a receiver going idle does not
	// cancel a waiting transmitter.
	pic8259_ir2_w(s->pic0, s->uart_rx_ready || s->uart_tx_ready);
}

// The transmitter's half of the same shared request; the two functions must keep the same OR.
void uart_txrdy_w(running_device *device, int state)
{
	tandy2k_state *s = state_of(device->machine);
	s->uart_tx_ready = state;
	pic8259_ir2_w(s->pic0, s->uart_rx_ready || s->uart_tx_ready);
}

// The level is stored first because update_speaker reads it from the state, not from an argument.
void pit_out0_w(running_device *device, int state)
{
	tandy2k_state *s = state_of(device->machine);
	s->timer0_level = state;
	update_speaker(s);
}

void pit_out1_w(running_device *device, int state)
{
	tandy2k_state *s = state_of(device->machine);
	// Acting on the high level alone gives one transmit and one receive clock per timer period
	// instead of two. A count of 13 on the 2 MHz input gives about 153846 clocks a second, or some
	// 9615 baud when the 8251 divides by 16.
	if (state && !s->uart_clock_off)
	{
		msm8251_transmit_clock(s->uart);
		msm8251_receive_clock(s->uart);
	}
}

// The first interrupt controller drives CPU input 0 and follows its INT output both ways, so the
// line clears when the controller lets go.
void pic0_int_w(running_device *device, int state)
{
	cpu_queue_input_line(state_of(device->machine)->maincpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

// The second controller has a CPU input of its own, 1, rather than being chained through the
// first.
void pic1_int_w(running_device *device, int state)
{
	cpu_queue_input_line(state_of(device->machine)->maincpu, 1, state ? ASSERT_LINE : CLEAR_LINE);
}

// Installed by tandy2k_machine_start; the value the 8259 returns is the vector the CPU takes.
int32_t tandy2k_irq_ack(running_device *device, int32_t)
{
	return pic8259_acknowledge(state_of(device->machine)->pic0);
}

void fdc_int_w(running_device *device, int state) { pic8259_ir4_w(state_of(device->machine)->pic0, state); }
void fdc_drq_w(running_device *, int, int) {}
void vpac_int_w(running_device *device, int state) { pic8259_ir1_w(state_of(device->machine)->pic1, state); }

// Reads of ports A, B and C come first, then writes in the same order; only B is read here and
// only A and C are written.
const i8255a_interface ppi_intf = { DEVCB_NULL, DEVCB_HANDLER(ppi_pb_r), DEVCB_NULL,
	                                DEVCB_HANDLER(ppi_pa_w), DEVCB_NULL, DEVCB_HANDLER(ppi_pc_w) };

// Transmitter ready comes first and receiver ready last.
const msm8251_interface uart_intf = { uart_txrdy_w, nullptr, uart_rxrdy_w };

// Each row is input clock, gate and output. Timer 0 sounds the speaker: a count of 1000 on its 1
// MHz clock gives 1 kHz. Gates are left unconnected because enable_w drives them directly.
const pit8253_config pit_intf = { { { 1000000, DEVCB_NULL, DEVCB_LINE(pit_out0_w) },
	                                { 2000000, DEVCB_NULL, DEVCB_LINE(pit_out1_w) },
	                                { 2000000, DEVCB_NULL, DEVCB_NULL } } };

const pic8259_interface pic0_intf = { DEVCB_LINE(pic0_int_w) };
const pic8259_interface pic1_intf = { DEVCB_LINE(pic1_int_w) };

// The drive names must match the tags of the floppy drives added in the machine configuration;
// units 2 and 3 have no drive.
const upd765_interface fdc_intf = { DEVCB_LINE(fdc_int_w), fdc_drq_w, nullptr, UPD765_RDY_PIN_CONNECTED,
	                                { "floppy0", "floppy1", nullptr, nullptr } };

const floppy_format tandy2k_floppy_formats[] = { FLOPPY_OPTIONS_DEFAULT_LIST };
const floppy_config tandy2k_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                          FLOPPY_STANDARD_5_25_DSDD80, tandy2k_floppy_formats, 0 };

/* ----- video ----- */

// Each character's glyph rows are every other byte of the font in video RAM.
void tandy2k_display(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t va, uint8_t sl, int, int y,
                     int x, int x_count, int)
{
	tandy2k_state *s = state_of(device->machine);
	// Rows outside the bitmap must be dropped before a line pointer is made, since it would point
	// outside the pixel memory.
	if (y < 0 || y >= bitmap->height)
		return;
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	uint16_t *line = bitmap_addr16(bitmap, y, 0);
	// The row address counts words, hence the doubling: va 0x0100 with 0xF8000 latched gives
	// 0xF8200. The OR equals an addition only while va is below 0x4000; beyond that the doubled
	// address overlaps the latched bits.
	const offs_t base = (offs_t(va) * 2) | s->video_address_high;
	// Cells are ten pixels apart but a glyph has eight, leaving two blank columns at the right of
	// each.
	for (int i = 0; i < x_count; i++, x += 10)
	{
		// Read through the CPU's address space, not video_ram, because the latched address can
		// also point the text into main RAM.
		const uint8_t code = memory_read_byte_16le(program, base + offs_t(i));
		const uint8_t glyph = s->video_ram[(((sl & 0xff) | (code * 16)) * 2) & 0x3fff];
		// Bit 7 is the leftmost pixel. Clear bits write nothing, so the background must already be
		// in the bitmap. Testing each pixel lets a character cut by either edge show its visible
		// part.
		for (int b = 0; b < 8; b++)
			if ((glyph & (0x80 >> b)) && x + b >= 0 && x + b < bitmap->width)
				line[x + b] = 1;
	}
}

// The 10 agrees with the cell step in tandy2k_display; change them together.
const crt9007_interface vpac_intf = { "screen", 10, tandy2k_display, DEVCB_LINE(vpac_int_w), DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// The CRT9007 walks the frame and calls back tandy2k_display, named in vpac_intf, to draw the
// characters.
uint32_t tandy2k_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	crt9007_update(state_of(screen->machine)->vpac, bitmap, cliprect);
	return 0;
}

/* ----- start ----- */

void tandy2k_machine_start(running_machine *machine)
{
	// These tags must be spelled as in the machine configuration. The CPU has to be found before
	// the RAM and the acknowledge callback below can be attached to it.
	tandy2k_state *s = state_of(machine);
	s->maincpu = machine_find_device(machine, "u76");
	s->uart = machine_find_device(machine, "u41");
	s->pit = machine_find_device(machine, "u40");
	s->pic0 = machine_find_device(machine, "u42");
	s->pic1 = machine_find_device(machine, "u43");
	s->fdc = machine_find_device(machine, "u121");
	s->vpac = machine_find_device(machine, "u16");
	s->speaker = machine_find_device(machine, "speaker");
	s->centronics = machine_find_device(machine, "centronics");

	running_device *ram = machine_find_device(machine, "druxram");
	// Main RAM is installed here and not in the map because its size is an option. The end address
	// is inclusive, hence the -1: 128K covers 00000-1FFFF, and the largest option, 896K, ends at
	// DFFFF, below video RAM.
	memory_install_ram(device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM), 0, druxram_get_size(ram) - 1, 0, 0, 1, 1,
	                   druxram_get_ptr(ram));
	// Lets the CPU fetch its interrupt vector from the 8259 when it accepts a request.
	cpu_set_irq_ack_callback(s->maincpu, tandy2k_irq_ack);

	// two no-operations over the BIOS there
	uint8_t *bios = memory_region_base(machine, "u76");
	// The map takes the ROM from this region, so the CPU sees the change at FDF16 and, through the
	// mirror, at FFF16.
	bios[0x1f16] = 0x90;
	bios[0x1f17] = 0x90;
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(tandy2k_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0xf8000, 0xfbfff) AM_RAM AM_BASE_MEMBER(tandy2k_state, video_ram)
	AM_RANGE(0xfc000, 0xfdfff) AM_MIRROR(0x2000) AM_ROM AM_REGION("u76", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tandy2k_io, ADDRESS_SPACE_IO, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0x00001) AM_READWRITE_BITS(enable_r, enable_w, 8, 0x01)
	AM_RANGE(0x00002, 0x00003) AM_WRITE_BITS(dma_mux_w, 8, 0x01)
	AM_RANGE(0x00004, 0x00005) AM_READWRITE_BITS(fldtc_r, fldtc_w, 8, 0x01)
	AM_RANGE(0x00010, 0x00013) AM_DEVREADWRITE_BITS("u41", msm8251_data_r, msm8251_data_w, 8, 0x01)
	AM_RANGE(0x00030, 0x00031) AM_DEVREAD_BITS("u121", upd765_status_r, 8, 0x01)
	AM_RANGE(0x00032, 0x00033) AM_DEVREADWRITE_BITS("u121", upd765_data_r, upd765_data_w, 8, 0x01)
	AM_RANGE(0x00040, 0x00047) AM_DEVREADWRITE_BITS("u40", pit8253_r, pit8253_w, 8, 0x01)
	AM_RANGE(0x00050, 0x00057) AM_DEVREADWRITE_BITS("u75", i8255a_r, i8255a_w, 8, 0x01)
	AM_RANGE(0x00060, 0x00063) AM_DEVREADWRITE_BITS("u42", pic8259_r, pic8259_w, 8, 0x01)
	AM_RANGE(0x00070, 0x00073) AM_DEVREADWRITE_BITS("u43", pic8259_r, pic8259_w, 8, 0x01)
	AM_RANGE(0x00080, 0x00081) AM_DEVREADWRITE_BITS("u121", upd765_dack_r, upd765_dack_w, 8, 0x01)
	AM_RANGE(0x00100, 0x0017f) AM_READWRITE(vpac_r, vpac_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: the keyboard matrix, read by nothing ----- */

// eight keys a row, active low, with no name or host key of their own
#define T2K_KEY(mask) PORT_BIT(mask, mask, KEYBOARD)
#define T2K_ROW(tag) \
	PORT_START(tag) \
	T2K_KEY(0x01) T2K_KEY(0x02) T2K_KEY(0x04) T2K_KEY(0x08) T2K_KEY(0x10) T2K_KEY(0x20) T2K_KEY(0x40) T2K_KEY(0x80)

// clang-format off
INPUT_PORTS_START(tandy2k)
	T2K_ROW("ROW0") T2K_ROW("ROW1") T2K_ROW("ROW2") T2K_ROW("ROW3") T2K_ROW("ROW4") T2K_ROW("ROW5")
	T2K_ROW("ROW6") T2K_ROW("ROW7") T2K_ROW("ROW8") T2K_ROW("ROW9") T2K_ROW("ROW10") T2K_ROW("ROW11")
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(tandy2k_machine_config)
	MCONFIG_DRIVER_DATA(tandy2k_state::alloc)

	MCONFIG_CPU_ADD("u76", i80186_get_info, 16000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tandy2k_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tandy2k_io)
	MCONFIG_MACHINE_START(tandy2k_machine_start)

	MCONFIG_INCLUDE(blank_screen_640x480)
	MCONFIG_VIDEO_UPDATE(tandy2k_video_update)
	MCONFIG_DEVICE_ADD("u16", CRT9007, VIDEO_CLOCK_FAST)
	MCONFIG_DEVICE_CONFIG(vpac_intf)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_DEVICE_ADD("u75", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(ppi_intf)
	MCONFIG_MSM8251_ADD("u41", uart_intf)
	MCONFIG_DEVICE_ADD("u40", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(pit_intf)
	MCONFIG_DEVICE_ADD("u42", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(pic0_intf)
	MCONFIG_DEVICE_ADD("u43", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(pic1_intf)
	MCONFIG_UPD765A_ADD("u121", fdc_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", tandy2k_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", tandy2k_floppy_config)
	MCONFIG_CENTRONICS_ADD("centronics")

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_EXTRA_OPTIONS("256K,384K,512K,640K,768K,896K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(tandy2k)
	ROM_REGION16_LE(0x2000, "u76", 0)
	ROM_LOAD16_BYTE("484a00.u48", 0x0000, 0x1000, "")
	ROM_LOAD16_BYTE("474600.u47", 0x0001, 0x1000, "")
	ROM_REGION(0x400, "m1", 0)
	ROM_LOAD("keyboard.m1", 0x0000, 0x0400, "")
ROM_END

#define rom_tandy2khd rom_tandy2k

/* ----- system records ----- */

extern const game_driver driver_tandy2k;
// The "0" in the second field means this set has no parent.
const game_driver driver_tandy2k = { "src/drux/drivers/tandy2k.cpp", "0", "tandy2k", "Tandy 2000", "1983",
	                                 "Tandy Radio Shack", tandy2k_machine_config, INPUT_PORTS_NAME(tandy2k), nullptr,
	                                 ROM_NAME(tandy2k), nullptr, GAME_NOT_WORKING };

extern const game_driver driver_tandy2khd;
// A clone: the second field names tandy2k as parent, and configuration and ports are the same. The
// rom_tandy2khd define above makes ROM_NAME resolve to the parent's ROM list, so a change to any
// of these affects both machines.
const game_driver driver_tandy2khd = { "src/drux/drivers/tandy2k.cpp", "tandy2k", "tandy2khd", "Tandy 2000HD", "1983",
	                                   "Tandy Radio Shack", tandy2k_machine_config, INPUT_PORTS_NAME(tandy2k), nullptr,
	                                   ROM_NAME(tandy2khd), nullptr, GAME_NOT_WORKING };
