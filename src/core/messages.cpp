#include "core/messages.h"

#include <array>

namespace korvane {
namespace {

struct MessageRow {
  int row;
  const char* french;
  const char* english;
};

// Rows 4 and 6 are Korvane's own wording.
constexpr const char* kAuthorsFrench =
    "Programme : les développeurs de Korvane\n"
    "BASIC disque : l'auteur des ROM d'origine, non fournies avec Korvane\n"
    "Page web : voir la documentation fournie avec Korvane";
constexpr const char* kAuthorsEnglish =
    "Program: the Korvane developers\n"
    "Disk BASIC: the author of the original ROMs, not shipped with Korvane\n"
    "Web page: see the documentation shipped with Korvane";
constexpr const char* kTermsFrench =
    "Korvane est un logiciel gratuit. Vous pouvez le copier et le distribuer librement, "
    "sans le vendre et sans le modifier. Il est fourni tel quel, sans aucune garantie : "
    "vous l'utilisez à vos risques. Les ROM des ordinateurs émulés appartiennent à leurs "
    "auteurs et ne sont pas fournies.";
constexpr const char* kTermsEnglish =
    "Korvane is free software. You may copy and distribute it freely, provided you neither "
    "sell nor modify it. It comes as is, without any warranty: you use it at your own risk. "
    "The ROMs of the emulated computers belong to their authors and are not supplied.";

// Row 123 quotes the labels of the two buttons (rows 128 and 129), so the
// French text is built from the same literals.
#define KORVANE_SIMULATE_CLIPBOARD_FR "Simuler avec le presse-papier"
#define KORVANE_SIMULATE_FILE_FR "Simuler avec le fichier texte"
constexpr const char* kSimulateClipboardFrench = KORVANE_SIMULATE_CLIPBOARD_FR;
constexpr const char* kSimulateFileFrench = KORVANE_SIMULATE_FILE_FR;
constexpr const char* kSimulationWaysFrench =
    "Deux méthodes de simulation du clavier sont possibles :\n"
    "- Copier un texte dans le presse-papier et cliquer sur \"" KORVANE_SIMULATE_CLIPBOARD_FR "\".\n"
    "- Sélectionner un fichier texte dans le cadre ci-dessus et cliquer sur \"" KORVANE_SIMULATE_FILE_FR "\".";
#undef KORVANE_SIMULATE_CLIPBOARD_FR
#undef KORVANE_SIMULATE_FILE_FR

// Only the rows something shows; every other row reads "".
// clang-format off
constexpr MessageRow kMessageRows[] = {
    {0, " Korvane %s - Emulateur du MC10 Tandy, des Alice 4K, Alice 32 et Alice 90 Matra-Hachette", " Korvane %s - Tandy MC10, Matra-Hachette Alice 4K, Alice 32 and Alice 90 emulator"},
    {1, " A propos de Korvane", " About Korvane"},
    {2, "Korvane - Version %s", "Korvane - Version %s"},
    {3, "Emulateur pour Windows des Tandy MC10, Matra-Hachette Alice 4K, Alice 32 et Alice 90.", "Emulator for Windows of Tandy MC10, Matra-Hachette Alice 4K, Alice 32 and Alice 90."},
    {4, kAuthorsFrench, kAuthorsEnglish},
    {5, "Licence", "License"},
    {6, kTermsFrench, kTermsEnglish},
    {8, " Korvane - Aide", " Korvane - Help"},
    {9, " Clavier Alice", " Alice keyboard"},
    {10, " Korvane - Anomalie", " Korvane - Warning"},
    {11, " Korvane - Erreur fatale", " Korvane - Fatal error"},
    {12, " Korvane - Confirmation", " Korvane - Acknowledgment"},
    {13, " Clavier MC10", " MC10 keyboard"},
    {15, "Redémarrage nécessaire - Voulez-vous continuer ?", "Reboot needed - Do you want to continue ?"},
    {16, "Si l'anomalie persiste, réinititialisez\nl'ordinateur émulé ou modifiez les\noptions avant de cliquer sur OK", "In case of repetitive warning,\nreset emulated computer or modify\noptions settings before clicking OK"},
    {22, "Erreur d'enregistrement de la fenêtre", "Window registration failed"},
    {23, "Erreur de création de la fenêtre", "Window creation failed"},
    {24, "Erreur CreateDIBSection", "CreateDIBSection Failed"},
    {26, "Copier la sélection dans le presse-papier ?", "Copy selected lines to the clipboard ?"},
    {28, "Erreur d'ouverture du fichier K7", "K7 file open error"},
    {29, "Ligne %u du listing trop longue : elle n'a pas été convertie",
     "Listing line %u is too long: it was not converted"},  // Korvane's own
    // Korvane's own: files written back or saved.
    {30, "Le fichier %s n'a pas pu être écrit : l'ancien fichier est intact et les nouvelles données restent en mémoire",
     "The file %s could not be written: the old file is intact and the new data stay in memory"},
    {31, "%s, nommé par une sauvegarde, n'est pas une image .k7, .c10, .cas, .wav ou .fd ordinaire : il n'a pas été écrit et les données restent en mémoire",
     "%s, named by a snapshot, is not a plain .k7, .c10, .cas, .wav or .fd image: it was not written and the data stay in memory"},
    {32, "La cassette convertie d'un listing n'a pas été écrite : %s existe déjà. Elle reste en mémoire",
     "The tape converted from a listing was not written: %s already exists. It stays in memory"},
    // Korvane's own: recordings of cassettes (WAV files) read as tapes.
    {33, "%s : ce format WAV n'est pas lu (8, 16 ou 24 bits, 1 ou 2 canaux, 8000 à 96000 Hz) : la cassette n'a pas été chargée",
     "%s: this WAV format is not read (8, 16 or 24 bits, 1 or 2 channels, 8000 to 96000 Hz): the tape was not loaded"},
    {34, "%s : aucun signal de cassette dans l'enregistrement : la cassette est vide",
     "%s: no cassette signal in the recording: the tape is empty"},
    {35, "Code operation 6803 invalide", "Illegal 6803 operation code"},
    // Korvane's own: the block list of the runner's tape-files.
    {36, "bloc\tcompteur\tsecondes\ttype\tlongueur\tsomme", "block\tcounter\tseconds\ttype\tlength\tchecksum"},
    {37, "bonne", "good"},
    {38, "FAUSSE", "WRONG"},
    {39, "L'enregistrement %s dépasse 1 Go : il n'a pas été chargé",
     "The recording %s is larger than 1 GB: it was not loaded"},
    {40, "Fin de cassette. Rembobinage nécessaire.", "End of tape. Please rewind."},
    {41, "Lecteur de cassette non sélectionné", "Tape device not selected"},
    {42, "Fichier K7 protégé en écriture", "K7 is write protected"},
    {43, "%s : blocs lus : %u, somme de contrôle fausse dans les blocs (compteur, secondes) %s",
     "%s: blocks read: %u, wrong checksum in blocks (counter, seconds) %s"},
    {44, "%s : blocs lus : %u, sans erreur", "%s: blocks read: %u, no error"},
    {45, "%s n'est pas un fichier WAV lisible (en-tête absent ou tronqué) : la cassette n'a pas été chargée",
     "%s is not a readable WAV file (its header is missing or cut short): the tape was not loaded"},
    {46, "%s : le fichier WAV n'a pas de bloc de données : la cassette n'a pas été chargée",
     "%s: the WAV file has no data chunk: the tape was not loaded"},
    {47, "%s : les échantillons ne sont pas en PCM (compressés ou en virgule flottante) : la cassette n'a pas été chargée",
     "%s: its samples are not PCM (compressed or floating point): the tape was not loaded"},
    {48, "&Fichier", "&File"},
    {49, "Charger cassette...", "Load tape..."},
    {50, "Retirer cassette", "Unload tape"},
    {51, "Charger disquette %i...", "Load disk %i..."},
    {52, "Retirer disquette %i", "Unload disk %i"},
    {53, "Copier l' écran...          F12", "Save screenshot...     F12"},
    {54, "Sauver état actuel...    F11", "Save snapshot...        F11"},
    {55, "Restaurer état...           F8", "Restore snapshot...   F8"},
    {56, "Pause processeur       Pause", "Processor pause        Pause"},
    {57, "Initialisation prog.      Echap", "Reset program           Esc"},
    {58, "Démarrage à froid      Arrêt Défil", "Hard reset                  Scroll Lock"},
    {59, "Quitter", "Exit"},
    {60, "&Options", "&Options"},
    {61, "Paramètres...", "Settings..."},
    {62, "Clavier...", "Keyboard..."},
    {63, "Simuler le clavier...", "Simulate keyboard..."},
    {65, "&Outils", "&Tools"},
    {66, "Mise au point...     F9", "Debugger...     F9"},
    {67, "Magnétophone...", "Tape unit..."},
    {70, "&Aide", "&Help"},
    {71, "Aide de Korvane...", "Korvane help..."},
    {72, "A propos de Korvane...", "About Korvane..."},
    {73, "Clavier de l'Alice...", "Alice keyboard..."},
    {74, "Clavier du MC10...", "MC10 keyboard..."},
    {75, "RAM optionnelle", "Optional RAM"},
    {76, "Appliquer", "Apply"},
    {77, "Rétablir toutes les valeurs par défaut", "Restore all default values"},
    {78, "Annuler", "Cancel"},
    {79, "OK", "OK"},
    {80, " Korvane - Paramètres", " Korvane - Settings"},
    {81, "Langue", "Language"},
    {82, "Français", "French"},
    {83, "Anglais", "English"},
    {84, "Ordinateur", "Computer"},
    {85, "Protection écriture", "Write protection"},
    {86, "Cassette", "Tape"},
    {87, "Disquette %i", "Disk %i"},
    {88, "Processeur 6803", "6803 processor"},
    {89, "Arrêt sur instruction invalide", "Stop on invalid operation code"},
    {90, "Volume de la sortie audio", "Audio output volume"},
    {91, "Joystick 1 du PC", "PC joystick #1"},
    {92, "Emule manette", "Emulates stick"},
    {95, "Facteur de zoom", "Zoom factor"},
    {96, "Largeur", " Width"},
    {97, "% de 336 pixels", "% of 336 pixels"},
    {98, "Hauteur", " Height"},
    {99, "% de 270 pixels", "% of 270 pixels"},
    {100, " Clavier %s", " %s keyboard"},
    {101, "Scancode %s", "%s scancode"},
    {102, "Pour changer la configuration : Clic sur la touche Alice, puis tapez la touche correspondante du PC", "To change the keyboard map : Click the Alice key, then press the corresponding PC key"},
    {103, "N'utilisez pas les touches spéciales de Windows, ni les raccourcis de Korvane Echap et Pause", "Don't use Windows special keys, nor Escape nor Pause Korvane shortcuts."},
    {104, "clavier", "keyboard"},
    {105, "manette 0", "joystick #0"},
    {106, "manette 1", "joystick #1"},
    {107, "haut", "up"},
    {108, "gauche", "left"},
    {109, "droite", "right"},
    {110, "bas", "dwn"},
    {111, "Valeurs par défaut", "Default values"},
    {112, "Annuler", "Cancel"},
    {114, "non émulée", "not emulated"},
    {115, "texte touche inconnu", "key text unknown"},
    {116, "Cette touche du PC est déjà utilisée. Si vous répondez\nOK, la touche de code &H%02x ne sera plus émulée.", "This PC key is already in use. If you click OK, the key\nwith scancode &H%02x will be no longer emulated."},
    {117, "?", "?"},
    {118, "%s ne contient aucun bloc de cassette", "%s holds no tape block"},  // Korvane's own
    {120, " Korvane - Simulation du clavier", " Korvane - Keyboard simulation"},
    {121, "Fichier texte à envoyer", "Text file to send"},
    {122, "Parcourir...", "Browse..."},
    {123, kSimulationWaysFrench,
     "Two keyboard simulation ways are available :\n- Copy some text to the clipboard and click 'Simulate with the clipboard'.\n- Select a text file in the box above and click 'Simulate with the text file'."},
    {124, "Rafraîchissement de l'écran après chaque caractère", "Refresh display after every keystroke"},
    {125, "Après chaque ligne (plus rapide)", "After every new line (faster)"},
    {126, "Simulation du clavier arrêtée : l'ordinateur émulé ne lit pas le clavier",
     "Keyboard simulation stopped: the emulated computer is not reading the keyboard"},  // Korvane's own
    {127, "Abandonner", "Quit"},
    {128, kSimulateClipboardFrench, "Simulate with the clipboard"},
    {129, kSimulateFileFrench, "Simulate with the text file"},
    {130, "Le fichier texte %s ne peut pas être lu ou dépasse 16 Mo : rien n'a été tapé",
     "The text file %s cannot be read or is larger than 16 MB: nothing was typed"},  // Korvane's own
    {131, "Le fichier de clavier %s fait %u octets au lieu de 256 : une touche qu'il ne couvre pas est sans effet, un octet en trop est ignoré",
     "The key map %s is %u bytes long instead of 256: a key it does not cover does nothing, a byte past the 256th is ignored"},  // Korvane's own
    {132, "Nouvelle copie d'écran effectuée", "New screenshot saved"},
    {133, "Le nombre maximum de copies d'écrans est 99", "Maximum screenshot number is 99"},
    {134, "Erreur de copie d'écran", "Screenshot error"},
    {135, "Nouvelle sauvegarde effectuée", "New snapshot saved"},
    {136, "Le nombre maximum de sauvegardes est 99", "Maximum snapshot number is 99"},
    {137, "Erreur de sauvegarde", "Snapshot error"},
    {138, "Sauvegarde restaurée", "Snapshot loaded"},
    {139, "Fichier de sauvegarde invalide : rien n'a été restauré de %s",
     "Invalid snapshot file: nothing was restored from %s"},  // Korvane's own
    {140, " Korvane - Magnétophone", " Korvane - Tape unit"},
    {141, "Le fichier binaire %s ne peut pas être lu ou dépasse 64 Ko : rien n'a été chargé",
     "The binary file %s cannot be read or is larger than 64 KB: nothing was loaded"},  // Korvane's own
    {142, "Charger .k7", "Load .k7"},
    {143, "Retirer .k7", "Unload .k7"},
    {145, "Accès au presse-papier impossible", "Clipboard access error"},
    // Korvane's own: the desktop's file chooser and file drops.
    {146, "Ce fichier n'existe pas.\nVoulez-vous le créer ?", "This file does not exist.\nDo you want to create it ?"},
    {147, "Cette configuration n'a pas de lecteur de disquette", "This configuration has no disk drive"},
    {149, "Korvane ne sait pas ouvrir ce type de fichier", "Korvane cannot open this kind of file"},
    {150, " Korvane - Mise au point", " Korvane - Debugger"},
    {151, "Registres du micro-processeur 6803 (modifiables)", "6803 microprocessor registers (boxes are editable)"},
    {152, "Confirmer la modification", "Confirm change"},
    {153, "Abandonner la modification", "Cancel change"},
    {154, "Protection prog.", "Protection flags"},
    {155, "Dump dynamique de la mémoire", "Memory dynamic dump"},
    {156, "Désassemblage à l'adresse de PC", "Disassembly at PC address"},
    {157, "Exécution", "Execution"},
    {158, "Point d'arrêt", "Breakpoint"},
    {159, "Exécuter", "Exec"},
    {160, "Arrêter", "Stop"},
    {161, "Inactif", "Inactive"},
    {162, "Statique", "Static"},
    {163, "Pas à pas", "Next step"},
    {164, "Saut sous-programme", "Step over"},
    {165, "Désassemblage - Dump - Patch", "Disassembly - Dump - Patch"},
    {166, "Adresse", "Address"},
    {167, "Valeur", "Value"},
    {168, "Rafraîchir", "Refresh"},
    {169, "Modifier", "Modify"},
    // Korvane's own: files the emulation could not take as they are.
    {170, "%s : non utilisé, ce fichier doit faire %u octets", "%s: not used, it must be %u bytes long"},
    {171, "%s n'est pas un fichier ordinaire (dossier ou périphérique) : il n'a pas été chargé",
     "%s is not a regular file (a folder or a device): it was not loaded"},
    {172, "pos. : nom\ttype ascii intervalle exécution chargement",
     "pos. : name\ttype ascii gap execution load"},
    {173, "Charger un fichier binaire", "Load binary file"},
    {174, "Dans les listes déroulantes : double-clic pour copier la sélection dans le presse-papier", "In every listboxes : double-clic to copy selected data to clipboard"},
    {175, "Contrôleur vidéo EF9345 (uniquement pour Alice 32 et 90)", "EF9345 video controller (only with Alice 32 or 90)"},
    {176, "Le fichier d'imprimante %s ne peut pas être écrit : la sortie imprimante est perdue",
     "The printer file %s cannot be written: the printer output is lost"},
    {177, "L'image disque %s fait %u octets au lieu de 737280 : la fin de la disquette est vide",
     "The disk image %s is %u bytes long instead of 737280: the rest of the disk is blank"},
    {178, "L'image disque %s fait %u octets, plus de 737280 : elle est protégée en écriture pour ne pas perdre sa fin",
     "The disk image %s is %u bytes long, more than 737280: it is write-protected so that its end is not lost"},
    {179, "Le fichier cassette %s dépasse 16 Mo : il n'a pas été chargé",
     "The tape file %s is larger than 16 MB: it was not loaded"},
};
// clang-format on

constexpr bool RowsAscendAndFit() {
  int previous = -1;
  for (const MessageRow& r : kMessageRows) {
    if (r.row <= previous || r.row >= kMessageRowCount) return false;
    previous = r.row;
  }
  return true;
}
static_assert(RowsAscendAndFit(), "message rows must be unique, ascending and below 180");

using MessageTableData = std::array<std::array<const char*, 2>, kMessageRowCount>;

constexpr MessageTableData BuildMessageTable() {
  MessageTableData table{};
  for (auto& row : table) row = {"", ""};
  for (const MessageRow& r : kMessageRows) table[r.row] = {r.french, r.english};
  return table;
}

constexpr MessageTableData kMessageTable = BuildMessageTable();

}  // namespace

const char* MessageText(int row, int language) {
  if (row < 0 || row >= kMessageRowCount) return "";
  return kMessageTable[row][language == kEnglish ? 1 : 0];
}

}  // namespace korvane
