// The Centronics port's status lines follow its printer's paper.
#include "mediatest.h"

#include "drux/machine/ctronics.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

namespace {

MCONFIG_START(centronics_tokens)
	MCONFIG_CENTRONICS_ADD("centronics")
MCONFIG_END

TEST(Centronics, LoadingThePrinterPutsThePortOnline)
{
	media_env env;
	test_machine machine(centronics_tokens);
	machine.boot();
	image_init(machine);
	running_device *port = machine.device("centronics");
	running_device *printer = machine.device("centronics:printer");
	ASSERT_NE(printer, nullptr);
	EXPECT_EQ(printer->owner, port);
	EXPECT_EQ(image_device_getinfo(printer).type, IO_PRINTER);

	struct lines { int busy, not_busy, pe, fault; };
	auto read = [&] { return lines{ centronics_busy_r(port), centronics_not_busy_r(port), centronics_pe_r(port),
		                            centronics_fault_r(port) }; };
	lines l = read();
	EXPECT_EQ((std::vector<int>{ l.busy, l.not_busy, l.pe, l.fault }), (std::vector<int>{ 1, 0, 0, 0 }));
	ASSERT_EQ(image_load_existing(printer, "paper.prn"), 0) << image_error(printer);
	l = read();
	EXPECT_EQ((std::vector<int>{ l.busy, l.not_busy, l.pe, l.fault }), (std::vector<int>{ 0, 1, 1, 1 }));
	image_unload(printer);
	l = read();
	EXPECT_EQ((std::vector<int>{ l.busy, l.not_busy, l.pe, l.fault }), (std::vector<int>{ 1, 0, 0, 0 }));
	image_unload_all(machine);
}

} // namespace
