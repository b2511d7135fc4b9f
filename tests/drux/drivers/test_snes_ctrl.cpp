// test_snes_ctrl.cpp - the SNES controller ports on the snes record:
// joypads read by our own 65816 programs through 4218-421F and 4016, the
// mouse's reports, the Super Scope's latch of the beam counters, and the
// CTRLSEL choice of devices.
#include "snescart.h"
#include "systest.h"

#include "drux/drivers/snes.h"
#include "drux/video/snesppu.h"
#include "emu/inptport.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

snes_state *state(sys_machine &m)
{
	return snes_get_state(m);
}

uint8_t at(uint32_t address)
{
	return snes_ram[address];
}

// A machine on a cartridge running the body in the program frame.
std::unique_ptr<sys_machine> boot(const std::string &body)
{
	snescart::spec s;
	asm_program program;
	program.bytes = sys_assemble(ASM_65816, snescart::program(body), 0x8000);
	if (program.bytes.empty())
		return nullptr;
	program.labels["reset"] = 0x8000;
	sys_setup how;
	how.roms = snescart::roms();
	how.media = { { "cart", "game.sfc", "" } };
	const std::vector<uint8_t> image = snescart::make_image(s, program);
	how.media[0].bytes.assign(image.begin(), image.end());
	return std::unique_ptr<sys_machine>(new sys_machine("snes", how));
}

// Waits for the end of the next auto-joypad read (4212 bit 0 set, then clear).
const char *const wait_auto_read = R"(
	.scope
busy:
	lda $4212
	and #$01
	beq busy
idle:
	lda $4212
	and #$01
	bne idle
	.endscope
)";

// After two auto-reads: 4218-421F to 7E1010, after_auto reads of 4016
// (bit 0) to 7E1020, then, with the auto-read off, a latch by hand and
// manual reads to 7E1040.
std::string serial_program(int after_auto, int manual)
{
	return std::string(R"(
	lda #$01
	sta $4200
)") + wait_auto_read + wait_auto_read + R"(
	ldx #$0000
copy:
	lda $4218,x
	sta $1010,x
	inx
	cpx #8
	bne copy
	ldx #$0000
after_auto:
	lda $4016
	and #$01
	sta $1020,x
	inx
	cpx #)" + std::to_string(after_auto) + R"(
	bne after_auto
	stz $4200
	lda #$01
	sta $4016
	stz $4016
	ldx #$0000
manual:
	lda $4016
	and #$01
	sta $1040,x
	inx
	cpx #)" + std::to_string(manual) + R"(
	bne manual
)";
}

TEST(SnesControllers, JoypadWordsThroughAutoReadAndTheSerialPort)
{
	struct row
	{
		std::vector<input_item_id> keys;
		uint16_t                   word;
	};
	// clang-format off
	const row rows[] = {
		// B, Start, up, left, A, R
		{ { ITEM_ID_LCONTROL, ITEM_ID_1, ITEM_ID_UP, ITEM_ID_LEFT, ITEM_ID_SPACE, ITEM_ID_X }, 0x9a90 },
		// Y, Select, down, right, X, L
		{ { ITEM_ID_LALT, ITEM_ID_5, ITEM_ID_DOWN, ITEM_ID_RIGHT, ITEM_ID_LSHIFT, ITEM_ID_Z }, 0x6560 },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << std::hex << r.word);
		std::unique_ptr<sys_machine> m = boot(serial_program(16, 18));
		ASSERT_TRUE(m != nullptr);
		for (input_item_id key : r.keys)
			m->press(key);
		ASSERT_TRUE(sys_run_to_status(*m, snescart::STATUS, 2)) << m->log();
		EXPECT_EQ(at(0x7e1010) | at(0x7e1011) << 8, r.word);   // 4218/4219
		EXPECT_EQ(at(0x7e1012) | at(0x7e1013) << 8, 0);        // 421A/421B: port 2's pad, nothing held
		EXPECT_EQ(at(0x7e1014) | at(0x7e1015) << 8, 0);        // 421C/421D: port 1's second word
		for (int i = 0; i < 16; i++)
			EXPECT_EQ(at(0x7e1020 + i), 1) << "read " << i << " after the auto-read";
		for (int i = 0; i < 18; i++)
			EXPECT_EQ(at(0x7e1040 + i), i < 16 ? (r.word >> (15 - i)) & 1 : 1) << "manual read " << i;
	}
}

/* ----- the mouse ----- */

// Puts an analog field of a port at a position of the input system's
// units (512 a count for the trackball).
void set_analog(sys_machine &m, const char *tag, int32_t accum)
{
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, tag, 0xff);
	ASSERT_TRUE(field != nullptr && field->state != nullptr && field->state->analog != nullptr) << tag;
	field->state->analog->accum = field->state->analog->previous = accum;
}

// The light gun's axis at a value, found by bisection of the absolute position.
void set_gun(sys_machine &m, const char *tag, uint32_t value)
{
	int32_t lo = -(1 << 22), hi = 1 << 22;
	while (lo < hi)
	{
		const int32_t mid = lo + (hi - lo) / 2;
		set_analog(m, tag, mid);
		if (input_port_read_by_tag(m, tag) < value)
			lo = mid + 1;
		else
			hi = mid;
	}
	set_analog(m, tag, lo);
	ASSERT_EQ(input_port_read_by_tag(m, tag), value) << tag;
}

// The field values of the next frames, one a frame: inputs set now reach
// the ports at the next frame update.
std::vector<int> over_frames(sys_machine &m, int frames, const std::function<int()> &value)
{
	std::vector<int> seen;
	for (int i = 0; i < frames; i++)
	{
		m.run_frames(1);
		seen.push_back(value());
	}
	return seen;
}

// The values from the first that is not rest on.
std::vector<int> from_first_change(std::vector<int> seen, int rest = 0)
{
	while (!seen.empty() && seen.front() == rest)
		seen.erase(seen.begin());
	return seen;
}

TEST(SnesControllers, MouseMotionInSignAndMagnitude)
{
	std::unique_ptr<sys_machine> m = boot("");
	ASSERT_TRUE(m != nullptr);
	ASSERT_TRUE(sys_set_field(*m, "CTRLSEL", 0x0f, 0x02));
	const snes_state *s = state(*m);
	auto deltax = [&]() { return int(s->mouse[0].deltax); };
	auto deltay = [&]() { return int(s->mouse[0].deltay); };

	// +200 at once: 127 now, the 73 left in the next report
	set_analog(*m, "MOUSE1_X", 200 * 512);
	EXPECT_EQ(from_first_change(over_frames(*m, 4, deltax)), (std::vector<int>{ 0x7f, 0x49, 0 }));
	// back 5 (from 100 up), and down 20 at once
	set_analog(*m, "MOUSE1_X", 100 * 512);
	m->run_frames(3);
	set_analog(*m, "MOUSE1_X", 95 * 512);
	EXPECT_EQ(from_first_change(over_frames(*m, 3, deltax)), (std::vector<int>{ 0x85, 0, 0 }));
	set_analog(*m, "MOUSE1_Y", 20 * 512);
	EXPECT_EQ(from_first_change(over_frames(*m, 3, deltay)), (std::vector<int>{ 0x14, 0, 0 }));
	EXPECT_EQ(s->data1[0], s->mouse[0].buttons);
	EXPECT_EQ(s->data2[0], 0);
}

// 32 manual reads of 4016: 8 zeros, the buttons byte, delta Y, delta X,
// then 1s; after an auto-read 16 reads give delta Y and delta X.
TEST(SnesControllers, MouseSerialReports)
{
	std::unique_ptr<sys_machine> m = boot(serial_program(17, 34));
	ASSERT_TRUE(m != nullptr);
	ASSERT_TRUE(sys_set_field(*m, "CTRLSEL", 0x0f, 0x02));
	// the program reads the second report: 200 - 127 and 250 - 127
	set_analog(*m, "MOUSE1_X", 200 * 512);
	set_analog(*m, "MOUSE1_Y", 250 * 512);
	m->press(ITEM_ID_LCONTROL);   // the left button
	ASSERT_TRUE(sys_run_to_status(*m, snescart::STATUS, 2)) << m->log();
	auto bits = [](uint32_t at_, int count) {
		uint32_t v = 0;
		for (int i = 0; i < count; i++)
			v = v << 1 | at(at_ + uint32_t(i));
		return v;
	};
	EXPECT_EQ(at(0x7e1010), 0x41);   // 4218: the buttons byte
	EXPECT_EQ(bits(0x7e1020, 16), 0x7b49u);
	EXPECT_EQ(at(0x7e1030), 1);
	EXPECT_EQ(bits(0x7e1040, 8), 0u);
	EXPECT_EQ(bits(0x7e1048, 8), 0x41u);
	EXPECT_EQ(bits(0x7e1050, 16), 0x7b49u);
	EXPECT_EQ(bits(0x7e1060, 2), 3u);
}

TEST(SnesControllers, MouseSpeedStepsWhileTheLatchIsSet)
{
	std::unique_ptr<sys_machine> m = boot("");
	ASSERT_TRUE(m != nullptr);
	ASSERT_TRUE(sys_set_field(*m, "CTRLSEL", 0x0f, 0x02));
	snes_ram[0x4016] = 0;
	EXPECT_EQ((input_port_read_by_tag(*m, "MOUSE1") >> 4) & 3, 0u);
	snes_ram[0x4016] = 1;
	std::vector<uint32_t> speeds;
	for (int i = 0; i < 3; i++)
		speeds.push_back((input_port_read_by_tag(*m, "MOUSE1") >> 4) & 3);
	EXPECT_EQ(speeds, (std::vector<uint32_t>{ 1, 2, 0 }));
}

/* ----- the Super Scope ----- */

TEST(SnesControllers, SuperScopeLatchesTheBeamOnlyInPort2)
{
	std::unique_ptr<sys_machine> m = boot("");
	ASSERT_TRUE(m != nullptr);
	ASSERT_TRUE(sys_set_field(*m, "CTRLSEL", 0x0f, 0x03));
	ASSERT_TRUE(sys_set_field(*m, "CTRLSEL", 0xf0, 0x30));
	m->run_frames(1);
	const int last = snes_ppu.beam.last_visible_line;
	ASSERT_GT(last, 200);
	const snes_state *s = state(*m);
	auto aim = [&](const char *x_tag, const char *y_tag, uint32_t x, uint32_t y) {
		set_gun(*m, x_tag, x);
		set_gun(*m, y_tag, y);
	};
	auto fresh = [&]() {
		snes_ram[0x213f] &= ~0x40;
		snes_ppu.beam.latch_horz = snes_ppu.beam.latch_vert = 0;
	};
	auto latched = [&]() { return (snes_ram[0x213f] & 0x40) != 0; };
	auto word = [&](int p) { return [&, p]() { return int(s->data1[p]); }; };

	// port 1 fires on screen once: the word has fire, the counters stay
	aim("SUPERSCOPE1_X", "SUPERSCOPE1_Y", 100, 50);
	aim("SUPERSCOPE2_X", "SUPERSCOPE2_Y", 120, 60);
	fresh();
	m->press(ITEM_ID_LCONTROL);
	EXPECT_EQ(from_first_change(over_frames(*m, 3, word(0)), 0xff), (std::vector<int>{ 0x80ff, 0xff }));
	EXPECT_FALSE(latched());
	m->press(ITEM_ID_LCONTROL, false);

	// port 2: the counters where it points, once a press
	m->press(ITEM_ID_A);
	EXPECT_EQ(from_first_change(over_frames(*m, 3, word(1)), 0xff), (std::vector<int>{ 0x80ff, 0xff }));
	EXPECT_TRUE(latched());
	EXPECT_EQ(snes_ppu.beam.latch_horz, 120);
	EXPECT_EQ(snes_ppu.beam.latch_vert, 60);
	fresh();
	m->run_frames(2);
	EXPECT_FALSE(latched()) << "fire held";

	// turbo on (a toggle): fire held latches every frame
	m->press(ITEM_ID_Q);
	m->run_frames(2);
	m->press(ITEM_ID_Q, false);
	m->run_frames(2);
	for (int frame = 0; frame < 2; frame++)
	{
		fresh();
		m->run_frames(1);
		EXPECT_TRUE(latched()) << "turbo frame " << frame;
		EXPECT_EQ(s->data1[1] & 0xa000, 0xa000);
	}

	// off screen below the last visible line: bit 9 of the word, no latch
	aim("SUPERSCOPE2_X", "SUPERSCOPE2_Y", 120, uint32_t(last + 5));
	m->run_frames(2);
	fresh();
	m->run_frames(1);
	EXPECT_FALSE(latched());
	EXPECT_EQ(s->data1[1] & 0x0200, 0x0200);
	EXPECT_EQ(s->scope[1].offscreen, 1);

	// the serial port gives the buttons from bit 7, then 1s
	state(*m)->scope[1].buttons = 0xa5;
	state(*m)->read_idx[1] = 0;
	uint32_t serial = 0;
	for (int i = 0; i < 10; i++)
		serial = serial << 1 | (*s->port2_serial_read)(*m);
	EXPECT_EQ(serial, 0x297u);
}

TEST(SnesControllers, UnconnectedPortsReadZeros)
{
	std::unique_ptr<sys_machine> m = boot("");
	ASSERT_TRUE(m != nullptr);
	ASSERT_TRUE(sys_set_field(*m, "CTRLSEL", 0x0f, 0x00));
	ASSERT_TRUE(sys_set_field(*m, "CTRLSEL", 0xf0, 0x00));
	m->press(ITEM_ID_LCONTROL);
	m->press(ITEM_ID_A);
	m->run_frames(2);
	EXPECT_EQ(state(*m)->data1[0], 0);
	EXPECT_EQ(state(*m)->data1[1], 0);
	EXPECT_EQ((*state(*m)->port1_serial_read)(*m), 0);
	EXPECT_EQ((*state(*m)->port2_serial_read)(*m), 0);
}

} // anonymous namespace
