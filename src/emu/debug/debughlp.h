// debughlp.h - the debugger's help topics.
//
// A request is matched against the topic names by prefix, in lower case: an
// exact name wins, a unique prefix gives its topic, several prefixes give a
// list of the candidates, and anything else the main help.
#pragma once

// The text to show for a request (the empty request gives the main help).
// An ambiguity list lives until the next ambiguous request.
const char *debug_help_lookup(const char *tag);
