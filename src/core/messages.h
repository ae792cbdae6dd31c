// Every text the user sees, in French and English, and the names of its
// rows. Code names a row only through MessageRow: a new text gets a name
// here and its two sentences in messages.cpp.
#pragma once

namespace korvane {

constexpr int kMessageRowCount = 340;

enum Language : int { kFrench = 0, kEnglish = 1 };

// The rows of the message table. Rows without a name are unused and read "".
enum MessageRow : int {
  kMessageWindowTitle = 0,  // "%s": the version
  kMessageAboutCaption = 1,
  kMessageAboutVersion = 2,  // "%s": the version
  kMessageAboutDescription = 3,
  kMessageAboutAuthors = 4,
  kMessageAboutLicenceTitle = 5,
  kMessageAboutTerms = 6,
  kMessageHelpCaption = 8,
  kMessageAliceKeyboardCaption = 9,
  kMessageWarningCaption = 10,
  kMessageFatalErrorCaption = 11,
  kMessageConfirmationCaption = 12,
  kMessageMc10KeyboardCaption = 13,
  kMessageConfirmMachineChange = 15,
  kMessageWarningAdvice = 16,
  kMessageAboutProgramDirectory = 17,  // "%s": where korvane.ini and rom/ are
  // A program started from its tape: a BASIC program the monitor could only
  // list (the program, then the ROM image's path), a tape without a program
  // (the second with its file type), a start that gave up after a command.
  kMessageBasicNeedsRom = 18,
  kMessageNoProgramOnTape = 19,
  kMessageTapeFileNotProgram = 20,
  kMessageStartGaveUp = 21,  // the tape, then the command
  kMessageWindowRegistrationFailed = 22,
  kMessageWindowCreationFailed = 23,
  kMessageBitmapFailed = 24,
  kMessageCopyToClipboard = 26,
  kMessageStartNoPrompt = 27,  // "%s": the tape; no prompt after the start's hard reset
  kMessageTapeOpenError = 28,  // a tape file that could not be opened
  kMessageListingLineTooLong = 29,  // "%u": the skipped line number
  kMessageWriteFailed = 30,  // the old file is whole, the data in memory
  kMessageSnapshotMediumRefused = 31,  // a snapshot's medium name is no image file
  kMessageListingTapeExists = 32,  // a converted listing's .k7 is taken
  kMessageRecordingUnsupported = 33,  // PCM of a size, rate or channel count not read
  kMessageRecordingSilent = 34,  // no cassette signal: an empty tape
  kMessageIllegalOpcode = 35,  // the processor stopped on an invalid operation code
  kMessageTapeBlockColumns = 36,  // the heading of the block list of `korvane-cli tape-files`
  kMessageChecksumGood = 37,  // the block list: a good checksum
  kMessageChecksumWrong = 38,  // the block list: a wrong checksum
  kMessageRecordingTooLarge = 39,  // over 1 GB: refused
  kMessageEndOfTape = 40,
  kMessageNoTapeUnit = 41,
  kMessageTapeWriteProtected = 42,
  kMessageRecordingFailedBlocks = 43,  // the blocks whose checksum failed (%s after the file)
  kMessageRecordingRead = 44,  // every block good (the runner's summary)
  kMessageRecordingNotWav = 45,  // no WAV header, or cut short
  kMessageRecordingNoData = 46,  // no "data" chunk
  kMessageRecordingNotPcm = 47,  // compressed or floating point
  kMessageMenuFile = 48,
  kMessageMenuLoadTape = 49,
  kMessageMenuUnloadTape = 50,
  kMessageMenuLoadDisk = 51,  // "%i": the drive
  kMessageMenuUnloadDisk = 52,  // "%i": the drive
  kMessageMenuScreenshot = 53,
  kMessageMenuSaveSnapshot = 54,
  kMessageMenuRestoreSnapshot = 55,
  kMessageMenuPause = 56,
  kMessageMenuResetProgram = 57,
  kMessageMenuHardReset = 58,
  kMessageMenuExit = 59,
  kMessageMenuOptions = 60,
  kMessageMenuSettings = 61,
  kMessageMenuKeyboard = 62,
  kMessageMenuSimulateKeyboard = 63,
  kMessageInUseReason = 64,  // why a medium was not written: another Korvane holds it
  kMessageMenuTools = 65,
  kMessageMenuDebugger = 66,
  kMessageMenuTapeUnit = 67,
  kMessageMenuLoadAndRunTape = 68,
  kMessageMenuFastForward = 69,
  kMessageMenuHelp = 70,
  kMessageMenuKorvaneHelp = 71,
  kMessageMenuAbout = 72,
  kMessageMenuAliceKeyboard = 73,
  kMessageMenuMc10Keyboard = 74,
  kMessageOptionalRam = 75,
  kMessageApply = 76,
  kMessageRestoreDefaults = 77,
  kMessageCancel = 78,
  kMessageOk = 79,
  kMessageSettingsCaption = 80,
  kMessageLanguage = 81,
  kMessageFrench = 82,
  kMessageEnglish = 83,
  kMessageComputer = 84,
  kMessageWriteProtection = 85,
  kMessageTape = 86,
  kMessageDisk = 87,  // "%i": the drive
  kMessageProcessor = 88,
  kMessageStopOnIllegalOpcode = 89,
  kMessageVolume = 90,
  kMessagePcJoystick = 91,
  kMessageEmulatesStick = 92,
  // A medium file another Korvane holds: loaded write-protected, or its
  // changes left unwritten.
  kMessageMediumInUse = 93,
  kMessageMediumInUseNotWritten = 94,
  kMessageZoomFactor = 95,
  kMessageZoomWidth = 96,
  kMessageZoomWidthUnit = 97,
  kMessageZoomHeight = 98,
  kMessageZoomHeightUnit = 99,
  kMessageKeyboardCaption = 100,
  kMessageScanCodeLabel = 101,
  kMessageKeyMapHowTo = 102,
  kMessageKeyMapAvoid = 103,
  kMessageKeyboardGroup = 104,
  kMessageJoystick0 = 105,
  kMessageJoystick1 = 106,
  kMessageUp = 107,
  kMessageLeft = 108,
  kMessageRight = 109,
  kMessageDown = 110,
  kMessageDefaultValues = 111,
  kMessageKeyMapCancel = 112,
  kMessageSettingsInUse = 113,  // "%s": the program directory another Korvane uses
  kMessageNotEmulated = 114,
  kMessageKeyTextUnknown = 115,
  kMessageKeyAlreadyUsed = 116,
  kMessageDiskFile = 117,  // a disk image that could not be opened
  kMessageNoTapeBlock = 118,  // the tape file list of a file without one
  kMessageMenuRecentFiles = 119,
  kMessageSimulationCaption = 120,
  kMessageTextFileToSend = 121,
  kMessageBrowse = 122,
  kMessageSimulationWays = 123,  // quotes the labels of the two simulation buttons
  kMessageRefreshEveryKey = 124,
  kMessageRefreshEveryLine = 125,
  kMessageTypingGaveUp = 126,  // the ROM never asked for a key
  kMessageQuit = 127,
  kMessageSimulateClipboard = 128,
  kMessageSimulateFile = 129,
  kMessageTypedFileUnread = 130,  // a text file to type that cannot be read
  kMessageKeyMapSize = 131,  // korvane.key of another size than 256 bytes
  kMessageScreenshotSaved = 132,
  kMessageScreenshotNumbersUsed = 133,
  kMessageScreenshotError = 134,
  kMessageSnapshotSaved = 135,
  kMessageSnapshotNumbersUsed = 136,
  kMessageSnapshotError = 137,
  kMessageSnapshotLoaded = 138,
  kMessageSnapshotRefused = 139,  // the file was left unread
  kMessageTapeUnitCaption = 140,
  kMessageBinaryFileUnread = 141,  // the debugger's binary file, left unloaded
  kMessageLoadK7 = 142,
  kMessageUnloadK7 = 143,
  kMessageRecentFileGone = 144,  // a recent file that is no longer there
  kMessageClipboardError = 145,
  kMessageCreateFile = 146,  // the file chooser's create prompt
  kMessageNoDiskDrive = 147,  // a disk image dropped on a diskless machine
  kMessageNoRecentFiles = 148,  // the Recent files submenu while empty
  kMessageUnknownFileKind = 149,  // a dropped file of no known kind
  kMessageDebuggerCaption = 150,
  kMessageRegisters = 151,
  kMessageConfirmChange = 152,
  kMessageCancelChange = 153,
  kMessageProtectionFlags = 154,
  kMessageMemoryDump = 155,
  kMessagePcDisassembly = 156,
  kMessageExecution = 157,
  kMessageBreakpoint = 158,
  kMessageExec = 159,
  kMessageStop = 160,
  kMessageInactive = 161,
  kMessageStatic = 162,
  kMessageNextStep = 163,
  kMessageStepOver = 164,
  kMessagePatchGroup = 165,
  kMessageAddress = 166,
  kMessageValue = 167,
  kMessageRefresh = 168,
  kMessageModify = 169,
  kMessageRomWrongSize = 170,  // a user's ROM image left unused
  kMessageNotARegularFile = 171,  // a folder, pipe or device given as a medium
  kMessageTapeFileColumns = 172,  // the heading of the tape file list's columns
  kMessageLoadBinary = 173,
  kMessageListHint = 174,
  kMessageEf9345Group = 175,
  kMessagePrinterFile = 176,  // the printer file cannot be written
  kMessageDiskTooSmall = 177,  // padded in memory
  kMessageDiskTooLarge = 178,  // loaded write-protected
  kMessageTapeTooLarge = 179,  // refused
  kMessageReadOnlyMedium = 180,  // loaded write-protected
  kMessageTapeFull = 181,  // the tape reached the largest file read
  kMessageListingTooLarge = 182,  // its tape would pass the largest file read
  kMessageSoundFileFull = 183,  // --audio reached the WAV format's size limit
  // A restored snapshot's media: may its changes go to this file, the
  // status bar's list of the others, unwritten changes a restore replaces.
  kMessageConfirmSnapshotMedium = 184,
  kMessageSnapshotMediumProtected = 185,
  kMessageConfirmLoseChanges = 186,
  // The box for a medium that could not be written at exit: the file, the
  // reason, and its three buttons.
  kMessageExitWriteFailed = 187,
  kMessageRetry = 188,
  kMessageSaveAs = 189,
  kMessageDiscard = 190,
  kMessageRecordingTooLargeToWrite = 191,  // a conversion the reader would refuse
  // The names of the file dialogs' filters, the patterns added after them.
  kMessageFilterAllTapes = 192,
  kMessageFilterK7 = 193,
  kMessageFilterC10 = 194,
  kMessageFilterCas = 195,
  kMessageFilterWav = 196,
  kMessageFilterListings = 197,
  kMessageFilterDisks = 198,
  kMessageFilterBitmaps = 199,
  kMessageFilterSnapshots = 200,
  kMessageFilterTexts = 201,
  kMessageFilterBinaries = 202,
  kMessageFilterAllFiles = 203,
  kMessageCcFlags = 204,  // the debugger's label of the condition code bits
  kMessageIntegerScaling = 205,
  kMessageStatusPaused = 206,  // after the machine's name while the processor is paused
  // The tape unit's controls as a screen reader names them.
  kMessageTapeCounterName = 207,
  kMessageTapeFileNameName = 208,
  kMessageTapeFilesName = 209,
  kMessageRecordKeyName = 210,
  kMessagePlayKeyName = 211,
  kMessageStopKeyName = 212,
  kMessageEjectKeyName = 213,
  kMessageWindToStartName = 214,
  kMessageWindToEndName = 215,
  kMessageWindBackName = 216,
  kMessageWindForwardName = 217,
  kMessageKeyKeptByKorvane = 218,  // "%s": a PC key the window keeps for its commands
  kMessagePcKeyboard = 219,
  kMessageTypeByCharacter = 220,
  // What a screen reader says for the settings' arrow buttons.
  kMessageFrequencyHalveName = 221,
  kMessageFrequencyDownName = 222,
  kMessageFrequencyNominalName = 223,
  kMessageFrequencyUpName = 224,
  kMessageFrequencyDoubleName = 225,
  kMessageVolumeDownName = 226,
  kMessageVolumeUpName = 227,
  // A medium's file replaced since it was loaded: the warning (the file),
  // and the reason the exit box gives.
  kMessageMediumReplacedNotWritten = 228,
  kMessageReplacedReason = 229,
  // A snapshot: one from a newer Korvane ("%u": its state version), and a
  // path too long for its field, refused at save rather than cut.
  kMessageSnapshotNewer = 230,
  kMessageSnapshotPathTooLong = 231,
  // The desktop's words about what happened, and its View menu.
  kMessageFileNotFound = 240,  // "%s": a file named on the command line
  kMessageNoSound = 241,  // "%s": why the sound device did not open
  kMessageProgramFolderReadOnly = 242,  // "%s": the program folder
  kMessageMenuView = 243,
  kMessageMenuFullScreen = 244,
  kMessageMenuZoom = 245,  // "%i": percent
  kMessageMenuQuickSnapshot = 246,
  kMessageMenuQuickRestore = 247,
  kMessageMenuQuickScreenshot = 248,
  kMessageTipReadOnly = 249,  // the status bar's marks
  kMessageTipWritable = 250,
  kMessageTipDiskHead = 251,
  kMessageAboutLanguage = 252,  // where the language is changed
  kMessageExitBoxWaiting = 253,  // "%s": the box's title; a line on the terminal
  kMessageTapeWriteProtectedFile = 254,  // "%s": the tape file
  kMessageWhyNotWritten = 255,  // "%s" the file, then the reason
  kMessageKeyAlreadyUsedNamed = 256,  // "%s": the PC key, then the machine key
  kMessageNoQuickSnapshot = 257,  // F8 with no quick snapshot in the program folder
  kMessageTipMachine = 259,
  kMessageTipTapeCounter = 260,
  kMessageMenuQuickNote = 261,  // a quick file saved, in the status bar: "%s" the file
  kMessageHelpSearch = 262,  // the help window's search field
  // Korvane's own: running a program from its tape.
  kMessageMachineChangedToRun = 280,  // "%s": the tape; the second %s the configuration
  kMessageMonitorProgramTooBig = 281,  // "%s": the tape; the monitor did not load it
  kMessageStartLoadFailed = 282,       // "%s": the tape; the second %s the machine's answer
  kMessageJoinedTapeUnreadable = 283,  // "%s": a file to be added to the tape
  // The web page's own controls and notices, rows of their own from 300 on.
  kMessageWebRun = 300,
  kMessageWebShare = 301,
  kMessageWebLinkCopied = 302,  // "%s": the link
  kMessageWebStoredFiles = 303,
  kMessageWebNoStoredFiles = 304,
  kMessageWebDelete = 305,
  kMessageWebDownload = 306,
  kMessageWebBytes = 307,  // "%s": a size in bytes
  kMessageWebReadOnlyTab = 308,  // another tab holds the stored files
  kMessageWebTakeOver = 309,
  kMessageWebStorageFailed = 310,  // "%s": the browser's reason
  kMessageWebServedTapeMissing = 311,  // "%s": the name in ?tape=
  kMessageWebUnknownMachine = 312,  // "%s": the name in ?machine=
  kMessageWebNewTape = 315,
  kMessageWebBrowserKeys = 316,  // Ctrl shortcuts, F5, F11 and F12 given to the page
  kMessageWebReadScreen = 317,
  kMessageWebFollowScreen = 318,
  kMessageWebScreenName = 319,
  kMessageWebMenu = 320,
  kMessageWebEjectDisk = 321,
  kMessageWebDrive = 322,
  kMessageWebNoQuickSnapshot = 325,  // F8 or its button with no quick snapshot kept
  kMessageWebOpenFiles = 326,
  kMessageWebStoredFileDeleted = 327,  // "%s": the file
  kMessageWebStartedProgram = 328,  // "%s": the program
  kMessageWebKeyboardKeys = 329,  // the picture's keys as a group, for a screen reader
};

// Row 0..kMessageRowCount - 1 in the given language (anything but kEnglish
// reads French); an unused or out-of-range row gives "".
const char* MessageText(int row, int language);

}  // namespace korvane
