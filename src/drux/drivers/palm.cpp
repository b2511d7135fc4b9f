// palm.cpp - the Palm PDAs: a 68000 on the MC68328 "DragonBall" with ROM at
// 0xC00000, RAM from 0, a 160 x 160 one-bit LCD read from RAM (shown above
// a 60-line silkscreen strip), a pen digitiser on the SPI master, buttons
// on port D, the pen-down interrupt and a one-bit PWM speaker. The records
// differ in RAM sizes, ROM sets and flags.
//
// Its files:
//   chip    src/drux/machine/mc68328.*
//   tests   tests/drux/drivers/test_palm.cpp, tests/drux/machine/test_mc68328.cpp
#include "drux/devices/druxram.h"
#include "drux/machine/mc68328.h"
#include "emu/cpu/dasm.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/debug/debugcpu.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <cstdio>
#include <cstring>

namespace {

// The limit is where palm_map places the ROM. palm_machine_start also demands a power of two, so
// the largest size that passes is 0x800000, not the full 0xC00000.
constexpr uint32_t ram_window = 0xc00000;   // RAM may fill 0 to 0xBFFFFF

// The port F latch drives the digitiser's axis select; the SPI master's data
// register as the machine sees it.
uint8_t port_f_latch;
// One word serves both directions: palm_spim_w stores what the program sends, palm_spim_exchange
// may replace it with a pen coordinate, and palm_spim_r returns whatever is there.
uint16_t spim_data;

// Looks the chip up by its tag on each call. The two input callbacks test the result for null
// before they use it.
running_device *dragonball(running_machine *machine) { return machine_find_device(machine, "dragonball"); }

/* ----- system-trap names ----- */

constexpr uint16_t first_trap = 0xa000;
// Inclusive, so the table needs 0x475 + 1 = 1142 names.
constexpr uint16_t last_trap = 0xa475;

// "sysTrap" and these, one per trap number from 0xA000.
const char *const trap_words[] = {
	"MemInit", "MemInitHeapTable", "MemStoreInit", "MemCardFormat",  // A000
	"MemCardInfo", "MemStoreInfo", "MemStoreSetInfo", "MemNumHeaps",
	"MemNumRAMHeaps", "MemHeapID", "MemHeapPtr", "MemHeapFreeBytes",
	"MemHeapSize", "MemHeapFlags", "MemHeapCompact", "MemHeapInit",
	"MemHeapFreeByOwnerID", "MemChunkNew", "MemChunkFree", "MemPtrNew",  // A010
	"MemPtrRecoverHandle", "MemPtrFlags", "MemPtrSize", "MemPtrOwner",
	"MemPtrHeapID", "MemPtrCardNo", "MemPtrToLocalID", "MemPtrSetOwner",
	"MemPtrResize", "MemPtrResetLock", "MemHandleNew", "MemHandleLockCount",
	"MemHandleToLocalID", "MemHandleLock", "MemHandleUnlock", "MemLocalIDToGlobal",  // A020
	"MemLocalIDKind", "MemLocalIDToPtr", "MemMove", "MemSet",
	"MemStoreSearch", "SysReserved10Trap1", "MemKernelInit", "MemHandleFree",
	"MemHandleFlags", "MemHandleSize", "MemHandleOwner", "MemHandleHeapID",
	"MemHandleDataStorage", "MemHandleCardNo", "MemHandleSetOwner", "MemHandleResize",  // A030
	"MemHandleResetLock", "MemPtrUnlock", "MemLocalIDToLockedPtr", "MemSetDebugMode",
	"MemHeapScramble", "MemHeapCheck", "MemNumCards", "MemDebugMode",
	"MemSemaphoreReserve", "MemSemaphoreRelease", "MemHeapDynamic", "MemNVParams",
	"DmInit", "DmCreateDatabase", "DmDeleteDatabase", "DmNumDatabases",  // A040
	"DmGetDatabase", "DmFindDatabase", "DmDatabaseInfo", "DmSetDatabaseInfo",
	"DmDatabaseSize", "DmOpenDatabase", "DmCloseDatabase", "DmNextOpenDatabase",
	"DmOpenDatabaseInfo", "DmResetRecordStates", "DmGetLastErr", "DmNumRecords",
	"DmRecordInfo", "DmSetRecordInfo", "DmAttachRecord", "DmDetachRecord",  // A050
	"DmMoveRecord", "DmNewRecord", "DmRemoveRecord", "DmDeleteRecord",
	"DmArchiveRecord", "DmNewHandle", "DmRemoveSecretRecords", "DmQueryRecord",
	"DmGetRecord", "DmResizeRecord", "DmReleaseRecord", "DmGetResource",
	"DmGet1Resource", "DmReleaseResource", "DmResizeResource", "DmNextOpenResDatabase",  // A060
	"DmFindResourceType", "DmFindResource", "DmSearchResource", "DmNumResources",
	"DmResourceInfo", "DmSetResourceInfo", "DmAttachResource", "DmDetachResource",
	"DmNewResource", "DmRemoveResource", "DmGetResourceIndex", "DmQuickSort",
	"DmQueryNextInCategory", "DmNumRecordsInCategory", "DmPositionInCategory", "DmSeekRecordInCategory",  // A070
	"DmMoveCategory", "DmOpenDatabaseByTypeCreator", "DmWrite", "DmStrCopy",
	"DmGetNextDatabaseByTypeCreator", "DmWriteCheck", "DmMoveOpenDBContext", "DmFindRecordByID",
	"DmGetAppInfoID", "DmFindSortPositionV10", "DmSet", "DmCreateDatabaseFromImage",
	"DbgSrcMessage", "DbgMessage", "DbgGetMessage", "DbgCommSettings",  // A080
	"ErrDisplayFileLineMsg", "ErrSetJump", "ErrLongJump", "ErrThrow",
	"ErrExceptionList", "SysBroadcastActionCode", "SysUnimplemented", "SysColdBoot",
	"SysReset", "SysDoze", "SysAppLaunch", "SysAppStartup",
	"SysAppExit", "SysSetA5", "SysSetTrapAddress", "SysGetTrapAddress",  // A090
	"SysTranslateKernelErr", "SysSemaphoreCreate", "SysSemaphoreDelete", "SysSemaphoreWait",
	"SysSemaphoreSignal", "SysTimerCreate", "SysTimerWrite", "SysTaskCreate",
	"SysTaskDelete", "SysTaskTrigger", "SysTaskID", "SysTaskUserInfoPtr",
	"SysTaskDelay", "SysTaskSetTermProc", "SysUILaunch", "SysNewOwnerID",  // A0A0
	"SysSemaphoreSet", "SysDisableInts", "SysRestoreStatus", "SysUIAppSwitch",
	"SysCurAppInfoPV20", "SysHandleEvent", "SysInit", "SysQSort",
	"SysCurAppDatabase", "SysFatalAlert", "SysResSemaphoreCreate", "SysResSemaphoreDelete",
	"SysResSemaphoreReserve", "SysResSemaphoreRelease", "SysSleep", "SysKeyboardDialogV10",  // A0B0
	"SysAppLauncherDialog", "SysSetPerformance", "SysBatteryInfoV20", "SysLibInstall",
	"SysLibRemove", "SysLibTblEntry", "SysLibFind", "SysBatteryDialog",
	"SysCopyStringResource", "SysKernelInfo", "SysLaunchConsole", "SysTimerDelete",
	"SysSetAutoOffTime", "SysFormPointerArrayToStrings", "SysRandom", "SysTaskSwitching",  // A0C0
	"SysTimerRead", "StrCopy", "StrCat", "StrLen",
	"StrCompare", "StrIToA", "StrCaselessCompare", "StrIToH",
	"StrChr", "StrStr", "StrAToI", "StrToLower",
	"SerReceiveISP", "SlkOpen", "SlkClose", "SlkOpenSocket",  // A0D0
	"SlkCloseSocket", "SlkSocketRefNum", "SlkSocketSetTimeout", "SlkFlushSocket",
	"SlkSetSocketListener", "SlkSendPacket", "SlkReceivePacket", "SlkSysPktDefaultResponse",
	"SlkProcessRPC", "ConPutS", "ConGetS", "FplInit",
	"FplFree", "FplFToA", "FplAToF", "FplBase10Info",  // A0E0
	"FplLongToFloat", "FplFloatToLong", "FplFloatToULong", "FplMul",
	"FplAdd", "FplSub", "FplDiv", "WinScreenInit",
	"ScrCopyRectangle", "ScrDrawChars", "ScrLineRoutine", "ScrRectangleRoutine",
	"ScrScreenInfo", "ScrDrawNotify", "ScrSendUpdateArea", "ScrCompressScanLine",  // A0F0
	"ScrDeCompressScanLine", "TimGetSeconds", "TimSetSeconds", "TimGetTicks",
	"TimInit", "TimSetAlarm", "TimGetAlarm", "TimHandleInterrupt",
	"TimSecondsToDateTime", "TimDateTimeToSeconds", "TimAdjust", "TimSleep",
	"TimWake", "CategoryCreateListV10", "CategoryFreeListV10", "CategoryFind",  // A100
	"CategoryGetName", "CategoryEditV10", "CategorySelectV10", "CategoryGetNext",
	"CategorySetTriggerLabel", "CategoryTruncateName", "ClipboardAddItem", "ClipboardCheckIfItemExist",
	"ClipboardGetItem", "CtlDrawControl", "CtlEraseControl", "CtlHideControl",
	"CtlShowControl", "CtlGetValue", "CtlSetValue", "CtlGetLabel",  // A110
	"CtlSetLabel", "CtlHandleEvent", "CtlHitControl", "CtlSetEnabled",
	"CtlSetUsable", "CtlEnabled", "EvtInitialize", "EvtAddEventToQueue",
	"EvtCopyEvent", "EvtGetEvent", "EvtGetPen", "EvtSysInit",
	"EvtGetSysEvent", "EvtProcessSoftKeyStroke", "EvtGetPenBtnList", "EvtSetPenQueuePtr",  // A120
	"EvtPenQueueSize", "EvtFlushPenQueue", "EvtEnqueuePenPoint", "EvtDequeuePenStrokeInfo",
	"EvtDequeuePenPoint", "EvtFlushNextPenStroke", "EvtSetKeyQueuePtr", "EvtKeyQueueSize",
	"EvtFlushKeyQueue", "EvtEnqueueKey", "EvtDequeueKeyEvent", "EvtWakeup",
	"EvtResetAutoOffTimer", "EvtKeyQueueEmpty", "EvtEnableGraffiti", "FldCopy",  // A130
	"FldCut", "FldDrawField", "FldEraseField", "FldFreeMemory",
	"FldGetBounds", "FldGetTextPtr", "FldGetSelection", "FldHandleEvent",
	"FldPaste", "FldRecalculateField", "FldSetBounds", "FldSetText",
	"FldGetFont", "FldSetFont", "FldSetSelection", "FldGrabFocus",  // A140
	"FldReleaseFocus", "FldGetInsPtPosition", "FldSetInsPtPosition", "FldSetScrollPosition",
	"FldGetScrollPosition", "FldGetTextHeight", "FldGetTextAllocatedSize", "FldGetTextLength",
	"FldScrollField", "FldScrollable", "FldGetVisibleLines", "FldGetAttributes",
	"FldSetAttributes", "FldSendChangeNotification", "FldCalcFieldHeight", "FldGetTextHandle",  // A150
	"FldCompactText", "FldDirty", "FldWordWrap", "FldSetTextAllocatedSize",
	"FldSetTextHandle", "FldSetTextPtr", "FldGetMaxChars", "FldSetMaxChars",
	"FldSetUsable", "FldInsert", "FldDelete", "FldUndo",
	"FldSetDirty", "FldSendHeightChangeNotification", "FldMakeFullyVisible", "FntGetFont",  // A160
	"FntSetFont", "FntGetFontPtr", "FntBaseLine", "FntCharHeight",
	"FntLineHeight", "FntAverageCharWidth", "FntCharWidth", "FntCharsWidth",
	"FntDescenderHeight", "FntCharsInWidth", "FntLineWidth", "FrmInitForm",
	"FrmDeleteForm", "FrmDrawForm", "FrmEraseForm", "FrmGetActiveForm",  // A170
	"FrmSetActiveForm", "FrmGetActiveFormID", "FrmGetUserModifiedState", "FrmSetNotUserModified",
	"FrmGetFocus", "FrmSetFocus", "FrmHandleEvent", "FrmGetFormBounds",
	"FrmGetWindowHandle", "FrmGetFormId", "FrmGetFormPtr", "FrmGetNumberOfObjects",
	"FrmGetObjectIndex", "FrmGetObjectId", "FrmGetObjectType", "FrmGetObjectPtr",  // A180
	"FrmHideObject", "FrmShowObject", "FrmGetObjectPosition", "FrmSetObjectPosition",
	"FrmGetControlValue", "FrmSetControlValue", "FrmGetControlGroupSelection", "FrmSetControlGroupSelection",
	"FrmCopyLabel", "FrmSetLabel", "FrmGetLabel", "FrmSetCategoryLabel",
	"FrmGetTitle", "FrmSetTitle", "FrmAlert", "FrmDoDialog",  // A190
	"FrmCustomAlert", "FrmHelp", "FrmUpdateScrollers", "FrmGetFirstForm",
	"FrmVisible", "FrmGetObjectBounds", "FrmCopyTitle", "FrmGotoForm",
	"FrmPopupForm", "FrmUpdateForm", "FrmReturnToForm", "FrmSetEventHandler",
	"FrmDispatchEvent", "FrmCloseAllForms", "FrmSaveAllForms", "FrmGetGadgetData",  // A1A0
	"FrmSetGadgetData", "FrmSetCategoryTrigger", "UIInitialize", "UIReset",
	"InsPtInitialize", "InsPtSetLocation", "InsPtGetLocation", "InsPtEnable",
	"InsPtEnabled", "InsPtSetHeight", "InsPtGetHeight", "InsPtCheckBlink",
	"LstSetDrawFunction", "LstDrawList", "LstEraseList", "LstGetSelection",  // A1B0
	"LstGetSelectionText", "LstHandleEvent", "LstSetHeight", "LstSetSelection",
	"LstSetListChoices", "LstMakeItemVisible", "LstGetNumberOfItems", "LstPopupList",
	"LstSetPosition", "MenuInit", "MenuDispose", "MenuHandleEvent",
	"MenuDrawMenu", "MenuEraseStatus", "MenuGetActiveMenu", "MenuSetActiveMenu",  // A1C0
	"RctSetRectangle", "RctCopyRectangle", "RctInsetRectangle", "RctOffsetRectangle",
	"RctPtInRectangle", "RctGetIntersection", "TblDrawTable", "TblEraseTable",
	"TblHandleEvent", "TblGetItemBounds", "TblSelectItem", "TblGetItemInt",
	"TblSetItemInt", "TblSetItemStyle", "TblUnhighlightSelection", "TblSetRowUsable",  // A1D0
	"TblGetNumberOfRows", "TblSetCustomDrawProcedure", "TblSetRowSelectable", "TblRowSelectable",
	"TblSetLoadDataProcedure", "TblSetSaveDataProcedure", "TblGetBounds", "TblSetRowHeight",
	"TblGetColumnWidth", "TblGetRowID", "TblSetRowID", "TblMarkRowInvalid",
	"TblMarkTableInvalid", "TblGetSelection", "TblInsertRow", "TblRemoveRow",  // A1E0
	"TblRowInvalid", "TblRedrawTable", "TblRowUsable", "TblReleaseFocus",
	"TblEditing", "TblGetCurrentField", "TblSetColumnUsable", "TblGetRowHeight",
	"TblSetColumnWidth", "TblGrabFocus", "TblSetItemPtr", "TblFindRowID",
	"TblGetLastUsableRow", "TblGetColumnSpacing", "TblFindRowData", "TblGetRowData",  // A1F0
	"TblSetRowData", "TblSetColumnSpacing", "WinCreateWindow", "WinCreateOffscreenWindow",
	"WinDeleteWindow", "WinInitializeWindow", "WinAddWindow", "WinRemoveWindow",
	"WinSetActiveWindow", "WinSetDrawWindow", "WinGetDrawWindow", "WinGetActiveWindow",
	"WinGetDisplayWindow", "WinGetFirstWindow", "WinEnableWindow", "WinDisableWindow",  // A200
	"WinGetWindowFrameRect", "WinDrawWindowFrame", "WinEraseWindow", "WinSaveBits",
	"WinRestoreBits", "WinCopyRectangle", "WinScrollRectangle", "WinGetDisplayExtent",
	"WinGetWindowExtent", "WinDisplayToWindowPt", "WinWindowToDisplayPt", "WinGetClip",
	"WinSetClip", "WinResetClip", "WinClipRectangle", "WinDrawLine",  // A210
	"WinDrawGrayLine", "WinEraseLine", "WinInvertLine", "WinFillLine",
	"WinDrawRectangle", "WinEraseRectangle", "WinInvertRectangle", "WinDrawRectangleFrame",
	"WinDrawGrayRectangleFrame", "WinEraseRectangleFrame", "WinInvertRectangleFrame", "WinGetFramesRectangle",
	"WinDrawChars", "WinEraseChars", "WinInvertChars", "WinGetPattern",  // A220
	"WinSetPattern", "WinSetUnderlineMode", "WinDrawBitmap", "WinModal",
	"WinGetDrawWindowBounds", "WinFillRectangle", "WinDrawInvertedChars", "PrefOpenPreferenceDBV10",
	"PrefGetPreferences", "PrefSetPreferences", "PrefGetAppPreferencesV10", "PrefSetAppPreferencesV10",
	"SndInit", "SndSetDefaultVolume", "SndGetDefaultVolume", "SndDoCmd",  // A230
	"SndPlaySystemSound", "AlmInit", "AlmCancelAll", "AlmAlarmCallback",
	"AlmSetAlarm", "AlmGetAlarm", "AlmDisplayAlarm", "AlmEnableNotification",
	"HwrGetRAMMapping", "HwrMemWritable", "HwrMemReadable", "HwrDoze",
	"HwrSleep", "HwrWake", "HwrSetSystemClock", "HwrSetCPUDutyCycle",  // A240
	"HwrDisplayInit", "HwrDisplaySleep", "HwrTimerInit", "HwrCursorV33",
	"HwrBatteryLevel", "HwrDelay", "HwrEnableDataWrites", "HwrDisableDataWrites",
	"HwrLCDBaseAddrV33", "HwrDisplayDrawBootScreen", "HwrTimerSleep", "HwrTimerWake",
	"HwrDisplayWake", "HwrIRQ1Handler", "HwrIRQ2Handler", "HwrIRQ3Handler",  // A250
	"HwrIRQ4Handler", "HwrIRQ5Handler", "HwrIRQ6Handler", "HwrDockSignals",
	"HwrPluggedIn", "Crc16CalcBlock", "SelectDayV10", "SelectTimeV33",
	"DayDrawDaySelector", "DayHandleEvent", "DayDrawDays", "DayOfWeek",
	"DaysInMonth", "DayOfMonth", "DateDaysToDate", "DateToDays",  // A260
	"DateAdjust", "DateSecondsToDate", "DateToAscii", "DateToDOWDMFormat",
	"TimeToAscii", "Find", "FindStrInStr", "FindSaveMatch",
	"FindGetLineBounds", "FindDrawHeader", "PenOpen", "PenClose",
	"PenGetRawPen", "PenCalibrate", "PenRawToScreen", "PenScreenToRaw",  // A270
	"PenResetCalibration", "PenSleep", "PenWake", "ResLoadForm",
	"ResLoadMenu", "FtrInit", "FtrUnregister", "FtrGet",
	"FtrSet", "FtrGetByIndex", "GrfInit", "GrfFree",
	"GrfGetState", "GrfSetState", "GrfFlushPoints", "GrfAddPoint",  // A280
	"GrfInitState", "GrfCleanState", "GrfMatch", "GrfGetMacro",
	"GrfFilterPoints", "GrfGetNumPoints", "GrfGetPoint", "GrfFindBranch",
	"GrfMatchGlyph", "GrfGetGlyphMapping", "GrfGetMacroName", "GrfDeleteMacro",
	"GrfAddMacro", "GrfGetAndExpandMacro", "GrfProcessStroke", "GrfFieldChange",  // A290
	"GetCharSortValue", "GetCharAttr", "GetCharCaselessValue", "PwdExists",
	"PwdVerify", "PwdSet", "PwdRemove", "GsiInitialize",
	"GsiSetLocation", "GsiEnable", "GsiEnabled", "GsiSetShiftState",
	"KeyInit", "KeyHandleInterrupt", "KeyCurrentState", "KeyResetDoubleTap",  // A2A0
	"KeyRates", "KeySleep", "KeyWake", "DlkControl",
	"DlkStartServer", "DlkGetSyncInfo", "DlkSetLogEntry", "IntlDispatch",
	"SysLibLoad", "SndPlaySmf", "SndCreateMidiList", "AbtShowAbout",
	"MdmDial", "MdmHangUp", "DmSearchRecord", "SysInsertionSort",  // A2B0
	"DmInsertionSort", "LstSetTopItem", "SclSetScrollBar", "SclDrawScrollBar",
	"SclHandleEvent", "SysMailboxCreate", "SysMailboxDelete", "SysMailboxFlush",
	"SysMailboxSend", "SysMailboxWait", "SysTaskWait", "SysTaskWake",
	"SysTaskWaitClr", "SysTaskSuspend", "SysTaskResume", "CategoryCreateList",  // A2C0
	"CategoryFreeList", "CategoryEditV20", "CategorySelect", "DmDeleteCategory",
	"SysEvGroupCreate", "SysEvGroupSignal", "SysEvGroupRead", "SysEvGroupWait",
	"EvtEventAvail", "EvtSysEventAvail", "StrNCopy", "KeySetMask",
	"SelectDay", "PrefGetPreference", "PrefSetPreference", "PrefGetAppPreferences",  // A2D0
	"PrefSetAppPreferences", "FrmPointInTitle", "StrNCat", "MemCmp",
	"TblSetColumnEditIndicator", "FntWordWrap", "FldGetScrollValues", "SysCreateDataBaseList",
	"SysCreatePanelList", "DlkDispatchRequest", "StrPrintF", "StrVPrintF",
	"PrefOpenPreferenceDB", "SysGraffitiReferenceDialog", "SysKeyboardDialog", "FntWordWrapReverseNLines",  // A2E0
	"FntGetScrollValues", "TblSetRowStaticHeight", "TblHasScrollBar", "SclGetScrollBar",
	"FldGetNumberOfBlankLines", "SysTicksPerSecond", "HwrBacklightV33", "DmDatabaseProtect",
	"TblSetBounds", "StrNCompare", "StrNCaselessCompare", "PhoneNumberLookup",
	"FrmSetMenu", "EncDigestMD5", "DmFindSortPosition", "SysBinarySearch",  // A2F0
	"SysErrString", "SysStringByIndex", "EvtAddUniqueEventToQueue", "StrLocalizeNumber",
	"StrDelocalizeNumber", "LocGetNumberSeparators", "MenuSetActiveMenuRscID", "LstScrollList",
	"CategoryInitialize", "EncDigestMD4", "EncDES", "LstGetVisibleItems",
	"WinSetBounds", "CategorySetName", "FldSetInsertionPoint", "FrmSetObjectBounds",  // A300
	"WinSetColors", "FlpDispatch", "FlpEmDispatch", "ExgInit",
	"ExgConnect", "ExgPut", "ExgGet", "ExgAccept",
	"ExgDisconnect", "ExgSend", "ExgReceive", "ExgRegisterData",
	"ExgNotifyReceiveV35", "SysReserved30Trap2", "PrgStartDialogV31", "PrgStopDialog",  // A310
	"PrgUpdateDialog", "PrgHandleEvent", "ImcReadFieldNoSemicolon", "ImcReadFieldQuotablePrintable",
	"ImcReadPropertyParameter", "ImcSkipAllPropertyParameters", "ImcReadWhiteSpace", "ImcWriteQuotedPrintable",
	"ImcWriteNoSemicolon", "ImcStringIsAscii", "TblGetItemFont", "TblSetItemFont",
	"FontSelect", "FntDefineFont", "CategoryEdit", "SysGetOSVersionString",  // A320
	"SysBatteryInfo", "SysUIBusy", "WinValidateHandle", "FrmValidatePtr",
	"CtlValidatePointer", "WinMoveWindowAddr", "FrmAddSpaceForObject", "FrmNewForm",
	"CtlNewControl", "FldNewField", "LstNewList", "FrmNewLabel",
	"FrmNewBitmap", "FrmNewGadget", "FileOpen", "FileClose",  // A330
	"FileDelete", "FileReadLow", "FileWrite", "FileSeek",
	"FileTell", "FileTruncate", "FileControl", "FrmActiveState",
	"SysGetAppInfo", "SysGetStackInfo", "WinScreenMode", "HwrLCDGetDepthV33",
	"HwrGetROMToken", "DbgControl", "ExgDBRead", "ExgDBWrite",  // A340
	"HostControl", "FrmRemoveObject", "SysReserved30Trap1", "ExpansionDispatch",
	"FileSystemDispatch", "OEMDispatch", "HwrLCDContrastV33", "SysLCDContrast",
	"UIContrastAdjust", "HwrDockStatus", "FntWidthToOffset", "SelectOneTime",
	"WinDrawChar", "WinDrawTruncChars", "SysNotifyInit", "SysNotifyRegister",  // A350
	"SysNotifyUnregister", "SysNotifyBroadcast", "SysNotifyBroadcastDeferred", "SysNotifyDatabaseAdded",
	"SysNotifyDatabaseRemoved", "SysWantEvent", "FtrPtrNew", "FtrPtrFree",
	"FtrPtrResize", "SysReserved31Trap1", "HwrNVPrefSet", "HwrNVPrefGet",
	"FlashInit", "FlashCompress", "FlashErase", "FlashProgram",  // A360
	"AlmTimeChange", "ErrAlertCustom", "PrgStartDialog", "SerialDispatch",
	"HwrBattery", "DmGetDatabaseLockState", "CncGetProfileList", "CncGetProfileInfo",
	"CncAddProfile", "CncDeleteProfile", "SndPlaySmfResource", "MemPtrDataStorage",
	"ClipboardAppendItem", "WiCmdV32", "HwrDisplayAttributes", "HwrDisplayDoze",  // A370
	"HwrDisplayPalette", "BltFindIndexes", "BmpGetBits", "BltCopyRectangle",
	"BltDrawChars", "BltLineRoutine", "BltRectangleRoutine", "ScrCompress",
	"ScrDecompress", "SysLCDBrightness", "WinPaintChar", "WinPaintChars",
	"WinPaintBitmap", "WinGetPixel", "WinPaintPixel", "WinDrawPixel",  // A380
	"WinErasePixel", "WinInvertPixel", "WinPaintPixels", "WinPaintLines",
	"WinPaintLine", "WinPaintRectangle", "WinPaintRectangleFrame", "WinPaintPolygon",
	"WinDrawPolygon", "WinErasePolygon", "WinInvertPolygon", "WinFillPolygon",
	"WinPaintArc", "WinDrawArc", "WinEraseArc", "WinInvertArc",  // A390
	"WinFillArc", "WinPushDrawState", "WinPopDrawState", "WinSetDrawMode",
	"WinSetForeColor", "WinSetBackColor", "WinSetTextColor", "WinGetPatternType",
	"WinSetPatternType", "WinPalette", "WinRGBToIndex", "WinIndexToRGB",
	"WinScreenLock", "WinScreenUnlock", "WinGetBitmap", "UIColorInit",  // A3A0
	"UIColorGetTableEntryIndex", "UIColorGetTableEntryRGB", "UIColorSetTableEntry", "UIColorPushTable",
	"UIColorPopTable", "CtlNewGraphicControl", "TblGetItemPtr", "UIBrightnessAdjust",
	"UIPickColor", "EvtSetAutoOffTimer", "TsmDispatch", "OmDispatch",
	"DmOpenDBNoOverlay", "DmOpenDBWithLocale", "ResLoadConstant", "HwrPreDebugInit",  // A3B0
	"HwrResetNMI", "HwrResetPWM", "KeyBootKeys", "DbgSerDrvOpen",
	"DbgSerDrvClose", "DbgSerDrvControl", "DbgSerDrvStatus", "DbgSerDrvWriteChar",
	"DbgSerDrvReadChar", "HwrPostDebugInit", "HwrIdentifyFeatures", "HwrModelSpecificInit",
	"HwrModelInitStage2", "HwrInterruptsInit", "HwrSoundOn", "HwrSoundOff",  // A3C0
	"SysKernelClockTick", "MenuEraseMenu", "SelectTime", "MenuCmdBarAddButton",
	"MenuCmdBarGetButtonData", "MenuCmdBarDisplay", "HwrGetSilkscreenID", "EvtGetSilkscreenAreaList",
	"SysFatalAlertInit", "DateTemplateToAscii", "SecVerifyPW", "SecSelectViewStatus",
	"TblSetColumnMasked", "TblSetRowMasked", "TblRowMasked", "FrmCustomResponseAlert",  // A3D0
	"FrmNewGsi", "MenuShowItem", "MenuHideItem", "MenuAddItem",
	"FrmSetGadgetHandler", "CtlSetGraphics", "CtlGetSliderValues", "CtlSetSliderValues",
	"CtlNewSliderControl", "BmpCreate", "BmpDelete", "BmpCompress",
	"BmpGetColortable", "BmpSize", "BmpBitsSize", "BmpColortableSize",  // A3E0
	"WinCreateBitmapWindow", "EvtSetNullEventTick", "ExgDoDialog", "SysUICleanup",
	"WinSetForeColorRGB", "WinSetBackColorRGB", "WinSetTextColorRGB", "WinGetPixelRGB",
	"HighDensityDispatch", "SysReserved40Trap2", "SysReserved40Trap3", "SysReserved40Trap4",
	"CncMgrDispatch", "SysNotifyBroadcastFromInterrupt", "EvtWakeupWithoutNilEvent", "StrCompareAscii",  // A3F0
	"AccessorDispatch", "BltGetPixel", "BltPaintPixel", "ScrScreenInit",
	"ScrUpdateScreenBitmap", "ScrPalette", "ScrGetColortable", "ScrGetGrayPat",
	"ScrScreenLock", "ScrScreenUnlock", "FntPrvGetFontList", "ExgRegisterDatatype",
	"ExgNotifyReceive", "ExgNotifyGoto", "ExgRequest", "ExgSetDefaultApplication",  // A400
	"ExgGetDefaultApplication", "ExgGetTargetApplication", "ExgGetRegisteredApplications", "ExgGetRegisteredTypes",
	"ExgNotifyPreview", "ExgControl", "LmDispatch", "MemGetRomNVParams",
	"FntWCharWidth", "DmFindDatabaseWithTypeCreator", "SelectTimeZone", "TimeZoneToAscii",
	"StrNCompareAscii", "TimTimeZoneToUTC", "TimUTCToTimeZone", "PhoneNumberLookupCustom",  // A410
	"HwrDebugSelect", "BltRoundedRectangle", "BltRoundedRectangleFill", "WinPrvInitCanvas",
	"HwrCalcDynamicHeapSize", "HwrDebuggerEnter", "HwrDebuggerExit", "LstGetTopItem",
	"HwrModelInitStage3", "AttnIndicatorAllow", "AttnIndicatorAllowed", "AttnIndicatorEnable",
	"AttnIndicatorEnabled", "AttnIndicatorSetBlinkPattern", "AttnIndicatorGetBlinkPattern", "AttnIndicatorTicksTillNextBlink",  // A420
	"AttnIndicatorCheckBlink", "AttnInitialize", "AttnGetAttention", "AttnUpdate",
	"AttnForgetIt", "AttnGetCounts", "AttnListOpen", "AttnHandleEvent",
	"AttnEffectOfEvent", "AttnIterate", "AttnDoSpecialEffects", "AttnDoEmergencySpecialEffects",
	"AttnAllowClose", "AttnReopen", "AttnEnableNotification", "HwrLEDAttributes",  // A430
	"HwrVibrateAttributes", "SecGetPwdHint", "SecSetPwdHint", "HwrFlashWrite",
	"KeyboardStatusNew", "KeyboardStatusFree", "KbdSetLayout", "KbdGetLayout",
	"KbdSetPosition", "KbdGetPosition", "KbdSetShiftState", "KbdGetShiftState",
	"KbdDraw", "KbdErase", "KbdHandleEvent", "OEMDispatch2",  // A440
	"HwrCustom", "FrmGetActiveField", "SndPlaySmfIrregardless", "SndPlaySmfResourceIrregardless",
	"SndInterruptSmfIrregardless", "UdaMgrDispatch", "PalmPrivate1", "PalmPrivate2",
	"PalmPrivate3", "PalmPrivate4", "BmpGetDimensions", "BmpGetBitDepth",
	"BmpGetNextBitmap", "TblGetNumberOfColumns", "TblGetTopRow", "TblSetSelection",  // A450
	"FrmGetObjectIndexFromPtr", "BmpGetSizes", "WinGetBounds", "BltPaintPixels",
	"FldSetMaxVisibleLines", "ScrDefaultPaletteState", "PceNativeCall", "SndStreamCreate",
	"SndStreamDelete", "SndStreamStart", "SndStreamPause", "SndStreamStop",
	"SndStreamSetVolume", "SndStreamGetVolume", "SndPlayResource", "SndStreamSetPan",  // A460
	"SndStreamGetPan", "MultimediaDispatch", "SndStreamCreateExtended", "SndStreamDeviceControl",
	"BmpCreateVersion3", "ECFixedMul", "ECFixedDiv", "HALDrawGetSupportedDensity",
	"HALRedrawInputArea", "GrfBeginStroke", "BmpPrvConvertBitmap", "SysReservedTrap5",
	"PinsDispatch", "SysReservedTrap1", "SysReservedTrap2", "SysReservedTrap3",  // A470
	"SysReservedTrap4", "LastTrapNumber",
};
// The disassembler indexes the table by trap number with no further check than first_trap and
// last_trap. A name dropped or added in the middle would shift the names after it; this stops the
// build when the total no longer fits the range, but cannot notice two names swapped.
static_assert(sizeof(trap_words) / sizeof(trap_words[0]) == last_trap - first_trap + 1, "one name per trap");

// Names the system calls in the debugger's listing. A call is two words, TRAP #15 and a selector
// from 0xA000 up, and each word gets a line: 4E4F A013 lists as "sysTrapMemPtrNew", then "Call
// Index: a013". Words that are neither kind give 0 and leave the buffer untouched.
DASM_ENTRY(palm_trap_dasm)
{
	(void)device;
	(void)pc;
	(void)opram;
	(void)options;
	// Opcode bytes come in bus order, high byte first, so the word is put together by hand and
	// does not depend on the host's byte order.
	const uint16_t op = uint16_t(oprom[0] << 8 | oprom[1]);
	// 0x4E4F is the 68000's TRAP #15.
	if (op == 0x4e4f)
	{
		// Looks ahead at the word after the trap, for the name alone; the length returned below
		// does not include it.
		const uint16_t selector = uint16_t(oprom[2] << 8 | oprom[3]);
		// Both ends are tested because the selector is whatever follows the trap in memory. For
		// 0xA013 the index is 0x13 = 19, "MemPtrNew"; 0xA476 is one past the table and gets the
		// plain trap text.
		if (selector >= first_trap && selector <= last_trap)
			std::snprintf(buffer, DASM_BUFFER_SIZE, "sysTrap%s", trap_words[selector - first_trap]);
		else
			std::snprintf(buffer, DASM_BUFFER_SIZE, "trap    #$f");
		return 2;   // the selector word follows as a line of its own
	}
	// Takes any word from 0xA000 to 0xAFFF, a wider range than the table. It is the selector line
	// that follows a named trap, but a word of this form standing elsewhere is shown the same way.
	if ((op & 0xf000) == 0xa000)
	{
		// The number is printed in full, so that a selector without a name in the table can still
		// be read from the listing.
		std::snprintf(buffer, DASM_BUFFER_SIZE, "Call Index: %04x", op);
		return 2;
	}
	// No bytes consumed means this function has nothing to say about the word.
	return 0;
}

// Called twice, from palm_driver_init and again at the end of palm_machine_start. Setting the same
// function again changes nothing, so the order of the two calls does not matter.
void set_trap_dasm(running_machine *machine)
{
	// A machine without a "maincpu" device is passed over silently.
	if (running_device *cpu = machine_find_device(machine, "maincpu"))
		debug_cpu_set_dasm_override(cpu, palm_trap_dasm);
}

/* ----- MC68328 wiring ----- */

void palm_port_f_w(running_device *, uint32_t, uint8_t data) { port_f_latch = data; }
// Reads back the last value written, all eight bits, including the axis select that
// palm_spim_exchange uses.
uint8_t palm_port_f_r(running_device *, uint32_t) { return port_f_latch; }
// A constant: bit 4 high and the rest low, whatever the program has written to the port.
uint8_t palm_port_c_r(running_device *, uint32_t) { return 0x10; }
// The unnamed last argument is ignored, so a write replaces the whole word. The value stays
// readable until the next write or until an exchange puts a coordinate over it.
void palm_spim_w(running_device *, offs_t, uint16_t data, uint16_t) { spim_data = data; }
// Reading has no side effect: the same word comes back until a write or an exchange changes it.
uint16_t palm_spim_r(running_device *, offs_t, uint16_t) { return spim_data; }

// The digitiser: port F's low nibble picks the axis, 6 for X and 9 for Y.
void palm_spim_exchange(running_device *device)
{
	// Both axes are read before the select is looked at, although at most one is used. The ports
	// give 0 to 0xA0, with 0x50, the middle of the screen, as the default.
	const uint32_t x = input_port_read(device->machine, "PENX");
	const uint32_t y = input_port_read(device->machine, "PENY");
	// The upper half of the latch plays no part: 0x06 and 0xF6 both select X. The program must
	// therefore write port F before it starts the exchange, or it gets the axis selected last.
	switch (port_f_latch & 0x0f)
	{
		// The reading falls as the pen moves right. X = 0 gives 255 * 2 = 510, the middle 80 gives
		// 175 * 2 = 350 and the right edge 160 gives 95 * 2 = 190. The mask keeps the subtraction
		// from going below zero.
		case 6: spim_data = uint16_t((255 - (x & 0xff)) * 2); break;
		// The same scale as X, so the reading falls from 510 at the top line to 190 at Y = 160.
		case 9: spim_data = uint16_t((255 - (y & 0xff)) * 2); break;
		// With another select value the word the program sent stays in place and is what it reads
		// back.
		default: break;
	}
}

// Turns the chip's PWM output into a level for the DAC. The output is one bit, so the speaker
// switches between silence at 0 and 127 for a 1, about half of the DAC's eight-bit range. There is
// no filtering or timing here: the sound comes from how often the chip calls this.
void palm_pwm_w(running_device *device, uint32_t, uint8_t data)
{
	// The product is cut to eight bits. 0 and 1 give 0 and 127, but a value of 3 would give 381
	// and wrap to 125, so the function relies on one-bit data.
	if (running_device *dac = machine_find_device(device->machine, "dac"))
		dac_data_w(dac, uint8_t(data * 127));
}

// The entries go by position. The first list holds the port write handlers and the second the port
// read handlers, ten each, in the order of the chip's ports: C is the third slot and F the sixth.
// A handler put one slot off would compile and serve the wrong port. Port D has no handler here
// because its buttons are pushed in by palm_button_changed.
const mc68328_config palm_dragonball_config = {
	"maincpu",
	{ nullptr, nullptr, nullptr, nullptr, nullptr, palm_port_f_w, nullptr, nullptr, nullptr, nullptr },
	{ nullptr, nullptr, palm_port_c_r, nullptr, nullptr, palm_port_f_r, nullptr, nullptr, nullptr, nullptr },
	palm_pwm_w,
	palm_spim_w,
	palm_spim_r,
	palm_spim_exchange,
};

/* ----- inputs ----- */

void palm_pen_button_changed(const input_field_config *field, void *, uint32_t, uint32_t)
{
	// The field leads back to its port and so to the machine, the one way to reach the devices
	// from this callback, which is given no machine of its own.
	running_machine *machine = field->port->machine;
	// The port is read afresh and the old and new values in the arguments are left alone. The chip
	// receives a level, 1 while the pen is down and 0 once it lifts, so both the press and the
	// release must come through here.
	if (running_device *device = dragonball(machine))
		mc68328_pen_irq_w(device, (input_port_read(machine, "PENB") & 0xff) != 0);
}

// One callback for the seven buttons. The macro PALM_BUTTON stores the bit number in the callback
// parameter, and it must agree with the mask beside it: "Button 3" has mask 0x20 and bit 5.
void palm_button_changed(const input_field_config *field, void *param, uint32_t, uint32_t)
{
	running_machine *machine = field->port->machine;
	// The chip gets the state of the whole port together with the number of the bit that changed.
	// Pressing "Down" while "Up" is held passes 0x06 and 2, so the chip can tell the new key from
	// the one already down. The parameter is a number carried in a pointer and is never
	// dereferenced.
	if (running_device *device = dragonball(machine))
		mc68328_port_d_input_w(device, int(input_port_read(machine, "PORTD")), int(reinterpret_cast<uintptr_t>(param)));
}

/* ----- machine ----- */

void palm_driver_init(running_machine *machine) { set_trap_dasm(machine); }

// Runs once, before the first reset. It checks the RAM size, maps the RAM at address 0, registers
// the two file-level variables for saved states and sets the disassembler hook again.
// palm_machine_reset relies on the size check made here.
void palm_machine_start(running_machine *machine)
{
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	// The size is the user's choice among the configured options, so it is tested before anything
	// is mapped. 1.5 MB would be 0x180000, and its mask 0x17FFFF lacks bit 19, so that address
	// 0x080000 would land on 0. The lower limit of 0x20000 is the amount that palm_machine_reset
	// copies into RAM; a zero size fails there too.
	const uint32_t size = druxram_get_size(ram);
	// the bank mirrors by its mask: a size the window cannot hold, or no
	// power of two, would reach ROM or the registers
	if (size > ram_window || (size & (size - 1)) != 0 || size < 0x20000)
		fatal_error("palm: %u bytes of RAM do not fit the RAM window 0-0xBFFFFF", unsigned(size));
	// The RAM goes into the CPU's program space, whose fixed map lists just the ROM and the chip's
	// registers.
	address_space *program = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	// The first size - 1 is the last address and the second is the mask. With 2 MB both are
	// 0x1FFFFF, so the bank covers 0 to 0x1FFFFF and each offset reaches its own byte. Reads and
	// writes use the same bank, which makes the memory writable and lets code run from it.
	memory_install_bank(program, 0, size - 1, size - 1, 0, "bank1", "bank1");
	// The bank is named by the install above and has to be pointed at memory before the CPU
	// touches it. The RAM device keeps ownership of the block; video and reset fetch the same
	// pointer from it.
	memory_set_bankptr(machine, "bank1", druxram_get_ptr(ram));
	// The latch and the SPI word are plain variables of this file and not part of a device, so
	// nothing else would save them. The numbers after the pointer are the size of an element and
	// the count: one byte here, one two-byte word on the next line.
	state_register_entry(machine, "globals", nullptr, 0, "port_f_latch", &port_f_latch, 1, 1, __FILE__, __LINE__);
	// Registered as a two-byte element and not as two bytes, so that the state code knows it as a
	// word.
	state_register_entry(machine, "globals", nullptr, 0, "spim_data", &spim_data, 2, 1, __FILE__, __LINE__);
	// the debugger starts after the driver's initialisation
	set_trap_dasm(machine);
}

// Brings the machine to its power-on state in a fixed order: clear the RAM, copy the start of the
// ROM to address 0, then reset the CPU. The program finds its vectors in RAM, because palm_map has
// no ROM at 0.
void palm_machine_reset(running_machine *machine)
{
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	uint8_t *base = druxram_get_ptr(ram);
	// The whole RAM is cleared, so nothing the program stored outlives a reset, and the configured
	// fill value of 0xCD is gone as well. It must come before the copy, or it would wipe the
	// vectors.
	std::memset(base, 0, druxram_get_size(ram));
	// Copies the first 128 KB of the region, which fits the smallest RAM that palm_machine_start
	// lets through. For a file loaded by PALM_LARGE that is its first 16 KB at 0, then the gap
	// from 0x4000 to 0x7FFF, then the file from its beginning again for 0x18000 bytes. Bytes can
	// be copied as they are because ROM and RAM hold the bus's 16-bit words in the same order.
	std::memcpy(base, memory_region_base(machine, "bios"), 0x20000);
	// The 68000 takes its stack pointer from address 0 and its start address from address 4 when
	// it is reset, so this has to follow the copy. Done earlier, it would pick up zeros or
	// whatever the last run left there.
	device_call_reset(machine_find_device(machine, "maincpu"));
}

/* ----- video ----- */

void palm_palette_init(running_machine *machine, const uint8_t *)
{
	// Pen 0 is the unlit LCD, a grey-green. It is used for 0 bits, for a display that is switched
	// off and for addresses outside RAM.
	palette_set_entry_color(machine->palette, 0, 0xff7b8c5au);
	// Pen 1, black, is a set bit in the display memory. The two pens match the palette length of 2
	// in the machine configuration.
	palette_set_entry_color(machine->palette, 1, 0xff000000u);
}

// Nothing to prepare: palm_video_update reads the picture from RAM each time and keeps no state
// between frames.
void palm_video_start(running_machine *) {}

// The size of one picture, 3200 or 0xC80 bytes: 160 pixels at one bit each make the 20 bytes of a
// line.
constexpr uint32_t lcd_bytes = 160 * 20;

// The LCD: 160 lines of 20 bytes from LSSA, one bit a pixel, most
// significant first. Bytes outside RAM show as pen 0.
uint32_t palm_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	// A pointer to the chip's live registers, not a request through the bus, so looking at them
	// here has no effect on the program.
	const mc68328_regs *regs = mc68328_get_regs(dragonball(machine));
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	const uint8_t *base = druxram_get_ptr(ram);
	const uint32_t size = druxram_get_size(ram);
	// Bit 7 of lckcon switches the display on. While it is clear the start address is not looked
	// at, and the picture area is filled with pen 0 so that the last image does not stay on the
	// screen.
	if (!(regs->lckcon & 0x80))
	{
		// Filling by bytes is right for 16-bit pixels here because pen 0 is zero in both bytes.
		// Each line is cleared through its own address, since a bitmap's rows need not follow one
		// another without a gap.
		for (int y = 0; y < 160; y++)
			std::memset(bitmap_addr16(bitmap, y, 0), 0, 160 * sizeof(uint16_t));
		return 0;
	}
	// Keeps 24 bits, the width of the 68000's address bus.
	const uint32_t start = regs->lssa & 0xffffff;
	// True when the whole picture lies in RAM, decided once so that the loop need not check each
	// word. The first comparison guards the second: with start above size the unsigned subtraction
	// would wrap to a huge number and pass. With 128 KB the last start that fits is 0x20000 -
	// 0xC80 = 0x1F380.
	const bool inside = start <= size && size - start >= lcd_bytes;
	// The RAM seen as 16-bit words, the unit in which the bus stores it. The slow path below turns
	// it back into bytes.
	const uint16_t *words = reinterpret_cast<const uint16_t *>(base);
	// One pass for each of the 160 lines. The source address is worked out from y and j each time,
	// so no pointer is carried from line to line.
	for (int y = 0; y < 160; y++)
	{
		// The destination pointer starts again at the left edge and moves on by one for each
		// pixel, 10 words of 16 pixels making the 160 of a line.
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int j = 0; j < 10; j++)
		{
			// The bus address of the word. The last one, for y = 159 and j = 9, is start + 3180 +
			// 18 = start + 3198, which ends exactly at lcd_bytes.
			const uint32_t at = start + uint32_t(20 * y + 2 * j);
			// Filled in one of two ways with the same result. An even start with the picture
			// wholly in RAM takes the word straight from memory; an odd start, or one that runs
			// past the end of RAM, is put together from single bytes.
			uint16_t word;
			if (inside && !(start & 1))
				word = words[at >> 1];   // RAM holds the bus's words natively
			else
			{
				// Reads one byte by its bus address and gives 0 outside RAM, so a picture that
				// starts near the end of RAM shows what exists and is blank after it.
				auto byte = [&](uint32_t a) -> uint32_t {
					// On a little-endian host the two bytes of each stored word are the other way
					// round, so the low address bit is flipped. An odd start of 0x1001 takes its
					// high byte from host offset 0x1000 and its low byte, bus address 0x1002, from
					// offset 0x1003. The flipped address stays within RAM because the size is
					// even.
					return a < size ? reinterpret_cast<const uint8_t *>(words)[memory_detail::host_little_endian ? (a ^ 1) : a] : 0;
				};
				// The byte at the lower address becomes the upper half, as on the 68000's bus, so
				// it supplies the left eight pixels.
				word = uint16_t(byte(at) << 8 | byte(at + 1));
			}
			// Bit 15 is the leftmost pixel. A word of 0x8001 sets the first and the last of its 16
			// pixels to pen 1 and leaves the 14 between at pen 0. The bit itself is the pen
			// number, so no table lookup is needed.
			for (int k = 0; k < 16; k++)
				*dst++ = uint16_t((word >> (15 - k)) & 1);
		}
	}
	return 0;
}

} // anonymous namespace

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(palm_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0xc00000, 0xe07fff) AM_ROM AM_REGION("bios", 0)
	AM_RANGE(0xfff000, 0xffffff) AM_DEVREADWRITE("dragonball", mc68328_r, mc68328_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define PALM_BUTTON(mask, type, name, item, bit) \
	PORT_BIT(mask, 0, type) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) \
	PORT_CHANGED(palm_button_changed, reinterpret_cast<void *>(uintptr_t(bit)))

// clang-format off
INPUT_PORTS_START(palm)
	PORT_START("PENX")
	PORT_BIT(0xff, 0x50, LIGHTGUN_X) PORT_NAME("Pen X") PORT_MINMAX(0, 0xa0) PORT_SENSITIVITY(50) PORT_CROSSHAIR(X, 1.0, 0.0, 0)
	PORT_START("PENY")
	PORT_BIT(0xff, 0x50, LIGHTGUN_Y) PORT_NAME("Pen Y") PORT_MINMAX(0, 0xa0) PORT_SENSITIVITY(50) PORT_CROSSHAIR(Y, 1.0, 0.0, 0)
	PORT_START("PENB")
	PORT_BIT(0x01, 0, BUTTON1) PORT_NAME("Pen Button") PORT_CODE(INPUT_CODE(DEVICE_CLASS_MOUSE, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON1)) PORT_PLAYER(1)
	PORT_CHANGED(palm_pen_button_changed, nullptr)
	PORT_START("PORTD")
	PALM_BUTTON(0x01, BUTTON2, "Power", D, 0)
	PALM_BUTTON(0x02, BUTTON3, "Up", Y, 1)
	PALM_BUTTON(0x04, BUTTON4, "Down", H, 2)
	PALM_BUTTON(0x08, BUTTON5, "Button 1", F, 3)
	PALM_BUTTON(0x10, BUTTON6, "Button 2", G, 4)
	PALM_BUTTON(0x20, BUTTON7, "Button 3", J, 5)
	PALM_BUTTON(0x40, BUTTON8, "Button 4", K, 6)
	PORT_BIT(0x80, 0, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef PALM_BUTTON

/* ----- machine configurations ----- */

MCONFIG_START(palm_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 16580608)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, palm_map)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_MACHINE_START(palm_machine_start)
	MCONFIG_MACHINE_RESET(palm_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(1260 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(160, 220)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 219)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palm_palette_init)
	MCONFIG_VIDEO_START(palm_video_start)
	MCONFIG_VIDEO_UPDATE(palm_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(0, "mono", 0.25)

	MCONFIG_MC68328_ADD("dragonball", palm_dragonball_config)
MCONFIG_END

#define PALM_RAM_CONFIG(id, size, options) \
	MCONFIG_START(id##_machine_config) \
		MCONFIG_INCLUDE(palm_machine_config) \
		MCONFIG_RAM_ADD(RAM_DEFAULT_TAG) \
		MCONFIG_RAM_DEFAULT_SIZE(size) \
		MCONFIG_RAM_EXTRA_OPTIONS(options) \
		MCONFIG_RAM_DEFAULT_VALUE(0xcd) \
	MCONFIG_END

PALM_RAM_CONFIG(pilot1k, "128K", "512K,1M,2M,4M,8M")
PALM_RAM_CONFIG(pilot5k, "512K", "1M,2M,4M,8M")
PALM_RAM_CONFIG(palmpro, "1M", "2M,4M,8M")
PALM_RAM_CONFIG(palm2m, "2M", "4M,8M")
PALM_RAM_CONFIG(palm8m, "8M", nullptr)

#undef PALM_RAM_CONFIG

/* ----- ROM sets ----- */

// Files of 0x80000 or 0x100000 bytes load at 0; larger ones at 0x8000 with
// their first 16 KB again at 0, where the reset copies its vectors from.
#define PALM_SMALL(bios, name, size, crc) ROMX_LOAD(name, 0, size, CRC(crc), ROM_BIOS(bios))
#define PALM_LARGE(bios, name, size, crc) \
	ROMX_LOAD(name, 0x8000, size, CRC(crc), ROM_BIOS(bios)) \
	ROM_RELOAD(0, 0x4000)

#define PALM_SET_A \
	ROM_REGION16_BE(0x208000, "bios", 0) \
	ROM_SYSTEM_BIOS(0, "1.0e", "Palm OS 1.0 (English)") \
	PALM_SMALL(1, "palmos10-en.rom", 0x080000, 82030062) \
	ROM_SYSTEM_BIOS(1, "2.0eper", "Palm OS 2.0 Personal (English)") \
	PALM_SMALL(2, "palmos20-en-pers.rom", 0x100000, 40ea8baa) \
	ROM_SYSTEM_BIOS(2, "2.0epro", "Palm OS 2.0 Professional (English)") \
	PALM_SMALL(3, "palmos20-en-pro.rom", 0x100000, baa5b36a) \
	ROM_SYSTEM_BIOS(3, "2.0eprod", "Palm OS 2.0 Professional (English, Debug)") \
	PALM_SMALL(4, "palmis20-en-pro-dbg.rom", 0x100000, 0d1d3a3b) \
	ROM_SYSTEM_BIOS(4, "3.0e", "Palm OS 3.0 (English)") \
	PALM_LARGE(5, "palmos30-en.rom", 0x200000, 6f461f3d) \
	ROM_SYSTEM_BIOS(5, "3.0ed", "Palm OS 3.0 (English, Debug)") \
	PALM_LARGE(6, "palmos30-en-dbg.rom", 0x200000, 4deda226) \
	ROM_SYSTEM_BIOS(6, "3.0g", "Palm OS 3.0 (German)") \
	PALM_LARGE(7, "palmos30-de.rom", 0x200000, b991d6c3) \
	ROM_SYSTEM_BIOS(7, "3.0f", "Palm OS 3.0 (French)") \
	PALM_LARGE(8, "palmos30-fr.rom", 0x200000, a2a9ff6c) \
	ROM_SYSTEM_BIOS(8, "3.0s", "Palm OS 3.0 (Spanish)") \
	PALM_LARGE(9, "palmos30-sp.rom", 0x200000, 63a595be) \
	ROM_SYSTEM_BIOS(9, "3.3e", "Palm OS 3.3 (English)") \
	PALM_LARGE(10, "palmos33-en-iii.rom", 0x200000, 1eae0253) \
	ROM_SYSTEM_BIOS(10, "3.3f", "Palm OS 3.3 (French)") \
	PALM_LARGE(11, "palmos33-fr-iii.rom", 0x200000, d7894f5f) \
	ROM_SYSTEM_BIOS(11, "3.3g", "Palm OS 3.3 (German)") \
	PALM_LARGE(12, "palmos33-de-iii.rom", 0x200000, a5a99c45)

ROM_START(pilot1k)
	PALM_SET_A
	ROM_DEFAULT_BIOS("1.0e")
ROM_END

ROM_START(pilot5k)
	PALM_SET_A
	ROM_DEFAULT_BIOS("1.0e")
ROM_END

ROM_START(palmpers)
	PALM_SET_A
	ROM_DEFAULT_BIOS("1.0e")
ROM_END

ROM_START(palmpro)
	PALM_SET_A
	ROM_DEFAULT_BIOS("2.0epro")
ROM_END

ROM_START(palmiii)
	PALM_SET_A
	ROM_DEFAULT_BIOS("3.0e")
ROM_END

ROM_START(palmiiic)
	ROM_REGION16_BE(0x208000, "bios", 0)
	ROM_SYSTEM_BIOS(0, "3.5eb", "Palm OS 3.5 (English) beta")
	PALM_LARGE(1, "palmiiic350-en-beta.rom", 0x200000, d58521a4)
	ROM_SYSTEM_BIOS(1, "3.5c", "Palm OS 3.5 (Chinese)")
	PALM_LARGE(2, "palmiiic350-ch.rom", 0x200000, a9779f3a)
	ROM_SYSTEM_BIOS(2, "4.0e", "Palm OS 4.0 (English)")
	PALM_LARGE(3, "palmiiic40-en.rom", 0x200000, 6b2a5ad2)
	ROM_DEFAULT_BIOS("4.0e")
ROM_END

ROM_START(palmm100)
	ROM_REGION16_BE(0x208000, "bios", 0)
	ROM_SYSTEM_BIOS(0, "3.51e", "Palm OS 3.5.1 (English)")
	PALM_LARGE(1, "palmm100-351-en.rom", 0x200000, ae8dda60)
	ROM_DEFAULT_BIOS("3.51e")
ROM_END

ROM_START(palmm130)
	ROM_REGION16_BE(0x408000, "bios", 0)
	ROM_SYSTEM_BIOS(0, "4.0e", "Palm OS 4.0 (English)")
	PALM_LARGE(1, "palmm130-40-en.rom", 0x400000, 58046b7e)
	ROM_DEFAULT_BIOS("4.0e")
ROM_END

ROM_START(palmm505)
	ROM_REGION16_BE(0x408000, "bios", 0)
	ROM_SYSTEM_BIOS(0, "4.0e", "Palm OS 4.0 (English)")
	PALM_LARGE(1, "palmos40-en-m505.rom", 0x400000, 822a4679)
	ROM_SYSTEM_BIOS(1, "4.1e", "Palm OS 4.1 (English)")
	PALM_LARGE(2, "palmos41-en-m505.rom", 0x400000, d248202a)
	ROM_DEFAULT_BIOS("4.1e")
ROM_END

ROM_START(palmm515)
	ROM_REGION16_BE(0x408000, "bios", 0)
	ROM_SYSTEM_BIOS(0, "4.1e", "Palm OS 4.1 (English)")
	PALM_LARGE(1, "palmos41-en-m515.rom", 0x400000, 6e143436)
	ROM_DEFAULT_BIOS("4.0e")
ROM_END

ROM_START(palmv)
	ROM_REGION16_BE(0x208000, "bios", 0)
	ROM_SYSTEM_BIOS(0, "3.1e", "Palm OS 3.1 (English)")
	PALM_LARGE(1, "palmv31-en.rom", 0x200000, 4656b2ae)
	ROM_SYSTEM_BIOS(1, "3.1g", "Palm OS 3.1 (German)")
	PALM_LARGE(2, "palmv31-de.rom", 0x200000, a9631dcf)
	ROM_SYSTEM_BIOS(2, "3.1f", "Palm OS 3.1 (French)")
	PALM_LARGE(3, "palmv31-fr.rom", 0x200000, 0d933a1c)
	ROM_SYSTEM_BIOS(3, "3.1s", "Palm OS 3.1 (Spanish)")
	PALM_LARGE(4, "palmv31-sp.rom", 0x200000, cc46ca1f)
	ROM_SYSTEM_BIOS(4, "3.1j", "Palm OS 3.1 (Japanese)")
	PALM_LARGE(5, "palmv31-jp.rom", 0x200000, c786db12)
	ROM_SYSTEM_BIOS(5, "3.1e2", "Palm OS 3.1 (English) v2")
	PALM_LARGE(6, "palmv31-en-2.rom", 0x200000, caced2bd)
	ROM_DEFAULT_BIOS("3.1e2")
ROM_END

// The Vx files load at 0 with no second copy.
ROM_START(palmvx)
	ROM_REGION16_BE(0x208000, "bios", 0)
	ROM_SYSTEM_BIOS(0, "3.3e", "Palm OS 3.3 (English)")
	PALM_SMALL(1, "palmvx33-en.rom", 0x200000, 3fc0cc6d)
	ROM_SYSTEM_BIOS(1, "4.0e", "Palm OS 4.0 (English)")
	PALM_SMALL(2, "palmvx40-en.rom", 0x200000, 488e4638)
	ROM_SYSTEM_BIOS(2, "4.1e", "Palm OS 4.1 (English)")
	PALM_SMALL(3, "palmvx41-en.rom", 0x200000, e59f4dff)
	ROM_DEFAULT_BIOS("4.1e")
ROM_END

ROM_START(visor)
	ROM_REGION16_BE(0x208000, "bios", 0)
	ROM_SYSTEM_BIOS(0, "3.52e", "Palm OS 3.5.2 (English)")
	PALM_LARGE(1, "visor-352-en.rom", 0x200000, c9e55271)
	ROM_DEFAULT_BIOS("3.52e")
ROM_END

ROM_START(spt1500)
	ROM_REGION16_BE(0x208000, "bios", 0)
	ROM_SYSTEM_BIOS(0, "4.1pim", "Version 4.1 (pim)")
	PALM_LARGE(1, "spt1500v41-pim.rom", 0x200000, 29e50eaf)
	ROM_SYSTEM_BIOS(1, "4.1pimnoft", "Version 4.1 (pimnoft)")
	PALM_LARGE(2, "spt1500v41-pimnoft.rom", 0x200000, 4b44f284)
	ROM_SYSTEM_BIOS(2, "4.1nopimnoft", "Version 4.1 (nopimnoft)")
	PALM_LARGE(3, "spt1500v41-nopimnoft.rom", 0x200000, 4ba19190)
ROM_END

ROM_START(spt1700)
	ROM_REGION16_BE(0x208000, "bios", 0)
	ROM_SYSTEM_BIOS(0, "1.03pim", "Version 1.03 (pim)")
	PALM_LARGE(1, "spt1700v103-pim.rom", 0x200000, 9df4ee50)
ROM_END

ROM_START(spt1740)
	ROM_REGION16_BE(0x208000, "bios", 0)
	ROM_SYSTEM_BIOS(0, "1.03pim", "Version 1.03 (pim)")
	PALM_LARGE(1, "spt1740v103-pim.rom", 0x200000, c29f341c)
	ROM_SYSTEM_BIOS(1, "1.03pimnoft", "Version 1.03 (pimnoft)")
	PALM_LARGE(2, "spt1740v103-pimnoft.rom", 0x200000, b2d49d5c)
	ROM_SYSTEM_BIOS(2, "1.03nopim", "Version 1.03 (nopim)")
	PALM_LARGE(3, "spt1740v103-nopim.rom", 0x200000, 8ea7e652)
ROM_END

#undef PALM_SET_A
#undef PALM_LARGE
#undef PALM_SMALL

/* ----- system drivers ----- */

#define PALM_DRIVER(name, parent, description, year, maker, config, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/palm.cpp", parent, #name, description, year, maker, \
		                                config##_machine_config, INPUT_PORTS_NAME(palm), palm_driver_init, \
		                                ROM_NAME(name), nullptr, flags };

PALM_DRIVER(pilot1k, "0", "Pilot 1000", "1996", "U.S. Robotics", pilot1k, 0xa00)
PALM_DRIVER(pilot5k, "pilot1k", "Pilot 5000", "1996", "U.S. Robotics", pilot5k, 0xa00)
PALM_DRIVER(palmpers, "pilot1k", "Palm Pilot Personal", "1997", "U.S. Robotics", pilot5k, 0xa00)
PALM_DRIVER(palmpro, "pilot1k", "Palm Pilot Pro", "1997", "U.S. Robotics", palmpro, 0xa00)
PALM_DRIVER(palmiii, "pilot1k", "Palm III", "1998", "3Com", palm2m, 0xa00)
PALM_DRIVER(palmiiic, "pilot1k", "Palm IIIc", "1998", "Palm Inc.", palm2m, 0x8)
PALM_DRIVER(palmm100, "pilot1k", "Palm m100", "2000", "Palm Inc.", palm2m, 0x8)
PALM_DRIVER(palmm130, "pilot1k", "Palm m130", "2000", "Palm Inc.", palm2m, 0x8)
PALM_DRIVER(palmm505, "pilot1k", "Palm m505", "2001", "Palm Inc.", palm2m, 0x8)
PALM_DRIVER(palmm515, "pilot1k", "Palm m515", "2001", "Palm Inc.", palm2m, 0x8)
PALM_DRIVER(palmv, "pilot1k", "Palm V", "1999", "3Com", palm2m, 0x8)
PALM_DRIVER(palmvx, "pilot1k", "Palm Vx", "1999", "Palm Inc.", palm8m, 0x8)
PALM_DRIVER(visor, "pilot1k", "Visor Edge", "2001", "Handspring", palm8m, 0x8)
PALM_DRIVER(spt1500, "pilot1k", "SPT 1500", "19??", "Symbol", palm8m, 0x8)
PALM_DRIVER(spt1700, "pilot1k", "SPT 1700", "19??", "Symbol", palm8m, 0x8)
PALM_DRIVER(spt1740, "pilot1k", "SPT 1740", "19??", "Symbol", palm8m, 0x8)

#undef PALM_DRIVER
