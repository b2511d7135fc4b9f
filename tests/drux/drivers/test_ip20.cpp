// The IRIS Indigo: PROMs of ours (sgirom.h) in MIPS III code drive the HPC
// registers, the clock RAM and its time save, the console, the serial EEPROM
// and a CD-ROM through the WD33C93; the clock's millisecond steps, the
// serial ports and the EEPROM's lines by tables; sysrun stopping on the
// console's line.
#include "systest.h"
#include "sgirom.h"
#include "cdimage.h"
#include "tempdir.h"

#include "drux/machine/8530scc.h"
#include "drux/machine/sgi.h"
#include "emu/machine/eeprom.h"

#include <gtest/gtest.h>


namespace {

// Programs store through the uncached kseg1 view, so a result reaches RAM without a cache
// write-back and the host can read it at this physical address.
constexpr uint32_t kResults = 0x00001000;   // 0xa0001000 in the programs
constexpr uint32_t kHpc = 0x1fb80000;

uint32_t peek32(sys_machine &m, uint32_t a) { return memory_read_dword_32be(m.program(), a); }
// The mask names the byte lanes that take part in the access, with all four as the default.
uint32_t hpc_rd(sys_machine &m, uint32_t byte, uint32_t mask = 0xffffffff)
{
	return memory_read_dword_masked_32be(m.program(), kHpc + byte, mask);
}
void hpc_wr(sys_machine &m, uint32_t byte, uint32_t data) { memory_write_dword_32be(m.program(), kHpc + byte, data); }
// The clock RAM has one register per 32-bit word from 0xe00, with the byte in the low lane:
// register 5 is at 0xe00 + 20 = 0xe14.
uint8_t rtc(sys_machine &m, int reg) { return uint8_t(hpc_rd(m, 0x0e00 + 4 * uint32_t(reg))); }
void set_rtc(sys_machine &m, int reg, uint8_t v) { hpc_wr(m, 0x0e00 + 4 * uint32_t(reg), v); }

// $16 the HPC, $17 the results.
const std::string kPrologue = R"(
	lui $16, 0xbfb8
	lui $17, 0xa000
	ori $17, $17, 0x1000
)";
// Programs end here. Subroutines and strings go after this loop so that the CPU can't fall into
// them, and the label "idle" is free for a program to branch to but may be defined only once in
// it.
const std::string kIdle = "idle:\n\tb idle\n\tnop\n";

// The prologue runs before the body, so a body may use $16 and $17 at once and must leave both
// unchanged as long as it touches the HPC or stores results.
sys_setup ip20_setup(const std::string &body)
{
	sys_setup how;
	how.roms = sgi_ip20_prom(kPrologue + body);
	return how;
}

TEST(Ip20Record, ConfigurationAndRomSet)
{
	sys_expect_record("ip204415", "0", 0x208,
	                  { "IRIS Indigo (R4400, 150MHz)", "Silicon Graphics, Inc", "1993", "ip204415.bin", "R4600" });
	const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name("ip204415"));
	ASSERT_EQ(files.size(), 1u);
	EXPECT_EQ(files[0].region, "user1");
	EXPECT_EQ(files[0].name, "ip204415.bin");
	EXPECT_EQ(files[0].length, 0x80000u);
	sys_machine m("ip204415", ip20_setup(kIdle));
	for (const char *tag : { "maincpu", "scc", "eeprom", "cdrom", "cdda", "mono", "screen" })
		EXPECT_NE(machine_find_device(m, tag), nullptr) << tag;
	// 128 words need seven address bits, the number that eeprom_lines::read sends.
	EXPECT_EQ(eeprom_words(machine_find_device(m, "eeprom")), 128);
}

// Our PROM reads the fixed HPC registers, stores and reads back the pointer
// and mask registers, reads the memory controller's System ID, reaches the
// WD33C93 through bits 8-15 only, and touches an unmapped HPC word and the
// interrupt registers.
TEST(Ip20Prom, DrivesTheHpcRegisters)
{
	// Each load is stored in its own result slot, and the marker 0x600df00d goes into the last
	// slot at the very end. A new result needs a free offset below the marker and a row in the
	// table further down.
	sys_machine m("ip204415", ip20_setup(R"(
	lw $8, 0x5c($16)
	sw $8, 0x00($17)
	lw $8, 0xc0($16)
	sw $8, 0x04($17)
	li $9, 0x12345678
	li $10, 0x0badf00d
	sw $9, 0xac($16)
	sw $9, 0x1c4($16)
	sw $10, 0x1cc($16)
	sw $10, 0x1d4($16)
	sw $9, 0x1d8($16)
	lw $8, 0xac($16)
	sw $8, 0x08($17)
	lw $8, 0x1c4($16)
	sw $8, 0x0c($17)
	lw $8, 0x1cc($16)
	sw $8, 0x10($17)
	lw $8, 0x1d4($16)
	sw $8, 0x14($17)
	lw $8, 0x1d8($16)
	sw $8, 0x18($17)
	li $9, 0x1235
	sw $9, 0x1b0($16)
	lw $8, 0x1b0($16)
	sw $8, 0x1c($17)
	lui $18, 0xbfa0
	lw $8, 0x1c($18)
	sw $8, 0x20($17)

	li $9, 0x1800            # WD33C93 command register: reset
	sw $9, 0x120($16)
	sw $0, 0x124($16)
	lbu $8, 0x123($16)       # the low lane only: 0, the controller untouched
	sw $8, 0x24($17)
	lw $8, 0x120($16)        # the auxiliary status: INT
	sw $8, 0x28($17)
	li $9, 0x0300            # CDB byte 1, then a masked read, then byte 2
	sw $9, 0x120($16)
	li $9, 0x5a00
	sw $9, 0x124($16)
	lbu $8, 0x127($16)
	sw $8, 0x2c($17)
	li $9, 0xa5ff
	sw $9, 0x124($16)
	sb $9, 0x127($16)        # the low lane: no write
	li $9, 0x0300
	sw $9, 0x120($16)
	lw $8, 0x124($16)
	sw $8, 0x30($17)
	lw $8, 0x124($16)
	sw $8, 0x34($17)
	lw $8, 0x124($16)
	sw $8, 0x38($17)

	lw $8, 0x200($16)
	sw $8, 0x3c($17)
	li $9, 0x77
	sw $9, 0x204($16)
	lui $19, 0xbfbd
	ori $19, $19, 0x9000
	sw $9, 4($19)
	lw $8, 8($19)
	sw $8, 0x40($17)
	li $8, 0x600df00d
	sw $8, 0x44($17)
)" + kIdle));
	m.run_frames(2);
	// Several expected values are 0, which memory never written could also hold. The marker proves
	// that the program ran to its end before those rows are compared.
	ASSERT_EQ(peek32(m, kResults + 0x44), 0x600df00du) << "our PROM did not finish\n" << m.log();
	// The WD33C93 rows show a byte on bits 8-15: 0x5a00 stores 5a, and 0xa5ff stores a5 and drops
	// the ff. Register 3 is chosen again before reading back, and the address then moves on by one
	// with each full access, giving 5a, a5 and 0 for registers 3, 4 and 5.
	const struct { uint32_t at, want; const char *what; } results[] = {
		{ 0x00, 0xa500, "0x5c" },
		{ 0x04, 0x1f, "endianness" },
		{ 0x08, 0x12345678, "parallel buffer pointer" },
		{ 0x0c, 0x12345678, "local IO 0 mask" },
		{ 0x10, 0x0badf00d, "local IO 1 mask" },
		{ 0x14, 0x0badf00d, "VME interrupt mask 0" },
		{ 0x18, 0x12345678, "VME interrupt mask 1" },
		{ 0x1c, 0x35, "misc. status keeps the low byte" },
		{ 0x20, 0, "System ID of the Indigo" },
		{ 0x24, 0, "WD33C93 address register under mask 0xff" },
		{ 0x28, 0x8000, "WD33C93 auxiliary status: INT after the reset" },
		{ 0x2c, 0, "WD33C93 data register under mask 0xff" },
		{ 0x30, 0x5a00, "CDB byte 1" },
		{ 0x34, 0xa500, "CDB byte 2: the masked read moved nothing" },
		{ 0x38, 0, "CDB byte 3: the low-lane write went nowhere" },
		{ 0x3c, 0, "unmapped HPC read" },
		{ 0x40, 0, "interrupt register read" },
	};
	for (const auto &r : results)
		EXPECT_EQ(peek32(m, kResults + r.at), r.want) << r.what;

	const std::string log = m.log();
	const size_t unmapped = log.find("Unmapped HPC read: 0x1fb80200 (ffffffff)\n");
	ASSERT_NE(unmapped, std::string::npos) << log;
	// Without this check the subtraction on the next line could wrap, as size_t is unsigned.
	ASSERT_GE(unmapped, 10u);
	// Only the first five of the PC's hex digits are compared, so the program's code may shift
	// within the 4 KB from 0xbfc00000 without breaking the test.
	EXPECT_EQ(log.substr(unmapped - 10, 5), "bfc00") << "the PC first";
	for (const char *line : { "  Force DSP hard reset\n", "  Set IRQA polarity high\n", "  SRAM size:  8K\n" })
		EXPECT_NE(log.find(line), std::string::npos) << line << log;
	EXPECT_EQ(log.find("  Force IRQA\n"), std::string::npos) << log;
	// These messages are looked for in the output and not in the log. The INT lines count words,
	// not bytes: the store to 4($19) is ofs 1 and the load from 8($19) is ofs 2.
	const std::string &out = m.output();
	EXPECT_NE(out.find("Unmapped HPC write: 0x1fb80204 (ffffffff): 00000077\n"), std::string::npos) << out;
	EXPECT_NE(out.find("INT: write 77 to ofs 1 (mask ffffffff) (PC=bfc00"), std::string::npos) << out;
	EXPECT_NE(out.find("INT: read @ ofs 2 (mask ffffffff) (PC=bfc00"), std::string::npos) << out;
}

// A write of bit 7 to clock register 4 copies seconds to month into
// 0x19-0x1D only while register 0 has bit 7 clear.
TEST(Ip20Prom, ClockTimeSave)
{
	// The instruction after a branch or jump sits in its delay slot and runs either way, so "jal
	// saved" has its destination in $12 before the subroutine's first store. Offset 0xe18 is
	// register 0x18 / 4 = 6 and 0xe64 is register 0x64 / 4 = 0x19. The two attempts that must copy
	// nothing come first, because a successful copy would leave its bytes behind and hide a wrong
	// one.
	sys_machine m("ip204415", ip20_setup(R"(
	li $8, 0x11
	li $9, 0xe18             # registers 6-10: 11 22 33 44 55
	addu $9, $9, $16
	li $10, 5
fill:
	sw $8, 0($9)
	addiu $8, $8, 0x11
	addiu $10, $10, -1
	bgtz $10, fill
	addiu $9, $9, 4
	li $8, 0x80
	sw $8, 0xe00($16)
	li $8, 0x8a
	sw $8, 0xe10($16)        # held off by register 0
	jal saved
	move $12, $17
	sw $0, 0xe00($16)
	li $8, 0x0a
	sw $8, 0xe10($16)        # bit 7 clear
	jal saved
	addiu $12, $17, 0x20
	li $8, 0x8a
	sw $8, 0xe10($16)
	jal saved
	addiu $12, $17, 0x40
	lw $8, 0xe10($16)
	sw $8, 0x60($17)
	li $8, 0x600df00d
	sw $8, 0x64($17)
)" + kIdle + R"(
saved:                       # registers 0x19-0x1d to $12
	li $9, 0xe64
	addu $9, $9, $16
	li $10, 5
copy:
	lw $8, 0($9)
	sw $8, 0($12)
	addiu $9, $9, 4
	addiu $10, $10, -1
	bgtz $10, copy
	addiu $12, $12, 4
	jr $31
	nop
)"));
	m.run_frames(2);
	ASSERT_EQ(peek32(m, kResults + 0x64), 0x600df00du) << "our PROM did not finish\n" << m.log();
	// The value "first" is the step between neighbouring registers: 0x11 expects 11 22 33 44 55,
	// and 0 expects five zeros, meaning that nothing was copied.
	const struct { uint32_t at; uint32_t first; const char *what; } cases[] = {
		{ 0x00, 0x00, "0x8a with register 0 = 0x80" },
		{ 0x20, 0x00, "0x0a with register 0 = 0" },
		{ 0x40, 0x11, "0x8a with register 0 = 0" },
	};
	for (const auto &c : cases)
		for (uint32_t i = 0; i < 5; i++)
			EXPECT_EQ(peek32(m, kResults + c.at + 4 * i), c.first * (i + 1)) << c.what << ", register " << 0x19 + i;
	EXPECT_EQ(peek32(m, kResults + 0x60), 0x8au) << "register 4 keeps the byte";
	EXPECT_NE(m.log().find("RTC RAM[0x04] Write: 8a\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("RTC RAM[0x19] Read: 11\n"), std::string::npos) << m.log();
}

// The unit is 100 microseconds, so ms(500, 5) is 5,005 units or 500.5 ms. The seconds field is
// fixed at 0, so the total has to stay below 1,000 ms.
attotime ms(int n, int tenths = 0) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 10000 * (10 * n + tenths)); }

// 1,000 milliseconds step the hundredths 100 times and the seconds once;
// the carries by a table, one hundredth a case; the memory controller's
// counter runs on both timers.
TEST(Ip20Clock, ThousandMillisecondsStepHundredthsAHundredTimes)
{
	sys_machine m("ip204415", ip20_setup(kIdle));
	set_rtc(m, 6, 0x42);
	// 505 ms lies midway between two hundredths, so the reading of 50 doesn't depend on which side
	// of a step it is taken.
	m.run_for(ms(505));
	EXPECT_EQ(rtc(m, 5), 0x50) << "50 hundredths in BCD";
	EXPECT_EQ(rtc(m, 6), 0x42);
	// The total is now 1,005.5 ms: the hundredths have gone from 99 to 00 and carried once into
	// the seconds, and later reads fall between millisecond steps.
	m.run_for(ms(500, 5));
	EXPECT_EQ(rtc(m, 5), 0x00);
	EXPECT_EQ(rtc(m, 6), 0x43) << "one second";

	// one hundredth at a time, from half a millisecond past a step
	const struct { uint8_t from[5], to[5]; const char *what; } steps[] = {
		{ { 0x09, 0x00, 0x00, 0x00, 0x01 }, { 0x10, 0x00, 0x00, 0x00, 0x01 }, "low nibble corrected" },
		{ { 0x99, 0x09, 0x10, 0x03, 0x01 }, { 0x00, 0x10, 0x10, 0x03, 0x01 }, "into the seconds" },
		{ { 0x99, 0x59, 0x09, 0x03, 0x01 }, { 0x00, 0x00, 0x10, 0x03, 0x01 }, "into the minutes" },
		{ { 0x99, 0x59, 0x59, 0x19, 0x01 }, { 0x00, 0x00, 0x00, 0x20, 0x01 }, "into the hours" },
		{ { 0x99, 0x59, 0x59, 0x23, 0x09 }, { 0x00, 0x00, 0x00, 0x00, 0x0a }, "into the day, uncorrected" },
	};
	// The five bytes are registers 5 to 9: hundredths, seconds, minutes, hours and day. The first
	// four count in BCD, so 0x09 goes to 0x10, while the day goes from 0x09 to 0x0a.
	for (const auto &s : steps)
	{
		for (int i = 0; i < 5; i++)
			set_rtc(m, 5 + i, s.from[i]);
		set_rtc(m, 10, 0x12);
		// The counter runs on from case to case, so its gain is measured and not its value: 10
		// steps of 1,000 and 100 steps of 1,000 make 110,000.
		const uint32_t rpss = sgi_mc.nRPSSCounter;
		m.run_for(ms(10));
		// ten steps of the 1 ms timer and a hundred of the 100 us one
		EXPECT_EQ(sgi_mc.nRPSSCounter - rpss, 10u * 1000 + 100u * 1000) << s.what;
		for (int i = 0; i < 5; i++)
			EXPECT_EQ(rtc(m, 5 + i), s.to[i]) << s.what << ", register " << 5 + i;
		EXPECT_EQ(rtc(m, 10), 0x12) << s.what << ": the month stays";
	}
}

// "A" to DUART1 channel B data reaches the console, 0x07 does not; the
// Z8530 answers as DUART0; the other ports' reads and messages.
TEST(Ip20Prom, ConsoleAndSerialPorts)
{
	// The byte stores go to offset 3 of each big-endian word, which is its low lane: 0xd17 belongs
	// to the port at 0xd14.
	sys_machine m("ip204415", ip20_setup(R"(
	li $8, 0x41
	sb $8, 0xd17($16)
	li $8, 0x07
	sb $8, 0xd17($16)
	li $8, 0x0d
	sb $8, 0xd17($16)
	li $8, 0x0a
	sb $8, 0xd17($16)
	li $8, 0x03
	sb $8, 0xd1b($16)        # DUART1 A control
	sb $8, 0xd23($16)        # DUART2 B control
	li $8, 0x5a
	sb $8, 0xd27($16)        # DUART2 B data: not printed
	li $8, 0x0c
	sb $8, 0xd03($16)        # DUART0 B control: SCC register 12
	li $8, 0x5a
	sb $8, 0xd03($16)
	li $8, 0x42
	sb $8, 0xd07($16)        # DUART0 B data
	li $8, 0x43
	sb $8, 0xd0f($16)        # DUART0 A data
	li $8, 0x600df00d
	sw $8, 0($17)
)" + kIdle));
	m.run_frames(2);
	ASSERT_EQ(peek32(m, kResults), 0x600df00du) << "our PROM did not finish\n" << m.log();
	const std::string &out = m.output();
	// The program sends 41 07 0d 0a, so finding "A" directly before CR LF also shows that the 07
	// between them left nothing on the console.
	EXPECT_NE(out.find("A\r\n"), std::string::npos) << out;
	EXPECT_EQ(out.find('\x07'), std::string::npos) << "BEL printed";
	EXPECT_EQ(out.find('Z'), std::string::npos) << "DUART2 data printed";
	EXPECT_NE(out.find("DUART1 Channel A Control Write: 03\n"), std::string::npos) << out;
	EXPECT_NE(out.find("DUART2 Channel B Control Write: 03\n"), std::string::npos) << out;
	// The log records the 07 even though the console drops it, which shows that the write did
	// reach the port.
	EXPECT_NE(m.log().find("HPC DUART1 Channel B Data Write: 00000007"), std::string::npos) << m.log();

	running_device *scc = machine_find_device(m, "scc");
	// The first access picks the SCC register and the next one reaches it. The program used the
	// same pair of writes at 0xd03 to put 5a there.
	scc8530_w(scc, 0, 0x0c);
	EXPECT_EQ(scc8530_r(scc, 0), 0x5a) << "SCC channel B register 12";
	// clang-format off
	const struct { uint32_t at, want; } reads[] = {
		{ 0xd00, 0x7c }, { 0xd04, 0x42 }, { 0xd08, 0x7c }, { 0xd0c, 0x43 },   // the Z8530
		{ 0xd10, 0x04 }, { 0xd14, 0 },    { 0xd18, 0 },    { 0xd1c, 0 },
		{ 0xd20, 0x04 }, { 0xd24, 0 },    { 0xd28, 0 },    { 0xd2c, 0 },
		{ 0xd30, 0x04 }, { 0xd34, 0 },    { 0xd38, 0 },    { 0xd3c, 0 },
	};
	// clang-format on
	for (const auto &r : reads)
		EXPECT_EQ(hpc_rd(m, r.at), r.want) << std::hex << r.at;
}

// The EEPROM's lines through the HPC register: bit 3 data in, bit 1 chip
// select, bit 2 the inverted clock, bit 4 data out.
struct eeprom_lines
{
	// A reference only: the machine must outlive this object.
	sys_machine &m;
	uint32_t now = 4;
	void put(uint32_t v) { hpc_wr(m, 0x1bc, now = v); }
	int out() { return int(hpc_rd(m, 0x1bc) >> 4) & 1; }
	// The clock is inverted, so 6 is chip select with the chip's clock low and 2 is the same with
	// it high. The data bit is in place before the rising edge and held until after it: a 1 goes
	// out as 0xe, 0xa, 0xe.
	void bit(int b)
	{
		const uint32_t d = uint32_t(b) << 3;
		put(d | 6);
		put(d | 2);   // rising edge
		put(d | 6);
	}
	// The highest of the n bits goes first, as the chip expects the start bit ahead of opcode,
	// address and data.
	void bits(uint32_t v, int n)
	{
		for (int i = n - 1; i >= 0; i--)
			bit(int(v >> i) & 1);
	}
	// Select drops and then rises with the chip's clock low, so a command starts afresh whatever
	// state the last one left.
	void select() { put(4); put(6); }
	void deselect() { put(4); }
	void command(uint32_t v, int n) { select(); bits(v, n); deselect(); }
	uint32_t read(int address, int x = 0)
	{
		select();
		// Start bit and opcode 110, then one bit that the 128-word chip ignores, then seven
		// address bits. With x = 1 the ignored bit is set, and the same word must come back.
		bits(0x6u << 1 | uint32_t(x), 4);
		bits(uint32_t(address), 7);
		// The dummy bit is already on the line after the last address bit, so it has to be checked
		// before the loop clocks again.
		EXPECT_EQ(out(), 0) << "the dummy bit";
		uint32_t v = 0;
		for (int i = 0; i < 16; i++)
		{
			// One full clock pulse, then the sample: the chip puts out the next bit on the rising
			// edge, highest bit first.
			put(2);
			put(6);
			v = v << 1 | uint32_t(out());
		}
		deselect();
		return v;
	}
	// 11 bits of opcode and address and 16 of data make 27: 0x1234 to word 5 goes out as
	// 0x05051234. An address above 127 would spill into the ignored bit.
	void write(int address, uint16_t data) { command((0x5u << 8 | uint32_t(address)) << 16 | data, 27); }
};

TEST(Ip20Eeprom, CommandsThroughTheHpcRegister)
{
	sys_machine m("ip204415", ip20_setup(kIdle));
	running_device *chip = machine_find_device(m, "eeprom");
	eeprom_lines e{ m };
	enum op { READ, WRITE, ERASE, EWEN, EWDS, WRITE_CUT, WRITE_HELD_CLOCK, READ_X };
	// The rows build on each other, since the lock and the stored words carry over, so their order
	// matters. "reads" is the word expected at the address after the step. The write enable and
	// disable rows skip that check, and their effect shows in the rows that follow.
	const struct { op what; int address; uint16_t data; uint16_t reads; const char *case_name; } script[] = {
		{ READ, 5, 0, 0xffff, "a blank chip" },
		{ WRITE, 5, 0x1234, 0xffff, "locked at power-up" },
		{ EWEN, 0, 0, 0, "write enable" },
		{ WRITE, 5, 0x1234, 0x1234, "written" },
		{ READ_X, 5, 0, 0x1234, "the bit after the opcode is no address bit" },
		{ WRITE, 127, 0xbeef, 0xbeef, "the last word" },
		{ ERASE, 5, 0, 0xffff, "erased" },
		{ WRITE_CUT, 9, 0x00ff, 0xffff, "select dropped inside the data" },
		{ WRITE_HELD_CLOCK, 9, 0xa55a, 0xa55a, "data changing while the clock is high" },
		{ EWDS, 0, 0, 0, "write disable" },
		{ WRITE, 9, 0x0000, 0xa55a, "locked again" },
		{ ERASE, 127, 0, 0xbeef, "no erase while locked" },
	};
	for (const auto &s : script)
	{
		switch (s.what)
		{
			case READ: break;
			case READ_X: EXPECT_EQ(e.read(s.address, 1), s.reads) << s.case_name; continue;
			case WRITE: e.write(s.address, s.data); break;
			case ERASE: e.command(0x7u << 8 | uint32_t(s.address), 11); break;
			// After the start bit and opcode 100, the next two bits choose the action: 11 unlocks
			// (0x980) and 00 locks (0x800). These commands are sent as 12 bits.
			case EWEN: e.command(0x13u << 7, 12); continue;
			case EWDS: e.command(0x10u << 7, 12); continue;
			case WRITE_CUT:
				e.select();
				e.bits(0x5u << 8 | uint32_t(s.address), 11);
				// Only 8 of the 16 data bits are sent before select drops, so word 9 must stay
				// blank.
				e.bits(s.data >> 8, 8);
				e.deselect();
				e.write(s.address + 1, 0);   // the next command starts afresh
				// The word is read from the device itself, so this check doesn't lean on the read
				// command.
				EXPECT_EQ(eeprom_word(chip, s.address + 1), 0u) << s.case_name;
				break;
			case WRITE_HELD_CLOCK:
				e.select();
				e.bits(0x5u << 8 | uint32_t(s.address), 11);
				for (int i = 15; i >= 0; i--)
				{
					const uint32_t d = uint32_t((s.data >> i) & 1) << 3;
					e.put(d | 6);
					e.put(d | 2);
					// The complement is on the line from here through the falling edge. A chip
					// that sampled at any point but the rising edge would store 0x5aa5 instead of
					// 0xa55a.
					e.put((d ^ 8) | 2);   // no edge
					e.put((d ^ 8) | 6);   // falling edge
				}
				e.deselect();
				break;
		}
		EXPECT_EQ(e.read(s.address), s.reads) << s.case_name;
	}
	EXPECT_NE(m.log().find("while locked"), std::string::npos);
	// The log is emptied so that the LED line can only come from the write that follows.
	m.clear_log();
	// Bit 0 is the LED. Bit 2 alone besides it keeps the chip deselected with its clock low, so no
	// command starts.
	e.put(1 | 4);
	EXPECT_NE(m.log().find("    CPU board LED on\n"), std::string::npos) << m.log();
}

// Our PROM enables writes, writes a word, reads it back and a blank one.
TEST(Ip20Prom, EepromAnswersOurReadCommand)
{
	// ee_cmd takes the bits in $4 and their count in $5 and leaves the chip selected, because
	// ee_word has to go on clocking the same command; ee_end then drops select. The count is
	// lowered first to serve as the shift: 12 bits use shifts 11 down to 0, as bgtz tests $5
	// before its delay slot lowers it.
	sys_machine m("ip204415", ip20_setup(R"(
	li $4, 0x980             # write enable
	li $5, 12
	jal ee_cmd
	nop
	jal ee_end
	nop
	li $4, 0x052ac0de        # write 0xc0de to word 0x2a
	li $5, 27
	jal ee_cmd
	nop
	jal ee_end
	nop
	li $4, 0x62a             # read word 0x2a
	li $5, 11
	jal ee_cmd
	nop
	jal ee_word
	nop
	sw $3, 0($17)
	sw $2, 4($17)
	jal ee_end
	nop
	li $4, 0x62b
	li $5, 11
	jal ee_cmd
	nop
	jal ee_word
	nop
	sw $2, 8($17)
	jal ee_end
	nop
	li $8, 0x600df00d
	sw $8, 12($17)
)" + kIdle + R"(
ee_cmd:                      # the low $5 bits of $4, selected
	li $8, 4
	sw $8, 0x1bc($16)
	li $8, 6
	sw $8, 0x1bc($16)
	addiu $5, $5, -1
ee_bit:
	srlv $9, $4, $5
	andi $9, $9, 1
	sll $9, $9, 3
	ori $10, $9, 6
	sw $10, 0x1bc($16)
	ori $10, $9, 2
	sw $10, 0x1bc($16)
	ori $10, $9, 6
	sw $10, 0x1bc($16)
	bgtz $5, ee_bit
	addiu $5, $5, -1
	jr $31
	nop
ee_word:                     # the dummy bit to $3, 16 bits to $2
	lw $3, 0x1bc($16)
	srl $3, $3, 4
	andi $3, $3, 1
	li $2, 0
	li $11, 16
ee_in:
	li $10, 2
	sw $10, 0x1bc($16)
	li $10, 6
	sw $10, 0x1bc($16)
	lw $9, 0x1bc($16)
	srl $9, $9, 4
	andi $9, $9, 1
	sll $2, $2, 1
	or $2, $2, $9
	addiu $11, $11, -1
	bgtz $11, ee_in
	nop
	jr $31
	nop
ee_end:
	li $8, 4
	sw $8, 0x1bc($16)
	jr $31
	nop
)"));
	m.run_frames(2);
	ASSERT_EQ(peek32(m, kResults + 12), 0x600df00du) << "our PROM did not finish\n" << m.log();
	EXPECT_EQ(peek32(m, kResults), 0u) << "the dummy bit";
	EXPECT_EQ(peek32(m, kResults + 4), 0xc0deu);
	// Word 0x2b was never written, so it reads as all ones. This also shows that the write to 0x2a
	// didn't touch its neighbour.
	EXPECT_EQ(peek32(m, kResults + 8), 0xffffu);
	EXPECT_EQ(eeprom_word(machine_find_device(m, "eeprom"), 0x2a), 0xc0deu);
}

// The byte depends on both block and offset, so a wrong block or a lost byte shows: block 2 starts
// with 29, 36, 43.
uint8_t cd_byte(uint32_t lba, int i) { return uint8_t(lba * 13 + i * 7 + 3); }

// Our PROM selects a target and reads block 2 with READ(10), polled through
// the data register; the CD drive answers at ID 6 only.
std::string cd_program(int id)
{
	// The controller sits on bits 8-15, so each value is shifted left by 8: ID 6 is written as
	// 1536. Register 0x15 takes the target's ID, and register 3 is the first byte of the CDB.
	std::string s = "\tli $8, 0x1500\n\tsw $8, 0x120($16)\n\tli $8, " + std::to_string(id << 8) +
	                "\n\tsw $8, 0x124($16)\n\tli $8, 0x0300\n\tsw $8, 0x120($16)\n";
	// Bytes 2-5 are the block number, 2, and bytes 7-8 the block count, 1. The register address
	// moves on by itself, so the ten bytes fill registers 3 to 12.
	for (int b : { 0x28, 0, 0, 0, 0, 2, 0, 0, 1, 0 })
		s += "\tli $8, " + std::to_string(b << 8) + "\n\tsw $8, 0x124($16)\n";
	// The status is read right after the command without waiting, so the program relies on the
	// transfer being done by then. The data loop makes its 2,048 reads in any case, and without
	// data it stores zeros.
	return s + R"(
	li $8, 0x1800            # select-and-transfer
	sw $8, 0x120($16)
	li $8, 0x0900
	sw $8, 0x124($16)
	li $8, 0x1700
	sw $8, 0x120($16)
	lw $9, 0x124($16)
	srl $9, $9, 8
	sw $9, 0($17)            # SCSI status
	li $8, 0x0f00
	sw $8, 0x120($16)
	lw $9, 0x124($16)
	srl $9, $9, 8
	sw $9, 4($17)            # the target's status
	li $8, 0x1900
	sw $8, 0x120($16)
	lui $12, 0xa000
	ori $12, $12, 0x2000
	li $13, 2048
data:
	lw $9, 0x124($16)
	srl $9, $9, 8
	sb $9, 0($12)
	addiu $13, $13, -1
	bgtz $13, data
	addiu $12, $12, 1
	li $8, 0x600df00d
	sw $8, 8($17)
)" + kIdle;
}

TEST(Ip20Prom, ReadsACdBlockThroughTheWd33c93)
{
	temp_dir dir;
	ASSERT_TRUE(write_cd_image(dir / "disc.chd", { { "MODE1", 4, false } }, [](uint32_t lba, uint8_t *frame) {
		for (int i = 0; i < 2048; i++)
			frame[i] = cd_byte(lba, i);
	}));
	const std::string disc = dir.read("disc.chd");
	// Status 0x16 means that select-and-transfer completed, even when the target itself reports
	// CHECK CONDITION (0x02) for the empty drive. 0x42 is the selection timeout, where no target
	// ever gave a status.
	const struct { const char *what; int id; bool disc; uint32_t status, target; bool data; } cases[] = {
		{ "the disc at ID 6", 6, true, 0x16, 0x00, true },
		{ "no disc", 6, false, 0x16, 0x02, false },
		{ "no target at ID 4", 4, true, 0x42, 0x00, false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		sys_setup how = ip20_setup(cd_program(c.id));
		if (c.disc)
			how.media = { { "cdrom", "disc.chd", disc } };
		sys_machine m("ip204415", how);
		m.run_frames(5);
		ASSERT_EQ(peek32(m, kResults + 8), 0x600df00du) << "our PROM did not finish\n" << m.log();
		EXPECT_EQ(peek32(m, kResults), c.status);
		EXPECT_EQ(peek32(m, kResults + 4), c.target);
		int differ = 0;
		// Mismatches are counted, so a bad transfer gives one failure and not up to 2,048. The
		// cases without data expect zeros over the whole buffer.
		for (int i = 0; i < 2048; i++)
			differ += memory_read_byte_32be(m.program(), offs_t(0x2000 + i)) != (c.data ? cd_byte(2, i) : 0);
		EXPECT_EQ(differ, 0);
	}
}

// sysrun stops on the line our PROM prints on the console.
TEST(Ip20Sysrun, StopsOnTheConsoleLine)
{
	for (const char *line : { "Passed", "Failed" })
	{
		SCOPED_TRACE(line);
		temp_dir dir;
		// The character is stored in the delay slot of "b putc", and the zero at the string's end
		// leaves through "idle". The doubled backslashes leave \r\n for the assembler to turn into
		// the two control bytes.
		sys_write_rom_set(dir, "ip204415", sgi_ip20_prom(kPrologue + R"(
	la $9, line
putc:
	lbu $8, 0($9)
	beqz $8, idle
	addiu $9, $9, 1
	b putc
	sb $8, 0xd17($16)
)" + kIdle + "line:\n\t.asciz \"" + line + "\\r\\n\"\n"));
		const testing::AssertionResult passed = sys_sysrun_passes(dir.path(), "ip204415 -rompath . -out stdout -limit 5");
		if (std::string(line) == "Passed")
			EXPECT_TRUE(passed);
		else
		{
			EXPECT_FALSE(passed);
			// The console's line must stand directly before sysrun's own message, so a run that
			// failed for another reason, such as the limit, doesn't count.
			EXPECT_NE(std::string(passed.message()).find("Failed\r\nsysrun: failed after "), std::string::npos)
				<< passed.message();
		}
	}
}

} // namespace
