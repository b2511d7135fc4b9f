// compis.cpp - the Telenova Compis and Compis II: an 80186 at 8 MHz with
// 512 KB of RAM and 64 KB of boot ROM, its on-chip peripherals
// (machine/compis.cpp), two 8259s (only the master is addressable), an
// 8253 (and an unmapped 8254), an 8255 for the printer and the floppy
// controls, an 8251, an MM58274C, the 82720 on a 640 x 480 screen, a
// uPD765 with two drives and an 8749 keyboard controller that is not
// connected to anything.
//
// Its files:
//   machine  src/drux/machine/compis.cpp (the 80186 block)
//   formats  src/drux/formats/compis_dsk.*
//   video    src/drux/video/i82720.*
//   chips    src/emu/machine/mm58274c.*
//   tests    tests/drux/drivers/test_compis.cpp, test_compis_i186.cpp,
//            tests/drux/formats/test_compis_dsk.cpp
#include "drux/drivers/compis.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/compis_dsk.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/upd765.h"
#include "drux/video/i82720.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/mm58274c.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/video.h"

namespace {

// DSW1 "iSBX-218A DMA": off routes the floppy interrupt to the master 8259
// and keeps the DMA acknowledge and terminal count away from the uPD765.
bool isbx_dma(running_machine *machine)
{
	// DSW1 defines bit 0 only, so nonzero means "Enabled". The switch is read afresh at each call,
	// so a change takes effect at the next access or interrupt and needs no reset.
	return input_port_read_by_tag(machine, "DSW1") != 0;
}

/* ----- the 8255: printer and floppy controls ----- */

uint8_t compis_ppi_r(running_device *device, uint32_t offset)
{
	// Offset 3 is the 8255's control register, which takes mode words but holds no data to read
	// back; it answers 0 here and the chip is not asked. The ports at offsets 0-2 go through.
	return offset == 3 ? 0 : i8255a_r(device, offset);
}

// device: the printer port
uint8_t compis_ppi_port_b_r(running_device *device, uint32_t)
{
	// DSW0 occupies bits 3 and 4 only, so the printer's lines can be ORed in above it: busy on bit
	// 5 and select on bit 6. With "Remote" set (0x08) and both lines high the byte is 0x08 | 0x20
	// | 0x40 = 0x68.
	uint8_t data = uint8_t(input_port_read_by_tag(device->machine, "DSW0"));
	data |= uint8_t(centronics_busy_r(device) << 5);
	data |= uint8_t(centronics_select_r(device) << 6);
	return data;
}

// Three outputs share this port: bit 5 is the printer strobe, bit 6 resets the floppy controller
// and bit 7 is its terminal count. The device passed in is the printer port, so the uPD765 has to
// come from the driver state, which compis_machine_start fills.
void compis_ppi_port_c_w(running_device *device, uint32_t, uint8_t data)
{
	compis_state *s = compis_get_state(device->machine);
	centronics_strobe_w(device, (data >> 5) & 1);
	// Acts on the level and not on an edge: each write with bit 6 set resets the controller again,
	// even if the write was meant for the strobe. The second call leaves the reset line at 1, as
	// compis_machine_reset does.
	if (data & 0x40)
	{
		upd765_reset(s->fdc, 0);
		upd765_reset_w(s->fdc, 1);
	}
	// With the switch off bit 7 has no effect, whatever the program writes.
	if (isbx_dma(device->machine))
		upd765_tc_w(s->fdc, (data >> 7) & 1);
}

/* ----- USART and floppy controller words ----- */

uint16_t compis_usart_r(address_space *space, offs_t, uint16_t)
{
	return msm8251_data_r(compis_get_state(space->machine)->uart, 0);
}

// The map is 16 bits wide, so offset counts words: 0310h is offset 0, the data register, and 0312h
// is offset 1, the control register. The range runs up to 031Fh, and offsets 2-7 are only logged.
// The chip sees the low byte alone.
void compis_usart_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	running_device *uart = compis_get_state(space->machine)->uart;
	switch (offset)
	{
		case 0: msm8251_data_w(uart, 0, uint8_t(data)); break;
		case 1: msm8251_control_w(uart, 0, uint8_t(data)); break;
		default: logerror("USART Unknown Port Write %04X = %04X\n", unsigned(offset), unsigned(data)); break;
	}
}

// 0340h reads the status register and 0342h the data register. The mapped range holds just these
// two words, so the default case is reached only if the map is widened.
uint16_t compis_fdc_r(address_space *space, offs_t offset, uint16_t)
{
	running_device *fdc = compis_get_state(space->machine)->fdc;
	switch (offset)
	{
		case 0: return upd765_status_r(fdc, 0);
		case 1: return upd765_data_r(fdc, 0);
		default: logerror("FDC Unknown Port Read %04X\n", unsigned(offset)); return 0xffff;
	}
}

// Only the data register at 0342h takes writes. The status register at 0340h is read-only in the
// uPD765, so a write there is logged and dropped.
void compis_fdc_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	if (offset == 1)
		upd765_data_w(compis_get_state(space->machine)->fdc, 0, uint8_t(data));
	else
		logerror("FDC Unknown Port Write %04X = %04X\n", unsigned(offset), unsigned(data));
}

// Reads a data byte the way a DMA acknowledge does. With the switch off it returns 0xffff without
// touching the controller, so a stray read at 0350h cannot take a byte out of a transfer.
uint16_t compis_fdc_dack_r(address_space *space, offs_t, uint16_t)
{
	if (!isbx_dma(space->machine))
		return 0xffff;
	return upd765_dack_r(compis_get_state(space->machine)->fdc, 0);
}

/* ----- interrupts ----- */

void compis_pic_master_int(running_device *device, int state)
{
	// HOLD_LINE keeps the request up until the CPU acknowledges it, and the vector is then fetched
	// through compis_irq_acknowledge. If the 8259 drops its output first, the request is
	// withdrawn. The CPU is found by its tag, so this needs nothing from the driver state.
	cpu_queue_input_line(machine_find_device(device->machine, "maincpu"), 0, state ? HOLD_LINE : CLEAR_LINE);
}

void compis_pic_slave_int(running_device *device, int state)
{
	// The slave is cascaded on input 2 of the master. pic_master is filled in at machine reset,
	// and a change of the output that comes before the pointer is set is dropped.
	if (running_device *master = compis_get_state(device->machine)->pic_master)
		pic8259_ir2_w(master, state);
}

// The path of the floppy interrupt without DMA: from the uPD765 to input 0 of the master. Only a
// rise counts; the fall is ignored, since the input has already been put back to 0.
void compis_fdc_int(running_device *device, int state)
{
	running_device *master = compis_get_state(device->machine)->pic_master;
	if (master == nullptr || isbx_dma(device->machine) || !state)
		return;
	// The pair makes a short pulse. The rise is what an edge-triggered 8259 latches, and the
	// return to 0 lets the next interrupt make an edge again; with the first call alone, only the
	// first interrupt would get through.
	pic8259_ir0_w(master, 1);
	pic8259_ir0_w(master, 0);
}

// without the iSBX-218A there is no DMA to request
void compis_fdc_dma_drq(running_device *, int, int) {}

// Called when the CPU accepts an interrupt; the value returned is the vector number. Asking the
// master also tells it that the request is being served. Without a master the answer is vector 0.
int32_t compis_irq_acknowledge(running_device *device, int32_t)
{
	running_device *master = compis_get_state(device->machine)->pic_master;
	return master != nullptr ? pic8259_acknowledge(master) : 0;
}

// Fills the callback slot in compis_usart_config and does nothing, so a received character raises
// no interrupt and the program has to poll for it.
void compis_usart_rx_ready(running_device *, int) {}

/* ----- start and reset ----- */

void compis_driver_init(running_machine *machine)
{
	// Static storage, so the structure outlives this function whether or not the callee holds on
	// to its address.
	static const compis_gdc_interface gdc = { 0, 0x8000 };
	compis_gdc_configure(&gdc);
	// Looks the CPU up by tag, which works without the driver state. compis_machine_reset installs
	// the same callback again.
	cpu_set_irq_ack_callback(machine_find_device(machine, "maincpu"), compis_irq_acknowledge);
}

// Looks up the floppy controller and the USART once. The handlers above use both pointers without
// a null check, so the tags must match those in compis_machine_config.
void compis_machine_start(running_machine *machine)
{
	compis_state *s = compis_get_state(machine);
	compis_i186_start(machine);
	s->fdc = machine_find_device(machine, "upd765");
	s->uart = machine_find_device(machine, "uart");
}

// Needs the pointers that compis_machine_start stores, so it cannot run before it. It puts the
// floppy controller through the same two calls as bit 6 of port C.
void compis_machine_reset(running_machine *machine)
{
	compis_state *s = compis_get_state(machine);
	upd765_reset(s->fdc, 0);
	upd765_reset_w(s->fdc, 1);
	cpu_set_irq_ack_callback(s->maincpu, compis_irq_acknowledge);
	// Looked up after the floppy controller has been reset. The interrupt handlers test pic_master
	// for null, because a chip may change its output before this line has run for the first time.
	s->pic_master = machine_find_device(machine, "pic8259_master");
	s->pic_slave = machine_find_device(machine, "pic8259_slave");
}

/* ----- device configurations ----- */

const pit8253_config compis_pit_config = { { { 1192500, DEVCB_NULL, DEVCB_NULL },
	                                         { 1192500, DEVCB_NULL, DEVCB_NULL },
	                                         { 1192500, DEVCB_NULL, DEVCB_NULL } } };
// The master's output goes to the CPU, and the slave's, in the next structure, to input 2 of the
// master. Both handlers take the level of the line as their second argument.
const pic8259_interface compis_pic_master_config = { DEVCB_LINE(compis_pic_master_int) };
// The I/O map has no range for the slave, so the program cannot initialise it; the cascade is
// wired up all the same.
const pic8259_interface compis_pic_slave_config = { DEVCB_LINE(compis_pic_slave_int) };
// The order is inputs A, B, C and then outputs A, B, C. Port A sends the printer its data, port B
// reads the switches and the printer's status, and port C drives the control lines. The handlers
// are bound to "centronics", so that is the device they receive.
const i8255a_interface compis_ppi_config = { DEVCB_NULL,
	                                         DEVCB_DEVICE_HANDLER("centronics", compis_ppi_port_b_r),
	                                         DEVCB_NULL,
	                                         DEVCB_DEVICE_HANDLER("centronics", centronics_data_w),
	                                         DEVCB_NULL,
	                                         DEVCB_DEVICE_HANDLER("centronics", compis_ppi_port_c_w) };
// Only the receiver-ready slot is filled, and with an empty function.
const msm8251_interface compis_usart_config = { nullptr, nullptr, compis_usart_rx_ready };
const mm58274c_interface compis_mm58274c_config = { 0, 1 };
// Interrupts go to compis_fdc_int and DMA requests to an empty function. The drive tags must match
// the two floppy drives in compis_machine_config; units 2 and 3 have no drive.
const upd765_interface compis_fdc_config = { DEVCB_LINE(compis_fdc_int), compis_fdc_dma_drq, nullptr,
	                                         UPD765_RDY_PIN_CONNECTED, { "floppy0", "floppy1", nullptr, nullptr } };
// One configuration serves both drives: 5.25 inch, double-sided, double density, 80 tracks, with
// the image formats of compis_floppy_options. None of the five drive lines is connected.
const floppy_config compis_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                         FLOPPY_STANDARD_5_25_DSDD80, compis_floppy_options, 0 };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(compis_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0x7ffff) AM_RAM
	AM_RANGE(0x80000, 0xeffff) AM_NOP
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xf0000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(compis_io, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x0000, 0x0007) AM_DEVREADWRITE_BITS("ppi8255", compis_ppi_r, i8255a_w, 8, 0x03)
	AM_RANGE(0x0080, 0x0087) AM_DEVREADWRITE_BITS("pit8253", pit8253_r, pit8253_w, 8, 0x03)
	AM_RANGE(0x0100, 0x011b) AM_DEVREADWRITE_BITS("mm58274c", mm58274c_r, mm58274c_w, 8, 0x03)
	AM_RANGE(0x0280, 0x0283) AM_DEVREADWRITE_BITS("pic8259_master", pic8259_r, pic8259_w, 8, 0x03)
	AM_RANGE(0x0310, 0x031f) AM_READWRITE(compis_usart_r, compis_usart_w)
	AM_RANGE(0x0330, 0x033f) AM_READWRITE(compis_gdc_16_r, compis_gdc_16_w)
	AM_RANGE(0x0340, 0x0343) AM_READWRITE(compis_fdc_r, compis_fdc_w)
	AM_RANGE(0x0350, 0x0351) AM_READ(compis_fdc_dack_r)
	AM_RANGE(0xff00, 0xffff) AM_READWRITE(compis_i186_internal_port_r, compis_i186_internal_port_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define COMPIS_KEY(bit, item) PORT_BIT(1 << (bit), 1 << (bit), KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define COMPIS_NAMED_KEY(bit, name, item) COMPIS_KEY(bit, item) PORT_NAME(name)

// clang-format off
INPUT_PORTS_START(compis)
	PORT_START("ROW0")
	COMPIS_KEY(0, ESC) COMPIS_KEY(1, 1) COMPIS_KEY(2, 2) COMPIS_KEY(3, 3) COMPIS_KEY(4, 4) COMPIS_KEY(5, 5)
	COMPIS_KEY(6, 6) COMPIS_KEY(7, 7) COMPIS_KEY(8, 8) COMPIS_KEY(9, 9) COMPIS_KEY(10, 0) COMPIS_KEY(11, MINUS)
	COMPIS_NAMED_KEY(12, "\xc2\xb4 `", EQUALS) COMPIS_KEY(13, BACKSPACE) COMPIS_KEY(14, TAB) COMPIS_KEY(15, Q)

	PORT_START("ROW1")
	COMPIS_KEY(0, W) COMPIS_KEY(1, E) COMPIS_KEY(2, R) COMPIS_KEY(3, T) COMPIS_KEY(4, Y) COMPIS_KEY(5, U)
	COMPIS_KEY(6, I) COMPIS_KEY(7, O) COMPIS_KEY(8, P) COMPIS_NAMED_KEY(9, "\xc3\xa5 \xc3\x85", OPENBRACE)
	COMPIS_NAMED_KEY(10, "\xc3\xbc \xc3\x9c", CLOSEBRACE) COMPIS_KEY(11, ENTER) COMPIS_NAMED_KEY(12, "Caps", CAPSLOCK)
	COMPIS_KEY(13, A) COMPIS_KEY(14, S) COMPIS_KEY(15, D)

	PORT_START("ROW2")
	COMPIS_KEY(0, F) COMPIS_KEY(1, G) COMPIS_KEY(2, H) COMPIS_KEY(3, J) COMPIS_KEY(4, K) COMPIS_KEY(5, L)
	COMPIS_NAMED_KEY(6, "\xc3\xb6 \xc3\x96", COLON) COMPIS_NAMED_KEY(7, "\xc3\xa4 \xc3\x84", QUOTE)
	COMPIS_NAMED_KEY(8, "'' *", TILDE) COMPIS_NAMED_KEY(9, "Shift (Left)", LSHIFT)
	COMPIS_KEY(10, BACKSLASH) PORT_CHAR('<') PORT_CHAR('>')
	COMPIS_KEY(11, Z) COMPIS_KEY(12, X) COMPIS_KEY(13, C) COMPIS_KEY(14, V) COMPIS_KEY(15, B)

	PORT_START("ROW3")
	COMPIS_KEY(0, N) COMPIS_KEY(1, M) COMPIS_KEY(2, COMMA) COMPIS_KEY(3, STOP)
	COMPIS_KEY(4, SLASH) PORT_CHAR('-') PORT_CHAR('_')
	COMPIS_NAMED_KEY(5, "Shift (Right)", RSHIFT) COMPIS_NAMED_KEY(6, "SShift (Left)", LALT)
	COMPIS_KEY(7, LCONTROL) COMPIS_KEY(8, SPACE) COMPIS_KEY(9, RCONTROL) COMPIS_NAMED_KEY(10, "SShift (Right)", RALT)
	COMPIS_NAMED_KEY(11, "INPASSA", INSERT) COMPIS_NAMED_KEY(12, "S\xc3\x96K", PRTSCR)
	COMPIS_NAMED_KEY(13, "UTPL\xc3\x85NA", DEL) COMPIS_NAMED_KEY(14, "START-STOP", PAUSE)
	COMPIS_NAMED_KEY(15, "\xe2\x86\x91", UP)

	PORT_START("ROW4")
	COMPIS_NAMED_KEY(0, "AVBRYT", SCRLOCK) COMPIS_NAMED_KEY(1, "\xe2\x86\x90", LEFT) COMPIS_NAMED_KEY(2, "HOME", HOME)
	COMPIS_NAMED_KEY(3, "\xe2\x86\x92", RIGHT) COMPIS_NAMED_KEY(4, "TABL", PGUP) COMPIS_NAMED_KEY(5, "\xe2\x86\x93", DOWN)
	COMPIS_NAMED_KEY(6, "TABR", PGDN) COMPIS_NAMED_KEY(7, "COMPIS !", F3) COMPIS_NAMED_KEY(8, "COMPIS ?", F4)
	COMPIS_NAMED_KEY(9, "COMPIS |", F5) COMPIS_KEY(10, F1) COMPIS_KEY(11, F2) COMPIS_NAMED_KEY(12, "COMPIS S", NUMLOCK)
	COMPIS_KEY(13, 7_PAD) COMPIS_KEY(14, 8_PAD) COMPIS_KEY(15, 9_PAD)

	PORT_START("ROW5")
	COMPIS_KEY(0, 4_PAD) COMPIS_KEY(1, 5_PAD) COMPIS_KEY(2, 6_PAD) COMPIS_KEY(3, 1_PAD) COMPIS_KEY(4, 2_PAD)
	COMPIS_KEY(5, 3_PAD) COMPIS_KEY(6, 0_PAD) COMPIS_NAMED_KEY(7, "Keypad 00", SLASH_PAD)
	COMPIS_NAMED_KEY(8, "Keypad 000", ASTERISK) COMPIS_NAMED_KEY(9, "Keypad Enter", ENTER_PAD)
	COMPIS_NAMED_KEY(10, "Keypad ,", DEL_PAD) COMPIS_NAMED_KEY(11, "Keypad -", MINUS_PAD)
	COMPIS_NAMED_KEY(12, "Keypad +", PLUS_PAD)
	PORT_BIT(0xe000, 0xe000, UNUSED)

	PORT_START("DSW0")
	PORT_DIPNAME(0x18, 0x00, "S8 Test mode")
	PORT_DIPSETTING(0x00, DEF_STR(Normal))
	PORT_DIPSETTING(0x08, "Remote")
	PORT_DIPSETTING(0x10, "Stand alone")
	PORT_DIPSETTING(0x18, "Reserved")

	PORT_START("DSW1")
	PORT_DIPNAME(0x01, 0x00, "iSBX-218A DMA")
	PORT_DIPSETTING(0x01, "Enabled")
	PORT_DIPSETTING(0x00, "Disabled")
INPUT_PORTS_END
// clang-format on

#undef COMPIS_NAMED_KEY
#undef COMPIS_KEY

/* ----- machine configuration ----- */

// clang-format off
MCONFIG_START(compis_machine_config)
	MCONFIG_DRIVER_DATA(compis_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i80186_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, compis_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, compis_io)
	MCONFIG_CPU_ADD("i8749", i8749_get_info, 1000000)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_MACHINE_START(compis_machine_start)
	MCONFIG_MACHINE_RESET(compis_machine_reset)

	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(compis_pit_config)
	MCONFIG_DEVICE_ADD("pit8254", PIT8254, 0)
	MCONFIG_DEVICE_CONFIG(compis_pit_config)
	MCONFIG_DEVICE_ADD("pic8259_master", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(compis_pic_master_config)
	MCONFIG_DEVICE_ADD("pic8259_slave", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(compis_pic_slave_config)
	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(compis_ppi_config)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(palette_init_compis_gdc)
	MCONFIG_VIDEO_START(video_start_compis_gdc)
	MCONFIG_VIDEO_UPDATE(video_update_compis_gdc)

	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_MSM8251_ADD("uart", compis_usart_config)
	MCONFIG_DEVICE_ADD("mm58274c", MM58274C, 0)
	MCONFIG_DEVICE_CONFIG(compis_mm58274c_config)
	MCONFIG_UPD765A_ADD("upd765", compis_fdc_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", compis_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", compis_floppy_config)
MCONFIG_END
// clang-format on

/* ----- ROM sets ----- */

ROM_START(compis)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_LOAD16_BYTE("sa883003.u40", 0xf0000, 0x4000, "c:195ef6bf#s:eaf8ae897e1a4b62d3038ff23777ce8741b766ef#")
	ROM_LOAD16_BYTE("sa883003.u36", 0xf0001, 0x4000, "c:7c918f56#s:8ba33d206351c52f44f1aa76cc4d7f292dcef761#")
	ROM_LOAD16_BYTE("sa883003.u39", 0xf8000, 0x4000, "c:3cca66db#s:cac36c9caa2f5bb42d7a6d5b84f419318628935f#")
	ROM_LOAD16_BYTE("sa883003.u35", 0xf8001, 0x4000, "c:43c38e76#s:f32e43604107def2c2259898926d090f2ed62104#")
	ROM_REGION(0x800, "i8749", 0)
	ROM_LOAD("cmpkey13.u1", 0x0000, 0x0800, "c:3f87d138#s:c04e2d325b9c04818bc7c47c3bf32b13862b11ec#")
ROM_END

ROM_START(compis2)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_DEFAULT_BIOS("v303")
	ROM_SYSTEM_BIOS(0, "v302", "Compis II v3.02 (1986-09-09)")
	ROMX_LOAD("comp302.u39", 0xf0000, 0x8000, "c:16a7651e#s:4cbd4ba6c6c915c04dfc913ec49f87c1dd7344e3#",
	          ROM_SKIP(1) | ROM_BIOS(1))
	ROMX_LOAD("comp302.u35", 0xf0001, 0x8000, "c:ae546bef#s:572e45030de552bb1949a7facbc885b8bf033fc6#",
	          ROM_SKIP(1) | ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v303", "Compis II v3.03 (1987-03-09)")
	ROMX_LOAD("rysa094.u39", 0xf0000, 0x8000, "c:e7302bff#s:44ea20ef4008849af036c1a945bc4f27431048fb#",
	          ROM_SKIP(1) | ROM_BIOS(2))
	ROMX_LOAD("rysa094.u35", 0xf0001, 0x8000, "c:b0694026#s:eb6b2e3cb0f42fd5ffdf44f70e652ecb9714ce30#",
	          ROM_SKIP(1) | ROM_BIOS(2))
	ROM_REGION(0x800, "i8749", 0)
	ROM_LOAD("cmpkey13.u1", 0x0000, 0x0800, "c:3f87d138#s:c04e2d325b9c04818bc7c47c3bf32b13862b11ec#")
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_compis;
// The init function belongs in this record: it configures the 82720 and sets the acknowledge
// callback for the first time. Its boot code is four 16K ROMs, interleaved in pairs to fill
// F0000h-FFFFFh.
const game_driver driver_compis = { "src/drux/drivers/compis.cpp", "0", "compis", "Compis", "1985", "Telenova",
	                                compis_machine_config, INPUT_PORTS_NAME(compis), compis_driver_init,
	                                ROM_NAME(compis), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };

// A const object at namespace scope has internal linkage in C++, so without the extern declaration
// ahead of the definition the record would not be visible to other source files. The same goes for
// driver_compis.
extern const game_driver driver_compis2;
// A clone of compis that shares its configuration, ports and init function, so a change to any of
// them affects both. Only the ROM set differs: it offers two BIOS versions, v303 by default, each
// a pair of interleaved 32K ROMs that fill the same 64K. ROM_BIOS counts from 1, so ROM_BIOS(2)
// belongs to the entry with index 1.
const game_driver driver_compis2 = { "src/drux/drivers/compis.cpp", "compis", "compis2", "Compis II", "1986",
	                                 "Telenova", compis_machine_config, INPUT_PORTS_NAME(compis), compis_driver_init,
	                                 ROM_NAME(compis2), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
