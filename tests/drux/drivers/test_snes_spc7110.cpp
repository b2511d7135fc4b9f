// The SPC7110 on HiROM cartridges of ours: a script of bus operations
// (snesdspcart.h) run by the 5A22 drives the decompressor on streams our
// encoder made, the direct data port, the multiply and divide unit, the
// data-ROM banks and the clock; carts without data ROM or with windows past
// the image; the same cartridge without the chip.
#include "drux/drivers/snes.h"

#include "snesdspcart.h"
#include "snesspc7110.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <ctime>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t DATA = 0x100000;   // image offset of the data ROM

snescart::spec spc_cart(uint32_t size, uint8_t type = 0xf5)
{
	snescart::spec s = snesdspcart::cart(type, 0x3a);
	s.map = snescart::layout::hirom;
	s.size = size;
	return s;
}

// The cartridge around the script with the data ROM bytes put at their
// data-ROM addresses, booted and run to the end of the script.
struct spc_machine
{
	std::unique_ptr<sys_machine> m;
	void boot(const char *system, const snescart::spec &s, const snesdspcart::script &sc,
	          const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> &data)
	{
		asm_program code;
		ASSEMBLE_OR_SKIP(ASM_65816, snesdspcart::program(sc), 0x8000, code);
		std::vector<uint8_t> image = snescart::make_image(s, code);
		for (const auto &d : data)
			std::copy(d.second.begin(), d.second.end(), image.begin() + long(DATA + d.first));
		m.reset(new sys_machine(system, snesdspcart::setup(image)));
		ASSERT_NE(m->get(), nullptr);
		ASSERT_TRUE(sys_run_to_status(*m, snescart::STATUS)) << "the script did not finish";
	}
};

std::vector<uint8_t> picture(size_t n, int bits)
{
	std::vector<uint8_t> px(n);
	uint32_t noise = 99;
	for (size_t i = 0; i < n; i++)
	{
		const size_t x = i % 8, y = i / 8;
		noise = noise * 1103515245u + 12345u;
		const uint32_t v = (noise >> 28) == 0 ? noise >> 20 : uint32_t((x / 3 + y / 2) ^ (x * y >> 3));
		px[i] = uint8_t(v & ((1u << bits) - 1));
	}
	return px;
}

// A directory entry: mode and the big-endian data-ROM address of the stream.
std::vector<uint8_t> entry(uint8_t mode, uint32_t at)
{
	return { mode, uint8_t(at >> 16), uint8_t(at >> 8), uint8_t(at) };
}

void start(snesdspcart::script &sc, uint8_t index, uint16_t skip)
{
	sc.write(0x4801, { 0x00 });
	sc.write(0x4802, { 0x00 });
	sc.write(0x4803, { 0x00 });
	sc.write(0x4804, { index });
	sc.write(0x4805, { uint8_t(skip) });
	sc.write(0x4806, { uint8_t(skip >> 8) });
}

TEST(SnesSpc7110, StreamsOfOurEncoderDecompress)
{
	std::vector<uint8_t> bytes(96);
	for (size_t i = 0; i < bytes.size(); i++)
		bytes[i] = uint8_t(i < 40 ? (i & 4 ? 0xf0 : 0x0f) : (i * 37) ^ (i >> 2));
	const std::vector<uint8_t> px2 = picture(384, 2), px4 = picture(320, 4);
	const std::vector<uint8_t> want2 = spc7110enc::planar_2bpp(px2), want4 = spc7110enc::planar_4bpp(px4);
	ASSERT_EQ(want4.size(), 160u);

	snesdspcart::script sc;
	struct stream
	{
		const char *what;
		uint8_t index;
		uint16_t skip;
		std::vector<uint8_t> want;
		size_t at = 0;
	};
	std::vector<stream> streams = {
		{ "mode 0", 0, 0, bytes },
		{ "mode 1", 1, 0, want2 },
		{ "mode 2", 2, 0, want4 },
		{ "mode 2 skipping 0x10 << 2", 2, 0x0010, std::vector<uint8_t>(want4.begin() + 64, want4.end()) },
		{ "mode 3", 3, 0x0123, std::vector<uint8_t>(4, 0) },
	};
	size_t status_at = 0, counter_at = 0, bank50_at = 0;
	for (stream &s : streams)
	{
		if (s.index == 0)
			sc.write(0x4809, { 0x00 }).write(0x480a, { 0x01 });
		start(sc, s.index, s.skip);
		if (s.index == 0)
		{
			status_at = sc.read(0x480c, 2);
			bank50_at = sc.read(0x501234);
		}
		s.at = sc.read(0x4800, uint16_t(s.want.size() - (s.index == 0 ? 1 : 0)));
		if (s.index == 0)
		{
			counter_at = sc.read(0x4809);
			sc.read(0x480a);
		}
	}
	spc_machine run;
	run.boot("snes", spc_cart(0x200000), sc,
	         { { 0x0000, entry(0, 0x1000) }, { 0x0004, entry(1, 0x2000) }, { 0x0008, entry(2, 0x4000) },
	           { 0x000c, entry(3, 0x1000) },
	           { 0x1000, spc7110enc::encode_bytes(bytes) }, { 0x2000, spc7110enc::encode_2bpp(px2) },
	           { 0x4000, spc7110enc::encode_4bpp(px4) } });
	EXPECT_EQ(snes_get_state(*run.m)->cart_chip, CHIP_SPC7110);
	EXPECT_EQ(run.m->log().find("not supported yet"), std::string::npos);
	for (const stream &s : streams)
	{
		// the first byte of mode 0 went through bank 50
		std::vector<uint8_t> got = snesdspcart::results(s.at, s.want.size() - (s.index == 0 ? 1 : 0));
		if (s.index == 0)
			got.insert(got.begin(), snesdspcart::results(bank50_at, 1)[0]);
		EXPECT_EQ(got, s.want) << s.what;
	}
	EXPECT_EQ(snesdspcart::results(status_at, 2), (std::vector<uint8_t>{ 0x80, 0x00 })) << "status 480C";
	// 0x100 less the 95 reads of 4800 (bank 50 counts too)
	EXPECT_EQ(snesdspcart::result_word(counter_at), 0x100 - 96) << "transfer counter";
}

TEST(SnesSpc7110, DirectDataPortAluAndBanks)
{
	std::vector<uint8_t> ramp(0x20);
	for (size_t i = 0; i < ramp.size(); i++)
		ramp[i] = uint8_t(0x40 + i);
	snesdspcart::script sc;
	// a mode written before the pointer is complete is not taken
	sc.write(0x4811, { 0x00 }).write(0x4812, { 0x80 }).write(0x4818, { 0x02 }).write(0x4813, { 0x00 });
	const size_t mode_at = sc.read(0x4818);
	const size_t stepped = sc.read(0x4810, 3);
	const size_t pointer_at = sc.read(0x4811);
	// offset reads: data[P + O] with the offset counting up and P fixed
	sc.write(0x4818, { 0x02 }).write(0x4814, { 0x00 }).write(0x4815, { 0x00 });
	const size_t offset_reads = sc.read(0x4810, 3);
	const size_t offset_at = sc.read(0x4814);
	const size_t pointer_kept = sc.read(0x4811);
	const size_t port_481a = sc.read(0x481a);

	struct alu
	{
		const char *what;
		uint8_t signed_mode;
		std::vector<uint8_t> operands;   // 4820-4823
		std::vector<uint8_t> second;     // 4824-4825 (multiply) or 4826-4827 (divide)
		bool divide;
		uint32_t result;
		uint16_t remainder;
		size_t at = 0;
	};
	std::vector<alu> alus = {
		{ "signed FFFF x 2", 1, { 0x02, 0x00, 0, 0 }, { 0xff, 0xff }, false, 0xfffffffe, 0 },
		{ "unsigned FFFF x 2", 0, { 0x02, 0x00, 0, 0 }, { 0xff, 0xff }, false, 0x0001fffe, 0 },
		{ "12345 / 0", 0, { 0x45, 0x23, 0x01, 0x00 }, { 0x00, 0x00 }, true, 0, 0x2345 },
		{ "80000000 / FFFF signed", 1, { 0x00, 0x00, 0x00, 0x80 }, { 0xff, 0xff }, true, 0x80000000, 0 },
		{ "-100 / 7 signed", 1, { 0x9c, 0xff, 0xff, 0xff }, { 0x07, 0x00 }, true, 0xfffffff2, 0xfffe },
		{ "80000000 / FFFF unsigned", 0, { 0x00, 0x00, 0x00, 0x80 }, { 0xff, 0xff }, true, 0x8000, 0x8000 },
	};
	for (alu &a : alus)
	{
		sc.write(0x482e, { a.signed_mode });
		for (size_t i = 0; i < 4; i++)
			sc.write(uint32_t(0x4820 + i), { a.operands[i] });
		const uint32_t second = a.divide ? 0x4826 : 0x4824;
		sc.write(second, { a.second[0] }).write(second + 1, { a.second[1] });
		a.at = sc.read(0x4828, 1);
		for (uint32_t r = 0x4829; r <= 0x482d; r++)
			sc.read(r);
		sc.read(0x482f, 2);
	}
	// banks: megabytes 0, 1 and 2 of 2 MB at start; 5 is megabyte 1
	const size_t banks_at = sc.read(0xd08000);
	sc.read(0xe00000);
	sc.read(0xf00010);
	sc.write(0x4831, { 0x05 });
	sc.read(0xd00000);
	sc.read(0x4831);

	spc_machine run;
	run.boot("snes", spc_cart(0x300000), sc, { { 0x8000, ramp } });
	EXPECT_EQ(snesdspcart::results(mode_at, 1)[0], 0x00);
	EXPECT_EQ(snesdspcart::results(stepped, 3), (std::vector<uint8_t>{ 0x40, 0x41, 0x42 }));
	EXPECT_EQ(snesdspcart::results(pointer_at, 1)[0], 0x03);
	EXPECT_EQ(snesdspcart::results(offset_reads, 3), (std::vector<uint8_t>{ 0x43, 0x44, 0x45 }));
	EXPECT_EQ(snesdspcart::results(offset_at, 1)[0], 3);
	EXPECT_EQ(snesdspcart::results(pointer_kept, 1)[0], 0x03);
	EXPECT_EQ(snesdspcart::results(port_481a, 1)[0], 0x46);
	for (const alu &a : alus)
	{
		const std::vector<uint8_t> r = snesdspcart::results(a.at, 8);
		EXPECT_EQ(uint32_t(r[0] | r[1] << 8 | r[2] << 16 | uint32_t(r[3]) << 24), a.result) << a.what;
		if (a.divide)
		{
			EXPECT_EQ(uint16_t(r[4] | r[5] << 8), a.remainder) << a.what;
		}
		EXPECT_EQ(r[6], 0x80) << a.what << ": status";
		EXPECT_EQ(r[7], 0x00) << a.what << ": status read clears it";
	}
	// the image's filler: each 64 KB block holds its number
	EXPECT_EQ(snesdspcart::results(banks_at, 5), (std::vector<uint8_t>{ 0x40 + 0, 0x20, 0x10, 0x20, 0x05 }));
}

// Carts with no data ROM, a bank window reaching past region "cart", an
// image larger than the region: their reads give 0 and end.
TEST(SnesSpc7110, DataRomReadsStayInsideTheCart)
{
	struct row
	{
		const char *what;
		uint32_t size;
		std::vector<std::pair<uint32_t, uint8_t>> writes;
		std::vector<uint32_t> reads;
		std::vector<uint8_t> want;
	};
	const std::vector<std::pair<uint32_t, uint8_t>> no_writes;
	const row rows[] = {
		{ "no data ROM", 0x100000,
		  { { 0x4805, 0xff }, { 0x4806, 0xff }, { 0x4811, 1 }, { 0x4812, 2 }, { 0x4813, 3 }, { 0x4831, 7 } },
		  { 0x4800, 0x4800, 0x4810, 0x481a, 0xd00000, 0xefffff, 0xf01234 }, { 0, 0, 0, 0, 0, 0, 0 } },
		{ "a window past the image's end", 0x5f0000, { { 0x4831, 9 } },
		  { 0xd00000, 0xddffff, 0xdf0000, 0xdfffff }, { 0x51, 0x5e, 0, 0 } },
		{ "an image larger than the region", 0x700000,
		  { { 0x4832, 5 }, { 0x4801, 0xff }, { 0x4802, 0xff }, { 0x4803, 0x5f }, { 0x4806, 0 } },
		  { 0xe00000, 0xefffff, 0xf00000, 0x480c }, { 0, 0, 0x30, 0x80 } },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		snesdspcart::script sc;
		for (const auto &w : r.writes)
			sc.write(w.first, { w.second });
		const size_t at = sc.results;
		for (uint32_t a : r.reads)
			sc.read(a);
		spc_machine run;
		run.boot("snes", spc_cart(r.size), sc, {});
		if (r.size > 0x600000)
		{
			EXPECT_NE(run.m->log().find("larger than the 0x600000-byte cart region"), std::string::npos);
		}
		EXPECT_EQ(snesdspcart::results(at, r.reads.size()), r.want);
	}
}

// 03 00 05 to 4841 stores 5 in register 0 and moves to register 1; the
// hold bit of register 13 keeps the time from being written over.
TEST(SnesSpc7110, ClockRegisters)
{
	snesdspcart::script sc;
	const size_t first = sc.read(0x4841);   // inactive: 0
	sc.write(0x4840, { 0x01 });
	const size_t ready = sc.read(0x4842, 2);
	sc.write(0x4841, { 0x0c, 0x00 });   // read from register 0
	const size_t now_at = sc.read(0x4841, 13);
	sc.write(0x4840, { 0x00 }).write(0x4840, { 0x01 });
	sc.write(0x4841, { 0x03, 0x0d, 0x01 });   // register 13: hold
	sc.write(0x4840, { 0x00 }).write(0x4840, { 0x01 });
	sc.write(0x4841, { 0x03, 0x00, 0x05, 0x0e });
	sc.write(0x4840, { 0x00 }).write(0x4840, { 0x01 });
	sc.write(0x4841, { 0x0c, 0x00 });
	const size_t held = sc.read(0x4841, 2);
	sc.write(0x4841, { 0x0d });   // a read command takes a new index and stays
	const size_t r13 = sc.read(0x4841);

	const std::time_t before = std::time(nullptr);
	spc_machine run;
	run.boot("snes", spc_cart(0x200000, 0xf9), sc, {});
	const std::time_t after = std::time(nullptr);
	EXPECT_EQ(snes_get_state(*run.m)->cart_chip, CHIP_SPC7110_RTC);
	EXPECT_EQ(snesdspcart::results(first, 1)[0], 0);
	EXPECT_EQ(snesdspcart::results(ready, 2), (std::vector<uint8_t>{ 0x80, 0x00 }));
	const std::vector<uint8_t> t = snesdspcart::results(now_at, 13);
	bool matched = false;
	for (std::time_t when : { before, after })
	{
		const std::tm *tm = std::localtime(&when);
		matched = matched || (t[8] + 10 * t[9] == tm->tm_mon && t[10] + 10 * t[11] == tm->tm_year % 100 &&
		                      t[6] + 10 * t[7] == tm->tm_mday && t[12] == tm->tm_wday);
	}
	EXPECT_TRUE(matched) << "day " << int(t[7]) << int(t[6]) << " month " << int(t[9]) << int(t[8]) << " year "
	                     << int(t[11]) << int(t[10]) << " weekday " << int(t[12]);
	EXPECT_EQ(snesdspcart::results(held, 2), (std::vector<uint8_t>{ 0x05, 0x0e }));
	EXPECT_EQ(snesdspcart::results(r13, 1)[0], 0x01);
}

// The same cartridge without the chip: its windows are unmapped.
TEST(SnesSpc7110, WithoutTheChipTheWindowsAreUnmapped)
{
	snesdspcart::script sc;
	sc.write(0x4820, { 0x02 }).write(0x4824, { 0x03 }).write(0x4825, { 0x00 });
	const size_t at = sc.read(0x4828);
	sc.read(0x482f);
	for (uint8_t type : { uint8_t(0xf5), uint8_t(0x00) })
	{
		SCOPED_TRACE(int(type));
		spc_machine run;
		run.boot("snes", spc_cart(0x200000, type), sc, {});
		const bool chip = type == 0xf5;
		EXPECT_EQ(snes_get_state(*run.m)->cart_chip, chip ? CHIP_SPC7110 : CHIP_NONE);
		const std::vector<uint8_t> r = snesdspcart::results(at, 2);
		EXPECT_EQ(r == (std::vector<uint8_t>{ 0x06, 0x80 }), chip);
	}
}

} // anonymous namespace
