// Draws the frames on the page's canvas, only where they changed.
#include "platform/web/WebRenderer.h"

#include "platform/core/Image.h"
#include "platform/core/Log.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace qb {

namespace {

// Before main(), once the package's files are in place: how a picture file is decoded, and the decoding of
// the first screen's pictures (listed by the packer, each as the files it may be, its language's first), so
// they are ready when the code's first frame asks for them.
// clang-format off
EM_JS(void, qb_gfx_decode_early, (), {
    // The page's package holds a picture as WebP where that is smaller than its PNG.
    Module.qbDecodeFile = function(path) {
        const type = path.endsWith(".webp") ? "image/webp" : "image/png";
        return createImageBitmap(new Blob([FS.readFile(path)], {type : type}));
    };
    Module.qbEarly = new Map();
    try {
        const list = JSON.parse(new TextDecoder().decode(FS.readFile("/content/first-pictures.json")));
        list.forEach(function(files) {
            const path = files.find(function(f) { return FS.analyzePath(f).exists; });
            if (path) {
                Module.qbEarly.set(path, Module.qbDecodeFile(path));
            }
        });
    } catch (e) {
        console.log("The first screen's pictures decode when drawn: " + e);
    }
});
// clang-format on

[[gnu::constructor]] void decodeEarly() {
    qb_gfx_decode_early();
}

// The canvas side. Module.qbGfx keeps the context, the decoded pictures (by Image::id) and tinted copies.
// `frame` counts the frames rendered; a picture remembers the last one that had it in its draw list.
// Line breaking follows the desktop layout: spaces between words, between any two CJK characters, never
// before closing punctuation, inside a word only when the word alone is too wide.
// clang-format off
EM_JS(int, qb_gfx_init, (const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) {
        return 0;
    }
    const ctx = canvas.getContext("2d", {alpha : false});
    if (!ctx) {
        return 0;
    }
    const noStart = ",.!?;:)]}%、。，．・：；？！ー）」』】〕〉》ゃゅょっぁぃぅぇぉゎャュョッァィゥェォヮヵヶ…‥〜～ゝゞヽヾ々";
    const noEnd = "([{（「『【〔〈《";
    const gfx = {
        canvas : canvas,
        ctx : ctx,
        pictures : new Map(),
        tinted : new Map(),
        layouts : new Map(),
        pending : 0,
        changed : new Set(), // pictures whose pixels changed under items already on the canvas
        frame : 0,
        released : new Set(),
        lacking : 0, // frames drawn without a picture shown before (a first frame, a new canvas size)
        family : getComputedStyle(canvas).fontFamily || "sans-serif",
    };
    // A text without Japanese is set in the page's Latin face (the game's face draws Latin letters one
    // width); one with any Japanese keeps the game's face throughout, as on the desktop.
    gfx.latin = function(text) {
        for (const ch of text) {
            if (ch.codePointAt(0) >= 0x2E80) {
                return false;
            }
        }
        return true;
    };
    gfx.font = function(px, text) {
        return px + "px " + (gfx.latin(text) ? "\"Quibbet Latin\", " : "") + gfx.family;
    };
    gfx.units = function(para) {
        const out = [];
        let cur = "";
        let kind = "";
        for (const ch of para) {
            const code = ch.codePointAt(0);
            const space = ch === " " || ch === "\t";
            const cjk = code >= 0x2E80;
            if (space) {
                cur += ch;
                kind = "space";
            } else if (noStart.includes(ch) && cur !== "") {
                cur += ch;
            } else if (cjk) {
                if (cur !== "" && !(kind === "open")) {
                    out.push(cur);
                    cur = "";
                }
                cur += ch;
                kind = noEnd.includes(ch) ? "open" : "cjk";
            } else {
                if (cur !== "" && kind !== "word" && kind !== "open") {
                    out.push(cur);
                    cur = "";
                }
                cur += ch;
                kind = noEnd.includes(ch) ? "open" : "word";
            }
        }
        if (cur !== "") {
            out.push(cur);
        }
        return out;
    };
    gfx.layout = function(text, px, wrap) {
        const key = px + "/" + wrap + "/" + text;
        const hit = gfx.layouts.get(key);
        if (hit) {
            return hit;
        }
        ctx.font = gfx.font(px, text);
        const measure = function(s) { return ctx.measureText(s.trimEnd()).width; };
        const lines = [];
        for (const para of text.split("\n")) {
            if (wrap <= 0) {
                lines.push(para);
                continue;
            }
            let line = "";
            for (const unit of gfx.units(para)) {
                if (line === "" || measure(line + unit) <= wrap) {
                    line += unit;
                    if (measure(line) > wrap) {
                        // A word wider than the line: break it between characters.
                        let part = "";
                        for (const ch of line) {
                            if (part !== "" && measure(part + ch) > wrap) {
                                lines.push(part);
                                part = "";
                            }
                            part += ch;
                        }
                        line = part;
                    }
                } else {
                    lines.push(line);
                    line = unit.trimStart();
                }
            }
            lines.push(line);
        }
        const trimmed = lines.map(function(l) { return l.trimEnd(); });
        const widths = trimmed.map(function(l) { return Math.ceil(ctx.measureText(l).width); });
        const result = {
            lines : trimmed,
            widths : widths,
            width : widths.length ? Math.max.apply(null, widths) : 0,
            skip : Math.ceil(px * 1.3),
        };
        if (gfx.layouts.size > 512) {
            gfx.layouts.clear();
        }
        gfx.layouts.set(key, result);
        return result;
    };
    gfx.picture = function(id, path) {
        let p = gfx.pictures.get(id);
        if (p) {
            return p.bitmap;
        }
        // A picture decoded again after it was released is kept from then on: it is one that comes back.
        p = {bitmap : null, used : gfx.frame, returning : gfx.released.delete(id), decoding : false, path : path,
             reduced : false, resizing : false, lastW : 0, lastH : 0, same : 0};
        gfx.pictures.set(id, p);
        gfx.decode(id, p, true);
        return null;
    };
    // Decodes the picture's file at its own size: the first time (frames wait for it, `first`), or again
    // over a copy scaled down that is now drawn larger (that copy is drawn until then).
    gfx.decode = function(id, p, first) {
        // The first screen's pictures may be decoding since before main() (qb_gfx_decode_early).
        let decoding = first ? Module.qbEarly.get(p.path) : undefined;
        if (decoding) {
            Module.qbEarly.delete(p.path);
        } else {
            try {
                decoding = Module.qbDecodeFile(p.path);
            } catch (e) {
                console.error("Cannot load the picture " + p.path + ": " + e);
                p.returning = false;
                p.resizing = false;
                return;
            }
        }
        if (first) {
            gfx.pending++;
            p.decoding = true;
        }
        decoding
            .then(function(b) {
                if (gfx.pictures.get(id) !== p) {
                    b.close();
                    return;
                }
                if (p.bitmap) {
                    p.bitmap.close();
                    gfx.untint(id);
                }
                if (p.bitmap || p.returning) {
                    // The canvas may hold it drawn from a copy of another size.
                    gfx.changed.add(id);
                }
                p.bitmap = b;
                p.reduced = false;
            })
            .catch(function(e) {
                console.error("Cannot decode the picture " + p.path + ": " + e);
                p.returning = false;
            })
            .finally(function() {
                p.resizing = false;
                if (first) {
                    p.decoding = false;
                    gfx.pending--;
                }
                _qb_gfx_arrived();
            });
    };
    gfx.untint = function(id) {
        const prefix = id + "/";
        gfx.tinted.forEach(function(c, key) {
            if (key.startsWith(prefix)) {
                gfx.tinted.delete(key);
            }
        });
    };
    gfx.release = function(id) {
        const p = gfx.pictures.get(id);
        if (!p || !p.bitmap) {
            return;
        }
        p.bitmap.close();
        gfx.pictures.delete(id);
        gfx.released.add(id);
        gfx.untint(id);
    };
    // Pictures being decoded or scaled down, or waiting to be drawn again where they show: frames to come.
    gfx.busy = function() {
        let n = gfx.changed.size;
        gfx.pictures.forEach(function(p) { n += p.decoding || p.resizing ? 1 : 0; });
        return n;
    };
    // A picture drawn at one size in two frames running has settled there: one decoded much larger (the
    // art is made for screens twice as dense as most canvases) is scaled down to that size once, with the
    // browser's best filter, and only that copy is kept. Drawn larger again, the picture is decoded anew.
    // Small ones stay as they are: each scaling costs a frame, for a clock's digit a few KB.
    gfx.worthReducing = 32768; // pixels saved
    gfx.settle = function(id, p, w, h) {
        const dw = Math.ceil(w);
        const dh = Math.ceil(h);
        if (dw === p.lastW && dh === p.lastH) {
            p.same++;
        } else {
            p.lastW = dw;
            p.lastH = dh;
            p.same = 0;
        }
        if (p.resizing || p.same < 1 || dw <= 0 || dh <= 0) {
            return;
        }
        const b = p.bitmap;
        if (p.reduced && (dw > b.width * 1.1 || dh > b.height * 1.1)) {
            p.resizing = true;
            gfx.decode(id, p, false);
        } else if (b.width * b.height > 1.5 * dw * dh && b.width * b.height - dw * dh >= gfx.worthReducing) {
            p.resizing = true;
            createImageBitmap(b, {resizeWidth : dw, resizeHeight : dh, resizeQuality : "high"})
                .then(function(small) {
                    if (p.bitmap === b && gfx.pictures.get(id) === p) {
                        b.close();
                        p.bitmap = small;
                        p.reduced = true;
                        gfx.untint(id);
                        // Drawn again where it shows: the canvas holds what the larger one drew.
                        gfx.changed.add(id);
                        _qb_gfx_arrived();
                    } else {
                        small.close();
                    }
                })
                .catch(function() {})
                .finally(function() { p.resizing = false; });
        }
    };
    // Colour modulation as the desktop renderer does it: the picture"s colours multiplied by the tint.
    gfx.tint = function(id, bitmap, r, g, b) {
        const key = id + "/" + r + "/" + g + "/" + b;
        let c = gfx.tinted.get(key);
        if (c) {
            return c;
        }
        if (gfx.tinted.size > 256) {
            gfx.tinted.clear();
        }
        c = document.createElement("canvas");
        c.width = bitmap.width;
        c.height = bitmap.height;
        const t = c.getContext("2d");
        t.drawImage(bitmap, 0, 0);
        t.globalCompositeOperation = "multiply";
        t.fillStyle = "rgb(" + r + "," + g + "," + b + ")";
        t.fillRect(0, 0, c.width, c.height);
        t.globalCompositeOperation = "destination-in";
        t.drawImage(bitmap, 0, 0);
        gfx.tinted.set(key, c);
        return c;
    };
    Module.qbGfx = gfx;
    return 1;
});
// clang-format on

// A frame drawn again only inside `count` rectangles (x, y, w, h in device pixels) of the last one, or
// whole when `count` is 0. Returns the canvas's size in out[0], out[1].
// clang-format off
EM_JS(void, qb_gfx_begin, (const float* rects, int count, float* out), {
    const g = Module.qbGfx;
    const ctx = g.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = "source-over";
    ctx.imageSmoothingEnabled = true;
    ctx.fillStyle = "#000";
    if (count === 0) {
        ctx.fillRect(0, 0, g.canvas.width, g.canvas.height);
    } else {
        ctx.save();
        ctx.beginPath();
        for (let i = 0; i < count; i++) {
            const r = (rects >> 2) + i * 4;
            ctx.rect(HEAPF32[r], HEAPF32[r + 1], HEAPF32[r + 2], HEAPF32[r + 3]);
        }
        ctx.clip();
        for (let i = 0; i < count; i++) {
            const r = (rects >> 2) + i * 4;
            ctx.fillRect(HEAPF32[r], HEAPF32[r + 1], HEAPF32[r + 2], HEAPF32[r + 3]);
        }
        g.clipped = true;
    }
});
// clang-format on

// clang-format off
EM_JS(void, qb_gfx_end, (), {
    const g = Module.qbGfx;
    if (g.clipped) {
        g.clipped = false;
        g.ctx.restore();
    }
});
// clang-format on

// clang-format off
EM_JS(void, qb_gfx_size, (float* out), {
    const c = Module.qbGfx.canvas;
    HEAPF32[out >> 2] = c.width;
    HEAPF32[(out >> 2) + 1] = c.height;
});
// clang-format on

// 1 when the picture is decoded and can be drawn; the first ask starts its decoding. Being decoded: -1 for
// the first time, -2 again after it was released. 0: it cannot be drawn (unreadable or undecodable).
// clang-format off
EM_JS(int, qb_gfx_ready, (int id, const char* path), {
    const gfx = Module.qbGfx;
    let p = gfx.pictures.get(id);
    if (!p) {
        gfx.picture(id, UTF8ToString(path));
        p = gfx.pictures.get(id);
    }
    p.used = gfx.frame;
    if (p.bitmap) {
        return 1;
    }
    if (!p.decoding) {
        return 0;
    }
    return p.returning ? -2 : -1;
});
// clang-format on

// The canvas given a new backing store: set to another height and back, which also clears it. A browser
// that has shown a canvas animated keeps several display copies of it (Chromium: three or four, 5 MB each at
// 780x1688), and keeps them while the canvas stands still; a canvas set up anew keeps two once drawn (a page
// that has never drawn in an animation frame keeps none).
// clang-format off
EM_JS(void, qb_gfx_renew, (), {
    const c = Module.qbGfx.canvas;
    const h = c.height;
    c.height = h + 1;
    c.height = h;
});
// clang-format on

// Pictures no frame has drawn for more than `stale` frames, and at least `pixels` large, are released with
// their tinted copies (a decoded picture takes its width x height x 4 bytes). `next` ends a rendered frame.
// clang-format off
EM_JS(void, qb_gfx_sweep, (int stale, int pixels, int next), {
    const gfx = Module.qbGfx;
    if (next) {
        gfx.frame++;
    }
    gfx.pictures.forEach(function(p, id) {
        if (p.bitmap && !p.returning && gfx.frame - p.used > stale && p.bitmap.width * p.bitmap.height >= pixels) {
            gfx.release(id);
        }
    });
});
// clang-format on

// Pictures whose pixels changed under items already drawn: how many; whether `id` is one; `clear` forgets
// them.
// clang-format off
EM_JS(int, qb_gfx_changes, (int clear), {
    const changed = Module.qbGfx.changed;
    const n = changed.size;
    if (clear) {
        changed.clear();
    }
    return n;
});
EM_JS(int, qb_gfx_changed, (int id), { return Module.qbGfx.changed.has(id) ? 1 : 0; });
// clang-format on

// clang-format off
EM_JS(void, qb_gfx_forget_early, (), {
    const early = Module.qbEarly;
    if (!early) {
        return;
    }
    Module.qbEarlyUnused = (Module.qbEarlyUnused || 0) + early.size;
    early.forEach(function(decoding, path) {
        console.log("Decoded early for the first screen but not drawn there: " + path);
        decoding.then(function(b) { b.close(); }, function() {});
    });
    early.clear();
});
// clang-format on

// clang-format off
EM_JS(void, qb_gfx_lacking, (), { Module.qbGfx.lacking++; });
// clang-format on

// clang-format off
EM_JS(void, qb_gfx_image, (int id, const char* path, float x, float y, float w, float h, int r, int g, int b, float a, int quality), {
    const gfx = Module.qbGfx;
    const bitmap = gfx.picture(id, UTF8ToString(path));
    if (!bitmap || a <= 0) {
        return;
    }
    gfx.settle(id, gfx.pictures.get(id), w, h);
    const src = (r === 255 && g === 255 && b === 255) ? bitmap : gfx.tint(id, bitmap, r, g, b);
    gfx.ctx.globalAlpha = a;
    gfx.ctx.imageSmoothingQuality = quality ? "medium" : "low";
    gfx.ctx.drawImage(src, x, y, w, h);
});
// clang-format on

// clang-format off
EM_JS(void, qb_gfx_rect, (float x, float y, float w, float h, int r, int g, int b, float a), {
    const ctx = Module.qbGfx.ctx;
    ctx.globalAlpha = 1;
    ctx.fillStyle = "rgba(" + r + "," + g + "," + b + "," + a + ")";
    ctx.fillRect(x, y, w, h);
});
// clang-format on

// clang-format off
EM_JS(void, qb_gfx_text,
      (const char* text, int px, float x, float y, float w, float h, int align, int wrap, int r, int g, int b,
       float a),
      {
          const gfx = Module.qbGfx;
          const ctx = gfx.ctx;
          const s = UTF8ToString(text);
          const l = gfx.layout(s, px, wrap);
          ctx.globalAlpha = 1;
          ctx.font = gfx.font(px, s);
          ctx.textBaseline = "middle";
          ctx.textAlign = "left";
          ctx.fillStyle = "rgba(" + r + "," + g + "," + b + "," + a + ")";
          // The block of lines sits in the middle of its box.
          let top = y + (h - l.skip * l.lines.length) * 0.5;
          for (let i = 0; i < l.lines.length; i++) {
              let left = x;
              if (align === 1) {
                  left += (w - l.widths[i]) * 0.5;
              } else if (align === 2) {
                  left += w - l.widths[i];
              }
              ctx.fillText(l.lines[i], Math.round(left), Math.round(top + l.skip * 0.5));
              top += l.skip;
          }
      });
// clang-format on

// clang-format off
EM_JS(void, qb_gfx_measure, (const char* text, int px, int wrap, float* out), {
    const l = Module.qbGfx.layout(UTF8ToString(text), px, wrap);
    HEAPF32[out >> 2] = l.width;
    HEAPF32[(out >> 2) + 1] = l.skip * l.lines.length;
});
// clang-format on

// clang-format off
EM_JS(int, qb_gfx_capture, (const char* path), {
    try {
        const url = Module.qbGfx.canvas.toDataURL("image/png");
        const bin = atob(url.substring(url.indexOf(",") + 1));
        const bytes = new Uint8Array(bin.length);
        for (let i = 0; i < bin.length; i++) {
            bytes[i] = bin.charCodeAt(i);
        }
        FS.writeFile(UTF8ToString(path), bytes);
        return 1;
    } catch (e) {
        console.error("Cannot write the screen capture: " + e);
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, qb_gfx_pending, (), { return Module.qbGfx ? Module.qbGfx.pending : 0; });
// clang-format on

// clang-format off
EM_JS(int, qb_gfx_busy, (), { return Module.qbGfx ? Module.qbGfx.busy() : 0; });
// clang-format on

int channel(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
}
float alpha(float v) {
    return std::clamp(v, 0.0F, 1.0F);
}
int pixelsOf(float fontPixels) {
    return std::max(1, static_cast<int>(std::lround(fontPixels)));
}
int wrapOf(float width) {
    return width > 0.0F ? std::max(1, static_cast<int>(std::lround(width))) : 0;
}

std::function<void()>& arrivedHook() {
    static std::function<void()> hook;
    return hook;
}

bool sameItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.image == b.image && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
           a.rect.w == b.rect.w && a.rect.h == b.rect.h && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a && a.fontPixels == b.fontPixels &&
           a.align == b.align && a.wrap == b.wrap && a.text == b.text;
}

WebRenderer::Box unite(const WebRenderer::Box& a, const WebRenderer::Box& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int x0 = std::min(a.x0, b.x0);
    const int y0 = std::min(a.y0, b.y0);
    return {x0, y0, std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

long long area(const WebRenderer::Box& b) {
    return b.empty() ? 0 : static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
}

} // namespace

extern "C" {
// A picture finished decoding: the frames that drew without it are drawn again.
EMSCRIPTEN_KEEPALIVE void qb_gfx_arrived() {
    if (arrivedHook()) {
        arrivedHook()();
    }
}
}

WebRenderer::WebRenderer(const std::string& canvasSelector) : ok_(qb_gfx_init(canvasSelector.c_str()) != 0) {
    if (!ok_) {
        Log::error("Cannot draw: no 2D canvas at " + canvasSelector);
    }
}

WebRenderer::~WebRenderer() {
    arrivedHook() = nullptr;
}

void WebRenderer::releaseHidden() {
    if (ok_) {
        qb_gfx_sweep(1, largePicture, 0);
    }
}

void WebRenderer::renew(const std::vector<DrawItem>& items) {
    if (!ok_) {
        return;
    }
    qb_gfx_renew();
    invalidate();
    render(items, "");
}

void WebRenderer::setOnPictureArrived(std::function<void()> hook) {
    arrivedHook() = std::move(hook);
}

void WebRenderer::prepare(const Image& image) {
    if (ok_) {
        qb_gfx_ready(image.id, image.path.c_str());
    }
}

void WebRenderer::forgetEarlyPictures() {
    qb_gfx_forget_early();
}

bool WebRenderer::picturesPending() const {
    return ok_ && qb_gfx_pending() > 0;
}

bool WebRenderer::picturesBusy() const {
    return ok_ && qb_gfx_busy() > 0;
}

Vec2 WebRenderer::measureText(const std::string& text, float fontPixels, float wrapWidth) const {
    if (!ok_) {
        return estimateTextSize(text, fontPixels, wrapWidth);
    }
    float out[2] = {0.0F, 0.0F};
    qb_gfx_measure(text.c_str(), pixelsOf(fontPixels), wrapOf(wrapWidth), out);
    return {out[0], out[1]};
}

WebRenderer::Box WebRenderer::extentOf(const DrawItem& item) const {
    PixelRect r = item.rect;
    float pad = 1.0F; // a picture at a fraction of a pixel blends into the pixel beside it
    if (item.kind == DrawItem::Kind::Text) {
        // The lines sit in the middle of the box and may be wider or taller than it.
        const Vec2 size = measureText(item.text, item.fontPixels, item.wrap ? r.w : 0.0F);
        const float left = item.align == TextAlign::Left     ? r.x
                           : item.align == TextAlign::Center ? r.x + (r.w - size.x) * 0.5F
                                                             : r.x + r.w - size.x;
        r = {left, r.y + (r.h - size.y) * 0.5F, size.x, size.y};
        pad = 2.0F + item.fontPixels * 0.25F;
    }
    if (r.w <= 0.0F || r.h <= 0.0F) {
        return {};
    }
    Box b{static_cast<int>(std::floor(r.x - pad)), static_cast<int>(std::floor(r.y - pad)),
          static_cast<int>(std::ceil(r.x + r.w + pad)), static_cast<int>(std::ceil(r.y + r.h + pad))};
    b.x0 = std::max(b.x0, 0);
    b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, width_);
    b.y1 = std::min(b.y1, height_);
    return b.empty() ? Box{} : b;
}

void WebRenderer::addDamage(const Box& b) {
    if (b.empty()) {
        return;
    }
    // Joined with any rectangle it meets, so the list stays short and free of overlaps.
    Box joined = b;
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < damage_.size(); ++i) {
            const Box& d = damage_[i];
            if (d.x0 <= joined.x1 && joined.x0 <= d.x1 && d.y0 <= joined.y1 && joined.y0 <= d.y1) {
                joined = unite(joined, d);
                damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    damage_.push_back(joined);
    if (damage_.size() > maxDamageRects) {
        Box all;
        for (const Box& d : damage_) {
            all = unite(all, d);
        }
        damage_.assign(1, all);
    }
}

void WebRenderer::findDamage(const std::vector<Shown>& now) {
    damage_.clear();
    // The same items at both ends of the list are left alone; in between, items are compared one for one
    // when as many remain, else every one of them counts as changed.
    std::size_t head = 0;
    while (head < now.size() && head < shown_.size() && now[head].ready == shown_[head].ready &&
           sameItem(now[head].item, shown_[head].item)) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < now.size() - head && tail < shown_.size() - head &&
           now[now.size() - 1 - tail].ready == shown_[shown_.size() - 1 - tail].ready &&
           sameItem(now[now.size() - 1 - tail].item, shown_[shown_.size() - 1 - tail].item)) {
        ++tail;
    }
    const std::size_t newCount = now.size() - head - tail;
    const std::size_t oldCount = shown_.size() - head - tail;
    for (std::size_t i = 0; i < std::max(newCount, oldCount); ++i) {
        const Shown* a = i < newCount ? &now[head + i] : nullptr;
        const Shown* b = i < oldCount ? &shown_[head + i] : nullptr;
        if (a != nullptr && b != nullptr && newCount == oldCount && a->ready == b->ready &&
            sameItem(a->item, b->item)) {
            continue;
        }
        if (a != nullptr) {
            addDamage(a->extent);
        }
        if (b != nullptr) {
            addDamage(b->extent);
        }
    }
    if (qb_gfx_changes(0) > 0) {
        for (const Shown& s : now) {
            if (s.item.kind == DrawItem::Kind::Image && s.item.image != nullptr &&
                qb_gfx_changed(s.item.image->id)) {
                addDamage(s.extent);
            }
        }
    }
}

bool WebRenderer::render(const std::vector<DrawItem>& items, const std::string& capturePath) {
    if (!ok_) {
        return false;
    }
    float size[2] = {0.0F, 0.0F};
    qb_gfx_size(size);
    const int w = static_cast<int>(size[0]);
    const int h = static_cast<int>(size[1]);
    const bool whole = !shownValid_ || w != width_ || h != height_;
    width_ = w;
    height_ = h;
    std::vector<Shown> now;
    now.reserve(items.size());
    bool decoding = false;
    bool comingBack = false;
    for (const DrawItem& item : items) {
        const int state = item.kind != DrawItem::Kind::Image || item.image == nullptr
                              ? 1
                              : qb_gfx_ready(item.image->id, item.image->path.c_str());
        decoding = decoding || state < 0;
        comingBack = comingBack || state == -2;
        now.push_back({item, state > 0, extentOf(item)});
    }
    if (decoding && (!whole || !shownValid_) && capturePath.empty()) {
        // A picture is being decoded (a clock's next digit, a card's face, a screen's backdrop shown again):
        // the last frame stays on the canvas until it is there (its arrival draws the frame again) rather
        // than showing the screen without it for a frame. The first screen likewise comes whole.
        return true;
    }
    if (comingBack) {
        qb_gfx_lacking();
    }
    std::vector<float> rects;
    if (whole) {
        damage_.assign(1, Box{0, 0, width_, height_});
    } else {
        findDamage(now);
        long long damaged = 0;
        for (const Box& d : damage_) {
            damaged += area(d);
        }
        // Most of the screen: one pass over all of it costs less than many clipped ones.
        if (damaged * 10 > static_cast<long long>(width_) * height_ * 6) {
            damage_.assign(1, Box{0, 0, width_, height_});
        }
    }
    lastDamage_ = 0;
    for (const Box& d : damage_) {
        lastDamage_ += area(d);
    }
    const bool full = damage_.size() == 1 && area(damage_[0]) == static_cast<long long>(width_) * height_;
    if (!damage_.empty()) {
        ++paints_;
        if (!full) {
            for (const Box& d : damage_) {
                rects.insert(rects.end(), {static_cast<float>(d.x0), static_cast<float>(d.y0),
                                           static_cast<float>(d.x1 - d.x0), static_cast<float>(d.y1 - d.y0)});
            }
        }
        qb_gfx_begin(rects.data(), static_cast<int>(rects.size() / 4), size);
        for (const Shown& s : now) {
            const bool touched = full || std::any_of(damage_.begin(), damage_.end(), [&s](const Box& d) {
                                     return s.extent.x0 < d.x1 && d.x0 < s.extent.x1 && s.extent.y0 < d.y1 &&
                                            d.y0 < s.extent.y1;
                                 });
            if (touched) {
                draw(s.item);
            }
        }
        qb_gfx_end();
    }
    shown_ = std::move(now);
    shownValid_ = true;
    qb_gfx_changes(1);
    qb_gfx_sweep(staleFrames, largePicture, 1);
    if (capturePath.empty()) {
        return true;
    }
    if (qb_gfx_capture(capturePath.c_str()) == 0) {
        return false;
    }
    Log::info("Screen captured to " + capturePath);
    return true;
}

void WebRenderer::draw(const DrawItem& item) {
    const PixelRect& r = item.rect;
    const Color& c = item.color;
    switch (item.kind) {
    case DrawItem::Kind::Image:
        if (item.image != nullptr) {
            // Bilinear is enough for a picture drawn larger or a little smaller; one drawn at less than
            // half its size wants the smoother filter (a few times the cost on a canvas without a GPU).
            const bool shrunk = r.w * 2.0F < static_cast<float>(item.image->width) ||
                                r.h * 2.0F < static_cast<float>(item.image->height);
            qb_gfx_image(item.image->id, item.image->path.c_str(), r.x, r.y, r.w, r.h, channel(c.r),
                         channel(c.g), channel(c.b), alpha(c.a), shrunk ? 1 : 0);
        }
        break;
    case DrawItem::Kind::Rect:
        qb_gfx_rect(r.x, r.y, r.w, r.h, channel(c.r), channel(c.g), channel(c.b), alpha(c.a));
        break;
    case DrawItem::Kind::Text: {
        const int align = item.align == TextAlign::Left ? 0 : item.align == TextAlign::Center ? 1 : 2;
        qb_gfx_text(item.text.c_str(), pixelsOf(item.fontPixels), r.x, r.y, r.w, r.h, align,
                    item.wrap ? wrapOf(r.w) : 0, channel(c.r), channel(c.g), channel(c.b), alpha(c.a));
        break;
    }
    }
}

} // namespace qb
