// xmlstream.h - what the software-list and hash-file readers share: a file
// fed to the streaming XML parser in 1,024-byte blocks, and element text
// gathered into an object pool up to a limit.
#pragma once

#include <expat.h>

#include <cstdarg>
#include <cstddef>

struct _voxa_file;
struct object_pool;

// A parser with the handlers and the user data; throws std::bad_alloc when
// none can be made.
XML_Parser xmlstream_create(void *userdata, XML_StartElementHandler start, XML_EndElementHandler end,
                            XML_CharacterDataHandler data);
// Feeds the file from its start until its end. False after a parse error;
// one that a handler's XML_StopParser did not cause is described in the
// message buffer as "[line:column]: text\n" (empty otherwise).
bool xmlstream_feed(_voxa_file *file, XML_Parser parser, char *message, size_t size);

enum xmlstream_append_result
{
	XMLSTREAM_APPENDED = 0,
	XMLSTREAM_TOO_LONG,
	XMLSTREAM_NO_MEMORY
};

// Appends len characters to the text (null at first) of *length
// characters, kept in the pool; nothing changes when the text would grow
// past limit characters or memory runs out.
xmlstream_append_result xmlstream_append(object_pool *pool, const char **text, size_t *length, const char *s, int len,
                                         size_t limit);
// "[line:column]: " and the formatted text, cut to size.
void xmlstream_describe(XML_Parser parser, char *buffer, size_t size, const char *format, ...) __attribute__((format(printf, 4, 5)));
void xmlstream_vdescribe(XML_Parser parser, char *buffer, size_t size, const char *format, va_list args);
