// The Apple ][ family from end to end: our monitor, boot PROM and character
// ROM (tests/support/apple2rom.h), assembled here with ca65, draw each video
// mode, whose final snapshot must equal the picture built below from the
// same memory; take keys, play a Mockingboard tone, boot from a DSK image
// through slot 6 and carry their state through a save state.
#include "systest.h"
#include "apple2rom.h"

#include "drux/drivers/apple2.h"
#include "outside_tool.h"
#include "stateentries.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

/* ----- the ROMs ----- */

struct apple2_roms
{
	std::vector<uint8_t> monitor, prom;
	bool ok() const { return monitor.size() == 0x2000 && prom.size() == 0x100; }
};

apple2_roms assemble_roms(const apple2_monitor &how)
{
	apple2_roms roms;
	roms.monitor = sys_assemble(ASM_6502, apple2_monitor_source(how), 0xe000);
	roms.prom = sys_assemble(ASM_6502, apple2_boot_prom_source, 0xc600);
	return roms;
}

#define ASSEMBLE_ROMS(roms, how)                                                                     \
	const apple2_roms roms = assemble_roms(how);                                                     \
	if (!roms.ok())                                                                                  \
		FAIL() << "our 6502 programs did not assemble to 8K and 256 bytes: " << roms.monitor.size() \
		       << ", " << roms.prom.size()

// The ROM files in dir/system/, for the program's own runs.
void write_rom_set(const temp_dir &dir, const std::string &system, const apple2_roms &roms)
{
	for (const auto &file : apple2_rom_files(system, roms.monitor, roms.prom))
		ASSERT_TRUE(dir.write(system + "/" + file.first, std::string(file.second.begin(), file.second.end())));
}

sys_setup rom_setup(const std::string &system, const apple2_roms &roms)
{
	sys_setup how;
	how.roms = apple2_rom_files(system, roms.monitor, roms.prom);
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }

/* ----- the reference picture ----- */

const uint32_t palette[16] = { 0x000000, 0xe31e60, 0x604ebd, 0xff44fd, 0x00a360, 0x9c9c9c, 0x14cffd, 0xd0c3ff,
	                           0x607203, 0xff6a3c, 0x9c9c9c, 0xffa0d0, 0x14f53c, 0xd0dd8d, 0x72ffd0, 0xffffff };

// What differs between the models' video.
struct video_model
{
	int hires_modulo;        // 8, or 4 on the ][
	int set_colour;          // glyph dots of set bits
	int clear_colour;
	uint32_t ignored;        // switches that never reach the video
	bool mirrored_chr;       // bits 0-6 of the character ROM are mirrored at start
};

const video_model iie_video = { 8, 0, 15, 0, false };
const video_model iiplus_video = { 8, 15, 0, VAR_AN3 | VAR_80COL | VAR_ALTCHARSET, true };
const video_model ii_video = { 4, 15, 0, VAR_AN3 | VAR_80COL | VAR_ALTCHARSET, true };

const video_model &model_of(const std::string &system)
{
	return system == "apple2" ? ii_video : system == "apple2p" ? iiplus_video : iie_video;
}

// The region "gfx1" our character ROM makes on the system, as the video
// sees it.
std::vector<uint8_t> character_region(const std::string &system)
{
	const video_model &model = model_of(system);
	std::vector<uint8_t> chr = apple2_char_rom(model.mirrored_chr ? 0x800 : 0x1000);
	if (model.mirrored_chr)
		for (uint8_t &b : chr)
		{
			uint8_t m = b & 0x80;
			for (int i = 0; i < 7; i++)
				if (b & (1 << i))
					m |= uint8_t(1 << (6 - i));
			b = m;
		}
	else
		chr.insert(chr.end(), chr.begin(), chr.end());   // loaded twice
	return chr;
}

// The 560 x 192 picture of video memory (main at 0, auxiliary at 0x10000)
// under the flags word, in the flash phase given.
sys_picture reference_picture(const std::vector<uint8_t> &vram, uint32_t flags, const video_model &model,
                              const std::vector<uint8_t> &chr, int flash)
{
	std::vector<uint32_t> pixels(560 * 192);
	auto put = [&](int x, int y, int colour) { pixels[size_t(y) * 560 + size_t(x)] = palette[colour] | 0xff000000u; };
	uint32_t eff = flags & ~model.ignored;
	if (eff & VAR_80STORE)
		eff &= ~VAR_PAGE2;
	const bool page2 = (eff & VAR_PAGE2) != 0;

	auto text_row = [&](int y) {
		const int row = y / 8, line = y % 8;
		for (int column = 0; column < 40; column++)
		{
			const uint32_t address = (page2 ? 0x800 : 0x400) + (row & 7) * 0x80 + (row >> 3) * 40 + column;
			auto glyph = [&](uint8_t code, int x, int dot_width) {
				int set = model.set_colour, clear = model.clear_colour;
				uint32_t index = code;
				if (eff & VAR_ALTCHARSET)
					index |= uint32_t(chr.size() >> 4);
				else if (code >= 0x40 && code < 0x80 && flash)
					std::swap(set, clear);
				const uint8_t bits = chr[(index * 8) % chr.size() + size_t(line)];
				for (int d = 0; d < 7; d++)
					for (int w = 0; w < dot_width; w++)
						put(x + d * dot_width + w, y, (bits >> d) & 1 ? set : clear);
			};
			if (eff & VAR_80COL)
			{
				glyph(vram[0x10000 + address], column * 14, 1);
				glyph(vram[address], column * 14 + 7, 1);
			}
			else
				glyph(vram[address], column * 14, 2);
		}
	};
	auto lores_row = [&](int y) {
		const int row = y / 8;
		for (int column = 0; column < 40; column++)
		{
			const uint8_t b = vram[(page2 ? 0x800 : 0x400) + (row & 7) * 0x80 + (row >> 3) * 40 + column];
			for (int x = 0; x < 14; x++)
				put(column * 14 + x, y, (y % 8) < 4 ? b & 0x0f : b >> 4);
		}
	};
	// the two sets of the colour rule, by window | parity << 3
	const int h[8] = { 0, 3, 12, 15, 0, 6, 9, 15 };
	auto H = [&](int k) { return h[k % model.hires_modulo]; };
	const int sets[2][16] = {
		{ 0, 0, H(1), H(3), 0, H(2), H(3), H(3), 0, 0, H(2), H(3), 0, H(1), H(3), H(3) },
		{ H(4), H(4), H(5), H(7), H(4), H(6), H(7), H(7), H(4), H(4), H(6), H(7), H(4), H(5), H(7), H(7) },
	};
	auto hires_row = [&](int y) {
		const uint32_t base = (page2 ? 0x4000 : 0x2000) + ((((y >> 3) & 7) << 7) | (((y >> 6) & 3) * 40) | ((y & 7) << 10));
		const bool double_hires = (eff & (VAR_AN3 | VAR_80COL)) == (VAR_AN3 | VAR_80COL);
		std::vector<uint8_t> bytes(1, 0);
		for (int c = 0; c < 40; c++)
		{
			if (double_hires)
				bytes.push_back(vram[0x10000 + base + c]);
			bytes.push_back(vram[base + c]);
		}
		bytes.push_back(0);
		const int columns = double_hires ? 80 : 40;
		for (int column = 0; column < columns; column++)
		{
			const uint8_t x = bytes[size_t(column) + 1];
			const uint32_t w = (bytes[size_t(column)] & 0x7f) | uint32_t(x & 0x7f) << 7 | uint32_t(bytes[size_t(column) + 2] & 0x7f) << 14;
			for (int d = 0; d < 7; d++)
				if (double_hires)
				{
					const uint32_t v = (w >> (6 + d)) & 0xf;
					const uint32_t index = ((v * 0x11) >> ((2 - (column * 7 + d)) & 3)) & 0xf;
					put(column * 7 + d, y, int(((index & 3) << 2) | (index >> 2)));
				}
				else
				{
					const int index = int((w >> (6 + d)) & 7) | (((d ^ column) & 1) << 3);
					const int colour = sets[x >> 7][index];
					put(column * 14 + d * 2, y, colour);
					put(column * 14 + d * 2 + 1, y, colour);
				}
		}
	};
	for (int y = 0; y < 192; y++)
	{
		if (eff & VAR_TEXT)
			text_row(y);
		else if (eff & VAR_HIRES)
			(eff & VAR_MIXED) && y >= 160 ? text_row(y) : hires_row(y);
		else
			(eff & VAR_MIXED) && y >= 160 ? text_row(y) : lores_row(y);
	}
	sys_picture picture;
	picture.width = 560;
	picture.height = 192;
	picture.pixels = pixels;
	return picture;
}

// Video memory as our monitor leaves it.
std::vector<uint8_t> filled_memory(bool aux)
{
	std::vector<uint8_t> vram(0x20000, 0);
	for (uint32_t a = 0; a < 0x10000; a++)
		if (apple2_filled(a))
		{
			vram[a] = apple2_fill_byte(a, false);
			if (aux)
				vram[0x10000 + a] = apple2_fill_byte(a, true);
		}
	return vram;
}

// "" when the picture is the reference in either flash phase.
std::string difference_from_reference(const sys_picture &got, const std::vector<uint8_t> &vram, uint32_t flags,
                                      const std::string &system)
{
	const std::vector<uint8_t> chr = character_region(system);
	const std::string steady = sys_picture_difference(got, reference_picture(vram, flags, model_of(system), chr, 0));
	if (steady.empty() || sys_picture_difference(got, reference_picture(vram, flags, model_of(system), chr, 1)).empty())
		return "";
	return steady;
}

// The program's run in dir: its output, its exit status in status.
std::string run_program(const temp_dir &dir, const std::string &system, const std::string &options, int *status)
{
	return sys_drux(dir.path(), system + " -rompath . " + options,
	                           status);
}

/* ----- video ----- */

// The reference's own rules on the two cases the colour rule is known by.
TEST(Apple2SystemReference, LoneHiresDotIsPurpleTwoAreWhite)
{
	for (const auto &c : { std::make_pair(0x01, std::vector<uint32_t>{ 0xff44fd, 0xff44fd, 0, 0 }),
	                       std::make_pair(0x03, std::vector<uint32_t>{ 0xffffff, 0xffffff, 0xffffff, 0xffffff }) })
	{
		std::vector<uint8_t> vram(0x20000, 0);
		vram[0x2000] = uint8_t(c.first);
		const sys_picture p = reference_picture(vram, VAR_HIRES, iie_video, character_region("apple2e"), 0);
		for (int x = 0; x < 4; x++)
			EXPECT_EQ(p.at(x, 0) & 0xffffff, c.second[size_t(x)]) << c.first << " pixel " << x;
		EXPECT_EQ(p.at(4, 0) & 0xffffff, 0u);
	}
}

struct mode_case
{
	const char *system, *what;
	std::vector<uint8_t> switches;
	uint32_t flags;    // the video's switches after them
};

void expect_final_pictures(const std::vector<mode_case> &cases)
{
	for (const mode_case &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + ": " + c.what);
		const bool aux = std::string(c.system) == "apple2e";
		apple2_monitor how;
		how.switches = c.switches;
		how.aux = aux;
		ASSEMBLE_ROMS(roms, how);
		temp_dir dir;
		write_rom_set(dir, c.system, roms);
		int status = 0;
		const std::string out = run_program(dir, c.system, "-video none -nosound -nothrottle -seconds_to_run 2", &status);
		ASSERT_EQ(status, 0) << out;
		const sys_picture got = sys_png_picture(dir.path() + "/snap/" + c.system + "/final.png");
		EXPECT_EQ(difference_from_reference(got, filled_memory(aux), c.flags, c.system), "");
	}
}

TEST(Apple2SystemVideo, IieFinalPictureOfEachMode)
{
	// clang-format off
	expect_final_pictures({
		{ "apple2e", "text 40",            { 0x51 },                         VAR_TEXT },
		{ "apple2e", "lo-res",             { 0x50, 0x52, 0x54, 0x56 },       0 },
		{ "apple2e", "hi-res",             { 0x50, 0x52, 0x57 },             VAR_HIRES },
		{ "apple2e", "hi-res page 2",      { 0x50, 0x52, 0x57, 0x55 },       VAR_HIRES | VAR_PAGE2 },
		{ "apple2e", "mixed hi-res",       { 0x50, 0x53, 0x57 },             VAR_HIRES | VAR_MIXED },
		{ "apple2e", "mixed lo-res",       { 0x50, 0x53, 0x56 },             VAR_MIXED },
		{ "apple2e", "80 columns",         { 0x51, 0x0d, 0x0f },             VAR_TEXT | VAR_80COL | VAR_ALTCHARSET },
		{ "apple2e", "double hi-res",      { 0x50, 0x52, 0x57, 0x0d, 0x5e }, VAR_HIRES | VAR_80COL | VAR_AN3 },
		// with 80STORE, PAGE2 picks memory and page 1 stays on the screen
		{ "apple2e", "80STORE and PAGE2",  { 0x51, 0x01, 0x55 },             VAR_TEXT | VAR_80STORE | VAR_PAGE2 },
	});
	// clang-format on
}

// The ][ and ][+: white-on-black glyphs of a mirrored character ROM, the
// ][ with four hi-res colours, and the 80-column and double hi-res
// switches never reach the video.
TEST(Apple2SystemVideo, IiAndIiPlusFinalPictures)
{
	// clang-format off
	expect_final_pictures({
		{ "apple2p", "text 40",             { 0x51 },                         VAR_TEXT },
		{ "apple2p", "hi-res, AN3 and 80COL", { 0x50, 0x52, 0x57, 0x0d, 0x5e }, VAR_HIRES | VAR_AN3 },
		{ "apple2",  "hi-res",              { 0x50, 0x52, 0x57 },             VAR_HIRES },
		{ "apple2",  "mixed lo-res",        { 0x50, 0x53, 0x56 },             VAR_MIXED },
	});
	// clang-format on
}

/* ----- keyboard ----- */

TEST(Apple2SystemKeyboard, MonitorTakesKeysFromC000)
{
	ASSEMBLE_ROMS(roms, apple2_monitor{});
	sys_machine m("apple2e", rom_setup("apple2e", roms));
	m.run_frames(60);
	ASSERT_EQ(peek(m, kApple2Status), 0) << "the monitor never finished";
	// clang-format off
	const struct { std::vector<input_item_id> keys; uint8_t code; } cases[] = {
		{ { ITEM_ID_A },                     0xc1 },   // caps lock on
		{ { ITEM_ID_LSHIFT, ITEM_ID_A },     0xe1 },
		{ { ITEM_ID_ENTER },                 0x8d },
		{ { ITEM_ID_LCONTROL, ITEM_ID_A },   0x81 },
		{ { ITEM_ID_1 },                     0xb1 },
	};
	// clang-format on
	int taken = 0;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.code));
		for (input_item_id key : c.keys)
			m.press(key);
		m.run_frames(3);
		m.release_all();
		m.run_frames(3);
		ASSERT_EQ(peek(m, kApple2KeyCount), taken + 1) << "one key, no repeat";
		EXPECT_EQ(peek(m, offs_t(kApple2Keys + taken)), c.code);
		taken++;
	}
	EXPECT_EQ(peek(m, 0xc000) & 0x80, 0) << "the strobe is cleared";
}

/* ----- Mockingboard ----- */

TEST(Apple2SystemSound, ToneOfPeriodPSoundsAtClockOver16P)
{
	for (int period : { 0x100, 0x3f })
	{
		SCOPED_TRACE(period);
		apple2_monitor how;
		how.tone_period = period;
		ASSEMBLE_ROMS(roms, how);
		temp_dir dir;
		write_rom_set(dir, "apple2e", roms);
		int status = 0;
		const std::string out =
		    run_program(dir, "apple2e", "-video none -nothrottle -seconds_to_run 3 -samplerate 48000 -wavwrite tone.wav", &status);
		ASSERT_EQ(status, 0) << out;
		const std::vector<int16_t> samples = sys_wav_samples(dir.read("tone.wav"));
		const double expected = 1022727.0 / (16.0 * period);
		EXPECT_NEAR(sys_tone_frequency(sys_channel(samples, 0), 48000, 48000), expected, expected * 0.01);
	}
}

/* ----- booting from a disk ----- */

// A DOS-order image: byte i of logical sector s on track t is t x 11 + s x 17
// + i x 3 + 1, but for the boot sector (track 0, sector 0), which holds the
// code given at 0800 in front of that pattern.
uint8_t disk_byte(int track, int sector, int i) { return uint8_t(track * 11 + sector * 17 + i * 3 + 1); }

std::string dsk_image(const std::vector<uint8_t> &boot)
{
	std::string image(35 * 16 * 256, '\0');
	for (int t = 0; t < 35; t++)
		for (int s = 0; s < 16; s++)
			for (int i = 0; i < 256; i++)
				image[size_t((t * 16 + s) * 256 + i)] = char(disk_byte(t, s, i));
	std::memcpy(&image[0], boot.data(), std::min<size_t>(boot.size(), 256));
	return image;
}

// The boot sector: it reads physical sectors 1-15 of track 0 into 0900-17FF
// through the PROM and reports done; with spin, it goes on reading sector 5
// into 1800 for ever, counting in 007C.
std::vector<uint8_t> boot_sector(bool spin = false)
{
	return sys_assemble(ASM_6502, std::string(R"(
	.setcpu "6502"
	.org $0800
SPIN = )") + (spin ? "1" : "0") + R"(
	.byte 1
	lda #0
	sta $7c
	lda #1
	sta $3d
next:
	lda #0
	sta $26
	lda $3d
	clc
	adc #8
	sta $27
	jsr $c603
	inc $3d
	lda $3d
	cmp #16
	bne next
	lda #0
	sta $70
.if SPIN
again:
	lda #5
	sta $3d
	lda #0
	sta $26
	lda #$18
	sta $27
	jsr $c603
	inc $7c
	jmp again
.endif
hang:
	jmp hang
)", 0x0800);
}

// Physical sector -> logical sector of a DOS-order image.
const int dos_order[16] = { 0, 7, 14, 6, 13, 5, 12, 4, 11, 3, 10, 2, 9, 1, 8, 15 };

TEST(Apple2SystemDisk, BootPromReadsTrackZeroOfADskImage)
{
	apple2_monitor how;
	how.boot = true;
	ASSEMBLE_ROMS(roms, how);
	const std::vector<uint8_t> boot = boot_sector();
	ASSERT_FALSE(boot.empty());
	const std::string image = dsk_image(boot);
	for (const char *system : { "apple2", "apple2p", "apple2e", "apple2ee", "apple2c" })
	{
		SCOPED_TRACE(system);
		sys_setup setup = rom_setup(system, roms);
		setup.media = { { "floppydisk1", "boot.dsk", image } };
		sys_machine m(system, setup);
		m.run_seconds(3);
		ASSERT_EQ(peek(m, kApple2Status), 0) << "the boot sector never ran to its end";
		for (int p = 0; p < 16; p++)
			for (int i = 0; i < 256; i++)
			{
				const uint8_t want = uint8_t(image[size_t(dos_order[p] * 256 + i)]);
				ASSERT_EQ(peek(m, offs_t(0x800 + p * 0x100 + i)), want) << "physical sector " << p << " byte " << i;
			}
	}
}

TEST(Apple2SystemDisk, SysrunBootsTheDiskAndStopsOnTheStatusByte)
{
	apple2_monitor how;
	how.boot = true;
	how.switches = { 0x51 };
	ASSEMBLE_ROMS(roms, how);
	const std::vector<uint8_t> boot = boot_sector();
	ASSERT_FALSE(boot.empty());
	temp_dir dir;
	write_rom_set(dir, "apple2e", roms);
	ASSERT_TRUE(dir.write("boot.dsk", dsk_image(boot)));
	int status = 0;
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' apple2e -rompath . "
	                                                "-flop1 boot.dsk -status 70 -png final.png 2>&1",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
	EXPECT_EQ(sys_png_picture(dir.path() + "/final.png").width, 560);
}

/* ----- save states ----- */

struct machine_view
{
	std::vector<std::pair<std::string, std::string>> entries;
	sys_picture frame;
	std::vector<uint8_t> ram;
};

machine_view view(sys_machine &m)
{
	return { state_entries(m), sys_frame(m), sys_main_ram(m) };
}

// An AY's tone, noise and envelope generators: after a load the sound core
// mixes again from its last step, before the state's time, so they run
// ahead of the first run's (systest.h); its registers and latch do not.
bool ay_generator(const std::string &entry)
{
	return entry.find("AY-3-8913") == 0 && entry.find("psg->regs") == std::string::npos &&
	       entry.find("psg->register_latch") == std::string::npos;
}

// Saves, runs 100 frames, loads, runs 100 frames: the same state entries
// (the soft switches and language card among them, and the AY registers
// where named), RAM and frame.
void expect_round_trip(sys_machine &m, const std::vector<const char *> &named)
{
	ASSERT_TRUE(save_state(m, "round_trip.sta"));
	m.run_frames(100);
	const machine_view first = view(m);
	ASSERT_TRUE(load_state(m, "round_trip.sta"));
	m.run_frames(100);
	const machine_view second = view(m);
	ASSERT_EQ(first.entries.size(), second.entries.size());
	for (size_t i = 0; i < first.entries.size(); i++)
	{
		if (!ay_generator(first.entries[i].first))
		{
			EXPECT_TRUE(first.entries[i].second == second.entries[i].second) << first.entries[i].first;
		}
	}
	for (const char *name : named)
	{
		bool found = false;
		for (const auto &entry : first.entries)
			found = found || entry.first.find(name) != std::string::npos;
		EXPECT_TRUE(found) << "no state entry " << name;
	}
	EXPECT_TRUE(first.ram == second.ram) << "RAM";
	ASSERT_FALSE(first.frame.pixels.empty());
	EXPECT_EQ(sys_picture_difference(second.frame, first.frame), "");
}

TEST(Apple2SystemStates, IieRoundTripsSwitchesLanguageCardAndAy)
{
	apple2_monitor how;
	how.switches = { 0x50, 0x52, 0x57 };
	how.aux = true;
	how.tone_period = 0x80;
	how.busy = true;
	ASSEMBLE_ROMS(roms, how);
	sys_machine m("apple2e", rom_setup("apple2e", roms));
	m.run_frames(60);
	ASSERT_EQ(peek(m, kApple2Status), 0);
	expect_round_trip(m, { "apple2_flags", "ay8913.1/0/psg->regs", "mockingboard" });
	// both language-card banks were written (the RAM's fill is 0xCD)
	const std::vector<uint8_t> ram = sys_main_ram(m);
	ASSERT_GE(ram.size(), 0x10000u);
	int bank1 = 0, bank2 = 0;
	for (int i = 0; i < 0x100; i++)
	{
		bank2 += ram[size_t(0xc000 + i)] != 0xcd;
		bank1 += ram[size_t(0xd000 + i)] != 0xcd;
	}
	EXPECT_GT(bank1, 0);
	EXPECT_GT(bank2, 0);
}

TEST(Apple2SystemStates, IicWithADiskRoundTrips)
{
	apple2_monitor how;
	how.boot = true;
	ASSEMBLE_ROMS(roms, how);
	const std::vector<uint8_t> boot = boot_sector(true);
	ASSERT_FALSE(boot.empty());
	sys_setup setup = rom_setup("apple2c", roms);
	setup.media = { { "floppydisk1", "boot.dsk", dsk_image(boot) } };
	sys_machine m("apple2c", setup);
	m.run_frames(120);
	ASSERT_EQ(peek(m, kApple2Status), 0) << "the boot sector never ran to its end";
	const uint8_t reads = peek(m, 0x7c);
	expect_round_trip(m, { "apple2_flags" });
	EXPECT_NE(peek(m, 0x7c), reads) << "the disk was being read throughout";
}

} // namespace
