// test_cdi_cdic.cpp - the CD-i's CDIC and ADPCM decoder on discs the tests
// write (cdidisc.h) and a BIOS of ours driving the registers (cdirom.h):
// the sector stream and its endings, BCD disc time, slots and channels,
// sound maps, CD audio, the DMA copy's bounds, bad discs, the decoder's
// groups, a tone through -wavwrite and a save state during a stream.
#include "cdidisc.h"
#include "cdirom.h"
#include "stateentries.h"
#include "systest.h"

#include "drux/drivers/cdi.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint32_t CMD = 0x303c00, TIME_HI = 0x303c02, TIME_LO = 0x303c04, FILE_REG = 0x303c06;
constexpr uint32_t CHAN_HI = 0x303c08, CHAN_LO = 0x303c0a, ZBUF = 0x303ffa, DMACTL = 0x303ff8, DBUF = 0x303ffe;

cdi_cdic_step wait_sectors(uint32_t n) { return { 0, n, "" }; }
cdi_cdic_step wr(uint32_t address, uint32_t value) { return { address, value, "" }; }

std::vector<cdi_cdic_step> stream(uint16_t command, std::vector<cdi_cdic_step> before = {})
{
	return cdi_cdic_stream(command, std::move(before));
}

sys_setup cdic_setup(const std::vector<cdi_cdic_step> &steps, const std::string &disc = "")
{
	sys_setup how;
	const std::string body = "\tmove.w #0x2300,%sr\n" + cdi_cdic_body(steps);
	const std::vector<uint8_t> image = cdi_bios(body);
	EXPECT_FALSE(image.empty()) << asm_assemble(ASM_M68000, cdi_bios_source(body), 0x400000).message;
	how.roms = cdi_bios_files(image);
	if (!disc.empty())
		how.options.push_back({ "cdrom", disc });
	return how;
}

cdic_regs &cdic(sys_machine &m) { return cdi_get_state(m)->cdic; }
uint16_t bank0_word(sys_machine &m, uint32_t address) { return cdi_get_state(m)->planar_ram[0][address / 2]; }
uint16_t sectors(sys_machine &m) { return bank0_word(m, kCdiSectors); }
uint16_t logged_buffer(sys_machine &m, int n) { return bank0_word(m, kCdiSectorLog + 4 * uint32_t(n)); }
uint16_t logged_lba(sys_machine &m, int n) { return bank0_word(m, kCdiSectorLog + 4 * uint32_t(n) + 2); }
bool passed(sys_machine &m) { return m.output().find("Passed") != std::string::npos; }

std::vector<cdi_xa_sector> data_sectors(size_t n, uint8_t file = 1)
{
	std::vector<cdi_xa_sector> s(n);
	for (cdi_xa_sector &x : s)
		x.file = file;
	return s;
}

std::vector<cdi_xa_sector> tone_stream(size_t n, bool right, uint8_t channel = 0)
{
	return cdi_tone_stream(n, right, channel);
}

struct disc_file
{
	temp_dir dir;
	std::string path;
	disc_file(const std::vector<cdi_xa_sector> &s, uint32_t audio_frames = 0, const cdi_audio_source &audio = {},
	          uint32_t image_frames = 0)
		: path(dir.path() + "/disc.chd")
	{
		const std::string error = cdi_write_disc(path, s, audio_frames, audio, image_frames);
		EXPECT_EQ(error, "");
	}
};

bool timer_idle(emu_timer *t) { return !timer_is_enabled(t) || attotime_is_never(timer_get_expire_time(t)); }

} // anonymous namespace

/* ----- the sector stream ----- */

// 00:02:00 reads block 0 into slot 1, then the slots alternate; 75 sectors a
// second on input 4 (the BIOS masks levels 0-3) through vector 128.
TEST(CdiCdic, SectorsArriveAt75ASecondOnVector128FromBlock0)
{
	disc_file disc(data_sectors(300));
	sys_machine m("cdimono1", cdic_setup(stream(0x2a), disc.path));
	m.run_frames(2);
	ASSERT_TRUE(passed(m)) << m.output();
	const uint16_t start = sectors(m);
	m.run_frames(120);
	EXPECT_NEAR(sectors(m) - start, 150, 1);
	for (int n = 0; n < 8; n++)
	{
		EXPECT_EQ(logged_lba(m, n), n) << n;
		EXPECT_EQ(logged_buffer(m, n) & 5, (n & 1) ? 0 : 1) << n;
	}
}

// The time after one read, in BCD with bits 0-7 kept: the BIOS stops the
// stream at the first X-buffer flag (no disc: ignored message sectors).
// DMA Control and Interrupt Vector read 0 as unknown addresses do, and say
// so as those do.
TEST(CdiCdic, DmaControlAndInterruptVectorReadAsUnknownAddresses)
{
	sys_machine m("cdimono1", cdic_setup({}));
	m.run_frames(2);
	m.clear_log();
	for (offs_t a : { 0x303ff8u, 0x303ffcu })
		EXPECT_EQ(memory_read_word_16be(m.program(), a), 0) << std::hex << a;
	const std::string log = m.log();
	EXPECT_NE(log.find("cdic_r: UNIMPLEMENTED: Unknown address: 3ff8 & ffff\n"), std::string::npos) << log;
	EXPECT_NE(log.find("cdic_r: UNIMPLEMENTED: Unknown address: 3ffc & ffff\n"), std::string::npos) << log;
	EXPECT_EQ(log.find("DMA Control Register"), std::string::npos) << log;
}

TEST(CdiCdic, DiscTimeAdvancesInBcd)
{
	const struct
	{
		uint32_t from, to;
	} rows[] = { { 0x00020000, 0x00020100 }, { 0x00020900, 0x00021000 }, { 0x00027400, 0x00030000 },
		         { 0x00597400, 0x01000000 }, { 0x09597400, 0x10000000 }, { 0x000201ab, 0x000202ab } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << std::hex << row.from);
		std::vector<cdi_cdic_step> steps = { wr(TIME_HI, row.from >> 16), wr(TIME_LO, row.from & 0xffff), wr(CMD, 0x2a),
			                                 wr(DBUF, 0x8000) };
		steps.push_back({ 0, 0, "1:\tmove.w 0x303ff6,%d0\n\tbpl 1b\n\tmove.w #0,0x303c00\n" });
		sys_machine m("cdimono1", cdic_setup(steps));
		m.run_frames(6);
		ASSERT_TRUE(passed(m)) << m.output();
		EXPECT_EQ(cdic(m).time, row.to);
		EXPECT_TRUE(timer_idle(cdic(m).interrupt_timer));
	}
}

// How streams end, what arrives where and what is played.
TEST(CdiCdic, StreamEndingsSlotsAndChannels)
{
	std::vector<cdi_xa_sector> mismatch = data_sectors(40);
	for (size_t i = 5; i < mismatch.size(); i++)
		mismatch[i].file = 2;
	std::vector<cdi_xa_sector> eof = data_sectors(40);
	eof[3].submode |= XA_EOF;
	std::vector<cdi_xa_sector> messages = data_sectors(40);
	for (cdi_xa_sector &s : messages)
		s.submode = 0;
	std::vector<cdi_xa_sector> unhandled = tone_stream(40, false);
	for (cdi_xa_sector &s : unhandled)
		if (s.coding == 5)
			s.coding = 0x14;
	std::vector<cdi_xa_sector> unhandled2 = unhandled;
	for (cdi_xa_sector &s : unhandled2)
		if (s.coding == 0x14)
			s.coding = 0x02;

	const struct
	{
		const char *name;
		std::vector<cdi_xa_sector> disc;
		std::vector<cdi_cdic_step> steps;
		int delivered;            // -1: the whole disc
		bool running;             // the stream still runs at the end
		int32_t freq;             // audio_sample_freq at the end
		const char *logged;
	} rows[] = {
		{ "0x23 delivers one sector", data_sectors(40),
		  [] {
			  std::vector<cdi_cdic_step> s = stream(0x2a);
			  s.insert(s.end(), { wait_sectors(1), wr(CMD, 0x23), wr(DBUF, 0x8000) });
			  return s;
		  }(),
		  2, false, 0, nullptr },
		{ "0x23 alone while idle does nothing", data_sectors(40), stream(0x23), 0, false, 0, nullptr },
		{ "a file mismatch ends the stream silently", mismatch, stream(0x2a), 5, false, 0, nullptr },
		{ "an end-of-file sector ends it", eof, stream(0x2a), 4, false, 0, nullptr },
		{ "message sectors raise nothing", messages, stream(0x2a), 0, false, 0, "Message sector, ignored\n" },
		{ "audio of an unselected channel arrives as data", tone_stream(40, false, 1),
		  stream(0x2a, { wr(CHAN_HI, 0), wr(CHAN_LO, 1) }), -1, false, 0, nullptr },
		{ "audio of a selected channel is played", tone_stream(40, false, 1),
		  stream(0x2a, { wr(CHAN_HI, 0), wr(CHAN_LO, 2) }), -1, false, 18900, "Audio sector\n" },
		{ "coding 0x14 plays silence", unhandled, stream(0x2a), -1, false, 18900, "play_xa: unhandled xa mode 00000014\n" },
		{ "coding 0x02 plays silence", unhandled2, stream(0x2a), -1, false, 18900, "play_xa: unhandled xa mode 00000002\n" },
		{ "unknown commands are logged", data_sectors(40), stream(0x99), 0, false, 0, "Unknown CDIC command: 99\n" },
		{ "0x2e stops the stream", data_sectors(40),
		  [] {
			  std::vector<cdi_cdic_step> s = stream(0x2a);
			  s.insert(s.end(), { wait_sectors(3), wr(CMD, 0x2e), wr(DBUF, 0x8000) });
			  return s;
		  }(),
		  3, false, 0, nullptr },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		disc_file disc(row.disc);
		sys_machine m("cdimono1", cdic_setup(row.steps, disc.path));
		m.run_frames(60);
		ASSERT_TRUE(passed(m)) << m.output();
		// past the disc's end the sectors read as zeros: file 0 ends the stream
		const int want = row.delivered < 0 ? int(row.disc.size()) : row.delivered;
		EXPECT_EQ(sectors(m), want);
		EXPECT_EQ(!timer_idle(cdic(m).interrupt_timer), row.running);
		EXPECT_EQ(cdic(m).audio_sample_freq, row.freq);
		if (row.logged != nullptr)
		{
			EXPECT_NE(m.log().find(row.logged), std::string::npos) << row.logged;
			// an unhandled coding is said once, however many sectors carry it
			if (std::strncmp(row.logged, "play_xa", 7) == 0)
			{
				const std::string log = m.log();
				EXPECT_EQ(log.find("play_xa"), log.rfind("play_xa")) << "logged again";
			}
		}
		for (int n = 0; n < std::min(want, 64); n++)
		{
			const cdi_xa_sector &sector = row.disc[size_t(n)];
			EXPECT_EQ((logged_buffer(m, n) & 4) != 0, sector.coding != 0 && row.freq != 0) << "sector " << n;
			if (sector.data.empty())
			{
				EXPECT_EQ(logged_lba(m, n), n) << "sector " << n;
			}
		}
	}
}

/* ----- sound maps ----- */

namespace {

// A sound-map buffer of the coding given in the CDIC RAM at a byte offset:
// every group's parameters and samples from the routine (the image bytes
// of the slot layout: byte 11 the coding, groups from byte 12).
void put_sound_map(sys_machine &m, uint32_t offset, uint8_t coding, uint8_t param, uint8_t sample)
{
	uint8_t image[2340] = {};
	image[11] = coding;
	for (int g = 0; g < 18; g++)
	{
		std::memset(image + 12 + 128 * g + 4, param, 8);
		std::memset(image + 12 + 128 * g + 16, sample, 112);
	}
	uint16_t *ram = cdic(m).ram;
	for (uint32_t k = 0; k < 2340; k += 2)
		ram[((offset + k) % CDIC_RAM_BYTES) / 2] = uint16_t(image[k] << 8 | image[k + 1]);
}

} // anonymous namespace

// Z-buffer 0x2800 while idle: 0x2800 plays after 1/75 s without an
// interrupt, then 0x3200 after the period its coding names, with one, then
// 0x2800 again; a coding of 0xFF stops the map. The history carries into
// the sound map from what came before.
TEST(CdiCdic, SoundMapsAlternateTheFirstWithoutAnInterrupt)
{
	sys_machine m("cdimono1", cdic_setup({ wr(ZBUF, 0x2800) }));
	put_sound_map(m, 0x2800, 0x00, 0x10, 0x00);   // filter 1, zero samples: the history decays
	put_sound_map(m, 0x3200, 0x04, 0x00, 0x11);   // 18,900 Hz: 213 ms
	cdic(m).xa_last[0] = cdic(m).xa_last[1] = 4096;
	m.run_frames(1);   // 16.7 ms: the first period (13.3 ms) is over
	EXPECT_EQ(cdic(m).decode_addr, 0x3200);
	EXPECT_EQ(bank0_word(m, kCdiSoundMaps), 0);
	EXPECT_EQ(cdic(m).audio_sample_freq, 37800);
	EXPECT_GT(cdic(m).xa_last[0], 0) << "the history carried into the map";
	m.run_frames(13);  // 233 ms: 0x3200 played at 227 ms with an interrupt
	EXPECT_EQ(cdic(m).decode_addr, 0x2800);
	EXPECT_EQ(bank0_word(m, kCdiSoundMaps), 1);
	EXPECT_EQ(cdic(m).audio_sample_freq, 18900);
	EXPECT_EQ(cdic(m).xa_last[0], 4096);
	m.run_frames(7);   // 350 ms: 0x2800 again at 333 ms
	EXPECT_EQ(cdic(m).decode_addr, 0x3200);
	EXPECT_EQ(bank0_word(m, kCdiSoundMaps), 2);
	EXPECT_EQ(cdic(m).audio_sample_freq, 37800);

	put_sound_map(m, 0x3200, 0xff, 0x00, 0x00);   // not valid: the map stops
	m.run_frames(30);
	EXPECT_TRUE(timer_idle(cdic(m).audio_sample_timer));
	EXPECT_EQ(cdic(m).decode_addr, 0xffff);
	ASSERT_TRUE(passed(m)) << m.output();
}

// A map at 0x3A00 runs past the RAM's end: it wraps, and the next is 0x2000.
TEST(CdiCdic, SoundMapPastTheRamEndWraps)
{
	sys_machine m("cdimono1", cdic_setup({ wr(ZBUF, 0x3a00) }));
	put_sound_map(m, 0x3a00, 0x01, 0x00, 0x11);
	put_sound_map(m, 0x2000, 0x01, 0x00, 0x22);
	m.run_frames(20);
	ASSERT_TRUE(passed(m)) << m.output();
	EXPECT_GE(bank0_word(m, kCdiSoundMaps), 2);
	EXPECT_TRUE(cdic(m).decode_addr == 0x2000 || cdic(m).decode_addr == 0x3a00);
}

/* ----- CD audio ----- */

// Command 0x28 at 00:01:00 plays the audio track from block 75 through
// "cdda", a sector of it delivered each 1/75 s with the status block.
TEST(CdiCdic, CdAudioPlaysThroughCdda)
{
	disc_file disc(data_sectors(75), 300, [](uint32_t frame, int i, int16_t *l, int16_t *r) {
		*l = *r = int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * 1000.0 * (frame * 588 + uint32_t(i)) / 44100.0)));
	});
	sys_setup how = cdic_setup({ wr(TIME_HI, 0x0001), wr(TIME_LO, 0x0000), wr(CMD, 0x28), wr(DBUF, 0x8000) }, disc.path);
	how.record = true;
	sys_machine m("cdimono1", how);
	m.run_frames(90);
	ASSERT_TRUE(passed(m)) << m.output();
	EXPECT_GT(sectors(m), 100);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), left.size() / 4), 1000.0, 10.0);
	EXPECT_GT(sys_tone_level(left, left.size() / 4), 3000.0);
	EXPECT_NE(m.log().find("Playing CDDA sector from MSF location 010002\n"), std::string::npos);
	// the status block of the last step: CD audio, then M S F twice
	const uint16_t *slot = cdic(m).ram + (cdic(m).data_buffer & 1 ? 0xa00 : 0) / 2 + 0x924 / 2;
	EXPECT_EQ(slot[0], 1);
	EXPECT_EQ(slot[1], 1);
	EXPECT_EQ(slot[3], slot[7]);
	EXPECT_EQ(slot[4], slot[8]);
}

// Command 0x2C steps through the disc from 00:00:05 (block 5, no two-second
// offset): each sector flips the slot, sets data buffer bit 14 and carries
// the seek status block; reading the X-buffer while a sound map's flag is
// pending leaves input 4 asserted.
TEST(CdiCdic, SeekStepsAndTheSharedInterruptLine)
{
	disc_file disc(data_sectors(100));
	sys_machine m("cdimono1", cdic_setup({ wr(TIME_HI, 0x0000), wr(TIME_LO, 0x0500), wr(CMD, 0x2c), wr(DBUF, 0x8000) },
	                                     disc.path));
	m.run_frames(10);
	ASSERT_TRUE(passed(m)) << m.output();
	ASSERT_GT(sectors(m), 5);
	EXPECT_EQ(logged_lba(m, 0), 5);
	EXPECT_EQ(logged_lba(m, 1), 6);
	EXPECT_EQ(logged_buffer(m, 0) & 0x4001, 0x4001);
	EXPECT_EQ(logged_buffer(m, 1) & 0x4001, 0x4000);
	const cdic_regs &r = cdic(m);
	const uint16_t *status = r.ram + ((r.data_buffer & 1) ? 0xa00 : 0) / 2 + 0x924 / 2;
	EXPECT_EQ(status[0], 0x41);
	EXPECT_EQ(status[1], 1);
	EXPECT_EQ(status[5], status[9]);
	EXPECT_NE(status[5], 0);

	cdic(m).audio_buffer = 0x8000;
	cdic(m).x_buffer = 0x8000;
	m.clear_log();
	EXPECT_EQ(memory_read_word_16be(m.program(), 0x303ff6), 0x8000);
	EXPECT_EQ(m.log().find("Clearing CDIC interrupt line"), std::string::npos) << "released with a sound map pending";
	EXPECT_EQ(memory_read_word_16be(m.program(), 0x303ff4), 0x8000);
	EXPECT_NE(m.log().find("Clearing CDIC interrupt line"), std::string::npos);
	EXPECT_EQ(cdic(m).audio_buffer | cdic(m).x_buffer, 0);
}

/* ----- the DMA copy ----- */

// The copy wraps within the planar bank and within the CDIC RAM.
TEST(CdiCdic, DmaCopyWrapsInItsBankAndTheRam)
{
	const struct
	{
		const char *name;
		uint32_t counter;
		uint16_t words, ram;
		bool to_memory;
		uint32_t check_mem, check_ram;   // a planar byte address and RAM offset the copy pairs
	} rows[] = {
		{ "to memory past bank 1's end", 0x27fff0, 0x20, 0x0000, true, 0x200000, 0x0010 },
		{ "to memory past bank 0's end", 0x07fffe, 0x08, 0x0100, true, 0x000004, 0x0106 },
		{ "from memory past the RAM's end", 0x210000, 0x100, 0x3b00, false, 0x210100, 0x0000 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		const std::vector<cdi_cdic_step> steps = {
			wr(0x80004004, row.to_memory ? 0x0080 : 0x0000), wr(0x8000400a, row.words),
			wr(0x8000400c, row.counter >> 16), wr(0x8000400e, row.counter & 0xffff), wr(DMACTL, row.ram) };
		sys_machine m("cdimono1", cdic_setup(steps));
		cdi_state *state = cdi_get_state(m);
		for (uint32_t i = 0; i < CDIC_RAM_BYTES / 2; i++)
			state->cdic.ram[i] = uint16_t(0xc000 | i);
		for (uint32_t i = 0x8000; i < 0x8100; i++)
			state->planar_ram[1][i] = uint16_t(0xb000 | i);
		m.run_frames(2);
		ASSERT_TRUE(passed(m)) << m.output();
		const uint16_t *bank = state->planar_ram[row.check_mem >= 0x200000 ? 1 : 0];
		EXPECT_EQ(bank[(row.check_mem & 0x7ffff) / 2], state->cdic.ram[row.check_ram / 2]);
		EXPECT_EQ(state->scc68070.dma.channel[0].memory_address_counter, row.counter + 2u * row.words);
	}
}

/* ----- bad discs ----- */

// Each plays or stops as the stream rules say; nothing is read outside the
// sector buffer (the sanitizer build watches).
TEST(CdiCdic, BadDiscsPlayOrStop)
{
	std::vector<cdi_xa_sector> odd = data_sectors(20);
	odd[2].channel = 0xef;   // channel 15 by its low five bits
	odd[2].submode = XA_REALTIME | XA_FORM2 | XA_AUDIO;
	odd[2].coding = 0xff;
	odd[4].submode = 0xff;   // every bit: data, end of file
	const struct
	{
		const char *name;
		std::vector<cdi_xa_sector> sectors;
		uint32_t audio_frames, image_frames;
		uint16_t file;
		int delivered;
	} rows[] = {
		{ "a truncated track", data_sectors(100), 0, 10, 0x0100, 10 },
		{ "subheader fields out of range", odd, 0, 0, 0x0100, 5 },
		{ "no data track", {}, 200, 0, 0x0100, 0 },
		{ "no data track, file 0", {}, 200, 0, 0x0000, -1 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		disc_file disc(row.sectors, row.audio_frames,
		               [](uint32_t frame, int i, int16_t *l, int16_t *r) { *l = *r = int16_t(frame * 977 + uint32_t(i) * 31); },
		               row.image_frames);
		std::vector<cdi_cdic_step> steps = stream(0x2a);
		steps[0] = wr(FILE_REG, row.file);
		sys_machine m("cdimono1", cdic_setup(steps, disc.path));
		m.run_frames(60);
		ASSERT_TRUE(passed(m)) << m.output();
		if (row.delivered >= 0)
		{
			EXPECT_EQ(sectors(m), row.delivered);
		}
		EXPECT_EQ(m.log().find("play_xa: unhandled xa mode 000000ff\n") != std::string::npos, row.name[0] == 's');
	}
}

/* ----- the ADPCM decoder ----- */

namespace {

// A sector image of one coding: every group's parameters the byte given,
// sample byte j of a group the routine's.
std::vector<uint8_t> xa_image(uint8_t coding, uint8_t param, const std::function<uint8_t(int g, int j)> &sample)
{
	std::vector<uint8_t> image(2340, 0);
	image[11] = coding;
	for (int g = 0; g < 18; g++)
	{
		std::memset(&image[size_t(12 + 128 * g + 4)], param, 8);
		for (int j = 0; j < 112; j++)
			image[size_t(12 + 128 * g + 16 + j)] = sample(g, j);
	}
	return image;
}

int nib(uint8_t b, bool high) { return int(int8_t(uint8_t(high ? (b & 0xf0) : (b << 4)))) >> 4; }

} // anonymous namespace

// With filter 0 and range 0 each layout gives its raw values scaled, in its
// order: frame f's left and right from the group bytes the layout names.
TEST(CdiAdpcm, LayoutsScaleTheirSamplesWithoutPrediction)
{
	auto pattern = [](int g, int j) { return uint8_t(g * 29 + j * 37 + 5); };
	const struct
	{
		uint8_t coding;
		int size;
		int32_t rate;
		// left and right of frame i of group g
		std::function<std::pair<int, int>(int g, int i)> want;
	} rows[] = {
		{ 0x00, 4, 37800, [&](int g, int i) { const int u = i / 28, k = i % 28, v = nib(pattern(g, 4 * k + u / 2), u & 1) * 4096; return std::make_pair(v, v); } },
		{ 0x40, 4, 37800, [&](int g, int i) { const int u = i / 28, k = i % 28, v = nib(pattern(g, 4 * k + u / 2), u & 1) * 4096; return std::make_pair(v, v); } },
		{ 0x04, 4, 18900, [&](int g, int i) { const int u = i / 28, k = i % 28, v = nib(pattern(g, 4 * k + u / 2), u & 1) * 4096; return std::make_pair(v, v); } },
		{ 0x01, 2, 37800, [&](int g, int i) { const uint8_t b = pattern(g, 4 * (i % 28) + i / 28); return std::make_pair(nib(b, false) * 4096, nib(b, true) * 4096); } },
		{ 0x05, 2, 18900, [&](int g, int i) { const uint8_t b = pattern(g, 4 * (i % 28) + i / 28); return std::make_pair(nib(b, false) * 4096, nib(b, true) * 4096); } },
		{ 0x10, 2, 37800, [&](int g, int i) { const int v = int8_t(pattern(g, 4 * (i % 28) + i / 28)) * 256; return std::make_pair(v, v); } },
		{ 0x11, 1, 37800, [&](int g, int i) { const int p = i / 28, k = i % 28; return std::make_pair(int8_t(pattern(g, 4 * k + 2 * p)) * 256, int8_t(pattern(g, 4 * k + 2 * p + 1)) * 256); } },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << "coding " << std::hex << int(row.coding));
		const std::vector<uint8_t> image = xa_image(row.coding, 0x00, pattern);
		int32_t history[4] = { 1000, 2000, 3000, 4000 }, rate = 0;
		int16_t frames[CDIC_XA_MAX_FRAMES * 2];
		ASSERT_EQ(cdic_xa_decode(image.data(), history, frames, &rate), row.size);
		EXPECT_EQ(rate, row.rate);
		const int per_group = row.size * 1008 / 18;
		for (int f = 0; f < row.size * 1008; f++)
		{
			const std::pair<int, int> want = row.want(f / per_group, f % per_group);
			ASSERT_EQ(frames[2 * f], want.first) << "frame " << f;
			ASSERT_EQ(frames[2 * f + 1], want.second) << "frame " << f;
		}
	}
}

// Prediction: sums wrap at 16 bits; the history carries from one sector into
// the next; filters 5-15 predict nothing and read nothing outside the table;
// codings without a layout give silence.
TEST(CdiAdpcm, PredictionWrapHistoryAndOddFilters)
{
	int16_t frames[CDIC_XA_MAX_FRAMES * 2];
	int32_t rate = 0;

	// filter 1 (60/64), range 0, every nibble 7: 28672, then
	// 28672 + (28672 x 60 + 32) >> 6 = 55552, wrapped -9984, then
	// 28672 + (-9984 x 60 + 32) >> 6 = 19312
	{
		int32_t history[4] = {};
		const std::vector<uint8_t> image = xa_image(0x00, 0x10, [](int, int) { return uint8_t(0x77); });
		ASSERT_EQ(cdic_xa_decode(image.data(), history, frames, &rate), 4);
		EXPECT_EQ(frames[0], 28672);
		EXPECT_EQ(frames[2], -9984);
		EXPECT_EQ(frames[4], 19312);
	}
	// a sector of 1s (4096) then one of zero samples through filter 2:
	// (4096 x 115 - 4096 x 52 + 32) >> 6 = 4032, then (4032 x 115 - 4096 x 52 + 32) >> 6 = 3917
	{
		int32_t history[4] = {};
		const std::vector<uint8_t> ones = xa_image(0x00, 0x00, [](int, int) { return uint8_t(0x11); });
		const std::vector<uint8_t> zeros = xa_image(0x00, 0x20, [](int, int) { return uint8_t(0); });
		cdic_xa_decode(ones.data(), history, frames, &rate);
		EXPECT_EQ(history[0], 4096);
		EXPECT_EQ(history[1], 4096);
		cdic_xa_decode(zeros.data(), history, frames, &rate);
		EXPECT_EQ(frames[0], 4032);
		EXPECT_EQ(frames[2], 3917);
	}
	// stereo: the right history apart from the left
	{
		int32_t history[4] = { 0, 0, 6400, 0 };
		const std::vector<uint8_t> image = xa_image(0x01, 0x10, [](int, int) { return uint8_t(0); });
		cdic_xa_decode(image.data(), history, frames, &rate);
		EXPECT_EQ(frames[0], 0);
		EXPECT_EQ(frames[1], 6000);
	}
	for (uint8_t filter : { 5, 9, 15 })
	{
		SCOPED_TRACE(int(filter));
		int32_t history[4] = { 5000, 5000, 0, 0 };
		const std::vector<uint8_t> image = xa_image(0x00, uint8_t(filter << 4 | 2), [](int, int) { return uint8_t(0x33); });
		ASSERT_EQ(cdic_xa_decode(image.data(), history, frames, &rate), 4);
		EXPECT_EQ(frames[0], 3 * 4096 >> 2);
	}
	for (uint8_t coding : { 0x02, 0x14, 0x3f, 0xff })
	{
		SCOPED_TRACE(int(coding));
		int32_t history[4] = { 7, 8, 9, 10 };
		const std::vector<uint8_t> image = xa_image(coding, 0x00, [](int, int) { return uint8_t(0x77); });
		std::fill(std::begin(frames), std::end(frames), int16_t(1));
		ASSERT_EQ(cdic_xa_decode(image.data(), history, frames, &rate), -2);
		EXPECT_EQ(rate, 18900);
		EXPECT_TRUE(std::all_of(frames, frames + 2 * 2016, [](int16_t s) { return s == 0; }));
		EXPECT_EQ(history[0], 7);
	}
}

// Recorded with -wavwrite, a stream of 1 kHz tone sectors plays at 1 kHz
// on the side its coding names and leaves the other silent.
TEST(CdiAdpcm, ToneSectorsPlayAt1kHzOnTheirSide)
{
	for (bool right : { false, true })
	{
		SCOPED_TRACE(right ? "right" : "left");
		temp_dir dir;
		ASSERT_EQ(cdi_write_disc(dir.path() + "/disc.chd", tone_stream(600, right)), "");
		sys_write_rom_set(dir, "cdimono1", cdi_bios_files(cdi_bios(cdi_cdic_body(stream(0x2a)))));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "cdimono1 -rompath . -cdrom disc.chd -video none -seconds_to_run 3 "
		                                             "-wavwrite tone.wav",
		                                 &status);
		ASSERT_EQ(status, 0) << out;
		uint32_t rate = 0;
		sys_wav_first_channel(dir.read("tone.wav"), &rate);
		const std::vector<int16_t> stereo = sys_wav_samples(dir.read("tone.wav"));
		const std::vector<int16_t> side = sys_channel(stereo, right ? 1 : 0), other = sys_channel(stereo, right ? 0 : 1);
		ASSERT_GT(rate, 0u);
		const size_t from = rate / 2;
		EXPECT_NEAR(sys_tone_frequency(side, int(rate), from), 1000.0, 10.0);
		EXPECT_GT(sys_tone_level(side, from), 5000.0);
		EXPECT_LT(sys_tone_level(other, from), 100.0);
	}
}

/* ----- save states ----- */

// Saved during a stream with ADPCM playing: the frames, samples, RAM, CDIC
// RAM and registers and the decoder's history after 100 frames come out the
// same after a load.
TEST(CdiCdic, StateRoundTripDuringAnAdpcmStream)
{
	disc_file disc(tone_stream(900, false));
	sys_setup how = cdic_setup(stream(0x2a), disc.path);
	how.record = true;
	sys_machine m("cdimono1", how);
	m.run_frames(40);
	ASSERT_TRUE(passed(m)) << m.output();
	ASSERT_EQ(cdic(m).audio_sample_freq, 18900);
	bool found[6] = {};
	const char *names[6] = { "cdic->xa_last", "cdic->decode_addr", "cdic->decode_delay", "cdic->audio_sample_period.seconds",
		                     "cdic->audio_sample_period.attoseconds", "cdic->audio_sample_size" };
	for (const auto &entry : state_entries(m))
		for (int i = 0; i < 6; i++)
			found[i] |= entry.first == std::string("globals/0/") + names[i];
	for (int i = 0; i < 6; i++)
		EXPECT_TRUE(found[i]) << names[i];
	expect_state_round_trip(m, 100, [&]() {
		const cdi_state *state = cdi_get_state(m);
		const uint8_t *planar = reinterpret_cast<const uint8_t *>(state->planar_ram[0]);
		const uint8_t *ram = reinterpret_cast<const uint8_t *>(state->cdic.ram);
		std::vector<uint8_t> bytes(planar, planar + CDI_PLANAR_BYTES);
		bytes.insert(bytes.end(), ram, ram + CDIC_RAM_BYTES);
		const cdic_regs &r = state->cdic;
		const uint32_t regs[] = { r.command, r.time, r.file, r.channel, r.x_buffer, r.data_buffer, r.z_buffer,
			                      uint32_t(r.xa_last[0]), uint32_t(r.xa_last[1]), uint32_t(r.xa_last[2]), uint32_t(r.xa_last[3]) };
		bytes.insert(bytes.end(), reinterpret_cast<const uint8_t *>(regs), reinterpret_cast<const uint8_t *>(regs + 11));
		return bytes;
	});
}
