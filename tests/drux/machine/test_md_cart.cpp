// The Mega Drive cartridge loader and bank registers on a region of the
// test's own: file layouts, bad files, cartridge kinds, the header's SRAM
// description and the Realtec, l3alt and ssf2 registers. The machine side
// (SRAM at reset, the enable register, the battery file) runs on the genesis
// record in tests/drux/drivers/test_megadriv_io.cpp.
#include "drux/machine/md_cart.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

// A literal's bytes, NULs included.
#define LIT(s) std::string(s, sizeof(s) - 1)

// A cartridge image as the 68000 sees it: a "SEGA" header and a pattern
// that differs in every byte pair and every 8 KB block.
bytes cartridge(uint32_t length)
{
	bytes c(length);
	for (uint32_t i = 0; i < length; i++)
		c[i] = uint8_t(i * 7 + (i >> 8) + (i >> 13) * 31);
	if (length >= 0x110)
		std::memcpy(c.data() + 0x100, "SEGA MEGA DRIVE ", 16);
	return c;
}

bytes smd_file(const bytes &c)
{
	bytes f(512, 0);
	for (uint32_t block = 0; block < c.size(); block += 0x4000)
	{
		bytes b(0x4000, 0);
		for (uint32_t i = 0; i < 0x2000 && block + 2 * i + 1 < c.size(); i++)
		{
			b[i] = c[block + 2 * i + 1];
			b[0x2000 + i] = c[block + 2 * i];
		}
		f.insert(f.end(), b.begin(), b.end());
	}
	return f;
}

bytes split_file(const bytes &c)
{
	const size_t half = c.size() / 2;
	bytes f(c.size());
	for (size_t k = 0; k < half; k++)
	{
		f[k] = c[2 * k + 1];
		f[half + k] = c[2 * k];
	}
	return f;
}

bytes head(bytes b, size_t n)
{
	b.resize(n);
	return b;
}

class md_cart_test : public testing::Test
{
protected:
	void SetUp() override
	{
		md_cart_clear();
		region.assign(MD_CART_REGION_SIZE, 0xFF);
		cart = md_cart_get_state();
		cart->rom = region.data();
	}
	void TearDown() override { md_cart_clear(); }

	// The raw file in the load area, converted; then the kind and SRAM.
	bool load(const bytes &file)
	{
		if (!file.empty())
			std::memcpy(region.data() + MD_CART_LOAD_AREA, file.data(), file.size());
		if (!megadrive_cart_convert(cart, uint32_t(file.size())))
			return false;
		cart->kind = megadrive_cart_detect_kind(cart);
		megadrive_cart_detect_sram(cart);
		return true;
	}

	// The byte the 68000 reads at a.
	uint8_t at(uint32_t a) const { return region[a ^ 1]; }
	bytes span(uint32_t a, uint32_t n) const
	{
		bytes b(n);
		for (uint32_t i = 0; i < n; i++)
			b[i] = at(a + i);
		return b;
	}
	bool shows(uint32_t a, const bytes &c, uint32_t from, uint32_t n) const
	{
		return span(a, n) == bytes(c.begin() + from, c.begin() + from + n);
	}

	std::vector<uint8_t> region;
	md_cart_state *cart = nullptr;
};

TEST_F(md_cart_test, plain_smd_and_split_files_load_to_the_same_bytes)
{
	const bytes c = cartridge(0x10000);
	const struct
	{
		const char *layout;
		bytes file;
	} files[] = { { "plain", c }, { "smd", smd_file(c) }, { "split", split_file(c) } };
	for (const auto &f : files)
	{
		SCOPED_TRACE(f.layout);
		SetUp();
		ASSERT_TRUE(load(f.file));
		EXPECT_EQ(cart->rom_length, 0x10000);
		EXPECT_TRUE(shows(0, c, 0, 0x10000));
		EXPECT_TRUE(shows(MD_CART_PRISTINE, c, 0, 0x10000));
		EXPECT_EQ(cart->kind, MD_CART_PLAIN);
	}
}

// A short file's layout is decided by its own bytes, never by what the load
// area held after its end from the image before it.
TEST_F(md_cart_test, bytes_past_a_short_file_do_not_choose_its_layout)
{
	const bytes c = cartridge(0x10000);
	for (const bytes &before : { smd_file(c), split_file(c) })
	{
		SetUp();
		ASSERT_TRUE(load(before));
		const bytes small = cartridge(0x60);
		ASSERT_TRUE(load(small));
		EXPECT_EQ(cart->rom_length, 0x60);
		EXPECT_TRUE(shows(0, small, 0, 0x60));
	}
}

TEST_F(md_cart_test, bad_files_fail_or_load_within_their_bytes)
{
	bytes smd_sig(0x20B, 0);   // the SMD mark at 0x207 in a file barely past its header
	std::memcpy(smd_sig.data() + 0x207, "\x1C\x0A\xB8\x0A", 4);
	bytes bad_header = cartridge(0x400);   // "RA" with start 0xFFFFFFFF and end 0x80000000
	std::memcpy(bad_header.data() + 0x1B0, "RA\xF8\x20\xFF\xFF\xFF\xFF\x80\x00\x00\x00", 12);
	const struct
	{
		const char *name;
		bytes file;
		bool loads;
		int32_t rom_length;
	} cases[] = {
		{ "empty", bytes(), false, -1 },
		{ "one byte", bytes(1, 0x4E), true, 1 },
		{ "odd length", cartridge(0x201), true, 0x201 },
		{ "over 0x600000 bytes", bytes(MD_CART_MAX_FILE + 1, 0), false, -1 },
		{ "over the 5 MB of cartridge data", bytes(MD_CART_PRISTINE_SIZE + 2, 0), false, -1 },
		{ "SMD mark, 11 data bytes", smd_sig, true, 0xB },
		{ "SMD file cut inside a block", head(smd_file(cartridge(0x8000)), 0x3000), true, 0x2E00 },
		{ "split halves, odd length", head(split_file(cartridge(0x1000)), 0xFFF), true, 0xFFF },
		{ "damaged SRAM header", bad_header, true, 0x400 },
	};
	for (const auto &t : cases)
	{
		SCOPED_TRACE(t.name);
		SetUp();
		EXPECT_EQ(load(t.file), t.loads);
		EXPECT_EQ(cart->rom_length, t.rom_length);
	}
	// the damaged header still gives a bounded SRAM inside the cartridge space
	SetUp();
	ASSERT_TRUE(load(bad_header));
	EXPECT_EQ(uint32_t(cart->sram_end) + 1 - uint32_t(cart->sram_start), 0x10002u);
	EXPECT_EQ(cart->cart_sram, region.data() + (uint32_t(cart->sram_start) & 0x3FFFFF));
}

TEST_F(md_cart_test, kind_from_length_and_marks_last_match_wins)
{
	const struct
	{
		const char *name;
		uint32_t length;
		std::vector<std::pair<uint32_t, std::string>> marks;
		int kind;
	} cases[] = {
		{ "plain 4 MB", 0x400000, {}, MD_CART_PLAIN },
		{ "radica, second offset", 0x400000, { { 0x3F031C, LIT("\x4E\xD0\x30\x39\x00\xA1") } }, MD_CART_RADICA },
		{ "4 MB multi-game over radica", 0x400000,
		  { { 0x3C031C, LIT("\x4E\xD0\x30\x39\x00\xA1") }, { 0x1E700, LIT("\x13\xC0\x00\xA1\x30\x38") } }, MD_CART_MULTI_4MB },
		{ "l3alt 3 MB", 0x300000, { { 0x220, "\x48\xE7\xFF\xFE\x52\x79" } }, MD_CART_L3ALT_3MB },
		{ "kaiju after l3alt", 0x200000,
		  { { 0x220, "\x48\xE7\xFF\xFE\x52\x79" }, { 0x674E, LIT("\x19\x7C\x00\x01\x00\x00") } },
		  MD_CART_KAIJU },
		{ "l3alt mark on a 1 MB image", 0x100000, { { 0x220, "\x48\xE7\xFF\xFE\x52\x79" } }, MD_CART_PLAIN },
		{ "realtec", 0x80000, { { 0x7E100, "SEGA" } }, MD_CART_REALTEC },
		{ "ssf2", 0x500000, { { 0x120, "SUPER STREET FIGHTER2 " } }, MD_CART_SSF2 },
	};
	for (const auto &t : cases)
	{
		SCOPED_TRACE(t.name);
		SetUp();
		bytes c = cartridge(t.length);
		for (const auto &m : t.marks)
			std::memcpy(c.data() + m.first, m.second.data(), m.second.size());
		ASSERT_TRUE(load(c));
		EXPECT_EQ(cart->kind, t.kind);
	}
}

TEST_F(md_cart_test, header_sram_description)
{
	const struct
	{
		const char *name;
		const char *header;   // 12 bytes at 0x1B0, or null
		int32_t start, end;
		bool eeprom, detected;
	} cases[] = {
		{ "no header", nullptr, 0x200000, 0x20FFFF, false, false },
		{ "serial EEPROM", "RA\xE8\x40\x00\x20\x00\x01\x00\x20\x00\x01", 0x200000, 0x200001, true, false },
		{ "end below start", "RA\xF8\x20\x00\x20\x00\x01\x00\x1F\x00\x00", 0x200000, 0x210001, false, true },
		{ "odd start, even end", "RA\xF8\x20\x00\x20\x00\x01\x00\x20\x3F\xFE", 0x200000, 0x203FFF, false, true },
		{ "longer than 64 KB", "RA\xF8\x20\x00\x20\x00\x00\x00\x40\x00\x00", 0x200000, 0x20FFFF, false, true },
	};
	for (const auto &t : cases)
	{
		SCOPED_TRACE(t.name);
		SetUp();
		bytes c = cartridge(0x100000);
		std::memset(c.data() + 0x1B0, ' ', 12);
		if (t.header)
			std::memcpy(c.data() + 0x1B0, t.header, 12);
		ASSERT_TRUE(load(c));
		EXPECT_EQ(cart->sram_start, t.start);
		EXPECT_EQ(cart->sram_end, t.end);
		EXPECT_EQ(cart->serial_eeprom, t.eeprom);
		EXPECT_EQ(megadrive_cart_detect_sram(cart), t.detected);
	}
	// the EEPROM's erased word at its address reads 0xFF00
	SetUp();
	bytes c = cartridge(0x300000);
	std::memcpy(c.data() + 0x1B0, "RA\xE8\x40\x00\x20\x00\x01\x00\x20\x00\x01", 12);
	c[0x200000] = c[0x200001] = 0xFF;
	ASSERT_TRUE(load(c));
	EXPECT_EQ(span(0x200000, 2), (bytes{ 0xFF, 0x00 }));
}

// A 512 KB Realtec image whose 128 KB banks are told apart by their bytes.
TEST_F(md_cart_test, realtec_registers_copy_banks_wrapping_within_the_image)
{
	bytes c = cartridge(0x80000);
	std::memcpy(c.data() + 0x7E100, "SEGA", 4);
	ASSERT_TRUE(load(c));
	ASSERT_EQ(cart->kind, MD_CART_REALTEC);
	megadrive_cart_layout();
	for (uint32_t a = 0; a < 0x400000; a += 0x2000)
		ASSERT_TRUE(shows(a, c, 0x7E000, 0x2000)) << std::hex << a;

	realtec_402000_w(nullptr, 0, 0x0100, 0xFFFF);   // size 1
	realtec_404000_w(nullptr, 0, 0x0300, 0xFFFF);   // bank 3
	EXPECT_TRUE(shows(0x00000, c, 0x60000, 0x20000));
	EXPECT_TRUE(shows(0x20000, c, 0x60000, 0x20000));
	EXPECT_TRUE(shows(0x40000, c, 0x7E000, 0x2000));

	// two banks from bank 3: the second is bank 0 again, not bytes past the image
	realtec_402000_w(nullptr, 0, 0x0200, 0xFFFF);
	realtec_404000_w(nullptr, 0, 0x0300, 0xFFFF);
	EXPECT_TRUE(shows(0x00000, c, 0x60000, 0x20000));
	EXPECT_TRUE(shows(0x20000, c, 0x00000, 0x20000));
	EXPECT_TRUE(shows(0x40000, c, 0x60000, 0x20000));
	EXPECT_TRUE(shows(0x60000, c, 0x00000, 0x20000));

	// the largest size and address stay inside the image and the cartridge space
	realtec_402000_w(nullptr, 0, 0x1F00, 0xFFFF);
	realtec_400000_w(nullptr, 0, 0x0E00, 0xFFFF);
	realtec_404000_w(nullptr, 0, 0x0300, 0xFFFF);
	EXPECT_TRUE(shows(0x00000, c, 0x60000, 0x20000));
	EXPECT_TRUE(shows(0x3C0000, c, 0x20000, 0x20000));
	EXPECT_TRUE(shows(0x3E0000, c, 0x60000, 0x20000));
	EXPECT_TRUE(shows(MD_CART_BANK_AREA, c, 0, 0x80000));
}

TEST_F(md_cart_test, l3alt_pages_wrap_within_the_image)
{
	bytes c = cartridge(0x200000);
	std::memcpy(c.data() + 0x18C6, LIT("\x0C\x01\x00\x30\x66\xE4").data(), 6);
	ASSERT_TRUE(load(c));
	ASSERT_EQ(cart->kind, MD_CART_L3ALT);
	megadrive_cart_layout();
	EXPECT_TRUE(shows(0x200000, c, 0, 0x200000));

	g_l3alt_bank_w(nullptr, 0, 5, 0xFFFF);
	EXPECT_TRUE(shows(0, c, 5 * 0x8000, 0x8000));
	g_l3alt_bank_w(nullptr, 8, 64 + 7, 0xFFFF);   // 64 pages in 2 MB
	EXPECT_TRUE(shows(0, c, 7 * 0x8000, 0x8000));
	g_l3alt_bank_w(nullptr, 0, 0xFFFF, 0xFFFF);
	EXPECT_TRUE(shows(0, c, 63 * 0x8000, 0x8000));

	testing::internal::CaptureStdout();
	g_l3alt_bank_w(nullptr, 1, 3, 0xFFFF);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "unk bank w\n");
	EXPECT_TRUE(shows(0, c, 63 * 0x8000, 0x8000));
}

TEST_F(md_cart_test, ssf2_ignores_a_repeated_write_only)
{
	bytes c = cartridge(0x500000);
	std::memcpy(c.data() + 0x120, "SUPER STREET FIGHTER2 ", 22);
	ASSERT_TRUE(load(c));
	ASSERT_EQ(cart->kind, MD_CART_SSF2);
	megadrive_cart_layout();
	EXPECT_TRUE(shows(0x800000, c, 0x400000, 0x100000));

	genesis_ssf2_bank_w(nullptr, 1, 8, 0xFFFF);
	EXPECT_TRUE(shows(0x80000, c, 0x400000, 0x80000));
	region[0x80000] ^= 0xFF;
	genesis_ssf2_bank_w(nullptr, 1, 8, 0xFFFF);   // same offset and value: ignored
	EXPECT_FALSE(shows(0x80000, c, 0x400000, 0x80000));
	genesis_ssf2_bank_w(nullptr, 2, 8, 0xFFFF);   // another offset: carried out
	EXPECT_TRUE(shows(0x100000, c, 0x400000, 0x80000));
	genesis_ssf2_bank_w(nullptr, 1, 8, 0xFFFF);
	EXPECT_TRUE(shows(0x80000, c, 0x400000, 0x80000));
	genesis_ssf2_bank_w(nullptr, 1, 9, 0xFFFF);
	EXPECT_TRUE(shows(0x80000, c, 0x480000, 0x80000));
}

// The other kinds' registers after the reset layout: what lands at the
// target, as image offsets.
TEST_F(md_cart_test, bank_registers_copy_from_the_bank_area)
{
	const struct
	{
		const char *name;
		uint32_t length;
		int kind;
		std::function<void()> write;
		std::vector<std::array<uint32_t, 3>> shows;   // address, image offset, bytes
	} cases[] = {
		{ "kaiju 5", 0x200000, MD_CART_KAIJU, [] { g_kaiju_bank_w(nullptr, 0, 0x85, 0xFFFF); },
		  { { 0, 0x28000, 0x8000 }, { 0x8000, 0x8000, 0x8000 } } },
		{ "chifi3 0xD300", 0x200000, MD_CART_CHIFI3, [] { g_chifi3_bank_w(nullptr, 0, 0xD300, 0xFFFF); },
		  { { 0, 0x30000, 0x10000 }, { 0xF0000, 0x30000, 0x10000 }, { 0x100000, 0x100000, 0x100 } } },
		{ "chifi3 0", 0x200000, MD_CART_CHIFI3,
		  [] {
			  g_chifi3_bank_w(nullptr, 0, 0xF100, 0xFFFF);
			  g_chifi3_bank_w(nullptr, 0, 0, 0xFFFF);
		  },
		  { { 0, 0, 0x100000 } } },
		{ "multi-game 2 MB, game 3", 0x200000, MD_CART_MULTI_2MB, [] { s19in1_bank(nullptr, 3, 0, 0xFFFF); },
		  { { 0, 0x60000, 0x80000 }, { 0x80000, 0x80000, 0x100 } } },
		{ "radica 0x41", 0x400000, MD_CART_RADICA, [] { (void)radica_bank_select(nullptr, 0x41, 0xFFFF); },
		  { { 0, 0x10000, 0x3F0000 }, { 0x3F0000, 0, 0x10000 } } },
	};
	for (const auto &t : cases)
	{
		SCOPED_TRACE(t.name);
		SetUp();
		const bytes c = cartridge(t.length);
		ASSERT_TRUE(load(c));
		cart->kind = t.kind;
		megadrive_cart_layout();
		t.write();
		for (const auto &s : t.shows)
			EXPECT_TRUE(shows(s[0], c, s[1], s[2])) << std::hex << s[0];
	}
}

} // namespace
