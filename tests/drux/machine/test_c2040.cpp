// The IEEE-488 disk units on a bus of the test's own, each running a
// floppy program of ours that counts its interrupts: the stepper orders of
// the 4040 and the 8050, the MIOT's PB7 interrupt, the unit-type and device
// number bits, byte-ready ten bit cells after a SYNC on a cc1541 image, and
// the SFD-1001's missing second mechanism.
#include "petrom.h"
#include "systest.h"
#include "testmachine.h"

#include "drux/devices/flopdrv.h"
#include "drux/machine/c2040.h"
#include "drux/machine/ieee488.h"
#include "emu/machine/mos6530.h"
#include "emu/machine/riot6532.h"
#include "emu/machine/via6522.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

#define UNIT_HOST(name, type, number) \
	const ieee488_daisy_chain name##_chain[] = { \
		{ "unit", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(c2040_ieee488_ifc_w), DEVCB_NULL, \
		  DEVCB_LINE(c2040_ieee488_atn_w), DEVCB_NULL }, \
		{ nullptr }, \
	}; \
	MCONFIG_START(name##_config) \
		MCONFIG_IEEE488_BUS_ADD("ieee", name##_chain) \
		MCONFIG_C2040_ADD("unit", type, "ieee", number) \
	MCONFIG_END \
	constexpr game_driver driver_##name = make_test_driver(#name, name##_config);

UNIT_HOST(host4040, C4040, 8)
UNIT_HOST(host8050, C8050, 8)
UNIT_HOST(host8250, C8250, 9)
UNIT_HOST(hostsfd, SFD1001, 8)

// The floppy processor counts IRQs at 0x10; the DOS idles.
const char *const fdc_counter = R"(
	.setcpu "6502"
	.org $1c00
reset:
	ldx #$3f
	txs
	lda #0
	sta $10
	cli
@idle:
	jmp @idle
irq:
	inc $10
	rti
	.res $1ffa - *, $ea
	.word reset
	.word reset
	.word irq
)";

std::vector<uint8_t> unit_image(uint32_t size, uint32_t dos_start, uint32_t fdc_offset)
{
	std::vector<uint8_t> image(size, 0xea);
	const std::vector<uint8_t> fdc = sys_assemble(ASM_6502, fdc_counter, 0x1c00);
	std::copy(fdc.begin(), fdc.end(), image.begin() + fdc_offset);
	// the DOS: a loop at its first byte, every vector on it
	image[0] = 0x4c;
	image[1] = uint8_t(dos_start);
	image[2] = uint8_t(dos_start >> 8);
	const uint32_t vectors = (dos_start == 0x5000 ? 0x7ffa : 0xfffa) - dos_start;
	for (uint32_t v = vectors; v < vectors + 6; v += 2)
	{
		image[v] = uint8_t(dos_start);
		image[v + 1] = uint8_t(dos_start >> 8);
	}
	const std::vector<uint8_t> gcr = pet_gcr_rom();
	std::copy(gcr.begin(), gcr.end(), image.end() - 0x800);
	return image;
}

class unit_machine
{
public:
	explicit unit_machine(const game_driver *driver, sys_setup how = sys_setup())
	{
		pet_images images;
		images.regions["c4040"] = unit_image(0x3c00, 0x5000, 0x3000);
		images.regions["c8050"] = unit_image(0x4c00, 0xc000, 0x4000);
		images.regions["sfd1001"] = unit_image(0x5000, 0xc000, 0x4400);
		how.roms = pet_cut_roms(driver, images);
		m.reset(new sys_machine(driver, how));
		run_us(2000);
	}
	running_device *device(const char *tag) { return machine_find_device(*m, tag); }
	void run_us(int us) { m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * us)); }
	uint8_t fdc_ram(offs_t a) { return memory_read_byte_8le(device_get_space(device("unit:uh3"), ADDRESS_SPACE_PROGRAM), a); }
	int position() { return floppy_drive_get_current_track(device("unit:floppy0")); }
	// A save-state field of the unit, live.
	const void *field(const char *name)
	{
		const int n = state_save_get_reg_count(*m);
		for (int i = 0; i < n; i++)
		{
			void *data = nullptr;
			uint32_t size = 0, count = 0;
			const char *entry = state_get_indexed_entry(*m, i, &data, &size, &count);
			if (std::strstr(entry, name) != nullptr)
				return data;
		}
		ADD_FAILURE() << "no state entry " << name;
		static const int64_t none = 0;
		return &none;
	}
	std::unique_ptr<sys_machine> m;
};

TEST(IeeeUnits, StepperOrdersOfThe4040AndThe8050)
{
	const struct { const game_driver *driver; int positions[4]; } cases[] = {
		{ &driver_host4040, { 1, 1, 0, 0 } },   // in, none, out, none
		{ &driver_host8050, { 1, 2, 3, 4 } },   // four steps in
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.driver->name);
		unit_machine u(c.driver);
		running_device *via = u.device("unit:um3");
		via_w(via, 0, 0x10);                    // unit 0's motor on, phase 0
		via_w(via, 2, 0xff);
		const int start = u.position();
		const int phases[4] = { 1, 3, 2, 0 };
		for (int i = 0; i < 4; i++)
		{
			via_w(via, 0, uint8_t(0x10 | phases[i] << 2));
			EXPECT_EQ(u.position() - start, c.positions[i]) << "phase " << phases[i];
		}
		// with the motor off the phases move nothing
		via_w(via, 0, 0x30 | 1 << 2);
		EXPECT_EQ(u.position() - start, c.positions[3]);
	}
}

TEST(IeeeUnits, MiotPb7InterruptsTheFloppyProcessor)
{
	unit_machine u(&driver_host4040);
	running_device *miot = u.device("unit:uk3");
	mos6530_w(miot, 2, 0x80);
	mos6530_w(miot, 3, 0x80);
	u.run_us(500);
	const uint8_t quiet = u.fdc_ram(0x10);
	u.run_us(500);
	EXPECT_EQ(u.fdc_ram(0x10), quiet);
	mos6530_w(miot, 2, 0x00);               // PB7 low: IRQ
	u.run_us(500);
	const uint8_t counted = u.fdc_ram(0x10);
	EXPECT_NE(counted, quiet);
	mos6530_w(miot, 2, 0x80);
	u.run_us(100);
	const uint8_t released = u.fdc_ram(0x10);
	u.run_us(500);
	EXPECT_EQ(u.fdc_ram(0x10), released);
}

TEST(IeeeUnits, UnitTypeAndDeviceNumberBits)
{
	const struct { const game_driver *driver; int bit6, address; } cases[] = {
		{ &driver_host8050, 0x40, 0 },
		{ &driver_host8250, 0x00, 1 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.driver->name);
		unit_machine u(c.driver);
		EXPECT_EQ(mos6530_r(u.device("unit:uk3"), 2) & 0x40, c.bit6);
		EXPECT_EQ(riot6532_r(u.device("unit:ue1"), 2) & 0x3f, c.address);
	}
}

// A formatted empty disk made by cc1541 (empty when it fails).
std::string blank_d64()
{
	temp_dir dir;
	int status = 0;
	outside_tool_output("cd '" + dir.path() + "' && cc1541 -n TEST disk.d64 2>&1", &status);
	if (status != 0)
		return std::string();
	std::ifstream in(dir.path() + "/disk.d64", std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(IeeeUnits, ByteReadyTenBitsAfterASyncForOneCell)
{
	REQUIRE_OUTSIDE_TOOL("command -v cc1541", "cc1541 (Debian package cc1541)");
	const std::string d64 = blank_d64();
	ASSERT_FALSE(d64.empty());
	sys_setup how;
	how.media.push_back({ "floppydisk1", "disk.d64", d64 });
	unit_machine u(&driver_host4040, how);
	running_device *via = u.device("unit:um3");
	mos6530_w(u.device("unit:uk3"), 3, 0x87);
	mos6530_w(u.device("unit:uk3"), 2, 0x82);   // density 1: 3.75 us cells
	mos6530_w(u.device("unit:uk3"), 2, 0x80);   // density 0: 4 us cells
	via_w(via, 0, 0x10);
	via_w(via, 2, 0xff);
	running_device *miot = u.device("unit:uk3");
	const int32_t &ready = *static_cast<const int32_t *>(u.field("c2040->ready"));
	u.run_us(1000);
	int syncs = 0, since = -1;
	std::vector<int> ready_cells;
	for (int cell = 0; cell < 20000 && syncs < 4; cell++)
	{
		u.run_us(4);
		// the head catches up as the port is read: MIOT port B bit 6 low is sync
		if ((mos6530_r(miot, 2) & 0x40) == 0)
			since = 0;
		else if (since >= 0)
		{
			since++;
			if (!ready)
				ready_cells.push_back(since);
			if (since == 12)
			{
				syncs++;
				since = -1;
			}
		}
	}
	ASSERT_EQ(syncs, 4);
	// each sync: ready low for the tenth bit only
	EXPECT_EQ(ready_cells, (std::vector<int>{ 10, 10, 10, 10 }));
}

// The microseconds at which the VIA's CA1 flag (byte-ready falling) is set,
// sampled each microsecond, with or without a MIOT port read at each sample
// (a port read catches the head up).
std::vector<int> byte_ready_flag_times(const std::string &d64, bool port_reads)
{
	sys_setup how;
	how.media.push_back({ "floppydisk1", "disk.d64", d64 });
	unit_machine u(&driver_host4040, how);
	running_device *via = u.device("unit:um3");
	running_device *miot = u.device("unit:uk3");
	mos6530_w(miot, 3, 0x87);
	mos6530_w(miot, 2, 0x80);   // density 0: 4 us cells
	via_w(via, 0, 0x10);
	via_w(via, 2, 0xff);
	via_w(via, 12, 0x00);       // CA1 on the falling edge
	u.run_us(1000);
	via_w(via, 13, 0x7f);
	std::vector<int> times;
	for (int us = 0; us < 2000; us++)
	{
		u.run_us(1);
		if (port_reads)
			mos6530_r(miot, 2);
		if (via_r(via, 13) & 0x02)
		{
			times.push_back(us);
			via_w(via, 13, 0x02);
		}
	}
	return times;
}

// With no port read to catch the head up, byte-ready still falls on time:
// the VIA sees each byte at the cell the head reaches it.
TEST(IeeeUnits, ByteReadyFallsOnTimeWithoutPortReads)
{
	REQUIRE_OUTSIDE_TOOL("command -v cc1541", "cc1541 (Debian package cc1541)");
	const std::string d64 = blank_d64();
	ASSERT_FALSE(d64.empty());
	const std::vector<int> read = byte_ready_flag_times(d64, true);
	EXPECT_GE(read.size(), 40u) << "a byte every 40 us";
	EXPECT_EQ(byte_ready_flag_times(d64, false), read);
}

TEST(IeeeUnits, TheSfd1001SecondUnitTouchesNoMechanism)
{
	unit_machine u(&driver_hostsfd);
	EXPECT_EQ(u.device("unit:floppy1"), nullptr);
	running_device *via = u.device("unit:um3");
	running_device *miot = u.device("unit:uk3");
	mos6530_w(miot, 3, 0xff);
	mos6530_w(miot, 2, 0x83);               // unit 1 asked for: the SFD has one
	via_w(via, 2, 0xff);
	for (int p : { 0, 1, 3, 2, 0 })
		via_w(via, 0, uint8_t(0x20 | p));   // unit 1's motor and stepper
	u.run_us(2000);
	EXPECT_EQ(*static_cast<const int32_t *>(u.field("c2040->drive")), 0);
	EXPECT_EQ(*static_cast<const int32_t *>(u.field("c2040->unit[1].track_len")), 0);
}

} // namespace
