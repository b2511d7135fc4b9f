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
#include "drux/drivers/pc.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/harddriv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/ins8250.h"
#include "drux/machine/pc_fdc.h"
#include "drux/machine/pc_lpt.h"
#include "drux/machine/pc_mouse.h"
#include "drux/machine/upd765.h"
#include "drux/video/pc_cga.h"
#include "drux/video/pc_mda.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpu/nec/nec.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine/i8237.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/machine/ppi8255.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/3812intf.h"
#include "emu/sound/saa1099.h"
#include "emu/sound/speaker.h"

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

static const pit8253_config pc_pit8253_config = { {
	{ 1193181, DEVCB_NULL, DEVCB_DEVICE_LINE("pic8259", pic8259_ir0_w) },
	{ 1193181, DEVCB_NULL, DEVCB_LINE(pc_pit_out1_w) },
	{ 1193181, DEVCB_NULL, DEVCB_LINE(pc_pit_out2_w) },
} };

static const pic8259_interface pc_pic8259_config = { DEVCB_LINE(pc_pic_int_w) };

static const ppi8255_interface pc5150_ppi8255_interface = {
	DEVCB_HANDLER(pc5150_ppi_porta_r), DEVCB_HANDLER(pc_ppi_ff_r), DEVCB_HANDLER(pc5150_ppi_portc_r),
	DEVCB_HANDLER(pc_ppi_nop_w),       DEVCB_HANDLER(pc5150_ppi_portb_w), DEVCB_HANDLER(pc_ppi_nop_w),
};

static const ppi8255_interface pc_xt_ppi8255_interface = {
	DEVCB_HANDLER(pc_xt_ppi_porta_r), DEVCB_HANDLER(pc_ppi_ff_r), DEVCB_HANDLER(pc_xt_ppi_portc_r),
	DEVCB_HANDLER(pc_ppi_nop_w),      DEVCB_HANDLER(pc_xt_ppi_portb_w), DEVCB_HANDLER(pc_ppi_nop_w),
};

static const ins8250_interface ibm5150_com_interface[4] = {
	{ 1843200, pc_com_irq4_w, nullptr, pc_com1_handshake_w, nullptr },
	{ 1843200, pc_com_irq3_w, nullptr, pc_com2_handshake_w, nullptr },
	{ 1843200, pc_com_irq4_w, nullptr, pc_com3_handshake_w, nullptr },
	{ 1843200, pc_com_irq3_w, nullptr, pc_com4_handshake_w, nullptr },
};

static const pc_lpt_interface pc_lpt_config = { DEVCB_CPU_INPUT_LINE("maincpu", 0) };

static const ym3812_interface pc_ym3812_interface = { pc_ym3812_irq_handler };

// clang-format off
static const floppy_format ibmpc_floppy_formats[] = {
	FLOPPY_OPTION_PC_DSK
	FLOPPY_OPTIONS_DEFAULT_LIST };
// clang-format on

static const floppy_config ibmpc_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                               FLOPPY_STANDARD_5_25_DSDD80, ibmpc_floppy_formats, 0 };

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
	AM_RANGE(0x0278, 0x027b) AM_DEVREADWRITE("lpt_2", pc_lpt_r, pc_lpt_w)
	AM_RANGE(0x02e8, 0x02ef) AM_DEVREADWRITE("ins8250_3", ins8250_r, ins8250_w)
	AM_RANGE(0x02f8, 0x02ff) AM_DEVREADWRITE("ins8250_1", ins8250_r, ins8250_w)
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

	MCONFIG_UPD765A_ADD("upd765", pc_fdc_upd765_connected_interface)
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
	PORT_INCLUDE(pc_mouse)
	PORT_INCLUDE(pcvideo_cga)
INPUT_PORTS_END

INPUT_PORTS_START(pccga)
	PORT_INCLUDE(pc_standard_switches)
	PORT_INCLUDE(pc_mouse)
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
	PORT_INCLUDE(pc_mouse)
INPUT_PORTS_END
// clang-format on

/* ----- ROM sets ----- */

// No hash of these images is known here: each file loads with a warning.
// clang-format off
ROM_START(ibm5150)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD("wdbios.rom", 0xc8000, 0x2000, NO_DUMP)
	ROM_DEFAULT_BIOS("rev3")
	ROM_SYSTEM_BIOS(0, "rev3", "IBM PC 5150 1501476 10/27/82")
	ROMX_LOAD("5000019.u29", 0xf6000, 0x2000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("5000021.u30", 0xf8000, 0x2000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("5000022.u31", 0xfa000, 0x2000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("5000023.u32", 0xfc000, 0x2000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("1501476.u33", 0xfe000, 0x2000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "rev1", "IBM PC 5150 5700051 04/24/81")
	ROMX_LOAD("5700019.u29", 0xf6000, 0x2000, NO_DUMP, ROM_BIOS(2))
	ROMX_LOAD("5700027.u30", 0xf8000, 0x2000, NO_DUMP, ROM_BIOS(2))
	ROMX_LOAD("5700035.u31", 0xfa000, 0x2000, NO_DUMP, ROM_BIOS(2))
	ROMX_LOAD("5700043.u32", 0xfc000, 0x2000, NO_DUMP, ROM_BIOS(2))
	ROMX_LOAD("5700051.u33", 0xfe000, 0x2000, NO_DUMP, ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "rev2", "IBM PC 5150 5700671 10/19/81")
	ROMX_LOAD("5700019.u29", 0xf6000, 0x2000, NO_DUMP, ROM_BIOS(3))
	ROMX_LOAD("5700027.u30", 0xf8000, 0x2000, NO_DUMP, ROM_BIOS(3))
	ROMX_LOAD("5700035.u31", 0xfa000, 0x2000, NO_DUMP, ROM_BIOS(3))
	ROMX_LOAD("5700043.u32", 0xfc000, 0x2000, NO_DUMP, ROM_BIOS(3))
	ROMX_LOAD("5700671.u33", 0xfe000, 0x2000, NO_DUMP, ROM_BIOS(3))
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("5788005.u33", 0x0000, 0x2000, NO_DUMP)
ROM_END

ROM_START(ibm5160)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_LOAD("wdbios.rom", 0xc8000, 0x2000, NO_DUMP)
	ROM_DEFAULT_BIOS("rev4")
	ROM_SYSTEM_BIOS(0, "rev1", "IBM XT 5160 08/16/82")
	ROMX_LOAD("5000027.u19", 0xf0000, 0x8000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("5000026.u18", 0xf8000, 0x8000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "rev2", "IBM XT 5160 11/08/82")
	ROMX_LOAD("5000027.u19", 0xf0000, 0x8000, NO_DUMP, ROM_BIOS(2))
	ROMX_LOAD("1501512.u18", 0xf8000, 0x8000, NO_DUMP, ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "rev3", "IBM XT 5160 01/10/86")
	ROMX_LOAD("62x0854.u19", 0xf0000, 0x8000, NO_DUMP, ROM_BIOS(3))
	ROMX_LOAD("62x0851.u18", 0xf8000, 0x8000, NO_DUMP, ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "rev4", "IBM XT 5160 05/09/86")
	ROMX_LOAD("68x4370.u19", 0xf0000, 0x8000, NO_DUMP, ROM_BIOS(4))
	ROMX_LOAD("62x0890.u18", 0xf8000, 0x8000, NO_DUMP, ROM_BIOS(4))
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("5788005.u33", 0x0000, 0x2000, NO_DUMP)
ROM_END

ROM_START(pc)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD("wdbios.rom", 0xc8000, 0x2000, NO_DUMP)
	ROM_LOAD("pcxt.rom", 0xfe000, 0x2000, NO_DUMP)
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("5788005.u33", 0x0000, 0x2000, NO_DUMP)
ROM_END

ROM_START(pcmda)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD("wdbios.rom", 0xc8000, 0x2000, NO_DUMP)
	ROM_LOAD("pcxt.rom", 0xfe000, 0x2000, NO_DUMP)
	ROM_REGION(0x8100, "gfx1", 0)
	ROM_LOAD("5788005.u33", 0x0000, 0x2000, NO_DUMP)
ROM_END

ROM_START(pcherc)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD("wdbios.rom", 0xc8000, 0x2000, NO_DUMP)
	ROM_LOAD("pcxt.rom", 0xfe000, 0x2000, NO_DUMP)
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_LOAD("um2301.bin", 0x0000, 0x1000, NO_DUMP)
ROM_END
// clang-format on

/* ----- system records ----- */

extern const game_driver driver_ibm5150;
const game_driver driver_ibm5150 = { "src/drux/drivers/pc.cpp", "0", "ibm5150", "IBM PC 5150", "1981",
	                                 "International Business Machines", ibm5150_machine_config,
	                                 INPUT_PORTS_NAME(ibm5150), ibm5150_driver_init, ROM_NAME(ibm5150), nullptr, 0 };
extern const game_driver driver_ibm5160;
const game_driver driver_ibm5160 = { "src/drux/drivers/pc.cpp", "ibm5150", "ibm5160", "IBM XT 5160", "1982",
	                                 "International Business Machines", ibm5160_machine_config,
	                                 INPUT_PORTS_NAME(ibm5150), ibm5150_driver_init, ROM_NAME(ibm5160), nullptr, 0 };
extern const game_driver driver_pc;
const game_driver driver_pc = { "src/drux/drivers/pc.cpp", "ibm5150", "pc", "PC (CGA)", "1987", "<generic>",
	                            pccga_machine_config, INPUT_PORTS_NAME(pccga), pccga_driver_init, ROM_NAME(pc),
	                            nullptr, 0 };
extern const game_driver driver_pcmda;
const game_driver driver_pcmda = { "src/drux/drivers/pc.cpp", "ibm5150", "pcmda", "PC (MDA)", "1987", "<generic>",
	                               pcmda_machine_config, INPUT_PORTS_NAME(pcmda), ibm5150_driver_init,
	                               ROM_NAME(pcmda), nullptr, 0 };
extern const game_driver driver_pcherc;
const game_driver driver_pcherc = { "src/drux/drivers/pc.cpp", "ibm5150", "pcherc", "PC (Hercules)", "1987",
	                                "<generic>", pcherc_machine_config, INPUT_PORTS_NAME(pcmda), ibm5150_driver_init,
	                                ROM_NAME(pcherc), nullptr, 0 };
