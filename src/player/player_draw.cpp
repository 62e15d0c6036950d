#include "player/player_draw.h"

#include <cmath>

#include "assets/assets.h"
#include "bullet/effect.h"
#include "platform/platform.h"
#include "player/character.h"
#include "player/first_character.h"

namespace vm {

namespace {

float ShakenX(double x) {
    return static_cast<float>(x + g_shake.shakeX);
}
float ShakenY(double y) {
    return static_cast<float>(y + g_shake.shakeY);
}

// Blend kinds of the records: 1 additive, 2 alpha; 0 draws opaque.
bool BeginBlend(int blendKind, int blendParam) {
    if (blendKind == 1) {
        plat::SetDrawBlendMode(plat::DX_BLENDMODE_ADD, blendParam);
        return true;
    }
    if (blendKind == 2) {
        plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, blendParam);
        return true;
    }
    return false;
}

void EndBlend(bool set) {
    if (set) plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
}

// An entry of a handle table, or the invalid handle outside it.
template <int N>
int Entry(const int (&table)[N], int index) {
    return index >= 0 && index < N ? table[index] : -1;
}

// Spacing of the chain links, and how far behind the anchor's centre the
// chain ends.
constexpr double kLinkSpacing = 18;
constexpr double kChainBehindAnchor = 110;

// Links from the player along the anchor's heading up to the point behind the
// anchor, each flickering with its own additive strength. The flicker comes
// from the visual generator so that drawing never changes the game's sequence.
void DrawChain(const PlayerShot& s, double px, double py) {
    const double c = std::cos(s.heading);
    const double sn = std::sin(s.heading);
    const double dx = s.x - kChainBehindAnchor * c - px;
    const double dy = s.y - kChainBehindAnchor * sn - py;
    const int links = static_cast<int>(std::sqrt(dx * dx + dy * dy) / kLinkSpacing);
    const int image = g_assets.shotImageSet2[2];
    for (int k = 0; k < links; ++k) {
        plat::SetDrawBlendMode(plat::DX_BLENDMODE_ADD, plat::GetVisualRand(100) + 100);
        plat::DrawRotaGraphF(ShakenX(px + kLinkSpacing * k * c), ShakenY(py + kLinkSpacing * k * sn), 1.0,
                             s.heading, image, 1);
    }
    if (links > 0) plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
}

}  // namespace

void DrawCompanion() {
    const CompanionRecord& c = g_companion;
    if (c.active == 0 || c.mode <= 0) return;
    int image = -1;
    if (c.mode == 1) {
        image = Entry(g_assets.companionImage, c.animFrame);
    } else if (c.mode == 2) {
        image = Entry(g_assets.companionAttackImage, c.frame < 4 ? 3 - c.frame : 0);
    }
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, c.alpha);
    plat::DrawRotaGraphF(ShakenX(c.x), ShakenY(c.y), 1.0, 0.0, image, 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
}

void DrawOptions(const PlayerRecord& r) {
    for (const PlayerOption& o : r.options) {
        if (o.active <= 0) continue;
        plat::DrawRotaGraphF(ShakenX(o.x), ShakenY(o.y), o.scale, o.angle, o.image, 1);
    }
}

void DrawOptionShots(const PlayerRecord& r) {
    for (const PlayerShot& s : r.optionShots) {
        if (s.active <= 0) continue;
        plat::DrawRotaGraphF(ShakenX(s.x), ShakenY(s.y), s.scale, s.angle, s.imageIndex, 1);
    }
}

void DrawPlayerShots1P() {
    const PlayerRecord& p = g_players[0];
    for (const PlayerShot& s : p.shots) {
        if (s.active <= 0) continue;
        const bool blended = BeginBlend(s.blendKind, s.blendParam);
        plat::DrawRotaGraphF(ShakenX(s.x), ShakenY(s.y), 1.0, s.angle,
                             Entry(g_assets.shotImageSet1, s.imageIndex), 1);
        EndBlend(blended);
    }
    DrawOptions(p);
    DrawOptionShots(p);
    const PlayerShot& c = p.chargedShot;
    if (c.active > 0) {
        const bool blended = BeginBlend(c.blendKind, c.blendParam);
        plat::DrawRotaGraphF(ShakenX(c.x), ShakenY(c.y), c.scale, c.angle,
                             Entry(g_assets.shotImageSet1, 2 + c.imageIndex), 1);
        EndBlend(blended);
    }
}

void DrawShots2P() {
    const PlayerRecord& p = g_players[1];
    for (const PlayerShot& s : p.shots) {
        if (s.active <= 0) continue;
        // The chain goes first so that the anchor keeps its own blend.
        if (s.anchored == 1) DrawChain(s, p.x, p.y);
        const bool blended = BeginBlend(s.blendKind, s.blendParam);
        plat::DrawRotaGraphF(ShakenX(s.x), ShakenY(s.y), 1.0, s.angle,
                             Entry(g_assets.shotImageSet2, s.imageIndex), 1);
        EndBlend(blended);
    }
}

void DrawPlayerSprite(const PlayerRecord& r) {
    if (r.lifeState <= 0 || r.blinkCount % 2 != 0) return;
    plat::DrawRotaGraphF(ShakenX(r.x), ShakenY(r.y), r.scale, r.angle,
                         Entry(g_assets.playerSprite[CharacterOf(r)], r.animFrame), 1);
}

}  // namespace vm
