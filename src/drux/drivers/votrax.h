// votrax.h - the built-in layout of the Votrax speech units: a black
// background on the bezel.
#pragma once

static const char votrax_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"background\">\n"
	"\t\t<rect><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" />"
	"<color red=\"0.0\" green=\"0.0\" blue=\"0.0\" /></rect>\n"
	"\t</element>\n"
	"\t<view name=\"Simple LCD\">\n"
	"\t\t<bezel element=\"background\"><bounds left=\"1\" top=\"1\" right=\"10\" bottom=\"5\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";
