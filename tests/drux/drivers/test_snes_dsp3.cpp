// The DSP-3 on a LoROM cartridge of ours with a data ROM of our own: the
// 5A22 runs scripts of port transfers (coordinates, neighbours, the dump,
// the bit-plane converter, the decompressor and the map search), the same
// cartridge without the chip, a short and a missing data ROM, and a save
// state taken between commands.
#include "drux/drivers/snes.h"
#include "drux/machine/snes_dsp3.h"

#include "snesdsp3.h"
#include "snesdspcart.h"
#include "statefile.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t DATA = 0x208000, STATUS_PORT = 0x20c000;

snescart::spec dsp3_cart(uint8_t type = 0x05)
{
	snescart::spec s = snesdspcart::cart(type, 0x30);
	s.licensee = 0xb2;
	return s;
}

std::map<std::string, std::vector<uint8_t>> data_rom() { return { { "dsp3data.bin", snesdsp3::data_rom() } }; }

// Transfers through the ports; what each read must give.
struct dsp3_script
{
	snesdspcart::script s;
	struct expect
	{
		std::string what;
		size_t at;
		uint16_t want;
		bool word;
	};
	std::vector<expect> cases;

	dsp3_script &command(uint8_t c)
	{
		s.write(DATA, { c });
		return *this;
	}
	dsp3_script &byte(uint8_t b)
	{
		s.write(DATA, { b });
		return *this;
	}
	dsp3_script &words(std::initializer_list<uint16_t> w)
	{
		s.write_words(DATA, w);
		return *this;
	}
	dsp3_script &status(const std::string &what, uint8_t want)
	{
		cases.push_back({ what + ": status", s.read(STATUS_PORT), want, false });
		return *this;
	}
	dsp3_script &word_out(const std::string &what, uint16_t want)
	{
		cases.push_back({ what, s.read(DATA, 2), want, true });
		return *this;
	}
	dsp3_script &byte_out(const std::string &what, uint8_t want)
	{
		cases.push_back({ what, s.read(DATA), want, false });
		return *this;
	}
	void check() const
	{
		for (const expect &c : cases)
			EXPECT_EQ(c.word ? snesdspcart::result_word(c.at) : snesdspcart::results(c.at, 1)[0], c.want) << c.what;
	}
};

TEST(SnesDsp3, PortModesCoordinatesAndSmallCommands)
{
	dsp3_script t;
	t.status("after reset", 0x84);
	t.command(0x06).status("0x06 waits for a word", 0x80).words({ 0x080a }).status("0x06 done", 0x84);
	t.command(0x03).words({ 0x0203 }).word_out("0x03 cell of (3, 2)", 23).status("0x03 done", 0x84);
	// one byte, the direction; then the position word
	t.command(0x07).status("0x07 stays in 8-bit mode", 0x84).byte(2).status("0x07 direction taken", 0x80);
	t.words({ 0x0203 }).word_out("0x07 down-right of (3, 2)", 0x0304).word_out("0x07 its cell", 34);
	t.status("0x07 done", 0x84);
	t.command(0x07).byte(5).words({ 0x0000 }).word_out("0x07 up-left of (0, 0) wraps", 0x0709);
	t.word_out("0x07 its cell", 79);
	t.command(0x02).words({ 0, 0, 0, 0x1111, 0x2222 });
	t.word_out("0x02 after y", 1).word_out("0x02 x", 0x1111).word_out("0x02 y", 0x2222);
	t.words({ 0, 0xffff }).status("0x02 ended by FFFF", 0x84);
	t.command(0x0c).words({ 5 }).word_out("0x0C", 0).status("0x0C done", 0x84);
	t.command(0x10).words({ 1 }).status("0x10 waits", 0x80).words({ 0xffff }).status("0x10 done", 0x84);
	// the third transfer sets DR to 0, the fourth reads it, the fifth ends
	t.command(0x1c).words({ 1, 2, 3 }).word_out("0x1C fourth", 0).word_out("0x1C fifth", 0).status("0x1C done", 0x84);
	t.command(0x3f).status("0x3F ignored", 0x84).command(0x20).status("0x20 ignored", 0x84);
	// one group of four words: byte j's bit k becomes bit 7 - j of plane k
	t.command(0x18).words({ 1, 0x0201, 0x0804, 0x2010, 0x8040 });
	t.word_out("0x18 planes 0-1", 0x4080).word_out("0x18 planes 2-3", 0x1020);
	t.word_out("0x18 planes 4-5", 0x0408).word_out("0x18 planes 6-7", 0x0102).status("0x18 done", 0x84);

	SNES_DSP_RUN(m, "snes", dsp3_cart(), t.s, data_rom());
	EXPECT_EQ(snes_get_state(m)->cart_chip, CHIP_DSP3);
	EXPECT_EQ(m.log().find("not supported yet"), std::string::npos) << m.log();
	t.check();
}

// A word written first runs the dump's first step; then 1,024 words.
void dump(snesdspcart::script &s, size_t &at)
{
	s.write(DATA, { 0x1f });
	s.write_words(DATA, { 0 });
	at = s.read(DATA, 2048);
}

std::vector<uint16_t> dumped(size_t at)
{
	std::vector<uint16_t> w(1024);
	for (size_t i = 0; i < w.size(); i++)
		w[i] = snesdspcart::result_word(at + 2 * i);
	return w;
}

TEST(SnesDsp3, DataRomDump)
{
	snesdspcart::script s;
	size_t at = 0;
	dump(s, at);
	const size_t status = s.read(STATUS_PORT);
	SNES_DSP_RUN(m, "snes", dsp3_cart(), s, data_rom());
	EXPECT_EQ(dumped(at), snesdsp3::data_words());
	EXPECT_EQ(snesdspcart::results(status, 1)[0], 0x84);
}

// A short data ROM: the loader warns, the words it lacks read 0.
TEST(SnesDsp3, ShortDataRom)
{
	snesdspcart::script s;
	size_t at = 0;
	dump(s, at);
	std::vector<uint8_t> image;
	SNES_CART(dsp3_cart(), snesdspcart::program(s), image);
	sys_setup how = snesdspcart::setup(image, data_rom());
	const std::vector<uint8_t> rom = snesdsp3::data_rom();
	how.files["snes/dsp3data.bin"] = std::string(rom.begin(), rom.begin() + 101);
	sys_machine m("snes", how);
	ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS));
	EXPECT_NE(m.output().find("dsp3data.bin WRONG LENGTH"), std::string::npos) << m.output();
	std::vector<uint16_t> want = snesdsp3::data_words();
	want[50] &= 0xff00;
	std::fill(want.begin() + 51, want.end(), 0);
	EXPECT_EQ(dumped(at), want);
}

#ifdef DRUX_PROGRAM
TEST(SnesDsp3, MissingDataRomStopsTheStart)
{
	snesdspcart::script s;
	std::vector<uint8_t> image;
	SNES_CART(dsp3_cart(), snesdspcart::program(s), image);
	temp_dir dir;
	ASSERT_TRUE(dir.write("dsp3.sfc", std::string(image.begin(), image.end())));
	sys_write_rom_set(dir, "snes", snescart::roms());
	std::remove((dir.path() + "/snes/dsp3data.bin").c_str());
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "snes -rompath . -cart dsp3.sfc -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("dsp3data.bin NOT FOUND"), std::string::npos) << out;
}
#endif

// MSB-first bits packed into the 16-bit words the decompressor takes.
struct bit_stream
{
	std::vector<bool> bits;
	bit_stream &put(uint32_t value, int n)
	{
		for (int i = n - 1; i >= 0; i--)
			bits.push_back((value >> i) & 1);
		return *this;
	}
	uint16_t word(size_t i) const
	{
		uint16_t w = 0;
		for (size_t b = 0; b < 16; b++)
			w = uint16_t(w << 1 | (16 * i + b < bits.size() && bits[16 * i + b]));
		return w;
	}
};

TEST(SnesDsp3, Decompressor)
{
	// symbols 0x41 and 0x100; four code groups of one bit; the literal
	// (group 0, code 0), the copy (group 0, code 1) and its 12-bit length
	bit_stream b;
	b.put(0, 2).put(0x041, 9).put(0, 2).put(0x100, 9);
	b.put(0, 1).put(0, 3).put(0, 3).put(0, 3).put(0, 3);
	b.put(0, 2).put(0, 1).put(0, 2).put(1, 1).put(1, 1).put(0xabc, 12);
	ASSERT_EQ(b.bits.size(), 54u);

	dsp3_script t;
	t.command(0x38).words({ 2, 2 }).status("waiting for data", 0xc0);
	t.words({ b.word(0) }).status("table half read", 0xc0);
	t.words({ b.word(1), b.word(2) }).status("first result", 0x80);
	t.word_out("literal", 0x41).word_out("copy", 0x8002).status("length waits for bits", 0xc0);
	t.words({ b.word(3) }).word_out("12-bit length", 0x0abc).status("done", 0x84);

	// the same table, the copy alone with an 8-bit length
	bit_stream b8;
	b8.put(0, 2).put(0x041, 9).put(0, 2).put(0x100, 9);
	b8.put(0, 1).put(0, 3).put(0, 3).put(0, 3).put(0, 3);
	b8.put(0, 2).put(1, 1).put(0, 1).put(0x5a, 8);
	t.command(0x38).words({ 2, 1, b8.word(0), b8.word(1), b8.word(2) });
	t.word_out("copy", 0x8002).word_out("8-bit length", 0x005a).status("done", 0x84);

	// the ends of the tables: no symbols, too many, a code past entry 511
	t.command(0x38).words({ 0, 4 }).status("0 symbols", 0x84);
	t.command(0x38).words({ 513, 4 }).status("513 symbols", 0x84);
	bit_stream past;
	past.put(0, 2).put(0x041, 9).put(1, 1);
	for (int g = 0; g < 8; g++)
		past.put(7, 3);
	past.put(2, 3).put(0x00, 8);
	t.command(0x38).words({ 1, 4 }).words({ past.word(0), past.word(1) }).status("code groups read", 0xc0);
	t.words({ past.word(2) }).status("a code at entry 512", 0x84);
	t.command(0x06).words({ 0x080a }).command(0x03).words({ 0x0203 }).word_out("a command after them", 23);

	SNES_DSP_RUN(m, "snes", dsp3_cart(), t.s, data_rom());
	t.check();
	EXPECT_NE(m.log().find("DSP-3: decompression ended, a symbol table of 0 or more than 512 entries"),
	          std::string::npos)
	    << m.log();
}

// The code groups' lengths are 3-bit fields: one built on a loaded partial
// field of more bits keeps its three (it shifted the next offset by 125).
// A search radius is a byte: one past it spread weights over 3 x 10^9 cells
// in a write.
TEST(SnesDsp3, LoadedDecompressorAndSearchFieldsStayInTheirBits)
{
	snesdspcart::script s;
	std::vector<uint8_t> image;
	SNES_CART(dsp3_cart(), snesdspcart::program(s), image);
	sys_machine m("snes", snesdspcart::setup(image, data_rom()));
	ASSERT_NE(m.get(), nullptr);
	m.run_frames(2);
	const auto put = [&](std::initializer_list<uint8_t> bytes) {
		for (uint8_t b : bytes)
			memory_write_byte_8le(m.program(), DATA, b);
	};
	// one symbol, four groups; the first word ends a bit into group 1's length
	bit_stream b;
	b.put(0, 2).put(0x041, 9).put(0, 1).put(0, 3).put(0, 1);
	b.put(0, 2).put(0, 3).put(0, 3);
	put({ 0x38, 1, 0, 4, 0 });
	put({ uint8_t(b.word(0)), uint8_t(b.word(0) >> 8) });
	ASSERT_EQ(dsp3_state.SR, 0x00c0) << "waiting for the second word";
	ASSERT_EQ(dsp3_state.BitsLeft, 2);
	const std::string own = state_saved(m, "own.sta");
	ASSERT_FALSE(own.empty());
	expect_refused_load(m, state_with_value(m, own, "dsp3_state.op1e_max_radius", 256),
	                    "State not loaded: the DSP-3's search radius is out of range");
	ASSERT_EQ(state_loaded(m, state_with_value(m, own, "dsp3_state.ReqBits", 0x1f)), STATERR_NONE) << state_refusal(m);
	put({ uint8_t(b.word(1)), uint8_t(b.word(1) >> 8) });
	EXPECT_EQ(dsp3_state.CodeLengths[1], 5);
	EXPECT_EQ(dsp3_state.CodeOffsets[1], 2);
	EXPECT_EQ(dsp3_state.CodeOffsets[2], 2 + 32);
}

// On an 8 x 8 map around (3, 3): phase A describes rings 1 and 2 (terrain
// 0, cost 1; cell 28 is terrain 1), phase B spreads the weights, phase C
// reports them. The moves of phase B whose sums reach 0xFF are skipped, so
// only cells 34 and 43 change: 34 takes its neighbour 35's weight 1 plus
// its cost, 43 the weight 0 of the undescribed cells below it plus its cost.
TEST(SnesDsp3, MapSearch)
{
	const uint16_t cells[18] = { 19, 11, 20, 28, 21, 29, 36, 37, 44, 35, 43, 42, 34, 33, 25, 26, 17, 18 };
	const uint8_t weights[18] = { 1, 0xff, 0xff, 0xff, 0xff, 0xff, 1, 0xff, 0xff,
		                          1, 1,    0xff, 2,    0xff, 0xff, 1, 0xff, 0xff };
	dsp3_script t;
	t.command(0x06).words({ 0x0808 });
	t.command(0x3e).words({ 0x0303 }).word_out("origin", 27);
	t.command(0x1e).words({ 0x0201 });
	for (int i = 0; i < 18; i++)
	{
		t.word_out("phase A cell " + std::to_string(i), cells[i]);
		t.byte(cells[i] == 28 ? 1 : 0).byte(1);
	}
	t.word_out("phase A end", 0xffff);
	t.words({ 0x0201 });
	for (int i = 0; i < 18; i++)
	{
		t.word_out("phase C cell " + std::to_string(i), cells[i]);
		t.byte_out("weight of cell " + std::to_string(cells[i]), weights[i]);
	}
	t.word_out("phase C end", 0xffff).status("done", 0x84);

	// the map tables outlive resets and machines: start from clear ones
	std::memset(dsp3_state.op1e_terrain, 0, sizeof(dsp3_state.op1e_terrain));
	std::memset(dsp3_state.op1e_cost, 0, sizeof(dsp3_state.op1e_cost));
	std::memset(dsp3_state.op1e_weight, 0, sizeof(dsp3_state.op1e_weight));
	SNES_DSP_RUN(m, "snes", dsp3_cart(), t.s, data_rom());
	t.check();
	EXPECT_EQ(dsp3_state.op1e_weight[27], 0);
	EXPECT_EQ(dsp3_state.op1e_cost[27], 0xff);
}

// A 255 x 255 map numbers cells past the 8,192 of the tables: they are
// skipped, and report the weight FF.
TEST(SnesDsp3, CellsOutsideTheTablesAreSkipped)
{
	dsp3_script t;
	t.command(0x06).words({ 0xffff });
	t.command(0x3e).words({ 0x64c8 }).word_out("origin (200, 100)", 0xe464);
	t.command(0x1e).words({ 0x0101 });
	for (int i = 0; i < 6; i++)
	{
		t.s.read(DATA, 2);
		t.byte(0).byte(1);
	}
	t.word_out("phase A end", 0xffff).words({ 0x0101 });
	for (int i = 0; i < 6; i++)
	{
		t.s.read(DATA, 2);
		t.byte_out("weight " + std::to_string(i), 0xff);
	}
	t.word_out("phase C end", 0xffff).status("done", 0x84);

	SNES_DSP_RUN(m, "snes", dsp3_cart(), t.s, data_rom());
	t.check();
	EXPECT_NE(m.log().find("DSP-3: cell e464 of a 255x255 map is outside the map tables, skipped"), std::string::npos)
	    << m.log();
}

// The cart-type byte 00: the ports are ROM.
TEST(SnesDsp3, WithoutTheChipThePortsAreRom)
{
	snesdspcart::script s;
	s.write(DATA, { 0x03 });
	s.write_words(DATA, { 0x0203 });
	const size_t data = s.read(DATA, 2), status = s.read(STATUS_PORT);
	SNES_DSP_RUN(m, "snes", dsp3_cart(0x00), s, data_rom());
	EXPECT_EQ(snes_get_state(m)->cart_chip, CHIP_NONE);
	EXPECT_EQ(snesdspcart::results(data, 2), std::vector<uint8_t>(2, snes_ram[DATA]));
	EXPECT_EQ(snesdspcart::results(status, 1)[0], snes_ram[STATUS_PORT]);
}

// A bit-plane conversion and a neighbour every frame; saved between them.
TEST(SnesDsp3, StateRoundTripBetweenCommands)
{
	snesdspcart::script s;
	s.frame();
	s.write(DATA, { 0x18 });
	s.write_words(DATA, { 1, 0x0201, 0x0804, 0x2010, 0x8040 });
	s.read(DATA, 8);
	s.write(DATA, { 0x06 });
	s.write_words(DATA, { 0x0810 });
	s.write(DATA, { 0x07, 3 });
	s.write_words(DATA, { 0x0405 });
	s.read(DATA, 4);
	s.restart();
	std::vector<uint8_t> image;
	SNES_CART(dsp3_cart(), snesdspcart::program(s), image);
	sys_machine m("snes", snesdspcart::setup(image, data_rom()));
	ASSERT_NE(m.get(), nullptr);
	m.run_frames(30);
	ASSERT_TRUE(dsp3_in_command_mode());
	ASSERT_EQ(dsp3_state.WinLo, 0x10);
	expect_state_round_trip(m, 100, [&]() {
		std::vector<uint8_t> out = sys_program_bytes(m, 0x7e0000, 0x7e1fff);
		const uint8_t *chip = reinterpret_cast<const uint8_t *>(&dsp3_state);
		out.insert(out.end(), chip, chip + sizeof(dsp3_state));
		return out;
	});
	EXPECT_EQ(snesdspcart::result_word(8), 0x0505);
}

} // namespace
