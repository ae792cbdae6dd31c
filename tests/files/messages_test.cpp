/*
 * Checks the message table that MessageText reads by row and language. Each text must be
 * well-formed UTF-8, a row with nothing in it must give an empty string, and a sample of texts
 * must match to the byte. Other tests tie rows to their use, such as a help text that quotes two
 * button labels. The tests only read the table, so they share no state and need no order.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/messages.h"

namespace korvane {
namespace {

// The lead byte gives the number of bytes that follow, and each of those must have the form
// 10xxxxxx. For "é", stored as C3 A9, C3 gives follow = 1, A9 passes the mask, and i moves on by
// 2. An empty string is valid.
bool IsValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    // Where char is signed, 0xC3 would be negative and pass as ASCII in the test below.
    auto c = static_cast<unsigned char>(s[i]);
    int follow = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // i + follow is the sequence's last byte, so a text cut inside a character fails here before
    // the loop could read past its end.
    if (follow < 0 || i + follow >= s.size()) return false;
    for (int k = 1; k <= follow; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += follow + 1;
  }
  return true;
}

TEST(MessageTableTest, EveryTextIsUtf8AndUnlistedRowsAreEmpty) {
  for (int row = 0; row < kMessageRowCount; ++row) {
    for (int language : {kFrench, kEnglish}) {
      EXPECT_TRUE(IsValidUtf8(MessageText(row, language))) << "row " << row;
    }
  }
  for (int row : {7, 14, 25}) {
    EXPECT_STREQ(MessageText(row, kFrench), "") << row;
    EXPECT_STREQ(MessageText(row, kEnglish), "") << row;
  }
  // The nearest rows outside the table on either side. EXPECT_STREQ tells null from "", so a real
  // empty string must come back.
  EXPECT_STREQ(MessageText(-1, kFrench), "");
  EXPECT_STREQ(MessageText(kMessageRowCount, kEnglish), "");
}

// Rows where a blank, an accent or a run of spaces is easily lost.
TEST(MessageTableTest, TextsKeepTheirExactSpelling) {
  struct Case {
    int row;
    const char* french;
    const char* english;
  };
  const Case cases[] = {
      {10, "Korvane - Anomalie", "Korvane - Warning"},
      {16, "Si l'anomalie persiste, réinitialisez\nl'ordinateur émulé ou modifiez les\nparamètres avant de cliquer sur OK",
       "If the warning comes back, reset\nthe emulated computer or change the\nsettings before clicking OK"},
      {53, "Copier l'écran...", "Save screenshot..."},
      {58, "Démarrage à froid", "Hard reset"},
      {96, "Largeur", "Width"},
      {116, "Cette touche du PC est déjà utilisée. Si vous répondez\nOK, la touche de code &H%02x ne sera plus émulée.",
       "This PC key is already in use. If you click OK, the key\nwith scancode &H%02x will no longer be emulated."},
      {124, "Rafraîchissement de l'écran après chaque caractère", "Refresh display after every keystroke"},
      {175, "Contrôleur vidéo EF9345 (uniquement pour Alice 32 et 90)",
       "EF9345 video controller (Alice 32 and 90 only)"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(MessageText(c.row, kFrench), c.french) << c.row;
    EXPECT_STREQ(MessageText(c.row, kEnglish), c.english) << c.row;
  }
}

TEST(MessageTableTest, SimulationHelpQuotesTheButtonLabels) {
  // Built from the labels themselves, so renaming a button without changing the help text fails.
  std::string expected = std::string("Deux méthodes de simulation du clavier sont possibles :\n") +
                         "- Copier un texte dans le presse-papier et cliquer sur \"" +
                         MessageText(kMessageSimulateClipboard, kFrench) +
                         "\".\n- Sélectionner un fichier texte dans le cadre ci-dessus et cliquer sur \"" +
                         MessageText(kMessageSimulateFile, kFrench) + "\".";
  EXPECT_EQ(MessageText(kMessageSimulationWays, kFrench), expected);
  EXPECT_STREQ(MessageText(kMessageSimulateClipboard, kFrench), "Simuler avec le presse-papier");
}

TEST(MessageTableTest, KorvanesOwnRowsAreFilledInBothLanguages) {
  for (int row : {kMessageAboutAuthors, kMessageAboutTerms, kMessageListingLineTooLong, kMessageTypingGaveUp, kMessageSnapshotRefused}) {
    EXPECT_STRNE(MessageText(row, kFrench), "") << row;
    EXPECT_STRNE(MessageText(row, kEnglish), "") << row;
  }
  // The front end fills the skipped line's number in.
  EXPECT_NE(std::string(MessageText(kMessageListingLineTooLong, kFrench)).find("%u"), std::string::npos);
  EXPECT_NE(std::string(MessageText(kMessageListingLineTooLong, kEnglish)).find("%u"), std::string::npos);
}

}  // namespace
}  // namespace korvane
