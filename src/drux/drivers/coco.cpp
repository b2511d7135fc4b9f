// coco.cpp - the Color Computer family, the Dragons and the CP400: system
// records, machine configurations, address maps, input ports and ROM sets.
// The machine logic is in src/drux/machine/coco.cpp.
//
//   0000-FEFF  sixteen 4 KB banks driven by the SAM (CoCo 3: eight 8 KB
//              banks and FE00-FEFF)
//   FF00 PIA 0 (keyboard, sync)   FF20 PIA 1 (DAC, cassette, sense)
//   FF40-FF7F  the cartridge board   FFC0-FFDF the SAM   FFF0 vectors
#include "drux/drivers/coco.h"

#include "drux/devices/bitbngr.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/coco_fdc.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/printer.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/coco_cas.h"
#include "drux/formats/coco_dsk.h"
#include "drux/formats/wavfile.h"
#include "drux/machine/6551acia.h"
#include "drux/machine/coco_cart.h"
#include "drux/machine/coco3_gime.h"
#include "drux/machine/coco_snap.h"
#include "drux/devices/coco_vhd.h"
#include "drux/machine/dgnalpha.h"
#include "drux/machine/sam6883.h"
#include "drux/video/coco3.h"
#include "drux/video/m6847.h"
#include "emu/cpu/hd6309/hd6309.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/memory.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

namespace {

/* ----- video ----- */

uint32_t coco_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Draws the "screen" device of the CoCo 1, CoCo 2 and Dragon configurations, where COCO_SCREEN
	// installs it. The VDG model does the drawing within the clip rectangle and its result is
	// handed back to the screen code. The VDG is taken from the driver state and not looked up by
	// tag, so the state's mc6847 pointer has to be set before the first frame. The CoCo 3 names
	// coco3_video_update for its two screens and does not come through here.
	return uint32_t(m6847_video_update(coco_get_state(screen->machine)->mc6847, bitmap, cliprect));
}

// The initialiser is positional: nine unconnected callbacks come first, and the last two slots
// carry field sync and horizontal sync to the machine code. A callback put one slot off would
// still compile and be driven by another signal. Video data and mode pins do not travel through
// this table; the COCO_VDG macro sets them with its line fetch and pins entries, coco_video_line
// and coco_video_pins.
const m6847_interface coco_vdg_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                    DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                    DEVCB_LINE(coco_vdg_fs_w), DEVCB_LINE(coco_vdg_hs_w) };
// Differs from the table above in its last slot: horizontal sync goes to coco3_hs_w, while field
// sync keeps the shared handler. COCO3_VDG pairs this table with the frame start and scanline
// hooks, so a CoCo 3 built with the plain table would lose its own line handling. The PAL
// configuration removes the "mc6847" device and adds it again through the same macro, and so keeps
// these callbacks.
const m6847_interface coco3_vdg_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                     DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                     DEVCB_LINE(coco_vdg_fs_w), DEVCB_LINE(coco3_hs_w) };

/* ----- machine starts ----- */

void coco_sam_writer(running_machine *machine, uint16_t value, uint16_t mask)
{
	// Adapter for the snapshot code, which gets this function as a pointer from set_kind and calls
	// it with a SAM value and the mask that goes with it. The SAM is found through the driver
	// state on each call, so no device pointer is kept between machines. Both interface tables
	// below are registered under the tag "sam", so one writer serves the CoCo 1/2, the Dragons and
	// the CoCo 3.
	sam_set_state(coco_get_state(machine)->sam, value, mask);
}

// Records what sets one model apart from another where they share machine code. All seven start
// functions call it first, so the fields are in place before any of the common start code runs.
// The arguments are plain ints in a fixed order, and a swapped pair would compile without
// complaint: the Dragon 64 passes COCO_SENSE_COCO1, 1, 0, meaning its RAM sense kind, ROM switch
// on, and no 2B marker. A new model needs its own start function, or it inherits the values of the
// configuration it includes.
void set_kind(running_machine *machine, int sense, int rom_switch, int coco2b)
{
	// The state must exist by now. It is allocated through the driver data entry in
	// coco_common_config, which every configuration in this file includes directly or through
	// another one.
	coco_state *s = coco_get_state(machine);
	// Follows the sensing scheme and not the product name. The CoCo 1, Dragon 64 and Dragon Alpha
	// share COCO_SENSE_COCO1; the CoCo 2, 2B and 3 share COCO_SENSE_COCO2; the Dragon 32 alone has
	// a value of its own. Code that tests this field therefore cannot use it to tell a Dragon from
	// a CoCo.
	s->ram_sense = sense;
	// Set to 1 by start_dragon64 and to 0 by the other six. The ROM sets that run with it,
	// dragon64 and tanodr64, hold two 16 KB images, one at region offset 0x0000 and one at 0x8000.
	// A second image alone does not imply the switch: the Dragon Alpha also loads one at 0x8000
	// and passes 0.
	s->rom_switch = rom_switch;
	// Set to 1 for the CoCo 2B and 0 elsewhere, the CoCo 3 included, even though the CoCo 3 uses a
	// T1 type of VDG too. It marks the 2B itself and not the VDG family.
	s->coco2b_intext = coco2b;
	// The writer is registered with the snapshot code without a machine argument, so it is not
	// tied to this machine's state. Each start registers it again, which is harmless because the
	// function is the same for all models and finds its SAM through the machine it is given.
	coco_snapshot_set_sam_writer(coco_sam_writer);
}

// The default start, named by coco_common_config. A configuration that includes the common one
// without naming a start of its own gets this one, as coco_config and cocoe_config do; the CP400
// record uses coco_config and so starts here too. A new model that forgets its own entry would
// quietly be sensed as a CoCo 1.
void start_coco(running_machine *machine)
{
	set_kind(machine, COCO_SENSE_COCO1, 0, 0);
	coco_machine_start(machine);
}

// Named by coco2_config. It differs from start_coco in two ways: the sense kind, and the machine
// start it ends with, coco2_machine_start. Changing one without the other would leave a machine
// that is half CoCo 1.
void start_coco2(running_machine *machine)
{
	set_kind(machine, COCO_SENSE_COCO2, 0, 0);
	coco2_machine_start(machine);
}

// The same as start_coco2 but for the last argument. The flag goes with a second change in
// coco2b_config, which removes the inherited "mc6847" device and adds a T1 variant in its place.
// The 2B needs both: the flag marks the model for the machine code, and the device swap changes
// the chip that draws.
void start_coco2b(running_machine *machine)
{
	set_kind(machine, COCO_SENSE_COCO2, 0, 1);
	coco2_machine_start(machine);
}

// Named by dragon32_config, which builds on coco_common_config and not on coco_config. The Dragon
// 32 therefore gets a printer where the CoCo has the bitbanger, and has no quickload device. It
// also keeps coco_map from the common configuration, since it names no map of its own.
void start_dragon32(running_machine *machine)
{
	set_kind(machine, COCO_SENSE_DRAGON32, 0, 0);
	// The three Dragon starts end in this same call, so what tells the models apart on this path
	// is what set_kind has just stored. Moving the call ahead of set_kind would run the start code
	// before those fields hold this model's values.
	dragon_machine_start(machine);
}

// Serves three systems: dragon64_config names it, and d64plus_config and tanodr64_config include
// that configuration without replacing the start. The Plus changes the map and the default RAM
// size, the Tano the screen's refresh period; neither touches the start. An edit here therefore
// reaches all three, while the Dragon Alpha, which also includes dragon64_config, has its own.
void start_dragon64(running_machine *machine)
{
	// The Dragon 64 does not take the Dragon 32's sense value; it is sensed like a CoCo 1. The 1
	// that follows turns on the ROM switch, the one difference between this call and the Dragon
	// Alpha's.
	set_kind(machine, COCO_SENSE_COCO1, 1, 0);
	dragon_machine_start(machine);
}

// dgnalpha_config includes dragon64_config and would otherwise inherit start_dragon64, and with it
// a ROM switch of 1. This start exists to put that field at 0 while keeping the sense kind and the
// shared Dragon start. The Alpha's third PIA and the devices of dgnalpha_extras_config come from
// the configuration and need no call here.
void start_dgnalpha(running_machine *machine)
{
	set_kind(machine, COCO_SENSE_COCO1, 0, 0);
	dragon_machine_start(machine);
}

// Serves coco3_config and the PAL and HD6309 configurations built on it; these change the refresh
// rate and VDG variant, or the CPU, and leave the start alone. The CoCo 3 is sensed like a CoCo 2.
// Its reset is a separate function, coco3_machine_reset, so work that must be repeated on each
// reset belongs there and not here.
void start_coco3(running_machine *machine)
{
	set_kind(machine, COCO_SENSE_COCO2, 0, 0);
	// Calls the common start directly, with the bitbanger printer routine as the output function,
	// where the CoCo 1 and 2 go through starts of their own. The "bitbanger" device this output
	// relies on is added in coco3_config, because the common configuration does not have it.
	coco_machine_start_common(machine, coco_bitbanger_printer_out);
	// The GIME and then the video are started after the common part. Keep this order when adding a
	// step: one that needs the common state belongs after the call above, and one that needs the
	// GIME belongs after this line.
	coco3_gime_start(machine);
	coco3_video_start(machine);
}

/* ----- the SAM and the PIAs of the CoCo 1/2 and Dragons ----- */

const sam6883_interface coco_sam_intf = { nullptr, coco_sam_page_one, coco_sam_mpu_rate, coco_sam_memory_size,
	                                      coco_sam_map_type };
// Nearly the mirror image of the table above. The CoCo 3 takes the video base callback and leaves
// page one and memory size null, since its banks are set through the MMU registers at FFA0-FFAF;
// the CPU rate callback is the same function in both. The slots are positional, so the nulls must
// stay where they are. coco3_config removes the inherited "sam" and adds this one under the same
// tag, which lets the FFC0-FFDF map entry and the state's SAM lookup work unchanged.
const sam6883_interface coco3_sam_intf = { coco3_sam_video_base, nullptr, coco_sam_mpu_rate, nullptr,
	                                       coco3_sam_map_type };

// The list has no count, so the nullptr at the end is what stops a walk over it; a new format goes
// in before that entry. WAV files and the CoCo's own CAS format are accepted, and since the
// cassette sits in coco_common_config the list holds for the Dragons and the CoCo 3 as well.
const cassette_format *const coco_cassette_formats[] = { &wavfile_format, &coco_cas_format, nullptr };

// The tape starts stopped, with the motor off and the speaker muted, so the "wave" sound device,
// though routed to the speaker, adds nothing until that state changes. The cast is required: ORing
// the enum's flags gives an int, which C++ does not turn back into the enum by itself.
const cassette_config coco_cassette_config = { coco_cassette_formats, nullptr,
	                                           cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED |
	                                                          CASSETTE_SPEAKER_MUTED) };

// One description serves the four drives floppy0 to floppy3. They belong to coco_common_config, so
// each system in this file has them, whether or not the cartridge in its slot is a disk
// controller. None of the five line callbacks is connected, so the drives report no line changes
// through this table. The image formats come from floppyoptions_coco, and adding a disk format
// means extending that list and not this table.
const floppy_config coco_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                       FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_coco, 0 };

// Used by coco_config and coco3_config, and so by each CoCo and the CP400. The Dragons include the
// common configuration directly, get no bitbanger, and have a "printer" device instead. The filter
// function comes first and the timing numbers after it by position, so they cannot be reordered.
const bitbanger_config coco_bitbanger_config = { coco_bitbanger_filter, 0.1, 0.2, 2, 10, 0 };

} // namespace

/* ----- address maps ----- */

// clang-format off
#define COCO_BANKS \
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1") \
	AM_RANGE(0x1000, 0x1fff) AM_READWRITE_BANK("bank2") \
	AM_RANGE(0x2000, 0x2fff) AM_READWRITE_BANK("bank3") \
	AM_RANGE(0x3000, 0x3fff) AM_READWRITE_BANK("bank4") \
	AM_RANGE(0x4000, 0x4fff) AM_READWRITE_BANK("bank5") \
	AM_RANGE(0x5000, 0x5fff) AM_READWRITE_BANK("bank6") \
	AM_RANGE(0x6000, 0x6fff) AM_READWRITE_BANK("bank7") \
	AM_RANGE(0x7000, 0x7fff) AM_READWRITE_BANK("bank8") \
	AM_RANGE(0x8000, 0x8fff) AM_READWRITE_BANK("bank9") \
	AM_RANGE(0x9000, 0x9fff) AM_READWRITE_BANK("bank10") \
	AM_RANGE(0xa000, 0xafff) AM_READWRITE_BANK("bank11") \
	AM_RANGE(0xb000, 0xbfff) AM_READWRITE_BANK("bank12") \
	AM_RANGE(0xc000, 0xcfff) AM_READWRITE_BANK("bank13") \
	AM_RANGE(0xd000, 0xdfff) AM_READWRITE_BANK("bank14") \
	AM_RANGE(0xe000, 0xefff) AM_READWRITE_BANK("bank15") \
	AM_RANGE(0xf000, 0xfeff) AM_READWRITE_BANK("bank16")

// The entries above FF40 that the CoCo 1/2 and the Dragon 32, 64 and 64 Plus share. The three maps
// that use it pass an empty argument and list their PIAs themselves. The SAM entry is write only.
// The vectors are fixed ROM and do not follow the bank switching: FFFE reads region offset 3FFE,
// the end of the first 16 KB, which is bas10.rom on the first CoCo and d32.rom on the Dragon 32.
// The Dragon Alpha and CoCo 3 maps spell these entries out, because their vectors come from a
// handler and from offset 7FF0.
#define COCO_TOP(pia0) \
	pia0 \
	AM_RANGE(0xff40, 0xff7f) AM_DEVREADWRITE("coco_cartslot", coco_cartridge_r, coco_cartridge_w) \
	AM_RANGE(0xff90, 0xffbf) AM_NOP \
	AM_RANGE(0xffc0, 0xffdf) AM_DEVWRITE("sam", sam6883_w) \
	AM_RANGE(0xfff0, 0xffff) AM_ROM AM_REGION("maincpu", 0x3ff0)

// Also the Dragon 32's map, inherited from coco_common_config, so a change here affects it as well
// as the CoCo 1 and 2. PIA 1 reads go straight to the chip, but writes pass through coco_pia_1_w;
// pointing them at pia6821_w for symmetry would bypass that hook. PIA 0 fills FF00-FF1F here,
// while the Dragon 64 maps split that range to fit the ACIA at FF04-FF07: with a mirror mask of
// 0x18, FF0C is the ACIA's first register again. The sixteenth bank stops at FEFF to leave room
// for these registers.
static ADDRESS_MAP_START(coco_map, ADDRESS_SPACE_PROGRAM, 8)
	COCO_BANKS
	AM_RANGE(0xff00, 0xff1f) AM_DEVREADWRITE("pia_0", pia6821_r, pia6821_w)
	AM_RANGE(0xff20, 0xff3f) AM_DEVREADWRITE("pia_1", pia6821_r, coco_pia_1_w)
	AM_RANGE(0xffe0, 0xffef) AM_NOP
	COCO_TOP()
ADDRESS_MAP_END

static ADDRESS_MAP_START(dragon64_map, ADDRESS_SPACE_PROGRAM, 8)
	COCO_BANKS
	AM_RANGE(0xff00, 0xff03) AM_MIRROR(0x18) AM_DEVREADWRITE("pia_0", pia6821_r, pia6821_w)
	AM_RANGE(0xff04, 0xff07) AM_MIRROR(0x18) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xff20, 0xff3f) AM_DEVREADWRITE("pia_1", pia6821_r, coco_pia_1_w)
	AM_RANGE(0xffe0, 0xffef) AM_NOP
	COCO_TOP()
ADDRESS_MAP_END

static ADDRESS_MAP_START(d64plus_map, ADDRESS_SPACE_PROGRAM, 8)
	COCO_BANKS
	AM_RANGE(0xff00, 0xff03) AM_MIRROR(0x18) AM_DEVREADWRITE("pia_0", pia6821_r, pia6821_w)
	AM_RANGE(0xff04, 0xff07) AM_MIRROR(0x18) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xff20, 0xff3f) AM_DEVREADWRITE("pia_1", pia6821_r, coco_pia_1_w)
	AM_RANGE(0xffe0, 0xffe1) AM_NOP
	AM_RANGE(0xffe2, 0xffe2) AM_READWRITE(dgnplus_reg_r, dgnplus_reg_w)
	AM_RANGE(0xffe3, 0xffef) AM_NOP
	COCO_TOP()
ADDRESS_MAP_END

static ADDRESS_MAP_START(dgnalpha_map, ADDRESS_SPACE_PROGRAM, 8)
	COCO_BANKS
	AM_RANGE(0xff00, 0xff03) AM_DEVREADWRITE("pia_0", pia6821_r, pia6821_w)
	AM_RANGE(0xff04, 0xff07) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xff20, 0xff23) AM_DEVREADWRITE("pia_1", pia6821_r, coco_pia_1_w)
	AM_RANGE(0xff24, 0xff27) AM_DEVREADWRITE("pia_2", pia6821_r, pia6821_w)
	DGNALPHA_MAP_ENTRIES
	AM_RANGE(0xff40, 0xff7f) AM_DEVREADWRITE("coco_cartslot", coco_cartridge_r, coco_cartridge_w)
	AM_RANGE(0xff90, 0xffbf) AM_NOP
	AM_RANGE(0xffc0, 0xffdf) AM_DEVWRITE("sam", sam6883_w)
	AM_RANGE(0xffe0, 0xffef) AM_NOP
	AM_RANGE(0xfff0, 0xffff) AM_READ(dgnalpha_mapped_irq_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(coco3_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x2000, 0x3fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x4000, 0x5fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x6000, 0x7fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x8000, 0x9fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xa000, 0xbfff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0xc000, 0xdfff) AM_READWRITE_BANK("bank7")
	AM_RANGE(0xe000, 0xfdff) AM_READWRITE_BANK("bank8")
	AM_RANGE(0xfe00, 0xfeff) AM_READWRITE_BANK("bank9")
	AM_RANGE(0xff00, 0xff1f) AM_DEVREADWRITE("pia_0", pia6821_r, pia6821_w)
	AM_RANGE(0xff20, 0xff3f) AM_DEVREADWRITE("pia_1", pia6821_r, coco_pia_1_w)
	AM_RANGE(0xff40, 0xff7f) AM_DEVREADWRITE("coco_cartslot", coco_cartridge_r, coco_cartridge_w)
	AM_RANGE(0xff80, 0xff85) AM_DEVREADWRITE("vhd", coco_vhd_io_r, coco_vhd_io_w)
	AM_RANGE(0xff90, 0xff9f) AM_READWRITE(coco3_gime_r, coco3_gime_w)
	AM_RANGE(0xffa0, 0xffaf) AM_READWRITE(coco3_mmu_r, coco3_mmu_w)
	AM_RANGE(0xffb0, 0xffbf) AM_READ_BANK("bank10") AM_WRITE(coco3_palette_w)
	AM_RANGE(0xffc0, 0xffdf) AM_DEVWRITE("sam", sam6883_w)
	AM_RANGE(0xffe0, 0xffef) AM_NOP
	AM_RANGE(0xfff0, 0xffff) AM_ROM AM_REGION("maincpu", 0x7ff0)
ADDRESS_MAP_END

#undef COCO_BANKS
#undef COCO_TOP

/* ----- input ports ----- */

#define CKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__ \
	PORT_CHANGED(coco_keyboard_changed, nullptr)
#define CNONE(mask) PORT_BIT(mask, mask, UNUSED)

#define COCO_ROW_LETTERS1(tag) \
	PORT_START(tag) \
	CKEY(0x01, "@", ASTERISK) CKEY(0x02, "A", A) CKEY(0x04, "B", B) CKEY(0x08, "C", C) \
	CKEY(0x10, "D", D) CKEY(0x20, "E", E) CKEY(0x40, "F", F) CKEY(0x80, "G", G)
#define COCO_ROW_LETTERS2(tag) \
	PORT_START(tag) \
	CKEY(0x01, "H", H) CKEY(0x02, "I", I) CKEY(0x04, "J", J) CKEY(0x08, "K", K) \
	CKEY(0x10, "L", L) CKEY(0x20, "M", M) CKEY(0x40, "N", N) CKEY(0x80, "O", O)
#define COCO_ROW_LETTERS3(tag) \
	PORT_START(tag) \
	CKEY(0x01, "P", P) CKEY(0x02, "Q", Q) CKEY(0x04, "R", R) CKEY(0x08, "S", S) \
	CKEY(0x10, "T", T) CKEY(0x20, "U", U) CKEY(0x40, "V", V) CKEY(0x80, "W", W)
#define COCO_ROW_ARROWS(tag) \
	PORT_START(tag) \
	CKEY(0x01, "X", X) CKEY(0x02, "Y", Y) CKEY(0x04, "Z", Z) CKEY(0x08, "UP", UP) \
	CKEY(0x10, "DOWN", DOWN) CKEY(0x20, "LEFT", LEFT, PORT_CODE(KEYCODE(ITEM_ID_BACKSPACE))) \
	CKEY(0x40, "RIGHT", RIGHT) CKEY(0x80, "SPACE", SPACE)
#define COCO_ROW_DIGITS(tag) \
	PORT_START(tag) \
	CKEY(0x01, "0", 0) CKEY(0x02, "1 !", 1) CKEY(0x04, "2 \"", 2) CKEY(0x08, "3 #", 3) \
	CKEY(0x10, "4 $", 4) CKEY(0x20, "5 %", 5) CKEY(0x40, "6 &", 6) CKEY(0x80, "7 '", 7)
#define COCO_ROW_PUNCT(tag, minus) \
	PORT_START(tag) \
	CKEY(0x01, "8 (", 8) CKEY(0x02, "9 )", 9) CKEY(0x04, ": *", COLON) CKEY(0x08, "; +", QUOTE) \
	CKEY(0x10, ", <", COMMA) CKEY(0x20, minus, MINUS) CKEY(0x40, ". >", STOP) CKEY(0x80, "/ ?", SLASH)

#define COCO_CONTROLLERS \
	PORT_START("joystick_rx") \
	PORT_BIT(0xff, 0x80, AD_STICK_X) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(100) PORT_KEYDELTA(10) PORT_PLAYER(1) \
	PORT_CATEGORY(11) PORT_CODE_DEC(KEYCODE(ITEM_ID_4_PAD)) PORT_CODE_INC(KEYCODE(ITEM_ID_6_PAD)) \
	PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("joystick_ry") \
	PORT_BIT(0xff, 0x80, AD_STICK_Y) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(100) PORT_KEYDELTA(10) PORT_PLAYER(1) \
	PORT_CATEGORY(11) PORT_CODE_DEC(KEYCODE(ITEM_ID_8_PAD)) PORT_CODE_INC(KEYCODE(ITEM_ID_2_PAD)) \
	PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("joystick_lx") \
	PORT_BIT(0xff, 0x80, AD_STICK_X) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(100) PORT_KEYDELTA(10) PORT_PLAYER(2) \
	PORT_CATEGORY(21) PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("joystick_ly") \
	PORT_BIT(0xff, 0x80, AD_STICK_Y) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(100) PORT_KEYDELTA(10) PORT_PLAYER(2) \
	PORT_CATEGORY(21) PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("rat_mouse_rx") \
	PORT_BIT(0x03, 0x00, MOUSE_X) PORT_NAME("Rat Mouse X (Right Port)") PORT_SENSITIVITY(100) PORT_KEYDELTA(1) \
	PORT_CATEGORY(12) PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("rat_mouse_ry") \
	PORT_BIT(0x03, 0x00, MOUSE_Y) PORT_NAME("Rat Mouse Y (Right Port)") PORT_SENSITIVITY(100) PORT_KEYDELTA(1) \
	PORT_CATEGORY(12) PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("rat_mouse_lx") \
	PORT_BIT(0x03, 0x00, MOUSE_X) PORT_NAME("Rat Mouse X (Left Port)") PORT_SENSITIVITY(100) PORT_KEYDELTA(1) \
	PORT_CATEGORY(22) PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("rat_mouse_ly") \
	PORT_BIT(0x03, 0x00, MOUSE_Y) PORT_NAME("Rat Mouse Y (Left Port)") PORT_SENSITIVITY(100) PORT_KEYDELTA(1) \
	PORT_CATEGORY(22) PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("rat_mouse_buttons") \
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Rat Mouse Button 1 (Right Port)") PORT_CATEGORY(12) \
	PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_BIT(0x02, 0x00, BUTTON1) PORT_NAME("Rat Mouse Button 1 (Left Port)") PORT_CATEGORY(22) \
	PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_BIT(0x04, 0x00, BUTTON2) PORT_NAME("Rat Mouse Button 2 (Right Port)") PORT_CATEGORY(12) \
	PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_BIT(0x08, 0x00, BUTTON2) PORT_NAME("Rat Mouse Button 2 (Left Port)") PORT_CATEGORY(22) \
	PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("dclg_rx") \
	PORT_BIT(0x1ff, 0x10a, LIGHTGUN_X) PORT_NAME("Lightgun X (Right Port)") PORT_MINMAX(116, 416) \
	PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_CROSSHAIR(X, 1.0, 0.0, 0) \
	PORT_CATEGORY(13) PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("dclg_ry") \
	PORT_BIT(0xff, 0x79, LIGHTGUN_Y) PORT_NAME("Lightgun Y (Right Port)") PORT_MINMAX(0, 242) \
	PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_CROSSHAIR(Y, 1.0, 0.0, 0) \
	PORT_CATEGORY(13) PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("dclg_lx") \
	PORT_BIT(0x1ff, 0x10a, LIGHTGUN_X) PORT_NAME("Lightgun X (Left Port)") PORT_MINMAX(116, 416) \
	PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_CROSSHAIR(X, 1.0, 0.0, 0) \
	PORT_CATEGORY(23) PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("dclg_ly") \
	PORT_BIT(0xff, 0x79, LIGHTGUN_Y) PORT_NAME("Lightgun Y (Left Port)") PORT_MINMAX(0, 242) \
	PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_CROSSHAIR(Y, 1.0, 0.0, 0) \
	PORT_CATEGORY(23) PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("dclg_triggers") \
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Lightgun Trigger (Right Port)") PORT_CATEGORY(13) \
	PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_BIT(0x02, 0x00, BUTTON1) PORT_NAME("Lightgun Trigger (Left Port)") PORT_CATEGORY(23) \
	PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_START("ctrl_sel") \
	PORT_CATEGORY_CLASS(0x0f, 0x01, "Right Controller Port (P1)") \
	PORT_CATEGORY_ITEM(0x00, "Unconnected", 10) \
	PORT_CATEGORY_ITEM(0x01, "Joystick", 11) \
	PORT_CATEGORY_ITEM(0x02, "The Rat Graphics Mouse", 12) PORT_CONDITION("ctrl_sel", 0xf0, COND_NOTEQUALS, 0x20) \
	PORT_CATEGORY_ITEM(0x03, "Diecom Light Gun Adaptor", 13) PORT_CONDITION("ctrl_sel", 0xf0, COND_NOTEQUALS, 0x30) \
	PORT_CHANGED(coco_ctrl_sel_changed, nullptr) \
	PORT_CATEGORY_CLASS(0xf0, 0x10, "Left Controller Port (P2)") \
	PORT_CATEGORY_ITEM(0x00, "Unconnected", 20) \
	PORT_CATEGORY_ITEM(0x10, "Joystick", 21) \
	PORT_CATEGORY_ITEM(0x20, "The Rat Graphics Mouse", 22) PORT_CONDITION("ctrl_sel", 0x0f, COND_NOTEQUALS, 0x02) \
	PORT_CATEGORY_ITEM(0x30, "Diecom Light Gun Adaptor", 23) PORT_CONDITION("ctrl_sel", 0x0f, COND_NOTEQUALS, 0x03) \
	PORT_CHANGED(coco_ctrl_sel_changed, nullptr) \
	PORT_START("hires_intf") \
	PORT_CONFNAME(0x07, 0x00, "Hi-Res Joystick Interfaces") \
	PORT_CONFSETTING(0x00, "None") \
	PORT_CONFSETTING(0x01, "Hi-Res in Right Port") PORT_CONDITION("ctrl_sel", 0x0f, COND_EQUALS, 0x01) \
	PORT_CONFSETTING(0x02, "Hi-Res CoCoMax 3 Style in Right Port") PORT_CONDITION("ctrl_sel", 0x0f, COND_EQUALS, 0x01) \
	PORT_CONFSETTING(0x03, "Hi-Res in Left Port") PORT_CONDITION("ctrl_sel", 0xf0, COND_EQUALS, 0x10) \
	PORT_CONFSETTING(0x04, "Hi-Res CoCoMax 3 Style in Left Port") PORT_CONDITION("ctrl_sel", 0xf0, COND_EQUALS, 0x10) \
	PORT_START("CARTAUTO") \
	PORT_CONFNAME(0x01, 0x01, "Cart Auto-Start") \
	PORT_CONFSETTING(0x00, DEF_STR(Off)) \
	PORT_CONFSETTING(0x01, DEF_STR(On))

#define COCO_BUTTONS \
	PORT_START("joystick_buttons") \
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Right Button") PORT_CODE(KEYCODE(ITEM_ID_0_PAD)) PORT_PLAYER(1) \
	PORT_CATEGORY(11) PORT_CHANGED(coco_keyboard_changed, nullptr) \
	PORT_BIT(0x02, 0x00, BUTTON1) PORT_NAME("Left Button") PORT_CODE(KEYCODE(ITEM_ID_DEL_PAD)) PORT_PLAYER(2) \
	PORT_CATEGORY(21) PORT_CHANGED(coco_keyboard_changed, nullptr)

INPUT_PORTS_START(coco)
	COCO_ROW_LETTERS1("row0")
	COCO_ROW_LETTERS2("row1")
	COCO_ROW_LETTERS3("row2")
	COCO_ROW_ARROWS("row3")
	COCO_ROW_DIGITS("row4")
	COCO_ROW_PUNCT("row5", "- =")
	PORT_START("row6")
	CKEY(0x01, "ENTER", ENTER) CKEY(0x02, "CLEAR", HOME) CKEY(0x04, "BREAK", END, PORT_CODE(KEYCODE(ITEM_ID_ESC)))
	CNONE(0x78) CKEY(0x80, "SHIFT", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)))
	COCO_BUTTONS
	COCO_CONTROLLERS
	PORT_INCLUDE(m6847_artifacting)
	COCO_RTC_PORT
INPUT_PORTS_END

INPUT_PORTS_START(coco3)
	COCO_ROW_LETTERS1("row0")
	COCO_ROW_LETTERS2("row1")
	COCO_ROW_LETTERS3("row2")
	COCO_ROW_ARROWS("row3")
	COCO_ROW_DIGITS("row4")
	COCO_ROW_PUNCT("row5", "- = _")
	PORT_START("row6")
	CKEY(0x01, "ENTER", ENTER) CKEY(0x02, "CLEAR", HOME) CKEY(0x04, "BREAK", END, PORT_CODE(KEYCODE(ITEM_ID_ESC)))
	CKEY(0x08, "ALT", LALT) CKEY(0x10, "CTRL", LCONTROL) CKEY(0x20, "F1", F1) CKEY(0x40, "F2", F2)
	CKEY(0x80, "SHIFT", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)))
	PORT_START("joystick_buttons")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Right Button 1") PORT_CODE(KEYCODE(ITEM_ID_0_PAD)) PORT_PLAYER(1)
	PORT_CATEGORY(11) PORT_CHANGED(coco_keyboard_changed, nullptr)
	PORT_BIT(0x02, 0x00, BUTTON1) PORT_NAME("Left Button 1") PORT_CODE(KEYCODE(ITEM_ID_DEL_PAD)) PORT_PLAYER(2)
	PORT_CATEGORY(21) PORT_CHANGED(coco_keyboard_changed, nullptr)
	PORT_BIT(0x04, 0x00, BUTTON2) PORT_NAME("Right Button 2") PORT_PLAYER(1)
	PORT_CATEGORY(11) PORT_CHANGED(coco_keyboard_changed, nullptr)
	PORT_BIT(0x08, 0x00, BUTTON2) PORT_NAME("Left Button 2") PORT_PLAYER(2)
	PORT_CATEGORY(21) PORT_CHANGED(coco_keyboard_changed, nullptr)
	COCO_CONTROLLERS
	PORT_INCLUDE(m6847_artifacting)
	COCO_RTC_PORT
INPUT_PORTS_END

INPUT_PORTS_START(dragon)
	COCO_ROW_DIGITS("row0")
	COCO_ROW_PUNCT("row1", "- =")
	COCO_ROW_LETTERS1("row2")
	COCO_ROW_LETTERS2("row3")
	COCO_ROW_LETTERS3("row4")
	COCO_ROW_ARROWS("row5")
	PORT_START("row6")
	CKEY(0x01, "ENTER", ENTER) CKEY(0x02, "CLEAR", HOME) CKEY(0x04, "BREAK", END, PORT_CODE(KEYCODE(ITEM_ID_ESC)))
	CNONE(0x78) CKEY(0x80, "SHIFT", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)))
	COCO_BUTTONS
	COCO_CONTROLLERS
	PORT_INCLUDE(m6847_artifacting)
INPUT_PORTS_END
// clang-format on

#undef CKEY
#undef CNONE
#undef COCO_ROW_LETTERS1
#undef COCO_ROW_LETTERS2
#undef COCO_ROW_LETTERS3
#undef COCO_ROW_ARROWS
#undef COCO_ROW_DIGITS
#undef COCO_ROW_PUNCT
#undef COCO_CONTROLLERS
#undef COCO_BUTTONS

/* ----- machine configurations ----- */

#define COCO_VDG(variant, divider) \
	MCONFIG_M6847_ADD("mc6847", coco_vdg_intf) \
	MCONFIG_M6847_VARIANT(variant) \
	MCONFIG_M6847_CPU_CLOCK_DIVIDER(divider) \
	MCONFIG_M6847_LINE_FETCH(coco_video_line) \
	MCONFIG_M6847_PINS(coco_video_pins)

#define COCO_SCREEN(period) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_PERIOD(period) \
	MCONFIG_SCREEN_VBLANK_TIME(0) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32) \
	MCONFIG_SCREEN_SIZE(320, 243) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 1, 239) \
	MCONFIG_VIDEO_UPDATE(coco_video_update)

// the CoCo 3's compatible engine: the chip model on the SAM's counter, with
// the graphics chip's frame and line hooks
#define COCO3_VDG(variant) \
	MCONFIG_M6847_ADD("mc6847", coco3_vdg_intf) \
	MCONFIG_M6847_VARIANT(variant) \
	MCONFIG_M6847_CPU_CLOCK_DIVIDER(4) \
	MCONFIG_M6847_LINE_FETCH(coco_video_line) \
	MCONFIG_M6847_PINS(coco_video_pins) \
	MCONFIG_M6847_FRAME_START(coco3_frame_start) \
	MCONFIG_M6847_SCANLINE_HOOK(coco3_scanline)

MCONFIG_START(coco_common_config)
	MCONFIG_DRIVER_DATA(coco_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m6809e_get_info, 3579544)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, coco_map)
	MCONFIG_MACHINE_START(start_coco)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG("cassette")
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_SNAPSHOT_ADD("snapshot", coco_snapshot_load, "pak", 0)
	MCONFIG_CASSETTE_ADD("cassette", coco_cassette_config)
	MCONFIG_DEVICE_ADD("pia_0", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(coco_pia_0_intf)
	MCONFIG_DEVICE_ADD("pia_1", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(coco_pia_1_intf)
	MCONFIG_SAM6883_ADD("sam", coco_sam_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", coco_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", coco_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", coco_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", coco_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(coco_config)
	MCONFIG_INCLUDE(coco_common_config)
	COCO_SCREEN(16666666666666666LL)
	COCO_VDG(M6847_VARIANT_NTSC, 4)
	MCONFIG_BITBANGER_ADD("bitbanger", coco_bitbanger_config)
	MCONFIG_QUICKLOAD_ADD("quickload", coco_quickload_load, "bin", 0.5)
	MCONFIG_COCO_CARTRIDGE_ADD("coco_cartslot", COCO_CARTRIDGE, coco_cart_line_w, coco_nmi_line_w, coco_halt_line_w)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("16K")
	MCONFIG_RAM_EXTRA_OPTIONS("4K,32K,64K")
MCONFIG_END

MCONFIG_START(cocoe_config)
	MCONFIG_INCLUDE(coco_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

MCONFIG_START(coco2_config)
	MCONFIG_INCLUDE(coco_config)
	MCONFIG_MACHINE_START(start_coco2)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(coco2b_config)
	MCONFIG_INCLUDE(coco2_config)
	MCONFIG_MACHINE_START(start_coco2b)
	MCONFIG_DEVICE_REMOVE("mc6847")
	COCO_VDG(M6847_VARIANT_T1_NTSC, 4)
MCONFIG_END

MCONFIG_START(coco3_config)
	MCONFIG_INCLUDE(coco_common_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, coco3_map)
	MCONFIG_MACHINE_START(start_coco3)
	MCONFIG_MACHINE_RESET(coco3_machine_reset)
	MCONFIG_DEVICE_REMOVE("sam")
	MCONFIG_SAM6883_GIME_ADD("sam", coco3_sam_intf)
	MCONFIG_SCREEN_ADD("composite", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666666666LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(640, 243)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 239)
	MCONFIG_SCREEN_ADD("rgb", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666666666LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(640, 243)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 239)
	MCONFIG_VIDEO_UPDATE(coco3_video_update)
	MCONFIG_DEFAULT_LAYOUT(layout_dualhsxs)
	COCO3_VDG(M6847_VARIANT_T1_ROW1_NTSC)
	MCONFIG_COCO_VHD_ADD("vhd")
	MCONFIG_BITBANGER_ADD("bitbanger", coco_bitbanger_config)
	MCONFIG_QUICKLOAD_ADD("quickload", coco_quickload_load, "bin", 0.5)
	MCONFIG_DEVICE_MODIFY("snapshot")
	MCONFIG_SNAPQUIK_CONFIG(coco3_snapshot_load, "pak", 0, 0)
	MCONFIG_COCO_CARTRIDGE_ADD("coco_cartslot", COCO_CARTRIDGE, coco3_cart_line_w, coco_nmi_line_w, coco_halt_line_w)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("512K")
	MCONFIG_RAM_EXTRA_OPTIONS("128K,2M,8M")
MCONFIG_END

MCONFIG_START(coco3p_config)
	MCONFIG_INCLUDE(coco3_config)
	MCONFIG_DEVICE_MODIFY("composite")
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_DEVICE_MODIFY("rgb")
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_DEVICE_REMOVE("mc6847")
	COCO3_VDG(M6847_VARIANT_T1_ROW1_PAL)
MCONFIG_END

MCONFIG_START(coco3h_config)
	MCONFIG_INCLUDE(coco3_config)
	MCONFIG_DEVICE_REMOVE("maincpu")
	MCONFIG_CPU_ADD("maincpu", hd6309_get_info, 894886)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, coco3_map)
MCONFIG_END

MCONFIG_START(dragon32_config)
	MCONFIG_INCLUDE(coco_common_config)
	MCONFIG_MACHINE_START(start_dragon32)
	COCO_SCREEN(20000000000000000LL)
	COCO_VDG(M6847_VARIANT_PAL, 0)
	MCONFIG_PRINTER_ADD("printer", nullptr)
	MCONFIG_COCO_CARTRIDGE_ADD("coco_cartslot", DRAGON_CARTRIDGE, coco_cart_line_w, coco_nmi_line_w, coco_halt_line_w)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("32K")
	MCONFIG_RAM_EXTRA_OPTIONS("64K")
MCONFIG_END

MCONFIG_START(dragon64_config)
	MCONFIG_INCLUDE(dragon32_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dragon64_map)
	MCONFIG_MACHINE_START(start_dragon64)
	MCONFIG_ACIA6551_ADD("acia")
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(d64plus_config)
	MCONFIG_INCLUDE(dragon64_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, d64plus_map)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
MCONFIG_END

MCONFIG_START(tanodr64_config)
	MCONFIG_INCLUDE(dragon64_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(16751854426150370LL)
MCONFIG_END

MCONFIG_START(dgnalpha_config)
	MCONFIG_INCLUDE(dragon64_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dgnalpha_map)
	MCONFIG_MACHINE_START(start_dgnalpha)
	MCONFIG_DEVICE_ADD("pia_2", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(dgnalpha_pia_2_intf)
	MCONFIG_INCLUDE(dgnalpha_extras_config)
MCONFIG_END

#undef COCO_VDG
#undef COCO_SCREEN
#undef COCO3_VDG

/* ----- ROM sets ----- */

// clang-format off
#define CART_ENTRY(size) ROM_REGION(size, "cart", ROMREGION_ERASE00) ROM_CART_LOAD("coco_cartslot:cart", 0, size, ROM_MIRROR | ROM_OPTIONAL)

ROM_START(coco)
	ROM_REGION(0x8000, "maincpu", 0)
	ROM_LOAD("bas10.rom", 0x2000, 0x2000, "")
	CART_ENTRY(0x4000)
ROM_END

ROM_START(cocoe)
	ROM_REGION(0x8000, "maincpu", 0)
	ROM_LOAD("bas11.rom", 0x2000, 0x2000, "")
	ROM_LOAD("extbas10.rom", 0x0000, 0x2000, "")
	CART_ENTRY(0x4000)
	ROM_LOAD_OPTIONAL("disk10.rom", 0x0000, 0x2000, "")
ROM_END

ROM_START(coco2)
	ROM_REGION(0x8000, "maincpu", 0)
	ROM_LOAD("bas12.rom", 0x2000, 0x2000, "")
	ROM_LOAD("extbas11.rom", 0x0000, 0x2000, "")
	CART_ENTRY(0x4000)
	ROM_LOAD_OPTIONAL("disk11.rom", 0x0000, 0x2000, "")
ROM_END

ROM_START(coco2b)
	ROM_REGION(0x8000, "maincpu", 0)
	ROM_LOAD("bas13.rom", 0x2000, 0x2000, "")
	ROM_LOAD("extbas11.rom", 0x0000, 0x2000, "")
	CART_ENTRY(0x4000)
	ROM_LOAD_OPTIONAL("disk11.rom", 0x0000, 0x2000, "")
ROM_END

#define COCO3_CART \
	CART_ENTRY(0x8000) \
	ROM_LOAD_OPTIONAL("disk11.rom", 0x0000, 0x2000, "") \
	ROM_RELOAD(0x2000, 0x2000) \
	ROM_RELOAD(0x4000, 0x2000) \
	ROM_RELOAD(0x6000, 0x2000)

ROM_START(coco3)
	ROM_REGION(0x8000, "maincpu", 0)
	ROM_LOAD("coco3.rom", 0x0000, 0x8000, "")
	COCO3_CART
ROM_END

ROM_START(coco3p)
	ROM_REGION(0x8000, "maincpu", 0)
	ROM_LOAD("coco3p.rom", 0x0000, 0x8000, "")
	COCO3_CART
ROM_END

#define rom_coco3h rom_coco3

ROM_START(dragon32)
	ROM_REGION(0xc000, "maincpu", 0)
	ROM_LOAD("d32.rom", 0x0000, 0x4000, "")
	CART_ENTRY(0x4000)
	ROM_LOAD_OPTIONAL("ddos10.rom", 0x0000, 0x2000, "")
ROM_END

ROM_START(dragon64)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("d64_1.rom", 0x0000, 0x4000, "")
	ROM_LOAD("d64_2.rom", 0x8000, 0x4000, "")
	CART_ENTRY(0x4000)
	ROM_LOAD_OPTIONAL("ddos10.rom", 0x0000, 0x2000, "")
ROM_END

#define rom_d64plus rom_dragon64

ROM_START(tanodr64)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("d64_1.rom", 0x0000, 0x4000, "")
	ROM_LOAD("d64_2.rom", 0x8000, 0x4000, "")
	CART_ENTRY(0x4000)
	ROM_LOAD_OPTIONAL("sdtandy.rom", 0x0000, 0x2000, "")
ROM_END

ROM_START(dgnalpha)
	ROM_REGION(0xc000, "maincpu", 0)
	ROM_LOAD("alpha_bt.rom", 0x2000, 0x2000, "")
	ROM_LOAD("alpha_ba.rom", 0x8000, 0x4000, "")
	CART_ENTRY(0x4000)
ROM_END

ROM_START(cp400)
	ROM_REGION(0x8000, "maincpu", 0)
	ROM_LOAD("cp400bas.rom", 0x0000, 0x4000, "")
	CART_ENTRY(0x4000)
	ROM_LOAD("cp400dsk.rom", 0x0000, 0x2000, "")
ROM_END
// clang-format on

#undef CART_ENTRY
#undef COCO3_CART

/* ----- system records ----- */

#define COCO_DRIVER(name, parent, description, year, maker, config, ports, flags)                                   \
	extern const game_driver driver_##name;                                                                        \
	const game_driver driver_##name = { "src/drux/drivers/coco.cpp", parent, #name, description, year, maker,     \
		                                config, INPUT_PORTS_NAME(ports), nullptr, ROM_NAME(name), nullptr, flags };

COCO_DRIVER(coco, "0", "Color Computer", "1980", "Tandy Radio Shack", coco_config, coco, 0)
COCO_DRIVER(cocoe, "coco", "Color Computer (Extended BASIC 1.0)", "1981", "Tandy Radio Shack", cocoe_config, coco, 0)
COCO_DRIVER(coco2, "coco", "Color Computer 2", "1983", "Tandy Radio Shack", coco2_config, coco, 0)
COCO_DRIVER(coco2b, "coco", "Color Computer 2B", "1985?", "Tandy Radio Shack", coco2b_config, coco, 0)
COCO_DRIVER(coco3, "coco", "Color Computer 3 (NTSC)", "1986", "Tandy Radio Shack", coco3_config, coco3, 0)
COCO_DRIVER(coco3p, "coco", "Color Computer 3 (PAL)", "1986", "Tandy Radio Shack", coco3p_config, coco3, 0)
COCO_DRIVER(coco3h, "coco", "Color Computer 3 (NTSC; HD6309)", "19??", "Tandy Radio Shack", coco3h_config, coco3,
            0x8000)
COCO_DRIVER(dragon32, "coco", "Dragon 32", "1982", "Dragon Data Ltd", dragon32_config, dragon, 0)
COCO_DRIVER(dragon64, "coco", "Dragon 64", "1983", "Dragon Data Ltd", dragon64_config, dragon, 0)
COCO_DRIVER(d64plus, "coco", "Dragon 64 Plus", "1983", "Dragon Data Ltd", d64plus_config, dragon, 0)
COCO_DRIVER(tanodr64, "coco", "Tano Dragon 64 (NTSC)", "1983", "Dragon Data Ltd / Tano Ltd", tanodr64_config, dragon,
            0)
COCO_DRIVER(dgnalpha, "coco", "Dragon Alpha Prototype", "1984", "Dragon Data Ltd", dgnalpha_config, dragon, 0)
COCO_DRIVER(cp400, "coco", "CP400", "1984", "Prologica", coco_config, coco, 0)

#undef COCO_DRIVER
