// The page keeps its field from one frame to the next and redraws only where the sprites left and
// took their places. This plays level 1 in headless Chromium, with bombs bursting among the mice,
// and every so often pauses it and compares the field as those pieces left it with the same
// frame drawn whole (the page told that its background changed redraws everything): they must be
// the same pixel for pixel. All along, every draw that reaches out of the rectangle it is drawn in
// must be clipped to that rectangle, as the frame plan says.
// Chromium only, whatever QUOBBLE_ENGINE says: the page's test runs in every engine, this one in the
// engine the figures are taken in.
//
//   node tests/web/page_frames.mjs [BUILD_WEB_DIR]

import path from 'node:path';
import {Describe, EnterLevelOne, FIELD, Launch, OpenGame, Press, Serve, Sleep, WaitFor} from './page_harness.mjs';

/// How many times the field is compared, and the play between two comparisons, ms.
const CHECKS = 14;
const PLAY_MS = 2000;

/// The field's own pixels (FIELD by FIELD, RGBA), as a string to compare; and the frames drawn.
async function Field(page) {
  return page.evaluate(() => {
    const f = document.getElementById('field');
    const data = f.getContext('2d').getImageData(0, 0, f.width, f.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 4096) text += String.fromCharCode(...data.subarray(i, i + 4096));
    return text;
  });
}

/// The first pixel where two fields differ, and how many do.
function Differ(a, b) {
  let count = 0, first = -1;
  for (let i = 0; i < a.length; i += 4) {
    if (a.slice(i, i + 4) !== b.slice(i, i + 4)) {
      if (first < 0) first = i / 4;
      ++count;
    }
  }
  return {count, at: first < 0 ? null : [first % FIELD, Math.floor(first / FIELD)]};
}

/// Waits until the page has drawn at least one frame after `frames` and then none for a while.
async function Settled(page, frames) {
  await WaitFor(page, 'a frame drawn', (s) => s.frames > frames, 3000);
  for (let last = -1; ;) {
    const now = (await Describe(page)).frames;
    if (now === last) return now;
    last = now;
    await Sleep(120);
  }
}

/// Watches the field's drawing context from now on: every rectangle a frame redraws starts with the
/// backdrop copied into it, and a draw that reaches out of that rectangle (within the field) must
/// come after the rectangle was made the clip. Counts such draws, and those of them left unclipped.
async function WatchClips(page) {
  await page.evaluate(() => {
    const ctx = Q.fieldCtx;
    const watch = {reached: 0, unclipped: 0, first: null, rect: null, path: null, clipped: false};
    window.clipWatch = watch;
    const draw = ctx.drawImage, clip = ctx.clip, rect = ctx.rect, restore = ctx.restore;
    ctx.rect = function(...a) {
      watch.path = a.join(',');
      return rect.apply(this, a);
    };
    ctx.clip = function(...a) {
      watch.clipped = watch.rect !== null && watch.path === watch.rect.join(',');
      return clip.apply(this, a);
    };
    ctx.restore = function(...a) {
      watch.clipped = false;
      return restore.apply(this, a);
    };
    ctx.drawImage = function(image, ...a) {
      if (a.length === 8 && (image === Q.backdrop || image === Q.backdropImage)) {
        watch.rect = a.slice(4, 8);  // a rectangle begins: the backdrop again in it
        watch.clipped = false;
      } else if (watch.rect) {
        const [x, y, w, h] = a.length === 2 ? [a[0], a[1], image.width, image.height] : a.slice(-4);
        const m = ctx.getTransform();
        const xs = [], ys = [];
        for (const [px, py] of [[x, y], [x + w, y], [x, y + h], [x + w, y + h]]) {
          xs.push(m.a * px + m.c * py + m.e);
          ys.push(m.b * px + m.d * py + m.f);
        }
        // Only what lands on the field counts: the rest is lost anyway.
        const left = Math.max(0, Math.min(...xs)), top = Math.max(0, Math.min(...ys));
        const right = Math.min(Q.field.width, Math.max(...xs)), bottom = Math.min(Q.field.height, Math.max(...ys));
        const [rx, ry, rw, rh] = watch.rect;
        const eps = 0.01;
        if (left < rx - eps || top < ry - eps || right > rx + rw + eps || bottom > ry + rh + eps) {
          ++watch.reached;
          if (!watch.clipped) {
            ++watch.unclipped;
            if (!watch.first) watch.first = {rect: watch.rect, draw: [left, top, right, bottom]};
          }
        }
      }
      return draw.call(this, image, ...a);
    };
  });
}

const {server, url} = await Serve(path.resolve(process.argv[2] || 'build-web'));
const chromium = await Launch('chromium');
const problems = [];
try {
  const {page} = await OpenGame(chromium.browser, url, (page) => {
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  });
  await EnterLevelOne(page);
  await WatchClips(page);
  let compared = 0, mice = 0;
  for (let check = 0; check < CHECKS; ++check) {
    // A press on the field now and then: bombs tick through their frames and burst into sparks,
    // and enough mice live on to crowd the level and its tunnels.
    if (check % 3 === 1) await Press(page, 60 + ((check * 173) % 520), 60 + ((check * 311) % 520));
    await Sleep(PLAY_MS);
    const playing = await Describe(page);
    if (!playing.level || playing.message) break;  // the level ended: what was compared stands
    mice = playing.objects.length;
    await page.keyboard.press('KeyP');
    const paused = await WaitFor(page, 'the level paused', (s) => s.paused && !s.running, 2000);
    const before = await Settled(page, paused.frames - 1);
    const pieces = await Field(page);
    await page.evaluate(() => {
      Q.assetsArrived = true;  // as when the background picture arrives: the next frame is whole
      Q.Wake();
    });
    await Settled(page, before);
    const whole = await Field(page);
    const diff = Differ(pieces, whole);
    if (diff.count > 0) {
      throw new Error(`check ${check}: the field drawn in pieces differs from it drawn whole in ${diff.count} pixels, ` +
                      `the first at ${diff.at}`);
    }
    ++compared;
    await page.keyboard.press('KeyP');
    await WaitFor(page, 'the level resumed', (s) => !s.paused && s.running, 2000);
  }
  if (compared < 4) throw new Error(`only ${compared} comparisons before the level ended`);
  const clips = await page.evaluate(() => window.clipWatch);
  if (clips.reached === 0) throw new Error('no draw reached out of the rectangle it was drawn in');
  if (clips.unclipped > 0) {
    throw new Error(`${clips.unclipped} of ${clips.reached} draws reaching out of their rectangle were not clipped to it, ` +
                    `the first ${JSON.stringify(clips.first)}`);
  }
  if (problems.length > 0) throw new Error(problems.join('\n'));
  console.log(`the field drawn in pieces equalled it drawn whole ${compared} times, up to ${mice} objects; ` +
              `${clips.reached} draws reached out of their rectangle, every one clipped to it`);
} finally {
  await chromium.close();
  server.close();
}
