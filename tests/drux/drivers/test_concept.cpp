// The Corvus Concept and its Corvus hard-disk controller: the record, our
// boot ROM (conceptrom.h) drawing the bitmap, setting the clock, reading a
// floppy sector and talking to the controller in packets, the keyboard FIFO
// and the interrupt levels, and the controller's bounds and disk errors.
#include "systest.h"
#include "conceptrom.h"

#include "drux/drivers/concept.h"
#include "drux/machine/corvushd.h"
#include "emu/cpuintrf.h"
#include "lib/util/chd.h"
#include "lib/util/harddisk.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// These give 20 x 2 x 16 = 640 sectors of 512 bytes. Sector numbers such as 478 and 639, the user
// capacity of 640 - 220 and the parameter bytes checked below follow from them, so changing one
// means reworking those numbers.
constexpr int kHdSectors = 20, kHdHeads = 2, kHdCylinders = 16;
// One sector per 128 bytes, 256,256 in all. The refused-image test goes one sector below and one
// above this size.
constexpr int kFloppyBytes = 77 * 26 * 128;

// The read goes through the CPU's program space, so it acts on devices as a CPU read would: at
// 0x30e01 each peek takes a byte out of the keyboard FIFO.
uint8_t peek(sys_machine &m, uint32_t a) { return memory_read_byte_16be(m.program(), a); }

// The byte i of physical sector n of our Corvus drive.
uint8_t hd_pattern(int n, int i) { return uint8_t(n * 7 + i); }

// A Corvus drive of 20 sectors, 2 heads and 16 cylinders: the disk
// parameter block (sector 1) holds 0x40 + i, the Constellation block
// (sector 3) 0x80 + i, the semaphore table (sector 7) names_used names
// ("NAMEA   " first), every other sector its pattern. The image holds
// image_sectors sectors: by default 128 more than the geometry gives (a
// sector past the drive must not be read from them), or fewer (a disk whose
// far sectors cannot be read).
std::string corvus_disk(int names_used = 32, int image_sectors = kHdSectors * kHdHeads * kHdCylinders + 128)
{
	temp_dir dir;
	const std::string path = dir.path() + "/disk.chd";
	// The default of 768 sectors makes 393,216 bytes. Both sizes used here, 768 and 240 sectors,
	// fill whole 4096-byte hunks of eight sectors.
	EXPECT_EQ(chd_create(path.c_str(), uint64_t(image_sectors) * 512, 4096, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	EXPECT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	// EXPECT does not stop the function, so a failed open has to leave here. The empty string then
	// makes concept_setup mount no hard disk.
	if (chd == nullptr)
		return {};
	char text[64];
	// The geometry is recorded apart from the image's length. That is how an image of 240 sectors
	// can still present itself as a drive of 640.
	std::snprintf(text, sizeof(text), HARD_DISK_METADATA_FORMAT, kHdCylinders, kHdHeads, kHdSectors, 512);
	EXPECT_EQ(chd_set_metadata(chd, HARD_DISK_METADATA_TAG, 0, text, uint32_t(std::strlen(text) + 1), 0), CHDERR_NONE);
	harddisk_file *hd = harddisk_open(chd);
	EXPECT_NE(hd, nullptr);
	uint8_t sector[512];
	for (int n = 0; n < image_sectors && hd != nullptr; n++)
	{
		for (int i = 0; i < 512; i++)
			sector[i] = n == 1 ? uint8_t(0x40 + i) : n == 3 ? uint8_t(0x80 + i) : hd_pattern(n, i);
		if (n == 7)
		{
			// Only the first half of the sector is the table, 32 entries of 8 characters with
			// unused ones blank. The second half keeps the sector's pattern.
			std::memset(sector, ' ', 256);
			for (int e = 0; e < names_used; e++)
			{
				// Eight characters and the terminating null, which snprintf needs but the memcpy
				// leaves out of the table.
				char name[9];
				std::snprintf(name, sizeof(name), e == 0 ? "NAMEA   " : "SEM%02d   ", e);
				std::memcpy(sector + 8 * e, name, 8);
			}
		}
		EXPECT_EQ(harddisk_write_sector(hd, uint32_t(n), sector), 1u);
	}
	// Both handles are closed before the file is read back, so that nothing written is still held
	// by them when the bytes are copied.
	harddisk_close(hd);
	chd_close(chd);
	std::ifstream in(path, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A Concept floppy: byte i of track t, sector s (1-26) is t * 26 + s + i.
std::string concept_floppy()
{
	std::string img(kFloppyBytes, '\0');
	// Values wrap at 8 bits. Track 1, sector 1 starts at offset 26 x 128 = 3328 with the value 27;
	// track 0, sector 1 starts with 1, which is the sector the boot test compares.
	for (int t = 0; t < 77; t++)
		for (int s = 1; s <= 26; s++)
			for (int i = 0; i < 128; i++)
				img[size_t(((t * 26) + s - 1) * 128 + i)] = char(t * 26 + s + i);
	return img;
}

std::map<std::string, std::vector<uint8_t>> concept_rom_files(const std::string &source)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_M68000, source, 0x10000);
	// A failed assembly becomes an empty map, which callers can test with roms.empty() before they
	// start a machine.
	return rom.empty() ? std::map<std::string, std::vector<uint8_t>>() : concept_rom_split(rom);
}

sys_setup concept_setup(const std::string &disk, bool floppy = true, const std::string &source = kConceptRomSource)
{
	sys_setup how;
	how.roms = concept_rom_files(source);
	if (!disk.empty())
		how.media.push_back({ "harddisk", "disk.chd", disk });
	if (floppy)
		how.media.push_back({ "floppydisk1", "disk.img", concept_floppy() });
	return how;
}

// Runs until our ROM's status byte leaves 0x80 (at most 10 s); -1 when it
// never started.
int run_to_status(sys_machine &m)
{
	// The first frame gives the ROM time to write its two start bytes, 0x80 and 0xde. Both are
	// compared, so a single matching byte left in RAM does not count as a start.
	m.run_frames(1);
	if (peek(m, kConceptStatus) != 0x80 || peek(m, kConceptStatus + 1) != 0xde)
		return -1;
	// Polled every 10 frames. When the time runs out the function returns 0x80 itself, which tells
	// a program that hangs from one that never started (-1).
	for (int f = 0; f < 600 && peek(m, kConceptStatus) == 0x80; f += 10)
		m.run_frames(10);
	return peek(m, kConceptStatus);
}

// Each packet's result starts with the controller's status at the offset given; where there is a
// second result byte, callers read it at the offset plus one.
uint8_t corvus(sys_machine &m, int what) { return peek(m, kConceptCorvus + uint32_t(what)); }

/* ----- the record ----- */

TEST(ConceptRecord, DescriptionFlagsAndRomSet)
{
	const game_driver *driver = driver_find_by_name("concept");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->parent, "0");
	EXPECT_STREQ(driver->description, "Concept");
	EXPECT_STREQ(driver->year, "1982");
	EXPECT_STREQ(driver->manufacturer, "Corvus Systems");
	EXPECT_EQ(driver->flags, 0x200u) << "no sound, no save states";
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	ASSERT_EQ(files.size(), 2u);
	EXPECT_EQ(files[0].name, "bootl08h");
	EXPECT_EQ(files[1].name, "bootl08l");
	EXPECT_EQ(files[0].length, 0x1000u);
	const std::string xml = sys_listxml("concept");
	for (const char *text : { "crc=\"ee479f51\"", "crc=\"acaefd07\"", "name=\"Type of Boot\"", "harddisk",
	                          "width=\"720\"", "height=\"560\"" })
		EXPECT_NE(xml.find(text), std::string::npos) << text;
}

/* ----- our ROM: picture, clock, slots, floppy ----- */

class ConceptBoot : public ::testing::Test
{
protected:
	// One machine is booted for the whole suite and the ROM runs through once. The tests only
	// inspect what it left behind, so they do not depend on their order; a test that changes the
	// machine needs one of its own.
	static void SetUpTestSuite()
	{
		const sys_setup how = concept_setup(corvus_disk());
		ASSERT_FALSE(how.roms.empty()) << "our 68000 program did not assemble";
		machine = new sys_machine("concept", how);
		status = run_to_status(*machine);
	}
	static void TearDownTestSuite()
	{
		delete machine;
		machine = nullptr;
	}
	static sys_machine *machine;
	static int status;
};
sys_machine *ConceptBoot::machine = nullptr;
int ConceptBoot::status = -1;

TEST_F(ConceptBoot, TheFrameShowsTheBitmapTurnedRound)
{
	ASSERT_EQ(status, 0) << machine->log();
	const sys_picture want = sys_computed_picture(720, 560, [](int x, int y) {
		const int m = 559 - y, j = 48 + (719 - x);
		const bool set = (concept_pattern(m, j / 16) >> (15 - j % 16)) & 1;
		return set ? 0xff000000u : 0xffffffffu;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(*machine), want), "");
}

TEST_F(ConceptBoot, QuantumIsASixtiethOfASecond)
{
	const attotime q = (*machine)->config->minimum_quantum;
	// the configuration keeps femtoseconds
	EXPECT_EQ(q.seconds, 0);
	// A sixtieth is 16,666,666,666,666,666 attoseconds; cut to whole femtoseconds it loses 666,
	// which is inside the tolerance of 1000.
	EXPECT_NEAR(double(q.attoseconds), 1e18 / 60, 1000);
}

TEST_F(ConceptBoot, TheClockReadsBackWhatTheRomSet)
{
	ASSERT_EQ(status, 0);
	for (int r = 0; r < 13; r++)
		EXPECT_EQ(peek(*machine, kConceptClock + uint32_t(r)), kConceptClockSet[r]) << "register " << r + 2;
}

TEST_F(ConceptBoot, SlotRomsCommPortAndTheFloppySector)
{
	ASSERT_EQ(status, 0);
	const uint8_t hdc[8] = { 0xa9, 0x20, 0xa9, 0x00, 0xa9, 0x03, 0xa9, 0x3c };
	for (int i = 0; i < 8; i++)
	{
		EXPECT_EQ(peek(*machine, kConceptHdcRom + uint32_t(i)), hdc[i]) << i;
		EXPECT_EQ(peek(*machine, kConceptFdcRom + uint32_t(i)), uint8_t("CORVUS01"[i])) << i;
	}
	EXPECT_EQ(peek(*machine, kConceptComm), 0x10) << "0x30E23";
	EXPECT_EQ(peek(*machine, kConceptComm + 1), 0x00) << "the high lane alone";
	EXPECT_EQ(peek(*machine, kConceptFdc + 1) & 0x1c, 0) << "no error after the read";
	for (int i = 0; i < 128; i++)
		ASSERT_EQ(peek(*machine, kConceptSector + uint32_t(i)), uint8_t(1 + i)) << "byte " << i;
}

/* ----- the Corvus packets of our ROM ----- */

TEST_F(ConceptBoot, CorvusIllegalByteAndSemaphores)
{
	ASSERT_EQ(status, 0);
	EXPECT_EQ(corvus(*machine, kCorvusIllegal), 0x8f);
	EXPECT_EQ(corvus(*machine, kCorvusIdleStatus), 0x00) << "host to controller, ready";
	// Each offset points to a pair, the packet's status and then the semaphore result. The status
	// is 0x00 even where the lock is refused, so the refusal shows only in the second byte. The
	// default disk has all 32 names in use, hence 0xfd for the new one.
	struct { int at; uint8_t status, result; const char *what; } rows[] = {
		{ kCorvusLockPresent, 0x00, 0x80, "lock of a present name" },
		{ kCorvusLockNew, 0x00, 0xfd, "lock with 32 entries used" },
		{ kCorvusUnlockAbsent, 0x00, 0x00, "unlock of an absent name" },
	};
	for (const auto &row : rows)
	{
		EXPECT_EQ(corvus(*machine, row.at), row.status) << row.what;
		EXPECT_EQ(corvus(*machine, row.at + 1), row.result) << row.what;
	}
}

TEST_F(ConceptBoot, CorvusSectorsAndTheirErrors)
{
	ASSERT_EQ(status, 0);
	EXPECT_EQ(corvus(*machine, kCorvusRead), 0x00);
	// 20 x (2 x 2 + 7) + 0x0102 = 478
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(peek(*machine, kConceptHdSector + uint32_t(i)), hd_pattern(478, i)) << "byte " << i;
	EXPECT_EQ(corvus(*machine, kCorvusPast), 0x87) << "a sector past the image";
	EXPECT_EQ(corvus(*machine, kCorvusDrive2), 0x87) << "no drive 2";
	EXPECT_EQ(corvus(*machine, kCorvusWrite), 0x00);
	EXPECT_EQ(corvus(*machine, kCorvusReadBack), 0x00);
	for (int i = 0; i < 128; i++)
		ASSERT_EQ(peek(*machine, kConceptReadBack + uint32_t(i)), concept_write_pattern(i)) << "byte " << i;
	EXPECT_EQ(corvus(*machine, kCorvusTimeout), 0x12) << "4 s of silence";
}

TEST_F(ConceptBoot, CorvusDriveParameters)
{
	ASSERT_EQ(status, 0);
	ASSERT_EQ(corvus(*machine, kCorvusParams), 0x00);
	// Indexes the stored parameter answer. Its 16-bit values have the low byte first: the capacity
	// 420 is 0x01a4, so byte 39 is 0xa4 and byte 40 is 0x01.
	auto at = [](int n) { return peek(*machine, kConceptParams + uint32_t(n)); };
	std::string text;
	for (int i = 1; i <= 32; i++)
		text += char(at(i));
	EXPECT_EQ(text, "V18.4AP   -- CONST II - 11/82  %");
	EXPECT_EQ(at(33), 0);
	EXPECT_EQ(at(34), 1);
	EXPECT_EQ(at(35), kHdSectors);
	EXPECT_EQ(at(36), kHdHeads);
	EXPECT_EQ(at(37) | at(38) << 8, kHdCylinders);
	EXPECT_EQ(at(39) | at(40) << 8, 640 - 220) << "user capacity";
	EXPECT_EQ(at(41), 0);
	EXPECT_EQ(at(58), 0x40 + 16) << "disk parameter byte 16";
	EXPECT_EQ(at(59), 0x80) << "Constellation block byte 0";
	// The Constellation bytes 0 to 17 fill 59 to 76, and the disk parameter bytes go on from 18 at
	// 77 up to 47 at 106. Checking both ends of each run catches a block that is shifted or one
	// byte too long.
	EXPECT_EQ(at(76), 0x80 + 17);
	EXPECT_EQ(at(77), 0x40 + 18);
	EXPECT_EQ(at(106), 0x40 + 47);
	EXPECT_EQ(at(107), 1) << "the drive number";
	EXPECT_EQ(at(108) | at(109) << 8, 640);
	EXPECT_EQ(at(110), 0);
}

TEST(ConceptCorvus, AFreeEntryIsLockedAndWrittenToTheDisk)
{
	sys_machine m("concept", concept_setup(corvus_disk(5)));
	ASSERT_EQ(run_to_status(m), 0);
	EXPECT_EQ(corvus(m, kCorvusLockPresent + 1), 0x80);
	EXPECT_EQ(corvus(m, kCorvusLockNew + 1), 0x00);
	uint8_t table[512];
	// Read back from the drive after the ROM has finished, so this sees the sector on the disk and
	// not just the controller's answer.
	ASSERT_EQ(corvus_read_sector(m, 0, 7, table, 256), 0x00);
	// Entries are 8 bytes long, so entry 5 starts at byte 40. Entries 0 to 4 hold the names the
	// disk was made with.
	EXPECT_EQ(std::string(reinterpret_cast<char *>(table) + 40, 8), kConceptNewName) << "entry 5, the first free";
}

TEST(ConceptCorvus, AFailedImageReadAnswers87)
{
	// the geometry gives 640 sectors, the image holds 240: sector 478 cannot be read
	sys_machine m("concept", concept_setup(corvus_disk(32, 240)));
	// The ROM still ends with status 0, because it stores the controller's error answers for the
	// test instead of stopping at them.
	ASSERT_EQ(run_to_status(m), 0);
	EXPECT_EQ(corvus(m, kCorvusRead), 0x87);
	EXPECT_EQ(corvus(m, kCorvusReadBack), 0x00) << "sector 225 is there";
	EXPECT_NE(m.log().find("could not read sector 478"), std::string::npos) << m.log();
	const uint8_t sector[512] = {};
	EXPECT_EQ(corvus_write_sector(m, 0, 478, sector, 512), 0x87) << "a failed write";
	EXPECT_EQ(corvus_write_sector(m, 0, 478, sector, 128), 0x87) << "a failed partial write";
}

TEST(ConceptCorvus, WithoutADiskSlotTwoIsEmpty)
{
	sys_machine m("concept", concept_setup("", false, kConceptIdleSource));
	m.run_frames(2);
	for (uint32_t a : { 0x30041u, 0x30043u, 0x30401u })
		EXPECT_EQ(peek(m, a), 0x00) << std::hex << a;
	EXPECT_EQ(peek(m, 0x30601), 'C') << "the floppy card is there";
}

/* ----- the controller's packet bounds, host by host ----- */

class CorvusPackets : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A new machine and disk for each test, since these tests format the drive and clear its
		// semaphore table. The idle program takes the place of the one that sends packets, so the
		// test itself plays the host.
		m.reset(new sys_machine("concept", concept_setup(corvus_disk(), false, kConceptIdleSource)));
		m->run_frames(1);
	}
	// Bit 7 is set while the controller is not ready, and bit 6 while the bus runs from controller
	// to host. A write needs both clear; an answer is there when only bit 6 is set.
	uint8_t status() { return corvus_hdc_status_r(m->program(), 0); }
	// Writes a byte once the controller is ready for it.
	void put(uint8_t data)
	{
		for (int n = 0; n < 100 && (status() & 0xc0) != 0; n++)
			m->run_cycles(64);
		// A failed ASSERT leaves only this helper. The test goes on without the byte having been
		// sent, so later failures may follow from this one.
		ASSERT_EQ(status() & 0xc0, 0);
		corvus_hdc_data_w(m->program(), 0, data);
	}
	// Waits for the response (at most 5 s) and reads up to limit bytes of
	// it, until the bus turns back.
	std::vector<uint8_t> response(int limit = 2000)
	{
		// The 5 seconds must stay longer than the controller's 4 seconds of silence, because
		// packets without a known length are ended by that timeout.
		for (int n = 0; n < 300 && (status() & 0xc0) != 0x40; n++)
			m->run_frames(1);
		std::vector<uint8_t> got;
		// The direction bit alone ends the answer. The limit stops the loop if the bus never turns
		// back, and must not be below CORVUS_XMIT_MAX, the longest answer expected here.
		while ((status() & 0x40) && int(got.size()) < limit)
		{
			got.push_back(corvus_hdc_data_r(m->program(), 0));
			// Gives the controller time to offer the next byte or turn the bus before the status
			// is read again.
			m->run_cycles(100);
		}
		return got;
	}
	std::unique_ptr<sys_machine> m;
};

TEST_F(CorvusPackets, AFormatLongerThanTheBufferStaysInIt)
{
	put(0x11);   // prep mode: 514 bytes
	// Starts at 1 because the command byte already sent counts towards the 514.
	for (int n = 1; n < 514; n++)
		put(0);
	ASSERT_EQ(response(), std::vector<uint8_t>{ 0x00 });
	put(0x01);   // format, without a fixed length: 900 bytes of 0x5a
	for (int n = 0; n < 900; n++)
		put(0x5a);
	const std::vector<uint8_t> answer = response();
	ASSERT_EQ(answer.size(), 1u);
	EXPECT_EQ(answer[0], 0x00);
	EXPECT_NE(m->log().find("byte dropped"), std::string::npos);
	uint8_t sector[512];
	// Sector 639 is the last of the 640, so the fill pattern there shows that the format reached
	// the end of the drive even though the packet overran the buffer.
	ASSERT_EQ(corvus_read_sector(*m, 0, 639, sector, 512), 0x00);
	EXPECT_EQ(sector[0], 0x5a);
	EXPECT_EQ(sector[511], 0x5a);
}

TEST_F(CorvusPackets, AnUnsizedResponseEndsWithTheBuffer)
{
	put(0x0b);   // modifier 0x10 has no length: the table is set up after 4 s
	put(0x10);
	const std::vector<uint8_t> answer = response();
	ASSERT_EQ(answer.size(), size_t(CORVUS_XMIT_MAX));
	EXPECT_EQ(answer[0], 0x00);
	EXPECT_EQ(status() & 0xc0, 0) << "the bus turns back";
	uint8_t table[512];
	ASSERT_EQ(corvus_read_sector(*m, 0, 7, table, 256), 0x00);
	// The disk started with 32 names, so 256 spaces mean that every entry was cleared.
	EXPECT_EQ(std::string(reinterpret_cast<char *>(table), 256), std::string(256, ' '));
}

TEST_F(CorvusPackets, BusMisuseIsLoggedAndIgnored)
{
	EXPECT_EQ(corvus_hdc_data_r(m->program(), 0), 0x00);
	EXPECT_NE(m->log().find("Data register read when in Host-to-Controller mode"), std::string::npos);
	put(0x05);
	// The illegal command 0x05 is answered after one byte. These cycles let the controller turn
	// the bus round, so that the next write meets the wrong direction.
	m->run_cycles(100);
	// Written directly, because put() would wait for the bus to turn back and fail.
	corvus_hdc_data_w(m->program(), 0, 0x05);
	EXPECT_NE(m->log().find("Data register written when in Controller-to-Host mode"), std::string::npos);
	EXPECT_EQ(response(), std::vector<uint8_t>{ 0x8f });
}

/* ----- keyboard and interrupts ----- */

TEST(ConceptKeyboard, SQueuesB4PressedAnd34Released)
{
	sys_machine m("concept", concept_setup(corvus_disk()));
	ASSERT_EQ(run_to_status(m), 0);
	// The ROM's interrupt code may already have counted keys, so the test works from the present
	// count and looks at the two entries after it.
	const uint16_t before = memory_read_word_16be(m.program(), kConceptKeyCount);
	m.press(ITEM_ID_S);
	m.run_frames(3);
	m.press(ITEM_ID_S, false);
	m.run_frames(3);
	ASSERT_EQ(memory_read_word_16be(m.program(), kConceptKeyCount), before + 2);
	// Bit 7 marks a press, the lower seven bits are the key: 0x80 | 0x34 when pressed, 0x34 alone
	// when released.
	EXPECT_EQ(peek(m, kConceptKeys + before), 0xb4);
	EXPECT_EQ(peek(m, kConceptKeys + before + 1), 0x34);
}

TEST(ConceptKeyboard, AFullFifoHoldsChangesBack)
{
	// The idle program does not read the keyboard, so the FIFO fills up and is emptied only by the
	// test's own reads.
	sys_machine m("concept", concept_setup("", false, kConceptIdleSource));
	m.run_frames(1);
	for (int n = 0; n < 32; n++)   // S pressed and released: one change a frame
	{
		m.press(ITEM_ID_S, n % 2 == 0);
		m.run_frames(1);
	}
	ASSERT_EQ(concept_state.fifo_count, 32);
	// A stays held from here on. The change is still pending when there is room again, so it is
	// queued late and not lost.
	m.press(ITEM_ID_A);            // waits: the FIFO is full
	m.run_frames(2);
	EXPECT_EQ(concept_state.fifo_count, 32);
	for (int n = 0; n < 32; n++)
		EXPECT_EQ(peek(m, 0x30e01), n % 2 == 0 ? 0xb4 : 0x34) << n;
	EXPECT_EQ(peek(m, 0x30e01), 0x00) << "empty";
	// The keys need another frame to be looked at after the reads have made room; until then the
	// FIFO stays empty.
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0x30e01), 0x80 | (32 + 16 + 13)) << "A, seen again once there is room";
}

TEST(ConceptInterrupts, TheHighestLevelHoldsTheLine)
{
	sys_machine m("concept", concept_setup("", false, kConceptIdleSource));
	m.run_frames(1);
	auto line = [&](int n) { return device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + n); };
	concept_set_interrupt(m, 5, 1);
	concept_set_interrupt(m, 6, 1);
	// The CPU has to run a little before its input lines show the new state.
	m.run_cycles(100);
	EXPECT_EQ(line(6), 1);
	EXPECT_EQ(line(5), 0) << "one level at a time";
	concept_set_interrupt(m, 6, 0);
	m.run_cycles(100);
	EXPECT_EQ(line(6), 0);
	EXPECT_EQ(line(5), 1) << "5 again once 6 goes";
	concept_set_interrupt(m, 5, 0);
	m.run_cycles(100);
	for (int n = 1; n <= 7; n++)
		EXPECT_EQ(line(n), 0) << n;
}

/* ----- media from the command line ----- */

TEST(ConceptMedia, SysrunPassesOnOurRomsStatusByte)
{
	const std::map<std::string, std::vector<uint8_t>> roms = concept_rom_files(kConceptRomSource);
	ASSERT_FALSE(roms.empty());
	temp_dir dir;
	for (const auto &rom : roms)
		ASSERT_TRUE(dir.write("concept/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	ASSERT_TRUE(dir.write("disk.chd", corvus_disk()));
	ASSERT_TRUE(dir.write("disk.img", concept_floppy()));
	// The same ROM, disk and floppy as in the boot suite, now loaded from files by a separate
	// program.
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "concept -rompath . -harddisk disk.chd -flop1 disk.img -status f0000"));
}

TEST(ConceptMedia, BadFloppyImagesAreRefused)
{
	const std::map<std::string, std::vector<uint8_t>> roms = concept_rom_files(kConceptIdleSource);
	ASSERT_FALSE(roms.empty());
	temp_dir dir;
	for (const auto &rom : roms)
		ASSERT_TRUE(dir.write("concept/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	std::string header = "EXTENDED CPC DSK File\r\nDisk-Info\r\n";
	// The text is followed by 0xff up to 5000 bytes, so this case has the wrong size as well as a
	// foreign header.
	header.resize(5000, '\xff');
	const struct { const char *what; std::string bytes; } cases[] = {
		{ "truncated", std::string(kFloppyBytes - 128, '\x5a') },
		{ "oversized", std::string(kFloppyBytes + 128, '\x5a') },
		{ "wrong header", header },
		{ "empty", std::string() },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_TRUE(dir.write("bad.img", c.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "concept -rompath . -flop1 bad.img -video none -nosound "
		                                             "-seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("bad.img"), std::string::npos) << out;
	}
	// The same command with a good image must succeed; otherwise the refusals above could come
	// from the ROMs or the options and not from the floppy.
	ASSERT_TRUE(dir.write("good.img", concept_floppy()));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "concept -rompath . -flop1 good.img -video none -nosound "
	                                             "-seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
}

} // namespace
