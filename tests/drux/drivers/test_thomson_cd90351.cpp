// The CD 90-351 disk controller: as the TO8's built-in one (registers at
// E7D0 while the gate array's system register 1 bit 7 is clear), and as the
// extension on the TO7 with our stand-in ROM: status, the smart operations,
// raw tracks, formatting, drive selection, a quick disk in its drive, the
// DOS routines of ours reading a disk, and the save state.
#include "systest.h"
#include "thomfdrom.h"
#include "thomto7rom.h"
#include "thomto8rom.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/thomson.h"
#include "drux/formats/thom_dsk.h"
#include "drux/machine/thomson_cd90351.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

uint8_t pattern(int t, int s, int i) { return uint8_t(t * 29 + s * 7 + i); }

// A plain dump of tracks x 16 sectors of n bytes, each with its pattern.
std::string dump(int tracks, int n)
{
	std::string d;
	for (int t = 0; t < tracks; t++)
		for (int s = 1; s <= 16; s++)
			for (int i = 0; i < n; i++)
				d += char(pattern(t, s, i));
	return d;
}

bytes sector_pattern(int t, int s, int n)
{
	bytes b(static_cast<size_t>(n));
	for (int i = 0; i < n; i++)
		b[size_t(i)] = pattern(t, s, i);
	return b;
}

// The TO8 on a BIOS of ours with the disk in its first drive.
sys_setup to8_setup(const std::string &disk, const std::vector<uint8_t> &bios = thomto8rom::bios(false))
{
	sys_setup how;
	how.roms = { { "to8-0.rom", bios } };
	how.media = { { "flop1", "disk.fd", disk } };
	return how;
}

uint8_t reg(sys_machine &m, int offset) { return sys_peek(m, offs_t(0xe7d0 + offset)); }
void set(sys_machine &m, int offset, uint8_t data) { sys_poke(m, offs_t(0xe7d0 + offset), data); }

bytes read_bytes(sys_machine &m, size_t n)
{
	bytes b;
	for (size_t i = 0; i < n; i++)
		b.push_back(reg(m, 3));
	return b;
}

// Track and sector registers, 256- or 128-byte sectors, then command 0.
void smart(sys_machine &m, int track, int sector, int size, uint8_t command)
{
	set(m, 6, uint8_t(track));
	set(m, 5, uint8_t(sector));
	set(m, 1, size == 128 ? 0x00 : 0x20);
	set(m, 0, command);
}

void step_in(sys_machine &m, int tracks)
{
	for (int i = 0; i < tracks; i++)
		set(m, 2, 0x70);
}

std::string file_of(sys_machine &m, const char *name)
{
	std::ifstream in(m.path(name), std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bytes file_sector(sys_machine &m, int t, int s, int n)
{
	const std::string f = file_of(m, "disk.fd");
	const size_t at = size_t((t * 16 + s - 1) * n);
	return f.size() >= at + size_t(n) ? bytes(f.begin() + ptrdiff_t(at), f.begin() + ptrdiff_t(at) + n) : bytes();
}

TEST(ThomsonCd90351, StatusAndCommandOne)
{
	sys_machine m("to8", to8_setup(dump(80, 256)));
	const uint8_t a = reg(m, 0), b = reg(m, 0);
	EXPECT_EQ(a ^ b, 0x81) << "status 0 toggles bits 7 and 0";

	m.clear_log();
	set(m, 1, 0x70);
	EXPECT_EQ(thmfc1.side, 1);
	EXPECT_EQ(thmfc1.sector_size, 256);
	EXPECT_NE(m.log().find("thmfc_floppy_w: sector size 1024 > 256 not handled\n"), std::string::npos) << m.log();
	EXPECT_EQ(m.log().find("%f"), std::string::npos);

	// Status 1: an image, head on track 0, ready, motor flag clear.
	EXPECT_EQ(reg(m, 1) & 0x3a, 0x3a);
	step_in(m, 1);
	EXPECT_EQ(reg(m, 1) & 0x08, 0) << "off track 0";

	m.clear_log();
	EXPECT_EQ(reg(m, 2), 0);
	set(m, 8, 1);
	EXPECT_NE(m.log().find("thmfc_floppy_r: invalid read offset 2\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("thmfc_floppy_w: invalid write offset 8 (data=$01)\n"), std::string::npos) << m.log();
}

TEST(ThomsonCd90351, ReadSectorReadIdAndWriteSector)
{
	sys_machine m("to8", to8_setup(dump(80, 256)));
	step_in(m, 5);
	smart(m, 5, 3, 256, 0x03);
	EXPECT_EQ(thmfc1.stat0, 0x82);
	EXPECT_EQ(reg(m, 0), 0x03);
	EXPECT_EQ(reg(m, 0), 0x82);
	bytes want = { 0xa1, 0xa1, 0xfb };
	const bytes data = sector_pattern(5, 3, 256);
	want.insert(want.end(), data.begin(), data.end());
	const bytes got = read_bytes(m, 258);
	EXPECT_EQ(got, bytes(want.begin(), want.end() - 1));
	EXPECT_EQ(thmfc1.stat0 & 0x08, 0) << "not before the last data byte";
	EXPECT_EQ(reg(m, 3), want.back());
	EXPECT_EQ(thmfc1.stat0 & 0x08, 0x08) << "after the last data byte";

	smart(m, 5, 9, 256, 0x02);
	EXPECT_EQ(read_bytes(m, 9), (bytes{ 0xa1, 0xa1, 0xfe, 5, 0, 9, 1, 0, 0 }));
	EXPECT_EQ(thmfc1.stat0 & 0x08, 0x08);

	// Missing: no such sector, or not of the size asked.
	smart(m, 6, 3, 256, 0x03);
	EXPECT_EQ(thmfc1.stat0, 0x0c);
	EXPECT_EQ(thmfc1.op, 0);
	smart(m, 5, 3, 128, 0x03);
	EXPECT_EQ(thmfc1.stat0, 0x0c);

	// A write: 259 bytes, the last one writes bytes 3-258.
	smart(m, 5, 4, 256, 0x01);
	EXPECT_EQ(thmfc1.op, 1);
	bytes sector(256);
	for (int i = 0; i < 256; i++)
		sector[size_t(i)] = uint8_t(i ^ 0x5c);
	set(m, 3, 0xa1);
	set(m, 3, 0xa1);
	set(m, 3, 0xfb);
	for (int i = 0; i < 255; i++)
		set(m, 3, sector[size_t(i)]);
	EXPECT_EQ(thmfc1.op, 1) << "one byte to go";
	EXPECT_EQ(file_sector(m, 5, 4, 256), sector_pattern(5, 4, 256));
	set(m, 3, sector[255]);
	EXPECT_EQ(thmfc1.op, 0);
	EXPECT_EQ(thmfc1.stat0 & 0x08, 0x08);
	EXPECT_EQ(file_sector(m, 5, 4, 256), sector);
	EXPECT_EQ(file_sector(m, 5, 5, 256), sector_pattern(5, 5, 256));
	smart(m, 5, 4, 256, 0x03);
	const bytes back = read_bytes(m, 259);
	EXPECT_EQ(bytes(back.begin() + 3, back.end()), sector);
}

TEST(ThomsonCd90351, SmartOperationsEndOnTheirTimer)
{
	sys_machine m("to8", to8_setup(dump(80, 256)));
	smart(m, 0, 1, 256, 0x03);
	ASSERT_EQ(thmfc1.op, 3);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 11));
	EXPECT_EQ(thmfc1.op, 0);
	EXPECT_EQ(thmfc1.stat0 & 0x08, 0x08);
}

TEST(ThomsonCd90351, FmAddressFieldHasNoStaleBytes)
{
	sys_machine m("to8", to8_setup(dump(40, 128)));
	// A data field first leaves sector bytes all over the buffer.
	smart(m, 0, 2, 128, 0x03);
	const bytes field = read_bytes(m, 158);
	EXPECT_EQ(bytes(field.begin(), field.begin() + 6), (bytes{ 0, 0, 0, 0, 0, 0xfb }));
	EXPECT_EQ(bytes(field.begin() + 6, field.begin() + 134), sector_pattern(0, 2, 128));

	smart(m, 0, 7, 128, 0x02);
	bytes want(36, 0);
	want[7] = 0xfe;
	want[8] = 0;
	want[10] = 7;
	want[11] = 0;
	for (int i = 14; i < 36; i++)
		want[size_t(i)] = 0xff;
	EXPECT_EQ(bytes(thmfc1.data, thmfc1.data + 36), want);
	EXPECT_EQ(read_bytes(m, 9), bytes(want.begin() + 1, want.begin() + 10));
}

// The raw track of 16 MFM sectors of 256 bytes on track t, sector s holding data(s).
bytes raw_track(int t, const std::function<bytes(int)> &data)
{
	bytes want;
	for (int s = 1; s <= 16; s++)
	{
		want.insert(want.end(), 12, 0x00);
		const bytes address = { 0xa1, 0xa1, 0xa1, 0xfe, uint8_t(t), 0, uint8_t(s), 1, 0, 0 };
		want.insert(want.end(), address.begin(), address.end());
		want.insert(want.end(), 22, 0xf7);
		want.insert(want.end(), 12, 0x00);
		const bytes mark = { 0xa1, 0xa1, 0xa1, 0xfb };
		want.insert(want.end(), mark.begin(), mark.end());
		const bytes d = data(s);
		want.insert(want.end(), d.begin(), d.end());
		want.insert(want.end(), 2, 0x00);
		want.insert(want.end(), 74, 0xf7);
	}
	return want;
}

TEST(ThomsonCd90351, RawTrackIsSixteenSectorsThenZeros)
{
	sys_machine m("to8", to8_setup(dump(80, 256)));
	step_in(m, 2);
	set(m, 1, 0x20);
	// Start anywhere on the track: the raw track begins with its first sector.
	chrn_id id;
	floppy_drive_get_next_id(floppy_get_device(m, 0), 0, &id);
	const bytes want = raw_track(2, [](int s) { return sector_pattern(2, s, 256); });
	ASSERT_EQ(want.size(), 16u * (12 + 32 + 12 + 336));
	EXPECT_EQ(read_bytes(m, want.size()), want);
	EXPECT_EQ(read_bytes(m, 64), bytes(64, 0)) << "zeros past the raw track";
}

TEST(ThomsonCd90351, RawTrackOfMoreSectorsIsCutAfterSixteen)
{
	// A CPC disk image of one track of 18 sectors of 256 bytes.
	std::string disk(256, '\0');
	std::memcpy(&disk[0], "MV - CPCEMU Disk-File\r\n", 8);
	disk[48] = 1;
	disk[49] = 1;
	disk[50] = char(4864 & 0xff);
	disk[51] = char(4864 >> 8);
	std::string track(256, '\0');
	std::memcpy(&track[0], "Track-Info\r\n", 12);
	track[20] = 1;
	track[21] = 18;
	for (int s = 1; s <= 18; s++)
	{
		track[size_t(24 + 8 * (s - 1) + 2)] = char(s);
		track[size_t(24 + 8 * (s - 1) + 3)] = 1;
		for (int i = 0; i < 256; i++)
			track += char(pattern(0, s, i));
	}
	sys_setup how = to8_setup(disk + track);
	how.media[0].file = "disk.dsk";
	sys_machine m("to8", how);
	set(m, 1, 0x20);
	const bytes want = raw_track(0, [](int s) { return sector_pattern(0, s, 256); });
	EXPECT_EQ(read_bytes(m, want.size()), want);
	EXPECT_EQ(read_bytes(m, 64), bytes(64, 0)) << "sectors 17 and 18 left out";
}

TEST(ThomsonCd90351, FormattingWritesTheSectors)
{
	sys_machine m("to8", to8_setup(dump(80, 256)));
	step_in(m, 3);
	set(m, 6, 3);
	set(m, 5, 6);
	set(m, 1, 0x20);
	set(m, 0, 0x04);   // formatting, no smart operation
	EXPECT_EQ(thmfc1.formatting, 1);
	// Gap bytes, then an ID field and its CRC.
	for (uint8_t d : { 0x4e, 0x4e, 0x00, 0xa1, 0xa1, 0xa1, 0xfe, 3, 0, 6, 1, 0xf7, 0xf7, 0x4e, 0x4e })
		set(m, 3, d);
	EXPECT_EQ(file_sector(m, 3, 6, 256), bytes(256, 0xe5));
	EXPECT_EQ(file_sector(m, 3, 7, 256), sector_pattern(3, 7, 256));
	// A field that is not an ID leaves the disk alone.
	set(m, 5, 7);
	for (uint8_t d : { 0xa1, 0xa1, 0xa1, 0xfb, 3, 0, 7, 1, 0, 0, 0, 0 })
		set(m, 3, d);
	EXPECT_EQ(file_sector(m, 3, 7, 256), sector_pattern(3, 7, 256));
	// Read back through the controller.
	smart(m, 3, 6, 256, 0x03);
	const bytes back = read_bytes(m, 259);
	EXPECT_EQ(bytes(back.begin() + 3, back.end()), bytes(256, 0xe5));
}

TEST(ThomsonCd90351, DriveAndHeadSelection)
{
	sys_machine m("to8", to8_setup(dump(80, 256)));
	running_device *d2 = floppy_get_device(m, 2), *d3 = floppy_get_device(m, 3);
	ASSERT_TRUE(d2 != nullptr && d3 != nullptr);
	floppy_drive_seek(d3, 4);
	floppy_drive_seek(d2, 4);
	const struct
	{
		uint8_t d;
		int     drive;
		running_device *img;
		int     track;
	} cases[] = {
		{ 0x12, 3, d3, 3 },   // out
		{ 0x72, 2, d2, 5 },   // in
		{ 0x42, 2, d2, 5 },   // no step
		{ 0x02, 3, d3, 3 },
	};
	for (const auto &c : cases)
	{
		set(m, 2, c.d);
		EXPECT_EQ(thmfc1.drive, c.drive) << int(c.d);
		EXPECT_EQ(floppy_drive_get_current_track(c.img), c.track) << int(c.d);
	}
	// The selected drive's motor runs (a drive with a disk).
	set(m, 2, 0x40);
	EXPECT_EQ(thmfc1.drive, 0);
	EXPECT_EQ(floppy_drive_get_motor_line(floppy_get_device(m, 0)), 0);
	EXPECT_EQ(reg(m, 1) & 0x10, 0x10);
}

TEST(ThomsonCd90351, QuickDiskInTheDrive)
{
	std::string disk(51200, '\0');
	for (int s = 1; s <= 400; s++)
		for (int i = 0; i < 128; i++)
			disk[size_t(thom_qdd_place(s) * 128 + i)] = char(s + i);
	sys_setup how = to8_setup(disk);
	how.media[0].file = "disk.qd";
	sys_machine m("to8", how);
	m.clear_log();
	set(m, 0, 0x03);
	EXPECT_NE(m.log().find("thmfc_floppy_w: smart operation 3 not supported for QDD\n"), std::string::npos) << m.log();
	EXPECT_EQ(reg(m, 1) & 0x0a, 0x0a) << "quick disk: bit 3, and bit 1 while the index is low";

	// Synchronise on the sync byte: the first ID block.
	set(m, 3, 0xa5);
	set(m, 0, 0x10);
	EXPECT_EQ(read_bytes(m, 4), (bytes{ 0xa5, 0x00, 0x01, 0xa6 }));
	const bytes stream = read_bytes(m, 11);
	EXPECT_EQ(stream.back(), 0x5a);
	const bytes data = read_bytes(m, 128);
	EXPECT_EQ(data[0], 1);
	EXPECT_EQ(data[127], 128);

	// Formatting mode: a written data block after sector 2's ID writes it.
	set(m, 3, 0xa5);   // the sync byte, while not formatting
	set(m, 0, 0x14);
	ASSERT_EQ(read_bytes(m, 4), (bytes{ 0xa5, 0x00, 0x02, 0xa7 }));
	uint8_t sum = 0x5a;
	set(m, 3, 0x5a);
	for (int i = 0; i < 128; i++)
	{
		set(m, 3, uint8_t(0x40 + i));
		sum = uint8_t(sum + 0x40 + i);
	}
	set(m, 3, sum);
	const std::string f = file_of(m, "disk.qd");
	ASSERT_EQ(f.size(), 51200u);
	EXPECT_EQ(uint8_t(f[size_t(thom_qdd_place(2) * 128)]), 0x40);
	EXPECT_EQ(uint8_t(f[size_t(thom_qdd_place(2) * 128 + 127)]), 0x40 + 127);
}

// A block mark written at the quick disk stream's last byte leaves the
// block's position at the buffer's end: the state saved then loads, and
// the format of a plain disk after it starts its ID field afresh.
TEST(ThomsonCd90351, ABlockMarkAtTheStreamsEndSavesAStateThatLoads)
{
	sys_setup how = to8_setup(std::string(51200, '\0'));
	how.media[0].file = "disk.qd";
	sys_machine m("to8", how);
	set(m, 0, 0x00);
	for (uint32_t i = 0; i + 1 < THOM_FD_BUFFER_SIZE; i++)
		set(m, 3, 0x00);   // not formatting: the stream moves on
	ASSERT_EQ(thmfc1.data_raw_idx, THOM_FD_BUFFER_SIZE - 1);
	set(m, 0, 0x04);
	set(m, 3, 0xa5);
	ASSERT_EQ(thmfc1.data_idx, THOM_FD_BUFFER_SIZE);
	ASSERT_TRUE(save_state(m, "end.sta"));
	EXPECT_TRUE(load_state(m, "end.sta")) << state_refusal(m);
	EXPECT_EQ(thmfc1.data_idx, THOM_FD_BUFFER_SIZE);
	// drive 3, empty: formatting a plain disk
	set(m, 2, 0x02);
	ASSERT_EQ(thmfc1.drive, 3);
	set(m, 3, 0x4e);
	EXPECT_EQ(thmfc1.data_idx, 0u) << "a gap byte starts no field";
	set(m, 3, 0xa1);
	EXPECT_EQ(thmfc1.data_idx, 1u);
	EXPECT_EQ(thmfc1.data[0], 0xa1);
}

/* ----- the DOS routines of ours ----- */

TEST(ThomsonCd90351, To8BuiltInControllerReadsOurDisk)
{
	sys_machine m("to8", to8_setup(dump(80, 256), thomfdrom::to8_disk_bios()));
	ASSERT_TRUE(sys_run_to_status(m, thomto8rom::STATUS));
	EXPECT_EQ(sys_program_bytes(m, 0x6200, 0x62ff), sector_pattern(3, 7, 256));
	EXPECT_EQ(sys_program_bytes(m, 0x6300, 0x63ff), sector_pattern(3, 8, 256));
	m.run_frames(5);
	const uint8_t count = sys_peek(m, 0x6400);
	EXPECT_GT(count, 0);
	bytes written = sys_program_bytes(m, 0x6400, 0x64ff);
	const bytes on_disk = file_sector(m, 3, 9, 256);
	EXPECT_TRUE(on_disk[0] == count || on_disk[0] == uint8_t(count - 1)) << int(on_disk[0]) << " " << int(count);
	EXPECT_EQ(bytes(on_disk.begin() + 1, on_disk.end()), bytes(written.begin() + 1, written.end()));
}

TEST(ThomsonCd90351, To8SaveStateRoundTrip)
{
	sys_machine m("to8", to8_setup(dump(80, 256), thomfdrom::to8_disk_bios()));
	ASSERT_TRUE(sys_run_to_status(m, thomto8rom::STATUS));
	struct snapshot
	{
		bytes controller;
		std::string disk;
	};
	auto take = [&]() {
		snapshot s;
		const uint8_t *p = reinterpret_cast<const uint8_t *>(&thmfc1);
		s.controller.assign(p, p + sizeof(thmfc1));
		s.disk = file_of(m, "disk.fd");
		return s;
	};
	ASSERT_TRUE(save_state(m, "disk.sta"));
	m.run_frames(100);
	const snapshot first = take();
	ASSERT_TRUE(load_state(m, "disk.sta"));
	m.run_frames(100);
	const snapshot second = take();
	EXPECT_TRUE(first.controller == second.controller) << "the controller after the load";
	EXPECT_TRUE(first.disk == second.disk) << "the disk after the load";
	expect_state_round_trip(m, 100);
}

/* ----- the extension on the TO7 ----- */

TEST(ThomsonCd90351, To7ExtensionWithOurRom)
{
	// The monitor calls the stand-in's read routine through its jump table.
	thom_to7_rom r;
	r.line("", "LDA  #0");
	r.line("", "LDB  #12");
	r.line("", "LDX  #$7000");
	r.line("", "JSR  $E000");
	r.pass();
	sys_setup how;
	how.roms = { { "to7.rom", r.image() }, { "cd-351-0.rom", thomfdrom::cd351_rom(0xe000, 0xe7d0) } };
	how.media = { { "flop1", "disk.fd", dump(80, 256) } };
	sys_machine m("to7", how);
	ASSERT_EQ(to7_controller_type, 3) << "the CD 90-351 is the TO7's default extension";
	ASSERT_TRUE(sys_run_to_status(m, THOM_STATUS));
	EXPECT_EQ(sys_program_bytes(m, 0x7000, 0x70ff), sector_pattern(0, 12, 256));

	// Offset 8 picks the ROM bank (3 + data & 3); the others reach the controller.
	sys_poke(m, 0xe7d8, 0x02);
	EXPECT_EQ(to7_floppy_bank, 5);
	sys_poke(m, 0xe7d6, 9);
	EXPECT_EQ(thmfc1.track, 9);
}

} // anonymous namespace
