// c1571rom.h - drive ROMs of ours for the 1571 and the 1581/1563 (ca65,
// 32 KB at 8000h, stored under the sets' file names), and the check that
// bytes a GCR head collected come from a track.
//
// Both ROMs serve commands from a mailbox in drive RAM: 0300h the command
// (cleared when done), 0301h its value, 02h/03h a pointer; 0380h counts the
// commands done. Command 1 writes the value at the pointer.
// 1571: command 2 collects 1,024 bytes at 0400h on byte-ready after a SYNC;
// command 3 counts byte-ready pulses at 0390h/0391h until the command byte
// changes.
// 1581: command 4 seeks track (0304h) and reads sector (0305h) through the
// WD1770 into 0400h-05FFh, its final status at 0306h.
#pragma once

#include "assembler.h"
#include "sysmachine.h"
#include "tempdir.h"

#include "emu/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#define CBM_DRIVE_RESET \
	"reset:\n" \
	"	sei\n" \
	"	cld\n" \
	"	ldx #$ff\n" \
	"	txs\n" \
	"	lda #0\n" \
	"	sta $0300\n" \
	"	sta $0380\n"

// The mailbox loop: the command dispatch and command 1.
#define CBM_DRIVE_MAILBOX(extra_dispatch) \
	"main:\n" \
	"	lda $0300\n" \
	"	beq main\n" \
	"	cmp #1\n" \
	"	beq poke\n" \
	extra_dispatch \
	"	jmp done\n" \
	"poke:\n" \
	"	ldy #0\n" \
	"	lda $0301\n" \
	"	sta ($02),y\n" \
	"done:\n" \
	"	lda #0\n" \
	"	sta $0300\n" \
	"	inc $0380\n" \
	"	jmp main\n"

#define CBM_DRIVE_VECTORS \
	"	.res $fffa - *, $ea\n" \
	"	.word reset\n" \
	"	.word reset\n" \
	"	.word reset\n"

inline const char *c1571_rom_source()
{
	return "	.setcpu \"6502\"\n"
	       "	.org $8000\n"
	       CBM_DRIVE_RESET
	       "	sta $1801          ; serial side: 1 MHz, side 0, slow serial, ATN released\n"
	       "	lda #$66\n"
	       "	sta $1803\n"
	       "	lda #$6f           ; motor, stepper and density out\n"
	       "	sta $1c02\n"
	       "	lda #0\n"
	       "	sta $1c03\n"
	       "	lda #$ee           ; CA2 high (byte-ready on), CB2 high (read)\n"
	       "	sta $1c0c\n"
	       "	lda #$04           ; motor on, phase 0, density 0\n"
	       "	sta $1c00\n"
	       CBM_DRIVE_MAILBOX("	cmp #2\n	beq collect\n	cmp #3\n	beq count\n")
	       "collect:\n"
	       "@sync:\n"
	       "	bit $1c00\n"
	       "	bmi @sync\n"
	       "@end:\n"
	       "	bit $1c00\n"
	       "	bpl @end\n"
	       "	clv\n"
	       "	lda #$00\n"
	       "	sta $10\n"
	       "	lda #$04\n"
	       "	sta $11\n"
	       "	ldy #0\n"
	       "@byte:\n"
	       "	bvc @byte\n"
	       "	clv\n"
	       "	lda $1c01\n"
	       "	sta ($10),y\n"
	       "	iny\n"
	       "	bne @byte\n"
	       "	inc $11\n"
	       "	lda $11\n"
	       "	cmp #$08\n"
	       "	bne @byte\n"
	       "	jmp done\n"
	       "count:\n"
	       "	lda #0\n"
	       "	sta $0390\n"
	       "	sta $0391\n"
	       "	clv\n"
	       "@wait:\n"
	       "	lda $0300\n"
	       "	cmp #3\n"
	       "	bne main\n"
	       "	bvc @wait\n"
	       "	clv\n"
	       "	inc $0390\n"
	       "	bne @wait\n"
	       "	inc $0391\n"
	       "	jmp @wait\n"
	       CBM_DRIVE_VECTORS;
}

inline const char *c1581_rom_source()
{
	return "	.setcpu \"6502\"\n"
	       "	.org $8000\n"
	       "	CIA_PA  = $4000\n"
	       "	CIA_DDRA = $4002\n"
	       "	WD_CMD  = $6000\n"
	       "	WD_TRK  = $6001\n"
	       "	WD_SEC  = $6002\n"
	       "	WD_DATA = $6003\n"
	       CBM_DRIVE_RESET
	       "	lda #$01           ; side 0, motor on\n"
	       "	sta CIA_PA\n"
	       "	lda #$05\n"
	       "	sta CIA_DDRA\n"
	       CBM_DRIVE_MAILBOX("	cmp #4\n	beq read\n")
	       "read:\n"
	       "	lda $0304\n"
	       "	sta WD_DATA\n"
	       "	lda #$10           ; seek\n"
	       "	sta WD_CMD\n"
	       "@seek:\n"
	       "	lda WD_CMD\n"
	       "	and #$01\n"
	       "	bne @seek\n"
	       "	lda $0305\n"
	       "	sta WD_SEC\n"
	       "	lda #$00\n"
	       "	sta $10\n"
	       "	lda #$04\n"
	       "	sta $11\n"
	       "	ldy #0\n"
	       "	lda #$80           ; read sector\n"
	       "	sta WD_CMD\n"
	       "@poll:\n"
	       "	lda WD_CMD\n"
	       "	and #$02\n"
	       "	bne @byte\n"
	       "	lda WD_CMD\n"
	       "	and #$01\n"
	       "	bne @poll\n"
	       "	lda WD_CMD\n"
	       "	sta $0306\n"
	       "	jmp done\n"
	       "@byte:\n"
	       "	lda WD_DATA\n"
	       "	sta ($10),y\n"
	       "	iny\n"
	       "	bne @poll\n"
	       "	inc $11\n"
	       "	jmp @poll\n"
	       CBM_DRIVE_VECTORS;
}

// True when the bytes appear in the track, read round from any place, as
// a GCR head delivers it: of a SYNC (two or more 0xFF after a byte ending in
// a zero and a one) only the first 0xFF comes as a byte.
inline bool cbm_on_track(const std::vector<uint8_t> &bytes, const std::vector<uint8_t> &track)
{
	std::vector<uint8_t> seen;
	for (size_t i = 0; i < track.size(); i++)
		if (!(track[i] == 0xff && i > 0 && track[i - 1] == 0xff))
			seen.push_back(track[i]);
	std::vector<uint8_t> twice(seen);
	twice.insert(twice.end(), seen.begin(), seen.end());
	return !bytes.empty() && std::search(twice.begin(), twice.end(), bytes.begin(), bytes.end()) != twice.end();
}

// A drive in a machine of the test's own whose CPU runs one of these ROMs
// (or the 1541's of the same mailbox): commands through its RAM.
class cbm_mailbox_drive
{
public:
	void run_ms(int ms) { run_us(1000 * ms); }
	void run_us(int us) { m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * us)); }
	uint8_t peek(offs_t a) const { return memory_read_byte_8le(space, a); }
	void poke(offs_t a, uint8_t v) { memory_write_byte_8le(space, a, v); }

	// Runs a command of the ROM to its end; false when it does not end.
	bool command(uint8_t cmd, uint8_t value = 0, int limit_ms = 300)
	{
		const uint8_t done = peek(0x0380);
		poke(0x0301, value);
		poke(0x0300, cmd);
		for (int i = 0; i < limit_ms; i++)
		{
			run_ms(1);
			if (peek(0x0380) != done)
				return true;
		}
		return false;
	}
	bool write(offs_t address, uint8_t value)
	{
		poke(0x02, uint8_t(address));
		poke(0x03, uint8_t(address >> 8));
		return command(1, value);
	}
	// The 1,024 bytes of command 2; none when it does not end.
	std::vector<uint8_t> collect()
	{
		std::vector<uint8_t> bytes;
		if (command(2))
			for (offs_t a = 0x0400; a < 0x0800; a++)
				bytes.push_back(peek(a));
		return bytes;
	}
	// Byte-ready pulses the ROM counts in that many milliseconds.
	int count_bytes(int ms)
	{
		poke(0x0300, 3);
		run_ms(1);
		const int before = peek(0x0390) | peek(0x0391) << 8;
		run_ms(ms);
		const int after = peek(0x0390) | peek(0x0391) << 8;
		poke(0x0300, 0);
		run_ms(1);
		return after - before;
	}

	std::unique_ptr<sys_machine> m;
	address_space *space = nullptr;
};

// Writes "f.prg" of that many pattern bytes in the directory and runs the
// disk-image tool's command line there; true when it succeeds.
inline bool cbm_run_image_tool(const temp_dir &dir, size_t prg_bytes, const std::string &command)
{
	std::string prg(prg_bytes, '\0');
	for (size_t i = 0; i < prg.size(); i++)
		prg[i] = char(i * 7 + 1);
	if (!dir.write("f.prg", prg))
		return false;
	return std::system(("cd " + dir.path() + " && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string cbm_read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
