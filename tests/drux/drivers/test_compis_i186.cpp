// The Compis's 80186 peripheral block on a bare 80186 machine: the
// interrupt controller's rules as a table of cases, the timers against the
// 2 MHz time base, and 80186 code taking timer interrupts once the middle
// P chip select hands the acknowledge to the on-chip controller.
#include "systest.h"

#include "drux/drivers/compis.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// clang-format off
ADDRESS_MAP_START(blk_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(blk_io, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0xff00, 0xffff) AM_READWRITE(compis_i186_internal_port_r, compis_i186_internal_port_w)
ADDRESS_MAP_END
// clang-format on

uint32_t blk_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

// The CPU runs at 8 MHz, and a quarter of that is the 2 MHz the timer tests count with, so
// changing the clock changes every expected count below. The screen and palette are the bare
// minimum and draw nothing.
MCONFIG_START(blk_config)
	MCONFIG_DRIVER_DATA(compis_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i80186_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, blk_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, blk_io)
	MCONFIG_MACHINE_START(compis_i186_start)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(64, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 63, 0, 63)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_VIDEO_UPDATE(blk_video_update)
MCONFIG_END

const game_driver blk_driver = make_test_driver("cmpi186", blk_config);

// A machine with RAM over the whole 1 MB and the peripheral block at I/O 0xFF00. Tests reach its
// registers either through out() and in(), which call the port handlers directly, or by changing
// the state struct.
struct blk_machine
{
	sys_machine sys{ &blk_driver, sys_setup() };
	// sys is built before this body runs, so its memory can be written here. The CPU halts with
	// interrupts off and so takes no acknowledge itself, which leaves polling and EOI to the test.
	blk_machine() { load_code("cli\nidle: hlt\njmp idle\n"); }
	compis_i186_state &s() { return compis_get_state(sys)->i186; }
	address_space *io() { return device_get_space(sys.harness().device("maincpu"), ADDRESS_SPACE_IO); }
	address_space *mem() { return device_get_space(sys.harness().device("maincpu"), ADDRESS_SPACE_PROGRAM); }
	// The handlers take word offsets, so register 0x22 goes in as 0x11. The mask 0xffff makes it a
	// full word access.
	void out(offs_t reg, uint16_t data) { compis_i186_internal_port_w(io(), reg / 2, data, 0xffff); }
	uint16_t in(offs_t reg) { return compis_i186_internal_port_r(io(), reg / 2, 0xffff); }
	// One microsecond is 10^12 attoseconds. The seconds field stays 0, so us has to stay below
	// 1,000,000.
	void run_us(int64_t us) { sys.run_for(attotime_make(0, us * 1000000000000LL)); }
	size_t count_in_log(const std::string &text)
	{
		const std::string log = sys.log();
		size_t n = 0;
		for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
			n++;
		return n;
	}
	// 80186 code at F000:0000, reached from the reset vector.
	void load_code(const std::string &body)
	{
		// Assembled at origin 0, so labels are offsets within segment F000 and can go straight
		// into a vector as the IP half.
		const std::vector<uint8_t> code = sys_assemble(ASM_X86_16, "cpu 186\nbits 16\n" + body, 0);
		ASSERT_FALSE(code.empty());
		for (size_t i = 0; i < code.size(); i++)
			memory_write_byte_16le(mem(), offs_t(0xf0000 + i), code[i]);
		// A far jump to F000:0000, offset first and then segment, both low byte first. It sits at
		// 0xFFFF0, where the CPU starts after reset.
		const uint8_t jump[5] = { 0xea, 0x00, 0x00, 0x00, 0xf0 };
		for (int i = 0; i < 5; i++)
			memory_write_byte_16le(mem(), offs_t(0xffff0 + i), jump[i]);
	}
};

/* ----- the interrupt controller ----- */

struct eoi_case
{
	const char *what;
	// The low three bits are the priority, 0 being the highest, and bit 3 is the mask. So 0x0a is
	// a masked source at priority 2.
	uint16_t    timer, dma0, dma1, int0;   // control registers
	// Bit 0 is the timers, bit 2 DMA 0, bit 3 DMA 1 and bit 4 INT0. In the first case INT0 has the
	// lowest value, 1, so 0x1d loses 0x10 and becomes 0x0d.
	uint16_t    in_service, after;
};

TEST(CompisI186, EoiClearsTheHighestPriorityInService)
{
	// clang-format off
	const eoi_case cases[] = {
		{ "lowest priority value first",     0x05, 0x03, 0x07, 0x01, 0x1d, 0x0d },
		{ "timer before DMA at equal value", 0x02, 0x02, 0x02, 0x02, 0x1d, 0x1c },
		{ "DMA 0 before DMA 1 and INT0",     0x02, 0x02, 0x02, 0x02, 0x1c, 0x18 },
		{ "DMA before INT",                  0x04, 0x04, 0x04, 0x04, 0x18, 0x10 },
		{ "a masked source still ends",      0x0f, 0x0f, 0x0f, 0x0a, 0x10, 0x00 },
		{ "nothing in service",              0x00, 0x00, 0x00, 0x00, 0x00, 0x00 },
	};
	// clang-format on
	for (const eoi_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		blk_machine m;
		compis_i186_intr &intr = m.s().intr;
		intr.timer_ctl = c.timer;
		intr.dma0_ctl = c.dma0;
		intr.dma1_ctl = c.dma1;
		intr.int0_ctl = c.int0;
		intr.int1_ctl = intr.int2_ctl = intr.int3_ctl = 0x0f;
		intr.in_service = c.in_service;
		// The same word is written in every case, so the source that ends follows from the
		// priorities and not from the data.
		m.out(0x22, 0x1234);
		EXPECT_EQ(intr.in_service, c.after);
	}
}

TEST(CompisI186, PollRequestAndUndecodedReads)
{
	blk_machine m;
	compis_i186_intr &intr = m.s().intr;
	intr.int0_ctl = 0x02;
	// Everything but INT0 is masked, so it is the only source that can be reported.
	intr.timer_ctl = intr.dma0_ctl = intr.dma1_ctl = intr.int1_ctl = intr.int2_ctl = intr.int3_ctl = 0x0f;
	intr.priority_mask = 7;
	intr.request = 0x10;
	compis_update_interrupt_status(m.sys);
	// Bit 15 says that an interrupt is pending and the low bits give its type, 0x0c for INT0.
	EXPECT_EQ(intr.poll_status, 0x800c);
	EXPECT_EQ(m.in(0x26), 0x800c) << "poll status does not acknowledge";
	EXPECT_EQ(intr.in_service, 0);
	// The acknowledge comes before the value is returned, so bit 15 is already clear. It also
	// moves INT0 from request to in service.
	EXPECT_EQ(m.in(0x24), 0x000c) << "a poll acknowledges";
	EXPECT_EQ(intr.in_service, 0x10);
	EXPECT_EQ(intr.request, 0);
	EXPECT_EQ(intr.line_pending, 0);
	EXPECT_EQ(m.in(0x24), 0x000c) << "nothing pending: no second acknowledge";
	EXPECT_EQ(intr.in_service, 0x10);

	// request bit 0 is the OR of the timer status bits
	for (uint16_t status : { 0, 1, 2, 4, 6 })
	{
		intr.timer_status = status;
		// Another request bit is set as well, to show that the read adds bit 0 without losing the
		// rest.
		intr.request = 0x0080;
		EXPECT_EQ(m.in(0x2e), status ? 0x0081 : 0x0080) << status;
	}

	m.sys.clear_log();
	// The log gives the word offset, so register 0xfe appears as port 7F.
	EXPECT_EQ(m.in(0xfe), 0);
	EXPECT_NE(m.sys.log().find(":read 80186 port 7F\n"), std::string::npos) << m.sys.log();
}

/* ----- the timers ----- */

TEST(CompisI186, MaxAZeroInterruptsEvery65536Counts)
{
	blk_machine m;
	compis_i186_intr &intr = m.s().intr;
	intr.timer_ctl = 0;   // unmasked, level 0
	intr.priority_mask = 7;
	m.out(0x52, 0);
	m.out(0x56, 0xe001);   // EN, INH, INT, CONT
	for (int period = 1; period <= 3; period++)
	{
		SCOPED_TRACE(period);
		// A max A of 0 stands for 65,536 counts, which take 32,768 us at 2 MHz. Each pass runs to
		// 2 us before the period's end, working from the current time so that errors don't add up.
		// The 4 us that follow cross the end.
		m.run_us(32768 * period - 2 - int64_t(m.sys.now().attoseconds / 1000000000000LL));
		EXPECT_EQ(intr.timer_status & 1, 0);
		m.run_us(4);
		EXPECT_EQ(intr.timer_status & 1, 1);
		EXPECT_EQ(intr.poll_status, 0x8008);
		EXPECT_EQ(m.in(0x24), 0x0008);
		EXPECT_EQ(intr.timer_status & 1, 0) << "the acknowledge clears the timer's status";
		// The EOI frees level 0; a timer still in service would hold back the next period's
		// interrupt.
		m.out(0x22, 0);
	}
}

TEST(CompisI186, ControlWritesAndCounting)
{
	blk_machine m;
	compis_i186_timer &t = m.s().timer[1];
	m.out(0x5a, 1000);
	m.out(0x5e, 0xc001);   // EN with INH, CONT
	m.run_us(100);
	EXPECT_EQ(m.in(0x58), 200) << "2 MHz";
	m.run_us(450);
	// 550 us in all make 1,100 counts, and 1,100 modulo 1,000 is 100.
	EXPECT_EQ(m.in(0x58), 100) << "1,100 counts wrap modulo max A";
	EXPECT_TRUE(t.control & 0x0020) << "MC";

	// INH clear: EN stays, MC and the other writable bits are written
	m.out(0x5e, 0x0000);
	// EN survives because a write without INH cannot change it, while MC, set by the wrap, is
	// cleared.
	EXPECT_EQ(t.control, 0x8000);
	m.out(0x5e, 0x2001);
	EXPECT_EQ(t.control, 0xa001);

	// a mode bit change is logged once and counting goes on at 2 MHz
	const uint16_t before = m.in(0x58);
	m.sys.clear_log();
	m.out(0x5e, 0x2009);   // P
	m.out(0x5e, 0x2009);
	EXPECT_EQ(m.count_in_log(":ERROR! -unsupported timer mode A009\n"), 1u) << m.sys.log();
	m.run_us(50);
	// The modulo covers a count that passes max A during these 50 us.
	EXPECT_EQ(m.in(0x58), (before + 100) % 1000);
	m.sys.clear_log();
	m.out(0x5e, 0x2015);   // EXT and RTG too: P stays set
	EXPECT_EQ(m.count_in_log(":ERROR! -unsupported timer mode A015\n"), 1u) << m.sys.log();
}

TEST(CompisI186, TimerEnabledAgainCountsOnlyItsNewTime)
{
	blk_machine m;
	m.out(0x52, 50000);
	m.out(0x56, 0xc000);   // enable
	m.run_us(5000);
	m.out(0x56, 0x4000);   // disable: the count holds 10,000
	EXPECT_EQ(m.in(0x50), 10000);
	m.run_us(1000);
	EXPECT_EQ(m.in(0x50), 10000);
	m.out(0x56, 0xc000);   // enable again
	m.run_us(100);
	// Only the 100 us since the second enable are added: 10,000 + 200. Counting the 1,000 us spent
	// disabled would give 12,200.
	EXPECT_EQ(m.in(0x50), 10200);
	m.run_us(100);
	// A second read shows that the held 10,000 is carried over once and not added again at each
	// read.
	EXPECT_EQ(m.in(0x50), 10400);
}

TEST(CompisI186, MiddlePChipSelectTakesTheAcknowledge)
{
	blk_machine m;
	// The vector for type 8 is at 0x20, IP first and then CS. The chip select, the unmasking and
	// the timer are all set up before sti, so the first acknowledge already goes to the on-chip
	// controller. The handler may change AX and DX because the idle loop keeps nothing in them.
	m.load_code(R"(
        cli
        xor ax, ax
        mov ds, ax
        mov ss, ax
        mov sp, 0x8000
        mov word [0x08 * 4], isr
        mov word [0x08 * 4 + 2], 0xf000
        mov dx, 0xffa8
        xor ax, ax
        out dx, ax          ; middle P chip select
        mov dx, 0xff32
        out dx, ax          ; timer interrupts unmasked, level 0
        mov dx, 0xff2a
        mov ax, 7
        out dx, ax
        mov dx, 0xff52
        mov ax, 200
        out dx, ax          ; 100 us
        mov dx, 0xff56
        mov ax, 0xe001
        out dx, ax
        sti
idle:   hlt
        jmp idle
isr:    inc word [0x500]
        mov dx, 0xff22
        out dx, ax          ; EOI
        iret
)");
	// Interrupts come every 100 us after a short setup, so 1,050 us holds ten and stops well
	// before the eleventh.
	m.run_us(1050);
	// The program wrote 0, so the bits of 0x8038 are ones the register sets by itself.
	EXPECT_EQ(m.s().middle_p_cs, 0x8038);
	EXPECT_EQ(memory_read_word_16le(m.mem(), 0x500), 10);
	EXPECT_EQ(m.s().intr.timer_status, 0) << "each taken by the CPU's acknowledge";
}

} // namespace
