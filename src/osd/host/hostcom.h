// hostcom.h - the result word and rectangle shared by the Direct3D and
// DirectDraw stand-ins.
#pragma once

#include <cstdint>

typedef int32_t HRESULT;

struct RECT
{
	int32_t left, top, right, bottom;
};
