// devdirs.h - the configuration section "device_directories": the image
// devices' working directories, kept in the system's own configuration
// file as <device instance="..." directory="..."/> elements.
#pragma once

class running_machine;
struct xml_data_node;

void device_directories_load(running_machine *machine, int config_type, xml_data_node *parentnode);
void device_directories_save(running_machine *machine, int config_type, xml_data_node *parentnode);
// Registers the section (called from config_init).
void image_dirs_config_init(running_machine *machine);
