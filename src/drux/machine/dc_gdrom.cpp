// dc_gdrom.cpp - the GD-ROM drive.
#include "dc_gdrom.h"

int gdrom_dispatch(int operation, scsi_instance *instance, int64_t intparm, void *ptrparm)
{
	return scsi_forward(&gdrom_class, operation, instance, intparm, ptrparm);
}

const scsi_class gdrom_class = { &scsi_generic_class, gdrom_dispatch, sizeof(gdrom_data) };
