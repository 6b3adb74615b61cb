// The page played in a headless browser (QUOBBLE_ENGINE: chromium, firefox or webkit): it loads
// without console errors, the title screen shows, a press on the grass button enters level 1, a
// press on open floor drops a bomb that bursts, and Escape goes back to the title screen. Then the
// page's own comforts and the one path that waits: P pauses the level and a press resumes it
// without a bomb, M mutes, a hidden tab and a window that lost the focus pause, F goes full screen
// and back, a tap enters a level as a press does, and the level left alone ends in the loss
// message, which the game waits on until OK is pressed, and then the title screen.
//
// The test waits on the state it needs (the field in place, an overlay drawn, a press taken, the
// game's own clock), never on a fixed stretch of real time; where it shows that something does
// NOT happen, it watches over a number of the page's display frames. What an engine cannot do
// (WebKit: touch, a new pixel density on an open page; Firefox here: sound) it prints as left out,
// and does the rest.
//
//   node tests/web/page_test.mjs [BUILD_WEB_DIR] [--shots PREFIX]
//
// BUILD_WEB_DIR defaults to build-web. --shots saves PREFIX-title.png, PREFIX-level.png (the level
// as the bomb bursts), PREFIX-help.png, PREFIX-paused.png and PREFIX-message.png (the loss message). The presses are real mouse presses on the field.

import {writeFileSync} from 'node:fs';
import path from 'node:path';
import {BOMB, BUTTON_GRASS, Describe, EnterLevelOne, FIELD, Launch, LeftOut, MICE, OpenGame, Press, Serve, SPARK, Sleep,
        Tap, VIEW_H, VIEW_W, WaitFor} from './page_harness.mjs';

/// Waits until `test` (async) holds; fails with `what` and the last thing `test` saw after `ms`.
async function WaitUntil(what, test, ms = 2000) {
  const end = Date.now() + ms;
  for (;;) {
    const seen = {};
    if (await test(seen)) return;
    if (Date.now() > end) throw new Error(`${what}: not within ${ms} ms${seen.text ? `; ${seen.text}` : ''}`);
    await Sleep(20);
  }
}

/// Waits until the field stands at "left top width height" CSS pixels with "canvas-width
/// canvas-height" pixels of its own (the page places it on its next turn after a resize).
async function WaitForField(page, want) {
  const {width, height} = page.viewport();
  await WaitUntil(`the field at ${want} on a ${width} by ${height} page`, async (seen) => {
    const box = await page.evaluate(() => {
      const f = document.getElementById('field');
      const r = f.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height, f.width, f.height].map(Math.round).join(' ');
    });
    seen.text = `it stands at ${box}`;
    return box === want;
  });
}

/// The canvas clock, ms, and every object's [left, top, angle, frame] in creation order.
async function CanvasState(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._quobble_canvas_state())));
}

/// Lets the page go through `frames` of its display frames: the stretch over which the test shows
/// that something does not happen (at 60 a second, 20 frames are a third of a second).
async function Frames(page, frames) {
  await page.evaluate((frames) => new Promise((resolve) => {
    let n = 0;
    const next = () => (++n >= frames ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), frames);
}

/// The page told that its tab is hidden (`hidden`) or shown again, as the browser tells it:
/// document.hidden and visibilityState, then a visibilitychange event. (Headless Chromium keeps
/// every tab visible, whichever is in front.)
async function SetTabHidden(page, hidden) {
  await page.evaluate((hidden) => {
    if (hidden) {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

/// The overlay's opacity (0 to 255) at CSS point (x, y) of the page: what the page drew over the
/// field there by itself. The overlay's canvas covers only what it drew, or is not shown.
async function OverlayAlpha(page, x, y) {
  return page.evaluate((x, y) => {
    const overlay = document.getElementById('overlay');
    const rect = overlay.getBoundingClientRect();
    if (getComputedStyle(overlay).display === 'none' || rect.width === 0) return 0;
    const ratio = overlay.width / rect.width;
    const px = Math.round((x - rect.left) * ratio), py = Math.round((y - rect.top) * ratio);
    if (px < 0 || py < 0 || px >= overlay.width || py >= overlay.height) return 0;
    return overlay.getContext('2d').getImageData(px, py, 1, 1).data[3];
  }, x, y);
}

/// Waits until the overlay at CSS point (x, y) is drawn (`drawn`) or clear; `what` names it.
async function WaitForOverlay(page, what, x, y, drawn = true) {
  await WaitUntil(drawn ? what : `${what} gone`, async () => ((await OverlayAlpha(page, x, y)) > 0) === drawn);
}

/// Level 1 left alone is lost when the fiftieth mouse lives: by then at most this much canvas time
/// has gone by, ms (it takes about a minute; the bound leaves room for the luckiest mice).
const LOSS_BY_CANVAS_MS = 10 * 60 * 1000;
/// The game's clock may stand still this long, real ms, before the wait calls it stopped.
const CLOCK_STALL_MS = 15000;

/// Waits for the loss message on the game's own clock: it must come within LOSS_BY_CANVAS_MS of
/// canvas time, and the clock must keep moving meanwhile (a shared machine only makes it slower).
async function WaitForLoss(page) {
  const start = (await CanvasState(page)).now;
  let last = start, lastMoved = Date.now();
  for (;;) {
    const shown = await Describe(page);
    if (shown.message) return shown;
    if (!shown.level) throw new Error('the level ended without the loss message');
    const {now} = await CanvasState(page);
    const mice = shown.objects.filter((n) => MICE.includes(n)).length;
    if (now - start > LOSS_BY_CANVAS_MS) throw new Error(`no loss after ${now - start} canvas ms; ${mice} mice`);
    if (now !== last) {
      last = now;
      lastMoved = Date.now();
    } else if (Date.now() - lastMoved > CLOCK_STALL_MS) {
      throw new Error(`the game's clock stood at ${now} ms for ${CLOCK_STALL_MS} ms waiting for the loss; ${mice} mice`);
    }
    await Sleep(250);
  }
}

const args = process.argv.slice(2);
const shotAt = args.indexOf('--shots');
const shots = shotAt >= 0 ? args.splice(shotAt, 2)[1] : null;
const {server, url} = await Serve(path.resolve(args[0] || 'build-web'));
const browser = await Launch();
const {engine, can} = browser;
console.log(`in ${engine}`);
const problems = [];
let failed = false;
try {
  const OnPage = (page) => {
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}\n${e.stack}`));
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  };
  let {page, titleMs} = await OpenGame(browser, url, OnPage);
  const title = await page.title();
  if (!title.startsWith('Quobble')) throw new Error(`the page's title is "${title}"`);
  const atTitle = await WaitFor(page, 'the title screen', (s) => !s.level && s.objects.includes(BUTTON_GRASS), 5000);
  console.log(`title screen after ${titleMs.toFixed(0)} ms, ${atTitle.objects.length} objects, title "${title}"`);
  if (shots) writeFileSync(`${shots}-title.png`, await page.screenshot({type: 'png'}));
  // "F1 Help" under the theme buttons (x 560 to 600 of the field, which starts at 100 and is shown
  // 800 pixels wide): its dark plate at field y 340.
  if ((await OverlayAlpha(page, 100 + 580 * 1.25, 346 * 1.25)) === 0) throw new Error('no "F1 Help" on the title screen');
  // The idle title screen follows the page's size and pixel density at once.
  if (!can.scaleChange) LeftOut(engine, 'the title screen following a new pixel density', 'the page keeps the ratio its browser started with; only its size changes');
  await page.setViewport({width: 400, height: 700, deviceScaleFactor: can.scaleChange ? 2 : 1});
  await WaitForField(page, '0 150 400 400 640 640');
  await page.setViewport({width: VIEW_W, height: VIEW_H});
  await WaitForField(page, '100 0 800 800 640 640');

  await EnterLevelOne(page);
  await WaitUntil('the bomb pointer in the level', async (seen) => {
    const pointer = await page.evaluate(() => document.getElementById('field').style.cursor);
    seen.text = `the pointer is "${pointer.slice(0, 40)}"`;
    return pointer.startsWith('url("data:image/png');
  });
  // As wide as a cell on the page: 20 field pixels shown 1.25 times.
  const shown = await page.evaluate(() => Module.cursorShown.join(' '));
  if (shown !== '25 25 0 0') throw new Error(`the bomb pointer is shown as "${shown}" (w h hot_x hot_y), not "25 25 0 0"`);
  console.log('level 1 entered, with the bomb pointer');

  // Open floor: press along the field until a bomb stands (walls and covers take none).
  let bombs = 0;
  for (let y = 30; y < FIELD && bombs === 0; y += 40) {
    for (let x = 30; x < FIELD && bombs === 0; x += 40) {
      // A press is taken on the loop's next turn: two turns later it has dropped its bomb or not.
      const turns = (await Describe(page)).turns;
      await Press(page, x, y);
      bombs = (await WaitFor(page, 'the press taken', (s) => s.turns >= turns + 2, 2000)).objects
        .filter((n) => n === BOMB).length;
    }
  }
  if (bombs === 0) throw new Error('no press on the level placed a bomb');
  await WaitFor(page, 'the bomb bursting', (s) => s.objects.includes(SPARK), 8000);
  if (shots) {
    await Frames(page, 15);  // the fireball grown and drawn
    writeFileSync(`${shots}-level.png`, await page.screenshot({type: 'png'}));
  }
  await WaitFor(page, 'the bomb gone', (s) => !s.objects.includes(BOMB), 3000);
  const sounds = await page.evaluate(() => Module.soundsStarted || 0);
  if (sounds === 0) throw new Error('no sound started: the first press did not unlock Web Audio, or no WAV decoded');
  console.log(`a bomb dropped and burst; ${sounds} sounds started`);

  // The status line over the top row; H hides it and shows it again.
  const stripAt = [100 + 400, 4];
  if ((await Describe(page)).strip === 0 || (await OverlayAlpha(page, ...stripAt)) === 0) throw new Error('no status line');
  await page.keyboard.press('KeyH');
  await WaitFor(page, 'the status line hidden by H', (s) => s.strip === 0, 2000);
  await WaitForOverlay(page, 'the status line drawn after H', ...stripAt, false);
  await page.keyboard.press('KeyH');
  await WaitFor(page, 'the status line back after H', (s) => s.strip > 0, 2000);

  // F1: the help over the level, which stands still meanwhile; any key closes it and does nothing
  // else (P neither pauses nor resumes, F does not go full screen), and so does a press; Escape
  // closes it and leaves the level, as Escape always does.
  await page.keyboard.press('F1');
  await WaitFor(page, 'the help after F1', (s) => s.help && s.helpPanel > 0 && !s.running, 2000);
  await WaitForOverlay(page, 'the help drawn', 500, 400);
  if (shots) writeFileSync(`${shots}-help.png`, await page.screenshot({type: 'png'}));
  // The level stands still under the help: its clock, and every object's place, turn and picture.
  const under = await CanvasState(page);
  await Frames(page, 20);
  const still = await CanvasState(page);
  if (JSON.stringify(still) !== JSON.stringify(under)) {
    throw new Error(`the level went on under the help: its clock from ${under.now} to ${still.now} ms`);
  }
  for (const key of ['KeyP', 'KeyF']) {
    await page.keyboard.press(key);
    const closed = await WaitFor(page, `the help closed by ${key}`, (s) => !s.help, 2000);
    if (!closed.level || closed.paused || !closed.running) throw new Error(`${key} closing the help did more: ${JSON.stringify({level: closed.level, paused: closed.paused})}`);
    if (key === 'KeyP') {
      // The same stretch without the help: the level goes on (so the stillness above was the help's).
      await WaitUntil('the level going on after the help', async (seen) => {
        const now = await CanvasState(page);
        seen.text = `its clock at ${now.now} ms`;
        return now.now > under.now && JSON.stringify(now.objects) !== JSON.stringify(under.objects);
      });
    }
    if (await page.evaluate(() => !!document.fullscreenElement)) throw new Error(`${key} closing the help went full screen`);
    await page.keyboard.press('F1');
    await WaitFor(page, 'the help after F1', (s) => s.help, 2000);
  }
  const beforeClick = (await Describe(page)).objects.filter((n) => n === BOMB).length;
  await Press(page, 30, 30);
  const clicked = await WaitFor(page, 'the help closed by a press', (s) => !s.help, 2000);
  if (clicked.objects.filter((n) => n === BOMB).length !== beforeClick) throw new Error('the press that closed the help dropped a bomb');
  console.log('the status line showed and H hid it; F1 showed the help over a stopped level; P, F and a press closed it and did nothing else');

  await page.keyboard.press('F1');
  await WaitFor(page, 'the help after F1', (s) => s.help, 2000);
  await page.keyboard.press('Escape');
  await WaitFor(page, 'the title screen after Escape', (s) => !s.help && !s.level && s.objects.includes(BUTTON_GRASS), 5000);
  console.log('Escape closed the help and returned to the title screen');

  await page.keyboard.press('KeyP');
  if ((await Describe(page)).paused) throw new Error('P paused the title screen');
  await EnterLevelOne(page);
  await page.keyboard.press('KeyP');
  await WaitFor(page, 'the pause after P', (s) => s.paused, 2000);
  await WaitForOverlay(page, 'the pause notice', 500, 400);
  if (shots) writeFileSync(`${shots}-paused.png`, await page.screenshot({type: 'png'}));
  // Paused, nothing sounds: after a few silent seconds the page suspends its sound; the next sound
  // resumes it and is heard. That needs a browser whose sound can run at all here: a bare
  // AudioContext of its own asked to run.
  const audible = await page.evaluate(async () => {
    const context = new AudioContext();
    await Promise.race([context.resume(), new Promise((r) => setTimeout(r, 2000))]);
    const state = context.state;
    context.close();
    return state === 'running';
  });
  if (!audible) {
    LeftOut(engine, 'the sound suspended in a silent pause and woken by the next sound', 'no AudioContext runs in it here: it finds no audio output');
  } else {
    await WaitUntil('the sound suspended in the silence of the pause', async (seen) => {
      seen.text = `the sound is ${await page.evaluate(() => Module.audioState())}`;
      return seen.text.endsWith(' suspended');
    }, 10000);
    const woken = await page.evaluate(async () => {
      const started = Module.soundsStarted;
      const [address, sound] = Q.sounds.entries().next().value;  // a sound the level played
      _qb_play_effect(address, sound.len, 15);
      for (let i = 0; i < 100 && Module.audioState() !== 'running'; ++i) await new Promise((r) => setTimeout(r, 20));
      return `${Module.audioState()}, ${Module.soundsStarted - started} started`;
    });
    if (woken !== 'running, 1 started') throw new Error(`a sound after the silence left the sound ${woken}`);
  }
  const before = (await Describe(page)).objects.length;
  await Press(page, 30, 30);
  const resumed = await WaitFor(page, 'the press that resumes', (s) => !s.paused, 2000);
  if (resumed.objects.filter((n) => n === BOMB).length > 0) throw new Error('the press that resumed dropped a bomb');
  await page.keyboard.press('KeyM');
  await WaitFor(page, 'mute after M', (s) => s.muted, 2000);
  await page.keyboard.press('KeyM');
  await WaitFor(page, 'sound after M again', (s) => !s.muted, 2000);
  console.log(`P paused and a press resumed (${before} objects, no bomb);${audible ? ' the silent pause suspended the sound' +
              ' and a sound resumed it;' : ''} M muted and unmuted`);

  // The tab hidden: the level pauses, and stays paused when the tab shows again until the player
  // resumes it.
  await SetTabHidden(page, true);
  await WaitFor(page, 'the pause when the tab was hidden', (s) => s.paused && !s.running, 2000);
  await SetTabHidden(page, false);
  await Frames(page, 10);
  if (!(await Describe(page)).paused) throw new Error('the level resumed by itself when the tab showed again');
  await Press(page, 30, 30);
  await WaitFor(page, 'the press that resumes after the hidden tab', (s) => !s.paused && s.running, 2000);
  // The window loses the focus (another window comes in front, the tab still shown): the same.
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  await WaitFor(page, 'the pause when the window lost the focus', (s) => s.paused && !s.running, 2000);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
  await Frames(page, 10);
  if (!(await Describe(page)).paused) throw new Error('the level resumed by itself when the window had the focus again');
  await Press(page, 30, 30);
  await WaitFor(page, 'the press that resumes after the focus came back', (s) => !s.paused && s.running, 2000);
  // F: full screen, and F again: back.
  await page.keyboard.press('KeyF');
  await WaitUntil('full screen after F', () => page.evaluate(() => document.fullscreenElement !== null));
  await page.keyboard.press('KeyF');
  await WaitUntil('out of full screen after F again', () => page.evaluate(() => document.fullscreenElement === null));
  const after = await Describe(page);
  if (!after.level || after.paused) throw new Error(`full screen and back left the level ${JSON.stringify({level: after.level, paused: after.paused})}`);
  console.log('a hidden tab and a window without the focus paused the level until a press; F went full screen and back');
  await page.keyboard.press('Escape');
  await WaitFor(page, 'the title screen after Escape', (s) => !s.level, 5000);
  if (engine === 'webkit') {
    // MiniBrowser shows its toolbar again when the page leaves full screen: a new one goes on.
    await page.close();
    ({page} = await OpenGame(browser, url, OnPage));
  }

  // A tall phone-like page at twice the pixel density: the idle title screen takes its new place
  // at once, the field letterboxed above and below, and a tap there is a press.
  if (can.touch) {
    if (!can.touchOnOpenPage) LeftOut(engine, 'the open page turned into a touch page', 'its pointer is set as the browser starts; the tap is a touch on a page with a mouse');
    await page.setViewport({width: 400, height: 700, deviceScaleFactor: can.scaleChange ? 2 : 1, hasTouch: true});
    await WaitForField(page, '0 150 400 400 640 640');
    await Tap(page, 580, 100);
    await WaitFor(page, 'level 1 after a tap on the grass button', (s) => s.level, 5000);
    console.log(`a tap entered level 1 on a tall page at ${can.scaleChange ? 'twice the' : 'its own'} pixel density`);
  } else {
    LeftOut(engine, 'a tap entering level 1 on a tall page', 'its WebDriver has no touch input; a press enters it');
    await page.setViewport({width: 400, height: 700, deviceScaleFactor: 1});
    await WaitForField(page, '0 150 400 400 640 640');
    await EnterLevelOne(page);
  }

  // Left alone, the level is lost within a minute or so: the message waits for the player.
  await WaitForLoss(page);
  const text = await page.evaluate(() => document.getElementById('message').open &&
                                         document.getElementById('message-text').textContent);
  if (text !== '老鼠成灾了！') throw new Error(`the message shows "${text}"`);
  if (shots) writeFileSync(`${shots}-message.png`, await page.screenshot({type: 'png'}));
  await Frames(page, 30);
  if (!(await Describe(page)).message) throw new Error('the message closed by itself');
  // Escape closes the message as OK does (the page must leave that key to the dialog).
  await page.keyboard.press('Escape');
  await WaitFor(page, 'the title screen after the loss', (s) => !s.message && !s.level && s.objects.includes(BUTTON_GRASS), 5000);
  console.log('the loss message waited until Escape closed it, then the title screen');

  // A controller through the Gamepad API (a stand-in pad in the standard mapping, plugged in now):
  // the d-pad shows the highlight on grass, A starts it; pulled out, nothing breaks.
  await page.evaluate(() => {
    const pad = {connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                 buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
    window.testPad = pad;
    Object.defineProperty(Navigator.prototype, 'getGamepads', {value: () => [pad.connected ? pad : null], configurable: true});
    window.dispatchEvent(new Event('gamepadconnected'));
  });
  const padPress = async (place) => {
    for (const down of [true, false]) {
      const turns = (await Describe(page)).turns;
      await page.evaluate((place, down) => { window.testPad.buttons[place].pressed = down; }, place, down);
      await WaitFor(page, `the pad's button ${place} ${down ? 'down' : 'up'} taken`, (s) => s.turns >= turns + 1, 2000);
      await Frames(page, 3);
    }
  };
  await padPress(13);  // the d-pad's down: the highlight on grass
  await padPress(0);   // A
  await WaitFor(page, 'level 1 after the d-pad and A', (s) => s.level, 5000);
  await page.evaluate(() => {
    window.testPad.connected = false;
    window.dispatchEvent(new Event('gamepaddisconnected'));
  });
  await Frames(page, 10);
  await page.keyboard.press('Escape');
  await WaitFor(page, 'the title screen after the pad was pulled out', (s) => !s.level, 5000);
  console.log('a controller plugged in chose grass with the d-pad and A; pulled out, Escape still worked');
} catch (error) {
  failed = true;
  console.error(`FAIL: ${error.message}`);
} finally {
  await browser.close();
  server.close();
}
if (problems.length > 0) {
  failed = true;
  for (const p of problems) console.error(`FAIL: ${p}`);
}
console.log(failed ? `web page test FAILED in ${engine}` : `web page test passed in ${engine}`);
process.exit(failed ? 1 : 0);
