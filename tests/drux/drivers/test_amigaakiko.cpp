// The CD32's Akiko on the booted machine: the identification, the
// chunky-to-planar converter, CD commands through the rings in chip RAM,
// sector DMA with subcode, and the EEPROM on its I2C lines kept in the
// NVRAM file.
#include "systest.h"
#include "amigarom.h"
#include "cdimage.h"

#include "drux/drivers/amiga.h"
#include "emu/machine/generic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

const offs_t kAkiko = 0xb80000;

uint32_t akiko_r(sys_machine &m, int reg) { return memory_read_dword_32be(m.program(), kAkiko + 4 * reg); }
void akiko_w(sys_machine &m, int reg, uint32_t data) { memory_write_dword_32be(m.program(), kAkiko + 4 * reg, data); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_32be(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_32be(m.program(), a, d); }

// The CD32's 1 MB ROM with the start and an idle program at F80000.
sys_setup cd32_setup()
{
	sys_setup how;
	std::vector<uint8_t> image = amiga_rom_image("1:\tbra.s 1b\n", 0xf80000, 0x80000);
	EXPECT_FALSE(image.empty());
	image.resize(0x100000, 0xff);
	how.roms = { { "391640-03.u6a", image } };
	return how;
}

// A raw data track of 8 frames (byte k of frame f is f + k) with subcode
// (byte k of frame f's subcode is 0x80 + f + k) and an audio track.
std::string cd32_disc(const temp_dir &dir)
{
	write_cd_image(dir / "disc.chd", { { "MODE1_RAW", 8, true }, { "AUDIO", 75, false } }, [](uint32_t lba, uint8_t *frame) {
		for (uint32_t k = 0; k < CD_MAX_SECTOR_DATA; k++)
			frame[k] = uint8_t(lba + k);
		for (uint32_t k = 0; k < CD_MAX_SUBCODE_DATA; k++)
			frame[CD_MAX_SECTOR_DATA + k] = uint8_t(0x80 + lba + k);
	});
	return dir.read("disc.chd");
}

TEST(Cd32Akiko, IdentifiesItselfAndConvertsChunkyToPlanar)
{
	sys_machine m("cd32", cd32_setup());
	m.run_frames(2);
	EXPECT_EQ(peek(m, kAmigaStatus), 0x80) << m.log();
	EXPECT_EQ(akiko_r(m, 0), 0xcafeu);

	// 32 chunky pixels of 8 bits, four to a long, the first in the top byte
	uint8_t pixels[32];
	for (int j = 0; j < 32; j++)
		pixels[j] = uint8_t(j * 37 + 11);
	for (int l = 0; l < 8; l++)
		akiko_w(m, 14, uint32_t(pixels[4 * l]) << 24 | pixels[4 * l + 1] << 16 | pixels[4 * l + 2] << 8 | pixels[4 * l + 3]);
	for (int p = 0; p < 8; p++)
	{
		uint32_t plane = 0;   // bit p of each pixel, the first pixel in bit 31
		for (int j = 0; j < 32; j++)
			plane |= uint32_t((pixels[j] >> p) & 1) << (31 - j);
		EXPECT_EQ(akiko_r(m, 14), plane) << "plane " << p;
	}
}

struct cd32_with_disc
{
	temp_dir dir;
	std::unique_ptr<sys_machine> m;
	cd32_with_disc()
	{
		sys_setup how = cd32_setup();
		how.media = { { "cdrom", "disc.chd", cd32_disc(dir) } };
		m = std::make_unique<sys_machine>("cd32", how);
		m->run_frames(2);
	}
};

const offs_t kRing = 0x20000, kDma = 0x40000;

// Puts the bytes in the command ring from index at and moves the write index past them.
uint8_t queue(sys_machine &m, uint8_t at, const std::vector<uint8_t> &bytes)
{
	for (uint8_t b : bytes)
		poke(m, kRing + 0x200 + at++, b);
	akiko_w(m, 7, uint32_t(at) << 16);
	return at;
}

std::vector<uint8_t> response(sys_machine &m, uint8_t at, int n)
{
	std::vector<uint8_t> out;
	for (int i = 0; i < n; i++)
		out.push_back(peek(m, kRing + uint8_t(at + i)));
	return out;
}

TEST(Cd32Akiko, CommandsInTheRingAndSectorDmaWithSubcode)
{
	cd32_with_disc run;
	sys_machine &m = *run.m;
	amiga_state *state = amiga_get_state(m);
	akiko_w(m, 5, kRing);
	akiko_w(m, 2, 0x10000000);   // mask: the response interrupt

	uint8_t w = queue(m, 0, { 0x07, 0x00 });   // drive information
	std::vector<uint8_t> r = response(m, 0, 21);
	EXPECT_EQ(r[0], 0x07);
	EXPECT_EQ(r[1], 0x01) << "a disc with a TOC";
	uint8_t sum = 0;
	for (int i = 0; i < 20; i++)
		sum = uint8_t(sum + r[i]);
	EXPECT_EQ(r[20], uint8_t(255 - sum)) << "checksum";
	EXPECT_EQ(akiko_r(m, 1) & 0x10000000, 0x10000000u);
	EXPECT_EQ(state->custom_regs[REG_INTREQ] & INTENA_PORTS, INTENA_PORTS);
	EXPECT_EQ(akiko_r(m, 6), uint32_t(2) << 16 | 21 << 8);

	// a data read of frames 0-4 at single speed
	akiko_w(m, 1, 0);
	w = queue(m, w, { 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x80, 0x00, 0, 0, 0, 0 });
	EXPECT_EQ(response(m, 21, 3), (std::vector<uint8_t>{ 0x04, 0x02, uint8_t(255 - 6) }));

	akiko_w(m, 4, kDma);
	akiko_w(m, 8, 0x000f0000);   // slots 0-3
	akiko_w(m, 2, 0x04000000);   // the DMA's end
	akiko_w(m, 9, 0x04000000);
	m.run_for(attotime_in_hz(1000));
	EXPECT_EQ(akiko_r(m, 1) & 0x04000000, 0x04000000u) << m.log();
	EXPECT_EQ(akiko_r(m, 8), 0x000f0000u) << "completed slots";
	for (uint32_t slot = 0; slot < 4; slot++)
	{
		for (uint32_t k = 0; k < CD_MAX_SECTOR_DATA; k += 293)
			ASSERT_EQ(peek(m, kDma + 4096 * slot + k), uint8_t(slot + k)) << "slot " << slot << " byte " << k;
		ASSERT_EQ(peek(m, kDma + 4096 * slot + CD_MAX_SECTOR_DATA + 5), uint8_t(0x80 + slot + 5)) << "subcode";
	}

	// command 6 is answered once and takes one ring byte
	akiko_w(m, 2, 0);
	akiko_w(m, 1, 0);
	const uint8_t before = uint8_t(akiko_r(m, 6) >> 8);
	w = queue(m, w, { 0x06 });
	const uint32_t regs = akiko_r(m, 6);
	EXPECT_EQ((regs >> 16) & 0xff, w) << "read index past it";
	EXPECT_EQ(uint8_t((regs >> 8) - before), 16) << "one response of 16 bytes";
	EXPECT_EQ(response(m, before, 2), (std::vector<uint8_t>{ 0x06, 0x80 })) << "no audio playing";
	akiko_w(m, 1, 0);
	EXPECT_EQ((akiko_r(m, 6) >> 8) & 0xff, uint8_t(before + 16)) << "not answered again";
}

// The I2C master on register 12: SCL and SDA with both driven, or SDA released.
struct i2c_master
{
	sys_machine &m;
	int scl = 1, sda = 1, sda_out = 1;
	void lines(int c, int d, int out = 1)
	{
		scl = c, sda = d, sda_out = out;
		akiko_w(m, 12, uint32_t(c) << 31 | uint32_t(d) << 30 | 0x8000 | uint32_t(out) << 14);
	}
	void start() { lines(1, 1); lines(1, 0); lines(0, 0); }
	void stop() { lines(0, 0); lines(1, 0); lines(1, 1); }
	int bit_in()
	{
		lines(0, 1, 0);
		lines(1, 1, 0);
		const int b = (akiko_r(m, 12) >> 30) & 1;
		lines(0, 1, 0);
		return b;
	}
	bool byte_out(uint8_t v)
	{
		for (int i = 7; i >= 0; i--)
		{
			lines(0, (v >> i) & 1);
			lines(1, (v >> i) & 1);
			lines(0, (v >> i) & 1);
		}
		return bit_in() == 0;   // acknowledged
	}
	uint8_t byte_in(bool ack)
	{
		uint8_t v = 0;
		for (int i = 0; i < 8; i++)
			v = uint8_t(v << 1 | bit_in());
		lines(0, ack ? 0 : 1);
		lines(1, ack ? 0 : 1);
		lines(0, ack ? 0 : 1);
		return v;
	}
};

uint8_t eeprom_byte(uint32_t a) { return uint8_t(a * 7 + (a >> 8)); }

TEST(Cd32Akiko, TheEepromWrittenOverI2cIsInTheNvramFileAndReadBack)
{
	std::string nv;
	{
		sys_machine m("cd32", cd32_setup());
		m.run_frames(1);
		i2c_master bus{ m };
		for (uint32_t page = 0; page < 1024; page += 16)
		{
			bus.start();
			ASSERT_TRUE(bus.byte_out(uint8_t(0xa0 | ((page >> 8) & 3) << 1))) << page;
			ASSERT_TRUE(bus.byte_out(uint8_t(page)));
			for (uint32_t a = page; a < page + 16; a++)
				bus.byte_out(eeprom_byte(a));
			bus.stop();
		}
		nvram_save(m);   // what the run loop does at exit
		std::ifstream in(m.path("cd32.nv"), std::ios::binary);
		nv.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	ASSERT_EQ(nv.size(), 1024u);
	for (uint32_t a = 0; a < 1024; a++)
		ASSERT_EQ(uint8_t(nv[a]), eeprom_byte(a)) << a;

	sys_setup how = cd32_setup();
	how.files = { { "cd32.nv", nv } };
	how.before = [](test_machine &tm) { nvram_load(tm); };   // as the run loop does before the reset
	sys_machine m("cd32", how);
	m.run_frames(1);
	i2c_master bus{ m };
	bus.start();
	ASSERT_TRUE(bus.byte_out(0xa6));   // block 3
	ASSERT_TRUE(bus.byte_out(0xf0));
	bus.start();
	ASSERT_TRUE(bus.byte_out(0xa7));
	for (uint32_t a = 0x3f0; a < 0x400; a++)
		EXPECT_EQ(bus.byte_in(a != 0x3ff), eeprom_byte(a)) << a;
	bus.stop();
}

TEST(Cd32Akiko, NvramFilesOfTheWrongSize)
{
	struct { size_t size; const char *says; } rows[] = {
		{ 0, "holds 0 bytes" }, { 100, "holds 100 bytes" }, { 4096, "holds 4096 bytes" },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.size);
		sys_setup how = cd32_setup();
		how.files = { { "cd32.nv", std::string(row.size, '\x42') } };
		how.before = [](test_machine &tm) { nvram_load(tm); };
		sys_machine m("cd32", how);
		m.run_frames(1);
		EXPECT_NE(m.log().find(row.says), std::string::npos) << m.log();
		EXPECT_EQ(peek(m, kAmigaStatus), 0x80);
	}
}

} // namespace
