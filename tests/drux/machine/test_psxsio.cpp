// The PlayStation serial ports: bit timing, status, interrupts, and the two
// digital pads on port 0 answering the read protocol bit by bit.
#include "testmachine.h"

#include "drux/machine/psx.h"
#include "drux/machine/psxsio.h"
#include "emu/cpu/mips/psx.h"
#include "emu/config.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Drives the two serial ports through their register handlers and lets emulated time pass, then
// reads back status, data and the interrupt bits in the core state. The far end of port 0 is
// either loopback, which echoes each data bit, or the pad handler, which answers from the input
// ports declared here. The handler is called with the output lines as each bit is clocked.
// loopback records into file-level variables, so SetUp clears the list and sets the current
// machine before each test.
ADDRESS_MAP_START(psxsio_test_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x001fffff) AM_RAM AM_BASE(&psx_ram_base) AM_SIZE(&psx_ram_size)
ADDRESS_MAP_END

void *alloc_core(running_machine *machine) { return driver_state_alloc<psx_core_state>(machine, __FILE__, __LINE__); }

MCONFIG_START(psxsio_test_config)
	MCONFIG_DRIVER_DATA(alloc_core)
	MCONFIG_CPU_ADD("maincpu", psx_get_info, 67737600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, psxsio_test_map)
MCONFIG_END

// Button bytes that tell the ports apart.
// clang-format off
#define PSXSIO_PORT(tag, value) \
	PORT_START(tag) \
	PORT_CONFNAME(0xff, value, tag) \
	PORT_CONFSETTING(value, "Held")

INPUT_PORTS_START(psxsio_test_ports)
	PSXSIO_PORT("IN0", 0xef)
	PSXSIO_PORT("IN1", 0x7f)
	PSXSIO_PORT("IN2", 0xa5)
	PSXSIO_PORT("IN3", 0x3c)
INPUT_PORTS_END
// clang-format on

const game_driver psxsio_test_driver = { "src/drux/drivers/testsys", "0", "psxsiotest", "PSX SIO test", "2024",
	                                     "Test", psxsio_test_config, INPUT_PORTS_NAME(psxsio_test_ports), nullptr,
	                                     nullptr, nullptr, GAME_NO_SOUND };

// Half the CPU clock given above; the baud rate and all expected times are counted in these ticks.
constexpr uint32_t TICK_HZ = 33868800;
// 136 ticks a bit with the x1 prescaler, so a byte takes 1088 ticks, about 32 microseconds.
constexpr uint32_t BAUD = 0x88;
constexpr uint32_t ALL = 0xffffffff;

// Register word offsets of port n.
constexpr offs_t DATA(int n) { return offs_t(n * 4 + 0); }
constexpr offs_t STAT(int n) { return offs_t(n * 4 + 1); }
// Mode is the low half of this word and control the high half, so a control bit n is bit n + 16 in
// a full write.
constexpr offs_t MODE(int n) { return offs_t(n * 4 + 2); }
constexpr offs_t BAUDREG(int n) { return offs_t(n * 4 + 3); }

// Set by SetUp for now_ticks, which takes no machine argument.
running_machine *current;
std::vector<std::pair<int64_t, int>> lines_seen;   // (tick, output lines)

// Rounds to the nearest tick, since the conversion to double can land just beside a whole number
// and the tests compare ticks exactly.
int64_t now_ticks()
{
	const attotime t = timer_current_time(current);
	return std::llround(attotime_to_double(t) * TICK_HZ);
}

// Records the lines and echoes the data bit back on the input.
void loopback(running_machine *machine, int lines)
{
	lines_seen.emplace_back(now_ticks(), lines);
	// The bit is passed on unshifted, which needs the output and input data lines to be the same
	// bit.
	psx_sio_input(machine, 0, PSX_SIO_IN_DATA, lines & PSX_SIO_OUT_DATA);
}

attotime ticks(int64_t n)
{
	return attotime_multiply(attotime_in_hz(TICK_HZ), uint32_t(n));
}

// Fills only the attoseconds part, so n must stay below 1,000,000.
attotime usec(int64_t n)
{
	return attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000000));
}

class PsxSio : public ::testing::Test
{
protected:
	void SetUp() override
	{
		lines_seen.clear();
		m.start_steps({ "input" }).start().start_steps({ "ports" });
		input_port_load_config(m, CONFIG_PASS_FINAL, nullptr);   // the pads can read the ports
		current = m;
		core = psx_core(m);
		core->maincpu = m.device("maincpu");
		// No program is loaded, so the CPU is held halted while emulated time still runs for the
		// serial timers.
		cpu_add_suspend_reasons(core->maincpu, SUSPEND_BY_HALT, 1);
		// The configuration has no machine start or reset callback, so the ports are set up,
		// registered and reset by hand here.
		psx_sio_init(m);
		psx_sio_state_register(m);
		m.reset();
		psx_sio_reset(m);
		space = device_get_space(core->maincpu, ADDRESS_SPACE_PROGRAM);
	}

	// Status is read on the low lanes, baud on the high ones.
	uint32_t r(offs_t offset, uint32_t mask = 0)
	{
		// A mask of 0 selects the half that holds the register. Reading the other half logs a
		// message, so a test that wants that passes its mask.
		if (mask == 0)
			mask = offset % 4 == 1 ? 0x0000ffff : offset % 4 == 3 ? 0xffff0000 : ALL;
		return psx_sio_r(space, offset, mask);
	}
	int sio_messages() const
	{
		int n = 0;
		for (const std::string &line : m.log())
			n += line.find("psx_sio_") != std::string::npos;
		return n;
	}
	void w(offs_t offset, uint32_t data, uint32_t mask = ALL) { psx_sio_w(space, offset, data, mask); }
	void run_for(attotime t) { m.run_until(attotime_add(m.now(), t)); }

	// Prescaler x1, baud 0x88, control as given (transmit enable added).
	void setup_port(int n, uint32_t control)
	{
		w(BAUDREG(n), BAUD << 16, 0xffff0000);
		// 0x0001 in the low half selects the x1 prescaler. A control of 0x1000 gives 0x10010001 in
		// all.
		w(MODE(n), ((control | 0x0001) << 16) | 0x0001);
	}

	// Sends one byte and waits for the byte and the pad's acknowledge;
	// returns the received byte and whether the port-0 interrupt came.
	std::pair<uint32_t, bool> exchange(uint32_t byte)
	{
		// Cleared first, so that a bit seen afterwards belongs to this byte.
		core->m_n_irqdata = 0;
		w(DATA(0), byte);
		// The acknowledge comes some microseconds after the eighth bit, so waiting for the bits
		// alone would miss the interrupt.
		run_for(attotime_add(ticks(8 * BAUD), usec(20)));
		const bool irq = (core->m_n_irqdata & 0x0080) != 0;
		if (irq)
		{
			EXPECT_NE(r(STAT(0)) & 0x0200, 0u);
			// The present control is read back and only bit 4 added, which keeps the pad selection
			// and interrupt enables. The bit clears the port's own flag, status bit 9, and reads
			// back as 0.
			w(MODE(0), (r(MODE(0)) | 0x00100000), 0xffff0000);   // acknowledge
			EXPECT_EQ(r(STAT(0)) & 0x0200, 0u);
			EXPECT_EQ(r(MODE(0)) & 0x00100000, 0u);
		}
		// Reading the data empties the receive buffer, so the next exchange does not overrun.
		return { r(DATA(0)), irq };
	}

	// Sends the bytes in order within one selection, since the pad's answer depends on the bytes
	// before. acks may be null when only the data matters.
	std::vector<uint32_t> poll(const std::vector<uint32_t> &bytes, std::vector<bool> *acks = nullptr)
	{
		std::vector<uint32_t> got;
		for (uint32_t b : bytes)
		{
			const auto [data, irq] = exchange(b);
			got.push_back(data);
			if (acks != nullptr)
				acks->push_back(irq);
		}
		return got;
	}

	test_machine m{ &psxsio_test_driver };
	psx_core_state *core = nullptr;
	address_space *space = nullptr;
};

TEST_F(PsxSio, ResetStatusAndRegisterLanes)
{
	// 0x0005 is bit 0, ready to transmit, and bit 2, transmitter empty; bit 1 would mean a byte
	// was received.
	EXPECT_EQ(r(STAT(0)), 0x0005u);
	EXPECT_EQ(r(STAT(1)), 0x0005u);
	w(MODE(1), 0x12200003);
	EXPECT_EQ(r(MODE(1)), 0x12200003u);
	w(MODE(1), 0x00000002, 0x0000ffff);   // mode only
	EXPECT_EQ(r(MODE(1)), 0x12200002u);
	w(BAUDREG(1), 0x00880000, 0xffff0000);
	EXPECT_EQ(r(BAUDREG(1), 0xffff0000), 0x00880000u);
	EXPECT_EQ(r(MODE(0)), 0u);
	EXPECT_EQ(sio_messages(), 0);
	// Two reads of the wrong half, a write to status and a write to the wrong half of baud: each
	// logs one message, hence four.
	r(STAT(0), 0xffff0000);
	r(BAUDREG(0), 0x0000ffff);
	w(STAT(0), 1);
	w(BAUDREG(0), 1, 0x0000ffff);
	EXPECT_EQ(sio_messages(), 4);
	EXPECT_NE(m.log_text().find("psx_sio_w( 00000001, 00000001, ffffffff )\n"), std::string::npos);
}

TEST_F(PsxSio, ByteClocksOutEightBitsAndStops)
{
	psx_sio_set_handler(0, loopback);
	setup_port(0, 0);
	const int64_t t0 = now_ticks();
	w(DATA(0), 0xa6);
	EXPECT_EQ(r(STAT(0)), 0x0000u);
	// 20 bit times for 8 bits, so a clock that failed to stop would add more than 16 calls.
	run_for(ticks(20 * BAUD));

	// two calls a bit (clock low, then high), LSB first, 0x88 ticks apart
	ASSERT_EQ(lines_seen.size(), 16u);
	for (int bit = 0; bit < 8; bit++)
	{
		const int data = (0xa6 >> bit) & 1;
		EXPECT_EQ(lines_seen[size_t(bit * 2)], std::make_pair(t0 + int64_t(BAUD) * (bit + 1), data)) << bit;
		EXPECT_EQ(lines_seen[size_t(bit * 2 + 1)], std::make_pair(t0 + int64_t(BAUD) * (bit + 1), data | 0x08)) << bit;
	}
	EXPECT_EQ(r(STAT(0)), 0x0007u);
	// A timer still enabled but set never to expire also counts as stopped.
	EXPECT_FALSE(timer_is_enabled(psx_sio.timer[0]) && !attotime_is_never(timer_get_expire_time(psx_sio.timer[0])));
	EXPECT_EQ(r(DATA(0)), 0xa6u);
	// The first read emptied the buffer, and an empty one reads 0xff.
	EXPECT_EQ(r(DATA(0)), 0xffu);
	EXPECT_EQ(r(STAT(0)), 0x0005u);
	EXPECT_EQ(core->m_n_irqdata, 0u);
}

TEST_F(PsxSio, SecondByteUnreadOverrunsAndKeepsTheFirst)
{
	psx_sio_set_handler(0, loopback);
	setup_port(0, 0);
	w(DATA(0), 0x11);
	run_for(ticks(9 * BAUD));
	w(DATA(0), 0x22);
	run_for(ticks(9 * BAUD));
	// Ready, received and empty make 0x07; bit 4 adds the overrun.
	EXPECT_EQ(r(STAT(0)), 0x0017u);
	EXPECT_EQ(r(DATA(0)), 0x11u);
	w(MODE(0), 0x00410001);   // reset: ready and empty, flags cleared
	EXPECT_EQ(r(STAT(0)), 0x0005u);
	EXPECT_EQ(r(MODE(0)), 0x00410001u);
}

TEST_F(PsxSio, NoPrescalerGivesNoClock)
{
	psx_sio_set_handler(0, loopback);
	w(BAUDREG(0), BAUD << 16, 0xffff0000);
	// Transmit is enabled but the mode's prescaler bits are 0, so no bit time can be formed; the
	// logged 136 is 0x88.
	w(MODE(0), 0x00010000);
	w(DATA(0), 0x55);
	run_for(ticks(20 * BAUD));
	EXPECT_TRUE(lines_seen.empty());
	EXPECT_NE(m.log_text().find("sio_timer_adjust( 0 ) invalid baud rate ( 0 x 136 )\n"), std::string::npos);
}

TEST_F(PsxSio, InterruptsOnSentReceivedAndDsr)
{
	// dsr picks the stimulus, a DSR pulse or a sent byte. irq is the whole expected interrupt
	// word: bit 7 for port 0, bit 8 for port 1.
	struct irq_case { int port; uint32_t control; bool dsr; uint32_t irq; };
	const irq_case cases[] = {
		{ 0, 0x0800, false, 0x0080 },   // received
		{ 1, 0x0400, false, 0x0100 },   // sent
		{ 0, 0x0000, false, 0x0000 },
		{ 1, 0x1000, true, 0x0100 },    // rising DSR
		{ 1, 0x0000, true, 0x0000 },
	};
	for (const irq_case &c : cases)
	{
		// The interrupt flag in status stays set until cleared, so each case starts from a reset.
		psx_sio_reset(m);
		core->m_n_irqdata = 0;
		setup_port(c.port, c.control);
		if (c.dsr)
		{
			psx_sio_input(m, c.port, PSX_SIO_IN_DSR, PSX_SIO_IN_DSR);
			EXPECT_NE(r(STAT(c.port)) & 0x0080, 0u);
			psx_sio_input(m, c.port, PSX_SIO_IN_DSR, PSX_SIO_IN_DSR);   // no edge
			// Dropping DSR clears its level bit, yet the interrupt flag checked below must remain.
			psx_sio_input(m, c.port, PSX_SIO_IN_DSR, 0);
			EXPECT_EQ(r(STAT(c.port)) & 0x0080, 0u);
		}
		else
		{
			w(DATA(c.port), 0x3c);
			run_for(ticks(9 * BAUD));
		}
		EXPECT_EQ(core->m_n_irqdata, c.irq) << c.port << " " << c.control;
		EXPECT_EQ(r(STAT(c.port)) & 0x0200, c.irq ? 0x0200u : 0u) << c.port << " " << c.control;
	}
	// port 1 has no receive side
	EXPECT_EQ(r(STAT(1)) & 0x0002, 0u);
}

TEST_F(PsxSio, PadAnswersTheReadCommand)
{
	// The expected button bytes come from IN0 and IN1 for pad 0, and from IN2 and IN3 for pad 1.
	struct pad_case { uint32_t control; uint32_t in0, in1; };
	const pad_case cases[] = {
		{ 0x1000, 0xef, 0x7f },   // DTR clear: pad 0
		{ 0x3000, 0xa5, 0x3c },   // DTR set: pad 1
	};
	psx_sio_set_handler(0, psx_pads_sio0);
	for (const pad_case &c : cases)
	{
		setup_port(0, c.control);
		std::vector<bool> acks;
		// Each answer is shifted in while its command byte goes out: 0xff during the address, then
		// 0x41, 0x5a and the two button bytes.
		EXPECT_EQ(poll({ 0x01, 0x42, 0x00, 0x00, 0x00 }, &acks),
		          (std::vector<uint32_t>{ 0xff, 0x41, 0x5a, c.in0, c.in1 }))
			<< std::hex << c.control;
		// The last byte ends the transfer and gets no acknowledge.
		EXPECT_EQ(acks, (std::vector<bool>{ true, true, true, true, false })) << std::hex << c.control;
		// Flipping bit 13 selects the other pad. This also drops transmit enable, which setup_port
		// restores on the next pass.
		w(MODE(0), (c.control ^ 0x2000) << 16, 0xffff0000);   // deselect
	}
	EXPECT_EQ(m.log_text().find("unknown pad"), std::string::npos);
}

TEST_F(PsxSio, AcknowledgeIsALowThenRisingDsr)
{
	psx_sio_set_handler(0, psx_pads_sio0);
	setup_port(0, 0x1000);
	EXPECT_TRUE(exchange(0x01).second);
	EXPECT_EQ(r(STAT(0)) & 0x0080, 0x0080u);
	core->m_n_irqdata = 0;
	w(DATA(0), 0x42);
	// Samples DSR at 1, 11 and 13 microseconds after the last bit: high, low, high again. The
	// interrupt must be absent at the second and present at the third, so it belongs to the rise.
	run_for(attotime_add(ticks(8 * BAUD), usec(1)));
	EXPECT_EQ(r(STAT(0)) & 0x0080, 0x0080u);
	run_for(usec(10));
	EXPECT_EQ(r(STAT(0)) & 0x0080, 0u);
	EXPECT_EQ(core->m_n_irqdata, 0u);
	run_for(usec(2));
	EXPECT_EQ(r(STAT(0)) & 0x0080, 0x0080u);
	EXPECT_EQ(core->m_n_irqdata, 0x0080u);
}

TEST_F(PsxSio, PadIgnoresBadCommandsUntilDeselected)
{
	psx_sio_set_handler(0, psx_pads_sio0);
	setup_port(0, 0x1000);
	std::vector<bool> acks;
	// 0x81 does not address the pad, so the valid 0x42 after it must also go unanswered.
	EXPECT_EQ(poll({ 0x81, 0x42, 0x00, 0x00 }, &acks), (std::vector<uint32_t>{ 0xff, 0xff, 0xff, 0xff }));
	EXPECT_EQ(acks, (std::vector<bool>(4, false)));
	EXPECT_EQ(m.log_text().find("unknown pad"), std::string::npos);

	w(MODE(0), 0x30010000, 0xffff0000);   // deselect pad 0, select pad 1
	w(MODE(0), 0x10010000, 0xffff0000);   // and back
	acks.clear();
	// 0x41 still comes back for 0x43, because it is shifted out while the command is arriving;
	// only then is the command refused and left without an acknowledge.
	EXPECT_EQ(poll({ 0x01, 0x43, 0x00 }, &acks), (std::vector<uint32_t>{ 0xff, 0x41, 0x00 }));
	EXPECT_EQ(acks, (std::vector<bool>{ true, false, false }));
	EXPECT_NE(m.log_text().find("unknown pad command 43\n"), std::string::npos);

	w(MODE(0), 0x30010000, 0xffff0000);
	w(MODE(0), 0x10010000, 0xffff0000);
	// A full read succeeds again, so deselecting has cleared the refused state.
	EXPECT_EQ(poll({ 0x01, 0x42, 0x00, 0x00, 0x00 }), (std::vector<uint32_t>{ 0xff, 0x41, 0x5a, 0xef, 0x7f }));
}

} // namespace
