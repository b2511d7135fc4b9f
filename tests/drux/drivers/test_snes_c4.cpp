// The C4 coprocessor on a C4 cartridge of ours (cart type F3): its window,
// block transfers and commands driven through the 5A22's bus at 6000-7FFF
// (tables of cases), a wireframe drawn by 65816 code of ours compared with
// tiles the test draws itself, operands that reach past the 3 KB RAM, and
// the same cartridge without the chip.
#include "snesc4.h"
#include "sneschipcart.h"
#include "systest.h"

#include "drux/drivers/snes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using snescart::layout;

// Builds a LoROM cartridge of the given type around body and runs it for one frame. An empty image
// gives a null pointer, so callers assert on the result before they use it.
std::unique_ptr<sys_machine> c4_machine(uint8_t type = 0xf3, const std::string &body = "")
{
	const std::vector<uint8_t> image = sneschip::image(layout::lorom, type, -1, body);
	if (image.empty())
		return nullptr;
	std::unique_ptr<sys_machine> m(new sys_machine("snes", sneschip::setup(image)));
	m->run_frames(1);
	return m;
}

// C4 addresses through the CPU's window at 00:6000.
struct port
{
	// Held by reference: a port must not outlive its machine.
	sys_machine &m;

	void b(offs_t a, uint8_t v) const { sys_poke(m, 0x6000 + a, v); }
	uint8_t b(offs_t a) const { return sys_peek(m, 0x6000 + a); }
	void w(offs_t a, uint16_t v) const
	{
		// Two separate byte writes, low byte first, so a word whose high byte falls on a trigger
		// register would start the action with its second write.
		b(a, uint8_t(v));
		b(a + 1, uint8_t(v >> 8));
	}
	uint16_t w(offs_t a) const { return uint16_t(b(a) | b(a + 1) << 8); }
	void words(std::initializer_list<std::pair<offs_t, uint16_t>> list) const
	{
		for (const auto &item : list)
			w(item.first, item.second);
	}
	// Register n takes three bytes from 1F80 + 3n, low byte first: R1 is 1F83-1F85 and R2 is
	// 1F86-1F88.
	void r(int n, uint32_t v) const
	{
		for (int i = 0; i < 3; i++)
			b(offs_t(0x1f80 + 3 * n + i), uint8_t(v >> (8 * i)));
	}
	uint32_t r(int n) const
	{
		const offs_t a = offs_t(0x1f80 + 3 * n);
		// Zero-extended from 24 bits, so a negative result is compared in its raw form: -6 reads
		// as FFFFFA.
		return uint32_t(b(a) | b(a + 1) << 8 | b(a + 2) << 16);
	}
	// The write to 1F4F itself starts the command, so the operands have to be in place before this
	// call.
	void run(uint8_t command) const { b(0x1f4f, command); }
	// Sets up the 24-bit source, the length and the destination, then starts the copy. The write
	// to 1F47 has to come last because it is the trigger and uses the parameters as they stand.
	void transfer(uint32_t source, uint16_t length, uint16_t dest) const
	{
		b(0x1f40, uint8_t(source));
		b(0x1f41, uint8_t(source >> 8));
		b(0x1f42, uint8_t(source >> 16));
		w(0x1f43, length);
		w(0x1f45, dest);
		b(0x1f47, 0);
	}
};

// ROM bytes of the LoROM image's bank 01 for transfer sources.
void rom_bytes(uint32_t address, const std::vector<uint8_t> &bytes)
{
	// The index is bank and offset together: 0x018000 is bank 01 at 8000. Nothing restores the
	// bytes later and the length is not checked, so a case writes the source data it is going to
	// use.
	std::memcpy(&snes_ram[address], bytes.data(), bytes.size());
}

struct c4_case
{
	const char *what;
	std::function<void(const port &)> run;
};

// Runs the cases in order on one machine. c4_init before each case resets the chip, but ROM bytes
// changed by rom_bytes stay for the cases after it. A failed ASSERT inside a case leaves that
// case's lambda, and the loop goes on with the next one.
void run_cases(const std::vector<c4_case> &cases)
{
	std::unique_ptr<sys_machine> m = c4_machine();
	ASSERT_NE(m, nullptr);
	ASSERT_EQ(snes_get_state(*m)->cart_chip, CHIP_C4);
	for (const c4_case &c : cases)
	{
		// Adds the case's name to the failures reported inside it, since the cases share one test.
		SCOPED_TRACE(c.what);
		c4_init();
		c.run(port{ *m });
	}
}

/* ----- interface ----- */

TEST(SnesC4, WindowAndTransfers)
{
	run_cases({
		{ "C00-1EFF keep nothing and read FF, in banks 00 and 80",
		  [](const port &p) {
			  // A copy of the whole chip state, so that a write to the gap that lands in some
			  // other RAM byte or register shows up in the memcmp below.
			  const c4_state_t before = c4;
			  for (offs_t a : { 0xc00u, 0x1000u, 0x1effu })
			  {
				  p.b(a, 0x12);
				  EXPECT_EQ(p.b(a), 0xff) << std::hex << a;
				  sys_poke(p.m, 0x806000 + a, 0x34);
				  EXPECT_EQ(sys_peek(p.m, 0x806000 + a), 0xff) << std::hex << a;
			  }
			  EXPECT_EQ(std::memcmp(&before, &c4, sizeof(c4)), 0);
			  // The two neighbours of the gap do keep their bytes: 0BFF is the last RAM byte and
			  // 1FFF the end of the window. Reading them back through banks 80 and BF also checks
			  // the mirrors.
			  p.b(0x0bff, 0x56);
			  p.b(0x1fff, 0x57);
			  EXPECT_EQ(sys_peek(p.m, 0x806bff), 0x56);
			  EXPECT_EQ(sys_peek(p.m, 0xbf7fff), 0x57);
		  } },
		{ "a transfer of length 0 does nothing",
		  [](const port &p) {
			  rom_bytes(0x018000, { 1, 2, 3, 4 });
			  p.transfer(0x018000, 0, 0x0010);
			  // The first source byte is 1, so a length of 0 taken as 65536 would show here.
			  EXPECT_EQ(c4.ram[0x10], 0);
		  } },
		{ "a transfer copies ROM into the RAM",
		  [](const port &p) {
			  rom_bytes(0x018000, { 1, 2, 3, 4 });
			  p.transfer(0x018000, 4, 0x0010);
			  // Six bytes from 0F to 14: the four copied ones with a guard on either side, which
			  // catches a copy that starts early or runs one byte too long.
			  EXPECT_EQ(std::vector<uint8_t>(c4.ram + 0x0f, c4.ram + 0x15), (std::vector<uint8_t>{ 0, 1, 2, 3, 4, 0 }));
		  } },
		{ "a transfer into 1F4F runs the command",
		  [](const port &p) {
			  p.r(0, 3);
			  p.r(1, 5);
			  rom_bytes(0x018100, { 0x25 });
			  // The single byte 25 reaches 1F4F as if the CPU had written it, so the multiply runs
			  // on the R0 and R1 set above: 3 * 5 = 15.
			  p.transfer(0x018100, 1, 0x1f4f);
			  EXPECT_EQ(p.r(0), 15u);
		  } },
		{ "a transfer into 1F47 starts the transfer it wrote",
		  [](const port &p) {
			  // These eight bytes overwrite 1F40-1F47 while the transfer that carries them is
			  // running: source 018300, length 4, destination 0020, and last the byte for 1F47
			  // that starts the inner copy.
			  rom_bytes(0x018200, { 0x00, 0x83, 0x01, 0x04, 0x00, 0x20, 0x00, 0x00 });
			  rom_bytes(0x018300, { 9, 8, 7, 6 });
			  p.transfer(0x018200, 8, 0x1f40);
			  EXPECT_EQ(std::vector<uint8_t>(c4.ram + 0x20, c4.ram + 0x24), (std::vector<uint8_t>{ 9, 8, 7, 6 }));
		  } },
		{ "a transfer that restarts itself ends",
		  [](const port &p) {
			  // The bytes describe the very transfer that loads them (source 018400, length 8,
			  // destination 1F40), so each pass writes 1F47 again. The nesting limit has to end
			  // it, and the log line proves that it did.
			  rom_bytes(0x018400, { 0x00, 0x84, 0x01, 0x08, 0x00, 0x40, 0x1f, 0x00 });
			  p.m.clear_log();
			  p.transfer(0x018400, 8, 0x1f40);
			  EXPECT_NE(p.m.log().find("C4: transfer at 1F47 nested too deep, dropped"), std::string::npos) << p.m.log();
			  p.r(0, 2);
			  p.r(1, 3);
			  p.run(0x25);
			  EXPECT_EQ(p.r(0), 6u) << "the chip works on";
		  } },
	});
}

// 65816 code that loads operands and the command by transfers from its ROM
// and checks the results itself, run by sysrun.
TEST(SnesC4, TransferAndCommandProgramUnderSysrun)
{
	// The first transfer fills R0 and R1 from ops, the second sends 25 to the command register and
	// reuses the bank, the high length byte and the high destination byte of the first. The
	// product 42 is in R0 and its high part, 0, in R1. Command 5C then leaves R0 at 48, the number
	// of bytes it wrote, and FF at index 3.
	const std::string body = R"(
	lda #<ops
	sta $7f40
	lda #>ops
	sta $7f41
	stz $7f42
	lda #6
	sta $7f43
	stz $7f44
	lda #$80
	sta $7f45
	lda #$1f
	sta $7f46
	sta $7f47        ; R0 = 7, R1 = 6
	lda #<cmd
	sta $7f40
	lda #>cmd
	sta $7f41
	lda #1
	sta $7f43
	lda #$4f
	sta $7f45
	sta $7f47        ; 25 into 1F4F: multiply
	lda $7f80
	cmp #42
	beq :+
	FAIL 1
:	lda $7f83
	beq :+
	FAIL 2
:	lda #$5c
	sta $7f4f
	lda $6003
	cmp #$ff
	beq :+
	FAIL 3
:	lda $7f80
	cmp #48
	beq :+
	FAIL 4
:	lda $6c00
	cmp #$ff
	beq over
	FAIL 5
ops:
	.byte 7, 0, 0, 6, 0, 0
cmd:
	.byte $25
over:
)";
	const std::vector<uint8_t> image = sneschip::image(layout::lorom, 0xf3, -1, body);
	ASSERT_FALSE(image.empty());
	temp_dir dir;
	sys_write_rom_set(dir, "snes", snescart::roms());
	ASSERT_TRUE(dir.write("c4.sfc", std::string(image.begin(), image.end())));
	// Unlike the tests above, this one goes through files on disk: the ROM set and c4.sfc in a
	// temporary directory. The verdict comes from the status the program leaves at 7E1000 within
	// 10 frames.
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "snes -rompath . -cart c4.sfc -status 7e1000 -frames 10"));
}

TEST(SnesC4, WindowUnmappedWithoutTheChip)
{
	std::unique_ptr<sys_machine> m = c4_machine(0x00);
	ASSERT_NE(m, nullptr);
	ASSERT_EQ(snes_get_state(*m)->cart_chip, CHIP_NONE);
	// The chip state is global and may hold values from an earlier test; it is reset so that the
	// zeros checked at the end mean something.
	c4_init();
	m->clear_log();
	EXPECT_EQ(sys_peek(*m, 0x007f80), sneschip::open_bus(*m));
	EXPECT_NE(m->log().find("snes_r_bank1: Unmapped external chip read: 7f80"), std::string::npos) << m->log();
	sys_poke(*m, 0x006010, 0x44);
	// Command 89 would load 054336 into R0 if the chip were there, so reg[0x80], its low byte at
	// 1F80, would become 36.
	sys_poke(*m, 0x007f4f, 0x89);
	EXPECT_EQ(c4.ram[0x10], 0);
	EXPECT_EQ(c4.reg[0x80], 0);
}

/* ----- arithmetic ----- */

TEST(SnesC4, ArithmeticCommands)
{
	run_cases({
		{ "with 1F4D = 0E, 24 stores 09 in 1F80 and 25 multiplies",
		  [](const port &p) {
			  p.b(0x1f4d, 0x0e);
			  p.r(0, 0x123400);
			  p.r(1, 3);
			  p.run(0x24);
			  // Just the low byte changes; the 1234 above it stays.
			  EXPECT_EQ(p.r(0), 0x123409u);
			  EXPECT_EQ(p.r(1), 3u);
			  // R1 still holds 3 from before, so the product is 6.
			  p.r(0, 2);
			  p.run(0x25);
			  EXPECT_EQ(p.r(0), 6u);
		  } },
		{ "arctangent",
		  [](const port &p) {
			  // A full turn is 0x200, so the axes fall on multiples of 0x80. The angle of (1, 2)
			  // is 63.4 degrees, and 63.4 * 512 / 360 gives 90; the rows with other signs place
			  // the same 90 in their own quadrant. The zero vector has the fixed answer 0x180.
			  const struct
			  {
				  int16_t x, y;
				  uint16_t a;
			  } rows[] = { { 0, 0, 0x180 }, { 0, 5, 0x080 }, { 0, -3, 0x180 }, { -1, 0, 0x100 }, { 100, 0, 0 },
				           { 1, 2, 90 },    { -1, -2, 0x100 + 90 }, { 1, -2, 0x200 - 90 } };
			  for (const auto &row : rows)
			  {
				  p.w(0x1f80, uint16_t(row.x));
				  p.w(0x1f83, uint16_t(row.y));
				  p.run(0x1f);
				  EXPECT_EQ(p.w(0x1f86), row.a) << row.x << "," << row.y;
			  }
		  } },
		{ "propulsion",
		  [](const port &p) {
			  // The output is R0 / d cut to 16 bits: 0x10000 / 2 = 0x8000 and 0x100 / 3 = 0x55. A
			  // divisor of 0 has to give 0 and not divide.
			  const struct
			  {
				  uint16_t d;
				  uint32_t r0;
				  uint16_t out;
			  } rows[] = { { 0, 0x010000, 0 }, { 2, 0x010000, 0x8000 }, { 3, 0x000100, 0x55 } };
			  for (const auto &row : rows)
			  {
				  p.r(0, row.r0);
				  p.w(0x1f83, row.d);
				  p.run(0x05);
				  EXPECT_EQ(p.w(0x1f80), row.out) << row.d;
			  }
		  } },
		{ "vector lengths; a zero vector set to a length stores 0",
		  [](const port &p) {
			  // Exact scaling of (3, 4) to length 100 would be (60, 80); the command comes out
			  // slightly short at 58 and 79, and these are the values to keep. Negating the input
			  // just negates the output.
			  const struct
			  {
				  int16_t x, y, len;
				  uint16_t x_out, y_out;
			  } rows[] = { { 0, 0, 100, 0, 0 }, { 3, 4, 100, 58, 79 }, { -3, -4, 100, uint16_t(-58), uint16_t(-79) } };
			  for (const auto &row : rows)
			  {
				  // Marks both outputs first, so that a stored 0 can be told from a register that
				  // was not written.
				  p.w(0x1f89, 0x1111);
				  p.w(0x1f8c, 0x2222);
				  p.w(0x1f80, uint16_t(row.x));
				  p.w(0x1f83, uint16_t(row.y));
				  p.w(0x1f86, uint16_t(row.len));
				  p.run(0x0d);
				  EXPECT_EQ(p.w(0x1f89), row.x_out) << row.x << "," << row.y;
				  EXPECT_EQ(p.w(0x1f8c), row.y_out) << row.x << "," << row.y;
			  }
			  p.w(0x1f80, uint16_t(-300));
			  p.w(0x1f83, 400);
			  p.run(0x15);
			  EXPECT_EQ(p.w(0x1f80), 500);
		  } },
		{ "24-bit multiply (R0, R1 = low, high) and square (R1, R2), signed",
		  [](const port &p) {
			  // low and high are the numbers of the registers that take the two halves of the
			  // 48-bit product. As signed values FFFFFE * 3 is -2 * 3 = -6, hence FFFFFA with
			  // FFFFFF above it, and FFFFFF squared is 1. 7FFFFF squared is 2^46 - 2^24 + 1, hence
			  // 000001 and 3FFFFF.
			  const struct
			  {
				  uint8_t command;
				  uint32_t r0, r1;
				  int low, high;
				  uint32_t low_value, high_value;
			  } rows[] = {
				  { 0x25, 0xfffffe, 3, 0, 1, 0xfffffa, 0xffffff },     { 0x25, 0x400000, 0x100, 0, 1, 0, 0x40 },
				  { 0x54, 0x7fffff, 0, 1, 2, 0x000001, 0x3fffff },     { 0x54, 0xffffff, 0, 1, 2, 1, 0 },
			  };
			  for (const auto &row : rows)
			  {
				  p.r(0, row.r0);
				  p.r(1, row.r1);
				  p.run(row.command);
				  EXPECT_EQ(p.r(row.low), row.low_value) << std::hex << row.r0 << " " << row.r1;
				  EXPECT_EQ(p.r(row.high), row.high_value) << std::hex << row.r0 << " " << row.r1;
			  }
		  } },
		{ "sum of RAM 000-7FF; 89 loads its constants",
		  [](const port &p) {
			  // Fills the whole RAM, also the part from 800 on, so that a sum that runs past 7FF
			  // comes out too large.
			  for (int i = 0; i < 0xc00; i++)
				  c4.ram[i] = 0xff;
			  p.run(0x40);
			  EXPECT_EQ(p.r(0), 0x800u * 0xff);
			  p.run(0x89);
			  EXPECT_EQ(p.r(0), 0x054336u);
			  EXPECT_EQ(p.r(1), 0xffffffu);
		  } },
		{ "immediate data: 5C from R0 = 0, then 7C from index 45",
		  [](const port &p) {
			  const std::vector<uint8_t> data = {
				  0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00,
				  0xff, 0xff, 0x00, 0x00, 0x80, 0xff, 0xff, 0x7f, 0x00, 0x80, 0x00, 0xff, 0x7f, 0x00, 0xff, 0x7f,
				  0xff, 0x7f, 0xff, 0xff, 0x00, 0x00, 0x01, 0xff, 0xff, 0xfe, 0x00, 0x01, 0x00, 0xff, 0xfe, 0x00,
			  };
			  // A leftover index that 5C has to ignore: it starts at 0 and leaves R0 at 48.
			  p.r(0, 0x000777);
			  p.run(0x5c);
			  EXPECT_EQ(std::vector<uint8_t>(c4.ram, c4.ram + 48), data);
			  EXPECT_EQ(p.r(0), 48u);
			  // 7C continues at R0 = 48 with the last three bytes of the table, FF FE 00, and
			  // moves R0 to 51; the fourth byte compared is still clear.
			  p.run(0x7c);
			  EXPECT_EQ(std::vector<uint8_t>(c4.ram + 48, c4.ram + 52), (std::vector<uint8_t>{ 0xff, 0xfe, 0x00, 0x00 }));
			  EXPECT_EQ(p.r(0), 51u);
			  c4.ram[0xbfe] = c4.ram[0xbff] = 0x33;
			  p.r(0, 0xbfe);   // runs out of the RAM: the rest is skipped, R0 still advances
			  // 7A writes the last six bytes of the table, from index 42. Two of them, 00 and 01,
			  // fit at BFE and BFF, the other four are dropped, and R0 ends at C04.
			  p.run(0x7a);
			  EXPECT_EQ(c4.ram[0xbfe], 0x00);
			  EXPECT_EQ(c4.ram[0xbff], 0x01);
			  EXPECT_EQ(p.r(0), 0xbfeu + 6);
		  } },
		{ "polar to rectangular at angles 0 and 180 degrees",
		  [](const port &p) {
			  // The angle is in 512ths of a turn, so 080 is a quarter turn and 100 a half. The
			  // results differ slightly from the exact radius: 10 turns 100 into FF. In the fourth
			  // row the radius 008000 counts as -32768, so R1 reads back sign-extended as FF8000.
			  const struct
			  {
				  uint8_t command;
				  uint16_t angle;
				  uint32_t r1;
				  uint32_t r0, r1_out, r2, r3, r5;
			  } rows[] = {
				  { 0x10, 0x000, 0x000100, 0, 0x000100, 0x0000ff, 0, 0 },
				  { 0x13, 0x000, 0x000100, 0, 0x000100, 0x00fffb, 0, 0 },
				  { 0x13, 0x100, 0x000100, 0, 0x000100, 0xff0004, 0, 0 },
				  { 0x10, 0x000, 0x008000, 0, 0xff8000, 0xff8002, 0, 0 },
				  { 0x13, 0x080, 0x000100, 0x7f, 0x000100, 0, 0x00fffb, 0xfffb },
			  };
			  for (const auto &row : rows)
			  {
				  p.w(0x1f80, row.angle);
				  p.r(1, row.r1);
				  p.run(row.command);
				  EXPECT_EQ(p.r(0), row.r0) << int(row.command) << " " << row.angle;
				  EXPECT_EQ(p.r(1), row.r1_out) << int(row.command) << " " << row.angle;
				  EXPECT_EQ(p.r(2), row.r2) << int(row.command) << " " << row.angle;
				  EXPECT_EQ(p.r(3), row.r3) << int(row.command) << " " << row.angle;
				  EXPECT_EQ(p.r(4), row.angle & 0x1ffu) << int(row.command) << " " << row.angle;
				  EXPECT_EQ(p.r(5), row.r5) << int(row.command) << " " << row.angle;
			  }
		  } },
		{ "trapezoid edges: 225 pairs, negative lines 1 and 0, limits at 255",
		  [](const port &p) {
			  // Guards right behind the two tables of 225 (E1) bytes at 800 and 900.
			  c4.ram[0x8e1] = c4.ram[0x9e1] = 0x77;
			  // tangent 0, lines -5 to 219, base 10, extra 20
			  p.words({ { 0x1f8c, 0 }, { 0x1f8f, 0 }, { 0x1f83, 0 }, { 0x1f89, 5 }, { 0x1f86, 30 }, { 0x1f80, 20 },
			            { 0x1f93, 20 } });
			  p.run(0x22);
			  for (int j = 0; j < 225; j++)
			  {
				  EXPECT_EQ(c4.ram[0x800 + j], j < 5 ? 1 : 10) << j;
				  EXPECT_EQ(c4.ram[0x900 + j], j < 5 ? 0 : 30) << j;
			  }
			  EXPECT_EQ(c4.ram[0x8e1], 0x77);
			  EXPECT_EQ(c4.ram[0x9e1], 0x77);
			  // tangent 1 from line 0, base 200, extra 10
			  p.words({ { 0x1f8c, 64 }, { 0x1f8f, 64 }, { 0x1f89, 0 }, { 0x1f86, 200 }, { 0x1f80, 0 }, { 0x1f93, 10 } });
			  p.run(0x22);
			  const int rows[][3] = { { 0, 200, 210 }, { 45, 245, 255 }, { 46, 246, 255 }, { 55, 255, 255 },
				                      { 56, 255, 254 }, { 224, 255, 254 } };
			  for (const auto &row : rows)
			  {
				  EXPECT_EQ(c4.ram[0x800 + row[0]], row[1]) << row[0];
				  EXPECT_EQ(c4.ram[0x900 + row[0]], row[2]) << row[0];
			  }
		  } },
		{ "transform a point: scale only at angle 0; an unknown command does nothing",
		  [](const port &p) {
			  // The scale 384 is 1.5 in units of 256, so 100 becomes 150 and -50 becomes -75.
			  p.words({ { 0x1f81, 100 }, { 0x1f84, uint16_t(-50) }, { 0x1f87, 0 }, { 0x1f89, 0 }, { 0x1f8b, 0 },
			            { 0x1f90, 384 } });
			  p.run(0x2d);
			  EXPECT_EQ(p.w(0x1f80), 150);
			  EXPECT_EQ(p.w(0x1f83), uint16_t(-75));
			  const c4_state_t before = c4;
			  p.run(0x02);
			  // Writing the unknown command changes 1F4F itself; putting the old byte back leaves
			  // the comparison to see just the side effects.
			  c4.reg[0x4f] = before.reg[0x4f];
			  EXPECT_EQ(std::memcmp(&before, &c4, sizeof(c4)), 0);
		  } },
	});
}

/* ----- graphics ----- */

// The pixels of a 4-bit tile at ram.
std::vector<int> tile_pixels(const uint8_t *tile)
{
	std::vector<int> px(64);
	for (int y = 0; y < 8; y++)
		for (int x = 0; x < 8; x++)
		{
			const int bit = 7 - x;
			// Planes 0 and 1 of a row are neighbouring bytes in the first 16, planes 2 and 3 in
			// the second 16. Row 1 takes its planes from bytes 2, 3, 18 and 19.
			px[size_t(y * 8 + x)] = ((tile[2 * y] >> bit) & 1) | ((tile[2 * y + 1] >> bit) & 1) << 1 |
			                        ((tile[16 + 2 * y] >> bit) & 1) << 2 | ((tile[17 + 2 * y] >> bit) & 1) << 3;
		}
	return px;
}

TEST(SnesC4, BuildOam)
{
	std::unique_ptr<sys_machine> m = c4_machine();
	ASSERT_NE(m, nullptr);
	const port p{ *m };

	// no source entries: only the y bytes from entry ram[626] on go off screen
	c4_init();
	for (int i = 0; i < 0x220; i++)
		c4.ram[i] = 0x11;
	c4.ram[0x626] = 120;
	p.b(0x1f4d, 0x00);
	p.run(0x00);
	// Four bytes to a sprite with y second, so entry 120 starts at 1E0. The 32 bytes from 200 on
	// hold the high bits and must stay as they were.
	for (int i = 0; i < 0x220; i++)
		EXPECT_EQ(c4.ram[i], (i >= 120 * 4 && i < 0x200 && (i & 3) == 1) ? 0xe0 : 0x11) << std::hex << i;

	// pieces at x -17 and 273 are dropped, -16 and 272 kept with the high
	// bit; a single sprite takes the large size; a flipped piece mirrors
	c4_init();
	struct source
	{
		uint16_t x, y;
		uint8_t name, attr;
		uint32_t list;
	};
	// A list in ROM starts with its piece count, then has flags, x, y and name for each piece. A
	// count of 0 makes the source a single sprite at its own position. The flipped source shows
	// the mirroring: 100 - 16 - 4 = 80 for a piece 16 wide at offset 4.
	const source sources[] = { { 0, 50, 0x10, 0x00, 0x018000 }, { 200, 10, 0x20, 0x00, 0x018020 },
		                       { 0x30, 0x40, 0x30, 0x31, 0x018040 }, { 100, 100, 0x00, 0x40, 0x018060 } };
	rom_bytes(0x018000, { 2, 0x00, uint8_t(-17), 0, 1, 0x20, uint8_t(-16), 5, 2 });
	rom_bytes(0x018020, { 2, 0x00, 73, 0, 0, 0x00, 72, 0, 1 });
	rom_bytes(0x018040, { 0 });
	rom_bytes(0x018060, { 1, 0x20, 4, 0, 0 });
	for (int n = 0; n < 4; n++)
	{
		uint8_t *e = c4.ram + 0x220 + 16 * n;
		const source &s = sources[n];
		e[0] = uint8_t(s.x);
		e[1] = uint8_t(s.x >> 8);
		e[2] = uint8_t(s.y);
		e[3] = uint8_t(s.y >> 8);
		e[4] = uint8_t(s.attr & 0x0f);
		e[5] = s.name;
		e[6] = uint8_t(s.attr & 0xf0);
		e[7] = uint8_t(s.list);
		e[8] = uint8_t(s.list >> 8);
		e[9] = uint8_t(s.list >> 16);
	}
	c4.ram[0x620] = 4;
	p.run(0x00);
	// Four sprites of four bytes, then the y byte of the fifth, E0, which shows that the unused
	// entries are moved off screen. The first is 0 - 16 = F0 at y 50 + 5, with name 10 + 2.
	const std::vector<uint8_t> want = { 0xf0, 55, 0x12, 0x00, 0x10, 10, 0x21, 0x00, 0x30, 0x40, 0x30, 0x31, 80, 100, 0x00, 0x40,
		                                0x00, 0xe0 };
	EXPECT_EQ(std::vector<uint8_t>(c4.ram, c4.ram + 18), want);
	// Two bits for each sprite, the first one lowest: bit 0 is the ninth bit of x, bit 1 the large
	// size.
	EXPECT_EQ(c4.ram[0x200], 0x03 | 0x01 << 2 | 0x02 << 4 | 0x02 << 6);
}

TEST(SnesC4, ScaleAndRotate)
{
	std::unique_ptr<sys_machine> m = c4_machine();
	ASSERT_NE(m, nullptr);
	const port p{ *m };
	// an 8x8 source whose pixel (x, y) is x + 8 * (y & 1), two to a byte
	auto source = [](int x, int y) { return (x + 8 * (y & 1)) & 15; };
	// Loads the source afresh, two pixels to a byte with the left one in the low half, runs the
	// command on an 8x8 picture and decodes the one tile it leaves at 0. Scales are steps in units
	// of 1/0x1000 pixel, so 0x1000 is 1:1.
	auto rotate = [&](uint16_t angle, uint16_t xs, uint16_t ys, int16_t cx, int16_t cy) {
		c4_init();
		for (int q = 0; q < 64; q += 2)
			c4.ram[0x600 + q / 2] = uint8_t(source(q % 8, q / 8) | source(q % 8 + 1, q / 8) << 4);
		p.w(0x1f80, angle);
		p.w(0x1f8f, xs);
		p.w(0x1f92, ys);
		p.b(0x1f89, 8);
		p.b(0x1f8c, 8);
		p.w(0x1f83, uint16_t(cx));
		p.w(0x1f86, uint16_t(cy));
		p.b(0x1f4d, 0x03);
		p.run(0x00);
		return tile_pixels(c4.ram);
	};
	std::vector<int> identity(64), swapped(64, 0), clamped(64, 0);
	for (int y = 0; y < 8; y++)
		for (int x = 0; x < 8; x++)
		{
			identity[size_t(y * 8 + x)] = source(x, y);
			if (y >= 1)
				swapped[size_t(y * 8 + x)] = source(8 - y, x);   // about (4, 4), no table
		}
	for (int y = 0; y < 8; y++)
	{
		clamped[size_t(y * 8)] = source(0, y);
		// Column 2 would already be at 15.998, outside the source, so the rest of the row stays 0.
		clamped[size_t(y * 8 + 1)] = source(7, y);   // 0x7FFF steps 7.999 pixels
	}
	EXPECT_EQ(rotate(0, 0x1000, 0x1000, 0, 0), identity);
	EXPECT_EQ(rotate(128, 0x1000, 0x1000, 4, 4), swapped);
	EXPECT_NE(rotate(512, 0x1000, 0x1000, 0, 0), identity) << "angle 512 goes through the tables";
	EXPECT_EQ(rotate(0, 0x7fff, 0x1000, 0, 0), clamped);
	EXPECT_EQ(rotate(0, 0x9000, 0x1000, 0, 0), clamped) << "bit 15 set: 0x7FFF";
}

TEST(SnesC4, LineStepsAndWave)
{
	run_cases({
		{ "transform lines: one vertex projected at scale 0, then the steps of two lines",
		  [](const port &p) {
			  // Vertices are 16 bytes apart, with x at 1, y at 5 and z at 9. The vertex count in
			  // 1F80 is 1, so the second vertex keeps its (90, 58) and goes into the steps as it
			  // stands.
			  p.words({ { 0x001, 0x1234 }, { 0x005, 0x2345 }, { 0x009, 149 }, { 0x011, 0x90 }, { 0x015, 0x58 } });
			  c4.ram[0xb00] = 2;
			  const uint8_t pairs[] = { 0, 1, 1, 1 };
			  std::memcpy(c4.ram + 0xb02, pairs, sizeof(pairs));
			  p.words({ { 0x1f80, 1 }, { 0x1f83, 0 }, { 0x1f86, 0 }, { 0x1f89, 0 }, { 0x1f8c, 0 } });
			  p.b(0x1f4d, 0x05);
			  p.run(0x00);
			  EXPECT_EQ(p.w(0x001), 0x80);
			  EXPECT_EQ(p.w(0x005), 0x50);
			  // 17 is the 16 pixels of the longer direction plus one. The steps are in units of
			  // 1/256: x moves 16 over 16 steps, 256, and y moves 8, 128. The next line's entry
			  // follows 8 bytes on.
			  EXPECT_EQ(p.w(0x600), 17);   // (80, 50) to (90, 58)
			  EXPECT_EQ(p.w(0x602), 256);
			  EXPECT_EQ(p.w(0x605), 128);
			  EXPECT_EQ(p.w(0x608), 1);    // a point
			  EXPECT_EQ(p.w(0x60a), 0);
			  EXPECT_EQ(p.w(0x60d), 0);
		  } },
		{ "bitplane wave with every row below the wave: all four pixel pairs filled",
		  [](const port &p) {
			  for (int i = 0xa00; i < 0xc00; i++)
				  c4.ram[i] = 0x80;
			  p.b(0x1f83, 0);
			  p.b(0x1f4d, 0x0c);
			  p.run(0x00);
			  for (int i = 0; i < 0xa00; i++)
				  ASSERT_EQ(c4.ram[i], (i & 1) ? 0xff : 0x00) << std::hex << i;
			  EXPECT_EQ(c4.ram[0xa00], 0x80);
		  } },
	});
}

/* ----- the wireframe ----- */

struct vertex
{
	int x, y;   // pixel after the transform: stored as 2 (x - 48) at scale 128
};

// A line with from -1 starts where the one before it ended, so the first line of a list needs a
// real vertex number.
struct line
{
	int from, to;   // vertex numbers; from -1: FF FF
	int colour;
};

std::string hex16(int v)
{
	// Negative values wrap to 16 bits: 2 * (10 - 48) = -76 becomes $ffb4.
	char s[8];
	std::snprintf(s, sizeof(s), "$%04x", unsigned(v) & 0xffff);
	return s;
}

TEST(SnesC4, WireframeProgramMatchesTheTilesDrawnHere)
{
	const std::vector<vertex> vertices = { { 10, 10 }, { 40, 10 }, { 40, 40 }, { 10, 40 }, { 60, 20 },
		                                   { -3, 70 }, { 5, 70 },  { 90, 80 }, { 100, 80 }, { 70, 95 },
		                                   { 70, 100 } };
	// These are horizontal, vertical or exactly diagonal lines, or a single point, so the picture
	// below doesn't depend on how a slope is rounded. Vertices 5, 8 and 10 lie outside the picture
	// to test the clipping.
	const std::vector<line> lines = { { 0, 1, 1 }, { -1, 2, 2 }, { -1, 3, 3 }, { 3, 0, 1 }, { 0, 2, 2 },
		                              { 4, 4, 3 }, { 5, 6, 1 },  { 7, 8, 2 },  { 9, 10, 3 } };
	std::string data = "lines:\n";
	// Five bytes to a line: both vertex addresses with the high byte first, then the colour.
	for (const line &l : lines)
		data += "\t.byte " + (l.from < 0 ? std::string("$ff, $ff") : ">v" + std::to_string(l.from) + ", <v" + std::to_string(l.from)) +
		        ", >v" + std::to_string(l.to) + ", <v" + std::to_string(l.to) + ", " + std::to_string(l.colour) + "\n";
	for (size_t i = 0; i < vertices.size(); i++)
		data += "v" + std::to_string(i) + ":\n\t.dbyt " + hex16(2 * (vertices[i].x - 48)) + ", " +
		        hex16(2 * (vertices[i].y - 48)) + ", $0000\n";
	// The closing bra has to jump over the tables, 9 * 5 + 11 * 6 = 111 bytes, and a short branch
	// reaches 127 forward. Adding a few more lines or vertices needs a longer jump here.
	const std::string body = R"(
	ldx #$0000
	lda #$5a
fill:
	sta $6000,x      ; RAM the command clears first
	inx
	cpx #$0c00
	bne fill
	lda #)" + std::to_string(lines.size()) + R"(
	sta $6295
	lda #<lines
	sta $7f80
	lda #>lines
	sta $7f81
	stz $7f82
	stz $7f86
	stz $7f87
	stz $7f88
	lda #128
	sta $7f90
	lda #$01
	sta $7f4f
	bra over
)" + data + "over:\n";
	const std::vector<uint8_t> image = sneschip::image(layout::lorom, 0xf3, -1, body);
	ASSERT_FALSE(image.empty());
	sys_machine m("snes", sneschip::setup(image));
	ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS, 1));

	// the picture drawn here: lines of exact steps, later ones on top,
	// points outside 1-95 left out
	std::vector<int> picture(96 * 96, 0);
	auto plot = [&](int x, int y, int colour) {
		if (x >= 1 && x <= 95 && y >= 1 && y <= 95)
			picture[size_t(y * 96 + x)] = colour;
	};
	int last_to = -1;
	for (const line &l : lines)
	{
		const vertex a = vertices[size_t(l.from < 0 ? last_to : l.from)], b = vertices[size_t(l.to)];
		// Set after a was looked up, since a continued line needs the end of the line before.
		last_to = l.to;
		const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
		// n steps draw n + 1 pixels, both ends included. A single point has n = 0 and skips the
		// division.
		for (int i = 0; i <= n; i++)
			plot(a.x + (n ? (b.x - a.x) * i / n : 0), a.y + (n ? (b.y - a.y) * i / n : 0), l.colour);
	}
	std::vector<uint8_t> want(0x900, 0);
	for (int y = 0; y < 96; y++)
		for (int x = 0; x < 96; x++)
		{
			const int colour = picture[size_t(y * 96 + x)];
			// 12 tiles of 16 bytes make a tile row of 192. Pixel (10, 10) is in tile (1, 1), row
			// 2: 192 + 16 + 4 = 212, bit 20.
			const size_t at = size_t((y / 8) * 192 + (x / 8) * 16 + (y % 8) * 2);
			const uint8_t bit = uint8_t(0x80 >> (x % 8));
			if (colour & 1)
				want[at] |= bit;
			if (colour & 2)
				want[at + 1] |= bit;
		}
	EXPECT_EQ(std::vector<uint8_t>(c4.ram + 0x300, c4.ram + 0xc00), want);
	EXPECT_EQ(c4.ram[0x2ff], 0x5a) << "the clear starts at 300";
}

// bench_snes's C4 cartridge draws every frame.
TEST(SnesC4, BenchCartridgeDrawsEveryFrame)
{
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_65816, snesc4::busy_program(), 0x8000, program);
	const std::vector<uint8_t> image = snescart::make_image(snesc4::cart(), program);
	sys_machine m("snes", sneschip::setup(image));
	ASSERT_EQ(snes_get_state(m)->cart_chip, CHIP_C4);
	m.run_frames(10);
	// Ten frames have to give at least nine counts, which leaves one frame for the start.
	EXPECT_GE(sys_peek(m, 0x7e0020), 9);
	int lit = 0;
	for (int i = 0; i < 0x800; i++)
		lit += c4.ram[i] != 0;
	EXPECT_GT(lit, 64) << "nothing drawn";
}

/* ----- operands past the RAM ----- */

TEST(SnesC4, OperandsPastTheRamStayInside)
{
	struct fault_case
	{
		const char *what;
		uint8_t sub;
		std::function<void(const port &)> set;
	};
	auto big_bitmap = [](uint16_t angle) {
		// The angle is captured by value because the returned function runs long after this call
		// has ended.
		return [angle](const port &p) {
			for (int i = 0x600; i < 0xc00; i++)
				c4.ram[i] = 0xff;
			p.b(0x1f89, 0xff);
			p.b(0x1f8c, 0xff);
			p.words({ { 0x1f8f, 0x0800 }, { 0x1f92, 0x0800 }, { 0x1f80, angle } });
		};
	};
	const std::vector<fault_case> cases = {
		{ "OAM: 255 source entries from entry 200", 0x00,
		  [](const port &) {
			  for (int i = 0x220; i < 0xc00; i++)
				  c4.ram[i] = uint8_t(i * 7);
			  // Written after the fill, which covers 620 and 626 as well.
			  c4.ram[0x620] = 255;
			  c4.ram[0x626] = 200;
		  } },
		{ "scale and rotate 248 x 248, gap 0", 0x03, big_bitmap(77) },
		{ "scale and rotate 248 x 248, gap 64", 0x07, big_bitmap(77) },
		{ "disintegrate 112 x 112: source past the RAM", 0x0b,
		  [](const port &p) {
			  // 112 x 112 pixels at two to a byte are 6272 bytes of source, about twice the 3072
			  // bytes of RAM.
			  p.b(0x1f89, 0x70);
			  p.b(0x1f8c, 0x70);
			  p.words({ { 0x1f80, 0x38 }, { 0x1f83, 0x38 }, { 0x1f86, 0x100 }, { 0x1f8f, 0x100 } });
		  } },
	};
	std::unique_ptr<sys_machine> m = c4_machine();
	ASSERT_NE(m, nullptr);
	const port p{ *m };
	for (const fault_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		c4_init();
		c.set(p);
		p.b(0x1f4d, c.sub);
		// Taken after 1F4D is set. The command byte 00 equals what the reset left in 1F4F, so an
		// undisturbed register block compares equal.
		const c4_state_t before = c4;
		p.run(0x00);
		EXPECT_EQ(std::memcmp(before.reg, c4.reg, sizeof(c4.reg)), 0) << "the registers after the RAM were written";
	}
}

} // namespace
