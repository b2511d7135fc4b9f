// The DSP-2 on a LoROM cartridge of ours: a script of port accesses run by
// the 5A22 (tile conversion, overlay, mirror, multiply and scaling), the
// same cartridge without the chip, and a save state taken in the middle of
// a command.
#include "drux/drivers/snes.h"
#include "drux/machine/snes_dsp2.h"

#include "snesdspcart.h"
#include "statefile.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t DATA = 0x208000, STATUS_PORT = 0x20c000;

using bytes = std::vector<uint8_t>;

snescart::spec dsp2_cart(uint8_t type = 0x05) { return snesdspcart::cart(type, 0x20); }

// A tile whose pixel (r, c) is (r + c) & 15, four bytes a row.
bytes tile_pixels()
{
	bytes t;
	for (int r = 0; r < 8; r++)
		for (int c = 0; c < 8; c += 2)
			t.push_back(uint8_t(((r + c) & 15) << 4 | ((r + c + 1) & 15)));
	return t;
}

// Its planes from the pixels: bit 7 - c of plane n is bit n of pixel c.
bytes tile_planes()
{
	bytes out(32);
	for (int r = 0; r < 8; r++)
		for (int n = 0; n < 4; n++)
		{
			uint8_t b = 0;
			for (int c = 0; c < 8; c++)
				b |= uint8_t(((((r + c) & 15) >> n) & 1) << (7 - c));
			out[(n / 2) * 16 + 2 * r + (n & 1)] = b;
		}
	return out;
}

void write_all(snesdspcart::script &s, const bytes &b)
{
	for (uint8_t v : b)
		s.write(DATA, { v });
}

TEST(SnesDsp2, CommandsThroughThePort)
{
	snesdspcart::script s;
	struct expect
	{
		const char *what;
		size_t at;
		bytes want;
	};
	std::vector<expect> cases;
	auto read = [&](const char *what, uint16_t n, bytes want) { cases.push_back({ what, s.read(DATA, n), want }); };

	read("idle data port", 1, { 0xff });
	cases.push_back({ "status port", s.read(STATUS_PORT), { 0x00 } });
	s.write(DATA, { 0x01 });
	write_all(s, tile_pixels());
	read("0x01 tile to planes", 32, tile_planes());
	s.write(DATA, { 0x09, 0x34, 0x12, 0x10, 0x00 });
	read("0x09 multiply, then idle", 5, { 0x40, 0x23, 0x01, 0x00, 0xff });
	s.write(DATA, { 0x06, 0x02, 0x12, 0x34 });
	read("0x06 mirror", 2, { 0x43, 0x21 });
	s.write(DATA, { 0x03, 0x00, 0x05, 0x02, 0xab, 0xcd, 0x0e, 0xf0 });
	read("0x05 overlay, transparent 0", 2, { 0xae, 0xfd });
	s.write(DATA, { 0x03, 0x3c, 0x05, 0x01, 0x12, 0xcc });
	read("0x05 overlay, transparent C (low nibble)", 1, { 0x12 });
	// a zero length leaves the flag set: the next 0x06 takes one byte and
	// gives nothing, the one after it is a new mirror
	s.write(DATA, { 0x06, 0x00, 0x06, 0x77 });
	read("0x06 second phase of length 0", 1, { 0xff });
	s.write(DATA, { 0x06, 0x01, 0xab });
	read("0x06 after it", 1, { 0xba });
	// 4 pixels to 2 x 2 samples at 0, 1, 3 and 4: the last is past the pixels
	s.write(DATA, { 0x0d, 0x04, 0x02, 0x12, 0x34 });
	read("0x0D shrink, a sample past the input", 2, { 0x12, 0x40 });
	// 2 pixels to 2 x 3 samples at step 1: four past the input
	s.write(DATA, { 0x0d, 0x02, 0x03, 0x56 });
	read("0x0D stretch, samples past the input", 3, { 0x56, 0x00, 0x00 });
	// 8 pixels to 2 samples at 0 and 5
	s.write(DATA, { 0x0d, 0x08, 0x01, 0x12, 0x34, 0x56, 0x78 });
	read("0x0D shrink inside the input", 1, { 0x16 });

	SNES_DSP_RUN(m, "snes", dsp2_cart(), s, {});
	EXPECT_EQ(snes_get_state(m)->cart_chip, CHIP_DSP2);
	EXPECT_EQ(m.log().find("not supported yet"), std::string::npos) << m.log();
	for (const expect &c : cases)
		EXPECT_EQ(snesdspcart::results(c.at, c.want.size()), c.want) << c.what;
	EXPECT_NE(m.log().find("DSP-2: scale of 4 pixels to 4 samples past the 4 pixels given"), std::string::npos)
	    << m.log();
}

// The cart-type byte 00: the ports are ROM again.
TEST(SnesDsp2, WithoutTheChipThePortsAreRom)
{
	snesdspcart::script s;
	s.write(DATA, { 0x09, 0x34, 0x12, 0x10, 0x00 });
	const size_t data = s.read(DATA, 4), status = s.read(STATUS_PORT);
	SNES_DSP_RUN(m, "snes", dsp2_cart(0x00), s, {});
	EXPECT_EQ(snes_get_state(m)->cart_chip, CHIP_NONE);
	EXPECT_EQ(snesdspcart::results(data, 4), bytes(4, snes_ram[DATA]));
	EXPECT_EQ(snesdspcart::results(status, 1), bytes(1, snes_ram[STATUS_PORT]));
}

// Saved while a tile's 32 bytes arrive one a frame.
TEST(SnesDsp2, StateRoundTripInTheMiddleOfACommand)
{
	snesdspcart::script s;
	s.write(DATA, { 0x01 });
	for (uint8_t b : tile_pixels())
		s.frame().write(DATA, { b });
	s.read(DATA, 32);
	s.restart();
	std::vector<uint8_t> image;
	SNES_CART(dsp2_cart(), snesdspcart::program(s), image);
	sys_machine m("snes", snesdspcart::setup(image));
	ASSERT_NE(m.get(), nullptr);
	m.run_frames(50);
	ASSERT_EQ(dsp2_state.waiting_for_command, 0u);
	ASSERT_EQ(dsp2_state.command, 0x01u);
	expect_state_round_trip(m, 100, [&]() {
		bytes out = sys_program_bytes(m, 0x7e0000, 0x7e1fff);
		const uint8_t *chip = reinterpret_cast<const uint8_t *>(&dsp2_state);
		out.insert(out.end(), chip, chip + sizeof(dsp2_state));
		return out;
	});
	EXPECT_EQ(snesdspcart::results(0, 32), tile_planes());
}

// The lengths and the count index the 512-byte parameter and output
// buffers: a loaded one past what a command byte can give is refused, and
// the machine keeps its own state.
TEST(SnesDsp2, LoadedLengthsPastTheBuffersAreRefused)
{
	snesdspcart::script s;
	s.write(DATA, { 0x09, 0x34, 0x12, 0x10, 0x00 });
	s.read(DATA, 4);
	std::vector<uint8_t> image;
	SNES_CART(dsp2_cart(), snesdspcart::program(s), image);
	sys_machine m("snes", snesdspcart::setup(image));
	ASSERT_NE(m.get(), nullptr);
	m.run_frames(10);
	const std::string before = state_saved(m, "before.sta");
	ASSERT_FALSE(before.empty());
	const struct
	{
		const char *field;
		int64_t value;
		const char *line;
	} cases[] = {
		{ "dsp2_state.op05len", 256, "State not loaded: the DSP-2's overlay length is out of range" },
		{ "dsp2_state.op06len", 0x10000, "State not loaded: the DSP-2's mirror length is out of range" },
		{ "dsp2_state.op0doutlen", 256, "State not loaded: the DSP-2's scale output length is out of range" },
		{ "dsp2_state.op0dinlen", -1, "State not loaded: the DSP-2's scale input length is out of range" },
		{ "dsp2_state.in_count", 512, "State not loaded: the DSP-2's parameter count is out of range" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.field);
		const std::string changed = state_with_value(m, before, c.field, c.value);
		ASSERT_FALSE(changed.empty());
		EXPECT_EQ(state_loaded(m, changed), STATERR_REFUSED);
		EXPECT_EQ(std::string(state_refusal(m)), c.line);
		EXPECT_TRUE(state_saved(m, "after.sta") == before) << "the machine changed";
	}
	// the largest a command gives is taken
	EXPECT_EQ(state_loaded(m, state_with_value(m, before, "dsp2_state.op05len", 255)), STATERR_NONE) << state_refusal(m);
}

} // namespace
