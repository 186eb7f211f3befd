// The page's script for the audio context, its clips and voices, and the engine's calls into it.
#include "platform/web/WebAudio.h"

#include "platform/core/Log.h"

#include <emscripten.h>

#include <algorithm>

namespace qb {

namespace {

// Module.qbAudio: the context, the clips (index = clip handle, 0 unused) and the voices by handle. Opening an
// audio context takes longer than drawing the first frame, which needs no sound: the context is made after
// that frame is shown (or at the first tap, if that comes sooner); until then clips keep their bytes and
// voices wait.
// clang-format off
EM_JS(int, qb_audio_init, (), {
    const Ctor = window.AudioContext || window.webkitAudioContext;
    if (!Ctor) {
        return 0;
    }
    const audio = {ctx : null, failed : false, suspended : false, clips : [null], voices : new Map(), next : 1,
                   unlocked : false, quiet : false};
    // A running context wakes the audio thread as often in silence as with music: with the sound off (every
    // voice at volume 0) it is suspended, and resumed when a voice can be heard again.
    audio.settle = function() {
        if (!audio.ctx || audio.suspended || !audio.unlocked) {
            return;
        }
        let heard = false;
        audio.voices.forEach(function(v) { heard = heard || v.volume > 0; });
        if (heard !== audio.quiet) {
            return;
        }
        audio.quiet = !heard;
        if (heard) {
            audio.ctx.resume();
        } else {
            audio.ctx.suspend();
        }
    };
    // The sample rate an Ogg Vorbis file was made at (from its first page's identification header), or 0.
    audio.rateOf = function(data) {
        const b = new Uint8Array(data, 0, Math.min(data.byteLength, 512));
        if (b.length < 28 || b[0] !== 0x4F || b[1] !== 0x67 || b[2] !== 0x67 || b[3] !== 0x53) {
            return 0;
        }
        const at = 27 + b[26];
        const tag = b.length < at + 16 ? "" : String.fromCharCode.apply(null, b.subarray(at + 1, at + 7));
        if (b[at] !== 1 || tag !== "vorbis") {
            return 0;
        }
        return (b[at + 12] | (b[at + 13] << 8) | (b[at + 14] << 16) | (b[at + 15] << 24)) >>> 0;
    };
    // A clip made at a lower rate than the output's (the page's sounds are made at 22 kHz) is decoded at its
    // own rate and resampled as it plays: the same sound in half the memory of a buffer at the output's rate.
    audio.decoder = function(data) {
        const rate = audio.rateOf(data);
        const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
        if (Offline && rate >= 8000 && rate < audio.ctx.sampleRate) {
            try {
                return new Offline(1, 1, rate);
            } catch (e) {
            }
        }
        return audio.ctx;
    };
    audio.ready = function(clip, buffer) {
        clip.buffer = buffer;
        audio.voices.forEach(function(v) {
            if (v.clip === clip.handle) {
                audio.start(v);
            }
        });
    };
    audio.decode = function(clip) {
        if (clip.score) {
            try {
                audio.render(clip);
            } catch (e) {
                console.error("Cannot render the music " + clip.name + ": " + e);
                clip.failed = true;
            }
            return;
        }
        const data = clip.bytes;
        clip.bytes = null;
        audio.decoder(data).decodeAudioData(data, function(buffer) { audio.ready(clip, buffer); },
                                            function(e) {
                                                console.error("Cannot decode the sound " + clip.name + ": " + e);
                                                clip.failed = true;
                                            });
    };
    // Music shipped as its notes (a .score.json): each voice a mallet (sine partials under exponential
    // decays, a short attack and release) or a pad (a few harmonics under a slow attack and release), summed
    // straight into the clip's buffer at 16 kHz, which holds every overtone of the notes, a few voices at a
    // time between frames. A voice running past the end of a looped score sounds again at its start, so the
    // loop has no seam. Last, the whole is brought to the score's loudness, as the recording of the same
    // score is. (An offline audio context does the same in a few hundred nodes per voice list, which stay in
    // memory, some 12 MB, until the next full garbage collection.)
    audio.render = function(clip) {
        const score = clip.score;
        clip.score = null;
        const rate = 16000;
        const length = Math.round(score.seconds * rate);
        const out = audio.ctx.createBuffer(1, length, rate);
        const samples = out.getChannelData(0);
        // Adds top * fall^k * (the attack's and release's ramps) * sin(k * w) for k in [0, n), from the sample at
        // `start` on; a sine by rotation, the decay by one product a sample.
        const partial = function(start, n, w, top, fall, na, nr) {
            const c = 2 * Math.cos(w);
            let s0 = 0;
            let s1 = Math.sin(w);
            let level = top;
            for (let k = 0; k < n; k++) {
                let i = start + k;
                if (i >= length) {
                    if (!score.wrap) {
                        return;
                    }
                    i %= length;
                }
                const ramp = Math.min(1, k / na) * Math.min(1, (n - k) / nr);
                samples[i] += level * ramp * s0;
                level *= fall;
                const s2 = c * s1 - s0;
                s0 = s1;
                s1 = s2;
            }
        };
        const voice = function(v) {
            const start = Math.round(v[1] * rate);
            const w = 2 * Math.PI * v[2] / rate;
            const n = Math.floor(v[3] * rate);
            if (v[0] === "mallet") {
                const na = Math.max(1, Math.floor(score.mallet.attack * rate));
                const nr = Math.max(1, Math.min(n, Math.floor(score.mallet.release * rate)));
                v[5].forEach(function(p) {
                    partial(start, n, w * p[0], v[4] * p[1], Math.exp(-v[6] * Math.sqrt(p[0]) / rate), na, nr);
                });
            } else {
                const na = Math.max(1, Math.floor(score.pad.attack * rate));
                const nr = Math.max(1, Math.floor(score.pad.release * rate));
                score.pad.harmonics.forEach(function(h) { partial(start, n, w * h[0], v[4] * h[1], 1, na, nr); });
            }
        };
        const finish = function() {
            let peak = 0;
            let sum = 0;
            for (let i = 0; i < length; i++) {
                peak = Math.max(peak, Math.abs(samples[i]));
                sum += samples[i] * samples[i];
            }
            let gain = Math.pow(10, score.rmsDb / 20) / (Math.sqrt(sum / length) || 1);
            if (peak * gain > Math.pow(10, score.peakDb / 20)) {
                gain = Math.pow(10, score.peakDb / 20) / peak;
            }
            for (let i = 0; i < length; i++) {
                samples[i] *= gain;
            }
            audio.ready(clip, out);
        };
        let next = 0;
        const slice = function() {
            const until = performance.now() + 8;
            try {
                while (next < score.voices.length && performance.now() < until) {
                    voice(score.voices[next++]);
                }
            } catch (e) {
                console.error("Cannot render the music " + clip.name + ": " + e);
                clip.failed = true;
                return;
            }
            if (next < score.voices.length) {
                setTimeout(slice, 0);
            } else {
                finish();
            }
        };
        slice();
    };
    audio.connect = function(v) {
        v.gain = audio.ctx.createGain();
        v.gain.gain.value = v.volume;
        v.gain.connect(audio.ctx.destination);
    };
    audio.open = function() {
        if (audio.ctx || audio.failed) {
            return !!audio.ctx;
        }
        try {
            // Music and the sounds of taps and turning cards need no musician's latency: output buffers of
            // about 50 ms wake the audio thread some 20 times a second instead of a hundred. That was most
            // of the page's CPU on a board waiting for a tap, and so of a phone's battery.
            try {
                audio.ctx = new Ctor({latencyHint : 0.05});
            } catch (e) {
                audio.ctx = new Ctor(); // a browser without the option
            }
        } catch (e) {
            audio.failed = true;
            console.error("No audio output: " + e);
            return false;
        }
        if (audio.suspended) {
            audio.ctx.suspend();
        }
        audio.clips.forEach(function(c) {
            if (c && (c.bytes || c.score)) {
                audio.decode(c);
            }
        });
        audio.voices.forEach(audio.connect);
        return true;
    };
    audio.start = function(v) {
        const clip = audio.clips[v.clip];
        if (!audio.ctx || !clip || !clip.buffer || v.source || v.stopped) {
            return;
        }
        const source = audio.ctx.createBufferSource();
        source.buffer = clip.buffer;
        source.loop = v.loop;
        source.connect(v.gain);
        source.onended = function() {
            if (!v.loop) {
                v.ended = true;
                audio.voices.delete(v.id);
                audio.settle();
            }
        };
        v.source = source;
        source.start();
    };
    Module.qbAudio = audio;
    return 1;
});
// clang-format on

// clang-format off
EM_JS(int, qb_audio_load, (const char* path), {
    const audio = Module.qbAudio;
    const name = UTF8ToString(path);
    const handle = audio.clips.length;
    const clip = {handle : handle, name : name, buffer : null, bytes : null, score : null, failed : false};
    audio.clips.push(clip);
    let bytes;
    try {
        bytes = FS.readFile(name);
    } catch (e) {
        console.error("Cannot load the sound " + name + ": " + e);
        clip.failed = true;
        return handle;
    }
    if (name.endsWith(".score.json")) {
        try {
            clip.score = JSON.parse(UTF8ArrayToString(bytes, 0));
        } catch (e) {
            console.error("Cannot read the music " + name + ": " + e);
            clip.failed = true;
            return handle;
        }
    } else {
        clip.bytes = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    }
    if (audio.ctx) {
        audio.decode(clip);
    }
    return handle;
});
// clang-format on

// clang-format off
EM_JS(int, qb_audio_play, (int clip, float volume, int loop), {
    const audio = Module.qbAudio;
    const c = audio.clips[clip];
    if (!c || c.failed || (!loop && !audio.unlocked)) {
        return 0;
    }
    const v = {id : audio.next++, clip : clip, loop : !!loop, volume : volume, gain : null, source : null,
               stopped : false};
    audio.voices.set(v.id, v);
    if (audio.ctx) {
        audio.connect(v);
        audio.start(v);
    }
    audio.settle();
    return v.id;
});
// clang-format on

// clang-format off
EM_JS(void, qb_audio_volume, (int voice, float volume), {
    const v = Module.qbAudio.voices.get(voice);
    if (v) {
        v.volume = volume;
        if (v.gain) {
            v.gain.gain.value = volume;
        }
        Module.qbAudio.settle();
    }
});
// clang-format on

// clang-format off
EM_JS(void, qb_audio_stop, (int voice), {
    const audio = Module.qbAudio;
    const v = audio.voices.get(voice);
    if (!v) {
        return;
    }
    v.stopped = true;
    audio.voices.delete(voice);
    if (v.source) {
        try {
            v.source.stop();
        } catch (e) {
        }
        v.source.disconnect();
    }
    if (v.gain) {
        v.gain.disconnect();
    }
    audio.settle();
});
// clang-format on

// Just after the frame now being drawn is shown.
// clang-format off
EM_JS(void, qb_audio_open_soon, (), {
    requestAnimationFrame(function() { setTimeout(Module.qbAudio.open, 0); });
});
// clang-format on

// clang-format off
EM_JS(int, qb_audio_playing, (int voice), { return Module.qbAudio.voices.has(voice) ? 1 : 0; });
// clang-format on

// clang-format off
EM_JS(void, qb_audio_run, (int run), {
    const audio = Module.qbAudio;
    audio.suspended = !run;
    if (run) {
        audio.unlocked = true;
        // A tap before the context was made: made now, inside the gesture that lets it sound.
        if (audio.open()) {
            audio.ctx.resume();
            audio.quiet = false;
            audio.settle();
        }
    } else if (audio.ctx) {
        audio.ctx.suspend();
    }
});
// clang-format on

} // namespace

WebAudio::WebAudio() : available_(qb_audio_init() != 0) {
    if (!available_) {
        Log::error("No Web Audio in this browser: the game stays silent");
    }
}

int WebAudio::load(const std::string& path) {
    if (!available_) {
        return 0;
    }
    const auto it = clipByPath_.find(path);
    if (it != clipByPath_.end()) {
        return it->second;
    }
    const int clip = qb_audio_load(path.c_str());
    clipByPath_[path] = clip;
    return clip;
}

int WebAudio::play(int clip, float volume, bool loop) {
    if (!available_ || clip <= 0) {
        return 0;
    }
    return qb_audio_play(clip, std::clamp(volume, 0.0F, 1.0F), loop ? 1 : 0);
}

void WebAudio::setVolume(int voice, float volume) {
    if (available_ && voice > 0) {
        qb_audio_volume(voice, std::clamp(volume, 0.0F, 1.0F));
    }
}

void WebAudio::stop(int voice) {
    if (available_ && voice > 0) {
        qb_audio_stop(voice);
    }
}

bool WebAudio::playing(int voice) const {
    return available_ && voice > 0 && qb_audio_playing(voice) != 0;
}

void WebAudio::pauseAll(bool paused) {
    paused_ = paused;
    if (available_ && unlocked_) {
        qb_audio_run(paused ? 0 : 1);
    }
}

void WebAudio::openSoon() {
    if (available_ && !openAsked_) {
        openAsked_ = true;
        qb_audio_open_soon();
    }
}

void WebAudio::unlock() {
    if (!available_ || unlocked_) {
        return;
    }
    unlocked_ = true;
    if (!paused_) {
        qb_audio_run(1);
    }
}

} // namespace qb
