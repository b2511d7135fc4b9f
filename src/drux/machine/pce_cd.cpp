// pce_cd.cpp - the PC Engine's CD-ROM interface: the register page at
// 1FF800, the SCSI-like bus to the drive (modelled here: bus phases, seven
// commands, mode-1 sectors at one per 1/75 s, answers from the table of
// contents), 2 KB of backup RAM behind a lock, 64 KB of ADPCM RAM fed by
// DMA from the data stream, CD audio control and IRQ2.
//
//   reg  read                                   write
//   0    BSY REQ MSG C/D I/O, bits 2-0 stored   select the drive
//   1    bus data                               bus data
//   2    stored                                 bit 7 ACK, bits 5-6 IRQ enables
//   3    locks the backup RAM; bits 1-3, 5, 6   bit 5 transfer done, 6 data ready
//        (bit 1 toggles on every read)
//   4    stored                                 bit 1 RST
//   5-7  stored, bit 7 = unlocked               7: bit 7 unlocks the backup RAM
//   8    bus data, ACKed in the data-in phase   ADPCM address low
//   9    stored                                 ADPCM address high
//   11   stored                                 bit 1 ADPCM DMA on
//   13   stored                                 bit 7 ADPCM reset; bits 0-1 = 3
//                                               load the write pointer
//
// Offsets C1/C6 read AAh and C2/C5 55h with a system card 3; every other
// offset above 15 reads FFh.
#include "drux/machine/pce.h"

#include "drux/devices/chd_cd.h"
#include "emu/cpu/h6280/h6280.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"
#include "emu/sound/cdda.h"
#include "emu/sound/msm5205.h"
#include "emu/timer.h"
#include "lib/util/cdrom.h"
#include "lib/util/dynstr.h"

#include <cstring>

namespace {

// Must stay a power of two: pce_cd_bram_w wraps its offset with BRAM_BYTES - 1.
constexpr uint32_t BRAM_BYTES = 0x800;
constexpr uint32_t COMMAND_BYTES = 0x100;
constexpr uint32_t DATA_BYTES = 0x2000;
constexpr uint32_t SECTOR_BYTES = 2048;

// The flags sit at the same bits in register 3 (pending) and register 2 (enabled), so an AND of
// the two registers gives the interrupt line.
enum : uint8_t
{
	IRQ_TRANSFER_DONE = 0x20,
	IRQ_DATA_READY = 0x40
};

enum : uint8_t
{
	STATUS_OK = 0,
	STATUS_CHECK_CONDITION = 1
};

enum : uint8_t
{
	CDDA_STOPPED = 0,
	CDDA_PLAYING = 1,
	CDDA_PAUSED = 2
};

// The interface's state. Command bytes gather in command_buffer, answers and sectors wait in
// data_buffer, and pce_cd_bus_step moves one byte at a time through regs[1] under the REQ and ACK
// lines. The timers supply sectors, take bytes for ADPCM and release ACK.
struct pce_cd_t
{
	uint8_t regs[16];
	uint8_t *bram;               // 2 KB, then 2 KB of FFh shown while locked
	uint8_t *adpcm_ram;
	int bram_locked;
	int adpcm_write_ptr;
	// Lines are zero or non-zero, not 0 or 1: ACK holds 80h and RST 02h when set from a register
	// write.
	int scsi_BSY, scsi_SEL, scsi_CD, scsi_IO, scsi_MSG, scsi_REQ, scsi_ACK, scsi_ATN, scsi_RST, scsi_last_RST;
	// Stays set from selection until the bus is freed, so each of those two steps runs once.
	int selected;
	uint8_t *command_buffer;
	int command_buffer_index;
	int status_sent, message_after_status, message_sent;
	uint8_t *data_buffer;
	// Index equal to size means the buffer is empty; only then does the data timer load a sector.
	int data_buffer_size, data_buffer_index;
	int data_transferred;        // the buffered data is the command's last
	uint8_t data_status;         // the status that follows it
	// end_frame is exclusive: the first frame that is not read or played.
	int current_frame, end_frame, last_frame;
	uint8_t cdda_status, cdda_play_mode;
	cdrom_file *cd;
	// Null without a disc, as is cd; commands that use it run only after handle_command has
	// checked cd.
	const cdrom_toc *toc;
	emu_timer *data_timer, *adpcm_dma_timer, *ack_timer;
	running_machine *machine;
	running_device *cdda, *msm5205;
	int irq_line;
};

pce_cd_t pce_cd;

const attotime data_period = attotime_make(0, 13333333333333333LL);   // one sector: 1/75 s
const attotime adpcm_dma_period = attotime_make(0, 6510416666666LL);  // 153,600 Hz

offs_t cpu_pc(running_machine *machine)
{
	return offs_t(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC));
}

void pce_cd_bus_step(running_machine *machine);

void pce_cd_irq_update(uint8_t source, int state)
{
	// Any other source, such as 0, changes no flag and only recomputes the line.
	if (source == IRQ_TRANSFER_DONE || source == IRQ_DATA_READY)
	{
		if (state)
			pce_cd.regs[3] |= source;
		else
			pce_cd.regs[3] &= uint8_t(~source);
	}
	const int line = (pce_cd.regs[3] & pce_cd.regs[2] & 0x60) != 0;
	// The CPU is told only when the level changes; irq_line remembers the last level sent.
	if (line != pce_cd.irq_line)
	{
		pce_cd.irq_line = line;
		cpu_queue_input_line(pce_cd.machine->firstcpu, H6280_IRQ2_LINE, line ? ASSERT_LINE : CLEAR_LINE);
	}
}

void pce_cd_reply_status_byte(uint8_t status)
{
	logerror("Setting CD in reply_status_byte\n");
	// IO and CD high with MSG low is the status phase. REQ offers the byte at once, and
	// message_after_status makes the bus step go on to the message and then free the bus.
	pce_cd.scsi_REQ = 1;
	pce_cd.scsi_IO = 1;
	pce_cd.scsi_CD = 1;
	pce_cd.scsi_MSG = 0;
	pce_cd.message_after_status = 1;
	pce_cd.message_sent = 0;
	pce_cd.status_sent = 0;
	// Any failure is sent as 1, success as 0.
	pce_cd.regs[1] = status ? 1 : 0;
}

// The command's answer in the data buffer; the bus offers it next.
void data_answer(int size)
{
	pce_cd.data_buffer_size = size;
	pce_cd.data_buffer_index = 0;
	// Marks this answer as the whole of the data, so data_status follows its last byte. REQ is not
	// raised here; the next bus step sees the data-in phase and offers the first byte.
	pce_cd.data_transferred = 1;
	pce_cd.data_status = STATUS_OK;
	pce_cd.scsi_IO = 1;
	pce_cd.scsi_CD = 0;
}

uint32_t track_count() { return pce_cd.toc->numtrks; }

// The audio position of bytes 2-5 by the mode in byte 9; false for a
// track that is not on the disc.
bool audio_position(const uint8_t *cmd, int *frame)
{
	// Mode 00 is a 24-bit frame number, 40 is minute, second and frame in BCD (02 10 25 gives
	// 2*4500 + 10*75 + 25 = 9775), and 80 is a BCD track number.
	switch (cmd[9] & 0xc0)
	{
		case 0x00:
			*frame = (cmd[3] << 16) | (cmd[4] << 8) | cmd[5];
			return true;
		case 0x40:
			*frame = int(bcd_to_dec(cmd[2]) * 4500 + bcd_to_dec(cmd[3]) * 75 + bcd_to_dec(cmd[4]));
			return true;
		case 0x80:
		{
			const uint32_t track = bcd_to_dec(cmd[2]);
			// Tracks count from 1, so this check keeps the index track - 1 inside the table.
			if (track == 0 || track > track_count())
				return false;
			*frame = int(pce_cd.toc->tracks[track - 1].physframeofs);
			return true;
		}
		// Mode C0 is accepted and means frame 0.
		default:
			*frame = 0;
			return true;
	}
}

/* ----- commands ----- */

void test_unit_ready()
{
	logerror("test unit ready\n");
	// The one command that handle_command lets through without a disc, so it tests for one itself.
	if (pce_cd.cd != nullptr)
	{
		logerror("Sending STATUS_OK status\n");
		pce_cd_reply_status_byte(STATUS_OK);
	}
	else
	{
		logerror("Sending CHECK_CONDITION status\n");
		pce_cd_reply_status_byte(STATUS_CHECK_CONDITION);
	}
}

void read_6()
{
	const uint8_t *cmd = pce_cd.command_buffer;
	// A 21-bit frame number: bytes 01 02 03 give 0x010203.
	const int frame = ((cmd[1] & 0x1f) << 16) | (cmd[2] << 8) | cmd[3];
	const int count = cmd[4];
	// Audio stops before current_frame is taken over for the data read.
	if (pce_cd.cdda_status != CDDA_STOPPED)
	{
		pce_cd.cdda_status = CDDA_STOPPED;
		cdda_stop_audio(pce_cd.cdda);
	}
	pce_cd.current_frame = frame;
	pce_cd.end_frame = frame + count;
	// With nothing to read the status is sent at once. Otherwise the first sector arrives one
	// period later; until then REQ stays low and the host waits.
	if (count == 0)
		pce_cd_reply_status_byte(STATUS_OK);
	else
		timer_arm(pce_cd.data_timer, data_period, 0, data_period);
}

// D8 sets where play starts, D9 where it ends (resuming a pause); a play
// mode of 0 stops and opens the range to the end of the disc.
void set_audio_position(bool stop_position)
{
	const uint8_t *cmd = pce_cd.command_buffer;
	int frame;
	// A refused position leaves the range, the play mode and the audio as they were.
	if (!audio_position(cmd, &frame))
	{
		pce_cd_reply_status_byte(STATUS_CHECK_CONDITION);
		return;
	}
	if (stop_position)
		pce_cd.end_frame = frame;
	else
		pce_cd.current_frame = frame;
	pce_cd.cdda_play_mode = cmd[1];
	if (cmd[1] != 0)
	{
		// After a pause, D9 resumes where the audio device stopped; in the other cases play starts
		// afresh at current_frame and runs for the length of the range.
		if (stop_position && pce_cd.cdda_status == CDDA_PAUSED)
			cdda_pause_audio(pce_cd.cdda, 0);
		else
			cdda_start_audio(pce_cd.cdda, uint32_t(pce_cd.current_frame),
			                 uint32_t(pce_cd.end_frame - pce_cd.current_frame));
		pce_cd.cdda_status = CDDA_PLAYING;
	}
	else
	{
		pce_cd.cdda_status = CDDA_STOPPED;
		cdda_stop_audio(pce_cd.cdda);
		pce_cd.end_frame = pce_cd.last_frame;
	}
	pce_cd_reply_status_byte(STATUS_OK);
	// Raised with the status already on the bus; the flag falls again when the bus is freed.
	pce_cd_irq_update(IRQ_TRANSFER_DONE, 1);
}

void set_audio_start_position() { set_audio_position(false); }
void set_audio_stop_position() { set_audio_position(true); }

void pause()
{
	// Only playing or already paused audio can be paused.
	if (pce_cd.cdda_status == CDDA_STOPPED)
	{
		pce_cd_reply_status_byte(STATUS_CHECK_CONDITION);
		return;
	}
	pce_cd.cdda_status = CDDA_PAUSED;
	// Keeps the position reached, so current_frame no longer holds the old start of play.
	pce_cd.current_frame = int(cdda_get_audio_lba(pce_cd.cdda));
	cdda_pause_audio(pce_cd.cdda, 1);
	pce_cd_reply_status_byte(STATUS_OK);
}

void put_msf(uint8_t *out, uint32_t frame)
{
	// A minute is 60 * 75 = 4500 frames: frame 9775 becomes 02 10 25.
	out[0] = uint8_t(dec_to_bcd(frame / 4500));
	out[1] = uint8_t(dec_to_bcd(frame % 4500 / 75));
	out[2] = uint8_t(dec_to_bcd(frame % 75));
}

void read_subchannel_q()
{
	uint8_t *out = pce_cd.data_buffer;
	const bool audio = pce_cd.cdda_status == CDDA_PLAYING || pce_cd.cdda_status == CDDA_PAUSED;
	// With audio stopped, the position is where the last read or command left current_frame.
	const uint32_t frame = audio ? cdda_get_audio_lba(pce_cd.cdda) : uint32_t(pce_cd.current_frame);
	const uint32_t track = cdrom_find_track(pce_cd.cd, frame);
	switch (pce_cd.cdda_status)
	{
		case CDDA_PLAYING: out[0] = 0; break;
		case CDDA_PAUSED:  out[0] = 2; break;
		default:           out[0] = 3; break;
	}
	out[1] = 0;
	// cdrom_find_track counts from 0, the answer from 1.
	out[2] = uint8_t(track + 1);
	out[3] = 1;
	// First the position within the track, then on the disc: frame 1225 in a track starting at
	// 1000 gives 00 03 00 and 00 16 25.
	put_msf(out + 4, frame - pce_cd.toc->tracks[track].physframeofs);
	put_msf(out + 7, frame);
	data_answer(10);
}

void get_dir_info()
{
	const uint8_t *cmd = pce_cd.command_buffer;
	uint8_t *out = pce_cd.data_buffer;
	logerror("nec get dir info\n");
	const cdrom_toc *toc = pce_cd.toc;
	// Byte 1 chooses the answer: 0 the first and last track, 1 the end of the disc, 2 the start
	// and type of one track.
	switch (cmd[1])
	{
		case 0:
			out[0] = 0x01;
			out[1] = uint8_t(dec_to_bcd(toc->numtrks));
			data_answer(2);
			return;
		case 1:
		{
			const cdrom_track_info &last = toc->tracks[toc->numtrks - 1];
			put_msf(out, last.physframeofs + last.frames);
			data_answer(3);
			return;
		}
		case 2:
		{
			uint32_t frame;
			uint8_t type;
			// AA asks for the lead-out, which starts where the last track ends and is reported as
			// data.
			if (cmd[2] == 0xaa)
			{
				const cdrom_track_info &last = toc->tracks[toc->numtrks - 1];
				frame = last.physframeofs + last.frames;
				type = 4;
			}
			else
			{
				uint32_t track = bcd_to_dec(cmd[2]);
				// Track 0 is answered as track 1, which also keeps track - 1 from wrapping.
				if (track == 0)
					track = 1;
				if (track > toc->numtrks)
				{
					pce_cd_reply_status_byte(STATUS_CHECK_CONDITION);
					return;
				}
				frame = toc->tracks[track - 1].physframeofs;
				type = toc->tracks[track - 1].trktype == CD_TRACK_AUDIO ? 0 : 4;
			}
			logerror("track = %d, frame = %d\n", int(bcd_to_dec(cmd[2])), int(frame));
			// Disc times start two seconds (150 frames) before frame 0, so frame 0 is given as 00
			// 02 00.
			put_msf(out, frame + 150);
			out[3] = type;
			data_answer(4);
			return;
		}
		default:
			pce_cd_reply_status_byte(STATUS_CHECK_CONDITION);
			return;
	}
}

struct pce_cd_command
{
	uint8_t code;
	// Counts the code byte too; it must not exceed COMMAND_BYTES, or the command would never be
	// complete.
	uint8_t length;
	void (*run)();
};

const pce_cd_command pce_cd_commands[] = {
	{ 0x00, 6, test_unit_ready },
	{ 0x08, 6, read_6 },
	{ 0xd8, 10, set_audio_start_position },
	{ 0xd9, 10, set_audio_stop_position },
	{ 0xda, 10, pause },
	{ 0xdd, 10, read_subchannel_q },
	{ 0xde, 10, get_dir_info },
};

const pce_cd_command *find_command(uint8_t code)
{
	for (const pce_cd_command &command : pce_cd_commands)
		if (command.code == code)
			return &command;
	return nullptr;
}

// Runs the command once all its bytes are in; asks for the next otherwise.
void handle_command()
{
	// Looked up again after each byte, since the first byte decides how many are needed. An
	// unknown code is refused as soon as that byte is in.
	const pce_cd_command *command = find_command(pce_cd.command_buffer[0]);
	if (command == nullptr)
	{
		logerror("Unrecognized command: %02X\n", pce_cd.command_buffer[0]);
		pce_cd.command_buffer_index = 0;
		pce_cd_reply_status_byte(STATUS_CHECK_CONDITION);
		return;
	}
	if (pce_cd.command_buffer_index < command->length)
	{
		pce_cd.scsi_REQ = 1;
		return;
	}
	// Cleared before the command runs: a read waits in the command phase for its first sector, and
	// a count above 0 would make the next bus step run the command again.
	pce_cd.command_buffer_index = 0;
	if (pce_cd.cd == nullptr && command->code != 0x00)
		pce_cd_reply_status_byte(STATUS_CHECK_CONDITION);
	else
		command->run();
}

/* ----- the bus ----- */

void pce_cd_bus_step(running_machine *)
{
	// One step of the bus. MSG, CD and IO name the phase, and in each of them a byte passes the
	// same way: REQ offers or asks, ACK makes REQ fall, and the fall of ACK lets the next byte or
	// phase begin. It must be called after every change of a line, as the register handlers and
	// timers do.
	pce_cd_t &cd = pce_cd;
	// Acts on the change of RST only, so holding it does not reset again and again.
	if (cd.scsi_RST != cd.scsi_last_RST)
	{
		if (cd.scsi_RST)
		{
			logerror("Performing CD reset\n");
			cd.scsi_IO = cd.scsi_CD = cd.scsi_SEL = cd.scsi_BSY = cd.scsi_ATN = cd.scsi_REQ = cd.scsi_MSG = 0;
			cd.selected = 0;
		}
		cd.scsi_last_RST = cd.scsi_RST;
	}
	if (cd.scsi_SEL && !cd.selected)
	{
		cd.selected = 1;
		logerror("Setting CD in device selection\n");
		// BSY and CD with IO and MSG low is the command phase; REQ asks for the first command
		// byte.
		cd.scsi_CD = cd.scsi_REQ = cd.scsi_BSY = 1;
		cd.scsi_IO = cd.scsi_MSG = 0;
	}
	// Reached one step after the message phase, or a reset, has dropped BSY.
	if (!cd.scsi_SEL && !cd.scsi_BSY && cd.selected)
	{
		logerror("freeing bus\n");
		cd.selected = 0;
		cd.scsi_REQ = cd.scsi_IO = cd.scsi_MSG = cd.scsi_CD = 0;
		pce_cd_irq_update(IRQ_TRANSFER_DONE, 0);
	}
	if (cd.scsi_ATN || !cd.scsi_BSY)
		return;

	if (cd.scsi_REQ && !cd.scsi_ACK)
		return;   // the host has yet to take or give the byte

	if (cd.scsi_MSG && cd.scsi_IO)
	{
		// message in
		if (cd.scsi_REQ && cd.scsi_ACK)
		{
			cd.scsi_REQ = 0;
			// Remembers the taken byte until ACK falls; the same pattern is used with status_sent.
			cd.message_sent = 1;
		}
		if (!cd.scsi_ACK && cd.message_sent)
		{
			cd.message_sent = 0;
			// Only drops BSY; the next step sees it low and frees the bus.
			cd.scsi_BSY = 0;
		}
	}
	else if (cd.scsi_MSG)
	{
		// message out
		if (cd.scsi_REQ && cd.scsi_ACK)
			cd.scsi_REQ = 0;
	}
	else if (cd.scsi_IO && cd.scsi_CD)
	{
		// status
		if (cd.scsi_REQ && cd.scsi_ACK)
		{
			logerror("status sent\n");
			cd.scsi_REQ = 0;
			cd.status_sent = 1;
		}
		if (!cd.scsi_ACK && cd.status_sent)
		{
			cd.status_sent = 0;
			// The status is followed by one message byte of 0, offered by setting REQ and MSG
			// while IO and CD stay high.
			if (cd.message_after_status)
			{
				logerror("message after status\n");
				cd.message_after_status = 0;
				cd.scsi_REQ = cd.scsi_MSG = 1;
				cd.regs[1] = 0;
			}
		}
	}
	else if (cd.scsi_IO)
	{
		// data in
		if (cd.scsi_REQ && cd.scsi_ACK)
			cd.scsi_REQ = 0;
		// True for the first byte of a phase and again after each finished handshake.
		if (!cd.scsi_REQ && !cd.scsi_ACK)
		{
			if (cd.data_buffer_index < cd.data_buffer_size)
			{
				logerror("Transfer byte from offset %d\n", cd.data_buffer_index);
				cd.regs[1] = cd.data_buffer[cd.data_buffer_index++];
				cd.scsi_REQ = 1;
			}
			else
			{
				pce_cd_irq_update(IRQ_DATA_READY, 0);
				// If more sectors are due, REQ stays low here until the data timer has refilled
				// the buffer.
				if (cd.data_transferred)
				{
					cd.data_transferred = 0;
					// The last byte has been taken, so the phase changes to status.
					pce_cd_reply_status_byte(cd.data_status);
					pce_cd_irq_update(IRQ_TRANSFER_DONE, 1);
				}
			}
		}
	}
	else
	{
		// command
		if (cd.scsi_REQ && cd.scsi_ACK)
		{
			logerror("Command byte $%02X received\n", cd.regs[1]);
			// Bytes beyond the buffer's end are acknowledged but not kept.
			if (cd.command_buffer_index < int(COMMAND_BYTES))
				cd.command_buffer[cd.command_buffer_index++] = cd.regs[1];
			cd.scsi_REQ = 0;
		}
		// Waits for ACK to fall. If handle_command raised REQ for the next byte while ACK was
		// still high, the following step would take the old byte a second time.
		if (!cd.scsi_REQ && !cd.scsi_ACK && cd.command_buffer_index > 0)
		{
			logerror("Check if command done\n");
			handle_command();
		}
	}
}

/* ----- timers ----- */

void pce_cd_clear_ack(running_machine *machine, void *, int32_t)
{
	// This step sees ACK high and lets REQ fall, which marks the byte as taken; the second step,
	// with ACK low, offers the next one. Without the first, REQ would still be high and the same
	// byte would be offered again.
	pce_cd_bus_step(machine);
	pce_cd.scsi_ACK = 0;
	pce_cd_bus_step(machine);
	// CD high after the steps means the data phase is over, so bit 0 of register 11 is cleared.
	if (pce_cd.scsi_CD)
		pce_cd.regs[11] &= 0xfe;
}

void schedule_clear_ack()
{
	// Raising ACK at once makes data_byte_offered false, so a byte is not taken twice in the 15
	// CPU cycles before the timer releases it.
	pce_cd.scsi_ACK = 1;
	timer_arm_once(pce_cd.ack_timer, cpu_cycles_to_attotime(pce_cd.machine->firstcpu, 15), 0);
}

bool data_byte_offered()
{
	// REQ up and ACK down in the data-in phase: an untaken byte stands in regs[1]. Register 8 and
	// the ADPCM DMA both ask this before acknowledging.
	return pce_cd.scsi_REQ && !pce_cd.scsi_ACK && !pce_cd.scsi_CD && pce_cd.scsi_IO;
}

void pce_cd_data_timer_callback(running_machine *, void *, int32_t)
{
	pce_cd_t &cd = pce_cd;
	if (cd.data_buffer_index != cd.data_buffer_size)
		return;   // the previous sector is still being read
	logerror("read sector %d\n", cd.current_frame);
	cd.data_buffer_index = 0;
	// Puts the bus in the data-in phase; the next bus step offers the first byte.
	cd.scsi_IO = 1;
	cd.scsi_CD = 0;
	if (!cdrom_read_data(cd.cd, uint32_t(cd.current_frame), cd.data_buffer, CD_TRACK_MODE1))
	{
		// the command ends here, with nothing more to send
		logerror("Mode1 CD read failed for frame #%d\n", cd.current_frame);
		// An empty buffer marked as the last makes the next bus step go straight to the failed
		// status.
		cd.data_buffer_size = 0;
		cd.data_transferred = 1;
		cd.data_status = STATUS_CHECK_CONDITION;
		timer_arm(cd.data_timer, attotime_never, 0, attotime_zero);
		return;
	}
	logerror("Succesfully read mode1 frame #%d\n", cd.current_frame);
	cd.data_buffer_size = SECTOR_BYTES;
	cd.data_status = STATUS_OK;
	cd.current_frame++;
	// A read of 2 frames from 100 has end_frame 102: frame 100 leaves 101 to come, frame 101
	// brings current_frame to 102 and stops the timer.
	if (cd.current_frame >= cd.end_frame)
	{
		logerror("Last frame read from CD\n");
		cd.data_transferred = 1;
		timer_arm(cd.data_timer, attotime_never, 0, attotime_zero);
	}
	else
		cd.data_transferred = 0;
}

void pce_cd_adpcm_dma_timer_callback(running_machine *, void *, int32_t)
{
	// With no byte ready this tick is skipped; the timer repeats, so it tries again.
	if (!data_byte_offered())
		return;
	schedule_clear_ack();
	pce_cd.adpcm_ram[pce_cd.adpcm_write_ptr] = pce_cd.regs[1];
	// Wraps from FFFF to 0, the size of the ADPCM RAM.
	pce_cd.adpcm_write_ptr = (pce_cd.adpcm_write_ptr + 1) & 0xffff;
}

void lock_bram(running_machine *machine, int locked)
{
	if (pce_cd.bram_locked == locked)
		return;
	pce_cd.bram_locked = locked;
	// Locked reads see the second 2 KB, which hold FFh; unlocked reads see the RAM itself.
	memory_set_bankptr(machine, "bank10", pce_cd.bram + (locked ? BRAM_BYTES : 0));
}

} // namespace

/* ----- entry points ----- */

void pce_machine_start(running_machine *machine)
{
	pce_cd_t &cd = pce_cd;
	// Forgets all pointers and timers of an earlier start. The zeroes also mean audio stopped, the
	// bus free and the data buffer empty.
	std::memset(&cd, 0, sizeof(cd));
	cd.machine = machine;
	cd.bram = resource_pool_alloc_array_clear<uint8_t>(machine, 2 * BRAM_BYTES, __FILE__, __LINE__);
	std::memset(cd.bram + BRAM_BYTES, 0xff, BRAM_BYTES);
	cd.bram_locked = 1;
	// Set here to match bram_locked, since lock_bram does nothing while the state stays the same.
	memory_set_bankptr(machine, "bank10", cd.bram + BRAM_BYTES);
	cd.adpcm_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x10000, __FILE__, __LINE__);
	cd.command_buffer = resource_pool_alloc_array_clear<uint8_t>(machine, COMMAND_BYTES, __FILE__, __LINE__);
	cd.data_buffer = resource_pool_alloc_array_clear<uint8_t>(machine, DATA_BYTES, __FILE__, __LINE__);
	cd.cdda = machine_find_device(machine, "cdda");
	cd.msm5205 = machine_find_device(machine, "msm5205");

	running_device *cdrom = machine_find_device(machine, "cdrom");
	// Without a disc cd stays null, and every command but the unit test fails with a check
	// condition.
	cd.cd = cdrom != nullptr ? cdrom_image_get_cdrom(cdrom) : nullptr;
	if (cd.cd != nullptr)
	{
		cd.toc = cdrom_get_toc(cd.cd);
		cdda_set_cdrom(cd.cdda, cd.cd);
		const cdrom_track_info &last = cd.toc->tracks[cd.toc->numtrks - 1];
		// The audio range is open to the end of the disc until a command narrows it.
		cd.last_frame = cd.end_frame = int(last.physframeofs + last.frames);
	}

	// The timers are only created here; a read, register 11 and an acknowledged byte arm them.
	cd.data_timer = timer_alloc(machine, pce_cd_data_timer_callback, nullptr, __FILE__, __LINE__,
	                            "pce_cd_data_timer_callback");
	cd.adpcm_dma_timer = timer_alloc(machine, pce_cd_adpcm_dma_timer_callback, nullptr, __FILE__, __LINE__,
	                                 "pce_cd_adpcm_dma_timer_callback");
	cd.ack_timer = timer_alloc(machine, pce_cd_clear_ack, nullptr, __FILE__, __LINE__, "pce_cd_clear_ack");
}

uint8_t pce_cd_intf_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	pce_cd_t &cd = pce_cd;
	// Taken before the bus step, so plain registers return their value from before it, while the
	// bus lines in register 0 are those after it.
	const uint8_t r = cd.regs[offset & 0x0f];
	pce_cd_bus_step(machine);
	logerror("%04X: read from CD interface offset %02X\n", unsigned(cpu_pc(machine)), unsigned(offset));
	if (offset > 0x0f)
	{
		if (pce_sys3_card)
		{
			if (offset == 0xc1 || offset == 0xc6)
				return 0xaa;
			if (offset == 0xc2 || offset == 0xc5)
				return 0x55;
		}
		return 0xff;
	}
	switch (offset)
	{
		case 0x00:
			return uint8_t((r & 0x07) | (cd.scsi_BSY ? 0x80 : 0) | (cd.scsi_REQ ? 0x40 : 0) | (cd.scsi_MSG ? 0x20 : 0) |
			               (cd.scsi_CD ? 0x10 : 0) | (cd.scsi_IO ? 0x08 : 0));
		case 0x03:
			lock_bram(machine, 1);
			// The toggle shows up on the next read: a stored 20h reads 20h first, then 22h.
			cd.regs[3] ^= 0x02;
			return uint8_t(r & 0x6e);
		case 0x05:
		case 0x06:
		case 0x07:
			return cd.bram_locked ? uint8_t(r & 0x7f) : uint8_t(r | 0x80);
		case 0x08:
		{
			// Copied before the acknowledge. Outside the data-in phase the byte is returned and
			// the bus does not move.
			const uint8_t data = cd.regs[1];
			if (data_byte_offered())
				schedule_clear_ack();
			return data;
		}
		default:
			return r;
	}
}

void pce_cd_intf_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	pce_cd_t &cd = pce_cd;
	logerror("%04X: write to CD interface offset %02X, data %02X\n", unsigned(cpu_pc(machine)), unsigned(offset),
	         unsigned(data));
	pce_cd_bus_step(machine);
	if (offset > 0x0f)
		return;
	switch (offset)
	{
		case 0x00:
			// A pulse: the step in between must see SEL high to select the drive. BSY then holds
			// the selection after SEL falls.
			cd.scsi_SEL = 1;
			pce_cd_bus_step(machine);
			cd.scsi_SEL = 0;
			break;
		case 0x02:
			cd.scsi_ACK = data & 0x80;
			pce_cd_irq_update(0, 0);
			break;
		case 0x04:
			cd.scsi_RST = data & 0x02;
			break;
		case 0x07:
			// Writing can only unlock; the lock is set by reading register 3.
			if (data & 0x80)
				lock_bram(machine, 0);
			break;
		case 0x0b:
			// Acts on a change of bit 1 against the stored value, so writing it again while set
			// does not restart the DMA period.
			if ((cd.regs[0x0b] & 0x02) && !(data & 0x02))
				timer_arm(cd.adpcm_dma_timer, attotime_never, 0, attotime_zero);
			else if (!(cd.regs[0x0b] & 0x02) && (data & 0x02))
				timer_arm(cd.adpcm_dma_timer, adpcm_dma_period, 0, adpcm_dma_period);
			break;
		case 0x0d:
			// The reset takes effect when bit 7 falls from 1 to 0.
			if (!(data & 0x80) && (cd.regs[0x0d] & 0x80))
			{
				cd.adpcm_write_ptr = 0;
				msm5205_reset_w(cd.msm5205, 0);
			}
			// Comes after the reset, so a write that does both ends with the loaded address: 34h
			// in register 8 and 12h in register 9 give 1234h.
			if ((data & 0x03) == 0x03)
				cd.adpcm_write_ptr = cd.regs[8] | (cd.regs[9] << 8);
			break;
		default:
			break;
	}
	// Stored after the switch because registers 11 and 13 compare the new value with the old one.
	// The step that follows reacts to the changed lines.
	cd.regs[offset] = data;
	pce_cd_bus_step(machine);
}

void pce_cd_bram_w(address_space *, offs_t offset, uint8_t data)
{
	// Writes while locked are dropped. They go to the first 2 KB, never to the FFh page.
	if (!pce_cd.bram_locked)
		pce_cd.bram[offset & (BRAM_BYTES - 1)] = data;
}

// A short file fills what it holds (the rest stays zero); a longer one is
// read no further than the RAM.
void pce_bram_nvram(running_machine *, _voxa_file *file, int read_or_write)
{
	// bram is null until pce_machine_start has run.
	if (file == nullptr || pce_cd.bram == nullptr)
		return;
	// Only the RAM is saved or loaded; the FFh page behind it stays out of the file.
	if (read_or_write)
		voxa_file_write(file, pce_cd.bram, BRAM_BYTES);
	else
		voxa_file_read(file, pce_cd.bram, BRAM_BYTES);
}

void pce_adpcm_vclk(running_device *) {}
