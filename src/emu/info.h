// info.h - the XML machine description and the build's version text.
#pragma once

#include <cstdio>

struct game_driver;

// Version number followed by the build date in parentheses.
extern const char build_version[];

// Writes the description of the systems whose short names match the
// pattern: declaration, document type and the root element. The machine
// elements are not written yet.
void print_machine_xml(FILE *out, const game_driver *const list[], const char *gamename);
