// Every image handle table, the three fonts and the three colours. Loaded
// once at start-up and kept for the whole run; -1 marks a slot no file fills.
#pragma once

#include "core/language.h"

namespace vm {

struct Assets {
    // Front end
    int titleImage;
    int gameOverImage;
    int menuBackImage;
    int menuCursorImage;
    int menuItemImage[7];

    // Fonts and colours
    int fontSmall;
    int fontText;
    int fontBold;
    int fontLatin;  // English texts: a Latin face at the text's size
    int fontSmallBold;  // the title's start prompt
    unsigned colorWhite;
    unsigned colorRed;
    unsigned colorGreen;

    // Story
    int storyOverlayImage[5];  // [0] unused (none)
    int portraitImage[10];
    int storyBackImage[6][4];

    // Players and status
    int playerSprite[2][12];
    int playerAttackSprite[2][4];
    int levelImage[2][5];
    int chargeBarImage[2];
    int continueIconImage[2];
    int lifeIconImage[2][2];
    int stageNameImage[7];
    int companionImage[4];
    int companionAttackImage[4];
    int shotImageSet1[6];
    int shotImageSet2[3];
    int optionImage[2];
    int optionShotImage[2];

    // Enemies, items, stage
    int enemySprite[5][4];
    int enemyBulletImage[10];
    int itemImage[3][2];
    int stageTileImage[7][4];
    int turretSprite[4];
    int turretBulletImage;
    int backdropImage[7][2];

    // Bosses
    int bossSprite[9][4];
    int ufoImage[4];
    int bulletImage[8][10];

    // Effects
    int effectImage[17][10];

    // Configuration screen
    int configBackImage;
    int configTitleImage;
    int configCursorImage;
    int configLabelImage[9];
    int smallDigitImage[10];
    int largeDigitImage[5];

    // Endings and gallery
    int galleryBackImage;
    int galleryCursorImage;
    int galleryReturnImage;
    int endingEntryImage[3];
    int endingLockedImage[3];
    int endingSmallImage[3];
    int endingLargeImage[3];
};

extern Assets g_assets;

// Sets every handle to -1 (program start, and tests).
void ClearAssets();
// Everything but the ending and gallery images, in the catalogue's order.
void LoadAllAssets();
// The ending and gallery images, loaded last.
void LoadEndingAssets();
// Switches the language of the texts (SetLanguage) and of the pictures with
// words in them: their slots show the English copies (dat/en/) or the
// Japanese pictures from then on. The assets load in the language current then.
void UseLanguage(Language language);
// Writes the file that the catalogue loads into a handle slot of g_assets
// (for diagnostics). False, with an empty text, for a slot no file fills.
bool CatalogueFileFor(const int* slot, char* out, int size);

}  // namespace vm
