// bench_wswan.cpp - the WonderSwan's emulation speed.
//
//   bench_wswan [seconds]
//
// Runs `drux wswan -nothrottle -video none -nosound -seconds_to_run N` (N = 60
// unless given) on a cartridge of ours (assembled here with nasm) that draws
// both layers and 128 sprites, scrolls both layers by the current line and
// plays the four channels, and prints the program's "Average speed" line,
// the fastest of three rounds that alternate with the baseline
// (systembench.h): nec86run's V30MZ running a plain LOOP for the same
// emulated time. The goal is at least 4,000 % (40 times real time): a
// 3.072 MHz V30MZ, 144 lines of 224 pixels 75 times a second, the timers and
// sound DMA once a line.
#include "assembler.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 4000.0;
constexpr double clock_mhz = 3.072;

const char busy_source[] =
	"cpu 186\nbits 16\norg 0\n"
	"\tcli\n\tcld\n\txor ax,ax\n\tmov ds,ax\n\tmov es,ax\n\tmov ss,ax\n\tmov sp,0x1c00\n"
	"\tmov di,0x2000\n\tmov cx,0x1000\n\tmov ax,0x33cc\n\trep stosw\n"          // tiles
	"\tmov di,0x0800\n\tmov cx,2048\n\txor ax,ax\n"                             // both maps
	".map:\n\tstosw\n\tinc ax\n\tand ax,0x0fff\n\tloop .map\n"
	"\tmov di,0x1800\n\tmov cx,128\n\txor bx,bx\n"                              // 128 sprites
	".spr:\n\tmov ax,bx\n\tstosw\n\tmov al,bl\n\tstosb\n\tshl al,1\n\tstosb\n\tinc bx\n\tloop .spr\n"
	"\tmov si,ports\n\tmov cx,(ports_end-ports)/2\n"
	".p:\n\tmov dl,[cs:si]\n\txor dh,dh\n\tmov al,[cs:si+1]\n\tout dx,al\n\tadd si,2\n\tloop .p\n"
	"busy:\n\tin al,0x02\n\tout 0x10,al\n\tout 0x11,al\n\tnot al\n\tout 0x12,al\n\tout 0x13,al\n"
	"\tout 0x80,al\n\tout 0x82,al\n\tout 0x84,al\n\tout 0x86,al\n\tjmp busy\n"
	"ports:\n\tdb 0x07,0x21, 0x04,0x0c, 0x05,0, 0x06,128, 0x1c,0x50, 0x1d,0xfa, 0x14,1, 0x00,0x07\n"
	"\tdb 0x81,0x07, 0x83,0x06, 0x85,0x05, 0x87,0x04, 0x88,0xff, 0x89,0xf0, 0x8a,0x0f, 0x8b,0x77, 0x90,0x0f\n"
	"ports_end:\n";

// LOOP taken, 65,536 turns a round, for ever: the runner's -limit ends it.
const char bare_source[] = "outer:\n\txor cx, cx\ninner:\n\tloop inner\n\tjmp outer\npass:\n\tjmp pass\n";

// One 64 KB bank: the code at F000:0000, the reset jump and the footer.
std::vector<uint8_t> cartridge(const std::vector<uint8_t> &code)
{
	std::vector<uint8_t> image(0x10000, 0xff);
	std::copy(code.begin(), code.end(), image.begin());
	const uint8_t footer[16] = { 0xea, 0x00, 0x00, 0x00, 0xf0, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00 };
	std::copy(footer, footer + 16, image.begin() + 0xfff0);
	return image;
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const asm_outcome busy = asm_assemble(ASM_X86_16, busy_source, 0);
	const asm_outcome bare = asm_assemble(ASM_X86_16, std::string("cpu 186\n") + bare_source, 0x100);
	if (seconds < SYSTEMBENCH_MIN_SECONDS || busy.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_wswan: needs nasm and at least 7 seconds (a shorter run prints no average speed)\n%s%s", busy.message.c_str(),
		             bare.message.c_str());
		return 1;
	}
	char dir[] = "/tmp/bench_wswan.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	bench_write_file(base + "/busy.ws", cartridge(busy.program.bytes));
	bench_write_file(base + "/bare.com", bare.program.bytes);
	char pass[16];
	std::snprintf(pass, sizeof(pass), "0x%x", unsigned(bare.program.labels.at("pass")));
	const systembench_row row = {
		"", base, "wswan", "-cart busy.ws", "bare V30MZ loop (nec86run)",
		[&](int n) {
			return systembench_runner_percent("'" NEC86RUN_PROGRAM "' -cpu v30mz -pass " + std::string(pass) + " -limit " +
			                                      std::to_string(uint64_t(n * clock_mhz * 1e6)) + " '" + base + "/bare.com'",
			                                  clock_mhz);
		},
		goal_percent,
	};
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
