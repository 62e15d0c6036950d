/*
 * Keeps the item pool. DropItem fills the first free slot with an item drifting left and a 30 x 30
 * box around the drop point. Each frame MoveItems moves the centres and frees items that leave the
 * area, and MoveItemBoxes then shifts the remaining boxes by the same velocity, so the centre and
 * box stay together only while both run every frame. DrawItems adds the screen shake to each item.
 */
#include "bullet/item.h"

#include <cstring>

#include "assets/assets.h"
#include "bullet/effect.h"
#include "core/random_draws.h"
#include "core/slots.h"
#include "platform/platform.h"

namespace vm {


namespace {

constexpr double kItemSize = 30;
constexpr double kDriftX = -2;

// The area an item may drift in; outside it the item is gone.
constexpr double kAreaLeft = -50;
constexpr double kAreaRight = 690;
constexpr double kAreaTop = -50;
constexpr double kAreaBottom = 530;

constexpr int kItemKinds = 3;

}  // namespace

void DropItem(int kind, double x, double y) {
    // Any other kind is stored unchecked; DrawItems skips kinds outside 0..2.
    if (kind == -1) return;
    const int slot = FindFreeSlot(g_items);
    if (slot < 0) return;
    Item& it = g_items[slot];
    it.active = 1;
    it.age = 0;
    it.kind = kind;
    it.scale = 1;
    it.angle = 0;
    it.x = x;
    it.y = y;
    it.vx = kDriftX;
    it.vy = 0;
    it.width = kItemSize;
    it.height = kItemSize;
    // The box is placed once here; after this only MoveItemBoxes moves it.
    CentreBoxOn(it);
}

void MoveItems() {
    for (Item& it : g_items) {
        if (it.active == 0) continue;
        it.x += it.vx;
        it.y += it.vy;
        // Left and top bounds are inclusive and right and bottom exclusive: x = 690 frees the
        // item, x = -50 keeps it. The age still counts up on the frame the item is freed.
        if (it.x >= kAreaRight || it.x < kAreaLeft || it.y >= kAreaBottom || it.y < kAreaTop) it.active = 0;
        it.age += 1;
    }
}

void MoveItemBoxes() {
    for (Item& it : g_items) {
        if (it.active == 0) continue;
        it.boxX1 += it.vx;
        it.boxY1 += it.vy;
        it.boxX2 += it.vx;
        it.boxY2 += it.vy;
    }
}

void ClearItems() {
    std::memset(static_cast<void*>(g_items), 0, sizeof(g_items));
}

int CountActiveItems() {
    int n = 0;
    for (const Item& it : g_items) n += it.active != 0 ? 1 : 0;
    return n;
}

void DrawItems() {
    const float shakeX = static_cast<float>(g_shake.shakeX);
    const float shakeY = static_cast<float>(g_shake.shakeY);
    for (const Item& it : g_items) {
        if (it.active == 0) continue;
        // Only the three kinds have images; anything else draws nothing.
        if (it.kind < 0 || it.kind >= kItemKinds) continue;
        const float x = static_cast<float>(it.x) + shakeX;
        const float y = static_cast<float>(it.y) + shakeY;
        plat::DrawRotaGraphF(x, y, it.scale, it.angle, g_assets.itemImage[it.kind][0], 1);
        // The overlay turns once every 120 frames.
        plat::DrawRotaGraphF(x, y, it.scale, (it.age % 120) * PI / 60, g_assets.itemImage[it.kind][1], 1);
    }
}

}  // namespace vm
