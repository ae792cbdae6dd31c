/*
 * Supplies the texts of Korvane's windows, menus, dialogs and warnings in French and English,
 * looked up by row number. The texts are written as a sparse list, one entry for each row in use,
 * which a compile-time check tests for order and range. A second compile-time step spreads that
 * list over a dense table with a slot for every row, so a lookup is a plain index with no search.
 * Nothing here changes at run time: MessageText, the one function visible outside, reads the
 * finished table and returns pointers to string literals. To add a text, place its entry where its
 * row number falls in the list, or the build stops.
 */
#include "core/messages.h"

#include <array>

namespace korvane {
namespace {

// One line of the source list, before it is spread over the table. The entries are
// brace-initialised by position, so the order of the fields is part of the format: row, then
// French, then English. The two texts have the same type, so an entry with its languages swapped
// still compiles and passes the row check, and would show English to French users. Keep the field
// order in step with the entries and with BuildMessageTable.
struct MessageEntry {
  // Index of the table slot this entry fills. It must be at least 0, below kMessageRowCount and
  // larger than the row of the entry before it. Gaps are allowed: a row with no entry keeps two
  // empty texts. Since the row is stored in the entry, the position in the list does not decide
  // the slot; the fifth entry may well fill row 6.
  int row;
  // Lands in column 0 of the table, which is also what MessageText falls back to for a language it
  // does not know. In the menu bar's titles an ampersand precedes the letter used with Alt. The
  // French titles take F, O, U, H and A, so a new menu needs a letter that is still unused,
  // checked separately for each language.
  const char* french;
  // Lands in column 1. Where a text has placeholders, they must agree with the French text in kind
  // and order, so that one argument list fits both: kMessageTapeFileNotProgram takes %s and then
  // %u in either language. The same goes for tabs that separate columns: kMessageTapeBlockColumns
  // has six headings in both. The compile-time check looks at row numbers alone and notices no
  // mismatch here.
  const char* english;
};

// Rows 4 and 6 are Korvane's own wording.
constexpr const char* kAuthorsFrench =
    "Programme : les développeurs de Korvane\n"
    "BASIC disque : l'auteur des ROM d'origine, non fournies avec Korvane\n"
    "Page web : voir la documentation fournie avec Korvane";
// The same three lines as the French text, in the same order. The compiler joins neighbouring
// literals with nothing between them, so the \n at the end of the first two is what separates the
// lines. The last has none, which leaves no blank line at the end of the text.
constexpr const char* kAuthorsEnglish =
    "Program: the Korvane developers\n"
    "Disk BASIC: the author of the original ROMs, not shipped with Korvane\n"
    "Web page: see the documentation shipped with Korvane";
// A single paragraph with no \n, unlike the authors' text. Each literal but the last therefore has
// to end with a space: without the one after "librement," the joined text would read
// "librement,sans le vendre". Keep those spaces when moving words from one source line to another.
constexpr const char* kTermsFrench =
    "Korvane est un logiciel gratuit. Vous pouvez le copier et le distribuer librement, "
    "sans le vendre et sans le modifier. Il est fourni tel quel, sans aucune garantie : "
    "vous l'utilisez à vos risques. Les ROM des ordinateurs émulés appartiennent à leurs "
    "auteurs et ne sont pas fournies.";
// Makes the same statements as kTermsFrench: free copying, no sale or modification, no warranty,
// ROMs not supplied. A change to the terms has to be made in both texts, as nothing compares them.
// The pieces are cut at other places than in French, which does not matter once they are joined,
// as long as the trailing spaces stay.
constexpr const char* kTermsEnglish =
    "Korvane is freeware. You may copy and distribute it freely, provided you neither "
    "sell nor modify it. It comes as is, without any warranty: you use it at your own risk. "
    "The ROMs of the emulated computers belong to their authors and are not supplied.";

// Row 123 quotes the labels of the two buttons (rows 128 and 129), so the
// French text is built from the same literals.
#define KORVANE_SIMULATE_CLIPBOARD_FR "Simuler avec le presse-papier"
// These have to be macros: the compiler joins neighbouring string literals, but it cannot join a
// literal with a const char* constant, even a constexpr one. The macro expands to a bare literal,
// which can stand in the middle of kSimulationWaysFrench. Both names are undefined again once the
// French constants are built, so the table further down cannot use them.
#define KORVANE_SIMULATE_FILE_FR "Simuler avec le fichier texte"
// Keeps the label under a name that outlives the #undef, for the button's own row in the table.
// Rewording the macro thus changes the French button and the explanation together. The English
// side has no such link: "Simulate with the clipboard" is spelled out once in the button's row and
// once in the kMessageSimulationWays entry, so a new English label has to be typed in both places.
constexpr const char* kSimulateClipboardFrench = KORVANE_SIMULATE_CLIPBOARD_FR;
// The second button's label, tied to its explanation in the same way. Its English counterpart,
// "Simulate with the text file", also stands in two entries that have to be kept equal by hand.
constexpr const char* kSimulateFileFrench = KORVANE_SIMULATE_FILE_FR;
// Three lines: an introduction and one item for each button, with \n after the first two. The
// escaped quotes on either side of a macro put the label in quotation marks, so the second line
// ends with: cliquer sur "Simuler avec le presse-papier". The space between a closing quote and
// the macro name is needed, because a name that touches a string literal is read as that literal's
// suffix and the macro would not be expanded.
constexpr const char* kSimulationWaysFrench =
    "Deux méthodes de simulation du clavier sont possibles :\n"
    "- Copier un texte dans le presse-papier et cliquer sur \"" KORVANE_SIMULATE_CLIPBOARD_FR "\".\n"
    "- Sélectionner un fichier texte dans le cadre ci-dessus et cliquer sur \"" KORVANE_SIMULATE_FILE_FR "\".";
#undef KORVANE_SIMULATE_CLIPBOARD_FR
#undef KORVANE_SIMULATE_FILE_FR

// Only the rows something shows; every other row reads "". The menu's
// labels carry no key names: the menu shows the keys of the command table.
// clang-format off
constexpr MessageEntry kMessageRows[] = {
    {kMessageWindowTitle, "Korvane %s - Émulateur du MC10 Tandy, des Alice 4K, Alice 32 et Alice 90 Matra-Hachette", "Korvane %s - Tandy MC10, Matra-Hachette Alice 4K, Alice 32 and Alice 90 emulator"},
    {kMessageAboutCaption, "À propos de Korvane", "About Korvane"},
    {kMessageAboutVersion, "Korvane - Version %s", "Korvane - Version %s"},
    {kMessageAboutDescription, "Émulateur pour Linux des Tandy MC10, Matra-Hachette Alice 4K, Alice 32 et Alice 90.", "Emulator for Linux of the Tandy MC10 and the Matra-Hachette Alice 4K, Alice 32 and Alice 90."},
    {kMessageAboutAuthors, kAuthorsFrench, kAuthorsEnglish},
    {kMessageAboutLicenceTitle, "Licence", "License"},
    {kMessageAboutTerms, kTermsFrench, kTermsEnglish},
    {kMessageHelpCaption, "Korvane - Aide", "Korvane - Help"},
    {kMessageAliceKeyboardCaption, "Clavier Alice", "Alice keyboard"},
    {kMessageWarningCaption, "Korvane - Anomalie", "Korvane - Warning"},
    {kMessageFatalErrorCaption, "Korvane - Erreur fatale", "Korvane - Fatal error"},
    {kMessageConfirmationCaption, "Korvane - Confirmation", "Korvane - Confirmation"},
    {kMessageMc10KeyboardCaption, "Clavier MC10", "MC10 keyboard"},
    {kMessageConfirmMachineChange, "Redémarrage nécessaire - Voulez-vous continuer ?", "Restart needed - Do you want to continue?"},
    {kMessageWarningAdvice, "Si l'anomalie persiste, réinitialisez\nl'ordinateur émulé ou modifiez les\nparamètres avant de cliquer sur OK", "If the warning comes back, reset\nthe emulated computer or change the\nsettings before clicking OK"},
    {kMessageAboutProgramDirectory, "Dossier du programme (réglages, ROM, instantanés) : %s", "Program folder (settings, ROMs, snapshots): %s"},
    // Korvane's own: a program started from its tape with no typing.
    {kMessageBasicNeedsRom, "%s est un programme BASIC : le moniteur de Korvane l'a chargé et listé ; pour le lancer, copiez l'image ROM du BASIC de la machine sous le nom %s",
     "%s is a BASIC program: Korvane's monitor has loaded and listed it; to run it, copy the machine's BASIC ROM image to %s"},
    {kMessageNoProgramOnTape, "%s ne contient aucun programme à lancer (pas de bloc de nom lisible) : la cassette est insérée sans être lancée",
     "%s holds no program to run (no readable name block): the tape is inserted but not run"},
    {kMessageTapeFileNotProgram, "%s contient un fichier de type %u, pas un programme : la cassette est insérée sans être lancée",
     "%s holds a file of type %u, not a program: the tape is inserted but not run"},
    {kMessageStartGaveUp, "Le programme de %s n'a pas démarré : l'ordinateur n'est pas revenu à son invite après %s",
     "The program on %s did not start: the computer did not come back to its prompt after %s"},
    {kMessageWindowRegistrationFailed, "Erreur d'enregistrement de la fenêtre", "Window registration failed"},
    {kMessageWindowCreationFailed, "Erreur de création de la fenêtre", "Window creation failed"},
    {kMessageBitmapFailed, "Erreur CreateDIBSection", "CreateDIBSection Failed"},
    {kMessageCopyToClipboard, "Copier la sélection dans le presse-papier ?", "Copy the selected lines to the clipboard?"},
    {kMessageStartNoPrompt, "Le programme de %s n'a pas démarré : l'ordinateur n'a pas atteint son invite après le démarrage à froid",
     "The program on %s did not start: the computer did not reach its prompt after the hard reset"},
    {kMessageTapeOpenError, "Erreur d'ouverture du fichier K7", "K7 file open error"},
    {kMessageListingLineTooLong, "Ligne %u du listing trop longue : elle n'a pas été convertie",
     "Listing line %u is too long: it was not converted"},  // Korvane's own
    // Korvane's own: files written back or saved.
    {kMessageWriteFailed, "Le fichier %s n'a pas pu être écrit : l'ancien fichier est intact et les nouvelles données restent en mémoire",
     "The file %s could not be written: the old file is intact and the new data stay in memory"},
    {kMessageSnapshotMediumRefused, "%s, nommé par une sauvegarde, n'a pas été écrit (fichier non autorisé, ou qui n'est pas une image .k7, .c10, .cas, .wav ou .fd ordinaire) : les données restent en mémoire",
     "%s, named by a snapshot, was not written (a file not allowed, or no plain .k7, .c10, .cas, .wav or .fd image): the data stay in memory"},
    {kMessageListingTapeExists, "La cassette convertie d'un listing n'a pas été écrite : %s existe déjà. Elle reste en mémoire",
     "The tape converted from a listing was not written: %s already exists. It stays in memory"},
    // Korvane's own: recordings of cassettes (WAV files) read as tapes.
    {kMessageRecordingUnsupported, "%s : ce format WAV n'est pas lu (8, 16 ou 24 bits, 1 ou 2 canaux, 8000 à 96000 Hz) : la cassette n'a pas été chargée",
     "%s: this WAV format is not read (8, 16 or 24 bits, 1 or 2 channels, 8000 to 96000 Hz): the tape was not loaded"},
    {kMessageRecordingSilent, "%s : aucun signal de cassette dans l'enregistrement : la cassette est vide",
     "%s: no cassette signal in the recording: the tape is empty"},
    {kMessageIllegalOpcode, "Code opération 6803 invalide", "Illegal 6803 operation code"},
    // Korvane's own: the block list of the runner's tape-files.
    {kMessageTapeBlockColumns, "bloc\tcompteur\tsecondes\ttype\tlongueur\tsomme", "block\tcounter\tseconds\ttype\tlength\tchecksum"},
    {kMessageChecksumGood, "bonne", "good"},
    {kMessageChecksumWrong, "FAUSSE", "WRONG"},
    {kMessageRecordingTooLarge, "L'enregistrement %s dépasse 1 Go : il n'a pas été chargé",
     "The recording %s is larger than 1 GB: it was not loaded"},
    {kMessageEndOfTape, "Fin de cassette. Rembobinage nécessaire.", "End of tape. Please rewind."},
    {kMessageNoTapeUnit, "Lecteur de cassette non sélectionné", "Tape device not selected"},
    {kMessageTapeWriteProtected, "Fichier K7 protégé en écriture", "The K7 file is write-protected"},
    {kMessageRecordingFailedBlocks, "%s : blocs lus : %u, somme de contrôle fausse dans les blocs (compteur, secondes) %s",
     "%s: blocks read: %u, wrong checksum in blocks (counter, seconds) %s"},
    {kMessageRecordingRead, "%s : blocs lus : %u, sans erreur", "%s: blocks read: %u, no error"},
    {kMessageRecordingNotWav, "%s n'est pas un fichier WAV lisible (en-tête absent ou tronqué) : la cassette n'a pas été chargée",
     "%s is not a readable WAV file (its header is missing or cut short): the tape was not loaded"},
    {kMessageRecordingNoData, "%s : le fichier WAV n'a pas de bloc de données : la cassette n'a pas été chargée",
     "%s: the WAV file has no data chunk: the tape was not loaded"},
    {kMessageRecordingNotPcm, "%s : les échantillons ne sont pas en PCM (compressés ou en virgule flottante) : la cassette n'a pas été chargée",
     "%s: its samples are not PCM (compressed or floating point): the tape was not loaded"},
    {kMessageMenuFile, "&Fichier", "&File"},
    {kMessageMenuLoadTape, "Charger cassette...", "Load tape..."},
    {kMessageMenuUnloadTape, "Retirer cassette", "Unload tape"},
    {kMessageMenuLoadDisk, "Charger disquette %i...", "Load disk %i..."},
    {kMessageMenuUnloadDisk, "Retirer disquette %i", "Unload disk %i"},
    {kMessageMenuScreenshot, "Copier l'écran...", "Save screenshot..."},
    {kMessageMenuSaveSnapshot, "Sauver état actuel...", "Save snapshot..."},
    {kMessageMenuRestoreSnapshot, "Restaurer état...", "Restore snapshot..."},
    {kMessageMenuPause, "Pause processeur", "Processor pause"},
    {kMessageMenuResetProgram, "Initialisation prog.", "Reset program"},
    {kMessageMenuHardReset, "Démarrage à froid", "Hard reset"},
    {kMessageMenuExit, "Quitter", "Exit"},
    {kMessageMenuOptions, "&Options", "&Options"},
    {kMessageMenuSettings, "Paramètres...", "Settings..."},
    {kMessageMenuKeyboard, "Clavier...", "Keyboard..."},
    {kMessageMenuSimulateKeyboard, "Simuler le clavier...", "Simulate keyboard..."},
    {kMessageInUseReason, "il est utilisé par un autre Korvane", "it is in use by another Korvane"},  // Korvane's own
    {kMessageMenuTools, "O&utils", "&Tools"},  // Alt+O is Options
    {kMessageMenuDebugger, "Mise au point...", "Debugger..."},
    {kMessageMenuTapeUnit, "Magnétophone...", "Tape unit..."},
    {kMessageMenuLoadAndRunTape, "Charger et lancer une cassette...", "Load and run a tape..."},
    {kMessageMenuFastForward, "Avance rapide", "Fast forward"},
    {kMessageMenuHelp, "&Aide", "&Help"},
    {kMessageMenuKorvaneHelp, "Aide de Korvane...", "Korvane help..."},
    {kMessageMenuAbout, "À propos de Korvane...", "About Korvane..."},
    {kMessageMenuAliceKeyboard, "Clavier de l'Alice...", "Alice keyboard..."},
    {kMessageMenuMc10Keyboard, "Clavier du MC10...", "MC10 keyboard..."},
    {kMessageOptionalRam, "RAM optionnelle", "Optional RAM"},
    {kMessageApply, "Appliquer", "Apply"},
    {kMessageRestoreDefaults, "Rétablir toutes les valeurs par défaut", "Restore all default values"},
    {kMessageCancel, "Annuler", "Cancel"},
    {kMessageOk, "OK", "OK"},
    {kMessageSettingsCaption, "Korvane - Paramètres", "Korvane - Settings"},
    {kMessageLanguage, "Langue", "Language"},
    {kMessageFrench, "Français", "French"},
    {kMessageEnglish, "Anglais", "English"},
    {kMessageComputer, "Ordinateur", "Computer"},
    {kMessageWriteProtection, "Protection écriture", "Write protection"},
    {kMessageTape, "Cassette", "Tape"},
    {kMessageDisk, "Disquette %i", "Disk %i"},
    {kMessageProcessor, "Processeur 6803", "6803 processor"},
    {kMessageStopOnIllegalOpcode, "Arrêt sur instruction invalide", "Stop on invalid operation code"},
    {kMessageVolume, "Volume de la sortie audio", "Audio output volume"},
    {kMessagePcJoystick, "Joystick 1 du PC", "PC joystick #1"},
    {kMessageEmulatesStick, "Émule la manette", "Emulates stick"},
    // Korvane's own: two copies of Korvane in one folder.
    {kMessageMediumInUse, "%s est utilisé par un autre Korvane : il est chargé protégé en écriture",
     "%s is in use by another Korvane: it is loaded write-protected"},
    {kMessageMediumInUseNotWritten, "%s est utilisé par un autre Korvane : les modifications n'y ont pas été écrites",
     "%s is in use by another Korvane: the changes were not written to it"},
    {kMessageZoomFactor, "Facteur de zoom", "Zoom factor"},
    {kMessageZoomWidth, "Largeur", "Width"},
    {kMessageZoomWidthUnit, "% de 336 pixels", "% of 336 pixels"},
    {kMessageZoomHeight, "Hauteur", "Height"},
    {kMessageZoomHeightUnit, "% de 270 pixels", "% of 270 pixels"},
    {kMessageKeyboardCaption, "Clavier %s", "%s keyboard"},
    {kMessageScanCodeLabel, "Scancode %s", "%s scancode"},
    {kMessageKeyMapHowTo, "Pour changer la configuration : cliquez sur la touche %s, puis tapez la touche correspondante du PC", "To change the keyboard map: click the %s key, then press the corresponding PC key"},
    {kMessageKeyMapAvoid, "N'utilisez ni les touches spéciales du système, ni les raccourcis de Korvane Échap et Pause", "Use neither the system's special keys nor Korvane's shortcuts Esc and Pause"},
    {kMessageKeyboardGroup, "clavier", "keyboard"},
    {kMessageJoystick0, "manette 0", "joystick #0"},
    {kMessageJoystick1, "manette 1", "joystick #1"},
    {kMessageUp, "haut", "up"},
    {kMessageLeft, "gauche", "left"},
    {kMessageRight, "droite", "right"},
    {kMessageDown, "bas", "down"},
    {kMessageDefaultValues, "Valeurs par défaut", "Default values"},
    {kMessageKeyMapCancel, "Annuler", "Cancel"},
    {kMessageSettingsInUse, "Un autre Korvane utilise les réglages de %s : ils ne seront pas enregistrés par celui-ci",
     "Another Korvane is using the settings in %s: this one will not save them"},  // Korvane's own
    {kMessageNotEmulated, "non émulée", "not emulated"},
    {kMessageKeyTextUnknown, "texte touche inconnu", "key text unknown"},
    {kMessageKeyAlreadyUsed, "Cette touche du PC est déjà utilisée. Si vous répondez\nOK, la touche de code &H%02x ne sera plus émulée.", "This PC key is already in use. If you click OK, the key\nwith scancode &H%02x will no longer be emulated."},
    {kMessageDiskFile, "L'image disque %s n'a pas pu être ouverte ni créée : %s", "The disk image %s could not be opened or created: %s"},
    {kMessageNoTapeBlock, "%s ne contient aucun bloc de cassette", "%s holds no tape block"},  // Korvane's own
    {kMessageMenuRecentFiles, "Fichiers récents", "Recent files"},
    {kMessageSimulationCaption, "Korvane - Simulation du clavier", "Korvane - Keyboard simulation"},
    {kMessageTextFileToSend, "Fichier texte à envoyer", "Text file to send"},
    {kMessageBrowse, "Parcourir...", "Browse..."},
    {kMessageSimulationWays, kSimulationWaysFrench,
     "There are two ways to simulate the keyboard:\n- Copy some text to the clipboard and click \"Simulate with the clipboard\".\n- Select a text file in the box above and click \"Simulate with the text file\"."},
    {kMessageRefreshEveryKey, "Rafraîchissement de l'écran après chaque caractère", "Refresh display after every keystroke"},
    {kMessageRefreshEveryLine, "Après chaque ligne (plus rapide)", "After every new line (faster)"},
    {kMessageTypingGaveUp, "Simulation du clavier arrêtée : l'ordinateur émulé ne lit pas le clavier",
     "Keyboard simulation stopped: the emulated computer is not reading the keyboard"},  // Korvane's own
    {kMessageQuit, "Abandonner", "Quit"},
    {kMessageSimulateClipboard, kSimulateClipboardFrench, "Simulate with the clipboard"},
    {kMessageSimulateFile, kSimulateFileFrench, "Simulate with the text file"},
    {kMessageTypedFileUnread, "Le fichier texte %s ne peut pas être lu ou dépasse 16 Mo : rien n'a été tapé",
     "The text file %s cannot be read or is larger than 16 MB: nothing was typed"},  // Korvane's own
    {kMessageKeyMapSize, "Le fichier de clavier %s fait %u octets au lieu de 256 : une touche qu'il ne couvre pas est sans effet, un octet en trop est ignoré",
     "The key map %s is %u bytes long instead of 256: a key it does not cover does nothing, a byte past the 256th is ignored"},  // Korvane's own
    {kMessageScreenshotSaved, "Nouvelle copie d'écran effectuée", "New screenshot saved"},
    {kMessageScreenshotNumbersUsed, "Le nombre maximum de copies d'écran est 99", "At most 99 screenshots are numbered"},
    {kMessageScreenshotError, "Erreur de copie d'écran", "Screenshot error"},
    {kMessageSnapshotSaved, "Nouvelle sauvegarde effectuée", "New snapshot saved"},
    {kMessageSnapshotNumbersUsed, "Le nombre maximum de sauvegardes est 99", "At most 99 snapshots are numbered"},
    {kMessageSnapshotError, "Erreur de sauvegarde", "Snapshot error"},
    {kMessageSnapshotLoaded, "Sauvegarde restaurée", "Snapshot loaded"},
    {kMessageSnapshotRefused, "Fichier de sauvegarde invalide : rien n'a été restauré de %s",
     "Invalid snapshot file: nothing was restored from %s"},  // Korvane's own
    {kMessageTapeUnitCaption, "Korvane - Magnétophone", "Korvane - Tape unit"},
    {kMessageBinaryFileUnread, "Le fichier binaire %s ne peut pas être lu ou dépasse 64 Ko : rien n'a été chargé",
     "The binary file %s cannot be read or is larger than 64 KB: nothing was loaded"},  // Korvane's own
    {kMessageLoadK7, "Charger .k7", "Load .k7"},
    {kMessageUnloadK7, "Retirer .k7", "Unload .k7"},
    {kMessageRecentFileGone, "Le fichier %s n'existe plus : il est retiré des fichiers récents",
     "The file %s is no longer there: it is removed from the recent files"},  // Korvane's own
    {kMessageClipboardError, "Accès au presse-papier impossible", "Clipboard access error"},
    // Korvane's own: the desktop's file chooser and file drops.
    {kMessageCreateFile, "Ce fichier n'existe pas.\nVoulez-vous le créer ?", "This file does not exist.\nDo you want to create it?"},
    {kMessageNoDiskDrive, "Cette configuration n'a pas de lecteur de disquette", "This configuration has no disk drive"},
    {kMessageNoRecentFiles, "(aucun)", "(none)"},
    {kMessageUnknownFileKind, "Korvane ne sait pas ouvrir ce type de fichier : %s", "Korvane cannot open this kind of file: %s"},
    {kMessageDebuggerCaption, "Korvane - Mise au point", "Korvane - Debugger"},
    {kMessageRegisters, "Registres du micro-processeur 6803 (modifiables)", "6803 microprocessor registers (boxes are editable)"},
    {kMessageConfirmChange, "Confirmer la modification", "Confirm change"},
    {kMessageCancelChange, "Abandonner la modification", "Cancel change"},
    {kMessageProtectionFlags, "Protection prog.", "Protection flags"},
    {kMessageMemoryDump, "Dump dynamique de la mémoire", "Live memory dump"},
    {kMessagePcDisassembly, "Désassemblage à l'adresse de PC", "Disassembly at PC address"},
    {kMessageExecution, "Exécution", "Execution"},
    {kMessageBreakpoint, "Point d'arrêt", "Breakpoint"},
    {kMessageExec, "Exécuter", "Exec"},
    {kMessageStop, "Arrêter", "Stop"},
    {kMessageInactive, "Inactif", "Inactive"},
    {kMessageStatic, "Statique", "Static"},
    {kMessageNextStep, "Pas à pas", "Next step"},
    {kMessageStepOver, "Saut sous-programme", "Step over"},
    {kMessagePatchGroup, "Désassemblage - Dump - Patch", "Disassembly - Dump - Patch"},
    {kMessageAddress, "Adresse", "Address"},
    {kMessageValue, "Valeur", "Value"},
    {kMessageRefresh, "Rafraîchir", "Refresh"},
    {kMessageModify, "Modifier", "Modify"},
    // Korvane's own: files the emulation could not take as they are.
    {kMessageRomWrongSize, "%s : non utilisé, ce fichier doit faire %u octets", "%s: not used, it must be %u bytes long"},
    {kMessageNotARegularFile, "%s n'est pas un fichier ordinaire (dossier, tube ou périphérique) : il n'a pas été chargé",
     "%s is not a regular file (a folder, a pipe or a device): it was not loaded"},
    {kMessageTapeFileColumns, "pos. : nom\ttype ascii intervalle exécution chargement",
     "pos. : name\ttype ascii gap execution load"},
    {kMessageLoadBinary, "Charger un fichier binaire", "Load binary file"},
    {kMessageListHint, "Dans les listes : double-clic pour copier la sélection dans le presse-papier", "In every list: double-click to copy the selected lines to the clipboard"},
    {kMessageEf9345Group, "Contrôleur vidéo EF9345 (uniquement pour Alice 32 et 90)", "EF9345 video controller (Alice 32 and 90 only)"},
    {kMessagePrinterFile, "Le fichier d'imprimante %s ne peut pas être écrit : la sortie imprimante est perdue",
     "The printer file %s cannot be written: the printer output is lost"},
    {kMessageDiskTooSmall, "L'image disque %s fait %u octets au lieu de 737280 : la fin de la disquette est vide",
     "The disk image %s is %u bytes long instead of 737280: the rest of the disk is blank"},
    {kMessageDiskTooLarge, "L'image disque %s fait %u octets, plus de 737280 : elle est protégée en écriture pour ne pas perdre sa fin",
     "The disk image %s is %u bytes long, more than 737280: it is write-protected so that its end is not lost"},
    {kMessageTapeTooLarge, "Le fichier cassette %s dépasse 16 Mo : il n'a pas été chargé",
     "The tape file %s is larger than 16 MB: it was not loaded"},
    {kMessageReadOnlyMedium, "%s est en lecture seule : il est chargé protégé en écriture",
     "%s is read-only: it is loaded write-protected"},
    {kMessageTapeFull, "La cassette %s est pleine : l'enregistrement s'arrête là",
     "The tape %s is full: the recording stops here"},
    {kMessageListingTooLarge, "Le listing %s ferait une cassette de plus de 16 Mo : il n'a pas été chargé",
     "The listing %s would make a tape larger than 16 MB: it was not loaded"},
    {kMessageSoundFileFull, "L'enregistrement du son %s a atteint la taille maximale d'un fichier WAV : la suite n'est pas enregistrée",
     "The sound recording %s has reached the largest size of a WAV file: the rest is not recorded"},
    {kMessageConfirmSnapshotMedium, "La sauvegarde nomme le fichier %s.\nKorvane peut-il écrire dans ce fichier les modifications que la machine y fera ?",
     "The snapshot names the file %s.\nMay Korvane write the changes the machine makes to it back to that file?"},
    {kMessageSnapshotMediumProtected, "Protégé (sauvegarde) : %s", "Write-protected (snapshot): %s"},
    {kMessageConfirmLoseChanges, "Les modifications de %s n'ont pas pu être écrites.\nRestaurer la sauvegarde et les perdre ?",
     "The changes to %s could not be written.\nRestore the snapshot and lose them?"},
    {kMessageExitWriteFailed, "Le fichier %s n'a pas pu être écrit : %s.", "The file %s could not be written: %s."},
    {kMessageRetry, "Réessayer", "Retry"},
    {kMessageSaveAs, "Enregistrer sous...", "Save as..."},
    {kMessageDiscard, "Abandonner les modifications", "Discard"},
    {kMessageRecordingTooLargeToWrite, "%s ferait plus de 1 Go, la taille maximale d'un enregistrement lu : il n'a pas été écrit",
     "%s would be larger than 1 GB, the largest recording read: it was not written"},
    {kMessageFilterAllTapes, "Toutes les cassettes", "All tapes"},
    {kMessageFilterK7, "Cassettes K7", "K7 tapes"},
    {kMessageFilterC10, "Cassettes C10", "C10 tapes"},
    {kMessageFilterCas, "Cassettes CAS", "CAS tapes"},
    {kMessageFilterWav, "Enregistrements WAV", "WAV recordings"},
    {kMessageFilterListings, "Listings BASIC", "BASIC listings"},
    {kMessageFilterDisks, "Images de disquette", "Disk images"},
    {kMessageFilterBitmaps, "Images bitmap", "Bitmap images"},
    {kMessageFilterSnapshots, "Sauvegardes Korvane", "Korvane snapshots"},
    {kMessageFilterTexts, "Fichiers texte", "Text files"},
    {kMessageFilterBinaries, "Fichiers binaires", "Binary files"},
    {kMessageFilterAllFiles, "Tous les fichiers", "All files"},
    {kMessageCcFlags, "Bits de CC : H I N Z V C", "CC flags: H I N Z V C"},
    {kMessageIntegerScaling, "Agrandissement par multiples entiers", "Integer scaling"},
    {kMessageStatusPaused, "en pause", "paused"},
    {kMessageTapeCounterName, "Compteur", "Counter"},
    {kMessageTapeFileNameName, "Fichier K7", "K7 file"},
    {kMessageTapeFilesName, "Fichiers de la cassette", "Files on the tape"},
    {kMessageRecordKeyName, "Enregistrement", "Record"},
    {kMessagePlayKeyName, "Lecture", "Play"},
    {kMessageStopKeyName, "Arrêt", "Stop"},
    {kMessageEjectKeyName, "Éjection", "Eject"},
    {kMessageWindToStartName, "Au début de la bande", "To the start of the tape"},
    {kMessageWindToEndName, "À la fin de la bande", "To the end of the tape"},
    {kMessageWindBackName, "Un bloc en arrière", "One block back"},
    {kMessageWindForwardName, "Un bloc en avant", "One block forward"},
    {kMessageKeyKeptByKorvane, "La touche %s sert à Korvane et n'atteint jamais l'ordinateur émulé : elle ne peut pas lui être attribuée.", "The %s key is Korvane's own and never reaches the emulated machine: it cannot be assigned."},
    {kMessagePcKeyboard, "Clavier du PC", "PC keyboard"},
    {kMessageTypeByCharacter, "Taper par caractère", "Type by character"},
    {kMessageFrequencyHalveName, "Diviser la fréquence par deux", "Halve the frequency"},
    {kMessageFrequencyDownName, "Baisser la fréquence de 1 kHz", "Lower the frequency by 1 kHz"},
    {kMessageFrequencyNominalName, "Fréquence d'origine de la machine", "The machine's own frequency"},
    {kMessageFrequencyUpName, "Monter la fréquence de 1 kHz", "Raise the frequency by 1 kHz"},
    {kMessageFrequencyDoubleName, "Doubler la fréquence", "Double the frequency"},
    {kMessageVolumeDownName, "Baisser le volume", "Lower the volume"},
    {kMessageVolumeUpName, "Monter le volume", "Raise the volume"},
    // Korvane's own: a medium's file replaced under a running Korvane.
    {kMessageMediumReplacedNotWritten,
     "%s a été remplacé par un autre fichier depuis son chargement : les modifications n'y ont pas été écrites",
     "%s was replaced by another file since it was loaded: the changes were not written to it"},
    {kMessageReplacedReason, "il a été remplacé par un autre fichier depuis son chargement",
     "it was replaced by another file since it was loaded"},
    {kMessageSnapshotNewer, "%s vient d'une version plus récente de Korvane (état en version %u) : rien n'a été restauré",
     "%s comes from a newer version of Korvane (state version %u): nothing was restored"},
    {kMessageSnapshotPathTooLong, "Sauvegarde non écrite : le chemin %s dépasse les 259 octets qu'une sauvegarde garde d'un nom de fichier",
     "Snapshot not saved: the path %s is longer than the 259 bytes a snapshot keeps of a file name"},
    {kMessageFileNotFound, "Le fichier %s est introuvable : rien n'a été ouvert.", "The file %s was not found: nothing was opened."},
    {kMessageNoSound, "Pas de son (%s) : Korvane continue en silence.", "No sound (%s): Korvane goes on silently."},
    {kMessageProgramFolderReadOnly, "Le dossier du programme %s est en lecture seule : réglages, instantanés et copies d'écran n'y seront pas écrits.", "The program folder %s is read-only: settings, snapshots and screenshots cannot be written there."},
    {kMessageMenuView, "Affic&hage", "&View"},
    {kMessageMenuFullScreen, "Plein écran", "Full screen"},
    {kMessageMenuZoom, "Zoom %i %", "Zoom %i %"},
    {kMessageMenuQuickSnapshot, "Instantané rapide", "Quick snapshot"},
    {kMessageMenuQuickRestore, "Restaurer le dernier instantané rapide", "Restore the latest quick snapshot"},
    {kMessageMenuQuickScreenshot, "Copie d'écran rapide", "Quick screenshot"},
    {kMessageTipReadOnly, "(R) : protégé en écriture, rien n'est écrit dans le fichier (Options > Paramètres > Protection écriture)", "(R): write-protected, nothing is written to the file (Options > Settings > Write protection)"},
    {kMessageTipWritable, "(W) : ce que la machine enregistre est écrit dans le fichier", "(W): what the machine records is written to the file"},
    {kMessageTipDiskHead, "° : la tête du lecteur, qui bouge quand il change de piste", "°: the drive's head, which moves as the drive steps"},
    {kMessageAboutLanguage, "La langue se change dans Options > Paramètres > Langue.", "The language is changed in Options > Settings > Language."},
    {kMessageExitBoxWaiting, "korvane : la fenêtre attend une réponse dans sa boîte « %s » avant de se fermer", "korvane: the window waits for an answer in its box \"%s\" before it closes"},
    {kMessageTapeWriteProtectedFile, "La cassette %s est protégée en écriture : rien n'y a été enregistré. La protection se lève dans Options > Paramètres > Protection écriture > Cassette, ou avec la touche d'enregistrement du magnétophone (Outils).", "The tape %s is write-protected: nothing was recorded on it. Protection is lifted in Options > Settings > Write protection > Tape, or with the tape unit's record key (Tools)."},
    {kMessageWhyNotWritten, "%s n'a pas été écrit : %s", "%s was not written: %s"},
    {kMessageKeyAlreadyUsedNamed, "Cette touche du PC est déjà utilisée. Si vous répondez OK, la touche %s de la machine ne sera plus émulée.", "This PC key is already in use. If you click OK, the machine's %s key will no longer be emulated."},
    {kMessageNoQuickSnapshot, "Aucun instantané rapide dans %s (F11 en fait un)", "No quick snapshot in %s (F11 makes one)"},
    {kMessageTipMachine, "La machine émulée ; ×N : sa vitesse en avance rapide (Tab)", "The emulated machine; ×N: its speed in fast-forward (Tab)"},
    {kMessageTipTapeCounter, "Compteur de la cassette, en blocs de 512 octets : position / longueur", "Tape counter, in blocks of 512 bytes: position / length"},
    {kMessageMenuQuickNote, "Enregistré : %s", "Saved: %s"},
    {kMessageHelpSearch, "Rechercher dans l'aide (Entrée : suivant)", "Search the help (Enter: next)"},
    {kMessageMachineChangedToRun, "%s demande le BASIC : Korvane est passé sur %s pour le lancer",
     "%s needs BASIC: Korvane switched to %s to run it"},
    {kMessageMonitorProgramTooBig, "%s est un programme BASIC trop grand pour la zone du moniteur : il n'a pas été chargé ; choisissez un MC10 ou un Alice4K, qui ont le BASIC de Korvane",
     "%s is a BASIC program too big for the monitor's area: it was not loaded; choose an MC10 or an Alice4K, which have Korvane BASIC"},
    {kMessageStartLoadFailed, "%s n'a pas pu être chargé (l'ordinateur a répondu %s) : le programme n'est pas lancé",
     "%s could not be loaded (the computer answered %s): the program is not run"},
    {kMessageJoinedTapeUnreadable, "%s n'a pas pu être lu : la cassette est formée sans lui",
     "%s could not be read: the tape is made without it"},
    {kMessageWebRun, "Lancer", "Run"},
    {kMessageWebShare, "Partager", "Share"},
    {kMessageWebLinkCopied, "Lien copié : %s", "Link copied: %s"},
    {kMessageWebStoredFiles, "Fichiers gardés par le navigateur", "Files kept by the browser"},
    {kMessageWebNoStoredFiles, "Aucun fichier gardé", "No file kept"},
    {kMessageWebDelete, "Supprimer", "Delete"},
    {kMessageWebDownload, "Télécharger", "Download"},
    {kMessageWebBytes, "%s octets", "%s bytes"},
    {kMessageWebReadOnlyTab, "Un autre onglet de Korvane tient les fichiers gardés : cet onglet ne les modifie pas, ses changements restent en mémoire.",
                             "Another Korvane tab holds the kept files: this tab does not change them, its changes stay in memory."},
    {kMessageWebTakeOver, "Prendre la main", "Take over"},
    {kMessageWebStorageFailed, "Le navigateur ne garde plus les fichiers (%s) : Korvane continue en mémoire, ses changements seront perdus à la fermeture de la page.",
                               "The browser no longer keeps files (%s): Korvane goes on in memory, and its changes will be lost when the page closes."},
    {kMessageWebServedTapeMissing, "La cassette %s n'est pas à côté de la page : aucune cassette n'a été chargée",
                                   "The tape %s is not beside the page: no tape was loaded"},
    {kMessageWebUnknownMachine, "Korvane ne connaît pas la machine %s : la machine reste celle d'avant",
                                "Korvane knows no machine %s: the machine stays as it was"},
    {kMessageWebNewTape, "Nouvelle cassette", "New tape"},
    {kMessageWebBrowserKeys, "Raccourcis du navigateur pour Korvane (Ctrl, F5, F11, F12)", "Browser shortcuts to Korvane (Ctrl, F5, F11, F12)"},
    {kMessageWebReadScreen, "Lire l'écran", "Read the screen"},
    {kMessageWebFollowScreen, "Annoncer le texte de l'écran", "Announce the screen's text"},
    {kMessageWebScreenName, "Écran de la machine", "The machine's screen"},
    {kMessageWebMenu, "Menu", "Menu"},
    {kMessageWebEjectDisk, "Éjecter", "Eject"},
    {kMessageWebDrive, "Lecteur", "Drive"},
    {kMessageWebNoQuickSnapshot, "Aucune sauvegarde rapide n'est gardée", "No quick snapshot is kept"},
    {kMessageWebOpenFiles, "Ouvrir", "Open"},
    {kMessageWebStoredFileDeleted, "%s supprimé", "%s deleted"},
    {kMessageWebStartedProgram, "Lancement de %s", "Starting %s"},
    {kMessageWebKeyboardKeys, "Touches de la machine", "The machine's keys"},
};
// clang-format on

constexpr bool RowsAscendAndFit() {
  // Starting one below the lowest valid row lets the first entry go through the same comparison as
  // the others. Row 0 passes, since 0 <= -1 is false, while a first row of -1 or less is refused.
  // This is what rules out negative rows for the whole list, as each later row must be larger
  // still.
  int previous = -1;
  // Comparing each entry with its predecessor is enough to prove that no row occurs twice
  // anywhere, because in a strictly rising sequence equal values cannot exist even far apart. It
  // also keeps the work of the compile-time evaluation to one step for each entry.
  for (const MessageEntry& r : kMessageRows) {
    // The <= refuses both a repeated row and one out of order. With rows 4, 6, 6 the third entry
    // fails as 6 <= 6, and with 4, 6, 5 it fails as 5 <= 6. The second test refuses rows past the
    // table's end: the largest allowed is kMessageRowCount - 1, since kMessageRowCount itself
    // would already index one slot too far.
    if (r.row <= previous || r.row >= kMessageRowCount) return false;
    // Moves the bound up only after the entry has passed. Without this step each row would be
    // compared with -1, and repeated or misplaced rows would go through.
    previous = r.row;
  }
  // Reached when no entry was refused, and also for a list with gaps: 4 followed by 6 is accepted
  // though row 5 has no text. The result therefore says nothing about completeness. A row constant
  // that was given no entry compiles and shows up as an empty text.
  return true;
}
// Stops the build rather than letting a bad list reach the table. BuildMessageTable simply assigns
// by row number, so of two entries with the same row the later would replace the earlier without a
// sign, and one text would be lost. After renumbering the row constants, expect this to fail until
// the entries are moved into the new order.
static_assert(RowsAscendAndFit(), "message rows must be unique, ascending and below kMessageRowCount");

using MessageTableData = std::array<std::array<const char*, 2>, kMessageRowCount>;

// Turns the sparse list into the dense table in two passes: first every slot gets empty texts,
// then each entry overwrites its own slot. It relies on RowsAscendAndFit having accepted the list,
// as it makes no range or duplicate test itself. Because its result initialises a constexpr
// variable, it has to stay computable at compile time, so nothing that needs the running program,
// such as reading a file or the user's settings, can be added here.
constexpr MessageTableData BuildMessageTable() {
  // The braces set every pointer to null, which gives the array a defined value to start from.
  // Null must not remain in the finished table, since MessageText hands the pointers out untested;
  // the next loop replaces them all.
  MessageTableData table{};
  // The reference matters: with plain auto the loop would fill copies and leave the nulls in
  // place. This pass also has to come first, as running it after the entries were copied would
  // blank every text. Its effect lasts for the rows without an entry, which then read as "" in
  // both languages.
  for (auto& row : table) row = {"", ""};
  // Fixes the meaning of the columns, French at 0 and English at 1, which MessageText's choice of
  // index has to match. The kMessageCancel entry, for example, makes its slot {"Annuler",
  // "Cancel"}. Just the two pointers are copied; the characters stay in the literals.
  for (const MessageEntry& r : kMessageRows) table[r.row] = {r.french, r.english};
  // Returned by value, so the caller owns a complete array of kMessageRowCount pairs of pointers.
  // As the call is evaluated by the compiler, this copy costs nothing when the program starts.
  return table;
}

// As a constexpr object the table is complete before any code runs, so it does not depend on the
// order in which static objects of different source files are constructed: a constructor of a
// global object can already ask for a text. It is constant and private to this source file, so no
// other code can replace a text, and lookups need no lock.
constexpr MessageTableData kMessageTable = BuildMessageTable();

}  // namespace

// Returns the text of a row, never null. The pointer refers to a string literal, which lasts for
// the whole run: the caller must neither free nor modify it, and may keep it, though a kept
// pointer stays in the old language after the user switches. Placeholders come back unfilled, to
// be replaced by the caller. Not every percent sign is one: kMessageZoomWidthUnit reads "% of 336
// pixels", so a text must not be passed to a printf-like function unless its row is known to be a
// pattern.
const char* MessageText(int row, int language) {
  // Both ends need the test, since row is a plain int and indexing the array checks nothing
  // itself: -1 would read before the table and kMessageRowCount just past it. A refused row gives
  // the same "" as a valid row without an entry, so a caller cannot tell the two apart, and a
  // wrong number shows as a blank label rather than a crash.
  if (row < 0 || row >= kMessageRowCount) return "";
  // Only kEnglish selects column 1; any other value, even one that names no language, gives
  // French. The column is thus 0 or 1 whatever the caller passes, and language needs no range test
  // of its own. A third language would need a wider inner array in MessageTableData, another field
  // in MessageEntry, both assignments in BuildMessageTable extended, and a further case here.
  return kMessageTable[row][language == kEnglish ? 1 : 0];
}

}  // namespace korvane
