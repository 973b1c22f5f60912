/*
 * Walks each canvas's object tree and turns its images and labels into quads for the batcher,
 * parents before children so that children land on top. Layout runs first, then the walk reads
 * cached rectangles, maps them to screen pixels through an Affine and queues quads; drawing itself
 * waits for the batcher's Flush. The current mask rectangle lives in hasClip_ and clip_ and is
 * mirrored into the batcher, so both must change together and be restored after a masked subtree.
 */
#include "platform/render/UiPass.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UiBatcher.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

namespace {

// Local (pivot-relative) element coordinates -> screen pixels. Orthographic cameras and overlay
// canvases make this affine.
struct Affine {
    // Screen position of the local origin, and the screen steps for one local unit along x and y.
    Vec2 o, ex, ey;
    Vec2 operator()(float x, float y) const { return o + ex * x + ey * y; }
    // Square root of the area scale, one figure for uneven scaling too: steps of 2 and 3 pixels
    // give about 2.45. The floor keeps it above zero for a collapsed element.
    float scale() const { return std::max(1e-6f, std::sqrt(std::fabs(ex.x * ey.y - ex.y * ey.x))); }
};

// Probes the origin and the two unit points, which fully determine an affine map. If one of them
// cannot be projected the element is not drawn, and out is left untouched.
bool ElementToScreen(const GameObject& obj, const Canvas& canvas, Affine& out) {
    Mat4 m = obj.transform().LocalToWorld();
    Vec2 o, x, y;
    if (!canvas.WorldToScreen(m.TransformPoint({0, 0, 0}), o) ||
        !canvas.WorldToScreen(m.TransformPoint({1, 0, 0}), x) || !canvas.WorldToScreen(m.TransformPoint({0, 1, 0}), y))
        return false;
    out = {o, x - o, y - o};
    return true;
}

// Drawing asks for the same sprite again on each pass, so each id is reported only once per run.
void MissingSprite(int id) {
    static std::set<int> told;
    if (told.insert(id).second) Log::Warning("render: sprite " + std::to_string(id) + " is not in the atlas");
}

// A quad over the local rectangle [x0,x1]x[y0,y1] with atlas coordinates [u0,u1]x[v0,v1].
UiBatcher::Quad MakeQuad(const Affine& a, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                         float v1, Color c, UiBatcher::Mode mode) {
    // All four corners go through the transform, so rotated and skewed elements keep their shape.
    // Shape coordinates and p0 to p3 are left for the caller to fill in.
    UiBatcher::Quad q;
    q.corners[0] = a(x0, y0);
    q.corners[1] = a(x0, y1);
    q.corners[2] = a(x1, y1);
    q.corners[3] = a(x1, y0);
    q.uv[0] = {u0, v0};
    q.uv[1] = {u0, v1};
    q.uv[2] = {u1, v1};
    q.uv[3] = {u1, v0};
    q.color = c;
    q.mode = mode;
    return q;
}

}  // namespace

void UiPass::DrawCanvases() {
    std::vector<Canvas*> canvases;
    Canvas::SortedForDrawing(canvases);
    for (Canvas* c : canvases) DrawCanvas(*c);
}

void UiPass::DrawCanvas(Canvas& canvas) {
    // Must come before the walk, which reads the cached rectangles of images and masks.
    canvas.UpdateLayout();
    // Each canvas starts unclipped, whatever was drawn before it.
    hasClip_ = false;
    ui_.SetClip(nullptr);
    DrawTree(*canvas.gameObject(), canvas);
    ui_.SetClip(nullptr);
}

void UiPass::DrawTree(GameObject& obj, Canvas& canvas) {
    // An inactive object hides its whole subtree, while a disabled component below only hides
    // itself.
    if (!obj.activeSelf()) return;
    for (const auto& c : obj.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(c.get())) DrawImage(*img, canvas);
        else if (auto* txt = dynamic_cast<Text*>(c.get())) DrawText(*txt, canvas);
    }
    if (obj.children().empty()) return;
    // A mask clips the children to its screen rectangle (nested masks intersect).
    const bool savedHas = hasClip_;
    // Saved so that the siblings of this object are not clipped by its mask.
    const UIRect savedClip = clip_;
    auto* mask = obj.GetComponent<RectMask>();
    // Stays null without an enabled mask, which also tells the end of the function that there is
    // nothing to restore.
    auto* rt = mask && mask->enabled() ? obj.GetComponent<RectTransform>() : nullptr;
    if (rt && rt->cached().onScreen) {
        UIRect m = rt->cached().screen;
        if (hasClip_) {
            float x0 = std::max(m.xMin(), clip_.xMin()), y0 = std::max(m.yMin(), clip_.yMin());
            float x1 = std::min(m.xMax(), clip_.xMax()), y1 = std::min(m.yMax(), clip_.yMax());
            // Masks that do not overlap give an empty rectangle, not a negative one: 0..100 inside
            // 150..200 yields x0 = 150, x1 = 100 and width 0.
            m = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        clip_ = m;
        hasClip_ = true;
        ui_.SetClip(&clip_);
    }
    for (const auto& ch : obj.children()) DrawTree(*ch, canvas);
    // Puts back both the members and the batcher's copy; the batcher has no clip stack of its own.
    if (rt) {
        hasClip_ = savedHas;
        clip_ = savedClip;
        ui_.SetClip(hasClip_ ? &clip_ : nullptr);
    }
}

void UiPass::DrawImage(Image& img, Canvas& canvas) {
    Color color = img.EffectiveColor();
    if (color.a <= 0) return;
    RectTransform* rt = img.rectTransform();
    if (!rt) return;
    Affine a;
    if (!ElementToScreen(*img.gameObject(), canvas, a)) return;
    UIRect r = rt->cached().local;
    if (r.width <= 0 || r.height <= 0) return;

    const SpriteAtlas::Sprite* sp = nullptr;
    if (img.sprite >= 0) {
        sp = sprites_.FindNumber(img.sprite);
        if (!sp) MissingSprite(img.sprite);
    }
    // Without a sprite the coordinates run 0..1, so the fill code below works unchanged.
    float u0 = sp ? sp->u0 : 0, v0 = sp ? sp->v0 : 0, u1 = sp ? sp->u1 : 1, v1 = sp ? sp->v1 : 1;
    const UiBatcher::Mode texMode = sp ? UiBatcher::Sprite : UiBatcher::Solid;

    // Shrinks the rectangle about its centre to the sprite's proportions. A 100x50 sprite in a
    // 300x100 rectangle has want 2 and have 3, so the width becomes 200 and x moves by 50. Sliced
    // images are left out because they are meant to stretch.
    if (img.preserveAspect && sp && sp->width > 0 && sp->height > 0 && img.type != Image::Type::Sliced) {
        float want = sp->width / sp->height, have = r.width / r.height;
        if (have > want) {
            float w = r.height * want;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / want;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }

    if (img.type == Image::Type::Sliced && !sp) {
        // A plain rounded panel: the corners are cut by a distance field, smooth at any scale.
        float s = a.scale();
        UiBatcher::Quad q = MakeQuad(a, r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1, color, UiBatcher::Rounded);
        // The shape is given in screen pixels because the shader fades the edge over one unit of
        // distance; canvas units would make it blurred or jagged at other scales.
        float hw = r.width * 0.5f * s, hh = r.height * 0.5f * s;
        q.local[0] = {-hw, -hh};
        q.local[1] = {-hw, hh};
        q.local[2] = {hw, hh};
        q.local[3] = {hw, -hh};
        q.p0 = hw;
        q.p1 = hh;
        // The radius cannot exceed half the shorter side: at scale 1, a panel 40 high gets radius
        // 20 instead of 28.
        q.p2 = std::min(kPanelRadius * s, std::min(hw, hh));
        ui_.Add(q);
        return;
    }
    // A sliced image whose sprite has no border falls through to the single stretched quad at the
    // end.
    if (img.type == Image::Type::Sliced && sp && sp->sliced()) {
        // Nine slices: the borders keep their size (shrunk if the rectangle is too small).
        float bl = sp->border[0], bb = sp->border[1], br = sp->border[2], bt = sp->border[3];
        // Borders of 30 and 30 in a width of 40 give kx = 2/3, so each becomes 20 and they meet
        // without crossing.
        float kx = bl + br > r.width ? r.width / (bl + br) : 1.0f;
        float ky = bb + bt > r.height ? r.height / (bb + bt) : 1.0f;
        float xs[4] = {r.xMin(), r.xMin() + bl * kx, r.xMax() - br * kx, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + bb * ky, r.yMax() - bt * ky, r.yMax()};
        // Atlas distance per sprite pixel. The cuts below use the full borders, not the shrunk
        // ones, so border art is squeezed and not cropped.
        float du = (sp->u1 - sp->u0) / sp->width, dv = (sp->v1 - sp->v0) / sp->height;
        float us[4] = {sp->u0, sp->u0 + bl * du, sp->u1 - br * du, sp->u1};
        float vs[4] = {sp->v0, sp->v0 + bb * dv, sp->v1 - bt * dv, sp->v1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Skips slices with no area, such as the column of a missing border or a centre
                // closed up by shrinking.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                ui_.Add(MakeQuad(a, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], color,
                                 UiBatcher::Sprite));
            }
        return;
    }
    if (img.type == Image::Type::Filled) {
        float f = img.effectiveFill();
        if (f <= 0) return;
        if (img.fillMethod == Image::FillMethod::Horizontal) {
            float x0 = r.xMin(), x1 = r.xMax(), uu0 = u0, uu1 = u1;
            // Origin 1 fills from the right, other values from the left. The texture is cut by the
            // same fraction, so the sprite is uncovered and not squeezed: width 200 at fill 0.25
            // shows the rightmost 50 units with the last quarter of the sprite.
            if (img.fillOrigin == 1) {
                x0 = r.xMax() - r.width * f;
                uu0 = u1 - (u1 - u0) * f;
            } else {
                x1 = r.xMin() + r.width * f;
                uu1 = u0 + (u1 - u0) * f;
            }
            ui_.Add(MakeQuad(a, x0, r.yMin(), x1, r.yMax(), uu0, v0, uu1, v1, color, texMode));
            return;
        }
        if (img.fillMethod == Image::FillMethod::Vertical) {
            float y0 = r.yMin(), y1 = r.yMax(), vv0 = v0, vv1 = v1;
            // The same for height: origin 1 fills from the top, other values from the bottom.
            if (img.fillOrigin == 1) {
                y0 = r.yMax() - r.height * f;
                vv0 = v1 - (v1 - v0) * f;
            } else {
                y1 = r.yMin() + r.height * f;
                vv1 = v0 + (v1 - v0) * f;
            }
            ui_.Add(MakeQuad(a, r.xMin(), y0, r.xMax(), y1, u0, vv0, u1, vv1, color, texMode));
            return;
        }
        UiBatcher::Quad q =
            MakeQuad(a, r.xMin(), r.yMin(), r.xMax(), r.yMax(), u0, v0, u1, v1, color, UiBatcher::Radial);
        // Both axes run -1..1 whatever the proportions, so the 45 degree direction always points
        // at the upper-right corner, even in a wide rectangle.
        q.local[0] = {-1, -1};
        q.local[1] = {-1, 1};
        q.local[2] = {1, 1};
        q.local[3] = {1, -1};
        q.p0 = img.fillStartDegrees() * kDeg2Rad;
        // The shader wraps angles into 0..2pi, so 7 lies above them all and a full image has no
        // seam. A fill of 0.25 gives pi/2.
        q.p1 = f >= 1 ? 7.0f : f * 2 * kPi;
        q.p2 = img.fillClockwise ? -1.0f : 1.0f;
        q.p3 = sp ? 1.0f : 0.0f;
        ui_.Add(q);
        return;
    }
    ui_.Add(MakeQuad(a, r.xMin(), r.yMin(), r.xMax(), r.yMax(), u0, v0, u1, v1, color, texMode));
}

void UiPass::DrawText(Text& txt, Canvas& canvas) {
    if (!txt.isActiveAndEnabled()) return;
    // Group opacity is multiplied in here, on top of the glyph colour and the label's tint.
    const float groupAlpha = CanvasGroup::InheritedAlpha(txt.gameObject());
    if (groupAlpha <= 0 || txt.text.empty()) return;
    Affine a;
    if (!ElementToScreen(*txt.gameObject(), canvas, a)) return;
    const FontMetrics& fm = FontMetrics::Current();
    const float screenScale = a.scale();
    for (const TextGlyph& g : txt.glyphs()) {
        Color c{g.color.r * txt.tint.r, g.color.g * txt.tint.g, g.color.b * txt.tint.b,
                g.color.a * txt.tint.a * groupAlpha};
        if (g.sprite >= 0) {
            const SpriteAtlas::Sprite* sp = sprites_.FindNumber(g.sprite);
            if (!sp) {
                MissingSprite(g.sprite);
                continue;
            }
            // Inline icons keep their own colours; only the label's opacity applies.
            Color white{1, 1, 1, g.color.a * txt.tint.a * groupAlpha};
            float asc = fm.Ascent(g.size), desc = fm.Descent(g.size);
            float h = (asc + desc) * 1.0f, w = g.advance;
            float aspect = sp->height > 0 ? sp->width / sp->height : 1;
            // Fits the icon inside advance by line height. A square sprite with advance 60 and
            // line height 40 becomes 40x40; with advance 20 it becomes 20x20.
            if (w / h > aspect) w = h * aspect;
            else h = w / aspect;
            // Centred in the advance and between ascent and descent: ascent 30 and descent 10 put
            // the centre 10 above the baseline.
            float cx = g.x + g.advance * 0.5f, cy = g.baseline + (asc - desc) * 0.5f;
            ui_.Add(MakeQuad(a, cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f, sp->u0, sp->v0, sp->u1,
                             sp->v1, white, UiBatcher::Sprite));
            continue;
        }
        // Checked after the sprite branch, so inline icons are drawn even when no font is loaded.
        if (!font_.loaded() || g.codepoint == ' ' || g.codepoint == '\n' || g.codepoint == '\t') continue;
        const FontAtlas::Glyph& fg = font_.Get(uint32_t(g.codepoint));
        if (!fg.inAtlas || fg.x1 <= fg.x0) continue;
        // Glyph boxes are stored for the base size and scale linearly to the requested one.
        float k = g.size / FontAtlas::kBaseSize;
        if (g.size * screenScale < 1.0f) continue;  // too small to see
        // The atlas v coordinates are swapped compared with sprites: the glyph's v1 belongs to its
        // y0 edge.
        ui_.Add(MakeQuad(a, g.x + fg.x0 * k, g.baseline + fg.y0 * k, g.x + fg.x1 * k, g.baseline + fg.y1 * k, fg.u0,
                         fg.v1, fg.u1, fg.v0, c, UiBatcher::Glyph));
    }
}

}  // namespace eng
