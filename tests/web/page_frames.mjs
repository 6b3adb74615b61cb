// The page keeps its field from one frame to the next and redraws only where the sprites left and
// took their places. This plays level 1 in headless Chromium, with bombs bursting among the mice,
// and every so often pauses it and compares the field as those pieces left it with the same
// frame drawn whole (the page told that its background changed redraws everything): they must be
// the same pixel for pixel.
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

const {server, url} = await Serve(path.resolve(process.argv[2] || 'build-web'));
const chromium = await Launch();
const problems = [];
try {
  const {page} = await OpenGame(chromium.browser, url, (page) => {
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  });
  await EnterLevelOne(page);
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
  if (problems.length > 0) throw new Error(problems.join('\n'));
  console.log(`the field drawn in pieces equalled it drawn whole ${compared} times, up to ${mice} objects`);
} finally {
  await chromium.close();
  server.close();
}
