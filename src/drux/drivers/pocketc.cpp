// pocketc.cpp - the Sharp pocket computers on the SC61860: records, machine
// configurations, program maps, keyboards and ROM sets of the four
// families (pocketc.h lists them). ROM and RAM ranges are the "maincpu"
// region at the same address, except the PC-1350's RAM, which the RAM
// device backs through banks its machine start installs.
#include "drux/drivers/pocketc.h"

#include "drux/devices/druxram.h"
#include "emu/cpu/sc61860/sc61860.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/video.h"

/* ----- program maps ----- */

// clang-format off
static ADDRESS_MAP_START(pc1250_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x4000, 0x7fff) AM_ROM
	AM_RANGE(0xc000, 0xc7ff) AM_RAM AM_REGION("maincpu", 0xc000)
	AM_RANGE(0xf800, 0xf8ff) AM_READWRITE(pc1251_lcd_read, pc1251_lcd_write)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc1251_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x4000, 0x7fff) AM_ROM
	AM_RANGE(0xb800, 0xc7ff) AM_RAM AM_REGION("maincpu", 0xb800)
	AM_RANGE(0xf800, 0xf8ff) AM_READWRITE(pc1251_lcd_read, pc1251_lcd_write)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc1255_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x4000, 0x7fff) AM_ROM
	AM_RANGE(0xa000, 0xc7ff) AM_RAM AM_REGION("maincpu", 0xa000)
	AM_RANGE(0xf800, 0xf8ff) AM_READWRITE(pc1251_lcd_read, pc1251_lcd_write)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc1260_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x20ff) AM_READWRITE(pc1251_lcd_read, pc1251_lcd_write)
	AM_RANGE(0x5800, 0x67ff) AM_RAM AM_REGION("maincpu", 0x5800)
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc1261_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x20ff) AM_READWRITE(pc1251_lcd_read, pc1251_lcd_write)
	AM_RANGE(0x4000, 0x67ff) AM_RAM AM_REGION("maincpu", 0x4000)
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc1401_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x3800, 0x47ff) AM_RAM AM_REGION("maincpu", 0x3800)
	AM_RANGE(0x6000, 0x67ff) AM_MIRROR(0x1000) AM_READWRITE(pc1401_lcd_read, pc1401_lcd_write)
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc1402_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x47ff) AM_RAM AM_REGION("maincpu", 0x2000)
	AM_RANGE(0x6000, 0x67ff) AM_MIRROR(0x1000) AM_READWRITE(pc1401_lcd_read, pc1401_lcd_write)
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc1403_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x3000, 0x30bf) AM_READWRITE(pc1403_lcd_read, pc1403_lcd_write)
	AM_RANGE(0x3800, 0x3fff) AM_READWRITE(pc1403_asic_read, pc1403_asic_write)
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank1")
	AM_RANGE(0xe000, 0xffff) AM_RAM AM_REGION("maincpu", 0xe000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc1403h_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x3000, 0x30bf) AM_READWRITE(pc1403_lcd_read, pc1403_lcd_write)
	AM_RANGE(0x3800, 0x3fff) AM_READWRITE(pc1403_asic_read, pc1403_asic_write)
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank1")
	AM_RANGE(0x8000, 0xffff) AM_RAM AM_REGION("maincpu", 0x8000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc1350_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x7000, 0x7eff) AM_READWRITE(pc1350_lcd_read, pc1350_lcd_write)
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define PK(mask, name, key)        PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##key))
#define PK2(mask, name, k1, k2)    PK(mask, name, k1) PORT_CODE(KEYCODE(ITEM_ID_##k2))
#define PKN(mask, name)            PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name)
#define PNC(mask)                  PORT_BIT(mask, 0, UNUSED)

#define POCKETC_EXTRA \
	PORT_START("EXTRA") \
	PK(0x01, "BRK   ON", F4) PK(0x02, "Reset", F3)

#define POCKETC_CONTRAST(def) \
	PORT_START("DSW0") \
	PORT_DIPNAME(0x07, def, "Contrast") \
	PORT_DIPSETTING(0x00, "0/Low") PORT_DIPSETTING(0x01, "1") PORT_DIPSETTING(0x02, "2") \
	PORT_DIPSETTING(0x03, "3") PORT_DIPSETTING(0x04, "4") PORT_DIPSETTING(0x05, "5") \
	PORT_DIPSETTING(0x06, "6") PORT_DIPSETTING(0x07, "7/High")

// clang-format off
INPUT_PORTS_START(pc1251)
	PORT_START("KEY0")
	PK2(0x01, "-     >", MINUS, MINUS_PAD) PK(0x02, "CL    CA", ESC) PK(0x04, "*     <", ASTERISK)
	PK2(0x08, "/     ^", SLASH, SLASH_PAD) PK(0x10, "DOWN  (", DOWN) PK(0x20, "E     #", E) PK(0x40, "D", D)
	PK(0x80, "C", C)
	PORT_START("KEY1")
	PK(0x01, "+     Exp", PLUS_PAD) PK2(0x02, "9", 9, 9_PAD) PK2(0x04, "3     @", 3, 3_PAD) PK2(0x08, "6", 6, 6_PAD)
	PK2(0x10, "SHIFT", LSHIFT, RSHIFT) PK(0x20, "W     \"", W) PK(0x40, "S", S) PK(0x80, "X", X)
	PORT_START("KEY2")
	PK2(0x01, ".     SquareRoot", STOP, DEL_PAD) PK2(0x02, "8", 8, 8_PAD) PK2(0x04, "2", 2, 2_PAD)
	PK2(0x08, "5", 5, 5_PAD) PK2(0x10, "DEF", LALT, RALT) PK(0x20, "Q     !", Q) PK(0x40, "A", A) PK(0x80, "Z", Z)
	PORT_START("KEY3")
	PNC(0x01) PK2(0x02, "7", 7, 7_PAD) PK2(0x04, "1", 1, 1_PAD) PK2(0x08, "4", 4, 4_PAD) PK(0x10, "UP    )", UP)
	PK(0x20, "R     $", R) PK(0x40, "F", F) PK(0x80, "V", V)
	PORT_START("KEY4")
	PNC(0x03) PK(0x04, "=", QUOTE) PK(0x08, "P     ;", P) PK(0x10, "LEFT  DEL", LEFT) PK(0x20, "T     %", T)
	PK(0x40, "G", G) PK(0x80, "B", B)
	PORT_START("KEY5")
	PNC(0x07) PK(0x08, "O     ,", O) PK(0x10, "RIGHT INS", RIGHT) PK(0x20, "Y     &", Y) PK(0x40, "H", H)
	PK(0x80, "N", N)
	PORT_START("KEY6")
	PNC(0x1f) PK(0x20, "U     ?", U) PK(0x40, "J", J) PK(0x80, "M", M)
	PORT_START("KEY7")
	PNC(0x1f) PK(0x20, "I     :", I) PK(0x40, "K", K) PK(0x80, "      SPC", SPACE)
	PORT_START("KEY8")
	PNC(0x3f) PK(0x40, "L", L) PK2(0x80, "ENTER N<>NP", ENTER, ENTER_PAD)
	PORT_START("KEY9")
	PNC(0x7f) PK2(0x80, "0     Pi", 0, 0_PAD)
	POCKETC_EXTRA
	PORT_START("MODE")
	PORT_DIPNAME(0x07, 0x00, "Mode")
	PORT_DIPSETTING(0x04, DEF_STR(Off)) PORT_DIPSETTING(0x00, "On/RUN") PORT_DIPSETTING(0x02, "On/PRO")
	PORT_DIPSETTING(0x01, "On/RSV")
	POCKETC_CONTRAST(0x01)
INPUT_PORTS_END

INPUT_PORTS_START(pc1401)
	PORT_START("KEY0")
	PK(0x01, "+/-   y'", NUMLOCK) PK(0x02, "8     Sy", 8_PAD) PK(0x04, "2     a", 2_PAD) PK(0x08, "5     Sx", 5_PAD)
	PK(0x10, "CAL", F1) PK(0x20, "Q     !", Q) PK(0x40, "A     INPUT", A) PK(0x80, "Z     PRINT", Z)
	PORT_START("KEY1")
	PK(0x01, ".     DRG", DEL_PAD) PK(0x02, "9     sigmay", 9_PAD) PK(0x04, "3     b", 3_PAD)
	PK(0x08, "6     sigmax", 6_PAD) PK(0x10, "BASIC", F2) PK(0x20, "W     \"", W) PK(0x40, "S     IF", S)
	PK(0x80, "X     USING", X)
	PORT_START("KEY2")
	PK(0x01, "+     ^", PLUS_PAD) PK(0x02, "/", SLASH_PAD) PK(0x04, "-     >", MINUS_PAD) PK(0x08, "*     <", ASTERISK)
	PK2(0x10, "DEF", LALT, RALT) PK(0x20, "E     #", E) PK(0x40, "D     THEN", D) PK(0x80, "C     GOSUB", C)
	PORT_START("KEY3")
	PK(0x01, ")     n!", 9) PK(0x02, "(     ->xy", 8) PKN(0x04, "sqr   tri%   D") PKN(0x08, "sqrt  3root  C")
	PKN(0x10, "y^x   xROOTy B") PKN(0x20, "EXP   Pi     A") PKN(0x40, "X->M  Sum y  Sum y^2") PK(0x80, "=", ENTER_PAD)
	PORT_START("KEY4")
	PKN(0x01, "chnge STAT") PKN(0x02, "1/x   ->r theta") PKN(0x04, "LOG   10^x   F") PKN(0x08, "LN    e^x    E")
	PKN(0x10, "->DEG ->D.MS") PKN(0x20, "->HEX ->DEC") PNC(0x40) PKN(0x80, "M+    DATA   CD")
	PORT_START("KEY5")
	PK(0x01, "C-CE  CA", ESC) PKN(0x02, "F<>E  TAB") PKN(0x04, "TAN   TAN^-1") PKN(0x08, "COS   COS^-1")
	PKN(0x10, "SIN   SIN^-1") PKN(0x20, "HYP   ARCHYP") PK2(0x40, "SHIFT", LSHIFT, RSHIFT) PKN(0x80, "RM    (x,y)")
	PORT_START("KEY6")
	PNC(0x01) PK(0x02, "7     y mean", 7_PAD) PK(0x04, "1     r", 1_PAD) PK(0x08, "4     x mean", 4_PAD)
	PK(0x10, "down", DOWN) PK(0x20, "R     $", R) PK(0x40, "F     GOTO", F) PK(0x80, "V     RETURN", V)
	PORT_START("KEY7")
	PNC(0x03) PK(0x04, ",     RUN", COMMA) PK(0x08, "P     ;", P) PK(0x10, "up", UP) PK(0x20, "T     %", T)
	PK(0x40, "G     FOR", G) PK(0x80, "B     DIM", B)
	PORT_START("KEY8")
	PNC(0x07) PK(0x08, "O     :", O) PK(0x10, "left  DEL", LEFT) PK(0x20, "Y     &", Y) PK(0x40, "H     TO", H)
	PK(0x80, "N     END", N)
	PORT_START("KEY9")
	PNC(0x0f) PK(0x10, "right INS", RIGHT) PK(0x20, "U     ?", U) PK(0x40, "J     STEP", J) PK(0x80, "M     CSAVE", M)
	PORT_START("KEY10")
	PNC(0x1f) PK(0x20, "I     @", I) PK(0x40, "K     NEXT", K) PK(0x80, "SPC   CLOAD", SPACE)
	PORT_START("KEY11")
	PNC(0x3f) PK(0x40, "L     LIST", L) PK(0x80, "ENTER N<>NP", ENTER)
	PORT_START("KEY12")
	PNC(0x7f) PK(0x80, "0     x'", 0_PAD)
	POCKETC_EXTRA
	PORT_DIPNAME(0x04, 0x00, "Power")
	PORT_DIPSETTING(0x04, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))
	POCKETC_CONTRAST(0x01)
INPUT_PORTS_END

INPUT_PORTS_START(pc1403)
	PORT_START("KEY0")
	PK(0x01, "7     y mean", 7_PAD) PK(0x02, "8     Sy", 8_PAD) PK(0x04, "9     sigmay", 9_PAD) PK(0x08, "/", SLASH_PAD)
	PKN(0x10, "X->M  Sum y  Sum y^2") PNC(0xe0)
	PORT_START("KEY1")
	PK(0x01, "4     x mean", 4_PAD) PK(0x02, "5     Sx", 5_PAD) PK(0x04, "6     sigmax", 6_PAD) PK(0x08, "*     <", ASTERISK)
	PKN(0x10, "RM    (x,y)") PK2(0x20, "SHIFT", LSHIFT, RSHIFT) PK2(0x40, "DEF", LALT, RALT) PK(0x80, "SML", CAPSLOCK)
	PORT_START("KEY2")
	PK(0x01, "1     r", 1_PAD) PK(0x02, "2     a", 2_PAD) PK(0x04, "3     b", 3_PAD) PK(0x08, "-     >", MINUS_PAD)
	PKN(0x10, "M+    DATA   CD") PK(0x20, "Q     !", Q) PK(0x40, "A     INPUT", A) PK(0x80, "Z     PRINT", Z)
	PORT_START("KEY3")
	PK(0x01, "0     x'", 0_PAD) PK(0x02, "+/-   y'", NUMLOCK) PK(0x04, ".     DRG", DEL_PAD) PK(0x08, "+     ^", PLUS_PAD)
	PK(0x10, "=", ENTER_PAD) PK(0x20, "W     \"", W) PK(0x40, "S     IF", S) PK(0x80, "X     USING", X)
	PORT_START("KEY4")
	PKN(0x01, "HYP   ARCHYP") PKN(0x02, "SIN   SIN^-1") PKN(0x04, "COS   COS^-1") PKN(0x08, "TAN   TAN^-1") PNC(0x10)
	PK(0x20, "E     #", E) PK(0x40, "D     THEN", D) PK(0x80, "C     GOSUB", C)
	PORT_START("KEY5")
	PKN(0x01, "->HEX ->DEC") PKN(0x02, "->DEG ->D.MS") PKN(0x04, "LN    e^x    E") PKN(0x08, "LOG   10^x   F")
	PNC(0x10) PK(0x20, "R     $", R) PK(0x40, "F     GOTO", F) PK(0x80, "V     RETURN", V)
	PORT_START("KEY6")
	PKN(0x01, "EXP   Pi     A") PKN(0x02, "y^x   xROOTy B") PKN(0x04, "sqrt  3root  C") PKN(0x08, "sqr   tri%   D")
	PNC(0x10) PK(0x20, "T     %", T) PK(0x40, "G     FOR", G) PK(0x80, "B     DIM", B)
	PORT_START("KEY7")
	PNC(0x01) PK(0x02, "C-CE  CA", ESC) PKN(0x04, "chnge STAT") PKN(0x08, "F<>E  TAB") PK(0x10, "Down", DOWN)
	PK(0x20, "Y     &", Y) PK(0x40, "H     TO", H) PK(0x80, "N     END", N)
	PORT_START("KEY8")
	PNC(0x03) PK(0x04, ")     n!", 9) PKN(0x08, "1/x   ->r theta") PK(0x10, "Up", UP) PK(0x20, "U     ?", U)
	PK(0x40, "J     STEP", J) PK(0x80, "M     CSAVE", M)
	PORT_START("KEY9")
	PNC(0x07) PK(0x08, "(     ->x y", 8) PK(0x10, "Left  DEL", LEFT) PK(0x20, "I     @", I) PK(0x40, "K     NEXT", K)
	PK(0x80, "SPC   CLOAD", SPACE)
	PORT_START("KEY10")
	PNC(0x0f) PK(0x10, "Right INS", RIGHT) PK(0x20, "O     :", O) PK(0x40, "L     LIST", L) PK(0x80, "ENTER N<>NP", ENTER)
	PORT_START("KEY11")
	PNC(0x1f) PK(0x20, "P     ;", P) PK(0x40, ",     RUN", COMMA) PK(0x80, "BASIC", F2)
	PORT_START("KEY12")
	PNC(0x7f) PK(0x80, "CAL", F1)
	PORT_START("KEY13")
	PORT_DIPNAME(0x80, 0x00, "Power")
	PORT_DIPSETTING(0x80, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))
	POCKETC_EXTRA
	POCKETC_CONTRAST(0x01)
INPUT_PORTS_END

INPUT_PORTS_START(pc1350)
	PORT_START("KEY0")
	PK(0x01, ")     >", CLOSEBRACE) PK(0x02, ":", COLON) PK(0x04, ";", QUOTE) PK(0x08, ",", COMMA)
	PK2(0x10, "SML", LCONTROL, RCONTROL) PK2(0x20, "DEF", LALT, RALT) PK(0x40, "SHIFT", RSHIFT) PNC(0x80)
	PORT_START("KEY1")
	PK(0x01, "(     <", OPENBRACE) PK2(0x02, "/", SLASH, SLASH_PAD) PK(0x04, "*", ASTERISK) PK2(0x08, "-     ^", MINUS, MINUS_PAD)
	PK(0x10, "Z", Z) PK(0x20, "A", A) PK(0x40, "Q     !", Q) PNC(0x80)
	PORT_START("KEY2")
	PK2(0x01, "9", 9, 9_PAD) PK2(0x02, "6", 6, 6_PAD) PK2(0x04, "3", 3, 3_PAD) PK(0x08, "+", PLUS_PAD) PK(0x10, "X", X)
	PK(0x20, "S", S) PK(0x40, "W     \"", W) PNC(0x80)
	PORT_START("KEY3")
	PK2(0x01, "8", 8, 8_PAD) PK2(0x02, "5", 5, 5_PAD) PK2(0x04, "2", 2, 2_PAD) PK(0x08, ".", STOP) PK(0x10, "C", C)
	PK(0x20, "D", D) PK(0x40, "E     #", E) PNC(0x80)
	PORT_START("KEY4")
	PK2(0x01, "7", 7, 7_PAD) PK2(0x02, "4", 4, 4_PAD) PK2(0x04, "1", 1, 1_PAD) PK2(0x08, "0", 0, 0_PAD) PK(0x10, "V", V)
	PK(0x20, "F", F) PK(0x40, "R     $", R) PNC(0x80)
	PORT_START("KEY5")
	PK(0x01, "UP", UP) PK(0x02, "DOWN", DOWN) PK(0x04, "LEFT", LEFT) PK(0x08, "RIGHT", RIGHT) PK(0x10, "B", B)
	PK(0x20, "G", G) PK(0x40, "T     %", T) PNC(0x80)
	PORT_START("KEY6")
	PNC(0x03) PK(0x04, "INS", INSERT) PK(0x08, "DEL", DEL) PK(0x10, "N", N) PK(0x20, "H", H) PK(0x40, "Y     &", Y) PNC(0x80)
	PORT_START("KEY7")
	PNC(0x07) PK(0x08, "MODE", F1) PK(0x10, "M", M) PK(0x20, "J", J) PK(0x40, "U     ?", U) PNC(0x80)
	PORT_START("KEY8")
	PNC(0x07) PK(0x08, "CLS   CA", ESC) PK(0x10, "SPC", SPACE) PK(0x20, "K", K) PK(0x40, "I     Pi", I) PNC(0x80)
	PORT_START("KEY9")
	PNC(0x0f) PK2(0x10, "ENTER P<->NP", ENTER, ENTER_PAD) PK(0x20, "L", L) PK(0x40, "O     Squareroot", O) PNC(0x80)
	PORT_START("KEY10")
	PNC(0x1f) PK(0x20, "=", EQUALS) PK(0x40, "P     Alpha", P) PNC(0x80)
	PORT_START("KEY11")
	PORT_DIPNAME(0xc0, 0x00, "Power")
	PORT_DIPSETTING(0xc0, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_START("EXTRA")
	PK(0x01, "BRK   ON", F4)
	POCKETC_CONTRAST(0x07)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

// A column: 21 rows, bit 0 of the byte in rows 0-2 to bit 6 in rows 18-20
// (bit offsets count from the byte's top bit).
#define POCKETC_ROWS { 7, 7, 7, 6, 6, 6, 5, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1 }
static const gfx_layout pocketc_column_2 = { 2, 21, 128, 1, { 0 }, { 0, 0 }, POCKETC_ROWS, 8, nullptr, nullptr };
// Same column as above but three pixels wide: with one plane and all x offsets 0, the three pixels
// of a row repeat one bit, so a dot comes out as a 3 x 3 block instead of 2 x 3. The increment of
// 8 bits makes element n the byte n of the region, and 128 elements take 0x80 bytes. Byte 0x05,
// for example, has bits 0 and 2 set and so lights rows 0-2 and 6-8. The list of y offsets must
// keep 21 entries to match the height.
static const gfx_layout pocketc_column_3 = { 3, 21, 128, 1, { 0 }, { 0, 0, 0 }, POCKETC_ROWS, 8, nullptr, nullptr };

// The decode set of the common base, which the PC-1402, PC-1403 and PC-1350 configurations inherit
// through their includes. One plane needs two pens per colour, so 8 colours from pen 0 use exactly
// the 16 palette entries the base asks for: colour c takes pens 2c and 2c + 1, and colour 7 takes
// 14 and 15. Changing the number of colours means changing the palette length with it. The layout
// covers 0x80 bytes, all of "gfx1" in the PC-1401 set but only the first half of the 0x100 bytes
// in the PC-1350 and PC-1403 sets. The entry with null pointers ends the list.
static const gfx_decode_entry pocketc_gfxdecode_2[] = { { "gfx1", 0, &pocketc_column_2, 0, 8, 0, 0 },
	                                                    { nullptr, 0, nullptr, 0, 0, 0, 0 } };
// PC1251_FAMILY puts this set in place of the inherited one, after its include of the base.
// Region, start and colours are the same as in the two-pixel set, so an element number and a
// colour mean the same in both and only the drawn width differs. Code that places columns side by
// side has to step by three pixels here and by two with the other set.
static const gfx_decode_entry pocketc_gfxdecode_3[] = { { "gfx1", 0, &pocketc_column_3, 0, 8, 0, 0 },
	                                                    { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The common base, as the PC-1401 family uses it.
MCONFIG_START(pc1401_machine_config)
	MCONFIG_CPU_ADD("maincpu", sc61860_get_info, 192000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc1401_mem)
	MCONFIG_DEVICE_CONFIG(pc1401_config)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_NVRAM_HANDLER(pc1401_nvram_handler)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(20)
	MCONFIG_SCREEN_VBLANK_TIME(attoseconds_t(2500) * 1000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(594, 273)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 594 - 1, 0, 273 - 1)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_GFXDECODE(pocketc_gfxdecode_2)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(pocketc_palette_init)
	MCONFIG_VIDEO_START(pocketc_video_start)
	MCONFIG_VIDEO_UPDATE(pc1401_video_update)
MCONFIG_END

MCONFIG_START(pc1402_machine_config)
	MCONFIG_INCLUDE(pc1401_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc1402_mem)
MCONFIG_END

#define PC1251_FAMILY(name, map, nvram) \
	MCONFIG_START(name##_machine_config) \
		MCONFIG_INCLUDE(pc1401_machine_config) \
		MCONFIG_DEVICE_MODIFY("maincpu") \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
		MCONFIG_DEVICE_CONFIG(pc1251_config) \
		MCONFIG_NVRAM_HANDLER(nvram) \
		MCONFIG_DEVICE_MODIFY("screen") \
		MCONFIG_SCREEN_SIZE(608, 300) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, 608 - 1, 0, 300 - 1) \
		MCONFIG_GFXDECODE(pocketc_gfxdecode_3) \
		MCONFIG_VIDEO_UPDATE(pc1251_video_update) \
	MCONFIG_END

PC1251_FAMILY(pc1250, pc1250_mem, pc1251_nvram_handler)
PC1251_FAMILY(pc1251, pc1251_mem, pc1251_nvram_handler)
PC1251_FAMILY(pc1255, pc1255_mem, pc1251_nvram_handler)
PC1251_FAMILY(pc1260, pc1260_mem, pc1260_nvram_handler)
PC1251_FAMILY(pc1261, pc1261_mem, pc1260_nvram_handler)

MCONFIG_START(pc1350_machine_config)
	MCONFIG_INCLUDE(pc1401_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc1350_mem)
	MCONFIG_DEVICE_CONFIG(pc1350_config)
	MCONFIG_MACHINE_START(pc1350_machine_start)
	MCONFIG_NVRAM_HANDLER(pc1350_nvram_handler)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(640, 252)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 640 - 1, 0, 252 - 1)
	MCONFIG_VIDEO_UPDATE(pc1350_video_update)
	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("4K")
	MCONFIG_RAM_EXTRA_OPTIONS("12K,20K")
MCONFIG_END

MCONFIG_START(pc1403_machine_config)
	MCONFIG_INCLUDE(pc1401_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(256000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc1403_mem)
	MCONFIG_DEVICE_CONFIG(pc1403_config)
	MCONFIG_NVRAM_HANDLER(pc1403_nvram_handler)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(848, 320)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 848 - 1, 0, 320 - 1)
	MCONFIG_VIDEO_START(pc1403_video_start)
	MCONFIG_VIDEO_UPDATE(pc1403_video_update)
MCONFIG_END

MCONFIG_START(pc1403h_machine_config)
	MCONFIG_INCLUDE(pc1403_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc1403h_mem)
MCONFIG_END

/* ----- ROM sets ----- */

// No checksum of these ROMs is known here.
#define POCKETC_ROMS(cpu, basic, basic_at, basic_length, gfx) \
	ROM_REGION(0x10000, "maincpu", 0) \
	ROM_LOAD(cpu, 0x0000, 0x2000, "") \
	ROM_LOAD(basic, basic_at, basic_length, "") \
	ROM_REGION(gfx, "gfx1", ROMREGION_ERASE00)

ROM_START(pc1245)
	POCKETC_ROMS("cpu1245.rom", "bas1245.rom", 0x4000, 0x4000, 0x80)
ROM_END

ROM_START(pc1250)
	POCKETC_ROMS("cpu1250.rom", "bas1250.rom", 0x4000, 0x4000, 0x80)
ROM_END
#define rom_pc1251 rom_pc1250
#define rom_pc1255 rom_pc1250
#define rom_trs80pc3 rom_pc1250

ROM_START(pc1260)
	POCKETC_ROMS("cpu1260.rom", "bas1260.rom", 0x8000, 0x8000, 0x80)
ROM_END
#define rom_pc1261 rom_pc1260

ROM_START(pc1350)
	POCKETC_ROMS("cpu.rom", "basic.rom", 0x8000, 0x8000, 0x100)
ROM_END

ROM_START(pc1401)
	POCKETC_ROMS("sc61860.a08", "sc613256.d30", 0x8000, 0x8000, 0x80)
ROM_END
#define rom_pc1402 rom_pc1401

ROM_START(pc1403)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("introm.bin", 0x0000, 0x2000, "")
	ROM_REGION(0x10000, "user1", 0)
	ROM_LOAD("extrom08.bin", 0x0000, 0x4000, "")
	ROM_LOAD("extrom09.bin", 0x4000, 0x4000, "")
	ROM_LOAD("extrom0a.bin", 0x8000, 0x4000, "")
	ROM_LOAD("extrom0b.bin", 0xc000, 0x4000, "")
	ROM_REGION(0x100, "gfx1", ROMREGION_ERASE00)
ROM_END
#define rom_pc1403h rom_pc1403

/* ----- system records ----- */

#define POCKETC_RECORD(name, parent, description, year, maker, config, ports, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/pocketc.cpp", parent, #name, description, year, maker, \
	                                    config, INPUT_PORTS_NAME(ports), init, ROM_NAME(name), nullptr, flags };

POCKETC_RECORD(pc1245, "0", "Pocket Computer 1245", "1982", "Sharp", pc1250_machine_config, pc1251,
               pc1251_driver_init, GAME_NOT_WORKING | GAME_NO_SOUND)
POCKETC_RECORD(pc1250, "0", "Pocket Computer 1250", "1982", "Sharp", pc1250_machine_config, pc1251,
               pc1251_driver_init, GAME_NO_SOUND)
POCKETC_RECORD(pc1251, "pc1250", "Pocket Computer 1251", "1982", "Sharp", pc1251_machine_config, pc1251,
               pc1251_driver_init, GAME_NO_SOUND)
POCKETC_RECORD(pc1255, "pc1250", "Pocket Computer 1255", "1982", "Sharp", pc1255_machine_config, pc1251,
               pc1251_driver_init, GAME_NO_SOUND)
POCKETC_RECORD(trs80pc3, "pc1250", "TRS-80 Pocket Computer PC-3", "1983", "Tandy Radio Shack",
               pc1251_machine_config, pc1251, pc1251_driver_init, GAME_NO_SOUND)
POCKETC_RECORD(pc1260, "0", "Pocket Computer 1260", "1982", "Sharp", pc1260_machine_config, pc1251,
               pc1251_driver_init, GAME_NOT_WORKING | GAME_NO_SOUND)
POCKETC_RECORD(pc1261, "pc1260", "Pocket Computer 1261/1262", "1982", "Sharp", pc1261_machine_config, pc1251,
               pc1251_driver_init, GAME_NOT_WORKING | GAME_NO_SOUND)
POCKETC_RECORD(pc1350, "0", "Pocket Computer 1350", "1984", "Sharp", pc1350_machine_config, pc1350, nullptr,
               GAME_NO_SOUND)
POCKETC_RECORD(pc1401, "0", "Pocket Computer 1401", "1983", "Sharp", pc1401_machine_config, pc1401,
               pc1401_driver_init, GAME_NO_SOUND)
POCKETC_RECORD(pc1402, "pc1401", "Pocket Computer 1402", "1984", "Sharp", pc1402_machine_config, pc1401,
               pc1401_driver_init, GAME_NO_SOUND)
POCKETC_RECORD(pc1403, "0", "Pocket Computer 1403", "1986", "Sharp", pc1403_machine_config, pc1403,
               pc1403_driver_init, GAME_NOT_WORKING | GAME_NO_SOUND)
POCKETC_RECORD(pc1403h, "pc1403", "Pocket Computer 1403H", "198?", "Sharp", pc1403h_machine_config, pc1403,
               pc1403_driver_init, GAME_NOT_WORKING | GAME_NO_SOUND)
