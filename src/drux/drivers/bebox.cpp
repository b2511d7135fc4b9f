// bebox.cpp - the BeBox Dual603-66 and Dual603-133: two PowerPC 603s on one
// 64-bit big-endian bus with PC peripherals behind it.
//
//   7FFFF0F0  CPU 1 interrupt mask   7FFFF1F0  CPU 2 interrupt mask
//   7FFFF2F0  interrupt sources      7FFFF3F0  cross-processor register
//   7FFFF4F0  CPU 2 reset            BFFFFFF0  interrupt acknowledge
//   80000000  PC I/O (DMA, PICs, PIT, 8042, clock, page registers, IDE,
//             UARTs, VGA, floppy, PCI configuration at CF8)
//   C00A0000  VGA memory window      C1000000  frame buffer
//   FFF00000  boot block             FFF04000  flash
//
// An 8-bit register set behind a 64-bit handler is lane split: lane n (bits
// 63-56 for lane 0) of unit u is register 8u + n, only accessed lanes reach
// the register and the others read 0.
//
// Its files:
//   machine  src/drux/machine/bebox.cpp (interrupts, processor control, glue)
//   tests    tests/drux/drivers/test_bebox.cpp
#include "drux/machine/bebox.h"

#include "drux/devices/chd_cd.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/harddriv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/pckeybrd.h"
#include "drux/machine/idectrl.h"
#include "drux/machine/ins8250.h"
#include "drux/machine/pc_fdc.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/powerpc/ppcdrc.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/i8237.h"
#include "emu/machine/intelflash.h"
#include "emu/machine/kbdc8042.h"
#include "emu/machine/mc146818.h"
#include "emu/machine/mpc105.h"
#include "emu/machine/pcibus.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/3812intf.h"
#include "emu/video.h"
#include "emu/video/cirrus.h"
#include "emu/video/pc_vga.h"

// clang-format off
#define BEBOX_COMMON_MAP \
	AM_RANGE(0x7ffff0f0, 0x7ffff0f7) AM_READWRITE(bebox_cpu0_imask_r, bebox_cpu0_imask_w) \
	AM_RANGE(0x7ffff1f0, 0x7ffff1f7) AM_READWRITE(bebox_cpu1_imask_r, bebox_cpu1_imask_w) \
	AM_RANGE(0x7ffff2f0, 0x7ffff2f7) AM_READ(bebox_interrupt_sources_r) \
	AM_RANGE(0x7ffff3f0, 0x7ffff3f7) AM_READWRITE(bebox_crossproc_interrupts_r, bebox_crossproc_interrupts_w) \
	AM_RANGE(0x7ffff4f0, 0x7ffff4f7) AM_WRITE(bebox_processor_resets_w) \
	AM_RANGE(0x80000000, 0x8000001f) AM_DEVREADWRITE_BITS("dma8237_1", i8237_r, i8237_w, 8, 0xff) \
	AM_RANGE(0x80000020, 0x8000003f) AM_DEVREADWRITE_BITS("pic8259_master", pic8259_r, pic8259_w, 8, 0xff) \
	AM_RANGE(0x80000040, 0x8000005f) AM_DEVREADWRITE_BITS("pit8254", pit8253_r, pit8253_w, 8, 0xff) \
	AM_RANGE(0x80000060, 0x8000006f) AM_READWRITE(kbdc8042_64be_r, kbdc8042_64be_w) \
	AM_RANGE(0x80000070, 0x8000007f) AM_READWRITE(mc146818_port64be_r, mc146818_port64be_w) \
	AM_RANGE(0x80000080, 0x8000009f) AM_READWRITE(bebox_page_r, bebox_page_w) \
	AM_RANGE(0x800000a0, 0x800000bf) AM_DEVREADWRITE_BITS("pic8259_slave", pic8259_r, pic8259_w, 8, 0xff) \
	AM_RANGE(0x800000c0, 0x800000df) AM_DEVREADWRITE("dma8237_2", bebox_dma8237_1_r, bebox_dma8237_1_w) \
	AM_RANGE(0x800001f0, 0x800001f7) AM_READWRITE(bebox_800001F0_r, bebox_800001F0_w) \
	AM_RANGE(0x800002f8, 0x800002ff) AM_DEVREADWRITE_BITS("ns16550_1", ins8250_r, ins8250_w, 8, 0xff) \
	AM_RANGE(0x80000380, 0x80000387) AM_DEVREADWRITE_BITS("ns16550_2", ins8250_r, ins8250_w, 8, 0xff) \
	AM_RANGE(0x80000388, 0x8000038f) AM_DEVREADWRITE_BITS("ns16550_3", ins8250_r, ins8250_w, 8, 0xff) \
	AM_RANGE(0x800003f0, 0x800003f7) AM_READWRITE(bebox_800003F0_r, bebox_800003F0_w) \
	AM_RANGE(0x800003f8, 0x800003ff) AM_DEVREADWRITE_BITS("ns16550_0", ins8250_r, ins8250_w, 8, 0xff) \
	AM_RANGE(0x80000480, 0x8000048f) AM_READWRITE(bebox_80000480_r, bebox_80000480_w) \
	AM_RANGE(0x80000cf8, 0x80000cff) AM_DEVREADWRITE("pcibus", pci_64be_r, pci_64be_w) \
	AM_RANGE(0x800042e8, 0x800042ef) AM_WRITE(cirrus_64be_42E8_w) \
	AM_RANGE(0xbffffff0, 0xbfffffff) AM_READ(bebox_interrupt_ack_r) \
	AM_RANGE(0xfff00000, 0xfff03fff) AM_READ_BANK("bank2") \
	AM_RANGE(0xfff04000, 0xffffffff) AM_READWRITE(bebox_flash_r, bebox_flash_w)

// CPU 1 uses the common list as it stands, so its accesses to 80000CF8 reach the PCI bus device.
// CPU 2's map below puts its own handlers for that address ahead of the same list. An entry added
// to BEBOX_COMMON_MAP therefore appears on both processors, while one meant for a single CPU
// belongs in that CPU's map, before the macro if it has to override a shared range. As an example
// of the lane split, a byte access to 80000021 is lane 1 of unit 0 and selects register 1 of the
// master PIC.
static ADDRESS_MAP_START(bebox_mem, ADDRESS_SPACE_PROGRAM, 64)
	BEBOX_COMMON_MAP
ADDRESS_MAP_END

// the first entry for an address wins
static ADDRESS_MAP_START(bebox_slave_mem, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x80000cf8, 0x80000cff) AM_READWRITE(bb_slave_64be_r, bb_slave_64be_w)
	BEBOX_COMMON_MAP
ADDRESS_MAP_END
// clang-format on

/* ----- configuration ----- */

static const pit8253_config bebox_pit8254_config = { {
	{ 1193180, DEVCB_NULL, DEVCB_DEVICE_LINE("pic8259_master", pic8259_ir0_w) },
	{ 1193180, DEVCB_NULL, DEVCB_NULL },
	{ 1193180, DEVCB_NULL, DEVCB_NULL },
} };

// Memory cycles of this controller run through handlers bound to ppc1's program space, whichever
// CPU programmed the transfer. Of the four channels only channel 2 has data callbacks, and they
// serve the floppy controller; the other three have no device to read from or write to. All four
// acknowledge lines are still reported, each to its own handler, so that the machine code can tell
// which channel is being served. The position inside each brace group is the channel number, so
// the entries must not be reordered.
static const i8237_interface bebox_dma8237_1_config = {
	DEVCB_LINE(bebox_dma_hrq_changed),
	DEVCB_LINE(bebox_dma8237_out_eop),
	DEVCB_MEMORY_HANDLER("ppc1", ADDRESS_SPACE_PROGRAM, bebox_dma_read_byte),
	DEVCB_MEMORY_HANDLER("ppc1", ADDRESS_SPACE_PROGRAM, bebox_dma_write_byte),
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(bebox_dma8237_fdc_dack_r), DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(bebox_dma8237_fdc_dack_w), DEVCB_NULL },
	{ DEVCB_LINE(bebox_dack0_w), DEVCB_LINE(bebox_dack1_w), DEVCB_LINE(bebox_dack2_w), DEVCB_LINE(bebox_dack3_w) },
};

// The second controller is present for its registers, which the map places at 800000C0, but no
// request, memory, data or acknowledge callback is connected, so a channel programmed here moves
// no data. Mind the numbering: this config belongs to the tag dma8237_2, while the register
// handlers that the map attaches to that tag are called bebox_dma8237_1_r and bebox_dma8237_1_w.
static const i8237_interface bebox_dma8237_2_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
};

// The master's output goes to a machine handler and not straight to a CPU input, because two
// processors with separate interrupt masks share this one PIC pair. Timer channel 0 drives the
// master's input 0.
static const pic8259_interface bebox_pic8259_master_config = { DEVCB_LINE(bebox_pic8259_master_set_int_line) };
// The slave is cascaded into input 2 of the master, as in a PC. A request on the slave therefore
// reaches the processors by way of the master's output, and it stays blocked while the master
// masks its input 2.
static const pic8259_interface bebox_pic8259_slave_config = { DEVCB_DEVICE_LINE("pic8259_master", pic8259_ir2_w) };

// Shared by ns16550_0, ns16550_1 and ns16550_2. With no callbacks set, these UARTs answer register
// accesses but pass neither interrupts nor transmitted bytes on to the rest of the machine.
static const ins8250_interface bebox_uart_inteface_0 = { 0, nullptr, nullptr, nullptr, nullptr };
// For ns16550_3, the UART at 80000388, which is the one whose transmitted bytes and handshake
// lines are handed to machine code. The tag numbers do not follow the addresses: 0 is at 3F8, 1 at
// 2F8, 2 at 380 and 3 at 388.
static const ins8250_interface bebox_uart_inteface_3 = { 0, nullptr, bebox_uart_transmit, bebox_uart_handshake, nullptr };

// The string is a device tag and has to match the hard disk added in the machine configuration,
// since the controller is tied to its disk by that name.
static const ide_config bebox_ide_config = { bebox_ide_interrupt, "harddisk1" };

// The entries carry no device number, so their place in the list sets it: the MPC105 bridge comes
// first as device 0 and the Cirrus display chip follows as device 1. Swapping them would change
// where software finds each during configuration cycles.
static const pci_bus_config bebox_pci_config = {
	0,
	{ { nullptr, mpc105_pci_read, mpc105_pci_write }, { nullptr, cirrus_pci_read, cirrus_pci_write } },
};

// clang-format off
static const floppy_format bebox_floppy_formats[] = {
	FLOPPY_OPTION_PC_DSK
	FLOPPY_OPTIONS_DEFAULT_LIST };
// clang-format on

static const floppy_config bebox_floppy_config =
{
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, bebox_floppy_formats, 0
};

// Order matters in this list. DEVICE_MODIFY changes a device that already exists, so the screen
// can be adjusted only after pcvideo_vga has been included. The quantum limits how far one CPU
// runs ahead of the other before they are brought level, which matters because they signal each
// other through shared registers. The vertical blank is 2500 microseconds, or 2.5 ms of a 16.7 ms
// frame at 60 Hz. Tags such as ppc1, pic8259_master and pcibus are looked up by the maps and
// configs above, so a renamed device must be renamed there too.
MCONFIG_START(bebox_machine_config)
	MCONFIG_CPU_ADD("ppc1", ppcdrc_get_info_603, 66000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bebox_mem)
	MCONFIG_CPU_ADD("ppc2", ppcdrc_get_info_603, 66000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bebox_slave_mem)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_DEVICE_ADD("pit8254", PIT8254, 0)
	MCONFIG_DEVICE_CONFIG(bebox_pit8254_config)
	MCONFIG_DEVICE_ADD("dma8237_1", I8237, 4772726)
	MCONFIG_DEVICE_CONFIG(bebox_dma8237_1_config)
	MCONFIG_DEVICE_ADD("dma8237_2", I8237, 4772726)
	MCONFIG_DEVICE_CONFIG(bebox_dma8237_2_config)
	MCONFIG_DEVICE_ADD("pic8259_master", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(bebox_pic8259_master_config)
	MCONFIG_DEVICE_ADD("pic8259_slave", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(bebox_pic8259_slave_config)
	MCONFIG_NS16550_ADD("ns16550_0", bebox_uart_inteface_0)
	MCONFIG_NS16550_ADD("ns16550_1", bebox_uart_inteface_0)
	MCONFIG_NS16550_ADD("ns16550_2", bebox_uart_inteface_0)
	MCONFIG_NS16550_ADD("ns16550_3", bebox_uart_inteface_3)
	MCONFIG_IDE_CONTROLLER_ADD("ide", bebox_ide_config)

	MCONFIG_MACHINE_START(bebox_machine_start)
	MCONFIG_MACHINE_RESET(bebox_machine_reset)

	MCONFIG_INCLUDE(pcvideo_vga)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ym3812", SOUND_YM3812, 3579545)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_NVRAM_HANDLER(bebox_nvram_handler)

	MCONFIG_CDROM_ADD("cdrom")
	MCONFIG_HARDDISK_ADD("harddisk1")
	MCONFIG_PCI_BUS_ADD("pcibus", bebox_pci_config)

	MCONFIG_UPD765A_ADD("smc37c78", pc_fdc_upd765_ready_1drive_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", bebox_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("32M")
	MCONFIG_RAM_EXTRA_OPTIONS("8M,16M")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(bebox2_machine_config)
	MCONFIG_INCLUDE(bebox_machine_config)
	MCONFIG_DEVICE_MODIFY("ppc1")
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, core_info), static_cast<cpu_get_info_func>(ppcdrc_get_info_603e))
	MCONFIG_DEVICE_CLOCK(133000000)
	MCONFIG_DEVICE_MODIFY("ppc2")
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, core_info), static_cast<cpu_get_info_func>(ppcdrc_get_info_603e))
	MCONFIG_DEVICE_CLOCK(133000000)
MCONFIG_END

INPUT_PORTS_START(bebox)
	PORT_INCLUDE(pc_keyboard)
INPUT_PORTS_END

// clang-format off
ROM_START(bebox)
	ROM_REGION(0x00200000, "user1", ROMREGION_64BIT | ROMREGION_BE)
	ROM_LOAD("bootmain.rom", 0x000000, 0x20000, NO_DUMP)
	ROM_REGION(0x4000, "user2", ROMREGION_64BIT | ROMREGION_BE)
	ROM_LOAD("bootnub.rom", 0x000000, 0x4000, NO_DUMP)
ROM_END

ROM_START(bebox2)
	ROM_REGION(0x00200000, "user1", ROMREGION_64BIT | ROMREGION_BE)
	ROM_LOAD("bootmain.rom", 0x000000, 0x20000, NO_DUMP)
	ROM_REGION(0x4000, "user2", ROMREGION_64BIT | ROMREGION_BE)
	ROM_LOAD("bootnub.rom", 0x000000, 0x4000, NO_DUMP)
ROM_END
// clang-format on

extern const game_driver driver_bebox;
// The second field names the parent set, and "0" means there is none.
const game_driver driver_bebox = { "src/drux/drivers/bebox.cpp", "0", "bebox", "BeBox Dual603-66", "1995", "Be Incorporated",
	                               bebox_machine_config, INPUT_PORTS_NAME(bebox), bebox_driver_init,
	                               ROM_NAME(bebox), nullptr, GAME_NOT_WORKING };
// A const object at namespace scope has internal linkage in C++. The extern declaration ahead of
// the definition gives it external linkage, so a driver list in another source file can refer to
// it.
extern const game_driver driver_bebox2;
// A clone of bebox with the same inputs and init function. Its configuration includes the first
// machine's and then changes just the CPU core, to the 603e, and the clock of both processors, so
// a device added to the 66 MHz model appears here as well.
const game_driver driver_bebox2 = { "src/drux/drivers/bebox.cpp", "bebox", "bebox2", "BeBox Dual603-133", "1996",
	                                "Be Incorporated", bebox2_machine_config, INPUT_PORTS_NAME(bebox), bebox_driver_init,
	                                ROM_NAME(bebox2), nullptr, GAME_NOT_WORKING };
