// nascom1.h - the Nascom 1 and Nascom 2: the "nas" record parser that the
// snapshot loader uses, for the tests.
#pragma once

#include <cstddef>
#include <cstdint>

// One "nas" record of NASCOM_NAS_RECORD bytes: an address, eight data bytes
// and a checksum in hexadecimal. True with the address and the bytes when all
// ten fields parse; no read goes past the record.
const size_t NASCOM_NAS_RECORD = 35;
bool nascom_nas_record(const char *record, size_t length, uint16_t *address, uint8_t bytes[8]);
