// dectalk.cpp - the DECtalk DTC-01 text-to-speech unit: a 68000 that takes
// text on a DUART line and a TMS32010 that turns its parameters into 12-bit
// samples. They talk through a 32-word input FIFO, a 16-word output FIFO
// that a timer empties into the DAC 10,000 times a second, a semaphore and
// the SPC flags. The DUART's transmitter shows on the generic terminal and
// the terminal's keyboard feeds its channel B. A 256 x 4-bit non-volatile
// RAM keeps the settings: a store access copies its cells to the "nvram"
// region, which is kept in the NVRAM file, and the 68000's RESET recalls it.
//
// Its files:
//   chips  src/emu/machine/duart68681.*, src/emu/cpu/tms32010/*
//   tests  tests/drux/drivers/test_dectalk.cpp, tests/support/dectalkrom.h
//   bench  bench/dec_talk.h
#include "drux/machine/terminal.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpu/tms32010/tms32010.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/duart68681.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/timer.h"
#include "emu/ui.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Joins a 68000 and a TMS32010 through two ring buffers, a semaphore and a flag register. The
// 68000 puts words in the input FIFO; the DSP reads them and writes samples to the output FIFO,
// which a self-rearming timer plays through the DAC. The DSP raises the semaphore, and the 68000
// clears it through its flags register, which also holds or releases the DSP's reset. All state is
// file-wide, so one machine runs at a time, and driver init must find the devices before any
// handler uses them.
constexpr uint32_t nvram_cells = 0x100;

// The cells the 68000 reads and writes. The "nvram" region is the lasting copy, and the two meet
// only on a store, a recall or a RESET.
uint8_t nvram_shadow[nvram_cells];
uint8_t led_status;
uint16_t infifo[32];
uint8_t infifo_write_pos, infifo_read_pos;
uint16_t outfifo[16];
uint8_t outfifo_write_pos, outfifo_read_pos;
uint8_t dsp_semaphore;
uint8_t dsp_error_flag;
// Only bits 0 and 6 of the last write are kept: DSP reset and level 5 interrupt enable.
uint8_t spcflags_latch;
uint8_t tlcflags_latch;
uint8_t tone_detect, ring_detect;
uint8_t duart_in_low;
uint8_t duart_outport;
// Zero until the DUART's input port has been read once since the last RESET.
uint8_t duart_in_read_once;

// The devices, found once at start: the handlers run for every sample.
running_device *maincpu_dev, *dsp_dev, *dac_dev;
emu_timer *outfifo_timer;

// 100 x 10^12 attoseconds is 100 microseconds, one sample at 10,000 Hz.
const attotime sample_period = attotime_make(0, 100 * (ATTOSECONDS_PER_SECOND / 1000000));

void boost_interleave(running_machine *machine)
{
	// For 25 microseconds the CPUs run in the finest steps the scheduler allows. The handlers that
	// pass a word or a flag to the other CPU call this, so that it sees the change soon and not at
	// the end of a long time slice.
	scheduler_boost_interleave(machine, attotime_zero, attotime_make(0, 25 * (ATTOSECONDS_PER_SECOND / 1000000)));
}

void clear_all_fifos()
{
	std::memset(infifo, 0, sizeof(infifo));
	std::memset(outfifo, 0, sizeof(outfifo));
	// In the input FIFO equal positions mean empty. In the output FIFO the reader instead steps
	// through the zeroed words until it stands just behind the write position, so a clear plays
	// silence.
	infifo_write_pos = infifo_read_pos = 0;
	outfifo_write_pos = outfifo_read_pos = 0;
}

void dsp_int(int state) { cpu_queue_input_line(dsp_dev, TMS32010_INT, state); }
void m68k_level(int level, int state) { cpu_queue_input_line(maincpu_dev, level, state); }

/* ----- 68000 side ----- */

uint16_t m68k_spcflags_r(address_space *, offs_t, uint16_t)
{
	// Bit 7 is the semaphore, bit 5 the error flag, and bits 6 and 0 the latch. A raised semaphore
	// with the interrupt enabled reads 0xC0.
	return uint16_t((dsp_semaphore << 7) | (dsp_error_flag << 5) | spcflags_latch);
}

void m68k_spcflags_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	boost_interleave(space->machine);
	// Bit 1 is left out because it acts as a one-time clear command and is not a setting to read
	// back.
	spcflags_latch = uint8_t(data & 0x41);
	if (data & 0x01)
	{
		// the DSP held in reset
		clear_all_fifos();
		// The DSP's interrupt and reset lines go up together, and reset stays up until a write
		// with bit 0 clear.
		dsp_int(ASSERT_LINE);
		cpu_queue_input_line(dsp_dev, RESET_LINE, ASSERT_LINE);
		dsp_error_flag = 0;
		dsp_semaphore = 0;
		m68k_level(5, CLEAR_LINE);
	}
	else
		cpu_queue_input_line(dsp_dev, RESET_LINE, CLEAR_LINE);
	if (data & 0x02)
	{
		// Drops the semaphore and the error without touching the FIFOs or the DSP's reset, so
		// words under way survive.
		dsp_error_flag = 0;
		dsp_semaphore = 0;
		m68k_level(5, CLEAR_LINE);
	}
	if (data & 0x40)
	{
		// If the DSP raised the semaphore while the interrupt was off, enabling it must raise
		// level 5 now, or the 68000 would miss the event. This test comes after the clears above,
		// so writing 0x42 clears the semaphore and raises nothing.
		if (dsp_semaphore)
			m68k_level(5, ASSERT_LINE);
	}
	else
		m68k_level(5, CLEAR_LINE);
}

void m68k_infifo_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	boost_interleave(space->machine);
	// One slot stays unused, because a full ring would otherwise look the same as an empty one.
	// With the read position at 0 the FIFO is full at write position 31, and a further word is
	// dropped without notice.
	if (((infifo_read_pos - 1) & 31) == infifo_write_pos)
		return;   // full: 31 words held
	infifo[infifo_write_pos] = data;
	infifo_write_pos = uint8_t((infifo_write_pos + 1) & 31);
}

uint16_t m68k_tlcflags_r(address_space *, offs_t, uint16_t)
{
	return uint16_t((ring_detect << 14) | (tone_detect << 7) | tlcflags_latch);
}

void m68k_tlcflags_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	tlcflags_latch = uint8_t(data & 0x40);
	const bool tone = (data & 0x40) && tone_detect;
	if (tone || ((data & 0x4000) && ring_detect))
		m68k_level(4, ASSERT_LINE);
	else if (!(data & 0x4000))
		m68k_level(4, CLEAR_LINE);
}

uint16_t m68k_tlc_dtmf_r(address_space *, offs_t, uint16_t) { return 0; }

void led_write(uint8_t data)
{
	led_status = data;
	ui_popup_time(1, "LED status: %02X\n", data);
}

// Word offsets 0-0x3FF: bits 0-7 pick the cell; bit 9 (address bit 10) is
// the store on a write and the recall on a read.
void nvram_write(running_machine *machine, offs_t offset, uint8_t data)
{
	// A cell holds four bits, so the upper half of the byte is lost. The cell is written before
	// the store below: a write at offset 0x205 sets cell 5 and then saves all 256 cells, the new
	// one included.
	nvram_shadow[offset & 0xff] = data & 0x0f;
	if (offset & 0x200)
		std::memcpy(memory_region_base(machine, "nvram"), nvram_shadow, nvram_cells);
}

uint8_t nvram_read(running_machine *machine, offs_t offset)
{
	// The value is taken before the recall, so a read that triggers one still returns the old
	// cell. Recalled contents show from the next read on.
	const uint8_t data = nvram_shadow[offset & 0xff];
	if (offset & 0x200)
		std::memcpy(nvram_shadow, memory_region_base(machine, "nvram"), nvram_cells);
	return data;
}

// The high byte is the NVRAM, the low byte's writes the LEDs.
uint16_t nvram_led_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	uint16_t data = 0x00ff;
	// The high byte is read only when its lane is accessed, because the read itself can trigger a
	// recall. A cell holding 5 gives 0x05FF, and a read of the low byte alone gives 0xFFFF.
	if (mem_mask & 0xff00)
		data = uint16_t(data | (nvram_read(space->machine, offset) << 8));
	else
		data |= 0xff00;
	return data;
}

void nvram_led_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// Each half acts only if its lane is written, and a word write does both: 0x05A3 shows A3 on
	// the LEDs and puts 5 in the cell.
	if (mem_mask & 0x00ff)
		led_write(uint8_t(data));
	if (mem_mask & 0xff00)
		nvram_write(space->machine, offset, uint8_t(data >> 8));
}

/* ----- DSP side ----- */

// An empty FIFO gives the word read last again.
uint16_t spc_infifo_data_r(address_space *, offs_t, uint16_t)
{
	// The DSP is never made to wait. At read position 0 the last word is found at index 31, and
	// after a clear that word is 0.
	if (infifo_read_pos == infifo_write_pos)
		return infifo[(infifo_read_pos - 1) & 31];
	const uint16_t data = infifo[infifo_read_pos];
	infifo_read_pos = uint8_t((infifo_read_pos + 1) & 31);
	return data;
}

void spc_outfifo_data_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	// The write itself acknowledges the DSP's interrupt, and this comes before the full test, so
	// the line drops even when the word is discarded.
	dsp_int(CLEAR_LINE);
	// The ring is full with 15 words held, for the same reason as the input FIFO.
	if (((outfifo_read_pos - 1) & 15) == outfifo_write_pos)
		return;
	outfifo[outfifo_write_pos] = data;
	outfifo_write_pos = uint8_t((outfifo_write_pos + 1) & 15);
}

void spc_latch_outfifo_error_stats(address_space *space, offs_t, uint16_t data, uint16_t)
{
	boost_interleave(space->machine);
	// The semaphore is raised whether or not the 68000 has enabled the interrupt; a 68000 that
	// polls sees it as bit 7 of its flags. Bit 0 of the DSP's word becomes the error flag.
	dsp_semaphore = 1;
	m68k_level(5, (spcflags_latch & 0x40) ? ASSERT_LINE : CLEAR_LINE);
	dsp_error_flag = uint8_t(data & 1);
}

// The DSP sees the semaphore it raised fall back to 0 when the 68000 clears it with flag bit 0 or
// 1, or by a RESET.
uint16_t spc_semaphore_r(address_space *, offs_t, uint16_t) { return dsp_semaphore; }

TIMER_CALLBACK(outfifo_read_cb)
{
	// Plays one word per tick. With the write position at 3 the newest word is at 2: a read
	// position of 1 moves on to 2 and then rests there.
	const uint16_t data = outfifo[outfifo_read_pos];
	// the newest word repeats until a newer one arrives
	if (outfifo_read_pos != ((outfifo_write_pos - 1) & 15))
		outfifo_read_pos = uint8_t((outfifo_read_pos + 1) & 15);
	dsp_int(outfifo_read_pos == ((outfifo_write_pos - 1) & 15) ? CLEAR_LINE : ASSERT_LINE);
	// The timer fires once per arming, so without this line the sound would stop after one sample.
	timer_arm_once(outfifo_timer, sample_period, 0);
	// Keeps the upper 12 bits and shifts the signed sample to the DAC's unsigned range: 0 becomes
	// 0x8000, 0x7FF0 becomes 0xFFF0 and 0x8000 becomes 0.
	dac_data_16_w(dac_dev, uint16_t((data & 0xfff0) - 0x8000));
}

/* ----- DUART and terminal ----- */

void dectalk_duart_irq(running_device *device, int, uint8_t)
{
	// HOLD_LINE keeps the level 6 request up until the 68000 takes the interrupt, so no separate
	// clear is needed here.
	cpu_queue_input_line(machine_find_device(device->machine, "maincpu"), 6, HOLD_LINE);
}

void dectalk_duart_tx(running_device *device, int, uint8_t data)
{
	terminal_write(machine_find_device(device->machine, TERMINAL_TAG), 0, data);
}

uint8_t dectalk_duart_in(running_device *device)
{
	// The upper four bits come from the switches, the lower four from duart_in_low. With the
	// default settings the first read gives 0x6F, and the hack below turns later ones into 0x7F.
	uint8_t data = uint8_t((input_port_read(device->machine, "duart_in") & 0xf0) | (duart_in_low & 0x0f));
	if (duart_in_read_once && (input_port_read(device->machine, "hacks") & 0x01))
		data |= 0x10;
	// Set after the test above, so the first read after a RESET reports the self-test switch as it
	// really stands.
	duart_in_read_once = 1;
	return data;
}

void dectalk_duart_out(running_device *, uint8_t data) { duart_outport = data; }

void dectalk_terminal_key(running_device *device, uint32_t, uint8_t data)
{
	duart68681_rx_data(machine_find_device(device->machine, "duart68681"), 1, data);
}

const duart68681_config dectalk_duart_config = { dectalk_duart_irq, dectalk_duart_tx, dectalk_duart_in,
	                                             dectalk_duart_out, 0, 0, 0, 0 };
const terminal_interface dectalk_terminal_intf = { DEVCB_HANDLER(dectalk_terminal_key) };

/* ----- lifecycle ----- */

void dectalk_68k_reset_hook(running_device *device)
{
	duart_in_read_once = 0;
	led_status = 0;
	// Cells changed since the last store are lost here, as the region overwrites them.
	std::memcpy(nvram_shadow, memory_region_base(device->machine, "nvram"), nvram_cells);
	// Bit 0 set matches the DSP's reset line asserted below. The 68000 must write the flags with
	// bit 0 clear before the DSP can run.
	spcflags_latch = 1;
	tlcflags_latch = 0;
	clear_all_fifos();
	dsp_int(ASSERT_LINE);
	dsp_semaphore = 0;
	m68k_level(5, CLEAR_LINE);
	dsp_error_flag = 0;
	cpu_queue_input_line(dsp_dev, RESET_LINE, ASSERT_LINE);
	tone_detect = ring_detect = 0;
	duart_in_low = 0x0f;
	duart_outport = 0;
}

void machine_reset_dectalk(running_machine *machine)
{
	// Only registers the hook. The clearing happens when the 68000 executes its RESET instruction,
	// not at this point.
	m68k_set_reset_callback(machine_find_device(machine, "maincpu"), dectalk_68k_reset_hook);
}

void driver_init_dectalk(running_machine *machine)
{
	std::memset(nvram_shadow, 0, sizeof(nvram_shadow));
	led_status = dsp_semaphore = dsp_error_flag = spcflags_latch = tlcflags_latch = 0;
	tone_detect = ring_detect = duart_in_low = duart_outport = duart_in_read_once = 0;
	// The devices must be found before the dsp_int call below, which goes through dsp_dev, and
	// before the timer is armed, whose callback uses dsp_dev and dac_dev.
	maincpu_dev = machine_find_device(machine, "maincpu");
	dsp_dev = machine_find_device(machine, "dsp");
	dac_dev = machine_find_device(machine, "dac");
	clear_all_fifos();
	dsp_int(ASSERT_LINE);
	outfifo_timer = timer_alloc(machine, outfifo_read_cb, nullptr, __FILE__, __LINE__, "outfifo_read_cb");
	timer_arm_once(outfifo_timer, sample_period, 0);
}

// The "nvram" region's 256 cells; a file of another size is refused and
// the defaults stay.
void dectalk_nvram(running_machine *machine, voxa_file *file, int read_or_write)
{
	uint8_t *region = memory_region_base(machine, "nvram");
	if (region == nullptr || file == nullptr)
		return;
	if (read_or_write)
	{
		// Saves the region, not the working cells: a change the 68000 never stored does not reach
		// the file.
		voxa_file_write(file, region, nvram_cells);
		return;
	}
	const uint64_t size = voxa_file_size(file);
	if (size != nvram_cells)
	{
		logerror("dectalk: the NVRAM file holds %llu bytes, not %u: the defaults stay\n",
		         static_cast<unsigned long long>(size), unsigned(nvram_cells));
		return;
	}
	uint8_t cells[nvram_cells];
	// The file goes into a local buffer first, so a short read cannot leave the region half old
	// and half new. Only the low four bits of each byte are then copied, as a cell can hold no
	// more.
	if (voxa_file_read(file, cells, nvram_cells) != nvram_cells)
	{
		logerror("dectalk: the NVRAM file could not be read: the defaults stay\n");
		return;
	}
	for (uint32_t n = 0; n < nvram_cells; n++)
		region[n] = cells[n] & 0x0f;
}

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(dectalk_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x03ffff) AM_ROM AM_MIRROR(0x740000)
	AM_RANGE(0x080000, 0x093fff) AM_RAM AM_MIRROR(0x760000)
	AM_RANGE(0x094000, 0x0947ff) AM_READWRITE(nvram_led_r, nvram_led_w) AM_MIRROR(0x763800)
	AM_RANGE(0x098000, 0x09801f) AM_DEVREADWRITE_BITS("duart68681", duart68681_r, duart68681_w, 8, 0x01) AM_MIRROR(0x763fe0)
	AM_RANGE(0x09c000, 0x09c001) AM_READWRITE(m68k_spcflags_r, m68k_spcflags_w) AM_MIRROR(0x763ff8)
	AM_RANGE(0x09c002, 0x09c003) AM_WRITE(m68k_infifo_w) AM_MIRROR(0x763ff8)
	AM_RANGE(0x09c004, 0x09c005) AM_READWRITE(m68k_tlcflags_r, m68k_tlcflags_w) AM_MIRROR(0x763ff8)
	AM_RANGE(0x09c006, 0x09c007) AM_READ(m68k_tlc_dtmf_r) AM_MIRROR(0x763ff8)
ADDRESS_MAP_END

static ADDRESS_MAP_START(dsp_prg, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000, 0x7ff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(dsp_io, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x00, 0x00) AM_WRITE(spc_latch_outfifo_error_stats)
	AM_RANGE(0x01, 0x01) AM_READWRITE(spc_infifo_data_r, spc_outfifo_data_w)
	AM_RANGE(0x10, 0x10) AM_READ(spc_semaphore_r)
ADDRESS_MAP_END

/* ----- input ports ----- */

INPUT_PORTS_START(dectalk)
	PORT_START("duart_in")
	PORT_BIT(0x0f, 0x00, UNKNOWN)
	PORT_DIPNAME(0x10, 0x00, "Skip Self Test (IP4)")
	PORT_DIPSETTING(0x10, "Open (VCC)")
	PORT_DIPSETTING(0x00, "Short to GND")
	PORT_DIPNAME(0x20, 0x20, "Unknown (IP5)")
	PORT_DIPSETTING(0x20, "Open (VCC)")
	PORT_DIPSETTING(0x00, "Short to GND")
	PORT_DIPNAME(0x40, 0x40, "Unknown (IP6)")
	PORT_DIPSETTING(0x40, "Open (VCC)")
	PORT_DIPSETTING(0x00, "Short to GND")
	PORT_BIT(0x80, 0x00, UNKNOWN)

	PORT_START("hacks")
	PORT_CONFNAME(0x01, 0x01, "Hack to prevent hang when skip self test is shorted")
	PORT_CONFSETTING(0x00, DEF_STR(Off))
	PORT_CONFSETTING(0x01, DEF_STR(On))

	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(dectalk_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 10000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dectalk_mem)
	MCONFIG_MACHINE_RESET(machine_reset_dectalk)
	MCONFIG_NVRAM_HANDLER(dectalk_nvram)

	MCONFIG_DEVICE_ADD("duart68681", DUART68681, 3686400)
	MCONFIG_DEVICE_CONFIG(dectalk_duart_config)

	MCONFIG_CPU_ADD("dsp", tms32010_get_info, 20000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dsp_prg)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, dsp_io)

	MCONFIG_QUANTUM_TIME(1000000000000000LL / 100)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.9)

	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, dectalk_terminal_intf)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(dectalk)
	ROM_REGION16_BE(0x40000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("sp8510123e5.e8", 0x00000, 0x4000, CRC(03e1eefa))
	ROM_LOAD16_BYTE("sp8510119e5.e22", 0x00001, 0x4000, CRC(af20411f))
	ROM_LOAD16_BYTE("sp8510124e5.e7", 0x08000, 0x4000, CRC(9edeafcb))
	ROM_LOAD16_BYTE("sp8510120e5.e21", 0x08001, 0x4000, CRC(f2a346a6))
	ROM_LOAD16_BYTE("sp8510125e5.e6", 0x10000, 0x4000, CRC(1c0100d1))
	ROM_LOAD16_BYTE("sp8510121e5.e20", 0x10001, 0x4000, CRC(4cb081bd))
	ROM_LOAD16_BYTE("sp8510126e5.e5", 0x18000, 0x4000, CRC(7823dedb))
	ROM_LOAD16_BYTE("sp8510122e5.e19", 0x18001, 0x4000, CRC(b86370e6))
	ROM_LOAD16_BYTE("sp8510103e5.e4", 0x20000, 0x4000, CRC(35aac6b9))
	ROM_LOAD16_BYTE("sp8510095e5.e18", 0x20001, 0x4000, CRC(2296fe39))
	ROM_LOAD16_BYTE("sp8510104e5.e3", 0x28000, 0x4000, CRC(9658b43c))
	ROM_LOAD16_BYTE("sp8510096e5.e17", 0x28001, 0x4000, CRC(cf236077))
	ROM_LOAD16_BYTE("sp8510105e5.e2", 0x30000, 0x4000, CRC(09cddd28))
	ROM_LOAD16_BYTE("sp8510097e5.e16", 0x30001, 0x4000, CRC(49434da1))
	ROM_LOAD16_BYTE("sp8510106e5.e1", 0x38000, 0x4000, CRC(a389ab31))
	ROM_LOAD16_BYTE("sp8510098e5.e15", 0x38001, 0x4000, CRC(3d8910e7))

	ROM_REGION16_BE(0x2000, "dsp", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("lm8506205f4.e70", 0x0000, 0x0800, CRC(ed76a3ad))
	ROM_LOAD16_BYTE("lm8504204f4.e69", 0x0001, 0x0800, CRC(79bb54ff))

	// the cells' defaults
	ROM_REGION(0x100, "nvram", ROMREGION_ERASE00)
	ROM_FILL(0x00, 1, 0x05)
	ROM_FILL(0x04, 1, 0x00)
	ROM_FILL(0x08, 1, 0x06)
	ROM_FILL(0x0c, 1, 0x01)
	ROM_FILL(0x10, 1, 0x06)
	ROM_FILL(0x14, 1, 0x0b)
	ROM_FILL(0x18, 1, 0x02)
	ROM_FILL(0x1c, 1, 0x02)
	ROM_FILL(0x20, 1, 0x01)
	ROM_FILL(0x24, 1, 0x01)
	ROM_FILL(0x28, 1, 0x00)
	ROM_FILL(0x2c, 1, 0x01)
	ROM_FILL(0xfc, 1, 0x0d)
	ROM_FILL(0xfd, 1, 0x02)
	ROM_FILL(0xfe, 1, 0x05)
	ROM_FILL(0xff, 1, 0x0b)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_dectalk;
// The driver init named here makes the first device lookups and starts the sample timer. The ROM
// set's "nvram" region supplies the cells' defaults, which stay in force when no valid NVRAM file
// is loaded.
const game_driver driver_dectalk = { "src/drux/drivers/dectalk.cpp", "0", "dectalk", "DECTalk DTC-01", "1984", "DEC",
	                                 dectalk_machine_config, INPUT_PORTS_NAME(dectalk), driver_init_dectalk,
	                                 ROM_NAME(dectalk), nullptr, GAME_NOT_WORKING };
