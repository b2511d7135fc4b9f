// The ST010 on a LoROM cartridge of ours: the 5A22 writes operands into the
// chip's RAM at 68:0000, starts a command through 0x20/0x21 and reads the
// results back; the same cartridge without the chip; a save state taken in
// the middle of a run of steering steps.
#include "drux/drivers/snes.h"
#include "drux/machine/snes_st010.h"

#include "snesdspcart.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Most tests here queue writes, command starts and reads in a script while filling a list of
// expected words, each paired with the place where its read will leave its result. Nothing is
// computed until SNES_DSP_RUN plays the script on a machine, so the comparison has to come after
// it. The oversized sort and the save state test also reach into the global st010_state directly,
// which the emulated chip shares with them. The last test hands the verdict to sysrun instead of
// comparing words itself.
constexpr uint32_t RAM = 0x680000;

// The default type byte makes the driver report CHIP_ST010; passing 0x00 gives CHIP_NONE with the
// rest of the header unchanged.
snescart::spec st010_cart(uint8_t type = 0xf6)
{
	snescart::spec s = snesdspcart::cart(type, 0x20);
	s.rom_code = 0x0a;
	return s;
}

// Words and commands through the chip's RAM, and the words read back.
struct st010_script
{
	snesdspcart::script s;

	// Low byte first, as two separate one-byte writes.
	void put(uint16_t offset, uint16_t w)
	{
		s.write(RAM + offset, { uint8_t(w) });
		s.write(RAM + offset + 1, { uint8_t(w >> 8) });
	}
	void put_words(uint16_t offset, std::initializer_list<uint16_t> words)
	{
		for (uint16_t w : words)
			put(offset, w), offset = uint16_t(offset + 2);
	}
	// The command byte has to be in place before 0x21 is written, because the write with bit 7 set
	// is what starts it.
	void run(uint8_t command, uint8_t trigger = 0x80)
	{
		s.write(RAM + 0x20, { command });
		s.write(RAM + 0x21, { trigger });
	}
	// the result offset of the word read
	size_t get(uint16_t offset)
	{
		// Only the low byte's place is returned. The high byte must be the very next read, since
		// result_word takes the pair from there.
		const size_t at = s.read(RAM + offset);
		s.read(RAM + offset + 1);
		return at;
	}
};

// The steering test pushes its cases with want at 0 and fills it in after the run.
struct word_case
{
	std::string what;
	size_t at;
	uint16_t want;
};

void expect_words(const std::vector<word_case> &cases)
{
	for (const word_case &c : cases)
		EXPECT_EQ(snesdspcart::result_word(c.at), c.want) << c.what;
}

TEST(SnesSt010, ArctangentLengthProductsAndRotation)
{
	st010_script t;
	std::vector<word_case> cases;
	// The command overwrites its operands: x1 and y1 come back at 0x00 and 0x02, turned into
	// non-negative values and scaled down when large. So (-3, -3) returns (3, 3) with quadrant
	// 0x8000, and (100, 100) returns (25, 25).
	auto atan = [&](int16_t x, int16_t y, uint16_t quadrant, uint16_t theta, int16_t x1, int16_t y1) {
		t.put_words(0x00, { uint16_t(x), uint16_t(y) });
		t.run(1);
		const std::string what = "atan(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
		cases.push_back({ what + "done", t.s.read(RAM + 0x21), 0 });
		t.s.read(RAM + 0x21);   // the next byte: the pair reads as a word
		cases.push_back({ what + "quadrant", t.get(0x04), quadrant });
		cases.push_back({ what + "theta", t.get(0x10), theta });
		cases.push_back({ what + "x1", t.get(0x00), uint16_t(x1) });
		cases.push_back({ what + "y1", t.get(0x02), uint16_t(y1) });
	};
	atan(5, 0, 0x4000, 0xc000, 5, 0);
	atan(0, 5, 0x0000, 0x8000, 0, 5);
	atan(100, 100, 0x0000, 0xa000, 25, 25);
	atan(-3, -3, 0x8000, 0x2000, 3, 3);
	atan(-32768, 0, 0xc000, 0x4000, 0, 16);
	atan(-32768, -32768, 0x8000, 0x2000, 16, 16);
	atan(0, -32768, 0x8000, 0x0000, 16, 0);

	// The root is cut, not rounded: 1,1 gives 1. The largest case, 46340, is past the signed
	// 16-bit range, so the result is compared as unsigned.
	auto length = [&](int16_t a, int16_t b, uint16_t want) {
		t.put_words(0x00, { uint16_t(a), uint16_t(b) });
		t.run(4);
		cases.push_back({ "length " + std::to_string(a) + "," + std::to_string(b), t.get(0x10), want });
	};
	length(3, 4, 5);
	length(1, 1, 1);
	length(-32768, -32768, 46340);

	// Results are 32 bits, low word first, and are twice the signed product. 0x1234 times -2 is
	// -0x2468, doubled -0x48D0, which is 0xFFFFB730. Command 3 multiplies two operands by the
	// third: 3 x 100 x 2 = 600 at 0x10 and -4 x 100 x 2 = -800 at 0x14.
	auto product = [&](uint8_t command, std::initializer_list<uint16_t> in, uint16_t out, uint32_t want) {
		t.put_words(0x00, in);
		t.run(command);
		const std::string what = "command " + std::to_string(command) + " at " + std::to_string(out);
		cases.push_back({ what + " low", t.get(out), uint16_t(want) });
		cases.push_back({ what + " high", t.get(uint16_t(out + 2)), uint16_t(want >> 16) });
	};
	product(6, { 0x1234, 0xfffe }, 0x10, 0xffffb730);
	// The one product whose double does not fit: 0x40000000 doubled reads back as 0x80000000, a
	// negative number.
	product(6, { 0x8000, 0x8000 }, 0x10, 0x80000000);
	product(3, { 3, 0xfffc, 100 }, 0x10, 600);
	product(3, { 3, 0xfffc, 100 }, 0x14, uint32_t(-800));

	// A quarter turn of (100, 0). The length comes back as 99, not 100, so the expected value must
	// not be tidied to -100.
	t.put_words(0x00, { 100, 0, 0x4000 });
	t.run(8);
	cases.push_back({ "rotation x", t.get(0x10), 0 });
	cases.push_back({ "rotation y", t.get(0x12), uint16_t(-99) });

	// Four tables of 176 words follow one another, 0x160 bytes each: 0xF0, 0x250, 0x3B0 and 0x510.
	// Row 175 of the first is at 0xF0 + 350 = 0x24E, the last word before the second.
	t.put_words(0x00, { 0x0000 });
	t.run(7);
	cases.push_back({ "mode 7 at 0: cos row 0", t.get(0xf0), 895 });
	cases.push_back({ "mode 7 at 0: cos row 175", t.get(0xf0 + 350), 42 });
	cases.push_back({ "mode 7 at 0: sin row 0", t.get(0x250), 0 });
	cases.push_back({ "mode 7 at 0: -sin row 0", t.get(0x3b0), 0 });
	cases.push_back({ "mode 7 at 0: second cos row 0", t.get(0x510), 895 });
	t.put_words(0x00, { 0x4000 });
	t.run(7);
	cases.push_back({ "mode 7 at 0x4000: cos row 0", t.get(0xf0), 0 });
	cases.push_back({ "mode 7 at 0x4000: sin row 0", t.get(0x250), 895 });
	// 0xFC80 is -896, one further from zero than the 895 of the positive sine, so the two tables
	// are not exact negatives.
	cases.push_back({ "mode 7 at 0x4000: -sin row 0", t.get(0x3b0), 0xfc80 });

	SNES_DSP_RUN(m, "snes", st010_cart(), t.s, {});
	EXPECT_EQ(snes_get_state(m)->cart_chip, CHIP_ST010);
	EXPECT_EQ(m.log().find("not supported yet"), std::string::npos) << m.log();
	expect_words(cases);
}

TEST(SnesSt010, SortAndTheTrigger)
{
	st010_script t;
	std::vector<word_case> cases;
	// The count goes to 0x24, keys from 0x40 and companions from 0x80, so more than 32 entries
	// would make the keys written here run into the companions.
	auto sort = [&](const std::vector<std::pair<uint16_t, uint16_t>> &in,
	                const std::vector<std::pair<uint16_t, uint16_t>> &want) {
		t.put(0x24, uint16_t(in.size()));
		for (size_t k = 0; k < in.size(); k++)
		{
			t.put(uint16_t(0x40 + 2 * k), in[k].first);
			t.put(uint16_t(0x80 + 2 * k), in[k].second);
		}
		t.run(2);
		for (size_t k = 0; k < want.size(); k++)
		{
			const std::string what = "sort of " + std::to_string(in.size()) + ", entry " + std::to_string(k);
			cases.push_back({ what + " key", t.get(uint16_t(0x40 + 2 * k)), want[k].first });
			cases.push_back({ what + " companion", t.get(uint16_t(0x80 + 2 * k)), want[k].second });
		}
	};
	sort({ { 1, 10 }, { 3, 30 }, { 2, 20 } }, { { 3, 30 }, { 2, 20 }, { 1, 10 } });
	// Keys are ordered from high to low as unsigned numbers: 0x8000 comes before 0x7FFF. The next
	// case shows that equal keys keep their order.
	sort({ { 0x7fff, 1 }, { 0x8000, 2 } }, { { 0x8000, 2 }, { 0x7fff, 1 } });
	sort({ { 5, 1 }, { 5, 2 }, { 6, 3 } }, { { 6, 3 }, { 5, 1 }, { 5, 2 } });

	// command 9 and command 0 only clear bit 7; bit 7 elsewhere runs nothing
	t.put_words(0x00, { 3, 4 });
	// A marker in the result word: it stays 0x1234 until a command really stores a length there.
	t.put(0x10, 0x1234);
	t.run(9);
	// Reading from 0x20 gives the command in the low byte and the trigger in the high byte.
	// Trigger 0xFF therefore reads back below as 0x7F00, with just bit 7 gone.
	cases.push_back({ "command 9: 0x21", t.get(0x20), 0x0009 });
	t.run(0, 0xff);
	cases.push_back({ "command 0: 0x21", t.get(0x20), 0x7f00 });
	t.s.write(RAM + 0x20, { 4 });
	t.s.write(RAM + 0x22, { 0x80 });
	t.s.write(RAM + 0x21, { 0x01 });
	cases.push_back({ "nothing ran", t.get(0x10), 0x1234 });
	cases.push_back({ "0x22 kept", t.get(0x22), 0x0080 });
	// Command 4 and the operands 3 and 4 are still in place, so this one write yields 5. The
	// trigger 0x81 reads back as 0x01.
	t.s.write(0x6f0021, { 0x81 });   // the last bank of the window
	cases.push_back({ "bit 7 at 0x21: done", t.get(0x20), 0x0104 });
	cases.push_back({ "bit 7 at 0x21: ran", t.get(0x10), 5 });

	SNES_DSP_RUN(m, "snes", st010_cart(), t.s, {});
	expect_words(cases);
}

// A count of entries past the RAM sorts the 1,984 it holds: nothing wraps
// round to the words below 0x40, and the command ends at once (32,767
// entries round and round the 4 KB took seconds).
TEST(SnesSt010, SortOfMoreEntriesThanTheRamHoldsStopsAtItsEnd)
{
	std::vector<uint8_t> ram(0x1000);
	for (size_t i = 0; i < ram.size(); i++)
		ram[i] = uint8_t(i * 7 + 3);
	ram[0x20] = 2;
	// 0x7FFF entries. The limit of 1,984 comes from the companions, which start at 0x80: (0x1000 -
	// 0x80) / 2.
	ram[0x24] = 0xff;
	ram[0x25] = 0x7f;
	const std::vector<uint8_t> before = ram;
	// The chip's RAM pointer is global and the vector dies with this test, so the old pointer is
	// put back before anything is checked.
	uint8_t *const chip_ram = st010_state.ram;
	st010_state.ram = ram.data();
	st010_write(0x21, 0x80);
	st010_state.ram = chip_ram;

	EXPECT_EQ(ram[0x21], 0x00) << "done";
	// The trigger byte is the one byte below 0x40 that may change; restoring it lets the whole
	// range be compared.
	ram[0x21] = before[0x21];
	EXPECT_EQ(std::vector<uint8_t>(ram.begin(), ram.begin() + 0x40),
	          std::vector<uint8_t>(before.begin(), before.begin() + 0x40));
	// Without this, a command that merely cleared bit 7 would pass.
	EXPECT_NE(ram, before) << "the entries in the RAM are sorted";
}

// The steering step: heading turns of 0x0280 past the thresholds, speed,
// movement and the waypoint switch. The target lies 20 below the position,
// at the angle 0x8000.
TEST(SnesSt010, SteeringStep)
{
	st010_script t;
	std::vector<word_case> cases;
	struct step_in
	{
		uint16_t heading, speed, accel, top, axis;
	};
	// Pushes exactly eight cases in a fixed order, which the loop after the run relies on.
	auto steer = [&](const std::string &what, const step_in &in) {
		t.put_words(0xc0, { 100, 120, 0x0000, 100, 0x0000, 100, in.heading });
		t.put_words(0xd2, { 0, in.speed, in.accel, in.top, in.axis, 0x0001, 0x0222, 0x8123 });
		t.run(5);
		cases.push_back({ what + ": heading", t.get(0xcc), 0 });
		cases.push_back({ what + ": speed", t.get(0xd4), 0 });
		cases.push_back({ what + ": y low", t.get(0xc8), 0 });
		cases.push_back({ what + ": flags", t.get(0xdc), 0 });
		cases.push_back({ what + ": target x", t.get(0xc0), 0 });
		cases.push_back({ what + ": target y", t.get(0xc2), 0 });
		cases.push_back({ what + ": D2", t.get(0xd2), 0xffff });
		cases.push_back({ what + ": axis", t.get(0xda), 0 });
	};
	struct row
	{
		const char *what;
		step_in in;
		uint16_t heading, speed, y_low, flags, tx, ty;
	};
	// The dead zone is lopsided: 0x80 short holds, 0x80 past turns. 0x7F7F + 0x0280 = 0x81FF, and
	// 0x8080 - 0x0280 = 0x7E00. In the last row x is already on the target's 100, so the next
	// waypoint is taken over, 0x8123 losing its top bit, and flag 8 is added.
	const row rows[] = {
		{ "0x81 short: turns up", { 0x7f7f, 0, 0, 0, 0 }, 0x81ff, 0, 0, 1, 100, 120 },
		{ "0x80 short: holds", { 0x7f80, 0, 0, 0, 0 }, 0x7f80, 0, 0, 1, 100, 120 },
		{ "0x80 past: turns down", { 0x8080, 0, 0, 0, 0 }, 0x7e00, 0, 0, 1, 100, 120 },
		{ "0x7F past: holds", { 0x807f, 0, 0, 0, 0 }, 0x807f, 0, 0, 1, 100, 120 },
		{ "on course, accelerating", { 0x8000, 0x0100, 0x0100, 0x0300, 0 }, 0x8000, 0x0200, 0x1000, 1, 100, 120 },
		{ "top speed kept", { 0x8000, 0x0100, 0x0300, 0x0180, 0 }, 0x8000, 0x0180, 0x0800, 1, 100, 120 },
		{ "waypoint on the x axis", { 0x8000, 0, 0, 0, 1 }, 0x8000, 0, 0, 9, 0x0222, 0x0123 },
	};
	for (const row &r : rows)
		steer(r.what, r.in);

	SNES_DSP_RUN(m, "snes", st010_cart(), t.s, {});
	for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); i++)
	{
		const row &r = rows[i];
		// Same order as the reads in steer; a read added there needs a value here and a new stride
		// in place of 8.
		const uint16_t want[] = { r.heading, r.speed, r.y_low, r.flags, r.tx, r.ty, 0xffff, 0 };
		for (size_t k = 0; k < 8; k++)
			cases[8 * i + k].want = want[k];
	}
	expect_words(cases);
}

// The cart-type byte 00: banks 68-6F are no RAM, and nothing computes.
TEST(SnesSt010, WithoutTheChipTheRamIsUnmapped)
{
	st010_script t;
	t.put_words(0x00, { 3, 4 });
	t.run(4);
	const size_t at = t.get(0x10);
	SNES_DSP_RUN(m, "snes", st010_cart(0x00), t.s, {});
	EXPECT_EQ(snes_get_state(m)->cart_chip, CHIP_NONE);
	// 5 is the length the chip would have returned for 3 and 4.
	EXPECT_NE(snesdspcart::result_word(at), 5);
	EXPECT_NE(m.log().find("snes_r_bank4: Unmapped external chip read: 0010"), std::string::npos) << m.log();
}

// A run of steering steps, one a frame, each continuing from the last.
TEST(SnesSt010, StateRoundTripInARunOfSteeringSteps)
{
	st010_script t;
	t.s.frame();
	t.run(5);
	for (uint16_t offset : { 0xc4, 0xc6, 0xc8, 0xca, 0xcc, 0xd4 })
		t.get(offset);
	// The script repeats from here without writing operands, so each step works on what the
	// previous one left in the RAM.
	t.s.restart();
	std::vector<uint8_t> image;
	SNES_CART(st010_cart(), snesdspcart::program(t.s), image);
	sys_machine m("snes", snesdspcart::setup(image));
	ASSERT_NE(m.get(), nullptr);
	// a target far off to one side, a start heading away from it
	const std::vector<std::pair<uint16_t, uint16_t>> start = { { 0xc0, 400 }, { 0xc2, 300 },  { 0xc6, 100 },
		                                                       { 0xca, 100 }, { 0xcc, 0x1000 }, { 0xd4, 0x0100 },
		                                                       { 0xd6, 0x0010 }, { 0xd8, 0x0400 } };
	// Poked in once the machine exists and before its first frame. Speed needs (0x0400 - 0x0100) /
	// 0x10 = 48 steps to reach its top, so it is still changing when the state is saved after 30
	// frames.
	for (const auto &w : start)
	{
		st010_state.ram[w.first] = uint8_t(w.second);
		st010_state.ram[w.first + 1] = uint8_t(w.second >> 8);
	}
	m.run_frames(30);
	const uint16_t heading = uint16_t(st010_state.ram[0xcc] | st010_state.ram[0xcd] << 8);
	// A run that stood still would make the round trip prove nothing.
	EXPECT_NE(heading, 0x1000) << "no steering yet";
	expect_state_round_trip(m, 100, [&]() {
		std::vector<uint8_t> out = sys_program_bytes(m, 0x7e0000, 0x7e1fff);
		out.insert(out.end(), st010_state.ram, st010_state.ram + 0x1000);
		// These results are kept beside the RAM, so comparing the RAM alone would not show whether
		// they were restored.
		for (uint16_t w : { uint16_t(st010_state.x1), uint16_t(st010_state.y1), st010_state.quadrant,
		                    st010_state.theta, st010_state.o1 })
			out.insert(out.end(), { uint8_t(w), uint8_t(w >> 8) });
		return out;
	});
}

} // namespace

#ifdef SYSRUN_PATH
namespace {

// Through sysrun: the cartridge checks its own results and reports.
TEST(SnesSt010, SysrunReadsTheVerdict)
{
	// The second pass expects 6 where the chip gives 5 and must fail, which shows that the
	// cartridge's check can tell the difference.
	for (const bool right : { true, false })
	{
		st010_script t;
		t.put_words(0x00, { 3, 4 });
		t.run(4);
		t.s.check(RAM + 0x10, right ? 5 : 6).check(RAM + 0x21, 0x00);
		std::vector<uint8_t> image;
		SNES_CART(st010_cart(), snesdspcart::program(t.s), image);
		temp_dir dir;
		ASSERT_TRUE(dir.write("st010.sfc", std::string(image.begin(), image.end())));
		sys_write_rom_set(dir, "snes", snescart::roms());
		EXPECT_EQ(bool(sys_sysrun_passes(dir.path(), "snes -rompath . -cart st010.sfc -status 7E1000 -limit 2")), right);
	}
}

} // namespace
#endif
