// The AES cartridges (multicarts and software-list entries of ours), the
// memory card, the save RAM with its NVRAM file, the input ports and the
// bad media the slot refuses.
#include "neogeorom.h"
#include "softlisttest.h"
#include "systest.h"

#include "drux/drivers/ng_aes.h"
#include "emu/machine/generic.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

namespace {

uint16_t peek16(sys_machine &m, uint32_t a) { return memory_read_word_16be(m.program(), a); }
void poke8(sys_machine &m, uint32_t a, uint8_t d) { memory_write_byte_16be(m.program(), a, d); }
void poke16(sys_machine &m, uint32_t a, uint16_t d) { memory_write_word_16be(m.program(), a, d); }
neogeo_state *state(sys_machine &m) { return neogeo_get_state(m); }

const char kSpin[] = "1:\tbra.s 1b\n";
const char kIdleSound[] = "\torg 0\n\tdi\nidle:\tjr idle\n";

std::vector<uint8_t> filled(size_t length, uint8_t value) { return std::vector<uint8_t>(length, value); }

std::vector<uint8_t> pattern(size_t length, uint8_t seed)
{
	std::vector<uint8_t> bytes(length);
	for (size_t i = 0; i < length; i++)
		bytes[i] = uint8_t(seed + i * 5 + (i >> 9));
	return bytes;
}

std::string text(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

sys_setup cart_setup(std::map<std::string, std::vector<uint8_t>> resources, const std::string &body = kSpin)
{
	sys_setup how;
	how.roms = neogeo_rom_files(body);
	if (resources.find("m1") == resources.end())
		resources["m1"] = neogeo_z80(kIdleSound);
	how.media.push_back({ "cart", "cart.rpk", text(neogeo_multicart(resources)) });
	return how;
}

const uint8_t *region(sys_machine &m, const char *tag) { return memory_region_base(m, tag); }

/* ----- multicarts ----- */

TEST(neogeo_cart, ProgramPiecesFollowOneAnother)
{
	{
		const std::vector<uint8_t> p1 = pattern(0x100000, 1), p2 = pattern(0x100000, 2);
		sys_machine m("aes", cart_setup({ { "p1", p1 }, { "p2", p2 } }));
		EXPECT_EQ(std::vector<uint8_t>(region(m, "maincpu"), region(m, "maincpu") + 0x100000), p1);
		EXPECT_EQ(std::vector<uint8_t>(region(m, "maincpu") + 0x100000, region(m, "maincpu") + 0x200000), p2);
	}
	{
		const std::vector<uint8_t> p2 = pattern(0x1000, 9);
		sys_machine m("aes", cart_setup({ { "p2", p2 } }));
		EXPECT_EQ(region(m, "maincpu")[0], p2[0]) << "a missing p1 takes no room";
		EXPECT_EQ(region(m, "maincpu")[0xfff], p2[0xfff]);
		EXPECT_EQ(region(m, "maincpu")[0x1000], 0xff);
	}
}

// m1 goes to 0 and again to 0x10000; the fixed area shows its first 32 KB
// and window banks show it from bank x window size.
TEST(neogeo_cart, SoundProgramTwiceInTheAudioRegion)
{
	std::vector<uint8_t> m1 = pattern(0x20000, 4);
	const std::vector<uint8_t> code = neogeo_z80(kIdleSound);
	std::copy(code.begin(), code.end(), m1.begin());
	sys_machine m("aes", cart_setup({ { "m1", m1 } }));
	const uint8_t *audio = region(m, "audiocpu");
	EXPECT_EQ(audio[0x0fff0], m1[0x0fff0]);
	EXPECT_EQ(audio[0x10000], m1[0]) << "the second copy overwrites the first's upper half";
	EXPECT_EQ(audio[0x2ffff], m1[0x1ffff]);
	address_space *program = device_get_space(state(m)->audiocpu, ADDRESS_SPACE_PROGRAM);
	for (uint32_t a : { 0x0000u, 0x1234u, 0x7fffu })
		EXPECT_EQ(memory_read_byte_8le(program, a), m1[a]);
}

TEST(neogeo_cart, SpritePairsAreInterleaved)
{
	sys_machine m("aes", cart_setup({ { "c1", { 0x11, 0x22 } }, { "c2", { 0x33, 0x44 } }, { "c3", { 0x55, 0x66 } },
	                                  { "c5", { 0x77, 0x88 } }, { "c6", { 0x99, 0xaa } } }));
	const uint8_t *sprites = region(m, "sprites");
	EXPECT_EQ(std::vector<uint8_t>(sprites, sprites + 8), (std::vector<uint8_t>{ 0x11, 0x33, 0x22, 0x44, 0x77, 0x99, 0x88, 0xaa }))
		<< "c3 without c4 is skipped, c5 + c6 start where it would have";
}

// Pieces longer than their region are cut to fit; a short even half of a
// sprite pair reads 0xFF past its end.
TEST(neogeo_cart, OversizedPiecesCopyWhatFits)
{
	std::vector<uint8_t> m1 = pattern(0x90000, 6);
	const std::vector<uint8_t> code = neogeo_z80(kIdleSound);
	std::copy(code.begin(), code.end(), m1.begin());
	sys_machine m("aes", cart_setup({ { "m1", m1 },
	                                  { "s1", pattern(0x30000, 7) },
	                                  { "p1", pattern(0x180000, 8) },
	                                  { "p2", pattern(0x180000, 9) },
	                                  { "c1", { 1, 2, 3, 4 } },
	                                  { "c2", { 5 } } }));
	EXPECT_EQ(region(m, "audiocpu")[0x8ffff], m1[0x7ffff]);
	EXPECT_EQ(region(m, "fixed")[0x1ffff], pattern(0x30000, 7)[0x1ffff]);
	EXPECT_EQ(region(m, "maincpu")[0x1fffff], pattern(0x180000, 9)[0x7ffff]);
	const uint8_t *sprites = region(m, "sprites");
	EXPECT_EQ(std::vector<uint8_t>(sprites, sprites + 8), (std::vector<uint8_t>{ 1, 5, 2, 0xff, 3, 0xff, 4, 0xff }));
}

/* ----- software-list entries ----- */

struct list_area
{
	std::string name;
	std::vector<uint8_t> bytes;
};

// The list "aes" with one entry "game" of the areas; the setup mounting it.
sys_setup list_setup(const temp_dir &dir, const std::vector<list_area> &areas, const std::string &body = kSpin)
{
	std::string xml = "<?xml version=\"1.0\"?>\n<softwarelist name=\"aes\" description=\"Ours\">\n"
	                  "<software name=\"game\"><description>Game</description><year>2026</year><publisher>Us</publisher>\n"
	                  "<part name=\"cart\" interface=\"aes_cart\">\n";
	for (const list_area &area : areas)
	{
		char crc[16];
		std::snprintf(crc, sizeof(crc), "%08x", unsigned(crc32(0, area.bytes.data(), unsigned(area.bytes.size()))));
		const std::string size = std::to_string(area.bytes.size());
		const std::string file = area.name + ".rom";
		dir.write("aes/game/" + file, text(area.bytes));
		xml += "<dataarea name=\"" + area.name + "\" size=\"" + size + "\">\n<rom name=\"" + file + "\" size=\"" + size +
		       "\" crc=\"" + crc + "\" sha1=\"" + std::string(40, '0') + "\" offset=\"0\"/>\n</dataarea>\n";
	}
	xml += "</part></software>\n</softwarelist>\n";
	dir.write("hash/aes.xml", xml);
	sys_write_rom_set(const_cast<temp_dir &>(dir), "aes", neogeo_rom_files(body));
	sys_setup how;
	how.options = { { "hashpath", dir.path() + "/hash" }, { "cart", "game" } };
	return how;
}

std::vector<list_area> full_entry(const std::vector<uint8_t> &main, const std::vector<uint8_t> &audio)
{
	return { { "maincpu", main }, { "fixed", filled(0x20000, 0) }, { "audiocpu", audio },
		     { "ymsnd", filled(0x1000, 0x80) }, { "sprites", filled(0x1000, 0) } };
}

// The ROM path of the machine holds the list's files too.
sys_machine *list_machine(temp_dir &dir, const sys_setup &how)
{
	sys_setup with = how;
	with.options.insert(with.options.begin(), { "rompath", dir.path() });
	return new sys_machine("aes", with);
}

// Areas replace the regions; without "ymsnd.deltat" the machine has none.
// A short program reads 0xFF past its end, through 0x000080-0x0FFFFF and
// the window; a short sound program likewise through the audio windows.
TEST(neogeo_cart, ListEntryReplacesRegionsAndShortAreasReadFF)
{
	temp_dir dir;
	const std::vector<uint8_t> main = pattern(0x400, 3);
	const std::vector<uint8_t> audio = neogeo_z80(kIdleSound);
	std::unique_ptr<sys_machine> m(list_machine(dir, list_setup(dir, full_entry(main, audio))));
	EXPECT_EQ(memory_region_size(*m, "maincpu"), 0x400u);
	EXPECT_EQ(memory_region_base(*m, "ymsnd.deltat"), nullptr);
	EXPECT_EQ(memory_region_size(*m, "ymsnd"), 0x1000u);
	m->run_frames(1);
	EXPECT_EQ(peek16(*m, 0x000100), uint16_t(main[0x101] << 8 | main[0x100]));
	EXPECT_EQ(peek16(*m, 0x000400), 0xffff);
	EXPECT_EQ(peek16(*m, 0x0ffffe), 0xffff);
	EXPECT_EQ(peek16(*m, 0x200000), uint16_t(main[1] << 8 | main[0])) << "a program of 1 MB or less: window at 0";
	EXPECT_EQ(peek16(*m, 0x200400), 0xffff);
	address_space *program = device_get_space(state(*m)->audiocpu, ADDRESS_SPACE_PROGRAM);
	EXPECT_EQ(memory_read_byte_8le(program, 0x0001), audio[1]);
	for (uint32_t a : { 0x7fffu, 0x8000u, 0xc000u, 0xe000u, 0xf7ffu })
		EXPECT_EQ(memory_read_byte_8le(program, a), 0xff) << std::hex << a;
}

// An entry without one of the required areas fails to load (its line in
// the error log, its message, a non-zero exit).
TEST(neogeo_cart, ListEntryWithoutARequiredAreaIsRefused)
{
	for (const char *missing : { "maincpu", "fixed", "audiocpu", "ymsnd", "sprites" })
	{
		SCOPED_TRACE(missing);
		temp_dir dir;
		std::vector<list_area> areas = full_entry(pattern(0x100000, 1), neogeo_z80(kIdleSound));
		areas.erase(std::remove_if(areas.begin(), areas.end(), [&](const list_area &a) { return a.name == missing; }),
		            areas.end());
		list_setup(dir, areas);
		int status = 0;
		const std::string out = sys_drux(dir.path(), "aes -rompath . -hashpath hash -cart game -log -video none "
		                                             "-nosound -seconds_to_run 1", &status);
		const std::string message = std::string("Cartridge has no \"") + missing + "\" area";
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(message), std::string::npos) << out;
		EXPECT_NE(dir.read("error.log").find("AES cartridge: " + message), std::string::npos);
	}
}

// The YM2610 plays ADPCM-A from the entry's own "ymsnd": the loud samples
// sound, balanced small steps barely do (the chip reset after the load took
// the new region).
TEST(neogeo_cart, AdpcmFromTheEntrysSampleRegion)
{
	const std::vector<uint8_t> sound = neogeo_z80(R"(
	org 0
	di
	ld sp,0xffff
	ld hl,regs
next:
	ld a,(hl)
	cp 0xff
	jr z,idle
	out (6),a
	inc hl
	ld a,(hl)
	out (7),a
	inc hl
	jr next
idle:
	jr idle
regs:
	db 0x01,0x3f, 0x08,0xdf, 0x10,0x00, 0x18,0x00, 0x20,0x0f, 0x28,0x00, 0x00,0x01, 0xff
	)");
	auto level = [&](const std::vector<uint8_t> &samples) {
		temp_dir dir;
		std::vector<list_area> areas = full_entry(pattern(0x100000, 1), sound);
		for (list_area &a : areas)
			if (a.name == "ymsnd")
				a.bytes = samples;
		sys_setup how = list_setup(dir, areas);
		how.options.insert(how.options.begin(), { "rompath", dir.path() });
		how.record = true;
		sys_machine m("aes", how);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 5));
		EXPECT_EQ(memory_region_base(m, "ymsnd.deltat"), nullptr);
		return sys_tone_level(sys_channel(m.samples(), 0));
	};
	std::vector<uint8_t> loud(0x1000);
	for (size_t i = 0; i < loud.size(); i++)
		loud[i] = (i / 16) & 1 ? 0xff : 0x77;
	const double loud_level = level(loud);
	const double quiet_level = level(filled(0x1000, 0x08));   // +1, -1 steps: near silence
	EXPECT_GT(loud_level, 500.0);
	EXPECT_GT(loud_level, 10 * quiet_level);
}

/* ----- input ports ----- */

// Released buttons read 1; the system bits of 0x300080 and the coin port
// their fixed levels; the mahjong panel's keys reach no port, whatever the
// controller setting.
TEST(neogeo_cart, InputPortsAndTheMahjongPanel)
{
	sys_machine m("aes", cart_setup({}));
	m.run_frames(1);
	EXPECT_EQ(peek16(m, 0x300000), 0xffff);
	EXPECT_EQ(peek16(m, 0x31ff00), 0xffff) << "a mirror with address bit 7 clear";
	EXPECT_EQ(peek16(m, 0x300080), 0xffc0);
	EXPECT_EQ(peek16(m, 0x340000), 0xffff);
	EXPECT_EQ(peek16(m, 0x380000) & 0x8fff, 0x8fff);
	EXPECT_EQ(peek16(m, 0x320000) & 0x003f, 0x003f);
	m.press(ITEM_ID_LCONTROL);   // player 1 button 1
	m.run_frames(1);
	EXPECT_EQ(peek16(m, 0x300000), 0xefff);
	m.release_all();
	ASSERT_TRUE(sys_set_field(m, "CTRLSEL", 0x0f, 0x02));
	m.press(ITEM_ID_J);          // Mahjong J and K (A and S are player 2's buttons too)
	m.press(ITEM_ID_K);
	m.run_frames(1);
	EXPECT_EQ(input_port_read(m, "MJ02_P1") & 0x0c, 0) << "the panel has the keys";
	for (uint32_t a : { 0x300000u, 0x300080u, 0x340000u })
		EXPECT_EQ(peek16(m, a), a == 0x300080u ? 0xffc0 : 0xffff) << std::hex << a;
}

/* ----- memory card ----- */

TEST(neogeo_cart, MemoryCardReadsWritesAndFiles)
{
	temp_dir cards;
	sys_setup how = cart_setup({});
	how.options.push_back({ "memcard_directory", cards.path() });
	sys_machine m("aes", how);
	m.run_frames(1);
	EXPECT_EQ(peek16(m, 0x800000), 0xffff) << "no card";
	EXPECT_EQ((peek16(m, 0x380000) >> 12) & 7, 7);
	poke8(m, 0x800001, 0x5a);
	ASSERT_EQ(memcard_create(m, 0, 1), 0);
	ASSERT_EQ(memcard_insert(m, 0), 0);
	m.run_frames(1);
	EXPECT_EQ((peek16(m, 0x380000) >> 12) & 7, 0);
	EXPECT_EQ(peek16(m, 0x800000), 0xff00) << "the new card is blank; the write without a card was dropped";
	poke8(m, 0x800000, 0x77);   // high lane: ignored
	poke8(m, 0x800001, 0x5a);
	poke16(m, 0x800ffe, 0x1234);
	EXPECT_EQ(peek16(m, 0x800000), 0xff5a);
	EXPECT_EQ(peek16(m, 0x800ffe), 0xff34);
	memcard_eject(m);
	EXPECT_EQ(peek16(m, 0x800000), 0xffff);
	const std::string file = cards.read("aes/memcard.000");
	ASSERT_EQ(file.size(), 0x800u);
	EXPECT_EQ(uint8_t(file[0]), 0x5a);
	EXPECT_EQ(uint8_t(file[0x7ff]), 0x34);

	// a short card file: its bytes, then 0 where the last card had data
	cards.write("aes/memcard.001", std::string(16, '\x11'));
	ASSERT_EQ(memcard_insert(m, 0), 0);
	EXPECT_EQ(peek16(m, 0x800ffe), 0xff34);
	ASSERT_EQ(memcard_insert(m, 1), 0);
	EXPECT_EQ(peek16(m, 0x80001e), 0xff11);
	EXPECT_EQ(peek16(m, 0x800020), 0xff00);
	EXPECT_EQ(peek16(m, 0x800ffe), 0xff00);
}

/* ----- save RAM ----- */

TEST(neogeo_cart, SaveRamIsLockedUntilUnlockedAndPersistsWhole)
{
	temp_dir keep;
	{
		sys_machine m("aes", cart_setup({}));
		m.run_frames(1);
		EXPECT_EQ(peek16(m, 0xd00000), 0) << "no NVRAM file: zeros";
		EXPECT_EQ(peek16(m, 0xd0fffe), 0);
		poke16(m, 0xd00000, 0x1234);
		EXPECT_EQ(peek16(m, 0xd00000), 0) << "locked from reset";
		poke8(m, 0x3a001d, 0);
		poke16(m, 0xd00000, 0x1234);
		poke16(m, 0xdffffe, 0xabcd);            // the mirror's last word is the RAM's last
		EXPECT_EQ(peek16(m, 0xd00000), 0x1234);
		EXPECT_EQ(peek16(m, 0xd0fffe), 0xabcd);
		poke8(m, 0x3a000d, 0);
		poke16(m, 0xd00000, 0x5555);
		EXPECT_EQ(peek16(m, 0xd00000), 0x1234);
		nvram_save(m);
		const std::string nv = m.scratch().read("aes.nv");
		ASSERT_EQ(nv.size(), 0x10000u) << "all 64 KB are saved";
		keep.write("full.nv", nv);
	}
	{
		// a 64 KB file comes back whole
		sys_setup how = cart_setup({});
		how.files["aes.nv"] = keep.read("full.nv");
		how.before = [](test_machine &t) { nvram_load(t); };
		sys_machine m("aes", how);
		m.run_frames(1);
		EXPECT_EQ(peek16(m, 0xd00000), 0x1234);
		EXPECT_EQ(peek16(m, 0xd0fffe), 0xabcd);
	}
	{
		// an 8,192-byte file fills the start, the rest reads 0
		sys_setup how = cart_setup({});
		how.files["aes.nv"] = keep.read("full.nv").substr(0, 0x2000);
		how.before = [](test_machine &t) { nvram_load(t); };
		sys_machine m("aes", how);
		m.run_frames(1);
		EXPECT_EQ(peek16(m, 0xd00000), 0x1234);
		EXPECT_EQ(peek16(m, 0xd0fffe), 0);
	}
}

} // anonymous namespace

/* ----- through the program and the runner ----- */

namespace {

// Bad media end the run with a message and a non-zero exit.
TEST(neogeo_cart, BadCartridgesFailWithTheirMessage)
{
	temp_dir dir;
	sys_write_rom_set(dir, "aes", neogeo_rom_files(kSpin));
	const std::vector<uint8_t> good = neogeo_multicart({ { "p1", pattern(0x100, 1) } });
	std::string no_pcb_element = text(good);
	struct row
	{
		const char *file;
		std::string bytes;
		const char *message;
	};
	const std::string missing_file = [] {
		const std::string layout = "<multicart><romset><resources><rom id=\"p1\" file=\"p1.bin\"/></resources>"
		                           "<configuration><pcb type=\"standard\"><socket id=\"p1\" uses=\"p1\"/></pcb>"
		                           "</configuration></romset></multicart>";
		return text(make_zip({ { "layout.xml", std::vector<uint8_t>(layout.begin(), layout.end()) } }));
	}();
	const std::string unknown_pcb = text(neogeo_multicart({ { "p1", pattern(0x100, 1) } }, "mystery"));
	const std::string no_layout = text(make_zip({ { "p1.bin", pattern(0x100, 1) } }));
	const std::string hashed(0x1000, '\x4f');
	char crc[16];
	std::snprintf(crc, sizeof(crc), "%08x",
	              unsigned(crc32(0, reinterpret_cast<const Bytef *>(hashed.data()), uInt(hashed.size()))));
	dir.write("hash/aes.hsi", std::string("<hashfile>\n <hash name=\"Plain\" crc32=\"") + crc +
	                              "\"><pcb>standard</pcb></hash>\n</hashfile>\n");
	const row rows[] = {
		// a plain file gets a PCB only from the hash file; with one it is
		// still no multicart
		{ "plain.bin", std::string(0x1000, '\x4e'), "load (plain.bin) failed: Error loading multicart: no pcb found." },
		{ "empty.bin", "", "load (empty.bin) failed: Error loading multicart: no pcb found." },
		{ "hashed.bin", hashed, "load (hashed.bin) failed: Error loading multicart: not a multicart" },
		{ "missing.rpk", missing_file, "Error loading multicart: " },
		{ "mystery.rpk", unknown_pcb, "load (mystery.rpk) failed: Unknown PCB type \"mystery\"" },
		{ "nolayout.rpk", no_layout, "load (nolayout.rpk) failed: Error loading multicart: missing layout" },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.file);
		dir.write(r.file, r.bytes);
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("aes -rompath . -hashpath hash -cart ") + r.file +
		                                                 " -video none -nosound -seconds_to_run 1", &status);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << out;
		EXPECT_NE(out.find(r.message), std::string::npos) << out;
	}
}

TEST(neogeo_cart, RunnerPassesOnTheBiosStatus)
{
	temp_dir dir;
	sys_write_rom_set(dir, "aes", neogeo_rom_files("\tmove.w #0x1234,RESULT\n"));
	dir.write("cart.rpk", text(neogeo_multicart({ { "m1", neogeo_z80(kIdleSound) } })));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "aes -rompath . -cart cart.rpk -status 10f000"));
}

} // anonymous namespace
