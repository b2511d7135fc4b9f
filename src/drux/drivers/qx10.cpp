// qx10.cpp - the Epson QX-10: a Z80 desktop with 256 KB of banked RAM, a
// 2 KB boot PROM, 2 KB of battery-backed CMOS memory, two 8253s, two
// cascaded 8259s, two 8237s (the first serves the uPD765 on channel 0), a
// uPD7201, an 8255, an MC146818 and the 82720 display controller. The
// keyboard controller is not run.
//
// Its files:
//   tests  tests/drux/drivers/test_qx10.cpp
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/machine/upd7201.h"
#include "drux/machine/upd765.h"
#include "drux/video/blankscreen.h"
#include "drux/video/i82720.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8237.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/mc146818.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/video.h"

namespace {

// Must stay a power of two, because the CMOS handlers wrap offsets with CMOS_SIZE - 1. With 0x800
// the mask is 0x7ff, so offset 0x0900 lands on byte 0x100, the same byte as offset 0x0100.
constexpr size_t CMOS_SIZE = 0x800;

// The port handlers latch their values here. membank, memprom and memcmos have no effect on the
// map until qx10_update_memory turns them into bank pointers, so code that changes one of them
// must call it afterwards.
struct qx10_state
{
	DRIVER_STATE_ALLOC(qx10_state)

	int32_t mc146818_offset;
	// The last level of the uPD765's interrupt line, kept so that port 0x30 can show it in bit 0.
	int32_t fdcint;
	int32_t fdcmotor;
	// Four select bits, not a bank number; qx10_update_memory turns them into a bank from 0 to 3.
	int32_t membank;
	// 0 puts the boot PROM at the bottom of memory, 1 puts RAM there.
	int32_t memprom;
	int32_t memcmos;
	uint8_t cmosram[CMOS_SIZE];

	// These four pointers are filled in by machine_start_qx10. The reset, interrupt and DMA
	// handlers use them without a check, so they must not run before it.
	running_device *pic8259_master;
	running_device *pic8259_slave;
	running_device *dma8237_1;
	running_device *upd765;
};

qx10_state *get_state(running_machine *machine)
{
	return static_cast<qx10_state *>(machine->driver_data);
}

/* ----- memory ----- */

// The CMOS memory repeats every 2 KB over the 0x7000 bytes of the window.
uint8_t qx10_cmos_r(address_space *space, offs_t offset)
{
	return get_state(space->machine)->cmosram[offset & (CMOS_SIZE - 1)];
}

void qx10_cmos_w(address_space *space, offs_t offset, uint8_t data)
{
	get_state(space->machine)->cmosram[offset & (CMOS_SIZE - 1)] = data;
}

// Rebuilds the windows at 0x0000-0x7fff and 0x8000-0xefff from the three latches. It works from
// the whole state, so the order in which the select ports are written does not matter.
// 0xf000-0xffff is plain RAM in the address map and stays the same whichever bank is chosen.
void qx10_update_memory(running_machine *machine)
{
	qx10_state *s = get_state(machine);
	address_space *program = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	int d = 0;
	// The lowest set bit wins, and no bit at all gives bank 0. A membank of 6 has bits 1 and 2
	// set, so d becomes 1 and the RAM used starts at 0x10000.
	if (s->membank & 1)
		d = 0;
	else if (s->membank & 2)
		d = 1;
	else if (s->membank & 4)
		d = 2;
	else if (s->membank & 8)
		d = 3;
	// The PROM fills only the first 0x800 bytes of its region; the rest of the 32 KB window then
	// shows the 0xff the region was erased to. The region is 0x10000 bytes long, so the window
	// stays inside it.
	memory_set_bankptr(machine, "bank1", s->memprom ? ram + d * 0x10000 : memory_region_base(machine, "maincpu"));
	if (s->memcmos)
		memory_install_handler8(program, 0x8000, 0xefff, 0, 0, qx10_cmos_r, "qx10_cmos_r", qx10_cmos_w, "qx10_cmos_w", 0);
	else
	{
		// The range may still hold the CMOS handlers from an earlier call, so the bank has to be
		// installed again; setting its pointer alone would not bring the RAM back.
		memory_install_bank(program, 0x8000, 0xefff, 0, 0, "bank2", "bank2");
		// The extra 0x8000 keeps RAM offsets equal to CPU addresses within a 64 KB bank: with d at
		// 2 the window starts at 0x28000, while bank1 starts at 0x20000.
		memory_set_bankptr(machine, "bank2", ram + d * 0x10000 + 0x8000);
	}
}

/* ----- ports ----- */

void qx10_18_w(address_space *space, offs_t, uint8_t data)
{
	// Only the upper half of the byte selects a bank. Writing 0x40 gives membank 4, which is RAM
	// bank 2.
	get_state(space->machine)->membank = (data >> 4) & 0x0f;
	qx10_update_memory(space->machine);
}

// Bit 0 set switches the PROM out and RAM in; clear brings the PROM back.
void prom_sel_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->memprom = data & 1;
	qx10_update_memory(space->machine);
}

// Bit 0 set lays the CMOS memory over 0x8000-0xefff. The RAM beneath keeps its contents and shows
// again once the bit is cleared.
void cmos_sel_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->memcmos = data & 1;
	qx10_update_memory(space->machine);
}

uint8_t qx10_30_r(address_space *space, offs_t)
{
	qx10_state *s = get_state(space->machine);
	// The select bits return in the positions port 0x18 took them from. With membank 2 and the
	// interrupt line at 1 the result is 0x21.
	return uint8_t((s->membank << 4) | s->fdcint);
}

// The byte written is ignored; the write itself is the command, and it acts on drive 0 alone. The
// motor line goes to 0 while fdcmotor becomes 1, so the two have opposite senses.
void fdd_motor_w(address_space *space, offs_t, uint8_t)
{
	get_state(space->machine)->fdcmotor = 1;
	running_device *drive = floppy_get_device(space->machine, 0);
	floppy_drive_set_motor_line(drive, 0);
	floppy_drive_set_ready_state(drive, 1, 1);
}

// The value stays latched until the next write to port 0x3d, and both handlers of port 0x3c pass
// it on as their offset. It has to be written before the data port is used.
void mc146818_offset_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->mc146818_offset = data;
}

uint8_t mc146818_data_r(address_space *space, offs_t)
{
	return mc146818_port_r(space, uint32_t(get_state(space->machine)->mc146818_offset));
}

void mc146818_data_w(address_space *space, offs_t, uint8_t data)
{
	mc146818_port_w(space, uint32_t(get_state(space->machine)->mc146818_offset), data);
}

/* ----- interrupts and DMA ----- */

int32_t qx10_irq_callback(running_device *device, int32_t)
{
	qx10_state *s = get_state(device->machine);
	// The slave is asked first because its output reaches the Z80 only through the master's input
	// 7, and the vector has to come from the chip that holds the request. A slave vector of 0
	// counts as nothing pending, and the master is then asked.
	const int vector = pic8259_acknowledge(s->pic8259_slave);
	return vector != 0 ? vector : pic8259_acknowledge(s->pic8259_master);
}

void qx10_pic8259_master_set_int_line(running_device *device, int state)
{
	cpu_queue_input_line(machine_find_device(device->machine, "maincpu"), 0, state ? HOLD_LINE : CLEAR_LINE);
}

// Both edges pass through here, so bit 0 of port 0x30 and the master's input 6 follow the line up
// and down together.
void qx10_upd765_interrupt(running_device *device, int state)
{
	qx10_state *s = get_state(device->machine);
	s->fdcint = state;
	pic8259_ir6_w(s->pic8259_master, state);
}

// The 8237 takes its requests active high, as the uPD765 gives them.
void qx10_upd765_dma_request(running_device *device, int state, int)
{
	i8237_dreq0_w(get_state(device->machine)->dma8237_1, state);
}

// end of process is active low; terminal count active high
void qx10_dma_eop(running_device *device, int state)
{
	upd765_tc_w(get_state(device->machine)->upd765, !state);
}

// Serves channel 1 of the first 8237: each byte read is 0 and leaves a line in the log.
uint8_t qx10_gdc_dack_r(running_device *, uint32_t)
{
	logerror("GDC DACK read\n");
	return 0;
}

// DMA goes through the Z80's own program space, so it meets whatever PROM, RAM bank or CMOS memory
// is mapped at that moment. The cast is there because the 8237's callback receives a const space
// and the memory accessor takes a plain one.
uint8_t qx10_dma_memory_r(const address_space *space, offs_t offset)
{
	return memory_read_byte_8le(const_cast<address_space *>(space), offset);
}

// A transfer into 0x8000-0xefff lands in the CMOS memory while memcmos is set, otherwise in the
// selected RAM bank.
void qx10_dma_memory_w(const address_space *space, offs_t offset, uint8_t data)
{
	memory_write_byte_8le(const_cast<address_space *>(space), offset, data);
}

/* ----- start and reset ----- */

void driver_init_qx10(running_machine *machine)
{
	// Patches the loaded PROM image in memory, so it must run after the ROM is loaded. bank1
	// points straight at this region, and the Z80 therefore fetches the changed bytes.
	uint8_t *rom = memory_region_base(machine, "maincpu");
	// Fourteen bytes, 0x250 to 0x25d, become Z80 NOPs.
	for (int i = 0x250; i <= 0x25d; i++)
		rom[i] = 0x00;
	// 0x3e 0x11 is LD A,0x11, so execution that runs through the sixteen patched bytes leaves 0x11
	// in A and continues at 0x260.
	rom[0x25e] = 0x3e;
	rom[0x25f] = 0x11;
}

void machine_start_qx10(running_machine *machine)
{
	qx10_state *s = get_state(machine);
	// Makes the Z80 fetch its interrupt vector from the two 8259s when it accepts an interrupt.
	cpu_set_irq_ack_callback(machine_find_device(machine, "maincpu"), qx10_irq_callback);
	mc146818_init(machine, MC146818_STANDARD);
	// Static, so the pointer handed over stays valid after this function returns.
	static const compis_gdc_interface gdc = { 0, 0x8000 };
	compis_gdc_configure(&gdc);
	s->pic8259_master = machine_find_device(machine, "pic8259_master");
	s->pic8259_slave = machine_find_device(machine, "pic8259_slave");
	s->dma8237_1 = machine_find_device(machine, "8237dma_1");
	s->upd765 = machine_find_device(machine, "upd765");
}

void machine_reset_qx10(running_machine *machine)
{
	qx10_state *s = get_state(machine);
	// Drops a floppy request that was still up at reset. The pointer comes from
	// machine_start_qx10, which must have run first.
	i8237_dreq0_w(s->dma8237_1, 0);
	// A Z80 starts at address 0 after reset, so the PROM has to be mapped there again whatever the
	// program had selected.
	s->memprom = 0;
	s->memcmos = 0;
	s->membank = 0;
	// Comes last, since it reads the three latches cleared above.
	qx10_update_memory(machine);
}

// unconnected gates are held high
const pit8253_config qx10_pit8253_1_config = { { { 1200, DEVCB_NULL, DEVCB_NULL },
	                                             { 1200, DEVCB_NULL, DEVCB_NULL },
	                                             { 1996800, DEVCB_NULL, DEVCB_NULL } } };
// All three counters run at 1996800 Hz, half the Z80's 3993600.
const pit8253_config qx10_pit8253_2_config = { { { 1996800, DEVCB_NULL, DEVCB_NULL },
	                                             { 1996800, DEVCB_NULL, DEVCB_NULL },
	                                             { 1996800, DEVCB_NULL, DEVCB_NULL } } };
const pic8259_interface qx10_pic8259_master_config = { DEVCB_LINE(qx10_pic8259_master_set_int_line) };
// The cascade: the slave's request enters the master at input 7, and the master alone drives the
// Z80's line. qx10_irq_callback depends on this wiring.
const pic8259_interface qx10_pic8259_slave_config = { DEVCB_DEVICE_LINE("pic8259_master", pic8259_ir7_w) };
const upd7201_interface qx10_upd7201_interface = { DEVCB_NULL };
const i8255a_interface qx10_i8255_interface = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// The first entry feeds the chip's bus request straight back into its own acknowledge input, so a
// transfer is granted at once without the Z80 taking part. Without the loop the 8237 would wait
// for a grant that nothing else here gives.
const i8237_interface qx10_dma8237_1_interface = {
	DEVCB_DEVICE_LINE("8237dma_1", i8237_hlda_w),
	DEVCB_LINE(qx10_dma_eop),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, qx10_dma_memory_r),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, qx10_dma_memory_w),
	{ DEVCB_DEVICE_HANDLER("upd765", upd765_dack_r), DEVCB_HANDLER(qx10_gdc_dack_r), DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
};
// Its bus request is not looped back as on the first 8237, and no channel has a device; the chip
// just answers at ports 0x50-0x5f.
const i8237_interface qx10_dma8237_2_interface = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
};

// Only the first of the four drive slots is filled, the same drive that fdd_motor_w starts.
const upd765_interface qx10_upd765_interface = { DEVCB_LINE(qx10_upd765_interrupt), qx10_upd765_dma_request, nullptr,
	                                             UPD765_RDY_PIN_CONNECTED, { "floppy0", nullptr, nullptr, nullptr } };

// 40 cylinders of two sides, ten 512-byte sectors a side from sector 1:
// CP/M's "40 tracks of 20 sectors", one track a cylinder.
const floppy_format qx10_floppy_options[] = {
	{ "qx10", "dsk", "QX-10 DSDD", basicdsk_identify_default, basicdsk_construct_default,
	  "H[2]T[40]S[10]L[512]F[1]" },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }
};

// The one format listed makes an image of 2 * 40 * 10 * 512 = 409600 bytes.
const floppy_config qx10_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                FLOPPY_STANDARD_5_25_DSDD40, qx10_floppy_options, 0 };

// Each character takes 16 bytes, one per row, so 128 of them fill the 0x800 bytes of the "chargen"
// region exactly. The bit offsets run from 7 down to 0, which reverses the pixel order within each
// byte.
const gfx_layout qx10_charlayout = { 8, 16, 128, 1, { 0 }, { 7, 6, 5, 4, 3, 2, 1, 0 },
	                                 { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8,
	                                   8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8, 15 * 8 },
	                                 16 * 8, nullptr, nullptr };

// The entry with a null region ends the list and must stay last.
const gfx_decode_entry qx10_gfxdecode[] = {
	{ "chargen", 0x0000, &qx10_charlayout, 1, 7, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(qx10_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x8000, 0xefff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0xf000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(qx10_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x03) AM_DEVREADWRITE("pit8253_1", pit8253_r, pit8253_w)
	AM_RANGE(0x04, 0x07) AM_DEVREADWRITE("pit8253_2", pit8253_r, pit8253_w)
	AM_RANGE(0x08, 0x09) AM_DEVREADWRITE("pic8259_master", pic8259_r, pic8259_w)
	AM_RANGE(0x0c, 0x0d) AM_DEVREADWRITE("pic8259_slave", pic8259_r, pic8259_w)
	AM_RANGE(0x10, 0x13) AM_DEVREADWRITE("upd7201", upd7201_cd_ba_r, upd7201_cd_ba_w)
	AM_RANGE(0x14, 0x17) AM_DEVREADWRITE("i8255", i8255a_r, i8255a_w)
	AM_RANGE(0x18, 0x18) AM_WRITE(qx10_18_w)
	AM_RANGE(0x1c, 0x1c) AM_WRITE(prom_sel_w)
	AM_RANGE(0x20, 0x20) AM_WRITE(cmos_sel_w)
	AM_RANGE(0x2c, 0x2c) AM_READ_PORT("CONFIG")
	AM_RANGE(0x30, 0x30) AM_READWRITE(qx10_30_r, fdd_motor_w)
	AM_RANGE(0x34, 0x34) AM_DEVREAD("upd765", upd765_status_r)
	AM_RANGE(0x35, 0x35) AM_DEVREADWRITE("upd765", upd765_data_r, upd765_data_w)
	AM_RANGE(0x38, 0x39) AM_READWRITE(compis_gdc_r, compis_gdc_w)
	AM_RANGE(0x3c, 0x3c) AM_READWRITE(mc146818_data_r, mc146818_data_w)
	AM_RANGE(0x3d, 0x3d) AM_WRITE(mc146818_offset_w)
	AM_RANGE(0x40, 0x4f) AM_DEVREADWRITE("8237dma_1", i8237_r, i8237_w)
	AM_RANGE(0x50, 0x5f) AM_DEVREADWRITE("8237dma_2", i8237_r, i8237_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(qx10)
	PORT_START("CONFIG")
	PORT_CONFNAME(0x03, 0x02, "Video Board")
	PORT_CONFSETTING(0x02, "Monochrome")
	PORT_CONFSETTING(0x01, "Color")
	PORT_BIT(0xfc, 0xfc, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(qx10_machine_config)
	MCONFIG_DRIVER_DATA(qx10_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3993600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, qx10_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, qx10_io)
	MCONFIG_MACHINE_START(machine_start_qx10)
	MCONFIG_MACHINE_RESET(machine_reset_qx10)

	MCONFIG_DEVICE_ADD("pit8253_1", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(qx10_pit8253_1_config)
	MCONFIG_DEVICE_ADD("pit8253_2", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(qx10_pit8253_2_config)
	MCONFIG_DEVICE_ADD("pic8259_master", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(qx10_pic8259_master_config)
	MCONFIG_DEVICE_ADD("pic8259_slave", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(qx10_pic8259_slave_config)
	MCONFIG_DEVICE_ADD("upd7201", UPD7201, 3993600)
	MCONFIG_DEVICE_CONFIG(qx10_upd7201_interface)
	MCONFIG_DEVICE_ADD("i8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(qx10_i8255_interface)
	MCONFIG_DEVICE_ADD("8237dma_1", I8237, 3993600)
	MCONFIG_DEVICE_CONFIG(qx10_dma8237_1_interface)
	MCONFIG_DEVICE_ADD("8237dma_2", I8237, 3993600)
	MCONFIG_DEVICE_CONFIG(qx10_dma8237_2_interface)
	MCONFIG_UPD765A_ADD("upd765", qx10_upd765_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", qx10_floppy)

	// the 640 x 480 raster screen, drawn by the 82720 model
	MCONFIG_INCLUDE(blank_screen_640x480)
	MCONFIG_GFXDECODE(qx10_gfxdecode)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(palette_init_compis_gdc)
	MCONFIG_VIDEO_START(video_start_compis_gdc)
	MCONFIG_VIDEO_UPDATE(video_update_compis_gdc)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(qx10)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("qx10boot.bin", 0x0000, 0x0800, CRC(f8dfcba5))
	ROM_REGION(0x800, "i8039", 0)
	ROM_LOAD("m12020a.3e", 0x0000, 0x0800, CRC(fa27f333))
	ROM_REGION(0x800, "chargen", 0)
	ROM_LOAD("qge.2e", 0x0000, 0x0800, CRC(ed93cb81))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_qx10;
// The extern declaration above is needed: a const object at namespace scope otherwise has internal
// linkage in C++, and other source files could not refer to this driver. driver_init_qx10 is
// hooked in here, and without it the PROM would run unpatched.
const game_driver driver_qx10 = { "src/drux/drivers/qx10.cpp", "0", "qx10", "QX-10", "1983", "Epson",
	                              qx10_machine_config, INPUT_PORTS_NAME(qx10), driver_init_qx10, ROM_NAME(qx10),
	                              nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
