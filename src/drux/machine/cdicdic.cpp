// cdicdic.cpp - the CD-i's CDIC: its buffer RAM and registers, the sector
// stream from the disc at 75 a second, CD audio, seek steps, the DMA copy
// to and from planar memory, the sound maps, and the ADPCM sector decoder
// feeding the two DMA-driven DACs.
#include "drux/machine/cdicdic.h"

#include "drux/drivers/cdi.h"
#include "emu/cpuexec.h"
#include "emu/devintrf.h"
#include "emu/sound/cdda.h"
#include "emu/sound/dmadac.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "lib/util/cdrom.h"

#include <cstring>

namespace {

// The causes logged once.
enum { LOG_UNHANDLED_XA };

// The RAM is an array of 16-bit words, so handlers that get word offsets wrap with this, while
// code working in byte offsets wraps with CDIC_RAM_BYTES.
constexpr uint32_t RAM_WORDS = CDIC_RAM_BYTES / 2;
constexpr uint32_t SLOT_BYTES = 2340;          // sector bytes 12-2351
// Larger than a raw 2352-byte sector, so every index up to 2351 used below stays inside the
// buffer.
constexpr uint32_t SECTOR_BUFFER = 2560;
// 0x924 is 2340, the first byte after the sector data in a slot. The 12 status words end at byte
// 2364, still below the 0xa00 (2560) bytes between neighbouring slots, so sector data and status
// can be written in either order.
constexpr uint32_t STATUS_OFFSET = 0x924;

cdic_regs &regs_of(running_machine *machine) { return cdi_get_state(machine)->cdic; }
cdic_regs &regs_of(address_space *space) { return regs_of(space->machine); }

// Bits set in mem_mask are taken from data and the rest keep their old value. Register 0x1234
// written with 0xabcd under mask 0x00ff becomes 0x12cd.
void merge(uint16_t &reg, uint16_t data, uint16_t mem_mask)
{
	reg = uint16_t((reg & ~mem_mask) | (data & mem_mask));
}

// The same masking for one half of a 32-bit register, with shift 16 for the upper half and 0 for
// the lower. Writing 0xaabb under mask 0xff00 at shift 16 turns 0x11223344 into 0xaa223344.
void merge_half(uint32_t &reg, int shift, uint16_t data, uint16_t mem_mask)
{
	reg = (reg & ~(uint32_t(mem_mask) << shift)) | (uint32_t(data & mem_mask) << shift);
}

attotime sector_period() { return attotime_make(0, ATTOSECONDS_PER_SECOND / 75); }

// An enabled timer with no expiry time counts as stopped, as does a timer not yet created. The
// start paths rely on this to avoid restarting a tick that is already pending.
bool timer_running(const emu_timer *t)
{
	return t != nullptr && timer_is_enabled(t) && !attotime_is_never(timer_get_expire_time(t));
}

void timer_disarm(emu_timer *t) { timer_set_enabled(t, 0); }

// Gives the pair only when both DACs exist, so callers test one pointer and never drive half a
// stereo pair.
running_device **cdic_dacs(running_machine *machine)
{
	cdi_state *state = cdi_get_state(machine);
	return state->dmadac[0] != nullptr && state->dmadac[1] != nullptr ? state->dmadac : nullptr;
}

// Callers set bit 15 of x_buffer or audio_buffer as the cause. The line is asserted, not pulsed,
// and acknowledge() lowers it when the program reads those registers.
void raise_interrupt(running_machine *machine)
{
	cpu_queue_input_line_vector(machine->firstcpu, 4, ASSERT_LINE, 128);
}

// RAM bytes through the word store; offsets wrap at the RAM's end.
uint8_t ram_byte(const cdic_regs &r, uint32_t offset)
{
	// Words are big-endian to byte readers: with 0x1234 in word 0, offset 0 gives 0x12 and offset
	// 1 gives 0x34.
	offset %= CDIC_RAM_BYTES;
	const uint16_t w = r.ram[offset / 2];
	return uint8_t((offset & 1) ? w : w >> 8);
}

void ram_word_w(cdic_regs &r, uint32_t offset, uint16_t data) { r.ram[(offset % CDIC_RAM_BYTES) / 2] = data; }

// A sector into the slot data_buffer names: slot word k from sector bytes
// 12 + 2k and 13 + 2k.
uint32_t slot_offset(uint16_t data_buffer)
{
	// Masking with 5 keeps bits 0 and 2 only. Bit 0 alternates between the two slots of a pair and
	// bit 2 picks the audio pair, so 1 gives 0x0a00, 4 gives 0x2800 and 5 gives 0x3200. Indexes 2,
	// 3, 6 and 7 cannot occur.
	static const uint16_t slots[8] = { 0x0000, 0x0a00, 0x0000, 0x0a00, 0x2800, 0x3200, 0x2800, 0x3200 };
	return slots[data_buffer & 5];
}

void copy_sector(cdic_regs &r, const uint8_t *sector)
{
	// The slot follows data_buffer as it stands now, so callers must change its bits 0 and 2
	// before copying. Skipping 12 bytes puts sector byte 23, the audio coding, at slot byte 11,
	// which is where the decoder and the sound map look for it.
	const uint32_t base = slot_offset(r.data_buffer);
	for (uint32_t k = 0; k < SLOT_BYTES / 2; k++)
		ram_word_w(r, base + 2 * k, uint16_t(sector[12 + 2 * k] << 8 | sector[13 + 2 * k]));
}

// The time goes out still in BCD, one field per word and twice over: 0x01023400 stores 0x01, 0x02
// and 0x34. The mask 0x7f keeps bit 15 of the time out of the frame field.
void write_status(cdic_regs &r, uint32_t time_before, uint16_t first)
{
	const uint16_t m = uint16_t(time_before >> 24), s = uint16_t((time_before >> 16) & 0xff),
	               f = uint16_t((time_before >> 8) & 0x7f);
	const uint16_t words[12] = { first, 1, 0, m, s, f, 0, m, s, f, 0, 0 };
	const uint32_t base = slot_offset(r.data_buffer) + STATUS_OFFSET;
	for (uint32_t i = 0; i < 12; i++)
		ram_word_w(r, base + 2 * i, words[i]);
}

// Turns two BCD digits into a number, 0x59 into 59. Digits are not checked, and the minute carry
// depends on that: 0xa0 reads as 100.
uint32_t bcd(uint32_t v) { return (v >> 4) * 10 + (v & 15); }

// The next frame of a BCD mm:ss:ff time in bits 8-31.
uint32_t next_frame(uint32_t time)
{
	// Only three bits of the tens of frames are taken, which drops bit 15. The result also has its
	// low eight bits clear.
	uint32_t fu = (time >> 8) & 15, ft = (time >> 12) & 7;
	uint32_t su = (time >> 16) & 15, st = (time >> 20) & 15;
	uint32_t mu = (time >> 24) & 15, mt = (time >> 28) & 15;
	// Frames run from 00 to 74, so a units digit reaching 5 with tens at 7 is the carry into
	// seconds. From 0x00597400 the carries ripple through to 0x01000000.
	if (++fu == 5 && ft == 7)
	{
		fu = ft = 0;
		su++;
	}
	else if (fu == 10)
	{
		fu = 0;
		ft++;
	}
	if (su == 10)
	{
		su = 0;
		st++;
	}
	if (st == 6)
	{
		st = 0;
		mu++;
	}
	if (mu == 10)
	{
		mu = 0;
		// The tens of minutes wrap at 16 and not at 10, so 99 minutes is followed by 0xa0.
		mt = (mt + 1) & 15;
	}
	return mt << 28 | mu << 24 | st << 20 | su << 16 | ft << 12 | fu << 8;
}

// Frames counted from 00:00:00, at 75 a second and 60 seconds a minute: 0x00020000 gives 150.
uint32_t step_block(uint32_t time)
{
	return (bcd(time >> 24) * 60 + bcd((time >> 16) & 0xff)) * 75 + bcd((time >> 8) & 0x7f);
}

void read_raw(const cdic_regs &r, uint32_t block, uint8_t *buffer)
{
	// Clearing first means that with no disc the callers work on a sector of zeros and not on
	// stack leftovers.
	std::memset(buffer, 0, SECTOR_BUFFER);
	if (r.cd != nullptr)
		cdrom_read_data(r.cd, block, buffer, CD_TRACK_RAW_DONTCARE);
}

void sector_read(running_machine *machine, cdic_regs &r)
{
	// With bit 15 of the time set, the frame digits are not used and the read is from frame 0 of
	// that second.
	const uint32_t frames = (r.time & 0x8000) ? 0 : bcd((r.time >> 8) & 0xff);
	// Disc times are 150 frames ahead of block numbers, so 00:02:00 is block 0.
	const uint32_t block = (bcd(r.time >> 24) * 60 + bcd((r.time >> 16) & 0xff)) * 75 + frames - 150;
	verboselog(machine, 0, "Reading Mode %d sector from MSF location %06x\n", int(r.command) - 0x28,
	           unsigned(r.time | 2));
	uint8_t sector[SECTOR_BUFFER];
	read_raw(r, block, sector);

	// frame units, frames (75), second units, seconds (60), minute units
	uint32_t fu = (r.time >> 8) & 15, ft = (r.time >> 12) & 15, su = (r.time >> 16) & 15, st = (r.time >> 20) & 15;
	uint32_t mu = (r.time >> 24) & 15, mt = (r.time >> 28) & 15;
	if (++fu == 10)
	{
		fu = 0;
		ft++;
	}
	if (ft * 10 + fu >= 75)
	{
		fu = ft = 0;
		su++;
	}
	if (su == 10)
	{
		su = 0;
		st++;
	}
	if (st >= 6)
	{
		st = 0;
		mu++;
	}
	if (mu == 10)
	{
		mu = 0;
		mt = (mt + 1) & 15;
	}
	r.time = mt << 28 | mu << 24 | st << 20 | su << 16 | ft << 12 | fu << 8 | (r.time & 0xff);
	// Bit 0 flips to the other slot of the pair and bit 2 goes back to the data pair; the audio
	// branch below sets bit 2 again. This comes before the file test, so a sector of another file
	// flips the slot too.
	r.data_buffer = uint16_t((r.data_buffer & ~4) ^ 1);

	// The file number is compared in the upper byte, so a file register with a nonzero low byte
	// matches no sector.
	if (uint16_t(sector[20] << 8) != r.file)
		return;
	const uint8_t s = sector[22], c = sector[21];
	// Bits 2 and 5 of the submode must be set and bits 1 and 3 clear, and the channel must be
	// enabled in both masks. audio_channel has 16 bits, so only channels 0 to 15 can pass. An
	// audio sector that fails here still has bit 2 set and is delivered by the next branch as
	// data.
	if ((s & 0x2e) == 0x24 && ((r.channel & r.audio_channel) >> (c & 31) & 1))
	{
		verboselog(machine, 0, "Audio sector\n");
		r.x_buffer |= 0x8000;
		// Bit 2 has to be set before the copy, because the decoder reads the sector back from RAM
		// at the same slot. With data_buffer at 0, the flip above makes it 1, this makes it 5, and
		// the sector lands at 0x3200.
		r.data_buffer |= 4;
		copy_sector(r, sector);
		cdic_decode_audio_sector(machine, slot_offset(r.data_buffer), 0);
		verboselog(machine, 0, "Setting CDIC interrupt line for audio sector\n");
		raise_interrupt(machine);
	}
	else if (s & 0x0e)
	{
		r.x_buffer |= 0x8000;
		copy_sector(r, sector);
		verboselog(machine, 0, "Setting CDIC interrupt line for data sector\n");
		raise_interrupt(machine);
	}
	else
	{
		r.x_buffer |= 0x8000;
		copy_sector(r, sector);
		// A sector with none of the audio, video or data bits interrupts only if bit 0, 4 or 7 of
		// its submode is set. Otherwise it is copied and flagged in x_buffer, but the processor is
		// not told.
		if ((s & 0x11) || (s & 0x80))
		{
			verboselog(machine, 0, "Setting CDIC interrupt line for message sector\n");
			raise_interrupt(machine);
		}
		else
			verboselog(machine, 0, "Message sector, ignored\n");
	}

	// Bit 7 marks the end of the file and stops the stream whatever the command. Command 0x23
	// stops after this one sector, and the others ask for the next a 75th of a second later.
	if (s & 0x80)
		timer_disarm(r.interrupt_timer);
	else if (r.command == 0x23)
		timer_disarm(r.interrupt_timer);
	else
		timer_arm_once(r.interrupt_timer, sector_period(), 0);
}

void cdda_step(running_machine *machine, cdic_regs &r)
{
	const uint32_t before = r.time & ~0x8000u;
	const uint32_t block = step_block(before);
	uint8_t sector[SECTOR_BUFFER];
	read_raw(r, block, sector);
	// The audio device is started only on frame 00 of a second; the steps in between just deliver
	// the sector and its status. Play that begins in mid-second therefore first reaches the device
	// at the next full second.
	if ((before & 0x7f00) == 0)
	{
		verboselog(machine, 0, "Playing CDDA sector from MSF location %06x\n", unsigned(r.time | 2));
		uint32_t next = before | 0x7400;   // the last frame: one more is the next second
		next = next_frame(next);
		running_device *cdda = machine_find_device(machine, "cdda");
		if (cdda != nullptr)
			cdda_start_audio(cdda, block, next >> 8);
	}
	write_status(r, before, 1);
	r.time = next_frame(before);
	timer_arm_once(r.interrupt_timer, sector_period(), 0);
	r.x_buffer |= 0x8000;
	copy_sector(r, sector);
	verboselog(machine, 0, "Setting CDIC interrupt line for CDDA sector\n");
	raise_interrupt(machine);
}

void seek_step(running_machine *machine, cdic_regs &r)
{
	timer_arm_once(r.interrupt_timer, sector_period(), 0);
	const uint32_t before = r.time & ~0x8000u;
	uint8_t sector[SECTOR_BUFFER];
	read_raw(r, step_block(before), sector);
	r.x_buffer |= 0x8000;
	// The slot flips before both the copy and the status words, so the two land together in the
	// new slot. Bit 14 is set on every seek sector.
	r.data_buffer = uint16_t((r.data_buffer ^ 1) | 0x4000);
	copy_sector(r, sector);
	write_status(r, before, 0x41);
	r.time = next_frame(before);
	verboselog(machine, 0, "Setting CDIC interrupt line for Seek sector\n");
	raise_interrupt(machine);
}

// The copy between the CDIC RAM and planar memory: the memory side wraps
// within its 512 KB bank, the RAM side within the RAM.
void dma_copy(running_machine *machine, cdic_regs &r, uint16_t data)
{
	cdi_state *state = cdi_get_state(machine);
	scc68070_dma_channel &ch = state->scc68070.dma.channel[0];
	// The counter holds words, hence the doubling wherever bytes are needed. The whole copy is
	// done before the register write that started it returns.
	const uint32_t count = ch.transfer_counter;
	verboselog(machine, 0, "memory address counter: %08x\n", unsigned(ch.memory_address_counter));
	verboselog(machine, 0, "Doing copy, transferring %04x bytes\n", unsigned(count * 2));
	uint32_t address = ch.memory_address_counter;
	// Address bits 20-23 equal to 2 select the second bank; any other value uses the first.
	uint16_t *bank = state->planar_ram[((address >> 20) & 0xf) == 2 ? 1 : 0];
	if (((address >> 20) & 0xf) == 2)
		address -= 0x200000;
	// Bit 0 is dropped to keep the RAM address on a word.
	uint32_t ram = data & 0x3ffe;
	const bool to_memory = (ch.operation_control & 0x80) != 0;
	if (bank != nullptr)
		for (uint32_t i = 0; i < count; i++)
		{
			// The mask works as a wrap because the bank size is a power of two. Two words from
			// 0x7fffe go to the bank's last word and then to its word 0.
			const uint32_t m = ((address + 2 * i) & (CDI_PLANAR_BYTES - 1)) / 2;
			const uint32_t c = ((ram + 2 * i) % CDIC_RAM_BYTES) / 2;
			if (to_memory)
				bank[m] = r.ram[c];
			else
				r.ram[c] = bank[m];
		}
	// The counter moves by the full byte count and does not wrap with the copy. It also moves when
	// the bank is null and nothing was copied.
	ch.memory_address_counter += 2 * count;
}

void start_stop_sound_map(cdic_regs &r)
{
	// Bit 13 of the Z-buffer register is the run switch. Clearing it marks the address as stopped
	// and disarms the timer; setting it again while the map is running changes nothing, so the
	// play position is kept.
	if (!(r.z_buffer & 0x2000))
	{
		r.decode_addr = 0xffff;
		timer_disarm(r.audio_sample_timer);
	}
	else if (!timer_running(r.audio_sample_timer))
	{
		// Makes the first tick skip its interrupt, since no buffer has been played at that point.
		r.decode_delay = 1;
		r.decode_addr = r.z_buffer & 0x3a00;
		timer_arm_once(r.audio_sample_timer, sector_period(), 0);
	}
}

attotime sound_map_period(uint8_t coding)
{
	// The starting values serve coding 5 and also every unknown coding, where they match the 2016
	// frames of silence that cdic_xa_decode() returns. Coding 4 is the longest, 4032 samples at
	// 18900 Hz or about 213 ms, so the sum stays below the one second that attotime's fraction can
	// hold.
	uint32_t samples = 2 * 1008, rate = 18900;
	switch (coding & 0x3f)
	{
		case 0: samples = 4 * 1008; rate = 37800; break;
		case 1: samples = 2 * 1008; rate = 37800; break;
		case 4: samples = 4 * 1008; rate = 18900; break;
		case 16: samples = 2 * 1008; rate = 37800; break;
		case 17: samples = 1 * 1008; rate = 37800; break;
	}
	const attoseconds_t sample = (ATTOSECONDS_PER_SECOND + rate / 2) / rate;
	return attotime_make(0, sample * samples);
}

// A null name is also how the handlers learn that an address is unknown. Each address named here
// needs an entry in wide_register() or plain_register(), because the handlers dereference the
// latter's result without a test.
const char *register_name(uint32_t address)
{
	switch (address)
	{
		case 0x3c00: return "Command Register";
		case 0x3c02: return "Time Register (MSW)";
		case 0x3c04: return "Time Register (LSW)";
		case 0x3c06: return "File Register";
		case 0x3c08: return "Channel Register (MSW)";
		case 0x3c0a: return "Channel Register (LSW)";
		case 0x3c0c: return "Audio Channel Register";
		case 0x3ff4: return "Audio Buffer Register";
		case 0x3ff6: return "X-Buffer Register";
		case 0x3ff8: return "DMA Control Register";
		case 0x3ffa: return "Z-Buffer Register";
		case 0x3ffc: return "Interrupt Vector Register";
		case 0x3ffe: return "Data Buffer Register";
	}
	return nullptr;
}

// Reading one of the two interrupt sources acknowledges it; the line drops
// once neither is pending.
uint16_t acknowledge(running_machine *machine, uint16_t &reg, const uint16_t &other)
{
	// The value is taken before bit 15 is cleared, so the program still sees the flag it is
	// acknowledging. With both flags set, the first read leaves the line up and the read of the
	// other register drops it.
	const uint16_t value = reg;
	reg &= 0x7fff;
	if (!(other & 0x8000))
	{
		cpu_queue_input_line(machine->firstcpu, 4, CLEAR_LINE);
		verboselog(machine, 0, "Clearing CDIC interrupt line\n");
	}
	return value;
}

// The time and channel registers by halves: the half at the address.
uint32_t *wide_register(cdic_regs &r, uint32_t address, int *shift)
{
	*shift = (address == 0x3c02 || address == 0x3c08) ? 16 : 0;
	// The upper half sits at the lower address, in big-endian order.
	switch (address)
	{
		case 0x3c02: case 0x3c04: return &r.time;
		case 0x3c08: case 0x3c0a: return &r.channel;
	}
	return nullptr;
}

uint16_t *plain_register(cdic_regs &r, uint32_t address)
{
	switch (address)
	{
		case 0x3c00: return &r.command;
		case 0x3c06: return &r.file;
		case 0x3c0c: return &r.audio_channel;
		case 0x3ff4: return &r.audio_buffer;
		case 0x3ff6: return &r.x_buffer;
		case 0x3ff8: return &r.dma_control;
		case 0x3ffa: return &r.z_buffer;
		case 0x3ffc: return &r.interrupt_vector;
		case 0x3ffe: return &r.data_buffer;
	}
	return nullptr;
}

// The register's name; null, logged, for an unknown address (data null
// for a read).
const char *register_or_log(running_machine *machine, const char *name, uint32_t address, const uint16_t *data,
                            uint16_t mem_mask)
{
	if (name == nullptr && data == nullptr)
		verboselog(machine, 0, "cdic_r: UNIMPLEMENTED: Unknown address: %04x & %04x\n", unsigned(address),
		           unsigned(mem_mask));
	else if (name == nullptr)
		verboselog(machine, 0, "cdic_w: UNIMPLEMENTED: Unknown address: %04x = %04x & %04x\n", unsigned(address),
		           unsigned(*data), unsigned(mem_mask));
	return name;
}

// The command strobe of the data buffer register.
void execute_command(running_machine *machine, cdic_regs &r)
{
	switch (r.command)
	{
		case 0x23: case 0x28: case 0x29: case 0x2a: case 0x2c:
			// Arms the timer only; the sector is read when it fires. If a tick is already pending
			// it is left alone, so a change between these commands keeps the 75 Hz pace and takes
			// effect at the next tick.
			if (!timer_running(r.interrupt_timer) && r.command != 0x23)
				timer_arm_once(r.interrupt_timer, sector_period(), 0);
			break;
		case 0x2b:
		{
			running_device *cdda = machine_find_device(machine, "cdda");
			if (cdda != nullptr)
				cdda_stop_audio(cdda);
			timer_disarm(r.interrupt_timer);
			break;
		}
		case 0x2e:
			timer_disarm(r.interrupt_timer);
			// The next decoded sector switches the DACs back on.
			if (cdic_dacs(machine) != nullptr)
				dmadac_enable(cdic_dacs(machine), 2, 0);
			break;
		default:
			verboselog(machine, 0, "Unknown CDIC command: %02x\n", unsigned(r.command));
			break;
	}
}

} // anonymous namespace

uint16_t cdic_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	cdic_regs &r = regs_of(space);
	const uint32_t address = 0x3c00 + offset * 2;
	// DMA Control and Interrupt Vector read as addresses nothing answers
	const bool unknown = address == 0x3ff8 || address == 0x3ffc;
	const char *name = register_or_log(machine, unknown ? nullptr : register_name(address), address, nullptr, mem_mask);
	if (name == nullptr)
		return 0;
	int shift = 0;
	uint16_t value = 0;
	if (const uint32_t *wide = wide_register(r, address, &shift))
		value = uint16_t(*wide >> shift);
	else if (address == 0x3ff4)
		value = acknowledge(machine, r.audio_buffer, r.x_buffer);
	else if (address == 0x3ff6)
		value = acknowledge(machine, r.x_buffer, r.audio_buffer);
	else if (address == 0x3ffa)
	{
		// With no sound map running, each read flips bit 0, so a program polling the register sees
		// it change: from 0, reads give 1, 0, 1.
		if (!timer_running(r.audio_sample_timer))
			r.z_buffer ^= 1;
		value = r.z_buffer;
	}
	else
		value = *plain_register(r, address);
	verboselog(machine, 0, "cdic_r: %s = %04x & %04x\n", name, unsigned(value), unsigned(mem_mask));
	return value;
}

void cdic_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	cdic_regs &r = regs_of(space);
	const uint32_t address = 0x3c00 + offset * 2;
	const char *name = register_or_log(machine, register_name(address), address, &data, mem_mask);
	if (name == nullptr)
		return;
	verboselog(machine, 0, "cdic_w: %s = %04x & %04x\n", name, unsigned(data), unsigned(mem_mask));
	int shift = 0;
	if (uint32_t *wide = wide_register(r, address, &shift))
		merge_half(*wide, shift, data, mem_mask);
	else if (address == 0x3ff8)
		dma_copy(machine, r, uint16_t(data & mem_mask));   // the register itself is never written
	else
	{
		// The merge comes first because the actions below test the whole register; a byte write is
		// thus judged together with the half it did not touch.
		merge(*plain_register(r, address), data, mem_mask);
		if (address == 0x3ffa)
			start_stop_sound_map(r);
		else if (address == 0x3ffe && (r.data_buffer & 0x8000))
		{
			// Writing bit 15 runs whatever the command register holds, so the command has to be
			// written beforehand. The bit is cleared afterwards, or a later write to the low byte
			// alone would find it set and run the command again.
			execute_command(machine, r);
			r.data_buffer &= 0x7fff;
		}
	}
}

uint16_t cdic_ram_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	const cdic_regs &r = regs_of(space);
	// Without RAM, reads give 0 and cdic_ram_w() drops the data; offsets past the end wrap.
	const uint16_t data = r.ram == nullptr ? 0 : r.ram[offset % RAM_WORDS];
	verboselog(space->machine, 0, "cdic_ram_r: %08x = %04x & %04x\n", unsigned(0x300000 + offset * 2), unsigned(data),
	           unsigned(mem_mask));
	return data;
}

void cdic_ram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	cdic_regs &r = regs_of(space);
	verboselog(space->machine, 0, "cdic_ram_w: %08x = %04x & %04x\n", unsigned(0x300000 + offset * 2), unsigned(data),
	           unsigned(mem_mask));
	if (r.ram != nullptr)
		merge(r.ram[offset % RAM_WORDS], data, mem_mask);
}

void cdic_trigger_readback_int(running_machine *machine, void *, int32_t)
{
	cdic_regs &r = regs_of(machine);
	// The command is looked up when the timer fires, not when it was armed. A command without a
	// case neither reads nor arms the timer again, so the stream ends there.
	switch (r.command)
	{
		case 0x23: case 0x24: case 0x29: case 0x2a: sector_read(machine, r); break;
		case 0x28: cdda_step(machine, r); break;
		case 0x2c: seek_step(machine, r); break;
		case 0x2e: timer_disarm(r.interrupt_timer); break;
		default: break;
	}
}

void audio_sample_trigger(running_machine *machine, void *, int32_t)
{
	cdic_regs &r = regs_of(machine);
	// A stop found one tick earlier is carried out here, after the last buffer has had its time to
	// play.
	if (r.decode_addr == 0xffff)
	{
		verboselog(machine, 0, "Decode stop requested, stopping playback\n");
		timer_disarm(r.audio_sample_timer);
		return;
	}
	// The interrupt reports the buffer decoded on the previous tick as finished, so it comes
	// before the next one is examined.
	if (r.decode_delay == 0)
	{
		verboselog(machine, 0, "Flagging that audio data has been decoded\n");
		r.audio_buffer |= 0x8000;
		verboselog(machine, 0, "Setting CDIC interrupt line for soundmap decode\n");
		raise_interrupt(machine);
	}
	else
		r.decode_delay = 0;

	// Slot byte 11 is the coding byte, and 0xff there means no more buffers. One more tick is
	// armed so that the stop waits for the sound already sent.
	if (ram_byte(r, (r.decode_addr & 0x3ffe) + 11) == 0xff)
	{
		verboselog(machine, 0, "Data is not valid, indicating to shut down on the next audio sample\n");
		r.decode_addr = 0xffff;
		timer_arm_once(r.audio_sample_timer, r.audio_sample_period, 0);
		return;
	}
	verboselog(machine, 0, "Hit audio_sample_trigger, with cdic->decode_addr == %04x, calling cdic_decode_audio_sector\n",
	           unsigned(r.decode_addr));
	cdic_decode_audio_sector(machine, r.decode_addr & 0x3ffe, 1);
	// Swaps between the two audio slots: 0x2800 ^ 0x1a00 is 0x3200, and the same again returns to
	// 0x2800.
	r.decode_addr ^= 0x1a00;
	verboselog(machine, 0, "Updated cdic->decode_addr, new value is %04x\n", unsigned(r.decode_addr));
	verboselog(machine, 0, "Data is valid, setting up a new callback\n");
	r.audio_sample_period = sound_map_period(ram_byte(r, (r.decode_addr & 0x3ffe) + 11));
	timer_arm_once(r.audio_sample_timer, r.audio_sample_period, 0);
}

/* ----- the ADPCM sector decoder ----- */

namespace {

// Filters 5-15 do not exist: they predict nothing.
const int32_t adpcm_k0[16] = { 0, 60, 115, 98, 122 };
// Weights are in 64ths, so 60 stands for 0.9375. Both tables have 16 entries because the filter
// number is a full nibble taken from the data unchecked.
const int32_t adpcm_k1[16] = { 0, 0, -52, -55, -60 };

// One sample of a unit: v already scaled (x 4096 or x 256) before the range
// shift; the sum wraps to 16 bits.
inline int16_t adpcm_sample(int32_t v, uint8_t param, int32_t *history)
{
	const int f = param >> 4, range = param & 15;
	// Adding 32 before the shift by 6 rounds the prediction to the nearest unit. A nibble of 7
	// arrives as 28672; with range 4 and filter 0 it gives the sample 1792.
	const int32_t out = (v >> range) + ((history[0] * adpcm_k0[f] + history[1] * adpcm_k1[f] + 32) >> 6);
	const int16_t sample = int16_t(uint16_t(out));
	// The older sample moves down first, or the newest would overwrite it. What is kept is the
	// wrapped 16-bit value, so later predictions build on exactly what was played.
	history[1] = history[0];
	history[0] = sample;
	return sample;
}

// The nibble is put at the top of a signed byte so that the shift down extends its sign: 0x8f
// gives -8 for the high half and -1 for the low.
inline int32_t nibble(uint8_t byte, bool high) { return int32_t(int8_t(uint8_t((high ? byte : byte << 4)) & 0xf0)) >> 4; }

} // anonymous namespace

// Output is always left/right pairs, with mono samples written twice. The result is the length in
// units of 1008 frames, negative if the coding is unknown. xa_last holds two samples of history
// for left or mono and then two for right, and must be carried from sector to sector or the
// prediction breaks at each boundary.
int cdic_xa_decode(const uint8_t *image, int32_t *xa_last, int16_t *frames, int32_t *rate)
{
	const uint8_t coding = image[11];
	bool stereo = false, eight = false;
	int size = 4;
	*rate = 37800;
	// The top two bits of the coding do not affect the layout. The sizes follow from 18 groups of
	// 28-sample units: 4-bit mono has 8 units a group, so 18 * 8 * 28 = 4032 frames, or 4 * 1008.
	switch (coding & 0x3f)
	{
		case 0: break;
		case 1: stereo = true; size = 2; break;
		case 4: *rate = 18900; break;
		case 5: stereo = true; *rate = 18900; size = 2; break;
		case 16: eight = true; size = 2; break;
		case 17: stereo = true; eight = true; size = 1; break;
		default:
			// no such layout: the sector plays as silence for a sound-map period
			*rate = 18900;
			std::memset(frames, 0, sizeof(int16_t) * 2 * 2 * 1008);
			return -2;
	}

	int16_t *out = frames;
	for (int g = 0; g < 18; g++)
	{
		// A group is 128 bytes: 16 of header, with the unit parameters from byte 4, then 28 rows
		// of 4 bytes. Each row holds one sample of every unit.
		const uint8_t *group = image + 12 + 128 * g;
		const uint8_t *param = group + 4;
		const uint8_t *words = group + 16;
		if (!stereo && !eight)
			for (int u = 0; u < 8; u++)
				for (int i = 0; i < 28; i++)
				{
					// Two units share a byte column, the even one in the low nibble: unit 5 is the
					// high nibble of byte 2. A unit's 28 samples are finished before the next unit
					// starts, because all units share one history.
					const int16_t v = adpcm_sample(nibble(words[4 * i + (u >> 1)], u & 1) * 4096, param[u], &xa_last[0]);
					*out++ = v;
					*out++ = v;
				}
		else if (!eight)
			for (int p = 0; p < 4; p++)
				for (int i = 0; i < 28; i++)
				{
					// The low nibble is left and the high nibble right, each with its own
					// parameter and history.
					const uint8_t b = words[4 * i + p];
					*out++ = adpcm_sample(nibble(b, false) * 4096, param[2 * p], &xa_last[0]);
					*out++ = adpcm_sample(nibble(b, true) * 4096, param[2 * p + 1], &xa_last[2]);
				}
		else if (!stereo)
			for (int u = 0; u < 4; u++)
				for (int i = 0; i < 28; i++)
				{
					const int16_t v = adpcm_sample(int32_t(int8_t(words[4 * i + u])) * 256, param[u], &xa_last[0]);
					*out++ = v;
					*out++ = v;
				}
		else
			for (int p = 0; p < 2; p++)
				for (int i = 0; i < 28; i++)
				{
					*out++ = adpcm_sample(int32_t(int8_t(words[4 * i + 2 * p])) * 256, param[2 * p], &xa_last[0]);
					*out++ = adpcm_sample(int32_t(int8_t(words[4 * i + 2 * p + 1])) * 256, param[2 * p + 1], &xa_last[2]);
				}
	}
	return size;
}

void cdic_decode_audio_sector(running_machine *machine, uint32_t offset, int mode)
{
	cdic_regs &r = regs_of(machine);
	if (r.ram == nullptr)
		return;
	uint8_t image[SLOT_BYTES];
	// Going through ram_byte() lets a slot that runs past the end of RAM wrap.
	for (uint32_t k = 0; k < SLOT_BYTES; k++)
		image[k] = ram_byte(r, offset + k);
	// Only the sound map, mode 1, treats 0xff as an end mark. In a disc sector it is just an
	// unknown coding and plays as silence.
	if (mode == 1 && image[11] == 0xff)
		return;
	verboselog(machine, 0, "cdic_decode_audio_sector, got header type %02x\n", unsigned(image[11]));

	// Must have room for at least 4032 frames, the 4-bit mono case.
	int16_t frames[CDIC_XA_MAX_FRAMES * 2];
	int32_t rate = 0;
	int size = cdic_xa_decode(image, r.xa_last, frames, &rate);
	if (size < 0)
	{
		logerror_once(r.said, LOG_UNHANDLED_XA, "play_xa: unhandled xa mode %08x\n", unsigned(image[11]));
		size = -size;
	}
	r.audio_sample_freq = rate;
	r.audio_sample_size = size;

	// Tested only after decoding, so the history and the stored rate advance even without DACs.
	running_device **dacs = cdic_dacs(machine);
	if (dacs == nullptr)
		return;
	dmadac_set_frequency(dacs, 2, rate);
	dmadac_enable(dacs, 2, 1);
	// The samples are interleaved: channels lie 1 apart and frames 2 apart.
	dmadac_transfer(dacs, 2, 1, 2, size * 1008, frames);
}

void cdic_reset(cdic_regs *regs)
{
	regs->command = 0;
	regs->time = 0;
	regs->file = 0;
	// All ones enables every channel until the program narrows the masks.
	regs->channel = 0xffffffff;
	regs->audio_channel = 0xffff;
	regs->audio_buffer = 0;
	regs->x_buffer = 0;
	regs->dma_control = 0;
	regs->z_buffer = 0;
	regs->interrupt_vector = 0;
	regs->data_buffer = 0;
	regs->audio_sample_freq = 0;
	regs->audio_sample_size = 0;
	regs->decode_addr = 0;
	regs->decode_delay = 0;
	regs->audio_sample_period = attotime_zero;
	// A timer may still be null here, so reset can run before the timers are created.
	if (regs->interrupt_timer != nullptr)
		timer_disarm(regs->interrupt_timer);
	if (regs->audio_sample_timer != nullptr)
		timer_disarm(regs->audio_sample_timer);
}

// Expects variables named machine and regs where it is used.
#define CDIC_SAVE(field) CDI_SAVE_FIELD(machine, "cdic->", regs, field)

void cdic_register_globals(running_machine *machine, cdic_regs *regs)
{
	CDIC_SAVE(command);
	CDIC_SAVE(time);
	CDIC_SAVE(file);
	CDIC_SAVE(channel);
	CDIC_SAVE(audio_channel);
	CDIC_SAVE(audio_buffer);
	CDIC_SAVE(x_buffer);
	CDIC_SAVE(dma_control);
	CDIC_SAVE(z_buffer);
	CDIC_SAVE(interrupt_vector);
	CDIC_SAVE(data_buffer);
	CDIC_SAVE(audio_sample_freq);
	CDIC_SAVE(audio_sample_size);
	// the decoder's history and the sound map's place, so that a load
	// plays on the samples it saved
	CDIC_SAVE(decode_addr);
	CDIC_SAVE(decode_delay);
	CDIC_SAVE(audio_sample_period.seconds);
	CDIC_SAVE(audio_sample_period.attoseconds);
	// An array, so it is saved by element size and count: two history samples for each of two
	// channels.
	cdi_save_item(machine, "cdic->xa_last", regs->xa_last, sizeof(regs->xa_last[0]), 4);
}
