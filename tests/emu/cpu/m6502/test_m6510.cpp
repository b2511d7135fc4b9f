// The 6510 family: the port at 0000h and 0001h as the CPU and the outside
// world see it, and the four device types on one core.
#include "m6502machine.h"

using namespace m6502test;

namespace {

// Both port routines work on these globals, and SetUp resets them before each test. A test that
// changes the level, such as A0h in PortProgramPasses, does not affect the next.
uint8_t port_input = 0xff;
std::vector<uint8_t> directions_read;
std::vector<std::pair<uint8_t, uint8_t>> port_writes;   // direction, data

// Returns all eight lines without masking by direction, so the tests show the core doing the
// merge.
uint8_t port_r(running_device *, uint8_t direction)
{
	directions_read.push_back(direction);
	return port_input;
}

void port_w(running_device *, uint8_t direction, uint8_t data)
{
	port_writes.emplace_back(direction, data);
}

const m6502_interface port_config = { nullptr, nullptr, port_r, port_w };
const cpu_test_core m6510_core = make_core(m6510_get_info, &port_config);
const cpu_test_core bare_m6510_core = make_core(m6510_get_info);

class m6510_cases : public m6502_fixture
{
protected:
	m6510_cases() : m6502_fixture(m6510_core) {}
	void SetUp() override
	{
		port_input = 0xff;
		directions_read.clear();
		port_writes.clear();
	}
	int64_t port_answer() { return device_get_info_int(cpu, CPUINFO_M6510_PORT); }
};

TEST_F(m6510_cases, AfterResetThePortIsAllInputs)
{
	boot(bare_m6510_core);
	EXPECT_EQ(peek(0x0000), 0x00);
	EXPECT_EQ(peek(0x0001), 0x00) << "inputs read 0 without a port routine";
	EXPECT_EQ(port_answer(), 0xff);
}

TEST_F(m6510_cases, ReadsMergeInputsAndOutputs)
{
	boot();
	load(CODE, { 0xa9, 0x2f, 0x85, 0x00, 0xa9, 0x37, 0x85, 0x01, 0xa5, 0x01 });   // ddr 2Fh, port 37h, LDA $01
	set_reg("PC", CODE);
	for (int i = 0; i < 5; i++)
		step();
	// Output bits come from the latch and input bits from outside: (37h & 2Fh) | (FFh & D0h) = 27h
	// | D0h = F7h.
	EXPECT_EQ(reg("A"), 0xf7u);
	EXPECT_EQ(directions_read, std::vector<uint8_t>({ 0x2f }));
	// A store to the direction register also calls the routine. The data passed is masked by the
	// direction, so 37h arrives as 27h.
	EXPECT_EQ(port_writes, (std::vector<std::pair<uint8_t, uint8_t>>{ { 0x2f, 0x2f & 0xff }, { 0x2f, 0x37 & 0x2f } }));
}

TEST_F(m6510_cases, PortAnswerPullsInputsHigh)
{
	boot();
	m->ddr = 0x0f;
	m->port = 0x05;
	// The four output bits give 05h and the four input bits read as ones, F0h, which makes F5h.
	EXPECT_EQ(port_answer(), 0xf5);
}

TEST_F(m6510_cases, ReadModifyWriteWritesThePortTwice)
{
	boot();
	m->ddr = 0xff;
	m->port = 0x10;
	load(CODE, { 0xee, 0x01, 0x00 });   // INC $0001
	set_reg("PC", CODE);
	EXPECT_EQ(step(), 6);
	// INC stores the unchanged 10h before it stores 11h, and the outside world sees both writes.
	EXPECT_EQ(port_writes, (std::vector<std::pair<uint8_t, uint8_t>>{ { 0xff, 0x10 }, { 0xff, 0x11 } }));
}

TEST_F(m6510_cases, PortProgramPasses)
{
	boot();
	port_input = 0xa0;
	EXPECT_EQ(run_program(R"(
	        lda #$0f
	        sta $00          ; low nibble out
	        lda #$05
	        sta $01
	        lda $01
	        cmp #$a5         ; inputs from outside, outputs from the register
	        bne fail
	        lda $00
	        cmp #$0f
	        bne fail
	        lda #$00
	        sta $00          ; all inputs
	        lda $01
	        cmp #$a0
	        bne fail
	pass:   jmp pass
	fail:   jmp fail
	)"),
	          "pass");
	// The last store sets the direction to 00h. The latch still holds 05h, but the mask leaves no
	// output bit, so the data is 00h.
	EXPECT_EQ(port_writes.back(), std::make_pair(uint8_t(0x00), uint8_t(0x00)));
}

TEST(m6510_family, TheFourTypesDifferOnlyInName)
{
	struct variant
	{
		cpu_get_info_func get_info;
		const char *      name;
	};
	for (const variant &v : { variant{ m6510_get_info, "M6510" }, variant{ m6510t_get_info, "M6510T" },
	                          variant{ m7501_get_info, "M7501" }, variant{ m8502_get_info, "M8502" } })
	{
		char text[DEVICE_INFO_STRING_SIZE];
		cpuinfo info;
		info.s = text;
		// There is no device here, so the name must be answered without any CPU state. The answer
		// goes into the buffer set in info.s.
		v.get_info(nullptr, nullptr, DEVICE_INFO_NAME, &info);
		EXPECT_STREQ(text, v.name);
		cpuinfo mine, base;
		v.get_info(nullptr, nullptr, DEVICE_INFO_INTERNAL_MAP_0, &mine);
		m6510_get_info(nullptr, nullptr, DEVICE_INFO_INTERNAL_MAP_0, &base);
		EXPECT_EQ(mine.p, base.p);
		// Without this check, four null maps would compare equal and pass.
		EXPECT_NE(mine.p, nullptr);
	}
}

TEST(m6510_functional, PassesWithThePortInPlace)
{
	REQUIRE_FUNCTIONAL_TEST();
	int status = -1;
	const std::string output =
		run_runner("-cpu m8502 -load " + functional_bin + "@0 -pc 0x400 -success 0x3469", status);
	EXPECT_EQ(status, 0) << output;
	EXPECT_EQ(passed_cycles(output), 96241364u) << output;
}

} // namespace
