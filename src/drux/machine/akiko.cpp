// akiko.cpp - the CD32's Akiko at B80000: its identification, interrupt
// status and mask, the CD-ROM controller (command and response rings in
// chip RAM, sector DMA with subcode, CD audio), the I2C lines of the 1 KB
// EEPROM and the chunky-to-planar converter.
#include "drux/drivers/amiga.h"

#include "drux/devices/chd_cd.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/machine/i2cmem.h"
#include "emu/sound/cdda.h"
#include "emu/timer.h"
#include "lib/util/cdrom.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

enum : uint32_t { INT_SUBCODE = 0x80000000u, INT_RESPONSE = 0x10000000u, INT_DMA_DONE = 0x04000000u };
enum : uint32_t { DMA_ENABLE = 0x04000000u };
constexpr int TOC_ENTRY_BYTES = 13;

struct akiko_state
{
	running_machine *machine;
	running_device *cdrom_device, *cdda;
	cdrom_file *cdrom;
	std::vector<uint8_t> toc;   // 13 bytes an entry
	uint32_t toc_entries, toc_pos;

	uint32_t int_status, int_mask;
	uint32_t dma_base, ring_base;
	// The rings are 256 bytes long and these indices wrap by 8-bit overflow; wider types would run
	// out of the ring.
	uint8_t cmd_read, cmd_write, resp_write;
	// One bit per 4096-byte slot at dma_base: software sets the pending bits, and dma_proc moves
	// each to completed.
	uint16_t pending_slots, completed_slots;
	uint32_t dma_control;
	uint32_t lba, lba_start, lba_end;
	// 0 until the first data play command. dma_delay divides by it in integers, giving 13
	// microseconds at 1 and 6 at 2, so register 9 does not start the DMA while it is 0.
	int speed;

	i2cmem_chip *eeprom;
	int scl, sda, scl_dir, sda_dir;

	uint32_t c2p_in[8], c2p_out[8];
	int c2p_in_pos, c2p_out_pos;

	emu_timer *dma_timer, *frame_timer, *cmd_timer;
};

akiko_state akiko;

const attotime frame_period = attotime_in_hz(75);

// The DMA's start and its step: 13 / speed microseconds.
attotime dma_delay() { return attotime_make(0, (13 / akiko.speed) * (ATTOSECONDS_PER_SECOND / 1000000)); }

uint8_t bcd(uint32_t v) { return uint8_t((v / 10 % 10) << 4 | v % 10); }
uint32_t from_bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0f); }
uint8_t swap_nibbles(uint32_t v) { return uint8_t((v >> 4) | (v << 4)); }

// 4500 frames make a minute and 75 a second: LBA 5000 becomes 01 06 50. No offset is added, which
// matches the decoding in command_play; change both together.
void put_msf_bcd(uint8_t *out, uint32_t lba)
{
	out[0] = bcd(lba / 4500);
	out[1] = bcd(lba / 75 % 60);
	out[2] = bcd(lba % 75);
}

// Sets the PORTS request again whenever an unmasked status bit is found; nothing here withdraws
// the request.
void check_interrupt()
{
	if (akiko.int_status & akiko.int_mask)
		amiga_custom_write(akiko.machine, REG_INTREQ, INTENA_SETCLR | INTENA_PORTS);
}

void raise(uint32_t bit)
{
	akiko.int_status |= bit;
	check_interrupt();
}

// The disc in the "cdrom" device; its TOC is rebuilt when it changes.
cdrom_file *disc()
{
	cdrom_file *now = akiko.cdrom_device != nullptr ? mess_cd_get_cdrom_file(akiko.cdrom_device) : nullptr;
	// An unchanged disc keeps its TOC and toc_pos; a change, removal included, empties both before
	// the new disc is looked at.
	if (now == akiko.cdrom)
		return now;
	akiko.cdrom = now;
	akiko.toc.clear();
	akiko.toc_entries = akiko.toc_pos = 0;
	if (now == nullptr)
		return now;
	const uint32_t tracks = cdrom_track_count(now);
	if (tracks == 0)
		return now;
	// Three entries (A0 first track, A1 last track, A2 lead-out start) precede the tracks: 2
	// tracks make 5 entries or 65 bytes, with track 1 at entry 3.
	akiko.toc_entries = tracks + 3;
	akiko.toc.assign(akiko.toc_entries * TOC_ENTRY_BYTES, 0);
	uint8_t *e = akiko.toc.data();
	e[1] = swap_nibbles(cdrom_track_adr_control(now, 0));
	e[3] = 0xa0;
	e[8] = 1;
	e += TOC_ENTRY_BYTES;
	e[3] = 0xa1;
	e[8] = bcd(tracks);
	e += TOC_ENTRY_BYTES;
	e[3] = 0xa2;
	put_msf_bcd(&e[8], cdrom_track_start(now, CDROM_LEADOUT_TRACK));
	for (uint32_t t = 0; t < tracks; t++)
	{
		e += TOC_ENTRY_BYTES;
		e[1] = swap_nibbles(cdrom_track_adr_control(now, t));
		e[3] = bcd(t + 1);
		put_msf_bcd(&e[8], cdrom_track_start(now, t));
	}
	return now;
}

bool has_toc() { return disc() != nullptr && akiko.toc_entries != 0; }

uint8_t chip_byte(uint32_t address)
{
	// Chip RAM words are big-endian: the even address is the high byte.
	const uint16_t word = amiga_chip_ram_read16(akiko.machine, address & ~1u);
	return uint8_t(address & 1 ? word : word >> 8);
}

// Commands lie 0x200 above ring_base, responses at ring_base itself.
uint8_t ring_byte(uint8_t index) { return chip_byte(akiko.ring_base + 0x200 + index); }

void respond(const uint8_t *bytes, int count)
{
	uint8_t sum = 0;
	for (int i = 0; i < count; i++)
	{
		amiga_chip_ram_write8(akiko.machine, akiko.ring_base + akiko.resp_write, bytes[i]);
		akiko.resp_write++;
		sum = uint8_t(sum + bytes[i]);
	}
	// The checksum makes all bytes of the packet add up to 255 modulo 256: 4 and 2 are followed by
	// 249.
	amiga_chip_ram_write8(akiko.machine, akiko.ring_base + akiko.resp_write, uint8_t(255 - sum));
	akiko.resp_write++;
	raise(INT_RESPONSE);
}

bool audio_playing() { return akiko.cdda != nullptr && cdda_audio_active(akiko.cdda) && !cdda_audio_paused(akiko.cdda); }

void stop_audio()
{
	if (akiko.cdda != nullptr)
		cdda_stop_audio(akiko.cdda);
	timer_arm(akiko.frame_timer, attotime_never, 0, attotime_zero);
}

void command_play(uint8_t cmd)
{
	uint8_t p[13];
	// Copies the command without moving cmd_read; process_commands adds the 13 afterwards. The
	// cast wraps the index at the end of the ring.
	for (int n = 0; n < 13; n++)
		p[n] = ring_byte(uint8_t(akiko.cmd_read + n));
	const uint32_t start = from_bcd(p[1]) * 4500 + from_bcd(p[2]) * 75 + from_bcd(p[3]);
	const uint32_t end = from_bcd(p[4]) * 4500 + from_bcd(p[5]) * 75 + from_bcd(p[6]);
	stop_audio();
	uint8_t status = 0x80;
	if (has_toc())
	{
		if (p[7] == 0x80)
		{
			// Only the range and speed are set here; sectors move once register 9 enables the DMA
			// with slots pending.
			akiko.lba = akiko.lba_start = start;
			akiko.lba_end = end;
			akiko.speed = (p[8] & 0x40) ? 2 : 1;
			status = 2;
		}
		else if (p[10] & 0x04)
		{
			logerror("AKIKO CD: Audio Play - start lba: %08x - end lba: %08x\n", start, end);
			if (akiko.cdda != nullptr && end > start)
				cdda_start_audio(akiko.cdda, start, end - start);
			timer_arm(akiko.frame_timer, frame_period, 0, frame_period);
			status = 8;
		}
		else
		{
			const uint32_t tracks = cdrom_track_count(akiko.cdrom);
			uint32_t t = 0;
			while (t < tracks && cdrom_track_start(akiko.cdrom, t) < start)
				t++;
			akiko.toc_pos = t < tracks ? (t + 2) % akiko.toc_entries : 0;
			status = 0;
		}
	}
	const uint8_t response[2] = { cmd, status };
	respond(response, 2);
}

void command_subcode(uint8_t cmd)
{
	uint8_t r[15] = { cmd };
	const uint32_t pos = akiko.cdda != nullptr ? cdda_get_audio_lba(akiko.cdda) : 0;
	const bool active = akiko.cdda != nullptr && cdda_audio_active(akiko.cdda);
	// Paused audio is still active and gets a position; in the 0x80 answer the bytes after it stay
	// 0.
	if (!active || pos == 0 || disc() == nullptr)
		r[1] = 0x80;
	else
	{
		const uint32_t track = cdrom_find_track(akiko.cdrom, pos);
		r[3] = swap_nibbles(cdrom_track_adr_control(akiko.cdrom, track));
		r[4] = bcd(track + 1);
		put_msf_bcd(&r[6], pos - cdrom_track_start(akiko.cdrom, track));
		put_msf_bcd(&r[10], pos);
	}
	respond(r, 15);
}

void delayed_toc(running_machine *, void *, int32_t)
{
	if ((akiko.int_status & INT_RESPONSE) || audio_playing())
		return;
	uint8_t r[15] = { 6 };
	if (!has_toc())
		r[1] = 0x80;
	else
	{
		std::memcpy(&r[2], &akiko.toc[akiko.toc_pos * TOC_ENTRY_BYTES], TOC_ENTRY_BYTES);
		// Each answer carries one entry and the position wraps, so repeating command 5 walks the
		// whole TOC.
		akiko.toc_pos = (akiko.toc_pos + 1) % akiko.toc_entries;
	}
	respond(r, 15);
}

void process_commands()
{
	// Stops after each answer until software clears INT_RESPONSE through register 1 or masks it
	// out in register 2. The loop then goes on at the next access to register 6 or 7.
	while (!(akiko.int_status & INT_RESPONSE) && akiko.cmd_read != akiko.cmd_write)
	{
		const uint8_t cmd = ring_byte(akiko.cmd_read);
		switch (cmd & 0x0f)
		{
			case 2:
			case 3:
			{
				const uint8_t was = audio_playing() ? 8 : 0;
				if (akiko.cdda != nullptr && cdda_audio_active(akiko.cdda))
					cdda_pause_audio(akiko.cdda, (cmd & 0x0f) == 2);
				akiko.cmd_read += 2;
				const uint8_t r[2] = { cmd, was };
				respond(r, 2);
				break;
			}
			case 4:
				command_play(cmd);
				akiko.cmd_read += 13;
				break;
			case 5:
				// No answer yet: delayed_toc runs 1 ms later, and the loop goes on with the next
				// command meanwhile.
				akiko.cmd_read += 3;
				timer_arm_once(akiko.cmd_timer, attotime_in_hz(1000), cmd);
				break;
			case 6:
				akiko.cmd_read += 1;   // one byte, answered once
				command_subcode(cmd);
				break;
			case 7:
			{
				uint8_t r[20] = { cmd, uint8_t(has_toc() ? 1 : 0x80) };
				akiko.cmd_read += 2;
				respond(r, 20);
				break;
			}
			default:
				return;   // stays at the read position
		}
	}
}

void dma_proc(running_machine *machine, void *, int32_t)
{
	if (!(akiko.dma_control & DMA_ENABLE) || akiko.pending_slots == 0)
		return;
	// The 16 slots are used in rotation: the sector 18 after lba_start goes to slot 2. A slot not
	// marked pending is passed over while lba still advances.
	const int slot = int((akiko.lba - akiko.lba_start) & 15);
	if (akiko.pending_slots & (1u << slot))
	{
		uint8_t sector[CD_MAX_SECTOR_DATA + CD_MAX_SUBCODE_DATA] = {};
		cdrom_file *cd = disc();
		if (cd == nullptr || !cdrom_read_data(cd, akiko.lba, sector, CD_TRACK_RAW_DONTCARE))
			logerror("AKIKO: Read error trying to read sector %08x!\n", akiko.lba);
		else if (cdrom_get_toc(cd)->tracks[cdrom_find_track(cd, akiko.lba)].subsize != 0 &&
		         cdrom_read_subcode(cd, akiko.lba, &sector[CD_MAX_SECTOR_DATA]) != 1)
			logerror("AKIKO: Read error trying to read subcode for sector %08x!\n", akiko.lba);
		// After a failed read the slot is still written and marked completed, so the run of slots
		// does not stall.
		const uint32_t address = akiko.dma_base + 4096 * uint32_t(slot);
		for (uint32_t i = 0; i < sizeof sector; i += 2)
			amiga_chip_ram_write16(machine, address + i, uint16_t(sector[i] << 8 | sector[i + 1]));
		akiko.pending_slots &= uint16_t(~(1u << slot));
		akiko.completed_slots |= uint16_t(1u << slot);
	}
	akiko.lba++;
	// The timer is one-shot, so each step re-arms it while slots remain; lba is kept for the next
	// batch.
	if (akiko.pending_slots == 0)
		raise(INT_DMA_DONE);
	else
		timer_arm_once(akiko.dma_timer, dma_delay(), 0);
}

void frame_proc(running_machine *, void *, int32_t)
{
	// The timer can run while audio is paused or was never started, hence the test.
	if (audio_playing())
		raise(INT_SUBCODE);
}

void i2c_lines()
{
	// A line not driven as an output counts as 1, like a pulled-up I2C line.
	i2cmem_write(akiko.eeprom, akiko.scl_dir ? akiko.scl : 1, akiko.sda_dir ? akiko.sda : 1);
}

uint32_t c2p_read()
{
	// Converts at position 0 only. A write to register 14 resets the position, so new pixels are
	// converted on the next read, and any read restarts the input at word 0.
	if (akiko.c2p_out_pos == 0)
	{
		std::memset(akiko.c2p_out, 0, sizeof akiko.c2p_out);
		// Bit i belongs to pixel 31 - i / 8 and plane i % 8. A first word of 0x01000000 has i =
		// 248 and sets bit 31, the leftmost pixel, of plane word 0.
		for (int i = 0; i < 256; i++)
			if (akiko.c2p_in[7 - (i >> 5)] & (1u << (i & 31)))
				akiko.c2p_out[i & 7] |= 1u << (i >> 3);
	}
	akiko.c2p_in_pos = 0;
	const uint32_t data = akiko.c2p_out[akiko.c2p_out_pos];
	akiko.c2p_out_pos = (akiko.c2p_out_pos + 1) & 7;
	return data;
}

} // anonymous namespace

void akiko_init(running_machine *machine)
{
	akiko.machine = machine;
	akiko.cdrom_device = machine_find_device(machine, "cdrom");
	akiko.cdda = machine_find_device(machine, "cdda");
	akiko.cdrom = nullptr;
	akiko.toc.clear();
	akiko.toc_entries = akiko.toc_pos = 0;
	akiko.int_status = akiko.int_mask = akiko.dma_base = akiko.ring_base = 0;
	akiko.cmd_read = akiko.cmd_write = akiko.resp_write = 0;
	akiko.pending_slots = akiko.completed_slots = 0;
	akiko.dma_control = akiko.lba = akiko.lba_start = akiko.lba_end = 0;
	akiko.speed = 0;
	akiko.scl = akiko.sda = 1;
	akiko.scl_dir = akiko.sda_dir = 0;
	std::memset(akiko.c2p_in, 0, sizeof akiko.c2p_in);
	std::memset(akiko.c2p_out, 0, sizeof akiko.c2p_out);
	akiko.c2p_in_pos = akiko.c2p_out_pos = 0;
	akiko.eeprom = i2cmem_init(machine, 0xa0, 16, 1024);
	akiko.dma_timer = timer_alloc(machine, dma_proc, nullptr, __FILE__, __LINE__, "akiko_dma_proc");
	akiko.frame_timer = timer_alloc(machine, frame_proc, nullptr, __FILE__, __LINE__, "akiko_frame_proc");
	akiko.cmd_timer = timer_alloc(machine, delayed_toc, nullptr, __FILE__, __LINE__, "akiko_cd_delayed_cmd");
}

void cd32_nvram(running_machine *, _voxa_file *file, int read_or_write)
{
	if (akiko.eeprom == nullptr)
		return;
	if (!read_or_write && file != nullptr)
	{
		const uint64_t size = voxa_file_size(file);
		if (size != akiko.eeprom->data.size())
			logerror("AKIKO: the NVRAM file holds %u bytes, the EEPROM %u: %s\n", unsigned(size),
			         unsigned(akiko.eeprom->data.size()), size < akiko.eeprom->data.size() ? "the rest stays blank" : "the rest is ignored");
		// Must come before i2cmem_nvram: filling afterwards would wipe out the bytes just loaded.
		if (size < akiko.eeprom->data.size())
			std::fill(akiko.eeprom->data.begin(), akiko.eeprom->data.end(), 0xff);
	}
	i2cmem_nvram(akiko.eeprom, file, read_or_write);
}

uint32_t amiga_akiko32_r(address_space *, offs_t offset, uint32_t)
{
	switch (offset & 15)
	{
		case 0:
			// Reading the identification also hands the current disc to the CD audio device.
			if (akiko.cdda != nullptr)
				cdda_set_cdrom(akiko.cdda, disc());
			return 0xcafe;
		case 1: return akiko.int_status;
		case 2: return akiko.int_mask;
		case 4: return akiko.dma_base;
		case 5: return akiko.ring_base;
		case 6:
			process_commands();
			return uint32_t(akiko.cmd_read) << 16 | uint32_t(akiko.resp_write) << 8;
		case 7:
			process_commands();
			return uint32_t(akiko.cmd_write) << 16;
		case 8: return uint32_t(akiko.completed_slots) << 16;
		case 9: return akiko.dma_control;
		case 12:
		{
			int sda = akiko.sda_dir ? akiko.sda : 1;
			// Either side can pull the data line low, so the two levels are ANDed.
			sda &= i2cmem_read(akiko.eeprom);
			return uint32_t(akiko.scl) << 31 | uint32_t(sda) << 30 | uint32_t(akiko.scl_dir) << 15 |
			       uint32_t(akiko.sda_dir) << 14;
		}
		case 14: return c2p_read();
		default: return 0;
	}
}

void amiga_akiko32_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	switch (offset & 15)
	{
		case 1:
			akiko.int_status = data;
			check_interrupt();
			break;
		case 2:
			akiko.int_mask = data;
			// Masking a bit out also drops it from the status, so unmasking it later does not
			// bring the old event back.
			akiko.int_status &= data;
			check_interrupt();
			break;
		case 4: akiko.dma_base = data; break;
		case 5: akiko.ring_base = data; break;
		case 6:
			// mem_mask shows which byte lanes are written, so a byte write to one index leaves the
			// other alone.
			if (mem_mask & 0x00ff0000)
				akiko.cmd_read = uint8_t(data >> 16);
			if (mem_mask & 0x0000ff00)
				akiko.resp_write = uint8_t(data >> 8);
			process_commands();
			break;
		case 7:
			if (mem_mask & 0x00ff0000)
				akiko.cmd_write = uint8_t(data >> 16);
			process_commands();
			break;
		case 8:
			if (mem_mask & 0x00ff0000)
			{
				akiko.pending_slots = uint16_t(data >> 16);
				akiko.completed_slots = 0;
			}
			break;
		case 9:
		{
			const uint32_t old = akiko.dma_control;
			akiko.dma_control = data;
			// Only the 0 to 1 step of the enable bit starts the timer; writing it set again does
			// not. lba_end is checked here, once per start.
			if ((data & DMA_ENABLE) && !(old & DMA_ENABLE) && akiko.pending_slots != 0 &&
			    akiko.lba <= akiko.lba_end && akiko.speed != 0)
				timer_arm_once(akiko.dma_timer, dma_delay(), 0);
			break;
		}
		case 12:
			if (mem_mask & 0xff000000)
			{
				akiko.scl = (data >> 31) & 1;
				akiko.sda = (data >> 30) & 1;
			}
			if (mem_mask & 0x0000ff00)
			{
				akiko.scl_dir = (data >> 15) & 1;
				akiko.sda_dir = (data >> 14) & 1;
			}
			// Levels and directions are both updated first, so the EEPROM sees one change for a
			// 32-bit write.
			i2c_lines();
			break;
		case 14:
			akiko.c2p_in[akiko.c2p_in_pos] = data;
			akiko.c2p_in_pos = (akiko.c2p_in_pos + 1) & 7;
			akiko.c2p_out_pos = 0;
			break;
	}
}
