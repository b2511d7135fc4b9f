// atarist.cpp - the Atari ST, Mega ST, STE, Mega STE and STBook: the address
// maps, the input ports, the machine configurations, the ROM sets and the
// driver records. The machine logic is machine/atarist.cpp, the shifter and
// the blitter video/atarist.cpp.
#include "drux/drivers/atarist.h"

#include "drux/audio/lmc1992.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/machine/8530scc.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/acia6850.h"
#include "emu/machine/mc68901.h"
#include "emu/machine/rp5c15.h"
#include "emu/machine/rs232.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/video.h"
#include "emu/video/generic.h"

/* ----- address maps ----- */

// clang-format off
#define ST_COMMON_IO \
	AM_RANGE(0xff8604, 0xff8605) AM_READWRITE(atarist_fdc_data_r, atarist_fdc_data_w) \
	AM_RANGE(0xff8606, 0xff8607) AM_READWRITE(atarist_fdc_dma_status_r, atarist_fdc_dma_mode_w) \
	AM_RANGE(0xff8608, 0xff860d) AM_READWRITE(atarist_fdc_dma_base_r, atarist_fdc_dma_base_w) \
	AM_RANGE(0xfffc00, 0xfffc01) AM_DEVREADWRITE_BITS("mc6850_0", acia6850_stat_r, acia6850_ctrl_w, 8, 0x02) \
	AM_RANGE(0xfffc02, 0xfffc03) AM_DEVREADWRITE_BITS("mc6850_0", acia6850_data_r, acia6850_data_w, 8, 0x02) \
	AM_RANGE(0xfffc04, 0xfffc05) AM_DEVREADWRITE_BITS("mc6850_1", acia6850_stat_r, acia6850_ctrl_w, 8, 0x02) \
	AM_RANGE(0xfffc06, 0xfffc07) AM_DEVREADWRITE_BITS("mc6850_1", acia6850_data_r, acia6850_data_w, 8, 0x02)

// The RAM and ROM part shared by st_map, megast_map and STE_COMMON; stbook_map writes the same
// ranges out itself, so a change here has to be repeated there. The first eight bytes are ROM
// because the 68000 fetches its initial stack pointer and program counter from addresses 0 to 7 at
// reset, so RAM starts at 8. RAM is two banks of 2 MB each, and bank3 is a read-only window of
// 128K. The last range is 0x30000 bytes, 192K, the length of the TOS images that the atarist and
// megast sets load at 0xfc0000.
#define ST_RAM_ROM \
	AM_RANGE(0x000000, 0x000007) AM_ROM \
	AM_RANGE(0x000008, 0x1fffff) AM_READWRITE_BANK("bank1") \
	AM_RANGE(0x200000, 0x3fffff) AM_READWRITE_BANK("bank2") \
	AM_RANGE(0xfa0000, 0xfbffff) AM_READ_BANK("bank3") \
	AM_RANGE(0xfc0000, 0xfeffff) AM_ROM

// Holds just the shifter registers whose handlers are the same on the ST and the STE. The counter
// at 0xff8204 and the palette at 0xff8240 are left to the maps, since the STE can also write the
// counter and has its own palette write handler. In the _BITS entries 8 is the width of the
// handler and 0x02 picks the upper byte of the 16-bit bus, the even address; the 0x01 of the
// mc68901 and rp5c15 entries picks the odd one. Swapping the two would put a register on the wrong
// byte.
#define ST_SHIFTER \
	AM_RANGE(0xff8200, 0xff8203) AM_READWRITE(atarist_shifter_base_r, atarist_shifter_base_w) \
	AM_RANGE(0xff820a, 0xff820b) AM_READWRITE_BITS(atarist_shifter_sync_r, atarist_shifter_sync_w, 8, 0x02) \
	AM_RANGE(0xff8260, 0xff8261) AM_READWRITE_BITS(atarist_shifter_mode_r, atarist_shifter_mode_w, 8, 0x02)

// The tag is a parameter because the STBook calls its sound chip "ym3439" and the other machines
// "ym2149". Access takes two steps: a write to 0xff8800 selects a register, then a write to
// 0xff8802 stores into it, while a read at 0xff8800 returns the selected register. For example, 15
// written to 0xff8800 and a byte to 0xff8802 sets port B, which the interfaces below pass to the
// printer port. The selection lives in the chip, so code that interrupts this pair must restore
// it.
#define ST_PSG(tag) \
	AM_RANGE(0xff8800, 0xff8801) AM_DEVREADWRITE_BITS(tag, ay8910_r, ay8910_address_w, 8, 0x02) \
	AM_RANGE(0xff8802, 0xff8803) AM_DEVWRITE_BITS(tag, ay8910_data_w, 8, 0x02)

// Included by the Mega ST, STE and STBook maps, but not by st_map. The bus is 16 bits wide and
// handler offsets count words from the start of the range: an access to 0xff8a2a reaches the end
// mask handler as offset 1, the second of its three words. The halftone range is 16 words, and the
// source and destination addresses are two words each. Changing the start of a range therefore
// renumbers the registers its handler sees. The last two entries each hold a pair of byte
// registers, so a byte access there must leave the other half alone.
#define ST_BLITTER \
	AM_RANGE(0xff8a00, 0xff8a1f) AM_READWRITE(atarist_blitter_halftone_r, atarist_blitter_halftone_w) \
	AM_RANGE(0xff8a20, 0xff8a21) AM_READWRITE(atarist_blitter_src_inc_x_r, atarist_blitter_src_inc_x_w) \
	AM_RANGE(0xff8a22, 0xff8a23) AM_READWRITE(atarist_blitter_src_inc_y_r, atarist_blitter_src_inc_y_w) \
	AM_RANGE(0xff8a24, 0xff8a27) AM_READWRITE(atarist_blitter_src_r, atarist_blitter_src_w) \
	AM_RANGE(0xff8a28, 0xff8a2d) AM_READWRITE(atarist_blitter_end_mask_r, atarist_blitter_end_mask_w) \
	AM_RANGE(0xff8a2e, 0xff8a2f) AM_READWRITE(atarist_blitter_dst_inc_x_r, atarist_blitter_dst_inc_x_w) \
	AM_RANGE(0xff8a30, 0xff8a31) AM_READWRITE(atarist_blitter_dst_inc_y_r, atarist_blitter_dst_inc_y_w) \
	AM_RANGE(0xff8a32, 0xff8a35) AM_READWRITE(atarist_blitter_dst_r, atarist_blitter_dst_w) \
	AM_RANGE(0xff8a36, 0xff8a37) AM_READWRITE(atarist_blitter_count_x_r, atarist_blitter_count_x_w) \
	AM_RANGE(0xff8a38, 0xff8a39) AM_READWRITE(atarist_blitter_count_y_r, atarist_blitter_count_y_w) \
	AM_RANGE(0xff8a3a, 0xff8a3b) AM_READWRITE(atarist_blitter_op_r, atarist_blitter_op_w) \
	AM_RANGE(0xff8a3c, 0xff8a3d) AM_READWRITE(atarist_blitter_ctrl_r, atarist_blitter_ctrl_w)

// DMA sound for STE_COMMON and the STBook map. Base, counter and end address take three words
// each, because the hardware splits an address into high, middle and low bytes, one to a word:
// 0xff8902, 0xff8904 and 0xff8906 for the base, which arrive as offsets 0, 1 and 2. The counter
// has no write handler, as it follows the playback and is not set by the program. The last two
// words are the serial Microwire link, where the mask tells which bits of the data word are sent.
#define STE_SOUND \
	AM_RANGE(0xff8900, 0xff8901) AM_READWRITE(atariste_sound_dma_control_r, atariste_sound_dma_control_w) \
	AM_RANGE(0xff8902, 0xff8907) AM_READWRITE(atariste_sound_dma_base_r, atariste_sound_dma_base_w) \
	AM_RANGE(0xff8908, 0xff890d) AM_READ(atariste_sound_dma_counter_r) \
	AM_RANGE(0xff890e, 0xff8913) AM_READWRITE(atariste_sound_dma_end_r, atariste_sound_dma_end_w) \
	AM_RANGE(0xff8920, 0xff8921) AM_READWRITE(atariste_sound_mode_r, atariste_sound_mode_w) \
	AM_RANGE(0xff8922, 0xff8923) AM_READWRITE(atariste_microwire_data_r, atariste_microwire_data_w) \
	AM_RANGE(0xff8924, 0xff8925) AM_READWRITE(atariste_microwire_mask_r, atariste_microwire_mask_w)

// The plain ST: no blitter and no clock chip, and one word of memory control at 0xff8000 where the
// Mega machines map four. The counter is read-only here. The mc68901 sits on the odd bytes, so its
// register number is the word offset: 0xfffa11 is 0x10 bytes into the range, word 8, and reaches
// register 8. The range of 0x30 bytes gives 24 such registers. Entries that the STE replaces with
// its own handlers are written out here and not in the shared macros, so that no map lists a range
// twice.
static ADDRESS_MAP_START(st_map, ADDRESS_SPACE_PROGRAM, 16)
	ST_RAM_ROM
	AM_RANGE(0xff8000, 0xff8001) AM_READWRITE(atarist_mmu_r, atarist_mmu_w)
	ST_SHIFTER
	AM_RANGE(0xff8204, 0xff8209) AM_READ(atarist_shifter_counter_r)
	AM_RANGE(0xff8240, 0xff825f) AM_READWRITE(atarist_shifter_palette_r, atarist_shifter_palette_w)
	ST_PSG("ym2149")
	AM_RANGE(0xfffa00, 0xfffa2f) AM_DEVREADWRITE_BITS("mc68901", mc68901_register_r, mc68901_register_w, 8, 0x01)
	ST_COMMON_IO
ADDRESS_MAP_END

static ADDRESS_MAP_START(megast_map, ADDRESS_SPACE_PROGRAM, 16)
	ST_RAM_ROM
	AM_RANGE(0xff7f30, 0xff7f31) AM_READWRITE(atarist_blitter_dst_inc_y_r, atarist_blitter_dst_inc_y_w)
	AM_RANGE(0xff8000, 0xff8007) AM_READWRITE(atarist_mmu_r, atarist_mmu_w)
	ST_SHIFTER
	AM_RANGE(0xff8204, 0xff8209) AM_READ(atarist_shifter_counter_r)
	AM_RANGE(0xff8240, 0xff825f) AM_READWRITE(atarist_shifter_palette_r, atarist_shifter_palette_w)
	ST_PSG("ym2149")
	ST_BLITTER
	AM_RANGE(0xfffa00, 0xfffa3f) AM_DEVREADWRITE_BITS("mc68901", mc68901_register_r, mc68901_register_w, 8, 0x01)
	AM_RANGE(0xfffc20, 0xfffc3f) AM_DEVREADWRITE_BITS("rp5c15", rp5c15_r, rp5c15_w, 8, 0x01)
	ST_COMMON_IO
ADDRESS_MAP_END

#define STE_COMMON \
	ST_RAM_ROM \
	AM_RANGE(0xe00000, 0xefffff) AM_ROM AM_REGION("m68000", 0xe00000) \
	ST_SHIFTER \
	AM_RANGE(0xff8204, 0xff8209) AM_READWRITE(atariste_shifter_counter_r, atariste_shifter_counter_w) \
	AM_RANGE(0xff820c, 0xff820d) AM_READWRITE(atariste_shifter_base_low_r, atariste_shifter_base_low_w) \
	AM_RANGE(0xff820e, 0xff820f) AM_READWRITE(atariste_shifter_lineofs_r, atariste_shifter_lineofs_w) \
	AM_RANGE(0xff8240, 0xff825f) AM_READWRITE(atarist_shifter_palette_r, atariste_shifter_palette_w) \
	AM_RANGE(0xff8264, 0xff8265) AM_READWRITE(atariste_shifter_pixelofs_r, atariste_shifter_pixelofs_w) \
	ST_PSG("ym2149") \
	STE_SOUND \
	ST_BLITTER

static ADDRESS_MAP_START(ste_map, ADDRESS_SPACE_PROGRAM, 16)
	STE_COMMON
	AM_RANGE(0xff8000, 0xff8001) AM_READWRITE(atarist_mmu_r, atarist_mmu_w)
	AM_RANGE(0xff9200, 0xff9201) AM_READ_PORT("JOY0")
	AM_RANGE(0xff9202, 0xff9203) AM_READ_PORT("JOY1")
	AM_RANGE(0xff9210, 0xff9211) AM_READ_PORT("PADDLE0X")
	AM_RANGE(0xff9212, 0xff9213) AM_READ_PORT("PADDLE0Y")
	AM_RANGE(0xff9214, 0xff9215) AM_READ_PORT("PADDLE1X")
	AM_RANGE(0xff9216, 0xff9217) AM_READ_PORT("PADDLE1Y")
	AM_RANGE(0xff9220, 0xff9221) AM_READ_PORT("GUNX")
	AM_RANGE(0xff9222, 0xff9223) AM_READ_PORT("GUNY")
	AM_RANGE(0xfffa00, 0xfffa2f) AM_DEVREADWRITE_BITS("mc68901", mc68901_register_r, mc68901_register_w, 8, 0x01)
	ST_COMMON_IO
ADDRESS_MAP_END

static ADDRESS_MAP_START(megaste_map, ADDRESS_SPACE_PROGRAM, 16)
	STE_COMMON
	AM_RANGE(0xff8000, 0xff8007) AM_READWRITE(atarist_mmu_r, atarist_mmu_w)
	AM_RANGE(0xff8c80, 0xff8c87) AM_DEVREADWRITE_BITS("scc", scc8530_r, scc8530_w, 8, 0x02)
	AM_RANGE(0xff8e20, 0xff8e21) AM_READWRITE(megaste_cache_r, megaste_cache_w)
	AM_RANGE(0xfffa00, 0xfffa3f) AM_DEVREADWRITE_BITS("mc68901", mc68901_register_r, mc68901_register_w, 8, 0x01)
	AM_RANGE(0xfffc20, 0xfffc3f) AM_DEVREADWRITE_BITS("rp5c15", rp5c15_r, rp5c15_w, 8, 0x01)
	ST_COMMON_IO
ADDRESS_MAP_END

static ADDRESS_MAP_START(stbook_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x000007) AM_ROM
	AM_RANGE(0x000008, 0x1fffff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x200000, 0x3fffff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0xd40000, 0xd7ffff) AM_ROM
	AM_RANGE(0xe00000, 0xe7ffff) AM_ROM
	AM_RANGE(0xe80000, 0xebffff) AM_ROM
	AM_RANGE(0xfa0000, 0xfbffff) AM_READ_BANK("bank3")
	AM_RANGE(0xfc0000, 0xfeffff) AM_ROM
	AM_RANGE(0xff827e, 0xff827f) AM_WRITE(stbook_lcd_control_w)
	ST_PSG("ym3439")
	STE_SOUND
	ST_BLITTER
	AM_RANGE(0xff9200, 0xff9201) AM_READ(stbook_config_r)
	AM_RANGE(0xfffa00, 0xfffa2f) AM_DEVREADWRITE_BITS("mc68901", mc68901_register_r, mc68901_register_w, 8, 0x01)
	ST_COMMON_IO
ADDRESS_MAP_END

static ADDRESS_MAP_START(ikbd_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x001f) AM_READWRITE(hd63701_internal_registers_r, hd63701_internal_registers_w)
	AM_RANGE(0x0080, 0x00ff) AM_RAM
	AM_RANGE(0xf000, 0xffff) AM_ROM AM_REGION("hd6301", 0xf000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ikbd_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(M6803_PORT1, M6803_PORT1) AM_READ(ikbd_port1_r)
	AM_RANGE(M6803_PORT2, M6803_PORT2) AM_READWRITE(ikbd_port2_r, ikbd_port2_w)
	AM_RANGE(M6803_PORT3, M6803_PORT3) AM_WRITE(ikbd_port3_w)
	AM_RANGE(M6803_PORT4, M6803_PORT4) AM_READWRITE(ikbd_port4_r, ikbd_port4_w)
ADDRESS_MAP_END

/* ----- input ports ----- */

#define KEY(mask, name, id, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##id)) __VA_ARGS__
#define NOKEY(mask) PORT_BIT(mask, mask, UNUSED)

static INPUT_PORTS_START(atarist)
	PORT_START("config")
	PORT_CONFNAME(0x01, 0x00, "Input Port 0 Device")
	PORT_CONFSETTING(0x00, "Mouse")
	PORT_CONFSETTING(0x01, "Joystick")
	PORT_CONFNAME(0x80, 0x80, "Monitor")
	PORT_CONFSETTING(0x00, "Monochrome")
	PORT_CONFSETTING(0x80, "Color")

	PORT_START("P31")
	NOKEY(0x01) NOKEY(0x02) NOKEY(0x04) NOKEY(0x08) KEY(0x10, "Control", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2))
	NOKEY(0x20) NOKEY(0x40) NOKEY(0x80)
	PORT_START("P32")
	KEY(0x01, "F1", F1, PORT_CHAR(UCHAR_KEY(F1))) NOKEY(0x02) NOKEY(0x04) NOKEY(0x08) NOKEY(0x10)
	KEY(0x20, "Left Shift", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1)) NOKEY(0x40) NOKEY(0x80)
	PORT_START("P33")
	KEY(0x01, "F2", F2, PORT_CHAR(UCHAR_KEY(F2))) NOKEY(0x02) NOKEY(0x04) NOKEY(0x08) NOKEY(0x10) NOKEY(0x20)
	KEY(0x40, DEF_STR(Alternate), LALT, PORT_CHAR(UCHAR_KEY(LALT))) NOKEY(0x80)
	PORT_START("P34")
	KEY(0x01, "F3", F3, PORT_CHAR(UCHAR_KEY(F3))) NOKEY(0x02) NOKEY(0x04) NOKEY(0x08) NOKEY(0x10) NOKEY(0x20)
	NOKEY(0x40) KEY(0x80, "Right Shift", RSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	PORT_START("P35")
	KEY(0x01, "F4", F4, PORT_CHAR(UCHAR_KEY(F4))) KEY(0x02, "Esc", ESC, PORT_CHAR(27))
	KEY(0x04, "1", 1, PORT_CHAR('1') PORT_CHAR('!')) KEY(0x08, "Tab", TAB, PORT_CHAR(9))
	KEY(0x10, "Q", Q, PORT_CHAR('q') PORT_CHAR('Q')) KEY(0x20, "A", A, PORT_CHAR('a') PORT_CHAR('A')) NOKEY(0x40)
	KEY(0x80, "Z", Z, PORT_CHAR('z') PORT_CHAR('Z'))
	PORT_START("P36")
	KEY(0x01, "F5", F5, PORT_CHAR(UCHAR_KEY(F5))) KEY(0x02, "2", 2, PORT_CHAR('2') PORT_CHAR('@'))
	KEY(0x04, "3", 3, PORT_CHAR('3') PORT_CHAR('#')) KEY(0x08, "W", W, PORT_CHAR('w') PORT_CHAR('W'))
	KEY(0x10, "E", E, PORT_CHAR('e') PORT_CHAR('E')) KEY(0x20, "S", S, PORT_CHAR('s') PORT_CHAR('S'))
	KEY(0x40, "D", D, PORT_CHAR('d') PORT_CHAR('D')) KEY(0x80, "X", X, PORT_CHAR('x') PORT_CHAR('X'))
	PORT_START("P37")
	KEY(0x01, "F6", F6, PORT_CHAR(UCHAR_KEY(F6))) KEY(0x02, "4", 4, PORT_CHAR('4') PORT_CHAR('$'))
	KEY(0x04, "5", 5, PORT_CHAR('5') PORT_CHAR('%')) KEY(0x08, "R", R, PORT_CHAR('r') PORT_CHAR('R'))
	KEY(0x10, "T", T, PORT_CHAR('t') PORT_CHAR('T')) KEY(0x20, "F", F, PORT_CHAR('f') PORT_CHAR('F'))
	KEY(0x40, "C", C, PORT_CHAR('c') PORT_CHAR('C')) KEY(0x80, "V", V, PORT_CHAR('v') PORT_CHAR('V'))
	PORT_START("P40")
	KEY(0x01, "F7", F7, PORT_CHAR(UCHAR_KEY(F7))) KEY(0x02, "6", 6, PORT_CHAR('6') PORT_CHAR('^'))
	KEY(0x04, "7", 7, PORT_CHAR('7') PORT_CHAR('&')) KEY(0x08, "Y", Y, PORT_CHAR('y') PORT_CHAR('Y'))
	KEY(0x10, "G", G, PORT_CHAR('g') PORT_CHAR('G')) KEY(0x20, "H", H, PORT_CHAR('h') PORT_CHAR('H'))
	KEY(0x40, "B", B, PORT_CHAR('b') PORT_CHAR('B')) KEY(0x80, "N", N, PORT_CHAR('n') PORT_CHAR('N'))
	PORT_START("P41")
	KEY(0x01, "F8", F8, PORT_CHAR(UCHAR_KEY(F8))) KEY(0x02, "8", 8, PORT_CHAR('8') PORT_CHAR('*'))
	KEY(0x04, "9", 9, PORT_CHAR('9') PORT_CHAR('(')) KEY(0x08, "U", U, PORT_CHAR('u') PORT_CHAR('U'))
	KEY(0x10, "I", I, PORT_CHAR('i') PORT_CHAR('I')) KEY(0x20, "J", J, PORT_CHAR('j') PORT_CHAR('J'))
	KEY(0x40, "K", K, PORT_CHAR('k') PORT_CHAR('K')) KEY(0x80, "M", M, PORT_CHAR('m') PORT_CHAR('M'))
	PORT_START("P42")
	KEY(0x01, "F9", F9, PORT_CHAR(UCHAR_KEY(F9))) KEY(0x02, "0", 0, PORT_CHAR('0') PORT_CHAR(')')) NOKEY(0x04)
	KEY(0x08, "O", O, PORT_CHAR('o') PORT_CHAR('O')) KEY(0x10, "P", P, PORT_CHAR('p') PORT_CHAR('P'))
	KEY(0x20, "L", L, PORT_CHAR('l') PORT_CHAR('L')) NOKEY(0x40) KEY(0x80, "Space", SPACE, PORT_CHAR(' '))
	PORT_START("P43")
	KEY(0x01, "F10", F10, PORT_CHAR(UCHAR_KEY(F10))) KEY(0x02, "'", QUOTE, PORT_CHAR('\'') PORT_CHAR('"')) NOKEY(0x04)
	NOKEY(0x08) NOKEY(0x10) NOKEY(0x20) NOKEY(0x40) KEY(0x80, "Caps Lock", CAPSLOCK, PORT_CHAR(UCHAR_KEY(CAPSLOCK)))
	PORT_START("P44")
	KEY(0x01, "Help", F11, PORT_CHAR(UCHAR_KEY(F11))) KEY(0x02, "Backspace", BACKSPACE, PORT_CHAR(8))
	KEY(0x04, "Delete", DEL, PORT_CHAR(127)) KEY(0x08, "Insert", INSERT, PORT_CHAR(UCHAR_KEY(INSERT))) NOKEY(0x10)
	KEY(0x20, "Return", ENTER, PORT_CHAR(13)) NOKEY(0x40) KEY(0x80, "/", SLASH, PORT_CHAR('/') PORT_CHAR('?'))
	PORT_START("P45")
	KEY(0x01, "Undo", F12, PORT_CHAR(UCHAR_KEY(F12))) KEY(0x02, "Up", UP, PORT_CHAR(UCHAR_KEY(UP)))
	KEY(0x04, "Clr Home", HOME, PORT_CHAR(UCHAR_KEY(HOME))) KEY(0x08, "Left", LEFT, PORT_CHAR(UCHAR_KEY(LEFT)))
	KEY(0x10, "Down", DOWN, PORT_CHAR(UCHAR_KEY(DOWN))) KEY(0x20, "Right", RIGHT, PORT_CHAR(UCHAR_KEY(RIGHT)))
	KEY(0x40, "Keypad 1", 1_PAD, PORT_CHAR(UCHAR_KEY(1_PAD)))
	KEY(0x80, "Keypad 0", 0_PAD, PORT_CHAR(UCHAR_KEY(0_PAD)))
	PORT_START("P46")
	KEY(0x01, "Keypad (", NUMLOCK, PORT_CHAR(UCHAR_KEY(NUMLOCK))) KEY(0x02, "Keypad )", SCRLOCK, PORT_CHAR(UCHAR_KEY(SCRLOCK)))
	KEY(0x04, "Keypad 7", 7_PAD, PORT_CHAR(UCHAR_KEY(7_PAD)))
	KEY(0x08, "Keypad 8", 8_PAD, PORT_CHAR(UCHAR_KEY(8_PAD)))
	KEY(0x10, "Keypad 4", 4_PAD, PORT_CHAR(UCHAR_KEY(4_PAD)))
	KEY(0x20, "Keypad 5", 5_PAD, PORT_CHAR(UCHAR_KEY(5_PAD)))
	KEY(0x40, "Keypad 2", 2_PAD, PORT_CHAR(UCHAR_KEY(2_PAD)))
	KEY(0x80, "Keypad .", DEL_PAD, PORT_CHAR(UCHAR_KEY(DEL_PAD)))
	PORT_START("P47")
	KEY(0x01, "Keypad /", SLASH_PAD, PORT_CHAR(UCHAR_KEY(SLASH_PAD)))
	KEY(0x02, "Keypad *", ASTERISK, PORT_CHAR(UCHAR_KEY(ASTERISK)))
	KEY(0x04, "Keypad 9", 9_PAD, PORT_CHAR(UCHAR_KEY(9_PAD)))
	KEY(0x08, "Keypad -", MINUS_PAD, PORT_CHAR(UCHAR_KEY(MINUS_PAD)))
	KEY(0x10, "Keypad 6", 6_PAD, PORT_CHAR(UCHAR_KEY(6_PAD)))
	KEY(0x20, "Keypad +", PLUS_PAD, PORT_CHAR(UCHAR_KEY(PLUS_PAD)))
	KEY(0x40, "Keypad 3", 3_PAD, PORT_CHAR(UCHAR_KEY(3_PAD)))
	KEY(0x80, "Keypad Enter", ENTER_PAD, PORT_CHAR(UCHAR_KEY(ENTER_PAD)))
	PORT_START("IKBD_JOY0")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_PLAYER(1)
	PORT_BIT(0x10, 0x10, JOYSTICK_UP) PORT_PLAYER(2)
	PORT_BIT(0x20, 0x20, JOYSTICK_DOWN) PORT_PLAYER(2)
	PORT_BIT(0x40, 0x40, JOYSTICK_LEFT) PORT_PLAYER(2)
	PORT_BIT(0x80, 0x80, JOYSTICK_RIGHT) PORT_PLAYER(2)
	PORT_START("IKBD_JOY1")
	PORT_BIT(0x01, 0x01, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, BUTTON1) PORT_PLAYER(2)
	PORT_START("IKBD_MOUSEX")
	PORT_BIT(0xff, 0x00, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(5) PORT_MINMAX(0, 255)
	PORT_START("IKBD_MOUSEY")
	PORT_BIT(0xff, 0x00, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(5) PORT_MINMAX(0, 255)
INPUT_PORTS_END

static INPUT_PORTS_START(atariste)
	PORT_INCLUDE(atarist)
	PORT_START("JOY0")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, BUTTON1) PORT_PLAYER(3)
	PORT_BIT(0x04, 0x04, BUTTON1) PORT_PLAYER(2)
	PORT_BIT(0x08, 0x08, BUTTON1) PORT_PLAYER(4)
	PORT_BIT(0xf0, 0xf0, UNUSED)
	PORT_START("JOY1")
#define STE_STICK(n) \
	PORT_BIT(0x1 << (4 * ((n) - 1)), 0x1 << (4 * ((n) - 1)), JOYSTICK_RIGHT) PORT_PLAYER(n) \
	PORT_BIT(0x2 << (4 * ((n) - 1)), 0x2 << (4 * ((n) - 1)), JOYSTICK_LEFT) PORT_PLAYER(n) \
	PORT_BIT(0x4 << (4 * ((n) - 1)), 0x4 << (4 * ((n) - 1)), JOYSTICK_DOWN) PORT_PLAYER(n) \
	PORT_BIT(0x8 << (4 * ((n) - 1)), 0x8 << (4 * ((n) - 1)), JOYSTICK_UP) PORT_PLAYER(n)
	STE_STICK(1) STE_STICK(2) STE_STICK(3) STE_STICK(4)
	PORT_START("PADDLE0X")
	PORT_BIT(0xff, 0x00, PADDLE) PORT_SENSITIVITY(30) PORT_KEYDELTA(15) PORT_PLAYER(1)
	PORT_START("PADDLE0Y")
	PORT_BIT(0xff, 0x00, PADDLE_V) PORT_SENSITIVITY(30) PORT_KEYDELTA(15) PORT_PLAYER(1)
	PORT_START("PADDLE1X")
	PORT_BIT(0xff, 0x00, PADDLE) PORT_SENSITIVITY(30) PORT_KEYDELTA(15) PORT_PLAYER(2)
	PORT_START("PADDLE1Y")
	PORT_BIT(0xff, 0x00, PADDLE_V) PORT_SENSITIVITY(30) PORT_KEYDELTA(15) PORT_PLAYER(2)
	PORT_START("GUNX")
	PORT_BIT(0xff, 0x80, LIGHTGUN_X) PORT_SENSITIVITY(50) PORT_KEYDELTA(10)
	PORT_START("GUNY")
	PORT_BIT(0xff, 0x80, LIGHTGUN_Y) PORT_SENSITIVITY(50) PORT_KEYDELTA(10)
INPUT_PORTS_END

static INPUT_PORTS_START(stbook)
	PORT_START("SW400")
	PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_DIPNAME(0x20, 0x00, "Bypass Self Test")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x20, DEF_STR(Yes))
	PORT_DIPNAME(0x40, 0x00, "WD1772 FDC")
	PORT_DIPSETTING(0x00, "Low Speed (8 MHz)")
	PORT_DIPSETTING(0x40, "High Speed (16 MHz)")
	PORT_DIPNAME(0x80, 0x80, "DMA sound hardware")
	PORT_DIPSETTING(0x00, DEF_STR(No))
	PORT_DIPSETTING(0x80, DEF_STR(Yes))
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

namespace {

// The initialiser goes by position, so the DEVCB_NULL entries keep the places of lines that are
// not connected; dropping one would shift every later callback to the wrong line. The first number
// repeats the clock given to MCONFIG_MC68901_ADD, and the two must be changed together. It is half
// the CPU clock: 8021247 / 2 = 4010623.5, cut to 4010623. The second number is the same in all
// three interfaces, even where the CPU clock differs, so it is not derived from that clock.
const mc68901_interface st_mfp_intf = {
	4010623, 2457600, 0, 0,
	DEVCB_HANDLER(atarist_gpip_r), DEVCB_NULL,
	DEVCB_LINE(atarist_rs232_rd_r), DEVCB_LINE(atarist_serial_out_w),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(atarist_timer_d_out_w),
	DEVCB_LINE(atarist_mfp_irq_w)
};

// Differs from the ST's interface only in the handler that reads the general purpose input pins.
// That one difference is why the atariste configuration removes the inherited "mc68901" and adds
// it again under the same tag, which the address maps use to find it. The Mega STE gets this
// interface too, since it includes atariste and leaves the device as it is.
const mc68901_interface ste_mfp_intf = {
	4010623, 2457600, 0, 0,
	DEVCB_HANDLER(atariste_gpip_r), DEVCB_NULL,
	DEVCB_LINE(atarist_rs232_rd_r), DEVCB_LINE(atarist_serial_out_w),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(atarist_timer_d_out_w),
	DEVCB_LINE(atarist_mfp_irq_w)
};

// The STBook has its own input pin handler and a clock of 2000000, a quarter of its 8000000 CPU
// clock, where the ST's is half. The same 2000000 stands in MCONFIG_MC68901_ADD of the stbook
// configuration. The serial, timer D and interrupt callbacks are the ST's, so a change in those
// handlers affects this machine as well.
const mc68901_interface stbook_mfp_intf = {
	2000000, 2457600, 0, 0,
	DEVCB_HANDLER(stbook_gpip_r), DEVCB_NULL,
	DEVCB_LINE(atarist_rs232_rd_r), DEVCB_LINE(atarist_serial_out_w),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(atarist_timer_d_out_w),
	DEVCB_LINE(atarist_mfp_irq_w)
};

// Both I/O ports are used as outputs only, so their read callbacks are null. Port A goes to a
// handler of this machine, port B straight to the printer's data lines. With AY8910_SINGLE_OUTPUT
// the three channels are mixed into one stream, output 0. This is why the atariste configuration,
// which uses this interface too, routes output 0 to both speakers at 0.50 each: outputs 1 and 2
// would carry nothing to route.
const ay8910_interface st_psg_intf = {
	AY8910_SINGLE_OUTPUT, { 1000, 0, 0 },
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(psg_port_a_w), DEVCB_DEVICE_HANDLER("centronics", centronics_data_w)
};

// Only the port A handler differs from the ST's, as the STBook has a handler of its own for those
// lines; the printer stays on port B. The stbook configuration pairs it with the "ym3439" chip at
// 2000000, and the mixed output goes to a single speaker.
const ay8910_interface stbook_psg_intf = {
	AY8910_SINGLE_OUTPUT, { 1000, 0, 0 },
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(stbook_psg_port_a_w), DEVCB_DEVICE_HANDLER("centronics", centronics_data_w)
};

// Joins the main CPU to the keyboard processor bit by bit, not by whole bytes, so the speed
// counts. Both clocks are the CPU clock divided by 16: 8021247 / 16 = 501327.9, cut to 501327.
// With the 6850's divide by 64, chosen by the program in the control register, this gives about
// 7833 bits per second. The three null entries are the modem control lines, left unconnected. The
// interrupt goes to the same handler as that of the MIDI chip.
const acia6850_interface keyboard_acia_intf = {
	501327, 501327, DEVCB_LINE(atarist_keyboard_rx_r), DEVCB_LINE(atarist_keyboard_tx_w),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(atarist_acia_irq_w)
};

// Takes the place of the ST's keyboard interface through the argument of ST_PERIPHERALS. The
// callbacks are the same, and just the two clock values differ. The first follows the same rule as
// on the ST, the CPU clock divided by 16: 8000000 / 16 = 500000.
const acia6850_interface stbook_keyboard_acia_intf = {
	500000, 4000000, DEVCB_LINE(atarist_keyboard_rx_r), DEVCB_LINE(atarist_keyboard_tx_w),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(atarist_acia_irq_w)
};

// Has the same clocks as the ST's keyboard chip, but MIDI runs faster because the program selects
// another divider: 501327 / 16 gives about 31333 bits per second, within 0.3 percent of the 31250
// of the MIDI standard. ST_PERIPHERALS names this interface directly, so it serves the STBook as
// well. The interrupt callback is shared with the keyboard chip, so a program has to read the
// status of both chips to find the source.
const acia6850_interface midi_acia_intf = {
	501327, 501327, DEVCB_LINE(atarist_midi_in_r), DEVCB_LINE(atarist_midi_out_w),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(atarist_acia_irq_w)
};

// No map gives the "wd1772" device addresses of its own: the CPU goes through the DMA registers at
// 0xff8604 to 0xff860d in ST_COMMON_IO. The data request line therefore drives the DMA handler,
// and the interrupt line has a separate one. The drive names must match the tags added in
// ST_PERIPHERALS; the two null pointers mark the places of the third and fourth drive as empty.
const wd17xx_interface st_fdc_intf = {
	DEVCB_NULL, DEVCB_LINE(atarist_fdc_irq_w), DEVCB_LINE(atarist_fdc_dma_request_w),
	{ "floppy0", "floppy1", nullptr, nullptr }
};

// Shared by "floppy0" and "floppy1", so a change here applies to both drives. The line callbacks
// are all null, so the drives report nothing to the machine through this structure. The list
// floppyoptions_atarist sets which image formats can be loaded.
const floppy_config st_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, 3, floppyoptions_atarist, 0
};

} // anonymous namespace

#define ST_SCREEN \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_PERIOD(20135023893336984LL) \
	MCONFIG_SCREEN_VBLANK_TIME(64329149818968LL) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32) \
	MCONFIG_SCREEN_SIZE(516, 313) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 311)

// Expanded by the atarist and stbook configurations; the other machines inherit the devices from
// atarist. The argument is the keyboard chip's interface, the one part that differs. Order
// matters: MCONFIG_DEVICE_CONFIG and the cartridge options apply to the device added last, so each
// must stay right behind its own device. The 6850s are added with clock 0 because their rates come
// from the interfaces. The cartridge is not mandatory, so a machine starts without one. The "scc"
// device is present in each machine, but only megaste_map gives it addresses.
#define ST_PERIPHERALS(acia0) \
	MCONFIG_CENTRONICS_ADD("centronics") \
	MCONFIG_DEVICE_ADD("mc6850_0", ACIA6850, 0) \
	MCONFIG_DEVICE_CONFIG(acia0) \
	MCONFIG_DEVICE_ADD("mc6850_1", ACIA6850, 0) \
	MCONFIG_DEVICE_CONFIG(midi_acia_intf) \
	MCONFIG_WD17XX_ADD("wd1772", WD1772, st_fdc_intf) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", st_floppy_config) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", st_floppy_config) \
	MCONFIG_CARTSLOT_ADD("cart") \
	MCONFIG_CARTSLOT_EXTENSION_LIST("stc") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(atarist_cartridge_load) \
	MCONFIG_DEVICE_ADD("scc", SCC8530, 0) \
	MCONFIG_DEVICE_ADD("rs232", RS232, 0)

// Base of the megast and atariste configurations, and through atariste of megaste, so a change
// here reaches those machines unless they override it; stbook is built up separately.
// MCONFIG_DEVICE_MAP belongs to the CPU added last, so the two ikbd maps must follow "hd6301" and
// st_map must follow "m68000". The sound clock is a quarter of the CPU's: 8021247 / 4 =
// 2005311.75, cut to 2005311. The keyboard CPU runs at its own 4000000. The screen update just
// copies the temporary bitmap, so the picture must already be drawn there.
MCONFIG_START(atarist)
	MCONFIG_DRIVER_DATA(atarist_state::alloc)
	MCONFIG_CPU_ADD("m68000", m68000_get_info, 8021247)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, st_map)
	MCONFIG_CPU_ADD("hd6301", hd63701_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ikbd_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ikbd_io_map)
	MCONFIG_MACHINE_START(atarist_machine_start)
	MCONFIG_MC68901_ADD("mc68901", 4010623, st_mfp_intf)
	ST_SCREEN
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_START(atarist_video_start)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)
	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("ym2149", SOUND_YM2149, 2005311)
	MCONFIG_SOUND_CONFIG(st_psg_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	ST_PERIPHERALS(keyboard_acia_intf)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("1024K")
	MCONFIG_RAM_EXTRA_OPTIONS("512K,256K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(megast)
	MCONFIG_INCLUDE(atarist)
	MCONFIG_DEVICE_MODIFY("m68000")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, megast_map)
	MCONFIG_MACHINE_START(megast_machine_start)
	MCONFIG_DEVICE_ADD("rp5c15", RP5C15, 0)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("4M")
	MCONFIG_RAM_EXTRA_OPTIONS("2M,1M")
MCONFIG_END

MCONFIG_START(atariste)
	MCONFIG_INCLUDE(atarist)
	MCONFIG_DEVICE_MODIFY("m68000")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ste_map)
	MCONFIG_MACHINE_START(atariste_machine_start)
	MCONFIG_DEVICE_REMOVE("mc68901")
	MCONFIG_MC68901_ADD("mc68901", 4010623, ste_mfp_intf)
	MCONFIG_PALETTE_LENGTH(512)
	MCONFIG_DEVICE_REMOVE("mono")
	MCONFIG_DEVICE_REMOVE("ym2149")
	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("ym2149", SOUND_YM2149, 2005311)
	MCONFIG_SOUND_CONFIG(st_psg_intf)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.50)
	MCONFIG_SOUND_ROUTE(0, "rspeaker", 0.50)
	MCONFIG_DEVICE_ADD("lmc1992", LMC1992, 0)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("1024K")
	MCONFIG_RAM_EXTRA_OPTIONS("512K")
MCONFIG_END

MCONFIG_START(megaste)
	MCONFIG_INCLUDE(atariste)
	MCONFIG_DEVICE_MODIFY("m68000")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, megaste_map)
	MCONFIG_MACHINE_START(megaste_machine_start)
	MCONFIG_DEVICE_ADD("rp5c15", RP5C15, 0)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("4M")
	MCONFIG_RAM_EXTRA_OPTIONS("2M,1M")
MCONFIG_END

MCONFIG_START(stbook)
	MCONFIG_DRIVER_DATA(atarist_state::alloc)
	MCONFIG_CPU_ADD("m68000", m68000_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, stbook_map)
	MCONFIG_MACHINE_START(stbook_machine_start)
	MCONFIG_MC68901_ADD("mc68901", 2000000, stbook_mfp_intf)
	MCONFIG_DEVICE_ADD("rp5c15", RP5C15, 0)
	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666666666LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 400)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 399)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)
	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("ym3439", SOUND_YM3439, 2000000)
	MCONFIG_SOUND_CONFIG(stbook_psg_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	ST_PERIPHERALS(stbook_keyboard_acia_intf)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("4M")
	MCONFIG_RAM_EXTRA_OPTIONS("1M")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: every file is marked as having no
// known good dump, so that a file found under the name loads with a warning.

#define IKBD_ROM \
	ROM_REGION(0x10000, "hd6301", 0) \
	ROM_LOAD("keyboard.u1", 0xf000, 0x1000, NO_DUMP)

ROM_START(atarist)
	ROM_REGION16_BE(0x1000000, "m68000", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("default")
	ROM_SYSTEM_BIOS(0, "default", "TOS 1.04 (Rainbow TOS)")
	ROMX_LOAD("tos104.img", 0xfc0000, 0x30000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "tos102", "TOS 1.02 (MEGA TOS)")
	ROMX_LOAD("tos102.img", 0xfc0000, 0x30000, NO_DUMP, ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "tos100", "TOS 1.0 (ROM TOS)")
	ROMX_LOAD("tos100.img", 0xfc0000, 0x30000, NO_DUMP, ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "tos099", "TOS 0.99 (Disk TOS)")
	ROMX_LOAD("tos099.img", 0xfc0000, 0x8000, NO_DUMP, ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "tos100de", "TOS 1.0 (ROM TOS) (Germany)")
	ROMX_LOAD("st_7c1_a4.u4", 0xfc0000, 0x8000, NO_DUMP, ROM_SKIP(1) | ROM_BIOS(5))
	ROMX_LOAD("st_7c1_a9.u7", 0xfc0001, 0x8000, NO_DUMP, ROM_SKIP(1) | ROM_BIOS(5))
	ROMX_LOAD("st_7c1_b0.u3", 0xfd0000, 0x8000, NO_DUMP, ROM_SKIP(1) | ROM_BIOS(5))
	ROMX_LOAD("st_7a4_a6.u6", 0xfd0001, 0x8000, NO_DUMP, ROM_SKIP(1) | ROM_BIOS(5))
	ROMX_LOAD("st_7c1_a2.u2", 0xfe0000, 0x8000, NO_DUMP, ROM_SKIP(1) | ROM_BIOS(5))
	ROMX_LOAD("st_7c1_b1.u5", 0xfe0001, 0x8000, NO_DUMP, ROM_SKIP(1) | ROM_BIOS(5))
	IKBD_ROM
ROM_END

ROM_START(megast)
	ROM_REGION16_BE(0x1000000, "m68000", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("default")
	ROM_SYSTEM_BIOS(0, "default", "TOS 1.04 (Rainbow TOS)")
	ROMX_LOAD("tos104.img", 0xfc0000, 0x30000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "tos102", "TOS 1.02 (MEGA TOS)")
	ROMX_LOAD("tos102.img", 0xfc0000, 0x30000, NO_DUMP, ROM_BIOS(2))
	IKBD_ROM
ROM_END

ROM_START(atariste)
	ROM_REGION16_BE(0x1000000, "m68000", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("default")
	ROM_SYSTEM_BIOS(0, "default", "TOS 1.62 (STE TOS, Revision 2)")
	ROMX_LOAD("tos162.img", 0xe00000, 0x40000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "tos106", "TOS 1.06 (STE TOS, Revision 1)")
	ROMX_LOAD("tos106.img", 0xe00000, 0x40000, NO_DUMP, ROM_BIOS(2))
	IKBD_ROM
ROM_END

ROM_START(stbook)
	ROM_REGION16_BE(0x1000000, "m68000", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "tos208", "TOS 2.08")
	ROMX_LOAD("tos208.img", 0xe00000, 0x40000, NO_DUMP, ROM_BIOS(1))
	ROM_REGION(0x10000, "u703", 0)
	ROM_LOAD("cop888c0.u703", 0, 0x1000, NO_DUMP)
ROM_END

ROM_START(megaste)
	ROM_REGION16_BE(0x1000000, "m68000", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("default")
	ROM_SYSTEM_BIOS(0, "default", "TOS 2.06 (ST/STE TOS)")
	ROMX_LOAD("tos206.img", 0xe00000, 0x40000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "tos205", "TOS 2.05 (Mega STE TOS)")
	ROMX_LOAD("tos205.img", 0xe00000, 0x30000, NO_DUMP, ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "tos202", "TOS 2.02 (Mega STE TOS)")
	ROMX_LOAD("tos202.img", 0xe00000, 0x30000, NO_DUMP, ROM_BIOS(3))
	IKBD_ROM
ROM_END

/* ----- system drivers ----- */

#define ST_DRIVER(name, parent, year, description, config, ports, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/atarist", parent, #name, description, year, "Atari", \
	                                    config, INPUT_PORTS_NAME(ports), nullptr, ROM_NAME(name), nullptr, flags };

ST_DRIVER(atarist,  "0",        "1985", "Atari ST",       atarist,  atarist,  GAME_SUPPORTS_SAVE | GAME_NOT_WORKING)
ST_DRIVER(megast,   "atarist",  "1987", "Atari Mega ST",  megast,   atarist,  GAME_SUPPORTS_SAVE | GAME_NOT_WORKING)
ST_DRIVER(atariste, "0",        "1989", "Atari STE",      atariste, atariste, GAME_SUPPORTS_SAVE | GAME_NOT_WORKING)
ST_DRIVER(stbook,   "atariste", "1990", "Atari STBook",   stbook,   stbook,   GAME_NOT_WORKING)
ST_DRIVER(megaste,  "atariste", "1991", "Atari Mega STE", megaste,  atarist,  GAME_SUPPORTS_SAVE | GAME_NOT_WORKING)
