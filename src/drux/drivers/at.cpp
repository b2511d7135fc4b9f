// at.cpp - the PC/AT family on the 80286 and later: the IBM 5170, 5162 and
// PS/2 Model 30 286, the EC-1849, generic 286 boards with CGA or VGA, 386,
// 486 and Pentium boards, the FIC VT-503 and the Amstrad MegaPC pair. Two
// cascaded 8259s, two 8237s with page registers, an 8254, the MC146818, an
// I8042 keyboard controller running its own program, four NS16450s, three
// parallel ports, the floppy glue, the fixed-disk register file at 0x1F0 and
// the XT hard-disk controller at 0x320.
//
// Its files:
//   glue    src/drux/machine/at.cpp (common start-up from src/drux/machine/pc.cpp)
//   state   src/drux/drivers/at.h
//   video   src/drux/video/pc_cga.cpp, src/drux/video/pc_ega.cpp,
//           src/emu/video/pc_vga.cpp
//   tests   tests/drux/drivers/test_pc_at.cpp
#include "drux/drivers/at.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/harddriv.h"
#include "drux/drivers/pc.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/i82371ab.h"
#include "drux/machine/i82439tx.h"
#include "drux/machine/ins8250.h"
#include "drux/machine/kb_keytro.h"
#include "drux/machine/pc_fdc.h"
#include "drux/machine/pc_hdc.h"
#include "drux/machine/pc_joy.h"
#include "drux/machine/pc_lpt.h"
#include "drux/machine/sblaster.h"
#include "drux/machine/upd765.h"
#include "drux/video/pc_cga.h"
#include "drux/video/pc_ega.h"
#include "emu/cpu/i386/i386.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine/i8237.h"
#include "emu/machine/mc146818.h"
#include "emu/machine/pcibus.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/3812intf.h"
#include "emu/sound/dac.h"
#include "emu/sound/saa1099.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"
#include "emu/video/pc_vga.h"

/* ----- chip records ----- */

static const i8237_interface at_dma8237_1_config = {
	DEVCB_LINE(at_dma_hrq_w),
	DEVCB_LINE(at_dma_eop_w),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, at_dma_mem_r),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, at_dma_mem_w),
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(at_dma_fdc_r), DEVCB_HANDLER(at_dma_hdc_r) },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(at_dma_fdc_w), DEVCB_HANDLER(at_dma_hdc_w) },
	{ DEVCB_LINE(at_dack0_line_w), DEVCB_LINE(at_dack1_line_w), DEVCB_LINE(at_dack2_line_w),
	  DEVCB_LINE(at_dack3_line_w) },
};

// The second controller, attached as "dma8237_2". It shares the hold-request handler and both
// memory handlers with the first, so a change to any of those three affects both chips. Its four
// channels have no read, write or acknowledge handlers, and its end-of-process output goes
// nowhere; the floppy and hard-disk transfers are wired to channels 2 and 3 of the first record. A
// device added here needs its read, write and acknowledge entries set in the same column, as the
// first record does. The CPU reaches the chip through the handler pair at 0x00C0-0x00DF, which
// spans 32 ports for the chip's 16 registers.
static const i8237_interface at_dma8237_2_config = {
	DEVCB_LINE(at_dma_hrq_w),
	DEVCB_NULL,
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, at_dma_mem_r),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, at_dma_mem_w),
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
};

// One row per counter: input clock in Hz, gate callback, output callback. The clock is the PC's
// usual 14.31818 MHz divided by 12, and the device itself is added with clock 0 because the rates
// stand here. An output runs at 1193180 divided by the programmed count: a count of 1193 gives
// about 1000 Hz, and a count of 0, which the chip takes as 65536, gives about 18.2 Hz. Counters 0
// and 2 report their output changes; counter 1 has no listener, though programs can still set and
// read it through ports 0x40-0x43. Row order is counter number, so rows must not be swapped.
static const pit8253_config at_pit8254_config = { {
	{ 1193180, DEVCB_NULL, DEVCB_LINE(at_pit_out0_w) },
	{ 1193180, DEVCB_NULL, DEVCB_NULL },
	{ 1193180, DEVCB_NULL, DEVCB_LINE(at_pit_out2_w) },
} };

// The record's one callback receives the chip's interrupt output. The master has a handler of its
// own because its output is the one meant for the CPU, while the slave's has to pass through the
// master first. Programs reach the master at 0x20-0x23, and the mirror of 0x1C in AT_COMMON_IO
// repeats those ports up to 0x3F, so that 0x3C acts as 0x20. Since the record names no device, the
// tag "pic8259_master" in at_base_config is what binds it to that chip; giving both chips the same
// record would merge their two outputs into one handler.
static const pic8259_interface at_pic8259_master_config = { DEVCB_LINE(at_pic_master_int_w) };
// By the AT's convention the slave's output feeds input 2 of the master. A request on slave input
// 0, which is IRQ 8, therefore reaches the CPU only when the slave leaves input 0 unmasked and the
// master leaves input 2 unmasked. It also means that IRQ 8 to 15 rank between IRQ 1 and IRQ 3
// under the default priorities, and that a handler for one of them normally ends the interrupt at
// both chips. The slave's registers are at 0xA0-0xA3 and are mirrored up to 0xBF in the same way
// as the master's.
static const pic8259_interface at_pic8259_slave_config = { DEVCB_LINE(at_pic_slave_int_w) };

// The index is the number in the device tag, and at_base_config picks entries by it: 0 is
// ns16450_0 at port 0x3F8, 1 is ns16450_1 at 0x2F8, 2 is ns16450_2 at 0x3E8 and 3 is ns16450_3 at
// 0x2E8. Reordering the rows would give a port another one's interrupt and handshake handlers.
// Interrupts are shared in pairs, 0 with 2 and 1 with 3, while the handshake handlers are
// separate. The first number is the input clock; the chip divides it by 16 and then by the
// programmed divisor, so 1843200 allows 115200 baud, and a divisor of 12 gives 9600.
static const ins8250_interface at_com_interface[4] = {
	{ 1843200, at_com_irq4_w, nullptr, at_com1_handshake_w, nullptr },
	{ 1843200, at_com_irq3_w, nullptr, at_com2_handshake_w, nullptr },
	{ 1843200, at_com_irq4_w, nullptr, at_com3_handshake_w, nullptr },
	{ 1843200, at_com_irq3_w, nullptr, at_com4_handshake_w, nullptr },
};

static const pc_lpt_interface at_lpt_config = { DEVCB_CPU_INPUT_LINE("maincpu", 0) };

// The keyboard talks to the host's keyboard controller over two wires, clock and data, and each
// callback carries one of them. Both are bound to the I/O space of "kbdc8042", the controller's
// own processor, and not to the main CPU, so that tag must stay the same as in at_base_config.
// From there the path goes through the controller's program: it samples its pins through
// kbdc8042_io, and the main CPU sees the result at ports 0x60-0x6F. The MegaPC map leaves those
// host ports out, yet these machines still contain the keyboard and the controller, because they
// include at_base_config.
static const kb_keytronic_interface at_keytronic_intf = {
	DEVCB_MEMORY_HANDLER("kbdc8042", ADDRESS_SPACE_IO, at_kbd_clock_w),
	DEVCB_MEMORY_HANDLER("kbdc8042", ADDRESS_SPACE_IO, at_kbd_data_w),
};

// clang-format off
static const floppy_format at_floppy_formats[] = {
	FLOPPY_OPTION_PC_DSK
	FLOPPY_OPTIONS_DEFAULT_LIST };
// clang-format on

static const floppy_config at_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                            FLOPPY_STANDARD_5_25_DSDD80, at_floppy_formats, 0 };

// The host bridge in slot 0, the south bridge in slot 7.
static const pci_bus_config at_pci_bus_config = { 0, {
	{ "i82439tx", i82439tx_pci_read, i82439tx_pci_write }, {}, {}, {}, {}, {}, {},
	{ "i82371ab", i82371ab_pci_read, i82371ab_pci_write } } };

/* ----- address maps ----- */

// clang-format off
#define AT_LOW_MAP \
	AM_RANGE(0x000000, 0x09ffff) AM_READWRITE_BANK("bank10") \
	AM_RANGE(0x0a0000, 0x0bffff) AM_NOP \
	AM_RANGE(0x0c0000, 0x0c7fff) AM_ROM AM_REGION("maincpu", 0xc0000) \
	AM_RANGE(0x0c8000, 0x0cffff) AM_ROM AM_REGION("maincpu", 0xc8000) \
	AM_RANGE(0x0d0000, 0x0dffff) AM_NOP \
	AM_RANGE(0x0e0000, 0x0fffff) AM_ROM AM_REGION("maincpu", 0xe0000)

// The 80286's 16 MiB: the BIOS seen again at the top.
static ADDRESS_MAP_START(at16_map, ADDRESS_SPACE_PROGRAM, 16)
	AT_LOW_MAP
	AM_RANGE(0xfe0000, 0xffffff) AM_ROM AM_REGION("maincpu", 0xe0000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(at386_map, ADDRESS_SPACE_PROGRAM, 32)
	AT_LOW_MAP
	AM_RANGE(0xfffe0000, 0xffffffff) AM_ROM AM_REGION("maincpu", 0xe0000)
ADDRESS_MAP_END

// The PCI boards keep their ROMs in "user1": the VGA's, the disk BIOS, the BIOS.
static ADDRESS_MAP_START(at586_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x09ffff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0x0a0000, 0x0bffff) AM_NOP
	AM_RANGE(0x0c0000, 0x0c7fff) AM_ROM AM_REGION("user1", 0x00000)
	AM_RANGE(0x0c8000, 0x0cffff) AM_ROM AM_REGION("user1", 0x08000)
	AM_RANGE(0x0d0000, 0x0dffff) AM_NOP
	AM_RANGE(0x0e0000, 0x0fffff) AM_ROM AM_REGION("user1", 0x20000)
	AM_RANGE(0xfffe0000, 0xffffffff) AM_ROM AM_REGION("user1", 0x20000)
ADDRESS_MAP_END

// The 8-bit chips answer on every byte lane of a wider bus.
#define AT_DEV8(tag, r, w, lanes)  AM_DEVREADWRITE_BITS(tag, r, w, 8, lanes)
#define AT_FN8(r, w, lanes)        AM_READWRITE_BITS(r, w, 8, lanes)

#define AT_COMMON_IO(L) \
	AM_RANGE(0x0000, 0x001f) AT_DEV8("dma8237_1", i8237_r, i8237_w, L) \
	AM_RANGE(0x0020, 0x0023) AM_MIRROR(0x1c) AT_DEV8("pic8259_master", pic8259_r, pic8259_w, L) \
	AM_RANGE(0x0040, 0x0043) AM_MIRROR(0x1c) AT_DEV8("pit8254", pit8253_r, pit8253_w, L) \
	AM_RANGE(0x0070, 0x007f) AT_FN8(mc146818_port_r, mc146818_port_w, L) \
	AM_RANGE(0x0080, 0x009f) AT_FN8(at_page8_r, at_page8_w, L) \
	AM_RANGE(0x00a0, 0x00a3) AM_MIRROR(0x1c) AT_DEV8("pic8259_slave", pic8259_r, pic8259_w, L) \
	AM_RANGE(0x00c0, 0x00df) AT_FN8(at_dma8237_1_r, at_dma8237_1_w, L) \
	AM_RANGE(0x0278, 0x027b) AT_DEV8("lpt_2", pc_lpt_r, pc_lpt_w, L) \
	AM_RANGE(0x02e8, 0x02ef) AT_DEV8("ns16450_3", ins8250_r, ins8250_w, L) \
	AM_RANGE(0x02f8, 0x02ff) AT_DEV8("ns16450_1", ins8250_r, ins8250_w, L) \
	AM_RANGE(0x0378, 0x037f) AT_DEV8("lpt_1", pc_lpt_r, pc_lpt_w, L) \
	AM_RANGE(0x03bc, 0x03bf) AT_DEV8("lpt_0", pc_lpt_r, pc_lpt_w, L) \
	AM_RANGE(0x03e8, 0x03ef) AT_DEV8("ns16450_2", ins8250_r, ins8250_w, L) \
	AM_RANGE(0x03f0, 0x03f7) AT_FN8(at_fdc_r, at_fdc_w, L) \
	AM_RANGE(0x03f8, 0x03ff) AT_DEV8("ns16450_0", ins8250_r, ins8250_w, L)

static ADDRESS_MAP_START(at16_io, ADDRESS_SPACE_IO, 16)
	AM_UNMAP_HIGH
	AT_COMMON_IO(0x03)
	AM_RANGE(0x0060, 0x006f) AT_FN8(at_kbdc8042_r, at_kbdc8042_w, 0x03)
	AM_RANGE(0x01f0, 0x01f7) AT_FN8(at_mfm_0_r, at_mfm_0_w, 0x03)
	AM_RANGE(0x0200, 0x0207) AT_FN8(pc_JOY_r, pc_JOY_w, 0x03)
	AM_RANGE(0x0220, 0x022f) AT_FN8(soundblaster_r, soundblaster_w, 0x03)
	AM_RANGE(0x0320, 0x0323) AM_READWRITE(pc16le_HDC1_r, pc16le_HDC1_w)
	AM_RANGE(0x0324, 0x0327) AM_READWRITE(pc16le_HDC2_r, pc16le_HDC2_w)
	AM_RANGE(0x0388, 0x0389) AT_FN8(at16_388_r, at16_388_w, 0x03)
ADDRESS_MAP_END

#define AT32_IO \
	AM_UNMAP_HIGH \
	AT_COMMON_IO(0x0f) \
	AM_RANGE(0x0320, 0x0323) AM_READWRITE(pc32le_HDC1_r, pc32le_HDC1_w) \
	AM_RANGE(0x0324, 0x0327) AM_READWRITE(pc32le_HDC2_r, pc32le_HDC2_w)

static ADDRESS_MAP_START(at386_io, ADDRESS_SPACE_IO, 32)
	AT32_IO
	AM_RANGE(0x0060, 0x006f) AM_READWRITE(at_kbdc8042_32le_r, at_kbdc8042_32le_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(at586_io, ADDRESS_SPACE_IO, 32)
	AT32_IO
	AM_RANGE(0x0060, 0x006f) AM_READWRITE(at_kbdc8042_32le_r, at_kbdc8042_32le_w)
	AM_RANGE(0x0cf8, 0x0cff) AM_DEVREADWRITE("pcibus", pci_32le_r, pci_32le_w)
ADDRESS_MAP_END

// The MegaPCs have no host ports for the 8042.
static ADDRESS_MAP_START(megapc_io, ADDRESS_SPACE_IO, 32)
	AT32_IO
ADDRESS_MAP_END

static ADDRESS_MAP_START(kbdc8042_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(MCS48_IO_P1, MCS48_IO_P1) AM_READ(at_kbdc8042_p1_r)
	AM_RANGE(MCS48_IO_P2, MCS48_IO_P2) AM_READWRITE(at_kbdc8042_p2_r, at_kbdc8042_p2_w)
	AM_RANGE(MCS48_IO_T0, MCS48_IO_T0) AM_READ(at_kbdc8042_t0_r)
	AM_RANGE(MCS48_IO_T1, MCS48_IO_T1) AM_READ(at_kbdc8042_t1_r)
ADDRESS_MAP_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(at_base_config)
	MCONFIG_DRIVER_DATA(at_state::alloc)
	MCONFIG_MACHINE_START(at_machine_start)
	MCONFIG_MACHINE_RESET(at_machine_reset)
	MCONFIG_NVRAM_HANDLER(mc146818_nvram_handler)

	MCONFIG_CPU_ADD("kbdc8042", i8042_get_info, 12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, kbdc8042_io)

	MCONFIG_DEVICE_ADD("pit8254", PIT8254, 0)
	MCONFIG_DEVICE_CONFIG(at_pit8254_config)
	MCONFIG_DEVICE_ADD("dma8237_1", I8237, 4772726)
	MCONFIG_DEVICE_CONFIG(at_dma8237_1_config)
	MCONFIG_DEVICE_ADD("dma8237_2", I8237, 4772726)
	MCONFIG_DEVICE_CONFIG(at_dma8237_2_config)
	MCONFIG_DEVICE_ADD("pic8259_master", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(at_pic8259_master_config)
	MCONFIG_DEVICE_ADD("pic8259_slave", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(at_pic8259_slave_config)

	MCONFIG_DEVICE_ADD("ns16450_0", NS16450, 0)
	MCONFIG_DEVICE_CONFIG(at_com_interface[0])
	MCONFIG_DEVICE_ADD("ns16450_1", NS16450, 0)
	MCONFIG_DEVICE_CONFIG(at_com_interface[1])
	MCONFIG_DEVICE_ADD("ns16450_2", NS16450, 0)
	MCONFIG_DEVICE_CONFIG(at_com_interface[2])
	MCONFIG_DEVICE_ADD("ns16450_3", NS16450, 0)
	MCONFIG_DEVICE_CONFIG(at_com_interface[3])

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
	MCONFIG_SOUND_ADD("ym3812", SOUND_YM3812, 3579545)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

	MCONFIG_KB_KEYTRONIC_ADD("keyboard", at_keytronic_intf)

	MCONFIG_PC_LPT_ADD("lpt_0", at_lpt_config)
	MCONFIG_PC_LPT_ADD("lpt_1", at_lpt_config)
	MCONFIG_PC_LPT_ADD("lpt_2", at_lpt_config)

	MCONFIG_HARDDISK_ADD("harddisk1")
	MCONFIG_HARDDISK_ADD("harddisk2")
	MCONFIG_HARDDISK_ADD("harddisk3")
	MCONFIG_HARDDISK_ADD("harddisk4")

	MCONFIG_UPD765A_ADD("upd765", pc_fdc_upd765_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", at_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", at_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("1664K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

#define AT_SAA1099(clock) \
	MCONFIG_SOUND_ADD("saa1099.1", SOUND_SAA1099, clock) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50) \
	MCONFIG_SOUND_ADD("saa1099.2", SOUND_SAA1099, clock) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

#define AT_DAC \
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

// The CPU comes first: the common start-up maps the RAM in the first CPU's space.
#define AT_CPU(core, clock, map, io) \
	MCONFIG_CPU_ADD("maincpu", core, clock) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io)

MCONFIG_START(ibm5170_machine_config)
	AT_CPU(i80286_get_info, 6000000, at16_map, at16_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_INCLUDE(at_base_config)
	MCONFIG_INCLUDE(pcvideo_ega)
	AT_SAA1099(8000000)
MCONFIG_END

MCONFIG_START(ibm5170a_machine_config)
	AT_CPU(i80286_get_info, 8000000, at16_map, at16_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_INCLUDE(at_base_config)
	MCONFIG_INCLUDE(pcvideo_ega)
	AT_SAA1099(8000000)
MCONFIG_END

MCONFIG_START(ec1849_machine_config)
	AT_CPU(i80286_get_info, 12000000, at16_map, at16_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_INCLUDE(at_base_config)
	MCONFIG_INCLUDE(pcvideo_ega)
	AT_SAA1099(8000000)
MCONFIG_END

MCONFIG_START(atcga_machine_config)
	AT_CPU(i80286_get_info, 6000000, at16_map, at16_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_INCLUDE(at_base_config)
	MCONFIG_INCLUDE(pcvideo_cga)
MCONFIG_END

// The VGA's screen at 60 Hz with a VBLANK time of 2,500 us.
#define AT_VGA \
	MCONFIG_INCLUDE(pcvideo_vga) \
	MCONFIG_DEVICE_MODIFY("screen") \
	MCONFIG_SCREEN_REFRESH_RATE(60) \
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))

MCONFIG_START(ps2m30_machine_config)
	AT_CPU(i80286_get_info, 12000000, at16_map, at16_io)
	MCONFIG_INCLUDE(at_base_config)
	AT_VGA
	AT_SAA1099(4772720)
MCONFIG_END

MCONFIG_START(atvga_machine_config)
	AT_CPU(i80286_get_info, 12000000, at16_map, at16_io)
	MCONFIG_INCLUDE(at_base_config)
	AT_VGA
	AT_SAA1099(4772720)
	AT_DAC
MCONFIG_END

MCONFIG_START(at386_machine_config)
	AT_CPU(i386_get_info, 12000000, at386_map, at386_io)
	MCONFIG_INCLUDE(at_base_config)
	AT_VGA
	AT_SAA1099(4772720)
	AT_DAC
MCONFIG_END

MCONFIG_START(at486_machine_config)
	AT_CPU(i486_get_info, 25000000, at386_map, at386_io)
	MCONFIG_INCLUDE(at_base_config)
	AT_VGA
	AT_SAA1099(4772720)
	AT_DAC
MCONFIG_END

MCONFIG_START(at586_machine_config)
	AT_CPU(pentium_get_info, 60000000, at586_map, at586_io)
	MCONFIG_INCLUDE(at_base_config)
	AT_VGA
	AT_SAA1099(4772720)
	AT_DAC
	MCONFIG_DEVICE_ADD("i82371ab", I82371AB, 0)
	MCONFIG_DEVICE_ADD("i82439tx", I82439TX, 0)
	MCONFIG_PCI_BUS_ADD("pcibus", at_pci_bus_config)
MCONFIG_END

MCONFIG_START(megapc_machine_config)
	AT_CPU(i386_get_info, 25000000, at386_map, megapc_io)
	MCONFIG_INCLUDE(at_base_config)
	AT_VGA
	AT_SAA1099(4772720)
	AT_DAC
MCONFIG_END

MCONFIG_START(megapcpl_machine_config)
	AT_CPU(i486_get_info, 33000000, at386_map, megapc_io)
	MCONFIG_INCLUDE(at_base_config)
	AT_VGA
	AT_SAA1099(4772720)
	AT_DAC
MCONFIG_END

/* ----- input ports ----- */

// clang-format off
#define AT_GRAPHICS_EGA \
	PORT_MODIFY("DSW0") \
	PORT_DIPNAME(0x30, 0x00, "Graphics adapter") \
	PORT_DIPSETTING(0x00, "EGA/VGA") \
	PORT_DIPSETTING(0x10, "Color 40x25") \
	PORT_DIPSETTING(0x20, "Color 80x25") \
	PORT_DIPSETTING(0x30, "Monochrome")

INPUT_PORTS_START(atcga)
	PORT_INCLUDE(pc_standard_switches)
	AT_GRAPHICS_EGA
	PORT_INCLUDE(kb_keytronic_at)
	PORT_INCLUDE(pcvideo_cga)
INPUT_PORTS_END

INPUT_PORTS_START(atvga)
	PORT_INCLUDE(pc_standard_switches)
	AT_GRAPHICS_EGA
	PORT_MODIFY("IN0")
	PORT_BIT(0xf0, 0, UNUSED)
	PORT_DIPNAME(0x08, 0x08, "VGA 1")
	PORT_DIPSETTING(0x08, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x04, 0x04, "VGA 2")
	PORT_DIPSETTING(0x04, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x02, 0x02, "VGA 3")
	PORT_DIPSETTING(0x02, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x01, 0x00, "VGA 4")
	PORT_DIPSETTING(0x01, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_INCLUDE(kb_keytronic_at)
INPUT_PORTS_END
// clang-format on

/* ----- ROM sets ----- */

// No hash of these images is known here: each file loads with a warning.
// clang-format off
#define AT_KBDC_ROM \
	ROM_REGION(0x800, "kbdc8042", 0) \
	ROM_LOAD("1503033.bin", 0x0000, 0x800, "")

#define AT_EVEN_ODD(even, odd, offset, length, bios) \
	ROMX_LOAD(even, offset, length, "", ROM_SKIP(1) | ROM_BIOS(bios)) \
	ROMX_LOAD(odd, (offset) + 1, length, "", ROM_SKIP(1) | ROM_BIOS(bios))

#define AT_IBM_PALS_PROMS(pal1, pal2, pal3, prom1, prom2) \
	ROM_REGION(0x2000, "pals", 0) \
	ROM_LOAD(pal1, 0x0000, 0x100, "") \
	ROM_LOAD(pal2, 0x0100, 0x100, "") \
	ROM_LOAD(pal3, 0x0200, 0x100, "") \
	ROM_REGION(0x2000, "proms", 0) \
	ROM_LOAD(prom1, 0x0000, 0x20, "") \
	ROM_LOAD(prom2, 0x0020, 0x200, "")

#define AT_IBM_5170_REGIONS \
	AT_KBDC_ROM \
	ROM_REGION(0x8100, "gfx1", 0) \
	ROM_LOAD("cga.chr", 0x0000, 0x1000, "") \
	ROM_REGION(0x50000, "gfx2", ROMREGION_ERASE00) \
	ROM_REGION(0x4000, "user1", 0) \
	ROM_LOAD("6277356.u44", 0x0000, 0x4000, "") \
	AT_IBM_PALS_PROMS("1501824.pal14l4.u87", "1503135.pal14l4.u130", "1503085.pal.u14", \
	                  "1501814.82s123.u115", "55x8041.82s147.u72")

#define AT_WDBIOS ROM_LOAD_OPTIONAL("wdbios.rom", 0xc8000, 0x2000, "")
#define AT_ET4000 ROM_LOAD("et4000.bin", 0xc0000, 0x8000, "")
#define AT_FONT \
	ROM_REGION(0x2000, "gfx1", 0) \
	ROM_LOAD("5788005.u33", 0x0000, 0x2000, "")
#define AT_BIOS64(n, name, desc, file) \
	ROM_SYSTEM_BIOS(n, name, desc) \
	ROMX_LOAD(file, 0xf0000, 0x10000, "", ROM_BIOS((n) + 1))
#define AT_BIOS128(n, name, desc, file) \
	ROM_SYSTEM_BIOS(n, name, desc) \
	ROMX_LOAD(file, 0xe0000, 0x20000, "", ROM_BIOS((n) + 1))
#define AT_BIOS_PAIR(n, name, desc, even, odd) \
	ROM_SYSTEM_BIOS(n, name, desc) \
	AT_EVEN_ODD(even, odd, 0xf0000, 0x8000, (n) + 1)

// The generic 286 board's choices; the VGA board has all but the last.
#define AT_286_BIOSES \
	AT_BIOS_PAIR(0, "at", "PC 286", "at110387.0", "at110387.1") \
	AT_BIOS64(1, "ami211", "AMI 21.1", "ami211.bin") \
	AT_BIOS64(2, "ami206", "AMI C 206.1", "amic206.bin") \
	AT_BIOS_PAIR(3, "amic21", "AMI C 21.1", "amic21-2.bin", "amic21-1.bin") \
	AT_BIOS64(4, "amicg", "AMI CG", "amicg.1") \
	AT_BIOS_PAIR(5, "ami101", "AMI HT 101.1", "amiht-l.bin", "amiht-h.bin") \
	AT_BIOS_PAIR(6, "ami121", "AMI HT 12.1", "ami2od86.bin", "ami2ev86.bin") \
	AT_BIOS_PAIR(7, "ami122", "AMI HT 12.2", "ami2od89.bin", "ami2ev89.bin") \
	AT_BIOS_PAIR(8, "ami123", "AMI HT 12.3", "ht12l.bin", "ht12h.bin") \
	AT_BIOS64(9, "ami181", "AMI HT 18.1", "ht18.bin") \
	AT_BIOS64(10, "amiht21", "AMI HT 21.1", "ht21e.bin") \
	AT_BIOS_PAIR(11, "amip1", "AMI P.1", "poisk-l.bin", "poisk-h.bin")

// Two BIOS choices, each an even/odd pair of 32 KiB at 0xF0000.
#define AT_IBM_5170_ROMS(name1, desc1, even1, odd1, name2, desc2, even2, odd2) \
	ROM_REGION(0x100000, "maincpu", 0) \
	ROM_SYSTEM_BIOS(0, name1, desc1) \
	AT_EVEN_ODD(even1, odd1, 0xf0000, 0x8000, 1) \
	ROM_SYSTEM_BIOS(1, name2, desc2) \
	AT_EVEN_ODD(even2, odd2, 0xf0000, 0x8000, 2) \
	AT_IBM_5170_REGIONS

ROM_START(ibm5170)
	AT_IBM_5170_ROMS("rev1", "IBM PC/AT 5170 01/10/84", "6181028.u27", "6181029.u47",
	                 "rev2", "IBM PC/AT 5170 06/10/85", "6480090.u27", "6480091.u47")
ROM_END

ROM_START(ibm5170a)
	AT_IBM_5170_ROMS("rev3", "IBM PC/AT 5170 11/15/85", "61x9266.u27", "61x9265.u47",
	                 "3270at", "IBM 3270 PC/AT 5281 11/15/85", "62x0820.u27", "62x0821.u47")
ROM_END

ROM_START(ibm5162)
	ROM_REGION16_LE(0x1000000, "maincpu", 0)
	AT_WDBIOS
	ROMX_LOAD("78x7460.u34", 0xf0000, 0x8000, "", ROM_SKIP(1))
	ROMX_LOAD("78x7461.u35", 0xf0001, 0x8000, "", ROM_SKIP(1))
	AT_KBDC_ROM
	AT_FONT
	AT_IBM_PALS_PROMS("59x7599.pal20l8.u27", "1503135.pal14l4.u81", "1503085.pal.u14",
	                  "1501814.82s123.u72", "68x7594.82s147.u90")
ROM_END

ROM_START(i8530286)
	ROM_REGION(0x1000000, "maincpu", 0)
	AT_ET4000
	AT_WDBIOS
	ROMX_LOAD("ps2m30.0", 0xe0000, 0x10000, "", ROM_SKIP(1))
	ROM_RELOAD(0xfe0000, 0x10000)
	ROMX_LOAD("ps2m30.1", 0xe0001, 0x10000, "", ROM_SKIP(1))
	ROM_RELOAD(0xfe0001, 0x10000)
	AT_KBDC_ROM
ROM_END

ROM_START(ec1849)
	ROM_REGION16_LE(0x1000000, "maincpu", 0)
	AT_WDBIOS
	ROMX_LOAD("cpu-card_27c256_015.rom", 0xf0000, 0x8000, "", ROM_SKIP(1))
	ROMX_LOAD("cpu-card_27c256_016.rom", 0xf0001, 0x8000, "", ROM_SKIP(1))
	ROMX_LOAD("video-card_573rf6( 2764)_040.rom", 0xc0001, 0x2000, "", ROM_SKIP(1))
	ROMX_LOAD("video-card_573rf6( 2764)_041.rom", 0xc0000, 0x2000, "", ROM_SKIP(1))
	AT_KBDC_ROM
	ROM_REGION(0x8100, "gfx1", 0)
	ROM_LOAD("cga.chr", 0x0000, 0x1000, "")
	ROM_REGION(0x50000, "gfx2", ROMREGION_ERASE00)
ROM_END

ROM_START(at)
	ROM_REGION(0x1000000, "maincpu", 0)
	AT_WDBIOS
	AT_286_BIOSES
	AT_BIOS_PAIR(12, "aw201", "Award 201", "83201-5l.bin", "83201-5h.bin")
	AT_KBDC_ROM
	AT_FONT
	ROM_REGION(0x50000, "gfx2", ROMREGION_ERASE00)
ROM_END

ROM_START(neat)
	ROM_REGION(0x1000000, "maincpu", 0)
	AT_WDBIOS
	ROMX_LOAD("at030389.0", 0xf0000, 0x8000, "", ROM_SKIP(1))
	ROMX_LOAD("at030389.1", 0xf0001, 0x8000, "", ROM_SKIP(1))
	AT_KBDC_ROM
	AT_FONT
ROM_END

ROM_START(atvga)
	ROM_REGION(0x1000000, "maincpu", 0)
	AT_ET4000
	AT_WDBIOS
	AT_286_BIOSES
	AT_KBDC_ROM
ROM_END

ROM_START(at386)
	ROM_REGION(0x1000000, "maincpu", 0)
	AT_ET4000
	AT_WDBIOS
	AT_BIOS64(0, "at386", "unknown 386", "at386.bin")
	AT_BIOS_PAIR(1, "neatsx", "NEATsx 386sx", "012l-u25.bin", "012h-u24.bin")
	AT_KBDC_ROM
ROM_END

// Which images are 128 KiB is not recorded: the Award images (.awd) are
// taken as 128 KiB at 0xE0000, the others as 64 KiB at 0xF0000.
ROM_START(at486)
	ROM_REGION(0x1000000, "maincpu", 0)
	AT_ET4000
	AT_WDBIOS
	AT_BIOS64(0, "at486", "PC/AT 486", "at486.bin")
	AT_BIOS64(1, "mg48602", "UMC MG-48602", "mg48602.bin")
	AT_BIOS64(2, "ft01232", "Free Tech 01-232", "ft01232.bin")
	AT_BIOS64(3, "ficy2k", "FIC 486 3.276GN1", "3276gn1.bin")
	AT_BIOS64(4, "ficgac2", "FIC 486-GAC-2", "att409be.bin")
	AT_BIOS128(5, "ficgacv", "FIC 486-GAC-V 3.27GN1", "327gn1.awd")
	AT_BIOS64(6, "ficgiovp", "FIC 486-GIO-VP 3.15GN", "giovp315.rom")
	AT_BIOS128(7, "ficgiovt", "FIC 486-GIO-VT 3.06G", "306gcd00.awd")
	AT_BIOS128(8, "ficgiovt2_326", "FIC 486-GIO-VT2 3.26G", "326g1c00.awd")
	AT_BIOS64(9, "ficgiovt2_3276", "FIC 486-GIO-VT2 3.276", "32760000.bin")
	AT_BIOS64(10, "ficgvt2", "FIC 486-GVT-2 3.07G", "3073.bin")
	AT_BIOS128(11, "ficgpak2", "FIC 486-PAK-2 5.15S", "515sbd8a.awd")
	AT_BIOS128(12, "ficpio2c7", "FIC 486-PIO-2 1.15C701", "115c701.awd")
	AT_BIOS128(13, "ficpio2b7", "FIC 486-PIO-2 1.15B701", "115b701.awd")
	AT_BIOS128(14, "ficpio2c1", "FIC 486-PIO-2 1.15C101", "115c101.awd")
	AT_BIOS128(15, "ficpio2b1", "FIC 486-PIO-2 1.15B101", "115b101.awd")
	AT_BIOS128(16, "ficpio3g7", "FIC 486-PIO-3 1.15G705", "115g705.awd")
	AT_BIOS128(17, "ficpio3g1", "FIC 486-PIO-3 1.15G105", "115g105.awd")
	AT_BIOS64(18, "ficpos", "FIC 486-POS", "116di6b7.bin")
	AT_BIOS128(19, "ficpvt", "FIC 486-PVT 5.15", "5150eef3.awd")
	AT_BIOS128(20, "ficpvtio", "FIC 486-PVT-IO 5.162W2", "5162cf37.awd")
	AT_BIOS128(21, "ficvipio426", "FIC 486-VIP-IO 4.26GN2", "426gn2.awd")
	AT_BIOS128(22, "ficvipio427", "FIC 486-VIP-IO 4.27GN2A", "427gn2a.awd")
	AT_BIOS128(23, "ficvipio2", "FIC 486-VIP-IO2", "1164g701.awd")
	AT_KBDC_ROM
ROM_END

#define AT_PCI_ROMS \
	ROM_REGION16_LE(0x40000, "user1", 0) \
	ROM_LOAD("et4000.bin", 0x00000, 0x8000, "") \
	ROM_LOAD_OPTIONAL("wdbios.rom", 0x08000, 0x2000, "")
#define AT_PCI_BIOS(n, name, desc, file) \
	ROM_SYSTEM_BIOS(n, name, desc) \
	ROMX_LOAD(file, 0x20000, 0x20000, "", ROM_BIOS((n) + 1))

ROM_START(at586)
	AT_PCI_ROMS
	AT_PCI_BIOS(0, "sptx", "SP-586TX", "sp586tx.bin")
	AT_PCI_BIOS(1, "unisys", "Unisys 586", "at586.bin")
	AT_KBDC_ROM
ROM_END

ROM_START(ficvt503)
	AT_PCI_ROMS
	AT_PCI_BIOS(0, "109gi13", "1.09GI13", "109gi13.bin")
	AT_PCI_BIOS(1, "109gi14", "1.09GI14", "109gi14.awd")
	AT_PCI_BIOS(2, "109gi15", "1.09GI15", "109gi15.awd")
	AT_PCI_BIOS(3, "109gi16", "1.09GI16", "109gi16.bin")
	AT_PCI_BIOS(4, "115gk140", "1.15GK140", "115gk140.awd")
	AT_KBDC_ROM
ROM_END

// The BIOS as an even/odd pair of 64 KiB at 0xE0000.
#define AT_AMSTRAD_ROMS(even, odd) \
	ROM_REGION(0x1000000, "maincpu", 0) \
	AT_ET4000 \
	AT_WDBIOS \
	ROMX_LOAD(even, 0xe0000, 0x10000, "", ROM_SKIP(1)) \
	ROMX_LOAD(odd, 0xe0001, 0x10000, "", ROM_SKIP(1)) \
	AT_KBDC_ROM

ROM_START(megapc)
	AT_AMSTRAD_ROMS("41651-bios lo.u18", "211253-bios hi.u19")
ROM_END

ROM_START(megapcpl)
	AT_AMSTRAD_ROMS("41652.u18", "486slc.u19")
ROM_END
// clang-format on

/* ----- system records ----- */

#define AT_DRIVER(name, parent, desc, year, maker, config, ports, init) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/at.cpp", parent, #name, desc, year, maker, config, \
		                                INPUT_PORTS_NAME(ports), init, ROM_NAME(name), nullptr, 0x8 };

// clang-format off
AT_DRIVER(ibm5170, "0", "IBM PC/AT 5170", "1984", "International Business Machines", ibm5170_machine_config, atcga, ibm5170_driver_init)
AT_DRIVER(ibm5170a, "ibm5170", "IBM PC/AT 5170 8MHz", "1985", "International Business Machines", ibm5170a_machine_config, atcga, ibm5170_driver_init)
AT_DRIVER(ibm5162, "ibm5170", "IBM PC/XT-286 5162", "1985", "International Business Machines", atcga_machine_config, atcga, atcga_driver_init)
AT_DRIVER(i8530286, "ibm5170", "IBM PS2 Model 30 286", "1988", "International Business Machines", ps2m30_machine_config, atvga, ps2m30_driver_init)
AT_DRIVER(ec1849, "ibm5170", "EC-1849", "1993", "<unknown>", ec1849_machine_config, atcga, atcga_driver_init)
AT_DRIVER(at, "ibm5170", "PC/AT (CGA, MF2 Keyboard)", "1987", "<unknown>", atcga_machine_config, atcga, atcga_driver_init)
AT_DRIVER(neat, "ibm5170", "NEAT (CGA, MF2 Keyboard)", "1989", "<unknown>", atcga_machine_config, atcga, atcga_driver_init)
AT_DRIVER(atvga, "ibm5170", "PC/AT (VGA, MF2 Keyboard)", "1987", "<unknown>", atvga_machine_config, atvga, atvga_driver_init)
AT_DRIVER(at386, "ibm5170", "PC/AT 386 (VGA, MF2 Keyboard)", "1988", "MITAC INC", at386_machine_config, atvga, at386_driver_init)
AT_DRIVER(at486, "ibm5170", "PC/AT 486 (VGA, MF2 Keyboard)", "1990", "<unknown>", at486_machine_config, atvga, at386_driver_init)
AT_DRIVER(at586, "ibm5170", "PC/AT 586 (VGA, MF2 Keyboard)", "1990", "<unknown>", at586_machine_config, atvga, at386_driver_init)
AT_DRIVER(ficvt503, "ibm5170", "VT-503", "1997", "FIC", at586_machine_config, atvga, at386_driver_init)
AT_DRIVER(megapc, "ibm5170", "MegaPC", "199?", "Amstrad plc", megapc_machine_config, atvga, at386_driver_init)
AT_DRIVER(megapcpl, "ibm5170", "MegaPC Plus", "199?", "Amstrad plc", megapcpl_machine_config, atvga, at386_driver_init)
// clang-format on
