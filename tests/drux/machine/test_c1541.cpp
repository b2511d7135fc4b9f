// The 1541 on a serial bus of the test's own, running a drive ROM of ours
// (ca65, stored under the 1541 set's file names) that serves commands from
// a mailbox in drive RAM: write a byte anywhere, collect 1,024 bytes on
// byte-ready after a SYNC, or count byte-ready pulses. The GCR bytes it
// collects from cc1541's images must be the images' own.
#include "assembler.h"
#include "c1571rom.h"
#include "outside_tool.h"
#include "sysmachine.h"
#include "c64test.h"
#include "systest.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/cbm_dsk.h"
#include "drux/machine/c1541.h"
#include "drux/machine/cbmiec.h"
#include "drux/machine/ieee488.h"
#include "drux/machine/mc6852.h"
#include "emu/machine/via6522.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

const cbm_iec_daisy_config chain[] = {
	{ "host", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ "c1541", DEVCB_NULL, DEVCB_DEVICE_LINE("c1541", c1541_iec_atn_w), DEVCB_NULL, DEVCB_NULL,
	  DEVCB_DEVICE_LINE("c1541", c1541_iec_reset_w) },
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
};

// "host" stands in for the computer's port on the bus
MCONFIG_START(drive_host)
	MCONFIG_DEVICE_ADD("host", MC6852, 1000000)
	MCONFIG_CBM_IEC_BUS_ADD("iec", chain)
	MCONFIG_C1541_ADD("c1541", C1541, "iec", 8)
MCONFIG_END

constexpr game_driver driver_drivehost = make_test_driver("drivehost", drive_host);

// The 2031 on an IEEE-488 bus whose owner is the test.
const ieee488_daisy_chain ieee_chain[] = {
	{ "c2031", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(c2031_ieee488_ifc_w), DEVCB_NULL,
	  DEVCB_LINE(c2031_ieee488_atn_w), DEVCB_NULL },
	{ nullptr },
};

MCONFIG_START(ieee_host)
	MCONFIG_IEEE488_BUS_ADD("ieee", ieee_chain)
	MCONFIG_C1541_ADD("c2031", C2031, "ieee", 8)
MCONFIG_END

constexpr game_driver driver_ieeehost = make_test_driver("ieeehost", ieee_host);

// Mailbox: 0x0300 command (cleared when done), 0x0301 its value, 0x02/0x03
// a pointer; 0x0380 commands done; 0x0390/0x0391 the byte-ready count;
// 0x0400-0x07FF the bytes collected.
const char *const drive_rom = R"(
	.setcpu "6502"
	.org $c000
	DPB   = $1C00
	DPA   = $1C01
	DDDRB = $1C02
	DDDRA = $1C03
	DPCR  = $1C0C
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #0
	sta $0300
	sta $0380
	lda #$6f          ; motor, stepper and density out
	sta DDDRB
	lda #0
	sta DDDRA
	lda #$ee          ; CA2 high (byte-ready on), CB2 high (read)
	sta DPCR
	lda #$01          ; port A latched on byte-ready
	sta $1C0B
	lda #$04          ; motor on, phase 0, density 0
	sta DPB
main:
	lda $0300
	beq main
	cmp #1
	beq poke
	cmp #2
	beq collect
	cmp #3
	beq count
	jmp done
poke:
	ldy #0
	lda $0301
	sta ($02),y
	jmp done
collect:
@sync:
	bit DPB
	bmi @sync
@end:
	bit DPB
	bpl @end
	clv
	lda #$00
	sta $10
	lda #$04
	sta $11
	ldy #0
@byte:
	bvc @byte
	clv
	lda DPA
	sta ($10),y
	iny
	bne @byte
	inc $11
	lda $11
	cmp #$08
	bne @byte
done:
	lda #0
	sta $0300
	inc $0380
	jmp main
count:
	lda #0
	sta $0390
	sta $0391
	clv
@wait:
	lda $0300         ; until the test clears the command
	cmp #3
	bne main
	bvc @wait
	clv
	inc $0390
	bne @wait
	inc $0391
	jmp @wait
	.res $fffa - *, $ea
	.word reset
	.word reset
	.word reset
)";

// The upper half's revisions of the 1541 set: every one is ours.
const char *const uab5_names[] = { "901229-01.uab5", "901229-02.uab5", "901229-03.uab5", "901229-04.uab5",
	                               "901229-05 ae.uab5", "901229-06 aa.uab5" };

class Drive : public cbm_mailbox_drive
{
public:
	explicit Drive(const asm_program &rom)
	{
		sys_setup how;
		// every revision of the upper half is ours
		how.files["drivehost/325302-01.uab4"] = std::string(rom.bytes.begin(), rom.bytes.begin() + 0x2000);
		for (const char *name : uab5_names)
			how.files[std::string("drivehost/") + name] = std::string(rom.bytes.begin() + 0x2000, rom.bytes.end());
		how.files["drivehost/jiffydos 1541.uab5"] = std::string(0x2000, '\0');
		m.reset(new sys_machine(&driver_drivehost, how));
		space = device_get_space(device("c1541:ucd5"), ADDRESS_SPACE_PROGRAM);
		run_ms(5);
	}

	running_device *device(const char *tag) const { return machine_find_device(*m, tag); }
	int head() const { return floppy_drive_get_current_track(device("c1541:floppy0")); }
	bool mount(const std::string &name, const std::string &bytes)
	{
		std::ofstream(m->path(name), std::ios::binary) << bytes;
		return image_load(device("c1541:floppy0"), m->path(name).c_str(), 0, 0, nullptr) == 0;
	}
};

#define DRIVE_ROM(rom) \
	asm_program program; \
	ASSEMBLE_OR_SKIP(ASM_6502, drive_rom, 0xc000, program); \
	ASSERT_EQ(program.bytes.size(), 0x4000u); \
	const asm_program &rom = program

TEST(CbmDrive1541, StepperPhasesMoveTheHeadByHalfTracks)
{
	DRIVE_ROM(rom);
	Drive d(rom);
	EXPECT_EQ(d.head(), 0);
	// motor on (bit 2): phases 0, 1, 2, 3, 0 go inward, then back out
	for (uint8_t p : { 1, 2, 3, 0 })
		ASSERT_TRUE(d.write(0x1c00, uint8_t(0x04 | p)));
	EXPECT_EQ(d.head(), 4);
	for (uint8_t p : { 3, 2 })
		ASSERT_TRUE(d.write(0x1c00, uint8_t(0x04 | p)));
	EXPECT_EQ(d.head(), 2);
	// a phase two away does not move the head, but is taken
	ASSERT_TRUE(d.write(0x1c00, 0x04 | 0));
	EXPECT_EQ(d.head(), 2);
	ASSERT_TRUE(d.write(0x1c00, 0x04 | 1));
	EXPECT_EQ(d.head(), 3);
	// with the motor off nothing moves and nothing is kept
	for (uint8_t p : { 2, 3, 0 })
		ASSERT_TRUE(d.write(0x1c00, p));
	EXPECT_EQ(d.head(), 3);
	ASSERT_TRUE(d.write(0x1c00, 0x04 | 2));   // the stored phase is still 1
	EXPECT_EQ(d.head(), 4);
}

TEST(CbmDrive1541, TheRomCollectsTheGcrBytesOfCc1541Images)
{
	DRIVE_ROM(rom);
	REQUIRE_OUTSIDE_TOOL("command -v cc1541", "cc1541 (Debian package cc1541)");
	temp_dir dir;
	ASSERT_TRUE(cbm_run_image_tool(dir, 3000, "cc1541 -q -n test -i ab -g t.g64 -w f.prg t.d64"));

	for (const char *name : { "t.d64", "t.g64" })
	{
		SCOPED_TRACE(name);
		const std::string image = cbm_read_file(dir.path() + "/" + name);
		ASSERT_FALSE(image.empty());
		Drive d(rom);
		ASSERT_TRUE(d.mount(name, image));
		// the image's own stream of track 1 (position 0) and of track 18
		floppy_image *floppy = floppy_drive_get_flopimg(d.device("c1541:floppy0"));
		ASSERT_NE(floppy, nullptr);
		for (int position : { 0, 34 })
		{
			SCOPED_TRACE(position);
			while (d.head() < position)
			{
				const uint8_t p = uint8_t((d.peek(0x1c00) + 1) & 3);
				ASSERT_TRUE(d.write(0x1c00, uint8_t(0x04 | 0x60 | p)));   // zone 3 for track 1
			}
			const int zone = position == 0 ? 3 : 2;
			const uint8_t pb = uint8_t(0x04 | zone << 5 | (d.head() & 3));
			ASSERT_TRUE(d.write(0x1c00, pb));
			std::vector<uint8_t> track(floppy_get_track_size(floppy, 0, position));
			ASSERT_FALSE(track.empty());
			std::vector<uint8_t> buffer(G64_MAX_TRACK_BYTES);
			ASSERT_EQ(floppy_read_track(floppy, 0, position, buffer.data(), buffer.size()), FLOPPY_ERROR_SUCCESS);
			std::copy(buffer.begin(), buffer.begin() + long(track.size()), track.begin());
			const std::vector<uint8_t> got = d.collect();
			ASSERT_EQ(got.size(), 1024u);
			EXPECT_TRUE(cbm_on_track(got, track)) << std::hex << int(got[0]) << " " << int(got[1]) << " " << int(got[2]);
		}
	}
}

TEST(CbmDrive1541, ByteReadyFollowsTheDensityAndTheEnable)
{
	DRIVE_ROM(rom);
	// a track of 0x55 bytes: no SYNC, a byte every 8 bits
	std::string g64(std::string("GCR-1541\0\x54\x58\x1b", 12) + std::string(8 * 84, '\0'));
	g64[12] = char(g64.size());
	g64[13] = char(g64.size() >> 8);
	g64 += std::string("\x58\x1b", 2) + std::string(7000, 0x55);
	Drive d(rom);
	ASSERT_TRUE(d.mount("z.g64", g64));
	// bytes per 20 ms: one every 8 bit cells of 3.25 us (zone 3) or 4 us
	// (zone 0); the bit timer runs from the first density change on
	const struct { uint8_t zone; int bytes; } cases[] = { { 3, 769 }, { 0, 625 } };
	for (const auto &c : cases)
	{
		ASSERT_TRUE(d.write(0x1c00, uint8_t(0x04 | c.zone << 5)));
		EXPECT_EQ(d.count_bytes(20), c.bytes) << int(c.zone);
	}
	// CA2 low: no byte-ready reaches the CPU
	ASSERT_TRUE(d.write(0x1c0c, 0xec));
	EXPECT_EQ(d.count_bytes(5), 0);
	ASSERT_TRUE(d.write(0x1c0c, 0xee));
	EXPECT_NEAR(d.count_bytes(5), 156, 1);
}

TEST(CbmDrive1541, SerialPortAndTheAtnAcknowledge)
{
	DRIVE_ROM(rom);
	Drive d(rom);
	running_device *bus = d.device("iec"), *host = d.device("host"), *via = d.device("c1541:uab1");
	// device 8: bits 5-6 of port B are 0; bits 0, 2 and 7 follow DATA, CLK and ATN
	EXPECT_EQ(via_r(via, 0), 0x00);
	cbm_iec_clk_w(bus, host, 0);
	EXPECT_EQ(via_r(via, 0), 0x04);
	cbm_iec_clk_w(bus, host, 1);

	// ATN from the host: the drive pulls DATA until ATNA (bit 4) answers
	EXPECT_EQ(cbm_iec_data_r(bus), 1);
	cbm_iec_atn_w(bus, host, 0);
	EXPECT_EQ(cbm_iec_data_r(bus), 0);
	EXPECT_EQ(via_r(via, 0) & 0x80, 0x80);
	via_w(via, 2, 0x1a);   // DATA, CLK and ATNA out
	via_w(via, 0, 0x10);
	EXPECT_EQ(cbm_iec_data_r(bus), 1);
	via_w(via, 0, 0x12);   // the ROM pulls DATA itself
	EXPECT_EQ(cbm_iec_data_r(bus), 0);
	via_w(via, 0, 0x18);   // CLK out
	EXPECT_EQ(cbm_iec_data_r(bus), 1);
	EXPECT_EQ(cbm_iec_clk_r(bus), 0);
	// ATN released with ATNA still set: the drive holds DATA again
	cbm_iec_atn_w(bus, host, 1);
	EXPECT_EQ(cbm_iec_data_r(bus), 0);
}

TEST(CbmDrive1541, ASavedStateRunsOnAlike)
{
	DRIVE_ROM(rom);
	Drive d(rom);
	std::vector<uint8_t> d64(174848);
	for (size_t i = 0; i < d64.size(); i++)
		d64[i] = uint8_t(i * 5 + i / 256);
	ASSERT_TRUE(d.mount("s.d64", std::string(d64.begin(), d64.end())));
	ASSERT_TRUE(d.write(0x1c00, 0x04 | 0x60));
	// mid-track, counting byte-ready pulses and collecting in between
	d.poke(0x0300, 3);
	d.run_ms(3);
	auto run = [&] {
		d.run_ms(7);
		d.poke(0x0300, 0);
		d.run_ms(1);
		std::vector<uint8_t> after = d.collect();
		for (offs_t a = 0; a < 0x400; a++)
			after.push_back(d.peek(a));
		after.push_back(uint8_t(d.head()));
		return after;
	};
	ASSERT_TRUE(save_state(*d.m, "drive.sta"));
	const std::vector<uint8_t> first = run();
	ASSERT_TRUE(load_state(*d.m, "drive.sta"));
	d.poke(0x0300, 3);
	EXPECT_EQ(run(), first);
}

TEST(CbmDrive1541, OnTheC64ASavedStateRunsOnAlike)
{
	REQUIRE_OUTSIDE_TOOL("test -f /usr/share/open-roms/C64/kernal", "open-roms");
	DRIVE_ROM(rom);
	sys_setup how;
	how.roms = c64_open_roms();
	ASSERT_FALSE(how.roms.empty());
	how.roms["325302-01.uab4"] = std::vector<uint8_t>(rom.bytes.begin(), rom.bytes.begin() + 0x2000);
	for (const char *name : uab5_names)
		how.roms[name] = std::vector<uint8_t>(rom.bytes.begin() + 0x2000, rom.bytes.end());
	std::vector<uint8_t> d64(174848);
	for (size_t i = 0; i < d64.size(); i++)
		d64[i] = uint8_t(i * 3 + i / 256);
	how.files["s.d64"] = std::string(d64.begin(), d64.end());
	sys_machine m("c64", how);
	running_device *drive_cpu = machine_find_device(m, "c1541:ucd5");
	ASSERT_NE(drive_cpu, nullptr);
	ASSERT_EQ(image_load(machine_find_device(m, "c1541:floppy0"), m.path("s.d64").c_str(), 0, 0, nullptr), 0);
	address_space *space = device_get_space(drive_cpu, ADDRESS_SPACE_PROGRAM);
	m.run_frames(5);
	// zone 3, then the ROM counts byte-ready pulses for good
	memory_write_byte_8le(space, 0x02, 0x00);
	memory_write_byte_8le(space, 0x03, 0x1c);
	memory_write_byte_8le(space, 0x0301, 0x64);
	memory_write_byte_8le(space, 0x0300, 1);
	m.run_frames(2);
	memory_write_byte_8le(space, 0x0300, 3);
	m.run_frames(2);
	// the drive's side of the round trip (the C64's own chips save nothing)
	auto run = [&] {
		m.run_frames(100);
		std::vector<uint8_t> ram;
		for (offs_t a = 0; a < 0x800; a++)
			ram.push_back(memory_read_byte_8le(space, a));
		ram.push_back(uint8_t(floppy_drive_get_current_track(machine_find_device(m, "c1541:floppy0"))));
		return ram;
	};
	ASSERT_TRUE(save_state(m, "drive.sta"));
	const std::vector<uint8_t> first = run();
	ASSERT_TRUE(load_state(m, "drive.sta"));
	EXPECT_EQ(run(), first);
	EXPECT_GT(memory_read_byte_8le(space, 0x0391), 0) << "the drive counted no byte";
}

TEST(CbmDrive1541, The2031AnswersAtnOnTheIeee488Bus)
{
	DRIVE_ROM(rom);
	sys_setup how;
	how.files["ieeehost/901484-03.u5f"] = std::string(rom.bytes.begin(), rom.bytes.begin() + 0x2000);
	how.files["ieeehost/901484-05.u5h"] = std::string(rom.bytes.begin() + 0x2000, rom.bytes.end());
	sys_machine m(&driver_ieeehost, how);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 200));
	running_device *bus = machine_find_device(m, "ieee");
	running_device *via = machine_find_device(m, "c2031:uab1");
	EXPECT_EQ(via_r(via, 0), 0x4e);   // NRFD, NDAC, EOI and DAV high; ATN high

	// ATN from the controller reaches the drive through the bus; with ATNA
	// clear the drive holds NRFD and NDAC
	ieee488_atn_w(bus, nullptr, 0);
	EXPECT_EQ(ieee488_nrfd_r(bus), 0);
	EXPECT_EQ(ieee488_ndac_r(bus), 0);
	EXPECT_EQ(via_r(via, 0) & 0x80, 0x80);
	// ATNA set: its own NRFD and NDAC go out
	via_w(via, 2, 0x4f);
	via_w(via, 0, 0x4f);
	EXPECT_EQ(ieee488_nrfd_r(bus), 1);
	EXPECT_EQ(ieee488_ndac_r(bus), 1);
	via_w(via, 0, 0x4d);   // NRFD low
	EXPECT_EQ(ieee488_nrfd_r(bus), 0);
	EXPECT_EQ(ieee488_ndac_r(bus), 1);
	// the data lines both ways
	via_w(via, 3, 0xff);
	via_w(via, 1, 0x5a);
	EXPECT_EQ(ieee488_dio_r(bus), 0x5a);
	// IFC from the controller resets the drive: every VIA port an input again
	ieee488_ifc_w(bus, nullptr, 0);
	EXPECT_EQ(via_r(via, 2), 0x00);
}

} // anonymous namespace
