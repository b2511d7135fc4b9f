// info.cpp - the XML machine description.
#include "info.h"

#include "emu/driver.h"

const char build_version[] = "0.1 (" __DATE__ ")";

static const char *const machine_dtd[] =
{
	"<!ELEMENT drux (machine+)>",
	"\t<!ATTLIST drux build CDATA #IMPLIED>",
	"\t<!ATTLIST drux debug (yes|no) \"no\">",
	"\t<!ATTLIST drux voxaconfig CDATA #REQUIRED>",
	"\t<!ELEMENT machine (description, year?, manufacturer, biosset*, rom*, disk*, sample*, chip*, display*, sound?, input?, dipswitch*, configuration*, category*, adjuster*, driver?, device*, ramoption*, softwarelist*)>",
	"\t\t<!ATTLIST machine name CDATA #REQUIRED>",
	"\t\t<!ATTLIST machine sourcefile CDATA #IMPLIED>",
	"\t\t<!ATTLIST machine isbios (yes|no) \"no\">",
	"\t\t<!ATTLIST machine runnable (yes|no) \"yes\">",
	"\t\t<!ATTLIST machine cloneof CDATA #IMPLIED>",
	"\t\t<!ATTLIST machine romof CDATA #IMPLIED>",
	"\t\t<!ATTLIST machine sampleof CDATA #IMPLIED>",
	"\t\t<!ELEMENT description (#PCDATA)>",
	"\t\t<!ELEMENT year (#PCDATA)>",
	"\t\t<!ELEMENT manufacturer (#PCDATA)>",
	"\t\t<!ELEMENT biosset EMPTY>",
	"\t\t\t<!ATTLIST biosset name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST biosset description CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST biosset default (yes|no) \"no\">",
	"\t\t<!ELEMENT rom EMPTY>",
	"\t\t\t<!ATTLIST rom name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST rom bios CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom size CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST rom crc CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom md5 CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom sha1 CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom merge CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom region CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom offset CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom status (baddump|nodump|good) \"good\">",
	"\t\t\t<!ATTLIST rom optional (yes|no) \"no\">",
	"\t\t<!ELEMENT disk EMPTY>",
	"\t\t\t<!ATTLIST disk name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST disk md5 CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST disk sha1 CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST disk merge CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST disk region CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST disk index CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST disk status (baddump|nodump|good) \"good\">",
	"\t\t\t<!ATTLIST disk optional (yes|no) \"no\">",
	"\t\t<!ELEMENT sample EMPTY>",
	"\t\t\t<!ATTLIST sample name CDATA #REQUIRED>",
	"\t\t<!ELEMENT chip EMPTY>",
	"\t\t\t<!ATTLIST chip name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST chip tag CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST chip type (cpu|audio) #REQUIRED>",
	"\t\t\t<!ATTLIST chip clock CDATA #IMPLIED>",
	"\t\t<!ELEMENT display EMPTY>",
	"\t\t\t<!ATTLIST display type (raster|vector|lcd|unknown) #REQUIRED>",
	"\t\t\t<!ATTLIST display rotate (0|90|180|270) #REQUIRED>",
	"\t\t\t<!ATTLIST display flipx (yes|no) \"no\">",
	"\t\t\t<!ATTLIST display width CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display height CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display refresh CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST display pixclock CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display htotal CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display hbend CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display hbstart CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display vtotal CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display vbend CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display vbstart CDATA #IMPLIED>",
	"\t\t<!ELEMENT sound EMPTY>",
	"\t\t\t<!ATTLIST sound channels CDATA #REQUIRED>",
	"\t\t<!ELEMENT input (control*)>",
	"\t\t\t<!ATTLIST input service (yes|no) \"no\">",
	"\t\t\t<!ATTLIST input tilt (yes|no) \"no\">",
	"\t\t\t<!ATTLIST input players CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST input buttons CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST input coins CDATA #IMPLIED>",
	"\t\t\t<!ELEMENT control EMPTY>",
	"\t\t\t\t<!ATTLIST control type CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST control minimum CDATA #IMPLIED>",
	"\t\t\t\t<!ATTLIST control maximum CDATA #IMPLIED>",
	"\t\t\t\t<!ATTLIST control sensitivity CDATA #IMPLIED>",
	"\t\t\t\t<!ATTLIST control keydelta CDATA #IMPLIED>",
	"\t\t\t\t<!ATTLIST control reverse (yes|no) \"no\">",
	"\t\t<!ELEMENT dipswitch (dipvalue*)>",
	"\t\t\t<!ATTLIST dipswitch name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST dipswitch tag CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST dipswitch mask CDATA #REQUIRED>",
	"\t\t\t<!ELEMENT dipvalue EMPTY>",
	"\t\t\t\t<!ATTLIST dipvalue name CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST dipvalue value CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST dipvalue default (yes|no) \"no\">",
	"\t\t<!ELEMENT configuration (confsetting*)>",
	"\t\t\t<!ATTLIST configuration name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST configuration tag CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST configuration mask CDATA #REQUIRED>",
	"\t\t\t<!ELEMENT confsetting EMPTY>",
	"\t\t\t\t<!ATTLIST confsetting name CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST confsetting value CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST confsetting default (yes|no) \"no\">",
	"\t\t<!ELEMENT category (item*)>",
	"\t\t\t<!ATTLIST category name CDATA #REQUIRED>",
	"\t\t\t<!ELEMENT item EMPTY>",
	"\t\t\t\t<!ATTLIST item name CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST item default (yes|no) \"no\">",
	"\t\t<!ELEMENT adjuster EMPTY>",
	"\t\t\t<!ATTLIST adjuster name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST adjuster default CDATA #REQUIRED>",
	"\t\t<!ELEMENT driver EMPTY>",
	"\t\t\t<!ATTLIST driver status (good|imperfect|preliminary) #REQUIRED>",
	"\t\t\t<!ATTLIST driver emulation (good|imperfect|preliminary) #REQUIRED>",
	"\t\t\t<!ATTLIST driver color (good|imperfect|preliminary) #REQUIRED>",
	"\t\t\t<!ATTLIST driver sound (good|imperfect|preliminary) #REQUIRED>",
	"\t\t\t<!ATTLIST driver graphic (good|imperfect|preliminary) #REQUIRED>",
	"\t\t\t<!ATTLIST driver cocktail (good|imperfect|preliminary) #IMPLIED>",
	"\t\t\t<!ATTLIST driver protection (good|imperfect|preliminary) #IMPLIED>",
	"\t\t\t<!ATTLIST driver savestate (supported|unsupported) #REQUIRED>",
	"\t\t\t<!ATTLIST driver palettesize CDATA #REQUIRED>",
	"\t\t<!ELEMENT device (instance*, extension*)>",
	"\t\t\t<!ATTLIST device type CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST device tag CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST device mandatory CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST device interface CDATA #IMPLIED>",
	"\t\t\t<!ELEMENT instance EMPTY>",
	"\t\t\t\t<!ATTLIST instance name CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST instance briefname CDATA #REQUIRED>",
	"\t\t\t<!ELEMENT extension EMPTY>",
	"\t\t\t\t<!ATTLIST extension name CDATA #REQUIRED>",
	"\t\t<!ELEMENT ramoption (#PCDATA)>",
	"\t\t\t<!ATTLIST ramoption default CDATA #IMPLIED>",
	"\t\t<!ELEMENT softwarelist EMPTY>",
	"\t\t\t<!ATTLIST softwarelist name CDATA #REQUIRED>",
};

// Writes text with &, <, > and " as entity references.
static void print_escaped(FILE *out, const char *text)
{
	for ( ; text != nullptr && *text != 0; text++)
		switch (*text)
		{
			case '&': std::fputs("&amp;", out); break;
			case '<': std::fputs("&lt;", out); break;
			case '>': std::fputs("&gt;", out); break;
			case '"': std::fputs("&quot;", out); break;
			default:  std::fputc(*text, out); break;
		}
}

void print_machine_xml(FILE *out, const game_driver *const list[], const char *gamename)
{
	// The machine elements come with the description writer; until then
	// the document holds only its frame.
	(void)list;
	(void)gamename;

	std::fprintf(out, "<?xml version=\"1.0\"?>\n");
	std::fprintf(out, "<!DOCTYPE drux [\n");
	for (const char *line : machine_dtd)
		std::fprintf(out, "%s\n", line);
	std::fprintf(out, "]>\n\n");
	std::fprintf(out, "<drux build=\"");
	print_escaped(out, build_version);
	std::fprintf(out, "\" debug=\"no\" voxaconfig=\"10\">\n");
	std::fprintf(out, "</drux>\n");
}
