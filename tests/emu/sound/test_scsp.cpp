// The SCSP: pitch steps, interpolation and loops of 8- and 16-bit slots,
// sample inversion, envelopes and the monitor register, the LFO phase
// steps, timers and their interrupts, the MIDI queue, the main-CPU
// trigger, single DSP steps worked by hand, a slot through the DSP to the
// output, saved state and random register traffic over small sound RAMs.
#include "emu/sound/scsp.h"

#include "emu/addrmap.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/pending.h"
#include "emu/sound.h"
#include "emu/sound/scspdsp.h"
#include "emu/sound/scspslot.h"
#include "chiptest.h"
#include "testcpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> irqs;
void note_irq(running_device *, int irq)
{
	irqs.push_back(irq);
}
const scsp_interface scsp_intf = { 0, note_irq };

MCONFIG_START(scsp_config)
	MCONFIG_SOUND_ADD("scsp", SOUND_SCSP, 0)
	MCONFIG_SOUND_CONFIG(scsp_intf)
	MCONFIG_SOUND_ADD("scsp2", SOUND_SCSP, 0)
	MCONFIG_SOUND_ADD("scsp_small", SOUND_SCSP, 0)
MCONFIG_END

// slot word 0 bits
constexpr uint16_t KEY_ON = 0x1800, KEY_OFF = 0x1000, PCM8 = 0x10;

struct scsp_fixture : chip_test
{
	running_device *scsp = nullptr;
	uint16_t *ram = nullptr;

	void SetUp() override
	{
		irqs.clear();
		start(scsp_config, [](running_machine *machine) {
			std::memset(memory_region_alloc(machine, "scsp", 0x80000, 0)->base, 0, 0x80000);
			std::memset(memory_region_alloc(machine, "scsp_small", 0x3000, 0)->base, 0, 0x3000);
		});
		scsp = device("scsp");
		ram = reinterpret_cast<uint16_t *>(memory_region_base(run->tm, "scsp"));
	}
	void w(uint32_t address, uint16_t value, running_device *chip = nullptr)
	{
		scsp_w(chip ? chip : scsp, address / 2, value, 0xffff);
	}
	uint16_t r(uint32_t address) { return scsp_r(scsp, address / 2, 0xffff); }
	void slot_w(int slot, int word, uint16_t value) { w(uint32_t(slot) * 0x20 + uint32_t(word) * 2, value); }
	// A slot playing straight to both sides at unity (sound direct, TL 0,
	// full direct level, centre): the output is the interpolated sample.
	void direct_slot(int slot, uint32_t sa, uint16_t lsa, uint16_t lea, uint16_t octfns, uint16_t flags)
	{
		slot_w(slot, 0, KEY_OFF);
		slot_w(slot, 1, uint16_t(sa));
		slot_w(slot, 2, lsa);
		slot_w(slot, 3, lea);
		slot_w(slot, 4, 31);             // AR 31
		slot_w(slot, 5, 15 << 10);       // no key scaling
		slot_w(slot, 6, 0x100);          // SDIR
		slot_w(slot, 8, octfns);
		slot_w(slot, 11, 7 << 13);
		slot_w(slot, 0, uint16_t(KEY_ON | flags | (sa >> 16)));
	}
	std::vector<int> left(int count) { return run->run_samples(scsp, count)[0]; }
};

TEST_F(scsp_fixture, Identity)
{
	expect_chip_identity(scsp_get_info, "SCSP", "Sega/Yamaha custom", "2.1.1", "src/emu/sound/scsp.cpp");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(scsp, 0)), 44100);
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(device("scsp2"), 0)), 44100);
}

// OCT 0 plays a sample per output sample, OCT 1 two, OCT -1 interpolates
// halfway; a no-loop slot stops as its next position reaches LEA.
TEST_F(scsp_fixture, PitchInterpolationAndNoLoopEnd)
{
	for (int i = 0; i < 64; i++)
		ram[0x800 + i] = uint16_t(i * 100);
	direct_slot(0, 0x1000, 0, 8, 0x0000, 0);
	EXPECT_EQ(left(10), (std::vector<int>{ 0, 100, 200, 300, 400, 500, 600, 0, 0, 0 }));
	EXPECT_EQ(r(0x000) & 0x0800, 0);   // KEYONB cleared at the end

	direct_slot(1, 0x1000, 0, 8, 0x0800, 0);   // OCT 1
	EXPECT_EQ(left(5), (std::vector<int>{ 0, 200, 400, 600, 0 }));
	direct_slot(1, 0x1000, 0, 3, 0x7800, 0);   // OCT -1
	EXPECT_EQ(left(5), (std::vector<int>{ 0, 50, 100, 150, 0 }));
	// a 16-bit slot with an odd SA reads from the even address below
	direct_slot(2, 0x1001, 0, 3, 0x0000, 0);
	EXPECT_EQ(left(3), (std::vector<int>{ 0, 100, 0 }));

	EXPECT_EQ(scspslot::pitch_step(8, 0), 16u);   // OCT -8: 1/256 sample
	EXPECT_EQ(scspslot::pitch_step(0, 0x3ff), 2047u * 4);
}

// 8-bit samples lie in the byte lanes of host-order words (address XOR 1)
// and are scaled by 256; SBCTL inverts them.
TEST_F(scsp_fixture, EightBitSamplesAndInversion)
{
	ram[0x1000] = 0x0102;   // bytes 0x2000 = 0x01, 0x2001 = 0x02
	ram[0x1001] = 0xfe7f;   // bytes 0x2002 = 0xFE, 0x2003 = 0x7F
	direct_slot(0, 0x2000, 0, 100, 0x0000, PCM8 | 0x20);
	EXPECT_EQ(left(4), (std::vector<int>{ 256, 512, -512, 127 * 256 }));
	slot_w(0, 0, KEY_OFF);

	// clang-format off
	struct { uint16_t sbctl; int expect; } cases[] = {
		{ 0x0200, 256 ^ 0x7fff },
		{ 0x0400, int16_t(256 ^ 0x8000) },
		{ 0x0600, int16_t((256 ^ 0x7fff) ^ 0x8000) },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		direct_slot(0, 0x2000, 0, 100, 0x0000, uint16_t(PCM8 | 0x20 | c.sbctl));
		EXPECT_EQ(left(1)[0], c.expect) << std::hex << c.sbctl;
		slot_w(0, 0, KEY_OFF);
	}
}

// Normal, reverse and alternating loops over samples 2..5 of a ramp.
TEST_F(scsp_fixture, LoopModes)
{
	for (int i = 0; i < 16; i++)
		ram[i] = uint16_t(i);
	// clang-format off
	struct { int mode; std::vector<int> expect; } cases[] = {
		{ 1, { 0, 1, 2, 3, 4, 2, 3, 4, 2, 3, 4, 2 } },
		{ 2, { 0, 1, 3, 2, 4, 3, 2, 4, 3, 2, 4, 3 } },
		{ 3, { 0, 1, 2, 3, 4, 3, 2, 3, 4, 3, 2, 3 } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		direct_slot(0, 0, 2, 5, 0x0000, uint16_t(c.mode << 5));
		EXPECT_EQ(left(12), c.expect) << "mode " << c.mode;
		slot_w(0, 0, KEY_OFF);
		left(1);
	}
}

// The envelope: an instant attack gives 4092 then unity; attack rates 0
// and 1 never move; EGHOLD holds full level during a slow attack; a DECAY2
// slot with D2R 0 holds; a release ends the slot. The monitor reads SGC,
// EG and CA of the slot MSLC names.
TEST_F(scsp_fixture, EnvelopeAndMonitor)
{
	EXPECT_EQ(scspslot::env_level_table[1023], 4096);
	EXPECT_EQ(scspslot::env_level_table[0], 0);
	for (int i = 0; i < 64; i++)
		ram[i] = 0x4000;
	auto play = [&](uint16_t word4, uint16_t word5, int count) {
		slot_w(0, 2, 0);
		slot_w(0, 3, 60);
		slot_w(0, 4, word4);
		slot_w(0, 5, word5);
		slot_w(0, 6, 0);
		slot_w(0, 8, 0);
		slot_w(0, 11, 7 << 13);
		slot_w(0, 0, KEY_ON | 0x20);
		return left(count);
	};
	const int full = 0x4000;
	EXPECT_EQ(play(31, 15 << 10 | 31, 3), (std::vector<int>{ (full * 4092) >> 12, full, full }));
	w(0x408, 0);   // MSLC 0
	EXPECT_EQ(r(0x408), scspslot::DECAY2 << 5 | 0);   // D1R 0 steps at once below DL 0

	slot_w(0, 0, KEY_OFF | 0x20);
	left(200);
	EXPECT_EQ(r(0x000) & 0x0800, 0);
	EXPECT_EQ(r(0x408) & 0x7f, scspslot::RELEASE << 5 | 31);   // released to level 0

	// AR 0 with no key scaling: rate 0 holds 0x17F
	EXPECT_EQ(play(0, 15 << 10, 3), std::vector<int>(3, (full * (0x17f << 2)) >> 12));
	EXPECT_EQ(r(0x408) & 0x7f, scspslot::ATTACK << 5 | (31 - (0x17f >> 5)));
	slot_w(0, 0, KEY_OFF);
	// ... and EGHOLD plays the attack at full level
	EXPECT_EQ(play(0x20 | 1, 15 << 10, 2), std::vector<int>(2, (full * 4092) >> 12));
	slot_w(0, 0, KEY_OFF);

	// D1R 31 with DL 16: DECAY1 down to level 16 << 5, then DECAY2 holds
	// with D2R 0
	play(31 | 31 << 6, 15 << 10 | 16 << 5, 400);
	EXPECT_EQ(r(0x408) & 0x60, scspslot::DECAY2 << 5);
	const std::vector<int> held = left(4);
	EXPECT_EQ(held, std::vector<int>(4, held[0]));
	EXPECT_LT(held[0], full);
	slot_w(0, 0, KEY_OFF);
}

TEST_F(scsp_fixture, LfoPhaseSteps)
{
	const uint32_t expect[32] = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3,
	                              4, 4, 5, 7, 9, 10, 12, 16, 21, 25, 31, 42, 64, 85, 127, 256 };
	for (int f = 0; f < 32; f++)
		EXPECT_EQ(scspslot::lfo.phase_step[f], expect[f]) << f;
	// an amplitude LFO with a phase step of 0 never moves: a square wave at
	// its first phase attenuates by the full depth, sample after sample
	for (int i = 0; i < 64; i++)
		ram[i] = 0x4000;
	slot_w(0, 3, 60);
	slot_w(0, 4, 31);
	slot_w(0, 5, 15 << 10);
	slot_w(0, 11, 7 << 13);
	slot_w(0, 9, 0 << 10 | 1 << 3 | 7);   // LFOF 0, square, depth 7
	slot_w(0, 0, KEY_ON | 0x20);
	const int gain = scspslot::lfo.amp_scale[7][255];
	const int first = (((0x4000 * (gain << 4)) >> 12) * 4092) >> 12;
	const std::vector<int> heard = left(3);
	EXPECT_EQ(heard[0], first);
	EXPECT_EQ(heard[1], heard[2]);
}

// Timer A with prescale 0 and count 0xFE fires after one sample period and
// raises its level; count 0xFF never fires; clearing an expired timer's
// pending bit leaves it pending again.
TEST_F(scsp_fixture, TimersAndInterrupts)
{
	w(0x41e, 0x40);
	w(0x424, 0x40);   // timer A level 1 | 4 = 5
	w(0x428, 0x40);
	w(0x418, 0x00fe);
	w(0x41a, 0x00ff);
	run->run_samples(scsp, 2);
	EXPECT_EQ(r(0x420) & 0x1c0, 0x40);
	EXPECT_EQ(r(0x418), 0x00ff);
	EXPECT_EQ(irqs, std::vector<int>{ 5 });

	irqs.clear();
	w(0x422, 0x40);
	EXPECT_EQ(irqs, std::vector<int>{ -5 });   // nothing else pending
	EXPECT_EQ(r(0x420) & 0x40, 0x40);

	// prescale 2 (x4) and count 0xFD: f = 11025 / 2
	w(0x41c, 0x02fd);
	w(0x422, 0x100);   // timer C was idle at 0xFFFF and so pending
	run->run_samples(scsp, 7);
	EXPECT_EQ(r(0x420) & 0x100, 0);
	run->run_samples(scsp, 2);
	EXPECT_EQ(r(0x420) & 0x100, 0x100);

	// a second chip is not the master: its timers do nothing
	running_device *other = device("scsp2");
	w(0x418, 0x00fe, other);
	run->run_samples(other, 3);
	EXPECT_EQ(scsp_r(other, 0x420 / 2, 0xffff), 0);
}

// The MIDI queue: bytes in are read back in order; an empty queue gives the
// byte at the read position again. A write of 0x406 on any chip feeds the
// queue of "scsp".
TEST_F(scsp_fixture, MidiQueue)
{
	w(0x41e, 0x08);
	w(0x424, 0x08);   // MIDI level 1
	scsp_midi_in(scsp, 0, 0x90);
	EXPECT_EQ(irqs, std::vector<int>{ 1 });
	w(0x406, 0x3c, device("scsp2"));
	EXPECT_EQ(r(0x404) & 0xff, 0x90);
	EXPECT_EQ(r(0x404) & 0xff, 0x3c);
	EXPECT_EQ(r(0x404) & 0xff, 0x00);   // empty: stays at the next slot
	EXPECT_EQ(r(0x404) & 0xff, 0x00);
	scsp_midi_in(scsp, 0, 0x7f);
	EXPECT_EQ(scsp_midi_out_r(scsp), 0x7f);
	EXPECT_EQ(irqs, (std::vector<int>{ 1, 1, -1, -1, -1, -1, 1 }));
}

// A write of 0x42A raises the main CPU's line 9 (vector 0x46) only where
// the system gives its interrupt-controller block and bit 6 of its word 40
// is clear.
MCONFIG_START(scsp_cpu_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_SOUND_ADD("scsp", SOUND_SCSP, 0)
MCONFIG_END

TEST_F(scsp_fixture, MainCpuTrigger)
{
	run.reset();
	start(scsp_cpu_config);
	running_device *chip = device("scsp");
	cpu_input_line &line9 = cpu_get_class_data(device("maincpu"))->input[9];
	const std::string line = "SCSP: Main CPU interrupt\n";
	uint32_t block[64] = {};
	struct { uint32_t *regs; uint32_t word40; bool raised; } cases[] = {
		{ nullptr, 0, false }, { block, 0x40, false }, { block, 0xffffffbf, true },
	};
	for (const auto &c : cases)
	{
		block[40] = c.word40;
		saturn_intc_regs = c.regs;
		run->tm.clear_log();
		scsp_w(chip, 0x42a / 2, 1, 0xffff);
		EXPECT_EQ(line9.queue_count, c.raised ? 1 : 0);
		EXPECT_EQ(run->tm.log_text().find(line) != std::string::npos, c.raised);
	}
	// raised again, logged once
	run->tm.clear_log();
	scsp_w(chip, 0x42a / 2, 1, 0xffff);
	EXPECT_EQ(line9.queue_count, 2);
	EXPECT_EQ(run->tm.log_text(), "");
	saturn_intc_regs = nullptr;
	EXPECT_EQ(line9.event_queue[0], 0x46 << 8 | HOLD_LINE);
	EXPECT_EQ(scsp_r(chip, 0x42a / 2, 0xffff), 1);
}

// A CPU that only owns a program space (16-bit big-endian bus, 24-bit
// addresses): RAM below 0x80000 and the SCSP's registers at 0x100000, so
// that DMA reaches both.
struct buscpu_state
{
	int32_t         icount;
	cpu_state_table table;
};

int32_t buscpu_execute(running_device *device, int32_t cycles)
{
	static_cast<buscpu_state *>(cpu_get_context(device))->icount = 0;
	return cycles;
}
void buscpu_init(running_device *, cpu_irq_callback) {}
void buscpu_reset(running_device *) {}

// clang-format off
ADDRESS_MAP_START(buscpu_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x07ffff) AM_RAM
	AM_RANGE(0x100000, 0x100fff) AM_DEVREADWRITE("scsp", scsp_r, scsp_w)
ADDRESS_MAP_END
// clang-format on

void buscpu_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	buscpu_state *cpu = running != nullptr ? static_cast<buscpu_state *>(cpu_get_context(running)) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_ENDIANNESS:          info->i = ENDIANNESS_BIG; break;
		case DEVICE_INFO_DATABUS_WIDTH_0:     info->i = 16; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_0:     info->i = 24; break;
		case DEVICE_INFO_DEFAULT_MAP_0:       info->p = const_cast<addrmap_token *>(buscpu_map); break;
		case CPUINFO_CONTEXT_SIZE:            info->i = sizeof(buscpu_state); break;
		case CPUINFO_INPUT_LINES:             info->i = 1; break;
		case CPUINFO_CLOCK_MULTIPLIER:        info->i = 1; break;
		case CPUINFO_CLOCK_DIVIDER:           info->i = 1; break;
		case CPUINFO_MIN_INSTRUCTION_BYTES:   info->i = 2; break;
		case CPUINFO_MAX_INSTRUCTION_BYTES:   info->i = 2; break;
		case CPUINFO_MIN_CYCLES:              info->i = 1; break;
		case CPUINFO_MAX_CYCLES:              info->i = 1; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (cpu) info->p = &cpu->icount; break;
		case CPUINFO_PTR_STATE_TABLE:         if (cpu) info->p = &cpu->table; break;
		case CPUINFO_FCT_INIT:                info->f = reinterpret_cast<genf>(buscpu_init); break;
		case CPUINFO_FCT_RESET:               info->f = reinterpret_cast<genf>(buscpu_reset); break;
		case CPUINFO_FCT_EXECUTE:             info->f = reinterpret_cast<genf>(buscpu_execute); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Bus"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Test"); break;
	}
}

MCONFIG_START(scsp_dma_config)
	MCONFIG_CPU_ADD("maincpu", buscpu_get_info, 1000000)
	MCONFIG_SOUND_ADD("scsp", SOUND_SCSP, 0)
MCONFIG_END

// DDIR 0 copies words of the first CPU's space into the registers (here
// slot 1's) and keeps the DMA registers as they were; DDIR 1 copies
// registers into memory.
TEST_F(scsp_fixture, DmaThroughTheMainCpuSpace)
{
	run.reset();
	start(scsp_dma_config);
	running_device *chip = device("scsp");
	address_space *space = device_get_space(device("maincpu"), ADDRESS_SPACE_PROGRAM);
	const uint16_t words[4] = { 0x0012, 0x3456, 0x0789, 0x0abc };
	for (int i = 0; i < 4; i++)
		space->accessors.write_word(space, offs_t(0x1000 + 2 * i), words[i]);
	scsp_w(chip, 0x412 / 2, 0x1000, 0xffff);
	scsp_w(chip, 0x414 / 2, 0x0020, 0xffff);
	scsp_w(chip, 0x416 / 2, 0x1008, 0xffff);
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(scsp_r(chip, offs_t(0x20 / 2 + i), 0xffff), words[i]) << i;
	EXPECT_EQ(scsp_r(chip, 0x414 / 2, 0xffff), 0x0020);
	EXPECT_EQ(scsp_r(chip, 0x416 / 2, 0xffff), 0x0008);   // DEXE cleared

	scsp_w(chip, 0x412 / 2, 0x2000, 0xffff);
	scsp_w(chip, 0x414 / 2, 0x0020, 0xffff);
	scsp_w(chip, 0x416 / 2, 0x3006, 0xffff);
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(space->accessors.read_word(space, offs_t(0x2000 + 2 * i)), words[i]) << i;
	EXPECT_EQ(space->accessors.read_word(space, 0x2006), 0);
}

// A DMA without a CPU to reach logs its start and moves nothing.
TEST_F(scsp_fixture, DmaWithoutCpu)
{
	w(0x412, 0x1235);
	w(0x414, 0x3222);
	w(0x416, 0x1010);
	EXPECT_NE(run->tm.log_text().find("SCSP: DMA transfer START\nDMEA: 31234 DRGA: 0222 DTLG: 0010\nDGATE: 0  DDIR: 0\n"),
	          std::string::npos);
	EXPECT_EQ(r(0x416) & 0x1000, 0);
}

// ----- the DSP, one hand-worked program at a time -----

uint16_t w0(int tra, int twt, int twa) { return uint16_t(tra << 8 | twt << 7 | twa); }
uint16_t w1(int xsel, int ysel, int ira, int iwt, int iwa)
{
	return uint16_t(xsel << 15 | ysel << 13 | ira << 6 | iwt << 5 | iwa);
}
enum : uint16_t { TABLE = 0x8000, MWT = 0x4000, MRD = 0x2000, EWT = 0x1000, ADRL = 0x80, FRCL = 0x40,
                  YRL = 0x08, NEGB = 0x04, ZERO = 0x02, BSEL = 0x01 };
uint16_t shift(int s) { return uint16_t(s << 4); }
uint16_t w3(int nofl, int coef, int masa, int adreb = 0, int nxadr = 0)
{
	return uint16_t(nofl << 15 | coef << 9 | masa << 2 | adreb << 1 | nxadr);
}

struct dsp_case
{
	const char *name;
	std::vector<uint16_t> program;   // four words a step
	int32_t mixs0, temp0, coef0;
	int16_t efreg0;                  // after one run
};

TEST(scsp_dsp, SingleSteps)
{
	// step 1 of each program takes the ACC that step 0 made through the
	// shifter into EFREG[0]
	const uint16_t store = EWT;
	// clang-format off
	const dsp_case cases[] = {
		// X = MIXS[0] << 4 = 0x10000, Y = 0x7FF8 >> 3 = 4095: ACC = 65520
		{ "coefficient", { w0(0, 0, 0), w1(1, 1, 0x20, 0, 0), 0, w3(0, 0, 0),
		                   0, 0, store, 0 }, 0x1000, 0, 0x7ff8, 65520 >> 8 },
		// B = -TEMP[0], X x Y = 0
		{ "negated temp", { 0, 0, NEGB, 0, 0, 0, store, 0 }, 0, 0x1000, 0, -16 },
		// B = TEMP = 0x500000; SHIFT 1 doubles and saturates
		{ "shift 1", { 0, 0, 0, 0, 0, 0, uint16_t(store | shift(1)), 0 }, 0, 0x500000, 0, 0x7fff },
		// SHIFT 2 doubles and wraps: 0xA00000 is -0x600000
		{ "shift 2", { 0, 0, 0, 0, 0, 0, uint16_t(store | shift(2)), 0 }, 0, 0x500000, 0, -0x6000 },
		// X x Y = 0x7FFFFF x -4096 >> 12 plus B = -0x7FFFFF: SHIFT 0 saturates
		{ "shift 0", { 0, w1(0, 1, 0, 0, 0), NEGB, 0, 0, 0, uint16_t(store | shift(0)), 0 }, 0, 0x7fffff, -0x8000,
		  -0x8000 },
		// TEMP is read as 24-bit signed: 0xFFF000 is -4096
		{ "24-bit temp", { 0, 0, 0, 0, 0, 0, store, 0 }, 0, 0xfff000, 0, -16 },
		// YRL loads Y_REG from INPUTS = MIXS << 4 = 0x123450 in step 0;
		// step 1: X = INPUTS, Y = Y_REG bits 11-23 = 0x246; step 2 stores
		{ "y register", { 0, w1(0, 0, 0x20, 0, 0), YRL, 0,
		                  0, w1(1, 2, 0x20, 0, 0), 0, 0,
		                  0, 0, store, 0 }, 0x12345, 0, 0, int16_t(((0x123450LL * 0x246) >> 12) >> 8) },
		// FRCL: FRC_REG = (SHIFTED >> 11) & 0x1FFF of TEMP 0x400000 = 0x800;
		// step 2 multiplies INPUTS 0x10000 by it
		{ "fraction register", { 0, 0, 0, 0,
		                         0, 0, FRCL, 0,
		                         0, w1(1, 0, 0x20, 0, 0), ZERO, 0,
		                         0, 0, uint16_t(store | ZERO), 0 }, 0x1000, 0x400000, 0,
		  int16_t((0x10000LL * 0x800 >> 12) >> 8) },
		// IRA 0x32 ends the run before anything is stored
		{ "high input ends the run", { 0, w1(0, 0, 0x32, 0, 0), store, 0 }, 5, 0x10000, 0, 0 },
		// a mix input past 2^27 (summed over runs that ended early) gives
		// its low 20 bits: INPUTS = 0x123450, Y = 0x4000 >> 3
		{ "wide mix input", { w0(0, 0, 0), w1(1, 1, 0x20, 0, 0), 0, w3(0, 0, 0),
		                      0, 0, store, 0 }, 0x0ff12345, 0, 0x4000, int16_t(((0x123450LL * 0x800) >> 12) >> 8) },
	};
	// clang-format on
	for (const dsp_case &c : cases)
	{
		std::vector<uint16_t> mem(0x40000);
		scsp_dsp dsp;
		scsp_dsp_init(&dsp);
		dsp.ram = mem.data();
		dsp.ram_length = 0x40000;
		std::copy(c.program.begin(), c.program.end(), dsp.MPRO);
		dsp.TEMP[0] = c.temp0;
		dsp.COEF[0] = int16_t(c.coef0);
		scsp_dsp_set_sample(&dsp, c.mixs0, 0, 0);
		scsp_dsp_start(&dsp);
		EXPECT_EQ(dsp.step_count, int(c.program.size() / 4)) << c.name;
		scsp_dsp_step(&dsp);
		EXPECT_EQ(dsp.EFREG[0], c.efreg0) << c.name;
		const bool ended = std::string(c.name) == "high input ends the run";
		EXPECT_EQ(dsp.ring_counter, ended ? 0u : 0xffffffffu) << c.name;
		EXPECT_EQ(dsp.MIXS[0], ended ? c.mixs0 : 0) << c.name;
	}
}

TEST(scsp_dsp, MemoryFormatAndAddresses)
{
	struct { int32_t value; uint16_t packed; } formats[] = {
		{ 0, 0x6000 }, { 0x7fffff, 0x07ff }, { -0x800000, 0x8000 }, { 0x400000, 0x0000 }, { 0x7ff, 0x67ff },
	};
	for (const auto &f : formats)
		EXPECT_EQ(scsp_dsp_pack(f.value), f.packed) << std::hex << f.value;
	EXPECT_EQ(scsp_dsp_unpack(0x0000), 0x400000);
	EXPECT_EQ(scsp_dsp_unpack(0x7800), 0);
	EXPECT_EQ(scsp_dsp_unpack(0x07ff), 0x7ff800);
	EXPECT_EQ(scsp_dsp_unpack(0x8000), -0x800000);
	for (int32_t v : { 0x123456, -0x123456, 0x7ff, -1 })
		EXPECT_EQ(scsp_dsp_unpack(scsp_dsp_pack(v)) >> 11, v >> 11) << v;

	// step 0 (even) writes nothing, step 1 (odd) writes TEMP 0x123400 >> 8
	// plainly (NOFL) at ring base 1 + MADRS 5; step 3 reads MADRS 1 outside
	// the ring (TABLE) and step 4 puts it in MEMS[3]
	std::vector<uint16_t> mem(0x40000);
	scsp_dsp dsp;
	scsp_dsp_init(&dsp);
	dsp.ram = mem.data();
	dsp.ram_length = 0x40000;
	dsp.RBP = 1;
	dsp.MADRS[0] = 5;
	dsp.MADRS[1] = 0x10;
	dsp.TEMP[0] = 0x123400;
	const uint16_t prog[] = { 0, 0, MWT, w3(1, 0, 0),
	                          0, 0, MWT, w3(1, 0, 0),
	                          0, 0, uint16_t(MRD | shift(3)), w3(1, 0, 0),
	                          0, 0, uint16_t(MRD | TABLE), w3(0, 0, 1),
	                          0, w1(0, 0, 0, 1, 3), 0, 0 };
	std::copy(std::begin(prog), std::end(prog), dsp.MPRO);
	scsp_dsp_start(&dsp);
	scsp_dsp_step(&dsp);
	EXPECT_EQ(mem[4096 + 5], 0x1234);   // step 1 stored SHIFTED (step 0's ACC = B = TEMP) >> 8
	EXPECT_EQ(std::count_if(mem.begin(), mem.end(), [](uint16_t v) { return v != 0; }), 1);
	// word 4096 + 0x10 is 0, unpacked 0x400000
	EXPECT_EQ(dsp.MEMS[3], 0x400000);

	// the next run's ring counter is one lower: the write lands a word below
	dsp.TEMP[0x7f] = 0x222200;   // TEMP is addressed with the ring counter
	scsp_dsp_step(&dsp);
	EXPECT_EQ(mem[4096 + ((5 + 0xffffffffu) & 0x7fff)], 0x2222);

	// a zero program runs no step but still moves the ring and clears MIXS
	scsp_dsp_init(&dsp);
	dsp.ram = mem.data();
	dsp.ram_length = 0x40000;
	scsp_dsp_start(&dsp);
	EXPECT_EQ(dsp.step_count, 0);
	scsp_dsp_set_sample(&dsp, 77, 3, 0);
	dsp.EFREG[2] = 9;
	scsp_dsp_step(&dsp);
	EXPECT_EQ(dsp.MIXS[3], 0);
	EXPECT_EQ(dsp.EFREG[2], 0);
	EXPECT_EQ(dsp.ring_counter, 0xffffffffu);
}

// A slot sends into MIXS[2]; the program moves MIXS[2] x unity to EFREG[0];
// slot 0's EFSDL mixes it back at full level, centre.
TEST_F(scsp_fixture, SlotThroughTheDsp)
{
	for (int i = 0; i < 64; i++)
		ram[i] = 0x2000;
	// COEF 0 = 0x7FF8: Y = 4095
	w(0x700, 0x7ff8);
	const uint16_t prog[] = { 0, w1(1, 1, 0x22, 0, 0), 0, 0,
	                          0, 0, EWT, 0 };
	for (int i = 0; i < 8; i++)
		w(0x800 + 2 * i, prog[i]);
	w(0xbf0, 0);
	slot_w(0, 3, 60);
	slot_w(0, 4, 31);
	slot_w(0, 5, 15 << 10);
	slot_w(0, 6, 0x100);
	slot_w(0, 10, 2 << 3 | 7);     // ISEL 2, IMXL 7
	slot_w(0, 11, 7 << 5);         // no direct send; EFSDL 7, EFPAN 0
	slot_w(0, 0, KEY_ON | 0x20);
	const int mixs = (0x2000 * 16384) >> 10;
	const int efreg = int(((int64_t(mixs) << 4) * 4095 >> 12) >> 8);
	const int out = ((efreg * 16384) >> 12) >> 2;
	EXPECT_EQ(left(3), (std::vector<int>{ out, out, out }));
	EXPECT_EQ(out, 8190);
}

// A slot sending to a mix input while the DSP is stopped: the input sums
// a full-scale sample every output sample, past 2^31 within a tenth of a
// second, and the direct output plays on.
TEST_F(scsp_fixture, AMixInputSumsOnWhileTheDspIsStopped)
{
	for (int i = 0; i < 64; i++)
		ram[i] = 0x7fff;
	direct_slot(0, 0, 0, 60, 0, 0x20);
	slot_w(0, 10, 7);                // ISEL 0, IMXL 7
	run->run_samples(scsp, 8000);
	EXPECT_EQ(left(2), (std::vector<int>{ 0x7fff, 0x7fff }));
}

TEST_F(scsp_fixture, SavedStateRestoresTheOutput)
{
	test_random random(0x5c5);
	for (int i = 0; i < 0x4000; i++)
		ram[i] = uint16_t(random.next());
	for (int s = 0; s < 8; s++)
	{
		slot_w(s, 1, uint16_t(s * 0x800));
		slot_w(s, 2, 0x10);
		slot_w(s, 3, uint16_t(0x200 + s * 0x40));
		slot_w(s, 4, uint16_t((10 + s) | 8 << 6 | 4 << 11));
		slot_w(s, 5, uint16_t(4 << 10 | 20 << 5 | 10));
		slot_w(s, 6, uint16_t(s * 8));
		slot_w(s, 7, uint16_t(s == 3 ? (9 << 12 | 1 << 6 | 2) : 0));
		slot_w(s, 8, uint16_t((s & 3) << 11 | s * 50));
		slot_w(s, 9, uint16_t(25 << 10 | (s & 3) << 8 | 3 << 5 | (s & 3) << 3 | 2));
		slot_w(s, 10, uint16_t(s << 3 | 5));
		slot_w(s, 11, uint16_t(6 << 13 | s << 8 | 5 << 5 | s));
		slot_w(s, 0, uint16_t(KEY_ON | (1 + s % 3) << 5 | ((s & 4) ? PCM8 : 0)));
	}
	const uint16_t prog[] = { w0(1, 1, 2), w1(1, 1, 0x21, 0, 0), uint16_t(EWT | BSEL | 0x100), w3(0, 0, 0),
	                          w0(2, 0, 0), w1(0, 3, 0x20, 1, 4), uint16_t(MWT | MRD | shift(1)), w3(0, 1, 1) };
	for (int i = 0; i < 8; i++)
		w(0x800 + 2 * i, prog[i]);
	w(0x700, 0x3000);
	w(0x702, 0x5000);
	w(0x780, 0x40);
	w(0xbf0, 0);
	run->run_samples(scsp, 500);
	const chip_samples first = run->expect_replay_after_load(opts, scsp, 20000, [&] {
		for (int s = 0; s < 8; s++)
			slot_w(s, 0, KEY_OFF);
		w(0x800, 0x1234);
	});
	EXPECT_NE(std::count(first[0].begin(), first[0].end(), 0), int(first[0].size()));
}

// Random register traffic with every slot keyed on, the DSP running with
// random programs and ring bases, on chips whose sound RAM is 512 KB, a
// 12 KB region and RAM of their own: every fetch stays inside the RAM.
TEST_F(scsp_fixture, RandomRegisterTraffic)
{
	test_random random(0x5c59);
	running_device *chips[] = { scsp, device("scsp2"), device("scsp_small") };
	for (int round = 0; round < 6000; round++)
	{
		running_device *chip = chips[round % 3];
		uint32_t address = random.below(0xc00) & ~1u;
		if (random.below(4) == 0)
			address = 0x400 + (random.below(0x30) & ~1u);
		uint16_t value = uint16_t(random.next());
		if (address == 0x416)
			value &= ~0x1000;   // no DMA: the test system has no CPU
		if (address == 0x42a)
			continue;
		scsp_w(chip, address / 2, value, 0xffff);
		if (random.below(8) == 0)
			scsp_w(chip, random.below(32) * 0x10, uint16_t(KEY_ON | (random.next() & 0x7ff)), 0xffff);
		if (random.below(64) == 0)
			scsp_w(chip, 0xbf0 / 2, 0, 0xffff);
		if (random.below(32) == 0)
			run->run_samples(chip, 20);
	}
	for (running_device *chip : chips)
		run->run_samples(chip, 2000);
}

} // namespace
