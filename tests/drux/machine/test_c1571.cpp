// The 1571 and the 1581 on a serial bus of the test's own, running drive
// ROMs of ours (tests/support/c1571rom.h) under their sets' file names,
// with D71 and D81 images made by cc1541 and cbmconvert.
#include "assembler.h"
#include "c1571rom.h"
#include "outside_tool.h"
#include "sysmachine.h"
#include "systest.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/cbm_dsk.h"
#include "drux/image.h"
#include "drux/machine/c1541.h"
#include "drux/machine/c1571.h"
#include "drux/machine/c1581.h"
#include "drux/machine/cbmiec.h"
#include "drux/machine/mc6852.h"
#include "emu/machine/mos6526.h"
#include "emu/machine/via6522.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The bus levels the host sees, one entry per write to the line.
std::vector<int> srq_seen, data_seen;
void host_srq_w(running_device *, int level) { srq_seen.push_back(level); }
void host_data_w(running_device *, int level) { data_seen.push_back(level); }

#define DRIVE_CHAIN(name, tag, prefix) \
	const cbm_iec_daisy_config name[] = { \
		{ "host", DEVCB_LINE(host_srq_w), DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(host_data_w), DEVCB_NULL }, \
		{ tag, DEVCB_DEVICE_LINE(tag, prefix##_iec_srq_w), DEVCB_DEVICE_LINE(tag, prefix##_iec_atn_w), DEVCB_NULL, \
		  DEVCB_DEVICE_LINE(tag, prefix##_iec_data_w), DEVCB_DEVICE_LINE(tag, prefix##_iec_reset_w) }, \
		{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }, \
	};

DRIVE_CHAIN(chain1571, "c1571", c1571)
DRIVE_CHAIN(chain1581, "c1581", c1581)
DRIVE_CHAIN(chain1563, "c1563", c1581)

// "host" stands in for the computer's port on the bus
MCONFIG_START(host1571)
	MCONFIG_DEVICE_ADD("host", MC6852, 1000000)
	MCONFIG_CBM_IEC_BUS_ADD("iec", chain1571)
	MCONFIG_C1571_ADD("c1571", C1571, "iec", 8)
MCONFIG_END

MCONFIG_START(host1581)
	MCONFIG_DEVICE_ADD("host", MC6852, 1000000)
	MCONFIG_CBM_IEC_BUS_ADD("iec", chain1581)
	MCONFIG_C1581_ADD("c1581", C1581, "iec", 8)
MCONFIG_END

MCONFIG_START(host1563)
	MCONFIG_DEVICE_ADD("host", MC6852, 1000000)
	MCONFIG_CBM_IEC_BUS_ADD("iec", chain1563)
	MCONFIG_C1581_ADD("c1563", C1563, "iec", 8)
MCONFIG_END

constexpr game_driver driver_host1571 = make_test_driver("host1571", host1571);
constexpr game_driver driver_host1581 = make_test_driver("host1581", host1581);
constexpr game_driver driver_host1563 = make_test_driver("host1563", host1563);

struct drive_kind
{
	const game_driver *driver;
	const char *       tag;         // the drive's tag; its CPU is tag:u1
	const char *(*source)();
	std::vector<const char *> low;  // ROM files of the set's first 32 KB
	const char *       high;        // the set's second 32 KB, or null
};

const drive_kind kind1571 = { &driver_host1571, "c1571", c1571_rom_source, { "310654-03.u2", "310654-05.u2" },
	                          "jiffydos 1571.u2" };
const drive_kind kind1581 = { &driver_host1581, "c1581", c1581_rom_source,
	                          { "beta.u2", "318045-01.u2", "318045-02.u2" }, "jiffydos 1581.u2" };
const drive_kind kind1563 = { &driver_host1563, "c1563", c1581_rom_source, { "1563-rom.bin" }, nullptr };

class Drive : public cbm_mailbox_drive
{
public:
	Drive(const drive_kind &kind, const asm_program &rom) : tag(kind.tag)
	{
		srq_seen.clear();
		data_seen.clear();
		sys_setup how;
		const std::string dir = std::string(kind.driver->name) + "/";
		for (const char *name : kind.low)
			how.files[dir + name] = std::string(rom.bytes.begin(), rom.bytes.end());
		if (kind.high != nullptr)
			how.files[dir + kind.high] = std::string(0x8000, '\0');
		m.reset(new sys_machine(kind.driver, how));
		space = device_get_space(device("u1"), ADDRESS_SPACE_PROGRAM);
		run_ms(5);
	}

	// A device of the drive by its tag below the drive.
	running_device *device(const char *sub) const { return machine_find_device(*m, (tag + ":" + sub).c_str()); }
	running_device *bus() const { return machine_find_device(*m, "iec"); }
	running_device *host() const { return machine_find_device(*m, "host"); }
	// The image's error text, or "" when it loaded.
	std::string mount(const std::string &name, const std::string &bytes)
	{
		std::ofstream(m->path(name), std::ios::binary) << bytes;
		running_device *image = device("floppy0");
		if (image_load(image, m->path(name).c_str(), 0, 0, nullptr) == 0)
			return "";
		const char *text = image_error(image);
		return text != nullptr && *text != '\0' ? text : "failed without a reason";
	}
	floppy_image *floppy() const { return floppy_drive_get_flopimg(device("floppy0")); }

	std::string tag;
};

#define DRIVE_ROM(kind, rom) \
	asm_program program; \
	ASSEMBLE_OR_SKIP(ASM_6502, (kind).source(), 0x8000, program); \
	ASSERT_EQ(program.bytes.size(), 0x8000u); \
	const asm_program &rom = program

// A G64 whose track 1 is 7,000 bytes of 0x55: no SYNC, a byte every 8 bits.
std::string plain_g64()
{
	std::string g64(std::string("GCR-1541\0\x54\x58\x1b", 12) + std::string(8 * 84, '\0'));
	g64[12] = char(g64.size());
	g64[13] = char(g64.size() >> 8);
	return g64 + std::string("\x58\x1b", 2) + std::string(7000, 0x55);
}

TEST(CbmDrive1571, TwoMegahertzRunsTheChipsFasterButNotTheHead)
{
	DRIVE_ROM(kind1571, rom);
	Drive d(kind1571, rom);
	ASSERT_EQ(d.mount("z.g64", plain_g64()), "");
	ASSERT_TRUE(d.write(0x1c00, 0x04 | 0x60));   // zone 3: a byte every 26 us
	const int slow = d.count_bytes(20);
	EXPECT_EQ(slow, 769);
	for (const char *sub : { "u1", "u9", "u4", "u20" })
		EXPECT_EQ(d.device(sub)->clock, 1000000u) << sub;

	// port A bit 5: the CPU, the VIAs and the CIA at 2 MHz; the ROM's loop
	// runs twice as fast, the head's bytes come as before
	ASSERT_TRUE(d.write(0x1801, 0x20));
	for (const char *sub : { "u1", "u9", "u4", "u20" })
		EXPECT_EQ(d.device(sub)->clock, 2000000u) << sub;
	EXPECT_EQ(d.device("u11")->clock, 0u);
	// the VIAs' and the CIA's timers count at the new rate: 600 counts in 0.3 ms
	for (const char *sub : { "u9", "u4" })
	{
		via_w(d.device(sub), 4, 0xe8);   // T1 latch 1000, one-shot
		via_w(d.device(sub), 5, 0x03);
	}
	mos6526_w(d.device("u20"), 4, 0xe8);
	mos6526_w(d.device("u20"), 5, 0x03);
	mos6526_w(d.device("u20"), 14, 0x19);   // force load, one-shot, start
	d.run_us(300);
	for (const char *sub : { "u9", "u4" })
		EXPECT_NEAR(via_r(d.device(sub), 4) | via_r(d.device(sub), 5) << 8, 400, 3) << sub;
	EXPECT_NEAR(mos6526_r(d.device("u20"), 4) | mos6526_r(d.device("u20"), 5) << 8, 400, 3);
	const uint64_t before = cpu_cycles_total(d.device("u1"));
	EXPECT_EQ(d.count_bytes(20), slow);
	EXPECT_NEAR(double(cpu_cycles_total(d.device("u1")) - before), 2000000 * 0.022, 2000);

	ASSERT_TRUE(d.write(0x1801, 0x00));
	for (const char *sub : { "u1", "u9", "u4", "u20" })
		EXPECT_EQ(d.device(sub)->clock, 1000000u) << sub;
}

// Clocks a byte into the CIA from the host: DATA with the bit, then an
// SRQ pulse (its rising edge shifts it in), most significant bit first.
void host_sends(Drive &d, uint8_t byte)
{
	for (int i = 7; i >= 0; i--)
	{
		cbm_iec_data_w(d.bus(), d.host(), (byte >> i) & 1);
		cbm_iec_srq_w(d.bus(), d.host(), 0);
		cbm_iec_srq_w(d.bus(), d.host(), 1);
	}
	cbm_iec_data_w(d.bus(), d.host(), 1);
}

// The fast-serial direction on the 1571 (serial VIA port A bit 1) and on
// the 1581 (CIA port B bit 5).
struct fast_serial_case
{
	const drive_kind *kind;
	const char *cia;
	offs_t dir_reg;
	uint8_t out, in;
};

TEST(CbmDrive1571, FastSerialDirection)
{
	const fast_serial_case cases[] = {
		{ &kind1571, "u20", 0x1801, 0x02, 0x00 },
		{ &kind1581, "u5", 0x4001, 0x20, 0x00 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.kind->tag);
		DRIVE_ROM(*c.kind, rom);
		Drive d(*c.kind, rom);
		running_device *cia = d.device(c.cia);
		if (c.dir_reg == 0x4001)
		{
			ASSERT_TRUE(d.write(0x4003, 0x3a));   // 1581: DATA, CLK, ATN ACK and the direction out
		}

		// input: a bus SRQ edge clocks the CIA's serial input
		ASSERT_TRUE(d.write(c.dir_reg, c.in));
		EXPECT_EQ(cbm_iec_srq_r(d.bus()), 1);
		host_sends(d, 0xa5);
		EXPECT_EQ(mos6526_r(cia, 12), 0xa5);
		EXPECT_EQ(mos6526_r(cia, 13) & 0x08, 0x08);

		// output: the bus lines no longer reach the CIA; its CNT drives SRQ
		// and its serial data gates DATA
		ASSERT_TRUE(d.write(c.dir_reg, c.out));
		host_sends(d, 0x3c);
		EXPECT_EQ(mos6526_r(cia, 12), 0xa5);
		EXPECT_EQ(mos6526_r(cia, 13) & 0x08, 0x00);
		srq_seen.clear();
		data_seen.clear();
		mos6526_w(cia, 4, 4);       // timer A latch 4
		mos6526_w(cia, 5, 0);
		mos6526_w(cia, 14, 0x51);   // serial out, start
		mos6526_w(cia, 12, 0x0f);   // 0000 1111
		d.run_ms(1);
		EXPECT_EQ(mos6526_r(cia, 13) & 0x08, 0x08) << "the byte was not sent";
		std::vector<int> srq_levels, data_levels;
		for (int v : srq_seen)
			if (srq_levels.empty() || srq_levels.back() != v)
				srq_levels.push_back(v);
		for (int v : data_seen)
			if (data_levels.empty() || data_levels.back() != v)
				data_levels.push_back(v);
		EXPECT_GE(std::count(srq_levels.begin(), srq_levels.end(), 0), 8) << "SRQ does not follow CNT";
		// the four 0 bits pull DATA, the four 1 bits release it
		const auto low = std::find(data_levels.begin(), data_levels.end(), 0);
		ASSERT_NE(low, data_levels.end()) << "DATA is not gated by the serial data";
		EXPECT_NE(std::find(low, data_levels.end(), 1), data_levels.end());
	}
}

TEST(CbmDrive1571, ASideChangeReloadsTheTrackFromTheOtherSide)
{
	DRIVE_ROM(kind1571, rom);
	ASSERT_TRUE(outside_tool_works("command -v cc1541")) << "cc1541 (Debian package cc1541) is missing";
	temp_dir dir;
	ASSERT_TRUE(cbm_run_image_tool(dir, 40000, "cc1541 -q -n test -i ab -w f.prg t.d71"));
	const std::string image = cbm_read_file(dir.path() + "/t.d71");
	ASSERT_EQ(image.size(), 349696u);

	Drive d(kind1571, rom);
	ASSERT_EQ(d.mount("t.d71", image), "");
	ASSERT_TRUE(d.write(0x1c00, 0x04 | 0x60));   // zone 3 for track 1 (36 on side 1)
	for (int side : { 0, 1, 0 })
	{
		SCOPED_TRACE(side);
		ASSERT_TRUE(d.write(0x1801, uint8_t(side << 2)));
		std::vector<uint8_t> track(floppy_get_track_size(d.floppy(), side, 0));
		ASSERT_FALSE(track.empty());
		std::vector<uint8_t> buffer(G64_MAX_TRACK_BYTES);
		ASSERT_EQ(floppy_read_track(d.floppy(), side, 0, buffer.data(), buffer.size()), FLOPPY_ERROR_SUCCESS);
		std::copy(buffer.begin(), buffer.begin() + long(track.size()), track.begin());
		const std::vector<uint8_t> got = d.collect();
		ASSERT_EQ(got.size(), 1024u);
		EXPECT_TRUE(cbm_on_track(got, track));
	}
}

// A track whose size says more than the head's buffer holds.
uint32_t huge_track_size(floppy_image *, int, int) { return 20000; }
floppy_error huge_track_read(floppy_image *, int, int, uint64_t, void *buffer, size_t buflen)
{
	std::memset(buffer, 0x5a, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

TEST(CbmDrive1571, ATrackLongerThanTheBufferIsCutToIt)
{
	DRIVE_ROM(kind1571, rom);
	Drive d(kind1571, rom);
	ASSERT_EQ(d.mount("z.g64", plain_g64()), "");
	floppy_format_callbacks *callbacks = floppy_callbacks(d.floppy());
	callbacks->get_track_size = huge_track_size;
	callbacks->read_track = huge_track_read;
	c1541_head head{};
	head.image = d.device("floppy0");
	c1541_head_load_track(&head, 1);
	EXPECT_EQ(head.track_len, C1541_TRACK_BUFFER);
	EXPECT_EQ(head.track_buffer[C1541_TRACK_BUFFER - 1], 0x5a);
	// the drive's own head reads it round and on without leaving the buffer
	ASSERT_TRUE(d.write(0x1c00, 0x04 | 0x60));
	ASSERT_TRUE(d.write(0x1801, 0x04));
	EXPECT_GT(d.count_bytes(30), 1000);
}

TEST(CbmDrive1581, CiaPortsSideAddressAndReady)
{
	DRIVE_ROM(kind1581, rom);
	Drive d(kind1581, rom);
	running_device *cia = d.device("u5");
	// no disk: not ready whatever the motor says; device 8 reads 0 in bits 3-4
	EXPECT_EQ(mos6526_r(cia, 0) & 0x1a, 0x02);
	// the motor on (bit 2 low) does not make it ready
	ASSERT_TRUE(d.write(0x4000, 0x00));
	EXPECT_EQ(d.peek(0x4000) & 0x02, 0x02);
	std::vector<uint8_t> d81(819200, 0);
	ASSERT_EQ(d.mount("e.d81", std::string(d81.begin(), d81.end())), "");
	ASSERT_TRUE(d.write(0x4000, 0x01));   // side 0, motor on
	EXPECT_EQ(mos6526_r(cia, 0) & 0x02, 0x00);
	ASSERT_TRUE(d.write(0x4000, 0x05));   // motor off
	EXPECT_EQ(mos6526_r(cia, 0) & 0x02, 0x02);
}

// The 8520's time of day counts 2,000,000 a second; its alarm interrupts.
TEST(CbmDrive1581, TimeOfDayCountsAtTwoMegahertzAndItsAlarmComes)
{
	DRIVE_ROM(kind1581, rom);
	Drive d(kind1581, rom);
	running_device *cia = d.device("u5");
	auto tod = [&]() {
		const uint32_t high = mos6526_r(cia, 10), middle = mos6526_r(cia, 9);
		return high << 16 | middle << 8 | mos6526_r(cia, 8);
	};
	const uint32_t start = tod();
	d.run_ms(1);
	const uint32_t later = tod();
	EXPECT_NEAR(double(later - start), 2000.0, 2.0);

	const uint32_t alarm = later + 1000;
	mos6526_w(cia, 15, mos6526_r(cia, 15) | 0x80);
	mos6526_w(cia, 10, uint8_t(alarm >> 16));
	mos6526_w(cia, 9, uint8_t(alarm >> 8));
	mos6526_w(cia, 8, uint8_t(alarm));
	mos6526_w(cia, 15, mos6526_r(cia, 15) & 0x7f);
	mos6526_r(cia, 13);
	d.run_ms(1);
	EXPECT_EQ(mos6526_r(cia, 13) & 0x04, 0x04) << "no alarm";
}

TEST(CbmDrive1581, AtnFallingRaisesFlag)
{
	DRIVE_ROM(kind1581, rom);
	Drive d(kind1581, rom);
	running_device *cia = d.device("u5");
	mos6526_r(cia, 13);
	cbm_iec_atn_w(d.bus(), d.host(), 0);
	EXPECT_EQ(mos6526_r(cia, 13) & 0x10, 0x10);
	EXPECT_EQ(mos6526_r(cia, 1) & 0x80, 0x80);
	// ATN ACK (port B bit 4) with ATN asserted pulls DATA; without it not
	EXPECT_EQ(cbm_iec_data_r(d.bus()), 1);
	ASSERT_TRUE(d.write(0x4003, 0x1a));
	ASSERT_TRUE(d.write(0x4001, 0x10));
	EXPECT_EQ(cbm_iec_data_r(d.bus()), 0);
	cbm_iec_atn_w(d.bus(), d.host(), 1);
	EXPECT_EQ(mos6526_r(cia, 13) & 0x10, 0x00);
	EXPECT_EQ(cbm_iec_data_r(d.bus()), 1);
}

TEST(CbmDrive1581, SectorsOfACbmconvertImageThroughTheController)
{
	DRIVE_ROM(kind1581, rom);
	ASSERT_TRUE(outside_tool_works("command -v cbmconvert")) << "cbmconvert (Debian package cbmconvert) is missing";
	temp_dir dir;
	ASSERT_TRUE(cbm_run_image_tool(dir, 30000, "cbmconvert -v0 -n -D8 t.d81 f.prg"));
	const std::string image = cbm_read_file(dir.path() + "/t.d81");
	ASSERT_EQ(image.size(), 819200u);

	for (const drive_kind *kind : { &kind1581, &kind1563 })
	{
		SCOPED_TRACE(kind->tag);
		Drive d(*kind, rom);
		ASSERT_EQ(d.mount("t.d81", image), "");
		// (track from 0, head, sector from 1): the directory's track 39 on both
		// sides, and the file's first tracks
		const struct { int t, h, s; } cases[] = { { 39, 0, 1 }, { 39, 1, 1 }, { 39, 0, 2 }, { 0, 0, 1 }, { 0, 1, 10 }, { 40, 0, 3 } };
		for (const auto &c : cases)
		{
			SCOPED_TRACE(std::to_string(c.t) + "/" + std::to_string(c.h) + "/" + std::to_string(c.s));
			ASSERT_TRUE(d.write(0x4000, uint8_t(1 - c.h)));
			d.poke(0x0304, uint8_t(c.t));
			d.poke(0x0305, uint8_t(c.s));
			ASSERT_TRUE(d.command(4, 0, 2000));
			EXPECT_EQ(d.peek(0x0306) & 0x1c, 0) << "status " << int(d.peek(0x0306));
			const size_t at = (size_t(c.t) * 20 + (c.h == 0 ? 10 : 0) + size_t(c.s) - 1) * 512;
			std::string got;
			for (offs_t a = 0x0400; a < 0x0600; a++)
				got.push_back(char(d.peek(a)));
			EXPECT_EQ(got, image.substr(at, 512));
		}
	}
}

TEST(CbmDrive1571, BadImagesAreRefusedWithAReason)
{
	const std::string d71(349696, '\x11'), d81(819200, '\x22');
	const char *const bad71 = "D71 image size is not 349,696 or 351,062 bytes";
	const char *const bad81 = "D81 image size is not 819,200 bytes";
	const struct { const drive_kind *kind; const char *what, *file; std::string bytes; const char *reason; } cases[] = {
		{ &kind1571, "truncated D71", "t.d71", d71.substr(0, 200000), bad71 },
		{ &kind1571, "oversized D71", "o.d71", d71 + std::string(4096, '\0'), bad71 },
		{ &kind1571, "D71 one byte short", "s.d71", d71.substr(1), bad71 },
		{ &kind1571, "empty D71", "e.d71", "", bad71 },
		{ &kind1581, "truncated D81", "t.d81", d81.substr(0, 4096), bad81 },
		{ &kind1581, "oversized D81", "o.d81", d81 + std::string(512, '\0'), bad81 },
		{ &kind1581, "D81 one byte short", "s.d81", d81.substr(1), bad81 },
		{ &kind1581, "a D71 in the 1581", "w.d81", d71, bad81 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		DRIVE_ROM(*c.kind, rom);
		Drive d(*c.kind, rom);
		d.m->clear_log();
		EXPECT_EQ(d.mount(c.file, c.bytes), c.reason);
		EXPECT_NE(d.m->log().find(c.reason), std::string::npos) << d.m->log();
		EXPECT_EQ(d.floppy(), nullptr);
		// the drive goes on without a disk
		EXPECT_TRUE(d.write(0x0200, 0x42));
	}
}

} // anonymous namespace
