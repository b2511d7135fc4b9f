// pc.cpp - the IBM PC family on the 8088: the PC 5150, the XT 5160 and the
// generic CGA PC. One 8259, 8253, 8237 with page registers and 8255, four
// 8250s, three parallel ports, a uPD765 behind the floppy glue, the speaker,
// a YM3812 at 0x388 and two SAA1099s that no port reaches.
//
// Its files:
//   glue    src/drux/machine/pc.cpp, src/drux/machine/pcshare.cpp (keyboard latch)
//   state   src/drux/drivers/pc.h
//   video   src/drux/video/pc_cga.cpp (pc_video.cpp, pc_mda.cpp on pcmda and pcherc)
//   tests   tests/drux/drivers/test_pc_core.cpp
//   the compatibles' records at the end, tests in test_pc_records.cpp
#include "drux/drivers/pc.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/harddriv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/europc.h"
#include "drux/machine/ibmpc.h"
#include "drux/machine/amstr_pc.h"
#include "drux/machine/ins8250.h"
#include "drux/machine/kb_keytro.h"
#include "drux/machine/pc_fdc.h"
#include "drux/machine/pc_hdc.h"
#include "drux/machine/pc_joy.h"
#include "drux/machine/pc_lpt.h"
#include "drux/machine/pc_mouse.h"
#include "drux/machine/pc_turbo.h"
#include "drux/machine/pckeybrd.h"
#include "drux/machine/pcjr.h"
#include "drux/machine/tandy1t.h"
#include "drux/machine/upd765.h"
#include "drux/video/pc1512.h"
#include "drux/video/pc_aga.h"
#include "drux/video/pc_cga.h"
#include "drux/video/pc_ega.h"
#include "drux/video/pc_mda.h"
#include "drux/video/pc_t1t.h"
#include "drux/video/pc_video.h"
#include "drux/softlist.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpu/nec/nec.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine/i8237.h"
#include "emu/machine/mc146818.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/machine/ppi8255.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/3812intf.h"
#include "emu/sound/saa1099.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"
#include "emu/video/pc_vga.h"

/* ----- chip records ----- */

static const i8237_interface pc_dma8237_config = {
	DEVCB_LINE(pc_dma_hrq_w),
	DEVCB_LINE(pc_dma_eop_w),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, pc_dma_mem_r),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, pc_dma_mem_w),
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(pc_dma_fdc_r), DEVCB_HANDLER(pc_dma_hdc_r) },
	{ DEVCB_HANDLER(pc_dma_dack0_w), DEVCB_NULL, DEVCB_HANDLER(pc_dma_fdc_w), DEVCB_HANDLER(pc_dma_hdc_w) },
	{ DEVCB_LINE(pc_dack0_line_w), DEVCB_LINE(pc_dack1_line_w), DEVCB_LINE(pc_dack2_line_w),
	  DEVCB_LINE(pc_dack3_line_w) },
};

// The keyboard's clock and data outputs are I/O writes of "maincpu".
static void pc_keytronic_clock_w(const address_space *space, uint32_t offset, uint8_t data)
{
	// The keyboard's callback type passes a const space while pc_kbd_clock_w takes a mutable one,
	// so the qualifier is cast away here. Offset and data go through unchanged. This wrapper and
	// the next one exist only to join the two signatures; neither keeps any state.
	pc_kbd_clock_w(const_cast<address_space *>(space), offset, data);
}

// The data line's counterpart to the clock wrapper. The two stay separate because the interface
// record has one callback for each line, clock first and data second. Swapping them there would
// still compile, since both have the same type.
static void pc_keytronic_data_w(const address_space *space, uint32_t offset, uint8_t data)
{
	pc_kbd_data_w(const_cast<address_space *>(space), offset, data);
}

// Both outputs resolve to the I/O space of the device tagged "maincpu", so each configuration with
// this keyboard needs a CPU under that tag. pc_base_config adds the keyboard for every machine
// here. Configurations that use the shared PC keyboard remove it again, and so does the PCjr, and
// this record then has no device.
static const kb_keytronic_interface pc_keytronic_interface = {
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_IO, pc_keytronic_clock_w),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_IO, pc_keytronic_data_w)
};

// Each row is a counter: its clock, its gate input, which is unconnected here, and its output. The
// clock is a quarter of the 4772726 Hz CPU clock, 1193181.5, without its fraction. Counter 0
// requests interrupt 0 at the 8259; with the full count of 65536 that is about 18.2 times a
// second. Counters 1 and 2 report to the shared PC glue code. The PCjr puts its own record in
// place of this one.
static const pit8253_config pc_pit8253_config = { {
	{ 1193181, DEVCB_NULL, DEVCB_DEVICE_LINE("pic8259", pic8259_ir0_w) },
	{ 1193181, DEVCB_NULL, DEVCB_LINE(pc_pit_out1_w) },
	{ 1193181, DEVCB_NULL, DEVCB_LINE(pc_pit_out2_w) },
} };

// The 8259's interrupt output goes to pc_pic_int_w rather than straight to a CPU line, so the glue
// code sees each change. The machines built on pc_base_config keep this record, except the PCjr,
// which replaces it with pcjr_pic8259_config.
static const pic8259_interface pc_pic8259_config = { DEVCB_LINE(pc_pic_int_w) };

// The first row holds the read handlers of ports A, B and C, the second their write handlers. Only
// port B has a real write handler; writes to A and C go to the do-nothing one. pc_base_config
// installs the XT record first, so ibm5150_machine_config has to modify "ppi8255" after including
// the base. Before it, there would be no such device to modify.
static const ppi8255_interface pc5150_ppi8255_interface = {
	DEVCB_HANDLER(pc5150_ppi_porta_r), DEVCB_HANDLER(pc_ppi_ff_r), DEVCB_HANDLER(pc5150_ppi_portc_r),
	DEVCB_HANDLER(pc_ppi_nop_w),       DEVCB_HANDLER(pc5150_ppi_portb_w), DEVCB_HANDLER(pc_ppi_nop_w),
};

// The default in pc_base_config, so a machine that does not modify "ppi8255" gets the XT
// behaviour. It differs from the 5150's record in the reads of ports A and C and in the write of
// port B. The later record for the shared keyboard reuses this port C handler and changes only A
// and B, so a change to pc_xt_ppi_portc_r reaches those machines as well.
static const ppi8255_interface pc_xt_ppi8255_interface = {
	DEVCB_HANDLER(pc_xt_ppi_porta_r), DEVCB_HANDLER(pc_ppi_ff_r), DEVCB_HANDLER(pc_xt_ppi_portc_r),
	DEVCB_HANDLER(pc_ppi_nop_w),      DEVCB_HANDLER(pc_xt_ppi_portb_w), DEVCB_HANDLER(pc_ppi_nop_w),
};

// Entry n belongs to the device "ins8250_n", and the I/O maps place entries 0 to 3 at 0x3f8,
// 0x2f8, 0x3e8 and 0x2e8. Entries 0 and 2 share interrupt 4, and entries 1 and 3 share interrupt
// 3. The handshake handlers are separate, so each port can have its own attached device. The clock
// gives round rates: 1843200 / 16 / 12 is 9600 baud. Machines with two serial ports remove
// "ins8250_2" and "ins8250_3".
static const ins8250_interface ibm5150_com_interface[4] = {
	{ 1843200, pc_com_irq4_w, nullptr, pc_com1_handshake_w, nullptr },
	{ 1843200, pc_com_irq3_w, nullptr, pc_com2_handshake_w, nullptr },
	{ 1843200, pc_com_irq4_w, nullptr, pc_com3_handshake_w, nullptr },
	{ 1843200, pc_com_irq3_w, nullptr, pc_com4_handshake_w, nullptr },
};

static const pc_lpt_interface pc_lpt_config = { DEVCB_CPU_INPUT_LINE("maincpu", 0) };

// Connects the sound chip's interrupt output to the glue code. It is used only where "ym3812"
// stays in the machine. PC_NO_EXTRA_SOUND removes the chip for the PCjr, Tandy and Amstrad
// configurations, whose I/O maps have no entry at 0x388 either. The EuroPC drops the two SAA1099s
// but keeps this chip.
static const ym3812_interface pc_ym3812_interface = { pc_ym3812_irq_handler };

// clang-format off
static const floppy_format ibmpc_floppy_formats[] = {
	FLOPPY_OPTION_PC_DSK
	FLOPPY_OPTIONS_WHOLE_LIST };
// clang-format on

static const floppy_config ibmpc_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                               FLOPPY_STANDARD_5_25_DSDD80, ibmpc_floppy_formats, 0 };

// The recorder starts stopped and with its motor disabled, so a tape does not run until the
// machine turns the motor on. Combining two enumerators with | yields an integer, which C++ does
// not convert back to the enumeration by itself, hence the cast. The 5150 and the PCjr are the two
// configurations that add a cassette, and both use this record.
static const cassette_config ibm5150_cassette_config = {
	cassette_default_formats, nullptr, cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED) };

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pc8_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0x9ffff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xa0000, 0xbffff) AM_NOP
	AM_RANGE(0xc0000, 0xc7fff) AM_ROM AM_REGION("maincpu", 0xc0000)
	AM_RANGE(0xc8000, 0xcffff) AM_ROM AM_REGION("maincpu", 0xc8000)
	AM_RANGE(0xd0000, 0xeffff) AM_NOP
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xf0000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc8_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x000f) AM_DEVREADWRITE("dma8237", i8237_r, i8237_w)
	AM_RANGE(0x0020, 0x0021) AM_DEVREADWRITE("pic8259", pic8259_r, pic8259_w)
	AM_RANGE(0x0040, 0x0043) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0x0060, 0x0063) AM_DEVREADWRITE("ppi8255", ppi8255_r, ppi8255_w)
	AM_RANGE(0x0080, 0x0087) AM_READWRITE(pc_page_r, pc_page_w)
	AM_RANGE(0x00a0, 0x00a0) AM_WRITE(pc_nmi_enable_w)
	AM_RANGE(0x0200, 0x0207) AM_READWRITE(pc_JOY_r, pc_JOY_w)
	AM_RANGE(0x0240, 0x0257) AM_READWRITE(pc_rtc_r, pc_rtc_w)
	AM_RANGE(0x0278, 0x027b) AM_DEVREADWRITE("lpt_2", pc_lpt_r, pc_lpt_w)
	AM_RANGE(0x02e8, 0x02ef) AM_DEVREADWRITE("ins8250_3", ins8250_r, ins8250_w)
	AM_RANGE(0x02f8, 0x02ff) AM_DEVREADWRITE("ins8250_1", ins8250_r, ins8250_w)
	AM_RANGE(0x0320, 0x0323) AM_READWRITE(pc_HDC1_r, pc_HDC1_w)
	AM_RANGE(0x0324, 0x0327) AM_READWRITE(pc_HDC2_r, pc_HDC2_w)
	AM_RANGE(0x0340, 0x0357) AM_NOP
	AM_RANGE(0x0378, 0x037f) AM_DEVREADWRITE("lpt_1", pc_lpt_r, pc_lpt_w)
	AM_RANGE(0x0388, 0x0388) AM_DEVREADWRITE("ym3812", ym3812_status_port_r, ym3812_control_port_w)
	AM_RANGE(0x0389, 0x0389) AM_DEVWRITE("ym3812", ym3812_write_port_w)
	AM_RANGE(0x03bc, 0x03be) AM_DEVREADWRITE("lpt_0", pc_lpt_r, pc_lpt_w)
	AM_RANGE(0x03e8, 0x03ef) AM_DEVREADWRITE("ins8250_2", ins8250_r, ins8250_w)
	AM_RANGE(0x03f0, 0x03f7) AM_READWRITE(pc_fdc_8_r, pc_fdc_8_w)
	AM_RANGE(0x03f8, 0x03ff) AM_DEVREADWRITE("ins8250_0", ins8250_r, ins8250_w)
ADDRESS_MAP_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(pc_base_config)
	MCONFIG_DRIVER_DATA(pc_state::alloc)
	MCONFIG_MACHINE_START(pc_machine_start)
	MCONFIG_MACHINE_RESET(pc_machine_reset)

	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(pc_pit8253_config)
	MCONFIG_DEVICE_ADD("dma8237", I8237, 4772726)
	MCONFIG_DEVICE_CONFIG(pc_dma8237_config)
	MCONFIG_DEVICE_ADD("pic8259", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(pc_pic8259_config)
	MCONFIG_DEVICE_ADD("ppi8255", PPI8255, 0)
	MCONFIG_DEVICE_CONFIG(pc_xt_ppi8255_interface)

	MCONFIG_INS8250_ADD("ins8250_0", ibm5150_com_interface[0])
	MCONFIG_INS8250_ADD("ins8250_1", ibm5150_com_interface[1])
	MCONFIG_INS8250_ADD("ins8250_2", ibm5150_com_interface[2])
	MCONFIG_INS8250_ADD("ins8250_3", ibm5150_com_interface[3])

	MCONFIG_INCLUDE(pcvideo_cga)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
	MCONFIG_SOUND_ADD("ym3812", SOUND_YM3812, 3579545)
	MCONFIG_SOUND_CONFIG(pc_ym3812_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
	MCONFIG_SOUND_ADD("saa1099.1", SOUND_SAA1099, 4772720)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("saa1099.2", SOUND_SAA1099, 4772720)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_PC_LPT_ADD("lpt_0", pc_lpt_config)
	MCONFIG_PC_LPT_ADD("lpt_1", pc_lpt_config)
	MCONFIG_PC_LPT_ADD("lpt_2", pc_lpt_config)

	MCONFIG_HARDDISK_ADD("harddisk1")
	MCONFIG_HARDDISK_ADD("harddisk2")
	MCONFIG_HARDDISK_ADD("harddisk3")
	MCONFIG_HARDDISK_ADD("harddisk4")

	MCONFIG_KB_KEYTRONIC_ADD("keyboard", pc_keytronic_interface)

	MCONFIG_UPD765A_ADD("upd765", pc_fdc_upd765_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", ibmpc_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", ibmpc_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("640K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(ibm5150_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8088_get_info, 4772726)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc8_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_INCLUDE(pc_base_config)
	MCONFIG_DEVICE_MODIFY("ppi8255")
	MCONFIG_DEVICE_CONFIG(pc5150_ppi8255_interface)
	MCONFIG_CASSETTE_ADD("cassette", ibm5150_cassette_config)
MCONFIG_END

MCONFIG_START(ibm5160_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8088_get_info, 4772726)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc8_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8_io)
	MCONFIG_CPU_FRAME_INT(pc_frame_poll, 4)
	MCONFIG_INCLUDE(pc_base_config)
MCONFIG_END

MCONFIG_START(pccga_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8088_get_info, 4772720)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc8_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8_io)
	MCONFIG_CPU_FRAME_INT(pc_frame_poll, 4)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_INCLUDE(pc_base_config)
MCONFIG_END

// The monochrome cards in place of the colour card.
MCONFIG_START(pcmda_machine_config)
	MCONFIG_CPU_ADD("maincpu", v20_get_info, 4772720)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc8_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8_io)
	MCONFIG_CPU_FRAME_INT(pc_frame_poll, 4)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_INCLUDE(pc_base_config)
	MCONFIG_DEVICE_REMOVE("cga_screen")
	MCONFIG_DEVICE_REMOVE("mc6845_cga")
	MCONFIG_INCLUDE(pcvideo_mda)
MCONFIG_END

MCONFIG_START(pcherc_machine_config)
	MCONFIG_CPU_ADD("maincpu", v20_get_info, 4772720)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc8_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8_io)
	MCONFIG_CPU_FRAME_INT(pc_frame_poll, 4)
	MCONFIG_INCLUDE(pc_base_config)
	MCONFIG_DEVICE_REMOVE("cga_screen")
	MCONFIG_DEVICE_REMOVE("mc6845_cga")
	MCONFIG_INCLUDE(pcvideo_hercules)
MCONFIG_END

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(pc_standard_switches)
	PORT_START("IN0")
	PORT_BIT(0xf7, 0, UNUSED)
	PORT_BIT(0x08, 0, SPECIAL)

	PORT_START("DSW0")
	PORT_DIPNAME(0xc0, 0x40, "Number of floppy drives")
	PORT_DIPSETTING(0x00, "1")
	PORT_DIPSETTING(0x40, "2")
	PORT_DIPSETTING(0x80, "3")
	PORT_DIPSETTING(0xc0, "4")
	PORT_DIPNAME(0x30, 0x20, "Graphics adapter")
	PORT_DIPSETTING(0x00, "EGA/VGA")
	PORT_DIPSETTING(0x10, "Color 40x25")
	PORT_DIPSETTING(0x20, "Color 80x25")
	PORT_DIPSETTING(0x30, "Monochrome")
	PORT_DIPNAME(0x0c, 0x0c, "RAM banks")
	PORT_DIPSETTING(0x00, "1 - 16  64 256K")
	PORT_DIPSETTING(0x04, "2 - 32 128 512K")
	PORT_DIPSETTING(0x08, "3 - 48 192 576K")
	PORT_DIPSETTING(0x0c, "4 - 64 256 640K")
	PORT_DIPNAME(0x02, 0x00, "80387 installed")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x02, DEF_STR(Yes))
	PORT_DIPNAME(0x01, 0x01, "Floppy installed")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x01, DEF_STR(Yes))

	PORT_START("DSW1")
	PORT_DIPNAME(0x80, 0x80, "COM1: enable")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x80, DEF_STR(Yes))
	PORT_DIPNAME(0x40, 0x40, "COM2: enable")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x40, DEF_STR(Yes))
	PORT_DIPNAME(0x20, 0x00, "COM3: enable")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x20, DEF_STR(Yes))
	PORT_DIPNAME(0x10, 0x00, "COM4: enable")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x10, DEF_STR(Yes))
	PORT_DIPNAME(0x08, 0x08, "LPT1: enable")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x08, DEF_STR(Yes))
	PORT_DIPNAME(0x04, 0x00, "LPT2: enable")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x04, DEF_STR(Yes))
	PORT_DIPNAME(0x02, 0x00, "LPT3: enable")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x02, DEF_STR(Yes))
	PORT_DIPNAME(0x01, 0x00, "Game port enable")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x01, DEF_STR(Yes))

	PORT_START("DSW2")
	PORT_DIPNAME(0xf0, 0x80, "Serial mouse")
	PORT_DIPSETTING(0x80, "COM1")
	PORT_DIPSETTING(0x40, "COM2")
	PORT_DIPSETTING(0x20, "COM3")
	PORT_DIPSETTING(0x10, "COM4")
	PORT_DIPSETTING(0x00, DEF_STR(None))
	PORT_DIPNAME(0x08, 0x08, "HDC1 (C800:0 port 320-323)")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x08, DEF_STR(Yes))
	PORT_DIPNAME(0x04, 0x04, "HDC2 (CA00:0 port 324-327)")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x04, DEF_STR(Yes))
	PORT_BIT(0x03, 0x03, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(ibm5150)
	PORT_INCLUDE(pc_standard_switches)
	PORT_INCLUDE(kb_keytronic_pc)
	PORT_INCLUDE(pc_mouse)
	PORT_INCLUDE(pc_joystick)
	PORT_INCLUDE(pcvideo_cga)
INPUT_PORTS_END

INPUT_PORTS_START(pccga)
	PORT_INCLUDE(pc_standard_switches)
	PORT_INCLUDE(kb_keytronic_pc)
	PORT_INCLUDE(pc_mouse)
	PORT_INCLUDE(pc_joystick)
	PORT_INCLUDE(pcvideo_cga)
INPUT_PORTS_END

// The standard switches for a monochrome card, without the colour card's port.
INPUT_PORTS_START(pcmda)
	PORT_INCLUDE(pc_standard_switches)
	PORT_MODIFY("IN0")
	PORT_BIT(0x7f, 0, UNUSED)
	PORT_BIT(0x80, 0, SPECIAL)
	PORT_MODIFY("DSW0")
	PORT_DIPNAME(0x30, 0x30, "Graphics adapter")
	PORT_DIPSETTING(0x00, "EGA/VGA")
	PORT_DIPSETTING(0x10, "Color 40x25")
	PORT_DIPSETTING(0x20, "Color 80x25")
	PORT_DIPSETTING(0x30, "Monochrome")
	PORT_DIPNAME(0x0c, 0x0c, "RAM banks")
	PORT_DIPSETTING(0x00, "1 - 16/ 64/256K")
	PORT_DIPSETTING(0x04, "2 - 32/128/512K")
	PORT_DIPSETTING(0x08, "3 - 48/192/576K")
	PORT_DIPSETTING(0x0c, "4 - 64/256/640K")
	PORT_DIPNAME(0x01, 0x01, "Any floppy drive installed")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x01, DEF_STR(Yes))
	PORT_INCLUDE(kb_keytronic_pc)
	PORT_INCLUDE(pc_mouse)
	PORT_INCLUDE(pc_joystick)
INPUT_PORTS_END
// clang-format on

/* ----- ROM sets ----- */

// No hash of these images is known here: each file loads with a warning.
// The hard-disk controller's BIOS at C8000 is optional: without it the
// option ROM scan finds nothing there.
// clang-format off
ROM_START(ibm5150)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD_OPTIONAL("wdbios.rom", 0xc8000, 0x2000, "")
	ROM_DEFAULT_BIOS("rev3")
	ROM_SYSTEM_BIOS(0, "rev3", "IBM PC 5150 1501476 10/27/82")
	ROMX_LOAD("5000019.u29", 0xf6000, 0x2000, "", ROM_BIOS(1))
	ROMX_LOAD("5000021.u30", 0xf8000, 0x2000, "", ROM_BIOS(1))
	ROMX_LOAD("5000022.u31", 0xfa000, 0x2000, "", ROM_BIOS(1))
	ROMX_LOAD("5000023.u32", 0xfc000, 0x2000, "", ROM_BIOS(1))
	ROMX_LOAD("1501476.u33", 0xfe000, 0x2000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "rev1", "IBM PC 5150 5700051 04/24/81")
	ROMX_LOAD("5700019.u29", 0xf6000, 0x2000, "", ROM_BIOS(2))
	ROMX_LOAD("5700027.u30", 0xf8000, 0x2000, "", ROM_BIOS(2))
	ROMX_LOAD("5700035.u31", 0xfa000, 0x2000, "", ROM_BIOS(2))
	ROMX_LOAD("5700043.u32", 0xfc000, 0x2000, "", ROM_BIOS(2))
	ROMX_LOAD("5700051.u33", 0xfe000, 0x2000, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "rev2", "IBM PC 5150 5700671 10/19/81")
	ROMX_LOAD("5700019.u29", 0xf6000, 0x2000, "", ROM_BIOS(3))
	ROMX_LOAD("5700027.u30", 0xf8000, 0x2000, "", ROM_BIOS(3))
	ROMX_LOAD("5700035.u31", 0xfa000, 0x2000, "", ROM_BIOS(3))
	ROMX_LOAD("5700043.u32", 0xfc000, 0x2000, "", ROM_BIOS(3))
	ROMX_LOAD("5700671.u33", 0xfe000, 0x2000, "", ROM_BIOS(3))
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("5788005.u33", 0x0000, 0x2000, "")
ROM_END

ROM_START(ibm5160)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_LOAD_OPTIONAL("wdbios.rom", 0xc8000, 0x2000, "")
	ROM_DEFAULT_BIOS("rev4")
	ROM_SYSTEM_BIOS(0, "rev1", "IBM XT 5160 08/16/82")
	ROMX_LOAD("5000027.u19", 0xf0000, 0x8000, "", ROM_BIOS(1))
	ROMX_LOAD("5000026.u18", 0xf8000, 0x8000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "rev2", "IBM XT 5160 11/08/82")
	ROMX_LOAD("5000027.u19", 0xf0000, 0x8000, "", ROM_BIOS(2))
	ROMX_LOAD("1501512.u18", 0xf8000, 0x8000, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "rev3", "IBM XT 5160 01/10/86")
	ROMX_LOAD("62x0854.u19", 0xf0000, 0x8000, "", ROM_BIOS(3))
	ROMX_LOAD("62x0851.u18", 0xf8000, 0x8000, "", ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "rev4", "IBM XT 5160 05/09/86")
	ROMX_LOAD("68x4370.u19", 0xf0000, 0x8000, "", ROM_BIOS(4))
	ROMX_LOAD("62x0890.u18", 0xf8000, 0x8000, "", ROM_BIOS(4))
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("5788005.u33", 0x0000, 0x2000, "")
ROM_END

ROM_START(pc)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD_OPTIONAL("wdbios.rom", 0xc8000, 0x2000, "")
	ROM_LOAD("pcxt.rom", 0xfe000, 0x2000, "")
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("5788005.u33", 0x0000, 0x2000, "")
ROM_END

ROM_START(pcmda)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD_OPTIONAL("wdbios.rom", 0xc8000, 0x2000, "")
	ROM_LOAD("pcxt.rom", 0xfe000, 0x2000, "")
	ROM_REGION(0x8100, "gfx1", 0)
	ROM_LOAD("5788005.u33", 0x0000, 0x2000, "")
ROM_END

ROM_START(pcherc)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD_OPTIONAL("wdbios.rom", 0xc8000, 0x2000, "")
	ROM_LOAD("pcxt.rom", 0xfe000, 0x2000, "")
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_LOAD("um2301.bin", 0x0000, 0x1000, "")
ROM_END
// clang-format on

/* ----- system records ----- */

extern const game_driver driver_ibm5150;
// The head of the family: its parent field is "0", while the other records in this file name
// "ibm5150" there. Its ROM set holds three BIOS versions. A ROM_BIOS number is one more than the
// ROM_SYSTEM_BIOS index it belongs to, so index 0, "rev3", loads the files marked ROM_BIOS(1). A
// new version needs both numbers kept in step, or its files would load under another choice.
const game_driver driver_ibm5150 = { "src/drux/drivers/pc.cpp", "0", "ibm5150", "IBM PC 5150", "1981",
	                                 "International Business Machines", ibm5150_machine_config,
	                                 INPUT_PORTS_NAME(ibm5150), ibm5150_driver_init, ROM_NAME(ibm5150), nullptr, 0 };
// A const object at namespace scope has internal linkage in C++ unless an earlier declaration says
// otherwise. This extern line is that declaration. Without it the record would be private to this
// translation unit, and a driver list elsewhere could not link to it. The same pair of lines is
// repeated for each system, and PC_DRIVER produces it for the compatibles.
extern const game_driver driver_ibm5160;
// Shares the 5150's input ports and driver initialisation; the differences lie in the
// configuration and the ROM set. The XT has no cassette, keeps the base configuration's 8255
// record and adds pc_frame_poll four times a frame. Its default BIOS "rev4" has index 3 and
// therefore loads the ROM_BIOS(4) files: two 32 KB images that together fill 0xf0000 to 0xfffff.
const game_driver driver_ibm5160 = { "src/drux/drivers/pc.cpp", "ibm5150", "ibm5160", "IBM XT 5160", "1982",
	                                 "International Business Machines", ibm5160_machine_config,
	                                 INPUT_PORTS_NAME(ibm5150), ibm5150_driver_init, ROM_NAME(ibm5160), nullptr, 0 };
extern const game_driver driver_pc;
// The generic colour machine. It uses pccga_driver_init instead of the 5150's, and several
// compatibles further down reuse its configuration, ports and initialisation, so a change to any
// of these reaches them too. Its ports include the same groups as the 5150's. The single 8 KB BIOS
// at 0xfe000 ends exactly at the top of the 1 MB region, where the CPU fetches its first
// instruction at 0xffff0.
const game_driver driver_pc = { "src/drux/drivers/pc.cpp", "ibm5150", "pc", "PC (CGA)", "1987", "<generic>",
	                            pccga_machine_config, INPUT_PORTS_NAME(pccga), pccga_driver_init, ROM_NAME(pc),
	                            nullptr, 0 };
extern const game_driver driver_pcmda;
// The configuration removes the colour card's screen and 6845 before it includes the monochrome
// fragment, so the machine does not end up with two cards. The ports follow suit: they leave out
// pcvideo_cga, preset the adapter switches to 0x30 for monochrome, and move the special input in
// "IN0" from bit 3 to bit 7. Running a colour configuration on these ports would report the wrong
// adapter to the BIOS.
const game_driver driver_pcmda = { "src/drux/drivers/pc.cpp", "ibm5150", "pcmda", "PC (MDA)", "1987", "<generic>",
	                               pcmda_machine_config, INPUT_PORTS_NAME(pcmda), ibm5150_driver_init,
	                               ROM_NAME(pcmda), nullptr, 0 };
extern const game_driver driver_pcherc;
// Takes the ports of the MDA machine unchanged, because the switches have a single "Monochrome"
// setting for both cards. What differs is the video fragment and the font: a 4 KB image in a
// region of exactly that size, where the MDA set loads 8 KB into a region of 0x8100 bytes.
const game_driver driver_pcherc = { "src/drux/drivers/pc.cpp", "ibm5150", "pcherc", "PC (Hercules)", "1987",
	                                "<generic>", pcherc_machine_config, INPUT_PORTS_NAME(pcmda), ibm5150_driver_init,
	                                ROM_NAME(pcherc), nullptr, 0 };

/* ======================================================================
 * The compatibles: Data General, Bondwell, Schneider, the PCjr, Tandy,
 * Amstrad and Sinclair machines, the XT with a VGA and the Soviet and
 * Eastern-bloc PCs.
 * ====================================================================== */

/* ----- bus adapters ----- */

// Parallel ports on a 16-bit bus: byte lane i of word n is register 2n + i.
static uint16_t pc16le_lpt_r(running_device *device, offs_t offset, uint16_t mem_mask)
{
	// Starting from 0 makes a lane that the CPU did not select read as 0, and makes it possible to
	// merge the two halves with |.
	uint16_t data = 0;
	// Each lane is tested on its own, so a byte access touches one register and leaves its
	// neighbour alone. Word 1 with mask 0x00ff reads only register 2; with 0xffff it reads
	// registers 2 and 3, in that order.
	if (mem_mask & 0x00ff)
		data |= pc_lpt_r(device, offset * 2);
	// The odd register supplies the upper byte. Shifting turns the byte into an int, so the result
	// is narrowed to 16 bits again before it is merged. If register 2 reads 0x34 and register 3
	// reads 0x12, the word is 0x1234.
	if (mem_mask & 0xff00)
		data |= uint16_t(pc_lpt_r(device, offset * 2 + 1) << 8);
	return data;
}

// The mirror of pc16le_lpt_r, with the same lane rule: a register is written only when its half of
// the mask is set. Writing 0x1234 to word 1 with the full mask sends 0x34 to register 2 and then
// 0x12 to register 3. With the mask 0xff00 only register 3 is written.
static void pc16le_lpt_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// The low lane goes first, so a word write reaches the registers in ascending order, as two
	// byte writes on the 8-bit maps would. The cast keeps the low half of the word.
	if (mem_mask & 0x00ff)
		pc_lpt_w(device, offset * 2, uint8_t(data));
	// For the high lane the data already sits in the upper half of the word, so it is shifted down
	// before it goes to the odd register.
	if (mem_mask & 0xff00)
		pc_lpt_w(device, offset * 2 + 1, uint8_t(data >> 8));
}

// The same on the low lane only: the high lane reads 0 and is not written.
static uint16_t pc16le_lpt_low_r(running_device *device, offs_t offset, uint16_t mem_mask)
{
	// Clearing the upper half of the mask makes pc16le_lpt_r skip the odd register altogether,
	// rather than read it and drop the result. A byte read at an odd port arrives with the mask
	// 0xff00, becomes 0 and returns 0 without reaching the device. Over the ports 0x278 to 0x27b
	// this leaves registers 0 and 2 readable.
	return pc16le_lpt_r(device, offset, mem_mask & 0x00ff);
}

// The Amstrad maps pair this function with read handlers of their own: at 0x378, and on the PC200
// and PPC also at 0x278, reads go to the system's port handler while writes still reach the
// printer port through here. Changing it therefore affects more than the plain 16-bit XT map.
static void pc16le_lpt_low_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// A word write loses its upper byte here: 0x1234 to word 0 writes 0x34 to register 0 and
	// leaves register 1 as it was. A write to an odd port alone does nothing.
	pc16le_lpt_w(device, offset, data, mem_mask & 0x00ff);
}

/* ----- chip records ----- */

static const ppi8255_interface pc_kbd_ppi8255_interface = {
	DEVCB_HANDLER(pc_kbd_ppi_porta_r), DEVCB_HANDLER(pc_ppi_ff_r), DEVCB_HANDLER(pc_xt_ppi_portc_r),
	DEVCB_HANDLER(pc_ppi_nop_w),       DEVCB_HANDLER(pc_kbd_ppi_portb_w), DEVCB_HANDLER(pc_ppi_nop_w),
};

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pc16_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0x9ffff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xa0000, 0xbffff) AM_NOP
	AM_RANGE(0xc0000, 0xc7fff) AM_ROM AM_REGION("maincpu", 0xc0000)
	AM_RANGE(0xc8000, 0xcffff) AM_ROM AM_REGION("maincpu", 0xc8000)
	AM_RANGE(0xd0000, 0xeffff) AM_NOP
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xf0000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc16_io, ADDRESS_SPACE_IO, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x000f) AM_DEVREADWRITE_BITS("dma8237", i8237_r, i8237_w, 8, 0x03)
	AM_RANGE(0x0020, 0x0021) AM_DEVREADWRITE_BITS("pic8259", pic8259_r, pic8259_w, 8, 0x03)
	AM_RANGE(0x0040, 0x0043) AM_DEVREADWRITE_BITS("pit8253", pit8253_r, pit8253_w, 8, 0x03)
	AM_RANGE(0x0060, 0x0063) AM_DEVREADWRITE_BITS("ppi8255", ppi8255_r, ppi8255_w, 8, 0x03)
	AM_RANGE(0x0070, 0x007f) AM_RAM
	AM_RANGE(0x0080, 0x0087) AM_READWRITE_BITS(pc_page_r, pc_page_w, 8, 0x03)
	AM_RANGE(0x00a0, 0x00a1) AM_WRITE_BITS(pc_nmi_enable_w, 8, 0x01)
	AM_RANGE(0x0200, 0x0207) AM_READWRITE(pc16le_JOY_r, pc16le_JOY_w)
	AM_RANGE(0x0240, 0x0257) AM_READWRITE(pc16le_rtc_r, pc16le_rtc_w)
	AM_RANGE(0x0278, 0x027b) AM_DEVREADWRITE("lpt_2", pc16le_lpt_low_r, pc16le_lpt_low_w)
	AM_RANGE(0x02b0, 0x02bf) AM_RAM
	AM_RANGE(0x02e8, 0x02ef) AM_DEVREADWRITE_BITS("ins8250_3", ins8250_r, ins8250_w, 8, 0x03)
	AM_RANGE(0x02f8, 0x02ff) AM_DEVREADWRITE_BITS("ins8250_1", ins8250_r, ins8250_w, 8, 0x03)
	AM_RANGE(0x0320, 0x0323) AM_READWRITE(pc16le_HDC1_r, pc16le_HDC1_w)
	AM_RANGE(0x0324, 0x0327) AM_READWRITE(pc16le_HDC2_r, pc16le_HDC2_w)
	AM_RANGE(0x0340, 0x0357) AM_NOP
	AM_RANGE(0x0378, 0x037f) AM_DEVREADWRITE("lpt_1", pc16le_lpt_low_r, pc16le_lpt_low_w)
	AM_RANGE(0x0388, 0x0389) AM_READWRITE(pc16_388_r, pc16_388_w)
	AM_RANGE(0x03bc, 0x03bf) AM_DEVREADWRITE("lpt_0", pc16le_lpt_low_r, pc16le_lpt_low_w)
	AM_RANGE(0x03e8, 0x03ef) AM_DEVREADWRITE_BITS("ins8250_2", ins8250_r, ins8250_w, 8, 0x03)
	AM_RANGE(0x03f0, 0x03f7) AM_READWRITE_BITS(pc_fdc_8_r, pc_fdc_8_w, 8, 0x03)
	AM_RANGE(0x03f8, 0x03ff) AM_DEVREADWRITE_BITS("ins8250_0", ins8250_r, ins8250_w, 8, 0x03)
ADDRESS_MAP_END

static ADDRESS_MAP_START(europc_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_LOW
	AM_RANGE(0x00000, 0x9ffff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xa0000, 0xaffff) AM_NOP
	AM_RANGE(0xb0000, 0xbffff) AM_READWRITE(pc_aga_videoram_r, pc_aga_videoram_w)
	AM_RANGE(0xc0000, 0xc7fff) AM_NOP
	AM_RANGE(0xc8000, 0xcffff) AM_ROM AM_REGION("maincpu", 0xc8000)
	AM_RANGE(0xd0000, 0xeffff) AM_NOP
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xf0000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(europc_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_LOW
	AM_RANGE(0x0000, 0x000f) AM_DEVREADWRITE("dma8237", i8237_r, i8237_w)
	AM_RANGE(0x0020, 0x0021) AM_DEVREADWRITE("pic8259", pic8259_r, pic8259_w)
	AM_RANGE(0x0040, 0x0043) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0x0060, 0x0063) AM_READWRITE(europc_pio_r, europc_pio_w)
	AM_RANGE(0x0080, 0x0087) AM_READWRITE(pc_page_r, pc_page_w)
	AM_RANGE(0x0200, 0x0207) AM_READWRITE(pc_JOY_r, pc_JOY_w)
	AM_RANGE(0x0250, 0x025f) AM_READWRITE(europc_jim_r, europc_jim_w)
	AM_RANGE(0x0278, 0x027b) AM_DEVREADWRITE("lpt_2", pc_lpt_r, pc_lpt_w)
	AM_RANGE(0x02e0, 0x02e0) AM_READ(europc_jim2_r)
	AM_RANGE(0x02e8, 0x02ef) AM_DEVREADWRITE("ins8250_3", ins8250_r, ins8250_w)
	AM_RANGE(0x02f8, 0x02ff) AM_DEVREADWRITE("ins8250_1", ins8250_r, ins8250_w)
	AM_RANGE(0x0320, 0x0323) AM_READWRITE(pc_HDC1_r, pc_HDC1_w)
	AM_RANGE(0x0324, 0x0327) AM_READWRITE(pc_HDC2_r, pc_HDC2_w)
	AM_RANGE(0x0378, 0x037b) AM_DEVREADWRITE("lpt_1", pc_lpt_r, pc_lpt_w)
	AM_RANGE(0x0388, 0x0388) AM_DEVREADWRITE("ym3812", ym3812_status_port_r, ym3812_control_port_w)
	AM_RANGE(0x0389, 0x0389) AM_DEVWRITE("ym3812", ym3812_write_port_w)
	AM_RANGE(0x03e8, 0x03ef) AM_DEVREADWRITE("ins8250_2", ins8250_r, ins8250_w)
	AM_RANGE(0x03f0, 0x03f7) AM_READWRITE(pc_fdc_8_r, pc_fdc_8_w)
	AM_RANGE(0x03f8, 0x03ff) AM_DEVREADWRITE("ins8250_0", ins8250_r, ins8250_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pcjr_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_LOW
	AM_RANGE(0x00000, 0x9ffff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xa0000, 0xaffff) AM_RAM
	AM_RANGE(0xb0000, 0xb7fff) AM_NOP
	AM_RANGE(0xb8000, 0xbffff) AM_READWRITE_BANK("bank14")
	AM_RANGE(0xc0000, 0xc7fff) AM_NOP
	AM_RANGE(0xc8000, 0xc9fff) AM_ROM AM_REGION("maincpu", 0xc8000)
	AM_RANGE(0xca000, 0xcffff) AM_NOP
	AM_RANGE(0xd0000, 0xdffff) AM_ROM AM_REGION("maincpu", 0xd0000)
	AM_RANGE(0xe0000, 0xeffff) AM_ROM AM_REGION("maincpu", 0xe0000)
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xf0000)
ADDRESS_MAP_END

// The floppy's write side (the PCjr's own DOR) comes with the floppy glue.
static ADDRESS_MAP_START(pcjr_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_LOW
	AM_RANGE(0x0020, 0x0021) AM_DEVREADWRITE("pic8259", pic8259_r, pic8259_w)
	AM_RANGE(0x0040, 0x0043) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0x0060, 0x0063) AM_DEVREADWRITE("ppi8255", ppi8255_r, ppi8255_w)
	AM_RANGE(0x0080, 0x0087) AM_READWRITE(pc_page_r, pc_page_w)
	AM_RANGE(0x00a0, 0x00a0) AM_READWRITE(pcjr_nmi_enable_r, pc_nmi_enable_w)
	AM_RANGE(0x00c0, 0x00c0) AM_DEVWRITE("sn76496", sn76496_w)
	AM_RANGE(0x00f0, 0x00f7) AM_READWRITE(pc_fdc_8_r, pcjr_fdc_w)
	AM_RANGE(0x0200, 0x0207) AM_READWRITE(pc_JOY_r, pc_JOY_w)
	AM_RANGE(0x02f8, 0x02ff) AM_DEVREADWRITE("ins8250_1", ins8250_r, ins8250_w)
	AM_RANGE(0x0320, 0x0323) AM_READWRITE(pc_HDC1_r, pc_HDC1_w)
	AM_RANGE(0x0324, 0x0327) AM_READWRITE(pc_HDC2_r, pc_HDC2_w)
	AM_RANGE(0x0378, 0x037f) AM_READWRITE(pc_t1t_p37x_r, pc_t1t_p37x_w)
	AM_RANGE(0x03bc, 0x03be) AM_DEVREADWRITE("lpt_0", pc_lpt_r, pc_lpt_w)
	AM_RANGE(0x03d0, 0x03df) AM_READWRITE(pc_T1T_r, pc_pcjr_w)
	AM_RANGE(0x03f8, 0x03ff) AM_DEVREADWRITE("ins8250_0", ins8250_r, ins8250_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tandy1000_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_LOW
	AM_RANGE(0x00000, 0x9ffff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xa0000, 0xaffff) AM_RAM
	AM_RANGE(0xb0000, 0xb7fff) AM_NOP
	AM_RANGE(0xb8000, 0xbffff) AM_READWRITE(pc_t1t_videoram_r, pc_video_videoram_w)
	AM_RANGE(0xc0000, 0xc7fff) AM_NOP
	AM_RANGE(0xc8000, 0xc9fff) AM_ROM AM_REGION("maincpu", 0xc8000)
	AM_RANGE(0xca000, 0xeffff) AM_NOP
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xf0000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tandy1000_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_LOW
	AM_RANGE(0x0000, 0x000f) AM_DEVREADWRITE("dma8237", i8237_r, i8237_w)
	AM_RANGE(0x0020, 0x0021) AM_DEVREADWRITE("pic8259", pic8259_r, pic8259_w)
	AM_RANGE(0x0040, 0x0043) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0x0060, 0x0063) AM_READWRITE(tandy1000_pio_r, tandy1000_pio_w)
	AM_RANGE(0x0080, 0x0087) AM_READWRITE(pc_page_r, pc_page_w)
	AM_RANGE(0x00c0, 0x00c0) AM_DEVWRITE("sn76496", sn76496_w)
	AM_RANGE(0x0200, 0x0207) AM_READWRITE(pc_JOY_r, pc_JOY_w)
	AM_RANGE(0x02f8, 0x02ff) AM_DEVREADWRITE("ins8250_1", ins8250_r, ins8250_w)
	AM_RANGE(0x0320, 0x0323) AM_READWRITE(pc_HDC1_r, pc_HDC1_w)
	AM_RANGE(0x0324, 0x0327) AM_READWRITE(pc_HDC2_r, pc_HDC2_w)
	AM_RANGE(0x0378, 0x037f) AM_READWRITE(pc_t1t_p37x_r, pc_t1t_p37x_w)
	AM_RANGE(0x03bc, 0x03be) AM_DEVREADWRITE("lpt_0", pc_lpt_r, pc_lpt_w)
	AM_RANGE(0x03d0, 0x03df) AM_READWRITE(pc_T1T_r, pc_T1T_w)
	AM_RANGE(0x03f0, 0x03f7) AM_READWRITE(pc_fdc_8_r, pc_fdc_8_w)
	AM_RANGE(0x03f8, 0x03ff) AM_DEVREADWRITE("ins8250_0", ins8250_r, ins8250_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tandy1000rl_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_LOW
	AM_RANGE(0x00000, 0x9ffff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xa0000, 0xaffff) AM_RAM
	AM_RANGE(0xb0000, 0xb7fff) AM_NOP
	AM_RANGE(0xb8000, 0xbffff) AM_READWRITE_BITS(pc_t1t_videoram_r, pc_video_videoram_w, 8, 0x03)
	AM_RANGE(0xc0000, 0xc7fff) AM_NOP
	AM_RANGE(0xc8000, 0xc9fff) AM_ROM AM_REGION("maincpu", 0xc8000)
	AM_RANGE(0xca000, 0xcffff) AM_NOP
	AM_RANGE(0xe0000, 0xeffff) AM_READ_BANK("bank11")
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0x70000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tandy1000rl_io, ADDRESS_SPACE_IO, 16)
	AM_UNMAP_LOW
	AM_RANGE(0x0000, 0x000f) AM_DEVREADWRITE_BITS("dma8237", i8237_r, i8237_w, 8, 0x03)
	AM_RANGE(0x0020, 0x0021) AM_DEVREADWRITE_BITS("pic8259", pic8259_r, pic8259_w, 8, 0x03)
	AM_RANGE(0x0040, 0x0043) AM_DEVREADWRITE_BITS("pit8253", pit8253_r, pit8253_w, 8, 0x03)
	AM_RANGE(0x0060, 0x0063) AM_READWRITE_BITS(tandy1000_pio_r, tandy1000_pio_w, 8, 0x03)
	AM_RANGE(0x0080, 0x0087) AM_READWRITE_BITS(pc_page_r, pc_page_w, 8, 0x03)
	AM_RANGE(0x00c0, 0x00c1) AM_DEVWRITE_BITS("sn76496", sn76496_w, 8, 0x03)
	AM_RANGE(0x0200, 0x0207) AM_READWRITE_BITS(pc_JOY_r, pc_JOY_w, 8, 0x03)
	AM_RANGE(0x02f8, 0x02ff) AM_DEVREADWRITE_BITS("ins8250_1", ins8250_r, ins8250_w, 8, 0x03)
	AM_RANGE(0x0320, 0x0323) AM_READWRITE(pc16le_HDC1_r, pc16le_HDC1_w)
	AM_RANGE(0x0324, 0x0327) AM_READWRITE(pc16le_HDC2_r, pc16le_HDC2_w)
	AM_RANGE(0x0378, 0x037f) AM_READWRITE_BITS(pc_t1t_p37x_r, pc_t1t_p37x_w, 8, 0x03)
	AM_RANGE(0x03bc, 0x03bf) AM_DEVREADWRITE("lpt_0", pc16le_lpt_r, pc16le_lpt_w)
	AM_RANGE(0x03d0, 0x03df) AM_READWRITE_BITS(pc_T1T_r, pc_T1T_w, 8, 0x03)
	AM_RANGE(0x03f0, 0x03f7) AM_READWRITE_BITS(pc_fdc_8_r, pc_fdc_8_w, 8, 0x03)
	AM_RANGE(0x03f8, 0x03ff) AM_DEVREADWRITE_BITS("ins8250_0", ins8250_r, ins8250_w, 8, 0x03)
	AM_RANGE(0xffea, 0xffeb) AM_READWRITE(tandy1000_bank_r, tandy1000_bank_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc200_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_LOW
	AM_RANGE(0x00000, 0x9ffff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xa0000, 0xbffff) AM_NOP
	AM_RANGE(0xc0000, 0xc7fff) AM_ROM AM_REGION("maincpu", 0xc0000)
	AM_RANGE(0xc8000, 0xcffff) AM_ROM AM_REGION("maincpu", 0xc8000)
	AM_RANGE(0xd0000, 0xeffff) AM_NOP
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xf0000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ppc512_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_LOW
	AM_RANGE(0x00000, 0x7ffff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0x80000, 0xbffff) AM_NOP
	AM_RANGE(0xc0000, 0xc7fff) AM_ROM AM_REGION("maincpu", 0xc0000)
	AM_RANGE(0xc8000, 0xcffff) AM_ROM AM_REGION("maincpu", 0xc8000)
	AM_RANGE(0xd0000, 0xeffff) AM_NOP
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xf0000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc1512_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_LOW
	AM_RANGE(0x00000, 0x9ffff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xa0000, 0xbffff) AM_NOP
	AM_RANGE(0xc0000, 0xc7fff) AM_ROM AM_REGION("maincpu", 0xc0000)
	AM_RANGE(0xc8000, 0xcffff) AM_ROM AM_REGION("maincpu", 0xc8000)
	AM_RANGE(0xd0000, 0xfbfff) AM_NOP
	AM_RANGE(0xfc000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xfc000)
ADDRESS_MAP_END

// The Amstrad system ports in place of the 8255, the mouse counters and the
// switches behind the parallel ports' registers; no NMI mask, clock card
// or YM3812.
#define PC200_IO_COMMON \
	AM_UNMAP_LOW \
	AM_RANGE(0x0000, 0x000f) AM_DEVREADWRITE_BITS("dma8237", i8237_r, i8237_w, 8, 0x03) \
	AM_RANGE(0x0020, 0x0021) AM_DEVREADWRITE_BITS("pic8259", pic8259_r, pic8259_w, 8, 0x03) \
	AM_RANGE(0x0040, 0x0043) AM_DEVREADWRITE_BITS("pit8253", pit8253_r, pit8253_w, 8, 0x03) \
	AM_RANGE(0x0060, 0x0065) AM_READWRITE(pc1640_16le_port60_r, pc1640_16le_port60_w) \
	AM_RANGE(0x0078, 0x0079) AM_READWRITE(pc1640_16le_mouse_x_r, pc1640_16le_mouse_x_w) \
	AM_RANGE(0x007a, 0x007b) AM_READWRITE(pc1640_16le_mouse_y_r, pc1640_16le_mouse_y_w) \
	AM_RANGE(0x0080, 0x0087) AM_READWRITE_BITS(pc_page_r, pc_page_w, 8, 0x03) \
	AM_RANGE(0x0200, 0x0207) AM_READWRITE(pc16le_JOY_r, pc16le_JOY_w) \
	AM_RANGE(0x02e8, 0x02ef) AM_DEVREADWRITE_BITS("ins8250_3", ins8250_r, ins8250_w, 8, 0x03) \
	AM_RANGE(0x02f8, 0x02ff) AM_DEVREADWRITE_BITS("ins8250_1", ins8250_r, ins8250_w, 8, 0x03) \
	AM_RANGE(0x0320, 0x0323) AM_READWRITE(pc16le_HDC1_r, pc16le_HDC1_w) \
	AM_RANGE(0x0324, 0x0327) AM_READWRITE(pc16le_HDC2_r, pc16le_HDC2_w) \
	AM_RANGE(0x03bc, 0x03bf) AM_DEVREADWRITE("lpt_0", pc16le_lpt_r, pc16le_lpt_w) \
	AM_RANGE(0x03e8, 0x03ef) AM_DEVREADWRITE_BITS("ins8250_2", ins8250_r, ins8250_w, 8, 0x03) \
	AM_RANGE(0x03f0, 0x03f7) AM_READWRITE_BITS(pc_fdc_8_r, pc_fdc_8_w, 8, 0x03) \
	AM_RANGE(0x03f8, 0x03ff) AM_DEVREADWRITE_BITS("ins8250_0", ins8250_r, ins8250_w, 8, 0x03)

static ADDRESS_MAP_START(pc200_io, ADDRESS_SPACE_IO, 16)
	PC200_IO_COMMON
	AM_RANGE(0x0278, 0x027b) AM_READ(pc200_16le_port278_r) AM_DEVWRITE("lpt_2", pc16le_lpt_low_w)
	AM_RANGE(0x0378, 0x037b) AM_READ(pc200_16le_port378_r) AM_DEVWRITE("lpt_1", pc16le_lpt_low_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ppc_io, ADDRESS_SPACE_IO, 16)
	PC200_IO_COMMON
	AM_RANGE(0x0070, 0x0071) AM_READWRITE(mc146818_port16le_r, mc146818_port16le_w)
	AM_RANGE(0x0278, 0x027b) AM_READ(pc200_16le_port278_r) AM_DEVWRITE("lpt_2", pc16le_lpt_low_w)
	AM_RANGE(0x0378, 0x037b) AM_READ(pc200_16le_port378_r) AM_DEVWRITE("lpt_1", pc16le_lpt_low_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc1512_io, ADDRESS_SPACE_IO, 16)
	PC200_IO_COMMON
	AM_RANGE(0x0070, 0x0071) AM_READWRITE(mc146818_port16le_r, mc146818_port16le_w)
	AM_RANGE(0x0278, 0x027b) AM_DEVREADWRITE("lpt_2", pc16le_lpt_r, pc16le_lpt_w)
	AM_RANGE(0x0378, 0x037b) AM_READ(pc1640_16le_port378_r) AM_DEVWRITE("lpt_1", pc16le_lpt_low_w)
ADDRESS_MAP_END
// clang-format on

#undef PC200_IO_COMMON

/* ----- machine configurations ----- */

#define PC_QUANTUM MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

#define PC_CPU(get_info, clock, map, io) \
	MCONFIG_CPU_ADD("maincpu", get_info, clock) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io) \
	MCONFIG_CPU_FRAME_INT(pc_frame_poll, 4)

// The colour card of the base configuration out, another fragment in.
#define PC_VIDEO(fragment) \
	MCONFIG_DEVICE_REMOVE("cga_screen") \
	MCONFIG_DEVICE_REMOVE("mc6845_cga") \
	MCONFIG_INCLUDE(fragment)

// The shared PC keyboard behind the 8255 in place of a Keytronic keyboard.
#define PC_SHARED_KEYBOARD \
	MCONFIG_DEVICE_MODIFY("ppi8255") \
	MCONFIG_DEVICE_CONFIG(pc_kbd_ppi8255_interface) \
	MCONFIG_DEVICE_REMOVE("keyboard")

#define PC_NO_EXTRA_SOUND \
	MCONFIG_DEVICE_REMOVE("ym3812") \
	MCONFIG_DEVICE_REMOVE("saa1099.1") \
	MCONFIG_DEVICE_REMOVE("saa1099.2")

// The 8086 and 8088 compatibles on the 16-bit XT maps with the colour card.
MCONFIG_START(pc16_machine_config)
	PC_CPU(i8086_get_info, 4772720, pc16_map, pc16_io)
	PC_QUANTUM
	MCONFIG_INCLUDE(pc_base_config)
MCONFIG_END

MCONFIG_START(poisk2_machine_config)
	MCONFIG_INCLUDE(pc16_machine_config)
	PC_VIDEO(pcvideo_poisk2)
MCONFIG_END

MCONFIG_START(xtvga_machine_config)
	PC_CPU(i8086_get_info, 12000000, pc16_map, pc16_io)
	MCONFIG_INCLUDE(pc_base_config)
	PC_SHARED_KEYBOARD
	PC_VIDEO(pcvideo_vga)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
MCONFIG_END

MCONFIG_START(europc_machine_config)
	PC_CPU(i8088_get_info, 9545440, europc_map, europc_io)
	MCONFIG_INCLUDE(pc_base_config)
	PC_SHARED_KEYBOARD
	MCONFIG_DEVICE_REMOVE("saa1099.1")
	MCONFIG_DEVICE_REMOVE("saa1099.2")
	PC_VIDEO(pcvideo_aga)
	MCONFIG_NVRAM_HANDLER(europc_rtc_nvram_handler)
MCONFIG_END

MCONFIG_START(ibmpcjr_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8088_get_info, 4900000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pcjr_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pcjr_io)
	MCONFIG_CPU_FRAME_INT(pcjr_frame_poll, 4)
	MCONFIG_INCLUDE(pc_base_config)
	MCONFIG_MACHINE_START(pcjr_machine_start)
	MCONFIG_MACHINE_RESET(pcjr_machine_reset)
	MCONFIG_DEVICE_MODIFY("ppi8255")
	MCONFIG_DEVICE_CONFIG(pcjr_ppi8255_interface)
	MCONFIG_DEVICE_MODIFY("pit8253")
	MCONFIG_DEVICE_CONFIG(pcjr_pit8253_config)
	MCONFIG_DEVICE_MODIFY("pic8259")
	MCONFIG_DEVICE_CONFIG(pcjr_pic8259_config)
	MCONFIG_DEVICE_REMOVE("keyboard")
	MCONFIG_DEVICE_REMOVE("dma8237")
	MCONFIG_DEVICE_REMOVE("ins8250_2")
	MCONFIG_DEVICE_REMOVE("ins8250_3")
	MCONFIG_DEVICE_REMOVE("harddisk1")
	MCONFIG_DEVICE_REMOVE("harddisk2")
	MCONFIG_DEVICE_REMOVE("harddisk3")
	MCONFIG_DEVICE_REMOVE("harddisk4")
	PC_NO_EXTRA_SOUND
	MCONFIG_SOUND_ADD("sn76496", SOUND_SN76496, 2386360)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
	PC_VIDEO(pcvideo_pcjr)
	MCONFIG_CASSETTE_ADD("cassette", ibm5150_cassette_config)
	MCONFIG_CARTSLOT_ADD("cart1")
	MCONFIG_CARTSLOT_EXTENSION_LIST("jrc")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("ibmpcjr_cart")
	MCONFIG_CARTSLOT_LOAD(pcjr_cart_load)
	MCONFIG_CARTSLOT_ADD("cart2")
	MCONFIG_CARTSLOT_EXTENSION_LIST("jrc")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("ibmpcjr_cart")
	MCONFIG_CARTSLOT_LOAD(pcjr_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "ibmpcjr_cart")
	MCONFIG_NVRAM_HANDLER(tandy1000_nvram_handler)
MCONFIG_END

#define TANDY1000_COMMON \
	MCONFIG_INCLUDE(pc_base_config) \
	PC_SHARED_KEYBOARD \
	MCONFIG_DEVICE_REMOVE("ins8250_2") \
	MCONFIG_DEVICE_REMOVE("ins8250_3") \
	PC_NO_EXTRA_SOUND \
	MCONFIG_SOUND_ADD("sn76496", SOUND_SN76496, 2386360) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00) \
	PC_VIDEO(pcvideo_t1000) \
	MCONFIG_NVRAM_HANDLER(tandy1000_nvram_handler)

MCONFIG_START(t1000hx_machine_config)
	PC_CPU(i8088_get_info, 8000000, tandy1000_map, tandy1000_io)
	TANDY1000_COMMON
MCONFIG_END

MCONFIG_START(t1000rl_machine_config)
	PC_CPU(i8086_get_info, 9545453, tandy1000rl_map, tandy1000rl_io)
	TANDY1000_COMMON
	MCONFIG_MACHINE_RESET(tandy1000rl_machine_reset)
MCONFIG_END

#define AMSTRAD_COMMON(fragment) \
	MCONFIG_INCLUDE(pc_base_config) \
	PC_SHARED_KEYBOARD \
	PC_NO_EXTRA_SOUND \
	PC_VIDEO(fragment)

MCONFIG_START(pc200_machine_config)
	PC_CPU(i8086_get_info, 8000000, pc200_map, pc200_io)
	AMSTRAD_COMMON(pcvideo_pc200)
MCONFIG_END

MCONFIG_START(ppc512_machine_config)
	PC_CPU(v30_get_info, 8000000, ppc512_map, ppc_io)
	AMSTRAD_COMMON(pcvideo_pc200)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("512K")
MCONFIG_END

MCONFIG_START(ppc640_machine_config)
	PC_CPU(v30_get_info, 8000000, pc200_map, ppc_io)
	AMSTRAD_COMMON(pcvideo_pc200)
MCONFIG_END

MCONFIG_START(pc1512_machine_config)
	PC_CPU(i8086_get_info, 8000000, pc1512_map, pc1512_io)
	AMSTRAD_COMMON(pcvideo_pc1512)
	MCONFIG_NVRAM_HANDLER(mc146818_nvram_handler)
MCONFIG_END

MCONFIG_START(pc1640_machine_config)
	PC_CPU(i8086_get_info, 8000000, pc200_map, pc1512_io)
	AMSTRAD_COMMON(pcvideo_ega)
	MCONFIG_NVRAM_HANDLER(mc146818_nvram_handler)
MCONFIG_END

#undef AMSTRAD_COMMON
#undef TANDY1000_COMMON
#undef PC_NO_EXTRA_SOUND
#undef PC_SHARED_KEYBOARD
#undef PC_VIDEO
#undef PC_CPU
#undef PC_QUANTUM

/* ----- input ports ----- */

// clang-format off
#define PC_TURBO_SWITCH \
	PORT_MODIFY("DSW2") \
	PORT_DIPNAME(0x02, 0x02, "Turbo Switch") \
	PORT_DIPSETTING(0x00, "Off (4.77 MHz)") \
	PORT_DIPSETTING(0x02, "On (12 MHz)")

// The Amstrad machines' "DSW1" and "DSW2": no COM1 or LPT2 switch (both
// read 1) and no serial mouse by default. Their "DSW0" comes with the
// Amstrad system ports.
#define AMSTRAD_SWITCHES \
	PORT_INCLUDE(pc_standard_switches) \
	PORT_MODIFY("DSW0") \
	PORT_BIT(0xff, 0, UNUSED) \
	PORT_MODIFY("DSW1") \
	PORT_BIT(0x84, 0x84, UNUSED) \
	PORT_MODIFY("DSW2") \
	PORT_DIPNAME(0xf0, 0x00, "Serial mouse") \
	PORT_DIPSETTING(0x80, "COM1") \
	PORT_DIPSETTING(0x40, "COM2") \
	PORT_DIPSETTING(0x20, "COM3") \
	PORT_DIPSETTING(0x10, "COM4") \
	PORT_DIPSETTING(0x00, DEF_STR(None))

#define PC_SWITCH_OFF_ON(mask, def, name) \
	PORT_DIPNAME(mask, def, name) \
	PORT_DIPSETTING(mask, DEF_STR(Off)) \
	PORT_DIPSETTING(0x00, DEF_STR(On))

INPUT_PORTS_START(bw230)
	PORT_INCLUDE(pccga)
	PC_TURBO_SWITCH
INPUT_PORTS_END

INPUT_PORTS_START(xtvga)
	PORT_INCLUDE(pc_standard_switches)
	PORT_MODIFY("IN0")
	PC_SWITCH_OFF_ON(0x08, 0x08, "VGA 1")
	PC_SWITCH_OFF_ON(0x04, 0x04, "VGA 2")
	PC_SWITCH_OFF_ON(0x02, 0x02, "VGA 3")
	PC_SWITCH_OFF_ON(0x01, 0x00, "VGA 4")
	PORT_MODIFY("DSW0")
	PORT_DIPNAME(0x30, 0x00, "Graphics adapter")
	PORT_DIPSETTING(0x00, "EGA/VGA")
	PORT_DIPSETTING(0x10, "Color 40x25")
	PORT_DIPSETTING(0x20, "Color 80x25")
	PORT_DIPSETTING(0x30, "Monochrome")
	PC_TURBO_SWITCH
	PORT_INCLUDE(pc_keyboard)
	PORT_INCLUDE(pc_mouse)
	PORT_INCLUDE(pc_joystick)
INPUT_PORTS_END

// No key ports: the EuroPC's keyboard has no keys.
INPUT_PORTS_START(europc)
	PORT_INCLUDE(pc_standard_switches)
	PORT_MODIFY("DSW0")
	PORT_BIT(0xff, 0, UNUSED)
	PORT_INCLUDE(pc_mouse)
	PORT_INCLUDE(pc_joystick)
INPUT_PORTS_END

// The PCjr and Tandy 1000: "DSW0" reads all ones, "DSW1" keeps COM1, COM2,
// LPT1 and the game port; the keys on the shared keyboard's ports.
INPUT_PORTS_START(tandy1000)
	PORT_INCLUDE(pc_standard_switches)
	PORT_MODIFY("DSW0")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_MODIFY("DSW1")
	PORT_BIT(0x36, 0x00, UNUSED)
	PORT_INCLUDE(pc_keyboard)
	PORT_INCLUDE(pc_mouse)
	PORT_INCLUDE(pc_joystick)
INPUT_PORTS_END

INPUT_PORTS_START(pc200)
	AMSTRAD_SWITCHES
	PORT_INCLUDE(amstrad_pc200_dsw0)
	PORT_INCLUDE(pcvideo_pc200)
	PORT_INCLUDE(pc_keyboard)
	PORT_INCLUDE(pc_mouse)
	PORT_INCLUDE(pc_joystick)
INPUT_PORTS_END

INPUT_PORTS_START(pc1512)
	AMSTRAD_SWITCHES
	PORT_INCLUDE(amstrad_pc1512_dsw0)
	PORT_INCLUDE(amstrad_keyboard)
	PORT_INCLUDE(pc_joystick_none)
	PORT_INCLUDE(pcvideo_pc1512)
INPUT_PORTS_END

// The EGA's switches in "IN0", a switch reading 0 when on.
INPUT_PORTS_START(pc1640)
	AMSTRAD_SWITCHES
	PORT_INCLUDE(amstrad_pc1640_dsw0)
	PORT_INCLUDE(amstrad_keyboard)
	PORT_MODIFY("IN0")
	PC_SWITCH_OFF_ON(0x08, 0x08, "VGA 1")
	PC_SWITCH_OFF_ON(0x04, 0x00, "VGA 2")
	PC_SWITCH_OFF_ON(0x02, 0x00, "VGA 3")
	PC_SWITCH_OFF_ON(0x01, 0x01, "VGA 4")
	PC_SWITCH_OFF_ON(0x10, 0x10, "Paradise EGA 5")
	PC_SWITCH_OFF_ON(0x20, 0x20, "Paradise EGA 6")
	PC_SWITCH_OFF_ON(0x40, 0x40, "Paradise EGA 7")
	PC_SWITCH_OFF_ON(0x80, 0x80, "Paradise EGA 8")
INPUT_PORTS_END
// clang-format on

#undef PC_SWITCH_OFF_ON
#undef AMSTRAD_SWITCHES
#undef PC_TURBO_SWITCH

/* ----- ROM sets ----- */

// clang-format off
#define PC_WDBIOS ROM_LOAD_OPTIONAL("wdbios.rom", 0xc8000, 0x2000, "")
#define PC_EVEN(name, offset, length, bios) ROMX_LOAD(name, offset, length, "", ROM_SKIP(1) | ROM_BIOS(bios))
#define PC_ODD(name, offset, length, bios)  ROMX_LOAD(name, offset + 1, length, "", ROM_SKIP(1) | ROM_BIOS(bios))
#define PC_CGA_FONT \
	ROM_REGION(0x2000, "gfx1", 0) \
	ROM_LOAD("5788005.u33", 0x0000, 0x2000, "")
#define PC_BLANK_FONT ROM_REGION(0x2000, "gfx1", ROMREGION_ERASE00)

ROM_START(dgone)
	ROM_REGION(0x100000, "maincpu", 0)
	PC_WDBIOS
	ROM_LOAD("dgone.bin", 0xf8000, 0x8000, "")
	PC_CGA_FONT
ROM_END

ROM_START(bw230)
	ROM_REGION(0x100000, "maincpu", 0)
	PC_WDBIOS
	ROM_LOAD("bondwell.bin", 0xfe000, 0x2000, "")
	PC_CGA_FONT
ROM_END

ROM_START(europc)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD("50145", 0xf8000, 0x8000, "")
	ROM_REGION(0x8100, "gfx1", 0)
	ROM_LOAD("50146", 0x0000, 0x2000, "")
ROM_END

ROM_START(ibmpcjr)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD("bios.rom", 0xf0000, 0x10000, "")
	ROM_REGION(0x8100, "gfx1", 0)
	ROM_LOAD("cga.chr", 0x0000, 0x1000, "")
ROM_END

ROM_START(t1000hx)
	ROM_REGION(0x100000, "maincpu", 0)
	PC_WDBIOS
	ROM_LOAD("t1000hx.e0", 0xe0000, 0x10000, "")
	ROM_LOAD("v020000.f0", 0xf0000, 0x10000, "")
	ROM_REGION(0x8000, "gfx1", 0)
	ROM_LOAD("50146", 0x0000, 0x2000, "")
ROM_END

ROM_START(t1000sx)
	ROM_REGION(0x100000, "maincpu", 0)
	PC_WDBIOS
	ROM_LOAD("t1000hx.e0", 0xe0000, 0x10000, "")
	ROM_LOAD("v010200.f0", 0xf0000, 0x10000, "")
	ROM_REGION(0x8000, "gfx1", 0)
	ROM_LOAD("50146", 0x0000, 0x2000, "")
ROM_END

ROM_START(t1000rl)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_LOAD("8079073.u23", 0x00000, 0x80000, "")
	ROM_REGION(0x8000, "gfx1", 0)
	ROM_LOAD("50146", 0x0000, 0x2000, "")
ROM_END

ROM_START(pc200)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	PC_WDBIOS
	ROM_SYSTEM_BIOS(0, "v15", "v1.5")
	PC_ODD("40185-2.ic129", 0xfc000, 0x2000, 1)
	PC_EVEN("40184-2.ic132", 0xfc000, 0x2000, 1)
	ROM_SYSTEM_BIOS(1, "v12", "v1.2")
	PC_ODD("40185.ic129", 0xfc000, 0x2000, 2)
	PC_EVEN("40184.ic132", 0xfc000, 0x2000, 2)
	ROM_REGION(0x8100, "gfx1", 0)
	ROM_LOAD("40109.ic159", 0x0000, 0x8000, "")
ROM_END

// An even and an odd 8 KiB image at 0xFC000 and a font.
#define AMSTRAD_ROM_SET(name, even, odd, font, fontlength) \
	ROM_START(name) \
		ROM_REGION16_LE(0x100000, "maincpu", 0) \
		PC_WDBIOS \
		PC_EVEN(even, 0xfc000, 0x2000, 0) \
		PC_ODD(odd, 0xfc000, 0x2000, 0) \
		ROM_REGION(0x8100, "gfx1", 0) \
		ROM_LOAD(font, 0x0000, fontlength, "") \
	ROM_END

AMSTRAD_ROM_SET(pc20, "pc20v2.1", "pc20v2.0", "40109.bin", 0x8000)
AMSTRAD_ROM_SET(ppc512, "40107.v1", "40108.v1", "40109.bin", 0x8000)
AMSTRAD_ROM_SET(ppc640, "40107.v2", "40108.v2", "40109.bin", 0x8000)
AMSTRAD_ROM_SET(pc1512, "40043.v1", "40044.v1", "40045.bin", 0x2000)
AMSTRAD_ROM_SET(pc1512v2, "40044.v2", "40043.v2", "40078.bin", 0x2000)

// Four copies of the 16 KiB BIOS fill 0xF0000-0xFFFFF.
ROM_START(pc1640)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_LOAD("40100", 0xc0000, 0x8000, "")
	PC_WDBIOS
	PC_ODD("40043.v3", 0xfc000, 0x2000, 0)
	ROM_RELOAD(0xf8001, 0x2000)
	ROM_RELOAD(0xf4001, 0x2000)
	ROM_RELOAD(0xf0001, 0x2000)
	PC_EVEN("40044.v3", 0xfc000, 0x2000, 0)
	ROM_RELOAD(0xf8000, 0x2000)
	ROM_RELOAD(0xf4000, 0x2000)
	ROM_RELOAD(0xf0000, 0x2000)
	ROM_REGION(0x8100, "gfx1", 0)
	ROM_LOAD("40045.bin", 0x0000, 0x2000, "")
	ROM_REGION(0x50000, "gfx2", ROMREGION_ERASE00)
ROM_END

ROM_START(xtvga)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_LOAD("et4000.bin", 0xc0000, 0x8000, "")
	PC_WDBIOS
	ROM_LOAD("pcxt.rom", 0xfe000, 0x2000, "")
ROM_END

ROM_START(iskr1031)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "v1", "v1")
	PC_EVEN("150-02.bin", 0xfc000, 0x2000, 1)
	PC_ODD("150-03.bin", 0xfc000, 0x2000, 1)
	ROM_SYSTEM_BIOS(1, "v2", "v2")
	PC_EVEN("150-06.bin", 0xfc000, 0x2000, 2)
	PC_ODD("150-07.bin", 0xfc000, 0x2000, 2)
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("iskra-1031_font.bin", 0x0000, 0x2000, "")
ROM_END

ROM_START(iskr1030m)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	PC_EVEN("iskra-1030m_0.rom", 0xfc000, 0x2000, 0)
	PC_ODD("iskra-1030m_1.rom", 0xfc000, 0x2000, 0)
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("iskra-1030m.chr", 0x0000, 0x2000, "")
ROM_END

ROM_START(ec1840)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "v4", "EC-1840.04")
	PC_EVEN("000-04-971b.bin", 0xfe000, 0x0800, 1)
	PC_EVEN("001-04-92b7.bin", 0xff000, 0x0800, 1)
	PC_ODD("002-04-9e17.bin", 0xfe000, 0x0800, 1)
	PC_ODD("003-04-3ccb.bin", 0xff000, 0x0800, 1)
	PC_BLANK_FONT
ROM_END

// Eight 2 KiB images in alternate bytes from 0xFC000.
#define EC1841_SET(bios, a, b, c, d, e, f, g, h) \
	PC_EVEN(a, 0xfc000, 0x0800, bios) PC_ODD(b, 0xfc000, 0x0800, bios) \
	PC_EVEN(c, 0xfd000, 0x0800, bios) PC_ODD(d, 0xfd000, 0x0800, bios) \
	PC_EVEN(e, 0xfe000, 0x0800, bios) PC_ODD(f, 0xfe000, 0x0800, bios) \
	PC_EVEN(g, 0xff000, 0x0800, bios) PC_ODD(h, 0xff000, 0x0800, bios)

ROM_START(ec1841)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "v1", "EC-1841.01")
	EC1841_SET(1, "012-01-3107.bin", "013-01-203f.bin", "014-01-fa40.bin", "015-01-bf1d.bin",
	           "016-01-65f7.bin", "017-01-5be1.bin", "018-01-7090.bin", "019-01-0492.bin")
	ROM_SYSTEM_BIOS(1, "v2", "EC-1841.02")
	EC1841_SET(2, "012-02-37f6.bin", "013-02-2552.bin", "014-02-0fbe.bin", "015-02-d736.bin",
	           "016-02-5b2c.bin", "017-02-4b9d.bin", "018-02-7090.bin", "019-02-0493.bin")
	ROM_SYSTEM_BIOS(2, "v3", "EC-1841.03")
	EC1841_SET(3, "012-03-37e7.bin", "013-03-2554.bin", "014-03-0fbe.bin", "015-03-d736.bin",
	           "016-03-5b2c.bin", "017-03-4b9d.bin", "018-03-7090.bin", "019-03-0493.bin")
	PC_BLANK_FONT
ROM_END

ROM_START(ec1845)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	EC1841_SET(0, "184500.bin", "184501.bin", "184502.bin", "184503.bin",
	           "184504.bin", "184505.bin", "184506.bin", "184507.bin")
	PC_BLANK_FONT
ROM_END

ROM_START(mk88)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_DEFAULT_BIOS("v392")
	ROM_SYSTEM_BIOS(0, "v290", "v2.90")
	ROMX_LOAD("mk88m.bin", 0xfc000, 0x2000, "", ROM_BIOS(1))
	ROMX_LOAD("mk88b.bin", 0xfe000, 0x2000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v391", "v3.91")
	ROMX_LOAD("mkm.bin", 0xfc000, 0x2000, "", ROM_BIOS(2))
	ROMX_LOAD("mkb.bin", 0xfe000, 0x2000, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "v392", "v3.92")
	ROMX_LOAD("m88.bin", 0xfc000, 0x2000, "", ROM_BIOS(3))
	ROMX_LOAD("b88.bin", 0xfe000, 0x2000, "", ROM_BIOS(3))
	PC_BLANK_FONT
ROM_END

// The test and network ROMs load at the bottom, under the RAM bank. Only
// the BIOS and the font are needed: the hard-disk controller's, the floppy
// controllers', the network card's and the test ROMs are optional.
ROM_START(poisk1)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_LOAD_OPTIONAL("b_hd_v11.rf2", 0xc8000, 0x0800, "")
	ROM_LOAD("biosp1s.rf4", 0xfe000, 0x2000, "")
	ROM_LOAD_OPTIONAL("b942_5mb.bin", 0x00000, 0x0800, "")
	ROM_LOAD_OPTIONAL("b_ngmd_n.rf2", 0x00000, 0x0800, "")
	ROM_LOAD_OPTIONAL("b_ngmd_t.rf2", 0x00000, 0x0800, "")
	ROM_LOAD_OPTIONAL("boot_net.rf4", 0x00000, 0x2000, "")
	ROM_LOAD_OPTIONAL("p1_t_i_o.rf4", 0x00000, 0x2000, "")
	ROM_LOAD_OPTIONAL("p1_t_pls.rf4", 0x00000, 0x2000, "")
	ROM_LOAD_OPTIONAL("p1_t_pol.rf4", 0x00000, 0x2000, "")
	ROM_LOAD_OPTIONAL("p1_t_ram.rf4", 0x00000, 0x2000, "")
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("poisk.cga", 0x0000, 0x0800, "")
ROM_END

ROM_START(poisk2)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "v20", "v2.0")
	PC_ODD("b_p2_20h.rf4", 0xfc000, 0x2000, 1)
	PC_EVEN("b_p2_20l.rf4", 0xfc000, 0x2000, 1)
	ROM_SYSTEM_BIOS(1, "v21", "v2.1")
	PC_ODD("b_p2_21h.rf4", 0xfc000, 0x2000, 2)
	PC_EVEN("b_p2_21l.rf4", 0xfc000, 0x2000, 2)
	ROM_SYSTEM_BIOS(2, "v24", "v2.4")
	PC_ODD("b_p2_24h.rf4", 0xfc000, 0x2000, 3)
	PC_EVEN("b_p2_24l.rf4", 0xfc000, 0x2000, 3)
	ROM_SYSTEM_BIOS(3, "v21d", "v2.1d")
	PC_ODD("opp2_1h.rf4", 0xfc000, 0x2000, 4)
	PC_EVEN("opp2_1l.rf4", 0xfc000, 0x2000, 4)
	ROM_SYSTEM_BIOS(4, "v22d", "v2.2d")
	PC_ODD("opp2_2h.rf4", 0xfc000, 0x2000, 5)
	PC_EVEN("opp2_2l.rf4", 0xfc000, 0x2000, 5)
	ROM_SYSTEM_BIOS(5, "v23d", "v2.3d")
	PC_ODD("opp2_3h.rf4", 0xfc000, 0x2000, 6)
	PC_EVEN("opp2_3l.rf4", 0xfc000, 0x2000, 6)
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("p2_ecga.rf4", 0x0000, 0x2000, "")
ROM_END

ROM_START(mc1702)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	PC_EVEN("2764_2_(573rf4).rom", 0xfc000, 0x2000, 0)
	PC_ODD("2764_3_(573rf4).rom", 0xfc000, 0x2000, 0)
	ROM_LOAD("ba1m_(573rf5).rom", 0x00000, 0x0800, "")
	PC_CGA_FONT
ROM_END
// clang-format on

#undef EC1841_SET
#undef AMSTRAD_ROM_SET
#undef PC_BLANK_FONT
#undef PC_CGA_FONT
#undef PC_ODD
#undef PC_EVEN
#undef PC_WDBIOS

/* ----- driver initialisation ----- */

static void bw230_driver_init(running_machine *machine)
{
	// The third argument is null because this machine runs on pccga_machine_config, which keeps
	// the Keytronic keyboard as a device of its own. The initialisations below for machines with
	// the shared PC keyboard pass pc_keyb_irq1_w in that place. Giving a machine the other
	// keyboard means changing both its configuration and this argument.
	pc_common_init(machine, 0, nullptr, pc_irq_line_w);
	// The mask 2 picks the "Turbo Switch" that the bw230 ports define in "DSW2", so tag and mask
	// must match PC_TURBO_SWITCH. The factor 0.3975 is the ratio of that switch's two labels, 4.77
	// MHz / 12 MHz, and 1.0 stands for the full clock.
	pc_turbo_setup(machine, machine->firstcpu, "DSW2", 2, 0.3975, 1.0);
}

// Serves the 1000HX, 1000SX and 1000RL, although the RL has a 16-bit CPU and maps of its own.
// Nothing here may therefore depend on the bus width. What is special to the RL is done in its
// configuration, which replaces the machine reset.
static void t1000_driver_init(running_machine *machine)
{
	// These machines read their keys through the shared PC keyboard, which PC_SHARED_KEYBOARD puts
	// behind the 8255 in place of the Keytronic device, so the keyboard's interrupt handler is
	// passed here.
	pc_common_init(machine, 0, pc_keyb_irq1_w, pc_irq_line_w);
	// The same call as for the BW230, but the tandy1000 ports add no turbo switch. In the standard
	// switches the two low bits of "DSW2" are unused and preset to 3, so the bit tested by mask 2
	// stands at 1.
	pc_turbo_setup(machine, machine->firstcpu, "DSW2", 2, 0.3975, 1.0);
	// The Tandy's own setup comes last, on top of the common PC state. The Amstrad functions below
	// do it the other way round and call amstrad_init before pc_common_init.
	tandy1000_init(machine);
}

// Glyphs 0x8000-0x80FF of "gfx1": byte i reads i.
static void amstrad_font_tail(running_machine *machine)
{
	// The tail exists only in font regions of at least 0x8100 bytes, which is why the Amstrad sets
	// reserve that size for images of 0x8000 or 0x2000 bytes. The two tests keep the loop from
	// writing through a null pointer or past a shorter region. Afterwards offset 0x8041, for
	// example, holds 0x41. The ROM images end at or below 0x8000, so no loaded glyph is
	// overwritten.
	if (uint8_t *gfx = memory_region_base(machine, "gfx1"))
		if (memory_region_size(machine, "gfx1") >= 0x8100)
			for (int i = 0; i < 256; i++)
				gfx[0x8000 + i] = uint8_t(i);
}

// Used directly by the PC200 and the PC20, and through ppc_driver_init by the PPC512 and PPC640,
// so a change here reaches all four. Their maps leave the video area as a no-op range, and this
// function puts real handlers over part of it.
static void pc200_driver_init(running_machine *machine)
{
	// Each Amstrad initialisation in this file begins with this call and runs pc_common_init only
	// after the machine's own handlers are in place. Keep that order when adding another model.
	amstrad_init(machine);
	amstrad_font_tail(machine);
	// firstcpu is the "maincpu" of the configuration. Its program space is needed because the
	// video handlers are added at run time and do not appear in pc200_map or ppc512_map.
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// Covers the upper 64 KB of the no-op range that ends at 0xbffff; 0xa0000 to 0xaffff stay
	// without memory. The handlers are the 16-bit kind because both maps are declared 16 bits wide
	// for the 8086 and V30. The strings only name the handlers.
	memory_install_handler16(space, 0xb0000, 0xbffff, 0, 0, pc200_videoram16le_r, "pc200_videoram16le_r",
	                         pc200_videoram16le_w, "pc200_videoram16le_w", 0);
	// The video memory is borrowed from the "maincpu" region instead of being allocated. That
	// works because the region spans the full 1 MB and these ROM sets load nothing between 0xb0000
	// and 0xbffff. An image added there later would share its bytes with the screen.
	if (uint8_t *rom = memory_region_base(machine, "maincpu"))
	{
		// The offset into the region equals the CPU address, so byte 0 of the video memory is the
		// one the CPU sees at 0xb0000.
		machine->generic.videoram = rom + 0xb0000;
		// 0x10000 bytes match the range of the handlers installed above, 0xb0000 to 0xbffff. If
		// one of them changes, the other has to change with it.
		machine->generic.videoram_size = 0x10000;
	}
	// This runs after the video memory pointer and its handlers are set, so the common code finds
	// them ready. The keyboard handler is passed because AMSTRAD_COMMON selects the shared
	// keyboard.
	pc_common_init(machine, 0, pc_keyb_irq1_w, pc_irq_line_w);
}

// The portable PPC512 and PPC640 are a PC200 with a clock chip added. They differ from each other
// in the memory map: the PPC512's RAM bank ends at 0x7ffff, the PPC640's at 0x9ffff. That
// difference lives in their configurations and needs no code here.
static void ppc_driver_init(running_machine *machine)
{
	pc200_driver_init(machine);
	// ppc_io maps the MC146818 at ports 0x70 and 0x71, which pc200_io lacks, so the chip has to be
	// set up here and not in pc200_driver_init. The Amstrad machines with this clock pass the same
	// flag.
	mc146818_init(machine, MC146818_IGNORE_CENTURY);
}

// Shared by both versions of the PC1512, which differ in their ROM sets only. The video memory,
// the bank behind it and the card's ports are installed here at run time, because pc1512_map and
// pc1512_io have no working entries for them.
static void pc1512_driver_init(running_machine *machine)
{
	amstrad_init(machine);
	// Both PC1512 fonts are 0x2000 bytes long, yet AMSTRAD_ROM_SET gives them a region of 0x8100,
	// so the size test passes and the tail is written here as well.
	amstrad_font_tail(machine);
	// This comes before the bank pointer is set below, so "bank1" is given a valid target as soon
	// as the video range may use it. The map itself declares 0xa0000 to 0xbffff as a no-op range.
	pc1512_install_videoram(machine);
	// until the card's video start points the bank at its own planes
	if (uint8_t *rom = memory_region_base(machine, "maincpu"))
		memory_set_bankptr(machine, "bank1", rom + 0xb8000);
	// The card's registers are ports, so this handler goes into the I/O space, unlike the PC200's
	// video handlers, which go into the program space.
	address_space *io = device_get_space(machine->firstcpu, ADDRESS_SPACE_IO);
	// Covers the sixteen ports 0x3d0 to 0x3df as eight words, for reading and writing. pc1512_io
	// has no entry there; without this call, reads would return the 0 of AM_UNMAP_LOW and writes
	// would be lost. The PC1640 shares that I/O map but does not make this call, since it uses the
	// EGA fragment.
	memory_install_handler16(io, 0x3d0, 0x3df, 0, 0, pc1512_16le_r, "pc1512_16le_r", pc1512_16le_w,
	                         "pc1512_16le_w", 0);
	pc_common_init(machine, 0, pc_keyb_irq1_w, pc_irq_line_w);
	// Goes with the entry for ports 0x70 and 0x71 in pc1512_io and with the mc146818_nvram_handler
	// that the configuration names for keeping the clock's memory. The three belong together when
	// the clock is moved or removed.
	mc146818_init(machine, MC146818_IGNORE_CENTURY);
}

// The PC1640 takes its I/O map from the PC1512 and its memory map from the PC200, and gets its
// video from the EGA fragment in the configuration. So no video memory is set up here, and only
// the ports that differ from the PC1512's are installed.
static void pc1640_driver_init(running_machine *machine)
{
	amstrad_init(machine);
	address_space *io = device_get_space(machine->firstcpu, ADDRESS_SPACE_IO);
	// Only the read side is given. The map already connects 0x278 to "lpt_2" in both directions;
	// this replaces the read, while the null handler leaves printer writes with pc16le_lpt_w. On
	// the PC200 and PPC the same split is written directly in the I/O map.
	memory_install_handler16(io, 0x278, 0x27b, 0, 0, pc1640_16le_port278_r, "pc1640_16le_port278_r", nullptr,
	                         nullptr, 0);
	// The address is 0x278 with bit 14 set, a range that pc1512_io does not mention. It needs a
	// handler of its own because the map compares more than the ten address bits that older
	// expansion cards decode. Again only reads are answered.
	memory_install_handler16(io, 0x4278, 0x427b, 0, 0, pc1640_16le_port4278_r, "pc1640_16le_port4278_r", nullptr,
	                         nullptr, 0);
	// Runs after both port handlers are installed, in the same order as on the other Amstrad
	// models, and with the interrupt handler of the shared keyboard.
	pc_common_init(machine, 0, pc_keyb_irq1_w, pc_irq_line_w);
	// The clock's ports 0x70 and 0x71 come with the I/O map borrowed from the PC1512, so the chip
	// needs the same setup here.
	mc146818_init(machine, MC146818_IGNORE_CENTURY);
}

// Gives the VGA code the four switches that the xtvga ports place in the low bits of "IN0", where
// a switch reads 0 when on. The offset is ignored, so every address in the handler's range returns
// the same byte. By default switches 1 to 3 are off and 4 is on, which makes the low four bits 8 +
// 4 + 2 = 0x0e.
static uint8_t pc_vga_dipswitch_r(address_space *space, offs_t)
{
	// The port is read afresh on each call, so a switch changed while the machine runs is seen at
	// the next read. The result is cut to the byte that the handler's signature asks for.
	return uint8_t(input_port_read(space->machine, "IN0"));
}

// Of the callbacks only the switch reader is supplied; the first two stay null. The card's
// registers are placed in the I/O space at offset 0. The record is static and handed over by
// address, so it stays valid for as long as the machine runs.
static const pc_vga_interface xtvga_vga_interface = { nullptr, nullptr, pc_vga_dipswitch_r, ADDRESS_SPACE_IO, 0 };

// The VGA variant of the 16-bit XT. Its configuration exchanges the colour card for the VGA
// fragment, and this function supplies the part that a fragment cannot express, the link between
// the card and this machine's switches.
static void xtvga_driver_init(running_machine *machine)
{
	// xtvga_machine_config uses the shared PC keyboard, and the ports include pc_keyboard to
	// match, so the keyboard's interrupt handler is passed as on the Tandy and Amstrad machines.
	pc_common_init(machine, 0, pc_keyb_irq1_w, pc_irq_line_w);
	// The address of the record above is passed, not a copy, which is why that record must not
	// become a local variable. The last argument is null: no further options are given. The common
	// PC state is set up first, and the card is added to it.
	pc_vga_init(machine, &xtvga_vga_interface, nullptr);
}

/* ----- system records ----- */

#define PC_DRIVER(name, year, description, maker, config, ports, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/pc.cpp", "ibm5150", #name, description, year, maker, \
	                                    config, INPUT_PORTS_NAME(ports), init, ROM_NAME(name), nullptr, flags };

// PC_DRIVER takes the year before the description, while the record stores them the other way
// round, so the macro swaps them. The name serves as the suffix of driver_, as the system's string
// and inside ROM_NAME; it must match a ROM_START above, or the line does not compile.
// Configuration, ports and initialisation are chosen separately, so machines can share them: this
// one uses all three of the generic CGA PC and differs in its ROM set and flags. "ibm5150" is the
// fixed parent.
PC_DRIVER(dgone, "1984", "Data General/One", "Data General", pccga_machine_config, pccga, pccga_driver_init, 0x8)
PC_DRIVER(bw230, "1985", "BW230 (PRO28 Series)", "Bondwell Holding", pccga_machine_config, bw230,
          bw230_driver_init, 0)
PC_DRIVER(europc, "1988", "EURO PC", "Schneider Rdf. AG", europc_machine_config, europc, europc_driver_init, 0x8)
PC_DRIVER(ibmpcjr, "1983", "IBM PC Jr", "International Business Machines", ibmpcjr_machine_config, tandy1000,
          pcjr_driver_init, 0x40)
PC_DRIVER(t1000hx, "1987", "Tandy 1000HX", "Tandy Radio Shack", t1000hx_machine_config, tandy1000,
          t1000_driver_init, 0)
PC_DRIVER(t1000sx, "1987", "Tandy 1000SX", "Tandy Radio Shack", t1000hx_machine_config, tandy1000,
          t1000_driver_init, 0x8)
PC_DRIVER(t1000rl, "1989", "Tandy 1000RL", "Tandy Radio Shack", t1000rl_machine_config, tandy1000,
          t1000_driver_init, 0)
PC_DRIVER(pc200, "1988", "PC200 Professional Series", "Sinclair Research", pc200_machine_config, pc200,
          pc200_driver_init, 0x8)
PC_DRIVER(pc20, "1988", "Amstrad PC20", "Amstrad plc", pc200_machine_config, pc200, pc200_driver_init, 0x8)
PC_DRIVER(ppc512, "1987", "Amstrad PPC512", "Amstrad plc", ppc512_machine_config, pc200, ppc_driver_init, 0x8)
PC_DRIVER(ppc640, "1987", "Amstrad PPC640", "Amstrad plc", ppc640_machine_config, pc200, ppc_driver_init, 0x8)
PC_DRIVER(pc1512, "1986", "Amstrad PC1512 (version 1)", "Amstrad plc", pc1512_machine_config, pc1512,
          pc1512_driver_init, 0x8)
PC_DRIVER(pc1512v2, "198?", "Amstrad PC1512 (version 2)", "Amstrad plc", pc1512_machine_config, pc1512,
          pc1512_driver_init, 0x8)
PC_DRIVER(pc1640, "1987", "Amstrad PC1640 / PC6400 (US)", "Amstrad plc", pc1640_machine_config, pc1640,
          pc1640_driver_init, 0x8)
PC_DRIVER(xtvga, "1987", "PC/XT (VGA, MF2 Keyboard)", "<generic>", xtvga_machine_config, xtvga,
          xtvga_driver_init, 0x8)
PC_DRIVER(iskr1031, "1989", "Iskra-1031", "<unknown>", pc16_machine_config, pccga, pccga_driver_init, 0x8)
PC_DRIVER(iskr1030m, "1989", "Iskra-1030M", "<unknown>", pc16_machine_config, pccga, pccga_driver_init, 0x8)
PC_DRIVER(ec1840, "1987", "EC-1840", "<unknown>", pc16_machine_config, pccga, pccga_driver_init, 0x8)
PC_DRIVER(ec1841, "1987", "EC-1841", "<unknown>", pc16_machine_config, pccga, pccga_driver_init, 0x8)
PC_DRIVER(ec1845, "1989", "EC-1845", "<unknown>", pc16_machine_config, pccga, pccga_driver_init, 0x8)
PC_DRIVER(mk88, "1989", "MK-88", "<unknown>", pc16_machine_config, pccga, pccga_driver_init, 0x8)
PC_DRIVER(poisk1, "1990", "Poisk-1", "<unknown>", pc16_machine_config, pccga, pccga_driver_init, 0x8)
PC_DRIVER(poisk2, "1991", "Poisk-2", "<unknown>", poisk2_machine_config, pccga, pccga_driver_init, 0x8)
PC_DRIVER(mc1702, "1990", "MC-1702", "<unknown>", pccga_machine_config, pccga, pccga_driver_init, 0x8)

#undef PC_DRIVER
