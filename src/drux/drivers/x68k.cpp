// x68k.cpp - the X68000, X68000 XVI and X68030: the address maps, the input
// ports, the machine configurations with the drive-LED layout, the ROM sets
// and the driver records. The machine is machine/x68k.cpp, the peripherals
// machine/x68k_io.cpp and machine/x68k_hdc.cpp, the video video/x68k.cpp.
#include "drux/drivers/x68k.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/flopimg.h"
#include "drux/machine/8530scc.h"
#include "drux/machine/upd765.h"
#include "drux/machine/x68k_hdc.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/generic.h"
#include "emu/machine/hd63450.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/mc68901.h"
#include "emu/machine/rp5c15.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/2151intf.h"
#include "emu/sound/okim6258.h"
#include "emu/video.h"

/* ----- address maps ----- */

// clang-format off
// The registers between the VRAM and the SRAM; bits/lanes 0/0 on the 68000,
// 16/3 (both halves of each long word) on the X68030.
#define X68K_IO_MAP(bits, lanes) \
	AM_RANGE(0xe80000, 0xe81fff) AM_READWRITE_BITS(x68k_crtc_r, x68k_crtc_w, bits, lanes) \
	AM_RANGE(0xe82000, 0xe83fff) AM_READWRITE_BITS(x68k_vid_r, x68k_vid_w, bits, lanes) \
	AM_RANGE(0xe84000, 0xe85fff) AM_READWRITE_BITS(x68k_dmac_r, x68k_dmac_w, bits, lanes) \
	AM_RANGE(0xe86000, 0xe87fff) AM_READWRITE_BITS(x68k_areaset_r, x68k_areaset_w, bits, lanes) \
	AM_RANGE(0xe88000, 0xe89fff) AM_READWRITE_BITS(x68k_mfp_r, x68k_mfp_w, bits, lanes) \
	AM_RANGE(0xe8a000, 0xe8bfff) AM_DEVREADWRITE_BITS("rp5c15", x68k_rtc_r, x68k_rtc_w, bits, lanes) \
	AM_RANGE(0xe8e000, 0xe8ffff) AM_READWRITE_BITS(x68k_sysport_r, x68k_sysport_w, bits, lanes) \
	AM_RANGE(0xe90000, 0xe91fff) AM_READWRITE_BITS(x68k_fm_r, x68k_fm_w, bits, lanes) \
	AM_RANGE(0xe94000, 0xe95fff) AM_READWRITE_BITS(x68k_fdc_r, x68k_fdc_w, bits, lanes) \
	AM_RANGE(0xe98000, 0xe99fff) AM_READWRITE_BITS(x68k_scc_r, x68k_scc_w, bits, lanes) \
	AM_RANGE(0xe9c000, 0xe9dfff) AM_READWRITE_BITS(x68k_ioc_r, x68k_ioc_w, bits, lanes) \
	AM_RANGE(0xeafa00, 0xeafa1f) AM_READWRITE_BITS(x68k_exp_r, x68k_exp_w, bits, lanes) \
	AM_RANGE(0xeb0000, 0xeb7fff) AM_READWRITE_BITS(x68k_spritereg_r, x68k_spritereg_w, bits, lanes) \
	AM_RANGE(0xeb8000, 0xebffff) AM_READWRITE_BITS(x68k_spriteram_r, x68k_spriteram_w, bits, lanes) \
	AM_RANGE(0xec0000, 0xecffff) AM_NOP \
	AM_RANGE(0xed0000, 0xed3fff) AM_RAM AM_BASE_GENERIC(nvram) AM_SIZE_GENERIC(nvram) \
	AM_RANGE(0xed4000, 0xefffff) AM_NOP \
	AM_RANGE(0xf00000, 0xfbffff) AM_ROM \
	AM_RANGE(0xfe0000, 0xffffff) AM_ROM

// A fourth argument of 0x01 on an 8-bit handler picks the low byte of each 16-bit word, which is
// the odd address on this big-endian bus: the ADPCM control register answers at 0xe92001 and its
// data register at 0xe92003. The X68030 map uses 0x05, the low byte of both halves of a long word,
// so the same odd addresses respond there. An entry outside X68K_IO_MAP has a counterpart in the
// other map, so change both together. The first entry covers the last four bytes below 12M
// (0xc00000), the largest RAM option.
static ADDRESS_MAP_START(x68k_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0xbffffc, 0xbfffff) AM_READWRITE(x68k_rom0_r, x68k_rom0_w)
	AM_RANGE(0xc00000, 0xdfffff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0xe00000, 0xe7ffff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xe92000, 0xe92001) AM_DEVREADWRITE_BITS("okim6258", okim6258_status_r, okim6258_ctrl_w, 8, 0x01)
	AM_RANGE(0xe92002, 0xe92003) AM_DEVREADWRITE_BITS("okim6258", okim6258_status_r, okim6258_data_w, 8, 0x01)
	AM_RANGE(0xe96000, 0xe97fff) AM_DEVREADWRITE_BITS("x68k_hdc", x68k_hdc_r, x68k_hdc_w, 8, 0x01)
	AM_RANGE(0xe9a000, 0xe9bfff) AM_DEVREADWRITE_BITS("ppi8255", x68k_ppi_r, x68k_ppi_w, 8, 0x01)
	AM_RANGE(0xeafa80, 0xeafa89) AM_READWRITE(x68k_areaset_r, x68k_enh_areaset_w)
	X68K_IO_MAP(0, 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(x68030_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0xbffffc, 0xbfffff) AM_READWRITE_BITS(x68k_rom0_r, x68k_rom0_w, 16, 0x03)
	AM_RANGE(0xc00000, 0xdfffff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0xe00000, 0xe7ffff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xe92000, 0xe92003) AM_DEVREADWRITE_BITS("okim6258", okim6258_status_r, x68030_adpcm_w, 8, 0x05)
	AM_RANGE(0xe96000, 0xe97fff) AM_DEVREADWRITE_BITS("x68k_hdc", x68k_hdc_r, x68k_hdc_w, 8, 0x05)
	AM_RANGE(0xe9a000, 0xe9bfff) AM_DEVREADWRITE_BITS("ppi8255", x68k_ppi_r, x68k_ppi_w, 8, 0x05)
	AM_RANGE(0xeafa80, 0xeafa8b) AM_READWRITE_BITS(x68k_areaset_r, x68k_enh_areaset_w, 16, 0x03)
	X68K_IO_MAP(16, 0x03)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define X68K_MOUSE_BUTTON(n) \
	INPUT_CODE(DEVICE_CLASS_MOUSE, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON##n)

#define X68K_KEY(code, name, item) \
	PORT_BIT(1u << ((code) & 31), 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define X68K_KEY_NOHOST(code, name) PORT_BIT(1u << ((code) & 31), 0, KEYBOARD) PORT_NAME(name)

#define X68K_PAD(player, prefix, cat) \
	PORT_BIT(0x0001 << (16 * ((player) - 1)), 0x0001 << (16 * ((player) - 1)), JOYSTICK_UP) \
		PORT_NAME(prefix " Up") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0002 << (16 * ((player) - 1)), 0x0002 << (16 * ((player) - 1)), JOYSTICK_DOWN) \
		PORT_NAME(prefix " Down") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0004 << (16 * ((player) - 1)), 0x0004 << (16 * ((player) - 1)), JOYSTICK_LEFT) \
		PORT_NAME(prefix " Left") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0008 << (16 * ((player) - 1)), 0x0008 << (16 * ((player) - 1)), JOYSTICK_RIGHT) \
		PORT_NAME(prefix " Right") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0020 << (16 * ((player) - 1)), 0x0020 << (16 * ((player) - 1)), BUTTON2) \
		PORT_NAME(prefix " B Button") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0040 << (16 * ((player) - 1)), 0x0040 << (16 * ((player) - 1)), BUTTON3) \
		PORT_NAME(prefix " C Button") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x2000 << (16 * ((player) - 1)), 0x2000 << (16 * ((player) - 1)), BUTTON1) \
		PORT_NAME(prefix " A Button") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x4000 << (16 * ((player) - 1)), 0x4000 << (16 * ((player) - 1)), START) \
		PORT_NAME(prefix " Start Button") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x9f90u << (16 * ((player) - 1)), 0x9f90u << (16 * ((player) - 1)), UNUSED)

// The six-button pads' Z, Y, X and Mode: pad 1 in bits 0-3, pad 2 in 4-7.
#define X68K_MD6_EXTRA(player, prefix, cat) \
	PORT_BIT(0x01 << (4 * ((player) - 1)), 0x01 << (4 * ((player) - 1)), BUTTON4) \
		PORT_NAME(prefix " Z Button") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x02 << (4 * ((player) - 1)), 0x02 << (4 * ((player) - 1)), BUTTON5) \
		PORT_NAME(prefix " Y Button") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x04 << (4 * ((player) - 1)), 0x04 << (4 * ((player) - 1)), BUTTON6) \
		PORT_NAME(prefix " X Button") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x08 << (4 * ((player) - 1)), 0x08 << (4 * ((player) - 1)), SELECT) \
		PORT_NAME(prefix " Mode Button") PORT_PLAYER(player) PORT_CATEGORY(cat)

#define X68K_JOY(player, cat) \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x20, 0x20, BUTTON1) PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x40, 0x40, BUTTON2) PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x90, 0x90, UNUSED)

#define X68K_XPD(player, prefix, cat) \
	PORT_BIT(0x0001 << (16 * ((player) - 1)), 0x0001 << (16 * ((player) - 1)), JOYSTICKLEFT_UP) \
		PORT_NAME(prefix " Left/Up") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0002 << (16 * ((player) - 1)), 0x0002 << (16 * ((player) - 1)), JOYSTICKLEFT_DOWN) \
		PORT_NAME(prefix " Left/Down") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0004 << (16 * ((player) - 1)), 0x0004 << (16 * ((player) - 1)), JOYSTICKLEFT_LEFT) \
		PORT_NAME(prefix " Left/Left") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0008 << (16 * ((player) - 1)), 0x0008 << (16 * ((player) - 1)), JOYSTICKLEFT_RIGHT) \
		PORT_NAME(prefix " Left/Right") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0020 << (16 * ((player) - 1)), 0x0020 << (16 * ((player) - 1)), BUTTON2) \
		PORT_NAME(prefix " B Button") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0040 << (16 * ((player) - 1)), 0x0040 << (16 * ((player) - 1)), BUTTON1) \
		PORT_NAME(prefix " A Button") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0100 << (16 * ((player) - 1)), 0x0100 << (16 * ((player) - 1)), JOYSTICKRIGHT_UP) \
		PORT_NAME(prefix " Right/Up") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0200 << (16 * ((player) - 1)), 0x0200 << (16 * ((player) - 1)), JOYSTICKRIGHT_DOWN) \
		PORT_NAME(prefix " Right/Down") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0400 << (16 * ((player) - 1)), 0x0400 << (16 * ((player) - 1)), JOYSTICKRIGHT_LEFT) \
		PORT_NAME(prefix " Right/Left") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0800 << (16 * ((player) - 1)), 0x0800 << (16 * ((player) - 1)), JOYSTICKRIGHT_RIGHT) \
		PORT_NAME(prefix " Right/Right") PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0xf090u << (16 * ((player) - 1)), 0xf090u << (16 * ((player) - 1)), UNUSED)

static INPUT_PORTS_START(x68000)
	PORT_START("ctrltype")
	PORT_CATEGORY_CLASS(0x0f, 0x00, "Joystick Port 1")
	PORT_CATEGORY_ITEM(0x00, "Standard 2-button MSX/FM-Towns joystick", 10)
	PORT_CATEGORY_ITEM(0x01, "3-button Megadrive gamepad", 11)
	PORT_CATEGORY_ITEM(0x02, "6-button Megadrive gamepad", 12)
	PORT_CATEGORY_ITEM(0x03, "XPD-1LR dual D-pad gamepad", 13)
	PORT_CATEGORY_CLASS(0xf0, 0x00, "Joystick Port 2")
	PORT_CATEGORY_ITEM(0x00, "Standard 2-button MSX/FM-Towns joystick", 20)
	PORT_CATEGORY_ITEM(0x10, "3-button Megadrive gamepad", 21)
	PORT_CATEGORY_ITEM(0x20, "6-button Megadrive gamepad", 22)
	PORT_CATEGORY_ITEM(0x30, "XPD-1LR dual D-pad gamepad", 23)

	PORT_START("joy1")
	X68K_JOY(1, 10)
	PORT_START("joy2")
	X68K_JOY(2, 20)

	PORT_START("md3b")
	X68K_PAD(1, "MD Pad 1", 11)
	X68K_PAD(2, "MD Pad 2", 21)
	PORT_START("md6b")
	X68K_PAD(1, "MD Pad 1", 12)
	X68K_PAD(2, "MD Pad 2", 22)
	PORT_START("md6b_extra")
	X68K_MD6_EXTRA(1, "MD Pad 1", 12)
	X68K_MD6_EXTRA(2, "MD Pad 2", 22)
	PORT_START("xpd1lr")
	X68K_XPD(1, "XPD Pad 1", 13)
	X68K_XPD(2, "XPD Pad 2", 23)

	PORT_START("options")
	PORT_CONFNAME(0x01, 0x01, "Enable keyboard hack")
	PORT_CONFSETTING(0x00, DEF_STR(Off))
	PORT_CONFSETTING(0x01, DEF_STR(On))
	PORT_CONFNAME(0x02, 0x02, "Enable fake bus errors")
	PORT_CONFSETTING(0x00, DEF_STR(Off))
	PORT_CONFSETTING(0x02, DEF_STR(On))
	PORT_CONFNAME(0x04, 0x04, "Enable partial updates on each HSync")
	PORT_CONFSETTING(0x00, DEF_STR(Off))
	PORT_CONFSETTING(0x04, DEF_STR(On))

	PORT_START("mouse1")
	PORT_BIT(0x01, 0, BUTTON1) PORT_NAME("Left mouse button") PORT_CODE(X68K_MOUSE_BUTTON(1))
	PORT_BIT(0x02, 0, BUTTON2) PORT_NAME("Right mouse button") PORT_CODE(X68K_MOUSE_BUTTON(2))
	PORT_START("mouse2")
	PORT_BIT(0xff, 0x00, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0)
	PORT_START("mouse3")
	PORT_BIT(0xff, 0x00, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0)

	PORT_START("key1")
	X68K_KEY(0x01, "ESC", ESC)
	X68K_KEY(0x02, "1  !  \xe3\x83\x8c", 1)
	X68K_KEY(0x03, "2  \"  \xe3\x83\x95", 2)
	X68K_KEY(0x04, "3  #  \xe3\x82\xa2  \xe3\x82\xa1", 3)
	X68K_KEY(0x05, "4  $  \xe3\x82\xa6  \xe3\x82\xa5", 4)
	X68K_KEY(0x06, "5  %  \xe3\x82\xa8  \xe3\x82\xa7", 5)
	X68K_KEY(0x07, "6  &  \xe3\x82\xaa  \xe3\x82\xa9", 6)
	X68K_KEY(0x08, "7  '  \xe3\x83\xa4  \xe3\x83\xa3", 7)
	X68K_KEY(0x09, "8  (  \xe3\x83\xa6  \xe3\x83\xa5", 8)
	X68K_KEY(0x0a, "9  )  \xe3\x83\xa8  \xe3\x83\xa7", 9)
	X68K_KEY(0x0b, "0  \xe3\x83\xaf  \xe3\x83\xb2", 0)
	X68K_KEY(0x0c, "-  =  \xe3\x83\x9b", MINUS)
	X68K_KEY_NOHOST(0x0d, "^  \xe3\x83\x98")
	X68K_KEY(0x0e, "\xc2\xa5  \xe3\x83\xbc  |", BACKSLASH)
	X68K_KEY(0x0f, "Backspace", BACKSPACE)
	X68K_KEY(0x10, "Tab", TAB)
	X68K_KEY(0x11, "Q  \xe3\x82\xbf", Q)
	X68K_KEY(0x12, "W  \xe3\x83\x86", W)
	X68K_KEY(0x13, "E  \xe3\x82\xa4  \xe3\x82\xa3", E)
	X68K_KEY(0x14, "R  \xe3\x82\xb9", R)
	X68K_KEY(0x15, "T  \xe3\x82\xab", T)
	X68K_KEY(0x16, "Y  \xe3\x83\xb3", Y)
	X68K_KEY(0x17, "U  \xe3\x83\x8a", U)
	X68K_KEY(0x18, "I  \xe3\x83\x8b", I)
	X68K_KEY(0x19, "O  \xe3\x83\xa9", O)
	X68K_KEY(0x1a, "P  \xe3\x82\xbb", P)
	X68K_KEY_NOHOST(0x1b, "@  `  \xe3\x82\x9b")
	X68K_KEY(0x1c, "[  {  \xe3\x82\x9c  \xe3\x80\x8c", OPENBRACE)
	X68K_KEY(0x1d, "Return", ENTER)
	X68K_KEY(0x1e, "A  \xe3\x83\x81", A)
	X68K_KEY(0x1f, "S  \xe3\x83\x88", S)

	PORT_START("key2")
	X68K_KEY(0x20, "D  \xe3\x82\xb7", D)
	X68K_KEY(0x21, "F  \xe3\x83\x8f", F)
	X68K_KEY(0x22, "G  \xe3\x82\xad", G)
	X68K_KEY(0x23, "H  \xe3\x82\xaf", H)
	X68K_KEY(0x24, "J  \xe3\x83\x9e", J)
	X68K_KEY(0x25, "K  \xe3\x83\x8e", K)
	X68K_KEY(0x26, "L  \xe3\x83\xaa", L)
	X68K_KEY(0x27, ";  +  \xe3\x83\xac", COLON)
	X68K_KEY(0x28, ":  *  \xe3\x82\xb1", QUOTE)
	X68K_KEY(0x29, "]  }  \xe3\x83\xa0  \xe3\x80\x8d", CLOSEBRACE)
	X68K_KEY(0x2a, "Z  \xe3\x83\x84  \xe3\x83\x83", Z)
	X68K_KEY(0x2b, "X  \xe3\x82\xb5", X)
	X68K_KEY(0x2c, "C  \xe3\x82\xbd", C)
	X68K_KEY(0x2d, "V  \xe3\x83\x92", V)
	X68K_KEY(0x2e, "B  \xe3\x82\xb3", B)
	X68K_KEY(0x2f, "N  \xe3\x83\x9f", N)
	X68K_KEY(0x30, "M  \xe3\x83\xa2", M)
	X68K_KEY(0x31, ",  <  \xe3\x83\x8d  \xe3\x80\x81", COMMA)
	X68K_KEY(0x32, ".  >  \xe3\x83\xab  \xe3\x80\x82", STOP)
	X68K_KEY(0x33, "/  ?  \xe3\x83\xa1  \xe3\x83\xbb", SLASH)
	X68K_KEY_NOHOST(0x34, "_  \xe3\x83\xad")
	X68K_KEY(0x35, "Space", SPACE)
	X68K_KEY(0x36, "Home", HOME)
	X68K_KEY(0x37, "Delete", DEL)
	X68K_KEY(0x38, "Roll Up", PGUP)
	X68K_KEY(0x39, "Roll Down", PGDN)
	X68K_KEY(0x3a, "Undo", END)
	X68K_KEY(0x3b, "Cursor Left", LEFT)
	X68K_KEY(0x3c, "Cursor Up", UP)
	X68K_KEY(0x3d, "Cursor Right", RIGHT)
	X68K_KEY(0x3e, "Cursor Down", DOWN)
	X68K_KEY(0x3f, "Tenkey CLR", NUMLOCK)

	PORT_START("key3")
	X68K_KEY(0x40, "Tenkey /", SLASH_PAD)
	X68K_KEY(0x41, "Tenkey *", ASTERISK)
	X68K_KEY(0x42, "Tenkey -", MINUS_PAD)
	X68K_KEY(0x43, "Tenkey 7", 7_PAD)
	X68K_KEY(0x44, "Tenkey 8", 8_PAD)
	X68K_KEY(0x45, "Tenkey 9", 9_PAD)
	X68K_KEY(0x46, "Tenkey +", PLUS_PAD)
	X68K_KEY(0x47, "Tenkey 4", 4_PAD)
	X68K_KEY(0x48, "Tenkey 5", 5_PAD)
	X68K_KEY(0x49, "Tenkey 6", 6_PAD)
	X68K_KEY_NOHOST(0x4a, "Tenkey =")
	X68K_KEY(0x4b, "Tenkey 1", 1_PAD)
	X68K_KEY(0x4c, "Tenkey 2", 2_PAD)
	X68K_KEY(0x4d, "Tenkey 3", 3_PAD)
	X68K_KEY(0x4e, "Tenkey Enter", ENTER_PAD)
	X68K_KEY(0x4f, "Tenkey 0", 0_PAD)
	X68K_KEY_NOHOST(0x50, "Tenkey ,")
	X68K_KEY(0x51, "Tenkey .", DEL_PAD)
	X68K_KEY_NOHOST(0x52, "\xe8\xa8\x98\xe5\x8f\xb7 (Symbolic input)")
	X68K_KEY_NOHOST(0x53, "\xe7\x99\xbb\xe9\x8c\xb2 (Register)")
	X68K_KEY_NOHOST(0x54, "Help")
	X68K_KEY(0x55, "XF1", F11)
	X68K_KEY(0x56, "XF2", F12)
	X68K_KEY_NOHOST(0x57, "XF3")
	X68K_KEY_NOHOST(0x58, "XF4")
	X68K_KEY_NOHOST(0x59, "XF5")
	X68K_KEY_NOHOST(0x5a, "\xe3\x81\x8b\xe3\x81\xaa (Kana)")
	X68K_KEY_NOHOST(0x5b, "\xe3\x83\xad\xe3\x83\xbc\xe3\x83\x9e\xe5\xad\x97 (Romaji)")
	X68K_KEY_NOHOST(0x5c, "\xe3\x82\xb3\xe3\x83\xbc\xe3\x83\x89 (Code input)")
	X68K_KEY(0x5d, "Caps", CAPSLOCK)
	X68K_KEY(0x5e, "Insert", INSERT)
	X68K_KEY_NOHOST(0x5f, "\xe3\x81\xb2\xe3\x82\x89\xe3\x81\x8c\xe3\x81\xaa (Hiragana)")

	PORT_START("key4")
	X68K_KEY_NOHOST(0x60, "\xe5\x85\xa8\xe8\xa7\x92 (Full size)")
	X68K_KEY_NOHOST(0x61, "Break")
	X68K_KEY_NOHOST(0x62, "Copy")
	X68K_KEY(0x63, "F1", F1)
	X68K_KEY(0x64, "F2", F2)
	X68K_KEY(0x65, "F3", F3)
	X68K_KEY(0x66, "F4", F4)
	X68K_KEY(0x67, "F5", F5)
	X68K_KEY(0x68, "F6", F6)
	X68K_KEY(0x69, "F7", F7)
	X68K_KEY(0x6a, "F8", F8)
	X68K_KEY(0x6b, "F9", F9)
	X68K_KEY(0x6c, "F10", F10)
	X68K_KEY(0x70, "Shift", LSHIFT)
	X68K_KEY(0x71, "Ctrl", LCONTROL)
	X68K_KEY(0x72, "Opt. 1", PRTSCR)
	X68K_KEY(0x73, "Opt. 2", PAUSE)
INPUT_PORTS_END

/* ----- devices ----- */

namespace {

// The entries are positional, so the nulls hold places and can't be dropped. The general-purpose
// pins are read through x68k_mfp_gpio_r and have no output handler, the serial data lines are left
// open, and of the four timer outputs just timer D, the last, is wired. The closing entry carries
// the chip's interrupt line to x68k_mfp_irq_callback. The leading 2000000 repeats the clock given
// to MCONFIG_MC68901_ADD, so keep the two equal. The CPU reaches the registers by another path,
// x68k_mfp_r and x68k_mfp_w in X68K_IO_MAP.
const mc68901_interface x68k_mfp_intf = {
	2000000, 4000000, 0, 0,
	DEVCB_HANDLER(x68k_mfp_gpio_r), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(x68k_mfp_tdo_w),
	DEVCB_LINE(x68k_mfp_irq_callback)
};

// The first row holds the input handlers for ports A, B and C, the second the output handlers in
// the same order. Ports A and B are inputs here: what a program writes to them reaches no handler.
// Port C has both directions, since the 8255 can set its two halves separately to input or output.
// CPU accesses come in through x68k_ppi_r and x68k_ppi_w at 0xe9a000, on odd bytes, and the chip
// then calls these handlers for the pins.
const i8255a_interface x68k_ppi_intf = {
	DEVCB_HANDLER(x68k_ppi_port_a_r), DEVCB_HANDLER(x68k_ppi_port_b_r), DEVCB_HANDLER(x68k_ppi_port_c_r),
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(x68k_ppi_port_c_w)
};

// The controller reports through two paths: the interrupt line goes to x68k_fdc_irq, and data
// requests go to x68k_fdc_drq. The data bytes themselves move through x68k_fdc_dack_r and
// x68k_fdc_dack_w, which x68k_dma_intf assigns to DMA channel 0. The position of a tag in the list
// is its drive number, and the tags must match those given to MCONFIG_FLOPPY_DRIVE_ADD in
// X68K_MACHINE. With the ready pin connected, the drive's ready state counts, so a drive that
// isn't ready is seen as such by the controller.
const upd765_interface x68k_fdc_intf = {
	DEVCB_LINE(x68k_fdc_irq), x68k_fdc_drq, nullptr, UPD765_RDY_PIN_CONNECTED,
	{ "floppy0", "floppy1", "floppy2", "floppy3" }
};

// One second is 10^18 attoseconds, so this is 10^12, an exact division. Keeping the unit an
// integer makes the products in the DMA table exact too: 32 * X68K_USEC is 3.2 * 10^13, far below
// the 64-bit limit, which lies at a little over nine seconds.
constexpr attoseconds_t X68K_USEC = ATTOSECONDS_PER_SECOND / 1000000;
// This comes to 10^9 attoseconds, again without a remainder. 450 * X68K_NSEC is therefore 4.5 *
// 10^11, or 0.45 microseconds; writing that as a fraction of X68K_USEC would need floating point
// or a division at the place of use.
constexpr attoseconds_t X68K_NSEC = X68K_USEC / 1000;

// Index n means DMA channel n in all four lists. The first row of times is the pace of normal
// transfers, the second that of burst transfers; they differ for channels 2 and 3, which drop to
// 50 ns in bursts. Channel 3 normally takes 10^18 / 7812 attoseconds, about 128 microseconds.
// Channel 0 serves the floppy controller, so it alone has handlers, one per direction, and these
// must stay in the first slot of both lists. The tag "maincpu" has to match the CPU added in the
// x68000 and x68030 configurations.
const hd63450_interface x68k_dma_intf = {
	"maincpu",
	{ 32 * X68K_USEC, 450 * X68K_NSEC, 4 * X68K_USEC, ATTOSECONDS_PER_SECOND / 7812 },
	{ 32 * X68K_USEC, 450 * X68K_NSEC, 50 * X68K_NSEC, 50 * X68K_NSEC },
	x68k_dma_end,
	x68k_dma_error,
	{ x68k_fdc_dack_r, nullptr, nullptr, nullptr },
	{ x68k_fdc_dack_w, nullptr, nullptr, nullptr }
};

// The first handler receives the chip's interrupt line, the second the writes to its CT output
// pins, which the machine uses for signals outside the sound chip. Register accesses don't pass
// through here but through x68k_fm_r and x68k_fm_w at 0xe90000. In X68K_MACHINE the chip's output
// 0 goes to the left speaker and output 1 to the right, each at half gain.
const ym2151_interface x68k_ym2151_intf = { x68k_fm_irq, x68k_ct_w };

const okim6258_interface x68k_okim6258_intf = { FOSC_DIV_BY_512, TYPE_4BITS, OUTPUT_10BITS };

// An empty file is a blank disk; one shorter than the 256-byte header holds
// no DIM image
static floppy_error x68k_dim_identify(floppy_image *floppy, const floppy_format *format, int *vote)
{
	// The size is in bytes and unsigned, so the test below needs no case for negative values. It
	// is taken before any parsing because it decides whether a header can be there to parse.
	const uint64_t size = floppy_image_size(floppy);
	// Both bounds matter. A size of 0 fails the first half and goes on to dim_identify as a blank
	// disk; 1 to 255 are refused with a message for the user; 256 fails the second half and goes
	// on, as the header is complete. Without the lower bound, an empty file would be turned away
	// as a broken image. On refusal the function returns before dim_identify runs, so *vote isn't
	// set here and the caller has to go by the returned error.
	if (size > 0 && size < 256)
		return floppy_refuse("Invalid DIM disk image: shorter than its header of 256 bytes");
	// Past the size check the arguments go through unchanged, and both the vote and the result are
	// those of dim_identify. A file of exactly 256 bytes gets this far with a header and no track
	// data, so judging its contents is left to that function.
	return dim_identify(floppy, format, vote);
}

// Each entry gives a format's name, its file extensions, a description, the identify and construct
// functions, and a geometry string or nullptr. DIM goes through the wrapper above so that
// truncated files are caught first. An XDF image is a plain sector dump without a header, so its
// geometry must be spelled out: 2 heads * 77 tracks * 8 sectors * 1024 bytes = 1261568 bytes, with
// sectors numbered from 1. The bracketed values are the defaults for a new image.
// FLOPPY_OPTIONS_END0 closes the table without adding the generic formats, and x68k_floppy_config
// hands the table to all four drives.
FLOPPY_OPTIONS_START(x68k)
	FLOPPY_OPTION(dim, "dim", "DIM floppy disk image", x68k_dim_identify, dim_construct, nullptr)
	FLOPPY_OPTION(img2d, "xdf,hdm,2hd", "XDF disk image", basicdsk_identify_default, basicdsk_construct_default,
	              "H[2]T[77]S[8]L[1024]F[1]")
	FLOPPY_OPTION(fdi, "fdi", "Formatted Disk Image", fdi_dsk_identify, fdi_dsk_construct, nullptr)
	FLOPPY_OPTION(td0, "td0", "Teledisk floppy disk image", td0_dsk_identify, td0_dsk_construct, nullptr)
FLOPPY_OPTIONS_END0

const floppy_config x68k_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, 3, floppyoptions_x68k, 0
};

// Per drive n at y0 = 70n: its name over y0 to y0 + 30, then the access,
// eject and control lamps over y0 + 31 to y0 + 45.
#define X68K_DRIVE_LEDS(n, name_top, name_bottom, lamp_top, lamp_bottom) \
	"\t\t<bezel element=\"drive\" state=\"" #n "\"><bounds left=\"0\" top=\"" #name_top "\" right=\"59\" bottom=\"" \
	#name_bottom "\" /></bezel>\n" \
	X68K_DRIVE_LAMP("access", n, 0, 14, lamp_top, lamp_bottom) \
	X68K_DRIVE_LAMP("eject", n, 20, 34, lamp_top, lamp_bottom) \
	X68K_DRIVE_LAMP("ctrl", n, 40, 54, lamp_top, lamp_bottom)
// The lamp argument is already a string literal and is joined as it stands, while the others are
// turned into text with #, so they must be plain numbers: an expression such as 70 + 31 would land
// in the XML unevaluated. For drive 0, the arguments ("access", 0, 0, 14, 31, 45) give an item
// named access_drv0 with left 0, top 31, right 14 and bottom 45. That name is the output that
// switches the lamp, and the element attribute must name one of the elements defined in
// x68k_layout. Being defined after X68K_DRIVE_LEDS does no harm, as macros expand where they are
// used.
#define X68K_DRIVE_LAMP(lamp, n, left, right, top, bottom) \
	"\t\t<bezel name=\"" lamp "_drv" #n "\" element=\"" lamp "\"><bounds left=\"" #left "\" top=\"" #top "\" right=\"" \
	#right "\" bottom=\"" #bottom "\" /></bezel>\n"

// The lamps work inverted: state 0 is the bright colour and state 1 the dim one, and defstate 1
// keeps a lamp dim until its output is first set. Code that lights one must therefore write 0. The
// drive labels have no output name; their fixed state picks the text, so state 2 shows "Drv2:".
// Labels and lamps stay within x 0 to 59, which is why the screen starts at 61. Drives follow at a
// pitch of 70: drive 3 has its label at 210 to 240 and its lamps at 241 to 255.
const char x68k_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"drive\">\n"
	"\t\t<text string=\"Drv0:\" state=\"0\"><color red=\"1.0\" green=\"1.0\" blue=\"1.0\" /></text>\n"
	"\t\t<text string=\"Drv1:\" state=\"1\"><color red=\"1.0\" green=\"1.0\" blue=\"1.0\" /></text>\n"
	"\t\t<text string=\"Drv2:\" state=\"2\"><color red=\"1.0\" green=\"1.0\" blue=\"1.0\" /></text>\n"
	"\t\t<text string=\"Drv3:\" state=\"3\"><color red=\"1.0\" green=\"1.0\" blue=\"1.0\" /></text>\n"
	"\t</element>\n"
	"\t<element name=\"access\" defstate=\"1\">\n"
	"\t\t<disk state=\"0\"><color red=\"1.0\" green=\"0\" blue=\"0\" /></disk>\n"
	"\t\t<disk state=\"1\"><color red=\"0.15\" green=\"0\" blue=\"0\" /></disk>\n"
	"\t</element>\n"
	"\t<element name=\"eject\" defstate=\"1\">\n"
	"\t\t<disk state=\"0\"><color red=\"0.5\" green=\"0\" blue=\"0\" /></disk>\n"
	"\t\t<disk state=\"1\"><color red=\"0.08\" green=\"0\" blue=\"0\" /></disk>\n"
	"\t</element>\n"
	"\t<element name=\"ctrl\" defstate=\"1\">\n"
	"\t\t<disk state=\"0\"><color red=\"0\" green=\"1.0\" blue=\"0\" /></disk>\n"
	"\t\t<disk state=\"1\"><color red=\"0\" green=\"0.15\" blue=\"0\" /></disk>\n"
	"\t</element>\n"
	"\t<view name=\"Disk Drive LEDs\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"61\" y=\"0\" width=\"1024\" height=\"768\" /></screen>\n"
	X68K_DRIVE_LEDS(0, 0, 30, 31, 45) X68K_DRIVE_LEDS(1, 70, 100, 101, 115)
	X68K_DRIVE_LEDS(2, 140, 170, 171, 185) X68K_DRIVE_LEDS(3, 210, 240, 241, 255)
	"\t</view>\n"
	"</voxalayout>\n";

#undef X68K_DRIVE_LEDS
#undef X68K_DRIVE_LAMP

} // anonymous namespace

/* ----- machine configurations ----- */

// Everything but the CPU.
#define X68K_MACHINE \
	MCONFIG_QUANTUM_TIME(16666666666667LL) \
	MCONFIG_MACHINE_RESET(x68k_machine_reset) \
	MCONFIG_MC68901_ADD("mc68901", 2000000, x68k_mfp_intf) \
	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0) \
	MCONFIG_DEVICE_CONFIG(x68k_ppi_intf) \
	MCONFIG_DEVICE_ADD("hd63450", HD63450, 0) \
	MCONFIG_DEVICE_CONFIG(x68k_dma_intf) \
	MCONFIG_DEVICE_ADD("x68k_hdc", X68KHDC, 0) \
	MCONFIG_DEVICE_ADD("scc", SCC8530, 5000000) \
	MCONFIG_RP5C15_ADD("rp5c15", x68k_rtc_alarm_irq) \
	MCONFIG_DEVICE_ADD("upd72065", UPD72065, 0) \
	MCONFIG_DEVICE_CONFIG(x68k_fdc_intf) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", x68k_floppy_config) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", x68k_floppy_config) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", x68k_floppy_config) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", x68k_floppy_config) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(55.45) \
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(1096, 568) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 767, 0, 511) \
	MCONFIG_PALETTE_LENGTH(65536) \
	MCONFIG_PALETTE_INIT(x68k_palette_init) \
	MCONFIG_DEFAULT_LAYOUT(x68k_layout) \
	MCONFIG_VIDEO_START(x68k_video_start) \
	MCONFIG_VIDEO_UPDATE(x68k_video_update) \
	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0) \
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0) \
	MCONFIG_SOUND_ADD("ym2151", SOUND_YM2151, 4000000) \
	MCONFIG_SOUND_CONFIG(x68k_ym2151_intf) \
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.50) \
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 0.50) \
	MCONFIG_SOUND_ADD("okim6258", SOUND_OKIM6258, 4000000) \
	MCONFIG_SOUND_CONFIG(x68k_okim6258_intf) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "lspeaker", 0.50) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "rspeaker", 0.50) \
	MCONFIG_NVRAM_HANDLER(x68k_nvram) \
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG) \
	MCONFIG_RAM_DEFAULT_SIZE("4M") \
	MCONFIG_RAM_EXTRA_OPTIONS("1M,2M,3M,5M,6M,7M,8M,9M,10M,11M,12M") \
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

// The CPU and its map, the driver data and the machine start function come first, and X68K_MACHINE
// adds the rest, including the "screen" device that the vblank callback names by tag. The XVI
// includes this configuration and changes just the CPU clock, so an edit here reaches it too. The
// X68030 doesn't include it, as its CPU, map and start function differ, and needs the same edit by
// hand unless it is made in X68K_MACHINE. X68K_DRIVER uses a single name for the configuration,
// the ROM set and the driver record, so the three must be spelled alike.
MCONFIG_START(x68000)
	MCONFIG_DRIVER_DATA(x68k_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 10000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, x68k_map)
	MCONFIG_CPU_VBLANK_INT("screen", x68k_vblank_null)
	MCONFIG_MACHINE_START(x68000_machine_start)
	X68K_MACHINE
MCONFIG_END

MCONFIG_START(x68kxvi)
	MCONFIG_INCLUDE(x68000)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(16000000)
MCONFIG_END

MCONFIG_START(x68030)
	MCONFIG_DRIVER_DATA(x68k_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m68030_get_info, 25000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, x68030_map)
	MCONFIG_CPU_VBLANK_INT("screen", x68k_vblank_null)
	MCONFIG_MACHINE_START(x68030_machine_start)
	X68K_MACHINE
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: every file is marked as having no
// known good dump, so that a file found under the name loads with a warning.

#define X68K_ROMS(region, bios) \
	region(0x1000000, "maincpu", 0) \
	ROM_DEFAULT_BIOS(bios) \
	ROM_LOAD("cgrom.dat", 0xf00000, 0xc0000, "") \
	ROM_SYSTEM_BIOS(0, "ipl10", "IPL-ROM V1.0 (87/05/07)") \
	ROMX_LOAD("iplrom.dat", 0xfe0000, 0x20000, "", ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "ipl11", "IPL-ROM V1.1 (91/01/11)") \
	ROMX_LOAD("iplromxv.dat", 0xfe0000, 0x20000, "", ROM_BIOS(2)) \
	ROM_SYSTEM_BIOS(2, "ipl12", "IPL-ROM V1.2 (91/10/24)") \
	ROMX_LOAD("iplromco.dat", 0xfe0000, 0x20000, "", ROM_BIOS(3)) \
	ROM_SYSTEM_BIOS(3, "ipl13", "IPL-ROM V1.3 (92/11/27)") \
	ROMX_LOAD("iplrom30.dat", 0xfe0000, 0x20000, "", ROM_BIOS(4)) \
	ROM_REGION(0x8000, "user1", ROMREGION_ERASE00) \
	ROM_REGION(0x20000, "user2", ROMREGION_ERASE00)

#define X68K_SCSI_ROM \
	ROM_REGION(0x8000, "scsi", 0) \
	ROM_LOAD("scsiinrom.dat", 0, 0x8000, "")

#define X68K_REGION16(length, tag, flags) ROM_REGION16_BE(length, tag, flags)
#define X68K_REGION32(length, tag, flags) ROM_REGION32_BE(length, tag, flags)

ROM_START(x68000)
	X68K_ROMS(X68K_REGION16, "ipl10")
ROM_END

ROM_START(x68kxvi)
	X68K_ROMS(X68K_REGION16, "ipl11")
	X68K_SCSI_ROM
ROM_END

ROM_START(x68030)
	X68K_ROMS(X68K_REGION32, "ipl13")
	X68K_SCSI_ROM
ROM_END

/* ----- system drivers ----- */

#define X68K_DRIVER(name, parent, year, description, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/x68k", parent, #name, description, year, "Sharp", \
	                                    name, INPUT_PORTS_NAME(x68000), init, ROM_NAME(name), nullptr, flags };

X68K_DRIVER(x68000,  "0",      "1987", "X68000",     x68k_driver_init,   GAME_IMPERFECT_GRAPHICS)
X68K_DRIVER(x68kxvi, "x68000", "1991", "X68000 XVI", x68k_driver_init,   GAME_NOT_WORKING | GAME_IMPERFECT_GRAPHICS)
X68K_DRIVER(x68030,  "x68000", "1993", "X68030",     x68030_driver_init, GAME_NOT_WORKING | GAME_IMPERFECT_GRAPHICS)
