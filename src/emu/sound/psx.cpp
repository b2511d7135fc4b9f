// psx.cpp - the PlayStation SPU.
#include "emu/sound/psx.h"

#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Plays 24 ADPCM voices out of a 512 KB sound RAM and mixes them to stereo. Programs fill that RAM
// through the data port in psx_spu_w or by DMA, both moving the same transfer address,
// m_n_spuoffset. Key-on points a voice at its first block and marks its buffer as used up;
// psx_spu_update then steps through the buffer at the voice's pitch and calls fetch_block whenever
// another 28 samples are needed. The DMA handlers are handed to the driver on the first register
// write, not at start.
constexpr int VOICES = 24;
constexpr uint32_t RAM_WORDS = 0x40000;
// Works as a wrap only because RAM_WORDS is a power of two.
constexpr uint32_t RAM_MASK = RAM_WORDS - 1;
constexpr int BLOCK_SAMPLES = 28;
// Play positions have 12 fraction bits, so a block ends at 28 * 4096 = 114688.
constexpr uint32_t BLOCK_END = BLOCK_SAMPLES << 12;

// (c0, c1) by filter index; indexes 8-15 use (0, 0)
// clang-format off
const int filter_coefficients[16][2] = {
	{ 0, 0 }, { 60, 0 }, { 115, -52 }, { 98, -55 }, { 122, -60 }, { 0, 0 }, { 0, 0 }, { 0, 0 },
	{ 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } };

struct psx_spu_state
{
	uint16_t m_n_mainvolumeleft;
	uint16_t m_n_mainvolumeright;
	uint16_t m_n_reverberationdepthleft;
	uint16_t m_n_reverberationdepthright;
	uint32_t m_n_voiceon;
	uint32_t m_n_voiceoff;
	uint32_t m_n_modulationmode;
	uint32_t m_n_noisemode;
	uint32_t m_n_reverbmode;
	uint32_t m_n_channelonoff;
	uint16_t m_n_reverbworkareastart;
	uint16_t m_n_irqaddress;
	// Transfer address as a word index into m_p_n_spuram; the register holds it divided by 4.
	uint32_t m_n_spuoffset;
	uint16_t m_n_spudata;
	uint16_t m_n_spucontrol;
	uint32_t m_n_spustatus;
	uint16_t m_n_cdvolumeleft;
	uint16_t m_n_cdvolumeright;
	uint16_t m_n_externalvolumeleft;
	uint16_t m_n_externalvolumeright;
	uint16_t m_p_n_volumeleft[VOICES];
	uint16_t m_p_n_volumeright[VOICES];
	uint16_t m_p_n_pitch[VOICES];
	uint16_t m_p_n_address[VOICES];
	// Key-on sets 0 and key-off sets 4, which mutes the voice in psx_spu_update.
	uint16_t m_p_n_envelopestate[VOICES];
	uint16_t m_p_n_attackdecaysustain[VOICES];
	uint16_t m_p_n_sustainrelease[VOICES];
	uint16_t m_p_n_adsrvolume[VOICES];
	uint16_t m_p_n_repeataddress[VOICES];
	uint32_t m_p_n_effect[16];
	uint16_t m_p_n_spuram[RAM_WORDS];
	// Word index of the block that will be decoded next, not of the one being played.
	uint32_t m_p_n_blockaddress[VOICES];
	// Position in the decoded block with 12 fraction bits; a value of BLOCK_END or more asks for
	// the next block.
	uint32_t m_p_n_blockoffset[VOICES];
	// 1 while there are more blocks to decode, 0 once an end block without repeat has been
	// decoded.
	uint32_t m_p_n_blockstatus[VOICES];
	int16_t  m_p_n_blockbuffer[VOICES * BLOCK_SAMPLES];
	// The last two decoded samples, carried from block to block because the prediction depends on
	// them.
	int16_t  m_p_n_s1[VOICES];
	int16_t  m_p_n_s2[VOICES];
	// Word index of the latest block whose header carried the loop-start flag.
	uint32_t m_n_loop[VOICES];

	const psx_spu_interface *intf;
	running_device *         device;
	uint32_t *               psxram;
	uint32_t                 psxram_words;   // DMA stays below
	sound_stream *           stream;
	int                      dma_installed;
};
// clang-format on

uint32_t delay_register;

psx_spu_state *get_safe_token(running_device *device)
{
	return static_cast<psx_spu_state *>(device->token);
}

void spu_log(running_machine *machine, const char *format, ...) __attribute__((format(printf, 2, 3)));
void spu_log(running_machine *machine, const char *format, ...)
{
	char text[256];
	va_list args;
	va_start(args, format);
	// Text beyond the 256-byte buffer is cut off, not written past it.
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	logerror("%s: %s", describe_executing_cpu(machine), text);
}

int effective_volume(uint16_t v)
{
	// The result is scaled so that 16384 is full volume. 0x2000 gives 8192, 0x4100 gives -256, and
	// with the top bit set only the low seven bits count, so 0x8040 gives 64 << 7 = 8192.
	if (v & 0x8000)
		return (v & 0x7f) << 7;
	if (v & 0x4000)
		return -(v & 0x3fff);
	return v;
}

// Decodes the voice's next block into its buffer; false when the voice has
// ended.
bool fetch_block(psx_spu_state *chip, int v)
{
	if (chip->m_p_n_blockstatus[v] == 0)
		return false;
	uint32_t address = chip->m_p_n_blockaddress[v] & RAM_MASK;
	// The register counts in units of 8 bytes, which is 4 words here. The interrupt is raised when
	// that word lies within the 8 words of the block about to be decoded.
	const uint32_t irq = uint32_t(chip->m_n_irqaddress) * 4;
	if ((chip->m_n_spucontrol & 0x40) && irq >= address && irq <= address + 7 && chip->intf != nullptr &&
	    chip->intf->irq_set != nullptr)
		(*chip->intf->irq_set)(chip->device, 0x200);

	// The first word of a block holds the shift in bits 0-3, the filter index in bits 4-7 and the
	// flags in the high byte.
	const uint16_t header = chip->m_p_n_spuram[address];
	const int shift = header & 15;
	const int *c = filter_coefficients[(header >> 4) & 15];
	const int flags = header >> 8;
	// Recorded before the address moves past the header, so that a loop returns to the start of
	// this block.
	if (flags & 4)
		chip->m_n_loop[v] = address;
	address = (address + 1) & RAM_MASK;

	int s1 = chip->m_p_n_s1[v], s2 = chip->m_p_n_s2[v];
	int16_t *out = &chip->m_p_n_blockbuffer[v * BLOCK_SAMPLES];
	for (int w = 0; w < 7; w++)
	{
		uint16_t word = chip->m_p_n_spuram[address];
		address = (address + 1) & RAM_MASK;
		// The lowest four bits hold the earliest sample; seven words of four make the 28 samples.
		for (int n = 0; n < 4; n++, word >>= 4)
		{
			// The nibble goes to the top of a 16-bit value to get its sign, then is scaled down:
			// 0xf with shift 4 is -4096 >> 4 = -256.
			const int t = int16_t(uint16_t((word & 15) << 12)) >> shift;
			// Coefficients are in 64ths. Filter 1 with a previous sample of 1000 adds 60 * 1000 >>
			// 6 = 937 to the new difference.
			const int16_t sample = int16_t(((c[0] * s1) >> 6) + ((c[1] * s2) >> 6) + t);
			*out++ = sample;
			s2 = s1;
			s1 = sample;
		}
	}
	chip->m_p_n_s1[v] = int16_t(s1);
	chip->m_p_n_s2[v] = int16_t(s2);

	// end with repeat jumps to the loop address; end alone ends the voice
	if (flags & 1)
	{
		// When the voice ends here the block just decoded is still played; the status of 0 makes
		// the next call return false.
		if ((flags & 3) == 3)
			address = chip->m_n_loop[v] & RAM_MASK;
		else
			chip->m_p_n_blockstatus[v] = 0;
	}
	chip->m_p_n_blockaddress[v] = address;
	// Keeps the overshoot past the block's end, so the pitch stays even across blocks: 114688 +
	// 2000 becomes 2000, and the exact BLOCK_END set by key-on becomes 0.
	chip->m_p_n_blockoffset[v] %= BLOCK_END;
	return true;
}

void psx_spu_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	psx_spu_state *chip = static_cast<psx_spu_state *>(param);
	stream_sample_t *left = outputs[0], *right = outputs[1];
	// The voices add to what is already in the buffers, so these must start at zero.
	std::memset(left, 0, size_t(samples) * sizeof(*left));
	std::memset(right, 0, size_t(samples) * sizeof(*right));
	for (int v = 0; v < VOICES; v++)
	{
		int vl = effective_volume(chip->m_p_n_volumeleft[v]);
		int vr = effective_volume(chip->m_p_n_volumeright[v]);
		// A released voice is silent but still advances through its blocks, so it goes on reaching
		// loop and end flags and the interrupt address.
		if (chip->m_p_n_envelopestate[v] == 4)
			vl = vr = 0;
		for (int j = 0; j < samples; j++)
		{
			// Once a voice has ended its position stays at or past BLOCK_END, so it adds nothing
			// until the next key-on.
			if (chip->m_p_n_blockoffset[v] >= BLOCK_END && !fetch_block(chip, v))
				break;
			const int d = chip->m_p_n_blockbuffer[v * BLOCK_SAMPLES + ((chip->m_p_n_blockoffset[v] >> 12) % BLOCK_SAMPLES)];
			// A pitch of 0x1000 plays one decoded sample per output sample, and 0x800 plays each
			// one twice.
			chip->m_p_n_blockoffset[v] += chip->m_p_n_pitch[v];
			// A volume of 8192 halves the sample: 8192 * 1000 / 16384 = 500. The sum is limited
			// after each voice, so it stays within 16 bits throughout.
			left[j] = std::clamp(left[j] + (vl * d) / 16384, -32768, 32767);
			right[j] = std::clamp(right[j] + (vr * d) / 16384, -32768, 32767);
		}
	}
}

void install_dma(psx_spu_state *chip)
{
	// Set even when there is no configuration, so the attempt is made only once.
	chip->dma_installed = 1;
	if (chip->intf == nullptr)
		return;
	if (chip->intf->install_read_handler != nullptr)
		(*chip->intf->install_read_handler)(4, spu_read);
	if (chip->intf->install_write_handler != nullptr)
		(*chip->intf->install_write_handler)(4, spu_write);
}

uint16_t *pair_half(psx_spu_state *chip, offs_t offset, bool high)
{
	// Each voice takes four 32-bit registers, so offset 5 is voice 1 with pitch in the low half
	// and start address in the high half. The value is meaningful only below offset 96.
	const int v = int(offset / 4);
	if (offset < 96)
		switch (offset & 3)
		{
			case 0: return high ? &chip->m_p_n_volumeright[v] : &chip->m_p_n_volumeleft[v];
			case 1: return high ? &chip->m_p_n_address[v] : &chip->m_p_n_pitch[v];
			case 2: return high ? &chip->m_p_n_sustainrelease[v] : &chip->m_p_n_attackdecaysustain[v];
			default: return high ? &chip->m_p_n_repeataddress[v] : &chip->m_p_n_adsrvolume[v];
		}
	switch (offset)
	{
		case 96: return high ? &chip->m_n_mainvolumeright : &chip->m_n_mainvolumeleft;
		case 97: return high ? &chip->m_n_reverberationdepthright : &chip->m_n_reverberationdepthleft;
		// A null result marks a half that is not plain storage; psx_spu_w itself handles the
		// transfer address (105 high) and the data port (106 low).
		case 104: return high ? &chip->m_n_reverbworkareastart : nullptr;
		case 105: return high ? nullptr : &chip->m_n_irqaddress;
		case 106: return high ? &chip->m_n_spucontrol : nullptr;
		case 108: return high ? &chip->m_n_cdvolumeright : &chip->m_n_cdvolumeleft;
		case 109: return high ? &chip->m_n_externalvolumeright : &chip->m_n_externalvolumeleft;
	}
	return nullptr;
}

uint32_t *register32(psx_spu_state *chip, offs_t offset)
{
	switch (offset)
	{
		case 100: return &chip->m_n_modulationmode;
		case 101: return &chip->m_n_noisemode;
		case 102: return &chip->m_n_reverbmode;
		case 103: return &chip->m_n_channelonoff;
		case 107: return &chip->m_n_spustatus;
	}
	// Offsets 98 and 99 are absent because psx_spu_w takes key-on and key-off before it asks here.
	return offset >= 112 && offset < 128 ? &chip->m_p_n_effect[offset - 112] : nullptr;
}

void psx_spu_start(running_device *device)
{
	psx_spu_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	chip->intf = static_cast<const psx_spu_interface *>(device->baseconfig->static_config);
	chip->device = device;
	// The configuration points to the driver's own pointer, which is read once here, so main RAM
	// must be in place before the device starts.
	chip->psxram = (chip->intf != nullptr && chip->intf->p_psxram != nullptr) ? *chip->intf->p_psxram : nullptr;
	// Bytes become 32-bit words. Without a size the limit is 0, and a DMA stops at its first word.
	chip->psxram_words =
		(chip->intf != nullptr && chip->intf->p_psxram_size != nullptr) ? *chip->intf->p_psxram_size / 4 : 0;
	chip->dma_installed = 0;

	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto save = [&](const char *item, void *field, uint32_t size, uint32_t count) {
		state_register_entry(machine, name, tag, 0, item, field, size, count, __FILE__, __LINE__);
	};
// The element size comes from the field itself, but the count is given by hand and must match the
// array.
#define SPU_SAVE(field, count) save("chip->" #field, chip->field, sizeof(chip->field[0]), count)
#define SPU_SAVE1(field) save("chip->" #field, &chip->field, sizeof(chip->field), 1)
	SPU_SAVE1(m_n_mainvolumeleft);
	SPU_SAVE1(m_n_mainvolumeright);
	SPU_SAVE1(m_n_reverberationdepthleft);
	SPU_SAVE1(m_n_reverberationdepthright);
	SPU_SAVE1(m_n_voiceon);
	SPU_SAVE1(m_n_voiceoff);
	SPU_SAVE1(m_n_modulationmode);
	SPU_SAVE1(m_n_noisemode);
	SPU_SAVE1(m_n_reverbmode);
	SPU_SAVE1(m_n_channelonoff);
	SPU_SAVE1(m_n_reverbworkareastart);
	SPU_SAVE1(m_n_irqaddress);
	SPU_SAVE1(m_n_spuoffset);
	SPU_SAVE1(m_n_spudata);
	SPU_SAVE1(m_n_spucontrol);
	SPU_SAVE1(m_n_spustatus);
	SPU_SAVE1(m_n_cdvolumeleft);
	SPU_SAVE1(m_n_cdvolumeright);
	SPU_SAVE1(m_n_externalvolumeleft);
	SPU_SAVE1(m_n_externalvolumeright);
	SPU_SAVE(m_p_n_volumeleft, VOICES);
	SPU_SAVE(m_p_n_volumeright, VOICES);
	SPU_SAVE(m_p_n_pitch, VOICES);
	SPU_SAVE(m_p_n_address, VOICES);
	SPU_SAVE(m_p_n_envelopestate, VOICES);
	SPU_SAVE(m_p_n_attackdecaysustain, VOICES);
	SPU_SAVE(m_p_n_sustainrelease, VOICES);
	SPU_SAVE(m_p_n_adsrvolume, VOICES);
	SPU_SAVE(m_p_n_repeataddress, VOICES);
	SPU_SAVE(m_p_n_effect, 16);
	SPU_SAVE(m_p_n_spuram, RAM_WORDS);
	SPU_SAVE(m_p_n_blockaddress, VOICES);
	SPU_SAVE(m_p_n_blockoffset, VOICES);
	SPU_SAVE(m_p_n_blockstatus, VOICES);
	SPU_SAVE(m_p_n_blockbuffer, VOICES * BLOCK_SAMPLES);
	SPU_SAVE(m_p_n_s1, VOICES);
	SPU_SAVE(m_p_n_s2, VOICES);
	SPU_SAVE(m_n_loop, VOICES);
#undef SPU_SAVE
#undef SPU_SAVE1

	chip->stream = stream_create(device, 0, 2, 44100, chip, psx_spu_update);
}

// Moves size words between main RAM and the sound RAM at the transfer
// address; to_spu picks the direction. A transfer ends at the end of the
// main RAM that the configuration gives.
void dma(running_machine *machine, uint32_t address, int32_t size, bool to_spu)
{
	// The DMA handlers get a machine but no device, so the chip is looked up by its two possible
	// tags. The type test below ensures that the token really is a psx_spu_state before it is used
	// as one.
	running_device *device = machine_find_device(machine, "psxspu");
	if (device == nullptr)
		device = machine_find_device(machine, "spu");
	if (device == nullptr || sound_get_type(device->baseconfig) != psx_spu_get_info)
		return;
	psx_spu_state *chip = get_safe_token(device);
	if (chip->psxram == nullptr)
		return;
	for (int32_t i = 0; i < size; i++)
	{
		const uint32_t index = address / 4 + uint32_t(i);
		// Tested for each word, so the part of a transfer that lies inside main RAM still takes
		// place.
		if (index >= chip->psxram_words)
		{
			spu_log(machine, "DMA of %d words at %08x ends at the end of main RAM\n", size, address);
			return;
		}
		// One main RAM word covers two sound RAM words, the low half first. Both indexes wrap at
		// the end of the sound RAM.
		const uint32_t at = chip->m_n_spuoffset & RAM_MASK;
		const uint32_t next = (at + 1) & RAM_MASK;
		uint32_t &word = chip->psxram[index];
		if (to_spu)
		{
			chip->m_p_n_spuram[at] = uint16_t(word);
			chip->m_p_n_spuram[next] = uint16_t(word >> 16);
		}
		else
			word = uint32_t(chip->m_p_n_spuram[at]) | uint32_t(chip->m_p_n_spuram[next]) << 16;
		// Advanced in the chip's own state, so a later transfer or data port write continues where
		// this one stopped.
		chip->m_n_spuoffset = (at + 2) & RAM_MASK;
	}
}

} // anonymous namespace

void psx_spu_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	psx_spu_state *chip = get_safe_token(device);
	if (!chip->dma_installed)
		install_dma(chip);

	if (offset == 98 || offset == 99)
	{
		// Only the bits covered by the mask count, so a 16-bit write to one half does not touch
		// the voices of the other.
		const uint32_t bits = data & mem_mask;
		if (offset == 98)
			chip->m_n_voiceon = bits;
		else
			chip->m_n_voiceoff = bits;
		for (int v = 0; v < VOICES; v++)
		{
			if (!(bits & (1u << v)))
				continue;
			if (offset == 98)
			{
				// Marks the buffer as used up, so the next output sample decodes the first block
				// of the new sound.
				chip->m_p_n_blockoffset[v] = BLOCK_END;
				chip->m_p_n_blockaddress[v] = (uint32_t(chip->m_p_n_address[v]) * 4) & RAM_MASK;
				// A new sound must not be predicted from the samples of the old one.
				chip->m_p_n_s1[v] = chip->m_p_n_s2[v] = 0;
				chip->m_p_n_blockstatus[v] = 1;
				chip->m_p_n_envelopestate[v] = 0;
			}
			else if (chip->m_p_n_envelopestate[v] <= 3)
				chip->m_p_n_envelopestate[v] = 4;
		}
		return;
	}
	if (uint32_t *reg = register32(chip, offset))
	{
		*reg = (*reg & ~mem_mask) | (data & mem_mask);
		// Bits 16 to 26 of the status register are not kept from the write.
		if (offset == 107)
			*reg &= 0xf800ffff;
		return;
	}

	// Stays true for a high-half write below offset 110; a low half without a register clears it,
	// and the access is then logged.
	bool known = offset < 110;
	if (mem_mask & 0x0000ffff)
	{
		if (uint16_t *low = pair_half(chip, offset, false))
			*low = uint16_t(data);
		else if (offset == 106)
		{
			chip->m_n_spudata = uint16_t(data);
			chip->m_p_n_spuram[chip->m_n_spuoffset & RAM_MASK] = uint16_t(data);
			// Each data port write stores one word and steps the address, so a program can send a
			// run of words to the same register.
			chip->m_n_spuoffset = (chip->m_n_spuoffset + 1) & RAM_MASK;
		}
		else
			known = false;
	}
	if (mem_mask & 0xffff0000)
	{
		if (uint16_t *high = pair_half(chip, offset, true))
			*high = uint16_t(data >> 16);
		else if (offset == 105)
			chip->m_n_spuoffset = (data >> 16) * 4;
	}
	if (!known)
		spu_log(device->machine, "psx_spu_w( %08x, %08x, %08x ) %08x\n", offset, mem_mask, data, 0xc00 + offset * 4);
}

uint32_t psx_spu_r(running_device *device, offs_t offset, uint32_t mem_mask)
{
	// Values come back as full 32-bit words; the mask is used only in the log text.
	psx_spu_state *chip = get_safe_token(device);
	if (offset < 96)
	{
		const int v = int(offset / 4);
		switch (offset & 3)
		{
			case 2: return uint32_t(chip->m_p_n_sustainrelease[v]) << 16 | chip->m_p_n_attackdecaysustain[v];
			case 3: return uint32_t(chip->m_p_n_repeataddress[v]) << 16 | chip->m_p_n_adsrvolume[v];
		}
		spu_log(device->machine, "psx_spu_r( %08x, %08x ) channel %d reg %d\n", offset, mem_mask, v, int(offset & 3));
		return 0;
	}
	switch (offset)
	{
		case 98: return chip->m_n_voiceon;
		case 99: return chip->m_n_voiceoff;
		// The result can be dereferenced without a test because register32 has an entry for each
		// of these offsets.
		case 100: case 101: case 102: case 107: return *register32(chip, offset);
		// Reverses the scaling done on writing, so the address reads back in units of 4 words and
		// reflects how far transfers have moved it.
		case 105: return (chip->m_n_spuoffset / 4) << 16 | chip->m_n_irqaddress;
		case 106: return uint32_t(chip->m_n_spucontrol) << 16 | chip->m_n_spudata;
	}
	spu_log(device->machine, "psx_spu_r( %08x, %08x ) %08x\n", offset, mem_mask, 0xc00 + offset * 4);
	return 0;
}

uint32_t psx_spu_delay_r(running_device *, offs_t, uint32_t)
{
	return delay_register;
}

void psx_spu_delay_w(running_device *, offs_t, uint32_t data, uint32_t mem_mask)
{
	// Bits outside the mask keep their old value, so partial writes combine. The register is
	// file-wide and not tied to any device.
	delay_register = (delay_register & ~mem_mask) | (data & mem_mask);
}

void spu_write(running_machine *machine, uint32_t address, int32_t size)
{
	// Seen from the sound chip: a write takes data from main RAM into the sound RAM, and spu_read
	// goes the other way.
	dma(machine, address, size, true);
}

void spu_read(running_machine *machine, uint32_t address, int32_t size)
{
	dma(machine, address, size, false);
}

void psx_spu_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// Gives the size of the whole state, sound RAM included, because get_safe_token treats the
		// device's token as one psx_spu_state.
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(psx_spu_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(psx_spu_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "SPU"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Sony custom"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/psx.cpp"); break;
	}
}
