// The RM Nimbus: its record and ROM set, the RAM banking under the
// memory-control register, the debugger commands and the sub-BIOS trace, the
// floppy images it takes, disk reads, the mouse/joystick setting and the
// sound, all on the BIOS stand-in of nimbusrom.h.
#include "nimbusrom.h"
#include "../machine/scsidisk.h"
#include "systest.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/drivers/rmnimbus.h"
#include "drux/formats/flopimg.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/video.h"

#include "../../emu/sound/okiref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

sys_setup nimbus_setup(const std::string &body, const std::string &routines = "", const char *bios = "v131a")
{
	sys_setup how;
	how.roms = nimbus_roms(sys_assemble(ASM_X86_16, nimbus_bios_source(body, routines)),
	                       sys_assemble(ASM_AS31, nimbus_iou_echo_source()), bios);
	if (std::string(bios) != "v131a")
		how.options.push_back({ "bios", bios });
	return how;
}

bool run_to_status(sys_machine &m, int seconds = 2)
{
	return sys_run_to_status(m, kNimbusStatus, seconds);
}

uint8_t status_byte(sys_machine &m, offs_t offset)
{
	return sys_peek(m, kNimbusStatus + offset);
}

/* ----- the record ----- */

TEST(NimbusRecord, ConfigurationRomSetAndNoSaveStates)
{
	sys_expect_record("nimbus", "0", 0,
	                  { "name=\"v131a\"", "name=\"v132f\"", "name=\"v140d\"", "Nimbus BIOS v1.31a (1986-06-18)",
	                    "sys1-1.31a-16128-1986-06-18.rom", "sys2-1.31a-16129-1986-06-18.rom",
	                    "sys-1-1.32f-22779-1989-10-20.rom", "sys-2-1.40d.rom", kNimbusIouRom, "10000000",
	                    "11059200", "Research Machines", ">131072<", ">1572864<", "tag=\"floppy3\"",
	                    "tag=\"harddisk3\"", "width=\"640\" height=\"250\" refresh=\"50.000000\"" });
	EXPECT_EQ(driver_find_by_name("nimbus")->flags & GAME_SUPPORTS_SAVE, 0u);

	// without its ROMs the machine does not start
	temp_dir dir;
	int status = 0;
	const std::string out = sys_drux(dir.path(), "nimbus -rompath . -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("sys1-1.31a-16128-1986-06-18.rom NOT FOUND\n"), std::string::npos) << out;
	EXPECT_NE(out.find(std::string(kNimbusIouRom) + " NOT FOUND\n"), std::string::npos) << out;
}

// Each BIOS choice runs its own pair of ROMs, the first file on the odd
// bytes: the reset jump at FFFF0 only works when the halves are in place.
TEST(NimbusRecord, EachBiosChoiceBootsFromItsInterleavedPair)
{
	for (const nimbus_bios_files &f : nimbus_bioses())
	{
		SCOPED_TRACE(f.name);
		sys_machine m("nimbus", nimbus_setup("\tmov byte [4], 0x5a\n", "", f.name));
		ASSERT_TRUE(run_to_status(m));
		EXPECT_EQ(status_byte(m, 4), 0x5a);
	}
}

// sysrun stops on the status block in bank 0.
TEST(NimbusRecord, SysrunPassesOnTheStatusBlock)
{
	temp_dir dir;
	sys_write_rom_set(dir, "nimbus", nimbus_setup("").roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "nimbus -rompath . -status 10000"));
}

// The general latches at 0x32-0x7F keep what is written under the mask.
TEST(NimbusRecord, GeneralLatchesMergeUnderTheMask)
{
	sys_machine m("nimbus", nimbus_setup(R"(
	mov ax, 0x1234
	out 0x40, ax
	mov al, 0xab
	out 0x41, al
	in ax, 0x40
	mov [4], ax
	in ax, 0x7e
	mov [6], ax
)"));
	ASSERT_TRUE(run_to_status(m));
	EXPECT_EQ(status_byte(m, 4) | (status_byte(m, 5) << 8), 0xab34);
	EXPECT_EQ(status_byte(m, 6) | (status_byte(m, 7) << 8), 0);
	EXPECT_NE(m.log().find(" write of AB00 to 0040 mask=FF00\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find(" from 0040 mask=FFFF, data=AB34\n"), std::string::npos);
}

// 1.5 MB of 0xCD-filled RAM by default; a RAM option sets the size. The
// screen's frame is 260 lines of 20 ms.
TEST(NimbusRecord, RamOptionsFillAndScreenTiming)
{
	for (const char *size : { "128K", "640K", "1536K" })
	{
		SCOPED_TRACE(size);
		sys_setup how = nimbus_setup("");
		if (std::strcmp(size, "1536K") != 0)
			how.options.push_back({ "ramsize", size });
		sys_machine m("nimbus", how);
		running_device *ram = machine_find_device(m, RAM_DEFAULT_TAG);
		EXPECT_EQ(druxram_get_size(ram), uint32_t(std::atoi(size)) * 1024);
		const uint8_t *bytes = druxram_get_ptr(ram);
		EXPECT_EQ(bytes[0x40000 % druxram_get_size(ram) + 0x1234], 0xcd);
		running_device *screen = machine_find_device(m, "screen");
		EXPECT_EQ(video_screen_get_frame_period(screen).attoseconds, ATTOSECONDS_PER_SECOND / 50);
		EXPECT_EQ(video_screen_get_scan_period(screen).attoseconds, ATTOSECONDS_PER_SECOND / 50 / 260);
	}
}

/* ----- banking ----- */

// The RAM offset (KB) each bank shows for the memory-control values 0x07,
// 0x0F, 0x17 and 0x1F, -1 where the bank is unmapped.
struct banking_row
{
	const char *ram;
	int kb[4][8];
};

const banking_row kBanking[] = {
	{ "128K", { { 0, -1, -1, -1, -1, -1, -1, -1 },
	            { -1, -1, -1, -1, 0, -1, -1, -1 },
	            { -1, -1, -1, -1, -1, -1, -1, -1 },
	            { 0, -1, -1, -1, -1, -1, -1, -1 } } },
	{ "256K", { { 0, 128, -1, -1, -1, -1, -1, -1 },
	            { 128, -1, -1, -1, 0, -1, -1, -1 },
	            { 128, -1, -1, -1, -1, -1, -1, -1 },
	            { 0, -1, -1, -1, 128, -1, -1, -1 } } },
	{ "384K", { { 0, 128, 256, -1, -1, -1, -1, -1 },
	            { 128, -1, -1, -1, 0, -1, -1, -1 },
	            { 128, -1, -1, -1, 256, -1, -1, -1 },
	            { 0, -1, -1, -1, 128, -1, -1, -1 } } },
	{ "512K", { { 0, -1, -1, -1, -1, -1, -1, -1 },
	            { -1, -1, -1, -1, 0, 128, 256, 384 },
	            { -1, -1, -1, -1, -1, -1, -1, -1 },
	            { 0, 128, 256, 384, -1, -1, -1, -1 } } },
	{ "640K", { { 0, 512, -1, -1, -1, -1, -1, -1 },
	            { 512, -1, -1, -1, 0, 128, 256, 384 },
	            { 512, -1, -1, -1, -1, -1, -1, -1 },
	            { 0, 128, 256, 384, 512, -1, -1, -1 } } },
	{ "1024K", { { 0, 512, -1, -1, -1, -1, -1, -1 },
	             { 512, 640, 768, 896, 0, 128, 256, 384 },
	             { 512, 640, 768, 896, -1, -1, -1, -1 },
	             { 0, 128, 256, 384, 512, 640, 768, 896 } } },
	{ "1536K", { { 0, 512, 1024, -1, -1, -1, -1, -1 },
	             { 512, 640, 768, 896, 0, 128, 256, 384 },
	             { 512, 640, 768, 896, 1024, 1152, 1280, 1408 },
	             { 0, 128, 256, 384, 512, 640, 768, 896 } } },
};

// Reads the memory-control register after reset into 10004, then for each
// value of the table, slot s, writes the word s * 256 + 0x50 + b at 1000h +
// 2s of every bank b; slot 4 does so after 0x1F then 0x1E (low bits not all
// set: 0x1F's banks stay). No stack while bank 0 may be elsewhere.
const char kBankingBody[] = R"(
	in al, 0x80
	mov [4], al
%macro SIGN 2
	mov al, %1
	out 0x80, al
%assign b 0
%rep 8
	mov ax, b * 0x2000
	mov es, ax
	mov word [es:0x1000 + 2 * %2], (%2 << 8) | 0x50 | b
%assign b b + 1
%endrep
%endmacro
	SIGN 0x07, 0
	SIGN 0x0f, 1
	SIGN 0x17, 2
	mov al, 0x1f
	out 0x80, al
	SIGN 0x1e, 4
	SIGN 0x1f, 3
	mov al, 0x07
	out 0x80, al
)";

TEST(NimbusBanking, EachRamOptionMapsTheBanksOfItsLayout)
{
	for (const banking_row &row : kBanking)
	{
		SCOPED_TRACE(row.ram);
		sys_setup how = nimbus_setup(kBankingBody);
		how.options.push_back({ "ramsize", row.ram });
		sys_machine m("nimbus", how);
		ASSERT_TRUE(run_to_status(m));
		EXPECT_EQ(status_byte(m, 4), 0x07) << "reset sets the register to 7";
		EXPECT_EQ(nimbus_get_state(m)->mcu_reg080, 0x07);

		running_device *ram = machine_find_device(m, RAM_DEFAULT_TAG);
		const uint8_t *bytes = druxram_get_ptr(ram);
		const int blocks = int(druxram_get_size(ram) / 0x20000);
		for (int slot = 0; slot < 5; slot++)
		{
			const int value = slot == 4 ? 3 : slot;
			// the word every 128 KB of RAM holds at this slot
			std::vector<uint16_t> want(size_t(blocks), 0xcdcd), got;
			for (int b = 0; b < 8; b++)
				if (row.kb[value][b] >= 0)
					want[size_t(row.kb[value][b] / 128)] = uint16_t((slot << 8) | 0x50 | b);
			for (int n = 0; n < blocks; n++)
			{
				const size_t at = size_t(n) * 0x20000 + 0x1000 + 2 * size_t(slot);
				got.push_back(uint16_t(bytes[at] | (bytes[at + 1] << 8)));
			}
			EXPECT_EQ(got, want) << "slot " << slot;
		}
	}
}

/* ----- the debugger ----- */

// The sub-BIOS calls; the INT F0 handler counts in 10006. After its calls
// the body passes and waits at "at_irq" for the debugger's INT3 (taken at
// priority 0; its handler makes a d_voice call), then makes two t_tick calls
// at "late1" and "late2".
const char kTraceBody[] = R"(
	xor ax, ax
	mov es, ax
	mov word [es:0xf0 * 4], sub_bios
	mov word [es:0xf0 * 4 + 2], 0xf000
	mov word [es:0x0f * 4], int3
	mov word [es:0x0f * 4 + 2], 0xf000
	mov word [6], 0
	; f_write_n_sectors, a block of 16 words at 1000:0100
	mov di, 0x100
	mov ax, 0
	mov cx, 16
words:
	mov [di], ax
	add ax, 0x1111
	add di, 2
	loop words
	mov cx, 2
	mov bx, 1
	mov ax, 5
	mov si, 0x100
	int 0xf0
	; a type beyond the list
	mov cx, 12
	mov bx, 0
	mov ax, 5
	int 0xf0
	; f_plot_character_string: "HI", then length 0
	mov word [0x200], 0x1111
	mov word [0x202], 0x2222
	mov word [0x204], 0x300
	mov word [0x206], 0x1000
	mov word [0x208], 10
	mov word [0x20a], 20
	mov word [0x20c], 2
	mov word [0x300], 'HI'
	mov cx, 6
	mov bx, 0
	mov ax, 9
	mov si, 0x200
	int 0xf0
	mov word [0x20c], 0
	mov cx, 6
	mov ax, 9
	int 0xf0
	; f_polyline with two points, then none
	mov word [0x400], 0x500
	mov word [0x402], 0x1000
	mov word [0x404], 0x600
	mov word [0x406], 0x1000
	mov word [0x408], 2
	mov di, 0x500
	mov ax, 0x0101
	mov cx, 8
brush:
	mov [di], ax
	add ax, 0x0101
	add di, 2
	loop brush
	mov word [0x600], 3
	mov word [0x602], 4
	mov word [0x604], 5
	mov word [0x606], 6
	mov cx, 6
	mov ax, 6
	mov si, 0x400
	int 0xf0
	mov word [0x408], 0
	mov cx, 6
	mov ax, 6
	int 0xf0
	; a block in bank 1, unmapped with 128K
	mov ax, 0x3000
	mov ds, ax
	mov cx, 2
	mov bx, 0
	mov ax, 5
	mov si, 0x10
	int 0xf0
	mov ax, 0x1000
	mov ds, ax
	; the MPCS write installs the acknowledge; INT3 unmasked at priority 0
	mov dx, 0xffa8
	mov ax, 0x80bb
	out dx, ax
	mov dx, 0xff3e
	mov ax, 0
	out dx, ax
	sti
	mov byte [0], 0
at_irq:
	mov cx, 0x100
spin:
	loop spin
late1:
	mov cx, 4
	mov bx, 0
	mov ax, 1
	int 0xf0
late2:
	mov cx, 4
	mov ax, 2
	int 0xf0
	jmp idle
)";

const char kTraceRoutines[] = R"(
sub_bios:
	push ds
	push ax
	mov ax, 0x1000
	mov ds, ax
	inc word [6]
	pop ax
	pop ds
	iret
int3:
	push ax
	push bx
	push cx
	push dx
	mov cx, 10
	mov bx, 1
	mov ax, 2
	int 0xf0
	mov dx, 0xff22
	mov ax, 0x8000
	out dx, ax
	pop dx
	pop cx
	pop bx
	pop ax
	iret
)";

struct debug_run
{
	std::string console, log;
};

// drux -debug on the trace BIOS with 128K, the script's lines run at start;
// "@label" in them is the label's linear address.
debug_run run_debugger(std::string script)
{
	debug_run run;
	asm_outcome bios = asm_assemble(ASM_X86_16, nimbus_bios_source(kTraceBody, kTraceRoutines), 0);
	EXPECT_EQ(bios.status, asm_status::ok) << bios.message;
	for (size_t at; (at = script.find('@')) != std::string::npos;)
	{
		const size_t end = script.find_first_of(" \n", at);
		char address[16];
		std::snprintf(address, sizeof(address), "%x", 0xf0000 + unsigned(bios.program.labels[script.substr(at + 1, end - at - 1)]));
		script.replace(at, end - at, address);
	}
	temp_dir dir;
	sys_write_rom_set(dir, "nimbus", nimbus_roms(bios.program.bytes, sys_assemble(ASM_AS31, nimbus_iou_echo_source())));
	EXPECT_TRUE(dir.write("script.txt", script));
	int status = 0;
	run.console = sys_drux(dir.path(), "nimbus -rompath . -ramsize 128K -debug -debugscript script.txt -log "
	                                   "-video none -nosound -seconds_to_run 1 < /dev/null", &status);
	EXPECT_EQ(status, 0) << run.console;
	// the file's lines end in CR LF
	for (char c : dir.read("error.log"))
		if (c != '\r')
			run.log += c;
	return run;
}

TEST(NimbusDebugger, ConsoleCommandsAndTheTriggeredInterrupt)
{
	const debug_run run = run_debugger("nimbus_irq\nnimbus_irq 3\nnimbus_debug\ngo @at_irq\nnimbus_irq 3,0x20\n"
	                                   "nimbus_intmasks\nnimbus_debug 6\nnimbus_debug\ngo\n");
	const std::string &out = run.console;
	const std::string error = ">nimbus_irq\nError, you must supply an intno and vector to trigger\n";
	EXPECT_NE(out.find(error), std::string::npos) << out;
	EXPECT_NE(out.find(">nimbus_irq 3\nError, you must supply an intno and vector to trigger\n"), std::string::npos);
	EXPECT_NE(out.find(">nimbus_debug\nError usage : nimbus_debug <debuglevel>\nCurrent debuglevel=02\n"),
	          std::string::npos);
	EXPECT_NE(out.find("triggering IRQ3, Vector=20\n"), std::string::npos);
	EXPECT_NE(out.find("i186.intr.priority_mask=   7\nextInt0 mask=   F\n"), std::string::npos);
	EXPECT_NE(out.find("Current debuglevel=06\n"), std::string::npos);
	EXPECT_NE(run.log.find("generating external int 03, vector 20"), std::string::npos);
	EXPECT_NE(run.log.find("Type=t_acoustics, Driver=d_voice, Function=f_wait_and_talk\n"), std::string::npos)
		<< "INT3's handler ran";
}

TEST(NimbusDebugger, SubBiosCallsAreDecodedIntoTheLog)
{
	const std::string log = run_debugger("go\n").log;
	const std::string rule(71, '=');
	const std::string want[] = {
		rule + "\nSub-bios call at 000F",
		"AX=0005, BX=0001, CX=0002, DS:SI=1000:0100\n",
		"Type=t_disk, Driver=d_winchester, Function=f_write_n_sectors\n",
		"DS:SI=1000:0100 [00010100]\n",
		"0000 1111 2222 3333 4444 5555 6666 7777 8888 9999 AAAA BBBB CCCC DDDD EEEE FFFF \n" + rule,
		"CX=000C, DS:SI=1000:0100\nType=invalid, Driver=invalid, Function=invalid\n" + rule,
		"Type=t_graphics_output, Driver=d_ngc_screen, Function=f_plot_character_string\n",
		"SegFont:OfsFont=2222:1111 [00023331]\nSegData:OfsData=1000:0300 [00010300]\n",
		"x=10, y=20, length=2\nHI\n",
		"x=10, y=20, length=0\n\n" + rule,
		"Function=f_polyline\nDS:SI=1000:0400 [00010400]\nSegBrush:OfsBrush=1000:0500 [00010500]\nBrush params\n"
		"Style=0101,          StyleIndex=0202\nColour1=0303,        Colour2=0404\n"
		"transparency=0505,   boundry_spec=0606\nboundry colour=0707, save colour=0808\n",
		"SegData:OfsData=1000:0600 [00010600]\nx=3 y=4\nx=5 y=6\n" + rule,
		"SegData:OfsData=1000:0600 [00010600]\n" + rule + "\n" + rule,
		"DS:SI=3000:0010 [00030010]\n",
	};
	size_t at = 0;
	for (const std::string &line : want)
	{
		const size_t found = log.find(line, at);
		ASSERT_NE(found, std::string::npos) << line << "\nafter " << at << " in\n" << log.substr(0, 6000);
		at = found + line.size();
	}
	// the block in the unmapped bank: 16 times whatever the space answers there
	const std::string word = log.substr(at, 5);
	std::string line;
	for (int i = 0; i < 16; i++)
		line += word;
	EXPECT_EQ(log.compare(at, line.size() + 1, line + "\n"), 0) << log.substr(at, 200);
}

TEST(NimbusDebugger, TraceFollowsDebugLevelBitOne)
{
	const std::string log = run_debugger("go @late1\nnimbus_debug 1\ngo @late2\nnimbus_debug 2\ngo\n").log;
	EXPECT_NE(log.find("Function=f_write_n_sectors"), std::string::npos) << "on from the start";
	EXPECT_EQ(log.find("Function=f_ticks_per_second"), std::string::npos) << "bit 1 clear";
	EXPECT_NE(log.find("Type=t_tick, Driver=d_tick, Function=f_link_tick_routine"), std::string::npos);
}

/* ----- floppy images ----- */

// The PC sector dumps by size; any other size is refused with a message.
TEST(NimbusFloppy, ImageSizesMountWithTheirGeometryOrAreRefused)
{
	struct row
	{
		size_t size;
		int heads, tracks;   // 0: refused
	};
	const row rows[] = {
		{ 163840, 1, 40 }, { 368640, 2, 40 }, { 737280, 2, 80 }, { 1228800, 2, 80 }, { 2949120, 2, 80 },
		{ 0, 0, 0 }, { 100, 0, 0 }, { 368641, 0, 0 }, { 368639, 0, 0 }, { 512, 0, 0 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.size);
		sys_setup how = nimbus_setup("");
		const std::string image(r.size, '\x5a');
		if (r.heads == 0)
		{
			temp_dir dir;
			sys_write_rom_set(dir, "nimbus", how.roms);
			ASSERT_TRUE(dir.write("disk.img", image));
			int status = 0;
			const std::string out = sys_drux(dir.path(), "nimbus -rompath . -flop1 disk.img -video none -nosound "
			                                             "-seconds_to_run 1", &status);
			EXPECT_NE(status, 0);
			EXPECT_NE(out.find("load (disk.img) failed: Invalid image"), std::string::npos) << out;
			continue;
		}
		how.media.push_back({ "flop1", "disk.img", image });
		sys_machine m("nimbus", how);
		running_device *drive = machine_find_device(m, "floppy0");
		ASSERT_TRUE(floppy_drive_image_present(drive));
		floppy_image *flop = floppy_drive_get_flopimg(drive);
		EXPECT_EQ(floppy_get_heads_per_disk(flop), r.heads);
		EXPECT_EQ(floppy_get_tracks_per_disk(flop), r.tracks);
	}
}

/* ----- the peripherals on our BIOS ----- */

uint8_t io_byte(sys_machine &m, offs_t port)
{
	return memory_read_byte_16le(sys_io(m), port);
}

// The setting's labels name what the read takes: 0 the joystick port
// (all released), 1 the mouse register (buttons up, phase 0).
TEST(NimbusInput, Port0DeviceLabelsNameWhatTheReadTakes)
{
	const std::string xml = sys_listxml("nimbus");
	EXPECT_NE(xml.find("<confsetting name=\"Joystick\" value=\"0\" default=\"yes\"/>"), std::string::npos);
	EXPECT_NE(xml.find("<confsetting name=\"Mouse\" value=\"1\"/>"), std::string::npos);
	sys_machine m("nimbus", nimbus_setup(""));
	ASSERT_TRUE(run_to_status(m));
	ASSERT_TRUE(sys_set_field(m, "config", 0x01, 0x00));
	EXPECT_EQ(io_byte(m, 0xa4), 0xff);
	ASSERT_TRUE(sys_set_field(m, "config", 0x01, 0x01));
	EXPECT_EQ(io_byte(m, 0xa4), 0xc6);
}

// Sector 1 of track 0 through the WD2793, polling DRQ with interrupts off:
// the bytes land at 1000:0100, the final status in 10004, the end in 10006.
const char kFloppyBody[] = R"(
	mov al, 0x01           ; drive 0, side 0
	mov dx, 0x400
	out dx, al
	mov dx, 0x408
	mov al, 0x08           ; restore
	out dx, al
restore:
	in al, dx
	test al, 0x01
	jnz restore
	mov dx, 0x40c
	mov al, 1
	out dx, al
	mov dx, 0x408
	mov al, 0x80           ; read sector
	out dx, al
	mov di, 0x100
	push ds
	pop es
poll:
	in al, dx
	test al, 0x02
	jz nodata
	mov dx, 0x40e
	in al, dx
	mov dx, 0x408
	stosb
	jmp poll
nodata:
	test al, 0x01
	jnz poll
	mov [4], al
	mov [6], di
)";

TEST(NimbusFloppy, BiosReadsASectorThroughTheWd2793)
{
	std::string image(368640, '\0');
	for (size_t i = 0; i < image.size(); i++)
		image[i] = char(i * 7 + i / 512);
	sys_setup how = nimbus_setup(kFloppyBody);
	how.media.push_back({ "flop1", "disk.img", image });
	sys_machine m("nimbus", how);
	ASSERT_TRUE(run_to_status(m));
	EXPECT_EQ(status_byte(m, 4) & 0x1c, 0) << "no error bits";
	EXPECT_EQ(sys_peek(m, kNimbusStatus + 6) | (sys_peek(m, kNimbusStatus + 7) << 8), 0x300);
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(sys_peek(m, kNimbusStatus + 0x100 + i), uint8_t(image[i])) << i;
}

// The same READ(6) of block 5 from the disk at SCSI ID 0 (harddisk0).
TEST(NimbusDisks, BiosReadsABlockOfAScsiDisk)
{
	temp_dir dir;
	make_scsidisk(dir.path() + "/disk.chd");
	sys_setup how;
	how.roms = nimbus_roms(sys_assemble(ASM_X86_16, nimbus_bare_bios_source(kNimbusScsiReadProgram)),
	                       sys_assemble(ASM_AS31, nimbus_iou_echo_source()));
	how.media.push_back({ "hard1", "disk.chd", dir.read("disk.chd") });
	sys_machine m("nimbus", how);
	m.run_frames(5);
	ASSERT_EQ(sys_peek(m, 0x1ff2), 1) << "the program did not finish";
	EXPECT_EQ(sys_peek(m, 0x1ff0), 0) << "GOOD";
	EXPECT_EQ(sys_peek(m, 0x1ff1), 0) << "COMMAND COMPLETE";
	for (int i = 0; i < SCSIDISK_BLOCK_BYTES; i++)
		ASSERT_EQ(sys_peek(m, offs_t(0x2000 + i)), scsidisk_pattern(5, i)) << i;
}

/* ----- the sound through the program ----- */

// The 4-bit codes of a 500 Hz sine at 8,000 samples a second, a whole
// second of them, each the code that brings the decoder nearest.
std::vector<uint8_t> adpcm_tone()
{
	std::vector<uint8_t> codes;
	okiref::decoder d(0);
	for (int i = 0; i < 8000; i++)
	{
		const int target = int(std::lround(600 * std::sin(2 * M_PI * 500 * i / 8000.0)));
		int best = 0, best_error = 1 << 30;
		for (int code = 0; code < 16; code++)
		{
			okiref::decoder trial = d;
			const int error = std::abs(trial.clock(code) - target);
			if (error < best_error)
				best = code, best_error = error;
		}
		d.clock(best);
		codes.push_back(uint8_t(best));
	}
	return codes;
}

// The MSM5205's clock interrupts INT0 (type 0Ch) 8,000 times a second; the
// handler writes the next code into AY port A, which feeds the chip.
TEST(NimbusSound, WavwriteRecordsTheEncodedTone)
{
	const std::vector<uint8_t> codes = adpcm_tone();
	std::string table = "tone:\n";
	for (size_t i = 0; i < codes.size(); i++)
		table += (i % 32 == 0 ? "\n\tdb " : ",") + std::to_string(codes[i]);
	const std::string body = R"(
	xor ax, ax
	mov es, ax
	mov word [es:0x0c * 4], int0
	mov word [es:0x0c * 4 + 2], 0xf000
	mov word [12], 0
	mov al, 7              ; port A out, the channels off
	out 0xe0, al
	mov al, 0x7f
	out 0xe2, al
	mov al, 14
	out 0xe0, al
	mov dx, 0xffa8         ; the acknowledge
	mov ax, 0x80bb
	out dx, ax
	mov dx, 0xff38         ; INT0 at priority 0
	xor ax, ax
	out dx, ax
	mov al, 0x04           ; the MSM5205 running, its clock interrupt on
	out 0x92, al
	sti
	mov byte [0], 0
forever:
	hlt
	jmp forever
)";
	const std::string routines = R"(
int0:
	push ax
	push dx
	push si
	push ds
	mov ax, 0x1000
	mov ds, ax
	mov si, [12]
	mov al, [cs:tone + si]
	out 0xe2, al
	inc si
	cmp si, 8000
	jb .next
	xor si, si
.next:
	mov [12], si
	mov dx, 0xff22
	mov ax, 0x8000
	out dx, ax
	pop ds
	pop si
	pop dx
	pop ax
	iret
)" + table + "\n";
	temp_dir dir;
	sys_write_rom_set(dir, "nimbus", nimbus_setup(body, routines).roms);
	int status = 0;
	const std::string out = sys_drux(dir.path(), "nimbus -rompath . -video none -seconds_to_run 3 -wavwrite tone.wav",
	                                 &status);
	ASSERT_EQ(status, 0) << out;
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_GT(samples.size(), size_t(rate));
	const double hz = sys_tone_frequency(samples, int(rate), rate / 2);
	EXPECT_NEAR(hz, 500.0, 5.0);
	EXPECT_GT(sys_tone_level(samples, rate / 2), 500.0);
}

} // anonymous namespace
