// The GD-ROM drive behind its ATAPI interface on a machine of the test's own
// (an SH-4 with main RAM, the GD-ROM and G1 register blocks, a CD-ROM image
// and CD audio): packets sent through the data port, data moved by the G1
// DMA into main RAM through the SH-4's direct transfer. The disc has a
// low-density data track, an audio track and a high-density data track from
// LBA 45,000, every data byte known to the test.
#include "mediatest.h"

#include "assembler.h"
#include "cdimage.h"
#include "drux/devices/chd_cd.h"
#include "drux/machine/dc.h"
#include "drux/machine/dc_g1.h"
#include "drux/machine/dc_gdrom.h"
#include "emu/cpu/sh4/sh4.h"
#include "emu/cpuexec.h"
#include "emu/mconfig.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/sound.h"
#include "emu/sound/cdda.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t UPPER = 0xFFFFFFFF00000000ull, LOWER = 0x00000000FFFFFFFFull;
constexpr uint32_t ISTNRM = SB_ISTNRM, ISTEXT = SB_ISTEXT;
constexpr uint32_t GDROM_DMA_DONE = 1u << IST_DMA_GDROM;
constexpr uint32_t RAM = 0x0C000000, DEST = 0x0C010000;
constexpr uint32_t LD_FRAMES = 300, AUDIO_FRAMES = 44700, HD_START = 45000, HD_FRAMES = 200;

// The task file.
constexpr uint32_t ALTSTATUS = 0x005F7018, DATA = 0x005F7080, ERROR_FEATURES = 0x005F7084, INTREASON = 0x005F7088,
                   COUNTLOW = 0x005F7090, COUNTHIGH = 0x005F7094, STATUS_COMMAND = 0x005F709C;

ADDRESS_MAP_START(gdrom_test_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000000, 0x0000ffff) AM_RAM
	AM_RANGE(0x005f6800, 0x005f69ff) AM_READWRITE(dc_sysctrl_r, dc_sysctrl_w)
	AM_RANGE(0x005f7000, 0x005f70ff) AM_READWRITE(dc_drux_gdrom_r, dc_drux_gdrom_w)
	AM_RANGE(0x005f7400, 0x005f74ff) AM_READWRITE(dc_drux_g1_ctrl_r, dc_drux_g1_ctrl_w)
	AM_RANGE(0x0c000000, 0x0c07ffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(gdrom_test_config)
	MCONFIG_CPU_ADD("maincpu", sh4_get_info, 200000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gdrom_test_map)
	MCONFIG_CDROM_ADD("cdrom")
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
MCONFIG_END

// The user data of a data-track frame.
uint8_t disc_byte(uint32_t lba, uint32_t i) { return uint8_t(lba * 29 + i * 13 + (i >> 8) + 1); }

void fill_data(uint32_t lba, uint8_t *frame)
{
	if (lba < LD_FRAMES || lba >= HD_START)
		for (uint32_t i = 0; i < 2048; i++)
			frame[i] = disc_byte(lba, i);
}

std::vector<uint8_t> disc_bytes(uint32_t lba, uint32_t blocks)
{
	std::vector<uint8_t> v;
	for (uint32_t s = lba; s < lba + blocks; s++)
		for (uint32_t i = 0; i < 2048; i++)
			v.push_back(disc_byte(s, i));
	return v;
}

const std::vector<cd_track_spec> gd_tracks = {
	{ "MODE1", LD_FRAMES, false }, { "AUDIO", AUDIO_FRAMES, false }, { "MODE1", HD_FRAMES, false } };

typedef std::vector<uint8_t> bytes;

class GdromTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		machine.capture_log().start_with_streams();
		atapi_init(machine);
		machine.reset();
		image_init(machine);
		cpu_add_suspend_reasons(machine->firstcpu, SUSPEND_BY_HALT, 1);
		dc_sysctrl_regs[ISTNRM] = dc_sysctrl_regs[ISTEXT] = 0;
	}
	void TearDown() override
	{
		eject();
		image_unload_all(machine);
	}
	void eject()
	{
		cdda_set_cdrom(machine.device("cdda"), nullptr);
		image_unload(machine.device("cdrom"));
	}

	// The disc (or none) in the drive, then the interface reset.
	bool insert(const std::vector<cd_track_spec> &tracks = gd_tracks, uint32_t image_frames = 0)
	{
		if (!write_cd_image(env.path("disc.chd"), tracks, fill_data, image_frames))
			return false;
		running_device *cdrom = machine.device("cdrom");
		const bool loaded = image_load_existing(cdrom, "disc.chd") == 0;
		if (loaded)
			cdda_set_cdrom(machine.device("cdda"), mess_cd_get_cdrom_file(cdrom));
		atapi_reset(machine);
		return loaded;
	}

	// A 32-bit write through a 64-bit handler: the upper half at address & 4.
	typedef void (*write_handler)(address_space *, offs_t, uint64_t, uint64_t);
	static void write32(write_handler handler, uint32_t address, uint32_t value)
	{
		const offs_t offset = (address & 0xFF) >> 3;
		if (address & 4)
			handler(nullptr, offset, uint64_t(value) << 32, UPPER);
		else
			handler(nullptr, offset, value, LOWER);
	}
	static void put(uint32_t address, uint32_t value) { write32(dc_drux_gdrom_w, address, value); }
	static void g1(uint32_t address, uint32_t value) { write32(dc_drux_g1_ctrl_w, address, value); }
	static uint32_t reg(uint32_t address)
	{
		const offs_t offset = (address & 0xFF) >> 3;
		if (address & 4)
			return uint32_t(dc_drux_gdrom_r(nullptr, offset, UPPER) >> 32);
		return uint32_t(dc_drux_gdrom_r(nullptr, offset, LOWER));
	}
	static void data_w(uint16_t word) { dc_drux_gdrom_w(nullptr, (DATA & 0xFF) >> 3, word, 0xFFFF); }
	static uint32_t byte_count() { return reg(COUNTLOW) | reg(COUNTHIGH) << 8; }

	// PACKET, then the 12 bytes through the data port; DMA selected.
	static void packet(bytes b)
	{
		b.resize(12);
		put(ERROR_FEATURES, 1);
		put(STATUS_COMMAND, 0xA0);
		for (size_t i = 0; i < 12; i += 2)
			data_w(uint16_t(b[i] | b[i + 1] << 8));
	}

	// Starts the G1 DMA to dest and runs it to its end: the pieces moved and
	// the external interrupt and DMA-done bits seen after each.
	struct piece
	{
		int32_t bytes;
		bool external, done;
	};
	std::vector<piece> dma(uint32_t dest = DEST)
	{
		g1(0x005F7404, dest);
		g1(0x005F740C, 1);
		g1(0x005F7414, 1);
		g1(0x005F7418, 1);
		return run_transfer();
	}
	// Runs the transfer timer until it stops.
	std::vector<piece> run_transfer()
	{
		std::vector<piece> pieces;
		for (int guard = 0; guard < 64 && timer_is_enabled(atapi.atapi_timer); guard++)
		{
			const int32_t bytes = atapi.atapi_xferlen;
			// a step past the expiry: a timer armed for no time fires too
			machine.run_until(attotime_add(timer_get_expire_time(atapi.atapi_timer), attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000000)));
			pieces.push_back({ bytes, (dc_sysctrl_regs[ISTEXT] & 1) != 0, (dc_sysctrl_regs[ISTNRM] & GDROM_DMA_DONE) != 0 });
			dc_sysctrl_regs[ISTNRM] = dc_sysctrl_regs[ISTEXT] = 0;
		}
		return pieces;
	}

	bytes ram(uint32_t address, uint32_t length)
	{
		address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
		const uint8_t *p = static_cast<const uint8_t *>(memory_get_read_ptr(space, address));
		return bytes(p, p + length);
	}
	void fill_ram(uint8_t value, uint32_t length = 0x30000)
	{
		address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
		std::memset(memory_get_write_ptr(space, DEST), value, length);
	}

	// A data-in packet moved to DEST: the first n bytes.
	bytes reply(const bytes &command, uint32_t n)
	{
		packet(command);
		dma();
		return ram(DEST, n);
	}

	bool logged(const std::string &line) const { return machine.log_text().find(line) != std::string::npos; }

	media_env env;
	test_machine machine{ gdrom_test_config };
	channel_capture console{ OUTPUT_CHANNEL_INFO };
};

TEST_F(GdromTest, CdReadMovesItsDataInPiecesWithAnInterruptAfterEach)
{
	ASSERT_TRUE(insert());
	// 45,150 - 150: LBA 45,000, 64 blocks of 2048 bytes, read type 2, data select 2
	packet({ 0x30, 0x24, 0x00, 0xB0, 0x5E, 0, 0, 0, 0x00, 0x00, 0x40, 0 });
	EXPECT_EQ(reg(STATUS_COMMAND), 0xD0u);
	EXPECT_EQ(reg(INTREASON), 2u);
	EXPECT_EQ(byte_count(), 0xF800u);
	EXPECT_EQ(dc_sysctrl_regs[ISTEXT] & 1, 1u);
	dc_sysctrl_regs[ISTEXT] = 0;

	const std::vector<piece> pieces = dma();
	ASSERT_EQ(pieces.size(), 3u);
	const int32_t sizes[] = { 0xF800, 0xF800, 0x1000 };
	for (size_t i = 0; i < 3; i++)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(pieces[i].bytes, sizes[i]);
		EXPECT_TRUE(pieces[i].external);
		EXPECT_EQ(pieces[i].done, i == 2);
	}
	EXPECT_EQ(ram(DEST, 0x20000), disc_bytes(HD_START, 64));
	EXPECT_EQ(reg(STATUS_COMMAND), 0x40u);
	EXPECT_EQ(reg(ALTSTATUS), 0x40u);
	EXPECT_EQ(reg(INTREASON), 3u);
	EXPECT_EQ(dc_drux_g1_ctrl_r(nullptr, 3, LOWER), 0u);   // 0x005F7418: DMA start back to 0
}

TEST_F(GdromTest, SectorReadsEqualTheImage)
{
	ASSERT_TRUE(insert());
	struct
	{
		bytes command;
		uint32_t lba, blocks;
	} rows[] = {
		{ { 0x28, 0, 0, 0, 0, 5, 0, 0, 2 }, 5, 2 },                                      // READ(10)
		{ { 0xA8, 0, 0, 0, 0xAF, 0xD2, 0, 0, 0, 3 }, 45010, 3 },                         // READ(12)
		{ { 0x30, 0x24, 0x00, 0x00, 0x96 + 7, 0, 0, 0, 0, 0, 1 }, 7, 1 },                // CD_READ at 157 - 150
		{ { 0x30, 0x24, 0x00, 0xB1, 0x24, 0, 0, 0, 0, 0, 2 }, HD_FRAMES + HD_START - 1 - 1, 2 },   // the last two
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(int(row.lba));
		fill_ram(0xEE);
		EXPECT_EQ(reply(row.command, row.blocks * 2048), disc_bytes(row.lba, row.blocks));
		EXPECT_EQ(reg(STATUS_COMMAND), 0x40u);
		EXPECT_EQ(ram(DEST + row.blocks * 2048, 4), bytes(4, 0xEE));   // nothing past the data
	}
}

TEST_F(GdromTest, BlockSizePageSplitsSectorsInQuarters)
{
	ASSERT_TRUE(insert());
	// MODE SELECT(10) of 16 bytes: the drive waits for them, then takes the page
	packet({ 0x55, 0, 0, 0, 0, 0, 0, 0, 16 });
	EXPECT_EQ(atapi.atapi_cdata_wait, 16);
	const uint8_t page[16] = { 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 2, 0 };
	dc_sysctrl_regs[ISTEXT] = 0;
	for (int i = 0; i < 16; i += 2)
		data_w(uint16_t(page[i] | page[i + 1] << 8));
	EXPECT_EQ(dc_sysctrl_regs[ISTEXT] & 1, 1u);
	EXPECT_EQ(reg(STATUS_COMMAND), 0u);
	EXPECT_TRUE(logged("GDROM: Experimental SGI 512-byte block extension enabled\n"));

	// READ(10) of block 9: quarter 1 of sector 2
	const bytes sector2 = disc_bytes(2, 1);
	EXPECT_EQ(reply({ 0x28, 0, 0, 0, 0, 9, 0, 0, 1 }, 512), bytes(sector2.begin() + 512, sector2.begin() + 1024));

	// a reset brings back whole sectors
	atapi_reset(machine);
	EXPECT_EQ(reply({ 0x28, 0, 0, 0, 0, 2, 0, 0, 1 }, 2048), sector2);
}

TEST_F(GdromTest, DataInCommandsAnswerTheirBlocks)
{
	ASSERT_TRUE(insert());
	auto text = [](const char *s, size_t n) { return bytes(s, s + n); };
	bytes mode = { 0, 0, 0, 0, 0, 0xB4, 0x19, 0, 0, 0x08 };
	for (uint8_t c : text("SE      Rev 6.42990316", 22))
		mode.push_back(c);
	bytes inquiry(36, 0);
	const uint8_t head[4] = { 0x05, 0x80, 0x05, 0x02 };
	std::memcpy(&inquiry[0], head, 4);
	std::memcpy(&inquiry[8], "Sony", 4);
	std::memcpy(&inquiry[16], "CDU-76S", 7);
	std::memcpy(&inquiry[32], "1.0", 3);
	const uint32_t last = HD_START + HD_FRAMES - 1;
	struct
	{
		const char *what;
		bytes command, expected;
	} rows[] = {
		{ "REQ_MODE", { 0x11, 0, 0, 0, 32 }, mode },
		{ "INQUIRY", { 0x12, 0, 0, 0, 36 }, inquiry },
		{ "MODE SENSE page 0E", { 0x5A, 0, 0x0E, 0, 0, 0, 0, 0, 16 },
		  { 0x8E, 0x0E, 0x04, 0, 0, 0, 0, 0, 0x01, 0xFF, 0x02, 0xFF, 0x04, 0xFF, 0x08, 0xFF } },
		{ "READ CAPACITY", { 0x25 }, { 0, uint8_t(last >> 16), uint8_t(last >> 8), uint8_t(last), 0, 0, 0x08, 0 } },
		{ "READ TOC, allocation 12", { 0x43, 0, 0, 0, 0, 0, 0, 0, 12 }, { 0, 26, 1, 3, 0, 0x14, 1, 0, 0, 0, 0, 0 } },
		{ "READ TOC, all",
		  { 0x43, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF },
		  { 0, 26, 1, 3, 0, 0x14, 1, 0, 0, 0, 0, 0, 0, 0x10, 2, 0, 0, 0, 0x01, 0x2C, 0, 0x14, 3, 0, 0, 0, 0xAF, 0xC8 } },
		{ "READ TOC from track 3 in MSF", { 0x43, 2, 0, 0, 0, 0, 3, 0, 12 }, { 0, 26, 1, 3, 0, 0x14, 3, 0, 0, 0x10, 0, 0 } },
		{ "READ TOC lead-out", { 0x43, 0, 0, 0, 0, 0, 0xAA, 0, 20 },
		  { 0, 26, 1, 3, 0, 0x10, 0xAA, 0, 0, 0, 0xB0, 0x90 } },
		{ "READ TOC past the last track", { 0x43, 0, 0, 0, 0, 0, 4, 0, 20 }, { 0, 26, 1, 3 } },
		{ "READ SUB-CHANNEL, audio stopped by the reads", { 0x42, 0, 0x40, 1, 0, 0, 0, 0, 16 },
		  { 0, 0x13, 0, 12, 1, 0x14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.what);
		fill_ram(0xEE);
		packet(row.command);
		EXPECT_EQ(byte_count(), row.expected.size());
		dma();
		EXPECT_EQ(ram(DEST, uint32_t(row.expected.size())), row.expected);
		// the rest of the sector the DMA moves is zeros, not stale bytes
		EXPECT_EQ(ram(DEST + uint32_t(row.expected.size()), 4), bytes(4, 0));
	}
}

TEST_F(GdromTest, PlayAudioOnADataTrackIsReportedOnce)
{
	ASSERT_TRUE(insert());
	running_device *cdda = machine.device("cdda");
	const bytes sense = { 0x03, 0, 0, 0, 18 };

	packet({ 0x45, 0, 0, 0, 0, 10, 0, 0, 20 });   // data track
	EXPECT_EQ(reg(STATUS_COMMAND), 0x80u);
	EXPECT_EQ(run_transfer().size(), 1u);   // the busy status ends 5000 cycles on
	EXPECT_EQ(reg(STATUS_COMMAND), 0x40u);
	EXPECT_FALSE(cdda_audio_active(cdda));
	EXPECT_TRUE(logged("GDROM: track is NOT audio!\n"));
	bytes first = reply(sense, 18);
	EXPECT_EQ(first[0], 0x71);
	EXPECT_EQ(first[12], 0x64);
	EXPECT_EQ(first[13], 0x00);
	bytes second = reply(sense, 18);
	EXPECT_EQ(second[12], 0x00);
	EXPECT_EQ(second[13], 0x00);

	packet({ 0x45, 0, 0, 0, 0x01, 0x2C, 0, 0, 100 });   // the audio track at 300
	EXPECT_TRUE(cdda_audio_active(cdda));
	run_transfer();
	bytes playing = reply(sense, 18);
	EXPECT_EQ(playing[12], 0x00);
	EXPECT_EQ(playing[13], 0x11);
	bytes sub = reply({ 0x42, 0, 0x40, 1, 0, 0, 0, 0, 16 }, 16);
	EXPECT_EQ(sub[1], 0x11);
	EXPECT_EQ(sub[5], 0x10);
	EXPECT_EQ(sub[6], 2);   // track 2

	packet({ 0x1B });   // START STOP UNIT stops it
	EXPECT_FALSE(cdda_audio_active(cdda));
}

TEST_F(GdromTest, TaskFileAndDeviceErrors)
{
	ASSERT_TRUE(insert());
	EXPECT_EQ(reg(ERROR_FEATURES), 1u);   // after the reset
	EXPECT_EQ(byte_count(), 0xEB14u);

	put(STATUS_COMMAND, 0xA1);   // IDENTIFY PACKET DEVICE
	EXPECT_EQ(reg(STATUS_COMMAND), 8u);
	EXPECT_EQ(byte_count(), 0x200u);
	EXPECT_EQ(atapi.atapi_data[1], 0x86);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(atapi.atapi_data) + 46, 10), "ES      DC");
	EXPECT_EQ(atapi.atapi_data[99], 0x04);

	packet({ 0x70 });   // a command the drive does not have
	EXPECT_EQ(reg(STATUS_COMMAND), 9u);
	EXPECT_EQ(reg(ERROR_FEATURES), 0x50u);
	EXPECT_EQ(byte_count(), 0u);
	EXPECT_EQ(reg(ALTSTATUS), 8u);
	EXPECT_EQ(reg(ALTSTATUS + 4), 0u);
	atapi.atapi_regs[0] = 0x5A;   // the data port reads register byte 0
	EXPECT_EQ(reg(DATA), 0x5Au);

	// a DMA towards the drive is not done
	packet({ 0x28, 0, 0, 0, 0, 1, 0, 0, 1 });
	g1(0x005F740C, 0);
	g1(0x005F7414, 1);
	g1(0x005F7418, 1);
	EXPECT_FALSE(timer_is_enabled(atapi.atapi_timer));
}

TEST_F(GdromTest, AnUnreadableSectorIsAMediumError)
{
	ASSERT_TRUE(insert());
	fill_ram(0xEE);
	// block 300 is audio: it has no 2048-byte user-data form
	packet({ 0x28, 0, 0, 0, 0x01, 0x2B, 0, 0, 2 });
	const std::vector<piece> pieces = dma();
	ASSERT_EQ(pieces.size(), 1u);
	EXPECT_TRUE(pieces[0].done);
	EXPECT_TRUE(logged("GDROM: CD read error!\n"));
	EXPECT_EQ(reg(STATUS_COMMAND), 0x41u);
	EXPECT_EQ(reg(ERROR_FEATURES), 0x30u);
	// block 299 moved, the failed one did not
	EXPECT_EQ(ram(DEST, 2048), disc_bytes(299, 1));
	EXPECT_EQ(ram(DEST + 2048, 2048), bytes(2048, 0xEE));
	bytes sense = reply({ 0x03, 0, 0, 0, 18 }, 18);
	EXPECT_EQ(sense[2], 3);   // MEDIUM ERROR
	EXPECT_EQ(sense[12], 0x11);
}

TEST_F(GdromTest, WithoutADiscPacketsAnswerNotReady)
{
	insert({}, 0);   // an image with no track is refused
	EXPECT_STREQ(image_error(machine.device("cdrom")), "not a CD-ROM image: no readable track table");
	ASSERT_EQ(atapi.gdrom, nullptr);
	struct
	{
		const char *what;
		bytes command;
	} rows[] = {
		{ "READ(10)", { 0x28, 0, 0, 0, 0, 1, 0, 0, 1 } },
		{ "CD_READ", { 0x30, 0x24, 0x00, 0xB0, 0x5E, 0, 0, 0, 0, 0, 1 } },
		{ "MODE SELECT", { 0x55, 0, 0, 0, 0, 0, 0, 0, 16 } },
		{ "TEST UNIT READY", { 0x00 } },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.what);
		packet(row.command);
		EXPECT_EQ(reg(STATUS_COMMAND), 9u);
		EXPECT_EQ(reg(ERROR_FEATURES), 0x20u);
		EXPECT_EQ(atapi.atapi_cdata_wait, 0);
		fill_ram(0xEE);
		const std::vector<piece> pieces = dma();   // a DMA anyway moves nothing
		ASSERT_EQ(pieces.size(), 1u);
		EXPECT_TRUE(pieces[0].done);
		EXPECT_EQ(ram(DEST, 4), bytes(4, 0xEE));
	}
	bytes sense = reply({ 0x03, 0, 0, 0, 18 }, 18);
	EXPECT_EQ(sense[0], 0x70);
	EXPECT_EQ(sense[2], 2);   // NOT READY, medium not present
	EXPECT_EQ(sense[12], 0x3A);
}

TEST_F(GdromTest, DamagedImagesLoadOrRefuseAndReadNothingOutside)
{
	struct
	{
		const char *what;
		std::vector<cd_track_spec> tracks;
		uint32_t image_frames;
		bool loads;
		uint32_t good_blocks;   // of 64 read from 45,000
	} rows[] = {
		{ "no track", {}, 0, false, 0 },
		{ "no high-density track", { gd_tracks[0], gd_tracks[1] }, 0, true, 0 },
		{ "high-density track cut short", gd_tracks, HD_START + 40, true, 40 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.what);
		eject();
		machine.clear_log();
		EXPECT_EQ(insert(row.tracks, row.image_frames), row.loads);
		if (!row.loads)
		{
			EXPECT_STREQ(image_error(machine.device("cdrom")), "not a CD-ROM image: no readable track table");
			continue;
		}
		fill_ram(0xEE);
		packet({ 0x30, 0x24, 0x00, 0xB0, 0x5E, 0, 0, 0, 0x00, 0x00, 0x40, 0 });
		dma();
		EXPECT_TRUE(logged("GDROM: CD read error!\n"));
		EXPECT_EQ(reg(STATUS_COMMAND), 0x41u);
		EXPECT_EQ(ram(DEST, row.good_blocks * 2048), disc_bytes(HD_START, row.good_blocks));
		EXPECT_EQ(ram(DEST + row.good_blocks * 2048, 2048), bytes(2048, 0xEE));
	}
}

// MSF addressing, a read type or a data select other than 2: CHECK
// CONDITION with sense ILLEGAL REQUEST, invalid field in the packet; the
// line logged once however often; the drive reads on.
TEST_F(GdromTest, UnsupportedCdReadFormsAreIllegalRequests)
{
	ASSERT_TRUE(insert());
	struct
	{
		uint8_t b1;
		const char *text;
	} rows[] = {
		{ 0x25, "GDROM: MSF mode used for CD_READ, unsupported\n" },
		{ 0x20, "GDROM: Unhandled read_type 0\n" },
		{ 0x14, "GDROM: Unhandled data_select 1\n" },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.text);
		machine.clear_log();
		for (int i = 0; i < 3; i++)
		{
			fill_ram(0xEE);
			packet({ 0x30, row.b1, 0x00, 0xB0, 0x5E, 0, 0, 0, 0, 0, 1 });
			EXPECT_EQ(reg(STATUS_COMMAND), 9u);
			EXPECT_EQ(reg(ERROR_FEATURES), 0x50u);
			EXPECT_EQ(byte_count(), 0u);
			bytes sense = reply({ 0x03, 0, 0, 0, 18 }, 18);
			EXPECT_EQ(sense[2], 5);   // ILLEGAL REQUEST
			EXPECT_EQ(sense[12], 0x24);
		}
		// the line once where the three senses log theirs three times
		auto count = [](const std::string &log, const std::string &line) {
			size_t n = 0;
			for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
				n++;
			return n;
		};
		const std::string log = machine.log_text();
		EXPECT_NE(count(log, row.text), 0u) << log;
		EXPECT_EQ(count(log, row.text) * 3, count(log, "GDROM: Reading REQUEST SENSE data\n")) << log;
	}
	EXPECT_EQ(reply({ 0x30, 0x24, 0x00, 0xB0, 0x5E, 0, 0, 0, 0, 0, 1 }, 2048), disc_bytes(HD_START, 1));
}

// An SH-4 program of ours at the reset address: a packet by byte and word
// stores, the G1 DMA to 0x0C010000, a wait on the DMA-done bit, then the
// status byte stored at 0x0C000000.
const char sh4_read_program[] = R"(
	mov.l	features, r1
	mov	#1, r0
	mov.b	r0, @r1
	mov.l	command, r1
	mov	#0xA0, r0
	mov.b	r0, @r1
	mov.l	data, r1
	mova	packet, r0
	mov	r0, r2
	mov	#6, r3
1:	mov.w	@r2+, r0
	mov.w	r0, @r1
	dt	r3
	bf	1b
	mov.l	g1, r1
	mov.l	dest, r0
	mov.l	r0, @(4, r1)
	mov	#1, r0
	mov.l	r0, @(12, r1)
	mov.l	r0, @(20, r1)
	mov.l	r0, @(24, r1)
	mov.l	istnrm, r1
	mov.l	dmadone, r2
2:	mov.l	@r1, r0
	tst	r2, r0
	bt	2b
	mov.l	command, r1
	mov.b	@r1, r0
	mov.l	result, r1
	mov.l	r0, @r1
3:	bra	3b
	nop
	.align 2
features:	.long	0x005F7084
command:	.long	0x005F709C
data:	.long	0x005F7080
g1:	.long	0x005F7400
dest:	.long	0x0C010000
istnrm:	.long	0x005F6900
dmadone:	.long	0x00004000
result:	.long	0x0C000000
packet:	.byte	0x30, %d, 0x00, 0xB0, 0x5E, 0, 0, 0, 0, 0, 2, 0
)";

class GdromProgramTest : public GdromTest
{
protected:
	// Our program with CD_READ byte 1 as given, run for 2 ms.
	void run_program(uint8_t b1)
	{
		char source[sizeof(sh4_read_program) + 8];
		std::snprintf(source, sizeof(source), sh4_read_program, b1);
		asm_program prog;
		ASSEMBLE_OR_SKIP(ASM_SH4, source, 0, prog);
		address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
		std::memcpy(memory_get_write_ptr(space, 0), prog.bytes.data(), prog.bytes.size());
		cpu_clear_suspend_reasons(machine->firstcpu, SUSPEND_BY_HALT);
		machine.run_until(attotime_add(machine.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 500)));
	}
};

TEST_F(GdromProgramTest, OurSh4ProgramReadsTheHighDensityArea)
{
	ASSERT_TRUE(insert());
	fill_ram(0xEE);
	run_program(0x24);
	EXPECT_EQ(ram(DEST, 2 * 2048), disc_bytes(HD_START, 2));
	EXPECT_EQ(ram(RAM, 1), bytes{ 0x40 });
}

// The MSF read fails at once: our program's DMA moves nothing and ends, the
// program runs on to store the status, and the sense says ILLEGAL REQUEST.
TEST_F(GdromProgramTest, AnMsfCdReadFailsAndTheProgramRunsOn)
{
	ASSERT_TRUE(insert());
	fill_ram(0xEE);
	run_program(0x25);
	EXPECT_EQ(ram(DEST, 4), bytes(4, 0xEE));
	EXPECT_EQ(ram(RAM, 1), bytes{ 0x40 });
	bytes sense = reply({ 0x03, 0, 0, 0, 18 }, 18);
	EXPECT_EQ(sense[2], 5);
	EXPECT_EQ(sense[12], 0x24);
}

} // namespace
