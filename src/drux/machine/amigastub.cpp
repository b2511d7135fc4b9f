// amigastub.cpp - least stand-ins for the Amiga parts built alongside the
// core (blitter, audio, floppy), each removed as its part lands.
#include "drux/drivers/amiga.h"


/* ----- blitter, audio, keyboard, floppy ----- */

void amiga_blitter_start(address_space *) {}
TIMER_CALLBACK(amiga_blitter_proc) {}
void amiga_audio_stream_sync(running_device *) {}
void amiga_audio_data_written(running_device *, int) {}
void amiga_fdc_init(running_machine *) {}
void amiga_fdc_control_w(running_machine *, uint8_t) {}
uint8_t amiga_fdc_status_bits(running_machine *) { return 0x3f; }
void amiga_fdc_setup_dma(running_machine *) {}
uint16_t amiga_fdc_dskbytr(running_machine *) { return 0; }
