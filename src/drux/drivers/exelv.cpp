// exelv.cpp - the Exelvision EXL 100 and Exeltel: a TMS7020 (TMS7040 in
// the Exeltel) driving a TMS3556 video processor, and a TMS7041 (TMS7042)
// driving a TMS5220C speech synthesiser. The two CPUs talk through two
// one-byte mailboxes: wx318 (main to slave, written at main 0x0130) and
// wx319 (slave to main, read there).
//
// Slave port B: bit 0 the synthesiser's /WS, bit 1 its /RS, bit 2 the main
// CPU's interrupt line 0 (0 = asserted), bit 5 0 puts wx318 on port C, a
// rising bit 6 copies the port C latch into wx319, bit 7 reads on the main
// CPU's port A bit 0. Slave port D: the synthesiser's data, bit-reversed.
// Main port B bits 0 and 1 read on slave port A bits 2 and 4.
#include "drux/video/tms3556.h"
#include "emu/cpu/tms7000/tms7000.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/spchrom.h"
#include "emu/sound/tms5220.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// zero at program load, kept across resets, not saved
uint8_t tms7020_portb;
// The slave's last port B output, used in three places: bit 7 is read by the main CPU, bit 5 gates
// port C reads, and bit 6 is the old level for edge detection. Being zero at load, it lets a first
// write with bit 6 set count as a rising edge.
uint8_t tms7041_portb;
// Output latch of slave port C. The main CPU sees a byte written here only after bit 6 of port B
// rises.
uint8_t tms7041_portc;
// Neither mailbox has a full flag: a second write replaces a byte that was not yet read, so the
// two programs must pace each other through the port bits.
uint8_t wx318;
uint8_t wx319;

// The tag names both the sound device and the ROM region handed to speech_rom_configure, so a
// rename has to cover both.
running_device *speech(running_machine *machine)
{
	return machine_find_device(machine, "tms5220c");
}

// Swaps nibbles, then bit pairs, then neighbouring bits. 0x16 becomes 0x61, then 0x94, then 0x68.
// Applying it twice gives back the input.
uint8_t reverse_bits(uint8_t v)
{
	v = uint8_t((v & 0xf0) >> 4 | (v & 0x0f) << 4);
	v = uint8_t((v & 0xcc) >> 2 | (v & 0x33) << 2);
	return uint8_t((v & 0xaa) >> 1 | (v & 0x55) << 1);
}

/* ----- main CPU ----- */

void mailbox_wx318_w(address_space *, offs_t, uint8_t data)
{
	logerror("wx318 write 0x%02x\n", data);
	// Storing the byte raises no interrupt on the slave, which finds it by reading port C with bit
	// 5 of its port B low.
	wx318 = data;
}

uint8_t mailbox_wx319_r(address_space *, offs_t)
{
	// Reading does not empty the mailbox; the same byte comes back until the slave latches
	// another.
	return wx319;
}

uint8_t tms7020_porta_r(address_space *, offs_t)
{
	logerror("tms7020_porta_r\n");
	// The shift leaves just the slave's bit 7 in bit 0, so the main CPU reads 0 or 1 and the other
	// seven bits are 0.
	return uint8_t(tms7041_portb >> 7);
}

void tms7020_porta_w(address_space *, offs_t, uint8_t data)
{
	logerror("tms7020_porta_w: data = 0x%02x\n", data);
}

uint8_t tms7020_portb_r(address_space *, offs_t)
{
	logerror("tms7020_portb_r\n");
	// The value last written is not read back here; it is visible only to the slave, through its
	// port A.
	return 0;
}

void tms7020_portb_w(address_space *, offs_t, uint8_t data)
{
	logerror("tms7020_portb_w: data = 0x%02x\n", data);
	tms7020_portb = data;
}

/* ----- second CPU ----- */

uint8_t tms7041_porta_r(address_space *space, offs_t)
{
	logerror("tms7041_porta_r\n");
	running_device *tms = speech(space->machine);
	// Built from four lines, with bits 0, 1, 5 and 6 left at 0. With main port B at 0x03, the
	// speech interrupt line at 0 and the ready line at 1, the result is 0x04 | 0x10 | 0x80 = 0x94.
	uint8_t data = 0;
	data |= uint8_t((tms7020_portb & 0x01) << 2);
	data |= uint8_t((tms5220_int_line_r(tms) & 1) << 3);
	data |= uint8_t((tms7020_portb & 0x02) << 3);
	data |= uint8_t((tms5220_ready_line_r(tms) & 1) << 7);
	return data;
}

void tms7041_porta_w(address_space *, offs_t, uint8_t data)
{
	logerror("tms7041_porta_w: data = 0x%02x\n", data);
}

uint8_t tms7041_portb_r(address_space *, offs_t)
{
	logerror("tms7041_portb_r\n");
	return 0xff;
}

// One write can strobe the synthesiser, interrupt the main CPU and post a mailbox byte. The
// machine configuration asks for a perfect quantum on this CPU, which keeps such signalling
// between the two programs in step.
void tms7041_portb_w(address_space *space, offs_t, uint8_t data)
{
	logerror("tms7041_portb_w: data = 0x%02x\n", data);
	running_device *tms = speech(space->machine);
	// Both strobe levels are passed on at every write, changed or not. They are active low, so
	// 0x03 leaves both idle.
	tms5220_write_strobe_w(tms, data & 0x01);
	tms5220_read_strobe_w(tms, (data >> 1) & 0x01);
	running_device *maincpu = machine_find_device(space->machine, "maincpu");
	// Active low as well: a write with bit 2 clear asserts the line, and it stays asserted until a
	// write sets the bit.
	if (maincpu != nullptr)
		cpu_queue_input_line(maincpu, 0, (data & 0x04) ? CLEAR_LINE : ASSERT_LINE);
	// Compares the previous output with the new one, so it has to come before tms7041_portb is
	// updated. Going from 0x00 to 0x40 copies the latch, 0x40 to 0x60 does not, and bit 6 must
	// drop before another byte can be posted. The slave must write port C first.
	if (!(tms7041_portb & 0x40) && (data & 0x40))
	{
		logerror("wx319 write 0x%02x\n", tms7041_portc);
		wx319 = tms7041_portc;
	}
	tms7041_portb = data;
}

uint8_t tms7041_portc_r(address_space *, offs_t)
{
	logerror("tms7041_portc_r\n");
	// While bit 5 is high the port reads 0xff, not the slave's own output latch.
	return (tms7041_portb & 0x20) ? 0xff : wx318;
}

void tms7041_portc_w(address_space *, offs_t, uint8_t data)
{
	logerror("tms7041_portc_w: data = 0x%02x\n", data);
	tms7041_portc = data;
}

uint8_t tms7041_portd_r(address_space *, offs_t)
{
	logerror("tms7041_portd_r\n");
	return 0xff;
}

void tms7041_portd_w(address_space *space, offs_t, uint8_t data)
{
	logerror("tms7041_portd_w: data = 0x%02x\n", data);
	// Port bit 0 reaches the synthesiser as data bit 7, so 0x01 is passed on as 0x80.
	tms5220_data_w(speech(space->machine), 0, reverse_bits(data));
}

/* ----- machine and video ----- */

void machine_reset_exelv(running_machine *machine)
{
	tms3556_reset();
	// Static, so the pointer passed on stays valid after this function returns.
	static const speech_rom_config rom = { "tms5220c" };
	speech_rom_configure(machine, &rom);
	// The bank window opens at 0x0200, and adding 0x200 keeps CPU addresses equal to offsets in
	// the region. The window ends at 0x7fff, so the upper half of the 64 KB region is out of
	// reach. The exl100 set loads nothing into user1, so there the window reads the 0xff fill.
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "user1") + 0x200);
}

void video_start_exelv(running_machine *machine)
{
	video_start_generic_tmpbitmap(machine);
	tms3556_init(machine, 0x10000);
}

// Runs 363 times a frame through MCONFIG_CPU_FRAME_INT; at 50 frames a second that is 18150 calls
// a second.
void exelv_hblank_interrupt(running_device *device)
{
	tms3556_interrupt(device->machine);
}

// The first callback is left empty; the slave learns the chip's interrupt and ready states by
// polling its port A. The other three serve the speech ROM set up at reset.
const tms5220_interface exelv_tms5220_interface = {
	DEVCB_NULL, speech_rom_read, speech_rom_load_address, speech_rom_read_and_branch
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
#define EXELV_MAIN_REGISTERS \
	AM_RANGE(0x0080, 0x00ff) AM_NOP \
	AM_RANGE(0x012d, 0x012d) AM_READWRITE(tms3556_reg_r, tms3556_reg_w) \
	AM_RANGE(0x012e, 0x012e) AM_READWRITE(tms3556_vram_r, tms3556_vram_w) \
	AM_RANGE(0x0130, 0x0130) AM_READWRITE(mailbox_wx319_r, mailbox_wx318_w) \
	AM_RANGE(0x0200, 0x7fff) AM_READ_BANK("bank1") \
	AM_RANGE(0x8000, 0xbfff) AM_NOP \
	AM_RANGE(0xc000, 0xc7ff) AM_RAM

// The two main maps differ only in the internal ROM. Here 2 KB sits at F800, so FFFF is region
// offset 0x7ff; the Exeltel has 4 KB at F000, where FFFF is offset 0xfff. Address 0x0130 is both
// mailboxes: a read takes wx319 and a write fills wx318.
static ADDRESS_MAP_START(exl100_memmap, ADDRESS_SPACE_PROGRAM, 8)
	EXELV_MAIN_REGISTERS
	AM_RANGE(0xc800, 0xf7ff) AM_NOP
	AM_RANGE(0xf800, 0xffff) AM_ROM AM_REGION("maincpu", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(exeltel_memmap, ADDRESS_SPACE_PROGRAM, 8)
	EXELV_MAIN_REGISTERS
	AM_RANGE(0xc800, 0xefff) AM_NOP
	AM_RANGE(0xf000, 0xffff) AM_ROM AM_REGION("maincpu", 0)
ADDRESS_MAP_END

#undef EXELV_MAIN_REGISTERS

static ADDRESS_MAP_START(tms7020_port, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0, 0) AM_READWRITE(tms7020_porta_r, tms7020_porta_w)
	AM_RANGE(1, 1) AM_READWRITE(tms7020_portb_r, tms7020_portb_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tms7041_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0xf000, 0xffff) AM_ROM AM_REGION("tms7041", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tms7042_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0xe000, 0xefff) AM_ROM AM_REGION("tms7042", 0)
	AM_RANGE(0xf000, 0xffff) AM_ROM AM_REGION("tms7042", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tms7041_port, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0, 0) AM_READWRITE(tms7041_porta_r, tms7041_porta_w)
	AM_RANGE(1, 1) AM_READWRITE(tms7041_portb_r, tms7041_portb_w)
	AM_RANGE(2, 2) AM_READWRITE(tms7041_portc_r, tms7041_portc_w)
	AM_RANGE(3, 3) AM_READWRITE(tms7041_portd_r, tms7041_portd_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

INPUT_PORTS_START(exelv)
	PORT_START("exelv")
INPUT_PORTS_END

/* ----- machine configuration ----- */

#define EXELV_MACHINE(name, main_map, slave, slave_map) \
	MCONFIG_START(name) \
		MCONFIG_CPU_ADD("maincpu", tms7000_exl_get_info, 4915200) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, main_map) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tms7020_port) \
		MCONFIG_CPU_FRAME_INT(exelv_hblank_interrupt, 363) \
		MCONFIG_CPU_ADD(slave, tms7000_get_info, 4915200) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, slave_map) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tms7041_port) \
		MCONFIG_QUANTUM_PERFECT_CPU(slave) \
		MCONFIG_MACHINE_RESET(machine_reset_exelv) \
		MCONFIG_INCLUDE(tms3556_config) \
		MCONFIG_DEVICE_MODIFY("screen") \
		MCONFIG_SCREEN_REFRESH_RATE(50) \
		MCONFIG_SCREEN_VBLANK_TIME(attoseconds_t(2500) * 1000000000000LL) \
		MCONFIG_VIDEO_START(video_start_exelv) \
		MCONFIG_SPEAKER_STANDARD_MONO("mono") \
		MCONFIG_SOUND_ADD("tms5220c", SOUND_TMS5220C, 640000) \
		MCONFIG_DEVICE_CONFIG(exelv_tms5220_interface) \
		MCONFIG_SOUND_ROUTE(0, "mono", 1.00) \
	MCONFIG_END

EXELV_MACHINE(exl100_machine_config, exl100_memmap, "tms7041", tms7041_map)
EXELV_MACHINE(exeltel_machine_config, exeltel_memmap, "tms7042", tms7042_map)

#undef EXELV_MACHINE

/* ----- ROM sets ----- */

ROM_START(exl100)
	ROM_REGION(0x800, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("exl100in.bin", 0x0000, 0x0800, CRC(049109a3))
	ROM_REGION(0x1000, "tms7041", ROMREGION_ERASEFF)
	ROM_LOAD("exl100_7041.bin", 0x0000, 0x1000, CRC(a0163507))
	ROM_REGION(0x10000, "user1", ROMREGION_ERASEFF)
	ROM_REGION(0x8000, "tms5220c", ROMREGION_ERASEFF)
	ROM_LOAD_OPTIONAL("spchrom.bin", 0x0000, 0x8000, CRC(58b155f7))
ROM_END

ROM_START(exeltel)
	ROM_REGION(0x1000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("exeltel_7040.bin", 0x0000, 0x1000, CRC(2792f02f))
	ROM_REGION(0x1000, "tms7042", ROMREGION_ERASEFF)
	ROM_LOAD("exeltel_7042.bin", 0x0000, 0x1000, CRC(a0163507) BAD_DUMP)
	ROM_REGION(0x10000, "user1", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "french", "French v1.4")
	ROMX_LOAD("exeltel14.bin", 0x0000, 0x10000, CRC(52a80dd4), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "spanish", "Spanish")
	ROMX_LOAD("amper.bin", 0x0000, 0x10000, CRC(45af256c), ROM_BIOS(2))
	ROM_REGION(0x8000, "tms5220c", ROMREGION_ERASEFF)
	ROM_LOAD_OPTIONAL("spchrom.bin", 0x0000, 0x8000, CRC(58b155f7))
ROM_END

/* ----- system records ----- */

extern const game_driver driver_exl100;
const game_driver driver_exl100 = { "src/drux/drivers/exelv.cpp", "0", "exl100", "EXL 100", "1984", "Exelvision",
	                                exl100_machine_config, INPUT_PORTS_NAME(exelv), nullptr, ROM_NAME(exl100), nullptr,
	                                GAME_NOT_WORKING };
extern const game_driver driver_exeltel;
// A clone of exl100 with the same handlers and an input list that is likewise empty. Its two
// system ROMs are alternatives for user1; ROM_BIOS takes the ROM_SYSTEM_BIOS index plus one, so
// French, index 0, loads with ROM_BIOS(1).
const game_driver driver_exeltel = { "src/drux/drivers/exelv.cpp", "exl100", "exeltel", "Exeltel", "1986",
	                                 "Exelvision", exeltel_machine_config, INPUT_PORTS_NAME(exelv), nullptr,
	                                 ROM_NAME(exeltel), nullptr, GAME_NOT_WORKING };
