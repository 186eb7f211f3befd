#include "platform/web/WebRenderer.h"

#include "platform/core/Image.h"
#include "platform/core/Log.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

// The canvas side. Module.qbGfx keeps the context, the decoded pictures (by Image::id) and tinted copies.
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
        family : getComputedStyle(canvas).fontFamily || "sans-serif",
    };
    gfx.font = function(px) { return px + "px " + gfx.family; };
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
        ctx.font = gfx.font(px);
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
        p = {bitmap : null};
        gfx.pictures.set(id, p);
        let bytes;
        try {
            bytes = FS.readFile(path);
        } catch (e) {
            console.error("Cannot load the picture " + path + ": " + e);
            return null;
        }
        gfx.pending++;
        createImageBitmap(new Blob([bytes], {type : "image/png"}))
            .then(function(b) { p.bitmap = b; })
            .catch(function(e) { console.error("Cannot decode the picture " + path + ": " + e); })
            .finally(function() { gfx.pending--; });
        return null;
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

// clang-format off
EM_JS(void, qb_gfx_begin, (), {
    const g = Module.qbGfx;
    const ctx = g.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = "source-over";
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = "high";
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, g.canvas.width, g.canvas.height);
});
// clang-format on

// clang-format off
EM_JS(void, qb_gfx_image, (int id, const char* path, float x, float y, float w, float h, int r, int g, int b, float a), {
    const gfx = Module.qbGfx;
    const bitmap = gfx.picture(id, UTF8ToString(path));
    if (!bitmap || a <= 0) {
        return;
    }
    const src = (r === 255 && g === 255 && b === 255) ? bitmap : gfx.tint(id, bitmap, r, g, b);
    gfx.ctx.globalAlpha = a;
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
          const l = gfx.layout(UTF8ToString(text), px, wrap);
          ctx.globalAlpha = 1;
          ctx.font = gfx.font(px);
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

} // namespace

WebRenderer::WebRenderer(const std::string& canvasSelector) : ok_(qb_gfx_init(canvasSelector.c_str()) != 0) {
    if (!ok_) {
        Log::error("Cannot draw: no 2D canvas at " + canvasSelector);
    }
}

bool WebRenderer::picturesPending() const {
    return ok_ && qb_gfx_pending() > 0;
}

Vec2 WebRenderer::measureText(const std::string& text, float fontPixels, float wrapWidth) const {
    if (!ok_) {
        return estimateTextSize(text, fontPixels, wrapWidth);
    }
    float out[2] = {0.0F, 0.0F};
    qb_gfx_measure(text.c_str(), pixelsOf(fontPixels), wrapOf(wrapWidth), out);
    return {out[0], out[1]};
}

bool WebRenderer::render(const std::vector<DrawItem>& items, const std::string& capturePath) {
    if (!ok_) {
        return false;
    }
    qb_gfx_begin();
    for (const DrawItem& item : items) {
        const PixelRect& r = item.rect;
        const Color& c = item.color;
        switch (item.kind) {
        case DrawItem::Kind::Image:
            if (item.image != nullptr) {
                qb_gfx_image(item.image->id, item.image->path.c_str(), r.x, r.y, r.w, r.h, channel(c.r),
                             channel(c.g), channel(c.b), alpha(c.a));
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
    if (capturePath.empty()) {
        return true;
    }
    if (qb_gfx_capture(capturePath.c_str()) == 0) {
        return false;
    }
    Log::info("Screen captured to " + capturePath);
    return true;
}

} // namespace qb
