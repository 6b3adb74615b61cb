// The page's side of the browser backend: what C++ cannot reach through emscripten/html5.h.
// Canvas 2D drawing, Web Audio, the in-page message dialog, the pointer, the title, and the wait
// of the game's loop. Linked with --js-library; every function here is called from the C++ of
// platform/web, and every rule of play stays in the core's loop (platform/loop).
//
// Pictures live in `Q.pictures` under numbers C++ gives them. The field is a canvas of the game's
// own size (640 by 640) that a frame is composed into 1:1; the page places and sizes that canvas
// at the letterboxed place C++ works out, and the browser scales it there, smoothed, as the desktop
// scales its field (the page behind it is black: the bars).

mergeInto(LibraryManager.library, {
  // The page's state. The library is written out as text, so this holds only plain values and
  // functions; the maps and sets are made by qb_page_init.
  $Q: {
    pictures: null,      // picture number -> canvas
    background: null,    // the title picture, once the browser has decoded it
    backdrop: null,      // the background and the still pictures under the moving ones
    backdropCtx: null,
    backdropImage: null,     // a bitmap of the backdrop as last composed, once the browser made it
    backdropSerial: 0,       // bumped at each composing: a bitmap of an older one is not used
    backdropComposing: false,
    target: null,        // where qb_draw draws: the backdrop or the field
    rect: null,          // the field's rectangle being drawn again (qb_begin_rect)
    clipped: false,      // draws into the field are clipped to it
    assetsArrived: false,  // the background or a face of the font arrived since last asked
    stage: null,         // the element the field is letterboxed into: the whole page
    field: null,         // the <canvas> of the field, at its own size
    fieldCtx: null,
    placed: '',          // the field's place on the page, as last set
    pageSize: null,      // the stage's size (StageSize), until the next resize
    wake: null,          // resumes the game's loop when it waits
    wakeTimer: 0,
    pending: false,      // an input came while the loop was busy: do not sleep on it
    yieldChannel: null,  // qb_yield's messages to the page itself
    yielded: null,       // resumes the game after qb_yield
    overlay: null,       // the <canvas> on the page that shows the front end's own drawing
    overlayShownCtx: null,
    overlayCtx: null,    // where that drawing is made: a canvas off the page, as large as the stage
    overlayReach: null,  // what the drawing made so far reaches: [left, top, right, bottom], device pixels
    // Widens overlayReach by (x0, y0)-(x1, y1), and a pixel more for the smoothed edges.
    Reach: function(x0, y0, x1, y1) {
      const r = Q.overlayReach;
      const l = Math.floor(Math.min(x0, x1)) - 1, t = Math.floor(Math.min(y0, y1)) - 1;
      const rt = Math.ceil(Math.max(x0, x1)) + 1, b = Math.ceil(Math.max(y0, y1)) + 1;
      Q.overlayReach = r ? [Math.min(r[0], l), Math.min(r[1], t), Math.max(r[2], rt), Math.max(r[3], b)] : [l, t, rt, b];
    },
    audio: null,
    gain: null,          // the mute: 0 or 1, last before the speakers
    mixIn: null,         // where every sound goes in: the channel volume
    mix: {volume: 1, makeup: 1, limit: 1, release: 0.12, latency: 0.023},
    stopSerial: 0,       // bumped by qb_stop_sounds: a sound still decoding then stays silent
    muted: false,
    sounds: null,        // WAV address -> {len, bytes, buffer, decoding}
    gameSource: null,    // the game's one channel
    gameSerial: 0,
    effects: null,       // template sounds playing now
    fontsLoaded: 0,      // faces of the built-in font loaded so far: texts measured before are stale
    svgs: null,          // the page buttons' pictures the help draws: SVG elements -> Image
    Wake: function() {
      if (Q.wake) {
        const wake = Q.wake;
        Q.wake = null;
        clearTimeout(Q.wakeTimer);
        // The loop resumes once the caller's code is off the stack (an input handler is in C++).
        queueMicrotask(wake);
      } else {
        Q.pending = true;
      }
    },
    // A canvas of width by height pixels from 0xAARRGGBB words at `argb` in the module's memory.
    CanvasFromArgb: function(argb, width, height) {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const ctx = canvas.getContext('2d');
      const image = ctx.createImageData(width, height);
      const src = HEAPU32.subarray(argb >> 2, (argb >> 2) + width * height);
      const dst = image.data;
      for (let i = 0; i < src.length; ++i) {
        const p = src[i];
        dst[4 * i] = (p >>> 16) & 255;
        dst[4 * i + 1] = (p >>> 8) & 255;
        dst[4 * i + 2] = p & 255;
        dst[4 * i + 3] = p >>> 24;
      }
      ctx.putImageData(image, 0, 0);
      return canvas;
    },
    // The stage's size: CSS pixels, then device pixels. Asked twice a frame and changed only by a
    // resize (zoom and full screen are resizes too): measured once after each, since measuring may
    // make the browser lay the page out again.
    // The stage is the page less the safe-area insets (index.html): its place on the page, CSS
    // pixels, follows as [4] and [5].
    StageSize: function() {
      if (!Q.pageSize) {
        const rect = Q.stage.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        Q.pageSize = [Math.max(1, Math.round(rect.width)), Math.max(1, Math.round(rect.height)),
                      Math.max(1, Math.round(rect.width * ratio)), Math.max(1, Math.round(rect.height * ratio)),
                      Math.round(rect.left), Math.round(rect.top)];
      }
      return Q.pageSize;
    },
    // The page's buttons, in the page's order, each with its pictures: [{button, off, on}].
    buttons: null,
    // `canvas` as an ImageBitmap once the browser has made one, handed to `use`: a picture drawn
    // from a bitmap costs less at every draw than one drawn from a canvas, which the browser first
    // makes a snapshot of. Until then (or where there are no bitmaps) the canvas is drawn from.
    AsBitmap: function(canvas, use) {
      if (typeof createImageBitmap !== 'function') return;
      createImageBitmap(canvas).then(use, () => {});
    },
    // The built-in font at `px` pixels; the page's own fonts stand in for a character it lacks.
    Font: function(heading, px) {
      return (heading ? 'bold ' : '') + px + 'px "Quobble Sans", sans-serif';
    },
    LineHeight: function(px) { return Math.ceil(px * 1.25); },
    Bytes: function(ptr, len) {
      return HEAPU8.slice(ptr, ptr + len);
    },
    Sound: function(ptr, len) {
      let sound = Q.sounds.get(ptr);
      if (!sound || sound.len !== len) {
        sound = {len: len, bytes: Q.Bytes(ptr, len), buffer: null, decoding: null};
        Q.sounds.set(ptr, sound);
      }
      return sound;
    },
    Start: function(sound, onSource) {
      if (!Q.audio) return;
      const serial = Q.stopSerial;
      Q.Live(1);
      const play = (buffer) => {
        if (serial !== Q.stopSerial) {  // every sound was stopped while this one decoded
          Q.Live(-1);
          return;
        }
        const source = Q.audio.createBufferSource();
        source.buffer = buffer;
        source.connect(Q.mixIn);
        source.addEventListener('ended', () => Q.Live(-1));  // stopped or played out
        source.start();
        Module.soundsStarted = (Module.soundsStarted || 0) + 1;  // for the page's test
        onSource(source);
      };
      if (sound.buffer) {
        play(sound.buffer);
        return;
      }
      // Decoded once; a sound asked for while it decodes plays when it is ready.
      if (!sound.decoding) {
        // The callbacks too: an older WebKit's decodeAudioData returns no promise.
        sound.decoding = new Promise((decoded, failed) => {
          const promise = Q.audio.decodeAudioData(sound.bytes.buffer.slice(0), decoded, failed);
          if (promise && promise.then) promise.then(decoded, failed);
        }).then((buffer) => {
          sound.buffer = buffer;
          return buffer;
        }, () => null);
      }
      sound.decoding.then((buffer) => buffer ? play(buffer) : Q.Live(-1));
    },
    // A running AudioContext costs the browser's audio threads CPU even when silent (and keeps a
    // phone's audio awake), so the page suspends its sound once nothing has played for IDLE_MS,
    // and the next sound resumes it.
    IDLE_MS: 3000,
    // A browser that resumes sound only from a press would leave it suspended: when it has not
    // resumed this long after a sound asked, the page lets it run for good, as it did before.
    RESUME_WAIT_MS: 1000,
    live: 0,               // sounds playing, or decoding to play
    idleTimer: 0,
    idleSuspended: false,  // the page suspended the sound for want of any
    suspendOnIdle: true,
    // A sound comes (+1) or ends (-1); 0 only looks whether the sound is idle.
    Live: function(change) {
      Q.live += change;
      clearTimeout(Q.idleTimer);
      if (change > 0) {
        Q.Resume();
        return;
      }
      if (Q.live > 0 || !Q.suspendOnIdle) return;
      Q.idleTimer = setTimeout(() => {
        if (Q.live > 0 || Q.audio.state !== 'running') return;
        Q.idleSuspended = true;
        Q.audio.suspend().catch(() => {});
      }, Q.IDLE_MS);
    },
    Resume: function() {
      if (!Q.idleSuspended) return;
      Q.idleSuspended = false;
      Q.audio.resume().catch(() => {});
      setTimeout(() => {
        if (Q.audio.state === 'suspended' && !Q.idleSuspended) Q.suspendOnIdle = false;
      }, Q.RESUME_WAIT_MS);
    },
  },

  // A 0xRRGGBBAA colour as CSS.
  $Css: function(rgba) {
    return 'rgba(' + (rgba >>> 24) + ',' + ((rgba >>> 16) & 255) + ',' + ((rgba >>> 8) & 255) + ',' + ((rgba & 255) / 255) + ')';
  },

  qb_page_init__deps: ['$Q', 'qb_unlock_audio', 'quobble_page_resized'],
  qb_page_init: function(width, height) {
    Q.pictures = new Map();
    Q.sounds = new Map();
    Q.effects = new Set();
    Q.stage = document.getElementById('stage');
    Q.field = document.getElementById('field');
    Q.field.width = width;
    Q.field.height = height;
    Q.fieldCtx = Q.field.getContext('2d', {alpha: false});
    Q.fieldCtx.imageSmoothingEnabled = false;
    Q.overlay = document.getElementById('overlay');
    Q.overlayShownCtx = Q.overlay.getContext('2d');
    Q.overlayCtx = document.createElement('canvas').getContext('2d');
    Q.pageSize = null;
    Q.buttons = [];
    addEventListener('resize', () => { Q.pageSize = null; });
    // A phone's address bar coming or going changes what the page shows, and the stage's height
    // (100dvh) with it, often without a resize of the window.
    if (window.visualViewport) {
      window.visualViewport.addEventListener('resize', () => {
        Q.pageSize = null;
        _quobble_page_resized();
      });
    }
    // A press on the stage's bars gives the keyboard to the field too (a press on the field is
    // kept from the browser, which would otherwise have given it).
    Q.stage.addEventListener('pointerdown', () => Q.field.focus({preventScroll: true}));
    // WebKit lets sound start only inside the handler of a tap's end, a click or a key, where the
    // emscripten listeners may not run first: the page unlocks it in each, before them.
    for (const type of ['touchend', 'pointerup', 'click', 'keydown']) {
      addEventListener(type, () => _qb_unlock_audio(), {capture: true});
    }
    Module.audioState = () => (Q.audio ? Q.audio.state : 'none');  // for the page's test
    // The keyboard is the field's from the start: the arrows move the highlight without a click.
    Q.field.focus({preventScroll: true});
  },

  // The page's size: CSS pixels (what pointer events use) and device pixels, into four ints at
  // `out`.
  qb_page_size__deps: ['$Q'],
  qb_page_size: function(out) { HEAP32.set(Q.StageSize().slice(0, 4), out >> 2); },

  // A button of the page, after the others (and before the message dialog), hidden until placed.
  qb_add_button__deps: ['$Q', 'qb_toggle_full_screen', 'qb_unlock_audio', 'quobble_page_key'],
  qb_add_button: function(id, key, svg, svg_on, toggle) {
    const button = document.createElement('button');
    button.id = UTF8ToString(id);
    button.className = 'page-button';
    button.type = 'button';
    const picture = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    picture.setAttribute('viewBox', '0 0 24 24');
    picture.setAttribute('aria-hidden', 'true');
    const off = UTF8ToString(svg);
    picture.innerHTML = off;
    button.appendChild(picture);
    if (toggle) button.setAttribute('aria-pressed', 'false');
    Q.buttons.push({button: button, picture: picture, off: off, on: svg_on ? UTF8ToString(svg_on) : off});
    // After a press by a pointer the keyboard goes back to the field (the arrows are the game's);
    // a press by the keyboard (Return, Space: no pointer, `detail` 0) leaves it on the button.
    const after = (event) => { if (event.detail > 0) Q.field.focus({preventScroll: true}); };
    if (key) {
      // A key's button: the loop hears it as it hears the keyboard.
      button.dataset.key = key;
      button.addEventListener('click', (event) => {
        _qb_unlock_audio();
        _quobble_page_key(key);
        after(event);
      });
    } else {
      // The button asks for full screen itself: a browser grants it only inside a press's handler.
      button.addEventListener('click', (event) => { _qb_toggle_full_screen(); after(event); });
    }
    document.body.insertBefore(button, document.getElementById('message'));
  },

  qb_set_button_on__deps: ['$Q'],
  qb_set_button_on: function(index, on) {
    const entry = Q.buttons[index];
    if (!entry) return;
    entry.button.setAttribute('aria-pressed', on ? 'true' : 'false');
    entry.picture.innerHTML = on ? entry.on : entry.off;
  },

  // Where an element can go full screen: not on an iPhone, nor where a frame's page forbids it.
  qb_full_screen_enabled: function() {
    return ('fullscreenEnabled' in document ? document.fullscreenEnabled : !!document.webkitFullscreenEnabled) ? 1 : 0;
  },

  qb_keyboard_on_button__deps: ['$Q'],
  qb_keyboard_on_button: function() {
    const at = document.activeElement;
    if (at && at.classList && at.classList.contains('page-button')) return 1;
    if (at !== Q.field) Q.field.focus({preventScroll: true});
    return 0;
  },

  qb_focus_field__deps: ['$Q'],
  qb_focus_field: function() { Q.field.focus({preventScroll: true}); },

  qb_touch_page: function() {
    return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },

  qb_place_buttons__deps: ['$Q'],
  qb_place_buttons: function(rects, count) {
    const buttons = document.querySelectorAll('.page-button');
    const stage = Q.StageSize();  // the buttons are placed on the page, the layout is the stage's
    buttons.forEach((button, i) => {
      if (i >= count) {
        button.style.display = 'none';
        return;
      }
      const at = (rects >> 2) + 4 * i;
      button.style.left = (stage[4] + HEAP32[at]) + 'px';
      button.style.top = (stage[5] + HEAP32[at + 1]) + 'px';
      button.style.width = HEAP32[at + 2] + 'px';
      button.style.height = HEAP32[at + 3] + 'px';
      button.style.display = 'flex';
    });
  },

  // Waits up to `ms` (forever when negative) or until an input comes; the game's loop sleeps
  // here, so an idle page costs nothing.
  qb_wait__deps: ['$Q'],
  qb_wait: function(ms) {
    return Asyncify.handleSleep((wakeUp) => {
      if (Q.pending) {
        Q.pending = false;
        setTimeout(wakeUp, 0);
        return;
      }
      Q.wake = wakeUp;
      if (ms >= 0) Q.wakeTimer = setTimeout(() => Q.Wake(), ms);
    });
  },

  qb_wake__deps: ['$Q'],
  qb_wake: function() { Q.Wake(); },

  // Lets the browser run what waits (a frame, an input, the rest of the page's loading), and goes
  // on in a task of its own at once: the page starts in several short tasks instead of one long
  // one. A message the page sends itself, not a timer, which the browser holds back some ms
  // after a few in a row.
  qb_yield__deps: ['$Q'],
  qb_yield: function() {
    return Asyncify.handleSleep((wakeUp) => {
      if (!Q.yieldChannel) {
        Q.yieldChannel = new MessageChannel();
        Q.yieldChannel.port1.onmessage = () => {
          const resume = Q.yielded;
          Q.yielded = null;
          resume();
        };
      }
      Q.yielded = wakeUp;
      Q.yieldChannel.port2.postMessage(0);
    });
  },

  // --- game controllers -------------------------------------------------------------------------

  qb_pad_watch__deps: ['$Q'],
  qb_pad_watch: function() {
    // The Gamepad API sends no event for a button: while a controller is plugged in, look at it
    // every frame and wake the loop when it changed. Nothing runs while none is plugged in.
    Q.PadState = () => {
      const pads = navigator.getGamepads ? navigator.getGamepads() : [];
      for (const pad of pads) {
        if (!pad || !pad.connected) continue;
        // The standard mapping's places of PadButton's UP, DOWN, LEFT, RIGHT, A, B, X, Y, START, BACK.
        const places = [12, 13, 14, 15, 0, 1, 2, 3, 9, 8];
        let bits = 0;
        places.forEach((place, n) => { if (pad.buttons[place] && pad.buttons[place].pressed) bits |= 1 << n; });
        const axis = (i) => Math.round(Math.max(-1, Math.min(1, pad.axes[i] || 0)) * 1000);
        return [bits, axis(0), axis(1)];
      }
      return [0, 0, 0];
    };
    Q.padLast = '0,0,0';
    Q.padTimer = 0;
    const look = () => {
      const now = String(Q.PadState());
      if (now !== Q.padLast) Q.Wake();
      Q.padTimer = navigator.getGamepads && [...navigator.getGamepads()].some((p) => p && p.connected)
          ? setTimeout(look, 16) : 0;
    };
    window.addEventListener('gamepadconnected', () => {
      if (!Q.padTimer) look();
      Q.Wake();
    });
    window.addEventListener('gamepaddisconnected', () => Q.Wake());
  },

  qb_pad_read__deps: ['$Q'],
  qb_pad_read: function(out) {
    const state = Q.PadState ? Q.PadState() : [0, 0, 0];
    Q.padLast = String(state);
    HEAP32[out >> 2] = state[0];
    HEAP32[(out >> 2) + 1] = state[1];
    HEAP32[(out >> 2) + 2] = state[2];
  },

  // --- pictures -------------------------------------------------------------------------------

  qb_picture__deps: ['$Q'],
  qb_picture: function(id, width, height, argb) {
    const canvas = Q.CanvasFromArgb(argb, width, height);
    Q.pictures.set(id, canvas);
    Q.AsBitmap(canvas, (bitmap) => {
      if (Q.pictures.get(id) !== canvas) return;  // freed meanwhile
      bitmap.turned = canvas.turned;
      Q.pictures.set(id, bitmap);
    });
  },

  qb_free_picture__deps: ['$Q'],
  qb_free_picture: function(id) { Q.pictures.delete(id); },

  // The title picture: a JPEG the browser decodes; the field shows plain green until it has.
  qb_background__deps: ['$Q'],
  qb_background: function(ptr, len) {
    createImageBitmap(new Blob([Q.Bytes(ptr, len)], {type: 'image/jpeg'})).then((bitmap) => {
      Q.background = bitmap;
      Q.assetsArrived = true;
      Q.Wake();
    }, (error) => console.warn('Quobble: the title picture does not decode', error));
  },

  // True once after the background or a face of the font arrived: the field and its texts must be
  // drawn again.
  qb_assets_arrived__deps: ['$Q'],
  qb_assets_arrived: function() {
    const arrived = !!Q.assetsArrived;
    Q.assetsArrived = false;
    return arrived;
  },

  // The backdrop: the background and the still pictures under every moving object (the ground
  // and the walls), composed once while they stay as they are. Draws go into it until
  // qb_begin_rect.
  qb_begin_backdrop__deps: ['$Q'],
  qb_begin_backdrop: function(fallback_rgb) {
    if (!Q.backdrop) {
      Q.backdrop = document.createElement('canvas');
      Q.backdrop.width = Q.field.width;
      Q.backdrop.height = Q.field.height;
      Q.backdropCtx = Q.backdrop.getContext('2d', {alpha: false});
      Q.backdropCtx.imageSmoothingEnabled = false;
    }
    const ctx = Q.backdropCtx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (Q.background) {
      ctx.drawImage(Q.background, 0, 0, Q.backdrop.width, Q.backdrop.height);
    } else {
      ctx.fillStyle = '#' + fallback_rgb.toString(16).padStart(6, '0');
      ctx.fillRect(0, 0, Q.backdrop.width, Q.backdrop.height);
    }
    Q.target = ctx;
    ++Q.backdropSerial;
    Q.backdropImage = null;
    Q.backdropComposing = true;
  },

  // The backdrop again in one rectangle of the field; draws go into the field from here. A frame
  // draws its rectangles one at a time, and clips to one only the draws that reach out of it: a
  // plain rectangle is a clip the browser carries out at the cost of the pixels inside it, where
  // one clip made of all of them would be a mask over most of the field, made and read at every
  // frame.
  qb_begin_rect__deps: ['$Q'],
  qb_begin_rect: function(x, y, w, h) {
    const ctx = Q.fieldCtx;
    Q.target = ctx;
    Q.rect = [x, y, w, h];
    Q.clipped = false;
    if (Q.backdropComposing) {  // the backdrop is composed: drawn from a bitmap of it once there is one
      Q.backdropComposing = false;
      const serial = Q.backdropSerial;
      Q.AsBitmap(Q.backdrop, (bitmap) => { if (serial === Q.backdropSerial) Q.backdropImage = bitmap; });
    }
    ctx.drawImage(Q.backdropImage || Q.backdrop, x, y, w, h, x, y, w, h);
  },

  qb_clip_rect__deps: ['$Q'],
  qb_clip_rect: function(clip) {
    if (!!clip === Q.clipped) return;
    const ctx = Q.fieldCtx;
    Q.clipped = !!clip;
    if (!Q.clipped) {
      ctx.restore();
      return;
    }
    ctx.save();
    ctx.beginPath();
    ctx.rect(Q.rect[0], Q.rect[1], Q.rect[2], Q.rect[3]);
    ctx.clip();
  },

  qb_end_rect__deps: ['$Q', 'qb_clip_rect'],
  qb_end_rect: function() { _qb_clip_rect(0); },

  // The w by h block at (sx, sy) of a picture, with its top-left at (x, y).
  qb_draw_part__deps: ['$Q'],
  qb_draw_part: function(id, sx, sy, w, h, x, y) {
    const picture = Q.pictures.get(id);
    if (picture) Q.target.drawImage(picture, sx, sy, w, h, x, y, w, h);
  },

  // One picture with its top-left at (x, y), turned by `angle` clockwise degrees about its centre.
  // A quarter turn (how walking mice face) draws a turned copy made once, a plain copy that costs
  // what an unturned picture costs; other angles turn as they draw.
  qb_draw__deps: ['$Q'],
  qb_draw: function(id, x, y, angle) {
    const picture = Q.pictures.get(id);
    if (!picture) return;
    const ctx = Q.target;
    if (angle === 0) {
      ctx.drawImage(picture, x, y);
      return;
    }
    const w = picture.width, h = picture.height;
    const turn = ((angle % 360) + 360) % 360;
    if (turn % 90 === 0) {
      const quarter = turn / 90;
      if (!picture.turned) picture.turned = [picture, null, null, null];
      if (!picture.turned[quarter]) {
        const side = quarter % 2 === 1;
        const copy = document.createElement('canvas');
        copy.width = side ? h : w;
        copy.height = side ? w : h;
        const c = copy.getContext('2d');
        c.translate(copy.width / 2, copy.height / 2);
        c.rotate(turn * Math.PI / 180);
        c.drawImage(picture, -w / 2, -h / 2);
        const turned = picture.turned;
        turned[quarter] = copy;
        Q.AsBitmap(copy, (bitmap) => { if (turned[quarter] === copy) turned[quarter] = bitmap; });
      }
      const turned = picture.turned[quarter];
      // About the same centre; a side turn swaps width and height.
      ctx.drawImage(turned, x + (w - turned.width) / 2, y + (h - turned.height) / 2);
      return;
    }
    ctx.setTransform(1, 0, 0, 1, x + w / 2, y + h / 2);
    ctx.rotate(angle * Math.PI / 180);
    ctx.drawImage(picture, -w / 2, -h / 2);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  },

  // The frame is done: the field goes to (x, y, w, h) of the page, device pixels.
  qb_end_frame__deps: ['$Q'],
  qb_end_frame: function(x, y, w, h) {
    const place = [x, y, w, h].join(',');
    if (place !== Q.placed) {
      Q.placed = place;
      const ratio = window.devicePixelRatio || 1;
      const style = Q.field.style;
      style.left = (x / ratio) + 'px';
      style.top = (y / ratio) + 'px';
      style.width = (w / ratio) + 'px';
      style.height = (h / ratio) + 'px';
      // At its own size the field is shown pixel for pixel; scaled, smoothed.
      style.imageRendering = w === Q.field.width && h === Q.field.height ? 'pixelated' : 'auto';
    }
    // When the title screen first showed whole, ms after the page started loading.
    if (Q.background && !Module.titleShownMs) Module.titleShownMs = performance.now();
  },

  // A face of the built-in font, for the texts the page shows (the message, the status line, the
  // help); the page's own fonts stand in for a character it lacks. Once loaded the texts are drawn
  // again in it.
  qb_use_font__deps: ['$Q'],
  qb_use_font: function(ptr, len, bold) {
    if (typeof FontFace === 'undefined') return;
    new FontFace('Quobble Sans', Q.Bytes(ptr, len), {weight: bold ? 'bold' : 'normal'}).load().then((face) => {
      document.fonts.add(face);
      document.body.classList.add('built-in-font');
      ++Q.fontsLoaded;
      Q.assetsArrived = true;
      Q.Wake();
    }, (error) => console.warn('Quobble: the built-in font does not load', error));
  },

  // How many faces of the built-in font have loaded (a text measured before one did is stale).
  qb_fonts_loaded__deps: ['$Q'],
  qb_fonts_loaded: function() { return Q.fontsLoaded; },

  // --- the overlay: what the front end draws over the field by itself ----------------------------

  // The overlay is drawn off the page, as large as the stage, and shown by a canvas on the page only
  // as large as what it drew (the status line is a strip): the browser then blends a strip over
  // the field at each frame, not a canvas the size of the page, most of it clear.
  qb_overlay_begin__deps: ['$Q'],
  qb_overlay_begin: function() {
    const [, , w, h] = Q.StageSize();
    const drawn = Q.overlayCtx.canvas;
    if (drawn.width !== w || drawn.height !== h) {
      drawn.width = w;  // also clears it
      drawn.height = h;
    } else {
      Q.overlayCtx.clearRect(0, 0, w, h);
    }
    Q.overlayReach = null;
  },

  // The overlay is drawn: the page shows what it reaches, at its place over the stage.
  qb_overlay_end__deps: ['$Q'],
  qb_overlay_end: function() {
    const shown = Q.overlay, drawn = Q.overlayCtx.canvas, reach = Q.overlayReach;
    if (!reach) {
      shown.style.display = 'none';
      return;
    }
    // The shown canvas starts at a CSS pixel that is a whole device pixel too (with 1.25 device
    // pixels to the CSS pixel, every fourth one), so the browser lays it 1:1 on the screen, unblurred.
    const ratio = window.devicePixelRatio || 1;
    let step = 0;
    for (let k = 1; k <= 8 && !step; ++k) if (Math.abs(k * ratio - Math.round(k * ratio)) < 1e-6) step = k;
    const Snap = (device) => (step ? Math.floor(Math.max(0, device) / ratio / step) * step : 0);
    const left = Snap(reach[0]), top = Snap(reach[1]);
    const x = Math.round(left * ratio), y = Math.round(top * ratio);
    const w = Math.max(1, Math.min(drawn.width, reach[2]) - x), h = Math.max(1, Math.min(drawn.height, reach[3]) - y);
    if (shown.width !== w || shown.height !== h) {
      shown.width = w;  // also clears it
      shown.height = h;
    } else {
      Q.overlayShownCtx.clearRect(0, 0, w, h);
    }
    Q.overlayShownCtx.drawImage(drawn, x, y, w, h, 0, 0, w, h);
    const style = shown.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = (w / ratio) + 'px';
    style.height = (h / ratio) + 'px';
    style.display = 'block';
  },

  qb_overlay_fill__deps: ['$Q', '$Css'],
  qb_overlay_fill: function(x, y, w, h, rgba, radius) {
    if (w <= 0 || h <= 0) return;
    Q.Reach(x, y, x + w, y + h);
    const ctx = Q.overlayCtx;
    ctx.fillStyle = Css(rgba);
    if (radius > 0 && ctx.roundRect) {
      ctx.beginPath();
      ctx.roundRect(x, y, w, h, Math.min(radius, w / 2, h / 2));
      ctx.fill();
    } else {
      ctx.fillRect(x, y, w, h);
    }
  },

  qb_text_size__deps: ['$Q'],
  qb_text_size: function(text, heading, px, out) {
    const ctx = Q.overlayCtx;
    ctx.font = Q.Font(heading, px);
    HEAP32[out >> 2] = Math.ceil(ctx.measureText(UTF8ToString(text)).width);
    HEAP32[(out >> 2) + 1] = Q.LineHeight(px);
  },

  qb_overlay_text__deps: ['$Q', '$Css'],
  qb_overlay_text: function(text, heading, px, rgba, x, y, w, h) {
    const ctx = Q.overlayCtx;
    ctx.font = Q.Font(heading, px);
    const line = UTF8ToString(text);
    const full = ctx.measureText(line).width;
    const line_h = Q.LineHeight(px);
    // Squeezed into (w, h) where the layout made it smaller than its own size.
    const sx = full > 0 && w < Math.ceil(full) ? w / Math.ceil(full) : 1;
    const sy = h > 0 && h < line_h ? h / line_h : 1;
    const margin = px / 4;  // what a glyph may stand out of its line
    Q.Reach(x - margin, y - margin, x + Math.ceil(full) * sx + margin, y + line_h * sy + margin);
    ctx.save();
    ctx.translate(x, y);
    ctx.scale(sx, sy);
    ctx.fillStyle = Css(rgba);
    ctx.textBaseline = 'middle';
    ctx.fillText(line, 0, line_h / 2);
    ctx.restore();
  },

  // The shapes of the pictures platform/overlay paints (the sound badge), in device pixels.
  qb_overlay_quad__deps: ['$Q', '$Css'],
  qb_overlay_quad: function(xy, rgba) {
    const ctx = Q.overlayCtx;
    const p = HEAPF32.subarray(xy >> 2, (xy >> 2) + 8);
    Q.Reach(Math.min(p[0], p[2], p[4], p[6]), Math.min(p[1], p[3], p[5], p[7]),
            Math.max(p[0], p[2], p[4], p[6]), Math.max(p[1], p[3], p[5], p[7]));
    ctx.fillStyle = Css(rgba);
    ctx.beginPath();
    ctx.moveTo(p[0], p[1]); ctx.lineTo(p[2], p[3]); ctx.lineTo(p[4], p[5]); ctx.lineTo(p[6], p[7]);
    ctx.closePath();
    ctx.fill();
  },
  qb_overlay_line__deps: ['$Q', '$Css'],
  qb_overlay_line: function(x0, y0, x1, y1, width, rgba) {
    const ctx = Q.overlayCtx;
    Q.Reach(Math.min(x0, x1) - width, Math.min(y0, y1) - width, Math.max(x0, x1) + width, Math.max(y0, y1) + width);
    ctx.strokeStyle = Css(rgba);
    ctx.lineWidth = width;
    ctx.lineCap = 'butt';
    ctx.beginPath();
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y1);
    ctx.stroke();
  },
  qb_overlay_arc__deps: ['$Q', '$Css'],
  qb_overlay_arc: function(cx, cy, radius, from, to, width, rgba) {
    const ctx = Q.overlayCtx;
    Q.Reach(cx - radius - width, cy - radius - width, cx + radius + width, cy + radius + width);
    ctx.strokeStyle = Css(rgba);
    ctx.lineWidth = width;
    ctx.lineCap = 'butt';
    ctx.beginPath();
    ctx.arc(cx, cy, radius, from, to);
    ctx.stroke();
  },

  // A page button's picture, as the help of a touch screen shows it: the browser draws SVG sharp at
  // any size, once it has made an image of it; until then the picture is left out, and the
  // overlay is drawn again when it is ready.
  qb_overlay_picture__deps: ['$Q'],
  qb_overlay_picture: function(svg, x, y, w, h) {
    if (w <= 0 || h <= 0) return;
    const source = UTF8ToString(svg);
    if (!Q.svgs) Q.svgs = new Map();
    let image = Q.svgs.get(source);
    if (!image) {
      image = new Image();
      image.onload = () => { Q.assetsArrived = true; Q.Wake(); };
      image.src = 'data:image/svg+xml,' + encodeURIComponent(
          '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">' + source + '</svg>');
      Q.svgs.set(source, image);
    }
    if (!image.complete || !image.naturalWidth) return;
    Q.Reach(x, y, x + w, y + h);
    Q.overlayCtx.drawImage(image, x, y, w, h);
  },

  // --- the player's comforts on the page ---------------------------------------------------------

  qb_set_title: function(text) { document.title = UTF8ToString(text); },

  qb_preferred_languages: function(out, size) {
    const list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                     : [navigator.language || ''];
    // Tags are ASCII: a byte each. Whole tags only, so a cut list never ends in half a tag.
    let joined = '';
    for (const tag of list) {
      const next = joined ? joined + ',' + tag : String(tag);
      if (next.length >= size) break;
      joined = next;
    }
    stringToUTF8(joined, out, size);
  },

  // The page's language: its `lang`, its buttons' names and tips (one a line, in the page's
  // order), the dialog's button.
  qb_set_lang: function(tag, names, tips, ok) {
    document.documentElement.lang = UTF8ToString(tag);
    const name_list = UTF8ToString(names).split('\n');
    const tip_list = UTF8ToString(tips).split('\n');
    document.querySelectorAll('.page-button').forEach((button, i) => {
      if (i < name_list.length) button.setAttribute('aria-label', name_list[i]);
      if (i < tip_list.length) button.title = tip_list[i];
    });
    const ok_button = document.getElementById('message-ok');
    if (ok_button) ok_button.textContent = UTF8ToString(ok);
  },

  // The pointer over the field, as the core chose it (PointerShape): 0 arrow, 1 hand, 2 wait, or 3
  // a picture (ARGB at `argb`) shown shown_w by shown_h CSS pixels with its hot spot there.
  qb_set_cursor__deps: ['$Q'],
  qb_set_cursor: function(shape, width, height, argb, shown_w, shown_h, hot_x, hot_y) {
    let value = 'default';
    if (shape === 1) value = 'pointer';
    if (shape === 2) value = 'wait';
    if (shape === 3) {
      // Made again at each change of the pointer, which is rare (a level starts, a pause ends). On a
      // dense screen the picture is drawn at device pixels and handed over at that density, so it is
      // sharp; a browser that does not take that gets the picture at CSS pixels.
      const ratio = window.devicePixelRatio || 1;
      const w = Math.max(1, shown_w), h = Math.max(1, shown_h);
      const picture = Q.CanvasFromArgb(argb, width, height);
      const Url = (scale) => {
        const out = document.createElement('canvas');
        out.width = Math.max(1, Math.round(w * scale));
        out.height = Math.max(1, Math.round(h * scale));
        const ctx = out.getContext('2d');
        ctx.imageSmoothingEnabled = false;
        ctx.drawImage(picture, 0, 0, out.width, out.height);
        return 'url(' + out.toDataURL('image/png') + ')';
      };
      const plain = Url(1) + ' ' + hot_x + ' ' + hot_y + ', crosshair';
      Module.cursorShown = [w, h, hot_x, hot_y];  // for the page's test
      if (ratio !== 1) {
        Q.field.style.cursor = '';  // a value the browser refuses leaves this
        Q.field.style.cursor = '-webkit-image-set(' + Url(ratio) + ' ' + ratio + 'x) ' + hot_x + ' ' + hot_y + ', ' + plain;
        if (Q.field.style.cursor) return;
      }
      value = plain;
    }
    Q.field.style.cursor = value;
  },

  qb_toggle_full_screen__deps: ['$Q'],
  qb_toggle_full_screen: function() {
    // An iPad's Safari before 16.4 knows only the prefixed names.
    const Settle = (promise) => { if (promise && promise.then) promise.then(() => {}, () => {}); return promise; };
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      Settle(document.exitFullscreen ? document.exitFullscreen() : document.webkitExitFullscreen());
      return;
    }
    const root = document.documentElement;
    if (!root.requestFullscreen) {
      if (root.webkitRequestFullscreen) root.webkitRequestFullscreen();
      return;
    }
    root.requestFullscreen({navigationUI: 'hide'}).then(() => {
      // Where the browser offers it, the page keeps Escape (it returns to the title screen)
      // instead of the browser taking it to leave full screen.
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
    }, () => {});
  },

  // --- sound ------------------------------------------------------------------------------------

  // Browsers start sound only from a press or a key: called from inside those events (WebKit: a
  // tap's end, a click or a key, not a touch's start), each time until the sound runs.
  qb_unlock_audio__deps: ['$Q'],
  qb_unlock_audio: function() {
    if (Q.audio && Q.audio.state === 'running') {
      Q.Live(0);
      return;
    }
    const first = !Q.audio;
    if (!Q.audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      // Buffers as long as the desktop's: the browser's default asks for the shortest the system
      // has, which wakes its sound threads several times as often for no sound anyone hears.
      try {
        Q.audio = new Context({latencyHint: Q.mix.latency});
      } catch {
        Q.audio = new Context();
      }
      // The desktop's mix: every sound at the channel volume (one gain serves them all, the sum
      // being linear), the sum made up to full loudness, then a limiter. The limiter is a
      // DynamicsCompressorNode set as a hard limiter (no knee, the highest ratio, no attack time),
      // which is as near as Web Audio comes to platform/audio's MixLimiter: a single sound plays as
      // loud as it was made, several loud ones together do not clip.
      Q.mixIn = Q.audio.createGain();
      Q.mixIn.gain.value = Q.mix.volume;
      const makeup = Q.audio.createGain();
      makeup.gain.value = Q.mix.makeup;
      const limiter = Q.audio.createDynamicsCompressor();
      limiter.threshold.value = 20 * Math.log10(Q.mix.limit);
      limiter.knee.value = 0;
      limiter.ratio.value = 20;
      limiter.attack.value = 0;
      limiter.release.value = Q.mix.release;
      Q.gain = Q.audio.createGain();
      Q.gain.gain.value = Q.muted ? 0 : 1;
      Q.mixIn.connect(makeup);
      makeup.connect(limiter);
      limiter.connect(Q.gain);
      Q.gain.connect(Q.audio.destination);
    }
    if (first || Q.audio.state !== 'running') {
      Q.idleSuspended = false;
      const resumed = Q.audio.resume && Q.audio.resume();
      if (resumed && resumed.catch) resumed.catch(() => {});
      // WebKit (an iPhone's every browser) lets a context sound only once a sound has started
      // inside the user's event itself, whatever state it says it is in: a sample of silence,
      // straight to the speakers.
      const silence = Q.audio.createBufferSource();
      silence.buffer = Q.audio.createBuffer(1, 1, Q.audio.sampleRate || 44100);
      silence.connect(Q.audio.destination);
      silence.start(0);
    }
    Q.Live(0);  // and suspended again if nothing plays
  },

  qb_audio_mix__deps: ['$Q'],
  qb_audio_mix: function(volume, makeup, limit, release, latency) {
    Q.mix = {volume: volume, makeup: makeup, limit: limit, release: release, latency: latency};
  },

  qb_set_muted__deps: ['$Q'],
  qb_set_muted: function(muted) {
    // A gain, not a halt: a muted sound plays on in silence and ends when it would.
    Q.muted = !!muted;
    if (Q.gain) Q.gain.gain.value = Q.muted ? 0 : 1;
  },

  // The game's sound: one channel, a new one cuts off the one that plays.
  qb_play_game_sound__deps: ['$Q'],
  qb_play_game_sound: function(ptr, len) {
    if (!Q.audio) return;
    const serial = ++Q.gameSerial;
    if (Q.gameSource) Q.gameSource.stop();
    Q.gameSource = null;
    Q.Start(Q.Sound(ptr, len), (source) => {
      if (serial !== Q.gameSerial) {
        source.stop();  // another sound was asked for while this one decoded
        return;
      }
      Q.gameSource = source;
    });
  },

  // Every sound stops, as on the desktop: a screen change leaves silence.
  qb_stop_sounds__deps: ['$Q'],
  qb_stop_sounds: function() {
    ++Q.gameSerial;
    ++Q.stopSerial;
    if (Q.gameSource) Q.gameSource.stop();
    Q.gameSource = null;
    for (const source of Q.effects) source.stop();
    Q.effects.clear();
  },

  // A template's sound, mixed with the others; dropped when `max_playing` already play.
  qb_play_effect__deps: ['$Q'],
  qb_play_effect: function(ptr, len, max_playing) {
    if (!Q.audio || Q.effects.size >= max_playing) return;
    Q.Start(Q.Sound(ptr, len), (source) => {
      Q.effects.add(source);
      source.onended = () => Q.effects.delete(source);
    });
  },

  // --- the modal message -------------------------------------------------------------------------

  // The widest a line of the dialog's text may be, CSS pixels: the dialog at its widest, less the
  // body's padding, the sign and the gap beside it.
  qb_message_room: function() {
    const dialog = document.getElementById('message'), body = document.getElementById('message-body');
    const box = getComputedStyle(dialog), inside = getComputedStyle(body);
    const widest = parseFloat(box.maxWidth) || innerWidth;
    const sign = parseFloat(getComputedStyle(body, '::before').width) || 0;
    const gap = parseFloat(inside.columnGap) || 0;
    return Math.max(1, Math.floor(widest - parseFloat(inside.paddingLeft) - parseFloat(inside.paddingRight) - sign - gap));
  },

  // The width of one line of `text` in the dialog's font, CSS pixels.
  qb_message_text_width__deps: ['$Q'],
  qb_message_text_width: function(text) {
    const ctx = Q.overlayCtx;
    ctx.font = getComputedStyle(document.getElementById('message-text')).font;
    return Math.ceil(ctx.measureText(UTF8ToString(text)).width);
  },

  // Shows the message in the page's dialog, its text in the lines the game broke it into ('\n'
  // between them), and returns when the player has closed it (Asyncify: the game's handler that
  // asked waits here, as it would on a desktop message box).
  qb_show_message__deps: ['$Q'],
  qb_show_message: function(lines, warning, title, answers) {
    const message = UTF8ToString(lines), caption = UTF8ToString(title);
    return Asyncify.handleSleep((wakeUp) => {
      const dialog = document.getElementById('message');
      document.getElementById('message-title').textContent = caption;
      document.getElementById('message-text').textContent = message;
      dialog.dataset.icon = warning ? 'warning' : 'information';
      const ok = document.getElementById('message-ok');
      let padTimer = 0;
      const close = () => {
        clearInterval(padTimer);
        ok.removeEventListener('click', close);
        dialog.removeEventListener('cancel', cancel);
        dialog.close();
        Q.field.focus();
        wakeUp();
      };
      const cancel = (event) => { event.preventDefault(); close(); };
      // The controller's buttons the game names in `answers` (bit n for its button n) answer the
      // box as Enter or Escape would.
      let padWas = Q.PadState ? Q.PadState()[0] : 0;
      if (Q.PadState) {
        padTimer = setInterval(() => {
          const now = Q.PadState()[0];
          padWas = (now & ~padWas & answers) ? close() || now : now;
        }, 50);
      }
      ok.addEventListener('click', close);
      dialog.addEventListener('cancel', cancel);  // Escape closes it, as OK would
      dialog.showModal();
      ok.focus();
    });
  },
});
