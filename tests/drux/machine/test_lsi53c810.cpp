// The LSI 53C810: its registers, and SCRIPTS assembled in the test that
// select a hard disk and a CD-ROM made in the test, read blocks from them
// and raise their interrupt; selection time-out, phase mismatch and a
// runaway script.
#include "cdimage.h"
#include "scsidisk.h"

#include "drux/devices/chd_cd.h"
#include "drux/devices/harddriv.h"
#include "drux/image.h"
#include "drux/machine/lsi53c810.h"
#include "drux/machine/scsidev.h"
#include "emu/mconfig.h"
#include "mediatest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the emulated SCSI controller from both sides: through its registers, as a processor
// would, and through a 64 KB array that the chip's callbacks fetch, read and write as its memory.
// Each test assembles instruction words with the script builder, copies them into that array and
// writes their address to the chip, then checks registers, memory and the recorded interrupt
// levels. The fixture must have the machine started, the controller initialised and both images
// loaded before a script can select a target. The array and the level list are file-wide because
// the callbacks have no route to the fixture, so the fixture empties them for each test.
MCONFIG_START(lsi_tokens)
	MCONFIG_HARDDISK_ADD("harddisk1")
	MCONFIG_CDROM_ADD("cdrom")
MCONFIG_END

// hard disk at ID 0, CD-ROM at ID 3 (as on the BeBox); class 7 is none
const scsiconfig_table lsi_devices = { 3, { { 0, "harddisk1", SCSI_DEVICE_HARDDISK }, { 3, "cdrom", SCSI_DEVICE_CDROM },
	                                        { 5, "other", 7 } } };
// Block 2 starts 33, 36, 39 and block 3 starts 46. With 13 added per block, no two of the disc's
// eight blocks agree at the same offset, so reading the wrong block shows at its first byte.
uint8_t cd_pattern(uint32_t lba, int i) { return uint8_t(lba * 13 + i * 3 + 7); }

std::vector<uint8_t> memory(0x10000);
// Holds each level the chip reports, in order: { 1, 0 } is an interrupt raised and then dropped.
std::vector<int> irqs;
void lsi_irq(running_machine *, int state) { irqs.push_back(state); }
uint32_t lsi_fetch(running_machine *, uint32_t dsp)
{
	uint32_t v = 0;
	// Assembles the word low byte first, the order in which put() stores it. Addresses wrap at 64
	// KB.
	for (int i = 0; i < 4; i++)
		v |= uint32_t(memory[(dsp + uint32_t(i)) & 0xffff]) << (8 * i);
	return v;
}
uint8_t lsi_read(running_machine *, uint32_t a) { return memory[a & 0xffff]; }
void lsi_write(running_machine *, uint32_t a, uint8_t d) { memory[a & 0xffff] = d; }
const lsi53c810_interface lsi_intf = { &lsi_devices, lsi_irq, nullptr, lsi_fetch, lsi_read, lsi_write };

// SCRIPTS words.
enum : uint32_t { DATA_OUT = 0, DATA_IN = 1, COMMAND = 2, STATUS = 3, MSG_IN = 7 };
// Builds one run of instructions to be placed at address "at". Nothing reaches the chip's memory
// until put(), so a script that is jumped to or called needs its own put() before the main one
// runs.
struct script
{
	uint32_t at;
	std::vector<uint32_t> words;
	// Address of the next instruction to be added, for working out jump targets.
	uint32_t here() const { return at + uint32_t(words.size() * 4); }
	void op(uint32_t a, uint32_t b) { words.push_back(a); words.push_back(b); }
	void select(int id, uint32_t fail) { op(0x40000000 | uint32_t(id << 16), fail); }
	// The phase goes in bits 24-26 and the count below them: move(COMMAND, 10, 0x1000) gives
	// 0x0A00000A, 0x1000.
	void move(uint32_t phase, uint32_t count, uint32_t address) { op(0x08000000 | (phase << 24) | count, address); }
	void wait_disconnect() { op(0x48000000, 0); }
	void interrupt(uint32_t vector) { op(0x98080000, vector); }
	void jump(uint32_t to) { op(0x80080000, to); }
	// Differs from jump() by bit 18, which makes the jump depend on SFBR being equal to data.
	void jump_if_data(uint8_t data, uint32_t to) { op(0x800C0000 | data, to); }
	void call(uint32_t to) { op(0x88080000, to); }
	void ret() { op(0x90080000, 0); }
	// Register in bits 16-23, data in bits 8-15: move_immediate(0x34, 0x5A) gives 0x78345A00.
	void move_immediate(int reg, uint8_t data) { op(0x78000000 | uint32_t(reg << 16) | uint32_t(data << 8), 0); }
	void move_to_sfbr(int reg) { op(0x68000000 | uint32_t(reg << 16), 0); }
	// The one instruction of three words, 12 bytes instead of 8, which matters when counting jump
	// distances.
	void memory_move(uint32_t count, uint32_t src, uint32_t dst) { op(0xC0000000 | count, src); words.push_back(dst); }
	void load(int reg, int count, uint32_t address) { op(0xE1000000 | uint32_t(reg << 16) | uint32_t(count), address); }
	void store(int reg, int count, uint32_t address) { op(0xE0000000 | uint32_t(reg << 16) | uint32_t(count), address); }
	void put() const
	{
		// Indexes the array without wrapping, so a script has to end below 0x10000.
		for (size_t i = 0; i < words.size(); i++)
			for (int b = 0; b < 4; b++)
				memory[at + i * 4 + size_t(b)] = uint8_t(words[i] >> (8 * b));
	}
};

class Lsi53c810 : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::fill(memory.begin(), memory.end(), 0);
		irqs.clear();
		make_scsidisk(env.path("disk.chd"));
		ASSERT_TRUE(write_cd_image(env.path("disc.chd"), { { "MODE1", 8, false } }, [](uint32_t lba, uint8_t *frame) {
			for (int i = 0; i < 2048; i++)
				frame[i] = cd_pattern(lba, i);
		}));
		// A fatal assertion inside a helper returns from that helper alone, so a failure there has
		// to be caught here before the machine starts.
		if (HasFatalFailure())
			return;
		m.start();
		lsi53c810_init(m, &lsi_intf);
		m.reset();
		image_init(m);
		ASSERT_EQ(image_load_existing(m.device("harddisk1"), "disk.chd"), 0) << image_error(m.device("harddisk1"));
		ASSERT_EQ(image_load_existing(m.device("cdrom"), "disc.chd"), 0) << image_error(m.device("cdrom"));
		w(0x39, 0x7F);   // DIEN: every DMA interrupt
		w(0x41, 0x04);   // SIEN1: selection time-out
		w(0x40, 0x80);   // SIEN0: phase mismatch
	}
	void TearDown() override
	{
		image_unload_all(m);
		lsi53c810_exit(&lsi_intf);
	}
	uint8_t r(int reg) { return lsi53c810_reg_r(nullptr, offs_t(reg)); }
	void w(int reg, uint8_t v) { lsi53c810_reg_w(nullptr, offs_t(reg), v); }
	uint32_t r32(int reg) { return r(reg) | (r(reg + 1) << 8) | (r(reg + 2) << 16) | (uint32_t(r(reg + 3)) << 24); }
	void w32(int reg, uint32_t v) { for (int i = 0; i < 4; i++) w(reg + i, uint8_t(v >> (8 * i))); }
	// Writing the script's address to DSP starts it, so the words must be in memory first. The
	// tests look at the results straight afterwards without advancing the machine's time: the
	// script has run to its end by the time w32 returns.
	void run(const script &s) { s.put(); w32(0x2C, s.at); }

	// Declared before the machine and so destroyed after it.
	media_env    env;
	test_machine m{ lsi_tokens };
};

TEST_F(Lsi53c810, RegistersReadBackAndReset)
{
	static const int plain[] = { 0x00, 0x01, 0x04, 0x06, 0x10, 0x13, 0x34, 0x37, 0x38, 0x5C, 0x5F };
	for (int reg : plain)
	{
		// Gives each register a different value, none of them zero, so the zeros expected after
		// the software reset are a real change.
		w(reg, uint8_t(reg ^ 0xA5));
		EXPECT_EQ(r(reg), uint8_t(reg ^ 0xA5)) << std::hex << reg;
	}
	EXPECT_EQ(r(0x0C), 0x80) << "DSTAT: DMA FIFO empty, nothing pending";
	EXPECT_EQ(r(0x1B) & 0xF0, 0x10) << "CTEST3: the revision";
	w(0x0C, 0xFF);
	EXPECT_EQ(r(0x0C), 0x80) << "DSTAT is read only";
	w(0x14, 0x40);   // ISTAT software reset
	for (int reg : plain)
		EXPECT_EQ(r(reg), 0) << std::hex << reg;
	EXPECT_TRUE(lsi53c810_get_device(0) != nullptr);
	EXPECT_TRUE(lsi53c810_get_device(3) != nullptr) << "the CD-ROM";
	EXPECT_TRUE(lsi53c810_get_device(5) == nullptr) << "no target class 7";
}

TEST_F(Lsi53c810, ScriptReadsBlocksFromTheDisk)
{
	// READ(10) of blocks 5 and 6, at 0x2000; status at 0x3000, message at 0x3001
	const uint8_t cdb[10] = { 0x28, 0, 0, 0, 0, 5, 0, 0, 2, 0 };
	// The command block holds block number 5 in bytes 2-5 and the count of 2 in bytes 7-8, high
	// byte first.
	std::copy(cdb, cdb + 10, memory.begin() + 0x1000);
	script s{ 0x100, {} };
	const uint32_t fail = 0x400;
	s.select(0, fail);
	s.move(COMMAND, 10, 0x1000);
	s.move(DATA_IN, 2 * SCSIDISK_BLOCK_BYTES, 0x2000);
	s.move(STATUS, 1, 0x3000);
	s.move(MSG_IN, 1, 0x3001);
	s.wait_disconnect();
	s.interrupt(0x1234);
	script f{ fail, {} };
	// A selection that takes its alternate address ends with 0xDEAD in DSPS instead of 0x1234.
	f.interrupt(0xDEAD);
	f.put();
	// The expected message byte is 0, which cleared memory would already hold; 0xEE proves that
	// the script wrote it.
	memory[0x3000] = memory[0x3001] = 0xEE;
	run(s);
	EXPECT_EQ(irqs, std::vector<int>{ 1 });
	EXPECT_EQ(r(0x14) & 0x09, 0x01) << "ISTAT: DMA interrupt, no longer connected";
	EXPECT_EQ(r32(0x30), 0x1234u) << "DSPS: the interrupt vector";
	EXPECT_EQ(r(0x0C), 0x84) << "DSTAT: SCRIPTS interrupt";
	EXPECT_EQ(irqs, (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 0x2000, memory.begin() + 0x2000 + 2 * SCSIDISK_BLOCK_BYTES),
	          scsidisk_blocks(5, 2));
	EXPECT_EQ(memory[0x3000], SCSI_STATUS_GOOD);
	EXPECT_EQ(memory[0x3001], 0x00) << "COMMAND COMPLETE";
}

// The CD-ROM at ID 3: INQUIRY says CD-ROM (type 5, removable), READ(10)
// moves 2,048-byte blocks of the disc, and a block past its end ends with
// CHECK CONDITION.
TEST_F(Lsi53c810, ScriptReadsTheCdRom)
{
	const struct
	{
		const char *name;
		std::vector<uint8_t> cdb;
		uint32_t bytes;
		uint8_t status;
	} cases[] = {
		{ "inquiry", { 0x12, 0, 0, 0, 36, 0 }, 36, SCSI_STATUS_GOOD },
		{ "blocks 2 and 3", { 0x28, 0, 0, 0, 0, 2, 0, 0, 2, 0 }, 2 * 2048, SCSI_STATUS_GOOD },
		{ "past the end", { 0x28, 0, 0, 0, 0, 8, 0, 0, 1, 0 }, 0, SCSI_STATUS_CHECK_CONDITION },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		// Wipes the previous case's data, status and message, so old results can't satisfy this
		// one. The scripts lie below 0x1000 and are not touched.
		std::fill(memory.begin() + 0x1000, memory.end(), 0xEE);
		std::copy(c.cdb.begin(), c.cdb.end(), memory.begin() + 0x1000);
		script s{ 0x100, {} };
		const uint32_t fail = 0x400, status = 0x500;
		s.select(3, fail);
		s.move(COMMAND, uint32_t(c.cdb.size()), 0x1000);
		// The refused read has no data phase: the disc's blocks are 0 to 7 and this case asks for
		// block 8. A data move there would meet the status phase and stop on a mismatch.
		if (c.bytes != 0)
			s.move(DATA_IN, c.bytes, 0x2000);
		s.jump(status);
		script st{ status, {} };
		st.move(STATUS, 1, 0xC000);
		st.move(MSG_IN, 1, 0xC001);
		st.wait_disconnect();
		st.interrupt(0x1234);
		st.put();
		script f{ fail, {} };
		f.interrupt(0xDEAD);
		f.put();
		irqs.clear();
		run(s);
		EXPECT_EQ(r32(0x30), 0x1234u) << "DSPS: the interrupt vector";
		EXPECT_EQ(memory[0xC000], c.status);
		EXPECT_EQ(memory[0xC001], 0x00) << "COMMAND COMPLETE";
		if (c.cdb[0] == 0x12)
		{
			EXPECT_EQ(memory[0x2000] & 0x1f, 5) << "CD-ROM";
			EXPECT_EQ(memory[0x2001] & 0x80, 0x80) << "removable";
		}
		else if (c.bytes != 0)
		{
			for (uint32_t i = 0; i < c.bytes; i++)
				ASSERT_EQ(memory[0x2000 + i], cd_pattern(2 + i / 2048, int(i % 2048))) << "byte " << i;
		}
		EXPECT_EQ(r(0x0C), 0x84) << "DSTAT: SCRIPTS interrupt";
	}
}

TEST_F(Lsi53c810, SelectionTimeoutAndPhaseMismatch)
{
	script s{ 0x100, {} };
	// The device table does list ID 5, but with a class that creates no target, so the selection
	// goes unanswered.
	s.select(5, 0x400);   // nothing at ID 5
	s.interrupt(1);
	run(s);
	EXPECT_EQ(r(0x43) & 0x04, 0x04) << "SIST1: selection time-out";
	EXPECT_EQ(r(0x43), 0) << "reading clears it";
	EXPECT_EQ(irqs, (std::vector<int>{ 1, 0 }));

	irqs.clear();
	script p{ 0x200, {} };
	p.select(0, 0x400);
	p.move(DATA_IN, 512, 0x2000);   // the target wants its command first
	p.interrupt(2);
	run(p);
	EXPECT_EQ(r(0x42) & 0x80, 0x80) << "SIST0: phase mismatch";
	EXPECT_EQ(r(0x0E) & 7, COMMAND) << "SSTAT1: the target's phase";
	EXPECT_EQ(irqs, (std::vector<int>{ 1, 0 }));
}

TEST_F(Lsi53c810, RegisterMovesJumpsCallsAndMemoryMoves)
{
	for (int i = 0; i < 16; i++)
		memory[0x5000 + size_t(i)] = uint8_t(0x40 + i);
	script sub{ 0x800, {} };
	sub.move_immediate(0x5C, 0x99);   // SCRATCHB0
	sub.ret();
	sub.put();
	script s{ 0x100, {} };
	s.move_immediate(0x34, 0x5A);     // SCRATCHA0
	s.move_to_sfbr(0x34);
	// Steps over two 8-byte instructions, the jump itself and the interrupt: here() is 0x110, so
	// skip is 0x120, the call.
	const uint32_t skip = s.here() + 16;
	s.jump_if_data(0x5A, skip);
	s.interrupt(0xBAD);
	s.call(0x800);
	s.memory_move(16, 0x5000, 0x6000);
	s.load(0x10, 4, 0x5004);          // DSA from memory
	s.store(0x5C, 1, 0x7000);
	s.interrupt(0x600D);
	run(s);
	EXPECT_EQ(r32(0x30), 0x600Du);
	EXPECT_EQ(r(0x34), 0x5A);
	EXPECT_EQ(r(0x08), 0x5A) << "SFBR";
	EXPECT_EQ(r(0x5C), 0x99);
	EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 0x6000, memory.begin() + 0x6010),
	          std::vector<uint8_t>(memory.begin() + 0x5000, memory.begin() + 0x5010));
	// Addresses 0x5004 to 0x5007 hold 0x44 to 0x47, and the lowest address goes into the lowest
	// register.
	EXPECT_EQ(r32(0x10), 0x47464544u);
	EXPECT_EQ(memory[0x7000], 0x99);
}

TEST_F(Lsi53c810, RunawayScriptStopsWithAnIllegalInstruction)
{
	script s{ 0x100, {} };
	s.jump(0x100);
	m.clear_log();
	run(s);
	EXPECT_EQ(r(0x0C) & 0x01, 0x01) << "DSTAT: illegal instruction";
	EXPECT_NE(m.log_text().find("without an interrupt"), std::string::npos) << m.log_text();
	// a loop of the largest memory moves stops once they pass 64 MB (five)
	script mm{ 0x300, {} };
	// Four moves copy 67,108,860 bytes, 4 short of 64 MB, so the fifth passes the limit: five
	// moves and the four jumps between them make 9 instructions. Each move wraps through the whole
	// array, script included, and equal source and destination keep it intact.
	mm.memory_move(0xffffff, 0x8000, 0x8000);   // each byte onto itself
	mm.jump(0x300);
	m.clear_log();
	run(mm);
	EXPECT_EQ(r(0x0C) & 0x01, 0x01);
	EXPECT_NE(m.log_text().find("after 9 instructions"), std::string::npos) << m.log_text();
	// an unknown transfer-control opcode too
	script u{ 0x200, {} };
	// Jump, call, return and interrupt use 0x80, 0x88, 0x90 and 0x98 as top byte; 0xA0 is the next
	// opcode after them.
	u.op(0xA0080000, 0);
	run(u);
	EXPECT_EQ(r(0x0C) & 0x01, 0x01);
}

} // anonymous namespace
