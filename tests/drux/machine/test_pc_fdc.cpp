// The PC floppy glue around a uPD765 on drives of the test's own: the
// digital output register's motors, reset edge and interrupt and DMA
// gating, the data-rate reset, the fixed registers and the PCjr watchdog.
#include "mediatest.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/pc_fdc.h"
#include "drux/machine/upd765.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// File-scope because the glue takes plain function pointers; each call's level is appended, so the
// tests can check both the order and the absence of calls.
std::vector<int> irq_calls;
std::vector<int> drq_calls;
void fdc_irq(running_machine *, int state) { irq_calls.push_back(state); }
void fdc_drq(running_machine *, int state, int) { drq_calls.push_back(state); }
running_device *fdc_device(running_machine *machine) { return machine_find_device(machine, "upd765"); }
const pc_fdc_interface glue = { fdc_irq, fdc_drq, nullptr, fdc_device };

const floppy_format formats[] = { FLOPPY_OPTION_PC_DSK FLOPPY_OPTIONS_DEFAULT_LIST };
const floppy_config drive_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD40, formats, 0
};

MCONFIG_START(glue_tokens)
	MCONFIG_UPD765A_ADD("upd765", pc_fdc_upd765_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", drive_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", drive_config)
MCONFIG_END

class PcFdc : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// These lists outlive a fixture, so calls left by an earlier test would break the exact
		// comparisons.
		irq_calls.clear();
		drq_calls.clear();
		m.start();
		image_init(m);
		pc_fdc_init(m, &glue);
		m.reset();
		// The register handlers get only the address space, so it must carry the machine before
		// the first in() or out().
		space.machine = m;
		upd = m.device("upd765");
		// 40 tracks x 2 sides x 9 sectors x 512 bytes = 368640, a full disk for the configured
		// drive.
		ASSERT_TRUE(env.write("disk.img", std::string(368640, '\0')));
		for (const char *tag : { "floppy0", "floppy1" })
			ASSERT_EQ(image_load_existing(m.device(tag), "disk.img"), 0) << image_error(m.device(tag));
	}
	void TearDown() override { image_unload_all(m); }
	uint8_t in(offs_t offset) { return pc_fdc_r(&space, offset); }
	void out(offs_t offset, uint8_t data) { pc_fdc_w(&space, offset, data); }
	void run_ms(int64_t n)
	{
		// Split so that the attosecond part stays below one second: 2990 ms becomes 2 s and 990
		// ms.
		m.run_until(attotime_add(m.now(), attotime_make(n / 1000, (n % 1000) * (ATTOSECONDS_PER_SECOND / 1000))));
	}
	// The motor line is active low: 0 means running.
	bool motor_on(int drive) { return floppy_drive_get_motor_line(floppy_get_device(m, drive)) == 0; }

	media_env      env;
	test_machine   m{ glue_tokens };
	address_space  space{};
	running_device *upd = nullptr;
};

TEST_F(PcFdc, FixedRegistersAndTheResetState)
{
	// offset: value read after init
	static const struct { offs_t offset; uint8_t value; } cases[] = {
		{ 0, 0x00 }, { 1, 0x00 }, { 2, 0x00 }, { 3, 0xff }, { 6, 0xff }, { 7, 0x7f }, { 8, 0xff }, { 15, 0xff },
	};
	for (const auto &c : cases)
		EXPECT_EQ(in(c.offset), c.value) << c.offset;
	EXPECT_EQ(pc_fdc_data_rate(m), 2);
	// 0x1c sets bit 4 (motor 0), bit 3 (interrupt and DMA gate) and bit 2 (out of reset), with
	// drive 0 selected.
	out(2, 0x1c);
	EXPECT_EQ(in(0), 0x1c);
	EXPECT_EQ(in(1), 0x1c);
	out(7, 0x55);   // ignored
	EXPECT_EQ(in(7), 0x7f);
}

TEST_F(PcFdc, DorStartsMotorsReleasesResetAndPassesAPendingInterrupt)
{
	out(2, 0x04);   // out of reset, gate closed
	// Drops anything recorded during the release, so that the check below sees only the held
	// interrupt.
	irq_calls.clear();
	pc_fdc_upd765_int_w(upd, 1);
	EXPECT_TRUE(irq_calls.empty()) << "held while bit 3 is clear";
	out(2, 0x1c);
	EXPECT_EQ(irq_calls, std::vector<int>{ 1 });
	EXPECT_TRUE(motor_on(0));
	EXPECT_FALSE(motor_on(1));
	// Bit 4 is clear as well, which stops motor 0.
	out(2, 0x21);   // drive 1, motor 1, gate closed: nothing more passes
	EXPECT_TRUE(motor_on(1));
	EXPECT_FALSE(motor_on(0));
	pc_fdc_upd765_int_w(upd, 0);
	EXPECT_EQ(irq_calls, std::vector<int>{ 1 });
}

TEST_F(PcFdc, ResetIsHeldWhileBit2IsClearAndTakesEffectOnTheEdge)
{
	out(2, 0x0c);
	upd765_data_w(upd, 0, 0x03);   // the first byte of SPECIFY: the controller is busy
	ASSERT_EQ(in(4) & 0x10, 0x10);
	// Bit 2 falls and then rises; the half-sent SPECIFY must be forgotten, leaving 0x80: ready for
	// a command, busy bit 4 clear.
	out(2, 0x00);
	out(2, 0x04);
	EXPECT_EQ(in(4), 0x80) << "idle again after the release";
	// the same through the data-rate register, which keeps the rate bits
	upd765_data_w(upd, 0, 0x03);
	ASSERT_EQ(in(4) & 0x10, 0x10);
	// Bit 7 resets within this single write, with no second one to release it; the low bits select
	// rate 2.
	out(4, 0x82);
	EXPECT_EQ(in(4), 0x80);
	EXPECT_EQ(pc_fdc_data_rate(m), 0x02);
	out(4, 0x01);
	EXPECT_EQ(pc_fdc_data_rate(m), 0x01);
}

TEST_F(PcFdc, DmaRequestIsHeldWhileBit3IsClear)
{
	out(2, 0x04);
	pc_fdc_upd765_drq_w(upd, 1, UPD765_DMA_READ);
	EXPECT_TRUE(drq_calls.empty());
	// With the gate closed a DMA read gets 0xff, and the request stays pending.
	EXPECT_EQ(pc_fdc_dma_r(m), 0xff);
	out(2, 0x0c);
	EXPECT_EQ(drq_calls, std::vector<int>{ 1 }) << "the held request is delivered";
	pc_fdc_upd765_drq_w(upd, 0, UPD765_DMA_READ);
	EXPECT_EQ(drq_calls, (std::vector<int>{ 1, 0 }));
}

TEST_F(PcFdc, PcjrWatchdogFiresThreeSecondsAfterTheTrigger)
{
	pcjr_fdc_w(&space, 2, 0xe1);
	// 0xe1 to 0xa1 drops only bit 6, which starts the watchdog; bit 0 is drive 0's motor here,
	// unlike bit 4 in the PC register.
	pcjr_fdc_w(&space, 2, 0xa1);   // bit 6 falls with bit 5 set
	EXPECT_TRUE(motor_on(0));
	irq_calls.clear();
	// 2990 ms and then 20 more bracket the 3000 ms deadline.
	run_ms(2990);
	EXPECT_TRUE(irq_calls.empty());
	run_ms(20);
	EXPECT_EQ(irq_calls, std::vector<int>{ 1 });
	// Clearing bit 5 also lowers the interrupt already raised, hence the recorded 0.
	pcjr_fdc_w(&space, 2, 0x81);   // watchdog off
	EXPECT_EQ(irq_calls, (std::vector<int>{ 1, 0 }));
	// re-armed, then switched off before it fires
	pcjr_fdc_w(&space, 2, 0xe1);
	pcjr_fdc_w(&space, 2, 0xa1);
	pcjr_fdc_w(&space, 2, 0x81);
	irq_calls.clear();
	// Well past three seconds, so a timer left running would show up.
	run_ms(4000);
	EXPECT_TRUE(irq_calls.empty());
	EXPECT_NE(m.log_text().find("pcjr_fdc_dor_w: changing dor from e1 to a1"), std::string::npos);
}

} // namespace
