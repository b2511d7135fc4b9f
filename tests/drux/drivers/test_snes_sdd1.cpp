// The S-DD1 on ExLoROM cartridges of ours: DMA transfers from armed
// channels deliver the data our encoder compressed, in every bit-plane and
// context mode; the 5A22's own reads of an armed address (snesdspcart.h
// scripts); the bank windows, also past region "cart"; the same cartridge
// without the chip.
#include "drux/drivers/snes.h"

#include "snesdspcart.h"
#include "snessdd1.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

snescart::spec sdd1_cart(uint8_t type = 0x43)
{
	snescart::spec s = snesdspcart::cart(type, 0x32);
	s.size = 0x400000;
	return s;
}

struct stream
{
	const char *what;
	uint8_t header;
	uint32_t offset;   // image offset = address - C00000 at the start windows
	uint32_t size;     // 0: 65536
	uint32_t dest;     // work RAM
	std::vector<uint8_t> data;
};

std::vector<stream> streams()
{
	return {
		{ "bit planes 0x00, context 0x00", 0x00, 0x010000, 0x0100, 0x7e2000, sdd1enc::tiles(0x100, 1) },
		{ "bit planes 0xC0 (bytes, low bit first)", 0xc0, 0x020000, 0x0040, 0x7e2200, sdd1enc::tiles(0x40, 2) },
		{ "bit planes 0x40, context 0x10, odd length", 0x50, 0x030000, 0x0103, 0x7e2300, sdd1enc::tiles(0x103, 3) },
		{ "bit planes 0x80, context 0x30", 0xb0, 0x040000, 0x0100, 0x7e2500, sdd1enc::tiles(0x100, 4) },
		{ "mode 0x00 length 3", 0x00, 0x050000, 0x0003, 0x7e2700, sdd1enc::tiles(3, 5) },
		{ "size 0: 65536 bytes, context 0x20", 0x20, 0x100000, 0, 0x7f0000, sdd1enc::tiles(0x10000, 6) },
	};
}

std::vector<uint8_t> with_streams(std::vector<uint8_t> image)
{
	for (const stream &s : streams())
	{
		const std::vector<uint8_t> packed = sdd1enc::compress(s.header, s.data);
		std::copy(packed.begin(), packed.end(), image.begin() + long(s.offset));
	}
	return image;
}

// Every stream by DMA; then a plain read of the first address, and a
// transfer with the channel armed but not marked compressed. The S-DD1
// cartridge also checks the first stream itself (status 3 when it differs).
std::vector<uint8_t> transfers_image(uint8_t type)
{
	std::string body;
	for (const stream &s : streams())
		body += sdd1enc::dma_source(0xc00000 + s.offset, s.size, s.dest, 0x01, 0x01);
	body += "\tlda $c10000\n\tsta $1f00\n";
	body += sdd1enc::dma_source(0xc10000, 4, 0x7e1f10, 0x01, 0x02);
	if (type == 0x43)
		body += R"(
	ldx #$0000
@check:
	lda f:$7e2000,x
	cmp expect,x
	beq :+
	FAIL 3
:	inx
	cpx #$0100
	bne @check
)";
	const std::string handlers = "nmi:\nirq:\n\trti\n" + snesio::bytes_source("expect", streams()[0].data);
	const asm_outcome out = asm_assemble(ASM_65816, snescart::program(body, handlers), 0x8000);
	EXPECT_EQ(out.status, asm_status::ok) << out.message;
	if (out.status != asm_status::ok)
		return {};
	return with_streams(snescart::make_image(sdd1_cart(type), out.program));
}

std::unique_ptr<sys_machine> run_transfers(uint8_t type)
{
	const std::vector<uint8_t> image = transfers_image(type);
	if (image.empty())
		return nullptr;
	std::unique_ptr<sys_machine> m(new sys_machine("snes", snesdspcart::setup(image)));
	EXPECT_TRUE(sys_run_to_status(*m, snescart::STATUS)) << "the program did not finish";
	return m;
}

TEST(SnesSdd1, DmaDeliversTheDecompressedData)
{
	std::unique_ptr<sys_machine> m = run_transfers(0x43);
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(snes_get_state(*m)->cart_chip, CHIP_SDD1);
	EXPECT_EQ(m->log().find("not supported yet"), std::string::npos);
	for (const stream &s : streams())
	{
		const size_t n = s.size == 0 ? 0x10000 : s.size;
		EXPECT_EQ(std::vector<uint8_t>(snes_ram + s.dest, snes_ram + s.dest + n), s.data) << s.what;
	}
	const std::vector<uint8_t> packed = sdd1enc::compress(0x00, sdd1enc::tiles(0x100, 1));
	EXPECT_EQ(snes_ram[0x7e1f00], packed[0]) << "after the transfer the address reads ROM";
	EXPECT_EQ(std::vector<uint8_t>(snes_ram + 0x7e1f10, snes_ram + 0x7e1f14), std::vector<uint8_t>(4, packed[0]))
	    << "transfer_enable 02 with enable 01 decompresses nothing";
}

#ifdef SYSRUN_PATH
TEST(SnesSdd1, SysrunPassesTheSelfCheckingCartridge)
{
	const std::vector<uint8_t> image = transfers_image(0x43);
	ASSERT_FALSE(image.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("sdd1.sfc", std::string(image.begin(), image.end())));
	sys_write_rom_set(dir, "snes", snescart::roms());
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "snes -rompath . -cart sdd1.sfc -status 7e1000 -frames 30"));
}
#endif

TEST(SnesSdd1, WithoutTheChipTheDmaCopiesRom)
{
	std::unique_ptr<sys_machine> m = run_transfers(0x00);
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(snes_get_state(*m)->cart_chip, CHIP_NONE);
	const std::vector<uint8_t> packed = sdd1enc::compress(0x00, sdd1enc::tiles(0x100, 1));
	EXPECT_EQ(std::vector<uint8_t>(snes_ram + 0x7e2000, snes_ram + 0x7e2100), std::vector<uint8_t>(0x100, packed[0]));
}

// The 5A22's reads: the armed address gives the transfer byte by byte, the
// next address reads ROM; the windows and their read-back; windows past the
// region read 0.
TEST(SnesSdd1, ReadsOfTheArmedAddressAndTheWindows)
{
	const std::vector<uint8_t> data = sdd1enc::tiles(0x100, 1);
	snesdspcart::script sc;
	sc.write(0x4800, { 0x01 }).write(0x4801, { 0x01 });
	sc.write(0x4302, { 0x00 }).write(0x4303, { 0x00 }).write(0x4304, { 0xc1 }).write(0x4305, { 0x00 }).write(0x4306, { 0x01 });
	const size_t first = sc.read(0xc10000, 10);
	const size_t next = sc.read(0xc10001);
	sc.read(0xc10000, 246);
	const size_t after = sc.read(0xc10000);
	const size_t windows = sc.read(0x4804);
	sc.read(0x4805);
	sc.read(0xe00000);
	sc.write(0x4806, { 0x0b });
	sc.read(0x4806);
	sc.read(0xe00000);
	// past region "cart": windows 6 and 7, and a transfer read from there
	sc.write(0x4805, { 0x0e }).write(0x4807, { 0x07 });
	const size_t past = sc.read(0xd00000);
	sc.read(0xdfffff);
	sc.read(0xf00000);
	sc.read(0xffffff);
	sc.write(0x4312, { 0x00 }).write(0x4313, { 0x00 }).write(0x4314, { 0xf0 }).write(0x4315, { 0x10 }).write(0x4316, { 0x00 });
	sc.write(0x4800, { 0x02 }).write(0x4801, { 0x02 });
	const size_t past_transfer = sc.read(0xf00000, 16);

	std::vector<uint8_t> image;
	asm_program code;
	ASSEMBLE_OR_SKIP(ASM_65816, snesdspcart::program(sc), 0x8000, code);
	image = with_streams(snescart::make_image(sdd1_cart(), code));
	sys_machine m("snes", snesdspcart::setup(image));
	ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS));

	std::vector<uint8_t> got = snesdspcart::results(first, 10);
	const std::vector<uint8_t> rest = snesdspcart::results(next + 1, 246);
	got.insert(got.end(), rest.begin(), rest.end());
	EXPECT_EQ(got, data);
	EXPECT_EQ(snesdspcart::results(next, 1)[0], image[0x010001]);
	EXPECT_EQ(snesdspcart::results(after, 1)[0], image[0x010000]);
	const std::vector<uint8_t> w = snesdspcart::results(windows, 5);
	EXPECT_EQ(w[0], 0);
	EXPECT_EQ(w[1], 1);
	EXPECT_EQ(w[2], 0x40) << "E0:0000 at the start: cart 0x200000 (32 KB block 0x40)";
	EXPECT_EQ(w[3], 3);
	EXPECT_EQ(w[4], 0x60) << "E0:0000 with 0x0B: cart 0x300000";
	EXPECT_EQ(snesdspcart::results(past, 4), std::vector<uint8_t>(4, 0));
	EXPECT_EQ(snesdspcart::results(past_transfer, 16), std::vector<uint8_t>(16, 0));
}

// bench_snes's cartridge: 4 KB decompressed by DMA each frame.
TEST(SnesSdd1, TheBenchCartridgeDecompressesEveryFrame)
{
	std::vector<uint8_t> image;
	std::string error;
	ASSERT_TRUE(sdd1enc::bench_image(image, error)) << error;
	sys_machine m("snes", snesdspcart::setup(image));
	const std::vector<uint8_t> want = sdd1enc::tiles(0x1000, 7);
	m.run_frames(1);   // to the first V-blank
	for (int frame = 0; frame < 3; frame++)
	{
		std::fill(snes_ram + 0x7e4000, snes_ram + 0x7e5000, 0);
		m.run_frames(1);
		EXPECT_EQ(std::vector<uint8_t>(snes_ram + 0x7e4000, snes_ram + 0x7e5000), want) << "frame " << frame;
	}
}

} // anonymous namespace
