// The Sufami Turbo and BS-X slots: data packs of ours in snesst under a
// stand-in BIOS of ours (65816) that reads both slots' ROM and SRAM, the
// mapping and mirrors of a pack, the battery files of the slots, refused
// images with their two lines, and the BS-X base and flash carts of
// snesbsx; images larger than their regions are cut.
#include "drux/drivers/snes.h"

#include "snescart.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string text(const std::vector<uint8_t> &bytes)
{
	return std::string(bytes.begin(), bytes.end());
}

// A data pack: the Sufami Turbo magic and a title; every byte of 32 KB
// block b after the first 0x20 holds id << 6 | b.
std::vector<uint8_t> pack(size_t size, uint8_t id)
{
	std::vector<uint8_t> p(size);
	for (size_t i = 0; i < size; i++)
		p[i] = uint8_t(id << 6 | (i / 0x8000));
	const char head[] = "BANDAI SFC-ADX\0\0DRUX PACK      ";
	std::memcpy(p.data(), head, std::min(sizeof(head) - 1, size));
	return p;
}

// The stand-in BIOS: copies 16 bytes of each slot's ROM (20:8020, 40:8020)
// and SRAM (E0:8000, mirror of slot A's 60:8000; 70:8000) to 7E1100-7E113F.
std::vector<uint8_t> bios()
{
	const std::string body = R"(
	ldx #$0000
@copy:
	lda f:$208020,x
	sta $1100,x
	lda f:$408020,x
	sta $1110,x
	lda f:$e08000,x
	sta $1120,x
	lda f:$708000,x
	sta $1130,x
	inx
	cpx #$0010
	bne @copy
)";
	const asm_outcome out = asm_assemble(ASM_65816, snescart::program(body), 0x8000);
	EXPECT_EQ(out.status, asm_status::ok) << out.message;
	snescart::spec s;
	s.size = 0x40000;
	s.title = "SUFAMI STAND-IN";
	return snescart::make_image(s, out.program);
}

sys_setup st_setup(const std::vector<uint8_t> *a, const std::vector<uint8_t> *b)
{
	sys_setup how;
	how.roms = snescart::roms();
	how.roms["shvc-qh-0.bin"] = bios();
	if (a != nullptr)
		how.media.push_back({ "cart1", "packa.st", text(*a) });
	if (b != nullptr)
		how.media.push_back({ "cart2", "packb.st", text(*b) });
	return how;
}

std::string file_text(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The byte at 8020 of a bank: the pack block mapped there.
uint8_t block_at(uint32_t bank)
{
	return snes_ram[(bank << 16) + 0x8020];
}

TEST(SnesSlots, TheBiosReadsBothSlots)
{
	const std::vector<uint8_t> a = pack(0x40000, 1), b = pack(0x60000, 2);
	sys_setup how = st_setup(&a, &b);
	std::string battery(16, '\0');
	for (size_t i = 0; i < battery.size(); i++)
		battery[i] = char(0xa0 + i);
	how.files["snesst/packa.nv"] = battery;
	sys_machine m("snesst", how);
	ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS));
	const snes_state *state = snes_get_state(m);
	EXPECT_EQ(state->cart[0].map_mode, MODE_ST);
	EXPECT_EQ(state->cart[1].map_mode, MODE_ST);

	const uint8_t *seen = snes_ram + 0x7e1100;
	EXPECT_EQ(std::vector<uint8_t>(seen, seen + 16), std::vector<uint8_t>(16, 0x40)) << "slot A ROM";
	EXPECT_EQ(std::vector<uint8_t>(seen + 16, seen + 32), std::vector<uint8_t>(16, 0x80)) << "slot B ROM";
	EXPECT_EQ(std::string(seen + 32, seen + 48), battery) << "slot A SRAM";
	EXPECT_EQ(std::vector<uint8_t>(seen + 48, seen + 64), std::vector<uint8_t>(16, 0)) << "slot B SRAM, no file";

	// 12 blocks: 40-4B, then 48-4B again at 4C-4F, 40-4F at 50-5F, all at C0-DF too
	for (uint32_t bank = 0x40; bank < 0x60; bank++)
	{
		const uint32_t n = bank - 0x40;
		const uint8_t want = uint8_t(0x80 | (n < 12 ? n : n < 16 ? n - 4 : n < 28 ? n - 16 : n - 20));
		EXPECT_EQ(block_at(bank), want) << std::hex << bank;
		EXPECT_EQ(block_at(bank + 0x80), want) << std::hex << bank + 0x80;
	}
	// the BIOS: block k at banks k, k+8, k+16, k+24 and their mirrors
	EXPECT_EQ(snes_ram[0x18fffc] | snes_ram[0x18fffd] << 8, 0x8000);
	EXPECT_EQ(snes_ram[0x98ffc0], 'S');

	m.exit();
	const std::string saved = file_text(m.path("snesst/packa.nv"));
	ASSERT_EQ(saved.size(), 0x20000u);
	EXPECT_EQ(saved.substr(0, 16), battery);
	EXPECT_EQ(saved.substr(16), std::string(0x20000 - 16, '\0'));
	EXPECT_EQ(file_text(m.path("snesst/packb.nv")).size(), 0x20000u);
}

TEST(SnesSlots, OnlySlotBSavesOnlyItsBattery)
{
	const std::vector<uint8_t> b = pack(0x20000, 2);
	sys_setup how = st_setup(nullptr, &b);
	how.files["snesst/packb.nv"] = std::string(100, '\x5a');   // shorter than 128 KB
	sys_machine m("snesst", how);
	EXPECT_EQ(snes_ram[0x708000 + 99], 0x5a);
	EXPECT_EQ(snes_ram[0x708000 + 100], 0x00);
	EXPECT_EQ(snes_ram[0xf38000 + 0x7fff], 0x00);
	m.exit();
	std::string want(0x20000, '\0');
	want.replace(0, 100, std::string(100, '\x5a'));
	EXPECT_EQ(file_text(m.path("snesst/packb.nv")), want);
	std::FILE *a = std::fopen(m.path("snesst/packa.nv").c_str(), "rb");
	EXPECT_EQ(a, nullptr) << "slot A is empty: no battery file";
	if (a != nullptr)
		std::fclose(a);
}

// Loads the image in the slot of the system; the standard output and the
// error of a refused load.
struct load_result
{
	bool loaded = false;
	std::string out, error, log;
	std::unique_ptr<sys_machine> m;
};

load_result load(const char *system, const char *slot, const std::vector<uint8_t> &image)
{
	load_result r;
	sys_setup how;
	how.roms = snescart::roms();
	how.roms["shvc-qh-0.bin"] = bios();
	how.media.push_back({ slot, "image.bin", text(image) });
	testing::internal::CaptureStdout();
	try
	{
		r.m.reset(new sys_machine(system, how));
		r.loaded = true;
		r.log = r.m->log();
	}
	catch (const emu_fatalerror &e)
	{
		r.error = e.text();
	}
	r.out = testing::internal::GetCapturedStdout();
	return r;
}

TEST(SnesSlots, RefusedImagesPrintTheirTwoLines)
{
	std::vector<uint8_t> bios_image(0x40000, 0);
	std::memcpy(bios_image.data(), "BANDAI SFC-ADX\0\0SFC-ADX BACKUP", 30);
	snescart::spec plain;
	const std::vector<uint8_t> game = snescart::make_image(plain, asm_program{});
	std::vector<uint8_t> flash = game;
	flash[0x7fc0 + 19] = 0x41;
	flash[0x7fc0 + 20] = 0x00;
	flash[0x7fd5] = 0x80;
	const char *not_pack = "This is not a Sufami Turbo data pack.\n"
	                       "This image cannot be loaded in snesst (Use snes or snespal drivers, instead).\n";
	struct row
	{
		const char *what, *system, *slot;
		std::vector<uint8_t> image;
		const char *lines;
	};
	const row rows[] = {
		{ "the BIOS in slot A", "snesst", "cart1", bios_image,
		  "This is the Sufami Turbo BIOS and not a Sufami Turbo data pack.\nThis image cannot be loaded in snesst.\n" },
		{ "a SNES cart in slot B", "snesst", "cart2", game, not_pack },
		{ "a pack cut inside its header", "snesst", "cart1", pack(20, 1), not_pack },
		{ "an empty pack", "snesst", "cart2", {}, not_pack },
		{ "a SNES cart as the BS-X base", "snesbsx", "cart1", game,
		  "This is not a BS-X compatible cart.\nThis image cannot be loaded in the first cartslot of snesbsx.\n" },
		{ "title byte 19 0x41 as a flash cart", "snesbsx", "cart2", flash,
		  "This is not a BS-X flash cart.\nThis image cannot be loaded in the second cartslot of snesbsx.\n" },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		const load_result got = load(r.system, r.slot, r.image);
		EXPECT_FALSE(got.loaded);
		EXPECT_NE(got.out.find(r.lines), std::string::npos) << got.out;
		EXPECT_NE(got.error.find(std::string(r.lines).substr(0, std::string(r.lines).find('\n'))), std::string::npos)
		    << got.error;
	}
}

// Images past their 0x600000-byte regions are cut there with a line in the
// log; a pack that is not a whole number of blocks maps its whole blocks.
TEST(SnesSlots, LargeAndPartialImages)
{
	snescart::spec base_spec;
	base_spec.size = 0x80000;
	base_spec.title = "Satellaview BS-X";
	base_spec.game = "Z1AJ";
	const std::vector<uint8_t> base = snescart::make_image(base_spec, asm_program{});
	std::vector<uint8_t> big_base = base;
	big_base.resize(0x610000, 0x33);
	snescart::spec flash_spec;
	flash_spec.map_byte = 0x80;
	std::vector<uint8_t> flash = snescart::make_image(flash_spec, asm_program{});
	flash[0x7fc0 + 19] = flash[0x7fc0 + 20] = 0x00;
	std::vector<uint8_t> big_flash = flash;
	big_flash.resize(0x610000, 0x44);
	std::vector<uint8_t> partial = pack(0x9000, 1);
	std::fill(partial.begin() + 0x8000, partial.end(), 0x77);

	struct row
	{
		const char *what, *system, *slot, *region;
		std::vector<uint8_t> image;
		bool cut;
	};
	const row rows[] = {
		{ "a pack past slot_a", "snesst", "cart1", "slot_a", pack(0x610000, 1), true },
		{ "a pack of one block and a piece", "snesst", "cart1", "slot_a", partial, false },
		{ "a base cart", "snesbsx", "cart1", "cart", base, false },
		{ "a base cart past cart", "snesbsx", "cart1", "cart", big_base, true },
		{ "a flash cart", "snesbsx", "cart2", "flash", flash, false },
		{ "a flash cart past flash", "snesbsx", "cart2", "flash", big_flash, true },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		const load_result got = load(r.system, r.slot, r.image);
		ASSERT_TRUE(got.loaded) << got.out << got.error;
		const std::string line = std::string("larger than the 0x600000-byte ") + r.region + " region";
		EXPECT_EQ(got.log.find(line) != std::string::npos, r.cut) << got.log;
		const uint8_t *region = memory_region_base(*got.m, r.region);
		const size_t n = std::min<size_t>(r.image.size(), 0x600000);
		EXPECT_TRUE(std::equal(region, region + n, r.image.begin())) << "the region holds the image";
		const snes_state *state = snes_get_state(*got.m);
		if (std::string(r.slot) == "cart2" && std::string(r.system) == "snesbsx")
		{
			EXPECT_EQ(state->cart[1].map_mode, MODE_BSX);
			EXPECT_EQ(got.out.find("blocks"), std::string::npos) << "nothing mapped for the flash";
		}
	}
	{
		// the piece past the block is in the region but mapped nowhere
		const load_result p = load("snesst", "cart1", partial);
		ASSERT_TRUE(p.loaded);
		for (uint32_t bank = 0x20; bank < 0x40; bank++)
			EXPECT_EQ(block_at(bank), 0x40) << std::hex << bank;
	}
	// the base cart: 16 blocks at 00-0F and 80-8F, mirrored to 64
	const load_result b = load("snesbsx", "cart1", base);
	ASSERT_TRUE(b.loaded);
	EXPECT_EQ(snes_get_state(*b.m)->cart[0].map_mode, MODE_BSX);
	EXPECT_NE(b.out.find("size 00080000\nblocks 16\n"), std::string::npos) << b.out;
	EXPECT_EQ(snes_ram[0x0f8000], 15);
	EXPECT_EQ(snes_ram[0xbf8000], 15);
	EXPECT_EQ(snes_ram[0x3e8000], 14);
}

} // anonymous namespace
