// The Z80 CTC: timers and counters with their interrupts and zero-count
// outputs, its daisy-chain answers, the saved state, and a Z80 program that
// counts the interrupts of a CTC timer and a PIO port over one second.
#include "chipmachine.h"

#include "cputest.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuintrf.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

namespace {

void ctc_int(running_device *, int state) { chip_events.push_back({ "int", state }); }
void zc0(running_device *, int state) { chip_events.push_back({ "zc0", state }); }

const z80ctc_interface ctc_intf = { 0x08, DEVCB_LINE(ctc_int), DEVCB_LINE(zc0), DEVCB_NULL, DEVCB_NULL };

MCONFIG_START(ctc_tokens)
	MCONFIG_DEVICE_ADD("ctc", Z80CTC, 1000000)
	MCONFIG_DEVICE_CONFIG(ctc_intf)
	MCONFIG_DEVICE_ADD("bare", Z80CTC, 1000000)
MCONFIG_END

struct ctc_fixture : ::testing::Test
{
	chip_machine m{ ctc_tokens };
	running_device *ctc = m.device("ctc");
};

TEST_F(ctc_fixture, TimerZeroCountsInterruptAndAnswerTheDaisyChain)
{
	z80ctc_w(ctc, 0, 0x40);            // vector base
	z80ctc_w(ctc, 4, 0x85);            // offset AND 3: channel 0; interrupt, timer /16, constant follows
	z80ctc_w(ctc, 0, 10);              // 160 us per zero count
	chip_events.clear();
	m.run_until(usec(100));
	EXPECT_EQ(z80ctc_r(ctc, 0), 4);    // 60 us left: 3.75 prescaled counts, rounded up
	EXPECT_EQ(daisy_state(ctc), 0);
	m.run_until(usec(170));
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 1 }, { "zc0", 1 }, { "zc0", 0 } }));
	EXPECT_EQ(daisy_state(ctc), DAISY_PENDING);

	// acknowledge: the vector, in service; a second request waits behind it
	EXPECT_EQ(daisy_ack(ctc), 0x40);
	EXPECT_EQ(daisy_state(ctc), DAISY_IN_SERVICE);
	m.run_until(usec(330));
	EXPECT_EQ(daisy_state(ctc), DAISY_IN_SERVICE);   // channel 0 again, behind its own service
	z80ctc_w(ctc, 1, 0x87);            // channel 1 as well
	z80ctc_w(ctc, 1, 1);               // every 16 us from 330 us
	m.run_until(usec(350));
	daisy_reti(ctc);
	EXPECT_EQ(daisy_state(ctc), DAISY_PENDING);
	EXPECT_EQ(daisy_ack(ctc), 0x40);     // channel 0 outranks channel 1
	daisy_reti(ctc);
	EXPECT_EQ(daisy_ack(ctc), 0x42);
	daisy_reti(ctc);
	EXPECT_EQ(chip_values("int").back(), 0);

	// a software reset stops the channel
	z80ctc_w(ctc, 0, 0x03);
	z80ctc_w(ctc, 1, 0x03);
	m.run_for(usec(1000));
	EXPECT_EQ(daisy_state(ctc), 0);
}

TEST_F(ctc_fixture, CountersAndTriggeredTimers)
{
	// channel 2: counter, rising edges, interrupt, constant 3
	z80ctc_w(ctc, 2, 0xd5);
	z80ctc_w(ctc, 2, 3);
	for (int i = 0; i < 5; i++)
	{
		z80ctc_trg2_w(ctc, 1);
		z80ctc_trg2_w(ctc, 0);
	}
	EXPECT_EQ(z80ctc_r(ctc, 2), 1);
	EXPECT_EQ(daisy_state(ctc), DAISY_PENDING);
	z80ctc_trigger(ctc, 2, 1);
	EXPECT_EQ(z80ctc_r(ctc, 2), 3);

	// channel 1: timer started by a falling trigger edge
	z80ctc_w(ctc, 1, 0x0d);
	z80ctc_w(ctc, 1, 100);
	m.run_for(usec(5000));
	EXPECT_EQ(z80ctc_r(ctc, 1), 100);  // still waiting
	z80ctc_trg1_w(ctc, 0, 0);          // the reset level is 0: no edge
	z80ctc_trg1_w(ctc, 0, 1);
	z80ctc_trg1_w(ctc, 0, 0);
	m.run_for(usec(800));              // 1600 us per zero count
	EXPECT_EQ(z80ctc_r(ctc, 1), 50);

	// channel 3 is configured without a timer
	z80ctc_w(ctc, 3, 0x85);
	z80ctc_w(ctc, 3, 1);
	m.run_for(usec(1000));
	EXPECT_EQ(z80ctc_r(ctc, 3), 1);

	// no callbacks: nothing to call
	running_device *bare = m.device("bare");
	z80ctc_w(bare, 0, 0x85);
	z80ctc_w(bare, 0, 1);
	m.run_for(usec(100));
	EXPECT_EQ(daisy_state(bare), DAISY_PENDING);
}

TEST_F(ctc_fixture, TimersAndPendingInterruptsAreSavedAndLoaded)
{
	z80ctc_w(ctc, 0, 0x85);
	z80ctc_w(ctc, 0, 10);
	m.run_until(usec(200));            // one zero count at 160 us
	m.save();
	daisy_ack(ctc);
	z80ctc_w(ctc, 0, 0x03);
	m.load();
	EXPECT_EQ(daisy_state(ctc), DAISY_PENDING);
	chip_events.clear();
	m.run_until(usec(330));
	EXPECT_EQ(chip_values("zc0"), (std::vector<int>{ 1, 0 }));   // the next at 320 us
}

/* ----- a Z80 counting interrupts ----- */

uint8_t *z80_ram;
uint8_t pio_input;

ADDRESS_MAP_START(counting_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM AM_BASE(&z80_ram)
ADDRESS_MAP_END

ADDRESS_MAP_START(counting_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x03) AM_DEVREADWRITE("ctc", z80ctc_r, z80ctc_w)
	AM_RANGE(0x10, 0x13) AM_DEVREADWRITE("pio", z80pio_ba_cd_r, z80pio_ba_cd_w)
ADDRESS_MAP_END

uint8_t pio_port_a(running_device *, uint32_t) { return ++pio_input; }

// The PIO's port A strobe, from a timer: a low pulse.
void strobe_tick(running_device *timer, void *, int32_t)
{
	running_device *pio = machine_find_device(timer->machine, "pio");
	z80pio_astb_w(pio, 0);
	z80pio_astb_w(pio, 1);
}

const z80ctc_interface counting_ctc = { 0, DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                    DEVCB_NULL };
const z80pio_interface counting_pio = { DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0), DEVCB_HANDLER(pio_port_a),
	                                    DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const z80_daisy_config counting_chain[] = { "ctc", "pio", nullptr };

MCONFIG_START(counting_tokens)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, counting_program_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, counting_io_map)
	MCONFIG_DEVICE_CONFIG(counting_chain)
	MCONFIG_DEVICE_ADD("ctc", Z80CTC, 4000000)
	MCONFIG_DEVICE_CONFIG(counting_ctc)
	MCONFIG_DEVICE_ADD("pio", Z80PIO, 4000000)
	MCONFIG_DEVICE_CONFIG(counting_pio)
	// strobes at 10, 30, ... 990 ms
	MCONFIG_TIMER_ADD_PERIODIC("strobe", strobe_tick, 20000000000000ULL)
	MCONFIG_TIMER_START_DELAY(10000000000000ULL)
MCONFIG_END

// CTC channel 0: 4 MHz / 256 / 125 = 125 Hz. PIO port A in input mode,
// interrupting on each strobe. Interrupt mode 2 with the table at 0100h.
const char counting_source[] = R"(
        org 0
        di
        ld sp, 0ff00h
        ld a, 1
        ld i, a
        im 2
        ld a, 10h       ; CTC vector base
        out (00h), a
        ld a, 0a5h      ; interrupt, timer, /256, automatic start, constant follows
        out (00h), a
        ld a, 125
        out (00h), a
        ld a, 20h       ; PIO port A vector
        out (11h), a
        ld a, 4fh       ; input mode
        out (11h), a
        ld a, 87h       ; interrupts on
        out (11h), a
        ei
idle:   halt
        jr idle
        ds 0110h - $
        dw ctc_isr
        ds 0120h - $
        dw pio_isr
ctc_isr:
        push af
        push hl
        ld hl, (8000h)
        inc hl
        ld (8000h), hl
        pop hl
        pop af
        ei
        reti
pio_isr:
        push af
        push hl
        in a, (10h)     ; the latched byte; RDY rises again
        ld (8004h), a
        ld hl, (8002h)
        inc hl
        ld (8002h), hl
        pop hl
        pop af
        ei
        reti
)";

TEST(Z80ChipsProgram, CountsCtcAndPioInterruptsOverOneSecond)
{
	asm_program program;
	if (!cputest_assemble(ASM_Z80, counting_source, 0, program))
		return;
	chip_machine m(counting_tokens);
	ASSERT_NE(z80_ram, nullptr);
	std::copy(program.bytes.begin(), program.bytes.end(), z80_ram);
	pio_input = 0;
	m.run_until(attotime_make(1, 0));
	const int ctc_count = z80_ram[0x8000] | (z80_ram[0x8001] << 8);
	const int pio_count = z80_ram[0x8002] | (z80_ram[0x8003] << 8);
	// the CTC starts a few microseconds in: 124 zero counts by 1 s
	EXPECT_EQ(ctc_count, 124);
	EXPECT_EQ(pio_count, 50);
	EXPECT_EQ(z80_ram[0x8004], 50);   // each strobe latched one input byte
	EXPECT_EQ(daisy_state(m.device("ctc")), 0);
	EXPECT_EQ(daisy_state(m.device("pio")), 0);
	EXPECT_EQ(m.tm.log_text().find("failed"), std::string::npos);
}

} // namespace
