// The Tandy 1000 system registers: the latches at 0x378-0x37F, the serial
// EEPROM driven bit by bit through 0x37C by programs of ours on the BIOS
// stand-in (pcbios.h), its NVRAM file, and the 1000RL's ROM bank.
#include "pcsystest.h"

#include "emu/machine/generic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 0x37C bit-banging for the body: "edge" clocks bit 0 of AL in (bits 0-1
// with the clock low, then high). With NOISY, every edge comes with writes
// that change the data while the clock stays high and as it falls, and the
// start sequence sends a 1 in state 1: none of them may count.
std::string eeprom_routines(bool noisy)
{
	return std::string(noisy ? "%define NOISY\n" : "") + R"(
	jmp eeprom_body
edge:
	push ax
	push dx
	mov dx, 0x37c
	and al, 3
	out dx, al
	or al, 4
	out dx, al
%ifdef NOISY
	xor al, 3
	out dx, al              ; clock stays high
	and al, 3
	out dx, al              ; clock falls with other data
%endif
	pop dx
	pop ax
	ret

; the start sequence and the 8-bit command in BL, most significant first
command:
	mov al, 0
	call edge
%ifdef NOISY
	mov al, 1
	call edge               ; state 1 waits for a 2
%endif
	mov al, 2
	call edge
	mov al, 3
	call edge
	mov cx, 8
command_bit:
	rol bl, 1
	mov al, bl
	call edge
	loop command_bit
	ret

; bit 4 of 0x62 into bit 0 of BP, shifted in
data_bit:
	shl bp, 1
	in al, 0x62
	test al, 0x10
	jz data_zero
	or bp, 1
data_zero:
	ret

; reads word BL & 0x3F: BP the word, [DI] 0x62 right after the command
read_word:
	or bl, 0x80
	and bl, 0xbf
	call command
	in al, 0x62
	mov [di], al
	xor bp, bp
	call data_bit           ; bit 15
	mov al, 0
	call edge               ; the first edge shifts nothing
	mov cx, 15
read_bits:
	mov al, 0
	call edge
	call data_bit
	loop read_bits
	mov al, 0
	call edge               ; the sixteenth: idle again
	ret

; writes BP to word BL & 0x3F
write_word:
	or bl, 0x40
	and bl, 0x7f
	call command
	mov cx, 16
write_bits:
	rol bp, 1
	mov ax, bp
	call edge
	loop write_bits
	ret

eeprom_body:
)";
}

// Reads word 5 (bit 15 clear) and word 6 (set), writes 0x1234 to word 5
// and reads it back: 0x62 after each command at 0x510-0x512, the words at
// 0x514-0x519, 0x62 after each read at 0x51A-0x51C.
const char *const kEepromProgram = R"(
	mov di, 0x510
	mov bl, 5
	call read_word
	mov [0x514], bp
	in al, 0x62
	mov [0x51a], al
	inc di
	mov bl, 6
	call read_word
	mov [0x516], bp
	in al, 0x62
	mov [0x51b], al
	mov bl, 5
	mov bp, 0x1234
	call write_word
	inc di
	mov bl, 5
	call read_word
	mov [0x518], bp
	in al, 0x62
	mov [0x51c], al
)";

// The 128-byte EEPROM image with word n = n * 0x0101 + 0x3C5A, and word 6
// 0xC3A5.
std::string eeprom_file()
{
	std::string image;
	for (int n = 0; n < 64; n++)
	{
		const uint16_t word = n == 6 ? 0xc3a5 : uint16_t(n * 0x0101 + 0x3c5a);
		image += char(word & 0xff);
		image += char(word >> 8);
	}
	return image;
}

// The machine with the NVRAM file given loaded, as the run loop does
// before the reset.
sys_setup with_nvram(const char *system, const std::string &body, const std::string &nvram)
{
	sys_setup how = pc_record_setup(system, body, std::string(system) == "t1000rl" ? 0x80000 : 0x100000);
	how.files = { { std::string(system) + ".nv", nvram } };
	how.before = [](test_machine &tm) { nvram_load(tm); };
	return how;
}

TEST(TandyEeprom, ReadsAndWritesWordsBitByBit)
{
	std::string written = eeprom_file();
	written[10] = 0x34;
	written[11] = 0x12;
	for (bool noisy : { false, true })
		for (const char *system : { "t1000hx", "t1000rl" })
		{
			SCOPED_TRACE(std::string(system) + (noisy ? " noisy" : ""));
			sys_machine m(system, with_nvram(system, eeprom_routines(noisy) + kEepromProgram, eeprom_file()));
			ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
			// 0x62 after the commands; words 5 (0x415F), 6 and 5 again; 0x62 after each
			pc_expect_bytes(m, 0x510, { 0xef, 0xff, 0xef });
			pc_expect_bytes(m, 0x514, { 0x5f, 0x41, 0xa5, 0xc3, 0x34, 0x12, 0xff, 0xff, 0xff });
			nvram_save(m);
			EXPECT_EQ(m.scratch().read(std::string(system) + ".nv"), written);
		}
	// the PCjr has the EEPROM too, but its 0x62 is the 8255's: a write only
	sys_machine m("ibmpcjr", with_nvram("ibmpcjr", eeprom_routines(true) + R"(
	mov bl, 5
	mov bp, 0x1234
	call write_word
)", eeprom_file()));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
	nvram_save(m);
	EXPECT_EQ(m.scratch().read("ibmpcjr.nv"), written);
}

// The program's own run loop keeps the EEPROM in its NVRAM file: a short
// file is refused (the image stays zeros) and the word the program wrote
// is saved.
TEST(TandyEeprom, KeptInTheProgramsNvramFile)
{
	temp_dir dir;
	sys_write_rom_set(dir, "t1000hx", pc_record_setup("t1000hx", eeprom_routines(false) + R"(
	mov bl, 5
	mov bp, 0x1234
	call write_word
)").roms);
	const std::string seed = eeprom_file().substr(0, 100);
	ASSERT_TRUE(dir.write("t1000hx.nv", seed));
	int status = 0;
	const std::string out =
		sys_drux(dir.path(), "t1000hx -rompath . -nvram_directory . -video none -nosound -seconds_to_run 1", &status);
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
	std::string want(128, '\0');
	want[10] = 0x34;
	want[11] = 0x12;
	EXPECT_EQ(dir.read("t1000hx.nv"), want);
}

// Short files are refused whole (the image stays zeros), longer ones are
// read no further than 128 bytes; without a file the image is zeros.
TEST(TandyEeprom, NvramFilesOfEveryLength)
{
	const std::string full = eeprom_file();
	for (size_t length : { size_t(0), size_t(1), size_t(2), size_t(127), size_t(128), size_t(129), size_t(4096) })
	{
		SCOPED_TRACE(length);
		std::string file = full;
		file.resize(length, '\x77');
		sys_machine m("t1000hx", with_nvram("t1000hx", "", file));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		nvram_save(m);
		const std::string want = length >= 128 ? full.substr(0, 128) : std::string(128, '\0');
		EXPECT_EQ(m.scratch().read("t1000hx.nv"), want);
	}
	sys_setup how = pc_record_setup("t1000hx", "");
	how.before = [](test_machine &tm) { nvram_load(tm); };
	sys_machine m("t1000hx", how);
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	nvram_save(m);
	EXPECT_EQ(m.scratch().read("t1000hx.nv"), std::string(128, '\0'));
}

// The eight latches read back what was written; every one but 0x37C logs
// its write.
TEST(TandyLatches, EightLatches)
{
	sys_machine m("t1000hx", pc_record_setup("t1000hx", R"(
	mov dx, 0x378
	mov al, 0x11
store:
	out dx, al
	add al, 0x11
	inc dx
	cmp dx, 0x380
	jne store
	mov dx, 0x378
	mov di, 0x510
load:
	in al, dx
	mov [di], al
	inc di
	inc dx
	cmp dx, 0x380
	jne load
)"));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	for (int n = 0; n < 8; n++)
		EXPECT_EQ(pc_ram_byte(m, 0x510 + n), 0x11 * (n + 1)) << n;
	const std::string log = m.log();
	EXPECT_NE(log.find(" #3 $44\n"), std::string::npos) << log;
	EXPECT_EQ(log.find(" #4 $55\n"), std::string::npos) << log;
	EXPECT_NE(log.find("T1T_p37x_w "), std::string::npos) << log;
}

// Every machine starts with latches of zeros, whatever the one before
// left in them.
TEST(TandyLatches, ZerosForEachMachine)
{
	const char *const body = R"(
	mov dx, 0x37b
	in al, dx
	mov [0x510], al
	mov al, 0x42
	out dx, al
)";
	for (const char *system : { "t1000hx", "ibmpcjr", "ibmpcjr", "t1000sx" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, pc_record_setup(system, body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		EXPECT_EQ(pc_ram_byte(m, 0x510), 0x00);
	}
}

// The 1000RL's bank: 6 after reset, 0x03 at 0xFFEA shows "maincpu" +
// 0x30000 at 0xE0000, 0xFFEB changes nothing and reads 0xFF; a save
// state keeps the bank, a reset brings bank 6 back.
TEST(TandyBank, RomBankAtE0000)
{
	std::vector<uint8_t> region = pc_region_with_bios(pc_bios(R"(
	mov ax, 0xe000
	mov es, ax
	mov al, [es:0]
	mov [0x510], al
	mov dx, 0xffea
	mov al, 0x03
	out dx, al
	mov al, [es:0]
	mov [0x511], al
	in al, dx
	mov [0x512], al
	inc dx
	mov al, 0x05
	out dx, al
	mov al, [es:0]
	mov [0x513], al
	in al, dx
	mov [0x514], al
	dec dx
	mov ax, 0x0501           ; a word: bank 1, then 0xFFEB
	out dx, ax
	mov al, [es:0]
	mov [0x515], al
	in ax, dx
	mov [0x516], ax
)"), 0x80000);
	for (int bank = 0; bank < 7; bank++)
		region[size_t(bank) * 0x10000] = uint8_t(0xb0 + bank);
	sys_setup how;
	how.roms = pc_rom_files_from_image("t1000rl", region);
	sys_machine m("t1000rl", how);
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	pc_expect_bytes(m, 0x510, { 0xb6, 0xb3, 0x03, 0xb3, 0xff, 0xb1, 0x01, 0xff });
	const std::string log = m.log();
	EXPECT_NE(log.find("tandy1000_bank_w: offset = 1, data = 05\n"), std::string::npos) << log;
	EXPECT_NE(log.find("tandy1000_bank_r: offset = 1\n"), std::string::npos) << log;
	// a state brings its bank back with it
	ASSERT_TRUE(save_state(m, "bank1"));
	memory_write_byte_16le(sys_io(m), 0xffea, 0x04);
	EXPECT_EQ(pc_ram_byte(m, 0xe0000), 0xb4);
	ASSERT_TRUE(load_state(m, "bank1"));
	EXPECT_EQ(pc_ram_byte(m, 0xe0000), 0xb1);
	m.harness().reset();
	EXPECT_EQ(pc_ram_byte(m, 0xe0000), 0xb6);
}

} // namespace
