// ip20.cpp - the IRIS Indigo (IP20 board): a big-endian R4600 with the
// memory controller (drux/machine/sgi.*) and the HPC1 peripheral
// controller, which holds the clock RAM, the serial EEPROM's lines, four
// serial ports (the first a Z8530, the second the console), interrupt masks
// and the WD33C93 with one CD-ROM drive. There is no graphics board.
//
// HPC1 registers (byte offsets from 0x1FB80000):
//   005C  reads 0xA500               0090, 0094  written, not read
//   00AC  Parallel Buffer Pointer    00C0  endianness: reads 0x1F
//   0120  WD33C93 address / aux status, bits 8-15 (only when the access
//         covers them)               0124  WD33C93 data, likewise
//   01B0  Misc. Status (8 bits)      01BC  EEPROM: write bit 0 LED, bit 1
//         chip select, bit 2 clock (inverted), bit 3 data in; read bit 4
//         data out
//   01C4, 01CC  Local IO Register 0/1 Mask
//   01D4, 01D8  VME Interrupt Mask 0/1
//   0D00-0D3C  DUARTs 0-3 (16 bytes each: B control, B data, A control,
//         A data); DUART0 is the Z8530, DUART1 channel B the console
//   0E00-0E7C  clock RAM, one byte a word: 05 hundredths, 06 seconds,
//         07 minutes, 08 hours, 09 day, 0A month (BCD); a write of bit 7 to
//         04 while 00 has bit 7 clear copies 06-0A to 19-1D
// Other offsets read 0 with a log line; writes are reported on the console.
//
// Its files:
//   memory controller  src/drux/machine/sgi.*
//   SCSI               src/drux/machine/wd33c93.*, scsicd.*
//   tests              tests/drux/drivers/test_ip20.cpp (PROM: tests/support/sgirom.h)
#include "drux/devices/chd_cd.h"
#include "drux/machine/8530scc.h"
#include "drux/machine/scsibus.h"
#include "drux/machine/sgi.h"
#include "drux/machine/wd33c93.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/eeprom.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdda.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstdint>

namespace {

constexpr offs_t HPC_BASE = 0x1fb80000;
constexpr int RTC_BYTES = 32;
// clock RAM registers
enum : uint8_t
{
	RTC_CONTROL = 0x00, RTC_SAVE_CMD = 0x04, RTC_HUNDREDTHS = 0x05, RTC_SECONDS = 0x06, RTC_MINUTES = 0x07,
	RTC_HOURS = 0x08, RTC_DAY = 0x09, RTC_SAVED = 0x19
};

struct ip20_state
{
	DRIVER_STATE_ALLOC(ip20_state)

	uint8_t  rtc[RTC_BYTES];
	uint32_t unk90, unk94;          // written, never read
	uint32_t parbuf_ptr;
	uint8_t  misc_status;
	uint32_t local_io_mask[2];
	uint32_t vme_int_mask[2];
	int32_t  ticks;                 // milliseconds since the last hundredth (0-9)
	emu_timer *timer;
	running_device *scc;
	running_device *eeprom;
};

ip20_state *state_of(running_machine *machine) { return static_cast<ip20_state *>(machine->driver_data); }

void ip20_scsi_irq(running_machine *, int) {}

const scsiconfig_table ip20_scsi_devices = { 1, { { 6, "cdrom", SCSI_DEVICE_CDROM } } };
const WD33C93interface ip20_scsi_intf = { &ip20_scsi_devices, ip20_scsi_irq };

// The WD33C93's port is bits 8-15 of the word.
bool covers_scsi_lane(uint32_t mem_mask) { return (mem_mask & 0x0000ff00) == 0x0000ff00; }

/* ----- the clock ----- */

uint8_t bcd_step(uint8_t v)
{
	v = uint8_t(v + 1);
	if ((v & 0x0f) == 0x0a)
		v = uint8_t(v + 6);
	return v;
}

// One hundredth of a second, in BCD; the day counts on uncorrected and the
// month and year stay.
void rtc_advance(uint8_t *rtc)
{
	rtc[RTC_HUNDREDTHS] = bcd_step(rtc[RTC_HUNDREDTHS]);
	if (rtc[RTC_HUNDREDTHS] != 0xa0)
		return;
	rtc[RTC_HUNDREDTHS] = 0;
	rtc[RTC_SECONDS] = bcd_step(rtc[RTC_SECONDS]);
	if (rtc[RTC_SECONDS] != 0x60)
		return;
	rtc[RTC_SECONDS] = 0;
	rtc[RTC_MINUTES] = bcd_step(rtc[RTC_MINUTES]);
	if (rtc[RTC_MINUTES] != 0x60)
		return;
	rtc[RTC_MINUTES] = 0;
	rtc[RTC_HOURS] = bcd_step(rtc[RTC_HOURS]);
	if (rtc[RTC_HOURS] != 0x24)
		return;
	rtc[RTC_HOURS] = 0;
	rtc[RTC_DAY]++;
}

constexpr attotime one_ms = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000);

void ip20_timer(running_machine *machine, void *, int32_t)
{
	ip20_state *state = state_of(machine);
	sgi_mc_update();
	if (++state->ticks > 9)
	{
		state->ticks = 0;
		rtc_advance(state->rtc);
	}
	timer_arm_once(state->timer, one_ms, 0);
}

void rtc_write(running_machine *machine, ip20_state *state, int reg, uint8_t data)
{
	sgi_verboselog(machine, 2, "RTC RAM[0x%02x] Write: %02x\n", unsigned(reg), unsigned(data));
	state->rtc[reg] = data;
	if (reg == RTC_SAVE_CMD && (data & 0x80) && !(state->rtc[RTC_CONTROL] & 0x80))
		for (int i = 0; i < 5; i++)
			state->rtc[RTC_SAVED + i] = state->rtc[RTC_SECONDS + i];
}

/* ----- the four serial ports ----- */

// by register: byte offset bits 2-3
const char *const duart_reg_names[4] = { "Channel B Control", "Channel B Data", "Channel A Control", "Channel A Data" };

uint32_t duart_r(running_machine *machine, ip20_state *state, offs_t byte, uint32_t mem_mask)
{
	const int duart = int((byte >> 4) & 3);
	const int reg = int((byte >> 2) & 3);
	sgi_verboselog(machine, 2, "HPC DUART%d %s Read (%08x)\n", duart, duart_reg_names[reg], unsigned(mem_mask));
	switch (duart)
	{
		case 0:
			if (reg == 1)
				return scc8530_r(state->scc, 2);
			if (reg == 3)
				return scc8530_r(state->scc, 3);
			return 0x7c;
		default:
			// B control: the transmitter is always ready (the console's too)
			return reg == 0 ? 0x04 : 0;
	}
}

void duart_w(running_machine *machine, ip20_state *state, offs_t byte, uint32_t data, uint32_t mem_mask)
{
	const int duart = int((byte >> 4) & 3);
	const int reg = int((byte >> 2) & 3);
	const uint8_t c = uint8_t(data);
	sgi_verboselog(machine, 2, "HPC DUART%d %s Write: %08x (%08x)\n", duart, duart_reg_names[reg], unsigned(data),
	               unsigned(mem_mask));
	switch (duart)
	{
		case 0:
		{
			static const uint32_t scc_offset[4] = { 0, 2, 1, 3 };
			scc8530_w(state->scc, scc_offset[reg], c);
			break;
		}
		case 1:
			// the console: line ends and printable characters
			if (reg == 1 && (c == 0x0a || c == 0x0d || c >= 0x20))
				channel_printf_info("%c", c);
			else if (reg == 2)
				channel_printf_info("DUART1 %s Write: %02x\n", duart_reg_names[reg], unsigned(c));
			break;
		default:
			if (reg == 0 || reg == 2)
				channel_printf_info("DUART%d %s Write: %02x\n", duart, duart_reg_names[reg], unsigned(c));
			break;
	}
}

/* ----- the HPC ----- */

uint32_t hpc_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	ip20_state *state = state_of(machine);
	const offs_t byte = offset * 4;
	if (byte >= 0x0d00 && byte <= 0x0d3c)
		return duart_r(machine, state, byte, mem_mask);
	if (byte >= 0x0e00 && byte <= 0x0e7c)
	{
		const int reg = int((byte - 0x0e00) / 4);
		sgi_verboselog(machine, 2, "RTC RAM[0x%02x] Read: %02x\n", unsigned(reg), unsigned(state->rtc[reg]));
		return state->rtc[reg];
	}
	switch (byte)
	{
		case 0x005c:
			sgi_verboselog(machine, 2, "HPC Unknown Read: %08x (%08x) (returning 0xa500)\n", unsigned(HPC_BASE + byte),
			               unsigned(mem_mask));
			return 0x0000a500;
		case 0x00ac:
			sgi_verboselog(machine, 2, "HPC Parallel Buffer Pointer Read: %08x (%08x)\n", unsigned(state->parbuf_ptr),
			               unsigned(mem_mask));
			return state->parbuf_ptr;
		case 0x00c0:
			sgi_verboselog(machine, 2, "HPC Endianness Read: %08x (%08x)\n", 0x1fu, unsigned(mem_mask));
			return 0x0000001f;
		case 0x0120:
		case 0x0124:
			if (!covers_scsi_lane(mem_mask))
				return 0;
			return uint32_t(wd33c93_r(space, byte == 0x0124 ? 1 : 0)) << 8;
		case 0x01b0:
			sgi_verboselog(machine, 2, "HPC Misc. Status Read: %08x (%08x)\n", unsigned(state->misc_status),
			               unsigned(mem_mask));
			return state->misc_status;
		case 0x01bc:
			return uint32_t(eeprom_read_bit(state->eeprom)) << 4;
		case 0x01c4:
		case 0x01cc:
			sgi_verboselog(machine, 2, "HPC Local IO Register %d Mask Read (%08x)\n", int(byte == 0x01cc),
			               unsigned(mem_mask));
			return state->local_io_mask[byte == 0x01cc];
		case 0x01d4:
		case 0x01d8:
			sgi_verboselog(machine, 2, "HPC VME Interrupt Mask %d Read (%08x)\n", int(byte == 0x01d8),
			               unsigned(mem_mask));
			return state->vme_int_mask[byte == 0x01d8];
		default:
			sgi_verboselog(machine, 0, "Unmapped HPC read: 0x%08x (%08x)\n", unsigned(HPC_BASE + byte),
			               unsigned(mem_mask));
			return 0;
	}
}

void hpc_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	ip20_state *state = state_of(machine);
	const offs_t byte = offset * 4;
	if (byte >= 0x0d00 && byte <= 0x0d3c)
	{
		duart_w(machine, state, byte, data, mem_mask);
		return;
	}
	if (byte >= 0x0e00 && byte <= 0x0e7c)
	{
		rtc_write(machine, state, int((byte - 0x0e00) / 4), uint8_t(data));
		return;
	}
	switch (byte)
	{
		case 0x0090:
			state->unk90 = data;
			break;
		case 0x0094:
			state->unk94 = data;
			break;
		case 0x00ac:
			sgi_verboselog(machine, 2, "HPC Parallel Buffer Pointer Write: %08x (%08x)\n", unsigned(data),
			               unsigned(mem_mask));
			state->parbuf_ptr = data;
			break;
		case 0x0120:
		case 0x0124:
			if (covers_scsi_lane(mem_mask))
				wd33c93_w(space, byte == 0x0124 ? 1 : 0, uint8_t(data >> 8));
			break;
		case 0x01b0:
			sgi_verboselog(machine, 2, "HPC Misc. Status Write: %08x (%08x)\n", unsigned(data), unsigned(mem_mask));
			if (data & 0x01)
				sgi_verboselog(machine, 2, "  Force DSP hard reset\n");
			if (data & 0x02)
				sgi_verboselog(machine, 2, "  Force IRQA\n");
			sgi_verboselog(machine, 2, (data & 0x04) ? "  Set IRQA polarity high\n" : "  Set IRQA polarity low\n");
			sgi_verboselog(machine, 2, (data & 0x08) ? "  SRAM size: 32K\n" : "  SRAM size:  8K\n");
			state->misc_status = uint8_t(data);
			break;
		case 0x01bc:
			sgi_verboselog(machine, 2, "HPC Serial EEPROM Write: %08x (%08x)\n", unsigned(data), unsigned(mem_mask));
			if (data & 0x01)
				sgi_verboselog(machine, 2, "    CPU board LED on\n");
			eeprom_write_bit(state->eeprom, (data >> 3) & 1);
			eeprom_set_cs_line(state->eeprom, (data >> 1) & 1);
			eeprom_set_clock_line(state->eeprom, (data & 0x04) ? 0 : 1);
			break;
		case 0x01c4:
		case 0x01cc:
			sgi_verboselog(machine, 2, "HPC Local IO Register %d Mask Write: %08x (%08x)\n", int(byte == 0x01cc),
			               unsigned(data), unsigned(mem_mask));
			state->local_io_mask[byte == 0x01cc] = data;
			break;
		case 0x01d4:
		case 0x01d8:
			sgi_verboselog(machine, 2, "HPC VME Interrupt Mask %d Write: %08x (%08x)\n", int(byte == 0x01d8),
			               unsigned(data), unsigned(mem_mask));
			state->vme_int_mask[byte == 0x01d8] = data;
			break;
		default:
			channel_printf_info("Unmapped HPC write: 0x%08x (%08x): %08x\n", unsigned(HPC_BASE + byte),
			                    unsigned(mem_mask), unsigned(data));
			break;
	}
}

/* ----- the interrupt registers ----- */

uint32_t int_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	const uint32_t pc = uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC));
	channel_printf_info("INT: read @ ofs %x (mask %x) (PC=%x)\n", unsigned(offset), unsigned(mem_mask), unsigned(pc));
	return 0;
}

void int_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const uint32_t pc = uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC));
	channel_printf_info("INT: write %x to ofs %x (mask %x) (PC=%x)\n", unsigned(data), unsigned(offset),
	                    unsigned(mem_mask), unsigned(pc));
}

/* ----- start-up ----- */

void ip20_exit(running_machine *)
{
	wd33c93_exit(&ip20_scsi_intf);
}

void init_ip204415(running_machine *machine)
{
	add_exit_callback(machine, ip20_exit);
}

void ip20_machine_start(running_machine *machine)
{
	ip20_state *state = state_of(machine);
	state->scc = machine_find_device(machine, "scc");
	state->eeprom = machine_find_device(machine, "eeprom");
	sgi_mc_timer_init(machine);
	wd33c93_init(machine, &ip20_scsi_intf);
	sgi_mc_init(machine);
	state->misc_status = 0;
	state->parbuf_ptr = 0;
	state->local_io_mask[0] = state->local_io_mask[1] = 0;
	state->vme_int_mask[0] = state->vme_int_mask[1] = 0;
	state->ticks = 0;
	state->timer = timer_alloc(machine, ip20_timer, nullptr, __FILE__, __LINE__, "ip20_timer");
	timer_arm_once(state->timer, one_ms, 0);
}

void video_start_ip204415(running_machine *) {}
uint32_t video_update_ip204415(running_device *, bitmap_t *, const rectangle *) { return 0; }

const mips3_config ip20_cpu_config = { 32768, 32768, 0 };

// 7 address and 16 data bits; the "x" after each opcode is the unused top
// address bit of the part's 128-word form. Nothing is kept in NVRAM.
const eeprom_interface ip20_eeprom_intf = {
	7, 16, "*110x", "*101x", "*111x", "*10000xxxxxxx", "*10011xxxxxxx", false, 0, true
};
const eeprom_config ip20_eeprom_config = { &ip20_eeprom_intf, nullptr, 0 };

// clang-format off
ADDRESS_MAP_START(ip20_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x001fffff) AM_RAM AM_SHARE("ram2m")
	AM_RANGE(0x08000000, 0x08ffffff) AM_RAM AM_SHARE("ram16m")
	AM_RANGE(0x09000000, 0x097fffff) AM_RAM AM_SHARE("ram8m_09")
	AM_RANGE(0x0a000000, 0x0a7fffff) AM_RAM AM_SHARE("ram8m_0a")
	AM_RANGE(0x0c000000, 0x0c7fffff) AM_RAM AM_SHARE("ram8m_0c")
	AM_RANGE(0x10000000, 0x107fffff) AM_RAM AM_SHARE("ram8m_10")
	AM_RANGE(0x18000000, 0x187fffff) AM_RAM AM_SHARE("ram8m_18")
	AM_RANGE(0x1fa00000, 0x1fa1ffff) AM_READWRITE(sgi_mc_r, sgi_mc_w)
	AM_RANGE(0x1fb80000, 0x1fb8ffff) AM_READWRITE(hpc_r, hpc_w)
	AM_RANGE(0x1fbd9000, 0x1fbd903f) AM_READWRITE(int_r, int_w)
	AM_RANGE(0x1fc00000, 0x1fc7ffff) AM_ROM AM_REGION("user1", 0)
	AM_RANGE(0x80000000, 0x801fffff) AM_RAM AM_SHARE("ram2m")
	AM_RANGE(0x88000000, 0x88ffffff) AM_RAM AM_SHARE("ram16m")
	AM_RANGE(0xa0000000, 0xa01fffff) AM_RAM AM_SHARE("ram2m")
	AM_RANGE(0xa8000000, 0xa8ffffff) AM_RAM AM_SHARE("ram16m")
	AM_RANGE(0xa9000000, 0xa97fffff) AM_RAM AM_SHARE("ram8m_09")
	AM_RANGE(0xaa000000, 0xaa7fffff) AM_RAM AM_SHARE("ram8m_0a")
	AM_RANGE(0xac000000, 0xac7fffff) AM_RAM AM_SHARE("ram8m_0c")
	AM_RANGE(0xb0000000, 0xb07fffff) AM_RAM AM_SHARE("ram8m_10")
	AM_RANGE(0xb8000000, 0xb87fffff) AM_RAM AM_SHARE("ram8m_18")
	AM_RANGE(0xbfa00000, 0xbfa1ffff) AM_READWRITE(sgi_mc_r, sgi_mc_w)
	AM_RANGE(0xbfb80000, 0xbfb8ffff) AM_READWRITE(hpc_r, hpc_w)
	AM_RANGE(0xbfbd9000, 0xbfbd903f) AM_READWRITE(int_r, int_w)
	AM_RANGE(0xbfc00000, 0xbfc7ffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END
// clang-format on

// clang-format off
INPUT_PORTS_START(ip204415)
	PORT_START("unused")
	PORT_BIT(0xff, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(ip204415_machine_config)
	MCONFIG_DRIVER_DATA(ip20_state::alloc)
	MCONFIG_CPU_ADD("maincpu", r4600be_get_info, 150000000)
	MCONFIG_DEVICE_CONFIG(ip20_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ip20_map)

	MCONFIG_MACHINE_START(ip20_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(800, 600)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 799, 0, 599)
	MCONFIG_PALETTE_LENGTH(65536)
	MCONFIG_VIDEO_START(video_start_ip204415)
	MCONFIG_VIDEO_UPDATE(video_update_ip204415)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_SCC8530_ADD("scc", 0, nullptr)
	MCONFIG_CDROM_ADD("cdrom")
	MCONFIG_EEPROM_ADD("eeprom", ip20_eeprom_config)
MCONFIG_END

// No hash of this dump is known here: it loads with a warning.
ROM_START(ip204415)
	ROM_REGION32_BE(0x80000, "user1", 0)
	ROM_LOAD("ip204415.bin", 0x00000, 0x80000, "")
ROM_END

} // anonymous namespace

extern const game_driver driver_ip204415;
const game_driver driver_ip204415 = { "src/drux/drivers/ip20.cpp", "0", "ip204415", "IRIS Indigo (R4400, 150MHz)",
	                                  "1993", "Silicon Graphics, Inc", ip204415_machine_config,
	                                  INPUT_PORTS_NAME(ip204415), init_ip204415, ROM_NAME(ip204415), nullptr,
	                                  GAME_NOT_WORKING | GAME_NO_SOUND };
