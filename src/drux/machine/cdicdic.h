// cdicdic.h - the CD-i's CDIC disc interface: its register block, its 15 KB
// buffer RAM at 0x300000-0x303BFF and the registers at 0x303C00-0x303FFF.
//
//   0x303C00 command     0x303C02/04 time (BCD mm:ss:ff in bits 8-31)
//   0x303C06 file        0x303C08/0A channel mask    0x303C0C audio channel
//   0x303FF4 audio buffer (bit 15: sound map played)
//   0x303FF6 X-buffer (bit 15: sector delivered)
//   0x303FF8 DMA control (a write copies)  0x303FFA Z-buffer (sound map)
//   0x303FFC interrupt vector             0x303FFE data buffer (bit 15 runs)
//
// Sector slots in the RAM: 0x0000, 0x0A00, 0x2800, 0x3200 (data_buffer bits
// 0 and 2). The interrupt is input 4, vector 128.
#pragma once

#include "emu/logonce.h"
#include "emu/attotime.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

struct running_machine;
struct cdrom_file;

constexpr uint32_t CDIC_RAM_BYTES = 0x3C00;

struct cdic_regs
{
	uint16_t command;
	uint32_t time;
	uint16_t file;
	uint32_t channel;
	uint16_t audio_channel;
	uint16_t audio_buffer;
	uint16_t x_buffer;
	uint16_t dma_control;
	uint16_t z_buffer;
	uint16_t interrupt_vector;
	uint16_t data_buffer;

	emu_timer *interrupt_timer;       // "cdic_trigger_readback_int"
	cdrom_file *cd;                   // null without a disc
	emu_timer *audio_sample_timer;    // "audio_sample_trigger"
	int32_t audio_sample_freq;
	int32_t audio_sample_size;

	uint16_t decode_addr;             // 0xFFFF: stop at the next period
	uint8_t decode_delay;             // 1: the next period raises nothing
	attotime audio_sample_period;
	int32_t xa_last[4];               // ADPCM history: left s1, s2, right s1, s2

	uint16_t *ram;                    // CDIC_RAM_BYTES of big-endian words
	log_once said;                    // the causes logged
};

uint16_t cdic_r(address_space *space, offs_t offset, uint16_t mem_mask);
void cdic_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t cdic_ram_r(address_space *space, offs_t offset, uint16_t mem_mask);
void cdic_ram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// Decodes the ADPCM sector image at a RAM offset (wrapping at the RAM's
// end) to the DAC pair: mode 0 from the sector stream, 1 from a sound map.
void cdic_decode_audio_sector(running_machine *machine, uint32_t offset, int mode);

// Decodes one 2340-byte sector image (coding at byte 11, groups from byte
// 12) with the history left s1, s2, right s1, s2 into interleaved stereo
// frames (mono doubled). Returns the frames in units of 1008; a coding with
// no layout gives its negative and silence.
constexpr int CDIC_XA_MAX_FRAMES = 4 * 1008;
int cdic_xa_decode(const uint8_t *image, int32_t *xa_last, int16_t *frames, int32_t *rate);

void cdic_trigger_readback_int(running_machine *machine, void *ptr, int32_t param);
void audio_sample_trigger(running_machine *machine, void *ptr, int32_t param);

// Reset clears the registers (channel masks all ones) and keeps the ADPCM
// history; the save items go under "globals" as "cdic->" and the field name.
void cdic_reset(cdic_regs *regs);
void cdic_register_globals(running_machine *machine, cdic_regs *regs);
