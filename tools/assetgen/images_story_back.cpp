// The animated story backgrounds, one place a stage: four frames of
// 640 x 480 shown ten game frames each, looping. The dialogue panel covers
// the lower part of the screen, so each scene keeps its landmark and its
// sky in the upper half and lets the sea or the cloud floor fill the rest.
//
// Every place is split into what stands still (painted once: sky, noise
// clouds, distant things) and what moves (painted over a copy of it for
// each frame: water, light, smoke, birds, rain, glows). The motion is
// periodic in `time`, so the fourth frame leads back into the first.
#include <array>
#include <cmath>
#include <string>

#include "generators.h"
#include "scenery.h"
#include "seascape.h"

namespace assetgen {

namespace {

constexpr double kLoop = 2 * kPi;

// A gull seen from afar: two bent wings, `flap` −1 (down) to 1 (up).
void Gull(cairo_t* cr, double x, double y, double span, double flap, Rgb colour) {
    const double lift = flap * span * 0.35;
    cairo_move_to(cr, x - span, y - lift);
    cairo_curve_to(cr, x - span * 0.6, y - lift - span * 0.25, x - span * 0.25, y - span * 0.2, x, y);
    cairo_curve_to(cr, x + span * 0.25, y - span * 0.2, x + span * 0.6, y - lift - span * 0.25, x + span,
                   y - lift);
    SetColor(cr, colour);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A small fish swimming right, its tail beating with `beat`.
void Fish(cairo_t* cr, double x, double y, double len, double beat, Rgb colour, double alpha) {
    Ellipse(cr, x, y, len * 0.5, len * 0.2);
    cairo_move_to(cr, x - len * 0.4, y);
    cairo_line_to(cr, x - len * 0.8, y - len * 0.22 + beat * 2);
    cairo_line_to(cr, x - len * 0.8, y + len * 0.22 + beat * 2);
    cairo_close_path(cr);
    SetColor(cr, colour, alpha);
    cairo_fill(cr);
}

// Puffs of smoke rising from (x, y); over one loop each puff takes the
// place of the one above it, so the column never jumps.
void Smoke(cairo_t* cr, double x, double y, Rgb colour, double time) {
    for (int k = 0; k < 6; ++k) {
        const double f = (k + time) / 6.0;
        const double px = x + f * 70 + std::sin(f * 5) * 8, py = y - f * 170;
        FillGlow(cr, px, py, 10 + f * 34, colour, 0.55 * (1 - f));
    }
}

// The drowned capital's fountain: a basin, a column and two bowls, a figure on top.
void Fountain(cairo_t* cr, double cx, double baseY, const Ink& ink) {
    Ellipse(cr, cx, baseY, 90, 16);
    cairo_rectangle(cr, cx - 90, baseY - 26, 180, 26);
    Ellipse(cr, cx, baseY - 26, 90, 14);
    cairo_rectangle(cr, cx - 8, baseY - 110, 16, 90);
    Ellipse(cr, cx, baseY - 70, 46, 9);
    cairo_move_to(cr, cx - 46, baseY - 72);
    cairo_curve_to(cr, cx - 30, baseY - 52, cx + 30, baseY - 52, cx + 46, baseY - 72);
    Ellipse(cr, cx, baseY - 112, 26, 6);
    cairo_move_to(cr, cx - 26, baseY - 114);
    cairo_curve_to(cr, cx - 16, baseY - 100, cx + 16, baseY - 100, cx + 26, baseY - 114);
    // A small robed figure holding up a shell.
    cairo_move_to(cr, cx - 10, baseY - 112);
    cairo_curve_to(cr, cx - 8, baseY - 140, cx - 6, baseY - 150, cx, baseY - 152);
    cairo_curve_to(cr, cx + 6, baseY - 150, cx + 8, baseY - 140, cx + 10, baseY - 112);
    Circle(cr, cx, baseY - 158, 6);
    Ellipse(cr, cx + 9, baseY - 170, 9, 5);
    SetColor(cr, ink.body);
    cairo_fill(cr);
    SetColor(cr, ink.rim, ink.rimAlpha);  // light from the surface on the rims of the bowls
    cairo_set_line_width(cr, 1.5);
    for (auto [y, rx, ry] :
         {std::array<double, 3>{baseY - 26, 90, 14}, {baseY - 70, 46, 9}, {baseY - 112, 26, 6}}) {
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, kPi * 1.02, kPi * 1.98);
        cairo_restore(cr);
        cairo_stroke(cr);
    }
}

// ---- the places ----------------------------------------------------------------------

// 1. The Ringing Inlet: the lower town of Corne under the evening tide, the
// sunken sea gate far out at the mouth of the inlet.
constexpr double kInletHorizon = 250;

void InletStill(Canvas& c) {
    cairo_t* cr = c.cr();
    SkyGradient(cr, Hex(0x1E2042), Hex(0x6A4466), Hex(0xD88A66), 120, kInletHorizon);
    Stars(cr, 40, 110, 0.5, 601, 0);
    Orb(cr, 430, kInletHorizon - 8, 26, Hex(0xF8B070), false, 1.0);
    CloudBand(c, {10, 226, 0.55, 4, 3.2, Hex(0x4A3452), Hex(0xF0A080), 1, 0.9, 602}, 0);
}

void InletMoving(Canvas& c, double t) {
    cairo_t* cr = c.cr();
    const double h = kInletHorizon;
    // The sea gate: two towers and the broken arch between them, far out.
    const Ink far = {Hex(0x5A3A58), Hex(0xF0A080), 0.3, 1, {}, 0};
    Tower(cr, 250, h + 2, 20, 56, Roof::Cone, far, 603);
    Tower(cr, 352, h + 2, 20, 48, Roof::Broken, far, 604);
    cairo_new_path(cr);
    cairo_arc(cr, 301, h - 20, 47, kPi * 1.02, kPi * 1.72);
    SetColor(cr, far.body);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    Sea(cr, {h, Hex(0x9A6266), Hex(0x1E1C36), Hex(0xF8C090), 0.7, 430, 44, 605}, t);
    // Corne's upper town on the cliff at the left, windows lit for the evening.
    const Ink cliff = {Hex(0x1E1828), {}, 0, 1, {}, 0};
    cairo_move_to(cr, 0, 480);
    cairo_line_to(cr, 0, 150);
    cairo_curve_to(cr, 60, 150, 110, 180, 140, 230);
    cairo_curve_to(cr, 160, 270, 190, 300, 220, 480);
    cairo_close_path(cr);
    SetColor(cr, cliff.body);
    cairo_fill(cr);
    Rng rng(606);
    for (int i = 0; i < 7; ++i) {
        const double x = 12 + i * 20 + rng.Range(-4, 4), base = 162 + i * i * 2.2 + rng.Range(0, 8);
        const double w = rng.Range(16, 22), tall = rng.Range(10, 20);
        Tower(cr, x, base, w, tall, Roof::Gable, cliff, rng.Next());
        const double lit = 0.6 + 0.4 * std::sin(kLoop * t + i * 1.7);  // lamps flickering in the windows
        FillGlow(cr, x - w * 0.15, base - tall * 0.5 + 6, 5, Hex(0xFFC070), lit, 0.35);
    }
    // The drowned lower town: roofs and a bell tower breaking the water.
    const Ink drowned = {Hex(0x241C30), Hex(0xF0A080), 0.35, 1, Hex(0x120C18), 0.7};
    Tower(cr, 520, 300, 34, 120, Roof::Belfry, drowned, 607);
    Tower(cr, 300, 290, 60, 10, Roof::Gable, drowned, 608);
    Tower(cr, 370, 300, 46, 14, Roof::Gable, drowned, 609);
    Tower(cr, 600, 296, 52, 8, Roof::Gable, drowned, 610);
    Swell(cr, 286, 16, Hex(0x2A2440), Hex(0xF8C8A8), 0.5, 611, t);
    for (int k = 0; k < 3; ++k) {
        const double phase = k * 0.37;
        Gull(cr, 330 + k * 60 + std::sin(kLoop * (t + phase)) * 6, 90 + k * 24 + std::cos(kLoop * t + k) * 4,
             12 - k * 2, std::sin(kLoop * (t + phase)), Hex(0x2A1E30));
    }
}

// 2. The Scrap Shallows by night: Dalmer's salvage yard, cranes and hulks
// in the fog, lamps blinking, the dredger's funnel smoking.
constexpr double kShallowsHorizon = 240;

void ShallowsStill(Canvas& c) {
    cairo_t* cr = c.cr();
    SkyGradient(cr, Hex(0x0C1020), Hex(0x1E2438), Hex(0x4A4656), 120, kShallowsHorizon);
    Stars(cr, 120, 200, 0.7, 621, 0);
    Orb(cr, 370, 74, 30, Hex(0xE4DCC4), true, 0.7);
    CloudBand(c, {20, 200, 0.35, 4, 4, Hex(0x262C40), Hex(0x8A8A9A), 0, 0.6, 622}, 0);
}

void ShallowsMoving(Canvas& c, double t) {
    cairo_t* cr = c.cr();
    const double h = kShallowsHorizon;
    Sea(cr, {h, Hex(0x3A3C4E), Hex(0x101220), Hex(0xD8D0B8), 0.5, 370, 34, 623}, t);
    HazeBand(cr, 200, h, 290, Hex(0x5A5C6C), 0.6);
    const Ink iron = {Hex(0x18141A), Hex(0x9A8C98), 0.3, -1, {}, 0};
    Rubble(cr, 60, 600, 292, 26, iron.body, 624);
    Crane(cr, 110, 300, 250, 130, iron);
    Crane(cr, 590, 300, 200, -110, iron);
    Wreck(cr, 300, 286, 190, 42, 0.05, iron);
    Gear(cr, 450, 276, 40, 11, 0.3, iron);
    // Dalmer's shack with a lamp still burning, and the dredger's smoking funnel.
    Tower(cr, 540, 292, 44, 20, Roof::Gable, iron, 626);
    FillGlow(cr, 532, 284, 9, Hex(0xFFB060), 0.9, 0.4);
    Tower(cr, 250, 268, 14, 34, Roof::Broken, iron, 625);
    Smoke(cr, 252, 232, Hex(0x8A8A98), t);
    // Lamps at the jib tips, blinking out of step; their smear on the water.
    const double lamps[2][3] = {{240, 52, 0.0}, {480, 102, 0.5}};
    for (const auto& l : lamps) {
        const double on = 0.35 + 0.65 * (0.5 + 0.5 * std::sin(kLoop * (t + l[2])));
        FillGlow(cr, l[0], l[1], 14, Hex(0xFF5A3A), on, 0.2);
        FillGlow(cr, l[0], 2 * h - l[1] + 40, 10, Hex(0xFF5A3A), on * 0.35);
    }
    HazeBand(cr, 250, 300, 340, Hex(0x4A4C5C), 0.5);
}

// 3. The Coral Avenue: the drowned capital's main street, its fountain
// in the middle, light falling through the water.
void AvenueStill(Canvas& c) {
    cairo_t* cr = c.cr();
    SkyGradient(cr, Hex(0x3A8CA2), Hex(0x1A5A74), Hex(0x0C2C40), 160, 420);
    const Ink far = {Hex(0x2A6A82), Hex(0x7ACCD0), 0.25, 1, {}, 0};
    Rng rng(631);
    for (int i = 0; i < 7; ++i) {  // the far end of the avenue
        const double x = 180 + i * 48 + rng.Range(-10, 10);
        Tower(cr, x, 240, rng.Range(14, 24), rng.Range(30, 80), i % 2 ? Roof::Dome : Roof::Spire, far,
              rng.Next());
    }
    HazeBand(cr, 150, 240, 300, Hex(0x2A7A90), 0.5);
}

void AvenueMoving(Canvas& c, double t) {
    cairo_t* cr = c.cr();
    const Ink street = {Hex(0x123E52), Hex(0x8AE0E0), 0.35, 1, Hex(0x0A2230), 0.7};
    const Ink coral = {Hex(0x4A2A3E), Hex(0xF0A0B0), 0.45, 1, {}, 0};
    // Houses down both sides of the street, nearer and taller towards the edges.
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 3; ++k) {
            const double x = 320 + side * (130 + k * 80), base = 250 + k * 30, tall = 90 + k * 50;
            Arcade(cr, x - 40, x + 40, base, tall * 0.6, 26, 0.2, street, 632 + k);
            Tower(cr, x + side * 20, base, 34 + k * 6, tall, k == 1 ? Roof::Dome : Roof::Broken, street,
                  640 + k + side);
            Coral(cr, x - side * 30, base, 40 + k * 10, coral, 650 + k + side);
        }
    }
    Fountain(cr, 320, 300, {Hex(0x0C3042), Hex(0xB0F0F0), 0.7, 1, {}, 0});
    Coral(cr, 250, 302, 50, coral, 660);
    Coral(cr, 392, 300, 40, coral, 661);
    LightShafts(cr, 5, 420, Hex(0xB0F4EC), 0.2, 662, t);
    Caustics(c, 0, 300, Hex(0xC0F4F0), 0.12, 663, t);
    SurfaceUnderside(cr, 16, Hex(0xB0E8E8), 0.4, 664, t);
    for (int k = 0; k < 9; ++k) {  // a shoal crossing the street
        const double fx = 360 + (k % 3) * 22 + std::sin(kLoop * t + k) * 4,
                     fy = 120 + (k / 3) * 12 + (k % 3) * 4;
        Fish(cr, fx, fy, 12, std::sin(kLoop * (t * 2 + k * 0.3)), Hex(0xD8F4F0), 0.6);
    }
    Motes(cr, 24, 60, 290, Hex(0xD0F8F8), 0.6, 60, 665, t);  // bubbles rising
    Motes(cr, 50, 0, 480, Hex(0xC0F0F0), 0.3, 0, 666, t);
}

// 4. The Tide Garden: a storm over the palace ruins and their drowned garden.
constexpr double kGardenHorizon = 262;

void GardenStill(Canvas& c) {
    cairo_t* cr = c.cr();
    SkyGradient(cr, Hex(0x0A0E12), Hex(0x1E262E), Hex(0x3A464C), 150, kGardenHorizon);
    CloudBand(c, {0, 240, 0.9, 4, 1.5, Hex(0x161C22), Hex(0x5A6878), 0, 0.95, 671}, 0);
}

void GardenMoving(Canvas& c, double t) {
    cairo_t* cr = c.cr();
    const double h = kGardenHorizon;
    // Lightning flickering inside the clouds.
    FillGlow(cr, 470, 90, 220, Hex(0x9AAAD8), 0.06 + 0.16 * std::pow(0.5 + 0.5 * std::sin(kLoop * t), 3));
    Sea(cr, {h, Hex(0x2E3A3E), Hex(0x0E1418), Hex(0xA0B4BC), 0.45, 0, 0, 672}, t);
    // The palace on its rise, broken.
    const Ink palace = {Hex(0x161E22), Hex(0x8A9AAA), 0.3, -1, Hex(0x0A1014), 0.7};
    Rubble(cr, 300, 640, h + 6, 20, palace.body, 673);
    Arcade(cr, 320, 560, h + 4, 60, 34, 0.5, palace, 674);
    Tower(cr, 400, h + 4, 40, 140, Roof::Dome, palace, 675);
    Tower(cr, 500, h + 4, 30, 110, Roof::Broken, palace, 676);
    Tower(cr, 590, h + 4, 26, 170, Roof::Spire, palace, 677);
    // The garden in front: hedges, bending cypresses, the sea over the wall.
    const Ink garden = {Hex(0x0E1416), Hex(0x7A8C98), 0.3, -1, {}, 0};
    Hedge(cr, 20, 280, 300, 24, garden, 678);
    const double sway = std::sin(kLoop * t) * 6;
    for (int k = 0; k < 4; ++k) {
        WindTree(cr, 40 + k * 70, 300, 150 + (k % 2) * 50, -30 - sway - k * 3, garden, 679 + k);
    }
    Swell(cr, 300, 18, Hex(0x121A1E), Hex(0xD0DCE0), 0.6, 683, t);
    Rain(cr, 320, Hex(0xA8B8C8), 0.18, 684, t);
}

// 5. The Sunken Bell Tower under the full moon, risen out of the sea, the
// bell's light in its belfry.
constexpr double kTowerHorizon = 262;

void TowerStill(Canvas& c) {
    cairo_t* cr = c.cr();
    SkyGradient(cr, Hex(0x080C20), Hex(0x18204A), Hex(0x3A4870), 140, kTowerHorizon);
    Stars(cr, 150, 230, 0.9, 691, 0);
    Orb(cr, 160, 90, 42, Hex(0xE8ECFF), true, 0.9);
    CloudBand(c, {60, 230, 0.3, 4, 4, Hex(0x1E2850), Hex(0x9AA8D8), 0, 0.6, 692}, 0);
}

void TowerMoving(Canvas& c, double t) {
    cairo_t* cr = c.cr();
    const double h = kTowerHorizon;
    Sea(cr, {h, Hex(0x2A3660), Hex(0x0A0E20), Hex(0xD8E0FF), 0.6, 160, 46, 693}, t);
    const Ink stone = {Hex(0x0E1228), Hex(0x9AA8E0), 0.35, -1, Hex(0x9ADCE0), 0.35};
    Tower(cr, 300, h + 26, 26, 70, Roof::Broken, stone, 694);
    Tower(cr, 560, h + 24, 30, 90, Roof::Cone, stone, 695);
    Arcade(cr, 330, 560, h + 26, 40, 30, 0.4, stone, 696);
    Tower(cr, 440, h + 30, 76, 180, Roof::Belfry, stone, 697);
    const double pulse = 0.5 + 0.5 * std::sin(kLoop * t);
    FillGlow(cr, 440, h + 30 - 180 - 76 * 0.6, 70, Hex(0x8AE8E0), 0.25 + 0.2 * pulse);
    Bell(cr, 440, h + 30 - 180 - 76 * 0.8, 34, Hex(0x4A4634), Hex(0x8AE8E0),
         0);  // the Tide Bell in its chamber
    FillGlow(cr, 440, 2 * h - (h - 150) + 40, 30, Hex(0x8AE8E0), 0.1 + 0.08 * pulse);  // its reflection
    Swell(cr, 300, 16, Hex(0x141A36), Hex(0xC8D4FF), 0.4, 698, t);
}

// 6. The Bell Loft above the clouds at midnight: the Tide Bell in its open
// belfry, the sea of clouds below.
void LoftStill(Canvas& c) {
    cairo_t* cr = c.cr();
    SkyGradient(cr, Hex(0x060818), Hex(0x141C3A), Hex(0x2E3A5E), 160, 330);
    Stars(cr, 200, 300, 1.0, 701, 0);
    Orb(cr, 58, 110, 24, Hex(0xF0F0FF), true, 0.8);
}

void LoftMoving(Canvas& c, double t) {
    cairo_t* cr = c.cr();
    CloudBand(c, {230, 480, 0.9, 5, 2.5, Hex(0x2A3250), Hex(0xB0BCE0), 0, 0.95, 702},
              std::sin(kLoop * t) * 6);
    const Ink stone = {Hex(0x141628), Hex(0x8A9AD0), 0.35, 1, {}, 0};
    // The belfry: a floor, two piers and the arch over them.
    const auto frame = [&] {
        cairo_rectangle(cr, 0, 290, 640, 200);
        cairo_rectangle(cr, 110, 30, 50, 270);
        cairo_rectangle(cr, 480, 30, 50, 270);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 640, 0);
        cairo_line_to(cr, 640, 60);
        cairo_line_to(cr, 530, 60);
        cairo_curve_to(cr, 500, 10, 140, 10, 110, 60);
        cairo_line_to(cr, 0, 60);
        cairo_close_path(cr);
    };
    frame();
    SetColor(cr, stone.body);
    cairo_fill(cr);
    for (double y = 72; y < 290; y += 18) {  // courses of the piers
        SetColor(cr, Hex(0x0A0C18), 0.8);
        cairo_rectangle(cr, 110, y, 50, 1.5);
        cairo_rectangle(cr, 480, y, 50, 1.5);
        cairo_fill(cr);
    }
    SetColor(cr, stone.rim, stone.rimAlpha);  // moonlight on the inner edges
    cairo_rectangle(cr, 110, 40, 4, 250);
    cairo_rectangle(cr, 480, 40, 4, 250);
    cairo_rectangle(cr, 160, 290, 320, 3);
    cairo_fill(cr);
    for (double x = 175; x < 470; x += 30) {  // balusters of the parapet
        cairo_rectangle(cr, x, 262, 10, 28);
    }
    cairo_rectangle(cr, 160, 256, 320, 8);
    SetColor(cr, stone.body);
    cairo_fill(cr);
    // The bell, swaying a little on its beam.
    cairo_rectangle(cr, 160, 46, 320, 12);
    SetColor(cr, Hex(0x2A2020));
    cairo_fill(cr);
    const double pulse = 0.5 + 0.5 * std::sin(kLoop * t);
    cairo_save(cr);
    cairo_translate(cr, 320, 58);
    cairo_rotate(cr, std::sin(kLoop * t) * 0.025);
    Bell(cr, 0, 0, 170, Hex(0xB08A48), Hex(0x8AE8E0), 0.2 + 0.15 * pulse);
    cairo_restore(cr);
}

struct StoryPlace {
    void (*still)(Canvas&);
    void (*moving)(Canvas&, double time);
};

const StoryPlace kPlaces[6] = {
    {InletStill, InletMoving},   {ShallowsStill, ShallowsMoving}, {AvenueStill, AvenueMoving},
    {GardenStill, GardenMoving}, {TowerStill, TowerMoving},       {LoftStill, LoftMoving},
};

void StoryBackground(Writer& out, int stage) {
    const StoryPlace& place = kPlaces[stage];
    Canvas still(640, 480);
    place.still(still);
    Canvas strip(640 * 4, 480);
    for (int f = 0; f < 4; ++f) {
        Canvas frame(640, 480);
        cairo_set_source_surface(frame.cr(), still.surface(), 0, 0);
        cairo_paint(frame.cr());
        place.moving(frame, f / 4.0);
        Vignette(frame.cr(), 640, 480, 0.45);
        cairo_set_source_surface(strip.cr(), frame.surface(), 640.0 * f, 0);
        cairo_paint(strip.cr());
    }
    out.SaveImage(strip, "img/adv/back/stage" + std::to_string(stage + 1) + ".img");
}

}  // namespace

void GenerateStoryBackgrounds(Writer& out) {
    for (int stage = 0; stage < 6; ++stage) StoryBackground(out, stage);
}

}  // namespace assetgen
