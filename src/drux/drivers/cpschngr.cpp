// cpschngr.cpp - the CPS Changer, the home form of the CPS board: the
// address maps, the input ports, the two machine configurations (YM2151 and
// MSM6295 with a Z80, or Q-Sound with a serial EEPROM), the ROM sets, the
// graphics ROM's reordering into packed pixels and the small I/O handlers.
//
//   000000-3FFFFF  program ROM          800100-80013F  CPS-A registers
//   800000         IN1                  800140-80017F  CPS-B registers
//   800018-80001F  IN0, DSWA-DSWC       800180, 800188 sound latches
//   800030         coin counters, lockouts   900000-92FFFF  graphics RAM
//   FF0000-FFFFFF  RAM                  F00000-F1FFFF  Q-Sound side (wofch)
//
// Its files:
//   video    src/drux/video/cpschngr.cpp (CPS-A, CPS-B, layers, sprites)
//   tests    tests/drux/drivers/test_cps.cpp
#include "drux/drivers/cpschngr.h"

#include "emu/audio/generic.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/coinctr.h"
#include "emu/machine/eeprom.h"
#include "emu/machine/generic.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/2151intf.h"
#include "emu/sound/okim6295.h"
#include "emu/sound/qsound.h"
#include "emu/video.h"

// Works on one 32-bit group at a time, in place, so it needs no second buffer. Bytes 80 80 00 01
// show the mapping: bit 7 is set in bytes 0 and 1, so nibble 0 becomes 3; bit 0 is set in byte 3,
// so nibble 7 becomes 8; the group is written back as 03 00 00 80. A second pass over the same
// data would not restore or keep it, so each region must go through here exactly once.
void cpschngr_gfx_decode(uint8_t *gfx, uint32_t length)
{
	// The test on i + 4 leaves a tail of one to three bytes as it was, and a length of 0 does
	// nothing.
	for (uint32_t i = 0; i + 4 <= length; i += 4)
	{
		// Built byte by byte, so byte 0 is the low byte on a host of either byte order and gfx
		// needs no alignment.
		const uint32_t src = uint32_t(gfx[i]) | uint32_t(gfx[i + 1]) << 8 | uint32_t(gfx[i + 2]) << 16 |
		                     uint32_t(gfx[i + 3]) << 24;
		// The result gathers in a separate word because all four source bytes are needed until the
		// last pixel is done.
		uint32_t dwval = 0;
		for (int j = 0; j < 8; j++)
		{
			// The mask picks the same bit column from all four bytes. With j at most 7 it ends at
			// 0x01010101, so no bit crosses into the next byte.
			const uint32_t m = src & (0x80808080u >> j);
			// Each byte holds one plane of the pixel: byte 0 gives bit 0 of the colour and byte 3
			// gives bit 3.
			const uint32_t n = ((m & 0x000000ffu) ? 1 : 0) | ((m & 0x0000ff00u) ? 2 : 0) |
			                   ((m & 0x00ff0000u) ? 4 : 0) | ((m & 0xff000000u) ? 8 : 0);
			dwval |= n << (4 * j);
		}
		gfx[i] = uint8_t(dwval);
		gfx[i + 1] = uint8_t(dwval >> 8);
		gfx[i + 2] = uint8_t(dwval >> 16);
		gfx[i + 3] = uint8_t(dwval >> 24);
	}
}

// The low four bits of data choose a 16 KB bank, counted from 0x10000; the upper four are ignored,
// so 0x15 selects the same bank as 0x05. A bank that would start at or past the region's end falls
// back to bank 0.
uint32_t cpschngr_qsound_bank_offset(uint8_t data, uint32_t region_length)
{
	// Adding 4 skips the first 0x10000 bytes, as 4 * 0x4000 = 0x10000. Value 5 gives 9 * 0x4000 =
	// 0x24000.
	const uint32_t a = ((data & 0x0fu) + 4) * 0x4000;
	// In a 0x28000 byte region, as wofch has, banks 0 to 5 exist; value 6 gives 0x28000 and so
	// becomes 0x10000. Only the start is compared, so the region length has to be a multiple of
	// 0x4000 for the last bank to be whole.
	return a >= region_length ? 0x10000 : a;
}

/* ----- main CPU handlers ----- */

static uint16_t cps1_dsw_r(address_space *space, offs_t offset, uint16_t)
{
	// The order follows the addresses: the offset counts words, so 800018 is IN0, 80001A DSWA,
	// 80001C DSWB and 80001E DSWC.
	static const char *const ports[4] = { "IN0", "DSWA", "DSWB", "DSWC" };
	// The port's byte sits in the upper half of the word and the lower half reads as ones: a port
	// value of 0xFE is seen as 0xFEFF.
	return uint16_t((input_port_read(space->machine, ports[offset & 3]) & 0xff) << 8 | 0xff);
}

// The counters follow their bits directly, while the lockouts are inverted: a clear bit locks the
// slot. Data 0x0500 turns counter 0 on and counter 1 off, releases lockout 0 and sets lockout 1.
static void cps1_coinctrl_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	// All four control bits lie in the upper byte, so a write to the lower byte alone must leave
	// counters and lockouts as they are.
	if (!(mem_mask & 0xff00))
		return;
	running_machine *machine = space->machine;
	coin_counter_write(machine, 0, data & 0x0100);
	coin_counter_write(machine, 1, data & 0x0200);
	coin_lockout_write(machine, 0, ~data & 0x0400);
	coin_lockout_write(machine, 1, ~data & 0x0800);
}

// The same scheme for slots 2 and 3, but in the lower byte and with counter and lockout bits
// alternating. Data 0x0A leaves both counters off and both slots unlocked.
static void cpsq_coinctrl2_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	if (!(mem_mask & 0x00ff))
		return;
	running_machine *machine = space->machine;
	coin_counter_write(machine, 2, data & 0x01);
	coin_lockout_write(machine, 2, ~data & 0x02);
	coin_counter_write(machine, 3, data & 0x04);
	coin_lockout_write(machine, 3, ~data & 0x08);
}

// The latch is one byte wide and takes the lower half of the word; a write to the upper byte alone
// is dropped, so it cannot overwrite a command. The Z80 reads the value at F008.
static void cps1_soundlatch_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	if (mem_mask & 0x00ff)
		soundlatch_w(space, 0, uint8_t(data));
}

// The second latch, handled like the first and read by the Z80 at F00A.
static void cps1_soundlatch2_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	if (mem_mask & 0x00ff)
		soundlatch2_w(space, 0, uint8_t(data));
}

// Each word carries one ROM byte, so the word offset is used directly as the byte index and the 64
// KB window reaches the first 0x8000 bytes of the region. The ROM sets below define no "user1"
// region, so for them the result is 0.
static uint16_t qsound_rom_r(address_space *space, offs_t offset, uint16_t)
{
	const uint8_t *rom = memory_region_base(space->machine, "user1");
	if (rom != nullptr && offset < memory_region_size(space->machine, "user1"))
		return uint16_t(rom[offset] | 0xff00);
	return 0;
}

// The Z80's byte RAM appears to the 68000 as one byte per word, in the lower half, with the upper
// half reading as ones. Address F18010 is word offset 8 and so the Z80's C008.
static uint16_t qsound_sharedram1_r(address_space *space, offs_t offset, uint16_t)
{
	return uint16_t(cpschngr_get_state(space->machine)->qram1[offset & 0xfff] | 0xff00);
}

// Stores the lower half only; an upper-byte write has no RAM behind it and is ignored.
static void qsound_sharedram1_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if (mem_mask & 0x00ff)
		cpschngr_get_state(space->machine)->qram1[offset & 0xfff] = uint8_t(data);
}

// The same view of the second shared block: F1E002 is word offset 1 and so the Z80's F001.
static uint16_t qsound_sharedram2_r(address_space *space, offs_t offset, uint16_t)
{
	return uint16_t(cpschngr_get_state(space->machine)->qram2[offset & 0xfff] | 0xff00);
}

// The counterpart of the read above, with the same rule that only the lower byte reaches the RAM.
static void qsound_sharedram2_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if (mem_mask & 0x00ff)
		cpschngr_get_state(space->machine)->qram2[offset & 0xfff] = uint8_t(data);
}

// Returns the EEPROM's output in bit 0 with the other bits 0. It belongs to the Q-Sound map alone,
// as the other configuration has no "eeprom" device.
static uint16_t cps1_eeprom_port_r(address_space *space, offs_t, uint16_t)
{
	return uint16_t(eeprom_read_bit(cpschngr_get_state(space->machine)->eeprom) & 1);
}

// Bit 0 is the data, bit 6 the clock and bit 7 the select. Data 0xC1 presents a 1, passes 0 to the
// select line and raises the clock.
static void cps1_eeprom_port_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	if (!(mem_mask & 0x00ff))
		return;
	// The clock must come last: a serial EEPROM takes its input on the clock's edge, so the data
	// bit and select line of this same write have to be in place before it moves.
	running_device *eeprom = cpschngr_get_state(space->machine)->eeprom;
	eeprom_write_bit(eeprom, data & 0x01);
	// The sense is inverted here, unlike the clock: bit 7 set passes 0 and bit 7 clear passes 1.
	eeprom_set_cs_line(eeprom, (data & 0x80) ? 0 : 1);
	eeprom_set_clock_line(eeprom, (data & 0x40) ? 1 : 0);
}

/* ----- sound CPU handlers ----- */

static void cps1_snd_bankswitch_w(address_space *space, offs_t, uint8_t data)
{
	// Bit 0 picks one of two 16 KB banks, at 0x10000 or 0x14000. Both lie in the 0x8000 bytes that
	// ROM_CONTINUE loads there, so no range check is needed, even for the 0x18000 byte region.
	uint8_t *rom = memory_region_base(space->machine, "audiocpu");
	memory_set_bankptr(space->machine, "bank1", rom + 0x10000 + (data & 1) * 0x4000);
}

// Pin 7 selects the MSM6295's sample rate divider, 132 when high and 165 when low: at the 1 MHz
// clock used below, about 7576 or 6061 samples a second.
static void cps1_oki_pin7_w(running_device *device, offs_t, uint8_t data)
{
	okim6295_set_pin7(device, data & 1);
}

// Unlike the one-bit latch of the YM2151 board, the value can name banks the ROM does not have, so
// the offset goes through cpschngr_qsound_bank_offset with the region's real size.
static void qsound_banksw_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	uint8_t *rom = memory_region_base(machine, "audiocpu");
	memory_set_bankptr(machine, "bank1", rom + cpschngr_qsound_bank_offset(data, memory_region_size(machine, "audiocpu")));
}

// These four use the offset unmasked: each map range is exactly 0x1000 bytes, the size of its
// array. The arrays are the ones the 68000 handlers use, so a byte stored by one CPU is what the
// other reads.
static uint8_t z80_qram1_r(address_space *space, offs_t offset) { return cpschngr_get_state(space->machine)->qram1[offset]; }
static void z80_qram1_w(address_space *space, offs_t offset, uint8_t data) { cpschngr_get_state(space->machine)->qram1[offset] = data; }
static uint8_t z80_qram2_r(address_space *space, offs_t offset) { return cpschngr_get_state(space->machine)->qram2[offset]; }
static void z80_qram2_w(address_space *space, offs_t offset, uint8_t data) { cpschngr_get_state(space->machine)->qram2[offset] = data; }

// Passes the YM2151's interrupt output on as a level: the Z80's line stays asserted until the chip
// reports 0, so the sound program has to clear the cause in the chip.
static void cps1_irq_handler_mus(running_device *device, int irq)
{
	cpu_queue_input_line(cpschngr_get_state(device->machine)->audiocpu, 0, irq ? ASSERT_LINE : CLEAR_LINE);
}

// The vertical blank interrupt, on the 68000's level 2. HOLD_LINE keeps it pending until the CPU
// takes it, so nothing here has to lower it.
static void cps1_interrupt(running_device *device)
{
	cpu_queue_input_line(device, 2, HOLD_LINE);
}

// The Q-Sound configuration's vertical blank interrupt, at present the same as cps1_interrupt.
static void cps1_qsound_interrupt(running_device *device)
{
	cpu_queue_input_line(device, 2, HOLD_LINE);
}

// Without a YM2151 there is no chip to interrupt the Z80, so the Q-Sound configuration calls this
// periodically instead. The line is released when the CPU takes the interrupt.
static void cps1_qsound_sound_interrupt(running_device *device)
{
	cpu_queue_input_line(device, 0, HOLD_LINE);
}

/* ----- address maps ----- */

// clang-format off
#define CPS_COMMON_MAP \
	AM_RANGE(0x800000, 0x800007) AM_READ_PORT("IN1") \
	AM_RANGE(0x800018, 0x80001f) AM_READ(cps1_dsw_r) \
	AM_RANGE(0x800030, 0x800037) AM_WRITE(cps1_coinctrl_w) \
	AM_RANGE(0x800100, 0x80013f) AM_WRITE(cps1_cps_a_w) \
	AM_RANGE(0x800140, 0x80017f) AM_READWRITE(cps1_cps_b_r, cps1_cps_b_w) \
	AM_RANGE(0x900000, 0x92ffff) AM_READWRITE(cps1_gfxram_r, cps1_gfxram_w) \
	AM_RANGE(0xff0000, 0xffffff) AM_RAM

// Several registers are mapped over eight bytes, so their word repeats four times: a write to
// 800186 reaches the same latch as one to 800180. Only cps1_dsw_r in the shared part tells the
// four words apart, by its offset. The Q-Sound map has no latches, as its CPUs talk through the
// shared RAM.
static ADDRESS_MAP_START(cpschngr_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x3fffff) AM_ROM
	CPS_COMMON_MAP
	AM_RANGE(0x800020, 0x800021) AM_READNOP
	AM_RANGE(0x800180, 0x800187) AM_WRITE(cps1_soundlatch_w)
	AM_RANGE(0x800188, 0x80018f) AM_WRITE(cps1_soundlatch2_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(qsound_main_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x1fffff) AM_ROM
	CPS_COMMON_MAP
	AM_RANGE(0xf00000, 0xf0ffff) AM_READ(qsound_rom_r)
	AM_RANGE(0xf18000, 0xf19fff) AM_READWRITE(qsound_sharedram1_r, qsound_sharedram1_w)
	AM_RANGE(0xf1c000, 0xf1c001) AM_READ_PORT("IN2")
	AM_RANGE(0xf1c002, 0xf1c003) AM_READ_PORT("IN3")
	AM_RANGE(0xf1c004, 0xf1c005) AM_WRITE(cpsq_coinctrl2_w)
	AM_RANGE(0xf1c006, 0xf1c007) AM_READWRITE(cps1_eeprom_port_r, cps1_eeprom_port_w)
	AM_RANGE(0xf1e000, 0xf1ffff) AM_READWRITE(qsound_sharedram2_r, qsound_sharedram2_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(sub_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank1")
	AM_RANGE(0xd000, 0xd7ff) AM_RAM
	AM_RANGE(0xf000, 0xf001) AM_DEVREADWRITE("2151", ym2151_r, ym2151_w)
	AM_RANGE(0xf002, 0xf002) AM_DEVREADWRITE("oki", okim6295_r, okim6295_w)
	AM_RANGE(0xf004, 0xf004) AM_WRITE(cps1_snd_bankswitch_w)
	AM_RANGE(0xf006, 0xf006) AM_DEVWRITE("oki", cps1_oki_pin7_w)
	AM_RANGE(0xf008, 0xf008) AM_READ(soundlatch_r)
	AM_RANGE(0xf00a, 0xf00a) AM_READ(soundlatch2_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(qsound_sub_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank1")
	AM_RANGE(0xc000, 0xcfff) AM_READWRITE(z80_qram1_r, z80_qram1_w)
	AM_RANGE(0xd000, 0xd002) AM_DEVWRITE("qsound", qsound_w)
	AM_RANGE(0xd003, 0xd003) AM_WRITE(qsound_banksw_w)
	AM_RANGE(0xd007, 0xd007) AM_DEVREAD("qsound", qsound_r)
	AM_RANGE(0xf000, 0xffff) AM_READWRITE(z80_qram2_r, z80_qram2_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define CPS_SWITCH(tag) \
	PORT_START(tag) \
	PORT_DIPNAME(0xff, 0xff, DEF_STR(Unknown)) \
	PORT_DIPSETTING(0xff, DEF_STR(Off)) \
	PORT_DIPSETTING(0x00, DEF_STR(On))

#define CPS_PLAYER(n) \
	PORT_BIT(0x01, 0x01, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(n) \
	PORT_BIT(0x02, 0x02, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(n) \
	PORT_BIT(0x04, 0x04, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(n) \
	PORT_BIT(0x08, 0x08, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(n) \
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(n) \
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_PLAYER(n) \
	PORT_BIT(0x40, 0x40, BUTTON3) PORT_PLAYER(n) \
	PORT_BIT(0x80, 0x80, BUTTON4) PORT_PLAYER(n)

// clang-format off
static INPUT_PORTS_START(cpschngr)
	PORT_START("IN0")
	PORT_BIT(0x01, 0x01, BUTTON5) PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, BUTTON5) PORT_PLAYER(2)
	PORT_BIT(0x04, 0x04, SERVICE1) PORT_NAME(DEF_STR(Pause)) PORT_CODE(KEYCODE(ITEM_ID_F1))
	PORT_BIT(0x08, 0x08, SERVICE)
	PORT_BIT(0x10, 0x10, START1)
	PORT_BIT(0x20, 0x20, START2)
	PORT_BIT(0x40, 0x40, BUTTON6) PORT_PLAYER(1)
	PORT_BIT(0x80, 0x80, BUTTON6) PORT_PLAYER(2)
	CPS_SWITCH("DSWA")
	CPS_SWITCH("DSWB")
	CPS_SWITCH("DSWC")
	PORT_START("IN1")
	CPS_PLAYER(1)
	PORT_START("IN2")
	CPS_PLAYER(2)
	PORT_START("IN3")
	PORT_BIT(0xff, 0xff, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const ym2151_interface cps1_ym2151_interface = { cps1_irq_handler_mus, nullptr };
static const okim6295_interface cps1_okim6295_interface = { 1 };

static const eeprom_interface qsound_eeprom_intf = { 7, 8, "0110", "0101", "0111", nullptr, nullptr, false, 0, false };
static const eeprom_config qsound_eeprom_config = { &qsound_eeprom_intf, nullptr, 0 };

// Runs for both configurations, since the Q-Sound one includes the first. It fills the device
// pointers that the handlers above read from the state, which are therefore valid only after the
// machine has started.
static void cpschngr_machine_start(running_machine *machine)
{
	cpschngr_state *s = cpschngr_get_state(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->audiocpu = machine_find_device(machine, "audiocpu");
	// One of these two is absent in each machine: the Q-Sound configuration removes "oki", and it
	// alone adds "eeprom".
	s->oki = machine_find_device(machine, "oki");
	s->eeprom = machine_find_device(machine, "eeprom");
	// the sound CPU's bank latch starts at bank 0 (0x10000 in both maps'
	// regions), so a read of 0x8000-0xbfff before the first bank write
	// finds ROM
	if (memory_region_size(machine, "audiocpu") >= 0x14000)
		memory_set_bankptr(machine, "bank1", memory_region_base(machine, "audiocpu") + 0x10000);
}

// The base on which qsound_machine_config builds by changing clocks, maps and sound, so an edit
// here reaches wofch as well unless it is overridden there. The visible area is 384 x 224: 64 to
// 447 across and 16 to 239 down. The refresh period is in attoseconds and comes to about 59.61 Hz.
MCONFIG_START(cpschngr_machine_config)
	MCONFIG_DRIVER_DATA(cpschngr_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 10000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cpschngr_map)
	MCONFIG_CPU_VBLANK_INT("screen", cps1_interrupt)
	MCONFIG_CPU_ADD("audiocpu", z80_get_info, 3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sub_map)
	MCONFIG_MACHINE_START(cpschngr_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_REFRESH_PERIOD(16775708773695688LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_SIZE(512, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(64, 447, 16, 239)
	MCONFIG_GFXDECODE(cpschngr_gfxdecode)
	MCONFIG_PALETTE_LENGTH(3072)
	MCONFIG_VIDEO_START(cpschngr_video_start)
	MCONFIG_VIDEO_EOF(cpschngr_video_eof)
	MCONFIG_VIDEO_UPDATE(cpschngr_video_update)

	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("2151", SOUND_YM2151, 3579545)
	MCONFIG_SOUND_CONFIG(cps1_ym2151_interface)
	MCONFIG_SOUND_ROUTE(0, "mono", 0.35)
	MCONFIG_SOUND_ROUTE(1, "mono", 0.35)
	MCONFIG_SOUND_ADD("oki", SOUND_OKIM6295, 1000000)
	MCONFIG_SOUND_CONFIG(cps1_okim6295_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.30)
MCONFIG_END

MCONFIG_START(qsound_machine_config)
	MCONFIG_INCLUDE(cpschngr_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, qsound_main_map)
	MCONFIG_CPU_VBLANK_INT("screen", cps1_qsound_interrupt)
	MCONFIG_DEVICE_MODIFY("audiocpu")
	MCONFIG_DEVICE_CLOCK(8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, qsound_sub_map)
	MCONFIG_CPU_PERIODIC_INT(cps1_qsound_sound_interrupt, 1000000000000000LL / 250)

	MCONFIG_DEVICE_REMOVE("mono")
	MCONFIG_DEVICE_REMOVE("2151")
	MCONFIG_DEVICE_REMOVE("oki")
	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("qsound", SOUND_QSOUND, 4000000)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.0)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.0)
	MCONFIG_EEPROM_ADD("eeprom", qsound_eeprom_config)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
#define CPS_GFX(name, offset) ROMX_LOAD(name, offset, 0x80000, NO_DUMP, ROM_GROUPWORD | ROM_SKIP(6))

#define SFZ_COMMON(audio_size) \
	ROM_LOAD16_WORD_SWAP("sfza22", 0x080000, 0x80000, NO_DUMP) \
	ROM_LOAD16_WORD_SWAP("sfzch21", 0x100000, 0x80000, NO_DUMP) \
	ROM_LOAD16_WORD_SWAP("sfza20", 0x180000, 0x80000, NO_DUMP) \
	ROM_REGION(0x800000, "gfx", 0) \
	CPS_GFX("sfz01", 0x000000) CPS_GFX("sfz02", 0x000002) CPS_GFX("sfz03", 0x000004) CPS_GFX("sfz04", 0x000006) \
	CPS_GFX("sfz05", 0x200000) CPS_GFX("sfz06", 0x200002) CPS_GFX("sfz07", 0x200004) CPS_GFX("sfz08", 0x200006) \
	CPS_GFX("sfz10", 0x400000) CPS_GFX("sfz11", 0x400002) CPS_GFX("sfz12", 0x400004) CPS_GFX("sfz13", 0x400006) \
	CPS_GFX("sfz14", 0x600000) CPS_GFX("sfz15", 0x600002) CPS_GFX("sfz16", 0x600004) CPS_GFX("sfz17", 0x600006) \
	ROM_REGION(0x8000, "stars", 0) \
	ROM_COPY("gfx", 0x000000, 0x000000, 0x8000) \
	ROM_REGION(audio_size, "audiocpu", 0) \
	ROM_LOAD("sfz09", 0x00000, 0x08000, NO_DUMP) \
	ROM_CONTINUE(0x10000, 0x08000) \
	ROM_REGION(0x40000, "oki", 0) \
	ROM_LOAD("sfz18", 0x00000, 0x20000, NO_DUMP) \
	ROM_LOAD("sfz19", 0x20000, 0x20000, NO_DUMP)

ROM_START(sfzch)
	ROM_REGION16_BE(0x400000, "maincpu", 0)
	ROM_LOAD16_WORD_SWAP("sfzch23", 0x000000, 0x80000, NO_DUMP)
	SFZ_COMMON(0x28000)
ROM_END

ROM_START(sfach)
	ROM_REGION16_BE(0x400000, "maincpu", 0)
	ROM_LOAD16_WORD_SWAP("sfach23", 0x000000, 0x80000, NO_DUMP)
	SFZ_COMMON(0x18000)
ROM_END

ROM_START(sfzbch)
	ROM_REGION16_BE(0x400000, "maincpu", 0)
	ROM_LOAD16_WORD_SWAP("sfzbch23", 0x000000, 0x80000, NO_DUMP)
	SFZ_COMMON(0x18000)
ROM_END

ROM_START(wofch)
	ROM_REGION16_BE(0x400000, "maincpu", 0)
	ROM_LOAD16_WORD_SWAP("wofch_23.rom", 0x000000, 0x80000, NO_DUMP)
	ROM_LOAD16_WORD_SWAP("wofch_22.rom", 0x080000, 0x80000, NO_DUMP)
	ROM_REGION(0x400000, "gfx", 0)
	CPS_GFX("tk2_gfx1.rom", 0x000000) CPS_GFX("tk2_gfx3.rom", 0x000002)
	CPS_GFX("tk2_gfx2.rom", 0x000004) CPS_GFX("tk2_gfx4.rom", 0x000006)
	CPS_GFX("tk205.bin", 0x200000) CPS_GFX("tk206.bin", 0x200002)
	CPS_GFX("wofch_06.rom", 0x200004) CPS_GFX("tk208.bin", 0x200006)
	ROM_REGION(0x28000, "audiocpu", 0)
	ROM_LOAD("tk2_qa.rom", 0x00000, 0x08000, NO_DUMP)
	ROM_CONTINUE(0x10000, 0x18000)
	ROM_REGION(0x200000, "qsound", 0)
	ROM_LOAD("tk2_q1.rom", 0x000000, 0x080000, NO_DUMP)
	ROM_LOAD("tk2_q2.rom", 0x080000, 0x080000, NO_DUMP)
	ROM_LOAD("tk2_q3.rom", 0x100000, 0x080000, NO_DUMP)
	ROM_LOAD("tk2_q4.rom", 0x180000, 0x080000, NO_DUMP)
ROM_END

/* ----- initialisation ----- */

static void cpschngr_init(running_machine *machine)
{
	// Converts the whole region in place and so must run once per load. The "stars" region is
	// copied from "gfx" while the ROMs load, before this call, and therefore keeps the bytes in
	// their original plane order.
	cpschngr_gfx_decode(memory_region_base(machine, "gfx"), memory_region_size(machine, "gfx"));
}

// Nothing beyond the graphics is needed here: the Q-Sound devices come from the machine
// configuration and the first bank from cpschngr_machine_start.
static void wofch_init(running_machine *machine)
{
	cpschngr_init(machine);
}

/* ----- system drivers ----- */

#define CPS_DRIVER(name, parent, description, config, init) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/cpschngr.cpp", parent, #name, description, "1995", "Capcom", \
		                                config, INPUT_PORTS_NAME(cpschngr), init, ROM_NAME(name), nullptr, 0 };

// The second argument names the parent set, "0" for none. The two sets under sfzch share its ROMs
// through SFZ_COMMON and differ from it in the first program ROM and the size of the audio region.
// All four use one set of input ports.
CPS_DRIVER(sfach, "sfzch", "CPS Changer - Street Fighter Alpha - Warriors' Dreams (Publicity US 950727)",
           cpschngr_machine_config, cpschngr_init)
CPS_DRIVER(sfzch, "0", "CPS Changer - Street Fighter Zero (Japan 951020)", cpschngr_machine_config, cpschngr_init)
CPS_DRIVER(sfzbch, "sfzch", "CPS Changer - Street Fighter Zero (Brazil 950727)", cpschngr_machine_config,
           cpschngr_init)
CPS_DRIVER(wofch, "0", "CPS Changer - Tenchi Wo Kurau II (Japan 921031)", qsound_machine_config, wofch_init)
