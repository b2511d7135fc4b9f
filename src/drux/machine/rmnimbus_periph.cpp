// rmnimbus_periph.cpp - the RM Nimbus's 80186 peripheral block (interrupt
// controller, timers, DMA, chip selects, relocation) and its peripherals:
// disks, SCSI, the IOU register, the 8031 link, keyboard, mouse and sound.
#include "drux/drivers/rmnimbus.h"

/* ----- 80186 peripheral block ----- */

uint16_t i186_internal_port_r(address_space *, offs_t, uint16_t) { return 0; }
void i186_internal_port_w(address_space *, offs_t, uint16_t, uint16_t) {}
void external_int(running_machine *, uint16_t, uint8_t) {}
int32_t i186_irq_acknowledge(running_device *, int32_t) { return 0; }
void i186_reset_interrupt_controller(running_machine *) {}
void i186_update_irq(running_machine *) {}
void i186_timer_sync(running_machine *, int) {}
void i186_timer_program(running_machine *, int, int, int, int, int) {}
void i186_drq(running_machine *, int) {}
TIMER_CALLBACK(internal_timer_int) { (void)machine; (void)ptr; (void)param; }
TIMER_CALLBACK(dma_timer_callback) { (void)machine; (void)ptr; (void)param; }

/* ----- peripherals ----- */

uint8_t iou_r(address_space *, offs_t) { return 0; }
void iou_w(address_space *, offs_t, uint8_t) {}
uint8_t mouse_js_r(address_space *, offs_t) { return 0xff; }
void mouse_js_w(address_space *, offs_t, uint8_t) {}
uint8_t pc8031_r(address_space *, offs_t) { return 0; }
void pc8031_w(address_space *, offs_t, uint8_t) {}
uint8_t sound_ay8910_r(address_space *, offs_t) { return 0; }
void sound_ay8910_w(address_space *, offs_t, uint8_t) {}
uint8_t nimbus_disk_r(address_space *, offs_t) { return 0; }
void nimbus_disk_w(address_space *, offs_t, uint8_t) {}
uint8_t pc8031_iou_r(address_space *, offs_t) { return 0; }
void pc8031_iou_w(address_space *, offs_t, uint8_t) {}
uint8_t pc8031_port_r(address_space *, offs_t) { return 0; }
void pc8031_port_w(address_space *, offs_t, uint8_t) {}

int nimbus_fdc_dden_r(running_device *) { return 0; }
void nimbus_fdc_intrq_w(running_device *, int) {}
void nimbus_fdc_drq_w(running_device *, int) {}
void nimbus_scsi_linechange(running_device *, uint8_t, uint8_t) {}
void sio_interrupt(running_device *, int) {}
void sio_serial_transmit(running_device *, int, uint8_t) {}
int sio_serial_receive(running_device *, int) { return -1; }
void nimbus_sound_ay8910_porta_w(running_device *, uint32_t, uint8_t) {}
void nimbus_sound_ay8910_portb_w(running_device *, uint32_t, uint8_t) {}
void nimbus_msm5205_vck(running_device *) {}
TIMER_CALLBACK(keyscan_callback) { (void)machine; (void)ptr; (void)param; }
TIMER_CALLBACK(mouse_callback) { (void)machine; (void)ptr; (void)param; }

void nimbus_drives_intrq(running_machine *, int) {}
void nimbus_periph_start(running_machine *) {}
void nimbus_periph_reset_iou(running_machine *) {}
void nimbus_periph_reset_link(running_machine *) {}
void nimbus_periph_reset_mouse(running_machine *) {}
